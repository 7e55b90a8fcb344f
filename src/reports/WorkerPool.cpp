#include "WorkerPool.h"

#include "Threads.h"

#include <QEventLoop>
#include <utility>

namespace kova {

WorkerPool::WorkerPool(int workers)
{
    for (int t = 0; t < workers; ++t) {
        std::thread thread;
        const bool started = startThread(thread, [this] {
            const QEventLoop events; // the thread's event dispatcher, for the timers of its objects
            int seen = 0;
            for (;;) {
                int round;
                {
                    std::unique_lock lock(m_mutex);
                    m_changed.wait(lock, [&] { return m_finished || m_round != seen; });
                    if (m_finished) return;
                    round = seen = m_round;
                }
                take(round, true);
            }
        });
        if (!started) break; // its share is taken by the others and by the calling thread
        m_threads.push_back(std::move(thread));
    }
}

WorkerPool::~WorkerPool()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
    for (std::thread &t : m_threads) t.join();
}

void WorkerPool::take(int round, bool onWorker)
{
    for (;;) {
        int i;
        const std::function<void(int, bool)> *job;
        {
            std::lock_guard lock(m_mutex);
            if (m_round != round || m_next >= m_count) return;
            i = m_next++;
            job = m_job;
        }
        std::exception_ptr failure;
        try {
            (*job)(i, onWorker);
        } catch (...) {
            failure = std::current_exception();
        }
        std::lock_guard lock(m_mutex);
        ++m_done;
        if (failure) {
            // The round ends: the jobs not yet taken count as done without running.
            if (!m_failure) m_failure = failure;
            m_done += m_count - m_next;
            m_next = m_count;
        }
        m_changed.notify_all();
    }
}

void WorkerPool::run(int count, const std::function<void(int index, bool onWorker)> &job)
{
    int round;
    {
        std::lock_guard lock(m_mutex);
        m_job = &job;
        m_count = count;
        m_next = m_done = 0;
        round = ++m_round;
    }
    m_changed.notify_all();
    take(round, false);
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_done == m_count; });
    // No thread runs a job of the round any more: the job may go, and its exception with it.
    if (const std::exception_ptr failure = std::exchange(m_failure, nullptr)) {
        lock.unlock();
        std::rethrow_exception(failure);
    }
}

} // namespace kova
