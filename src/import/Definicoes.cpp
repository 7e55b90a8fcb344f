/*
 * Builds the fixed definitions of the text-file import windows: each annex's tables with their
 * columns and captions, the file kinds taken, messages, and log prefix and label. `definicao`
 * indexes a static array by the numeric value of `Anexo`, so the array's entries must stay in the
 * enum's order, Receita first and Pessoal last. `esperado` turns a definition into what a file
 * must be for the current period and body. `insercao` builds the INSERT whose placeholders are
 * bound in column order, and `nomeLog` names the log file.
 */
#include "Definicoes.h"

#include "Database.h"
#include "Rotinas.h"

namespace kova::importacao {

namespace {
// Splits a comma-separated list and drops empty pieces, so "a,,b" gives {a, b}.
QStringList colunas(const char *lista) { return QString::fromLatin1(lista).split(u',', Qt::SkipEmptyParts); }

// A table with the caption of each column: {column, caption}, in the table's order.
Tabela tabela(const char *nome, const char *rotulo, std::initializer_list<std::pair<const char *, const char *>> colunas)
{
    // Names are Latin-1 and labels UTF-8, since captions carry accented letters.
    Tabela t{QString::fromLatin1(nome), {}, QString::fromUtf8(rotulo), {}};
    // Columns and captions are appended together, so `legendas[i]` is always the caption of
    // `colunas[i]`, which is what `Tabela::legenda` relies on.
    for (const auto &[coluna, legenda] : colunas) {
        t.colunas << QString::fromLatin1(coluna);
        t.legendas << QString::fromUtf8(legenda);
    }
    return t;
}

// Pairs shared by several tables, so the same column always carries the same caption.
const std::pair<const char *, const char *> kBimestre{"BimReferencia", "Bimestre de Referência"};
const std::pair<const char *, const char *> kProcesso{"Numero_Processo", "Número do Processo"};
const std::pair<const char *, const char *> kEmpenho{"Numero_Empenho", "Número do Empenho"};
const std::pair<const char *, const char *> kElemento{"Elemento_Despesa", "Elemento de Despesa"};

// The column order here is the order of the INSERT and of the values bound to it.
const Tabela kReceita = tabela("tabReceitaMovimento", "Receitas",
                               {kBimestre,
                                {"Codigo_tabReceitaCodigo", "Código da Receita"},
                                {"ValorPrevistoInicial", "Previsão Inicial"},
                                {"ValorPrevistoAtualizado", "Previsão Atualizada"},
                                {"ValorRealizadoBimestre", "Receita Realizada no Bimestre"},
                                {"ValorRealizadoExercicio", "Receita Realizada até o Bimestre"}});
const Tabela kDespesa = tabela("tabDespesaMovimento", "Despesas",
                               {kBimestre,
                                {"Codigo_tabDespesaCategoriaEconomica", "Categoria Econômica"},
                                {"Codigo_tabDespesaGrupoDespesa", "Grupo de Despesa"},
                                {"Codigo_tabDespesaModalidadeAplicacao", "Modalidade de Aplicação"},
                                {"Codigo_tabDespesaElementoDespesa", "Elemento de Despesa"},
                                {"ValorDotInicial", "Dotação Inicial"},
                                {"ValorDotAtualizada", "Dotação Atualizada"},
                                {"ValorEmpBimestre", "Empenhado no Bimestre"},
                                {"ValorEmpExercicio", "Empenhado até o Bimestre"},
                                {"ValorLiqBimestre", "Liquidado no Bimestre"},
                                {"ValorLiqExercicio", "Liquidado até o Bimestre"}});
const Tabela kDespFunc = tabela("tabDespFuncMovimento", "Despesas por Função",
                                {kBimestre,
                                 {"Codigo_tabDespFuncFuncao", "Função"},
                                 {"Codigo_tabDespFuncSubFuncao", "Subfunção"},
                                 {"ValorDotInicial", "Dotação Inicial"},
                                 {"ValorDotAtualizada", "Dotação Atualizada"},
                                 {"ValorEmpBimestre", "Empenhado no Bimestre"},
                                 {"ValorEmpExercicio", "Empenhado até o Bimestre"},
                                 {"ValorLiqBimestre", "Liquidado no Bimestre"},
                                 {"ValorLiqExercicio", "Liquidado até o Bimestre"}});
// The three licitação tables all begin with BimReferencia and Numero_Processo.
const Tabela kProcessos = tabela("tabAnexo13Movimento", "Processos de Licitação",
                                 {kBimestre,
                                  kProcesso,
                                  {"Data_formalizacao_Processo", "Data de Formalização do Processo"},
                                  {"Objeto", "Objeto do Processo"},
                                  {"Fundamento_legal", "Fundamento Legal"},
                                  {"Modalidade", "Modalidade de Licitação"}});
const Tabela kParticipantes = tabela("tabAnexo13ItensMovimento", "Empresas Participantes",
                                     {kBimestre,
                                      kProcesso,
                                      {"CGC_Empresa_Participante", "CNPJ/CPF do Participante"},
                                      {"Razao_Social_Participante", "Razão Social do Participante"},
                                      {"Venceu_Itens", "Itens Vencidos"},
                                      {"Valor_Total_Itens_Vencidos", "Valor Total dos Itens Vencidos"},
                                      {"Data_Publicacao", "Data de Publicação"}});
const Tabela kAditivos = tabela("tabAnexo13Aditivos", "Aditivos",
                                {kBimestre,
                                 kProcesso,
                                 {"Numero_Aditivo", "Número do Aditivo"},
                                 {"Ano", "Ano do Aditivo"},
                                 {"Valor", "Valor do Aditivo"},
                                 {"Objeto", "Objeto do Aditivo"},
                                 {"Data_Inicio", "Data de Início"},
                                 {"Data_Termino", "Data de Término"},
                                 {"Fundamento_Legal", "Fundamento Legal"}});
// The commitments table carries the number, process and expense element pairs shared with the
// payments, annulments and supply tables.
const Tabela kEmpenhos = tabela("tabAnexo14Movimento", "Empenhos",
                                {kBimestre,
                                 kEmpenho,
                                 kProcesso,
                                 {"Tipo", "Tipo do Empenho"},
                                 {"Processo_Licitacao", "Processo de Licitação"},
                                 kElemento,
                                 {"Fonte_Recurso", "Fonte de Recurso"},
                                 {"Tipo_Documento", "Tipo de Documento"},
                                 {"Numero_Documento", "Número do Documento"},
                                 {"Nome_Credor", "Nome do Credor"},
                                 {"Data_Empenho", "Data do Empenho"},
                                 {"Valor_Empenhado", "Valor Empenhado"},
                                 {"Fundef", "Parcela do FUNDEF"}});
const Tabela kPagamentos = tabela("tabAnexo14Pagamentos", "Pagamentos",
                                  {kBimestre,
                                   kEmpenho,
                                   {"Numero_OBCheque", "Ordem Bancária ou Cheque"},
                                   {"Numero_NP", "Nota de Pagamento"},
                                   {"Data_Pagamento", "Data do Pagamento"},
                                   {"Serie_Nota_Fiscal", "Série da Nota Fiscal"},
                                   {"Numero_Nota_Fiscal", "Número da Nota Fiscal"},
                                   {"Valor_Pago", "Valor Pago"}});
// Annulments hold only the bimester, the commitment number, the note and the value.
const Tabela kAnulacoes = tabela("tabAnexo14Anulacoes", "Anulações",
                                 {kBimestre, kEmpenho, {"Nota_Anulacao", "Nota de Anulação"}, {"Valor_Anulado", "Valor Anulado"}});
const Tabela kSuprimentos = tabela("tabAnexo25Movimento", "Suprimentos de Fundos",
                                   {kBimestre,
                                    kProcesso,
                                    kElemento,
                                    {"CPF", "CPF do Servidor"},
                                    {"Nome", "Nome do Servidor"},
                                    {"Funcao", "Função do Servidor"},
                                    {"Data_Concessao", "Data de Concessão"},
                                    {"Valor", "Valor do Suprimento"},
                                    {"Fonte_Recurso", "Fonte de Recurso"},
                                    {"Beneficiado", "Beneficiado"},
                                    {"Fundamento_Legal", "Fundamento Legal"},
                                    kEmpenho});
const Tabela kPrestacoes = tabela("tabAnexo25PrestacaoContas", "Prestações de Contas",
                                  {kBimestre,
                                   kProcesso,
                                   kElemento,
                                   {"Seq", "Sequência da Prestação"},
                                   {"Data_Prazo", "Data do Prazo"},
                                   {"Data_Entrega", "Data de Entrega"},
                                   {"Destino", "Destino"}});
// Annex XXVII: the payroll and its four registers, emptied in this order.
const Tabela kFolha{QStringLiteral("tabAnexo27Movimento"),
                    colunas("idAnexo27,BimReferencia,Matricula,CPF,Vinculo,DataAdmissao,DataAfastamento,CodCargo,"
                            "CodNivelFuncional,CodLotacao,CodFormaIngresso,CodFormaAfastamento,SituacaoFuncional,"
                            "VencimentoBase,TotalOutrasVantagens,INSS,IRRF,TotalOutrosDescontos"),
                    QStringLiteral("Folha de Pagamento")};
// The payroll tables are built without captions, so `legendas` stays empty and `Tabela::legenda`
// falls back to each column's name. Cargos, lotações and níveis put BimReferencia last.
const Tabela kPessoal{QStringLiteral("tabAnexo27Pessoal"),
                      colunas("BimReferencia,CPF,Nome,ID,TituloEleitor,DataNascimento,Sexo,CodGrauInstrucao"),
                      QStringLiteral("Pessoal")};
const Tabela kCargos{QStringLiteral("tabAnexo27Cargo"), colunas("Codigo,Descricao,CodTipoCargo,BimReferencia"),
                     QStringLiteral("Cargos")};
const Tabela kLotacoes{QStringLiteral("tabAnexo27Lotacao"), colunas("Codigo,Descricao,BimReferencia"),
                       QStringLiteral("Lotações")};
const Tabela kNiveis{QStringLiteral("tabAnexo27NivelFuncional"), colunas("Codigo,Descricao,BimReferencia"),
                     QStringLiteral("Níveis Funcionais")};

// Built by a function because it sets three fields after the brace initialisation, which the other
// entries leave at their defaults.
Definicao pessoal()
{
    Definicao d{Anexo::Pessoal,
                QStringLiteral("frmImpAnexo27Pessoal"),
                QStringLiteral("Importação de dados Anexo XXVII - Informações do FUNDEF"),
                QStringLiteral("Localizar arquivo de dados de Pessoal"),
                {QStringLiteral("PESSOAL")},
                QStringLiteral("O Arquivo selecionado não contém dados de pessoal."),
                {kFolha, kPessoal, kCargos, kLotacoes, kNiveis},
                QStringLiteral("PE"),
                QStringLiteral("PESSOAL")};
    // Only this definition sets `somenteTexto`, so only the payroll takes files of any record
    // type.
    d.somenteTexto = true;
    d.tipoEmMaiusculas = true;
    // Only this definition fills `erroFatal`; the others leave it empty.
    d.erroFatal = QStringLiteral("Erro ao tentar importar Registros.");
    return d;
}
} // namespace

// One "?" per column, joined with ", ". For `kAnulacoes`' four columns this gives "VALUES (?, ?,
// ?, ?)". The table name is not prefixed with a schema.
QString insercao(const Tabela &t)
{
    QStringList marcas;
    for (qsizetype i = 0; i < t.colunas.size(); ++i) marcas << QStringLiteral("?");
    return withIdentifiers(QStringLiteral("INSERT INTO {0} ({1}) VALUES ({2})"),
                           {t.nome, t.colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))});
}

