#pragma once
// A disk that fills up: while the guard lives, no file of this process may grow beyond a fixed
// size (the kernel's limit on the size of the files a process writes), so a write past it comes
// back short or fails as it does on a full disk, whether it happens at once or when a buffer is
// flushed. The signal such a write raises is ignored for the guard's life. With kMaisTarde the
// disk is not full yet: a point set by gravacoes::encheEm fills it.
#include <QtGlobal>

#include <csignal>
#include <sys/resource.h>

namespace kova::test {

class DiscoCheio {
public:
    static constexpr qint64 kMaisTarde = -1;
    explicit DiscoCheio(qint64 livres)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limite = m_antes;
        limite.rlim_cur = livres < 0 ? m_antes.rlim_cur : rlim_t(livres);
        m_ok = setrlimit(RLIMIT_FSIZE, &limite) == 0;
    }
    ~DiscoCheio()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }
    DiscoCheio(const DiscoCheio &) = delete;
    DiscoCheio &operator=(const DiscoCheio &) = delete;
    bool ok() const { return m_ok; }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
    bool m_ok = false;
};

} // namespace kova::test
