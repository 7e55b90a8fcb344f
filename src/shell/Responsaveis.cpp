/*
 * Maps each responsible person to its table name and its column list, taken from the schema names.
 * Column lists are built once into static QStringLists and returned by reference. CopiaResponsavel
 * builds one INSERT ... SELECT from those names, copying the latest earlier row into a bimester
 * that has none.
 */
#include "Responsaveis.h"

#include "Database.h"
#include "TableList.h"

namespace kova {

namespace {
QStringList nomes(std::span<const std::string_view> colunas)
{
    QStringList l;
    // Converted with an explicit length, since a string_view need not end in a null.
    for (std::string_view c : colunas) l << QString::fromLatin1(c.data(), qsizetype(c.size()));
    return l;
}
} // namespace

QString tabelaResponsavel(Responsavel r)
{
    switch (r) {
    case Responsavel::Informacao: return QString::fromLatin1(schema::names::tabResponsavelInformacao.data());
    case Responsavel::Preenchimento: return QString::fromLatin1(schema::names::tabResponsavelPreenchimento.data());
    // Contabilidade, and any value outside the enumeration, fall through to the accounting table.
    case Responsavel::Contabilidade: break;
    }
    return QString::fromLatin1(schema::names::tabResponsavelContabilidade.data());
}

const QStringList &colunasResponsavel(Responsavel r)
{
    // Built once on first use; the references returned stay valid for the program's life.
    static const QStringList informacao = nomes(schema::columns::tabResponsavelInformacao);
    static const QStringList preenchimento = nomes(schema::columns::tabResponsavelPreenchimento);
    static const QStringList contabilidade = nomes(schema::columns::tabResponsavelContabilidade);
    switch (r) {
    case Responsavel::Informacao: return informacao;
    case Responsavel::Preenchimento: return preenchimento;
    case Responsavel::Contabilidade: break;
    }
    return contabilidade;
}

// Drops the first column: columns "BimReferencia, Nome, Cargo" give "Nome, Cargo".
QString listaColunasDados(Responsavel r) { return colunasResponsavel(r).mid(1).join(QStringLiteral(", ")); }

bool CopiaResponsavel(const QSqlDatabase &db, Responsavel r, const QString &bimReferencia)
{
    // One statement: the row of the latest earlier bimester, only when the bimester has none.
    const QString sql = withIdentifiers(
        QStringLiteral("INSERT INTO {0} (BimReferencia, {1}) SELECT ?, {1} FROM {0} "
                       "WHERE BimReferencia = (SELECT MAX(BimReferencia) FROM {0} WHERE BimReferencia < ?) "
                       "AND NOT EXISTS (SELECT 1 FROM {0} WHERE BimReferencia = ?)"),
        {tabelaResponsavel(r), listaColunasDados(r)});
    // The one key fills all three placeholders: the new row's key, the bound for earlier keys, and
    // the NOT EXISTS check. "Latest" follows the keys' text order, and no earlier row or an
    // existing row inserts nothing.
    return execSql(db, sql, {bimReferencia, bimReferencia, bimReferencia});
}

} // namespace kova
