#pragma once
// A list of codes and descriptions searched by typing: a search that begins with a digit looks
// for the start of a code (first column), any other for the start of a description (second
// column). Keys typed in quick succession (within the keyboard input interval) make one search.
#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QItemSelectionModel>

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

} // namespace kova
