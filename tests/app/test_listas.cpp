// A list that is only read (the records of a window above its form, a picker's rows) is left by
// Tab and Shift+Tab for the next and the previous control, as any other control is; the arrows
// move in it. The record a window shows changes only by the arrows, a click or a search: going
// into the list and out of it by Tab changes nothing the window shows.
#include "CadastroOrgaos.h"
#include "Database.h"
#include "Find.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "ProgramaTeste.h"
#include "State.h"
#include "TestMain.h"
#include "bancos.h"
#include "frmAnexosdoBim.h"
#include "frmConsultaGeral.h"
#include "frmMenu.h"
#include "frmProblemas.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <memory>

using namespace kova;

namespace {

// What the window shows: its boxes, its combo boxes, its check lists and the list's current row.
QStringList mostrado(QWidget *janela, QAbstractItemView *lista)
{
    QStringList r{QStringLiteral("row %1").arg(lista->currentIndex().row())};
    for (auto *e : janela->findChildren<QLineEdit *>())
        if (!qobject_cast<QComboBox *>(e->parentWidget())) r << e->objectName() + u'=' + e->text();
    for (auto *e : janela->findChildren<QPlainTextEdit *>()) r << e->objectName() + u'=' + e->toPlainText();
    for (auto *c : janela->findChildren<QComboBox *>()) r << c->objectName() + u'=' + c->currentText();
    for (auto *l : janela->findChildren<QListWidget *>())
        for (int i = 0; i < l->count(); ++i)
            r << l->objectName() + u'[' + l->item(i)->text() + QStringLiteral("]=") + QString::number(l->item(i)->checkState());
    return r;
}

// The control that Tab (or Shift+Tab) reaches from `w` in its window.
QWidget *vizinho(QWidget *janela, QWidget *w, bool proximo)
{
    for (QWidget *v = proximo ? w->nextInFocusChain() : w->previousInFocusChain(); v && v != w;
         v = proximo ? v->nextInFocusChain() : v->previousInFocusChain())
        if (janela->isAncestorOf(v) && v->isVisible() && v->isEnabled() && (v->focusPolicy() & Qt::TabFocus)) return v;
    return nullptr;
}

QString nome(QWidget *w) { return w ? w->objectName() : QStringLiteral("(none)"); }

// A second user (ANA), group and period: lists of two records at least.
bool segundosRegistros()
{
    return execSql(dbOrgao(), QStringLiteral("INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) "
                                             "VALUES ('002', 'Ana', 'ANA', '', '01')")) &&
           execSql(dbOrgao(), QStringLiteral("INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Digitadores', 'P03;')")) &&
           execSql(dbOrgao(), QStringLiteral("UPDATE tabControleMovimento SET Situacao = 'FECHADO', DataFechamento = '2004-03-10'")) &&
           execSql(dbOrgao(), QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                             "VALUES ('200402', '2004-03-11', 'ABERTO')"));
}

} // namespace

