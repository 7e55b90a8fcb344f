/*
 * Describes annex XII in two layouts, state and municipal. Each layout has its own order of sums
 * and percentages, and the state one also has limits. Lines that stand for years hold the applied
 * and minimum percentages of the schedule. carrega fills them from a second table,
 * tabAnexo12EvolucaoMovimento. grava splits them back out and writes both tables in one
 * transaction. Other statements read the figures of the own expense, the V/I limit and the minimum
 * to apply.
 */
#include "Anexo12Dados.h"

#include "Anexo11Dados.h"
#include "Database.h"

namespace kova::anexo12 {

using namespace demonstrativo;

Esfera esferaDoOrgao(const QString &codigoOrgao)
{
    // Only "G001" counts as state, ignoring case and surrounding spaces. Every other code, an
    // empty one included, is municipal.
    return codigoOrgao.trimmed().compare(QLatin1String("G001"), Qt::CaseInsensitive) == 0 ? Esfera::Estadual
                                                                                            : Esfera::Municipal;
}

const Leiaute &leiaute(Esfera esfera)
{
    static const Leiaute estadual{Esfera::Estadual, 43, 44, 22, 29, 12};
    static const Leiaute municipal{Esfera::Municipal, 45, 46, 23, 30, 15};
    return esfera == Esfera::Estadual ? estadual : municipal;
}

namespace {

// kAB holds the two amount columns. kB holds only the year-to-date column, for rows whose sums
// have no forecast.
const QVector<int> kAB = {kPrevisao, kAteOBimestre};
const QVector<int> kB = {kAteOBimestre};

QVector<Termo> faixa(int de, int ate)
{
    QVector<Termo> t;
    for (int c = de; c <= ate; ++c) t << mais(c);
    return t;
}

// Column c of a row: its amount b over a divisor, in per cent. A zero divisor keeps the
// percentage the row has.
Derivacao pct(int campo, int divisor, int colunaDivisor = kAteOBimestre)
{
    // Rounded to two decimals: 250 over 1000 gives 25.00. When the divisor is zero the percentage
    // already in the row stays, whether typed or loaded.
    return formula(campo, {kPorcentagem}, [=](const Leitor &l, int) {
        return anexo11::percentual(l(campo, kAteOBimestre), l(divisor, colunaDivisor)).value_or(l(campo, kPorcentagem));
    });
}

// Rows whose percentage is their b over their own a.
void sobreAPropria(QVector<Derivacao> &d, int de, int ate)
{
    for (int r = de; r <= ate; ++r) d << pct(r, r, kPrevisao);
}

void sobre(QVector<Derivacao> &d, int de, int ate, int divisor)
{
    for (int r = de; r <= ate; ++r) d << pct(r, divisor);
}

// The copies of the own expense rows into the upper table of the schedule page.
void copias(QVector<Derivacao> &d, int destino, int de, int ate)
{
    // destino moves one row per source row. In the state layout copias(d, 37, 23, 29) copies rows
    // 23 to 29 into rows 37 to 43.
    for (int r = de; r <= ate; ++r) d << soma(destino++, kB, {mais(r)});
}

// The limit V/I.
Derivacao limite()
{
    return formula(kLimite, {kPorcentagem}, [](const Leitor &l, int) {
        return anexo11::percentual(l(kPropriaV, kAteOBimestre), l(1, kAteOBimestre)).value_or(l(kLimite, kPorcentagem));
    });
}

// The applied percentage of the collection year follows the limit V/I while it can be
// computed.
Derivacao aplicadoNoAno()
{
    return formula(kUltimoAno, {kAplicado}, [](const Leitor &l, int) {
        // This tests (I) itself, not the limit's result. When (I) is zero the applied value
        // already in the year's row is kept, rather than the limit's own kept percentage.
        return l(1, kAteOBimestre).isZero() ? l(kUltimoAno, kAplicado) : l(kLimite, kPorcentagem);
    });
}

QVector<Derivacao> estadual()
{
    QVector<Derivacao> d;
    // Row 1 is 2 + 3 + 4 − 5. kTotalIV is summed before row 22 copies it, and row 22 before
    // kPropriaV subtracts 23, 24, 28 and 29 from it.
    d << soma(1, kAB, {mais(2), mais(3), mais(4), menos(5)}) << soma(6, kAB, faixa(7, 10))
      << soma(kTotalReceita, kAB, {mais(1), mais(6), mais(11), mais(12), menos(13)})
      << soma(14, kAB, faixa(15, 17)) << soma(18, kAB, faixa(19, 21)) << soma(24, kB, faixa(25, 27))
      << soma(kTotalIV, kAB, {mais(14), mais(18)}) << soma(22, kB, {mais(kTotalIV)})
      << soma(kPropriaV, kB, {mais(22), menos(23), menos(24), menos(28), menos(29)})
      << soma(kTotalSubfuncao, kAB, faixa(30, 36));
    copias(d, 37, 23, 29);
    // The copies come first, so row 38's sum of 39 to 41 and row 44 read rows that are already
    // copied. Row 44 is the sub-function total less rows 37, 38, 42 and 43.
    d << soma(38, kAB, faixa(39, 41)) << soma(44, kAB, {mais(kTotalSubfuncao), menos(37), menos(38), menos(42), menos(43)});
    sobreAPropria(d, 1, 13);
    d << pct(kTotalReceita, kTotalReceita, kPrevisao);
    sobreAPropria(d, 14, 21);
    d << pct(kTotalIV, kTotalIV, kPrevisao);
    sobre(d, 22, 24, kTotalIV);
    sobre(d, 25, 29, kTotalSubfuncao);
    // limite() comes after kPropriaV's sum. aplicadoNoAno comes last because it reads the limit's
    // percentage.
    d << pct(kPropriaV, kTotalIV) << limite();
    sobre(d, 30, 36, kTotalSubfuncao);
    d << pct(kTotalSubfuncao, kTotalSubfuncao);
    sobre(d, 37, 43, 44);
    d << pct(44, kTotalSubfuncao) << aplicadoNoAno();
    return d;
}

QVector<Derivacao> municipal()
{
    QVector<Derivacao> d;
    // Row 4 (5 + 6) is summed before row 1, which adds it in.
    d << soma(4, kAB, {mais(5), mais(6)}) << soma(1, kAB, faixa(2, 4)) << soma(7, kAB, faixa(8, 11))
      << soma(kTotalReceita, kAB, {mais(1), mais(7), mais(12), mais(13), menos(14)})
      << soma(15, kAB, faixa(16, 18)) << soma(19, kAB, faixa(20, 22)) << soma(25, kB, faixa(26, 28))
      << soma(kTotalIV, kAB, {mais(15), mais(19)}) << soma(23, kB, {mais(kTotalIV)})
      << soma(kPropriaV, kB, {mais(23), menos(24), menos(25), menos(29), menos(30)})
      << soma(kTotalSubfuncao, kAB, faixa(31, 37));
    copias(d, 38, 23, 30);
    // Row 46 starts from row 38, the copy of row 23, and takes out rows 39, 40, 44 and 45.
    d << soma(40, kAB, faixa(41, 43)) << soma(46, kAB, {mais(38), menos(39), menos(40), menos(44), menos(45)});
    sobreAPropria(d, 1, 14);
    d << pct(kTotalReceita, kTotalReceita, kPrevisao);
    sobreAPropria(d, 15, 22);
    d << pct(kTotalIV, kTotalIV, kPrevisao);
    // Rows 23 and 38, the health expense of each table, over themselves as the state's row 22.
    sobre(d, 23, 24, kTotalIV);
    d << pct(25, kTotalSubfuncao);
    // In the municipal layout rows 26 to 30 are measured against row 23, and rows 38 to 45 against
    // row 38. Row 38 therefore shows 100.00 whenever it is not zero.
    sobre(d, 26, 30, 23);
    d << pct(kPropriaV, kTotalIV) << limite();
    sobre(d, 31, 37, kTotalSubfuncao);
    d << pct(kTotalSubfuncao, kTotalSubfuncao);
    sobre(d, 38, 45, 38);
    d << pct(46, kTotalSubfuncao) << aplicadoNoAno();
    return d;
}

StatementSheet declara(Esfera esfera)
{
    const Leiaute &L = leiaute(esfera);
    StatementSheet s;
    s.table = QStringLiteral("tabAnexo12Movimento");
    s.fields = {QStringLiteral("previsao"), QStringLiteral("ateoBimestre"), QStringLiteral("porcentagem")};
    for (int r = 1; r <= L.ultimaLinha; ++r) s.storedLines << r;
    // totalProprio is stored besides rows 1 to ultimaLinha.
    s.storedLines << L.totalProprio;
    s.plainColumns = {kPorcentagem};
    for (int r = L.primeiraSemPrevisao; r <= L.ultimaSemPrevisao; ++r) s.emptyCells.insert(r, {kPrevisao});
    s.derivations = esfera == Esfera::Estadual ? estadual() : municipal();
    // Only the state layout gets limits: each listed row's year-to-date amount is checked against
    // its forecast.
    if (esfera == Esfera::Estadual)
        // The liquidated amounts by nature (the computed rows 14 and 18 aside), then by
        // sub-function, within their appropriation.
        for (int r : {15, 16, 17, 19, 20, 21, 30, 31, 32, 33, 34, 35, 36})
            s.limits << Limite{r, kAteOBimestre, kPrevisao, kMensagemLimite};
    return s;
}

} // namespace

const StatementSheet &statement(Esfera esfera)
{
    static const StatementSheet e = declara(Esfera::Estadual);
    static const StatementSheet m = declara(Esfera::Municipal);
    return esfera == Esfera::Estadual ? e : m;
}

const StatementSheet &evolucao()
{
    static const StatementSheet s = [] {
        StatementSheet st;
        st.table = QStringLiteral("tabAnexo12EvolucaoMovimento");
        // There is one record per Minimo key and one column per year. Column index 0 is
        // kPrimeiroAno. Row 1 holds the applied percentages and row 2 the minimums.
        st.keyField = QStringLiteral("Minimo");
        for (int ano = kPrimeiroAno; ano <= kUltimoAno; ++ano) {
            st.fields << sqlColumnName(QString::number(ano));
            st.plainColumns << ano - kPrimeiroAno;
        }
        st.storedLines = {1, 2};
        return st;
    }();
    return s;
}

std::optional<Folha> carrega(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera, bool *achou)
{
    // achou reports whether the main sheet was found. A failure of either load gives nullopt.
    std::optional<Folha> f = statement(esfera).load(db, bimReferencia, achou);
    if (!f) return std::nullopt;
    bool temEvolucao = false;
    const std::optional<Folha> e = evolucao().load(db, bimReferencia, &temEvolucao);
    if (!e) return std::nullopt;
    // A schedule row that is missing leaves its years as they are (0).
    for (int minimo : e->campos())
        for (int ano = kPrimeiroAno; ano <= kUltimoAno; ++ano)
            if (minimo == 1 || minimo == 2)
                f->define(ano, minimo == 1 ? kAplicado : kMinimo, e->valor(minimo, ano - kPrimeiroAno));
    return f;
}

bool grava(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera, const Folha &folha)
{
    Folha e;
    // This is the inverse of carrega's copy: the year rows go back into schedule rows 1 and 2.
    for (int ano = kPrimeiroAno; ano <= kUltimoAno; ++ano) {
        e.define(1, ano - kPrimeiroAno, folha.valor(ano, kAplicado));
        e.define(2, ano - kPrimeiroAno, folha.valor(ano, kMinimo));
    }
    const StatementSheet &s = statement(esfera);
    Transaction t(db);
    const bool ok = t.started() && s.write(db, bimReferencia, folha, s.storedLines) &&
                    evolucao().write(db, bimReferencia, e, evolucao().storedLines) && t.commit();
    if (!ok) {
        // The failure is saved before the rollback and put back after it, so a rollback error
        // cannot replace the first cause.
        const Failure failure = Err();
        t.rollback();
        Err() = failure;
    }
    return ok;
}

QStringList cronograma(Money aplicado2000, Esfera esfera)
{
    // At most 7.00 gives the fixed series of the sphere. Above it, 10.00 gives 10.00, 12.00, 14.40
    // and 17.28, each cut to the layout's target, and then the target itself.
    if (aplicado2000 <= Money::fromUnits(7))
        return esfera == Esfera::Estadual
                   ? QStringList{QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12")}
                   : QStringList{QStringLiteral("7"), QStringLiteral("8,6"), QStringLiteral("10,2"), QStringLiteral("11,8"),
                                 QStringLiteral("15")};
    const Money meta = Money::fromUnits(leiaute(esfera).meta);
    QStringList t{aplicado2000.format()};
    // 1.2, 1.44 and 1.728 times the 2000 percentage, each at most the target.
    for (qint64 fator : {1200, 1440, 1728}) t << std::min(aplicado2000.mulDiv(fator, 1000), meta).format();
    t << meta.format();
    return t;
}

std::optional<DespesaPropria> despesaPropria(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera)
{
    const StatementSheet &s = statement(esfera);
    std::optional<Folha> f = s.load(db, bimReferencia);
    if (!f) return std::nullopt;
    // The own expense is read as stored, before derive. The limit is read after derive, recomputed
    // from the stored rows.
    const Money valor = f->valor(leiaute(esfera).totalProprio, kAteOBimestre);
    s.derive(*f);
    return DespesaPropria{valor, f->valor(kLimite, kPorcentagem)};
}

std::optional<Money> minimoAAplicar(const QSqlDatabase &db, const QString &bimReferencia)
{
    // Only schedule row 2 is asked for. The result is its column for kUltimoAno, the last year.
    const std::optional<Folha> f = evolucao().load(db, bimReferencia, nullptr, {2});
    if (!f) return std::nullopt;
    return f->valor(2, kUltimoAno - kPrimeiroAno);
}

} // namespace kova::anexo12
