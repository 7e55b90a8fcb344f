/*
 * Builds each Annex IV table once, in a function-local static, and hands it out by reference: the
 * 38 lines with their page and derived flag, the balance labels, the derivation list, the limit
 * list, and the StatementSheet that joins the table name, the five stored fields, the stored line
 * range and those two lists. statement() reads derivacoes() and limites() the first time it is
 * called, and keeps what they return. inicialAnterior loads the previous bimester through that
 * same sheet and copies only column a into the caller's sheet.
 */
#include "Anexo04Dados.h"

#include "Periodo.h"

namespace kova::anexo04 {

using namespace demonstrativo;

const QVector<Linha> &linhas()
{
    // The lines flagged true are exactly the twelve that derivacoes() computes. A line switched to
    // derived needs its own soma there, or it would show no value.
    static const QVector<Linha> l = {
        {1, 0, QStringLiteral("RECEITAS CORRENTES"), true},
        {2, 0, QStringLiteral("Receita de Contribuição"), true},
        {3, 0, QStringLiteral("Pessoal Civil"), true},
        {4, 0, QStringLiteral("Contribuição patronal Civil"), false},
        {5, 0, QStringLiteral("Contribuição do Servidor Ativo Civil"), false},
        {6, 0, QStringLiteral("Contribuição de Servidor Inativo Civil"), false},
        {7, 0, QStringLiteral("Contribuição de Pensionista Civil"), false},
        {8, 0, QStringLiteral("Pessoal Militar"), true},
        {9, 0, QStringLiteral("Contribuição Patronal Militar"), false},
        {10, 0, QStringLiteral("Contribuição do Militar Ativo"), false},
        {11, 0, QStringLiteral("Contribuição do Militar Inartivo"), false},
        {12, 0, QStringLiteral("Contribuição de Pensionista Militar"), false},
        {13, 0, QStringLiteral("Outras Contribuições Previdenciárias"), false},
        {14, 0, QStringLiteral("Compensação entre RGPS e RPPS"), false},
        {15, 1, QStringLiteral("Receita Patrimonial"), true},
        {16, 1, QStringLiteral("Receita Imobiliaria"), false},
        {17, 1, QStringLiteral("Receita de Valores Imobiliarios"), false},
        {18, 1, QStringLiteral("Outras Receitas Imobiliarias"), false},
        {19, 1, QStringLiteral("Outras Receitas Correntes"), false},
        {20, 1, QStringLiteral("RECEITA DE CAPITAL"), true},
        {21, 1, QStringLiteral("Alienação de Bens"), false},
        {22, 1, QStringLiteral("Outras Receitas de Capital"), false},
        {23, 2, QStringLiteral("ADMINISTRAÇÃO GERAL"), true},
        {24, 2, QStringLiteral("Despesas Correntes"), false},
        {25, 2, QStringLiteral("Despesas de Capital"), false},
        {26, 2, QStringLiteral("PREVIDÊNCIA SOCIAL"), true},
        {27, 2, QStringLiteral("Pessoal e Encargos Sociais"), true},
        {28, 2, QStringLiteral("Pessoal Civil"), true},
        {29, 2, QStringLiteral("Aposentadorias"), false},
        {30, 2, QStringLiteral("Pensões"), false},
        {31, 2, QStringLiteral("Outro Beneficiários Previdênciarios"), false},
        {32, 2, QStringLiteral("Pessoal Militar"), true},
        {33, 2, QStringLiteral("Aposentadorias"), false},
        {34, 2, QStringLiteral("Pensões"), false},
        {35, 2, QStringLiteral("Outro Beneficiários Previdênciarios"), false},
        {36, 3, QStringLiteral("Outras Despesas Correntes"), true},
        {37, 3, QStringLiteral("Compensação Previdenciária de Aposentadoria entre RPPS eo RGPS"), false},
        {38, 3, QStringLiteral("Compensação Previdenciária de Pensões entre RPPS eo RGPS"), false},
    };
    return l;
}

QStringList rotulosSaldo()
{
    // One label per balance line, from kPrimeiroSaldo onward (40 to 43). The count must stay equal
    // to kSaldos.
    return {QStringLiteral("Caixa"), QStringLiteral("Bancos Conta Movimento"), QStringLiteral("Aplicações Financeiras"),
            QStringLiteral("Investimentos")};
}

const QVector<Derivacao> &derivacoes()
{
    // The column list for all kColunas columns, so each soma below runs in every column.
    static const QVector<int> todas = colunas(kColunas);
    static const QVector<Derivacao> d = {
        soma(3, todas, {mais(4), mais(5), mais(6), mais(7)}),
        soma(8, todas, {mais(9), mais(10), mais(11), mais(12)}),
        soma(2, todas, {mais(3), mais(8), mais(13), mais(14)}),
        soma(15, todas, {mais(16), mais(17), mais(18)}),
        soma(1, todas, {mais(2), mais(15), mais(19)}),
        soma(20, todas, {mais(21), mais(22)}),
        soma(23, todas, {mais(24), mais(25)}),
        soma(28, todas, {mais(29), mais(30), mais(31)}),
        soma(32, todas, {mais(33), mais(34), mais(35)}),
        soma(27, todas, {mais(28), mais(32)}),
        soma(36, todas, {mais(37), mais(38)}),
        soma(26, todas, {mais(27), mais(36)}),
        soma(kTotalReceitas, todas, {mais(1), mais(20)}),
        soma(kTotalDespesas, todas, {mais(23), mais(26)}),
        soma(kResultado, todas, {mais(kTotalReceitas), menos(kTotalDespesas)}),
    };
    return d;
}

const QVector<Limite> &limites()
{
    static const QVector<Limite> l = [] {
        const QString bimestre = QStringLiteral(" Valor no Bimestre não pode ser maior que o previsto.");
        const QString acumulado = QStringLiteral(" Valor Acumulado não pode ser maior que o previsto.");
        QVector<Limite> v;
        // Line 15 is the sum of 16 to 18: it keeps within its forecast when they do.
        for (int campo : {14, 16, 17, 18}) {
            // Each revenue line gets two checks, so the list holds eight limits. A line with b =
            // 1000 and c = 1200 fails with the bimester message.
            v << Limite{campo, kColC, kColB, bimestre};
            v << Limite{campo, kColD, kColB, acumulado};
        }
        return v;
    }();
    return l;
}

const StatementSheet &statement()
{
    static const StatementSheet s{.table = QStringLiteral("tabAnexo04Movimento"),
                                  .fields = {QStringLiteral("Inicial"), QStringLiteral("Atualizada"), QStringLiteral("NoBimestre"),
                                             QStringLiteral("ateoBimestre"), QStringLiteral("ateoBimestreAnterior")},
                                  .storedLines = intervalo(1, kPrimeiroSaldo + kSaldos - 1),
                                  .derivations = derivacoes(),
                                  .limits = limites()};
    return s;
}

bool inicialAnterior(const QSqlDatabase &db, const QString &bimReferencia, Folha *folha, bool *achou)
{
    *achou = false;
    // *achou is cleared first so every early return reports no rows. An empty previous bimester
    // means there is none, which is not an error.
    const QString anterior = BimAnterior(bimReferencia);
    if (anterior.isEmpty()) return true;
    const std::optional<Folha> f = statement().load(db, anterior, achou, intervalo(1, kResultado));
    if (!f) return false;
    // Only column a of the lines found is written, and the other columns of folha stay as they
    // were.
    for (int campo : f->campos()) folha->define(campo, kColA, f->valor(campo, kColA));
    return true;
}

} // namespace kova::anexo04
