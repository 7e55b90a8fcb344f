#pragma once
// A guarded pointer to a QObject that reads null as soon as the object's own destructor has
// begun. A QPointer clears only at the very end (in ~QObject), but a dying widget's base
// destructors still send events (the focused child loses the focus, children are deleted):
// code reached from those events must not use the parts of the object already destroyed.
// qobject_cast asks the object's current dynamic type, which is a base class by then.
#include <QObject>
#include <QPointer>

namespace kova {

template <typename T>
class LivePointer {
public:
    LivePointer() = default;
    LivePointer(T *object) : m_object(object) {}
    LivePointer &operator=(T *object)
    {
        m_object = object;
        return *this;
    }
    T *data() const { return qobject_cast<T *>(m_object.data()); }
    operator T *() const { return data(); }
    T *operator->() const { return data(); }
    T &operator*() const { return *data(); }

private:
    QPointer<QObject> m_object;
};

} // namespace kova
