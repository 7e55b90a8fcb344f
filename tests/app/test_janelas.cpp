// Every window the program registers, opened as its menu item opens it (a dialog modally, any
// other window as a child of the logged-in main window), with every page of its tab widgets in
// front in turn:
// - an access key that the captions give to several controls moves the focus among them and
//   presses no button (the keys are pressed for real; the shared ones are reported per window);
// - a dialog has a title bar with the close button only, and so have the message boxes.
#include "AccessKeys.h"
#include "CadastroOrgaos.h"
#include "Find.h"
#include "Usuarios.h"
#include "bancos.h"
#include "frmAnexosdoBim.h"
#include "frmConsultaGeral.h"
#include "frmLocalizarFigura.h"
#include "frmOrgaos.h"
#include "frmProblemas.h"
#include "DataGrid.h"
#include "FileDialogs.h"
#include "GridAnnex.h"
#include "Desktop.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "ProgramaTeste.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmMenu.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QScopeGuard>
#include <functional>
#include <memory>
#include <QTabWidget>
#include <QTest>

using namespace kova;

namespace {

QString nomeDe(const AccessKeyHolder &h)
{
    QString n = h.target->objectName();
    if (n.isEmpty()) n = QString::fromLatin1(h.target->metaObject()->className());
    return h.tab >= 0 ? n + QStringLiteral("[%1]").arg(h.tab) : n;
}

// The first control that Tab would reach in the window.
QWidget *primeiroFoco(QWidget *janela)
{
    for (QWidget *w = janela->nextInFocusChain(); w && w != janela; w = w->nextInFocusChain())
        if ((w == janela || janela->isAncestorOf(w)) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return janela;
}

// Presses every access key that several controls share, in the state the window is in, as many
// times as there are holders. Returns the faults; `partilhadas` gets the shared keys.
QStringList confereTeclas(QWidget *janela, const QString &estado, QStringList &partilhadas)
{
    QStringList falhas;
    QWidget *inicio = primeiroFoco(janela);
    inicio->setFocus(Qt::TabFocusReason);
    for (const QKeySequence &tecla : accessKeysOf(inicio)) {
        QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : inicio;
        const QList<AccessKeyHolder> donos = accessKeyHolders(foco, tecla);
        if (donos.size() < 2) continue;
        QStringList nomes;
        bool algumBotao = false;
        for (const AccessKeyHolder &h : donos) {
            nomes << nomeDe(h);
            algumBotao = algumBotao || h.presses;
        }
        partilhadas << QStringLiteral("%1 %2: %3").arg(estado, tecla.toString(), nomes.join(u','));
        if (!algumBotao) continue;
        int pressionados = 0;
        QList<QMetaObject::Connection> ligacoes;
        for (QAbstractButton *b : janela->findChildren<QAbstractButton *>())
            ligacoes << QObject::connect(b, &QAbstractButton::pressed, [&pressionados] { ++pressionados; });
        QStringList visitados;
        for (int i = 0; i < donos.size(); ++i) {
            QWidget *agora = QApplication::focusWidget() ? QApplication::focusWidget() : inicio;
            QTest::keyClick(agora, tecla[0].key(), Qt::AltModifier);
            visitados << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
        }
        for (const auto &l : ligacoes) QObject::disconnect(l);
        if (pressionados > 0)
            falhas << QStringLiteral("%1 %2 pressed a button shared with %3 (focus: %4)")
                          .arg(estado, tecla.toString(), nomes.join(u','), visitados.join(u','));
    }
    return falhas;
}

// Every page of every tab widget of the window in front in turn.
QStringList conferePaginas(QWidget *janela, const QString &nome, QStringList &partilhadas)
{
    QStringList falhas = confereTeclas(janela, nome, partilhadas);
    for (QTabWidget *abas : janela->findChildren<QTabWidget *>()) {
        if (!abas->isVisible()) continue;
        for (int i = 0; i < abas->count(); ++i) {
            if (!abas->isTabEnabled(i)) continue;
            // A page that asks something as it is shown (annex XXV's renderings ask for their
            // process while none is chosen) is left unanswered.
            bool perguntou = false;
            queueModalScript([&perguntou](QDialog &d) {
                perguntou = true;
                d.reject();
            });
            if (unscriptedModalRuns() > 0) falhas << QStringLiteral("%1: a dialog nobody answered").arg(nome);
            abas->setCurrentIndex(i);
            if (!perguntou) clearModalScripts();
            falhas << confereTeclas(janela, QStringLiteral("%1 %2[%3]").arg(nome, abas->objectName()).arg(i), partilhadas);
        }
    }
    return falhas;
}

// A title bar with the close button only (or none at all, for a dialog declared without one).
QString molduraErrada(const QWidget &w)
{
    const Qt::WindowFlags f = w.windowFlags();
    QStringList erros;
    if (w.windowType() != Qt::Dialog) erros << QStringLiteral("not a dialog");
    if (!f.testFlag(Qt::CustomizeWindowHint)) erros << QStringLiteral("frame left to the window manager");
    if (!f.testFlag(Qt::WindowTitleHint)) erros << QStringLiteral("no title bar");
    for (auto [flag, nome] : {std::pair{Qt::WindowMinimizeButtonHint, "minimise"}, {Qt::WindowMaximizeButtonHint, "maximise"},
                              {Qt::WindowContextHelpButtonHint, "help"}})
        if (f.testFlag(flag)) erros << QString::fromLatin1(nome);
    return erros.join(u',');
}

} // namespace

class TestJanelas : public test::TesteDoPrograma {
    Q_OBJECT

private slots:
    void sharedAccessKeysNeverPressAButton()
    {
        MessageRecorder rec;
        frmMenu menu;
        QVERIFY2(test::abreMenu(menu), qPrintable(rec.texts().join(u'|')));
        QStringList falhas, partilhadas;
        int vistas = 0;
        for (const QString &nome : WindowRegistry::names()) {
            QWidget *janela = WindowRegistry::create(nome);
            if (!janela) continue;
            ++vistas;
            if (auto *d = qobject_cast<QDialog *>(janela)) {
                d->setParent(&menu, d->windowFlags());
                queueModalScript([&](QDialog &shown) {
                    falhas << conferePaginas(&shown, nome, partilhadas);
                    shown.hide(); // ended without its closing routine
                });
                runModal(*d);
                delete d;
            } else {
                QMdiSubWindow *sub = menu.mdiArea()->addSubWindow(janela);
                sub->show();
                menu.mdiArea()->setActiveSubWindow(sub);
                QApplication::processEvents();
                falhas << conferePaginas(janela, nome, partilhadas);
                delete sub;
            }
        }
        QVERIFY(vistas > 40);
        for (const QString &p : partilhadas) qInfo("shared: %s", qPrintable(p));
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    // A child window that opens in its own size (not maximised) opens whole inside the main
    // window's area, wherever the windows opened before it stand: never with most of it past the
    // area's edge (annex XXII-A opened after annex XXI stood with its buttons out of sight).
    void childWindowsOpenWholeInsideTheArea()
    {
        MessageRecorder rec;
        frmMenu menu;
        QVERIFY2(test::abreMenu(menu), qPrintable(rec.texts().join(u'|')));
        const QRect area = menu.mdiArea()->viewport()->rect();
        QStringList fora;
        int abertas = 0;
        for (const QString &nome : WindowRegistry::names()) {
            if (!nome.startsWith(QLatin1String("frmAnexo"))) continue;
            if (std::unique_ptr<QWidget> molde(WindowRegistry::create(nome));
                !molde || qobject_cast<QDialog *>(molde.get()) || molde->property("abrirMaximizada").toBool())
                continue;
            QWidget *janela = menu.abreJanela(nome);
            QMdiSubWindow *sub = test::moldura(menu, nome);
            if (!janela || !sub) continue;
            QApplication::processEvents();
            ++abertas;
            // Whole along each side where it fits, from the area's start where it does not.
            const QRect g = sub->frameGeometry();
            const auto dentro = [](int inicio, int tamanho, int areaInicio, int areaTamanho) {
                return tamanho <= areaTamanho ? inicio >= areaInicio && inicio + tamanho <= areaInicio + areaTamanho
                                              : inicio == areaInicio;
            };
            if (sub->isMaximized() || !dentro(g.x(), g.width(), area.x(), area.width()) ||
                !dentro(g.y(), g.height(), area.y(), area.height()))
                fora << QStringLiteral("%1 at %2,%3 %4x%5").arg(nome).arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height());
        }
        QVERIFY(abertas > 5);
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(u'\n')));
        rec.answerNo();
        menu.mdiArea()->closeAllSubWindows();
    }

    // A cell that takes no typing (a column computed or shown only, a key of a stored row, a
    // cell the window's rule locks) is grey in every grid of every window, on the stored rows and
    // on the new-row line, and so is a box that is only written: never white beside the cells and
    // boxes that are typed. A cell that the new-row line types (a key typed only there above all)
    // is not grey there.
    void celulasTrancadasCinza()
    {
        MessageRecorder rec;
        frmMenu menu;
        QVERIFY2(test::abreMenu(menu), qPrintable(rec.texts().join(u'|')));
        QStringList brancas, cinzas;
        int grades = 0;
        for (const QString &nome : WindowRegistry::names()) {
            QWidget *janela = WindowRegistry::create(nome);
            if (!janela) continue;
            if (qobject_cast<QDialog *>(janela)) {
                delete janela;
                continue;
            }
            // The annex windows' boxes that are only written.
            if (nome.startsWith(QLatin1String("frmAnexo")))
                for (QLineEdit *caixa : janela->findChildren<QLineEdit *>())
                    if (caixa->isReadOnly() && caixa->isEnabled())
                        brancas << QStringLiteral("%1 box %2").arg(nome, caixa->objectName());
            QMdiSubWindow *sub = menu.mdiArea()->addSubWindow(janela);
            sub->show();
            QApplication::processEvents();
            for (DataGrid *g : janela->findChildren<DataGrid *>()) {
                ++grades;
                const QAbstractItemModel *modelo = g->model();
                for (int r = 0; r < modelo->rowCount(); ++r)
                    for (int c = 0; c < g->columnCountDefined(); ++c) {
                        if (g->isColumnHidden(c)) continue;
                        const QModelIndex i = modelo->index(r, c);
                        const bool trancada = !(modelo->flags(i) & Qt::ItemIsEditable) ||
                                              (g->events() && !g->events()->beforeEdit(*g, r, c));
                        const QVariant fundoDado = modelo->data(i, Qt::BackgroundRole);
                        const bool fundo = fundoDado.isValid();
                        if (trancada && !fundo)
                            brancas << QStringLiteral("%1 %2 row %3 \"%4\"").arg(nome, g->objectName()).arg(r).arg(g->column(c).caption);
                        // The new-row line's typed cells (its key above all) are white.
                        if (!trancada && g->isNewRow(r) && fundoDado.value<QColor>() == g->styleColor(textos::EstiloCinza))
                            cinzas << QStringLiteral("%1 %2 \"%3\"").arg(nome, g->objectName(), g->column(c).caption);
                    }
            }
            delete sub;
        }
        QVERIFY(grades > 10);
        brancas.removeDuplicates();
        QVERIFY2(brancas.isEmpty(), qPrintable(brancas.join(u'\n')));
        QVERIFY2(cinzas.isEmpty(), qPrintable(cinzas.join(u'\n')));
    }

    // Escape closes every dialog, whichever control has the keys, on every page of its tab
    // widgets; and so it does the child windows that are dialogs in all but their frame (the
    // report of annex I revenue, the migration), not the annex windows, where Escape abandons the
    // typing of a row.
    void escapeClosesEveryDialog()
    {
        MessageRecorder rec;
        frmMenu menu;
        QVERIFY2(test::abreMenu(menu), qPrintable(rec.texts().join(u'|')));
        menu.show();
        QApplication::setActiveWindow(&menu);
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // The migration stays open once it has a database to read (here any file).
        setOpenFileAnswerer([this](const QString &, const QString &, const QString &) { return inst->file("data.mdb"); });
        const auto semResposta = qScopeGuard([] { setOpenFileAnswerer({}); });
        // Every registered window, and the dialogs that windows open themselves (pickers, the
        // bodies of the installation, the password, the problems, the due annexes).
        QList<QPair<QString, std::function<QWidget *()>>> fabricas;
        for (const QString &nome : WindowRegistry::names())
            fabricas.append({nome, [nome] { return WindowRegistry::create(nome); }});
        fabricas.append({QStringLiteral("frmOrgaos"), [] { return new frmOrgaos; }});
        fabricas.append({QStringLiteral("Find"), [] { return new Find(orgaos::consultaCatalogo()); }});
        fabricas.append({QStringLiteral("frmConsultaGeral"), [] { return new frmConsultaGeral(TabelaConsulta::Anexo13Modalidade); }});
        fabricas.append({QStringLiteral("bancos"), [] { return new bancos; }});
        fabricas.append({QStringLiteral("frmLocalizarFigura"), [] { return new frmLocalizarFigura; }});
        fabricas.append({QStringLiteral("frmAlteraSenha"), [] { return new frmAlteraSenha; }});
        fabricas.append({QStringLiteral("frmProblemas"), [] { return new frmProblemas; }});
        fabricas.append({QStringLiteral("frmAnexosdoBim"), [] { return new frmAnexosdoBim; }});
        QStringList abertas, vistas;
        int janelas = 0;
        for (const auto &[nome, cria] : fabricas) {
            bool dialogo = false;
            {
                const std::unique_ptr<QWidget> j(cria());
                dialogo = qobject_cast<QDialog *>(j.get()) != nullptr;
            }
            if (!dialogo && (nome.startsWith(QLatin1String("frmAnexo")) || nome == QLatin1String("frmMenu"))) continue;
            ++janelas;
            // Each control of each page in turn, in a window opened anew: Escape closes it.
            for (int pagina = 0, controle = 0;; ++controle) {
                bool fim = false, novaPagina = false;
                const auto confere = [&](QWidget &janela, const std::function<bool()> &aberta) {
                    QList<QTabWidget *> abas;
                    for (QTabWidget *t : janela.findChildren<QTabWidget *>())
                        if (t->isVisible()) abas << t;
                    if (!abas.isEmpty()) {
                        if (pagina >= abas.first()->count()) {
                            fim = true;
                            return;
                        }
                        abas.first()->setCurrentIndex(pagina);
                    } else if (pagina > 0) {
                        fim = true;
                        return;
                    }
                    QList<QWidget *> controles;
                    for (QWidget *w = janela.nextInFocusChain(); w && w != &janela; w = w->nextInFocusChain())
                        if (janela.isAncestorOf(w) && w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
                            controles << w;
                    if (controle >= controles.size()) {
                        novaPagina = true;
                        return;
                    }
                    controles[controle]->setFocus(Qt::TabFocusReason);
                    QWidget *f = QApplication::focusWidget();
                    const QString onde = QStringLiteral("%1 page %2 %3").arg(nome).arg(pagina).arg(f ? f->objectName() : QString());
                    if (!f || !janela.isAncestorOf(f)) {
                        abertas << onde + QStringLiteral(": the keys are not in the window");
                        return;
                    }
                    const qsizetype antes = rec.shown().size();
                    vistas << nome;
                    QTest::keyClick(f, Qt::Key_Escape);
                    // Closed, or closing through its own question.
                    if (aberta() && rec.shown().size() == antes) abertas << onde;
                };
                if (dialogo) {
                    std::unique_ptr<QWidget> janela(cria());
                    auto *d = qobject_cast<QDialog *>(janela.get());
                    d->setParent(&menu, d->windowFlags());
                    queueModalScript([&](QDialog &shown) {
                        QApplication::setActiveWindow(&shown);
                        if (!QTest::qWaitForWindowActive(&shown)) {
                            abertas << nome + QStringLiteral(" not active");
                            fim = true;
                            return;
                        }
                        confere(shown, [&shown] { return shown.isVisible(); });
                        shown.hide();
                    });
                    runModal(*d);
                } else {
                    // The main window active again after the dialogs.
                    menu.activateWindow();
                    QVERIFY(QTest::qWaitForWindowActive(&menu));
                    QWidget *janela = menu.abreJanela(nome);
                    QPointer<QMdiSubWindow> sub = test::moldura(menu, nome);
                    if (!janela || !sub) {
                        abertas << nome + QStringLiteral(" not opened");
                        break;
                    }
                    menu.mdiArea()->setActiveSubWindow(sub);
                    QApplication::processEvents();
                    confere(*janela, [&sub] { return sub && sub->isVisible(); });
                    if (sub) delete sub;
                }
                if (fim) break;
                if (novaPagina) {
                    ++pagina;
                    controle = -1;
                }
            }
        }
        QVERIFY(janelas > 15);
        vistas.removeDuplicates();
        QCOMPARE(vistas.size(), janelas);
        QVERIFY2(abertas.isEmpty(), qPrintable(abertas.join(u'\n')));
    }

    void dialogsHaveACloseButtonOnly()
    {
        MessageRecorder rec;
        frmMenu menu;
        QVERIFY2(test::abreMenu(menu), qPrintable(rec.texts().join(u'|')));
        QStringList erradas;
        int dialogos = 0;
        for (const QString &nome : WindowRegistry::names()) {
            std::unique_ptr<QWidget> janela(WindowRegistry::create(nome));
            auto *d = qobject_cast<QDialog *>(janela.get());
            if (!d) continue;
            ++dialogos;
            d->setParent(&menu, d->windowFlags());
            QString erro = QStringLiteral("not shown");
            queueModalScript([&](QDialog &shown) {
                erro = molduraErrada(shown);
                shown.hide();
            });
            runModal(*d);
            if (!erro.isEmpty()) erradas << nome + QStringLiteral(": ") + erro;
        }
        QVERIFY(dialogos > 10);
        // The boxes of the message service.
        for (MsgButtons b : {MsgButtons::Ok, MsgButtons::YesNo, MsgButtons::YesNoCancel}) {
            const std::unique_ptr<QDialog> caixa = newMessageBox(QStringLiteral("Texto"), QStringLiteral("Título"),
                                                                 MsgIcon::Information, b, MsgAnswer::Ok);
            if (const QString erro = molduraErrada(*caixa); !erro.isEmpty()) erradas << QStringLiteral("message box: ") + erro;
        }
        QVERIFY2(erradas.isEmpty(), qPrintable(erradas.join(u'\n')));
    }
};

KOVA_TEST_CLASS(TestJanelas)
#include "test_janelas.moc"
