/*
 * Builds the annex XXV register window from two grid specifications: the bimester's cash advances
 * as master, and as the single detail the renderings of accounts of one advance. definicao links
 * them on the master's process number and expense element, which are copied into the detail's
 * hidden PreProcesso and PreElemento columns; cabecalhoProcesso builds the detail's caption from
 * the same two master cells. The detail's askMaster calls PedeProcessoSuprimento, which repeats
 * two input boxes until the pair names an advance of gBimReferencia or an answer is left empty.
 * The master's row check and the prompt both query the body's database through Registros.
 */
#include "frmAnexo25.h"

#include "frmAnexo14.h"
#include "Messages.h"
#include "Registros.h"
#include "Rotinas.h"
#include "State.h"

namespace kova {

namespace {
using C = GridAnnexColumn;
using enum frmAnexo25::ColunaSuprimento;
using enum frmAnexo25::ColunaPrestacao;

// A grey key column set on the new row. The process number and the expense element both use it, so
// the two together identify an advance.
C chave(const QString &caption, int width, int max, const QString &field)
{
    return C::texto(caption, width, max, field).chave().novaLinha().estilo(textos::EstiloCinza);
}

// The master grid: one row per advance in tabAnexo25Movimento, tied to its bimester through the
// hidden BimReferencia column.
RegisterGridSpec suprimentos()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridAnexo");
    s.table = QStringLiteral("tabAnexo25Movimento");
    s.periodColumn = Bim;
    s.columns = {
        C::texto(QStringLiteral("Bim."), 500, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        chave(QStringLiteral("Nº Processo"), 1000, 20, QStringLiteral("Numero_Processo")),
        chave(QStringLiteral("Elemento Despesa"), 1000, 6, QStringLiteral("Elemento_Despesa")).botao(),
        C::texto(QStringLiteral("CPF"), 1300, 14, QStringLiteral("CPF")),
        C::texto(QStringLiteral("Nome"), 3000, 50, QStringLiteral("Nome")),
        C::texto(QStringLiteral("Função"), 2000, 40, QStringLiteral("Funcao")),
        C::data(QStringLiteral("Data Concessão"), 1000, QStringLiteral("Data_Concessao")),
        C::valor(QStringLiteral("Valor"), 1000, 20, QStringLiteral("Valor")),
        C::texto(QStringLiteral("Fonte"), 500, 3, QStringLiteral("Fonte_Recurso")),
        C::texto(QStringLiteral("Beneficiado"), 1000, 20, QStringLiteral("Beneficiado")),
        C::texto(QStringLiteral("Fundamento Legal"), 2000, 0, QStringLiteral("Fundamento_Legal")).botao(),
        C::texto(QStringLiteral("Nº Empenho"), 1000, 20, QStringLiteral("Numero_Empenho")),
    };
    s.orderBy = QStringLiteral("m.Numero_Processo, m.Elemento_Despesa");
    // The first three columns stay fixed while scrolling: the hidden bimester and the two key
    // cells.
    s.frozenColumns = 3;
    // The expense element's button opens the picker registered as "frmAnexo1D_Codigo".
    r.pickers = {{ElementoDespesa, QStringLiteral("frmAnexo1D_Codigo")}};
    r.documents = {{Cpf, DocumentRule::Cpf}};
    // A legal basis missing from the catalogue is refused when typed; a stored one is still
    // listed, by its code.
    r.catalogues = {{FundamentoLegal, TabelaConsulta::Anexo25BaseLegal, QStringLiteral("Fundamento Legal inexistente !"), 2}};
    // The commitment number column gets annex XIV's sample commitment number.
    r.samples = {{NumeroEmpenho, frmAnexo14::NumeroEmpenhoAmostra}};
    r.checks = {
        {NumeroProcesso, RegisterTest::Blank, QStringLiteral("Informe o Nº do Processo.")},
        {ElementoDespesa, RegisterTest::Blank, QStringLiteral("Informe o Elemento de Despesa.")},
        {Nome, RegisterTest::Blank, QStringLiteral("Informe o Nome.")},
        {DataConcessao, RegisterTest::NotDate, QStringLiteral("Informe a Data.")},
        {Valor, RegisterTest::Blank, QStringLiteral("Informe o Valor.")},
        {Fonte, RegisterTest::Blank, QStringLiteral("Informe a Fonte de Recurso.")},
        {Beneficiado, RegisterTest::Blank, QStringLiteral("Informe o Beneficiado.")},
        {FundamentoLegal, RegisterTest::Blank, QStringLiteral("Informe o Fundamento Legal.")},
        {NumeroEmpenho, RegisterTest::Blank, QStringLiteral("Informe o Nº do Empenho.")},
    };
    // The commitment that pays the advance exists in annex XIV, in any bimester.
    s.check = [](GridRow &row) -> QString {
        // Registros::empenho returns an empty optional when the query fails. In that case the
        // error is shown and an empty string is returned, the same result the check gives on
        // success.
        Registros registros(dbOrgao());
        const std::optional<bool> existe = registros.empenho(row.text(NumeroEmpenho).trimmed());
        if (!existe) {
            MostraErro(QStringLiteral("Erro ao Verificar Dados."));
            return {};
        }
        // true passes the row (empty string); false refuses it with this text.
        return *existe ? QString() : QStringLiteral("Nº do Empenho Inexistente.");
    };
    r.questionFirst = true;
    // Deleting an advance is checked against tabAnexo25PrestacaoContas. A rendering whose
    // Numero_Processo matches the NumeroProcesso cell and whose Elemento_Despesa matches the
    // ElementoDespesa cell blocks the deletion with the given text. guardFailure is the message
    // used when that check cannot be made.
    r.guards = {{QStringLiteral("tabAnexo25PrestacaoContas"), QStringLiteral("Numero_Processo"), NumeroProcesso, false,
                 QStringLiteral("Existem Prestações de Contas referentes ao Suprimento."), false, {},
                 {{QStringLiteral("Elemento_Despesa"), ElementoDespesa}}}};
    r.guardFailure = textos::ErroInclusao;
    return r;
}

// The detail grid of renderings. The first three columns are hidden and read-only, and hold the
// bimester and the advance's key taken over from the master.
RegisterGridSpec prestacoes()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridPrestacoes");
    s.table = QStringLiteral("tabAnexo25PrestacaoContas");
    s.periodColumn = PreBim;
    s.columns = {
        C::texto(QStringLiteral("Bim."), 1000, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("Nº Processo"), 1000, 12, QStringLiteral("Numero_Processo")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("ElementoDespesa"), 500, 10, QStringLiteral("Elemento_Despesa")).oculta().somenteLeitura(),
        C::inteiro(QStringLiteral("Seq."), 500, 10, QStringLiteral("Seq")).chave().somenteLeitura().estilo(textos::EstiloCinza),
        C::data(QStringLiteral("Data do Prazo"), 1500, QStringLiteral("Data_Prazo")),
        C::data(QStringLiteral("Data da Entrega"), 1500, QStringLiteral("Data_Entrega")),
        C::texto(QStringLiteral("Destino"), 3000, 50, QStringLiteral("Destino")),
    };
    // The renderings are listed in their sequence order, which is the order they were added.
    s.orderBy = QStringLiteral("m.Seq");
    // The number: 1 + the greatest of the advance in the bimester.
    s.seqColumn = Seq;
    s.seqScope = SeqScope::Scope;
    r.checks = {
        {DataPrazo, RegisterTest::NotDate, QStringLiteral("Informe a data do Prazo ")},
        {DataEntrega, RegisterTest::NotDate, QStringLiteral("Informe a Data da Entrega")},
        {Destino, RegisterTest::Blank, QStringLiteral("Informe o Destino. ")},
    };
    return r;
}

// For example, process 123 and element 339036 give "Nº do Processo : 123 - Elemento de Despesa :
// 339036".
QString cabecalhoProcesso(const RegisterWindow &w)
{
    return QStringLiteral("Nº do Processo : ") + w.mestreTexto(NumeroProcesso) + QStringLiteral(" - Elemento de Despesa : ") +
           w.mestreTexto(ElementoDespesa);
}

} // namespace

