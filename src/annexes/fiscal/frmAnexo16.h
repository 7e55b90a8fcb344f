#pragma once
// Annex XVI: consolidated net debt, in the quadrimester layout (frmAnexo16: the previous year
// and up to the 1st, 2nd and 3rd quadrimester) and the semester layout (frmAnexo16mn: the
// previous year and up to the 1st and 2nd semester).
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo16 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo16(QWidget *parent = nullptr);
    // The window of a layout for the body (code) whose debt it states.
    static StatementSpec definicao(bool quadrimestral, const QString &codigoOrgao);

protected:
    frmAnexo16(bool quadrimestral, QWidget *parent);
};

class frmAnexo16mn : public frmAnexo16 {
    Q_OBJECT
public:
    explicit frmAnexo16mn(QWidget *parent = nullptr);
};

} // namespace kova
