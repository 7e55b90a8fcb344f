#pragma once
// The lock on the open body's folder. While a body is open this program holds it, so that another
// program (a second installation, a shared folder, a link) finds the body in use and touches
// nothing there. It moves with the open body and is released when the body is closed.
#include <QString>

namespace kova {

class FolderLock;

// Name of the lock file in a body's folder.
inline const QString kTravaOrgao = QStringLiteral("orgao.lock");

enum class Trava { Travada, EmUso, Falha };

// Takes the lock of a body's folder (kept when this program holds it already). A lock written on
// another machine is taken over when the user says so, in a question that names the machine and
// since when. EmUso: another program holds it (the user was told which machine has had it since
// when), or the user kept it for that machine. Falha: the lock cannot be made (a folder missing
// or read-only), the failure record says why.
Trava TravaPastaOrgao(const QString &pasta);
// Where and since when the holder of a lock took it: "no computador 'X' desde dd/MM/yyyy às HH:mm".
QString DonoDaTrava(const FolderLock &trava);
// True when this program holds the lock of that folder.
bool PastaOrgaoTravada(const QString &pasta);
// Releases the lock of one body folder, when this program holds it.
void LiberaPastaOrgao(const QString &pasta);
// Releases the locks of every body folder but the one given (with none given, all of them).
void LiberaPastasOrgao(const QString &manter = QString());

} // namespace kova
