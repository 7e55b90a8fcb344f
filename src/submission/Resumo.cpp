#include "Resumo.h"

#include "ReceitaCorrenteLiquida.h"
#include "Database.h"
#include "Exportacao.h"
#include "ReportEngine.h"
#include "Rotinas.h"
#include "State.h"

namespace kova {

namespace {

enum class Tipo { Soma, SomaNI, Contagem, Valor, Receita };

// Each query gives the figure and the number of rows it read; "?" is the period key, or annex
// III's total key of the bimester. Annex III's figure is read here rather than through its net
// current revenue routine because the summary tells a missing row ("0,00") from a stored 0.
struct Figura {
    int slot;
    const char *rotulo;
    Tipo tipo;
    const char *sql;
};

constexpr Figura kFiguras[] = {
    {1, "01 - Receita", Tipo::Receita,
     "SELECT COALESCE(SUM(CASE WHEN substr(Codigo_tabReceitaCodigo, 1, 1) <> '9' THEN ValorRealizadoBimestre END), 0) - "
     "COALESCE(SUM(CASE WHEN substr(Codigo_tabReceitaCodigo, 1, 1) = '9' THEN abs(ValorRealizadoBimestre) END), 0), count(*) "
     "FROM tabReceitaMovimento WHERE BimReferencia = ?"},
    {1, "01 - Despesa", Tipo::Soma, "SELECT SUM(ValorLiqBimestre), count(*) FROM tabDespesaMovimento WHERE BimReferencia = ?"},
    {2, "02 - Despesa por Função", Tipo::Soma, "SELECT SUM(ValorLiqBimestre), count(*) FROM tabDespFuncMovimento WHERE BimReferencia = ?"},
    {3, "03 - Rec. Corrente Líquida", Tipo::Soma,
     "SELECT SUM(valor), count(*) FROM tabAnexo03Movimento WHERE campo = '3' AND AnoMes = ?"},
    {4, "04 - Rec. e Desp. Previdenciárias", Tipo::Soma,
     "SELECT SUM(NoBimestre), count(*) FROM tabAnexo04Movimento WHERE BimReferencia = ? AND Campo = 1"},
    {5, "05 - Resultado Nominal", Tipo::Soma, "SELECT SUM(BimAtual), count(*) FROM tabAnexo05Movimento WHERE BimReferencia = ? AND Campo = 6"},
    {6, "06 - Resultado Primário", Tipo::Soma,
     "SELECT SUM(NoBimestre), count(*) FROM tabAnexo06Movimento WHERE BimReferencia = ? AND Campo = 37"},
    {7, "07 - Restos a Pagar p/ Poder", Tipo::Soma, "SELECT SUM(RPPPagos), count(*) FROM tabAnexo07Movimento WHERE BimReferencia = ?"},
    {8, "08 - Despesa de Capital", Tipo::Soma, "SELECT SUM(NoBimestre), count(*) FROM tabAnexo08Movimento WHERE BimReferencia = ? AND Campo = 5"},
    {9, "09 - Regime de Previdência", Tipo::Soma, "SELECT SUM(ResultadoValor), count(*) FROM tabAnexo09Movimento WHERE BimReferencia = ?"},
    {10, "10 - Alienação de Ativos", Tipo::Soma, "SELECT SUM(Saldo), count(*) FROM tabAnexo10Movimento WHERE BimReferencia = ? AND Campo = 8"},
    {11, "11 - Rec. e Desp. com MDE", Tipo::Soma,
     "SELECT SUM(NoBimestre), count(*) FROM tabAnexo11Movimento WHERE BimReferencia = ? AND Campo > 22"},
    {12, "12 - Receita de Impostos", Tipo::Soma,
     "SELECT SUM(ateoBimestre), count(*) FROM tabAnexo12Movimento WHERE BimReferencia = ? AND Campo = 1"},
    {13, "13 - Licitações e Atos de Dispensa", Tipo::SomaNI,
     "SELECT SUM(Valor_Total_Itens_Vencidos), count(*) FROM tabAnexo13ItensMovimento WHERE BimReferencia = ?"},
    {14, "14 - Empenhos e Notas de Pagamento", Tipo::Soma, "SELECT SUM(Valor_Pago), count(*) FROM tabAnexo14Pagamentos WHERE BimReferencia = ?"},
    {15, "15 - Despesa com Pessoal", Tipo::Soma, "SELECT SUM(Ult12Mes), count(*) FROM tabAnexo15Movimento WHERE BimReferencia = ? AND Campo = 12"},
    {16, "16 - Dívida Cons. Líquida", Tipo::Soma,
     "SELECT SUM(SaldoExercAnt), count(*) FROM tabAnexo16Movimento WHERE BimReferencia = ? AND Campo = 21"},
    {17, "17 - Garantias", Tipo::Soma, "SELECT SUM(SaldoAnterior), count(*) FROM tabAnexo17Movimento WHERE BimReferencia = ? AND Campo = 7"},
    {18, "18 - Operações de Crédito", Tipo::Soma,
     "SELECT SUM(AteQuadrimestre), count(*) FROM tabAnexo18Movimento WHERE BimReferencia = ? AND Campo = 5"},
    {19, "19 - Disponibilidade de Caixa", Tipo::Soma, "SELECT SUM(Valor), count(*) FROM tabAnexo19Movimento WHERE BimReferencia = ? AND Campo = 33"},
    {20, "20 - Restos a Pagar", Tipo::Soma, "SELECT SUM(Exercicio_Atual), count(*) FROM tabAnexo20Movimento WHERE BimReferencia = ?"},
    {21, "21 - Convênios Firmados", Tipo::SomaNI, "SELECT SUM(Valor), count(*) FROM tabAnexo21Movimento WHERE BimReferencia = ?"},
    {22, "22 - RREO", Tipo::Valor, "SELECT SaldoExercicioAnteAteBim, 1 FROM tabAnexo22aMovimento WHERE BimReferencia = ?"},
    {23, "22 - Limites", Tipo::Soma, "SELECT SUM(Valor), count(*) FROM tabAnexo22bMovimento WHERE BimReferencia = ? AND Campo = 1"},
    {24, "23 - Obras e Serviços", Tipo::Contagem, "SELECT NULL, count(*) FROM tabAnexo23Obras WHERE BimReferencia = ?"},
    {25, "24 - Despesas do Legislativo", Tipo::Soma,
     "SELECT SUM(Despesas_Legislativo), count(*) FROM tabAnexo24Movimento WHERE BimReferencia = ?"},
    {26, "25 - Suprimento de Fundos", Tipo::SomaNI, "SELECT SUM(Valor), count(*) FROM tabAnexo25Movimento WHERE BimReferencia = ?"},
    {27, "26 - Cadastro de Contas Correntes", Tipo::Contagem, "SELECT NULL, count(*) FROM tabAnexo26Extratos WHERE BimReferencia = ?"},
    {28, "27 - Informações do FUNDEF", Tipo::Soma,
     "SELECT COALESCE(SUM(VencimentoBase), 0) + COALESCE(SUM(TotalOutrasVantagens), 0), count(*) "
     "FROM tabAnexo27Movimento WHERE BimReferencia = ?"},
};

} // namespace

bool FigurasResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio,
                   QList<QPair<QString, QString>> *figuras)
{
    figuras->clear();
    for (const Figura &f : kFiguras) {
        if (!obrigatorio[f.slot]) continue;
        const QVariant chave = f.slot == 3 ? anexo03::chaveTotal(bimReferencia.mid(4, 2)) : bimReferencia;
        SqlQuery q(db, QString::fromLatin1(f.sql));
        if (!q.exec({chave})) return false;
        const bool linha = q.next();
        const QVariant valor = linha ? q.value(0) : QVariant();
        const qint64 linhas = linha ? q.value(1).toLongLong() : 0;
        QString rotulo = QString::fromUtf8(f.rotulo);
        QString texto;
        switch (f.tipo) {
        // Every amount in the regional form with two decimals ("2.580,00"); counts as numbers.
        case Tipo::Contagem: texto = QString::number(linhas); break;
        case Tipo::SomaNI:
            if (linhas == 0) rotulo += QStringLiteral(" (NI)");
            [[fallthrough]];
        case Tipo::Receita:
        case Tipo::Soma:
        case Tipo::Valor: texto = Money::fromVariant(valor).format(2, true); break;
        }
        figuras->append({rotulo, texto});
    }
    return true;
}

