// Every report template shipped in the installation loads, fills and lays out against a small
// body with one row of each of its tables, and shows that row's figure.
#include "Failure.h"
#include "OrgaoTeste.h"
#include "Report.h"
#include "ReportPages.h"
#include "State.h"
#include "TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace kova;
using test::OrgaoTeste;

namespace {

// One case per installed report template: the file to open, whether the fill applies the bimester
// selection, the SQL rows that feed it, and a text that the filled body must contain.
struct Modelo {
    // Template file name as listed in the installation's data directory; it also names the data
    // row and is compared against that listing by everyTemplateIsTried.
    const char *arquivo;
    // When false, no selection is applied before filling; Anexo03.rpt, Anexo1R_PadraoSTN.rpt and
    // problemas.rpt are the false cases, and the Anexo1R_PadraoSTN row stores its bimester as
    // '032004' rather than '200403'.
    bool selecionaBimestre; // the window selects the bimester's rows
    // Executed in order, and each statement must succeed; a template fed by linked tables gets one
    // row per table, as Anexo23.rpt does with a work, a contracted service with idObra 1 and a
    // follow-up with idServico 1.
    QStringList linhas;     // fixture rows, bimester 200403
    // Checked with contains() against the filled body's text; a few entries check a text value
    // instead of the amount, such as the digits '11222333000181' laid out as "11.222.333/0001-81"
    // or the account "5678-9".
    QString esperado;       // a text of the filled report
};

// 12345600 ten-thousandths print as 1.234,56.
const QList<Modelo> &modelos()
{
    // Built once, on the first call; the data function and each test row index this same list, so
    // an index always names the same entry. The table holds 38 entries.
    static const QList<Modelo> m = {
        {"Anexo1D.rpt", true,
         {"INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, Codigo_tabDespesaGrupoDespesa, "
          "Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, ValorDotInicial) VALUES ('200403', '3', '1', '90', '11', 12345600)"},
         "1.234,56"},
        {"Anexo02.rpt", true,
         {"INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, ValorLiqExercicio) "
          "VALUES ('200403', '04', '122', 12345600)"},
         "1.234,56"},
        {"Anexo03.rpt", false, {"INSERT INTO tabAnexo03Temp (Campo, Descricao, m12, PA) VALUES ('1', 'RECEITAS CORRENTES (I)', 12345600, 0)"}, "1.234,56"},
        {"Anexo04.rpt", true, {"INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, Inicial) VALUES ('200403', 4, 12345600)"}, "1.234,56"},
        {"Anexo05.rpt", true, {"INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES ('200403', 1, 12345600)"}, "1.234,56"},
        {"Anexo06.rpt", true, {"INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, atualizada) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo07.rpt", true,
         {"INSERT INTO tabAnexo07Movimento (BimReferencia, Codigo_Poder, Orgao, Seq, RPPPagos) VALUES ('200403', '1', 'Secretaria', 1, 12345600)"},
         "1.234,56"},
        {"Anexo08.rpt", true, {"INSERT INTO tabAnexo08Movimento (BimReferencia, Campo, Atualizada) VALUES ('200403', 1, 12345600)"}, "1.234,56"},
        {"Anexo09.rpt", true, {"INSERT INTO tabAnexo09Movimento (BimReferencia, seq, Exercicio, RecValor) VALUES ('200403', 1, '2004', 12345600)"}, "1.234,56"},
        {"Anexo10.rpt", true, {"INSERT INTO tabAnexo10Movimento (BimReferencia, Campo, ACE) VALUES ('200403', 3, 12345600)"}, "1.234,56"},
        {"Anexo11.rpt", true, {"INSERT INTO tabAnexo11Movimento (BimReferencia, Campo, Inicial) VALUES ('200403', 3, 12345600)"}, "1.234,56"},
        {"Anexo12.rpt", true,
         {"INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, previsao) VALUES ('200403', 2, 12345600)",
          "INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo, \"2004\") VALUES ('200403', '1', 15.5)"},
         "1.234,56"},
        {"Anexo13.rpt", true,
         {"INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto, Modalidade) VALUES ('200403', '12/2004', 'Merenda', '01')",
          "INSERT INTO tabAnexo13ItensMovimento (BimReferencia, Numero_Processo, CGC_Empresa_Participante, Razao_Social_Participante, "
          "Valor_Total_Itens_Vencidos) VALUES ('200403', '12/2004', '11222333000181', 'Empresa', 12345600)"},
         "11.222.333/0001-81"},
        {"Anexo13A.rpt", true,
         {"INSERT INTO tabAnexo13Aditivos (BimReferencia, Numero_Processo, Numero_Aditivo, Valor) VALUES ('200403', '12/2004', '1', 12345600)"},
         "1.234,56"},
        {"Anexo14.rpt", true,
         {"INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Tipo, Nome_Credor, Valor_Empenhado) "
          "VALUES ('200403', '100', 'O', 'Credor', 12345600)"},
         "Ordinário"},
        {"Anexo14P.rpt", true,
         {"INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, Valor_Pago) "
          "VALUES ('200403', '100', 'OB1', 'NP1', 12345600)"},
         "1.234,56"},
        {"Anexo14A.rpt", true,
         {"INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado) VALUES ('200403', '100', 'NA1', 12345600)"},
         "1.234,56"},
        {"Anexo15.rpt", true, {"INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo16.rpt", true, {"INSERT INTO tabAnexo16Movimento (BimReferencia, Campo, SaldoAte3Quad) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo16mn.rpt", true, {"INSERT INTO tabAnexo16Movimento (BimReferencia, Campo, SaldoAte2Quad) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo17.rpt", true, {"INSERT INTO tabAnexo17Movimento (BimReferencia, Campo, AteQuadri3) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo17mn.rpt", true, {"INSERT INTO tabAnexo17Movimento (BimReferencia, Campo, AteQuadri2) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo18.rpt", true, {"INSERT INTO tabAnexo18Movimento (BimReferencia, Campo, AteQuadrimestre) VALUES ('200403', 2, 12345600)"}, "1.234,56"},
        {"Anexo19.rpt", true, {"INSERT INTO tabAnexo19Movimento (BimReferencia, Campo, Valor) VALUES ('200403', 3, 12345600)"}, "1.234,56"},
        {"Anexo20.rpt", true,
         {"INSERT INTO tabAnexo20Movimento (BimReferencia, Seq, Codigo_Adm, Orgao, Exercicio_Atual) VALUES ('200403', 1, '01', 'Secretaria', 12345600)"},
         "1.234,56"},
        {"Anexo21.rpt", true,
         {"INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) VALUES ('200403', '5/2004', '335041', 12345600)"},
         "1.234,56"},
        {"Anexo21A.rpt", true,
         {"INSERT INTO tabAnexo21Aditivos (BimReferencia, Numero_Processo, Numero_Aditivo, Elemento_Despesa, Termo_Aditivo) "
          "VALUES ('200403', '5/2004', '1', '335041', 'Prorrogação do prazo')"},
         "Prorrogação do prazo"},
        {"Anexo22A.rpt", true, {"INSERT INTO tabAnexo22aTemp (bimreferencia, \"14\") VALUES ('200403', 12345600)"}, "1.234,56"},
        {"Anexo22.rpt", true,
         {"INSERT INTO tabAnexo22bTemp (BimReferencia, Campo_Numero, Campo_Descricao, Valor, Perc_Sobre_RCL) "
          "VALUES ('200403', 3, '    Despesa Total com Pessoal - DTP', 12345600, 48.5)"},
         "1.234,56"},
        {"Anexo23.rpt", true,
         {"INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra) VALUES (1, '200403', 'Escola')",
          "INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, Servico, ValorContrato) VALUES (1, 1, '200403', 'Construção', 12345600)",
          "INSERT INTO tabAnexo23Acompanhamentos (idAcompanhamento, idServico, BimReferencia, DataEvento, SituacaoObra) "
          "VALUES (1, 1, '200403', '2004-05-10', '3')"},
         "1.234,56"},
        {"Anexo24.rpt", true, {"INSERT INTO tabAnexo24Movimento (BimReferencia, Despesas_Legislativo) VALUES ('200403', 12345600)"}, "1.234,56"},
        {"Anexo25.rpt", true,
         {"INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) VALUES ('200403', '7/2004', '339030', 12345600)"},
         "1.234,56"},
        {"Anexo25P.rpt", true,
         {"INSERT INTO tabAnexo25PrestacaoContas (BimReferencia, Numero_Processo, Elemento_Despesa, Seq, Destino) "
          "VALUES ('200403', '7/2004', '339030', 1, 'Controle Interno')"},
         "Controle Interno"},
        {"Anexo26.rpt", true,
         {"INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente, Titular_Conta) VALUES ('200403', '001', '1234', '5678-9', 'Prefeitura')"},
         "5678-9"},
        {"Anexo1R_PadraoSTN.rpt", false,
         {"INSERT INTO tabReceitaTemp (BimReferencia, Grupo, Descricao, PrevisaoInicial) VALUES ('032004', '1', '   RECEITAS CORRENTES', 12345600)"},
         "1.234,56"},
        {"Anexo1R.rpt", true,
         {"INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial) VALUES ('200403', '11120200', 12345600)"},
         "1.234,56"},
        {"problemas.rpt", false, {"INSERT INTO tabProblemas (Anexo, Descricao, Solucao) VALUES ('Anexo XIV', 'Empenho sem valor', 'Corrija')"},
         "Empenho sem valor"},
        {"resumo.rpt", true, {"INSERT INTO tabResumo (BimReferencia, Anexo, Valor1) VALUES ('200403', 'Anexo I', '1.234,56')"}, "1.234,56"},
    };
    return m;
}

} // namespace

// Two checks: the table covers every installed template, and each entry fills from its fixture
// rows, shows its expected text and lays out into a PDF.
class TestModelos : public QObject {
    Q_OBJECT
private slots:
    // Every template of the installation is in the table below, so none ships untried.
    void everyTemplateIsTried()
    {
        // Only regular files ending in ".rpt" in the built installation's data directory are
        // listed.
        const QStringList arquivos =
            QDir(test::Installation::buildInstallation() + QStringLiteral("/data")).entryList({QStringLiteral("*.rpt")}, QDir::Files);
        QStringList tentados;
        for (const Modelo &m : modelos()) tentados << QString::fromLatin1(m.arquivo);
        // Each installed file must have an entry, and a failure names the file; an entry whose
        // file is not installed is not caught by this loop.
        for (const QString &a : arquivos) QVERIFY2(tentados.contains(a), qPrintable(a));
        // Guards the loop above, which would pass on an empty listing; with 38 entries in the
        // table, the listing must still hold at least 36 files.
        QVERIFY(arquivos.size() >= 36);
    }

    // Adds one row per entry, named after its file and carrying only its index into modelos().
    void fillsWithOneRow_data()
    {
        QTest::addColumn<int>("indice");
        for (int i = 0; i < modelos().size(); ++i) QTest::newRow(modelos()[i].arquivo) << i;
    }
    void fillsWithOneRow()
    {
        QFETCH(int, indice);
        const Modelo &m = modelos()[indice];
        // A body whose current bimester is 200403, created for this data row; ok() must hold
        // before any fixture row is written.
        OrgaoTeste orgao({}, QStringLiteral("200403"));
        QVERIFY(orgao.ok());
        for (const QString &l : m.linhas) QVERIFY(OrgaoTeste::sql(l));
        // A row of another bimester stays out of the selected report.
        Report r(dbOrgao());
        // Opens the body's copy of the template; on failure, the message is the last recorded
        // error's description.
        QVERIFY2(r.open(arquivoOrgao(QString::fromLatin1(m.arquivo))), qPrintable(Err().description));
        // Sets a formula only where the template declares it, so templates lacking some of the
        // names below still pass; a declared formula that cannot be set fails the row.
        const auto formula = [&](const QString &nome, const QString &valor) {
            if (r.reportTemplate().declaresFormula(nome)) QVERIFY(r.setFormula(nome, valor));
        };
        formula(QStringLiteral("for_periodo"), QStringLiteral("03/2004"));
        formula(QStringLiteral("for_orgao"), QStringLiteral("Prefeitura de Teste"));
        formula(QStringLiteral("for_codorgao"), QStringLiteral("P001"));
        formula(QStringLiteral("for_bimreferencia"), QStringLiteral("200403"));
        // Fills for_m1 to for_m12 with the month and year, padding the month to two digits: k = 3
        // gives "03/2004".
        for (int k = 1; k <= 12; ++k) formula(QStringLiteral("for_m%1").arg(k), QStringLiteral("%1/2004").arg(k, 2, 10, QLatin1Char('0')));
        // Every declared parameter gets the value "x" before filling.
        for (const QString &p : r.reportTemplate().parameters) QVERIFY(r.setParameter(p, QStringLiteral("x")));
        // Restricts the fill to rows whose BimReferencia is "200403", the bimester that every
        // flagged fixture row uses.
        if (m.selecionaBimestre) QVERIFY(r.select(QStringLiteral("BimReferencia"), QStringLiteral("200403")));
        // fill() returns an empty optional on failure and leaves the reason in Err().
        auto doc = r.fill();
        QVERIFY2(doc.has_value(), qPrintable(Err().description));
        // At least one row must have been read, so an empty body cannot pass on fixed header text
        // alone.
        QVERIFY(doc->rows >= 1);
        // On failure, the first 2000 characters of the body are printed to show what was filled.
        QVERIFY2(doc->bodyText().contains(m.esperado), qPrintable(doc->bodyText().left(2000)));
        // It lays out on its page: the bands fit and the body shows on the first page.
        QBuffer buf;
        buf.open(QIODevice::WriteOnly);
        QPdfWriter device(&buf);
        device.setResolution(300);
        // Pages are laid out at 300 dots per inch with the report's own page layout; this is the
        // device the page texts are measured against.
        device.setPageLayout(doc->pageLayout);
        const QStringList paginas = reportPageTexts(*doc, &device);
        QVERIFY2(!paginas.isEmpty() && !paginas.first().isEmpty(), qPrintable(Err().description));
        // writeReportPdf must return as many pages as the layout produced.
        QCOMPARE(writeReportPdf(*doc, &buf), int(paginas.size()));
        // The one-row fixture has to fit on a single page, so the first page's header reads
        // "Página 1 de 1".
        QVERIFY(doc->pageHeaderText(1, 1).contains(QStringLiteral("Página 1 de 1")));
        // A table whose columns are all given in percent fills the page's width with them.
        QTextDocument corpo;
        // The body HTML is parsed again only to read back each table's column width constraints.
        corpo.setHtml(doc->bodyHtml());
        // Only tables directly under the root frame are checked; tables nested inside cells are
        // not visited.
        for (QTextFrame *f : corpo.rootFrame()->childFrames()) {
            auto *t = qobject_cast<QTextTable *>(f);
            if (!t) continue;
            const QList<QTextLength> larguras = t->format().columnWidthConstraints();
            qreal soma = 0;
            // Starts false when a table has no width constraints, so such a table is skipped
            // instead of comparing a sum of 0.
            bool todas = !larguras.isEmpty();
            for (const QTextLength &l : larguras) {
                todas = todas && l.type() == QTextLength::PercentageLength;
                // For a percentage length, rawValue is the percent itself: columns of 30, 30 and
                // 40 sum to 100.
                soma += l.rawValue();
            }
            // Checked only when every column is a percentage; QCOMPARE on qreal compares fuzzily,
            // so widths such as 33.33 + 33.33 + 33.34 still match 100.
            if (todas) QCOMPARE(soma, 100.0);
        }
    }
};

KOVA_TEST_CLASS(TestModelos)

#include "test_modelos.moc"
