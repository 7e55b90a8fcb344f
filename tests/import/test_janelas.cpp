// The import windows in the real main window: opened from the import menu after the login,
// driven by clicks, their messages and labels, the annex windows showing the imported rows, the
// delete question, bad files that change nothing, and the layouts window.
#include "DataGrid.h"
#include "DiscoCheio.h"
#include "Desktop.h"
#include "FileDialogs.h"
#include "Gerador.h"
#include "MenuImportacao.h"
#include "TestMain.h"
#include "Typing.h"
#include "JanelasImportacao.h"
#include "JanelasOrcamento.h"
#include "WindowRegistry.h"
#include "frmAnexo02.h"
#include "frmAnexo1R.h"
#include "frmImportacao.h"
#include "frmLayoutArquivos.h"
#include "frmMenu.h"
#include "ImportaBanco.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <sys/stat.h>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
// Names of the windows these tests can open. Cleanup removes each one from WindowRegistry after
// every test, and init registers them again through registra, so no window built in one test is
// found by the next.
const char *const kJanelas[] = {"frmImpAnexo1R", "frmImpAnexo1D", "frmImpAnexo02", "frmImpAnexo13", "frmImpAnexo14",
                                "frmImpAnexo25", "frmLayoutArquivos", "frmAnexo1R", "frmAnexo02"};

// Passed to abre in init. It registers the shell, budget and import windows so that the main
// window's menus can open the import windows, the annex windows and the layouts window used below.
void registra()
{
    registraJanelasShell();
    registraJanelasOrcamento();
    registraJanelasImportacao();
}

// Builds a whole import file: a header for the kind, the period kPeriodo and the body P001,
// followed by the given detail lines. The indicator defaults to a blank. perguntaDeExclusao passes
// 'R', which makes the window ask its delete question even in an empty bimester.
QByteArray arquivoDe(const QString &tipo, const QByteArrayList &detalhes, char indicador = ' ')
{
    return arquivo(cabecalho(tipo, kPeriodo, QStringLiteral("P001"), indicador), detalhes);
}

// The box of a document that no application opens: the document and its folder.
QString semAplicativo(const QString &pasta, const QString &documento)
{
    // Expected text of the warning box for a document that no application opens. The folder goes
    // through toNativeSeparators, so the comparison holds on any platform whatever separators the
    // path was built with.
    return QStringLiteral("Nenhum aplicativo pôde abrir o documento '%1'.\n\nO documento está na pasta '%2': abra-o por outro "
                          "meio, com um programa que leia arquivos desse tipo.")
        .arg(documento, QDir::toNativeSeparators(pasta));
}

// Checks the button before clicking, because a click on a disabled button is ignored and the step
// would silently do nothing. A failed QVERIFY returns only from clica, but the test is already
// marked failed.
void clica(QPushButton *b)
{
    QVERIFY(b->isEnabled());
    QTest::mouseClick(b, Qt::LeftButton);
}

// Chooses the file in the open dialog of the window.
void escolhe(frmImportacao &j, const QString &caminho)
{
    // Captures the title the window gives its open dialog, so the kind of dialog can be checked
    // once the answerer is reset.
    QString titulo;
    setOpenFileAnswerer([&](const QString &t, const QString &, const QString &) {
        titulo = t;
        return caminho;
    });
    clica(j.cmdAbrir);
    // Clears the answerer right after the click, so no later open dialog gets this path without a
    // test asking for it.
    setOpenFileAnswerer({});
    QVERIFY2(titulo.startsWith(QStringLiteral("Localizar arquivo de dados de ")), qPrintable(titulo));
}

// A good advance of the other installation, of an earlier bimester, paid by commitment E1.
const QString kSuprimento = QStringLiteral(
    "INSERT INTO tabAnexo25Movimento VALUES ('200401', 'S1', '339030', '52998224725', 'Nome', 'Cargo', '2004-01-10', "
    "10000, '001', 'Material', '01', 'E1')");

// Linear search on the cached value of column 0, which holds the code. Returns the first matching
// row, or -1 when no row has the code, so callers must check for -1 before using the result.
int linhaDoCodigo(DataGrid *g, const QString &codigo)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->cachedValue(r, 0).toString() == codigo) return r;
    return -1;
}

} // namespace

