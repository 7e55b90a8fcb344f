#pragma once
// Annex XXVI, the body's bank accounts of each bimester, and the bank catalogue: what the copy of
// the latest earlier bimester's accounts carries and the bank look-up of the register's picker.
// The database is passed in.
#include "CopiaBimestre.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova::anexo26 {

// What the copy from the previous bimester carries of an account.
CopiaBimestreDecl copia();

struct Banco {
    QString codigo;
    QString nome;
    // "code-name", as the register shows a bank.
    QString descricao() const { return codigo + u'-' + nome; }
};

// The banks whose code holds `codigo` and whose name holds `nome` (each trimmed, taken
// literally; blank: no condition), in code order; a `nome` of digits alone also finds the banks
// whose code holds it. Nothing on failure (Err() filled).
std::optional<QList<Banco>> consultaBancos(const QSqlDatabase &db, const QString &codigo = QString(),
                                           const QString &nome = QString());

} // namespace kova::anexo26
