// Start-up: the three start states, fatal database failures, the current period, the revision
// stamp with the updater, and the bodies window.
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Find.h"
#include "Gzip.h"
#include "Identify.h"
#include "Messages.h"
#include "Principal.h"
#include "ShellTests.h"
#include "TestMain.h"
#include "Splash.h"
#include "Startup.h"
#include "State.h"
#include "TravaOrgao.h"
#include "frmMenu.h"
#include "frmOrgaos.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <sys/file.h>

using namespace kova;

namespace {
QString bodyDb(test::Installation &inst, const QString &pasta) { return inst.file(pasta + "/Kova.mdb"); }

QString stampOf(test::Installation &inst, const QString &pasta)
{
    return test::Installation::queryOn(bodyDb(inst, pasta), "SELECT RevisaoAtual FROM tabChave").toString();
}

// Writes a lock file as a program of another machine left it, dated 05/03/2004 10:15.
void travaDeOutroComputador(const QString &arquivo)
{
    QFile f(arquivo);
    const QByteArray conteudo = "4242\nkova\nestacao-07\n";
    if (!f.open(QIODevice::WriteOnly) || f.write(conteudo) != conteudo.size() || !f.flush() ||
        !f.setFileTime(QDateTime(QDate(2004, 3, 5), QTime(10, 15)), QFileDevice::FileModificationTime))
        QTest::qFail("cannot write the lock file", __FILE__, __LINE__);
}

// What the revision stamp of the other bodies says of those a newer revision made.
QString maisNovosNaoAlterados(const QString &lista)
{
    return "Os dados dos órgãos abaixo foram gravados por uma revisão do KOVA 2004 mais nova que a deste programa "
           "(revisão 003) e não foram alterados. Instale a revisão mais nova do KOVA 2004 para abrir estes órgãos.\n\n" +
           lista;
}

QByteArray bytesDe(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeUpdater(test::Installation &inst)
{
    QFile f(inst.file("update"));
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\necho ran > updater-ran\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
} // namespace

void TestStartup::init()
{
    inst = std::make_unique<test::Installation>();
    QVERIFY(inst->ok());
    clearModalScripts();
}

void TestStartup::cleanup()
{
    QCOMPARE(unscriptedModalRuns(), 0);
    inst.reset();
}

void TestStartup::singleBodyOpensWithoutQuestion()
{
    inst->addBody("P001", "10001");
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    QVERIFY(rec.shown().isEmpty());
    QCOMPARE(gPastaDados, QStringLiteral("/10001/"));
    QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
    QCOMPARE(gNomeBanco, QStringLiteral("Kova.mdb"));
    QVERIFY(Db::isOpen(kConexaoOrgao));
    QSqlQuery q(dbOrgao());
    QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
    QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
    QCOMPARE(arquivoOrgao("Kova.mdb"), inst->file("10001/Kova.mdb"));
}

void TestStartup::severalBodiesAskEveryStart()
{
    inst->addBody("P001", "10001");
    inst->addBody("C001", "20001");
    bool sawButtonsDisabled = false;
    queueModalScript([&](QDialog &d) {
        auto &w = dynamic_cast<frmOrgaos &>(d);
        sawButtonsDisabled = !w.Command1->isEnabled() && !w.Command3->isEnabled();
        QCOMPARE(w.List1->count(), 2);
        w.List1->setCurrentRow(1);
        w.Command2->click();
    });
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    QVERIFY(sawButtonsDisabled);
    QCOMPARE(gCodigoOrgao, QStringLiteral("C001"));
    QCOMPARE(gPastaDados, QStringLiteral("/20001/"));

    // The next start asks again; closing the window without a choice ends the program.
    resetProgramState();
    queueModalScript([](QDialog &) {});
    QCOMPARE(AbreBancos(), Abertura::Encerrar);
    QVERIFY(gPastaDados.isEmpty());
}

// With several bodies the list opens with the focus in it and the last body used chosen (the
// first before any was used): Return opens it, an arrow first picks another.
void TestStartup::returnChoosesTheLastUsedBody()
{
    inst->addBody("P001", "10001");
    inst->addBody("C001", "20001");
    MessageRecorder rec;
    const auto teclas = [](QList<Qt::Key> keys) {
        return [keys](QDialog &d) {
            d.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto &w = dynamic_cast<frmOrgaos &>(d);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.List1));
            for (Qt::Key k : keys) QTest::keyClick(QApplication::focusWidget(), k);
        };
    };
    const struct {
        QList<Qt::Key> keys;
        const char *codigo;
    } starts[] = {{{Qt::Key_Return}, "P001"}, {{Qt::Key_Down, Qt::Key_Return}, "C001"}, {{Qt::Key_Return}, "C001"},
                  {{Qt::Key_Up, Qt::Key_Return}, "P001"}, {{Qt::Key_Return}, "P001"}};
    for (const auto &s : starts) {
        resetProgramState();
        queueModalScript(teclas(s.keys));
        QCOMPARE(AbreBancos(), Abertura::Abertos);
        QCOMPARE(gCodigoOrgao, QString::fromLatin1(s.codigo));
    }
    QCOMPARE(rec.texts(), QStringList());
}

void TestStartup::firstRunWritesShortcutAndEndsWithoutBody()
{
    registraJanelasShell();
    MessageRecorder rec;
    // The configuration window opens; closed without a body, the program ends.
    queueModalScript([](QDialog &d) {
        QCOMPARE(d.objectName(), QStringLiteral("frmConfSistema"));
        d.findChild<QPushButton *>("cmdFechar")->click();
    });
    QCOMPARE(AbreBancos(), Abertura::Encerrar);
    QVERIFY(gPrimeiroAcesso);
    QFile url(inst->file("vkt.url"));
    QVERIFY(url.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(url.readAll()), "[InternetShortcut]\r\nURL=" + enderecoSiteTribunal() + "\r\n");
    QCOMPARE(rec.texts(),
             QStringList({"Este é o seu primeiro acesso ao sistema.\nPara maiores esclarecimentos sobre sua utilização, "
                          "acesse o manual disponível no menu Ajuda.",
                          "Uma tela de configuração será exibida para que você informe os dados do órgão."}));
    QCOMPARE(rec.shown()[0].title, QStringLiteral("KOVA - Coleta"));
    QCOMPARE(rec.shown()[0].icon, MsgIcon::Information);
}

