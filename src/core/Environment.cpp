/*
 * Resolves the program and diskette folders from environment overrides or the executable's folder,
 * and serves the current time from a replaceable clock held in a function-local static.
 */
#include "Environment.h"

#include <QCoreApplication>
#include <QDir>

namespace kova {

namespace {
std::function<QDateTime()> &clockFn()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QString programFolder()
{
    const QString home = qEnvironmentVariable("KOVA_HOME");
    if (!home.isEmpty()) return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString driveAFolder()
{
    const QString a = qEnvironmentVariable("KOVA_DRIVE_A");
    if (!a.isEmpty()) return QDir(a).absolutePath();
    return QDir(programFolder()).filePath(QStringLiteral("A"));
}

QString programPath(const QString &relative) { return QDir::cleanPath(QDir(programFolder()).filePath(relative)); }

// An empty clock function falls through to the system time, so setClock({}) restores it.
QDateTime now() { return clockFn() ? clockFn()() : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

void setClock(std::function<QDateTime()> clock) { clockFn() = std::move(clock); }

} // namespace kova
