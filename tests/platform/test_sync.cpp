// A disk that takes a file's bytes but refuses to flush them (a bad diskette, a failing disk):
// every writer of whole files treats the refused sync as the failed write it is.
#include "ChamadasSistema.h"
#include "Database.h"
#include "Failure.h"
#include "FileCopy.h"
#include "Fixture.h"
#include "Gzip.h"
#include "Messages.h"
#include "SafeWrite.h"
#include "SincroniaRecusada.h"
#include "SystemErrors.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>

using namespace kova;

namespace {

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

bool write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

enum class Writer { WholeFile, Gzip, Gunzip, ReplaceFile, CopyToDiskette };

} // namespace

class TestSync : public QObject {
    Q_OBJECT
private slots:
    // The write fails and says which file; the file that was there keeps its bytes and nothing
    // of the write (its temporary file, the finished file) stays beside it.
    void refusedSyncIsAFailedWrite_data()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("a file written whole") << int(Writer::WholeFile);
        QTest::newRow("the submission file compressed") << int(Writer::Gzip);
        QTest::newRow("a file decompressed") << int(Writer::Gunzip);
        QTest::newRow("a finished file put in place") << int(Writer::ReplaceFile);
        QTest::newRow("the copy onto the diskette") << int(Writer::CopyToDiskette);
    }
    void refusedSyncIsAFailedWrite()
    {
        QFETCH(int, writer);
        test::Installation inst;
        QVERIFY(inst.ok());
        const QString source = inst.file("data/Kova.mdb");
        QTemporaryDir dir;
        const QString target = dir.filePath("data0104.lrf");
        const QString finished = dir.filePath("export.mdb.compact");
        const QString gz = dir.filePath("fonte.gz");
        QVERIFY(gzipFile(source, gz));
        QVERIFY(write(target, "the file of before"));
        if (Writer(writer) == Writer::ReplaceFile) QVERIFY(QFile::copy(source, finished));
        const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
        const QByteArray bytesBefore = bytesOf(target);
        MessageRecorder rec;
        rec.answerYes(); // the copy replaces the file on the diskette
        bool ok = true;
        QString told;
        int refused = 0;
        // The system's own words go to the developer's log only.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Input/output error"));
        {
            test::SincroniaRecusada sync;
            Err().clear();
            switch (Writer(writer)) {
            case Writer::WholeFile: {
                QSaveFile f(target);
                ok = f.open(QIODevice::WriteOnly) && writeAll(f, QByteArray("the new file")) && commitChecked(f, &told);
                break;
            }
            case Writer::Gzip: ok = gzipFile(source, target); break;
            case Writer::Gunzip: ok = gunzipFile(gz, target); break;
            case Writer::ReplaceFile: ok = Db::replaceFile(finished, target); break;
            case Writer::CopyToDiskette: {
                QTemporaryDir origem;
                QVERIFY(QFile::copy(gz, origem.filePath("data0104.lrf")));
                ok = copyFilesWithProgress(origem.filePath("data0104.lrf"), dir.path()) == CopyResult::Done;
                break;
            }
            }
            refused = sync.recusadas();
        }
        told += Err().description + rec.texts().join(u'|');
        QVERIFY(!ok);
        QVERIFY(refused > 0);
        QCOMPARE(bytesOf(target), bytesBefore);
        QStringList expected = before;
        if (Writer(writer) == Writer::ReplaceFile) expected.removeOne("export.mdb.compact"); // it never replaced the target
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), expected);
        const QString named = Writer(writer) == Writer::ReplaceFile ? finished : target;
        if (Writer(writer) != Writer::WholeFile) QVERIFY2(told.contains(QDir::toNativeSeparators(named)), qPrintable(told));
        QVERIFY2(told.contains("o disco não aceitou a leitura ou a gravação"), qPrintable(told));
        QVERIFY2(!told.contains("Input/output error"), qPrintable(told));
    }

    // A folder that refuses its sync after a file was put in place: the name may not be on the
    // disk, so the write is not told done (the file is there, the caller says it failed).
    void refusedFolderSyncIsAFailedWrite_data()
    {
        QTest::addColumn<int>("writer");
        QTest::newRow("a file written whole") << int(Writer::WholeFile);
        QTest::newRow("a finished file put in place") << int(Writer::ReplaceFile);
        QTest::newRow("the copy onto the diskette") << int(Writer::CopyToDiskette);
    }
    void refusedFolderSyncIsAFailedWrite()
    {
        QFETCH(int, writer);
        QTemporaryDir dir, origem;
        const QString target = dir.filePath("data0104.lrf");
        QVERIFY(write(origem.filePath("data0104.lrf"), "the new file"));
        QVERIFY(write(dir.filePath("export.mdb.compact"), "the new file"));
        static QStringList refused;
        refused.clear();
        const WriteObserver before = writeObserver();
        setWriteObserver([](WriteStep step, const QString &file) {
            if (step != WriteStep::FolderSync) return true;
            refused << file;
            return false;
        });
        MessageRecorder rec;
        QString told;
        bool ok = true;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Input/output error"));
        Err().clear();
        switch (Writer(writer)) {
        case Writer::WholeFile: {
            QSaveFile f(target);
            ok = openTemporary(f) && writeAll(f, QByteArray("the new file")) && commitChecked(f, &told);
            break;
        }
        case Writer::ReplaceFile: ok = Db::renameOver(dir.filePath("export.mdb.compact"), target); break;
        default: ok = copyFilesWithProgress(origem.filePath("data0104.lrf"), dir.path()) == CopyResult::Done; break;
        }
        setWriteObserver(before);
        told += Err().description + rec.texts().join(u'|');
        QVERIFY(!ok);
        QCOMPARE(refused, QStringList{QFileInfo(dir.path()).absoluteFilePath()});
        QVERIFY2(told.contains("o disco não aceitou a leitura ou a gravação"), qPrintable(told));
    }

    // The whole file system is synced where the folder is the root of one of its own (a diskette);
    // elsewhere the folder's own sync sufficed. Where that cannot be told, or the disk refuses the
    // sync, the names are not known to be on the disk: a failure with the reason.
    void ownFileSystem_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("syncfs"); // the system asked to sync the whole file system
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder of the disk") << "folder" << false << QString();
        QTest::newRow("a file system of its own") << "own" << true << QString();
        QTest::newRow("a file system of its own that refuses the sync") << "refused" << false << "o disco não aceitou a leitura";
        QTest::newRow("a folder that is not there") << "missing" << false << "o arquivo ou a pasta não existe";
        QTest::newRow("a parent that cannot be looked at") << "parent" << false << "não há permissão";
    }
    void ownFileSystem()
    {
        QFETCH(QString, caso);
        QFETCH(bool, syncfs);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString folder = QDir(root).filePath(caso == "missing" ? "nothing" : "A");
        if (caso != "missing") QVERIFY(QDir(root).mkdir("A"));
        if (caso == "own" || caso == "refused") test::chamadas::sistemaProprio(folder);
        if (caso == "parent") test::chamadas::estadoRecusado(root, EACCES);
        static QStringList seen;
        seen.clear();
        test::chamadas::observa(root, [](const test::ChamadaSistema &c) {
            if (c.tipo == test::ChamadaSistema::Tipo::SincronizaTudo) seen << c.para;
        }, true);
        const WriteObserver before = writeObserver();
        if (caso == "refused") setWriteObserver([](WriteStep step, const QString &) { return step != WriteStep::FolderSync; });
        if (!reason.isEmpty()) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("."));
        QString why;
        const bool ok = syncOwnFileSystem(folder, &why);
        setWriteObserver(before);
        test::chamadas::observa(QString(), nullptr);
        test::chamadas::sistemaProprio(QString());
        test::chamadas::estadoRecusado(QString(), 0);
        QCOMPARE(ok, reason.isEmpty());
        QVERIFY2(why.contains(reason), qPrintable(why));
        QCOMPARE(seen, syncfs ? QStringList{"A"} : QStringList());
    }

    // The usual reasons a disk refuses a file, as the file reports them (Qt gives the system's
    // text, translated for a few), in the program's words; the system's text in the log.
    void reasonsInTheProgramsWords_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a failed disk") << EIO << "o disco não aceitou a leitura ou a gravação (falha do disco ou da mídia)";
        QTest::newRow("no permission") << EACCES << "não há permissão para usar o arquivo ou a pasta";
        QTest::newRow("a read-only disk") << EROFS << "o disco ou a pasta está protegido contra gravação (somente leitura)";
        QTest::newRow("a full disk") << ENOSPC << "não há espaço livre no disco";
        QTest::newRow("the user's quota") << EDQUOT << "o espaço em disco reservado ao usuário está esgotado";
        QTest::newRow("a file too large") << EFBIG << "o arquivo é maior do que o disco aceita";
        QTest::newRow("something else") << ENAMETOOLONG << QString("o sistema não concluiu a operação (erro %1)").arg(ENAMETOOLONG);
    }
    void reasonsInTheProgramsWords()
    {
        QFETCH(int, error);
        QFETCH(QString, reason);
        // A file whose last operation failed with the error, as Qt reports it.
        struct Refused : QFile {
            explicit Refused(int e) : QFile("A/data0104.lrf") { setErrorString(qt_error_string(e)); }
        } file(error);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(qt_error_string(error))));
        QCOMPARE(fileErrorText(file), reason);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("data0104"));
        QCOMPARE(systemErrorText(error, "A/data0104.lrf"), reason);
    }
};

KOVA_TEST_CLASS(TestSync)
#include "test_sync.moc"
