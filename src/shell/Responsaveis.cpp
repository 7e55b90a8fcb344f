#include "Responsaveis.h"

#include "Database.h"
#include "State.h"

namespace kova {

namespace {
const QStringList kColunasPessoa = {
    QStringLiteral("BimReferencia"), QStringLiteral("Nome"),        QStringLiteral("CPF"),
    QStringLiteral("Funcao"),        QStringLiteral("ID"),          QStringLiteral("Email"),
    QStringLiteral("Telefone"),      QStringLiteral("Celular"),     QStringLiteral("Logradouro"),
    QStringLiteral("Complemento"),   QStringLiteral("CEP"),         QStringLiteral("Bairro"),
    QStringLiteral("Cidade"),        QStringLiteral("UF")};

const QStringList kColunasContabilidade = {
    QStringLiteral("BimReferencia"), QStringLiteral("CPF"),          QStringLiteral("Nome"),
    QStringLiteral("Profissao"),     QStringLiteral("RG"),           QStringLiteral("Email"),
    QStringLiteral("Telefone"),      QStringLiteral("Celular"),      QStringLiteral("Data_Nascimento"),
    QStringLiteral("Estado_Civil"),  QStringLiteral("Logradouro"),   QStringLiteral("Complemento"),
    QStringLiteral("CEP"),           QStringLiteral("Bairro"),       QStringLiteral("Cidade"),
    QStringLiteral("UF")};
} // namespace

QString tabelaResponsavel(Responsavel r)
{
    switch (r) {
    case Responsavel::Informacao: return QStringLiteral("tabResponsavelInformacao");
    case Responsavel::Preenchimento: return QStringLiteral("tabResponsavelPreenchimento");
    case Responsavel::Contabilidade: return QStringLiteral("tabResponsavelContabilidade");
    }
    return QString();
}

const QStringList &colunasResponsavel(Responsavel r)
{
    return r == Responsavel::Contabilidade ? kColunasContabilidade : kColunasPessoa;
}

QString listaColunasDados(Responsavel r) { return colunasResponsavel(r).mid(1).join(QStringLiteral(", ")); }

bool CopiaResponsavel(Responsavel r, const QString &bimReferencia)
{
    // One statement: the row of the latest earlier bimester, only when the bimester has none.
    const QString sql = withIdentifiers(
        QStringLiteral("INSERT INTO {0} (BimReferencia, %1) SELECT ?, %1 FROM {0} "
                       "WHERE BimReferencia = (SELECT MAX(BimReferencia) FROM {0} WHERE BimReferencia < ?) "
                       "AND NOT EXISTS (SELECT 1 FROM {0} WHERE BimReferencia = ?)")
            .arg(listaColunasDados(r)),
        {tabelaResponsavel(r)});
    return execSql(dbOrgao(), sql, {bimReferencia, bimReferencia, bimReferencia});
}

} // namespace kova
