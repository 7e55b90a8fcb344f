// bench_reports: the report engine's cost by size, and every annex report on a large body.
//   engine:  the problem list ("problemas.rpt") with 2,000, 8,000 and 16,000 rows, filled and
//            written to a PDF file; prints the medians, the 8,000/2,000 ratio and the PDF sizes.
//            Beside it, its baseline: the same rows read by one query and drawn with QPainter
//            straight onto a QPdfWriter of the same page and font, a line of three fields a row,
//            without the engine's template, fields or layout. The two take turns, the one that
//            goes first changing from round to round; the ratio is the median of the rounds'.
//   annexes: a body with a year of data in every annex table (six bimesters; registers of
//            hundreds to thousands of rows a bimester); for each annex report of the report
//            window and the two annex I revenue models, the time from the window's "&Ok" to a
//            laid-out preview (work table, fill, and every page laid out on the preview's
//            printer), median of the rounds, and the layout alone a page (median, and the first
//            round: what the process had not yet learned of the report's tables and bands);
//            prints them slowest first.
// Usage: bench_reports [rounds] [--pdf folder] [--only caption|engine|preview|print] [--preview N]
//                      [--fill body.mdb [--commitments N]] [--texts folder] [--check] [--long-texts]
//   print:   annex XIV's commitments (--commitments N, 50,000 by default) printed to a PDF file as
//            the preview prints them, on its paper and on other paper (A4 portrait: the first
//            printing, which lays that paper's pages out, and the next), processor time of the
//            process a page, beside the same rows drawn straight onto a QPdfWriter (the ratio).
//   --pdf also writes each annex report's PDF (and the problem list's); --only times one report (its caption, such as
//   "Anexo XIV (Empenhos)") and prints the time of its steps; --fill writes the year of data
//   into an existing body database (to look at the reports in the program) and ends, or with
//   --commitments N that many commitments of 06/2004 instead; --texts
//   writes the text of every page of every report (the annex reports, the problem list and the
//   summary on the year of data) into the folder, one file a report, and ends: run it on two
//   builds and compare the folders to see that the reports print what they printed; --check
//   places every report twice, from its measured rows and laid out whole by Qt, and compares
//   the pages (and checks each page's rows where Qt draws them), and paints every page from its
//   measured rows beside Qt's drawing of its layout and compares the pictures, on the report's
//   paper and on the other orientation; both take --long-texts (the
//   registers' texts longer, wrapping over several lines) or --commitments N (annex XIV's
//   commitments alone, of N commitments).
#include "PicoDeMemoria.h"
#include "Database.h"
#include "Desktop.h"
#include "Relatorios.h"
#include "Report.h"
#include "ReportLayout.h"
#include "ReportPages.h"
#include "ReportPreview.h"
#include "LinhasAnexo14.h"
#include "Environment.h"
#include "State.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QGraphicsView>
#include <QProcess>
#include <QTimer>
#include <QRegularExpression>
#include <QPrinter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_reports: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

