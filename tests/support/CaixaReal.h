#pragma once
// Real message boxes, as the program shows them (modal, over the active window, taking the
// focus from the widget that was being typed in), each closed with a key as a user does (Enter:
// the default button; Esc: Cancel), which gives the answer.
// Records every text shown. Installed for its lifetime over the current message service.
#include "Messages.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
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
        std::unique_ptr<QDialog> box = newMessageBox(text, title, icon, buttons, def);
        box->setParent(QApplication::activeWindow(), box->windowFlags());
        QDialog *b = box.get();
        // Once the box is up and has the focus, the key goes to what has the focus in it.
        QTimer::singleShot(0, b, [b, k = m_resposta] {
            QWidget *alvo = QApplication::focusWidget();
            QTest::keyClick(alvo && b->isAncestorOf(alvo) ? alvo : b, k);
        });
        const int r = box->exec();
        // The answer of the button the key chose (Esc: Cancel where the box has it).
        switch (r) {
        case QMessageBox::Yes: return MsgAnswer::Yes;
        case QMessageBox::No: return MsgAnswer::No;
        case QMessageBox::Cancel: return MsgAnswer::Cancel;
        default: return buttons == MsgButtons::Ok ? MsgAnswer::Ok : def;
        }
    }

private:
    Qt::Key m_resposta;
    MessageService *m_anterior;
};

} // namespace kova::test
