#pragma once
// The seam through which windows ask for a file: the real file dialog, or in tests an answer
// given by the test.
#include <QString>
#include <functional>

class QWidget;

namespace kova {

// Asks for an existing file to open. The filter is in Qt's form ("Texto (*.txt)"). Returns the
// chosen path, or "" when the user cancelled.
QString askOpenFileName(QWidget *parent, const QString &title, const QString &folder, const QString &filter);

// Tests answer the file dialogs: the function gets the title, folder and filter and returns
// the path ("" for a cancel). An empty function restores the real dialog. In modal test mode
// with no answerer set, every question is cancelled (and counted) instead of blocking.
using OpenFileAnswerer = std::function<QString(const QString &title, const QString &folder, const QString &filter)>;
void setOpenFileAnswerer(OpenFileAnswerer answerer);
int unansweredFileDialogs();

} // namespace kova
