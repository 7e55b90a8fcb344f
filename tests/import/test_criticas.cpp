// The checks of every record type: a table of files, the codes their log must hold in order,
// and the lines written.
#include "Gerador.h"
#include "ImportFixture.h"
#include "TestMain.h"

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
// Builds a whole import file: a header from the first record type listed in the annex's
// definition, the shared period kPeriodo and "P001", followed by the given detail lines in order.
QByteArray arquivoDe(Anexo anexo, const QByteArrayList &detalhes)
{
    return arquivo(cabecalho(definicao(anexo).tipos.first(), kPeriodo, QStringLiteral("P001")), detalhes);
}
// Stores commitment E9 for bimester 200401 with value 1000000. Rows that need a commitment from an
// earlier bimester run this as setup, so they can pay, annul or re-store E9.
const QString kOutroBim = QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                         "VALUES ('200401', 'E9', 1000000)");
} // namespace

// Data-driven checks. Each row of criticas_data imports one file into its own fixture, then
// compares the log codes, their order and the number of lines written.
class TesteCriticas : public QObject {
    Q_OBJECT
private slots:
    // Columns: anexo is the Anexo value as an int; preparo is SQL run before the import; linhas
    // are the detail lines; codigos are the log codes expected, in order; gravadas is the count of
    // lines written.
    void criticas_data()
    {
        QTest::addColumn<int>("anexo");
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QByteArrayList>("linhas");
        QTest::addColumn<QList<int>>("codigos");
        QTest::addColumn<int>("gravadas");
        // These single-letter constants are the Anexo values cast to int, because the "anexo"
        // column holds an int. L6 gives the six amounts that despesa and despfunc take.
        const int R = int(Anexo::Receita), D = int(Anexo::Despesa), F = int(Anexo::DespFunc), L = int(Anexo::Licitacao),
                  E = int(Anexo::Empenho), S = int(Anexo::Suprimento);
        // A revenue code that passes every check. The "stored code" row stores it as '11120200' to
        // make it collide.
        const QString x = QStringLiteral("11120200");
        using L6 = std::array<qint64, 6>;

        // Annex I revenue
        QTest::newRow("revenue: good") << R << QStringList() << QByteArrayList{receita(x)} << QList<int>{} << 1;
        // Negative amounts are accepted for this code: no code is logged and the line is written.
        QTest::newRow("revenue: deduction with negative amounts")
            << R << QStringList() << QByteArrayList{receita(QStringLiteral("91130200"), -100, -200, -50, -80)} << QList<int>{} << 1;
        // An aggregate code is refused with 104 alone.
        QTest::newRow("revenue: aggregate code") << R << QStringList() << QByteArrayList{receita(QStringLiteral("11120000"))}
                                                 << QList<int>{104} << 0;
        // The amounts 0, 0, 500, 400 give 109 in the "year below bimester" row. Here only 100
        // appears, so the remaining checks are skipped once the code is unknown.
        QTest::newRow("revenue: code outside the chart, no further check")
            << R << QStringList() << QByteArrayList{receita(QStringLiteral("12345678"), 0, 0, 500, 400)} << QList<int>{100} << 0;
        // A blank code logs 100 twice for one line.
        QTest::newRow("revenue: blank code") << R << QStringList() << QByteArrayList{receita(QString())} << QList<int>{100, 100} << 0;
        // With the last two amounts 500 and 400, the line is refused with 109.
        QTest::newRow("revenue: year below bimester") << R << QStringList() << QByteArrayList{receita(x, 0, 0, 500, 400)}
                                                      << QList<int>{109} << 0;
        // A repeat within one file: the first line is written and the second is refused with 105,
        // so gravadas is 1.
        QTest::newRow("revenue: same code twice") << R << QStringList() << QByteArrayList{receita(x), receita(x)}
                                                  << QList<int>{105} << 1;
        // A code already stored for '200402' refuses the file's line with the same 105 as a repeat
        // within the file.
        QTest::newRow("revenue: stored code") << R << QStringList{QStringLiteral(
                                                          "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES ('200402', '11120200')")}
                                              << QByteArrayList{receita(x)} << QList<int>{105} << 0;
        // Blanking the initial forecast and the yearly realised amount logs 103 and then 108.
        QTest::newRow("revenue: blank amounts")
            << R << QStringList()
            << QByteArrayList{receita(x).bytes(lei::receita::PrevistoInicial, "").bytes(lei::receita::RealizadoExercicio, "")}
            << QList<int>{103, 108} << 0;
        // The amount has a letter O among its digits, which gives 199 rather than a range code.
        QTest::newRow("revenue: letters in an amount") << R << QStringList()
                                                       << QByteArrayList{receita(x).bytes(lei::receita::PrevistoAtualizado, "0000000001O000")}
                                                       << QList<int>{199} << 0;
        // Cutting the line to 25 bytes loses the later fields, which logs 106, 107 and 108.
        QTest::newRow("revenue: short line") << R << QStringList() << QByteArrayList{receita(x).corta(25)}
                                             << QList<int>{106, 107, 108} << 0;

        // Annex I expense
        QTest::newRow("expense: good") << D << QStringList() << QByteArrayList{despesa(QStringLiteral("319011"))} << QList<int>{} << 1;
        // A blank six-character code logs 200 to 203, and then the same four codes again.
        QTest::newRow("expense: all codes blank") << D << QStringList() << QByteArrayList{despesa(QStringLiteral("      "))}
                                                  << QList<int>{200, 201, 202, 203, 200, 201, 202, 203} << 0;
        // Committed 50000 against 40000 gives 207.
        QTest::newRow("expense: committed above the year")
            << D << QStringList() << QByteArrayList{despesa(QStringLiteral("319011"), L6{1, 1, 50000, 40000, 0, 0})}
            << QList<int>{207} << 0;
        // Equal amounts pass, so the check refuses only a strictly greater committed value.
        QTest::newRow("expense: equal amounts pass")
            << D << QStringList() << QByteArrayList{despesa(QStringLiteral("319011"), L6{1, 1, 50000, 50000, 7, 7})} << QList<int>{} << 1;
        // The stored row '3', '1', '90', '11' matches the file's code 319011, so the line is
        // refused with 205.
        QTest::newRow("expense: stored") << D
                                         << QStringList{QStringLiteral(
                                                "INSERT INTO tabDespesaMovimento VALUES ('200402', '3', '1', '90', '11', 0, 0, 0, 0, 0, 0)")}
                                         << QByteArrayList{despesa(QStringLiteral("319011"))} << QList<int>{205} << 0;
        // Blanking the first value field gives 206.
        QTest::newRow("expense: blank appropriation")
            << D << QStringList() << QByteArrayList{despesa(QStringLiteral("319011")).bytes(lei::despesa::Valores[0], "")}
            << QList<int>{206} << 0;

        // Annex II
        QTest::newRow("function: good") << F << QStringList() << QByteArrayList{despfunc(QStringLiteral("04"), QStringLiteral("122"))}
                                        << QList<int>{} << 1;
        // The Annex II counterpart of the expense check: 50000 above 40000 gives 307.
        QTest::newRow("function: committed 500,00 above 400,00")
            << F << QStringList() << QByteArrayList{despfunc(QStringLiteral("04"), QStringLiteral("122"), L6{1, 1, 50000, 40000, 0, 0})}
            << QList<int>{307} << 0;
        // An unknown function and subfunction log 300 and 301 for the same line.
        QTest::newRow("function: unknown codes") << F << QStringList() << QByteArrayList{despfunc(QStringLiteral("ZZ"), QStringLiteral("ZZZ"))}
                                                 << QList<int>{300, 301} << 0;
        // A blank first value gives 306.
        QTest::newRow("function: blank appropriation")
            << F << QStringList() << QByteArrayList{despfunc(QStringLiteral("04"), QStringLiteral("122")).bytes(lei::despfunc::Valores[0], "")}
            << QList<int>{306} << 0;

        // Annex XIII
        const QString p = QStringLiteral("P1");
        // A process, two participants (one with the default document, one with the CPF
        // 11144477735), and an amendment are all written.
        QTest::newRow("bids: process, participants, amendment")
            << L << QStringList()
            << QByteArrayList{processo(p), participante(p), participante(p, QStringLiteral("11144477735")), aditivo(p)}
            << QList<int>{} << 4;
        // P1 already stored for 200401 refuses the file's process with 605.
        QTest::newRow("bids: process stored in an earlier bimester")
            << L << QStringList{QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'P1')")}
            << QByteArrayList{processo(p)} << QList<int>{605} << 0;
        // Codes follow the line order: 631, 631, then 630. All three participants are refused, so
        // only the process is written.
        QTest::newRow("bids: wrong CPF, 12 digits, wrong CNPJ")
            << L << QStringList()
            << QByteArrayList{processo(p), participante(p, QStringLiteral("11144477736")),
                              participante(p, QStringLiteral("111444777351")), participante(p, QStringLiteral("11222333000182"))}
            << QList<int>{631, 631, 630} << 1;
        // A participant whose process is not in the file logs 636.
        QTest::newRow("bids: participant of an unknown process")
            << L << QStringList() << QByteArrayList{processo(p), participante(QStringLiteral("P2"))} << QList<int>{636} << 1;
        // The process is refused with 602. Its participant and amendment then log 636 and 666, the
        // same codes an unknown process gives.
        QTest::newRow("bids: refused process refuses its children")
            << L << QStringList() << QByteArrayList{processo(p, QStringLiteral("10/02/2004"), QString()), participante(p), aditivo(p)}
            << QList<int>{602, 636, 666} << 0;
        // A process refused because it is stored (605) also takes its participant down with 636.
        QTest::newRow("bids: process refused as stored refuses its children")
            << L << QStringList{QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'P1')")}
            << QByteArrayList{processo(p), participante(p)} << QList<int>{605, 636} << 0;
        // An amendment of P1, stored for 200401, is taken even though P1 is not in the file. Both
        // lines are written.
        QTest::newRow("bids: amendment of a process of an earlier bimester")
            << L << QStringList{QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'P1')")}
            << QByteArrayList{processo(QStringLiteral("P3")), aditivo(p)} << QList<int>{} << 2;
        // A blank value gives 661 and "12A" gives 699. Only the process is written.
        QTest::newRow("bids: amendment without value, with letters")
            << L << QStringList()
            << QByteArrayList{processo(p), aditivo(p).bytes(lei::licitacao::aditivo::Valor, ""),
                              aditivo(p, QStringLiteral("AD-2")).bytes(lei::licitacao::aditivo::Valor, "12A")}
            << QList<int>{661, 699} << 1;
        // 31/02/2004 is refused with 601, while P2 is written. The amendment of P2 dated
        // "xx/03/2004" is refused with 662.
        QTest::newRow("bids: invalid dates") << L << QStringList()
                                             << QByteArrayList{processo(p, QStringLiteral("31/02/2004")), processo(QStringLiteral("P2")),
                                                               aditivo(QStringLiteral("P2"), QStringLiteral("AD-1"), 1, QStringLiteral("xx/03/2004"))}
                                             << QList<int>{601, 662} << 1;
        // A blank date raises no date code.
        QTest::newRow("bids: blank date is no date") << L << QStringList() << QByteArrayList{processo(p, QString())} << QList<int>{} << 1;
        // Two lines of record type '4', 230 bytes long, one naming P1, log a single 600 between
        // them. Only the process is written.
        QTest::newRow("bids: other record type") << L << QStringList()
                                                 << QByteArrayList{processo(p), Linha('4', 230).texto(lei::licitacao::Processo, p),
                                                                   Linha('4', 230)}
                                                 << QList<int>{600} << 1;
        // An unknown modality and legal basis log 606 and then 607.
        QTest::newRow("bids: unknown modality and legal basis")
            << L << QStringList() << QByteArrayList{processo(p, QStringLiteral("10/02/2004"), QStringLiteral("Obra"), QStringLiteral("77"), QStringLiteral("77"))}
            << QList<int>{606, 607} << 0;

        // Annex XIV
        const QString e = QStringLiteral("E1");
        // A commitment, its payment and its annulment are all written.
        QTest::newRow("commitments: commitment, payment, annulment")
            << E << QStringList() << QByteArrayList{empenho(e), pagamento(e), anulacao(e)} << QList<int>{} << 3;
        // E9 already stored by kOutroBim refuses the file's E9 with 405.
        QTest::newRow("commitments: stored in an earlier bimester")
            << E << QStringList{kOutroBim} << QByteArrayList{empenho(QStringLiteral("E9"))} << QList<int>{405} << 0;
        // A payment may refer to a commitment stored in an earlier bimester.
        QTest::newRow("commitments: payment of an earlier bimester's commitment")
            << E << QStringList{kOutroBim} << QByteArrayList{empenho(e), pagamento(QStringLiteral("E9"))} << QList<int>{} << 2;
        // Payment and annulment of a commitment that is not in the file give 436 and 466.
        QTest::newRow("commitments: payment and annulment of an unknown commitment")
            << E << QStringList() << QByteArrayList{empenho(e), pagamento(QStringLiteral("E2")), anulacao(QStringLiteral("E2"))}
            << QList<int>{436, 466} << 1;
        // Document type "0" with this number refuses the commitment with 410. Its children then
        // log 436 and 466, as if the commitment were unknown.
        QTest::newRow("commitments: refused commitment refuses its payments")
            << E << QStringList() << QByteArrayList{empenho(e, 100, QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("11222333000182")), pagamento(e), anulacao(e)}
            << QList<int>{410, 436, 466} << 0;
        // Repeated payment and annulment keys give 435 and 465. The first of each is written, so
        // gravadas is 3.
        QTest::newRow("commitments: same payment and annulment twice")
            << E << QStringList() << QByteArrayList{empenho(e), pagamento(e), pagamento(e), anulacao(e), anulacao(e)}
            << QList<int>{435, 465} << 3;
        // Blank payment keys log 430 and 431, and a blank annulment key logs 460. Only the
        // commitment is written.
        QTest::newRow("commitments: blank keys") << E << QStringList()
                                                 << QByteArrayList{empenho(e), pagamento(e, QString(), QString()), anulacao(e, QString())}
                                                 << QList<int>{430, 431, 460} << 1;
        // The expense code ZZZZZZ logs four codes, 406 to 409, for one line.
        QTest::newRow("commitments: unknown expense code")
            << E << QStringList() << QByteArrayList{empenho(e, 100, QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("11222333000181"), QString(), QStringLiteral("ZZZZZZ"))}
            << QList<int>{406, 407, 408, 409} << 0;
        // Of the four commitments, two are refused, logging 411 and then 410 in line order, and
        // two are written.
        QTest::newRow("commitments: CPF documents")
            << E << QStringList()
            << QByteArrayList{empenho(e, 100, QStringLiteral("O"), QStringLiteral("1"), QStringLiteral("11144477735")),
                              empenho(QStringLiteral("E2"), 100, QStringLiteral("O"), QStringLiteral("1"), QStringLiteral("11144477736")),
                              empenho(QStringLiteral("E3"), 100, QStringLiteral("O"), QStringLiteral("1"), QStringLiteral("11222333000182")),
                              empenho(QStringLiteral("E4"), 100, QStringLiteral("O"), QStringLiteral("2"), QStringLiteral("123"))}
            << QList<int>{411, 410} << 2;
        // Naming bid process L-7 when it is not stored in tabAnexo13Movimento gives 412.
        QTest::newRow("commitments: bid process not stored")
            << E << QStringList() << QByteArrayList{empenho(e, 100, QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("11222333000181"), QStringLiteral("L-7"))}
            << QList<int>{412} << 0;
        // The same commitment is accepted once L-7 is stored.
        QTest::newRow("commitments: bid process stored")
            << E << QStringList{QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'L-7')")}
            << QByteArrayList{empenho(e, 100, QStringLiteral("O"), QStringLiteral("0"), QStringLiteral("11222333000181"), QStringLiteral("L-7"))}
            << QList<int>{} << 1;
        // Blank commitment value gives 413, blank payment value 433, and "1x" in an annulment 499.
        // Only E2 is written.
        QTest::newRow("commitments: amounts blank or with letters")
            << E << QStringList()
            << QByteArrayList{empenho(e).bytes(lei::empenho::empenho::Valor, ""), empenho(QStringLiteral("E2")),
                              pagamento(QStringLiteral("E2")).bytes(lei::empenho::pagamento::Valor, ""),
                              anulacao(QStringLiteral("E2")).bytes(lei::empenho::anulacao::Valor, "1x")}
            << QList<int>{413, 433, 499} << 1;
        // A blank commitment number gives 400 alone.
        QTest::newRow("commitments: blank number") << E << QStringList() << QByteArrayList{empenho(QString())} << QList<int>{400} << 0;
        // A commitment's payments and annulments of every bimester together stay within the
        // greatest amount (or the commitment's value, when greater), line by line.
        const qint64 maior = 99'999'999'999'999;
        // Builds payments with distinct keys OB1/NP1, OB2/NP2 and so on, so that repeats (435)
        // never mix with the amount check.
        const auto pagamentos = [&](const QString &numero, std::initializer_list<qint64> valores) {
            QByteArrayList l;
            int i = 0;
            for (qint64 v : valores) {
                ++i;
                l << pagamento(numero, QStringLiteral("OB%1").arg(i), QStringLiteral("NP%1").arg(i), v);
            }
            return l;
        };
        // The limit is max(maior, 10000), which is maior. The first payment brings the total to
        // maior. Each further maior would double it, so it gets 437. The commitment and one
        // payment are written.
        QTest::newRow("commitments: three payments of the greatest amount on 100,00")
            << E << QStringList() << QByteArrayList{empenho(e, 10000)} + pagamentos(e, {maior, maior, maior}) << QList<int>{437, 437} << 2;
        // (A negative amount of the file has thirteen digits.)
        const qint64 devolvido = -9'999'999'999'999;
        // Trace: maior is taken (total maior); maior is refused with 437; devolvido is taken
        // (total 90,000,000,000,000); -devolvido is taken (total maior again); 1 is refused with
        // 437. That makes 4 lines written.
        QTest::newRow("commitments: a payment taken back lets the next one in")
            << E << QStringList() << QByteArrayList{empenho(e, 10000)} + pagamentos(e, {maior, maior, devolvido, -devolvido, 1})
            << QList<int>{437, 437} << 4;
        // A payment of E9 stored for 200401. Its value is given by arg, so rows can vary it.
        const QString pagoAntes = QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, "
                                                 "Numero_NP, Valor_Pago) VALUES ('200401', 'E9', 'OB', 'NP', %1)");
        // The stored value 9999999999999900 equals maior times 100. An annulment of 1 on E9 is
        // refused with 467, and an annulment of -1 is taken.
        QTest::newRow("commitments: annulment beyond a payment stored in an earlier bimester")
            << E << QStringList{kOutroBim, pagoAntes.arg(QStringLiteral("9999999999999900"))}
            << QByteArrayList{empenho(e), anulacao(QStringLiteral("E9"), QStringLiteral("NA1"), 1),
                              anulacao(QStringLiteral("E9"), QStringLiteral("NA2"), -1)}
            << QList<int>{467} << 2;
        // The stored payment is minus maior times 100. A further -1 is refused with 437, and +1 is
        // taken. The lower bound is -maior, mirroring the upper one.
        QTest::newRow("commitments: negative totals beyond the greatest amount")
            << E << QStringList{kOutroBim, pagoAntes.arg(QStringLiteral("-9999999999999900"))}
            << QByteArrayList{empenho(e)} + pagamentos(QStringLiteral("E9"), {-1, 1}) << QList<int>{437} << 2;
        // The two stored payments of 6000000000000000000 sum beyond the range of qint64. E9's
        // payment of 1 is still refused with 437. E8's 500 does not count toward E9, and E1's own
        // payment is taken.
        QTest::newRow("commitments: a stored total beyond every amount refuses any further payment")
            << E << QStringList{kOutroBim, pagoAntes.arg(QStringLiteral("6000000000000000000")),
                                pagoAntes.arg(QStringLiteral("6000000000000000000")).replace(QStringLiteral("'OB'"), QStringLiteral("'OB2'")),
                                pagoAntes.arg(QStringLiteral("500")).replace(QStringLiteral("'E9'"), QStringLiteral("'E8'"))}
            << QByteArrayList{empenho(e), pagamento(e), pagamento(QStringLiteral("E9"), QStringLiteral("OB3"), QStringLiteral("NP3"), 1)}
            << QList<int>{437} << 2;
        // The stored value 29999999999999700 is three times maior times 100. This commitment's
        // value exceeds maior, so it becomes the limit: three payments of maior fit, and the final
        // 1 is refused with 437.
        QTest::newRow("commitments: a commitment above the greatest amount takes payments up to its value")
            << E
            << QStringList{QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                          "VALUES ('200401', 'E9', 29999999999999700)")}
            << QByteArrayList{empenho(e)} + pagamentos(QStringLiteral("E9"), {maior, maior, maior, 1}) << QList<int>{437} << 4;
        // A reinforcement of a commitment that is not in the file gives 495.
        QTest::newRow("commitments: reinforcement of an unknown commitment")
            << E << QStringList() << QByteArrayList{empenho(e), reforco(QStringLiteral("E7"), 500)} << QList<int>{495} << 1;

        // Annex XXV
        const QString s = QStringLiteral("S1");
        // An advance and its rendering are both written.
        QTest::newRow("advances: advance and rendering") << S << QStringList() << QByteArrayList{suprimento(s), prestacao(s)} << QList<int>{} << 2;
        // S1 already stored for 200401 refuses the file's S1 with 705.
        QTest::newRow("advances: stored in an earlier bimester")
            << S << QStringList{QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa) VALUES ('200401', 'S1', '339030')")}
            << QByteArrayList{suprimento(s)} << QList<int>{705} << 0;
        // A rendering may refer to an advance stored in an earlier bimester.
        QTest::newRow("advances: rendering of an earlier bimester's advance")
            << S << QStringList{QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa) VALUES ('200401', 'S1', '339030')")}
            << QByteArrayList{suprimento(QStringLiteral("S2")), prestacao(s)} << QList<int>{} << 2;
        // A rendering with sequence 1 is already stored for S1. The file's rendering numbered "01"
        // matches it and gets 735.
        QTest::newRow("advances: rendering number stored as 1")
            << S
            << QStringList{QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa) VALUES ('200401', 'S1', '339030')"),
                           QStringLiteral("INSERT INTO tabAnexo25PrestacaoContas (BimReferencia, Numero_Processo, Elemento_Despesa, Seq) VALUES ('200401', 'S1', '339030', 1)")}
            << QByteArrayList{suprimento(QStringLiteral("S2")), prestacao(s, QStringLiteral("339030"), QStringLiteral("01"))}
            << QList<int>{735} << 1;
        // A rendering number of two blanks gives 734.
        QTest::newRow("advances: rendering without number") << S << QStringList()
                                                            << QByteArrayList{suprimento(s), prestacao(s, QStringLiteral("339030"), QStringLiteral("  "))}
                                                            << QList<int>{734} << 1;
        // The date 99/99/2004 refuses the advance with 702, and its rendering follows with 736.
        QTest::newRow("advances: refused advance refuses its renderings")
            << S << QStringList() << QByteArrayList{suprimento(s, QStringLiteral("339030"), QStringLiteral("E1"), 100, QStringLiteral("99/99/2004")), prestacao(s)}
            << QList<int>{702, 736} << 0;
        // The blank advance logs 700 and 701. The rendering's dates "1/1" and "x" log 732 and 733.
        // Only S1 is written.
        QTest::newRow("advances: blank keys and dates")
            << S << QStringList()
            << QByteArrayList{suprimento(QString(), QString()), suprimento(s),
                              prestacao(s, QStringLiteral("339030"), QStringLiteral("02"), QStringLiteral("1/1"), QStringLiteral("x"))}
            << QList<int>{700, 701, 732, 733} << 1;
        // 706 is logged before 704, so the log follows the check order rather than code order.
        QTest::newRow("advances: unknown legal basis, blank value")
            << S << QStringList() << QByteArrayList{suprimento(s, QStringLiteral("339030"), QStringLiteral("E1"), 1, QStringLiteral("03/02/2004"), QStringLiteral("ZZ")).bytes(lei::suprimento::concessao::Valor, "")}
            << QList<int>{706, 704} << 0;
    }
    // Each row gets a fresh fixture. A failed setup statement stops the row before the import.
    void criticas()
    {
        QFETCH(int, anexo);
        QFETCH(QStringList, preparo);
        QFETCH(QByteArrayList, linhas);
        QFETCH(QList<int>, codigos);
        QFETCH(int, gravadas);
        ImportFixture f;
        QVERIFY(f.ok());
        for (const QString &sql : preparo) QVERIFY(f.sql(sql));
        // The annex travels as an int through the table and is turned back into Anexo here.
        const Resultado r = f.importa(Anexo(anexo), arquivoDe(Anexo(anexo), linhas));
        QCOMPARE(f.codigosLog(Anexo(anexo)), codigos);
        QCOMPARE(r.gravadas, gravadas);
        // The import ends in Sucesso exactly when the row expects no codes, and in ComRecusas
        // otherwise.
        QCOMPARE(r.fim, codigos.isEmpty() ? Resultado::Fim::Sucesso : Resultado::Fim::ComRecusas);
    }

    // Annex XXV advances must name a stored commitment only when annex XIV is due.
    void suprimentoPedeEmpenhoQuandoAnexo14Devido_data()
    {
        // devolvido sets whether annex XIV is due; codigos is the log expected for an advance
        // naming the unknown commitment E404.
        QTest::addColumn<bool>("devido");
        QTest::addColumn<QList<int>>("codigos");
        QTest::newRow("annex XIV due") << true << QList<int>{703};
        QTest::newRow("annex XIV not due") << false << QList<int>{};
    }
    // Each row writes gAnexoObrigatorio[14] itself before importing, so its outcome depends on
    // that row's value alone.
    void suprimentoPedeEmpenhoQuandoAnexo14Devido()
    {
        QFETCH(bool, devido);
        QFETCH(QList<int>, codigos);
        ImportFixture f;
        QVERIFY(f.ok());
        gAnexoObrigatorio[14] = devido ? 1 : 0;
        // E404 is not stored yet, so when annex XIV is due the advance is refused with 703.
        f.importa(Anexo::Suprimento, arquivoDe(Anexo::Suprimento, {suprimento(QStringLiteral("S1"), QStringLiteral("339030"), QStringLiteral("E404"))}));
        QCOMPARE(f.codigosLog(Anexo::Suprimento), codigos);
        // A refused advance leaves tabAnexo25Movimento empty; an accepted one leaves a single row.
        QCOMPARE(f.conta(QStringLiteral("tabAnexo25Movimento")), codigos.isEmpty() ? 1 : 0);
        // With the commitment stored in an earlier bimester the advance is taken.
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES ('200401', 'E404')")));
        // A new advance number, S7, avoids a repeat of S1, so the count grows by exactly one in
        // both rows: 2 when S1 was taken, 1 when it was refused.
        f.importa(Anexo::Suprimento, arquivoDe(Anexo::Suprimento, {suprimento(QStringLiteral("S7"), QStringLiteral("339030"), QStringLiteral("E404"))}));
        QCOMPARE(f.conta(QStringLiteral("tabAnexo25Movimento")), codigos.isEmpty() ? 2 : 1);
    }
};

KOVA_TEST_CLASS(TesteCriticas)
#include "test_criticas.moc"
