#pragma once
// Annex XX: unpaid commitments per body and administration type, one grid row per line,
// numbered within the bimester and the type, with the totals of the two groups of types below
// the grid.
#include "GridAnnex.h"

#include <QList>

class QLabel;

namespace kova {

class frmAnexo20 : public GridAnnexWindow {
    Q_OBJECT
public:
    enum Coluna {
        Bim, Seq, Adm, Orgao, ExerciciosAnteriores, ExercicioAtual, ExercicioAtualNP, Suficiencia, NaoInscritos,
        CodigoAdm // hidden: the stored code of the type, first two characters of Adm
    };
    explicit frmAnexo20(QWidget *parent = nullptr);
    static GridAnnexSpec definicao();

    // The two foot rows: one SUM per group of the bimester's stored rows.
    bool totalizaadministracao();
    // The foot rows' labels: group 0 "Adm. Direta e Indireta", 1 "Dest. de Recursos"; five each.
    QLabel *total(int grupo, int valor) const { return m_totais.value(grupo * 5 + valor); }

private:
    QList<QLabel *> m_totais;
};

} // namespace kova
