// The generation through the real window: export database, submission file, copy to the drive
// folder, grid marks, summary; and what a failure leaves behind.
#include "DiscoCheio.h"
#include "Environment.h"
#include "Exportacao.h"
#include "Gzip.h"
#include "OrgaoTeste.h"
#include "Typing.h"
#include "Report.h"
#include "Resumo.h"
#include "SafeWrite.h"
#include "SaidasRelatorio.h"
#include "SincroniaRecusada.h"
#include "TestMain.h"
#include "frmGerarDisquete.h"
#include "frmProblemas.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QProcess>
#include <QSqlRecord>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <sys/stat.h>

using namespace kova;
using test::Installation;
using test::OrgaoTeste;
using test::Relatorios;

namespace {

// A folder whose disk refuses to write a file (a read-only diskette, a failing one): the first
// piece written to it fails, before the copy's progress moves from 0 %.
QString g_escritaRecusada;
WriteObserver g_observadorAnterior = nullptr;
bool recusaEscrita(WriteStep etapa, const QString &arquivo)
{
    const bool segue = !g_observadorAnterior || g_observadorAnterior(etapa, arquivo);
    return segue && !(etapa == WriteStep::Write && QFileInfo(arquivo).absoluteFilePath() == g_escritaRecusada);
}

QByteArray conteudo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Decompresses a submission file and answers queries on the database inside it.
struct Remessa {
    QTemporaryDir dir;
    QString banco;
    explicit Remessa(const QString &lrf) : banco(dir.filePath("remessa.mdb"))
    {
        if (!gunzipFile(lrf, banco)) banco.clear();
    }
    QVariant valor(const QString &sql, const QVariantList &b = {}) const { return Installation::queryOn(banco, sql, b); }
    // Every table's definition and rows, in order: the content of the database.
    QString conteudoTabelas() const
    {
        QString out;
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "remessa_conteudo");
        db.setDatabaseName(banco);
        if (db.open()) {
            QSqlQuery t(db);
            QStringList tabelas;
            t.exec("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (t.next()) {
                tabelas << t.value(0).toString();
                out += t.value(1).toString() + '\n';
            }
            for (const QString &n : tabelas) {
                QSqlQuery q(db);
                q.exec("SELECT * FROM \"" + n + "\" ORDER BY rowid");
                while (q.next()) {
                    QStringList campos;
                    for (int i = 0; i < q.record().count(); ++i) campos << q.value(i).toString();
                    out += n + ": " + campos.join('|') + '\n';
                }
            }
            db.close();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("remessa_conteudo");
        return out;
    }
    int conta(const QString &tabela) const { return valor("SELECT count(*) FROM " + tabela).toInt(); }
};

QString textoGrade(frmGerarDisquete &j, int slot)
{
    auto *g = j.findChild<QTableWidget *>("grd");
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 0)->text().left(2).toInt() == slot) return g->item(r, 1)->text();
    return "(sem linha)";
}

void gravar(frmGerarDisquete &j) { j.findChild<QPushButton *>("Command1")->click(); }
QString status(frmGerarDisquete &j) { return j.findChild<QLabel *>("lblStatus")->text(); }

// A generation through a new window: its status line and the grid text of a slot afterwards.
std::pair<QString, QString> gera(int slot)
{
    frmGerarDisquete janela;
    gravar(janela);
    return {status(janela), textoGrade(janela, slot)};
}
const QString kSucesso = QStringLiteral("Informações gravadas com sucesso.");
const QString kComProblemas = QStringLiteral("Verificação concluída com inconsistências: o arquivo não foi gerado.");

// Rows of a bimester 01 with annexes I, III, XIV and XXVII, plus rows of other bimesters that
// must stay out of the file.
void linhasBimestre01()
{
    QVERIFY(OrgaoTeste::sql("UPDATE tabChave SET RevisaoAtual = '002'"));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) "
                            "VALUES ('200401', '11120200', 10000000), ('200401', '91000000', -1000000), "
                            "('200402', '11120200', 5)"));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                            "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                            "ValorLiqBimestre) VALUES ('200401', '3', '3', '90', '39', 12345600), ('200402', '3', '3', '90', '39', 1)"));
    for (int ano : {2003, 2004})
        for (int mes = 1; mes <= 12; ++mes)
            QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', ?, ?)",
                                    {QStringLiteral("%1%2").arg(mes, 2, 10, QLatin1Char('0')).arg(ano), mes * 100}));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', 'TOT01', 1), ('3', 'PA01', 2), "
                            "('3', 'TOT04', 3), ('3', 'PA04', 4)"));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Elemento_Despesa, Valor_Empenhado) "
                            "VALUES ('200401', 'E1', '339030', 1000000)"));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                            "Numero_Nota_Fiscal, Valor_Pago) VALUES ('200401', 'E1', '1', '1', 'NF1', 500000)"));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabResponsavelInformacao (BimReferencia, Nome) VALUES ('200306', 'Bruno')"));
}

// A payroll of n rows whose codes are all in the bimester's registers.
void folha(const QString &bim, int n)
{
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, CodGrauInstrucao) VALUES (?, '11144477735', '01')", {bim}));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('L1', 'Escola', ?)", {bim}));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('C1', 'Prof', '01', ?)", {bim}));
    QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES ('N1', 'I', ?)", {bim}));
    QVERIFY(OrgaoTeste::sql(
        "WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) "
        "INSERT INTO tabAnexo27Movimento (BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, CodCargo, CodNivelFuncional, "
        "CodLotacao, CodFormaIngresso, SituacaoFuncional, VencimentoBase, TotalOutrasVantagens) "
        "SELECT ?, 'M' || n, '11144477735', 'V', '2001-03-01', 'C1', 'N1', 'L1', '01', 'A', 150000, 2500 FROM s",
        {n, bim}));
}

} // namespace

class TestGeracao : public QObject {
    Q_OBJECT
private slots:
    void chavesAnexo03_data()
    {
        QTest::addColumn<QString>("bim");
        QTest::addColumn<QStringList>("chaves");
        QTest::newRow("01") << "200401"
                            << QStringList{"022004", "012004", "122003", "112003", "102003", "092003", "082003", "072003",
                                           "062003", "052003", "042003", "032003", "TOT01", "PA01"};
        QTest::newRow("02") << "200402" << QStringList{"032004", "042004", "TOT02", "PA02"};
        QTest::newRow("04") << "200404" << QStringList{"072004", "082004", "TOT04", "PA04"};
        QTest::newRow("06") << "200406" << QStringList{"112004", "122004", "TOT06", "PA06"};
    }
    void chavesAnexo03()
    {
        QFETCH(QString, bim);
        QFETCH(QStringList, chaves);
        QCOMPARE(ChavesAnexo03(bim), chaves);
    }

