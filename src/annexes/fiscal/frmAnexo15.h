#pragma once
// Annex XV: personnel expense of the last twelve months against the net current revenue and
// the legal and prudential limits of the body's kind.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo15 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo15(QWidget *parent = nullptr);
    // The window of a body of that kind (TipoMenu) in the current period.
    static StatementSpec definicao(const QString &tipoMenu);
};

} // namespace kova
