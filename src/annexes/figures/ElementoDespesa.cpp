/*
 * Checks an expense code by splitting the trimmed text at fixed positions into four parts and
 * asking, in one query, whether each part exists in its catalogue. parteInvalida turns those four
 * flags into a single message.
 */
#include "ElementoDespesa.h"

#include "Database.h"

namespace kova::despesa {

std::optional<std::array<bool, 4>> partesValidas(const QSqlDatabase &db, const QString &codigo)
{
    SqlQuery q(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM tabDespesaCategoriaEconomica WHERE Codigo = ?), "
                                  "EXISTS (SELECT 1 FROM tabDespesaGrupoDespesa WHERE Codigo = ?), "
                                  "EXISTS (SELECT 1 FROM tabDespesaModalidadeAplicacao WHERE Codigo = ?), "
                                  "EXISTS (SELECT 1 FROM tabDespesaElementoDespesa WHERE Codigo = ?)"));
    const QString c = codigo.trimmed();
    // The parts are taken at fixed positions 0, 1, 2–3 and 4–5. A short code gives short or empty
    // parts: "3190" gives "3", "1", "90" and "". A query with no row also gives nullopt.
    if (!q.exec({c.mid(0, 1), c.mid(1, 1), c.mid(2, 2), c.mid(4, 2)}) || !q.next()) return std::nullopt;
    std::array<bool, 4> validas{};
    for (int i = 0; i < 4; ++i) validas[i] = q.value(i).toInt() != 0;
    return validas;
}

QString parteInvalida(const std::array<bool, 4> &validas)
{
    static const char *const kTextos[] = {
        "Código da Categoria Econômica inválido.",
        "Código do Grupo de Despesa inválido.",
        "Código da Modalidade de Aplicação inválido.",
        "Código do Elemento de Despesa inválido.",
    };
    QString texto;
    // Each failing part overwrites the text, so the last one wins: {false, true, false, true}
    // gives the modality message.
    for (int i = 0; i < 4; ++i)
        if (!validas[i]) texto = QString::fromUtf8(kTextos[i]);
    return texto;
}

} // namespace kova::despesa
