#include "Gzip.h"
#include "Failure.h"
#include "RegularFile.h"
#include "SafeWrite.h"
#include "SystemErrors.h"
#include "Threads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>
#include <zlib.h>

#include <algorithm>
#include <memory>
#include <vector>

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
bool openFiles(const QString &source, QFile &in, QSaveFile &out)
{
    // Only a regular file, opened without waiting.
    if (!openRegularFile(source, &in)) return false;
    QString why;
    if (!openTemporary(out, &why))
        return fail(75, QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(native(out.fileName()), why));
    return true;
}

// The source is compressed in pieces of this size, up to four at a time on their own threads. Each
// piece is a run of raw deflate blocks primed with the last 32 KiB of the piece before it (the
// window a single stream would have had) and ended on a byte boundary (sync flush), the last one
// with the final block: together, one gzip member that any gzip reads. The pieces do not depend
// on how many threads there are, so the same input always gives the same bytes.
constexpr qsizetype kPiece = qsizetype(1) << 20;
constexpr qsizetype kWindow = qsizetype(1) << 15;

struct Piece {
    QByteArrayView input;
    QByteArrayView dictionary; // the end of the piece before, or empty for the first
    bool last = false;
    QByteArray output;
    uLong crc = 0;
    bool ok = false;
};

void compressPiece(Piece &p)
{
    z_stream zs{};
    // Raw deflate (no wrapper): the gzip header and trailer are written once around the pieces.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    if (!p.dictionary.isEmpty() &&
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(p.dictionary.data()), uInt(p.dictionary.size())) != Z_OK) {
        deflateEnd(&zs);
        return;
    }
    // Room for the bound and the sync flush's empty block.
    p.output.resize(qsizetype(deflateBound(&zs, uLong(p.input.size()))) + 64);
    zs.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(p.input.data()));
    zs.avail_in = uInt(p.input.size());
    int r = Z_OK;
    do {
        if (zs.total_out == uLong(p.output.size())) p.output.resize(p.output.size() * 2);
        zs.next_out = reinterpret_cast<Bytef *>(p.output.data()) + zs.total_out;
        zs.avail_out = uInt(p.output.size() - qsizetype(zs.total_out));
        r = deflate(&zs, p.last ? Z_FINISH : Z_SYNC_FLUSH);
    } while (r == Z_OK && (zs.avail_out == 0 || (p.last && r != Z_STREAM_END)));
    p.ok = p.last ? r == Z_STREAM_END : r == Z_OK || r == Z_BUF_ERROR;
    p.output.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    p.crc = crc32(0L, reinterpret_cast<const Bytef *>(p.input.data()), uInt(p.input.size()));
}

// Compresses the pieces of a round: the first on this thread, each of the others on a thread of
// its own. A thread the system refuses is not waited for: that piece and the ones after it are
// compressed here, to the same bytes.
void compressRound(std::vector<Piece> &pieces)
{
    std::vector<std::thread> workers;
    workers.reserve(pieces.size());
    size_t started = 1;
    for (; started < pieces.size(); ++started) {
        std::thread t;
        if (!startThread(t, [&p = pieces[started]] { compressPiece(p); })) break;
        workers.push_back(std::move(t));
    }
    compressPiece(pieces.front());
    for (size_t i = started; i < pieces.size(); ++i) compressPiece(pieces[i]);
    for (std::thread &t : workers) t.join();
}

void appendLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

