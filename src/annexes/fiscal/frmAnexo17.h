#pragma once
// Annex XVII: guarantees and counter-guarantees, in the quadrimester layout (frmAnexo17: the
// previous year and up to the 1st, 2nd and 3rd quadrimester) and the semester layout
// (frmAnexo17mn: the previous year and up to the 1st and 2nd semester).
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo17 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo17(QWidget *parent = nullptr);
    static StatementSpec definicao(bool quadrimestral);

protected:
    frmAnexo17(bool quadrimestral, QWidget *parent);
};

class frmAnexo17mn : public frmAnexo17 {
    Q_OBJECT
public:
    explicit frmAnexo17mn(QWidget *parent = nullptr);
};

} // namespace kova
