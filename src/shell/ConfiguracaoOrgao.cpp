/*
 * Builds the body configuration's SQL at run time: withIdentifiers splices column and table names
 * into {0}, {1} and {2}, and every value is bound to a ? marker. marcadores and atribuicoes write
 * the marker and assignment lists, and valoresDe copies a run of result columns. gravaLinha stores
 * a row by trying an update first and inserting only when no row changed. grava and criaChave run
 * their statements inside inTransaction, so a failing statement leaves no partial write.
 */
#include "ConfiguracaoOrgao.h"

#include "Database.h"

namespace kova::configuracao {

namespace {
QString marcadores(qsizetype n)
{
    // Example: n = 3 gives "?, ?, ?", and n = 0 gives an empty text.
    QStringList m;
    for (qsizetype i = 0; i < n; ++i) m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// "a = ?, b = ?" of the columns.
QString atribuicoes(const QStringList &colunas)
{
    QStringList a;
    for (const QString &c : colunas) a << c + QStringLiteral(" = ?");
    return a.join(QStringLiteral(", "));
}

// Runs the update; when it changed no row, the insert.
bool gravaLinha(const QSqlDatabase &db, const QString &update, const QVariantList &valoresUpdate, const QString &insert,
                const QVariantList &valoresInsert)
{
    SqlQuery u(db, update);
    if (!u.execList(valoresUpdate)) return false;
    // A rowsAffected of 0 means no row matched, so the row is added; any positive count means the
    // update already stored it.
    if (u.rowsAffected() > 0) return true;
    SqlQuery i(db, insert);
    return i.execList(valoresInsert);
}

QVariantList valoresDe(const SqlQuery &q, int primeira, qsizetype n)
{
    QVariantList v;
    // Reads n columns starting at index primeira, in select order; chave starts at 1 to skip
    // Codigo_tabOrgaos.
    for (qsizetype i = 0; i < n; ++i) v << q.value(int(primeira + i));
    return v;
}
} // namespace

std::optional<Chave> chave(const QSqlDatabase &db, const QStringList &colunas, bool *ok)
{
    return readRow<Chave>(db,
                          withIdentifiers(QStringLiteral("SELECT Codigo_tabOrgaos, {0} FROM tabChave"),
                                          {colunas.join(QStringLiteral(", "))}),
                          {}, ok, [&](const SqlQuery &q) { return Chave{q.text(0), valoresDe(q, 1, colunas.size())}; });
}

bool criaChave(const QSqlDatabase &db, const QString &codigo, const QString &versao, const QString &revisao,
               const QString &bimestre, const QString &data)
{
    return inTransaction(db, [&] {
        // The && runs the bimester insert only after the key insert succeeded, and returning false
        // lets inTransaction undo the key row.
        return execSql(db,
                       QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual) "
                                      "VALUES (?, ?, ?)"),
                       {codigo, versao, revisao}) &&
               execSql(db,
                       QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                      "SELECT ?, ?, 'ABERTO' WHERE NOT EXISTS "
                                      "(SELECT 1 FROM tabControleMovimento WHERE BimReferencia = ?)"),
                       {bimestre, data, bimestre});
    });
}

std::optional<Orgao> orgao(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    return readRow<Orgao>(db, QStringLiteral("SELECT Codigo, descricao FROM tabOrgaos WHERE Codigo = ?"), {codigo}, ok,
                          [](const SqlQuery &q) { return Orgao{q.text(0), q.text(1)}; });
}

std::optional<QVariantList> responsavel(const QSqlDatabase &db, Responsavel r, const QStringList &colunas,
                                        const QString &bimReferencia, bool *ok)
{
    return readRow<QVariantList>(db,
                                 withIdentifiers(QStringLiteral("SELECT {1} FROM {0} WHERE BimReferencia = ?"),
                                                 {tabelaResponsavel(r), colunas.join(QStringLiteral(", "))}),
                                 {bimReferencia}, ok, [&](const SqlQuery &q) { return valoresDe(q, 0, colunas.size()); });
}

bool grava(const QSqlDatabase &db, const QString &codigo, const QString &versao, const QString &revisao, const Linha &chave,
           const QList<QPair<Responsavel, Linha>> &pessoas, const QString &bimReferencia)
{
    return inTransaction(db, [&] {
        const QString colunas = chave.colunas.join(QStringLiteral(", "));
        // The key update has no WHERE, so it sets the columns on whatever tabChave rows exist; the
        // row is inserted only when the table is empty. Example: two columns give "UPDATE tabChave
        // SET a = ?, b = ?" and an insert with five markers, with values bound as code, version,
        // revision, then the two values.
        bool ok = gravaLinha(db, withIdentifiers(QStringLiteral("UPDATE tabChave SET {0}"), {atribuicoes(chave.colunas)}),
                             chave.valores,
                             withIdentifiers(QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, "
                                                            "RevisaoAtual, {0}) VALUES ({1})"),
                                             {colunas, marcadores(chave.colunas.size() + 3)}),
                             QVariantList{codigo, versao, revisao} + chave.valores);
        for (const auto &[r, linha] : pessoas) {
            // Stops at the first failing store, leaving the remaining persons untouched; ok
            // carries the failure out.
            if (!ok) break;
            const QString tabela = tabelaResponsavel(r);
            // The bimester is bound last in the update, for its WHERE, but first in the insert, to
            // match that statement's column order.
            ok = gravaLinha(db,
                            withIdentifiers(QStringLiteral("UPDATE {0} SET {1} WHERE BimReferencia = ?"),
                                            {tabela, atribuicoes(linha.colunas)}),
                            linha.valores + QVariantList{bimReferencia},
                            withIdentifiers(QStringLiteral("INSERT INTO {0} (BimReferencia, {1}) VALUES ({2})"),
                                            {tabela, linha.colunas.join(QStringLiteral(", ")),
                                             marcadores(linha.colunas.size() + 1)}),
                            QVariantList{bimReferencia} + linha.valores);
        }
        return ok;
    });
}

} // namespace kova::configuracao
