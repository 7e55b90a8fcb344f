// The code cells of annexes I and II and the branch of annex VII by keyboard: F4 (or Alt+Down)
// opens the code picker, whose lists are chosen by typing a code or the start of a text; the
// picked code is placed as the typed one is; an unknown code gets the window's own message; the
// branch takes "E" and "1" for "1-Executivo".
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Desktop.h"
#include "GradeDespesa.h"
#include "Messages.h"
#include "SeletorCodigo.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo02.h"
#include "frmAnexo07.h"
#include "frmAnexo1D.h"

#include <QComboBox>
#include <QPointer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <memory>

using namespace kova;
using namespace kova::test;

class TestTecladoSeletores : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    std::unique_ptr<MessageRecorder> rec;
    QPointer<GridAnnexWindow> w;
    DataGrid *g = nullptr;

    bool abreJanela(const QString &nome)
    {
        delete w;
        if (nome == QLatin1String("frmAnexo1D")) w = new frmAnexo1D;
        else if (nome == QLatin1String("frmAnexo02")) w = new frmAnexo02;
        else w = new frmAnexo07;
        g = w->grid();
        return BudgetFixture::mostra(w);
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        rec = std::make_unique<MessageRecorder>();
        clearModalScripts();
    }
    void cleanup()
    {
        delete w;
        rec.reset();
        fx.fecha();
        QCOMPARE(unscriptedModalRuns(), 0);
    }

    void codigoPeloTeclado_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("seletor");
        QTest::addColumn<QStringList>("listas"); // typed into each list of the picker
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("desconhecido");
        QTest::addColumn<bool>("ao_sair"); // the unknown code is told when the row is left
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("I expense") << "frmAnexo1D" << "frmAnexo1D_Codigo" << QStringList{"d", "P", "90", "11"} << "319011"
                                   << "Vencimentos e Vantagens Fixas - Pessoal Civil" << "318888" << true
                                   << "Código do Elemento de Despesa inválido.\n\n Pressione 'Esc' para cancelar!";
        QTest::newRow("II function") << "frmAnexo02" << "frmAnexo02_Codigo" << QStringList{"saú", "301"} << "10301"
                                     << "Atenção Básica" << "77888" << false << "Codigo Invalido";
    }
    void codigoPeloTeclado()
    {
        QFETCH(QString, janela);
        QFETCH(QString, seletor);
        QFETCH(QStringList, listas);
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(QString, desconhecido);
        QFETCH(bool, ao_sair);
        QFETCH(QString, mensagem);
        QVERIFY(abreJanela(janela));
        using despesa::Codigo;
        using despesa::Descricao;

        // F4 in the new row's code cell; the picker's lists by keys, "&Ok" by Space.
        QVERIFY(g->setCurrentCell(0, Codigo));
        QString aberto;
        queueModalScript([&](QDialog &d) {
            aberto = d.objectName();
            auto *s = qobject_cast<SeletorCodigo *>(&d);
            if (!s) return;
            for (int i = 0; i < listas.size(); ++i) {
                s->lista(i)->setFocus();
                typeInto(s->lista(i), listas[i]);
            }
            s->cmdOk->setFocus();
            QTest::keyClick(s->cmdOk, Qt::Key_Space);
        });
        QVERIFY(key(Qt::Key_F4));
        QCOMPARE(aberto, seletor);
        QCOMPARE(g->text(0, Codigo), codigo);
        QCOMPARE(g->text(0, Descricao), descricao);
        QVERIFY(rec->texts().isEmpty());

        // Alt+Down opens it as well.
        g->cancelRowEdit();
        QVERIFY(g->setCurrentCell(0, Codigo));
        aberto.clear();
        queueModalScript([&](QDialog &d) { aberto = d.objectName(); });
        QVERIFY(key(Qt::Key_Down, Qt::AltModifier));
        QCOMPARE(aberto, seletor);
        QCOMPARE(g->text(0, Codigo), QString());

        // The code typed is taken as the picked one.
        QVERIFY(digita(g, 0, Codigo, codigo));
        QCOMPARE(g->text(0, Codigo), codigo);
        QCOMPARE(g->text(0, Descricao), descricao);
        QVERIFY(rec->texts().isEmpty());

        // An unknown code: the window's own message.
        g->cancelRowEdit();
        QVERIFY(digita(g, 0, Codigo, desconhecido));
        if (ao_sair) QVERIFY(!g->commitRow());
        QCOMPARE(rec->texts(), QStringList{mensagem});
        QCOMPARE(g->text(0, Descricao), QString());
    }

    // The window opened by the menu (maximised in the main window's area) stands on the new
    // line's code cell, which shows its "..." button at once; F4 opens the picker from there.
    void botaoNaPrimeiraAbertura_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("seletor");
        QTest::newRow("I expense") << "frmAnexo1D" << "frmAnexo1D_Codigo";
        QTest::newRow("II function") << "frmAnexo02" << "frmAnexo02_Codigo";
    }
    void botaoNaPrimeiraAbertura()
    {
        QFETCH(QString, janela);
        QFETCH(QString, seletor);
        QMdiArea area;
        area.resize(1200, 700);
        area.show();
        QVERIFY(QTest::qWaitForWindowActive(&area));
        delete w;
        if (janela == QLatin1String("frmAnexo1D")) w = new frmAnexo1D;
        else w = new frmAnexo02;
        g = w->grid();
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        area.addSubWindow(w)->showMaximized();
        QApplication::processEvents();
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->currentColumn(), int(despesa::Codigo));
        auto *editor = qobject_cast<QLineEdit *>(g->cellEditor());
        QVERIFY(editor);
        QToolButton *botao = editor->findChild<QToolButton *>();
        QVERIFY(botao && botao->isVisible());
        QVERIFY(editor->hasFocus());
        QString aberto;
        queueModalScript([&](QDialog &d) { aberto = d.objectName(); });
        QVERIFY(key(Qt::Key_F4));
        QCOMPARE(aberto, seletor);
    }

    // The branch of power takes the keys of its shown text, on the new row and on a stored one.
    void poderPeloTextoMostrado_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("poder");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("E") << "E" << "1" << "1-Executivo";
        QTest::newRow("1") << "1" << "1" << "1-Executivo";
        QTest::newRow("l") << "l" << "2" << "2-Legislativo";
        QTest::newRow("Ju") << "Ju" << "3" << "3-Judiciario";
        QTest::newRow("m") << "m" << "4" << "4-Ministério Público";
    }
    void poderPeloTextoMostrado()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, poder);
        QFETCH(QString, mostrado);
        QVERIFY(abreJanela(QStringLiteral("frmAnexo07")));
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Poder));
        QVERIFY(type(digitado));
        QVERIFY(qobject_cast<QComboBox *>(g->cellEditor()));
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(g->text(0, frmAnexo07::Poder), mostrado);
        QVERIFY(digita(g, 0, frmAnexo07::Orgao, QStringLiteral("Prefeitura")));
        QVERIFY(g->commitRow());
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Codigo_Poder FROM tabAnexo07Movimento")),
                 (QList<QVariantList>{{poder}}));
        // A stored line's branch changed the same way; F4 opens its list.
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Poder));
        QVERIFY(type(QStringLiteral("L")));
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(g->text(0, frmAnexo07::Poder), QStringLiteral("2-Legislativo"));
        QVERIFY(g->setCurrentCell(0, frmAnexo07::Poder));
        QVERIFY(key(Qt::Key_F4));
        auto *cb = qobject_cast<QComboBox *>(g->cellEditor());
        QVERIFY(cb);
        QTRY_VERIFY(cb->view()->isVisible());
        QTest::keyClick(cb->view(), Qt::Key_M);
        QTest::keyClick(cb->view(), Qt::Key_Return);
        QTRY_VERIFY(!cb->view()->isVisible());
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(g->text(0, frmAnexo07::Poder), QStringLiteral("4-Ministério Público"));
        QVERIFY(g->commitRow());
        QCOMPARE(BudgetFixture::rows(QStringLiteral("SELECT Codigo_Poder FROM tabAnexo07Movimento")),
                 (QList<QVariantList>{{"4"}}));
    }
};

KOVA_TEST_CLASS(TestTecladoSeletores)
#include "test_teclado_seletores.moc"
