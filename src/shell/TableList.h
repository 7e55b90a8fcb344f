/*
 * Lists the schema once, in the KOVA_SCHEMA_TABLES X-macro, and expands it three times. The first
 * expansion gives a column array per table, the second a name constant per table, and the third
 * the tables array that pairs each name with its database and columns. Lookups walk tables from
 * the front and compare names with ASCII letter case folded, all constexpr, so they also run at
 * compile time, as the static_asserts at the end show. A table or column is added by editing only
 * the macro; the three expansions follow from it.
 */
#pragma once
// Every table and column of the program database (data.mdb) and of the body database
// (Kova.mdb), in column order. Code takes table and column names from this list rather than
// spelling them anew, and the schema test checks the generated databases against it: a table
// or column named here exists in every installation, and the databases hold nothing else.
// Header-only and without dependencies, so that any library may include it.
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>

namespace kova::schema {

// Which of the two databases holds a table; each X entry names an enumerator by its bare name, and
// the tables expansion adds the Database:: prefix.
enum class Database { Program, Body };

// One entry of tables, built at compile time; it owns nothing and points only at static data, so
// copies are cheap and never dangle.
struct Table {
    // Set from the first X argument, Program or Body.
    Database database;
    // Refers to the string literal made by stringizing the table identifier, so it keeps the
    // macro's spelling.
    std::string_view name;
    // A view over the matching columns:: array, whose static storage keeps it valid for the whole
    // run; its size is the column count, in creation order.
    std::span<const std::string_view> columns;
};

// X(database, table, column...) for every table, in creation order.
#define KOVA_SCHEMA_TABLES(X) \
    /* Program database (data.mdb) */ \
    X(Program, Orgaos, "Codigo", "Nome", "Sigla_Lrf") \
    X(Program, OrgaosCad, "Codigo_Lrf", "Pasta_Dados") \
    /* Body database (Kova.mdb): configuration, periods, users, due schedule, messages */ \
    X(Body, tabChave, "Codigo_tabOrgaos", "VersaoAtualAplicativo", "RevisaoAtual", "CGC", "Logradouro", \
      "Complemento", "CEP", "Bairro", "Cidade", "UF") \
    X(Body, tabControleMovimento, "BimReferencia", "DataAbertura", "DataFechamento", "DataReabertura", \
      "Situacao", "MotivoReabertura") \
    X(Body, tabResponsavelInformacao, "BimReferencia", "Nome", "CPF", "Funcao", "ID", "Email", \
      "Telefone", "Celular", "Logradouro", "Complemento", "CEP", "Bairro", "Cidade", "UF") \
    X(Body, tabResponsavelPreenchimento, "BimReferencia", "Nome", "CPF", "Funcao", "ID", "Email", \
      "Telefone", "Celular", "Logradouro", "Complemento", "CEP", "Bairro", "Cidade", "UF") \
    X(Body, tabResponsavelContabilidade, "BimReferencia", "CPF", "Nome", "Profissao", "RG", "Email", \
      "Telefone", "Celular", "Data_Nascimento", "Estado_Civil", "Logradouro", "Complemento", "CEP", \
      "Bairro", "Cidade", "UF") \
    X(Body, tabUsuarios, "Codigo", "Nome", "Username", "Senha", "Codigo_tabGrupos") \
    X(Body, tabGrupos, "Codigo", "Descricao", "Permissoes") \
    X(Body, tabPermissoes, "codigo", "descricao") \
    X(Body, tabOrgaos, "Codigo", "TipoMenu", "descricao", "Esfera") \
    X(Body, tabMenu, "TipoMenu", "Anexo", "bimestre") \
    X(Body, tabIndice, "Anexo", "descricao") \
    X(Body, tabMensagem, "codigo", "descricao") \
    /* Budget execution statements: annexes I to X and their catalogues */ \
    X(Body, tabReceitaMovimento, "BimReferencia", "Codigo_tabReceitaCodigo", "ValorPrevistoInicial", \
      "ValorPrevistoAtualizado", "ValorRealizadoBimestre", "ValorRealizadoExercicio") \
    X(Body, tabReceitaCodigoNovo, "codigo", "IndRecebeMovimento", "Descricao", "grupo_stn", \
      "competencia") \
    X(Body, tabDespesaMovimento, "BimReferencia", "Codigo_tabDespesaCategoriaEconomica", \
      "Codigo_tabDespesaGrupoDespesa", "Codigo_tabDespesaModalidadeAplicacao", \
      "Codigo_tabDespesaElementoDespesa", "ValorDotInicial", "ValorDotAtualizada", "ValorEmpBimestre", \
      "ValorEmpExercicio", "ValorLiqBimestre", "ValorLiqExercicio") \
    X(Body, tabDespesaCategoriaEconomica, "Codigo", "Descricao") \
    X(Body, tabDespesaGrupoDespesa, "Codigo", "Descricao", "Codigo_tabDespesaCategoriaEconomica") \
    X(Body, tabDespesaModalidadeAplicacao, "Codigo", "Descricao") \
    X(Body, tabDespesaElementoDespesa, "Codigo", "descricao") \
    X(Body, tabDespFuncMovimento, "BimReferencia", "Codigo_tabDespFuncFuncao", \
      "Codigo_tabDespFuncSubFuncao", "ValorDotInicial", "ValorDotAtualizada", "ValorEmpBimestre", \
      "ValorEmpExercicio", "ValorLiqBimestre", "ValorLiqExercicio") \
    X(Body, tabDespFuncFuncao, "codigo", "descricao") \
    X(Body, tabDespFuncSubFuncao, "codigo", "descricao") \
    X(Body, tabAnexo03Movimento, "campo", "AnoMes", "valor") \
    X(Body, tabAnexo03Campos, "campo", "descricao", "grupo", "esfera") \
    X(Body, tabAnexo04Movimento, "BimReferencia", "Campo", "Inicial", "Atualizada", "NoBimestre", \
      "ateoBimestre", "ateoBimestreAnterior") \
    X(Body, tabAnexo04Campos, "Campo", "Descricao") \
    X(Body, tabAnexo05Movimento, "BimReferencia", "Campo", "Em31DezAnoAnterior", "BimAnterior", \
      "BimAtual") \
    X(Body, tabAnexo05Campos, "Campo", "Descricao") \
    X(Body, tabAnexo06Movimento, "BimReferencia", "Campo", "atualizada", "NoBimestre", "ateBimAnoAtual", \
      "ateBimAnoAnterior") \
    X(Body, tabAnexo06Campos, "campo", "Descricao") \
    X(Body, tabAnexo07Movimento, "BimReferencia", "Codigo_Poder", "Orgao", "Seq", "RPPInscritosExercAnt", \
      "RPPInscritosExercRef", "RPPCancelados", "RPPPagos", "RPPAPagar", "RPNPInscritos", \
      "RPNPCancelados", "RPNPPagos", "RPNPAPagar") \
    X(Body, tabAnexo07Poderes, "Codigo", "Descricao") \
    X(Body, tabAnexo08Movimento, "BimReferencia", "Campo", "Atualizada", "NoBimestre", "AteBimAtual", \
      "Saldo") \
    X(Body, tabAnexo08Campos, "Campo", "Descricao") \
    X(Body, tabAnexo09Movimento, "BimReferencia", "seq", "Exercicio", "RecValor", "RecPercentPIB", \
      "DespValor", "DespPercentPIB", "ResultadoValor", "ResultadoPercentPIB") \
    X(Body, tabAnexo10Movimento, "BimReferencia", "Campo", "ACE", "BDF", "Saldo") \
    X(Body, tabAnexo10Campos, "Campo", "TipoCampo", "Descricao") \
    /* Constitutional minimums: annexes XI and XII */ \
    X(Body, tabAnexo11Movimento, "BimReferencia", "Campo", "Inicial", "Atualizada", "NoBimestre", \
      "ateoBimestre", "Percentual") \
    X(Body, tabAnexo11Campos, "campo", "grupo", "descricao") \
    X(Body, tabAnexo11MunCampos, "campo", "grupo", "descricao") \
    X(Body, tabAnexo12Movimento, "BimReferencia", "Campo", "previsao", "ateoBimestre", "porcentagem") \
    X(Body, tabAnexo12EvolucaoMovimento, "BimReferencia", "Minimo", "2000", "2001", "2002", "2003", \
      "2004") \
    X(Body, tabAnexo12Campos, "Campo", "Descricao", "DescricaoMun") \
    /* Fiscal management and summary statements: annexes XV to XX, XXII-A, XXII-B */ \
    X(Body, tabAnexo15Movimento, "BimReferencia", "Campo", "Ult12Mes") \
    X(Body, tabAnexo15Campos, "Campo", "Descricao") \
    X(Body, tabAnexo16Movimento, "BimReferencia", "Campo", "SaldoExercAnt", "SaldoAte1Quad", \
      "SaldoAte2Quad", "SaldoAte3Quad") \
    X(Body, tabAnexo16Campos, "campo", "Descricao") \
    X(Body, tabAnexo17Movimento, "BimReferencia", "Campo", "SaldoAnterior", "AteQuadri1", "AteQuadri2", \
      "AteQuadri3") \
    X(Body, tabAnexo17Campos, "Campo", "TipoCampo", "Descricao") \
    X(Body, tabAnexo18Movimento, "BimReferencia", "Campo", "AteQuadrimestre") \
    X(Body, tabAnexo18Campos, "campo", "Descricao") \
    X(Body, tabAnexo19Movimento, "BimReferencia", "Campo", "Valor") \
    X(Body, tabAnexo19Campos, "campo", "Descricao") \
    X(Body, tabAnexo20Movimento, "BimReferencia", "Seq", "Codigo_Adm", "Orgao", "Exercicios_Anteriores", \
      "Exercicio_Atual", "Exercicio_Atual_NP", "Suficiencia", "Nao_Inscritos") \
    X(Body, tabAnexo20Adm, "Codigo", "Descricao") \
    X(Body, tabAnexo22aMovimento, "BimReferencia", "SaldoExercicioAnteNoBim", "SaldoExercicioAnteAteBim") \
    X(Body, tabAnexo22aTemp, "bimreferencia", "11", "12", "13", "14", "15", "16", "17", "18", "21", "22", \
      "23", "24", "25", "26", "27", "28", "31", "32", "33", "34", "41", "51", "52", "53", "54", "55", \
      "56", "61", "62", "63", "64", "65", "66", "71", "72", "73", "74", "75", "76", "77", "78", "79", \
      "710", "711", "712", "713", "714", "715", "716", "717", "718", "719", "720", "721", "722", "723", \
      "724", "725", "726", "727", "728", "729", "730", "731", "732", "733", "734", "735", "736", "737", \
      "738", "739", "740", "741", "742", "743", "744", "81", "82", "83", "84", "85", "86", "91", "92", \
      "93", "94", "101", "102", "103", "104", "105", "106", "107", "108", "109", "1010", "1011", "1012", \
      "111", "112", "113", "114", "121", "122", "123") \
    X(Body, tabAnexo22Movimento, "BimReferencia", "Campo", "Valor") \
    X(Body, tabAnexo22bCampos, "Campo", "descricao", "Grupo") \
    X(Body, tabAnexo22bMovimento, "BimReferencia", "Campo", "Valor", "Percent") \
    /* Audit registers: annexes XIII, XIV, XXI, XXIII to XXVII (tabAnexo23Movimento is a view) */ \
    X(Body, tabAnexo13Movimento, "BimReferencia", "Numero_Processo", "Data_formalizacao_Processo", \
      "Objeto", "Fundamento_legal", "Modalidade") \
    X(Body, tabAnexo13ItensMovimento, "BimReferencia", "Numero_Processo", "CGC_Empresa_Participante", \
      "Razao_Social_Participante", "Venceu_Itens", "Valor_Total_Itens_Vencidos", "Data_Publicacao") \
    X(Body, tabAnexo13Aditivos, "BimReferencia", "Numero_Processo", "Numero_Aditivo", "Ano", "Valor", \
      "Objeto", "Data_Inicio", "Data_Termino", "Fundamento_Legal") \
    X(Body, tabAnexo13Modalidade, "Codigo", "Descricao") \
    X(Body, tabAnexo13BaseLegal, "Codigo", "Descricao") \
    X(Body, tabAnexo14Movimento, "BimReferencia", "Numero_Empenho", "Numero_Processo", "Tipo", \
      "Processo_Licitacao", "Elemento_Despesa", "Fonte_Recurso", "Tipo_Documento", "Numero_Documento", \
      "Nome_Credor", "Data_Empenho", "Valor_Empenhado", "Fundef") \
    X(Body, tabAnexo14Pagamentos, "BimReferencia", "Numero_Empenho", "Numero_OBCheque", "Numero_NP", \
      "Data_Pagamento", "Serie_Nota_Fiscal", "Numero_Nota_Fiscal", "Valor_Pago") \
    X(Body, tabAnexo14Anulacoes, "BimReferencia", "Numero_Empenho", "Nota_Anulacao", "Valor_Anulado") \
    X(Body, tabAnexo21Movimento, "BimReferencia", "Numero_Processo", "Elemento_Despesa", \
      "Orgaos_Convenientes", "Valor", "Fonte_Recurso", "Objetivo", "Vigencia", "Data_Prevista_PC", \
      "Observacao") \
    X(Body, tabAnexo21Aditivos, "BimReferencia", "Numero_Processo", "Numero_Aditivo", "Elemento_Despesa", \
      "Termo_Aditivo") \
    X(Body, tabAnexo23Obras, "idObra", "BimReferencia", "Obra", "Objetivo", "Localizacao", "Fonte_1", \
      "Valor_1", "Fonte_2", "Valor_2", "Fonte_3", "Valor_3", "OrcamentoBase", "ProjetosExistentes", \
      "Obs") \
    X(Body, tabAnexo23Contratadas, "idServico", "idObra", "BimReferencia", "Servico", \
      "ProcessoLicitacao", "Empresa", "CNPJ", "NContrato", "ValorContrato", "ExecutadoExercicio", \
      "AExecutar", "InicioContrato", "FimContrato", "ART", "ISS", "CMA", "INSS", "FiscalContrato") \
    X(Body, tabAnexo23Aditivos, "idAditivo", "idServico", "BimReferencia", "NumeroAditivo", \
      "DataAditivo", "Prazo", "PrazoAditado", "Valor", "ValorAditado", "ART", "Motivo") \
    X(Body, tabAnexo23Acompanhamentos, "idAcompanhamento", "idServico", "BimReferencia", "DataEvento", \
      "ResponsaveisEvento", "SituacaoObra", "Justificativa") \
    X(Body, tabAnexo23Fotos, "idFoto", "idAcompanhamento", "BimReferencia", "Descricao", "Foto") \
    X(Body, tabAnexo23Situacao, "Codigo", "Descricao") \
    X(Body, tabAnexo24Movimento, "BimReferencia", "Numero_Habitantes", "Numero_Vereadores", \
      "Remun_Vereadores", "Remun_Presidente", "Ato_Normativo", "Receitas_Efetivas", \
      "Despesas_Legislativo", "DG_Limite_Legal", "Receita_Legislativo", "Despesas_Folha_Pagto", \
      "DP_Limite_Legal", "Receita_Municipio", "Remun_Total_Vereadores", "RTV_Limite_Legal", \
      "Total_Receita", "Despesas_Pessoal", "DTP_Limite_Legal") \
    X(Body, tabAnexo25Movimento, "BimReferencia", "Numero_Processo", "Elemento_Despesa", "CPF", "Nome", \
      "Funcao", "Data_Concessao", "Valor", "Fonte_Recurso", "Beneficiado", "Fundamento_Legal", \
      "Numero_Empenho") \
    X(Body, tabAnexo25PrestacaoContas, "BimReferencia", "Numero_Processo", "Elemento_Despesa", "Seq", \
      "Data_Prazo", "Data_Entrega", "Destino") \
    X(Body, tabAnexo25BaseLegal, "codigo", "descricao") \
    X(Body, tabAnexo26Extratos, "BimReferencia", "Banco", "Agencia", "Conta_Corrente", "Descricao_Conta", \
      "Titular_Conta") \
    X(Body, Bancos, "CodFebraban", "Banco") \
    X(Body, tabAnexo27Lotacao, "Codigo", "Descricao", "BimReferencia") \
    X(Body, tabAnexo27NivelFuncional, "Codigo", "Descricao", "BimReferencia") \
    X(Body, tabAnexo27Cargo, "Codigo", "Descricao", "CodTipoCargo", "BimReferencia") \
    X(Body, tabAnexo27Pessoal, "BimReferencia", "CPF", "Nome", "ID", "TituloEleitor", "DataNascimento", \
      "Sexo", "CodGrauInstrucao") \
    X(Body, tabAnexo27Movimento, "idAnexo27", "BimReferencia", "Matricula", "CPF", "Vinculo", \
      "DataAdmissao", "DataAfastamento", "CodCargo", "CodNivelFuncional", "CodLotacao", \
      "CodFormaIngresso", "CodFormaAfastamento", "SituacaoFuncional", "VencimentoBase", \
      "TotalOutrasVantagens", "INSS", "IRRF", "TotalOutrosDescontos") \
    X(Body, tabAnexo27TipoCargo, "Codigo", "Descricao") \
    X(Body, tabAnexo27GrauInstrucao, "Codigo", "Descricao") \
    X(Body, tabAnexo27FormaIngresso, "Codigo", "Descricao") \
    X(Body, tabAnexo27FormaAfastamento, "Codigo", "Descricao") \
    /* Work tables of the submission and the reports */ \
    X(Body, tabProblemas, "Anexo", "Descricao", "Solucao") \
    X(Body, tabResumo, "BimReferencia", "Anexo", "Valor1") \
    X(Body, tabAnexo03Temp, "Campo", "Descricao", "m1", "m2", "m3", "m4", "m5", "m6", "m7", "m8", "m9", \
      "m10", "m11", "m12", "PA") \
    X(Body, tabAnexo22bTemp, "BimReferencia", "Campo_Numero", "Campo_Descricao", "Valor", \
      "Perc_Sobre_RCL") \
    X(Body, tabReceitaTemp, "BimReferencia", "Grupo", "Descricao", "PrevisaoInicial", \
      "PrevisaoAtualizada", "RecRel_NoBimestre", "RecRel_AteoBim") \
    X(Body, tabAnexo23Movimento, "BimReferencia", "idObra", "Obra", "Objetivo", "Localizacao", "Fonte_1", \
      "Valor_1", "Fonte_2", "Valor_2", "Fonte_3", "Valor_3", "OrcamentoBase", "ProjetosExistentes", \
      "Obs", "idServico", "Servico", "ProcessoLicitacao", "Empresa", "CNPJ", "NContrato", \
      "ValorContrato", "ExecutadoExercicio", "AExecutar", "InicioContrato", "FimContrato", "ART", "ISS", \
      "CMA", "INSS", "FiscalContrato")

namespace columns {
// Each expansion defines columns::<table> as an array of the remaining arguments, so
// columns::OrgaosCad holds "Codigo_Lrf" and "Pasta_Dados". The table identifier becomes the
// array's name, so each table name must be a valid C++ identifier; column names are strings, so
// names such as "2000" or "11" are allowed.
#define KOVA_SCHEMA_COLUMNS_(database, table, ...) inline constexpr std::string_view table[] = {__VA_ARGS__};
// The database argument is ignored here; only the table and its columns are used.
KOVA_SCHEMA_TABLES(KOVA_SCHEMA_COLUMNS_)
#undef KOVA_SCHEMA_COLUMNS_
} // namespace columns

// The table names as constants: names::tabChave is "tabChave".
namespace names {
// #table turns the identifier into its own text, so the constant can never disagree with the macro
// entry.
#define KOVA_SCHEMA_NAME_(database, table, ...) inline constexpr std::string_view table = #table;
// Expanded with every entry, this gives one constant per table, names::Orgaos through
// names::tabAnexo23Movimento.
KOVA_SCHEMA_TABLES(KOVA_SCHEMA_NAME_)
#undef KOVA_SCHEMA_NAME_
} // namespace names

// Entries follow macro order, so the two program-database tables come first: tableIndex("Orgaos")
// is 0, "OrgaosCad" is 1 and "tabChave" is 2. The array's size, taken with std::size, is the
// not-found value the lookups return.
inline constexpr Table tables[] = {
#define KOVA_SCHEMA_ENTRY_(database, table, ...) Table{Database::database, #table, columns::table},
    KOVA_SCHEMA_TABLES(KOVA_SCHEMA_ENTRY_)
#undef KOVA_SCHEMA_ENTRY_
};

// Names compare without regard to ASCII letter case, as the database does.
constexpr bool sameName(std::string_view a, std::string_view b)
{
    // Folding one ASCII letter never changes the length, so names of different lengths cannot
    // match and the loop is skipped; "tabChave" against "tabChav" ends here.
    if (a.size() != b.size())
        return false;
    // Works byte by byte on local copies, so the caller's views are left untouched.
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only 'A' to 'Z' are lowered; every other byte, including each byte of a UTF-8 accented
        // letter, must match exactly. Tracing "TABCHAVE" against "tabChave": 'T' becomes 't', 'C'
        // stays 'C' on the left side only after lowering to 'c', and every pair then agrees.
        if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
        // The first position that differs after folding ends the comparison.
        if (x != y)
            return false;
    }
    // Two empty names also reach here and compare equal.
    return true;
}

