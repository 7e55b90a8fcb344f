// Annexes I and II in the real main window: after the login the user types revenue, expense and
// expense by function in bimester 01 through the menu items, closes the period and opens 02 in
// the period control, and finds the carried values and the year-to-date sums; a user without
// "P03" opens none of them.
#include "BudgetFixture.h"
#include "CorpoTeste.h"
#include "DataGrid.h"
#include "Database.h"
#include "Desktop.h"
#include "GradeDespesa.h"
#include "Identify.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmAnexo02.h"
#include "frmAnexo02_Codigo.h"
#include "frmAnexo1D.h"
#include "frmAnexo1D_Codigo.h"
#include "frmAnexo1R.h"
#include "frmControleMov.h"
#include "frmMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::digita;
using R = frmAnexo1R::Coluna;

namespace {

// Its hash becomes the password of ADMIN in init and of LEITOR in semPermissao. test::abreMenu
// logs in with this plain text.
const QString kSenha = QStringLiteral("segredo");
// The same names registra adds. cleanup removes them, so the next test starts without these
// factories.
const char *const kJanelas[] = {"frmAnexo1R",        "frmAnexo1D",        "frmAnexo02",
                                "frmAnexo1D_Codigo", "frmAnexo02_Codigo", "frmControleMov"};

// Adds the shell's windows and then a factory for each annex, picker and period-control window
// under its name.
void registra()
{
    registraJanelasShell();
    // As the composition root registers them.
    WindowRegistry::add(QStringLiteral("frmAnexo1R"), [] { return new frmAnexo1R; });
    WindowRegistry::add(QStringLiteral("frmAnexo1D"), [] { return new frmAnexo1D; });
    WindowRegistry::add(QStringLiteral("frmAnexo02"), [] { return new frmAnexo02; });
    WindowRegistry::add(QStringLiteral("frmAnexo1D_Codigo"), [] { return new frmAnexo1D_Codigo; });
    WindowRegistry::add(QStringLiteral("frmAnexo02_Codigo"), [] { return new frmAnexo02_Codigo; });
    WindowRegistry::add(QStringLiteral("frmControleMov"), [] { return new frmControleMov; });
}

// Opens an item's window and returns its grid.
DataGrid *abre(frmMenu &m, QAction *item, const QString &janela, const QString &grade)
{
    // A modal dialog run before (a picker, the period control) may have left no window active.
    m.activateWindow();
    // If the menu never becomes active, nullptr is returned and the caller's QVERIFY(g) fails.
    if (!QTest::qWaitForWindowActive(&m)) return nullptr;
    item->trigger();
    // Finds the opened window by its widget's object name. It must be maximized, and its grid is
    // then found by name; in any other case the result is nullptr.
    for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
        if (s->widget() && s->widget()->objectName() == janela) {
            if (!s->isMaximized()) return nullptr;
            return s->widget()->findChild<DataGrid *>(grade);
        }
    return nullptr;
}

// "&Fechar" of the grid's window.
void fecha(DataGrid *g)
{
    // Walks up from the grid to the first GridAnnexWindow parent and clicks its Fechar, just as
    // the user would.
    for (QWidget *w = g; w; w = w->parentWidget())
        if (auto *janela = qobject_cast<GridAnnexWindow *>(w)) {
            janela->cmdFechar->click();
            break;
        }
    // Lets the close finish before the next item is triggered.
    QApplication::processEvents();
}

// Row whose column 0 holds the given code, or -1. Column 0 is compared as text, so the code must
// be given exactly as stored.
int linha(DataGrid *g, const QString &codigo)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->cachedValue(r, 0).toString() == codigo) return r;
    return -1;
}

} // namespace

class TestMenuAnexo1 : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Corpo> corpo;

