/*
 * Moves a statement's sheet between its table and a demonstrativo::Folha. load reads the period's
 * rows into cells by line and column, save replaces those rows in one transaction through write,
 * and carryForward copies one period's rows into another with a single INSERT ... SELECT. A cell
 * is converted by its line's stored form when it has one, else as a plain number for plainColumns,
 * else as an amount. derive and check hand the sheet to the declared derivations and limits.
 */
#include "StatementSheet.h"

#include "Database.h"
#include "Failure.h"

namespace kova {

using namespace demonstrativo;

namespace {
QString marks(qsizetype n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }

QString fieldList(const QStringList &fields)
{
    QStringList names;
    for (const QString &f : fields) names << nomeSql(f);
    return names.join(QStringLiteral(", "));
}

// A plain number of the table as an amount, and back (rounded to the amount's ten-thousandths).
Money fromPlain(const QVariant &v)
{
    if (v.isNull() || !v.isValid()) return Money();
    // The REAL is scaled to raw units and rounded, so 12.34567 reads back as 12,3457. A NULL reads
    // as 0.
    return Money::fromRaw(qRound64(v.toDouble() * double(Money::Scale)));
}
} // namespace

QVariant plainNumber(Money m) { return m.isValid() ? QVariant(double(m.raw()) / double(Money::Scale)) : QVariant(); }

std::optional<Folha> StatementSheet::load(const QSqlDatabase &db, const QString &period, bool *found,
                                          const QList<int> &lines) const
{
    if (found) *found = false;
    // Result column 0 is the line key, so sheet column c comes from result column c + 1.
    QString sql = withIdentifiers(QStringLiteral("SELECT {1}, ") + fieldList(fields) +
                                      QStringLiteral(" FROM {0} WHERE {2} = ?"),
                                  {table, keyField, periodField});
    QVariantList values{period};
    if (!lines.isEmpty()) {
        // Each given line gets its own placeholder: lines {3, 7} add " AND Campo IN (?, ?)", with
        // 3 and 7 bound after the period.
        sql += withIdentifiers(QStringLiteral(" AND {0} IN (") + marks(lines.size()) + u')', {keyField});
        for (int l : lines) values << l;
    }
    sql += withIdentifiers(QStringLiteral(" ORDER BY {0}"), {keyField});
    SqlQuery q(db, sql);
    if (!q.execList(values)) return std::nullopt;
    Folha sheet;
    while (q.next()) {
        if (found) *found = true;
        const int line = q.value(0).toInt();
        const auto form = storedForms.constFind(line);
        for (int c = 0; c < fields.size(); ++c)
            sheet.define(line, c, form != storedForms.cend() && form->read ? form->read(q.value(c + 1))
                                  : plainColumns.contains(c) ? fromPlain(q.value(c + 1))
                                                             : q.money(c + 1));
    }
    return sheet;
}

bool StatementSheet::save(const QSqlDatabase &db, const QString &period, const Folha &sheet) const
{
    return save(db, period, sheet, storedLines.isEmpty() ? sheet.campos() : storedLines);
}

bool StatementSheet::save(const QSqlDatabase &db, const QString &period, const Folha &sheet, const QList<int> &lines) const
{
    Transaction t(db);
    bool ok = t.started() && write(db, period, sheet, lines) && t.commit();
    if (!ok) {
        // Err() is kept across the rollback and restored, so the caller reads the failure that
        // stopped the save.
        const Failure failure = Err();
        t.rollback();
        Err() = failure;
    }
    return ok;
}

bool StatementSheet::write(const QSqlDatabase &db, const QString &period, const Folha &sheet, const QList<int> &lines) const
{
    const QString insert = withIdentifiers(QStringLiteral("INSERT INTO {0} ({1}, {2}, ") + fieldList(fields) +
                                               QStringLiteral(") VALUES (?, ?, ") + marks(fields.size()) + u')',
                                           {table, periodField, keyField});
    const QString remove = withIdentifiers(QStringLiteral("DELETE FROM {0} WHERE {1} = ?"), {table, periodField});
    // Every row of the period is deleted before the inserts, so lines outside the list leave the
    // table. An empty statement text stops the write before the delete runs.
    if (insert.isEmpty() || remove.isEmpty() || !execSql(db, remove, {period})) return false;
    SqlQuery ins(db, insert);
    for (int line : lines) {
        QVariantList values{period, line};
        const QList<int> empty = emptyCells.value(line);
        const auto form = storedForms.constFind(line);
        for (int c = 0; c < fields.size(); ++c) {
            const Money v = sheet.valor(line, c);
            // A derived amount that left the range is never stored in any form.
            if (!v.isValid() && !empty.contains(c)) {
                Err().set(QString::fromLatin1(kFailureSource), 6, textoForaDaFaixa(QString::number(line)));
                return false;
            }
            // Cells listed in emptyCells are stored as NULL whatever the sheet holds. The other
            // cells follow the same order of forms as load.
            values << (empty.contains(c)                            ? QVariant()
                       : form != storedForms.cend() && form->write ? form->write(v)
                       : plainColumns.contains(c)                   ? plainNumber(v)
                                                                    : v.toVariant());
        }
        if (!ins.execList(values)) return false;
    }
    // alsoOnSave runs only after every row is inserted, and its false fails the whole save.
    return !alsoOnSave || alsoOnSave(db, period);
}

bool StatementSheet::carryForward(const QSqlDatabase &db, const QString &from, const QString &to) const
{
    return carryForward(db, from, to, carry);
}

bool StatementSheet::carryForward(const QSqlDatabase &db, const QString &from, const QString &to,
                                  const QList<CarryRule> &rules) const
{
    QStringList targets, sources;
    // Each rule puts a target column and its source expression in matching positions. {("Valor",
    // "Saldo"), ("Pago", "")} copies Saldo into Valor and writes 0 into Pago.
    for (const auto &[target, source] : rules) {
        targets << nomeSql(target);
        sources << (source.isEmpty() ? QStringLiteral("0") : nomeSql(source));
    }
    const QString sql = withIdentifiers(QStringLiteral("INSERT INTO {0} ({1}, {2}, ") + targets.join(QStringLiteral(", ")) +
                                            QStringLiteral(") SELECT ?, {2}, ") + sources.join(QStringLiteral(", ")) +
                                            QStringLiteral(" FROM {0} WHERE {1} = ?"),
                                        {table, periodField, keyField});
    Transaction t(db);
    // The new period is bound first, for the SELECT's ?, and the old period second, for the
    // WHERE's ?.
    if (!t.started() || sql.isEmpty() || !execSql(db, sql, {to, from})) return false;
    return t.commit();
}

void StatementSheet::derive(Folha &sheet) const { aplica(sheet, derivations); }

std::optional<Recusa> StatementSheet::check(const Folha &sheet) const { return verificaLimites(sheet, limits); }

} // namespace kova
