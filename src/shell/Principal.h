#pragma once
// What other windows use of the main window: menu enabling by the due annexes, the due-annex
// window, closing the annex windows before a change of body or period, and opening windows.
#include <QList>
#include <QString>
#include <optional>

class QWidget;

namespace kova {

// Fills gAnexoObrigatorio and gDescricaoOrgao for the current body and bimester.
void CarregaAnexosObrigatorios();

// An annex due in the current bimester and its title.
struct AnexoDevido {
    int slot = 0;
    QString descricao; // tabIndice.descricao, trimmed
};
// The annexes that gAnexoObrigatorio marks as due, in slot order, each with its title; nullopt
// (Err() filled) when the titles cannot be read or a due annex has no row in tabIndice.
std::optional<QList<AnexoDevido>> AnexosDevidos();
// What a window that lists the annexes due says when their titles cannot be read.
inline const QString kErroCarregarLista = QStringLiteral("Erro ao Carregar Lista");

// Property set (true) on an annex window that the main window closes before a change of body or
// period: the window may ask what to do with what was typed, but may not stay open.
inline constexpr const char *kFechamentoObrigatorio = "fechamentoObrigatorio";

// Services of the main window; each does nothing while there is no main window.
class JanelaPrincipal {
public:
    virtual ~JanelaPrincipal() = default;
    virtual void habilitaMenu() = 0;
    virtual void fechaJanelasAnexos() = 0;
    // Shows the logged-in user's name in the status bar.
    virtual void mostraUsuario() = 0;
    // Ends the session: nobody logged in, annex windows closed, the login window shown.
    virtual void efetuaLogoff() = 0;
    virtual QWidget *widget() = 0;
};
void setJanelaPrincipal(JanelaPrincipal *janela);
JanelaPrincipal *janelaPrincipal();

// Caption of the main window after the due-annex window's "&Ok".
QString tituloPrincipal();

// Enables the annex and report items by the due flags.
void HabilitaMenu();
// Closes every annex window (child of the main window).
void FechaJanelasAnexos();
// Shows the due-annex window modally (it reloads the period and the due flags).
void MostraAnexosDoBimestre();
// Ends the session (after a change of body): nobody logged in, the login window shown.
void EfetuaLogoff();

// What the due-annex window says when no bimester is open.
inline const QString kSemMovimentoAberto =
    QStringLiteral("Sr. Usuário,  não existe nenhum movimento aberto, para abrir um novo movimento, ou reabrir um "
                   "movimento já fechado, use na opcão Controlar Movimento, ou consulte o manual do sistema.");
// True when the current period is a bimester that is not closed; otherwise says so (nothing may
// be written under a closed key) and returns false.
bool VerificaPeriodoAberto();

} // namespace kova
