// Annex XXII-A driven as a user does: it opens with the focus in the first balance, typed keys
// and Tab recompute the deficit or surplus and the result against its target (the next box's
// page coming up), closing stores the balances and the staging row without asking (twice
// leaves one row of each), the next opening shows the stored balances and takes the targets from
// annexes V and VI again, "&Gravar" (Alt+G) says so, and a refused write keeps the window open and the
// rows as they were.
#include "Criticas.h"
#include "FiscalTeste.h"
#include "HelpWindow.h"
#include "TestMain.h"
#include "frmAnexo22a.h"

#include <QPointer>

using namespace kova;
using namespace kova::test;

namespace {

// Annex I: realised revenue 100,00 and 300,00, committed expense 150,00 and 400,00; annex III's
// revenue; annex V's nominal result 50,00 against its target 80,00.
bool fontes()
{
    const QString bim = gBimReferencia;
    return rclDoAnexo03(reais(1000000)) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                              "ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, '11120000', ?, ?)"),
                               {bim, reais(100).toVariant(), reais(300).toVariant()}) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                              "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                              "Codigo_tabDespesaElementoDespesa, ValorEmpBimestre, ValorEmpExercicio) "
                                              "VALUES (?, '3', '1', '90', '11', ?, ?)"),
                               {bim, reais(150).toVariant(), reais(400).toVariant()}) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES (?, 10, ?), (?, 11, ?)"),
                               {bim, reais(50).toVariant(), bim, reais(80).toVariant()});
}

QStringList saldos()
{
    QStringList r;
    for (const QVariantList &l : BudgetFixture::rows(QStringLiteral("SELECT SaldoExercicioAnteNoBim, SaldoExercicioAnteAteBim "
                                                                     "FROM tabAnexo22aMovimento WHERE BimReferencia = ?"),
                                                      {gBimReferencia}))
        r << Money::fromVariant(l[0]).format() + u'|' + Money::fromVariant(l[1]).format();
    return r;
}

// Staging columns of the bimester's staging rows: the balances, the deficit, the surplus and the
// nominal result's target, (b) and b/a.
QStringList staging()
{
    QStringList r;
    for (const QVariantList &l : BudgetFixture::rows(QStringLiteral("SELECT \"15\", \"16\", \"17\", \"18\", \"27\", \"28\", \"61\", \"62\", "
                                                                     "\"63\", \"41\" FROM tabAnexo22aTemp WHERE bimreferencia = ?"),
                                                      {gBimReferencia})) {
        QStringList v;
        for (const QVariant &x : l) v << Money::fromVariant(x).format();
        r << v.join(u'|');
    }
    return r;
}

} // namespace

class TestAnexo22a : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<frmAnexo22a> w;

    bool abre()
    {
        w = new frmAnexo22a;
        return BudgetFixture::mostra(w);
    }
    QString mostra(const QString &nome) { return kova::test::mostra(w.data(), nome); }

