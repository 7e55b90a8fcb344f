#pragma once
// The program's name, folder, diskette folder and clock, with the overrides that tests use.
#include <QDateTime>
#include <QString>
#include <functional>

namespace kova {

// The program's name: the title of a message box that gives none of its own, and the name a
// message gives the program.
inline constexpr const char *kProgramTitle = "KOVA 2004";

// The program folder: KOVA_HOME when set, else the folder of the executable.
QString programFolder();
// The diskette drive "A:\": KOVA_DRIVE_A when set, else the folder "A" in the program folder.
QString driveAFolder();
// program folder + relative path, built with QDir (relative parts use '/').
QString programPath(const QString &relative);

// Current date and time; tests fix it with setClock.
QDateTime now();
QDate today();
void setClock(std::function<QDateTime()> clock); // empty function restores the real clock

} // namespace kova
