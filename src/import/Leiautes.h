#pragma once
// Positions of the fields of the accounting system's files (first byte, width), by file and
// record type, with the table column that stores each field (the same records read from another
// installation's database). The first byte of every detail line is its record type.
#include "LeituraArquivo.h"

namespace kova::importacao::leiaute {

// Annex I revenue, record "1".
namespace receita {
inline constexpr Campo Codigo{3, 8, "Codigo_tabReceitaCodigo"};
inline constexpr Campo PrevistoInicial{12, 14, "ValorPrevistoInicial"};
inline constexpr Campo PrevistoAtualizado{26, 14, "ValorPrevistoAtualizado"};
inline constexpr Campo RealizadoBimestre{40, 14, "ValorRealizadoBimestre"};
inline constexpr Campo RealizadoExercicio{54, 14, "ValorRealizadoExercicio"};
} // namespace receita

// Annex I expense, record "1".
namespace despesa {
inline constexpr Campo Categoria{3, 1, "Codigo_tabDespesaCategoriaEconomica"};
inline constexpr Campo Grupo{4, 1, "Codigo_tabDespesaGrupoDespesa"};
inline constexpr Campo Modalidade{5, 2, "Codigo_tabDespesaModalidadeAplicacao"};
inline constexpr Campo Elemento{7, 2, "Codigo_tabDespesaElementoDespesa"};
inline constexpr Campo Valores[6] = {{10, 14, "ValorDotInicial"},  {24, 14, "ValorDotAtualizada"},
                                     {38, 14, "ValorEmpBimestre"}, {52, 14, "ValorEmpExercicio"},
                                     {66, 14, "ValorLiqBimestre"}, {80, 14, "ValorLiqExercicio"}};
} // namespace despesa

// Annex II expense by function, record "1".
namespace despfunc {
inline constexpr Campo Funcao{3, 2, "Codigo_tabDespFuncFuncao"};
inline constexpr Campo SubFuncao{5, 3, "Codigo_tabDespFuncSubFuncao"};
inline constexpr Campo Valores[6] = {{9, 14, "ValorDotInicial"},  {23, 14, "ValorDotAtualizada"},
                                     {37, 14, "ValorEmpBimestre"}, {51, 14, "ValorEmpExercicio"},
                                     {65, 14, "ValorLiqBimestre"}, {79, 14, "ValorLiqExercicio"}};
} // namespace despfunc

// Annex XIII bids: "1" process, "2" participant, "3" amendment.
namespace licitacao {
inline constexpr Campo Processo{8, 10, "Numero_Processo"};
namespace processo {
inline constexpr Campo Data{19, 10, "Data_formalizacao_Processo"};
inline constexpr Campo Objeto{29, 150, "Objeto"};
inline constexpr Campo FundamentoLegal{179, 2, "Fundamento_legal"};
inline constexpr Campo Modalidade{181, 2, "Modalidade"};
} // namespace processo
namespace participante {
inline constexpr Campo Documento{19, 14, "CGC_Empresa_Participante"};
inline constexpr Campo RazaoSocial{33, 50, "Razao_Social_Participante"};
inline constexpr Campo VenceuItens{83, 50, "Venceu_Itens"};
inline constexpr Campo DataPublicacao{133, 10, "Data_Publicacao"};
inline constexpr Campo ValorTotal{143, 14, "Valor_Total_Itens_Vencidos"};
} // namespace participante
namespace aditivo {
inline constexpr Campo Numero{19, 10, "Numero_Aditivo"};
inline constexpr Campo Ano{29, 4, "Ano"};
inline constexpr Campo Valor{33, 14, "Valor"};
inline constexpr Campo Objeto{47, 150, "Objeto"};
inline constexpr Campo DataInicio{197, 10, "Data_Inicio"};
inline constexpr Campo DataTermino{207, 10, "Data_Termino"};
inline constexpr Campo FundamentoLegal{217, 2, "Fundamento_Legal"};
} // namespace aditivo
} // namespace licitacao

// Annex XIV commitments: "1" commitment, "2" payment, "3" annulment, "4" reinforcement.
namespace empenho {
inline constexpr Campo Numero{8, 12, "Numero_Empenho"};
namespace empenho {
inline constexpr Campo Processo{21, 20, "Numero_Processo"};
inline constexpr Campo Tipo{41, 1, "Tipo"};
inline constexpr Campo ProcessoLicitacao{42, 12, "Processo_Licitacao"};
inline constexpr Campo Elemento{54, 6, "Elemento_Despesa"};
inline constexpr Campo Fonte{60, 3, "Fonte_Recurso"};
inline constexpr Campo TipoDocumento{63, 1, "Tipo_Documento"};
inline constexpr Campo Documento{64, 14, "Numero_Documento"};
inline constexpr Campo Credor{78, 50, "Nome_Credor"};
inline constexpr Campo Data{128, 10, "Data_Empenho"};
inline constexpr Campo Valor{138, 14, "Valor_Empenhado"};
inline constexpr Campo Fundef{152, 2, "Fundef"};
} // namespace empenho
namespace pagamento {
inline constexpr Campo OrdemBancaria{20, 10, "Numero_OBCheque"};
inline constexpr Campo NotaPagamento{31, 10, "Numero_NP"};
inline constexpr Campo Data{41, 10, "Data_Pagamento"};
inline constexpr Campo SerieNota{51, 12, "Serie_Nota_Fiscal"};
inline constexpr Campo NumeroNota{63, 12, "Numero_Nota_Fiscal"};
inline constexpr Campo Valor{75, 14, "Valor_Pago"};
} // namespace pagamento
namespace anulacao {
inline constexpr Campo Nota{20, 12, "Nota_Anulacao"};
inline constexpr Campo Valor{33, 14, "Valor_Anulado"};
} // namespace anulacao
namespace reforco {
inline constexpr Campo Valor{21, 14};
} // namespace reforco
} // namespace empenho

// Annex XXV cash advances: "1" advance, "2" rendering of accounts.
namespace suprimento {
inline constexpr Campo Processo{8, 20, "Numero_Processo"};
inline constexpr Campo Elemento{28, 6, "Elemento_Despesa"};
namespace concessao {
inline constexpr Campo Cpf{35, 11, "CPF"};
inline constexpr Campo Nome{46, 50, "Nome"};
inline constexpr Campo Funcao{96, 40, "Funcao"};
inline constexpr Campo Data{136, 10, "Data_Concessao"};
inline constexpr Campo Valor{146, 14, "Valor"};
inline constexpr Campo Fonte{160, 3, "Fonte_Recurso"};
inline constexpr Campo Beneficiado{163, 50, "Beneficiado"};
inline constexpr Campo FundamentoLegal{213, 2, "Fundamento_Legal"};
inline constexpr Campo Empenho{215, 12, "Numero_Empenho"};
} // namespace concessao
namespace prestacao {
inline constexpr Campo Seq{34, 2, "Seq"};
inline constexpr Campo Prazo{37, 10, "Data_Prazo"};
inline constexpr Campo Entrega{47, 10, "Data_Entrega"};
inline constexpr Campo Destino{57, 50, "Destino"};
} // namespace prestacao
} // namespace suprimento

// Annex XXVII payroll: "2" position, "3" workplace, "4" functional level, "7" person, "8"
// employment link (one payroll row).
namespace pessoal {
namespace cargo {
inline constexpr Campo Codigo{2, 10};
inline constexpr Campo Descricao{12, 60};
inline constexpr Campo Tipo{72, 2};
} // namespace cargo
namespace lotacao {
inline constexpr Campo Codigo{2, 10};
inline constexpr Campo Descricao{12, 60};
} // namespace lotacao
namespace nivel {
inline constexpr Campo Codigo{2, 4};
inline constexpr Campo Descricao{6, 40};
} // namespace nivel
namespace pessoa {
inline constexpr Campo Cpf{3, 14};
inline constexpr Campo Nome{18, 60};
inline constexpr Campo Identidade{78, 15};
inline constexpr Campo TituloEleitor{93, 15};
inline constexpr Campo Nascimento{108, 10};
inline constexpr Campo Sexo{118, 1};
inline constexpr Campo GrauInstrucao{119, 2};
} // namespace pessoa
namespace vinculo {
inline constexpr Campo Cpf{3, 14};
inline constexpr Campo Matricula{18, 10};
inline constexpr Campo Vinculo{28, 2};
inline constexpr Campo Situacao{30, 1};
inline constexpr Campo Cargo{31, 10};
inline constexpr Campo Nivel{41, 4};
inline constexpr Campo Lotacao{45, 10};
inline constexpr Campo FormaIngresso{55, 2};
inline constexpr Campo Admissao{57, 10};
inline constexpr Campo FormaAfastamento{67, 2};
inline constexpr Campo Afastamento{69, 10};
// Base salary, other earnings, social security, income tax, other deductions: amounts in the
// regional form ("1.234,56"), not whole cents.
inline constexpr Campo Valores[5] = {{79, 14}, {93, 14}, {107, 14}, {121, 14}, {135, 14}};
} // namespace vinculo
} // namespace pessoal

} // namespace kova::importacao::leiaute
