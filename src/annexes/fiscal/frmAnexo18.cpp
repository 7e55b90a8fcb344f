/*
 * Builds annex XVIII's statement: one column of credit operations with their totals, the revenue,
 * two percentages of it, and two limits. There are no tabs and no unit line. After each load, the
 * revenue box is filled from annex III's first column and locked, and then everything is
 * recomputed. The window opens centred at 760x520.
 */
#include "frmAnexo18.h"

#include "Anexo18Dados.h"
#include "Fiscal.h"
#include "JanelaFiscal.h"
#include "Rotinas.h"

namespace kova {

namespace {

using namespace anexo18;

// One box per line, named "txt" plus the field number. Fields 2 and 3, the external and internal
// lines, are never bold even at level 0.
StatementLine linha(int campo, const QString &caption, bool derivada, int nivel = 0)
{
    StatementLine l = fiscal::linha(campo, caption, derivada ? BoxKind::Derived : BoxKind::Typed,
                                    {QStringLiteral("txt") + QString::number(campo)});
    l.indent = nivel;
    l.bold = nivel == 0 && campo != 2 && campo != 3;
    return l;
}

// A percentage of the net current revenue: "0" while there is none.
StatementLine percentual(int campo, const QString &caption)
{
    StatementLine l = linha(campo, caption, true);
    l.shownAs = [](const demonstrativo::Folha &f, int c, Money v) {
        // The percentage is checked against the revenue of the same column. With a revenue of 0 or
        // less it shows the literal "0".
        return f.valor(kRcl, c) > Money() ? fiscal::semZeroInicial(v) : QStringLiteral("0");
    };
    return l;
}

void aposCarga(TextBoxAnnex &w)
{
    // A failed look-up shows the load error, and the totals are still recomputed.
    if (!fiscal::rclDoAnexo03(w, kRcl, 0)) MostraErro(w.decl().loadError);
    w.totaliza();
}

} // namespace

StatementSpec frmAnexo18::definicao(const QString &tipoMenu)
{
    // No unit line and no tabs are set, unlike the other statements.
    StatementSpec s(statement());
    s.name = QStringLiteral("frmAnexo18");
    s.caption = QStringLiteral("Anexo XVIII - Demonstrativo das Operações de Crédito");
    s.helpId = 1800;
    s.headings = {QStringLiteral("LRF, art. 55, inciso I, alínea \"d\" e inciso III alínea \"c\" - Anexo XVIII")};
    // The column heading is the label lblColuna, captioned from the body's kind. The untitled
    // heading separates the operations from the revenue block.
    s.lines = {
        StatementLine::titulo({{QStringLiteral("RECEITA DE CAPITAL")}, {legendaColuna(tipoMenu), QStringLiteral("lblColuna"), 1}}),
        linha(kOperacoes, QStringLiteral("OPERAÇÕES DE CRÉDITO (V)"), true),
        linha(2, QStringLiteral("Externas"), false, 1),
        linha(3, QStringLiteral("Internas"), false, 1),
        linha(kAntecipacao, QStringLiteral("POR ANTECIPAÇÃO DA RECEITA (VI)"), false),
        linha(kTotal, QStringLiteral("TOTAL DAS OPERAÇÕES DE CRÉDITO (V + VI)"), true),
        StatementLine::titulo({{QString()}}),
        linha(kRcl, QStringLiteral("RECEITA CORRENTE LÍQUIDA"), false),
        percentual(kPercentualOperacoes, QStringLiteral("% das OPERAÇÕES DE CRÉDITO INTERNAS E EXTERNAS sobre a RCL")),
        percentual(kPercentualAntecipacao, QStringLiteral("% das OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA sobre a RCL")),
        linha(kLimiteOperacoes,
              QStringLiteral("LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL PARA AS OPERAÇÕES DE CRÉDITO INTERNAS E EXTERNAS"), true),
        linha(kLimiteAntecipacao,
              QStringLiteral("LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL PARA AS OPERAÇÕES DE CRÉDITO POR ANTECIPAÇÃO DA RECEITA"),
              true),
    };
    s.afterLoad = aposCarga;
    s.recomputeOnSave = true;
    s.saveFailed = fiscal::falhaDescrita;
    return s;
}

// The spec is built from the body's kind at construction; there are no tabs to select.
frmAnexo18::frmAnexo18(QWidget *parent) : TextBoxAnnex(definicao(TipoMenuOrgao()), parent)
{
    fiscal::centrada(*this, QSize(760, 520));
}

} // namespace kova
