// Report engine (templates, filling, formats, pages, outputs).
#include "Arquivos.h"
#include "DiscoCheio.h"
#include "Environment.h"
#include "Failure.h"
#include "Gzip.h"
#include "Messages.h"
#include "PaginasPdf.h"
#include "Report.h"
#include "ReportLayout.h"
#include "ReportPages.h"
#include "ReportPreview.h"
#include "ReportRows.h"
#include "SafeWrite.h"
#include "TestMain.h"
#include "Threads.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QScreen>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>
#include <QPdfWriter>
#include <QPrinter>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <tuple>

using namespace kova;
using test::readAll;
using test::writeText;

namespace {

// A body of many layout batches: a table whose rows run over many pages, every seventh wrapping.
// Without the columns' widths the rows are laid out by Qt (their pages drawn from its layout).
ReportDocument documentoDeLinhas(int linhas, bool larguras = true)
{
    ReportDocument doc;
    doc.name = "linhas.rpt";
    doc.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    doc.font = QFont("Arial", 9);
    doc.bodyBands << QStringLiteral("<p>Abertura</p><table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                    "<thead><tr><th%1>Linha</th><th%2>Texto</th></tr></thead>")
                         .arg(larguras ? " width=\"20%\"" : "", larguras ? " width=\"80%\"" : "");
    for (int i = 1; i <= linhas; ++i)
        doc.bodyBands << QString("<tr><td>Linha %1</td><td>%2</td></tr>").arg(i).arg(i % 7 ? QString("curto") : QString("longo ").repeated(60));
    doc.bodyBands << "</table><p>Fim</p>";
    return doc;
}

// Ctrl+P on the preview with the print dialog's choices: the printer's orientation, its range
// (pages from..to, or the current page), to the PDF file given; the file's pages read back.
QList<test::PaginaPdf> imprimeDaPrevia(QDialog &previa, const QString &pdf, QPageLayout::Orientation orientacao,
                                       QPrinter::PrintRange faixa, int de = 0, int ate = 0, bool *atualOferecida = nullptr)
{
    QFile::remove(pdf);
    queueModalScript([=](QDialog &dialogo) {
        auto *impressao = qobject_cast<QPrintDialog *>(&dialogo);
        QVERIFY(impressao);
        if (atualOferecida) *atualOferecida = impressao->testOption(QAbstractPrintDialog::PrintCurrentPage);
        QPrinter *printer = impressao->printer();
        printer->setOutputFileName(pdf);
        printer->setPageOrientation(orientacao);
        printer->setPrintRange(faixa);
        if (faixa == QPrinter::PageRange) printer->setFromTo(de, ate);
        impressao->done(QDialog::Accepted);
    });
    // The preview has the keys, as the window manager gives them to a window shown and back
    // when the dialog closes.
    QApplication::setActiveWindow(&previa);
    QTest::keyClick(&previa, Qt::Key_P, Qt::ControlModifier);
    QApplication::setActiveWindow(&previa);
    return test::paginasPdf(readAll(pdf));
}

// A text as a page shows it: where its baseline begins on the device, in what font.
struct TextoDesenhado {
    QPointF onde;
    QString texto, fonte;
    bool operator<(const TextoDesenhado &o) const
    {
        return std::make_tuple(onde.y(), onde.x(), texto) < std::make_tuple(o.onde.y(), o.onde.x(), o.texto);
    }
    bool operator==(const TextoDesenhado &o) const
    {
        return qAbs(onde.x() - o.onde.x()) < 1e-6 && qAbs(onde.y() - o.onde.y()) < 1e-6 && texto == o.texto && fonte == o.fonte;
    }
};

// A device of the pages' resolution that keeps the texts drawn on it that its clip lets show
// (Qt draws the rows beside a slice of a page, and cuts them away).
class TextosNaPagina : public QPaintDevice {
public:
    explicit TextosNaPagina(int dpi) : m_dpi(dpi) {}
    QPaintEngine *paintEngine() const override { return &m_motor; }
    QList<TextoDesenhado> textos() const
    {
        QList<TextoDesenhado> t = m_motor.textos;
        std::sort(t.begin(), t.end());
        return t;
    }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_dpi;
        case PdmWidth:
        case PdmHeight:
            return 1 << 20;
        case PdmWidthMM:
        case PdmHeightMM:
            return int((1 << 20) * 25.4 / m_dpi);
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    struct Motor : QPaintEngine {
        Motor() : QPaintEngine(AllFeatures) {}
        QList<TextoDesenhado> textos;
        bool begin(QPaintDevice *) override { return true; }
        bool end() override { return true; }
        Type type() const override { return User; }
        void updateState(const QPaintEngineState &) override {}
        void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
        void drawPath(const QPainterPath &) override {}
        void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF &p, const QTextItem &item) override
        {
            if (painter()->hasClipping() && !painter()->clipPath().contains(p)) return;
            textos.append({painter()->deviceTransform().map(p), item.text(), item.font().toString()});
        }
    };
    mutable Motor m_motor;
    const int m_dpi;
};

// The texts page i (from 0) shows, its bands and its body.
QList<TextoDesenhado> textosDaPagina(ReportPages &pages, int pagina)
{
    TextosNaPagina dispositivo(pages.resolution());
    QPainter p(&dispositivo);
    pages.drawPage(&p, pagina);
    p.end();
    return dispositivo.textos();
}

// The body of page i drawn on a picture of its own size, a device pixel to a pixel.
QImage corpoDaPagina(ReportPages &pages, int pagina)
{
    const QRect area = pages.pageLayout().paintRectPixels(pages.resolution());
    QImage imagem(area.size(), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    pages.layout().drawPage(&p, pagina);
    return imagem;
}

QStringList paginas(const ReportDocument &doc)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    QPdfWriter device(&buf);
    device.setResolution(300);
    device.setPageLayout(doc.pageLayout);
    return reportPageTexts(doc, &device);
}


const char *kLancamentos = R"(## Sample template: entries grouped by account, with totals.
[report]
title = Lançamentos
page = A4 portrait
margins = 15 12 15 12
font = Arial 9

[source]
SELECT Linha, Conta, Historico, Valor, Data, Periodo, Taxa FROM lancamentos WHERE Conta <> :contaExcluida

[order]
Conta, Linha

[formulas]
for_orgao = Órgão não informado
for_periodo

[parameters]
contaExcluida

[page-header]
<p>{{=for_orgao}} - {{#title}} - Página {{#page}} de {{#pages}}</p>

[report-header]
<table width="100%">

[group-header Conta]
<tr><td colspan="4"><b>Conta {{Conta}}</b></td></tr>

[detail]
<tr><td>{{Historico}}</td><td>{{Data|date}}</td><td>{{Periodo|period}}</td><td align="right">{{Valor|money}}</td></tr>

[group-footer Conta]
<tr><td colspan="3">Total da conta {{Conta}} ({{#count}} lançamentos)</td><td align="right">{{sum Valor|money}}</td></tr>

[report-footer]
<tr><td colspan="3">Total geral</td><td align="right">{{sum Valor|money}}</td></tr>
</table>
<p>Taxa: {{sum Taxa|number:2}}</p>

[page-footer]
<p>Período {{=for_periodo}} - emitido em {{#date}}</p>
)";

} // namespace


// A body of one table of the given opening tag and heading and of the given rows, with what
// comes before and after it.
QStringList corpoDeTabela(const QString &antes, const QString &abertura, const QStringList &linhas, const QString &depois)
{
    return QStringList{antes + abertura} + linhas + QStringList{QStringLiteral("</table>") + depois};
}

const QString kTabela4 = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                                        "<thead><tr bgcolor=\"#E0E0E0\"><th width=\"15%\">Código</th><th width=\"35%\">Descrição</th>"
                                        "<th width=\"30%\">Observação</th><th width=\"20%\">Valor</th></tr></thead>");

// Rows of every kind the layout measures: faces, alignment, entities, blanks, line breaks, spans.
QStringList linhasVariadas(int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i) {
        switch (i % 7) {
        case 0:
            rows << QStringLiteral("<tr><td>%1</td><td>Texto simples da linha %1</td><td align=\"right\">1.234,%1</td><td align=\"center\">x</td></tr>").arg(i);
            break;
        case 1:
            rows << QStringLiteral("<tr style=\"font-weight:bold\" bgcolor=\"#EEEEEE\"><td>%1</td><td>Linha em negrito com um texto que "
                                   "passa da largura da sua coluna e quebra em duas ou três linhas</td><td align=\"right\">9,99</td><td></td></tr>")
                        .arg(i);
            break;
        case 2:
            rows << QStringLiteral("<tr><td><b>%1</b></td><td>Ações &amp; serviços &lt;urbanos&gt; &quot;gerais&quot;   com   brancos   "
                                   "</td><td><b>Total</b> parcial de <b>itens vencidos</b> com um texto longo que quebra</td><td></td></tr>")
                        .arg(i);
            break;
        case 3:
            rows << QStringLiteral("<tr style=\"font-weight:normal\"><td>   %1</td><td>Primeira linha<br>Segunda linha<br>Terceira</td>"
                                   "<td>çãõéü ÁÉÍ ñ ß ÿ e\u00A0um\u00A0espaço\u00A0duro</td><td align=\"left\">fim</td></tr>")
                        .arg(i);
            break;
        case 4:
            rows << QStringLiteral("<tr bgcolor=\"#F4F4F4\"><td colspan=\"2\"><b>Grupo %1</b> - descrição do grupo, longa, que ocupa duas "
                                   "colunas e ainda quebra uma vez</td><td colspan=\"2\" align=\"right\">soma</td></tr>")
                        .arg(i);
            break;
        case 5:
            rows << QStringLiteral("<tr><td>%1</td><td>%2</td><td></td><td>z</td></tr>").arg(i).arg(QStringLiteral("palavra ").repeated(i % 40));
            break;
        default:
            rows << QStringLiteral("<tr><td>%1</td><td>último</td><td>Fornecedor %1 Ltda</td><td></td></tr>").arg(i);
        }
    }
    return rows;
}

class TestReportEngine : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;

    // A template of a table of so many rows, every seventh wrapping, with page numbers; on the
    // page given ("A4 landscape"), else on the default one.
    QString relatorioDeLinhas(int rows, const QString &page = QString())
    {
        const QString table = QStringLiteral("linhas%1").arg(rows);
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (n INTEGER, texto TEXT)").arg(table))) return {};
        if (!q.exec(QStringLiteral("DELETE FROM %1").arg(table))) return {};
        m_db.transaction();
        q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?)").arg(table));
        for (int i = 1; i <= rows; ++i) {
            q.bindValue(0, i);
            q.bindValue(1, i % 7 ? QString("curto") : QString("longo ").repeated(60));
            q.exec();
        }
        m_db.commit();
        return writeText(m_dir.filePath(table + QString(page).remove(u' ') + ".rpt"),
                         QStringLiteral("[report]\ntitle = Linhas\n%2[source]\nSELECT n, texto FROM %1\n[order]\nn\n"
                                        "[page-header]\n<p>Página {{#page}} de {{#pages}}</p>\n"
                                        "[report-header]\n<table width=\"100%\" border=\"1\" cellspacing=\"0\">"
                                        "<thead><tr><th width=\"20%\">Linha</th><th width=\"80%\">Texto</th></tr></thead>\n"
                                        "[detail]\n<tr><td>Linha {{n}}</td><td>{{texto}}</td></tr>\n"
                                        "[report-footer]\n</table>\n")
                             .arg(table, page.isEmpty() ? QString() : QStringLiteral("page = %1\n").arg(page)));
    }

    // The pages of a report laid out on A4 paper in that orientation.
    int paginasNoPapel(const QString &path, QPageLayout::Orientation orientacao)
    {
        Report r(m_db);
        if (!r.open(path)) return -1;
        const auto doc = r.fill();
        if (!doc) return -1;
        QPrinter printer(QPrinter::HighResolution);
        QPageLayout pagina = doc->pageLayout;
        pagina.setOrientation(orientacao);
        printer.setPageLayout(pagina);
        ReportPages pages(*doc, &printer);
        return pages.ok() && pages.layout().finish() ? pages.layout().pageCount() : -1;
    }

private slots:
    void initTestCase()
    {
        m_db = QSqlDatabase::addDatabase("QSQLITE", "reports");
        m_db.setDatabaseName(m_dir.filePath("r.db"));
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE lancamentos (Linha INTEGER, Conta TEXT, Historico TEXT, Valor INTEGER, "
                       "Data TEXT, Periodo TEXT, Taxa REAL)"));
        QVERIFY(q.prepare("INSERT INTO lancamentos VALUES (?, ?, ?, ?, ?, ?, ?)"));
        const QVariantList rows[] = {
            {1, "A", "Água & esgoto <pago>", 12345600LL, "2004-03-05", "200402", 1.25},
            {2, "A", "Luz", 100LL, "2004-04-30", "200402", 0.5},
            {3, "B", "D'Ávila", -5000000LL, "2004-01-01", "200401", QVariant()},
            {4, "C", "Excluída", 10000LL, "2004-01-01", "200401", 1.0},
        };
        for (const auto &r : rows) {
            for (int i = 0; i < r.size(); ++i) q.bindValue(i, r[i]);
            QVERIFY(q.exec());
        }
        setClock([] { return QDateTime(QDate(2004, 5, 10), QTime(14, 30)); });
    }
    void cleanupTestCase()
    {
        setClock({});
        setReportSink({});
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase("reports");
    }

    void formats_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("money") << QVariant(12345600LL) << "money" << "1.234,56";
        QTest::newRow("money negative") << QVariant(-5000000LL) << "money" << "-500,00";
        QTest::newRow("money null") << QVariant() << "money" << "0,00";
        QTest::newRow("amount") << QVariant(-5000000LL) << "amount" << "-500,00";
        QTest::newRow("amount null") << QVariant() << "amount" << "";
        QTest::newRow("number 2") << QVariant(1234567.891) << "number:2" << "1.234.567,89";
        QTest::newRow("number 0") << QVariant(2.5) << "number:0" << "3";
        QTest::newRow("percent") << QVariant(15.456) << "percent" << "15,46";
        QTest::newRow("int") << QVariant(32768) << "int" << "32768";
        QTest::newRow("date") << QVariant("2004-02-29") << "date" << "29/02/2004";
        QTest::newRow("date empty") << QVariant("") << "date" << "";
        QTest::newRow("period") << QVariant("200403") << "period" << "03/2004";
        QTest::newRow("upper") << QVariant("órgão") << "upper" << "ÓRGÃO";
        QTest::newRow("text null") << QVariant() << "text" << "";
    }
    void formats()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(formatReportValue(value, format), text);
    }

    void templateErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fragment");
        const QString src = "[source]\nSELECT 1 AS x\n";
        QTest::newRow("no source") << "[detail]\n{{x}}\n" << "[source]";
        QTest::newRow("no detail") << src << "[detail]";
        QTest::newRow("not a select") << "[source]\nDELETE FROM t\n[detail]\nx\n" << "SELECT";
        QTest::newRow("unknown section") << src + "[detalhe]\nx\n[detail]\n" << "[detalhe]";
        QTest::newRow("undeclared formula") << src + "[detail]\n{{=for_x}}\n" << "for_x";
        QTest::newRow("undeclared parameter") << src + "[detail]\n{{?pX}}\n" << "pX";
        QTest::newRow("field in page header") << src + "[page-header]\n{{x}}\n[detail]\n" << "'x'";
        QTest::newRow("sum in detail") << src + "[detail]\n{{sum x}}\n" << "rodapé";
        QTest::newRow("page number in body") << src + "[detail]\n{{#page}}\n" << "página";
        QTest::newRow("unknown format") << src + "[detail]\n{{x|moeda}}\n" << "moeda";
        QTest::newRow("bad placeholder") << src + "[detail]\n{{x y}}\n" << "{{x y}}";
        QTest::newRow("bad margins") << "[report]\nmargins = 1 2\n" + src + "[detail]\n" << "margens";
        QTest::newRow("bad order") << src + "[order]\nx; DROP\n[detail]\n" << "ordem";
    }
    void templateErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, fragment);
        ReportTemplate t;
        Err().clear();
        QVERIFY(!ReportTemplate::parse(text, "t.rpt", &t));
        QVERIFY2(Err().description.contains(fragment), qPrintable(Err().description));
        QVERIFY(Err().description.contains("t.rpt"));
    }

    // Groups, totals, formats, formulas by name and a bound parameter in the query.
    void documentedExampleLoads()
    {
        // The example of the format guide must stay a valid template.
        QFile doc(QStringLiteral(KOVA_SOURCE_DIR "/docs/reports.md"));
        QVERIFY(doc.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString texto = QString::fromUtf8(doc.readAll());
        const qsizetype inicio = texto.indexOf(QStringLiteral("```\n## Annex IV"));
        QVERIFY(inicio >= 0);
        const qsizetype fim = texto.indexOf(QStringLiteral("```"), inicio + 3);
        ReportTemplate t;
        QVERIFY2(ReportTemplate::parse(texto.mid(inicio + 4, fim - inicio - 4), QStringLiteral("exemplo"), &t),
                 qPrintable(Err().description));
    }

    void fillsGroupsAndTotals()
    {
        const QString path = writeText(m_dir.filePath("lanc.rpt"), kLancamentos);
        Report r(m_db);
        QVERIFY2(r.open(path), qPrintable(Err().description));
        QVERIFY(r.setFormula("for_periodo", "02/2004"));
        QVERIFY(r.setParameter("contaExcluida", "C"));
        auto doc = r.fill();
        QVERIFY2(doc.has_value(), qPrintable(Err().description));
        QCOMPARE(doc->rows, 3);
        const QString body = doc->bodyText();
        const QStringList expected = {
            "Conta A", "Água & esgoto <pago>", "05/03/2004", "02/2004", "1.234,56", "Luz", "30/04/2004", "0,01",
            "Total da conta A (2 lançamentos)", "1.234,57", "Conta B", "D'Ávila", "-500,00",
            "Total da conta B (1 lançamentos)", "Total geral", "734,57", "Taxa: 1,75"};
        qsizetype at = 0;
        for (const QString &e : expected) {
            const qsizetype found = body.indexOf(e, at);
            QVERIFY2(found >= 0, qPrintable(QString("'%1' not found in order in:\n%2").arg(e, body)));
            at = found + e.size();
        }
        QVERIFY(!body.contains("Excluída"));
        // The default formula value, the title and page numbers in the bands.
        QCOMPARE(doc->pageHeaderText(2, 3), QString("Órgão não informado - Lançamentos - Página 2 de 3"));
        QCOMPARE(doc->pageFooterText(1, 1), QString("Período 02/2004 - emitido em 10/05/2004"));
    }

    // A total that leaves the range of the amounts fails the report instead of printing a number
    // wrapped around, and the failure names the report.
    void totalOutOfRangeFailsTheReport()
    {
        const QString path = writeText(m_dir.filePath("lanc.rpt"), kLancamentos);
        QSqlQuery q(m_db);
        QVERIFY(q.exec("INSERT INTO lancamentos VALUES (8, 'Z', 'Grande', 9223372036854760000, '2004-01-01', '200401', 0)"));
        QVERIFY(q.exec("INSERT INTO lancamentos VALUES (9, 'Z', 'Grande', 9223372036854760000, '2004-01-01', '200401', 0)"));
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.setParameter("contaExcluida", "x"));
        const auto doc = r.fill();
        QVERIFY(q.exec("DELETE FROM lancamentos WHERE Conta = 'Z'"));
        QVERIFY(!doc.has_value());
        QCOMPARE(Err().number, 6);
        QCOMPARE(Err().description, QStringLiteral("Soma dos valores do relatório 'Lançamentos' fora da faixa de valores aceita."));
    }

    void selectionIsBound()
    {
        const QString path = writeText(m_dir.filePath("lanc.rpt"), kLancamentos);
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.setParameter("contaExcluida", "x"));
        QVERIFY(r.select("Historico", "D'Ávila"));
        auto doc = r.fill();
        QVERIFY2(doc.has_value(), qPrintable(Err().description));
        QCOMPARE(doc->rows, 1);
        QVERIFY(doc->bodyText().contains("D'Ávila"));
        QVERIFY(!r.select("Historico = '' OR 1", 1));
    }

    void namesAreChecked()
    {
        const QString path = writeText(m_dir.filePath("lanc.rpt"), kLancamentos);
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(!r.setFormula("for_inexistente", "x"));
        QVERIFY(Err().description.contains("for_inexistente"));
        QVERIFY(!r.setParameter("pOutro", 1));
        QVERIFY(!r.fill().has_value()); // contaExcluida not given
        QVERIFY(Err().description.contains("contaExcluida"));

        const QString bad = writeText(m_dir.filePath("bad.rpt"), "[source]\nSELECT Conta FROM lancamentos\n[detail]\n{{Saldo}}\n");
        Report b(m_db);
        QVERIFY(b.open(bad));
        QVERIFY(!b.fill().has_value());
        QVERIFY(Err().description.contains("Saldo"));

        Report missing(m_db);
        QVERIFY(!missing.open(m_dir.filePath("nao_existe.rpt")));
        QVERIFY(Err().description.contains("nao_existe.rpt"));
    }

    // Many rows run over several pages; every page carries its own number and the total.
    void pagesAndPdf()
    {
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE muitas (n INTEGER)"));
        QVERIFY(q.exec("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 400) "
                       "INSERT INTO muitas SELECT n FROM s"));
        const QString path = writeText(m_dir.filePath("muitas.rpt"),
                                       "[report]\ntitle = Muitas\n[source]\nSELECT n FROM muitas\n[order]\nn DESC\n"
                                       "[page-header]\n<p>Página {{#page}} de {{#pages}}</p>\n"
                                       "[report-header]\n<table>\n[detail]\n<tr><td>Linha {{n}}</td></tr>\n"
                                       "[report-footer]\n</table>\n[page-footer]\n<p>fim da página {{#page}}</p>\n");
        Report r(m_db);
        QVERIFY(r.open(path));
        auto doc = r.fill();
        QVERIFY(doc.has_value());
        QCOMPARE(doc->rows, 400);
        QVERIFY2(doc->bodyText().trimmed().startsWith("Linha 400"), qPrintable(doc->bodyText().left(40)));
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        const int pages = writeReportPdf(*doc, &buf);
        QVERIFY2(pages > 3, qPrintable(QString::number(pages)));
        QVERIFY(buf.data().startsWith("%PDF"));
        QCOMPARE(doc->pageHeaderText(pages, pages), QString("Página %1 de %1").arg(pages));
        // The PDF's pages read back: each with its page band, its rows and its footer.
        const QList<test::PaginaPdf> lidas = test::paginasPdf(buf.data());
        QCOMPARE(lidas.size(), pages);
        QCOMPARE(lidas[0].tamanho, QSizeF(595, 842));
        QVERIFY2(lidas[0].texto.startsWith(QStringLiteral("Página1de%1Linha400Linha399").arg(pages)), qPrintable(lidas[0].texto));
        QVERIFY2(lidas[pages - 1].texto.endsWith(QStringLiteral("Linha1fimdapágina%1").arg(pages)), qPrintable(lidas[pages - 1].texto));
    }

    // Pages are laid out one by one: every row lands on exactly one page, in order, each page
    // that continues the table repeats its heading, and the pages grow with the rows. The rows
    // are enough for the body to be laid out in several batches.
    void pageByPageLayout_data()
    {
        QTest::addColumn<int>("rows");
        QTest::newRow("one page") << 5;
        QTest::newRow("several batches") << 600;
    }
    void pageByPageLayout()
    {
        QFETCH(int, rows);
        QSqlQuery q(m_db);
        QVERIFY(q.exec("DROP TABLE IF EXISTS paginas"));
        QVERIFY(q.exec("CREATE TABLE paginas (n INTEGER, texto TEXT)"));
        QVERIFY(m_db.transaction());
        QVERIFY(q.prepare("INSERT INTO paginas VALUES (?, ?)"));
        for (int i = 1; i <= rows; ++i) {
            // Every seventh row wraps over three lines.
            q.bindValue(0, i);
            q.bindValue(1, i % 7 ? QString("curto") : QString("longo ").repeated(60));
            QVERIFY(q.exec());
        }
        QVERIFY(m_db.commit());
        const QString path = writeText(m_dir.filePath("paginas.rpt"),
                                       "[report]\ntitle = Páginas\npage = A4 portrait\n[source]\nSELECT n, texto FROM paginas\n"
                                       "[order]\nn\n[page-header]\n<p>Página {{#page}} de {{#pages}}</p>\n"
                                       "[report-header]\n<p>Abertura do relatório</p>\n"
                                       "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                       "<thead><tr><th width=\"20%\">Cabeçalho</th><th width=\"80%\">Texto</th></tr></thead>\n"
                                       "[detail]\n<tr><td>Linha {{n}}</td><td>{{texto}}</td></tr>\n"
                                       "[report-footer]\n</table>\n<p>Fim do relatório com {{#count}} linhas</p>\n");
        Report r(m_db);
        QVERIFY2(r.open(path), qPrintable(Err().description));
        auto doc = r.fill();
        QVERIFY2(doc.has_value(), qPrintable(Err().description));
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter device(&buf);
        device.setResolution(300);
        device.setPageLayout(doc->pageLayout);
        const QStringList pages = reportPageTexts(*doc, &device);
        QVERIFY(!pages.isEmpty());
        int next = 1;
        for (int p = 0; p < pages.size(); ++p) {
            const QStringList lines = pages[p].split('\n');
            if (p == 0) {
                QCOMPARE(lines.value(0), QString("Abertura do relatório"));
                QCOMPARE(lines.value(1), QString("Cabeçalho"));
            } else {
                QCOMPARE(lines.value(0), QString("Cabeçalho")); // the table's heading again
            }
            QCOMPARE(lines.count("Cabeçalho"), 1);
            for (const QString &l : lines) {
                if (!l.startsWith("Linha ")) continue;
                QCOMPARE(l, QString("Linha %1").arg(next)); // each row once, in order
                ++next;
            }
        }
        QCOMPARE(next, rows + 1);
        QVERIFY2(pages.last().endsWith(QString("Fim do relatório com %1 linhas").arg(rows)), qPrintable(pages.last().right(300)));
        if (rows > 100) QVERIFY2(pages.size() > rows / 60, qPrintable(QString::number(pages.size())));
        QCOMPARE(writeReportPdf(*doc, &buf), int(pages.size()));
    }

    // The system refuses threads to the printing (every one, or some among others): the calling
    // thread lays out the pages that no thread took, and every page is printed, instead of
    // waiting for a thread that never started. (Rows laid out by Qt: their pages' documents are
    // laid out on the threads.)
    void printingWithThreadsRefused_data()
    {
        QTest::addColumn<QString>("recusas"); // one letter per start, repeated: R refused, S started
        QTest::newRow("every thread") << "R";
        QTest::newRow("the second") << "SRSSSSSSSSSSSSSS";
        QTest::newRow("every other") << "SR";
    }
    void printingWithThreadsRefused()
    {
        QFETCH(QString, recusas);
        const ReportDocument doc = documentoDeLinhas(3000, false);
        const int esperadas = int(paginas(doc).size());
        QVERIFY(esperadas > 40);
        int inicio = 0, recusados = 0;
        setThreadRefusal([&] {
            const bool recusa = recusas[inicio++ % recusas.size()] == u'R';
            recusados += recusa;
            return recusa;
        });
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        const int impressas = writeReportPdf(doc, &buf);
        setThreadRefusal({});
        if (QThread::idealThreadCount() > 2) QVERIFY(recusados > 0);
        QCOMPARE(impressas, esperadas);
    }

    // Which bands are plain rows, measured without laying them out, and which are laid out by Qt.
    void plainRows_data()
    {
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("columns"); // -1: not a plain row
        QTest::addColumn<bool>("boldRow");
        QTest::newRow("plain cells") << "<tr><td>a</td><td align=\"right\">1,00</td></tr>" << 2 << false;
        QTest::newRow("blanks around, colour, weight")
            << "\n  <tr bgcolor=\"#E0E0E0\" style=\"font-weight:bold\"><td>x</td></tr>\n" << 1 << true;
        QTest::newRow("normal weight") << "<tr style=\"font-weight: normal;\"><td>x</td></tr>" << 1 << false;
        QTest::newRow("bold runs and a line break") << "<tr><td><b>Obra</b>: escola<br>Objetivo: x</td></tr>" << 1 << false;
        QTest::newRow("span and padding") << "<tr><td colspan=\"3\" style=\"padding-left:20px\">x</td><td>y</td></tr>" << 4 << false;
        QTest::newRow("entities") << "<tr><td>a &amp; b &lt;c&gt; &quot;d&quot; &#39;e&#39;</td></tr>" << 1 << false;
        QTest::newRow("empty cells") << "<tr><td></td><td> </td></tr>" << 2 << false;
        QTest::newRow("heading cell") << "<tr><th>x</th></tr>" << -1 << false;
        QTest::newRow("width") << "<tr><td width=\"10%\">x</td></tr>" << -1 << false;
        QTest::newRow("vertical alignment") << "<tr><td valign=\"top\">x</td></tr>" << -1 << false;
        QTest::newRow("cell over two rows") << "<tr><td rowspan=\"2\">x</td></tr>" << -1 << false;
        QTest::newRow("italic") << "<tr><td><i>x</i></td></tr>" << -1 << false;
        QTest::newRow("font") << "<tr><td><font size=\"+1\">x</font></td></tr>" << -1 << false;
        QTest::newRow("empty bold") << "<tr><td><b></b></td></tr>" << -1 << false;
        QTest::newRow("bold in bold") << "<tr><td><b>a<b>b</b></b></td></tr>" << -1 << false;
        QTest::newRow("break at the end") << "<tr><td>a<br></td></tr>" << -1 << false;
        QTest::newRow("blank after a break") << "<tr><td>a<br> b</td></tr>" << -1 << false;
        QTest::newRow("blanks on both sides of a tag") << "<tr><td>a <b> b</b></td></tr>" << -1 << false;
        QTest::newRow("other entity") << "<tr><td>a&nbsp;b</td></tr>" << -1 << false;
        QTest::newRow("beyond Latin-1") << "<tr><td>10 €</td></tr>" << -1 << false;
        QTest::newRow("soft hyphen") << "<tr><td>a\u00ADb</td></tr>" << -1 << false;
        QTest::newRow("two rows") << "<tr><td>a</td></tr><tr><td>b</td></tr>" << -1 << false;
        QTest::newRow("a row and the table's end") << "<tr><td>a</td></tr></table>" << -1 << false;
        QTest::newRow("unquoted attribute") << "<tr><td align=right>a</td></tr>" << -1 << false;
        QTest::newRow("other weight") << "<tr style=\"font-weight:600\"><td>x</td></tr>" << -1 << false;
        QTest::newRow("other style") << "<tr><td style=\"color:red\">x</td></tr>" << -1 << false;
    }
    void plainRows()
    {
        QFETCH(QString, band);
        QFETCH(int, columns);
        QFETCH(bool, boldRow);
        bool bold = !boldRow;
        std::vector<PlainCell> cells;
        const bool plain = parsePlainRow(band, &bold, &cells);
        QCOMPARE(plain, columns >= 0);
        if (!plain) return;
        int spanned = 0;
        for (const PlainCell &c : cells) spanned += c.span;
        QCOMPARE(spanned, columns);
        QCOMPARE(bold, boldRow);
    }

    // The pages of a body placed from its measured rows are the pages Qt's layout of the whole
    // body makes: the same slices of the same batches, the same texts; and each page drawn puts
    // every measured row where it was measured. On a PDF writer and on a printer of finer
    // resolution.
    void measuredPagesMatchQt_data()
    {
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<int>("measured"); // 1: some batch is measured, 0: none, -1: either
        const QString tabela2 = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                               "<thead><tr><th width=\"20%\">Linha</th><th width=\"80%\">Texto</th></tr></thead>");
        QStringList simples, recuos, largas, latinas, altas, vazias;
        for (int i = 1; i <= 400; ++i)
            simples << QStringLiteral("<tr><td>Linha %1</td><td>%2</td></tr>").arg(i).arg(i % 7 ? QString("curto") : QString("longo ").repeated(60));
        for (int i = 1; i <= 200; ++i) {
            recuos << QStringLiteral("<tr style=\"font-weight:%1\"><td style=\"padding-left:%2px\">Item %3 de uma demonstração com "
                                     "texto que quebra na coluna estreita</td><td align=\"right\">%3,00</td><td align=\"right\">1,5</td>"
                                     "<td align=\"right\">2</td></tr>")
                          .arg(i % 5 ? "normal" : "bold")
                          .arg(i % 4 * 10)
                          .arg(i);
            largas << (i == 25 ? QStringLiteral("<tr><td>%1</td><td>x</td><td>%2</td><td>y</td></tr>").arg(i).arg(QString("X").repeated(90))
                                    : QStringLiteral("<tr><td>%1</td><td>Descrição %1</td><td>obs</td><td>1,00</td></tr>").arg(i));
            latinas << QStringLiteral("<tr><td>%1</td><td>%2</td><td>obs</td><td>1,00</td></tr>")
                           .arg(i)
                           .arg(i % 9 ? QStringLiteral("Descrição comum") : QStringLiteral("Valor em € — travessão"));
            altas << QStringLiteral("<tr><td>Linha %1</td><td>%2</td></tr>").arg(i).arg(i == 77 ? QString("palavra ").repeated(3000) : QString("curta"));
        }
        for (int i = 201; i <= 800; ++i) largas << QStringLiteral("<tr><td>%1</td><td>Descrição %1</td><td>obs</td><td>1,00</td></tr>").arg(i);
        for (int i = 1; i <= 8; ++i) vazias << QStringLiteral("<tr><td>%1</td><td></td></tr>").arg(i);
        QTest::newRow("plain rows, some wrapping") << corpoDeTabela("<p>Antes</p>", tabela2, simples, "<p>Depois</p>") << 1;
        // (Blanks after the rows, as templates leave them: Qt makes a paragraph of those after a
        // last row with text.)
        QTest::newRow("plain rows, blanks after them")
            << corpoDeTabela("<p>Antes</p>\n", tabela2 + u'\n', QStringList(simples).replaceInStrings("</tr>", "</tr>\n"), "\n<p>Depois</p>\n")
            << 1;
        QTest::newRow("faces, entities, breaks, spans")
            << corpoDeTabela("<p>Abertura</p>", kTabela4, linhasVariadas(300).replaceInStrings("</tr>", "</tr>\n"), "\n<p>Fim do relatório</p>")
            << 1;
        QTest::newRow("indented cells")
            << corpoDeTabela("", QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>"
                                                "<th width=\"55%\">Especificação</th><th width=\"15%\">A</th><th width=\"15%\">B</th>"
                                                "<th width=\"15%\">C</th></tr></thead>"),
                             recuos, "")
            << 1;
        QTest::newRow("a word wider than its column") << corpoDeTabela("", kTabela4, largas, "") << 1;
        // Words wider than their columns in every batch, which the document breaks anywhere.
        QStringList numeros;
        for (int i = 1; i <= 300; ++i)
            numeros << QStringLiteral("<tr><td>PROCESSO%1/2004-A</td><td>Descrição %1</td><td>%2</td><td align=\"right\">%1,00</td></tr>")
                           .arg(i, 6, 10, QLatin1Char('0'))
                           .arg(i % 3 ? QStringLiteral("obs") : QStringLiteral("observação que quebra em mais de uma linha na coluna"));
        const QString estreita = QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>"
                                                "<th width=\"6%\">Número</th><th width=\"44%\">Descrição</th><th width=\"40%\">Observação</th>"
                                                "<th width=\"10%\">Valor</th></tr></thead>");
        QTest::newRow("words wider than their columns in every row") << corpoDeTabela("<p>Antes</p>", estreita, numeros, "<p>Fim</p>") << 1;

        QTest::newRow("characters beyond Latin-1") << corpoDeTabela("", kTabela4, latinas, "") << 1;
        QTest::newRow("a row taller than a page") << corpoDeTabela("", tabela2, altas, "<p>Fim</p>") << 1;
        QTest::newRow("an empty last cell before the table's end") << corpoDeTabela("", tabela2, vazias, "\n<p>Fim</p>") << 1;
        QTest::newRow("widths in the first body row, no heading")
            << corpoDeTabela("", QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\">"
                                                "<tr bgcolor=\"#E0E0E0\"><th width=\"40%\">Seção</th><th width=\"30%\">A</th><th width=\"30%\">B</th></tr>"),
                             QStringList(simples.mid(0, 300)).replaceInStrings("</td></tr>", "</td><td>1</td></tr>"), "")
            << 1;
        QTest::newRow("columns without widths")
            << corpoDeTabela("", QStringLiteral("<table width=\"100%\" border=\"1\">"), simples.mid(0, 200), "") << 0;
        QStringList dobradas = simples.mid(0, 200);
        for (int i = 10; i < dobradas.size(); i += 20) dobradas[i] = QStringLiteral("<tr><td rowspan=\"2\">Duas</td><td>primeira</td></tr>");
        for (int i = 11; i < dobradas.size(); i += 20) dobradas[i] = QStringLiteral("<tr><td>segunda</td></tr>");
        QTest::newRow("a cell over two rows") << corpoDeTabela("", tabela2, dobradas, "") << -1;
        QStringList duas = corpoDeTabela("<p>Primeira tabela</p>", tabela2, simples.mid(0, 150), "<p>Entre as tabelas, um parágrafo.</p>");
        duas << corpoDeTabela("", kTabela4, linhasVariadas(150), "<p>Fim</p>");
        QTest::newRow("two tables, paragraphs") << duas << 1;
    }
    void measuredPagesMatchQt()
    {
        QFETCH(QStringList, bands);
        QFETCH(int, measured);
        ReportDocument doc;
        doc.name = "medidas.rpt";
        doc.pageLayout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        doc.font = QFont("Arial", 9);
        doc.bodyBands = bands;
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buf);
        pdf.setResolution(300);
        pdf.setPageLayout(doc.pageLayout);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc.pageLayout);
        for (QPagedPaintDevice *device : std::initializer_list<QPagedPaintDevice *>{&pdf, &printer}) {
            ReportLayout::setMeasuring(false);
            ReportPages qt(doc, device);
            ReportLayout::setMeasuring(true);
            ReportPages medidas(doc, device);
            QVERIFY(qt.ok() && medidas.ok());
            QVERIFY(qt.layout().finish());
            QVERIFY(medidas.layout().finish());
            ReportLayout &a = qt.layout(), &b = medidas.layout();
            QCOMPARE(b.pageCount(), a.pageCount());
            for (int p = 0; p < a.pageCount(); ++p) {
                QCOMPARE(b.pageOutline(p), a.pageOutline(p));
                QCOMPARE(b.pageText(p), a.pageText(p));
                QString por;
                QVERIFY2(b.checkPage(p, &por), qPrintable(por));
            }
            if (measured == 1) QVERIFY(b.batchesMeasured() > 0);
            if (measured == 0) QCOMPARE(b.batchesMeasured(), 0);
            // Laid out again, from what the process keeps of the first time.
            ReportPages denovo(doc, device);
            QVERIFY(denovo.ok() && denovo.layout().finish());
            QCOMPARE(denovo.layout().pageCount(), a.pageCount());
            for (int p = 0; p < a.pageCount(); ++p) QCOMPARE(denovo.layout().pageOutline(p), a.pageOutline(p));
        }
    }

    // A page painted from its measured rows shows what Qt's layout of the page draws: the same
    // texts at the same places in the same fonts, bands and body, at the printer's resolution;
    // and on a page of 96 dots per inch, where Qt's drawing falls on whole pixels, the same
    // picture, borders, backgrounds and pictures included. Tables with page bands, rows of every
    // kind the painter paints (faces, alignment, entities, breaks, spans, padding, backgrounds,
    // rows that wrap), rows laid out by Qt among them, pictures, and words wider than their columns.
    void paintedPagesAsQtDrawsThem_data()
    {
        QTest::addColumn<QStringList>("bands");
        QTest::addColumn<QString>("cabecalho");
        QTest::addColumn<QString>("rodape");
        QTest::addColumn<bool>("retrato");
        const QString figura = m_dir.filePath("figura.png");
        if (!QFile::exists(figura)) {
            QImage imagem(40, 16, QImage::Format_RGB32);
            imagem.fill(QColor(30, 90, 160));
            QVERIFY(imagem.save(figura));
        }
        const QString faixa = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"><tr><td width=\"70%\"><b>Órgão</b></td>"
                                             "<td width=\"30%\" align=\"right\">Página {{#page}} de {{#pages}}</td></tr>"
                                             "<tr><td colspan=\"2\" align=\"center\"><b><font size=\"+1\">RELAÇÃO</font></b></td></tr></table>");
        const QString rodape = QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\"><tr><td>Emitido em 10/05/2004</td>"
                                              "<td align=\"right\">Anexo</td></tr></table>");
        QStringList empenhos;
        for (int i = 1; i <= 260; ++i)
            empenhos << QStringLiteral("<tr><td>2004NE%1</td><td>PA-%2</td><td>Ordinário</td><td align=\"center\">339030</td>"
                                       "<td>CNPJ 11.222.333/0001-81</td><td>%3</td><td align=\"center\">01/06/2004</td>"
                                       "<td align=\"right\">%4,00</td></tr>\n")
                            .arg(i, 6, 10, QLatin1Char('0'))
                            .arg(i)
                            .arg(i % 5 ? QStringLiteral("Credor número %1 Ltda").arg(i)
                                       : QStringLiteral("Fornecedor de material de expediente e limpeza número %1 Ltda").arg(i))
                            .arg(10000 + i % 977);
        const QString tabelaEmpenhos = QStringLiteral(
            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr bgcolor=\"#E0E0E0\">"
            "<th width=\"12%\">Nº Empenho</th><th width=\"9%\">Processo</th><th width=\"9%\">Tipo</th><th width=\"8%\">Elemento</th>"
            "<th width=\"17%\">Documento</th><th width=\"25%\">Credor</th><th width=\"9%\">Data</th><th width=\"11%\">Valor</th></tr></thead>\n");
        const QString total = QStringLiteral("<tr bgcolor=\"#E0E0E0\"><td colspan=\"7\"><b>TOTAL (260 empenhos)</b></td>"
                                             "<td align=\"right\"><b>2.654.321,00</b></td></tr>\n</table>\n");
        QStringList registro = QStringList{tabelaEmpenhos} + empenhos;
        registro.last() += total;
        QTest::newRow("register with page bands") << registro << faixa << rodape << false;

        QStringList variadas = linhasVariadas(320).replaceInStrings("</tr>", "</tr>\n");
        for (int i = 0; i < variadas.size(); i += 45)
            variadas[i] = QStringLiteral("<tr bgcolor=\"#F4F4F4\"><td colspan=\"4\"><i>Grupo %1</i> <img src=\"%2\"></td></tr>\n").arg(i).arg(figura);
        QTest::newRow("rows of every kind, groups and pictures")
            << corpoDeTabela(QStringLiteral("<p>Abertura <img src=\"%1\"></p>").arg(figura), kTabela4, variadas, "<p>Fim do relatório</p>")
            << faixa << QString() << false;

        QStringList recuos;
        for (int i = 1; i <= 240; ++i)
            recuos << QStringLiteral("<tr style=\"font-weight:%1\"><td style=\"padding-left:%2px\">Item %3 de uma demonstração com texto que "
                                     "quebra na coluna estreita</td><td align=\"right\">%3,00</td><td align=\"right\">1,5</td></tr>")
                          .arg(i % 5 ? "normal" : "bold")
                          .arg(i % 4 * 10)
                          .arg(i);
        QTest::newRow("indented statement")
            << corpoDeTabela("", QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr>"
                                                "<th width=\"60%\">Especificação</th><th width=\"20%\">Valor</th><th width=\"20%\">Taxa</th></tr></thead>"),
                             recuos, "")
            << QString() << rodape << true;
        QStringList largas;
        for (int i = 1; i <= 200; ++i)
            largas << QStringLiteral("<tr><td>PROCESSO%1/2004-ADMINISTRATIVO</td><td>Descrição %1</td><td align=\"right\">%1,00</td></tr>")
                          .arg(i, 6, 10, QLatin1Char('0'));
        QTest::newRow("words wider than their columns")
            << corpoDeTabela("", QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr>"
                                                "<th width=\"8%\">Processo</th><th width=\"72%\">Descrição</th><th width=\"20%\">Valor</th></tr></thead>"),
                             largas, "")
            << faixa << rodape << true;
    }
    void paintedPagesAsQtDrawsThem()
    {
        QFETCH(QStringList, bands);
        QFETCH(QString, cabecalho);
        QFETCH(QString, rodape);
        QFETCH(bool, retrato);
        ReportDocument doc;
        doc.name = "pintadas.rpt";
        doc.pageLayout = QPageLayout(QPageSize(QPageSize::A4), retrato ? QPageLayout::Portrait : QPageLayout::Landscape,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
        doc.font = QFont("Arial", 7);
        doc.bodyBands = bands;
        doc.pageHeaderHtml = cabecalho;
        doc.pageFooterHtml = rodape;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc.pageLayout);
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter pixels(&buf);
        pixels.setResolution(96);
        pixels.setPageLayout(doc.pageLayout);
        for (QPagedPaintDevice *device : std::initializer_list<QPagedPaintDevice *>{&printer, &pixels}) {
            ReportLayout::setPainting(false);
            ReportPages qt(doc, device);
            ReportLayout::setPainting(true);
            ReportPages pintadas(doc, device);
            QVERIFY(qt.ok() && pintadas.ok());
            QVERIFY(qt.layout().finish() && pintadas.layout().finish());
            QCOMPARE(qt.layout().batchesPainted(), 0);
            QVERIFY2(pintadas.layout().batchesPainted() > 0,
                     qPrintable(QStringLiteral("%1 of %2 batches measured").arg(pintadas.layout().batchesMeasured()).arg(pintadas.layout().batchCount())));
            QCOMPARE(pintadas.layout().pageCount(), qt.layout().pageCount());
            for (int p = 0; p < qt.layout().pageCount(); ++p) {
                if (device == &printer) {
                    const QList<TextoDesenhado> esperados = textosDaPagina(qt, p), vistos = textosDaPagina(pintadas, p);
                    QVERIFY(!esperados.isEmpty());
                    for (qsizetype i = 0; i < std::max(esperados.size(), vistos.size()); ++i) {
                        const TextoDesenhado e = esperados.value(i), v = vistos.value(i);
                        QVERIFY2(e == v, qPrintable(QStringLiteral("page %1: '%2' at %3,%4 in %5; painted '%6' at %7,%8 in %9")
                                                        .arg(p + 1)
                                                        .arg(e.texto)
                                                        .arg(e.onde.x())
                                                        .arg(e.onde.y())
                                                        .arg(e.fonte, v.texto)
                                                        .arg(v.onde.x())
                                                        .arg(v.onde.y())
                                                        .arg(v.fonte)));
                    }
                } else {
                    const QImage esperada = corpoDaPagina(qt, p), vista = corpoDaPagina(pintadas, p);
                    QVERIFY2(vista == esperada, qPrintable(QStringLiteral("the body of page %1 differs").arg(p + 1)));
                }
            }
        }
    }

    // In a process in which the system itself refuses every new thread (EAGAIN from clone3): the
    // report is laid out and printed, and the file compressed, all the same, to the same pages
    // and bytes.
    void threadsRefusedBySystem()
    {
        const auto roda = [](const QStringList &args, QByteArray *saida) {
            QProcess p;
            p.start(THREAD_CHILD, args);
            if (!p.waitForFinished(90000)) { // a layout waiting for a thread that never started
                p.kill();
                p.waitForFinished();
                return -1;
            }
            *saida = p.readAllStandardOutput();
            return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        };
        QByteArray comThreads, semThreads;
        QCOMPARE(roda({"allow", "report", "3000"}, &comThreads), 0);
        const int r = roda({"refuse", "report", "3000"}, &semThreads);
        if (r == 3) QSKIP("the system does not let a process refuse its own threads (seccomp)");
        QCOMPARE(r, 0);
        QVERIFY(comThreads.count('\f') > 40);
        QCOMPARE(semThreads, comThreads);

        QTemporaryDir dir;
        QByteArray dados;
        for (int i = 0; dados.size() < 5 * 1024 * 1024; ++i) dados += QByteArray::number(qint64(i) * 7919 % 100003) + " - Anexo XXI\r\n";
        const QString src = dir.filePath("export.mdb");
        QFile f(src);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size());
        f.close();
        QByteArray nada;
        QCOMPARE(roda({"refuse", "gzip", src, dir.filePath("data0104.lrf")}, &nada), 0);
        QVERIFY(gzipFile(src, dir.filePath("normal.lrf")));
        QCOMPARE(readAll(dir.filePath("data0104.lrf")), readAll(dir.filePath("normal.lrf")));
    }

    // A paragraph taller than a page is broken between its lines, and nothing is lost.
    void longParagraphBreaksBetweenLines()
    {
        const QString path = writeText(m_dir.filePath("longo.rpt"),
                                       "[source]\nSELECT 1 AS x\n[detail]\n<p>" + QString("palavra ").repeated(3000) +
                                           "última</p>\n");
        Report r(m_db);
        QVERIFY(r.open(path));
        auto doc = r.fill();
        QVERIFY(doc.has_value());
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter device(&buf);
        device.setPageLayout(doc->pageLayout);
        const QStringList pages = reportPageTexts(*doc, &device);
        QVERIFY2(pages.size() >= 2, qPrintable(QString::number(pages.size())));
        const int pagesDrawn = writeReportPdf(*doc, &buf);
        QCOMPARE(pagesDrawn, int(pages.size()));
    }

    // Preview and printer runs go to the sink in tests, with their copies.
    void sinkReceivesRuns()
    {
        const QString path = writeText(m_dir.filePath("lanc.rpt"), kLancamentos);
        QList<ReportOutput> seen;
        QStringList bodies;
        setReportSink([&](const ReportOutput &o) {
            seen << o;
            bodies << o.document->bodyText();
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.setParameter("contaExcluida", ""));
        r.setCopies(2);
        QVERIFY(r.run());
        r.setDestination(ReportDestination::Printer);
        r.setCopies(0);
        QVERIFY(r.run());
        setReportSink({});
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[0].destination, ReportDestination::Preview);
        QCOMPARE(seen[0].copies, 2);
        QCOMPARE(seen[1].destination, ReportDestination::Printer);
        QCOMPARE(seen[1].copies, 1);
        QVERIFY(bodies[0].contains("Excluída"));
    }

    // A title as the print dialog's proposed file name: what a file name cannot hold becomes "-".
    void fileNameFromTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("slash") << "Anexo II - Demonstrativo da Execução das Despesas por Função/Subfunção"
                               << "Anexo II - Demonstrativo da Execução das Despesas por Função-Subfunção";
        QTest::newRow("plain") << "Anexo XV - Demonstrativo da Despesa com Pessoal" << "Anexo XV - Demonstrativo da Despesa com Pessoal";
        QTest::newRow("every refused character") << "a\\b:c*d?e\"f<g>h|i" << "a-b-c-d-e-f-g-h-i";
        QTest::newRow("control character") << "a\tb" << "a-b";
        QTest::newRow("blanks and dots at the ends") << " .Resumo. " << "Resumo";
        QTest::newRow("empty") << "" << "";
    }
    void fileNameFromTitle()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QCOMPARE(kova::fileNameFromTitle(title), name);
    }

    // The preview's printer carries that name: "Imprimir para arquivo (PDF)" proposes it.
    void previewProposesAFileName()
    {
        QString template_ = QString::fromUtf8(kLancamentos);
        template_.replace(QStringLiteral("title = Lançamentos"), QStringLiteral("title = Débito/Crédito"));
        const QString path = writeText(m_dir.filePath("barra.rpt"), template_);
        QString nome;
        queueModalScript([&](QDialog &d) {
            if (auto *p = qobject_cast<ReportPreview *>(&d)) nome = p->printer()->docName();
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.setParameter("contaExcluida", ""));
        QVERIFY(r.run());
        QCOMPARE(nome, QStringLiteral("Débito-Crédito"));
    }

    // The preview window driven as a user drives it: the first page shows, PgDn/PgUp, End and
    // Home page, the page box takes a number, Ctrl+P prints every page to a PDF file through the
    // print dialog, and Escape closes it.
    void previewByKeys()
    {
        const QString path = relatorioDeLinhas(1500);
        QString pdf = m_dir.filePath("previa.pdf");
        QFile::remove(pdf);
        int paginas = 0, vistas[6] = {};
        QString contagem;
        bool fechou = false;
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QVERIFY(p);
            QTRY_VERIFY(p->isLaidOut());
            paginas = p->pageCount();
            contagem = d.findChild<QLabel *>("pageCount")->text();
            QCOMPARE(p->currentPage(), 1);
            QTest::keyClick(&d, Qt::Key_PageDown);
            vistas[0] = p->currentPage();
            QTest::keyClick(&d, Qt::Key_End);
            vistas[1] = p->currentPage();
            QTest::keyClick(&d, Qt::Key_PageUp);
            vistas[2] = p->currentPage();
            QTest::keyClick(&d, Qt::Key_Home);
            vistas[3] = p->currentPage();
            QTest::keyClick(&d, Qt::Key_PageUp); // nothing before the first
            vistas[4] = p->currentPage();
            QTest::keyClick(&d, Qt::Key_G, Qt::AltModifier); // "Pá&gina:"
            QTest::keyClicks(QApplication::focusWidget(), "7");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            vistas[5] = p->currentPage();
            // Ctrl+P: the print dialog (to a PDF file), then every page.
            queueModalScript([&](QDialog &dialogo) {
                auto *impressao = qobject_cast<QPrintDialog *>(&dialogo);
                QVERIFY(impressao);
                impressao->printer()->setOutputFileName(pdf);
                impressao->printer()->setPrintRange(QPrinter::AllPages);
                impressao->done(QDialog::Accepted);
            });
            QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
            QVERIFY(d.isVisible());
            QTest::keyClick(&d, Qt::Key_Escape);
            fechou = !d.isVisible();
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY2(r.run(), qPrintable(Err().description));
        QVERIFY2(paginas > 20, qPrintable(QString::number(paginas)));
        QCOMPARE(contagem, QStringLiteral("de %1").arg(paginas));
        QCOMPARE(vistas[0], 2);
        QCOMPARE(vistas[1], paginas);
        QCOMPARE(vistas[2], paginas - 1);
        QCOMPARE(vistas[3], 1);
        QCOMPARE(vistas[4], 1);
        QCOMPARE(vistas[5], 7);
        QVERIFY(fechou);
        // Every page printed, each with its number and the total.
        const QByteArray bytes = readAll(pdf);
        QVERIFY(bytes.startsWith("%PDF"));
        int impressas = 0;
        for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(QString::fromLatin1(bytes)); it.hasNext(); it.next())
            ++impressas;
        QCOMPARE(impressas, paginas);
    }

    // Tab reaches every button of the preview, each once, in the order they stand.
    void previewTabReachesEveryButton()
    {
        const QString path = relatorioDeLinhas(300);
        QStringList alcancados, botoes;
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QTRY_VERIFY(p->isLaidOut());
            QTest::keyClick(&d, Qt::Key_PageDown); // every paging button enabled
            for (QPushButton *b : d.findChildren<QPushButton *>())
                if (b->isVisible() && b->isEnabled()) botoes << b->objectName();
            for (int i = 0; i < 40; ++i) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                alcancados << QApplication::focusWidget()->objectName();
            }
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.run());
        QVERIFY(botoes.size() >= 10);
        for (const QString &b : botoes) QVERIFY2(alcancados.contains(b), qPrintable(b));
    }

    // While the rows are read and the pages placed the first page is already shown; "Cancelar"
    // stops the layout: the pages placed stay, the rest is never placed, and nothing is printed
    // from a cut report.
    void previewShowsTheFirstPageAndCancels()
    {
        const QString path = relatorioDeLinhas(100000);
        int pintadaAntes = 0, depois = -1, total = -1;
        bool terminou = true, imprimiu = false;
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QSignalSpy pintadas(p, &ReportPreview::pagePainted);
            QTRY_VERIFY(!pintadas.isEmpty());
            pintadaAntes = pintadas.first().first().toInt();
            terminou = p->isLaidOut();
            auto *cancelar = d.findChild<QPushButton *>("cancelLayout");
            QVERIFY(cancelar->isVisible());
            QTest::mouseClick(cancelar, Qt::LeftButton);
            depois = p->pageCount();
            QTest::qWait(0); // let the layout's timer run once more, if it still would
            total = p->pageCount();
            queueModalScript([&](QDialog &) { imprimiu = true; });
            QTest::keyClick(&d, Qt::Key_P, Qt::ControlModifier);
            QTest::keyClick(&d, Qt::Key_End);
            QCOMPARE(p->currentPage(), total);
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        const bool ok = r.run();
        clearModalScripts();
        QVERIFY(ok);
        QCOMPARE(pintadaAntes, 1);
        QVERIFY(!terminou);
        QVERIFY(depois > 0);
        QCOMPARE(total, depois);
        QVERIFY2(total < 1500, qPrintable(QString::number(total))); // 100,000 rows take about 3,300 pages
        QVERIFY(!imprimiu);
    }

    // A total out of range found while the preview reads the rest of a long report: the preview
    // closes and the run fails with the reason, as it fails when found before the first page.
    void previewClosesWhenALaterRowFails()
    {
        QSqlQuery q(m_db);
        QVERIFY(q.exec("CREATE TABLE valores (n INTEGER, v INTEGER)"));
        QVERIFY(q.exec("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 3000) "
                       "INSERT INTO valores SELECT n, CASE WHEN n > 2990 THEN 9223372036854760000 ELSE n END FROM s"));
        const QString path = writeText(m_dir.filePath("valores.rpt"),
                                       "[report]\ntitle = Valores\n[source]\nSELECT n, v FROM valores\n[order]\nn\n"
                                       "[report-header]\n<table>\n[detail]\n<tr><td>{{n}}</td><td>{{v|money}}</td></tr>\n"
                                       "[report-footer]\n<tr><td>Total</td><td>{{sum v|money}}</td></tr></table>\n");
        bool aberta = false, fechada = false;
        queueModalScript([&](QDialog &d) {
            aberta = d.isVisible();
            QTRY_VERIFY(!d.isVisible());
            fechada = true;
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        Err().clear();
        const bool ok = r.run();
        QVERIFY(q.exec("DROP TABLE valores"));
        QVERIFY(aberta);
        QVERIFY(fechada);
        QVERIFY(!ok);
        QCOMPARE(Err().number, 6);
    }

    // Printing prints the pages asked for; "Cancelar" on its progress stops it, and no PDF file is
    // left of it.
    void printingPagesAndCancel()
    {
        const ReportDocument doc = documentoDeLinhas(12000); // some seconds of printing
        const QString pdf = m_dir.filePath("impressao.pdf");
        QWidget janela;
        janela.show();
        const auto paginasNoPdf = [&] {
            const QString bytes = QString::fromLatin1(readAll(pdf));
            int n = 0;
            for (auto it = QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]")).globalMatch(bytes); it.hasNext(); it.next()) ++n;
            return n;
        };
        {
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(doc.pageLayout);
            printer.setOutputFileName(pdf);
            ReportPages pages(doc, &printer);
            QCOMPARE(printWithProgress(pages, &printer, &janela, 2, 4), PrintResult::Printed);
            QCOMPARE(paginasNoPdf(), 3);
        }
        QFile::remove(pdf);
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc.pageLayout);
        printer.setOutputFileName(pdf);
        ReportPages pages(doc, &printer);
        // The progress shows once the printing takes longer than a moment: its "Cancelar" is
        // clicked as soon as it does.
        QTimer olhar;
        bool clicado = false;
        connect(&olhar, &QTimer::timeout, &janela, [&] {
            auto *progresso = janela.findChild<QProgressDialog *>("printProgress");
            if (clicado || !progresso || !progresso->isVisible()) return;
            clicado = true;
            QTest::mouseClick(progresso->findChild<QPushButton *>(), Qt::LeftButton);
        });
        olhar.start(10);
        QCOMPARE(printWithProgress(pages, &printer, &janela), PrintResult::Cancelled);
        QVERIFY(clicado);
        QVERIFY(!QFile::exists(pdf));
    }

    // A PDF file printed on a disk that fills up (or leaves no room at all): the printing fails
    // naming the file, and a file of that name stays as it was, with nothing left beside it.
    void printingToAPdfOnAFullDisk_data()
    {
        QTest::addColumn<qint64>("livres");
        QTest::newRow("no room") << qint64(0);
        QTest::newRow("room for part of it") << qint64(20000);
    }
    void printingToAPdfOnAFullDisk()
    {
        QFETCH(qint64, livres);
        const ReportDocument doc = documentoDeLinhas(2000);
        const QString pdf = writeText(m_dir.filePath("cheio.pdf"), "previous file");
        QWidget janela;
        janela.show();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc.pageLayout);
        printer.setOutputFileName(pdf);
        ReportPages pages(doc, &printer);
        PrintResult resultado = PrintResult::Printed;
        {
            test::DiscoCheio disco(livres);
            QVERIFY(disco.ok());
            resultado = printWithProgress(pages, &printer, &janela);
        }
        QCOMPARE(resultado, PrintResult::Failed);
        QVERIFY2(Err().description.contains(QStringLiteral("cheio.pdf")), qPrintable(Err().description));
        // The system's reason for the write it refused (here the limit on a file's size).
        QVERIFY2(Err().description.contains(QStringLiteral("o arquivo é maior do que o disco aceita")), qPrintable(Err().description));
        QCOMPARE(readAll(pdf), QByteArray("previous file"));
        QCOMPARE(QDir(m_dir.path()).entryList({"cheio.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"cheio.pdf"});
    }

    // A PDF file on a disk that is full: the first write the disk refuses (as a full disk does,
    // through the write seam) stops the printing within a page, not at its end, and the failure
    // says that the disk is full, naming the file; a file of that name stays as it was.
    void printingStopsAtTheFirstRefusedWrite()
    {
        const ReportDocument doc = documentoDeLinhas(12000);
        const QString pdf = writeText(m_dir.filePath("semespaco.pdf"), "previous file");
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc.pageLayout);
        ReportPages pages(doc, &printer);
        QVERIFY(pages.ok() && pages.layout().finish());
        static int escritas, paginaAtual, paginaDaRecusa;
        escritas = paginaAtual = paginaDaRecusa = 0;
        const WriteObserver antes = writeObserver();
        setWriteObserver([](WriteStep etapa, const QString &arquivo) {
            if (etapa != WriteStep::Write || !arquivo.endsWith(QStringLiteral("semespaco.pdf"))) return true;
            if (++escritas < 4) return true;
            if (paginaDaRecusa == 0) paginaDaRecusa = paginaAtual;
            return false;
        });
        setRefusalError(ENOSPC);
        Err().set(QStringLiteral("Kova"), 61, QStringLiteral("Não foi possível gravar o arquivo '/velho/x.pdf'."));
        const bool ok = writePdfFile(pdf, [&](QIODevice *f) {
            return pages.printPdf(f, 1, std::numeric_limits<int>::max(), [](int done, int) {
                paginaAtual = done + 1;
                return true;
            });
        });
        setWriteObserver(antes);
        setRefusalError(0);
        QVERIFY(!ok);
        QVERIFY(paginaDaRecusa > 0);
        QVERIFY2(paginaAtual - paginaDaRecusa <= 1,
                 qPrintable(QStringLiteral("refused on page %1, stopped on page %2").arg(paginaDaRecusa).arg(paginaAtual)));
        QVERIFY2(pages.layout().pageCount() > paginaAtual + 20, qPrintable(QString::number(paginaAtual)));
        QCOMPARE(Err().description, QStringLiteral("Não foi possível gravar o arquivo '%1': não há espaço livre no disco").arg(pdf));
        QCOMPARE(readAll(pdf), QByteArray("previous file"));
        QCOMPARE(QDir(m_dir.path()).entryList({"semespaco.pdf*"}, QDir::Files | QDir::Hidden), QStringList{"semespaco.pdf"});
    }

    // The print dialog is gone before the pages print: its file box watches the folders it has
    // shown, and would read the folder again at every page of a file written there.
    void printDialogGoneWhilePrinting()
    {
        const QString path = relatorioDeLinhas(600);
        const QString pdf = m_dir.filePath("sem_dialogo.pdf");
        bool imprimindo = false, dialogoAberto = false;
        QList<test::PaginaPdf> impressas;
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QTRY_VERIFY(p->isLaidOut());
            QTimer olhar;
            connect(&olhar, &QTimer::timeout, &d, [&] {
                if (!d.findChild<QProgressDialog *>("printProgress")) return;
                imprimindo = true;
                dialogoAberto = dialogoAberto || d.findChild<QPrintDialog *>() != nullptr;
            });
            olhar.start(0);
            impressas = imprimeDaPrevia(d, pdf, QPageLayout::Portrait, QPrinter::AllPages);
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY2(r.run(), qPrintable(Err().description));
        QVERIFY(imprimindo);
        QVERIFY(!dialogoAberto);
        QVERIFY2(impressas.size() > 5, qPrintable(QString::number(impressas.size())));
    }

    // The print dialog gives the printer another paper (portrait for a landscape report, as its
    // "Propriedades" do): the pages printed are laid out for that paper, with their own numbers,
    // and the preview keeps its own page and pages. "Página atual" is offered and prints the page
    // on the screen as it is shown, made to fit the paper; back on the report's paper the
    // preview's pages print.
    void printingOnAnotherPaperLeavesThePreview()
    {
        const QString path = relatorioDeLinhas(600, QStringLiteral("A4 landscape"));
        const int retrato = paginasNoPapel(path, QPageLayout::Portrait);
        const QString pdf = m_dir.filePath("papel.pdf");
        int paginas = 0, paginasDepois = 0, vista = 0;
        qreal antes = 0, depois = 0;
        bool atualOferecida = false;
        QList<test::PaginaPdf> impressoes[3];
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QTRY_VERIFY(p->isLaidOut());
            paginas = p->pageCount();
            QWidget *pagina = d.findChild<QScrollArea *>("pageArea")->widget();
            antes = qreal(pagina->height()) / pagina->width();
            impressoes[0] = imprimeDaPrevia(d, pdf, QPageLayout::Portrait, QPrinter::PageRange, 1, 2);
            QTest::keyClick(&d, Qt::Key_PageDown);
            vista = p->currentPage();
            paginasDepois = p->pageCount();
            depois = qreal(pagina->height()) / pagina->width();
            // The dialog keeps the portrait paper it was given.
            impressoes[1] = imprimeDaPrevia(d, pdf, QPageLayout::Portrait, QPrinter::CurrentPage, 0, 0, &atualOferecida);
            impressoes[2] = imprimeDaPrevia(d, pdf, QPageLayout::Landscape, QPrinter::PageRange, 3, 3);
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY2(r.run(), qPrintable(Err().description));
        QVERIFY2(paginas > 5 && retrato > 0 && retrato != paginas, qPrintable(QStringLiteral("%1 %2").arg(paginas).arg(retrato)));
        // The preview: its page and its pages as they were.
        QCOMPARE(vista, 2);
        QCOMPARE(paginasDepois, paginas);
        QVERIFY2(qAbs(depois - antes) < 0.01, qPrintable(QStringLiteral("%1 -> %2").arg(antes).arg(depois)));
        QVERIFY2(antes < 1, qPrintable(QString::number(antes)));
        // Pages 1 and 2 of the portrait layout.
        QCOMPARE(impressoes[0].size(), 2);
        QCOMPARE(impressoes[0][0].tamanho, QSizeF(595, 842));
        QVERIFY2(impressoes[0][0].texto.startsWith(QStringLiteral("Página1de%1Linha").arg(retrato)), qPrintable(impressoes[0][0].texto));
        QVERIFY2(impressoes[0][1].texto.startsWith(QStringLiteral("Página2de%1Linha").arg(retrato)), qPrintable(impressoes[0][1].texto));
        // The page on the screen, on the portrait paper.
        QVERIFY(atualOferecida);
        QCOMPARE(impressoes[1].size(), 1);
        QCOMPARE(impressoes[1][0].tamanho, QSizeF(595, 842));
        QVERIFY2(impressoes[1][0].texto.startsWith(QStringLiteral("Página2de%1Linha").arg(paginas)), qPrintable(impressoes[1][0].texto));
        // The preview's own page 3 on the report's paper.
        QCOMPARE(impressoes[2].size(), 1);
        QCOMPARE(impressoes[2][0].tamanho, QSizeF(842, 595));
        QVERIFY2(impressoes[2][0].texto.startsWith(QStringLiteral("Página3de%1Linha").arg(paginas)), qPrintable(impressoes[2][0].texto));
    }

    // A range of pages that runs past the end of the report, asked for as soon as the preview
    // opens (the dialog does not know the number of pages yet): the pages it holds are printed;
    // when it holds none the box says how many pages the report has, and never a failure that
    // something before left. The layout that the printing finished is over for the preview too.
    void printingARangePastTheEnd_data()
    {
        QTest::addColumn<int>("de"); // from the last page back when negative (-1: the last)
        QTest::addColumn<int>("ate");
        QTest::addColumn<int>("impressas");
        QTest::newRow("every page past the end") << 5000 << 5001 << 0;
        QTest::newRow("the last two pages and past the end") << -2 << 5000 << 2;
    }
    void printingARangePastTheEnd()
    {
        QFETCH(int, de);
        QFETCH(int, ate);
        QFETCH(int, impressas);
        const QString path = relatorioDeLinhas(1500);
        const int total = paginasNoPapel(path, QPageLayout::Portrait);
        QVERIFY(total > 20);
        const int primeira = de < 0 ? total + 1 + de : de;
        const QString pdf = m_dir.filePath("faixa.pdf");
        QList<test::PaginaPdf> lidas;
        int terminadas = 0;
        bool paginando = false, relogioParado = false;
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QSignalSpy terminou(p, &ReportPreview::layoutFinished);
            paginando = !p->isLaidOut();
            lidas = imprimeDaPrevia(d, pdf, QPageLayout::Portrait, QPrinter::PageRange, primeira, ate);
            // The layout that the printing finished is over for the preview too.
            QTRY_COMPARE(terminou.count(), 1);
            terminadas = terminou.first().first().toInt();
            const QList<QTimer *> relogios = p->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
            relogioParado = std::none_of(relogios.begin(), relogios.end(), [](QTimer *t) { return t->isActive(); });
        });
        MessageRecorder rec;
        // A failure of something before, not this printing's.
        Err().set(QStringLiteral("Kova"), 61, QStringLiteral("Não foi possível gravar o arquivo '/velho/x.pdf'."));
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY2(r.run(), qPrintable(Err().description));
        QVERIFY(paginando);
        QCOMPARE(terminadas, total);
        QVERIFY(relogioParado);
        QCOMPARE(lidas.size(), impressas);
        if (impressas == 0) {
            QCOMPARE(rec.texts(),
                     QStringList{QStringLiteral("O relatório 'Linhas' tem %1 páginas: não há página a imprimir a partir da página 5.000.")
                                     .arg(total)});
            QVERIFY(!QFile::exists(pdf));
            return;
        }
        QCOMPARE(rec.texts(), QStringList());
        for (int i = 0; i < impressas; ++i)
            QVERIFY2(lidas[i].texto.startsWith(QStringLiteral("Página%1de%2Linha").arg(primeira + i).arg(total)),
                     qPrintable(lidas[i].texto));
    }

    // The page box and the zoom box show the page and the zoom after every change, also while
    // the focus is in them (PgUp after a page was typed, a resize that fits the page to the width
    // again), and the zoom box is wide enough for every zoom it shows.
    void previewBoxesFollowThePageAndTheZoom()
    {
        const QString path = relatorioDeLinhas(1500);
        int paginas[3] = {};
        QString caixaDepois, zoomMostrado;
        qreal zoomEsperado = 0;
        int largura = 0, texto = 0;
        queueModalScript([&](QDialog &d) {
            auto *p = qobject_cast<ReportPreview *>(&d);
            QTRY_VERIFY(p->isLaidOut());
            QTest::keyClick(&d, Qt::Key_G, Qt::AltModifier); // "Pá&gina:"
            QTest::keyClicks(QApplication::focusWidget(), "7");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            paginas[0] = p->currentPage();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
            paginas[1] = p->currentPage();
            caixaDepois = d.findChild<QLineEdit *>("pageNumber")->text();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            paginas[2] = p->currentPage();
            // The zoom box with the focus, the page fitted to the width of a wider window.
            auto *zoom = d.findChild<QComboBox *>("zoomFactor");
            QTest::keyClick(&d, Qt::Key_Z, Qt::AltModifier); // "&Zoom:"
            QVERIFY(zoom->hasFocus());
            const qreal antes = p->zoom();
            d.resize(d.width() + 160, d.height());
            QTRY_VERIFY(p->zoom() > antes + 0.01);
            zoomEsperado = p->zoom() * 100;
            zoomMostrado = zoom->currentText();
            // A zoom of four digits and a decimal, whole in the box.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), "888,8");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(zoom->currentText(), QStringLiteral("888,8%"));
            largura = zoom->lineEdit()->width();
            texto = zoom->lineEdit()->fontMetrics().horizontalAdvance(zoom->currentText());
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.run());
        QCOMPARE(paginas[0], 7);
        QCOMPARE(paginas[1], 6);
        QCOMPARE(caixaDepois, QStringLiteral("6"));
        QCOMPARE(paginas[2], 6);
        const double mostrado = QLocale(QLocale::Portuguese, QLocale::Brazil).toDouble(zoomMostrado.chopped(1));
        QVERIFY2(zoomMostrado.endsWith(u'%') && qAbs(mostrado - zoomEsperado) < 0.06,
                 qPrintable(QStringLiteral("%1 for %2").arg(zoomMostrado).arg(zoomEsperado)));
        // QLineEdit keeps two pixels of margin at either side of its text.
        QVERIFY2(texto + 4 <= largura, qPrintable(QStringLiteral("%1 of %2").arg(texto).arg(largura)));
    }

    // The preview opens from a small report window near the top of the screen: it is centred on
    // the screen's free area, not on that window, with room above it for the title bar the desktop
    // adds (centred on the small window, its title bar lay above the screen). The test screen is
    // smaller than the preview's own least size, so its top and width are what is held.
    void previewOpensWithinTheScreen()
    {
        const QString path = writeText(m_dir.filePath("lanc.rpt"), kLancamentos);
        QDialog janela;
        janela.setGeometry(300, 40, 300, 240);
        janela.show();
        QApplication::setActiveWindow(&janela);
        QRect visto;
        QString titulo;
        queueModalScript([&](QDialog &d) {
            visto = d.frameGeometry();
            titulo = d.windowTitle();
        });
        Report r(m_db);
        QVERIFY(r.open(path));
        QVERIFY(r.setParameter("contaExcluida", ""));
        QVERIFY(r.run());
        QVERIFY(!titulo.isEmpty());
        const QRect tela = janela.screen()->availableGeometry();
        const QString onde = QStringLiteral("%1,%2 %3x%4").arg(visto.x()).arg(visto.y()).arg(visto.width()).arg(visto.height());
        QVERIFY2(visto.top() >= tela.top() + 32 && visto.left() >= tela.left() && visto.right() <= tela.right(), qPrintable(onde));
        QVERIFY2(qAbs(visto.center().x() - tela.center().x()) <= 4, qPrintable(onde));
    }
};

KOVA_TEST_CLASS(TestReportEngine)

#include "test_reports.moc"
