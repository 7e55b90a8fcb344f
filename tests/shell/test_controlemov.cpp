// Period control: opening, closing and reopening bimesters through the real window, the copies
// of the responsible persons, and the refresh of the due annexes when the period changed.
#include "AdminFixture.h"
#include "frmMenu.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "HelpWindow.h"
#include "InputMask.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableWidget>
#include <QTest>

using namespace kova;

namespace {
// The fixed clock in init returns this date at 10:00. That is why the dates show as 03/05/2004 and
// are stored as 2004-05-03, and why the messages name 2004.
const QDate kHoje(2004, 5, 3);

// A row to seed into tabControleMovimento: the bimester key and its Situacao text.
struct Periodo {
    QString chave;
    QString situacao;
};

// A script for the due-annex window that the period control shows when it closes.
void confirmaAnexosDoBimestre(int *vezes)
{
    // The script is consumed by the next modal dialog that has no earlier script queued: it counts
    // the run and accepts with cmdOk.
    queueModalScript([vezes](QDialog &d) {
        ++*vezes;
        d.findChild<QPushButton *>("cmdOk")->click();
    });
}

// Returns the first column of the first row, with positional binds. It returns "<sem linha>" when
// the query fails or finds no row, and "<nulo>" for NULL, so a NULL can be told apart from empty
// text.
QString texto(const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q(dbOrgao());
    q.prepare(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec() || !q.next()) return QStringLiteral("<sem linha>");
    return q.value(0).isNull() ? QStringLiteral("<nulo>") : q.value(0).toString();
}
} // namespace

// Each test runs against a fresh installation with a fixed clock, registered shell windows and a
// fake main window whose counters record what the period control asked of it.
class TestControleMov : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;
    // Its fechamentos and menus counters are read after the window's actions to see what the
    // program did.
    std::unique_ptr<test::JanelaPrincipalFalsa> principal;

    // Every row gets the same opening date. The current period is then reloaded, because rows
    // inserted straight into the table do not move gBimReferencia.
    void periodos(const QList<Periodo> &lista)
    {
        for (const Periodo &p : lista)
            QVERIFY(execSql(dbOrgao(), "INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                       "VALUES (?, '2004-01-05', ?)",
                            {p.chave, p.situacao}));
        CarregaPeriodoTeste();
    }

    // Takes the lowest key not FECHADO, or an empty string when every row is closed; with 200401
    // REABERTO and 200402 ABERTO it picks 200401.
    static void CarregaPeriodoTeste()
    {
        QSqlQuery q(dbOrgao());
        q.exec("SELECT BimReferencia FROM tabControleMovimento WHERE Situacao <> 'FECHADO' ORDER BY BimReferencia");
        gBimReferencia = q.next() ? q.value(0).toString() : QString();
    }

    // Opens the window as the menu does and runs the actions on it; with a counter, the
    // due-annex window that its closing may show is confirmed and counted.
    void abre(const std::function<void(frmControleMov &)> &acoes, int *anexos = nullptr)
    {
        // The window is built through the registry, as the menu builds it; registraJanelasShell in
        // init makes the name known.
        std::unique_ptr<QWidget> w(WindowRegistry::create("frmControleMov"));
        auto *d = qobject_cast<frmControleMov *>(w.get());
        QVERIFY(d);
        // The script runs while runModal shows the dialog, so capturing acoes by reference stays
        // valid. Clicking cmdFechar at the end is what lets runModal return.
        queueModalScript([&](QDialog &dlg) {
            acoes(static_cast<frmControleMov &>(dlg));
            static_cast<frmControleMov &>(dlg).cmdFechar->click();
        });
        // This script is queued after the window's own, so it answers the dialog shown once the
        // period window has closed. Without a counter, such a dialog would run unscripted and fail
        // cleanup.
        if (anexos) confirmaAnexosDoBimestre(anexos);
        runModal(*d);
    }

    static void seleciona(frmControleMov &w, const QString &chave)
    {
        // A key with no row gives a negative index. Column 1 holds the period text, such as
        // 01/2004.
        const int linha = w.linhaDoPeriodo(chave);
        QVERIFY(linha >= 0);
        w.Grid->setCurrentCell(linha, 1);
    }

