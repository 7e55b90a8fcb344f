// bench_startup: the program's start to its login window against a bare Qt program that shows one
// main window (startup_bare), both as whole processes, in pairs whose order alternates (program
// first in one pair, the bare program first in the next), so that the machine's load falls on
// both alike. The program runs on a copy of the build's installation with one body configured
// (no question at the start) and ends once its login window has been painted
// (KOVA_EXIT_AT_LOGIN); the bare program ends once its window has been painted.
// Prints the medians of wall and processor time (user + system) of each, the median of the pairs'
// ratios, and the load before and after.
// The platform is the environment's: QT_QPA_PLATFORM=offscreen (the default here) or, under X,
// QT_QPA_PLATFORM=xcb with DISPLAY set.
// Usage: bench_startup [pairs]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_startup: %s\n", qPrintable(what));
    std::exit(1);
}

bool copyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to)) return false;
    for (const QFileInfo &fi : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString dst = QDir(to).filePath(fi.fileName());
        if (fi.isDir() ? !copyTree(fi.absoluteFilePath(), dst) : !QFile::copy(fi.absoluteFilePath(), dst)) return false;
    }
    return true;
}

void exec(const QString &file, const QString &sql, const QVariantList &values = {})
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prep"));
        db.setDatabaseName(file);
        if (!db.open()) die(file + ": " + db.lastError().text());
        QSqlQuery q(db);
        if (!q.prepare(sql)) die(sql + ": " + q.lastError().text());
        for (int i = 0; i < values.size(); ++i) q.bindValue(i, values[i]);
        if (!q.exec()) die(sql + ": " + q.lastError().text());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prep"));
}

// A copy of the build's installation with one body, its key row stamped with this revision and a
// bimester open: the start opens it without a question and shows the login.
void prepareInstallation(const QString &home)
{
    const QString src = QStringLiteral(KOVA_INSTALL_DIR);
    if (!QDir().mkpath(home)) die("cannot make " + home);
    if (!QFile::copy(src + "/data.mdb", home + "/data.mdb")) die("cannot copy data.mdb");
    for (const char *sub : {"data", "help", "Layout", "Manuais"})
        if (!copyTree(src + u'/' + QLatin1String(sub), home + u'/' + QLatin1String(sub))) die(QStringLiteral("cannot copy ") + sub);
    const QString body = home + "/10001";
    if (!copyTree(home + "/data", body)) die("cannot copy the template");
    exec(home + "/data.mdb", QStringLiteral("DELETE FROM OrgaosCad"));
    exec(home + "/data.mdb", QStringLiteral("INSERT INTO OrgaosCad (Codigo_Lrf, Pasta_Dados) VALUES ('P001', '10001')"));
    exec(body + "/Kova.mdb", QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual) "
                                            "VALUES ('P001', '5.0', '003')"));
    exec(body + "/Kova.mdb", QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) "
                                            "VALUES ('200403', '2004-05-03', 'ABERTO')"));
}

volatile pid_t g_child = 0;
void killChild(int)
{
    if (g_child > 0) kill(g_child, SIGKILL);
}

double seconds(const timeval &t) { return t.tv_sec + t.tv_usec / 1e6; }

struct Run {
    double wall = 0, cpu = 0;
};

// One whole process: wall time from the fork to its end, and its processor time.
Run runOnce(const QByteArray &program, const QByteArray &home, const QByteArray &log)
{
    timespec t0, t1;
    clock_gettime(CLOCK_MONOTONIC, &t0);
    const pid_t pid = fork();
    if (pid < 0) die("fork");
    if (pid == 0) {
        if (!home.isEmpty()) {
            setenv("KOVA_HOME", home.constData(), 1);
            setenv("KOVA_EXIT_AT_LOGIN", "1", 1);
        }
        const int fd = open(log.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    g_child = pid;
    alarm(60);
    int status = 0;
    rusage use{};
    if (wait4(pid, &status, 0, &use) != pid) die("wait");
    alarm(0);
    g_child = 0;
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        QFile f(QString::fromLocal8Bit(log));
        f.open(QIODevice::ReadOnly);
        die(QStringLiteral("%1 ended badly (status %2):\n%3").arg(QString::fromLocal8Bit(program)).arg(status).arg(QString::fromLocal8Bit(f.readAll())));
    }
    return {(t1.tv_sec - t0.tv_sec) + (t1.tv_nsec - t0.tv_nsec) / 1e9, seconds(use.ru_utime) + seconds(use.ru_stime)};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

QByteArray load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray("?");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int pairs = argc > 1 ? std::max(1, atoi(argv[1])) : 21;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::signal(SIGALRM, killChild);
    QTemporaryDir dir;
    if (!dir.isValid()) die("temporary folder");
    const QString home = dir.filePath("kova");
    prepareInstallation(home);
    const QByteArray program = QByteArrayLiteral(KOVA_INSTALL_DIR "/kova");
    const QByteArray bare = QFile::encodeName(QCoreApplication::applicationDirPath() + "/startup_bare");
    const QByteArray log = QFile::encodeName(dir.filePath("run.log"));
    const QByteArray homeName = QFile::encodeName(home);

    std::printf("Start-up to the login window against a bare Qt main window, platform %s, %d pairs in alternating order\n",
                qgetenv("QT_QPA_PLATFORM").constData(), pairs);
    std::printf("load before: %s\n", load().constData());
    // One of each first, not counted: the files are read into the cache.
    runOnce(program, homeName, log);
    runOnce(bare, {}, log);
    std::vector<double> wallP, wallB, cpuP, cpuB, ratio, cpuRatio;
    for (int i = 0; i < pairs; ++i) {
        Run p, b;
        if (i % 2 == 0) {
            p = runOnce(program, homeName, log);
            b = runOnce(bare, {}, log);
        } else {
            b = runOnce(bare, {}, log);
            p = runOnce(program, homeName, log);
        }
        wallP.push_back(p.wall * 1e3);
        wallB.push_back(b.wall * 1e3);
        cpuP.push_back(p.cpu * 1e3);
        cpuB.push_back(b.cpu * 1e3);
        ratio.push_back(p.wall / b.wall);
        cpuRatio.push_back(p.cpu / b.cpu);
    }
    std::printf("load after:  %s\n", load().constData());
    std::printf("  program to its login window: wall median %6.1f ms, processor median %6.1f ms\n", median(wallP), median(cpuP));
    std::printf("  bare Qt main window:         wall median %6.1f ms, processor median %6.1f ms\n", median(wallB), median(cpuB));
    std::printf("  program / bare, pair by pair: wall median %.2fx (min %.2fx, max %.2fx), processor median %.2fx\n",
                median(ratio), *std::min_element(ratio.begin(), ratio.end()), *std::max_element(ratio.begin(), ratio.end()),
                median(cpuRatio));
    return 0;
}
