// bench_registers: a body whose bimester holds 50,000 commitments with 200,000 payments and
// 50,000 annulments (four payments and one annulment each, some in the previous bimester).
// Times, several rounds each (medians and worst):
//   first opening: annex XIV opened once in a fresh process (as a user opens it after starting
//             the program), one child process per round over the same database: from
//             constructing the window to the first paint of its commitments grid, wall and
//             processor time and the page faults of the opening;
//   opening:  the same, opened again and again in one process (after a first window was painted,
//             as the main window is in the program);
//   balance:  the check of a typed payment (the commitment's balance, one query on the indexes);
//   the commitments sorted by a click on a heading;
//   the payments tab of one commitment (selection, fill, balance label);
//   the submission's over-spent check of the bimester, as one grouped query, beside the same
//   check as two correlated sums per commitment.
// Usage: bench_registers [rounds] [--processes N] [--keep FILE]
//   --processes N  fresh processes for the first opening (default 7; 0 skips them)
//   --keep FILE    also writes the filled body database to FILE (to open it in the program)
//   --first FILE   (the child) opens annex XIV once over the database FILE and prints its figures
#include "DataGrid.h"
#include "Database.h"
#include "Empenhos.h"
#include "State.h"
#include "frmAnexo14.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <sys/resource.h>

using namespace kova;

namespace {

constexpr int kEmpenhos = 50000;
constexpr int kPagamentos = 4; // per commitment

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_registers: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

QString numero(int i) { return QStringLiteral("2004NE%1").arg(i, 6, 10, QLatin1Char('0')); }

void preenche()
{
    Transaction tr(dbOrgao());
    SqlQuery e(dbOrgao(), "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, "
                          "Elemento_Despesa, Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, Data_Empenho, "
                          "Valor_Empenhado, Fundef) VALUES ('200402', ?, ?, 'O', '', '339030', '001', '0', '11222333000181', ?, "
                          "'2004-03-01', ?, '')");
    SqlQuery p(dbOrgao(), "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                          "Data_Pagamento, Numero_Nota_Fiscal, Valor_Pago) VALUES (?, ?, ?, ?, '2004-03-02', '1', ?)");
    SqlQuery a(dbOrgao(), "INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado) "
                          "VALUES ('200402', ?, 'AN1', ?)");
    for (int i = 0; i < kEmpenhos; ++i) {
        const QString n = numero(i);
        if (!e.exec({n, QStringLiteral("PA-%1").arg(i), QStringLiteral("Credor número %1 Ltda").arg(i),
                     Money::fromUnits(10000).toVariant()}))
            die("commitment");
        for (int k = 0; k < kPagamentos; ++k)
            if (!p.exec({k == 0 ? QStringLiteral("200401") : QStringLiteral("200402"), n, QStringLiteral("OB%1").arg(k),
                         QStringLiteral("NP%1").arg(k), Money::fromUnits(i % 100 == 0 ? 3000 : 2000).toVariant()}))
                die("payment");
        if (!a.exec({n, Money::fromUnits(100).toVariant()})) die("annulment");
    }
    if (!tr.commit()) die("commit");
}

struct Medida {
    QList<double> v;
    void add(double ms) { v << ms; }
    double mediana() const
    {
        QList<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    double pior() const { return *std::max_element(v.begin(), v.end()); }
    double p95() const
    {
        QList<double> s = v;
        std::sort(s.begin(), s.end());
        return s[std::min<qsizetype>(s.size() - 1, s.size() * 95 / 100)];
    }
};

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Processor time of the whole process (every thread), in ms.
double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

void abre(const QString &banco)
{
    if (!Db::openExisting(kConexaoOrgao, banco, Db::Journal::Wal)) die("open");
    gCodigoOrgao = "P001";
    gBimReferencia = "200402";
    gBimestre = "02";
}

// In the program the main window is on screen before any annex opens: the first paint of any
// window (fonts, style) is not the register's.
void aquece()
{
    DataGrid aquecimento;
    aquecimento.show();
    QApplication::processEvents();
}

// The child: annex XIV opened once in this fresh process. Prints "wall cpu faults rows".
int primeiraAbertura(const QString &banco)
{
    abre(banco);
    aquece();
    const long faltas = minorFaults();
    const double cpu = cpuMs();
    QElapsedTimer t;
    t.start();
    auto *w = new frmAnexo14;
    w->resize(1100, 560);
    w->show();
    QApplication::processEvents();
    const double parede = ms(t);
    std::printf("%.3f %.3f %ld %d\n", parede, cpuMs() - cpu, minorFaults() - faltas, w->grade(frmAnexo14::Empenhos)->rowCount());
    std::fflush(stdout);
    delete w;
    Db::close(kConexaoOrgao);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    int rounds = 7, processos = 7;
    QString guarda;
    const QStringList args = QApplication::arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--first") && i + 1 < args.size()) return primeiraAbertura(args[i + 1]);
        if (args[i] == QLatin1String("--processes") && i + 1 < args.size()) processos = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) guarda = args[++i];
        else rounds = std::max(1, args[i].toInt());
    }
    QTemporaryDir dir;
    const QString banco = dir.filePath("Kova.mdb");
    if (!QFile::copy(QStringLiteral(KOVA_INSTALL_DIR) + "/data/Kova.mdb", banco)) die("cannot copy the template database");
    QFile::setPermissions(banco, QFile::permissions(banco) | QFileDevice::WriteOwner);
    abre(banco);
    QElapsedTimer t;
    t.start();
    preenche();
    std::printf("annex XIV: %d commitments, %d payments, %d annulments in the bimester (filled in %.1f s), %d rounds\n", kEmpenhos,
                kEmpenhos * kPagamentos, kEmpenhos, ms(t) / 1000, rounds);
    // The children read the database from its file: it is whole there, its log folded in.
    Db::close(kConexaoOrgao);
    if (!guarda.isEmpty()) {
        QFile::remove(guarda);
        if (!QFile::copy(banco, guarda)) die("cannot write " + guarda);
        std::printf("  the filled body database is in %s\n", qPrintable(guarda));
    }

