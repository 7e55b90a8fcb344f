// The annex report window and the annex I revenue report: the caption table, the work tables of
// annexes III and XXII-B and of the revenue groups, the subtotals, the period check, failures,
// and the report menu opening its windows.
#include "Database.h"
#include "Desktop.h"
#include "MenuTeste.h"
#include "OrgaoTeste.h"
#include "Relatorios.h"
#include "SaidasRelatorio.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "JanelasEnvio.h"
#include "frmMenu.h"
#include "frmRelAnexo1R.h"
#include "frmRelatorios.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace kova;
using test::OrgaoTeste;
using test::Relatorios;

namespace {

// Reads a single value from the body's database with the given bound values; the tests use it to
// inspect the work tables that a report run leaves behind.
QVariant valor(const QString &sql, std::initializer_list<QVariant> binds = {})
{
    return scalar(dbOrgao(), sql, binds);
}

// Shows the window as the active one, so that typing reaches it.
void ativa(QWidget &janela)
{
    janela.show();
    QApplication::setActiveWindow(&janela);
    // A failing QVERIFY in a helper returns from the helper only; the calling test goes on but is
    // still marked failed.
    QVERIFY(QTest::qWaitForWindowActive(&janela));
}

// Types the period into the window's box, as a user does, and presses "&Ok".
void pedeRelatorio(QWidget &janela, const QString &digitos)
{
    ativa(janela);
    // Both report window kinds name their period box txtBimReferencia and their button cmdOk.
    auto *caixa = janela.findChild<QLineEdit *>(QStringLiteral("txtBimReferencia"));
    QVERIFY(caixa);
    caixa->setFocus();
    // Ctrl+A then Delete clears whatever the box held, such as the bimester filled in when the
    // window opened; Home puts the cursor at the start before the digits are typed.
    QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(caixa, Qt::Key_Delete);
    QTest::keyClick(caixa, Qt::Key_Home);
    // Digits only, month first: "032004" asks for bimester 03 of 2004, which the box shows as
    // "03/2004".
    QVERIFY(test::type(digitos));
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
}

// A report window with the caption the menu gives it, shown.
struct JanelaRelatorio {
    // The caption is what relatorioDoTitulo maps to a report entry, as captionTable checks.
    frmRelatorios janela;
    explicit JanelaRelatorio(const QString &titulo)
    {
        // The "Relatório - " prefix matches the form that captionTable passes to
        // relatorioDoTitulo.
        janela.setWindowTitle(QStringLiteral("Relatório - ") + titulo);
        // Shown and activated at construction, so each test can type into it right away.
        ativa(janela);
    }
};

// The statements whose reports sum lines themselves: the two lines summed, the sign of the
// second amount, and the report's title.
void totaisDosDemonstrativos()
{
    QTest::addColumn<QString>("anexo");
    QTest::addColumn<QString>("tabela");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QList<int>>("campos"); // the two lines summed
    QTest::addColumn<qlonglong>("sinal");   // of the second amount
    QTest::addColumn<QString>("titulo");
    // The two amounts are valor and sinal × valor, so every row's total comes to 2 × valor.
    QTest::newRow("IV, total (I)") << "Anexo IV" << "tabAnexo04Movimento" << "Inicial" << QList<int>{1, 20} << 1LL
                                   << "Anexo IV - Demonstrativo das Receitas e Despesas Previdenciárias";
    QTest::newRow("VI, net fiscal revenue (VII)") << "Anexo VI" << "tabAnexo06Movimento" << "atualizada" << QList<int>{1, 21} << 1LL
                                                  << "Anexo VI - Demonstrativo do Resultado Primário";
    // Sign -1: the line computes I - II, so II is stored negated, and the difference is again
    // valor + valor.
    QTest::newRow("VIII, difference (I - II)") << "Anexo VIII" << "tabAnexo08Movimento" << "Atualizada" << QList<int>{1, 5} << -1LL
                                               << "Anexo VIII - Demonstrativo das Receitas de Operações de Crédito e Despesas de Capital";
    QTest::newRow("X, total of the revenue") << "Anexo X" << "tabAnexo10Movimento" << "ACE" << QList<int>{3, 4} << 1LL
                                             << "Anexo X - Demonstrativo da Receita de Alienação de Ativos e Aplicação dos Recursos";
    // Fields 48 and 49 are the two lines added into the expenses total.
    QTest::newRow("XI, total of the expenses (fields 48 and 49)")
        << "Anexo XI" << "tabAnexo11Movimento" << "Inicial" << QList<int>{48, 49} << 1LL
        << "Anexo XI - Demonstrativo das Receitas e Despesas com Manutenção e Desenvolvimento do Ensino";
    QTest::newRow("XII, total of the revenue") << "Anexo XII" << "tabAnexo12Movimento" << "previsao" << QList<int>{1, 7} << 1LL
                                               << "Anexo XII - Demonstrativo da Receita de Impostos e das Despesas Próprias com Saúde";
}

} // namespace

