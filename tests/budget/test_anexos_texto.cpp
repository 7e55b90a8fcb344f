// Annexes IV, VI, VIII and X through their real windows: what they bring from annex I and the
// earlier periods, the recomputation and the checks when a box is left, the save, and what the
// next opening shows.
#include "BudgetFixture.h"
#include "Database.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo04.h"
#include "frmAnexo06.h"
#include "frmAnexo08.h"
#include "frmAnexo10.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kova;
using test::BudgetFixture;

namespace {

Money reais(qint64 r) { return Money::fromUnits(r); }

void receita(const QString &codigo, qint64 previsto, qint64 bimestre, qint64 exercicio)
{
    QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                               "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {gBimReferencia, codigo, reais(previsto).toVariant(), reais(bimestre).toVariant(),
                                 reais(exercicio).toVariant()}));
}

void despesa(const QString &codigo, qint64 dotacao, qint64 bimestre, qint64 exercicio)
{
    QVERIFY(BudgetFixture::exec(
        QStringLiteral("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                       "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                       "ValorDotAtualizada, ValorLiqBimestre, ValorLiqExercicio) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {gBimReferencia, codigo.mid(0, 1), codigo.mid(1, 1), codigo.mid(2, 2), codigo.mid(4, 2), reais(dotacao).toVariant(),
         reais(bimestre).toVariant(), reais(exercicio).toVariant()}));
}

// Counts the rows a table holds for the current period. The table name is joined into the SQL text
// and only the period is bound. The first cell of the first row is the count.
int linhasGravadas(const QString &tabela)
{
    return BudgetFixture::rows(QStringLiteral("SELECT count(*) FROM ") + tabela + QStringLiteral(" WHERE BimReferencia = ?"),
                               {gBimReferencia})
        .value(0)
        .value(0)
        .toInt();
}

} // namespace

// One text-box window at a time, typed into as a user does.
class TextWindowTest : public QObject {
    Q_OBJECT
protected:
    // Opens and closes the period's data for each test; initTest and cleanupTest drive it.
    BudgetFixture fx;
    // Made anew in every initTest, so the messages checked in one test never include those of an
    // earlier test.
    std::unique_ptr<MessageRecorder> rec;
    // A guarded pointer, so it becomes null once the window is destroyed; reabre relies on this to
    // prove that closing destroyed the window.
    QPointer<TextBoxAnnex> w;

    // Stores the window before showing it, so that w tracks the window and cleanupTest can delete
    // it even when showing fails.
    bool mostra(TextBoxAnnex *janela)
    {
        w = janela;
        return BudgetFixture::mostra(w);
    }
    QLineEdit *box(const QString &name) const { return w->caixa(name); }
    // Reads a box first and a label second; an unknown name gives "?", so a wrong name fails the
    // comparison instead of crashing.
    QString txt(const QString &name) const
    {
        if (QLineEdit *b = w->caixa(name)) return b->text();
        if (QLabel *l = w->rotulo(name)) return l->text();
        return QStringLiteral("?");
    }
    // Enters the box (showing its page), types and leaves it with Tab.
    void digita(const QString &name, const QString &text)
    {
        QLineEdit *b = box(name);
        QVERIFY2(b, qPrintable(name));
        // A box on a hidden tab page cannot take the focus, so the page that contains it is made
        // current first.
        if (QTabWidget *p = w->paginas())
            for (int i = 0; i < p->count(); ++i)
                if (p->widget(i)->isAncestorOf(b)) p->setCurrentIndex(i);
        b->setFocus();
        // The keys typed next go to the focused widget, so without the focus the text would land
        // elsewhere.
        QVERIFY2(b->hasFocus(), qPrintable(name));
        QVERIFY(test::type(text));
        // Leaving the box with Tab is what triggers the window's leave checks and recomputation,
        // as it does for a user.
        QVERIFY(test::key(Qt::Key_Tab));
        // Lets queued events run before the test reads the results.
        QApplication::processEvents();
    }
    void grava()
    {
        // The focus moves to the button first, as it would with a mouse click, so the box being
        // edited is left before the save runs.
        w->cmdGravar->setFocus();
        w->cmdGravar->click();
    }
    void reabre(TextBoxAnnex *janela)
    {
        // Closing through the button and then processing events lets the window be destroyed,
        // which the null check below confirms.
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QVERIFY(mostra(janela));
    }
    void initTest(const QString &periodo)
    {
        // Opens the period, given as year and bimester, such as "200402"; the recorder is created
        // after this.
        QVERIFY(fx.abre(periodo));
        rec = std::make_unique<MessageRecorder>();
    }
    void cleanupTest()
    {
        // The window goes first, while the recorder and fixture it may still use are alive.
        delete w;
        rec.reset();
        fx.fecha();
    }
};

