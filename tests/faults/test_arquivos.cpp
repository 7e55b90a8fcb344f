// The program's own files with something else in their place: a pipe without a writer, a link to
// a device that gives zeros without end, a folder, a 3 GB file. Through the start (the last
// body's code, the mark of an interrupted generation, the export database beside it, the body
// database's log, index and journal, the single-instance lock), the report, the help and the
// manual, the program refuses at once, naming the file, and goes on as it can; nothing waits,
// nothing is read without end, nothing that a link names is replaced. A long copy of the manual
// keeps the window responsive.
#include "About.h"
#include "Ajuda.h"
#include "Database.h"
#include "Find.h"
#include "Desktop.h"
#include "Environment.h"
#include "Fixture.h"
#include "Gzip.h"
#include "HelpWindow.h"
#include "Importador.h"
#include "Messages.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "TestMain.h"
#include "TiposDeArquivo.h"
#include "TravaOrgao.h"
#include "Typing.h"
#include "frmMenu.h"
#include "frmOrgaos.h"
#include "frmRelatorios.h"
#include "MenuTeste.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextBrowser>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

using namespace kova;
using test::TipoDeArquivo;

Q_DECLARE_METATYPE(kova::test::TipoDeArquivo)

namespace {

const QString kManual = QStringLiteral("Manuais/Manual de Utilização do Sistema.doc");

// What the program says of the kind of file in the file's place: the reader's refusal, naming it.
QString recusa(const QString &arquivo, TipoDeArquivo tipo, const QString &limite)
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    if (tipo == TipoDeArquivo::Enorme)
        return QStringLiteral("O arquivo '%1' tem 3072 MB, mais que os %2 que podem ser lidos.").arg(nome, limite);
    return QStringLiteral("O arquivo '%1' não é um arquivo comum (é uma pasta, um dispositivo ou um canal) e não pode ser "
                          "lido.")
        .arg(nome);
}

// The refusal of something in the place of a file the program owns by its name (a database's
// log, index or journal, a lock, the last body's code, the mark, the shortcut): named, a link
// among them (never followed there), with what to do.
QString recusaPropria(const QString &arquivo, TipoDeArquivo tipo, const QString &limite)
{
    const QString nome = QDir::toNativeSeparators(arquivo);
    switch (tipo) {
    case TipoDeArquivo::Enorme: return recusa(arquivo, tipo, limite);
    case TipoDeArquivo::Zero:
        return QStringLiteral("O arquivo '%1' é um link simbólico e não pode ser usado: o programa não lê nem grava através de "
                              "links. Remova ou renomeie esse arquivo e abra o programa novamente.")
            .arg(nome);
    default:
        return QStringLiteral("O arquivo '%1' não é um arquivo comum (é uma pasta, um dispositivo ou um canal) e não pode ser "
                              "lido. Remova ou renomeie esse arquivo e abra o programa novamente.")
            .arg(nome);
    }
}

