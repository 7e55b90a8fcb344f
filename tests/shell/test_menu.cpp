// Login, permissions, the due rule and the main window's menus, users and groups.
#include "Acesso.h"
#include "Database.h"
#include "Desktop.h"
#include "Fixture.h"
#include "Identify.h"
#include "Messages.h"
#include "Principal.h"
#include "Startup.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "Usuarios.h"
#include "WindowRegistry.h"
#include "MenuTeste.h"
#include "frmAnexosdoBim.h"
#include "frmControleMov.h"
#include "frmMenu.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTest>

using namespace kova;

namespace {

const QString kSenha = QStringLiteral("segredo");

// A body "P001" of type A, bimester 02 open, ADMIN with a known password, a fixed due schedule.
std::unique_ptr<test::Installation> preparaOrgao()
{
    auto inst = std::make_unique<test::Installation>();
    inst->addBody("P001", "10001", true, "200402");
    if (!inst->openBody()) return nullptr;
    auto db = dbOrgao();
    execSql(db, "UPDATE tabUsuarios SET Senha = ? WHERE Username = 'ADMIN'", {test::hashDeTeste(kSenha)});
    execSql(db, "DELETE FROM tabOrgaos");
    execSql(db, "INSERT INTO tabOrgaos (Codigo, TipoMenu, descricao) VALUES ('P001', 'A', 'PREFEITURA DE TESTE'), "
                "('C001', 'C', 'CÂMARA DE TESTE'), ('D009', 'Z', 'ÓRGÃO SEM AGENDA')");
    execSql(db, "DELETE FROM tabMenu");
    execSql(db, "INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES ('A', '01', '123456'), ('A', '07', '123456'), "
                "('A', '13', '24'), ('A', '22A', '246'), ('A', '26', '135'), ('A', '16', '123456'), ('C', '01', '6'), ('C', '13', '6')");
    return inst;
}

void addUser(const QString &codigo, const QString &user, const QString &grupo, const QString &senha = kSenha)
{
    QVERIFY(execSql(dbOrgao(), "INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) VALUES (?, ?, ?, ?, ?)",
                    {codigo, user, user, test::hashDeTeste(senha), grupo}));
}

// A child window standing for an annex window that a later part of the program provides.
class JanelaTeste : public QWidget {
public:
    explicit JanelaTeste(const QString &nome) { setObjectName(nome); }
};
class DialogoTeste : public QDialog {
public:
    explicit DialogoTeste(const QString &nome) { setObjectName(nome); }
};

void login(frmMenu &m, const QString &user, const QString &senha)
{
    Identify *id = m.janelaLogin();
    QVERIFY(id);
    id->txtUser->clear();
    QTest::keyClicks(id->txtUser, user);
    id->txtSenha->clear();
    QTest::keyClicks(id->txtSenha, senha);
    id->Command1->click();
}

int filhosAbertos(frmMenu &m, const QString &nome)
{
    int n = 0;
    for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
        if (s->widget() && s->widget()->objectName() == nome) ++n;
    return n;
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init()
    {
        inst = preparaOrgao();
        QVERIFY(inst);
        clearModalScripts();
        registraJanelasShell();
    }
    void cleanup()
    {
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    void loginCases_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("blank user") << "" << kSenha << "Por favor informe sua identificação de usuário.";
        QTest::newRow("blank password") << "ADMIN" << "" << "Por favor informe sua senha.";
        QTest::newRow("wrong password") << "ADMIN" << "errada" << "Identificação de Usuário ou Senha não reconhecido(s).";
        QTest::newRow("sql as user") << "' OR '1'='1" << "' OR '1'" << "Identificação de Usuário ou Senha não reconhecido(s).";
        QTest::newRow("sql comment") << "ADMIN'--" << "x%" << "Identificação de Usuário ou Senha não reconhecido(s).";
        QTest::newRow("lower case user") << "admin" << kSenha << "";
    }
    void loginCases()
    {
        QFETCH(QString, user);
        QFETCH(QString, senha);
        QFETCH(QString, mensagem);
        MessageRecorder rec;
        if (mensagem.isEmpty()) queueModalScript([](QDialog &d) { d.findChild<QPushButton *>("cmdOk")->click(); });
        frmMenu m;
        Identify *id = m.janelaLogin();
        login(m, user, senha);
        if (mensagem.isEmpty()) {
            QVERIFY(rec.shown().isEmpty());
            QCOMPARE(gUsuario, QStringLiteral("ADMIN"));
            QCOMPARE(m.painelUsuario()->text(), QStringLiteral("Usuário: ADMIN"));
            QCOMPARE(m.painelPasta()->text(), QDir::toNativeSeparators(inst->path()));
            QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - 02/2004"));
            QTRY_VERIFY(!m.janelaLogin());
        } else {
            QCOMPARE(rec.lastText(), mensagem);
            QCOMPARE(rec.shown().last().title, QStringLiteral("Erro"));
            QVERIFY(gUsuario.isEmpty());
            QCOMPARE(m.janelaLogin(), id);
        }
    }

    void userBoxUppercasesAsTyped()
    {
        frmMenu m;
        m.janelaLogin()->txtUser->clear();
        QTest::keyClicks(m.janelaLogin()->txtUser, "admin");
        QCOMPARE(m.janelaLogin()->txtUser->text(), QStringLiteral("ADMIN"));
    }

    // A click in a box of the login window and keys typed at once replace what the box held:
    // the text is selected as the button is released, not after the keys.
    void clickAndTypeReplacesTheBox()
    {
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); }); // due-annex window
        frmMenu m;
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        m.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&m));
        Identify *id = m.janelaLogin();
        QVERIFY(id);
        QTest::keyClicks(id->txtSenha, "errada");
        for (QLineEdit *box : {id->txtUser, id->txtSenha}) {
            const QString texto = box == id->txtUser ? QStringLiteral("ADMIN") : kSenha;
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() / 2, box->height() / 2));
            QCOMPARE(QApplication::focusWidget(), box);
            QTest::keyClicks(QApplication::focusWidget(), texto);
            // What the click left waiting runs now, after the keys, as it would on screen.
            QApplication::processEvents();
            QCOMPARE(box->text(), texto);
            QVERIFY(!box->hasSelectedText());
        }
        QTest::keyClick(id->txtSenha, Qt::Key_Return);
        QTRY_VERIFY(!m.janelaLogin());
        QCOMPARE(gUsuario, QStringLiteral("ADMIN"));
    }

    void failedLoginAndLogoffLeaveNobody()
    {
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); });
        frmMenu m;
        login(m, "ADMIN", kSenha);
        QCOMPARE(gUsuario, QStringLiteral("ADMIN"));
        QVERIFY(VerificaAcesso("P03"));
        m.efetuaLogoff();
        QVERIFY(gUsuario.isEmpty());
        QVERIFY(m.painelUsuario()->text().isEmpty());
        QVERIFY(m.janelaLogin());
        rec.clear();
        QVERIFY(!VerificaAcesso("P03")); // refused silently: nobody logged in
        QVERIFY(rec.shown().isEmpty());
        login(m, "ADMIN", "errada");
        QVERIFY(gUsuario.isEmpty());
    }
};

