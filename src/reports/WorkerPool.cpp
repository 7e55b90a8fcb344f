#include "WorkerPool.h"

#include "Threads.h"

#include <QEventLoop>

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
        (*job)(i, onWorker);
        std::lock_guard lock(m_mutex);
        ++m_done;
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
}

} // namespace kova