RegisterSpec frmAnexo25::definicao()
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo25");
    s.caption = QStringLiteral("Anexo XXV - Relação de Suprimento de Fundos");
    s.helpId = 2500;
    s.masterTab = QStringLiteral("Suprimentos de Fundos");
    s.master = suprimentos();
    // Each link entry names the detail table's column, the master column that supplies the value,
    // and the detail column that shows it. The process and the element are linked in that order.
    RegisterDetail d{QStringLiteral("&Prestação de Contas"), QStringLiteral("lblSuprimento"), QString(), cabecalhoProcesso,
                     {{QStringLiteral("Numero_Processo"), NumeroProcesso, PreProcesso},
                      {QStringLiteral("Elemento_Despesa"), ElementoDespesa, PreElemento}},
                     QStringLiteral("Suprimento não Selecionado."), false, prestacoes()};
    d.askMaster = [](RegisterWindow &w) {
        // An empty list (a cancelled prompt) becomes an empty QVariantList. Otherwise the list
        // holds process then element, in the same order as the link entries above.
        const QStringList chave = PedeProcessoSuprimento(&w);
        return QVariantList(chave.cbegin(), chave.cend());
    };
    s.details = {d};
    s.mirrorProcess = NumeroProcesso;
    s.mirrorElement = ElementoDespesa;
    s.clearMirrorOnClose = true;
    return s;
}

frmAnexo25::frmAnexo25(QWidget *parent) : RegisterWindow(definicao(), parent) {}

QStringList PedeProcessoSuprimento(QWidget *parent)
{
    Registros registros(dbOrgao());
    for (;;) {
        const QString processo = InputBox(QStringLiteral("Digite o número do processo a ser prestado contas:"),
                                          QStringLiteral("Número do processo"), parent)
                                     .trimmed();
        if (processo.isEmpty()) return {};
        const QString elemento = InputBox(QStringLiteral("Digite o elemento de despesa do processo a ser prestado contas:"),
                                          QStringLiteral("Elemento de Despesa"), parent)
                                     .trimmed();
        if (elemento.isEmpty()) return {};
        // The advance must exist in gBimReferencia. An empty optional is a failed query: it is
        // reported as a numbered failure and the prompt ends with {}.
        const std::optional<bool> existe = registros.suprimento(processo, elemento, gBimReferencia);
        if (!existe) {
            MostraFalhaNumerada();
            return {};
        }
        if (*existe) return {processo, elemento};
        // On a miss the loop asks for both answers again, starting with the process.
        msgBox(QStringLiteral("Processo não cadastrado no movimento de suprimento de fundos."), kTituloErro, MsgIcon::Critical);
    }
}

} // namespace kova
