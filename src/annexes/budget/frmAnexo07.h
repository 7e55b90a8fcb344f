#pragma once
// Annex VII: unpaid commitments per branch of power and body, one grid row per line, numbered
// over the whole table.
#include "GridAnnex.h"

namespace kova {

class frmAnexo07 : public GridAnnexWindow {
    Q_OBJECT
public:
    enum Coluna {
        Poder, Seq, Orgao, InscExercAnt, InscExercRef, Cancelados, Pagos, APagar,
        NaoProcInsc, NaoProcCanc, NaoProcPagos, NaoProcAPagar
    };
    explicit frmAnexo07(QWidget *parent = nullptr);
    static GridAnnexSpec definicao();
};

} // namespace kova
