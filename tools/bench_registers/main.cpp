// bench_registers: a body whose bimester holds 50,000 commitments with 200,000 payments and
// 50,000 annulments (four payments and one annulment each, some in the previous bimester), and
// 50,000 bid processes. Times, several rounds each (medians and worst):
//   first opening: annexes XIV and XIII opened once in a fresh process (as a user opens them
//             after starting the program), one child process per round over the same database,
//             from constructing the window to the first paint of its master grid: wall and
//             processor time and the page faults of the opening; beside, in turn, the same rows
//             in a QTableView over a QSqlQueryModel and the bare query (see PrimeiraAbertura.h);
//             then the same first openings at 10,000 and 40,000 rows, and the growth between;
//   opening:  annex XIV opened again and again in one process (after a first window was
//             painted, as the main window is in the program);
//   balance:  the check of a typed payment (the commitment's balance, one query on the indexes);
//   the commitments sorted by a click on a heading;
//   the payments tab of one commitment (selection, fill, balance label);
//   the submission's over-spent check of the bimester.
// Usage: bench_registers [rounds] [--processes N] [--keep FILE]
//   --processes N  fresh processes of each kind for the first openings (default 7; 0 skips them)
//   --keep FILE    also writes the filled body database to FILE (to open it in the program)
//   --child KIND FILE ANNEX  (a child) KIND first, plain or bare; ANNEX 14 or 13
#include "DataGrid.h"
#include "Database.h"
#include "Empenhos.h"
#include "LinhasAnexo14.h"
#include "PrimeiraAbertura.h"
#include "State.h"
#include "frmAnexo13.h"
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
using bench::Medida;
using bench::cpuMs;
using bench::ms;

