// Annexes XV to XX from the items of the real main window after the login: the layout of XVI
// and XVII that each kind of body gets, and a bimester filled through the windows that the
// submission's checks of slots 15 to 20 pass.
#include "Criticas.h"
#include "DataGrid.h"
#include "Desktop.h"
#include "FiscalTeste.h"
#include "JanelasFiscais.h"
#include "MenuTeste.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmAnexo20.h"
#include "frmAnexo22a.h"
#include "frmAnexo22b.h"
#include "frmMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

using namespace kova;
using namespace kova::test;

namespace {
// Registry names of every annex window that either test may open; cleanup removes each one so that
// no registration carries over into the next data row or test.
const QStringList kJanelas = {"frmAnexo15", "frmAnexo16", "frmAnexo16mn", "frmAnexo17", "frmAnexo17mn",
                              "frmAnexo18", "frmAnexo19", "frmAnexo20", "frmAnexo22a", "frmAnexo22b"};
// Slot numbers handed to preparaMenu with the body's type. They cover annex III and slots 15 to 23
// except 21, which are the items that both tests open or check.
const QStringList kDevidos = {"03", "15", "16", "17", "18", "19", "20", "22", "23"};
// Items of "Registrar Informações": slot s is item s - 1.
constexpr int kItemXV = 14;

// Reaches an annex through the menu, as a user would: slot s is item s - 1, so slot 15 is item 14.
// It returns null if the item is missing or disabled, if no frame named nome appears, if the main
// window never becomes active, or if the widget is not a TextBoxAnnex. The callers turn that null
// into a failure with QVERIFY2.
TextBoxAnnex *abreItem(frmMenu &m, int slot, const QString &nome)
{
    QAction *item = m.item(QStringLiteral("mnuRegistrar"), slot - 1);
    if (!item || !item->isEnabled()) return nullptr;
    item->trigger();
    QMdiSubWindow *sub = moldura(m, nome);
    if (!sub) return nullptr;
    // The main window is activated first, and the wait on it must succeed, before the annex's
    // frame is made the active subwindow. The typing that follows goes to the annex that is in
    // front.
    m.activateWindow();
    if (!QTest::qWaitForWindowActive(&m)) return nullptr;
    m.mdiArea()->setActiveSubWindow(sub);
    QApplication::processEvents();
    return qobject_cast<TextBoxAnnex *>(sub->widget());
}
} // namespace

// Each test opens a body through prepara, builds the real frmMenu and reaches annex windows only
// through its "mnuRegistrar" items. cleanup undoes the window registrations and fails a row that
// ran a modal box without a script.
class TestMenuFiscal : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;

    // The body and the menu must both open before the modal scripts are cleared and the shell and
    // fiscal windows are registered. On an early false, none of that setup happens.
    bool prepara(const QString &bim, const QString &sigla, const QString &tipo)
    {
        if (!corpo.abre(bim, sigla, tipo) || !preparaMenu(kDevidos, tipo)) return false;
        clearModalScripts();
        registraJanelasShell();
        registraJanelasFiscais();
        return true;
    }

