/*
 * Describes the lookup tables behind the selectors: each table's name, its code and description
 * columns, and whether its rows are kept per bimester. It also builds and runs the query that
 * lists their code and description pairs. Every function finds its entry by a linear scan of
 * kTabelasDoSeletor.
 */
#include "TabelasConsulta.h"

#include "Database.h"

namespace kova {

namespace {

struct TabelaDoSeletor {
    TabelaConsulta tabela;
    const char *nome;
    bool porBimestre;
    // Most tables use Codigo and Descricao, and an entry names other columns only when they
    // differ, as Bancos does.
    const char *codigo = "Codigo";
    const char *descricao = "Descricao";
};

constexpr TabelaDoSeletor kTabelasDoSeletor[] = {
    {TabelaConsulta::Anexo13Modalidade, "tabAnexo13Modalidade", false},
    {TabelaConsulta::Anexo13BaseLegal, "tabAnexo13BaseLegal", false},
    {TabelaConsulta::Anexo20Adm, "tabAnexo20Adm", false},
    {TabelaConsulta::Anexo25BaseLegal, "tabAnexo25BaseLegal", false},
    {TabelaConsulta::Anexo27Cargo, "tabAnexo27Cargo", true},
    {TabelaConsulta::Anexo27NivelFuncional, "tabAnexo27NivelFuncional", true},
    {TabelaConsulta::Anexo27Lotacao, "tabAnexo27Lotacao", true},
    {TabelaConsulta::Anexo27FormaIngresso, "tabAnexo27FormaIngresso", false},
    {TabelaConsulta::Anexo27FormaAfastamento, "tabAnexo27FormaAfastamento", false},
    {TabelaConsulta::Anexo27GrauInstrucao, "tabAnexo27GrauInstrucao", false},
    {TabelaConsulta::Anexo27TipoCargo, "tabAnexo27TipoCargo", false},
    {TabelaConsulta::Bancos, "Bancos", false, "CodFebraban", "Banco"},
};

const TabelaDoSeletor &tabelaDoSeletor(TabelaConsulta t)
{
    for (const TabelaDoSeletor &c : kTabelasDoSeletor)
        if (c.tabela == t) return c;
    // A value with no entry falls back to the first table.
    return kTabelasDoSeletor[0];
}

} // namespace

QString nomeTabelaConsulta(TabelaConsulta tabela) { return QString::fromLatin1(tabelaDoSeletor(tabela).nome); }
bool tabelaPorBimestre(TabelaConsulta tabela) { return tabelaDoSeletor(tabela).porBimestre; }
std::pair<QString, QString> colunasTabelaConsulta(TabelaConsulta tabela)
{
    const TabelaDoSeletor &c = tabelaDoSeletor(tabela);
    return {QString::fromLatin1(c.codigo), QString::fromLatin1(c.descricao)};
}

QString consultaLinhas(TabelaConsulta tabela, bool doBimestre)
{
    const TabelaDoSeletor &c = tabelaDoSeletor(tabela);
    // There are three query forms. A per-bimester table can be limited to one bimester, or can
    // list every bimester ordered by bimester and then code. Any other table is ordered by code.
    const bool filtra = c.porBimestre && doBimestre;
    const QString sql = filtra        ? QStringLiteral("SELECT {1}, {2} FROM {0} WHERE BimReferencia = ? ORDER BY {1}")
                        : c.porBimestre ? QStringLiteral("SELECT {1}, {2} FROM {0} ORDER BY BimReferencia, {1}")
                                        : QStringLiteral("SELECT {1}, {2} FROM {0} ORDER BY {1}");
    return withIdentifiers(sql, {QString::fromLatin1(c.nome), QString::fromLatin1(c.codigo), QString::fromLatin1(c.descricao)});
}

std::optional<QList<QPair<QString, QString>>> linhasConsulta(const QSqlDatabase &db, TabelaConsulta tabela,
                                                             const QString &bimReferencia)
{
    // An empty bimester, or a table not kept per bimester, gives a query with no placeholder, so
    // exec runs without values.
    const bool filtra = tabelaPorBimestre(tabela) && !bimReferencia.isEmpty();
    SqlQuery q(db, consultaLinhas(tabela, filtra));
    if (!(filtra ? q.exec({bimReferencia}) : q.exec())) return std::nullopt;
    QList<QPair<QString, QString>> linhas;
    while (q.next()) linhas.append({q.text(0), q.text(1)});
    return linhas;
}

} // namespace kova
