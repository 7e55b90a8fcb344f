// Keys that every child window of the main window shares, pressed for real on the windows its
// menus open:
// - a menu opened over a cell or a box (Alt with the menu's letter) and closed with Esc gives the
//   keys back to that cell or box, its editor and text as they were;
// - Ctrl+F4 closes a child window through the same question as Ctrl+W;
// - every register opens on the first column of its first grid, ready for typing.
#include "DataGrid.h"
#include "GridAnnex.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "ProgramaTeste.h"
#include "Register.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmMenu.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>

using namespace kova;

namespace {

QMenu *menuAberto() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// The cell of a grid's new-row line, clicked as the user does (a frozen column lies in the
// grid's frozen view).
bool clicaLinhaNova(DataGrid *g, int col)
{
    QTableView *vista = g;
    if (col < g->frozenColumns()) vista = g->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
    if (!vista) return false;
    const QRect celula = vista->visualRect(g->model()->index(g->rowCount(), col));
    if (celula.isEmpty()) return false;
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celula.center());
    return g->currentRow() == g->rowCount() && g->currentColumn() == col;
}

QString textoDe(QWidget *w)
{
    auto *e = qobject_cast<QLineEdit *>(w);
    return e ? e->text() : QStringLiteral("<not a box>");
}

} // namespace

class TestTeclas : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;

    // The window that the main window opens by its registered name, in its frame.
    static QWidget *abre(frmMenu &m, const QString &nome)
    {
        QWidget *w = m.abreJanela(nome);
        if (!w) return nullptr;
        QMdiSubWindow *sub = test::moldura(m, nome);
        if (!sub) return nullptr;
        m.mdiArea()->setActiveSubWindow(sub);
        if (!QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); })) return nullptr;
        return w;
    }

    // Where the keys go in each window: a cell of a grid's new-row line clicked (the amount
    // "Inicial" of annex II, the commitment's number of annex XIV), or the box the statement
    // opens in (annex V).
    static QWidget *alvo(QWidget *janela, int coluna)
    {
        if (auto *t = qobject_cast<TextBoxAnnex *>(janela)) return t->ordemDigitacao().value(0);
        DataGrid *g = nullptr;
        if (auto *a = qobject_cast<GridAnnexWindow *>(janela)) g = a->grid();
        if (auto *r = qobject_cast<RegisterWindow *>(janela)) g = r->grade(0);
        if (!g || !clicaLinhaNova(g, coluna)) return nullptr;
        return g;
    }

    // The window opened, and the place its keys go to.
    static QWidget *abreNoAlvo(frmMenu &m, const QString &nome, int coluna)
    {
        QWidget *w = abre(m, nome);
        return w ? alvo(w, coluna) : nullptr;
    }

