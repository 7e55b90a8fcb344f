#pragma once
// Windows by name. The composition root registers a factory per window; menus and other
// windows ask the registry, so the shell never includes an annex header. A window that is not
// registered yet is simply not available (its menu item stays disabled).
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace kova {

class WindowRegistry {
public:
    using Factory = std::function<QWidget *()>;
    static void add(const QString &name, Factory factory);
    static bool has(const QString &name);
    // A new instance, or nullptr when the name is not registered.
    static QWidget *create(const QString &name);
    static void remove(const QString &name);
    // Every registered name, sorted.
    static QStringList names();
    // Creates the window and runs it modally: a dialog as it is, any other window inside a modal
    // frame of its caption. `after` reads the window before it is destroyed. Returns false when
    // the name is not registered.
    static bool runModal(const QString &name, QWidget *parent = nullptr,
                         const std::function<void(QWidget &)> &after = {});
};

} // namespace kova
