#pragma once
// The body configuration's reads and writes without the window (the body database): the body's
// key row (tabChave), its name in the catalogue of bodies (tabOrgaos) and the rows of the three
// responsible persons of a bimester. Column names come from the window's fixed lists.
#include "Responsaveis.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kova::configuracao {

// Columns of a row and their values, in the same order.
struct Linha {
    QStringList colunas;
    QVariantList valores;
};

// The key row: the body's code and the values of the columns asked for.
struct Chave {
    QString codigo;
    QVariantList valores;
};

// A body of the catalogue of bodies: its code and its name.
struct Orgao {
    QString codigo;
    QString descricao;
};

// The key row with the columns' values; nullopt when the body has none yet (*ok false, Err()
// filled, when it could not be read).
std::optional<Chave> chave(const QSqlDatabase &db, const QStringList &colunas, bool *ok = nullptr);
// A new body's key row (code, the program's version and revision) and its first bimester, opened
// on `data` (ISO) unless it is there, in one transaction; false (Err() filled): nothing was stored.
bool criaChave(const QSqlDatabase &db, const QString &codigo, const QString &versao, const QString &revisao,
               const QString &bimestre, const QString &data);
// The body of a code in the catalogue; nullopt when it is not there (*ok false on failure).
std::optional<Orgao> orgao(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);
// A responsible person's values of the columns in a bimester; nullopt when there is no row (*ok
// false on failure).
std::optional<QVariantList> responsavel(const QSqlDatabase &db, Responsavel r, const QStringList &colunas,
                                        const QString &bimReferencia, bool *ok = nullptr);
// Stores the key row (updated, or added with the code, version and revision) and the persons'
// rows of the bimester (each updated, or added), in one transaction. false (Err() filled): rolled
// back, the rows stored stay as they were.
bool grava(const QSqlDatabase &db, const QString &codigo, const QString &versao, const QString &revisao, const Linha &chave,
           const QList<QPair<Responsavel, Linha>> &pessoas, const QString &bimReferencia);

} // namespace kova::configuracao
