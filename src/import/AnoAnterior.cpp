#include "AnoAnterior.h"

#include "Environment.h"
#include "State.h"

#include <QDir>

namespace kova {

QString pastaKovaAnterior()
{
    const QString env = qEnvironmentVariable("KOVA_PREVIOUS_HOME").trimmed();
    if (!env.isEmpty()) return QDir::cleanPath(env);
    return QDir::cleanPath(QDir(programFolder()).filePath(QStringLiteral("../KOVA ") + QString::fromLatin1(kAnoAnterior)));
}

QString bancoKovaAnterior(const QString &pastaDados)
{
    return QDir(QDir(pastaKovaAnterior()).filePath(pastaDados.trimmed())).filePath(kNomeBanco);
}

} // namespace kova
