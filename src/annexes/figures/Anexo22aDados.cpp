#include "Anexo22aDados.h"

#include "Anexo04Dados.h"
#include "Anexo05Dados.h"
#include "Anexo06Dados.h"
#include "Anexo10Dados.h"
#include "Anexo11Dados.h"
#include "Anexo12Dados.h"
#include "Database.h"
#include "Fiscal.h"
#include "ReceitaCorrenteLiquida.h"
#include "SqlSum.h"

#include <QStringList>

namespace kova::anexo22a {

using demonstrativo::Derivacao;
using demonstrativo::Folha;
using demonstrativo::Leitor;

namespace {

// The years of the actuarial projection after the reference year, by column.
constexpr int kAnosProjecao[] = {0, 10, 20, 35};

// Power codes "1" to "4" of annex VII, by their row under each total.
const QStringList kPoderes = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};

// The staged figures' columns, in the row's order, from the fixed table of figures.
QString colunasTemp()
{
    QStringList colunas;
    for (const CelulaTemp &c : celulasTemp()) colunas << sqlColumnName(QString::number(c.numero));
    return colunas.join(QStringLiteral(", "));
}

// The staging row's insert: the period and every staged figure.
const QString &insercaoTemp()
{
    static const QString sql =
        // Names go through the identifier check; one marker per column, every value bound.
        withIdentifiers(QStringLiteral("INSERT INTO tabAnexo22aTemp (bimreferencia, {0}) VALUES (?") +
                            QStringLiteral(", ?").repeated(int(celulasTemp().size())) + u')',
                        {colunasTemp()});
    return sql;
}

// The staged figures of a bimester, in the row's order.
const QString &leituraTemp()
{
    static const QString sql =
        withIdentifiers(QStringLiteral("SELECT {0} FROM tabAnexo22aTemp WHERE bimreferencia = ?"), {colunasTemp()});
    return sql;
}

// The annex a line of the summary is gathered from (0: typed in XXII-A itself).
int origem(int campo)
{
    if (campo == kSaldoAnteriores) return 0;
    if (campo <= kSuperavit || campo == kOperacoesCredito || campo == kDespesaCapital) return 1;
    if (campo <= kFuncaoLiquidadas) return 2;
    if (campo == kRcl) return 3;
    if (campo <= kResultadoPrevidencia) return 4;
    if (campo == kNominal) return 5;
    if (campo == kPrimario) return 6;
    if (campo <= linhaRestos(kRestos)) return 7;
    if (campo <= kFundef60) return 11;
    if (campo <= kProjecaoResultado) return 9;
    if (campo <= kAplicacao) return 10;
    return 12;
}

// The staged figures the user may type over (the results' targets) and those computed from
// them (b/a).
bool digitavel(const CelulaTemp &c) { return (c.campo == kNominal || c.campo == kPrimario) && c.coluna != kApurado; }

// The sums of a statement's rows of the bimester, one column each: a sum that leaves the range of
// the amounts is the invalid amount (shown "Valor Inválido.", never stored), not a failed query.
std::optional<QVector<Money>> somas(const QSqlDatabase &db, const QString &tabela, const QStringList &expressoes,
                                    const QString &bim)
{
    QStringList colunas;
    for (const QString &e : expressoes) colunas << sqlSum(e);
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) +
                                       QStringLiteral(" FROM {0} WHERE BimReferencia = ?"),
                                   {tabela}));
    if (!q.exec({bim}) || !q.next()) return std::nullopt;
    QVector<Money> v;
    for (int i = 0; i < expressoes.size(); ++i) v << readSqlSum(q.value(i));
    return v;
}

// Annex I revenue: the forecasts and realised amounts, and those of the credit operations
// (codes beginning "21").
bool receita(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    const auto s = somas(db, QStringLiteral("tabReceitaMovimento"),
                         {QStringLiteral("ValorPrevistoInicial"), QStringLiteral("ValorPrevistoAtualizado"),
                          QStringLiteral("ValorRealizadoBimestre"), QStringLiteral("ValorRealizadoExercicio"),
                          QStringLiteral("CASE WHEN substr(Codigo_tabReceitaCodigo, 1, 2) = '21' THEN ValorPrevistoAtualizado END"),
                          QStringLiteral("CASE WHEN substr(Codigo_tabReceitaCodigo, 1, 2) = '21' THEN ValorRealizadoExercicio END")},
                         bim);
    if (!s) return false;
    f.define(kPrevisaoInicial, kAteOBimestre, s->at(0));
    f.define(kPrevisaoAtualizada, kAteOBimestre, s->at(1));
    f.define(kReceitasRealizadas, kNoBimestre, s->at(2));
    f.define(kReceitasRealizadas, kAteOBimestre, s->at(3));
    f.define(kOperacoesCredito, 0, s->at(5));
    f.define(kOperacoesCredito, 1, s->at(4) - s->at(5));
    return true;
}

