// The lock of a folder (a body's folder, the program folder's single instance): one holder
// whatever the race, locks left behind taken over, another machine's only when the user says so.
#include "Desktop.h"
#include "TestMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <memory>
#include <vector>

using namespace kova;

namespace {
const QDateTime kUmaHoraAtras = QDateTime::currentDateTime().addSecs(-3600);

// Writes a lock file by hand, dated when given.
void escreveTrava(const QString &arquivo, const QByteArray &conteudo, const QDateTime &data = {})
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size() || !f.flush())
        QTest::qFail("cannot write the lock file", __FILE__, __LINE__);
    if (data.isValid()) f.setFileTime(data, QFileDevice::FileModificationTime);
}

// The number of a process that has ended.
qint64 processoTerminado()
{
    QProcess p;
    p.start("true");
    p.waitForStarted();
    const qint64 pid = p.processId(); // read while it runs: an ended process has none
    p.waitForFinished();
    return pid;
}

// A child process of the race, ended with the test however the test ends.
struct Filho : QProcess {
    ~Filho() override
    {
        if (state() == QProcess::NotRunning) return;
        kill();
        waitForFinished();
    }
};

// One line that a child process printed.
QByteArray linhaDe(QProcess &p)
{
    while (!p.canReadLine())
        if (!p.waitForReadyRead(10000)) return {};
    return p.readLine().trimmed();
}
} // namespace