void run(const QString &sql, const QVariantList &values = {})
{
    SqlQuery q(dbOrgao(), sql);
    if (!q.execList(values)) die(sql.left(80));
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

const QString kBim = QStringLiteral("200406");

void fillProblems(int rows)
{
    Transaction tr(dbOrgao());
    run(QStringLiteral("DELETE FROM tabProblemas"));
    SqlQuery q(dbOrgao(), QStringLiteral("INSERT INTO tabProblemas (Anexo, Descricao, Solucao) VALUES (?, ?, ?)"));
    for (int i = 0; i < rows; ++i) {
        const QString anexo = i % 3 ? QStringLiteral("Anexo XIV") : QStringLiteral("Anexo XIII e Anexo XIV");
        const QString desc = i % 2 ? QStringLiteral("Empenho %1: o valor pago é maior que o valor empenhado menos as anulações.").arg(i)
                                   : QStringLiteral("Empenho %1 sem processo de licitação.").arg(i);
        if (!q.exec({anexo, desc, QStringLiteral("Corrija o empenho no Anexo XIV e gere o arquivo novamente.")})) die("insert");
    }
    if (!tr.commit()) die("commit");
}

QStringList column(const QString &sql)
{
    SqlQuery q(dbOrgao(), sql);
    if (!q.exec()) die(sql);
    QStringList out;
    while (q.next()) out << q.text(0);
    return out;
}

// A year of data in every annex table that a report reads.
void fillYear()
{
    QRandomGenerator gen(2004);
    const auto v = [&gen] { return qint64(gen.bounded(1, 100000000)); };
    Transaction tr(dbOrgao());
    const QStringList receitas = column(QStringLiteral("SELECT codigo FROM tabReceitaCodigoNovo WHERE IndRecebeMovimento = 1"));
    const QStringList funcoes = column(QStringLiteral("SELECT codigo FROM tabDespFuncFuncao"));
    const QStringList subfuncoes = column(QStringLiteral("SELECT codigo FROM tabDespFuncSubFuncao LIMIT 5"));
    const QStringList campos03 = column(QStringLiteral("SELECT campo FROM tabAnexo03Campos"));
    const QStringList grupos22b = column(QStringLiteral("SELECT Campo FROM tabAnexo22bCampos WHERE Grupo = 0"));
    SqlQuery receita(dbOrgao(), "INSERT INTO tabReceitaMovimento VALUES (?, ?, ?, ?, ?, ?)");
    SqlQuery despesa(dbOrgao(), "INSERT INTO tabDespesaMovimento VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlQuery funcao(dbOrgao(), "INSERT INTO tabDespFuncMovimento VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlQuery a03(dbOrgao(), "INSERT OR REPLACE INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES (?, ?, ?)");
    const auto linhas = [&](const char *tabela, int n, int valores, const QString &bim) {
        QStringList marcas(valores, QStringLiteral("?"));
        SqlQuery q(dbOrgao(), QStringLiteral("INSERT INTO %1 VALUES (?, ?, %2)").arg(QLatin1String(tabela), marcas.join(u',')));
        for (int c = 1; c <= n; ++c) {
            QVariantList l{bim, c};
            for (int k = 0; k < valores; ++k) l << v();
            if (!q.execList(l)) die(QLatin1String(tabela));
        }
    };
    for (int b = 1; b <= 6; ++b) {
        const QString bim = QStringLiteral("20040%1").arg(b);
        for (const QString &c : receitas) {
            const qint64 s = c.startsWith(u'9') ? -1 : 1, x = v();
            if (!receita.exec({bim, c, s * x, s * x, s * x / 6, s * x / 3})) die("revenue");
        }
        for (const char *cat : {"3", "4"})
            for (const char *grupo : {"1", "2", "3", "4"})
                for (const char *mod : {"20", "30", "40", "50", "90", "91"})
                    for (int el = 1; el <= 20; ++el) {
                        const qint64 x = v();
                        if (!despesa.exec({bim, cat, grupo, mod, QStringLiteral("%1").arg(el, 2, 10, QLatin1Char('0')), x, x, x / 6, x / 3,
                                           x / 7, x / 4}))
                            die("expense");
                    }
        for (const QString &f : funcoes)
            for (const QString &s : subfuncoes)
                if (!funcao.exec({bim, f, s, v(), v(), v(), v(), v(), v()})) die("function");
        linhas("tabAnexo04Movimento", 43, 5, bim);
        linhas("tabAnexo05Movimento", 11, 3, bim);
        linhas("tabAnexo06Movimento", 39, 4, bim);
        linhas("tabAnexo08Movimento", 5, 4, bim);
        linhas("tabAnexo10Movimento", 8, 3, bim);
        linhas("tabAnexo15Movimento", 25, 1, bim);
        linhas("tabAnexo16Movimento", 25, 4, bim);
        linhas("tabAnexo17Movimento", 17, 4, bim);
        linhas("tabAnexo18Movimento", 10, 1, bim);
        linhas("tabAnexo19Movimento", 33, 1, bim);
        run("INSERT INTO tabAnexo11Movimento SELECT ?, campo, 100000000, 110000000, 20000000, 60000000, 54.5 FROM tabAnexo11MunCampos", {bim});
        run("INSERT INTO tabAnexo12Movimento SELECT ?, Campo, 100000000, 60000000, 60.0 FROM tabAnexo12Campos", {bim});
        run("INSERT INTO tabAnexo12EvolucaoMovimento VALUES (?, '1', 10, 11, 12, 13, 14), (?, '2', 7, 8.6, 10.2, 11.8, 13.4)", {bim, bim});
        for (const QString &c : grupos22b) run("INSERT INTO tabAnexo22bMovimento VALUES (?, ?, ?, 125000)", {bim, c, v()});
        run("INSERT INTO tabAnexo22aTemp (bimreferencia, \"11\", \"12\", \"13\", \"14\", \"41\") VALUES (?, ?, ?, ?, ?, ?)",
            {bim, v(), v(), v(), v(), v()});
        run("INSERT INTO tabAnexo24Movimento (BimReferencia, Numero_Habitantes, Numero_Vereadores, Receitas_Efetivas, "
            "Despesas_Legislativo, Receita_Legislativo, Despesas_Folha_Pagto) VALUES (?, 150000, 15, ?, ?, ?, ?)",
            {bim, v(), v(), v(), v()});
        for (int i = 1; i <= 40; ++i)
            run("INSERT INTO tabAnexo07Movimento VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {bim, QString::number(1 + i % 4), QStringLiteral("Órgão %1").arg(i), b * 100 + i, v(), v(), v(), v(), v(), v(), v(), v(), v()});
        for (int i = 1; i <= 35; ++i)
            run("INSERT INTO tabAnexo09Movimento VALUES (?, ?, ?, ?, 150, ?, 140, ?, 10)", {bim, i, QString::number(2003 + i), v(), v(), v()});
        for (int i = 1; i <= 60; ++i)
            run("INSERT INTO tabAnexo20Movimento VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {bim, i, QStringLiteral("0%1").arg(1 + i % 3), QStringLiteral("Unidade %1").arg(i), v(), v(), v(), v(), v()});
        // Registers.
        for (int i = 1; i <= 200; ++i) {
            const QString p = QStringLiteral("%1/%2").arg(i).arg(bim);
            run("INSERT INTO tabAnexo13Movimento VALUES (?, ?, '2004-03-10', 'Aquisição de material de consumo para as escolas', '01', '02')",
                {bim, p});
            for (int k = 0; k < 3; ++k)
                run("INSERT INTO tabAnexo13ItensMovimento VALUES (?, ?, ?, 'Empresa Participante Ltda', 'Itens 1 a 10', ?, '2004-03-20')",
                    {bim, p, QStringLiteral("112223330001%1").arg(10 + k), v()});
            if (i % 4 == 0)
                run("INSERT INTO tabAnexo13Aditivos VALUES (?, ?, '1', '2004', ?, 'Acréscimo de quantitativos', '2004-04-01', '2004-12-31', '02')",
                    {bim, p, v()});
        }
        for (int i = 1; i <= 2000; ++i) {
            const QString e = QStringLiteral("%1%2").arg(bim).arg(i, 5, 10, QLatin1Char('0'));
            run("INSERT INTO tabAnexo14Movimento VALUES (?, ?, '123/2004', 'O', '12/2004', '339030', '001', '0', '11222333000181', "
                "'Fornecedor de Material Escolar Ltda', '2004-05-10', ?, '40')",
                {bim, e, v()});
            run("INSERT INTO tabAnexo14Pagamentos VALUES (?, ?, ?, ?, '2004-05-20', '1', ?, ?)", {bim, e, QStringLiteral("OB%1").arg(i),
                                                                                                  QStringLiteral("NP%1").arg(i), QString::number(i), v()});
            if (i % 10 == 0) run("INSERT INTO tabAnexo14Anulacoes VALUES (?, ?, ?, ?)", {bim, e, QStringLiteral("NA%1").arg(i), v()});
        }
        for (int i = 1; i <= 100; ++i) {
            const QString p = QStringLiteral("%1/%2").arg(i).arg(b);
            run("INSERT INTO tabAnexo21Movimento VALUES (?, ?, '335041', 'Associação', ?, '001', 'Apoio a programas sociais', "
                "'2004-12-31', '2005-02-28', 'Sem observação')",
                {bim, p, v()});
            run("INSERT INTO tabAnexo21Aditivos VALUES (?, ?, '1', '335041', ?)",
                {bim, p, QStringLiteral("Prorrogação da vigência e acréscimo do valor do convênio. ").repeated(8)});
        }
        for (int i = 1; i <= 30; ++i) {
            const int obra = b * 100 + i;
            run("INSERT INTO tabAnexo23Obras VALUES (?, ?, 'Construção de escola municipal', 'Educação', 'Bairro Centro', '001', ?, "
                "'002', ?, NULL, NULL, ?, 'Projeto básico', 'Sem observações')",
                {obra, bim, v(), v(), v()});
            for (int k = 1; k <= 3; ++k) {
                const int servico = obra * 10 + k;
                run("INSERT INTO tabAnexo23Contratadas VALUES (?, ?, ?, 'Execução de obra civil', '12/2004', 'Construtora Ltda', "
                    "'11222333000181', '45/2004', ?, ?, ?, '2004-02-01', '2004-12-31', 'ART 123', 0, '1', 0, 'Engenheiro Fiscal')",
                    {servico, obra, bim, v(), v(), v()});
                for (int a = 1; a <= 2; ++a)
                    run("INSERT INTO tabAnexo23Acompanhamentos VALUES (?, ?, ?, ?, 'Comissão', ?, '')",
                        {servico * 10 + a, servico, bim, QStringLiteral("2004-0%1-1%2").arg(b).arg(a), QString::number(2 + a)});
            }
        }
        for (int i = 1; i <= 200; ++i) {
            const QString p = QStringLiteral("%1/%2").arg(i).arg(b);
            run("INSERT INTO tabAnexo25Movimento VALUES (?, ?, '339030', '11144477735', 'Servidor Suprido', 'Assistente', '2004-05-02', ?, "
                "'001', 'Secretaria', '01', '100')",
                {bim, p, v()});
            run("INSERT INTO tabAnexo25PrestacaoContas VALUES (?, ?, '339030', 1, '2004-06-02', '2004-06-01', 'Controle Interno')", {bim, p});
        }
        for (int i = 1; i <= 40; ++i)
            run("INSERT INTO tabAnexo26Extratos VALUES (?, '001', ?, ?, 'Conta movimento', 'Prefeitura Municipal')",
                {bim, QString::number(1000 + i), QStringLiteral("%1-X").arg(i)});
    }
    for (const QString &c : campos03) {
        for (int ano : {2003, 2004})
            for (int mes = 1; mes <= 12; ++mes)
                if (!a03.exec({c, QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano), v()})) die("annex III");
        for (int b = 1; b <= 6; ++b)
            if (!a03.exec({c, QStringLiteral("PA0%1").arg(b), v()})) die("annex III");
    }
    if (!tr.commit()) die("commit");
}

// The baseline of the engine: the problem list's rows drawn straight onto a PDF writer, one line a
// row (the three fields at fixed places), a new page when the page is full. Milliseconds; the
// pages drawn.
double desenhoDireto(const QString &pdf, const QPageLayout &pagina, const QFont &fonte, int *paginas)
{
    QElapsedTimer clock;
    clock.start();
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT Anexo, Descricao, Solucao FROM tabProblemas"));
    if (!q.exec()) die("problem rows");
    QPdfWriter writer(pdf);
    writer.setResolution(300);
    writer.setPageLayout(pagina);
    QPainter p(&writer);
    p.setFont(fonte);
    const QRect area = writer.pageLayout().paintRectPixels(300).translated(-writer.pageLayout().paintRectPixels(300).topLeft());
    const int linha = p.fontMetrics().lineSpacing();
    const int colunas[3] = {0, area.width() / 5, area.width() * 3 / 5};
    int y = linha;
    *paginas = 1;
    while (q.next()) {
        if (y > area.height()) {
            writer.newPage();
            ++*paginas;
            y = linha;
        }
        for (int c = 0; c < 3; ++c) p.drawText(colunas[c], y, q.text(c));
        y += linha;
    }
    if (!p.end()) die("baseline pdf");
    return clock.nsecsElapsed() / 1e6;
}

// The processor time of the calling thread, in milliseconds.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The page texts of a filled report on the preview's printer: each page's header, body and footer.
QString textosDasPaginas(const ReportDocument &doc)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc.pageLayout);
    const QStringList corpos = reportPageTexts(doc, &printer);
    QString out;
    for (int i = 0; i < corpos.size(); ++i)
        out += QStringLiteral("=== página %1 de %2\n%3\n---\n%4\n---\n%5\n")
                   .arg(i + 1)
                   .arg(corpos.size())
                   .arg(doc.pageHeaderText(i + 1, int(corpos.size())), corpos[i], doc.pageFooterText(i + 1, int(corpos.size())));
    return out;
}

void fillYear();
void fillProblems(int rows);
void fillCommitments(int n);

// Longer texts in a share of the registers' rows, as bodies type them: names, objects and remarks
// that wrap over two to six lines in their columns, escaped characters, now and then a word wider
// than its column or a character beyond Latin-1 (rows the layout does not measure).
void alongaTextos()
{
    const QString frase = QStringLiteral("Fornecimento de material de expediente, limpeza & conservação para as unidades de saúde "
                                         "<zona rural> do município, conforme o termo de referência e as cláusulas do edital");
    const auto longo = [&frase](const char *coluna, const char *a) {
        return QStringLiteral("%1 = %1 || ' ' || substr(?, 1, 20 + (%2 * 37) % %3)").arg(QLatin1String(coluna), QLatin1String(a)).arg(frase.size() - 20);
    };
    const QString largo = QStringLiteral("PROCESSO-ADMINISTRATIVO-%1/2004-SECRETARIA");
    run(QStringLiteral("UPDATE tabAnexo14Movimento SET %1 WHERE rowid % 5 = 0").arg(longo("Nome_Credor", "rowid")), {frase});
    run(QStringLiteral("UPDATE tabAnexo14Movimento SET Numero_Processo = replace(?, '%1', rowid) WHERE rowid % 97 = 0"), {largo});
    run(QStringLiteral("UPDATE tabAnexo14Movimento SET Nome_Credor = Nome_Credor || ' — filial' WHERE rowid % 211 = 0"));
    run(QStringLiteral("UPDATE tabAnexo13ItensMovimento SET %1, %2 WHERE rowid % 3 = 0")
            .arg(longo("Razao_Social_Participante", "rowid"), longo("Venceu_Itens", "(rowid + 1)")),
        {frase, frase});
    run(QStringLiteral("UPDATE tabAnexo13Movimento SET %1 WHERE rowid % 4 = 0").arg(longo("Objeto", "rowid")), {frase});
    run(QStringLiteral("UPDATE tabAnexo21Movimento SET %1, %2 WHERE rowid % 2 = 0").arg(longo("Objetivo", "rowid"), longo("Observacao", "(rowid + 2)")),
        {frase, frase});
    run(QStringLiteral("UPDATE tabAnexo25Movimento SET %1, %2, %3 WHERE rowid % 3 = 1")
            .arg(longo("Nome", "rowid"), longo("Beneficiado", "(rowid + 1)"), longo("Fundamento_Legal", "(rowid + 2)")),
        {frase, frase, frase});
    run(QStringLiteral("UPDATE tabAnexo26Extratos SET %1, %2 WHERE rowid % 2 = 0").arg(longo("Descricao_Conta", "rowid"), longo("Titular_Conta", "rowid")),
        {frase, frase});
    run(QStringLiteral("UPDATE tabAnexo07Movimento SET %1 WHERE rowid % 3 = 0").arg(longo("Orgao", "rowid")), {frase});
    run(QStringLiteral("UPDATE tabAnexo20Movimento SET %1 WHERE rowid % 3 = 0").arg(longo("Orgao", "rowid")), {frase});
}

struct Corpo {
    bool textosLongos = false;
    int empenhos = 0; // only annex XIV's commitments, of so many commitments
};

// Every report of a body: on the year of data, each annex report of both models, the revenue
// models, the problem list and the summary; with commitments, annex XIV's commitments alone.
// Each is filled and given to `faz`.
void cadaRelatorio(const QString &pasta, const Corpo &corpo, const std::function<void(const QString &, const ReportDocument &)> &faz)
{
    setClock([] { return QDateTime(QDate(2004, 7, 15), QTime(10, 30)); }); // the same dates in every run
    const auto entrega = [&faz](const QString &nome, Report &rep) {
        const std::optional<ReportDocument> doc = rep.fill();
        if (!doc) die("fill " + nome);
        faz(nome, *doc);
    };
    const ContextoRelatorio contexto{dbOrgao(), QStringLiteral("P001"), QStringLiteral("Prefeitura Municipal de Teste"), kBim};
    if (corpo.empenhos > 0) {
        fillCommitments(corpo.empenhos);
        const RelatorioAnexo anexo = *relatorioDoTitulo(QStringLiteral("Relatório - Anexo XIV (Empenhos)"));
        Report rep(dbOrgao());
        if (montaRelatorioAnexo(rep, anexo, pasta + u'/' + anexo.modelo, contexto) != FalhaRelatorio::Nenhuma) die("template");
        entrega(anexo.titulo + u' ' + anexo.modelo, rep);
        return;
    }
    fillYear();
    if (corpo.textosLongos) alongaTextos();
    fillProblems(2000);
    for (const RelatorioAnexo &r : relatoriosAnexos()) {
        for (const QString &tipo : {QStringLiteral("A"), QStringLiteral("B")}) {
            const QString modelo = modeloDoRelatorio(r, tipo);
            if (tipo == QLatin1String("B") && modelo == modeloDoRelatorio(r, QStringLiteral("A"))) continue;
            Report rep(dbOrgao());
            if (montaRelatorioAnexo(rep, r, pasta + u'/' + modelo, contexto) != FalhaRelatorio::Nenhuma) die(r.titulo);
            entrega(r.titulo + u' ' + modelo, rep);
        }
    }
    for (bool sintetico : {true, false}) {
        Report rep(dbOrgao());
        if (montaRelatorioReceita(rep, sintetico, pasta + u'/' + modeloReceita(sintetico), contexto) != FalhaRelatorio::Nenhuma)
            die("revenue");
        entrega(modeloReceita(sintetico), rep);
    }
    Report problemas(dbOrgao());
    if (!problemas.open(pasta + "/problemas.rpt") || !problemas.setFormula("for_periodo", "06/2004") ||
        !problemas.setFormula("for_orgao", "Prefeitura Municipal de Teste"))
        die("problemas.rpt");
    entrega(QStringLiteral("problemas"), problemas);
    run("INSERT INTO tabResumo (BimReferencia, Anexo, Valor1) SELECT '200406', 'Anexo ' || campo, 1000000 * campo FROM tabAnexo04Campos");
    Report resumo(dbOrgao());
    if (!resumo.open(pasta + "/resumo.rpt") || !resumo.select("BimReferencia", kBim)) die("resumo.rpt");
    for (const QString &p : resumo.reportTemplate().parameters) resumo.setParameter(p, QStringLiteral("Valor de %1").arg(p));
    entrega(QStringLiteral("resumo"), resumo);
}

void escreveTextos(const QString &pasta, const QString &destino, const Corpo &corpo)
{
    QDir().mkpath(destino);
    cadaRelatorio(pasta, corpo, [&destino](const QString &nome, const ReportDocument &doc) {
        QString arquivo = nome;
        arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
        QFile f(QDir(destino).filePath(arquivo + ".txt"));
        const QByteArray bytes = textosDasPaginas(doc).toUtf8();
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush()) die("cannot write " + f.fileName());
        std::printf("  %s: %d pages\n", qPrintable(nome), int(bytes.count("=== página")));
    });
}

