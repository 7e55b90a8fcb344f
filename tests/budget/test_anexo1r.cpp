// Annex I revenue through its real window: the sphere's chart lines, carry-over and year-to-date
// amounts across bimesters, the deductions stored negative, the roll-up of aggregate lines, the
// editing rules, a line with rows only in an earlier bimester, and failed writes.
#include "BudgetFixture.h"
#include "CorpoTeste.h"
#include "DataGrid.h"
#include "Database.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"
#include "frmAnexo1R.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::digita;
using test::reais;
using C = frmAnexo1R::Coluna;

namespace {

bool insereReceita(const QString &bim, const QString &codigo, qint64 ini, qint64 atu, qint64 noBim, qint64 exerc)
{
    return execSql(dbOrgao(),
                   QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                  "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) "
                                  "VALUES (?, ?, ?, ?, ?, ?)"),
                   {bim, codigo, reais(ini).toVariant(), reais(atu).toVariant(), reais(noBim).toVariant(),
                    reais(exerc).toVariant()});
}

// The stored amounts of a code in a bimester: ini, atu, bim, exerc (in cents); empty when no row.
QList<qint64> armazenado(const QString &bim, const QString &codigo)
{
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT ValorPrevistoInicial, ValorPrevistoAtualizado, ValorRealizadoBimestre, "
                                         "ValorRealizadoExercicio FROM tabReceitaMovimento "
                                         "WHERE BimReferencia = ? AND Codigo_tabReceitaCodigo = ?"));
    if (!q.exec({bim, codigo}) || !q.next()) return {};
    return {q.money(0).raw() / 100, q.money(1).raw() / 100, q.money(2).raw() / 100, q.money(3).raw() / 100};
}

} // namespace

class TestAnexo1R : public QObject, test::JanelaTeste<frmAnexo1R> {
    Q_OBJECT
public:
    TestAnexo1R() : JanelaTeste(QStringLiteral("GridServicos")) {}

private:
    void fechaJanela()
    {
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
    }
    int linha(const QString &codigo) const
    {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->cachedValue(r, C::Codigo).toString() == codigo) return r;
        return -1;
    }
    QString texto(const QString &codigo, int col) const { return g->text(linha(codigo), col); }
    // Types an amount into a line's cell and leaves the line, as the user does.
    void digitaNaLinha(const QString &codigo, int col, const QString &valor)
    {
        const int r = linha(codigo);
        QVERIFY2(r >= 0, qPrintable(codigo));
        QVERIFY(digita(g, r, col, valor));
        QVERIFY(g->commitRow());
    }