// Qt Test calls init before each private slot and cleanup after it. Each name_data slot feeds rows
// to the slot of the same name, which reads them with QFETCH. The main window m and the fixture f
// come from MenuImportacao; each test triggers a menu item, and a script queued with
// queueModalScript drives the modal import window inside that call.
class TesteJanelas : public QObject, MenuImportacao {
    Q_OBJECT

private slots:
    void init()
    {
        // The test cannot go on if abre fails, so its result is verified here. registra supplies
        // the window registrations for the new main window.
        QVERIFY(abre({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("14"), QStringLiteral("26")}, registra));
    }
    // Another installation's database of the body, with rows given by statements; the body
    // holds the commitment E1 that its advances name.
    QString outroBanco(const QStringList &comandos, const QString &pasta = QStringLiteral("outra"))
    {
        // The copy needs its folder to exist first. Different folder names let one test hold two
        // databases side by side.
        QDir().mkpath(f->inst.file(pasta));
        const QString outro = f->inst.file(pasta + QStringLiteral("/KOVA.MDB"));
        // Any failed step returns an empty string, which callers verify against before using the
        // path.
        if (!QFile::copy(f->inst.file(QStringLiteral("data/Kova.mdb")), outro)) return QString();
        // Makes the copy writable by its owner, whatever permissions the file it was copied from
        // had, so the statements below can change it.
        QFile(outro).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The copy's key row names body P001, the same body as the fixture's files, so the body
        // check passes and the tests reach the rows.
        if (!Installation::execOn(outro, QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES ('P001')"))) return QString();
        for (const QString &c : comandos)
            if (!Installation::execOn(outro, c)) return QString();
        // Adds commitment E1 to the fixture's own body database, because the advances that
        // kSuprimento copies name E1. INSERT OR IGNORE lets a second call in the same test pass
        // over the row that is already there.
        if (!f->sql(QStringLiteral("INSERT OR IGNORE INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES ('200401', 'E1')")))
            return QString();
        return outro;
    }

    void cleanup()
    {
        // The main window is destroyed first and the fixture last, with the registry emptied in
        // between. The next test therefore starts from a new window over a new fixture.
        m.reset();
        for (const char *n : kJanelas) WindowRegistry::remove(QString::fromLatin1(n));
        // Every modal dialog that ran must have had a queued script. A dialog that ran unscripted
        // fails the test here, even when its own checks passed.
        QCOMPARE(unscriptedModalRuns(), 0);
        // Puts back a document opener that succeeds, so a failing opener set by one test does not
        // carry into the next.
        setDocumentOpener([](const QString &, bool) { return true; });
        f.reset();
    }

    // Revenue through the menu: the file is checked and counted, imported with the progress
    // shown, and the revenue window shows the rows; a second import after "Yes" gives the same rows.
    void receitaPeloMenu()
    {
        // Two revenue lines. The values are in cents: 100000, 120000 and 30000 of code 11120200
        // come out in the grid as 1.000,00, 1.200,00 and 300,00.
        const QString caminho = f->escreve(QStringLiteral("receita.TXT"),
                                           arquivoDe(QStringLiteral("RECEITA"), {receita(QStringLiteral("11120200"), 100000, 120000, 30000, 50000),
                                                                                 receita(QStringLiteral("11120400"), 200000, 200000, 1000, 2000)}));
        bool rodou = false;
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            rodou = true;
            QCOMPARE(j.objectName(), QStringLiteral("frmImpAnexo1R"));
            QCOMPARE(j.windowTitle(), QStringLiteral("Importação de dados Anexo I - Receita"));
            // Import stays off until a file has been chosen and accepted.
            QVERIFY(!j.cmdOk->isEnabled());
            escolhe(j, caminho);
            QCOMPARE(j.lblNomeArquivo->text(), QDir::toNativeSeparators(caminho));
            // The text box shows the raw file. Its first line is the header: "0", the kind padded
            // to width, then the period 200402.
            QVERIFY(j.txtLinhas->toPlainText().startsWith(QStringLiteral("0RECEITA   200402")));
            QCOMPARE(j.lblTotal->text(), QStringLiteral("3"));
            clica(j.cmdOk);
            QCOMPARE(f->mensagens.texts(), QStringList{QStringLiteral("Importação efetuada com sucesso.")});
            QCOMPARE(j.lblParcial->text(), QStringLiteral("3"));
            // A successful import leaves the bar full. The cancelled copy in
            // bancoCanceladoPelaJanela checks the opposite, a bar back at 0.
            QCOMPARE(j.ProgressBar1->value(), 100);
            // Again: the bimester holds rows, so the delete question comes first.
            f->mensagens.clear();
            // The answer is queued before the click, because the question box is modal and is
            // answered from the queue while cmdOk's handler runs.
            f->mensagens.answerYes();
            clica(j.cmdOk);
            QCOMPARE(f->mensagens.texts(), (QStringList{QStringLiteral("Já existem dados deste movimento gravados no banco.\n"
                                                                       "Deseja excluir todos os registros do bimestre?"),
                                                        QStringLiteral("Importação efetuada com sucesso.")}));
            // After a second import the button is still enabled, so the same file can be imported
            // again.
            QVERIFY(j.cmdOk->isEnabled());
            clica(j.cmdFechar);
        });
        // The script above runs inside this trigger, while the import window is modal. rodou
        // proves the script actually ran.
        m->item(QStringLiteral("mnuImpAnexo1"), 0)->trigger();
        QVERIFY(rodou);
        // Two rows, not four: the "Yes" deleted the bimester's rows before the second import wrote
        // its two lines again.
        QCOMPARE(f->conta(QStringLiteral("tabReceitaMovimento")), 2);

        m->item(QStringLiteral("mnuAnexo1"), 0)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmAnexo1R"));
        QVERIFY(s);
        auto *g = s->widget()->findChild<DataGrid *>(QStringLiteral("GridServicos"));
        QVERIFY(g);
        // Rows are looked up by code rather than by position, because the grid can list codes that
        // the file did not hold.
        const int iptu = linhaDoCodigo(g, QStringLiteral("11120200"));
        QVERIFY(iptu >= 0);
        QCOMPARE(g->text(iptu, frmAnexo1R::Inicial), QStringLiteral("1.000,00"));
        QCOMPARE(g->text(iptu, frmAnexo1R::Atualizada), QStringLiteral("1.200,00"));
        QCOMPARE(g->text(iptu, frmAnexo1R::NoBimestre), QStringLiteral("300,00"));
    }

