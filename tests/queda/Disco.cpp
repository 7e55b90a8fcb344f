/*
 * Models what a disk keeps through a crash. comeca takes a snapshot of a real tree: each entry
 * gets an id keyed by device and inode, each file its bytes and each folder its map of names.
 * aplica then replays observed system calls: a file sync stores that file's bytes, while creates,
 * renames, links, removes and mkdirs wait as pending name changes until a sync of their folder, or
 * of their own file system, folds them into the names. variantes lists the subsets of pending
 * changes a crash might keep, and assinatura and materializa give one subset as text or as a tree.
 * comeca must come first, since it clears all of this state.
 */
#include "Disco.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <sys/stat.h>

namespace kova::test {

namespace {

// Relative paths use '/'; a name at the root has the empty folder, e.g. "A/x.lrf" gives "A" and
// "x.lrf" gives "".
QString pastaDe(const QString &relativo)
{
    const qsizetype barra = relativo.lastIndexOf(u'/');
    return barra < 0 ? QString() : relativo.left(barra);
}

QString nomeDe(const QString &relativo) { return relativo.mid(relativo.lastIndexOf(u'/') + 1); }

QString junta(const QString &pasta, const QString &nome) { return pasta.isEmpty() ? nome : pasta + u'/' + nome; }

// Removes `tira` and then inserts `poe`. Example: a kept rename a->b of id 5 whose create of "a"
// was lost finds no "a" (value -2, not 5), so nothing is removed and only "b" is added. With no
// `poe` the removal is unconditional.
void aplicaEm(QMap<QString, int> &nomes, const QString &tira, const QString &poe, int id)
{
    // A rename moves only the file it moved: a source the disk lost is not taken from another.
    if (!tira.isEmpty() && (poe.isEmpty() ? true : nomes.value(tira, -2) == id)) nomes.remove(tira);
    if (!poe.isEmpty()) nomes.insert(poe, id);
}

} // namespace

// False when any entry cannot be stat'ed or a file cannot be read.
bool Disco::comeca(const QString &raiz, const QStringList &comoEstao, const QStringList &proprios)
{
    m_proprios = proprios;
    m_ids.clear();
    m_arquivos.clear();
    m_nomes.clear();
    m_pendentes.clear();
    m_proximo = 0;
    // Each folder's map is made before its entries are read, so an empty folder still has an entry
    // in m_nomes.
    const std::function<bool(const QString &)> percorre = [&](const QString &pasta) -> bool {
        QMap<QString, int> &nomes = m_nomes[pasta];
        const QDir dir(junta(raiz, pasta));
        for (const QFileInfo &fi : dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            struct stat st {};
            if (::lstat(QFile::encodeName(fi.absoluteFilePath()).constData(), &st) != 0) return false;
            const int id = m_proximo++;
            // lstat does not follow links, so a link to a folder is read as a file.
            m_ids.insert({quint64(st.st_dev), quint64(st.st_ino)}, id);
            Arquivo &a = m_arquivos[id];
            const QString relativo = junta(pasta, fi.fileName());
            nomes.insert(fi.fileName(), id);
            if (S_ISDIR(st.st_mode)) {
                a.pasta = true;
                // A folder listed in comoEstao is not read: only its path is kept, and poe links
                // its files from there.
                if (comoEstao.contains(relativo))
                    a.comoEsta = fi.absoluteFilePath();
                else if (!percorre(relativo))
                    return false;
            } else {
                // Bytes read here stand for what is already on the disk; later writes count only
                // once a sync records them.
                QFile f(fi.absoluteFilePath());
                if (!f.open(QIODevice::ReadOnly)) return false;
                a.conteudo = f.readAll();
            }
        }
        return true;
    };
    return percorre(QString());
}

// A new entry has no bytes and is no folder, so an unsynced file shows empty contents.
int Disco::novo(const ChamadaSistema &c)
{
    const int id = m_proximo++;
    m_ids.insert({c.dispositivo, c.inode}, id);
    m_arquivos.insert(id, Arquivo{});
    return id;
}

// A call on an inode not seen before gets a new empty entry rather than failing.
int Disco::idDe(const ChamadaSistema &c)
{
    const auto it = m_ids.constFind({c.dispositivo, c.inode});
    return it != m_ids.cend() ? it.value() : novo(c);
}

void Disco::aplica(const ChamadaSistema &c)
{
    using T = ChamadaSistema::Tipo;
    switch (c.tipo) {
    case T::Cria: {
        const int id = novo(c);
        // The new name waits in the folder's pending list; the file's bytes do not depend on it.
        m_pendentes.append({pastaDe(c.para), {}, nomeDe(c.para), id, QStringLiteral("create ") + c.para});
        break;
    }
    // A file with no name only gets an id, so later calls on its inode (such as a link giving it a
    // name) find it.
    case T::CriaSemNome: novo(c); break;
    case T::Renomeia: {
        const int id = idDe(c);
        const QString descricao = QStringLiteral("rename %1 -> %2").arg(c.de, c.para);
        // Within one folder a rename is one change, kept or lost whole.
        if (pastaDe(c.de) == pastaDe(c.para)) {
            m_pendentes.append({pastaDe(c.para), nomeDe(c.de), nomeDe(c.para), id, descricao});
        } else {
            // Across folders the two names live in different folders and are synced apart, so a
            // crash may keep both names, or neither.
            m_pendentes.append({pastaDe(c.para), {}, nomeDe(c.para), id, descricao + QStringLiteral(" (new name)")});
            // Id -1 because a change with no new name removes whatever the name points to.
            m_pendentes.append({pastaDe(c.de), nomeDe(c.de), {}, -1, descricao + QStringLiteral(" (old name)")});
        }
        break;
    }
    case T::Liga: m_pendentes.append({pastaDe(c.para), {}, nomeDe(c.para), idDe(c), QStringLiteral("link ") + c.para}); break;
    case T::Remove:
    case T::RemovePasta:
        m_pendentes.append({pastaDe(c.de), nomeDe(c.de), {}, -1, QStringLiteral("remove ") + c.de});
        break;
    case T::CriaPasta: {
        const int id = novo(c);
        m_arquivos[id].pasta = true;
        // Replaces any names the folder had before, so a folder made again starts empty.
        m_nomes[c.para] = {};
        m_pendentes.append({pastaDe(c.para), {}, nomeDe(c.para), id, QStringLiteral("mkdir ") + c.para});
        break;
    }
    // Only the bytes given at the sync are stored: writes after it, and writes never synced, are
    // not on the disk.
    case T::SincronizaArquivo: m_arquivos[idDe(c)].conteudo = c.conteudo; break;
    case T::SincronizaPasta:
    case T::SincronizaTudo:
        // A folder of a file system of its own keeps its names only with the whole of it.
        if (c.tipo == T::SincronizaPasta && !sistemaDe(c.para).isEmpty()) break;
        // The index advances only when nothing is removed, since removeAt shifts the next change
        // into slot i.
        for (qsizetype i = 0; i < m_pendentes.size();) {
            const Mudanca &m = m_pendentes[i];
            // A whole sync folds the changes of every folder in the same file system as c.para;
            // where neither lies in one of m_proprios both give the empty string, so those match
            // too.
            if (c.tipo == T::SincronizaTudo ? sistemaDe(m.pasta) == sistemaDe(c.para) : m.pasta == c.para) {
                aplicaEm(m_nomes[m.pasta], m.tira, m.poe, m.id);
                m_pendentes.removeAt(i);
            } else {
                ++i;
            }
        }
        break;
    }
}

// Returns the entry of m_proprios that is the folder or lies above it, or empty when none does.
QString Disco::sistemaDe(const QString &pasta) const
{
    for (const QString &p : m_proprios)
        if (pasta == p || pasta.startsWith(p + u'/')) return p;
    return {};
}

// Each choice keeps (true) or loses (false) the pending change at the same index, in call order.
QList<Disco::Variante> Disco::variantes() const
{
    const qsizetype n = m_pendentes.size();
    QList<QList<bool>> escolhas;
    // Up to three changes every subset is tried: n = 3 gives 8 choices, and n = 0 gives one empty
    // choice.
    if (n <= 3) {
        for (int mascara = 0; mascara < (1 << n); ++mascara) {
            QList<bool> m;
            for (qsizetype i = 0; i < n; ++i) m << bool(mascara & (1 << i));
            escolhas << m;
        }
    } else {
        // More than three changes give only the first k kept or the last k kept, 2n choices in
        // all: n = 4 gives 8 instead of 16.
        for (qsizetype k = 0; k <= n; ++k) {
            QList<bool> primeiros, ultimos;
            for (qsizetype i = 0; i < n; ++i) {
                primeiros << (i < k);
                ultimos << (i >= n - k);
            }
            escolhas << primeiros;
            // At k = 0 and k = n both lists would be the same, so only one is added.
            if (k > 0 && k < n) escolhas << ultimos;
        }
    }
    QList<Variante> lista;
    for (const QList<bool> &m : std::as_const(escolhas)) {
        QStringList mantidos, perdidos;
        for (qsizetype i = 0; i < n; ++i) (m[i] ? mantidos : perdidos) << m_pendentes[i].descricao;
        // The shorter list is named: the names kept (the others lost), or the names lost.
        const QString nome = n == 0                              ? QStringLiteral("every name synced")
                             : mantidos.isEmpty()                ? QStringLiteral("all %1 unsynced names lost").arg(n)
                             : perdidos.isEmpty()                ? QStringLiteral("all %1 unsynced names kept").arg(n)
                             : mantidos.size() <= perdidos.size() ? QStringLiteral("of %1 unsynced names only these kept: [%2]")
                                                                        .arg(n)
                                                                        .arg(mantidos.join(QStringLiteral(", ")))
                                                                  : QStringLiteral("of %1 unsynced names only these lost: [%2]")
                                                                        .arg(n)
                                                                        .arg(perdidos.join(QStringLiteral(", ")));
        lista.append({m, nome});
    }
    return lista;
}

QStringList Disco::pendentes() const
{
    QStringList l;
    for (const Mudanca &m : m_pendentes) l << m.descricao;
    return l;
}

// Names of a folder as the variant leaves them: the synced names plus the kept pending changes of
// that folder, applied in call order.
QMap<QString, int> Disco::nomesDe(const QString &pasta, const Variante &v) const
{
    QMap<QString, int> nomes = m_nomes.value(pasta);
    for (qsizetype i = 0; i < m_pendentes.size(); ++i)
        if (v.mantidos.value(i) && m_pendentes[i].pasta == pasta)
            aplicaEm(nomes, m_pendentes[i].tira, m_pendentes[i].poe, m_pendentes[i].id);
    return nomes;
}

// One line per path, sorted by name within each folder: folders end in '/', files get '=' and the
// SHA-1 of their bytes. Two variants leave the same tree when their texts are equal.
QString Disco::assinatura(const Variante &v) const
{
    QStringList linhas;
    const std::function<void(const QString &)> percorre = [&](const QString &pasta) {
        const QMap<QString, int> nomes = nomesDe(pasta, v);
        for (auto it = nomes.cbegin(); it != nomes.cend(); ++it) {
            const Arquivo &a = m_arquivos[it.value()];
            const QString relativo = junta(pasta, it.key());
            if (a.pasta) {
                linhas << relativo + u'/';
                // A folder kept as it stands is listed, but its contents are not.
                if (a.comoEsta.isEmpty()) percorre(relativo);
            } else {
                linhas << relativo + u'=' +
                              QString::fromLatin1(QCryptographicHash::hash(a.conteudo, QCryptographicHash::Sha1).toHex());
            }
        }
    };
    percorre(QString());
    return linhas.join(u'\n');
}

// Writes the folder's names under `destino`, which must exist, and stops at the first error.
bool Disco::poe(const QString &pasta, const QString &destino, const Variante &v) const
{
    const QMap<QString, int> nomes = nomesDe(pasta, v);
    for (auto it = nomes.cbegin(); it != nomes.cend(); ++it) {
        const Arquivo &a = m_arquivos[it.value()];
        const QString alvo = QDir(destino).filePath(it.key());
        if (a.pasta) {
            if (!a.comoEsta.isEmpty()) {
                // Unchanged by every path: linked file by file, not copied.
                std::error_code erro;
                std::filesystem::copy(a.comoEsta.toStdString(), alvo.toStdString(),
                                      std::filesystem::copy_options::recursive | std::filesystem::copy_options::create_hard_links, erro);
                if (erro) return false;
            } else if (!QDir().mkdir(alvo) || !poe(junta(pasta, it.key()), alvo, v)) {
                return false;
            }
            continue;
        }
        QFile f(alvo);
        // A short write counts as a failure.
        if (!f.open(QIODevice::WriteOnly) || f.write(a.conteudo) != a.conteudo.size()) return false;
    }
    return true;
}

// Builds the whole tree of one variant from the root.
bool Disco::materializa(const Variante &v, const QString &destino) const { return poe(QString(), destino, v); }

} // namespace kova::test
