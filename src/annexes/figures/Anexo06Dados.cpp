#include "Anexo06Dados.h"

#include "Periodo.h"

namespace kova::anexo06 {

using namespace demonstrativo;

const QVector<Linha> &linhas()
{
    static const QVector<Linha> l = {
        {1, 0, QStringLiteral("RECEITAS FISCAIS CORRENTES(I)"), Tipo::Derivada},
        {2, 0, QStringLiteral("Receitas Tributárias"), Tipo::Detalhe},
        {3, 0, QStringLiteral("Receita de Contribuição"), Tipo::Derivada},
        {4, 0, QStringLiteral("Receita Previdenciária"), Tipo::Detalhe},
        {5, 0, QStringLiteral("Outras contribuições"), Tipo::Detalhe},
        {6, 0, QStringLiteral("Receita Patrimonial Liquida"), Tipo::Derivada},
        {7, 0, QStringLiteral("Receita Patrimonial"), Tipo::Detalhe},
        {8, 0, QStringLiteral("(-)Aplicações Financeiras"), Tipo::Detalhe},
        {9, 0, QStringLiteral("Transferências Correntes"), Tipo::Detalhe},
        {10, 0, QStringLiteral("Demais Receitas Correntes"), Tipo::Derivada},
        {11, 0, QStringLiteral("Divida Ativa"), Tipo::Detalhe},
        {12, 0, QStringLiteral("Diversas Receitas Correntes"), Tipo::Detalhe},
        {13, 1, QStringLiteral("RECEITAS DE CAPITAL (II)"), Tipo::Derivada},
        {14, 1, QStringLiteral("Operações de Crédito(III)"), Tipo::Detalhe},
        {15, 1, QStringLiteral("Amortização de Emprestimos (IV)"), Tipo::Detalhe},
        {16, 1, QStringLiteral("Alienação de Ativos(V)"), Tipo::Detalhe},
        {17, 1, QStringLiteral("Transferência de Capital"), Tipo::Derivada},
        {18, 1, QStringLiteral("Convênios"), Tipo::Detalhe},
        {19, 1, QStringLiteral("Outras Transferências de Capital"), Tipo::Detalhe},
        {20, 1, QStringLiteral("Outras Receitas de Capital"), Tipo::Detalhe},
        {21, 1, QStringLiteral("RECEITAS FISCAIS DE CAPITAL(VI)\n(II-III-IV-V)"), Tipo::Derivada},
        {22, 2, QStringLiteral("DESPESAS CORRENTES (VIII)"), Tipo::Derivada},
        {23, 2, QStringLiteral("Pessoal e Encargos Sociais"), Tipo::Detalhe},
        {24, 2, QStringLiteral("Juros e Encargos da Dívida (IX)"), Tipo::Detalhe},
        {25, 2, QStringLiteral("Outras Despesas Correntes"), Tipo::Detalhe},
        {26, 2, QStringLiteral("DESPESAS FISCAIS CORRENTES(X)  (VIII - IX)"), Tipo::Derivada},
        {27, 3, QStringLiteral("DESPESAS DE CAPITAL (XI)"), Tipo::Derivada},
        {28, 3, QStringLiteral("Investimentos"), Tipo::Detalhe},
        {29, 3, QStringLiteral("Inversões Financeiras"), Tipo::Derivada},
        {30, 3, QStringLiteral("Concessão de Empréstimos (XII)"), Tipo::Detalhe},
        {31, 3, QStringLiteral("Aquisição de Títulos de Capital já Intregalizado (XIII)"), Tipo::Detalhe},
        {32, 3, QStringLiteral("Demais Inversões Financeiras"), Tipo::Detalhe},
        {33, 3, QStringLiteral("Amortização da Dívida(XIV)"), Tipo::Detalhe},
        {34, 3, QStringLiteral("DESPESAS FISCAIS DE CAPITAL(XV)  (XI - XII -XIII - XIV)"), Tipo::Derivada},
        {35, 3, QStringLiteral("RESERVA DE CONTINGÊNCIA (XVI)"), Tipo::Detalhe},
    };
    return l;
}

QStringList titulosPaginas()
{
    // Five titles, one per page index 0 to 4. The lines use pages 0 to 3, and the last title heads
    // the result page.
    return {QStringLiteral("Receitas Fiscais Correntes (I)"), QStringLiteral("Receitas de Capital (II)"),
            QStringLiteral("Despesas Correntes(VIII)"), QStringLiteral("Despesas de Capital (XI)"),
            QStringLiteral("Resultado Primário ")};
}

int linhaReceitaCorrente(const QString &codigo)
{
    const QString c1 = codigo.left(1), c2 = codigo.left(2), c3 = codigo.left(3);
    if (c2 == QLatin1String("11")) return 2;
    if (c2 == QLatin1String("12")) return codigo.left(6) == QLatin1String("121029") ? 4 : 5;
    if (c1 == QLatin1String("9") || c2 == QLatin1String("17")) return 9;
    if (c2 == QLatin1String("13")) return c3 == QLatin1String("131") ? 7 : 8;
    if (c3 == QLatin1String("193")) return 11;
    if (c2.size() == 2 && c2 >= QLatin1String("14") && c2 <= QLatin1String("19")) return 12;
    return 0;
}

int linhaReceitaCapital(const QString &codigo)
{
    const QString c1 = codigo.left(1), c2 = codigo.left(2);
    if (c2 == QLatin1String("21")) return 14;
    if (c2 == QLatin1String("23")) return 15;
    if (c2 == QLatin1String("22")) return 16;
    if (c2 == QLatin1String("24")) return codigo.left(3) == QLatin1String("247") ? 18 : 19;
    if (c1 != QLatin1String("9") && c2 >= QLatin1String("25")) return 20;
    return 0;
}

QList<int> linhasReceita(const QString &codigo)
{
    // Current lines need a code starting with "1" or "9", and capital lines need one starting with
    // "2" or higher and not with "9". No code reaches both, so the list holds at most one line.
    QList<int> out;
    if (const int l = linhaReceitaCorrente(codigo)) out << l;
    if (const int l = linhaReceitaCapital(codigo)) out << l;
    return out;
}

QList<int> linhasDespesa(const CodigoDespesa &c)
{
    QList<int> out;
    // Category 3 lines depend only on the group. Any other category goes by group 4, 5 or 6, with
    // element 66 or 64 splitting group 5.
    if (c.categoria == QLatin1String("3")) {
        if (c.grupo == QLatin1String("1")) out << 23;
        else if (c.grupo == QLatin1String("2")) out << 24;
        else out << 25;
    } else if (c.grupo == QLatin1String("4")) {
        out << 28;
    } else if (c.grupo == QLatin1String("5")) {
        if (c.elemento == QLatin1String("66")) out << 30;
        else if (c.elemento == QLatin1String("64")) out << 31;
        else out << 32;
    } else if (c.grupo == QLatin1String("6")) {
        out << 33;
    }
    // This is tested apart from the branches above. A category 9 code with group 4, for example,
    // lands on both 28 and 35.
    if (c.categoria == QLatin1String("9")) out << 35;
    return out;
}

const QVector<Derivacao> &derivacoes()
{
    static const QVector<int> todas = colunas(kColunas);
    static const QVector<Derivacao> d = {
        soma(3, todas, {mais(4), mais(5)}),
        soma(6, todas, {mais(7), menos(8)}),
        soma(10, todas, {mais(11), mais(12)}),
        soma(1, todas, {mais(2), mais(3), mais(6), mais(9), mais(10)}),
        soma(17, todas, {mais(18), mais(19)}),
        soma(13, todas, {mais(14), mais(15), mais(16), mais(17), mais(20)}),
        soma(21, todas, {mais(13), menos(14), menos(15), menos(16)}),
        soma(kReceitasLiquidas, todas, {mais(1), mais(21)}),
        soma(22, todas, {mais(23), mais(24), mais(25)}),
        soma(26, todas, {mais(22), menos(24)}),
        soma(29, todas, {mais(30), mais(31), mais(32)}),
        soma(27, todas, {mais(28), mais(29), mais(33)}),
        soma(34, todas, {mais(27), menos(30), menos(31), menos(33)}),
        soma(kDespesasLiquidas, todas, {mais(26), mais(34), mais(35)}),
        soma(kResultado, {kColA, kColB, kColD}, {mais(kReceitasLiquidas), menos(kDespesasLiquidas)}),
        soma(kResultado, {kColC}, {mais(kReceitasLiquidas), mais(kSaldoAnterior), menos(kDespesasLiquidas)}),
    };
    return d;
}

std::optional<Limite> limiteDaCaixa(int campo, int coluna)
{
    static const QList<int> despesas = {23, 24, 25, 28, 30, 31, 32, 33, 35};
    if (!despesas.contains(campo)) return std::nullopt;
    if (coluna == kColB)
        return Limite{campo, kColB, kColA, QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado.")};
    if (coluna == kColC)
        return Limite{campo, kColC, kColA, QStringLiteral("Valor no Acumulado não pode ser superior ao Atualizado.")};
    return std::nullopt;
}

bool totalNegativo(const Leitor &leitor)
{
    for (int total : {kReceitasLiquidas, kDespesasLiquidas})
        for (int c = 0; c < kColunas; ++c)
            if (leitor(total, c).isValid() && leitor(total, c) < Money()) return true;
    return false;
}

const StatementSheet &statement()
{
    // Stored lines are 1 to 35 plus 37, 36 and 39, so 38 and the totals 107 and 117 are never
    // written. limites() is called here although it is defined below, which its declaration in the
    // header allows.
    static const StatementSheet s{.table = QStringLiteral("TabAnexo06Movimento"),
                                  .fields = {QStringLiteral("atualizada"), QStringLiteral("NoBimestre"),
                                             QStringLiteral("ateBimAnoAtual"), QStringLiteral("ateBimAnoAnterior")},
                                  .storedLines = intervalo(1, kUltimaDetalhe) + QList<int>{kResultado, kSaldoAnterior, kMeta},
                                  .derivations = derivacoes(),
                                  .limits = limites()};
    return s;
}

const QVector<Limite> &limites()
{
    static const QVector<Limite> l = [] {
        QVector<Limite> v;
        // Nine lines times two columns gives eighteen limits, in line order with b before c.
        for (int campo = 1; campo <= kUltimaDetalhe; ++campo)
            for (int coluna : {kColB, kColC})
                if (const auto limite = limiteDaCaixa(campo, coluna)) v << *limite;
        return v;
    }();
    return l;
}

bool importaAnexo1(const QSqlDatabase &db, const QString &bimReferencia, Folha &folha)
{
    // Both sums write into columns a to c only, and column d is left to anoAnterior. The && skips
    // the expense sums once the revenue sums fail.
    const Destino abc{kColA, kColB, kColC};
    return somaReceitaAnexo1(db, bimReferencia, linhasReceita, abc, folha)
           && somaDespesaAnexo1(db, bimReferencia, linhasDespesa, abc, folha);
}

bool anoAnterior(const QSqlDatabase &db, const QString &bimReferencia, Folha &folha)
{
    // The key is kAnoAnterior followed by the reference's last two characters, so the same
    // bimester of the previous year is read.
    const QString chave = QString::fromLatin1(kAnoAnterior) + bimReferencia.right(2);
    const std::optional<Folha> anterior = statement().load(db, chave, nullptr, intervalo(1, kUltimaDetalhe));
    if (!anterior) return false;
    // Lines with no stored row in the previous year leave column d as it was.
    for (int campo : anterior->campos()) folha.define(campo, kColD, anterior->valor(campo, kColC));
    return true;
}

bool linhasDoPrimeiroBimestre(const QSqlDatabase &db, const QString &bimReferencia, Fixas *fixas)
{
    *fixas = Fixas{};
    const QString primeiro = PrimeiroBimestre(bimReferencia);
    if (bimReferencia == primeiro) return true;
    const std::optional<Folha> f = statement().load(db, primeiro, nullptr, {kSaldoAnterior, kMeta});
    if (!f) return false;
    const QList<int> achadas = f->campos();
    if (achadas.contains(kSaldoAnterior)) fixas->saldoAnterior = f->valor(kSaldoAnterior, kColC);
    if (achadas.contains(kMeta)) fixas->meta = f->valor(kMeta, kColC);
    return true;
}

} // namespace kova::anexo06