private slots:
    void init()
    {
        inst = std::make_unique<test::Installation>();
        QVERIFY(inst->ok());
        clearModalScripts();
        setClock([] { return QDateTime(kHoje, QTime(10, 0)); });
        inst->addBody("P001", "10001", true, QString());
        QVERIFY(inst->openBody());
        // With the help folder set, cmdAjuda records the page it opens, which helpTopic reads.
        HelpSystem::setHelpFolder(inst->file("help"));
        registraJanelasShell();
        principal = std::make_unique<test::JanelaPrincipalFalsa>();
    }

    void cleanup()
    {
        QCOMPARE(unscriptedModalRuns(), 0);
        principal.reset();
        // Removing the registrations lets the next init register the windows again.
        WindowRegistry::remove("frmConfSistema");
        WindowRegistry::remove("frmControleMov");
        inst.reset();
    }

    void emptyTableOpensTheFirstBimester()
    {
        MessageRecorder rec;
        int anexos = 0;
        abre([&](frmControleMov &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Controle de Movimento"));
            QCOMPARE(w.Grid->rowCount(), 1);
            // With an empty table the grid still shows one row, and that row is blank.
            QVERIFY(!w.Grid->item(0, 1) || w.Grid->item(0, 1)->text().isEmpty());
            QCOMPARE(w.Grid->horizontalHeaderItem(3)->text(), QStringLiteral("Situação"));
            QVERIFY(maskedText(w.txtDtAbertura).isEmpty());
            QVERIFY(w.txtMotivo->toPlainText().isEmpty());
            // Closing or reopening needs a bimester row.
            w.cmdFecharMov->click();
            // With only the blank row, closing and reopening are refused before any question is
            // asked.
            QCOMPARE(rec.lastText(), QStringLiteral("Impossível fechar: \nNenhum bimestre selecionado."));
            w.cmdReabrir->click();
            QCOMPARE(rec.lastText(), QStringLiteral("Impossível reabrir: \nNenhum bimestre selecionado."));
            rec.clear();
            // The queued yes answers the confirmation of the new movement.
            rec.answerYes();
            w.cmdNovo->click();
            QCOMPARE(rec.texts(), (QStringList{"Confirma abertura do novo movimento (01/2004) ?",
                                               "O novo bimestre 01/2004 foi aberto com sucesso."}));
            QCOMPARE(rec.shown()[0].title, QStringLiteral("Novo Movimento"));
            QCOMPARE(rec.shown()[0].icon, MsgIcon::Question);
            QCOMPARE(rec.shown()[1].title, QStringLiteral("KOVA - Coleta"));
            // Opening the new bimester asked the main window to close its annex windows once.
            QCOMPARE(principal->fechamentos, 1);
            QCOMPARE(w.Grid->item(0, 1)->text(), QStringLiteral("01/2004"));
            QCOMPARE(w.Grid->item(0, 2)->text(), QStringLiteral("03/05/2004"));
            QCOMPARE(w.Grid->item(0, 3)->text(), QStringLiteral("ABERTO"));
            // ">" in column 0 marks the current row.
            QCOMPARE(w.Grid->item(0, 0)->text(), QStringLiteral(">"));
            QCOMPARE(w.txtDtAbertura->text(), QStringLiteral("03/05/2004"));
            // While the period window is still open, the due-annex window has not yet been shown.
            QCOMPARE(anexos, 0);
        }, &anexos);
        QCOMPARE(texto("SELECT Situacao || ' ' || DataAbertura FROM tabControleMovimento WHERE BimReferencia = '200401'"),
                 QStringLiteral("ABERTO 2004-05-03"));
        QCOMPARE(gBimReferencia, QStringLiteral("200401"));
        // Closing the window shows the due annexes of the new period once and enables the menus.
        QCOMPARE(anexos, 1);
        QCOMPARE(principal->menus, 1);
        // gBimestre holds the two-digit bimester taken from the key 200401.
        QCOMPARE(gBimestre, QStringLiteral("01"));
    }

    void novoMovimentoRules_data()
    {
        QTest::addColumn<QStringList>("linhas"); // key:state
        QTest::addColumn<bool>("resposta");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("criado");
        const QString fechados = QStringLiteral("200401:FECHADO");
        // With 06/2004 already there, the refusal comes alone, before any question.
        QTest::newRow("last bimester exists")
            << QStringList{"200401:FECHADO", "200402:FECHADO", "200403:FECHADO", "200404:FECHADO", "200405:FECHADO",
                           "200406:FECHADO"}
            << true << QStringList{"O último Bimestre de 2004 (06/2004) já foi criado."} << QString();
        // When the greatest key belongs to 2003, the next bimester is the first of 2004.
        QTest::newRow("latest of another year") << QStringList{"200306:FECHADO"} << true
                                                << QStringList{"Confirma abertura do novo movimento (01/2004) ?",
                                                               "O novo bimestre 01/2004 foi aberto com sucesso."}
                                                << "200401";
        QTest::newRow("next bimester") << QStringList{"200401:FECHADO", "200402:FECHADO"} << true
                                       << QStringList{"Confirma abertura do novo movimento (03/2004) ?",
                                                      "O novo bimestre 03/2004 foi aberto com sucesso."}
                                       << "200403";
        const QString recusa = QStringLiteral("Impossível abrir novo movimento: \nExiste bimestre em Aberto. Após a "
                                              "confirmação dos dados, feche-o, e então abra o novo movimento.");
        // The question comes first; only then is the movement refused because 200401 is open. The
        // proposed 02/2004 follows from the greatest key.
        QTest::newRow("an open bimester") << QStringList{"200401:ABERTO"} << true
                                          << QStringList{"Confirma abertura do novo movimento (02/2004) ?", recusa}
                                          << QString();
        // A reopened bimester blocks a new one just as an open one does.
        QTest::newRow("a reopened bimester") << QStringList{fechados, "200402:REABERTO"} << true
                                             << QStringList{"Confirma abertura do novo movimento (03/2004) ?", recusa}
                                             << QString();
        QTest::newRow("answered no") << QStringList{fechados} << false
                                     << QStringList{"Confirma abertura do novo movimento (02/2004) ?"} << QString();
    }

    void novoMovimentoRules()
    {
        QFETCH(QStringList, linhas);
        QFETCH(bool, resposta);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, criado);
        QList<Periodo> lista;
        // section splits "200401:FECHADO" into the key and the state.
        for (const QString &l : linhas) lista.append({l.section(u':', 0, 0), l.section(u':', 1)});
        periodos(lista);
        // These snapshots let the refused cases prove that neither the table nor the current
        // period changed.
        const QString antes = gBimReferencia;
        const QString contagem = texto("SELECT count(*) FROM tabControleMovimento");
        MessageRecorder rec;
        rec.answer(resposta ? MsgAnswer::Yes : MsgAnswer::No);
        int anexos = 0;
        // A counter is passed only when a creation is expected. An unexpected due-annex window
        // would then run unscripted and fail cleanup.
        abre([](frmControleMov &w) { w.cmdNovo->click(); }, criado.isEmpty() ? nullptr : &anexos);
        QCOMPARE(rec.texts(), mensagens);
        if (criado.isEmpty()) {
            QCOMPARE(texto("SELECT count(*) FROM tabControleMovimento"), contagem);
            QCOMPARE(gBimReferencia, antes);
            QCOMPARE(principal->menus, 0);
            QCOMPARE(principal->fechamentos, 0);
        } else {
            QCOMPARE(texto("SELECT Situacao FROM tabControleMovimento WHERE BimReferencia = ?", {criado}),
                     QStringLiteral("ABERTO"));
            QCOMPARE(gBimReferencia, criado);
            QCOMPARE(anexos, 1);
        }
    }

    void fechaMovimentoOfTheCurrentBimester()
    {
        // 200401 is closed, so the current period is 200402.
        periodos({{"200401", "FECHADO"}, {"200402", "ABERTO"}});
        QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        MessageRecorder rec;
        int anexos = 0;
        abre([&](frmControleMov &w) {
            QCOMPARE(w.Grid->item(0, 1)->text(), QStringLiteral("02/2004")); // newest first
            // Selecting a row moves the ">" marker onto it.
            seleciona(w, "200401");
            QCOMPARE(w.Grid->item(w.linhaDoPeriodo("200401"), 0)->text(), QStringLiteral(">"));
            QCOMPARE(w.Grid->item(w.linhaDoPeriodo("200402"), 0)->text(), QString());
            rec.answerYes();
            // Yes to closing an already closed bimester still leads to the refusal: the question
            // is asked before the state is checked.
            w.cmdFecharMov->click();
            QCOMPARE(rec.texts(), (QStringList{"Confirma fechamento do bimestre 01/2004 ?",
                                               "Impossível fechar: \nO movimento já se encontra fechado."}));
            QCOMPARE(rec.shown()[0].title, QStringLiteral("Fechar Movimento"));
            rec.clear();
            seleciona(w, "200402");
            // Answering no leaves the bimester ABERTO.
            rec.answerNo();
            w.cmdFecharMov->click();
            QCOMPARE(texto("SELECT Situacao FROM tabControleMovimento WHERE BimReferencia = '200402'"),
                     QStringLiteral("ABERTO"));
            rec.clear();
            rec.answerYes();
            w.cmdFecharMov->click();
            QCOMPARE(rec.texts(), (QStringList{"Confirma fechamento do bimestre 02/2004 ?", "Fechamento efetuado com sucesso."}));
            const int linha = w.linhaDoPeriodo("200402");
            // After closing, the grid stays on the same row, which now shows FECHADO and today's
            // closing date.
            QCOMPARE(w.Grid->currentRow(), linha);
            QCOMPARE(w.Grid->item(linha, 3)->text(), QStringLiteral("FECHADO"));
            QCOMPARE(w.Grid->item(linha, 4)->text(), QStringLiteral("03/05/2004"));
            QCOMPARE(w.txtDtFechamento->text(), QStringLiteral("03/05/2004"));
            // The program is still on it while the window is open.
            QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        }, &anexos);
        QCOMPARE(texto("SELECT Situacao || ' ' || DataFechamento FROM tabControleMovimento WHERE BimReferencia = '200402'"),
                 QStringLiteral("FECHADO 2004-05-03"));
        // The annex windows that were open on the closed bimester closed at once, so that nothing is
        // written under a closed key. No other bimester is open to go on with: the program stays on
        // the closed one, as closing another bimester leaves it, without the due-annex window.
        QVERIFY(principal->fechamentos >= 1);
        QCOMPARE(anexos, 0);
        QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        QCOMPARE(principal->menus, 0);
    }

    // The current bimester, reopened, closed while a later one is open: once the window closes,
    // the program goes on with the open one, as the start would: the due-annex window, then the
    // menus.
    void fechaMovimentoOfTheCurrentWithAnotherOpen()
    {
        // The reopened 200401 is the current period, since it is the lowest key not FECHADO.
        periodos({{"200401", "REABERTO"}, {"200402", "ABERTO"}});
        QCOMPARE(gBimReferencia, QStringLiteral("200401"));
        MessageRecorder rec;
        int anexos = 0;
        abre([&](frmControleMov &w) {
            seleciona(w, "200401");
            rec.answerYes();
            w.cmdFecharMov->click();
            QCOMPARE(rec.lastText(), QStringLiteral("Fechamento efetuado com sucesso."));
        }, &anexos);
        QCOMPARE(anexos, 1);
        // Once the window closes, the program moves on to 200402, the remaining open bimester, and
        // enables the menus once.
        QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        QCOMPARE(principal->menus, 1);
    }

    // Closing a bimester that is not the current one changes nothing of the period.
    void fechaMovimentoOfAnotherBimester()
    {
        // The current period is 200401; 200402 is closed from the grid without touching it.
        periodos({{"200401", "ABERTO"}, {"200402", "REABERTO"}});
        QCOMPARE(gBimReferencia, QStringLiteral("200401"));
        MessageRecorder rec;
        rec.answerYes();
        abre([&](frmControleMov &w) {
            seleciona(w, "200402");
            w.cmdFecharMov->click();
            QCOMPARE(rec.lastText(), QStringLiteral("Fechamento efetuado com sucesso."));
        });
        QCOMPARE(gBimReferencia, QStringLiteral("200401"));
        QCOMPARE(principal->menus, 0);
        // No annex window was closed and no menu was enabled, because the current period did not
        // change.
        QCOMPARE(principal->fechamentos, 0);
    }

    void fechaMovimentoNeedsItsRow()
    {
        periodos({{"200401", "ABERTO"}});
        MessageRecorder rec;
        abre([&](frmControleMov &w) {
            // The row disappears behind the window's back: nothing is reported as closed.
            QVERIFY(execSql(dbOrgao(), "DELETE FROM tabControleMovimento"));
            rec.answerYes();
            w.cmdFecharMov->click();
            // Only the question and the error are shown; no success message follows.
            QCOMPARE(rec.shown().size(), 2);
            QCOMPARE(rec.lastText(), QStringLiteral("O bimestre 01/2004 não foi encontrado."));
            QCOMPARE(rec.shown()[1].title, QStringLiteral("Erro"));
            QVERIFY(!rec.contains("Fechamento efetuado com sucesso."));
        });
    }

    void reabreMovimentoRules_data()
    {
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QString>("escolhido");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QStringList>("mensagens");
        // A bimester of another year is refused before the question, so the queued yes stays
        // unused.
        QTest::newRow("another year, before the question")
            << QStringList{"200306:FECHADO", "200401:ABERTO"} << "200306" << "motivo"
            << QStringList{"Impossível reabrir: \nAno do Bimestre Diferente de 2004."};
        QTest::newRow("still open") << QStringList{"200401:ABERTO"} << "200401" << "motivo"
                                    << QStringList{"Confirma reabertura do bimestre 01/2004 ?",
                                                   "Impossível reabrir: \nO movimento já se encontra aberto."};
        // A reason made only of spaces and line breaks counts as blank.
        QTest::newRow("blank reason") << QStringList{"200401:FECHADO", "200402:FECHADO"} << "200401" << "   \n  "
                                      << QStringList{"Confirma reabertura do bimestre 01/2004 ?",
                                                     "Impossível reabrir: \nO motivo de reabertura deve ser informado."};
        // 200404 is refused because the earlier 200402 is open.
        QTest::newRow("later than an open bimester")
            << QStringList{"200401:FECHADO", "200402:ABERTO", "200403:FECHADO", "200404:FECHADO"} << "200404" << "motivo"
            << QStringList{"Confirma reabertura do bimestre 04/2004 ?",
                           "Impossível reabrir: \nJá existe(m) movimento(s) anterior(es) em aberto."};
    }

    void reabreMovimentoRules()
    {
        QFETCH(QStringList, linhas);
        QFETCH(QString, escolhido);
        QFETCH(QString, motivo);
        QFETCH(QStringList, mensagens);
        QList<Periodo> lista;
        for (const QString &l : linhas) lista.append({l.section(u':', 0, 0), l.section(u':', 1)});
        periodos(lista);
        const QString antes = gBimReferencia;
        MessageRecorder rec;
        rec.answerYes();
        abre([&](frmControleMov &w) {
            seleciona(w, escolhido);
            w.txtMotivo->setPlainText(motivo);
            w.cmdReabrir->click();
        });
        // Exactly one yes was queued; when only the refusal was shown, that answer must still be
        // waiting, which proves no question was asked.
        if (mensagens.size() == 1) QCOMPARE(rec.pendingAnswers(), 1); // no question was asked
        QCOMPARE(rec.texts(), mensagens);
        // In every refused case, no row becomes REABERTO.
        QCOMPARE(texto("SELECT count(*) FROM tabControleMovimento WHERE Situacao = 'REABERTO'"), QStringLiteral("0"));
        QCOMPARE(gBimReferencia, antes);
        QCOMPARE(principal->fechamentos, 0);
    }

    void reabreEarlierThanAnOpenBimester()
    {
        periodos({{"200401", "FECHADO"}, {"200402", "FECHADO"}, {"200403", "FECHADO"}, {"200404", "ABERTO"}});
        // A closing date on 200402 lets the test see that it is shown on selection and cleared by
        // the reopening.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET DataFechamento = '2004-03-01' "
                                   "WHERE BimReferencia = '200402'"));
        MessageRecorder rec;
        int anexos = 0;
        // The apostrophe, double quotes and trailing spaces must reach the database verbatim; the
        // check below compares the exact text.
        const QString motivo = QStringLiteral("Correção d'água no anexo I; valores \"revistos\"  ");
        abre([&](frmControleMov &w) {
            seleciona(w, "200402");
            QCOMPARE(w.txtDtFechamento->text(), QStringLiteral("01/03/2004"));
            w.txtMotivo->setFocus();
            // The reason is typed key by key instead of set directly, so it goes through the
            // widget's own input handling.
            test::digita(w.txtMotivo, motivo);
            rec.answerYes();
            w.cmdReabrir->click();
            QCOMPARE(rec.texts(), (QStringList{"Confirma reabertura do bimestre 02/2004 ?",
                                               "Reabertura efetuada com sucesso.\nApós correção dos dados, faça nova "
                                               "geração do disquete para o VKT."}));
            QCOMPARE(rec.shown()[0].title, QStringLiteral("Reabrir Movimento"));
            QCOMPARE(principal->fechamentos, 1);
            // Column 5 shows the reopening date.
            QCOMPARE(w.Grid->item(w.linhaDoPeriodo("200402"), 5)->text(), QStringLiteral("03/05/2004"));
            QCOMPARE(maskedText(w.txtDtFechamento), QString());
        }, &anexos);
        QCOMPARE(texto("SELECT Situacao || '|' || DataReabertura || '|' || MotivoReabertura FROM tabControleMovimento "
                       "WHERE BimReferencia = '200402'"),
                 "REABERTO|2004-05-03|" + motivo);
        QCOMPARE(texto("SELECT DataFechamento FROM tabControleMovimento WHERE BimReferencia = '200402'"),
                 QStringLiteral("<nulo>"));
        // Two rows are now not FECHADO: the reopened 200402 and the open 200404.
        QCOMPARE(texto("SELECT count(*) FROM tabControleMovimento WHERE Situacao <> 'FECHADO'"), QStringLiteral("2"));
        QCOMPARE(anexos, 1);
        // The lowest row that is not closed, the reopened 200402, becomes the current period.
        QCOMPARE(gBimReferencia, QStringLiteral("200402"));
        QCOMPARE(principal->menus, 1);

        // The reason of the selected row is shown when the window opens again.
        abre([&](frmControleMov &w) {
            seleciona(w, "200402");
            QCOMPARE(w.txtMotivo->toPlainText(), motivo);
        });
    }

    void copiesOfTheResponsiblePersons()
    {
        periodos({{"200401", "FECHADO"}});
        // Both 200305 and 200401 are earlier than the new 200402; the copy must take 200401, the
        // latest of them.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabResponsavelInformacao (BimReferencia, Nome, CPF, Funcao, Email, UF) "
                                   "VALUES ('200305', 'Antigo', '11144477735', 'PREFEITO', NULL, 'QZ'), "
                                   "('200401', 'João D''Ávila', '52998224725', 'PREFEITO', NULL, 'QZ')"));
        // 200402 already has a Preenchimento row, so that table gets no copy.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabResponsavelPreenchimento (BimReferencia, Nome) VALUES "
                                   "('200401', 'Maria'), ('200402', 'Já digitada')"));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabResponsavelContabilidade (BimReferencia, CPF, Nome, Data_Nascimento, "
                                   "Estado_Civil, Complemento) VALUES ('200401', '11144477735', 'Contador', "
                                   "'1960-02-29', 'Casado (a)', NULL)"));
        MessageRecorder rec;
        rec.answerYes();
        int anexos = 0;
        abre([](frmControleMov &w) { w.cmdNovo->click(); }, &anexos);
        QCOMPARE(rec.shown().size(), 2);
        // Collects the values of every column after the first for one bimester, so the rows of two
        // bimesters can be compared.
        auto linha = [](const QString &tabela, const QString &bim) {
            QSqlQuery q(dbOrgao());
            q.prepare("SELECT * FROM " + tabela + " WHERE BimReferencia = ?");
            q.addBindValue(bim);
            QVariantList v;
            if (q.exec() && q.next())
                for (int i = 1; i < q.record().count(); ++i) v << q.value(i);
            return v;
        };
        // Every column but the key comes from the latest earlier bimester; NULL stays NULL.
        QCOMPARE(linha("tabResponsavelInformacao", "200402"), linha("tabResponsavelInformacao", "200401"));
        // typeof shows that the NULL e-mail was copied as NULL, not as empty text.
        QCOMPARE(texto("SELECT typeof(Email) FROM tabResponsavelInformacao WHERE BimReferencia = '200402'"),
                 QStringLiteral("null"));
        QCOMPARE(texto("SELECT Nome FROM tabResponsavelInformacao WHERE BimReferencia = '200402'"),
                 QStringLiteral("João D'Ávila"));
        QCOMPARE(linha("tabResponsavelContabilidade", "200402"), linha("tabResponsavelContabilidade", "200401"));
        QCOMPARE(texto("SELECT Data_Nascimento || typeof(Complemento) FROM tabResponsavelContabilidade "
                       "WHERE BimReferencia = '200402'"),
                 QStringLiteral("1960-02-29null"));
        // A bimester that has its own row keeps it.
        QCOMPARE(texto("SELECT Nome FROM tabResponsavelPreenchimento WHERE BimReferencia = '200402'"),
                 QStringLiteral("Já digitada"));
        QCOMPARE(texto("SELECT count(*) FROM tabResponsavelPreenchimento"), QStringLiteral("2"));

        // With no earlier row nothing is created; a failing copy is reported and the others run.
        QVERIFY(execSql(dbOrgao(), "UPDATE tabControleMovimento SET Situacao = 'FECHADO'"));
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabResponsavelInformacao"));
        QVERIFY(execSql(dbOrgao(), "DROP TABLE tabResponsavelPreenchimento"));
        rec.clear();
        rec.answerYes();
        abre([](frmControleMov &w) { w.cmdNovo->click(); }, &anexos);
        // Three messages are shown: the question, the Preenchimento error and the success message,
        // so the failed copy did not stop the opening.
        QCOMPARE(rec.shown().size(), 3);
        QVERIFY(rec.shown()[1].text.startsWith("Erro ao tentar realizar Importação do Responsável por Preenchimento.\n"
                                               "Origem.: SQLite"));
        QCOMPARE(rec.shown()[2].text, QStringLiteral("O novo bimestre 03/2004 foi aberto com sucesso."));
        QCOMPARE(texto("SELECT count(*) FROM tabResponsavelInformacao"), QStringLiteral("0"));
        QCOMPARE(texto("SELECT Nome FROM tabResponsavelContabilidade WHERE BimReferencia = '200403'"),
                 QStringLiteral("Contador"));
        // The counter runs over both openings, one due-annex window each.
        QCOMPARE(anexos, 2);
    }

    void helpTopic()
    {
        abre([](frmControleMov &w) { w.cmdAjuda->click(); });
        // The help page for this window is 554.html.
        QCOMPARE(HelpSystem::lastPage(), QStringLiteral("554.html"));
    }
};

KOVA_TEST_CLASS(TestControleMov)
#include "test_controlemov.moc"
