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
    static DataGrid *gradeDeMeses(QWidget &janela, int congeladas)
    {
        auto *layout = new QVBoxLayout(&janela);
        auto *g = new DataGrid(&janela);
        layout->addWidget(g);
        for (int c = 0; c < 16; ++c) {
            DataGridColumn col;
            col.caption = QStringLiteral("%1/2004").arg(c, 2, 10, QLatin1Char('0'));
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
        QTest::newRow("none frozen") << 0;
        QTest::newRow("two frozen") << 2;
    }
    void fimEInicioDaLinha()
    {
        QFETCH(int, congeladas);
        QWidget janela;
        DataGrid *g = gradeDeMeses(janela, congeladas);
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QApplication::processEvents();
        QCOMPARE(g->currentColumn(), 0);
        QCOMPARE(g->horizontalScrollBar()->value(), 0);
        QCOMPARE(g->columnViewportPosition(congeladas), 0);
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
KOVA_TEST_CLASS(TestDataGridLarguras)
#include "test_datagrid_congeladas.moc"
