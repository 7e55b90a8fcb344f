/*
 * Reads and checks expense rows whose code is split into parts, each kept in its own column and
 * checked against its own catalog table. A TabelaCodificada lists the parts in code order. corta
 * slices a typed code into them, filtroCodigo adds one " AND column = ?" per part, and comPartes
 * binds the slices after the leading values, so every query here filters on the same parts in the
 * same order. CatalogosCodigo keeps the catalog queries prepared for the window's lists, and
 * Valida turns the part checks and the amounts into one message.
 */
#include "DespesaCodificada.h"

#include "Database.h"
#include "Rotinas.h"
#include "SqlSum.h"
#include "State.h"
#include "TableList.h"

namespace kova {

namespace {

using schema::findTable;
using schema::hasColumn;
namespace n = schema::names;
// These checks run at compile time against the schema list: a renamed or dropped column these
// queries name stops the build.
static_assert(hasColumn(*findTable(n::tabDespesaMovimento), "Codigo_tabDespesaElementoDespesa"));
static_assert(hasColumn(*findTable(n::tabDespFuncMovimento), "Codigo_tabDespFuncSubFuncao"));
static_assert(hasColumn(*findTable(n::tabDespesaElementoDespesa), "descricao"));
static_assert(hasColumn(*findTable(n::tabDespFuncSubFuncao), "descricao"));

// The six amount columns in the order leLinha reads them into ValoresDespesa.
const QString kValores = QStringLiteral("ValorDotInicial, ValorDotAtualizada, ValorEmpBimestre, ValorEmpExercicio, "
                                        "ValorLiqBimestre, ValorLiqExercicio");

// " AND <part> = ?" for every part of the code.
QString filtroCodigo(const TabelaCodificada &t)
{
    // Placeholders follow the order of partes, the same order corta yields, so comPartes binds
    // each slice to its own column.
    QString s;
    for (const ParteCodigo &p : t.partes) s += QStringLiteral(" AND ") + nomeSql(p.campo) + QStringLiteral(" = ?");
    return s;
}

// The slices are appended after the leading values, matching the part placeholders that come after
// the query's own placeholders.
QVariantList comPartes(QVariantList valores, const TabelaCodificada &t, const QString &codigo)
{
    for (const QString &p : t.corta(codigo)) valores << p;
    return valores;
}

} // namespace

// For tabelaDespesa this is 1 + 1 + 2 + 2 = 6 characters.
int TabelaCodificada::tamanhoCodigo() const
{
    int n = 0;
    for (const ParteCodigo &p : partes) n += p.tamanho;
    return n;
}

// Slices by the part lengths in order: for tabelaDespesa, "319011" gives "3", "1", "90", "11". A
// shorter code gives short or empty slices at the end.
QStringList TabelaCodificada::corta(const QString &codigo) const
{
    QStringList out;
    int pos = 0;
    for (const ParteCodigo &p : partes) {
        out << codigo.mid(pos, p.tamanho);
        pos += p.tamanho;
    }
    return out;
}

// The alias is prefixed to each column name as it is, so the caller includes any separator such as
// a trailing dot.
QString TabelaCodificada::codigoSql(const QString &alias) const
{
    QStringList campos;
    for (const ParteCodigo &p : partes) campos << alias + nomeSql(p.campo);
    return campos.join(QStringLiteral(" || "));
}

// The description is read from part 3, the element, in tabelaDespesaElementoDespesa.
const TabelaCodificada &tabelaDespesa()
{
    static const TabelaCodificada t{
        QStringLiteral("tabDespesaMovimento"),
        {{QStringLiteral("Codigo_tabDespesaCategoriaEconomica"), 1, QStringLiteral("tabDespesaCategoriaEconomica")},
         {QStringLiteral("Codigo_tabDespesaGrupoDespesa"), 1, QStringLiteral("tabDespesaGrupoDespesa")},
         {QStringLiteral("Codigo_tabDespesaModalidadeAplicacao"), 2, QStringLiteral("tabDespesaModalidadeAplicacao")},
         {QStringLiteral("Codigo_tabDespesaElementoDespesa"), 2, QStringLiteral("tabDespesaElementoDespesa")}},
        QStringLiteral("tabDespesaElementoDespesa"),
        3};
    return t;
}

// Five characters, function 2 and subfunction 3; the description comes from part 1, the
// subfunction.
const TabelaCodificada &tabelaDespFunc()
{
    static const TabelaCodificada t{
        QStringLiteral("tabDespFuncMovimento"),
        {{QStringLiteral("Codigo_tabDespFuncFuncao"), 2, QStringLiteral("tabDespFuncFuncao")},
         {QStringLiteral("Codigo_tabDespFuncSubFuncao"), 3, QStringLiteral("tabDespFuncSubFuncao")}},
        QStringLiteral("tabDespFuncSubFuncao"),
        1};
    return t;
}

std::optional<Acumulado> calculaacumulado(const TabelaCodificada &t, const QString &bim, const QString &codigo)
{
    // A sum out of range is the invalid amount: the year-to-date it enters shows it.
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT ") + sqlSum(QStringLiteral("ValorEmpBimestre")) + QStringLiteral(", ") +
                              sqlSum(QStringLiteral("ValorLiqBimestre")) + QStringLiteral(" FROM ") + nomeSql(t.tabela) +
                              QStringLiteral(" WHERE BimReferencia >= ? AND BimReferencia < ?") + filtroCodigo(t));
    // The range runs from the year's first bimester up to, but not including, bim, so the current
    // bimester is left out of the sum.
    if (!q.execList(comPartes({PrimeiroBimestre(bim), bim}, t, codigo))) return std::nullopt;
    Acumulado a;
    // With no row read, both amounts stay as a default Acumulado holds them.
    if (q.next()) {
        a.empenhado = readSqlSum(q.value(0));
        a.liquidado = readSqlSum(q.value(1));
    }
    return a;
}