void TestStartup::missingOrBrokenDatabasesAreFatal()
{
    QVERIFY(QFile::remove(inst->file("data.mdb")));
    {
        MessageRecorder rec;
        QCOMPARE(AbreBancos(), Abertura::Falha);
        QVERIFY(rec.lastText().startsWith("Erro ao tentar Abrir Banco de Dados.\nOrigem.: "));
        QVERIFY(!QFile::exists(inst->file("data.mdb")));
    }
    // A body database that is not a database.
    QVERIFY(QFile::copy(test::Installation::buildInstallation() + "/data.mdb", inst->file("data.mdb")));
    inst->addBody("P001", "10001");
    resetProgramState();
    QFile body(bodyDb(*inst, "10001"));
    QVERIFY(body.open(QIODevice::WriteOnly | QIODevice::Truncate));
    body.write("isto não é um banco de dados");
    body.close();
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Falha);
    QCOMPARE(rec.shown().size(), 1);
    QVERIFY(rec.lastText().startsWith("Erro ao tentar Abrir Banco de Dados."));
}

void TestStartup::carregaPeriodo()
{
    const QString folder = inst->addBody("P001", "10001", true, QString());
    QVERIFY(inst->openBody());
    CarregaPeriodo();
    QCOMPARE(gBimReferencia, QString());
    QCOMPARE(gBimestre, QString());
    QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
    QVERIFY(execSql(dbOrgao(), "INSERT INTO tabControleMovimento (BimReferencia, Situacao) VALUES "
                               "('200401', 'FECHADO'), ('200403', 'ABERTO'), ('200402', 'REABERTO')"));
    CarregaPeriodo();
    QCOMPARE(gBimReferencia, QStringLiteral("200402"));
    QCOMPARE(gBimestre, QStringLiteral("02"));
    QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
    CarregaPeriodo();
    QCOMPARE(gBimReferencia, QString());
}

void TestStartup::revisionStamp_data()
{
    QTest::addColumn<bool>("keyRow");
    QTest::addColumn<QString>("stamp");
    QTest::addColumn<bool>("updater");
    QTest::addColumn<bool>("ends");
    QTest::addColumn<QString>("otherBodyAfter");
    QTest::addColumn<QString>("message");
    QTest::newRow("no key row") << false << "" << true << false << "002" << "";
    QTest::newRow("blank with updater") << true << "" << true << true << "002" << "";
    QTest::newRow("blank without updater") << true << "" << false << false << "002" << "";
    QTest::newRow("older with updater") << true << "002" << true << true << "003" << "";
    QTest::newRow("older without updater") << true << "002" << false << false << "003" << "";
    QTest::newRow("equal") << true << "003" << true << false << "002" << "";
    QTest::newRow("not a number") << true << "abc" << true << false << "002"
                                  << "Erro ao tentar Verificar Versão.";
}

void TestStartup::revisionStamp()
{
    QFETCH(bool, keyRow);
    QFETCH(QString, stamp);
    QFETCH(bool, updater);
    QFETCH(bool, ends);
    QFETCH(QString, otherBodyAfter);
    QFETCH(QString, message);
    inst->addBody("P001", "10001", keyRow);
    inst->addBody("C001", "20001");
    if (keyRow) test::Installation::execOn(bodyDb(*inst, "10001"), "UPDATE tabChave SET RevisaoAtual = ?", {stamp});
    test::Installation::execOn(bodyDb(*inst, "20001"), "UPDATE tabChave SET RevisaoAtual = '002'");
    if (updater) writeUpdater(*inst);
    QVERIFY(inst->openBody("P001", "10001"));
    MessageRecorder rec;
    QCOMPARE(VerificaVersao(), ends);
    if (message.isEmpty())
        QVERIFY(rec.shown().isEmpty());
    else
        QVERIFY(rec.lastText().startsWith(message));
    if (message.isEmpty() && stamp != "003") {
        QCOMPARE(stampOf(*inst, "10001"), QStringLiteral("003"));
        QCOMPARE(test::Installation::queryOn(bodyDb(*inst, "10001"), "SELECT VersaoAtualAplicativo FROM tabChave").toString(),
                 QStringLiteral("5.0"));
        QCOMPARE(test::Installation::queryOn(bodyDb(*inst, "10001"), "SELECT Codigo_tabOrgaos FROM tabChave").toString(),
                 QStringLiteral("P001"));
    }
    QCOMPARE(stampOf(*inst, "20001"), otherBodyAfter);
    if (ends) QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(inst->file("updater-ran")), 5000);
    QCOMPARE(QFile::exists(inst->file("updater-ran")), ends);
}

void TestStartup::revisionLoopSkipsBrokenBody()
{
    inst->addBody("P001", "10001");
    inst->addBody("C001", "20001");
    inst->addBody("P002", "10002");
    for (const char *p : {"10001", "20001", "10002"})
        test::Installation::execOn(bodyDb(*inst, p), "UPDATE tabChave SET RevisaoAtual = '002'");
    QVERIFY(QFile::remove(bodyDb(*inst, "20001")));
    // A lower-case "kova.mdb" is another file: it must not be stamped in place of "Kova.mdb".
    QVERIFY(QFile::copy(bodyDb(*inst, "10001"), inst->file("20001/kova.mdb")));
    QVERIFY(inst->openBody("P001", "10001"));
    MessageRecorder rec;
    QCOMPARE(VerificaVersao(), false);
    QCOMPARE(rec.shown().size(), 1);
    QVERIFY(rec.lastText().startsWith("Erro ao tentar Verificar Versão."));
    QVERIFY(rec.lastText().contains("Kova.mdb"));
    QCOMPARE(stampOf(*inst, "10001"), QStringLiteral("003"));
    QCOMPARE(stampOf(*inst, "10002"), QStringLiteral("003"));
    QCOMPARE(test::Installation::queryOn(inst->file("20001/kova.mdb"), "SELECT RevisaoAtual FROM tabChave").toString(),
             QStringLiteral("002"));
}

// A lock that cannot be made stops the start with a message; a second instance while the first
// runs ends quietly.
void TestStartup::lockThatCannotBeTakenSaysSo()
{
    MessageRecorder rec;
    {
        SingleInstance primeira(programFolder());
        QVERIFY(primeira.acquired());
        SingleInstance segunda(programFolder());
        QVERIFY(!InstanciaUnica(segunda));
        QVERIFY(rec.shown().isEmpty());
    }
    QVERIFY(QDir(inst->path()).mkdir("kova.lock")); // nothing can be written where the lock goes
    SingleInstance bloqueada(programFolder());
    QVERIFY(!InstanciaUnica(bloqueada));
    QCOMPARE(rec.shown().size(), 1);
    QVERIFY(rec.lastText().startsWith("Não é possível iniciar o KOVA 2004."));
    QVERIFY(rec.lastText().contains(QDir::toNativeSeparators(inst->path())));
    QCOMPARE(rec.shown().last().icon, MsgIcon::Critical);
}

