// A separate process in which the system refuses every new thread, as it does when a user's
// processes or the memory run out (pthread_create fails with EAGAIN): a seccomp filter makes
// clone3, and clone of a thread, fail so. The work that the program spreads on threads must still
// be done, by the calling thread, to the same result.
// Usage: thread_child <refuse|allow> report <rows>        prints the text of each report page and
//                                                         the pages printed to a PDF
//        thread_child <refuse|allow> gzip <source> <target>
// Exits 3 when the filter cannot be installed (the test is then skipped).
#include "Gzip.h"
#include "ReportPages.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPdfWriter>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__linux__) && defined(__x86_64__)
#include <cerrno>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

static bool refuseThreads()
{
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone3, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_clone, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])), // the flags' low half
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, CLONE_THREAD, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EAGAIN),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}
#else
static bool refuseThreads() { return false; }
#endif

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) return 2;
    if (std::strcmp(argv[1], "refuse") == 0 && !refuseThreads()) return 3;
    if (std::strcmp(argv[2], "gzip") == 0 && argc == 5)
        return kova::gzipFile(QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])) ? 0 : 1;
    if (std::strcmp(argv[2], "report") != 0 || argc != 4) return 2;

    // A body of many batches: a table whose rows run over many pages, every seventh row wrapping;
    // its columns without widths, so that Qt lays the rows out and the printing lays the pages'
    // documents out on its threads.
    kova::ReportDocument doc;
    doc.name = QStringLiteral("linhas.rpt");
    doc.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    doc.font = QFont(QStringLiteral("Arial"), 9);
    doc.bodyBands << QStringLiteral("<p>Abertura</p><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                    "<thead><tr><th>Linha</th><th>Texto</th></tr></thead>");
    const int rows = std::atoi(argv[3]);
    for (int i = 1; i <= rows; ++i)
        doc.bodyBands << QStringLiteral("<tr><td>Linha %1</td><td>%2</td></tr>")
                             .arg(i)
                             .arg(i % 7 ? QStringLiteral("curto") : QStringLiteral("longo ").repeated(60));
    doc.bodyBands << QStringLiteral("</table><p>Fim</p>");
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter device(&buffer);
    device.setResolution(300);
    device.setPageLayout(doc.pageLayout);
    const QStringList pages = reportPageTexts(doc, &device);
    std::fputs(pages.join(QStringLiteral("\n\f\n")).toUtf8().constData(), stdout);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    const int printed = writeReportPdf(doc, &pdf);
    std::printf("\n\f\nprinted %d pages\n", printed);
    return pages.isEmpty() || printed != pages.size() ? 1 : 0;
}
