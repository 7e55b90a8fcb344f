#pragma once
// The lookup tables of the body database that the code and description picker lists, and their
// rows, without the window; the one reader of these tables, which a grid's descriptions by code
// read too. The caller names a table from this fixed list, never SQL text.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <optional>
#include <utility>

namespace kova {

// The lookup tables the picker may list. Each has its code and its description as the first
// two columns.
enum class TabelaConsulta {
    Anexo13Modalidade,
    Anexo13BaseLegal,
    Anexo20Adm,
    Anexo25BaseLegal,
    Anexo27Cargo,           // per bimester
    Anexo27NivelFuncional,  // per bimester
    Anexo27Lotacao,         // per bimester
    Anexo27FormaIngresso,
    Anexo27FormaAfastamento,
    Anexo27GrauInstrucao,
    Anexo27TipoCargo,
    Bancos,
};

// The table's name in the body database, and whether its rows are kept per bimester.
QString nomeTabelaConsulta(TabelaConsulta tabela);
bool tabelaPorBimestre(TabelaConsulta tabela);
// The table's code and description columns.
std::pair<QString, QString> colunasTabelaConsulta(TabelaConsulta tabela);

// The query of the table's rows as {code, description}, in the order of the table's key (the
// bimester first, for a table kept per bimester); for a table kept per bimester and
// `doBimestre`, only the rows of the bimester whose key is its one bound value.
QString consultaLinhas(TabelaConsulta tabela, bool doBimestre);

// The table's rows as {code, description}, in the order of its key; for a table kept per bimester
// and a non-empty bimester key, only that bimester's rows. nullopt (Err() filled) on failure.
std::optional<QList<QPair<QString, QString>>> linhasConsulta(const QSqlDatabase &db, TabelaConsulta tabela,
                                                             const QString &bimReferencia);

} // namespace kova
