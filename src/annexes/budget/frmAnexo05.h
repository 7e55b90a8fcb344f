#pragma once
// Annex V: the nominal result statement, the reference member of the text-box annexes.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo05 : public TextBoxAnnex {
    Q_OBJECT
public:
    enum Coluna { A, B, C };
    explicit frmAnexo05(QWidget *parent = nullptr);
    static StatementSpec definicao();
};

} // namespace kova
