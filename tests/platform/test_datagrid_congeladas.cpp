// The frozen columns of a grid stay row by row beside the others, also after the common grid
// look has given the grid another font.
#include "DataGrid.h"
#include "Rotinas.h"
#include "Ui.h"
#include "TestMain.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kova;

class TestDataGridCongeladas : public QObject {
    Q_OBJECT
    // Sixteen month columns, wider together than the window, the first ones frozen.
    // Sixteen month columns; the last one as wide as given (twips), or as its caption.
    static DataGrid *gradeDeMeses(QWidget &janela, int congeladas, int larguraDaUltima = 0)
    {
        auto *layout = new QVBoxLayout(&janela);
        auto *g = new DataGrid(&janela);
        layout->addWidget(g);
        for (int c = 0; c < 16; ++c) {
            DataGridColumn col;
            col.caption = QStringLiteral("%1/2004").arg(c, 2, 10, QLatin1Char('0'));
            if (c == 15 && larguraDaUltima > 0) col.widthTwips = larguraDaUltima;
            g->addColumn(col);
        }
        g->setFrozenColumns(congeladas);
        return g;
    }

private slots:
    void linhasAlinhadas()
    {
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *g = new DataGrid(&janela);
        layout->addWidget(g);
        FormataGridEX(&janela);
        for (const char *c : {"Campo", "Especificação", "Valor"}) {
            DataGridColumn col;
            col.caption = QString::fromUtf8(c);
            g->addColumn(col);
        }
        g->setFrozenColumns(2);
        QVector<DataGrid::Row> rows;
        for (int i = 0; i < 30; ++i) rows << DataGrid::Row{QString::number(i), QStringLiteral("linha"), QStringLiteral("x")};
        g->setRows(rows);
        janela.resize(600, 400);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto *frozen = g->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
        QVERIFY(frozen);
        for (int r : {0, 1, 20}) {
            QCOMPARE(frozen->rowHeight(r), g->rowHeight(r));
            QCOMPARE(frozen->rowViewportPosition(r), g->rowViewportPosition(r));
        }
    }

    // Scrolled sideways, the grid shows whole columns beside the frozen ones: never the right
    // end of a column cut by them.
    void colunasInteirasAoRolar()
    {
        QWidget janela;
        DataGrid *g = gradeDeMeses(janela, 2);
        g->setRows({DataGrid::Row(16, QStringLiteral("0,00"))});
        janela.resize(700, 300);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        QScrollBar *barra = g->horizontalScrollBar();
        QVERIFY(barra->maximum() > 0);
        for (int passo = 0; passo < 4; ++passo) {
            barra->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QApplication::processEvents();
            const int primeira = g->columnAt(0);
            QVERIFY(primeira >= 2);
            QCOMPARE(g->columnViewportPosition(primeira), 0);
        }
        for (int valor : {barra->maximum() / 2 + 7, barra->maximum(), 13}) { // the bar set anywhere
            barra->setValue(valor);
            QApplication::processEvents();
            QCOMPARE(g->columnViewportPosition(g->columnAt(0)), 0);
        }
        // At the end, the last column shows whole.
        barra->setValue(barra->maximum());
        QApplication::processEvents();
        QVERIFY(g->columnViewportPosition(15) + g->columnWidth(15) <= g->viewport()->width());
    }

    // After Ctrl+End (the grid scrolled to the last cell), Home shows the row's start again,
    // with and without frozen columns.
    void fimEInicioDaLinha_data()
    {
        QTest::addColumn<int>("congeladas");
        QTest::addColumn<int>("larguraDaUltima"); // twips; 0 the caption's width
        QTest::newRow("none frozen") << 0 << 0;
        QTest::newRow("two frozen") << 2 << 0;
        QTest::newRow("two frozen, a wide last column") << 2 << 3000;
    }
    void fimEInicioDaLinha()
    {
        QFETCH(int, congeladas);
        QFETCH(int, larguraDaUltima);
        QWidget janela;
        DataGrid *g = gradeDeMeses(janela, congeladas, larguraDaUltima);
        g->setAllowAddNew(true);
        g->setRows({DataGrid::Row(16, QStringLiteral("0,00")), DataGrid::Row(16, QStringLiteral("1,00"))});
        janela.resize(700, 300);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        g->setFocus();
        QVERIFY(g->setCurrentCell(0, 0));
        QTest::keyClick(g, Qt::Key_End, Qt::ControlModifier);
        QApplication::processEvents();
        QCOMPARE(g->currentColumn(), 15);
        QVERIFY(g->horizontalScrollBar()->value() > 0);
        // The last column shows whole.
        QVERIFY2(g->columnViewportPosition(15) + g->columnWidth(15) <= g->viewport()->width(),
                 qPrintable(QStringLiteral("%1 + %2 > %3").arg(g->columnViewportPosition(15)).arg(g->columnWidth(15)).arg(g->viewport()->width())));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QApplication::processEvents();
        QCOMPARE(g->currentColumn(), 0);
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
        QCOMPARE(g->columnViewportPosition(congeladas), 0);
    }
};