// The work files of a generation killed half-way are gone once the body is opened again: in the
// body's folder, and the temporary files of the submission file and of its copy that a kill
// before their rename left there and on the diskette (A:). Nothing else of either folder goes,
// nor a temporary file that a copy still running writes.
void TestStartup::leftoversOfAKilledGenerationGo()
{
    inst->addBody("P001", "10001");
    const QString disquete = driveAFolder();
    QVERIFY(QDir().mkpath(disquete));
    const QStringList sobras = {"10001/export.mdb.novo",        "10001/export.mdb.novo-journal", "10001/export.mdb.compact",
                                "10001/export.mdb.compact-journal", "10001/export.mdb.compact-wal", "10001/export.mdb.compact-shm",
                                "10001/data0104.lrf.aZ09Qx",    "10001/data0604.lrf.QWERTY",     "10001/export.mdb.troca.k3Jm9P",
                                "A/data0104.lrf.Hw2sLq"};
    const QStringList outros = {"10001/export.mdb.novo.txt", "10001/data0104.lrf", "10001/data0104.lrf.aZ09Qx7",
                                "10001/data0104.lrf.aZ09", "10001/Kova.mdb.aZ09Qx", "10001/dados.lrf.aZ09Qx",
                                "A/data0104.lrf", "A/data0104.lrf.bak-01", "A/relatorio.txt.Hw2sLq"};
    auto caminho = [&](const QString &nome) {
        return nome.startsWith("A/") ? QDir(disquete).filePath(nome.mid(2)) : inst->file(nome);
    };
    for (const QString &s : sobras + outros) {
        QFile f(caminho(s));
        QVERIFY2(f.open(QIODevice::WriteOnly) && f.write("meio gerado") == 11, qPrintable(s));
    }
    // A copy onto the diskette that another program makes now: its temporary file, which it holds
    // locked while it writes, is in use.
    QFile emCurso(QDir(disquete).filePath("data0204.lrf.Wr1tes"));
    QVERIFY(emCurso.open(QIODevice::WriteOnly) && ::flock(emCurso.handle(), LOCK_EX | LOCK_NB) == 0);
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    for (const QString &s : sobras) QVERIFY2(!QFile::exists(caminho(s)), qPrintable(s));
    for (const QString &s : outros) QVERIFY2(QFile::exists(caminho(s)), qPrintable(s));
    QVERIFY(emCurso.exists());
    QVERIFY(QFile::exists(inst->file("10001/export.mdb")));
    QVERIFY(QFile::exists(inst->file("10001/Kova.mdb")));
    QVERIFY(rec.shown().isEmpty());
    // Once its writer is gone, it is a leftover too.
    emCurso.close();
    RemoveSobrasDoDisquete();
    QVERIFY(!emCurso.exists());
}

