// Annex XX through its real window: lines typed into the grid, numbered per bimester and
// administration type, the type looked up or picked, the rows refused, the totals of the two
// groups after every stored or deleted line, and a refused insert that leaves no phantom row.
#include "DataGrid.h"
#include "Desktop.h"
#include "FiscalTeste.h"
#include "TestMain.h"
#include "frmAnexo20.h"
#include "frmConsultaGeral.h"

#include <QPointer>
#include <QTableWidget>
#include <QToolButton>

using namespace kova;
using namespace kova::test;

namespace {
const QString kLinhas = QStringLiteral(
    "SELECT Codigo_Adm, Seq, Orgao, Exercicios_Anteriores, Nao_Inscritos FROM tabAnexo20Movimento WHERE BimReferencia = ? "
    "ORDER BY Codigo_Adm, Seq");
}

class TestAnexo20 : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<frmAnexo20> w;
    DataGrid *g = nullptr;

    bool abre()
    {
        delete w;
        w = new frmAnexo20;
        g = w->grid();
        return BudgetFixture::mostra(w);
    }
    QString total(int grupo, int valor) const { return w->total(grupo, valor)->text(); }
    // A new line typed as a user does: type, body and the first and last amounts, then the row
    // is left with the Down key.
    void novaLinha(const QString &tipo, const QString &orgao, const QString &anteriores, const QString &naoInscritos)
    {
        const int r = g->rowCount();
        QVERIFY(digitaCelula(g, r, frmAnexo20::Adm, tipo));
        if (!g->text(r, frmAnexo20::Adm).isEmpty()) {
            QVERIFY(digitaCelula(g, r, frmAnexo20::Orgao, orgao));
            QVERIFY(digitaCelula(g, r, frmAnexo20::ExerciciosAnteriores, anteriores));
            QVERIFY(digitaCelula(g, r, frmAnexo20::NaoInscritos, naoInscritos));
        }
        QVERIFY(key(Qt::Key_Down));
    }

