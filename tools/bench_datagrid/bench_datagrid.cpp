// Measures the data grid at the size the registers reach: 50,000 rows of 12 columns read from
// an SQLite table into the row cache and the first screen painted, then scrolling page by page
// and row by row. Prints the best and median figures of several runs.
#include "DataGrid.h"
#include "Money.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

using namespace kova;

namespace {

constexpr int kRows = 50000;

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
        for (int c = 3; c < 12; ++c) ins.bindValue(c, qlonglong(i) * 12345 + c * 1000000LL);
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

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
    db.setDatabaseName(dir.filePath(QStringLiteral("bench.db")));
    if (!db.open() || !makeTable(db)) {
        std::fprintf(stderr, "cannot build the table: %s\n", qPrintable(db.lastError().text()));
        return 1;
    }

    QWidget window;
    auto *lay = new QVBoxLayout(&window);
    auto *grid = new DataGrid(&window);
    lay->addWidget(grid);
    grid->addStyle(QStringLiteral("Cinza"), corBGR(0xE0E0E0));
    window.resize(1280, 800);
    window.show();
    QApplication::processEvents();

    std::printf("DataGrid benchmark: %d rows x 12 columns, window 1280x800, platform %s\n", kRows,
                qPrintable(QGuiApplication::platformName()));
    for (int frozen : {0, 3}) {
        std::vector<double> loads, pages, lines;
        for (int run = 0; run < 7; ++run) {
            defineColumns(*grid);
            grid->setAllowAddNew(true);
            grid->setFrozenColumns(frozen);
            QApplication::processEvents();
            QElapsedTimer t;
            t.start();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT BimReferencia, Seq, Orgao, v1, v2, v3, v4, v5, v6, v7, v8, v9 FROM t "
                                  "WHERE BimReferencia = '200403' ORDER BY Seq"));
            grid->fillFromQuery(q, false);
            QApplication::processEvents();
            window.repaint();
            loads.push_back(t.nsecsElapsed() / 1e6);
            if (grid->rowCount() != kRows) {
                std::fprintf(stderr, "rows read: %d\n", grid->rowCount());
                return 1;
            }

            QScrollBar *bar = grid->verticalScrollBar();
            if (bar->maximum() < kRows / 2) {
                std::fprintf(stderr, "scroll range not set: %d\n", bar->maximum());
                return 1;
            }
            t.restart();
            int steps = 0;
            for (int v = 0; v < bar->maximum() && steps < 200; v += bar->pageStep(), ++steps) {
                bar->setValue(v);
                window.repaint();
            }
            pages.push_back(t.nsecsElapsed() / 1e6 / std::max(1, steps));
            t.restart();
            bar->setValue(bar->maximum() / 2);
            for (int i = 0; i < 200; ++i) {
                bar->setValue(bar->value() + 1);
                window.repaint();
            }
            lines.push_back(t.nsecsElapsed() / 1e6 / 200);
        }
        std::printf("frozen columns %d: load + first screen best %.1f ms, median %.1f ms; "
                    "page scroll %.2f ms/frame; line scroll %.2f ms/frame (medians)\n",
                    frozen, *std::min_element(loads.begin(), loads.end()), median(loads), median(pages), median(lines));
    }
    return 0;
}
