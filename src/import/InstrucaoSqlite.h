#pragma once
// A statement prepared on the SQLite handle of a Qt connection itself, for the loops of the
// database import and the migration, where every value would otherwise pass through a QVariant
// and a QString on its way in and out. Widget-free.
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kova::importacao {

class InstrucaoSqlite {
public:
    // Prepares the statement; a statement that cannot be prepared leaves preparada() false and
    // the failure in Err() (naming the connection's database file).
    InstrucaoSqlite(const QSqlDatabase &db, const QString &sql);
    ~InstrucaoSqlite();
    InstrucaoSqlite(const InstrucaoSqlite &) = delete;
    InstrucaoSqlite &operator=(const InstrucaoSqlite &) = delete;

    bool preparada() const { return m_stmt != nullptr; }
    sqlite3_stmt *stmt() const { return m_stmt; }
    // Binds a value (1 the first parameter) as Qt's SQLite driver binds it: a null value (or a
    // null text or byte array) as NULL, a text as UTF-16, a number as such, a byte array as a blob.
    bool vincula(int parametro, const QVariant &valor);
    // Runs the statement to its end and makes it ready to run again; false with Err() filled
    // (the connection's database file named) when it failed.
    bool executa();
    // Runs a look-up: whether it found a row; nothing (Err() filled) when it failed. Ready to run
    // again afterwards.
    std::optional<bool> achou();
    // The rows the last run changed.
    int alteradas() const;
    // Err() from the connection's last failure.
    void falha() const;

private:
    QSqlDatabase m_db;
    sqlite3 *m_conexao = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// Binds a value to a parameter of any statement as Qt's SQLite driver does (see vincula); the
// engine's result code.
int vinculaComoQt(sqlite3_stmt *stmt, int parametro, const QVariant &valor);

} // namespace kova::importacao
