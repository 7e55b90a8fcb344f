#pragma once
// The users, their groups and the permission catalogue without the windows (tabUsuarios,
// tabGrupos, tabPermissoes of the body database): the lists, one row by its code, the writes and
// the rules that keep the program usable (the last user with total rights).
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <optional>

namespace kova::usuarios {

// The group whose rights are total.
inline const QString kGrupoTotal = QStringLiteral("01");

struct Usuario {
    QString codigo;   // "001"
    QString nome;
    QString username; // upper case
    QString grupo;    // "01"
};

struct Grupo {
    QString codigo; // "01"
    QString descricao;
    QString permissoes; // "P01;P03;"
};

struct Permissao {
    QString codigo; // "P03"
    QString descricao;
};

// The code after the greatest one stored (NULL when none), written in `digitos` digits: "001"
// after none, "010" after "009".
QString codigoSeguinte(const QVariant &maior, int digitos);

// Every user, group and permission in code order; nullopt (Err() filled) when they cannot be read.
std::optional<QList<Usuario>> lista(const QSqlDatabase &db);
std::optional<QList<Grupo>> grupos(const QSqlDatabase &db);
std::optional<QList<Permissao>> permissoes(const QSqlDatabase &db);

// One user by code, or the user with a user name (compared as stored: upper case); nullopt when
// there is none, and *ok false (Err() filled) when it could not be read.
std::optional<Usuario> usuario(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);
std::optional<Usuario> usuarioDeNome(const QSqlDatabase &db, const QString &username, bool *ok = nullptr);
// The stored password hash of a user, by code or by user name (compared as stored: upper case);
// nullopt when there is no such user (or *ok false).
std::optional<QString> senha(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);
std::optional<QString> senhaDeNome(const QSqlDatabase &db, const QString &username, bool *ok = nullptr);
// The user is the only one left in the group of total rights (false when it cannot be read).
bool ultimoDoGrupoTotal(const QSqlDatabase &db, const QString &codigo);
// Stores a new user under the next code (the user's own is not read) with the password hash:
// the code given, nullopt (Err() filled) when it could not be stored.
std::optional<QString> insere(const QSqlDatabase &db, const Usuario &u, const QString &hash);
// Replaces the name, user name, password hash and group of the user of u.codigo.
bool atualiza(const QSqlDatabase &db, const Usuario &u, const QString &hash);
bool exclui(const QSqlDatabase &db, const QString &codigo);

std::optional<Grupo> grupo(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);
// Whether the catalogue holds a permission code; nullopt on failure.
std::optional<bool> permissaoExiste(const QSqlDatabase &db, const QString &codigo);
// How many users a group has; nullopt on failure.
std::optional<int> usuariosDoGrupo(const QSqlDatabase &db, const QString &codigo);
// A group stored under the next code: the code given, nullopt (Err() filled) on failure.
std::optional<QString> insereGrupo(const QSqlDatabase &db, const QString &descricao, const QString &permissoes);
bool atualizaGrupo(const QSqlDatabase &db, const Grupo &g);
bool excluiGrupo(const QSqlDatabase &db, const QString &codigo);

} // namespace kova::usuarios
