#pragma once
// Annex XXVI, the body's bank accounts of each bimester, and the bank catalogue: the copy of the
// latest earlier bimester's accounts and the bank look-ups of the register and its picker. The
// database and the period are passed in.
#include "CopiaBimestre.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova::anexo26 {

// What the copy from the previous bimester carries of an account.
CopiaBimestreDecl copia();

// The greatest period key below bimReferencia that holds accounts; "" when there is none. ok is
// false (Err() filled) when the query fails.
QString bimestreAnterior(const QSqlDatabase &db, const QString &bimReferencia, bool *ok = nullptr);

// The accounts of bimestreAnterior replace the bimester's accounts, in one transaction (a
// failure leaves the bimester as it was). Returns the number of accounts copied, 0 when no
// earlier bimester holds any (nothing changes), nothing on failure (Err() filled).
std::optional<int> copiaBimestreAnterior(const QSqlDatabase &db, const QString &bimReferencia);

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

// The bank of that code (trimmed); nullopt when there is none. ok is false (Err() filled) when
// the query fails.
std::optional<Banco> banco(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);

} // namespace kova::anexo26