private slots:
    void init() { clearModalScripts(); }
    void cleanup()
    {
        delete w;
        corpo.inst.reset();
        QCOMPARE(unscriptedModalRuns(), 0);
    }

    // Two lines of type 01 get 1 and 2, the first of type 03 gets 1 again; the totals follow
    // each stored line, and the amount typed 1234,5 shows and is stored as 1.234,50.
    void sequencePerTypeAndTotals()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XX - Demonstrativo dos Restos a Pagar"));
        QCOMPARE(total(0, 0), QStringLiteral("0,00"));
        novaLinha(QStringLiteral("01"), QStringLiteral("Prefeitura"), QStringLiteral("1234,5"), QStringLiteral("10"));
        QCOMPARE(g->text(0, frmAnexo20::Adm).left(3), QStringLiteral("01-"));
        QCOMPARE(g->text(0, frmAnexo20::ExerciciosAnteriores), QStringLiteral("1.234,50"));
        QCOMPARE(total(0, 0), QStringLiteral("1.234,50"));
        novaLinha(QStringLiteral("01"), QStringLiteral("Autarquia"), QStringLiteral("100"), QStringLiteral("0"));
        novaLinha(QStringLiteral("03"), QStringLiteral("Fundo"), QStringLiteral("7"), QStringLiteral("8"));
        novaLinha(QStringLiteral("02"), QStringLiteral("Fundação"), QStringLiteral("1"), QStringLiteral("2"));
        QCOMPARE(BudgetFixture::rows(kLinhas, {gBimReferencia}),
                 (QList<QVariantList>{{"01", 1, "Prefeitura", reais(1234).raw() + 5000, reais(10).raw()},
                                      {"01", 2, "Autarquia", reais(100).raw(), 0},
                                      {"02", 1, "Fundação", reais(1).raw(), reais(2).raw()},
                                      {"03", 1, "Fundo", reais(7).raw(), reais(8).raw()}}));
        QCOMPARE(total(0, 0), QStringLiteral("1.335,50"));
        QCOMPARE(total(0, 4), QStringLiteral("12,00"));
        QCOMPARE(total(1, 0), QStringLiteral("7,00"));
        QCOMPARE(total(1, 4), QStringLiteral("8,00"));
        QVERIFY(rec.shown().isEmpty());

        // A changed amount of a stored line is stored and totalled at once.
        QVERIFY(digitaCelula(g, 0, frmAnexo20::NaoInscritos, QStringLiteral("20")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(total(0, 4), QStringLiteral("22,00"));

        // Deleting the group's last line brings its totals back to 0,00.
        // The grid keeps the lines in the order they were typed: the line of type 03 is the third.
        QVERIFY(g->setCurrentCell(2, frmAnexo20::Orgao));
        QCOMPARE(g->text(2, frmAnexo20::Orgao), QStringLiteral("Fundo"));
        rec.answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec.shown().last().text, QStringLiteral("Confirma a Exclusão da Linha ?"));
        QCOMPARE(rec.shown().last().title, QStringLiteral("Atenção"));
        QCOMPARE(total(1, 0), QStringLiteral("0,00"));
        QCOMPARE(total(0, 0), QStringLiteral("1.335,50"));

        // Opened again: the lines and the totals as stored; the type of a stored line is locked.
        QVERIFY(abre());
        QCOMPARE(g->rowCount(), 3);
        QCOMPARE(total(0, 4), QStringLiteral("22,00"));
        QVERIFY(g->setCurrentCell(0, frmAnexo20::Adm));
        QVERIFY(type(QStringLiteral("3")));
        QVERIFY(!g->cellEditor());
        QVERIFY(g->text(0, frmAnexo20::Adm).startsWith(QStringLiteral("01-")));
    }

    // A type that the catalogue lacks is refused and emptied; a row without a type or without
    // a body is not stored.
    void refusedLines()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        const int r = g->rowCount();
        QVERIFY(digitaCelula(g, r, frmAnexo20::Adm, QStringLiteral("09")));
        QCOMPARE(rec.lastText(), QStringLiteral("Código do Tipo de Administração Inexistente!"));
        QCOMPARE(g->text(r, frmAnexo20::Adm), QString());
        QVERIFY(digitaCelula(g, r, frmAnexo20::Orgao, QStringLiteral("Sem tipo")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rec.lastText(), QStringLiteral("Informe o Tipo de Administração."));
        // Esc abandons the line; a type without a body is refused next.
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(digitaCelula(g, r, frmAnexo20::Adm, QStringLiteral("02")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rec.lastText(), QStringLiteral("Informe o Órgão."));
        QVERIFY(BudgetFixture::rows(kLinhas, {gBimReferencia}).isEmpty());
    }

    // The picker fills the type on the new row.
    void typePickedFromTheList()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        const int r = g->rowCount();
        QVERIFY(g->setCurrentCell(r, frmAnexo20::Adm));
        queueModalScript([](QDialog &d) {
            auto *c = qobject_cast<frmConsultaGeral *>(&d);
            QVERIFY(c);
            QCOMPARE(c->windowTitle(), QStringLiteral("Consulta - Tipo de Administração"));
            c->GridConsulta->setCurrentCell(2, 0);
            c->cmdOk->click();
        });
        g->clickButton();
        QVERIFY(g->text(r, frmAnexo20::Adm).startsWith(QStringLiteral("03-")));
        QVERIFY(digitaCelula(g, r, frmAnexo20::Orgao, QStringLiteral("Fundo")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(BudgetFixture::rows(kLinhas, {gBimReferencia}).value(0).value(0).toString(), QStringLiteral("03"));
        QCOMPARE(total(1, 0), QStringLiteral("0,00"));
    }

    // By keyboard: F4 or Alt+Down opens the picker on the new row's type, Enter on a row of
    // the list picks it, and the type typed by its code is shown as the picked one.
    void typeByKeyboard_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<int>("modificador");
        QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
        QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    }
    void typeByKeyboard()
    {
        QFETCH(int, tecla);
        QFETCH(int, modificador);
        QVERIFY(corpo.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(g->setCurrentCell(0, frmAnexo20::Adm));
        QString titulo;
        queueModalScript([&](QDialog &d) {
            auto *c = qobject_cast<frmConsultaGeral *>(&d);
            QVERIFY(c);
            titulo = c->windowTitle();
            c->GridConsulta->setCurrentCell(1, 0);
            c->GridConsulta->setFocus();
            QTest::keyClick(c->GridConsulta, Qt::Key_Return);
        });
        QVERIFY(key(Qt::Key(tecla), Qt::KeyboardModifiers(modificador)));
        QCOMPARE(titulo, QStringLiteral("Consulta - Tipo de Administração"));
        const QString escolhido = g->text(0, frmAnexo20::Adm);
        QCOMPARE(escolhido, QStringLiteral("02-Administração Indireta"));
        g->cancelRowEdit();
        QVERIFY(digitaCelula(g, 0, frmAnexo20::Adm, QStringLiteral("02")));
        QCOMPARE(g->text(0, frmAnexo20::Adm), escolhido);
        QVERIFY(rec.texts().isEmpty());
    }

    // After the picker closes, Tab goes on to the body and what is typed there is the body,
    // each key once.
    void tabAfterThePicker_data()
    {
        QTest::addColumn<bool>("porClique");
        QTest::newRow("F4") << false;
        QTest::newRow("clique no botão") << true;
    }
    void tabAfterThePicker()
    {
        QFETCH(bool, porClique);
        QVERIFY(corpo.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        const int r = g->rowCount();
        QVERIFY(g->setCurrentCell(r, frmAnexo20::Adm));
        queueModalScript([](QDialog &d) {
            auto *c = qobject_cast<frmConsultaGeral *>(&d);
            QVERIFY(c);
            c->GridConsulta->setCurrentCell(1, 0);
            c->GridConsulta->setFocus();
            QTest::keyClick(c->GridConsulta, Qt::Key_Return);
        });
        if (porClique) {
            // The "..." of the cell's editor, clicked with the mouse.
            QVERIFY(QTest::qWaitFor([this] { return g->cellEditor() != nullptr; }));
            auto *botao = g->cellEditor()->findChild<QToolButton *>();
            QVERIFY(botao);
            QTest::mouseClick(botao, Qt::LeftButton);
        } else {
            QVERIFY(key(Qt::Key_F4));
        }
        QVERIFY(g->text(r, frmAnexo20::Adm).startsWith(QStringLiteral("02-")));
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(g->currentColumn(), int(frmAnexo20::Orgao));
        QVERIFY(type(QStringLiteral("Abc")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(BudgetFixture::rows(kLinhas, {gBimReferencia}).value(0).value(2).toString(), QStringLiteral("Abc"));
    }

    // An insert that the database refuses shows its message and leaves neither a row in the
    // grid nor one in the table; the totals stay.
    void refusedInsertLeavesNoPhantomRow()
    {
        QVERIFY(corpo.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        novaLinha(QStringLiteral("01"), QStringLiteral("Prefeitura"), QStringLiteral("5"), QStringLiteral("0"));
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo20Movimento "
                                                   "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        novaLinha(QStringLiteral("01"), QStringLiteral("Autarquia"), QStringLiteral("100"), QStringLiteral("0"));
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro na Inclusão dados no Anexo")));
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(BudgetFixture::rows(kLinhas, {gBimReferencia}).size(), 1);
        QCOMPARE(total(0, 0), QStringLiteral("5,00"));
        QVERIFY(BudgetFixture::exec(QStringLiteral("DROP TRIGGER recusa")));
        novaLinha(QStringLiteral("01"), QStringLiteral("Autarquia"), QStringLiteral("100"), QStringLiteral("0"));
        QCOMPARE(BudgetFixture::rows(kLinhas, {gBimReferencia}).value(1).value(1).toInt(), 2);
        QCOMPARE(total(0, 0), QStringLiteral("105,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo20)
#include "test_anexo20.moc"
