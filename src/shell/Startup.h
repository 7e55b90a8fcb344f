#pragma once
// Start of the program: single instance, splash, the two databases, the first run, the choice
// of a body, the revision stamp with the updater, and the current period.
#include "Desktop.h"

#include <QString>

class QApplication;

namespace kova {

enum class Abertura { Abertos, Falha, Encerrar };

// Opens the program database and the current body's database (choosing or creating the body
// first when needed). Encerrar: no body was chosen, or the user was told why the body cannot be
// opened, and the program ends silently.
Abertura AbreBancos();
// Opens the current body's database (gPastaDados, gNomeBanco) as dbOrgao, under the lock of the
// body's folder, which then moves from the body open before. A database that is not one of this
// program's, or that a newer revision of the program made, is refused before anything is written
// into it. A generation killed half-way is recovered (RecuperaGeracaoInterrompida). When another
// program holds the folder or a newer revision made the database, the user is told so, nothing
// there is touched, and `avisado` (when given) says so.
bool AbreBancoOrgao(bool *avisado = nullptr);
// Before the current body (gPastaDados) takes the place of the open one: takes its folder's lock
// and looks at its database's revision. False when the body cannot be opened and the user was
// told why (another program holds it, a newer revision made it); a failure of its database is
// left to AbreBancoOrgao, which says it.
bool OrgaoPodeSerAberto();
// Stamps this revision into the open body's database when an earlier one (or none) is stamped
// there: a body that another program held while the start stamped every body.
void AtualizaRevisaoDoOrgao();
// The code of the body opened last ("ultimo_orgao.txt" in the program folder), written each time
// a body opens; empty before any. A failed write only loses the choice offered at the next start.
QString UltimoOrgao();
void GuardaUltimoOrgao(const QString &codigoLrf);
// Work files of a generation of the submission in the body's folder: the new export database
// and its compacted copy, which becomes "export.mdb" once the submission file is written.
inline const QString kExportacaoNova = QStringLiteral("export.mdb.novo");
inline const QString kExportacaoCompactada = QStringLiteral("export.mdb.compact");
// Written before the new submission file replaces the old one and removed once the compacted
// copy is "export.mdb": while it exists the pair is being replaced. It holds the submission
// file's name.
inline const QString kMarcaTrocaDoPar = QStringLiteral("export.mdb.troca");
// Removes those work files, with their journals, and the temporary files of the submission file
// and of the mark that a kill left before their rename, from a body's folder, when this program
// holds the folder's lock (none in use then).
void RemoveSobrasDaGeracao(const QString &pasta);
// Removes the temporary files of a submission file's copy that a kill left in the diskette folder
// (A:), those that no process is writing.
void RemoveSobrasDoDisquete();
// A generation killed while it replaced the pair: when the submission file it wrote is in place
// and its compacted copy is kept, the copy becomes "export.mdb"; a submission file that matches
// neither is removed, and the user is told to generate it again. A pair completed that way (or
// before the kill) never reached A: nor the summary: the user is told so. Then the work files go,
// in the body's folder and in A:. Only when this program holds the folder's lock.
void RecuperaGeracaoInterrompida(const QString &pasta);
// Current period and body code from the body database.
void CarregaPeriodo();
// Makes the key the current period; annex windows open under another key are closed first.
void DefinePeriodo(const QString &bimReferencia);
// The revision stamp. Returns true when the program must end (the updater was started). Every body
// is stamped under its folder's lock (see carimbaTodosOsOrgaos).
bool VerificaVersao();
// Starts the updater. Returns true when the program must end; false when there is no updater.
bool ExecutaAtualizacao();
// Writes the internet shortcut "vkt.url" into the program folder.
void EscreveAtalhoInternet();
// Address written into "vkt.url".
QString enderecoSiteTribunal();

// The single-instance lock of the start: true when this instance goes on. Another instance that
// runs on this machine ends this one quietly; one of another machine is asked about (naming the
// machine and since when): the user may take its place. A lock that cannot be made says why before
// the program ends.
bool InstanciaUnica(SingleInstance &instancia);

// The start routine: returns the program's exit code.
int Main(QApplication &app);

} // namespace kova
