#pragma once
// A disk that refuses to flush a file (a bad diskette, a failing disk): while the guard lives, the
// sync of the file given (or of every file, with none given) fails as the disk fails it (EIO),
// through the program's write seam. The writes and the renames go on.
#include <QString>

namespace kova::test {

class SincroniaRecusada {
public:
    explicit SincroniaRecusada(const QString &arquivo = QString());
    ~SincroniaRecusada();
    SincroniaRecusada(const SincroniaRecusada &) = delete;
    SincroniaRecusada &operator=(const SincroniaRecusada &) = delete;
    // How many syncs were refused.
    int recusadas() const;
};

} // namespace kova::test
