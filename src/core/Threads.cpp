#include "Threads.h"

#include <system_error>

namespace kova {

namespace {
std::function<bool()> &refusal()
{
    static std::function<bool()> refuse;
    return refuse;
}
} // namespace

bool startThread(std::thread &thread, std::function<void()> work)
{
    if (refusal() && refusal()()) return false;
    try {
        thread = std::thread(std::move(work));
    } catch (const std::system_error &) {
        // The system refused the thread (EAGAIN): nothing runs.
        return false;
    }
    return true;
}

void setThreadRefusal(std::function<bool()> refuse) { refusal() = std::move(refuse); }

} // namespace kova
