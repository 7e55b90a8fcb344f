// mkdb: builds a SQLite database from SQL text files at build time.
//
//   mkdb OUT [-D NAME=VALUE]... [--hash NAME=PLAIN]... [--schema-from DB --tables LIST]
//        [--keep-rows TABLE]... [--page-size BYTES] [FILE.sql]...
//
// -D replaces @NAME@ in the SQL text; --hash replaces @NAME@ by the Argon2id string of PLAIN.
// --schema-from copies the CREATE TABLE and CREATE INDEX statements of the tables named in
// LIST (one per line, '#' comments) from an existing database, so that two databases built
// from the same text keep identical table definitions. --keep-rows carries the rows of a table
// of an existing OUT into the new one (the columns both have), so that a database in use keeps
// what the program wrote there (the bodies configured in an installation) when its text changes.
// --page-size sets the page size of the new file (4096 unless given): the body template takes
// large pages, so that a large blob (a photo) is written as few pages.
// Statements end with ';'.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>
#include <cstdio>
#include <sodium.h>

namespace {

[[noreturn]] void die(const QString &msg)
{
    std::fprintf(stderr, "mkdb: %s\n", qPrintable(msg));
    std::exit(1);
}

// Splits SQL text into statements on ';' outside quotes and comments.
QStringList splitStatements(const QString &text)
{
    QStringList out;
    QString cur;
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '-' && i + 1 < n && text[i + 1] == '-') {
            while (i < n && text[i] != '\n') ++i;
            cur += '\n';
            continue;
        }
        if (c == '/' && i + 1 < n && text[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(text[i] == '*' && text[i + 1] == '/')) ++i;
            ++i;
            continue;
        }
        if (c == '\'' || c == '"' || c == '[') {
            const QChar close = (c == '[') ? QChar(']') : c;
            cur += c;
            ++i;
            while (i < n) {
                cur += text[i];
                if (text[i] == close) {
                    if (close != ']' && i + 1 < n && text[i + 1] == close) { cur += text[++i]; ++i; continue; }
                    break;
                }
                ++i;
            }
            continue;
        }
        if (c == ';') {
            if (!cur.trimmed().isEmpty()) out << cur.trimmed();
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!cur.trimmed().isEmpty()) out << cur.trimmed();
    return out;
}

