// Annex XI through its window: the municipal bimester rebuilt from annexes I and II, the grids
// that change only the window, the deductions and the limit table, "&Gravar" and the next
// opening, the state layout typed by hand, and the submission's check of the slot.
#include "Anexo22aDados.h"
#include "Demonstrativo.h"
#include "Criticas.h"
#include "Failure.h"
#include "JanelaMinimos.h"
#include "Report.h"
#include "TestMain.h"
#include "frmAnexo11.h"

#include <QTabWidget>

using namespace kova;
using namespace kova::test;

namespace {
enum { Inicial = 2, Atualizada = 3, NoBimestre = 4, AteOBimestre = 5, Percentual = 6 };

ListaProblemas criticas(int slot)
{
    ListaProblemas p;
    Criticas(dbOrgao(), gBimReferencia, &p).CriticaAnexo(slot);
    return p;
}
} // namespace

class TestAnexo11 : public JanelaMinimos {
    Q_OBJECT

    frmAnexo11 *janela() const { return qobject_cast<frmAnexo11 *>(w.data()); }
    DataGrid *receita() const { return janela()->GridRecEduca(); }
    DataGrid *despesa() const { return janela()->GridDespEduca(); }
    QStringList valores(DataGrid *g, int row) const
    {
        QStringList t;
        for (int c = Inicial; c <= Percentual; ++c) t << g->text(row, c);
        return t;
    }

private slots:
    void cleanup() { fecha(); }

    // A municipal body: the revenue rows come from annex I with their factors, the sub-function
    // boxes from annex II's function 12, and the totals follow.
    void municipalTrazAnexos1e2()
    {
        QVERIFY(abreCorpo(QStringLiteral("200402")));
        QVERIFY(receitaAnexo1(QStringLiteral("17210102"), {1000, 1000, 400, 1000}));
        QVERIFY(receitaAnexo1(QStringLiteral("11120200"), {200, 200, 50, 100}));
        QVERIFY(receitaAnexo1(QStringLiteral("95000000"), {-300, -300, -100, -300}));
        QVERIFY(receitaAnexo1(QStringLiteral("17240100"), {500, 500, 100, 200}));
        QVERIFY(funcaoAnexo2(QStringLiteral("12"), QStringLiteral("361"), {300, 320, 40, 90}));
        QVERIFY(funcaoAnexo2(QStringLiteral("12"), QStringLiteral("122"), {50, 50, 7, 15}));
        QVERIFY(funcaoAnexo2(QStringLiteral("10"), QStringLiteral("301"), {900, 900, 90, 90}));
        QVERIFY(mostra(new frmAnexo11));
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XI - Demonstrativo das Rec. e Desp. c/ Manut. e Desenv. do Ensino"));
        QCOMPARE(w->paginas()->objectName(), QStringLiteral("SSTab1"));
        QCOMPARE(w->paginas()->currentIndex(), 0);
        QCOMPARE(receita()->rowCount(), 24);
        QCOMPARE(despesa()->rowCount(), 11);
        QCOMPARE(receita()->text(6, 1), QStringLiteral("Cota-Parte FPM (85%)"));
        QCOMPARE(valores(receita(), 6), (QStringList{"850,00", "850,00", "340,00", "850,00", "100,00"}));
        QCOMPARE(valores(receita(), 10), (QStringList{"300,00", "300,00", "100,00", "300,00", "100,00"}));
        // R1 = R2 + R6, V = R1 + R15 - R11.
        QCOMPARE(receita()->text(0, AteOBimestre), QStringLiteral("1.250,00"));
        QCOMPARE(receita()->text(23, AteOBimestre), QStringLiteral("1.150,00"));
        QCOMPARE(txt("txt1l"), QStringLiteral("300,00"));
        QCOMPARE(txt("txt1o"), QStringLiteral("90,00"));
        QCOMPARE(txt("txt1p"), QStringLiteral("0,28"));
        QCOMPARE(txt("txt8m"), QStringLiteral("50,00"));
        QCOMPARE(txt("labTotal_O"), QStringLiteral("105,00"));
        // XI = |II - IV| = |200 - 300|.
        QCOMPARE(txt("lblCalc_1"), QStringLiteral("100,00"));
        QVERIFY(rec->shown().isEmpty());
    }

