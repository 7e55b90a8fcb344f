// Annex III through its real window: the month captions of the first and last bimesters, which
// cells can be typed, a typed month updating its group lines and line 3 at once and its total
// when the row is left, refused writes, a cleared cell, the forecast from annex I, and reopening.
#include "Anexo03Dados.h"
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Database.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo03.h"

#include <QLineEdit>
#include <QPointer>
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyleOptionViewItem>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::digita;

namespace {

Money reais(qint64 r) { return Money::fromUnits(r); }

Money guardado(const QString &campo, const QString &chave)
{
    return Money::fromVariant(scalar(dbOrgao(), QStringLiteral("SELECT valor FROM tabAnexo03Movimento WHERE campo = ? AND AnoMes = ?"),
                                     {campo, chave}));
}

} // namespace

class TestAnexo03 : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    QPointer<frmAnexo03> w;
    DataGrid *g = nullptr;

    bool abre()
    {
        w = new frmAnexo03;
        g = w->findChild<DataGrid *>(QStringLiteral("grid"));
        return g && BudgetFixture::mostra(w);
    }
    int linha(const QString &campo) const
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->value(r, frmAnexo03::Campo).toString() == campo) return r;
        return -1;
    }
    void fecha()
    {
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
    }

private slots:
    void cleanup()
    {
        delete w;
        fx.fecha();
    }

    void cabecalhos_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("primeiro");
        QTest::addColumn<QString>("ultimo");
        QTest::newRow("bimester 01") << "200401" << "03/2003" << "02/2004";
        QTest::newRow("bimester 06") << "200406" << "01/2004" << "12/2004";
    }
    void cabecalhos()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, primeiro);
        QFETCH(QString, ultimo);
        QVERIFY(fx.abre(periodo));
        MessageRecorder rec;
        QVERIFY(abre());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo III - Demonstrativo da Receita Corrente Líquida"));
        QCOMPARE(g->model()->headerData(frmAnexo03::PrimeiroMes, Qt::Horizontal).toString(), primeiro);
        QCOMPARE(g->model()->headerData(frmAnexo03::UltimoMes, Qt::Horizontal).toString(), ultimo);
        QCOMPARE(g->model()->headerData(frmAnexo03::Total, Qt::Horizontal).toString(), QStringLiteral("Tot. Últ. 12 meses"));
        QCOMPARE(g->rowCount(), 21); // the municipal lines
        QCOMPARE(g->text(0, frmAnexo03::Campo), QStringLiteral("1"));
        QCOMPARE(g->text(20, frmAnexo03::Especificacao), QStringLiteral("RECEITA CORRENTE LÍQUIDA (I - II)"));
        QCOMPARE(w->annex()->rowStyle(*g, linha("11")), QStringLiteral("Cinza"));
        QCOMPARE(w->annex()->rowStyle(*g, linha("116")), QString());
        QVERIFY(rec.shown().isEmpty());
    }

    // After the first bimester only the bimester's two months and the forecast are typed;
    // group lines never.
    void celulasDigitaveis()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        QVERIFY(abre());
        const int iptu = linha("116");
        QVERIFY(!w->annex()->beforeEdit(*g, iptu, frmAnexo03::PrimeiroMes));
        QVERIFY(!w->annex()->beforeEdit(*g, iptu, frmAnexo03::UltimoMes - 2));
        QVERIFY(w->annex()->beforeEdit(*g, iptu, frmAnexo03::UltimoMes - 1));
        QVERIFY(w->annex()->beforeEdit(*g, iptu, frmAnexo03::UltimoMes));
        QVERIFY(w->annex()->beforeEdit(*g, iptu, frmAnexo03::Previsao));
        QVERIFY(!w->annex()->beforeEdit(*g, iptu, frmAnexo03::Total));
        for (const char *grupo : {"1", "11", "2", "22", "3"})
            QVERIFY(!w->annex()->beforeEdit(*g, linha(grupo), frmAnexo03::UltimoMes));
        fx.fecha();
        delete w;
        QVERIFY(fx.abre(QStringLiteral("200401")));
        QVERIFY(abre());
        QVERIFY(w->annex()->beforeEdit(*g, linha("116"), frmAnexo03::PrimeiroMes));
    }

    // Worked example of bimester 03: IPTU 1.000,00 in June, transfers 5.000,00 in May, pension
    // contributions 300,00 in June. The group lines and line 3 follow each cell at once; the
    // twelve-month totals follow, and the net current revenue is found under line 3 and TOT03.
    void mesDigitadoAtualizaGrupos()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digita(g, linha("116"), frmAnexo03::UltimoMes, QStringLiteral("1000")));
        QCOMPARE(guardado("116", "062004"), reais(1000));
        QCOMPARE(guardado("11", "062004"), reais(1000));
        QCOMPARE(guardado("1", "062004"), reais(1000));
        QCOMPARE(guardado("3", "062004"), reais(1000));
        QCOMPARE(g->text(linha("11"), frmAnexo03::UltimoMes), QStringLiteral("1.000,00"));
        QCOMPARE(g->text(linha("3"), frmAnexo03::UltimoMes), QStringLiteral("1.000,00"));
        QCOMPARE(g->text(linha("116"), frmAnexo03::UltimoMes), QStringLiteral("1.000,00"));
        QVERIFY(test::key(Qt::Key_Down)); // leaves the row
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(guardado("116", "TOT03"), reais(1000));
        QCOMPARE(g->text(linha("116"), frmAnexo03::Total), QStringLiteral("1.000,00"));

        QVERIFY(digita(g, linha("17"), frmAnexo03::UltimoMes - 1, QStringLiteral("5000")));
        QCOMPARE(guardado("11", "052004"), Money()); // line 17 is not a tax line
        QCOMPARE(guardado("1", "052004"), reais(5000));
        QVERIFY(digita(g, linha("221"), frmAnexo03::UltimoMes, QStringLiteral("300")));
        QCOMPARE(guardado("22", "062004"), reais(300));
        QCOMPARE(guardado("2", "062004"), reais(300));
        QCOMPARE(guardado("3", "062004"), reais(700));
        QCOMPARE(guardado("1", "062004"), reais(1000));
        QVERIFY(test::key(Qt::Key_Up));
        QCOMPARE(guardado("3", "TOT03"), reais(5700));
        QCOMPARE(g->text(linha("3"), frmAnexo03::Total), QStringLiteral("5.700,00"));
        QCOMPARE(Money::fromVariant(scalar(dbOrgao(), "SELECT valor FROM tabAnexo03Movimento WHERE campo = '3' AND AnoMes = 'tot03'")),
                 reais(5700));
        QVERIFY(rec.shown().isEmpty());

        fecha();
        QVERIFY(abre());
        QCOMPARE(g->text(linha("3"), frmAnexo03::Total), QStringLiteral("5.700,00"));
        QCOMPARE(g->text(linha("221"), frmAnexo03::UltimoMes), QStringLiteral("300,00"));
        QCOMPARE(g->text(linha("1"), frmAnexo03::UltimoMes - 1), QStringLiteral("5.000,00"));
    }

    // A state's figures are read whole where they are typed and summed: billions in each month
    // of the bimester, their twelve-month total and the forecast, never cut short; in a larger
    // font too.
    void figurasInteiras()
    {
        QVERIFY(fx.abre(QStringLiteral("200406")));
        MessageRecorder rec;
        const QFont antes = QApplication::font();
        const auto restaura = qScopeGuard([antes] { QApplication::setFont(antes); });
        QFont grande = antes;
        grande.setPointSize(12);
        QApplication::setFont(grande);
        QVERIFY(abre());
        const int r = linha("116");
        for (int col : {int(frmAnexo03::UltimoMes) - 1, int(frmAnexo03::UltimoMes), int(frmAnexo03::Previsao)})
            QVERIFY(digita(g, r, col, QStringLiteral("9999999999,99")));
        QVERIFY(test::key(Qt::Key_Down)); // leaves the row: the total follows
        QCOMPARE(g->text(r, frmAnexo03::Total), QStringLiteral("19.999.999.999,98"));
        QStyleOptionViewItem opt;
        opt.initFrom(g);
        opt.font = g->font();
        opt.fontMetrics = QFontMetrics(g->font());
        for (int col : {int(frmAnexo03::UltimoMes) - 1, int(frmAnexo03::UltimoMes), int(frmAnexo03::Total), int(frmAnexo03::Previsao)}) {
            const QModelIndex i = g->model()->index(r, col);
            const int precisa = g->itemDelegate(i)->sizeHint(opt, i).width();
            QVERIFY2(precisa <= g->columnWidth(col),
                     qPrintable(QStringLiteral("column %1: \"%2\" needs %3, has %4").arg(col).arg(g->text(r, col)).arg(precisa).arg(g->columnWidth(col))));
        }
        QVERIFY(rec.shown().isEmpty());
    }

    // IPTU at 600.000.000.000.000,00 in May and June of bimester 03, and a net current revenue
    // stored before: the window opens with each figure computed on its own. The group lines and
    // line 3 show the months' sums; the twelve-month totals that leave the range show "Valor
    // Inválido.", never 0,00 nor the stale revenue, and one message names IPTU's line.
    void totaisForaDaFaixaAoAbrir()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        const QVariant seis = Money::fromUnits(600000000000000LL).toVariant();
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES "
                                                   "('116', '052004', ?), ('116', '062004', ?), ('3', 'TOT03', ?)"),
                                    {seis, seis, reais(-1000).toVariant()}));
        const QString iptu = scalar(dbOrgao(), QStringLiteral("SELECT descricao FROM tabAnexo03Campos WHERE campo = '116'")).toString();
        MessageRecorder rec;
        QVERIFY(abre());
        QTRY_COMPARE(rec.texts(), QStringList{QStringLiteral("Valor Inválido.\n\nO valor da linha '%1' fica fora da faixa de valores aceita.")
                                                  .arg(iptu.simplified())});
        for (const char *campo : {"1", "11", "116", "3"}) {
            const int r = linha(QString::fromLatin1(campo));
            QCOMPARE(g->text(r, frmAnexo03::UltimoMes - 1), QStringLiteral("600.000.000.000.000,00"));
            QCOMPARE(g->text(r, frmAnexo03::UltimoMes), QStringLiteral("600.000.000.000.000,00"));
            QCOMPARE(g->text(r, frmAnexo03::Total), QStringLiteral("Valor Inválido."));
        }
        QCOMPARE(g->text(linha("13"), frmAnexo03::Total), QStringLiteral("0,00"));
        QVERIFY(!anexo03::receitaDoAnexo03(dbOrgao(), gBimReferencia));

        // Another line is typed and its row left without a word; the totals out of range stay so.
        QVERIFY(digita(g, linha("13"), frmAnexo03::UltimoMes, QStringLiteral("100")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(rec.shown().size(), 1);
        QCOMPARE(g->text(linha("13"), frmAnexo03::Total), QStringLiteral("100,00"));
        QCOMPARE(g->text(linha("3"), frmAnexo03::UltimoMes), QStringLiteral("600.000.000.000.100,00"));
        QCOMPARE(g->text(linha("3"), frmAnexo03::Total), QStringLiteral("Valor Inválido."));
    }

    // The net current revenue is right as soon as the cell is stored, also when the window is
    // closed without leaving the row.
    void fecharSemSairDaLinha()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        QVERIFY(abre());
        QVERIFY(digita(g, linha("13"), frmAnexo03::UltimoMes, QStringLiteral("250")));
        QVERIFY(g->editRow() >= 0);
        fecha();
        QCOMPARE(guardado("3", "TOT02"), reais(250));
        QCOMPARE(guardado("13", "TOT02"), reais(250));
    }

    // A cell the database refuses shows its stored figure again; a refused twelve-month total
    // is reported when the row is left, and the row keeps the cells stored before.
    void gravacaoRecusada()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TRIGGER recusa BEFORE UPDATE ON tabAnexo03Movimento "
                                                   "WHEN NEW.AnoMes = 'TOT02' BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
        const int r = linha("13");
        QVERIFY(digita(g, r, frmAnexo03::UltimoMes, QStringLiteral("250")));
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro ao tentar Atualizar Dados.")));
        QCOMPARE(g->text(r, frmAnexo03::UltimoMes), QStringLiteral("0,00"));
        QCOMPARE(guardado("13", "042004"), Money());
        QCOMPARE(guardado("1", "042004"), Money());
        QVERIFY(digita(g, r, frmAnexo03::Previsao, QStringLiteral("40")));
        QCOMPARE(guardado("13", "PA02"), reais(40));
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(rec.shown().size(), 2);
        QVERIFY(rec.lastText().startsWith(QStringLiteral("Erro na Atualização")));
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(g->text(r, frmAnexo03::Previsao), QStringLiteral("40,00"));
        QCOMPARE(g->text(linha("3"), frmAnexo03::Previsao), QStringLiteral("40,00"));
        QCOMPARE(guardado("3", "PA02"), reais(40));
    }

    // A cleared month cell is stored as 0; keys other than digits and the comma never enter.
    void celulaApagadaETeclas()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        MessageRecorder rec;
        QVERIFY(abre());
        const int r = linha("12");
        QVERIFY(digita(g, r, frmAnexo03::UltimoMes, QStringLiteral("12.3-4a")));
        QCOMPARE(g->text(r, frmAnexo03::UltimoMes), QStringLiteral("12,34"));
        QCOMPARE(guardado("12", "042004"), Money::fromCents(1234));
        QVERIFY(g->setCurrentCell(r, frmAnexo03::UltimoMes));
        QVERIFY(test::key(Qt::Key_F2));
        auto *editor = qobject_cast<QLineEdit *>(g->cellEditor());
        QVERIFY(editor);
        editor->clear();
        g->commitCellEditor();
        QCOMPARE(g->text(r, frmAnexo03::UltimoMes), QStringLiteral("0,00"));
        QCOMPARE(scalar(dbOrgao(), "SELECT valor FROM tabAnexo03Movimento WHERE campo = '12' AND AnoMes = '042004'"), QVariant(0));
        QCOMPARE(guardado("3", "042004"), Money());
        QVERIFY(rec.shown().isEmpty());
    }

    // A municipal government gets the forecast of annex I at every opening, the deductions with
    // their sign changed; a line without revenue keeps its typed forecast.
    void previsaoDoAnexo1()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        for (const auto &[codigo, valor] : QList<QPair<QString, qint64>>{{"11120200", 800}, {"17210000", 2000}, {"97210000", -300}})
            QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                                       "ValorPrevistoAtualizado) VALUES ('200402', ?, ?)"),
                                        {codigo, reais(valor).toVariant()}));
        QVERIFY(abre());
        QCOMPARE(g->text(linha("116"), frmAnexo03::Previsao), QStringLiteral("800,00"));
        QCOMPARE(g->text(linha("1"), frmAnexo03::Previsao), QStringLiteral("2.800,00"));
        QCOMPARE(g->text(linha("25"), frmAnexo03::Previsao), QStringLiteral("300,00"));
        QCOMPARE(g->text(linha("2"), frmAnexo03::Previsao), QStringLiteral("300,00"));
        QCOMPARE(g->text(linha("3"), frmAnexo03::Previsao), QStringLiteral("2.500,00"));
        QCOMPARE(guardado("3", "PA02"), reais(2500));
        QVERIFY(digita(g, linha("13"), frmAnexo03::Previsao, QStringLiteral("40")));
        QVERIFY(test::key(Qt::Key_Down));
        QCOMPARE(guardado("13", "PA02"), reais(40));
        QCOMPARE(guardado("1", "PA02"), reais(2840));
        QCOMPARE(guardado("3", "PA02"), reais(2540));
        QVERIFY(BudgetFixture::exec(QStringLiteral("UPDATE tabReceitaMovimento SET ValorPrevistoAtualizado = ? "
                                                   "WHERE Codigo_tabReceitaCodigo = '11120200'"),
                                    {reais(900).toVariant()}));
        fecha();
        QVERIFY(abre());
        QCOMPARE(g->text(linha("116"), frmAnexo03::Previsao), QStringLiteral("900,00"));
        QCOMPARE(g->text(linha("13"), frmAnexo03::Previsao), QStringLiteral("40,00"));
    }

    // A state body gets no forecast from annex I.
    void orgaoEstadualSemImportacao()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        gCodigoOrgao = QStringLiteral("G001");
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                                   "ValorPrevistoAtualizado) VALUES ('200402', '11120200', ?)"),
                                    {reais(800).toVariant()}));
        QVERIFY(abre());
        QVERIFY(linha("111") >= 0);
        QCOMPARE(linha("116"), -1);
        QCOMPARE(g->text(linha("11"), frmAnexo03::Previsao), QStringLiteral("0,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo03)
#include "test_anexo03.moc"
