#include "FileCopy.h"
#include "Failure.h"
#include "Messages.h"
#include "RegularFile.h"
#include "SafeWrite.h"
#include "SystemErrors.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressDialog>
#include <QSaveFile>
#include <memory>

namespace kova {

namespace {

const QString kCopyErrorTitle = QStringLiteral("Erro ao copiar arquivo");

// Copies one file (a regular file of at most maxBytes, opened without waiting); on failure the
// text to tell (empty when the user cancelled the copy).
bool copyOne(const QString &from, const QString &to, qint64 maxBytes, QProgressDialog &progress, qint64 &done,
             bool &cancelled, QString *failure)
{
    QFile in;
    if (!openRegularFile(from, &in, maxBytes)) {
        *failure = Err().description;
        return false;
    }
    QSaveFile out(to); // temporary name, renamed on commit
    QString why;
    if (!openTemporary(out, &why)) {
        *failure = QStringLiteral("Não é possível gravar o arquivo '%1': %2").arg(QDir::toNativeSeparators(to), why);
        return false;
    }
    QByteArray buf;
    QString reason;
    bool written = true;
    while (written && !in.atEnd()) {
        buf = in.read(1 << 20);
        if (buf.isEmpty() && in.error() != QFile::NoError) break;
        // A disk that fills up takes fewer bytes than it is given: that is a failed copy.
        if (!writeAll(out, buf)) {
            written = false;
            reason = fileErrorText(out);
            break;
        }
        done += buf.size();
        progress.setValue(int(done >> 10));
        QApplication::processEvents();
        if (progress.wasCanceled()) {
            cancelled = true;
            discardWriting(out);
            return false;
        }
    }
    if (in.error() != QFile::NoError) {
        written = false;
        reason = fileErrorText(in);
    }
    // The copy replaces the file only once the disk took every byte (a diskette that refuses the
    // sync has not stored it); otherwise the temporary file goes and the file that was there stays.
    if (!written || !commitChecked(out, &reason)) {
        discardWriting(out);
        *failure = QStringLiteral("Não foi possível copiar o arquivo '%1' para '%2'.")
                       .arg(QDir::toNativeSeparators(from), QDir::toNativeSeparators(to)) +
                   (reason.isEmpty() ? QString() : u'\n' + reason);
        return false;
    }
    return true;
}

// The progress window of a copy of `total` bytes: shown once the copy has run for a moment,
// over the window the user works in, with the button that stops it.
std::unique_ptr<QProgressDialog> copyProgress(qint64 total)
{
    auto progress = std::make_unique<QProgressDialog>(QStringLiteral("Copiando..."), QStringLiteral("Cancelar"), 0,
                                                      int(std::max<qint64>(1, total >> 10)), QApplication::activeWindow());
    progress->setWindowTitle(QStringLiteral("Copiando..."));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(300);
    progress->setValue(0);
    return progress;
}

} // namespace

CopyResult copyFileWithProgress(const QString &from, const QString &to, qint64 maxBytes, QString *failure)
{
    failure->clear();
    // The size known before the copy only sizes the bar: the copy itself checks the file.
    const std::unique_ptr<QProgressDialog> progress = copyProgress(QFileInfo(from).size());
    qint64 done = 0;
    bool cancelled = false;
    if (!copyOne(from, to, maxBytes, *progress, done, cancelled, failure))
        return cancelled ? CopyResult::Cancelled : CopyResult::Failed;
    progress->setValue(progress->maximum());
    return CopyResult::Done;
}

CopyResult copyFilesWithProgress(const QString &source, const QString &destination, const QString &refusalAdvice,
                                 const QString &copiedLast)
{
    const QFileInfo src(source);
    QDir srcDir = src.absoluteDir();
    const QString pattern = src.fileName();
    const bool wildcard = pattern.contains(u'*') || pattern.contains(u'?');

    QStringList files;
    if (wildcard)
        files = srcDir.entryList({pattern}, QDir::Files | QDir::Hidden, QDir::Name);
    else if (src.isFile())
        files << pattern;
    if (!copiedLast.isEmpty() && files.removeAll(copiedLast) > 0) files << copiedLast;
    if (files.isEmpty()) {
        msgBox(QStringLiteral("Não foi encontrado nenhum arquivo em '%1'.").arg(QDir::toNativeSeparators(source)),
               kCopyErrorTitle, MsgIcon::Critical);
        return CopyResult::Failed;
    }
    if (!QFileInfo(destination).isDir()) {
        msgBox(QStringLiteral("Não foi possível encontrar a pasta '%1'.").arg(QDir::toNativeSeparators(destination)),
               kCopyErrorTitle, MsgIcon::Critical);
        return CopyResult::Failed;
    }

    // What is no regular file in a file's place (a pipe, a device, a folder, a link, which the
    // copy would follow) is refused before any question: no answer could make it replaceable.
    for (const QString &f : files)
        if (!noneOrRegularFileToReplace(QDir(destination).filePath(f), refusalAdvice)) {
            msgBox(Err().description, kCopyErrorTitle, MsgIcon::Critical);
            return CopyResult::Failed;
        }

    // The questions come first: the progress window shows only while files are being copied.
    QStringList toCopy;
    bool skipped = false;
    for (const QString &f : files) {
        const QString to = QDir(destination).filePath(f);
        if (QFileInfo::exists(to)) {
            const MsgAnswer a =
                msgBox(QStringLiteral("Este local já contém um arquivo chamado '%1'.\r\n\r\n"
                                      "Deseja substituir o arquivo existente?")
                           .arg(QFileInfo(to).fileName()),
                       QStringLiteral("Confirmar substituição de arquivo"), MsgIcon::Question,
                       MsgButtons::YesNoCancel, MsgAnswer::Yes);
            if (a == MsgAnswer::Cancel) return CopyResult::Cancelled;
            if (a == MsgAnswer::No) {
                skipped = true;
                continue;
            }
        }
        toCopy << f;
    }

    // A failure stops the copy, as the shell's does. The progress window is gone before the
    // failure is told: window-modal over the caller's window, it would hold the message box below
    // it out of reach of the keys and the mouse.
    QString failure;
    {
        qint64 total = 0;
        for (const QString &f : toCopy) total += QFileInfo(srcDir.filePath(f)).size();
        const std::unique_ptr<QProgressDialog> progress = copyProgress(total);

        qint64 done = 0;
        for (const QString &f : toCopy) {
            bool cancelled = false;
            if (!copyOne(srcDir.filePath(f), QDir(destination).filePath(f), kAnySize, *progress, done, cancelled,
                         &failure)) {
                if (cancelled) return CopyResult::Cancelled;
                break;
            }
        }
        // Each copy synced the folder for its name; where the folder is a file system of its own
        // (a diskette, a USB stick) the whole of it is flushed too before the copy is told done.
        QString reason;
        if (failure.isEmpty() && !toCopy.isEmpty() && !syncOwnFileSystem(destination, &reason))
            failure = QStringLiteral("Não foi possível concluir a cópia para '%1'.").arg(QDir::toNativeSeparators(destination)) +
                      u'\n' + reason;
        if (failure.isEmpty()) progress->setValue(progress->maximum());
    }
    if (!failure.isEmpty()) {
        msgBox(failure, kCopyErrorTitle, MsgIcon::Critical);
        return CopyResult::Failed;
    }
    return skipped ? CopyResult::Skipped : CopyResult::Done;
}

} // namespace kova
