#include "frmAnexo06.h"

#include "Anexo06Dados.h"
#include "JanelaDemonstrativo.h"
#include "Rotinas.h"
#include "State.h"

#include <QLineEdit>

namespace kova {

namespace {

using namespace anexo06;

// nomes appends each letter to a prefix, so "lbltotal_" gives lbltotal_a to lbltotal_d, the label
// names of a four-column totals row.
const QStringList kLetras = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};

QStringList nomes(const QString &prefixo)
{
    QStringList n;
    for (const QString &l : kLetras) n << prefixo + l;
    return n;
}

// pagina is 0-based while the label names are 1-based, so page 0 names lblbim1, lblateobimatual1
// and lblateobimant1.
QList<StatementLine> cabecalho(int pagina)
{
    const QString p = QString::number(pagina + 1);
    // Pages 0 and 1 get revenue captions, page 4 the result captions, and any other page expense
    // captions; for example, pagina 3 gives "DOTAÇÃO ATUALIZADA" and "DESPESAS LIQUIDADAS".
    const bool receita = pagina < 2, resultado = pagina == 4;
    StatementLine t = StatementLine::titulo(
        {{QString()},
         {resultado ? QStringLiteral("SALDO ATUALIZADO") : receita ? QStringLiteral("PREVISÃO ATUALIZADA") : QStringLiteral("DOTAÇÃO ATUALIZADA"), {}, 1},
         {resultado ? QString() : receita ? QStringLiteral("RECEITAS REALIZADAS") : QStringLiteral("DESPESAS LIQUIDADAS"), {}, 2, 3}});
    StatementLine s = StatementLine::titulo({{QStringLiteral("No Bimestre"), QStringLiteral("lblbim") + p, 2},
                                             {QStringLiteral("<ate o bim. atual>"), QStringLiteral("lblateobimatual") + p, 3},
                                             {QStringLiteral("<ate o bim. ant.>"), QStringLiteral("lblateobimant") + p, 4}});
    // Both heading lines carry the page of the lines they head.
    t.page = s.page = pagina;
    return {t, s};
}

StatementLine rotulos(int campo, const QString &caption, const QString &prefixo, int pagina, bool gravada)
{
    StatementLine l = StatementLine::totais(campo, caption, nomes(prefixo), gravada);
    l.page = pagina;
    return l;
}

// A line with one typed box in column c (lines 36 and 39).
StatementLine colunaC(int campo, const QString &caption, bool somaNoTotal)
{
    StatementLine l;
    l.campo = campo;
    l.caption = caption;
    l.page = 4;
    // Four cells, of which only the third (column c) is a typed box.
    l.cells = {{}, {}, {BoxKind::Typed, {}, {}}, {}};
    // The balance of earlier years passes true and the target passes false, so only the former
    // counts in the totals.
    l.feedsTotals = somaNoTotal;
    // Only column c is taken from the saved rows.
    l.loadedColumns = QList<int>{kColC};
    return l;
}

bool importaAnexo1NaJanela(TextBoxAnnex &w)
{
    demonstrativo::Folha folha;
    // Both queries fill the same sheet; if either fails, nothing is written and the opening gets
    // false.
    if (!importaAnexo1(dbOrgao(), gBimReferencia, folha) || !anoAnterior(dbOrgao(), gBimReferencia, folha)) return false;
    escreveFolha(w, folha, {kColA, kColB, kColC, kColD});
    Fixas fixas;
    // A failure here returns false after the sheet is already in the boxes.
    if (!linhasDoPrimeiroBimestre(dbOrgao(), gBimReferencia, &fixas)) return false;
    // Typed in the first bimester, carried and locked afterwards.
    const auto fixa = [&w](int campo, const std::optional<Money> &v) {
        // An absent value leaves the box typed and enabled.
        if (!v) return;
        w.defineValor(campo, kColC, *v);
        // Disabled so the carried value can't be changed later in the year.
        w.caixa(campo, kColC)->setEnabled(false);
    };
    fixa(kSaldoAnterior, fixas.saldoAnterior);
    fixa(kMeta, fixas.meta);
    return true;
}

bool abertura(TextBoxAnnex &w)
{
    QStringList bimestre;
    // lblbim1 to lblbim5 are the bimester labels that cabecalho names for pages 0 to 4.
    for (int p = 1; p <= 5; ++p) bimestre << QStringLiteral("lblbim") + QString::number(p);
    legendaDoSemestre(w, bimestre);
    return importaAnexo1NaJanela(w);
}

} // namespace

