#pragma once
// The statement computations (Demonstrativo.h) on the sheet behind a text-box annex window:
// the checks from the statement's declared limits, the sheets of figures written into the
// boxes, and the period captions.
#include "Demonstrativo.h"
#include "TextBoxAnnex.h"

#include <QMap>
#include <QStringList>
#include <functional>

namespace kova {

// The window's cells as operands.
demonstrativo::Leitor leitorDe(const TextBoxAnnex &w);
// The first limit that the window's boxes break, with the box to put back to zero.
std::optional<StatementRefusal> recusaDe(TextBoxAnnex &w, const QVector<demonstrativo::Limite> &limites);
// Writes the sheet's amounts of the given columns into the window's boxes (cells of lines that
// the window has).
void escreveFolha(TextBoxAnnex &w, const demonstrativo::Folha &folha, const QList<int> &colunas);
// Period captions of the six bimesters of the collection year: the texts of each key.
QMap<QString, QStringList> legendasDoAno(const std::function<QStringList(const QString &bimReferencia)> &textos);
// Bodies that do not report by quadrimester (menu type other than "A" and "F") read
// "No semestre" over the bimester's column: the labels of that column get it.
void legendaDoSemestre(TextBoxAnnex &w, const QStringList &rotulos);

} // namespace kova
