#pragma once
// The pages of a PDF file as the program's PDF writer (Qt's) writes them: each page's size and the
// text it draws, read back from the page's content through the fonts' maps to Unicode. The text
// is the page's characters in the order they are drawn, without the blanks (the writer moves to
// the next word instead of drawing one), so that "Página 3 de 40" reads "Página3de40".
#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

namespace kova::test {

struct PaginaPdf {
    QSizeF tamanho; // in points, as its MediaBox gives it
    QString texto;
};

// Empty when the file is no PDF of that writer (a piece it cannot read).
QList<PaginaPdf> paginasPdf(const QByteArray &pdf);

} // namespace kova::test