// Annex I expense: the dotations, the committed and the liquidated amounts, and the capital
// expense (category "4") liquidated against its dotation.
bool despesa(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    const auto s = somas(db, QStringLiteral("tabDespesaMovimento"),
                         {QStringLiteral("ValorDotInicial"), QStringLiteral("ValorDotAtualizada"), QStringLiteral("ValorEmpBimestre"),
                          QStringLiteral("ValorEmpExercicio"), QStringLiteral("ValorLiqBimestre"), QStringLiteral("ValorLiqExercicio"),
                          QStringLiteral("CASE WHEN Codigo_tabDespesaCategoriaEconomica = '4' THEN ValorDotAtualizada END"),
                          QStringLiteral("CASE WHEN Codigo_tabDespesaCategoriaEconomica = '4' THEN ValorLiqExercicio END")},
                         bim);
    if (!s) return false;
    f.define(kDotacaoInicial, kAteOBimestre, s->at(0));
    f.define(kDotacaoAtualizada, kAteOBimestre, s->at(1));
    f.define(kEmpenhadas, kNoBimestre, s->at(2));
    f.define(kEmpenhadas, kAteOBimestre, s->at(3));
    f.define(kLiquidadas, kNoBimestre, s->at(4));
    f.define(kLiquidadas, kAteOBimestre, s->at(5));
    f.define(kDespesaCapital, 0, s->at(7));
    f.define(kDespesaCapital, 1, s->at(6) - s->at(7));
    return true;
}

// Annex II: committed and liquidated by function.
bool despesaPorFuncao(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    const auto s = somas(db, QStringLiteral("tabDespFuncMovimento"),
                         {QStringLiteral("ValorEmpBimestre"), QStringLiteral("ValorEmpExercicio"), QStringLiteral("ValorLiqBimestre"),
                          QStringLiteral("ValorLiqExercicio")},
                         bim);
    if (!s) return false;
    f.define(kFuncaoEmpenhadas, kNoBimestre, s->at(0));
    f.define(kFuncaoEmpenhadas, kAteOBimestre, s->at(1));
    f.define(kFuncaoLiquidadas, kNoBimestre, s->at(2));
    f.define(kFuncaoLiquidadas, kAteOBimestre, s->at(3));
    return true;
}

// The typed balances of previous years.
bool saldos(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    SqlQuery q(db, QStringLiteral("SELECT SaldoExercicioAnteNoBim, SaldoExercicioAnteAteBim FROM tabAnexo22aMovimento "
                                  "WHERE BimReferencia = ?"));
    if (!q.exec({bim})) return false;
    if (q.next()) {
        f.define(kSaldoAnteriores, kNoBimestre, q.money(0));
        f.define(kSaldoAnteriores, kAteOBimestre, q.money(1));
    }
    return true;
}

// Annex IV's revenue total (I), expense total (II) and result, from its detail lines by its own
// derivations (the totals are never stored), in the bimester and up to it.
bool previdencia(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    const StatementSheet &s = anexo04::statement();
    std::optional<Folha> iv = s.load(db, bim, nullptr, demonstrativo::intervalo(1, anexo04::kResultado - 1));
    if (!iv) return false;
    s.derive(*iv);
    const QPair<int, int> colunas[] = {{kNoBimestre, anexo04::kColC}, {kAteOBimestre, anexo04::kColD}};
    for (const auto &[nossa, dele] : colunas) {
        f.define(kReceitasPrevidencia, nossa, iv->valor(anexo04::kTotalReceitas, dele));
        f.define(kDespesasPrevidencia, nossa, iv->valor(anexo04::kTotalDespesas, dele));
        f.define(kResultadoPrevidencia, nossa, iv->valor(anexo04::kResultado, dele));
    }
    return true;
}

