/*
 * Finds the open windows that show any of a set of tables by scanning every widget the application
 * holds and keeping those that implement JanelaDeTabelas. aceitaDescartarDigitacao is meant for
 * before a bulk write and tabelasAlteradas for after it. The first asks the user only when some
 * matching window holds unsaved typing. The second has each window read again, closes those that
 * fail, and reports the drops and closures in one message.
 */
#include "Recarga.h"

#include "Principal.h"
#include "Rotinas.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kova {

namespace {
bool mostraAlguma(const QStringList &mostradas, const QStringList &alteradas)
{
    // Table names match without regard to case, so "TabX" matches "tabx".
    for (const QString &t : mostradas)
        if (alteradas.contains(t, Qt::CaseInsensitive)) return true;
    return false;
}

// The open windows that show one of the tables.
QList<QPointer<QWidget>> janelasDe(const QStringList &tabelas)
{
    // QPointer turns to null when a window is deleted, so later loops can skip it.
    QList<QPointer<QWidget>> janelas;
    for (QWidget *w : QApplication::allWidgets())
        if (auto *j = dynamic_cast<JanelaDeTabelas *>(w); j && mostraAlguma(j->tabelasMostradas(), tabelas)) janelas << w;
    return janelas;
}

QString lista(const QStringList &titulos)
{
    QString s;
    for (const QString &t : titulos) s += QStringLiteral("\n- ") + t;
    return s;
}
} // namespace

bool aceitaDescartarDigitacao(const QStringList &tabelas)
{
    QStringList digitadas;
    for (const QPointer<QWidget> &w : janelasDe(tabelas))
        if (dynamic_cast<const JanelaDeTabelas *>(w.data())->temDigitacao()) digitadas << w->windowTitle().trimmed();
    if (digitadas.isEmpty()) return true;
    // No is passed as the default answer of the question.
    return askYesNo(QStringLiteral("A importação alterará os dados das janelas abaixo, que serão lidas novamente; o que nelas "
                                   "está digitado e ainda não gravado será descartado:") +
                        lista(digitadas) + QStringLiteral("\n\nDeseja continuar a importação?"),
                    QString::fromLatin1(kProgramTitle), MsgAnswer::No);
}

void tabelasAlteradas(const QStringList &tabelas)
{
    // The windows first, then their reading: a window closed on the way is not visited.
    const QList<QPointer<QWidget>> janelas = janelasDe(tabelas);

    QStringList descartadas, fechadas;
    for (const QPointer<QWidget> &w : std::as_const(janelas)) {
        if (!w) continue;
        // The title is read before reloading, because a failed reload may close and delete the
        // window while it must still be listed.
        const QString titulo = w->windowTitle();
        switch (dynamic_cast<JanelaDeTabelas *>(w.data())->recarregaTabelas()) {
        case JanelaDeTabelas::Recarga::Lida: break;
        case JanelaDeTabelas::Recarga::Descartada: descartadas << titulo; break;
        case JanelaDeTabelas::Recarga::Falhou:
            fechadas << titulo;
            // Checked again, since the reload itself may have destroyed the window.
            if (w) {
                // The property tells the window's close handling that it may ask about typing but
                // must not stay open.
                w->setProperty(kFechamentoObrigatorio, true);
                w->close();
            }
            break;
        }
    }

    QStringList partes;
    if (!descartadas.isEmpty())
        partes << QStringLiteral("A importação alterou os dados das janelas abaixo, que foram lidas novamente; o que nelas "
                                 "estava digitado e ainda não gravado foi descartado:") +
                      lista(descartadas);
    if (!fechadas.isEmpty())
        partes << QStringLiteral("As janelas abaixo foram fechadas, porque a importação alterou os seus dados e eles não "
                                 "puderam ser lidos novamente:") +
                      lista(fechadas);
    // A single message, parts separated by a blank line; nothing is shown when every window read
    // again cleanly.
    if (!partes.isEmpty()) MostraMensagem(partes.join(QStringLiteral("\n\n")));
}

} // namespace kova