private slots:
    void init() { preparaCaso(); }
    void cleanup() { encerraCaso(); }

    // A municipal body sees the lines 'EM' and 'M'; any other body 'EM' and 'E'.
    void linhasDaEsfera()
    {
        const struct {
            const char *orgao, *visto, *oculto;
        } casos[] = {{"P001", "11120200", "11120500"}, {"G001", "11120500", "11120200"}};
        for (const auto &c : casos) {
            QVERIFY(abreCorpo(QStringLiteral("200401"), QString::fromLatin1(c.orgao)));
            QVERIFY(abreJanela());
            QCOMPARE(w->windowTitle(), QStringLiteral("Anexo I - Receita"));
            QVERIFY(linha(QString::fromLatin1(c.visto)) >= 0);
            QCOMPARE(linha(QString::fromLatin1(c.oculto)), -1);
            QVERIFY(linha(QStringLiteral("11120400")) >= 0); // both spheres
            // Every line is shown with zeros before anything is typed.
            QCOMPARE(texto(QString::fromLatin1(c.visto), C::NoBimestre), QStringLiteral("0,00"));
            QCOMPARE(g->model()->rowCount(), g->rowCount()); // no new-row line
            QVERIFY(!w->cmdExcluir->isVisible());
            delete w;
        }
    }

    // On a screen of 1280 points the descriptions are read whole: the description column takes
    // the width the amounts leave, instead of half the window staying empty.
    void descricoesInteiras()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(abreJanela());
        w->resize(1270, 700);
        QApplication::processEvents();
        const QFontMetrics fm(g->font());
        int maior = 0;
        for (int r = 0; r < g->rowCount(); ++r) maior = std::max(maior, fm.horizontalAdvance(g->text(r, C::Descricao)));
        QVERIFY2(g->columnWidth(C::Descricao) >= maior + 6,
                 qPrintable(QStringLiteral("%1 < %2").arg(g->columnWidth(C::Descricao)).arg(maior)));
        int ocupado = 0;
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (!g->isColumnHidden(c)) ocupado += g->columnWidth(c);
        QCOMPARE(ocupado, g->viewport()->width());
    }

    // In bimester 03, 200 realised in 01 and 300 in 02: 500 before typing, 550 after typing 50,
    // and 550 again when the window opens anew; the aggregate lines follow at every level.
    void ateOBimestreNoTerceiroBimestre()
    {
        QVERIFY(abreCorpo(QStringLiteral("200403")));
        QVERIFY(insereReceita("200401", "11120200", 1000, 1000, 200, 200));
        QVERIFY(insereReceita("200402", "11120200", 1000, 1200, 300, 500));
        QVERIFY(abreJanela());
        QCOMPARE(armazenado("200403", "11120200"), (QList<qint64>{100000, 120000, 0, 50000}));
        QCOMPARE(texto("11120200", C::AteBimestre), QStringLiteral("500,00"));
        QCOMPARE(texto("11120200", C::Atualizada), QStringLiteral("1.200,00"));
        QVERIFY(digita(g, linha("11120200"), C::NoBimestre, QStringLiteral("50")));
        QCOMPARE(texto("11120200", C::AteBimestre), QStringLiteral("550,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200403", "11120200"), (QList<qint64>{100000, 120000, 5000, 55000}));
        const char *agregados[] = {"11120000", "11100000", "11000000", "10000000"};
        for (const char *a : agregados) {
            QCOMPARE(texto(QString::fromLatin1(a), C::NoBimestre), QStringLiteral("50,00"));
            QCOMPARE(texto(QString::fromLatin1(a), C::AteBimestre), QStringLiteral("550,00"));
            QCOMPARE(texto(QString::fromLatin1(a), C::Atualizada), QStringLiteral("1.200,00"));
        }
        fechaJanela();
        QVERIFY(abreJanela());
        QCOMPARE(texto("11120200", C::AteBimestre), QStringLiteral("550,00"));
        QCOMPARE(texto("11120200", C::NoBimestre), QStringLiteral("50,00"));
        QCOMPARE(texto("10000000", C::AteBimestre), QStringLiteral("550,00"));
        QCOMPARE(armazenado("200403", "11120200"), (QList<qint64>{100000, 120000, 5000, 55000}));
    }

    // Deductions: what is typed is stored negative; the minus sign itself cannot be typed, and a
    // point typed is the decimal comma.
    void deducaoGravadaNegativa()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(abreJanela());
        const QString fpm = QStringLiteral("97210102");
        QVERIFY(digita(g, linha(fpm), C::Atualizada, QStringLiteral("12.50")));
        QVERIFY(digita(g, linha(fpm), C::NoBimestre, QStringLiteral("-100")));
        QCOMPARE(texto(fpm, C::NoBimestre), QStringLiteral("-100,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200401", fpm), (QList<qint64>{0, -1250, -10000, -10000}));
        QCOMPARE(texto("97210000", C::NoBimestre), QStringLiteral("-100,00"));
        QCOMPARE(texto("90000000", C::AteBimestre), QStringLiteral("-100,00"));
        QCOMPARE(texto("10000000", C::NoBimestre), QStringLiteral("0,00"));
        // A line of another code keeps what is typed.
        digitaNaLinha(QStringLiteral("11120200"), C::NoBimestre, QStringLiteral("100"));
        QCOMPARE(armazenado("200401", "11120200"), (QList<qint64>{0, 0, 10000, 10000}));
    }

    // A deduction shown negative can be changed in part: the minus it already shows stays,
    // and the amount is stored negative as when it is typed anew.
    void deducaoAlteradaEmParte()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(abreJanela());
        const QString fpm = QStringLiteral("97210102");
        digitaNaLinha(fpm, C::NoBimestre, QStringLiteral("100"));
        QCOMPARE(texto(fpm, C::NoBimestre), QStringLiteral("-100,00"));
        QVERIFY(g->setCurrentCell(linha(fpm), C::NoBimestre));
        QVERIFY(test::key(Qt::Key_F2));
        auto *editor = qobject_cast<QLineEdit *>(g->cellEditor());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("-100,00"));
        // "-100,00" becomes "-200,00": the first digit replaced.
        QVERIFY(test::key(Qt::Key_Home));
        QVERIFY(test::key(Qt::Key_Right));
        QVERIFY(test::key(Qt::Key_Delete));
        QVERIFY(test::type(QStringLiteral("2")));
        QCOMPARE(editor->text(), QStringLiteral("-200,00"));
        g->commitCellEditor();
        QCOMPARE(texto(fpm, C::NoBimestre), QStringLiteral("-200,00"));
        QVERIFY(g->commitRow());
        QCOMPARE(armazenado("200401", fpm), (QList<qint64>{0, 0, -20000, -20000}));
        QCOMPARE(texto("90000000", C::AteBimestre), QStringLiteral("-200,00"));
        QVERIFY(rec->shown().isEmpty());
    }

    // Each movement amount counts once in every aggregate line above it; aggregate lines are
    // never stored.
    void agregadosSomamCadaValorUmaVez()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(abreJanela());
        digitaNaLinha(QStringLiteral("11120200"), C::NoBimestre, QStringLiteral("50"));
        digitaNaLinha(QStringLiteral("11130500"), C::NoBimestre, QStringLiteral("20"));
        digitaNaLinha(QStringLiteral("11130500"), C::Inicial, QStringLiteral("7"));
        const struct {
            const char *codigo, *noBim, *inicial;
        } esperado[] = {{"11120000", "50,00", "0,00"}, {"11130000", "20,00", "7,00"}, {"11100000", "70,00", "7,00"},
                        {"11000000", "70,00", "7,00"}, {"10000000", "70,00", "7,00"}, {"12000000", "0,00", "0,00"}};
        for (const auto &e : esperado) {
            QCOMPARE(texto(QString::fromLatin1(e.codigo), C::NoBimestre), QString::fromLatin1(e.noBim));
            QCOMPARE(texto(QString::fromLatin1(e.codigo), C::AteBimestre), QString::fromLatin1(e.noBim));
            QCOMPARE(texto(QString::fromLatin1(e.codigo), C::Inicial), QString::fromLatin1(e.inicial));
        }
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT COUNT(*) FROM tabReceitaMovimento")).toInt(), 2);
    }

    // "Inicial" is typed only in bimester 01; aggregate lines never.
    void regrasDeEdicao_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<bool>("inicial");
        QTest::newRow("01") << "200401" << true;
        QTest::newRow("02") << "200402" << false;
    }
    void regrasDeEdicao()
    {
        QFETCH(QString, periodo);
        QFETCH(bool, inicial);
        QVERIFY(abreCorpo(periodo));
        QVERIFY(abreJanela());
        GridAnnex &a = *w->annex();
        const int mov = linha(QStringLiteral("11120200")), agg = linha(QStringLiteral("11120000"));
        QCOMPARE(a.beforeEdit(*g, mov, C::Inicial), inicial);
        QVERIFY(a.beforeEdit(*g, mov, C::Atualizada));
        QVERIFY(a.beforeEdit(*g, mov, C::NoBimestre));
        for (int c : {C::Inicial, C::Atualizada, C::NoBimestre}) QVERIFY(!a.beforeEdit(*g, agg, c));
        QCOMPARE(a.rowStyle(*g, agg), QStringLiteral("Cinza"));
        QCOMPARE(a.rowStyle(*g, mov), QString());
        // A locked "Inicial" is painted grey, as every locked cell; the cells typed are not.
        const auto fundo = [&](int row, int col) {
            return g->model()->index(row, col).data(Qt::BackgroundRole).value<QColor>();
        };
        QCOMPARE(fundo(mov, C::Inicial), inicial ? QColor() : QColor(224, 224, 224));
        QCOMPARE(fundo(mov, C::Atualizada), QColor());
        QCOMPARE(fundo(agg, C::Atualizada), QColor(224, 224, 224));
        // Typing on an aggregate line changes nothing.
        QVERIFY(g->setCurrentCell(agg, C::NoBimestre));
        QVERIFY(test::type(QStringLiteral("9")));
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(texto("11120000", C::NoBimestre), QStringLiteral("0,00"));
    }

    // A line whose code has rows only in an earlier bimester than the one before is carried from
    // it, keeps its year-to-date and takes a value.
    void linhaSoComBimestreAnterior()
    {
        QVERIFY(abreCorpo(QStringLiteral("200403")));
        QVERIFY(insereReceita("200401", "11130500", 0, 0, 70, 70));
        QVERIFY(abreJanela());
        QVERIFY(linha(QStringLiteral("11130500")) >= 0);
        QCOMPARE(armazenado("200403", "11130500"), (QList<qint64>{0, 0, 0, 7000}));
        QCOMPARE(texto("11130500", C::NoBimestre), QStringLiteral("0,00"));
        QCOMPARE(texto("11130500", C::AteBimestre), QStringLiteral("70,00"));
        digitaNaLinha(QStringLiteral("11130500"), C::NoBimestre, QStringLiteral("30"));
        QCOMPARE(armazenado("200403", "11130500"), (QList<qint64>{0, 0, 3000, 10000}));
        QCOMPARE(texto("11130000", C::AteBimestre), QStringLiteral("100,00"));
    }

    // A write the database refuses shows "Erro na Atualização." and the line shows what is
    // stored; the next write goes through.
    void falhaAoGravar()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(abreJanela());
        QVERIFY(execSql(dbOrgao(), QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabReceitaMovimento "
                                                  "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END")));
        QVERIFY(digita(g, linha(QStringLiteral("11120200")), C::NoBimestre, QStringLiteral("50")));
        QVERIFY(g->commitRow());
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro na Atualização.\n")));
        QVERIFY(rec->lastText().contains(QStringLiteral("O registro não atende às regras do banco de dados.")));
        QCOMPARE(texto("11120200", C::NoBimestre), QStringLiteral("0,00"));
        QCOMPARE(texto("11120200", C::AteBimestre), QStringLiteral("0,00"));
        QCOMPARE(texto("11120000", C::NoBimestre), QStringLiteral("0,00"));
        QVERIFY(armazenado("200401", "11120200").isEmpty());
        QVERIFY(execSql(dbOrgao(), QStringLiteral("DROP TRIGGER recusa")));
        digitaNaLinha(QStringLiteral("11120200"), C::NoBimestre, QStringLiteral("60"));
        QCOMPARE(armazenado("200401", "11120200"), (QList<qint64>{0, 0, 6000, 6000}));
        QCOMPARE(texto("11120000", C::NoBimestre), QStringLiteral("60,00"));
    }

    // Two amounts in range whose sum is not: 500.000.000.000.000,00 realised in 01 and in 02. In
    // bimester 06 the window opens without a box; the year-to-date that cannot be made shows
    // "Valor Inválido.", and so do the lines that sum it; it is never stored, and a value typed
    // on the line is refused, since its year-to-date would be the invalid amount too.
    void somaForaDaFaixa()
    {
        QVERIFY(abreCorpo(QStringLiteral("200406")));
        const qlonglong metade = 5000000000000000000LL;
        for (const char *bim : {"200401", "200402"})
            QVERIFY(execSql(dbOrgao(),
                            QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                           "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) "
                                           "VALUES (?, '11120200', 10000000, 12000000, ?, ?)"),
                            {QString::fromLatin1(bim), metade, metade}));
        QVERIFY(abreJanela());
        QVERIFY2(rec->shown().isEmpty(), qPrintable(rec->texts().join(u'|')));
        QVERIFY(w->isVisible());
        for (const char *l : {"11120200", "11120000", "11100000", "11000000", "10000000"})
            QCOMPARE(texto(QString::fromLatin1(l), C::AteBimestre), QStringLiteral("Valor Inválido."));
        QCOMPARE(texto("11120200", C::Atualizada), QStringLiteral("1.200,00"));
        QCOMPARE(texto("11130500", C::AteBimestre), QStringLiteral("0,00")); // the other lines as they are
        // The line is carried with its forecasts; its year-to-date is not stored.
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT COALESCE(ValorRealizadoExercicio, 'nulo') || ' ' || ValorPrevistoAtualizado "
                                                  "FROM tabReceitaMovimento WHERE BimReferencia = '200406' AND "
                                                  "Codigo_tabReceitaCodigo = '11120200'"))
                     .toString(),
                 QStringLiteral("nulo 12000000"));
        // The year-to-date that cannot be made is named, on its line.
        const QString foraDaFaixa = QStringLiteral("Valor Inválido.\n\nO valor da coluna 'Até o Bimestre' da linha '%1' fica fora da "
                                                   "faixa de valores aceita.")
                                        .arg(texto("11120200", C::Descricao));
        QVERIFY(digita(g, linha(QStringLiteral("11120200")), C::NoBimestre, QStringLiteral("50")));
        QCOMPARE(rec->texts(), QStringList{foraDaFaixa});
        QCOMPARE(texto("11120200", C::NoBimestre), QStringLiteral("0,00"));
        // Leaving the line is refused the same way; Esc gives it up.
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->texts(), (QStringList{foraDaFaixa, foraDaFaixa}));
        QVERIFY(test::key(Qt::Key_Escape));
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(scalar(dbOrgao(), QStringLiteral("SELECT ValorRealizadoBimestre FROM tabReceitaMovimento "
                                                  "WHERE BimReferencia = '200406' AND Codigo_tabReceitaCodigo = '11120200'"))
                     .toLongLong(),
                 0);
    }

    // A carry-over the database refuses is reported; the window opens with what is stored.
    void falhaAoTransportar()
    {
        QVERIFY(abreCorpo(QStringLiteral("200402")));
        QVERIFY(insereReceita("200401", "11120200", 1000, 1000, 200, 200));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabReceitaMovimento "
                                                  "BEGIN SELECT RAISE(ABORT, 'gravação recusada'); END")));
        QVERIFY(abreJanela());
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro ao tentar carregar formulário.\n")));
        QVERIFY(armazenado("200402", "11120200").isEmpty());
        QVERIFY(linha(QStringLiteral("11120200")) >= 0);
        QCOMPARE(texto("11120200", C::AteBimestre), QStringLiteral("200,00"));
    }
};

KOVA_TEST_CLASS(TestAnexo1R)
#include "test_anexo1r.moc"
