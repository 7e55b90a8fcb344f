// The frozen columns of a grid stay row by row beside the others, also after the common grid
// look has given the grid another font.
#include "DataGrid.h"
#include "Rotinas.h"
#include "TestMain.h"

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

using namespace kova;

class TestDataGridCongeladas : public QObject {
    Q_OBJECT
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
};

KOVA_TEST_CLASS(TestDataGridCongeladas)
#include "test_datagrid_congeladas.moc"
