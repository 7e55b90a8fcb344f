/*
 * Computes and stores the legislative-expense limits of one bimester in a single row of
 * tabAnexo24Movimento. The row has six fixed columns, followed by three per group (base, expense
 * and limit) built from kCampos by colunas and read back by position in carrega. The
 * general-expense percentage depends on the population, the other groups use fixed percentages,
 * and limiteLegal applies them to each base. grava recomputes every limit before writing, so the
 * limits it writes follow from the base and population it writes.
 */
#include "Anexo24Dados.h"

#include "Database.h"

#include <QStringList>

namespace kova::anexo24 {

namespace {
// Table columns of each group: base, expense, limit value.
const char *const kCampos[kGrupos][3] = {
    {"Receitas_Efetivas", "Despesas_Legislativo", "DG_Limite_Legal"},
    {"Receita_Legislativo", "Despesas_Folha_Pagto", "DP_Limite_Legal"},
    {"Receita_Municipio", "Remun_Total_Vereadores", "RTV_Limite_Legal"},
    {"Total_Receita", "Despesas_Pessoal", "DTP_Limite_Legal"},
};

// Six fixed columns, then each group's three in kCampos order, 18 in all; the positions 6 + 3g in
// carrega depend on this order.
QString colunas()
{
    QString c = QStringLiteral("BimReferencia, Numero_Habitantes, Numero_Vereadores, Remun_Vereadores, Remun_Presidente, "
                               "Ato_Normativo");
    for (const auto &g : kCampos)
        for (const char *f : g) c += QStringLiteral(", ") + QLatin1String(f);
    return c;
}
} // namespace

int percentualDespesasGerais(qint64 habitantes, int semPopulacao)
{
    // A population below 1 takes the caller's fallback. For the bands, 100.000 gives 8, 100.001
    // gives 7 and 500.001 gives 5.
    if (habitantes < 1) return semPopulacao;
    if (habitantes <= 100000) return 8;
    if (habitantes <= 300000) return 7;
    if (habitantes <= 500000) return 6;
    return 5;
}

int percentual(Grupo g, qint64 habitantes, int semPopulacao)
{
    switch (g) {
    case DG: return percentualDespesasGerais(habitantes, semPopulacao);
    case DP: return kPercentualFolha;
    case RTV: return kPercentualRemuneracao;
    case DTP: return kPercentualPessoal;
    }
    // Reached only for a value outside the enum.
    return 0;
}

Money limiteLegal(Money base, int percentual) { return base.mulDiv(percentual, 100); }

Money limiteAtingido(Money despesa, Money base)
{
    if (!despesa.isValid() || !base.isValid()) return Money::invalid();
    // A zero or negative base yields the default Money, the same value the base is compared with,
    // instead of being divided by.
    if (base <= Money()) return {};
    // The ratio to four decimals, as the currency holds it, then in percent: one rounding to
    // two decimals of the percentage.
    return Money::ratio(despesa, Money::fromUnits(100), base, 2);
}

void calculaLimites(Registro &r, int semPopulacao)
{
    // The group index doubles as the Grupo value, so kCampos and the enum must share an order.
    for (int g = 0; g < kGrupos; ++g)
        r.grupos[g].limite = limiteLegal(r.grupos[g].base, percentual(Grupo(g), r.habitantes, semPopulacao));
}

int percentualGuardado(const Registro &r)
{
    const Limite &dg = r.grupos[DG];
    if (dg.limite.isZero()) return 0;
    // Recovers the population percentage of a stored row by recomputing the limit at each band;
    // the first of 8, 7, 6 and 5 that reproduces it wins, and no match or a zero limit gives 0.
    for (int p : {8, 7, 6, 5})
        if (limiteLegal(dg.base, p) == dg.limite) return p;
    return 0;
}

std::optional<Registro> carrega(const QSqlDatabase &db, const QString &bimReferencia, bool *ok)
{
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT {0} FROM tabAnexo24Movimento WHERE BimReferencia = ?"), {colunas()}));
    const bool good = q.exec({bimReferencia});
    // *ok reports only whether the query ran. A bimester with no row returns nullopt with *ok
    // true, so callers can tell an absent row from a failed query.
    if (ok) *ok = good;
    if (!good || !q.next()) return std::nullopt;
    Registro r;
    r.habitantes = q.value(1).toLongLong();
    r.vereadores = q.value(2).toLongLong();
    r.remuneracaoVereadores = q.money(3);
    r.remuneracaoPresidente = q.money(4);
    r.atoNormativo = q.text(5);
    for (int g = 0; g < kGrupos; ++g) {
        // Column 0 is BimReferencia and is not read back; group 1, for example, reads columns 9,
        // 10 and 11.
        r.grupos[g].base = q.money(6 + 3 * g);
        r.grupos[g].despesa = q.money(7 + 3 * g);
        r.grupos[g].limite = q.money(8 + 3 * g);
    }
    return r;
}

bool grava(const QSqlDatabase &db, const QString &bimReferencia, Registro &r, int semPopulacao)
{
    // r is changed in place, so the caller sees the recomputed limits and any default act text
    // that were written.
    calculaLimites(r, semPopulacao);
    if (r.atoNormativo.trimmed().isEmpty()) r.atoNormativo = kAtoNaoInformado;
    QVariantList valores{bimReferencia,
                         QVariant::fromValue<qlonglong>(r.habitantes),
                         QVariant::fromValue<qlonglong>(r.vereadores),
                         r.remuneracaoVereadores.toVariant(),
                         r.remuneracaoPresidente.toVariant(),
                         r.atoNormativo};
    for (const Limite &l : r.grupos) valores << l.base.toVariant() << l.despesa.toVariant() << l.limite.toVariant();
    QStringList marcas;
    // One placeholder per value, 18 here.
    for (int i = 0; i < valores.size(); ++i) marcas << QStringLiteral("?");
    // One statement: the row is added or replaced whole.
    SqlQuery q(db, withIdentifiers(QStringLiteral("INSERT OR REPLACE INTO tabAnexo24Movimento ({0}) VALUES ({1})"),
                                   {colunas(), marcas.join(QStringLiteral(", "))}));
    return q.execList(valores);
}

} // namespace kova::anexo24
