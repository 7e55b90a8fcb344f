// The annex windows left open during an import: annex XIII open on the participants of a process
// while a bids file replaces the bimester. The question tells how many commitments of annex XIV
// the replacement leaves without their process, the log lists them, the window lists the
// imported processes, and a participant typed under the process that is gone is refused. A row
// being typed in annex XIV is given up only when the user says so, before the import writes.
#include "DataGrid.h"
#include "FileDialogs.h"
#include "Gerador.h"
#include "JanelasImportacao.h"
#include "JanelasRegistros.h"
#include "MenuImportacao.h"
#include "TestMain.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmImportacao.h"
#include "frmMenu.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
// Types a cell of a grid's row (its editor opened by the first key) and leaves it.
bool celula(DataGrid *g, int row, int col, const QString &text)
{
    if (!g->setCurrentCell(row, col)) return false;
    g->setFocus();
    if (!type(text)) return false;
    g->commitCellEditor();
    return true;
}

void clicaAba(QTabWidget *abas, int aba)
{
    QTest::mouseClick(abas->tabBar(), Qt::LeftButton, {}, abas->tabBar()->tabRect(aba).center());
    QApplication::processEvents();
}
} // namespace

class TesteRecarga : public QObject, MenuImportacao {
    Q_OBJECT

private slots:
    void init()
    {
        QVERIFY(abre({QStringLiteral("13"), QStringLiteral("14")}, [] {
            registraJanelasShell();
            registraJanelasRegistros();
            registraJanelasImportacao();
        }));
    }
    void cleanup()
    {
        m.reset();
        QCOMPARE(unscriptedModalRuns(), 0);
        f.reset();
    }

