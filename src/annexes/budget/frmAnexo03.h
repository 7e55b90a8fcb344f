#pragma once
// Annex III: the net current revenue, one grid row per statement line with the twelve months
// that end with the current bimester, their total and the updated forecast. Every typed cell is
// stored at once with the group lines of its month and line 3; a committed row stores the
// twelve-month totals.
#include "Anexo03Dados.h"
#include "GridAnnex.h"

#include <memory>

namespace kova {

class frmAnexo03 : public GridAnnexWindow {
    Q_OBJECT
public:
    // Grid columns (from 0).
    enum Coluna { Campo = 0, Especificacao = 1, PrimeiroMes = 2, UltimoMes = 13, Total = 14, Previsao = 15, Grupo = 16 };

    explicit frmAnexo03(QWidget *parent = nullptr);
    // The grid over the statement's lines held in `d`, which it reads and stores.
    static GridAnnexSpec definicao(const std::shared_ptr<anexo03::Dados> &d);
};

} // namespace kova
