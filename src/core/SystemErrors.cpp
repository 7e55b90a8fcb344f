/*
 * Turns a refused file operation into the reason shown to the user. systemErrorText takes the
 * error number directly, while fileErrorText gets it back by matching the device's error text
 * against the texts of numbers 1 to 255. Both first log the system's own text with the file's
 * native path. They then take the Portuguese reason from the switch, which falls back to general
 * words with the number when the number is not a usual one.
 */
#include "SystemErrors.h"

#include <QDir>
#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace kova {

namespace {

// The error number whose system text (as Qt gives it, translated or not) is the text; 0 if none.
int errorOfText(const QString &text)
{
    if (text.isEmpty()) return 0;
    // A text matches Qt's string for the number or the C library's trimmed one. The first match
    // wins, so two numbers that share a text give the lower.
    for (int e = 1; e < 256; ++e)
        if (text == qt_error_string(e) || text == QString::fromLocal8Bit(std::strerror(e)).trimmed()) return e;
    return 0;
}

void log(const QString &file, const QString &systemText)
{
    qWarning("%s: %s", qUtf8Printable(QDir::toNativeSeparators(file)), qUtf8Printable(systemText));
}

QString reason(int error)
{
    switch (error) {
    case EIO: return QStringLiteral("o disco não aceitou a leitura ou a gravação (falha do disco ou da mídia)");
    case EACCES:
    case EPERM: return QStringLiteral("não há permissão para usar o arquivo ou a pasta");
    case EROFS: return QStringLiteral("o disco ou a pasta está protegido contra gravação (somente leitura)");
    case ENOSPC: return QStringLiteral("não há espaço livre no disco");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("o espaço em disco reservado ao usuário está esgotado");
#endif
    case EFBIG: return QStringLiteral("o arquivo é maior do que o disco aceita");
    case ENOENT: return QStringLiteral("o arquivo ou a pasta não existe");
    default: return QStringLiteral("o sistema não concluiu a operação (erro %1)").arg(error);
    }
}

} // namespace

QString systemErrorText(int error, const QString &file)
{
    log(file, QString::fromLocal8Bit(std::strerror(error)));
    return reason(error);
}

QString fileErrorText(const QFileDevice &file)
{
    const QString text = file.errorString();
    log(file.fileName(), text);
    const int e = errorOfText(text);
    return e ? reason(e) : QStringLiteral("o sistema não concluiu a operação com o arquivo");
}

} // namespace kova
