// The two pickers: the record finder over the program database and the code picker over the
// lookup tables of the body database.
#include "AdminFixture.h"
#include "Database.h"
#include "Desktop.h"
#include "Find.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Ui.h"
#include "frmConsultaGeral.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using namespace kova;

class TestPickers : public QObject {
    Q_OBJECT
    std::unique_ptr<test::Installation> inst;

    QStringList codigosNaGrade(const frmConsultaGeral &w)
    {
        QStringList c;
        for (int r = 0; r < w.GridConsulta->rowCount(); ++r) c << w.GridConsulta->item(r, 0)->text();
        return c;
    }

private slots:
    void init()
    {
        inst = std::make_unique<test::Installation>();
        QVERIFY(inst->ok());
        clearModalScripts();
        inst->addBody("P001", "10001");
        QVERIFY(inst->openBody());
        // Rows of the test's own, in place of the catalogue's.
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabAnexo20Adm"));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo20Adm (Codigo, Descricao) VALUES "
                                   "('02', 'Indireta'), ('01', 'Direta'), ('10', 'Fundação d''Água')"));
        QVERIFY(execSql(dbOrgao(), "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES "
                                   "('PROF1', 'Professor I', '01', '200401'), ('PROF2', 'Professor II', '01', '200401'), "
                                   "('DIR', 'Diretor', '02', '200402')"));
    }

    void cleanup()
    {
        QCOMPARE(unscriptedModalRuns(), 0);
        inst.reset();
    }

    // --- Find ------------------------------------------------------------------------------

    void findWritesOnlyTheColumnsOfItsQuery_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QStringList>("campos");
        QTest::newRow("one column") << "SELECT Codigo FROM Orgaos WHERE Codigo = '10002'"
                                    << QStringList{"10002", "velho2", "velho3", "velho4"};
        QTest::newRow("two columns") << "SELECT Codigo, Nome FROM Orgaos WHERE Codigo = '10002'"
                                     << QStringList{"10002", "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE", "velho3", "velho4"};
        QTest::newRow("null third and fourth") << "SELECT Codigo, Nome, NULL, NULL FROM Orgaos WHERE Codigo = '10002'"
                                               << QStringList{"10002", "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE", "", ""};
        QTest::newRow("five columns") << "SELECT Codigo, Nome, Sigla_Lrf, 'x', 'y' FROM Orgaos WHERE Codigo = '10002'"
                                      << QStringList{"10002", "PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE", "P002", "x"};
    }

    void findWritesOnlyTheColumnsOfItsQuery()
    {
        QFETCH(QString, sql);
        QFETCH(QStringList, campos);
        gFindCampo1 = "velho1";
        gFindCampo2 = "velho2";
        gFindCampo3 = "velho3";
        gFindCampo4 = "velho4";
        Find f(sql);
        f.Grid->setCurrentIndex(f.Grid->model()->index(0, 0));
        f.findChild<QPushButton *>("cmdOk")->click();
        QVERIFY(gFindOk);
        QCOMPARE((QStringList{gFindCampo1, gFindCampo2, gFindCampo3, gFindCampo4}), campos);
    }

    void findRefusesNullKeyAndClosesWithoutChoice()
    {
        MessageRecorder rec;
        {
            Find f("SELECT NULL, Nome FROM Orgaos WHERE Codigo = '10001'");
            f.Grid->setCurrentIndex(f.Grid->model()->index(0, 0));
            f.cmdOk_Click();
            QVERIFY(!gFindOk);
            QCOMPARE(rec.shown().size(), 1);
            QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
            QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
            QCOMPARE(f.result(), int(QDialog::Rejected));
        }
        gFindOk = true;
        Find f("SELECT Codigo, Nome FROM Orgaos ORDER BY Codigo");
        f.findChild<QPushButton *>("cmdFechar")->click();
        QVERIFY(!gFindOk);
    }

    void findSortsByName()
    {
        Find f("SELECT Codigo AS \"Código\", Nome AS \"Descrição\", Sigla_Lrf AS \"Sigla Kova\" FROM Orgaos "
               "WHERE Codigo IN ('10001', '10002', '20001') ORDER BY Codigo");
        f.findChild<QPushButton *>("cmdZA")->click();
        QCOMPARE(f.Grid->model()->index(0, 1).data().toString(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO D'OESTE"));
        f.findChild<QPushButton *>("cmdAZ")->click();
        QCOMPARE(f.Grid->model()->index(0, 1).data().toString(), QStringLiteral("CÂMARA MUNICIPAL DE ALTO DO VALE"));
    }

    // Typing on the shown list finds a row by the start of its name, or of its code when the
    // typed text begins with a digit; Return takes it.
    void findByTyping_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("name") << "prefeitura municipal de a" << "10001";
        QTest::newRow("code") << "2000" << "20001";
    }
    void findByTyping()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, codigo);
        Find f("SELECT Codigo AS \"Código\", Nome AS \"Descrição\", Sigla_Lrf AS \"Sigla Kova\" FROM Orgaos "
               "ORDER BY Nome");
        f.show();
        QVERIFY(QTest::qWaitForWindowActive(&f));
        f.Grid->setFocus();
        QTest::keyClicks(f.Grid, digitado);
        QTest::keyClick(f.Grid, Qt::Key_Return);
        QVERIFY(gFindOk);
        QCOMPARE(gFindCampo1, codigo);
    }

    // --- frmConsultaGeral ----------------------------------------------------------------

    void pickerReturnsTheChosenRow()
    {
        queueModalScript([&](QDialog &d) {
            auto &w = dynamic_cast<frmConsultaGeral &>(d);
            QCOMPARE(w.windowTitle(), QStringLiteral("Consulta - Tipo de Administração"));
            QCOMPARE(w.GridConsulta->columnCount(), 2);
            QCOMPARE(w.GridConsulta->horizontalHeaderItem(0)->text(), QStringLiteral("Código"));
            QCOMPARE(w.GridConsulta->horizontalHeaderItem(1)->text(), QStringLiteral("Descrição"));
            QVERIFY(w.GridConsulta->verticalHeader()->isVisible());
            QCOMPARE(codigosNaGrade(w), (QStringList{"02", "01", "10"})); // the table's own order
            w.GridConsulta->setCurrentCell(2, 1);
            w.cmdOk->click();
        });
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
            QTest::keyClicks(w.GridConsulta, digitado);
            QTest::keyClick(w.GridConsulta, Qt::Key_Return);
        });
        const EscolhaConsulta e = ConsultaGeral(TabelaConsulta::Anexo20Adm, "Consulta - Tipo de Administração");
        QCOMPARE(e.codigo, codigo);
    }

    // A long description (a legal basis) is shown whole, the window as wide as it needs.
    void pickerShowsLongDescriptionsWhole()
    {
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
        QCOMPARE(w.windowTitle(), QStringLiteral("Consulta"));
        w.show();
        const QRect celula = w.GridConsulta->visualItemRect(w.GridConsulta->item(1, 1));
        QTest::mouseClick(w.GridConsulta->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(w.GridConsulta->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(w.selecionado, QStringLiteral("01-Direta"));
        QVERIFY(!w.isVisible());

        // "&Fechar" hands nothing back, even with a row selected.
        queueModalScript([](QDialog &d) {
            auto &p = dynamic_cast<frmConsultaGeral &>(d);
            p.GridConsulta->setCurrentCell(1, 0);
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
        QCOMPARE(w.GridConsulta->columnCount(), 2);
        QCOMPARE(codigosNaGrade(w), (QStringList{"PROF1", "PROF2"}));
        QCOMPARE(w.GridConsulta->item(1, 1)->text(), QStringLiteral("Professor II"));
        frmConsultaGeral todos(TabelaConsulta::Anexo27Cargo);
        QCOMPARE(todos.GridConsulta->rowCount(), 3);
        frmConsultaGeral outro(TabelaConsulta::Anexo27Cargo, "200403");
        QCOMPARE(outro.GridConsulta->rowCount(), 0);
        // The bimester is bound, never part of the statement text.
        frmConsultaGeral injecao(TabelaConsulta::Anexo27Cargo, "200401' OR '1'='1");
        QCOMPARE(injecao.GridConsulta->rowCount(), 0);
    }

    void pickerOnEmptyOrMissingTable()
    {
        QVERIFY(execSql(dbOrgao(), "DELETE FROM tabAnexo20Adm"));
        {
            frmConsultaGeral w(TabelaConsulta::Anexo20Adm);
            QCOMPARE(w.GridConsulta->rowCount(), 0);
            w.show();
            w.cmdOk->click();
            QVERIFY(w.isVisible());
            QVERIFY(w.selecionado.isEmpty());
        }
        QVERIFY(execSql(dbOrgao(), "DROP TABLE tabAnexo20Adm"));
        MessageRecorder rec;
        frmConsultaGeral w(TabelaConsulta::Anexo20Adm);
        QCOMPARE(w.GridConsulta->rowCount(), 0);
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(rec.lastText().startsWith("Erro na Exibição dos Dados\nOrigem.: SQLite"));
    }

    void pickerHeaderClickSorts()
    {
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
        QCOMPARE(descricoes(), (QStringList{"autarquia", "Direta", "Fundação d'Água", "Indireta"}));
        clica(1);
        QCOMPARE(descricoes(), (QStringList{"Indireta", "Fundação d'Água", "Direta", "autarquia"}));
        clica(0);
        QCOMPARE(codigosNaGrade(w), (QStringList{"01", "02", "03", "10"}));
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
        QCOMPARE(nomes.size(), int(std::size(todas)));
        QVERIFY(tabelaPorBimestre(TabelaConsulta::Anexo27Lotacao));
        QVERIFY(!tabelaPorBimestre(TabelaConsulta::Anexo27TipoCargo));
    }
};

KOVA_TEST_CLASS(TestPickers)
#include "test_consulta.moc"
