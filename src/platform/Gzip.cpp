#include "Gzip.h"
#include "Failure.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>

namespace kova {

namespace {

constexpr qint64 kChunk = 256 * 1024;

bool fail(qint64 number, const QString &text)
{
    Err().set(QStringLiteral("zlib"), number, text);
    return false;
}

QString native(const QString &p) { return QDir::toNativeSeparators(p); }

// Opens the source for reading and the target (a temporary name until committed) for writing.
bool abreArquivos(QFile &in, QSaveFile &out)
{
    if (!in.open(QIODevice::ReadOnly))
        return fail(53, QStringLiteral("Não foi possível ler o arquivo '%1': %2").arg(native(in.fileName()), in.errorString()));
    if (!out.open(QIODevice::WriteOnly))
        return fail(75,
                    QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(native(out.fileName()), out.errorString()));
    return true;
}

} // namespace

bool gzipFile(const QString &source, const QString &target, const GzipProgress &progress, const QString &nameInHeader)
{
    QFile in(source);
    QSaveFile out(target);
    if (!abreArquivos(in, out)) return false;

    z_stream zs{};
    // windowBits 15 + 16: gzip wrapper with CRC-32 and length trailer.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return fail(7, QStringLiteral("Falha ao iniciar a compactação."));
    QByteArray name = (nameInHeader.isEmpty() ? QFileInfo(source).fileName() : nameInHeader).toLatin1();
    gz_header header{};
    header.name = reinterpret_cast<Bytef *>(name.data());
    header.time = 0;
    header.os = 3; // Unix: fixed, so the bytes do not depend on the machine
    deflateSetHeader(&zs, &header);

    const qint64 total = in.size();
    qint64 done = 0;
    QByteArray inBuf, outBuf(int(kChunk), Qt::Uninitialized);
    bool ok = true;
    int flush = Z_NO_FLUSH;
    do {
        inBuf = in.read(kChunk);
        if (inBuf.isEmpty() && in.error() != QFile::NoError) {
            ok = fail(57, QStringLiteral("Erro de leitura em '%1': %2").arg(native(source), in.errorString()));
            break;
        }
        done += inBuf.size();
        flush = in.atEnd() ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef *>(inBuf.data());
        zs.avail_in = uInt(inBuf.size());
        do {
            zs.next_out = reinterpret_cast<Bytef *>(outBuf.data());
            zs.avail_out = uInt(outBuf.size());
            const int r = deflate(&zs, flush);
            if (r == Z_STREAM_ERROR) {
                ok = fail(7, QStringLiteral("Falha na compactação."));
                break;
            }
            const qint64 have = outBuf.size() - qint64(zs.avail_out);
            if (have > 0 && !writeAll(out, outBuf.constData(), have)) {
                ok = fail(61, QStringLiteral("Erro de gravação em '%1': %2").arg(native(target), out.errorString()));
                break;
            }
        } while (zs.avail_out == 0);
        if (progress) progress(done, total);
    } while (ok && flush != Z_FINISH);
    deflateEnd(&zs);
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    if (!commitChecked(out))
        return fail(61, QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(native(target), out.errorString()));
    return true;
}

namespace {

enum class Inflado { Inteiro, Invalido, Incompleto, Recusado };

// Decompresses every member of the gzip file, giving each piece to the sink (false stops).
Inflado inflaTudo(QFile &in, const std::function<bool(const char *, qint64)> &destino, QString *motivo = nullptr)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) {
        if (motivo) *motivo = QStringLiteral("falha ao iniciar a descompactação");
        return Inflado::Invalido;
    }
    QByteArray inBuf, outBuf(int(kChunk), Qt::Uninitialized);
    Inflado fim = Inflado::Incompleto;
    bool needInput = true;
    for (;;) {
        if (needInput && zs.avail_in == 0) {
            inBuf = in.read(kChunk);
            if (inBuf.isEmpty()) break;
            zs.next_in = reinterpret_cast<Bytef *>(inBuf.data());
            zs.avail_in = uInt(inBuf.size());
        }
        zs.next_out = reinterpret_cast<Bytef *>(outBuf.data());
        zs.avail_out = uInt(outBuf.size());
        const int r = inflate(&zs, Z_NO_FLUSH);
        if (r != Z_OK && r != Z_STREAM_END && r != Z_BUF_ERROR) {
            if (motivo) *motivo = QString::fromLatin1(zs.msg ? zs.msg : "dados corrompidos");
            fim = Inflado::Invalido;
            break;
        }
        const qint64 have = outBuf.size() - qint64(zs.avail_out);
        if (have > 0 && !destino(outBuf.constData(), have)) {
            fim = Inflado::Recusado;
            break;
        }
        needInput = zs.avail_out != 0;
        fim = Inflado::Incompleto;
        if (r == Z_STREAM_END) {
            fim = Inflado::Inteiro;
            if (zs.avail_in == 0 && in.atEnd()) break;
            inflateReset(&zs); // another member follows
            needInput = true;
        }
    }
    inflateEnd(&zs);
    return fim;
}

} // namespace

bool gunzipFile(const QString &source, const QString &target)
{
    QFile in(source);
    QSaveFile out(target);
    if (!abreArquivos(in, out)) return false;
    QString motivo;
    bool ok = false;
    switch (inflaTudo(in, [&out](const char *dados, qint64 n) { return writeAll(out, dados, n); }, &motivo)) {
    case Inflado::Inteiro: ok = true; break;
    case Inflado::Invalido:
        fail(7, QStringLiteral("Arquivo compactado inválido '%1': %2").arg(native(source), motivo));
        break;
    case Inflado::Incompleto: fail(7, QStringLiteral("Arquivo compactado incompleto '%1'.").arg(native(source))); break;
    case Inflado::Recusado: fail(61, QStringLiteral("Erro de gravação em '%1'.").arg(native(target))); break;
    }
    if (!ok) {
        out.cancelWriting();
        return false;
    }
    if (!commitChecked(out)) return fail(61, QStringLiteral("Não foi possível gravar o arquivo '%1'.").arg(native(target)));
    return true;
}

bool gzipHolds(const QString &gzip, const QString &file)
{
    QFile in(gzip), other(file);
    if (!in.open(QIODevice::ReadOnly) || !other.open(QIODevice::ReadOnly)) return false;
    const Inflado r = inflaTudo(in, [&other](const char *dados, qint64 n) {
        return other.read(n) == QByteArray::fromRawData(dados, n);
    });
    return r == Inflado::Inteiro && other.atEnd();
}

} // namespace kova
