/*
 * Opens a test installation with one body in a given bimester and creates the tables of annexes V,
 * VII and IX in that body's database. It also offers helpers to run SQL, read result rows, type
 * into a grid cell and show a window. abre must succeed before exec or rows are used, since both
 * go to dbOrgao(). fecha drops the installation.
 */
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

namespace {
// Tables of annexes V, VII and IX until the body schema ships them.
const char *const kTabelas[] = {
    "CREATE TABLE IF NOT EXISTS tabAnexo05Movimento (BimReferencia TEXT(6) NOT NULL COLLATE NOCASE, "
    "Campo INTEGER NOT NULL, Em31DezAnoAnterior INTEGER, BimAnterior INTEGER, BimAtual INTEGER DEFAULT 0, "
    "PRIMARY KEY (BimReferencia, Campo))",
    "CREATE TABLE IF NOT EXISTS tabAnexo07Movimento (BimReferencia TEXT(6) NOT NULL COLLATE NOCASE, "
    "Codigo_Poder TEXT(1) COLLATE NOCASE, Orgao TEXT(50), Seq INTEGER NOT NULL, RPPInscritosExercAnt INTEGER, "
    "RPPInscritosExercRef INTEGER, RPPCancelados INTEGER, RPPPagos INTEGER, RPPAPagar INTEGER, RPNPInscritos INTEGER, "
    "RPNPCancelados INTEGER, RPNPPagos INTEGER, RPNPAPagar INTEGER, PRIMARY KEY (BimReferencia, Seq))",
    "CREATE TABLE IF NOT EXISTS tabAnexo07Poderes (Codigo TEXT(1) NOT NULL COLLATE NOCASE PRIMARY KEY, Descricao TEXT(50))",
    "INSERT OR IGNORE INTO tabAnexo07Poderes VALUES ('1','Executivo'),('2','Legislativo'),('3','Judiciario'),"
    "('4','Ministério Público')",
    "CREATE TABLE IF NOT EXISTS tabAnexo09Movimento (BimReferencia TEXT(6) NOT NULL COLLATE NOCASE, seq INTEGER NOT NULL, "
    "Exercicio TEXT(10), RecValor INTEGER, RecPercentPIB INTEGER, DespValor INTEGER, DespPercentPIB INTEGER, "
    "ResultadoValor INTEGER, ResultadoPercentPIB INTEGER, PRIMARY KEY (BimReferencia, seq))",
};
} // namespace

bool BudgetFixture::abre(const QString &periodo)
{
    // Any installation from an earlier abre is replaced here.
    m_inst = std::make_unique<Installation>();
    if (!m_inst->ok()) return false;
    m_inst->addBody(QStringLiteral("P001"), QStringLiteral("10001"), true, periodo);
    // Fails when the opened body's current bimester, gBimReferencia, differs from the period asked
    // for.
    if (!m_inst->openBody(QStringLiteral("P001"), QStringLiteral("10001")) || gBimReferencia != periodo) return false;
    // Statements run in array order, so tabAnexo07Poderes exists before its rows are inserted. IF
    // NOT EXISTS and OR IGNORE let a repeated run leave the tables and rows as they are.
    for (const char *sql : kTabelas)
        if (!exec(QString::fromUtf8(sql))) return false;
    return true;
}

void BudgetFixture::fecha() { m_inst.reset(); }

bool BudgetFixture::exec(const QString &sql, const QVariantList &binds)
{
    QSqlQuery q(dbOrgao());
    q.prepare(sql);
    // Binds are positional: value i fills the i-th placeholder.
    for (int i = 0; i < binds.size(); ++i) q.bindValue(i, binds[i]);
    // A failure is only logged, with the driver's text and the SQL, and reported as false.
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
    // A failed query returns an empty list, the same result as a query that finds no rows.
    if (!q.exec()) {
        qWarning("fixture query failed: %s (%s)", qPrintable(q.lastError().text()), qPrintable(sql));
        return out;
    }
    while (q.next()) {
        QVariantList row;
        // Each row holds every column of the result, in select order.
        for (int i = 0; i < q.record().count(); ++i) row << q.value(i);
        out << row;
    }
    return out;
}

bool digita(DataGrid *grid, int row, int col, const QString &text)
{
    // The editor is committed only when both the cell change and the typing succeed.
    if (!grid->setCurrentCell(row, col) || !type(text)) return false;
    grid->commitCellEditor();
    return true;
}

bool BudgetFixture::mostra(QWidget *w)
{
    w->resize(1200, 700);
    w->show();
    // Returns false when the window is never exposed. Activating it and processing pending events
    // lets simulated keys reach it afterwards.
    if (!QTest::qWaitForWindowExposed(w)) return false;
    w->activateWindow();
    QApplication::processEvents();
    return true;
}

} // namespace kova::test