// The body of page i drawn on a picture of its own size, a device pixel to a pixel.
QImage corpoDaPagina(ReportPages &paginas, int i)
{
    QImage imagem(paginas.pageLayout().paintRectPixels(paginas.resolution()).size(), QImage::Format_RGB32);
    imagem.fill(Qt::white);
    QPainter p(&imagem);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    paginas.layout().drawPage(&p, i);
    return imagem;
}

// Every report placed twice on the preview's printer, from its measured rows and laid out whole
// by Qt: the pages must be the same slices of the same batches, and every measured row of every
// page where Qt puts it when the page is drawn; and on a page of 96 dots per inch (where Qt's
// drawing falls on whole pixels) every page's body painted from its measured rows must be the
// picture Qt's layout of it draws. On the report's paper and on the other orientation. Returns
// the reports that differ.
int confereMedidas(const QString &pasta, const Corpo &corpo)
{
    int diferentes = 0;
    cadaRelatorio(pasta, corpo, [&diferentes](const QString &nome, const ReportDocument &doc) {
        for (const bool outro : {false, true}) {
            QPageLayout papel = doc.pageLayout;
            if (outro)
                papel.setOrientation(papel.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape : QPageLayout::Portrait);
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(papel);
            ReportLayout::setMeasuring(false);
            ReportPages qt(doc, &printer);
            ReportLayout::setMeasuring(true);
            ReportPages medidas(doc, &printer);
            if (!qt.ok() || !medidas.ok() || !qt.layout().finish() || !medidas.layout().finish()) die("layout " + nome);
            ReportLayout &a = qt.layout(), &b = medidas.layout();
            QString falha;
            if (a.pageCount() != b.pageCount()) falha = QStringLiteral("%1 pages, measured %2").arg(a.pageCount()).arg(b.pageCount());
            for (int p = 0; falha.isEmpty() && p < a.pageCount(); ++p) {
                if (a.pageOutline(p) != b.pageOutline(p))
                    falha = QStringLiteral("page %1: %2 | measured %3").arg(p + 1).arg(a.pageOutline(p), b.pageOutline(p));
                else if (QString por; !b.checkPage(p, &por))
                    falha = por;
                else if (a.pageText(p) != b.pageText(p))
                    falha = QStringLiteral("page %1: the texts differ").arg(p + 1);
            }
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pixels(&buffer);
            pixels.setResolution(96);
            pixels.setPageLayout(papel);
            ReportLayout::setPainting(false);
            ReportPages desenhadas(doc, &pixels);
            ReportLayout::setPainting(true);
            ReportPages pintadas(doc, &pixels);
            if (!desenhadas.ok() || !pintadas.ok() || !desenhadas.layout().finish() || !pintadas.layout().finish()) die("layout " + nome);
            if (falha.isEmpty() && desenhadas.layout().pageCount() != pintadas.layout().pageCount()) falha = QStringLiteral("pages painted");
            for (int p = 0; falha.isEmpty() && p < pintadas.layout().pageCount(); ++p)
                if (corpoDaPagina(desenhadas, p) != corpoDaPagina(pintadas, p)) falha = QStringLiteral("page %1: the pictures differ").arg(p + 1);
            diferentes += !falha.isEmpty();
            std::printf("  %-52s %-14s %5d pages, %3d of %3d batches measured, %3d painted  %s\n", qPrintable(nome),
                        outro ? "other paper" : "its paper", b.pageCount(), b.batchesMeasured(), b.batchCount(), b.batchesPainted(),
                        falha.isEmpty() ? "same" : qPrintable("DIFFERENT: " + falha.left(400)));
            std::fflush(stdout);
        }
    });
    return diferentes;
}

