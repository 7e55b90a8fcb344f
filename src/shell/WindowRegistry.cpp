#include "WindowRegistry.h"

#include <QHash>

namespace kova {

namespace {
QHash<QString, WindowRegistry::Factory> &factories()
{
    static QHash<QString, WindowRegistry::Factory> f;
    return f;
}
} // namespace

void WindowRegistry::add(const QString &name, Factory factory) { factories().insert(name, std::move(factory)); }
bool WindowRegistry::has(const QString &name) { return factories().contains(name); }

QWidget *WindowRegistry::create(const QString &name)
{
    const auto it = factories().constFind(name);
    return it == factories().constEnd() ? nullptr : (*it)();
}

void WindowRegistry::remove(const QString &name) { factories().remove(name); }

} // namespace kova