    void nomeArquivo_data()
    {
        QTest::addColumn<QString>("bim");
        QTest::addColumn<QString>("nome");
        QTest::newRow("01 of 2004") << "200401" << "data0104.lrf";
        QTest::newRow("03 of 2004") << "200403" << "data0304.lrf";
        QTest::newRow("06 of 2004") << "200406" << "data0604.lrf";
    }
    void nomeArquivo()
    {
        QFETCH(QString, bim);
        QFETCH(QString, nome);
        QCOMPARE(NomeArquivoRemessa(bim), nome);
    }

    // The main road: checks pass, the file holds exactly the bimester, is copied to the drive,
    // the summary is previewed; a second generation gives the same file.
    void geraBimestre01()
    {
        OrgaoTeste orgao({1, 3, 14, 28});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        folha("200401", 2);
        Relatorios relatorios;
        auto &mensagens = orgao.mensagens;
        const QString lrf = orgao.arquivo("data0104.lrf");
        QByteArray primeiro;
        {
            frmGerarDisquete janela;
            auto *grade = janela.findChild<QTableWidget *>("grd");
            QCOMPARE(grade->rowCount(), 4);
            QVERIFY(grade->item(0, 0)->text().startsWith("01 - Anexo I"));
            gravar(janela);
            QCOMPARE(status(janela), QString("Informações gravadas com sucesso."));
            QVERIFY2(mensagens.texts().size() == 1, qPrintable(mensagens.texts().join("\n---\n")));
            QCOMPARE(mensagens.texts().first(), QString("O sistema agora vai fazer a cópia do banco de dados de exportação.\n"
                                                        "Insira um disquete na unidade A: e clique em 'OK'."));
            QCOMPARE(textoGrade(janela, 1), QString("3 registros gravados"));
            QCOMPARE(textoGrade(janela, 3), QString("14 registros gravados"));
            QCOMPARE(textoGrade(janela, 14), QString("2 registros gravados"));
            QCOMPARE(textoGrade(janela, 28), QString("6 registros gravados"));
            QCOMPARE(grade->item(0, 1)->background().color(), QColor(0xE0, 0xE0, 0xE0));
            QVERIFY(!janela.findChild<QPushButton *>("Command1")->isEnabled());
            primeiro = conteudo(lrf);
        }
        QVERIFY(!primeiro.isEmpty());
        QCOMPARE(conteudo(QDir(driveAFolder()).filePath("data0104.lrf")), primeiro);
        QVERIFY(!QFile::exists(orgao.exportacao() + ".compact"));

        Remessa r(lrf);
        QVERIFY(!r.banco.isEmpty());
        QCOMPARE(r.valor("SELECT group_concat(DISTINCT BimReferencia) FROM tabReceitaMovimento").toString(), QString("200401"));
        QCOMPARE(r.conta("tabReceitaMovimento"), 2);
        QCOMPARE(r.conta("tabDespesaMovimento"), 1);
        QCOMPARE(r.valor("SELECT Valor_Empenhado FROM tabAnexo14Movimento WHERE Numero_Empenho = 'E1'").toLongLong(), 1000000LL);
        QStringList meses;
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "remessa");
        db.setDatabaseName(r.banco);
        QVERIFY(db.open());
        {
            QSqlQuery q(db);
            QVERIFY(q.exec("SELECT AnoMes FROM tabAnexo03Movimento"));
            while (q.next()) meses << q.value(0).toString();
        }
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("remessa");
        meses.sort();
        QStringList esperados = ChavesAnexo03("200401");
        esperados.sort();
        QCOMPARE(meses, esperados);
        QCOMPARE(r.valor("SELECT RevisaoAtual FROM tabChave").toString(), QString("003"));
        QCOMPARE(r.valor("SELECT Codigo_tabOrgaos FROM tabChave").toString(), QString("P001"));
        QCOMPARE(r.conta("tabResponsavelInformacao"), 2);
        QCOMPARE(r.conta("tabResponsavelContabilidade"), 1);
        QCOMPARE(r.conta("tabAnexo27Movimento"), 2);
        QCOMPARE(r.conta("tabAnexo04Movimento"), 0);
        QCOMPARE(Installation::queryOn(orgao.banco(), "SELECT RevisaoAtual FROM tabChave").toString(), QString("003"));

        // The summary: tabResumo refilled and previewed with two copies.
        QCOMPARE(relatorios.saidas.size(), 1);
        const auto &resumo = relatorios.saidas.first();
        QCOMPARE(resumo.nome, QString("resumo.rpt"));
        QCOMPARE(resumo.destino, ReportDestination::Preview);
        QCOMPARE(resumo.copias, 2);
        QCOMPARE(resumo.parametros.value("pBim").toString(), QString("01/2004"));
        QCOMPARE(resumo.parametros.value("pOrgao").toString(), QString("Prefeitura de Teste"));
        QCOMPARE(resumo.parametros.value("pVersion").toString(), QString("003"));
        for (const char *t : {"01 - Receita", "900,00", "01 - Despesa", "1.234,56", "03 - Rec. Corrente Líquida", "0,00",
                              "14 - Empenhos e Notas de Pagamento", "50,00", "27 - Informações do FUNDEF", "30,50"})
            QVERIFY2(resumo.texto.contains(t), qPrintable(resumo.texto));
        // Four annexes were due and written, in five rows (annex I's revenue and expense).
        QVERIFY2(resumo.texto.contains("Anexos gravados: 4."), qPrintable(resumo.texto));
        QCOMPARE(Installation::queryOn(orgao.banco(), "SELECT count(*) FROM tabResumo WHERE BimReferencia = '200401'").toInt(), 5);

        const QString gzip = QStandardPaths::findExecutable("gzip");
        if (!gzip.isEmpty()) {
            QProcess t;
            t.start(gzip, {"-t", lrf});
            QVERIFY(t.waitForFinished());
            QCOMPARE(t.exitCode(), 0);
        }

