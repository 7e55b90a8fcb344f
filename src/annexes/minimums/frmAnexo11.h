#pragma once
// Annex XI, revenue and expense on the maintenance and development of teaching: a statement
// window over the annex's sheet (Anexo11Dados.h) whose revenue and expense rows are shown in
// two grids (GridRecEduca, GridDespEduca) and its deductions, sub-functions and limits in boxes
// and labels. A committed grid row changes only the window; "&Gravar" stores the whole bimester
// in one transaction. A municipal body's bimester is rebuilt from annexes I and II at every
// opening.
#include "Anexo11Dados.h"
#include "TextBoxAnnex.h"

#include <memory>

namespace kova {

class DataGrid;

class frmAnexo11 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo11(QWidget *parent = nullptr);
    ~frmAnexo11() override;

    DataGrid *GridRecEduca() const;
    DataGrid *GridDespEduca() const;
    // Municipal layout: the bimester's rows rebuilt from annexes I and II; false (the standard
    // error box shown) when it fails.
    bool importaanexo1();

    struct Grades;

private:
    frmAnexo11(std::shared_ptr<Grades> grades, QWidget *parent);
    static StatementSpec definicao(const std::shared_ptr<Grades> &grades);
    std::shared_ptr<Grades> m_grades;
};

} // namespace kova
