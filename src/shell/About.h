#pragma once
#include <QDialog>

class QLabel;

namespace kova {

// The about box: program, version, team, the court's address and system information.
class About : public QDialog {
    Q_OBJECT
public:
    explicit About(QWidget *parent = nullptr);
    QLabel *lblVersion = nullptr;
    void StartSysInfo();
    void abreEndereco();
};

// The support box: how to reach the court's support.
class frmFaleVKT : public QDialog {
    Q_OBJECT
public:
    explicit frmFaleVKT(QWidget *parent = nullptr);
};

} // namespace kova
