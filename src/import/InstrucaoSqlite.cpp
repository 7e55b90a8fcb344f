/*
 * Runs statements straight through the sqlite3 C API on the handle beneath a Qt connection,
 * binding values the way Qt's SQLite driver does. The constructor prepares the statement once.
 * Callers bind with vincula, then run it with executa (to the end) or achou (one step). Both reset
 * the statement, so it can be run again with its bindings kept. Every engine failure goes through
 * falha, which stores the connection's extended code, its message and the database file in Err().
 */
#include "InstrucaoSqlite.h"

#include "Database.h"
#include "Failure.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace kova::importacao {

// Types without their own case fall back to their text form. Bool is bound as 0 or 1. UInt goes
// through int64 so that values above INT_MAX keep their value.
int vinculaComoQt(sqlite3_stmt *stmt, int parametro, const QVariant &valor)
{
    // Qt's driver binds a null variant, and a variant holding a null text or byte array, as NULL.
    const bool nulo = valor.isNull() ||
                      (valor.typeId() == QMetaType::QString && static_cast<const QString *>(valor.constData())->isNull()) ||
                      (valor.typeId() == QMetaType::QByteArray && static_cast<const QByteArray *>(valor.constData())->isNull());
    if (nulo) return sqlite3_bind_null(stmt, parametro);
    switch (valor.typeId()) {
    case QMetaType::QByteArray: {
        const auto *b = static_cast<const QByteArray *>(valor.constData());
        return sqlite3_bind_blob(stmt, parametro, b->constData(), int(b->size()), SQLITE_TRANSIENT);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(stmt, parametro, valor.toInt());
    case QMetaType::Double: return sqlite3_bind_double(stmt, parametro, valor.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(stmt, parametro, valor.toLongLong());
    case QMetaType::QString: {
        const auto *s = static_cast<const QString *>(valor.constData());
        // bind_text16 takes a byte count: two bytes per UTF-16 unit, so "abc" passes 6.
        return sqlite3_bind_text16(stmt, parametro, s->utf16(), int(s->size() * 2), SQLITE_TRANSIENT);
    }
    default: {
        const QString s = valor.toString();
        // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because s is destroyed when
        // the function returns.
        return sqlite3_bind_text16(stmt, parametro, s.utf16(), int(s.size() * 2), SQLITE_TRANSIENT);
    }
    }
}

// m_db is kept so that falha can name the database file.
InstrucaoSqlite::InstrucaoSqlite(const QSqlDatabase &db, const QString &sql) : m_db(db), m_conexao(Db::sqliteHandle(db))
{
    // With no SQLite handle the statement stays unprepared, and the failure is reported with code
    // 3000.
    if (!m_conexao) {
        Err().set(QString::fromLatin1(kFailureSource), 3000, QStringLiteral("A conexão não é um banco de dados SQLite aberto."));
        return;
    }
    const QByteArray texto = sql.toUtf8();
    if (sqlite3_prepare_v2(m_conexao, texto.constData(), int(texto.size()), &m_stmt, nullptr) != SQLITE_OK) {
        falha();
        // On failure prepare_v2 may leave m_stmt null or set. Finalizing and clearing it makes
        // preparada() false either way.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

InstrucaoSqlite::~InstrucaoSqlite() { sqlite3_finalize(m_stmt); }

bool InstrucaoSqlite::vincula(int parametro, const QVariant &valor)
{
    if (vinculaComoQt(m_stmt, parametro, valor) == SQLITE_OK) return true;
    falha();
    return false;
}

bool InstrucaoSqlite::executa()
{
    // Starting at SQLITE_ROW makes the loop step at least once. Any rows the statement yields are
    // stepped past.
    int rc = SQLITE_ROW;
    while (rc == SQLITE_ROW) rc = sqlite3_step(m_stmt);
    // The error is read from the connection before the reset.
    if (rc != SQLITE_DONE) falha();
    sqlite3_reset(m_stmt);
    return rc == SQLITE_DONE;
}

std::optional<bool> InstrucaoSqlite::achou()
{
    // A single step is enough, since a look-up only needs to know whether a first row exists.
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) falha();
    sqlite3_reset(m_stmt);
    // The failure test is repeated after the reset, so every outcome leaves the statement reset.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return std::nullopt;
    return rc == SQLITE_ROW;
}

// sqlite3_changes counts rows for the connection's latest INSERT, UPDATE or DELETE, not for this
// statement alone.
int InstrucaoSqlite::alteradas() const { return sqlite3_changes(m_conexao); }

void InstrucaoSqlite::falha() const
{
    Db::setEngineFailure(sqlite3_extended_errcode(m_conexao), QString::fromUtf8(sqlite3_errmsg(m_conexao)), Db::databaseFile(m_db));
}

} // namespace kova::importacao