class TestListas : public test::TesteDoPrograma {
    Q_OBJECT
private slots:
    void tabLeavesTheList_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("lista");
        // The windows of the menus, and the pickers and lists that windows open themselves.
        QTest::newRow("Usuários") << "frmUsuarios" << "grdUsuarios";
        QTest::newRow("Grupos") << "frmGrupos" << "grdGrupos";
        QTest::newRow("Controle de Movimento") << "frmControleMov" << "Grid";
        QTest::newRow("Geração de Arquivos") << "frmGerarDisquete" << "grd";
        QTest::newRow("Anexos Obrigatórios no Bimestre") << "frmAnexosdoBim" << "grd";
        QTest::newRow("Localizar Registro") << "Find" << "Grid";
        QTest::newRow("Consulta") << "frmConsultaGeral" << "GridConsulta";
        QTest::newRow("bancos") << "bancos" << "GridBancos";
        QTest::newRow("Inconsistências") << "frmProblemas" << "grid";
    }
    void tabLeavesTheList()
    {
        QFETCH(QString, janela);
        QFETCH(QString, lista);
        QVERIFY(segundosRegistros());
        MessageRecorder rec;
        frmMenu menu;
        QVERIFY(test::abreMenu(menu));
        QStringList falhas;
        bool visto = false;
        queueModalScript([&](QDialog &d) {
            visto = true;
            QApplication::setActiveWindow(&d);
            if (!QTest::qWaitForWindowActive(&d)) {
                falhas << QStringLiteral("not active");
                return d.reject();
            }
            auto *l = d.findChild<QAbstractItemView *>(lista);
            if (!l || l->model()->rowCount() < 2) {
                falhas << QStringLiteral("no list of two rows");
                return d.reject();
            }
            // The first row clicked: the record it shows.
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(0, 1)).center());
            QWidget *depois = vizinho(&d, l, true), *antes = vizinho(&d, l, false);
            if (!depois || !antes) {
                falhas << QStringLiteral("no control beside the list");
                return d.reject();
            }
            const QStringList inicio = mostrado(&d, l);
            // Into the list and out of it, both ways, by the keys.
            depois->setFocus(Qt::TabFocusReason);
            const struct {
                Qt::KeyboardModifiers mods;
                QWidget *onde;
            } passos[] = {{Qt::ShiftModifier, l}, {Qt::NoModifier, depois}, {Qt::ShiftModifier, l},
                          {Qt::ShiftModifier, antes}, {Qt::NoModifier, l},   {Qt::NoModifier, depois}};
            for (const auto &p : passos) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, p.mods);
                const QString tecla = p.mods ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
                if (QApplication::focusWidget() != p.onde)
                    falhas << QStringLiteral("%1 reached %2, not %3").arg(tecla, nome(QApplication::focusWidget()), nome(p.onde));
                if (mostrado(&d, l) != inicio)
                    falhas << QStringLiteral("%1 changed what the window shows: %2")
                                  .arg(tecla, mostrado(&d, l).join(u' '));
                if (!falhas.isEmpty()) break;
            }
            // The arrows move in the list.
            l->setFocus(Qt::TabFocusReason);
            QTest::keyClick(l, Qt::Key_Down);
            if (l->currentIndex().row() != 1) falhas << QStringLiteral("Down did not move in the list");
            d.reject();
        });
        std::unique_ptr<QDialog> proprio;
        if (janela == QLatin1String("Find")) proprio = std::make_unique<Find>(orgaos::consultaCatalogo());
        else if (janela == QLatin1String("frmConsultaGeral")) proprio = std::make_unique<frmConsultaGeral>(TabelaConsulta::Anexo13Modalidade);
        else if (janela == QLatin1String("bancos")) proprio = std::make_unique<bancos>();
        else if (janela == QLatin1String("frmAnexosdoBim")) proprio = std::make_unique<frmAnexosdoBim>();
        else if (janela == QLatin1String("frmProblemas")) {
            auto p = std::make_unique<frmProblemas>();
            p->AdicionaProblemas({{"I", "Primeiro problema", "Corrija"}, {"II", "Segundo problema", "Corrija"}});
            proprio = std::move(p);
        }
        if (proprio) {
            proprio->setParent(&menu, proprio->windowFlags());
            runModal(*proprio);
        } else {
            menu.abreJanela(janela); // as its menu item opens it
        }
        QVERIFY(visto);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }

    // A list filled anew after a record was saved or deleted: Tab into it and out of it leaves
    // the boxes as they are (the saved record, or none), whatever row was current before.
    void tabIntoTheListFilledAnew_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("lista");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<QString>("dito");
        const QString salvo = QStringLiteral("Informações registradas com sucesso.");
        QTest::newRow("Usuários, a user saved") << "frmUsuarios" << "grdUsuarios" << "save" << salvo;
        QTest::newRow("Usuários, a user deleted") << "frmUsuarios" << "grdUsuarios" << "delete"
                                                  << "Deseja realmente excluir o registro 002 ?";
        QTest::newRow("Grupos, a group saved") << "frmGrupos" << "grdGrupos" << "save" << salvo;
        QTest::newRow("Grupos, a group deleted") << "frmGrupos" << "grdGrupos" << "delete"
                                                 << "Deseja realmente excluir o registro 02 ?";
    }
    void tabIntoTheListFilledAnew()
    {
        QFETCH(QString, janela);
        QFETCH(QString, lista);
        QFETCH(QString, acao);
        QFETCH(QString, dito);
        QVERIFY(segundosRegistros());
        MessageRecorder rec;
        rec.answerYes(); // the deletion's question
        frmMenu menu;
        QVERIFY(test::abreMenu(menu));
        QStringList falhas;
        bool visto = false;
        queueModalScript([&](QDialog &d) {
            visto = true;
            QApplication::setActiveWindow(&d);
            if (!QTest::qWaitForWindowActive(&d)) return d.reject();
            auto *l = d.findChild<QAbstractItemView *>(lista);
            const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget(), k, m);
            };
            if (acao == QLatin1String("save")) {
                // "&Novo" clicked (Alt+N is shared with "&Nome:" in Usuários).
                QTest::mouseClick(d.findChild<QWidget *>(QStringLiteral("cmdNovo")), Qt::LeftButton);
                QTest::keyClicks(QApplication::focusWidget(), "Maria");
                tecla(Qt::Key_Tab);
                if (janela == QLatin1String("frmUsuarios")) {
                    QTest::keyClicks(QApplication::focusWidget(), "maria");
                    tecla(Qt::Key_Tab);
                    QTest::keyClicks(QApplication::focusWidget(), "abcd");
                    tecla(Qt::Key_G, Qt::AltModifier);
                    tecla(Qt::Key_Down);
                } else {
                    tecla(Qt::Key_Down);
                    tecla(Qt::Key_Space);
                }
                tecla(Qt::Key_O, Qt::AltModifier); // "&Ok"
            } else {
                // The second row (ANA, or the group "Digitadores") clicked, then "E&xcluir".
                QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualRect(l->model()->index(1, 1)).center());
                tecla(Qt::Key_X, Qt::AltModifier);
            }
            if (rec.texts() != QStringList{dito})
                falhas << QStringLiteral("the %1: %2").arg(acao, rec.texts().join(u'|'));
            const QStringList inicio = mostrado(&d, l);
            for (int i = 0; i < 10 && QApplication::focusWidget() != l; ++i) tecla(Qt::Key_Tab, Qt::ShiftModifier);
            if (QApplication::focusWidget() != l) falhas << QStringLiteral("Shift+Tab never reached the list");
            if (mostrado(&d, l).mid(1) != inicio.mid(1))
                falhas << QStringLiteral("Shift+Tab into the list changed the boxes: ") + mostrado(&d, l).join(u' ');
            tecla(Qt::Key_Tab);
            if (mostrado(&d, l).mid(1) != inicio.mid(1))
                falhas << QStringLiteral("Tab out of the list changed the boxes: ") + mostrado(&d, l).join(u' ');
            d.reject();
        });
        menu.abreJanela(janela);
        QVERIFY(visto);
        QVERIFY2(falhas.isEmpty(), qPrintable(falhas.join(u'\n')));
    }
};

KOVA_TEST_CLASS(TestListas)
#include "test_listas.moc"
