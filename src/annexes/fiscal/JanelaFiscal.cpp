#include "JanelaFiscal.h"

#include "Fiscal.h"
#include "Failure.h"
#include "Messages.h"
#include "ReceitaCorrenteLiquida.h"
#include "Rotinas.h"
#include "State.h"

#include <QEvent>
#include <QLineEdit>

namespace kova::fiscal {

namespace {
// Centres its window once, when the window is first shown (inside its frame by then).
class Centraliza : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            CentralizaForm(static_cast<QWidget *>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

void centrada(TextBoxAnnex &w, QSize tamanho)
{
    w.setProperty("abrirMaximizada", false);
    w.resize(tamanho);
    w.installEventFilter(new Centraliza(&w));
}

bool rclDoAnexo03(TextBoxAnnex &w, int campo, int coluna)
{
    QLineEdit *box = w.caixa(campo, coluna);
    bool ok = false;
    const std::optional<Money> rcl = anexo03::receitaDoAnexo03(dbOrgao(), gBimReferencia, &ok);
    if (rcl) w.defineValor(campo, coluna, *rcl);
    if (box) box->setEnabled(!rcl);
    return ok;
}

StatementLine linha(int campo, const QString &caption, BoxKind kind, const QStringList &nomes)
{
    StatementLine l;
    l.campo = campo;
    l.caption = caption;
    for (const QString &n : nomes) l.cells << (n.isEmpty() ? StatementCell{} : StatementCell{kind, n, {}});
    return l;
}

QString semAgruparTexto(const demonstrativo::Folha &, int, Money v) { return semAgrupar(v); }

QString semZeroInicialTexto(const demonstrativo::Folha &, int, Money v) { return semZeroInicial(v); }

void falhaNumerada() { MostraFalhaNumerada(); }

void falhaDescrita() { msgBox(Err().description); }

} // namespace kova::fiscal
