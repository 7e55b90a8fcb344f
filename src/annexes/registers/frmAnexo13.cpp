/*
 * Declares annex XIII as data for RegisterWindow. It has a master grid of bid processes and two
 * detail grids, participants and amendments, each tied to the selected process by Numero_Processo.
 * Each grid spec names its table and its columns, listed in the order of the matching frmAnexo13
 * column enum so each enum value is a column index. It also gives the error texts, duplicate-key
 * lookups and per-column checks. The master adds catalogues its coded columns must match and
 * guards that block deleting a process. definicao puts these together, and the constructor passes
 * the result to RegisterWindow.
 */
#include "frmAnexo13.h"

#include "Anexo13Dados.h"

namespace kova {

namespace {

using C = GridAnnexColumn;
using enum frmAnexo13::ColunaLicitacao;
using enum frmAnexo13::ColunaEmpresa;
using enum frmAnexo13::ColunaAditivo;

// The prompt that both detail tabs carry for when no process is chosen.
const QString kSelecione = QStringLiteral("Selecione um Processo de Licitação.");
const QString kBaseInexistente = QStringLiteral("Base Legal inexistente !");

// The master grid: one row per process, keyed by its number.
RegisterGridSpec licitacoes()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridLicitacao");
    s.table = QStringLiteral("tabAnexo13Movimento");
    s.columns = {
        C::texto(QStringLiteral("Processo"), 1000, 30, QStringLiteral("Numero_Processo")).chave().novaLinha(),
        C::data(QStringLiteral("Data"), 1000, QStringLiteral("Data_formalizacao_Processo")),
        C::texto(QStringLiteral("Objeto"), 4000, 150, QStringLiteral("Objeto")),
        C::texto(QStringLiteral("Modalidade"), 2500, 100, QStringLiteral("Modalidade")).botao(),
        C::texto(QStringLiteral("Fundamento Legal"), 2500, 150, QStringLiteral("Fundamento_legal")).botao(),
    };
    s.orderBy = QStringLiteral("m.Numero_Processo");
    s.nullsAsZero = true;
    s.texts.exibicao = QStringLiteral("Erro na exibição dos Dados");
    s.texts.inclusao = QStringLiteral("Erro na Inclusão dados");
    s.texts.atualizacao = QStringLiteral("Erro na Atualização");
    s.texts.exclusao = QStringLiteral("Erro ao tentar Excluir Dados.");
    // The question quotes the number from the row being deleted, for example "Confirma exclusão do
    // Processo Nº 15 ?".
    s.deleteQuestionFor = [](const GridAnnex &a, int row) {
        return QStringLiteral("Confirma exclusão do Processo Nº ") + a.grid()->value(row, Processo).toString() + QStringLiteral(" ?");
    };
    s.deleteTitle = QStringLiteral("Excluir");
    // Each entry pairs a column with the catalogue table its value must be found in, and the
    // message shown when it is not there.
    r.catalogues = {{Modalidade, TabelaConsulta::Anexo13Modalidade, QStringLiteral("Modalidade inexistente !")},
                    {FundamentoLegal, TabelaConsulta::Anexo13BaseLegal, kBaseInexistente}};
    // A process number may appear only once per bimester; a second one is refused with the fixed
    // message.
    r.lookups = {{{Processo}, KeyScope::Bimester, mensagemFixa(QStringLiteral("Processo já Cadastrado!"))}};
    // The checks are listed in column order, from Processo to FundamentoLegal.
    r.checks = {
        {Processo, RegisterTest::Blank, QStringLiteral("Numero de Processo não pede ser em Branco.")},
        {Data, RegisterTest::NotDate, QStringLiteral("Data Invalida  .")},
        {Objeto, RegisterTest::Blank, QStringLiteral("Objeto não pede ser em Branco.")},
        {Modalidade, RegisterTest::Blank, QStringLiteral("Modalidade não pede ser em Branco.")},
        {FundamentoLegal, RegisterTest::Blank, QStringLiteral("Fundamentação Legal não pede ser em Branco.")},
    };
    // A process that other rows name stays; the question comes after these.
    const QString naoExclui = QStringLiteral("Não é possível excluir o processo, ");
    // Each guard names a table and the column in it that holds the number from Processo; a delete
    // is refused with that guard's message while a matching row exists. Two of the tables belong
    // to annexes XXIII and XIV.
    r.guards = {
        {QStringLiteral("tabAnexo13ItensMovimento"), QStringLiteral("Numero_Processo"), Processo, true,
         naoExclui + QStringLiteral("existem empresas participantes cadastradas.")},
        {QStringLiteral("tabAnexo13Aditivos"), QStringLiteral("Numero_Processo"), Processo, false,
         naoExclui + QStringLiteral("existe(m) Aditivo(s) relacionado(s).")},
        {QStringLiteral("tabAnexo23Contratadas"), QStringLiteral("ProcessoLicitacao"), Processo, true,
         naoExclui + QStringLiteral("existe(m) Empresa(s) Contrada(s) para Obras (Anexo 23) relacionado(s).")},
        {QStringLiteral("tabAnexo14Movimento"), QStringLiteral("Processo_Licitacao"), Processo, true,
         naoExclui + QStringLiteral("existe(m) Empenho(s) relacionado(s).")},
    };
    // This text is shown when a guard query itself fails.
    r.guardFailure = QStringLiteral("Erro ao tentar verificação Deleleção.");
    return r;
}

// The participants of the selected process.
RegisterGridSpec empresas()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridEmpresa");
    s.table = QStringLiteral("tabAnexo13ItensMovimento");
    s.columns = {
        C::texto(QStringLiteral("CNPJ"), 1600, 18, QStringLiteral("CGC_Empresa_Participante")).chave().novaLinha(),
        C::texto(QStringLiteral("Empresa"), 4900, 100, QStringLiteral("Razao_Social_Participante")),
        C::texto(QStringLiteral("Itens Vencindos"), 1800, 50, QStringLiteral("Venceu_Itens")),
        C::valor(QStringLiteral("Valor Total"), 1400, 20, QStringLiteral("Valor_Total_Itens_Vencidos")),
        C::data(QStringLiteral("Data Publicação"), 1300, QStringLiteral("Data_Publicacao")),
    };
    // Rows keep the order the table stores them in, and they have no sort key of their own.
    s.orderBy = QStringLiteral("m.rowid");
    s.nullsAsZero = true;
    s.texts.exibicao = QStringLiteral("Erro na exibição dos Dados");
    s.texts.inclusao = QStringLiteral("Erro ao tentar inserir dados.");
    s.texts.atualizacao = QStringLiteral("Erro na Atualização");
    s.texts.exclusao = QStringLiteral("Erro ao tentar Excluir dados.");
    s.deleteQuestion = QStringLiteral("Confirma exclusão da Linha ?");
    s.deleteTitle = QStringLiteral("Excluir");
    // The CNPJ column takes either kind of document, judged by its length.
    r.documents = {{Cnpj, DocumentRule::ByLength}};
    // A document may appear once per process in the bimester. The message depends on the key: a
    // 14-character key gives the CNPJ text, and any other length, such as 11, gives the CPF text.
    r.lookups = {{{Cnpj}, KeyScope::BimesterAndMaster,
                  [](const RegisterGrid &, const QVariantList &chave) {
                      return chave[0].toString().size() == 14 ? QStringLiteral("CNPJ já Cadastrado no Processo.")
                                                               : QStringLiteral("CPF já Cadastrado no Processo.");
                  },
                  QStringLiteral("Erro ao verificar Chave Primárira")}};
    r.checks = {
        {Cnpj, RegisterTest::Blank, QStringLiteral("Informe o CPF/CNPJ da Contratada")},
        {Empresa, RegisterTest::Blank, QStringLiteral("Informe a Empresa.")},
        {ValorTotal, RegisterTest::Blank, QStringLiteral("Informe o Valor.")},
        {DataPublicacao, RegisterTest::Blank, QStringLiteral("Informe a Data.")},
    };
    return r;
}