// Another program (here a second installation reaching the body's folder through a link) holds
// the body: the start says which machine has had it since when, touches nothing in the folder
// (not even the leftovers of a generation) and ends. Once that program ends, the body opens.
void TestStartup::bodyInUseIsLeftAlone()
{
    inst->addBody("P001", "10001");
    QFile sobra(inst->file("10001/export.mdb.novo"));
    QVERIFY(sobra.open(QIODevice::WriteOnly));
    sobra.close();
    QFile marca(inst->file("10001/export.mdb.troca")); // the other program is replacing its pair
    QVERIFY(marca.open(QIODevice::WriteOnly));
    marca.write("data0104.lrf");
    marca.close();
    QTemporaryDir outraInstalacao;
    const QString link = QDir(outraInstalacao.path()).filePath("10001");
    QVERIFY(QFile::link(inst->file("10001"), link));
    auto outro = std::make_unique<FolderLock>(link, kTravaOrgao);
    QVERIFY(outro->acquired());
    const QDateTime desde = QFileInfo(inst->file("10001/orgao.lock")).lastModified();
    const QByteArray antes = [&] {
        QFile f(bodyDb(*inst, "10001"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Encerrar);
    QCOMPARE(rec.texts(), QStringList{"Os dados deste órgão estão em uso pelo KOVA 2004 no computador '" +
                                      QSysInfo::machineHostName() + "' desde " + desde.toString("dd/MM/yyyy") + " às " +
                                      desde.toString("HH:mm") + ".\nPasta: " +
                                      QDir::toNativeSeparators(inst->file("10001")) +
                                      "\n\nFeche o KOVA 2004 que está usando estes dados e tente novamente."});
    QCOMPARE(rec.shown()[0].title, QStringLiteral("KOVA - Coleta"));
    QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
    QVERIFY(!Db::isOpen(kConexaoOrgao));
    QVERIFY(sobra.exists());
    QVERIFY(marca.exists());
    QCOMPARE(QDir(inst->file("10001")).entryList({"Kova.mdb*"}, QDir::Files), QStringList{"Kova.mdb"});
    QFile depois(bodyDb(*inst, "10001"));
    QVERIFY(depois.open(QIODevice::ReadOnly));
    QCOMPARE(depois.readAll(), antes);

    outro.reset();
    rec.clear();
    resetProgramState();
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    QVERIFY(rec.shown().isEmpty());
    QVERIFY(!sobra.exists());
    QVERIFY(!marca.exists());
    QVERIFY(FolderLock(link, kTravaOrgao).heldByAnother()); // this program holds it now
    // Closing the body gives the folder back.
    FechaBancoOrgao();
    QVERIFY(FolderLock(link, kTravaOrgao).acquired());
}

// A lock left by a program that was killed is taken over, and only then are the leftovers of its
// generation removed.
void TestStartup::staleBodyLockIsTakenOver()
{
    inst->addBody("P001", "10001");
    QProcess morto;
    morto.start("true");
    QVERIFY(morto.waitForStarted());
    const qint64 pid = morto.processId(); // read while it runs: an ended process has none
    QVERIFY(morto.waitForFinished());
    QFile trava(inst->file("10001/orgao.lock"));
    QVERIFY(trava.open(QIODevice::WriteOnly));
    trava.write(QByteArray::number(pid) + "\nkova\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    trava.close();
    QFile sobra(inst->file("10001/export.mdb.compact"));
    QVERIFY(sobra.open(QIODevice::WriteOnly));
    sobra.close();
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    QVERIFY(rec.shown().isEmpty());
    QVERIFY(!sobra.exists());
    QVERIFY(FolderLock(inst->file("10001"), kTravaOrgao).heldByAnother());
    // The leftovers of a folder this program does not hold are never touched.
    QVERIFY(sobra.open(QIODevice::WriteOnly));
    sobra.close();
    FechaBancoOrgao();
    RemoveSobrasDaGeracao(inst->file("10001"));
    QVERIFY(sobra.exists());
}

// A generation killed while it replaced the submission file and the export database (its mark
// still there): the start finishes the replacement when the compacted copy matches the new
// file, and removes a file that matches neither database, saying so.
void TestStartup::pairOfAKilledGenerationMended_data()
{
    QTest::addColumn<QString>("marca");     // the mark's content
    QTest::addColumn<QString>("remessa");   // what data0104.lrf is the gzip of: "novo", "antigo", "outro"
    QTest::addColumn<bool>("compactado");   // the compacted copy of the new export is there
    QTest::addColumn<QString>("exportacao"); // what export.mdb holds afterwards
    QTest::addColumn<QString>("exportacaoAntes"); // what export.mdb holds before
    QTest::addColumn<QString>("dito");       // what the user is told: "", "removido", "concluído"
    QTest::newRow("killed after the new file was put in place")
        << "data0104.lrf" << "novo" << true << "novo" << "antigo" << "concluído";
    QTest::newRow("killed once both files were in place") << "data0104.lrf" << "novo" << false << "novo" << "novo" << "concluído";
    QTest::newRow("killed before the new file was put in place") << "data0104.lrf" << "antigo" << true << "antigo" << "antigo" << "";
    QTest::newRow("the file matches neither database") << "data0104.lrf" << "outro" << true << "antigo" << "antigo" << "removido";
    QTest::newRow("the compacted copy is gone") << "data0104.lrf" << "novo" << false << "antigo" << "antigo" << "removido";
    QTest::newRow("a mark naming another file") << "Kova.mdb" << "outro" << true << "antigo" << "antigo" << "";
}
void TestStartup::pairOfAKilledGenerationMended()
{
    QFETCH(QString, marca);
    QFETCH(QString, remessa);
    QFETCH(bool, compactado);
    QFETCH(QString, exportacao);
    QFETCH(QString, exportacaoAntes);
    QFETCH(QString, dito);
    const bool removida = dito == "removido";
    inst->addBody("P001", "10001");
    auto grava = [&](const QString &nome, const QByteArray &bytes) {
        QFile f(inst->file("10001/" + nome));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    };
    const QMap<QString, QByteArray> conteudo = {{"novo", QByteArray("banco novo").repeated(1000)},
                                                {"antigo", QByteArray("banco antigo").repeated(1000)},
                                                {"outro", QByteArray("outro banco").repeated(1000)}};
    grava("export.mdb", conteudo[exportacaoAntes]);
    if (compactado) grava("export.mdb.compact", conteudo["novo"]);
    grava("fonte", conteudo[remessa]);
    QVERIFY(gzipFile(inst->file("10001/fonte"), inst->file("10001/data0104.lrf")));
    QVERIFY(QFile::remove(inst->file("10001/fonte")));
    grava("export.mdb.troca", marca.toUtf8());
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    QFile e(inst->file("10001/export.mdb"));
    QVERIFY(e.open(QIODevice::ReadOnly));
    QCOMPARE(e.readAll(), conteudo[exportacao]);
    QCOMPARE(QFile::exists(inst->file("10001/data0104.lrf")), !removida);
    QVERIFY(!QFile::exists(inst->file("10001/export.mdb.compact")));
    QVERIFY(!QFile::exists(inst->file("10001/export.mdb.troca")));
    QVERIFY(QFile::exists(inst->file("10001/Kova.mdb")));
    if (removida) {
        QCOMPARE(rec.shown().size(), 1);
        QCOMPARE(rec.lastText(), QStringLiteral("A geração do arquivo data0104.lrf foi interrompida e o arquivo não confere com o "
                                                "banco de exportação: ele foi removido.\nGere novamente as informações do bimestre."));
    } else if (dito == "concluído") {
        // The file is whole in the body's folder, but the copy to A: and the summary never ran.
        QCOMPARE(rec.texts(), QStringList{"A geração do arquivo data0104.lrf foi interrompida antes da cópia para A:\\. O arquivo "
                                          "foi concluído na pasta do órgão, mas ainda não foi copiado para o disquete.\nGere "
                                          "novamente as informações do bimestre para fazer a cópia."});
        QCOMPARE(rec.shown()[0].icon, MsgIcon::Information);
    } else {
        QCOMPARE(rec.texts(), QStringList());
    }
}

// A body database that is not one of this program's is refused with a message before anything
// is written into it.
void TestStartup::foreignBodyDatabaseRefusedBeforeWriting_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::newRow("zero bytes") << "vazio";
    QTest::newRow("another program's database") << "alheio";
}
void TestStartup::foreignBodyDatabaseRefusedBeforeWriting()
{
    QFETCH(QString, tipo);
    inst->addBody("P001", "10001");
    const QString banco = bodyDb(*inst, "10001");
    QVERIFY(QFile::remove(banco));
    if (tipo == "vazio") {
        QFile f(banco);
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "alheio");
            db.setDatabaseName(banco);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("CREATE TABLE clientes (nome TEXT)"));
            QVERIFY(q.exec("INSERT INTO clientes VALUES ('Ana')"));
            db.close();
        }
        QSqlDatabase::removeDatabase("alheio");
    }
    QFile antes(banco);
    QVERIFY(antes.open(QIODevice::ReadOnly));
    const QByteArray bytes = antes.readAll();
    antes.close();
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Falha);
    QCOMPARE(rec.shown().size(), 1);
    QVERIFY(rec.lastText().startsWith("Erro ao tentar Abrir Banco de Dados."));
    QVERIFY2(rec.lastText().contains("não é um banco de dados do KOVA 2004"), qPrintable(rec.lastText()));
    QVERIFY(!Db::isOpen(kConexaoOrgao));
    QVERIFY(antes.open(QIODevice::ReadOnly));
    QCOMPARE(antes.readAll(), bytes);
    for (const char *j : {"-wal", "-shm", "-journal"}) QVERIFY(!QFile::exists(banco + j));
}

// --- Bodies window --------------------------------------------------------------------------

namespace {
// A finder script that picks the catalogue row of a folder code and confirms it.
std::function<void(QDialog &)> pick(const QString &codigo)
{
    return [codigo](QDialog &d) {
        auto &f = dynamic_cast<Find &>(d);
        auto *m = f.Grid->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == codigo) f.Grid->setCurrentIndex(m->index(r, 0));
        d.findChild<QPushButton *>("cmdOk")->click();
    };
}
} // namespace

