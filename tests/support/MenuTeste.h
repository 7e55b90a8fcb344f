#pragma once
// The real main window for the annex tests: the body's due schedule, the login of ADMIN and the
// child window that a menu item opened.
#include <QString>
#include <QStringList>

class QWidget;

class QMdiSubWindow;

namespace kova {
class frmMenu;
}

namespace kova::test {

// The password that preparaMenu gives ADMIN.
QString senhaDeTeste();
// A stored hash of the password (argon2id, the form the program stores and the login checks),
// made once per process at the hash's least cost: a test's set-up then costs neither the hash
// nor, at the login, the check of a hash made at the program's cost (each a large share of a
// processor under load). The program's own hashes are tested apart.
QString hashDeTeste(const QString &senha = senhaDeTeste());

// ADMIN gets a known password, the body the menu type (by default "A") and the given slots
// ("03", "04"...) due in every bimester of that type. Call after the body is open.
bool preparaMenu(const QStringList &slotsDevidos, const QString &tipoMenu = QStringLiteral("A"));
// Logs ADMIN in on the shown main window (the due-annex window is accepted); true when logged in.
bool entraComoAdmin(frmMenu &m);
// Logs a user in with the given password, typed into the login window as a user does.
bool entra(frmMenu &m, const QString &usuario, const QString &senha = senhaDeTeste());

// The real main window as the menu tests use it: shown on the screen at 1200 x 700 and active.
bool mostraMenu(frmMenu &m);
// The same with a user logged in (ADMIN with the password of preparaMenu, unless another is
// named), the main window the active window again once the due-annex window is gone; true when
// the user is logged in.
bool abreMenu(frmMenu &m, const QString &usuario = QStringLiteral("ADMIN"), const QString &senha = senhaDeTeste());
// The MDI frame of the open child window of that name, or nullptr.
QMdiSubWindow *moldura(frmMenu &m, const QString &nome);
// The child window that the main window opens by its registered name, made the active one of its
// frame, once the keys are in it; nullptr when it did not open or never got the keys.
QWidget *abreAtiva(frmMenu &m, const QString &nome);

} // namespace kova::test
