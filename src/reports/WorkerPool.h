#pragma once
// The threads that lay out the documents of the pages being printed (ReportLayout::drawInOrder):
// a round of jobs at a time, run by the workers and by the calling thread together; between rounds
// the workers wait, idle. They are standard threads, waited for with standard mutexes and joined,
// which a thread sanitizer sees.
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kova {

class WorkerPool {
public:
    // Starts up to `workers` threads (startThread: those after the first the system refuses are
    // not started; their share is done by the others and by the calling thread). Each has an
    // event dispatcher, so that the Qt objects made on it may start their timers.
    explicit WorkerPool(int workers);
    // Lets the workers go and joins them.
    ~WorkerPool();
    WorkerPool(const WorkerPool &) = delete;
    WorkerPool &operator=(const WorkerPool &) = delete;

    int workers() const { return int(m_threads.size()); }
    // Runs job(i, onWorker) for every i from 0 to count - 1, each once, on the workers and on the
    // calling thread, and returns when every one has run (what the jobs wrote is then seen here).
    // A job that throws ends the round: the jobs not yet begun are not run, those running finish,
    // and once no thread runs a job of the round, run throws the first job's exception.
    void run(int count, const std::function<void(int index, bool onWorker)> &job);

private:
    // Runs the jobs of the round not yet taken.
    void take(int round, bool onWorker);

    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_round = 0; // the round being run (0: none yet)
    bool m_finished = false;
    int m_next = 0, m_done = 0, m_count = 0;
    const std::function<void(int, bool)> *m_job = nullptr;
    std::exception_ptr m_failure; // the round's first exception
    std::vector<std::thread> m_threads;
};

} // namespace kova
