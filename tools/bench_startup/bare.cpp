// The baseline of the start-up benchmark: a bare Qt program that shows one main window, maximised
// as the program's main window is, and ends once that window has been painted (the same end as the
// program's KOVA_EXIT_AT_LOGIN, which ends it once the login window has been painted).
#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QTimer>

namespace {
class QuitOncePainted : public QObject {
protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && !m_done) {
            m_done = true;
            // Queued: the paint ends and reaches the screen before the loop ends, which ends
            // without closing the window.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(o, e);
    }

private:
    bool m_done = false;
};
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare"));
    QuitOncePainted quit;
    window.installEventFilter(&quit);
    window.showMaximized();
    return app.exec();
}
