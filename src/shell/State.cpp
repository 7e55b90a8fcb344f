/*
 * Gives the shared program state its behaviour: both connections are fetched by their fixed names,
 * closing the body's database also drops every body-folder lock, and the folder helpers turn
 * gPastaDados into an absolute path under the program folder.
 */
#include "State.h"

#include "Database.h"
#include "Environment.h"
#include "TravaOrgao.h"

#include <QDir>

namespace kova {

QSqlDatabase dbSistema() { return Db::get(kConexaoSistema); }
QSqlDatabase dbOrgao() { return Db::get(kConexaoOrgao); }

void FechaBancoOrgao()
{
    Db::close(kConexaoOrgao);
    LiberaPastasOrgao();
}

void resetProgramState()
{
    Db::close(kConexaoSistema);
    // Closes the body connection and releases every folder lock in one step, so a reset leaves no
    // lock held.
    FechaBancoOrgao();
    gNomeBanco.clear();
    gPastaDados.clear();
    gCodigoOrgao.clear();
    gDescricaoOrgao.clear();
    gBimReferencia.clear();
    gBimestre.clear();
    gUsuario.clear();
    gPrimeiroAcesso = false;
    gAnexoObrigatorio.fill(0);
    gFindOk = false;
    gFindCampo1.clear();
    gFindCampo2.clear();
    gFindCampo3.clear();
    gFindCampo4.clear();
    gCodUsuario.clear();
    gNumeroProcesso.clear();
    gElementoDespesa.clear();
    gValorAuxiliar.clear();
    gRevisaoAtual.clear();
    gCaminhoAplicativo.clear();
}

QString pastaDadosDoCadastro(const QString &pasta) { return u'/' + pasta.trimmed() + u'/'; }

QString pastaOrgao()
{
    // Separators are stripped at both ends, so "/Dados/" becomes "Dados" before programPath joins
    // it; an empty gPastaDados reaches programPath as an empty name.
    QString folder = gPastaDados.trimmed();
    while (folder.startsWith(u'/') || folder.startsWith(u'\\')) folder.remove(0, 1);
    while (folder.endsWith(u'/') || folder.endsWith(u'\\')) folder.chop(1);
    return programPath(folder.trimmed());
}

QString arquivoOrgao(const QString &fileName) { return QDir(pastaOrgao()).filePath(fileName); }

} // namespace kova
