#pragma once
// Pieces shared by the annex windows: the headings above the sheet, the row of buttons below
// and the check of a typed amount.
#include "Messages.h"

#include <QString>
#include <QStringList>
#include <functional>

class QBoxLayout;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace kova {

namespace textos {
inline const QString ValorInvalido = QStringLiteral("Valor Inválido.");
} // namespace textos

// An amount as the value key filters let it be typed: digits, one decimal comma (points only
// between thousands), at most two decimals, never negative. Pasted text is held to the same.
bool valorDigitavel(const QString &text);

// Bold heading lines ("LRF, art. 53, inciso V - Anexo VII") and the unit line ("em R$",
// right-aligned; none when empty).
void montaCabecalho(QBoxLayout *layout, QWidget *janela, const QStringList &headings, const QString &unitLine);

// The buttons of an annex window, right-aligned: the window's own first button (objectName and
// text given; none when the name is empty), "&Ajuda" (cmdAjuda) and "&Fechar" (cmdFechar). Help
// and the close are pressed by their access keys without taking the keys.
struct BotoesAnexo {
    QPushButton *primeiro = nullptr;
    QPushButton *ajuda = nullptr;
    QPushButton *fechar = nullptr;
};
BotoesAnexo montaBotoes(QBoxLayout *layout, QWidget *janela, const QString &nomePrimeiro, const QString &textoPrimeiro);

// A box that takes no typing (a computed figure, a locked one) looks as every locked cell: dark
// text on the shaded ground. `trancada` false opens it to typing again.
void trancaCaixa(QLineEdit *caixa, bool trancada = true);

// Closes a window shown inside an MDI child frame together with its frame.
void fechaJanela(QWidget *janela);

// Whether the main window is closing the annex window before a change of body or period: the
// window may ask about what was typed, but may not stay open.
bool fechamentoObrigatorio(const QWidget *janela);
// Asks, as an annex window with typed values not yet stored closes, whether to store them:
// Yes, No or Cancel (only Yes or No when the close is obligatory).
MsgAnswer perguntaGravarAoFechar(const QWidget *janela);
// The close of a window whose typed values are not yet stored: the question above, and `grava`
// on Yes. True when the window may close (No, Yes with the values stored, or an obligatory
// close); false keeps it open (Cancel, or a save refused).
bool podeFecharDigitado(const QWidget *janela, const std::function<bool()> &grava);

} // namespace kova
