#pragma once
// The login window: a child of the main window, shown at start and after a logoff.
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kova {

class Identify : public QWidget {
    Q_OBJECT
public:
    explicit Identify(QWidget *parent = nullptr);

    QLineEdit *txtUser = nullptr;
    QLineEdit *txtSenha = nullptr;
    QPushButton *Command1 = nullptr; // "&Ok"
    QPushButton *Command2 = nullptr; // "&Fechar"

    // The login itself; true when a user logged in.
    bool EfetuaLogin();

signals:
    void loggedIn();
    void closeProgram();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
};

} // namespace kova
