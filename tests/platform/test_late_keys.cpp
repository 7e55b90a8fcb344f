// Keys around a modal window closed by a key, a message box or a dialog: the keys it had (the
// Enter that answered it, held) reach no control of the window under it, with their repeats and
// release; keys typed after it closed that the desktop still sends to its window go to the control
// that has the keys now; a key that reaches another window ends that.
#include "Desktop.h"
#include "Messages.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <functional>
#include <memory>

using namespace kova;

namespace {

// A window with a box and a default button that counts its presses (Enter in the box presses it).
class JanelaDeBaixo : public QDialog {
public:
    QLineEdit *caixa = new QLineEdit(this);
    QPushButton *botao = new QPushButton(QStringLiteral("&Gravar"), this);
    int pressionado = 0;

    JanelaDeBaixo()
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(caixa);
        lay->addWidget(botao);
        botao->setDefault(true);
        connect(botao, &QPushButton::clicked, this, [this] { ++pressionado; });
    }
};

// A dialog over the window, with Ok and Cancel.
class DialogoPorCima : public QDialog {
public:
    explicit DialogoPorCima(QWidget *pai) : QDialog(pai)
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(new QLineEdit(this));
        auto *botoes = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        lay->addWidget(botoes);
        connect(botoes, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
};

// The desktop's delivery to a window: the key goes to what has the keys in it.
void repeteNaJanela(QWindow *janela, Qt::Key tecla, const QString &texto)
{
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier, texto, true);
    QCoreApplication::sendEvent(janela, &e);
}

} // namespace

class TestLateKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<JanelaDeBaixo> w;

private slots:
    void init()
    {
        w = std::make_unique<JanelaDeBaixo>();
        w->show();
        QApplication::setActiveWindow(w.get());
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->caixa->setFocus();
        QVERIFY(w->caixa->hasFocus());
        QVERIFY(test::type(QStringLiteral("ab")));
    }
    void cleanup() { w.reset(); }

    void aroundAWindowClosedByAKey_data()
    {
        QTest::addColumn<bool>("dialogo");
        QTest::addColumn<int>("tecla");
        QTest::newRow("box answered with Enter") << false << int(Qt::Key_Return);
        QTest::newRow("box answered with Escape") << false << int(Qt::Key_Escape);
        QTest::newRow("dialog closed with Enter") << true << int(Qt::Key_Return);
        QTest::newRow("dialog closed with Escape") << true << int(Qt::Key_Escape);
    }
    void aroundAWindowClosedByAKey()
    {
        QFETCH(bool, dialogo);
        QFETCH(int, tecla);
        const QString texto = tecla == Qt::Key_Return ? QStringLiteral("\r") : QStringLiteral("\x1b");
        QPointer<QWindow> fechada;
        // Once it is up: the key goes down (it closes), repeats at the closed window, and the
        // user types "c" at once, which the desktop still sends there.
        const auto teclas = [&](QWidget &janela) {
            fechada = janela.windowHandle();
            QTest::keyPress(janela.focusWidget() ? janela.focusWidget() : &janela, Qt::Key(tecla));
            QVERIFY(!janela.isVisible());
            repeteNaJanela(fechada, Qt::Key(tecla), texto);
            QTest::keyClick(fechada, 'c');
        };
        std::unique_ptr<DialogoPorCima> d;
        if (dialogo) {
            d = std::make_unique<DialogoPorCima>(w.get());
            queueModalScript([&](QDialog &shown) {
                QApplication::setActiveWindow(&shown);
                QVERIFY(QTest::qWaitForWindowActive(&shown));
                teclas(shown);
            });
            runModal(*d);
        } else {
            QTimer::singleShot(0, qApp, [&] {
                if (QWidget *caixa = QApplication::activeModalWidget()) teclas(*caixa);
            });
            realMessageService().show(QStringLiteral("Valor Inválido."), QStringLiteral("Erro"), MsgIcon::Information,
                                      MsgButtons::Ok, MsgAnswer::Ok);
        }
        if (!w->isActiveWindow()) w->activateWindow();
        QTRY_VERIFY(w->isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), w->caixa);
        // The key still held repeats where the desktop sends the keys now, and is let go.
        repeteNaJanela(w->windowHandle(), Qt::Key(tecla), texto);
        QTest::keyRelease(w->windowHandle(), Qt::Key(tecla));
        // One more typed at once that reached the closed window, then the window's own keys.
        QVERIFY2(fechada, "the closed window is gone: a key the desktop sent to it is lost");
        QTest::keyClick(fechada, 'd');
        QVERIFY(test::type(QStringLiteral("e")));
        QCOMPARE(w->caixa->text(), QStringLiteral("abcde"));
        QCOMPARE(w->pressionado, 0);
        QVERIFY(w->isVisible());
        // The key pressed again is the user's own.
        QTest::keyClick(w->caixa, Qt::Key(tecla));
        QCOMPARE(w->pressionado, tecla == Qt::Key_Return ? 1 : 0);
    }
};

KOVA_TEST_CLASS(TestLateKeys)
#include "test_late_keys.moc"
