// Annex II through its real window: invalid codes, the previous bimester's line carried in on
// entering a code (typed or placed by the picker), the year's amounts, the row check, the insert
// message, the delete question with the reading anew, and a failed update.
#include "BudgetFixture.h"
#include "CorpoTeste.h"
#include "DataGrid.h"
#include "Database.h"
#include "Desktop.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo02.h"
#include "frmAnexo02_Codigo.h"

#include <QComboBox>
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

bool insereFuncao(const QString &bim, const QString &codigo, std::array<qint64, 6> v)
{
    return test::insereLinha(tabelaDespFunc(), bim, codigo, v);
}

QList<qint64> armazenado(const QString &bim, const QString &codigo)
{
    return test::linhaArmazenada(tabelaDespFunc(), bim, codigo);
}

} // namespace

class TestAnexo02 : public QObject, test::JanelaTeste<frmAnexo02> {
    Q_OBJECT
public:
    TestAnexo02() : JanelaTeste(QStringLiteral("GridDespesas")) {}

private:
    QStringList textos(int row) const { return JanelaTeste::textos(row, LiqExercicio + 1); }

private slots:
    void init() { preparaCaso(); }
    void cleanup() { encerraCaso(); }

    // A code whose function or sub-function is not in its catalogue is refused and emptied.
    void codigoInvalido_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::newRow("função") << "00031";
        QTest::newRow("subfunção") << "01998";
        QTest::newRow("curto") << "010";
    }
    void codigoInvalido()
    {
        QFETCH(QString, codigo);
        QVERIFY(abre(QStringLiteral("200401")));
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo II - Despesas por Função"));
        QVERIFY(digita(g, 0, Codigo, codigo));
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Codigo Invalido")});
        QCOMPARE(g->text(0, Codigo), QString());
        QCOMPARE(g->text(0, Descricao), QString());
    }

    // A code that had a line in the previous bimester brings its allotments and year's amounts;
    // typing the bimester's amounts adds the earlier bimesters; a typed allotment is kept.
    void linhaDoBimestreAnterior()
    {
        QVERIFY(abre(QStringLiteral("200403")));
        QVERIFY(insereFuncao("200401", "01031", {1000, 1000, 100, 100, 30, 30}));
        QVERIFY(insereFuncao("200402", "01031", {1000, 1200, 200, 300, 70, 100}));
        QVERIFY(abreJanela());
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("01031")));
        QCOMPARE(textos(0), (QStringList{"01031", "Ação Legislativa", "1.000,00", "1.200,00", "", "300,00", "", "100,00"}));
        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("50")));
        QCOMPARE(g->text(0, EmpExercicio), QStringLiteral("350,00"));
        QCOMPARE(g->text(0, LiqExercicio), QStringLiteral("100,00"));
        QVERIFY(digita(g, 0, LiqBimestre, QStringLiteral("20")));
        QCOMPARE(g->text(0, LiqExercicio), QStringLiteral("120,00"));
        QVERIFY(digita(g, 0, DotAtualizada, QStringLiteral("1500")));
        QCOMPARE(g->text(0, DotAtualizada), QStringLiteral("1.500,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Registro incluído com sucesso!")});
        QCOMPARE(g->currentColumn(), int(Codigo)); // back to the code after the write
        QCOMPARE(armazenado("200403", "01031"), (QList<qint64>{100000, 150000, 5000, 35000, 2000, 12000}));
        // A code without a previous line keeps what it holds.
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("01032")));
        QCOMPARE(g->text(1, Descricao), QStringLiteral("Controle Externo"));
        QCOMPARE(g->text(1, DotInicial), QString());
        g->cancelRowEdit();
        QVERIFY(abreJanela());
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, EmpExercicio), QStringLiteral("350,00"));
    }

    // Amounts left blank are stored as 0; a bimester amount typed before the code counts in the
    // year's amounts carried in.
    void valoresEmBrancoEDigitadosAntes()
    {
        QVERIFY(abre(QStringLiteral("200402")));
        QVERIFY(insereFuncao("200401", "10301", {400, 500, 60, 60, 20, 20}));
        QVERIFY(abreJanela());
        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("15")));
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("10301")));
        QCOMPARE(textos(0), (QStringList{"10301", "Atenção Básica", "400,00", "500,00", "15,00", "75,00", "", "20,00"}));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200402", "10301"), (QList<qint64>{40000, 50000, 1500, 7500, 0, 2000}));
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("04122")));
        QVERIFY(digita(g, 1, DotAtualizada, QStringLiteral("9")));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200402", "04122"), (QList<qint64>{0, 900, 0, 0, 0, 0}));
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT COUNT(*) FROM tabDespFuncMovimento WHERE ValorDotInicial IS NULL "
                                                  "OR ValorEmpBimestre IS NULL OR ValorLiqExercicio IS NULL"))
                     .toInt(),
                 0);
    }

    // The picker's code runs the same look-ups as a typed one.
    void codigoPeloSeletor()
    {
        QVERIFY(abre(QStringLiteral("200402")));
        QVERIFY(insereFuncao("200401", "12361", {500, 600, 80, 80, 10, 10}));
        QVERIFY(abreJanela());
        QVERIFY(g->setCurrentCell(0, Codigo));
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo02_Codigo &>(d);
            escolheNaLista(s.cmbFuncao, "12");
            escolheNaLista(s.cmbSubFuncao, "361");
            s.cmdOk->click();
        });
        g->clickButton();
        QCOMPARE(textos(0), (QStringList{"12361", "Ensino Fundamental", "500,00", "600,00", "", "80,00", "", "10,00"}));
        queueModalScript([](QDialog &d) { static_cast<frmAnexo02_Codigo &>(d).cmdFechar->click(); });
        QVERIFY(g->setCurrentCell(0, Codigo));
        g->clickButton();
        QCOMPARE(g->text(0, Codigo), QStringLiteral("12361"));
    }

    // The first failing check of the order of the amounts is shown; the row stays in edit.
    void ordemDosValores_data()
    {
        QTest::addColumn<QStringList>("valores"); // Atualizada, No Bimestre, Liq. Bimestre
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("liquidado acima de ambos") << QStringList{"10", "20", "30"}
                                                  << "Valor Liquidado no Exercício não pode ser maior que Valor "
                                                     "Empenhado no Exercício.";
        QTest::newRow("liquidado acima da dotação") << QStringList{"10", "40", "30"}
                                                    << "Valor Liquidado no Exercício não pode ser maior que Valor Atualizado.";
        QTest::newRow("empenhado acima da dotação") << QStringList{"10", "40", "5"}
                                                    << "Valor Empenhado no Exercício não pode ser maior que Valor Atualizado.";
    }
    void ordemDosValores()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, mensagem);
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(digita(g, 0, Codigo, QStringLiteral("04122")));
        QVERIFY(digita(g, 0, DotAtualizada, valores[0]));
        QVERIFY(digita(g, 0, EmpBimestre, valores[1]));
        QVERIFY(digita(g, 0, LiqBimestre, valores[2]));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->texts(), QStringList{mensagem});
        QCOMPARE(g->editRow(), 0);
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT COUNT(*) FROM tabDespFuncMovimento")).toInt(), 0);
    }

    // Settlements typed down the column, each line left with Down: the cell highlighted on the
    // next line is the one the keys go to, and every amount is stored. A new line left with Down
    // waits on the fresh line's code, highlighted there.
    void liquidacoesDigitadasDescendo()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        for (const char *codigo : {"01031", "01032", "04122"})
            QVERIFY(insereFuncao("200401", QString::fromLatin1(codigo), {100000, 100000, 50000, 50000, 0, 0}));
        QVERIFY(abreJanela());
        const auto realcada = [&] { return g->selectionModel()->selectedIndexes(); };
        QVERIFY(g->setCurrentCell(0, LiqBimestre));
        g->setFocus();
        for (const char *valor : {"10", "6471,98", "3.5"}) {
            const int r = g->currentRow();
            QVERIFY(test::type(QString::fromLatin1(valor)));
            QVERIFY(test::key(Qt::Key_Down));
            QCOMPARE(g->currentRow(), r + 1);
            QCOMPARE(realcada(), QModelIndexList{g->currentIndex()});
            if (r + 1 < g->rowCount()) QCOMPARE(g->currentColumn(), int(LiqBimestre));
        }
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(armazenado("200401", "01031")[4], 1000);
        QCOMPARE(armazenado("200401", "01032")[4], 647198);
        QCOMPARE(armazenado("200401", "04122")[4], 350);
        // The new-row line: typed and left with Down, the grid waits on the next line's code.
        QVERIFY(digita(g, 3, Codigo, QStringLiteral("10301")));
        QVERIFY(digita(g, 3, DotAtualizada, QStringLiteral("9")));
        QVERIFY(g->setCurrentCell(3, DotAtualizada));
        g->setFocus();
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Registro incluído com sucesso!")});
        QCOMPARE(g->rowCount(), 4);
        QCOMPARE(g->currentIndex(), g->model()->index(4, Codigo));
        QCOMPARE(realcada(), QModelIndexList{g->currentIndex()});
    }

    // A code the bimester has already is refused in the program's words before the insert, and
    // the typed row stays for correction.
    void codigoRepetido()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereFuncao("200401", "04122", {2, 2, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        QVERIFY(digita(g, 1, Codigo, QStringLiteral("04122")));
        QVERIFY(digita(g, 1, DotAtualizada, QStringLiteral("9")));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("O código de Função/Subfunção 04122 já foi informado neste bimestre.\n\n "
                                                 "Pressione 'Esc' para cancelar!"));
        QCOMPARE(g->editRow(), 1);
        QCOMPARE(g->text(1, DotAtualizada), QStringLiteral("9,00"));
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT COUNT(*) FROM tabDespFuncMovimento")).toInt(), 1);
    }

    // "E&xcluir" asks with the code and reads the grid anew; the Delete key asks the same.
    void exclusao()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereFuncao("200401", "01031", {1, 1, 0, 0, 0, 0}));
        QVERIFY(insereFuncao("200401", "04122", {2, 2, 0, 0, 0, 0}));
        QVERIFY(insereFuncao("200401", "10301", {3, 3, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        QCOMPARE(g->rowCount(), 3);
        QVERIFY(g->setCurrentCell(1, DotAtualizada));
        rec->answerNo();
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Deseja realmente excluir o Elemento Despesa: 04122 ?"));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Excluir"));
        QCOMPARE(g->rowCount(), 3);
        QVERIFY(g->setCurrentCell(1, DotAtualizada));
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->text(1, Codigo), QStringLiteral("10301"));
        QVERIFY(armazenado("200401", "04122").isEmpty());

        g->selectWholeRow(0);
        rec->answerNo();
        QVERIFY(test::key(Qt::Key_Delete));
        QCOMPARE(rec->lastText(), QStringLiteral("Deseja realmente excluir o Elemento Despesa: 01031 ?"));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(armazenado("200401", "01031").size(), 6);
    }

    // Every deletion, by "E&xcluir" or by the Delete key, reads the grid anew from the table
    // (a line stored elsewhere meanwhile shows up); a deletion answered "No" reads nothing, so
    // the row keeps what was typed in it.
    void exclusaoReleAGrade_data()
    {
        QTest::addColumn<bool>("pelaTecla");
        QTest::newRow("E&xcluir") << false;
        QTest::newRow("tecla Delete") << true;
    }
    void exclusaoReleAGrade()
    {
        QFETCH(bool, pelaTecla);
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereFuncao("200401", "01031", {1, 1, 0, 0, 0, 0}));
        QVERIFY(insereFuncao("200401", "04122", {2, 2, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        QVERIFY(insereFuncao("200401", "10301", {3, 3, 0, 0, 0, 0}));
        const auto exclui = [&](int row) {
            if (pelaTecla) {
                g->selectWholeRow(row);
                return test::key(Qt::Key_Delete);
            }
            if (!g->setCurrentCell(row, DotAtualizada)) return false;
            w->cmdExcluir->click();
            return true;
        };
        QCOMPARE(g->rowCount(), 2);
        QVERIFY(digita(g, 0, DotAtualizada, QStringLiteral("5")));
        rec->answerNo();
        QVERIFY(exclui(0));
        QCOMPARE(rec->lastText(), QStringLiteral("Deseja realmente excluir o Elemento Despesa: 01031 ?"));
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->editRow(), 0);
        QCOMPARE(g->text(0, DotAtualizada), QStringLiteral("5,00"));
        g->cancelRowEdit();
        rec->answerYes();
        QVERIFY(exclui(1));
        QCOMPARE(rec->lastText(), QStringLiteral("Deseja realmente excluir o Elemento Despesa: 04122 ?"));
        QVERIFY(armazenado("200401", "04122").isEmpty());
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->text(0, Codigo), QStringLiteral("01031"));
        QCOMPARE(g->text(1, Codigo), QStringLiteral("10301"));
        QCOMPARE(g->text(1, DotAtualizada), QStringLiteral("3,00"));
    }

    void falhaNaAtualizacao()
    {
        QVERIFY(abre(QStringLiteral("200401")));
        QVERIFY(insereFuncao("200401", "01031", {100, 100, 0, 0, 0, 0}));
        QVERIFY(abreJanela());
        QVERIFY(execSql(dbOrgao(), QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON tabDespFuncMovimento "
                                                  "BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
        QVERIFY(digita(g, 0, EmpBimestre, QStringLiteral("40")));
        QVERIFY(g->commitRow());
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro na Atualização.\n")));
        QCOMPARE(g->text(0, EmpBimestre), QStringLiteral("0,00"));
        QCOMPARE(armazenado("200401", "01031"), (QList<qint64>{10000, 10000, 0, 0, 0, 0}));
    }
};

KOVA_TEST_CLASS(TestAnexo02)
#include "test_anexo02.moc"
