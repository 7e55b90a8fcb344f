#pragma once
// Annex I expense: one line per economic expense code and bimester, typed or composed in the
// expense-code picker; the year's amounts add the earlier bimesters, the allotments come from
// bimester 01, and the row check keeps the amounts in order and the contingency reserve at zero.
#include "GradeDespesa.h"
#include "GridAnnex.h"

namespace kova {

class frmAnexo1D : public GridAnnexWindow {
    Q_OBJECT
public:
    explicit frmAnexo1D(QWidget *parent = nullptr);
    static GridAnnexSpec definicao();

    // The look-ups of a code entered in the row: description, the year's amounts and, outside
    // bimester 01, the allotments of bimester 01.
    static void codigoAlterado(GridRow &r);
};

} // namespace kova
