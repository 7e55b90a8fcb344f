#include "ComboSearch.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>

namespace kova {

namespace {

const char *const kInstalada = "kovaBuscaPeloTexto";

// Lower case, without accents.
QString dobra(const QString &s)
{
    const QString d = s.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(d.size());
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing) out += c.toLower();
    return out;
}

// Where the text after an item's code begins, 0 when the item has no code. A code is a word of
// letters, digits and points holding at least one digit, followed by a dash ("1-", "3 - ",
// "P001 - "), so that "Sub-Função" or "E-Mail" keep their whole text.
qsizetype inicioDoTexto(const QString &dobrado)
{
    static const QRegularExpression codigo(QStringLiteral("^\\s*(?=[0-9a-z.]*[0-9])[0-9a-z.]{1,12}\\s*[-\u2013]\\s*"));
    const QRegularExpressionMatch m = codigo.match(dobrado);
    return m.hasMatch() ? m.capturedLength() : 0;
}

bool comeca(const QString &item, const QString &digitado)
{
    const QString t = dobra(item);
    if (t.startsWith(digitado)) return true;
    const qsizetype i = inicioDoTexto(t);
    return i > 0 && QStringView(t).mid(i).startsWith(digitado);
}

class BuscaPeloTexto : public QObject {
public:
    explicit BuscaPeloTexto(QComboBox *combo) : QObject(combo), m_combo(combo) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_combo || m_combo->isEditable()) return false;
        const auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString texto = ke->text();
        // Space opens the list, as it does in every combo box.
        if (texto.size() != 1 || !texto.front().isPrint() || texto.front().isSpace()) return false;
        const bool lista = watched != m_combo;
        QAbstractItemView *view = m_combo->view();
        const int atual = lista ? view->currentIndex().row() : m_combo->currentIndex();

        const bool continua = m_relogio.isValid() && m_relogio.elapsed() <= QApplication::keyboardInputInterval();
        m_relogio.start();
        const QString tecla = dobra(texto);
        m_digitado = continua ? m_digitado + tecla : tecla;
        // One key, or the same key again: the next item that begins with it. Several keys: the
        // item the whole typed text begins, from the current one on.
        const bool mesmaTecla = m_digitado.count(m_digitado.front()) == m_digitado.size();
        const int achado = mesmaTecla ? findByShownText(m_combo, m_digitado.left(1), atual + 1)
                                      : findByShownText(m_combo, m_digitado, std::max(atual, 0));
        if (achado >= 0 && achado != atual) {
            if (lista) {
                view->setCurrentIndex(m_combo->model()->index(achado, m_combo->modelColumn(), m_combo->rootModelIndex()));
            } else {
                // Chosen as a click on the item chooses it.
                m_combo->setCurrentIndex(achado);
                emit m_combo->activated(achado);
                emit m_combo->textActivated(m_combo->itemText(achado));
            }
        }
        return true;
    }

private:
    QPointer<QComboBox> m_combo;
    QString m_digitado;
    QElapsedTimer m_relogio;
};

} // namespace

int findByShownText(const QComboBox *combo, const QString &typed, int from)
{
    const int n = combo->count();
    const QString digitado = dobra(typed);
    if (n == 0 || digitado.isEmpty()) return -1;
    from = ((from % n) + n) % n;
    for (int k = 0; k < n; ++k) {
        const int i = (from + k) % n;
        if (comeca(combo->itemText(i), digitado)) return i;
    }
    return -1;
}

void enableShownTextSearch(QComboBox *combo)
{
    if (!combo || combo->property(kInstalada).toBool()) return;
    combo->setProperty(kInstalada, true);
    auto *busca = new BuscaPeloTexto(combo);
    combo->installEventFilter(busca);
    if (combo->view()) combo->view()->installEventFilter(busca);
}

} // namespace kova
