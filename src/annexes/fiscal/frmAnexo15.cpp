/*
 * Builds annex XV's statement from the body's kind. The first tab holds typed expense lines and
 * derived totals. The second tab holds the revenue line, the percentage and limit labels, and nine
 * return-path labels. aposCarga runs after every load: it fills the revenue from annex III, shows
 * the return path only in the sixth bimester, and then recomputes. The constructor reads the
 * body's kind once, opens centred at 900x640, and starts on the first tab.
 */
#include "frmAnexo15.h"

#include "Anexo15Dados.h"
#include "JanelaFiscal.h"
#include "Rotinas.h"
#include "State.h"

#include <QLabel>
#include <QTabWidget>

namespace kova {

namespace {

using namespace anexo15;

// Widget names of the period heading label and the return-path title; aposCarga finds the title by
// kTituloRetorno to hide or show it.
const QString kRotuloPeriodo = QStringLiteral("lblPeriodo");
const QString kTituloRetorno = QStringLiteral("lblTrajetoria");

StatementLine digitada(int campo, const QString &caption, int indent = 1)
{
    // Always a single column; the indent defaults to 1, and the deduction lines pass 2.
    StatementLine l = StatementLine::digitada(campo, caption, 1);
    l.indent = indent;
    return l;
}

StatementLine linhaRotulo(int campo, const QString &caption, const QString &nome, bool bold = true)
{
    StatementLine l = fiscal::linha(campo, caption, BoxKind::Label, {nome});
    l.bold = bold;
    return l;
}

// Opening and every reload: the net current revenue from annex III when it has the bimester's
// row (the box then locked), the return path shown in the sixth bimester only, and every
// limit and percentage computed after the revenue is in place.
void aposCarga(TextBoxAnnex &w)
{
    // A failed revenue look-up shows the load error but does not stop the rest of the setup.
    if (!fiscal::rclDoAnexo03(w, kRcl, 0)) MostraErro(w.decl().loadError);
    // Only a bimester key ending in "06" shows the return path. A key ending in "05" hides all of
    // its lines and its title.
    const bool sexto = gBimReferencia.right(2) == QLatin1String("06");
    for (int campo = kPrimeiroRetorno; campo <= kUltimoRetorno; ++campo) w.mostraLinha(campo, sexto);
    if (QWidget *t = w.rotulo(kTituloRetorno)) t->setVisible(sexto);
    // Runs last so that the percentage and limits use the revenue just placed in its box.
    w.totaliza();
}

} // namespace

StatementSpec frmAnexo15::definicao(const QString &tipoMenu)
{
    // Starts from anexo15's statement for this body kind, then sets the window's texts and lines.
    StatementSpec s(statement(tipoMenu));
    s.name = QStringLiteral("frmAnexo15");
    s.caption = QStringLiteral("Anexo XV - Demonstrativo da Despesa com Pessoal");
    s.helpId = 1500;
    s.headings = {QStringLiteral("LRF, art. 55, inciso I, alínea \"a\" - Anexo XV")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = {QStringLiteral("&Despesa com Pessoal"), QStringLiteral("Trajetoria de Retorno ao Limite da Despesa Total com Pessoal")};
    s.pagesName = QStringLiteral("SSTab1");

    StatementLine liquida = StatementLine::derivada(kDespesaLiquida, QStringLiteral("DESPESA LÍQUIDA COM PESSOAL (I)"), 1);
    liquida.bold = true;
    StatementLine naoComputadas =
        StatementLine::derivada(kNaoComputadas, QStringLiteral("Despesas não Computadas (art. 19, § 1º da LRF)"), 1);
    naoComputadas.indent = 1;
    StatementLine terceirizacao = StatementLine::digitada(
        kTerceirizacao,
        QStringLiteral("OUTRAS DESPESAS DE PESSOAL DECORRENTES DE CONTRATOS DE TERCEIRIZAÇÃO (art. 18, § 1º da LRF) (II)"), 1);
    terceirizacao.bold = true;
    // Typed rather than derived, so the box stays editable when annex III has no row; rclDoAnexo03
    // locks it otherwise.
    StatementLine rcl = fiscal::linha(kRcl, QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL (III)"), BoxKind::Typed,
                                      {QStringLiteral("txt12a")});
    rcl.bold = true;
    rcl.page = 1;
    StatementLine percentual =
        linhaRotulo(kPercentual, QStringLiteral("% DO TOTAL DA DESPESA LÍQUIDA COM PESSOAL sobre a RCL (IV) = (I + II) / (III)"),
               QStringLiteral("labTotal_B"));
    percentual.shownAs = [](const demonstrativo::Folha &, int, Money v) { return textoPercentual(v); };
    StatementLine legal = linhaRotulo(kLimiteLegal, legendaLimiteLegal(tipoMenu), QStringLiteral("labTotal_C"));
    StatementLine prudencial = linhaRotulo(kLimitePrudencial, legendaLimitePrudencial(tipoMenu), QStringLiteral("labTotal_D"));
    // The percentage and both limits go on the second tab with the revenue.
    percentual.page = legal.page = prudencial.page = 1;

    StatementLine titulo = StatementLine::titulo({{QStringLiteral("DESPESA COM PESSOAL")}, {QStringLiteral("DESPESA LIQUIDADA"), {}, 1}});
    // The period heading names its label kRotuloPeriodo; its text is fixed from the kind and the
    // bimester current at build time.
    StatementLine periodo =
        StatementLine::titulo({{QString()}, {legendaPeriodo(tipoMenu, gBimReferencia), kRotuloPeriodo, 1}});
    // The list order is the display order; fields 5 to 10 are the deductions, indented one level
    // below "Despesas não Computadas".
    s.lines = {
        titulo,
        periodo,
        liquida,
        digitada(kPessoalAtivo, QStringLiteral("Pessoal Ativo")),
        digitada(kInativos, QStringLiteral("Pessoal Inativo e Pensionistas")),
        naoComputadas,
        digitada(5, QStringLiteral("(-) Indenizações por Demissão e Incentivos à Demissão Voluntária"), 2),
        digitada(6, QStringLiteral("(-) Decorrentes da Decisão Judicial"), 2),
        digitada(7, QStringLiteral("(-) Despesas de Exercícios Anteriores"), 2),
        digitada(8, QStringLiteral("(-) Inativos com Recursos Vinculados"), 2),
        digitada(9, QStringLiteral("(-) Convocação Extraordinária (inciso II, § 6º, art.57 da CF)"), 2),
        digitada(10, QStringLiteral("(-) IRPF (Retido na Fonte - de acordo com a decisão 1.049/2004-VKT-QZ)"), 2),
        terceirizacao,
        linhaRotulo(kDespesaTotal, QStringLiteral("TOTAL DA DESPESA LÍQUIDA COM PESSOAL (I + II)"), QStringLiteral("labTotal_A")),
        rcl,
        percentual,
        legal,
        prudencial,
    };
    // The return path: nine values a to i, shown and stored as they are, never computed.
    StatementLine retorno = StatementLine::titulo({{QStringLiteral("periodo exedido"), kTituloRetorno, 0, 2}});
    // The return-path title sits on the second tab beside the percentage and limits.
    retorno.page = 1;
    s.lines << retorno;
    static const char *const legendas[] = {"Limite Máximo (a)", "% TDP  ( b)", "% Excedente (c)= (b-a)",
                                           "Redutor Minimo de 1/3 (d) = 1/3* c", " Limite (e)=(b-d)", "% TDP (f)",
                                           "Redutor Residual (g)=(f-a)", "Limite (h) = (a)", "% TDP"};
    // The range from kPrimeiroRetorno to kUltimoRetorno must span exactly the nine legends. Each
    // line is named lbldado plus a letter: i = 0 gives lbldadoa and i = 8 gives lbldadoi.
    for (int i = 0; i < kUltimoRetorno - kPrimeiroRetorno + 1; ++i) {
        StatementLine l = linhaRotulo(kPrimeiroRetorno + i, QString::fromUtf8(legendas[i]),
                                 QStringLiteral("lbldado") + QChar(u'a' + i), false);
        l.page = 1;
        s.lines << l;
    }

    // recomputeOnSave recomputes before storing; a failed save is reported with its error number.
    s.afterLoad = aposCarga;
    s.recomputeOnSave = true;
    s.saveFailed = fiscal::falhaNumerada;
    return s;
}

frmAnexo15::frmAnexo15(QWidget *parent) : TextBoxAnnex(definicao(TipoMenuOrgao()), parent)
{
    fiscal::centrada(*this, QSize(900, 640));
    // paginas() can be null, hence the check before choosing the first tab.
    if (paginas()) paginas()->setCurrentIndex(0);
}

} // namespace kova
