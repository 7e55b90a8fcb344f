// Body configuration through the real window: the first run end to end, every closing path,
// the order of the mandatory-field checks, the CPF/CNPJ/date boxes, the one-transaction save,
// the change of body, and the import of the previous year's configuration.
#include "AdminFixture.h"
#include "CaixaReal.h"
#include "frmMenu.h"
#include "AnoAnterior.h"
#include "JanelasImportacao.h"
#include "Database.h"
#include "Desktop.h"
#include "Encerramento.h"
#include "Environment.h"
#include "FileDialogs.h"
#include "HelpWindow.h"
#include "InputMask.h"
#include "Messages.h"
#include "Startup.h"
#include "State.h"
#include "TravaOrgao.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmOrgaos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QPointer>
#include <QTest>
#include <QWindow>

using namespace kova;
using test::pedidosEncerramento;
using test::zeraPedidosEncerramento;

namespace {
// The date the clock returns from init. firstRunEndToEnd expects the new body's bimester to be
// opened on this day, 2004-02-10.
const QDate kHoje(2004, 2, 10);

// Every row of a table as text, with NULL told apart from an empty text.
QStringList linhas(const QSqlDatabase &db, const QString &tabela)
{
    // Rows come sorted by the first column, so comparisons do not depend on insertion order. NULL
    // becomes "<nulo>" while an empty text stays empty, so "a||b" and "a|<nulo>|b" are different
    // rows.
    QStringList out;
    QSqlQuery q(db);
    q.exec("SELECT * FROM " + tabela + " ORDER BY 1");
    while (q.next()) {
        QStringList campos;
        for (int i = 0; i < q.record().count(); ++i)
            campos << (q.value(i).isNull() ? QStringLiteral("<nulo>") : q.value(i).toString());
        out << campos.join(u'|');
    }
    return out;
}

// First column of the first row. A failed query or a query with no rows gives "<sem linha>", and
// NULL gives "<nulo>", so the three outcomes never compare equal.
QString valor(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return QStringLiteral("<sem linha>");
    return q.value(0).isNull() ? QStringLiteral("<nulo>") : q.value(0).toString();
}

// Snapshot of the open body's four configuration tables, key first and then the three persons.
// Tests take one before an action and compare it after, to prove that nothing or everything was
// written.
QStringList configuracao()
{
    QStringList t;
    for (const char *tabela : {"tabChave", "tabResponsavelInformacao", "tabResponsavelPreenchimento",
                               "tabResponsavelContabilidade"})
        t << linhas(dbOrgao(), tabela);
    return t;
}

// Shows the window active, with the box's tab in front and the focus in the box, as a user who
// clicks into it.
bool entraNaCaixa(frmConfSistema &w, QLineEdit *c)
{
    // The window must be active before setFocus takes effect. The box's tab page is made current
    // because a box on a hidden page cannot take the focus. The result tells whether the focus
    // really landed, so callers QVERIFY it.
    w.show();
    QApplication::setActiveWindow(&w);
    if (!QTest::qWaitForWindowActive(&w)) return false;
    w.TabConf->setCurrentWidget(c->parentWidget());
    c->setFocus(Qt::TabFocusReason);
    return c->hasFocus();
}

// Types a complete, valid configuration into the window's boxes.
void preencheTudo(frmConfSistema &w)
{
    // Each box is cleared first, so a box prefilled from the stored configuration does not get the
    // text appended. test::digita types through the input masks as a user would.
    auto digita = [&](const char *nome, const QString &texto) {
        QLineEdit *c = w.caixa(nome);
        c->clear();
        test::digita(c, texto);
    };
    // The CNPJ is typed with its punctuation and stored as digits only, as firstRunEndToEnd reads
    // "11222333000181" back.
    digita("txtCGC", "11.222.333/0001-81");
    // The apostrophes and accents in these texts must come back unchanged from the database, as
    // firstRunEndToEnd checks.
    digita("txtEndereco", "Praça D'Ouro, 7");
    digita("txtCidade", "São João D'Oeste");
    digita("txtINome", "José D'Ávila Conceição");
    digita("txtICPF", "529.982.247-25");
    w.combo("cmbFuncao")->setCurrentText("PREFEITO");
    digita("txtITelefone", "(99) 3333-0000");
    digita("txtPNome", "Beatriz Sant'Anna");
    // The filler's CPF is typed as bare digits and the other two CPFs with punctuation, so both
    // forms go through the masks.
    digita("txtPCPF", "11144477735");
    digita("txtPFuncao", "Técnica");
    digita("txtPTelefone", "3333-0001");
    digita("txtcNome", "Carla Contadora");
    digita("txtCCpf", "390.533.447-05");
    digita("txtCTelefone", "3333-0002");
    // The birth date is typed as ddmmyyyy digits into the masked box. It is stored as 1970-12-31
    // and shown again as 31/12/1970.
    digita("txtCData_Nascimento", "31121970");
    w.combo("txtCEstado_Civil")->setCurrentText("Viúvo (a)");
    digita("txtCLogradouro", "Rua C, 3");
    digita("txtCBairro", "Centro");
    digita("txtCCidade", "Alto do Vale");
    digita("txtCCEP", "12345-000");
    w.combo("txtCUF")->setCurrentText("QZ");
}
} // namespace

// The installation is rebuilt for every slot in init. cleanup makes a slot fail when a modal
// window ran without a queued script or a file dialog went unanswered, so each test must queue
// exactly the dialogues it causes.
class TestConfSistema : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
    // Set as KOVA_PREVIOUS_HOME in init. criaAnoAnterior places folder 10001 with its Kova.mdb
    // inside it.
    QString anterior; // previous year's installation

    // The state of the first run once start-up has opened the program database.
    void primeiroAcesso()
    {
        // Opens the installation's data.mdb under kConexaoSistema and sets the first-run globals
        // without going through AbreBancos. Tests that build frmConfSistema directly call this
        // first.
        QVERIFY(Db::openExisting(kConexaoSistema, inst->file("data.mdb")));
        gNomeBanco = "Kova.mdb";
        gPrimeiroAcesso = true;
    }

    // The configuration window on the first run, with a body chosen from the catalogue.
    void escolheNovoOrgao(frmConfSistema &w, const QString &pasta = "10001")
    {
        // The catalogue that cmdLoc opens is modal, so the script that picks the folder is queued
        // before the click, and the click returns once the script has run.
        queueModalScript(test::escolheNoCatalogo(pasta));
        w.cmdLoc->click();
    }

    // For example, bancoAnterior() is anterior + "/10001/Kova.mdb", the path where the import
    // looks by default.
    QString bancoAnterior(const QString &pasta = "10001") const { return QDir(anterior).filePath(pasta + "/Kova.mdb"); }

    // A previous year's body database of the body, with its configuration of 2003.
    void criaAnoAnterior(const QString &codigo = "P001")
    {
        // Copies the template body database to the default previous-year path. It stores a key
        // with code 'codigo' and revision '007', and for each bimester one row per person whose
        // name carries the bimester, so the import tests can tell which row was taken.
        QVERIFY(QDir().mkpath(QDir(anterior).filePath("10001")));
        QVERIFY(QFile::copy(inst->file("data/Kova.mdb"), bancoAnterior()));
        const QString db = bancoAnterior();
        // Complemento is NULL on purpose: importFromTheDefaultFolderTwice checks that it arrives
        // as NULL, not as an empty text.
        QVERIFY(test::Installation::execOn(
            db,
            "INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual, CGC, Logradouro, Complemento, "
            "CEP, Bairro, Cidade, UF) VALUES (?, '4.0', '007', '11222333000181', 'Rua d''Água, 10', NULL, '12345-000', "
            "'Centro', 'São João', 'QZ')",
            {codigo}));
        // 200401 is not of 2003. importFromTheDefaultFolderTwice expects the 200306 rows, the
        // latest of that year, to become the current bimester's rows.
        for (const char *bim : {"200305", "200306", "200401"}) {
            const QString nome = QStringLiteral("Informante ") + bim;
            QVERIFY(test::Installation::execOn(
                db,
                "INSERT INTO tabResponsavelInformacao (BimReferencia, Nome, CPF, Funcao, ID, Email, Telefone, Celular, "
                "Logradouro, Complemento, CEP, Bairro, Cidade, UF) VALUES (?, ?, '52998224725', 'VICE-PREFEITO', NULL, "
                "NULL, '3333', NULL, 'Rua I', NULL, '12345-000', 'Centro', 'São João', 'QZ')",
                {bim, nome}));
            QVERIFY(test::Installation::execOn(
                db,
                "INSERT INTO tabResponsavelPreenchimento (BimReferencia, Nome, CPF, Funcao, Telefone, UF) "
                "VALUES (?, ?, '11144477735', 'Técnico', '3334', 'QZ')",
                {bim, QStringLiteral("Preenchedor ") + bim}));
            QVERIFY(test::Installation::execOn(
                db,
                "INSERT INTO tabResponsavelContabilidade (BimReferencia, CPF, Nome, Telefone, Data_Nascimento, "
                "Estado_Civil, Logradouro, Bairro, Cidade, CEP, UF) VALUES (?, '39053344705', ?, '3335', '1965-07-04', "
                "'Casado (a)', 'Rua C', 'Centro', 'São João', '12345-000', 'QZ')",
                {bim, QStringLiteral("Contador ") + bim}));
        }
    }

