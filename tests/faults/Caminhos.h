#pragma once
// The paths that write the body database or the body's files, each as the user takes it: what
// the body holds before, the write itself, and what the user was told. The fault table runs
// each one killed at the points inside its writes and on a full disk.
#include "Messages.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>

namespace kova::test {

class Installation;

// The body every path starts from, in a fresh installation: P001 in the folder 10001 with
// bimester 01 of 2004 open, annexes I and XIV due, its key row with a CNPJ and the three
// responsible persons of the bimester.
bool configuraOrgao(Installation &inst);

// A picture of the body: every table's rows (by "file|table") and every file the paths write
// (by its path in the installation), each as a hash.
using Retrato = QMap<QString, QByteArray>;

// What the user was told at the end of a write.
enum class Dito { Sucesso, Falha, Nada };

struct Caminho {
    QString nome;
    // In a fresh installation with the body open as at start: the rows (and files) the write
    // starts from.
    std::function<bool()> prepara;
    // The write, with the body open as at start; the recorder keeps the boxes and answers the
    // questions the path asks.
    std::function<Dito(MessageRecorder &)> grava;
    // Parts of the body that each change as a whole, apart from the rest (the tables of one
    // migration step): each entry is a list of keys of the picture (see retrato) or their
    // beginnings. The rest of the body changes as one whole.
    QList<QStringList> partes;
    // The write is one transaction of the body database: when it fails nothing was committed.
    bool transacaoUnica = false;
    // Changes the picture of the body database (a value whose stored form differs at each run).
    std::function<void(const QString &banco, Retrato *)> ajustaRetrato;
};

const QList<Caminho> &caminhos();
const Caminho *caminho(const QString &nome);

// The start of the program on the installation named by KOVA_HOME: the databases opened (with
// the clean-up of a killed generation), the revision checked, the period and the annexes due
// read. false when something was shown or failed.
bool abre(MessageRecorder &mensagens);
// Closes the databases and forgets the program state.
void fecha();
// The fixed clock of the paths' runs.
QDateTime relogio();

// The body's folder and its files in the installation.
inline const QString kPastaOrgao = QStringLiteral("10001");

// The child process of a kill: runs the path's write and is killed at the point.
// Arguments: the path's name and the point (PontoGravacao::texto()).
int executaInterrompido(int argc, char **argv);

} // namespace kova::test
