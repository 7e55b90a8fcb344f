#pragma once
// The expense-code picker: economic category, expense group (of the chosen category), modality
// of application and expense element compose the six-digit code. Annex I expense and the
// registers that take an expense element call it.
#include "SeletorCodigo.h"

namespace kova {

class frmAnexo1D_Codigo : public SeletorCodigo {
    Q_OBJECT
public:
    explicit frmAnexo1D_Codigo(QWidget *parent = nullptr);

    QComboBox *cmbCatEconom = nullptr;
    QComboBox *cmbGrupoDesp = nullptr;
    QComboBox *cmbModalAplic = nullptr;
    QComboBox *cmbElemDesp = nullptr;

    // Opens the picker modally: the six-digit code chosen, or "" when nothing was chosen.
    static QString escolhe(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The group list holds the groups of the chosen category.
    void cmbCatEconom_Click();
};

} // namespace kova
