#pragma once
// The annex reports without their windows: which template, selection and preparation each
// report caption stands for, and the preparations that fill the report work tables
// (tabAnexo03Temp, tabAnexo22bTemp, tabReceitaTemp). Each preparation is one transaction on
// the database passed in, rolled back on failure (Err() filled); the period is passed in.
#include "Money.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace kova {

class Report;

enum class PreparoRelatorio { Nenhum, Anexo03, Anexo22b };

struct RelatorioAnexo {
    QString titulo;        // the caption after "Relatório - ", such as "Anexo XIII (Aditivos)"
    QString modelo;        // template file; for annexes XVI and XVII the one of the kinds "A" and "F"
    QString modeloSemestre; // annexes XVI and XVII: the template of every other kind of body
    QString tabela;        // the table whose BimReferencia selects the rows; empty: no selection
    PreparoRelatorio preparo = PreparoRelatorio::Nenhum;
};

// Every report of the report window, in menu order.
const QList<RelatorioAnexo> &relatoriosAnexos();
// The report of a window caption ("Relatório - Anexo XI"); none for any other caption.
std::optional<RelatorioAnexo> relatorioDoTitulo(const QString &tituloJanela);
// The template of the report for a kind of body (TipoMenu): annexes XVI and XVII take their
// quadrimestral template for "A", "F" and a body of no known kind, as their windows do.
QString modeloDoRelatorio(const RelatorioAnexo &r, const QString &tipoMenu);

// A period typed as bimester and year: "032004" (digits of "03/2004") gives "200403"; none
// unless the bimester is 01 to 06 and the year has four digits.
std::optional<QString> periodoDigitado(const QString &digitos);

// Annex III: the keys (MMYYYY) of the twelve months that end with the period's bimester, m1
// first (bimester 03 of 2004: 072003 ... 062004).
QStringList mesesAnexo03(const QString &bimReferencia);
// Fills tabAnexo03Temp with the annex III lines of the body's sphere (tabOrgaos.Esfera of the
// body code) and, for each line, its twelve months and the updated forecast "PA" + bimester.
bool PreparaAnexo03(const QSqlDatabase &db, const QString &codigoOrgao, const QString &bimReferencia);
// Fills tabAnexo22bTemp with the period's annex XXII-B lines (captions indented by four blanks
// below line 1, except the group headings) and a row per group heading of the catalogue.
bool PreparaAnexo22b(const QSqlDatabase &db, const QString &bimReferencia);
// Fills tabReceitaTemp with one row per revenue chart line that has a group code: the sums of
// the period's revenue rows whose code begins with it, the caption indented by three blanks
// per character of the code. One grouped query. A group's sum out of the range of the amounts
// keeps the table as it was and fails with foraDaFaixa set.
bool PreparaReceitaSTN(const QSqlDatabase &db, const QString &bimReferencia, bool *foraDaFaixa = nullptr);

// Everything a report takes besides its template: the database, the body and the period.
struct ContextoRelatorio {
    QSqlDatabase db;
    QString codigoOrgao;    // formula for_codorgao, where the template declares it
    QString descricaoOrgao; // formula for_orgao
    QString bimReferencia;  // the chosen period: the selection and for_periodo (03/2004)
};
enum class FalhaRelatorio { Nenhuma, Modelo, Preparo };

// Opens the annex report's template, selects the period's rows, fills its work table and sets
// its formulas (the twelve months of annex III, for_bimreferencia where declared, the period
// and the body). Modelo: the template is missing, malformed or refuses a formula; Preparo: the
// work table could not be filled (rolled back). Err() says why.
FalhaRelatorio montaRelatorioAnexo(Report &r, const RelatorioAnexo &relatorio, const QString &arquivoModelo,
                                   const ContextoRelatorio &c);
// The two models of the annex I revenue report: the template's file name, and the report
// prepared like the annex reports (work table refilled for both models, the analytic one
// selecting the period's rows, the subtotals in their formulas). A group's sum, a subtotal or
// the balance out of the range of the amounts fails with Preparo, Err() naming the report.
QString modeloReceita(bool sintetico);
FalhaRelatorio montaRelatorioReceita(Report &r, bool sintetico, const QString &arquivoModelo, const ContextoRelatorio &c);

// The subtotals of the annex I revenue report: each column's sum over the revenue rows (N)
// plus its sum over the deduction rows, whose codes begin with "9" and whose amounts are
// stored negative (D): N + D; the balance is the updated forecast's subtotal less the
// realised-to-date one.
struct SubtotaisReceita {
    Money previstoInicial, previstoAtualizado, realizadoBimestre, realizadoExercicio, saldoARealizar;
};
// A subtotal or the balance out of the range of the amounts fails with foraDaFaixa set.
bool CalculaSubtotaisReceita(const QSqlDatabase &db, const QString &bimReferencia, SubtotaisReceita *out,
                             bool *foraDaFaixa = nullptr);

} // namespace kova
