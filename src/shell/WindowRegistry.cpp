/*
 * Keeps one process-wide table from window names to factories, builds windows from it and runs
 * them modally. A QDialog runs as it is; any other widget is put inside a margin-less QDialog
 * frame, and an event filter ends that frame's run when the widget closes. In both cases `after`
 * gets the window before the unique_ptr in runModal deletes it.
 */
#include "WindowRegistry.h"

#include "Desktop.h"

#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QVBoxLayout>
#include <memory>

namespace kova {

namespace {
QHash<QString, WindowRegistry::Factory> &factories()
{
    // A function-local static is built on first use, so add works whatever order other files'
    // static initializers run in.
    static QHash<QString, WindowRegistry::Factory> f;
    return f;
}
} // namespace

// QHash::insert replaces any factory already stored under the same name.
void WindowRegistry::add(const QString &name, Factory factory) { factories().insert(name, std::move(factory)); }
bool WindowRegistry::has(const QString &name) { return factories().contains(name); }

QWidget *WindowRegistry::create(const QString &name)
{
    const auto it = factories().constFind(name);
    // The caller owns the returned widget.
    return it == factories().constEnd() ? nullptr : (*it)();
}

void WindowRegistry::remove(const QString &name) { factories().remove(name); }

QStringList WindowRegistry::names()
{
    QStringList n = factories().keys();
    n.sort();
    return n;
}

namespace {
// Ends the frame's modal run when the window inside it closes itself.
class FimDaJanela : public QObject {
public:
    FimDaJanela(QDialog *moldura) : QObject(moldura), m_moldura(moldura) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // Returning false lets the Close event still reach the window itself.
        if (e->type() == QEvent::Close) m_moldura->reject();
        return false;
    }

private:
    QDialog *m_moldura;
};
} // namespace

bool WindowRegistry::runModal(const QString &name, QWidget *parent, const std::function<void(QWidget &)> &after)
{
    std::unique_ptr<QWidget> janela(create(name));
    if (!janela) return false;
    if (auto *d = qobject_cast<QDialog *>(janela.get())) {
        // Reparenting resets the flags; adding Qt::Dialog keeps it a separate window rather than a
        // child drawn inside the parent.
        if (parent) d->setParent(parent, d->windowFlags() | Qt::Dialog);
        kova::runModal(*d);
    } else {
        QDialog moldura(parent);
        moldura.setWindowTitle(janela->windowTitle());
        auto *layout = new QVBoxLayout(&moldura);
        layout->setContentsMargins(0, 0, 0, 0);
        // Qt must not delete the window on close, because `after` still reads it and the
        // unique_ptr deletes it afterwards.
        janela->setAttribute(Qt::WA_DeleteOnClose, false);
        layout->addWidget(janela.get());
        // Parented to the frame, the filter is destroyed with it.
        janela->installEventFilter(new FimDaJanela(&moldura));
        kova::runModal(moldura);
        if (after) after(*janela);
        // Detaching before the frame's destructor stops the frame from deleting the window that
        // the unique_ptr also deletes.
        layout->removeWidget(janela.get());
        janela->setParent(nullptr);
        return true;
    }
    if (after) after(*janela);
    return true;
}

} // namespace kova
