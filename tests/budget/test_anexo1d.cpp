// Annex I expense through its real window: the year's amounts and the allotments of bimester 01
// on entering a code, typed or placed by the picker; the row check; the code of a stored line;
// the delete question; amounts typed with a point; failed inserts, updates and deletes.
#include "BudgetFixture.h"
#include "CorpoTeste.h"
#include "DataGrid.h"
#include "Database.h"
#include "Desktop.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo1D.h"
#include "frmAnexo1D_Codigo.h"

#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kova;
using namespace kova::despesa;
using test::BudgetFixture;
using test::digita;
using test::escolheNaLista;
using test::reais;

namespace {

bool insereDespesa(const QString &bim, const QString &codigo, std::array<qint64, 6> v)
{
    return test::insereLinha(tabelaDespesa(), bim, codigo, v);
}

QList<qint64> armazenado(const QString &bim, const QString &codigo)
{
    return test::linhaArmazenada(tabelaDespesa(), bim, codigo);
}

} // namespace

class TestAnexo1D : public QObject, test::JanelaTeste<frmAnexo1D> {
    Q_OBJECT
public:
    TestAnexo1D() : JanelaTeste(QStringLiteral("GridDespesas")) {}

private:
    QStringList textos(int row) const { return JanelaTeste::textos(row, LiqExercicio + 1); }

private slots:
    void init() { preparaCaso(); }
    void cleanup() { encerraCaso(); }

