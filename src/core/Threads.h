#pragma once
// Threads of the program's own work (the report layout, the compression). The system may refuse
// a thread (no more threads or memory for one: QThread::start says "Thread creation error" and
// nothing runs): a caller never waits for a thread that did not start, and does its work itself.
#include <functional>

class QThread;

namespace kova {

// Starts the thread; false when the system refused it (the thread is then neither running nor
// finished, and may be deleted at once).
bool startThread(QThread *thread);

// Test seam: asked before every start; true makes that start fail as the system's refusal does.
// An empty function restores the real starts.
void setThreadRefusal(std::function<bool()> refuse);

} // namespace kova
