/*
 * Declares annex XIV, commitments with their payments and annulments, as data for RegisterWindow,
 * and adds a balance label to each detail tab. The master grid holds the commitments, and each
 * number is unique in its table. The two details are tied to the selected commitment by
 * Numero_Empenho and share the layout that detalhe builds. Edits to a value pass through
 * acceptValue: a payment or annulment must not push the commitment's balance below zero, and a
 * stored commitment's value must still cover what was paid and annulled against it. When a detail
 * changes, detalheAtualizado reloads that commitment's balance into the tab's label.
 */
#include "frmAnexo14.h"

#include "Empenhos.h"
#include "Rotinas.h"
#include "State.h"

#include <QHBoxLayout>
#include <QLabel>

namespace kova {

namespace {

using C = GridAnnexColumn;
using enum frmAnexo14::ColunaEmpenho;
using enum frmAnexo14::ColunaPagamento;
using enum frmAnexo14::ColunaAnulacao;
const QString kEmpenhoNaoSelecionado = QStringLiteral("Empenho não selecionado.");
const QString kSaldoInsuficiente = QStringLiteral("Saldo insuficiente para o Valor Informado.");
const QString kErroSaldo = QStringLiteral("Erro ao Tentar Obter Saldo.");

// The period column: hidden, read-only, and up to six characters.
C bim(int width) { return C::texto(QStringLiteral("Bim."), width, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(); }
// A key column shown in the grey style.
C chave(const QString &caption, int width, int max, const QString &field)
{
    return C::texto(caption, width, max, field).chave().novaLinha().estilo(textos::EstiloCinza);
}

// A payment or an annulment of the selected commitment replacing `stored` by `value`: nothing
// that is not above 0, and nothing that lowers the commitment's balance below 0.
RegisterRefusal regraDoSaldo(RegisterGrid &g, const QVariant &stored, const QVariant &value)
{
    const Money v = Money::fromVariant(value);
    if (value.isNull() || v <= Money()) return QString();
    bool ok = false;
    // escopo(1) is the commitment number the detail grid is scoped to, held in its hidden column
    // 1.
    const Money saldo = anexo14::saldoEmpenho(dbOrgao(), g.escopo(1), &ok);
    // When the balance cannot be read, the value is refused after the error is shown.
    if (!ok) {
        MostraErro(QStringLiteral("Erro a Verificar Dados. "));
        return QString();
    }
    // The stored amount is added back because the balance already counts it. With a balance of
    // 100,00, a row storing 30,00 and 150,00 typed, the balance after is 100 + 30 - 150 = -20, and
    // that amount goes to saldoRecusado with the current balance.
    if (anexo14::saldoRecusado(saldo, saldo + Money::fromVariant(stored) - v)) return kSaldoInsuficiente;
    return std::nullopt;
}

// A detail of the selected commitment: its period and commitment columns hidden, its key and
// value columns after them, listed in the table's order; the value under the balance rule.
RegisterGridSpec detalhe(const QString &grade, const QString &tabela, const QList<C> &colunas, int congeladas, int colunaValor)
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = grade;
    s.table = tabela;
    // Column 0 is the period column that bim() adds.
    s.periodColumn = 0;
    s.columns = {bim(1000), C::texto(QStringLiteral("Nº Empenho"), 1000, 12, QStringLiteral("Numero_Empenho")).oculta().somenteLeitura()};
    s.columns << colunas;
    s.orderBy = QStringLiteral("m.rowid");
    s.frozenColumns = congeladas;
    // colunaValor is captured by value, so each detail keeps its own value column.
    r.acceptValue = [colunaValor](RegisterGrid &g, const GridRow &, int col, const QVariant &stored, const QVariant &value) -> RegisterRefusal {
        return col == colunaValor ? regraDoSaldo(g, stored, value) : std::nullopt;
    };
    return r;
}

RegisterGridSpec empenhos()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridAnexo");
    s.table = QStringLiteral("tabAnexo14Movimento");
    // Bim is column 0, the hidden period column.
    s.periodColumn = Bim;
    s.columns = {
        bim(500),
        chave(QStringLiteral("Nº Empenho"), 1000, 12, QStringLiteral("Numero_Empenho")),
        C::texto(QStringLiteral("Nº Processo"), 1000, 20, QStringLiteral("Numero_Processo")),
        C::lista(QStringLiteral("Tipo"), 1000, QStringLiteral("Tipo"),
                 {{QStringLiteral("O"), QStringLiteral("Ordinário")},
                  {QStringLiteral("E"), QStringLiteral("Estimativa")},
                  {QStringLiteral("G"), QStringLiteral("Global")}}),
        C::texto(QStringLiteral("Processo Licitação"), 2000, 12, QStringLiteral("Processo_Licitacao")),
        C::texto(QStringLiteral("Elem. Despesa"), 1000, 6, QStringLiteral("Elemento_Despesa")).botao(),
        C::texto(QStringLiteral("Fonte Recurso"), 500, 3, QStringLiteral("Fonte_Recurso")),
        C::lista(QStringLiteral("Documento"), 1500, QStringLiteral("Tipo_Documento"),
                 {{QStringLiteral("0"), QStringLiteral("CNPJ")},
                  {QStringLiteral("1"), QStringLiteral("CPF")},
                  {QStringLiteral("2"), QStringLiteral("Identidade")},
                  {QStringLiteral("3"), QStringLiteral("Matrícula")}}),
        C::texto(QStringLiteral("Nº Documento"), 1600, 14, QStringLiteral("Numero_Documento")),
        C::texto(QStringLiteral("Nome Credor"), 3000, 50, QStringLiteral("Nome_Credor")),
        C::data(QStringLiteral("Data Empenho"), 1000, QStringLiteral("Data_Empenho")),
        C::valor(QStringLiteral("Valor Empenhado"), 1000, 20, QStringLiteral("Valor_Empenhado")),
        C::lista(QStringLiteral("FUNDEF"), 1000, QStringLiteral("Fundef"),
                 {{QStringLiteral("40"), QStringLiteral("40%")},
                  {QStringLiteral("60"), QStringLiteral("60%")},
                  {QStringLiteral("0"), QStringLiteral("Nulo")}}),
    };
    s.orderBy = QStringLiteral("m.Numero_Empenho");
    // Frozen: the hidden period and the commitment number, so the number stays in view while
    // scrolling.
    s.frozenColumns = 2;
    r.sortOnHeader = true;
    r.samples = {{NumeroEmpenho, frmAnexo14::NumeroEmpenhoAmostra}};
    r.afterStoreColumn = NumeroEmpenho;
    // The import writes the type as a digit.
    r.aliases[Tipo] = {{QStringLiteral("0"), QStringLiteral("Global")},
                       {QStringLiteral("1"), QStringLiteral("Ordinário")},
                       {QStringLiteral("2"), QStringLiteral("Estimativa")}};
    r.pickers = {{ElementoDespesa, QStringLiteral("frmAnexo1D_Codigo")}};
    // Nº Documento is checked by the kind chosen in the Documento column (CNPJ, CPF, Identidade or
    // Matrícula).
    r.documents = {{NumeroDocumento, DocumentRule::ByKindColumn, TipoDocumento}};
    // A commitment number is unique across the whole table and not only within the bimester.
    r.lookups = {{{NumeroEmpenho}, KeyScope::Table, mensagemFixa(QStringLiteral("Número de Empenho Existente no Ano."))}};
    r.checks = {
        {NumeroEmpenho, RegisterTest::Blank, QStringLiteral("Informe o Número do Empenho.")},
        {NumeroProcesso, RegisterTest::Blank, QStringLiteral("Informe o Número do Processo.")},
        {Tipo, RegisterTest::Blank, QStringLiteral("Informe o Tipo.")},
        {ElementoDespesa, RegisterTest::Blank, QStringLiteral("Informe o Elemento de Despesa.")},
        {TipoDocumento, RegisterTest::Blank, QStringLiteral("Informe o Tipo de Documento.")},
        {NumeroDocumento, RegisterTest::Blank, QStringLiteral("Informe o Número do Documento.")},
        {NomeCredor, RegisterTest::Blank, QStringLiteral("Informe o Nome do Credor.")},
        {DataEmpenho, RegisterTest::NotDate, QStringLiteral("Informe a Data do Empenho.")},
        {ValorEmpenhado, RegisterTest::Blank, QStringLiteral("Informe o Valor Empenhado.")},
    };
    // A stored commitment's value stays above 0 and above what was paid and annulled against it
    // (a new one may be stored with 0,00).
    r.acceptValue = [](RegisterGrid &, const GridRow &row, int col, const QVariant &stored, const QVariant &value) -> RegisterRefusal {
        // Only the value column of rows already stored is checked here.
        if (col != ValorEmpenhado || row.isNew()) return std::nullopt;
        const Money v = Money::fromVariant(value);
        if (value.isNull() || v <= Money()) return QString();
        bool ok = false;
        // The total paid and annulled against this row's commitment number.
        const Money gasto = anexo14::pagoEAnulado(dbOrgao(), row.value(NumeroEmpenho).toString(), &ok);
        if (!ok) {
            MostraErro(kErroSaldo);
            return QString();
        }
        // With 500,00 stored, 300,00 paid and annulled, and 250,00 typed, the room before is 200
        // and after is -50; both amounts go to saldoRecusado.
        if (anexo14::saldoRecusado(Money::fromVariant(stored) - gasto, v - gasto))
            return QStringLiteral("Novo Valor Insuficiente para os Valores de Anulações e Pagamentos");
        return std::nullopt;
    };
    r.questionFirst = true;
    // A commitment cannot be deleted while annulments or payments carry its number in
    // Numero_Empenho.
    r.guards = {
        {QStringLiteral("tabAnexo14Anulacoes"), QStringLiteral("Numero_Empenho"), NumeroEmpenho, false,
         QStringLiteral("Existem Anulações referentes ao Empenho : "), true},
        {QStringLiteral("tabAnexo14Pagamentos"), QStringLiteral("Numero_Empenho"), NumeroEmpenho, false,
         QStringLiteral("Existem Pagamentos referentes ao Empenho :  "), true},
    };
    r.guardFailure = QStringLiteral("Erro ao Tentar Verificar Exclusão.");
    return r;
}

// Four frozen columns: the two hidden ones, Ordem Bancária and Nota Pagamento.
RegisterGridSpec pagamentos()
{
    RegisterGridSpec r = detalhe(QStringLiteral("GridPagamentos"), QStringLiteral("tabAnexo14Pagamentos"),
                                 {chave(QStringLiteral("Ordem Bancária"), 1500, 10, QStringLiteral("Numero_OBCheque")),
                                  chave(QStringLiteral("Nota Pagamento"), 1500, 10, QStringLiteral("Numero_NP")),
                                  C::data(QStringLiteral("Data Pagamento"), 1500, QStringLiteral("Data_Pagamento")),
                                  C::texto(QStringLiteral("Série NF"), 1000, 12, QStringLiteral("Serie_Nota_Fiscal")),
                                  C::texto(QStringLiteral("Nº NF"), 1000, 12, QStringLiteral("Numero_Nota_Fiscal")),
                                  C::valor(QStringLiteral("Valor Pago"), 1500, 20, QStringLiteral("Valor_Pago")).padrao(QVariant::fromValue(Money()))},
                                 4, ValorPago);
    // The pair of order and note is unique within the commitment, for example "No Empenho : 120
    // existe a Ordem Bancária : 45 com Nota de Pagamento: 7".
    r.lookups = {{{OrdemBancaria, NotaPagamento}, KeyScope::Master,
                  [](const RegisterGrid &g, const QVariantList &chave) {
                      return QStringLiteral("No Empenho : ") + g.escopo(1) + QStringLiteral(" existe a Ordem Bancária : ") +
                             chave[0].toString() + QStringLiteral(" com Nota de Pagamento: ") + chave[1].toString();
                  },
                  QStringLiteral("Erro a Verificar Dados. ")}};
    r.checks = {
        {OrdemBancaria, RegisterTest::Blank, QStringLiteral("Informe a Nota a Ordem bancária ")},
        {NotaPagamento, RegisterTest::Blank, QStringLiteral("Informe a Nota de Pagamento ")},
        {DataPagamento, RegisterTest::NotDate, QStringLiteral("Informe a Data de Pagamento ")},
        {ValorPago, RegisterTest::NotPositive, QStringLiteral("Informe o Valor do Pagamento. ")},
    };
    return r;
}

RegisterGridSpec anulacoes()
{
    // Three frozen columns: the two hidden ones and Nota Anulação.
    RegisterGridSpec r = detalhe(QStringLiteral("GridAnulacoes"), QStringLiteral("tabAnexo14Anulacoes"),
                                 {chave(QStringLiteral("Nota Anulação"), 2000, 20, QStringLiteral("Nota_Anulacao")),
                                  C::valor(QStringLiteral("Valor Anulado"), 2000, 20, QStringLiteral("Valor_Anulado")).padrao(QVariant::fromValue(Money()))},
                                 3, ValorAnulado);
    r.lookups = {{{NotaAnulacao}, KeyScope::Master, mensagemFixa(QStringLiteral("Nota da Anulação Existente no Empenho.")),
                  QStringLiteral("Erro a Verificar Dados. ")}};
    r.checks = {
        {NotaAnulacao, RegisterTest::Blank, QStringLiteral("Informe a Nota de Anulação ")},
        {ValorAnulado, RegisterTest::NotPositive, QStringLiteral("Informe o Valor de Anulação ")},
    };
    return r;
}

// The header of a detail tab: the selected commitment and its creditor.
QString cabecalhoEmpenho(const RegisterWindow &w)
{
    return QStringLiteral("Empenho : ") + w.mestreTexto(frmAnexo14::NumeroEmpenho) + QStringLiteral(" - Credor : ") +
           w.mestreTexto(frmAnexo14::NomeCredor);
}

} // namespace

