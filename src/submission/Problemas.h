#pragma once
// A problem found by a submission check: annex label, description (the detail followed by the
// description proper) and solution. A single problem stops the generation.
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kova {

struct Problema {
    QString anexo;
    QString descricao;
    QString solucao;
    bool operator==(const Problema &) const = default;
};
using ListaProblemas = QList<Problema>;

// The annex of a slot as the messages number it: "1" to "21", "22A", "22B", then "23" to "27".
QString numeroAnexo(int slot);
// The problem of an annex whose amounts add up beyond the range of the amounts.
Problema somaForaDaFaixa(const QString &rotulo, int slot);

// Replaces the rows of tabProblemas (the problem report's table) by the list, in one
// transaction. false (Err() filled): the table is as it was.
bool GravaProblemas(const QSqlDatabase &db, const ListaProblemas &problemas);

} // namespace kova
