#pragma once
// Program-wide state shared by every window for the whole run. It starts empty and is written
// only by start-up, the body choice, the login and the period control.
#include "Periodo.h"
#include "Versao.h"

#include <QSqlDatabase>
#include <QString>
#include <array>

namespace kova {

// Connection names of the two open databases.
inline const QString kConexaoSistema = QStringLiteral("dbSistema");
inline const QString kConexaoOrgao = QStringLiteral("dbOrgao");

// The program database data.mdb and the current body's database.
QSqlDatabase dbSistema();
QSqlDatabase dbOrgao();

inline const QString kNomeBanco = QStringLiteral("Kova.mdb");
inline QString gNomeBanco;       // file name of every body database: kNomeBanco
inline QString gPastaDados;      // "/" + the current body's folder + "/"; empty until a body is chosen
inline QString gCodigoOrgao;     // current body code, such as "G001"
inline QString gDescricaoOrgao;  // current body's description
inline QString gBimReferencia;   // current period key "200403"; empty when no period is open
inline QString gBimestre;        // bimester of the current period "03"
inline QString gUsuario;         // user name of the logged-in user
inline bool gPrimeiroAcesso = false;
inline std::array<int, 29> gAnexoObrigatorio{}; // indexed 1 to 28 by annex slot
inline bool gFindOk = false;
inline QString gFindCampo1, gFindCampo2, gFindCampo3, gFindCampo4;
inline QString gCodUsuario;
inline QString gNumeroProcesso, gElementoDespesa, gValorAuxiliar;
inline QString gRevisaoAtual;
inline QString gCaminhoAplicativo;

// Clears every item and closes both databases (start of the run; tests between cases).
void resetProgramState();
// Closes the body's database and gives back the lock of its folder.
void FechaBancoOrgao();

// The current body's folder (absolute) and a file inside it.
QString pastaOrgao();
// The gPastaDados value of a body registered in the program database with that folder name.
QString pastaDadosDoCadastro(const QString &pasta);
QString arquivoOrgao(const QString &fileName);

} // namespace kova
