#pragma once
// The text-file import, widget-free: the checks of every record type with their codes, the
// rows written, the error log, all in one transaction.
#include "Definicoes.h"
#include "Database.h"
#include "LeituraArquivo.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kova::importacao {

struct Contexto {
    QSqlDatabase db;
    QString periodo;              // the current period key
    bool anexo14Devido = false;   // annex XIV due in the bimester: advances must name a commitment
    QString caminhoLog;           // the log file, appended
    int intervaloProgresso = 40;  // least milliseconds between two progress reports
};

struct Resultado {
    enum class Fim { Sucesso, ComRecusas, Fatal };
    Fim fim = Fim::Sucesso;
    int processadas = 0;  // detail lines read
    int gravadas = 0;     // lines written
    int recusadas = 0;    // lines refused by a check (each logged)
    QString falha;        // what failed, when the import was undone
    // Why the database could not be written, when that undid the import (None: the failure
    // was the file's or a statement's).
    Db::StorageFault armazenamento = Db::StorageFault::None;
    int empenhosSemProcesso = 0; // commitments left naming a process that is gone (logged)
    bool logGravado = true;
    QString falhaLog;     // why the log could not be written
};

// The line being imported (numbered from the header, which is line 1) and the count shown.
using Progresso = std::function<void(qsizetype linha, qsizetype total)>;

// True when the window's main table holds rows of the period; nothing when it cannot be read.
std::optional<bool> existeMovimento(const QSqlDatabase &db, const Definicao &d, const QString &periodo);

// Imports a file that verificaArquivo accepted. One transaction holds the deletion of the
// bimester's rows (when asked) and every good line: it is committed at the end and rolled
// back on any failure, so the bimester is either imported whole or left as it was. Each
// failing check appends its line to the log, written when the transaction has ended; a bids
// file that replaces the bimester also logs the commitments it leaves without their process.
Resultado importa(const Arquivo &arquivo, const Definicao &d, const Contexto &c, bool excluir,
                  const Progresso &progresso = {});

// A commitment of annex XIV (of any bimester) that names a bid process which a replacing
// import of the bids file deletes (a process of the bimester, stored in no other) and which the
// file does not bring again: after the import the commitment names a process that is gone.
struct EmpenhoSemProcesso {
    QString empenho;
    QString bimestre;
    QString processo;
};
// Those commitments, by process and number; nullopt (Err() filled) when they cannot be read.
std::optional<QList<EmpenhoSemProcesso>> empenhosSemProcesso(const QSqlDatabase &db, const QString &periodo,
                                                            const Arquivo &arquivo);

// Appends the lines to the file (UTF-8); false with the reason when a write fails.
bool anexaLog(const QString &caminho, const QStringList &linhas, QString *falha);

} // namespace kova::importacao
