// The pages of a master/detail register by keyboard: Ctrl+Tab and Ctrl+Shift+Tab change the page
// from inside its grid (the cell's editor open or not), and the keys then go to the new page.
#include "RegistroTeste.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmAnexo25.h"

using namespace kova;
using namespace kova::test;

class TestAbasTeclado : public RegistroTeste {
    Q_OBJECT

    template <typename W> void trocaPagina(bool comEditor)
    {
        W *w = abre<W>();
        QVERIFY(w);
        QVERIFY(w->SSTab1 && w->SSTab1->count() > 1);
        DataGrid *g = w->grade(0);
        g->setFocus();
        int c = 0;
        while (c < g->columnCountDefined() && (g->isColumnHidden(c) || g->column(c).editKind == GridEditKind::None)) ++c;
        QVERIFY(g->setCurrentCell(g->rowCount(), c));
        if (comEditor) {
            QVERIFY(key(Qt::Key_F2));
            QVERIFY(g->cellEditor());
        }
        // Annex XXV's renderings page asks for the process when no advance is current: left
        // unanswered here.
        bool perguntado = false;
        if (std::is_same_v<W, frmAnexo25>) queueModalScript([&perguntado](QDialog &) { perguntado = true; });
        QVERIFY(key(Qt::Key_Tab, Qt::ControlModifier));
        QCOMPARE(perguntado, (std::is_same_v<W, frmAnexo25>));
        QCOMPARE(w->SSTab1->currentIndex(), 1);
        QVERIFY(w->SSTab1->currentWidget()->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier));
        QCOMPARE(w->SSTab1->currentIndex(), 0);
        delete w;
    }

private slots:
    void ctrlTabChangesThePage_data()
    {
        QTest::addColumn<int>("janela");
        QTest::addColumn<bool>("comEditor");
        for (int j : {13, 14, 25})
            for (bool e : {false, true})
                QTest::addRow("%d%s", j, e ? " editing" : "") << j << e;
    }
    void ctrlTabChangesThePage()
    {
        QFETCH(int, janela);
        QFETCH(bool, comEditor);
        if (janela == 13) trocaPagina<frmAnexo13>(comEditor);
        else if (janela == 14) trocaPagina<frmAnexo14>(comEditor);
        else trocaPagina<frmAnexo25>(comEditor);
    }
};

KOVA_TEST_CLASS(TestAbasTeclado)

#include "test_abas_teclado.moc"