StatementSpec frmAnexo06::definicao()
{
    StatementSpec s(statement());
    s.name = QStringLiteral("frmAnexo06");
    s.caption = QStringLiteral("Anexo VI - Demonstrativo do Resultado Primário");
    s.helpId = 600;
    s.headings = {QStringLiteral("LRF. art. 53, inciso III - anexo VI")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = titulosPaginas();
    s.pagesName = QStringLiteral("SSTAB1");

    static const QList<int> negrito = {1, 13, 21, 22, 26, 27, 34, 35};
    // Starting at -1 makes the first line always emit a heading pair.
    int pagina = -1;
    for (const Linha &l : linhas()) {
        // Headings are emitted on each change of page, so linhas() must list a page's lines
        // together; a page that came back later would get its headings again.
        if (l.pagina != pagina) {
            pagina = l.pagina;
            s.lines << cabecalho(pagina);
        }
        StatementLine line = l.tipo == Tipo::Derivada
                                 ? StatementLine::derivada(l.campo, l.rotulo, kColunas)
                                 : StatementLine::digitada(l.campo, l.rotulo, kColunas);
        line.page = l.pagina;
        line.bold = negrito.contains(l.campo);
        // Columns a to c come from annex I at every opening; only column d is loaded.
        line.loadedColumns = QList<int>{kColD};
        s.lines << line;
        // The revenue totals go on page 1 and the expense totals on page 3, right after the line
        // that closes each block.
        if (l.campo == 21)
            s.lines << rotulos(kReceitasLiquidas, QStringLiteral("RECEITAS FISCAIS LIQUIDAS(VII)\n(I + VI)"), QStringLiteral("lbltotal_"), 1, false);
        if (l.campo == kUltimaDetalhe)
            s.lines << rotulos(kDespesasLiquidas, QStringLiteral("DESPESAS FISCAIS LIQUIDAS(XVII) (X + XV + XVI)"),
                               QStringLiteral("lbltotaldes_"), 3, false);
    }
    // The result page follows the loop, so it comes after every line of linhas().
    s.lines << cabecalho(4);
    s.lines << rotulos(kResultado, QStringLiteral("RESULTADO PRIMÁRIO (VII - XVII )"), QStringLiteral("lblres_"), 4, true);
    s.lines << colunaC(kSaldoAnterior, QStringLiteral("SALDO DE EXERCÍCIOS ANTERIORES"), true);
    StatementLine meta = StatementLine::titulo({{QStringLiteral("DESCRIMINAÇÃO DA META FISCAL")}, {QStringLiteral("VALOR"), {}, 3}});
    meta.page = 4;
    s.lines << meta;
    s.lines << colunaC(kMeta,
                       QStringLiteral("META DE RESULTADO PRIMÁRIO FIXADA NO ANEXO DE METAS FISCAIS DA LDO P/ O EXERCICIO DE REFERÊNCIA"),
                       false);

    // Ten labels: the current-year label of pages 1 to 5, then the previous-year label of pages 1
    // to 5.
    for (int p = 1; p <= 5; ++p) s.periodLabels << QStringLiteral("lblateobimatual") + QString::number(p);
    for (int p = 1; p <= 5; ++p) s.periodLabels << QStringLiteral("lblateobimant") + QString::number(p);
    // The captions follow the order of periodLabels: five copies of the current-year caption, then
    // five of the previous-year caption.
    s.periodCaptions = legendasDoAno([](const QString &bim) {
        QStringList t;
        const QString atual = *demonstrativo::ateOBimestre(bim, QString::fromLatin1(kAnoColeta));
        const QString anterior = *demonstrativo::ateOBimestre(bim, QString::fromLatin1(kAnoAnterior));
        for (int p = 0; p < 5; ++p) t << atual;
        for (int p = 0; p < 5; ++p) t << anterior;
        return t;
    });
    s.beforeLoad = abertura;
    // Expense boxes of columns b and c may not exceed the updated dotation of their line.
    s.check = [](TextBoxAnnex &w, QLineEdit *left) -> std::optional<StatementRefusal> {
        int campo = 0, col = 0;
        // No refusal when no box was left or the box isn't a cell of this annex.
        if (!left || !w.celula(left, &campo, &col)) return std::nullopt;
        const auto limite = limiteDaCaixa(campo, col);
        // Cells without a limit, such as revenue boxes, are never refused.
        if (!limite) return std::nullopt;
        return recusaDe(w, {*limite});
    };
    // An empty string lets the save go on; otherwise the message is shown.
    s.beforeSave = [](TextBoxAnnex &w) { return totalNegativo(leitorDe(w)) ? kMensagemNegativo : QString(); };
    return s;
}

frmAnexo06::frmAnexo06(QWidget *parent) : TextBoxAnnex(definicao(), parent) {}

// Runs the same import as the opening, against this window.
bool frmAnexo06::importaanexo1() { return importaAnexo1NaJanela(*this); }

} // namespace kova
