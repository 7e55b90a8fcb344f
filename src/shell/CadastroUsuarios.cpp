/*
 * Reads and writes users, groups and the permission catalogue of the body database through the
 * Database helpers. Codes are stored as zero-padded texts, so lists are sorted and new codes
 * chosen by their numeric value through CAST. insereComCodigo gives new users and groups their
 * code: it reads the greatest code and inserts in one transaction, with the code bound last in
 * each INSERT. ultimoDoGrupoTotal checks the rule of the last user with total rights; the writes
 * here do not call it.
 */
#include "CadastroUsuarios.h"

#include "Database.h"

namespace kova::usuarios {

namespace {
const QString kSelectUsuario = QStringLiteral("SELECT Codigo, Nome, Username, Codigo_tabGrupos FROM tabUsuarios");
const QString kSelectGrupo = QStringLiteral("SELECT Codigo, Descricao, Permissoes FROM tabGrupos");
// Codes in the order of their numbers ("99" before "100").
const QString kPorCodigo = QStringLiteral(" ORDER BY CAST(Codigo AS INTEGER), Codigo");

// These map the columns in the order of kSelectUsuario and kSelectGrupo.
Usuario usuarioDe(const SqlQuery &q) { return {q.text(0), q.text(1), q.text(2), q.text(3)}; }
Grupo grupoDe(const SqlQuery &q) { return {q.text(0), q.text(1), q.text(2)}; }
const QString kSelectSenha = QStringLiteral("SELECT Senha FROM tabUsuarios");
QString primeiroTexto(const SqlQuery &q) { return q.text(0); }

// The next code of a table and the row stored under it, in one transaction, so that two stores
// never take one code. The codes are texts: the greatest is taken by number ("100" after "99").
std::optional<QString> insereComCodigo(const QSqlDatabase &db, const QString &maior, int digitos, const QString &insert,
                                       const QVariantList &valores)
{
    QString codigo;
    const bool ok = inTransaction(db, [&] {
        bool lido = false;
        // scalar reports through lido whether the query ran. On an empty table MAX gives NULL,
        // which still counts as read and becomes code 1.
        const QVariant m = scalar(db, maior, {}, &lido);
        if (!lido) return false;
        codigo = codigoSeguinte(m, digitos);
        SqlQuery q(db, insert);
        // The code is appended after the caller's values, so each INSERT's last placeholder must
        // be Codigo.
        return q.execList(valores + QVariantList{codigo});
    });
    // A failed read or insert inside the transaction returns nullopt, and the computed code is
    // discarded.
    if (!ok) return std::nullopt;
    return codigo;
}
} // namespace

QString codigoSeguinte(const QVariant &maior, int digitos)
{
    // Example: maior "009" gives 9 + 1 = 10, written "010" for 3 digits. NULL or non-numeric text
    // reads as 0 and gives "001". rightJustified does not cut, so 999 + 1 gives "1000".
    return QString::number(maior.toString().toInt() + 1).rightJustified(digitos, u'0');
}

std::optional<QList<Usuario>> lista(const QSqlDatabase &db)
{
    return readRows<Usuario>(db, kSelectUsuario + kPorCodigo, {}, usuarioDe);
}

std::optional<QList<Grupo>> grupos(const QSqlDatabase &db)
{
    return readRows<Grupo>(db, kSelectGrupo + kPorCodigo, {}, grupoDe);
}

std::optional<QList<Permissao>> permissoes(const QSqlDatabase &db)
{
    return readRows<Permissao>(db, QStringLiteral("SELECT codigo, descricao FROM tabPermissoes ORDER BY codigo"), {},
                               [](const SqlQuery &q) { return Permissao{q.text(0), q.text(1)}; });
}

std::optional<Usuario> usuario(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    return readRow<Usuario>(db, kSelectUsuario + QStringLiteral(" WHERE Codigo = ?"), {codigo}, ok, usuarioDe);
}

std::optional<Usuario> usuarioDeNome(const QSqlDatabase &db, const QString &username, bool *ok)
{
    return readRow<Usuario>(db, kSelectUsuario + QStringLiteral(" WHERE Username = ?"), {username}, ok, usuarioDe);
}

std::optional<QString> senha(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    return readRow<QString>(db, kSelectSenha + QStringLiteral(" WHERE Codigo = ?"), {codigo}, ok, primeiroTexto);
}

std::optional<QString> senhaDeNome(const QSqlDatabase &db, const QString &username, bool *ok)
{
    return readRow<QString>(db, kSelectSenha + QStringLiteral(" WHERE Username = ?"), {username}, ok, primeiroTexto);
}

bool ultimoDoGrupoTotal(const QSqlDatabase &db, const QString &codigo)
{
    // Returns one row with one value: true only when the user's group is "01" and no other user
    // has that group. For user "001" alone in group 01 the count is 0 and the result true; a user
    // in another group gives false from the first comparison.
    return scalar(db,
                  QStringLiteral("SELECT (SELECT Codigo_tabGrupos FROM tabUsuarios WHERE Codigo = ?) = ? AND "
                                 "(SELECT count(*) FROM tabUsuarios WHERE Codigo_tabGrupos = ? AND Codigo <> ?) = 0"),
                  {codigo, kGrupoTotal, kGrupoTotal, codigo})
        .toBool();
}

std::optional<QString> insere(const QSqlDatabase &db, const Usuario &u, const QString &hash)
{
    return insereComCodigo(db, QStringLiteral("SELECT MAX(CAST(Codigo AS INTEGER)) FROM tabUsuarios"), 3,
                           QStringLiteral("INSERT INTO tabUsuarios (Nome, Username, Senha, Codigo_tabGrupos, Codigo) "
                                          "VALUES (?, ?, ?, ?, ?)"),
                           {u.nome, u.username, hash, u.grupo});
}

bool atualiza(const QSqlDatabase &db, const Usuario &u, const QString &hash)
{
    return execSql(db,
                   QStringLiteral("UPDATE tabUsuarios SET Nome = ?, Username = ?, Senha = ?, Codigo_tabGrupos = ? "
                                  "WHERE Codigo = ?"),
                   {u.nome, u.username, hash, u.grupo, u.codigo});
}

bool exclui(const QSqlDatabase &db, const QString &codigo)
{
    return execSql(db, QStringLiteral("DELETE FROM tabUsuarios WHERE Codigo = ?"), {codigo});
}

std::optional<Grupo> grupo(const QSqlDatabase &db, const QString &codigo, bool *ok)
{
    return readRow<Grupo>(db, kSelectGrupo + QStringLiteral(" WHERE Codigo = ?"), {codigo}, ok, grupoDe);
}

std::optional<bool> permissaoExiste(const QSqlDatabase &db, const QString &codigo)
{
    bool ok = false;
    // SELECT 1 yields a row only when the code exists. With no row the value is invalid while ok
    // stays true, which gives false.
    const QVariant v = scalar(db, QStringLiteral("SELECT 1 FROM tabPermissoes WHERE codigo = ?"), {codigo}, &ok);
    if (!ok) return std::nullopt;
    return v.isValid();
}

std::optional<int> usuariosDoGrupo(const QSqlDatabase &db, const QString &codigo)
{
    bool ok = false;
    const QVariant n = scalar(db, QStringLiteral("SELECT count(*) FROM tabUsuarios WHERE Codigo_tabGrupos = ?"), {codigo}, &ok);
    if (!ok) return std::nullopt;
    return n.toInt();
}

std::optional<QString> insereGrupo(const QSqlDatabase &db, const QString &descricao, const QString &permissoes)
{
    // Group codes take two digits, so "10" follows "09".
    return insereComCodigo(db, QStringLiteral("SELECT MAX(CAST(Codigo AS INTEGER)) FROM tabGrupos"), 2,
                           QStringLiteral("INSERT INTO tabGrupos (Descricao, Permissoes, Codigo) VALUES (?, ?, ?)"),
                           {descricao, permissoes});
}

bool atualizaGrupo(const QSqlDatabase &db, const Grupo &g)
{
    return execSql(db, QStringLiteral("UPDATE tabGrupos SET Descricao = ?, Permissoes = ? WHERE Codigo = ?"),
                   {g.descricao, g.permissoes, g.codigo});
}

bool excluiGrupo(const QSqlDatabase &db, const QString &codigo)
{
    return execSql(db, QStringLiteral("DELETE FROM tabGrupos WHERE Codigo = ?"), {codigo});
}

} // namespace kova::usuarios
