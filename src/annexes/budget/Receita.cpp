#include "Receita.h"

#include "Database.h"
#include "Rotinas.h"
#include "SqlSum.h"
#include "State.h"
#include "TableList.h"

#include <QHash>

namespace kova::receita {

namespace {
namespace n = schema::names;
static_assert(schema::hasColumn(*schema::findTable(n::tabReceitaCodigoNovo), "competencia"));
static_assert(schema::hasColumn(*schema::findTable(n::tabReceitaMovimento), "ValorRealizadoExercicio"));
} // namespace

Esfera esferaDoOrgao(const QString &codigoOrgao)
{
    return codigoOrgao.startsWith(u'P', Qt::CaseInsensitive) ? Esfera::Municipal : Esfera::Estadual;
}

QString competencia(Esfera e) { return e == Esfera::Municipal ? QStringLiteral("M") : QStringLiteral("E"); }

bool deducao(const QString &codigo) { return codigo.trimmed().startsWith(u'9'); }

Money aplicaSinal(const QString &codigo, Money valor)
{
    return deducao(codigo) && valor > Money() ? -valor : valor;
}

void somavalor(QVector<Linha> &linhas)
{
    // Aggregate lines by the prefix they sum (several lines may share one).
    QHash<QString, QList<int>> porGrupo;
    for (int i = 0; i < linhas.size(); ++i) {
        Linha &l = linhas[i];
        if (l.movimento) {
            l.exercicio = l.bimestre + l.base;
            continue;
        }
        l.inicial = l.atualizada = l.bimestre = l.exercicio = Money();
        if (!l.grupo.isEmpty()) porGrupo[l.grupo] << i;
    }
    // Each movement line adds into the aggregate lines of every prefix of its code, once each.
    for (const Linha &m : std::as_const(linhas)) {
        if (!m.movimento) continue;
        for (qsizetype len = 1; len <= m.codigo.size(); ++len) {
            const auto it = porGrupo.constFind(m.codigo.left(len));
            if (it == porGrupo.constEnd()) continue;
            for (int a : *it) {
                Linha &ag = linhas[a];
                ag.inicial += m.inicial;
                ag.atualizada += m.atualizada;
                ag.bimestre += m.bimestre;
                ag.exercicio += m.exercicio;
            }
        }
    }
}

std::optional<QVector<Linha>> carregaLinhas(const QString &bim, Esfera esfera)
{
    // Every chart line of the sphere, with the bimester's row when there is one (the bimester is
    // a condition of the join, so that a line without a row in this bimester is still shown),
    // and the sum of its earlier bimesters of the year.
    SqlQuery q(dbOrgao(),
               QStringLiteral(
                   "SELECT c.codigo, c.IndRecebeMovimento, c.Descricao, m.ValorPrevistoInicial, "
                   "m.ValorPrevistoAtualizado, m.ValorRealizadoBimestre, m.ValorRealizadoExercicio, c.grupo_stn, "
                   "m.Codigo_tabReceitaCodigo IS NOT NULL, a.soma "
                   "FROM tabReceitaCodigoNovo c "
                   "LEFT JOIN tabReceitaMovimento m ON m.Codigo_tabReceitaCodigo = c.codigo AND m.BimReferencia = ? "
                   "LEFT JOIN (SELECT Codigo_tabReceitaCodigo AS codigo, ") +
                   sqlSum(QStringLiteral("ValorRealizadoBimestre")) +
                   QStringLiteral(" AS soma "
                                  "           FROM tabReceitaMovimento WHERE BimReferencia >= ? AND BimReferencia < ? "
                                  "           GROUP BY Codigo_tabReceitaCodigo) a ON a.codigo = c.codigo "
                                  "WHERE c.competencia IN ('EM', ?) "
                                  "ORDER BY c.codigo"));
    if (!q.exec({bim, PrimeiroBimestre(bim), bim, competencia(esfera)})) return std::nullopt;
    const bool primeiro = EhPrimeiroBimestre(bim);
    QVector<Linha> linhas;
    while (q.next()) {
        Linha l;
        l.codigo = q.text(0).trimmed();
        l.movimento = q.value(1).toInt() != 0;
        l.descricao = q.text(2);
        l.inicial = q.money(3);
        l.atualizada = q.money(4);
        l.bimestre = q.money(5);
        l.exercicio = q.money(6);
        l.grupo = q.text(7).trimmed();
        // The earlier bimesters' sum out of range leaves no year-to-date to show, whatever the
        // row holds: the base is the invalid amount, and so is every sum it enters.
        const Money anteriores = readSqlSum(q.value(9));
        if (!primeiro)
            l.base = anteriores.isValid() && q.value(8).toBool() ? l.exercicio - l.bimestre : anteriores;
        linhas << l;
    }
    return linhas;
}

bool importadados(const QString &bim)
{
    if (EhPrimeiroBimestre(bim)) return true;
    // Every code of the earlier bimesters of the year, from the greatest earlier bimester that
    // has it (bimesters may have been skipped), with its forecasts, the year's sum up to this
    // bimester, and this bimester's row when it exists.
    SqlQuery q(dbOrgao(),
               QStringLiteral(
                   "SELECT p.Codigo_tabReceitaCodigo, p.ValorPrevistoInicial, p.ValorPrevistoAtualizado, "
                   "COALESCE(s.soma, 0), a.Codigo_tabReceitaCodigo IS NOT NULL, a.ValorRealizadoExercicio "
                   "FROM (SELECT Codigo_tabReceitaCodigo AS codigo, MAX(BimReferencia) AS ultimo "
                   "      FROM tabReceitaMovimento WHERE BimReferencia >= ? AND BimReferencia < ? "
                   "      GROUP BY Codigo_tabReceitaCodigo) u "
                   "JOIN tabReceitaMovimento p ON p.Codigo_tabReceitaCodigo = u.codigo AND p.BimReferencia = u.ultimo "
                   "LEFT JOIN (SELECT Codigo_tabReceitaCodigo AS codigo, ") +
                   sqlSum(QStringLiteral("ValorRealizadoBimestre")) +
                   QStringLiteral(" AS soma "
                                  "           FROM tabReceitaMovimento WHERE BimReferencia >= ? AND BimReferencia <= ? "
                                  "           GROUP BY Codigo_tabReceitaCodigo) s ON s.codigo = p.Codigo_tabReceitaCodigo "
                                  "LEFT JOIN tabReceitaMovimento a ON a.BimReferencia = ? "
                                  "     AND a.Codigo_tabReceitaCodigo = p.Codigo_tabReceitaCodigo"));
    const QString primeiro = PrimeiroBimestre(bim);
    if (!q.exec({primeiro, bim, primeiro, bim, bim})) return false;
    struct Inclusao {
        QString codigo;
        QVariant inicial, atualizada;
        Money soma;
    };
    QVector<Inclusao> inclusoes;
    QVector<std::pair<QString, Money>> atualizacoes;
    while (q.next()) {
        // A year's sum out of range is never stored: the carried row gets its forecasts without a
        // year-to-date, and a row already there keeps what it holds (the window shows the sum as
        // invalid either way).
        const Money soma = readSqlSum(q.value(3));
        if (!q.value(4).toBool())
            inclusoes.push_back({q.text(0), q.value(1), q.value(2), soma});
        else if (soma.isValid() && (q.value(5).isNull() || q.money(5) != soma))
            atualizacoes.push_back({q.text(0), soma});
    }
    q.finish();
    if (inclusoes.isEmpty() && atualizacoes.isEmpty()) return true;

    Transaction tr(dbOrgao());
    if (!tr.started()) return false;
    SqlQuery ins(dbOrgao(), QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                           "ValorPrevistoInicial, ValorPrevistoAtualizado, ValorRealizadoBimestre, "
                                           "ValorRealizadoExercicio) VALUES (?, ?, ?, ?, 0, ?)"));
    for (const Inclusao &i : std::as_const(inclusoes))
        if (!ins.exec({bim, i.codigo, i.inicial, i.atualizada, i.soma.isValid() ? i.soma.toVariant() : QVariant()}))
            return false;
    SqlQuery upd(dbOrgao(), QStringLiteral("UPDATE tabReceitaMovimento SET ValorRealizadoExercicio = ? "
                                           "WHERE BimReferencia = ? AND Codigo_tabReceitaCodigo = ?"));
    for (const auto &[codigo, soma] : std::as_const(atualizacoes))
        if (!upd.exec({soma.toVariant(), bim, codigo})) return false;
    return tr.commit();
}

} // namespace kova::receita