// A body folder whose lock another machine wrote: its program there may be gone or still at
// work (a network folder may not carry file locks across machines), so the user is asked, with
// the machine and since when. No keeps the lock and the folder as they are, and the start ends;
// Yes takes the lock and opens the body.
void TestStartup::bodyLockOfAnotherMachineIsAsked()
{
    inst->addBody("P001", "10001");
    const QString trava = inst->file("10001/orgao.lock");
    travaDeOutroComputador(trava);
    const QString pergunta = "Os dados deste órgão estão em uso pelo KOVA 2004 no computador 'estacao-07' desde "
                             "05/03/2004 às 10:15.\nPasta: " +
                             QDir::toNativeSeparators(inst->file("10001")) +
                             "\n\nSe o KOVA 2004 não estiver mais aberto naquele computador (desligado sem fechar o "
                             "programa, por exemplo), os dados podem ser liberados para este computador. Liberá-los "
                             "enquanto aquele computador ainda os usa pode danificá-los.\n\nDeseja liberar os dados "
                             "deste órgão para este computador?";
    MessageRecorder rec;
    rec.answerNo();
    QCOMPARE(AbreBancos(), Abertura::Encerrar);
    QCOMPARE(rec.texts(), QStringList{pergunta});
    QCOMPARE(rec.shown()[0].title, QStringLiteral("KOVA - Coleta"));
    QCOMPARE(rec.shown()[0].buttons, MsgButtons::YesNo);
    QCOMPARE(bytesDe(trava), QByteArray("4242\nkova\nestacao-07\n"));
    QCOMPARE(QDir(inst->file("10001")).entryList({"Kova.mdb*"}, QDir::Files), QStringList{"Kova.mdb"});
    QVERIFY(!Db::isOpen(kConexaoOrgao));

    resetProgramState();
    rec.clear();
    rec.answerYes();
    QCOMPARE(AbreBancos(), Abertura::Abertos);
    QCOMPARE(rec.texts(), QStringList{pergunta});
    FolderLock outro(inst->file("10001"), kTravaOrgao);
    QVERIFY(outro.heldByAnother() && !outro.heldOnAnotherMachine());
    QCOMPARE(outro.holderHost(), QSysInfo::machineHostName());
}

// The program folder's single-instance lock written by another machine (an installation in a
// shared folder): the user is asked, with the machine and since when; No ends this start
// quietly, Yes starts the program here.
void TestStartup::programFolderOfAnotherMachineIsAsked()
{
    const QString trava = inst->file("kova.lock");
    travaDeOutroComputador(trava);
    MessageRecorder rec;
    rec.answerNo();
    {
        SingleInstance instancia(programFolder());
        QVERIFY(!InstanciaUnica(instancia));
        QVERIFY(instancia.heldByAnother()); // the start ends without a further word
    }
    QCOMPARE(rec.texts(), QStringList{"O KOVA 2004 desta pasta está em uso no computador 'estacao-07' desde 05/03/2004 às "
                                      "10:15.\nPasta: " +
                                      QDir::toNativeSeparators(inst->path()) +
                                      "\n\nSe o KOVA 2004 não estiver mais aberto naquele computador (desligado sem "
                                      "fechar o programa, por exemplo), ele pode ser usado neste computador. Usá-lo nos "
                                      "dois computadores ao mesmo tempo pode danificar os dados.\n\nDeseja usar o KOVA "
                                      "2004 neste computador?"});
    QCOMPARE(bytesDe(trava), QByteArray("4242\nkova\nestacao-07\n"));
    rec.answerYes();
    SingleInstance instancia(programFolder());
    QVERIFY(InstanciaUnica(instancia));
    QVERIFY(instancia.acquired());
    QCOMPARE(rec.shown().size(), 2);
}

// A body whose folder is gone: the message names the folder as missing (not a file that cannot
// be written), and nothing makes it again.
void TestStartup::missingBodyFolderIsNamed()
{
    inst->addBody("P001", "10001");
    QVERIFY(QDir(inst->file("10001")).removeRecursively());
    MessageRecorder rec;
    QCOMPARE(AbreBancos(), Abertura::Falha);
    QCOMPARE(rec.shown().size(), 1);
    QVERIFY2(rec.lastText().startsWith("Erro ao tentar Abrir Banco de Dados.\n"), qPrintable(rec.lastText()));
    QVERIFY2(rec.lastText().contains("A pasta '" + QDir::toNativeSeparators(inst->file("10001")) + "' não foi encontrada."),
             qPrintable(rec.lastText()));
    QVERIFY(!rec.lastText().contains("orgao.lock"));
    QVERIFY(!QFileInfo::exists(inst->file("10001")));
}

// The revision stamped into every body at the start leaves a body that another program holds (an
// installation whose body folder is a link to this one's) as it is: its database is neither
// opened nor written, and the user is told which body, where and since when.
void TestStartup::revisionStampLeavesABodyInUse()
{
    inst->addBody("P001", "10001");
    inst->addBody("C001", "20001");
    for (const char *p : {"10001", "20001"})
        QVERIFY(test::Installation::execOn(bodyDb(*inst, p), "UPDATE tabChave SET RevisaoAtual = '002'"));
    QTemporaryDir outraInstalacao;
    const QString link = QDir(outraInstalacao.path()).filePath("20001");
    QVERIFY(QFile::link(inst->file("20001"), link));
    FolderLock outro(link, kTravaOrgao);
    QVERIFY(outro.acquired());
    const QDateTime desde = QFileInfo(inst->file("20001/orgao.lock")).lastModified();
    const QByteArray antes = bytesDe(bodyDb(*inst, "20001"));
    QVERIFY(inst->openBody("P001", "10001"));
    MessageRecorder rec;
    QCOMPARE(VerificaVersao(), false); // no updater: the start goes on
    QCOMPARE(stampOf(*inst, "10001"), QStringLiteral("003"));
    QCOMPARE(rec.texts(), QStringList{"Os dados dos órgãos abaixo estão em uso por outro programa e não foram atualizados "
                                      "para a revisão 003 do KOVA 2004. Eles serão atualizados quando forem abertos por "
                                      "este programa.\n\n- CÂMARA MUNICIPAL DE ALTO DO VALE, pasta '" +
                                      QDir::toNativeSeparators(inst->file("20001")) + "': no computador '" +
                                      QSysInfo::machineHostName() + "' desde " + desde.toString("dd/MM/yyyy") + " às " +
                                      desde.toString("HH:mm")});
    QCOMPARE(bytesDe(bodyDb(*inst, "20001")), antes);
    QCOMPARE(QDir(inst->file("20001")).entryList({"Kova.mdb*"}, QDir::Files), QStringList{"Kova.mdb"});
    QVERIFY(outro.acquired()); // the other program's lock is still in place
    QVERIFY(FolderLock(inst->file("20001"), kTravaOrgao).heldByAnother());
}

