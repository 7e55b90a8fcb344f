#pragma once
// Annex X: revenue from the sale of assets and the application of the resources.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo10 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo10(QWidget *parent = nullptr);
    static StatementSpec definicao();
};

} // namespace kova
