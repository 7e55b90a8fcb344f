/*
 * Turns an annex slot into the number the messages use, builds the out-of-range problem from it,
 * and rewrites the problem report's table from a list.
 */
#include "Problemas.h"

#include "Database.h"

namespace kova {

QString numeroAnexo(int slot)
{
    // Index 0 is never used: slots run 1 to 28. Slots 22 and 23 are annexes 22A and 22B, so slot
    // 24 is annex 23 and slot 28 is annex 27.
    static const char *const numero[29] = {"",   "1",  "2",  "3",  "4",  "5",  "6",   "7",   "8",  "9",
                                           "10", "11", "12", "13", "14", "15", "16",  "17",  "18", "19",
                                           "20", "21", "22A", "22B", "23", "24", "25", "26", "27"};
    // Any slot outside 1..28, such as 0 or 29, gives an empty number rather than reading past the
    // table.
    return QString::fromLatin1(slot >= 1 && slot <= 28 ? numero[slot] : "");
}

Problema somaForaDaFaixa(const QString &rotulo, int slot)
{
    const QString numero = numeroAnexo(slot);
    return {rotulo, QStringLiteral("Soma dos valores do Anexo %1 fora da faixa de valores aceita.").arg(numero),
            QStringLiteral("Corrigir os valores do Anexo %1.").arg(numero)};
}

bool GravaProblemas(const QSqlDatabase &db, const ListaProblemas &problemas)
{
    Transaction tr(db);
    bool ok = tr.started() && execSql(db, QStringLiteral("DELETE FROM tabProblemas"));
    SqlQuery insere(db, QStringLiteral("INSERT INTO tabProblemas (Anexo, Descricao, Solucao) VALUES (?, ?, ?)"));
    // The loop stops at the first failed insert. With ok false the commit is skipped, so neither
    // the DELETE nor the inserts are committed.
    for (qsizetype i = 0; ok && i < problemas.size(); ++i)
        ok = insere.exec({problemas[i].anexo, problemas[i].descricao, problemas[i].solucao});
    return ok && tr.commit();
}

} // namespace kova
