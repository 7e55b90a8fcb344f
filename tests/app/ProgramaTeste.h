#pragma once
// The whole program for the tests of every window: a body with every annex due, and every window
// registered as the composition root registers them.
#include "DataGrid.h"
#include "Desktop.h"
#include "Fixture.h"
#include "MenuTeste.h"
#include "Registro.h"

#include <QApplication>
#include <QMenu>
#include <QObject>
#include <QStringList>
#include <QTest>
#include <memory>

namespace kova::test {

// A fresh installation whose body (P001, bimester 01) owes all 28 slots; nullptr when it could
// not be set up.
inline std::unique_ptr<Installation> programaCompleto()
{
    auto inst = std::make_unique<Installation>();
    if (!inst->ok()) return nullptr;
    inst->addBody();
    if (!inst->openBody()) return nullptr;
    QStringList devidos;
    for (int s = 1; s <= 28; ++s) devidos << QStringLiteral("%1").arg(s, 2, 10, QLatin1Char('0'));
    if (!preparaMenu(devidos)) return nullptr;
    clearModalScripts();
    registraJanelas();
    return inst;
}

// The menu open now, or nullptr.
inline QMenu *menuAberto() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// A cell of a grid clicked as the user does (a frozen column lies in the grid's frozen view).
inline bool clicaCelula(DataGrid *g, int row, int col)
{
    QTableView *vista = g;
    if (col < g->frozenColumns()) vista = g->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
    if (!vista) return false;
    static_cast<QTableView *>(g)->scrollTo(g->model()->index(row, col));
    const QRect celula = vista->visualRect(g->model()->index(row, col));
    if (celula.isEmpty()) return false;
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, celula.center());
    return g->currentRow() == row && g->currentColumn() == col;
}

// A test class over the whole program: each test function gets a fresh complete installation,
// and leaves no dialog to a script nobody wrote.
class TesteDoPrograma : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<Installation> inst;

private slots:
    void init()
    {
        inst = programaCompleto();
        QVERIFY(inst);
    }
    void cleanup()
    {
        // The installation goes whatever the case left, so that the next case starts afresh.
        const int semRoteiro = unscriptedModalRuns();
        clearModalScripts();
        inst.reset();
        QCOMPARE(semRoteiro, 0);
    }
};

} // namespace kova::test