void exec(QSqlDatabase &db, const QString &sql, const QString &where)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        die(QStringLiteral("%1: %2\n  in: %3").arg(where, q.lastError().text(), sql.left(300)));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0) die("libsodium failed to start");
    QStringList args = app.arguments();
    args.removeFirst();
    if (args.isEmpty()) die("usage: mkdb OUT [-D NAME=VALUE] [--hash NAME=PLAIN] [--schema-from DB --tables LIST] [FILE.sql]...");
    const QString out = args.takeFirst();
    QMap<QString, QString> vars;
    QString schemaFrom, tablesFile;
    int pageSize = 4096;
    QStringList files, keepRows;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        auto takeValue = [&]() { if (args.isEmpty()) die("missing value after " + a); return args.takeFirst(); };
        if (a == "-D" || a == "--hash") {
            const QString kv = takeValue();
            const int eq = int(kv.indexOf('='));
            if (eq <= 0) die("expected NAME=VALUE after " + a);
            QString value = kv.mid(eq + 1);
            if (a == "--hash") {
                char hash[crypto_pwhash_STRBYTES];
                const QByteArray plain = value.toUtf8();
                if (crypto_pwhash_str(hash, plain.constData(), plain.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                      crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
                    die("password hashing failed");
                value = QString::fromLatin1(hash);
            }
            vars[kv.left(eq)] = value;
        } else if (a == "--schema-from") {
            schemaFrom = takeValue();
        } else if (a == "--tables") {
            tablesFile = takeValue();
        } else if (a == "--page-size") {
            bool ok = false;
            pageSize = takeValue().toInt(&ok);
            // SQLite takes a power of two from 512 to 65536.
            if (!ok || pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
                die("--page-size takes a power of two from 512 to 65536");
        } else if (a == "--keep-rows") {
            keepRows << takeValue();
        } else {
            files << a;
        }
    }

    const QString tmp = out + ".tmp";
    QFile::remove(tmp);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "out");
        db.setDatabaseName(tmp);
        if (!db.open()) die("cannot create " + tmp + ": " + db.lastError().text());
        exec(db, QStringLiteral("PRAGMA page_size=%1").arg(pageSize), "pragma");
        if (!db.transaction()) die("cannot start a transaction");

        if (!schemaFrom.isEmpty()) {
            QFile list(tablesFile);
            if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) die("cannot read " + tablesFile);
            QStringList tables;
            QTextStream ts(&list);
            while (!ts.atEnd()) {
                const QString line = ts.readLine().section('#', 0, 0).trimmed();
                if (!line.isEmpty()) tables << line;
            }
            QSqlDatabase src = QSqlDatabase::addDatabase("QSQLITE", "src");
            src.setDatabaseName(schemaFrom);
            src.setConnectOptions("QSQLITE_OPEN_READONLY");
            if (!src.open()) die("cannot open " + schemaFrom);
            QSqlQuery q(src);
            q.prepare("SELECT sql FROM sqlite_master WHERE tbl_name = ? COLLATE NOCASE AND sql IS NOT NULL "
                      "ORDER BY CASE type WHEN 'table' THEN 0 ELSE 1 END, name");
            for (const QString &t : tables) {
                q.addBindValue(t);
                if (!q.exec()) die("cannot read the schema of " + schemaFrom);
                int found = 0;
                while (q.next()) {
                    exec(db, q.value(0).toString(), t);
                    ++found;
                }
                if (!found) die("table " + t + " listed in " + tablesFile + " is not in " + schemaFrom);
            }
        }

        for (const QString &f : files) {
            QFile file(f);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) die("cannot read " + f);
            QString text = QString::fromUtf8(file.readAll());
            for (auto it = vars.cbegin(); it != vars.cend(); ++it)
                text.replace('@' + it.key() + '@', it.value());
            const QStringList stmts = splitStatements(text);
            for (const QString &s : stmts) exec(db, s, QFileInfo(f).fileName());
        }
        if (!db.commit()) die("commit failed: " + db.lastError().text());
        if (!keepRows.isEmpty() && QFileInfo(out).isFile()) {
            QSqlQuery attach(db);
            attach.prepare("ATTACH DATABASE ? AS antigo");
            attach.addBindValue(out);
            if (!attach.exec()) die("cannot read " + out + ": " + attach.lastError().text());
            if (!db.transaction()) die("cannot start a transaction");
            for (const QString &t : keepRows) {
                const auto columns = [&](const QString &schema) {
                    QStringList c;
                    QSqlQuery q(db);
                    q.prepare("SELECT name FROM pragma_table_info(?, ?)");
                    q.addBindValue(t);
                    q.addBindValue(schema);
                    if (!q.exec()) die("cannot read the columns of " + t);
                    while (q.next()) c << q.value(0).toString();
                    return c;
                };
                QStringList common;
                const QStringList old = columns("antigo");
                for (const QString &c : columns("main"))
                    if (old.contains(c, Qt::CaseInsensitive)) common << '"' + c + '"';
                if (common.isEmpty()) continue; // the table is new, or had nothing in common
                const QString list = common.join(", ");
                exec(db, QStringLiteral("INSERT OR REPLACE INTO main.\"%1\" (%2) SELECT %2 FROM antigo.\"%1\"").arg(t, list),
                     "keep " + t);
            }
            if (!db.commit()) die("commit failed: " + db.lastError().text());
            exec(db, "DETACH DATABASE antigo", "detach");
        }
        exec(db, "VACUUM", "vacuum");
        db.close();
    }
    QSqlDatabase::removeDatabase("out");
    QSqlDatabase::removeDatabase("src");
    QFile::remove(out);
    if (!QFile::rename(tmp, out)) die("cannot rename " + tmp + " to " + out);
    return 0;
}