    if (processos > 0) {
        Medida parede, cpu, faltas;
        for (int p = 0; p < processos; ++p) {
            QProcess filho;
            filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            filho.start(QApplication::applicationFilePath(), {QStringLiteral("--first"), banco});
            if (!filho.waitForFinished(120000) || filho.exitCode() != 0) die("the child process failed");
            const QStringList f = QString::fromUtf8(filho.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
            if (f.size() != 4 || f[3].trimmed().toInt() != kEmpenhos) die("the child process printed no figures");
            parede.add(f[0].toDouble());
            cpu.add(f[1].toDouble());
            faltas.add(f[2].toDouble());
            std::printf("    process %d: first opening %.0f ms wall, %.0f ms processor, %.0f page faults\n", p, f[0].toDouble(),
                        f[1].toDouble(), f[2].toDouble());
        }
        std::printf("  FIRST opening in a fresh process (%d processes): median %.0f ms wall (worst %.0f), %.0f ms processor, "
                    "%.0f page faults   (limit 300 ms: %s)\n",
                    processos, parede.mediana(), parede.pior(), cpu.mediana(), faltas.mediana(),
                    parede.mediana() <= 300 ? "ok" : "OVER");
    }

    abre(banco);
    aquece();

    Medida abertura, saldo, aba, excedidos, correlata;
    Medida aberturaCpu, ordena;
    int linhas = 0;
    for (int r = 0; r < rounds; ++r) {
        const double cpu0 = cpuMs();
        t.restart();
        auto *w = new frmAnexo14;
        const double construido = ms(t);
        w->resize(1100, 560);
        w->show();
        QApplication::processEvents();
        abertura.add(ms(t));
        aberturaCpu.add(cpuMs() - cpu0);
        std::printf("    round %d: window built and its commitments read %.0f ms, first paint at %.0f ms (%.0f ms processor)\n", r,
                    construido, ms(t), cpuMs() - cpu0);
        linhas = w->grade(frmAnexo14::Empenhos)->rowCount();

        // A click on the creditor's heading sorts the 50,000 commitments by it.
        DataGrid *emp = w->grade(frmAnexo14::Empenhos);
        t.restart();
        w->controle(frmAnexo14::Empenhos)->headerClick(*emp, frmAnexo14::NomeCredor);
        QApplication::processEvents();
        ordena.add(ms(t));
        w->controle(frmAnexo14::Empenhos)->headerClick(*emp, frmAnexo14::NumeroEmpenho);
        QApplication::processEvents();

        // The payments tab of a commitment in the middle of the list.
        emp->setCurrentCell(kEmpenhos / 2, frmAnexo14::NumeroEmpenho);
        t.restart();
        w->SSTab1->setCurrentIndex(frmAnexo14::Pagamentos);
        QApplication::processEvents();
        aba.add(ms(t));
        if (w->grade(frmAnexo14::Pagamentos)->rowCount() != kPagamentos - 1) die("payments listed");
        delete w;
        QApplication::processEvents();

        // The balance check of a typed payment: one query per check.
        for (int i = 0; i < 50; ++i) {
            t.restart();
            bool ok = false;
            const Money s = anexo14::saldoEmpenho(dbOrgao(), numero((i * 997) % kEmpenhos), &ok);
            volatile const bool recusado = anexo14::saldoRecusado(s, s - Money::fromUnits(1));
            (void)recusado;
            saldo.add(ms(t));
            if (!ok) die("balance");
        }

        t.restart();
        const QStringList achados = anexo14::empenhosExcedidos(dbOrgao(), gBimReferencia);
        excedidos.add(ms(t));
        if (achados.size() != kEmpenhos / 100) die("over-spent commitments");
        t.restart();
        int n = 0;
        SqlQuery q(dbOrgao(), "SELECT e.Numero_Empenho FROM tabAnexo14Movimento e WHERE e.BimReferencia = ? "
                              "AND COALESCE(e.Valor_Empenhado, 0) < "
                              "(SELECT COALESCE(SUM(p.Valor_Pago), 0) FROM tabAnexo14Pagamentos p WHERE p.Numero_Empenho = e.Numero_Empenho) + "
                              "(SELECT COALESCE(SUM(a.Valor_Anulado), 0) FROM tabAnexo14Anulacoes a WHERE a.Numero_Empenho = e.Numero_Empenho)");
        if (!q.exec({gBimReferencia})) die("correlated check");
        while (q.next()) ++n;
        correlata.add(ms(t));
        if (n != achados.size()) die("the two checks disagree");
    }
    std::printf("  opening again in one process, commitments grid first paint (%d rows): median %.0f ms wall (worst %.0f), "
                "%.0f ms processor   (limit 300 ms: %s)\n",
                linhas, abertura.mediana(), abertura.pior(), aberturaCpu.mediana(), abertura.mediana() <= 300 ? "ok" : "OVER");
    std::printf("  balance check of a typed payment (%lld checks): median %.3f ms, 95th percentile %.3f ms, worst %.3f ms   "
                "(limit 5 ms: %s)\n",
                qlonglong(saldo.v.size()), saldo.mediana(), saldo.p95(), saldo.pior(), saldo.p95() <= 5 ? "ok" : "OVER");
    std::printf("  payments tab of one commitment: median %.1f ms, worst %.1f ms\n", aba.mediana(), aba.pior());
    std::printf("  commitments sorted by a heading click: median %.0f ms, worst %.0f ms\n", ordena.mediana(), ordena.pior());
    std::printf("  over-spent check of the bimester: grouped query median %.0f ms; two correlated sums per commitment %.0f ms\n",
                excedidos.mediana(), correlata.mediana());
    Db::close(kConexaoOrgao);
    return 0;
}
