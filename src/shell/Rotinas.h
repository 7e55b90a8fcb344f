#pragma once
// Shared routines called by every window: message boxes, key filters, conversions of amounts,
// dates, CPF/CNPJ and period keys, combo loading, window placement, files, log and lookups. The
// ones that need no widgets (period keys, CPF/CNPJ, SoNumeros) live in kova_rotinas, which the
// statement data reads too: Periodo.h, Documentos.h.
#include "Documentos.h"
#include "FileCopy.h"
#include "Messages.h"
#include "Money.h"
#include "Periodo.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <optional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kova {

// Titles of the program's message boxes.
inline const QString kTituloErro = QStringLiteral("Erro");
inline const QString kTituloColeta = QStringLiteral("KOVA - Coleta");
inline const QString kTituloSistema = QStringLiteral("Mensagem do Sistema");

// --- Messages ----------------------------------------------------------------------------
// The standard error box: the caller's text, then the failure's source, number and description.
void MostraErro(const QString &texto);
// The standard information box.
void MostraMensagem(const QString &texto);
// "<number> - <description>" of the failure being handled, error icon, title "Erro".
void MostraFalhaNumerada();
// The failure's description alone, title "Erro" (warning icon unless another is given).
void MostraFalhaDescricao(MsgIcon icone = MsgIcon::Warning);
// The text of the standard error box (for tests and for callers that log it).
QString textoErroPadrao(const QString &texto);

// --- Entry fields ------------------------------------------------------------------------
void SelecionaTexto(QLineEdit *controle);
// Has the box select its whole text each time it takes the focus, in order with the keys typed
// next: on a click, once the button is released (the press places the caret), unless the user
// dragged a selection of their own.
void SelecionaAoEntrar(QLineEdit *controle);

// Key filters on the key code of a key press (8 backspace, 13 Enter, 127 Ctrl+Backspace):
// each returns the code to use, 0 to refuse the key.
int BloqueiaApostrofo(int keyAscii);
int ValidaTeclaNumero(int keyAscii);
int ValidaTeclaNumeroTraco(int keyAscii);
int ValidaTeclaData(int keyAscii);
// A point becomes a comma; digits, comma, 8, 13 and 127 pass.
int ValidaTeclaDecimal(int keyAscii);
// Amount boxes: one decimal comma with at most `decimais` digits after it. May change the box
// (a leading comma turns the text into "0"); the returned key is then typed by the caller.
int ValidaTeclaValor(int keyAscii, QLineEdit *caixa, int decimais);
// "12" -> "12/", "12/05" -> "12/05/", anything else "".
QString CompletaData(const QString &texto);

// --- Values ------------------------------------------------------------------------------
// Typed amount to money: digits, commas and points kept in order, negative when a minus sign
// occurs anywhere. A text that cannot be read shows the failure ("Erro") and gives 0.
Money ConverteValor(const QString &texto);
// "Valor Inválido." and a line naming the column and the line of a grid cell whose amount lies
// outside the range of the amounts: the line by its caption, or by its number (counted from 1)
// when it has none. The grids refuse such an amount typed with it, never reading it as 0, and
// keep the cell's editor open with the text typed.
QString textoValorForaDaFaixa(const QString &coluna, const QString &linha, int numero);
// Amount text formatted "#,##0.00" (Brazilian form); "" for a blank text; "Valor Inválido."
// and "0,00" for a text that is not an amount.
QString FormataValor(const QString &texto);
// "dd/mm/yyyy" of a typed date; "" for a blank text; for a bad date or one before 1900, after a
// message, today or (when a box must not take a date nobody typed) "".
QString ValidaData(const QString &texto, bool hojeSeInvalida = true);
// Reads a typed date ("d/m/yyyy", "d/m/yy", separators / - .); invalid QDate when it is none.
QDate LeData(const QString &texto);
// Stored ISO date <-> shown "dd/mm/yyyy".
QString DataParaTela(const QVariant &iso);
QVariant TelaParaData(const QString &tela);

// --- Period keys -------------------------------------------------------------------------
// (Their conversions and the bimesters before a key: Periodo.h.)
// The current body's kind (tabOrgaos.TipoMenu, trimmed and upper-cased); "" when unknown.
QString TipoMenuOrgao();

// --- Windows and controls ----------------------------------------------------------------
void CentralizaForm(QWidget *janela);
// Centres the window when it is first shown: a child of the main window is placed in its frame
// only then, so centring it while it is built moves nothing.
void CentralizaAoMostrar(QWidget *janela);
// The input box: a prompt, a text box and "OK"/"Cancelar", run modally. The text typed, or ""
// when it was cancelled.
QString InputBox(const QString &prompt, const QString &titulo, QWidget *pai = nullptr);
// The common look of every data grid of a window.
void FormataGridEX(QWidget *janela);
// Fills a combo from rows already read: {code, text} pairs, the text shown and the code, as an
// integer, the item data; a combo box takes the keys of its shown text ("3 - Despesas Correntes"
// is found by "3" and by "D").
void CarregaCombo(QComboBox *combo, const QList<QPair<QString, QString>> &codigosETextos);
// Mode 0: the first item whose data equals the text's number; other modes: the first item
// whose text contains the text. An empty text or no match leaves no item selected.
void PosicionaCombo(QComboBox *combo, const QString &texto, int modo);

// --- Files and documents -----------------------------------------------------------------
bool ArquivoExiste(const QString &caminho);
// One line of an import error log: "[dd/mm/yyyy hh:nn] - Arquivo : <assunto> - Erro : <erro>" and CR LF.
QString LinhaLog(const QString &assunto, const QString &erro);
// Opens a document (read-only when asked). A missing file shows a message naming it and returns false.
// A document that cannot be opened (no regular file, too large for its read-only copy, a copy that
// failed, no application for it) shows the standard error box with "Erro ao tentar Abrir
// Documento.", the failure naming the file; with a failure text of its own, that text, for a
// missing file too. A copy the user stopped shows nothing.
bool AbreDocumento(const QString &caminho, bool somenteLeitura, const QString &textoFalha = QString());

// --- Lookups on the body database --------------------------------------------------------
// Sum over the revenue rows of a period whose code begins with the prefix: 1 initial
// forecast, 2 updated forecast, 3 realised in the bimester, 4 realised in the year; else 0.
// Returns false (Err() filled) when the query fails.
bool SomaReceita(const QString &bimReferencia, const QString &prefixo, int selecao, Money *resultado);

// Copies files (the source may hold wildcards) into a folder, with progress and the overwrite
// question; a cancelled copy says so. `copiadoPorUltimo` (a file name) is copied after the others.
CopyResult CopiaArquivos(const QString &origem, const QString &pastaDestino, const QString &copiadoPorUltimo = QString());

} // namespace kova
