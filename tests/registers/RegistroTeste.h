#pragma once
// A body in bimester 200402 with one register window at a time, driven with real keys: cells
// typed into their editors, rows committed by leaving them, tabs clicked.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Messages.h"
#include "Register.h"
#include "State.h"
#include "TestMain.h"
#include "Typing.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace kova::test {

class RegistroTeste : public QObject {
    Q_OBJECT
protected:
    BudgetFixture fx;
    std::unique_ptr<MessageRecorder> rec;
    QList<QPointer<RegisterWindow>> janelas;

    // Shows a register window and keeps it until the case ends.
    template <typename W> W *abre()
    {
        auto *w = new W;
        janelas << w;
        if (!BudgetFixture::mostra(w)) return nullptr;
        return w;
    }
    static bool exec(const QString &sql, const QVariantList &binds = {}) { return BudgetFixture::exec(sql, binds); }
    static QList<QVariantList> rows(const QString &sql, const QVariantList &binds = {}) { return BudgetFixture::rows(sql, binds); }

    // Clicks a tab as the user does.
    static void clicaAba(RegisterWindow *w, int aba)
    {
        QTabBar *bar = w->SSTab1->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(aba).center());
        QApplication::processEvents();
    }
    // Types a cell of a row (its editor opened by the first key) and leaves it with Tab.
    static bool celula(DataGrid *g, int row, int col, const QString &text)
    {
        if (!g->setCurrentCell(row, col)) return false;
        g->setFocus();
        if (text.isEmpty()) {
            if (!key(Qt::Key_F2)) return false;
            if (auto *e = qobject_cast<QLineEdit *>(g->cellEditor())) e->clear();
        } else if (!type(text)) {
            return false;
        }
        g->commitCellEditor();
        return true;
    }
    // Picks an item of a value-list cell by its shown text, with the keyboard.
    static bool escolhe(DataGrid *g, int row, int col, const QString &shown)
    {
        if (!g->setCurrentCell(row, col)) return false;
        g->setFocus();
        if (!key(Qt::Key_F2)) return false;
        auto *cb = qobject_cast<QComboBox *>(g->cellEditor());
        if (!cb) return false;
        const int i = cb->findText(shown);
        if (i < 0) return false;
        while (cb->currentIndex() != i)
            if (!key(cb->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up)) return false;
        g->commitCellEditor();
        return true;
    }
    // Types the cells of a new row ({column, text}) and commits it with Down.
    static bool linhaNova(DataGrid *g, const QList<QPair<int, QString>> &cells)
    {
        const int r = g->rowCount();
        for (const auto &[col, text] : cells)
            if (!celula(g, r, col, text)) return false;
        return g->setCurrentCell(r, cells.first().first) && key(Qt::Key_Down);
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200402")));
        rec = std::make_unique<MessageRecorder>();
        clearModalScripts();
    }
    void cleanup()
    {
        for (const QPointer<RegisterWindow> &w : std::as_const(janelas)) delete w.data();
        janelas.clear();
        QVERIFY2(!rec || rec->unexpectedQuestions() == 0, "a question nobody expected");
        QVERIFY2(unscriptedModalRuns() == 0, "a dialog nobody expected");
        rec.reset();
        fx.fecha();
        gNumeroProcesso.clear();
    }
};

} // namespace kova::test
