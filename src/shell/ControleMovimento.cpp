/*
 * Reads and writes the rows of tabControleMovimento, one per bimester key, through the Database
 * helpers; each read gives nullopt when its query fails. Opening inserts an ABERTO row and
 * reopening turns a row into REABERTO, each in one transaction. Both then copy every responsible
 * person in kResponsaveis through copiaResponsavel, whose savepoint undoes only the copy that
 * failed. Failed copies never fail the opening or reopening: they are gathered and handed back
 * only after the transaction succeeds.
 */
#include "ControleMovimento.h"

#include "Database.h"

namespace kova::movimento {

std::optional<QList<Bimestre>> bimestres(const QSqlDatabase &db)
{
    return readRows<Bimestre>(db,
                              QStringLiteral("SELECT BimReferencia, DataAbertura, Situacao, DataFechamento, DataReabertura "
                                             "FROM tabControleMovimento ORDER BY BimReferencia DESC"),
                              {}, [](const SqlQuery &q) {
                                  // The dates are read as QVariant so that a NULL date stays apart
                                  // from an empty text; only the key is trimmed.
                                  return Bimestre{q.text(0).trimmed(), q.value(1), q.text(2), q.value(3), q.value(4)};
                              });
}

std::optional<QString> motivoReabertura(const QSqlDatabase &db, const QString &chave)
{
    bool ok = false;
    const QVariant v =
        scalar(db, QStringLiteral("SELECT MotivoReabertura FROM tabControleMovimento WHERE BimReferencia = ?"), {chave}, &ok);
    if (!ok) return std::nullopt;
    return v.toString();
}

std::optional<QStringList> chaves(const QSqlDatabase &db)
{
    // Ordered by rowid, not by key, so the list keeps the table's own order rather than a sorted
    // one.
    SqlQuery q(db, QStringLiteral("SELECT BimReferencia FROM tabControleMovimento ORDER BY rowid"));
    if (!q.exec()) return std::nullopt;
    QStringList lidas;
    while (q.next()) lidas << q.text(0).trimmed();
    return lidas;
}

std::optional<QString> maiorBimestre(const QSqlDatabase &db)
{
    bool ok = false;
    const QVariant v = scalar(db, QStringLiteral("SELECT MAX(BimReferencia) FROM tabControleMovimento"), {}, &ok);
    if (!ok) return std::nullopt;
    // MAX over no rows gives NULL, which toString turns into "".
    return v.toString().trimmed();
}

std::optional<QString> proximoBimestre(const QString &maior, const QString &ano)
{
    // Worked: maior "200403" with ano "2004" gives 3 and then "200404"; maior "200306" or "" gives
    // 0 and then "200401".
    const int bimestre = maior.left(4) == ano ? maior.mid(4).toInt() : 0;
    if (bimestre >= 6) return std::nullopt;
    return ano + QString::number(bimestre + 1).rightJustified(2, u'0');
}

std::optional<bool> existeAberto(const QSqlDatabase &db)
{
    // NOT Situacao = 'FECHADO' is not true for a NULL Situacao, so such rows never count as open.
    SqlQuery q(db, QStringLiteral("SELECT 1 FROM tabControleMovimento WHERE NOT Situacao = 'FECHADO' LIMIT 1"));
    if (!q.exec()) return std::nullopt;
    return q.next();
}

std::optional<QString> maiorAberto(const QSqlDatabase &db)
{
    bool ok = false;
    const QVariant v =
        scalar(db, QStringLiteral("SELECT MAX(BimReferencia) FROM tabControleMovimento WHERE Situacao <> 'FECHADO'"), {}, &ok);
    if (!ok) return std::nullopt;
    return v.toString().trimmed();
}

bool reaberturaPermitida(const QString &chave, const QString &maiorAberto)
{
    // Keys compare as text, which follows their order for a four-digit year plus a two-digit
    // bimester: "200402" with "200404" open is allowed, "200405" is not.
    return maiorAberto.isEmpty() || chave <= maiorAberto;
}

bool copiaResponsavel(const QSqlDatabase &db, Responsavel r, const QString &chave)
{
    const QString ponto = QStringLiteral("copia_responsavel");
    if (!execSql(db, QStringLiteral("SAVEPOINT ") + ponto)) return false;
    const bool ok = CopiaResponsavel(db, r, chave);
    // The copy's failure is saved here and put back below, so the caller sees it rather than what
    // the rollback and release leave in Err().
    const Failure falha = Err();
    if (!ok) execSql(db, QStringLiteral("ROLLBACK TO ") + ponto);
    // RELEASE runs after a rollback too, since ROLLBACK TO keeps the savepoint open.
    const bool liberado = execSql(db, QStringLiteral("RELEASE ") + ponto);
    if (!ok) Err() = falha;
    return ok && liberado;
}

namespace {
FalhasDasCopias copiaResponsaveis(const QSqlDatabase &db, const QString &chave)
{
    FalhasDasCopias falhas;
    // Every person is tried even after a failure; Err() is taken right after the failed copy.
    for (Responsavel r : kResponsaveis)
        if (!copiaResponsavel(db, r, chave)) falhas.append({r, Err()});
    return falhas;
}

// Runs an update of one bimester row: nullopt on failure, false when it changed no row.
std::optional<bool> atualiza(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
{
    SqlQuery u(db, sql);
    if (!u.execList(valores)) return std::nullopt;
    return u.rowsAffected() == 1;
}
} // namespace

bool abre(const QSqlDatabase &db, const QString &chave, const QString &data, FalhasDasCopias *falhas)
{
    // The bimester and the copies of its responsible persons are stored together: an
    // interruption between them would leave it open without them.
    FalhasDasCopias copias;
    const bool ok = inTransaction(db, [&] {
        if (!execSql(db,
                     QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                    "VALUES (?, ?, 'ABERTO')"),
                     {chave, data}))
            return false;
        // Copy failures do not make the body fail, so the bimester is kept even when some copies
        // failed.
        copias = copiaResponsaveis(db, chave);
        return true;
    });
    // falhas may be null; it is written only when the transaction succeeded.
    if (ok && falhas) *falhas = copias;
    return ok;
}

std::optional<bool> fecha(const QSqlDatabase &db, const QString &chave, const QString &data)
{
    return atualiza(db,
                    QStringLiteral("UPDATE tabControleMovimento SET Situacao = 'FECHADO', DataFechamento = ? "
                                   "WHERE BimReferencia = ?"),
                    {data, chave});
}

std::optional<bool> reabre(const QSqlDatabase &db, const QString &chave, const QString &data, const QString &motivo,
                           FalhasDasCopias *falhas)
{
    Transaction t(db);
    if (!t.started()) return std::nullopt;
    const std::optional<bool> feito =
        atualiza(db,
                 QStringLiteral("UPDATE tabControleMovimento SET Situacao = 'REABERTO', DataReabertura = ?, "
                                "DataFechamento = NULL, MotivoReabertura = ? WHERE BimReferencia = ?"),
                 {data, motivo, chave});
    // A failed update and a missing key are both rolled back, returning the same value so the
    // caller can tell them apart.
    if (!feito || !*feito) {
        t.rollback();
        return feito;
    }
    const FalhasDasCopias copias = copiaResponsaveis(db, chave);
    if (!t.commit()) return std::nullopt;
    if (falhas) *falhas = copias;
    return true;
}

} // namespace kova::movimento
