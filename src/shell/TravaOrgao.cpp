/*
 * Keeps the locks this program holds on body folders in a process-wide list, and TravaPastaOrgao
 * decides whether a body's folder can be taken. A lock held here already is reused. A lock written
 * on another machine is taken over only after the user agrees. Any other outcome is either told to
 * the user or put in the failure record. Folders are compared by a canonical key, so taking,
 * checking and releasing agree whatever spelling of the path is used.
 */
#include "TravaOrgao.h"

#include "Database.h"
#include "Desktop.h"
#include "Failure.h"
#include "Messages.h"
#include "Rotinas.h"

#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <memory>
#include <vector>

namespace kova {

namespace {
std::vector<std::unique_ptr<FolderLock>> &travas()
{
    // Created on first use; erasing an entry destroys its FolderLock, which is how the Libera
    // functions give locks back.
    static std::vector<std::unique_ptr<FolderLock>> t;
    return t;
}

// The same folder however it is reached (a link, a trailing separator).
QString chave(const QString &pasta)
{
    const QFileInfo fi(pasta);
    const QString canonica = fi.canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, and the cleaned absolute path
    // then keeps such folders apart instead of all sharing the empty key.
    return canonica.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : canonica;
}

// Who holds the body's folder, and which folder.
QString emUso(const FolderLock &trava)
{
    return QStringLiteral("Os dados deste órgão estão em uso pelo KOVA 2004 %1.\nPasta: %2\n\n")
        .arg(DonoDaTrava(trava), QDir::toNativeSeparators(trava.folder()));
}

QString textoEmUso(const FolderLock &trava)
{
    return emUso(trava) + QStringLiteral("Feche o KOVA 2004 que está usando estes dados e tente novamente.");
}

QString perguntaOutroComputador(const FolderLock &trava)
{
    return emUso(trava) +
           QStringLiteral("Se o KOVA 2004 não estiver mais aberto naquele computador (desligado sem fechar o "
                          "programa, por exemplo), os dados podem ser liberados para este computador. Liberá-los "
                          "enquanto aquele computador ainda os usa pode danificá-los.\n\n"
                          "Deseja liberar os dados deste órgão para este computador?");
}
} // namespace

QString DonoDaTrava(const FolderLock &trava)
{
    const QString onde = trava.holderHost().isEmpty() ? QStringLiteral("em outro computador")
                                                      : QStringLiteral("no computador '%1'").arg(trava.holderHost());
    const QDateTime desde = trava.heldSince().toLocalTime();
    // A lock with no readable time gives only the place, without "desde".
    if (!desde.isValid()) return onde;
    return onde + QStringLiteral(" desde %1 às %2")
                      .arg(desde.toString(QStringLiteral("dd/MM/yyyy")), desde.toString(QStringLiteral("HH:mm")));
}

bool PastaOrgaoTravada(const QString &pasta)
{
    const QString k = chave(pasta);
    for (const auto &t : travas())
        if (chave(t->folder()) == k) return true;
    return false;
}

Trava TravaPastaOrgao(const QString &pasta)
{
    // A folder already held here is reported as locked without making a second lock.
    if (PastaOrgaoTravada(pasta)) return Trava::Travada;
    auto t = std::make_unique<FolderLock>(pasta, kTravaOrgao);
    // Written on another machine: taken over only when the user says that machine no longer
    // works on the body.
    if (t->heldOnAnotherMachine()) {
        if (!askYesNo(perguntaOutroComputador(*t), kTituloColeta, MsgAnswer::No)) return Trava::EmUso;
        t->takeOver();
    }
    if (t->acquired()) {
        travas().push_back(std::move(t));
        return Trava::Travada;
    }
    if (t->heldByAnother()) {
        // Also after a Yes, when another program took the lock meanwhile.
        msgBox(textoEmUso(*t), kTituloColeta, MsgIcon::Warning);
        return Trava::EmUso;
    }
    // A folder the user may not write is said as the database says it.
    const QFileInfo info(pasta);
    // Only this path fills the failure record: a folder that exists but cannot be written gets the
    // database's read-only text, and any other case gets the lock's own error text.
    Err().set(QString::fromLatin1(kFailureSource), 75,
              info.isDir() && !info.isWritable() ? Db::readOnlyFolderText(pasta) : t->errorText());
    return Trava::Falha;
}

void LiberaPastaOrgao(const QString &pasta)
{
    const QString k = chave(pasta);
    std::erase_if(travas(), [&k](const std::unique_ptr<FolderLock> &trava) { return chave(trava->folder()) == k; });
}

void LiberaPastasOrgao(const QString &manter)
{
    // An empty manter leaves k empty, and the predicate then erases every lock; otherwise each
    // lock whose key differs from manter's is erased.
    const QString k = manter.isEmpty() ? QString() : chave(manter);
    auto &t = travas();
    std::erase_if(t, [&k](const std::unique_ptr<FolderLock> &trava) { return k.isEmpty() || chave(trava->folder()) != k; });
}

} // namespace kova
