// Keys that every child window of the main window shares, pressed for real on the windows its
// menus open:
// - a menu opened over a cell or a box (Alt with the menu's letter) and closed with Esc gives the
//   keys back to that cell or box, its editor and text as they were;
// - Ctrl+F4 closes a child window through the same question as Ctrl+W;
// - every register opens on the first column of its first grid, ready for typing.
#include "CaixaReal.h"
#include "DataGrid.h"
#include "Database.h"
#include "Money.h"
#include "State.h"
#include "frmAnexo1R.h"
#include "frmAnexo22b.h"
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
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTableWidget>
#include <QTest>

using namespace kova;

namespace {

const QString kCodigoReceita = QStringLiteral("11120200");

QString textoDe(QWidget *w)
{
    auto *e = qobject_cast<QLineEdit *>(w);
    return e ? e->text() : QStringLiteral("<not a box>");
}

} // namespace

class TestTeclas : public test::TesteDoPrograma {
    Q_OBJECT

    // Where the keys go in each window, reached as the user does: annex I revenue, the amount
    // "Atualizada" of its first movement line (stored by guardaReceita); annex II, "Inicial" on
    // the new-row line; annex XIV, the commitment's number on the new-row line; annex XXII-B, the
    // value of line 22; annex V, the box it opens in. A grid, or the box.
    static QWidget *alvoDaDigitacao(QWidget *janela)
    {
        if (auto *t = qobject_cast<TextBoxAnnex *>(janela)) return t->ordemDigitacao().value(0);
        if (auto *l = qobject_cast<frmAnexo22b *>(janela)) {
            // Scrolled into view first, as the user does (a cell clicked half in view is
            // scrolled to a moment later, which closes the editor opened meanwhile).
            l->grd12->scrollTo(l->grd12->model()->index(22, frmAnexo22b::Valor));
            const QRect celula = l->grd12->visualRect(l->grd12->model()->index(22, frmAnexo22b::Valor));
            QTest::mouseClick(l->grd12->viewport(), Qt::LeftButton, {}, celula.center());
            return l->grd12->currentRow() == 22 ? l->grd12 : nullptr;
        }
        DataGrid *g = nullptr;
        if (auto *a = qobject_cast<GridAnnexWindow *>(janela)) g = a->grid();
        if (auto *r = qobject_cast<RegisterWindow *>(janela)) g = r->grade(0);
        if (!g) return nullptr;
        const QString nome = janela->objectName();
        if (nome == QLatin1String("frmAnexo1R")) {
            for (int r = 0; r < g->rowCount(); ++r)
                if (g->cachedValue(r, frmAnexo1R::Codigo).toString() == kCodigoReceita)
                    return test::clicaCelula(g, r, frmAnexo1R::Atualizada) ? g : nullptr;
            return nullptr;
        }
        return test::clicaCelula(g, g->rowCount(), nome == QLatin1String("frmAnexo02") ? 2 : 1) ? g : nullptr;
    }

    // The control that has the keys there: the editor that a grid opened, or the box.
    static QWidget *editorDe(QWidget *destino)
    {
        if (auto *g = qobject_cast<DataGrid *>(destino)) return g->cellEditor();
        if (auto *t = qobject_cast<QTableWidget *>(destino))
            for (QWidget *p = t; p; p = p->parentWidget())
                if (auto *l = qobject_cast<frmAnexo22b *>(p)) return l->cGEdit->visibleEditor();
        return destino;
    }

    // The window opened, and the place its keys go to.
    static QWidget *abreNoAlvo(frmMenu &m, const QString &nome)
    {
        QWidget *w = test::abreAtiva(m, nome);
        return w ? alvoDaDigitacao(w) : nullptr;
    }

    // Annex I revenue's first movement line of a municipal body, stored in the bimester with
    // "Atualizada" at the amount given (in cents).
    static bool guardaReceita(qint64 centavos)
    {
        return execSql(dbOrgao(),
                       QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                      "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, ?, 0, ?, 0, 0)"),
                       {gBimReferencia, kCodigoReceita, Money::fromCents(centavos).toVariant()});
    }

