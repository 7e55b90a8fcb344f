#include "Anexo11Dados.h"

#include "Database.h"
#include "Periodo.h"
#include "SqlSum.h"

#include <QSqlError>

namespace kova::anexo11 {

using namespace demonstrativo;

Esfera esferaDoOrgao(const QString &codigoOrgao)
{
    return codigoOrgao.trimmed().startsWith(u'P', Qt::CaseInsensitive) ? Esfera::Municipal : Esfera::Estadual;
}

const Leiaute &leiaute(Esfera esfera)
{
    static const Leiaute municipal{Esfera::Municipal, QStringLiteral("tabAnexo11MunCampos"), 24, 25, 36, 41, 42, 49, 24, 24, 17, 11};
    static const Leiaute estadual{Esfera::Estadual, QStringLiteral("tabAnexo11Campos"), 30, 31, 42, 47, 48, 55, 29, 29, 22, 17};
    return esfera == Esfera::Municipal ? municipal : estadual;
}

std::optional<Money> percentual(Money parte, Money todo, qint64 vezes)
{
    if (todo.isZero()) return std::nullopt;
    // Hundredths of a per cent in one rounding: 100 x vezes x part / whole, whose product may
    // pass the range on its way to a result that fits.
    return Money::ratio(parte, Money::fromUnits(100 * vezes), todo, 2);
}

std::optional<Money> razao(Money parte, Money todo)
{
    if (todo.isZero()) return std::nullopt;
    return Money::ratio(parte, Money::fromUnits(1), todo, 2);
}

Money arredonda(Money valor) { return Money::fromCents(valor.mulDiv(1, 100).raw()); }

namespace {

const QVector<int> kValores = {kInicial, kAtualizada, kNoBimestre, kAteOBimestre};

QVector<Termo> faixa(int de, int ate)
{
    QVector<Termo> t;
    for (int c = de; c <= ate; ++c) t << mais(c);
    return t;
}

Termo ateo(int campo, int sinal = 1) { return {campo, sinal, kAteOBimestre}; }

// The percentage column of a grid row: year to date over the updated amount; a row whose
// updated amount is zero keeps the percentage it has.
Derivacao percentualDaLinha(int campo)
{
    return formula(campo, {kPercentual}, [campo](const Leitor &l, int) {
        return percentual(l(campo, kAteOBimestre), l(campo, kAtualizada)).value_or(l(campo, kPercentual));
    });
}

QVector<Derivacao> derivacoes(const Leiaute &L)
{
    const auto D = [&L](int k) { return L.despesa(k); };
    QVector<Derivacao> d;
    // Total rows of the revenue grid, in each of the four amount columns.
    if (L.esfera == Esfera::Municipal) {
        d << soma(2, kValores, faixa(3, 5)) << soma(6, kValores, faixa(7, 14)) << soma(1, kValores, {mais(2), mais(6)})
          << soma(16, kValores, faixa(17, 18)) << soma(15, kValores, {mais(16), mais(19), mais(20), mais(21), mais(22)})
          << soma(24, kValores, {mais(1), mais(15), menos(11)});
    } else {
        // (I) takes out the transfers to the municipalities and the other deductions (R13), but
        // not the education fund's share R17 (IV), which the total (V) takes out once.
        d << soma(2, kValores, faixa(3, 6)) << soma(7, kValores, faixa(8, 12)) << soma(13, kValores, faixa(14, 18))
          << soma(21, kValores, faixa(22, 23)) << soma(20, kValores, {mais(21), mais(24), mais(25), mais(26), mais(27), mais(28)})
          << soma(1, kValores, {mais(2), mais(7), menos(13), mais(17)}) << soma(29, kValores, {mais(1), mais(20), menos(17)});
    }
    // Total rows of the expense grid.
    d << soma(D(1), kValores, {mais(D(2)), mais(D(3)), mais(D(4))}) << soma(D(5), kValores, {mais(D(6)), mais(D(7))})
      << soma(D(11), kValores, {mais(D(1)), mais(D(5)), mais(D(8)), mais(D(9)), mais(D(10))});
    for (int r = 1; r <= L.ultimaComPercentual; ++r) d << percentualDaLinha(r);
    for (int k = 1; k <= kDespesas; ++k) d << percentualDaLinha(D(k));

    // (XI): the gain or loss on the education fund, never negative.
    const int ii = L.transferenciaII, iv = L.formacaoIV;
    d << formula(kGanhoXI, {kAteOBimestre}, [ii, iv](const Leitor &l, int) {
        const Money v = l(ii, kAteOBimestre) - l(iv, kAteOBimestre);
        return v < Money() ? -v : v;
    });
    // The deductions: txt37 = txt38 + txt39; TOTAL (XV) = txt36 + txt37 + txt40, stored in
    // Percentual of its row.
    d << soma(L.deducao(1), {kAteOBimestre}, {mais(L.deducao(2)), mais(L.deducao(3))});
    d << soma(kDeducoesXV, {kAteOBimestre}, {mais(L.deducao(0)), mais(L.deducao(1)), mais(L.deducao(4))});
    d << soma(L.totalXV, {kPercentual}, {ateo(kDeducoesXV)});
    const Termo xv = ateo(kDeducoesXV, -1);
    if (L.esfera == Esfera::Municipal)
        d << soma(kDespesasXVI, {kAteOBimestre}, {mais(D(2)), mais(D(3)), mais(D(5)), mais(kGanhoXI), xv});
    else
        d << soma(kDespesasXVI, {kAteOBimestre}, {mais(D(1)), mais(D(5)), mais(kGanhoXI), xv});
    d << soma(kDespesasXII, {kAteOBimestre}, {mais(D(2)), mais(D(5)), mais(kGanhoXI)});

    // The limit table: each amount, then its percentage (0 when the divisor is zero).
    // First 60 %: (VI + VIII + XI), all of it fundamental teaching, less the deductions of
    // fundamental teaching, each once: the fund's gain applied (txt36), the unpaid commitments
    // of fundamental teaching (txt38, a part of txt37) and the expense of the fund's surplus
    // of the year before (txt40). txt39, the other teaching's, is not in VI + VIII + XI.
    d << soma(kLimite25, {kAteOBimestre}, {mais(kDespesasXVI)});
    d << soma(kLimite60Mde, {kAteOBimestre},
              {mais(kDespesasXII), menos(L.deducao(0)), menos(L.deducao(2)), menos(L.deducao(4))});
    d << soma(kLimite60Fundef, {kAteOBimestre}, {mais(D(6))});
    d << soma(kDespesaSobreReceita, {kAteOBimestre}, {mais(D(11))});
    const auto limite = [](int linha, int divisor, int vezes) {
        return formula(linha, {kPercentual}, [=](const Leitor &l, int) {
            return percentual(l(linha, kAteOBimestre), l(divisor, kAteOBimestre), vezes).value_or(Money());
        });
    };
    d << limite(kLimite25, 1, 1) << limite(kLimite60Mde, 1, 4) // (I x 0,25)
      << limite(kLimite60Fundef, D(5), 1) << limite(kDespesaSobreReceita, L.totalReceitas, 1);

    // The sub-function table: each row's (f/e) as a plain ratio, then the totals.
    for (int k = 1; k <= kSubfuncoes; ++k) {
        const int r = L.subfuncao(k);
        d << formula(r, {kPercentual}, [r](const Leitor &l, int) {
            return razao(l(r, kAteOBimestre), l(r, kAtualizada)).value_or(Money());
        });
    }
    d << soma(kTotalSubfuncoes, kValores, faixa(L.subfuncao(1), L.subfuncao(kSubfuncoes)));
    d << formula(kTotalSubfuncoes, {kPercentual}, [](const Leitor &l, int) {
        return razao(l(kTotalSubfuncoes, kAteOBimestre), l(kTotalSubfuncoes, kAtualizada)).value_or(Money());
    });
    return d;
}

StatementSheet declara(Esfera esfera)
{
    const Leiaute &L = leiaute(esfera);
    StatementSheet s;
    s.table = QStringLiteral("tabAnexo11Movimento");
    s.fields = {QStringLiteral("Inicial"), QStringLiteral("Atualizada"), QStringLiteral("NoBimestre"),
                QStringLiteral("ateoBimestre"), QStringLiteral("Percentual")};
    for (int r = 1; r <= L.ultima; ++r) s.storedLines << r;
    s.plainColumns = {kPercentual};
    s.emptyCells.insert(L.totalXV, {kAteOBimestre});
    s.derivations = derivacoes(L);
    return s;
}

// --- The import of the municipal layout ---------------------------------------------------

enum class Fator { Um, OitentaECinco, MenosUm };

struct Destino {
    int linha;
    Fator fator;
};

// Where a revenue code of annex I goes: the first test that matches, from top to bottom.
std::optional<Destino> destinoReceita(const QString &codigo)
{
    struct Regra {
        const char *codigo;
        bool prefixo;
        int linha;
        Fator fator;
    };
    static const Regra regras[] = {
        {"111", true, 3, Fator::Um},           {"1931", true, 4, Fator::Um},
        {"1911", true, 5, Fator::Um},          {"17210102", false, 7, Fator::OitentaECinco},
        {"17210901", false, 8, Fator::OitentaECinco}, {"17220101", false, 9, Fator::OitentaECinco},
        {"17220104", false, 10, Fator::OitentaECinco}, {"9", true, 11, Fator::MenosUm},
        {"17210105", false, 12, Fator::Um},    {"17210132", false, 13, Fator::Um},
        {"17220102", false, 14, Fator::Um},    {"17240100", false, 17, Fator::Um},
        {"17240200", false, 18, Fator::Um},    {"17220130", false, 19, Fator::Um},
        {"17213500", false, 20, Fator::Um},    {"17610200", false, 21, Fator::Um},
        {"17620200", false, 21, Fator::Um},    {"21140100", false, 22, Fator::Um},
        {"21230100", false, 22, Fator::Um},
    };
    for (const Regra &r : regras) {
        const QLatin1String c(r.codigo);
        if (r.prefixo ? codigo.startsWith(c) : codigo == c) return Destino{r.linha, r.fator};
    }
    return std::nullopt;
}

// The row of a sub-function of function 12: 361 to 367 in order, any code not beginning with
// "36" the last row; 0 for the other codes of the 36 family.
int linhaSubfuncao(const Leiaute &L, const QString &subfuncao)
{
    if (!subfuncao.startsWith(QLatin1String("36"))) return L.subfuncao(kSubfuncoes);
    const int k = subfuncao.size() == 3 ? subfuncao.mid(2).toInt() : 0;
    return k >= 1 && k <= 7 ? L.subfuncao(k) : 0;
}

// Adds an amount times its factor to a cell, the running sum kept to two decimals.
void acumula(Folha &f, int linha, int coluna, Money valor, Fator fator)
{
    const Money v = fator == Fator::OitentaECinco ? valor.mulDiv(85, 100) : fator == Fator::MenosUm ? -valor : valor;
    f.define(linha, coluna, arredonda(f.valor(linha, coluna) + v));
}

bool ultimaLinha(SqlQuery &q)
{
    if (q.raw().lastError().isValid()) {
        Db::setFailure(q.raw().lastError(), q.raw().driver());
        return false;
    }
    return true;
}

} // namespace

const StatementSheet &statement(Esfera esfera)
{
    static const StatementSheet municipal = declara(Esfera::Municipal);
    static const StatementSheet estadual = declara(Esfera::Estadual);
    return esfera == Esfera::Municipal ? municipal : estadual;
}

std::optional<Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera)
{
    std::optional<Folha> f = statement(esfera).load(db, bimReferencia);
    if (f) statement(esfera).derive(*f);
    return f;
}

