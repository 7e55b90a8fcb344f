#pragma once
// Every write this process makes, seen file by file: SQLite's files through a VFS that wraps the
// default one (and is made the default), the other files through the program's write seam. The
// events are counted by kind and file, and the process can be stopped for good (SIGKILL, as a
// kill stops it), the disk filled or the step failed at the n-th event of one kind on one file.
// The database's flushes to disk are seen but not made (a killed process loses nothing that was
// written to the system).
#include <QHash>
#include <QList>
#include <QString>

namespace kova::test {

// An event of the writes: its kind, the file (its path inside the installation, KOVA_HOME, so
// that two installations name it alike) and its order among the events of that kind and file.
struct PontoGravacao {
    // "escrita" (before a piece is written), "sincronia" (a database file flushed to disk, after),
    // "sincronia do arquivo" (another file flushed to disk, before), "antes de renomear",
    // "renomeando" (the system's rename, before it), "renomeado"
    QString etapa;
    QString arquivo;
    int ordem = 0;   // 1: the first
    QString chave() const { return etapa + u'|' + arquivo; }
    QString texto() const { return chave() + u'|' + QString::number(ordem); }
    static PontoGravacao de(const QString &texto);
};

namespace gravacoes {

// Registers the VFS and the observer; once, before the first database is opened.
void instala();
bool instalado();
// Counts from zero, with no stop set.
void zera();
// The events since zera(), in their order.
QList<PontoGravacao> eventos();
// How far each file the database wrote since zera() grew past the size it had when opened.
QHash<QString, qint64> crescimento();
// Stops the process at that event: prints "PONTO " and the point on the standard output, then
// kills itself. The event's piece is not written; a rename is stopped before or after it.
void paraEm(const PontoGravacao &ponto);
// Makes that event fail as the disk fails it (EIO): a flush to disk (of a database file or of
// another) or a write. The other events go on.
void falhaEm(const PontoGravacao &ponto);
// Fills the disk at that event: from it on no file of this process may grow (the event's piece
// is not written). A DiscoCheio guard in place gives the limit back.
void encheEm(const PontoGravacao &ponto);

} // namespace gravacoes

} // namespace kova::test
