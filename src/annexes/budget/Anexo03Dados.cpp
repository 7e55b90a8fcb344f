#include "Anexo03Dados.h"

#include "Database.h"
#include "Demonstrativo.h"
#include "Failure.h"
#include "State.h"

#include <QDate>
#include <algorithm>
#include <QHash>
#include <QSet>

namespace kova::anexo03 {

namespace {

const QString kLinhaLiquida = QStringLiteral("3");

// Annex I revenue codes named one by one by the forecast lines.
const QString kIPTU = QStringLiteral("11120200");
const QString kITBI = QStringLiteral("11120800");
const QString kISS = QStringLiteral("11130500");
const QString kIRRF = QStringLiteral("11120400");
const QString kCompensacao = QStringLiteral("12104600");
const QString kPrevidencia = QStringLiteral("121029");
const QString kUltimoAtivos = QStringLiteral("12102906");

// A line's row under a key replaced by the new value (the DELETE and INSERT of one cell).
const QString kGrava = QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES (?, ?, ?) "
                                      "ON CONFLICT (campo, AnoMes) DO UPDATE SET valor = excluded.valor");
const QString kApaga = QStringLiteral("DELETE FROM tabAnexo03Movimento WHERE campo = ? AND AnoMes = ?");

// The figures that the opening computes: each in range is stored; one out of range is never
// stored, and no row stays under its key (a total of another time would pass for it).
struct GravacaoCalculada {
    SqlQuery grava{dbOrgao(), kGrava};
    SqlQuery apaga{dbOrgao(), kApaga};
    bool operator()(const QString &campo, const QString &chave, Money valor)
    {
        return valor.isValid() ? grava.exec({campo, chave, valor.toVariant()}) : apaga.exec({campo, chave});
    }
};

QString bimestreDe(const QString &bimReferencia) { return bimReferencia.right(2); }

bool mesmoCodigo(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

QStringList cabecalhoMeses(const QString &bimReferencia)
{
    const int ano = bimReferencia.left(4).toInt();
    const int bim = bimestreDe(bimReferencia).toInt();
    QDate mes(ano, 2 * bim, 1);
    QStringList out;
    for (int i = 0; i < kMeses; ++i) {
        out.prepend(QStringLiteral("%1/%2").arg(mes.month(), 2, 10, QLatin1Char('0')).arg(mes.year(), 4, 10, QLatin1Char('0')));
        mes = mes.addMonths(-1);
    }
    return out;
}

QString chaveMes(const QString &cabecalho)
{
    QString c = cabecalho;
    return c.remove(QLatin1Char('/'));
}

Money Linha::somaMeses() const
{
    Money s;
    for (const Money &m : meses) s += m;
    return s;
}

void pivota(QVector<Linha> &linhas, const QStringList &chavesMeses, const QString &chaveTot,
            const QString &chavePA, const QVector<Movimento> &movimentos)
{
    constexpr int kColTotal = -1;
    QHash<QString, int> colunaDe;
    for (int i = 0; i < chavesMeses.size(); ++i) colunaDe.insert(chavesMeses[i].toUpper(), i);
    colunaDe.insert(chaveTot.toUpper(), kColTotal);
    colunaDe.insert(chavePA.toUpper(), kColPrevisao);
    QHash<QString, int> linhaDe;
    for (int i = 0; i < linhas.size(); ++i) linhaDe.insert(linhas[i].campo.toUpper(), i);

    for (const Movimento &m : movimentos) {
        const auto l = linhaDe.constFind(m.campo.toUpper());
        const auto c = colunaDe.constFind(m.anoMes.toUpper());
        if (l == linhaDe.cend() || c == colunaDe.cend()) continue;
        Linha &linha = linhas[*l];
        if (*c == kColTotal) linha.total = m.valor;
        else linha.valor(*c) = m.valor;
    }
}

QList<int> somaGrupos(QVector<Linha> &linhas, int alterada, int coluna)
{
    QList<int> mudadas;
    if (alterada < 0 || alterada >= linhas.size()) return mudadas;
    const QString parte = linhas[alterada].campo.left(1);
    // Sub-groups first: a longer code is computed before the group that contains it. Each group
    // sums detail lines only, so a sub-group counts once through its own lines.
    QList<int> grupos;
    for (int i = 0; i < linhas.size(); ++i)
        if (linhas[i].grupo && linhas[i].campo.startsWith(parte) && linhas[i].campo != kLinhaLiquida) grupos << i;
    std::stable_sort(grupos.begin(), grupos.end(),
                     [&](int a, int b) { return linhas[a].campo.size() > linhas[b].campo.size(); });
    for (int g : grupos) {
        Money soma;
        for (const Linha &l : linhas)
            if (!l.grupo && l.campo.startsWith(linhas[g].campo)) soma += l.valor(coluna);
        linhas[g].valor(coluna) = soma;
        mudadas << g;
    }
    int receitas = -1, deducoes = -1, liquida = -1;
    for (int i = 0; i < linhas.size(); ++i) {
        if (linhas[i].campo == QLatin1String("1")) receitas = i;
        else if (linhas[i].campo == QLatin1String("2")) deducoes = i;
        else if (linhas[i].campo == kLinhaLiquida) liquida = i;
    }
    if (liquida >= 0) {
        const Money r = receitas >= 0 ? linhas[receitas].valor(coluna) : Money();
        const Money d = deducoes >= 0 ? linhas[deducoes].valor(coluna) : Money();
        linhas[liquida].valor(coluna) = r - d;
        mudadas << liquida;
    }
    return mudadas;
}

QList<int> linhasTotalizadas(const QVector<Linha> &linhas, int linha)
{
    static const QStringList grupos = {QStringLiteral("1"), QStringLiteral("11"), QStringLiteral("2"),
                                       QStringLiteral("22"), kLinhaLiquida};
    QList<int> out;
    for (int i = 0; i < linhas.size(); ++i)
        if (grupos.contains(linhas[i].campo)) out << i;
    if (linha >= 0 && linha < linhas.size() && !out.contains(linha)) out << linha;
    return out;
}

QStringList linhasPrevisao(const QString &codigo)
{
    QStringList out;
    const QString c1 = codigo.left(1), c2 = codigo.left(2);
    if (c1 == QLatin1String("1")) out << QStringLiteral("1");
    if (c2 == QLatin1String("11")) {
        out << QStringLiteral("11");
        if (mesmoCodigo(codigo, kIPTU)) out << QStringLiteral("116");
        else if (mesmoCodigo(codigo, kITBI)) out << QStringLiteral("117");
        else if (mesmoCodigo(codigo, kISS)) out << QStringLiteral("118");
        else if (mesmoCodigo(codigo, kIRRF)) out << QStringLiteral("119");
        else out << QStringLiteral("1191");
    }
    static const QStringList simples = {QStringLiteral("12"), QStringLiteral("13"), QStringLiteral("14"),
                                        QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("17")};
    if (simples.contains(c2)) out << c2;
    if (c2 == QLatin1String("18") || c2 == QLatin1String("19")) out << QStringLiteral("18");
    if (codigo.left(6) == kPrevidencia) {
        out << QStringLiteral("22");
        out << (codigo.compare(kUltimoAtivos) <= 0 ? QStringLiteral("221") : QStringLiteral("222"));
    }
    if (mesmoCodigo(codigo, kCompensacao)) out << QStringLiteral("23");
    if (c1 == QLatin1String("9")) out << QStringLiteral("25");
    return out;
}

bool previsaoNegada(const QString &campo) { return campo == QLatin1String("25"); }

Dados::Dados(const QString &bimReferencia, bool municipal)
    : m_bim(bimReferencia), m_bimestre(bimestreDe(bimReferencia)), m_municipal(municipal)
{
    m_cabecalhos = cabecalhoMeses(bimReferencia);
    for (const QString &c : m_cabecalhos) m_chaves << chaveMes(c);
    m_tot = chaveTotal(m_bimestre);
    m_pa = chavePrevisao(m_bimestre);
}

int Dados::posicao(const QString &campo) const
{
    for (int i = 0; i < linhas.size(); ++i)
        if (mesmoCodigo(linhas[i].campo, campo)) return i;
    return -1;
}

bool Dados::importaPA()
{
    m_previsaoAnexo1.clear();
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT Codigo_tabReceitaCodigo, ValorPrevistoAtualizado "
                                         "FROM tabReceitaMovimento WHERE BimReferencia = ?"));
    if (!q.exec({m_bim})) return false;
    QHash<QString, Money> soma;
    QStringList ordem;
    while (q.next()) {
        if (q.value(1).isNull()) continue;
        const Money v = q.money(1);
        for (const QString &l : linhasPrevisao(q.text(0))) {
            if (!soma.contains(l)) ordem << l;
            soma[l] += v;
        }
    }
    if (ordem.isEmpty()) return true;
    Transaction t(dbOrgao());
    if (!t.started()) return false;
    GravacaoCalculada grava;
    for (const QString &l : ordem) {
        const Money v = previsaoNegada(l) ? -soma[l] : soma[l];
        if (!grava(l, m_pa, v)) return false;
        m_previsaoAnexo1.insert(l, v);
    }
    return t.commit();
}