// The array is built once, on the first call, and shared by every later call through the returned
// reference.
const Definicao &definicao(Anexo anexo)
{
    // The entries follow the enum's order: Receita, Despesa, DespFunc, Licitacao, Empenho,
    // Suprimento, Pessoal.
    static const Definicao tabela[] = {
        {Anexo::Receita, QStringLiteral("frmImpAnexo1R"), QStringLiteral("Importação de dados Anexo I - Receita"),
         QStringLiteral("Localizar arquivo de dados de Receita"), {QStringLiteral("RECEITA")},
         QStringLiteral("O Arquivo selecionado não contém dados de receita."), {kReceita},
         QStringLiteral("RE"), QStringLiteral("RECEITA")},
        {Anexo::Despesa, QStringLiteral("frmImpAnexo1D"), QStringLiteral("Importação de dados Anexo I - Despesa"),
         QStringLiteral("Localizar arquivo de dados de Despesa"), {QStringLiteral("DESPESA")},
         QStringLiteral("O Arquivo selecionado não contém dados de despesa."), {kDespesa},
         QStringLiteral("DE"), QStringLiteral("DESPESA")},
        {Anexo::DespFunc, QStringLiteral("frmImpAnexo02"),
         QStringLiteral("Importação de dados Anexo II - Despesa por Função"),
         QStringLiteral("Localizar arquivo de dados de Despesa por Função"), {QStringLiteral("DESPFUNC")},
         QStringLiteral("O Arquivo selecionado não contém dados de despesa por função."),
         {kDespFunc}, QStringLiteral("DF"), QStringLiteral("DESP. FUNÇÃO")},
        {Anexo::Licitacao, QStringLiteral("frmImpAnexo13"), QStringLiteral("Importação de dados Anexo XIII - Licitações"),
         QStringLiteral("Localizar arquivo de dados de Licitação"), {QStringLiteral("LICITACAO")},
         QStringLiteral("O Arquivo selecionado não contém dados de licitação."),
         {kProcessos, kParticipantes, kAditivos},
         QStringLiteral("LI"), QStringLiteral("LICITACAO")},
        {Anexo::Empenho, QStringLiteral("frmImpAnexo14"), QStringLiteral("Importação de dados Anexo XIV - Empenhos"),
         QStringLiteral("Localizar arquivo de dados de Empenho"), {QStringLiteral("EMPENHO"), kTipoReforco},
         QStringLiteral("O Arquivo selecionado não contém dados de empenho."),
         {kEmpenhos, kPagamentos, kAnulacoes},
         QStringLiteral("EM"), QStringLiteral("EMPENHO")},
        {Anexo::Suprimento, QStringLiteral("frmImpAnexo25"),
         QStringLiteral("Importação de dados Anexo XXV - Suprimento de Fundos"),
         QStringLiteral("Localizar arquivo de dados de Suprimento de Fundos"), {QStringLiteral("SUPFUNDOS")},
         QStringLiteral("O Arquivo selecionado não contém dados de suprimento de fundos."),
         {kSuprimentos, kPrestacoes}, QStringLiteral("SP"),
         QStringLiteral("SUP. FUNDOS")},
        pessoal(),
    };
    // The enum's value is the index, so Receita gives entry 0 and Pessoal entry 6.
    return tabela[static_cast<int>(anexo)];
}

// Copies the definition's kinds and wrong-kind message and the current period and body into what a
// file is checked against.
Esperado esperado(const Definicao &d, const QString &periodo, const QString &orgao)
{
    Esperado e;
    e.tipos = d.tipos;
    e.periodo = periodo;
    e.orgao = orgao;
    e.mensagemTipo = d.mensagemTipo;
    // Only the commitments annex sets the reinforcement kind and the record '4' at which its
    // import begins; every other annex leaves those fields at `Esperado`'s defaults.
    if (d.anexo == Anexo::Empenho) {
        e.tipoComInicio = kTipoReforco;
        e.registroInicial = '4';
    }
    // Follows `somenteTexto`, so it is true only for the payroll.
    e.qualquerRegistro = d.somenteTexto;
    e.tipoEmMaiusculas = d.tipoEmMaiusculas;
    return e;
}

QString nomeLog(const Definicao &d, const QString &periodo)
{
    // The prefix, then whatever `BimParaTela` gives for the period, then ".LOG".
    return d.prefixoLog + BimParaTela(periodo) + QStringLiteral(".LOG");
}

} // namespace kova::importacao