// Annex IV: one page-based window whose line totals, result labels and column locks are checked on
// opening, on leaving a box and after a save.
class TestAnexo04 : public TextWindowTest {
    Q_OBJECT
private slots:
    // Each test opens its own period through initTest, so only the cleanup slot is shared.
    void cleanup() { cleanupTest(); }

    void vazioNoPrimeiroBimestre()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo04));
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo IV - Demonstrativo das Receitas e Despesas do Regime Próprio dos Servidores Públicos "));
        QCOMPARE(w->paginas()->objectName(), QStringLiteral("SSTab1"));
        // Five tab pages, with the first one current on opening.
        QCOMPARE(w->paginas()->count(), 5);
        QCOMPARE(w->paginas()->currentIndex(), 0);
        for (const char *n : {"txt1a", "txt4a", "txt16e", "txt38d", "txt39a_0", "txt39c_3", "lbltrp_0", "lbltdp_4", "lblrp_2"})
            QCOMPARE(txt(QString::fromLatin1(n)), QStringLiteral("0,00"));
        // Typed lines such as 4 are open, while total lines such as 3 and 15 are locked.
        QVERIFY(box("txt4a")->isEnabled());
        QVERIFY(!box("txt3a")->isEnabled());
        QVERIFY(!box("txt15c")->isEnabled());
        // Bimester 01 of 2004 gives January to February, the same months of 2003 and the month
        // name of the bimester's end.
        QCOMPARE(txt("lblateobim_1"), QStringLiteral("Jan a Fev/2004"));
        QCOMPARE(txt("lblperant_4"), QStringLiteral("Jan a Fev/2003"));
        QCOMPARE(txt("lblmesabt"), QStringLiteral("FEVEREIRO"));
        QVERIFY(rec->shown().isEmpty());
    }

    // Column c of line 16 above its forecast is refused: message, "0,00", the focus back on it,
    // and the totals stay as they were; line 13 and line 19 are not checked.
    void linha16Recusada()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo04));
        digita(QStringLiteral("txt16c"), QStringLiteral("100"));
        // The message begins with a space, and the comparison needs it exactly.
        QCOMPARE(rec->lastText(), QStringLiteral(" Valor no Bimestre não pode ser maior que o previsto."));
        QCOMPARE(rec->shown().last().title, QStringLiteral("KOVA 2004"));
        QCOMPARE(txt("txt16c"), QStringLiteral("0,00"));
        QVERIFY(box("txt16c")->hasFocus());
        QCOMPARE(txt("txt15c"), QStringLiteral("0,00"));
        digita(QStringLiteral("txt16d"), QStringLiteral("5"));
        QCOMPARE(rec->lastText(), QStringLiteral(" Valor Acumulado não pode ser maior que o previsto."));
        QCOMPARE(txt("txt16d"), QStringLiteral("0,00"));
        rec->clear();
        digita(QStringLiteral("txt13c"), QStringLiteral("100"));
        digita(QStringLiteral("txt19c"), QStringLiteral("50"));
        QVERIFY(rec->shown().isEmpty());
        QCOMPARE(txt("txt2c"), QStringLiteral("100,00"));
        QCOMPARE(txt("txt1c"), QStringLiteral("150,00"));
        QCOMPARE(txt("lbltrp_2"), QStringLiteral("150,00"));
        QCOMPARE(txt("lblrp_2"), QStringLiteral("150,00"));
        // Within the forecast it passes and line 15 follows.
        digita(QStringLiteral("txt16b"), QStringLiteral("80"));
        digita(QStringLiteral("txt16c"), QStringLiteral("80"));
        QVERIFY(rec->shown().isEmpty());
        QCOMPARE(txt("txt15c"), QStringLiteral("80,00"));
    }

    // The boxes of line 6, line 19 column e and lines 21 and 22 recompute when they are left.
    void caixasSemSaidaRecalculam()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo04));
        digita(QStringLiteral("txt6a"), QStringLiteral("10"));
        QCOMPARE(txt("txt3a"), QStringLiteral("10,00"));
        digita(QStringLiteral("txt19e"), QStringLiteral("7"));
        QCOMPARE(txt("txt1e"), QStringLiteral("7,00"));
        digita(QStringLiteral("txt21b"), QStringLiteral("3"));
        digita(QStringLiteral("txt22b"), QStringLiteral("4"));
        QCOMPARE(txt("txt20b"), QStringLiteral("7,00"));
        QCOMPARE(txt("lbltrp_1"), QStringLiteral("7,00"));
        digita(QStringLiteral("txt29e"), QStringLiteral("2"));
        QCOMPARE(txt("lbltdp_4"), QStringLiteral("2,00"));
        // Column e's result is revenue 7 minus expense 2 = 5.
        QCOMPARE(txt("lblrp_4"), QStringLiteral("5,00"));
    }

    // A save writes 43 rows: 38 lines, the result and four balances (Investimentos as line 43),
    // and the next opening shows them.
    void gravaEReabre()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo04));
        digita(QStringLiteral("txt4a"), QStringLiteral("1000"));
        digita(QStringLiteral("txt24a"), QStringLiteral("300"));
        digita(QStringLiteral("txt39a_0"), QStringLiteral("11"));
        digita(QStringLiteral("txt39c_3"), QStringLiteral("44"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(linhasGravadas(QStringLiteral("tabAnexo04Movimento")), 43);
        // Returns the first stored row of a field as Inicial, Atualizada and NoBimestre, in that
        // order.
        const auto linha = [](int campo) {
            return BudgetFixture::rows(QStringLiteral("SELECT Inicial, Atualizada, NoBimestre FROM tabAnexo04Movimento "
                                                      "WHERE BimReferencia = '200401' AND Campo = ?"),
                                       {campo})
                .value(0);
        };
        QCOMPARE(Money::fromVariant(linha(39).value(0)), reais(700));
        // Balance box _0 is stored as field 40 and box _3 as field 43. Column a goes to Inicial
        // and column c to NoBimestre.
        QCOMPARE(Money::fromVariant(linha(40).value(0)), reais(11));
        QCOMPARE(Money::fromVariant(linha(43).value(2)), reais(44));
        // A second save of the same period leaves the row count at 43 rather than adding more.
        grava(); // twice: the same rows
        QCOMPARE(linhasGravadas(QStringLiteral("tabAnexo04Movimento")), 43);
        reabre(new frmAnexo04);
        QCOMPARE(txt("txt4a"), QStringLiteral("1.000,00"));
        QCOMPARE(txt("txt1a"), QStringLiteral("1.000,00"));
        QCOMPARE(txt("lblrp_0"), QStringLiteral("700,00"));
        QCOMPARE(txt("txt39a_0"), QStringLiteral("11,00"));
        QCOMPARE(txt("txt39c_3"), QStringLiteral("44,00"));
    }

    // First opening of 200402 with 200401 stored: column a shows the stored initial values and
    // is locked, the result label of column a too, the rest "0,00"; once saved, column a opens.
    void colunaInicialTransportada()
    {
        initTest(QStringLiteral("200402"));
        // The earlier period's rows carry NoBimestre 1, which must not reach the new period's
        // column c.
        for (const auto &[campo, v] : QList<QPair<int, qint64>>{{4, 1000}, {3, 1000}, {2, 1000}, {1, 1000}, {24, 300}, {23, 300}, {39, 700}})
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, Inicial, NoBimestre) "
                                                       "VALUES ('200401', ?, ?, ?)"),
                                        {campo, reais(v).toVariant(), reais(1).toVariant()}));
        QVERIFY(mostra(new frmAnexo04));
        QCOMPARE(txt("txt4a"), QStringLiteral("1.000,00"));
        QVERIFY(!box("txt4a")->isEnabled());
        QVERIFY(!box("txt5a")->isEnabled());
        QVERIFY(box("txt4b")->isEnabled());
        // Only the initial column is carried; the stored NoBimestre of 1 is not shown.
        QCOMPARE(txt("txt4c"), QStringLiteral("0,00"));
        QCOMPARE(txt("lblrp_0"), QStringLiteral("700,00"));
        QCOMPARE(txt("lblateobim_2"), QStringLiteral("Jan a Abr/2004"));
        // Opening the new period writes nothing; rows appear only after a save.
        QCOMPARE(linhasGravadas(QStringLiteral("tabAnexo04Movimento")), 0);
        grava();
        reabre(new frmAnexo04);
        // Once the period has its own rows, column a is no longer locked.
        QVERIFY(box("txt4a")->isEnabled());
        QCOMPARE(txt("txt4a"), QStringLiteral("1.000,00"));
    }

    // Stored figures that break the rule are reported at the opening and kept.
    void avisoNaAbertura()
    {
        initTest(QStringLiteral("200401"));
        // Field 17 has forecast 0 and 5 in the bimester, which breaks the forecast rule.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, Atualizada, NoBimestre) "
                                                   "VALUES ('200401', 17, 0, ?)"),
                                    {reais(5).toVariant()}));
        QVERIFY(mostra(new frmAnexo04));
        QCOMPARE(rec->lastText(), QStringLiteral(" Valor no Bimestre não pode ser maior que o previsto."));
        QCOMPARE(txt("txt17c"), QStringLiteral("5,00"));
        QCOMPARE(txt("txt15c"), QStringLiteral("5,00"));
    }
};

