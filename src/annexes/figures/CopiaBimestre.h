#pragma once
// The copy of a register from the latest earlier bimester into the current one (the registers
// of annexes XXVI and XXVII): the rows of the greatest period key below the current one replace
// the current period's rows, in one transaction. The database and the periods are passed in.
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

// What a register's copy carries. Every name comes from the code's fixed declarations.
struct CopiaBimestreDecl {
    QString table;                                      // "tabAnexo27Cargo"
    QStringList columns;                                // carried as read (the period key and id apart)
    QString periodField = QStringLiteral("BimReferencia");
    // The table whose greatest earlier period key chooses the source bimester; empty: the
    // register's own table.
    QString sourcePeriodTable;
    // A row number unique over the whole table: the copied rows take the table's greatest plus
    // 1, 2, ... in the order of their source numbers. Empty: none.
    QString idColumn;
    // Dates (ISO text): a value that is no valid date is carried as NULL.
    QStringList dateColumns;
};

// The period key of the bimester that a copy into `periodo` takes: the greatest key below it in
// the source-period table; "" when there is none. ok false (Err() filled) when the query fails.
QString bimestreOrigem(const QSqlDatabase &db, const CopiaBimestreDecl &decl, const QString &periodo, bool *ok = nullptr);

// The number of the register's rows stored in a period; -1 (Err() filled) on failure.
int linhasNoBimestre(const QSqlDatabase &db, const CopiaBimestreDecl &decl, const QString &periodo);

// Replaces the rows of `periodo` with copies of the rows of `origem`, in one transaction: on any
// failure it is rolled back and the period keeps the rows it had. Returns the number of rows
// copied, or -1 (Err() filled) on failure.
int copiaBimestre(const QSqlDatabase &db, const CopiaBimestreDecl &decl, const QString &origem, const QString &periodo);

} // namespace kova
