#pragma once
// The expense tables keyed by a composed code (annex I expense: six-digit economic code; annex II:
// five-digit function code): cutting a code into its stored parts, the amounts of one line, the
// sums of the earlier bimesters (calculaacumulado), the allotments of bimester 01
// (verificainicial), the row checks of the amounts (Valida) and the catalogue checks of the code.
// Codes are always handled as text: parts are cut by position and joined with ||.
#include "Money.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

namespace kova {

// One part of a composed code: the column that stores it and its length.
struct ParteCodigo {
    QString campo;
    int tamanho = 0;
    QString catalogo; // catalogue table whose Codigo lists the valid parts
};

// A movement table whose key is the period key and the parts of a composed code, with the six
// amounts of the expense statements.
struct TabelaCodificada {
    QString tabela;
    QList<ParteCodigo> partes;
    // Catalogue and column of the description shown beside the code, and the part that keys it.
    QString tabelaDescricao;
    int parteDescricao = 0;

    int tamanhoCodigo() const;
    // The parts of a code, cut by position; a short code gives short or empty parts.
    QStringList corta(const QString &codigo) const;
    // "a || b || ..." of the parts' columns, prefixed with the alias ("m.").
    QString codigoSql(const QString &alias) const;
};

// tabDespesaMovimento: category (1), group (1), modality (2), element (2).
const TabelaCodificada &tabelaDespesa();
// tabDespFuncMovimento: function (2), sub-function (3).
const TabelaCodificada &tabelaDespFunc();

class SqlQuery;

// The catalogues of a code's parts as the code pickers list them: {code, description}, by code.
// Each statement is prepared on its first use and reused by the object: keep one object for the
// picker's life. A query that fails gives nullopt (Err() filled).
class CatalogosCodigo {
public:
    using Itens = QList<QPair<QString, QString>>;
    CatalogosCodigo(const QSqlDatabase &db, const TabelaCodificada &t);
    ~CatalogosCodigo();
    CatalogosCodigo(const CatalogosCodigo &) = delete;
    CatalogosCodigo &operator=(const CatalogosCodigo &) = delete;

    // Every item of the part's catalogue.
    std::optional<Itens> itens(int parte);
    // The items under a code of the part before (the expense groups of an economic category):
    // those whose column named as the part before is stored holds that code.
    std::optional<Itens> itensSob(int parte, const QString &codigoAnterior);

private:
    std::optional<Itens> le(int parte, bool sob, const QVariantList &valores);

    QSqlDatabase m_db;
    const TabelaCodificada &m_tabela;
    std::vector<std::unique_ptr<SqlQuery>> m_consultas; // two per part: whole, and under the part before
};

// The six amounts of a line, in the order of the tables.
struct ValoresDespesa {
    Money dotInicial, dotAtualizada, empBimestre, empExercicio, liqBimestre, liqExercicio;
};

// Commitment and settlement of the earlier bimesters of the year.
struct Acumulado {
    Money empenhado, liquidado;
};

// The sums of the bimester commitment and settlement of the code over the bimesters of the year
// before `bim`; 0 where there is none. nullopt (Err() filled) when the query fails.
std::optional<Acumulado> calculaacumulado(const TabelaCodificada &t, const QString &bim, const QString &codigo);

// The stored line of a code in a bimester; nullopt when there is none. *ok is false (Err()
// filled) when the query fails.
std::optional<ValoresDespesa> leLinha(const TabelaCodificada &t, const QString &bim, const QString &codigo, bool *ok);

// Allotments of bimester 01 of the year of `bim` for the code (both 0 without such a line).
struct Dotacao {
    Money inicial, atualizada;
};
std::optional<Dotacao> verificainicial(const TabelaCodificada &t, const QString &bim, const QString &codigo);

// The description of the code (from the catalogue of its keyed part); "" when it has none.
QString descricaoCodigo(const TabelaCodificada &t, const QString &codigo);

// Which parts of the code are in their catalogues, in the order of the parts; one query.
// nullopt (Err() filled) when the query fails.
std::optional<QList<bool>> partesValidas(const TabelaCodificada &t, const QString &codigo);

// The order of the year's amounts, the first failing rule winning:
// settled above committed, settled above the updated allotment, committed above it. "" when good.
QString ordemDosValores(const ValoresDespesa &v);

// Row check of annex I expense. `validas` tells, for category, group, modality and element,
// whether the part is in its catalogue. Among the checks of the code, the contingency reserve
// and the bimester against the year, the last failing one gives the message; any failing rule
// of ordemDosValores replaces it. "" when the row is good; otherwise the message ends with the
// line asking for Esc.
QString Valida(const QString &codigo, const QList<bool> &validas, const ValoresDespesa &v);

} // namespace kova
