#pragma once
// A body database without the program's windows or state: a fresh copy of the template's body
// database in a temporary folder, opened as start-up opens a body's database, for code that is
// given the connection and the period (the statement data). One body is open at a time.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace kova::test {

// Runs one statement on a database, with its values bound in order; false (and a warning) when
// it fails.
bool execOn(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Every row of a query on a database; none (and a warning) when it fails.
QList<QVariantList> rowsOf(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {});
// Runs one statement on a database file directly, through the program's database layer on a
// connection of its own (a missing file is an error, never a new empty database); the first
// column of the first row in `first` when asked.
bool execOnFile(const QString &dbFile, const QString &sql, const QVariantList &binds = {}, QVariant *first = nullptr);

class BodyFixture {
public:
    BodyFixture() = default;
    ~BodyFixture();
    BodyFixture(const BodyFixture &) = delete;
    BodyFixture &operator=(const BodyFixture &) = delete;

    // A fresh copy of the template's body database, open; `periodo` is the period the test
    // works in (periodo()).
    bool abre(const QString &periodo);
    void fecha();
    // Closes the body's database and opens it again, keeping the folder (a test that rebuilds
    // the file in between).
    void fechaBanco();
    bool abreBanco();

    // The body database file, and a file of the temporary folder.
    QString arquivo() const;
    QString file(const QString &relative) const;
    // The template's body database that the build laid out.
    static QString modelo();

    // The open body's connection and the period it was opened in.
    static QSqlDatabase db();
    static QString periodo();
    // A statement, and the rows of a query, on the open body's database.
    static bool exec(const QString &sql, const QVariantList &binds = {}) { return execOn(db(), sql, binds); }
    static QList<QVariantList> rows(const QString &sql, const QVariantList &binds = {}) { return rowsOf(db(), sql, binds); }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace kova::test