class TestRelatorios : public QObject {
    Q_OBJECT
private slots:
    // One row per caption: the kind of body the menu reports, the template expected, the table the
    // window selects on, and the preparation step run before filling.
    void captionTable_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("tipoMenu");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("preparo");
        // Kept as int because the data column is typed int; it is compared with int(r->preparo).
        const int nenhum = int(PreparoRelatorio::Nenhum);
        const struct {
            const char *titulo, *modelo, *tabela;
        } simples[] = {
            {"Anexo I (Despesa)", "Anexo1D.rpt", "tabDespesaMovimento"},
            {"Anexo II", "Anexo02.rpt", "tabDespFuncMovimento"},
            {"Anexo IV", "Anexo04.rpt", "tabAnexo04Movimento"},
            {"Anexo V", "Anexo05.rpt", "tabAnexo05Movimento"},
            {"Anexo VI", "Anexo06.rpt", "tabAnexo06Movimento"},
            {"Anexo VII", "Anexo07.rpt", "tabAnexo07Movimento"},
            {"Anexo VIII", "Anexo08.rpt", "tabAnexo08Movimento"},
            {"Anexo IX", "Anexo09.rpt", "tabAnexo09Movimento"},
            {"Anexo X", "Anexo10.rpt", "tabAnexo10Movimento"},
            {"Anexo XI", "Anexo11.rpt", "tabAnexo11Movimento"},
            {"Anexo XII", "Anexo12.rpt", "tabAnexo12Movimento"},
            {"Anexo XIII (Licitações)", "Anexo13.rpt", "tabAnexo13Movimento"},
            {"Anexo XIII (Aditivos)", "Anexo13A.rpt", "tabAnexo13Aditivos"},
            {"Anexo XIV (Empenhos)", "Anexo14.rpt", "tabAnexo14Movimento"},
            {"Anexo XIV (Pagamentos)", "Anexo14P.rpt", "tabAnexo14Pagamentos"},
            {"Anexo XIV (Anulações)", "Anexo14A.rpt", "tabAnexo14Anulacoes"},
            {"Anexo XV", "Anexo15.rpt", "tabAnexo15Movimento"},
            {"Anexo XVIII", "Anexo18.rpt", "tabAnexo18Movimento"},
            {"Anexo XIX", "Anexo19.rpt", "tabAnexo19Movimento"},
            {"Anexo XX", "Anexo20.rpt", "tabAnexo20Movimento"},
            {"Anexo XXI (Convênios Firmados)", "Anexo21.rpt", "tabAnexo21Movimento"},
            {"Anexo XXI (Aditivos)", "Anexo21A.rpt", "tabAnexo21Aditivos"},
            {"Anexo XXIIA", "Anexo22A.rpt", "tabAnexo22aTemp"},
            {"Anexo XXIII", "Anexo23.rpt", "tabAnexo23Obras"},
            {"Anexo XXIV", "Anexo24.rpt", "tabAnexo24Movimento"},
            {"Anexo XXV (Suprimento de Fundos)", "Anexo25.rpt", "tabAnexo25Movimento"},
            {"Anexo XXV (Prestação de Contas)", "Anexo25P.rpt", "tabAnexo25PrestacaoContas"},
            {"Anexo XXVI", "Anexo26.rpt", "tabAnexo26Extratos"},
        };
        // The row name takes the raw UTF-8 literal, and the caption column gets it decoded with
        // fromUtf8, so accented captions compare correctly.
        for (const auto &s : simples)
            QTest::newRow(s.titulo) << QString::fromUtf8(s.titulo) << "B" << s.modelo << s.tabela << nenhum;
        // Annex III names no table and runs the Anexo03 preparation; XXII runs the Anexo22b
        // preparation and selects on the table it fills.
        QTest::newRow("III") << "Anexo III" << "B" << "Anexo03.rpt" << "" << int(PreparoRelatorio::Anexo03);
        QTest::newRow("XXII-B") << "Anexo XXII" << "B" << "Anexo22.rpt" << "tabAnexo22bTemp" << int(PreparoRelatorio::Anexo22b);
        // Annexes XVI and XVII choose their template by the body's kind: "A" and "F" give the full
        // template, "B" gives the "mn" variant, and for XVII an empty kind gives the full one.
        QTest::newRow("XVI A") << "Anexo XVI" << "A" << "Anexo16.rpt" << "tabAnexo16Movimento" << nenhum;
        QTest::newRow("XVI F") << "Anexo XVI" << "F" << "Anexo16.rpt" << "tabAnexo16Movimento" << nenhum;
        QTest::newRow("XVI B") << "Anexo XVI" << "B" << "Anexo16mn.rpt" << "tabAnexo16Movimento" << nenhum;
        QTest::newRow("XVII A") << "Anexo XVII" << "A" << "Anexo17.rpt" << "tabAnexo17Movimento" << nenhum;
        QTest::newRow("XVII B") << "Anexo XVII" << "B" << "Anexo17mn.rpt" << "tabAnexo17Movimento" << nenhum;
        QTest::newRow("XVII of a body of no kind") << "Anexo XVII" << "" << "Anexo17.rpt" << "tabAnexo17Movimento" << nenhum;
    }
    void captionTable()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, tipoMenu);
        QFETCH(QString, modelo);
        QFETCH(QString, tabela);
        QFETCH(int, preparo);
        // Captions are looked up with the prefix the menu gives them; an unknown caption returns
        // an empty optional.
        const auto r = relatorioDoTitulo(QStringLiteral("Relatório - ") + titulo);
        QVERIFY(r.has_value());
        // The template depends on both the entry and the body's kind from the menu.
        QCOMPARE(modeloDoRelatorio(*r, tipoMenu), modelo);
        QCOMPARE(r->tabela, tabela);
        QCOMPARE(int(r->preparo), preparo);
    }
    void otherCaptionsSelectNothing()
    {
        QVERIFY(!relatorioDoTitulo(QStringLiteral("Relatório")).has_value());
        QVERIFY(!relatorioDoTitulo(QStringLiteral("Relatório - Anexo XXVII")).has_value());
        // The 28 simple entries plus III, XXII, XVI and XVII make 32 report entries in all.
        QCOMPARE(relatoriosAnexos().size(), 32);
    }

    // Every report window is wide enough for its title bar to show its caption whole.
    void captionShowsWhole()
    {
        // The caption is measured in the bold application font; each window must be at least 100
        // pixels wider than that measure.
        QFont negrito = QApplication::font();
        negrito.setBold(true);
        for (const RelatorioAnexo &r : relatoriosAnexos()) {
            // Each entry gets a window of its own, destroyed at the end of its iteration.
            JanelaRelatorio w(r.titulo);
            const int titulo = QFontMetrics(negrito).horizontalAdvance(w.janela.windowTitle());
            QVERIFY2(w.janela.width() >= titulo + 100, qPrintable(QStringLiteral("%1: %2 < %3 + 100").arg(r.titulo).arg(w.janela.width()).arg(titulo)));
        }
    }

    // The window of annex XI at 03/2004 runs the body's own "Anexo11.rpt" on the bimester's
    // rows, with the period and the body in its formulas; printing once and then choosing the
    // screen previews the next report.
    void annexXiThenScreenAfterPrinter()
    {
        // The current bimester is 200403, so the window's period box starts at 03/2004.
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        // 12345600 ten-thousandths in 200403 print as 1.234,56; the 200402 row of 99900000 would
        // print as 9.990,00 and must stay out.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo11Movimento (BimReferencia, Campo, Inicial) VALUES ('200403', 3, 12345600), "
                                "('200402', 3, 99900000)"));
        // Each report run is collected in relatorios.saidas, in order, with its template name,
        // destination, copies, formulas, row count and text.
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo XI"));
        QCOMPARE(w.janela.findChild<QLineEdit *>("txtBimReferencia")->text(), QStringLiteral("03/2004"));
        QTest::mouseClick(w.janela.findChild<QRadioButton *>("optimpressora"), Qt::LeftButton);
        auto *copias = w.janela.findChild<QLineEdit *>("txtCopias");
        ativa(w.janela);
        copias->setFocus();
        // Ctrl+A selects the copies box's content, so the typed "2" replaces it.
        QTest::keyClick(copias, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(test::type(QStringLiteral("2")));
        // This first run goes to the printer with two copies.
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        // Switching to the screen after printing; the Return below makes the second run.
        QTest::mouseClick(w.janela.findChild<QRadioButton *>("opttela"), Qt::LeftButton);
        // Enter in the period box presses "&Ok" once.
        QTest::keyClick(w.janela.findChild<QLineEdit *>("txtBimReferencia"), Qt::Key_Return);
        // Exactly two runs: one from the Ok click and one from the single Return.
        QCOMPARE(relatorios.saidas.size(), 2);
        const auto &impressa = relatorios.saidas[0];
        QCOMPARE(impressa.nome, QStringLiteral("Anexo11.rpt"));
        QCOMPARE(impressa.destino, ReportDestination::Printer);
        QCOMPARE(impressa.copias, 2);
        QCOMPARE(impressa.formulas.value("for_periodo"), QStringLiteral("03/2004"));
        // The body's description, as held in gDescricaoOrgao, fills for_orgao.
        QCOMPARE(impressa.formulas.value("for_orgao"), gDescricaoOrgao);
        QVERIFY(impressa.texto.contains("1.234,56"));
        QVERIFY(!impressa.texto.contains("9.990,00"));
        QCOMPARE(relatorios.saidas[1].destino, ReportDestination::Preview);
        QVERIFY(w.janela.isVisible()); // open for further reports
        // No message box was shown during either run.
        QVERIFY(orgao.mensagens.shown().isEmpty());
    }

    // The totals that a statement's report sums itself, with two amounts in range: the exact
    // total, and nothing of the check column that guards it. With two amounts whose sum is not in
    // range, the report is not made and the box names it, as the reports whose totals the
    // engine sums do (the query never stops on the sum).
    void statementTotalsOutOfRange_data() { totaisDosDemonstrativos(); }
    void statementTotalsOutOfRange()
    {
        QFETCH(QString, anexo);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QList<int>, campos);
        QFETCH(qlonglong, sinal);
        QFETCH(QString, titulo);
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        Relatorios relatorios;
        JanelaRelatorio w(anexo);
        // Clears the table, then writes the bimester's two lines with valor and sinal × valor; the
        // && skips the insert if the delete fails.
        const auto linhas = [&](qlonglong valor) {
            return OrgaoTeste::sql(QStringLiteral("DELETE FROM %1").arg(tabela)) &&
                   OrgaoTeste::sql(QStringLiteral("INSERT INTO %1 (BimReferencia, Campo, %2) VALUES ('200403', ?, ?), ('200403', ?, ?)")
                                       .arg(tabela, coluna),
                                   {campos[0], valor, campos[1], sinal * valor});
        };

        // Two amounts of 5 × 10^17 total 10^18 ten-thousandths, printed as 100.000.000.000.000,00,
        // well inside the qint64 range, which tops out near 9.22 × 10^18.
        QVERIFY(linhas(500000000000000000LL));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        QVERIFY2(orgao.mensagens.shown().isEmpty(), qPrintable(orgao.mensagens.texts().join(u'|')));
        QCOMPARE(relatorios.saidas.size(), 1);
        const QString texto = relatorios.saidas[0].texto;
        QVERIFY2(texto.contains(QStringLiteral("100.000.000.000.000,00")), qPrintable(texto));
        QVERIFY(!texto.contains(QStringLiteral("Valor Inválido.")));
        QVERIFY(!texto.contains(QStringLiteral("-->")));

        // Each 5 × 10^18 fits a qint64 alone, but their total of 10^19 does not.
        QVERIFY(linhas(5000000000000000000LL));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        // Still one run: the second request made no report.
        QCOMPARE(relatorios.saidas.size(), 1);
        QCOMPARE(orgao.mensagens.shown().size(), 1);
        // The box starts with the standard header line and then names the report by its title.
        QVERIFY2(orgao.mensagens.lastText().startsWith(QStringLiteral("Erro ao Gerar Relatório.\n")), qPrintable(orgao.mensagens.lastText()));
        QVERIFY2(orgao.mensagens.lastText().contains(QStringLiteral("Soma dos valores do relatório '%1' fora da faixa de valores aceita.").arg(titulo)),
                 qPrintable(orgao.mensagens.lastText()));
        // The window stays open after the error.
        QVERIFY(w.janela.isVisible());
    }

    // A total at the lower end of the range is printed exactly, whichever way the amounts'
    // halves fall: -922.337.203.685.477,4808 from two amounts in range.
    void statementTotalsAtTheLowerEnd_data() { totaisDosDemonstrativos(); }
    void statementTotalsAtTheLowerEnd()
    {
        QFETCH(QString, anexo);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QList<int>, campos);
        QFETCH(qlonglong, sinal);
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        Relatorios relatorios;
        JanelaRelatorio w(anexo);
        // -4611686018427388904 is 2^62 + 1000 below zero and -4611686018427385904 is 2^62 - 2000
        // below zero; together they make -(2^63 - 1000), only 1000 above the smallest qint64. For
        // VIII the second is stored positive and subtracted, which gives the same total.
        QVERIFY(OrgaoTeste::sql(QStringLiteral("INSERT INTO %1 (BimReferencia, Campo, %2) VALUES ('200403', ?, ?), ('200403', ?, ?)")
                                    .arg(tabela, coluna),
                                {campos[0], -4611686018427388904LL, campos[1], sinal * -4611686018427385904LL}));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        QVERIFY2(orgao.mensagens.shown().isEmpty(), qPrintable(orgao.mensagens.texts().join(u'|')));
        QCOMPARE(relatorios.saidas.size(), 1);
        QVERIFY2(relatorios.saidas[0].texto.contains(QStringLiteral("-922.337.203.685.477,48")), qPrintable(relatorios.saidas[0].texto));
    }

    // A line's twelve months whose total leaves the range: the annex III report is not made,
    // and the box names it, as the statements' reports do.
    void annexIiiTotalOutOfRange()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('116', '052004', 6000000000000000000), "
                                "('116', '062004', 6000000000000000000)"));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo III"));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        // No run at all: the error comes before any report is filled.
        QCOMPARE(relatorios.saidas.size(), 0);
        QCOMPARE(orgao.mensagens.shown().size(), 1);
        QVERIFY2(orgao.mensagens.lastText().contains(
                     QStringLiteral("Soma dos valores do relatório 'Anexo III - Demonstrativo da Receita Corrente Líquida' fora da faixa "
                                    "de valores aceita.")),
                 qPrintable(orgao.mensagens.lastText()));
    }

    // The twelve months end with the chosen bimester, whatever the current one.
    void annexIiiMonths_data()
    {
        QTest::addColumn<QString>("atual");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("m1");
        QTest::addColumn<QString>("m12");
        QTest::addColumn<QString>("pa");
        // Bimester b ends at month 2b, the twelfth month, and the first month is eleven months
        // earlier: 01/2004 gives 032003 to 022004, and 02/2004 gives 052003 to 042004. AnoMes also
        // holds codes such as "PA01", which the PA column takes for the chosen bimester only.
        QTest::newRow("01/2004") << "200401" << "012004" << "032003" << "022004" << "PA01";
        QTest::newRow("02/2004 chosen in 03/2004") << "200403" << "022004" << "052003" << "042004" << "PA02";
    }
    void annexIiiMonths()
    {
        QFETCH(QString, atual);
        QFETCH(QString, digitado);
        QFETCH(QString, m1);
        QFETCH(QString, m12);
        QFETCH(QString, pa);
        // In the second row the current bimester differs from the typed one, so the typed bimester
        // is the one that governs.
        OrgaoTeste orgao({}, atual);
        QVERIFY(orgao.ok());
        // Line "1" in the months around the period, line "116" (municipal) and "111" (state).
        for (const auto &[anoMes, v] : {std::pair{m1, 1}, {m12, 12}, {pa, 99}, {QStringLiteral("022003"), 7}, {QStringLiteral("PA03"), 5}})
            QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('1', ?, ?)", {anoMes, v * 10000}));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo III"));
        pedeRelatorio(w.janela, digitado);
        QCOMPARE(relatorios.saidas.size(), 1);
        const auto &f = relatorios.saidas.first().formulas;
        // Formulas show MMYYYY as MM/YYYY: "032003" becomes "03/2003".
        QCOMPARE(f.value("for_m1"), m1.left(2) + '/' + m1.mid(2));
        QCOMPARE(f.value("for_m12"), m12.left(2) + '/' + m12.mid(2));
        QCOMPARE(valor("SELECT m1 FROM tabAnexo03Temp WHERE Campo = '1'").toLongLong(), 10000);
        QCOMPARE(valor("SELECT m12 FROM tabAnexo03Temp WHERE Campo = '1'").toLongLong(), 120000);
        QCOMPARE(valor("SELECT PA FROM tabAnexo03Temp WHERE Campo = '1'").toLongLong(), 990000);
        QCOMPARE(valor("SELECT m2 FROM tabAnexo03Temp WHERE Campo = '1'").toLongLong(), 0); // no row: 0
        // The municipal body gets the lines of both spheres and its own, not the state's.
        QCOMPARE(valor("SELECT COUNT(*) FROM tabAnexo03Temp WHERE Campo = '116'").toInt(), 1);
        QCOMPARE(valor("SELECT COUNT(*) FROM tabAnexo03Temp WHERE Campo = '111'").toInt(), 0);
        QVERIFY(relatorios.saidas.first().texto.contains("RECEITAS CORRENTES (I)"));
    }

    // A bimester without expense rows: the headings of the year's columns still name the period
    // asked for.
    void expenseHeadingsOfAnEmptyBimester_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("ate");
        // Bimester 02 ends in April and bimester 06 in December, hence "Jan a Abr/2004" and "Jan a
        // Dez/2004".
        QTest::newRow("I 02/2004") << "Anexo I (Despesa)" << "022004" << "Jan a Abr/2004";
        QTest::newRow("II 06/2004") << "Anexo II" << "062004" << "Jan a Dez/2004";
    }
    void expenseHeadingsOfAnEmptyBimester()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, digitado);
        QFETCH(QString, ate);
        OrgaoTeste orgao({}, QStringLiteral("200406"));
        QVERIFY(orgao.ok());
        Relatorios relatorios;
        JanelaRelatorio w(titulo);
        pedeRelatorio(w.janela, digitado);
        QCOMPARE(relatorios.saidas.size(), 1);
        // With no expense rows, the report has no body rows, yet the period heading still appears
        // twice.
        QCOMPARE(relatorios.saidas.first().linhas, 0);
        QCOMPARE(relatorios.saidas.first().texto.count(ate), 2);
    }

    // A work's funding sources as the report lists them: a source stored blank (no code, no
    // amount or 0) is left out with its separator.
    void workSources_data()
    {
        QTest::addColumn<QString>("fontes"); // Fonte_1, Valor_1, ... as SQL values
        QTest::addColumn<QString>("lista");
        // Amounts are in ten-thousandths: 1000000 prints 100,00, 20000 prints 2,00 and 50000
        // prints 5,00; a code with amount 0 is still listed, as the last row shows.
        QTest::newRow("one, the others 0") << "'001', 1000000, '', 0, NULL, 0" << "Fontes: 001 100,00. ";
        QTest::newRow("one, the others NULL") << "'001', 1000000, NULL, NULL, NULL, NULL" << "Fontes: 001 100,00. ";
        QTest::newRow("first and third") << "'001', 1000000, '', 0, '003', 50000" << "Fontes: 001 100,00; 003 5,00. ";
        QTest::newRow("all three") << "'001', 1000000, '002', 20000, '003', 50000"
                                   << "Fontes: 001 100,00; 002 2,00; 003 5,00. ";
        QTest::newRow("a code without amount") << "'001', 1000000, '002', 0, NULL, NULL" << "Fontes: 001 100,00; 002 0,00. ";
    }
    void workSources()
    {
        QFETCH(QString, fontes);
        QFETCH(QString, lista);
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        // The fragment is pasted into the VALUES list and fills the three code and amount pairs in
        // order.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra, Localizacao, Fonte_1, Valor_1, Fonte_2, "
                                "Valor_2, Fonte_3, Valor_3) VALUES (1, '200403', 'Escola', 'Centro', " + fontes + ")"));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo XXIII"));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 1);
        const QString &texto = relatorios.saidas.first().texto;
        const qsizetype i = texto.indexOf(QStringLiteral("Fontes:"));
        QVERIFY2(i >= 0, qPrintable(texto));
        // The slice is as long as the expected list; simplified() collapses runs of blanks and
        // drops the trailing one, so a blank is added back to match the expected ". " ending.
        QCOMPARE(texto.mid(i, lista.size()).simplified() + u' ', lista);
        // The work has no contract: its row says so, with no period of validity.
        const qsizetype semContrato = texto.indexOf(QStringLiteral("(nenhum contrato informado)"));
        // The marker must come after the sources of the same work.
        QVERIFY(semContrato > i);
        const qsizetype fim = texto.indexOf(QStringLiteral("Total dos contratos"), semContrato);
        QVERIFY(fim > semContrato);
        // Between the marker and "Total dos contratos", only the marker remains once whitespace is
        // collapsed, so no dates or contract figures print there.
        const QString linha = texto.mid(semContrato, fim - semContrato).simplified();
        QCOMPARE(linha, QStringLiteral("(nenhum contrato informado)"));
    }

    // Annex XV's percentage (line 14) is printed as the window shows it: two decimals without
    // grouping and its "%", stored as the number or as the text of an earlier version; the
    // amounts keep their grouping.
    void annexXvPercentage_data()
    {
        QTest::addColumn<QVariant>("gravado");
        QTest::addColumn<QString>("impresso");
        // 377400 ten-thousandths is 37,74; 12345600 is 1234,56, printed without the thousands dot
        // that the amounts keep.
        QTest::newRow("number") << QVariant(qlonglong(377400)) << "37,74%";
        QTest::newRow("text of an earlier version") << QVariant(QStringLiteral("37,74%")) << "37,74%";
        QTest::newRow("above a thousand") << QVariant(qlonglong(12345600)) << "1234,56%";
    }
    void annexXvPercentage()
    {
        QFETCH(QVariant, gravado);
        QFETCH(QString, impresso);
        OrgaoTeste orgao({}, QStringLiteral("200402"));
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES "
                                "('200402', 12, 37740000), ('200402', 13, 1000000000), ('200402', 14, ?)",
                                {gravado}));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo XV"));
        pedeRelatorio(w.janela, QStringLiteral("022004"));
        QCOMPARE(relatorios.saidas.size(), 1);
        const QString texto = relatorios.saidas.first().texto;
        const qsizetype linha = texto.indexOf(QStringLiteral("% DO TOTAL DA DESPESA LÍQUIDA COM PESSOAL"));
        QVERIFY2(linha >= 0, qPrintable(texto));
        // The percentage is the line right after the heading's line.
        QCOMPARE(texto.mid(linha).section(u'\n', 1, 1).trimmed(), impresso);
        QVERIFY(texto.contains(QStringLiteral("3.774,00")) && texto.contains(QStringLiteral("100.000,00")));
    }

    // Annex XXII-A's education minimums are printed as its window shows them (the staging row
    // has no column for them).
    void annexXxiiAEducationMinimums()
    {
        OrgaoTeste orgao({}, QStringLiteral("200402"));
        QVERIFY(orgao.ok());
        // Columns "81" and "82" hold 1000000 and 300000, which print as 100,00 and 30,00.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo22aTemp (bimreferencia, \"81\", \"82\") VALUES ('200402', 1000000, 300000)"));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo XXIIA"));
        pedeRelatorio(w.janela, QStringLiteral("022004"));
        QCOMPARE(relatorios.saidas.size(), 1);
        const QString texto = relatorios.saidas.first().texto;
        // Returns the three lines after the caption's line, or an empty list when the caption is
        // absent, so a missing caption fails the comparison instead of reading other text.
        const auto celulas = [&](const QString &legenda) {
            const qsizetype i = texto.indexOf(legenda);
            return i < 0 ? QStringList() : texto.mid(i).section(u'\n', 1, 3).split(u'\n');
        };
        // The first and third cells come from columns "81" and "82"; the middle cell is set by the
        // window, 25,00 here and 60,00 on the next two lines, which have no stored figures and
        // print 0,00 around it.
        QCOMPARE(celulas(QStringLiteral("dos Impostos na Manutenção e Desenvolvimento do Ensino - MDE")),
                 (QStringList{"100,00", "25,00", "30,00"}));
        QCOMPARE(celulas(QStringLiteral("das Despesas com MDE no Ensino Fundamental")), (QStringList{"0,00", "60,00", "0,00"}));
        QCOMPARE(celulas(QStringLiteral("na Remuneração dos Professores do Ensino Fundamental")), (QStringList{"0,00", "60,00", "0,00"}));
    }

    // Lines below line 1 are indented by four blanks; the group headings come from the
    // catalogue, without values.
    void annexXxiiBIndentAndGroups()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo22bMovimento (BimReferencia, Campo, Valor, Percent) VALUES "
                                "('200403', 1, 10000000, 1000000), ('200403', 3, 4850000, 485000), ('200403', 5, 1, 1), "
                                "('200402', 3, 1, 1)"));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo XXII"));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 1);
        QCOMPARE(valor("SELECT Campo_Descricao FROM tabAnexo22bTemp WHERE Campo_Numero = 1").toString(),
                 QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL"));
        QCOMPARE(valor("SELECT Campo_Descricao FROM tabAnexo22bTemp WHERE Campo_Numero = 5").toString(),
                 QStringLiteral("    Limite Prudencial (parágrafo único, art. 22 da LRF)"));
        QCOMPARE(valor("SELECT Perc_Sobre_RCL FROM tabAnexo22bTemp WHERE Campo_Numero = 3").toDouble(), 48.5);
        // Three rows come from the bimester's lines, and the rest come from the catalogue's group
        // 1 headings.
        QCOMPARE(valor("SELECT COUNT(*) FROM tabAnexo22bTemp").toInt(),
                 3 + valor("SELECT COUNT(*) FROM tabAnexo22bCampos WHERE Grupo = 1").toInt());
        QCOMPARE(valor("SELECT Campo_Descricao || '|' || COALESCE(Valor, 'nulo') FROM tabAnexo22bTemp WHERE Campo_Numero = 2").toString(),
                 QStringLiteral("DESPESA COM PESSOAL|nulo"));
        const QString texto = relatorios.saidas.first().texto;
        // The heading prints before the line it heads.
        QVERIFY(texto.indexOf("DESPESA COM PESSOAL") < texto.indexOf("Despesa Total com Pessoal - DTP"));
        QVERIFY(texto.contains("485,00") && texto.contains("48,50"));
    }

    // One row per chart line with a group code, its description indented by three blanks per
    // character of the code and the sums of the bimester's rows that begin with it.
    void revenueGroups()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        // Picks the first four-character group code in catalogue order; the movement codes below
        // extend it, so both rows of the bimester begin with it.
        const QString grupo = valor("SELECT grupo_stn FROM tabReceitaCodigoNovo WHERE length(grupo_stn) = 4 ORDER BY codigo LIMIT 1").toString();
        QVERIFY(!grupo.isEmpty());
        // The code is built in SQL as the bound group followed by '001' or '002'; the 200402 row's
        // 70000000 must not count.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                "ValorRealizadoExercicio) VALUES ('200403', ? || '001', 10000000, 10000), ('200403', ? || '002', 5000000, 0), "
                                "('200402', ? || '001', 70000000, 0)",
                                {grupo, grupo, grupo}));
        // Prepares the work table directly, with no window involved.
        QVERIFY(PreparaReceitaSTN(dbOrgao(), QStringLiteral("200403")));
        // One work row for each catalogue line that has a group code.
        QCOMPARE(valor("SELECT COUNT(*) FROM tabReceitaTemp").toInt(),
                 valor("SELECT COUNT(*) FROM tabReceitaCodigoNovo WHERE length(grupo_stn) >= 1").toInt());
        // The forecast is 10000000 + 5000000 = 15000000, and the realised amount is 10000 + 0 =
        // 10000.
        QCOMPARE(valor("SELECT PrevisaoInicial FROM tabReceitaTemp WHERE Grupo = ? LIMIT 1", {grupo}).toLongLong(), 15000000);
        QCOMPARE(valor("SELECT RecRel_AteoBim FROM tabReceitaTemp WHERE Grupo = ? LIMIT 1", {grupo}).toLongLong(), 10000);
        const QString descricao = valor("SELECT Descricao FROM tabReceitaTemp WHERE Grupo = ? LIMIT 1", {grupo}).toString();
        // Four characters × three blanks = 12 blanks, with the text starting at the thirteenth
        // character.
        QVERIFY2(descricao.startsWith(QString(12, u' ')) && descricao.at(12) != u' ', qPrintable(descricao));
        // The work table stores the bimester month first, as "032004", unlike the movement rows'
        // "200403".
        QCOMPARE(valor("SELECT DISTINCT BimReferencia FROM tabReceitaTemp").toString(), QStringLiteral("032004"));
        // No fixture row begins with 9, so group '9' reads 0.
        QCOMPARE(valor("SELECT PrevisaoInicial FROM tabReceitaTemp WHERE Grupo = '9'").toLongLong(), 0);
    }

    // Deductions are stored negative: the subtotal adds them (1.000,00 and -100,00 give 900,00).
    void revenueSubtotals_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("esperado"); // the five subtotals
        // With no rows, every subtotal is zero.
        QTest::newRow("no rows") << QStringList{} << QStringList{"0,00", "0,00", "0,00", "0,00", "0,00"};
        // The columns in order are initial forecast, updated forecast, realised in the bimester
        // and realised in the year; the balance is updated minus realised in the year, 1.200,00 -
        // 500,00 = 700,00.
        QTest::newRow("revenue only") << QStringList{"'11120200', 10000000, 12000000, 3000000, 5000000"}
                                      << QStringList{"1.000,00", "1.200,00", "300,00", "500,00", "700,00"};
        // The deduction line's negative amounts take off a tenth: 1.000,00 - 100,00 = 900,00, and
        // the balance is 1.080,00 - 450,00 = 630,00.
        QTest::newRow("with deductions") << QStringList{"'11120200', 10000000, 12000000, 3000000, 5000000",
                                                        "'97210101', -1000000, -1200000, -300000, -500000"}
                                         << QStringList{"900,00", "1.080,00", "270,00", "450,00", "630,00"};
    }
    void revenueSubtotals()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, esperado);
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        for (const QString &l : linhas)
            QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                    "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES ('200403', " + l + ")"));
        Relatorios relatorios;
        // With no option clicked, the revenue window runs Anexo1R_PadraoSTN.rpt, as checked below.
        frmRelAnexo1R w;
        w.show();
        pedeRelatorio(w, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 1);
        const auto &s = relatorios.saidas.first();
        QCOMPARE(s.nome, QStringLiteral("Anexo1R_PadraoSTN.rpt"));
        const QStringList nomes = {"for_SubTotal_ValorPrevistoInicial", "for_SubTotal_ValorPrevistoAtualizado",
                                   "for_SubTotal_ValorRealizadoBimestre", "for_SubTotal_ValorRealizadoExercicio",
                                   "for_SubTotal_SaldoaRealizar"};
        for (int i = 0; i < nomes.size(); ++i) QCOMPARE(s.formulas.value(nomes[i]), esperado[i]);
        // The synthetic model lists every group line, with zero sums when there are no rows.
        QCOMPARE(s.linhas, valor("SELECT COUNT(*) FROM tabReceitaCodigoNovo WHERE length(grupo_stn) >= 1").toInt());
    }

    // A figure of the revenue report out of the range of the amounts (a group's sum, a
    // subtotal, a line's balance still to be realised) makes no report: the box names the
    // report, as every other report does, and the work table keeps no figure out of range.
    void revenueFiguresOutOfRange_data()
    {
        QTest::addColumn<bool>("sintetico");
        QTest::addColumn<QStringList>("linhas"); // code, updated forecast, realised to date
        const QString stn = QStringLiteral("Anexo I - Balanço Orçamentário (Receita) - Padrão STN");
        const QString analitico = QStringLiteral("Anexo I - Balanço Orçamentário (Receita) - Analítico");
        QTest::addColumn<QString>("titulo");
        // Group 1 adds 5 × 10^18 twice, reaching 10^19, which is out of range, while the deduction
        // of -9 × 10^18 fits, and the final subtotal 10^19 - 9 × 10^18 = 10^18 would fit too.
        const QStringList somas{"'11120200', 5000000000000000000, 0", "'11130500', 5000000000000000000, 0",
                                "'97210101', -9000000000000000000, 0"};
        const QStringList subtotal{"'11120200', 5000000000000000000, 0", "'11130500', 5000000000000000000, 0"};
        // Each line's balance, updated forecast minus realised, is 5 × 10^18 - (-5 × 10^18) =
        // 10^19 or its negative, while the updated forecasts cancel out in the subtotal.
        const QStringList saldos{"'11120200', 5000000000000000000, -5000000000000000000",
                                 "'97210101', -5000000000000000000, 5000000000000000000"};
        QTest::newRow("synthetic, a group's sum") << true << somas << stn;
        QTest::newRow("synthetic, the subtotal") << true << subtotal << stn;
        QTest::newRow("synthetic, a balance") << true << saldos << stn;
        QTest::newRow("analytic, the subtotal") << false << subtotal << analitico;
        QTest::newRow("analytic, a balance") << false << saldos << analitico;
    }
    void revenueFiguresOutOfRange()
    {
        QFETCH(bool, sintetico);
        QFETCH(QStringList, linhas);
        QFETCH(QString, titulo);
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        for (const QString &l : linhas)
            QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoAtualizado, "
                                    "ValorRealizadoExercicio) VALUES ('200403', " + l + ")"));
        // A 02/2004 work row, as left by an earlier run.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaTemp (BimReferencia, Grupo, Descricao) VALUES ('022004', '1', 'anterior')"));
        Relatorios relatorios;
        frmRelAnexo1R w;
        w.show();
        // The analytic model is chosen by its option; otherwise the synthetic model runs.
        if (!sintetico) QTest::mouseClick(w.findChild<QRadioButton *>("OptAnalitico"), Qt::LeftButton);
        pedeRelatorio(w, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 0);
        QCOMPARE(orgao.mensagens.shown().size(), 1);
        QVERIFY2(orgao.mensagens.lastText().contains(QStringLiteral("Soma dos valores do relatório '%1' fora da faixa de valores aceita.").arg(titulo)),
                 qPrintable(orgao.mensagens.lastText()));
        // In SQLite an integer addition that overflows yields a REAL, so no REAL value may remain
        // in the work table's figure columns.
        QCOMPARE(valor("SELECT count(*) FROM tabReceitaTemp WHERE 'real' IN (typeof(PrevisaoInicial), typeof(PrevisaoAtualizada), "
                       "typeof(RecRel_NoBimestre), typeof(RecRel_AteoBim))").toInt(), 0);
        QVERIFY(w.isVisible());
    }

    // The analytic model lists the chosen bimester's revenue rows only.
    void analyticModelSelectsBimester()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        // 1.234,56 for 200403 must show, and 9.990,00 for 200402 must be left out.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial) "
                                "VALUES ('200403', '11120200', 12345600), ('200402', '11120200', 99900000)"));
        Relatorios relatorios;
        frmRelAnexo1R w;
        w.show();
        QTest::mouseClick(w.findChild<QRadioButton *>("OptAnalitico"), Qt::LeftButton);
        pedeRelatorio(w, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 1);
        // Enter in the period box runs it too, once.
        QTest::keyClick(w.findChild<QLineEdit *>("txtBimReferencia"), Qt::Key_Return);
        QCOMPARE(relatorios.saidas.size(), 2);
        // The second run is dropped, so the checks below read the first.
        relatorios.saidas.removeLast();
        QCOMPARE(relatorios.saidas.first().nome, QStringLiteral("Anexo1R.rpt"));
        // Only the 200403 row is listed.
        QCOMPARE(relatorios.saidas.first().linhas, 1);
        QVERIFY(relatorios.saidas.first().texto.contains("1.234,56"));
        QVERIFY(!relatorios.saidas.first().texto.contains("9.990,00"));
    }

    // A period that is not a bimester 01 to 06 of a four-digit year runs nothing and leaves
    // the work table as it was.
    void refusedPeriod_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<bool>("receita");
        // true runs the case in the revenue window and false runs it in the annex XI report
        // window; both refuse with the same message.
        QTest::newRow("empty") << "" << true;
        QTest::newRow("partial year") << "0320" << true;
        QTest::newRow("bimester 07") << "072004" << true;
        QTest::newRow("bimester 00") << "002004" << false;
        QTest::newRow("one digit") << "3" << false;
    }
    void refusedPeriod()
    {
        QFETCH(QString, digitos);
        QFETCH(bool, receita);
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaTemp (BimReferencia, Grupo, Descricao) VALUES ('022004', '1', 'anterior')"));
        Relatorios relatorios;
        // Either window kind is owned here and destroyed at the end of the row.
        std::unique_ptr<QWidget> w;
        if (receita) {
            w = std::make_unique<frmRelAnexo1R>();
        } else {
            auto *r = new frmRelatorios;
            r->setWindowTitle(QStringLiteral("Relatório - Anexo XI"));
            w.reset(r);
        }
        w->show();
        pedeRelatorio(*w, digitos);
        QCOMPARE(relatorios.saidas.size(), 0);
        // The last message asks for the bimester again.
        QCOMPARE(orgao.mensagens.lastText(), QStringLiteral("Informe o Bimestre Referência!"));
        // Focus returns to the period box, ready for the corrected period.
        QCOMPARE(QApplication::focusWidget(), w->findChild<QLineEdit *>("txtBimReferencia"));
        // The 02/2004 work row inserted above is the table's whole content.
        QCOMPARE(valor("SELECT group_concat(Descricao) FROM tabReceitaTemp").toString(), QStringLiteral("anterior"));
    }

    // A preparation that fails keeps the previous work table, shows why and prints nothing.
    void failedPreparationRunsNoReport()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        // A work row from an earlier run, which must survive.
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo03Temp (Campo, Descricao) VALUES ('1', 'da vez anterior')"));
        // The trigger aborts every insert into the work table, so the preparation fails.
        QVERIFY(OrgaoTeste::sql("CREATE TRIGGER disco BEFORE INSERT ON tabAnexo03Temp BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo III"));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 0);
        // The failed insert is reported with the general database-rules message.
        QVERIFY(orgao.mensagens.contains(QStringLiteral("O registro não atende às regras do banco de dados.")));
        // The earlier row is still the table's whole content.
        QCOMPARE(valor("SELECT group_concat(Descricao) FROM tabAnexo03Temp").toString(), QStringLiteral("da vez anterior"));

        // The revenue report alike.
        QVERIFY(OrgaoTeste::sql("CREATE TRIGGER disco2 BEFORE INSERT ON tabReceitaTemp BEGIN SELECT RAISE(ABORT, 'disco cheio'); END"));
        // The revenue window's work table, tabReceitaTemp, is blocked by the second trigger.
        frmRelAnexo1R r;
        r.show();
        pedeRelatorio(r, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 0);
        // One message for each failed preparation.
        QCOMPARE(orgao.mensagens.shown().size(), 2);
    }

    // A missing template shows the standard error box; the window stays open.
    void missingTemplate()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        // Only the body's copy is removed, and the run must name the missing file.
        QVERIFY(QFile::remove(orgao.arquivo(QStringLiteral("Anexo24.rpt"))));
        Relatorios relatorios;
        JanelaRelatorio w(QStringLiteral("Anexo XXIV"));
        pedeRelatorio(w.janela, QStringLiteral("032004"));
        QCOMPARE(relatorios.saidas.size(), 0);
        QVERIFY(orgao.mensagens.contains(QStringLiteral("Erro ao Gerar Relatório.")));
        QVERIFY(orgao.mensagens.contains(QStringLiteral("Anexo24.rpt")));
        QVERIFY(w.janela.isVisible());
    }

    // Every item of the report menu is enabled and opens its window with its caption.
    void reportMenuOpensWindows()
    {
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        QStringList devidos;
        // Builds "01" to "28" with two-digit padding and passes them to test::preparaMenu.
        for (int s = 1; s <= 28; ++s) devidos << QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
        QVERIFY(test::preparaMenu(devidos));
        // Drops any script left queued, so each scripted reply pairs with one item below.
        clearModalScripts();
        registraJanelasShell();
        registraJanelasEnvio();
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        // 32 items, one for each report entry, as the distinct-caption count below checks.
        const QList<QPair<QString, int>> itens = {
            {"mnuRelAnexo1", 1}, {"mnuRelatorios", 1}, {"mnuRelatorios", 2}, {"mnuRelatorios", 3}, {"mnuRelatorios", 4},
            {"mnuRelatorios", 5}, {"mnuRelatorios", 6}, {"mnuRelatorios", 7}, {"mnuRelatorios", 8}, {"mnuRelatorios", 9},
            {"mnuRelatorios", 10}, {"mnuRelatorios", 11}, {"mnuRelAnexo13", 0}, {"mnuRelAnexo13", 1}, {"mnuRelAnexo14", 0},
            {"mnuRelAnexo14", 1}, {"mnuRelAnexo14", 2}, {"mnuRelatorios", 14}, {"mnuRelatorios", 15}, {"mnuRelatorios", 16},
            {"mnuRelatorios", 17}, {"mnuRelatorios", 18}, {"mnuRelatorios", 19}, {"mnuRelAnexo21", 0}, {"mnuRelAnexo21", 1},
            {"mnuRelatorios", 21}, {"mnuRelatorios", 22}, {"mnuRelatorios", 23}, {"mnuRelatorios", 24}, {"mnuRelAnexo25", 0},
            {"mnuRelAnexo25", 1}, {"mnuRelatorios", 26}};
        QStringList titulos;
        for (const auto &[array, indice] : itens) {
            QAction *a = m.item(array, indice);
            QVERIFY2(a && a->isEnabled(), qPrintable(array + QString::number(indice)));
            // Each triggered item is expected to open a modal dialog; the queued script records
            // its caption and rejects it.
            queueModalScript([&titulos](QDialog &d) {
                titulos << d.windowTitle();
                d.reject();
            });
            a->trigger();
        }
        // Every item ran exactly one scripted dialog.
        QCOMPARE(titulos.size(), itens.size());
        for (const QString &t : titulos) QVERIFY2(relatorioDoTitulo(t).has_value(), qPrintable(t));
        QCOMPARE(titulos.last(), QStringLiteral("Relatório - Anexo XXVI"));
        // 32 distinct captions, one per entry of relatoriosAnexos.
        QCOMPARE(QSet<QString>(titulos.begin(), titulos.end()).size(), 32);

        // The revenue item opens its window in an MDI frame rather than a modal dialog, and
        // test::moldura finds that frame.
        QAction *receita = m.item("mnuRelAnexo1", 0);
        QVERIFY(receita->isEnabled());
        receita->trigger();
        QMdiSubWindow *moldura = test::moldura(m, QStringLiteral("frmRelAnexo1R"));
        QVERIFY(moldura);
        // "&Fechar" closes the frame with the window, leaving no empty frame behind.
        const auto molduras = m.mdiArea()->subWindowList().size();
        QTest::mouseClick(moldura->widget()->findChild<QPushButton *>(QStringLiteral("cmdFechar")), Qt::LeftButton);
        // QTRY_COMPARE polls because the frame may close only after pending events are processed.
        QTRY_COMPARE(m.mdiArea()->subWindowList().size(), molduras - 1);
        // Annex XXVII has no report: its item opens nothing.
        m.item("mnuRelatorios", 27)->trigger();
        // No modal window opened without a script.
        QCOMPARE(unscriptedModalRuns(), 0);
    }
};

KOVA_TEST_CLASS(TestRelatorios)

#include "test_relatorios.moc"