// Annexes V and VI: each result (b) and its target (a) up to the bimester.
bool resultados(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    const std::optional<Folha> v = anexo05::statement().load(db, bim, nullptr, {anexo05::kResultado, anexo05::kMeta});
    if (!v) return false;
    f.define(kNominal, kMeta, v->valor(anexo05::kMeta, anexo05::kColC));
    f.define(kNominal, kApurado, v->valor(anexo05::kResultado, anexo05::kColC));
    const std::optional<Folha> vi = anexo06::statement().load(db, bim, nullptr, {anexo06::kResultado, anexo06::kMeta});
    if (!vi) return false;
    f.define(kPrimario, kMeta, vi->valor(anexo06::kMeta, anexo06::kColC));
    f.define(kPrimario, kApurado, vi->valor(anexo06::kResultado, anexo06::kColC));
    return true;
}

// Annex VII by power: the processed and the non-processed amounts of every power add to their
// totals (and to the last row, both together); powers "1" to "4" have rows of their own.
bool restosAPagar(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    QStringList colunas;
    for (const char *c : {"RPPInscritosExercRef", "RPPCancelados", "RPPPagos", "RPPAPagar", "RPNPInscritos", "RPNPCancelados",
                          "RPNPPagos", "RPNPAPagar"})
        colunas << sqlSum(QString::fromLatin1(c));
    SqlQuery q(db, QStringLiteral("SELECT Codigo_Poder, ") + colunas.join(QStringLiteral(", ")) +
                       QStringLiteral(" FROM tabAnexo07Movimento WHERE BimReferencia = ? GROUP BY Codigo_Poder"));
    if (!q.exec({bim})) return false;
    while (q.next()) {
        const int poder = int(kPoderes.indexOf(q.text(0).trimmed()));
        for (int k = 0; k < 4; ++k) {
            const Money processado = readSqlSum(q.value(1 + k));
            const Money naoProcessado = readSqlSum(q.value(5 + k));
            f.soma(linhaRestos(1), k, processado);
            f.soma(linhaRestos(6), k, naoProcessado);
            f.soma(linhaRestos(11), k, processado + naoProcessado);
            if (poder >= 0) {
                f.soma(linhaRestos(2 + poder), k, processado);
                f.soma(linhaRestos(7 + poder), k, naoProcessado);
            }
        }
    }
    return true;
}

// Annex IX: the rows of the reference year and of the 10th, 20th and 35th years after it.
bool projecao(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    SqlQuery q(db, QStringLiteral("SELECT Exercicio, RecValor, DespValor FROM tabAnexo09Movimento WHERE BimReferencia = ?"));
    if (!q.exec({bim})) return false;
    const int ano = bim.left(4).toInt();
    while (q.next()) {
        bool ok = false;
        const int exercicio = q.text(0).trimmed().toInt(&ok);
        if (!ok) continue;
        for (int col = 0; col < 4; ++col) {
            if (exercicio != ano + kAnosProjecao[col]) continue;
            f.soma(kProjecaoReceitas, col, q.money(1));
            f.soma(kProjecaoDespesas, col, q.money(2));
            f.soma(kProjecaoResultado, col, q.money(1) - q.money(2));
        }
    }
    return true;
}

// Annex X: the revenue from asset sales (line 2) and the application of it (line 5).
bool alienacao(const QSqlDatabase &db, const QString &bim, Folha &f)
{
    const std::optional<Folha> x = anexo10::statement().load(db, bim, nullptr, {2, 5});
    if (!x) return false;
    for (const auto &[nossa, dele] : {QPair<int, int>{kAlienacao, 2}, QPair<int, int>{kAplicacao, 5}}) {
        f.define(nossa, 0, x->valor(dele, anexo10::kColSegunda));
        f.define(nossa, 1, x->valor(dele, anexo10::kColSaldo));
    }
    return true;
}

