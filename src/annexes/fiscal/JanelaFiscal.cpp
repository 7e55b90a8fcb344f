/*
 * Helpers shared by the fiscal statement windows. tamanhoProprio marks the window as not opening
 * maximised, resizes it and installs a one-shot Centraliza filter. On the first Show, that filter
 * sizes the enclosing MDI frame so the inner window gets the asked size, then centres it if asked.
 * rclDoAnexo03 copies annex III's revenue into one box and locks or unlocks that box. The
 * remaining functions are thin wrappers that statement specs take as callbacks for cell lines,
 * display forms and save failures.
 */
#include "JanelaFiscal.h"

#include "AnnexWindow.h"
#include "Fiscal.h"
#include "Failure.h"
#include "Messages.h"
#include "ReceitaCorrenteLiquida.h"
#include "Rotinas.h"
#include "State.h"

#include <QEvent>
#include <QLineEdit>
#include <QMdiSubWindow>

namespace kova::fiscal {

namespace {
// Gives its window its size and centres it (when asked) once, when the window is first shown (inside the
// main window's frame by then, which takes the size with its borders).
class Centraliza : public QObject {
public:
    // Parented to the window, so the filter is destroyed with it even if the window is never
    // shown.
    Centraliza(QWidget *janela, QSize tamanho, bool centrar) : QObject(janela), m_tamanho(tamanho), m_centrar(centrar) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *janela = static_cast<QWidget *>(watched);
            if (auto *moldura = qobject_cast<QMdiSubWindow *>(janela->parentWidget())) {
                // A maximised frame keeps its size. Otherwise the frame's borders (frame size
                // minus inner size, clamped at zero) are added to the wanted size. For example,
                // asking 900x640 with borders of 8x32 resizes the frame to 908x672.
                if (!moldura->isMaximized())
                    moldura->resize(m_tamanho + (moldura->size() - janela->size()).expandedTo(QSize(0, 0)));
            } else {
                janela->resize(m_tamanho);
            }
            if (m_centrar) CentralizaForm(janela);
            // The filter removes itself and is deleted later, not at once, because it is still
            // running inside its own eventFilter; later shows are left alone.
            watched->removeEventFilter(this);
            deleteLater();
        }
        // Returns false so the Show event still reaches the window.
        return false;
    }

private:
    QSize m_tamanho;
    bool m_centrar;
};
} // namespace

void tamanhoProprio(QWidget &w, QSize tamanho, bool centrar)
{
    w.setProperty("abrirMaximizada", false);
    // Resized now as well, so the size holds before the first show when there is no frame yet.
    w.resize(tamanho);
    w.installEventFilter(new Centraliza(&w, tamanho, centrar));
}

bool rclDoAnexo03(TextBoxAnnex &w, int campo, int coluna)
{
    QLineEdit *box = w.caixa(campo, coluna);
    bool ok = false;
    // rcl is empty when annex III has no row for the bimester; ok reports only whether the look-up
    // itself failed, so a missing row still returns true.
    const std::optional<Money> rcl = anexo03::receitaDoAnexo03(dbOrgao(), gBimReferencia, &ok);
    if (rcl) w.defineValor(campo, coluna, *rcl);
    // Locked, it reads like the computed boxes.
    if (box) trancaCaixa(box, rcl.has_value());
    return ok;
}

StatementLine linha(int campo, const QString &caption, BoxKind kind, const QStringList &nomes)
{
    StatementLine l;
    l.campo = campo;
    l.caption = caption;
    // An empty name yields a default StatementCell, which leaves a gap in that column.
    for (const QString &n : nomes) l.cells << (n.isEmpty() ? StatementCell{} : StatementCell{kind, n, {}});
    return l;
}

// The sheet and column are ignored; they are there only to match the shownAs signature.
QString semAgruparTexto(const demonstrativo::Folha &, int, Money v) { return semAgrupar(v); }

QString semZeroInicialTexto(const demonstrativo::Folha &, int, Money v) { return semZeroInicial(v); }

void falhaNumerada() { MostraFalhaNumerada(); }

void falhaDescrita() { msgBox(Err().description); }

} // namespace kova::fiscal
