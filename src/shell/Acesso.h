#pragma once
// Permissions of the logged-in user's group, and the password hashes of the users.
#include <QString>

namespace kova {

// True when the logged-in user's group grants the code ("P00" grants every code). Otherwise
// shows the denial (when a user is logged in) and returns false.
bool VerificaAcesso(const QString &codigo);
// The same check without any message: true only when the logged-in user's group grants the code.
bool AcessoConcedido(const QString &codigo);
// True when the group's permission text grants the code.
bool AcessoLiberado(const QString &codigo, const QString &permissoes);

// A password that is blank after trimming: the login refuses it, so no window may store one.
bool SenhaEmBranco(const QString &senha);

// Argon2id string of a password (salted: two calls give different texts).
QString HashSenha(const QString &senha);
// True when the password matches the stored Argon2id string.
bool ConfereSenha(const QString &senha, const QString &hash);

} // namespace kova
