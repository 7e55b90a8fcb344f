#pragma once
// Threads of the program's own work (the report layout, the compression). The system may refuse
// a thread (no more threads or memory for one: std::thread throws and nothing runs): a caller
// never waits for a thread that did not start, and does its work itself. The threads are standard
// threads, joined: a thread sanitizer sees their joins (it does not see QThread::wait's).
#include <functional>
#include <thread>

namespace kova {

// Starts `work` on a new thread, given in `thread`; false when the system refused it (the thread
// is then left empty, not joinable).
bool startThread(std::thread &thread, std::function<void()> work);

// Test seam: asked before every start; true makes that start fail as the system's refusal does.
// An empty function restores the real starts.
void setThreadRefusal(std::function<bool()> refuse);

} // namespace kova
