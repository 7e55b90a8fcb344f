// Annex XXIV through its real window: the boxes typed and left as a user does, the limits by
// population band, the refused save, the row stored with its limits computed anew, reopening,
// and the submission's check of slot 25.
#include "BudgetFixture.h"
#include "Criticas.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "frmAnexo24.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

using namespace kova;
using test::BudgetFixture;

class TestAnexo24 : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    std::unique_ptr<MessageRecorder> rec;
    QPointer<frmAnexo24> w;

    bool abre()
    {
        delete w.data();
        w = new frmAnexo24;
        return BudgetFixture::mostra(w);
    }
    // Opens the window in a child-window area, as the main window shows it.
    QMdiSubWindow *abreNaArea(QMdiArea &area)
    {
        area.resize(1000, 700);
        area.show();
        w = new frmAnexo24;
        QMdiSubWindow *sub = area.addSubWindow(w);
        sub->show();
        return sub;
    }
    // Shows a tab as the user does.
    void aba(int i)
    {
        QTabBar *bar = w->Tab19->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(i).center());
        QApplication::processEvents();
    }
    // Types into a box (its text selected on entry) and leaves it with Tab.
    static void digita(QLineEdit *c, const QString &texto)
    {
        QTest::mouseClick(c, Qt::LeftButton);
        QTRY_VERIFY(c->hasFocus());
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Tab);
        QApplication::processEvents();
    }
    frmAnexo24::CaixasGrupo &grupo(anexo24::Grupo g) { return w->grupos[g]; }
    QList<Problema> criticaSlot25()
    {
        ListaProblemas problemas;
        Criticas(dbOrgao(), gBimReferencia, &problemas).CriticaAnexo(25);
        return problemas;
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        rec = std::make_unique<MessageRecorder>();
    }
    void cleanup()
    {
        delete w.data();
        rec.reset();
        fx.fecha();
    }

    // Opened in the main window's area, the form shows the five tabs' captions whole.
    void abasInteiras()
    {
        QMdiArea area;
        abreNaArea(area);
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        QTabBar *bar = w->Tab19->tabBar();
        QCOMPARE(bar->count(), 5);
        // The window fits the main window's client area on a 1024-pixel screen.
        QVERIFY2(w->sizeHint().width() <= 1000, qPrintable(QString::number(w->sizeHint().width())));
        for (int i = 0; i < bar->count(); ++i) {
            QVERIFY2(bar->tabRect(i).right() < bar->width(), qPrintable(bar->tabText(i)));
            const QStringList linhas = bar->tabText(i).split(u'\n');
            QVERIFY2(linhas.join(u' ').startsWith(QString::number(i + 1) + QStringLiteral(" - ")), qPrintable(bar->tabText(i)));
            for (const QString &linha : linhas) {
                QVERIFY2(bar->tabRect(i).width() > bar->fontMetrics().horizontalAdvance(linha), qPrintable(linha));
                QVERIFY2(bar->tabRect(i).height() > linhas.size() * bar->fontMetrics().height(), qPrintable(QStringLiteral("%1: %2 <= %3 x %4").arg(linha).arg(bar->tabRect(i).height()).arg(linhas.size()).arg(bar->fontMetrics().height())));
            }
        }
        delete w.data();
    }

    // A new bimester shows the design texts, and its save is refused until the general expense
    // has a limit; typed figures give the limits and the reached parts; the stored row comes
    // back on reopening, and the submission's check of slot 25 is satisfied.
    void preencheGravaEReabre()
    {
        QVERIFY(abre());
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("0"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("0,00"));
        QCOMPARE(criticaSlot25().size(), 1);
        QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Valor do Limite Legal em Despesas Gerais está zerado!"});
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo24Movimento")), (QList<QVariantList>{{0}}));

        digita(w->txtNumero_Habitantes, QStringLiteral("100000"));
        QCOMPARE(w->txtNumero_Habitantes->text(), QStringLiteral("100.000"));
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("8%"));
        QCOMPARE(grupo(anexo24::DP).percentual->text(), QStringLiteral("70%"));
        QCOMPARE(grupo(anexo24::RTV).percentual->text(), QStringLiteral("5%"));
        QCOMPARE(grupo(anexo24::DTP).percentual->text(), QStringLiteral("6%"));
        QTest::mouseClick(w->txtNumero_Vereadores, Qt::LeftButton);
        w->txtNumero_Vereadores->selectAll();
        QTest::keyClicks(w->txtNumero_Vereadores, QStringLiteral("13"));
        QCOMPARE(w->txtNumero_Vereadores->text(), QStringLiteral("13"));
        digita(w->txtRemun_Vereadores, QStringLiteral("3000"));
        QCOMPARE(w->txtRemun_Vereadores->text(), QStringLiteral("3.000,00"));

        aba(1);
        digita(grupo(anexo24::DG).base, QStringLiteral("1000000"));
        digita(grupo(anexo24::DG).despesa, QStringLiteral("54321"));
        QCOMPARE(grupo(anexo24::DG).base->text(), QStringLiteral("1.000.000,00"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("80.000,00"));
        QCOMPARE(grupo(anexo24::DG).atingido->text(), QStringLiteral("5,43%"));
        aba(2);
        digita(grupo(anexo24::DP).base, QStringLiteral("200000"));
        digita(grupo(anexo24::DP).despesa, QStringLiteral("150000"));
        QCOMPARE(grupo(anexo24::DP).limite->text(), QStringLiteral("140.000,00"));
        QCOMPARE(grupo(anexo24::DP).atingido->text(), QStringLiteral("75,00%"));

        rec->clear();
        QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Registro gravado com sucesso!"});
        QCOMPARE(w->txtAto_Normativo->text(), QStringLiteral("Não Informado"));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Numero_Habitantes, Numero_Vereadores, Remun_Vereadores, Ato_Normativo, "
                                                    "Receitas_Efetivas, Despesas_Legislativo, DG_Limite_Legal, DP_Limite_Legal, "
                                                    "RTV_Limite_Legal FROM tabAnexo24Movimento WHERE BimReferencia = '200402'")),
                 (QList<QVariantList>{{100000, 13, Money::fromUnits(3000).raw(), QStringLiteral("Não Informado"),
                                       Money::fromUnits(1000000).raw(), Money::fromUnits(54321).raw(),
                                       Money::fromUnits(80000).raw(), Money::fromUnits(140000).raw(), 0}}));
        QCOMPARE(criticaSlot25(), ListaProblemas{});

        QVERIFY(abre());
        QCOMPARE(w->txtNumero_Habitantes->text(), QStringLiteral("100.000"));
        QCOMPARE(w->txtNumero_Vereadores->text(), QStringLiteral("13"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("80.000,00"));
        QCOMPARE(grupo(anexo24::DG).atingido->text(), QStringLiteral("5,43%"));
        QCOMPARE(grupo(anexo24::DP).despesa->text(), QStringLiteral("150.000,00"));
        QCOMPARE(grupo(anexo24::RTV).atingido->text(), QStringLiteral("0,00%"));
    }

    // A stored limit value is shown as stored, but the save computes the four limits anew from
    // the population and the revenues.
    void limitesRecalculadosAoGravar()
    {
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo24Movimento (BimReferencia, Numero_Habitantes, "
                                                   "Receitas_Efetivas, DG_Limite_Legal, Total_Receita, DTP_Limite_Legal) "
                                                   "VALUES ('200402', 300001, ?, ?, ?, ?)"),
                                    {Money::fromUnits(1000000).raw(), Money::fromUnits(1).raw(), Money::fromUnits(500).raw(),
                                     Money::fromUnits(2).raw()}));
        QVERIFY(abre());
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("6%"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("1,00"));
        QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Registro gravado com sucesso!"});
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("60.000,00"));
        QCOMPARE(grupo(anexo24::DTP).limite->text(), QStringLiteral("30,00"));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT DG_Limite_Legal, DTP_Limite_Legal FROM tabAnexo24Movimento")),
                 (QList<QVariantList>{{Money::fromUnits(60000).raw(), Money::fromUnits(30).raw()}}));
    }

    // A population typed as 0 or as letters after a stored row was loaded keeps the
    // general-expense percentage as it was: the window shows that percentage and its limit, and
    // "&Gravar" (its access key) stores the row with that same limit. Reopened, the row shows the
    // percentage it was stored with, and stores again.
    void populacaoZeroMantemPercentual_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("zero") << "0";
        QTest::newRow("letters") << "abc";
    }
    void populacaoZeroMantemPercentual()
    {
        QFETCH(QString, digitado);
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo24Movimento (BimReferencia, Numero_Habitantes, "
                                                   "Receitas_Efetivas, DG_Limite_Legal) VALUES ('200402', 100000, ?, ?)"),
                                    {Money::fromUnits(1000000).raw(), Money::fromUnits(80000).raw()}));
        QVERIFY(abre());
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("8%"));
        digita(w->txtNumero_Habitantes, digitado);
        QCOMPARE(w->txtNumero_Habitantes->text(), QStringLiteral("0"));
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("8%"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("80.000,00"));
        QTest::keyClick(w->txtNumero_Vereadores, Qt::Key_G, Qt::AltModifier);
        QTRY_COMPARE(rec->texts(), QStringList{"Registro gravado com sucesso!"});
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("80.000,00"));
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Numero_Habitantes, DG_Limite_Legal FROM tabAnexo24Movimento")),
                 (QList<QVariantList>{{0, Money::fromUnits(80000).raw()}}));

        QVERIFY(abre());
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("8%"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("80.000,00"));
        aba(1);
        digita(grupo(anexo24::DG).base, QStringLiteral("500000"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("40.000,00"));
        rec->clear();
        QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Registro gravado com sucesso!"});
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Numero_Habitantes, DG_Limite_Legal FROM tabAnexo24Movimento")),
                 (QList<QVariantList>{{0, Money::fromUnits(40000).raw()}}));
    }

    // A new bimester with no population has no general-expense percentage: its save is refused.
    void semPopulacaoNemPercentual()
    {
        QVERIFY(abre());
        digita(w->txtNumero_Habitantes, QStringLiteral("0"));
        aba(1);
        digita(grupo(anexo24::DG).base, QStringLiteral("1000000"));
        QCOMPARE(grupo(anexo24::DG).percentual->text(), QStringLiteral("0%"));
        QCOMPARE(grupo(anexo24::DG).limite->text(), QStringLiteral("0,00"));
        QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Valor do Limite Legal em Despesas Gerais está zerado!"});
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo24Movimento")), (QList<QVariantList>{{0}}));
    }

    // Text that is no number becomes "0,00" in a base and in the legislature's expense, "0" in
    // the other expenses and in the population, whose band then keeps its percentage.
    void textoQueNaoENumero_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("resultado");
        QTest::newRow("revenue base") << "txtReceitas_Efetivas" << 1 << "0,00";
        QTest::newRow("legislature expense") << "txtDespesas_Legislativo" << 1 << "0,00";
        QTest::newRow("payroll") << "txtDespesas_Folha_Pagto" << 2 << "0";
        QTest::newRow("municipal revenue") << "txtReceita_Municipio" << 3 << "0,00";
        QTest::newRow("councillors' pay") << "txtRemun_Total_Vereadores" << 3 << "0";
        QTest::newRow("personnel") << "txtDespesas_Pessoal" << 4 << "0";
        QTest::newRow("population") << "txtNumero_Habitantes" << 0 << "0";
        QTest::newRow("president's pay") << "txtRemun_Presidente" << 0 << "0";
    }
    void textoQueNaoENumero()
    {
        QFETCH(QString, caixa);
        QFETCH(int, aba);
        QFETCH(QString, resultado);
        QVERIFY(abre());
        this->aba(aba);
        auto *c = w->findChild<QLineEdit *>(caixa);
        QVERIFY(c);
        digita(c, QStringLiteral("abc"));
        QCOMPARE(c->text(), resultado);
        QVERIFY(rec->texts().isEmpty());
    }

    // A number past the range of the amounts is refused naming the box's line, never read as 0:
    // the box keeps the text and the keys, and Alt+G tells it again and stores nothing. The
    // number of councillors, which is left without a check, is refused by the save.
    void numeroForaDaFaixa_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("linha");
        QTest::addColumn<bool>("aoSair"); // refused as the box is left
        QTest::newRow("population") << "txtNumero_Habitantes" << 0 << "Nº de Habitantes do Município" << true;
        QTest::newRow("councillors' pay") << "txtRemun_Vereadores" << 0 << "Remuneração Individual dos Vereadores (R$)" << true;
        QTest::newRow("revenue base") << "txtReceitas_Efetivas" << 1
                                      << "Receitas Efetivas de Tributos e de Transferências (Exerc. Anterior)" << true;
        QTest::newRow("personnel") << "txtDespesas_Pessoal" << 4 << "Despesas com Pessoal" << true;
        QTest::newRow("councillors") << "txtNumero_Vereadores" << 0 << "Nº de Vereadores" << false;
    }
    void numeroForaDaFaixa()
    {
        QFETCH(QString, caixa);
        QFETCH(int, aba);
        QFETCH(QString, linha);
        QFETCH(bool, aoSair);
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo24Movimento (BimReferencia, Numero_Habitantes, "
                                                   "Receitas_Efetivas) VALUES ('200402', 50000, 100000000)")));
        QVERIFY(abre());
        this->aba(aba);
        auto *c = w->findChild<QLineEdit *>(caixa);
        QVERIFY(c);
        const QString recusa = QStringLiteral("Valor Inválido.\n\nO valor da linha '%1' fica fora da faixa de valores aceita.").arg(linha);
        const QString digitado = QStringLiteral("9999999999999999");
        digita(c, digitado);
        QStringList esperadas;
        if (aoSair) esperadas << recusa;
        QCOMPARE(rec->texts(), esperadas);
        // The councillors' box groups its digits while they are typed; past the range it stops.
        const QString mostrado = c->text();
        QCOMPARE(QString(mostrado).remove(u'.'), digitado);
        if (aoSair) QTRY_COMPARE(QApplication::focusWidget(), c);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QApplication::processEvents();
        QCOMPARE(rec->texts(), esperadas << recusa);
        QCOMPARE(c->text(), mostrado);
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Numero_Habitantes, Receitas_Efetivas FROM tabAnexo24Movimento")),
                 (QList<QVariantList>{{50000, 100000000}}));
    }

    // Four boxes typed and "&Fechar" pressed by its key: the window asks whether to store them,
    // as every statement window does. Cancel keeps it open with the figures; No closes it and
    // stores nothing; Yes stores the row and closes it.
    void fecharPerguntaSeGrava_data()
    {
        QTest::addColumn<int>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<int>("linhas");
        QTest::newRow("cancel") << int(MsgAnswer::Cancel) << false << 0;
        QTest::newRow("no") << int(MsgAnswer::No) << true << 0;
        QTest::newRow("yes") << int(MsgAnswer::Yes) << true << 1;
    }
    void fecharPerguntaSeGrava()
    {
        QFETCH(int, resposta);
        QFETCH(bool, fecha);
        QFETCH(int, linhas);
        QMdiArea area;
        QPointer<QMdiSubWindow> moldura(abreNaArea(area));
        area.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        digita(w->txtNumero_Habitantes, QStringLiteral("100000"));
        digita(w->txtRemun_Vereadores, QStringLiteral("3000"));
        aba(1);
        digita(grupo(anexo24::DG).base, QStringLiteral("1000000"));
        digita(grupo(anexo24::DG).despesa, QStringLiteral("54321"));
        rec->answer(MsgAnswer(resposta));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(rec->pendingAnswers(), 0);
        QCOMPARE(rec->shown().first().text,
                 QStringLiteral("Anexo XXIV - Despesas do Poder Legislativo\n\nDeseja gravar as alterações ?"));
        QCOMPARE(rec->shown().first().buttons, MsgButtons::YesNoCancel);
        QTRY_COMPARE(moldura.isNull(), fecha);
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo24Movimento")), (QList<QVariantList>{{linhas}}));
        if (!fecha) QCOMPARE(grupo(anexo24::DG).despesa->text(), QStringLiteral("54.321,00"));
        QCOMPARE(rec->unexpectedQuestions(), 0);
    }
};
KOVA_TEST_CLASS(TestAnexo24)

#include "test_anexo24.moc"