// The desktop's opener in `pasta` (put first on the PATH by the caller): one that opens nothing,
// writes the path it was given into `anota` and ends well.
bool abridorQueAnota(const QString &pasta, const QString &anota)
{
    QFile abridor(QDir(pasta).filePath("xdg-open"));
    const bool escrito = abridor.open(QIODevice::WriteOnly) &&
                         abridor.write("#!/bin/sh\necho \"$1\" > '" + QFile::encodeName(anota) + "'\nexit 0\n") > 0;
    abridor.close();
    return escrito && abridor.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void todasAsEspecies(const QString &porta, const QString &limite = QString())
{
    for (TipoDeArquivo t : {TipoDeArquivo::Canal, TipoDeArquivo::Zero, TipoDeArquivo::Pasta, TipoDeArquivo::Enorme}) {
        if (t == TipoDeArquivo::Enorme && limite.isEmpty()) continue;
        QTest::newRow(qPrintable(porta + QStringLiteral(", ") + QString::fromLatin1(test::nomeDoTipo(t)))) << porta << t << limite;
    }
}

// The mark of a generation killed while it replaced the pair, with its compacted copy and the new
// submission file made of it: the start puts the copy in place of export.mdb.
void geracaoInterrompida(test::Installation &inst)
{
    const QByteArray novo = QByteArray("banco novo").repeated(1000);
    for (const auto &[nome, bytes] : {std::pair{QStringLiteral("export.mdb.compact"), novo},
                                      std::pair{QStringLiteral("fonte"), novo},
                                      std::pair{QStringLiteral("export.mdb.troca"), QByteArray("data0104.lrf")}}) {
        QFile f(inst.file("10001/" + nome));
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
    }
    QVERIFY(gzipFile(inst.file("10001/fonte"), inst.file("10001/data0104.lrf")));
    QVERIFY(QFile::remove(inst.file("10001/fonte")));
}

QByteArray bytesDe(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TesteArquivos : public QObject {
    Q_OBJECT

    std::unique_ptr<test::Installation> inst;

    // The pipe at the path (if it is one) is watched; the test runs under the watch.
    static QStringList canal(const QString &caminho, TipoDeArquivo tipo)
    {
        return tipo == TipoDeArquivo::Canal ? QStringList{caminho} : QStringList();
    }

private slots:
    void init()
    {
        inst = std::make_unique<test::Installation>();
        QVERIFY(inst->ok());
        clearModalScripts();
    }
    void cleanup()
    {
        HelpSystem::closeWindow();
        HelpSystem::setRecordOnly(true);
        FechaBancoOrgao();
        Db::close(kConexaoSistema);
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    // The start, with the kind of file in the place of each file it reads of its own.
    void inicio_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<TipoDeArquivo>("tipo");
        QTest::addColumn<QString>("limite");
        todasAsEspecies(QStringLiteral("ultimo_orgao.txt"));
        todasAsEspecies(QStringLiteral("10001/export.mdb.troca"), QStringLiteral("4 KB"));
        todasAsEspecies(QStringLiteral("10001/export.mdb"));
        todasAsEspecies(QStringLiteral("10001/Kova.mdb-shm, with pages in the log"));
        todasAsEspecies(QStringLiteral("10001/Kova.mdb-shm"));
        todasAsEspecies(QStringLiteral("10001/Kova.mdb-wal"));
        todasAsEspecies(QStringLiteral("10001/Kova.mdb-journal"));
        todasAsEspecies(QStringLiteral("data.mdb-wal"));
        todasAsEspecies(QStringLiteral("data.mdb-journal"));
        todasAsEspecies(QStringLiteral("10001/orgao.lock"), QStringLiteral("64 KB"));
        todasAsEspecies(QStringLiteral("kova.lock"), QStringLiteral("64 KB"));
        // Named as the temporary file of a submission file that a kill left: not one of ours.
        todasAsEspecies(QStringLiteral("10001/data0104.lrf.aZ09Qx"));
    }
    void inicio()
    {
        QFETCH(QString, porta);
        QFETCH(TipoDeArquivo, tipo);
        QFETCH(QString, limite);
        const QString relativo = porta.section(u',', 0, 0);
        const QString arquivo = inst->file(relativo);
        const QString banco = inst->file("10001/Kova.mdb");
        inst->addBody("P001", "10001");
        if (relativo == "ultimo_orgao.txt") {
            inst->addBody("P002", "10002");
            queueModalScript([](QDialog &d) {
                auto &o = dynamic_cast<frmOrgaos &>(d);
                o.List1->setCurrentRow(0);
                QTest::keyClick(o.List1, Qt::Key_Return);
            });
        }
        if (relativo == "10001/export.mdb") geracaoInterrompida(*inst);
        if (porta.endsWith("with pages in the log"))
            QVERIFY(test::Installation::commitInLogAndDie(banco, "UPDATE tabChave SET VersaoAtualAplicativo = '5.0'"));
        else if (relativo.startsWith("10001/Kova.mdb-"))
            QVERIFY(test::Installation::execOn(banco, "PRAGMA journal_mode=WAL"));
        QVERIFY(test::poeArquivo(arquivo, tipo, inst->path()));
        const QString dispositivo = test::dispositivoZero(inst->path());

        MessageRecorder rec;
        Abertura aberto = Abertura::Falha;
        bool instancia = false;
        {
            const test::VigiaDeArquivos vigia(porta, canal(arquivo, tipo));
            if (relativo == "kova.lock") {
                SingleInstance trava(programFolder());
                instancia = InstanciaUnica(trava);
            } else {
                aberto = AbreBancos();
            }
            QVERIFY2(!vigia.abriuCanal(), "the start opened the pipe (and would have waited on it)");
        }
        QVERIFY(test::dispositivoIntacto(dispositivo));
        const QString texto = rec.texts().join(QStringLiteral("\n----\n"));
        if (relativo == "ultimo_orgao.txt") {
            // Only a hint: told and left; the body chosen opens.
            QCOMPARE(aberto, Abertura::Abertos);
            QCOMPARE(rec.texts(), QStringList{recusaPropria(arquivo, tipo, limite)});
            QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
        } else if (relativo == "10001/export.mdb.troca") {
            // Which pair it marked cannot be told: told, and the mark goes with the work files.
            QCOMPARE(aberto, Abertura::Abertos);
            QCOMPARE(rec.texts(), QStringList{recusaPropria(arquivo, tipo, limite)});
            QCOMPARE(QFileInfo::exists(arquivo), tipo == TipoDeArquivo::Pasta);
        } else if (relativo == "10001/export.mdb") {
            // No pair with the submission file: the compacted copy it was made of takes its place.
            QCOMPARE(aberto, Abertura::Abertos);
            QVERIFY2(rec.texts().size() == 1 && rec.texts()[0].startsWith(QStringLiteral("A geração do arquivo data0104.lrf")),
                     qPrintable(texto));
            if (tipo != TipoDeArquivo::Pasta) {
                QVERIFY(rec.texts()[0].contains(QStringLiteral("foi concluído na pasta do órgão")));
                QCOMPARE(bytesDe(arquivo), QByteArray("banco novo").repeated(1000));
            }
        } else if (relativo == "10001/data0104.lrf.aZ09Qx") {
            // Left as it is, and nothing to tell.
            QCOMPARE(aberto, Abertura::Abertos);
            QCOMPARE(rec.texts(), QStringList());
            QVERIFY(QFileInfo::exists(arquivo) || QFileInfo(arquivo).isSymLink());
        } else if (relativo == "kova.lock") {
            QVERIFY(!instancia);
            QCOMPARE(rec.texts(),
                     QStringList{QStringLiteral("Não é possível iniciar o KOVA 2004.\n") + recusaPropria(arquivo, tipo, limite)});
        } else {
            // A database with a companion that is no file of SQLite's, or the body's lock that is
            // no lock file: refused, named, with what to do (the start then ends with its fatal
            // message).
            QCOMPARE(aberto, Abertura::Falha);
            QCOMPARE(rec.texts().size(), 1);
            QVERIFY2(rec.texts()[0].startsWith(QStringLiteral("Erro ao tentar Abrir Banco de Dados.\n")), qPrintable(texto));
            QVERIFY2(rec.texts()[0].contains(recusaPropria(arquivo, tipo, limite)), qPrintable(texto));
        }
    }

    // The report window of annex II with its template replaced: the standard error box of the
    // report names the template, and the window stays for another report.
    void relatorio_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<TipoDeArquivo>("tipo");
        QTest::addColumn<QString>("limite");
        todasAsEspecies(QStringLiteral("10001/Anexo02.rpt"), QStringLiteral("4 MB"));
    }
    void relatorio()
    {
        QFETCH(QString, porta);
        QFETCH(TipoDeArquivo, tipo);
        QFETCH(QString, limite);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        const QString arquivo = inst->file(porta);
        QVERIFY(test::poeArquivo(arquivo, tipo, inst->path()));
        MessageRecorder rec;
        frmRelatorios janela;
        janela.setWindowTitle(QStringLiteral("Relatório - Anexo II"));
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto *caixa = janela.findChild<QLineEdit *>(QStringLiteral("txtBimReferencia"));
        QVERIFY(caixa);
        caixa->setFocus();
        QTest::keyClick(caixa, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(caixa, Qt::Key_Delete);
        QTest::keyClick(caixa, Qt::Key_Home);
        QVERIFY(test::type(QStringLiteral("012004")));
        {
            const test::VigiaDeArquivos vigia(porta, canal(arquivo, tipo));
            QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("cmdOk")), Qt::LeftButton);
            QVERIFY2(!vigia.abriuCanal(), "the report opened the pipe (and would have waited on it)");
        }
        QCOMPARE(rec.texts().size(), 1);
        QVERIFY2(rec.texts()[0].startsWith(QStringLiteral("Erro ao Gerar Relatório.\n")), qPrintable(rec.texts()[0]));
        QVERIFY2(rec.texts()[0].contains(recusa(arquivo, tipo, limite)), qPrintable(rec.texts()[0]));
        QVERIFY(janela.isVisible());
    }

    // F1 on the main window with the help's contents replaced: the failure is told as the help
    // menu tells its failures, and no help window opens.
    void ajuda_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<TipoDeArquivo>("tipo");
        QTest::addColumn<QString>("limite");
        todasAsEspecies(QStringLiteral("help/index.html"), QStringLiteral("16 MB"));
    }
    void ajuda()
    {
        QFETCH(QString, porta);
        QFETCH(TipoDeArquivo, tipo);
        QFETCH(QString, limite);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        const QString arquivo = inst->file(porta);
        QVERIFY(test::poeArquivo(arquivo, tipo, inst->path()));
        HelpSystem::setRecordOnly(false);
        HelpSystem::setHelpFolder(inst->file("help"));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::mostraMenu(m));
        {
            const test::VigiaDeArquivos vigia(porta, canal(arquivo, tipo));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
            QVERIFY2(!vigia.abriuCanal(), "the help opened the pipe (and would have waited on it)");
        }
        const qint64 numero = tipo == TipoDeArquivo::Enorme ? 7 : 75;
        QCOMPARE(rec.texts(), QStringList{QString::number(numero) + QStringLiteral(" - ") + recusa(arquivo, tipo, limite)});
        QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
        const QWidget *ajuda = nullptr;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("HelpWindow") && w->isVisible()) ajuda = w;
        QVERIFY(!ajuda);
    }

    // "&Manual do Sistema" by the keys (Alt+U, Down, Return) with the manual replaced: the
    // standard error box names it; nothing is copied or handed to another program.
    void manual_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<TipoDeArquivo>("tipo");
        QTest::addColumn<QString>("limite");
        todasAsEspecies(kManual, QStringLiteral("256 MB"));
    }
    void manual()
    {
        QFETCH(QString, porta);
        QFETCH(TipoDeArquivo, tipo);
        QFETCH(QString, limite);
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        const QString arquivo = inst->file(porta);
        QVERIFY(test::poeArquivo(arquivo, tipo, inst->path()));
        int entregues = 0;
        setDocumentOpener([&entregues](const QString &, bool) { return ++entregues > 0; });
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::mostraMenu(m));
        {
            const test::VigiaDeArquivos vigia(porta, canal(arquivo, tipo));
            escolheManual();
            QVERIFY2(!vigia.abriuCanal(), "the manual was opened as a pipe (and would have been waited on)");
        }
        setDocumentOpener([](const QString &, bool) { return true; });
        QCOMPARE(entregues, 0);
        QCOMPARE(rec.texts().size(), 1);
        QVERIFY2(rec.texts()[0].startsWith(QStringLiteral("Erro ao tentar Abrir Documento.\n")), qPrintable(rec.texts()[0]));
        QVERIFY2(rec.texts()[0].contains(recusa(arquivo, tipo, limite)), qPrintable(rec.texts()[0]));
    }

    // A long copy of the manual (its read-only copy, made before the desktop opens it) lets the
    // window take its events in the middle of the copy: a timer due at once runs while the copy
    // is half done, not after it.
    void copiaLongaDoManualNaoPrendeAJanela()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        constexpr qint64 kTamanho = qint64(64) << 20;
        const QString arquivo = inst->file(kManual);
        QVERIFY(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(kTamanho)); // sparse: quick to make
        }
        // The desktop's opener: one that opens nothing and ends well.
        QTemporaryDir bin;
        const QString aberto = QDir(bin.path()).filePath("aberto");
        QVERIFY(abridorQueAnota(bin.path(), aberto));
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        setDocumentOpener({});
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::mostraMenu(m));
        const qint64 antes = test::bytesLidosEGravados();
        qint64 noMeio = -1;
        QTimer::singleShot(0, &m, [&] { noMeio = test::bytesLidosEGravados() - antes; });
        escolheManual();
        // The desktop was handed the copy.
        QTRY_VERIFY_WITH_TIMEOUT(!bytesDe(aberto).trimmed().isEmpty(), 20000);
        const QString copia = QFile::decodeName(bytesDe(aberto).trimmed());
        QCOMPARE(QFileInfo(copia).fileName(), QFileInfo(arquivo).fileName());
        qputenv("PATH", path);
        setDocumentOpener([](const QString &, bool) { return true; });
        QVERIFY2(rec.texts().isEmpty(), qPrintable(rec.texts().join("|")));
        // Past the first piece, short of the whole (read and written).
        QVERIFY2(noMeio >= (qint64(1) << 20) && noMeio < 2 * kTamanho - (qint64(1) << 20), qPrintable(QString::number(noMeio)));
        QCOMPARE(QFileInfo(copia).size(), kTamanho);
        QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(copia);
    }

    // The court's address read from the internet shortcut when its link is clicked in the about
    // box: something else in the shortcut's place is told (as the link's failures are) and no
    // address is opened.
    void atalho_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::addColumn<TipoDeArquivo>("tipo");
        QTest::addColumn<QString>("limite");
        todasAsEspecies(QStringLiteral("vkt.url"), QStringLiteral("64 KB"));
    }
    void atalho()
    {
        QFETCH(QString, porta);
        QFETCH(TipoDeArquivo, tipo);
        QFETCH(QString, limite);
        const QString arquivo = inst->file(porta);
        QVERIFY(test::poeArquivo(arquivo, tipo, inst->path()));
        int abertos = 0;
        setUrlOpener([&abertos](const QUrl &) { return ++abertos > 0; });
        MessageRecorder rec;
        About sobre;
        sobre.show();
        QVERIFY(QTest::qWaitForWindowExposed(&sobre));
        auto *link = sobre.findChild<QLabel *>(QStringLiteral("lblURL"));
        QVERIFY(link);
        {
            const test::VigiaDeArquivos vigia(porta, canal(arquivo, tipo));
            QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(4, link->height() / 2));
            QVERIFY2(!vigia.abriuCanal(), "the shortcut was opened as a pipe (and would have been waited on)");
        }
        setUrlOpener([](const QUrl &) { return true; });
        QCOMPARE(abertos, 0);
        QCOMPARE(rec.texts(), QStringList{recusaPropria(arquivo, tipo, limite)});
        QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
    }

    // A new body's folder gets the template's files: a link to a device among them is refused,
    // naming it, and the body is not configured (no row, no folder).
    void modeloComLinkParaDispositivo()
    {
        QVERIFY(Db::openExisting(kConexaoSistema, inst->file("data.mdb")));
        gNomeBanco = kNomeBanco;
        const QString arquivo = inst->file("data/Anexo99.rpt");
        QVERIFY(test::poeArquivo(arquivo, TipoDeArquivo::Zero, inst->path()));
        MessageRecorder rec;
        queueModalScript([](QDialog &d) {
            auto &f = dynamic_cast<Find &>(d);
            auto *m = f.Grid->model();
            for (int r = 0; r < m->rowCount(); ++r)
                if (m->index(r, 0).data().toString() == QStringLiteral("10001")) f.Grid->setCurrentIndex(m->index(r, 0));
            d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        });
        frmOrgaos w; // no body configured: the catalogue is offered at once
        {
            const test::VigiaDeArquivos vigia(QStringLiteral("data/Anexo99.rpt"), {});
            w.Command2_Click();
        }
        QVERIFY(w.result() != int(QDialog::Accepted));
        QCOMPARE(rec.texts().size(), 1);
        QVERIFY2(rec.texts()[0].contains(recusa(arquivo, TipoDeArquivo::Zero, QString())), qPrintable(rec.texts()[0]));
        QCOMPARE(test::Installation::queryOn(inst->file("data.mdb"), "SELECT count(*) FROM OrgaosCad").toInt(), 0);
        QVERIFY(!QDir(inst->file("10001")).exists());
    }

    // A page of the help that shows a picture and links to a page, each of them a pipe: the page
    // shows without its picture, and the link, followed by the keys, is told and leaves the page.
    void ajudaComFiguraELinkQueSaoCanais()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        {
            QFile indice(inst->file("help/index.html"));
            QVERIFY(indice.open(QIODevice::WriteOnly | QIODevice::Truncate));
            indice.write("<html><body><p>Conteúdo</p><img src=\"figura.png\"><p><a href=\"pagina.html\">Página</a></p>"
                         "</body></html>");
        }
        const QStringList canais = {inst->file("help/figura.png"), inst->file("help/pagina.html")};
        for (const QString &c : canais) QVERIFY(test::poeArquivo(c, TipoDeArquivo::Canal, inst->path()));
        HelpSystem::setRecordOnly(false);
        HelpSystem::setHelpFolder(inst->file("help"));
        MessageRecorder rec;
        QTextBrowser *navegador = nullptr;
        {
            const test::VigiaDeArquivos vigia(QStringLiteral("help with pipes"), canais);
            AjudaConteudo();
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QStringLiteral("HelpWindow")) navegador = w->findChild<QTextBrowser *>();
            QVERIFY(navegador);
            QVERIFY(QTest::qWaitForWindowExposed(navegador->window()));
            QVERIFY(rec.texts().isEmpty());
            navegador->setFocus();
            QTest::keyClick(navegador, Qt::Key_Tab); // the link
            QVERIFY(navegador->textCursor().hasSelection());
            QTest::keyClick(navegador, Qt::Key_Return);
            QVERIFY2(!vigia.abriuCanal(), "the help opened a pipe (and would have waited on it)");
        }
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("75 - ") +
                                          recusa(inst->file("help/pagina.html"), TipoDeArquivo::Canal, QString())});
        QVERIFY(navegador->toPlainText().contains(QStringLiteral("Conteúdo")));
    }

    // The manual's read-only copy goes into a folder of the program's own, made fresh for it
    // (mode 0700): what another user left in the temporary folder (a link where a shared folder of
    // copies used to be, a link at a copy's name) is neither followed nor changed.
    void copiaDoManualEmPastaPropria()
    {
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        const QString arquivo = inst->file(kManual);
        QVERIFY(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("o manual") == 8);
        }
        QTemporaryDir temporaria, outra, bin;
        const QString alheio = outra.filePath("alheio.doc");
        {
            QFile f(alheio);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("KEEP") == 4);
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
        }
        QVERIFY(QFile::link(outra.path(), temporaria.filePath("kova-docs")));
        QVERIFY(QFile::link(alheio, outra.filePath(QFileInfo(arquivo).fileName())));
        const QString aberto = QDir(bin.path()).filePath("aberto");
        QVERIFY(abridorQueAnota(bin.path(), aberto));
        const QByteArray path = qgetenv("PATH"), tmpdir = qgetenv("TMPDIR");
        qputenv("PATH", bin.path().toLocal8Bit() + ':' + path);
        qputenv("TMPDIR", temporaria.path().toLocal8Bit());
        setDocumentOpener({});
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::mostraMenu(m));
        escolheManual();
        QTRY_VERIFY_WITH_TIMEOUT(!bytesDe(aberto).trimmed().isEmpty(), 20000);
        qputenv("PATH", path);
        if (tmpdir.isEmpty()) qunsetenv("TMPDIR"); else qputenv("TMPDIR", tmpdir);
        setDocumentOpener([](const QString &, bool) { return true; });
        QVERIFY2(rec.texts().isEmpty(), qPrintable(rec.texts().join("|")));
        const QString copia = QFile::decodeName(bytesDe(aberto).trimmed());
        const QFileInfo pasta(QFileInfo(copia).absolutePath());
        QCOMPARE(pasta.absolutePath(), QFileInfo(temporaria.path()).absoluteFilePath());
        QVERIFY2(pasta.fileName().startsWith("kova-docs-") && !pasta.isSymLink() && pasta.isDir(), qPrintable(copia));
        QCOMPARE(int(pasta.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::WriteOther | QFile::ExeOther)),
                 0);
        QCOMPARE(bytesDe(copia), QByteArray("o manual"));
        // What the links name is as it was: nothing copied there, no mode changed.
        QStringList la = QDir(outra.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        la.sort();
        QCOMPARE(la, (QStringList{QFileInfo(arquivo).fileName(), "alheio.doc"}));
        QVERIFY(QFileInfo(outra.filePath(QFileInfo(arquivo).fileName())).isSymLink());
        QCOMPARE(bytesDe(alheio), QByteArray("KEEP"));
        QVERIFY(QFileInfo(alheio).permissions() & QFile::ReadOther);
    }

    // A link in the place of a file the program writes, in each folder it writes in (the program
    // folder, the body's, A:): refused, named, with what to do; the link and the file it names stay
    // as they were. The diskette's is refused before the overwrite question.
    void linkNoLugarDoArquivo_data()
    {
        QTest::addColumn<QString>("porta");
        QTest::newRow("the program folder, the last body's code") << "ultimo_orgao.txt";
        QTest::newRow("the program folder, the internet shortcut") << "vkt.url";
        QTest::newRow("the program folder, an import's log") << "EM012004.LOG";
        QTest::newRow("the body's folder, the submission file") << "10001/data0104.lrf";
        QTest::newRow("A:, the copy of the submission file") << "A/data0104.lrf";
    }
    void linkNoLugarDoArquivo()
    {
        QFETCH(QString, porta);
        inst->addBody("P001", "10001");
        QTemporaryDir fora;
        const QString nomeado = fora.filePath("a.txt");
        {
            QFile f(nomeado);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("KEEP\n") == 5);
        }
        const QString arquivo = inst->file(porta);
        QVERIFY(QFile::link(nomeado, arquivo));
        const QString lrf = inst->file("10001/data0104.lrf.novo");
        QVERIFY(gzipFile(inst->file("data/Kova.mdb"), lrf));
        MessageRecorder rec;
        rec.answerYes();
        Err().clear();
        QString dito;
        if (porta == "ultimo_orgao.txt") {
            GuardaUltimoOrgao("P001");
            UltimoOrgao(); // told when read
        } else if (porta == "vkt.url") {
            EscreveAtalhoInternet();
        } else if (porta == "EM012004.LOG") {
            QVERIFY(!importacao::anexaLog(arquivo, {"linha\r\n"}, &dito));
        } else if (porta.startsWith("10001/")) {
            QVERIFY(!gzipFile(inst->file("data/Kova.mdb"), arquivo));
        } else {
            QVERIFY(QFile::rename(lrf, inst->file("10001/data0104.lrf")));
            QCOMPARE(CopiaArquivos(inst->file("10001/data0104.lrf"), driveAFolder()), CopyResult::Failed);
            QCOMPARE(rec.pendingAnswers(), 1); // no question was asked
        }
        dito += Err().description + rec.texts().join(u'|');
        QCOMPARE(bytesDe(nomeado), QByteArray("KEEP\n"));
        QVERIFY(QFileInfo(arquivo).isSymLink());
        if (porta == "vkt.url") return; // told when the shortcut is read (atalho)
        QVERIFY2(dito.contains(QStringLiteral("O arquivo '%1' é um link simbólico").arg(QDir::toNativeSeparators(arquivo))),
                 qPrintable(dito));
        const QString oQueFazer = porta.startsWith("A/") ? QStringLiteral("Remova esse arquivo do disquete ou use outro disquete.")
                                                         : QStringLiteral("Remova ou renomeie esse arquivo");
        QVERIFY2(dito.contains(oQueFazer), qPrintable(dito));
    }

private:
    // "&Manual do Sistema" by the keys, as a user picks it.
    static void escolheManual()
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_U, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        QTest::keyClick(menu, Qt::Key_Down);
        QVERIFY(menu->activeAction());
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("&Manual do Sistema"));
        QTest::keyClick(menu, Qt::Key_Return);
    }
};

KOVA_TEST_CLASS(TesteArquivos)
#include "test_arquivos.moc"
