#pragma once
// A body opened in a given period, with helpers to open annex windows as the menu does and to
// read the body database back.
#include "Fixture.h"

#include <QList>
#include <QVariantList>
#include <QWidget>
#include <memory>

namespace kova {
class DataGrid;
}

namespace kova::test {

// Types a grid cell's text into its editor and commits it to the row, as leaving the cell does.
bool digita(DataGrid *grid, int row, int col, const QString &text);

class BudgetFixture {
public:
    // A fresh installation with a body (P001 unless another is named) whose open period is
    // `periodo`.
    bool abre(const QString &periodo, const QString &sigla = QStringLiteral("P001"));
    void fecha();
    Installation &inst() { return *m_inst; }

    // Runs a statement on the body database through the program's connection.
    static bool exec(const QString &sql, const QVariantList &binds = {});
    // Every row of a query on the body database.
    static QList<QVariantList> rows(const QString &sql, const QVariantList &binds = {});

    // Shows a window, waits until it is on screen and active.
    static bool mostra(QWidget *w);

private:
    std::unique_ptr<Installation> m_inst;
};

} // namespace kova::test
