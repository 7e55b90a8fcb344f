#pragma once
// The annex report window: its caption ("Relatório - " and the annex) names the report; "&Ok"
// checks the period, picks the template, selects the bimester's rows, fills the work table of
// annexes III and XXII-B and shows the report on the screen or sends it to the printer. The
// window stays open for further reports.
#include <QDialog>

namespace kova {

class ControlesRelatorio;
class Report;

class frmRelatorios : public QDialog {
    Q_OBJECT
public:
    explicit frmRelatorios(QWidget *parent = nullptr);

private:
    void cmdOk_Click();
    // From the caption: the template, the selection and the annex's formulas, after the
    // preparation of its work table. false when nothing is to run (the failure was shown).
    bool SelecionaRelatorio(Report &r);

    ControlesRelatorio *m_controles;
    QString m_chave; // the chosen period key
};

} // namespace kova
