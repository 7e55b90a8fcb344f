/*
 * Builds annex XIX's statement from six row tables. Financial availability goes on tab 0 and the
 * pension regime on tab 1, with a title line before each block of assets and obligations.
 * acrescenta turns each row into a one-box line and maps the row's Tipo onto the box kind,
 * visibility and totals. There is no afterLoad, so no value is taken from annex III; the window
 * opens centred at 820x740.
 */
#include "frmAnexo19.h"

#include "Anexo19Dados.h"
#include "JanelaFiscal.h"

#include <QTabWidget>

namespace kova {

namespace {

using namespace anexo19;

// Oculta rows are stored but never shown and never feed totals.
enum Tipo { Digitada, Derivada, Rotulo, Oculta };

// Field numbers and box names do not follow each other: field 11 is txt10a. Display order follows
// these arrays, not the numbers, so field 33 is shown before field 32.
struct Linha {
    int campo;
    const char *nome;
    const char *caption;
    Tipo tipo;
    int nivel;
};

// Each tab: its assets, then its obligations, then what stands below both.
constexpr Linha kAtivo[] = {
    {1, "txt1a", "ATIVO DISPONÍVEL", Derivada, 0},
    {2, "txt2a", "Disponibilidade Financeira", Derivada, 1},
    {3, "txt3a", "Caixa", Digitada, 2},
    {4, "txt4a", "Bancos", Derivada, 2},
    {5, "txt5a", "Conta Movimento", Digitada, 3},
    {6, "txt6a", "Contas Vinculadas", Digitada, 3},
    {7, "txt7a", "Aplicações Financeiras", Digitada, 3},
    {8, "txt8a", "Outras Disponibilidades Financeiras", Digitada, 2},
    {9, "txt9a", "Outras Disponibilidades", Oculta, 1},
    {10, "labTotal_A", "SUBTOTAL", Rotulo, 0},
    {11, "txt10a", "INSUFICIÊNCIA ANTES DA INSCRIÇÃO EM RESTOS A PAGAR NÃO PROCESSADOS (I)", Derivada, 0},
    {12, "labTotal_B", "TOTAL", Rotulo, 0},
};
constexpr Linha kPassivo[] = {
    {13, "txt1b", "OBRIGAÇÕES FINANCEIRAS", Derivada, 0},
    {14, "txt2b", "Depósitos", Digitada, 1},
    {15, "txt3b", "Restos a Pagar Processados", Derivada, 1},
    {16, "txt4b", "Do Exercício", Digitada, 2},
    {17, "txt5b", "De Exercícios Anteriores", Digitada, 2},
    {18, "txt6b", "Outras Obrigações Financeiras", Digitada, 1},
    {19, "txt7b", "Outras Obrigrações Financeiras Relevantes", Oculta, 1},
    {20, "labTotal_C", "SUBTOTAL", Rotulo, 0},
    {21, "txt8b", "SUFICIÊNCIA ANTES DA INSCRIÇÃO EM RESTOS A PAGAR NÃO PROCESSADOS (II)", Derivada, 0},
    {22, "labTotal_D", "TOTAL", Rotulo, 0},
};
constexpr Linha kAbaixo[] = {
    {23, "txt9b", "INSCRIÇÃO EM RESTOS A PAGAR NÃO PROCESSADOS (III)", Digitada, 0},
    {24, "labTotal_E", "SUFICIÊNCIA APÓS A INSCRIÇÃO EM RESTOS A PAGAR NÃO PROCESSADOS (IV) = (II - III)", Rotulo, 0},
};
constexpr Linha kLinhasAtivoPrev[] = {
    {25, "txt1c", "ATIVO DISPONÍVEL\nRegime Previdenciário", Digitada, 0},
    {26, "txt2c", "Insuficiência antes da inscrição em restos a pagar não processados (I)", Derivada, 0},
    {27, "labTotal_F", "TOTAL", Rotulo, 0},
    {28, "labTotal_G", "DÉFICIT", Rotulo, 0},
};
constexpr Linha kLinhasPassivoPrev[] = {
    {29, "txt1d", "OBRIGAÇÕES FINANCEIRAS\nRegime Previdenciário", Digitada, 0},
    {30, "txt2d", "Suficiência antes da inscrição em restos a pagar não processados (II)", Derivada, 0},
    {31, "labTotal_H", "TOTAL", Rotulo, 0},
    {33, "labTotal_I", "SUPERÁVIT", Rotulo, 0},
};
constexpr Linha kLinhasAbaixoPrev[] = {
    {32, "txt3d", "INSCRIÇÃO EM RESTOS A PAGAR NÃO PROCESSADOS DO REGIME PREVIDENCIÁRIO (VII)", Digitada, 0},
};

StatementLine titulo(const QString &lado, int pagina)
{
    StatementLine l = StatementLine::titulo({HeadingCell(lado), HeadingCell(QStringLiteral("VALOR"), {}, 1)});
    l.page = pagina;
    return l;
}

// N is deduced from the array, so every table passes whole without a separate count.
template <std::size_t N>
void acrescenta(QList<StatementLine> &lines, const Linha (&linhas)[N], int pagina)
{
    for (const Linha &l : linhas) {
        // Oculta, like Derivada, becomes a Derived box; only hidden and feedsTotals tell them
        // apart.
        const BoxKind kind = l.tipo == Digitada ? BoxKind::Typed : l.tipo == Rotulo ? BoxKind::Label : BoxKind::Derived;
        StatementLine line = fiscal::linha(l.campo, QString::fromUtf8(l.caption), kind, {QString::fromLatin1(l.nome)});
        line.page = pagina;
        line.indent = l.nivel;
        line.bold = l.nivel == 0;
        // Rows 9 and 19 are loaded and stored as they are, never shown nor computed.
        line.hidden = l.tipo == Oculta;
        // Hidden rows are left out of every computation.
        line.feedsTotals = l.tipo != Oculta;
        lines << line;
    }
}

} // namespace

StatementSpec frmAnexo19::definicao()
{
    StatementSpec s(statement());
    s.name = QStringLiteral("frmAnexo19");
    s.caption = QStringLiteral("Anexo XIX - Demonstrativo da Disponibilidade de Caixa");
    s.helpId = 1900;
    s.headings = {QStringLiteral("LRF, art. 55, inciso III, alínea \"a\" - Anexo XIX")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = {QStringLiteral("Disponibilidade Financeira"), QStringLiteral("Regime Previdenciário")};
    s.pagesName = QStringLiteral("SSTab1");
    s.lines << titulo(QStringLiteral("ATIVO"), 0);
    acrescenta(s.lines, kAtivo, 0);
    s.lines << titulo(QStringLiteral("PASSIVO"), 0);
    acrescenta(s.lines, kPassivo, 0);
    // This untitled spacer keeps StatementLine's default page. The spacer for the second tab sets
    // page 1 explicitly.
    s.lines << StatementLine::titulo({HeadingCell(QString())});
    acrescenta(s.lines, kAbaixo, 0);
    StatementLine t = titulo(QStringLiteral("ATIVO"), 1);
    s.lines << t;
    acrescenta(s.lines, kLinhasAtivoPrev, 1);
    s.lines << titulo(QStringLiteral("PASSIVO"), 1);
    acrescenta(s.lines, kLinhasPassivoPrev, 1);
    StatementLine vazio = StatementLine::titulo({HeadingCell(QString())});
    vazio.page = 1;
    s.lines << vazio;
    acrescenta(s.lines, kLinhasAbaixoPrev, 1);
    // Leaving any box and the save both run the whole dependency order.
    s.recomputeOnSave = true;
    // A failed save is reported with its error number.
    s.saveFailed = fiscal::falhaNumerada;
    return s;
}

frmAnexo19::frmAnexo19(QWidget *parent) : TextBoxAnnex(definicao(), parent)
{
    fiscal::centrada(*this, QSize(820, 740));
    // paginas() can be null, hence the check before selecting the first tab.
    if (paginas()) paginas()->setCurrentIndex(0);
}

} // namespace kova
