/*
 * Reads and writes the catalogue of bodies (Orgaos) and the bodies configured here (OrgaosCad)
 * through the Database helpers, with every query bound by positional parameters. The two tables
 * meet on the abbreviation: Orgaos.Sigla_Lrf matches OrgaosCad.Codigo_Lrf, so a catalogue code
 * reaches its folder through that join. orgaoDe maps the three selected columns in the order
 * codigo, nome, sigla, and each Orgao query here selects them in that order.
 */
#include "CadastroOrgaos.h"

#include "Database.h"

namespace kova::orgaos {

namespace {
Orgao orgaoDe(const SqlQuery &q) { return {q.text(0), q.text(1), q.text(2)}; }
} // namespace

std::optional<QList<Orgao>> configurados(const QSqlDatabase &db)
{
    // This is an inner join, so a configured abbreviation with no catalogue row is left out of
    // this list, though siglasConfiguradas still returns it.
    return readRows<Orgao>(db,
                           QStringLiteral("SELECT Orgaos.Codigo, Orgaos.Nome, Orgaos.Sigla_Lrf FROM Orgaos INNER JOIN "
                                          "OrgaosCad ON Orgaos.Sigla_Lrf = OrgaosCad.Codigo_Lrf ORDER BY Orgaos.Codigo"),
                           {}, orgaoDe);
}

QString consultaCatalogo()
{
    return QStringLiteral("SELECT Codigo AS \"Código\", Nome AS \"Descrição\", Sigla_Lrf AS \"Sigla Kova\" "
                          "FROM Orgaos ORDER BY Nome");
}

std::optional<Orgao> doCatalogo(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    return readRow<Orgao>(db, QStringLiteral("SELECT Codigo, Nome, Sigla_Lrf FROM Orgaos WHERE Codigo = ?"), {codigo}, ok,
                          orgaoDe);
}

std::optional<Cadastro> cadastro(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    // The lookup is by catalogue code, but the result is the OrgaosCad row: its folder and its
    // abbreviation.
    return readRow<Cadastro>(db,
                             QStringLiteral("SELECT OrgaosCad.Pasta_Dados, OrgaosCad.Codigo_Lrf FROM OrgaosCad INNER JOIN "
                                            "Orgaos ON OrgaosCad.Codigo_Lrf = Orgaos.Sigla_Lrf WHERE Orgaos.Codigo = ?"),
                             {codigo}, ok, [](const SqlQuery &q) { return Cadastro{q.text(0), q.text(1)}; });
}

// Called without ok, so a read failure and an unconfigured body both give false.
bool configurado(const QSqlDatabase &db, const QString &codigo) { return cadastro(db, codigo).has_value(); }

bool registra(const QSqlDatabase &db, const QString &sigla, const QString &pasta)
{
    return execSql(db, QStringLiteral("INSERT INTO OrgaosCad (Codigo_Lrf, Pasta_Dados) VALUES (?, ?)"), {sigla, pasta});
}

std::optional<QStringList> siglasConfiguradas(const QSqlDatabase &db)
{
    return readRows<QString>(db, QStringLiteral("SELECT Codigo_Lrf FROM OrgaosCad"), {},
                             [](const SqlQuery &q) { return q.text(0); });
}

std::optional<QString> pastaDe(const QSqlDatabase &db, const QString &sigla, bool *ok)
{
    return readRow<QString>(db, QStringLiteral("SELECT Pasta_Dados FROM OrgaosCad WHERE Codigo_Lrf = ?"), {sigla}, ok,
                            [](const SqlQuery &q) { return q.text(0); });
}

bool retira(const QSqlDatabase &db, const QString &sigla)
{
    return execSql(db, QStringLiteral("DELETE FROM OrgaosCad WHERE Codigo_Lrf = ?"), {sigla});
}

} // namespace kova::orgaos
