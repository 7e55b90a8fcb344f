#pragma once
// The problem list of a submission run: one row per problem found by the checks, printable
// through the report "problemas.rpt".
#include "Problemas.h"

#include <QDialog>

class QTableWidget;
class QPushButton;

namespace kova {

class frmProblemas : public QDialog {
    Q_OBJECT
public:
    explicit frmProblemas(QWidget *parent = nullptr);

    void AdicionaProblema(const Problema &problema);
    void AdicionaProblemas(const ListaProblemas &problemas);
    // Copies the rows into tabProblemas and shows the problem report.
    bool ImprimeProblemas();

private:
    QTableWidget *m_grid;
    ListaProblemas m_problemas; // the grid's rows
};

} // namespace kova
