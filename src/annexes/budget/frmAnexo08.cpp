#include "frmAnexo08.h"

#include "Anexo08Dados.h"
#include "JanelaDemonstrativo.h"
#include "State.h"


namespace kova {

namespace {

using namespace anexo08;

QList<StatementLine> cabecalho(bool receita)
{
    // The suffix keeps the label names apart: lblbim1 and lblateobim1 for revenue, lblbim2 and
    // lblateobim2 for expense.
    const QString n = receita ? QStringLiteral("1") : QStringLiteral("2");
    return {StatementLine::titulo({{receita ? QStringLiteral("RECEITAS ") : QStringLiteral("DESPESAS")},
                                   {receita ? QStringLiteral("PREVISÃO\nATUALIZADA") : QStringLiteral("DOTAÇÃO\nATUALIZADA"), {}, 1},
                                   {receita ? QStringLiteral("RECEITAS REALIZADAS") : QStringLiteral("DESPESAS LIQUIDADAS"), {}, 2, 2},
                                   {QStringLiteral("SALDO A REALIZAR    (b - a)"), {}, 4}}),
            StatementLine::titulo({{QStringLiteral("(a)"), {}, 1},
                                   {QStringLiteral("No Bimestre"), QStringLiteral("lblbim") + n, 2},
                                   {QStringLiteral("<ate o bim. atual>"), QStringLiteral("lblateobim") + n, 3}}),
            StatementLine::titulo({{QStringLiteral("(b)"), {}, 3}})};
}

// Columns a to c typed (lines 1 and 2 filled from annex I), column d derived.
StatementLine linha(const Linha &l)
{
    // All four columns start as typed boxes, and then column d is turned into a derived one.
    StatementLine s = StatementLine::digitada(l.campo, l.rotulo, kColunas);
    s.cells[kColD] = StatementCell{BoxKind::Derived, {}, {}};
    s.bold = l.campo == 1;
    // Lines 1 and 2 come from annex I at every opening and are never loaded.
    if (l.campo <= 2) s.loadedColumns = QList<int>{};
    return s;
}

bool abertura(TextBoxAnnex &w)
{
    // These are the names cabecalho gives the "No Bimestre" headings.
    legendaDoSemestre(w, {QStringLiteral("lblbim1"), QStringLiteral("lblbim2")});
    demonstrativo::Folha folha;
    // A failed import returns false before anything is written.
    if (!importaAnexo1(dbOrgao(), gBimReferencia, folha)) return false;
    // Column d is left alone because it is derived.
    escreveFolha(w, folha, {kColA, kColB, kColC});
    return true;
}

} // namespace

StatementSpec frmAnexo08::definicao()
{
    StatementSpec s(statement());
    s.name = QStringLiteral("frmAnexo08");
    s.caption = QStringLiteral("Anexo VIII - Demonstrativo das Receitas de Operações de Crédito e Despesas de Capital");
    s.helpId = 800;
    s.headings = {QStringLiteral("LRF. art. 53,§ 1º inciso II - anexo VIII")};
    s.unitLine = QStringLiteral("em R$");

    // The lines are addressed by position, so linhas() must hold at least five.
    const QVector<Linha> &ls = linhas();
    // The revenue line ls[0] goes between the two headings.
    s.lines << cabecalho(true) << linha(ls[0]) << cabecalho(false);
    for (int i = 1; i < 4; ++i) s.lines << linha(ls[i]);
    StatementLine liquida = StatementLine::derivada(5, ls[4].rotulo, kColunas);
    liquida.bold = true;
    s.lines << liquida;
    s.lines << StatementLine::totais(kDiferenca, QStringLiteral("DIFERENÇA (I - II)"),
                                     {QStringLiteral("lbltotal_a"), QStringLiteral("lbltotal_b"), QStringLiteral("lbltotal_c"),
                                      QStringLiteral("lbltotal_d")});

    // Both labels get the same current-year caption.
    s.periodLabels = {QStringLiteral("lblateobim1"), QStringLiteral("lblateobim2")};
    s.periodCaptions = legendasDoAno([](const QString &bim) {
        const QString atual = *demonstrativo::ateOBimestre(bim, QString::fromLatin1(kAnoColeta));
        return QStringList{atual, atual};
    });
    s.beforeLoad = abertura;
    // The box that was left is ignored, and every declared limit is tested on each check.
    s.check = [](TextBoxAnnex &w, QLineEdit *) { return recusaDe(w, w.decl().limits); };
    return s;
}

frmAnexo08::frmAnexo08(QWidget *parent) : TextBoxAnnex(definicao(), parent) {}

} // namespace kova
