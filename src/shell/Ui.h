#pragma once
// Small helpers for building windows: every named control gets its objectName.
#include "ComboSearch.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>
#include <type_traits>

namespace kova {

// Twips (the unit the windows' layouts are given in) to pixels (15 twips a pixel at 96 dpi).
constexpr int twips(int t) { return t / 15; }

template <typename W, typename... Args>
W *criaControle(QWidget *parent, const QString &nome, Args &&...args)
{
    auto *w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(nome);
    // A combo box takes the keys of its shown text ("E" finds "1-Executivo").
    if constexpr (std::is_base_of_v<QComboBox, W>) enableShownTextSearch(w);
    return w;
}

inline QPushButton *criaBotao(QWidget *parent, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nome);
    return b;
}

// A list that shows records and is never typed into (a window's records above its form, a
// picker's rows): Tab and Shift+Tab leave it for the next and the previous control, as they leave
// any other control, instead of walking its cells; the arrows move in it.
inline void listaSoDeLeitura(QAbstractItemView *lista)
{
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setTabKeyNavigation(false);
}

inline QLabel *criaRotulo(QWidget *parent, const QString &texto, QWidget *buddy = nullptr)
{
    auto *l = new QLabel(texto, parent);
    if (buddy) l->setBuddy(buddy);
    return l;
}

} // namespace kova
