#pragma once
// Annex XVIII: credit operations realised up to the reporting period, their share of the net
// current revenue and the limits of the Federal Senate.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo18 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo18(QWidget *parent = nullptr);
    static StatementSpec definicao(const QString &tipoMenu);
};

} // namespace kova
