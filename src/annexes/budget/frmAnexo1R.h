#pragma once
// Annex I revenue: every chart line of the body's sphere, the movement lines typed, the aggregate
// lines summing them, the year-to-date amounts over the bimesters; opening carries the previous
// bimester over. Lines are neither added nor deleted.
#include "GridAnnex.h"

namespace kova {

class frmAnexo1R : public GridAnnexWindow {
    Q_OBJECT
public:
    // Base: the line's realised amount of the earlier bimesters (hidden, not stored).
    enum Coluna { Codigo, Indice, Descricao, Inicial, Atualizada, NoBimestre, AteBimestre, Grupo, Base };
    explicit frmAnexo1R(QWidget *parent = nullptr);
    static GridAnnexSpec definicao();
};

} // namespace kova