private slots:
    // Each slot starts from a new installation with no queued modal scripts, no shutdown requests
    // and no file-dialog answerer. The clock is fixed at kHoje 09:30. Registering the shell and
    // import windows lets WindowRegistry create them by name.
    void init()
    {
        inst = std::make_unique<test::Installation>();
        QVERIFY(inst->ok());
        clearModalScripts();
        zeraPedidosEncerramento();
        setOpenFileAnswerer({});
        setClock([] { return QDateTime(kHoje, QTime(9, 30)); });
        HelpSystem::setHelpFolder(inst->file("help"));
        registraJanelasShell();
        registraJanelasImportacao();
        anterior = inst->file("KOVA 2003");
        // The previous-year lookups then use the installation's "KOVA 2003" folder.
        // previousYearFolderSetting shows that bancoKovaAnterior follows this variable.
        qputenv("KOVA_PREVIOUS_HOME", anterior.toLocal8Bit());
    }

    void cleanup()
    {
        // Fails the slot when a modal window ran without a script or a file dialog had no answer.
        // Then it resets the answerer and the variable, removes the two registrations and drops
        // the installation.
        QCOMPARE(unscriptedModalRuns(), 0);
        QCOMPARE(unansweredFileDialogs(), 0);
        setOpenFileAnswerer({});
        qunsetenv("KOVA_PREVIOUS_HOME");
        WindowRegistry::remove("frmConfSistema");
        WindowRegistry::remove("frmControleMov");
        inst.reset();
    }

    // --- The first run -------------------------------------------------------------------

    void firstRunEndToEnd()
    {
        // AbreBancos runs the first-run start-up, and its configuration window is modal. The whole
        // dialogue therefore happens in the queued script, and the checks after AbreBancos read
        // what closing saved.
        MessageRecorder rec;
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmConfSistema &>(d);
            QCOMPARE(w.windowTitle(), QStringLiteral("Configuração do Sistema"));
            QVERIFY(w.txtCod->text().isEmpty());
            QCOMPARE(w.TabConf->currentIndex(), 0);
            // On opening, the first page is in front and the focus is on the import button, not on
            // a box.
            QCOMPARE(w.focusWidget(), w.cmdImportar);
            // Choosing the body creates its folder and database and writes the key row before any
            // field is typed; the checks below run right after the choice.
            escolheNovoOrgao(w);
            // The body's folder and database come from the template; its first bimester is open.
            QVERIFY(QFile::exists(inst->file("10001/Kova.mdb")));
            QVERIFY(Db::isOpen(kConexaoOrgao));
            QCOMPARE(valor(dbOrgao(), "SELECT Codigo_tabOrgaos || ' ' || VersaoAtualAplicativo || ' ' || RevisaoAtual "
                                      "FROM tabChave"),
                     QStringLiteral("P001 5.0 003"));
            // The only movement row is bimester 200401, opened on kHoje and marked ABERTO.
            QCOMPARE(linhas(dbOrgao(), "tabControleMovimento"),
                     QStringList{"200401|2004-02-10|<nulo>|<nulo>|ABERTO|<nulo>"});
            QCOMPARE(gBimReferencia, QStringLiteral("200401"));
            QVERIFY(!gPrimeiroAcesso);
            QCOMPARE(w.txtCod->text(), QStringLiteral("P001"));
            QCOMPARE(w.txtOrgao->text(), QStringLiteral("PREFEITURA MUNICIPAL DE ALTO DO VALE"));
            QVERIFY(w.caixa("txtINome")->text().isEmpty());
            // The body's state comes filled in, while the informant's state combo has no choice
            // yet.
            QCOMPARE(w.combo("cmbUF")->currentText(), QStringLiteral("QZ"));
            QCOMPARE(w.combo("txtIUF")->currentIndex(), -1);
            // A body just picked counts as new. This decides which questions closing asks, as
            // newBodyMissingFields shows.
            QVERIFY(w.orgaoNovo());
            preencheTudo(w);
            // With every field filled, Fechar saves without a word and hides the window.
            w.cmdFechar->click();
            QVERIFY(!w.isVisible());
        });
        QCOMPARE(AbreBancos(), Abertura::Abertos);
        QCOMPARE(VerificaVersao(), false); // the revision is stamped: start-up goes on to the login
        QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
        // The data folder is kept with a leading and a trailing slash.
        QCOMPARE(gPastaDados, QStringLiteral("/10001/"));
        // The third message is the one about the new folder, so its index is 2.
        QCOMPARE(rec.texts().size(), 3); // the two first-run messages and the new folder; closing saves silently
        QVERIFY(rec.texts()[2].startsWith("O programa KOVA criou uma pasta"));
        QCOMPARE(pedidosEncerramento(), 0);

        // The CNPJ is stored as digits, and the untyped Complemento, CEP and Bairro are stored as
        // empty texts, not NULL, as the four bars show.
        QCOMPARE(linhas(dbOrgao(), "tabChave"),
                 QStringList{"P001|5.0|003|11222333000181|Praça D'Ouro, 7||||São João D'Oeste|QZ"});
        // The informant's CPF is stored without its mask, Funcao comes from the combo, and every
        // untyped box is saved as an empty text.
        QCOMPARE(linhas(dbOrgao(), "tabResponsavelInformacao"),
                 QStringList{"200401|José D'Ávila Conceição|52998224725|PREFEITO|||(99) 3333-0000|||||||"});
        QCOMPARE(valor(dbOrgao(), "SELECT Nome || '|' || CPF || '|' || Funcao FROM tabResponsavelPreenchimento "
                                  "WHERE BimReferencia = '200401'"),
                 QStringLiteral("Beatriz Sant'Anna|11144477735|Técnica"));
        // The birth date typed as 31121970 is stored in ISO form.
        QCOMPARE(valor(dbOrgao(), "SELECT CPF || '|' || Data_Nascimento || '|' || Estado_Civil || '|' || UF "
                                  "FROM tabResponsavelContabilidade WHERE BimReferencia = '200401'"),
                 QStringLiteral("39053344705|1970-12-31|Viúvo (a)|QZ"));
    }

    // Saving the first run's configuration, before anybody logs in, offers the previous year's
    // data and opens the migration without a permission check.
    void firstRunOffersTheMigrationBeforeAnyLogin()
    {
        // The first answerYes goes to the question about importing the 2003 data. The nested
        // script must be queued before the save, because the migration window it handles is modal
        // and opens during the click.
        MessageRecorder rec;
        bool migracao = false;
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmConfSistema &>(d);
            escolheNovoOrgao(w);
            preencheTudo(w);
            rec.answerYes();
            queueModalScript([&](QDialog &m) {
                // The migration window is recognised by a child named frmImpDados2003. It is
                // rejected so that the save returns and Fechar can run.
                migracao = m.findChild<QWidget *>("frmImpDados2003") != nullptr;
                m.reject();
            });
            w.cmdAplicarConf->click();
            w.cmdFechar->click();
        });
        QCOMPARE(AbreBancos(), Abertura::Abertos);
        // An empty gUsuario after start-up shows that the migration was offered before any login.
        QVERIFY(gUsuario.isEmpty());
        QVERIFY(rec.contains("Deseja importar os dados do programa KOVA 2003?"));
        QVERIFY(migracao);
    }

    void firstRunClosedWithoutBodyEndsTheProgram()
    {
        MessageRecorder rec;
        // Fechar with no body chosen ends start-up with Encerrar and records exactly one shutdown
        // request.
        queueModalScript([](QDialog &d) { dynamic_cast<frmConfSistema &>(d).cmdFechar->click(); });
        QCOMPARE(AbreBancos(), Abertura::Encerrar);
        QCOMPARE(rec.texts().size(), 2); // only the two first-run messages
        QCOMPARE(pedidosEncerramento(), 1);

        // A catalogue closed without a choice leaves the window without a body as well.
        resetProgramState();
        primeiroAcesso();
        frmConfSistema w;
        // The catalogue's own Fechar button closes it without a choice.
        queueModalScript([](QDialog &d) { d.findChild<QPushButton *>("cmdFechar")->click(); });
        w.cmdLoc->click();
        QVERIFY(w.txtCod->text().isEmpty());
        QVERIFY(!Db::isOpen(kConexaoOrgao));
        // ValidaCampos refuses with the body message and puts the focus on cmdLoc, the only way to
        // fill the code.
        QVERIFY(!w.ValidaCampos());
        QCOMPARE(rec.lastText(), QStringLiteral("Impossível gravar: \nUm órgão deve ser selecionado."));
        QCOMPARE(w.focusWidget(), w.cmdLoc);
    }

    // The code box shows the body chosen with "...": a user who clicks into it and types changes
    // nothing, before or after the choice, and the box looks locked beside the boxes that take
    // typing.
    void bodyCodeComesFromThePicker()
    {
        MessageRecorder rec;
        primeiroAcesso();
        frmConfSistema w;
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // fundo samples one pixel near the right edge at mid height as the box's background. The
        // code box must differ from an editable box and look like the locked body name box.
        const auto fundo = [](QLineEdit *c) { return c->grab().toImage().pixelColor(c->width() - 4, c->height() / 2); };
        QVERIFY(fundo(w.txtCod) != fundo(w.caixa("txtCGC")));
        QCOMPARE(fundo(w.txtOrgao), fundo(w.txtCod));
        // The code box takes the focus from a click, yet the keys typed into it leave its text
        // unchanged.
        QTest::mouseClick(w.txtCod, Qt::LeftButton);
        QVERIFY(w.txtCod->hasFocus());
        test::digita(w.txtCod, "P001");
        QVERIFY(w.txtCod->text().isEmpty());
        // After a real choice the box shows P001, and typing still changes nothing.
        escolheNovoOrgao(w);
        QCOMPARE(w.txtCod->text(), QStringLiteral("P001"));
        QTest::mouseClick(w.txtCod, Qt::LeftButton);
        test::digita(w.txtCod, "X");
        QCOMPARE(w.txtCod->text(), QStringLiteral("P001"));
        QCOMPARE(w.txtOrgao->text(), QStringLiteral("PREFEITURA MUNICIPAL DE ALTO DO VALE"));
    }

    // --- Closing with missing fields -------------------------------------------------------

    void newBodyMissingFields_data()
    {
        // The answer given to the deletion question after No to going on typing.
        QTest::addColumn<bool>("exclui");
        QTest::newRow("keeps the body") << false;
        QTest::newRow("deletes the body") << true;
    }

    void newBodyMissingFields()
    {
        QFETCH(bool, exclui);
        primeiroAcesso();
        MessageRecorder rec;
        frmConfSistema w;
        // The script runs inside runModal(w), so the window is modal while it is closed twice.
        queueModalScript([&](QDialog &) {
            escolheNovoOrgao(w);
            test::digita(w.caixa("txtINome"), "Ana");
            // Yes: the window stays, on the tab of the failed test.
            rec.answerYes();
            w.cmdFechar->click();
            QVERIFY(w.isVisible());
            QCOMPARE(w.TabConf->currentIndex(), 0);
            // Only entries 1 and 2 are checked: the failed body check and the question. The first
            // recorded message is left unchecked.
            QCOMPARE(rec.shown().size(), 3);
            QCOMPARE(rec.shown()[1].text, QStringLiteral("Campo Obrigatório do cadastro do órgão deve ser informado."));
            QCOMPARE(rec.shown()[2].text, QStringLiteral("Foram encontrados erros na configuração do órgão.\nDeseja "
                                                         "continuar com a digitação dos dados ?"));
            QCOMPARE(rec.shown()[2].title, QStringLiteral("KOVA - Coleta"));
            QCOMPARE(pedidosEncerramento(), 0);
            rec.clear();
            // The second close answers No to going on typing, then Yes or No to deleting the body,
            // as the row says.
            rec.answerNo();
            rec.answer(exclui ? MsgAnswer::Yes : MsgAnswer::No);
            w.cmdFechar->click();
        });
        runModal(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(rec.shown().size(), 3);
        QCOMPARE(rec.shown()[2].text, QStringLiteral("Você optou por não digitar os dados agora. Deseja excluir o órgão "
                                                     "cadastrado ?\n\nEsta operação irá apagar qualquer informação que "
                                                     "tenha sido cadastrada."));
        // Either answer ends the program.
        QCOMPARE(pedidosEncerramento(), 1);
        // The data folder is cleared whatever the answer.
        QVERIFY(gPastaDados.isEmpty());
        // Only Yes removes the body's folder and its OrgaosCad row. data.mdb and the data template
        // folder stay in every case.
        QCOMPARE(QDir(inst->file("10001")).exists(), !exclui);
        QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(),
                 exclui ? 0 : 1);
        QVERIFY(QFile::exists(inst->file("data.mdb")));
        QVERIFY(QDir(inst->file("data")).exists());
        if (!exclui)
            QCOMPARE(test::Installation::queryOn(inst->file("10001/Kova.mdb"), "SELECT count(*) FROM "
                                                                               "tabResponsavelInformacao")
                         .toInt(),
                     0); // nothing of the incomplete configuration was saved
    }

    void deletionOnlyInsideTheProgramFolder_data()
    {
        // Values stored as the body's Pasta_Dados before it is deleted: the parent folder, an
        // empty text, a path that climbs out through "..", and a link to a folder outside the
        // installation.
        QTest::addColumn<QString>("pasta");
        QTest::newRow("parent") << "..";
        QTest::newRow("empty") << "";
        QTest::newRow("nested path") << "10001/../..";
        QTest::newRow("link to another folder") << "ligacao";
    }

    void deletionOnlyInsideTheProgramFolder()
    {
        QFETCH(QString, pasta);
        // fora holds a marker file that must survive. The link "ligacao" inside the installation
        // points to fora.
        QTemporaryDir fora;
        QFile marca(QDir(fora.path()).filePath("guardado.txt"));
        QVERIFY(marca.open(QIODevice::WriteOnly));
        marca.close();
        QVERIFY(QFile::link(fora.path(), inst->file("ligacao")));
        primeiroAcesso();
        MessageRecorder rec;
        frmConfSistema w;
        queueModalScript([&](QDialog &) {
            escolheNovoOrgao(w);
            // Pasta_Dados is rewritten after the body is chosen, so the deletion works from the
            // row's value.
            QVERIFY(execSql(dbSistema(), "UPDATE OrgaosCad SET Pasta_Dados = ?", {pasta}));
            // No to going on typing, then Yes to deleting the body.
            rec.answerNo();
            rec.answerYes();
            w.cmdFechar->click();
        });
        runModal(w);
        // The deletion is refused with error 75 titled "Erro". The body's database, data.mdb, the
        // marker and the catalogue row all remain, and the program still ends.
        QVERIFY(rec.lastText().startsWith("75 - Erro de acesso à arquivo ou pasta"));
        QCOMPARE(rec.shown().last().title, QStringLiteral("Erro"));
        QVERIFY(QFile::exists(inst->file("10001/Kova.mdb")));
        QVERIFY(QFile::exists(inst->file("data.mdb")));
        QVERIFY(QFile::exists(marca.fileName()));
        QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(), 1);
        QCOMPARE(pedidosEncerramento(), 1);
    }

    // A body registered on a folder that was there before: deleting the new body takes its row
    // away but never the folder or the files in it.
    void existingFolderIsNeverDeleted()
    {
        // The folder and its database exist before the body is chosen, together with a notas.txt
        // that belongs to nobody.
        QVERIFY(QDir().mkpath(inst->file("10001")));
        QVERIFY(QFile::copy(inst->file("data/Kova.mdb"), inst->file("10001/Kova.mdb")));
        QFile notas(inst->file("10001/notas.txt"));
        QVERIFY(notas.open(QIODevice::WriteOnly));
        notas.close();
        primeiroAcesso();
        MessageRecorder rec;
        frmConfSistema w;
        queueModalScript([&](QDialog &) {
            escolheNovoOrgao(w);
            QCOMPARE(w.txtCod->text(), QStringLiteral("P001"));
            rec.answerNo();  // do not go on typing
            rec.answerYes(); // delete the body
            w.cmdFechar->click();
        });
        runModal(w);
        QVERIFY(rec.contains("Você optou por não digitar os dados agora."));
        QCOMPARE(pedidosEncerramento(), 1);
        // The catalogue row goes, while notas.txt and the database stay.
        QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(), 0);
        QVERIFY(notas.exists());
        QVERIFY(QFile::exists(inst->file("10001/Kova.mdb")));
    }

    void existingBodyMissingFieldsKeepsItsData()
    {
        // configuraOrgao stores a complete configuration. Emptying the filler's phone makes only
        // the third group's check fail.
        inst->addBody("P001", "10001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        QVERIFY(inst->openBody());
        QVERIFY(execSql(dbOrgao(), "UPDATE tabResponsavelPreenchimento SET Telefone = ''"));
        const QStringList antes = configuracao();
        test::JanelaPrincipalFalsa principal;
        MessageRecorder rec;
        // The window is created through WindowRegistry as the program does it, so
        // JanelaPrincipalFalsa counts what the window does to the main window.
        std::unique_ptr<QWidget> janela(WindowRegistry::create("frmConfSistema"));
        auto &w = dynamic_cast<frmConfSistema &>(*janela);
        queueModalScript([&](QDialog &) {
            QVERIFY(!w.orgaoNovo());
            QCOMPARE(w.caixa("txtPNome")->text(), QStringLiteral("Beto Digitador"));
            // The name is changed in the box but never saved. The snapshot comparison below proves
            // that closing after a failed check writes nothing.
            w.caixa("txtINome")->setText("Alterado sem gravar");
            // No to going on typing. For a body that is not new, no deletion question follows, so
            // only the two texts below are shown.
            rec.answerNo();
            w.cmdFechar->click();
        });
        runModal(w);
        QCOMPARE(rec.texts(),
                 (QStringList{"Campos Obrigatórios do responsável pelo preenchimento devem ser informados.",
                              "Foram encontrados erros na configuração do órgão.\nDeseja continuar com a digitação dos "
                              "dados ?"}));
        // Tab 2 is the filler's page, where the failed check is.
        QCOMPARE(w.TabConf->currentIndex(), 2);
        QCOMPARE(configuracao(), antes);
        QCOMPARE(pedidosEncerramento(), 0);
        QVERIFY(QFile::exists(inst->file("10001/Kova.mdb")));
        QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
        QCOMPARE(principal.menus, 0); // the same body: nothing to refresh
    }

    // --- Closing and saving with every field filled ----------------------------------------

    void savingAndClosing()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        MessageRecorder rec;
        std::unique_ptr<QWidget> janela(WindowRegistry::create("frmConfSistema"));
        auto &w = dynamic_cast<frmConfSistema &>(*janela);
        queueModalScript([&](QDialog &) {
            preencheTudo(w);
            w.cmdAplicarConf->click();
            // Applying saves with a message titled "Mensagem do Sistema" and leaves the window
            // open.
            QCOMPARE(rec.texts(), QStringList{"Configurações Salvas com Sucesso."});
            QCOMPARE(rec.shown()[0].title, QStringLiteral("Mensagem do Sistema"));
            QVERIFY(w.isVisible());
            const QStringList gravado = configuracao();
            // Loading the saved rows and closing writes them back unchanged, without a message.
            w.CarregaConfiguracao();
            QCOMPARE(w.caixa("txtCGC")->text(), QStringLiteral("11.222.333/0001-81"));
            QCOMPARE(w.caixa("txtICPF")->text(), QStringLiteral("52998224725"));
            QCOMPARE(w.caixa("txtCData_Nascimento")->text(), QStringLiteral("31/12/1970"));
            QCOMPARE(w.combo("txtCEstado_Civil")->currentText(), QStringLiteral("Viúvo (a)"));
            rec.clear();
            w.cmdFechar->click();
            QVERIFY(rec.shown().isEmpty());
            QCOMPARE(configuracao(), gravado);
        });
        runModal(w);
        QVERIFY(!w.isVisible());
        QCOMPARE(pedidosEncerramento(), 0);
    }

    void everyWayOfClosingChecksAndSaves_data()
    {
        // How the window is closed: its Fechar button, the Escape key, or close() as the window
        // frame would do it.
        QTest::addColumn<QString>("modo");
        QTest::newRow("Fechar") << "botao";
        QTest::newRow("Esc") << "esc";
        QTest::newRow("window frame") << "janela";
    }

    void everyWayOfClosingChecksAndSaves()
    {
        QFETCH(QString, modo);
        inst->addBody("P001", "10001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        QVERIFY(inst->openBody());
        MessageRecorder rec;
        frmConfSistema w;
        w.show();
        auto fecha = [&] {
            if (modo == "botao")
                w.cmdFechar->click();
            else if (modo == "esc")
                QTest::keyClick(&w, Qt::Key_Escape);
            else
                w.close();
        };
        // A missing field: the question comes whatever the way of closing; Yes keeps the window.
        w.caixa("txtITelefone")->clear();
        // Yes to going on typing, so the window must stay.
        rec.answerYes();
        fecha();
        QVERIFY(w.isVisible());
        // Two texts: the informant's failed check and the question. Tab 1 is the informant's page.
        QCOMPARE(rec.texts().size(), 2);
        QCOMPARE(w.TabConf->currentIndex(), 1);
        // Filled again: the window closes and saves what was typed.
        test::digita(w.caixa("txtITelefone"), "3333-9999");
        rec.clear();
        fecha();
        QVERIFY(!w.isVisible());
        QVERIFY(rec.shown().isEmpty());
        // The phone retyped before the silent close is what is stored.
        QCOMPARE(valor(dbOrgao(), "SELECT Telefone FROM tabResponsavelInformacao"), QStringLiteral("3333-9999"));
    }

    // The texts are written straight into the tables. They must show in the combos and be written
    // back by SalvaConfiguracao exactly as they were.
    void storedTextsOutsideTheListsAreKept()
    {
        inst->addBody("P001", "10001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        QVERIFY(inst->openBody());
        QVERIFY(execSql(dbOrgao(), "UPDATE tabResponsavelInformacao SET Funcao = 'VICE-PREFEITO'"));
        QVERIFY(execSql(dbOrgao(), "UPDATE tabResponsavelContabilidade SET Estado_Civil = 'União estável'"));
        const QStringList antes = configuracao();
        frmConfSistema w;
        QCOMPARE(w.combo("cmbFuncao")->currentText(), QStringLiteral("VICE-PREFEITO"));
        QCOMPARE(w.combo("txtCEstado_Civil")->currentText(), QStringLiteral("União estável"));
        QVERIFY(w.SalvaConfiguracao());
        QCOMPARE(configuracao(), antes);
        // The lists themselves.
        QCOMPARE(w.combo("cmbFuncao")->count(), 7);
        QCOMPARE(w.combo("cmbFuncao")->itemText(2), QStringLiteral("PRESIDENTE DE CÂMARA"));
        QCOMPARE(w.combo("txtPUF")->findText("QZ") >= 0, true);
        QStringList ufs;
        // The state list is checked to be in ascending text order by comparing it with a sorted
        // copy.
        for (int i = 0; i < w.combo("cmbUF")->count(); ++i) ufs << w.combo("cmbUF")->itemText(i);
        QStringList ordenadas = ufs;
        ordenadas.sort();
        QCOMPARE(ufs, ordenadas);
        // Every column of the three persons has its box.
        QVERIFY(w.caixa("txtPFuncao"));
        QVERIFY(w.caixa("txtIRG") && w.caixa("txtCRG") && w.caixa("txtCEMail"));
    }

    // After the full fill, every box still empty gets a text, and every combo without a choice
    // gets its first item. No stored field may then be empty or NULL, so a table column that no
    // box feeds would show up.
    void everyColumnHasItsBox()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        preencheTudo(w);
        for (QLineEdit *c : w.TabConf->findChildren<QLineEdit *>())
            if (maskedText(c).isEmpty()) c->setText(c->inputMask().isEmpty() ? c->objectName() : QStringLiteral("12345678"));
        for (QComboBox *c : w.TabConf->findChildren<QComboBox *>())
            if (c->currentIndex() < 0) c->setCurrentIndex(0);
        QVERIFY(w.SalvaConfiguracao());
        for (const QString &linha : configuracao())
            QVERIFY2(!linha.split(u'|').contains("") && !linha.contains("<nulo>"), qPrintable(linha));
        // Four rows: one in each of the four tables.
        QCOMPARE(configuracao().size(), 4);
    }

    // The trigger makes every insert into tabResponsavelContabilidade fail. Comparing with the
    // snapshot shows that the key and the other persons written in the same save are undone too.
    void saveIsOneTransaction()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        QVERIFY(execSql(dbOrgao(), "CREATE TRIGGER falha BEFORE INSERT ON tabResponsavelContabilidade "
                                   "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END"));
        const QStringList antes = configuracao();
        MessageRecorder rec;
        frmConfSistema w;
        preencheTudo(w);
        // The click handler is called directly. A single error message follows, naming SQLite as
        // its origin and giving the reason in the program's words.
        w.cmdAplicarConf_Click();
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(rec.lastText().startsWith("Erro ao tentar Gravar dados de Configuração do KOVA 2004.\nOrigem.: SQLite"));
        QVERIFY(rec.lastText().contains("O registro não atende às regras do banco de dados."));
        QCOMPARE(configuracao(), antes);
    }

    // --- The order of the checks -----------------------------------------------------------

    void validaCamposOrder_data()
    {
        // caixa is the box changed. texto is what is typed, and "-" leaves a combo without a
        // choice. mensagem is the expected message, where empty means ValidaCampos passes. aba and
        // foco are the expected tab and focused box.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("texto"); // "-" empties a combo
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("foco");
        const QString orgao = "Campo Obrigatório do cadastro do órgão deve ser informado.";
        const QString info = "Campos Obrigatórios do responsável pelas informações devem ser informados.";
        const QString preen = "Campos Obrigatórios do responsável pelo preenchimento devem ser informados.";
        const QString cont = "Campos Obrigatórios do responsável pela contabilidade devem ser informados.";
        // Group checks put the focus on the group's name box, but a failed CPF or CGC check digit
        // focuses the document box itself.
        QTest::newRow("cnpj") << "txtCGC" << "" << orgao << 0 << "txtCGC";
        QTest::newRow("cnpj check digits") << "txtCGC" << "11.222.333/0001-80" << "O número de CGC é inválido." << 0
                                           << "txtCGC";
        // An empty message together with tab -1 means the check passes.
        QTest::newRow("body address is optional") << "txtEndereco" << "" << "" << -1 << "";
        QTest::newRow("informant name") << "txtINome" << "" << info << 1 << "txtINome";
        QTest::newRow("informant cpf") << "txtICPF" << "" << info << 1 << "txtINome";
        QTest::newRow("informant phone") << "txtITelefone" << "" << info << 1 << "txtINome";
        // A name of spaces passes for the informant, while the same text fails for the accountant
        // in the row below.
        QTest::newRow("informant blank name passes") << "txtINome" << "   " << "" << -1 << "";
        QTest::newRow("informant cpf check digits") << "txtICPF" << "111.111.111-11" << "O número de CPF é inválido."
                                                    << 1 << "txtICPF";
        QTest::newRow("filler phone") << "txtPTelefone" << "" << preen << 2 << "txtPNome";
        QTest::newRow("filler cpf wrong length") << "txtPCPF" << "1114447773" << "O número de CPF é inválido." << 2
                                                 << "txtPCPF";
        QTest::newRow("accountant blank name") << "txtcNome" << "   " << cont << 3 << "txtcNome";
        QTest::newRow("accountant no birth date") << "txtCData_Nascimento" << "" << cont << 3 << "txtcNome";
        // A partial date such as 3112 counts as missing.
        QTest::newRow("accountant partial birth date") << "txtCData_Nascimento" << "3112" << cont << 3 << "txtcNome";
        QTest::newRow("accountant impossible birth date") << "txtCData_Nascimento" << "31021970" << cont << 3
                                                          << "txtcNome";
        QTest::newRow("accountant civil state") << "txtCEstado_Civil" << "-" << cont << 3 << "txtcNome";
        QTest::newRow("accountant state") << "txtCUF" << "-" << cont << 3 << "txtcNome";
        QTest::newRow("accountant address") << "txtCLogradouro" << " " << cont << 3 << "txtcNome";
        QTest::newRow("accountant postal code") << "txtCCEP" << "" << cont << 3 << "txtcNome";
        // 39053344700 differs from the valid 39053344705 in its last check digit.
        QTest::newRow("accountant cpf") << "txtCCpf" << "39053344700" << "O número de CPF é inválido." << 3 << "txtCCpf";
    }

    void validaCamposOrder()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(int, aba);
        QFETCH(QString, foco);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        preencheTudo(w);
        // A later group with a gap too: the first failing test is the one reported.
        if (aba >= 0 && aba < 3) w.caixa("txtCCidade")->clear();
        // A combo is left with no choice; any other box is cleared and then typed into. "-" is
        // only listed for combos, so it is never typed.
        if (QComboBox *c = w.combo(caixa))
            c->setCurrentIndex(-1);
        else {
            w.caixa(caixa)->clear();
            test::digita(w.caixa(caixa), texto);
        }
        MessageRecorder rec;
        // The check starts from tab 0, so any move to the expected tab is made by ValidaCampos
        // itself.
        w.TabConf->setCurrentIndex(0);
        const bool ok = w.ValidaCampos();
        QCOMPARE(ok, mensagem.isEmpty());
        if (ok) {
            QVERIFY(rec.shown().isEmpty());
            return;
        }
        QCOMPARE(rec.texts(), QStringList{mensagem});
        QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
        // The refusal is an Information box titled "Erro".
        QCOMPARE(rec.shown()[0].icon, MsgIcon::Information);
        QCOMPARE(w.TabConf->currentIndex(), aba);
        QCOMPARE(w.focusWidget()->objectName(), foco);
    }

    // --- Leaving the boxes -----------------------------------------------------------------

    void leavingDocumentBoxes_data()
    {
        // digitado is typed, resultado is the box's text after leaving it, and mensagem is the
        // message expected. Valid numbers get their punctuation; invalid ones, including an empty
        // box, are emptied and reported.
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("mensagem");
        const QString cpf = "O número de CPF é inválido.";
        const QString cgc = "O número de CGC é inválido.";
        QTest::newRow("cpf digits") << "txtICPF" << "52998224725" << "529.982.247-25" << "";
        QTest::newRow("cpf masked") << "txtPCPF" << "111.444.777-35" << "111.444.777-35" << "";
        QTest::newRow("cpf empty") << "txtCCpf" << "" << "" << cpf;
        QTest::newRow("cpf check digit") << "txtICPF" << "52998224726" << "" << cpf;
        // A CPF of one repeated digit is refused.
        QTest::newRow("cpf all equal") << "txtICPF" << "222.222.222-22" << "" << cpf;
        QTest::newRow("cpf short") << "txtICPF" << "5299822472" << "" << cpf;
        QTest::newRow("cnpj digits") << "txtCGC" << "11222333000181" << "11.222.333/0001-81" << "";
        QTest::newRow("cnpj check digit") << "txtCGC" << "11.222.333/0001-82" << "" << cgc;
        // An all-zero CNPJ is refused.
        QTest::newRow("cnpj zeros") << "txtCGC" << "00000000000000" << "" << cgc;
        QTest::newRow("cnpj empty") << "txtCGC" << "" << "" << cgc;
    }

    void leavingDocumentBoxes()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, resultado);
        QFETCH(QString, mensagem);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        QLineEdit *c = w.caixa(caixa);
        QVERIFY(entraNaCaixa(w, c));
        test::digita(c, digitado);
        MessageRecorder rec;
        // Tab moves the focus to the next control, which is what triggers the check.
        QTest::keyClick(c, Qt::Key_Tab); // leaves the box
        QVERIFY(!c->hasFocus());
        // Checked once the focus has arrived in the next box.
        QTRY_COMPARE(c->text(), resultado);
        QTRY_COMPARE(rec.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
    }

    void leavingTheBirthDate_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("resultado");
        QTest::addColumn<QString>("mensagem");
        // A real leap day, 29021960, becomes 29/02/1960.
        QTest::newRow("whole date") << "29021960" << "29/02/1960" << "";
        QTest::newRow("nothing typed") << "" << "" << "";
        // A date that is not a real one empties the box: it never becomes today's date.
        QTest::newRow("partial") << "2902" << "" << "Data Inválida.";
        QTest::newRow("no such day") << "30021960" << "" << "Data Inválida.";
        QTest::newRow("31 February") << "31021970" << "" << "Data Inválida.";
        // A year before 1900 gets its own message and also empties the box.
        QTest::newRow("before 1900") << "31121899" << "" << "A Data não pode ser Antes de 1900.";
    }

    void leavingTheBirthDate()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, resultado);
        QFETCH(QString, mensagem);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        QLineEdit *data = w.caixa("txtCData_Nascimento");
        test::digita(data, digitado);
        MessageRecorder rec;
        // Calls the leave handler directly instead of moving the focus, and compares the text
        // without mask signs.
        w.saiDataNascimento();
        QCOMPARE(maskedText(data), resultado);
        QCOMPARE(rec.texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }

    // An impossible birth date typed in a complete configuration: the box is emptied when it is
    // left, and the save is refused until a real date is typed.
    void impossibleBirthDateIsNotSaved()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        preencheTudo(w);
        QLineEdit *data = w.caixa("txtCData_Nascimento");
        QVERIFY(entraNaCaixa(w, data));
        data->selectAll();
        test::digita(data, "31021970");
        MessageRecorder rec;
        QTest::keyClick(data, Qt::Key_Tab);
        QTRY_COMPARE(maskedText(data), QString());
        QCOMPARE(rec.texts(), QStringList{"Data Inválida."});
        // The save then fails on the accountant's group, and the accountant's table stays empty.
        w.cmdAplicarConf->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Campos Obrigatórios do responsável pela contabilidade devem ser informados."));
        QCOMPARE(test::Installation::queryOn(inst->file("10001/Kova.mdb"), "SELECT count(*) FROM tabResponsavelContabilidade")
                     .toInt(),
                 0);
        // After a real date is typed and the box is left, the save succeeds and the date is stored
        // in ISO form.
        data->setFocus(Qt::TabFocusReason);
        test::digita(data, "28021970");
        QTest::keyClick(data, Qt::Key_Tab);
        w.cmdAplicarConf->click();
        QCOMPARE(rec.lastText(), QStringLiteral("Configurações Salvas com Sucesso."));
        QCOMPARE(test::Installation::queryOn(inst->file("10001/Kova.mdb"),
                                             "SELECT Data_Nascimento FROM tabResponsavelContabilidade")
                     .toString(),
                 QStringLiteral("1970-02-28"));
    }

    // --- Another body ----------------------------------------------------------------------

    void choosingAnotherBodyRefreshesTheProgram()
    {
        inst->addBody("P001", "10001");
        inst->addBody("C001", "20001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        // The chosen body is on another bimester than the body open now.
        const QString camara = inst->file("20001/Kova.mdb");
        QVERIFY(test::configuraOrgao(camara, "200402"));
        QVERIFY(test::Installation::execOn(camara, "UPDATE tabChave SET Codigo_tabOrgaos = 'C001', Cidade = "
                                                   "'Cidade da Câmara'"));
        // Left with an earlier revision (another program held it when the start stamped it).
        QVERIFY(test::Installation::execOn(camara, "UPDATE tabChave SET RevisaoAtual = '002'"));
        // Closing every old period and adding 200402 as ABERTO makes C001's current bimester
        // 200402, which gBimReferencia must take after the change.
        QVERIFY(test::Installation::execOn(camara, "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
        QVERIFY(test::Installation::execOn(camara, "INSERT INTO tabControleMovimento (BimReferencia, Situacao) "
                                                   "VALUES ('200402', 'ABERTO')"));
        QVERIFY(inst->openBody());
        gUsuario = QStringLiteral("ADMIN"); // logged in to the first body
        test::JanelaPrincipalFalsa principal;
        MessageRecorder rec;
        std::unique_ptr<QWidget> janela(WindowRegistry::create("frmConfSistema"));
        auto &w = dynamic_cast<frmConfSistema &>(*janela);
        queueModalScript([&](QDialog &) {
            QCOMPARE(w.caixa("txtCidade")->text(), QStringLiteral("Alto do Vale"));
            queueModalScript([](QDialog &d) {
                auto &o = dynamic_cast<frmOrgaos &>(d);
                // Command1 is enabled in the catalogue; Command2 confirms the row chosen.
                QVERIFY(o.Command1->isEnabled());
                QCOMPARE(o.List1->count(), 2);
                o.List1->setCurrentRow(0); // ordered by catalogue code: 10001, 20001
                o.List1->setCurrentRow(1);
                o.Command2->click();
            });
            w.cmdLoc->click();
            QVERIFY(principal.fechamentos >= 1); // closed before the change of body (and again by the change of period)
            QCOMPARE(gCodigoOrgao, QStringLiteral("C001"));
            QCOMPARE(w.txtCod->text(), QStringLiteral("C001"));
            QCOMPARE(w.txtOrgao->text(), QStringLiteral("CÂMARA MUNICIPAL DE ALTO DO VALE"));
            QCOMPARE(w.caixa("txtCidade")->text(), QStringLiteral("Cidade da Câmara"));
            QCOMPARE(gBimReferencia, QStringLiteral("200402"));
            // The informant comes from C001's configuration, so the boxes were reloaded from the
            // new body.
            QCOMPARE(w.caixa("txtINome")->text(), QStringLiteral("Ana Prefeita"));
            QVERIFY(!w.orgaoNovo());
            // The user and rights of the first body end with it (users are kept per body).
            QVERIFY(gUsuario.isEmpty());
            w.cmdFechar->click();
        });
        runModal(w);
        QVERIFY(rec.shown().isEmpty());
        // Closing logs off: the login of the new body comes next (and after it the due annexes).
        QCOMPARE(principal.logoffs, 1);
        QCOMPARE(Db::get(kConexaoOrgao).databaseName().contains("20001"), true);
        QCOMPARE(gPastaDados, QStringLiteral("/20001/"));
        // The lock went with the body: the first body's folder is free, the chosen one's held.
        QVERIFY(FolderLock(inst->file("10001"), kTravaOrgao).acquired());
        QVERIFY(FolderLock(inst->file("20001"), kTravaOrgao).heldByAnother());
        // Opened by this program, it gets this revision.
        QCOMPARE(test::Installation::queryOn(camara, "SELECT RevisaoAtual FROM tabChave").toString(), QStringLiteral("003"));
    }

    // A body that another program works on is not opened: the user is told so, and the program
    // stays on its body with its windows and its user.
    void choosingABodyInUseKeepsTheOpenOne()
    {
        // outro holds C001's folder lock, as another running program would. Choosing that body
        // must show one message and change nothing.
        inst->addBody("P001", "10001");
        inst->addBody("C001", "20001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        QVERIFY(inst->openBody());
        gUsuario = QStringLiteral("ADMIN");
        FolderLock outro(inst->file("20001"), kTravaOrgao); // the other program
        QVERIFY(outro.acquired());
        test::JanelaPrincipalFalsa principal;
        MessageRecorder rec;
        std::unique_ptr<QWidget> janela(WindowRegistry::create("frmConfSistema"));
        auto &w = dynamic_cast<frmConfSistema &>(*janela);
        queueModalScript([&](QDialog &) {
            queueModalScript([](QDialog &d) {
                auto &o = dynamic_cast<frmOrgaos &>(d);
                o.List1->setCurrentRow(1);
                o.Command2->click();
            });
            w.cmdLoc->click();
            QCOMPARE(rec.shown().size(), 1);
            QVERIFY2(rec.lastText().startsWith("Os dados deste órgão estão em uso pelo KOVA 2004 no computador '"),
                     qPrintable(rec.lastText()));
            QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
            QCOMPARE(w.txtCod->text(), QStringLiteral("P001"));
            QCOMPARE(principal.fechamentos, 0);
            QCOMPARE(gUsuario, QStringLiteral("ADMIN"));
            w.cmdFechar->click();
        });
        runModal(w);
        QCOMPARE(principal.logoffs, 0);
        QCOMPARE(gPastaDados, QStringLiteral("/10001/"));
        QVERIFY(Db::get(kConexaoOrgao).databaseName().contains("10001"));
        QVERIFY(FolderLock(inst->file("10001"), kTravaOrgao).heldByAnother()); // still this program's
        // No -wal file appears beside C001's database.
        QVERIFY(!QFile::exists(inst->file("20001/Kova.mdb-wal")));
    }

    // A body that a newer revision of the program made is not opened: the user is told which
    // revision made it, the program stays on its body with its windows and its user, and nothing
    // of that body is written (not even its revision stamped down), nor its folder kept locked.
    void choosingABodyOfANewerRevisionKeepsTheOpenOne()
    {
        inst->addBody("P001", "10001");
        inst->addBody("C001", "20001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        const QString camara = inst->file("20001/Kova.mdb");
        // Revision 009 is above this program's 003. antes keeps the file's bytes to prove below
        // that nothing was written.
        QVERIFY(test::Installation::execOn(camara, "UPDATE tabChave SET RevisaoAtual = '009'"));
        QFile banco(camara);
        QVERIFY(banco.open(QIODevice::ReadOnly));
        const QByteArray antes = banco.readAll();
        banco.close();
        QVERIFY(inst->openBody());
        gUsuario = QStringLiteral("ADMIN");
        test::JanelaPrincipalFalsa principal;
        MessageRecorder rec;
        std::unique_ptr<QWidget> janela(WindowRegistry::create("frmConfSistema"));
        auto &w = dynamic_cast<frmConfSistema &>(*janela);
        queueModalScript([&](QDialog &) {
            queueModalScript([](QDialog &d) {
                auto &o = dynamic_cast<frmOrgaos &>(d);
                QTest::keyClick(o.List1, Qt::Key_Down); // from the open body to the other
                QTest::keyClick(o.List1, Qt::Key_Return);
            });
            // The catalogue is answered by keyboard this time: Down then Return.
            QTest::mouseClick(w.cmdLoc, Qt::LeftButton);
            QCOMPARE(rec.texts(), QStringList{"Os dados deste órgão foram gravados pela revisão 009 do KOVA 2004, mais "
                                              "nova que a deste programa (revisão 003).\nPasta: " +
                                              QDir::toNativeSeparators(inst->file("20001")) +
                                              "\n\nInstale a revisão mais nova do KOVA 2004 para abrir este órgão."});
            // This refusal uses a Warning icon and names the folder with native separators.
            QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
            QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
            QCOMPARE(w.txtCod->text(), QStringLiteral("P001"));
            QCOMPARE(principal.fechamentos, 0);
            QCOMPARE(gUsuario, QStringLiteral("ADMIN"));
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
        });
        runModal(w);
        QCOMPARE(principal.logoffs, 0);
        QVERIFY(Db::get(kConexaoOrgao).databaseName().contains("10001"));
        QVERIFY(FolderLock(inst->file("10001"), kTravaOrgao).heldByAnother());
        // C001's folder is free again: its lock was not kept.
        QVERIFY(FolderLock(inst->file("20001"), kTravaOrgao).acquired());
        QVERIFY(banco.open(QIODevice::ReadOnly));
        QCOMPARE(banco.readAll(), antes);
        // Only Kova.mdb is in the folder, with no side file left by an open.
        QCOMPARE(QDir(inst->file("20001")).entryList({"Kova.mdb*"}, QDir::Files), QStringList{"Kova.mdb"});
    }

    void helpAndActivation()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        // A tab chosen before show does not survive it: showing goes back to tab 0 with the focus
        // on cmdImportar.
        w.TabConf->setCurrentIndex(2);
        w.show();
        QCOMPARE(w.TabConf->currentIndex(), 0);
        QCOMPARE(w.focusWidget(), w.cmdImportar);
        QCOMPARE(w.cmdImportar->toolTip(),
                 QStringLiteral("É possível importar os dados de configuração do KOVA 2003, para isto click aqui."));
        w.cmdAjuda->click();
        // The help button opens page 553.html.
        QCOMPARE(HelpSystem::lastPage(), QStringLiteral("553.html"));
    }

    // The postal code boxes take digits only, shown with their dash, and store what they show;
    // the accountant's, which is mandatory, counts only when whole.
    void cepBoxesTakeDigitsOnly_data()
    {
        // digitado is typed into each of the four postal code boxes, mostrado is what each box
        // then shows with its mask, and gravado is what the save stores.
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("digits") << "12345678" << "12345-678" << "12345-678";
        QTest::newRow("with its dash") << "12345-678" << "12345-678" << "12345-678";
        QTest::newRow("letters and signs refused") << "1a2b3.4c5/6 7-8x" << "12345-678" << "12345-678";
        // Letters are refused, so nothing is stored.
        QTest::newRow("letters only") << "abc" << "_____-___" << "";
        // A partial code is stored as "1234-": the dash stays and the blanks are dropped. It fails
        // only the accountant's mandatory check.
        QTest::newRow("part of it") << "1234" << "1234_-___" << "1234-";
    }
    void cepBoxesTakeDigitsOnly()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, gravado);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        MessageRecorder rec;
        frmConfSistema w;
        preencheTudo(w);
        for (const char *nome : {"txtCEP", "txtICEP", "txtPCEP", "txtCCEP"}) {
            QLineEdit *cep = w.caixa(QString::fromLatin1(nome));
            QVERIFY(entraNaCaixa(w, cep));
            // Select, Delete, then Home, so typing starts at the mask's first position.
            cep->selectAll();
            QTest::keyClick(cep, Qt::Key_Delete);
            QTest::keyClick(cep, Qt::Key_Home);
            test::digita(cep, digitado);
            QCOMPARE(cep->displayText(), mostrado);
        }
        w.cmdAplicarConf->click();
        if (gravado.size() < 9) {
            // A whole code is mandatory for the accountant only.
            QCOMPARE(rec.lastText(), QStringLiteral("Campos Obrigatórios do responsável pela contabilidade devem ser informados."));
            // Eight digits set as text fill the whole mask, and the retried save passes.
            w.caixa(QStringLiteral("txtCCEP"))->setText(QStringLiteral("12345000"));
            rec.clear();
            w.cmdAplicarConf->click();
        }
        QCOMPARE(rec.lastText(), QStringLiteral("Configurações Salvas com Sucesso."));
        QCOMPARE(valor(dbOrgao(), "SELECT CEP FROM tabChave"), gravado);
        QCOMPARE(valor(dbOrgao(), "SELECT CEP FROM tabResponsavelInformacao"), gravado);
        QCOMPARE(valor(dbOrgao(), "SELECT CEP FROM tabResponsavelPreenchimento"), gravado);
        QCOMPARE(valor(dbOrgao(), "SELECT CEP FROM tabResponsavelContabilidade"),
                 gravado.size() < 9 ? QStringLiteral("12345-000") : gravado);
        // Stored codes come back in the box, with or without their dash.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabChave SET CEP = '98765432'"));
        w.CarregaConfiguracao();
        // A code stored without its dash comes back shown with it.
        QCOMPARE(w.caixa(QStringLiteral("txtCEP"))->displayText(), QStringLiteral("98765-432"));
        QCOMPARE(w.caixa(QStringLiteral("txtCCEP"))->displayText(), gravado.size() < 9 ? QStringLiteral("12345-000") : gravado);
        w.reject();
    }

    // --- The keyboard --------------------------------------------------------------------

    // A key that the captions give to several controls reaches each of them in turn, in the
    // window's order and on the page shown only, the first press the first of them wherever the
    // focus was, and presses no button ("&Importar..." against "C&idade:" on the accountant's
    // tab); a key given once acts ("&Ajuda").
    void sharedAccessKeysMoveTheFocus_data()
    {
        // aba is the page, inicio the box focused first, and letra the Alt key pressed once per
        // entry of focos. focos ends on its first entry, so the presses wrap round to the start.
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("inicio");
        QTest::addColumn<char>("letra");
        QTest::addColumn<QStringList>("focos");
        QTest::newRow("I on the accountant's tab") << 3 << "txtcNome" << 'I'
                                                   << QStringList{"cmdImportar", "txtCCidade", "cmdImportar"};
        QTest::newRow("N, a box and the save") << 3 << "txtcNome" << 'N'
                                               << QStringList{"txtcNome", "cmdAplicarConf", "txtcNome"};
        QTest::newRow("F, the informant") << 1 << "txtINome" << 'F'
                                          << QStringList{"txtICPF", "cmbFuncao", "cmdFechar", "txtICPF"};
        // The code is chosen, not typed: "&Código:" leads to the button that chooses it.
        QTest::newRow("C, the code and the birth date") << 3 << "txtCCpf" << 'C'
                                                        << QStringList{"cmdLoc", "txtCData_Nascimento", "cmdLoc"};
        QTest::newRow("P, the body's tab") << 0 << "txtEndereco" << 'P' << QStringList{"txtComplemento", "txtCEP", "txtComplemento"};
        QTest::newRow("E, the accountant's tab") << 3 << "txtCEMail" << 'E'
                                                 << QStringList{"txtCEstado_Civil", "txtCCEP", "txtCEstado_Civil"};
    }
    void sharedAccessKeysMoveTheFocus()
    {
        QFETCH(int, aba);
        QFETCH(QString, inicio);
        QFETCH(char, letra);
        QFETCH(QStringList, focos);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        MessageRecorder rec;
        frmConfSistema w;
        int cliques = 0;
        // cliques counts the presses of every button in the window and must stay 0.
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
            connect(b, &QAbstractButton::pressed, &w, [&cliques] { ++cliques; });
        // Valid documents: leaving their boxes says nothing.
        for (const char *cpf : {"txtICPF", "txtPCPF", "txtCCpf"}) w.caixa(QString::fromLatin1(cpf))->setText("52998224725");
        w.caixa(QStringLiteral("txtCGC"))->setText("11222333000181");
        QVERIFY(entraNaCaixa(w, w.caixa(inicio)));
        QCOMPARE(w.TabConf->currentIndex(), aba);
        QStringList vistos;
        for (int i = 0; i < focos.size(); ++i) {
            // The letter becomes its Qt key by its distance from 'A'.
            QVERIFY(test::key(Qt::Key(Qt::Key_A + (letra - 'A')), Qt::AltModifier));
            vistos << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(vistos, focos);
        QCOMPARE(w.TabConf->currentIndex(), aba);
        QCOMPARE(cliques, 0);
        QVERIFY(rec.shown().isEmpty());
        // A key that one control holds presses it.
        QVERIFY(test::key(Qt::Key_A, Qt::AltModifier));
        // Alt+A acts at once and opens page 553.html.
        QCOMPARE(HelpSystem::lastPage(), QStringLiteral("553.html"));
        w.reject();
    }

    // Every page saves and closes by keys alone. The page is reached as the user reaches it (Tab
    // from the window's first control to the tab bar, Right to the page, and Tab into its first
    // box, or the bar itself); "Salvar Co&nfiguração" shares its key with "&Nome:(*)" and
    // "&Fechar" with "CP&F:(*)" (and "&Função:"): the presses of a shared key reach each of them
    // in turn, the first press the first of them, so the same keys save and close from the page
    // wherever the focus is, and never change a box's text nor press a button by themselves.
    void everyPageSavesAndClosesByKeys_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<bool>("naBarra");
        QTest::addColumn<QStringList>("comN");
        QTest::addColumn<QStringList>("comF");
        // On the body's page, N and F each have a single holder, so one press acts. The other
        // pages list each holder in order, ending at the button.
        const QStringList soSalva{"cmdAplicarConf"}, soFecha{"cmdFechar"};
        for (bool barra : {false, true}) {
            const char *onde = barra ? "from the tab bar" : "from the first box";
            QTest::addRow("body, %s", onde) << 0 << barra << soSalva << soFecha;
            QTest::addRow("informant, %s", onde) << 1 << barra << QStringList{"txtINome", "cmdAplicarConf"}
                                                 << QStringList{"txtICPF", "cmbFuncao", "cmdFechar"};
            QTest::addRow("filler, %s", onde) << 2 << barra << QStringList{"txtPNome", "cmdAplicarConf"}
                                              << QStringList{"txtPCPF", "txtPFuncao", "cmdFechar"};
            QTest::addRow("accountant, %s", onde) << 3 << barra << QStringList{"txtcNome", "cmdAplicarConf"}
                                                  << QStringList{"txtCCpf", "cmdFechar"};
        }
    }
    void everyPageSavesAndClosesByKeys()
    {
        QFETCH(int, aba);
        QFETCH(bool, naBarra);
        QFETCH(QStringList, comN);
        QFETCH(QStringList, comF);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        MessageRecorder rec;
        frmConfSistema w;
        preencheTudo(w);
        w.caixa(QStringLiteral("txtPCPF"))->setText(QStringLiteral("111.444.777-35")); // as leaving it shows it
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(QApplication::focusWidget(), w.cmdImportar);
        // Tab from cmdImportar reaches the tab bar, and each Right moves one page forward.
        QVERIFY(test::key(Qt::Key_Tab));
        for (int i = 0; i < aba; ++i) QVERIFY(test::key(Qt::Key_Right));
        QCOMPARE(w.TabConf->currentIndex(), aba);
        if (!naBarra) {
            QVERIFY(test::key(Qt::Key_Tab));
            // The page's first line edit takes the focus.
            QCOMPARE(QApplication::focusWidget()->objectName(), w.TabConf->currentWidget()->findChildren<QLineEdit *>().value(0)->objectName());
        }
        QStringList textos;
        for (QLineEdit *c : w.findChildren<QLineEdit *>()) textos << c->text();
        int pressionados = 0;
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
            connect(b, &QAbstractButton::pressed, &w, [&pressionados] { ++pressionados; });
        // A key held by one control presses it; a shared one reaches its holders in turn, and then
        // Space presses the button it reached.
        const auto teclas = [&](Qt::Key tecla, const QStringList &focos) {
            QStringList vistos;
            for (int i = 0; i < focos.size(); ++i) {
                QVERIFY(test::key(tecla, Qt::AltModifier));
                vistos << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
            }
            if (focos.size() > 1) {
                QCOMPARE(vistos, focos);
                QCOMPARE(pressionados, 0);
                QStringList agora;
                for (QLineEdit *c : w.findChildren<QLineEdit *>()) agora << c->text();
                QCOMPARE(agora, textos);
                QVERIFY(test::key(Qt::Key_Space));
            }
        };
        // N saves the whole configuration while the window stays open.
        teclas(Qt::Key_N, comN);
        QCOMPARE(rec.texts(), QStringList{"Configurações Salvas com Sucesso."});
        QCOMPARE(valor(dbOrgao(), "SELECT Nome FROM tabResponsavelContabilidade"), QStringLiteral("Carla Contadora"));
        QCOMPARE(valor(dbOrgao(), "SELECT Nome FROM tabResponsavelInformacao"), QStringLiteral("José D'Ávila Conceição"));
        QVERIFY(w.isVisible());
        // The filler's rows are deleted so that the closing save is seen to write them again.
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabResponsavelPreenchimento"));
        // The save left the focus on its button: the page's keys start again from there.
        pressionados = 0;
        teclas(Qt::Key_F, comF);
        QVERIFY(!w.isVisible());
        QCOMPARE(rec.texts().size(), 1); // closing a whole configuration saves without a word
        QCOMPARE(valor(dbOrgao(), "SELECT Nome FROM tabResponsavelPreenchimento"), QStringLiteral("Beatriz Sant'Anna"));
    }

    // Leaving an empty CPF box (Shift+Tab back to the name) is refused with a box. What the user
    // types at once goes to the box: its keys are its own and never reach a box of the window
    // (the key that answers it, held, neither), and what is typed after the answer goes where the
    // focus went, also a key that the desktop still sent to the closed box.
    void keysAroundTheCpfRefusal_data()
    {
        // The key that answers the refusal box.
        QTest::addColumn<int>("resposta");
        QTest::newRow("typed into the box, answered with Space") << int(Qt::Key_Space);
        QTest::newRow("answered with Enter, held") << int(Qt::Key_Return);
    }
    void keysAroundTheCpfRefusal()
    {
        QFETCH(int, resposta);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        frmConfSistema w;
        preencheTudo(w);
        QLineEdit *nome = w.caixa(QStringLiteral("txtINome"));
        QLineEdit *cpf = w.caixa(QStringLiteral("txtICPF"));
        nome->clear();
        cpf->clear();
        QVERIFY(entraNaCaixa(w, cpf));
        // A QPointer, so the test can tell whether the closed box's window still exists before it
        // sends it a key.
        QPointer<QWindow> fechada;
        // Runs when the refusal box is shown. Its keys go to the box's focused button and must not
        // reach the window's boxes.
        test::CaixaComTeclas caixa([&](QWidget &box) {
            QWindow *janela = box.windowHandle();
            QWidget *botao = box.focusWidget();
            if (resposta == Qt::Key_Space) {
                // "Joao" typed into the box must never reach the name box, which ends as "Lima".
                QTest::keyClicks(botao, "Joao");
                QTest::keyClick(botao, Qt::Key_Space); // answered as the Space is let go
            } else {
                QTest::keyPress(botao, Qt::Key_Return); // answered as the Enter goes down
                // Held: it repeats, at the closed box and then where the desktop sends keys now.
                QKeyEvent repete(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
                // A repeat flagged as autorepeat, sent to the box's window after it has closed.
                QCoreApplication::sendEvent(janela, &repete);
            }
            QVERIFY(!box.isVisible());
            // 'L' is sent to the closed box's window and must arrive in the name box, where the
            // focus went.
            QTest::keyClick(janela, 'L'); // typed at once after the answer
            fechada = janela;
        });
        int pressionados = 0;
        for (QAbstractButton *b : w.findChildren<QAbstractButton *>())
            connect(b, &QAbstractButton::pressed, &w, [&pressionados] { ++pressionados; });
        // Shift+Tab from the empty CPF box triggers the refusal.
        QVERIFY(test::key(Qt::Key_Backtab, Qt::ShiftModifier));
        QTRY_COMPARE(caixa.textos, QStringList{"O número de CPF é inválido."});
        // The window system gives the window the activation back.
        if (!w.isActiveWindow()) w.activateWindow();
        QTRY_VERIFY(w.isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), nome);
        // For Enter, a repeat and the release also reach the main window, and neither may press a
        // button.
        if (resposta == Qt::Key_Return) {
            QKeyEvent repete(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QCoreApplication::sendEvent(w.windowHandle(), &repete);
            QTest::keyRelease(w.windowHandle(), Qt::Key_Return);
        }
        // The desktop may send one more to the closed box before it sends keys to the window.
        QVERIFY2(fechada, "the closed box's window is gone: a key sent to it is lost");
        // 'i' goes to the closed box's window and "ma" is typed normally; together with 'L' they
        // make "Lima".
        QTest::keyClick(fechada, 'i');
        QVERIFY(test::type(QStringLiteral("ma")));
        QCOMPARE(nome->text(), QStringLiteral("Lima"));
        QCOMPARE(cpf->text(), QString());
        QCOMPARE(pressionados, 0);
        QCOMPARE(caixa.textos.size(), 1);
        QVERIFY(w.isVisible());
        w.reject();
    }

    // Ctrl+Tab and Ctrl+Shift+Tab change the tab from a combo box as from any other box.
    void ctrlTabFromCombos()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        MessageRecorder rec;
        frmConfSistema w;
        QVERIFY(entraNaCaixa(w, w.caixa(QStringLiteral("txtCGC"))));
        // The focus starts on a combo, so the Ctrl+Tab handling is checked where a combo would
        // keep the key.
        w.combo(QStringLiteral("cmbUF"))->setFocus(Qt::TabFocusReason);
        QVERIFY(test::key(Qt::Key_Tab, Qt::ControlModifier));
        QCOMPARE(w.TabConf->currentIndex(), 1);
        w.combo(QStringLiteral("cmbFuncao"))->setFocus(Qt::TabFocusReason);
        QVERIFY(test::key(Qt::Key_Tab, Qt::ControlModifier));
        QCOMPARE(w.TabConf->currentIndex(), 2);
        w.combo(QStringLiteral("txtPUF"))->setFocus(Qt::TabFocusReason);
        QVERIFY(test::key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(w.TabConf->currentIndex(), 1);
        // The combo's own choice is untouched.
        QCOMPARE(w.combo(QStringLiteral("cmbFuncao"))->currentIndex(), -1);
        w.reject();
    }

    // --- The previous year's configuration ---------------------------------------------------

    void importFromTheDefaultFolderTwice()
    {
        // The previous year's database sits at the default path, so no file dialog opens. The
        // body's own 200401 and 200306 rows show that only the current bimester's row is replaced.
        criaAnoAnterior();
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabResponsavelInformacao (BimReferencia, Nome) VALUES "
                                   "('200401', 'Será substituído'), ('200306', 'Outro bimestre')"));
        MessageRecorder rec;
        frmConfSistema w;
        w.cmdImportar->click();
        QCOMPARE(rec.texts(), QStringList{"Dados do Órgão Importados com Sucesso.\n"
                                          "Dados do Responsável pela Contabilidade Importados com Sucesso.\n"
                                          "Dados Responsável pela Informação Importados com Sucesso.\n"
                                          "Dados do Responsável Preenchimento Importados com Sucesso."});
        // The default path found is the one criaAnoAnterior wrote.
        QCOMPARE(w.caminhoBanco2003(), bancoAnterior());
        // The key row takes this program's version and revision; NULL stays NULL.
        QCOMPARE(linhas(dbOrgao(), "tabChave"),
                 QStringList{"P001|5.0|003|11222333000181|Rua d'Água, 10|<nulo>|12345-000|Centro|São João|QZ"});
        // The latest row of 2003 becomes the current bimester's; other bimesters are untouched.
        QCOMPARE(linhas(dbOrgao(), "tabResponsavelInformacao"),
                 (QStringList{"200306|Outro bimestre|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|<nulo>|"
                              "<nulo>|<nulo>|<nulo>",
                              "200401|Informante 200306|52998224725|VICE-PREFEITO|<nulo>|<nulo>|3333|<nulo>|Rua I|"
                              "<nulo>|12345-000|Centro|São João|QZ"}));
        QCOMPARE(valor(dbOrgao(), "SELECT Nome || '|' || Data_Nascimento FROM tabResponsavelContabilidade "
                                  "WHERE BimReferencia = '200401'"),
                 QStringLiteral("Contador 200306|1965-07-04"));
        QCOMPARE(valor(dbOrgao(), "SELECT Nome FROM tabResponsavelPreenchimento WHERE BimReferencia = '200401'"),
                 QStringLiteral("Preenchedor 200306"));
        // The window shows what was imported.
        QCOMPARE(w.caixa("txtCGC")->text(), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(w.caixa("txtINome")->text(), QStringLiteral("Informante 200306"));
        QCOMPARE(w.combo("cmbFuncao")->currentText(), QStringLiteral("VICE-PREFEITO"));
        QCOMPARE(w.caixa("txtCData_Nascimento")->text(), QStringLiteral("04/07/1965"));
        QVERIFY(!execSql(dbOrgao(), "SELECT count(*) FROM kova2003.tabChave")); // detached

        // A second import of the same file shows one message and leaves the tables as the first
        // import left them.
        const QStringList primeira = configuracao();
        rec.clear();
        w.cmdImportar->click();
        QCOMPARE(rec.shown().size(), 1);
        QCOMPARE(configuracao(), primeira);
    }

    void importRefusals_data()
    {
        // caso chooses how the default path is filled or which file is answered. In mensagens, an
        // entry starting with '*' must match the end of the text, and the others must match
        // exactly.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QStringList>("mensagens");
        const QString naoAbre = "Não foi possível abrir o banco selecionado!";
        QTest::newRow("another body") << "outro" << QStringList{"O banco de dados selecionado não pertence ao órgão atual."};
        QTest::newRow("no key row") << "semchave" << QStringList{"Não foi possível identificar o órgão no banco de dados!"};
        // "texto" puts a plain text file at the default path.
        QTest::newRow("not a database") << "texto" << QStringList{"*não é um banco de dados do KOVA 2003.", naoAbre};
        QTest::newRow("program database") << "programa"
                                          << QStringList{"*não é um banco de dados do KOVA 2003.", naoAbre};
        // "proprio" leaves nothing at the default path and answers the file dialog with the body's
        // own database. The default-folder notice therefore comes first and is dropped before the
        // comparison.
        QTest::newRow("the body's own database")
            << "proprio"
            << QStringList{"*é o próprio banco de dados do órgão: escolha o banco de dados da outra instalação.", naoAbre};
    }

    void importRefusals()
    {
        QFETCH(QString, caso);
        QFETCH(QStringList, mensagens);
        inst->addBody("P001", "10001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        QVERIFY(inst->openBody());
        QString arquivo = bancoAnterior();
        if (caso == "outro") {
            criaAnoAnterior("C001");
        } else if (caso == "semchave") {
            criaAnoAnterior();
            QVERIFY(test::Installation::execOn(arquivo, "DELETE FROM tabChave"));
        } else if (caso == "texto") {
            QVERIFY(QDir().mkpath(QDir(anterior).filePath("10001")));
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("Standard Jet DB, mas não é um banco deste programa");
        } else if (caso == "programa") {
            QVERIFY(QDir().mkpath(QDir(anterior).filePath("10001")));
            QVERIFY(QFile::copy(inst->file("data.mdb"), arquivo));
        } else {
            arquivo = inst->file("10001/Kova.mdb");
            // The answerer captures arquivo by reference, and arquivo lives until the end of the
            // test.
            setOpenFileAnswerer([&](const QString &, const QString &, const QString &) { return arquivo; });
        }
        const QStringList antes = configuracao();
        MessageRecorder rec;
        frmConfSistema w;
        w.cmdImportar->click();
        QStringList textos = rec.texts();
        if (caso == "proprio") {
            QVERIFY(textos.first().startsWith("O Banco de Dados do KOVA 2003 não está na pasta padrão"));
            textos.removeFirst();
        }
        QCOMPARE(textos.size(), mensagens.size());
        for (int i = 0; i < mensagens.size(); ++i) {
            if (mensagens[i].startsWith(u'*'))
                QVERIFY2(textos[i].endsWith(mensagens[i].mid(1)), qPrintable(textos[i]));
            else
                QCOMPARE(textos[i], mensagens[i]);
            // Every refusal box has no icon.
            QCOMPARE(rec.shown()[i].icon, MsgIcon::None);
        }
        // No refusal changes any of the four tables.
        QCOMPARE(configuracao(), antes);
    }

    void importAsksForTheFileWhenTheDefaultIsMissing()
    {
        criaAnoAnterior();
        const QString escolhido = inst->file("copia/Kova.mdb");
        QVERIFY(QDir().mkpath(inst->file("copia")));
        // The database is moved away from the default path, and its accountant rows are deleted to
        // test the "not found" line.
        QVERIFY(QFile::rename(bancoAnterior(), escolhido));
        QVERIFY(test::Installation::execOn(escolhido, "DELETE FROM tabResponsavelContabilidade"));
        inst->addBody("P001", "10001");
        QVERIFY(test::configuraOrgao(inst->file("10001/Kova.mdb")));
        QVERIFY(inst->openBody());
        QStringList pedidos;
        QString resposta;
        // Records each request as title and filter. An empty resposta acts as a cancelled dialog.
        setOpenFileAnswerer([&](const QString &titulo, const QString &pasta, const QString &filtro) {
            pedidos << titulo + " | " + filtro;
            Q_UNUSED(pasta);
            return resposta;
        });
        MessageRecorder rec;
        frmConfSistema w;
        // Cancelled: nothing happens.
        w.cmdImportar->click();
        const QString naPastaPadrao = "O Banco de Dados do KOVA 2003 não está na pasta padrão\n'" +
                                      QDir::toNativeSeparators(bancoAnterior()) +
                                      "'.\nSelecione a localização do banco de dados do kova 2003.";
        // Cancelling shows the default-folder notice and then asks for the location.
        QCOMPARE(rec.texts(), (QStringList{naPastaPadrao, "Informe a localização do banco de dados do KOVA 2003."}));
        QCOMPARE(pedidos, QStringList{"Selecionar Banco de Dados do KOVA 2003 | Banco de Dados do Access (*.mdb)"});
        // The chosen file is imported; without accountant rows the current accountant stays.
        rec.clear();
        resposta = escolhido;
        w.cmdImportar->click();
        QCOMPARE(rec.texts(), (QStringList{naPastaPadrao, "Dados do Órgão Importados com Sucesso.\n"
                                                          "Dados do Responsável pela Contabilidade não encontrados.\n"
                                                          "Dados Responsável pela Informação Importados com Sucesso.\n"
                                                          "Dados do Responsável Preenchimento Importados com Sucesso."}));
        QCOMPARE(valor(dbOrgao(), "SELECT Nome FROM tabResponsavelContabilidade WHERE BimReferencia = '200401'"),
                 QStringLiteral("Carla Contadora"));
        QCOMPARE(valor(dbOrgao(), "SELECT Nome FROM tabResponsavelInformacao WHERE BimReferencia = '200401'"),
                 QStringLiteral("Informante 200306"));
    }

    // Without the variable, the folder is "KOVA 2003" beside the installation. With it, the code "
    // 10001 " is trimmed, and the trailing slash of the variable is not doubled in the path.
    void previousYearFolderSetting()
    {
        qunsetenv("KOVA_PREVIOUS_HOME");
        QCOMPARE(pastaKovaAnterior(), QDir::cleanPath(QDir(inst->path()).filePath("../KOVA 2003")));
        qputenv("KOVA_PREVIOUS_HOME", "/opt/kova2003/");
        QCOMPARE(bancoKovaAnterior(" 10001 "), QStringLiteral("/opt/kova2003/10001/Kova.mdb"));
    }
};

KOVA_TEST_CLASS(TestConfSistema)
#include "test_confsistema.moc"
