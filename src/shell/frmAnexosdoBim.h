#pragma once
// The annexes due in the current bimester, shown after every login and change of body or period.
#include <QDialog>

class QLabel;
class QTableWidget;

namespace kova {

class frmAnexosdoBim : public QDialog {
    Q_OBJECT
public:
    explicit frmAnexosdoBim(QWidget *parent = nullptr);

    QLabel *lblorgao = nullptr;
    QLabel *lblbimestre = nullptr;
    QLabel *lblmensagem = nullptr;
    QTableWidget *grd = nullptr;

    void cmdOk_Click();

private:
    void PreencheLista();
    void ajustaTamanho();
};

} // namespace kova