private slots:
    void init() { QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("P001"), QStringLiteral("A")) && fontes()); }
    void cleanup()
    {
        if (w) w->setProperty("fechamentoObrigatorio", true);
        delete w;
        corpo.inst.reset();
    }

    void typingRecomputesAndClosingStores()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XXII - Relatório Resumido da Execução Orçamentária"));
        QCOMPARE(w->paginas()->count(), 5);
        QCOMPARE(mostra(QStringLiteral("lbl13")), QStringLiteral("100,00"));
        QCOMPARE(mostra(QStringLiteral("lbl1_0")), QStringLiteral("-"));
        QCOMPARE(mostra(QStringLiteral("lbl41")), QStringLiteral("1.000.000,00"));
        QCOMPARE(mostra(QStringLiteral("txtrreo5a")), QStringLiteral("80,00"));
        QCOMPARE(mostra(QStringLiteral("lbl63")), QStringLiteral("62,50"));
        // Without balances: 50,00 and 100,00 short of the committed expense.
        QCOMPARE(mostra(QStringLiteral("lbl17")), QStringLiteral("50,00"));
        QCOMPARE(mostra(QStringLiteral("lbl18")), QStringLiteral("100,00"));

        // The first balance has the focus; typing and Tab recompute the deficit or surplus.
        QCOMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txt1a4")));
        QVERIFY(type(QStringLiteral("20")) && key(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txt1b4")));
        QCOMPARE(mostra(QStringLiteral("txt1a4")), QStringLiteral("20,00"));
        QCOMPARE(mostra(QStringLiteral("lbl17")), QStringLiteral("30,00"));
        QCOMPARE(mostra(QStringLiteral("lbl27")), QStringLiteral("0,00"));
        QVERIFY(type(QStringLiteral("150")) && key(Qt::Key_Tab));
        QCOMPARE(mostra(QStringLiteral("lbl18")), QStringLiteral("0,00"));
        QCOMPARE(mostra(QStringLiteral("lbl28")), QStringLiteral("50,00"));
        // The target is on the second page, which comes up; a typed target recomputes b/a.
        QCOMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txtrreo5a")));
        QCOMPARE(w->paginas()->currentIndex(), 1);
        QVERIFY(type(QStringLiteral("200")) && key(Qt::Key_Tab));
        QCOMPARE(mostra(QStringLiteral("lbl63")), QStringLiteral("25,00"));

        // Closing stores without a question.
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QVERIFY(rec.shown().isEmpty());
        QCOMPARE(saldos(), QStringList{QStringLiteral("20,00|150,00")});
        QCOMPARE(staging(), QStringList{QStringLiteral("20,00|150,00|30,00|0,00|0,00|50,00|200,00|50,00|25,00|1.000.000,00")});

        // The next opening shows the stored balances, and the target of annex V again; closing
        // again leaves one row of each.
        QVERIFY(abre());
        QCOMPARE(mostra(QStringLiteral("txt1a4")), QStringLiteral("20,00"));
        QCOMPARE(mostra(QStringLiteral("lbl28")), QStringLiteral("50,00"));
        QCOMPARE(mostra(QStringLiteral("txtrreo5a")), QStringLiteral("80,00"));
        QVERIFY(w->close());
        QCOMPARE(saldos(), QStringList{QStringLiteral("20,00|150,00")});
        QCOMPARE(staging(), QStringList{QStringLiteral("20,00|150,00|30,00|0,00|0,00|50,00|80,00|50,00|62,50|1.000.000,00")});
        QVERIFY(rec.shown().isEmpty());
    }

    // The health line: annex XII's own expense, its minimum and the percentage applied, V/I of
    // annex XII (390,00 over 1.000,00), shown on the last page and staged on closing.
    void healthShowsAppliedPercentage()
    {
        MessageRecorder rec;
        const QString bim = gBimReferencia;
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, ateoBimestre) "
                                                   "VALUES (?, 2, ?), (?, 16, ?), (?, 46, ?)"),
                                    {bim, reais(1000).toVariant(), bim, reais(390).toVariant(), bim, reais(390).toVariant()}));
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo, \"2004\") "
                                                   "VALUES (?, '2', 15.0)"),
                                    {bim}));
        QVERIFY(abre());
        w->paginas()->setCurrentIndex(4);
        QCOMPARE(mostra(QStringLiteral("lbl121")), QStringLiteral("390,00"));
        QCOMPARE(mostra(QStringLiteral("lbl122")), QStringLiteral("15,00"));
        QCOMPARE(mostra(QStringLiteral("lbl123")), QStringLiteral("39,00"));
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!w);
        const QList<QVariantList> staged =
            BudgetFixture::rows(QStringLiteral("SELECT \"121\", \"123\" FROM tabAnexo22aTemp WHERE bimreferencia = ?"), {bim});
        QCOMPARE(staged.size(), 1);
        QCOMPARE(Money::fromVariant(staged[0][0]).format(), QStringLiteral("390,00"));
        QCOMPARE(Money::fromVariant(staged[0][1]).format(), QStringLiteral("39,00"));
        QVERIFY(rec.shown().isEmpty());
    }

    // The submission's check of XXII-A: stored by closing its window, it passes; a figure that
    // an annex gives differently afterwards is a problem naming XXII-A and that annex, with the
    // first figure that differs, until XXII-A is opened and stored again. The typed balances and
    // targets are the user's and never count; a bimester without XXII-A is not informed.
    void staleCheck_data()
    {
        QTest::addColumn<bool>("armazena");
        QTest::addColumn<QString>("metaDigitada");
        QTest::addColumn<QStringList>("mudancas"); // statements run after XXII-A was stored
        QTest::addColumn<QStringList>("esperado");
        const QString anexo02 = QStringLiteral("UPDATE tabDespFuncMovimento SET ValorLiqExercicio = 28984828800");
        QTest::newRow("nothing changed") << true << QString() << QStringList{} << QStringList{};
        QTest::newRow("annex II corrected")
            << true << QString() << QStringList{anexo02}
            << QStringList{"XXII - RREO / II - Desp. por Função|Valor gravado (3.171.369,46) não confere com o Anexo 2 "
                           "(2.898.482,88). |Abrir e gravar novamente o Anexo XXIIA."};
        QTest::newRow("typed target and balance") << true << QStringLiteral("200") << QStringList{} << QStringList{};
        QTest::newRow("annexes XII and I, in annex order")
            << true << QString()
            << QStringList{"INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, ateoBimestre) VALUES ('200402', 46, 3900000)",
                           "UPDATE tabReceitaMovimento SET ValorRealizadoExercicio = 4000000"}
            << QStringList{"XXII - RREO / I - Receita / Despesa|Valor gravado (300,00) não confere com o Anexo 1 (400,00). |"
                           "Abrir e gravar novamente o Anexo XXIIA.",
                           "XXII - RREO / XII - Receita de Impostos|Valor gravado (0,00) não confere com o Anexo 12 (390,00). |"
                           "Abrir e gravar novamente o Anexo XXIIA."};
        QTest::newRow("never stored") << false << QString() << QStringList{anexo02}
                                      << QStringList{"XXII - RREO|Movimento do Anexo não informado.|Digitar informações do Anexo."};
    }
    void staleCheck()
    {
        QFETCH(bool, armazena);
        QFETCH(QString, metaDigitada);
        QFETCH(QStringList, mudancas);
        QFETCH(QStringList, esperado);
        MessageRecorder rec;
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                                                   "Codigo_tabDespFuncSubFuncao, ValorLiqExercicio) VALUES (?, '04', '122', ?)"),
                                    {gBimReferencia, Money::fromCents(317136946).toVariant()}));
        const auto criticas = [] {
            ListaProblemas p;
            Criticas(dbOrgao(), gBimReferencia, &p).CriticaAnexo(22);
            QStringList t;
            for (const Problema &x : p) t << x.anexo + u'|' + x.descricao + u'|' + x.solucao;
            return t;
        };
        if (armazena) {
            QVERIFY(abre());
            if (!metaDigitada.isEmpty())
                QVERIFY(type(QStringLiteral("5")) && key(Qt::Key_Tab) && key(Qt::Key_Tab) && type(metaDigitada) && key(Qt::Key_Tab));
            QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
            QApplication::processEvents();
            QVERIFY(!w);
            QCOMPARE(criticas(), QStringList{});
        }
        for (const QString &m : mudancas) QVERIFY2(BudgetFixture::exec(m), qPrintable(m));
        QCOMPARE(criticas(), esperado);
        if (!armazena) return;
        // Opened and stored again, XXII-A agrees with the annexes.
        QVERIFY(abre());
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(criticas(), QStringList{});
        QVERIFY(rec.shown().isEmpty());
    }

    // "&Gravar" (a click or Alt+G, as in the other annexes) stores the balances, says so and keeps
    // the window open; "&Ajuda" opens topic 2202.
    void gravarAndHelp()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->cmdGravar->text(), QStringLiteral("&Gravar"));
        QVERIFY(type(QStringLiteral("12,5")) && key(Qt::Key_Tab));
        w->cmdGravar->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QVERIFY(w && w->isVisible());
        QCOMPARE(saldos(), QStringList{QStringLiteral("12,50|0,00")});
        QCOMPARE(mostra(QStringLiteral("txt1a4")), QStringLiteral("12,50"));
        // A typed target stays on the window after the save, and reaches the staging row.
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txtrreo5a")));
        QVERIFY(type(QStringLiteral("100")) && key(Qt::Key_Tab));
        rec.clear();
        QVERIFY(key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
        QCOMPARE(mostra(QStringLiteral("txtrreo5a")), QStringLiteral("100,00"));
        QCOMPARE(mostra(QStringLiteral("lbl63")), QStringLiteral("50,00"));
        QCOMPARE(staging().value(0).section(u'|', 6, 8), QStringLiteral("100,00|50,00|50,00"));
        HelpSystem::setHelpFolder(corpo.inst->file(QStringLiteral("help")));
        w->cmdAjuda->click();
        QCOMPARE(HelpSystem::lastPage(), QStringLiteral("2202.html"));
    }

    // Annex I expense of a thousand codes of 99.999.999.999.999,00 each: its sums leave the range
    // of the amounts. The window opens without an error and shows "Valor Inválido." on the
    // figures they feed (the deficit and surplus they reach too), a typed balance is taken as
    // usual; Alt+G and closing store nothing (the staging row keeps what it held) and say
    // "Valor Inválido.", never a success; the submission's check names annex I in its own words.
    void sumsOutOfRangeStoreNothing()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(w->close());
        const auto gravado = [] {
            return BudgetFixture::rows(QStringLiteral("SELECT \"13\", \"23\", \"17\", \"15\" FROM tabAnexo22aTemp WHERE bimreferencia = ?"),
                                       {gBimReferencia});
        };
        const QList<QVariantList> antes = gravado();
        QCOMPARE(antes.size(), 1);
        QCOMPARE(Money::fromVariant(antes[0][0]).format(), QStringLiteral("100,00"));
        QCOMPARE(Money::fromVariant(antes[0][1]).format(), QStringLiteral("150,00"));
        QVERIFY(BudgetFixture::exec(QStringLiteral(
            "WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 999) "
            "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, Codigo_tabDespesaGrupoDespesa, "
            "Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, ValorEmpBimestre) "
            "SELECT ?, '3', '3', printf('%02d', n / 100), printf('%02d', n % 100), 999999999999990000 FROM s"),
                                    {gBimReferencia}));

        QVERIFY(abre());
        QVERIFY2(rec.shown().isEmpty(), qPrintable(rec.texts().join(u'|')));
        QCOMPARE(mostra(QStringLiteral("lbl23")), QStringLiteral("Valor Inválido."));
        QCOMPARE(mostra(QStringLiteral("lbl17")), QStringLiteral("Valor Inválido."));
        QCOMPARE(mostra(QStringLiteral("lbl27")), QStringLiteral("Valor Inválido."));
        QCOMPARE(mostra(QStringLiteral("lbl13")), QStringLiteral("100,00"));
        QCOMPARE(mostra(QStringLiteral("lbl24")), QStringLiteral("400,00"));
        QCOMPARE(QApplication::focusWidget(), w->caixa(QStringLiteral("txt1a4")));
        QVERIFY(type(QStringLiteral("20")) && key(Qt::Key_Tab));
        QVERIFY(rec.shown().isEmpty());
        QCOMPARE(mostra(QStringLiteral("txt1a4")), QStringLiteral("20,00"));

        // Both name the line whose sum is out of range.
        const QString foraDaFaixa =
            QStringLiteral("Valor Inválido.\n\nO valor da linha 'Despesas Empenhadas' fica fora da faixa de valores aceita.");
        QVERIFY(key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(rec.texts(), QStringList{foraDaFaixa});
        QCOMPARE(gravado(), antes);
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!w);
        QCOMPARE(rec.texts(), (QStringList{foraDaFaixa, foraDaFaixa}));
        QCOMPARE(gravado(), antes);
        QCOMPARE(saldos(), QStringList{QStringLiteral("0,00|0,00")});

        ListaProblemas p;
        Criticas(dbOrgao(), gBimReferencia, &p).CriticaAnexo(22);
        QStringList problemas;
        for (const Problema &x : p) problemas << x.anexo + u'|' + x.descricao + u'|' + x.solucao;
        QCOMPARE(problemas, QStringList{"XXII - RREO / I - Receita / Despesa|Soma dos valores do Anexo 1 fora da faixa de valores "
                                        "aceita.|Corrigir os valores do Anexo 1."});
        QCOMPARE(rec.texts().size(), 2);
    }

    // Figures that cannot be read (a statement's table gone): the error on opening, and again on
    // Alt+G, with nothing stored and no success box after it; closing stores nothing either.
    void failedLoadStoresNothing()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(type(QStringLiteral("20")) && key(Qt::Key_Tab));
        QVERIFY(w->close());
        const QStringList antes = staging();
        QVERIFY(BudgetFixture::exec(QStringLiteral("ALTER TABLE tabAnexo09Movimento RENAME TO tabAnexo09Guardada")));
        QVERIFY(abre());
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro ao tentar carregar registro.")));
        QVERIFY(key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(rec.shown().size(), 2);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro ao tentar carregar registro.")));
        QCOMPARE(staging(), antes);
        QCOMPARE(saldos(), QStringList{QStringLiteral("20,00|0,00")});
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        QApplication::processEvents();
        QVERIFY(!w);
        QCOMPARE(rec.shown().size(), 2);
        QCOMPARE(staging(), antes);
        QCOMPARE(saldos(), QStringList{QStringLiteral("20,00|0,00")});
    }

    // A write the database refuses: the error box, the window stays open, both rows as they were;
    // once the write goes through the window closes.
    void refusedWriteKeepsWindowAndRows()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(type(QStringLiteral("20")) && key(Qt::Key_Tab));
        QVERIFY(w->close());
        const QStringList antes = staging();
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE INSERT ON tabAnexo22aMovimento "
                                                   "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
        QVERIFY(abre());
        QVERIFY(type(QStringLiteral("99")) && key(Qt::Key_Tab));
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(w && w->isVisible());
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro ao tentar gravar registro.")));
        QVERIFY(rec.lastText().contains(QStringLiteral("O registro não atende às regras do banco de dados.")));
        QCOMPARE(saldos(), QStringList{QStringLiteral("20,00|0,00")});
        QCOMPARE(staging(), antes);
        QVERIFY(BudgetFixture::exec(QStringLiteral("DROP TRIGGER disco_cheio")));
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QCOMPARE(saldos(), QStringList{QStringLiteral("99,00|0,00")});
    }
};

KOVA_TEST_CLASS(TestAnexo22a)
#include "test_anexo22a.moc"
