#pragma once
// Pieces shared by the annex windows: the headings above the sheet and the row of buttons below.
#include <QString>
#include <QStringList>

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QWidget;

namespace kova {

// Bold heading lines ("LRF, art. 53, inciso V - Anexo VII") and the unit line ("em R$",
// right-aligned; none when empty).
void montaCabecalho(QBoxLayout *layout, QWidget *janela, const QStringList &headings, const QString &unitLine);

// The buttons of an annex window, right-aligned: the window's own first button (objectName and
// text given; none when the name is empty), "&Ajuda" (cmdAjuda) and "&Fechar" (cmdFechar).
struct BotoesAnexo {
    QPushButton *primeiro = nullptr;
    QPushButton *ajuda = nullptr;
    QPushButton *fechar = nullptr;
};
BotoesAnexo montaBotoes(QBoxLayout *layout, QWidget *janela, const QString &nomePrimeiro, const QString &textoPrimeiro);

// Closes a window shown inside an MDI child frame together with its frame.
void fechaJanela(QWidget *janela);

} // namespace kova