// Annex XI: the expense on teaching against 25 % of the taxes, the 60 % of it in fundamental
// teaching and the 60 % of the fund paid to the teachers, with the percentages applied.
bool educacao(const QSqlDatabase &db, const QString &bim, const QString &codigoOrgao, Folha &f)
{
    const std::optional<anexo11::Totais> t = anexo11::totais(db, bim, anexo11::esferaDoOrgao(codigoOrgao));
    if (!t) return false;
    const struct {
        int campo;
        Money valor;
        Money aplicado;
    } linhas[] = {{kMde, t->despesasXVI, t->limite25},
                  {kMde60, t->minimo60Mde, t->limite60Mde},
                  {kFundef60, t->magisterioIX, t->limite60Fundef}};
    for (const auto &l : linhas) {
        f.define(l.campo, 0, l.valor);
        f.define(l.campo, 1, minimoEducacao(l.campo));
        f.define(l.campo, 2, l.aplicado);
    }
    return true;
}

// Annex XII: the own health expense (the layout's total row) with the percentage applied (V/I),
// and the minimum to apply in the collection year.
bool saude(const QSqlDatabase &db, const QString &bim, const QString &codigoOrgao, Folha &f)
{
    const std::optional<anexo12::DespesaPropria> d = anexo12::despesaPropria(db, bim, anexo12::esferaDoOrgao(codigoOrgao));
    if (!d) return false;
    const std::optional<Money> minimo = anexo12::minimoAAplicar(db, bim);
    if (!minimo) return false;
    f.define(kSaude, 0, d->valor);
    f.define(kSaude, 1, *minimo);
    f.define(kSaude, 2, d->aplicado);
    return true;
}

} // namespace

Money minimoEducacao(int campo)
{
    // The legal minimums: 25 % of the taxes on teaching, 60 % of it and of the fund.
    switch (campo) {
    case kMde: return Money::fromUnits(25);
    case kMde60:
    case kFundef60: return Money::fromUnits(60);
    }
    return {};
}

const QVector<CelulaTemp> &celulasTemp()
{
    static const QVector<CelulaTemp> celulas = [] {
        QVector<CelulaTemp> v;
        // Two columns per line, "No Bimestre" first; the forecasts and dotations "Até o Bimestre" alone.
        const auto par = [&v](int secao, int &n, int campo) {
            v.append({secao * 10 + n++, campo, kNoBimestre});
            v.append({secao * 10 + n++, campo, kAteOBimestre});
        };
        const auto so = [&v](int numero, int campo, int coluna) { v.append({numero, campo, coluna}); };
        so(11, kPrevisaoInicial, kAteOBimestre);
        so(12, kPrevisaoAtualizada, kAteOBimestre);
        int n = 3;
        for (int campo : {kReceitasRealizadas, kSaldoAnteriores, kDeficit}) par(1, n, campo);
        so(21, kDotacaoInicial, kAteOBimestre);
        so(22, kDotacaoAtualizada, kAteOBimestre);
        n = 3;
        for (int campo : {kEmpenhadas, kLiquidadas, kSuperavit}) par(2, n, campo);
        n = 1;
        for (int campo : {kFuncaoEmpenhadas, kFuncaoLiquidadas}) par(3, n, campo);
        so(41, kRcl, kAteOBimestre);
        n = 1;
        for (int campo : {kReceitasPrevidencia, kDespesasPrevidencia, kResultadoPrevidencia}) par(5, n, campo);
        n = 1;
        for (int campo : {kNominal, kPrimario})
            for (int col : {kMeta, kApurado, kPercentual}) so(60 + n++, campo, col);
        // "7" followed by 4 x (row - 1) + column.
        for (int r = 1; r <= kRestos; ++r)
            for (int k = 1; k <= 4; ++k) so(QString(u'7' + QString::number(4 * (r - 1) + k)).toInt(), linhaRestos(r), k - 1);
        n = 1;
        for (int campo : {kMde, kMde60, kFundef60})
            for (int col : {0, 2}) so(80 + n++, campo, col);
        n = 1;
        for (int campo : {kOperacoesCredito, kDespesaCapital})
            for (int col : {0, 1}) so(90 + n++, campo, col);
        // "10" followed by 4 x (line - 1) + column.
        for (int linha = 0; linha < 3; ++linha)
            for (int col = 0; col < 4; ++col)
                so(QString(QStringLiteral("10") + QString::number(4 * linha + col + 1)).toInt(), kProjecaoReceitas + linha, col);
        n = 1;
        for (int campo : {kAlienacao, kAplicacao})
            for (int col : {0, 1}) so(110 + n++, campo, col);
        for (int col : {0, 1, 2}) so(121 + col, kSaude, col);
        return v;
    }();
    return celulas;
}

