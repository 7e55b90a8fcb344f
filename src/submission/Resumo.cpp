/*
 * Reads the generation summary's key figures and stores them. kFiguras gives one entry per figure,
 * with its due-annex slot, table, condition and what to sum, count or read. consulta turns an
 * entry into one SELECT, and FigurasDoAnexo runs the entries of one slot and formats their values.
 * FigurasResumo and GravaResumo walk slots 1 to 28 in order, keeping only the slots whose flag in
 * obrigatorio is set. GravaResumo reads every figure before it opens its transaction, so a figure
 * that is not valid ends the call before tabResumo is touched.
 */
#include "Resumo.h"

#include "Problemas.h"

#include "ReceitaCorrenteLiquida.h"
#include "Database.h"
#include "Failure.h"
#include "SqlSum.h"

#include <QStringList>

namespace kova {

namespace {

// Soma sums its expressions; SomaNI does the same but marks the label " (NI)" when no row matched;
// Contagem shows only the row count; Valor shows the expression as stored in the first row read.
enum class Tipo { Soma, SomaNI, Contagem, Valor };

// Each figure is read by one query that gives it and the number of rows it read: the sums of
// its expressions (the second added or, with sinal -1, taken away), the count, or a stored value;
// "?" in the condition is the period key, or annex III's total key of the bimester. Annex III's
// figure is read here rather than through its net current revenue routine because the summary
// tells a missing row ("0,00") from a stored 0. A sum that leaves the range of the amounts is
// "Valor Inválido.", never a failed query.
struct Figura {
    // Due-annex index, 1 to 28, matched against the caller's obrigatorio flags; from slot 23 on it
    // is one more than the number in the label, since slots 22 and 23 both carry "22".
    int slot;
    // Stored as tabResumo.Anexo and shown as the summary line's caption.
    const char *rotulo;
    Tipo tipo;
    const char *tabela;
    const char *condicao;
    const char *expressao;        // summed (Soma, SomaNI) or read (Valor)
    // When set, its sum is read from column 1 and the row count moves to column 2.
    const char *outra = nullptr; // a second sum
    // Multiplies the second sum before it is added: -1 turns slot 1's deductions into a
    // subtraction.
    int sinal = 1;
};

// The condition of every figure keyed only by the period.
constexpr const char *kBimestre = "BimReferencia = ?";

// Entries of one slot are kept in this order in the summary: slot 1 gives revenue first, then
// expense.
constexpr Figura kFiguras[] = {
    {1, "01 - Receita", Tipo::Soma, "tabReceitaMovimento", kBimestre,
     "CASE WHEN substr(Codigo_tabReceitaCodigo, 1, 1) <> '9' THEN ValorRealizadoBimestre END",
     "CASE WHEN substr(Codigo_tabReceitaCodigo, 1, 1) = '9' THEN abs(ValorRealizadoBimestre) END", -1},
    {1, "01 - Despesa", Tipo::Soma, "tabDespesaMovimento", kBimestre, "ValorLiqBimestre"},
    {2, "02 - Despesa por Função", Tipo::Soma, "tabDespFuncMovimento", kBimestre, "ValorLiqBimestre"},
    {3, "03 - Rec. Corrente Líquida", Tipo::Soma, "tabAnexo03Movimento", "campo = '3' AND AnoMes = ?", "valor"},
    {4, "04 - Rec. e Desp. Previdenciárias", Tipo::Soma, "tabAnexo04Movimento", "BimReferencia = ? AND Campo = 1", "NoBimestre"},
    {5, "05 - Resultado Nominal", Tipo::Soma, "tabAnexo05Movimento", "BimReferencia = ? AND Campo = 6", "BimAtual"},
    {6, "06 - Resultado Primário", Tipo::Soma, "tabAnexo06Movimento", "BimReferencia = ? AND Campo = 37", "NoBimestre"},
    {7, "07 - Restos a Pagar p/ Poder", Tipo::Soma, "tabAnexo07Movimento", kBimestre, "RPPPagos"},
    {8, "08 - Despesa de Capital", Tipo::Soma, "tabAnexo08Movimento", "BimReferencia = ? AND Campo = 5", "NoBimestre"},
    {9, "09 - Regime de Previdência", Tipo::Soma, "tabAnexo09Movimento", kBimestre, "ResultadoValor"},
    {10, "10 - Alienação de Ativos", Tipo::Soma, "tabAnexo10Movimento", "BimReferencia = ? AND Campo = 8", "Saldo"},
    {11, "11 - Rec. e Desp. com MDE", Tipo::Soma, "tabAnexo11Movimento", "BimReferencia = ? AND Campo > 22", "NoBimestre"},
    {12, "12 - Receita de Impostos", Tipo::Soma, "tabAnexo12Movimento", "BimReferencia = ? AND Campo = 1", "ateoBimestre"},
    {13, "13 - Licitações e Atos de Dispensa", Tipo::SomaNI, "tabAnexo13ItensMovimento", kBimestre, "Valor_Total_Itens_Vencidos"},
    {14, "14 - Empenhos e Notas de Pagamento", Tipo::Soma, "tabAnexo14Pagamentos", kBimestre, "Valor_Pago"},
    {15, "15 - Despesa com Pessoal", Tipo::Soma, "tabAnexo15Movimento", "BimReferencia = ? AND Campo = 12", "Ult12Mes"},
    {16, "16 - Dívida Cons. Líquida", Tipo::Soma, "tabAnexo16Movimento", "BimReferencia = ? AND Campo = 21", "SaldoExercAnt"},
    {17, "17 - Garantias", Tipo::Soma, "tabAnexo17Movimento", "BimReferencia = ? AND Campo = 7", "SaldoAnterior"},
    {18, "18 - Operações de Crédito", Tipo::Soma, "tabAnexo18Movimento", "BimReferencia = ? AND Campo = 5", "AteQuadrimestre"},
    {19, "19 - Disponibilidade de Caixa", Tipo::Soma, "tabAnexo19Movimento", "BimReferencia = ? AND Campo = 33", "Valor"},
    {20, "20 - Restos a Pagar", Tipo::Soma, "tabAnexo20Movimento", kBimestre, "Exercicio_Atual"},
    {21, "21 - Convênios Firmados", Tipo::SomaNI, "tabAnexo21Movimento", kBimestre, "Valor"},
    {22, "22 - RREO", Tipo::Valor, "tabAnexo22aMovimento", kBimestre, "SaldoExercicioAnteAteBim"},
    {23, "22 - Limites", Tipo::Soma, "tabAnexo22bMovimento", "BimReferencia = ? AND Campo = 1", "Valor"},
    {24, "23 - Obras e Serviços", Tipo::Contagem, "tabAnexo23Obras", kBimestre, nullptr},
    {25, "24 - Despesas do Legislativo", Tipo::Soma, "tabAnexo24Movimento", kBimestre, "Despesas_Legislativo"},
    {26, "25 - Suprimento de Fundos", Tipo::SomaNI, "tabAnexo25Movimento", kBimestre, "Valor"},
    {27, "26 - Cadastro de Contas Correntes", Tipo::Contagem, "tabAnexo26Extratos", kBimestre, nullptr},
    {28, "27 - Informações do FUNDEF", Tipo::Soma, "tabAnexo27Movimento", kBimestre, "VencimentoBase", "TotalOutrasVantagens"},
};

// The figure's query: its value (or sums), then the number of rows read.
QString consulta(const Figura &f)
{
    // Column 0 always holds the value or first sum, and the last column always holds the row
    // count.
    QStringList colunas;
    switch (f.tipo) {
    // The NULL placeholder keeps the count in column 1, where FigurasDoAnexo reads it.
    case Tipo::Contagem: colunas << QStringLiteral("NULL"); break;
    case Tipo::Valor: colunas << QString::fromLatin1(f.expressao); break;
    case Tipo::Soma:
    case Tipo::SomaNI:
        colunas << sqlSum(QString::fromLatin1(f.expressao));
        if (f.outra) colunas << sqlSum(QString::fromLatin1(f.outra));
        break;
    }
    // A Valor query reads a single stored value, so its count column is the constant 1 rather than
    // an aggregate. Slot 7 becomes "SELECT <sqlSum of RPPPagos>, count(*) FROM tabAnexo07Movimento
    // WHERE BimReferencia = ?".
    colunas << QString::fromLatin1(f.tipo == Tipo::Valor ? "1" : "count(*)");
    return QStringLiteral("SELECT ") + colunas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           QString::fromLatin1(f.tabela) + QStringLiteral(" WHERE ") + QString::fromLatin1(f.condicao);
}

} // namespace

// Runs one query per entry of the slot, binding a single key; a failed query stops at once and
// returns false with the list partly filled.
bool FigurasDoAnexo(const QSqlDatabase &db, const QString &bimReferencia, int slot, QList<FiguraResumo> *figuras)
{
    // The list is rebuilt from scratch on every call, so a caller's previous figures are dropped.
    figuras->clear();
    for (const Figura &f : kFiguras) {
        if (f.slot != slot) continue;
        // Annex III is keyed by its total key for the bimester digits: "200403" passes "03" to
        // anexo03::chaveTotal.
        const QVariant chave = f.slot == 3 ? anexo03::chaveTotal(bimReferencia.mid(4, 2)) : bimReferencia;
        SqlQuery q(db, consulta(f));
        if (!q.exec({chave})) return false;
        const bool linha = q.next();
        // The count sits after the second sum when there is one: column 2 for slots 1 and 28,
        // column 1 otherwise.
        const int colunaLinhas = f.outra ? 2 : 1;
        const qint64 linhas = linha ? q.value(colunaLinhas).toLongLong() : 0;
        QString rotulo = QString::fromUtf8(f.rotulo);
        Money valor;
        switch (f.tipo) {
        // Every amount in the regional form with two decimals ("2.580,00"); counts as numbers.
        case Tipo::Contagem: figuras->append({rotulo, QString::number(linhas)}); continue;
        // No row gives an empty variant, so a missing stored value is told apart from a stored 0.
        case Tipo::Valor: valor = Money::fromVariant(linha ? q.value(0) : QVariant()); break;
        case Tipo::SomaNI:
            // The amount is still formatted; only the label tells that nothing was reported.
            if (linhas == 0) rotulo += QStringLiteral(" (NI)");
            [[fallthrough]];
        case Tipo::Soma:
            valor = linha ? readSqlSum(q.value(0)) : Money();
            // Slot 1, with 1.000,00 of revenue and deductions whose absolute sum is 200,00: 1000 +
            // 200 × -1 = 800,00. Slot 28 adds its two sums.
            if (f.outra && linha) valor += readSqlSum(q.value(1)) * f.sinal;
            break;
        }
        // Validity travels with the figure so that GravaResumo can refuse it; FigurasResumo shows
        // the text whatever the validity.
        figuras->append({rotulo, valor.format(2, true), valor.isValid()});
    }
    return true;
}

// obrigatorio is indexed by slot from 1 to 28, so it needs at least 29 entries. The first
// unreadable slot ends the call with false.
bool FigurasResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio,
                   QList<QPair<QString, QString>> *figuras)
{
    figuras->clear();
    for (int slot = 1; slot <= 28; ++slot) {
        if (!obrigatorio[slot]) continue;
        QList<FiguraResumo> doAnexo;
        if (!FigurasDoAnexo(db, bimReferencia, slot, &doAnexo)) return false;
        for (const FiguraResumo &f : std::as_const(doAnexo)) figuras->append({f.rotulo, f.texto});
    }
    return true;
}