// Commitments of 06/2004 as a large body registers them (36 to a page of annex XIV's report).
void fillCommitments(int n)
{
    Transaction tr(dbOrgao());
    bench::LinhasAnexo14 anexo14;
    for (int i = 0; i < n; ++i)
        if (!anexo14.empenho.exec({kBim, QStringLiteral("2004NE%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("PA-%1").arg(i),
                                   QStringLiteral("O"), QString(""), QStringLiteral("339030"), QStringLiteral("001"), QStringLiteral("0"),
                                   QStringLiteral("11222333000181"), QStringLiteral("Credor número %1 Ltda").arg(i),
                                   QStringLiteral("2004-06-01"), Money::fromUnits(10000 + i % 977).toVariant(), QString("")}))
            die("commitment");
    if (!tr.commit()) die("commit");
}

// The peak resident memory of this process, in MB.
// Waits in the event loop until the flag is set (or a minute passes).
void waitFor(const bool &flag)
{
    QElapsedTimer clock;
    clock.start();
    while (!flag && clock.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// One kind of preview in this process: from the window's "Ok" (the report's template, selection
// and fill) to the first page painted on the screen, then every page known, then the last page
// painted; one line of figures on standard output.
int previewChild(const QString &kind, const QString &pasta)
{
    if (!Db::openExisting(kConexaoOrgao, pasta + "/Kova.mdb", Db::Journal::Wal)) die("open");
    const ContextoRelatorio contexto{dbOrgao(), QStringLiteral("P001"), QStringLiteral("Prefeitura Municipal de Teste"), kBim};
    const RelatorioAnexo anexo = *relatorioDoTitulo(QStringLiteral("Relatório - Anexo XIV (Empenhos)"));
    // The main window is on screen before a report is asked for: the first paint of any window
    // is not the report's.
    QWidget janela;
    janela.resize(1000, 700);
    janela.show();
    bool pintada = false;
    QTimer::singleShot(0, &janela, [&] { pintada = true; });
    waitFor(pintada);

    QElapsedTimer clock;
    clock.start();
    Report rep(dbOrgao());
    if (montaRelatorioAnexo(rep, anexo, pasta + u'/' + anexo.modelo, contexto) != FalhaRelatorio::Nenhuma) die("template");
    double fill = 0, primeira = 0, todas = 0, ultima = 0;
    int paginas = 0;
    if (kind == QLatin1String("own")) {
        // As the report window's "Ok" runs it: the first rows read, the window shown, the rest
        // read while it is open.
        std::unique_ptr<ReportPreview> preview = rep.preview(&janela);
        if (!preview) die("preview");
        bool primeiraPintada = false, conhecidas = false, ultimaPintada = false;
        QObject::connect(preview.get(), &ReportPreview::pagePainted, [&](int page) {
            if (page == 1 && !primeiraPintada) primeira = clock.nsecsElapsed() / 1e6, primeiraPintada = true;
            if (conhecidas && page == paginas) ultima = clock.nsecsElapsed() / 1e6, ultimaPintada = true;
        });
        QObject::connect(preview.get(), &ReportPreview::layoutFinished, [&](int pages) {
            todas = clock.nsecsElapsed() / 1e6;
            paginas = pages;
            conhecidas = true;
        });
        preview->show();
        waitFor(primeiraPintada);
        waitFor(conhecidas);
        fill = todas; // the rows are read while the pages are laid out
        preview->lastPage();
        waitFor(ultimaPintada);
        if (preview->failed()) die("preview");
    } else {
        auto doc = rep.fill();
        if (!doc) die("fill");
        fill = clock.nsecsElapsed() / 1e6;
        QPrinter printer(QPrinter::HighResolution);
        printer.setPageLayout(doc->pageLayout);
        QPrintPreviewDialog preview(&printer, &janela);
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, [&](QPrinter *p) {
            paginas = paintReport(*doc, p);
            todas = clock.nsecsElapsed() / 1e6;
        });
        auto *vista = preview.findChild<QGraphicsView *>();
        bool primeiraPintada = false;
        struct Pintura : QObject {
            std::function<void()> aoPintar;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::Paint) QTimer::singleShot(0, this, aoPintar);
                return false;
            }
        } pintura;
        pintura.aoPintar = [&] {
            if (!primeiraPintada && paginas > 0) primeira = clock.nsecsElapsed() / 1e6, primeiraPintada = true;
        };
        if (vista) vista->viewport()->installEventFilter(&pintura);
        preview.setGeometry(janelaNaTelaDeTrabalho(QSize(1000, 720)));
        preview.show();
        waitFor(primeiraPintada);
        // Its last page is painted with the first: every page is drawn when it is generated.
        ultima = primeira;
    }
    std::printf("%.1f %.1f %.1f %.1f %d %.1f\n", fill, primeira, todas, ultima, paginas, bench::picoDeMemoriaMb());
    return 0;
}