class TestAnexo06 : public TextWindowTest {
    Q_OBJECT
    void anexo1()
    {
        receita(QStringLiteral("11120200"), 1000, 100, 300);
        receita(QStringLiteral("17210000"), 500, 50, 150);
        receita(QStringLiteral("97210000"), -100, -10, -30);
        receita(QStringLiteral("21140000"), 400, 0, 200);
        despesa(QStringLiteral("319011"), 700, 70, 210);
        despesa(QStringLiteral("459064"), 100, 10, 20);
        despesa(QStringLiteral("999999"), 50, 0, 0);
    }
private slots:
    void cleanup() { cleanupTest(); }

    // Columns a to c from annex I, derived lines and totals; the previous year's column d.
    void abreDoAnexo1()
    {
        initTest(QStringLiteral("200403"));
        anexo1();
        // Column d of 200403 reads 200303, the same bimester of the previous year; the 200302 row
        // of 7 must be ignored.
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, ateBimAnoAtual) "
                                                   "VALUES ('200303', 2, ?), ('200303', 9, ?), ('200302', 2, ?)"),
                                    {reais(90).toVariant(), reais(10).toVariant(), reais(7).toVariant()}));
        QVERIFY(mostra(new frmAnexo06));
        QCOMPARE(w->paginas()->objectName(), QStringLiteral("SSTAB1"));
        QCOMPARE(txt("txt2a"), QStringLiteral("1.000,00"));
        QCOMPARE(txt("txt9a"), QStringLiteral("400,00"));
        QCOMPARE(txt("txt9c"), QStringLiteral("120,00"));
        QCOMPARE(txt("txt14a"), QStringLiteral("400,00"));
        QCOMPARE(txt("Txt12a"), QStringLiteral("0,00"));
        QCOMPARE(txt("txt1a"), QStringLiteral("1.400,00"));
        QCOMPARE(txt("txt21a"), QStringLiteral("0,00"));
        QCOMPARE(txt("lbltotal_a"), QStringLiteral("1.400,00"));
        QCOMPARE(txt("txt23c"), QStringLiteral("210,00"));
        QCOMPARE(txt("txt31a"), QStringLiteral("100,00"));
        QCOMPARE(txt("txt34a"), QStringLiteral("0,00"));
        QCOMPARE(txt("txt35a"), QStringLiteral("50,00"));
        QCOMPARE(txt("lbltotaldes_a"), QStringLiteral("750,00"));
        // The result is revenue 1400 minus expense 750 = 650.
        QCOMPARE(txt("lblres_a"), QStringLiteral("650,00"));
        QCOMPARE(txt("txt2d"), QStringLiteral("90,00"));
        QCOMPARE(txt("txt1d"), QStringLiteral("100,00"));
        QCOMPARE(txt("lblateobimatual3"), QStringLiteral("Jan a Jun/2004"));
        QCOMPARE(txt("lblateobimant5"), QStringLiteral("Jan a Jun/2003"));
        QCOMPARE(txt("lblbim1"), QStringLiteral("No Bimestre")); // P001 reports by quadrimester (type A)
        QVERIFY(rec->shown().isEmpty());
    }

    void semestral()
    {
        initTest(QStringLiteral("200401"));
        // Body type 'C' turns the period labels into "No semestre".
        QVERIFY(BudgetFixture::exec(QStringLiteral("UPDATE tabOrgaos SET TipoMenu = 'C' WHERE Codigo = 'P001'")));
        QVERIFY(mostra(new frmAnexo06));
        QCOMPARE(txt("lblbim1"), QStringLiteral("No semestre"));
        QCOMPARE(txt("lblbim5"), QStringLiteral("No semestre"));
    }

    // Equal values pass; one cent more is refused with its message and the box back at zero.
    void despesaAcimaDaDotacao()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo06));
        // Dotation 100 and bimester 100 are equal, so the amount passes.
        digita(QStringLiteral("txt23a"), QStringLiteral("100"));
        digita(QStringLiteral("txt23b"), QStringLiteral("100"));
        QVERIFY(rec->shown().isEmpty());
        QCOMPARE(txt("lbltotaldes_b"), QStringLiteral("100,00"));
        // 100,01 is one cent above the updated 100, so it is refused.
        digita(QStringLiteral("txt23c"), QStringLiteral("100,01"));
        QCOMPARE(rec->lastText(), QStringLiteral("Valor no Acumulado não pode ser superior ao Atualizado."));
        QCOMPARE(txt("txt23c"), QStringLiteral("0,00"));
        QVERIFY(box("txt23c")->hasFocus());
        digita(QStringLiteral("txt33b"), QStringLiteral("0,01"));
        QCOMPARE(rec->lastText(), QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado."));
        // Revenue boxes are not checked.
        rec->clear();
        digita(QStringLiteral("txt2b"), QStringLiteral("5"));
        QVERIFY(rec->shown().isEmpty());
    }

    // Any negative total refuses the save and writes nothing; a negative result is saved.
    void totalNegativoRecusado()
    {
        initTest(QStringLiteral("200401"));
        // The deduction alone makes the revenue total -100, which must block the save.
        receita(QStringLiteral("97210000"), -100, -10, -30);
        QVERIFY(mostra(new frmAnexo06));
        QCOMPARE(txt("lbltotal_a"), QStringLiteral("-100,00"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Nenhum total pode ser negativo! Os valores não foram gravados!"));
        QCOMPARE(rec->shown().last().title, QStringLiteral("KOVA 2004"));
        QCOMPARE(linhasGravadas(QStringLiteral("TabAnexo06Movimento")), 0);
        digita(QStringLiteral("txt9a"), QStringLiteral("0"));
        digita(QStringLiteral("txt9b"), QStringLiteral("0"));
        digita(QStringLiteral("txt9c"), QStringLiteral("0"));
        digita(QStringLiteral("txt25a"), QStringLiteral("40"));
        digita(QStringLiteral("txt25b"), QStringLiteral("40"));
        QCOMPARE(txt("lblres_b"), QStringLiteral("-40,00"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(linhasGravadas(QStringLiteral("TabAnexo06Movimento")), 38);
        // The result is stored as field 37, negative as shown.
        QCOMPARE(Money::fromVariant(BudgetFixture::rows(QStringLiteral("SELECT NoBimestre FROM tabAnexo06Movimento "
                                                                       "WHERE BimReferencia = '200401' AND Campo = 37"))
                                        .value(0)
                                        .value(0)),
                 reais(-40));
    }

    // Lines 36 and 39 typed in the first bimester are carried, locked, into the later ones; the
    // result's column c adds line 36.
    void linhasDoPrimeiroBimestre()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo06));
        digita(QStringLiteral("txt2c"), QStringLiteral("100"));
        digita(QStringLiteral("txt23a"), QStringLiteral("80"));
        digita(QStringLiteral("txt23b"), QStringLiteral("80"));
        digita(QStringLiteral("txt23c"), QStringLiteral("80"));
        digita(QStringLiteral("txt2b"), QStringLiteral("100"));
        digita(QStringLiteral("txt36c"), QStringLiteral("5"));
        digita(QStringLiteral("txt39c"), QStringLiteral("1234,5"));
        QCOMPARE(txt("lblres_c"), QStringLiteral("25,00"));
        QCOMPARE(txt("lblres_b"), QStringLiteral("20,00"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        w->cmdFechar->click();
        QApplication::processEvents();
        fx.fecha();

        initTest(QStringLiteral("200402"));
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, ateBimAnoAtual) "
                                                   "VALUES ('200401', 36, ?), ('200401', 39, ?)"),
                                    {reais(5).toVariant(), Money::fromCents(123450).toVariant()}));
        QVERIFY(mostra(new frmAnexo06));
        QCOMPARE(txt("txt36c"), QStringLiteral("5,00"));
        QVERIFY(!box("txt36c")->isEnabled());
        QCOMPARE(txt("txt39c"), QStringLiteral("1.234,50"));
        QVERIFY(!box("txt39c")->isEnabled());
        QCOMPARE(txt("lblres_c"), QStringLiteral("5,00"));
    }

    // After a save the next opening takes column d from the bimester's own rows, and columns
    // a to c from annex I again.
    void reabreComColunaD()
    {
        initTest(QStringLiteral("200402"));
        receita(QStringLiteral("11120200"), 1000, 100, 300);
        QVERIFY(mostra(new frmAnexo06));
        digita(QStringLiteral("txt2d"), QStringLiteral("77"));
        digita(QStringLiteral("txt2a"), QStringLiteral("999"));
        grava();
        reabre(new frmAnexo06);
        QCOMPARE(txt("txt2d"), QStringLiteral("77,00"));
        QCOMPARE(txt("txt2a"), QStringLiteral("1.000,00"));
    }
};

