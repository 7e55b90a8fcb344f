#include "Anexo26Dados.h"

#include "Database.h"

#include <algorithm>

namespace kova::anexo26 {

CopiaBimestreDecl copia()
{
    CopiaBimestreDecl c;
    c.table = QStringLiteral("tabAnexo26Extratos");
    c.columns = {QStringLiteral("Banco"), QStringLiteral("Agencia"), QStringLiteral("Conta_Corrente"),
                 QStringLiteral("Descricao_Conta"), QStringLiteral("Titular_Conta")};
    return c;
}

std::optional<QList<Banco>> consultaBancos(const QSqlDatabase &db, const QString &codigo, const QString &nome)
{
    // A blank filter is switched off by its flag, so that one statement serves the four cases.
    // A name filter of digits alone is a code typed in the name box: it finds the code too.
    const QString escape = QString::fromLatin1(kLikeEscape);
    SqlQuery q(db, QStringLiteral("SELECT CodFebraban, Banco FROM Bancos WHERE (? = 0 OR CodFebraban LIKE ?") + escape +
                       QStringLiteral(") AND (? = 0 OR Banco LIKE ?") + escape + QStringLiteral(" OR (? = 1 AND CodFebraban LIKE ?") +
                       escape + QStringLiteral(")) ORDER BY CodFebraban"));
    const QString c = codigo.trimmed(), n = nome.trimmed();
    const bool nomeCodigo = !n.isEmpty() && std::all_of(n.begin(), n.end(), [](QChar ch) { return ch.isDigit(); });
    if (!q.exec({c.isEmpty() ? 0 : 1, likeContains(c), n.isEmpty() ? 0 : 1, likeContains(n), nomeCodigo ? 1 : 0, likeContains(n)}))
        return std::nullopt;
    QList<Banco> bancos;
    while (q.next()) bancos.append({q.text(0), q.text(1)});
    return bancos;
}

} // namespace kova::anexo26