private slots:
    void init()
    {
        // A fresh body opened on period 200401, so the test begins in bimester 01.
        corpo = std::make_unique<test::Corpo>();
        QVERIFY(corpo->abre(QStringLiteral("200401")));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("UPDATE tabUsuarios SET Senha = ? WHERE Username = 'ADMIN'"), {test::hashDeTeste(kSenha)}));
        // Gives org P001 menu type 'A' and replaces tabMenu with two entries of that type for
        // annexes 01 and 02, so the items depend on these rows only.
        QVERIFY(execSql(dbOrgao(), QStringLiteral("UPDATE tabOrgaos SET TipoMenu = 'A' WHERE Codigo = 'P001'")));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("DELETE FROM tabMenu")));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES "
                                                  "('A', '01', '123456'), ('A', '02', '123456')")));
        // Starts with no modal scripts queued. cleanup then checks that no modal dialog ran
        // without one.
        clearModalScripts();
        registra();
    }
    void cleanup()
    {
        for (const char *n : kJanelas) WindowRegistry::remove(QString::fromLatin1(n));
        QCOMPARE(unscriptedModalRuns(), 0);
        corpo.reset();
    }

    void doisBimestresPeloMenu()
    {
        MessageRecorder rec;
        frmMenu m;
        // On a failed login, the failure message lists every recorded message text.
        QVERIFY2(test::abreMenu(m, QStringLiteral("ADMIN"), kSenha), qPrintable(rec.texts().join(u'|')));
        QAction *receita = m.item(QStringLiteral("mnuAnexo1"), 0);
        QAction *despesa = m.item(QStringLiteral("mnuAnexo1"), 1);
        QAction *anexo2 = m.item(QStringLiteral("mnuRegistrar"), 1);
        for (QAction *a : {receita, despesa, anexo2}) QVERIFY(a->isEnabled());

        // Bimester 01: revenue.
        DataGrid *g = abre(m, receita, QStringLiteral("frmAnexo1R"), QStringLiteral("GridServicos"));
        QVERIFY(g);
        int iptu = linha(g, QStringLiteral("11120200"));
        QVERIFY(digita(g, iptu, R::Inicial, QStringLiteral("1000")));
        QVERIFY(digita(g, iptu, R::Atualizada, QStringLiteral("1100")));
        QVERIFY(digita(g, iptu, R::NoBimestre, QStringLiteral("200")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(g->text(linha(g, QStringLiteral("10000000")), R::AteBimestre), QStringLiteral("200,00"));
        fecha(g);

        // Expense, code composed in the picker.
        g = abre(m, despesa, QStringLiteral("frmAnexo1D"), QStringLiteral("GridDespesas"));
        QVERIFY(g);
        QVERIFY(g->setCurrentCell(0, despesa::Codigo));
        // Queued before clickButton opens the picker. The four choices 3, 1, 90 and 11 compose the
        // code 319011 in that order.
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo1D_Codigo &>(d);
            test::escolheNaLista(s.cmbCatEconom, "3");
            test::escolheNaLista(s.cmbGrupoDesp, "1");
            test::escolheNaLista(s.cmbModalAplic, "90");
            test::escolheNaLista(s.cmbElemDesp, "11");
            s.cmdOk->click();
        });
        g->clickButton();
        QCOMPARE(g->text(0, despesa::Codigo), QStringLiteral("319011"));
        QVERIFY(digita(g, 0, despesa::DotInicial, QStringLiteral("5000")));
        QVERIFY(digita(g, 0, despesa::DotAtualizada, QStringLiteral("6000")));
        QVERIFY(digita(g, 0, despesa::EmpBimestre, QStringLiteral("100")));
        QVERIFY(digita(g, 0, despesa::LiqBimestre, QStringLiteral("40")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(g->rowCount(), 1);
        fecha(g);

        // Annex II.
        g = abre(m, anexo2, QStringLiteral("frmAnexo02"), QStringLiteral("GridDespesas"));
        QVERIFY(g);
        QVERIFY(digita(g, 0, despesa::Codigo, QStringLiteral("04122")));
        QVERIFY(digita(g, 0, despesa::DotInicial, QStringLiteral("700")));
        QVERIFY(digita(g, 0, despesa::DotAtualizada, QStringLiteral("800")));
        QVERIFY(digita(g, 0, despesa::EmpBimestre, QStringLiteral("90")));
        QVERIFY(digita(g, 0, despesa::LiqBimestre, QStringLiteral("30")));
        QVERIFY(test::key(Qt::Key_Down));
        // Annex II confirms each stored line with a message.
        QCOMPARE(rec.lastText(), QStringLiteral("Registro incluído com sucesso!"));

        // Period control: 01 closed, 02 opened; the annex windows close.
        rec.clear();
        // Selects period 200401 and closes it, then creates the next period, answering Yes to each
        // question just before its click. The dialog then closes.
        queueModalScript([&rec](QDialog &d) {
            auto &c = static_cast<frmControleMov &>(d);
            c.Grid->setCurrentCell(c.linhaDoPeriodo(QStringLiteral("200401")), 1);
            rec.answerYes();
            c.cmdFecharMov->click();
            rec.answerYes();
            c.cmdNovo->click();
            c.cmdFechar->click();
        });
        // A second modal runs after the period control, and it is simply accepted.
        queueModalScript([](QDialog &d) { d.accept(); }); // the due-annex window of 02
        // Item 5 of mnuArquivo opens the period control.
        m.item(QStringLiteral("mnuArquivo"), 5)->trigger();
        // The current period moved to 200402, and every annex window was closed with the old
        // period.
        QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        QApplication::processEvents();
        QVERIFY(m.mdiArea()->subWindowList().isEmpty());

        // Bimester 02: revenue carried over, year to date adds the bimesters.
        g = abre(m, receita, QStringLiteral("frmAnexo1R"), QStringLiteral("GridServicos"));
        QVERIFY(g);
        iptu = linha(g, QStringLiteral("11120200"));
        // Initial and updated amounts are carried from 01, the bimester amount starts at 0, and
        // year-to-date holds the 200 of 01.
        QCOMPARE(g->text(iptu, R::Inicial), QStringLiteral("1.000,00"));
        QCOMPARE(g->text(iptu, R::Atualizada), QStringLiteral("1.100,00"));
        QCOMPARE(g->text(iptu, R::NoBimestre), QStringLiteral("0,00"));
        QCOMPARE(g->text(iptu, R::AteBimestre), QStringLiteral("200,00"));
        QVERIFY(digita(g, iptu, R::NoBimestre, QStringLiteral("300")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(g->text(iptu, R::AteBimestre), QStringLiteral("500,00"));
        QCOMPARE(g->text(linha(g, QStringLiteral("11000000")), R::AteBimestre), QStringLiteral("500,00"));
        QCOMPARE(g->text(linha(g, QStringLiteral("11000000")), R::NoBimestre), QStringLiteral("300,00"));
        fecha(g);
        // Reopened, the window shows the stored 500, not just a value held in the open grid.
        g = abre(m, receita, QStringLiteral("frmAnexo1R"), QStringLiteral("GridServicos"));
        QCOMPARE(g->text(linha(g, QStringLiteral("11120200")), R::AteBimestre), QStringLiteral("500,00"));
        fecha(g);

        // Expense in 02: allotments of 01, the year's amounts.
        g = abre(m, despesa, QStringLiteral("frmAnexo1D"), QStringLiteral("GridDespesas"));
        // No expense line exists in 02 until a code is typed. Typing 319011 brings in its
        // allotments and the 100 committed in 01.
        QCOMPARE(g->rowCount(), 0);
        QVERIFY(digita(g, 0, despesa::Codigo, QStringLiteral("319011")));
        QCOMPARE(g->text(0, despesa::DotInicial), QStringLiteral("5.000,00"));
        QCOMPARE(g->text(0, despesa::DotAtualizada), QStringLiteral("6.000,00"));
        QCOMPARE(g->text(0, despesa::EmpExercicio), QStringLiteral("100,00"));
        QVERIFY(digita(g, 0, despesa::EmpBimestre, QStringLiteral("150")));
        // 100 from 01 plus 150 now makes 250. The liquidated year total stays 40, since nothing
        // was typed there in 02.
        QCOMPARE(g->text(0, despesa::EmpExercicio), QStringLiteral("250,00"));
        QCOMPARE(g->text(0, despesa::LiqExercicio), QStringLiteral("40,00"));
        QVERIFY(test::key(Qt::Key_Down));
        fecha(g);

        // Annex II in 02: the line of 01 carried in.
        g = abre(m, anexo2, QStringLiteral("frmAnexo02"), QStringLiteral("GridDespesas"));
        QVERIFY(digita(g, 0, despesa::Codigo, QStringLiteral("04122")));
        QCOMPARE(g->text(0, despesa::DotAtualizada), QStringLiteral("800,00"));
        // The line of 01 carries 800 and 90. Adding 10 this bimester gives 90 + 10 = 100.
        QCOMPARE(g->text(0, despesa::EmpExercicio), QStringLiteral("90,00"));
        QVERIFY(digita(g, 0, despesa::EmpBimestre, QStringLiteral("10")));
        QCOMPARE(g->text(0, despesa::EmpExercicio), QStringLiteral("100,00"));
        m.mdiArea()->closeAllSubWindows();

        // Reads one stored value of the organ database as Money.
        const auto ateBim = [](const char *sql) { return Money::fromVariant(scalar(dbOrgao(), QString::fromLatin1(sql))); };
        QCOMPARE(ateBim("SELECT ValorRealizadoExercicio FROM tabReceitaMovimento WHERE BimReferencia = '200402' "
                        "AND Codigo_tabReceitaCodigo = '11120200'"),
                 test::reais(500));
        QCOMPARE(ateBim("SELECT ValorEmpExercicio FROM tabDespesaMovimento WHERE BimReferencia = '200402'"), test::reais(250));
    }

    // Without "P03" the items open nothing.
    void semPermissao()
    {
        // Group 07 grants only P05, so its user lacks P03.
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('07', 'Leitura', 'P05;')")));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) "
                                                  "VALUES ('009', 'Leitor', 'LEITOR', ?, '07')"),
                        {test::hashDeTeste(kSenha)}));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m, QStringLiteral("LEITOR"), kSenha));
        rec.clear();
        // Each of the three items shows the no-access message naming the user.
        for (auto [arranjo, indice] : {std::pair{"mnuAnexo1", 0}, {"mnuAnexo1", 1}, {"mnuRegistrar", 1}}) {
            m.item(QString::fromLatin1(arranjo), indice)->trigger();
            QCOMPARE(rec.lastText(), QStringLiteral("O usuário 'LEITOR' não tem acesso a esta operação."));
        }
        // None of the three items opened a window.
        QVERIFY(m.mdiArea()->subWindowList().isEmpty());
    }
};

KOVA_TEST_CLASS(TestMenuAnexo1)
#include "test_menu_anexo1.moc"
