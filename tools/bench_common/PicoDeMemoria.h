#pragma once
// The process's peak resident memory so far, in MB (the kernel's VmHWM); 0 when it cannot be read.
#include <QByteArray>
#include <QFile>

namespace bench {

inline double picoDeMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:")) return linha.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

} // namespace bench
