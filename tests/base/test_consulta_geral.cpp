// The code and description picker over the lookup tables of the body database, and those
// tables' reader.
#include "Database.h"
#include "Desktop.h"
#include "Fixture.h"
#include "Messages.h"
#include "State.h"
#include "TabelasConsulta.h"
#include "TestMain.h"
#include "Ui.h"
#include "frmConsultaGeral.h"

#include <QHeaderView>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QTest>

using namespace kova;

// Each test starts from a new installation with one body and the test's own lookup rows, and
// cleanup requires the fixture's count of unscripted modal runs to be zero before the installation
// is dropped.
class TestConsultaGeral : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;

    // Reads the code column row by row as the grid shows it, so after a header click the list
    // follows the sorted order rather than the stored one.
    QStringList codigosNaGrade(const frmConsultaGeral &w)
    {
        QStringList c;
        for (int r = 0; r < w.GridConsulta->rowCount(); ++r) c << w.GridConsulta->item(r, 0)->text();
        return c;
    }

private slots:
    void init()
    {
        // A fresh installation per test keeps rows inserted, deleted or dropped by one test from
        // reaching the next; cleanup resets it.
        inst = std::make_unique<test::Installation>();
        QVERIFY(inst->ok());
        // Cleared before the body opens, so a script left queued by an earlier test cannot answer
        // this test's dialogs.
        clearModalScripts();
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        // Rows of the test's own, in place of the catalogue's, stored out of their keys' order.
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabAnexo20Adm"));
        // Stored as 02, 01, 10 so that the picker listing 01, 02, 10 shows it sorts by key, not by
        // insertion order; the doubled quote stores a single apostrophe.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo20Adm (Codigo, Descricao) VALUES "
                                   "('02', 'Indireta'), ('01', 'Direta'), ('10', 'Fundação d''Água')"));
        // Two bimesters: 200401 holds PROF2 and PROF1, 200402 holds DIR, which the bimester filter
        // tests rely on.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES "
                                   "('DIR', 'Diretor', '02', '200402'), ('PROF2', 'Professor II', '01', '200401'), "
                                   "('PROF1', 'Professor I', '01', '200401')"));
    }

    void cleanup()
    {
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    void pickerReturnsTheChosenRow()
    {
        // The script runs once ConsultaGeral opens its dialog, and acts on it as the user would
        // before the call returns.
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmConsultaGeral &>(d);
            QCOMPARE(w.windowTitle(), QStringLiteral("Consulta - Tipo de Administração"));
            QCOMPARE(w.GridConsulta->columnCount(), 2);
            QCOMPARE(w.GridConsulta->horizontalHeaderItem(0)->text(), QStringLiteral("Código"));
            QCOMPARE(w.GridConsulta->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição"));
            QVERIFY(w.GridConsulta->verticalHeader()->isVisible());
            QCOMPARE(codigosNaGrade(w), (QStringList{"01", "02", "10"})); // in the order of the key
            // Row 2 in key order is code 10; the column clicked does not matter, the whole row is
            // taken.
            w.GridConsulta->setCurrentCell(2, 1);
            w.cmdOk->click();
        });
        // Returns only after the script clicks OK; the choice carries code, description and the
        // two joined as code-description.
        const EscolhaConsulta e = ConsultaGeral(TabelaConsulta::Anexo20Adm, "Consulta - Tipo de Administração");
        QVERIFY(e.escolhido());
        QCOMPARE(e.codigo, QStringLiteral("10"));
        QCOMPARE(e.descricao, QStringLiteral("Fundação d'Água"));
        QCOMPARE(e.selecionado, QStringLiteral("10-Fundação d'Água"));
    }

    // Typing finds a row as in the record finder; Return takes it.
    void pickerByTyping_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        // The lowercase "fun" must reach "Fundação d'Água", so matching on descriptions ignores
        // case.
        QTest::newRow("description") << "fun" << "10";
        QTest::newRow("code") << "01" << "01";
    }
    void pickerByTyping()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmConsultaGeral &>(d);
            w.GridConsulta->setFocus();
            // Keys are sent to the grid itself, so the search runs on the grid's own key handling.
            QTest::keyClicks(w.GridConsulta, digitado);
            QTest::keyClick(w.GridConsulta, Qt::Key_Return);
        });
        const EscolhaConsulta e = ConsultaGeral(TabelaConsulta::Anexo20Adm, "Consulta - Tipo de Administração");
        QCOMPARE(e.codigo, codigo);
    }

    // A long description (a legal basis) is shown whole, the window as wide as it needs.
    void pickerShowsLongDescriptionsWhole()
    {
        // This table is not replaced in init, so the catalogue's own legal bases are measured.
        frmConsultaGeral w(TabelaConsulta::Anexo13BaseLegal);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        int maior = 0;
        for (int r = 0; r < w.GridConsulta->rowCount(); ++r)
            maior = std::max(maior, w.GridConsulta->fontMetrics().horizontalAdvance(w.GridConsulta->item(r, 1)->text()));
        QVERIFY(maior > 0);
        QVERIFY(w.GridConsulta->columnWidth(1) >= maior);
        QVERIFY(w.width() > twips(1000 + 7000) + 80); // widened, as far as the screen allows
    }

    void pickerDoubleClickAndClose()
    {
        // A double click on a row chooses it.
        frmConsultaGeral w(TabelaConsulta::Anexo20Adm);
        // With no title given the window keeps the plain "Consulta".
        QCOMPARE(w.windowTitle(), QStringLiteral("Consulta"));
        w.show();
        const QRect celula = w.GridConsulta->visualItemRect(w.GridConsulta->item(1, 1));
        // The click selects row 1, code 02 in key order, before the double click chooses it.
        QTest::mouseClick(w.GridConsulta->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(w.GridConsulta->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(w.selecionado, QStringLiteral("02-Indireta"));
        // Choosing by double click also closes the window.
        QVERIFY(!w.isVisible());

        // "&Fechar" hands nothing back, even with a row selected.
        queueModalScript([](QDialog &d) {
            auto &p = dynamic_cast<frmConsultaGeral &>(d);
            p.GridConsulta->setCurrentCell(1, 0);
            // Fechar is pressed with a row current, to show selection alone hands nothing back.
            p.cmdFechar->click();
        });
        const EscolhaConsulta e = ConsultaGeral(TabelaConsulta::Anexo20Adm);
        QVERIFY(!e.escolhido());
        QVERIFY(e.selecionado.isEmpty());
        QVERIFY(e.codigo.isEmpty());
    }

    void pickerListsOnlyTwoColumnsOfTheBimester()
    {
        frmConsultaGeral w(TabelaConsulta::Anexo27Cargo, "200401");
        // Only code and description, although the table also holds CodTipoCargo and BimReferencia.
        QCOMPARE(w.GridConsulta->columnCount(), 2);
        QCOMPARE(codigosNaGrade(w), (QStringList{"PROF1", "PROF2"}));
        QCOMPARE(w.GridConsulta->item(1, 1)->text(), QStringLiteral("Professor II"));
        frmConsultaGeral todos(TabelaConsulta::Anexo27Cargo);
        // With no bimester all rows come: 200401 first (PROF1, PROF2 by code), then 200402 (DIR).
        QCOMPARE(codigosNaGrade(todos), (QStringList{"PROF1", "PROF2", "DIR"})); // bimester, then code
        frmConsultaGeral outro(TabelaConsulta::Anexo27Cargo, "200403");
        // A bimester with no rows gives an empty grid, not an error.
        QCOMPARE(outro.GridConsulta->rowCount(), 0);
        // The bimester is bound, never part of the statement text.
        frmConsultaGeral injecao(TabelaConsulta::Anexo27Cargo, "200401' OR '1'='1");
        // Pasted into the statement this text would match every row; zero rows shows it is
        // compared as one value.
        QCOMPARE(injecao.GridConsulta->rowCount(), 0);
    }

    void pickerOnEmptyOrMissingTable()
    {
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabAnexo20Adm"));
        {
            frmConsultaGeral w(TabelaConsulta::Anexo20Adm);
            QCOMPARE(w.GridConsulta->rowCount(), 0);
            w.show();
            // OK on an empty grid is ignored: the window stays open and nothing is chosen.
            w.cmdOk->click();
            QVERIFY(w.isVisible());
            QVERIFY(w.selecionado.isEmpty());
        }
        // With the table gone the read fails; the picker still opens, empty, after exactly one
        // error message.
        QVERIFY(execSql(dbOrgao(), "DROP TABLE tabAnexo20Adm"));
        MessageRecorder rec;
        frmConsultaGeral w(TabelaConsulta::Anexo20Adm);
        QCOMPARE(w.GridConsulta->rowCount(), 0);
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(rec.lastText().startsWith("Erro na Exibição dos Dados\nOrigem.: SQLite"));
    }

    void pickerHeaderClickSorts()
    {
        // A lowercase description, placed to test how sorting treats case.
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo20Adm (Codigo, Descricao) VALUES ('03', 'autarquia')"));
        frmConsultaGeral w(TabelaConsulta::Anexo20Adm);
        w.show();
        auto *cabecalho = w.GridConsulta->horizontalHeader();
        auto clica = [&](int coluna) {
            QTest::mouseClick(cabecalho->viewport(), Qt::LeftButton, {},
                              QPoint(cabecalho->sectionViewportPosition(coluna) + 5, cabecalho->height() / 2));
        };
        auto descricoes = [&] {
            QStringList d;
            for (int r = 0; r < w.GridConsulta->rowCount(); ++r) d << w.GridConsulta->item(r, 1)->text();
            return d;
        };
        clica(1);
        // "autarquia" before "Direta" shows the description sort ignores case.
        QCOMPARE(descricoes(), (QStringList{"autarquia", "Direta", "Fundação d'Água", "Indireta"}));
        clica(1);
        // A second click on the same header reverses the order.
        QCOMPARE(descricoes(), (QStringList{"Indireta", "Fundação d'Água", "Direta", "autarquia"}));
        clica(0);
        QCOMPARE(codigosNaGrade(w), (QStringList{"01", "02", "03", "10"}));
        // Returning to the description column after the code column starts ascending again.
        clica(1);
        QCOMPARE(descricoes().first(), QStringLiteral("autarquia"));
        // The chosen row is the one shown, whatever the order.
        w.GridConsulta->setCurrentCell(0, 0);
        w.cmdOk_Click();
        QCOMPARE(w.selecionado, QStringLiteral("03-autarquia"));
    }

    void everyLookupTableHasAName()
    {
        const TabelaConsulta todas[] = {TabelaConsulta::Anexo13Modalidade,     TabelaConsulta::Anexo13BaseLegal,
                                        TabelaConsulta::Anexo20Adm,            TabelaConsulta::Anexo25BaseLegal,
                                        TabelaConsulta::Anexo27Cargo,          TabelaConsulta::Anexo27NivelFuncional,
                                        TabelaConsulta::Anexo27Lotacao,        TabelaConsulta::Anexo27FormaIngresso,
                                        TabelaConsulta::Anexo27FormaAfastamento, TabelaConsulta::Anexo27GrauInstrucao,
                                        TabelaConsulta::Anexo27TipoCargo};
        QSet<QString> nomes;
        for (TabelaConsulta t : todas) nomes.insert(nomeTabelaConsulta(t));
        // A set as large as the list proves no two lookup tables share a name.
        QCOMPARE(nomes.size(), int(std::size(todas)));
        // Lotacao is filtered by bimester and TipoCargo is not, so the picker's bimester argument
        // matters only for some tables.
        QVERIFY(tabelaPorBimestre(TabelaConsulta::Anexo27Lotacao));
        QVERIFY(!tabelaPorBimestre(TabelaConsulta::Anexo27TipoCargo));
    }
};

KOVA_TEST_CLASS(TestConsultaGeral)
#include "test_consulta_geral.moc"