std::optional<ValoresDespesa> leLinha(const TabelaCodificada &t, const QString &bim, const QString &codigo, bool *ok)
{
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT ") + kValores + QStringLiteral(" FROM ") + nomeSql(t.tabela) +
                              QStringLiteral(" WHERE BimReferencia = ?") + filtroCodigo(t));
    // ok tells a failed query apart from a missing row, since both return nullopt.
    const bool executou = q.execList(comPartes({bim}, t, codigo));
    if (ok) *ok = executou;
    if (!executou || !q.next()) return std::nullopt;
    return ValoresDespesa{q.money(0), q.money(1), q.money(2), q.money(3), q.money(4), q.money(5)};
}

std::optional<Dotacao> verificainicial(const TabelaCodificada &t, const QString &bim, const QString &codigo)
{
    bool ok = true;
    // The initial and updated allotments are read from the row of the year's first bimester.
    const auto linha = leLinha(t, PrimeiroBimestre(bim), codigo, &ok);
    if (!ok) return std::nullopt;
    // A code with no row in the first bimester gets a default Dotacao; only a failed query gives
    // nullopt.
    if (!linha) return Dotacao{};
    return Dotacao{linha->dotInicial, linha->dotAtualizada};
}

QString descricaoCodigo(const TabelaCodificada &t, const QString &codigo)
{
    const QStringList partes = t.corta(codigo);
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT descricao FROM ") + nomeSql(t.tabelaDescricao) +
                              QStringLiteral(" WHERE Codigo = ?"));
    // QStringList::value returns an empty string when the code has fewer parts than
    // parteDescricao.
    if (q.exec({partes.value(t.parteDescricao)}) && q.next()) return q.text(0);
    return QString();
}

std::optional<QList<bool>> partesValidas(const TabelaCodificada &t, const QString &codigo)
{
    QStringList existe;
    for (const ParteCodigo &p : t.partes)
        existe << QStringLiteral("EXISTS (SELECT 1 FROM ") + nomeSql(p.catalogo) + QStringLiteral(" WHERE Codigo = ?)");
    // One SELECT holds one EXISTS column per part, so all parts are checked in a single query.
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT ") + existe.join(QStringLiteral(", ")));
    if (!q.execList(comPartes({}, t, codigo)) || !q.next()) return std::nullopt;
    QList<bool> validas;
    for (int i = 0; i < t.partes.size(); ++i) validas << (q.value(i).toInt() != 0);
    return validas;
}

// Two cached query slots per part: the whole catalog and the catalog filtered by the previous
// part.
CatalogosCodigo::CatalogosCodigo(const QSqlDatabase &db, const TabelaCodificada &t)
    : m_db(db), m_tabela(t), m_consultas(std::size_t(2 * t.partes.size()))
{
}

CatalogosCodigo::~CatalogosCodigo() = default;

std::optional<CatalogosCodigo::Itens> CatalogosCodigo::itens(int parte) { return le(parte, false, {}); }