    void anexo13AbertoDuranteImportacao()
    {
        const auto processo = [this](const char *bim, const char *numero) {
            QVERIFY(f->sql(QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto, Modalidade, "
                                          "Fundamento_legal) VALUES (?, ?, 'Obras', '01', '03')"),
                           {QString::fromLatin1(bim), QString::fromLatin1(numero)}));
        };
        const auto empenho = [this](const char *bim, const char *numero, const char *licitacao) {
            QVERIFY(f->sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Processo_Licitacao, "
                                          "Valor_Empenhado) VALUES (?, ?, ?, 0)"),
                           {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(licitacao)}));
        };
        // P1 and P2 of the bimester, P9 of an earlier one; the file brings P2 and P3 again.
        processo("200402", "P1");
        processo("200402", "P2");
        processo("200401", "P9");
        empenho("200401", "E1", "P1"); // left naming P1, which is gone
        empenho("200402", "E2", "p1");
        empenho("200402", "E3", "P2"); // P2 comes again
        empenho("200402", "E4", "P9"); // P9 stays
        const QString caminho = f->escreve(QStringLiteral("licitacao.txt"),
                                           arquivo(cabecalho(QStringLiteral("LICITACAO"), kPeriodo, QStringLiteral("P001")),
                                                   {kova::test::processo(QStringLiteral("P2")), kova::test::processo(QStringLiteral("P3"))}));

        // Annex XIII from its menu item, on the participants of P1.
        m->item(QStringLiteral("mnuRegistrar"), 12)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmAnexo13"));
        QVERIFY(s);
        auto *w = qobject_cast<frmAnexo13 *>(s->widget());
        QVERIFY(w);
        DataGrid *lic = w->grade(frmAnexo13::Licitacoes);
        QCOMPARE(lic->rowCount(), 2);
        QVERIFY(lic->setCurrentCell(0, frmAnexo13::Processo));
        clicaAba(w->SSTab1, frmAnexo13::Empresas);
        QCOMPARE(w->rotulo(frmAnexo13::Empresas)->text(), QStringLiteral("Licitação : P1  - "));

        // The bids file with "Sim": the question counts the commitments left without a process.
        const QString log = QDir::toNativeSeparators(f->inst.file(QStringLiteral("LI022004.LOG")));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            setOpenFileAnswerer([&](const QString &, const QString &, const QString &) { return caminho; });
            QTest::mouseClick(j.cmdAbrir, Qt::LeftButton);
            setOpenFileAnswerer({});
            f->mensagens.answerYes();
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
        });
        m->item(QStringLiteral("mnuImportacao"), 12)->trigger();
        QCOMPARE(f->mensagens.texts(),
                 (QStringList{QStringLiteral("Já existem dados deste movimento gravados no banco.\n"
                                             "Existe(m) 2 Empenho(s) do Anexo XIV relacionado(s) a Processo(s) de Licitação deste "
                                             "bimestre que não constam no arquivo: com a exclusão, ficarão sem o Processo de "
                                             "Licitação (a relação será gravada no arquivo ") +
                                  log + QStringLiteral(").\nDeseja excluir todos os registros do bimestre?"),
                              QStringLiteral("Importação efetuada com sucesso.")}));
        const QString texto = ImportFixture::log(Anexo::Licitacao);
        QCOMPARE(texto.count(QStringLiteral("\r\n")), 2);
        QVERIFY2(texto.contains(QStringLiteral("] - Arquivo : LICITACAO - Empenho : E1 - Erro : Empenho do bimestre 01/2004 "
                                               "relacionado ao Processo de Licitação P1, excluído do bimestre e ausente do arquivo.")),
                 qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral(" - Empenho : E2 - Erro : Empenho do bimestre 02/2004 relacionado ao Processo de "
                                              "Licitação p1, excluído do bimestre e ausente do arquivo.")));

        // The window lists the imported processes; P1's participants tab is empty and refuses
        // a participant typed there, as with no process selected.
        QCOMPARE(lic->rowCount(), 2);
        QCOMPARE(lic->text(0, frmAnexo13::Processo), QStringLiteral("P2"));
        QCOMPARE(lic->text(1, frmAnexo13::Processo), QStringLiteral("P3"));
        QCOMPARE(w->abaAtual(), int(frmAnexo13::Empresas));
        QCOMPARE(w->rotulo(frmAnexo13::Empresas)->text(), QStringLiteral("Licitação:"));
        DataGrid *emp = w->grade(frmAnexo13::Empresas);
        QCOMPARE(emp->rowCount(), 0);
        f->mensagens.clear();
        m->activateWindow();
        QTRY_VERIFY(m->isActiveWindow());
        QVERIFY(celula(emp, 0, frmAnexo13::Cnpj, QStringLiteral("11222333000181")));
        QVERIFY(celula(emp, 0, frmAnexo13::Empresa, QStringLiteral("Papelaria")));
        QVERIFY(celula(emp, 0, frmAnexo13::ValorTotal, QStringLiteral("10")));
        QVERIFY(celula(emp, 0, frmAnexo13::DataPublicacao, QStringLiteral("06032004")));
        QVERIFY(emp->setCurrentCell(0, frmAnexo13::Cnpj));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(f->mensagens.texts(), QStringList{QStringLiteral("Selecione um Processo de Licitação.")});
        QCOMPARE(f->linhas(QStringLiteral("SELECT COUNT(*) FROM tabAnexo13ItensMovimento")), (QList<QVariantList>{{0}}));
        QVERIFY(key(Qt::Key_Escape));
    }
    // A commitment half-typed in annex XIV while an EMPENHO file is imported into a bimester with
    // no rows: before anything is written the window is named and the user may stop. "Não"
    // writes nothing and keeps the row as typed; "Sim" imports and the window shows the file.
    void digitacaoAntesDaImportacao_data()
    {
        QTest::addColumn<bool>("continua");
        QTest::newRow("Não") << false;
        QTest::newRow("Sim") << true;
    }
    void digitacaoAntesDaImportacao()
    {
        QFETCH(bool, continua);
        const QString caminho = f->escreve(QStringLiteral("empenho.txt"),
                                           arquivo(cabecalho(QStringLiteral("EMPENHO"), kPeriodo, QStringLiteral("P001")),
                                                   {kova::test::empenho(QStringLiteral("E1"))}));
        m->item(QStringLiteral("mnuRegistrar"), 13)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmAnexo14"));
        QVERIFY(s);
        auto *w = qobject_cast<frmAnexo14 *>(s->widget());
        QVERIFY(w);
        DataGrid *emp = w->grade(frmAnexo14::Empenhos);
        QVERIFY(celula(emp, 0, frmAnexo14::NumeroEmpenho, QStringLiteral("E9")));
        QVERIFY(celula(emp, 0, frmAnexo14::NumeroProcesso, QStringLiteral("2786")));

        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            setOpenFileAnswerer([&](const QString &, const QString &, const QString &) { return caminho; });
            QTest::mouseClick(j.cmdAbrir, Qt::LeftButton);
            setOpenFileAnswerer({});
            f->mensagens.answer(continua ? MsgAnswer::Yes : MsgAnswer::No);
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
        });
        m->item(QStringLiteral("mnuImportacao"), 13)->trigger();
        QStringList esperadas{QStringLiteral("A importação alterará os dados das janelas abaixo, que serão lidas novamente; o que "
                                             "nelas está digitado e ainda não gravado será descartado:\n"
                                             "- Anexo XIV - Empenhos e Notas de Pagamento\n\nDeseja continuar a importação?")};
        if (continua)
            esperadas << QStringLiteral("A importação alterou os dados das janelas abaixo, que foram lidas novamente; o que nelas "
                                        "estava digitado e ainda não gravado foi descartado:\n"
                                        "- Anexo XIV - Empenhos e Notas de Pagamento")
                      << QStringLiteral("Importação efetuada com sucesso.");
        QCOMPARE(f->mensagens.texts(), esperadas);
        QCOMPARE(f->mensagens.shown().first().buttons, MsgButtons::YesNo);
        QCOMPARE(f->linhas(QStringLiteral("SELECT Numero_Empenho FROM tabAnexo14Movimento")),
                 continua ? QList<QVariantList>{{QStringLiteral("E1")}} : QList<QVariantList>{});
        if (continua) {
            QCOMPARE(emp->rowCount(), 1);
            QCOMPARE(emp->editRow(), -1);
            QCOMPARE(emp->text(0, frmAnexo14::NumeroEmpenho), QStringLiteral("E1"));
        } else {
            QCOMPARE(emp->rowCount(), 0);
            QCOMPARE(emp->editRow(), 0);
            QCOMPARE(emp->text(0, frmAnexo14::NumeroProcesso), QStringLiteral("2786"));
        }
    }
};

KOVA_TEST_CLASS(TesteRecarga)
#include "test_recarga.moc"
