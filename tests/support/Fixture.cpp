#include "Fixture.h"

#include "Database.h"
#include "Environment.h"
#include "State.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace kova::test {

namespace {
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
    if (!m_dir->isValid()) return;
    const QString src = buildInstallation();
    m_ok = QFile::copy(QDir(src).filePath(QStringLiteral("data.mdb")), file(QStringLiteral("data.mdb"))) &&
           copyTree(QDir(src).filePath(QStringLiteral("data")), file(QStringLiteral("data"))) &&
           copyTree(QDir(src).filePath(QStringLiteral("help")), file(QStringLiteral("help")));
    QDir().mkpath(file(QStringLiteral("A")));
    qputenv("KOVA_HOME", path().toLocal8Bit());
    qputenv("KOVA_DRIVE_A", file(QStringLiteral("A")).toLocal8Bit());
}

Installation::~Installation()
{
    resetProgramState();
    qunsetenv("KOVA_HOME");
    qunsetenv("KOVA_DRIVE_A");
    setClock({});
}

QString Installation::path() const { return m_dir->path(); }
QString Installation::file(const QString &relative) const { return QDir(path()).filePath(relative); }

bool Installation::execOn(const QString &dbFile, const QString &sql, const QVariantList &binds)
{
    const QString name = QStringLiteral("fixture_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbFile);
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.prepare(sql);
            for (int i = 0; ok && i < binds.size(); ++i) q.bindValue(i, binds[i]);
            ok = ok && q.exec();
            if (!ok) qWarning("fixture SQL failed: %s (%s)", qPrintable(q.lastError().text()), qPrintable(sql));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

QVariant Installation::queryOn(const QString &dbFile, const QString &sql, const QVariantList &binds)
{
    const QString name = QStringLiteral("fixture_") + QUuid::createUuid().toString(QUuid::Id128);
    QVariant v;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(dbFile);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(sql);
            for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
            if (q.exec() && q.next()) v = q.value(0);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return v;
}

QString Installation::addBody(const QString &sigla, const QString &pasta, bool keyRow, const QString &periodo)
{
    const QString folder = file(pasta);
    QDir().mkpath(folder);
    for (const QFileInfo &fi : QDir(file(QStringLiteral("data"))).entryInfoList(QDir::Files))
        QFile::copy(fi.absoluteFilePath(), QDir(folder).filePath(fi.fileName()));
    const QString body = QDir(folder).filePath(QStringLiteral("Kova.mdb"));
    execOn(file(QStringLiteral("data.mdb")), QStringLiteral("INSERT INTO OrgaosCad (Codigo_Lrf, Pasta_Dados) VALUES (?, ?)"),
           {sigla, pasta});
    if (keyRow)
        execOn(body,
               QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual) "
                              "VALUES (?, '5.0', '003')"),
               {sigla});
    if (!periodo.isEmpty())
        execOn(body,
               QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                              "VALUES (?, '2004-01-05', 'ABERTO')"),
               {periodo});
    return folder;
}

bool Installation::openBody(const QString &sigla, const QString &pasta)
{
    gNomeBanco = QStringLiteral("Kova.mdb");
    gPastaDados = u'/' + pasta + u'/';
    gCodigoOrgao = sigla;
    if (!Db::openExisting(kConexaoSistema, file(QStringLiteral("data.mdb")))) return false;
    if (!Db::openExisting(kConexaoOrgao, arquivoOrgao(gNomeBanco), Db::Journal::Wal)) return false;
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT BimReferencia FROM tabControleMovimento WHERE Situacao <> 'FECHADO' "
                                         "ORDER BY BimReferencia"));
    if (q.exec() && q.next()) {
        gBimReferencia = q.text(0);
        gBimestre = gBimReferencia.mid(4, 2);
    }
    return true;
}

} // namespace kova::test
