#pragma once
// Annex XII, revenue from taxes and expense on health: one statement shown by two windows,
// frmAnexo12 for the state government ("G001") and frmAnexo12mun for every other body. The two
// differ only as data: their rows and captions here, their derivations, check and schedule
// target in the figures (Anexo12Dados.h).
#include "Anexo12Dados.h"
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo12 : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo12(QWidget *parent = nullptr);
    // The window of a layout.
    static StatementSpec definicao(anexo12::Esfera esfera);
};

class frmAnexo12mun : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo12mun(QWidget *parent = nullptr);
};

} // namespace kova
