#pragma once
// The lists of the pickers (codes and descriptions).
//
// ComBuscaDigitada: a list searched by typing: a search that begins with a digit looks
// for the start of a code (first column), any other for the start of a description (second
// column). Keys typed in quick succession (within the keyboard input interval) make one search.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <algorithm>

namespace kova {

template <class View>
class ComBuscaDigitada : public View {
public:
    using View::View;

    void keyboardSearch(const QString &search) override
    {
        const QModelIndex atual = this->currentIndex();
        if (!search.isEmpty() && atual.isValid() && this->model()->columnCount() > 1) {
            if (!m_ultimaTecla.isValid() || m_ultimaTecla.elapsed() > QApplication::keyboardInputInterval())
                m_coluna = search.front().isDigit() ? 0 : 1;
            if (atual.column() != m_coluna)
                this->selectionModel()->setCurrentIndex(this->model()->index(atual.row(), m_coluna),
                                                        QItemSelectionModel::NoUpdate);
        }
        m_ultimaTecla.start();
        View::keyboardSearch(search);
    }

private:
    QElapsedTimer m_ultimaTecla;
    int m_coluna = 1;
};

// Widens the window so that the list shows every column whole, as far as the screen allows.
inline void alargaParaAsColunas(QWidget *janela, QTableView *lista)
{
    int tabela = lista->verticalHeader()->width() + 2 * lista->frameWidth() +
                 lista->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lista);
    for (int i = 0; i < lista->model()->columnCount(); ++i)
        if (!lista->isColumnHidden(i)) tabela += lista->columnWidth(i);
    const QMargins margens = janela->layout()->contentsMargins();
    int largura = tabela + margens.left() + margens.right();
    if (const QScreen *tela = janela->screen()) largura = std::min(largura, tela->availableGeometry().width() - 40);
    janela->resize(std::max(janela->width(), largura), janela->height());
}

} // namespace kova
