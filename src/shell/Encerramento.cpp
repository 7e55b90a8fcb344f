/*
 * Ends the program on request: clears gPastaDados and gCodigoOrgao, then runs the function given
 * to setEncerramento, or exits the application when a main window exists.
 */
#include "Encerramento.h"

#include "Principal.h"
#include "State.h"

#include <QCoreApplication>

namespace kova {

namespace {
std::function<void()> &encerramento()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void EncerraPrograma()
{
    gPastaDados.clear();
    gCodigoOrgao.clear();
    if (encerramento())
        encerramento()();
    else if (janelaPrincipal())
        QCoreApplication::exit(0);
}

void setEncerramento(std::function<void()> encerra) { encerramento() = std::move(encerra); }

} // namespace kova
