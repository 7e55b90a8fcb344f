#pragma once
// Annex XXII-B: each legal limit beside the amount it limits, a value and its share of the net
// current revenue per line. The lines come from the catalogue; most are filled from annexes
// III, VII, XV, XVI, XVII and XVIII of the bimester and locked, the others typed in place on
// the grid through GridEdit. "&Gravar" stores every line that is not a heading and rebuilds the
// grid from the stored rows and the other statements.
#include "GridEdit.h"

#include <QHash>
#include <QWidget>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace kova {

class frmAnexo22b : public QWidget {
    Q_OBJECT
public:
    enum Coluna { Marcador = 0, Descricao = 1, Valor = 2, Percentual = 3 };

    explicit frmAnexo22b(QWidget *parent = nullptr);

    // Rebuilds the grid: the catalogue's lines, the stored rows of the bimester, then the lines
    // computed from the other statements. false (after the error box) when a query fails.
    bool PreencheGrid();
    // Stores every line that is not a heading in one transaction, then rebuilds the grid and
    // says so; a failure is shown and the bimester keeps its rows.
    bool grava();
    // Typed cells not stored yet, the cell's box open with a text not its cell's included.
    bool alterada() const;

    QTableWidget *grd12 = nullptr;
    QLineEdit *txtCelula = nullptr;
    QPushButton *cmdExtensor = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;
    GridEdit *cGEdit = nullptr;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void configuraColunas();
    bool CalculaLimites();
    // The cells that take no typing are grey, as every locked cell; the group headings keep their
    // own shade.
    void sombreiaTravadas();
    QList<int> m_grupos; // the group headings' lines
    void mostra(int linha, int coluna, Money valor);
    QHash<int, QString> retrato() const;

    QHash<int, QString> m_gravado; // cells of the last rebuild, by row * 4 + column
};

} // namespace kova
