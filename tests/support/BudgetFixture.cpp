/*
 * Opens a body through a whole Installation, as the program does, and checks that it landed in the
 * requested period. exec and rows then run on the program's own body connection, and the free
 * helpers drive grids and windows through real input and events.
 */
#include "BudgetFixture.h"

#include "BodyFixture.h"
#include "DataGrid.h"
#include "Database.h"
#include "Typing.h"
#include "State.h"

#include <QApplication>
#include <QTest>

namespace kova::test {

bool BudgetFixture::abre(const QString &periodo, const QString &sigla)
{
    m_inst = std::make_unique<Installation>();
    if (!m_inst->ok()) return false;
    m_inst->addBody(sigla, QStringLiteral("10001"), true, periodo);
    // The body is registered and opened under code 10001. Success also needs the program's
    // reference period to equal the one asked for.
    return m_inst->openBody(sigla, QStringLiteral("10001")) && gBimReferencia == periodo;
}

void BudgetFixture::fecha() { m_inst.reset(); }

bool BudgetFixture::exec(const QString &sql, const QVariantList &binds) { return execOn(dbOrgao(), sql, binds); }

QList<QVariantList> BudgetFixture::rows(const QString &sql, const QVariantList &binds) { return rowsOf(dbOrgao(), sql, binds); }

bool digita(DataGrid *grid, int row, int col, const QString &text)
{
    // Nothing is committed when the cell cannot be made current or the typing fails.
    if (!grid->setCurrentCell(row, col) || !type(text)) return false;
    grid->commitCellEditor();
    return true;
}

bool BudgetFixture::mostra(QWidget *w)
{
    w->resize(1200, 700);
    w->show();
    // Gives false without activating when the window never becomes exposed.
    if (!QTest::qWaitForWindowExposed(w)) return false;
    w->activateWindow();
    QApplication::processEvents();
    return true;
}

} // namespace kova::test