private slots:
    // The keys typed before a menu of the bar opened over a control are there when it closes
    // with Esc, whichever menu it was, and what is typed next follows them: "12", the menu,
    // Esc, "34" give "1234". Esc, Esc (the second leaves the bar where the bar stays lit after
    // its menu) abandons nothing: "5" gives "12345". The next Esc is the control's again (a
    // grid's editor closes, a box stays as it is). Every kind of window: a stored row of a
    // grid annex, the new-row line of a grid annex and of a register, the flex grid of annex
    // XXII-B, a text box; every menu letter that is not a key of the window itself.
    void menuClosedWithEscGivesTheKeysBack_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<char>("letra");
        const std::pair<const char *, const char *> janelas[] = {
            {"annex I revenue, stored row", "frmAnexo1R"}, {"annex II, Inicial", "frmAnexo02"},
            {"annex XIV, commitment", "frmAnexo14"},     {"annex XXII-B, a value", "frmAnexo22b"},
            {"annex V, first box", "frmAnexo05"},
        };
        for (const auto &[nome, janela] : janelas)
            for (const char letra : {'G', 'R', 'I', 'T', 'U'}) {
                // Alt+G presses "&Gravar" where the window has it.
                if (letra == 'G' && (QByteArray(janela) == "frmAnexo22b" || QByteArray(janela) == "frmAnexo05")) continue;
                QTest::addRow("%s, Alt+%c", nome, letra) << QString::fromLatin1(janela) << letra;
            }
    }
    void menuClosedWithEscGivesTheKeysBack()
    {
        QFETCH(QString, janela);
        QFETCH(char, letra);
        MessageRecorder rec;
        QVERIFY(guardaReceita(7777777));
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *w = test::abreAtiva(m, janela);
        QVERIFY(w);
        QWidget *destino = alvoDaDigitacao(w);
        QVERIFY(destino);
        const auto controle = [&]() -> QWidget * { return editorDe(destino); };
        const Qt::Key tecla = Qt::Key(Qt::Key_A + (letra - 'A'));

        const auto abreEFechaMenu = [&](int escapes) {
            QTest::keyClick(QApplication::focusWidget(), tecla, Qt::AltModifier);
            QTRY_VERIFY(test::menuAberto());
            QCOMPARE(QKeySequence::mnemonic(test::menuAberto()->title()), QKeySequence(Qt::ALT | tecla));
            // The menu is up as the window system shows it before the next key.
            QVERIFY(QTest::qWaitForWindowExposed(test::menuAberto()));
            QApplication::processEvents();
            QTest::keyClick(test::menuAberto(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QApplication::processEvents();
            for (int i = 1; i < escapes; ++i) QVERIFY(test::key(Qt::Key_Escape));
        };

        QVERIFY(test::type(QStringLiteral("12")));
        QVERIFY(controle());
        QCOMPARE(textoDe(controle()), QStringLiteral("12"));
        abreEFechaMenu(1);
        QCOMPARE(QApplication::focusWidget(), controle());
        QCOMPARE(textoDe(controle()), QStringLiteral("12"));
        QVERIFY(test::type(QStringLiteral("34")));
        QCOMPARE(textoDe(controle()), QStringLiteral("1234"));

        abreEFechaMenu(2);
        QVERIFY(controle());
        QCOMPARE(QApplication::focusWidget(), controle());
        QCOMPARE(textoDe(controle()), QStringLiteral("1234"));
        QVERIFY(test::type(QStringLiteral("5")));
        QCOMPARE(textoDe(controle()), QStringLiteral("12345"));

        // Esc is the control's again.
        QWidget *antes = controle();
        QVERIFY(test::key(Qt::Key_Escape));
        if (qobject_cast<TextBoxAnnex *>(w)) QCOMPARE(textoDe(controle()), QStringLiteral("12345"));
        else QVERIFY(!antes->isVisible() || controle() != antes);
        if (auto *g = qobject_cast<DataGrid *>(destino)) g->cancelRowEdit();
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // A window that a menu brings up over the annex window (a dialog of the menu's item, the
    // refusal of a sub-menu that the user may not open) takes the activation, not the cell:
    // when it is gone, the keys are back in the editor with its typing, and "34" follows "12".
    void menuWindowsGiveTheEditorBack_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<bool>("recusa"); // the refusal of a sub-menu; else "&Sobre o KOVA..."
        const std::pair<const char *, const char *> janelas[] = {
            {"annex I revenue, stored row", "frmAnexo1R"}, {"annex XIV, commitment", "frmAnexo14"},
            {"annex XXII-B, a value", "frmAnexo22b"},     {"annex V, first box", "frmAnexo05"},
        };
        for (const auto &[nome, janela] : janelas) {
            QTest::addRow("%s, about box", nome) << QString::fromLatin1(janela) << false;
            QTest::addRow("%s, refused sub-menu", nome) << QString::fromLatin1(janela) << true;
        }
    }
    void menuWindowsGiveTheEditorBack()
    {
        QFETCH(QString, janela);
        QFETCH(bool, recusa);
        // A user who types the annexes and may not see their reports.
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('07', 'Digitação', 'P03;')")));
        QVERIFY(execSql(dbOrgao(),
                        QStringLiteral("INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) "
                                       "VALUES ('009', 'Digitador', 'DIGITA', ?, '07')"),
                        {test::hashDeTeste()}));
        QVERIFY(guardaReceita(7777777));
        frmMenu m;
        QVERIFY(test::abreMenu(m, QStringLiteral("DIGITA")));
        QWidget *w = test::abreAtiva(m, janela);
        QVERIFY(w);
        QWidget *destino = alvoDaDigitacao(w);
        QVERIFY(destino);
        QVERIFY(test::type(QStringLiteral("12")));
        const QPointer<QWidget> editor = editorDe(destino);
        QVERIFY(editor);

        test::CaixaReal caixa; // the refusal, a real box answered with Enter
        if (recusa) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_R, Qt::AltModifier);
            QTRY_VERIFY(test::menuAberto());
            QVERIFY(QTest::qWaitForWindowExposed(test::menuAberto()));
            // "Anexo I - &Balanço Orçamentário", its reports' sub-menu.
            QTest::keyClick(test::menuAberto(), Qt::Key_Right);
            QTRY_COMPARE(caixa.textos, QStringList{QStringLiteral("O usuário 'DIGITA' não tem acesso a esta operação.")});
        } else {
            bool mostrado = false;
            queueModalScript([&mostrado](QDialog &d) {
                mostrado = QTest::qWaitForWindowActive(&d);
                QTest::keyClick(&d, Qt::Key_Escape);
            });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
            QTRY_VERIFY(test::menuAberto());
            QVERIFY(QTest::qWaitForWindowExposed(test::menuAberto()));
            QTest::keyClick(test::menuAberto(), Qt::Key_S);
            QTRY_VERIFY(mostrado);
        }
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // The window system gives the main window the activation back.
        if (!m.isActiveWindow()) m.activateWindow();
        QTRY_VERIFY(m.isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), editor.data());
        QCOMPARE(editorDe(destino), editor.data());
        QCOMPARE(textoDe(editor), QStringLiteral("12"));
        QVERIFY(test::type(QStringLiteral("34")));
        QCOMPARE(textoDe(editorDe(destino)), QStringLiteral("1234"));
        if (auto *g = qobject_cast<DataGrid *>(destino)) g->cancelRowEdit();
        MessageRecorder rec;
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // Ctrl+F4 closes a child window as Ctrl+W does: the same question first (Cancel keeps the
    // window, No closes it without storing).
    void ctrlF4ClosesAsCtrlW_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("annex V, a box typed") << "frmAnexo05";
        QTest::newRow("annex XIV, a row typed") << "frmAnexo14";
    }
    void ctrlF4ClosesAsCtrlW()
    {
        QFETCH(QString, janela);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QVERIFY(abreNoAlvo(m, janela));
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

    // "&Fechar" (Alt+F, as a user presses it) asks whether to store what was typed; Cancel keeps
    // the window, and the keys stay with the control they were in, never on the close button:
    // what is typed next follows what was typed in the box or the grid's cell.
    void cancelOnTheCloseQuestionGivesTheKeysBack_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("annex I revenue, stored row") << "frmAnexo1R";
        QTest::newRow("annex XIV, commitment") << "frmAnexo14";
        QTest::newRow("annex XXII-B, a value") << "frmAnexo22b";
        QTest::newRow("annex V, first box") << "frmAnexo05";
    }
    void cancelOnTheCloseQuestionGivesTheKeysBack()
    {
        QFETCH(QString, janela);
        QVERIFY(guardaReceita(7777777));
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *w = test::abreAtiva(m, janela);
        QVERIFY(w);
        QWidget *destino = alvoDaDigitacao(w);
        QVERIFY(destino);
        QVERIFY(test::type(QStringLiteral("12")));
        {
            test::CaixaReal caixa(Qt::Key_Escape);
            QVERIFY(test::key(Qt::Key_F, Qt::AltModifier));
            QTRY_COMPARE(caixa.textos.size(), 1);
            QVERIFY2(caixa.textos[0].contains(QStringLiteral("Deseja gravar as alterações ?")), qPrintable(caixa.textos[0]));
        }
        QVERIFY(test::moldura(m, janela));
        // The window system gives the main window the activation back.
        if (!m.isActiveWindow()) m.activateWindow();
        QTRY_VERIFY(m.isActiveWindow());
        QApplication::processEvents();
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        QVERIFY2(foco == destino || destino->isAncestorOf(foco), qPrintable(foco->objectName()));
        QVERIFY(test::type(QStringLiteral("5")));
        QCOMPARE(textoDe(editorDe(destino)), QStringLiteral("125"));
        if (auto *g = qobject_cast<DataGrid *>(destino)) g->cancelRowEdit();
        MessageRecorder rec;
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // Every statement grid opens on its first cell that takes typing (annex I revenue on its
    // first movement line, annexes I expense and II on the new-row line's code when they have no
    // rows): a digit typed at once opens that cell's editor with it (a value list's takes it as
    // a search), never lost on a grey cell.
    void statementGridsOpenOnTheirFirstTypedCell()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QStringList erradas;
        int janelas = 0;
        for (const QString &nome : WindowRegistry::names()) {
            {
                std::unique_ptr<QWidget> prova(WindowRegistry::create(nome));
                if (!qobject_cast<GridAnnexWindow *>(prova.get())) continue;
            }
            ++janelas;
            rec.clear();
            auto *w = qobject_cast<GridAnnexWindow *>(test::abreAtiva(m, nome));
            QVERIFY2(w, qPrintable(nome));
            DataGrid *g = w->grid();
            const int r = g->currentRow(), c = g->currentColumn();
            QVERIFY(test::type(QStringLiteral("1")));
            // A value list's editor takes the digit as a search among its items.
            const QString texto = qobject_cast<QComboBox *>(g->cellEditor()) ? QStringLiteral("1") : textoDe(g->cellEditor());
            if (texto != QLatin1String("1"))
                erradas << QStringLiteral("%1: cell (%2, %3) \"%4\", editor \"%5\"")
                               .arg(nome)
                               .arg(r)
                               .arg(c)
                               .arg(c >= 0 ? g->column(c).caption : QString(), texto);
            g->cancelRowEdit();
            test::moldura(m, nome)->close();
            QApplication::processEvents();
        }
        QVERIFY(janelas >= 7);
        QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join(u'\n')));
    }

    // With stored rows, annex I expense and annex II open on a typed amount of their first row,
    // not on its grey description: digits typed at once go into the amount.
    void expenseGridsWithRowsOpenOnTheirFirstTypedCell()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QVERIFY(execSql(dbOrgao(),
                        "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                        "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                        "Codigo_tabDespesaElementoDespesa) VALUES (?, '3', '1', '90', '11')",
                        {gBimReferencia}));
        QVERIFY(execSql(dbOrgao(),
                        "INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                        "Codigo_tabDespFuncSubFuncao) VALUES (?, '04', '122')",
                        {gBimReferencia}));
        for (const QString &nome : {QStringLiteral("frmAnexo1D"), QStringLiteral("frmAnexo02")}) {
            auto *w = qobject_cast<GridAnnexWindow *>(test::abreAtiva(m, nome));
            QVERIFY2(w, qPrintable(nome));
            DataGrid *g = w->grid();
            QVERIFY2(g->rowCount() >= 1, qPrintable(nome));
            QCOMPARE(g->currentRow(), 0);
            QVERIFY2(g->column(g->currentColumn()).editKind != GridEditKind::None, qPrintable(nome));
            QVERIFY(test::type(QStringLiteral("7")));
            QCOMPARE(textoDe(g->cellEditor()), QStringLiteral("7"));
            g->cancelRowEdit();
            test::moldura(m, nome)->close();
            QApplication::processEvents();
        }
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
            auto *w = qobject_cast<RegisterWindow *>(test::abreAtiva(m, nome));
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
