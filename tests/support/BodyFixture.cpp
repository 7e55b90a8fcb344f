/*
 * Gives tests a body database of their own. abre copies the template into a fresh temporary folder
 * and opens it under one fixed connection name; the static db() and periodo() hand that connection
 * and the period to the code under test. The period lives in a function-local static that every
 * fixture shares and fecha clears. The free helpers run a statement on a given connection, or, in
 * execOnFile's case, on a file through a connection that exists only for that call.
 */
#include "BodyFixture.h"

#include "Database.h"
#include "Failure.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

namespace kova::test {

namespace {
// The one connection name of the open body: abreBanco opens it and fechaBanco closes it, whichever
// fixture calls them.
const QString kConexao = QStringLiteral("orgaoDoTeste");

QString &periodoAberto()
{
    static QString periodo;
    return periodo;
}

// Values are bound by position 0, 1, … in list order. On failure it warns with the driver's error
// and the statement text.
bool prepara(QSqlQuery &q, const QString &sql, const QVariantList &binds)
{
    q.prepare(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (q.exec()) return true;
    qWarning("fixture SQL failed: %s (%s)", qPrintable(q.lastError().text()), qPrintable(sql));
    return false;
}
} // namespace

bool execOn(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(db);
    return prepara(q, sql, binds);
}

QList<QVariantList> rowsOf(const QSqlDatabase &db, const QString &sql, const QVariantList &binds)
{
    QList<QVariantList> out;
    QSqlQuery q(db);
    if (!prepara(q, sql, binds)) return out;
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

bool execOnFile(const QString &dbFile, const QString &sql, const QVariantList &binds, QVariant *first)
{
    // Each call gets a unique name, so this connection never collides with the fixture's
    // connection or with another call's.
    const QString name = QStringLiteral("fixture_") + QUuid::createUuid().toString(QUuid::Id128);
    bool ok = Db::openExisting(name, dbFile);
    if (ok) {
        SqlQuery q(Db::get(name), sql);
        ok = q.execList(binds);
        // Only the first column of the first row is read. A statement that returns no rows leaves
        // *first untouched and still reports success.
        if (ok && first && q.next()) *first = q.value(0);
    }
    if (!ok) qWarning("fixture SQL failed on %s: %s (%s)", qPrintable(dbFile), qPrintable(Err().description), qPrintable(sql));
    // Closed on the failure path too, so the file is released before returning.
    Db::close(name);
    return ok;
}

BodyFixture::~BodyFixture() { fecha(); }

bool BodyFixture::abre(const QString &periodo)
{
    // Closing first lets abre be called again on the same fixture, dropping the previous folder
    // and connection.
    fecha();
    Err().clear();
    m_dir = std::make_unique<QTemporaryDir>();
    periodoAberto() = periodo;
    // The steps short-circuit: the copy is tried only in a valid folder, and the database is
    // opened only after a successful copy. The period is already set even when this returns false.
    return m_dir->isValid() && QFile::copy(modelo(), arquivo()) && abreBanco();
}

void BodyFixture::fecha()
{
    fechaBanco();
    m_dir.reset();
    periodoAberto().clear();
}

void BodyFixture::fechaBanco() { Db::close(kConexao); }

bool BodyFixture::abreBanco() { return Db::openExisting(kConexao, arquivo(), Db::Journal::Wal, QStringLiteral("tabChave")); }

QString BodyFixture::arquivo() const { return file(QStringLiteral("Kova.mdb")); }
// Empty while no folder is held, so arquivo() is empty before abre and after fecha.
QString BodyFixture::file(const QString &relative) const { return m_dir ? QDir(m_dir->path()).filePath(relative) : QString(); }
QString BodyFixture::modelo() { return QDir(QStringLiteral(KOVA_INSTALL_DIR)).filePath(QStringLiteral("data/Kova.mdb")); }

QSqlDatabase BodyFixture::db() { return Db::get(kConexao); }
QString BodyFixture::periodo() { return periodoAberto(); }

} // namespace kova::test
