#pragma once
// The function-code picker: function and sub-function compose the five-digit code. Annex II and
// the register of voluntary transfers call it.
#include "SeletorCodigo.h"

namespace kova {

class frmAnexo02_Codigo : public SeletorCodigo {
    Q_OBJECT
public:
    explicit frmAnexo02_Codigo(QWidget *parent = nullptr);

    QComboBox *cmbFuncao = nullptr;
    QComboBox *cmbSubFuncao = nullptr;

    // Opens the picker modally: the five-digit code chosen, or "" when nothing was chosen.
    static QString escolhe(QWidget *parent = nullptr);
};

} // namespace kova
