/*
 * Builds a throwaway installation for one test case. The constructor copies the build's data.mdb
 * and its data and help folders into a temporary directory, empties OrgaosCad and points KOVA_HOME
 * and KOVA_DRIVE_A there; the destructor unsets them. addBody lays out a body's folder and rows,
 * and openBody then opens both databases and sets the program's globals as start-up does, so
 * addBody comes first. execOn and queryOn reach a database file outside the program's connections,
 * and commitInLogAndDie leaves a WAL commit unmerged by ending a forked child without closing.
 */
#include "Fixture.h"

#include "BodyFixture.h"
#include "Database.h"
#include "Environment.h"
#include "Startup.h"
#include "State.h"

#include <QTest>

#include <QDir>
#include <QFile>
#include <QUuid>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kova::test {

namespace {
// Copies files and subfolders recursively; the filter also leaves out hidden entries, and the
// first failed mkpath or copy returns false. QFile::copy does not overwrite, so a file already at
// the destination also fails.
bool copyTree(const QString &from, const QString &to)
{
    QDir src(from);
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo &fi : src.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dst = QDir(to).filePath(fi.fileName());
        if (fi.isDir()) {
            if (!copyTree(fi.absoluteFilePath(), dst)) return false;
        } else if (!QFile::copy(fi.absoluteFilePath(), dst)) {
            return false;
        }
    }
    return true;
}
} // namespace

QString Installation::buildInstallation() { return QStringLiteral(KOVA_INSTALL_DIR); }

Installation::Installation() : m_dir(std::make_unique<QTemporaryDir>())
{
    resetProgramState();
    // On a failed temporary directory m_ok stays false and neither environment variable is set.
    if (!m_dir->isValid()) return;
    const QString src = buildInstallation();
    // The && chain stops at the first failed copy, so m_ok is true only when all three succeeded.
    m_ok = QFile::copy(QDir(src).filePath(QStringLiteral("data.mdb")), file(QStringLiteral("data.mdb"))) &&
           copyTree(QDir(src).filePath(QStringLiteral("data")), file(QStringLiteral("data"))) &&
           copyTree(QDir(src).filePath(QStringLiteral("help")), file(QStringLiteral("help")));
    // The build's program database keeps the bodies of an installation in use; a test starts
    // with none.
    m_ok = m_ok && execOn(file(QStringLiteral("data.mdb")), QStringLiteral("DELETE FROM OrgaosCad"));
    QDir().mkpath(file(QStringLiteral("A")));
    // Set even when the copies failed; the destructor unsets both.
    qputenv("KOVA_HOME", path().toLocal8Bit());
    qputenv("KOVA_DRIVE_A", file(QStringLiteral("A")).toLocal8Bit());
}

Installation::~Installation()
{
    // Undoes what the constructor set, so the next test case starts from the same program state
    // and environment.
    resetProgramState();
    qunsetenv("KOVA_HOME");
    qunsetenv("KOVA_DRIVE_A");
    setClock({});
}

QString Installation::path() const { return m_dir->path(); }
QString Installation::file(const QString &relative) const { return QDir(path()).filePath(relative); }

bool Installation::execOn(const QString &dbFile, const QString &sql, const QVariantList &binds)
{
    return execOnFile(dbFile, sql, binds);
}

QVariant Installation::queryOn(const QString &dbFile, const QString &sql, const QVariantList &binds)
{
    QVariant v;
    // The success flag is dropped: a failed query returns whatever execOnFile left in v, which
    // starts as a null QVariant.
    execOnFile(dbFile, sql, binds, &v);
    return v;
}

bool Installation::commitInLogAndDie(const QString &dbFile, const QString &script)
{
    const QByteArray file = QFile::encodeName(dbFile);
    // wal_autocheckpoint=0 keeps the committed pages in the -wal file, and BEGIN/COMMIT makes the
    // whole script one transaction.
    const QByteArray sql = "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0; BEGIN; " + script.toUtf8() + "; COMMIT;";
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // The child only runs SQLite and leaves without closing anything (no checkpoint).
        sqlite3 *db = nullptr;
        // Exit code 2 means the open failed, 3 the script failed; _exit skips the handlers
        // inherited from the parent, and sqlite3_close is never called, so no checkpoint runs.
        if (sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) _exit(2);
        _exit(sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK ? 0 : 3);
    }
    int status = 0;
    // True only when the child exited normally with code 0.
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

QString Installation::addBody(const QString &sigla, const QString &pasta, bool keyRow, const QString &periodo)
{
    const QString folder = file(pasta);
    // Only the top-level files of the template folder are copied, not its subfolders.
    bool ok = QDir().mkpath(folder);
    for (const QFileInfo &fi : QDir(file(QStringLiteral("data"))).entryInfoList(QDir::Files))
        ok = ok && QFile::copy(fi.absoluteFilePath(), QDir(folder).filePath(fi.fileName()));
    const QString body = QDir(folder).filePath(kNomeBanco);
    ok = ok && execOn(file(QStringLiteral("data.mdb")),
                      QStringLiteral("INSERT INTO OrgaosCad (Codigo_Lrf, Pasta_Dados) VALUES (?, ?)"), {sigla, pasta});
    // The key row and the period go into the body's own database in its folder, not into data.mdb.
    if (ok && keyRow)
        ok = execOn(body,
                    QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual) "
                                   "VALUES (?, '5.0', '003')"),
                    {sigla});
    if (ok && !periodo.isEmpty())
        ok = execOn(body,
                    QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                   "VALUES (?, '2004-01-05', 'ABERTO')"),
                    {periodo});
    // The failure is recorded, but the folder path is returned all the same.
    if (!ok) QTest::qFail("the fixture could not configure the body", __FILE__, __LINE__);
    return folder;
}

bool Installation::openBody(const QString &sigla, const QString &pasta)
{
    // As start-up does for the body, then the period as the login's due-annex window loads it.
    gNomeBanco = kNomeBanco;
    // For pasta "10001" this gives "/10001/".
    gPastaDados = u'/' + pasta + u'/';
    if (!Db::openExisting(kConexaoSistema, file(QStringLiteral("data.mdb")))) return false;
    if (!AbreBancoOrgao()) return false;
    // Set before CarregaPeriodo; the next check puts the sigla back when CarregaPeriodo left it
    // empty.
    gCodigoOrgao = sigla;
    CarregaPeriodo();
    if (gCodigoOrgao.isEmpty()) gCodigoOrgao = sigla; // a body without its key row yet
    return true;
}

} // namespace kova::test