std::optional<Totais> totais(const QSqlDatabase &db, const QString &bimReferencia, Esfera esfera)
{
    const std::optional<Folha> f = figuras(db, bimReferencia, esfera);
    if (!f) return std::nullopt;
    const Leiaute &L = leiaute(esfera);
    const auto ateo = [&f](int campo) { return f->valor(campo, kAteOBimestre); };
    Totais t;
    t.receitaImpostos = ateo(1);
    t.totalReceitas = ateo(L.totalReceitas);
    t.totalDespesas = ateo(L.despesa(11));
    t.ganhoXI = ateo(kGanhoXI);
    t.deducoesXV = ateo(kDeducoesXV);
    t.despesasXVI = ateo(kDespesasXVI);
    t.minimo60Mde = ateo(kLimite60Mde);
    t.magisterioIX = ateo(L.despesa(6));
    t.limite25 = f->valor(kLimite25, kPercentual);
    t.limite60Mde = f->valor(kLimite60Mde, kPercentual);
    t.limite60Fundef = f->valor(kLimite60Fundef, kPercentual);
    t.despesaSobreReceita = f->valor(kDespesaSobreReceita, kPercentual);
    return t;
}

std::optional<QVector<LinhaCatalogo>> catalogo(const QSqlDatabase &db, const Leiaute &leiaute, int de, int ate)
{
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT campo, grupo, descricao FROM {0} WHERE campo >= ? AND campo <= ? "
                                                  "ORDER BY campo"),
                                   {leiaute.catalogo}));
    if (!q.exec({de, ate})) return std::nullopt;
    QVector<LinhaCatalogo> linhas;
    while (q.next()) linhas.append({q.value(0).toInt(), q.value(1).toInt() != 0, q.text(2)});
    if (q.raw().lastError().isValid()) {
        Db::setFailure(q.raw().lastError(), q.raw().driver());
        return std::nullopt;
    }
    return linhas;
}

