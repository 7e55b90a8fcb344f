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
    // Shows the topic of a context id; an unknown id shows the contents. A page (or a link to
    // one) is read only as a regular file of a page's size: anything else in its place is told
    // ("<number> - <description>", naming the file) and false returned, no window shown.
    static bool showTopic(int contextId);
    static bool showContents();
    // The page last asked for (for tests): "<id>.html" or "index.html".
    static QString lastPage();
    // Test mode: pages are recorded, no window is opened.
    static void setRecordOnly(bool on);
    static void closeWindow();
};

} // namespace kova
