#include "Definicoes.h"

#include "Database.h"
#include "Rotinas.h"

namespace kova::importacao {

namespace {
QStringList colunas(const char *lista) { return QString::fromLatin1(lista).split(u',', Qt::SkipEmptyParts); }

const Tabela kReceita{QStringLiteral("tabReceitaMovimento"),
                      colunas("BimReferencia,Codigo_tabReceitaCodigo,ValorPrevistoInicial,ValorPrevistoAtualizado,"
                              "ValorRealizadoBimestre,ValorRealizadoExercicio"),
                      QStringLiteral("Receitas")};
const Tabela kDespesa{QStringLiteral("tabDespesaMovimento"),
                      colunas("BimReferencia,Codigo_tabDespesaCategoriaEconomica,Codigo_tabDespesaGrupoDespesa,"
                              "Codigo_tabDespesaModalidadeAplicacao,Codigo_tabDespesaElementoDespesa,ValorDotInicial,"
                              "ValorDotAtualizada,ValorEmpBimestre,ValorEmpExercicio,ValorLiqBimestre,ValorLiqExercicio"),
                      QStringLiteral("Despesas")};
const Tabela kDespFunc{QStringLiteral("tabDespFuncMovimento"),
                       colunas("BimReferencia,Codigo_tabDespFuncFuncao,Codigo_tabDespFuncSubFuncao,ValorDotInicial,"
                               "ValorDotAtualizada,ValorEmpBimestre,ValorEmpExercicio,ValorLiqBimestre,ValorLiqExercicio"),
                       QStringLiteral("Despesas por Função")};
const Tabela kProcessos{QStringLiteral("tabAnexo13Movimento"),
                        colunas("BimReferencia,Numero_Processo,Data_formalizacao_Processo,Objeto,Fundamento_legal,"
                                "Modalidade"),
                        QStringLiteral("Processos de Licitação")};
const Tabela kParticipantes{QStringLiteral("tabAnexo13ItensMovimento"),
                            colunas("BimReferencia,Numero_Processo,CGC_Empresa_Participante,Razao_Social_Participante,"
                                    "Venceu_Itens,Valor_Total_Itens_Vencidos,Data_Publicacao"),
                            QStringLiteral("Empresas Participantes")};
const Tabela kAditivos{QStringLiteral("tabAnexo13Aditivos"),
                       colunas("BimReferencia,Numero_Processo,Numero_Aditivo,Ano,Valor,Objeto,Data_Inicio,Data_Termino,"
                               "Fundamento_Legal"),
                       QStringLiteral("Aditivos")};
const Tabela kEmpenhos{QStringLiteral("tabAnexo14Movimento"),
                       colunas("BimReferencia,Numero_Empenho,Numero_Processo,Tipo,Processo_Licitacao,Elemento_Despesa,"
                               "Fonte_Recurso,Tipo_Documento,Numero_Documento,Nome_Credor,Data_Empenho,Valor_Empenhado,"
                               "Fundef"),
                       QStringLiteral("Empenhos")};
const Tabela kPagamentos{QStringLiteral("tabAnexo14Pagamentos"),
                         colunas("BimReferencia,Numero_Empenho,Numero_OBCheque,Numero_NP,Data_Pagamento,"
                                 "Serie_Nota_Fiscal,Numero_Nota_Fiscal,Valor_Pago"),
                         QStringLiteral("Pagamentos")};
const Tabela kAnulacoes{QStringLiteral("tabAnexo14Anulacoes"),
                        colunas("BimReferencia,Numero_Empenho,Nota_Anulacao,Valor_Anulado"),
                        QStringLiteral("Anulações")};
const Tabela kSuprimentos{QStringLiteral("tabAnexo25Movimento"),
                          colunas("BimReferencia,Numero_Processo,Elemento_Despesa,CPF,Nome,Funcao,Data_Concessao,Valor,"
                                  "Fonte_Recurso,Beneficiado,Fundamento_Legal,Numero_Empenho"),
                          QStringLiteral("Suprimentos de Fundos")};
const Tabela kPrestacoes{QStringLiteral("tabAnexo25PrestacaoContas"),
                         colunas("BimReferencia,Numero_Processo,Elemento_Despesa,Seq,Data_Prazo,Data_Entrega,Destino"),
                         QStringLiteral("Prestações de Contas")};
// Annex XXVII: the payroll and its four registers, emptied in this order.
const Tabela kFolha{QStringLiteral("tabAnexo27Movimento"),
                    colunas("idAnexo27,BimReferencia,Matricula,CPF,Vinculo,DataAdmissao,DataAfastamento,CodCargo,"
                            "CodNivelFuncional,CodLotacao,CodFormaIngresso,CodFormaAfastamento,SituacaoFuncional,"
                            "VencimentoBase,TotalOutrasVantagens,INSS,IRRF,TotalOutrosDescontos"),
                    QStringLiteral("Folha de Pagamento")};
const Tabela kPessoal{QStringLiteral("tabAnexo27Pessoal"),
                      colunas("BimReferencia,CPF,Nome,ID,TituloEleitor,DataNascimento,Sexo,CodGrauInstrucao"),
                      QStringLiteral("Pessoal")};
const Tabela kCargos{QStringLiteral("tabAnexo27Cargo"), colunas("Codigo,Descricao,CodTipoCargo,BimReferencia"),
                     QStringLiteral("Cargos")};
const Tabela kLotacoes{QStringLiteral("tabAnexo27Lotacao"), colunas("Codigo,Descricao,BimReferencia"),
                       QStringLiteral("Lotações")};
const Tabela kNiveis{QStringLiteral("tabAnexo27NivelFuncional"), colunas("Codigo,Descricao,BimReferencia"),
                     QStringLiteral("Níveis Funcionais")};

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
    d.somenteTexto = true;
    d.tipoEmMaiusculas = true;
    d.erroFatal = QStringLiteral("Erro ao tentar importar Registros.");
    return d;
}
} // namespace

QString insercao(const Tabela &t)
{
    QStringList marcas;
    for (qsizetype i = 0; i < t.colunas.size(); ++i) marcas << QStringLiteral("?");
    return withIdentifiers(QStringLiteral("INSERT INTO {0} ({1}) VALUES ({2})"),
                           {t.nome, t.colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))});
}

const Definicao &definicao(Anexo anexo)
{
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
    return tabela[static_cast<int>(anexo)];
}

Esperado esperado(const Definicao &d, const QString &periodo, const QString &orgao)
{
    Esperado e;
    e.tipos = d.tipos;
    e.periodo = periodo;
    e.orgao = orgao;
    e.mensagemTipo = d.mensagemTipo;
    if (d.anexo == Anexo::Empenho) {
        e.tipoComInicio = kTipoReforco;
        e.registroInicial = '4';
    }
    e.qualquerRegistro = d.somenteTexto;
    e.tipoEmMaiusculas = d.tipoEmMaiusculas;
    return e;
}

QString nomeLog(const Definicao &d, const QString &periodo)
{
    return d.prefixoLog + BimParaTela(periodo) + QStringLiteral(".LOG");
}

} // namespace kova::importacao
