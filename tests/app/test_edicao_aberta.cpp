// An edit left open (a cell's editor, a box being typed) survives what the user does around it
// with the keys on the annex windows of the real main window, each opened through its menu by
// keys: a menu of the bar opened and closed, the close question answered "Cancelar" (Ctrl+F4 or
// "&Fechar"), another child window and back (Ctrl+Tab, Ctrl+Shift+Tab; the page and back where
// the window has pages), a third window opened from the menu and closed, the window's own menu
// item chosen again, a save ("&Gravar") and its message. What was typed before goes on with what
// is typed after, only the control with the keys shows a caret, and the whole of it is what the
// window stores. F10 and a lone Alt give the keys to the menu bar, Esc gives them back. A
// half-typed code is checked when it is committed, never from inside a menu. Every statement
// opens on its first cell that takes typing.
#include "AccessKeys.h"
#include "CaixaReal.h"
#include "DataGrid.h"
#include "Database.h"
#include "GridAnnex.h"
#include "GridEdit.h"
#include "Keys.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "Money.h"
#include "ProgramaTeste.h"
#include "Register.h"
#include "State.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "Typing.h"
#include "frmAnexo02.h"
#include "frmAnexo09.h"
#include "frmAnexo11.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmAnexo1D.h"
#include "frmAnexo1R.h"
#include "frmAnexo20.h"
#include "frmAnexo21.h"
#include "frmAnexo22b.h"
#include "frmAnexo25.h"
#include "frmAnexo26.h"
#include "frmMenu.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QMenuBar>
#include <QSet>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QWindow>

using namespace kova;

namespace edicao {

const QString kCodigoReceita = QStringLiteral("11120200");

// The disturbances, each ending with the keys where the user left them.
enum class Perturbacao {
    MenuG,       // Alt+G (the menu "Re&gistrar Informações"), Esc
    MenuR,       // Alt+R (the menu "&Relatórios"), Down, Esc
    CtrlF4,      // Ctrl+F4, "Cancelar" on the close question (Esc)
    Fechar,      // Alt+F ("&Fechar"), "Cancelar" on the close question (Esc)
    CtrlTab,     // Ctrl+Tab, Ctrl+Shift+Tab: another window (or page) and back
    Abre,        // another window opened through its menu item, Ctrl+Shift+Tab back
    FechaOutra,  // Ctrl+Tab to another window, Ctrl+F4 closes it: back where the keys were
    AbreEFecha,  // a third window opened through its menu item, closed with "&Fechar": back to this one
    VoltaPeloMenu, // a third window opened through its menu item, then this one's item chosen again
    GravaEnter,  // Alt+G ("&Gravar"), its confirmation answered with Enter: the keys back where they were
    GravaEsc,    // the same, the confirmation answered with Esc
};

// A cell of a row to type before the row is stored: a text typed into its editor, or the item of
// a value list chosen with the arrows.
struct Celula {
    int coluna;
    QString texto;
};

// A window and where its keys go: what is typed before and after the disturbance, the other
// cells its row needs to be stored, and whether the keys go to a stored movement line (annex I
// revenue) rather than to the cell or box the window opens on.
struct Alvo {
    QString janela;
    QString antes;
    QString depois;
    QList<Celula> completa;
    bool linhaDeReceita = false;
    QString preparo; // a row stored first (its one parameter: the period key)
};

// The statements of boxes.
const QStringList caixas = {"frmAnexo04", "frmAnexo05", "frmAnexo08", "frmAnexo10", "frmAnexo12mun",
                            "frmAnexo15", "frmAnexo16", "frmAnexo17", "frmAnexo18", "frmAnexo19"};

// The windows whose "&Gravar" takes Alt+G (the menu "Re&gistrar Informações" is reached there by
// F10 and the arrows).
bool temGravar(const QString &janela) { return caixas.contains(janela) || janela == QLatin1String("frmAnexo24"); }

QList<Alvo> alvos()
{
    const auto caixa = [](const QString &j) { return Alvo{j, QStringLiteral("76"), QStringLiteral("63"), {}, false}; };
    QList<Alvo> a;
    for (const QString &j : caixas) a << caixa(j);
    a << Alvo{QStringLiteral("frmAnexo1R"), QStringLiteral("76"), QStringLiteral("63"), {}, true,
              QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                             "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, '") +
                  kCodigoReceita + QStringLiteral("', 0, 0, 0, 0)")};
    a << Alvo{QStringLiteral("frmAnexo1D"), QStringLiteral("319"), QStringLiteral("011"), {}, false};
    a << Alvo{QStringLiteral("frmAnexo02"), QStringLiteral("04"), QStringLiteral("122"), {}, false};
    a << caixa(QStringLiteral("frmAnexo03"));
    a << Alvo{QStringLiteral("frmAnexo09"), QStringLiteral("20"), QStringLiteral("05"),
              {{frmAnexo09::RecValor, QStringLiteral("1")}, {frmAnexo09::RecPercent, QStringLiteral("1")},
               {frmAnexo09::DespValor, QStringLiteral("1")}, {frmAnexo09::DespPercent, QStringLiteral("1")}},
              false};
    a << Alvo{QStringLiteral("frmAnexo13"), QStringLiteral("76"), QStringLiteral("63"),
              {{frmAnexo13::Data, QStringLiteral("05012004")}, {frmAnexo13::Objeto, QStringLiteral("Obras")},
               {frmAnexo13::Modalidade, QStringLiteral("01")}, {frmAnexo13::FundamentoLegal, QStringLiteral("03")}},
              false};
    a << Alvo{QStringLiteral("frmAnexo14"), QStringLiteral("76"), QStringLiteral("63"),
              {{frmAnexo14::NumeroProcesso, QStringLiteral("PA-77")}, {frmAnexo14::Tipo, QStringLiteral("Ordinário")},
               {frmAnexo14::ElementoDespesa, QStringLiteral("339030")}, {frmAnexo14::TipoDocumento, QStringLiteral("CNPJ")},
               {frmAnexo14::NumeroDocumento, QStringLiteral("11222333000181")},
               {frmAnexo14::NomeCredor, QStringLiteral("Papelaria Central Ltda")},
               {frmAnexo14::DataEmpenho, QStringLiteral("05012004")}, {frmAnexo14::ValorEmpenhado, QStringLiteral("1000")}},
              false};
    a << Alvo{QStringLiteral("frmAnexo20"), QStringLiteral("0"), QStringLiteral("1"),
              {{frmAnexo20::Orgao, QStringLiteral("Prefeitura")}}, false};
    a << Alvo{QStringLiteral("frmAnexo21"), QStringLiteral("76"), QStringLiteral("63"),
              {{frmAnexo21::ElementoDespesa, QStringLiteral("339030")}, {frmAnexo21::OrgaosConvenientes, QStringLiteral("Estado")},
               {frmAnexo21::Valor, QStringLiteral("25000")}, {frmAnexo21::FonteRecurso, QStringLiteral("001")},
               {frmAnexo21::Objetivo, QStringLiteral("Merenda escolar")}, {frmAnexo21::Vigencia, QStringLiteral("31122004")}},
              false};
    a << Alvo{QStringLiteral("frmAnexo25"), QStringLiteral("76"), QStringLiteral("63"),
              {{frmAnexo25::ElementoDespesa, QStringLiteral("339030")}, {frmAnexo25::Cpf, QStringLiteral("11144477735")},
               {frmAnexo25::Nome, QStringLiteral("Maria da Silva")}, {frmAnexo25::Funcao, QStringLiteral("Tesoureira")},
               {frmAnexo25::DataConcessao, QStringLiteral("05012004")}, {frmAnexo25::Valor, QStringLiteral("1500")},
               {frmAnexo25::Fonte, QStringLiteral("001")}, {frmAnexo25::Beneficiado, QStringLiteral("Secretaria")},
               {frmAnexo25::FundamentoLegal, QStringLiteral("01")}, {frmAnexo25::NumeroEmpenho, QStringLiteral("E1")}},
              false, QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES (?, 'E1')")};
    // Annex XXIV, a window of boxes of its own: the number of inhabitants, stored beside a base
    // for the general expense (its limit may not be zero).
    a << Alvo{QStringLiteral("frmAnexo24"), QStringLiteral("76"), QStringLiteral("63"), {}, false,
              QStringLiteral("INSERT INTO tabAnexo24Movimento (BimReferencia, Receitas_Efetivas) VALUES (?, 100000000)")};
    a << Alvo{QStringLiteral("frmAnexo26"), QStringLiteral("0"), QStringLiteral("01"),
              {{frmAnexo26::Agencia, QStringLiteral("1")}, {frmAnexo26::ContaCorrente, QStringLiteral("2")},
               {frmAnexo26::DescricaoConta, QStringLiteral("Movimento")}, {frmAnexo26::TitularConta, QStringLiteral("Prefeitura")}},
              false};
    return a;
}

// The item of the menu "Re&gistrar Informações" that opens a window: the item, then the item of
// its sub-menu where it has one.
QStringList itemDoMenu(const QString &janela)
{
    if (janela == QLatin1String("frmAnexo1R")) return {QStringLiteral("mnuRegistrar_0"), QStringLiteral("mnuAnexo1_0")};
    if (janela == QLatin1String("frmAnexo1D")) return {QStringLiteral("mnuRegistrar_0"), QStringLiteral("mnuAnexo1_1")};
    static const QStringList ordem = {"frmAnexo02", "frmAnexo03", "frmAnexo04", "frmAnexo05",   "frmAnexo06", "frmAnexo07",
                                      "frmAnexo08", "frmAnexo09", "frmAnexo10", "frmAnexo11",   "frmAnexo12mun", "frmAnexo13",
                                      "frmAnexo14", "frmAnexo15", "frmAnexo16", "frmAnexo17",   "frmAnexo18", "frmAnexo19",
                                      "frmAnexo20", "frmAnexo21", "frmAnexo22a", "frmAnexo22b", "frmAnexo23", "frmAnexo24",
                                      "frmAnexo25", "frmAnexo26"};
    const qsizetype i = ordem.indexOf(janela);
    return i < 0 ? QStringList() : QStringList{QStringLiteral("mnuRegistrar_%1").arg(i + 1)};
}

QLineEdit *caixaDe(QWidget *w) { return qobject_cast<QLineEdit *>(w); }

// The boxes of a window that show a caret: each one that has heard it has the keys (a FocusIn)
// and not since that it lost them.
class Cursores : public QObject {
public:
    explicit Cursores(QWidget *janela)
    {
        for (QLineEdit *caixa : janela->findChildren<QLineEdit *>()) {
            caixa->installEventFilter(this);
            if (caixa->hasFocus()) m_com.insert(caixa);
        }
    }
    // The boxes other than the one with the keys that show a caret.
    QStringList demais() const
    {
        QStringList nomes;
        for (QObject *caixa : m_com)
            if (caixa != QApplication::focusWidget()) nomes << caixa->objectName();
        return nomes;
    }

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::FocusIn) m_com.insert(objeto);
        else if (evento->type() == QEvent::FocusOut) m_com.remove(objeto);
        return false;
    }

