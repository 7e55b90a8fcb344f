#pragma once
// A complete temporary installation for one test case: program folder with data.mdb, the
// template folder and the help topics; KOVA_HOME and KOVA_DRIVE_A point into it.
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace kova::test {

class Installation {
public:
    Installation();
    ~Installation();
    Installation(const Installation &) = delete;
    Installation &operator=(const Installation &) = delete;

    bool ok() const { return m_ok; }
    QString path() const;
    QString file(const QString &relative) const;
    // The folder of the generated installation that the build laid out.
    static QString buildInstallation();

    // Configures a body as the bodies window would: its folder with the template's files and
    // its OrgaosCad row; with a key row and the open period when asked. Returns the folder path.
    QString addBody(const QString &sigla = QStringLiteral("P001"), const QString &pasta = QStringLiteral("10001"),
                    bool keyRow = true, const QString &periodo = QStringLiteral("200401"));
    // Opens both databases and sets the program state as start-up does for the body.
    bool openBody(const QString &sigla = QStringLiteral("P001"), const QString &pasta = QStringLiteral("10001"));
    // Runs SQL on a database file directly (fixture rows), outside the program's connections.
    static bool execOn(const QString &dbFile, const QString &sql, const QVariantList &binds = {});
    static QVariant queryOn(const QString &dbFile, const QString &sql, const QVariantList &binds = {});
    // Commits the statements (one script) into the database's log in another process that then
    // ends without closing the database, as a program killed or gone: the log keeps the commit,
    // the database file does not hold it yet. The database is put in WAL mode first.
    static bool commitInLogAndDie(const QString &dbFile, const QString &script);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    bool m_ok = false;
};

} // namespace kova::test