    // Annex II: refused lines are logged, the question offers the log, which opens.
    void despFuncComErros()
    {
        // Three detail lines: a good one, one with "12,5" in the second value field, and one cut
        // to 36 bytes. Only the first reaches the database, which the single grid row below shows.
        const QString caminho = f->escreve(
            QStringLiteral("despfunc.txt"),
            arquivoDe(QStringLiteral("DESPFUNC"), {despfunc(QStringLiteral("04"), QStringLiteral("122")),
                                                   despfunc(QStringLiteral("10"), QStringLiteral("301")).bytes(lei::despfunc::Valores[1], "12,5"),
                                                   despfunc(QStringLiteral("12"), QStringLiteral("361")).corta(36)}));
        QStringList abertos;
        // Records the documents the program asks to open, instead of opening them.
        setDocumentOpener([&](const QString &p, bool) {
            abertos << p;
            return true;
        });
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            // Answers the question that offers the log; "Yes" makes the window open it, and
            // abertos must then hold exactly that path.
            f->mensagens.answerYes();
            clica(j.cmdOk);
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 1)->trigger();
        // The log lives in the fixture's installation folder, under a name built from the annex
        // and the period.
        const QString log = f->inst.file(QStringLiteral("DF022004.LOG"));
        QCOMPARE(f->mensagens.lastText(), QStringLiteral("Ocorreu um problema na importação, porém alguns registros já foram salvos.\n"
                                                         "Verifique o(s) erro(s) no arquivo ") +
                                              QDir::toNativeSeparators(log) + QStringLiteral(". Deseja abrí-lo ? "));
        QCOMPARE(abertos, QStringList{log});
        // The exact list of log codes written for the two refused lines. Any change in how a line
        // is checked shows up here.
        QCOMPARE(ImportFixture::codigosLog(Anexo::DespFunc), (QList<int>{399, 310, 311, 312, 313}));
        QVERIFY(ImportFixture::log(Anexo::DespFunc).contains(QStringLiteral("] - Arquivo : DESP. FUNÇÃO - Num. Linha : 3 - Erro : 399 - ")));

