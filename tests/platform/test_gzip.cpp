// The gzip container: round trips, failures, full disks and refused threads.
#include "Arquivos.h"
#include "DiscoCheio.h"
#include "Failure.h"
#include "Gzip.h"
#include "TestMain.h"
#include "Threads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace kova;
using test::readAll;
using test::writeText;

// Each slot with a _data partner runs once per row that the partner adds, with that row's values
// fetched by name.
class TestGzip : public QObject {
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("data");
        // A fixed seed of 42 gives the same megabyte of random bytes on every run, and random
        // bytes hardly compress, so the output is about as large as the input.
        QByteArray random(1 << 20, Qt::Uninitialized);
        QRandomGenerator gen(42);
        for (char &c : random) c = char(gen.bounded(256));
        // An empty source must come back as an empty file, not as a failure.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("Anexo I - Receita\r\n").repeated(5000);
        QTest::newRow("random 1 MiB") << random;
        // Pieces compressed apart, each primed with the end of the one before.
        QByteArray pecas;
        // Multiplying by 7919 modulo 100003 varies each line's number, so the text does not repeat
        // in one short cycle; the loop stops once the size passes 9 MiB plus 77 bytes, so the
        // input is no whole number of MiB.
        for (int i = 0; pecas.size() < 9 * 1024 * 1024 + 77; ++i) pecas += QByteArray::number(qint64(i) * 7919 % 100003) + " - Anexo XIV\r\n";
        QTest::newRow("several pieces") << pecas;
        // Four copies of the random megabyte end exactly on a MiB boundary, with no short tail.
        QTest::newRow("random 4 MiB exactly") << random.repeated(4);
    }
    void roundTrip()
    {
        QFETCH(QByteArray, data);
        QTemporaryDir dir;
        // The output goes to a file named like a submission file, and back holds the decompressed
        // copy.
        const QString src = dir.filePath("export.mdb"), gz = dir.filePath("data0104.lrf"), back = dir.filePath("back");
        QFile f(src);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(data);
        f.close();
        // Err().description gives the failure's message, which is printed when the check fails.
        QVERIFY2(gzipFile(src, gz), qPrintable(Err().description));
        QVERIFY2(gunzipFile(gz, back), qPrintable(Err().description));
        QCOMPARE(readAll(back), data);
        // The same input gives the same bytes (no time stamp in the header).
        const QByteArray first = readAll(gz);
        // Compressing again over the existing output must give identical bytes.
        QVERIFY(gzipFile(src, gz));
        QCOMPARE(readAll(gz), first);
        // No side files named after the target with a further suffix may be left in the directory,
        // hidden ones included.
        QVERIFY(QDir(dir.path()).entryList({"data0104.lrf.*"}, QDir::Files | QDir::Hidden).isEmpty());

        const QString gzip = QStandardPaths::findExecutable("gzip");
        // Without a gzip program the row is skipped, after the checks above have already run.
        if (gzip.isEmpty()) QSKIP("gzip is not installed");
        QProcess t;
        // The -t option makes the system gzip test the file, and exit code 0 means it found it
        // whole.
        t.start(gzip, {"-t", gz});
        QVERIFY(t.waitForFinished());
        QCOMPARE(t.exitCode(), 0);
        QProcess d;
        // The -dc options decompress to standard output, which must equal the original bytes.
        d.start(gzip, {"-dc", gz});
        QVERIFY(d.waitForFinished());
        QCOMPARE(d.readAllStandardOutput(), data);
    }

    // A failed compression or decompression leaves the existing target as it was.
    void failureKeepsTarget()
    {
        QTemporaryDir dir;
        const QString gz = writeText(dir.filePath("data0104.lrf"), "previous file");
        // A missing source fails, the message names it, and the old target keeps its text.
        QVERIFY(!gzipFile(dir.filePath("missing.mdb"), gz));
        QVERIFY(Err().description.contains("missing.mdb"));
        QCOMPARE(readAll(gz), QByteArray("previous file"));

        // A hundred thousand copies of one character compress to a small file with a short
        // trailer.
        const QString src = writeText(dir.filePath("export.mdb"), QString("x").repeated(100000));
        const QString good = dir.filePath("good.gz");
        QVERIFY(gzipFile(src, good));
        QByteArray bytes = readAll(good);
        const QString cut = dir.filePath("cut.gz");
        QFile c(cut);
        QVERIFY(c.open(QIODevice::WriteOnly));
        // The gzip trailer is the last eight bytes, a CRC-32 and then the input size, so cutting
        // six leaves it incomplete.
        c.write(bytes.left(bytes.size() - 6)); // trailer lost
        c.close();
        const QString target = writeText(dir.filePath("target"), "kept");
        QVERIFY(!gunzipFile(cut, target));
        QCOMPARE(readAll(target), QByteArray("kept"));

        // XOR with 0x55 flips four bits of one byte inside the trailer, and the whole file is
        // written back, so only that byte differs from the good output.
        bytes[bytes.size() - 5] = char(bytes[bytes.size() - 5] ^ 0x55); // length damaged
        QFile d(cut);
        QVERIFY(d.open(QIODevice::WriteOnly));
        d.write(bytes);
        d.close();
        QVERIFY(!gunzipFile(cut, target));
        QCOMPARE(readAll(target), QByteArray("kept"));
    }

    // Whether a gzip file holds exactly another file's bytes, and is whole.
    void holdsTheFile_data()
    {
        QTest::addColumn<QByteArray>("outro");   // the other file's bytes
        QTest::addColumn<int>("corte");          // bytes cut off the gzip file's end
        QTest::addColumn<bool>("contem");
        const QByteArray dados = QByteArray("Anexo XIV - Empenhos\r\n").repeated(20000);
        QByteArray umByte = dados;
        // The text is 22 bytes repeated 20000 times, 440000 bytes, so byte 300000 lies well inside
        // it.
        umByte[300000] = 'x';
        QTest::newRow("the same bytes") << dados << 0 << true;
        QTest::newRow("one byte differs") << umByte << 0 << false;
        QTest::newRow("the other is longer") << dados + "!" << 0 << false;
        QTest::newRow("the other is shorter") << dados.left(dados.size() - 1) << 0 << false;
        // The other file matches here, so the answer must also depend on the gzip file being
        // whole.
        QTest::newRow("the gzip file lost its trailer") << dados << 6 << false;
    }
    void holdsTheFile()
    {
        QFETCH(QByteArray, outro);
        QFETCH(int, corte);
        QFETCH(bool, contem);
        QTemporaryDir dir;
        // The same ASCII text as dados, so with no cut and no change the two files hold the same
        // bytes.
        const QString src = writeText(dir.filePath("export.mdb"), QString("Anexo XIV - Empenhos\r\n").repeated(20000));
        const QString gz = dir.filePath("data0104.lrf");
        QVERIFY(gzipFile(src, gz));
        QFile f(gz);
        // Shrinking by corte bytes cuts the gzip file's end, and a corte of 0 leaves it as it is.
        QVERIFY(f.open(QIODevice::ReadWrite) && f.resize(f.size() - corte));
        f.close();
        QFile o(dir.filePath("outro.mdb"));
        QVERIFY(o.open(QIODevice::WriteOnly) && o.write(outro) == outro.size());
        o.close();
        QCOMPARE(gzipHolds(gz, o.fileName()), contem);
    }

    // A disk that fills up during the compression, at once, in the middle or at the last buffered
    // bytes: a failure, and the previous submission file stays whole.
    void fullDiskKeepsTarget_data()
    {
        QTest::addColumn<bool>("aleatorio"); // random bytes (large output) or text (small output)
        QTest::addColumn<qint64>("falta");   // bytes of the new file that do not fit
        // falta -1 leaves no free space, 0 leaves half the compressed size, and any other value
        // leaves that many bytes short of the full size.
        QTest::newRow("random, nothing fits") << true << qint64(-1);
        QTest::newRow("random, half fits") << true << qint64(0);
        QTest::newRow("random, last 4 KiB missing") << true << qint64(4096);
        QTest::newRow("random, last byte missing") << true << qint64(1);
        QTest::newRow("text, half fits") << false << qint64(0);
        QTest::newRow("text, last byte missing") << false << qint64(1);
    }
    void fullDiskKeepsTarget()
    {
        QFETCH(bool, aleatorio);
        QFETCH(qint64, falta);
        QTemporaryDir dir;
        QByteArray dados(300 * 1024, Qt::Uninitialized);
        QRandomGenerator gen(7);
        // The text row repeats the 19-character line, which compresses to a much smaller file than
        // random bytes do.
        for (qsizetype i = 0; i < dados.size(); ++i) dados[i] = aleatorio ? char(gen.bounded(256)) : "Anexo I - Receita\r\n"[i % 19];
        const QString src = dir.filePath("export.mdb");
        QFile f(src);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dados);
        f.close();
        const QString full = dir.filePath("full.gz");
        // The full output is made first so the free space below can be set from its real size.
        QVERIFY(gzipFile(src, full));
        const qint64 size = QFileInfo(full).size();
        const QString gz = writeText(dir.filePath("data0104.lrf"), "previous file");
        // For a compressed size of 10000, falta -1 gives 0 free bytes, 0 gives 5000, 4096 gives
        // 5904 and 1 gives 9999.
        const qint64 livres = falta < 0 ? 0 : falta == 0 ? size / 2 : size - falta;
        bool ok = true;
        {
            // The block closes before the checks, so only the gzipFile call runs while the helper
            // exists.
            test::DiscoCheio disco(livres);
            QVERIFY(disco.ok());
            ok = gzipFile(src, gz);
        }
        QVERIFY(!ok);
        QVERIFY(Err().description.contains("data0104.lrf"));
        QCOMPARE(readAll(gz), QByteArray("previous file"));
        // Only the old target may remain, with no partial output beside it.
        QCOMPARE(QDir(dir.path()).entryList({"data0104.lrf*"}, QDir::Files | QDir::Hidden), QStringList{"data0104.lrf"});
    }

    // The system gives no more threads: the compression does the work of the workers it could not
    // start itself, to the same bytes, instead of waiting for them.
    void workersThatCannotStart_data()
    {
        // Start attempts are counted from 1, and every attempt from this number on is refused.
        QTest::addColumn<int>("primeiraRecusada"); // the first start refused (1: all of them)
        QTest::newRow("no worker at all") << 1;
        QTest::newRow("the second worker of the first round") << 2;
        QTest::newRow("the third worker of the first round") << 3;
        QTest::newRow("none after the first round") << 4;
    }
    void workersThatCannotStart()
    {
        QFETCH(int, primeiraRecusada);
        QTemporaryDir dir;
        QByteArray dados;
        for (int i = 0; dados.size() < 9 * 1024 * 1024 + 77; ++i) dados += QByteArray::number(qint64(i) * 7919 % 100003) + " - Anexo XIV\r\n";
        const QString src = dir.filePath("export.mdb");
        QFile f(src);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size());
        f.close();
        const QString comThreads = dir.filePath("normal.lrf"), semThreads = dir.filePath("data0104.lrf");
        // The reference output is made while threads may start normally.
        QVERIFY(gzipFile(src, comThreads, {}, "export.mdb"));
        int inicios = 0, recusados = 0;
        // The callback counts every start attempt and returns true to refuse it, and recusados
        // counts the refusals.
        setThreadRefusal([&] {
            const bool recusa = ++inicios >= primeiraRecusada;
            recusados += recusa;
            return recusa;
        });
        const bool ok = gzipFile(src, semThreads, {}, "export.mdb");
        // The refusal is cleared before any check, since a failing check returns at once and would
        // leave it in force.
        setThreadRefusal({});
        QVERIFY2(ok, qPrintable(Err().description));
        // Refusals are only required where the system reports more than one ideal thread.
        if (QThread::idealThreadCount() > 1) QVERIFY(recusados > 0);
        // Work done without its workers must give the same bytes as the reference.
        QCOMPARE(readAll(semThreads), readAll(comThreads));
        QVERIFY(gzipHolds(semThreads, src));
    }
};

// Registers the class with the test runner.
KOVA_TEST_CLASS(TestGzip)

#include "test_gzip.moc"