class TestAcesso : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init() { inst = preparaOrgao(); QVERIFY(inst); }
    void cleanup() { inst.reset(); }

    void acessoLiberado_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("permissoes");
        QTest::addColumn<bool>("liberado");
        QTest::newRow("granted") << "P03" << "P01;P03;P05;" << true;
        QTest::newRow("not granted") << "P04" << "P01;P03;P05;" << false;
        QTest::newRow("total") << "P06" << "P00;" << true;
        QTest::newRow("empty") << "P03" << "" << false;
        QTest::newRow("case sensitive") << "p03" << "P03;" << false;
        QTest::newRow("needs the semicolon") << "P03" << "P03" << false;
    }
    void acessoLiberado()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, permissoes);
        QFETCH(bool, liberado);
        QCOMPARE(AcessoLiberado(codigo, permissoes), liberado);
    }

    void verificaAcesso()
    {
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Digitadores', 'P03;')"));
        addUser("002", "MARIA", "02");
        addUser("003", "ORFAO", "99");
        MessageRecorder rec;
        gUsuario = "MARIA";
        QVERIFY(VerificaAcesso("P03"));
        QVERIFY(!VerificaAcesso("P04"));
        QCOMPARE(rec.lastText(), QStringLiteral("O usuário 'MARIA' não tem acesso a esta operação."));
        QCOMPARE(rec.shown().last().title, QStringLiteral("Acesso Negado"));
        QCOMPARE(rec.shown().last().icon, MsgIcon::Warning);
        rec.clear();
        gUsuario = "ORFAO"; // a group that does not exist: refused without a message
        QVERIFY(!VerificaAcesso("P03"));
        QVERIFY(rec.shown().isEmpty());
    }

    void hashesAreSaltedAndVerified()
    {
        const QString a = HashSenha("abcd"), b = HashSenha("abcd");
        QVERIFY(a.startsWith("$argon2id$"));
        QVERIFY(a != b);
        QVERIFY(ConfereSenha("abcd", a) && ConfereSenha("abcd", b));
        QVERIFY(!ConfereSenha("abce", a));
        QVERIFY(!ConfereSenha("abcd", ""));
    }
};

