#pragma once
// Pieces shared by the statement windows of annexes XV to XIX: the centred window of a fixed
// size, the net current revenue taken from annex III into a box that it then locks, the lines
// of amounts shown in the statements' own forms, and the way a failed save is told.
#include "TextBoxAnnex.h"

#include <QSize>

namespace kova::fiscal {

// The window opens in its own size (not maximised), centred in the main window when asked,
// once it is first shown.
void tamanhoProprio(QWidget &w, QSize tamanho, bool centrar);
inline void centrada(QWidget &w, QSize tamanho) { tamanhoProprio(w, tamanho, true); }

// Annex III's net current revenue of the current bimester into the line's box of the column,
// which it locks; without annex III's row the box keeps what it shows and can be typed. false
// (Err() filled) when the look-up fails.
bool rclDoAnexo03(TextBoxAnnex &w, int campo, int coluna);

// A line of named cells of one kind: the names in column order (an empty name: no cell there).
StatementLine linha(int campo, const QString &caption, BoxKind kind, const QStringList &nomes);

// Display forms of the statements' percentages and limits.
QString semAgruparTexto(const demonstrativo::Folha &, int, Money v);
QString semZeroInicialTexto(const demonstrativo::Folha &, int, Money v);

// How a failed save is told, after the rollback: "<number> - <description>" titled "Erro", or
// the description alone in a plain box.
void falhaNumerada();
void falhaDescrita();

} // namespace kova::fiscal
