/*
 * Builds annex XVI's statement in the quadrimester or semester layout. Its 22 rows are spread over
 * three tabs, and a pair of heading lines opens each tab. Three percentage and limit label lines,
 * one label per column, are added on the last tab. The column count n comes from the layout, and
 * the state limit comes from the body code. Unlike the other statements, the constructor does not
 * call centrada, so the window keeps its default size and placement.
 */
#include "frmAnexo16.h"

#include "Anexo16Dados.h"
#include "JanelaFiscal.h"
#include "State.h"

#include <QTabWidget>

namespace kova {

namespace {

using namespace anexo16;

// One table row: field number, caption, tab, indentation level and whether the line is derived
// rather than typed.
struct Linha {
    int campo;
    const char *caption;
    int pagina;
    int nivel;
    bool derivada;
};

// The statement's lines: caption, tab and indentation level.
constexpr Linha kLinhasXVI[] = {
    {1, "DÍVIDA CONSOLIDADA - DC - I", 0, 0, true},
    {2, "Dívida Mobiliária", 0, 1, false},
    {3, "Dívida Contratual", 0, 1, false},
    {4, "Precatórios Posteriores a 05/05/2000", 0, 1, false},
    {5, "Operações de Crédito Inferiores a 12 meses", 0, 1, false},
    {6, "Parcelamentos com a União", 0, 1, true},
    {7, "Dos Tributos Federais", 0, 2, false},
    {8, "De Contribuições Sociais", 0, 2, true},
    {9, "Previdenciárias (INSS)", 0, 3, false},
    {10, "Demais Contribuições Sociais", 0, 3, false},
    {11, "Do FGTS", 0, 2, false},
    {12, "Outras Dívidas ", 0, 1, false},
    {13, "DEDUÇÕES (II)", 1, 0, true},
    {14, "Ativo Disponível", 1, 1, false},
    {15, "Haveres Financeiros", 1, 1, false},
    {16, "(-) Restos a Pagar Processados", 1, 1, false},
    {17, "OBRIGAÇÕES NÃO INTEGRANTES DA DC", 1, 0, true},
    {18, "Precatórios Anteriores a 05/05/2000", 1, 1, false},
    {19, "Insuficiência Financeira", 1, 1, false},
    {20, "Outras Obrigações ", 1, 1, false},
    {21, "DIV. CONSOLIDADA LÍQUIDA (DCL) = (I - II)", 2, 0, true},
    {22, "RECEITA CORRENTE LÍQUIDA", 2, 0, false},
};

// Two heading lines per tab. The first has ESPECIFICAÇÕES (tabs 0 and 1 only), the previous-year
// heading at 1, and the current-year heading at 2 spanning the remaining n - 1 columns. The second
// has "Até o cº" plus the unit for c = 1 to n - 1, passed c + 1.
QList<StatementLine> cabecalho(int pagina, int n, bool quadrimestral)
{
    QList<HeadingCell> t;
    // Tab 2 holds only derived totals and labels, so it has no specification heading.
    if (pagina < 2) t << HeadingCell(QStringLiteral("ESPECIFICAÇÕES"));
    t << HeadingCell(QStringLiteral("SALDO DO EXERCICIO ANTERIOR"), {}, 1)
      << HeadingCell(quadrimestral ? QStringLiteral("SALDO DO EXERCÍCIO DE ") : QStringLiteral("SALDO DO EXERCÍCIO DE 2003"), {}, 2, n - 1);
    QList<HeadingCell> p;
    const QString unidade = quadrimestral ? QStringLiteral("Quadrimestre") : QStringLiteral("Semestre");
    for (int c = 1; c < n; ++c) p << HeadingCell(QStringLiteral("Até o %1º ").arg(c) + unidade, {}, c + 1);
    StatementLine a = StatementLine::titulo(t), b = StatementLine::titulo(p);
    a.page = b.page = pagina;
    return {a, b};
}

// The labels of lines 23 to 25 in each column, named by their prefix and the column letter.
StatementLine rotulos(int campo, const QString &caption, const QString &prefixo, int n)
{
    QStringList nomes;
    // One label per column, named by the prefix plus a letter: lbldc_rcl_a, lbldc_rcl_b and so on.
    for (int c = 0; c < n; ++c) nomes << prefixo + QChar(u'a' + c);
    StatementLine l = fiscal::linha(campo, caption, BoxKind::Label, nomes);
    l.page = 2;
    l.bold = true;
    l.shownAs = fiscal::semAgruparTexto;
    return l;
}

} // namespace

StatementSpec frmAnexo16::definicao(bool quadrimestral, const QString &codigoOrgao)
{
    const int n = quadrimestral ? kColunasQuadrimestre : kColunasSemestre;
    StatementSpec s(statement(n, limiteDoEstado(codigoOrgao)));
    s.name = quadrimestral ? QStringLiteral("frmAnexo16") : QStringLiteral("frmAnexo16mn");
    s.caption = QStringLiteral("Anexo XVI -  Demonstrativo da Dívida Consolidada Líquida");
    s.helpId = 1600;
    s.headings = {QStringLiteral("LRF, art. 55, inciso I, alínea \"b\" - Anexo XVI")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = {QStringLiteral("Dívida Consolidada - DC (I)"), QStringLiteral("Deduções (II)"), QStringLiteral("Demonstrações")};
    s.pagesName = QStringLiteral("SSTab1");

    // Starting at -1 makes the first row emit headings. After that, headings are emitted each time
    // the tab changes, which relies on kLinhasXVI being ordered by tab.
    int pagina = -1;
    for (const Linha &l : kLinhasXVI) {
        if (l.pagina != pagina) {
            pagina = l.pagina;
            s.lines << cabecalho(pagina, n, quadrimestral);
        }
        QString caption = QString::fromUtf8(l.caption);
        // Only the semester layout changes this caption's case.
        if (!quadrimestral && l.campo == 14) caption = QStringLiteral("Ativo disponível");
        StatementLine line = l.derivada ? StatementLine::derivada(l.campo, caption, n) : StatementLine::digitada(l.campo, caption, n);
        line.page = l.pagina;
        line.indent = l.nivel;
        // Level-0 lines are bold.
        line.bold = l.nivel == 0;
        s.lines << line;
    }
    // All three label lines sit on tab 2 and show their values without digit grouping.
    s.lines << rotulos(kPercentualDc, QStringLiteral("% da DC sobre a RCL"), QStringLiteral("lbldc_rcl_"), n)
            << rotulos(kPercentualDcl, QStringLiteral("% da DCL sobre a RCL"), QStringLiteral("lbldcl_rcl_"), n)
            << rotulos(kLimite,
                       quadrimestral ? QStringLiteral("LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL: ")
                                     : QStringLiteral("LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL: <%>"),
                       QStringLiteral("lbllimite_"), n);
    s.recomputeOnSave = true;
    s.saveFailed = fiscal::falhaNumerada;
    return s;
}

// The default constructor gives the quadrimester layout.
frmAnexo16::frmAnexo16(QWidget *parent) : frmAnexo16(true, parent) {}

// gCodigoOrgao is read once at construction to pick the state's limit.
frmAnexo16::frmAnexo16(bool quadrimestral, QWidget *parent) : TextBoxAnnex(definicao(quadrimestral, gCodigoOrgao), parent)
{
    // Opens maximised in the main window, on its first tab.
    if (paginas()) paginas()->setCurrentIndex(0);
}

// Semester layout: the same statement built with kColunasSemestre columns.
frmAnexo16mn::frmAnexo16mn(QWidget *parent) : frmAnexo16(false, parent) {}

} // namespace kova
