#pragma once
// The real main window for the annex tests: the body's due schedule, the login of ADMIN and the
// child window that a menu item opened.
#include <QString>
#include <QStringList>

class QMdiSubWindow;

namespace kova {
class frmMenu;
}

namespace kova::test {

// ADMIN gets a known password, the body the menu type (by default "A") and the given slots
// ("03", "04"...) due in every bimester of that type. Call after the body is open.
bool preparaMenu(const QStringList &slotsDevidos, const QString &tipoMenu = QStringLiteral("A"));
// Logs ADMIN in on the shown main window (the due-annex window is accepted); true when logged in.
bool entraComoAdmin(frmMenu &m);
// The MDI frame of the open child window of that name, or nullptr.
QMdiSubWindow *moldura(frmMenu &m, const QString &nome);

} // namespace kova::test
