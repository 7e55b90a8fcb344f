#pragma once
// Writes that never take a short write for a whole one. Every write's count is checked (a disk
// that fills up takes fewer bytes than it was given, without an error), and a file written under
// a temporary name is flushed and its error checked before it replaces the file it stands for.
#include <QByteArray>
#include <QString>

class QIODevice;
class QSaveFile;

namespace kova {

// The points of a file's write where an interruption leaves something different behind: before
// each piece is written, and before and after the rename that puts a finished file in place. An
// observer (a test that stops the process at one of them) sees each with the file's path.
enum class EtapaGravacao { Escrita, AntesDeRenomear, Renomeado };
using ObservadorGravacao = void (*)(EtapaGravacao etapa, const QString &arquivo);
void defineObservadorGravacao(ObservadorGravacao observador);
void marcaGravacao(EtapaGravacao etapa, const QString &arquivo);

// Writes every byte; false when the device took fewer or failed.
bool writeAll(QIODevice &out, const char *data, qint64 size);
inline bool writeAll(QIODevice &out, const QByteArray &data) { return writeAll(out, data.constData(), data.size()); }

// Flushes the buffered bytes and checks the file's error; only then renames the temporary file
// over the target. On any failure the target stays as it was and the QSaveFile drops its
// temporary file (its errorString() tells why).
bool commitChecked(QSaveFile &out);

} // namespace kova
