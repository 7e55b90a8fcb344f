#include "Gzip.h"
#include "Failure.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <zlib.h>

#include <algorithm>
#include <thread>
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

namespace {

// The source is compressed in pieces of this size, up to four at a time on their own threads. Each
// piece is a run of raw deflate blocks primed with the last 32 KiB of the piece before it (the
// window a single stream would have had) and ended on a byte boundary (sync flush), the last one
// with the final block: together, one gzip member that any gzip reads. The pieces do not depend
// on how many threads there are, so the same input always gives the same bytes.
constexpr qsizetype kPiece = qsizetype(1) << 20;
constexpr qsizetype kWindow = qsizetype(1) << 15;

struct Peca {
    QByteArrayView entrada;
    QByteArrayView dicionario; // the end of the piece before, or empty for the first
    bool ultima = false;
    QByteArray saida;
    uLong crc = 0;
    bool ok = false;
};

void comprime(Peca &p)
{
    z_stream zs{};
    // Raw deflate (no wrapper): the gzip header and trailer are written once around the pieces.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) return;
    if (!p.dicionario.isEmpty() &&
        deflateSetDictionary(&zs, reinterpret_cast<const Bytef *>(p.dicionario.data()), uInt(p.dicionario.size())) != Z_OK) {
        deflateEnd(&zs);
        return;
    }
    // Room for the bound and the sync flush's empty block.
    p.saida.resize(qsizetype(deflateBound(&zs, uLong(p.entrada.size()))) + 64);
    zs.next_in = const_cast<Bytef *>(reinterpret_cast<const Bytef *>(p.entrada.data()));
    zs.avail_in = uInt(p.entrada.size());
    int r = Z_OK;
    do {
        if (zs.total_out == uLong(p.saida.size())) p.saida.resize(p.saida.size() * 2);
        zs.next_out = reinterpret_cast<Bytef *>(p.saida.data()) + zs.total_out;
        zs.avail_out = uInt(p.saida.size() - qsizetype(zs.total_out));
        r = deflate(&zs, p.ultima ? Z_FINISH : Z_SYNC_FLUSH);
    } while (r == Z_OK && (zs.avail_out == 0 || (p.ultima && r != Z_STREAM_END)));
    p.ok = p.ultima ? r == Z_STREAM_END : r == Z_OK || r == Z_BUF_ERROR;
    p.saida.resize(qsizetype(zs.total_out));
    deflateEnd(&zs);
    p.crc = crc32(0L, reinterpret_cast<const Bytef *>(p.entrada.data()), uInt(p.entrada.size()));
}

void poeLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i) b.append(char((v >> (8 * i)) & 0xff));
}

} // namespace

bool gzipFile(const QString &source, const QString &target, const GzipProgress &progress, const QString &nameInHeader)
{
    QFile in(source);
    QSaveFile out(target);
    if (!abreArquivos(in, out)) return false;
    const auto falhaGravacao = [&] {
        out.cancelWriting();
        return fail(61, QStringLiteral("Erro de gravação em '%1': %2").arg(native(target), out.errorString()));
    };

    // The header: deflate, the file name, no time stamp, Unix as the system (fixed, so the bytes
    // do not depend on the machine).
    QByteArray cabecalho("\x1f\x8b\x08\x08\0\0\0\0\0\x03", 10);
    cabecalho += (nameInHeader.isEmpty() ? QFileInfo(source).fileName() : nameInHeader).toLatin1();
    cabecalho += '\0';
    if (!writeAll(out, cabecalho.constData(), cabecalho.size())) return falhaGravacao();

    const qint64 total = in.size();
    const int linhas = std::clamp(int(std::thread::hardware_concurrency()), 1, 4);
    const qsizetype porRodada = kPiece * linhas;
    qint64 feito = 0;
    uLong crc = crc32(0L, Z_NULL, 0);
    QByteArray janela; // the last 32 KiB read
    bool fim = false;
    while (!fim) {
        const QByteArray lido = in.read(porRodada);
        if (lido.isEmpty() && in.error() != QFile::NoError) {
            out.cancelWriting();
            return fail(57, QStringLiteral("Erro de leitura em '%1': %2").arg(native(source), in.errorString()));
        }
        fim = in.atEnd() || lido.isEmpty();
        std::vector<Peca> pecas;
        for (qsizetype i = 0; i < lido.size() || (fim && pecas.empty()); i += kPiece) {
            Peca p;
            p.entrada = QByteArrayView(lido).sliced(i, std::min(kPiece, lido.size() - i));
            p.dicionario = i == 0 ? QByteArrayView(janela) : QByteArrayView(lido).sliced(i - kWindow, kWindow);
            pecas.push_back(p);
        }
        pecas.back().ultima = fim;
        // The pieces of the round on their threads (the first one on this one).
        std::vector<std::thread> fios;
        for (size_t i = 1; i < pecas.size(); ++i) fios.emplace_back(comprime, std::ref(pecas[i]));
        comprime(pecas.front());
        for (std::thread &t : fios) t.join();
        for (const Peca &p : pecas) {
            if (!p.ok) {
                out.cancelWriting();
                return fail(7, QStringLiteral("Falha na compactação."));
            }
            if (!writeAll(out, p.saida.constData(), p.saida.size())) return falhaGravacao();
            crc = crc32_combine(crc, p.crc, z_off_t(p.entrada.size()));
        }
        feito += lido.size();
        janela = lido.size() >= kWindow ? lido.right(kWindow) : (janela + lido).right(kWindow);
        if (progress) progress(feito, total);
    }
    // The trailer: CRC-32 and the length modulo 2^32.
    QByteArray trailer;
    poeLe32(trailer, quint32(crc));
    poeLe32(trailer, quint32(quint64(feito) & 0xffffffffu));
    if (!writeAll(out, trailer.constData(), trailer.size())) return falhaGravacao();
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
