#pragma once
// The annex I revenue report: the synthetic model (national treasury standard, one line per
// group of the revenue chart, from the work table tabReceitaTemp) or the analytic model (the
// bimester's revenue rows), with the subtotals net of deductions.
#include <QWidget>

class QRadioButton;

namespace kova {

class ControlesRelatorio;

class frmRelAnexo1R : public QWidget {
    Q_OBJECT
public:
    explicit frmRelAnexo1R(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void cmdOk_Click();

    ControlesRelatorio *m_controles;
    QRadioButton *OptSintetico;
    QRadioButton *OptAnalitico;
};

} // namespace kova