// The amendments of the selected process.
RegisterGridSpec aditivos()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridAditivo");
    s.table = QStringLiteral("tabAnexo13Aditivos");
    // Column 0 (AdiBim) holds each row's bimester; it is hidden and read-only, and it decides
    // which rows count as from another bimester.
    s.periodColumn = AdiBim;
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    s.columns = {
        C::texto(QStringLiteral("Bim."), 0, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("Numero do Aditivo"), 2000, 18, QStringLiteral("Numero_Aditivo")).chave().novaLinha().alinhamento(esquerda),
        C::texto(QStringLiteral("Ano"), 1000, 4, QStringLiteral("Ano")).alinhamento(esquerda),
        C::valor(QStringLiteral("Valor"), 2000, 20, QStringLiteral("Valor")),
        C::texto(QStringLiteral("Objeto"), 3500, 50, QStringLiteral("Objeto")),
        C::data(QStringLiteral("Data Inicio"), 1500, QStringLiteral("Data_Inicio")),
        C::data(QStringLiteral("Data Termino"), 1500, QStringLiteral("Data_Termino")),
        C::texto(QStringLiteral("Fundamento Legal"), 4500, 150, QStringLiteral("Fundamento_Legal")).botao().alinhamento(esquerda),
    };
    // The process's amendments of every bimester; those of other bimesters are shown read-only.
    s.select = anexo13::consultaAditivos();
    s.nullsAsZero = true;
    s.texts.exibicao = QStringLiteral("Erro na exibição dos Dados.");
    s.texts.inclusao = QStringLiteral("Erro ao tentar inserir dados.");
    s.texts.atualizacao = QStringLiteral("Erro na Atualização");
    s.texts.exclusao = QStringLiteral("Erro ao tentar Excluir Dados");
    s.deleteQuestion = QStringLiteral("Confirma exclusão da Linha?");
    s.deleteTitle = QStringLiteral("Excluir");
    r.earlierReadOnly = true;
    // Ano takes digits only, within the four characters its column allows.
    r.digitsOnly = {Ano};
    r.catalogues = {{AdiFundamento, TabelaConsulta::Anexo13BaseLegal, kBaseInexistente}};
    // An amendment number may appear only once per process in the bimester.
    r.lookups = {{{NumeroAditivo}, KeyScope::BimesterAndMaster, mensagemFixa(QStringLiteral("Número do Aditivo Existente no Processo."))}};
    r.checks = {
        {NumeroAditivo, RegisterTest::Blank, QStringLiteral("Informe o Número do Aditivo.")},
        {Ano, RegisterTest::Blank, QStringLiteral("Digite o Ano.")},
        {Valor, RegisterTest::Blank, QStringLiteral("Informe o Valor.")},
        {AdiObjeto, RegisterTest::Blank, QStringLiteral("Informe o Objeto.")},
        {DataInicio, RegisterTest::NotDate, QStringLiteral("Data Inicio Invalida.")},
        {DataTermino, RegisterTest::NotDate, QStringLiteral("Data Termino Invalida.")},
        {AdiFundamento, RegisterTest::Blank, QStringLiteral("Informe o Fundamento Legal.")},
    };
    return r;
}

