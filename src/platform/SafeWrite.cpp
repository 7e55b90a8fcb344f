#include "SafeWrite.h"

#include <QSaveFile>

namespace kova {

namespace {
ObservadorGravacao g_observador = nullptr;
} // namespace

void defineObservadorGravacao(ObservadorGravacao observador) { g_observador = observador; }

void marcaGravacao(EtapaGravacao etapa, const QString &arquivo)
{
    if (g_observador) g_observador(etapa, arquivo);
}

bool writeAll(QIODevice &out, const char *data, qint64 size)
{
    if (g_observador)
        if (const auto *f = qobject_cast<const QFileDevice *>(&out)) g_observador(EtapaGravacao::Escrita, f->fileName());
    qint64 done = 0;
    while (done < size) {
        const qint64 n = out.write(data + done, size - done);
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool commitChecked(QSaveFile &out)
{
    // The last bytes may still sit in the buffer: a full disk shows only when they are written.
    // On failure the temporary file is dropped by the QSaveFile, whose error still says why.
    if (!out.flush() || out.error() != QFileDevice::NoError) return false;
    marcaGravacao(EtapaGravacao::AntesDeRenomear, out.fileName());
    if (!out.commit()) return false;
    marcaGravacao(EtapaGravacao::Renomeado, out.fileName());
    return true;
}

} // namespace kova
