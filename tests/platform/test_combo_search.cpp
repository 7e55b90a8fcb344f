// Combo boxes take the keys of their shown text: items that begin with a code are found by the
// code and by the text after it, case and accents aside, on the closed box and in its open list.
#include "ComboSearch.h"
#include "TestMain.h"
#include "Typing.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace kova;

class TestComboSearch : public QObject {
    Q_OBJECT
    std::unique_ptr<QWidget> window;
    QComboBox *combo = nullptr;

    void build()
    {
        window = std::make_unique<QWidget>();
        auto *lay = new QVBoxLayout(window.get());
        combo = new QComboBox(window.get());
        lay->addWidget(combo);
        combo->addItems({QStringLiteral("1-Executivo"), QStringLiteral("2-Legislativo"), QStringLiteral("3-Judiciario"),
                         QStringLiteral("4-Ministério Público"), QStringLiteral("10 - Educação"), QStringLiteral("Sub-Função")});
        combo->setCurrentIndex(-1);
        enableShownTextSearch(combo);
        enableShownTextSearch(combo); // once is enough
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        combo->setFocus();
        QApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        // Keys of one search come in quick succession; the interval is wide for a loaded machine.
        QApplication::setKeyboardInputInterval(2000);
    }
    void cleanup()
    {
        combo = nullptr;
        window.reset();
    }

    void closedBoxChoosesByShownText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("text after the code") << "E" << "1-Executivo";
        QTest::newRow("code") << "1" << "1-Executivo";
        QTest::newRow("lower case") << "l" << "2-Legislativo";
        QTest::newRow("accents aside") << "ministerio" << "4-Ministério Público";
        QTest::newRow("code of two digits") << "10" << "10 - Educação";
        QTest::newRow("text after a spaced code") << "edu" << "10 - Educação";
        QTest::newRow("same key again, next item") << "ee" << "10 - Educação";
        QTest::newRow("a dash in a word is no code") << "s" << "Sub-Função";
        QTest::newRow("nor is the word after it") << "f" << "";
        QTest::newRow("no item") << "x" << "";
    }
    void closedBoxChoosesByShownText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        build();
        QSignalSpy activated(combo, &QComboBox::activated);
        QVERIFY(test::type(typed));
        QCOMPARE(combo->currentText(), chosen);
        // Chosen as a click on the item chooses it.
        if (!chosen.isEmpty()) QCOMPARE(activated.last().value(0).toInt(), combo->currentIndex());
        QVERIFY(!combo->view()->isVisible());
    }

    // In the open list the key makes the item current; Enter chooses it.
    void openListMovesToTheItem()
    {
        build();
        QVERIFY(test::key(Qt::Key_F4));
        QTRY_VERIFY(combo->view()->isVisible());
        QTest::keyClick(combo->view(), Qt::Key_J);
        QCOMPARE(combo->view()->currentIndex().row(), 2);
        QCOMPARE(combo->currentIndex(), -1);
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QTRY_VERIFY(!combo->view()->isVisible());
        QCOMPARE(combo->currentText(), QStringLiteral("3-Judiciario"));
    }

    void findByShownText()
    {
        build();
        QCOMPARE(kova::findByShownText(combo, QStringLiteral("LEG"), 0), 1);
        QCOMPARE(kova::findByShownText(combo, QStringLiteral("e"), 1), 4); // from the second item on, wrapping
        QCOMPARE(kova::findByShownText(combo, QStringLiteral("e"), 5), 0);
        QCOMPARE(kova::findByShownText(combo, QString(), 0), -1);
    }
};

KOVA_TEST_CLASS(TestComboSearch)
#include "test_combo_search.moc"
