#pragma once
// A fixed statement as data, apart from any window: where its sheet is stored (table, line key,
// period key and the table column of each sheet column, declared once), the lines it stores,
// its derivations, its limits and its carry-over rules; and the sheet's load, save and
// carry-over on a database connection for a period, both passed in. The text-box windows are a
// view over such a sheet; a report, a check or a summary reads a statement's figures through it
// without its window.
//
// Sheet columns are counted from 0 ("a" is 0); the sheet's values are a demonstrativo::Folha.
#include "Demonstrativo.h"
#include "Money.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <optional>

namespace kova {

// A line whose stored value may be in a form of its own (a percentage that earlier versions kept
// as text): how its amount is read back, and how it is written (none: as an amount).
struct StoredForm {
    std::function<QVariant(Money)> write;
    std::function<Money(const QVariant &)> read;
};

// A carry-over rule: the target column of the new period takes the source column of the earlier
// period's row of the same line; an empty source writes 0.
using CarryRule = QPair<QString, QString>;

// A cell of a column that a table keeps as a plain number (a REAL percentage): the amount
// with its decimals. An amount that a computation left out of range is no number: NULL.
QVariant plainNumber(Money m);

struct StatementSheet {
    QString table;
    QStringList fields;                                    // table column of each sheet column
    QString keyField = QStringLiteral("Campo");            // the line number
    QString periodField = QStringLiteral("BimReferencia"); // the period key
    // The lines that save writes, in order; empty: every line the sheet holds.
    QList<int> storedLines;
    // Columns that the table keeps as plain numbers (REAL, such as percentages), held in the
    // sheet as amounts with their decimals.
    QList<int> plainColumns;
    // Cells that a line has not: stored as NULL (line -> its columns without a cell).
    QHash<int, QList<int>> emptyCells;
    // The derived cells in their order of computation (each reads what the earlier ones wrote).
    QVector<demonstrativo::Derivacao> derivations;
    // Amounts that may not exceed another of their line, in the order they are checked.
    QVector<demonstrativo::Limite> limits;
    // Carry-over of a period's first opening from the period before it; none: no carry-over.
    QList<CarryRule> carry;
    // Lines stored in a form of their own, by line (every column of the line); the others are
    // stored as amounts.
    QMap<int, StoredForm> storedForms;
    // Further statements of a save, run in its transaction after the rows (a catalogue caption
    // the statement keeps current); false (Err() filled) fails the save.
    std::function<bool(const QSqlDatabase &db, const QString &period)> alsoOnSave;

    // The period's stored rows (only the given lines when some are given); found tells whether
    // there was any. nullopt (Err() filled) when the query fails.
    std::optional<demonstrativo::Folha> load(const QSqlDatabase &db, const QString &period, bool *found = nullptr,
                                             const QList<int> &lines = {}) const;
    // Replaces the period's rows with the sheet's stored lines (a cell never written is 0), in
    // one transaction: on failure it is rolled back, the period keeps its previous rows, and
    // Err() tells why.
    bool save(const QSqlDatabase &db, const QString &period, const demonstrativo::Folha &sheet) const;
    bool save(const QSqlDatabase &db, const QString &period, const demonstrativo::Folha &sheet,
              const QList<int> &lines) const;
    // The writes of save (delete the period's rows, insert the lines, alsoOnSave) inside the
    // caller's transaction; false (Err() filled) on the first failure.
    bool write(const QSqlDatabase &db, const QString &period, const demonstrativo::Folha &sheet,
               const QList<int> &lines) const;
    // Copies the rows of period `from` into period `to` by the carry rules, in one transaction.
    bool carryForward(const QSqlDatabase &db, const QString &from, const QString &to) const;
    bool carryForward(const QSqlDatabase &db, const QString &from, const QString &to, const QList<CarryRule> &rules) const;

    // Computes every derived cell of the sheet, in order.
    void derive(demonstrativo::Folha &sheet) const;
    // The first limit that the sheet breaks.
    std::optional<demonstrativo::Recusa> check(const demonstrativo::Folha &sheet) const;
};

} // namespace kova
