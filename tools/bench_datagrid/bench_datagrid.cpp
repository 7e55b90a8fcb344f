// Measures the data grid at the size the registers reach: 50,000 rows of 12 columns read from
// an SQLite table into the row cache and the first screen painted, then scrolling page by page
// and line by line. Three views are run in the same process over the same rows:
//   a plain QTableView over a plain table model (the baseline),
//   the DataGrid without frozen columns,
//   the DataGrid with its three leading columns frozen.
// Each run times every view once, and the view that goes first changes from run to run, so that
// neither the machine's drift nor the warm caches of the view before favour one side.
// Prints the medians of the runs and their ratios.
// Usage: bench_datagrid [runs]
#include "DataGrid.h"
#include "Money.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using namespace kova;

namespace {

constexpr int kRows = 50000;
constexpr int kCols = 12;
const char *kSelect = "SELECT BimReferencia, Seq, Orgao, v1, v2, v3, v4, v5, v6, v7, v8, v9 FROM t "
                      "WHERE BimReferencia = '200403' ORDER BY Seq";

bool makeTable(QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("CREATE TABLE t (BimReferencia TEXT, Seq INTEGER, Orgao TEXT, v1 INTEGER, v2 INTEGER, "
                               "v3 INTEGER, v4 INTEGER, v5 INTEGER, v6 INTEGER, v7 INTEGER, v8 INTEGER, v9 INTEGER)")))
        return false;
    db.transaction();
    QSqlQuery ins(db);
    ins.prepare(QStringLiteral("INSERT INTO t VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < kRows; ++i) {
        ins.bindValue(0, QStringLiteral("200403"));
        ins.bindValue(1, i + 1);
        ins.bindValue(2, QStringLiteral("Secretaria Municipal de Obras e Serviços Públicos %1").arg(i % 97));
        for (int c = 3; c < kCols; ++c) ins.bindValue(c, qlonglong(i) * 12345 + c * 1000000LL);
        if (!ins.exec()) return false;
    }
    return db.commit();
}

void defineColumns(DataGrid &g)
{
    g.clearColumns();
    auto col = [&](const QString &cap, int w, GridFormat f, bool hidden = false) {
        DataGridColumn c;
        c.caption = cap;
        c.widthTwips = w;
        c.format = f;
        c.hidden = hidden;
        g.addColumn(c);
    };
    col(QStringLiteral("Bim."), 500, GridFormat::Text, true);
    col(QStringLiteral("Seq."), 700, GridFormat::Integer);
    col(QStringLiteral("Órgão"), 4000, GridFormat::Text);
    for (int i = 1; i <= 9; ++i) col(QStringLiteral("Valor %1").arg(i), 1500, GridFormat::Standard);
}

// The baseline: the same rows in a plain model, shown as the grid shows them (money formatted).
class PlainModel : public QAbstractTableModel {
public:
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : kCols; }
    QVariant data(const QModelIndex &i, int role) const override
    {
        if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment((i.column() >= 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter));
        if (role != Qt::DisplayRole) return {};
        const QVariant &v = rows[i.row()][i.column()];
        return i.column() >= 3 ? Money::fromVariant(v).format() : v.toString();
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole || o != Qt::Horizontal) return {};
        return QStringLiteral("Coluna %1").arg(s);
    }
    void load(QSqlQuery &q)
    {
        beginResetModel();
        rows.clear();
        while (q.next()) {
            QVector<QVariant> r(kCols);
            for (int c = 0; c < kCols; ++c) r[c] = q.value(c);
            rows.append(std::move(r));
        }
        endResetModel();
    }
    QVector<QVector<QVariant>> rows;
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Figures {
    double load = 0, page = 0, line = 0;
};