class TestAnexo08 : public TextWindowTest {
    Q_OBJECT
private slots:
    void cleanup() { cleanupTest(); }

    // Lines 1 and 2 from annex I (several credit-operation rows, capital expense only);
    // d = c - a; line 5 and the difference.
    void abreDoAnexo1()
    {
        initTest(QStringLiteral("200402"));
        // Both credit-operation codes count: forecasts 60 + 40 = 100, and year amounts 20 + 20 =
        // 40.
        receita(QStringLiteral("21140000"), 60, 10, 20);
        receita(QStringLiteral("21230000"), 40, 10, 20);
        despesa(QStringLiteral("449052"), 500, 50, 100);
        despesa(QStringLiteral("319011"), 9000, 900, 900);
        QVERIFY(mostra(new frmAnexo08));
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo VIII - Demonstrativo das Receitas de Operações de Crédito e Despesas de Capital"));
        QCOMPARE(txt("txt1a"), QStringLiteral("100,00"));
        QCOMPARE(txt("txt1c"), QStringLiteral("40,00"));
        // Column d is c - a: 40 - 100 = -60.
        QCOMPARE(txt("txt1d"), QStringLiteral("-60,00"));
        QCOMPARE(txt("txt2a"), QStringLiteral("500,00"));
        digita(QStringLiteral("txt3a"), QStringLiteral("50"));
        digita(QStringLiteral("txt4a"), QStringLiteral("30"));
        QCOMPARE(txt("txt5a"), QStringLiteral("420,00"));
        QCOMPARE(txt("lbltotal_a"), QStringLiteral("-320,00"));
        QCOMPARE(txt("lblateobim1"), QStringLiteral("Jan a Abr/2004"));
        QCOMPARE(txt("lblateobim2"), QStringLiteral("Jan a Abr/2004"));
        QVERIFY(rec->shown().isEmpty());
    }

