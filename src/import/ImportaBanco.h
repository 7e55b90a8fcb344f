#pragma once
// The import of an annex's tables from the body database of another installation of the
// program, widget-free.
#include "Definicoes.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace kova::importacao {

struct ResultadoBanco {
    enum class Fim { Sucesso, MesmoBanco, OutroOrgao, Falha };
    Fim fim = Fim::Sucesso;
    QList<QPair<QString, int>> copiadas; // label of each table and the rows copied into it
};

inline const QString kMesmoBanco =
    QStringLiteral("O arquivo selecionado é o próprio banco de dados do órgão: escolha o banco de dados da outra instalação.");

// Copies the window's tables from the other database, attached read-only by its bound path:
// for annexes I and II the rows of the period, for the registers every row. A row whose key is
// already stored is kept as it is. The other database must name the same body in its key table
// and must not be `atual` itself. Everything is copied in one transaction; Falha leaves Err()
// filled and nothing copied.
ResultadoBanco importaBanco(const QSqlDatabase &db, const QString &atual, const QString &outro, const Definicao &d,
                            const QString &periodo, const QString &orgao);

} // namespace kova::importacao