// A body database that a newer revision of the program made (its stamp; its schema may hold
// tables this revision does not know) is refused at the start with the two revisions named,
// and nothing in it is written: neither its stamp nor its journal. The revision stamp of the
// other bodies does not stamp it down either.
void TestStartup::newerRevisionIsRefused_data()
{
    QTest::addColumn<QString>("carimbo");
    QTest::addColumn<QString>("mostrado");
    QTest::addColumn<bool>("tabelaNova");
    QTest::newRow("009") << "009" << "009" << false;
    QTest::newRow("004 with a table of its own") << "004" << "004" << true;
    QTest::newRow("a newer one written without zeros") << "12" << "012" << false;
}
void TestStartup::newerRevisionIsRefused()
{
    QFETCH(QString, carimbo);
    QFETCH(QString, mostrado);
    QFETCH(bool, tabelaNova);
    inst->addBody("P001", "10001");
    inst->addBody("P002", "10002");
    const QString banco = bodyDb(*inst, "10001");
    QVERIFY(test::Installation::execOn(banco, "UPDATE tabChave SET RevisaoAtual = ?", {carimbo}));
    if (tabelaNova) QVERIFY(test::Installation::execOn(banco, "CREATE TABLE tabAnexo28Movimento (Id INTEGER)"));
    QVERIFY(test::Installation::execOn(bodyDb(*inst, "10002"), "UPDATE tabChave SET RevisaoAtual = '002'"));
    const QByteArray antes = bytesDe(banco);
    MessageRecorder rec;
    queueModalScript([](QDialog &d) {
        auto &o = dynamic_cast<frmOrgaos &>(d);
        o.List1->setCurrentRow(0); // ordered by catalogue code: 10001 first
        QTest::keyClick(o.List1, Qt::Key_Return);
    });
    QCOMPARE(AbreBancos(), Abertura::Encerrar);
    QCOMPARE(rec.texts(), QStringList{"Os dados deste órgão foram gravados pela revisão " + mostrado +
                                      " do KOVA 2004, mais nova que a deste programa (revisão 003).\nPasta: " +
                                      QDir::toNativeSeparators(inst->file("10001")) +
                                      "\n\nInstale a revisão mais nova do KOVA 2004 para abrir este órgão."});
    QCOMPARE(rec.shown()[0].title, QStringLiteral("KOVA - Coleta"));
    QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
    QVERIFY(!Db::isOpen(kConexaoOrgao));
    QCOMPARE(bytesDe(banco), antes);
    QCOMPARE(QDir(inst->file("10001")).entryList({"Kova.mdb*"}, QDir::Files), QStringList{"Kova.mdb"});

    // Another body opened: its earlier stamp is brought up, the newer one is left alone and named.
    resetProgramState();
    rec.clear();
    QVERIFY(inst->openBody("P002", "10002"));
    QCOMPARE(VerificaVersao(), false);
    QCOMPARE(rec.texts(), QStringList{maisNovosNaoAlterados("- PREFEITURA MUNICIPAL DE ALTO DO VALE, pasta '" +
                                                            QDir::toNativeSeparators(inst->file("10001")) +
                                                            "': revisão " + mostrado)});
    QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
    QCOMPARE(stampOf(*inst, "10002"), QStringLiteral("003"));
    QCOMPARE(stampOf(*inst, "10001"), carimbo);
    QCOMPARE(bytesDe(banco), antes);
}