class TestAnexosDevidos : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init() { inst = preparaOrgao(); QVERIFY(inst); clearModalScripts(); }
    void cleanup() { inst.reset(); }

    void dueRule_data()
    {
        QTest::addColumn<QString>("orgao");
        QTest::addColumn<QString>("bimestre");
        QTest::addColumn<QList<int>>("devidos");
        QTest::newRow("A bim 02") << "P001" << "02" << QList<int>{1, 7, 13, 16, 22};
        QTest::newRow("A bim 03") << "P001" << "03" << QList<int>{1, 7, 16, 26};
        QTest::newRow("A no period") << "P001" << "" << QList<int>{};
        QTest::newRow("C bim 06") << "C001" << "06" << QList<int>{1, 13};
        QTest::newRow("C bim 02") << "C001" << "02" << QList<int>{};
    }
    void dueRule()
    {
        QFETCH(QString, orgao);
        QFETCH(QString, bimestre);
        QFETCH(QList<int>, devidos);
        // Flags left by another type must not survive the change of body.
        gCodigoOrgao = "P001";
        gBimestre = "02";
        CarregaAnexosObrigatorios();
        gCodigoOrgao = orgao;
        gBimestre = bimestre;
        MessageRecorder rec;
        CarregaAnexosObrigatorios();
        QVERIFY(rec.shown().isEmpty());
        for (int s = 1; s <= 28; ++s) QCOMPARE(gAnexoObrigatorio[s], devidos.contains(s) ? 1 : 0);
    }

    void missingCatalogueRowsAreReported()
    {
        MessageRecorder rec;
        gCodigoOrgao = "X999";
        CarregaAnexosObrigatorios();
        QVERIFY(rec.lastText().startsWith("Erro ao tentar Carregar Anexos.\n"));
        rec.clear();
        gCodigoOrgao = "D009"; // its type has no schedule
        CarregaAnexosObrigatorios();
        QVERIFY(rec.lastText().startsWith("Erro ao tentar Carregar Anexos.\n"));
    }

    void dueWindowListsAndSetsCaption()
    {
        registraJanelasShell();
        gUsuario = "ADMIN";
        frmMenu m;
        {
            frmAnexosdoBim w(&m);
            QCOMPARE(w.lblbimestre->text(), QStringLiteral("2º bimestre do ano 2004"));
            QCOMPARE(w.lblorgao->text(), QStringLiteral("PREFEITURA DE TESTE"));
            QCOMPARE(w.grd->rowCount(), 5);
            QCOMPARE(w.grd->item(2, 1)->text(), QStringLiteral("Obrigatório (se ocorreu no período)")); // slot 13
            QCOMPARE(w.grd->item(0, 1)->text(), QStringLiteral("Obrigatório"));
            w.cmdOk_Click();
        }
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - 02/2004"));
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
        {
            frmAnexosdoBim w(&m);
            QVERIFY(w.lblmensagem->text().startsWith("     Sr. Usuário,  não existe nenhum movimento aberto"));
            QCOMPARE(w.grd->rowCount(), 0);
            w.cmdOk_Click();
        }
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - "));
    }

    // Titles that cannot be read, or a due annex without its title: the due-annex window says so
    // (as the submission window does) instead of showing a shorter list.
    void dueWindowSaysWhenTheListFails_data()
    {
        QTest::addColumn<QString>("estraga");
        QTest::addColumn<QString>("conserta");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("no titles") << "ALTER TABLE tabIndice RENAME TO tabIndiceGuardada"
                                   << "ALTER TABLE tabIndiceGuardada RENAME TO tabIndice"
                                   << "A tabela 'tabIndice' não existe no banco de dados.";
        QTest::newRow("a due annex without its title")
            << "CREATE TABLE guardada AS SELECT * FROM tabIndice WHERE Anexo = '13'; DELETE FROM tabIndice WHERE Anexo = '13'"
            << "INSERT INTO tabIndice SELECT * FROM guardada; DROP TABLE guardada"
            << "O título do anexo 13 não está cadastrado (tabIndice).";
    }
    void dueWindowSaysWhenTheListFails()
    {
        QFETCH(QString, estraga);
        QFETCH(QString, conserta);
        QFETCH(QString, motivo);
        MessageRecorder rec;
        for (const QString &s : estraga.split(u';')) QVERIFY(execSql(dbOrgao(), s.trimmed()));
        frmAnexosdoBim w;
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY2(rec.lastText().startsWith("Erro ao Carregar Lista\n"), qPrintable(rec.lastText()));
        QVERIFY2(rec.lastText().contains(motivo), qPrintable(rec.lastText()));
        QCOMPARE(w.grd->rowCount(), 0);
        // Without a list the labels stay together at the top of the window, over its button.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int vao = w.findChild<QPushButton *>("cmdOk")->geometry().top() - w.lblbimestre->geometry().bottom();
        QVERIFY2(vao < 24, qPrintable(QStringLiteral("%1 between the labels and the button").arg(vao)));
        for (const QString &s : conserta.split(u';')) QVERIFY(execSql(dbOrgao(), s.trimmed()));
        rec.clear();
        frmAnexosdoBim lista;
        QVERIFY(rec.shown().isEmpty());
        QCOMPARE(lista.grd->rowCount(), 5);
    }

    // The window is as tall as its rows: twelve due annexes (the sixth bimester of a court of
    // justice) show whole without scrolling, and every annex due shows as many as the free area
    // of the screen holds, the window never taller than that area.
    void dueWindowFitsItsRows_data()
    {
        QTest::addColumn<QList<int>>("devidos");
        QTest::addColumn<bool>("todasCabem");
        QTest::newRow("twelve") << QList<int>{1, 2, 13, 14, 15, 19, 20, 21, 23, 24, 26, 27} << true;
        QList<int> todos;
        for (int s = 1; s <= 28; ++s) todos << s;
        QTest::newRow("all of them") << todos << false;
    }
    void dueWindowFitsItsRows()
    {
        QFETCH(QList<int>, devidos);
        QFETCH(bool, todasCabem);
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabMenu WHERE TipoMenu = 'A'"));
        for (int s : devidos)
            QVERIFY(execSql(dbOrgao(), "INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES ('A', ?, '123456')",
                            {QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'))}));
        MessageRecorder rec;
        frmAnexosdoBim w;
        QCOMPARE(w.grd->rowCount(), devidos.size());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect tela = w.screen()->availableGeometry();
        QVERIFY2(w.height() <= tela.height(), qPrintable(QStringLiteral("%1 of %2").arg(w.height()).arg(tela.height())));
        int inteiras = 0;
        for (int r = 0; r < w.grd->rowCount(); ++r)
            if (w.grd->viewport()->rect().contains(w.grd->visualRect(w.grd->model()->index(r, 1)))) ++inteiras;
        if (todasCabem) {
            QCOMPARE(inteiras, devidos.size());
            QCOMPARE(w.grd->verticalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(inteiras > 5);
            QVERIFY(w.grd->verticalScrollBar()->maximum() > 0);
            QVERIFY(w.grd->verticalScrollBar()->isVisible());
        }
        // Both columns whole beside it, and the button under the list.
        QCOMPARE(w.grd->horizontalScrollBar()->maximum(), 0);
        QVERIFY(w.findChild<QPushButton *>("cmdOk")->geometry().top() >= w.grd->geometry().bottom());
        QVERIFY(rec.shown().isEmpty());
    }
};

class TestMenus : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init()
    {
        inst = preparaOrgao();
        QVERIFY(inst);
        clearModalScripts();
        registraJanelasShell();
        WindowRegistry::add("frmAnexo07", [] { return new JanelaTeste("frmAnexo07"); });
        WindowRegistry::add("frmAnexo16", [] { return new JanelaTeste("frmAnexo16"); });
        WindowRegistry::add("frmAnexo16mn", [] { return new JanelaTeste("frmAnexo16mn"); });
        WindowRegistry::add("frmAnexo27Cargo", [] { return new JanelaTeste("frmAnexo27Cargo"); });
        WindowRegistry::add("frmGerarDisquete", [] { return new DialogoTeste("frmGerarDisquete"); });
        WindowRegistry::add("frmImpAnexo02", [] { return new DialogoTeste("frmImpAnexo02"); });
        WindowRegistry::add("frmImpAnexo25", [] { return new DialogoTeste("frmImpAnexo25"); });
    }
    void cleanup()
    {
        for (const char *n : {"frmAnexo07", "frmAnexo16", "frmAnexo16mn", "frmAnexo27Cargo", "frmGerarDisquete",
                              "frmImpAnexo02", "frmImpAnexo25"})
            WindowRegistry::remove(n);
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    void itemsFollowRegistryAndDueRule()
    {
        MessageRecorder rec;
        frmMenu m;
        // Before a login every item that needs a user is disabled (it could only refuse
        // silently); the items without a check stay.
        for (const auto &[menu, indice] : QList<QPair<const char *, int>>{
                 {"mnuRegistrar", 6}, {"mnuRegistrar", 29}, {"mnuArquivo", 0}, {"mnuArquivo", 4}, {"mnuArquivo", 5},
                 {"mnuRelatorios", 1}, {"mnuImportacao", 1}, {"mnuRegistrar", 0}})
            QVERIFY2(!m.item(menu, indice)->isEnabled(), menu);
        for (const auto &[menu, indice] : QList<QPair<const char *, int>>{
                 {"mnuArquivo", 2}, {"mnuArquivo", 9}, {"mnuAjuda", 0}, {"mnuAjuda", 4}})
            QVERIFY2(m.item(menu, indice)->isEnabled(), menu);
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 0);
        QVERIFY(rec.shown().isEmpty());

        queueModalScript([](QDialog &d) { d.accept(); }); // due-annex window
        login(m, "ADMIN", kSenha);
        // Bimester 02 of type A: slots 1, 7, 13, 22 due; 26 (annex XXV) not.
        QVERIFY(m.item("mnuRegistrar", 6)->isEnabled());  // annex VII registered
        QVERIFY(!m.item("mnuRegistrar", 5)->isEnabled()); // annex VI not registered here: disabled
        QVERIFY(m.item("mnuArquivo", 0)->isEnabled());    // users
        QVERIFY(!m.item("mnuRelatorios", 27)->isEnabled()); // annex XXVII has no report
        QVERIFY(!m.item("mnuImportacao", 24)->isEnabled());
        QVERIFY(m.item("mnuImportacao", 1)->isEnabled()); // not touched by the rule
        QVERIFY(m.item("mnuRegistrar", 29)->isEnabled());
        m.item("mnuRegistrar", 6)->trigger();
        m.item("mnuRegistrar", 6)->trigger(); // one instance: the open one comes forward
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 1);

        // Bimester 03: annex VII still due, annex XXV due, XIII not.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET BimReferencia = '200403'"));
        queueModalScript([](QDialog &d) { d.accept(); });
        MostraAnexosDoBimestre();
        HabilitaMenu();
        QVERIFY(m.item("mnuImportacao", 24)->isEnabled());
        QVERIFY(m.item("mnuRegistrar", 29)->isEnabled());
        QVERIFY(!m.item("mnuRelatorios", 12)->isEnabled());

        // After a logoff nobody is logged in: the items are disabled again.
        m.item("mnuArquivo", 2)->trigger();
        QVERIFY(gUsuario.isEmpty());
        QVERIFY(!m.item("mnuRegistrar", 6)->isEnabled());
        QVERIFY(m.janelaLogin());
    }

    // The login window stands in the middle of the main window each time it appears, also after
    // the main window was maximised; the child windows carry the program's icon, not the toolkit's.
    void loginCentredAndProgramIcon()
    {
        frmMenu m;
        m.resize(640, 480);
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        const auto centrado = [&m] {
            QMdiSubWindow *login = m.mdiArea()->subWindowList().value(0);
            const QPoint meio = m.mdiArea()->viewport()->rect().center();
            return login && (login->geometry().center() - meio).manhattanLength() <= 2;
        };
        QTRY_VERIFY(centrado());
        m.resize(1200, 760);
        QTRY_VERIFY(centrado());
        QMdiSubWindow *login = m.mdiArea()->subWindowList().value(0);
        QVERIFY(!login->windowIcon().isNull());
        QVERIFY(login->windowIcon().cacheKey() != m.style()->standardIcon(QStyle::SP_TitleBarMenuButton).cacheKey());
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); });
        login->move(0, 0); // moved away by the user
        Identify *id = m.janelaLogin();
        QTest::keyClicks(id->txtSenha, kSenha);
        id->Command1->click();
        QTRY_VERIFY(!m.janelaLogin());
        m.item("mnuArquivo", 2)->trigger(); // logoff: the login window appears again, in the middle
        QTRY_VERIFY(centrado());
    }

    // With no open bimester the annex items and the submission say so and open nothing.
    void noOpenBimesterRefusesAnnexes()
    {
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); });
        frmMenu m;
        login(m, "ADMIN", kSenha);
        const QString semMovimento = QStringLiteral("Sr. Usuário,  não existe nenhum movimento aberto, para abrir um novo "
                                                    "movimento, ou reabrir um movimento já fechado, use na opcão "
                                                    "Controlar Movimento, ou consulte o manual do sistema.");
        // Every bimester closed by the period control: the program stays on the closed key.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
        QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        for (int vez = 0; vez < 2; ++vez) {
            rec.clear();
            m.item("mnuRegistrar", 6)->trigger();
            QCOMPARE(filhosAbertos(m, "frmAnexo07"), 0);
            m.item("mnuRegistrar", 29)->trigger();
            QCOMPARE(unscriptedModalRuns(), 0); // the submission did not open
            m.item("mnuImportacao", 1)->trigger();
            QCOMPARE(unscriptedModalRuns(), 0);
            QCOMPARE(rec.texts(), QStringList(3, semMovimento));
            // The next start finds no open bimester at all.
            CarregaPeriodo();
            QVERIFY(gBimReferencia.isEmpty());
        }
        // A bimester opened again: the items work.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'REABERTO'"));
        CarregaPeriodo();
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 1);
    }

    // Choosing another body in the configuration ends the session: nobody is logged in, the annex
    // windows are closed and the login of the new body is shown.
    void changingTheBodyLogsOff()
    {
        inst->addBody("C001", "20001", true, "200402");
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.findChild<QPushButton *>("cmdOk")->click(); }); // sets the caption
        frmMenu m;
        login(m, "ADMIN", kSenha);
        QVERIFY(m.windowTitle().contains("PREFEITURA DE TESTE"));
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 1);
        QTRY_VERIFY(!m.janelaLogin());
        queueModalScript([&](QDialog &d) {
            queueModalScript([](QDialog &o) {
                auto *lista = o.findChild<QListWidget *>("List1");
                for (int i = 0; i < lista->count(); ++i)
                    if (lista->item(i)->text().startsWith("CÂMARA")) lista->setCurrentRow(i);
                o.findChild<QPushButton *>("Command2")->click();
            });
            d.findChild<QPushButton *>("cmdLoc")->click();
            QCOMPARE(gCodigoOrgao, QStringLiteral("C001"));
            QVERIFY(gUsuario.isEmpty());
            rec.answerNo();  // do not go on typing the missing fields
            d.findChild<QPushButton *>("cmdFechar")->click();
        });
        m.item("mnuArquivo", 4)->trigger();
        QVERIFY(gUsuario.isEmpty());
        QVERIFY(m.painelUsuario()->text().isEmpty());
        QTRY_COMPARE(filhosAbertos(m, "frmAnexo07"), 0);
        QVERIFY(m.janelaLogin());
        QVERIFY(!m.item("mnuRegistrar", 6)->isEnabled());
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004")); // no longer the first body's name
        QVERIFY(Db::get(kConexaoOrgao).databaseName().contains("20001"));
    }

    void anyRegisteredWindowRunsModally()
    {
        WindowRegistry::add("frmModalTeste", [] { return new JanelaTeste("frmModalTeste"); });
        bool dentro = false;
        queueModalScript([&](QDialog &moldura) {
            QWidget *w = moldura.findChild<QWidget *>("frmModalTeste");
            dentro = w && w->isVisible();
            w->close(); // a window that closes itself ends the modal run
        });
        QString lido;
        QVERIFY(WindowRegistry::runModal("frmModalTeste", nullptr, [&](QWidget &w) { lido = w.objectName(); }));
        QVERIFY(dentro);
        QCOMPARE(lido, QStringLiteral("frmModalTeste"));
        QVERIFY(!WindowRegistry::runModal("naoRegistrada"));
        WindowRegistry::remove("frmModalTeste");
    }

    void periodChangeClosesAnnexWindows()
    {
        queueModalScript([](QDialog &d) { d.accept(); });
        frmMenu m;
        login(m, "ADMIN", kSenha);
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 1);
        // The bimester is closed elsewhere; the due-annex window reloads the period.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
        queueModalScript([](QDialog &d) { d.accept(); });
        m.item("mnuAjuda", 2)->trigger();
        QVERIFY(gBimReferencia.isEmpty());
        QTRY_COMPARE(filhosAbertos(m, "frmAnexo07"), 0);
    }

    // Bimesters 01 to 03 closed, 04 open: 03 reopened and closed again in the period control, by
    // clicks and keys on the shown windows. Once the control closes, the program goes on with the
    // open bimester as the start would: the due-annex window of 04/2004, the caption with it, and
    // the annexes open under it. Then 04 closed too: the program stays on it.
    void closingTheCurrentBimesterGoesOnWithTheOpenOne()
    {
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabControleMovimento"));
        for (const char *b : {"200401", "200402", "200403"})
            QVERIFY(execSql(dbOrgao(), "INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, DataFechamento, Situacao) "
                                       "VALUES (?, '2004-01-05', '2004-02-05', 'FECHADO')",
                            {QString::fromLatin1(b)}));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                   "VALUES ('200404', '2004-07-05', 'ABERTO')"));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::mostraMenu(m));
        QString bimestre;
        // The due-annex window: what it says of the bimester, then "&Ok" clicked.
        const auto anexosDoBimestre = [&bimestre](QDialog &d) {
            auto &w = dynamic_cast<frmAnexosdoBim &>(d);
            bimestre = w.lblbimestre->isVisibleTo(&w) ? w.lblbimestre->text() : w.lblmensagem->text();
            QTest::mouseClick(w.findChild<QPushButton *>("cmdOk"), Qt::LeftButton);
        };
        queueModalScript(anexosDoBimestre);
        login(m, "ADMIN", kSenha);
        QCOMPARE(bimestre, QStringLiteral("4º bimestre do ano 2004"));
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - 04/2004"));
        // The period control on bimester 03 (the second row, newest first), by keys.
        const auto noBimestre3 = [](frmControleMov &w) {
            QVERIFY(QTest::qWaitForWindowActive(&w));
            w.Grid->setFocus();
            QTest::keyClick(w.Grid, Qt::Key_Down);
            QCOMPARE(w.Grid->item(w.Grid->currentRow(), 1)->text(), QStringLiteral("03/2004"));
        };
        rec.answerYes();
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmControleMov &>(d);
            noBimestre3(w);
            w.txtMotivo->setFocus();
            QTest::keyClicks(w.txtMotivo, "Anexo VII corrigido");
            QTest::mouseClick(w.cmdReabrir, Qt::LeftButton);
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
        });
        queueModalScript(anexosDoBimestre);
        m.item("mnuArquivo", 5)->trigger();
        QCOMPARE(bimestre, QStringLiteral("3º bimestre do ano 2004"));
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - 03/2004"));
        bimestre.clear();
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmControleMov &>(d);
            noBimestre3(w);
            QTest::mouseClick(w.cmdFecharMov, Qt::LeftButton);
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
        });
        queueModalScript(anexosDoBimestre);
        rec.clear();
        rec.answerYes();
        m.item("mnuArquivo", 5)->trigger();
        QCOMPARE(rec.texts(), (QStringList{"Confirma fechamento do bimestre 03/2004 ?", "Fechamento efetuado com sucesso."}));
        QCOMPARE(bimestre, QStringLiteral("4º bimestre do ano 2004"));
        QCOMPARE(gBimReferencia, QStringLiteral("200404"));
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - 04/2004"));
        rec.clear();
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 1);
        QCOMPARE(rec.texts(), QStringList());

        // The only bimester not closed closed too: no other period to go on with, so the program
        // stays on 04/2004 as closing any bimester leaves it, its title with it; its annex windows
        // closed, and an annex item says that no bimester is open.
        bimestre.clear();
        queueModalScript([](QDialog &d) {
            auto &w = dynamic_cast<frmControleMov &>(d);
            w.Grid->setFocus();
            QCOMPARE(w.Grid->item(w.Grid->currentRow(), 1)->text(), QStringLiteral("04/2004"));
            QTest::mouseClick(w.cmdFecharMov, Qt::LeftButton);
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
        });
        rec.clear();
        rec.answerYes();
        m.item("mnuArquivo", 5)->trigger();
        QCOMPARE(rec.texts(), (QStringList{"Confirma fechamento do bimestre 04/2004 ?", "Fechamento efetuado com sucesso."}));
        QVERIFY(bimestre.isEmpty()); // no due-annex window
        QCOMPARE(gBimReferencia, QStringLiteral("200404"));
        QCOMPARE(m.windowTitle(), QStringLiteral("KOVA Coleta 2004 - R3 - PREFEITURA DE TESTE - 04/2004"));
        QTRY_COMPARE(filhosAbertos(m, "frmAnexo07"), 0);
        rec.clear();
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 0);
        QCOMPARE(rec.texts(), QStringList{kSemMovimentoAberto});
    }

    void submissionNeedsP03ThenP04()
    {
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Digitadores', 'P03;')"));
        addUser("002", "MARIA", "02");
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); });
        frmMenu m;
        login(m, "MARIA", kSenha);
        m.item("mnuRegistrar", 29)->trigger();
        QCOMPARE(rec.lastText(), QStringLiteral("O usuário 'MARIA' não tem acesso a esta operação."));
        QCOMPARE(unscriptedModalRuns(), 0); // nothing opened
        m.item("mnuRegistrar", 6)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo07"), 1);
        // The configuration item administers the body: it checks "P01" as users and groups do.
        m.item("mnuArquivo", 4)->trigger();
        QCOMPARE(rec.lastText(), QStringLiteral("O usuário 'MARIA' não tem acesso a esta operação."));
        QCOMPARE(unscriptedModalRuns(), 0);
        // Without P06 the import item is refused before its modal window opens.
        m.item("mnuImportacao", 1)->trigger();
        QCOMPARE(unscriptedModalRuns(), 0);
    }

    void annexXxviiItemsCheckP03()
    {
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('03', 'Consulta', 'P05;')"));
        addUser("004", "JOAO", "03");
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); });
        frmMenu m;
        login(m, "JOAO", kSenha);
        m.item("mnuAnexo27", 3)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo27Cargo"), 0);
        QCOMPARE(rec.lastText(), QStringLiteral("O usuário 'JOAO' não tem acesso a esta operação."));
    }

    void annexXviVariantByType()
    {
        queueModalScript([](QDialog &d) { d.accept(); });
        frmMenu m;
        login(m, "ADMIN", kSenha);
        m.item("mnuRegistrar", 15)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo16"), 1); // type A
        m.fechaJanelasAnexos();
        QCoreApplication::processEvents();
        QVERIFY(execSql(dbOrgao(), "UPDATE tabOrgaos SET TipoMenu = 'B' WHERE Codigo = 'P001'"));
        m.item("mnuRegistrar", 15)->trigger();
        QCOMPARE(filhosAbertos(m, "frmAnexo16mn"), 1);
    }

    void exitQuestion()
    {
        MessageRecorder rec;
        queueModalScript([](QDialog &d) { d.accept(); });
        auto *m = new frmMenu;
        login(*m, "ADMIN", kSenha);
        m->item("mnuRegistrar", 6)->trigger();
        rec.answerNo();
        QVERIFY(!m->close()); // No keeps the program running
        QCOMPARE(rec.lastText(), QStringLiteral("Deseja realmente sair do programa ?"));
        QCOMPARE(rec.shown().last().title, QStringLiteral("Sair"));
        QCoreApplication::processEvents();
        QCOMPARE(filhosAbertos(*m, "frmAnexo07"), 0); // the children closed first
        rec.answerYes();
        QVERIFY(m->close());
        delete m;
    }
};

