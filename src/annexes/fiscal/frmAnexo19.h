#pragma once
// Annex XIX: cash availability against the financial obligations, before and after the
// inscription of the unprocessed unpaid commitments, the pension scheme, and the result.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo19 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo19(QWidget *parent = nullptr);
    static StatementSpec definicao();
};

} // namespace kova
