#pragma once
// Annex XXII-A, the summary of the budget execution report: five pages of figures gathered, each
// time the window opens, from the statements of the bimester (Anexo22aDados.h). The balances of
// previous years and the two targets are typed; leaving one recomputes the deficit or surplus
// and the results against their targets. "Gravar" stores the balances and the report's staging
// row; closing the window always stores both, without asking.
#include "TextBoxAnnex.h"

namespace kova {

class frmAnexo22a : public TextBoxAnnex {
    Q_OBJECT
public:
    explicit frmAnexo22a(QWidget *parent = nullptr);
    static StatementSpec definicao();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace kova