// The position of the table of that name in tables, or std::size(tables) when the program has none.
constexpr std::size_t tableIndex(std::string_view name)
{
    std::size_t i = 0;
    // The first matching entry wins; a name absent from the list runs i up to std::size(tables),
    // which doubles as the not-found marker.
    while (i < std::size(tables) && !sameName(tables[i].name, name))
        ++i;
    // Returning the index lets findTable and hasTable share one scan.
    return i;
}

// The table of that name, or nullptr when the program has none.
constexpr const Table *findTable(std::string_view name)
{
    // Looks the name up once; "tabchave" returns the tabChave entry, whose name keeps the macro's
    // spelling.
    const std::size_t i = tableIndex(name);
    // The pointer addresses an element of the static tables array, so it stays valid for the whole
    // run and must not be freed.
    return i < std::size(tables) ? &tables[i] : nullptr;
}

// Whether the program has a table of that name. Compile-time checks ask this rather than compare
// findTable's result with nullptr, which g++ does not take as constant under -fsanitize=undefined.
constexpr bool hasTable(std::string_view name)
{
    // True exactly when the scan stopped before the end; hasTable("TABCHAVE") holds because
    // "tabChave" folds to the same letters.
    return tableIndex(name) < std::size(tables);
}

// Tells whether one table has a column, comparing with sameName, so "VALOR" finds "valor" in
// tabAnexo03Movimento; the same name in another table does not count.
constexpr bool hasColumn(const Table &table, std::string_view column)
{
    // Walks the span in column order and stops at the first name that folds equal.
    for (std::string_view c : table.columns)
        if (sameName(c, column))
            return true;
    // Reached when no column of the table folds to the given name.
    return false;
}

// The federative units of the address combos, in alphabetical order; "QZ" is the home state.
inline constexpr std::string_view unidadesFederacao[] = {
    "AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
    "PB", "PE", "PI", "PR", "QZ", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};

// Checks at compile time that the case-folded lookup finds a known table and that an unknown name
// runs to the not-found end of the scan.
static_assert(hasTable("TABCHAVE") && !hasTable("semTabela"));
// findTable's result is dereferenced directly: if tabAnexo03Movimento were absent, dereferencing
// the null result would not be a constant expression, and compilation would stop here.
static_assert(hasColumn(*findTable(names::tabAnexo03Movimento), "Valor"));

} // namespace kova::schema
