#pragma once
// Typing as a user does: each key goes to the widget that has the focus at that moment, so that
// an editor opened by the first key receives the next ones.
#include <QApplication>
#include <QTest>
#include <QWidget>

namespace kova::test {

inline bool type(const QString &text)
{
    for (const QChar ch : text) {
        QWidget *w = QApplication::focusWidget();
        if (!w) return false;
        if (ch.unicode() < 128) QTest::keyClick(w, ch.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    return true;
}

// Types into one widget (a box of a modal dialog run by a script), accents included.
inline void typeInto(QWidget *w, const QString &text)
{
    for (const QChar ch : text) {
        if (ch.unicode() < 128) QTest::keyClick(w, ch.toLatin1());
        else QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

inline bool key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    if (!w) return false;
    QTest::keyClick(w, k, modifiers);
    return true;
}

} // namespace kova::test
