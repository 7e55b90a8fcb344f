#pragma once
// Positions of the fields of the accounting system's files (first byte, width), by file and
// record type. The first byte of every detail line is its record type.
#include "LeituraArquivo.h"

namespace kova::importacao::leiaute {

// Annex I revenue, record "1".
namespace receita {
inline constexpr Campo Codigo{3, 8};
inline constexpr Campo PrevistoInicial{12, 14};
inline constexpr Campo PrevistoAtualizado{26, 14};
inline constexpr Campo RealizadoBimestre{40, 14};
inline constexpr Campo RealizadoExercicio{54, 14};
} // namespace receita

// Annex I expense, record "1".
namespace despesa {
inline constexpr Campo Categoria{3, 1};
inline constexpr Campo Grupo{4, 1};
inline constexpr Campo Modalidade{5, 2};
inline constexpr Campo Elemento{7, 2};
inline constexpr Campo Valores[6] = {{10, 14}, {24, 14}, {38, 14}, {52, 14}, {66, 14}, {80, 14}};
} // namespace despesa

// Annex II expense by function, record "1".
namespace despfunc {
inline constexpr Campo Funcao{3, 2};
inline constexpr Campo SubFuncao{5, 3};
inline constexpr Campo Valores[6] = {{9, 14}, {23, 14}, {37, 14}, {51, 14}, {65, 14}, {79, 14}};
} // namespace despfunc

// Annex XIII bids: "1" process, "2" participant, "3" amendment.
namespace licitacao {
inline constexpr Campo Processo{8, 10};
namespace processo {
inline constexpr Campo Data{19, 10};
inline constexpr Campo Objeto{29, 150};
inline constexpr Campo FundamentoLegal{179, 2};
inline constexpr Campo Modalidade{181, 2};
} // namespace processo
namespace participante {
inline constexpr Campo Documento{19, 14};
inline constexpr Campo RazaoSocial{33, 50};
inline constexpr Campo VenceuItens{83, 50};
inline constexpr Campo DataPublicacao{133, 10};
inline constexpr Campo ValorTotal{143, 14};
} // namespace participante
namespace aditivo {
inline constexpr Campo Numero{19, 10};
inline constexpr Campo Ano{29, 4};
inline constexpr Campo Valor{33, 14};
inline constexpr Campo Objeto{47, 150};
inline constexpr Campo DataInicio{197, 10};
inline constexpr Campo DataTermino{207, 10};
inline constexpr Campo FundamentoLegal{217, 2};
} // namespace aditivo
} // namespace licitacao

// Annex XIV commitments: "1" commitment, "2" payment, "3" annulment, "4" reinforcement.
namespace empenho {
inline constexpr Campo Numero{8, 12};
namespace empenho {
inline constexpr Campo Processo{21, 20};
inline constexpr Campo Tipo{41, 1};
inline constexpr Campo ProcessoLicitacao{42, 12};
inline constexpr Campo Elemento{54, 6};
inline constexpr Campo Fonte{60, 3};
inline constexpr Campo TipoDocumento{63, 1};
inline constexpr Campo Documento{64, 14};
inline constexpr Campo Credor{78, 50};
inline constexpr Campo Data{128, 10};
inline constexpr Campo Valor{138, 14};
inline constexpr Campo Fundef{152, 2};
} // namespace empenho
namespace pagamento {
inline constexpr Campo OrdemBancaria{20, 10};
inline constexpr Campo NotaPagamento{31, 10};
inline constexpr Campo Data{41, 10};
inline constexpr Campo SerieNota{51, 12};
inline constexpr Campo NumeroNota{63, 12};
inline constexpr Campo Valor{75, 14};
} // namespace pagamento
namespace anulacao {
inline constexpr Campo Nota{20, 12};
inline constexpr Campo Valor{33, 14};
} // namespace anulacao
namespace reforco {
inline constexpr Campo Valor{21, 14};
} // namespace reforco
} // namespace empenho

// Annex XXV cash advances: "1" advance, "2" rendering of accounts.
namespace suprimento {
inline constexpr Campo Processo{8, 20};
inline constexpr Campo Elemento{28, 6};
namespace concessao {
inline constexpr Campo Cpf{35, 11};
inline constexpr Campo Nome{46, 50};
inline constexpr Campo Funcao{96, 40};
inline constexpr Campo Data{136, 10};
inline constexpr Campo Valor{146, 14};
inline constexpr Campo Fonte{160, 3};
inline constexpr Campo Beneficiado{163, 50};
inline constexpr Campo FundamentoLegal{213, 2};
inline constexpr Campo Empenho{215, 12};
} // namespace concessao
namespace prestacao {
inline constexpr Campo Seq{34, 2};
inline constexpr Campo Prazo{37, 10};
inline constexpr Campo Entrega{47, 10};
inline constexpr Campo Destino{57, 50};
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
