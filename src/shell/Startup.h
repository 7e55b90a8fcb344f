#pragma once
// Start of the program: single instance, splash, the two databases, the first run, the choice
// of a body, the revision stamp with the updater, and the current period.
#include <QString>

class QApplication;

namespace kova {

enum class Abertura { Abertos, Falha, Encerrar };

// Opens the program database and the current body's database (choosing or creating the body
// first when needed). Encerrar: no body was chosen and the program ends silently.
Abertura AbreBancos();
// Opens the current body's database (gPastaDados, gNomeBanco) as dbOrgao.
bool AbreBancoOrgao();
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

// The start routine: returns the program's exit code.
int Main(QApplication &app);

} // namespace kova
