/*
 * Fills and stores the lines of the legal-limits statement for one bimester. catalogo and
 * textoDaLinha give the grid its captions. calculaLimites gathers figures from the revenue
 * statement and from the personnel, debt, guarantee and credit-operation sheets. It uses quociente
 * and colunaDoQuociente to choose the sheet column for the debt and guarantee figures, and
 * percentuaisDoOrgao for the percentages that depend on the body. gravadas reads the lines already
 * stored for the bimester, and grava writes a map of lines back in one transaction.
 */
#include "Anexo22bDados.h"

#include "Anexo15Dados.h"
#include "Anexo16Dados.h"
#include "Anexo17Dados.h"
#include "Anexo18Dados.h"
#include "Database.h"
#include "ReceitaCorrenteLiquida.h"
#include "SqlSum.h"

namespace kova::anexo22b {

using demonstrativo::Folha;

namespace {

Money percentualFixo(int centesimos) { return Money::fromCents(centesimos); }

// The figure of a source line, when the statement has the line's row.
std::optional<Money> daFolha(const Folha &f, int campo, int coluna)
{
    // Checking the sheet's fields first turns a line the statement lacks into an unset cell,
    // instead of asking the sheet for a row it does not hold.
    if (!f.campos().contains(campo)) return std::nullopt;
    return f.valor(campo, coluna);
}

} // namespace

std::optional<QVector<LinhaCatalogo>> catalogo(const QSqlDatabase &db)
{
    // Ordering by Campo gives the grid its line order.
    SqlQuery q(db, QStringLiteral("SELECT Campo, descricao, Grupo FROM tabAnexo22bCampos ORDER BY Campo"));
    if (!q.exec()) return std::nullopt;
    QVector<LinhaCatalogo> linhas;
    while (q.next()) linhas.append({q.value(0).toInt(), q.text(1), q.value(2).toInt() != 0});
    return linhas;
}

QString textoDaLinha(const LinhaCatalogo &linha)
{
    if (linha.grupo) return linha.descricao;
    // The number is padded to at least two digits, so campo 3 gives "03 Caption" and campo 45
    // gives "45 Caption"; a heading has no number.
    return QStringLiteral("%1 ").arg(linha.campo, 2, 10, QLatin1Char('0')) + linha.descricao;
}

std::optional<int> quociente(const QString &tipoMenu, const QString &bimReferencia)
{
    // The type is compared trimmed and upper-cased, so " a" counts as "A".
    const QString tipo = tipoMenu.trimmed().toUpper();
    if (tipo == QLatin1String("A") || tipo == QLatin1String("B") || tipo == QLatin1String("F")) {
        bool ok = false;
        // Only the last two characters are read as the bimester; a non-numeric tail gives nullopt.
        const int bimestre = bimReferencia.right(2).toInt(&ok);
        if (!ok) return std::nullopt;
        // For example, "200405" gives 5 / 2 = 2, and "200401" gives 0, which is raised to 1.
        return std::max(1, bimestre / 2);
    }
    // The other kinds report by semester: the first closes in the third bimester of the
    // collection year, the second in the sixth.
    if (bimReferencia == QLatin1String("200403")) return 1;
    if (bimReferencia == QLatin1String("200406")) return 2;
    return std::nullopt;
}

std::optional<int> colunaDoQuociente(int q)
{
    // Column 0 holds the previous year's balance; 1 to 3 the balances up to each quadrimester.
    static const QMap<int, int> colunas{{1, 1}, {2, 2}, {3, 3}};
    // Any quadrimester outside 1 to 3, including 0 or a negative one, has no column.
    const auto it = colunas.constFind(q);
    if (it == colunas.cend()) return std::nullopt;
    return *it;
}

Percentuais percentuaisDoOrgao(const QString &codigoOrgao)
{
    // The code is trimmed and upper-cased, so "p010" is handled like "P010" and gets 54.00, 51.30
    // and a debt limit of 120.00.
    const QString codigo = codigoOrgao.trimmed().toUpper();
    Percentuais p;
    const auto limites = [&p](int legal, int prudencial) {
        p.legal = percentualFixo(legal);
        p.prudencial = percentualFixo(prudencial);
    };
    // The exact codes are tested before the first letter, so "L001" takes 2.43 and 2.30 and never
    // reaches the 'L' case below with 0.57 and 0.54.
    if (codigo == QLatin1String("D005") || codigo == QLatin1String("D006")) {
        limites(200, 190);
        return p;
    }
    if (codigo == QLatin1String("L001")) {
        limites(243, 230);
        return p;
    }
    // An empty code maps to character 0 and falls to the default. The default, like any first
    // letter without a case, leaves all three percentages absent.
    switch (codigo.isEmpty() ? QChar().unicode() : codigo.front().unicode()) {
    case u'P':
        limites(5400, 5130);
        p.divida = percentualFixo(12000);
        break;
    case u'C':
    case u'J':
        limites(600, 570);
        break;
    case u'G':
        limites(4900, 4655);
        p.divida = percentualFixo(20000);
        break;
    case u'L':
        limites(57, 54);
        break;
    default:
        break;
    }
    return p;
}

std::optional<Limites> calculaLimites(const QSqlDatabase &db, const QString &bimReferencia, const QString &codigoOrgao,
                                      const QString &tipoMenu)
{
    Limites r;
    // Both lambdas write a cell only when the source produced a figure, so a missing figure never
    // overwrites a cell and the caller keeps what it loaded.
    const auto valor = [&r](int campo, std::optional<Money> v) {
        if (v) r.linhas[campo].valor = v;
    };
    const auto percentual = [&r](int campo, std::optional<Money> v) {
        if (v) r.linhas[campo].percentual = v;
    };

    // Annex III: the net current revenue is the whole (100 %).
    bool ok = false;
    const std::optional<Money> rcl = anexo03::receitaDoAnexo03(db, bimReferencia, &ok);
    if (!ok) return std::nullopt;
    valor(kRcl, rcl);
    percentual(kRcl, percentualFixo(10000));
    // travadas collects every line handled here even when its figures were absent, so those lines
    // stay closed to typing whatever their sources held.
    r.travadas << kRcl;

    // Annex XV: personnel expense, its limits and the return path's first two values.
    const std::optional<Folha> xv = anexo15::figuras(db, bimReferencia);
    if (!xv) return std::nullopt;
    const Percentuais limites = percentuaisDoOrgao(codigoOrgao);
    valor(kDespesaPessoal, daFolha(*xv, anexo15::kDespesaTotal, 0));
    percentual(kDespesaPessoal, daFolha(*xv, anexo15::kPercentual, 0));
    valor(kLimiteLegal, daFolha(*xv, anexo15::kLimiteLegal, 0));
    percentual(kLimiteLegal, limites.legal);
    valor(kLimitePrudencial, daFolha(*xv, anexo15::kLimitePrudencial, 0));
    percentual(kLimitePrudencial, limites.prudencial);
    const std::optional<Money> limiteRetorno = daFolha(*xv, anexo15::kPrimeiroRetorno, 0);
    const std::optional<Money> despesaRetorno = daFolha(*xv, anexo15::kPrimeiroRetorno + 1, 0);
    if (limiteRetorno && despesaRetorno) {
        valor(kExcedente, despesaRetorno);
        percentual(kExcedente, limiteRetorno);
    }
    r.travadas << kDespesaPessoal << kLimiteLegal << kLimitePrudencial << kExcedente;

    // Annexes XVI and XVII in the column of the period's quadrimester; without one, nothing.
    const std::optional<int> q = quociente(tipoMenu, bimReferencia);
    const std::optional<int> coluna = q ? colunaDoQuociente(*q) : std::nullopt;
    if (coluna) {
        const std::optional<Folha> xvi = anexo16::figuras(db, bimReferencia);
        if (!xvi) return std::nullopt;
        valor(kDcl, daFolha(*xvi, anexo16::kDcl, *coluna));
        percentual(kDcl, daFolha(*xvi, anexo16::kPercentualDcl, *coluna));
        valor(kLimiteDivida, daFolha(*xvi, anexo16::kLimite, *coluna));
        const std::optional<Folha> xvii = anexo17::figuras(db, bimReferencia);
        if (!xvii) return std::nullopt;
        valor(kGarantias, daFolha(*xvii, anexo17::kTotalGarantias, *coluna));
        percentual(kGarantias, daFolha(*xvii, anexo17::kPercentual, *coluna));
        valor(kLimiteGarantias, daFolha(*xvii, anexo17::kLimite, *coluna));
    }
    // Set whether or not the sheets were read; for a body without a debt limit the cell stays
    // unset.
    percentual(kLimiteDivida, limites.divida);
    percentual(kLimiteGarantias, percentualFixo(2200));
    r.travadas << kDcl << kLimiteDivida << kGarantias << kLimiteGarantias;

    // Annex XVIII: credit operations and their limits.
    const std::optional<Folha> xviii = anexo18::figuras(db, bimReferencia);
    if (!xviii) return std::nullopt;
    valor(kOperacoes, daFolha(*xviii, anexo18::kOperacoes, 0));
    percentual(kOperacoes, daFolha(*xviii, anexo18::kPercentualOperacoes, 0));
    valor(kAntecipacao, daFolha(*xviii, anexo18::kAntecipacao, 0));
    percentual(kAntecipacao, daFolha(*xviii, anexo18::kPercentualAntecipacao, 0));
    valor(kLimiteOperacoes, daFolha(*xviii, anexo18::kLimiteOperacoes, 0));
    percentual(kLimiteOperacoes, percentualFixo(1600));
    valor(kLimiteAntecipacao, daFolha(*xviii, anexo18::kLimiteAntecipacao, 0));
    percentual(kLimiteAntecipacao, percentualFixo(700));
    r.travadas << kOperacoes << kAntecipacao << kLimiteOperacoes << kLimiteAntecipacao;

    // Annex VII: the processed commitments still to pay, when the bimester has rows; the line
    // stays open to typing.
    SqlQuery sete(db, QStringLiteral("SELECT COUNT(*), ") + sqlSum(QStringLiteral("RPPAPagar")) +
                          QStringLiteral(" FROM tabAnexo07Movimento WHERE BimReferencia = ?"));
    if (!sete.exec({bimReferencia}) || !sete.next()) return std::nullopt;
    // With no rows for the bimester, the line keeps its loaded or typed value instead of taking an
    // empty sum. It is also left out of travadas.
    if (sete.value(0).toLongLong() > 0) valor(kRestosProcessados, readSqlSum(sete.value(1)));
    return r;
}

std::optional<QMap<int, Linha>> gravadas(const QSqlDatabase &db, const QString &bimReferencia)
{
    SqlQuery q(db, QStringLiteral("SELECT Campo, Valor, Percent FROM tabAnexo22bMovimento WHERE BimReferencia = ? ORDER BY Campo"));
    if (!q.exec({bimReferencia})) return std::nullopt;
    QMap<int, Linha> linhas;
    while (q.next()) linhas.insert(q.value(0).toInt(), {q.money(1), q.money(2)});
    return linhas;
}

bool grava(const QSqlDatabase &db, const QString &bimReferencia, const QMap<int, Linha> &linhas)
{
    // The lambda stops at the first failed write and returns false. The upsert on (BimReferencia,
    // Campo) adds or replaces only the given lines and leaves the period's other rows alone.
    return inTransaction(db, [&] {
        SqlQuery q(db, QStringLiteral("INSERT INTO tabAnexo22bMovimento (BimReferencia, Campo, Valor, Percent) VALUES (?, ?, ?, ?) "
                                      "ON CONFLICT (BimReferencia, Campo) DO UPDATE SET Valor = excluded.Valor, "
                                      "Percent = excluded.Percent"));
        // One prepared statement is executed again for each line, in Campo order.
        for (auto it = linhas.cbegin(); it != linhas.cend(); ++it)
            if (!q.exec({bimReferencia, it.key(), it->valor.toVariant(), it->percentual.toVariant()})) return false;
        return true;
    });
}

} // namespace kova::anexo22b
