#include "AnoAnterior.h"

#include "Database.h"
#include "Environment.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "State.h"

#include <QDir>
#include <QFileInfo>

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

std::optional<QString> bancoPadraoAnterior(const QString &codigoOrgao, bool *ok)
{
    *ok = false;
    SqlQuery q(dbSistema(), QStringLiteral("SELECT Pasta_Dados FROM OrgaosCad WHERE Codigo_Lrf = ?"));
    if (!q.exec({codigoOrgao})) return std::nullopt;
    QStringList pastas;
    while (q.next()) pastas << q.text(0);
    *ok = true;
    if (pastas.size() != 1) return std::nullopt;
    return bancoKovaAnterior(pastas.front());
}

QString escolheBancoAnterior(QWidget *janela)
{
    const QString anterior = pastaKovaAnterior();
    return askOpenFileName(janela, QStringLiteral("Selecionar Banco de Dados do KOVA 2003"),
                           QFileInfo(anterior).isDir() ? anterior : QDir::rootPath(),
                           QStringLiteral("Banco de Dados do Access (*.mdb)"));
}

QString pedeBancoAnterior(QWidget *janela, const QString &padrao)
{
    msgBox(QStringLiteral("O Banco de Dados do KOVA 2003 não está na pasta padrão\n'") + QDir::toNativeSeparators(padrao) +
           QStringLiteral("'.\nSelecione a localização do banco de dados do kova 2003."));
    return escolheBancoAnterior(janela);
}

} // namespace kova
