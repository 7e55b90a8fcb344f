// Annex XIII through its real window: processes with their catalogue codes, participants with
// their CPF/CNPJ, amendments of every bimester (those of earlier ones read-only), the key
// look-ups in their scopes, the row-check order, the delete guards over this and other
// registers, and a register window that keeps its own selection beside annex XIV's.
#include "RegistroTeste.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmConsultaGeral.h"
#include "Desktop.h"
#include "Recarga.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace kova;
using namespace kova::test;
using F = frmAnexo13;

namespace {

// Orders by bimester and then by number so that row indices stay stable. Column 2 is the date,
// column 4 the modality and column 5 the legal basis, as the assertions index them. deleteGuards
// uses this query to see the table empty.
const QString kProcessos = QStringLiteral("SELECT BimReferencia, Numero_Processo, Data_formalizacao_Processo, Objeto, Modalidade, "
                                          "Fundamento_legal FROM tabAnexo13Movimento ORDER BY BimReferencia, Numero_Processo");

} // namespace

// Each case seeds its rows straight into the tables with the static helpers before it opens the
// window through abreJanela. Window, grids and messages are then driven as a user would, and the
// stored rows are read back with rows(). RegistroTeste's init opens bimester 200402 and a fresh
// MessageRecorder for each case; its cleanup deletes the windows and fails the case on any
// unexpected question or dialog.
class TestAnexo13 : public RegistroTeste {
    Q_OBJECT
    F *w = nullptr;
    // The grids of the three tabs, bound by abreJanela. They stay null until it runs, so every
    // case calls it before touching them.
    DataGrid *lic = nullptr, *emp = nullptr, *adi = nullptr;

    // Returns false when the window could not be shown. It also returns false when the tab
    // constants reach grids with other object names, which would make every case below type into
    // the wrong grid.
    bool abreJanela()
    {
        // abre keeps the window in janelas, so cleanup deletes it even when a later QVERIFY leaves
        // the case early.
        w = abre<F>();
        if (!w) return false;
        lic = w->grade(F::Licitacoes);
        emp = w->grade(F::Empresas);
        adi = w->grade(F::Aditivos);
        // Checking each grid by name ties F::Licitacoes, F::Empresas and F::Aditivos to the grids
        // the assertions mean.
        return lic->objectName() == QLatin1String("GridLicitacao") && emp->objectName() == QLatin1String("GridEmpresa") &&
               adi->objectName() == QLatin1String("GridAditivo");
    }
    // The fixed date 2004-03-10 is what the participants label later shows as 10/03/2004. The
    // default codes 01 and 03 are ones the catalogues render with a description. QVERIFY inside a
    // void helper only returns from the helper, so the calling case goes on after a failed insert.
    static void processo(const char *bim, const char *numero, const char *modalidade = "01", const char *base = "03")
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Data_formalizacao_Processo, "
                                    "Objeto, Modalidade, Fundamento_legal) VALUES (?, ?, '2004-03-10', 'Material de escritório', ?, ?)"),
                     {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(modalidade), QString::fromLatin1(base)}));
    }
    // cgc is stored exactly as passed, trailing blanks included; this is how a CPF imported with
    // blanks is reproduced.
    static void participante(const char *bim, const char *processo, const char *cgc)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo13ItensMovimento (BimReferencia, Numero_Processo, CGC_Empresa_Participante, "
                                    "Razao_Social_Participante, Valor_Total_Itens_Vencidos, Data_Publicacao) "
                                    "VALUES (?, ?, ?, 'Empresa', 1000000, '2004-03-11')"),
                     {QString::fromLatin1(bim), QString::fromLatin1(processo), QString::fromLatin1(cgc)}));
    }
    // bim may differ from the process's own bimester; this is how amendments of earlier bimesters
    // are made under a current process.
    static void aditivo(const char *bim, const char *processo, const char *numero)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo13Aditivos (BimReferencia, Numero_Processo, Numero_Aditivo, Ano, Valor, "
                                    "Objeto, Data_Inicio, Data_Termino, Fundamento_Legal) "
                                    "VALUES (?, ?, ?, '2004', 5000000, 'Prazo', '2004-01-02', '2004-12-31', '20')"),
                     {QString::fromLatin1(bim), QString::fromLatin1(processo), QString::fromLatin1(numero)}));
    }
    // Every cell of a new row of a grid, in the order of its row check.
    static QList<QPair<int, QString>> linhaCompleta(int aba)
    {
        // The cells come in row-check order, so rowCheckOrder can type the first n and expect the
        // n-th message. Dates are typed as eight digits in day-month-year order.
        switch (aba) {
        case F::Licitacoes:
            // P9 matches no process seeded by any case, so a full row trips no duplicate check
            // unless a case stores P9 itself.
            return {{F::Processo, QStringLiteral("P9")}, {F::Data, QStringLiteral("05032004")}, {F::Objeto, QStringLiteral("Obras")},
                    {F::Modalidade, QStringLiteral("01")}, {F::FundamentoLegal, QStringLiteral("03")}};
        case F::Empresas:
            return {{F::Cnpj, QStringLiteral("11222333000181")}, {F::Empresa, QStringLiteral("Papelaria")},
                    {F::ValorTotal, QStringLiteral("10")}, {F::DataPublicacao, QStringLiteral("06032004")}};
        // Any tab other than the first two gets an amendment row.
        default:
            return {{F::NumeroAditivo, QStringLiteral("A9")}, {F::Ano, QStringLiteral("2004")}, {F::Valor, QStringLiteral("5")},
                    {F::AdiObjeto, QStringLiteral("Prazo")}, {F::DataInicio, QStringLiteral("01032004")},
                    {F::DataTermino, QStringLiteral("31122004")}, {F::AdiFundamento, QStringLiteral("20")}};
        }
    }
    // The detail tabs work on the master grid's current row, so a process is chosen on the first
    // tab before switching. The final check proves the click really changed the tab.
    void seleciona(int row, int aba)
    {
        clicaAba(w, F::Licitacoes);
        QVERIFY(lic->setCurrentCell(row, F::Processo));
        clicaAba(w, aba);
        QCOMPARE(w->abaAtual(), aba);
    }

