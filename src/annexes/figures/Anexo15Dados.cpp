#include "Anexo15Dados.h"

#include "Database.h"
#include "Fiscal.h"

#include <QList>
#include <QPair>

namespace kova::anexo15 {

namespace {

// One row of kTipos: tipos lists every menu letter the row serves, limites is in hundredths of a
// percent, and legal and prudencial end the two captions.
struct Tipo {
    const char *tipos;
    Limites limites;
    const char *legal;
    const char *prudencial;
};

// Each kind's percentages with their captions as the window shows them.
constexpr Tipo kTipos[] = {
    {"AC", {5400, 5130}, "54,0 %", "51,3 %"},
    {"BDI", {600, 570}, "6,0 %", "5,7 %"},
    {"F", {4900, 4655}, "49,0 %", "46,55 %"},
    {"H", {200, 190}, "2,0 %", "1,9 %"},
    {"J", {300, 285}, "3,0 %", "2,85 %"},
};

const Tipo *tipo(const QString &tipoMenu)
{
    // Only a single letter after trimming can match, so an empty or longer menu gives nullptr.
    // Example: " b " becomes "B", which is in "BDI", giving 600 and 570; "C" is found in "AC".
    const QString t = tipoMenu.trimmed().toUpper();
    if (t.size() != 1) return nullptr;
    for (const Tipo &k : kTipos)
        if (QByteArray(k.tipos).contains(t.at(0).toLatin1())) return &k;
    return nullptr;
}

const QString kLegal = QStringLiteral("LIMITE LEGAL (incisos I, II e III, art. 20 da LRF) - ");
const QString kPrudencial = QStringLiteral("LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - ");

} // namespace

std::optional<Limites> limitesDoTipo(const QString &tipoMenu)
{
    if (const Tipo *k = tipo(tipoMenu)) return k->limites;
    return std::nullopt;
}

QString legendaLimiteLegal(const QString &tipoMenu)
{
    const Tipo *k = tipo(tipoMenu);
    // Without a known kind the caption ends with the same percentage as the first row of kTipos.
    return kLegal + QString::fromLatin1(k ? k->legal : "54,0 %");
}

QString legendaLimitePrudencial(const QString &tipoMenu)
{
    const Tipo *k = tipo(tipoMenu);
    return kPrudencial + QString::fromLatin1(k ? k->prudencial : "51,3 %");
}

QString legendaPeriodo(const QString &tipoMenu, const QString &bimReferencia)
{
    const QString t = tipoMenu.trimmed().toUpper();
    // Kinds C and D single out one period key from all others; every other kind maps three keys
    // and falls back to one fixed window for any other key.
    if (t == QLatin1String("C") || t == QLatin1String("D"))
        return bimReferencia == QLatin1String("200403") ? QStringLiteral("Jul/2003 a Jun/2004") : QStringLiteral("Jan/2004 a Dez/2004");
    if (bimReferencia == QLatin1String("200402")) return QStringLiteral("Mai/2003 a Abr/2004");
    if (bimReferencia == QLatin1String("200404")) return QStringLiteral("Set/2003 a Ago/2004");
    if (bimReferencia == QLatin1String("200406")) return QStringLiteral("Jan/2004 a Dez/2004");
    return QStringLiteral("JUL/2001 A JUN/2002");
}

std::optional<Money> lePercentual(const QVariant &gravado)
{
    // Text and byte arrays are trimmed and lose one trailing percent sign before parsing, so
    // "37,74%" and "37,74" read alike; any other type is taken as the raw money-scale integer.
    if (!gravado.isValid() || gravado.isNull()) return std::nullopt;
    if (gravado.metaType() == QMetaType::fromType<QString>() || gravado.metaType() == QMetaType::fromType<QByteArray>()) {
        QString t = gravado.toString().trimmed();
        if (t.endsWith(u'%')) t.chop(1);
        return Money::parse(t);
    }
    bool ok = false;
    const qlonglong raw = gravado.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return Money::fromRaw(raw);
}

bool percentualComoNumero(const QSqlDatabase &db, const QString &esquema, const QString &bimReferencia)
{
    const QString tabela = esquema + QStringLiteral(".tabAnexo15Movimento");
    const QString seleciona = withIdentifiers(
        QStringLiteral("SELECT rowid, Ult12Mes FROM {0} WHERE BimReferencia = ? AND Campo = ? AND typeof(Ult12Mes) = 'text'"), {tabela});
    const QString atualiza = withIdentifiers(QStringLiteral("UPDATE {0} SET Ult12Mes = ? WHERE rowid = ?"), {tabela});
    if (seleciona.isEmpty() || atualiza.isEmpty()) return false;
    QList<QPair<qlonglong, Money>> textos;
    {
        SqlQuery q(db, seleciona);
        if (!q.exec({bimReferencia, kPercentual})) return false;
        while (q.next()) textos.append({q.value(0).toLongLong(), lePercentual(q.value(1)).value_or(Money())});
    }
    SqlQuery up(db, atualiza);
    // An unreadable text was already turned into zero above; the loop stops at the first failed
    // update.
    for (const auto &[linha, valor] : std::as_const(textos))
        if (!up.exec({valor.toVariant(), linha})) return false;
    return true;
}

StatementSheet statement(const QString &tipoMenu)
{
    using namespace demonstrativo;
    const QVector<int> a{0};
    StatementSheet s;
    s.table = QStringLiteral("tabAnexo15Movimento");
    s.fields = {QStringLiteral("Ult12Mes")};
    for (int campo = 1; campo <= kLinhas; ++campo) s.storedLines << campo;
    QVector<Termo> deducoes;
    for (int campo = kPrimeiraDeducao; campo <= kUltimaDeducao; ++campo) deducoes << mais(campo);
    // The order matters: 4 is summed before 1 reads it, 1 before 12, and 12 before 14 divides it
    // by 13.
    s.derivations = {
        soma(kNaoComputadas, a, deducoes),
        soma(kDespesaLiquida, a, {mais(kPessoalAtivo), mais(kInativos), menos(kNaoComputadas)}),
        soma(kDespesaTotal, a, {mais(kDespesaLiquida), mais(kTerceirizacao)}),
        formula(kPercentual, a, [](const Leitor &v, int c) { return fiscal::percentual(v(kDespesaTotal, c), v(kRcl, c)); }),
    };
    if (const auto limites = limitesDoTipo(tipoMenu)) {
        const Limites l = *limites;
        s.derivations << formula(kLimiteLegal, a, [l](const Leitor &v, int c) { return fiscal::aplicaPercentual(v(kRcl, c), l.legal); })
                      << formula(kLimitePrudencial, a,
                                 [l](const Leitor &v, int c) { return fiscal::aplicaPercentual(v(kRcl, c), l.prudencial); });
    }
    // Stored as the number it is, like the amounts; a text of earlier versions is still read.
    s.storedForms.insert(kPercentual, {{}, [](const QVariant &v) { return lePercentual(v).value_or(Money()); }});
    const QString legal = legendaLimiteLegal(tipoMenu), prudencial = legendaLimitePrudencial(tipoMenu);
    // One prepared query writes both captions; the && skips the second update and returns false
    // when the first fails.
    s.alsoOnSave = [legal, prudencial](const QSqlDatabase &db, const QString &) {
        SqlQuery up(db, QStringLiteral("UPDATE tabAnexo15Campos SET Descricao = ? WHERE Campo = ?"));
        return up.exec({legal, kLimiteLegal}) && up.exec({prudencial, kLimitePrudencial});
    };
    return s;
}

std::optional<demonstrativo::Folha> figuras(const QSqlDatabase &db, const QString &bimReferencia)
{
    return statement(QString()).load(db, bimReferencia, nullptr,
                                     {kDespesaTotal, kPercentual, kLimiteLegal, kLimitePrudencial, kPrimeiroRetorno,
                                      kPrimeiroRetorno + 1});
}

} // namespace kova::anexo15