bool gzipFile(const QString &source, const QString &target, const GzipProgress &progress, const QString &nameInHeader)
{
    QFile in;
    QSaveFile out(target);
    if (!openFiles(source, in, out)) return false;
    const auto writeFailed = [&](const QString &reason) {
        discardWriting(out);
        return fail(61, QStringLiteral("Erro de gravação em '%1': %2").arg(native(target), reason));
    };

    // The header: deflate, the file name, no time stamp, Unix as the system (fixed, so the bytes
    // do not depend on the machine).
    QByteArray header("\x1f\x8b\x08\x08\0\0\0\0\0\x03", 10);
    header += (nameInHeader.isEmpty() ? QFileInfo(source).fileName() : nameInHeader).toLatin1();
    header += '\0';
    if (!writeAll(out, header.constData(), header.size())) return writeFailed(fileErrorText(out));

    const qint64 total = in.size();
    const int threads = std::clamp(QThread::idealThreadCount(), 1, 4);
    const qsizetype perRound = kPiece * threads;
    qint64 done = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray window; // the last 32 KiB read
    bool atEnd = false;
    while (!atEnd) {
        const QByteArray read = in.read(perRound);
        if (read.isEmpty() && in.error() != QFile::NoError) {
            discardWriting(out);
            return fail(57, QStringLiteral("Erro de leitura em '%1': %2").arg(native(source), fileErrorText(in)));
        }
        atEnd = in.atEnd() || read.isEmpty();
        std::vector<Piece> pieces;
        for (qsizetype i = 0; i < read.size() || (atEnd && pieces.empty()); i += kPiece) {
            Piece p;
            p.input = QByteArrayView(read).sliced(i, std::min(kPiece, read.size() - i));
            p.dictionary = i == 0 ? QByteArrayView(window) : QByteArrayView(read).sliced(i - kWindow, kWindow);
            pieces.push_back(p);
        }
        pieces.back().last = atEnd;
        compressRound(pieces);
        for (const Piece &p : pieces) {
            if (!p.ok) {
                discardWriting(out);
                return fail(7, QStringLiteral("Falha na compactação."));
            }
            if (!writeAll(out, p.output.constData(), p.output.size())) return writeFailed(fileErrorText(out));
            crc = crc32_combine(crc, p.crc, z_off_t(p.input.size()));
        }
        done += read.size();
        window = read.size() >= kWindow ? read.right(kWindow) : (window + read).right(kWindow);
        if (progress) progress(done, total);
    }
    // The trailer: CRC-32 and the length modulo 2^32.
    QByteArray trailer;
    appendLe32(trailer, quint32(crc));
    appendLe32(trailer, quint32(quint64(done) & 0xffffffffu));
    if (!writeAll(out, trailer.constData(), trailer.size())) return writeFailed(fileErrorText(out));
    QString reason;
    if (!commitChecked(out, &reason))
        return fail(61, QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(native(target), reason));
    return true;
}

namespace {

enum class Inflated { Whole, Invalid, Incomplete, Refused };

// Decompresses every member of the gzip file, giving each piece to the sink (false stops).
Inflated inflateAll(QFile &in, const std::function<bool(const char *, qint64)> &sink, QString *reason = nullptr)
{
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 16) != Z_OK) {
        if (reason) *reason = QStringLiteral("falha ao iniciar a descompactação");
        return Inflated::Invalid;
    }
    QByteArray inBuf, outBuf(int(kChunk), Qt::Uninitialized);
    Inflated result = Inflated::Incomplete;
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
            if (reason) *reason = QStringLiteral("dados corrompidos");
            result = Inflated::Invalid;
            break;
        }
        const qint64 have = outBuf.size() - qint64(zs.avail_out);
        if (have > 0 && !sink(outBuf.constData(), have)) {
            result = Inflated::Refused;
            break;
        }
        needInput = zs.avail_out != 0;
        result = Inflated::Incomplete;
        if (r == Z_STREAM_END) {
            result = Inflated::Whole;
            if (zs.avail_in == 0 && in.atEnd()) break;
            inflateReset(&zs); // another member follows
            needInput = true;
        }
    }
    inflateEnd(&zs);
    return result;
}

} // namespace

bool gunzipFile(const QString &source, const QString &target)
{
    QFile in;
    QSaveFile out(target);
    if (!openFiles(source, in, out)) return false;
    QString reason;
    bool ok = false;
    switch (inflateAll(in, [&out](const char *data, qint64 n) { return writeAll(out, data, n); }, &reason)) {
    case Inflated::Whole: ok = true; break;
    case Inflated::Invalid:
        fail(7, QStringLiteral("Arquivo compactado inválido '%1': %2").arg(native(source), reason));
        break;
    case Inflated::Incomplete: fail(7, QStringLiteral("Arquivo compactado incompleto '%1'.").arg(native(source))); break;
    case Inflated::Refused: fail(61, QStringLiteral("Erro de gravação em '%1'.").arg(native(target))); break;
    }
    if (!ok) {
        discardWriting(out);
        return false;
    }
    if (!commitChecked(out, &reason))
        return fail(61, QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(native(target), reason));
    return true;
}

bool gzipHolds(const QString &gzip, const QString &file)
{
    // Only regular files, opened without waiting (a pipe in the name of either is no pair).
    QFile in, other;
    if (!openRegularFile(gzip, &in) || !openRegularFile(file, &other)) return false;
    const Inflated r = inflateAll(in, [&other](const char *data, qint64 n) {
        return other.read(n) == QByteArray::fromRawData(data, n);
    });
    return r == Inflated::Whole && other.atEnd();
}

} // namespace kova