private:
    QSet<QObject *> m_com;
};

} // namespace edicao

Q_DECLARE_METATYPE(edicao::Perturbacao)
Q_DECLARE_METATYPE(edicao::Alvo)
Q_DECLARE_METATYPE(edicao::Celula)


class TestEdicaoAberta : public test::TesteDoPrograma {
    Q_OBJECT

    // Opens the menu "Re&gistrar Informações" as the user does: Alt+G, or where the window's
    // "&Gravar" takes Alt+G, the next menu (Alt+R) and Left.
    static bool abreRegistrar(frmMenu &m)
    {
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &m;
        const bool gravar = !accessKeyHolders(foco, QKeySequence(Qt::ALT | Qt::Key_G)).isEmpty();
        QTest::keyClick(foco, gravar ? Qt::Key_R : Qt::Key_G, Qt::AltModifier);
        if (!QTest::qWaitFor([] { return test::menuAberto() != nullptr; })) return false;
        if (!gravar) return true;
        QMenu *relatorios = test::menuAberto();
        QTest::keyClick(relatorios, Qt::Key_Left);
        return QTest::qWaitFor([relatorios] { return test::menuAberto() && test::menuAberto() != relatorios; });
    }

    // Opens a window as the user does: Alt+G, the arrows down to its item (and into its
    // sub-menu), Enter. A menu gone through with the arrows keeps the keys for its next opening.
    static QWidget *abrePeloMenu(frmMenu &m, const QString &nome)
    {
        const QStringList caminho = edicao::itemDoMenu(nome);
        if (caminho.isEmpty()) return nullptr;
        if (!abreRegistrar(m)) return nullptr;
        for (int i = 0; i < caminho.size(); ++i) {
            QMenu *menu = test::menuAberto();
            QAction *item = m.item(caminho[i].section(u'_', 0, 0), caminho[i].section(u'_', 1).toInt());
            if (!menu || !item || !QTest::qWaitForWindowExposed(menu)) return nullptr;
            for (int passos = 0; menu->activeAction() != item && passos < 40; ++passos) QTest::keyClick(menu, Qt::Key_Down);
            if (menu->activeAction() != item) return nullptr;
            if (i + 1 < caminho.size()) {
                QTest::keyClick(menu, Qt::Key_Right);
                if (!QTest::qWaitFor([menu] { return test::menuAberto() && test::menuAberto() != menu; })) return nullptr;
            } else {
                QTest::keyClick(menu, Qt::Key_Return);
            }
        }
        if (!QTest::qWaitFor([&m, nome] { return test::moldura(m, nome) != nullptr; })) return nullptr;
        QWidget *w = test::moldura(m, nome)->widget();
        if (!QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); })) return nullptr;
        QApplication::processEvents();
        return w;
    }

    // Annex I revenue: the stored movement line of the test's code, its "Atualizada" clicked.
    static bool vaiALinhaDeReceita(DataGrid *g)
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cachedValue(r, frmAnexo1R::Codigo).toString() == edicao::kCodigoReceita)
                return test::clicaCelula(g, r, frmAnexo1R::Atualizada);
        return false;
    }

    static DataGrid *gradeDe(QWidget *janela)
    {
        if (auto *a = qobject_cast<GridAnnexWindow *>(janela)) return a->grid();
        if (auto *r = qobject_cast<RegisterWindow *>(janela)) return r->grade(0);
        return nullptr;
    }

    // The pages that hold the control with the keys, or nullptr.
    static QTabWidget *paginasDe(QWidget *janela)
    {
        for (QWidget *p = QApplication::focusWidget(); p && p != janela; p = p->parentWidget())
            if (auto *paginas = qobject_cast<QTabWidget *>(p)) return paginas;
        return nullptr;
    }

    // A cell of the row typed as the user does, or the item of its value list chosen.
    static bool digitaCelula(DataGrid *g, int row, const edicao::Celula &c)
    {
        if (!g->setCurrentCell(row, c.coluna)) return false;
        g->setFocus();
        if (g->column(c.coluna).editKind == GridEditKind::ValueList) {
            if (!test::key(Qt::Key_F2)) return false;
            auto *cb = qobject_cast<QComboBox *>(g->cellEditor());
            const int i = cb ? cb->findText(c.texto) : -1;
            if (i < 0) return false;
            while (cb->currentIndex() != i)
                if (!test::key(cb->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up)) return false;
        } else if (!test::type(c.texto)) {
            return false;
        }
        g->commitCellEditor();
        return true;
    }

    // The main window active again once a box or dialog over it is gone, as the desktop gives it
    // back (the offscreen platform of the tests may leave it active without the keys: given
    // the activation again, its control has them).
    static void ativa(frmMenu &m)
    {
        const auto ativa = [&m] {
            if (QApplication::activeWindow() != &m) m.activateWindow();
            else if (!QApplication::focusWidget() && m.focusWidget()) m.focusWidget()->setFocus(Qt::ActiveWindowFocusReason);
            return QApplication::activeWindow() == &m && QApplication::focusWidget();
        };
        // A dialog shown and closed at once by a test's script may take the activation after it
        // is gone: the window is given it back once more.
        for (int vez = 0; vez < 2; ++vez) {
            QTRY_VERIFY(ativa());
            QApplication::processEvents();
        }
    }

    // The window other than `janela` that the disturbances go to (one without "&Gravar", so
    // that Alt+G opens the menu there).
    static QString outraJanela(const QString &janela)
    {
        return janela == QLatin1String("frmAnexo02") ? QStringLiteral("frmAnexo1R") : QStringLiteral("frmAnexo02");
    }

    // A third window to open from the menu (a statement of boxes with nothing typed).
    static QString terceiraJanela(const QString &janela)
    {
        return janela == QLatin1String("frmAnexo19") ? QStringLiteral("frmAnexo18") : QStringLiteral("frmAnexo19");
    }

    static void perturba(frmMenu &m, QWidget *janela, edicao::Perturbacao p, const MessageRecorder &rec)
    {
        switch (p) {
        case edicao::Perturbacao::AbreEFecha:
        case edicao::Perturbacao::VoltaPeloMenu: {
            QMdiSubWindow *aqui = test::moldura(m, janela->objectName());
            const QString terceira = terceiraJanela(janela->objectName());
            QVERIFY(abrePeloMenu(m, terceira));
            QCOMPARE(m.mdiArea()->activeSubWindow(), test::moldura(m, terceira));
            if (p == edicao::Perturbacao::AbreEFecha) {
                // Closed with its "&Fechar" (nothing typed there: no question): the window active
                // before it comes back, not the one opened first.
                QVERIFY(test::key(Qt::Key_F, Qt::AltModifier));
                QTRY_VERIFY(!test::moldura(m, terceira));
            } else {
                QVERIFY(abrePeloMenu(m, janela->objectName()));
            }
            QTRY_COMPARE(m.mdiArea()->activeSubWindow(), aqui);
            QApplication::processEvents();
            QCOMPARE(rec.texts(), QStringList());
            return;
        }
        case edicao::Perturbacao::GravaEnter:
        case edicao::Perturbacao::GravaEsc: {
            test::CaixaReal caixa(p == edicao::Perturbacao::GravaEnter ? Qt::Key_Return : Qt::Key_Escape);
            QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
            QTRY_COMPARE(caixa.textos.size(), 1);
            QVERIFY2(caixa.textos[0].contains(QStringLiteral("gravado")), qPrintable(caixa.textos[0]));
            ativa(m);
            return;
        }
        case edicao::Perturbacao::Abre: {
            QMdiSubWindow *aqui = test::moldura(m, janela->objectName());
            // The window left says nothing: its edit is neither committed nor checked.
            QVERIFY(abrePeloMenu(m, outraJanela(janela->objectName())));
            QCOMPARE(rec.texts(), QStringList());
            QCOMPARE(m.mdiArea()->activeSubWindow(), test::moldura(m, outraJanela(janela->objectName())));
            QVERIFY(test::key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
            QTRY_COMPARE(m.mdiArea()->activeSubWindow(), aqui);
            QApplication::processEvents();
            QCOMPARE(rec.texts(), QStringList());
            return;
        }
        case edicao::Perturbacao::FechaOutra: {
            QMdiSubWindow *aqui = test::moldura(m, janela->objectName());
            // Ctrl+Tab, or in a window with pages (where it turns the page) the other window's
            // item of the window menu.
            if (paginasDe(janela)) activateChildWindow(m.mdiArea(), test::moldura(m, outraJanela(janela->objectName())));
            else QVERIFY(test::key(Qt::Key_Tab, Qt::ControlModifier));
            QTRY_VERIFY(m.mdiArea()->activeSubWindow() != aqui);
            ativa(m);
            QTRY_VERIFY(QApplication::focusWidget());
            // The other window has nothing to store: it closes without a question.
            QVERIFY(test::key(Qt::Key_F4, Qt::ControlModifier));
            QTRY_VERIFY(!test::moldura(m, outraJanela(janela->objectName())));
            QTRY_COMPARE(m.mdiArea()->activeSubWindow(), aqui);
            QApplication::processEvents();
            QCOMPARE(rec.texts(), QStringList());
            return;
        }
        case edicao::Perturbacao::MenuG:
        case edicao::Perturbacao::MenuR: {
            const Qt::Key letra = p == edicao::Perturbacao::MenuG ? Qt::Key_G : Qt::Key_R;
            QVERIFY(test::key(letra, Qt::AltModifier));
            QTRY_VERIFY(test::menuAberto());
            QCOMPARE(QKeySequence::mnemonic(test::menuAberto()->title()), QKeySequence(Qt::ALT | letra));
            QVERIFY(QTest::qWaitForWindowExposed(test::menuAberto()));
            QApplication::processEvents();
            // Through the menu with the arrows (the menu takes the keys), then Esc.
            if (p == edicao::Perturbacao::MenuR) QTest::keyClick(test::menuAberto(), Qt::Key_Down);
            QTest::keyClick(test::menuAberto(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QApplication::processEvents();
            return;
        }
        case edicao::Perturbacao::CtrlF4:
        case edicao::Perturbacao::Fechar: {
            test::CaixaReal caixa(Qt::Key_Escape);
            if (p == edicao::Perturbacao::CtrlF4) QVERIFY(test::key(Qt::Key_F4, Qt::ControlModifier));
            else QVERIFY(test::key(Qt::Key_F, Qt::AltModifier));
            QTRY_COMPARE(caixa.textos.size(), 1);
            QVERIFY2(caixa.textos[0].contains(QStringLiteral("Deseja gravar as alterações ?")), qPrintable(caixa.textos[0]));
            QVERIFY(test::moldura(m, janela->objectName()));
            ativa(m);
            return;
        }
        case edicao::Perturbacao::CtrlTab: {
            QMdiSubWindow *aqui = test::moldura(m, janela->objectName());
            QTabWidget *paginas = paginasDe(janela);
            const int pagina = paginas ? paginas->currentIndex() : -1;
            // Annex XXV's renderings page asks for the process when no advance is current: left
            // unanswered here.
            if (janela->objectName() == QLatin1String("frmAnexo25"))
                queueModalScript([](QDialog &d) {
                    QVERIFY(QTest::qWaitForWindowActive(&d));
                    d.reject();
                });
            QVERIFY(test::key(Qt::Key_Tab, Qt::ControlModifier));
            // A window with pages turns the page; any other goes to the next window.
            if (paginas) QTRY_VERIFY(paginas->currentIndex() != pagina);
            else QTRY_VERIFY(m.mdiArea()->activeSubWindow() != aqui);
            ativa(m);
            QTRY_VERIFY(QApplication::focusWidget());
            QVERIFY(test::key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
            if (paginas) QTRY_COMPARE(paginas->currentIndex(), pagina);
            else QTRY_COMPARE(m.mdiArea()->activeSubWindow(), aqui);
            QApplication::processEvents();
            return;
        }
        }
    }

    // The rows of a disturbance: every window where it goes (Alt+G presses "&Gravar" where the
    // window has it: the menu is reached there by F10, and only there is a save).
    static void linhasDe(edicao::Perturbacao p)
    {
        QTest::addColumn<edicao::Alvo>("alvo");
        for (const edicao::Alvo &a : edicao::alvos()) {
            const bool gravar = edicao::temGravar(a.janela);
            if ((p == edicao::Perturbacao::MenuG || p == edicao::Perturbacao::Abre) && gravar) continue;
            if ((p == edicao::Perturbacao::GravaEnter || p == edicao::Perturbacao::GravaEsc) && !gravar) continue;
            QTest::newRow(qPrintable(a.janela)) << a;
        }
    }

    // A window and a disturbance: "76", the disturbance, "63" give "7663" in the control
    // that had the keys, its caret after the last digit, and that is what the window stores:
    // the row (its other cells typed) or the box, stored by the close question's Yes, is there
    // when the window is opened again.
    void continuaDigitando(edicao::Perturbacao perturbacao)
    {
        QFETCH(edicao::Alvo, alvo);
        MessageRecorder rec;
        if (!alvo.preparo.isEmpty()) QVERIFY(execSql(dbOrgao(), alvo.preparo, {gBimReferencia}));
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        // Another window to go to and back from (one without "&Gravar", so that Alt+G opens the
        // menu there).
        if (perturbacao == edicao::Perturbacao::CtrlTab || perturbacao == edicao::Perturbacao::FechaOutra ||
            perturbacao == edicao::Perturbacao::AbreEFecha)
            QVERIFY(abrePeloMenu(m, outraJanela(alvo.janela)));
        QWidget *janela = abrePeloMenu(m, alvo.janela);
        QVERIFY(janela);
        DataGrid *g = gradeDe(janela);
        if (alvo.linhaDeReceita) QVERIFY(vaiALinhaDeReceita(g));
        const int linha = g ? g->currentRow() : -1;
        const int coluna = g ? g->currentColumn() : -1;

        QVERIFY(test::type(alvo.antes));
        const QPointer<QLineEdit> controle = edicao::caixaDe(QApplication::focusWidget());
        QVERIFY(controle);
        QCOMPARE(controle->text(), alvo.antes);

        const edicao::Cursores cursores(janela);
        perturba(m, janela, perturbacao, rec);
        if (QTest::currentTestFailed()) return;

        QVERIFY(controle);
        QCOMPARE(QApplication::focusWidget(), controle.data());
        // One caret: the box with the keys only.
        QCOMPARE(cursores.demais(), QStringList());
        // After a save the control shows the figure stored, formatted, with the caret at its end:
        // the typing goes on from there (its decimals taken back with Backspace).
        const bool gravou = perturbacao == edicao::Perturbacao::GravaEnter || perturbacao == edicao::Perturbacao::GravaEsc;
        const QString mostrado = controle->text();
        if (gravou) QCOMPARE(Money::parse(mostrado), Money::parse(alvo.antes));
        else QCOMPARE(mostrado, alvo.antes);
        QCOMPARE(controle->cursorPosition(), int(mostrado.size()));
        QVERIFY(!controle->hasSelectedText());
        while (gravou && controle->text().size() > alvo.antes.size()) QVERIFY(test::key(Qt::Key_Backspace));
        QCOMPARE(controle->text(), alvo.antes);
        QVERIFY(test::type(alvo.depois));
        const QString digitado = alvo.antes + alvo.depois;
        QCOMPARE(controle->text(), digitado);

        const QString nomeDaCaixa = controle->objectName();
        // Where a box's value is stored: its line and column of the statement.
        int campo = -1, colunaDaFolha = -1;
        std::optional<StatementSpec> folha;
        if (auto *t = qobject_cast<TextBoxAnnex *>(janela)) {
            QVERIFY(t->celula(controle, &campo, &colunaDaFolha));
            folha = t->decl();
        }

        // Stored: the cell committed, the rest of the row typed, the close question's Yes.
        QVERIFY(test::key(Qt::Key_Return));
        for (const edicao::Celula &c : std::as_const(alvo.completa)) QVERIFY2(digitaCelula(g, linha, c), qPrintable(QString::number(c.coluna)));
        rec.answerYes();
        QVERIFY(test::key(Qt::Key_F4, Qt::ControlModifier));
        QTRY_VERIFY2(!test::moldura(m, alvo.janela), qPrintable(rec.texts().join(u'\n')));
        QCOMPARE(rec.unexpectedQuestions(), 0);

        if (folha) {
            // A statement's line read back as stored (some lines are computed again from other
            // annexes when the window opens).
            bool achou = false;
            const std::optional<demonstrativo::Folha> lida = folha->loadSheet ? folha->loadSheet(dbOrgao(), gBimReferencia, &achou)
                                                                               : folha->load(dbOrgao(), gBimReferencia, &achou);
            QVERIFY(lida && achou);
            QCOMPARE(lida->valor(campo, colunaDaFolha), *Money::parse(digitado));
        } else if (!g) {
            // Annex XXIV: its box shows the number stored.
            QWidget *reaberta = m.abreJanela(alvo.janela);
            QVERIFY(reaberta);
            auto *caixa = reaberta->findChild<QLineEdit *>(nomeDaCaixa);
            QVERIFY(caixa);
            QCOMPARE(caixa->text(), Money::parse(digitado)->format(0, true));
        } else {
            QWidget *reaberta = m.abreJanela(alvo.janela);
            QVERIFY(reaberta);
            DataGrid *outra = gradeDe(reaberta);
            QVERIFY(outra);
            QStringList textos;
            for (int r = 0; r < outra->rowCount(); ++r) textos << outra->text(r, coluna);
            const QString esperado = outra->column(coluna).format == GridFormat::Text ? digitado : Money::parse(digitado)->format();
            QVERIFY2(std::any_of(textos.cbegin(), textos.cend(), [&](const QString &t) { return t.startsWith(esperado); }),
                     qPrintable(esperado + QStringLiteral(" not in ") + textos.join(u'|')));
        }
        Q_UNUSED(linha);
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

private slots:
    // A code half typed in annexes II, XX and XXVI, where the window opens (through its menu
    // item, by keys): Alt+G opens the menu over it without a word, and Esc gives the cell back as
    // it was. The code typed on is checked when the cell is committed (Enter): the window's box,
    // answered with Enter, empties the cell, and the code typed next goes into it.
    void halfTypedCodeIsCheckedWhenCommitted_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("depois");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("valido");
        QTest::newRow("annex II") << "frmAnexo02" << "71" << "13" << "Codigo Invalido" << "04122";
        QTest::newRow("annex XX") << "frmAnexo20" << "9" << "9" << "Código do Tipo de Administração Inexistente!" << "01";
        QTest::newRow("annex XXVI") << "frmAnexo26" << "99" << "9" << "Código do banco Inválido." << "001";
    }
    void halfTypedCodeIsCheckedWhenCommitted()
    {
        QFETCH(QString, janela);
        QFETCH(QString, antes);
        QFETCH(QString, depois);
        QFETCH(QString, mensagem);
        QFETCH(QString, valido);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *w = abrePeloMenu(m, janela);
        QVERIFY(w);
        DataGrid *g = gradeDe(w);
        const int linha = g->currentRow(), coluna = g->currentColumn();
        QVERIFY(test::type(antes));
        const QPointer<QLineEdit> editor = edicao::caixaDe(QApplication::focusWidget());
        QVERIFY(editor);
        {
            test::CaixaReal caixa(Qt::Key_Return);
            QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
            QTRY_VERIFY(test::menuAberto());
            QVERIFY(QTest::qWaitForWindowExposed(test::menuAberto()));
            QApplication::processEvents();
            QCOMPARE(caixa.textos, QStringList());
            QTest::keyClick(test::menuAberto(), Qt::Key_Escape);
            QTRY_VERIFY(!QApplication::activePopupWidget());
            QApplication::processEvents();
            QCOMPARE(caixa.textos, QStringList());
            QVERIFY(editor);
            QCOMPARE(QApplication::focusWidget(), editor.data());
            QVERIFY(test::type(depois));
            QCOMPARE(editor->text(), antes + depois);
            QVERIFY(test::key(Qt::Key_Return));
            QTRY_COMPARE(caixa.textos, QStringList{mensagem});
            ativa(m);
        }
        QCOMPARE(g->text(linha, coluna), QString());
        QCOMPARE(g->currentRow(), linha);
        QCOMPARE(g->currentColumn(), coluna);
        QVERIFY(test::type(valido));
        QVERIFY(test::key(Qt::Key_Return));
        QVERIFY2(g->text(linha, coluna).startsWith(valido), qPrintable(g->text(linha, coluna)));
        g->cancelRowEdit();
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // Annex XI's grids stand on pages: a page turned away and back (Ctrl+Tab, Ctrl+Shift+Tab)
    // leaves the open cell as it was, and a page turned to stands on its first cell that takes
    // typing, so that a digit typed there is not lost on a caption.
    void gridPagesKeepTheEditAcrossTurns()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        auto *w = qobject_cast<frmAnexo11 *>(abrePeloMenu(m, QStringLiteral("frmAnexo11")));
        QVERIFY(w);
        DataGrid *receita = w->GridRecEduca();
        QVERIFY(test::type(QStringLiteral("3")));
        const QPointer<QLineEdit> editor = edicao::caixaDe(receita->cellEditor());
        QVERIFY(editor);
        const int linha = receita->currentRow(), coluna = receita->currentColumn();
        QTabWidget *paginas = paginasDe(w);
        QVERIFY(paginas);

        QVERIFY(test::key(Qt::Key_Tab, Qt::ControlModifier));
        QTRY_COMPARE(paginas->currentIndex(), 1);
        DataGrid *despesa = w->GridDespEduca();
        QTRY_VERIFY(despesa->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == despesa);
        QVERIFY(despesa->events()->rowStyle(*despesa, despesa->currentRow()).isEmpty());
        QVERIFY(test::type(QStringLiteral("9")));
        QCOMPARE(edicao::caixaDe(despesa->cellEditor()) ? edicao::caixaDe(despesa->cellEditor())->text() : QString(),
                 QStringLiteral("9"));

        QVERIFY(test::key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
        QTRY_COMPARE(paginas->currentIndex(), 0);
        QVERIFY(editor);
        QTRY_COMPARE(QApplication::focusWidget(), editor.data());
        QCOMPARE(receita->currentRow(), linha);
        QCOMPARE(receita->currentColumn(), coluna);
        QVERIFY(test::type(QStringLiteral("2")));
        QCOMPARE(editor->text(), QStringLiteral("32"));
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(!test::moldura(m, QStringLiteral("frmAnexo11")));
    }

    // The statements of grids with "&Gravar" (annexes XI and XXII-B): after the save (and its
    // message, answered with Enter, where the window shows one) the keys are back on the grid,
    // on the cell typed, and what is typed next goes into it.
    void saveGivesTheGridTheKeysBack_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("annex XI") << "frmAnexo11" << QStringList{QStringLiteral("Valores gravados com sucesso!")};
        QTest::newRow("annex XXII-B") << "frmAnexo22b" << QStringList();
    }
    void saveGivesTheGridTheKeysBack()
    {
        QFETCH(QString, janela);
        QFETCH(QStringList, mensagens);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *w = abrePeloMenu(m, janela);
        QVERIFY(w);
        QVERIFY(test::type(QStringLiteral("5")));
        auto *grade = qobject_cast<QAbstractItemView *>(QApplication::focusWidget()->parentWidget()->parentWidget());
        QVERIFY(grade);
        const QModelIndex celula = grade->currentIndex();
        {
            test::CaixaReal caixa(Qt::Key_Return);
            QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
            QTRY_COMPARE(caixa.textos, mensagens);
            ativa(m);
        }
        QTRY_VERIFY(QApplication::focusWidget() == grade || grade->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(grade->currentIndex(), celula);
        QVERIFY(test::type(QStringLiteral("7")));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        QVERIFY(editor && grade->isAncestorOf(editor));
        QVERIFY2(editor->text().endsWith(u'7'), qPrintable(editor->text()));
        QCOMPARE(rec.texts(), QStringList());
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(!test::moldura(m, janela));
    }

    // Annexes XI and XXII-B open, as every statement does, on their first cell that takes
    // typing: a digit typed at once opens that cell's editor with it, on a line that takes
    // values, never on a caption where it would be lost.
    void statementGridsOpenOnTheirFirstTypedCell_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::newRow("annex XI") << "frmAnexo11";
        QTest::newRow("annex XXII-B") << "frmAnexo22b";
    }
    void statementGridsOpenOnTheirFirstTypedCell()
    {
        QFETCH(QString, janela);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *w = abrePeloMenu(m, janela);
        QVERIFY(w);
        QVERIFY(test::type(QStringLiteral("5")));
        if (auto *l = qobject_cast<frmAnexo22b *>(w)) {
            QCOMPARE(edicao::caixaDe(l->cGEdit->visibleEditor()) ? edicao::caixaDe(l->cGEdit->visibleEditor())->text() : QString(),
                     QStringLiteral("5"));
            QVERIFY(!l->cGEdit->RowLocked(l->grd12->currentRow()));
            QCOMPARE(l->grd12->currentColumn(), int(frmAnexo22b::Valor));
            // The statement is shown from its first line, the cell in view below it.
            const QRect celula = l->grd12->visualItemRect(l->grd12->currentItem());
            QCOMPARE(l->grd12->rowViewportPosition(0), 0);
            QVERIFY(l->grd12->viewport()->rect().contains(celula));
        } else {
            DataGrid *g = nullptr;
            for (QWidget *p = QApplication::focusWidget(); p && !g; p = p->parentWidget()) g = qobject_cast<DataGrid *>(p);
            QVERIFY(g);
            QCOMPARE(edicao::caixaDe(g->cellEditor()) ? edicao::caixaDe(g->cellEditor())->text() : QString(), QStringLiteral("5"));
            QCOMPARE(g->column(g->currentColumn()).caption, QStringLiteral("Inicial"));
            // A line that takes values, not a grey total line.
            QVERIFY(g->events()->rowStyle(*g, g->currentRow()).isEmpty());
        }
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QTRY_VERIFY(!test::moldura(m, janela));
    }

    // F10, or Alt pressed and released alone, give the keys to the menu bar from a window whose
    // own captions take Alt+A and Alt+G: its first menu lit, the arrows go along it, Down opens
    // the menu lit, Esc closes it and Esc again gives the control its edit back as it was.
    void menuBarTakesTheKeysByF10AndAlt_data()
    {
        QTest::addColumn<edicao::Alvo>("alvo");
        QTest::addColumn<int>("tecla");
        for (const edicao::Alvo &a : edicao::alvos()) {
            if (!QStringList{"frmAnexo05", "frmAnexo02", "frmAnexo14", "frmAnexo24"}.contains(a.janela)) continue;
            QTest::addRow("%s, F10", qPrintable(a.janela)) << a << int(Qt::Key_F10);
            QTest::addRow("%s, Alt", qPrintable(a.janela)) << a << int(Qt::Key_Alt);
        }
    }
    void menuBarTakesTheKeysByF10AndAlt()
    {
        QFETCH(edicao::Alvo, alvo);
        QFETCH(int, tecla);
        MessageRecorder rec;
        if (!alvo.preparo.isEmpty()) QVERIFY(execSql(dbOrgao(), alvo.preparo, {gBimReferencia}));
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *janela = abrePeloMenu(m, alvo.janela);
        QVERIFY(janela);
        QMenuBar *barra = m.menuBar();
        const QList<QAction *> menus = barra->actions();
        // F10 and Alt pressed on the window, as the platform delivers them (to the window first,
        // then to its control with the keys).
        const auto pressiona = [&m, tecla] { QTest::keyClick(m.windowHandle(), Qt::Key(tecla)); };
        // A box entered (its text selected, for the next key to replace) keeps its selection.
        if (const QPointer<QLineEdit> entrada = edicao::caixaDe(QApplication::focusWidget())) {
            const bool selecionada = entrada->hasSelectedText();
            pressiona();
            QTRY_COMPARE(QApplication::focusWidget(), barra);
            QVERIFY(test::key(Qt::Key_Escape));
            QTRY_COMPARE(QApplication::focusWidget(), entrada.data());
            QCOMPARE(entrada->hasSelectedText(), selecionada);
        }
        QVERIFY(test::type(alvo.antes));
        const QPointer<QLineEdit> controle = edicao::caixaDe(QApplication::focusWidget());
        QVERIFY(controle);

        const QRect primeiro = barra->actionGeometry(menus.value(0));
        const QImage apagado = barra->grab(primeiro).toImage();
        pressiona();
        QTRY_COMPARE(QApplication::focusWidget(), barra);
        QCOMPARE(barra->activeAction(), menus.value(0));
        QVERIFY(!test::menuAberto());
        // The menu the keys are on is drawn lit.
        QVERIFY(barra->grab(primeiro).toImage() != apagado);
        QVERIFY(test::key(Qt::Key_Right));
        QCOMPARE(barra->activeAction(), menus.value(1));
        QVERIFY(test::key(Qt::Key_Down));
        QTRY_VERIFY(test::menuAberto());
        QCOMPARE(test::menuAberto(), menus.value(1)->menu());
        QVERIFY(QTest::qWaitForWindowExposed(test::menuAberto()));
        QTest::keyClick(test::menuAberto(), Qt::Key_Escape);
        QTRY_VERIFY(!test::menuAberto());
        QCOMPARE(QApplication::focusWidget(), barra);
        QCOMPARE(barra->activeAction(), menus.value(1));
        QVERIFY(test::key(Qt::Key_Left));
        QCOMPARE(barra->activeAction(), menus.value(0));
        QVERIFY(test::key(Qt::Key_Escape));

        QTRY_COMPARE(QApplication::focusWidget(), controle.data());
        QVERIFY(!barra->activeAction());
        QCOMPARE(controle->text(), alvo.antes);
        QCOMPARE(controle->cursorPosition(), int(alvo.antes.size()));
        QVERIFY(test::type(alvo.depois));
        QCOMPARE(controle->text(), alvo.antes + alvo.depois);
        // Alt with a letter still opens its menu without giving the bar the keys.
        if (!edicao::temGravar(alvo.janela)) {
            QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
            QTRY_VERIFY(test::menuAberto());
            QTest::keyClick(test::menuAberto(), Qt::Key_Escape);
            QTRY_VERIFY(!test::menuAberto());
            QCOMPARE(QApplication::focusWidget(), controle.data());
        }
        QCOMPARE(rec.texts(), QStringList());
        if (DataGrid *g = gradeDe(janela)) g->cancelRowEdit();
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // With no child window open F10 lights the bar each time, and Esc leaves nothing holding the
    // keys: a letter typed next opens no menu.
    void menuBarByF10WithNoWindowOpen()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QMenuBar *barra = m.menuBar();
        const auto tecla = [&m](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &m, k);
        };
        for (int vez = 0; vez < 2; ++vez) {
            tecla(Qt::Key_F10);
            QTRY_COMPARE(barra->activeAction(), barra->actions().value(0));
            tecla(Qt::Key_Escape);
            QTRY_VERIFY(!barra->activeAction());
            QVERIFY(QApplication::focusWidget() != barra);
        }
        tecla(Qt::Key_A);
        QApplication::processEvents();
        QVERIFY(!test::menuAberto());
        QCOMPARE(rec.texts(), QStringList());
    }

    // Letters that are no access key of the window nor of the menu bar: Alt with them acts on
    // nothing.
    static QList<Qt::Key> letrasLivres(frmMenu &m, QWidget *janela)
    {
        QSet<QChar> usadas;
        const auto nota = [&usadas](const QString &texto) {
            const QKeySequence s = QKeySequence::mnemonic(texto);
            if (!s.isEmpty()) usadas.insert(QChar(s[0].key()).toLower());
        };
        for (QAction *a : m.menuBar()->actions()) nota(a->text());
        for (auto *b : janela->findChildren<QAbstractButton *>()) nota(b->text());
        for (auto *l : janela->findChildren<QLabel *>()) nota(l->text());
        for (auto *g : janela->findChildren<QGroupBox *>()) nota(g->title());
        for (auto *t : janela->findChildren<QTabWidget *>())
            for (int i = 0; i < t->count(); ++i) nota(t->tabText(i));
        QList<Qt::Key> livres;
        for (char c = 'a'; c <= 'z' && livres.size() < 3; ++c)
            if (!usadas.contains(QChar(c))) livres << Qt::Key(Qt::Key_A + (c - 'a'));
        return livres;
    }

    // A key with Alt types nothing, in a box or a cell's editor, nor opens a cell's editor: the
    // letters typed around it are all the control holds.
    void altWithALetterTypesNothing_data()
    {
        QTest::addColumn<edicao::Alvo>("alvo");
        for (const edicao::Alvo &a : edicao::alvos()) QTest::newRow(qPrintable(a.janela)) << a;
    }
    void altWithALetterTypesNothing()
    {
        QFETCH(edicao::Alvo, alvo);
        MessageRecorder rec;
        if (!alvo.preparo.isEmpty()) QVERIFY(execSql(dbOrgao(), alvo.preparo, {gBimReferencia}));
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *janela = abrePeloMenu(m, alvo.janela);
        QVERIFY(janela);
        DataGrid *g = gradeDe(janela);
        if (alvo.linhaDeReceita) QVERIFY(vaiALinhaDeReceita(g));
        const QList<Qt::Key> livres = letrasLivres(m, janela);
        QVERIFY(!livres.isEmpty());
        const auto alts = [&livres] {
            for (Qt::Key k : livres) QVERIFY(test::key(k, Qt::AltModifier));
            QApplication::processEvents();
        };
        if (g) {
            // On the cell: its editor is not opened by them (nor closed where the window opens
            // with it).
            const QString antes = g->text(g->currentRow(), g->currentColumn());
            const auto aberto = [g] { return g->cellEditor() && g->cellEditor()->isVisible(); };
            const bool estava = aberto();
            alts();
            QCOMPARE(aberto(), estava);
            QCOMPARE(g->text(g->currentRow(), g->currentColumn()), antes);
        }
        QVERIFY(test::type(alvo.antes.left(1)));
        const QPointer<QLineEdit> controle = edicao::caixaDe(QApplication::focusWidget());
        QVERIFY(controle);
        alts();
        QVERIFY(test::type(alvo.depois));
        QCOMPARE(QApplication::focusWidget(), controle.data());
        QCOMPARE(controle->text(), alvo.antes.left(1) + alvo.depois);
        QCOMPARE(rec.texts(), QStringList());
        if (g) g->cancelRowEdit();
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }

    // A register's row refused on save for a blank field (the close question's Yes): the cursor
    // is on that field's cell, so that what is typed next goes there and the rest of the row
    // stays as typed.
    void refusedRowGoesToTheFieldNamed_data()
    {
        QTest::addColumn<QList<edicao::Celula>>("celulas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("coluna");
        QTest::newRow("process") << QList<edicao::Celula>{{frmAnexo14::NumeroEmpenho, QStringLiteral("71135")}}
                                 << "Informe o Número do Processo." << int(frmAnexo14::NumeroProcesso);
        QTest::newRow("expense element") << QList<edicao::Celula>{{frmAnexo14::NumeroEmpenho, QStringLiteral("71135")},
                                                                  {frmAnexo14::NumeroProcesso, QStringLiteral("PA-77")},
                                                                  {frmAnexo14::Tipo, QStringLiteral("Ordinário")}}
                                         << "Informe o Elemento de Despesa." << int(frmAnexo14::ElementoDespesa);
    }
    void refusedRowGoesToTheFieldNamed()
    {
        QFETCH(QList<edicao::Celula>, celulas);
        QFETCH(QString, mensagem);
        QFETCH(int, coluna);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *janela = abrePeloMenu(m, QStringLiteral("frmAnexo14"));
        QVERIFY(janela);
        DataGrid *g = gradeDe(janela);
        const int linha = g->currentRow();
        for (const edicao::Celula &c : std::as_const(celulas)) QVERIFY(digitaCelula(g, linha, c));
        rec.answerYes();
        QVERIFY(test::key(Qt::Key_F4, Qt::ControlModifier));
        QTRY_VERIFY(rec.texts().contains(mensagem));
        QVERIFY(test::moldura(m, QStringLiteral("frmAnexo14")));
        QTRY_COMPARE(g->currentColumn(), coluna);
        QCOMPARE(g->currentRow(), linha);
        ativa(m);
        QVERIFY(test::type(QStringLiteral("339030")));
        QVERIFY(test::key(Qt::Key_Return));
        QVERIFY2(g->text(linha, coluna).startsWith(QStringLiteral("339030")), qPrintable(g->text(linha, coluna)));
        QCOMPARE(g->text(linha, frmAnexo14::NumeroEmpenho), QStringLiteral("71135"));
        g->cancelRowEdit();
        rec.answerNo();
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
    }


    // Every window × every disturbance, one disturbance a function.
    void typingGoesOnAcrossMenuG_data() { linhasDe(edicao::Perturbacao::MenuG); }
    void typingGoesOnAcrossMenuG() { continuaDigitando(edicao::Perturbacao::MenuG); }
    void typingGoesOnAcrossMenuR_data() { linhasDe(edicao::Perturbacao::MenuR); }
    void typingGoesOnAcrossMenuR() { continuaDigitando(edicao::Perturbacao::MenuR); }
    void typingGoesOnAcrossCtrlF4Cancel_data() { linhasDe(edicao::Perturbacao::CtrlF4); }
    void typingGoesOnAcrossCtrlF4Cancel() { continuaDigitando(edicao::Perturbacao::CtrlF4); }
    void typingGoesOnAcrossCloseButtonCancel_data() { linhasDe(edicao::Perturbacao::Fechar); }
    void typingGoesOnAcrossCloseButtonCancel() { continuaDigitando(edicao::Perturbacao::Fechar); }
    void typingGoesOnAcrossCtrlTab_data() { linhasDe(edicao::Perturbacao::CtrlTab); }
    void typingGoesOnAcrossCtrlTab() { continuaDigitando(edicao::Perturbacao::CtrlTab); }
    void typingGoesOnAcrossAWindowOpened_data() { linhasDe(edicao::Perturbacao::Abre); }
    void typingGoesOnAcrossAWindowOpened() { continuaDigitando(edicao::Perturbacao::Abre); }
    void typingGoesOnAcrossAWindowClosed_data() { linhasDe(edicao::Perturbacao::FechaOutra); }
    void typingGoesOnAcrossAWindowClosed() { continuaDigitando(edicao::Perturbacao::FechaOutra); }
    void typingGoesOnAcrossAThirdWindowOpenedAndClosed_data() { linhasDe(edicao::Perturbacao::AbreEFecha); }
    void typingGoesOnAcrossAThirdWindowOpenedAndClosed() { continuaDigitando(edicao::Perturbacao::AbreEFecha); }
    void typingGoesOnBackByTheMenuItem_data() { linhasDe(edicao::Perturbacao::VoltaPeloMenu); }
    void typingGoesOnBackByTheMenuItem() { continuaDigitando(edicao::Perturbacao::VoltaPeloMenu); }
    void typingGoesOnAfterASaveAnsweredWithEnter_data() { linhasDe(edicao::Perturbacao::GravaEnter); }
    void typingGoesOnAfterASaveAnsweredWithEnter() { continuaDigitando(edicao::Perturbacao::GravaEnter); }
    void typingGoesOnAfterASaveAnsweredWithEsc_data() { linhasDe(edicao::Perturbacao::GravaEsc); }
    void typingGoesOnAfterASaveAnsweredWithEsc() { continuaDigitando(edicao::Perturbacao::GravaEsc); }
};

KOVA_TEST_CLASS(TestEdicaoAberta)
#include "test_edicao_aberta.moc"
