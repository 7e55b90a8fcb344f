// bench_reports: the report engine's cost by size and the annex reports on a large body.
//   engine: the problem list ("problemas.rpt") with 2,000, 8,000 and 16,000 rows, filled and
//           written to PDF; prints the medians, the 8,000/2,000 ratio and the PDF sizes.
// Usage: bench_reports [rounds]
#include "Database.h"
#include "ReportEngine.h"
#include "State.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_reports: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void fillProblems(int rows)
{
    Transaction tr(dbOrgao());
    if (!execSql(dbOrgao(), QStringLiteral("DELETE FROM tabProblemas"))) die("delete");
    SqlQuery q(dbOrgao(), QStringLiteral("INSERT INTO tabProblemas (Anexo, Descricao, Solucao) VALUES (?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        const QString anexo = i % 3 ? QStringLiteral("Anexo XIV") : QStringLiteral("Anexo XIII e Anexo XIV");
        const QString desc = i % 2 ? QStringLiteral("Empenho %1: o valor pago é maior que o valor empenhado menos as anulações.").arg(i)
                                   : QStringLiteral("Empenho %1 sem processo de licitação.").arg(i);
        if (!q.exec({anexo, desc, QStringLiteral("Corrija o empenho no Anexo XIV e gere o arquivo novamente.")})) die("insert");
    }
    if (!tr.commit()) die("commit");
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString pasta = dir.filePath("10001");
    QDir().mkpath(pasta);
    const QString modelo = QStringLiteral(KOVA_INSTALL_DIR) + "/data/";
    if (!QFile::copy(modelo + "Kova.mdb", pasta + "/Kova.mdb")) die("cannot copy the template from " + modelo);
    if (!Db::openExisting(kConexaoOrgao, pasta + "/Kova.mdb", Db::Journal::Wal)) die("open");

    std::printf("Report engine: the problem list to PDF (fill + layout + drawing), median of %d rounds\n", rounds);
    double ms[3] = {};
    qint64 size[3] = {};
    int pages[3] = {};
    const int counts[3] = {2000, 8000, 16000};
    for (int k = 0; k < 3; ++k) {
        fillProblems(counts[k]);
        QList<double> t;
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer clock;
            clock.start();
            Report rep(dbOrgao());
            if (!rep.open(modelo + "problemas.rpt")) die("open template");
            rep.setFormula("for_periodo", "03/2004");
            rep.setFormula("for_orgao", "Prefeitura Municipal de Teste");
            auto doc = rep.fill();
            if (!doc) die("fill");
            const QString pdf = dir.filePath("problemas.pdf");
            if (!doc->writePdf(pdf, &pages[k])) die("pdf");
            t << clock.nsecsElapsed() / 1e6;
            size[k] = QFileInfo(pdf).size();
        }
        ms[k] = median(t);
        std::printf("  %6d rows: %8.0f ms  %5d pages  PDF %7.2f MB\n", counts[k], ms[k], pages[k], size[k] / 1048576.0);
        std::fflush(stdout);
    }
    std::printf("  8,000 / 2,000 rows: %.2fx (linear 4x)\n", ms[1] / ms[0]);
    return 0;
}
