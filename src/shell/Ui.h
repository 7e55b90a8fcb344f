#pragma once
// Small helpers for building windows: every named control gets its objectName.
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

namespace kova {

// Twips of the original layouts to pixels (15 twips a pixel at 96 dpi).
constexpr int twips(int t) { return t / 15; }

template <typename W, typename... Args>
W *criaControle(QWidget *parent, const QString &nome, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(nome);
    return w;
}

inline QPushButton *criaBotao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

inline QLabel *criaRotulo(QWidget *parent, const QString &texto, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(texto, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

} // namespace kova
