#include "Threads.h"

#include <QThread>

namespace kova {

namespace {
std::function<bool()> &refusal()
{
    static std::function<bool()> refuse;
    return refuse;
}
} // namespace

bool startThread(QThread *thread)
{
    if (!refusal() || !refusal()())
        thread->start();
    // A refused start leaves the thread neither running nor finished; a thread that started has
    // run or is running (start returns once the system took it, and a finish is recorded).
    return thread->isRunning() || thread->isFinished();
}

void setThreadRefusal(std::function<bool()> refuse) { refusal() = std::move(refuse); }

} // namespace kova