namespace {

constexpr int kEmpenhos = 50000;
constexpr int kPagamentos = 4; // per commitment

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_registers: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

QString numero(int i) { return QStringLiteral("2004NE%1").arg(i, 6, 10, QLatin1Char('0')); }

// The bimester's commitments (with their payments and annulments when asked) and bid processes.
void preenche(int empenhos, bool pagamentos)
{
    Transaction tr(dbOrgao());
    bench::LinhasAnexo14 anexo14;
    SqlQuery l(dbOrgao(), "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Data_formalizacao_Processo, Objeto, "
                          "Modalidade, Fundamento_legal) VALUES ('200402', ?, '2004-03-01', ?, ?, ?)");
    for (int i = 0; i < empenhos; ++i) {
        const QString n = numero(i);
        if (!anexo14.empenho.exec({QStringLiteral("200402"), n, QStringLiteral("PA-%1").arg(i), QStringLiteral("O"), QString(""),
                                   QStringLiteral("339030"), QStringLiteral("001"), QStringLiteral("0"),
                                   QStringLiteral("11222333000181"), QStringLiteral("Credor número %1 Ltda").arg(i),
                                   QStringLiteral("2004-03-01"), Money::fromUnits(10000).toVariant(), QString("")}))
            die("commitment");
        if (!l.exec({QStringLiteral("%1/2004").arg(i, 6, 10, QLatin1Char('0')),
                     QStringLiteral("Aquisição de material de consumo para a secretaria, lote %1").arg(i),
                     QStringLiteral("%1").arg(1 + i % 10, 2, 10, QLatin1Char('0')),
                     QStringLiteral("%1").arg(1 + i % 14, 2, 10, QLatin1Char('0'))}))
            die("process");
        if (!pagamentos) continue;
        for (int k = 0; k < kPagamentos; ++k)
            if (!anexo14.pagamento.exec({k == 0 ? QStringLiteral("200401") : QStringLiteral("200402"), n, QStringLiteral("OB%1").arg(k),
                                         QStringLiteral("NP%1").arg(k), QStringLiteral("2004-03-02"), Db::nullText(),
                                         QStringLiteral("1"), Money::fromUnits(i % 100 == 0 ? 3000 : 2000).toVariant()}))
                die("payment");
        if (!anexo14.anulacao.exec({QStringLiteral("200402"), n, QStringLiteral("AN1"), Money::fromUnits(100).toVariant()}))
            die("annulment");
    }
    if (!tr.commit()) die("commit");
}

double p95(const Medida &m)
{
    QList<double> s = m.v;
    std::sort(s.begin(), s.end());
    return s[std::min<qsizetype>(s.size() - 1, s.size() * 95 / 100)];
}

void abre(const QString &banco)
{
    if (!Db::openExisting(kConexaoOrgao, banco, Db::Journal::Wal)) die("open");
    gCodigoOrgao = "P001";
    gBimReferencia = "200402";
    gBimestre = "02";
}

// What the master grid of each annex reads, from the window's own declaration.
bench::Leitura leitura(int anexo)
{
    return bench::leituraDe((anexo == 13 ? frmAnexo13::definicao() : frmAnexo14::definicao()).master.grid);
}

// A child: one first opening of the kind asked. Prints "wall cpu faults rows".
int filho(const QString &tipo, const QString &banco, int anexo)
{
    abre(banco);
    const QSize tamanho(1100, 560);
    const int r = bench::mede([&]() -> int {
        if (tipo == QLatin1String("plain")) return bench::abreSimples(leitura(anexo), {gBimReferencia}, tamanho, false);
        if (tipo == QLatin1String("bare")) return bench::abreNua(leitura(anexo), {gBimReferencia});
        return bench::mostraJanela(anexo == 13 ? static_cast<RegisterWindow *>(new frmAnexo13) : new frmAnexo14, tamanho);
    });
    Db::close(kConexaoOrgao);
    return r;
}

// A body of the template with the rows asked, in the folder given; its path.
QString corpo(const QTemporaryDir &dir, const QString &nome, int empenhos, bool pagamentos)
{
    const QString banco = dir.filePath(nome);
    if (!QFile::copy(QStringLiteral(KOVA_INSTALL_DIR) + "/data/Kova.mdb", banco)) die("cannot copy the template database");
    QFile::setPermissions(banco, QFile::permissions(banco) | QFileDevice::WriteOwner);
    abre(banco);
    preenche(empenhos, pagamentos);
    // The children read the database from its file: it is whole there, its log folded in.
    Db::close(kConexaoOrgao);
    return banco;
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
        if (args[i] == QLatin1String("--child") && i + 3 < args.size()) return filho(args[i + 1], args[i + 2], args[i + 3].toInt());
        if (args[i] == QLatin1String("--processes") && i + 1 < args.size()) processos = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) guarda = args[++i];
        else rounds = std::max(1, args[i].toInt());
    }
    QTemporaryDir dir;
    QElapsedTimer t;
    t.start();
    const QString banco = corpo(dir, QStringLiteral("Kova.mdb"), kEmpenhos, true);
    std::printf("annex XIV: %d commitments, %d payments, %d annulments in the bimester; annex XIII: %d processes "
                "(filled in %.1f s), %d rounds\n",
                kEmpenhos, kEmpenhos * kPagamentos, kEmpenhos, kEmpenhos, ms(t) / 1000, rounds);
    if (!guarda.isEmpty()) {
        QFile::remove(guarda);
        if (!QFile::copy(banco, guarda)) die("cannot write " + guarda);
        std::printf("  the filled body database is in %s\n", qPrintable(guarda));
    }

    if (processos > 0) {
        const QString banco10 = corpo(dir, QStringLiteral("Kova10.mdb"), 10000, false);
        const QString banco40 = corpo(dir, QStringLiteral("Kova40.mdb"), 40000, false);
        for (const int anexo : {14, 13}) {
            const QString nome = anexo == 14 ? QStringLiteral("annex XIV") : QStringLiteral("annex XIII");
            const auto compara = [&](const QString &arquivo, int linhas) {
                const auto r = bench::comparaAberturas(QStringLiteral("%1 at %2 rows").arg(nome).arg(linhas), processos, linhas,
                                                       [&](const QString &tipo) {
                                                           return QStringList{QStringLiteral("--child"), tipo, arquivo,
                                                                              QString::number(anexo)};
                                                       });
                if (!r) die("a child process failed");
                return *r;
            };
            const bench::Resultado r50 = compara(banco, kEmpenhos);
            std::printf("    %s first opening at %d rows: median %.0f ms   (goal 200 ms: %s)\n", qPrintable(nome), kEmpenhos,
                        r50.primeira.mediana(), r50.primeira.mediana() <= 200 ? "ok" : "OVER");
            const bench::Resultado r10 = compara(banco10, 10000);
            const bench::Resultado r40 = compara(banco40, 40000);
            const double cresce = r40.primeira.mediana() / r10.primeira.mediana();
            std::printf("    %s growth from 10,000 to 40,000 rows: window %.2fx, QTableView %.2fx, bare query %.2fx   "
                        "(goal 4.4x: %s)\n",
                        qPrintable(nome), cresce, r40.simples.mediana() / r10.simples.mediana(),
                        r40.nua.mediana() / r10.nua.mediana(), cresce <= 4.4 ? "ok" : "OVER");
        }
    }

    abre(banco);
    bench::aquece();

    Medida abertura, saldo, aba, excedidos;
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
    }
    std::printf("  opening again in one process, commitments grid first paint (%d rows): median %.0f ms wall (worst %.0f), "
                "%.0f ms processor   (limit 300 ms: %s)\n",
                linhas, abertura.mediana(), abertura.pior(), aberturaCpu.mediana(), abertura.mediana() <= 300 ? "ok" : "OVER");
    std::printf("  balance check of a typed payment (%lld checks): median %.3f ms, 95th percentile %.3f ms, worst %.3f ms   "
                "(limit 5 ms: %s)\n",
                qlonglong(saldo.v.size()), saldo.mediana(), p95(saldo), saldo.pior(), p95(saldo) <= 5 ? "ok" : "OVER");
    std::printf("  payments tab of one commitment: median %.1f ms, worst %.1f ms\n", aba.mediana(), aba.pior());
    std::printf("  commitments sorted by a heading click: median %.0f ms, worst %.0f ms\n", ordena.mediana(), ordena.pior());
    std::printf("  over-spent check of the bimester (the submission's): median %.0f ms\n", excedidos.mediana());
    Db::close(kConexaoOrgao);
    return 0;
}
