#pragma once
// Annex III, net current revenue: the statement lines with the twelve months that end with the
// current bimester, their twelve-month total and the updated forecast, and everything the
// window stores. Month rows (AnoMes "MMYYYY") are shared by the bimesters whose twelve months
// include them; "TOT" + bimester holds a line's twelve-month total computed in that bimester,
// "PA" + bimester its updated forecast. The net current revenue of a bimester is line "3"
// under "TOT" + bimester.
//
// Every key is computed here and bound; nothing is built from values.
#include "Money.h"
#include "ReceitaCorrenteLiquida.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>
#include <array>
#include <optional>

namespace kova::anexo03 {

inline constexpr int kMeses = 12;
// Value columns of a line: 0 to 11 the months, oldest first; then the forecast.
inline constexpr int kColPrevisao = 12;

// Captions "MM/YYYY" of the twelve months shown in the period, oldest first: the bimester's
// second month (2 * bimester of the key's year) and the eleven months before it.
QStringList cabecalhoMeses(const QString &bimReferencia);
// Stored key of a month caption: "03/2004" -> "032004".
QString chaveMes(const QString &cabecalho);

struct Linha {
    QString campo;
    QString descricao;
    bool grupo = false;
    std::array<Money, kMeses> meses{};
    Money total;
    Money previsao;

    // Months 0 to 11, or the forecast (kColPrevisao).
    Money &valor(int coluna) { return coluna == kColPrevisao ? previsao : meses[std::size_t(coluna)]; }
    Money valor(int coluna) const { return coluna == kColPrevisao ? previsao : meses[std::size_t(coluna)]; }
    Money somaMeses() const;
};

// One stored row of tabAnexo03Movimento.
struct Movimento {
    QString campo;
    QString anoMes;
    Money valor;
};

// The pivot of the stored rows into the lines: each row whose key is one of the twelve month
// keys, the total key or the forecast key goes into its line's cell (keys and codes compare
// without regard to letter case, as the table does). Rows of other keys or lines are ignored;
// a cell without a row stays 0.
void pivota(QVector<Linha> &linhas, const QStringList &chavesMeses, const QString &chaveTot,
            const QString &chavePA, const QVector<Movimento> &movimentos);

// The group sums of a changed cell: the group lines of the changed line's part (those whose
// code begins with the same first character, "1" revenues or "2" deductions) each become the
// sum of the detail lines whose code begins with the group's code, then line "3" becomes
// "1" - "2". Returns the positions of the lines rewritten, in the order they were computed.
QList<int> somaGrupos(QVector<Linha> &linhas, int alterada, int coluna);

// The lines whose twelve-month total a committed row rewrites: "1", "11", "2", "22", "3"
// and the row itself (each once).
QList<int> linhasTotalizadas(const QVector<Linha> &linhas, int linha);

// The annex III lines whose forecast an annex I revenue code adds to (empty: none). Line "25"
// takes the deductions (codes beginning "9"), whose sum enters it with its sign changed.
QStringList linhasPrevisao(const QString &codigoReceita);
bool previsaoNegada(const QString &campo);

// The statement of the current period as the window works on it.
class Dados {
public:
    Dados(const QString &bimReferencia, bool municipal);

    const QString &bimReferencia() const { return m_bim; }
    const QStringList &cabecalhos() const { return m_cabecalhos; }
    const QStringList &chavesMeses() const { return m_chaves; }
    const QString &chaveTot() const { return m_tot; }
    const QString &chavePA() const { return m_pa; }
    bool municipal() const { return m_municipal; }

    QVector<Linha> linhas;

    // Opening: the forecast from annex I (municipal bodies, with the forecast of lines "2" and
    // "3" summed from their parts), the sphere's lines with their stored values, the group lines
    // and line "3" of the two current months summed from their lines, and the rewrite of the
    // two current months, each line's twelve-month total and its forecast (one transaction).
    // Each figure is computed on its own: one out of the range of the amounts stays so in the
    // lines and is not stored, nor any row under its key. false with Err() filled on failure;
    // the lines read so far stay.
    bool carrega();
    // The forecast of each line from the period's annex I revenue, in one transaction; lines
    // without a matching revenue row keep theirs, a sum out of range is not stored.
    bool importaPA();
    // The first line with a figure out of range, a detail line before a group line.
    std::optional<int> linhaForaDaFaixa() const;
    // Stores the cell of the line in a column (its value already in the line), with the group
    // sums of its part, line "3", and, for a month, the twelve-month totals of the lines it
    // changed, in one transaction. A figure that the cell takes out of the range refuses it
    // (Err() names the line); one out of the range before stays so and is not stored. On
    // failure the lines get back the values they had.
    bool gravaCelula(int linha, int coluna, Money valor);
    // A committed row: the twelve-month totals of the group lines and of the row (one
    // transaction), each out of the range not stored. On failure the lines get back the totals
    // they had.
    bool gravaTotais(int linha);

    int posicao(const QString &campo) const;

private:
    QString m_bim;
    QString m_bimestre;
    bool m_municipal;
    QStringList m_cabecalhos;
    QStringList m_chaves;
    QString m_tot;
    QString m_pa;
    // The forecast of the lines that annex I's revenue gives, as summed (in range or not).
    QHash<QString, Money> m_previsaoAnexo1;
};

} // namespace kova::anexo03
