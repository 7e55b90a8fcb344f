/*
 * Copies a register between bimesters, driven by a CopiaBimestreDecl. Each statement is built with
 * withIdentifiers, and an empty result is taken as a refused name: the function then fails without
 * touching the database. bimestreOrigem finds the source key and linhasNoBimestre counts a
 * period's rows. copiaBimestre deletes the target period's rows and inserts copies of the source
 * rows in one transaction, so a failure leaves the period as it was.
 */
#include "CopiaBimestre.h"

#include "Database.h"

namespace kova {

QString bimestreOrigem(const QSqlDatabase &db, const CopiaBimestreDecl &decl, const QString &periodo, bool *ok)
{
    // The key must be strictly below periodo, so the current period never chooses itself. With no
    // earlier rows MAX yields NULL, which reads back as "" with ok true.
    const QString sql = withIdentifiers(QStringLiteral("SELECT MAX({1}) FROM {0} WHERE {1} < ?"),
                                        {decl.sourcePeriodTable.isEmpty() ? decl.table : decl.sourcePeriodTable, decl.periodField});
    bool good = false;
    // When the statement was refused, good stays false: the result is "" and ok is false.
    const QVariant v = sql.isEmpty() ? QVariant() : scalar(db, sql, {periodo}, &good);
    if (ok) *ok = good;
    return good ? v.toString() : QString();
}

int linhasNoBimestre(const QSqlDatabase &db, const CopiaBimestreDecl &decl, const QString &periodo)
{
    const QString sql = withIdentifiers(QStringLiteral("SELECT COUNT(*) FROM {0} WHERE {1} = ?"), {decl.table, decl.periodField});
    bool ok = false;
    const QVariant v = sql.isEmpty() ? QVariant() : scalar(db, sql, {periodo}, &ok);
    // -1 keeps a failure apart from a period with 0 rows.
    return ok ? v.toInt() : -1;
}

int copiaBimestre(const QSqlDatabase &db, const CopiaBimestreDecl &decl, const QString &origem, const QString &periodo)
{
    // Target and source lists: the period key, the renumbered id, then the carried columns.
    QStringList alvo{decl.periodField}, fonte{QStringLiteral("?")};
    // Each copied row gets the greatest id in the table plus its rank by source id. With a
    // greatest id of 40 and source ids 5, 9 and 12, the copies get 41, 42 and 43.
    if (!decl.idColumn.isEmpty()) {
        alvo << decl.idColumn;
        fonte << QStringLiteral("? + ROW_NUMBER() OVER (ORDER BY ") + nomeSql(decl.idColumn) + u')';
    }
    for (const QString &c : decl.columns) {
        const QString n = nomeSql(c);
        // A column name refused by nomeSql stops the copy before any statement runs.
        if (n.isEmpty()) return -1;
        alvo << c;
        // A date is kept only when it reads back as the same date (a shift of no days carries 31/02
        // into March).
        fonte << (decl.dateColumns.contains(c) ? withIdentifiers(QStringLiteral("CASE WHEN date({0}, '+0 days') = {0} THEN {0} END"), {n}) : n);
    }
    // Inserts into the same table it selects from. The placeholders are bound in text order: the
    // target period, then the id base when there is one, then the source period in WHERE.
    const QString insere = withIdentifiers(QStringLiteral("INSERT INTO {0} ({1}) SELECT ") + fonte.join(QStringLiteral(", ")) +
                                               QStringLiteral(" FROM {0} WHERE {2} = ?"),
                                           {decl.table, alvo.join(QStringLiteral(", ")), decl.periodField});
    const QString apaga = withIdentifiers(QStringLiteral("DELETE FROM {0} WHERE {1} = ?"), {decl.table, decl.periodField});
    const QString maior = decl.idColumn.isEmpty()
                              ? QString()
                              : withIdentifiers(QStringLiteral("SELECT COALESCE(MAX({1}), 0) FROM {0}"), {decl.table, decl.idColumn});
    // Every statement is built and checked before the transaction starts, so a refused name never
    // opens one.
    if (insere.isEmpty() || apaga.isEmpty() || (!decl.idColumn.isEmpty() && maior.isEmpty())) return -1;

    Transaction t(db);
    // The delete runs inside the transaction, so a failed insert or commit also restores the
    // deleted rows.
    if (!t.started() || !execSql(db, apaga, {periodo})) return -1;
    SqlQuery ins(db, insere);
    bool ok = true;
    if (decl.idColumn.isEmpty()) {
        ok = ins.exec({periodo, origem});
    } else {
        // The numbers continue from the greatest left after the period's own rows went.
        const QVariant ultimo = scalar(db, maior, {}, &ok);
        ok = ok && ins.exec({periodo, ultimo.toLongLong(), origem});
    }
    // The count is read from the insert before the commit.
    const int linhas = ok ? ins.rowsAffected() : -1;
    if (!ok || !t.commit()) {
        // The failure is saved before the rollback and put back after it, so the caller sees the
        // error that stopped the copy, whatever the rollback leaves in Err().
        const Failure falha = Err();
        t.rollback();
        Err() = falha;
        return -1;
    }
    return linhas;
}

} // namespace kova