bool GeraResumo(AcompanhamentoGeracao *acompanhamento)
{
    if (acompanhamento) acompanhamento->status(QStringLiteral("Gerando relatório das informações..."));
    QList<QPair<QString, QString>> figuras;
    bool ok = FigurasResumo(dbOrgao(), gBimReferencia, gAnexoObrigatorio.data(), &figuras);
    if (ok) {
        Transaction tr(dbOrgao());
        ok = tr.started() && execSql(dbOrgao(), QStringLiteral("DELETE FROM tabResumo"));
        SqlQuery insere(dbOrgao(), QStringLiteral("INSERT INTO tabResumo (BimReferencia, Anexo, Valor1) VALUES (?, ?, ?)"));
        for (int i = 0; ok && i < figuras.size(); ++i) ok = insere.exec({gBimReferencia, figuras[i].first, figuras[i].second});
        ok = ok && tr.commit();
    }
    if (ok) {
        Report relatorio(dbOrgao());
        ok = relatorio.open(arquivoOrgao(QStringLiteral("resumo.rpt"))) && relatorio.select(QStringLiteral("BimReferencia"), gBimReferencia) &&
             relatorio.setParameter(QStringLiteral("pOrgao"), gDescricaoOrgao) &&
             relatorio.setParameter(QStringLiteral("pBim"), FormataPeriodo(gBimReferencia)) &&
             relatorio.setParameter(QStringLiteral("pVersion"), QString::fromLatin1(kRevisaoTexto));
        if (ok) {
            relatorio.setDestination(ReportDestination::Preview);
            relatorio.setCopies(2);
            ok = relatorio.run();
        }
    }
    if (!ok) MostraErro(QStringLiteral("Erro ao Gerar Resumo"));
    return ok;
}

} // namespace kova
