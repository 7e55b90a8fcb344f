/*
 * Builds annex XVII's statement in the quadrimester or semester layout. Guarantees (fields 1 to
 * 10) go on the first tab and counter-guarantees (fields 11 to 17) on the second. Tabs and box
 * names come from tipoCampo. After each load, aposCarga re-enables every revenue box, fills from
 * annex III only the column that closes the current period, and then recomputes. The layout flag
 * reaches aposCarga through a captured lambda.
 */
#include "frmAnexo17.h"

#include "Anexo17Dados.h"
#include "Fiscal.h"
#include "JanelaFiscal.h"
#include "Rotinas.h"
#include "State.h"

#include <QLineEdit>
#include <QTabWidget>

namespace kova {

namespace {

using namespace anexo17;

// One table row: field, caption, whether the line is derived, and its indentation level.
struct Linha {
    int campo;
    const char *caption;
    bool derivada;
    int nivel;
};

constexpr Linha kLinhasXVII[] = {
    {1, "AVAIS (I)", true, 0},
    {2, "Operações de Crédito Externas", false, 1},
    {3, "Operações de Crédito Internas", false, 1},
    {4, "FIANÇAS (II)", true, 0},
    {5, "Operações de Crédito Externas", false, 1},
    {6, "Operações de Crédito Internas", false, 1},
    {7, "TOTAL DAS GARANTIAS (I+II)", true, 0},
    {8, "RECEITA CORRENTE LÍQUIDA", false, 0},
    {9, "% do TOTAL DAS GARANTIAS sobre a RCL", true, 0},
    {10, "LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL", true, 0},
    {11, "AVAIS (I)", true, 0},
    {12, "Operações de Crédito Externas", false, 1},
    {13, "Operações de Crédito Internas", false, 1},
    {14, "FIANÇAS (II)", true, 0},
    {15, "Operações de Crédito Externas", false, 1},
    {16, "Operações de Crédito Internas", false, 1},
    {17, "TOTAL DAS CONTRAGARANTIAS (I+II)", true, 0},
};

// "txt" + the line's kind + the column letter + the line: txt1a2, txt2c12.
QString nomeCaixa(int campo, int coluna)
{
    // tipoCampo gives the line's kind digit, which is also its tab plus one.
    return QStringLiteral("txt") + QString::number(tipoCampo(campo)) + QChar(u'a' + coluna) + QString::number(campo);
}

QList<StatementLine> cabecalho(int pagina, int n, bool quadrimestral)
{
    StatementLine a = StatementLine::titulo(
        {HeadingCell(pagina == 0 ? QStringLiteral("GARANTIAS") : QStringLiteral("CONTRAGARANTIAS")),
         HeadingCell(QStringLiteral("SALDO EXERCÍCIO ANTERIOR"), {}, 1),
         HeadingCell(quadrimestral ? QStringLiteral("SALDO DO EXERCÍCIO") : QStringLiteral("SALDO DO EXERCÍCIO DE 2004"), {}, 2, n - 1)});
    // quad has three captions and sem has two, so c - 1 stays in range only while n - 1 does not
    // exceed that layout's count.
    static const char *const quad[] = {"Até o 1o Quadrim.", "Até o 2o Quadrim.", "Até o 3o Quadrim."};
    static const char *const sem[] = {"Até o 1o Semestre.", "Até o 2o Semestre."};
    QList<HeadingCell> p;
    for (int c = 1; c < n; ++c) p << HeadingCell(QString::fromUtf8(quadrimestral ? quad[c - 1] : sem[c - 1]), {}, c + 1);
    StatementLine b = StatementLine::titulo(p);
    a.page = b.page = pagina;
    return {a, b};
}

// The net current revenue of the column that closes the period, from annex III (locked), and
// every total after it.
void aposCarga(TextBoxAnnex &w, bool quadrimestral)
{
    // Unlocks every revenue box first, so a column locked by an earlier load becomes typeable
    // again when the period moves to another column.
    for (int c = 0; c < w.decl().fields.size(); ++c)
        if (QLineEdit *box = w.caixa(kRcl, c)) box->setEnabled(true);
    // If colunaDaRcl gives no column for this layout and bimester, nothing is fetched and no error
    // is shown.
    if (const std::optional<int> coluna = colunaDaRcl(quadrimestral, gBimReferencia))
        if (!fiscal::rclDoAnexo03(w, kRcl, *coluna)) MostraErro(w.decl().loadError);
    w.totaliza();
}

} // namespace

StatementSpec frmAnexo17::definicao(bool quadrimestral)
{
    const int n = quadrimestral ? kColunasQuadrimestre : kColunasSemestre;
    StatementSpec s(statement(n));
    s.name = quadrimestral ? QStringLiteral("frmAnexo17") : QStringLiteral("frmAnexo17mn");
    s.caption = QStringLiteral("Anexo XVII");
    s.helpId = 1700;
    s.headings = {QStringLiteral("LRF, art. 55, inciso I, alínea \"c\" e art. 40, § 1º - Anexo XVII")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = {QStringLiteral("Garantias"), QStringLiteral("Contra-Garantias")};
    s.pagesName = QStringLiteral("SSTab1");

    for (const Linha &l : kLinhasXVII) {
        // The tab is tipoCampo minus one. Fields 1 and 11 open their tabs, so each tab gets its
        // headings right before its first line.
        const int pagina = tipoCampo(l.campo) - 1;
        if (l.campo == 1 || l.campo == 11) s.lines << cabecalho(pagina, n, quadrimestral);
        QStringList nomes;
        for (int c = 0; c < n; ++c) nomes << nomeCaixa(l.campo, c);
        StatementLine line = fiscal::linha(l.campo, QString::fromUtf8(l.caption), l.derivada ? BoxKind::Derived : BoxKind::Typed, nomes);
        line.page = pagina;
        line.indent = l.nivel;
        line.bold = l.nivel == 0;
        // The limit line is shown without a leading zero.
        if (l.campo == kLimite) line.shownAs = fiscal::semZeroInicialTexto;
        // Without a net current revenue the percentage is 0,00.
        if (l.campo == kPercentual)
            line.shownAs = [](const demonstrativo::Folha &f, int c, Money v) {
                // The percentage is checked against the revenue of the same column. With a revenue
                // of 0 or less, the percentage shows as Money().format() rather than a quotient.
                return f.valor(kRcl, c) > Money() ? fiscal::semZeroInicial(v) : Money().format();
            };
        s.lines << line;
    }
    // The lambda carries the layout so aposCarga can pick the right revenue column.
    s.afterLoad = [quadrimestral](TextBoxAnnex &w) { aposCarga(w, quadrimestral); };
    s.recomputeOnSave = true;
    // A failed save shows only the error description.
    s.saveFailed = fiscal::falhaDescrita;
    return s;
}

frmAnexo17::frmAnexo17(QWidget *parent) : frmAnexo17(true, parent) {}

frmAnexo17::frmAnexo17(bool quadrimestral, QWidget *parent) : TextBoxAnnex(definicao(quadrimestral), parent)
{
    // The quadrimester layout has more columns, so it gets the wider window.
    fiscal::centrada(*this, QSize(quadrimestral ? 980 : 840, 560));
    if (paginas()) paginas()->setCurrentIndex(0);
}

frmAnexo17mn::frmAnexo17mn(QWidget *parent) : frmAnexo17(false, parent) {}

} // namespace kova
