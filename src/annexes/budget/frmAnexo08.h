#pragma once
// Annex VIII: credit-operation revenue against net capital expense.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo08 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo08(QWidget *parent = nullptr);
    static StatementSpec definicao();
};

} // namespace kova
