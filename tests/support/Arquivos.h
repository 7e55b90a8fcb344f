#pragma once
// Small files of the tests: a text written, a file's bytes read back.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace kova::test {

// Writes the text (UTF-8) into the file and gives its path.
inline QString writeText(const QString &path, const QString &text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

// The file's bytes; none when it cannot be read.
inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace kova::test
