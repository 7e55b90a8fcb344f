/*
 * While the guard lives, a write observer refuses the sync step for the chosen file, or for every
 * file when none is given, and counts each refusal. It first passes every step to the observer
 * installed before it, and the destructor puts that observer back.
 */
#include "SincroniaRecusada.h"

#include "SafeWrite.h"

#include <QFileInfo>

namespace kova::test {

namespace {
QString g_arquivo;
int g_recusadas = 0;
WriteObserver g_anterior = nullptr;

bool observador(WriteStep etapa, const QString &arquivo)
{
    const bool segue = !g_anterior || g_anterior(etapa, arquivo);
    if (etapa != WriteStep::Sync) return segue;
    // Both paths are made absolute, so a relative name given to the guard still matches.
    if (!g_arquivo.isEmpty() && QFileInfo(arquivo).absoluteFilePath() != g_arquivo) return segue;
    ++g_recusadas;
    return false;
}
} // namespace

SincroniaRecusada::SincroniaRecusada(const QString &arquivo)
{
    g_arquivo = arquivo.isEmpty() ? QString() : QFileInfo(arquivo).absoluteFilePath();
    g_recusadas = 0;
    g_anterior = writeObserver();
    setWriteObserver(observador);
}

SincroniaRecusada::~SincroniaRecusada() { setWriteObserver(g_anterior); }

int SincroniaRecusada::recusadas() const { return g_recusadas; }

} // namespace kova::test
