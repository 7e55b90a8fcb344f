/*
 * Decides whether the logged-in user's group grants a permission code, and hashes and checks
 * passwords with libsodium. consultaAcesso reads the permission text of gUsuario's group from the
 * body database, and AcessoLiberado tests it; VerificaAcesso adds the messages, while
 * AcessoConcedido stays silent. Both password functions first run sodium_init once, and they give
 * an empty or false result when it fails.
 */
#include "Acesso.h"

#include "Database.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"

#include <sodium.h>

namespace kova {

bool AcessoLiberado(const QString &codigo, const QString &permissoes)
{
    if (permissoes.isEmpty()) return false;
    if (permissoes.contains(QStringLiteral("P00;"))) return true;
    // The code is sought with its trailing semicolon and case-sensitively: "P03" is granted by
    // "P01;P03;" but not by "p03;" or "P01;".
    return permissoes.contains(codigo + u';', Qt::CaseSensitive);
}

namespace {
enum class Consulta { Liberado, Negado, SemGrupo, Falha };

// The logged-in user's group and whether it grants the code.
Consulta consultaAcesso(const QString &codigo)
{
    // Nobody logged in: refused without a message.
    if (gUsuario.isEmpty()) return Consulta::SemGrupo;
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT tabGrupos.Permissoes FROM tabGrupos INNER JOIN tabUsuarios "
                                         "ON tabGrupos.Codigo = tabUsuarios.Codigo_tabGrupos "
                                         "WHERE tabUsuarios.Username = ?"));
    if (!q.exec({gUsuario})) return Consulta::Falha;
    // No joined row means the user name is not in tabUsuarios or its group code matches no group.
    // This is treated like nobody logged in, so VerificaAcesso shows nothing.
    if (!q.next()) return Consulta::SemGrupo;
    return AcessoLiberado(codigo, q.text(0)) ? Consulta::Liberado : Consulta::Negado;
}
} // namespace

bool AcessoConcedido(const QString &codigo) { return consultaAcesso(codigo) == Consulta::Liberado; }

bool VerificaAcesso(const QString &codigo)
{
    switch (consultaAcesso(codigo)) {
    case Consulta::Liberado: return true;
    case Consulta::SemGrupo: return false;
    case Consulta::Falha: MostraErro(QStringLiteral("Erro na operação de Logon.")); return false;
    case Consulta::Negado: break;
    }
    msgBox(QStringLiteral("O usuário '") + gUsuario + QStringLiteral("' não tem acesso a esta operação."),
           QStringLiteral("Acesso Negado"), MsgIcon::Warning);
    return false;
}

bool SenhaEmBranco(const QString &senha) { return senha.trimmed().isEmpty(); }

namespace {
bool sodiumReady()
{
    // Because this is a function-local static, sodium_init runs on the first call only. A negative
    // result keeps every later call failing too.
    static const bool ready = sodium_init() >= 0;
    return ready;
}
} // namespace

QString HashSenha(const QString &senha)
{
    if (!sodiumReady()) return QString();
    const QByteArray plain = senha.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return QString();
    return QString::fromLatin1(out);
}

bool ConfereSenha(const QString &senha, const QString &hash)
{
    if (!sodiumReady() || hash.isEmpty()) return false;
    const QByteArray plain = senha.toUtf8();
    const QByteArray h = hash.toLatin1();
    return crypto_pwhash_str_verify(h.constData(), plain.constData(), static_cast<unsigned long long>(plain.size())) == 0;
}

} // namespace kova