private slots:
    void init()
    {
        inst = test::programaCompleto();
        QVERIFY(inst);
    }
    void cleanup()
    {
        QCOMPARE(unscriptedModalRuns(), 0);
        clearModalScripts();
        inst.reset();
    }

    // "12" typed, Alt+I opens "Importação de Dados", Esc closes it: the keys are back where they
    // were, and "34" follows the "12" (never a letter walking the menus, nor the typing lost).
    // A second Esc is the cell's or the box's own: the grid abandons the cell's typing, the box
    // keeps its text; what is typed next shows there, and "r" goes there too (taken by a text
    // cell, refused by an amount), never opening a menu.
    void menuClosedWithEscGivesTheKeysBack_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("aposDoisEsc"); // the text after Esc, Esc and "34"
        QTest::addColumn<QString>("aposR");       // and after "r"
        QTest::newRow("annex II, Inicial") << "frmAnexo02" << 2 << "34" << "34";
        QTest::newRow("annex V, first box") << "frmAnexo05" << -1 << "1234" << "1234";
        QTest::newRow("annex XIV, commitment") << "frmAnexo14" << 1 << "34" << "34r";
    }
    void menuClosedWithEscGivesTheKeysBack()
    {
        QFETCH(QString, janela);
        QFETCH(int, coluna);
        QFETCH(QString, aposDoisEsc);
        QFETCH(QString, aposR);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *destino = abreNoAlvo(m, janela, coluna);
        QVERIFY(destino);
        auto *grade = qobject_cast<DataGrid *>(destino);
        // The editor that a grid opens for the first key is the control that has the keys.
        const auto controle = [&]() -> QWidget * { return grade ? grade->cellEditor() : destino; };

        for (int passo = 0; passo < 2; ++passo) {
            QVERIFY(test::type(QStringLiteral("12")));
            QCOMPARE(textoDe(controle()), QStringLiteral("12"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
            QTRY_VERIFY(menuAberto());
            QCOMPARE(menuAberto()->title(), QStringLiteral("&Importação de Dados"));
            // The menu is up as the window system shows it before the next key.
            QVERIFY(QTest::qWaitForWindowExposed(menuAberto()));
            QApplication::processEvents();
            QTest::keyClick(menuAberto(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QApplication::processEvents();
            QVERIFY(controle());
            QCOMPARE(QApplication::focusWidget(), controle());
            QCOMPARE(textoDe(controle()), QStringLiteral("12"));
            if (passo == 0) {
                QVERIFY(test::type(QStringLiteral("34")));
                QCOMPARE(textoDe(controle()), QStringLiteral("1234"));
                // Back as before, for the second round.
                qobject_cast<QLineEdit *>(controle())->clear();
                continue;
            }
            QVERIFY(test::key(Qt::Key_Escape));
            QVERIFY(test::type(QStringLiteral("34")));
            QVERIFY(controle());
            QCOMPARE(QApplication::focusWidget(), controle());
            QCOMPARE(textoDe(controle()), aposDoisEsc);
            QVERIFY(test::type(QStringLiteral("r")));
            QApplication::processEvents();
            QVERIFY(!QApplication::activePopupWidget());
            QCOMPARE(textoDe(controle()), aposR);
        }
        if (grade) grade->cancelRowEdit();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // Ctrl+F4 closes a child window as Ctrl+W does: the same question first (Cancel keeps the
    // window, No closes it without storing).
    void ctrlF4ClosesAsCtrlW_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("coluna");
        QTest::newRow("annex V, a box typed") << "frmAnexo05" << -1;
        QTest::newRow("annex XIV, a row typed") << "frmAnexo14" << 1;
    }
    void ctrlF4ClosesAsCtrlW()
    {
        QFETCH(QString, janela);
        QFETCH(int, coluna);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QVERIFY(abreNoAlvo(m, janela, coluna));
        QVERIFY(test::type(QStringLiteral("12")));
        QStringList perguntas;
        for (const Qt::Key tecla : {Qt::Key_W, Qt::Key_F4}) {
            rec.answer(MsgAnswer::Cancel);
            QVERIFY(test::key(tecla, Qt::ControlModifier));
            QTRY_COMPARE(rec.pendingAnswers(), 0);
            perguntas << rec.lastText();
            QVERIFY(test::moldura(m, janela));
        }
        QCOMPARE(perguntas.size(), 2);
        QCOMPARE(perguntas[1], perguntas[0]);
        QVERIFY2(perguntas[0].contains(QStringLiteral("Deseja gravar as alterações ?")), qPrintable(perguntas[0]));
        rec.answerNo();
        QVERIFY(test::key(Qt::Key_F4, Qt::ControlModifier));
        QTRY_VERIFY(!test::moldura(m, janela));
        QCOMPARE(rec.unexpectedQuestions(), 0);
    }

    // Every register opens with the first shown column of its first grid current and the keys
    // in that grid: what is typed at once goes there (annex XIII's process number, not its date).
    void registersOpenOnTheirFirstColumn()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QStringList erradas;
        int registros = 0;
        for (const QString &nome : WindowRegistry::names()) {
            {
                std::unique_ptr<QWidget> prova(WindowRegistry::create(nome));
                if (!qobject_cast<RegisterWindow *>(prova.get())) continue;
            }
            ++registros;
            auto *w = qobject_cast<RegisterWindow *>(abre(m, nome));
            QVERIFY2(w, qPrintable(nome));
            DataGrid *g = w->grade(0);
            const QHeaderView *cabecalho = g->horizontalHeader();
            int primeira = -1;
            for (int v = 0; v < cabecalho->count() && primeira < 0; ++v)
                if (!g->isColumnHidden(cabecalho->logicalIndex(v))) primeira = cabecalho->logicalIndex(v);
            QApplication::processEvents();
            // The keys are in the grid, or in the editor it opens on a cell with a button.
            if (g->currentRow() != 0 || g->currentColumn() != primeira || !(g == QApplication::focusWidget() || g->isAncestorOf(QApplication::focusWidget())))
                erradas << QStringLiteral("%1: cell (%2, %3), first column %4, keys in %5")
                               .arg(nome)
                               .arg(g->currentRow())
                               .arg(g->currentColumn())
                               .arg(primeira)
                               .arg(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            if (nome == QLatin1String("frmAnexo13")) {
                QVERIFY(test::type(QStringLiteral("P-1/2004")));
                QCOMPARE(g->currentColumn(), 0);
                QCOMPARE(textoDe(g->cellEditor()), QStringLiteral("P-1/2004"));
                g->cancelRowEdit();
            }
            test::moldura(m, nome)->close();
            QApplication::processEvents();
        }
        QVERIFY(registros >= 7);
        QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join(u'\n')));
        QCOMPARE(rec.texts(), QStringList());
    }
};

KOVA_TEST_CLASS(TestTeclas)
#include "test_teclas.moc"