// A newer revision's body whose last commit is still in its log (the program that wrote it gone
// without closing it): wherever the program looks at it (the start, the configuration window
// choosing it, the revision stamp of the other bodies), it is refused without a byte of the
// database, its log or the log's index changed, and the log keeps the commit. A log whose index
// is gone (copied without it) is read all the same, and no index is made beside it.
void TestStartup::newerRevisionInTheLogKeepsItsBytes_data()
{
    QTest::addColumn<QString>("porta");
    QTest::addColumn<bool>("semIndice");
    for (const bool semIndice : {false, true}) {
        const QString sufixo = semIndice ? QStringLiteral(", the log without its index") : QString();
        QTest::newRow(qPrintable("start" + sufixo)) << "start" << semIndice;
        QTest::newRow(qPrintable("configuration window" + sufixo)) << "configuration" << semIndice;
        QTest::newRow(qPrintable("revision stamp of the other bodies" + sufixo)) << "stamp" << semIndice;
    }
}
void TestStartup::newerRevisionInTheLogKeepsItsBytes()
{
    QFETCH(QString, porta);
    QFETCH(bool, semIndice);
    inst->addBody("P001", "10001");
    inst->addBody("P002", "10002");
    const QString banco = bodyDb(*inst, "10001");
    QVERIFY(test::Installation::execOn(bodyDb(*inst, "10002"), "UPDATE tabChave SET RevisaoAtual = '002'"));
    QVERIFY(test::Installation::commitInLogAndDie(
        banco, "UPDATE tabChave SET RevisaoAtual = '004'; CREATE TABLE tabAnexo28Movimento (Id INTEGER)"));
    if (semIndice) QVERIFY(QFile::remove(banco + "-shm"));
    const QStringList arquivos{banco, banco + "-wal", banco + "-shm"};
    const QStringList pasta = QDir(inst->file("10001")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QVERIFY(QFileInfo(banco + "-wal").size() > 0);
    QCOMPARE(QFileInfo::exists(banco + "-shm"), !semIndice);
    QList<QByteArray> antes;
    for (const QString &a : arquivos) antes << bytesDe(a);
    const QString recusa = "Os dados deste órgão foram gravados pela revisão 004 do KOVA 2004, mais nova que a deste "
                           "programa (revisão 003).\nPasta: " +
                           QDir::toNativeSeparators(inst->file("10001")) +
                           "\n\nInstale a revisão mais nova do KOVA 2004 para abrir este órgão.";
    MessageRecorder rec;
    if (porta == "start") {
        queueModalScript([](QDialog &d) {
            auto &o = dynamic_cast<frmOrgaos &>(d);
            o.List1->setCurrentRow(0); // ordered by catalogue code: 10001 first
            QTest::keyClick(o.List1, Qt::Key_Return);
        });
        QCOMPARE(AbreBancos(), Abertura::Encerrar);
        QCOMPARE(rec.texts(), QStringList{recusa});
    } else if (porta == "configuration") {
        QVERIFY(inst->openBody("P002", "10002"));
        gPastaDados = "/10001/";
        QVERIFY(!OrgaoPodeSerAberto());
        QCOMPARE(rec.texts(), QStringList{recusa});
    } else {
        QVERIFY(inst->openBody("P002", "10002"));
        QCOMPARE(VerificaVersao(), false);
        QCOMPARE(rec.texts(), QStringList{maisNovosNaoAlterados("- PREFEITURA MUNICIPAL DE ALTO DO VALE, pasta '" +
                                                                QDir::toNativeSeparators(inst->file("10001")) +
                                                                "': revisão 004")});
        FechaBancoOrgao();
        QCOMPARE(stampOf(*inst, "10002"), QStringLiteral("003"));
    }
    for (int i = 0; i < arquivos.size(); ++i) QVERIFY2(bytesDe(arquivos[i]) == antes[i], qPrintable(arquivos[i]));
    // Nothing was made in the body's folder but its lock, which the refused start holds until the
    // program ends.
    QStringList depois = QDir(inst->file("10001")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (porta == "start") QVERIFY(depois.removeOne(kTravaOrgao));
    QCOMPARE(depois, pasta);
    // The log still holds the newer revision's commit.
    QCOMPARE(stampOf(*inst, "10001"), QStringLiteral("004"));
}

// Timing the start as a whole process: with KOVA_EXIT_AT_LOGIN the start runs as for the user
// (no message on a configured body) and ends once the login window has been painted.
void TestStartup::exitAtLoginEndsOnceLoginPainted()
{
    registraJanelasShell();
    inst->addBody("P001", "10001", true, "200403");
    MessageRecorder rec;
    qputenv("KOVA_EXIT_AT_LOGIN", "1");
    const int codigo = Main(*qApp);
    qunsetenv("KOVA_EXIT_AT_LOGIN");
    QCOMPARE(codigo, 0);
    QVERIFY(rec.shown().isEmpty());
    auto *menu = dynamic_cast<frmMenu *>(janelaPrincipal());
    QVERIFY(menu);
    std::unique_ptr<frmMenu> principal(menu);
    QVERIFY(principal->isVisible());
    QVERIFY(principal->janelaLogin() && principal->janelaLogin()->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(principal->janelaLogin()->txtSenha));
}

// The splash: no caption bar, centred on the screen, its title painted and the version label.
void TestStartup::splashShowsTitleAndVersion()
{
    Splash s;
    s.show();
    QVERIFY(QTest::qWaitForWindowExposed(&s));
    QCOMPARE(s.windowType(), Qt::SplashScreen);
    QVERIFY(s.windowFlags().testFlag(Qt::FramelessWindowHint));
    auto *versao = s.findChild<QLabel *>("lblVersao");
    QVERIFY(versao && versao->isVisible());
    QCOMPARE(versao->text(), QStringLiteral("VERSÃO 5.0   2004"));
    QVERIFY(qAbs(s.frameGeometry().center().x() - s.screen()->availableGeometry().center().x()) <= 1);
    // The title's band holds white strokes on the blue.
    const QImage quadro = s.grab().toImage();
    int claros = 0;
    for (int y = 55; y < 95; ++y)
        for (int x = 0; x < quadro.width(); ++x) claros += qGray(quadro.pixel(x, y)) > 200;
    QVERIFY(claros > 300);
}

void TestOrgaos::init()
{
    inst = std::make_unique<test::Installation>();
    QVERIFY(inst->ok());
    clearModalScripts();
    QVERIFY(Db::openExisting(kConexaoSistema, inst->file("data.mdb")));
    gNomeBanco = "Kova.mdb";
}

void TestOrgaos::cleanup()
{
    QCOMPARE(unscriptedModalRuns(), 0);
    inst.reset();
}

void TestOrgaos::newBodyCreatesFolderThenRow()
{
    MessageRecorder rec;
    queueModalScript(pick("10002"));
    frmOrgaos w; // no body configured: the catalogue is offered at once
    QCOMPARE(w.List1->count(), 1);
    QVERIFY(w.novoPendente());
    w.Command2_Click();
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QVERIFY(QFile::exists(inst->file("10002/Kova.mdb")));
    QVERIFY(QFile::exists(inst->file("10002/export.mdb")));
    QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT Codigo_Lrf FROM OrgaosCad WHERE Pasta_Dados = '10002'")
                 .toString(),
             QStringLiteral("P002"));
    QCOMPARE(gPastaDados, QStringLiteral("/10002/"));
    QCOMPARE(gCodigoOrgao, QStringLiteral("P002"));
    QVERIFY(rec.lastText().startsWith("O programa KOVA criou uma pasta para armazenar as informações do órgão "
                                      "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE. Para concluir"));
}

// A body added from the catalogue by keys ("&Novo" by its access key, the finder) is the chosen
// one with the focus in the list: Return opens it, and never presses "&Novo" again.
void TestOrgaos::addedBodyIsOpenedWithReturn()
{
    inst->addBody("P001", "10001");
    gPastaDados = "/10001/";
    gCodigoOrgao = "P001";
    MessageRecorder rec;
    frmOrgaos w;
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    queueModalScript(pick("10002"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QCOMPARE(w.List1->count(), 2);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.List1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(w.result(), int(QDialog::Accepted));
    QCOMPARE(gCodigoOrgao, QStringLiteral("P002"));
}

void TestOrgaos::cancelledCopyLeavesNoRow()
{
    // A template folder without files makes the copy fail: no row, no half-made folder.
    for (const QFileInfo &fi : QDir(inst->file("data")).entryInfoList(QDir::Files)) QFile::remove(fi.absoluteFilePath());
    MessageRecorder rec;
    queueModalScript(pick("10001"));
    frmOrgaos w;
    w.Command2_Click();
    QVERIFY(w.result() != int(QDialog::Accepted));
    QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(), 0);
    QVERIFY(!QDir(inst->file("10001")).exists());
    QVERIFY(gPastaDados.isEmpty());
    QVERIFY(!rec.shown().isEmpty());
}

// A body whose folder is there already: registered with the body database of this program
// that the folder holds (nothing copied over it), or with the template copied beside the
// folder's own files; refused, with nothing touched, when the folder holds another program's
// file by that name; and a failed copy takes away only what it added.
void TestOrgaos::existingFolder_data()
{
    QTest::addColumn<QString>("banco");     // Kova.mdb in the folder: "" none, "modelo", "log", "alheio"
    QTest::addColumn<bool>("modeloCopia");  // the template folder has its files
    QTest::addColumn<bool>("aceito");
    QTest::addColumn<QStringList>("depois"); // files of the folder afterwards (of those that matter)
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("with its body database") << "modelo" << true << true << QStringList{"Kova.mdb", "notas.txt"}
                                            << "75 - Erro de acesso à arquivo ou pasta.\nInformações para órgão "
                                               "possivelmente já existentes.";
    QTest::newRow("with its body database, a commit left in its log")
        << "log" << true << true << QStringList{"Kova.mdb", "notas.txt"}
        << "75 - Erro de acesso à arquivo ou pasta.\nInformações para órgão possivelmente já existentes.";
    QTest::newRow("with its body database, a commit left in its log without the log's index")
        << "log sem indice" << true << true << QStringList{"Kova.mdb", "notas.txt"}
        << "75 - Erro de acesso à arquivo ou pasta.\nInformações para órgão possivelmente já existentes.";
    QTest::newRow("without a body database") << "" << true << true
                                             << QStringList{"Kova.mdb", "export.mdb", "notas.txt"}
                                             << "O programa KOVA criou uma pasta";
    QTest::newRow("with another program's file") << "alheio" << true << false << QStringList{"Kova.mdb", "notas.txt"}
                                                 << "não é um banco de dados do KOVA 2004";
    QTest::newRow("template copy fails") << "" << false << false << QStringList{"notas.txt"}
                                         << "Não foi encontrado nenhum arquivo";
}
void TestOrgaos::existingFolder()
{
    QFETCH(QString, banco);
    QFETCH(bool, modeloCopia);
    QFETCH(bool, aceito);
    QFETCH(QStringList, depois);
    QFETCH(QString, mensagem);
    QVERIFY(QDir().mkpath(inst->file("10001")));
    QFile notas(inst->file("10001/notas.txt"));
    QVERIFY(notas.open(QIODevice::WriteOnly));
    notas.write("do usuário");
    notas.close();
    const QString kova = inst->file("10001/Kova.mdb");
    const bool comLog = banco.startsWith("log");
    if (banco == "modelo" || comLog) QVERIFY(QFile::copy(inst->file("data/Kova.mdb"), kova));
    // Looking at the folder's database writes nothing of it, nor of a log another program left,
    // and makes nothing beside it.
    if (comLog) QVERIFY(test::Installation::commitInLogAndDie(kova, "CREATE TABLE tabNova (Id INTEGER)"));
    if (banco == "log sem indice") QVERIFY(QFile::remove(kova + "-shm"));
    QList<QByteArray> antes;
    for (const char *sufixo : {"", "-wal", "-shm"}) antes << bytesDe(kova + sufixo);
    const QStringList arquivosAntes = QDir(inst->file("10001")).entryList(QDir::Files | QDir::Hidden | QDir::System);
    if (banco == "alheio") {
        QFile f(kova);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("planilha de outro programa");
    }
    if (!modeloCopia)
        for (const QFileInfo &fi : QDir(inst->file("data")).entryInfoList(QDir::Files)) QFile::remove(fi.absoluteFilePath());
    MessageRecorder rec;
    queueModalScript(pick("10001"));
    frmOrgaos w;
    w.Command2_Click();
    QCOMPARE(w.result() == int(QDialog::Accepted), aceito);
    QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(), aceito ? 1 : 0);
    QCOMPARE(gPastaDados, aceito ? QStringLiteral("/10001/") : QString());
    QStringList ficaram = QDir(inst->file("10001")).entryList({"*.mdb", "*.txt"}, QDir::Files);
    ficaram.sort();
    QCOMPARE(ficaram, depois);
    QVERIFY2(rec.contains(mensagem), qPrintable(rec.texts().join("|")));
    QVERIFY(notas.open(QIODevice::ReadOnly));
    QCOMPARE(notas.readAll(), QByteArray("do usuário"));
    if (comLog) {
        QCOMPARE(bytesDe(kova), antes[0]);
        QCOMPARE(bytesDe(kova + "-wal"), antes[1]);
        QCOMPARE(bytesDe(kova + "-shm"), antes[2]);
        QCOMPARE(QDir(inst->file("10001")).entryList(QDir::Files | QDir::Hidden | QDir::System), arquivosAntes);
    }
    if (banco == "alheio") {
        QFile f(kova);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("planilha de outro programa"));
        QVERIFY(rec.lastText().contains(QDir::toNativeSeparators(inst->file("10001"))));
    }
}

