#pragma once
// The import of an annex's tables from the body database of another installation of the
// program, widget-free.
#include "Definicoes.h"
#include "Importador.h"
#include "OutroBanco.h"

#include <QList>
#include <QString>

namespace kova::importacao {

// What became of one table's rows.
struct ContagemBanco {
    QString rotulo;      // what its rows are, for the user
    int copiadas = 0;    // written into the body's database
    int cadastradas = 0; // left out: a row with the same key was already stored
    int recusadas = 0;   // refused by a check, each logged
    bool operator==(const ContagemBanco &) const = default;
};

struct ResultadoBanco {
    enum class Fim {
        Sucesso,    // every row copied or already stored
        ComRecusas, // committed; some rows were refused and logged
        MesmoBanco, // the body's own database
        OutroOrgao, // another body's database
        Recusado,   // not a database of this program, a damaged one, or one that cannot be read without
                    // being changed: `mensagem` says why, naming the file
        Cancelado,  // the user stopped it: nothing was written
        Falha,      // the database failed: nothing was written, `mensagem` says why
    };
    Fim fim = Fim::Sucesso;
    QString mensagem;
    QList<ContagemBanco> tabelas;
    bool logGravado = true;
    QString falhaLog; // why the log could not be written
};

// The refusal of a file whose key table has no row.
QString textoSemRegistroOrgao(const QString &caminho);
inline const QString kImportacaoCancelada = QStringLiteral("Importação cancelada: nenhum registro foi gravado.");

// Copies the window's tables from the other database, read through OutroBanco (never written):
// for annexes I and II the rows of the period, for the registers every row, each under its own
// period key. The file must be a database of this program (its tables real tables with this
// program's columns) naming the same body in its key table, and not the body's own database
// (the connection's). Every row goes through the checks of the text-file import of its annex:
// a refused row is appended to the window's log (c.caminhoLog), a row whose key is already
// stored is left as it is. Everything is copied in one transaction: a failure or a cancel
// leaves the body as it was.
ResultadoBanco importaBanco(const Contexto &c, const QString &outro, const Definicao &d, const QString &orgao,
                            const ProgressoBanco &progresso = {});

} // namespace kova::importacao
