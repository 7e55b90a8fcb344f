#pragma once
// The system calls that change what a disk holds after a power cut, seen as this process makes
// them, whoever calls them (the program, Qt, SQLite): the calls are defined in this executable
// and forward to the C library's own. Seen are the creation of a file (with its name, or without
// one: O_TMPFILE), the rename, the link, the removal of a file or a folder, the creation of a
// folder, the sync of a file's data (with the bytes it then holds), the sync of a folder and of a
// whole file system. Only files under the folder given (and the folder itself) are reported.
// The syncs are seen and, unless told otherwise, not made: a test of what a power cut leaves
// builds the disk from what was seen, and need not wait for the real one.
#include <QByteArray>
#include <QString>

namespace kova::test {

struct ChamadaSistema {
    enum class Tipo {
        Cria,            // a new file by its name (`para`)
        CriaSemNome,     // a new file without a name (O_TMPFILE) in the folder `para`
        Renomeia,        // `de` renamed to `para`
        Liga,            // a new name `para` for an existing file (link, linkat)
        Remove,          // the name `de` removed (unlink)
        CriaPasta,       // the folder `para`
        RemovePasta,     // the folder `de` removed
        SincronizaArquivo, // the file's data (`conteudo`, what it then holds; `para` its name if it has one)
        SincronizaPasta, // the names of the folder `para`
        SincronizaTudo   // the whole file system of `para` (syncfs)
    };
    Tipo tipo;
    QString de, para;     // paths relative to the folder watched
    quint64 dispositivo = 0, inode = 0; // the file concerned (the one renamed, linked, created or synced)
    QByteArray conteudo;
};

namespace chamadas {

using Observador = void (*)(const ChamadaSistema &);
// Watches the calls on files under `raiz` (canonical), reporting each to the observer; an empty
// root stops watching. `fazSincronias` makes the syncs happen too.
void observa(const QString &raiz, Observador observador, bool fazSincronias = false);
// The renames of every file (their destination's path as given), for a watcher of another kind;
// nullptr stops it.
void observaRenomeacoes(void (*antes)(const char *para));

// How stat sees a folder (any path that leads to it): as the root of a file system of its own (a
// diskette, a USB stick: another device than its parent's), or as one that cannot be looked at
// (stat fails with `erro`). An empty folder ends it.
void sistemaProprio(const QString &pasta);
void estadoRecusado(const QString &pasta, int erro);

} // namespace chamadas

} // namespace kova::test