    // Retyping column a from 100 to 50 checks only when the box is left: column b (40) stays.
    // Column c above column a is refused with the message that names the bimester.
    void verificaAoSair()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo08));
        digita(QStringLiteral("txt3a"), QStringLiteral("100"));
        digita(QStringLiteral("txt3b"), QStringLiteral("40"));
        QLineEdit *a = box("txt3a");
        a->setFocus();
        // Typing into the focused box replaces its "100,00", so "5" and then "0" give 50.
        QVERIFY(test::type(QStringLiteral("5")));
        // Nothing is checked while the box is still being typed, so column b is still 40.
        QCOMPARE(txt("txt3b"), QStringLiteral("40,00"));
        QVERIFY(test::type(QStringLiteral("0")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(rec->shown().isEmpty());
        QCOMPARE(txt("txt3b"), QStringLiteral("40,00"));
        // Column d is c - a = 0 - 50 = -50.
        QCOMPARE(txt("txt3d"), QStringLiteral("-50,00"));
        digita(QStringLiteral("txt3c"), QStringLiteral("50,01"));
        QCOMPARE(rec->lastText(), QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado."));
        QCOMPARE(txt("txt3c"), QStringLiteral("0,00"));
        QVERIFY(box("txt3c")->hasFocus());
    }

    // Annex I's credit operations realised above their forecast: a warning at the opening,
    // figures kept.
    void avisoNaAbertura()
    {
        initTest(QStringLiteral("200401"));
        // A realised 20 above a forecast of 10 is warned about at opening, but the figures are
        // kept.
        receita(QStringLiteral("21140000"), 10, 20, 20);
        QVERIFY(mostra(new frmAnexo08));
        QCOMPARE(rec->lastText(), QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado."));
        QCOMPARE(txt("txt1b"), QStringLiteral("20,00"));
    }

    // The five lines are stored; lines 3 to 5 come back, lines 1 and 2 follow annex I.
    void gravaEReabre()
    {
        initTest(QStringLiteral("200401"));
        receita(QStringLiteral("21140000"), 100, 10, 10);
        despesa(QStringLiteral("449052"), 500, 0, 0);
        QVERIFY(mostra(new frmAnexo08));
        digita(QStringLiteral("txt3a"), QStringLiteral("50"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(linhasGravadas(QStringLiteral("tabAnexo08Movimento")), 5);
        QVERIFY(BudgetFixture::exec(QStringLiteral("UPDATE tabReceitaMovimento SET ValorPrevistoAtualizado = ?"), {reais(300).toVariant()}));
        reabre(new frmAnexo08);
        QCOMPARE(txt("txt3a"), QStringLiteral("50,00"));
        QCOMPARE(txt("txt5a"), QStringLiteral("450,00"));
        QCOMPARE(txt("txt1a"), QStringLiteral("300,00"));
    }
};

class TestAnexo10 : public TextWindowTest {
    Q_OBJECT
private slots:
    void cleanup() { cleanupTest(); }

    // Line 3 from a revenue code beginning 2210, line 6 from expense of group 6, a code
    // beginning 2230 nowhere; after the first save annex I no longer shows.
    void abreDoAnexo1()
    {
        initTest(QStringLiteral("200402"));
        receita(QStringLiteral("22100000"), 1000, 100, 400);
        // Codes beginning with 2230 belong to no line, so its 5000 appears nowhere.
        receita(QStringLiteral("22300000"), 5000, 5000, 5000);
        despesa(QStringLiteral("469071"), 300, 10, 150);
        QVERIFY(mostra(new frmAnexo10));
        QCOMPARE(txt("txt1ace3"), QStringLiteral("1.000,00"));
        QCOMPARE(txt("txt1bdf3"), QStringLiteral("400,00"));
        QCOMPARE(txt("txtsaldo3"), QStringLiteral("600,00"));
        for (const char *n : {"txt1ace1", "txt1ace2", "labTotal_A"}) QCOMPARE(txt(QString::fromLatin1(n)), QStringLiteral("1.000,00"));
        for (const char *n : {"txt1bdf1", "txt1bdf2", "labTotal_B"}) QCOMPARE(txt(QString::fromLatin1(n)), QStringLiteral("400,00"));
        QCOMPARE(txt("labTotal_Saldo1"), QStringLiteral("600,00"));
        QCOMPARE(txt("txt1ace4"), QStringLiteral("0,00"));
        QCOMPARE(txt("txt2ace6"), QStringLiteral("300,00"));
        QCOMPARE(txt("txt2bdf6"), QStringLiteral("150,00"));
        QCOMPARE(txt("txt2ace7"), QStringLiteral("0,00"));
        QCOMPARE(txt("txt2bdf5"), QStringLiteral("150,00"));
        QCOMPARE(txt("txt3bdf8"), QStringLiteral("250,00"));
        digita(QStringLiteral("txt3ace8"), QStringLiteral("100"));
        QCOMPARE(txt("txtsaldo8"), QStringLiteral("350,00"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(linhasGravadas(QStringLiteral("tabAnexo10Movimento")), 8);
        QVERIFY(BudgetFixture::exec(QStringLiteral("UPDATE tabReceitaMovimento SET ValorPrevistoAtualizado = ?"), {reais(7).toVariant()}));
        reabre(new frmAnexo10);
        QCOMPARE(txt("txt1ace3"), QStringLiteral("1.000,00"));
        // The lookup finds the box by this name despite the different letter case.
        QCOMPARE(txt("TXT3ACE8"), QStringLiteral("100,00"));
        QCOMPARE(txt("txtSaldo8"), QStringLiteral("350,00"));
        // Opening it again shows nothing: the only box is the save's.
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
    }

    // Liquidated equal to the dotation passes; one cent more is refused and the box goes back
    // to "0,00".
    void liquidadoAteADotacao()
    {
        initTest(QStringLiteral("200401"));
        QVERIFY(mostra(new frmAnexo10));
        digita(QStringLiteral("txt2ace7"), QStringLiteral("100"));
        // A liquidated amount equal to the dotation of 100 passes.
        digita(QStringLiteral("txt2bdf7"), QStringLiteral("100"));
        QVERIFY(rec->shown().isEmpty());
        QCOMPARE(txt("labTotal_D"), QStringLiteral("100,00"));
        digita(QStringLiteral("txt2bdf7"), QStringLiteral("100,01"));
        QCOMPARE(rec->lastText(), QStringLiteral(" Valor Liquidado não pode ser maior que o previsto."));
        QCOMPARE(txt("txt2bdf7"), QStringLiteral("0,00"));
        QVERIFY(box("txt2bdf7")->hasFocus());
        // The box the focus had moved on to is left in turn: the totals follow the zeroed box.
        QCOMPARE(txt("labTotal_D"), QStringLiteral("0,00"));
        // The balance is the dotation of 100 minus the zeroed 0.
        QCOMPARE(txt("txtsaldo7"), QStringLiteral("100,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo04)
KOVA_TEST_CLASS(TestAnexo06)
KOVA_TEST_CLASS(TestAnexo08)
KOVA_TEST_CLASS(TestAnexo10)
#include "test_anexos_texto.moc"
