#pragma once
// Real message boxes, as the program shows them (modal, over the active window, taking the
// focus from the widget that was being typed in), each closed with a key as a user does (Enter:
// the default button; Esc: Cancel), which gives the answer.
// Records every text shown. Installed for its lifetime over the current message service.
#include "Messages.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kova::test {

// Real message boxes: the first one is answered by the keys of a script, run once it is up and
// given the box (keys typed into it, keys sent to its window after it closed, as the desktop does
// for a moment); every other one (all of them without a script) by the key given. Records every
// text shown.
class CaixaComTeclas : public MessageService {
public:
    explicit CaixaComTeclas(std::function<void(QWidget &caixa)> primeira, Qt::Key resposta = Qt::Key_Return)
        : m_primeira(std::move(primeira)), m_resposta(resposta), m_anterior(setMessageService(this))
    {
    }
    ~CaixaComTeclas() override { setMessageService(m_anterior); }
    CaixaComTeclas(const CaixaComTeclas &) = delete;
    CaixaComTeclas &operator=(const CaixaComTeclas &) = delete;

    QStringList textos;

    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
    {
        textos << text;
        // Once the box is up and has the focus, the key goes to what has the focus in it.
        QTimer::singleShot(0, qApp, [this, primeira = textos.size() == 1] {
            QWidget *caixa = QApplication::activeModalWidget();
            if (!caixa) return;
            if (primeira && m_primeira) {
                m_primeira(*caixa);
                return;
            }
            QWidget *alvo = QApplication::focusWidget();
            QTest::keyClick(alvo && caixa->isAncestorOf(alvo) ? alvo : caixa, m_resposta);
        });
        return realMessageService().show(text, title, icon, buttons, def);
    }

private:
    std::function<void(QWidget &)> m_primeira;
    Qt::Key m_resposta;
    MessageService *m_anterior;
};

class CaixaReal : public CaixaComTeclas {
public:
    explicit CaixaReal(Qt::Key resposta = Qt::Key_Return) : CaixaComTeclas({}, resposta) {}
};

} // namespace kova::test