void previewCase(const QString &pasta, int empenhos, int rounds)
{
    QElapsedTimer carga;
    carga.start();
    fillCommitments(empenhos);
    std::printf("Annex XIV's commitments at %d commitments of 06/2004 (written in %.1f s), Tela, Ok; each preview in a fresh "
                "process, median of %d rounds (the kinds take turns):\n",
                empenhos, carga.nsecsElapsed() / 1e9, rounds);
    Db::close(kConexaoOrgao);
    const QStringList tipos{QStringLiteral("own"), QStringLiteral("stock")};
    QMap<QString, QList<QList<double>>> medidas;
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 2; ++k) {
            const QString tipo = tipos[(k + r) % 2];
            QProcess filho;
            filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--preview-child"), tipo, pasta});
            if (!filho.waitForFinished(300000) || filho.exitCode() != 0) die("preview child " + tipo);
            const QList<QByteArray> campos = filho.readAllStandardOutput().trimmed().split(' ');
            if (campos.size() != 6) die("preview child output");
            QList<double> v;
            for (const QByteArray &c : campos) v << c.toDouble();
            medidas[tipo] << v;
        }
    }
    const auto mediana = [&](const QString &tipo, int i) {
        QList<double> v;
        for (const QList<double> &m : medidas[tipo]) v << m[i];
        return median(v);
    };
    for (const QString &tipo : tipos)
        std::printf("  %-20s rows read %5.0f ms; Ok -> first page painted %6.0f ms; every page known %6.0f ms; last page painted %6.0f ms; "
                    "%5.0f pages; peak memory %5.0f MB\n",
                    tipo == QLatin1String("own") ? "ReportPreview" : "QPrintPreviewDialog", mediana(tipo, 0), mediana(tipo, 1),
                    mediana(tipo, 2), mediana(tipo, 3), mediana(tipo, 4), mediana(tipo, 5));
}