std::optional<CatalogosCodigo::Itens> CatalogosCodigo::itensSob(int parte, const QString &codigoAnterior)
{
    return le(parte, true, {codigoAnterior});
}

std::optional<CatalogosCodigo::Itens> CatalogosCodigo::le(int parte, bool sob, const QVariantList &valores)
{
    // The first part has no previous part, so it can only be listed whole.
    Q_ASSERT(parte >= 0 && parte < m_tabela.partes.size() && (!sob || parte > 0));
    // The slot is 2 * part, plus 1 when filtered: part 2 filtered uses slot 5.
    std::unique_ptr<SqlQuery> &q = m_consultas[std::size_t(2 * parte + (sob ? 1 : 0))];
    if (!q) {
        const QString catalogo = nomeSql(m_tabela.partes[parte].catalogo);
        // The filter uses the previous part's column name, which the current part's catalog must
        // also hold.
        const QString filtro = sob ? QStringLiteral(" WHERE ") + nomeSql(m_tabela.partes[parte - 1].campo) + QStringLiteral(" = ?")
                                   : QString();
        q = std::make_unique<SqlQuery>(m_db, QStringLiteral("SELECT Codigo, Descricao FROM ") + catalogo + filtro +
                                                 QStringLiteral(" ORDER BY Codigo"));
    }
    if (!q->execList(valores)) return std::nullopt;
    Itens itens;
    while (q->next()) itens.append({q->text(0), q->text(1)});
    // finish lets the cached query be run again on the next call.
    q->finish();
    return itens;
}

QString ordemDosValores(const ValoresDespesa &v)
{
    // The first order that fails gives the message, and the rest are not checked.
    if (v.liqExercicio > v.empExercicio)
        return QStringLiteral("Valor Liquidado no Exercício não pode ser maior que Valor Empenhado no Exercício.");
    if (v.liqExercicio > v.dotAtualizada)
        return QStringLiteral("Valor Liquidado no Exercício não pode ser maior que Valor Atualizado.");
    if (v.empExercicio > v.dotAtualizada)
        return QStringLiteral("Valor Empenhado no Exercício não pode ser maior que Valor Atualizado.");
    return QString();
}

QString Valida(const QString &codigo, const QList<bool> &validas, const ValoresDespesa &v)
{
    // Codes beginning with "9" are the contingency reserve, whose four amounts must all be zero.
    const bool reserva = codigo.left(1) == QLatin1String("9");
    // Checks of the code, the contingency reserve and the bimester against the year: the last
    // one that fails gives the message.
    const std::pair<bool, const char *> grupo1[] = {
        {!validas.value(0), "Código da Categoria Econômica inválido."},
        {!validas.value(1), "Código do Grupo de Despesa inválido."},
        {!validas.value(2), "Código da Modalidade de Aplicação inválido."},
        {!validas.value(3), "Código do Elemento de Despesa inválido."},
        {v.empExercicio < v.empBimestre, "O valor Empenhado no Exercício não pode ser inferior ao do Bimestre."},
        {reserva && !v.empBimestre.isZero(),
         "Em Reserva de Contingência, o valor emp. no bimestre não pode ser diferente de nulo."},
        {reserva && !v.empExercicio.isZero(),
         "Em Reserva de Contingência, o valor emp. no exercício não pode ser diferente de nulo."},
        {v.liqExercicio < v.liqBimestre, "O valor Liquidado no Exercício não pode ser inferior ao do Bimestre."},
        {reserva && !v.liqBimestre.isZero(),
         "Em Reserva de Contingência, o valor liq. no bimestre não pode ser diferente de nulo."},
        {reserva && !v.liqExercicio.isZero(),
         "Em Reserva de Contingência, o valor liq. no exercício não pode ser diferente de nulo."},
    };
    QString msg;
    // Each failing check replaces the message, so only the last failure in the list is kept.
    for (const auto &[falha, texto] : grupo1)
        if (falha) msg = QString::fromUtf8(texto) + u'\n';
    // The order of the year's amounts wins over all of those.
    const QString ordem = ordemDosValores(v);
    // An order failure replaces the whole message, and the trailing newline of the other checks
    // goes with it.
    if (!ordem.isEmpty()) msg = ordem;
    // An empty result means every check passed.
    if (msg.isEmpty()) return msg;
    return msg + QStringLiteral("\n Pressione 'Esc' para cancelar!");
}

} // namespace kova