        // Again: the export database is emptied first and the file is replaced by the same bytes.
        mensagens.clear();
        mensagens.answerYes(); // replace the file on the drive
        {
            frmGerarDisquete janela;
            gravar(janela);
            QCOMPARE(status(janela), QString("Informações gravadas com sucesso."));
        }
        QCOMPARE(mensagens.pendingAnswers(), 0);
        // The same tables and rows (only SQLite's schema counter in the file header moves).
        const QString antes = r.conteudoTabelas();
        QVERIFY(antes.contains("tabAnexo27Movimento: "));
        Remessa segunda(lrf);
        QCOMPARE(segunda.conteudoTabelas(), antes);
        QCOMPARE(conteudo(lrf).size(), primeiro.size());
        QCOMPARE(conteudo(QDir(driveAFolder()).filePath("data0104.lrf")), conteudo(lrf));
    }

    // No annex due: the key row and the responsible persons only; no grid rows, no heading.
    // Temporaries left by an interrupted run, or a body folder without its export database, are
    // no obstacle.
    void semAnexoDevido()
    {
        OrgaoTeste orgao({});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        QVERIFY(QFile::remove(orgao.exportacao()));
        for (const char *sufixo : {".compact", ".novo"}) {
            QFile sobra(orgao.exportacao() + sufixo);
            QVERIFY(sobra.open(QIODevice::WriteOnly));
            sobra.write("meio arquivo");
        }
        Relatorios relatorios;
        frmGerarDisquete janela;
        auto *grade = janela.findChild<QTableWidget *>("grd");
        QCOMPARE(grade->rowCount(), 0);
        QVERIFY(grade->horizontalHeader()->isHidden());
        gravar(janela);
        QCOMPARE(status(janela), QString("Informações gravadas com sucesso."));
        Remessa r(orgao.arquivo("data0104.lrf"));
        QCOMPARE(r.conta("tabChave"), 1);
        QCOMPARE(r.conta("tabResponsavelInformacao"), 2);
        QCOMPARE(r.conta("tabResponsavelPreenchimento"), 1);
        QCOMPARE(r.conta("tabReceitaMovimento"), 0);
        QCOMPARE(r.conta("tabAnexo03Movimento"), 0);
        QVERIFY(!QFile::exists(orgao.exportacao() + ".compact"));
        QVERIFY(!QFile::exists(orgao.exportacao() + ".novo"));
        QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT count(*) FROM tabChave").toInt(), 1);
        QCOMPARE(relatorios.saidas.size(), 1);
    }

    // A due annex whose title is not in tabIndice: the window says that its list cannot be loaded,
    // instead of listing the others as if it were not due.
    void anexoDevidoSemTitulo()
    {
        OrgaoTeste orgao({1, 14, 28});
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("DELETE FROM tabIndice WHERE Anexo = '14'"));
        frmGerarDisquete janela;
        QCOMPARE(orgao.mensagens.shown().size(), 1);
        QVERIFY2(orgao.mensagens.lastText().startsWith("Erro ao Carregar Lista\n"), qPrintable(orgao.mensagens.lastText()));
        QVERIFY(orgao.mensagens.lastText().contains("O título do anexo 14 não está cadastrado (tabIndice)."));
        QCOMPARE(janela.findChild<QTableWidget *>("grd")->rowCount(), 0);
    }

    // A register annex without rows, answered Yes: copied with 0 rows and marked so.
    void anexoSemLinhasMarcadoComZero()
    {
        OrgaoTeste orgao({9});
        QVERIFY(orgao.ok());
        Relatorios relatorios;
        orgao.mensagens.answerYes();
        frmGerarDisquete janela;
        gravar(janela);
        QCOMPARE(textoGrade(janela, 9), QString("0 registros gravados"));
        QCOMPARE(status(janela), QString("Informações gravadas com sucesso."));
        QVERIFY(QFile::exists(orgao.arquivo("data0104.lrf")));
        QCOMPARE(relatorios.saidas.first().texto.contains("09 - Regime de Previdência"), true);
    }

    // A failure in the middle of the copy: the previous file stays, the export database keeps
    // the previous generation whole (never two bimesters), no mark stays on the grid.
    void falhaNoMeioMantemArquivoAnterior()
    {
        OrgaoTeste orgao({1, 14});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        Relatorios relatorios;
        const QString lrf = orgao.arquivo("data0104.lrf");
        {
            frmGerarDisquete janela;
            gravar(janela);
            QCOMPARE(status(janela), QString("Informações gravadas com sucesso."));
        }
        const QByteArray anterior = conteudo(lrf);
        const QByteArray exportAnterior = conteudo(orgao.exportacao());
        // Annex XIV's table gets a column the program does not know: its copy, after annex I's
        // tables, is refused rather than sent without that column's values.
        QVERIFY(OrgaoTeste::sql("ALTER TABLE tabAnexo14Movimento ADD COLUMN Observacao TEXT"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) "
                                "VALUES ('200401', '11130000', 7)"));
        for (const QString &bim : {QStringLiteral("200401"), QStringLiteral("200402")}) {
            if (bim == "200402") {
                QVERIFY(OrgaoTeste::abrePeriodo(bim));
                QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Elemento_Despesa, "
                                        "Valor_Empenhado) VALUES ('200402', 'E9', '339030', 10)"));
                QVERIFY(OrgaoTeste::sql("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                        "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                        "Codigo_tabDespesaElementoDespesa, ValorLiqBimestre) VALUES ('200402', '3', '1', '90', '11', 1)"));
            }
            orgao.mensagens.clear();
            frmGerarDisquete janela;
            QCOMPARE(gBimReferencia, bim);
            gravar(janela);
            QVERIFY2(orgao.mensagens.contains("Erro ao Gravar no Banco de Dados"), qPrintable(orgao.mensagens.texts().join("|")));
            QVERIFY(orgao.mensagens.contains("As colunas da tabela tabAnexo14Movimento no banco do órgão não conferem"));
            QCOMPARE(status(janela), QString("Geração interrompida: o arquivo não foi gravado."));
            QCOMPARE(textoGrade(janela, 1), QString());
            QVERIFY(!janela.findChild<QPushButton *>("Command1")->isEnabled());
            QCOMPARE(conteudo(lrf), anterior);
            QVERIFY(!QFile::exists(orgao.arquivo("data0204.lrf")));
            QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT group_concat(DISTINCT BimReferencia) FROM tabReceitaMovimento").toString(),
                     QString("200401"));
            QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT count(*) FROM tabReceitaMovimento").toInt(), 2);
            QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT count(*) FROM tabChave").toInt(), 1);
        }
        QCOMPARE(relatorios.saidas.size(), 1); // no summary after a failure
        QCOMPARE(conteudo(orgao.exportacao()), exportAnterior);
    }

    // The new export, written in one pass, has no free page: it becomes the compacted copy as it
    // is (the same file, renamed). With free pages it is compacted into a new file. Either way
    // the export database is whole, without free pages, and keeps the body's indexes.
    void compactacaoSoComPaginasLivres_data()
    {
        QTest::addColumn<bool>("paginasLivres");
        QTest::newRow("written in one pass") << false;
        QTest::newRow("with free pages") << true;
    }
    void compactacaoSoComPaginasLivres()
    {
        QFETCH(bool, paginasLivres);
        OrgaoTeste orgao({1, 14, 28});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        folha("200401", 500);
        const auto inode = [](const QString &arquivo) {
            struct stat st {};
            return ::stat(QFile::encodeName(arquivo).constData(), &st) == 0 ? qint64(st.st_ino) : qint64(-1);
        };
        Exportacao e(dbOrgao(), orgao.pasta(), gBimReferencia, gAnexoObrigatorio.data());
        QVERIFY(e.geraBanco());
        if (paginasLivres) {
            const QSqlDatabase rascunho = QSqlDatabase::database("kova_exportacao", false);
            QVERIFY(rascunho.isOpen());
            QVERIFY(execSql(rascunho, "CREATE TABLE sobra AS SELECT * FROM tabAnexo27Movimento"));
            QVERIFY(execSql(rascunho, "DROP TABLE sobra"));
            QVERIFY(scalar(rascunho, "PRAGMA freelist_count").toInt() > 0);
        }
        const qint64 rascunho = inode(e.caminhoRascunho());
        QVERIFY(rascunho >= 0);
        QVERIFY(e.compacta());
        QVERIFY(!QFile::exists(e.caminhoRascunho()));
        QCOMPARE(inode(e.caminhoCompactado()) == rascunho, !paginasLivres);
        QVERIFY(e.comprime());
        QVERIFY(!QFile::exists(e.caminhoCompactado()));
        QCOMPARE(Installation::queryOn(orgao.exportacao(), "PRAGMA freelist_count").toInt(), 0);
        QCOMPARE(Installation::queryOn(orgao.exportacao(), "PRAGMA integrity_check").toString(), QString("ok"));
        QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT count(*) FROM sqlite_master WHERE name = 'sobra'").toInt(), 0);
        QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT count(*) FROM tabAnexo27Movimento").toInt(), 500);
        // The body's secondary indexes of the exported tables are all in the export database.
        QCOMPARE(Installation::queryOn(orgao.exportacao(), "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                                           "WHERE type = 'index' AND sql IS NOT NULL AND tbl_name LIKE 'tabAnexo27%' "
                                                           "ORDER BY name)").toString(),
                 Installation::queryOn(orgao.banco(), "SELECT group_concat(name) FROM (SELECT name FROM sqlite_master "
                                                      "WHERE type = 'index' AND sql IS NOT NULL AND tbl_name IN ('tabAnexo27Movimento', "
                                                      "'tabAnexo27Cargo', 'tabAnexo27Lotacao', 'tabAnexo27NivelFuncional', "
                                                      "'tabAnexo27Pessoal') ORDER BY name)").toString());
        QVERIFY(gzipHolds(orgao.arquivo("data0104.lrf"), orgao.exportacao()));
    }

    // The disk fills up after the compaction, while the submission file is written: the export
    // database and the submission file stay the previous generation's pair, and no work file of
    // the failed run stays behind.
    void falhaEntreCompactacaoECompressaoMantemPar()
    {
        OrgaoTeste orgao({1});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        Relatorios relatorios;
        QCOMPARE(gera(1).first, kSucesso);
        const QString lrf = orgao.arquivo("data0104.lrf");
        const QByteArray remessaAnterior = conteudo(lrf);
        const QByteArray exportAnterior = conteudo(orgao.exportacao());
        QVERIFY(!remessaAnterior.isEmpty() && !exportAnterior.isEmpty());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) "
                                "VALUES ('200401', '11130000', 7)"));

        struct DiscoEnche : AcompanhamentoGeracao {
            std::unique_ptr<test::DiscoCheio> disco;
            void status(const QString &texto) override
            {
                if (texto == QLatin1String("Compactando banco de dados...")) disco = std::make_unique<test::DiscoCheio>(0);
            }
        } acompanhamento;
        bool ok = false;
        {
            Exportacao e(dbOrgao(), orgao.pasta(), gBimReferencia, gAnexoObrigatorio.data(), &acompanhamento);
            QVERIFY(e.geraBanco());
            QVERIFY(e.compacta());
            ok = e.comprime();
            acompanhamento.disco.reset();
        }
        QVERIFY(!ok);
        QCOMPARE(conteudo(lrf), remessaAnterior);
        QCOMPARE(conteudo(orgao.exportacao()), exportAnterior);
        QCOMPARE(QDir(orgao.pasta()).entryList({"export*", "data*"}, QDir::Files | QDir::Hidden),
                 (QStringList{"data0104.lrf", "export.mdb"}));
    }

    // A failure after the copy (compaction or compression): the rows copied are not written
    // anywhere, so no grid row keeps its mark and no summary is shown.
    void falhaDepoisDaCopiaDesmarcaGrade_data()
    {
        QTest::addColumn<QString>("obstaculo"); // a folder where the step writes its file
        QTest::newRow("compaction") << "export.mdb.compact";
        QTest::newRow("compression") << "data0104.lrf";
    }
    void falhaDepoisDaCopiaDesmarcaGrade()
    {
        QFETCH(QString, obstaculo);
        OrgaoTeste orgao({1, 14});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        QVERIFY(QDir().mkpath(QDir(orgao.arquivo(obstaculo)).filePath("ocupado")));
        Relatorios relatorios;
        frmGerarDisquete janela;
        gravar(janela);
        QVERIFY2(orgao.mensagens.contains("Erro ao Gravar no Banco de Dados"), qPrintable(orgao.mensagens.texts().join("|")));
        QCOMPARE(status(janela), QString("Geração interrompida: o arquivo não foi gravado."));
        QCOMPARE(textoGrade(janela, 1), QString());
        QCOMPARE(textoGrade(janela, 14), QString());
        auto *grade = janela.findChild<QTableWidget *>("grd");
        for (int r = 0; r < grade->rowCount(); ++r)
            QCOMPARE(grade->item(r, 1)->background(), QBrush());
        QVERIFY(!QFileInfo(orgao.arquivo("data0104.lrf")).isFile());
        QCOMPARE(relatorios.saidas.size(), 0);
    }

    // A folder where the generation writes one of its files: the box says which file it is, that
    // it is no file, and to remove or rename it; nothing of the generation stays.
    void pastaNoLugarDoArquivo_data()
    {
        QTest::addColumn<QString>("pasta");
        QTest::addColumn<QString>("erro");
        QTest::newRow("the new export database") << "export.mdb.novo" << "Erro ao Limpar Banco de Dados";
        QTest::newRow("its compacted copy") << "export.mdb.compact" << "Erro ao Gravar no Banco de Dados";
        QTest::newRow("the export database") << "export.mdb" << "Erro ao Gravar no Banco de Dados";
        QTest::newRow("the submission file") << "data0104.lrf" << "Erro ao Gravar no Banco de Dados";
    }
    void pastaNoLugarDoArquivo()
    {
        QFETCH(QString, pasta);
        QFETCH(QString, erro);
        OrgaoTeste orgao({1});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        const QString caminho = orgao.arquivo(pasta);
        QFile::remove(caminho);
        QVERIFY(QDir().mkpath(QDir(caminho).filePath("ocupado")));
        const auto arquivos = [&orgao] {
            return QDir(orgao.pasta()).entryList({"export*", "data*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        };
        const QStringList antes = arquivos();
        Relatorios relatorios;
        frmGerarDisquete janela;
        gravar(janela);
        const QString texto = orgao.mensagens.texts().join("|");
        QVERIFY2(orgao.mensagens.texts().size() == 1 && texto.startsWith(erro), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("O arquivo '%1' não é um arquivo comum e não pode ser gravado. Remova ou renomeie "
                                               "esse arquivo e tente novamente.")
                                    .arg(QDir::toNativeSeparators(caminho))),
                 qPrintable(texto));
        QCOMPARE(status(janela), QString("Geração interrompida: o arquivo não foi gravado."));
        QCOMPARE(arquivos(), antes);
        QCOMPARE(relatorios.saidas.size(), 0);
    }

    // Columns named by years are copied with their values (not as the numbers themselves).
    void colunasComNomeDeAno()
    {
        OrgaoTeste orgao({12});
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, ateoBimestre) VALUES ('200401', 1, 10)"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo, \"2000\", \"2001\", \"2002\", "
                                "\"2003\", \"2004\") VALUES ('200401', '1', 15, 17.5, 20, 22.5, 25)"));
        Relatorios relatorios;
        QCOMPARE(gera(12), std::pair(kSucesso, QString("2 registros gravados")));
        Remessa r(orgao.arquivo("data0104.lrf"));
        QCOMPARE(r.valor("SELECT group_concat(\"2000\" || '/' || \"2001\" || '/' || \"2002\" || '/' || \"2003\" || '/' || \"2004\") "
                         "FROM tabAnexo12EvolucaoMovimento WHERE Minimo = '1'")
                     .toString(),
                 QString("15.0/17.5/20.0/22.5/25.0"));
    }

    // More rows than a 16-bit count holds, in one slot: counted and marked in full.
    void maisDe32767Linhas()
    {
        OrgaoTeste orgao({28});
        QVERIFY(orgao.ok());
        folha("200401", 33000);
        Relatorios relatorios;
        QCOMPARE(gera(28), std::pair(kSucesso, QString("33004 registros gravados")));
        Remessa r(orgao.arquivo("data0104.lrf"));
        QCOMPARE(r.conta("tabAnexo27Movimento"), 33000);
    }

    // Problems found: the list is shown (and printed), no file is written, the button stays on
    // for another run, which starts with an empty list.
    void problemasImpedemGeracao()
    {
        OrgaoTeste orgao({4});
        QVERIFY(orgao.ok());
        Relatorios relatorios;
        int linhas[2] = {-1, -1};
        for (int vez = 0; vez < 2; ++vez) {
            queueModalScript([&, vez](QDialog &d) {
                auto *grid = d.findChild<QTableWidget *>("grid");
                linhas[vez] = grid->rowCount();
                QCOMPARE(d.windowTitle(), QString("Inconsistências na geração de disquete"));
                QCOMPARE(grid->item(0, 0)->text(), QString("IV - Rec. e Desp. Previdenciárias"));
                QCOMPARE(grid->horizontalHeaderItem(2)->text(), QString("Como resolvê-lo"));
                d.findChild<QPushButton *>("cmdOk")->click();
                d.findChild<QPushButton *>("cmdFechar")->click();
            });
        }
        frmGerarDisquete janela;
        auto *botao = janela.findChild<QPushButton *>("Command1");
        gravar(janela);
        QVERIFY(botao->isEnabled());
        gravar(janela);
        QCOMPARE(linhas[0], 1);
        QCOMPARE(linhas[1], 1);
        QCOMPARE(status(janela), kComProblemas);
        QVERIFY(!QFile::exists(orgao.arquivo("data0104.lrf")));
        // Printed twice: the same single row in tabProblemas, the period and body on the report.
        QCOMPARE(Installation::queryOn(orgao.banco(), "SELECT count(*) FROM tabProblemas").toInt(), 1);
        QCOMPARE(relatorios.saidas.size(), 2);
        QCOMPARE(relatorios.saidas[1].nome, QString("problemas.rpt"));
        QCOMPARE(relatorios.saidas[1].formulas.value("for_periodo"), QString("01/2004"));
        QCOMPARE(relatorios.saidas[1].formulas.value("for_orgao"), QString("Prefeitura de Teste"));
        QVERIFY(relatorios.saidas[1].texto.contains("Movimento do Anexo não informado."));
    }

    // Annex XIV in bimester 06 with three commitments of 900.000.000.000.000,00, each paid twice
    // 400.000.000.000.000,00: every row and every commitment in range, the payments' sum that the
    // summary takes not. The checks name the annex; nothing is written or copied, no summary.
    void somaForaDaFaixaNaoGeraArquivo()
    {
        OrgaoTeste orgao({14}, "200406");
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Elemento_Despesa, Valor_Empenhado) "
                                "VALUES ('200406', 'E1', '339030', 9000000000000000000), ('200406', 'E2', '339030', "
                                "9000000000000000000), ('200406', 'E3', '339030', 9000000000000000000)"));
        QVERIFY(OrgaoTeste::sql("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < 6) "
                                "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                                "Numero_Nota_Fiscal, Valor_Pago) SELECT '200406', 'E' || ((n + 1) / 2), n, n, 'NF', "
                                "4000000000000000000 FROM s"));
        Relatorios relatorios;
        QStringList listados;
        queueModalScript([&](QDialog &d) {
            auto *grid = d.findChild<QTableWidget *>("grid");
            for (int r = 0; r < grid->rowCount(); ++r) listados << grid->item(r, 0)->text() + '|' + grid->item(r, 1)->text();
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        frmGerarDisquete janela;
        gravar(janela);
        QCOMPARE(listados, QStringList{"XIV - Empenhos|Soma dos valores do Anexo 14 fora da faixa de valores aceita."});
        QCOMPARE(status(janela), kComProblemas);
        QVERIFY(!QFile::exists(orgao.arquivo("data0604.lrf")));
        QVERIFY(!QFile::exists(QDir(driveAFolder()).filePath("data0604.lrf")));
        QCOMPARE(relatorios.saidas.size(), 0);
        // The summary's own store never takes a figure it cannot show.
        QVERIFY(!GravaResumo(dbOrgao(), gBimReferencia, gAnexoObrigatorio.data()));
        QCOMPARE(Err().description, QString("Soma dos valores do Anexo 14 fora da faixa de valores aceita."));
        QCOMPARE(Installation::queryOn(orgao.banco(), "SELECT count(*) FROM tabResumo").toInt(), 0);
    }

    // Checks that end with problems, run by a click on the shown window: once the problem list is
    // up, and after it closes, the status line says the checks ended and nothing was generated.
    void statusDepoisDasCriticasComProblemas()
    {
        OrgaoTeste orgao({4}); // annex IV due, without rows: one problem
        QVERIFY(orgao.ok());
        frmGerarDisquete janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto *rotulo = janela.findChild<QLabel *>("lblStatus");
        QString durante;
        bool abriu = false;
        queueModalScript([&](QDialog &d) {
            abriu = true;
            durante = rotulo->text();
            QTest::mouseClick(d.findChild<QPushButton *>("cmdFechar"), Qt::LeftButton);
        });
        auto *botao = janela.findChild<QPushButton *>("Command1");
        QTest::mouseClick(botao, Qt::LeftButton);
        QVERIFY(abriu);
        QCOMPARE(durante, kComProblemas);
        QCOMPARE(rotulo->text(), kComProblemas);
        QVERIFY(rotulo->isVisible());
        QVERIFY(botao->isEnabled());
    }

    // By keyboard: Return starts the run from wherever the focus is at opening (the start button is
    // the default and has the focus), Tab goes from the list to the buttons in their order, and
    // after the problem list closes the focus is back on the start button.
    void tecladoDaJanela_data()
    {
        QTest::addColumn<QString>("foco");
        QTest::newRow("as opened") << QString();
        QTest::newRow("in the list") << "grd";
    }
    void tecladoDaJanela()
    {
        QFETCH(QString, foco);
        OrgaoTeste orgao({4}); // annex IV due, without rows: one problem
        QVERIFY(orgao.ok());
        frmGerarDisquete janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        auto *botao = janela.findChild<QPushButton *>("Command1");
        QCOMPARE(QApplication::focusWidget(), botao);
        // Tab: the list, then the buttons from left to right.
        janela.findChild<QWidget *>("grd")->setFocus(Qt::MouseFocusReason);
        QStringList ordem;
        for (int i = 0; i < 4; ++i) {
            QVERIFY(test::key(Qt::Key_Tab));
            ordem << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(ordem, (QStringList{"Command1", "cmdAjuda", "cmdFechar", "grd"}));

        janela.findChild<QWidget *>(foco.isEmpty() ? QStringLiteral("Command1") : foco)->setFocus(Qt::MouseFocusReason);
        int listas = 0;
        auto fechaLista = [&](QDialog &d) {
            ++listas;
            QTest::keyClick(&d, Qt::Key_Escape);
        };
        queueModalScript(fechaLista);
        QVERIFY(test::key(Qt::Key_Return));
        QCOMPARE(listas, 1);
        QCOMPARE(QApplication::focusWidget(), botao);
        // Space on the start button runs it again.
        queueModalScript(fechaLista);
        QVERIFY(test::key(Qt::Key_Space));
        QCOMPARE(listas, 2);
    }

    // A copy to the drive that fails is reported, and the status does not claim success.
    void copiaParaDriveFalha()
    {
        OrgaoTeste orgao({});
        QVERIFY(orgao.ok());
        qputenv("KOVA_DRIVE_A", orgao.inst.file("sem_disquete").toLocal8Bit());
        Relatorios relatorios;
        frmGerarDisquete janela;
        gravar(janela);
        QCOMPARE(status(janela), QString("Arquivo gravado na pasta do órgão, mas não copiado para A:\\."));
        QVERIFY(QFile::exists(orgao.arquivo("data0104.lrf")));
        QVERIFY(orgao.mensagens.texts().size() >= 2);
        QCOMPARE(relatorios.saidas.size(), 1); // the summary is still shown
    }

    // A diskette folder that refuses the copy (its disk takes no byte of the file). The user sees
    // each box as the window system shows it and answers it with Return on it; a progress window
    // that is still there comes up over the box before the key is pressed. The failure must be
    // told with the progress window gone (window-modal over the submission window, it would hold
    // the box below it out of reach of the keys); the run then ends as a copy that failed does.
    void copiaRecusadaRespondidaPeloTeclado()
    {
        OrgaoTeste orgao({});
        QVERIFY(orgao.ok());
        struct Caixas : MessageService {
            MessageService *anterior = setMessageService(this);
            ~Caixas() override { setMessageService(anterior); }
            QStringList textos, semResposta;
            MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
            {
                textos << text;
                std::unique_ptr<QDialog> caixa = newMessageBox(text, title, icon, buttons, def);
                caixa->setParent(QApplication::activeWindow(), caixa->windowFlags());
                QDialog *c = caixa.get();
                QTimer::singleShot(0, c, [this, c, text] {
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (auto *p = qobject_cast<QProgressDialog *>(w)) (void)QTest::qWaitFor([p] { return p->isVisible(); }, 5000);
                    QTest::keyClick(c->windowHandle(), Qt::Key_Return);
                    if (c->isVisible()) { // the key did not reach it: closed here, so that the test goes on
                        semResposta << text;
                        c->done(QDialog::Rejected);
                    }
                });
                caixa->exec();
                // The window system gives the focus back to the window below the box.
                if (janela) QApplication::setActiveWindow(janela);
                return buttons == MsgButtons::Ok ? MsgAnswer::Ok : def;
            }
            QWidget *janela = nullptr;
        } caixas;
        Relatorios relatorios;
        const QString noDisquete = QDir(driveAFolder()).filePath("data0104.lrf");
        frmGerarDisquete janela;
        caixas.janela = &janela;
        janela.show();
        QApplication::setActiveWindow(&janela);
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        g_escritaRecusada = QFileInfo(noDisquete).absoluteFilePath();
        g_observadorAnterior = writeObserver();
        setWriteObserver(recusaEscrita);
        QTest::mouseClick(janela.findChild<QPushButton *>("Command1"), Qt::LeftButton);
        setWriteObserver(g_observadorAnterior);
        QCOMPARE(caixas.semResposta, QStringList{});
        QCOMPARE(caixas.textos.size(), 2);
        QVERIFY2(caixas.textos[1].startsWith("Não foi possível copiar o arquivo"), qPrintable(caixas.textos[1]));
        QCOMPARE(status(janela), QString("Arquivo gravado na pasta do órgão, mas não copiado para A:\\."));
        QVERIFY(QFile::exists(orgao.arquivo("data0104.lrf")));
        QVERIFY(!QFile::exists(noDisquete));
        QCOMPARE(relatorios.saidas.size(), 1); // the summary is still shown
        for (QWidget *w : QApplication::topLevelWidgets()) QVERIFY(!qobject_cast<QProgressDialog *>(w));
    }

    // A diskette that fills up during the copy: the status says the file was not copied, and the
    // file that was on the diskette (replaced after "Yes") stays as it was.
    void copiaParaDisqueteCheio()
    {
        OrgaoTeste orgao({});
        QVERIFY(orgao.ok());
        const QString noDisquete = QDir(driveAFolder()).filePath("data0104.lrf");
        QFile antigo(noDisquete);
        QVERIFY(antigo.open(QIODevice::WriteOnly));
        antigo.write("arquivo bom de antes");
        antigo.close();
        // The disk fills as the copy starts (after the box that asks for the diskette) and is
        // freed once the failure is reported.
        struct Disquete : MessageRecorder {
            std::unique_ptr<test::DiscoCheio> disco;
            MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons,
                           MsgAnswer defaultAnswer) override
            {
                if (text.startsWith("O sistema agora vai fazer a cópia")) disco = std::make_unique<test::DiscoCheio>(100);
                if (icon == MsgIcon::Critical) disco.reset();
                return MessageRecorder::show(text, title, icon, buttons, defaultAnswer);
            }
        } disquete;
        disquete.answerYes(); // replace the file on the diskette
        Relatorios relatorios;
        frmGerarDisquete janela;
        gravar(janela);
        disquete.disco.reset();
        QCOMPARE(status(janela), QString("Arquivo gravado na pasta do órgão, mas não copiado para A:\\."));
        QVERIFY(disquete.contains("data0104.lrf"));
        QVERIFY(antigo.open(QIODevice::ReadOnly));
        QCOMPARE(antigo.readAll(), QByteArray("arquivo bom de antes"));
        QCOMPARE(QDir(driveAFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"data0104.lrf"});
        // The file in the body's folder is whole.
        Remessa r(orgao.arquivo("data0104.lrf"));
        QCOMPARE(r.conta("tabChave"), 1);
    }

    // The disk takes the submission file's bytes but refuses to flush them (a bad diskette, a
    // failing disk): the user reads that the file was not written (in the body's folder: nothing
    // generated; on the diskette: the copy failed), naming it, never a success; the file that was
    // there stays, and no temporary file is left beside it.
    void sincroniaRecusadaNaoEhSucesso_data()
    {
        QTest::addColumn<bool>("disquete");
        QTest::newRow("the submission file in the body's folder") << false;
        QTest::newRow("its copy on the diskette") << true;
    }
    void sincroniaRecusadaNaoEhSucesso()
    {
        QFETCH(bool, disquete);
        OrgaoTeste orgao({1});
        QVERIFY(orgao.ok());
        linhasBimestre01();
        const QString lrf = orgao.arquivo("data0104.lrf");
        const QString noDisquete = QDir(driveAFolder()).filePath("data0104.lrf");
        {
            Relatorios relatorios;
            orgao.mensagens.answerYes();
            QCOMPARE(gera(1).first, kSucesso); // the pair and the diskette's file of before
        }
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) "
                                "VALUES ('200401', '11130000', 7)"));
        const QByteArray remessaAntes = conteudo(lrf), exportAntes = conteudo(orgao.exportacao()), disqueteAntes = conteudo(noDisquete);
        QVERIFY(!remessaAntes.isEmpty() && !disqueteAntes.isEmpty());
        const QStringList pastaAntes = QDir(orgao.pasta()).entryList(QDir::Files | QDir::Hidden);
        orgao.mensagens.clear();
        orgao.mensagens.answerYes(); // the file on the diskette is replaced
        Relatorios relatorios;
        frmGerarDisquete janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        int recusadas = 0;
        {
            test::SincroniaRecusada sincronia(disquete ? noDisquete : lrf);
            QTest::mouseClick(janela.findChild<QPushButton *>("Command1"), Qt::LeftButton);
            recusadas = sincronia.recusadas();
        }
        QCOMPARE(recusadas, 1);
        const QString ditos = orgao.mensagens.texts().join(" | ");
        QVERIFY2(ditos.contains(QDir::toNativeSeparators(disquete ? noDisquete : lrf)), qPrintable(ditos));
        QCOMPARE(QDir(driveAFolder()).entryList(QDir::Files | QDir::Hidden), QStringList{"data0104.lrf"});
        QCOMPARE(conteudo(noDisquete), disqueteAntes);
        if (disquete) {
            QVERIFY2(orgao.mensagens.contains("Não foi possível copiar o arquivo"), qPrintable(ditos));
            QCOMPARE(status(janela), QString("Arquivo gravado na pasta do órgão, mas não copiado para A:\\."));
            QVERIFY(gzipHolds(lrf, orgao.exportacao())); // the new pair in the body's folder
            QVERIFY(conteudo(lrf) != remessaAntes);
        } else {
            QVERIFY2(orgao.mensagens.contains("Erro ao Gravar no Banco de Dados"), qPrintable(ditos));
            QCOMPARE(status(janela), QString("Geração interrompida: o arquivo não foi gravado."));
            QCOMPARE(conteudo(lrf), remessaAntes);
            QCOMPARE(conteudo(orgao.exportacao()), exportAntes);
            QCOMPARE(QDir(orgao.pasta()).entryList(QDir::Files | QDir::Hidden), pastaAntes);
            QCOMPARE(relatorios.saidas.size(), 0); // no summary
        }
    }

    // The list of the annexes due is as tall as the screen lets it be, and its status column has
    // a heading.
    void listaCabeNaJanela()
    {
        OrgaoTeste orgao({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
        QVERIFY(orgao.ok());
        frmGerarDisquete janela;
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
        auto *grade = janela.findChild<QTableWidget *>("grd");
        QCOMPARE(grade->rowCount(), 11);
        QCOMPARE(grade->horizontalHeaderItem(1)->text(), QString("Situação"));
        QCOMPARE(grade->verticalScrollBar()->maximum(), 0); // every row shows
        QVERIFY(janela.frameGeometry().height() <= janela.screen()->availableGeometry().height());
    }

    // The summary figures on a small fixture.
    void figurasResumo()
    {
        OrgaoTeste orgao({1, 2, 3, 13, 21, 22, 24, 27, 28});
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) "
                                "VALUES ('200401', '11120200', 10000000), ('200401', '17000000', 2345600), "
                                "('200401', '91000000', -1000000), ('200401', '92000000', 500000), ('200402', '11120200', 99)"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                "Codigo_tabDespesaElementoDespesa, ValorLiqBimestre) VALUES ('200401', '3', '3', '90', '39', 12345600)"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', 'TOT01', 10000000), "
                                "('3', 'TOT02', 1)"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) "
                                "VALUES ('200401', 'C1', '335041', 12345), ('200401', 'C2', '335041', 5)"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo22aMovimento (BimReferencia, SaldoExercicioAnteAteBim) VALUES ('200401', NULL)"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente) VALUES "
                                "('200401', '001', '1', '1'), ('200401', '001', '1', '2')"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo27Movimento (BimReferencia, VencimentoBase, TotalOutrasVantagens) VALUES "
                                "('200401', 10005000, NULL), ('200401', 20000000, NULL)"));
        QList<QPair<QString, QString>> figuras;
        QVERIFY(FigurasResumo(dbOrgao(), "200401", gAnexoObrigatorio.data(), &figuras));
        const QList<QPair<QString, QString>> esperado = {
            // Every amount in the regional form with two decimals; counts of rows as numbers.
            {"01 - Receita", "1.084,56"},
            {"01 - Despesa", "1.234,56"},
            {"02 - Despesa por Função", "0,00"},
            {"03 - Rec. Corrente Líquida", "1.000,00"},
            {"13 - Licitações e Atos de Dispensa (NI)", "0,00"},
            {"21 - Convênios Firmados", "1,24"},
            {"22 - RREO", "0,00"},
            {"23 - Obras e Serviços", "0"},
            {"26 - Cadastro de Contas Correntes", "2"},
            {"27 - Informações do FUNDEF", "3.000,50"},
        };
        QCOMPARE(figuras, esperado);
    }

    // A sum out of the range of the amounts is "Valor Inválido." in the summary (never a failed
    // summary, never the engine's words); annex XIV has no "(NI)" form, also with commitments and
    // no payment.
    void figurasResumoForaDaFaixa()
    {
        OrgaoTeste orgao({1, 14});
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("WITH RECURSIVE s(n) AS (SELECT 0 UNION ALL SELECT n + 1 FROM s WHERE n < 999) "
                                "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                                "ValorLiqBimestre) SELECT '200401', '3', '3', printf('%02d', n / 100), printf('%02d', n % 100), "
                                "999999999999990000 FROM s"));
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Elemento_Despesa, Valor_Empenhado) "
                                "VALUES ('200401', 'E1', '339030', 1000000), ('200401', 'E2', '339030', 2000000)"));
        QList<QPair<QString, QString>> figuras;
        QVERIFY2(FigurasResumo(dbOrgao(), "200401", gAnexoObrigatorio.data(), &figuras), qPrintable(Err().description));
        const QList<QPair<QString, QString>> esperado = {
            {"01 - Receita", "0,00"},
            {"01 - Despesa", "Valor Inválido."},
            {"14 - Empenhos e Notas de Pagamento", "0,00"},
        };
        QCOMPARE(figuras, esperado);
    }

    // Annex XV's percentage reaches the court's file as the number it is, also where an earlier
    // version stored the text "37,74%" (the body's row is left as it is).
    void percentualDoAnexo15ComoNumero_data()
    {
        QTest::addColumn<QVariant>("gravado");
        QTest::newRow("stored as a number") << QVariant(qlonglong(377400));
        QTest::newRow("text of an earlier version") << QVariant(QStringLiteral("37,74%"));
    }
    void percentualDoAnexo15ComoNumero()
    {
        QFETCH(QVariant, gravado);
        OrgaoTeste orgao({15});
        QVERIFY(orgao.ok());
        QVERIFY(OrgaoTeste::sql("INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES "
                                "('200401', 12, 37740000), ('200401', 13, 1000000000), ('200401', 14, ?), ('200402', 14, '1,00%')",
                                {gravado}));
        Exportacao e(dbOrgao(), orgao.pasta(), gBimReferencia, gAnexoObrigatorio.data());
        QVERIFY2(e.geraBanco(), qPrintable(Err().description));
        const QSqlDatabase exportacao = QSqlDatabase::database("kova_exportacao", false);
        QVERIFY(exportacao.isOpen());
        QCOMPARE(scalar(exportacao, "SELECT typeof(Ult12Mes) || ':' || Ult12Mes FROM tabAnexo15Movimento WHERE Campo = 14").toString(),
                 QStringLiteral("integer:377400"));
        QCOMPARE(scalar(exportacao, "SELECT count(*) FROM tabAnexo15Movimento").toInt(), 3);
        QCOMPARE(scalar(dbOrgao(), "SELECT Ult12Mes FROM tabAnexo15Movimento WHERE BimReferencia = '200401' AND Campo = 14"), gravado);
    }
};

KOVA_TEST_CLASS(TestGeracao)

#include "test_geracao.moc"
