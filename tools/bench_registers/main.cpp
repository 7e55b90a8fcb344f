// bench_registers: a body whose bimester holds 50,000 commitments with 200,000 payments and
// 50,000 annulments (four payments and one annulment each, some in the previous bimester).
// Times, several rounds each (medians and worst):
//   opening:  from constructing annex XIV's window to the first paint of its commitments grid
//             (after a first window was painted, as the main window is in the program);
//   balance:  the check of a typed payment (the commitment's balance, one query on the indexes);
//   the payments tab of one commitment (selection, fill, balance label);
//   the submission's over-spent check of the bimester, as one grouped query, beside the same
//   check as two correlated sums per commitment.
// Usage: bench_registers [rounds]
#include "DataGrid.h"
#include "Database.h"
#include "Empenhos.h"
#include "State.h"
#include "frmAnexo14.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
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
    gBimReferencia = "200402";
    gBimestre = "02";
    QElapsedTimer t;
    t.start();
    preenche();
    // In the program the main window is on screen before any annex opens: the first paint of
    // any window (fonts, style) is not the register's.
    {
        DataGrid aquecimento;
        aquecimento.show();
        QApplication::processEvents();
    }
    std::printf("annex XIV: %d commitments, %d payments, %d annulments in the bimester (filled in %.1f s), %d rounds\n", kEmpenhos,
                kEmpenhos * kPagamentos, kEmpenhos, ms(t) / 1000, rounds);

    Medida abertura, saldo, aba, excedidos, correlata;
    int linhas = 0;
    for (int r = 0; r < rounds; ++r) {
        t.restart();
        auto *w = new frmAnexo14;
        const double construido = ms(t);
        w->resize(1100, 560);
        w->show();
        QApplication::processEvents();
        abertura.add(ms(t));
        std::printf("    round %d: window built and its commitments read %.0f ms, first paint at %.0f ms\n", r, construido, ms(t));
        linhas = w->grade(frmAnexo14::Empenhos)->rowCount();

        // The payments tab of a commitment in the middle of the list.
        DataGrid *emp = w->grade(frmAnexo14::Empenhos);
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
    std::printf("  opening, commitments grid first paint (%d rows): median %.0f ms, worst %.0f ms   (limit 300 ms: %s)\n", linhas,
                abertura.mediana(), abertura.pior(), abertura.mediana() <= 300 ? "ok" : "OVER");
    // The first round is the first time the process holds a list this large: the memory of the
    // row cache comes fresh from the system then, and is reused by the later rounds.
    std::printf("  the first opening in the process: %.0f ms\n", abertura.v.first());
    std::printf("  balance check of a typed payment (%lld checks): median %.3f ms, 95th percentile %.3f ms, worst %.3f ms   "
                "(limit 5 ms: %s)\n",
                qlonglong(saldo.v.size()), saldo.mediana(), saldo.p95(), saldo.pior(), saldo.p95() <= 5 ? "ok" : "OVER");
    std::printf("  payments tab of one commitment: median %.1f ms, worst %.1f ms\n", aba.mediana(), aba.pior());
    std::printf("  over-spent check of the bimester: grouped query median %.0f ms; two correlated sums per commitment %.0f ms\n",
                excedidos.mediana(), correlata.mediana());
    Db::close(kConexaoOrgao);
    return 0;
}