        m->item(QStringLiteral("mnuRegistrar"), 1)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmAnexo02"));
        QVERIFY(s);
        auto *g = s->widget()->findChild<DataGrid *>(QStringLiteral("GridDespesas"));
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 1);
        // 5.000,00 is the initial dotation that despfunc writes by default, taken from the one
        // stored line.
        QCOMPARE(g->text(0, despesa::DotInicial), QStringLiteral("5.000,00"));
    }

    // A database that cannot be written (a full disk, a file open for reading only) is told as
    // such, with the reason, and not as a fault of the file; the bimester stays as it was.
    void bancoQueNaoGrava_data()
    {
        QTest::addColumn<bool>("discoCheio");
        QTest::addColumn<QString>("motivo");
        // Each row runs the same import against a body database that cannot store it. The reason
        // printed in the second line of the box depends on how it fails.
        QTest::newRow("full disk") << true << "não há espaço no disco ou o disco não aceitou a gravação.";
        QTest::newRow("read-only database") << false
                                            << "o arquivo do banco de dados está protegido contra gravação (somente leitura).";
    }
    void bancoQueNaoGrava()
    {
        QFETCH(bool, discoCheio);
        QFETCH(QString, motivo);
        // An existing row of the bimester. It must be the only row left afterwards, which shows
        // that the bimester's deletion was undone together with the failed writes.
        QVERIFY(f->sql(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES (?, '11120400')"),
                       {kPeriodo}));
        const QString caminho = f->escreve(QStringLiteral("receita.txt"),
                                           arquivoDe(QStringLiteral("RECEITA"), {receita(QStringLiteral("11120200")), receita(QStringLiteral("11120500"))}));
        if (!discoCheio) {
            // The body database as the program finds a write-protected file: open for reading only.
            QSqlDatabase db = dbOrgao();
            // The connection is closed before its URI is switched from mode=rw to mode=ro and
            // opened again. dbOrgao then returns the read-only connection to the import.
            db.close();
            db.setDatabaseName(db.databaseName().replace(QStringLiteral("mode=rw"), QStringLiteral("mode=ro")));
            QVERIFY2(db.open(), qPrintable(db.databaseName()));
        }
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            f->mensagens.answerYes(); // replace the bimester
            {
                // DiscoCheio lives only in this block, so the disk is full just for the import
                // click and is back to normal before cmdFechar.
                std::unique_ptr<DiscoCheio> disco;
                if (discoCheio) disco = std::make_unique<DiscoCheio>(0);
                clica(j.cmdOk);
            }
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImpAnexo1"), 0)->trigger();
        const QStringList textos = f->mensagens.texts();
        // Two boxes: the delete question, answered Yes, and the error, which is the second text.
        QCOMPARE(textos.size(), 2);
        const QStringList linhas = textos[1].split(u'\n');
        QCOMPARE(f->mensagens.shown().last().title, QStringLiteral("Erro"));
        // The error has exactly four lines. The last one is the database's own description, which
        // varies by engine, so it is only checked to be non-empty.
        QVERIFY2(linhas.size() == 4, qPrintable(textos[1]));
        QCOMPARE(linhas[0], QStringLiteral("Ocorreu um erro fatal na importação dos registros."));
        QCOMPARE(linhas[1], QStringLiteral("Os dados do arquivo não puderam ser gravados no banco de dados do órgão: ") + motivo);
        QCOMPARE(linhas[2], QStringLiteral("Nenhum registro do arquivo foi gravado: o bimestre ficou como estava."));
        QVERIFY(!linhas[3].isEmpty()); // the database's own description
        // A database failure must not send the user to check the import file.
        QVERIFY(!textos[1].contains(QStringLiteral("Verifique o arquivo de importação")));
        QCOMPARE(ImportFixture::comoTexto(f->linhas(QStringLiteral("SELECT Codigo_tabReceitaCodigo FROM tabReceitaMovimento"))),
                 QStringList{QStringLiteral("11120400")});
    }

    // Bad files are refused when they are chosen, with their message, and nothing changes.
    void arquivoRecusado_data()
    {
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<QString>("mensagem");
        const QByteArray bom = arquivoDe(QStringLiteral("EMPENHO"), {empenho(QStringLiteral("E1"))});
        // chopped cuts the end of the file off, so the trailer line is gone while the header and
        // the detail stay.
        QTest::newRow("no trailer") << arquivoDe(QStringLiteral("EMPENHO"), {empenho(QStringLiteral("E1"))}).chopped(162)
                                    << "Arquivo de importação inválido.\nO arquivo não tem o registro final (linha iniciada por \"9\").";
        QTest::newRow("wrong kind") << arquivoDe(QStringLiteral("LICITACAO"), {empenho(QStringLiteral("E1"))})
                                    << "O Arquivo selecionado não contém dados de empenho.";
        QTest::newRow("wrong body") << arquivo(cabecalho(QStringLiteral("EMPENHO"), kPeriodo, QStringLiteral("P002")), {empenho(QStringLiteral("E1"))})
                                    << "O Órgão informado no arquivo não corresponde com o cadastrado no sistema.";
        QTest::newRow("wrong period") << arquivo(cabecalho(QStringLiteral("EMPENHO"), kAnterior, QStringLiteral("P001")), {empenho(QStringLiteral("E1"))})
                                      << "O Bim. de Referência do arquivo não corresponde com o atual.";
        // 150 bytes is too little to hold even a full file frame, and it gets the bare
        // invalid-file message.
        QTest::newRow("too short") << bom.left(150) << "Arquivo de importação inválido.";
        // Re-encoding the Latin-1 file as UTF-8 and putting in a name with accents adds multibyte
        // sequences, which the window treats as a Unicode file.
        QTest::newRow("UTF-8") << QString::fromLatin1(bom).toUtf8()
                                      .replace("Papelaria Central", "Papelaria Conceição")
                               << "O arquivo selecionado está gravado em Unicode (UTF-8 ou UTF-16).\n"
                                  "Grave-o como texto ANSI (Windows-1252) e tente novamente.";
    }
    void arquivoRecusado()
    {
        QFETCH(QByteArray, dados);
        QFETCH(QString, mensagem);
        // Row E0 of the bimester must still be the only row at the end, so a refused file leaves
        // the data as it was.
        QVERIFY(f->sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES (?, 'E0')"), {kPeriodo}));
        const QString caminho = f->escreve(QStringLiteral("empenho.txt"), dados);
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            // A refused file never enables import. The single error box comes from choosing the
            // file, not from clicking.
            QVERIFY(!j.cmdOk->isEnabled());
            clica(j.cmdFechar);
        });
        // Menu item 13 opens the commitments import, the kind that every row but "wrong kind"
        // declares.
        m->item(QStringLiteral("mnuImportacao"), 13)->trigger();
        QCOMPARE(f->mensagens.texts(), QStringList{mensagem});
        QCOMPARE(f->mensagens.shown().last().title, QStringLiteral("Erro"));
        QCOMPARE(f->linhas(QStringLiteral("SELECT Numero_Empenho FROM tabAnexo14Movimento")), (QList<QVariantList>{{QStringLiteral("E0")}}));
    }

    // A text file larger than an import reads is refused by its size, before a byte of it is read
    // (the file here is sparse: nothing of it is on the disk).
    void arquivoGrandeDemais()
    {
        // An empty file is written, then resized past the limit, so no data is written to disk for
        // it.
        const QString caminho = f->escreve(QStringLiteral("empenho.txt"), QByteArray());
        QFile grande(caminho);
        // 512 MiB plus one byte. The message gives 513 MB against the 512 MB limit, so a single
        // byte over is reported as the next whole megabyte.
        QVERIFY(grande.resize(512LL * 1024 * 1024 + 1));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            QVERIFY(!j.cmdOk->isEnabled());
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 13)->trigger();
        QCOMPARE(f->mensagens.texts(), QStringList{"O arquivo '" + QDir::toNativeSeparators(caminho) +
                                                   "' tem 513 MB, mais que os 512 MB que podem ser lidos."});
    }

    // "No" keeps the bimester: every line is refused as stored. The header's "R" asks in an
    // empty bimester; a reinforcements file never asks.
    void perguntaDeExclusao()
    {
        // Three files: commitments, bids with the 'R' indicator, and reinforcements of commitment
        // E1 worth 777.
        const QString empenhos = f->escreve(QStringLiteral("e.txt"), arquivoDe(QStringLiteral("EMPENHO"), {empenho(QStringLiteral("E1"))}));
        const QString comR = f->escreve(QStringLiteral("r.txt"), arquivoDe(QStringLiteral("LICITACAO"), {processo(QStringLiteral("P1"))}, 'R'));
        const QString reforcos = f->escreve(QStringLiteral("f.txt"), arquivoDe(kTipoReforco, {reforco(QStringLiteral("E1"), 777)}));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, empenhos);
            // The first import goes into an empty bimester, so no question is asked and E1 is
            // stored.
            clica(j.cmdOk);
            f->mensagens.answerNo();  // keep the bimester
            f->mensagens.answerNo();  // do not open the log
            // The second import finds E1 stored. With "No" the bimester is kept, and the line is
            // refused and logged with code 405.
            clica(j.cmdOk);
            QCOMPARE(ImportFixture::codigosLog(Anexo::Empenho), QList<int>{405});
            f->mensagens.clear();
            escolhe(j, reforcos);
            // A reinforcements file changes stored commitments, so it must not ask to delete the
            // bimester. Its success message is the only box shown.
            clica(j.cmdOk);
            QCOMPARE(f->mensagens.texts(), QStringList{QStringLiteral("Importação efetuada com sucesso.")});
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 13)->trigger();
        // The single commitment row holds 77700 after the reinforcement of 777.
        QCOMPARE(f->linhas(QStringLiteral("SELECT Valor_Empenhado FROM tabAnexo14Movimento")), (QList<QVariantList>{{77700}}));

        f->mensagens.clear();
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, comR);
            // Answers the question that the 'R' header raises, although the bids bimester is
            // empty.
            f->mensagens.answerYes();
            clica(j.cmdOk);
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 12)->trigger();
        QCOMPARE(f->mensagens.texts().first(), QStringLiteral("Já existem dados deste movimento gravados no banco.\n"
                                                              "Deseja excluir todos os registros do bimestre?"));
        // "Yes" leaves exactly the one bid of the file.
        QCOMPARE(f->conta(QStringLiteral("tabAnexo13Movimento")), 1);
    }

    // A database chosen in the window is imported at once; the counts are shown.
    void bancoPelaJanela()
    {
        const QString outro = outroBanco({kSuprimento});
        QVERIFY(!outro.isEmpty());
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, outro);
            // Choosing a database imports it right away. Import stays disabled, since there is
            // nothing more to accept.
            QVERIFY(!j.cmdOk->isEnabled());
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 24)->trigger();
        QCOMPARE(f->mensagens.texts(), QStringList{QStringLiteral("Importação efetuada com sucesso.\n\n"
                                                                  "Suprimentos de Fundos: 1 registro(s) copiado(s).\n"
                                                                  "Prestações de Contas: 0 registro(s) copiado(s).")});
        // kSuprimento belongs to bimester 200401, so its row is counted under kAnterior, not the
        // current period.
        QCOMPARE(f->conta(QStringLiteral("tabAnexo25Movimento"), kAnterior), 1);
    }

    // A name chosen in the file dialog that stands for no regular file (a pipe, a link to a
    // device), named as a database or as a text file: the window says why, and reads nothing.
    void arquivoQueNaoEComum_data()
    {
        QTest::addColumn<QString>("nome");
        // Opening a pipe for reading waits for a writer, and /dev/zero never ends. A read of
        // either would not return, so the window must refuse the name before reading it.
        QTest::addColumn<bool>("canal"); // a pipe; else a link to /dev/zero
        QTest::newRow("pipe named as a database") << "canal.mdb" << true;
        QTest::newRow("link to /dev/zero named as a database") << "zero.mdb" << false;
        QTest::newRow("pipe named as a text file") << "canal.txt" << true;
    }
    void arquivoQueNaoEComum()
    {
        QFETCH(QString, nome);
        QFETCH(bool, canal);
        const QString caminho = f->inst.file(nome);
        // mkfifo creates the pipe at the path. The link variant instead points the name at the
        // device.
        if (canal) QVERIFY(::mkfifo(QFile::encodeName(caminho).constData(), 0600) == 0);
        else QVERIFY(QFile::link(QStringLiteral("/dev/zero"), caminho));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            QVERIFY(!j.cmdOk->isEnabled());
            // The file label keeps its starting text "ARQUIVO", so the refused name is never shown
            // as chosen.
            QCOMPARE(j.lblNomeArquivo->text(), QStringLiteral("ARQUIVO"));
            clica(j.cmdFechar);
        });
        // Menu item 24 opens the window that takes databases as well as text files, and both
        // extensions reach it.
        m->item(QStringLiteral("mnuImportacao"), 24)->trigger();
        // Exactly one error box, with the reason below, so no second failure follows from a read
        // attempt.
        QCOMPARE(f->mensagens.shown().size(), 1);
        QCOMPARE(f->mensagens.shown()[0].title, QStringLiteral("Erro"));
        QCOMPARE(f->mensagens.lastText(), QStringLiteral("O arquivo '%1' não é um arquivo comum (é uma pasta, um dispositivo ou um "
                                                         "canal) e não pode ser lido.")
                                              .arg(QDir::toNativeSeparators(caminho)));
    }

    // A line of annex II changed and not yet stored when another installation's database is
    // chosen: the window is named before anything is copied, and "Não" copies nothing.
    void digitacaoAntesDoBanco()
    {
        // The current bimester's annex II row that the grid shows as row 0. The other database
        // holds a different function for the same bimester.
        QVERIFY(f->sql(QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                                      "Codigo_tabDespFuncSubFuncao, ValorDotInicial) VALUES ('200402', '04', '122', 10000)")));
        const QString outro = outroBanco({QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                                                         "Codigo_tabDespFuncSubFuncao, ValorDotInicial) VALUES ('200402', '10', '301', 20000)")});
        QVERIFY(!outro.isEmpty());
        m->item(QStringLiteral("mnuRegistrar"), 1)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmAnexo02"));
        QVERIFY(s);
        auto *g = s->widget()->findChild<DataGrid *>(QStringLiteral("GridDespesas"));
        // Makes row 0's initial dotation the current cell so the typed digits go into it.
        QVERIFY(g && g->setCurrentCell(0, despesa::DotInicial));
        g->setFocus();
        QVERIFY(type(QStringLiteral("555")));
        // Commits the editor into the grid row but not into the database. The row stays in
        // editing, which is what the import must warn about.
        g->commitCellEditor();
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            // The "No" is queued before the file is chosen, because the warning comes up as soon
            // as the database is picked.
            f->mensagens.answerNo();
            escolhe(j, outro);
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 1)->trigger();
        QCOMPARE(f->mensagens.texts(),
                 QStringList{QStringLiteral("A importação alterará os dados das janelas abaixo, que serão lidas novamente; o que "
                                            "nelas está digitado e ainda não gravado será descartado:\n"
                                            "- Anexo II - Despesas por Função\n\nDeseja continuar a importação?")});
        // Nothing was copied: the body still has only its own row.
        QCOMPARE(f->conta(QStringLiteral("tabDespFuncMovimento")), 1);
        // The grid is neither reloaded nor reset, so the typed 555 survives in row 0.
        QCOMPARE(g->editRow(), 0);
        QCOMPARE(g->text(0, despesa::DotInicial), QStringLiteral("555,00"));
    }

    // A file whose table is a view without end is refused at once, naming what is wrong; one
    // with a bad row copies the others and offers the log, which names the row and the reason.
    void bancoRecusadoPelaJanela()
    {
        // A view with a recursive CTE that never stops. WHERE i < 0 never holds, so reading it
        // would run forever. The window must see that the name is not a table and refuse it
        // without reading.
        const QString visao = outroBanco({QStringLiteral("DROP TABLE tabAnexo25PrestacaoContas"),
                                          QStringLiteral("CREATE VIEW tabAnexo25PrestacaoContas AS WITH RECURSIVE n(i) AS "
                                                         "(SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT * FROM n WHERE i < 0")});
        // Two advances; the second, S2, has the date 31/02/2004, which is not a valid date. S1 is
        // copied and S2 is refused.
        const QString ruim = outroBanco({kSuprimento, QString(kSuprimento).replace(QStringLiteral("'S1'"), QStringLiteral("'S2'"))
                                                          .replace(QStringLiteral("'2004-01-10'"), QStringLiteral("'31/02/2004'"))},
                                        QStringLiteral("ruim"));
        QVERIFY(!visao.isEmpty() && !ruim.isEmpty());
        QStringList abertos;
        setDocumentOpener([&](const QString &p, bool) {
            abertos << p;
            return true;
        });
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, visao);
            // The structure error comes from the choice alone, as one error box.
            QCOMPARE(f->mensagens.shown().size(), 1);
            QCOMPARE(f->mensagens.shown()[0].title, QStringLiteral("Erro"));
            QCOMPARE(f->mensagens.lastText(), textoEstruturaDiferente(visao, QStringLiteral("KOVA 2004")) +
                                                  QStringLiteral("\nPrestações de Contas: não é uma tabela de dados."));
            // "Yes" is queued for the next question, the offer to open the log after ruim's
            // partial copy.
            f->mensagens.answerYes();
            escolhe(j, ruim);
            QVERIFY(!j.cmdOk->isEnabled());
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 24)->trigger();
        // This log is found through programPath, not the installation folder used by the text
        // imports.
        const QString log = programPath(QStringLiteral("SP022004.LOG"));
        QCOMPARE(f->mensagens.lastText(), QStringLiteral("Ocorreu um problema na importação, porém alguns registros já foram salvos.\n\n"
                                                         "Suprimentos de Fundos: 1 registro(s) copiado(s), 1 recusado(s).\n"
                                                         "Prestações de Contas: 0 registro(s) copiado(s).\n\n"
                                                         "Verifique o(s) erro(s) no arquivo ") +
                                              QDir::toNativeSeparators(log) + QStringLiteral(". Deseja abrí-lo ? "));
        QCOMPARE(abertos, QStringList{log});
        QFile arquivo(log);
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        // The log names the refused row by its key, bimester 01/2004, advance S2 and element
        // 339030, with code 702.
        QVERIFY(QString::fromUtf8(arquivo.readAll())
                    .contains(QStringLiteral("] - Arquivo : SUP. FUNDOS - Suprimentos de Fundos - Chave : 01/2004 - S2 - 339030 - Erro : 702 - ")));
        // Only S1 reached the database; the import is not all-or-nothing.
        QCOMPARE(f->conta(QStringLiteral("tabAnexo25Movimento"), kAnterior), 1);
    }

    // An import whose every line or row is refused says that nothing was saved (annex XIV is due
    // and no commitment is stored: every advance is refused); when the bimester was replaced,
    // that its rows are gone.
    void nadaGravado_data()
    {
        QTest::addColumn<bool>("banco");
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<QString>("mensagem");
        const QString nada = QStringLiteral("Ocorreu um problema na importação e nenhum registro foi salvo.");
        // A text file without replacement ends with a bare newline; with replacement, the message
        // adds that the old rows were deleted; a database lists its counts instead.
        QTest::newRow("text file") << false << false << nada + u'\n';
        QTest::newRow("text file replacing the bimester")
            << false << true << nada + QStringLiteral(" Os registros que o bimestre tinha foram excluídos.\n");
        QTest::newRow("database") << true << false
                                  << nada + QStringLiteral("\n\nSuprimentos de Fundos: 0 registro(s) copiado(s), 1 recusado(s).\n"
                                                           "Prestações de Contas: 0 registro(s) copiado(s).\n\n");
    }
    void nadaGravado()
    {
        QFETCH(bool, banco);
        QFETCH(bool, excluir);
        QFETCH(QString, mensagem);
        // An existing advance S0 of the current bimester. It survives unless the text import
        // replaced the bimester.
        QVERIFY(f->sql(QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa) "
                                      "VALUES (?, 'S0', '339030')"),
                       {kPeriodo}));
        // Both sources name commitment E9, which is not stored in the body, so the single advance
        // is refused with code 703.
        const QString caminho =
            banco ? outroBanco({QString(kSuprimento).replace(QStringLiteral("'E1'"), QStringLiteral("'E9'"))})
                  : f->escreve(QStringLiteral("suprimentos.txt"),
                               arquivoDe(QStringLiteral("SUPFUNDOS"), {suprimento(QStringLiteral("S1"), QStringLiteral("339030"), QStringLiteral("E9"))}));
        QVERIFY(!caminho.isEmpty());
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            // Only a text file asks about the bimester's rows, and its answer is queued first. The
            // database import asks nothing before the log question.
            if (!banco) f->mensagens.answer(excluir ? MsgAnswer::Yes : MsgAnswer::No); // the bimester's rows
            f->mensagens.answerNo();                                                     // the log is not opened
            escolhe(j, caminho);
            // A database is imported when it is chosen; a text file needs cmdOk.
            if (!banco) clica(j.cmdOk);
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 24)->trigger();
        const QString log = programPath(QStringLiteral("SP022004.LOG"));
        QCOMPARE(f->mensagens.lastText(), mensagem + QStringLiteral("Verifique o(s) erro(s) no arquivo ") +
                                              QDir::toNativeSeparators(log) + QStringLiteral(". Deseja abrí-lo ? "));
        QCOMPARE(ImportFixture::codigosLog(Anexo::Suprimento), QList<int>{703});
        QCOMPARE(f->linhas(QStringLiteral("SELECT Numero_Processo FROM tabAnexo25Movimento")),
                 excluir ? QList<QVariantList>{} : QList<QVariantList>{{QStringLiteral("S0")}});
    }

    // A long copy shows its progress over the window; "Cancelar" stops it and nothing is written.
    void bancoCanceladoPelaJanela()
    {
        // 60000 advances from a recursive CTE, enough for the copy to run long enough to show its
        // progress dialog and be cancelled.
        const QString outro = outroBanco(
            {QStringLiteral("INSERT INTO tabAnexo25Movimento WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 60000) SELECT '200401', 'S' || i, '339030', '52998224725', 'Nome', 'Cargo', '2004-01-10', "
                            "10000, '001', 'Material', '01', 'E1' FROM n")});
        QVERIFY(!outro.isEmpty());
        bool clicou = false;
        // The timer keeps firing while the copy runs, because the progress dialog processes
        // events. Every 5 ms it looks among the top-level widgets for a visible progress dialog.
        QTimer vigia;
        vigia.setInterval(5);
        connect(&vigia, &QTimer::timeout, this, [&] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *progresso = qobject_cast<QProgressDialog *>(w);
                // clicou makes the cancel click happen only once, even if the dialog is still
                // visible on a later tick.
                if (!progresso || !progresso->isVisible() || clicou) continue;
                QVERIFY(progresso->labelText().startsWith(QStringLiteral("Importando os registros do banco de dados selecionado...\n")));
                // The label ends with the total of rows to copy, here all 60000.
                QVERIFY(progresso->labelText().endsWith(QStringLiteral(" de 60000 registro(s)")));
                auto *cancelar = progresso->findChild<QPushButton *>();
                QVERIFY(cancelar && cancelar->text() == QStringLiteral("Cancelar"));
                clicou = true;
                QTest::mouseClick(cancelar, Qt::LeftButton);
            }
        });
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            // The timer runs only around the choice that starts the copy, so it cannot click any
            // other dialog.
            vigia.start();
            escolhe(j, outro);
            vigia.stop();
            // Nothing was written: the bar is back at the start.
            QCOMPARE(j.ProgressBar1->value(), 0);
            // The total label is back to 0 too, as for a window that copied nothing.
            QCOMPARE(j.lblTotal->text(), QStringLiteral("0"));
            clica(j.cmdFechar);
        });
        m->item(QStringLiteral("mnuImportacao"), 24)->trigger();
        QVERIFY(clicou);
        QCOMPARE(f->mensagens.texts(), QStringList{kImportacaoCancelada});
        // COUNT(*) over the whole table, any bimester: the cancel left no row at all.
        QCOMPARE(f->linhas(QStringLiteral("SELECT COUNT(*) FROM tabAnexo25Movimento")), (QList<QVariantList>{{0}}));
    }

    // The layouts window opens its documents, top to bottom, read-only; they ship with the program.
    void layouts()
    {
        QList<QPair<QString, bool>> abertos;
        setDocumentOpener([&](const QString &p, bool somenteLeitura) {
            abertos << qMakePair(QFileInfo(p).fileName(), somenteLeitura);
            return true;
        });
        // The fixture's program folder gets the Layout folder that the build lays out.
        QDir().mkpath(f->inst.file(QStringLiteral("Layout")));
        // Copies every file in the build's Layout folder into the fixture's, so the buttons find
        // real documents.
        for (const QFileInfo &fi : QDir(QDir(Installation::buildInstallation()).filePath(QStringLiteral("Layout"))).entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(fi.absoluteFilePath(), f->inst.file(QStringLiteral("Layout/") + fi.fileName())));
        queueModalScript([&](QDialog &d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Layouts dos Arquivos "));
            // Buttons clicked in this order. abertos must list the documents in the same order,
            // each opened read-only.
            for (const char *b : {"cmdImpReceita", "cmdImpDespesa", "cmdImpDespesaFuncao", "cmdImpLicit", "cmdImpEmpenhos",
                                  "cmdImpAnexo25", "cmdImpPessoal"}) {
                auto *botao = d.findChild<QToolButton *>(QString::fromLatin1(b));
                QVERIFY(botao);
                QTest::mouseClick(botao, Qt::LeftButton);
            }
            clica(d.findChild<QPushButton *>(QStringLiteral("cmdFechar")));
        });
        m->item(QStringLiteral("mnuImportacao"), 28)->trigger();
        QCOMPARE(f->mensagens.texts(), QStringList());
        const QStringList esperados = {"Layout de Importação do anexo 1(RECEITA).doc", "Layout de Importação do anexo 1(DESPESA).doc",
                                       "Layout de Importação do anexo 2(DESPESA POR FUNÇÃO).doc",
                                       "Layout de Importação do anexo 13(LICITAÇÕES).doc",
                                       "Layout de Importação do anexo 14(EMPENHOS).doc",
                                       "Layout de Importação do anexo 25 (SUPRIMENTOS DE FUNDOS).doc",
                                       "Layout de Importação do anexo 27(Pessoal do FUNDEF).doc"};
        QCOMPARE(abertos.size(), esperados.size());
        // Compares file name and read-only flag pair by pair, so both order and mode are checked.
        for (int i = 0; i < esperados.size(); ++i) QCOMPARE(abertos[i], qMakePair(esperados[i], true));
    }

    // A document missing shows its button's own text in the standard error box, the failure
    // telling why; one that no application opens shows the box of every document (the manual's
    // too), naming it and its folder.
    void layoutsThatCannotBeOpened_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("texto");
        QTest::newRow("I revenue") << "cmdImpReceita" << "Erro ao tentar abrir Layout de Importação do Anexo 1 - Receita.";
        QTest::newRow("I expense") << "cmdImpDespesa" << "Erro ao tentar abrir Layout de Importação do Anexo 1 - Despesa.";
        QTest::newRow("II") << "cmdImpDespesaFuncao"
                            << "Erro ao tentar abrir Layout de Importação do Anexo 2 - Despesa por Função.";
        QTest::newRow("XIII") << "cmdImpLicit" << "Erro ao tentar abrir Layout de Importação do Anexo 13 - Licitações.";
        QTest::newRow("XIV") << "cmdImpEmpenhos" << "Erro ao tentar abrir Layout de Importação do Anexo 14 - Empenhos.";
        QTest::newRow("XXV") << "cmdImpAnexo25"
                             << "Erro ao tentar abrir Layout de Importação do Anexo 25 - Suprimentos de Fundos.";
        QTest::newRow("XXVII") << "cmdImpPessoal" << "Erro ao tentar abrir Layout de Importação do Anexo 27 - FUNDEF.";
    }
    void layoutsThatCannotBeOpened()
    {
        QFETCH(QString, botao);
        QFETCH(QString, texto);
        // The opener fails for every document, so the second click reaches the no-application box.
        setDocumentOpener([](const QString &, bool) { return false; });
        QString documento;
        queueModalScript([&](QDialog &d) {
            auto *b = d.findChild<QToolButton *>(botao);
            QVERIFY(b);
            // The button's tooltip holds the document's name. caminhoDocumento builds its path
            // from it inside the Layout folder.
            documento = b->toolTip();
            QTest::mouseClick(b, Qt::LeftButton); // the Layout folder is missing
            // The folder and an empty document are created between the clicks, so the second click
            // finds the file.
            QDir().mkpath(f->inst.file(QStringLiteral("Layout")));
            QFile doc(frmLayoutArquivos::caminhoDocumento(b->toolTip()));
            QVERIFY(doc.open(QIODevice::WriteOnly));
            doc.close();
            QTest::mouseClick(b, Qt::LeftButton); // there, but nothing opens it
            clica(d.findChild<QPushButton *>(QStringLiteral("cmdFechar")));
        });
        m->item(QStringLiteral("mnuImportacao"), 28)->trigger();
        const QList<ShownMessage> &caixas = f->mensagens.shown();
        QCOMPARE(caixas.size(), 2);
        // The first box begins with the button's text, then "Origem.:" and the reason, which must
        // say the document was not found.
        QVERIFY2(caixas[0].text.startsWith(texto + QStringLiteral("\nOrigem.: ")), qPrintable(caixas[0].text));
        QCOMPARE(caixas[0].icon, MsgIcon::Critical);
        QVERIFY2(caixas[0].text.contains(QStringLiteral("não foi encontrado")), qPrintable(caixas[0].text));
        // The second box is a warning rather than critical, with the document name and the Layout
        // folder.
        QCOMPARE(caixas[1].text, semAplicativo(f->inst.file(QStringLiteral("Layout")), documento));
        QCOMPARE(caixas[1].icon, MsgIcon::Warning);
    }

    // "&Manual do Sistema" by the keys, with no application for it: the same box as the layouts'.
    void manualSemAplicativo()
    {
        const QString pasta = f->inst.file(QStringLiteral("Manuais"));
        const QString manual = QStringLiteral("Manual de Utilização do Sistema.doc");
        // The manual is a six-byte file. It only has to exist, since the opener refuses
        // everything.
        QVERIFY(QDir().mkpath(pasta));
        QFile doc(QDir(pasta).filePath(manual));
        QVERIFY(doc.open(QIODevice::WriteOnly) && doc.write("manual") == 6);
        doc.close();
        setDocumentOpener([](const QString &, bool) { return false; });
        // The main window must be active for Alt+U to open its menu as a popup.
        m->activateWindow();
        QApplication::setActiveWindow(m.get());
        QTest::keyClick(m.get(), Qt::Key_U, Qt::AltModifier);
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu);
        // Down moves to the menu's manual entry, which the next check confirms by its text,
        // mnemonic included.
        QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction()->text(), QStringLiteral("&Manual do Sistema"));
        QTest::keyClick(menu, Qt::Key_Return);
        // The same box as semAplicativo, with the Manuais folder and the manual's name, shown as a
        // warning.
        QCOMPARE(f->mensagens.texts(), QStringList{semAplicativo(pasta, manual)});
        QCOMPARE(f->mensagens.shown().value(0).icon, MsgIcon::Warning);
    }
};

KOVA_TEST_CLASS(TesteJanelas)
#include "test_janelas.moc"
