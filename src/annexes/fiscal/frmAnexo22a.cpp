#include "frmAnexo22a.h"

#include "Anexo22aDados.h"
#include "AnnexWindow.h"
#include "JanelaFiscal.h"
#include "Messages.h"
#include "Principal.h"
#include "Rotinas.h"
#include "State.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QHash>
#include <QPushButton>

namespace kova {

namespace {

using namespace anexo22a;

enum Pagina { RREO1, RREO2, RREO3, RREO4, RREO5 };

// The width of a column of figures.
constexpr int kLarguraTitulo = 150;

// The boxes the user types into, by line and column.
const QHash<QPair<int, int>, QString> &caixas()
{
    static const QHash<QPair<int, int>, QString> c{{{kSaldoAnteriores, kNoBimestre}, QStringLiteral("txt1a4")},
                                                   {{kSaldoAnteriores, kAteOBimestre}, QStringLiteral("txt1b4")},
                                                   {{kNominal, kMeta}, QStringLiteral("txtrreo5a")},
                                                   {{kPrimario, kMeta}, QStringLiteral("txtrreo6a")}};
    return c;
}

// Each staged figure's label is named after its staging column ("lbl13", "lbl710").
const QHash<QPair<int, int>, int> &numeros()
{
    static const QHash<QPair<int, int>, int> n = [] {
        QHash<QPair<int, int>, int> h;
        for (const CelulaTemp &c : celulasTemp()) h.insert({c.campo, c.coluna}, c.numero);
        return h;
    }();
    return n;
}

// A line of the summary with its cells in the first `colunas` columns: the typed boxes, a label
// per figure, and "-" in the first column of a line that has no figure there (`traco`).
StatementLine linha(int campo, const QString &rotulo, int pagina, int colunas, bool traco = false, bool negrito = false)
{
    StatementLine l;
    l.campo = campo;
    l.caption = rotulo;
    l.page = pagina;
    l.bold = negrito;
    for (int col = 0; col < colunas; ++col) {
        const QPair<int, int> chave{campo, col};
        if (const auto it = caixas().constFind(chave); it != caixas().cend()) {
            l.cells << StatementCell{BoxKind::Typed, *it, {}};
            continue;
        }
        const int numero = numeros().value(chave);
        const QString nome = numero ? QStringLiteral("lbl%1").arg(numero) : QStringLiteral("lbl%1_%2").arg(campo).arg(col);
        l.cells << StatementCell{BoxKind::Label, nome, {}};
    }
    if (traco)
        l.shownAs = [](const demonstrativo::Folha &, int col, Money v) { return col == 0 ? QStringLiteral("-") : v.format(); };
    return l;
}

StatementLine titulo(int pagina, const QList<HeadingCell> &celulas)
{
    StatementLine l = StatementLine::titulo(celulas);
    l.page = pagina;
    return l;
}

// A section's heading row: its title and the captions of its columns.
StatementLine secao(int pagina, const QString &nome, const QStringList &colunas)
{
    QList<HeadingCell> c{{nome}};
    for (int i = 0; i < colunas.size(); ++i) c << HeadingCell(colunas[i], {}, i + 1);
    return titulo(pagina, c);
}

} // namespace

StatementSpec frmAnexo22a::definicao()
{
    StatementSpec s;
    s.name = QStringLiteral("frmAnexo22a");
    s.caption = QStringLiteral("Anexo XXII - Relatório Resumido da Execução Orçamentária");
    s.helpId = 2202;
    s.headings = {QStringLiteral("LRF - Art. 48 - Anexo XXII")};
    s.unitLine = QStringLiteral("Valores em Real");
    s.pages = {QStringLiteral("RREO(1)"), QStringLiteral("RREO(2)"), QStringLiteral("RREO(3)"), QStringLiteral("RREO(4)"),
               QStringLiteral("RREO(5)")};
    s.pagesName = QStringLiteral("SSTab1");
    // The sheet is gathered from the other statements and stored by the staging map, not by
    // columns of one table: the columns have no table names.
    s.fields = QStringList(kColunas, QString());
    s.derivations = derivacoes();

    const QStringList bimestre{QStringLiteral("No Bimestre"), QStringLiteral("Até o Bimestre")};
    s.lines << secao(RREO1, QStringLiteral("BALANÇO ORÇAMENTÁRIO - RECEITAS"), bimestre)
            << linha(kPrevisaoInicial, QStringLiteral("Previsão Inicial da Receita"), RREO1, 2, true)
            << linha(kPrevisaoAtualizada, QStringLiteral("Previsão Atualizada da Receita"), RREO1, 2, true)
            << linha(kReceitasRealizadas, QStringLiteral("Receitas Realizadas"), RREO1, 2)
            << linha(kSaldoAnteriores, QStringLiteral("Saldo de Exercicios Anteriores"), RREO1, 2)
            << linha(kDeficit, QStringLiteral("Déficit Orçamentário"), RREO1, 2, false, true)
            << secao(RREO1, QStringLiteral("BALANÇO ORÇAMENTÁRIO - DESPESAS"), bimestre)
            << linha(kDotacaoInicial, QStringLiteral("Dotação Inicial"), RREO1, 2, true)
            << linha(kDotacaoAtualizada, QStringLiteral("Dotação Atualizada"), RREO1, 2, true)
            << linha(kEmpenhadas, QStringLiteral("Despesas Empenhadas"), RREO1, 2)
            << linha(kLiquidadas, QStringLiteral("Despesas Liquidadas"), RREO1, 2)
            << linha(kSuperavit, QStringLiteral("Supeávit Orçamentário"), RREO1, 2, false, true)
            << secao(RREO1, QStringLiteral("DESPESA POR FUNÇÃO/SUBFUNÇÃO"), bimestre)
            << linha(kFuncaoEmpenhadas, QStringLiteral("Despesas Empenhadas"), RREO1, 2)
            << linha(kFuncaoLiquidadas, QStringLiteral("Despesas Liquidadas"), RREO1, 2);

    s.lines << secao(RREO2, QStringLiteral("RECEITA CORRENTE LIQUIDA - RCL"), {QString(), QStringLiteral("Até o Bimestre")})
            << linha(kRcl, QStringLiteral("Receita Corrente Liquida"), RREO2, 2, true)
            << secao(RREO2, QStringLiteral("RECEITA/DESPESA DOS REGIMES DE RPEVIDÊNCIA"), bimestre)
            << titulo(RREO2, {{QStringLiteral("Regime Própio de Previdência Social dos Servidores Públicos")}})
            << linha(kReceitasPrevidencia, QStringLiteral("Receitas Previdenciárias (III)"), RREO2, 2)
            << linha(kDespesasPrevidencia, QStringLiteral("Despesas Previdenciárias(IV)"), RREO2, 2)
            << linha(kResultadoPrevidencia, QStringLiteral("Resultado Previdenciário(III-IV)"), RREO2, 2)
            << secao(RREO2, QStringLiteral("RESULTADO NOMINAL E PRIMÁRIO"),
                     {QStringLiteral("Meta Fixada no Anexo de Metas Fiscais da LDO   (a)"),
                      QStringLiteral("Resumo Apurado até o Bimestre ( b)"), QStringLiteral("% em Relação à Meta (b/a)")})
            << linha(kNominal, QStringLiteral("Resultado Nominal"), RREO2, 3)
            << linha(kPrimario, QStringLiteral("Resultado Primário"), RREO2, 3);

    s.lines << secao(RREO3, QStringLiteral("MOVIMENTAÇÃO DOS RESTOS A PAGAR"),
                     {QStringLiteral("Inscrição"), QStringLiteral("Cancelamento até o bimestre"),
                      QStringLiteral("Pagamento até o bimestre"), QStringLiteral("Saldo")})
            << titulo(RREO3, {{QStringLiteral("POR PODER E MINISTÉRIO PÚBLICO")}});
    const QStringList poderes{QStringLiteral("Poder Executivo"), QStringLiteral("Poder Legislativo"),
                              QStringLiteral("Poder Judiciário"), QStringLiteral("Ministério Publico")};
    const QStringList restos{QStringLiteral("RESTOS A PAGAR PROCESSADOS"), QStringLiteral("RESTOS A PAGAR NÃO PROCESSADOS")};
    for (int grupo = 0; grupo < 2; ++grupo) {
        s.lines << linha(linhaRestos(1 + 5 * grupo), restos[grupo], RREO3, 4, false, true);
        for (int p = 0; p < poderes.size(); ++p) {
            StatementLine l = linha(linhaRestos(2 + 5 * grupo + p), poderes[p], RREO3, 4);
            l.indent = 1;
            s.lines << l;
        }
    }
    s.lines << linha(linhaRestos(kRestos), QStringLiteral("TOTAL"), RREO3, 4, false, true);

    const QStringList minimos{QStringLiteral("Valor Apurado até o Bimestre"), QStringLiteral("% Minimo a Aplicar no Exercício"),
                              QStringLiteral("% Aplicado até o Bimestre")};
    const HeadingCell limites(QStringLiteral("Limites Constitucionais Anuais"), {}, 2, 2);
    const QStringList apurado{QStringLiteral("Valor Apurado até o  Bimestre"), QStringLiteral("Saldo a Realizar")};
    s.lines << titulo(RREO4, {{QStringLiteral("DESPESAS COM MANUTENSÃO E DESENVOLVIMENTO DO ENSINO - MDE")}, limites})
            << secao(RREO4, QString(), minimos)
            << linha(kMde,
                     QStringLiteral("Despesas Anual de  <18/25%> dos Impostos na Manutensão e Desenvolvimento do Ensino - MDE"),
                     RREO4, 3)
            << linha(kMde60, QStringLiteral("Minimo Anual de 60% das Despesas com MDE no Ensino Fundamental"), RREO4, 3)
            << linha(kFundef60, QStringLiteral("Mínimo Anual de 60% do FUNDEF na Remuneração dos Porfessores do Ensino Fundamental"),
                     RREO4, 3)
            << secao(RREO4, QStringLiteral("RECEITAS DE OPERAÇÕES DE CRÉDITO E DESPEAS DE CAPITAL"), apurado)
            << linha(kOperacoesCredito, QStringLiteral("Receita de Operação de Crédito"), RREO4, 2)
            << linha(kDespesaCapital, QStringLiteral("Despesa de Capital Líquida"), RREO4, 2);

    s.lines << secao(RREO5, QStringLiteral("PROJEÇÃO ATUARIAL DOS REGIMES DE PREVIDÊNCIA"),
                     {QStringLiteral("Exercício em Referência"), QStringLiteral("10º Exercício"), QStringLiteral("20º Exercício"),
                      QStringLiteral("35º Exercício")})
            << titulo(RREO5, {{QStringLiteral("Regiem Própio de Previdência Social")}})
            << linha(kProjecaoReceitas, QStringLiteral("Receitas Previdenciárias(III)"), RREO5, 4)
            << linha(kProjecaoDespesas, QStringLiteral("Despesas Previdenciárias(IV)"), RREO5, 4)
            << linha(kProjecaoResultado, QStringLiteral("Resultado Previdenciário(III-IV)"), RREO5, 4)
            << secao(RREO5, QStringLiteral("RECEITAS DE ALIENAÇÃO DE ATIVOS E APLICAÇÃO DE RECURSOS"), apurado)
            << linha(kAlienacao, QStringLiteral("Receita de Capital  Resultante da Alienação de Ativos"), RREO5, 2)
            << linha(kAplicacao, QStringLiteral("Aplicação de Recursos da Alienação de Ativos"), RREO5, 2)
            << titulo(RREO5, {{QStringLiteral("DESPEAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE")}, limites})
            << secao(RREO5, QString(), minimos)
            << linha(kSaude, QStringLiteral("Despesas Própias em Ações e Serviços Públicos de Saúde"), RREO5, 3);

    s.typingOrder = {QStringLiteral("txt1a4"), QStringLiteral("txt1b4"), QStringLiteral("txtrreo5a"), QStringLiteral("txtrreo6a")};
    s.loadSheet = [](const QSqlDatabase &db, const QString &bim, bool *found) {
        if (found) *found = true;
        return anexo22a::figuras(db, bim, gCodigoOrgao);
    };
    s.saveSheet = [](const QSqlDatabase &db, const QString &bim, const demonstrativo::Folha &f) { return anexo22a::grava(db, bim, f); };
    s.recomputeOnSave = true;
    return s;
}

frmAnexo22a::frmAnexo22a(QWidget *parent) : TextBoxAnnex(definicao(), parent)
{
    cmdGravar->setObjectName(QStringLiteral("cmdgravar"));
    cmdGravar->setText(QStringLiteral("&Gravar"));
    // The save reloads every figure; the targets typed stay as the window shows them (they reach
    // only the report's row, and the next opening takes annexes V and VI's again).
    disconnect(cmdGravar, &QPushButton::clicked, this, nullptr);
    connect(cmdGravar, &QPushButton::clicked, this, [this] {
        totaliza();
        const Money nominal = valor(kNominal, kMeta);
        const Money primario = valor(kPrimario, kMeta);
        if (!grava()) return;
        defineValor(kNominal, kMeta, nominal);
        defineValor(kPrimario, kMeta, primario);
        totaliza();
    });
    // The captions over one column of figures wrap within it, so that a long one ("Meta Fixada no
    // Anexo de Metas Fiscais da LDO") does not widen its column at the expense of the lines' own.
    for (QGridLayout *grade : findChildren<QGridLayout *>())
        for (int i = 0; i < grade->count(); ++i) {
            int linha = 0, coluna = 0, linhas = 0, colunas = 0;
            grade->getItemPosition(i, &linha, &coluna, &linhas, &colunas);
            auto *titulo = qobject_cast<QLabel *>(grade->itemAt(i)->widget());
            if (titulo && titulo->wordWrap() && coluna > 0 && colunas == 1) titulo->setMaximumWidth(kLarguraTitulo);
        }
    fiscal::tamanhoProprio(*this, QSize(900, 600), false);
}

void frmAnexo22a::closeEvent(QCloseEvent *event)
{
    // Closing always stores the balances and the staging row, with the deficit or surplus and the
    // results recomputed from what the boxes show; a failed save keeps the window open (unless
    // the main window must close it). Figures that could not be read, or a figure out of range
    // (a sum of another statement that leaves the range), are never stored: the stored rows stay
    // as they were, and the window closes after saying so.
    totaliza();
    if (!lida()) {
        QWidget::closeEvent(event);
        return;
    }
    if (estourou()) {
        MostraMensagem(mensagemEstouro());
        QWidget::closeEvent(event);
        return;
    }
    if (!anexo22a::grava(dbOrgao(), gBimReferencia, folha())) {
        MostraErro(decl().saveError);
        if (!property(kFechamentoObrigatorio).toBool()) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

} // namespace kova
