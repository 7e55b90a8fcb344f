#pragma once
// Annex IV: revenues and expenses of the own pension scheme of the servants (RPPS), five pages.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo04 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo04(QWidget *parent = nullptr);
    static StatementSpec definicao();
};

} // namespace kova
