#pragma once
// The first opening of a window in a fresh process, as a user opens a register after starting
// the program, beside two baselines that show the same rows the simplest way:
//   plain: a QTableView over a QSqlQueryModel of the same query, every row fetched;
//   bare:  the same query stepped through, every field read (the floor: no model, no view).
// The parent runs each kind in its own child process (the benchmark's own executable with
// `--child KIND FILE WHAT`), in turn, so that the machine's load falls on all of them alike, and
// prints the medians and the ratios. Before the timed part every child paints a window of the
// main window's size: in the program the main window is on screen before any annex opens, so
// the first paint of any window (fonts, style, the painter's threads) is not the register's.
#include "Database.h"
#include "State.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/resource.h>

namespace bench {

struct Medida {
    QList<double> v;
    void add(double x) { v << x; }
    double mediana() const
    {
        QList<double> s = v;
        std::sort(s.begin(), s.end());
        return s.isEmpty() ? 0 : s[s.size() / 2];
    }
    double pior() const { return v.isEmpty() ? 0 : *std::max_element(v.begin(), v.end()); }
};

inline double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// Processor time of the whole process (every thread), in ms.
inline double cpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

inline long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

// A window of the main window's size, painted.
inline void aquece()
{
    QWidget janela;
    auto *l = new QVBoxLayout(&janela);
    l->addWidget(new QTableView(&janela));
    janela.resize(1280, 800);
    janela.show();
    QApplication::processEvents();
}

// What a child prints: wall, processor, page faults and rows, after the window `abre` builds
// (or the baseline) was shown and painted. Returns the exit code.
inline int mede(const std::function<int()> &abre)
{
    aquece();
    const long faltas = minorFaults();
    const double cpu = cpuMs();
    QElapsedTimer t;
    t.start();
    const int linhas = abre();
    const double parede = ms(t);
    std::printf("%.3f %.3f %ld %d\n", parede, cpuMs() - cpu, minorFaults() - faltas, linhas);
    std::fflush(stdout);
    return 0;
}

// A register window shown at the size given until painted; the rows of its first grid. The
// window is gone afterwards.
template <typename Janela> int mostraJanela(Janela *w, QSize tamanho)
{
    w->resize(tamanho);
    w->show();
    QApplication::processEvents();
    const int linhas = w->grade(0)->rowCount();
    delete w;
    return linhas;
}

// The plain baseline: the query's rows in a QTableView over a QSqlQueryModel, all fetched.
inline int abreSimples(const QString &sql, const QVariantList &valores, QSize tamanho)
{
    QSqlQuery q(kova::dbOrgao());
    q.prepare(sql);
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
    if (!q.exec()) return -1;
    auto *modelo = new QSqlQueryModel;
    modelo->setQuery(std::move(q));
    while (modelo->canFetchMore()) modelo->fetchMore();
    auto *vista = new QTableView;
    vista->setModel(modelo);
    vista->resize(tamanho);
    vista->show();
    QApplication::processEvents();
    const int linhas = modelo->rowCount();
    delete vista;
    delete modelo;
    return linhas;
}

// The bare baseline: the query stepped through, every field read.
inline int abreNua(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(kova::dbOrgao());
    q.setForwardOnly(true);
    q.prepare(sql);
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
    if (!q.exec()) return -1;
    const int campos = q.record().count();
    int linhas = 0;
    while (q.next()) {
        for (int c = 0; c < campos; ++c) (void)q.value(c);
        ++linhas;
    }
    return linhas;
}

struct Figuras {
    double parede = 0, cpu = 0, faltas = 0;
};

// Runs this executable as a child with the arguments given; its figures, or nothing when it
// failed or listed another count of rows.
inline std::optional<Figuras> filho(const QStringList &args, int linhas)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QApplication::applicationFilePath(), args);
    if (!p.waitForFinished(180000) || p.exitCode() != 0) return std::nullopt;
    const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).split(u' ', Qt::SkipEmptyParts);
    if (f.size() != 4 || f[3].trimmed().toInt() != linhas) return std::nullopt;
    return Figuras{f[0].toDouble(), f[1].toDouble(), f[2].toDouble()};
}

// The three kinds in turn (the kind that starts moves on every round), `processos` rounds; `args`
// gives a child's arguments for a kind ("first", "plain", "bare"). Prints one line per kind and
// the ratios; returns the medians of the first opening, or nothing when a child failed.
struct Resultado {
    Medida primeira, simples, nua, cpu, faltas;
};
inline std::optional<Resultado> comparaAberturas(const QString &titulo, int processos, int linhas,
                                                 const std::function<QStringList(const QString &kind)> &args)
{
    Resultado r;
    const QStringList tipos = {QStringLiteral("first"), QStringLiteral("plain"), QStringLiteral("bare")};
    for (int p = 0; p < processos; ++p)
        for (int k = 0; k < tipos.size(); ++k) {
            const QString tipo = tipos[(p + k) % tipos.size()];
            const std::optional<Figuras> f = filho(args(tipo), linhas);
            if (!f) return std::nullopt;
            if (tipo == tipos[0]) {
                r.primeira.add(f->parede);
                r.cpu.add(f->cpu);
                r.faltas.add(f->faltas);
            } else {
                (tipo == tipos[1] ? r.simples : r.nua).add(f->parede);
            }
        }
    std::printf("  %s, FIRST opening in a fresh process (%d processes each, in turn):\n", qPrintable(titulo), processos);
    std::printf("    the window:                       median %6.0f ms wall (worst %.0f), %.0f ms processor, %.0f page faults\n",
                r.primeira.mediana(), r.primeira.pior(), r.cpu.mediana(), r.faltas.mediana());
    std::printf("    QTableView over a QSqlQueryModel: median %6.0f ms wall   (window / it: %.2fx)\n", r.simples.mediana(),
                r.primeira.mediana() / r.simples.mediana());
    std::printf("    the bare query, every field read: median %6.0f ms wall   (window / it: %.2fx)\n", r.nua.mediana(),
                r.primeira.mediana() / r.nua.mediana());
    return r;
}

} // namespace bench
