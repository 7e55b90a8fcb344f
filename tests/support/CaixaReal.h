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

namespace kova::test {

class CaixaReal : public MessageService {
public:
    explicit CaixaReal(Qt::Key resposta = Qt::Key_Return) : m_resposta(resposta), m_anterior(setMessageService(this)) {}
    ~CaixaReal() override { setMessageService(m_anterior); }
    CaixaReal(const CaixaReal &) = delete;
    CaixaReal &operator=(const CaixaReal &) = delete;

    QStringList textos;

    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
    {
        textos << text;
        // Once the box is up and has the focus, the key goes to what has the focus in it.
        QTimer::singleShot(0, qApp, [k = m_resposta] {
            QWidget *caixa = QApplication::activeModalWidget();
            QWidget *alvo = QApplication::focusWidget();
            if (caixa) QTest::keyClick(alvo && caixa->isAncestorOf(alvo) ? alvo : caixa, k);
        });
        return realMessageService().show(text, title, icon, buttons, def);
    }

private:
    Qt::Key m_resposta;
    MessageService *m_anterior;
};

} // namespace kova::test