// Rows typed on the new-row line (from its frozen key to its last cell, far to the right) and
// committed with Down, one after the other, until the grid scrolls: at every move the frozen
// columns stand row by row beside the others, the row being typed included (never a few pixels
// off until the next move).
class TestDataGridCongeladasLinhaNova : public QObject {
    Q_OBJECT
    // A new row begins in the frozen key column, as in a register.
    struct NaChave : DataGridEvents {
        int newRowColumn(const DataGrid &) override { return 1; }
    };

private slots:
    void linhasAlinhadasAoDescer()
    {
        // Declared before the window: the grid's open editor commits through it while the
        // window closes.
        NaChave eventos;
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *g = new DataGrid(&janela);
        layout->addWidget(g);
        FormataGridEX(&janela);
        // Wider together than the window: the grid scrolls sideways too.
        for (const char *c : {"Bim.", "Nº Empenho", "Nº Processo", "Nome Credor", "Data", "Valor"}) {
            DataGridColumn col;
            col.caption = QString::fromUtf8(c);
            col.hidden = col.caption == QLatin1String("Bim.");
            col.widthTwips = 3000;
            g->addColumn(col);
        }
        g->setFrozenColumns(2);
        g->setAllowAddNew(true);
        g->setEvents(&eventos);
        QVector<DataGrid::Row> rows;
        for (int i = 0; i < 8; ++i)
            rows << DataGrid::Row{QString(), QString::number(i), QStringLiteral("p"), QStringLiteral("c"), QString(), QString()};
        g->setRows(rows);
        // A height that is no whole number of rows: the last row shown is cut.
        janela.resize(600, 287);
        janela.show();
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto *frozen = g->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
        QVERIFY(frozen);
        g->setFocus();
        QVERIFY(g->setCurrentCell(g->rowCount() - 1, 1));
        QStringList fora;
        const auto confere = [&](const QString &quando) {
            // As the views are painted: once their pending layouts have run.
            QApplication::processEvents();
            const int r = g->currentRow();
            if (frozen->rowViewportPosition(r) != g->rowViewportPosition(r))
                fora << QStringLiteral("%1: row %2 at %3 beside %4")
                            .arg(quando)
                            .arg(r)
                            .arg(frozen->rowViewportPosition(r))
                            .arg(g->rowViewportPosition(r));
        };
        for (int passo = 0; passo < 12; ++passo) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            QCOMPARE(g->currentRow(), g->rowCount());
            QCOMPARE(g->currentColumn(), 1);
            confere(QStringLiteral("Down %1").arg(passo));
            for (const char c : QByteArray::number(100 + passo)) QTest::keyClick(QApplication::focusWidget(), c);
            confere(QStringLiteral("typed %1").arg(passo));
            // The row's last cell, far to the right, before the next Down.
            QVERIFY(g->setCurrentCell(g->rowCount(), 5));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_9);
            confere(QStringLiteral("last cell %1").arg(passo));
        }
        QVERIFY(g->verticalScrollBar()->value() > 0);
        QVERIFY2(fora.isEmpty(), qPrintable(fora.join(u'\n')));
    }
};

// Column widths: every heading fits in its column, and a column declared to take the free width
// takes what the others leave of the grid.
class TestDataGridLarguras : public QObject {
    Q_OBJECT
private slots:
    void cabecalhosCabem()
    {
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *g = new DataGrid(&janela);
        layout->addWidget(g);
        FormataGridEX(&janela);
        for (const char *c : {"Codigo", "Emp. Até o Bimestre", "Liq. Exercício"}) {
            DataGridColumn col;
            col.caption = QString::fromUtf8(c);
            col.widthTwips = 900;
            g->addColumn(col);
        }
        janela.resize(900, 300);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const QFontMetrics fm(g->horizontalHeader()->font());
        for (int c = 0; c < 3; ++c)
            QVERIFY2(g->columnWidth(c) >= fm.horizontalAdvance(g->model()->headerData(c, Qt::Horizontal).toString()) + 8,
                     qPrintable(QString::number(c)));
    }

    void colunaQueOcupaOEspacoLivre()
    {
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *g = new DataGrid(&janela);
        layout->addWidget(g);
        for (const char *c : {"Codigo", "Descricao", "Valor"}) {
            DataGridColumn col;
            col.caption = QString::fromUtf8(c);
            col.widthTwips = 1500;
            col.stretch = QByteArray(c) == "Descricao";
            g->addColumn(col);
        }
        g->setRows({DataGrid::Row{QStringLiteral("1"), QStringLiteral("Dedução da Receita para Formação do FUNDEF"),
                                  QStringLiteral("0,00")}});
        janela.resize(1000, 300);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        const int ocupado = g->columnWidth(0) + g->columnWidth(1) + g->columnWidth(2);
        QCOMPARE(ocupado, g->viewport()->width());
        const int antes = g->columnWidth(1);
        janela.resize(1200, 300);
        QApplication::processEvents();
        QTRY_COMPARE(g->columnWidth(1), antes + 200);
        // Narrower than the columns ask: the column keeps its declared width (the grid scrolls).
        janela.resize(250, 300);
        QApplication::processEvents();
        QTRY_COMPARE(g->columnWidth(1), twips(1500));
    }
};

KOVA_TEST_CLASS(TestDataGridCongeladas)
KOVA_TEST_CLASS(TestDataGridCongeladasLinhaNova)
KOVA_TEST_CLASS(TestDataGridLarguras)
#include "test_datagrid_congeladas.moc"
