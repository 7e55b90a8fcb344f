#pragma once
// Help by context id (the "&Ajuda" buttons) and the table of contents.
class QWidget;

namespace kova {

void IniciaAjuda(QWidget *principal);
void MostraAjuda(int contextId);
void AjudaConteudo();

} // namespace kova
