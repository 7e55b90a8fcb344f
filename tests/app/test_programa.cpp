// The program as a whole process: started without a graphical display it says so and ends,
// where a platform chosen for it (offscreen) is left to Qt and the program reaches its login.
#include "Fixture.h"
#include "TestMain.h"

#include <QProcess>
#include <QTest>

class TestPrograma : public QObject {
    Q_OBJECT
private slots:
    void startWithoutDisplay_data()
    {
        QTest::addColumn<QString>("platform");    // QT_QPA_PLATFORM; empty: not set
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<bool>("told");            // the message about the display
        QTest::newRow("nothing set") << QString() << QStringList() << 1 << true;
        QTest::newRow("QT_QPA_PLATFORM=offscreen") << "offscreen" << QStringList() << 0 << false;
        QTest::newRow("-platform offscreen") << QString() << QStringList{"-platform", "offscreen"} << 0 << false;
    }
    void startWithoutDisplay()
    {
        QFETCH(QString, platform);
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(bool, told);
        // A body the start opens without a question; the program ends once its login is painted.
        kova::test::Installation inst;
        QVERIFY(inst.ok());
        inst.addBody();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        if (!platform.isEmpty()) env.insert("QT_QPA_PLATFORM", platform);
        env.insert("KOVA_EXIT_AT_LOGIN", "1");
        QProcess kova;
        kova.setProcessEnvironment(env);
        kova.start(QStringLiteral(KOVA_PROGRAM), arguments);
        QVERIFY(kova.waitForFinished(120000));
        const QString errors = QString::fromLocal8Bit(kova.readAllStandardError());
        QCOMPARE(kova.exitStatus(), QProcess::NormalExit);
        QVERIFY2(kova.exitCode() == exitCode, qPrintable(errors));
        QCOMPARE(errors.contains("the program needs a graphical display, and none is set (neither DISPLAY nor WAYLAND_DISPLAY)"),
                 told);
        QVERIFY(!errors.contains("Reinstalling"));
    }
};

KOVA_TEST_CLASS(TestPrograma)

#include "test_programa.moc"
