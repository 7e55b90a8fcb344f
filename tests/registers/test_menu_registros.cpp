// The registers open from their items of the real main window after the login and the "P03"
// check, once each, in their own size or maximised.
#include "BudgetFixture.h"
#include "Desktop.h"
#include "HelpWindow.h"
#include "JanelasRegistros.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "Register.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmMenu.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;

namespace {
struct Item {
    int indice;
    const char *janela;
    const char *titulo;
    const char *ajuda;
    bool maximizada = false;
};
const Item kItens[] = {
    {12, "frmAnexo13", "Anexo XIII - Licitações e Atos de Dispensa", "1300.html"},
    {13, "frmAnexo14", "Anexo XIV - Empenhos e Notas de Pagamento", "1400.html"},
    {20, "frmAnexo21", "Anexo XXI - Relação de Transferências Voluntárias", "2100.html"},
    {23, "frmAnexo23", "Anexo XXIII - Relatório Sobre Projetos em Execução e a Executar", "2300.html"},
    {24, "frmAnexo24", "Anexo XXIV - Despesas do Poder Legislativo", "2400.html"},
    {25, "frmAnexo25", "Anexo XXV - Relação de Suprimento de Fundos", "2500.html"},
    {26, "frmAnexo26", "Anexo XXVI - Cadastro de Contas Correntes", "2600.html", true},
};
} // namespace

class TestMenuRegistros : public QObject {
    Q_OBJECT
    BudgetFixture fx;

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        QVERIFY(test::preparaMenu({"13", "14", "21", "24", "25", "26", "27"}));
        clearModalScripts();
        registraJanelasShell();
        registraJanelasRegistros();
    }
    void cleanup()
    {
        for (const Item &i : kItens) WindowRegistry::remove(QString::fromLatin1(i.janela));
        QCOMPARE(unscriptedModalRuns(), 0);
        fx.fecha();
    }

    void registersOpenFromTheirItems()
    {
        MessageRecorder rec;
        frmMenu m;
        QVERIFY2(test::abreMenu(m), qPrintable(rec.texts().join(u'|')));
        for (const Item &i : kItens) {
            QAction *item = m.item(QStringLiteral("mnuRegistrar"), i.indice);
            QVERIFY(item && item->isEnabled());
            item->trigger();
            item->trigger();
            int abertas = 0;
            for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
                if (s->widget() && s->widget()->objectName() == QLatin1String(i.janela)) ++abertas;
            QCOMPARE(abertas, 1);
            QMdiSubWindow *sub = test::moldura(m, QString::fromLatin1(i.janela));
            QCOMPARE(sub->isMaximized(), i.maximizada);
            QWidget *w = sub->widget();
            QCOMPARE(w->windowTitle(), QString::fromUtf8(i.titulo));
            // "&Ajuda" shows the window's topic.
            auto *ajuda = w->findChild<QPushButton *>(QStringLiteral("cmdAjuda"));
            QVERIFY(ajuda);
            ajuda->click();
            QCOMPARE(HelpSystem::lastPage(), QString::fromLatin1(i.ajuda));
        }
        m.mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList());
    }
};

KOVA_TEST_CLASS(TestMenuRegistros)
#include "test_menu_registros.moc"
