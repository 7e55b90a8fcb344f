// Alt with a button's letter after a box whose value is refused on leaving it: the button is not
// pressed behind the refusal, and the key that acted types nothing, also when the refusal's box
// took the key's release and put the focus back into the box; a release that never comes does
// not eat the next letter typed.
#include "Messages.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using namespace kova;

namespace {

// A window with a box that refuses "0" on leaving (the focus taken back once it has arrived, the
// message shown meanwhile) and a "&Gravar" button that counts its presses.
class Janela : public QWidget {
public:
    QLineEdit *caixa = new QLineEdit(this);
    QLineEdit *outra = new QLineEdit(this);
    QPushButton *gravar = new QPushButton(QStringLiteral("&Gravar"), this);
    int gravacoes = 0;

    Janela()
    {
        auto *lay = new QVBoxLayout(this);
        lay->addWidget(caixa);
        lay->addWidget(outra);
        lay->addWidget(gravar);
        caixa->installEventFilter(this);
        connect(gravar, &QPushButton::clicked, this, [this] {
            ++gravacoes;
            msgBox(QStringLiteral("Valores gravados com sucesso!"));
        });
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == caixa && e->type() == QEvent::FocusOut && caixa->text() == QLatin1String("0")) {
            caixa->clear();
            QTimer::singleShot(0, caixa, [this] { caixa->setFocus(); });
            msgBox(QStringLiteral("Valor Inválido."));
        }
        return QWidget::eventFilter(o, e);
    }
};

// The user lets the keys go while the box is up: the release reaches the box's loop, and the
// focus is back in the refused box before the box closes.
class SoltaNaCaixa : public MessageRecorder {
public:
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
    {
        if (QWidget *f = QApplication::focusWidget()) QTest::keyRelease(f, Qt::Key_G, Qt::AltModifier);
        QCoreApplication::sendPostedEvents();
        return MessageRecorder::show(text, title, icon, buttons, def);
    }
};

} // namespace

class TestAccessKeys : public QObject {
    Q_OBJECT
    std::unique_ptr<Janela> w;

    void abre()
    {
        w = std::make_unique<Janela>();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->caixa->setFocus();
        QVERIFY(w->caixa->hasFocus());
    }

private slots:
    void refusedBoxKeepsTheButtonUnpressed()
    {
        abre();
        MessageRecorder rec;
        QVERIFY(test::type(QStringLiteral("0")));
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valor Inválido.")});
        QCOMPARE(w->gravacoes, 0);
        QCOMPARE(QApplication::focusWidget(), w->caixa);
        // A value that leaves: the same key presses the button, once.
        rec.clear();
        QVERIFY(test::type(QStringLiteral("5")));
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
        QCOMPARE(w->gravacoes, 1);
        QCOMPARE(w->caixa->text(), QStringLiteral("5"));
    }

    void keyReleasedInTheBoxTypesNothing()
    {
        abre();
        SoltaNaCaixa rec;
        QVERIFY(test::type(QStringLiteral("0")));
        QVERIFY(test::key(Qt::Key_G, Qt::AltModifier));
        QApplication::processEvents();
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valor Inválido.")});
        QCOMPARE(QApplication::focusWidget(), w->caixa);
        QCOMPARE(w->caixa->text(), QString());
        // The next letter typed is the user's own.
        QVERIFY(test::type(QStringLiteral("g")));
        QCOMPARE(w->caixa->text(), QStringLiteral("g"));
    }

    // The release of the key that acted never comes (a window it opened took it): the letter
    // typed next is the user's own, not a part of the access key.
    void lostReleaseKeepsTheNextLetter()
    {
        abre();
        MessageRecorder rec;
        QVERIFY(test::type(QStringLiteral("5")));
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(rec.texts(), QStringList{QStringLiteral("Valores gravados com sucesso!")});
        w->outra->setFocus();
        QVERIFY(test::type(QStringLiteral("gg")));
        QCOMPARE(w->outra->text(), QStringLiteral("gg"));
    }
};

KOVA_TEST_CLASS(TestAccessKeys)
#include "test_access_keys.moc"
