/*
 * Locates the previous year's installation, and through the OrgaosCad rows of the program database
 * finds a body's default database in it.
 */
#include "AnoAnterior.h"

#include "Database.h"
#include "Environment.h"
#include "State.h"

#include <QDir>
#include <QFileInfo>

namespace kova {

QString pastaKovaAnterior()
{
    const QString env = qEnvironmentVariable("KOVA_PREVIOUS_HOME").trimmed();
    if (!env.isEmpty()) return QDir::cleanPath(env);
    // Without the variable, the folder sits beside the program folder, and cleanPath folds the
    // ".." away.
    return QDir::cleanPath(QDir(programFolder()).filePath(QStringLiteral("../KOVA ") + QString::fromLatin1(kAnoAnterior)));
}

QString bancoKovaAnterior(const QString &pastaDados)
{
    return QDir(QDir(pastaKovaAnterior()).filePath(pastaDados.trimmed())).filePath(kNomeBanco);
}

std::optional<QString> bancoPadraoAnterior(const QString &codigoOrgao, bool *ok)
{
    *ok = false;
    SqlQuery q(dbSistema(), QStringLiteral("SELECT Pasta_Dados FROM OrgaosCad WHERE Codigo_Lrf = ?"));
    if (!q.exec({codigoOrgao})) return std::nullopt;
    QStringList pastas;
    while (q.next()) pastas << q.text(0);
    *ok = true;
    // Zero or several rows give nullopt with ok already true. Only a failed query leaves ok false.
    if (pastas.size() != 1) return std::nullopt;
    return bancoKovaAnterior(pastas.front());
}

} // namespace kova
