/*
 * Passes line-edit key presses through the shared key validators. aplicaFiltroTecla asks the
 * chosen validator about the key's character code, then lets the key through, drops it, or types a
 * replacement character. instalaFiltroTecla attaches a filter object, owned by the box, that does
 * this for each key press.
 */
#include "KeyFilters.h"

#include "DataGrid.h"
#include "Rotinas.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kova {


bool aplicaFiltroTecla(QLineEdit *caixa, QKeyEvent *e, FiltroTecla filtro, int decimais)
{
    const int k = keyCodeOf(e);
    // Keys with no character (code 0) and Enter (13) pass through untouched.
    if (k == 0 || k == 13) return false;
    int r = k;
    switch (filtro) {
    case FiltroTecla::Valor: r = ValidaTeclaValor(k, caixa, decimais); break;
    case FiltroTecla::Decimal: r = ValidaTeclaDecimal(k); break;
    case FiltroTecla::Numero: r = ValidaTeclaNumero(k); break;
    case FiltroTecla::NumeroTraco: r = ValidaTeclaNumeroTraco(k); break;
    case FiltroTecla::Data: r = ValidaTeclaData(k); break;
    case FiltroTecla::Apostrofo: r = BloqueiaApostrofo(k); break;
    }
    // A validator returns 0 to refuse the key; any other code that differs is typed in its place.
    if (r == 0) return true;
    if (r != k) {
        caixa->insert(QString(QChar(r)));
        return true;
    }
    return false;
}

namespace {
class FiltroTeclaObj : public QObject {
public:
    // Parented to the box, so it is deleted along with it.
    FiltroTeclaObj(QLineEdit *caixa, FiltroTecla f, int d) : QObject(caixa), m_caixa(caixa), m_filtro(f), m_dec(d) {}
    bool eventFilter(QObject *o, QEvent *ev) override
    {
        if (o == m_caixa && ev->type() == QEvent::KeyPress)
            return aplicaFiltroTecla(m_caixa, static_cast<QKeyEvent *>(ev), m_filtro, m_dec);
        return false;
    }

private:
    QLineEdit *m_caixa;
    FiltroTecla m_filtro;
    int m_dec;
};
} // namespace

void instalaFiltroTecla(QLineEdit *caixa, FiltroTecla filtro, int decimais)
{
    caixa->installEventFilter(new FiltroTeclaObj(caixa, filtro, decimais));
}

} // namespace kova
