// The submission checks as tables of fixture rows: each case makes some slots due, types rows,
// answers the questions and lists the problem rows expected, in order.
#include "Criticas.h"
#include "Messages.h"
#include "OrgaoTeste.h"
#include "TestMain.h"

using namespace kova;
using test::OrgaoTeste;

// Each data row of the table is one run of criticas(): the slots marked due, fixture SQL typed
// into a fresh body, the queued answers to the program's questions, and the exact ordered list of
// problems expected, each flattened to "annex|description|solution".
class TestCriticas : public QObject {
    Q_OBJECT
private slots:
    // Several rows share string fragments (despesa, funcao, anexo03, anexo15, empenho, pagamento,
    // folha, cadastros27), so changing one fragment changes the input of every row built from it.
    // Amounts are stored scaled by 10000: 1234560000 is shown as 123.456,00, so one cent is 100
    // units.
    void criticas_data()
    {
        // Slot numbers, not annex numerals: OrgaoTeste gives each listed slot from 1 to 28 a
        // non-empty bimestre in tabMenu. In these rows slot 23 goes with the XXII-B texts, 24 with
        // XXIII, 26 with XXV, 27 with XXVI and 28 with XXVII.
        QTest::addColumn<QList<int>>("devidos");
        // Run in order through OrgaoTeste::sql after the body is open; a statement that fails to
        // prepare or execute fails the row before any check runs.
        QTest::addColumn<QStringList>("linhas");
        // One character per question asked, consumed in order. criticas() later requires every
        // answer to be used and no question to go unanswered, so the length must match the number
        // of questions exactly.
        QTest::addColumn<QString>("respostas"); // S (Yes) / N (No), in order
        // An empty list means every check passes for that row.
        QTest::addColumn<QStringList>("esperado");

        const QString despesa = "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                "Codigo_tabDespesaElementoDespesa, ValorLiqBimestre) VALUES "
                                "('200402', '3', '1', '90', '11', 5000100), ('200402', '3', '3', '90', '39', 5000000)";
        // %1 is the annex II amount for function 04, sub-function 122, in the same scaled units as
        // the expense rows.
        const QString funcao = "INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                               "Codigo_tabDespFuncSubFuncao, ValorLiqBimestre) VALUES ('200402', '04', '122', %1)";
        // 10000100 against the expense sum of 10000100 gives no problem.
        QTest::newRow("II equal to the cent") << QList<int>{2} << QStringList{despesa, funcao.arg(10000100)} << ""
                                             << QStringList{};
        // 10000200 - 10000100 = 100 units, exactly one cent, is enough to list the mismatch.
        QTest::newRow("II one cent apart")
            << QList<int>{2} << QStringList{despesa, funcao.arg(10000200)} << ""
            << QStringList{"I - Despesa / II - Desp. por Função|Valor(es) do Anexo 2 não confere(m) com o(s) de Despesa.|"
                           "Consolidar dados de Despesa com o Anexo II."};
        // With no annex II rows, only the missing movement is listed; no I/II comparison problem
        // comes with it.
        QTest::newRow("II without rows, I with expense")
            << QList<int>{2} << QStringList{despesa} << ""
            << QStringList{"II - Desp. por Função|Movimento do Anexo não informado.|Digitar informações do Anexo."};
        // Slot 1 with nothing typed lists two problems, revenue before expense.
        QTest::newRow("I without rows")
            << QList<int>{1} << QStringList{} << ""
            << QStringList{"I - Receita|Movimento de Receita não informado.|Digitar informações de Receita do Anexo I.",
                           "I - Despesa|Movimento não informado.|Digitar informações de Despesa do Anexo I."};

        QTest::newRow("IV line not in the catalogue")
            << QList<int>{4}
            << QStringList{"INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, NoBimestre) VALUES "
                           "('200402', 1, 10), ('200402', 99, 10), ('200401', 77, 10)"}
            << ""
            << QStringList{"IV - Rec. e Desp. Previdenciárias|Campo: 99 - Foi digitado um movimento para um campo inválido.|"
                           "Excluir o(s) registro(s) com este campo."};
        // Rows of another bimester alone count as no movement for 200402.
        QTest::newRow("IV without rows")
            << QList<int>{4} << QStringList{"INSERT INTO tabAnexo04Movimento (BimReferencia, Campo) VALUES ('200401', 1)"} << ""
            << QStringList{"IV - Rec. e Desp. Previdenciárias|Movimento do Anexo não informado.|Digitar informações do Anexo."};
        // Administration code 01 passes and 09 is listed as an invalid sphere.
        QTest::newRow("XX administration code not in the catalogue")
            << QList<int>{20}
            << QStringList{"INSERT INTO tabAnexo20Movimento (BimReferencia, Seq, Codigo_Adm, Exercicio_Atual) VALUES "
                           "('200402', 1, '01', 10), ('200402', 2, '09', 10)"}
            << ""
            << QStringList{"XX - Dem.Restos a Pagar|Campo: 09 - Foi digitado um movimento para uma esfera inválida.|"
                           "Excluir o(s) registro(s) com este campo."};
        QTest::newRow("III line of any month, month present")
            << QList<int>{3}
            << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('999', '052003', 1), ('3', '022004', 1)"}
            << ""
            << QStringList{"III - Rec. Corrente Líquida|Campo: 999 - Foi digitado um movimento para um campo inválido.|"
                           "Excluir o(s) registro(s) com este campo."};
        // A January 2004 row alone does not count as movement of bimester 02.
        QTest::newRow("III without the bimester's rows")
            << QList<int>{3} << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '012004', 1)"} << ""
            << QStringList{"III - Rec. Corrente Líquida|Movimento do Anexo não informado.|Digitar informações do Anexo."};
        // The window of bimester 02 writes March, April, TOT02 and PA02: a correct annex passes.
        QTest::newRow("III as its window writes bimester 02")
            << QList<int>{3}
            << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '032004', 1), ('3', '042004', 1), "
                           "('3', 'TOT02', 2), ('3', 'PA02', 0)"}
            << "" << QStringList{};
        // A line whose twelve months leave the range has no total: the annex is named.
        QTest::newRow("III, a line's twelve months out of range")
            << QList<int>{3}
            << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('116', '032004', 5000000000000000000), "
                           "('116', '042004', 5000000000000000000)"}
            << ""
            << QStringList{"III - Rec. Corrente Líquida|Soma dos valores do Anexo 3 fora da faixa de valores aceita.|"
                           "Corrigir os valores do Anexo 3."};
        // 5e18 + 4e18 = 9e18 still fits a signed 64-bit sum, whose maximum is about 9.22e18. The
        // April 2003 row falls before the twelve months summed, so its 9e18 is left out and
        // nothing is listed. The row above it, 5e18 + 5e18 = 1e19, does not fit.
        QTest::newRow("III, twelve months in range and a month before them")
            << QList<int>{3}
            << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('116', '032004', 5000000000000000000), "
                           "('116', '042004', 4000000000000000000), ('116', '042003', 9000000000000000000)"}
            << "" << QStringList{};
        // The TOT02 key alone is enough to count as the bimester's movement.
        QTest::newRow("III with the bimester's total only")
            << QList<int>{3} << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', 'TOT02', 1)"} << ""
            << QStringList{};
        // The bimester's first month (March 2004) alone is also enough.
        QTest::newRow("III with the bimester's first month only")
            << QList<int>{3} << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '032004', 1)"} << ""
            << QStringList{};
        // February is a month of bimester 01, not of bimester 02 (the key bb + year reads as month bb).
        QTest::newRow("III with month 02 only, in bimester 02")
            << QList<int>{3} << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '022004', 1)"} << ""
            << QStringList{"III - Rec. Corrente Líquida|Movimento do Anexo não informado.|Digitar informações do Anexo."};

        // TOT02 holds 1234560000, shown in the XV and XXII-B problems as 123.456,00. Both rows
        // using this fragment mark slot 3 due.
        const QString anexo03 = "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '022004', 1), "
                                "('3', 'TOT02', 1234560000)";
        const QString anexo15 = "INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES "
                                "('200402', 12, 500000000), ('200402', 13, %1)";
        // 1234550000 is shown as 123.455,00, one real below annex III, and the problem text
        // carries both figures.
        QTest::newRow("XV revenue differs from III")
            << QList<int>{3, 15} << QStringList{anexo03, anexo15.arg(1234550000)} << ""
            << QStringList{"XV - Despesa com Pessoal / III - RCL|Valor da RCL gravada (123.455,00) não confere com o Anexo 3 "
                           "(123.456,00). |Atualizar valor da RCL no Anexo XV."};
        // An exactly equal figure lists nothing.
        QTest::newRow("XV revenue agrees with III") << QList<int>{3, 15} << QStringList{anexo03, anexo15.arg(1234560000)} << ""
                                                    << QStringList{};
        // With slot 3 not due, even a recorded value of 1 is not compared, although the annex III
        // rows exist.
        QTest::newRow("XV revenue not compared when III is not due")
            << QList<int>{15} << QStringList{anexo03, anexo15.arg(1)} << "" << QStringList{};
        QTest::newRow("XXII-B revenue differs from III")
            << QList<int>{3, 23}
            << QStringList{anexo03, "INSERT INTO tabAnexo22bMovimento (BimReferencia, Campo, Valor) VALUES ('200402', 1, 0)"} << ""
            << QStringList{"XXII - Limites / III - RCL|Valor da RCL gravada (0,00) não confere com o Anexo 3 (123.456,00). |"
                           "Atualizar valor da RCL no Anexo XXII."};

        // Ends in "VALUES " so that row tuples can be appended directly.
        const QString empenho = "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Processo_Licitacao, "
                                "Elemento_Despesa, Valor_Empenhado) VALUES ";
        // Also ends in " VALUES " (8 characters), which chopped(8) strips when a later row turns
        // it into INSERT ... SELECT.
        const QString pagamento = "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                                  "Numero_Nota_Fiscal, Valor_Pago) VALUES ";
        // E1 has 1000000 committed and 600000 + 500000 = 1100000 paid across 200401 and 200402, so
        // payments of earlier bimesters count. E2 at 8.000,00 with no process is not listed, and
        // E3 at 8.000,01 with a blank process is. E4's ' 123/2004 ' is found in 'PROC 123/2004'.
        // E5 (element 319011) is not listed. E0 is listed for a 200401 payment without an invoice,
        // while E6 (element 339014) is not.
        QTest::newRow("XIV balance, bid and invoice rules")
            << QList<int>{14}
            << QStringList{empenho + "('200402', 'E1', 'P-1', '339030', 1000000), ('200402', 'E2', NULL, '449052', 80000000), "
                                     "('200402', 'E3', '  ', '449052', 80000100), ('200402', 'E4', ' 123/2004 ', '449052', 90000000), "
                                     "('200402', 'E5', NULL, '319011', 90000000), ('200401', 'E0', NULL, '339030', 1000000), "
                                     "('200401', 'E6', NULL, '339014', 1000000)",
                           pagamento + "('200401', 'E1', '1', '1', 'NF1', 600000), ('200402', 'E1', '2', '2', 'NF2', 500000), "
                                       "('200401', 'E0', '3', '3', NULL, 100000), ('200401', 'E6', '4', '4', NULL, 100000)",
                           "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'PROC 123/2004')"}
            << ""
            << QStringList{"XIV - Empenhos/Pagamentos/Anulações|Empenho: E1 - Soma de pagamentos e anulações maior que o valor "
                           "empenhado.|Corriga o valor empenhado ou o valor pago ou o valor anulado.",
                           "XIII - Licitações / XIV - Empenhos|Empenho: E3 - Valor do empenho (8.000,01) maior que R$ 8000,00 "
                           "s/ proc. de licitação|Verif. empenhos e cadastrar licitação destes.",
                           "XIV - Empenhos|Empenho: E0 - Pagamento sem número de nota fiscal|Verif. pagamentos e registrar o nº "
                           "da nota fiscal."};
        // Sums that leave the range of the amounts: the check names the annex and says so, in the
        // program's words (never the engine's), or lists the commitment whose payments exceed it.
        QTest::newRow("II against an annex I expense out of range")
            << QList<int>{2}
            << QStringList{"WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 999) "
                           "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                           "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                           "ValorLiqBimestre) SELECT '200402', '3', '3', printf('%02d', n / 100), printf('%02d', n % 100), "
                           "999999999999990000 FROM s",
                           funcao.arg(10000100)}
            << ""
            << QStringList{"I - Despesa|Soma dos valores do Anexo 1 fora da faixa de valores aceita.|Corrigir os valores do Anexo 1."};
        // Ten payments of 999999999999990000 total about 9.99e18, past the 64-bit maximum. Both
        // the per-commitment excess and the annex range problem are listed, in that order.
        QTest::newRow("XIV payments out of range")
            << QList<int>{14}
            << QStringList{empenho + "('200402', 'E1', 'P-1', '339030', 1000000)",
                           "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 10) "
                           "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                           "Numero_Nota_Fiscal, Valor_Pago) SELECT '200402', 'E1', n, n, 'NF', 999999999999990000 FROM s"}
            << ""
            << QStringList{"XIV - Empenhos/Pagamentos/Anulações|Empenho: E1 - Soma de pagamentos e anulações maior que o valor "
                           "empenhado.|Corriga o valor empenhado ou o valor pago ou o valor anulado.",
                           "XIV - Empenhos|Soma dos valores do Anexo 14 fora da faixa de valores aceita.|"
                           "Corrigir os valores do Anexo 14."};
        // Every row and every commitment in range, but the bimester's sum that the summary takes
        // is not: the annex is named, as a check names annex I, and nothing is generated.
        QTest::newRow("XIV payments of commitments in range, their sum out of range")
            << QList<int>{14}
            << QStringList{empenho + "('200402', 'E1', 'P-1', '339030', 9000000000000000000), "
                                     "('200402', 'E2', 'P-1', '339030', 9000000000000000000), "
                                     "('200402', 'E3', 'P-1', '339030', 9000000000000000000)",
                           "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 6) " + pagamento.chopped(8) +
                               " SELECT '200402', 'E' || ((n + 1) / 2), n, n, 'NF', 4000000000000000000 FROM s"}
            << ""
            << QStringList{"XIV - Empenhos|Soma dos valores do Anexo 14 fora da faixa de valores aceita.|"
                           "Corrigir os valores do Anexo 14."};
        // The other kinds of figures of the summary: annex I's revenue net of its deductions,
        // a register whose rows may be missing ("(NI)"), and a figure of two sums (the payroll's
        // base salaries and other benefits, each in range).
        const QString grande = QStringLiteral("%1").arg(qint64(5000000000000000000));
        // Two revenue rows of 5e18 sum to 1e19 and cannot be held. The expense rows are added so
        // that only the revenue's range problem is listed.
        QTest::newRow("I revenue out of range")
            << QList<int>{1}
            << QStringList{"INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) VALUES "
                           "('200402', '11120200', " + grande + "), ('200402', '11130000', " + grande + ")",
                           despesa}
            << "" << QStringList{"I - Receita|Soma dos valores do Anexo 1 fora da faixa de valores aceita.|Corrigir os valores do Anexo 1."};
        // Same overflow, 5e18 + 5e18, on annex XXI's agreement amounts.
        QTest::newRow("XXI agreements out of range")
            << QList<int>{21}
            << QStringList{"INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) VALUES "
                           "('200402', 'C1', '335041', " + grande + "), ('200402', 'C2', '335041', " + grande + ")"}
            << ""
            << QStringList{"XXI - Convênios|Soma dos valores do Anexo 21 fora da faixa de valores aceita.|Corrigir os valores do Anexo 21."};
        // A single payroll row whose base salary and benefits, 5e18 each, fit alone but not added
        // together.
        QTest::newRow("XXVII salaries and benefits, each in range, together out of range")
            << QList<int>{28}
            << QStringList{"INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, CodGrauInstrucao) VALUES ('200402', '11144477735', '01')",
                           "INSERT INTO tabAnexo27Movimento (BimReferencia, idAnexo27, Matricula, CPF, Vinculo, DataAdmissao, "
                           "SituacaoFuncional, VencimentoBase, TotalOutrasVantagens) VALUES ('200402', 1, 'M1', '11144477735', 'V', "
                           "'2001-03-01', 'A', " + grande + ", " + grande + ")"}
            << ""
            << QStringList{"XXVII - Informações do FUNDEF|Soma dos valores do Anexo 27 fora da faixa de valores aceita.|"
                           "Corrigir os valores do Anexo 27."};
        // With no rows the program asks whether to go on; answering No lists the missing movement.
        QTest::newRow("XIV without rows, answered No")
            << QList<int>{14} << QStringList{} << "N"
            << QStringList{"XIV - Empenhos|Movimento do Anexo não informado.|Digitar informações do Anexo."};
        // Answering Yes to the same question lists nothing.
        QTest::newRow("XIV without rows, answered Yes") << QList<int>{14} << QStringList{} << "S" << QStringList{};
        // Annex IX asks the same kind of question; No lists its missing movement.
        QTest::newRow("IX without rows, answered No")
            << QList<int>{9} << QStringList{} << "N"
            << QStringList{"IX - Regime de Previdência|Movimento do Anexo não informado.|Digitar informações do Anexo."};

        // Process P9 exists only in 200401, so the 200402 amendment A1 and participant that name
        // it are listed. A2 names P1, registered in 200402, and passes.
        QTest::newRow("XIII details without their process")
            << QList<int>{13}
            << QStringList{"INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'P9'), ('200402', 'P1')",
                           "INSERT INTO tabAnexo13Aditivos (BimReferencia, Numero_Processo, Numero_Aditivo) VALUES "
                           "('200402', 'P9', 'A1'), ('200402', 'P1', 'A2')",
                           "INSERT INTO tabAnexo13ItensMovimento (BimReferencia, Numero_Processo, CGC_Empresa_Participante) "
                           "VALUES ('200402', 'P9', '12345678000190')"}
            << ""
            << QStringList{"XIII - Aditivos|Aditivo: A1 - Licitação não cadastrada|Cadastrar a Licitação",
                           "XIII - Participantes|CGC Participante: 12345678000190 - Licitação não cadastrada|Cadastrar a Licitação"};
        // AD1 matches agreement C1 with element 335041. AD2 has the same process but element
        // 445042 and is listed, so both process and element must match.
        QTest::newRow("XXI amendment without its agreement")
            << QList<int>{21}
            << QStringList{"INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, Elemento_Despesa) VALUES "
                           "('200402', 'C1', '335041')",
                           "INSERT INTO tabAnexo21Aditivos (BimReferencia, Numero_Processo, Numero_Aditivo, Elemento_Despesa) "
                           "VALUES ('200402', 'C1', 'AD1', '335041'), ('200402', 'C1', 'AD2', '445042')"}
            << ""
            << QStringList{"XXI - Convênios|Número Aditivo: AD2 - Convênio não cadastrado|Cadastrar o convênio para o aditivo"};
        // Contract L-5 has no annex XIII bid. The amendment points to service 8 and the photo to
        // follow-up 7, neither of which exists. The amendment's date is shown as 15/03/2004.
        QTest::newRow("XXIII contract without bid, photo without follow-up")
            << QList<int>{24}
            << QStringList{"INSERT INTO tabAnexo23Obras (idObra, BimReferencia) VALUES (1, '200402')",
                           "INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, ProcessoLicitacao, CNPJ) VALUES "
                           "(1, 1, '200402', 'L-5', '12345678000190')",
                           "INSERT INTO tabAnexo23Acompanhamentos (idAcompanhamento, idServico, BimReferencia, SituacaoObra) "
                           "VALUES (1, 1, '200402', 'A')",
                           "INSERT INTO tabAnexo23Aditivos (idAditivo, idServico, BimReferencia, DataAditivo) VALUES "
                           "(1, 8, '200402', '2004-03-15')",
                           "INSERT INTO tabAnexo23Fotos (idFoto, idAcompanhamento, BimReferencia, Descricao) VALUES "
                           "(1, 7, '200402', 'Fachada')"}
            << ""
            << QStringList{"XXIII - Obras e Serviços/ XIII - Licitações|Processo L-5: Obra ou Serviço s/ proc. de licitação|"
                           "Verif. obras e cadastrar licitação destes",
                           "XXIII - Aditivos|Data Aditivo: 15/03/2004 - Cód. Contratada da Obra não cadastrado|"
                           "Cadastrar a Contratada da Obra",
                           "XXIII - Acompanhamento do Serviço|Descrição da Foto: Fachada - Acompanhamento não cadastrado|"
                           "Cadastrar a Contratada da Obra"};
        // The orphan account row is listed first. The question about the missing advance, answered
        // N, then adds the annex 25 missing-movement problem.
        QTest::newRow("XXV accounts without their advance, and no advance answered No")
            << QList<int>{26}
            << QStringList{"INSERT INTO tabAnexo25PrestacaoContas (BimReferencia, Numero_Processo, Elemento_Despesa, Seq) VALUES "
                           "('200402', 'S1', '339030', 2)"}
            << "N"
            << QStringList{"XXV - Relação de Concessão/Prestação de Contas Suprimentos e Fundos|: Número do ProcessoS1 / Seq.:2 - "
                           "Processo/Elemento de Despesa não cadastrado|Digitar informações do Anexo XXV.",
                           "XXV - Sup. Fundos|Movimento do Anexo 25 não informado.|Digitar informações do Anexo XXV."};
        // Account 5678-9 has one empty-string column and one NULL column and is listed twice, once
        // per empty column; the complete account is not listed.
        QTest::newRow("XXVI two empty columns of one account")
            << QList<int>{27}
            << QStringList{"INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente, Descricao_Conta, "
                           "Titular_Conta) VALUES ('200402', '001', '1234', '5678-9', '', NULL), "
                           "('200402', '001', '1234', '1111-1', 'Movimento', 'Prefeitura')"}
            << ""
            << QStringList{"XXVI - Cadastro de Contas Correntes|Conta Corrente: 5678-9 - Registro com Campo vazio|Preencher todos os Campos",
                           "XXVI - Cadastro de Contas Correntes|Conta Corrente: 5678-9 - Registro com Campo vazio|Preencher todos os Campos"};
        // No answer is queued, so annex XXVI lists its missing movement without asking a question.
        QTest::newRow("XXVI without rows")
            << QList<int>{27} << QStringList{} << ""
            << QStringList{"XXVI - Cadastro de Contas Correntes|Movimento do Anexo 26 não informado.|Digitar informações do Anexo XXVI."};
        // Thirteen columns per payroll tuple, appended after "VALUES ".
        const QString folha = "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, "
                              "CodCargo, CodNivelFuncional, CodLotacao, CodFormaIngresso, CodFormaAfastamento, SituacaoFuncional, "
                              "VencimentoBase) VALUES ";
        // The lotação, cargo and nível registers (L1, C1, N1 of 200402) that the payroll rows
        // below refer to.
        const QStringList cadastros27 = {
            "INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('L1', 'Escola', '200402')",
            "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('C1', 'Prof', '01', '200402')",
            "INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES ('N1', 'I', '200402')"};
        // The second person's grade 77 is not in the register. Row M2 has a CPF absent from
        // Pessoal, lotação LX, date 'xx' and a NULL base salary, each listed in that order after
        // the Pessoal problem. Its empty nível and NULL afastamento codes list nothing.
        QTest::newRow("XXVII registers and required fields")
            << QList<int>{28}
            << QStringList{"INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, CodGrauInstrucao) VALUES "
                           "('200402', '11144477735', '01'), ('200402', '22233344405', '77')"} +
                   cadastros27 +
                   QStringList{folha + "(1, '200402', 'M1', '11144477735', 'V', '2000-02-01', 'C1', 'N1', 'L1', '01', '', 'A', 100000)",
                               folha + "(2, '200402', 'M2', '99999999999', 'V', 'xx', 'C1', '', 'LX', '01', NULL, 'A', NULL)"}
            << ""
            << QStringList{"XXVII - Informações do FUNDEF - Pessoal|Cód. Grau Instrução: 77 - Grau de Instrução não encontrado no "
                           "cadastro.|Cadastrar o Grau de Instrução.",
                           "XXVII - Informações do FUNDEF - Folha de Pagamento|CPF: 99999999999 - CPF não existente no cadastro de "
                           "Pessoal.|Incluir o CPF no cadastro de pessoal.",
                           "XXVII - Informações do FUNDEF - Folha de Pagamento|Cód. Lotação: LX - Código Lotação não existente no "
                           "cadastro de Lotações.|Incluir a Lotação no cadastro de Lotações.",
                           "XXVII - Informações do FUNDEF - Folha de Pagamento|Data de Admissão Inválida.|Preencher Data de "
                           "Admissão na Tabela.",
                           "XXVII - Informações do FUNDEF - Folha de Pagamento|Vencimento Base em Branco.|Preencher o "
                           "VencimentoBase na Tabela."};

        // An admission date stored with a time of day is a date (a leap day too); an impossible
        // day, a year 0, another form or none is not. Each alone on a row that is otherwise whole.
        QStringList datas;
        // Eleven dates that must each give exactly one invalid-date problem; the expected list is
        // sized from this list.
        const QStringList invalidas = {"'2004-02-30'", "NULL", "'2003-02-29'", "'2004-04-31'", "'2004-13-01'", "'0000-01-01'",
                                       "'2004-2-1'", "' 2004-02-01'", "'20040201'", "20040201", "'01/02/2004'"};
        // The two valid forms come first, then the invalid ones. idAnexo27 and Matricula take
        // datas.size() + 1, so the rows are numbered 1 to 13 and stay distinct.
        for (const QString &d : QStringList{"'2000-02-01 00:00:00'", "'2004-02-29'"} + invalidas)
            datas << folha + QStringLiteral("(%1, '200402', 'M%1', '11144477735', 'V', %2, 'C1', 'N1', 'L1', '01', '', 'A', 1)")
                                 .arg(datas.size() + 1)
                                 .arg(d);
        // Only the eleven invalid dates are listed; the time-of-day and leap-day rows give
        // nothing.
        QTest::newRow("XXVII admission dates")
            << QList<int>{28}
            << QStringList{"INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, CodGrauInstrucao) VALUES ('200402', '11144477735', '01')"} +
                   cadastros27 + datas
            << ""
            << QStringList(invalidas.size(), "XXVII - Informações do FUNDEF - Folha de Pagamento|Data de Admissão Inválida.|"
                                             "Preencher Data de Admissão na Tabela.");

        // %1 takes the commitment number; these templates build the expected list of the combined
        // row below.
        const QString excedido = "XIV - Empenhos/Pagamentos/Anulações|Empenho: %1 - Soma de pagamentos e anulações maior que o "
                                 "valor empenhado.|Corriga o valor empenhado ou o valor pago ou o valor anulado.";
        // 9.000,00 is 90000000 / 10000, the amount of every commitment this template is used for.
        const QString semLicitacao = "XIII - Licitações / XIV - Empenhos|Empenho: %1 - Valor do empenho (9.000,00) maior que "
                                     "R$ 8000,00 s/ proc. de licitação|Verif. empenhos e cadastrar licitação destes.";
        // One entry per payment without an invoice, so a commitment with two such payments appears
        // twice.
        const QString semNota = "XIV - Empenhos|Empenho: %1 - Pagamento sem número de nota fiscal|Verif. pagamentos e registrar o "
                                "nº da nota fiscal.";
        // Shared prefix of every payroll problem; the texts must match the program's exactly,
        // spacing included.
        const QString folhaProblema = "XXVII - Informações do FUNDEF - Folha de Pagamento|";
        // Expected for a blank Matricula, whether NULL or made only of a non-breaking space as in
        // the combined row.
        const QString matricula = folhaProblema + "Matrícula Branco.|Preencher a Matrícula na Tabela.";
        const QString cpf = folhaProblema + "CPF  em Branco.|Preencher o CPF na Tabela.";
        const QString vinculo = folhaProblema + "Vínculo  em Branco.|Preencher o Vínculo na Tabela.";
        const QString data = folhaProblema + "Data de Admissão Inválida.|Preencher Data de Admissão na Tabela.";
        // Expected for a SituacaoFuncional that is only a tab or an ideographic space, as in rows
        // 2 and 3 of the combined row.
        const QString situacao = folhaProblema + "Situação Funcional em Branco.|Preencher a Situação Funcional na Tabela.";
        // Expected for a NULL base salary; the zero salary of row 3 in the combined row gives no
        // such problem.
        const QString vencimento = folhaProblema + "Vencimento Base em Branco.|Preencher o VencimentoBase na Tabela.";
        // Every kind of problem of the register checks at once, with the edges of their look-ups:
        // codes in another case (NOCASE), a process found by containment only, payments without an
        // invoice in every bimester, blanks of every kind and dates Qt does not take. The list,
        // its texts and its order are what the user reads.
        QTest::newRow("register problems of every kind at once")
            << QList<int>{14, 24, 28}
            << QStringList{
                   "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'PROC 123/2004'), "
                   "('200402', 'Proc 7/2004')",
                   empenho + "('200402', 'E01', 'proc 7/2004', '449052', 90000000), ('200402', 'E02', ' 123/2004 ', '449052', 90000000), "
                             "('200402', 'E03', '999/2004', '449052', 90000000), ('200402', 'E04', NULL, '449052', 90000000), "
                             "('200402', 'e05', NULL, '449052', 80000000), ('200402', 'E06', NULL, '339030', 500000000), "
                             "('200402', 'E07', NULL, '449014', 500000000), ('200402', 'E08', NULL, '339030', 1000000), "
                             "('200402', 'E09', NULL, '339030', 1000000), ('200402', 'E10', NULL, '339030', NULL), "
                             "('200401', 'E11', NULL, '449052', 1000000), ('200402', 'E12', NULL, '449052', 1000000), "
                             "('200401', 'E13', NULL, '339014', 1000000), ('200401', 'E14', NULL, '449041', 1000000), "
                             "('200402', 'E15', NULL, '449052', 1000000), ('200403', 'E16', NULL, '449052', 1000000)",
                   pagamento + "('200401', 'e08', '1', '1', 'NF', 600000), ('200402', 'E08', '2', '2', 'NF', 300000), "
                               "('200402', 'E09', '3', '3', 'NF', 1000000), ('200402', 'E10', '4', '4', 'NF', 10000), "
                               "('200401', 'E11', '5', '5', NULL, 1), ('200402', 'E12', '6', '6', '', 1), "
                               "('200402', 'E12', '7', '7', '  ', 1), ('200401', 'E13', '8', '8', NULL, 1), "
                               "('200401', 'E14', '9', '9', NULL, 1), ('200403', 'E15', '10', '10', NULL, 1), "
                               "('200403', 'E16', '11', '11', NULL, 1)",
                   "INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado) VALUES "
                   "('200402', 'E08', 'A1', 200000)",
                   "INSERT INTO tabAnexo23Obras (idObra, BimReferencia) VALUES (1, '200402')",
                   "INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, ProcessoLicitacao, CNPJ) VALUES "
                   "(1, 1, '200402', 'proc 123/2004', '1'), (2, 1, '200402', 'L-5', '2'), (3, 1, '200402', '', '3')",
                   "INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, CodGrauInstrucao) VALUES ('200402', '11144477735', '01'), "
                   "('200402', '22233344405', '77')",
                   "INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('L1', 'Escola', '200402'), "
                   "('L2', 'Creche', '200401')",
                   "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('C1', 'Prof', '01', '200402')",
                   "INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES ('N1', 'I', '200402')",
                   folha + "(1, '200402', 'M1', '11144477735', 'V', '2000-02-01', 'c1', 'n1', 'l1', '01', NULL, 'A', 1)",
                   folha + "(2, '200402', NULL, '99999999999', '  ', 'xx', '', 'NX', 'L2', '77', '', char(9), NULL)",
                   folha + "(3, '200402', char(160), NULL, 'V', '2004-02-30', 'C1', 'N1', '', NULL, '88', char(12288), 0)",
                   folha + "(4, '200402', 'M4', '11144477735', 'V', '2004-02-29 10:00:00', 'CX', 'N1', 'L1', '', '01', 'A', 1)",
                   folha + "(5, '200402', 'M5', '11144477735', 'V', '0000-01-01', 'C1', 'N1', 'L1', '01', NULL, 'A', 1)",
                   folha + "(6, '200402', 'M6', '11144477735', char(10), '2004-2-1', 'C1', 'N1', 'L1', '01', NULL, ' x', 1)",
                   folha + "(7, '200401', NULL, '99999999999', NULL, NULL, 'CX', 'NX', 'LX', '77', '88', NULL, NULL)",
                   folha + "(8, '200402', 'M8', '11144477735', 'V', '2004-13-05', 'C1', 'N1', 'L1', '01', NULL, 'A', 1)",
                   folha + "(9, '200402', 'M9', '11144477735', 'V', '2004-04-00', 'C1', 'N1', 'L1', '01', NULL, 'A', 1)"}
            << ""
            << QStringList{
                   excedido.arg("E08"), excedido.arg("E10"), semLicitacao.arg("E03"), semLicitacao.arg("E04"), semNota.arg("E11"),
                   semNota.arg("E12"), semNota.arg("E12"), semNota.arg("E16"),
                   "XXIII - Obras e Serviços/ XIII - Licitações|Processo L-5: Obra ou Serviço s/ proc. de licitação|"
                   "Verif. obras e cadastrar licitação destes",
                   "XXIII - Obras e Serviços/ XIII - Licitações|Processo : Obra ou Serviço s/ proc. de licitação|"
                   "Verif. obras e cadastrar licitação destes",
                   "XXVII - Informações do FUNDEF - Pessoal|Cód. Grau Instrução: 77 - Grau de Instrução não encontrado no cadastro.|"
                   "Cadastrar o Grau de Instrução.",
                   folhaProblema + "CPF: 99999999999 - CPF não existente no cadastro de Pessoal.|Incluir o CPF no cadastro de pessoal.",
                   folhaProblema + "Cód. Lotação: L2 - Código Lotação não existente no cadastro de Lotações.|"
                                   "Incluir a Lotação no cadastro de Lotações.",
                   folhaProblema + "Cód. Lotação:  - Código Lotação não existente no cadastro de Lotações.|"
                                   "Incluir a Lotação no cadastro de Lotações.",
                   folhaProblema + "Forma Ingresso: 77 - Código Forma Ingresso não existente no cadastro de Formas Ingresso.|"
                                   "Incluir a Forma Ingresso no cadastro de Formas Ingresso.",
                   folhaProblema + "Forma Afastamento: 88 - Código Forma Afastamento não existente no cadastro de Formas "
                                   "Afastamento.|Incluir a Forma Afastamento no cadastro de Formas Afastamento.",
                   folhaProblema + "Cargo: CX - Código Cargo não existente no cadastro de Cargos.|Incluir a Cargo no cadastro de Cargos.",
                   folhaProblema + "NX - Nível Funcional não existente no cadastro de Níveis Funcionais.|"
                                   "Incluir o Nível Funcional no cadastro de Níveis Funcionais.",
                   // row 2, then 3, 5, 6, 8 and 9, each in the order of its fields
                   matricula, vinculo, data, situacao, vencimento, matricula, cpf, data, situacao, data, vinculo, data, data,
                   data};

        // No slot is due, so only the three emptied responsible registers are listed, each with an
        // empty solution that leaves a trailing bar.
        QTest::newRow("responsible persons missing")
            << QList<int>{}
            << QStringList{"DELETE FROM tabResponsavelInformacao", "DELETE FROM tabResponsavelPreenchimento",
                           "DELETE FROM tabResponsavelContabilidade"}
            << ""
            << QStringList{"Resp. pela Informação|Registro não encontrado para o cadastro de responsável.|",
                           "Resp. pelo Preenchimento|Registro não encontrado para o cadastro de responsável.|",
                           "Resp. pela Contabilidade|Registro não encontrado para o cadastro de responsável.|"};
        // The CNPJ with dots, slash and dash is accepted as the same valid number.
        QTest::newRow("masked CNPJ is valid") << QList<int>{} << QStringList{"UPDATE tabChave SET CGC = '11.222.333/0001-81'"} << ""
                                              << QStringList{};
        // The same digits with the last check digit changed from 1 to 2 are refused.
        QTest::newRow("invalid CNPJ")
            << QList<int>{} << QStringList{"UPDATE tabChave SET CGC = '11222333000182'"} << ""
            << QStringList{"Órgão|CGC inválido para o órgão.|Retornar à tela de Configuração do Sistema."};
        // A NULL CNPJ gives the same text as an invalid one.
        QTest::newRow("missing CNPJ") << QList<int>{} << QStringList{"UPDATE tabChave SET CGC = NULL"} << ""
                                      << QStringList{"Órgão|CGC inválido para o órgão.|Retornar à tela de Configuração do Sistema."};
        // Dropping the table makes the annex 5 check fail. Its failure becomes a problem carrying
        // the database's text, and criticas() expects the failure "Erro ao Criticar Anexo 5" for
        // this tag.
        QTest::newRow("a check that cannot run blocks the generation")
            << QList<int>{5} << QStringList{"DROP TABLE tabAnexo05Movimento"} << ""
            << QStringList{"V - Resultado Nominal|Não foi possível verificar o anexo: A tabela 'tabAnexo05Movimento' não existe no banco de "
                           "dados.|"
                           "Corrigir a causa do erro e gerar o arquivo novamente."};
        // With no key row the responsible check cannot run. criticas() expects "Erro ao Criticar
        // Responsável." for this tag.
        QTest::newRow("missing key row blocks the generation")
            << QList<int>{} << QStringList{"DELETE FROM tabChave"} << ""
            << QStringList{"Órgão|Não foi possível verificar os responsáveis: Nenhum registro atual.|Retornar à tela de "
                           "Configuração do Sistema."};
    }

    // Builds the body, types the rows, queues the answers, runs every check on the due list, then
    // compares problems, answers, question texts and failures.
    void criticas()
    {
        QFETCH(QList<int>, devidos);
        QFETCH(QStringList, linhas);
        QFETCH(QString, respostas);
        QFETCH(QStringList, esperado);
        // Bimester 200402 is the open one, so rows marked 200401 or 200403 belong to other
        // bimesters.
        OrgaoTeste orgao(devidos, "200402");
        // ok() needs both the body opened by OrgaoTeste and a sound installation.
        QVERIFY(orgao.ok());
        // The rows go in after CarregaAnexosObrigatorios has run in the constructor, so the due
        // list is already loaded when they arrive.
        for (const QString &s : linhas) QVERIFY(OrgaoTeste::sql(s));
        // Owned by orgao; it records every message and hands out the queued answers.
        MessageRecorder &mensagens = orgao.mensagens;
        // Setting up the body must not have shown any message.
        QCOMPARE(mensagens.shown().size(), 0);
        // Any character other than 'S' queues No.
        for (QChar r : respostas) mensagens.answer(r == u'S' ? MsgAnswer::Yes : MsgAnswer::No);

        // Problems are appended in the order the checks find them, which is the order compared
        // below.
        ListaProblemas lista;
        // Questions go through askYesNo so the recorder answers them from the queue.
        Criticas criticas(dbOrgao(), gBimReferencia, &lista, QString(), [](const QString &t) { return askYesNo(t); });
        // Runs only the checks of the annexes marked due by the constructor's tabMenu rows.
        criticas.criticaTudo(gAnexoObrigatorio.data());

        QStringList achado;
        // Joins the three fields with '|', so an empty solution still ends in a bar.
        for (const Problema &p : lista) achado << p.anexo + u'|' + p.descricao + u'|' + p.solucao;
        // Order matters: a right set in another order fails.
        QCOMPARE(achado, esperado);
        // Every queued answer was asked for.
        QCOMPARE(mensagens.pendingAnswers(), 0);
        // No question was asked without a queued answer.
        QCOMPARE(mensagens.unexpectedQuestions(), 0);
        // The questions name the annex and ask whether to go on.
        for (const ShownMessage &m : mensagens.shown())
            if (m.buttons == MsgButtons::YesNo) QVERIFY(m.text.endsWith("\nDeseja prosseguir com a geração dos dados ?"));
        // A check that cannot run shows nothing itself: its failure is handed to the window.
        QStringList falhas;
        // Failures are kept apart from problems and are never shown by the checks themselves.
        for (const Criticas::Falha &f : criticas.falhas()) falhas << f.texto;
        // The data tag decides which failure list is expected.
        const QString caso = QTest::currentDataTag();
        // Only the "cannot run" and "missing key row" rows leave a failure; every other row must
        // leave none.
        QCOMPARE(falhas, caso.contains("cannot run")      ? QStringList{"Erro ao Criticar Anexo 5"}
                         : caso.contains("missing key row") ? QStringList{"Erro ao Criticar Responsável."}
                                                            : QStringList{});
        // Rows whose tag says "out of range" must show no message and ask no question at all.
        if (QString(QTest::currentDataTag()).contains("out of range")) QCOMPARE(mensagens.shown().size(), 0);
    }
};

KOVA_TEST_CLASS(TestCriticas)

#include "test_criticas.moc"