    // In bimester 03: 100 committed in 01 and 200 in 02 show 300 as soon as the code is entered,
    // 350 after typing 50; the allotments come from bimester 01 and "Dot. Inicial" is locked.
    void codigoDigitadoNoTerceiroBimestre()
    {
        QVERIFY(abre(QStringLiteral("200403")));
        QVERIFY(insereDespesa("200401", "319011", {1000, 1200, 100, 100, 40, 40}));
        QVERIFY(insereDespesa("200402", "319011", {7, 7, 200, 300, 60, 100}));
        QVERIFY(abreJanela());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo I - Despesa"));
        QCOMPARE(g->rowCount(), 0);
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("319011")));
        QCOMPARE(textos(0), (QStringList{"319011", "Vencimentos e Vantagens Fixas - Pessoal Civil", "1.000,00", "1.200,00",
                                         "0,00", "300,00", "0,00", "100,00"}));
        QVERIFY(!w->annex()->beforeEdit(*g, 0, DotInicial));
        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("50")));
        QCOMPARE(g->text(0, EmpExercicio), QStringLiteral("350,00"));
        QVERIFY(digita(g, 0, LiqBimestre, QStringLiteral("10")));
        QCOMPARE(g->text(0, LiqExercicio), QStringLiteral("110,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(armazenado("200403", "319011"), (QList<qint64>{100000, 120000, 5000, 35000, 1000, 11000}));
        // Another code without a line in bimester 01: allotments 0.
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("339030")));
        QCOMPARE(g->text(1, DotInicial), QStringLiteral("0,00"));
        QCOMPARE(g->text(1, EmpExercicio), QStringLiteral("0,00"));
        g->cancelRowEdit();
        // Reopened: the line as stored.
        QVERIFY(abreJanela());
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, EmpExercicio), QStringLiteral("350,00"));
    }

    // Editing the bimester's commitment of a stored line right after opening adds that code's
    // earlier bimesters; "Dot. Inicial" is typed in bimester 01 only.
    void linhaGravadaRecalculada()
    {
        QVERIFY(abre(QStringLiteral("200402")));
        QVERIFY(insereDespesa("200401", "449052", {500, 500, 120, 120, 0, 0}));
        QVERIFY(insereDespesa("200402", "449052", {500, 500, 10, 130, 0, 0}));
        QVERIFY(abreJanela());
        QCOMPARE(g->rowCount(), 1);
        QVERIFY(!w->annex()->beforeEdit(*g, 0, Codigo)); // the code of a stored line stays
        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("70")));
        QCOMPARE(g->text(0, EmpExercicio), QStringLiteral("190,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200402", "449052"), (QList<qint64>{50000, 50000, 7000, 19000, 0, 0}));
        // Trying to type over the code changes nothing.
        QVERIFY(g->setCurrentCell(0, Codigo));
        QVERIFY(test::type(QStringLiteral("3")));
        QCOMPARE(g->text(0, Codigo), QStringLiteral("449052"));
        QCOMPARE(g->editRow(), -1);

        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(w->annex()->beforeEdit(*g, 0, DotInicial));
    }

    // The picker places "319011" with the look-ups of a typed code; "&Fechar" hands back nothing
    // and the cell keeps its value.
    void codigoPeloSeletor()
    {
        QVERIFY(abre(QStringLiteral("200402")));
        QVERIFY(insereDespesa("200401", "319011", {800, 900, 100, 100, 0, 0}));
        QVERIFY(abreJanela());
        QVERIFY(g->setCurrentCell(0, Codigo));
        QVERIFY(qobject_cast<QLineEdit *>(g->cellEditor())); // the code cell with its button
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo1D_Codigo &>(d);
            escolheNaLista(s.cmbCatEconom, "3");
            escolheNaLista(s.cmbGrupoDesp, "1");
            escolheNaLista(s.cmbModalAplic, "90");
            escolheNaLista(s.cmbElemDesp, "11");
            s.cmdOk->click();
        });
        g->clickButton();
        QCOMPARE(textos(0), (QStringList{"319011", "Vencimentos e Vantagens Fixas - Pessoal Civil", "800,00", "900,00",
                                         "0,00", "100,00", "0,00", "0,00"}));
        queueModalScript([](QDialog &d) { static_cast<frmAnexo1D_Codigo &>(d).cmdFechar->click(); });
        QVERIFY(g->setCurrentCell(0, Codigo));
        g->clickButton();
        QCOMPARE(g->text(0, Codigo), QStringLiteral("319011"));
        QCOMPARE(g->text(0, DotAtualizada), QStringLiteral("900,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200402", "319011"), (QList<qint64>{80000, 90000, 0, 10000, 0, 0}));
    }

    // Valida through the window: the message is shown, the row stays in edit and nothing is
    // stored; Esc abandons the row.
    void linhaRecusada_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QStringList>("valores"); // Dot. Atualizada, Emp. No Bimestre, Liq. Bimestre
        QTest::addColumn<QString>("mensagem");
        const QString esc = QStringLiteral("\n Pressione 'Esc' para cancelar!");
        QTest::newRow("modalidade") << "318811" << QStringList{"100", "10", "5"}
                                    << QStringLiteral("Código da Modalidade de Aplicação inválido.\n") + esc;
        QTest::newRow("modalidade e ordem") << "318811" << QStringList{"100", "10", "50"}
                                            << QStringLiteral("Valor Liquidado no Exercício não pode ser maior que Valor "
                                                              "Empenhado no Exercício.") + esc;
        QTest::newRow("empenho acima da dotação") << "319011" << QStringList{"100", "150", "0"}
                                                  << QStringLiteral("Valor Empenhado no Exercício não pode ser maior que "
                                                                    "Valor Atualizado.") + esc;
        QTest::newRow("reserva") << "999999" << QStringList{"100", "5", "0"}
                                 << QStringLiteral("Em Reserva de Contingência, o valor emp. no exercício não pode ser "
                                                   "diferente de nulo.\n") + esc;
    }
    void linhaRecusada()
    {
        QFETCH(QString, codigo);
        QFETCH(QStringList, valores);
        QFETCH(QString, mensagem);
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(digita(g, 0, Codigo, codigo));
        QVERIFY(digita(g, 0, DotAtualizada, valores[0]));
        QVERIFY(digita(g, 0, EmpBimestre, valores[1]));
        QVERIFY(digita(g, 0, LiqBimestre, valores[2]));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->lastText(), mensagem);
        QCOMPARE(rec->shown().last().title, QStringLiteral("Mensagem do Sistema"));
        QCOMPARE(g->editRow(), 0);
        QCOMPARE(g->text(0, Codigo), codigo);
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT COUNT(*) FROM tabDespesaMovimento")).toInt(), 0);
        QVERIFY(test::key(Qt::Key_Escape));
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(g->rowCount(), 0);
    }

    // A code the bimester has already is refused in the program's words before any insert, and
    // the typed row stays for correction: another code stores it.
    void codigoRepetido()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereDespesa("200401", "319011", {100, 100, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("319011")));
        QVERIFY(digita(g, 1, DotAtualizada, QStringLiteral("50")));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("O Elemento Despesa 319011 já foi informado neste bimestre.\n\n "
                                                 "Pressione 'Esc' para cancelar!"));
        QVERIFY(!rec->lastText().contains("UNIQUE"));
        QCOMPARE(g->editRow(), 1);
        QCOMPARE(g->text(1, DotAtualizada), QStringLiteral("50,00"));
        QCOMPARE(armazenado("200401", "319011"), (QList<qint64>{10000, 10000, 0, 0, 0, 0}));
        // The row is corrected: the code is typed again and the row is stored.
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("339030")));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200401", "339030"), (QList<qint64>{0, 5000, 0, 0, 0, 0}));
        QCOMPARE(g->rowCount(), 2);
    }

    // A point typed in an amount is the decimal comma; letters and the minus sign never enter.
    void valoresDigitados()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("339030")));
        QVERIFY(digita(g, 0, DotInicial, QStringLiteral("12.50")));
        QVERIFY(digita(g, 0, DotAtualizada, QStringLiteral("-1a2b3,4")));
        QCOMPARE(g->text(0, DotInicial), QStringLiteral("12,50"));
        QCOMPARE(g->text(0, DotAtualizada), QStringLiteral("123,40"));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200401", "339030"), (QList<qint64>{1250, 12340, 0, 0, 0, 0}));
    }

    // The year's amounts are computed, never typed: grey as every locked cell, on a stored line
    // and on the new-row line; so is "Dot. Inicial" after bimester 01. The typed amounts are white.
    void celulasTrancadasCinza()
    {
        QVERIFY(abre(QStringLiteral("200402")));
        QVERIFY(insereDespesa("200402", "319011", {1000, 1200, 100, 100, 40, 40}));
        QVERIFY(abreJanela());
        const auto fundo = [this](int row, int col) { return g->model()->index(row, col).data(Qt::BackgroundRole); };
        for (int row : {0, 1})
            for (int col : {int(EmpExercicio), int(LiqExercicio), int(DotInicial)}) {
                QVERIFY2(fundo(row, col).isValid(), qPrintable(QStringLiteral("row %1 column %2").arg(row).arg(col)));
                QCOMPARE(fundo(row, col).value<QColor>(), corBGR(0xE0E0E0));
            }
        for (int col : {int(DotAtualizada), int(EmpBimestre), int(LiqBimestre)}) QVERIFY(!fundo(0, col).isValid());
    }

    // The delete question names the code; No keeps the line, Yes deletes it and says so.
    void exclusao()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereDespesa("200401", "319011", {1, 1, 0, 0, 0, 0}));
        QVERIFY(insereDespesa("200401", "339030", {2, 2, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        QVERIFY(g->setCurrentCell(0, DotAtualizada));
        rec->answerNo();
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Deseja realmente excluir o Elemento Despesa: 319011 ?"));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Excluir"));
        QCOMPARE(g->rowCount(), 2);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Registro excluido com sucesso!"));
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, Codigo), QStringLiteral("339030"));
        QVERIFY(armazenado("200401", "319011").isEmpty());
        QCOMPARE(armazenado("200401", "339030").size(), 6);
    }

    // Failed statements: the insert shows the database's description in the box "Erro"; the
    // update "Erro na Atualização." and the delete "Erro na Exclusão.", the grid keeping what is
    // stored; the window goes on working.
    void falhas()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereDespesa("200401", "319011", {100, 100, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        for (const char *evento : {"INSERT", "UPDATE", "DELETE"})
            QVERIFY(execSql(dbOrgao(), QStringLiteral("CREATE TRIGGER recusa%1 BEFORE %1 ON tabDespesaMovimento "
                                                      "BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                                           .arg(QLatin1String(evento))));
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("339030")));
        QVERIFY(g->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("O registro não atende às regras do banco de dados."));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Erro"));
        QCOMPARE(g->rowCount(), 1);

        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("40")));
        QVERIFY(g->commitRow());
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro na Atualização.\n")));
        QCOMPARE(g->text(0, EmpBimestre), QStringLiteral("0,00"));
        QCOMPARE(g->text(0, EmpExercicio), QStringLiteral("0,00"));

        QVERIFY(g->setCurrentCell(0, DotAtualizada));
        rec->answerYes();
        w->cmdExcluir->click();
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro na Exclusão.\n")));
        QCOMPARE(g->rowCount(), 1);

        QVERIFY(execSql(dbOrgao(), QStringLiteral("DROP TRIGGER recusaUPDATE")));
        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("40")));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200401", "319011"), (QList<qint64>{10000, 10000, 4000, 4000, 0, 0}));
    }
};

KOVA_TEST_CLASS(TestAnexo1D)
#include "test_anexo1d.moc"
