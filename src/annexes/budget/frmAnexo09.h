#pragma once
// Annex IX: the actuarial projection, one grid row per projected year, numbered within the
// bimester.
#include "GridAnnex.h"

namespace kova {

class frmAnexo09 : public GridAnnexWindow {
    Q_OBJECT
public:
    enum Coluna { Bim, Seq, Exercicio, RecValor, RecPercent, DespValor, DespPercent, ResultadoValor, ResultadoPercent };
    explicit frmAnexo09(QWidget *parent = nullptr);
    static GridAnnexSpec definicao();
};

} // namespace kova
