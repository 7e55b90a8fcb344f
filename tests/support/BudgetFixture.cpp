#include "BudgetFixture.h"

#include "DataGrid.h"
#include "Database.h"
#include "Typing.h"
#include "State.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace kova::test {

bool BudgetFixture::abre(const QString &periodo, const QString &sigla)
{
    m_inst = std::make_unique<Installation>();
    if (!m_inst->ok()) return false;
    m_inst->addBody(sigla, QStringLiteral("10001"), true, periodo);
    return m_inst->openBody(sigla, QStringLiteral("10001")) && gBimReferencia == periodo;
}

void BudgetFixture::fecha() { m_inst.reset(); }

bool BudgetFixture::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(dbOrgao());
    q.prepare(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        qWarning("fixture SQL failed: %s (%s)", qPrintable(q.lastError().text()), qPrintable(sql));
        return false;
    }
    return true;
}

QList<QVariantList> BudgetFixture::rows(const QString &sql, const QVariantList &binds)
{
    QList<QVariantList> out;
    QSqlQuery q(dbOrgao());
    q.prepare(sql);
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    if (!q.exec()) {
        qWarning("fixture query failed: %s (%s)", qPrintable(q.lastError().text()), qPrintable(sql));
        return out;
    }
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

bool digita(DataGrid *grid, int row, int col, const QString &text)
{
    if (!grid->setCurrentCell(row, col) || !type(text)) return false;
    grid->commitCellEditor();
    return true;
}

bool BudgetFixture::mostra(QWidget *w)
{
    w->resize(1200, 700);
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return false;
    w->activateWindow();
    QApplication::processEvents();
    return true;
}

} // namespace kova::test
