#pragma once
// Help topics by context id: HTML files "<id>.html" in the program's help folder, with
// "index.html" as the table of contents, shown in one help window.
#include <QString>

namespace kova {

class HelpSystem {
public:
    // The folder that holds the topics.
    static void setHelpFolder(const QString &folder);
    static QString helpFolder();
    // Shows the topic of a context id; an unknown id shows the contents.
    static void showTopic(int contextId);
    static void showContents();
    // The page last asked for (for tests): "<id>.html" or "index.html".
    static QString lastPage();
    // Test mode: pages are recorded, no window is opened.
    static void setRecordOnly(bool on);
    static void closeWindow();
};

} // namespace kova
