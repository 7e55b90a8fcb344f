#pragma once
// Annex VI: the primary result, built from annex I at every opening.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo06 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo06(QWidget *parent = nullptr);
    static StatementSpec definicao();
    // Columns a to c from annex I, column d from the previous year, lines 36 and 39 from the
    // first bimester. Only the opening calls it; false when a query fails.
    bool importaanexo1();
};

} // namespace kova
