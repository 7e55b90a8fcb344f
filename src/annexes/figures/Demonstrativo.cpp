/*
 * Keeps statement amounts in a sheet that maps each line to a vector of columns, grown on write
 * and read as 0 where nothing was written. Derived cells read their operands through a Leitor
 * callback, so the same declarations can compute from a Folha or from another source. aplica runs
 * the derivations in the order given, writing each result before the next one reads. The limit
 * checks and the caption helpers for bimester keys of the collection year complete the
 * computations the statements share.
 */
#include "Demonstrativo.h"

#include "Periodo.h"

namespace kova::demonstrativo {

Money Folha::valor(int campo, int coluna) const
{
    const auto it = m_linhas.constFind(campo);
    // A missing line, a negative column or a column past the line's end all read as a default
    // Money.
    if (it == m_linhas.cend() || coluna < 0 || coluna >= it->size()) return Money();
    return it->at(coluna);
}

void Folha::define(int campo, int coluna, Money v)
{
    // A negative column is ignored. Writing past the end grows the line, so define(3, 4, v) on an
    // empty line makes five cells, and cells 0 to 3 keep default values.
    if (coluna < 0) return;
    QVector<Money> &l = m_linhas[campo];
    if (l.size() <= coluna) l.resize(coluna + 1);
    l[coluna] = v;
}

// Only cells actually stored are checked; unwritten cells never make the sheet invalid.
bool Folha::valida() const
{
    for (const QVector<Money> &linha : m_linhas)
        for (const Money &v : linha)
            if (!v.isValid()) return false;
    return true;
}

QList<QPair<int, int>> Folha::celulasInvalidas() const
{
    QList<QPair<int, int>> out;
    // QMap iterates lines by ascending key, and columns are scanned from 0, giving the
    // line-then-column order.
    for (auto it = m_linhas.cbegin(); it != m_linhas.cend(); ++it)
        for (int c = 0; c < it->size(); ++c)
            if (!it->at(c).isValid()) out.append({it.key(), c});
    return out;
}

QString textoPercentual(Money percentual)
{
    // An invalid amount is formatted by Money itself, with no "%" appended.
    return percentual.isValid() ? percentual.format(2, false) + u'%' : percentual.format();
}

QString textoForaDaFaixa(const QString &linha)
{
    return Money::invalid().format() + QStringLiteral("\n\nO valor da linha '%1' fica fora da faixa de valores aceita.").arg(linha);
}

Money calcula(const QVector<Termo> &termos, int coluna, const Leitor &leitor)
{
    Money s;
    for (const Termo &t : termos) {
        const Money v = leitor(t.campo, t.coluna >= 0 ? t.coluna : coluna);
        s += t.sinal < 0 ? -v : v;
    }
    return s;
}

Money calcula(const Derivacao &d, int coluna, const Leitor &leitor)
{
    // A formula, when set, takes precedence and the terms are ignored.
    return d.formula ? d.formula(leitor, coluna) : calcula(d.termos, coluna, leitor);
}

void aplica(Folha &folha, const QVector<Derivacao> &ordem)
{
    // The reader holds the sheet by reference, so each derivation sees the cells written by the
    // earlier ones. Within one derivation, each column also sees the columns already written.
    const Leitor leitor = [&folha](int campo, int coluna) { return folha.valor(campo, coluna); };
    for (const Derivacao &d : ordem)
        for (int c : d.colunas) folha.define(d.campo, c, calcula(d, c, leitor));
}

// An invalid amount is returned unchanged rather than floored to 0.
Money naoNegativo(Money v) { return v.isValid() && v < Money() ? Money() : v; }

Money excesso(Money a, Money b)
{
    // a = 150 and b = 100 give 50; a = 80 gives 0. An invalid side makes the result invalid.
    if (!a.isValid() || !b.isValid()) return Money::invalid();
    return a > b ? a - b : Money();
}

Derivacao soma(int campo, const QVector<int> &cols, const QVector<Termo> &termos) { return {campo, cols, termos}; }

Derivacao formula(int campo, const QVector<int> &cols, const Formula &f) { return {campo, cols, {}, f}; }

QVector<int> colunas(int n)
{
    QVector<int> c;
    for (int i = 0; i < n; ++i) c << i;
    return c;
}

QList<int> intervalo(int primeira, int ultima)
{
    QList<int> l;
    for (int i = primeira; i <= ultima; ++i) l << i;
    return l;
}

std::optional<Recusa> verificaLimites(const Leitor &leitor, const QVector<Limite> &limites)
{
    // Both cells come from the same line. The comparison is strict, so equal amounts pass, and the
    // limits are tried in list order.
    for (const Limite &l : limites)
        if (leitor(l.campo, l.coluna) > leitor(l.campo, l.teto)) return Recusa{l.campo, l.coluna, l.mensagem};
    return std::nullopt;
}

std::optional<Recusa> verificaLimites(const Folha &folha, const QVector<Limite> &limites)
{
    return verificaLimites([&folha](int campo, int coluna) { return folha.valor(campo, coluna); }, limites);
}

namespace {
// The bimester 1 to 6 of a key of the collection year, 0 for any other key.
int bimestreDaColeta(const QString &bimReferencia)
{
    // The key must be six characters: the collection year followed by "0" and a digit from 1 to 6.
    // The year followed by "03" gives 3; "07" or "10" give 0.
    if (bimReferencia.size() != 6 || bimReferencia.left(4) != QLatin1String(kAnoColeta)) return 0;
    const QString bb = bimReferencia.right(2);
    if (bb.size() != 2 || bb[0] != QLatin1Char('0')) return 0;
    // A non-digit reads as 0 here, which the range check then rejects.
    const int b = bb.mid(1).toInt();
    return b >= 1 && b <= 6 ? b : 0;
}
} // namespace

std::optional<QString> ateOBimestre(const QString &bimReferencia, const QString &ano)
{
    static const char *const fim[] = {"Fev", "Abr", "Jun", "Ago", "Out", "Dez"};
    const int b = bimestreDaColeta(bimReferencia);
    if (!b) return std::nullopt;
    // The bimester indexes the month table from 1: bimester 3 gives "Jan a Jun/<ano>".
    return QStringLiteral("Jan a %1/%2").arg(QLatin1String(fim[b - 1]), ano);
}

std::optional<QString> mesFinal(const QString &bimReferencia)
{
    static const char *const meses[] = {"FEVEREIRO", "ABRIL", "JUNHO", "AGOSTO", "OUTUBRO", "DEZEMBRO"};
    const int b = bimestreDaColeta(bimReferencia);
    if (!b) return std::nullopt;
    // Same indexing: bimester 3 gives "JUNHO".
    return QString::fromLatin1(meses[b - 1]);
}

} // namespace kova::demonstrativo