RegisterSpec frmAnexo14::definicao()
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo14");
    s.caption = QStringLiteral("Anexo XIV - Empenhos e Notas de Pagamento");
    s.helpId = 1400;
    s.masterTab = QStringLiteral("Empenhos");
    s.master = empenhos();
    // Each link copies the master's NumeroEmpenho into the detail's Numero_Empenho field; the
    // third entry names the detail's own hidden commitment column.
    s.details = {
        {QStringLiteral("Pagamentos"), QStringLiteral("lblEmpenhoP"), QString(), cabecalhoEmpenho,
         {{QStringLiteral("Numero_Empenho"), NumeroEmpenho, PagEmpenho}}, kEmpenhoNaoSelecionado, false, pagamentos()},
        {QStringLiteral("Anulações"), QStringLiteral("lblEmpenhoA"), QString(), cabecalhoEmpenho,
         {{QStringLiteral("Numero_Empenho"), NumeroEmpenho, AnuEmpenho}}, kEmpenhoNaoSelecionado, false, anulacoes()},
    };
    s.mirrorProcess = NumeroEmpenho;
    s.clearMirrorOnClose = true;
    return s;
}

frmAnexo14::frmAnexo14(QWidget *parent) : RegisterWindow(definicao(), parent)
{
    // Adds a "Saldo:" label and a right-aligned value starting at 0,00 to a detail tab's header,
    // and stores both widgets in the members passed by address.
    const auto saldo = [this](int aba, const QString &nomeRotulo, const QString &nomeSaldo, QLabel **rotulo, QLabel **valor) {
        *rotulo = new QLabel(QStringLiteral("Saldo:"), this);
        (*rotulo)->setObjectName(nomeRotulo);
        *valor = new QLabel(QStringLiteral("0,00"), this);
        (*valor)->setObjectName(nomeSaldo);
        (*valor)->setMinimumWidth(120);
        (*valor)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        cabecalho(aba)->addWidget(*rotulo);
        cabecalho(aba)->addWidget(*valor);
    };
    saldo(Pagamentos, QStringLiteral("Label1"), QStringLiteral("lbSaldoP"), &Label1, &lbSaldoP);
    saldo(Anulacoes, QStringLiteral("Label3"), QStringLiteral("lblSaldoA"), &Label3, &lblSaldoA);
}

void frmAnexo14::detalheAtualizado(int aba)
{
    // Only the two detail tabs have a balance; for any other tab the method returns at once.
    QLabel *valor = aba == Pagamentos ? lbSaldoP : aba == Anulacoes ? lblSaldoA : nullptr;
    if (!valor) return;
    bool ok = false;
    // The balance is read for the commitment the tab's grid is scoped to, and the label shows it
    // in the money format.
    const Money saldo = anexo14::saldoEmpenho(dbOrgao(), controle(aba)->escopo(1), &ok);
    if (!ok) MostraErro(kErroSaldo);
    valor->setText(saldo.format());
}

} // namespace kova
