#include "Anexo26Dados.h"

#include "Database.h"

namespace kova::anexo26 {

QString bimestreAnterior(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT MAX(BimReferencia) FROM tabAnexo26Extratos WHERE BimReferencia < ?"));
    const bool good = q.exec({bimReferencia});
    if (ok) *ok = good;
    return good && q.next() ? q.text(0) : QString();
}

std::optional<int> copiaBimestreAnterior(const QSqlDatabase &db, const QString &bimReferencia)
{
    bool ok = false;
    const QString origem = bimestreAnterior(db, bimReferencia, &ok);
    if (!ok) return std::nullopt;
    if (origem.isEmpty()) return 0;
    Transaction t(db);
    if (!t.started()) return std::nullopt;
    if (!execSql(db, QStringLiteral("DELETE FROM tabAnexo26Extratos WHERE BimReferencia = ?"), {bimReferencia}))
        return std::nullopt;
    SqlQuery copia(db, QStringLiteral("INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente, "
                                      "Descricao_Conta, Titular_Conta) SELECT ?, Banco, Agencia, Conta_Corrente, "
                                      "Descricao_Conta, Titular_Conta FROM tabAnexo26Extratos WHERE BimReferencia = ? "
                                      "ORDER BY Banco, Agencia, Conta_Corrente"));
    if (!copia.exec({bimReferencia, origem})) return std::nullopt;
    const int copiadas = copia.rowsAffected();
    if (!t.commit()) return std::nullopt;
    return copiadas;
}

std::optional<QList<Banco>> consultaBancos(const QSqlDatabase &db, const QString &codigo, const QString &nome)
{
    // A blank filter is switched off by its flag, so that one statement serves the four cases.
    const QString escape = QString::fromLatin1(kLikeEscape);
    SqlQuery q(db, QStringLiteral("SELECT CodFebraban, Banco FROM Bancos WHERE (? = 0 OR CodFebraban LIKE ?") + escape +
                       QStringLiteral(") AND (? = 0 OR Banco LIKE ?") + escape + QStringLiteral(") ORDER BY CodFebraban"));
    const QString c = codigo.trimmed(), n = nome.trimmed();
    if (!q.exec({c.isEmpty() ? 0 : 1, likeContains(c), n.isEmpty() ? 0 : 1, likeContains(n)})) return std::nullopt;
    QList<Banco> bancos;
    while (q.next()) bancos.append({q.text(0), q.text(1)});
    return bancos;
}

std::optional<Banco> banco(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    SqlQuery q(db, QStringLiteral("SELECT CodFebraban, Banco FROM Bancos WHERE CodFebraban = ?"));
    const bool good = q.exec({codigo.trimmed()});
    if (ok) *ok = good;
    if (!good || !q.next()) return std::nullopt;
    return Banco{q.text(0), q.text(1)};
}

} // namespace kova::anexo26
