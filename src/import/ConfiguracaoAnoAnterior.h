#pragma once
// Import of the previous year's configuration: the body's key row and the latest responsible
// persons of the previous year, found in the previous year's installation (its default folder,
// or a file the user chooses), become the current body's key row and the current period's
// responsible persons. The previous year's database is read through importacao::OutroBanco,
// never written: it must be a body database of the program, with real tables, naming the
// current body; a row at fault (a control character, a CNPJ or CPF that is no number, a date
// that is none) is not imported, and the report says why. Widget-free: the configuration
// window's side (the file's location, the messages) is JanelaConfiguracaoAnterior
// (JanelaAnoAnterior.h).
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

namespace configuracaoanterior {

struct Resultado {
    enum class Fim {
        Importado,    // the report's four lines, in `relatorio`
        Recusado,     // the file is not read: `mensagem` says why, naming it
        SemOrgao,     // its key table has no row
        OutroOrgao,   // its key table names another body
        SemBimestre,  // no open bimester takes the persons
        FalhaArquivo, // reading the file failed: `mensagem` says why, naming it; nothing was written
        FalhaOrgao,   // the body's database failed (Err() says why); nothing was written
    };
    Fim fim = Fim::Importado;
    QString mensagem;
    QStringList relatorio;
};

// Imports the configuration of the previous year's database at `caminho` into the body's
// database `db`, for the body `orgao` and the bimester `periodo`, in one transaction. The key
// row is copied by the columns `colunasChave` (those the configuration window shows).
Resultado importa(const QSqlDatabase &db, const QString &caminho, const QString &orgao, const QString &periodo,
                  const QStringList &colunasChave);

} // namespace configuracaoanterior

} // namespace kova