// The processor time of the whole process (every thread), in milliseconds.
double processMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The baseline of the print: annex XIV's rows drawn straight onto a PDF writer of the report's
// page and resolution, in the report's font: each row's eleven fields at the left of their
// columns and a rule under the row, `porPagina` rows a page. Processor milliseconds of the
// process; the pages drawn.
double empenhosDiretos(const QString &pdf, const QPageLayout &pagina, int resolucao, const QFont &fonte, int porPagina, int *paginas)
{
    const double cpu0 = processMs();
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, Elemento_Despesa, "
                                         "Fonte_Recurso, Numero_Documento, Nome_Credor, Data_Empenho, Valor_Empenhado, Fundef "
                                         "FROM tabAnexo14Movimento WHERE BimReferencia = ? ORDER BY Numero_Empenho"));
    if (!q.execList({kBim})) die("commitment rows");
    QPdfWriter writer(pdf);
    writer.setResolution(resolucao);
    writer.setPageLayout(pagina);
    QPainter p(&writer);
    p.setFont(fonte);
    const QRect area = writer.pageLayout().paintRectPixels(resolucao).translated(-writer.pageLayout().paintRectPixels(resolucao).topLeft());
    const int larguras[11] = {8, 8, 7, 8, 6, 4, 13, 24, 7, 10, 5}; // the template's columns, per cent
    int colunas[11];
    for (int c = 0, x = 0; c < 11; x += larguras[c++]) colunas[c] = area.width() * x / 100;
    const int linha = area.height() / (porPagina + 3);
    const int base = p.fontMetrics().ascent();
    int y = linha, naPagina = 0;
    *paginas = 1;
    while (q.next()) {
        if (naPagina == porPagina) {
            writer.newPage();
            ++*paginas;
            y = linha;
            naPagina = 0;
        }
        for (int c = 0; c < 11; ++c) p.drawText(colunas[c], y + base, q.text(c));
        p.drawLine(0, y + linha, area.width(), y + linha);
        y += linha;
        ++naPagina;
    }
    if (!p.end()) die("baseline pdf");
    return processMs() - cpu0;
}

// Annex XIV's commitments printed to a PDF file as the preview's "Imprimir..." prints them: on
// the preview's paper (its pages laid out before), and on other paper (A4 portrait: the first
// printing lays its pages out, the next one prints them again); beside the baseline, the same
// rows drawn straight onto a PDF writer. Processor time of the process a page.
void printCase(const QString &pasta, int empenhos, int rounds)
{
    QElapsedTimer carga;
    carga.start();
    fillCommitments(empenhos);
    std::printf("Annex XIV's commitments at %d commitments of 06/2004 (written in %.1f s) printed to a PDF file from the preview; "
                "processor time of the process a page, median of %d rounds (the baseline and the report take turns):\n",
                empenhos, carga.nsecsElapsed() / 1e9, rounds);
    const ContextoRelatorio contexto{dbOrgao(), QStringLiteral("P001"), QStringLiteral("Prefeitura Municipal de Teste"), kBim};
    const RelatorioAnexo anexo = *relatorioDoTitulo(QStringLiteral("Relatório - Anexo XIV (Empenhos)"));
    Report rep(dbOrgao());
    if (montaRelatorioAnexo(rep, anexo, pasta + u'/' + anexo.modelo, contexto) != FalhaRelatorio::Nenhuma) die("template");
    const std::optional<ReportDocument> doc = rep.fill();
    if (!doc) die("fill");
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(doc->pageLayout);
    QElapsedTimer clock;
    clock.start();
    double cpu0 = processMs();
    ReportPages pages(*doc, &printer);
    if (!pages.ok() || !pages.layout().finish()) die("layout");
    const int n = pages.layout().pageCount();
    std::printf("  the preview's pages: %d (A4 landscape, %d dpi), laid out in %.0f ms (processor %.0f ms)\n", n, pages.resolution(),
                clock.nsecsElapsed() / 1e6, processMs() - cpu0);
    QPageLayout retrato = doc->pageLayout;
    retrato.setOrientation(QPageLayout::Portrait);
    QPrinter outro(QPrinter::HighResolution);
    outro.setPageLayout(retrato);
    const QString pdf = QDir(pasta).filePath(QStringLiteral("anexo14.pdf")), pdfBase = QDir(pasta).filePath(QStringLiteral("direto.pdf"));
    const auto imprime = [&pdf](ReportPages &p, const QPageLayout &papel, double *ms, int *impressas) {
        QElapsedTimer relogio;
        relogio.start();
        const double antes = processMs();
        if (!writePdfFile(pdf, [&](QIODevice *f) { return p.printPdf(f, 1, std::numeric_limits<int>::max(), {}, papel); }, impressas))
            die("print");
        *ms = relogio.nsecsElapsed() / 1e6;
        return processMs() - antes;
    };
    QList<double> base, razao, propria, outraPrimeira, outraDepois, parede[3];
    int paginasBase = 0, impressas = 0, outras = 0;
    const int porPagina = (empenhos + n - 1) / n;
    for (int r = 0; r < rounds; ++r) {
        if (r % 2) base << empenhosDiretos(pdfBase, doc->pageLayout, pages.resolution(), doc->font, porPagina, &paginasBase) / paginasBase;
        double ms = 0;
        propria << imprime(pages, doc->pageLayout, &ms, &impressas) / impressas;
        parede[0] << ms / impressas;
        if (r % 2 == 0) base << empenhosDiretos(pdfBase, doc->pageLayout, pages.resolution(), doc->font, porPagina, &paginasBase) / paginasBase;
        razao << propria.last() / base.last();
        // Other paper: its own pages, laid out by the first printing on it.
        ReportPages outra(*doc, &outro);
        if (!outra.ok()) die("other paper");
        outraPrimeira << imprime(outra, retrato, &ms, &outras) / outras;
        parede[1] << ms / outras;
        outraDepois << imprime(outra, retrato, &ms, &outras) / outras;
        parede[2] << ms / outras;
    }
    std::printf("  the preview's paper:   %5.1f ms a page (wall %5.1f ms), %d pages;  QPainter onto QPdfWriter %5.2f ms a page, %d pages;  "
                "ratio %.1fx\n",
                median(propria), median(parede[0]), impressas, median(base), paginasBase, median(razao));
    std::printf("  other paper (A4 portrait), the first printing (its layout included): %5.1f ms a page (wall %5.1f ms; first round "
                "%5.1f ms), %d pages\n",
                median(outraPrimeira), median(parede[1]), outraPrimeira.first(), outras);
    std::printf("  other paper, printed again: %5.1f ms a page (wall %5.1f ms)\n", median(outraDepois), median(parede[2]));
    std::printf("  peak memory %.0f MB\n", bench::picoDeMemoriaMb());
}

