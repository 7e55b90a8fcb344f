/*
 * Points the help system at the program's help folder and shows a topic or the contents, setting
 * the folder first when none is set yet.
 */
#include "Ajuda.h"

#include "Environment.h"
#include "HelpWindow.h"

namespace kova {

void IniciaAjuda(QWidget *) { HelpSystem::setHelpFolder(programPath(QStringLiteral("help"))); }

void MostraAjuda(int contextId)
{
    if (HelpSystem::helpFolder().isEmpty()) IniciaAjuda(nullptr);
    HelpSystem::showTopic(contextId);
}

void AjudaConteudo()
{
    if (HelpSystem::helpFolder().isEmpty()) IniciaAjuda(nullptr);
    HelpSystem::showContents();
}

} // namespace kova