const QVector<Derivacao> &derivacoes()
{
    static const QVector<Derivacao> d = [] {
        // What the revenue falls short of the committed expense (deficit), or exceeds it (surplus).
        const auto diferenca = [](const Leitor &l, int c) {
            return l(kEmpenhadas, c) - (l(kReceitasRealizadas, c) + l(kSaldoAnteriores, c));
        };
        const QVector<int> colunas{kNoBimestre, kAteOBimestre};
        const auto razao = [](int campo) {
            return demonstrativo::formula(campo, {kPercentual}, [campo](const Leitor &l, int) {
                return fiscal::percentual(l(campo, kApurado), l(campo, kMeta));
            });
        };
        return QVector<Derivacao>{
            demonstrativo::formula(kDeficit, colunas,
                                   [diferenca](const Leitor &l, int c) { return demonstrativo::naoNegativo(diferenca(l, c)); }),
            demonstrativo::formula(kSuperavit, colunas,
                                   [diferenca](const Leitor &l, int c) { return demonstrativo::naoNegativo(-diferenca(l, c)); }),
            razao(kNominal),
            razao(kPrimario),
        };
    }();
    return d;
}

std::optional<Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia, const QString &codigoOrgao)
{
    Folha f;
    bool ok = receita(db, bimReferencia, f) && saldos(db, bimReferencia, f) && despesa(db, bimReferencia, f) &&
              despesaPorFuncao(db, bimReferencia, f);
    if (!ok) return std::nullopt;
    f.define(kRcl, kAteOBimestre, anexo03::receitaCorrenteLiquida(db, bimReferencia, &ok));
    ok = ok && previdencia(db, bimReferencia, f) && resultados(db, bimReferencia, f) && restosAPagar(db, bimReferencia, f) &&
         educacao(db, bimReferencia, codigoOrgao, f) && projecao(db, bimReferencia, f) && alienacao(db, bimReferencia, f) &&
         saude(db, bimReferencia, codigoOrgao, f);
    if (!ok) return std::nullopt;
    // Every line of the summary is present, a figure without a source reading 0.
    for (const CelulaTemp &c : celulasTemp()) f.soma(c.campo, c.coluna, Money{});
    demonstrativo::aplica(f, derivacoes());
    return f;
}

std::optional<QVector<Divergencia>> divergencias(const QSqlDatabase &db, const QString &bimReferencia,
                                                 const QString &codigoOrgao)
{
    const std::optional<Folha> atual = figuras(db, bimReferencia, codigoOrgao);
    if (!atual) return std::nullopt;
    SqlQuery q(db, leituraTemp());
    if (!q.exec({bimReferencia})) return std::nullopt;
    const bool temLinha = q.next();
    QVector<Divergencia> d;
    for (int i = 0; i < celulasTemp().size(); ++i) {
        const CelulaTemp &c = celulasTemp()[i];
        const int anexo = origem(c.campo);
        if (!anexo || digitavel(c)) continue;
        const Money gravado = temLinha ? q.money(i) : Money{};
        const Money agora = atual->valor(c.campo, c.coluna);
        if (gravado != agora) d.append({c.numero, anexo, gravado, agora});
    }
    return d;
}

bool grava(const QSqlDatabase &db, const QString &bimReferencia, const Folha &folha)
{
    return inTransaction(db, [&] {
        if (!execSql(db, QStringLiteral("DELETE FROM tabAnexo22aTemp WHERE bimreferencia = ?"), {bimReferencia})) return false;
        QVariantList valores{bimReferencia};
        for (const CelulaTemp &c : celulasTemp()) valores << folha.valor(c.campo, c.coluna).toVariant();
        SqlQuery temp(db, insercaoTemp());
        if (!temp.execList(valores)) return false;
        return execSql(db, QStringLiteral("DELETE FROM tabAnexo22aMovimento WHERE BimReferencia = ?"), {bimReferencia}) &&
               execSql(db,
                       QStringLiteral("INSERT INTO tabAnexo22aMovimento (BimReferencia, SaldoExercicioAnteNoBim, SaldoExercicioAnteAteBim) "
                                      "VALUES (?, ?, ?)"),
                       {bimReferencia, folha.valor(kSaldoAnteriores, kNoBimestre).toVariant(),
                        folha.valor(kSaldoAnteriores, kAteOBimestre).toVariant()});
    });
}

} // namespace kova::anexo22a