struct Medida {
    QString nome;
    double ms = 0, cpu = 0, layout = 0, primeira = 0; // primeira: the layout of the first round
    int paginas = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int rounds = 5;
    QString pdfDir, somente, corpo, textos;
    bool confere = false, textosLongos = false;
    int empenhos = 50000;
    bool empenhosDados = false;
    for (int i = 1; i < argc; ++i) empenhosDados = empenhosDados || QByteArray(argv[i]) == "--commitments";
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--pdf" && i + 1 < argc) pdfDir = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--only" && i + 1 < argc) somente = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--fill" && i + 1 < argc) corpo = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--texts" && i + 1 < argc) textos = QString::fromLocal8Bit(argv[++i]);
        else if (QByteArray(argv[i]) == "--check") confere = true;
        else if (QByteArray(argv[i]) == "--long-texts") textosLongos = true;
        else if (QByteArray(argv[i]) == "--preview" && i + 1 < argc) empenhos = atoi(argv[++i]);
        else if (QByteArray(argv[i]) == "--commitments" && i + 1 < argc) empenhos = atoi(argv[++i]);
        else if (QByteArray(argv[i]) == "--preview-child" && i + 2 < argc)
            return previewChild(QString::fromLocal8Bit(argv[i + 1]), QString::fromLocal8Bit(argv[i + 2]));
        else rounds = std::max(1, atoi(argv[i]));
    }
    if (!corpo.isEmpty()) {
        if (!Db::openExisting(kConexaoOrgao, corpo, Db::Journal::Wal)) die("open " + corpo);
        if (empenhosDados) fillCommitments(empenhos);
        else fillYear();
        return 0;
    }
    QTemporaryDir dir;
    const QString pasta = dir.filePath("10001");
    QDir().mkpath(pasta);
    const QString modelo = QStringLiteral(KOVA_INSTALL_DIR) + "/data/";
    for (const QString &f : QDir(modelo).entryList({"Kova.mdb", "*.rpt"}, QDir::Files))
        if (!QFile::copy(modelo + f, pasta + u'/' + f)) die("cannot copy " + f + " from " + modelo);
    if (!Db::openExisting(kConexaoOrgao, pasta + "/Kova.mdb", Db::Journal::Wal)) die("open");
    run("INSERT OR REPLACE INTO tabOrgaos (Codigo, TipoMenu, descricao, Esfera) VALUES ('P001', 'A', 'Prefeitura Municipal de Teste', 'M')");

    // --- the engine by size ------------------------------------------------------------
    // The sizes take turns round by round, so that a machine whose speed drifts weighs on each
    // alike. Besides the wall time, the main thread's processor time: on a busy machine it is
    // the nearer figure of what an idle one takes (the HTML is read on the other threads).
    const Corpo dados{textosLongos, empenhosDados ? empenhos : 0};
    if (!textos.isEmpty()) {
        escreveTextos(pasta, textos, dados);
        return 0;
    }
    if (confere) return confereMedidas(pasta, dados) == 0 ? 0 : 1;
    if (somente == QLatin1String("preview")) {
        previewCase(pasta, empenhos, rounds);
        return 0;
    }
    if (somente == QLatin1String("print")) {
        printCase(pasta, empenhos, rounds);
        return 0;
    }
    if (somente.isEmpty() || somente == QLatin1String("engine")) {
    std::printf("Report engine: the problem list to a PDF file (fill + layout + drawing), median of %d rounds\n", rounds);
    const int counts[3] = {2000, 8000, 16000};
    QList<double> t[3], cpu[3], base[3], razao[3];
    int pages[3] = {}, basePages[3] = {};
    double tamanho[3] = {};
    const QString pdf = dir.filePath("problemas.pdf");
    const QString pdfBase = dir.filePath("direto.pdf");
    // The page and the font of the problem list, for the baseline.
    QPageLayout pagina;
    QFont fonte;
    {
        Report rep(dbOrgao());
        if (!rep.open(pasta + "/problemas.rpt")) die("open template");
        auto doc = rep.fill();
        if (!doc) die("fill");
        pagina = doc->pageLayout;
        fonte = doc->font;
    }
    for (int r = 0; r < rounds; ++r) {
        for (int k = 0; k < 3; ++k) {
            fillProblems(counts[k]);
            // Odd rounds draw the baseline first.
            if (r % 2) base[k] << desenhoDireto(pdfBase, pagina, fonte, &basePages[k]);
            QElapsedTimer clock;
            clock.start();
            const double cpu0 = cpuMs();
            Report rep(dbOrgao());
            if (!rep.open(pasta + "/problemas.rpt") || !rep.setFormula("for_periodo", "06/2004") ||
                !rep.setFormula("for_orgao", "Prefeitura Municipal de Teste"))
                die("open template");
            auto doc = rep.fill();
            if (!doc || !writeReportPdf(*doc, pdf, &pages[k])) die("pdf");
            t[k] << clock.nsecsElapsed() / 1e6;
            cpu[k] << cpuMs() - cpu0;
            if (r % 2 == 0) base[k] << desenhoDireto(pdfBase, pagina, fonte, &basePages[k]);
            razao[k] << t[k].last() / base[k].last();
            tamanho[k] = QFileInfo(pdf).size() / 1048576.0;
            if (r == 0 && !pdfDir.isEmpty()) {
                QDir().mkpath(pdfDir);
                const QString copia = QDir(pdfDir).filePath(QStringLiteral("problemas_%1.pdf").arg(counts[k]));
                QFile::remove(copia);
                if (!QFile::copy(pdf, copia)) die("cannot write " + copia);
            }
        }
    }
    for (int k = 0; k < 3; ++k)
        std::printf("  %6d rows: %7.0f ms (main thread's processor %6.0f ms)  %5d pages  PDF %6.2f MB;  QPainter onto QPdfWriter "
                    "%6.0f ms  %5d pages;  ratio %.2fx\n",
                    counts[k], median(t[k]), median(cpu[k]), pages[k], tamanho[k], median(base[k]), basePages[k], median(razao[k]));
    std::printf("  8,000 / 2,000 rows: %.2fx (processor %.2fx; linear: 4x)\n", median(t[1]) / median(t[0]),
                median(cpu[1]) / median(cpu[0]));
    {
        // Where the time of the largest goes: filling, laying out, and the rest (painting, writing).
        QElapsedTimer clock;
        clock.start();
        Report rep(dbOrgao());
        if (!rep.open(pasta + "/problemas.rpt")) die("open template");
        auto doc = rep.fill();
        const double fill = clock.nsecsElapsed() / 1e6;
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(doc->pageLayout);
        clock.restart();
        const double cpu0 = cpuMs();
        ReportLayout layout(doc->bodyBands, doc->font, &writer, writer.pageLayout().paintRectPixels(300).width(),
                            writer.pageLayout().paintRectPixels(300).height() * 0.8);
        layout.finish();
        std::printf("  16,000 rows, steps: fill %.0f ms, layout of the body %.0f ms (processor %.0f ms)\n\n", fill,
                    clock.nsecsElapsed() / 1e6, cpuMs() - cpu0);
    }
    fillProblems(0);
    }
    if (somente == QLatin1String("engine")) return 0;

    // --- every annex report on a year of data ------------------------------------------
    QElapsedTimer carga;
    carga.start();
    fillYear();
    if (textosLongos) alongaTextos();
    std::printf("Annex reports of bimester 06/2004 on a body with a year of data (filled in %.1f s): from \"Ok\" to every page "
                "of the preview laid out, median of %d rounds (and the main thread's processor time), and the layout alone\n",
                carga.nsecsElapsed() / 1e9, rounds);
    const ContextoRelatorio contexto{dbOrgao(), QStringLiteral("P001"), QStringLiteral("Prefeitura Municipal de Teste"), kBim};
    struct Caso {
        QString nome;
        std::function<FalhaRelatorio(Report &)> monta;
    };
    QList<Caso> casos;
    for (const RelatorioAnexo &r : relatoriosAnexos())
        casos.append({r.titulo, [r, &pasta, &contexto](Report &rep) {
                          return montaRelatorioAnexo(rep, r, pasta + u'/' + modeloDoRelatorio(r, QStringLiteral("A")), contexto);
                      }});
    for (bool sintetico : {true, false})
        casos.append({sintetico ? QStringLiteral("Anexo I (Receita) sintético") : QStringLiteral("Anexo I (Receita) analítico"),
                      [sintetico, &pasta, &contexto](Report &rep) {
                          return montaRelatorioReceita(rep, sintetico, pasta + u'/' + modeloReceita(sintetico), contexto);
                      }});
    QList<Medida> medidas;
    for (const Caso &c : casos) {
        if (!somente.isEmpty() && c.nome != somente) continue;
        QList<double> t, cpu, passos[3], layout;
        Medida m{c.nome};
        for (int r = 0; r < rounds; ++r) {
            QElapsedTimer clock;
            clock.start();
            const double cpu0 = cpuMs();
            Report rep(dbOrgao());
            if (c.monta(rep) != FalhaRelatorio::Nenhuma) die(c.nome);
            passos[0] << clock.nsecsElapsed() / 1e6;
            auto doc = rep.fill();
            if (!doc) die(c.nome);
            passos[1] << clock.nsecsElapsed() / 1e6;
            // What the preview window does: every page laid out on its printer (a page is painted
            // when it is shown).
            QPrinter printer(QPrinter::HighResolution);
            printer.setPageLayout(doc->pageLayout);
            const double antes = clock.nsecsElapsed() / 1e6;
            ReportPages paginas(*doc, &printer);
            if (!paginas.ok()) die(c.nome);
            if (!paginas.layout().finish()) die(c.nome);
            m.paginas = paginas.layout().pageCount();
            t << clock.nsecsElapsed() / 1e6;
            layout << t.last() - antes;
            cpu << cpuMs() - cpu0;
            if (r == 0 && !pdfDir.isEmpty()) {
                QDir().mkpath(pdfDir);
                QString arquivo = c.nome;
                arquivo.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
                if (!writeReportPdf(*doc, QDir(pdfDir).filePath(arquivo + ".pdf"))) die("pdf " + c.nome);
            }
        }
        m.ms = median(t);
        m.cpu = median(cpu);
        m.layout = median(layout);
        m.primeira = layout.first();
        medidas << m;
        if (!somente.isEmpty())
            std::printf("  steps: preparation %.0f ms, fill %.0f ms, layout of every page %.0f ms\n", median(passos[0]),
                        median(passos[1]) - median(passos[0]), m.layout);
    }
    std::sort(medidas.begin(), medidas.end(), [](const Medida &a, const Medida &b) { return a.ms > b.ms; });
    for (const Medida &m : medidas)
        std::printf("  %s %6.0f ms (processor %6.0f ms)  %4d pages; layout %6.1f ms, %5.2f ms a page (first round %5.2f)\n",
                    qPrintable(m.nome.leftJustified(34)), m.ms, m.cpu, m.paginas, m.layout, m.layout / std::max(1, m.paginas),
                    m.primeira / std::max(1, m.paginas));
    return 0;
}
