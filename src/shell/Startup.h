#pragma once
// Start of the program: single instance, splash, the two databases, the first run, the choice
// of a body, the revision stamp with the updater, and the current period.
#include "Desktop.h"

#include <QString>
#include <memory>

class QApplication;
class QThread;

namespace kova {

enum class Abertura { Abertos, Falha, Encerrar };

// What the start opens on a second thread while its splash window is painted: the program
// database and, when the installation keeps exactly one body, that body's folder lock and
// database. Nothing is shown and no program state is set there.
struct Preabertura {
    bool sistema = false;              // the program database is open
    QString pastaDados;                // the body opened, as gPastaDados holds it (empty: none)
    std::unique_ptr<FolderLock> trava; // that body folder's lock
};
// Opens what a start with one body needs before anything is shown, and hands the connections
// to `destino` (the thread that uses them from then on). Whatever is not the usual path (no body,
// several, a body in use, a failure) is left unopened for AbreBancos, which then goes its own way
// and tells the user as always.
Preabertura preAbreBancos(QThread *destino);
// Opens the program database and the current body's database (choosing or creating the body
// first when needed), taking over what `pre` opened already. Encerrar: no body was chosen and the
// program ends silently.
Abertura AbreBancos(Preabertura pre = {});
// Opens the current body's database (gPastaDados, gNomeBanco) as dbOrgao, under the lock of the
// body's folder, which then moves from the body open before. A database that is not one of this
// program's is refused before anything is written into it. A generation killed half-way is
// recovered (RecuperaGeracaoInterrompida). When another program holds the folder, the user is
// told so, nothing there is touched, and `emUso` (when given) says so.
bool AbreBancoOrgao(bool *emUso = nullptr);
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
// The revision stamp. Returns true when the program must end (the updater was started).
bool VerificaVersao();
// Starts the updater. Returns true when the program must end; false when there is no updater.
bool ExecutaAtualizacao();
// Writes the internet shortcut "vkt.url" into the program folder.
void EscreveAtalhoInternet();
// Address written into "vkt.url".
QString enderecoSiteTribunal();

// The single-instance lock of the start: true when this instance goes on. Another instance that
// runs ends this one quietly; a lock that cannot be made says why before the program ends.
bool InstanciaUnica(const SingleInstance &instancia);

// The start routine: returns the program's exit code.
int Main(QApplication &app);

} // namespace kova