// Times one run: reading and the first screen, a page scroll, a line scroll.
Figures measure(QWidget &window, QAbstractItemView &view, const std::function<bool()> &fill)
{
    Figures f;
    QApplication::processEvents();
    QElapsedTimer t;
    t.start();
    if (!fill()) {
        std::fprintf(stderr, "reading failed\n");
        std::exit(1);
    }
    QApplication::processEvents();
    window.repaint();
    f.load = t.nsecsElapsed() / 1e6;

    QScrollBar *bar = view.verticalScrollBar();
    if (bar->maximum() < kRows / 2) {
        std::fprintf(stderr, "scroll range not set: %d\n", bar->maximum());
        std::exit(1);
    }
    t.restart();
    int steps = 0;
    for (int v = 0; v < bar->maximum() && steps < 200; v += bar->pageStep(), ++steps) {
        bar->setValue(v);
        window.repaint();
    }
    f.page = t.nsecsElapsed() / 1e6 / std::max(1, steps);
    bar->setValue(bar->maximum() / 2);
    window.repaint();
    t.restart();
    for (int i = 0; i < 200; ++i) {
        bar->setValue(bar->value() + 1);
        window.repaint();
    }
    f.line = t.nsecsElapsed() / 1e6 / 200;
    bar->setValue(0);
    return f;
}

// One view with its window and its runs' figures.
struct Side {
    const char *label;
    std::unique_ptr<QWidget> window;
    QAbstractItemView *view = nullptr;
    std::function<bool()> fill;
    std::vector<double> loads, pages, lines;
    Figures medians() const { return {median(loads), median(pages), median(lines)}; }
};

void print(const char *label, const Figures &f, const Figures &base)
{
    std::printf("%-26s load + first screen %7.1f ms (%.2fx)   page scroll %6.2f ms (%.2fx)   line scroll %6.3f ms (%.2fx)\n",
                label, f.load, f.load / base.load, f.page, f.page / base.page, f.line, f.line / base.line);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!db.open() || !makeTable(db)) {
        std::fprintf(stderr, "cannot build the table: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    const auto query = [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QString::fromLatin1(kSelect));
        return q;
    };

    std::printf("Grid benchmark: %d rows x %d columns, window 1280x800, platform %s, medians of %d runs\n", kRows, kCols,
                qPrintable(QGuiApplication::platformName()), runs);

    // Baseline: a plain QTableView with the same column widths and row height.
    PlainModel model;
    std::vector<Side> sides(3);
    {
        Side &b = sides[0];
        b.label = "plain QTableView";
        b.window = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(b.window.get());
        auto *view = new QTableView(b.window.get());
        lay->addWidget(view);
        view->setModel(&model);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setWordWrap(false);
        view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        view->verticalHeader()->setDefaultSectionSize(20);
        view->verticalHeader()->setFixedWidth(24);
        b.view = view;
        b.fill = [&, view] {
            QSqlQuery q = query();
            model.load(q);
            view->setColumnHidden(0, true);
            view->setColumnWidth(1, 700 / 15);
            view->setColumnWidth(2, 4000 / 15);
            for (int c = 3; c < kCols; ++c) view->setColumnWidth(c, 1500 / 15);
            return model.rowCount() == kRows;
        };
    }
    for (int frozen : {0, 3}) {
        Side &g = sides[frozen ? 2 : 1];
        g.label = frozen ? "DataGrid, 3 frozen columns" : "DataGrid";
        g.window = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(g.window.get());
        auto *grid = new DataGrid(g.window.get());
        lay->addWidget(grid);
        grid->addStyle(QStringLiteral("Cinza"), corBGR(0xE0E0E0));
        g.view = grid;
        g.fill = [&query, grid, frozen] {
            defineColumns(*grid);
            grid->setAllowAddNew(true);
            grid->setFrozenColumns(frozen);
            QSqlQuery q = query();
            return grid->fillFromQuery(q, false) && grid->rowCount() == kRows;
        };
    }
    for (Side &side : sides) {
        side.window->resize(1280, 800);
        side.window->show();
    }
    QApplication::processEvents();
    for (int run = 0; run < runs; ++run) {
        // Run r starts with view r mod 3: each view goes first in a third of the runs.
        for (int k = 0; k < 3; ++k) {
            Side &side = sides[(run + k) % 3];
            const Figures f = measure(*side.window, *side.view, side.fill);
            side.loads.push_back(f.load);
            side.pages.push_back(f.page);
            side.lines.push_back(f.line);
        }
    }
    const Figures base = sides[0].medians(), plain = sides[1].medians(), frozen = sides[2].medians();
    print(sides[0].label, base, base);
    print(sides[1].label, plain, base);
    print(sides[2].label, frozen, base);
    std::printf("frozen / not frozen: load %.2fx, page scroll %.2fx, line scroll %.2fx\n", frozen.load / plain.load,
                frozen.page / plain.page, frozen.line / plain.line);
    return 0;
}
