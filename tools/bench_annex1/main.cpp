// bench_annex1: a body whose revenue has a row for every movement line of the chart in each of
// bimesters 01 to 05, opened in bimester 06. Times, several rounds each, from constructing the
// window to its first paint:
//   first opening: the carry-over writes the bimester's rows (they are removed between rounds);
//   next opening:  the carry-over finds every row right and writes nothing.
// Beside them, the baseline: the same rows (the chart's lines of the body's sphere with the
// bimester's values) by a plain query into a QSqlQueryModel, every row fetched, shown in a
// QTableView of the window's size and painted. The baseline and the next opening take turns
// going first; the ratios are the medians of the rounds' ratios.
// Once with the shipped chart, once with the chart enlarged to about 2,000 lines.
// Usage: bench_annex1 [rounds]
#include "DataGrid.h"
#include "Database.h"
#include "State.h"
#include "Receita.h"
#include "frmAnexo1R.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_annex1: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

void run(const QString &sql, std::initializer_list<QVariant> values = {})
{
    if (!execSql(dbOrgao(), sql, values)) die(sql.left(80));
}

// About 1,900 more lines under the prefix "18": one aggregate line per sub-prefix, twenty
// movement lines under each.
void ampliaPlano()
{
    Transaction tr(dbOrgao());
    SqlQuery ins(dbOrgao(), "INSERT INTO tabReceitaCodigoNovo (codigo, IndRecebeMovimento, Descricao, grupo_stn, competencia) "
                            "VALUES (?, ?, ?, ?, 'EM')");
    if (!ins.exec({"18000000", 0, "OUTRAS RECEITAS DE TESTE", "18"})) die("chart");
    for (int a = 10; a < 100; ++a) {
        const QString grupo = QStringLiteral("18%1").arg(a);
        if (!ins.exec({grupo + "0000", 0, "Grupo " + grupo, grupo})) die("chart");
        for (int m = 1; m <= 20; ++m)
            if (!ins.exec({grupo + QStringLiteral("01%1").arg(m, 2, 10, QLatin1Char('0')), 1, "Receita de teste", QVariant()}))
                die("chart");
    }
    if (!tr.commit()) die("commit");
}

// Rows of bimesters 01 to 05 for every movement line, bimester 06 empty.
void preencheAno()
{
    run("DELETE FROM tabReceitaMovimento");
    QStringList codigos;
    {
        SqlQuery q(dbOrgao(), "SELECT codigo FROM tabReceitaCodigoNovo WHERE IndRecebeMovimento = 1");
        if (!q.exec()) die("chart");
        while (q.next()) codigos << q.text(0);
    }
    QRandomGenerator gen(2004);
    Transaction tr(dbOrgao());
    SqlQuery ins(dbOrgao(), "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                            "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)");
    for (const QString &c : codigos) {
        const qint64 previsto = gen.bounded(1, 1000000000);
        qint64 ano = 0;
        for (int b = 1; b <= 5; ++b) {
            const qint64 v = gen.bounded(1, 100000000);
            ano += v;
            if (!ins.exec({QStringLiteral("20040%1").arg(b), c, previsto, previsto, v, ano})) die("revenue");
        }
    }
    if (!tr.commit()) die("commit");
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Milliseconds from constructing the window to its first paint; the window's line count.
double abre(int *linhas)
{
    QElapsedTimer t;
    t.start();
    auto *w = new frmAnexo1R;
    w->resize(1200, 700);
    w->show();
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    *linhas = w->grid()->rowCount();
    delete w;
    QApplication::processEvents();
    return ms;
}

// The baseline: milliseconds from the query to the painted view; the rows shown.
double vistaSimples(int *linhas)
{
    QElapsedTimer t;
    t.start();
    auto *view = new QTableView;
    auto *model = new QSqlQueryModel(view);
    QSqlQuery q(dbOrgao());
    q.prepare("SELECT c.codigo, c.Descricao, m.ValorPrevistoInicial, m.ValorPrevistoAtualizado, m.ValorRealizadoBimestre, "
              "m.ValorRealizadoExercicio FROM tabReceitaCodigoNovo c "
              "LEFT JOIN tabReceitaMovimento m ON m.Codigo_tabReceitaCodigo = c.codigo AND m.BimReferencia = ? "
              "WHERE c.competencia IN ('EM', ?) ORDER BY c.codigo");
    q.addBindValue(gBimReferencia);
    q.addBindValue(receita::competencia(receita::esferaDoOrgao(gCodigoOrgao)));
    if (!q.exec()) die("baseline query");
    model->setQuery(std::move(q));
    while (model->canFetchMore()) model->fetchMore();
    view->setModel(model);
    view->resize(1200, 700);
    view->show();
    QApplication::processEvents();
    const double ms = t.nsecsElapsed() / 1e6;
    *linhas = model->rowCount();
    delete view;
    QApplication::processEvents();
    return ms;
}

void mede(const char *rotulo, int rounds)
{
    preencheAno();
    const int movimento = scalar(dbOrgao(), "SELECT COUNT(*) FROM tabReceitaCodigoNovo WHERE IndRecebeMovimento = 1").toInt();
    QList<double> primeira, seguinte, simples, razaoPrimeira, razaoSeguinte;
    int linhas = 0, linhasSimples = 0;
    for (int r = 0; r < rounds; ++r) {
        run("DELETE FROM tabReceitaMovimento WHERE BimReferencia = '200406'");
        primeira << abre(&linhas);
        if (scalar(dbOrgao(), "SELECT COUNT(*) FROM tabReceitaMovimento WHERE BimReferencia = '200406'").toInt() != movimento)
            die("the carry-over did not write every line");
        if (r % 2) simples << vistaSimples(&linhasSimples);
        seguinte << abre(&linhas);
        if (r % 2 == 0) simples << vistaSimples(&linhasSimples);
        razaoPrimeira << primeira.last() / simples.last();
        razaoSeguinte << seguinte.last() / simples.last();
    }
    if (linhasSimples != linhas) die(QStringLiteral("the baseline shows %1 rows, the window %2").arg(linhasSimples).arg(linhas));
    std::printf("%s: %d chart lines shown, %d rows carried over, %d rounds\n", rotulo, linhas, movimento, rounds);
    std::printf("  first opening (carry-over writes): median %.0f ms, worst %.0f ms\n", median(primeira),
                *std::max_element(primeira.begin(), primeira.end()));
    std::printf("  next opening (nothing to write):   median %.0f ms, worst %.0f ms\n", median(seguinte),
                *std::max_element(seguinte.begin(), seguinte.end()));
    std::printf("  plain query into a QTableView:     median %.0f ms; first opening %.2fx, next opening %.2fx of it\n",
                median(simples), median(razaoPrimeira), median(razaoSeguinte));
    std::printf("  limit 300 ms: %s\n",
                *std::max_element(primeira.begin(), primeira.end()) <= 300 ? "ok" : "OVER");
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notices would bury the figures.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    const QString banco = dir.filePath("Kova.mdb");
    if (!QFile::copy(QStringLiteral(KOVA_INSTALL_DIR) + "/data/Kova.mdb", banco)) die("cannot copy the template database");
    if (!Db::openExisting(kConexaoOrgao, banco, Db::Journal::Wal)) die("open");
    gCodigoOrgao = "P001";
    gBimReferencia = "200406";
    gBimestre = "06";

    mede("shipped chart", rounds);
    ampliaPlano();
    mede("chart enlarged", rounds);
    Db::close(kConexaoOrgao);
    return 0;
}
