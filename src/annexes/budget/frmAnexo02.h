#pragma once
// Annex II: one line per function code and bimester, typed or composed in the function-code
// picker; a code that had a line in the previous bimester brings its allotments and year's
// amounts along; the year's amounts add the earlier bimesters; every deletion reads the grid anew.
#include "GradeDespesa.h"
#include "GridAnnex.h"

namespace kova {

class frmAnexo02 : public GridAnnexWindow {
    Q_OBJECT
public:
    explicit frmAnexo02(QWidget *parent = nullptr);
    static GridAnnexSpec definicao();

    // The look-ups of a code entered in the row: the code checked against the catalogues (an
    // invalid one is refused and emptied), its description and the previous bimester's line.
    static void codigoAlterado(GridRow &r);
};

} // namespace kova