// The catalogue of bodies in the finder: the names in Portuguese order ("ÁGUAS" beside "A"), each
// shown whole, every column in sight.
void TestOrgaos::finderShowsNamesWholeInPortugueseOrder()
{
    MessageRecorder rec;
    int aguas = -1, vila = -1, largura = 0, maior = 0, rolagem = -1;
    queueModalScript([&](QDialog &d) {
        auto &f = dynamic_cast<Find &>(d);
        auto *m = f.Grid->model();
        const QFontMetrics fm(f.Grid->font());
        for (int r = 0; r < m->rowCount(); ++r) {
            const QString nome = m->index(r, 1).data().toString();
            if (nome.startsWith("CÂMARA MUNICIPAL DE ÁGUAS")) aguas = r;
            if (nome.startsWith("CÂMARA MUNICIPAL DE VILA NOVA")) vila = r;
            maior = std::max(maior, fm.horizontalAdvance(nome));
        }
        largura = f.Grid->columnWidth(1);
        QApplication::processEvents();
        rolagem = f.Grid->horizontalScrollBar()->maximum();
        d.findChild<QPushButton *>("cmdFechar")->click();
    });
    frmOrgaos w; // no body configured: the catalogue is offered at once
    QVERIFY(aguas >= 0 && vila >= 0);
    QVERIFY2(aguas < vila, qPrintable(QStringLiteral("%1 %2").arg(aguas).arg(vila)));
    QVERIFY2(largura >= maior + 6, qPrintable(QStringLiteral("%1 < %2").arg(largura).arg(maior)));
    QCOMPARE(rolagem, 0);
}

void TestOrgaos::addingTwiceAndRemoving()
{
    inst->addBody("P001", "10001");
    gPastaDados = "/10001/"; // opened from the configuration window: both buttons enabled
    MessageRecorder rec;
    frmOrgaos w;
    QVERIFY(w.Command1->isEnabled() && w.Command3->isEnabled());
    QCOMPARE(w.List1->count(), 1);
    // The configured body cannot be removed.
    w.List1->setCurrentRow(0);
    w.Command3_Click();
    QCOMPARE(rec.lastText(), QStringLiteral("Órgão não pode ser removido pois já existem dados para ele."));
    // Choosing it again in the finder adds its name a second time.
    queueModalScript(pick("10001"));
    w.Command1_Click();
    QCOMPARE(w.List1->count(), 2);
    w.Command1_Click();
    QVERIFY(rec.lastText().startsWith("Apenas um órgão pode ser configurado por vez."));
    // The OK walk inserts nothing for it.
    w.List1->setCurrentRow(1);
    w.Command2_Click();
    QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(), 1);
    QCOMPARE(gCodigoOrgao, QStringLiteral("P001"));
    // A finder closed with "&Fechar" adds nothing.
    frmOrgaos w2;
    queueModalScript([](QDialog &d) { d.findChild<QPushButton *>("cmdFechar")->click(); });
    w2.Command1_Click();
    QCOMPARE(w2.List1->count(), 1);
}

// The configured bodies are listed by their names as the catalogue writes them, and an accent
// over a capital ("CÂMARA") stays in sight: neither the item's edge nor the frame of the chosen
// item covers it.
void TestOrgaos::listShowsAccentsAboveCapitals()
{
    inst->addBody("C001", "20001");
    gPastaDados = "/20001/";
    frmOrgaos w;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.List1->count(), 1);
    QListWidgetItem *item = w.List1->item(0);
    QCOMPARE(item->text(), QStringLiteral("CÂMARA MUNICIPAL DE ALTO DO VALE"));
    w.List1->setCurrentItem(item);
    const QFontMetrics fm(w.List1->font());
    const QRect linha = w.List1->visualItemRect(item);
    // The text is centred in its line: the top of the accent's ink against the line's top.
    const int base = linha.top() + (linha.height() - fm.height()) / 2 + fm.ascent();
    const int tinta = base + fm.boundingRect(QChar(0x00C2)).top();
    QVERIFY2(tinta >= linha.top() + 2, qPrintable(QStringLiteral("line %1+%2, ink from %3").arg(linha.top()).arg(linha.height()).arg(tinta)));
}

KOVA_TEST_CLASS(TestStartup)
KOVA_TEST_CLASS(TestOrgaos)
