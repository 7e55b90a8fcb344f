/*
 * Hands each file question to the test's answerer when one is set; with modal test scripts active
 * and no answerer it returns "" and counts the question; otherwise Qt's open-file dialog asks.
 */
#include "FileDialogs.h"

#include "Desktop.h"

#include <QFileDialog>

namespace kova {

namespace {
OpenFileAnswerer &answererFn()
{
    static OpenFileAnswerer f;
    return f;
}
int g_unanswered = 0;
} // namespace

QString askOpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    if (answererFn()) return answererFn()(title, folder, filter);
    if (modalScriptsActive()) {
        ++g_unanswered;
        return QString();
    }
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

void setOpenFileAnswerer(OpenFileAnswerer answerer)
{
    answererFn() = std::move(answerer);
    // Setting any answerer, an empty one too, restarts the count of unanswered questions.
    g_unanswered = 0;
}

int unansweredFileDialogs() { return g_unanswered; }

} // namespace kova
