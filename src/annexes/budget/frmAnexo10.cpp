/*
 * Declares annex X as a text-box statement in three sections: revenue (four lines and a total),
 * expense (three lines and a total) and a balance line under its own headings. Each cell is typed
 * or derived as the line's digitada flags say. On opening, annex I's sums are written into the
 * first two columns, and any saved values loaded afterwards replace them. The check tests every
 * declared limit.
 */
#include "frmAnexo10.h"

#include "Anexo10Dados.h"
#include "JanelaDemonstrativo.h"
#include "State.h"

namespace kova {

namespace {

using namespace anexo10;

// Builds a title line (the section, then three titles in columns 1 to 3) and a letter line.
// nomes.value(i) gives an empty name when the list is short, so the expense and balance titles
// have no label names. titulos and letras need at least three entries each.
QList<StatementLine> cabecalho(const QString &secao, const QStringList &titulos, const QStringList &letras,
                               const QStringList &nomes = {})
{
    QList<HeadingCell> t{{secao}}, l;
    for (int i = 0; i < 3; ++i) {
        t << HeadingCell{titulos[i], nomes.value(i), i + 1};
        l << HeadingCell{letras[i], {}, i + 1};
    }
    return {StatementLine::titulo(t), StatementLine::titulo(l)};
}

StatementLine linha(const Linha &l)
{
    StatementLine s;
    s.campo = l.campo;
    s.caption = l.rotulo;
    s.bold = l.campo == 1 || l.campo == 2 || l.campo == 5 || l.campo == 8;
    // The line's digitada flag for each column picks a typed or derived box, named by nomeCaixa.
    for (int c = 0; c < kColunas; ++c)
        s.cells << StatementCell{l.digitada[c] ? BoxKind::Typed : BoxKind::Derived, nomeCaixa(l.campo, c), {}};
    return s;
}

// Until the bimester is saved the window proposes annex I's sums; the saved rows, loaded
// after this, replace them.
bool abertura(TextBoxAnnex &w)
{
    demonstrativo::Folha folha;
    // A failed import returns false before anything is written.
    if (!importaAnexo1(dbOrgao(), gBimReferencia, folha)) return false;
    // Only the first two columns are proposed; the third of each line is left as it is.
    escreveFolha(w, folha, {kColPrimeira, kColSegunda});
    return true;
}

} // namespace

StatementSpec frmAnexo10::definicao()
{
    StatementSpec s(statement());
    s.name = QStringLiteral("frmAnexo10");
    s.caption = QStringLiteral("Anexo X - Demonstrativo da Receita de Alienação de Ativos e Aplicação dos Recursos");
    s.helpId = 1000;
    s.headings = {QStringLiteral("LRF, art. 53, inciso III - Anexo X")};
    s.unitLine = QStringLiteral("em R$");

    // Positions 0 to 3 are revenue, 4 to 6 are expense and 7 is the balance, so linhas() must hold
    // at least eight lines.
    const QVector<Linha> &ls = linhas();
    s.lines << cabecalho(QStringLiteral("RECEITAS"),
                         {QStringLiteral("PREVISÃO ATUALIZADA"), QStringLiteral("RECEITAS REALIZADAS"), QStringLiteral("SALDO A REALIZAR")},
                         {QStringLiteral("(a)"), QStringLiteral("(b)"), QStringLiteral("(a - b)")},
                         {QStringLiteral("labTitulo_A"), QStringLiteral("labTitulo_B"), QStringLiteral("labTitulo_C")});
    for (int i = 0; i < 4; ++i) s.lines << linha(ls[i]);
    s.lines << StatementLine::totais(kTotalReceitas, QStringLiteral("TOTAL"), {QStringLiteral("labTotal_A"), QStringLiteral("labTotal_B"), QStringLiteral("labTotal_Saldo1")});
    s.lines << cabecalho(QStringLiteral("DESPESAS"),
                         {QStringLiteral("DOTAÇÃO ATUALIZADA"), QStringLiteral("DESPESAS LIQUIDADAS"), QStringLiteral("SALDO A REALIZAR")},
                         {QStringLiteral("(c)"), QStringLiteral("(d)"), QStringLiteral("(c - d)")});
    for (int i = 4; i < 7; ++i) s.lines << linha(ls[i]);
    s.lines << StatementLine::totais(kTotalDespesas, QStringLiteral("TOTAL"), {QStringLiteral("labTotal_C"), QStringLiteral("labTotal_D"), QStringLiteral("labTotal_Saldo2")});
    // The balance section has an empty section title and no label names.
    s.lines << cabecalho(QString(), {QStringLiteral("EXERCÍCIO ANTERIOR"), QStringLiteral("DO EXERCÍCIO"), QStringLiteral("SALDO ATUAL")},
                         {QStringLiteral("(e)"), QStringLiteral("(f) = (b - d)"), QStringLiteral("(e + f)")});
    s.lines << linha(ls[7]);

    s.beforeLoad = abertura;
    s.check = [](TextBoxAnnex &w, QLineEdit *) { return recusaDe(w, w.decl().limits); };
    return s;
}

frmAnexo10::frmAnexo10(QWidget *parent) : TextBoxAnnex(definicao(), parent) {}

} // namespace kova
