/*
 * Prepares the annex and revenue reports. A fixed catalogue ties each window title to a template,
 * a source table and a preparation step. montaRelatorioAnexo and montaRelatorioReceita open the
 * template, select the period, fill a work table where needed and set the formulas. Periods are
 * six characters, the year then the two-digit bimester ("200402"). Each Prepara function replaces
 * a work table's rows inside one transaction and commits only when every statement succeeds; a
 * failure reports through Err() and a false return, which the builders turn into
 * FalhaRelatorio::Preparo or Modelo.
 */
#include "Relatorios.h"

#include "Anexo22aDados.h"
#include "Database.h"
#include "Demonstrativo.h"
#include "Report.h"
#include "SqlSum.h"

#include <QDate>
#include <QRegularExpression>

namespace kova {

namespace {

// Splits a period: "200403" gives "2004" and 3. A non-numeric bimester gives 0, because toInt
// fails.
QString ano(const QString &bim) { return bim.left(4); }
int bimestre(const QString &bim) { return bim.mid(4, 2).toInt(); }

} // namespace

// Each entry holds the title that follows "Relatório - ", the template, an optional semester
// template, the table filtered by BimReferencia and the preparation to run first. An empty table,
// as for Annex III, means no select is made.
const QList<RelatorioAnexo> &relatoriosAnexos()
{
    using P = PreparoRelatorio;
    static const QList<RelatorioAnexo> r = {
        {QStringLiteral("Anexo I (Despesa)"), QStringLiteral("Anexo1D.rpt"), {}, QStringLiteral("tabDespesaMovimento"), P::Nenhum},
        {QStringLiteral("Anexo II"), QStringLiteral("Anexo02.rpt"), {}, QStringLiteral("tabDespFuncMovimento"), P::Nenhum},
        {QStringLiteral("Anexo III"), QStringLiteral("Anexo03.rpt"), {}, {}, P::Anexo03},
        {QStringLiteral("Anexo IV"), QStringLiteral("Anexo04.rpt"), {}, QStringLiteral("tabAnexo04Movimento"), P::Nenhum},
        {QStringLiteral("Anexo V"), QStringLiteral("Anexo05.rpt"), {}, QStringLiteral("tabAnexo05Movimento"), P::Nenhum},
        {QStringLiteral("Anexo VI"), QStringLiteral("Anexo06.rpt"), {}, QStringLiteral("tabAnexo06Movimento"), P::Nenhum},
        {QStringLiteral("Anexo VII"), QStringLiteral("Anexo07.rpt"), {}, QStringLiteral("tabAnexo07Movimento"), P::Nenhum},
        {QStringLiteral("Anexo VIII"), QStringLiteral("Anexo08.rpt"), {}, QStringLiteral("tabAnexo08Movimento"), P::Nenhum},
        {QStringLiteral("Anexo IX"), QStringLiteral("Anexo09.rpt"), {}, QStringLiteral("tabAnexo09Movimento"), P::Nenhum},
        {QStringLiteral("Anexo X"), QStringLiteral("Anexo10.rpt"), {}, QStringLiteral("tabAnexo10Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XI"), QStringLiteral("Anexo11.rpt"), {}, QStringLiteral("tabAnexo11Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XII"), QStringLiteral("Anexo12.rpt"), {}, QStringLiteral("tabAnexo12Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XIII (Licitações)"), QStringLiteral("Anexo13.rpt"), {}, QStringLiteral("tabAnexo13Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XIII (Aditivos)"), QStringLiteral("Anexo13A.rpt"), {}, QStringLiteral("tabAnexo13Aditivos"), P::Nenhum},
        {QStringLiteral("Anexo XIV (Empenhos)"), QStringLiteral("Anexo14.rpt"), {}, QStringLiteral("tabAnexo14Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XIV (Pagamentos)"), QStringLiteral("Anexo14P.rpt"), {}, QStringLiteral("tabAnexo14Pagamentos"), P::Nenhum},
        {QStringLiteral("Anexo XIV (Anulações)"), QStringLiteral("Anexo14A.rpt"), {}, QStringLiteral("tabAnexo14Anulacoes"), P::Nenhum},
        {QStringLiteral("Anexo XV"), QStringLiteral("Anexo15.rpt"), {}, QStringLiteral("tabAnexo15Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XVI"), QStringLiteral("Anexo16.rpt"), QStringLiteral("Anexo16mn.rpt"), QStringLiteral("tabAnexo16Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XVII"), QStringLiteral("Anexo17.rpt"), QStringLiteral("Anexo17mn.rpt"), QStringLiteral("tabAnexo17Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XVIII"), QStringLiteral("Anexo18.rpt"), {}, QStringLiteral("tabAnexo18Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XIX"), QStringLiteral("Anexo19.rpt"), {}, QStringLiteral("tabAnexo19Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XX"), QStringLiteral("Anexo20.rpt"), {}, QStringLiteral("tabAnexo20Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XXI (Convênios Firmados)"), QStringLiteral("Anexo21.rpt"), {}, QStringLiteral("tabAnexo21Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XXI (Aditivos)"), QStringLiteral("Anexo21A.rpt"), {}, QStringLiteral("tabAnexo21Aditivos"), P::Nenhum},
        {QStringLiteral("Anexo XXIIA"), QStringLiteral("Anexo22A.rpt"), {}, QStringLiteral("tabAnexo22aTemp"), P::Nenhum},
        {QStringLiteral("Anexo XXII"), QStringLiteral("Anexo22.rpt"), {}, QStringLiteral("tabAnexo22bTemp"), P::Anexo22b},
        // The works register's tables: each work entered in the bimester with its contracts.
        {QStringLiteral("Anexo XXIII"), QStringLiteral("Anexo23.rpt"), {}, QStringLiteral("tabAnexo23Obras"), P::Nenhum},
        {QStringLiteral("Anexo XXIV"), QStringLiteral("Anexo24.rpt"), {}, QStringLiteral("tabAnexo24Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XXV (Suprimento de Fundos)"), QStringLiteral("Anexo25.rpt"), {}, QStringLiteral("tabAnexo25Movimento"), P::Nenhum},
        {QStringLiteral("Anexo XXV (Prestação de Contas)"), QStringLiteral("Anexo25P.rpt"), {}, QStringLiteral("tabAnexo25PrestacaoContas"),
         P::Nenhum},
        {QStringLiteral("Anexo XXVI"), QStringLiteral("Anexo26.rpt"), {}, QStringLiteral("tabAnexo26Extratos"), P::Nenhum},
    };
    return r;
}

// A title is looked up only when it starts exactly with "Relatório - ". The rest must equal a
// catalogue title exactly, case included, and the first match wins.
std::optional<RelatorioAnexo> relatorioDoTitulo(const QString &tituloJanela)
{
    static const QString prefixo = QStringLiteral("Relatório - ");
    if (!tituloJanela.startsWith(prefixo)) return std::nullopt;
    const QString titulo = tituloJanela.mid(prefixo.size());
    for (const RelatorioAnexo &r : relatoriosAnexos())
        if (r.titulo == titulo) return r;
    return std::nullopt;
}

// A report with a semester template uses it unless the menu type, trimmed and upper-cased, is
// empty, "A" or "F". For example, " s " picks the semester template and " a " the regular one.
QString modeloDoRelatorio(const RelatorioAnexo &r, const QString &tipoMenu)
{
    if (r.modeloSemestre.isEmpty()) return r.modelo;
    const QString t = tipoMenu.trimmed().toUpper();
    return (t.isEmpty() || t == QLatin1String("A") || t == QLatin1String("F")) ? r.modelo : r.modeloSemestre;
}

// Takes six digits typed as bimester then year and swaps them into the stored order: "022004"
// gives "200402". Bimester 00 or above 06, or any extra character, gives nullopt.
std::optional<QString> periodoDigitado(const QString &digitos)
{
    static const QRegularExpression re(QStringLiteral("^(0[1-6])([0-9]{4})$"));
    const auto m = re.match(digitos);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(2) + m.captured(1);
}

// Builds twelve months as MMyyyy, oldest first, ending at month 2 × bimester. For "200402" the
// last month is April 2004, so the list runs "052003" to "042004". For bimester 01 it runs from
// March of the previous year to February.
QStringList mesesAnexo03(const QString &bimReferencia)
{
    const QDate ultimo(ano(bimReferencia).toInt(), 2 * bimestre(bimReferencia), 1);
    QStringList meses;
    for (int k = 11; k >= 0; --k) meses << ultimo.addMonths(-k).toString(QStringLiteral("MMyyyy"));
    return meses;
}

bool PreparaAnexo03(const QSqlDatabase &db, const QString &codigoOrgao, const QString &bimReferencia)
{
    // ok is set by scalar. A failed read of Esfera returns before the transaction starts, so the
    // work table is not touched.
    bool ok = true;
    const QString esfera =
        scalar(db, QStringLiteral("SELECT Esfera FROM tabOrgaos WHERE Codigo = ?"), {codigoOrgao.trimmed()}, &ok).toString().trimmed();
    if (!ok) return false;
    const QStringList meses = mesesAnexo03(bimReferencia);
    Transaction tr(db);
    if (!tr.started() || !execSql(db, QStringLiteral("DELETE FROM tabAnexo03Temp")) ||
        !execSql(db, QStringLiteral("INSERT INTO tabAnexo03Temp (Campo, Descricao) SELECT campo, descricao FROM tabAnexo03Campos "
                                    "WHERE esfera = 'EM' OR esfera = ?"),
                 {esfera}))
        return false;
    // Every line's twelve months and forecast in one statement.
    QStringList colunas;
    QVariantList valores;
    // Each call adds exactly one ? mark and one value, so valores stays in the order of the marks
    // in the joined SET list.
    const auto coluna = [&](const QString &nome, const QString &anoMes) {
        colunas << nome + QStringLiteral(" = COALESCE((SELECT valor FROM tabAnexo03Movimento WHERE AnoMes = ? "
                                         "AND campo = tabAnexo03Temp.Campo), 0)");
        valores << anoMes;
    };
    // m1 gets the oldest month and m12 the bimester's last. PA gets the key PA plus the bimester
    // ("PA02" for "200402"). A month with no movement row gives 0 through COALESCE.
    for (int k = 1; k <= 12; ++k) coluna(QStringLiteral("m%1").arg(k), meses[k - 1]);
    coluna(QStringLiteral("PA"), QStringLiteral("PA") + bimReferencia.mid(4, 2));
    // One UPDATE sets all thirteen columns through correlated subqueries; execList binds the
    // thirteen values in order.
    SqlQuery atualiza(db, QStringLiteral("UPDATE tabAnexo03Temp SET ") + colunas.join(QStringLiteral(", ")));
    return atualiza.execList(valores) && tr.commit();
}

// Rebuilds Annex XXII-B's staging rows. First come the group-0 lines with their values:
// descriptions are indented four spaces when Campo is above 1, and Percent is divided by 10000.0,
// so a stored 1234 gives 0.1234. Then the group-1 lines are added with only their number and
// description.
bool PreparaAnexo22b(const QSqlDatabase &db, const QString &bimReferencia)
{
    Transaction tr(db);
    return tr.started() && execSql(db, QStringLiteral("DELETE FROM tabAnexo22bTemp")) &&
           execSql(db,
                   QStringLiteral("INSERT INTO tabAnexo22bTemp (BimReferencia, Campo_Numero, Campo_Descricao, Valor, Perc_Sobre_RCL) "
                                  "SELECT ?, m.Campo, CASE WHEN m.Campo > 1 THEN '    ' ELSE '' END || c.descricao, m.Valor, "
                                  "m.Percent / 10000.0 "
                                  "FROM tabAnexo22bMovimento m JOIN tabAnexo22bCampos c ON c.Campo = m.Campo "
                                  "WHERE m.BimReferencia = ? AND c.Grupo = 0"),
                   {bimReferencia, bimReferencia}) &&
           execSql(db,
                   QStringLiteral("INSERT INTO tabAnexo22bTemp (BimReferencia, Campo_Numero, Campo_Descricao) "
                                  "SELECT ?, Campo, descricao FROM tabAnexo22bCampos WHERE Grupo = 1"),
                   {bimReferencia}) &&
           tr.commit();
}

bool PreparaReceitaSTN(const QSqlDatabase &db, const QString &bimReferencia, bool *foraDaFaixa)
{
    // Cleared first, so that a database failure leaves it false and only the range check sets it.
    if (foraDaFaixa) *foraDaFaixa = false;
    // The join uses the stored period, but the BimReferencia written into the work table is
    // bimester then year: "200402" is written as "022004".
    const QString tela = bimReferencia.mid(4, 2) + bimReferencia.left(4);
    Transaction tr(db);
    // Each code with a non-empty grupo_stn sums every movement whose revenue code starts with that
    // group, so a group includes its subgroups' movements. Descriptions are indented three spaces
    // per character of the group. A LEFT JOIN with COALESCE gives zeros to codes without movement.
    if (!tr.started() || !execSql(db, QStringLiteral("DELETE FROM tabReceitaTemp")) ||
        !execSql(db,
                 QStringLiteral("INSERT INTO tabReceitaTemp (BimReferencia, Grupo, Descricao, PrevisaoInicial, PrevisaoAtualizada, "
                                "RecRel_NoBimestre, RecRel_AteoBim) "
                                "SELECT ?, c.grupo_stn, printf('%*s', 3 * length(c.grupo_stn), '') || COALESCE(c.Descricao, ''), "
                                "COALESCE(") + sqlSum(QStringLiteral("m.ValorPrevistoInicial")) + QStringLiteral(", 0), "
                                "COALESCE(") + sqlSum(QStringLiteral("m.ValorPrevistoAtualizado")) + QStringLiteral(", 0), "
                                "COALESCE(") + sqlSum(QStringLiteral("m.ValorRealizadoBimestre")) + QStringLiteral(", 0), "
                                "COALESCE(") + sqlSum(QStringLiteral("m.ValorRealizadoExercicio")) + QStringLiteral(", 0) "
                                "FROM tabReceitaCodigoNovo c "
                                "LEFT JOIN tabReceitaMovimento m ON m.BimReferencia = ? "
                                "AND substr(m.Codigo_tabReceitaCodigo, 1, length(c.grupo_stn)) = c.grupo_stn "
                                "WHERE length(c.grupo_stn) >= 1 GROUP BY c.codigo ORDER BY c.codigo"),
                 {tela, bimReferencia}))
        return false;
    // A group's sum out of the range of the amounts (a REAL) is never kept: the work table is
    // left as it was.
    bool ok = false;
    const bool fora = scalar(db, QStringLiteral("SELECT EXISTS (SELECT 1 FROM tabReceitaTemp WHERE 'real' IN (typeof(PrevisaoInicial), "
                                                "typeof(PrevisaoAtualizada), typeof(RecRel_NoBimestre), typeof(RecRel_AteoBim)))"),
                             {}, &ok)
                          .toBool();
    // A failed check returns before commit, like the out-of-range case below, so the work table
    // keeps its committed rows.
    if (!ok) return false;
    if (fora) {
        // The flag lets the caller tell a sum out of range from a database failure: both return
        // false.
        if (foraDaFaixa) *foraDaFaixa = true;
        Err().set(QString::fromLatin1(kFailureSource), 6, Money::invalid().format());
        return false;
    }
    return tr.commit();
}

// Totals every movement of the bimester. The balance is updated forecast minus realized in the
// year, so 1000 and 400 give 600. It is checked with the sums, since the subtraction alone can
// leave the range.
bool CalculaSubtotaisReceita(const QSqlDatabase &db, const QString &bimReferencia, SubtotaisReceita *out, bool *foraDaFaixa)
{
    if (foraDaFaixa) *foraDaFaixa = false;
    // Revenue and deduction rows summed together: deductions carry their negative sign.
    SqlQuery q(db, QStringLiteral("SELECT ") + sqlSum(QStringLiteral("ValorPrevistoInicial")) + QStringLiteral(", ") +
                       sqlSum(QStringLiteral("ValorPrevistoAtualizado")) + QStringLiteral(", ") +
                       sqlSum(QStringLiteral("ValorRealizadoBimestre")) + QStringLiteral(", ") +
                       sqlSum(QStringLiteral("ValorRealizadoExercicio")) +
                       QStringLiteral(" FROM tabReceitaMovimento WHERE BimReferencia = ?"));
    if (!q.exec({bimReferencia}) || !q.next()) return false;
    out->previstoInicial = readSqlSum(q.value(0));
    out->previstoAtualizado = readSqlSum(q.value(1));
    out->realizadoBimestre = readSqlSum(q.value(2));
    out->realizadoExercicio = readSqlSum(q.value(3));
    out->saldoARealizar = out->previstoAtualizado - out->realizadoExercicio;
    // A subtotal or balance that leaves the range of the amounts is never printed.
    for (const Money m : {out->previstoInicial, out->previstoAtualizado, out->realizadoBimestre, out->realizadoExercicio,
                          out->saldoARealizar})
        if (!m.isValid()) {
            // Stops at the first invalid figure, in the order listed, and puts that figure's
            // formatted text into Err().
            if (foraDaFaixa) *foraDaFaixa = true;
            Err().set(QString::fromLatin1(kFailureSource), 6, m.format());
            return false;
        }
    return true;
}

namespace {

// The formulas every report takes: the period, the body, and its code where declared.
bool formulasComuns(Report &r, const ContextoRelatorio &c)
{
    // for_codorgao is set only where the template declares it. for_periodo and for_orgao are set
    // with no such check, and a refusal of either returns false.
    if (r.reportTemplate().declaresFormula(QStringLiteral("for_codorgao")) &&
        !r.setFormula(QStringLiteral("for_codorgao"), c.codigoOrgao.trimmed()))
        return false;
    // The period prints as bimester/year: "200402" gives "02/2004".
    const QString periodo = c.bimReferencia.mid(4, 2) + u'/' + c.bimReferencia.left(4);
    return r.setFormula(QStringLiteral("for_periodo"), periodo) && r.setFormula(QStringLiteral("for_orgao"), c.descricaoOrgao);
}

} // namespace

FalhaRelatorio montaRelatorioAnexo(Report &r, const RelatorioAnexo &relatorio, const QString &arquivoModelo,
                                   const ContextoRelatorio &c)
{
    // Modelo stands for failures of the template or its formulas; Preparo only for failures while
    // filling a work table.
    if (!r.open(arquivoModelo)) return FalhaRelatorio::Modelo;
    if (!relatorio.tabela.isEmpty() && !r.select(QStringLiteral("BimReferencia"), c.bimReferencia)) return FalhaRelatorio::Modelo;
    // A failed preparation leaves the work table as it was.
    if ((relatorio.preparo == PreparoRelatorio::Anexo03 && !PreparaAnexo03(c.db, c.codigoOrgao, c.bimReferencia)) ||
        (relatorio.preparo == PreparoRelatorio::Anexo22b && !PreparaAnexo22b(c.db, c.bimReferencia)))
        return FalhaRelatorio::Preparo;
    // The headings for_m1 to for_m12 match columns m1 to m12 of the prepared table, each as
    // MM/yyyy: "052003" gives "05/2003".
    if (relatorio.preparo == PreparoRelatorio::Anexo03) {
        const QStringList meses = mesesAnexo03(c.bimReferencia);
        for (int k = 1; k <= 12; ++k)
            if (!r.setFormula(QStringLiteral("for_m%1").arg(k), meses[k - 1].left(2) + u'/' + meses[k - 1].mid(2)))
                return FalhaRelatorio::Modelo;
    }
    // Annex XXII-A's education minimums, which its staging row does not hold, as its window shows them.
    const QPair<const char *, int> minimos[] = {{"for_minimo_mde", anexo22a::kMde},
                                                 {"for_minimo_mde60", anexo22a::kMde60},
                                                 {"for_minimo_fundef60", anexo22a::kFundef60}};
    // Only formulas that the template declares are set, so other annexes' templates pass through
    // untouched.
    for (const auto &[formula, campo] : minimos)
        if (r.reportTemplate().declaresFormula(QString::fromLatin1(formula)) &&
            !r.setFormula(QString::fromLatin1(formula), anexo22a::minimoEducacao(campo).format()))
            return FalhaRelatorio::Modelo;
    // Set only when declared, with the stored period as it is, such as "200402".
    if (r.reportTemplate().declaresFormula(QStringLiteral("for_bimreferencia")) &&
        !r.setFormula(QStringLiteral("for_bimreferencia"), c.bimReferencia))
        return FalhaRelatorio::Modelo;
    // The year-to-date headings come from the period asked for: a bimester without rows has them too.
    if (r.reportTemplate().declaresFormula(QStringLiteral("for_atebim")) &&
        !r.setFormula(QStringLiteral("for_atebim"),
                      demonstrativo::ateOBimestre(c.bimReferencia, c.bimReferencia.left(4)).value_or(QString())))
        return FalhaRelatorio::Modelo;
    // The common formulas come last. A failure there still returns Modelo, after any work table
    // has already been filled and committed.
    return formulasComuns(r, c) ? FalhaRelatorio::Nenhuma : FalhaRelatorio::Modelo;
}

// sintetico picks the STN-standard template. Otherwise the detailed template is used, and only
// that one gets a BimReferencia select.
QString modeloReceita(bool sintetico)
{
    return sintetico ? QStringLiteral("Anexo1R_PadraoSTN.rpt") : QStringLiteral("Anexo1R.rpt");
}

FalhaRelatorio montaRelatorioReceita(Report &r, bool sintetico, const QString &arquivoModelo, const ContextoRelatorio &c)
{
    // The template first: a figure out of the range names the report, as the engine's own sums do.
    if (!r.open(arquivoModelo) || (!sintetico && !r.select(QStringLiteral("BimReferencia"), c.bimReferencia)) ||
        !formulasComuns(r, c))
        return FalhaRelatorio::Modelo;
    // Replaces Err() with the template's out-of-range text only when a sum left the range. Other
    // failures keep the error the preparation set.
    const auto falha = [&r](bool foraDaFaixa) {
        if (foraDaFaixa) Err().set(QString::fromLatin1(kFailureSource), 6, r.reportTemplate().sumOutOfRangeText());
        return FalhaRelatorio::Preparo;
    };
    bool foraDaFaixa = false;
    // The grouped work table is filled first; the subtotals are computed only if it commits.
    if (!PreparaReceitaSTN(c.db, c.bimReferencia, &foraDaFaixa)) return falha(foraDaFaixa);
    SubtotaisReceita s;
    if (!CalculaSubtotaisReceita(c.db, c.bimReferencia, &s, &foraDaFaixa)) return falha(foraDaFaixa);
    const QList<QPair<const char *, Money>> subtotais = {
        {"for_SubTotal_ValorPrevistoInicial", s.previstoInicial},
        {"for_SubTotal_ValorPrevistoAtualizado", s.previstoAtualizado},
        {"for_SubTotal_ValorRealizadoBimestre", s.realizadoBimestre},
        {"for_SubTotal_ValorRealizadoExercicio", s.realizadoExercicio},
        {"for_SubTotal_SaldoaRealizar", s.saldoARealizar},
    };
    // Each subtotal becomes a formula, in the order listed. The first refused name returns Modelo,
    // and the formulas set before it stay set.
    for (const auto &f : subtotais)
        if (!r.setFormula(QString::fromLatin1(f.first), f.second.format(2, true))) return FalhaRelatorio::Modelo;
    return FalhaRelatorio::Nenhuma;
}

} // namespace kova