bool Dados::carrega()
{
    linhas.clear();
    if (m_municipal && !importaPA()) return false;

    SqlQuery c(dbOrgao(), QStringLiteral("SELECT campo, descricao, grupo FROM tabAnexo03Campos "
                                         "WHERE esfera = 'EM' OR esfera = ? ORDER BY campo"));
    if (!c.exec({m_municipal ? QStringLiteral("M") : QStringLiteral("E")})) return false;
    while (c.next()) {
        Linha l;
        l.campo = c.text(0);
        l.descricao = c.text(1);
        l.grupo = c.value(2).toInt() != 0;
        linhas << l;
    }

    SqlQuery m(dbOrgao(), QStringLiteral("SELECT campo, AnoMes, valor FROM tabAnexo03Movimento "
                                         "WHERE AnoMes IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QVariantList chaves;
    for (const QString &k : m_chaves) chaves << k;
    chaves << m_tot << m_pa;
    if (!m.execList(chaves)) return false;
    QVector<Movimento> movimentos;
    while (m.next()) movimentos.push_back({m.text(0), m.text(1), m.money(2)});
    pivota(linhas, m_chaves, m_tot, m_pa, movimentos);
    // The forecast from annex I as it was summed, also where it leaves the range (then it has
    // no row).
    if (m_municipal)
        for (Linha &l : linhas)
            if (const auto it = m_previsaoAnexo1.constFind(l.campo); it != m_previsaoAnexo1.cend()) l.previsao = *it;
    // The group lines and line 3 of the bimester's two months are the sums of their lines,
    // whatever rows hold. The forecast from annex I writes the deduction lines but not their
    // group line "2" nor line "3": both follow from their parts, as when a forecast is typed.
    for (int coluna : {kMeses - 2, kMeses - 1})
        for (const char *parte : {"1", "2"}) somaGrupos(linhas, posicao(QString::fromLatin1(parte)), coluna);
    if (m_municipal) somaGrupos(linhas, posicao(QStringLiteral("2")), kColPrevisao);

    // Every line gets explicit rows for the two current months, its twelve-month total and its
    // forecast; each figure is computed on its own, and one out of range is not stored.
    Transaction t(dbOrgao());
    if (!t.started()) return false;
    GravacaoCalculada grava;
    const QString primeiro = m_chaves[kMeses - 2], segundo = m_chaves[kMeses - 1];
    for (Linha &l : linhas) {
        l.total = l.somaMeses();
        if (!grava(l.campo, primeiro, l.meses[kMeses - 2]) || !grava(l.campo, segundo, l.meses[kMeses - 1]) ||
            !grava(l.campo, m_tot, l.total) || !grava(l.campo, m_pa, l.previsao))
            return false;
    }
    return t.commit();
}

std::optional<int> Dados::linhaForaDaFaixa() const
{
    const auto fora = [](const Linha &l) {
        if (!l.total.isValid() || !l.previsao.isValid()) return true;
        for (const Money &m : l.meses)
            if (!m.isValid()) return true;
        return false;
    };
    // A detail line first: the group lines' figures follow from theirs.
    for (bool grupo : {false, true})
        for (int i = 0; i < linhas.size(); ++i)
            if (linhas[i].grupo == grupo && fora(linhas[i])) return i;
    return std::nullopt;
}

bool Dados::gravaCelula(int linha, int coluna, Money valor)
{
    if (linha < 0 || linha >= linhas.size() || coluna < 0 || coluna > kColPrevisao) return false;
    const QVector<Linha> antes = linhas;
    linhas[linha].valor(coluna) = valor;
    QList<int> gravar{linha};
    for (int g : somaGrupos(linhas, linha, coluna))
        if (!gravar.contains(g)) gravar << g;

    const QString chave = coluna == kColPrevisao ? m_pa : m_chaves[coluna];
    const bool mes = coluna != kColPrevisao;
    // A figure that the cell takes out of the range refuses the cell; one out of the range
    // before it stays so and is not stored, as at the opening.
    for (int i : std::as_const(gravar)) {
        Linha &l = linhas[i];
        if (mes) l.total = l.somaMeses();
        if ((!l.valor(coluna).isValid() && antes[i].valor(coluna).isValid()) || (mes && !l.total.isValid() && antes[i].total.isValid())) {
            Err().set(QString::fromLatin1(kFailureSource), 6, demonstrativo::textoForaDaFaixa(l.descricao.simplified()));
            linhas = antes;
            return false;
        }
    }
    bool ok = false;
    {
        Transaction t(dbOrgao());
        if (t.started()) {
            GravacaoCalculada grava;
            ok = true;
            for (int i : std::as_const(gravar)) {
                const Linha &l = linhas[i];
                if (!grava(l.campo, chave, l.valor(coluna)) || (mes && !grava(l.campo, m_tot, l.total))) {
                    ok = false;
                    break;
                }
            }
            ok = ok && t.commit();
        }
    }
    if (!ok) linhas = antes;
    return ok;
}

bool Dados::gravaTotais(int linha)
{
    const QVector<Linha> antes = linhas;
    bool ok = false;
    {
        Transaction t(dbOrgao());
        if (t.started()) {
            // Each total on its own: one out of the range is not stored.
            GravacaoCalculada grava;
            ok = true;
            for (int i : linhasTotalizadas(linhas, linha)) {
                Linha &l = linhas[i];
                l.total = l.somaMeses();
                if (!grava(l.campo, m_tot, l.total)) {
                    ok = false;
                    break;
                }
            }
            ok = ok && t.commit();
        }
    }
    if (!ok) linhas = antes;
    return ok;
}

} // namespace kova::anexo03
