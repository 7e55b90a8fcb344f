// The reports' files in one direction: each includes the headers of its own file and of the
// files below it in the order of the layers, never one above (no circle among them).
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The files of src/reports by their name without extension, lowest first.
const QStringList kOrder = {
    "BoundedCache",                                // what the process keeps
    "ReportTemplate",                              // template
    "ReportDocument", "ReportEngine", "ReportRows", // rows: read into a document, measured
    "ReportPainting", "WorkerPool", "ReportLayout", // layout: rows painted, pages placed
    "ReportPages",                                 // pages
    "ReportPreview", "Report",                     // preview and print
};

} // namespace

class TestReportLayers : public QObject {
    Q_OBJECT
private slots:
    void includesPointDown()
    {
        const QDir folder(QStringLiteral(KOVA_SOURCE_DIR "/src/reports"));
        const QStringList files = folder.entryList({"*.h", "*.cpp"}, QDir::Files, QDir::Name);
        QVERIFY(files.contains("ReportEngine.cpp"));
        static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"/]+)\\.h\""),
                                                QRegularExpression::MultilineOption);
        QStringList wrong;
        for (const QString &file : files) {
            const QString unit = QFileInfo(file).completeBaseName();
            const qsizetype rank = kOrder.indexOf(unit);
            if (rank < 0) {
                wrong << QStringLiteral("%1 is in no layer").arg(file);
                continue;
            }
            QFile f(folder.filePath(file));
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(f.readAll());
            for (auto it = include.globalMatch(text); it.hasNext();) {
                const QString header = it.next().captured(1);
                if (!folder.exists(header + ".h")) continue; // a library below
                if (kOrder.indexOf(header) > rank) wrong << QStringLiteral("%1 includes %2.h, above it").arg(file, header);
            }
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("; ")));
    }
};

KOVA_TEST_CLASS(TestReportLayers)

#include "test_layers.moc"