// Figures are gathered before writing so that a figure that is not valid fails before the
// transaction starts; code 6 and the annex's out-of-range text go to Err().
bool GravaResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio, int *anexos)
{
    QList<FiguraResumo> figuras;
    int devidos = 0;
    for (int slot = 1; slot <= 28; ++slot) {
        if (!obrigatorio[slot]) continue;
        // Counts due slots, not rows: slot 1 counts once although it writes two rows.
        ++devidos;
        QList<FiguraResumo> doAnexo;
        if (!FigurasDoAnexo(db, bimReferencia, slot, &doAnexo)) return false;
        for (const FiguraResumo &f : std::as_const(doAnexo)) {
            if (!f.valida) {
                Err().set(QString::fromLatin1(kFailureSource), 6, somaForaDaFaixa(f.rotulo, slot).descricao);
                return false;
            }
            figuras.append(f);
        }
    }
    Transaction tr(db);
    // Every row of tabResumo is deleted, whatever its period, so the table holds only this run's
    // figures.
    bool ok = tr.started() && execSql(db, QStringLiteral("DELETE FROM tabResumo"));
    SqlQuery insere(db, QStringLiteral("INSERT INTO tabResumo (BimReferencia, Anexo, Valor1) VALUES (?, ?, ?)"));
    // Inserts stop at the first failure; ok then stays false and commit is never attempted.
    for (qsizetype i = 0; ok && i < figuras.size(); ++i) ok = insere.exec({bimReferencia, figuras[i].rotulo, figuras[i].texto});
    ok = ok && tr.commit();
    // anexos is written only on success and may be null.
    if (ok && anexos) *anexos = devidos;
    return ok;
}

} // namespace kova
