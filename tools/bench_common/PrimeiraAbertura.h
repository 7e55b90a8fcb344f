#pragma once
// The first opening of a window in a fresh process, as a user opens a register after starting
// the program, beside two baselines that show the same rows the simplest way:
//   plain: a QTableView over a QSqlQueryModel of the same query, every row fetched;
//   bare:  the same query stepped through, every field read (the floor: no model, no view).
// The parent runs each kind in its own child process (the benchmark's own executable with
// `--child KIND FILE WHAT`), in turn, so that the machine's load falls on all of them alike, and
// prints the medians and the ratios. Before the timed part every child shows a main window of the
// program's size with its window area, and paints a table in it: in the program the main window
// is on screen before any annex opens, so the first paint of any window (fonts, style, the
// painter's threads) is not the register's. The register, and each baseline, then opens in that
// area as the program opens its windows. Both baselines read what the window reads, taken from
// its declaration: the rows' query, and the queries of the texts it looks up by code.
#include "Database.h"
#include "GridAnnex.h"
#include "State.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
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

// The stand-in for the main window: its window area, once shown.
inline QMdiArea *&areaPrincipal()
{
    static QMdiArea *area = nullptr;
    return area;
}

// A main window of the program's size with its window area, shown, and a table painted in it
// (then closed, as the login closes before a register opens).
inline void aquece()
{
    auto *principal = new QMainWindow; // lives as long as the child
    areaPrincipal() = new QMdiArea(principal);
    principal->setCentralWidget(areaPrincipal());
    principal->resize(1280, 800);
    principal->show();
    QApplication::processEvents();
    QMdiSubWindow *sub = areaPrincipal()->addSubWindow(new QTableView);
    sub->resize(400, 300);
    sub->show();
    QApplication::processEvents();
    delete sub;
    QApplication::processEvents();
}

// A window opened in the main window's area as the program opens it (maximised when it asks),
// else at the size given, until painted; the window is gone afterwards.
inline void mostraNaArea(QWidget *w, QSize tamanho, bool maximizada)
{
    QMdiSubWindow *sub = areaPrincipal()->addSubWindow(w);
    if (maximizada) {
        sub->showMaximized();
    } else {
        sub->resize(tamanho);
        sub->show();
    }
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

// A register window opened until painted; the rows of its first grid. The window is gone
// afterwards.
template <typename Janela> int mostraJanela(Janela *w, QSize tamanho)
{
    mostraNaArea(w, tamanho, w->property("abrirMaximizada").toBool());
    const int linhas = w->grade(0)->rowCount();
    delete w->parentWidget();
    return linhas;
}

// What a grid reads: the rows' query, and the queries of the texts it looks up by code.
struct Leitura {
    QString linhas;
    QStringList textos;
};
inline Leitura leituraDe(const kova::GridAnnexSpec &g)
{
    Leitura l{kova::GridAnnex::selectSqlOf(g), {}};
    for (const kova::GridAnnexSpec::Lookup &t : g.lookups) l.textos << t.select;
    return l;
}

// A query stepped through, every field read; its rows, -1 when it failed.
inline int leTudo(const QString &sql, const QVariantList &valores)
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

// The plain baseline: the texts' queries read, then the rows in a QTableView over a
// QSqlQueryModel, all fetched, opened in the main window's area as the window opens.
inline int abreSimples(const Leitura &leitura, const QVariantList &valores, QSize tamanho, bool maximizada)
{
    for (const QString &t : leitura.textos)
        if (leTudo(t, valores) < 0) return -1;
    QSqlQuery q(kova::dbOrgao());
    q.prepare(leitura.linhas);
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
    if (!q.exec()) return -1;
    auto *modelo = new QSqlQueryModel;
    modelo->setQuery(std::move(q));
    while (modelo->canFetchMore()) modelo->fetchMore();
    auto *vista = new QTableView;
    vista->setModel(modelo);
    mostraNaArea(vista, tamanho, maximizada);
    const int linhas = modelo->rowCount();
    delete vista->parentWidget();
    delete modelo;
    return linhas;
}

// The bare baseline: the texts' queries and the rows' query stepped through, every field read
// (the floor: no model, no view); the rows.
inline int abreNua(const Leitura &leitura, const QVariantList &valores)
{
    for (const QString &t : leitura.textos)
        if (leTudo(t, valores) < 0) return -1;
    return leTudo(leitura.linhas, valores);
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