    // The deductions and sub-functions typed, the bimester saved as 49 rows, and the next
    // opening: the typed deductions survive, the sub-function rows follow annex II again.
    void gravaEReabre()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(receitaAnexo1(QStringLiteral("11120200"), {4000, 4000, 4000, 4000}));
        QVERIFY(funcaoAnexo2(QStringLiteral("12"), QStringLiteral("361"), {0, 200, 0, 50}));
        QVERIFY(mostra(new frmAnexo11));
        digita(QStringLiteral("txt36"), QStringLiteral("10"));
        digita(QStringLiteral("txt38"), QStringLiteral("20"));
        digita(QStringLiteral("txt39"), QStringLiteral("30"));
        digita(QStringLiteral("txt40"), QStringLiteral("40"));
        QCOMPARE(txt("txt37"), QStringLiteral("50,00"));
        QCOMPARE(txt("lblcal3_0"), QStringLiteral("100,00"));
        digita(QStringLiteral("txt3m"), QStringLiteral("200"));
        digita(QStringLiteral("txt3o"), QStringLiteral("50"));
        QCOMPARE(txt("txt3p"), QStringLiteral("0,25"));
        // D2 (VI) 600 and D6 (IX) 300 in the expense grid, within their updated dotation.
        digitaNaGrade(despesa(), 1, Atualizada, QStringLiteral("1000"));
        digitaNaGrade(despesa(), 1, AteOBimestre, QStringLiteral("600"));
        digitaNaGrade(despesa(), 5, Atualizada, QStringLiteral("300"));
        digitaNaGrade(despesa(), 5, AteOBimestre, QStringLiteral("300"));
        QVERIFY(rec->shown().isEmpty());
        QCOMPARE(despesa()->text(0, AteOBimestre), QStringLiteral("600,00"));
        QCOMPARE(despesa()->text(4, AteOBimestre), QStringLiteral("300,00"));
        QCOMPARE(despesa()->text(10, AteOBimestre), QStringLiteral("900,00"));
        // XVI = D2 + D3 + D5 + XI - XV = 600 + 300 - 100; I = 4.000; XII = 900.
        QCOMPARE(txt("lblcal4_0"), QStringLiteral("800,00"));
        QCOMPARE(txt("lblCalc_2"), QStringLiteral("900,00"));
        QCOMPARE(txt("lblCalc_3"), QStringLiteral("20,00"));
        // (900 - 10 - 20 - 40) / (4.000 x 0,25)
        QCOMPARE(txt("lblCalc_4"), QStringLiteral("83,00"));
        QCOMPARE(txt("lblCalc_5"), QStringLiteral("100,00"));
        QCOMPARE(txt("lblCalc_6"), QStringLiteral("22,50"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo11Movimento")), 49);
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 37), QStringLiteral("50,00"));
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 41), QStringLiteral("-"));
        QCOMPARE(BudgetFixture::rows("SELECT Percentual FROM tabAnexo11Movimento WHERE BimReferencia = '200401' AND Campo IN (41, 44) "
                                     "ORDER BY Campo")
                     .value(0)
                     .value(0)
                     .toDouble(),
                 100.0);
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 26), QStringLiteral("600,00"));
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 35), QStringLiteral("900,00"));

        reabre([] { return new frmAnexo11; });
        for (const char *n : {"txt36", "txt38", "txt39", "txt40"})
            QVERIFY2(txt(QString::fromLatin1(n)) != QLatin1String("0,00"), n);
        QCOMPARE(txt("txt37"), QStringLiteral("50,00"));
        QCOMPARE(txt("lblcal3_0"), QStringLiteral("100,00"));
        QCOMPARE(despesa()->text(1, AteOBimestre), QStringLiteral("600,00"));
        QCOMPARE(txt("lblCalc_3"), QStringLiteral("20,00"));
        // Row 44 (sub-function 3) is rebuilt from annex II, which has none.
        QCOMPARE(txt("txt3m"), QStringLiteral("0,00"));
        QCOMPARE(txt("txt1m"), QStringLiteral("200,00"));
        QVERIFY(criticas(11).isEmpty());
    }

    // The sub-function table's (f/e) is a ratio on every row and on the total, in the window
    // and in the printed report of the stored bimester alike.
    void subfuncoesNaMesmaEscalaNoRelatorio()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(funcaoAnexo2(QStringLiteral("12"), QStringLiteral("361"), {0, 400, 0, 75}));
        QVERIFY(funcaoAnexo2(QStringLiteral("12"), QStringLiteral("362"), {0, 400, 0, 230}));
        QVERIFY(mostra(new frmAnexo11));
        QCOMPARE(txt("txt1p"), QStringLiteral("0,19"));
        QCOMPARE(txt("txt2p"), QStringLiteral("0,58"));
        QCOMPARE(txt("labTotal_P"), QStringLiteral("0,38"));
        grava();
        Report r(dbOrgao());
        QVERIFY2(r.open(arquivoOrgao(QStringLiteral("Anexo11.rpt"))), qPrintable(Err().description));
        QVERIFY(r.setFormula(QStringLiteral("for_codorgao"), gCodigoOrgao));
        QVERIFY(r.select(QStringLiteral("BimReferencia"), gBimReferencia));
        const auto doc = r.fill();
        QVERIFY2(doc, qPrintable(Err().description));
        const QString texto = doc->bodyText();
        const qsizetype total = texto.indexOf(QStringLiteral("TOTAL DAS DESPESAS\n"));
        QVERIFY2(total >= 0, qPrintable(texto.right(600)));
        QCOMPARE(texto.mid(total).split(u'\n').mid(1, 5),
                 (QStringList{"0,00", "800,00", "0,00", "305,00", "0,38"}));
        QVERIFY(texto.contains(QStringLiteral("ENSINO FUNDAMENTAL\n0,00\n400,00\n0,00\n75,00\n0,19")));
    }

    // Typing 500 in "No Bimestre" of an expense row whose earlier bimesters had 100 and 200
    // gives 800 year to date; a year to date above "Atiualizada" is refused.
    void despesaAteOBimestre()
    {
        QVERIFY(abreCorpo(QStringLiteral("200403")));
        QVERIFY(BudgetFixture::exec("INSERT INTO tabAnexo11Movimento (BimReferencia, Campo, NoBimestre) VALUES "
                                    "('200401', 26, ?), ('200402', 26, ?), ('200306', 26, ?)",
                                    {reais(100).toVariant(), reais(200).toVariant(), reais(999).toVariant()}));
        QVERIFY(mostra(new frmAnexo11));
        digitaNaGrade(despesa(), 1, NoBimestre, QStringLiteral("500"));
        QCOMPARE(despesa()->text(1, AteOBimestre), QStringLiteral("800,00"));
        QVERIFY(rec->shown().isEmpty());
        digitaNaGrade(despesa(), 1, Atualizada, QStringLiteral("1000"));
        digitaNaGrade(despesa(), 1, AteOBimestre, QStringLiteral("1500"));
        QCOMPARE(rec->lastText(), QStringLiteral("Valor Acumulado não pode ser maior que o Previsto"));
        QCOMPARE(despesa()->text(1, AteOBimestre), QStringLiteral("0,00"));
        QCOMPARE(despesa()->text(0, AteOBimestre), QStringLiteral("0,00"));
    }

    // State layout: the net tax revenue (I) is R2 + R7 less the transfers and deductions R13
    // other than the education fund's share R17, which the total (V) = I + R20 - R17 takes
    // out once; the same figures whatever order the rows are typed in. The first 60 % line
    // counts (VI + VIII + XI) once, less the fundamental-education deductions, over a quarter
    // of (I); annex XXII-A reads the same figures from the stored bimester.
    void estadoReceitaLiquidaE60_data()
    {
        QTest::addColumn<bool>("vinculadasPrimeiro");
        QTest::newRow("impostos primeiro") << false;
        QTest::newRow("vinculadas primeiro") << true;
    }
    void estadoReceitaLiquidaE60()
    {
        QFETCH(bool, vinculadasPrimeiro);
        QVERIFY(abreCorpo(QStringLiteral("200401"), QStringLiteral("G001")));
        QVERIFY(mostra(new frmAnexo11));
        QCOMPARE(receita()->rowCount(), 30);
        // R3 Impostos, R14 ICMS to the municipalities, R17 the fund's share (IV), R22 the fund (II).
        const QList<QPair<int, QString>> impostos = {{2, "1000"}, {13, "250"}, {16, "100"}};
        const QList<QPair<int, QString>> vinculadas = {{21, "400"}};
        for (const auto &grupo : vinculadasPrimeiro ? QList{vinculadas, impostos} : QList{impostos, vinculadas})
            for (const auto &[row, v] : grupo) digitaNaGrade(receita(), row, AteOBimestre, v);
        QCOMPARE(receita()->text(12, AteOBimestre), QStringLiteral("350,00"));
        QCOMPARE(receita()->text(0, AteOBimestre), QStringLiteral("750,00"));
        QCOMPARE(receita()->text(28, AteOBimestre), QStringLiteral("1.050,00"));
        // XI = |400 - 100|; VI (D2) 170 and IX (D6, the whole of VIII) 100: XII = 570.
        digitaNaGrade(despesa(), 1, Atualizada, QStringLiteral("170"));
        digitaNaGrade(despesa(), 1, AteOBimestre, QStringLiteral("170"));
        digitaNaGrade(despesa(), 5, Atualizada, QStringLiteral("100"));
        digitaNaGrade(despesa(), 5, AteOBimestre, QStringLiteral("100"));
        QCOMPARE(txt("lblCalc_1"), QStringLiteral("300,00"));
        QCOMPARE(txt("lblCalc_2"), QStringLiteral("570,00"));
        QCOMPARE(txt("lblCalc_4"), QStringLiteral("304,00"));
        // XVI = D1 + D5 + XI - XV = 170 + 100 + 300 over I.
        QCOMPARE(txt("lblCalc_3"), QStringLiteral("76,00"));
        QVERIFY(rec->shown().isEmpty());
    }

    // The first 60 % line subtracts the deductions of fundamental teaching: the fund's gain
    // applied (txt36), the unpaid commitments of fundamental teaching (txt38) and the expense
    // of the fund's surplus of the year before (txt40), each once; the other teaching's
    // (txt39) is not part of VI + VIII + XI. Annex XXII-A shows the line as the window does.
    void primeiro60Deducoes_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QStringList>("deducoes"); // txt36, txt38, txt39, txt40
        QTest::addColumn<QString>("valor");        // (VI + VIII + XI) less the deductions
        QTest::addColumn<QString>("linha");
        // State: I 750, XII 570; municipal: I 1.000 (R3 typed), XII 570.
        QTest::newRow("estado sem deduções") << "G001" << QStringList{"0", "0", "0", "0"} << "570,00" << "304,00";
        QTest::newRow("estado, cada uma") << "G001" << QStringList{"10", "20", "30", "40"} << "500,00" << "266,67";
        QTest::newRow("estado, só a de outro ensino") << "G001" << QStringList{"0", "0", "70", "0"} << "570,00" << "304,00";
        QTest::newRow("município, cada uma") << "P001" << QStringList{"10", "20", "30", "40"} << "500,00" << "200,00";
    }
    void primeiro60Deducoes()
    {
        QFETCH(QString, sigla);
        QFETCH(QStringList, deducoes);
        QFETCH(QString, valor);
        QFETCH(QString, linha);
        const bool estado = sigla == QLatin1String("G001");
        QVERIFY(abreCorpo(QStringLiteral("200401"), sigla));
        if (!estado) QVERIFY(receitaAnexo1(QStringLiteral("11120200"), {1000, 1000, 1000, 1000}));
        QVERIFY(mostra(new frmAnexo11));
        if (estado)
            for (const auto &[row, v] : QList<QPair<int, QString>>{{2, "1000"}, {13, "250"}, {16, "100"}, {21, "400"}})
                digitaNaGrade(receita(), row, AteOBimestre, v);
        else
            digitaNaGrade(receita(), 16, AteOBimestre, QStringLiteral("300")); // municipal II: XI = 300
        QCOMPARE(receita()->text(0, AteOBimestre), estado ? QStringLiteral("750,00") : QStringLiteral("1.000,00"));
        digitaNaGrade(despesa(), 1, Atualizada, QStringLiteral("170"));
        digitaNaGrade(despesa(), 1, AteOBimestre, QStringLiteral("170"));
        digitaNaGrade(despesa(), 5, Atualizada, QStringLiteral("100"));
        digitaNaGrade(despesa(), 5, AteOBimestre, QStringLiteral("100"));
        const QStringList caixas{"txt36", "txt38", "txt39", "txt40"};
        for (int i = 0; i < caixas.size(); ++i) digita(caixas[i], deducoes[i]);
        QCOMPARE(txt("lblCalc_2"), QStringLiteral("570,00"));
        QCOMPARE(txt("lblCalc_4"), linha);
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        const std::optional<demonstrativo::Folha> resumo = anexo22a::figuras(dbOrgao(), gBimReferencia, gCodigoOrgao);
        QVERIFY(resumo);
        QCOMPARE(resumo->valor(anexo22a::kMde60, 0).format(), valor);
        QCOMPARE(resumo->valor(anexo22a::kMde60, 2).format(), linha);
    }

    // The FUNDEF line (II) typed with its updated forecast 0 and 2 or 3 x 10^14 to date, the tax
    // revenue (I) 1.000,00: every figure fits, though the first 60 % line's amount times four
    // does not before its division by (I). The row is taken at once and "&Gravar" stores it
    // exactly. With (I) 100,00 that percentage itself leaves the range: the row is refused, its
    // values go back, and the message names the line as "&Gravar" does.
    void linhaDoFundefAte3x10a14_data()
    {
        QTest::addColumn<qint64>("impostos");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("limite60"); // lblCalc_4; empty: the row is refused
        QTest::newRow("2 x 10^14") << qint64(1000) << "200000000000000" << "80.000.000.000.000,00";
        QTest::newRow("3 x 10^14") << qint64(1000) << "300000000000000" << "120.000.000.000.000,00";
        QTest::newRow("percentage out of range") << qint64(100) << "300000000000000" << "";
    }
    void linhaDoFundefAte3x10a14()
    {
        QFETCH(qint64, impostos);
        QFETCH(QString, digitado);
        QFETCH(QString, limite60);
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(receitaAnexo1(QStringLiteral("11120200"), {0, 0, 0, impostos}));
        QVERIFY(mostra(new frmAnexo11));
        const int fundef = 16; // line 17
        QCOMPARE(receita()->text(fundef, 1), QStringLiteral("Transferências Multigovernamentais do FUNDEF (II)"));
        pagina(receita());
        receita()->setFocus();
        QVERIFY(receita()->setCurrentCell(fundef, Atualizada));
        QVERIFY(type(QStringLiteral("0")));
        QVERIFY(key(Qt::Key_Return));
        QVERIFY(receita()->setCurrentCell(fundef, AteOBimestre));
        QVERIFY(type(digitado));
        QVERIFY(key(Qt::Key_Return));
        QVERIFY(key(Qt::Key_Down));
        QApplication::processEvents();
        if (limite60.isEmpty()) {
            QCOMPARE(rec->texts(), QStringList{demonstrativo::textoForaDaFaixa(
                                       QStringLiteral("Mínimo de 60% das Despesas com MDE no ensino fundamental - [(VI + VIII+XI)+(XII + "
                                                      "XIII + XIV)/(I x 0,25)] Caput / §6° do Art. 60 da ADCT da CF/88"))});
            QCOMPARE(receita()->text(fundef, AteOBimestre), QStringLiteral("0,00"));
            QCOMPARE(txt("lblCalc_1"), QStringLiteral("0,00"));
            return;
        }
        QVERIFY2(rec->shown().isEmpty(), qPrintable(rec->texts().join(u'|')));
        const QString valor = Money::parse(digitado)->format();
        QCOMPARE(receita()->text(fundef, AteOBimestre), valor);
        QCOMPARE(txt("lblCalc_1"), valor);
        QCOMPARE(txt("lblCalc_4"), limite60);
        grava();
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 17), valor);
    }

    // A total row is grey and takes no typing; a detail row takes it, percentage included.
    void linhaDeTotal()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401"), QStringLiteral("G001")));
        QVERIFY(mostra(new frmAnexo11));
        pagina(receita());
        receita()->setFocus();
        QVERIFY(receita()->setCurrentCell(0, Inicial));
        QVERIFY(type(QStringLiteral("5")));
        QVERIFY(!receita()->cellEditor());
        QCOMPARE(receita()->text(0, Inicial), QStringLiteral("0,00"));
        QCOMPARE(receita()->events()->rowStyle(*receita(), 0), QStringLiteral("Cinza"));
        QCOMPARE(receita()->events()->rowStyle(*receita(), 2), QString());
        digitaNaGrade(receita(), 29, Percentual, QStringLiteral("7"));
        QCOMPARE(receita()->text(29, Percentual), QStringLiteral("7,00"));
    }

    // "&Gravar" takes the cell still in edit; the state layout stores 55 rows, its expense
    // grid lists the state catalogue, and the deductions come back from rows 42 to 46.
    void estadoGravaEdicaoAberta()
    {
        QVERIFY(abreCorpo(QStringLiteral("200402"), QStringLiteral("G001")));
        QVERIFY(receitaAnexo1(QStringLiteral("11120200"), {10, 10, 10, 10}));
        QVERIFY(mostra(new frmAnexo11));
        QCOMPARE(receita()->text(2, AteOBimestre), QStringLiteral("0,00"));
        QCOMPARE(despesa()->text(2, 1), QStringLiteral("Despesas com Ensino Médio (VII)"));
        digita(QStringLiteral("txt39"), QStringLiteral("9"));
        pagina(despesa());
        despesa()->setFocus();
        QVERIFY(test::digita(despesa(), 1, Atualizada, QStringLiteral("80")));
        QVERIFY(test::digita(despesa(), 1, AteOBimestre, QStringLiteral("70")));
        grava();
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo11Movimento")), 55);
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 32), QStringLiteral("70,00"));
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 31), QStringLiteral("70,00"));
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 45), QStringLiteral("9,00"));
        reabre([] { return new frmAnexo11; });
        QCOMPARE(txt("txt39"), QStringLiteral("9,00"));
        QCOMPARE(txt("txt37"), QStringLiteral("9,00"));
        QCOMPARE(despesa()->text(1, AteOBimestre), QStringLiteral("70,00"));
        QVERIFY(criticas(11).isEmpty());
    }

    // A grey cell takes no typing, and its keys never reach another row: "150" typed on the
    // deductions' total leaves the FUNDEF share (a row beginning with "1") as it was.
    void digitarNaCelulaCinza()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401"), QStringLiteral("G001")));
        QVERIFY(mostra(new frmAnexo11));
        digitaNaGrade(receita(), 16, AteOBimestre, QStringLiteral("100"));
        QCOMPARE(receita()->text(12, AteOBimestre), QStringLiteral("100,00"));
        const QRect celula = receita()->visualRect(receita()->model()->index(12, AteOBimestre));
        QTest::mouseClick(receita()->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(receita()->currentRow(), 12);
        QVERIFY(type(QStringLiteral("150")));
        QVERIFY(key(Qt::Key_Tab));
        QApplication::processEvents();
        QCOMPARE(receita()->currentRow(), 12);
        QVERIFY(!receita()->cellEditor());
        QCOMPARE(receita()->text(16, AteOBimestre), QStringLiteral("100,00"));
        QCOMPARE(receita()->text(12, AteOBimestre), QStringLiteral("100,00"));
        grava();
        QCOMPARE(gravado(QStringLiteral("tabAnexo11Movimento"), QStringLiteral("ateoBimestre"), 17), QStringLiteral("100,00"));
    }

    // Closing with a grid row changed asks whether to store; No leaves the bimester as it was.
    void fecharPergunta()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401"), QStringLiteral("G001")));
        QVERIFY(mostra(new frmAnexo11));
        pagina(receita());
        receita()->setFocus();
        QVERIFY(test::digita(receita(), 2, AteOBimestre, QStringLiteral("10")));
        rec->answerNo();
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QCOMPARE(rec->lastText(),
                 QStringLiteral("Anexo XI - Demonstrativo das Rec. e Desp. c/ Manut. e Desenv. do Ensino\n\nDeseja gravar as alterações ?"));
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo11Movimento")), 0);
        // Nothing changed: nothing asked.
        QVERIFY(mostra(new frmAnexo11));
        rec->clear();
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QVERIFY(rec->shown().isEmpty());
    }

    // A new bimester of a state body shows every catalogue row with zeros, even when an
    // earlier bimester was saved; every limit is "0,00".
    void estadoNovoBimestre()
    {
        QVERIFY(abreCorpo(QStringLiteral("200402"), QStringLiteral("G001")));
        QVERIFY(BudgetFixture::exec("INSERT INTO tabAnexo11Movimento (BimReferencia, Campo, ateoBimestre) VALUES ('200401', 3, ?)",
                                    {reais(5).toVariant()}));
        QVERIFY(mostra(new frmAnexo11));
        QCOMPARE(receita()->rowCount(), 30);
        QCOMPARE(receita()->text(2, AteOBimestre), QStringLiteral("0,00"));
        for (const char *n : {"lblCalc_1", "lblCalc_2", "lblCalc_3", "lblCalc_4", "lblCalc_5", "lblCalc_6", "txt5p", "labTotal_P"})
            QCOMPARE(txt(QString::fromLatin1(n)), QStringLiteral("0,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo11)

#include "test_anexo11.moc"
