// What the report layout keeps and spreads: the cache of learned values and the pool of workers.
#include "BoundedCache.h"
#include "TestMain.h"
#include "WorkerPool.h"

#include <QTest>
#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

using namespace kova;

class TestReportWorkers : public QObject {
    Q_OBJECT
private slots:
    void cacheKeepsWhatItHolds_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("after"); // the keys found afterwards, with their values
        // The cache holds a=1, b=2, c=3 and takes at most three.
        QTest::newRow("a key it holds") << "b" << QStringList{"a=1", "b=9", "c=3"};
        QTest::newRow("a new key") << "d" << QStringList{"d=9"};
    }
    void cacheKeepsWhatItHolds()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, after);
        BoundedCache<QString, int> cache(3);
        cache.keep("a", 1);
        cache.keep("b", 2);
        cache.keep("c", 3);
        cache.keep(key, 9);
        QStringList found;
        for (const QString k : {"a", "b", "c", "d"})
            if (const std::optional<int> v = cache.find(k)) found << k + u'=' + QString::number(*v);
        QCOMPARE(found, after);
    }

    void throwingJobEndsTheRound_data()
    {
        QTest::addColumn<bool>("onWorker"); // where the job that throws runs
        QTest::newRow("on the calling thread") << false;
        QTest::newRow("on a worker") << true;
    }
    // Every thread takes one job and waits for the others to take theirs; then one job throws
    // and the rest take a while: run throws only once they have finished, and the pool serves
    // the next round.
    void throwingJobEndsTheRound()
    {
        QFETCH(bool, onWorker);
        WorkerPool pool(2);
        QCOMPARE(pool.workers(), 2);
        const int count = pool.workers() + 1;
        std::atomic<int> started = 0, finished = 0;
        std::atomic<bool> thrown = false;
        bool caught = false;
        try {
            pool.run(count, [&](int, bool worker) {
                ++started;
                for (int i = 0; started < count && i < 5000; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                if (worker == onWorker && !thrown.exchange(true)) throw std::runtime_error("job failed");
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                ++finished;
            });
        } catch (const std::runtime_error &e) {
            caught = QByteArray(e.what()) == "job failed";
            QCOMPARE(finished.load(), count - 1);
        }
        QVERIFY(caught);
        QCOMPARE(started.load(), count);

        std::atomic<int> ran = 0;
        pool.run(50, [&](int, bool) { ++ran; });
        QCOMPARE(ran.load(), 50);
    }
};

KOVA_TEST_CLASS(TestReportWorkers)

#include "test_workers.moc"