// The header of a detail tab: the selected process and its date (two blanks before the dash).
QString cabecalhoLicitacao(const RegisterWindow &w)
{
    // For process 15 the header reads "Licitação : 15  - " followed by the process date as the
    // master grid shows it.
    return QStringLiteral("Licitação : ") + w.mestreTexto(Processo) + QStringLiteral("  - ") + w.mestreTexto(Data);
}

} // namespace

// Puts together the master and both details in one spec for RegisterWindow.
RegisterSpec frmAnexo13::definicao()
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo13");
    s.caption = QStringLiteral("Anexo XIII - Licitações e Atos de Dispensa");
    s.helpId = 1300;
    s.masterTab = QStringLiteral("Licitações");
    s.master = licitacoes();
    // Both details link their Numero_Processo field to the Processo column of the master.
    const QList<RegisterLink> processo = {{QStringLiteral("Numero_Processo"), Processo}};
    s.details = {
        {QStringLiteral("Empresas Participantes"), QStringLiteral("lblEmpresa"), QStringLiteral("Licitação:"), cabecalhoLicitacao,
         processo, kSelecione, false, empresas()},
        {QStringLiteral("Aditivos"), QStringLiteral("lblAditivo"), QStringLiteral("Licitação:"), cabecalhoLicitacao, processo,
         kSelecione, true, aditivos()},
    };
    s.selectOnMasterTab = true;
    s.mirrorProcess = Processo;
    return s;
}

// A new spec is built for each window that is opened.
frmAnexo13::frmAnexo13(QWidget *parent) : RegisterWindow(definicao(), parent) {}

} // namespace kova
