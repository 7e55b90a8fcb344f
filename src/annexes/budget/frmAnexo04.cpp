#include "frmAnexo04.h"

#include "Anexo04Dados.h"
#include "JanelaDemonstrativo.h"
#include "State.h"

#include <QLineEdit>

namespace kova {

namespace {

using namespace anexo04;

// For example, indice("lblateobim", 2) gives "lblateobim_2".
QString indice(const QString &nome, int i) { return nome + u'_' + QString::number(i); }

// Column headings of the four statement pages (index 1 to 4 in the period captions).
QList<StatementLine> cabecalho(int pagina)
{
    // Pages 0 and 1 are the revenue pages and pages 2 and 3 the expense pages, so each pair shares
    // its headings.
    const bool receita = pagina < 2;
    StatementLine t = StatementLine::titulo(
        {{receita ? QStringLiteral("RECEITA") : QStringLiteral("DESPESAS PREVIDENCIÁRIAS")},
         {receita ? QStringLiteral("PREVISÃO  INICIAL") : QStringLiteral("DOTAÇÃO INICIAL"), {}, 1},
         {receita ? QStringLiteral("PREVISÃO ATUALIZADA") : QStringLiteral("DOTAÇÃO ATUALIZADA"), {}, 2},
         {receita ? QStringLiteral("RECEITAS ATUALIZADAS") : QStringLiteral("DESPESAS LIQUIDADAS"), {}, 3, 3}});
    // The names use the page plus one, so page 0 gets "lblateobim_1" and "lblperant_1". These are
    // the names that the period labels list below.
    StatementLine s = StatementLine::titulo({{QStringLiteral("No Bimestre"), {}, 3},
                                             {QStringLiteral("<ate o bim. atual>"), indice(QStringLiteral("lblateobim"), pagina + 1), 4},
                                             {QStringLiteral("<ate o bim. ant.>"), indice(QStringLiteral("lblperant"), pagina + 1), 5}});
    // Both heading rows go on the page they head.
    t.page = s.page = pagina;
    return {t, s};
}

// Builds one label per statement column, named nome_0 to nome_(kColunas-1). With no formula, each
// label computes its line's derivation.
StatementLine rotulosTotal(int campo, const QString &caption, const QString &nome, int pagina, bool gravada)
{
    QStringList nomes;
    for (int i = 0; i < kColunas; ++i) nomes << indice(nome, i);
    StatementLine l = StatementLine::totais(campo, caption, nomes, gravada);
    l.page = pagina;
    return l;
}

// The previous bimester's initial forecast and dotation, locked: the year's initial column
// cannot change after the first bimester. Nothing is written until the bimester is saved.
bool colunaInicialAnterior(TextBoxAnnex &w, const QString &)
{
    demonstrativo::Folha anterior;
    bool achou = false;
    // A failed read returns false and stops the carry-over. When the previous bimester has no
    // sheet, the method returns true and leaves the column open.
    if (!inicialAnterior(dbOrgao(), gBimReferencia, &anterior, &achou)) return false;
    if (!achou) return true;
    // Every anexo04 line takes the previous bimester's column a. Only lines with a box there get
    // it disabled; caixa gives nullptr otherwise.
    for (const Linha &l : linhas()) {
        w.defineValor(l.campo, kColA, anterior.valor(l.campo, kColA));
        if (QLineEdit *box = w.caixa(l.campo, kColA)) box->setEnabled(false);
    }
    // The result line has labels, not boxes, so only its amount is set.
    w.defineValor(kResultado, kColA, anterior.valor(kResultado, kColA));
    return true;
}

} // namespace

StatementSpec frmAnexo04::definicao()
{
    StatementSpec s(statement());
    s.name = QStringLiteral("frmAnexo04");
    s.caption = QStringLiteral("Anexo IV - Demonstrativo das Receitas e Despesas do Regime Próprio dos Servidores Públicos ");
    s.helpId = 400;
    s.headings = {QStringLiteral("LRF. art. 53, inciso II - anexo IV")};
    // There are five tabs. "Receitas" and "Despesas" each name two of them, one for each of the
    // pages 0 to 3.
    s.pages = {QStringLiteral("Receitas"), QStringLiteral("Receitas"), QStringLiteral("Despesas"), QStringLiteral("Despesas"),
               QStringLiteral("Saldo das Disponibilidades Financeiras e Investimentos do RPPS")};
    s.pagesName = QStringLiteral("SSTab1");

    // Starting at -1 makes the first line open its page. Headings are added whenever the page
    // changes, so each page's lines must come one after another, or that page's headings would
    // appear again.
    int pagina = -1;
    for (const Linha &l : linhas()) {
        if (l.pagina != pagina) {
            pagina = l.pagina;
            s.lines << cabecalho(pagina);
        }
        StatementLine line = l.derivada ? StatementLine::derivada(l.campo, l.rotulo, kColunas)
                                        : StatementLine::digitada(l.campo, l.rotulo, kColunas);
        line.page = l.pagina;
        s.lines << line;
        // The totals (I) and (II) are shown, not stored; the result is stored as line 39.
        if (l.campo == 22)
            s.lines << rotulosTotal(kTotalReceitas, QStringLiteral("TOTAL DAS RECEITAS PREVIDENCIÁRIAS (I)"),
                                    QStringLiteral("lbltrp"), 1, false);
        if (l.campo == 38) {
            s.lines << rotulosTotal(kTotalDespesas, QStringLiteral("TOTAL DA DESPESAS PREVIDENCIÁRIAS (II)"),
                                    QStringLiteral("lbltdp"), 3, false);
            s.lines << rotulosTotal(kResultado, QStringLiteral("RESULTADAO PREVIDENCIÁRIO     (I - II)"), QStringLiteral("lblrp"), 3, true);
        }
    }

    // The balance page: "Caixa", "Bancos Conta Movimento", "Aplicações Financeiras" and
    // "Investimentos" in three columns, stored as lines 40 to 43; they feed no total.
    StatementLine titulo = StatementLine::titulo({{QStringLiteral("SALDO DAS DISPONIBILIDADE FINANCEIRAS E INVESTIMENTOS DO RPPS")},
                                                  {QStringLiteral("<MÊS ANT.>"), QStringLiteral("lblmesabt"), 1},
                                                  {QStringLiteral("PERIODO DE REFERÊNCIA"), {}, 2, 2}});
    // The year labels sit over columns 2 and 3, under the two reference-period columns.
    StatementLine anos = StatementLine::titulo({{QString::fromLatin1(kAnoAnterior), {}, 2}, {QString::fromLatin1(kAnoColeta), {}, 3}});
    // Page 4 is the fifth tab, the balance page.
    titulo.page = anos.page = 4;
    s.lines << titulo << anos;
    const QStringList saldos = rotulosSaldo();
    // Each balance line has its own line number. Its boxes are txt39a_i, txt39b_i and txt39c_i;
    // for example, i = 2 gives "txt39a_2", "txt39b_2" and "txt39c_2". Leaving them neither
    // recomputes nor runs the check.
    for (int i = 0; i < kSaldos; ++i) {
        StatementLine l;
        l.campo = kPrimeiroSaldo + i;
        l.caption = saldos[i];
        l.page = 4;
        l.feedsTotals = false;
        for (const QString &c : {QStringLiteral("txt39a"), QStringLiteral("txt39b"), QStringLiteral("txt39c")})
            l.cells << StatementCell{BoxKind::Typed, indice(c, i), {}};
        s.lines << l;
    }

    // The order of the nine period labels is a rule: lblateobim_1 to _4, then lblperant_1 to _4,
    // then lblmesabt. The list that the lambda below returns must follow it.
    for (int p = 1; p <= 4; ++p) s.periodLabels << indice(QStringLiteral("lblateobim"), p);
    for (int p = 1; p <= 4; ++p) s.periodLabels << indice(QStringLiteral("lblperant"), p);
    s.periodLabels << QStringLiteral("lblmesabt");
    // For each bimester key, the four current-year "up to the bimester" texts go to the lblateobim
    // labels and the previous-year ones to lblperant. The last text, the final month, goes to
    // lblmesabt.
    s.periodCaptions = legendasDoAno([](const QString &bim) {
        const QString atual = *demonstrativo::ateOBimestre(bim, QString::fromLatin1(kAnoColeta));
        const QString anterior = *demonstrativo::ateOBimestre(bim, QString::fromLatin1(kAnoAnterior));
        return QStringList{atual, atual, atual, atual, anterior, anterior, anterior, anterior, *demonstrativo::mesFinal(bim)};
    });
    s.carryOver = colunaInicialAnterior;
    // The check ignores which box was left. It applies the limits to the whole sheet, both on
    // leaving a box and after the opening.
    s.check = [](TextBoxAnnex &w, QLineEdit *) { return recusaDe(w, w.decl().limits); };
    return s;
}

frmAnexo04::frmAnexo04(QWidget *parent) : TextBoxAnnex(definicao(), parent) {}

} // namespace kova
