#include "Gravacoes.h"

#include "ChamadasSistema.h"
#include "SafeWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <dlfcn.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kova::test {

PontoGravacao PontoGravacao::de(const QString &texto)
{
    const QStringList partes = texto.split(u'|');
    if (partes.size() != 3) return {};
    return {partes[0], partes[1], partes[2].toInt()};
}

namespace {

QHash<QString, int> g_contagem;
QList<PontoGravacao> g_eventos;
QHash<QString, qint64> g_crescimento;
PontoGravacao g_parada;
PontoGravacao g_enchimento;
PontoGravacao g_falha;

// The path inside the installation; empty for a file outside it (not observed).
QString relativo(const QString &caminho)
{
    const QByteArray raiz = qgetenv("KOVA_HOME");
    if (raiz.isEmpty() || caminho.isEmpty()) return {};
    const QString base = QFileInfo(QString::fromLocal8Bit(raiz)).canonicalFilePath();
    QFileInfo fi(caminho);
    // The file may not exist yet: its folder does.
    const QString pasta = QFileInfo(fi.absolutePath()).canonicalFilePath();
    if (base.isEmpty() || pasta.isEmpty()) return {};
    const QString cheio = QDir(pasta).filePath(fi.fileName());
    if (!cheio.startsWith(base + u'/')) return {};
    return cheio.mid(base.size() + 1);
}

// Counts the event and acts at a point set for it; false when the event is to fail.
bool eventoRelativo(const QString &etapa, const QString &arquivo)
{
    const QString chave = etapa + u'|' + arquivo;
    const int ordem = ++g_contagem[chave];
    g_eventos.append({etapa, arquivo, ordem});
    if (g_parada.ordem == ordem && g_parada.chave() == chave) {
        const QByteArray linha = "PONTO " + g_parada.texto().toUtf8() + '\n';
        ::write(STDOUT_FILENO, linha.constData(), size_t(linha.size()));
        ::raise(SIGKILL);
    }
    if (g_enchimento.ordem == ordem && g_enchimento.chave() == chave) {
        rlimit limite{};
        getrlimit(RLIMIT_FSIZE, &limite);
        limite.rlim_cur = 0;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    return !(g_falha.ordem == ordem && g_falha.chave() == chave);
}

bool evento(const QString &etapa, const QString &caminho)
{
    const QString arquivo = relativo(caminho);
    return arquivo.isEmpty() || eventoRelativo(etapa, arquivo);
}

bool observador(WriteStep etapa, const QString &arquivo)
{
    switch (etapa) {
    case WriteStep::Write: return evento(QStringLiteral("escrita"), arquivo);
    case WriteStep::Sync: return evento(QStringLiteral("sincronia do arquivo"), arquivo);
    case WriteStep::BeforeRename: evento(QStringLiteral("antes de renomear"), arquivo); break;
    case WriteStep::Renamed: evento(QStringLiteral("renomeado"), arquivo); break;
    case WriteStep::FolderSync: break; // a kill there is one after the rename
    }
    return true;
}

// --- The VFS: every call goes to the default VFS; writes are seen first -------------------------

sqlite3_vfs *g_real = nullptr;

struct Arquivo {
    sqlite3_file base;
    sqlite3_file *real; // right after this struct, in the same allocation
    QString *caminho;   // inside the installation; nullptr: a file not observed
    sqlite3_int64 tamanhoInicial;
};

sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<Arquivo *>(f)->real; }

int xClose(sqlite3_file *f)
{
    auto *a = reinterpret_cast<Arquivo *>(f);
    const int rc = a->real->pMethods ? a->real->pMethods->xClose(a->real) : SQLITE_OK;
    delete a->caminho;
    a->caminho = nullptr;
    return rc;
}
int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 o) { return real(f)->pMethods->xRead(real(f), p, n, o); }
int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 o)
{
    auto *a = reinterpret_cast<Arquivo *>(f);
    if (a->caminho) {
        if (!eventoRelativo(QStringLiteral("escrita"), *a->caminho)) return SQLITE_IOERR_WRITE;
        qint64 &cresceu = g_crescimento[*a->caminho];
        cresceu = std::max<qint64>(cresceu, o + n - a->tamanhoInicial);
    }
    return a->real->pMethods->xWrite(a->real, p, n, o);
}
int xTruncate(sqlite3_file *f, sqlite3_int64 n) { return real(f)->pMethods->xTruncate(real(f), n); }
// The flush to disk is seen but not made: what a killed process leaves is in the system's
// cache all the same, and the tests run without waiting for the disk. One set to fail fails as a
// disk that refuses it.
int xSync(sqlite3_file *f, int)
{
    auto *a = reinterpret_cast<Arquivo *>(f);
    if (a->caminho && !eventoRelativo(QStringLiteral("sincronia"), *a->caminho)) return SQLITE_IOERR_FSYNC;
    return SQLITE_OK;
}
int xFileSize(sqlite3_file *f, sqlite3_int64 *n) { return real(f)->pMethods->xFileSize(real(f), n); }
int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
int xCheckReservedLock(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int xFileControl(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int xDeviceCharacteristics(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int xShmMap(sqlite3_file *f, int i, int sz, int ext, void volatile **pp)
{
    return real(f)->pMethods->xShmMap(real(f), i, sz, ext, pp);
}
int xShmLock(sqlite3_file *f, int o, int n, int fl) { return real(f)->pMethods->xShmLock(real(f), o, n, fl); }
void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
int xShmUnmap(sqlite3_file *f, int del) { return real(f)->pMethods->xShmUnmap(real(f), del); }
int xFetch(sqlite3_file *f, sqlite3_int64 o, int n, void **pp) { return real(f)->pMethods->xFetch(real(f), o, n, pp); }
int xUnfetch(sqlite3_file *f, sqlite3_int64 o, void *p) { return real(f)->pMethods->xUnfetch(real(f), o, p); }

const sqlite3_io_methods kMetodos = {3,         xClose,       xRead,      xWrite,         xTruncate,
                                     xSync,     xFileSize,    xLock,      xUnlock,        xCheckReservedLock,
                                     xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
                                     xShmBarrier, xShmUnmap,  xFetch,     xUnfetch};

int xOpen(sqlite3_vfs *, sqlite3_filename nome, sqlite3_file *f, int flags, int *saida)
{
    auto *a = reinterpret_cast<Arquivo *>(f);
    a->real = reinterpret_cast<sqlite3_file *>(a + 1);
    a->caminho = nullptr;
    const int rc = g_real->xOpen(g_real, nome, a->real, flags, saida);
    if (rc != SQLITE_OK || !a->real->pMethods) {
        f->pMethods = nullptr;
        return rc;
    }
    // The unix VFS gives every version of the methods the wrapper forwards.
    Q_ASSERT(a->real->pMethods->iVersion >= 3);
    if (nome) {
        const QString arquivo = relativo(QString::fromUtf8(nome));
        if (!arquivo.isEmpty()) a->caminho = new QString(arquivo);
    }
    a->tamanhoInicial = 0;
    a->real->pMethods->xFileSize(a->real, &a->tamanhoInicial);
    f->pMethods = &kMetodos;
    return SQLITE_OK;
}

sqlite3_vfs g_vfs;

// The system's rename, seen with its destination: a QSaveFile names its temporary file only in its
// commit, just before this rename, so a kill here is the one that leaves the temporary file of a
// file renamed into place.
void renomeando(const char *para) { evento(QStringLiteral("renomeando"), QString::fromLocal8Bit(para)); }

} // namespace

namespace gravacoes {

void instala()
{
    if (g_real) return;
    g_real = sqlite3_vfs_find(nullptr);
    g_vfs = *g_real;
    g_vfs.zName = "kova_gravacoes";
    g_vfs.szOsFile = int(sizeof(Arquivo)) + g_real->szOsFile;
    g_vfs.xOpen = xOpen;
    g_vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_vfs, 1);
    setWriteObserver(observador);
    chamadas::observaRenomeacoes(renomeando);
}

bool instalado() { return g_real != nullptr; }

void zera()
{
    g_contagem.clear();
    g_eventos.clear();
    g_crescimento.clear();
    g_parada = {};
    g_enchimento = {};
    g_falha = {};
}

QList<PontoGravacao> eventos() { return g_eventos; }

QHash<QString, qint64> crescimento() { return g_crescimento; }

void paraEm(const PontoGravacao &ponto) { g_parada = ponto; }

void encheEm(const PontoGravacao &ponto) { g_enchimento = ponto; }

void falhaEm(const PontoGravacao &ponto) { g_falha = ponto; }

} // namespace gravacoes

} // namespace kova::test