private slots:
    // A participant or an amendment typed under a process that was deleted behind the window
    // (another window, an import, another program) is refused: the master row is looked for in
    // the insert's transaction, and nothing is stored under a process that is gone.
    void mestreExcluidoNaoRecebeFilhos_data()
    {
        QTest::addColumn<int>("aba");
        // Both detail tabs are run, since each checks its master row on its own insert.
        QTest::newRow("participant") << int(F::Empresas);
        QTest::newRow("amendment") << int(F::Aditivos);
    }
    void mestreExcluidoNaoRecebeFilhos()
    {
        QFETCH(int, aba);
        // P1 is row 0 of the master grid, the only process listed.
        processo("200402", "P1");
        QVERIFY(abreJanela());
        seleciona(0, aba);
        // The process is deleted behind the window's back; the window is not told, so its
        // selection still names P1.
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo13Movimento WHERE Numero_Processo = 'P1'")));
        QVERIFY(linhaNova(w->grade(aba), linhaCompleta(aba)));
        // Exactly one message: the refusal names the master tab and asks for a process, and no
        // second message from the insert follows.
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("O registro selecionado em \"Licitações\" não existe mais: foi excluído ou "
                                                          "substituído.\nSelecione um Processo de Licitação.")});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo13ItensMovimento")), (QList<QVariantList>{{0}}));
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo13Aditivos")), (QList<QVariantList>{{0}}));
        // The refused row is dropped rather than kept in edit, since there is nothing to correct.
        QCOMPARE(w->grade(aba)->rowCount(), 0);
    }

    // After a bulk write the window reads its tables again: a process that is gone leaves the
    // list and its participants tab empty, refusing rows as with no process selected; a process
    // still there stays selected and its participants are read again.
    void releAposImportacao()
    {
        processo("200402", "P1");
        processo("200402", "P2");
        participante("200402", "P2", "11222333000181");
        QVERIFY(abreJanela());
        // Row 1 is P2, the process that has a participant.
        seleciona(1, F::Empresas);
        QCOMPARE(emp->rowCount(), 1);
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo13ItensMovimento (BimReferencia, Numero_Processo, CGC_Empresa_Participante, "
                                    "Razao_Social_Participante) VALUES ('200402', 'P2', '11144477735', 'Outra')")));
        // Only the participants table is reported changed. The window stays on its tab and reads
        // P2's participants again, now 2.
        tabelasAlteradas({QStringLiteral("tabAnexo13ItensMovimento")});
        QCOMPARE(w->abaAtual(), int(F::Empresas));
        QCOMPARE(emp->rowCount(), 2);
        // The label takes the process number and its date from the table, with two blanks before
        // the dash.
        QCOMPARE(w->rotulo(F::Empresas)->text(), QStringLiteral("Licitação : P2  - 10/03/2004"));

        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo13ItensMovimento")));
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo13Movimento WHERE Numero_Processo = 'P2'")));
        // Both tables are reported. P2 is gone, so the window loses its selection instead of
        // falling back to P1.
        tabelasAlteradas({QStringLiteral("tabAnexo13Movimento"), QStringLiteral("tabAnexo13ItensMovimento")});
        // Nothing was being typed, so no discard notice is raised.
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(lic->rowCount(), 1);
        QCOMPARE(lic->text(0, F::Processo), QStringLiteral("P1"));
        QCOMPARE(emp->rowCount(), 0);
        QCOMPARE(w->rotulo(F::Empresas)->text(), QStringLiteral("Licitação:"));
        // A full participant row is refused with the message for no selected process, not the one
        // for a process that was deleted.
        QVERIFY(linhaNova(emp, linhaCompleta(F::Empresas)));
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Selecione um Processo de Licitação.")});
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo13ItensMovimento")), (QList<QVariantList>{{0}}));
    }

    // A row being typed when the tables change is dropped, and the user is told which window.
    void linhaDigitadaDescartada()
    {
        processo("200402", "P1");
        QVERIFY(abreJanela());
        // Row 1 is the new row under P1. celula leaves each cell without leaving the row, so the
        // row stays unsaved in edit.
        QVERIFY(celula(lic, 1, F::Processo, QStringLiteral("P7")));
        QVERIFY(celula(lic, 1, F::Objeto, QStringLiteral("Obras")));
        // The reread happens while the row is in edit, which is what triggers the notice naming
        // this window.
        tabelasAlteradas({QStringLiteral("tabAnexo13Movimento")});
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("A importação alterou os dados das janelas abaixo, que foram lidas novamente; "
                                                          "o que nelas estava digitado e ainda não gravado foi descartado:\n"
                                                          "- Anexo XIII - Licitações e Atos de Dispensa")});
        QCOMPARE(lic->rowCount(), 1);
        // -1 means no row is in edit: the typed P7 row was dropped, not stored.
        QCOMPARE(lic->editRow(), -1);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo13Movimento")), (QList<QVariantList>{{1}}));
    }

    // A bid typed with its catalogue codes, a participant and an amendment; all found again
    // after the window is closed and opened.
    void bidWithParticipantAndAmendment()
    {
        QVERIFY(abreJanela());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XIII - Licitações e Atos de Dispensa"));
        QCOMPARE(w->rotulo(F::Empresas)->text(), QStringLiteral("Licitação:"));
        // linhaNova types each cell and then commits the row with Down from the first column.
        QVERIFY(linhaNova(lic, {{F::Processo, QStringLiteral("PL-10/2004")}, {F::Data, QStringLiteral("05032004")},
                                {F::Objeto, QStringLiteral("Aquisição de papel")}, {F::Modalidade, QStringLiteral("01")},
                                {F::FundamentoLegal, QStringLiteral("03")}}));
        QCOMPARE(rec->texts(), QStringList());
        // The grid shows code and description joined, while the table keeps only the code.
        QCOMPARE(lic->text(0, F::Modalidade), QStringLiteral("01-Convite"));
        QCOMPARE(lic->text(0, F::FundamentoLegal), QStringLiteral("03-Lei 8.666/93, art. 22, inciso III - Convite"));
        auto db = rows(kProcessos);
        QCOMPARE(db.size(), 1);
        QCOMPARE(db[0][0].toString(), QStringLiteral("200402"));
        // The typed 05032004 is stored as the ISO date 2004-03-05.
        QCOMPARE(db[0][2].toString(), QStringLiteral("2004-03-05"));
        QCOMPARE(db[0][4].toString(), QStringLiteral("01")); // the code alone
        QCOMPARE(db[0][5].toString(), QStringLiteral("03"));

        seleciona(0, F::Empresas);
        QCOMPARE(w->rotulo(F::Empresas)->text(), QStringLiteral("Licitação : PL-10/2004  - 05/03/2004"));
        // Selecting a process also sets the global gNumeroProcesso; cleanup clears it between
        // cases.
        QCOMPARE(gNumeroProcesso, QStringLiteral("PL-10/2004"));
        // 1234,5 uses a decimal comma. It is stored as 123450 cents and shown back as 1.234,50.
        QVERIFY(linhaNova(emp, {{F::Cnpj, QStringLiteral("11222333000181")}, {F::Empresa, QStringLiteral("Papelaria Central Ltda")},
                                {F::ValorTotal, QStringLiteral("1234,5")}, {F::DataPublicacao, QStringLiteral("06032004")}}));
        QCOMPARE(rec->texts(), QStringList());
        // Fourteen digits are shown with the CNPJ mask, while the table keeps the bare digits.
        QCOMPARE(emp->text(0, F::Cnpj), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(rows(QStringLiteral("SELECT CGC_Empresa_Participante, Numero_Processo, Valor_Total_Itens_Vencidos "
                                     "FROM tabAnexo13ItensMovimento")),
                 (QList<QVariantList>{{QStringLiteral("11222333000181"), QStringLiteral("PL-10/2004"), Money::fromCents(123450).raw()}}));

        // The process chosen by seleciona stays selected, so the amendment goes under PL-10/2004.
        clicaAba(w, F::Aditivos);
        QVERIFY(linhaNova(adi, {{F::NumeroAditivo, QStringLiteral("1")}, {F::Ano, QStringLiteral("2004")},
                                {F::Valor, QStringLiteral("500")}, {F::AdiObjeto, QStringLiteral("Prazo")},
                                {F::DataInicio, QStringLiteral("01032004")}, {F::DataTermino, QStringLiteral("31122004")},
                                {F::AdiFundamento, QStringLiteral("20")}}));
        QCOMPARE(rec->texts(), QStringList());
        // The amendment takes the window's bimester and the selected process, not values typed by
        // the user.
        QCOMPARE(rows(QStringLiteral("SELECT BimReferencia, Numero_Processo, Numero_Aditivo, Fundamento_Legal FROM tabAnexo13Aditivos")),
                 (QList<QVariantList>{{QStringLiteral("200402"), QStringLiteral("PL-10/2004"), QStringLiteral("1"), QStringLiteral("20")}}));

        // processEvents lets the close finish before the window is opened again.
        w->cmdFechar->click();
        QApplication::processEvents();
        QCOMPARE(gNumeroProcesso, QStringLiteral("PL-10/2004")); // this window leaves it
        // Reopening reads everything from the tables, which proves that the rows were stored and
        // not only cached.
        QVERIFY(abreJanela());
        QCOMPARE(lic->rowCount(), 1);
        seleciona(0, F::Empresas);
        QCOMPARE(emp->rowCount(), 1);
        QCOMPARE(emp->text(0, F::ValorTotal), QStringLiteral("1.234,50"));
        clicaAba(w, F::Aditivos);
        QCOMPARE(adi->rowCount(), 1);
        // Code 20 of the amendment's legal basis is rendered from its catalogue on reading.
        QCOMPARE(adi->text(0, F::AdiFundamento), QStringLiteral("20-Lei 8.666/93, art. 57 - Prorrogação de prazo de contrato"));
    }

    // A code typed is looked up by its first two characters; the button picks one.
    void catalogueCodes_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("modality") << int(F::Modalidade) << "01" << "01-Convite" << "";
        // Only the first two characters, 06, are looked up. The shown text then comes from the
        // catalogue ("06-Pregão Presencial"), not from what was typed.
        QTest::newRow("modality as picked text") << int(F::Modalidade) << "06-Pregão" << "06-Pregão Presencial" << "";
        // An unknown code leaves the cell empty and gives the column's own message.
        QTest::newRow("unknown modality") << int(F::Modalidade) << "77" << "" << "Modalidade inexistente !";
        QTest::newRow("unknown legal basis") << int(F::FundamentoLegal) << "77" << "" << "Base Legal inexistente !";
    }
    void catalogueCodes()
    {
        QFETCH(int, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        QVERIFY(abreJanela());
        QVERIFY(celula(lic, 0, coluna, digitado));
        QCOMPARE(lic->text(0, coluna), mostrado);
        // Valid codes must raise no message at all, hence the empty expected text.
        QCOMPARE(rec->lastText(), mensagem);
    }
    void pickerFillsTheCode()
    {
        QVERIFY(abreJanela());
        // The script runs when the picker opens modally. It selects the row whose first column is
        // 09 and confirms; a missing 09 leaves the dialog's own current row.
        queueModalScript([](QDialog &d) {
            auto *p = qobject_cast<frmConsultaGeral *>(&d);
            QVERIFY(p);
            for (int r = 0; r < p->GridConsulta->rowCount(); ++r)
                if (p->GridConsulta->item(r, 0)->text() == QLatin1String("09")) p->GridConsulta->setCurrentCell(r, 0);
            p->cmdOk->click();
        });
        QVERIFY(lic->setCurrentCell(0, F::Modalidade));
        // clickButton opens the picker for the current cell, the modality of the new row.
        lic->clickButton();
        QCOMPARE(lic->text(0, F::Modalidade), QStringLiteral("09-Inexigibilidade de Licitação"));
        // The cell's value keeps the code alone, while its text has the description.
        QCOMPARE(lic->value(0, F::Modalidade).toString(), QStringLiteral("09"));
    }

    // Keys typed on the new row, looked up in their scope.
    void keyLookups_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("process of this bimester") << int(F::Licitacoes) << "P1" << "Processo já Cadastrado!" << "";
        // P0 exists only in bimester 200401, so it is free in 200402: the process key is unique
        // per bimester.
        QTest::newRow("process of an earlier bimester") << int(F::Licitacoes) << "P0" << "" << "P0";
        QTest::newRow("CNPJ of the process") << int(F::Empresas) << "11222333000181" << "CNPJ já Cadastrado no Processo." << "";
        // The stored value has trailing blanks, yet the 11 digits typed still match, so the
        // comparison ignores them.
        QTest::newRow("CPF of the process, imported with blanks") << int(F::Empresas) << "52998224725" << "CPF já Cadastrado no Processo." << "";
        // The same CNPJ is refused only within one process; under P2 it is accepted here under P1
        // and shown masked.
        QTest::newRow("CNPJ of another process") << int(F::Empresas) << "11444777000161" << "" << "11.444.777/0001-61";
        // Twelve digits are neither 11 nor 14. They are checked as a CPF and refused.
        QTest::newRow("12 digits checked as a CPF") << int(F::Empresas) << "112223330001" << "Informe o CPF Correto." << "";
        QTest::newRow("amendment of this bimester") << int(F::Aditivos) << "A1" << "Número do Aditivo Existente no Processo." << "";
        // A0 was stored in bimester 200401 under P1; it is free in 200402.
        QTest::newRow("amendment number of an earlier bimester") << int(F::Aditivos) << "A0" << "" << "A0";
    }
    void keyLookups()
    {
        QFETCH(int, aba);
        QFETCH(QString, chave);
        QFETCH(QString, mensagem);
        QFETCH(QString, mostrado);
        // P1 carries every conflicting key; P2 and P0 hold the ones that must not conflict.
        processo("200402", "P1");
        processo("200402", "P2");
        processo("200401", "P0");
        participante("200402", "P1", "11222333000181");
        participante("200402", "P1", "52998224725   ");
        participante("200402", "P2", "11444777000161");
        aditivo("200402", "P1", "A1");
        aditivo("200401", "P1", "A0");
        QVERIFY(abreJanela());
        // Row 0 of the master grid is P1, so the detail keys are checked against P1.
        if (aba != F::Licitacoes) seleciona(0, aba);
        DataGrid *g = w->grade(aba);
        const int col = aba == F::Licitacoes ? int(F::Processo) : aba == F::Empresas ? int(F::Cnpj) : int(F::NumeroAditivo);
        // Only the key cell of the new row is typed, so the look-up runs on leaving the cell,
        // before any row commit.
        QVERIFY(celula(g, g->rowCount(), col, chave));
        QCOMPARE(rec->lastText(), mensagem);
        // A refused key leaves the cell empty; an accepted one shows it formatted.
        QCOMPARE(g->text(g->rowCount(), col), mostrado);
    }

    // A key stored by someone else after it was typed is refused with the window's message
    // before the insert; the row stays for correction, and once dropped the grid holds what the
    // table holds.
    void refusedDuplicateLeavesCacheAsTable_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<QString>("insere");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("lista"); // the grid's rows as the table holds them
        QTest::newRow("process") << int(F::Licitacoes)
                                 << "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto, Modalidade, "
                                    "Fundamento_legal) VALUES ('200402', 'P9', 'Outro', '01', '03')"
                                 << "Processo já Cadastrado!"
                                 << "SELECT Numero_Processo FROM tabAnexo13Movimento WHERE BimReferencia = '200402' ORDER BY 1";
        QTest::newRow("participant") << int(F::Empresas)
                                     << "INSERT INTO tabAnexo13ItensMovimento (BimReferencia, Numero_Processo, CGC_Empresa_Participante, "
                                        "Razao_Social_Participante) VALUES ('200402', 'P1', '11222333000181', 'Outra')"
                                     << "CNPJ já Cadastrado no Processo."
                                     << "SELECT CGC_Empresa_Participante FROM tabAnexo13ItensMovimento WHERE Numero_Processo = 'P1' "
                                        "ORDER BY rowid";
        QTest::newRow("amendment") << int(F::Aditivos)
                                   << "INSERT INTO tabAnexo13Aditivos (BimReferencia, Numero_Processo, Numero_Aditivo, Ano) "
                                      "VALUES ('200402', 'P1', 'A9', '2004')"
                                   << "Número do Aditivo Existente no Processo."
                                   << "SELECT Numero_Aditivo FROM tabAnexo13Aditivos WHERE Numero_Processo = 'P1' ORDER BY rowid";
    }
    void refusedDuplicateLeavesCacheAsTable()
    {
        QFETCH(int, aba);
        QFETCH(QString, insere);
        QFETCH(QString, mensagem);
        QFETCH(QString, lista);
        processo("200402", "P1");
        QVERIFY(abreJanela());
        if (aba != F::Licitacoes) seleciona(0, aba);
        DataGrid *g = w->grade(aba);
        // r is the index of the new row, one past the rows listed.
        const int r = g->rowCount();
        // Every cell is typed and each passes its own check; the row is still uncommitted.
        for (const auto &[col, text] : linhaCompleta(aba)) QVERIFY(celula(g, r, col, text));
        QCOMPARE(rec->texts(), QStringList());
        QVERIFY(exec(insere)); // meanwhile, from another window
        // Down commits the row. The key is checked again before the insert, and now it is taken.
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rec->lastText(), mensagem);
        // The row stays in edit so the user can change the key.
        QCOMPARE(g->editRow(), r);
        // Escape abandons the row, so the cache must now match the table.
        QVERIFY(key(Qt::Key_Escape));
        // The key column is the first cell of linhaCompleta, which is also the column that lista
        // returns.
        const int col = linhaCompleta(aba).first().first;
        const auto db = rows(lista);
        QCOMPARE(g->rowCount(), aba == F::Licitacoes ? 1 : 0); // listed before the other window stored its row
        QCOMPARE(g->model()->rowCount(), g->rowCount() + 1);   // the new-row line only: no phantom row
        // Walks each listed row. For the process tab the grid holds P1 and the table holds P1 then
        // P9, so db[0] is P1 and P9 is the one row extra.
        for (int i = 0; i < g->rowCount(); ++i) QCOMPARE(g->cachedValue(i, col).toString(), db[i][0].toString());
        QCOMPARE(db.size(), g->rowCount() + 1);
    }

    // The row check of each grid: the process selected, then the required cells in the
    // window's order. The first n cells are typed (with none, only the last, so that the row is
    // in edit); the row is stored only when all are.
    void rowCheckOrder_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<bool>("comProcesso");
        QTest::addColumn<int>("preenchidas");
        QTest::addColumn<QString>("mensagem");
        // porAba[aba][n] is the message expected after the first n cells are typed; the final
        // empty entry is the full row, which is stored. For example, a process row with 2 cells
        // typed (number and date) stops at "Objeto não pede ser em Branco."
        const QStringList porAba[] = {
            {"Numero de Processo não pede ser em Branco.", "Data Invalida  .", "Objeto não pede ser em Branco.",
             "Modalidade não pede ser em Branco.", "Fundamentação Legal não pede ser em Branco.", ""},
            {"Informe o CPF/CNPJ da Contratada", "Informe a Empresa.", "Informe o Valor.", "Informe a Data.", ""},
            {"Informe o Número do Aditivo.", "Digite o Ano.", "Informe o Valor.", "Informe o Objeto.", "Data Inicio Invalida.",
             "Data Termino Invalida.", "Informe o Fundamento Legal.", ""},
        };
        const char *nomes[] = {"process", "participant", "amendment"};
        // The loop index serves as the tab number, so these rows rely on the tabs being 0, 1 and 2
        // in the order of porAba.
        for (int aba = 0; aba < 3; ++aba) {
            for (int n = 0; n < porAba[aba].size(); ++n)
                QTest::newRow(qPrintable(QStringLiteral("%1, %2 cells").arg(QLatin1String(nomes[aba])).arg(n)))
                    << aba << true << n << porAba[aba][n];
            // The rows without a process type every cell, so the only fault left is the missing
            // process; this shows it is checked first.
            if (aba != F::Licitacoes)
                QTest::newRow(qPrintable(QStringLiteral("%1 without a process").arg(QLatin1String(nomes[aba]))))
                    << aba << false << int(porAba[aba].size() - 1) << QStringLiteral("Selecione um Processo de Licitação.");
        }
    }
    void rowCheckOrder()
    {
        QFETCH(int, aba);
        QFETCH(bool, comProcesso);
        QFETCH(int, preenchidas);
        QFETCH(QString, mensagem);
        // The process tab needs no master row, and seeding P1 there would put a row into the table
        // this case counts.
        if (comProcesso && aba != F::Licitacoes) processo("200402", "P1");
        QVERIFY(abreJanela());
        if (aba != F::Licitacoes) {
            if (comProcesso) seleciona(0, aba);
            else clicaAba(w, aba);
        }
        const auto cs = linhaCompleta(aba);
        DataGrid *g = w->grade(aba);
        const int r = g->rowCount();
        // With n = 0 the last cell is typed so the row is in edit. The message is still the one
        // for the first cell, since the check stops at the first missing one.
        if (preenchidas == 0) QVERIFY(celula(g, r, cs.last().first, cs.last().second));
        for (int i = 0; i < preenchidas; ++i) QVERIFY(celula(g, r, cs[i].first, cs[i].second));
        // The row is committed from its last column; the check runs whichever cell holds the
        // cursor.
        QVERIFY(g->setCurrentCell(r, cs.last().first) && key(Qt::Key_Down));
        QCOMPARE(rec->lastText(), mensagem);
        const QString tabela = aba == F::Licitacoes ? QStringLiteral("tabAnexo13Movimento")
                               : aba == F::Empresas ? QStringLiteral("tabAnexo13ItensMovimento")
                                                    : QStringLiteral("tabAnexo13Aditivos");
        // The counted table starts empty in every case, so it holds 1 row when the row is accepted
        // and 0 when it is refused.
        QCOMPARE(rows(QStringLiteral("SELECT 1 FROM ") + tabela).size(), mensagem.isEmpty() ? 1 : 0);
        if (!mensagem.isEmpty()) QCOMPARE(g->editRow(), r); // the row stays for correction
    }

    // A process that rows refer to is kept; the question comes last.
    void deleteGuards()
    {
        processo("200402", "P1");
        participante("200402", "P1", "11222333000181");
        // This amendment belongs to an earlier bimester and still blocks the deletion.
        aditivo("200401", "P1", "A0");
        // A commitment in annex XIV that names P1 as its bid process.
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Processo_Licitacao) "
                                    "VALUES ('200402', 'E1', 'P1')")));
        QVERIFY(abreJanela());
        QVERIFY(lic->setCurrentCell(0, F::Processo));
        // The guards run in a fixed order: participants, then amendments, then commitments. Each
        // one is removed in turn to reach the next.
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Não é possível excluir o processo, existem empresas participantes cadastradas."));
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo13ItensMovimento")));
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Não é possível excluir o processo, existe(m) Aditivo(s) relacionado(s)."));
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo13Aditivos")));
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Não é possível excluir o processo, existe(m) Empenho(s) relacionado(s)."));
        // A commitment of an earlier bimester does not keep it.
        QVERIFY(exec(QStringLiteral("UPDATE tabAnexo14Movimento SET BimReferencia = '200401'")));
        // The next question is answered No, so the process stays listed.
        rec->answerNo();
        w->cmdExcluir->click();
        // shown() records each question with its title, so both are checked.
        QCOMPARE(rec->shown().last().text, QStringLiteral("Confirma exclusão do Processo Nº P1 ?"));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Excluir"));
        QCOMPARE(lic->rowCount(), 1);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(lic->rowCount(), 0);
        // Only after Yes are the grid row and the table row both removed.
        QVERIFY(rows(kProcessos).isEmpty());
    }

    // The amendments of every bimester are listed; those of earlier ones cannot be changed or
    // deleted (they would be addressed under the current bimester and change nothing).
    void earlierAmendmentsAreReadOnly()
    {
        processo("200402", "P1");
        aditivo("200401", "P1", "A0");
        aditivo("200402", "P1", "A1");
        QVERIFY(abreJanela());
        seleciona(0, F::Aditivos);
        // The grid lists A0 of 200401 first, then A1 of 200402.
        QCOMPARE(adi->rowCount(), 2);
        QCOMPARE(adi->text(0, F::NumeroAditivo), QStringLiteral("A0"));
        // The earlier-bimester row has the grey read-only background.
        QCOMPARE(adi->model()->index(0, F::AdiObjeto).data(Qt::BackgroundRole).value<QColor>(), corBGR(0xE0E0E0));
        QVERIFY(adi->setCurrentCell(0, F::AdiObjeto));
        QVERIFY(key(Qt::Key_F2));
        // F2 opens no editor on the earlier row.
        QVERIFY(!adi->cellEditor());
        w->cmdExcluir->click();
        // Delete on the earlier row removes nothing from the grid or the table.
        QCOMPARE(adi->rowCount(), 2);
        QCOMPARE(rows(QStringLiteral("SELECT 1 FROM tabAnexo13Aditivos")).size(), 2);
        // The current bimester's amendment is changed as usual.
        QVERIFY(celula(adi, 1, F::AdiObjeto, QStringLiteral("Valor")));
        // Moving to another row stores the edited row.
        QVERIFY(adi->setCurrentCell(0, F::AdiObjeto));
        // Ordered by bimester: 200401 keeps Prazo and 200402 now holds Valor.
        QCOMPARE(rows(QStringLiteral("SELECT Objeto FROM tabAnexo13Aditivos ORDER BY BimReferencia")),
                 (QList<QVariantList>{{QStringLiteral("Prazo")}, {QStringLiteral("Valor")}}));
    }

    // A process whose codes are missing from the catalogues is still listed, with its codes.
    void processWithUnknownCodesIsListed()
    {
        processo("200402", "P1", "88", "99");
        // The legal basis 99 is removed from its catalogue, so both codes of P1 have no
        // description.
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo13BaseLegal WHERE Codigo = '99'")));
        QVERIFY(abreJanela());
        QCOMPARE(lic->rowCount(), 1);
        // With no catalogue entry, the bare stored code is shown instead of hiding the row.
        QCOMPARE(lic->text(0, F::Modalidade), QStringLiteral("88"));
        QCOMPARE(lic->text(0, F::FundamentoLegal), QStringLiteral("99"));
    }

    // With annex XIV open on commitment E1, a click on a process in this window changes nothing
    // of where XIV stores its payments; each window stores under its own selection.
    void selectionStaysInItsWindow()
    {
        processo("200402", "P1");
        // E1 is the annex XIV commitment whose payments tab is open while this window picks P1.
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                    "VALUES ('200402', 'E1', ?)"),
                     {Money::fromUnits(100).toVariant()}));
        auto *xiv = abre<frmAnexo14>();
        QVERIFY(xiv);
        // Annex XIV opens first and stays on its payments tab, so its own selection is E1.
        clicaAba(xiv, frmAnexo14::Pagamentos);
        QVERIFY(abreJanela());
        seleciona(0, F::Empresas);
        // Selecting in annex XIII sets the global to P1 while XIV is still open.
        QCOMPARE(gNumeroProcesso, QStringLiteral("P1"));
        xiv->activateWindow();
        // The wait makes the window active before its cells are typed.
        QVERIFY(QTest::qWaitForWindowActive(xiv));
        QVERIFY(linhaNova(xiv->grade(frmAnexo14::Pagamentos),
                          {{frmAnexo14::OrdemBancaria, QStringLiteral("OB1")}, {frmAnexo14::NotaPagamento, QStringLiteral("NP1")},
                           {frmAnexo14::DataPagamento, QStringLiteral("03022004")}, {frmAnexo14::ValorPago, QStringLiteral("10")}}));
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(linhaNova(emp, {{F::Cnpj, QStringLiteral("11222333000181")}, {F::Empresa, QStringLiteral("Papelaria")},
                                {F::ValorTotal, QStringLiteral("10")}, {F::DataPublicacao, QStringLiteral("06032004")}}));
        QCOMPARE(rec->texts(), QStringList());
        // The payment is stored under E1 despite the global naming P1.
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Empenho FROM tabAnexo14Pagamentos")), (QList<QVariantList>{{QStringLiteral("E1")}}));
        // The participant is stored under P1, this window's own selection.
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Processo FROM tabAnexo13ItensMovimento")), (QList<QVariantList>{{QStringLiteral("P1")}}));
    }

    // A participant imported with a CPF followed by blanks is shown masked and deleted as stored.
    void importedCpfWithBlanks()
    {
        processo("200402", "P1");
        participante("200402", "P1", "52998224725   ");
        QVERIFY(abreJanela());
        seleciona(0, F::Empresas);
        // Eleven digits are shown with the CPF mask; the trailing blanks are not shown.
        QCOMPARE(emp->text(0, F::Cnpj), QStringLiteral("529.982.247-25"));
        // The current cell is on row 0, so the delete targets that participant.
        QVERIFY(emp->setCurrentCell(0, F::Empresa));
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec->shown().last().text, QStringLiteral("Confirma exclusão da Linha ?"));
        QCOMPARE(emp->rowCount(), 0);
        // The row is removed even though its stored key has blanks the grid never showed.
        QVERIFY(rows(QStringLiteral("SELECT 1 FROM tabAnexo13ItensMovimento")).isEmpty());
    }
};

KOVA_TEST_CLASS(TestAnexo13)
#include "test_anexo13.moc"
