/*
 * Reads the administration types and the unpaid commitments of a bimester. It looks up one type by
 * code, gives the grid's query text, and sums the five amounts per group in one grouped query. A
 * lookup with no match is told apart from a failed query.
 */
#include "Anexo20Dados.h"

#include "Database.h"
#include "SqlSum.h"

#include <QStringList>

namespace kova::anexo20 {

std::optional<TipoAdministracao> tipoAdministracao(const QSqlDatabase &db, const QString &codigo)
{
    SqlQuery q(db, QStringLiteral("SELECT Codigo, Codigo || '-' || Descricao FROM tabAnexo20Adm WHERE Codigo = ?"));
    if (!q.exec({codigo})) return std::nullopt;
    // No matching code gives an empty type (empty codigo), not nullopt, which only a failed query
    // returns.
    if (!q.next()) return TipoAdministracao{};
    return TipoAdministracao{q.text(0), q.text(1)};
}

QString consultaGrade()
{
    // The inner join drops lines whose Codigo_Adm has no type row; the single placeholder is the
    // bimester key.
    return QStringLiteral(
        "SELECT m.BimReferencia, m.Seq, a.Codigo || '-' || a.Descricao, m.Orgao, m.Exercicios_Anteriores, m.Exercicio_Atual, "
        "m.Exercicio_Atual_NP, m.Suficiencia, m.Nao_Inscritos, m.Codigo_Adm FROM tabAnexo20Movimento m "
        "INNER JOIN tabAnexo20Adm a ON m.Codigo_Adm = a.Codigo WHERE m.BimReferencia = ? ORDER BY m.Codigo_Adm, m.Seq");
}

std::optional<Totais> totais(const QSqlDatabase &db, const QString &bimReferencia)
{
    // Group 1: types 01 and 02; group 2: type 03. Other types are in neither.
    QStringList somas;
    for (const char *c : {"Exercicios_Anteriores", "Exercicio_Atual", "Exercicio_Atual_NP", "Suficiencia", "Nao_Inscritos"})
        somas << sqlSum(QString::fromLatin1(c));
    // Type 03 is group 2 and types 01 and 02 are group 1; the IN filter leaves out any other type.
    SqlQuery q(db, QStringLiteral("SELECT CASE WHEN Codigo_Adm = ? THEN 2 ELSE 1 END AS Grupo, ") + somas.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM tabAnexo20Movimento WHERE BimReferencia = ? AND Codigo_Adm IN (?, ?, ?) GROUP BY Grupo"));
    // The bind order follows the placeholders: the CASE's code first, then the bimester, then the
    // three IN codes.
    if (!q.exec({kDestinacao, bimReferencia, kDireta, kIndireta, kDestinacao})) return std::nullopt;
    // Both arrays start at zero, so a group with no lines reads zeros.
    Totais t;
    while (q.next()) {
        Valores &v = q.value(0).toInt() == 2 ? t.destinacao : t.administracao;
        // Result column 0 is Grupo, so amount i is read from column i + 1, in the order of the
        // names listed above.
        for (int i = 0; i < kValores; ++i) v[std::size_t(i)] = readSqlSum(q.value(i + 1));
    }
    return t;
}

} // namespace kova::anexo20