class TestFolderLock : public QObject {
    Q_OBJECT
private slots:
    // Programs started together over one lock: exactly one holds it, whatever the lock file held
    // before (nothing; a process that is gone; nothing written, as a power cut leaves it; another
    // machine's, which every program takes over as when its user says that machine's program is
    // gone). Six child processes race for it in every round.
    void oneHolderWhateverTheRace_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::newRow("none") << "none";
        QTest::newRow("a process that is gone") << "gone";
        QTest::newRow("empty") << "empty";
        QTest::newRow("another machine's, taken over") << "another machine";
    }
    void oneHolderWhateverTheRace()
    {
        QFETCH(QString, antes);
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("orgao.lock");
        const QByteArray morto = QByteArray::number(processoTerminado()) + "\nlock_child\n" +
                                 QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                                 QSysInfo::bootUniqueId() + '\n';
        std::vector<std::unique_ptr<Filho>> filhos;
        for (int i = 0; i < 6; ++i) {
            filhos.push_back(std::make_unique<Filho>());
            QStringList args{dir.path(), "orgao.lock"};
            if (antes == "another machine") args << "take-over";
            filhos.back()->start(QStringLiteral(LOCK_CHILD), args);
        }
        for (auto &f : filhos) QCOMPARE(linhaDe(*f), QByteArray("ready"));
        for (int rodada = 0; rodada < 100; ++rodada) {
            if (antes == "none") QFile::remove(arquivo);
            if (antes == "gone") escreveTrava(arquivo, morto);
            if (antes == "empty") escreveTrava(arquivo, QByteArray(), kUmaHoraAtras);
            if (antes == "another machine") escreveTrava(arquivo, "4242\nkova\nestacao-07\n", kUmaHoraAtras);
            // They start together 20 ms from now, each a few microseconds from the others: as
            // long as one taker's steps last.
            const qint64 inicio = (std::chrono::steady_clock::now() + std::chrono::milliseconds(20)).time_since_epoch().count();
            for (auto &f : filhos) {
                f->write("take " + QByteArray::number(inicio + QRandomGenerator::global()->bounded(40000)) + '\n');
                QVERIFY(f->waitForBytesWritten());
            }
            int donos = 0;
            for (auto &f : filhos) {
                const QByteArray r = linhaDe(*f);
                QVERIFY2(r == "1" || r == "0", r.constData());
                donos += r == "1";
            }
            QVERIFY2(donos == 1, qPrintable(QStringLiteral("round %1: %2 holders").arg(rodada).arg(donos)));
            for (auto &f : filhos) f->write("release\n");
            for (auto &f : filhos) QCOMPARE(linhaDe(*f), QByteArray("ok"));
            QVERIFY(!QFile::exists(arquivo));
            QVERIFY(!QFile::exists(arquivo + ".rmlock"));
        }
        for (auto &f : filhos) {
            f->closeWriteChannel();
            QVERIFY(f->waitForFinished());
            QCOMPARE(f->exitCode(), 0);
        }
    }

    void singleInstanceAndStaleLock()
    {
        QTemporaryDir dir;
        {
            SingleInstance first(dir.path());
            QVERIFY(first.acquired());
            SingleInstance second(dir.path());
            QVERIFY(!second.acquired());
        }
        // A lock left by a process that no longer runs is taken over.
        QProcess p;
        p.start("true");
        QVERIFY(p.waitForFinished());
        const qint64 deadPid = p.processId() ? p.processId() : 999999;
        QFile stale(QDir(dir.path()).filePath("kova.lock"));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(deadPid) + "\nkova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        SingleInstance third(dir.path());
        QVERIFY(third.acquired());
    }

    // A lock file that no live instance of this program holds is taken over: empty or garbage
    // (a holder that died while writing it, as a power cut leaves it), a process that is now
    // another program. While an instance holds it, another start is refused quietly.
    void lockFilesNobodyHolds_data()
    {
        QTest::addColumn<QByteArray>("conteudo");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not a lock \xff");
        QTest::newRow("another program") << (QByteArray::number(QCoreApplication::applicationPid()) +
                                             "\nsome-other-program\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    }
    void lockFilesNobodyHolds()
    {
        QFETCH(QByteArray, conteudo);
        QTemporaryDir dir;
        escreveTrava(QDir(dir.path()).filePath("kova.lock"), conteudo, kUmaHoraAtras);
        SingleInstance first(dir.path());
        QVERIFY(first.acquired());
        SingleInstance second(dir.path());
        QVERIFY(!second.acquired());
        QVERIFY(second.heldByAnother());
        QVERIFY(!second.heldOnAnotherMachine());
    }

    // An empty lock file written a moment ago is a lock being taken (its taker writes it at
    // once): it is left alone.
    void lockBeingWrittenIsLeftAlone()
    {
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("orgao.lock");
        escreveTrava(arquivo, QByteArray());
        FolderLock l(dir.path(), "orgao.lock");
        QVERIFY(!l.acquired());
        QVERIFY(l.heldByAnother());
        QVERIFY(QFile::exists(arquivo));
        QCOMPARE(QFileInfo(arquivo).size(), 0);
    }

    // Two holders of one folder's lock: the second is told which machine holds it and since when;
    // once the first lets go, the lock can be taken.
    void folderLockTwoHolders()
    {
        QTemporaryDir dir;
        auto primeiro = std::make_unique<FolderLock>(dir.path(), "orgao.lock");
        QVERIFY(primeiro->acquired());
        FolderLock segundo(dir.path(), "orgao.lock");
        QVERIFY(!segundo.acquired());
        QVERIFY(segundo.heldByAnother());
        QCOMPARE(segundo.holderHost(), QSysInfo::machineHostName());
        QVERIFY(qAbs(segundo.heldSince().secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(segundo.folder(), dir.path());
        primeiro.reset();
        QVERIFY(FolderLock(dir.path(), "orgao.lock").acquired());
    }

    // A lock written on another machine (a shared folder) whose program still keeps the file
    // locked is held, that machine named, with nothing to take over. Once that program no longer
    // keeps it locked (gone, or on a folder that does not carry locks across machines), it is
    // taken only through takeOver, and only while the file is still the one the user was asked
    // about.
    void folderLockOfAnotherMachine()
    {
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("orgao.lock");
        escreveTrava(arquivo, "4242\nkova\nestacao-07\n");
        QProcess dono; // the other machine's program, one process holding its lock file locked
        dono.start("sh", {"-c", "exec 9>>\"$0\" && flock 9 && exec sleep 60", arquivo});
        QVERIFY(dono.waitForStarted());
        const auto travado = [&arquivo] {
            QProcess p;
            p.start("flock", {"-n", "-E", "9", arquivo, "true"});
            return p.waitForFinished() && p.exitCode() == 9;
        };
        QTRY_VERIFY(travado());
        {
            FolderLock l(dir.path(), "orgao.lock");
            QVERIFY(!l.acquired());
            QVERIFY(l.heldByAnother());
            QVERIFY(!l.heldOnAnotherMachine());
            QCOMPARE(l.holderHost(), QStringLiteral("estacao-07"));
        }
        dono.kill();
        QVERIFY(dono.waitForFinished());
        const QDateTime desde = QFileInfo(arquivo).lastModified();
        {
            FolderLock l(dir.path(), "orgao.lock");
            QVERIFY(!l.acquired());
            QVERIFY(l.heldOnAnotherMachine());
            QCOMPARE(l.holderHost(), QStringLiteral("estacao-07"));
            QCOMPARE(l.heldSince(), desde);
            // Another machine took the lock while the user was asked: that one is not taken.
            escreveTrava(arquivo, "77\nkova\nestacao-12\n");
            QVERIFY(!l.takeOver());
            QVERIFY(l.heldOnAnotherMachine());
            QCOMPARE(l.holderHost(), QStringLiteral("estacao-12"));
            QVERIFY(l.takeOver());
            QVERIFY(l.acquired());
            FolderLock outro(dir.path(), "orgao.lock");
            QVERIFY(outro.heldByAnother() && !outro.heldOnAnotherMachine());
            QCOMPARE(outro.holderHost(), QSysInfo::machineHostName());
        }
        QVERIFY(!QFile::exists(arquivo));
    }

    void lockThatCannotBeMade()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("kova.lock")); // stands for a folder where nothing can be written
        SingleInstance s(dir.path());
        QVERIFY(!s.acquired());
        QVERIFY(!s.heldByAnother());
        QVERIFY(s.errorText().contains("kova.lock"));
        // A folder that is not there is named as missing.
        const QString sumida = QDir(dir.path()).filePath("10001");
        FolderLock l(sumida, "orgao.lock");
        QVERIFY(!l.acquired() && !l.heldByAnother());
        QCOMPARE(l.errorText(), "A pasta '" + QDir::toNativeSeparators(sumida) + "' não foi encontrada.");
        QVERIFY(!QFileInfo::exists(sumida));
    }

    // The lock file keeps the layout of the program's earlier versions: a lock of a running
    // earlier version is respected, and this version's lock is one that an earlier version reads
    // and does not take.
    void lockFileOfEarlierVersions()
    {
        QTemporaryDir dir;
        const QString arquivo = QDir(dir.path()).filePath("orgao.lock");
        // As earlier versions wrote it by hand: a running holder's is held, a gone one's taken.
        const QByteArray esteTeste = QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8();
        const QByteArray resto = '\n' + esteTeste + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
                                 QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
        escreveTrava(arquivo, QByteArray::number(QCoreApplication::applicationPid()) + resto);
        QVERIFY(FolderLock(dir.path(), "orgao.lock").heldByAnother());
        escreveTrava(arquivo, QByteArray::number(processoTerminado()) + resto);
        QVERIFY(FolderLock(dir.path(), "orgao.lock").acquired());
        {
            QLockFile antiga(arquivo);
            QVERIFY(antiga.tryLock(0));
            FolderLock l(dir.path(), "orgao.lock");
            QVERIFY(!l.acquired());
            QVERIFY(l.heldByAnother());
            QCOMPARE(l.holderHost(), QSysInfo::machineHostName());
        }
        FolderLock nova(dir.path(), "orgao.lock");
        QVERIFY(nova.acquired());
        QLockFile antiga(arquivo);
        qint64 pid = 0;
        QString maquina, programa;
        QVERIFY(antiga.getLockInfo(&pid, &maquina, &programa));
        QCOMPARE(pid, QCoreApplication::applicationPid());
        QCOMPARE(maquina, QSysInfo::machineHostName());
        QCOMPARE(programa, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QVERIFY(!antiga.tryLock(0));
    }

    // A lock of this machine written before it last started is taken over, even when its process
    // number now belongs to a running program of the same name.
    void lockFromBeforeTheMachineStarted()
    {
        QVERIFY(!QSysInfo::bootUniqueId().isEmpty());
        QTemporaryDir dir;
        QFile f(QDir(dir.path()).filePath("kova.lock"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::number(QCoreApplication::applicationPid()) + '\n' +
                QFileInfo(QCoreApplication::applicationFilePath()).fileName().toUtf8() + '\n' +
                QSysInfo::machineHostName().toUtf8() + '\n' + QSysInfo::machineUniqueId() + '\n' +
                "00000000-0000-0000-0000-000000000000\n");
        f.close();
        SingleInstance s(dir.path());
        QVERIFY(s.acquired());
    }

};

KOVA_TEST_CLASS(TestFolderLock)

#include "test_locks.moc"
