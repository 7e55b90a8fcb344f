#pragma once
// A problem found by a submission check: annex label, description (the detail followed by the
// description proper) and solution. A single problem stops the generation.
#include <QList>
#include <QString>

namespace kova {

struct Problema {
    QString anexo;
    QString descricao;
    QString solucao;
    bool operator==(const Problema &) const = default;
};
using ListaProblemas = QList<Problema>;

} // namespace kova