private slots:
    void cleanup()
    {
        for (const QString &n : kJanelas) WindowRegistry::remove(n);
        // Any modal box that ran with no scripted answer fails the row, even when its own checks
        // passed.
        QCOMPARE(unscriptedModalRuns(), 0);
        corpo.inst.reset();
    }

    // Types A and F, and a body without a type, get the quadrimester layouts; every other kind
    // the semester ones. Annex XVI opens maximised, the others in their own size.
    void layoutByMenuType_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("quadrimestral");
        QTest::newRow("A") << "P001" << "A" << true;
        QTest::newRow("F") << "G001" << "F" << true;
        // A body with an empty type also gets the quadrimester layouts.
        QTest::newRow("no type") << "P003" << "" << true;
        QTest::newRow("C") << "P002" << "C" << false;
        QTest::newRow("B") << "C001" << "B" << false;
        QTest::newRow("J") << "L001" << "J" << false;
    }
    void layoutByMenuType()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, tipo);
        QFETCH(bool, quadrimestral);
        QVERIFY(prepara(QStringLiteral("200402"), sigla, tipo));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY2(abreMenu(m), qPrintable(rec.texts().join(u'|')));
        // Semester bodies use the "mn" windows; for type C, annexes XVI and XVII are expected as
        // frmAnexo16mn and frmAnexo17mn.
        const QString sufixo = quadrimestral ? QString() : QStringLiteral("mn");
        const QStringList esperadas = {"frmAnexo15", "frmAnexo16" + sufixo, "frmAnexo17" + sufixo, "frmAnexo18", "frmAnexo19",
                                       "frmAnexo20"};
        for (int i = 0; i < esperadas.size(); ++i) {
            // The loop walks items 14 to 19, which are slots 15 to 20 (annexes XV to XX).
            QAction *item = m.item(QStringLiteral("mnuRegistrar"), kItemXV + i);
            QVERIFY(item && item->isEnabled());
            item->trigger();
            QMdiSubWindow *sub = moldura(m, esperadas[i]);
            QVERIFY2(sub, qPrintable(esperadas[i]));
            // Only index 1, annex XVI in either layout, opens maximised.
            QCOMPARE(sub->isMaximized(), i == 1);
            // Every window is closed after its check, so the count of subwindows stays at one and
            // each trigger opens a fresh frame.
            QCOMPARE(m.mdiArea()->subWindowList().size(), 1);
            m.mdiArea()->closeAllSubWindows();
            QApplication::processEvents();
        }
    }

    // A bimester filled through the windows passes the checks of slots 15 to 20 (and annex XV's
    // net current revenue agrees with annex III's).
    void filledBimesterPassesTheChecks()
    {
        QVERIFY(prepara(QStringLiteral("200404"), QStringLiteral("P001"), QStringLiteral("A")));
        // Annex III's revenue of 1.000.000,00 is what annex XV's last twelve months, XXII-B's grid
        // and XXII-A's label are later compared against.
        QVERIFY(rclDoAnexo03(reais(1000000)));
        // AnoMes is written month first here ('042004'), while prepara takes the bimester year
        // first ('200404').
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '042004', 0)")));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(abreMenu(m));

        struct Digitacao {
            int slot;
            QString janela, caixa, texto;
        };
        const QList<Digitacao> digitacoes = {
            {15, "frmAnexo15", "txt2a", "400000"}, {16, "frmAnexo16", "txt2c", "90000"}, {17, "frmAnexo17", "txt1c2", "5000"},
            {18, "frmAnexo18", "txt3", "20000"},  {19, "frmAnexo19", "txt3a", "1500"},
        };
        // Each window is opened, typed into, saved through grava and closed in turn. processEvents
        // lets the closed frame go before the next item is triggered.
        for (const Digitacao &d : digitacoes) {
            TextBoxAnnex *w = abreItem(m, d.slot, d.janela);
            QVERIFY2(w, qPrintable(d.janela));
            QVERIFY2(digita(w, d.caixa, d.texto), qPrintable(d.janela));
            QVERIFY(grava(w, rec));
            w->cmdFechar->click();
            QApplication::processEvents();
        }
        // Annex XX (item 19, slot 20) is not opened through abreItem, because its widget is cast
        // to frmAnexo20 and filled cell by cell in its grid.
        QAction *itemXX = m.item(QStringLiteral("mnuRegistrar"), 19);
        itemXX->trigger();
        auto *xx = qobject_cast<frmAnexo20 *>(moldura(m, QStringLiteral("frmAnexo20"))->widget());
        QVERIFY(xx);
        DataGrid *g = xx->grid();
        QVERIFY(digitaCelula(g, 0, frmAnexo20::Adm, QStringLiteral("01")));
        QVERIFY(digitaCelula(g, 0, frmAnexo20::Orgao, QStringLiteral("Prefeitura")));
        QVERIFY(digitaCelula(g, 0, frmAnexo20::ExercicioAtual, QStringLiteral("300")));
        // Moving down off the filled row commits it; the row count staying at 1 shows that no
        // extra blank row was left behind.
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(g->rowCount(), 1);

        ListaProblemas problemas;
        Criticas c(dbOrgao(), gBimReferencia, &problemas);
        // Indexed by slot number, so it has room for slot 23 and up. Only annex III and slots 15
        // to 20 are marked due for the first run of checks.
        std::array<int, 29> devidos{};
        for (int slot : {3, 15, 16, 17, 18, 19, 20}) devidos[std::size_t(slot)] = 1;
        c.criticaTudo(devidos.data());
        QStringList dosAnexos;
        // Only problems of annexes whose names start with "X" or "III" are kept; the checks of
        // other annexes are ignored here.
        for (const Problema &p : problemas)
            if (p.anexo.startsWith(QLatin1String("X")) || p.anexo.startsWith(QLatin1String("III")))
                dosAnexos << p.anexo + QStringLiteral(": ") + p.descricao;
        QVERIFY2(dosAnexos.isEmpty(), qPrintable(dosAnexos.join(u'\n')));
        // armazenadas gives one string per stored row. The thirteenth row of annex XV's Ult12Mes
        // must read "13:" followed by annex III's revenue.
        QCOMPARE(armazenadas(QStringLiteral("tabAnexo15Movimento"), {QStringLiteral("Ult12Mes")}).value(12),
                 QStringLiteral("13:1.000.000,00"));
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();

        // Annex XXII-B from its item, maximised, with the figures of the statements just stored;
        // its save passes the check of slot 23 (its net current revenue is annex III's).
        QAction *itemXXIIb = m.item(QStringLiteral("mnuRegistrar"), 22);
        QVERIFY(itemXXIIb && itemXXIIb->isEnabled());
        itemXXIIb->trigger();
        QMdiSubWindow *sub = moldura(m, QStringLiteral("frmAnexo22b"));
        QVERIFY(sub && sub->isMaximized());
        auto *limites = qobject_cast<frmAnexo22b *>(sub->widget());
        QVERIFY(limites);
        // Rows of grd12, traced from the windows above: row 1 holds annex III's 1.000.000,00, and
        // row 3 holds the 400000 typed into XV's txt2a. Its percentage is 400.000 / 1.000.000 ×
        // 100 = 40,00. Row 9 holds the 90000 typed into XVI's txt2c.
        QCOMPARE(limites->grd12->item(1, frmAnexo22b::Valor)->text(), QStringLiteral("1.000.000,00"));
        QCOMPARE(limites->grd12->item(3, frmAnexo22b::Valor)->text(), QStringLiteral("400.000,00"));
        QCOMPARE(limites->grd12->item(3, frmAnexo22b::Percentual)->text(), QStringLiteral("40,00"));
        QCOMPARE(limites->grd12->item(9, frmAnexo22b::Valor)->text(), QStringLiteral("90.000,00"));
        limites->cmdGravar->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Valores gravados com sucesso!"));
        problemas.clear();
        // Slot 23 becomes due only now, after XXII-B has been saved. A fresh Criticas runs over
        // the same problem list, which was cleared first.
        devidos[23] = 1;
        Criticas c23(dbOrgao(), gBimReferencia, &problemas);
        c23.criticaTudo(devidos.data());
        QStringList doXXII;
        for (const Problema &p : problemas)
            if (p.anexo.startsWith(QLatin1String("XXII"))) doXXII << p.anexo + QStringLiteral(": ") + p.descricao;
        QVERIFY2(doXXII.isEmpty(), qPrintable(doXXII.join(u'\n')));
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();

        // Annex XXII-A from its item, in its own size, with annex III's revenue; a balance typed
        // and the window closed pass the check of slot 22.
        devidos[22] = 1;
        problemas.clear();
        // Before XXII-A is opened, marking slot 22 due must produce a "XXII - RREO" problem. That
        // shows the empty list checked further down comes from the window.
        Criticas antes(dbOrgao(), gBimReferencia, &problemas);
        antes.criticaTudo(devidos.data());
        QVERIFY(std::any_of(problemas.cbegin(), problemas.cend(), [](const Problema &p) { return p.anexo == QLatin1String("XXII - RREO"); }));
        QAction *itemXXIIa = m.item(QStringLiteral("mnuRegistrar"), 21);
        QVERIFY(itemXXIIa && itemXXIIa->isEnabled());
        itemXXIIa->trigger();
        sub = moldura(m, QStringLiteral("frmAnexo22a"));
        // Unlike XXII-B, XXII-A keeps its own size.
        QVERIFY(sub && !sub->isMaximized());
        auto *resumo = qobject_cast<frmAnexo22a *>(sub->widget());
        QVERIFY(resumo);
        QCOMPARE(mostra(resumo, QStringLiteral("lbl41")), QStringLiteral("1.000.000,00"));
        // No save button is pressed; the value typed here reaches the check of slot 22 only
        // through closing the window.
        QVERIFY(digita(resumo, QStringLiteral("txt1b4"), QStringLiteral("250")));
        resumo->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!moldura(m, QStringLiteral("frmAnexo22a")));
        problemas.clear();
        Criticas c22(dbOrgao(), gBimReferencia, &problemas);
        c22.criticaTudo(devidos.data());
        doXXII.clear();
        for (const Problema &p : problemas)
            if (p.anexo.startsWith(QLatin1String("XXII"))) doXXII << p.anexo + QStringLiteral(": ") + p.descricao;
        QVERIFY2(doXXII.isEmpty(), qPrintable(doXXII.join(u'\n')));
    }
};

KOVA_TEST_CLASS(TestMenuFiscal)
#include "test_menu_fiscal.moc"