bool somaAnterior(const QSqlDatabase &db, const QString &bimReferencia, QMap<int, Money> *somas)
{
    somas->clear();
    SqlQuery q(db, QStringLiteral("SELECT Campo, ") + sqlSum(QStringLiteral("NoBimestre")) +
                       QStringLiteral(" FROM tabAnexo11Movimento WHERE BimReferencia < ? AND BimReferencia >= ? GROUP BY Campo"));
    if (!q.exec({bimReferencia, PrimeiroBimestre(bimReferencia)})) return false;
    while (q.next()) somas->insert(q.value(0).toInt(), readSqlSum(q.value(1)));
    return ultimaLinha(q);
}

bool importaAnexos1e2(const QSqlDatabase &db, const QString &bimReferencia)
{
    const Leiaute &L = leiaute(Esfera::Municipal);
    Folha f;
    SqlQuery receita(db, QStringLiteral("SELECT Codigo_tabReceitaCodigo, ValorPrevistoInicial, ValorPrevistoAtualizado, "
                                        "ValorRealizadoBimestre, ValorRealizadoExercicio "
                                        "FROM tabReceitaMovimento WHERE BimReferencia = ?"));
    if (!receita.exec({bimReferencia})) return false;
    while (receita.next())
        if (const auto d = destinoReceita(receita.text(0).trimmed()))
            for (int c : kValores) acumula(f, d->linha, c, receita.money(1 + c), d->fator);
    if (!ultimaLinha(receita)) return false;

    SqlQuery funcao(db, QStringLiteral("SELECT Codigo_tabDespFuncSubFuncao, ValorDotInicial, ValorDotAtualizada, "
                                       "ValorLiqBimestre, ValorLiqExercicio FROM tabDespFuncMovimento "
                                       "WHERE BimReferencia = ? AND Codigo_tabDespFuncFuncao = ?"));
    if (!funcao.exec({bimReferencia, QStringLiteral("12")})) return false;
    while (funcao.next())
        if (const int linha = linhaSubfuncao(L, funcao.text(0).trimmed()))
            for (int c : kValores) acumula(f, linha, c, funcao.money(1 + c), Fator::Um);
    if (!ultimaLinha(funcao)) return false;
    // The revenue totals and every percentage, as the window computes them.
    statement(Esfera::Municipal).derive(f);

    // The rows created once take, from the latest earlier bimester of the year that has them,
    // the initial dotation (expense rows) or the year-to-date amount (deduction rows).
    QMap<int, Money> inicial;
    QMap<int, QVariant> acumulado;
    SqlQuery anterior(db, QStringLiteral("SELECT Campo, Inicial, ateoBimestre FROM tabAnexo11Movimento "
                                         "WHERE BimReferencia < ? AND BimReferencia >= ? AND Campo >= ? AND Campo <= ? "
                                         "ORDER BY BimReferencia"));
    if (!anterior.exec({bimReferencia, PrimeiroBimestre(bimReferencia), L.despesa(1), L.totalXV})) return false;
    while (anterior.next()) {
        inicial.insert(anterior.value(0).toInt(), anterior.money(1));
        acumulado.insert(anterior.value(0).toInt(), anterior.value(2));
    }
    if (!ultimaLinha(anterior)) return false;

    const QString colunas = QStringLiteral("tabAnexo11Movimento (BimReferencia, Campo, Inicial, Atualizada, NoBimestre, "
                                           "ateoBimestre, Percentual) VALUES (?, ?, ?, ?, ?, ?, ?)");
    // A percentage out of range (a year's amount far above a tiny forecast) is stored as no
    // number; the window shows it out of range and stores nothing of it.
    const auto linha = [&](int campo, Money i, Money a, Money n, const QVariant &o, Money p) {
        return QVariantList{bimReferencia, campo, i.toVariant(), a.toVariant(), n.toVariant(), o, plainNumber(p)};
    };
    const auto daFolha = [&](int campo) {
        return linha(campo, f.valor(campo, kInicial), f.valor(campo, kAtualizada), f.valor(campo, kNoBimestre),
                     f.valor(campo, kAteOBimestre).toVariant(), f.valor(campo, kPercentual));
    };

    Transaction t(db);
    bool ok = t.started() &&
              execSql(db, QStringLiteral("DELETE FROM tabAnexo11Movimento WHERE BimReferencia = ? AND (Campo <= ? OR (Campo >= ? AND Campo <= ?))"),
                      {bimReferencia, 22, L.subfuncao(1), L.subfuncao(kSubfuncoes)});
    SqlQuery novo(db, QStringLiteral("INSERT INTO ") + colunas);
    SqlQuery seFalta(db, QStringLiteral("INSERT OR IGNORE INTO ") + colunas);
    for (int campo = 1; ok && campo <= 22; ++campo) ok = novo.execList(daFolha(campo));
    for (int k = 1; ok && k <= kSubfuncoes; ++k) ok = novo.execList(daFolha(L.subfuncao(k)));
    for (int campo = 23; ok && campo <= L.ultimaReceita; ++campo) ok = seFalta.execList(daFolha(campo));
    for (int k = 1; ok && k <= kDespesas; ++k) {
        const int campo = L.despesa(k);
        Money i = inicial.value(campo);
        if (k == kDespesas) {
            i = Money();
            for (int parte : {1, 5, 8, 9, 10}) i += inicial.value(L.despesa(parte));
        }
        ok = seFalta.execList(linha(campo, i, Money(), Money(), Money().toVariant(), Money()));
    }
    for (int campo = L.deducao(0); ok && campo <= L.totalXV; ++campo)
        ok = seFalta.execList(linha(campo, Money(), Money(), Money(),
                                    acumulado.contains(campo) ? acumulado.value(campo) : Money().toVariant(), Money()));
    ok = ok && t.commit();
    if (!ok) {
        const Failure failure = Err();
        t.rollback();
        Err() = failure;
    }
    return ok;
}

} // namespace kova::anexo11
