#pragma once
// Annex III: the net current revenue, one grid row per statement line with the twelve months
// that end with the current bimester, their total and the updated forecast. Every typed cell is
// stored at once with the group lines of its month and line 3; a committed row stores the
// twelve-month totals.
#include "Anexo03Dados.h"
#include "DataGrid.h"

#include <QWidget>
#include <memory>

class QPushButton;

namespace kova {

class frmAnexo03 : public QWidget, public DataGridEvents {
    Q_OBJECT
public:
    // Grid columns (from 0).
    enum Coluna { Campo = 0, Especificacao = 1, PrimeiroMes = 2, UltimoMes = 13, Total = 14, Previsao = 15, Grupo = 16 };

    explicit frmAnexo03(QWidget *parent = nullptr);
    ~frmAnexo03() override;

    DataGrid *grid() const { return m_grid; }
    const anexo03::Dados &dados() const { return *m_dados; }
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    bool Formatagrid();
    void Preenche_Cabecalho_Meses_Anteriores();
    bool PreencheGrid();
    // The forecast of each line from annex I (municipal governments).
    bool importaPA();

    // DataGridEvents
    bool beforeEdit(DataGrid &, int row, int col) override;
    bool beforeCellUpdate(DataGrid &, int row, int col, const QVariant &oldValue, QString &text) override;
    void afterCellUpdate(DataGrid &, int row, int col) override;
    bool updateRow(DataGrid &, int row) override;
    void afterRowStored(DataGrid &, int row) override;
    int keyFilter(DataGrid &, int row, int col, int keyCode) override;
    QString rowStyle(const DataGrid &, int row) override;

private:
    void Form_Load();
    // The stored rows into the grid's cache (every row but the one in edit keeps its buffer).
    void mostraLinhas();
    bool gravaetotaliza(int row, int col);
    static int colunaDados(int col); // grid column -> month 0..11 or the forecast; -1 for none

    DataGrid *m_grid = nullptr;
    std::unique_ptr<anexo03::Dados> m_dados;
    bool m_primeiroBimestre = true;
};

} // namespace kova