class TestUsuarios : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
private slots:
    void init()
    {
        inst = preparaOrgao();
        QVERIFY(inst);
        clearModalScripts();
        gUsuario = "ADMIN";
    }
    void cleanup()
    {
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    void newRenameDuplicateAndPassword()
    {
        MessageRecorder rec;
        frmUsuarios w;
        QCOMPARE(w.grdUsuarios->rowCount(), 2); // ADMIN and the empty row
        w.cmdNovo_Click();
        QTest::keyClicks(w.txtNome, "Maria d'Ávila");
        QTest::keyClicks(w.txtUser, "maria");
        QTest::keyClicks(w.txtSenha, "abc");
        w.cmbGrupo->setCurrentIndex(0);
        QVERIFY(!w.GravaUsuario());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nA Senha deve conter no mínimo 4 dígitos."));
        QTest::keyClicks(w.txtSenha, "d");
        QVERIFY(w.GravaUsuario());
        QCOMPARE(rec.lastText(), QStringLiteral("Informações registradas com sucesso."));
        QCOMPARE(scalar(dbOrgao(), "SELECT Codigo FROM tabUsuarios WHERE Username = 'MARIA'").toString(), QStringLiteral("002"));
        QCOMPARE(scalar(dbOrgao(), "SELECT Nome FROM tabUsuarios WHERE Codigo = '002'").toString(), QStringLiteral("Maria d'Ávila"));

        // A user chosen in the grid keeps its password; a rename updates the same row.
        w.grdUsuarios_Click(1);
        QCOMPARE(w.txtCod->text(), QStringLiteral("002"));
        QVERIFY(!w.txtSenha->isEnabled());
        w.txtUser->setText("MARIAS");
        QVERIFY(!w.GravaUsuario());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nO campo 'Senha' não pode estar vazio."));
        // The password window hands back a hash.
        queueModalScript([](QDialog &d) {
            auto &s = dynamic_cast<frmAlteraSenha &>(d);
            QTest::keyClicks(s.txtSenhaAnt, "abcd");
            QTest::keyClicks(s.txtSenhaNova, "nova123");
            QTest::keyClicks(s.txtConSenha, "nova123");
            s.cmdOk_Click();
        });
        w.cmdAlterar_Click();
        QVERIFY(w.GravaUsuario());
        QCOMPARE(scalar(dbOrgao(), "SELECT count(*) FROM tabUsuarios").toInt(), 2);
        QCOMPARE(scalar(dbOrgao(), "SELECT Username FROM tabUsuarios WHERE Codigo = '002'").toString(), QStringLiteral("MARIAS"));
        QVERIFY(ConfereSenha("nova123", scalar(dbOrgao(), "SELECT Senha FROM tabUsuarios WHERE Codigo = '002'").toString()));
        QVERIFY(!scalar(dbOrgao(), "SELECT Senha FROM tabUsuarios WHERE Codigo = '002'").toString().contains("nova123"));

        // A second "&Ok" does not store the box's placeholder as a password.
        QVERIFY(!w.GravaUsuario());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nO campo 'Senha' não pode estar vazio."));
        QVERIFY(ConfereSenha("nova123", scalar(dbOrgao(), "SELECT Senha FROM tabUsuarios WHERE Codigo = '002'").toString()));

        // A name that another user has is refused.
        w.cmdNovo_Click();
        QTest::keyClicks(w.txtNome, "Outro");
        w.txtUser->setText("admin");
        QTest::keyClicks(w.txtSenha, "abcd");
        w.cmbGrupo->setCurrentIndex(0);
        QVERIFY(!w.GravaUsuario());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nJá existe um Usuário com a identificação 'admin'."));
    }

    void renamingAndRegroupingKeepTheProgramUsable()
    {
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Digitadores', 'P03;')"));
        MessageRecorder rec;
        frmUsuarios w;
        auto passwordOf = [](frmUsuarios &u, const char *nova) {
            queueModalScript([nova](QDialog &d) {
                auto &s = dynamic_cast<frmAlteraSenha &>(d);
                QTest::keyClicks(s.txtSenhaAnt, kSenha);
                QTest::keyClicks(s.txtSenhaNova, nova);
                QTest::keyClicks(s.txtConSenha, nova);
                s.cmdOk_Click();
            });
            u.cmdAlterar_Click();
        };
        // The last user with total rights cannot be moved out of group "01".
        w.grdUsuarios_Click(0);
        passwordOf(w, kSenha.toLatin1().constData());
        w.cmbGrupo->setCurrentIndex(w.cmbGrupo->findData(2));
        QVERIFY(!w.GravaUsuario());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nO usuário 'ADMIN' é o último usuário do Grupo '01' (Permissão Total)."));
        QCOMPARE(scalar(dbOrgao(), "SELECT Codigo_tabGrupos FROM tabUsuarios WHERE Codigo = '001'").toString(), QStringLiteral("01"));
        // The logged-in user renamed keeps the rights of the new name.
        w.cmbGrupo->setCurrentIndex(w.cmbGrupo->findData(1));
        w.txtUser->setText("CHEFE");
        QVERIFY(w.GravaUsuario());
        QCOMPARE(gUsuario, QStringLiteral("CHEFE"));
        QVERIFY(VerificaAcesso("P01"));
    }

    void passwordWindowRefusals()
    {
        addUser("002", "MARIA", "01", "abcd");
        gCodUsuario = "002";
        MessageRecorder rec;
        struct Caso { const char *antiga, *nova, *conf, *mensagem; };
        const Caso casos[] = {
            {"errada", "nova123", "nova123", "A Senha digitada não confere com a atual.\nFavor verifique se a senha atual foi digitada corretamente."},
            {"abcd", "nova123", "nova124", "A Senha nova não confere com sua confirmação.\nFavor verifique se a senha nova foi digitada corretamente."},
            {"abcd", "abc", "abc", "Impossível alterar: \nA Senha deve conter no mínimo 4 dígitos."},
            // Blank after trimming, as the login sees it: it could never be typed there.
            {"abcd", "    ", "    ", "Impossível alterar: \nO campo 'Senha' não pode estar vazio."},
            {"abcd", "          ", "          ", "Impossível alterar: \nO campo 'Senha' não pode estar vazio."},
        };
        for (const Caso &c : casos) {
            frmAlteraSenha s;
            QTest::keyClicks(s.txtSenhaAnt, c.antiga);
            QTest::keyClicks(s.txtSenhaNova, c.nova);
            QTest::keyClicks(s.txtConSenha, c.conf);
            s.cmdOk_Click();
            QCOMPARE(rec.lastText(), QString::fromUtf8(c.mensagem));
            QVERIFY(s.novoHash().isEmpty());
        }
        frmAlteraSenha s;
        QTest::keyClicks(s.txtSenhaNova, "12345678901");
        QCOMPARE(s.txtSenhaNova->text().size(), 10);
        gCodUsuario.clear(); // a user not yet saved: always refused
        QTest::keyClicks(s.txtSenhaAnt, "abcd");
        s.cmdOk_Click();
        QVERIFY(rec.lastText().startsWith("A Senha digitada não confere"));
    }

    // The arrow keys on the lists show the user or group they reach; the focus stays on the list.
    void listsByKeyboard()
    {
        addUser("002", "MARIA", "01");
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Digitadores', 'P03;')"));
        MessageRecorder rec;
        frmUsuarios w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.grdUsuarios->setFocus();
        w.grdUsuarios->setCurrentCell(0, 0);
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(w.txtCod->text(), QStringLiteral("002"));
        QCOMPARE(w.txtUser->text(), QStringLiteral("MARIA"));
        QVERIFY(test::key(Qt::Key_Up));
        QCOMPARE(w.txtCod->text(), QStringLiteral("001"));
        QCOMPARE(QApplication::focusWidget(), w.grdUsuarios);
        w.close();

        frmGrupos g;
        g.show();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        g.grdGrupos->setFocus();
        g.grdGrupos->setCurrentCell(0, 0);
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(g.txtCod->text(), QStringLiteral("02"));
        QCOMPARE(QApplication::focusWidget(), g.grdGrupos);
        g.close();
        QVERIFY(rec.shown().isEmpty());
    }

    // Return stores with "&Ok", as in the groups window, never opening the password window:
    // after typing a new user (Return in the password box), and on a user chosen in the list.
    void returnStores()
    {
        MessageRecorder rec;
        frmUsuarios w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.cmdNovo, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), w.txtNome);
        QVERIFY(test::type(QStringLiteral("Maria")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(test::type(QStringLiteral("maria")));
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(QApplication::focusWidget(), w.cmbGrupo);
        QVERIFY(test::key(Qt::Key_Down));
        QVERIFY(test::key(Qt::Key_S, Qt::AltModifier));
        QCOMPARE(QApplication::focusWidget(), w.txtSenha);
        QVERIFY(test::type(QStringLiteral("abcd")));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Informações registradas com sucesso.")});
        QCOMPARE(scalar(dbOrgao(), "SELECT Codigo FROM tabUsuarios WHERE Username = 'MARIA'").toString(), QStringLiteral("002"));
        QCOMPARE(unscriptedModalRuns(), 0);
        // The password box, locked now, hands the focus to the name, not to "Alterar...".
        QCOMPARE(QApplication::focusWidget(), w.txtNome);

        // A user chosen in the list keeps the stored password: "&Ok" refuses, as clicked.
        rec.clear();
        QTest::mouseClick(w.grdUsuarios->viewport(), Qt::LeftButton, {},
                          w.grdUsuarios->visualRect(w.grdUsuarios->model()->index(1, 1)).center());
        QCOMPARE(w.txtCod->text(), QStringLiteral("002"));
        w.grdUsuarios->setFocus();
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Impossível gravar: \nO campo 'Senha' não pode estar vazio.")});
        QCOMPARE(unscriptedModalRuns(), 0);
        w.close();
    }

    // Saved with Return from the group, the last box filled: the focus goes to the name as well,
    // ready for the next user, wherever the Return was pressed.
    void returnFromTheGroupLeavesTheFocusOnTheName()
    {
        MessageRecorder rec;
        frmUsuarios w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::mouseClick(w.cmdNovo, Qt::LeftButton);
        QVERIFY(test::type(QStringLiteral("Joana")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(test::type(QStringLiteral("joana")));
        QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(QApplication::focusWidget(), w.txtSenha);
        QVERIFY(test::type(QStringLiteral("abcd")));
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QVERIFY(test::key(Qt::Key_Down));
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Informações registradas com sucesso.")});
        QCOMPARE(QApplication::focusWidget(), w.txtNome);
        w.close();
    }

    void deletionRefusals()
    {
        addUser("002", "MARIA", "02");
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('02', 'Digitadores', 'P03;')"));
        MessageRecorder rec;
        frmUsuarios w;
        w.grdUsuarios_Click(0); // ADMIN: the logged-in user
        w.cmdExcluir_Click();
        QVERIFY(rec.lastText().startsWith("Impossível excluir: \nO usuário 'ADMIN' está utilizando"));
        gUsuario = "MARIA";
        w.cmdExcluir_Click(); // the last user of group 01
        QVERIFY(rec.lastText().contains("último usuário do Grupo '01'"));
        // ADMIN deletes MARIA after the question; No keeps her.
        w.grdUsuarios_Click(1);
        gUsuario = "ADMIN";
        rec.answerNo();
        w.cmdExcluir_Click();
        QCOMPARE(rec.lastText(), QStringLiteral("Deseja realmente excluir o registro 002 ?"));
        QCOMPARE(scalar(dbOrgao(), "SELECT count(*) FROM tabUsuarios").toInt(), 2);
        rec.answerYes();
        w.cmdExcluir_Click();
        QCOMPARE(scalar(dbOrgao(), "SELECT count(*) FROM tabUsuarios").toInt(), 1);
    }

    // A group after "99", typed and stored by keys: the window shows its code "100" whole and
    // lists it after "99"; stored again, it is the same group (not a new one under a cut code).
    void groupPastNinetyNine()
    {
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES ('99', 'Auditores', 'P05;')"));
        MessageRecorder rec;
        frmGrupos g;
        g.show();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QTest::keyClick(&g, Qt::Key_N, Qt::AltModifier); // "&Novo"
        QTest::keyClicks(g.txtDesc, "Digitadores");
        QTest::keyClick(g.txtDesc, Qt::Key_Tab);
        QVERIFY(g.lstPermissoes->hasFocus());
        QTest::keyClick(g.lstPermissoes, Qt::Key_Down);
        QTest::keyClick(g.lstPermissoes, Qt::Key_Space);
        QTest::keyClick(&g, Qt::Key_O, Qt::AltModifier); // "&Ok"
        QCOMPARE(rec.lastText(), QStringLiteral("Informações registradas com sucesso."));
        QCOMPARE(g.txtCod->text(), QStringLiteral("100"));
        QCOMPARE(g.grdGrupos->item(1, 0)->text(), QStringLiteral("99"));
        QCOMPARE(g.grdGrupos->item(2, 0)->text(), QStringLiteral("100"));
        QTest::keyClick(&g, Qt::Key_O, Qt::AltModifier);
        QCOMPARE(scalar(dbOrgao(), "SELECT count(*) FROM tabGrupos").toInt(), 3);
        QCOMPARE(scalar(dbOrgao(), "SELECT Descricao FROM tabGrupos WHERE Codigo = '100'").toString(), QStringLiteral("Digitadores"));
    }

    void groups()
    {
        MessageRecorder rec;
        frmGrupos g;
        g.grdGrupos_Click(0); // group 01: total rights, read only
        QCOMPARE(g.lstPermissoes->count(), 1);
        QCOMPARE(g.lstPermissoes->item(0)->text(), QStringLiteral("Permissão Total"));
        QVERIFY(!g.lstPermissoes->isEnabled());
        QVERIFY(!g.GravaGrupo());
        g.cmdExcluir_Click();
        QVERIFY(rec.lastText().startsWith("Impossível excluir: \nO Grupo '01'"));

        g.cmdNovo_Click();
        QTest::keyClicks(g.txtDesc, "Digitadores");
        QVERIFY(!g.GravaGrupo());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nNenhuma permissão foi selecionada para este Grupo."));
        for (int k = 0; k < g.lstPermissoes->count(); ++k) {
            const int p = g.lstPermissoes->item(k)->data(Qt::UserRole).toInt();
            if (p == 1 || p == 3 || p == 5) g.lstPermissoes->item(k)->setCheckState(Qt::Checked);
        }
        QVERIFY(g.GravaGrupo());
        QCOMPARE(scalar(dbOrgao(), "SELECT Permissoes FROM tabGrupos WHERE Codigo = '02'").toString(), QStringLiteral("P01;P03;P05;"));
        addUser("002", "MARIA", "02");
        gUsuario = "MARIA";
        QVERIFY(VerificaAcesso("P05"));
        g.grdGrupos_Click(1);
        QCOMPARE(g.txtCod->text(), QStringLiteral("02"));
        int marcados = 0;
        for (int k = 0; k < g.lstPermissoes->count(); ++k) marcados += g.lstPermissoes->item(k)->checkState() == Qt::Checked;
        QCOMPARE(marcados, 3);
        g.cmdExcluir_Click(); // still has a user
        QVERIFY(rec.lastText().startsWith("Impossível excluir: \nExistem usuários"));
        // A stored code missing from the catalogue is reported.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabGrupos SET Permissoes = 'P01;P09;' WHERE Codigo = '02'"));
        g.grdGrupos_Click(1);
        QCOMPARE(rec.lastText(), QStringLiteral("O Cód. de Permissão P09 para o Grupo 'Digitadores' não foi encontrado."));
    }
};

KOVA_TEST_CLASS(TestLogin)
KOVA_TEST_CLASS(TestAcesso)
KOVA_TEST_CLASS(TestAnexosDevidos)
KOVA_TEST_CLASS(TestMenus)
KOVA_TEST_CLASS(TestUsuarios)

#include "test_menu.moc"
