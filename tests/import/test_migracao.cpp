// The migration of the previous year's data: every step on a small previous year's body database
// (the rows it takes, how they roll forward, what it keeps or replaces, and a second run that adds
// nothing), a failing step that leaves its tables as they were, and the window opened from the
// menu: the database found or asked for, a foreign or empty key table refused, the questions,
// the results list with its counts.
#include "AnoAnterior.h"
#include "Environment.h"
#include "Importador.h"
#include "OutroBanco.h"
#include "ImportFixture.h"
#include "JanelasImportacao.h"
#include "FileDialogs.h"
#include "MenuTeste.h"
#include "Migracao.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmImpDados2003.h"
#include "frmMenu.h"
#include "DataGrid.h"
#include "JanelasOrcamento.h"
#include "TextBoxAnnex.h"
#include "Typing.h"
#include "frmAnexo02.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

using namespace kova;
using namespace kova::migracao;
using namespace kova::test;

namespace {


// A previous year's body database made of the template's, with the key row of the body (none
// when empty).
void criaBanco(const Installation &inst, const QString &destino, const QString &chave)
{
    // The folder is made first because QFile::copy does not create it.
    QVERIFY(QDir().mkpath(QFileInfo(destino).absolutePath()));
    // Any earlier file is removed because QFile::copy fails when the destination already exists.
    QFile::remove(destino);
    QVERIFY(QFile::copy(inst.file(QStringLiteral("data/Kova.mdb")), destino));
    // The template's key rows are cleared, so an empty chave leaves the key table empty, which
    // chaveRecusada uses for its "no body" case.
    QVERIFY(Installation::execOn(destino, QStringLiteral("DELETE FROM tabChave")));
    if (!chave.isEmpty())
        QVERIFY(Installation::execOn(destino, QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES (?)"), {chave}));
}

// Sums copied rows over every table of a step, so copiaDoPasso can compare a second run with the
// first one.
int copiadas(const Resultado &r)
{
    int n = 0;
    for (const ResultadoCopia &c : r.copias) n += c.copiadas;
    return n;
}

} // namespace

class TesteMigracao : public QObject {
    Q_OBJECT
    std::unique_ptr<ImportFixture> f;
    // Folder set as KOVA_PREVIOUS_HOME in init; its 10001/Kova.mdb is the default place of the
    // previous year's database.
    QString anterior;

    QString banco2003() const { return QDir(anterior).filePath(QStringLiteral("10001/Kova.mdb")); }
    // The previous year's installation of the body, made of the template's body database.
    void cria2003(const QString &chave) { criaBanco(f->inst, banco2003(), chave); }
    // Stops at the first statement that fails and returns false, so QVERIFY reports it and later
    // statements do not run on a half-built database.
    bool em2003(const QStringList &instrucoes)
    {
        for (const QString &s : instrucoes)
            if (!Installation::execOn(banco2003(), s)) return false;
        return true;
    }
    // Runs a step as the window does, with the previous year's database read through its reader.
    Resultado roda(const QString &numero, Variante variante = Variante::Quadrimestral)
    {
        // This local shadows the member anterior inside roda. An open failure is only logged as a
        // warning, and executa's Resultado is what the caller checks.
        importacao::OutroBanco anterior(dbOrgao(), banco2003(), QStringLiteral("KOVA 2003"));
        if (!anterior.aberto()) qWarning("open: %s", qPrintable(anterior.mensagem()));
        // The log goes to the file named by nomeLog(kPeriodo) under the program path, which the
        // tests below open again to read its lines.
        importacao::LogRecusas log(programPath(nomeLog(kPeriodo)), QStringLiteral("Importação dos Dados de 2003"));
        const Resultado r = executa(anterior, *migracao::passo(numero), variante, &log);
        // The log is closed before returning, because the callers then open the same file to read
        // its lines.
        log.fecha();
        return r;
    }

private slots:
    void init()
    {
        // A new fixture for each test, so databases and the log start fresh every time.
        f = std::make_unique<ImportFixture>();
        QVERIFY(f->ok());
        anterior = f->inst.file(QStringLiteral("KOVA 2003"));
        // The migration finds the previous year's installation through this variable, so it points
        // into the fixture's own folder.
        qputenv("KOVA_PREVIOUS_HOME", anterior.toLocal8Bit());
        // P001 is the current body's key; chaveRecusada uses C001 as another body.
        cria2003(QStringLiteral("P001"));
    }
    void cleanup()
    {
        // The variable is unset before the fixture is destroyed, so no later test sees a folder
        // that no longer exists.
        qunsetenv("KOVA_PREVIOUS_HOME");
        f.reset();
    }

    // Every step in its order, each with its check box caption.
    void tabelaDePassos()
    {
        QStringList numeros;
        for (const Passo &p : passos()) numeros << p.numero;
        // The numbers are not consecutive, and this order is the order in which the window runs
        // the ticked steps.
        QCOMPARE(numeros, (QStringList{"01", "02", "03", "05", "06", "07", "09", "12", "13", "14", "15", "16", "17", "18",
                                       "21", "22", "24", "25"}));
        QCOMPARE(migracao::passo("13")->legenda, QStringLiteral("Anexo 13(Inclusive Movimento digitado para 2004)"));
        // Adding steps ask about rows being added and replacing steps about rows being deleted.
        // The texts are compared character for character, so any change to their wording breaks
        // these checks.
        QCOMPARE(pergunta(*migracao::passo("01")),
                 QStringLiteral("Existem dados cadastrados no Anexo 1(Receita).Todos os registros serão adcionados. Continua?"));
        QCOMPARE(pergunta(*migracao::passo("12")),
                 QStringLiteral("Existem dados cadastrados no Anexo 12 (Evolução).Todos os registros serão excluidos. Continua?"));
    }

    // Each step on its table: the previous year's rows, the rows stored before, and the rows
    // after the step; a second run leaves the same rows and adds nothing.
    void copiaDoPasso_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<int>("variante");
        QTest::addColumn<QStringList>("fonte");    // rows of the previous year's database
        QTest::addColumn<QStringList>("antes");    // rows of the current database
        QTest::addColumn<QString>("consulta");     // what is compared afterwards
        QTest::addColumn<QStringList>("esperado");
        const int q = int(Variante::Quadrimestral);
        const int s = int(Variante::Semestral);

        // Only collection-year rows (2004) are taken, so both 200306 rows are dropped. The stored
        // 200401 revenue keeps 99, and the expense key shows as group || element, '3' || '30' =
        // 330.
        QTest::newRow("01 adds the collection year's revenue and expense")
            << "01" << q
            << QStringList{"INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial) VALUES "
                           "('200306', '11120200', 1), ('200401', '11120200', 2), ('200402', '11120400', 3)",
                           "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, Codigo_tabDespesaGrupoDespesa, "
                           "Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, ValorDotInicial) VALUES "
                           "('200306', '3', '1', '90', '11', 4), ('200401', '3', '3', '90', '30', 5)"}
            << QStringList{"INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial) VALUES "
                           "('200401', '11120200', 99)"}
            << "SELECT 'R', BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial FROM tabReceitaMovimento UNION ALL "
               "SELECT 'D', BimReferencia, Codigo_tabDespesaGrupoDespesa || Codigo_tabDespesaElementoDespesa, ValorDotInicial "
               "FROM tabDespesaMovimento ORDER BY 1, 2, 3"
            << QStringList{"D|200401|330|5", "R|200401|11120200|99", "R|200402|11120400|3"};
        // The 200306 row is dropped, 04/122 is added, and 10/301 already held keeps its 99.
        QTest::newRow("02 adds the collection year's functions")
            << "02" << q
            << QStringList{"INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, "
                           "ValorDotInicial) VALUES ('200306', '04', '122', 1), ('200401', '04', '122', 2), ('200401', '10', '301', 3)"}
            << QStringList{"INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, "
                           "ValorDotInicial) VALUES ('200401', '10', '301', 99)"}
            << "SELECT BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, ValorDotInicial FROM tabDespFuncMovimento "
               "ORDER BY 1, 2, 3"
            << QStringList{"200401|04|122|2", "200401|10|301|99"};
        // Only the previous year's months are replaced: 012003 becomes 100 and 022003, absent from
        // the source, is removed. 012004 and TOT01 keep their values, and the source's 012004 and
        // TOT06 are not copied.
        QTest::newRow("03 replaces the previous year's months only")
            << "03" << q
            << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '012003', 100), "
                           "('3', 'TOT06', 500), ('3', '012004', 7)"}
            << QStringList{"INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '012003', 1), ('3', '022003', 2), "
                           "('3', '012004', 50), ('3', 'TOT01', 60)"}
            << "SELECT campo, AnoMes, valor FROM tabAnexo03Movimento ORDER BY 2"
            << QStringList{"3|012003|100", "3|012004|50", "3|TOT01|60"};
        // Every stored row is deleted. Each 200306 row becomes 200401 with BimAtual moved into
        // both earlier columns and 0 after it, so 10/20/30 gives 30|30|0. The 200305 row is
        // ignored.
        QTest::newRow("05 opens bimester 01 with the closing column")
            << "05" << q
            << QStringList{"INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual) VALUES "
                           "('200305', 1, 1, 1, 1), ('200306', 1, 10, 20, 30), ('200306', 10, 5, 6, 7)"}
            << QStringList{"INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual) VALUES "
                           "('200401', 1, 9, 9, 9), ('200403', 2, 9, 9, 9)"}
            << "SELECT BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual FROM tabAnexo05Movimento ORDER BY 1, 2"
            << QStringList{"200401|1|30|30|0", "200401|10|7|7|0"};
        // The stored 200402 row is deleted and the source's 200402 row is ignored. The 200305 and
        // 200306 rows are copied as they are, and 200306 also yields 200401 with ateBimAnoAtual
        // 300 copied into ateBimAnoAnterior.
        QTest::newRow("06 rolls bimester 06 forward and keeps the previous year's bimesters")
            << "06" << q
            << QStringList{"INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, atualizada, NoBimestre, ateBimAnoAtual, "
                           "ateBimAnoAnterior) VALUES ('200305', 37, 1, 1, 1, 1), ('200306', 37, 1, 2, 300, 4), "
                           "('200402', 37, 8, 8, 8, 8)"}
            << QStringList{"INSERT INTO tabAnexo06Movimento (BimReferencia, Campo, ateBimAnoAtual) VALUES ('200402', 1, 9)"}
            << "SELECT BimReferencia, Campo, atualizada, NoBimestre, ateBimAnoAtual, ateBimAnoAnterior FROM tabAnexo06Movimento "
               "ORDER BY 1, 2"
            << QStringList{"200305|37|1|1|1|1", "200306|37|1|2|300|4", "200401|37|1|2|300|300"};
        QTest::newRow("07 adds the collection year's rows")
            << "07" << q
            << QStringList{"INSERT INTO tabAnexo07Movimento (BimReferencia, Seq, Orgao) VALUES ('200306', 1, 'velho'), "
                           "('200401', 2, 'outro'), ('200402', 3, 'novo')"}
            << QStringList{"INSERT INTO tabAnexo07Movimento (BimReferencia, Seq, Orgao) VALUES ('200401', 2, 'atual')"}
            << "SELECT BimReferencia, Seq, Orgao FROM tabAnexo07Movimento ORDER BY 1, 2"
            << QStringList{"200401|2|atual", "200402|3|novo"};
        // The stored 200401 row is deleted, the 200306 rows become 200406 with their values, and
        // the 200305 row is left out.
        QTest::newRow("09 moves bimester 06 to the collection year's bimester 06")
            << "09" << q
            << QStringList{"INSERT INTO tabAnexo09Movimento (BimReferencia, seq, Exercicio, RecValor) VALUES "
                           "('200305', 1, '2003', 1), ('200306', 1, '2004', 10), ('200306', 2, '2005', 20)"}
            << QStringList{"INSERT INTO tabAnexo09Movimento (BimReferencia, seq, Exercicio, RecValor) VALUES ('200401', 5, '2009', 9)"}
            << "SELECT BimReferencia, seq, Exercicio, RecValor FROM tabAnexo09Movimento ORDER BY 1, 2"
            << QStringList{"200406|1|2004|10", "200406|2|2005|20"};
        QTest::newRow("12 moves the schedule of bimester 06")
            << "12" << q
            << QStringList{"INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo, \"2000\", \"2003\", \"2004\") VALUES "
                           "('200305', '1', 1, 1, 1), ('200306', '1', 7, 10.5, 12), ('200306', '2', 7, 11, 15)"}
            << QStringList{"INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo, \"2004\") VALUES ('200402', '1', 3)"}
            << "SELECT BimReferencia, Minimo, \"2000\", \"2003\", \"2004\" FROM tabAnexo12EvolucaoMovimento ORDER BY 1, 2"
            << QStringList{"200406|1|7|10.5|12", "200406|2|7|11|15"};
        // Both years' processes are added: 200306 P1 is copied, and P2, already held, keeps the
        // current 'atual'.
        QTest::newRow("13 adds the processes of both years")
            << "13" << q
            << QStringList{"INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto) VALUES "
                           "('200306', 'P1', 'velho'), ('200401', 'P2', 'outro')"}
            << QStringList{"INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto) VALUES ('200401', 'P2', 'atual')"}
            << "SELECT BimReferencia, Numero_Processo, Objeto FROM tabAnexo13Movimento ORDER BY 1, 2"
            << QStringList{"200306|P1|velho", "200401|P2|atual"};
        // The 200306 rows of all three tables are left out; the 2004 commitment, annulment and
        // payment are copied.
        QTest::newRow("14 adds commitments, annulments and payments")
            << "14" << q
            << QStringList{"INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Nome_Credor) VALUES "
                           "('200306', 'E0', 'x'), ('200401', 'E1', 'y')",
                           "INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado) VALUES "
                           "('200306', 'E0', 'A0', 1), ('200401', 'E1', 'A1', 2)",
                           "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, Valor_Pago) "
                           "VALUES ('200402', 'E1', 'OB1', 'NP1', 3)"}
            << QStringList{}
            << "SELECT 'M', BimReferencia, Numero_Empenho FROM tabAnexo14Movimento UNION ALL "
               "SELECT 'A', BimReferencia, Nota_Anulacao FROM tabAnexo14Anulacoes UNION ALL "
               "SELECT 'P', BimReferencia, Numero_OBCheque FROM tabAnexo14Pagamentos ORDER BY 1, 2"
            << QStringList{"A|200401|A1", "M|200401|E1", "P|200402|OB1"};
        QTest::newRow("15 adds the collection year's rows")
            << "15" << q << QStringList{"INSERT INTO tabAnexo15Movimento VALUES ('200306', 12, 1), ('200402', 12, 2)"} << QStringList{}
            << "SELECT BimReferencia, Campo, Ult12Mes FROM tabAnexo15Movimento" << QStringList{"200402|12|2"};
        // One source for both variants. The quadrimester opens 200402 with the last value,
        // 50000000, and the semester with 30, the one before it; the other columns are zeroed and
        // the 200305 row is ignored.
        const QString fonte16 = "INSERT INTO tabAnexo16Movimento VALUES ('200305', 1, 1, 1, 1, 1), "
                                "('200306', 1, 10, 20, 30, 50000000), ('200306', 23, 1, 2, 3, 4)";
        // The stored 200404 row is deleted, so only the two opened rows remain.
        QTest::newRow("16 quadrimester: the third column opens bimester 02")
            << "16" << q << QStringList{fonte16} << QStringList{"INSERT INTO tabAnexo16Movimento VALUES ('200404', 1, 9, 9, 9, 9)"}
            << "SELECT * FROM tabAnexo16Movimento ORDER BY 1, 2"
            << QStringList{"200402|1|50000000|0|0|0", "200402|23|4|0|0|0"};
        QTest::newRow("16 semester: the second column opens bimester 02")
            << "16" << s << QStringList{fonte16} << QStringList{} << "SELECT * FROM tabAnexo16Movimento ORDER BY 1, 2"
            << QStringList{"200402|1|30|0|0|0", "200402|23|3|0|0|0"};
        // The same rule: from 10, 20, 30, 40 the quadrimester keeps 40 and the semester 30, and
        // the stored 200402 row is replaced.
        const QString fonte17 = "INSERT INTO tabAnexo17Movimento VALUES ('200306', 7, 10, 20, 30, 40), ('200305', 7, 1, 1, 1, 1)";
        QTest::newRow("17 quadrimester")
            << "17" << q << QStringList{fonte17} << QStringList{"INSERT INTO tabAnexo17Movimento VALUES ('200402', 7, 9, 9, 9, 9)"}
            << "SELECT * FROM tabAnexo17Movimento" << QStringList{"200402|7|40|0|0|0"};
        QTest::newRow("17 semester")
            << "17" << s << QStringList{fonte17} << QStringList{} << "SELECT * FROM tabAnexo17Movimento"
            << QStringList{"200402|7|30|0|0|0"};
        QTest::newRow("18 adds the collection year's rows")
            << "18" << q << QStringList{"INSERT INTO tabAnexo18Movimento VALUES ('200306', 1, 1), ('200402', 1, 2)"}
            << QStringList{} << "SELECT * FROM tabAnexo18Movimento" << QStringList{"200402|1|2"};
        QTest::newRow("21 adds the collection year's transfers")
            << "21" << q
            << QStringList{"INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) VALUES "
                           "('200306', 'C0', '339030', 1), ('200401', 'C1', '339030', 2)"}
            << QStringList{} << "SELECT BimReferencia, Numero_Processo, Valor FROM tabAnexo21Movimento"
            << QStringList{"200401|C1|2"};
        // Seq 2, already held with 9, keeps its value; seq 1 is added and the 200306 row is left
        // out.
        QTest::newRow("22 adds the collection year's rows")
            << "22" << q << QStringList{"INSERT INTO tabAnexo22Movimento VALUES ('200306', 1, 1), ('200401', 1, 2), ('200401', 2, 3)"}
            << QStringList{"INSERT INTO tabAnexo22Movimento VALUES ('200401', 2, 9)"} << "SELECT * FROM tabAnexo22Movimento ORDER BY 2"
            << QStringList{"200401|1|2", "200401|2|9"};
        QTest::newRow("24 adds the collection year's rows")
            << "24" << q
            << QStringList{"INSERT INTO tabAnexo24Movimento (BimReferencia, Numero_Vereadores) VALUES ('200306', 9), ('200401', 11)"}
            << QStringList{} << "SELECT BimReferencia, Numero_Vereadores FROM tabAnexo24Movimento" << QStringList{"200401|11"};
        QTest::newRow("25 adds the collection year's advances")
            << "25" << q
            << QStringList{"INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) VALUES "
                           "('200306', 'S0', '339030', 1), ('200402', 'S1', '339030', 2)"}
            << QStringList{} << "SELECT BimReferencia, Numero_Processo, Valor FROM tabAnexo25Movimento"
            << QStringList{"200402|S1|2"};
    }
    void copiaDoPasso()
    {
        QFETCH(QString, numero);
        QFETCH(int, variante);
        QFETCH(QStringList, fonte);
        QFETCH(QStringList, antes);
        QFETCH(QString, consulta);
        QFETCH(QStringList, esperado);
        // The source rows go to the previous year's database and the antes rows to the current one
        // before the first run.
        QVERIFY(em2003(fonte));
        for (const QString &s : antes) QVERIFY(ImportFixture::sql(s));

        const Resultado r = roda(numero, Variante(variante));
        QVERIFY2(r.ok, qPrintable(r.falha));
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas(consulta)), esperado);

        // Again: the same rows; an adding step adds nothing the second time.
        const Resultado outra = roda(numero, Variante(variante));
        QVERIFY2(outra.ok, qPrintable(outra.falha));
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas(consulta)), esperado);
        if (migracao::passo(numero)->tipo == Tipo::Adiciona) QCOMPARE(copiadas(outra), 0);
        else QCOMPARE(copiadas(outra), copiadas(r));
    }

    // Each kind of value a previous year's commitment may hold, between two good commitments:
    // what is stored (its type and bytes) or why the row is refused (the log's lines for it).
    // The good rows around it are stored either way.
    void valoresLidos_data()
    {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor"); // SQL
        QTest::addColumn<QString>("gravado"); // "type:HEX" of the stored value; "" when refused
        QTest::addColumn<QStringList>("log");  // the faults logged for the row
        const QStringList nada;
        // Builds "text:" and the upper-case hex of the UTF-8 bytes, which is what typeof || ':' ||
        // hex returns for a stored text.
        const auto hex = [](const QString &texto) { return QStringLiteral("text:") + QString::fromLatin1(texto.toUtf8().toHex().toUpper()); };
        // One character beyond the BMP, which is two UTF-16 units.
        const QString risonho = QStringLiteral("F09F9880");
        QTest::newRow("ASCII text") << "Nome_Credor" << "'Papelaria'" << hex("Papelaria") << nada;
        QTest::newRow("accented text") << "Nome_Credor" << "'José Conceição'"
                                       << hex("José Conceição") << nada;
        // Empty text and an empty blob are both stored as NULL, which typeof and hex report as
        // "null:".
        QTest::newRow("empty text is none") << "Nome_Credor" << "''" << "null:" << nada;
        QTest::newRow("empty binary value is none") << "Nome_Credor" << "x''" << "null:" << nada;
        QTest::newRow("binary in a text column") << "Nome_Credor" << "x'41'" << "" << QStringList{"Nome_Credor não é um texto."};
        // An integer in a text column is stored as its text.
        QTest::newRow("integer in a text column") << "Fonte_Recurso" << "12" << "text:3132" << nada;
        // 12345 has five characters against the column's limit of 3, so the row is refused.
        QTest::newRow("integer too long for its text column")
            << "Fonte_Recurso" << "12345" << "" << QStringList{"Fonte_Recurso com mais de 3 caracteres."};
        QTest::newRow("real in a text column") << "Nome_Credor" << "1.5" << "text:312E35" << nada;
        // Invalid UTF-8 and U+FFFE are replaced, and a leading byte order mark is dropped, without
        // refusing the row.
        QTest::newRow("broken UTF-8") << "Nome_Credor" << "CAST(x'C341' AS TEXT)" << "text:EFBFBD41" << nada;
        QTest::newRow("U+FFFE") << "Nome_Credor" << "CAST(x'EFBFBE' AS TEXT)" << "text:EFBFBD" << nada;
        QTest::newRow("byte order mark") << "Nome_Credor" << "CAST(x'EFBBBF41' AS TEXT)" << "text:41" << nada;
        // The 50-character limit counts UTF-16 units: 25 of these characters make 50 and are
        // stored, 26 make 52 and are refused.
        QTest::newRow("25 characters beyond the BMP")
            << "Nome_Credor" << "CAST(x'" + risonho.repeated(25) + "' AS TEXT)" << "text:" + risonho.repeated(25) << nada;
        QTest::newRow("26 characters beyond the BMP: 52 units")
            << "Nome_Credor" << "CAST(x'" + risonho.repeated(26) + "' AS TEXT)" << ""
            << QStringList{"Nome_Credor com mais de 50 caracteres."};
        // Control characters are refused with their code, or named, as NUL and the line break are.
        QTest::newRow("C1 control character")
            << "Nome_Credor" << "CAST(x'41C285' AS TEXT)" << "" << QStringList{"Nome_Credor com caractere de controle (código 133)."};
        QTest::newRow("NUL inside") << "Nome_Credor" << "'A' || char(0) || 'B'" << ""
                                    << QStringList{"Nome_Credor com caractere de controle (nulo)."};
        QTest::newRow("text one beyond its column")
            << "Numero_Processo" << "'123456789012345678901'" << "" << QStringList{"Numero_Processo com mais de 20 caracteres."};
        // The message is the same however far a text goes past its limit.
        QTest::newRow("text far beyond its column")
            << "Numero_Processo" << "printf('%.200c', 'x')" << "" << QStringList{"Numero_Processo com mais de 20 caracteres."};
        // Amounts must be integers: text, reals, blobs and values beyond the limit are refused,
        // each quoted in the log, while NULL is kept as none.
        QTest::newRow("text in an amount")
            << "Valor_Empenhado" << "'mil'" << "" << QStringList{"Valor_Empenhado não é um valor inteiro ('mil')."};
        QTest::newRow("real in an amount")
            << "Valor_Empenhado" << "1.5" << "" << QStringList{"Valor_Empenhado não é um valor inteiro (1.5)."};
        QTest::newRow("amount out of bounds") << "Valor_Empenhado" << "1000000000000000000" << ""
                                              << QStringList{"Valor_Empenhado fora do limite (1000000000000000000)."};
        QTest::newRow("binary amount")
            << "Valor_Empenhado" << "x'01'" << "" << QStringList{"Valor_Empenhado não é um valor inteiro (dados binários)."};
        QTest::newRow("no amount") << "Valor_Empenhado" << "NULL" << "null:" << nada;
        QTest::newRow("date that is none")
            << "Data_Empenho" << "'2004-02-30'" << "" << QStringList{"Data_Empenho não é uma data válida ('2004-02-30')."};
        QTest::newRow("leap day") << "Data_Empenho" << "'2004-02-29'" << hex("2004-02-29") << nada;
        QTest::newRow("blank date") << "Data_Empenho" << "'   '" << "text:202020" << nada;
        // Wide digits are not read as a date even though their form matches.
        QTest::newRow("date of wide digits") << "Data_Empenho" << "'２００４-01-15'" << ""
                                             << QStringList{"Data_Empenho não é uma data válida ('２００４-01-15')."};
        // One value can log two faults, in this order; the line break shows as a space in the
        // quoted value.
        QTest::newRow("date and a line break")
            << "Data_Empenho" << "'2004-01-1' || char(10)" << ""
            << QStringList{"Data_Empenho com caractere de controle (quebra de linha).",
                           "Data_Empenho não é uma data válida ('2004-01-1 ')."};
        QTest::newRow("empty commitment number")
            << "Numero_Empenho" << "''" << "" << QStringList{"Numero_Empenho não informado."};
        QTest::newRow("period key that is none")
            << "BimReferencia" << "'20041'" << "" << QStringList{"Bimestre de Referência inválido."};
    }
    // X sits between A1 and Z9 and is the only row changed, with raw SQL in valor, so the check on
    // A1 and Z9 shows one bad row does not stop the rows around it.
    void valoresLidos()
    {
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, gravado);
        QFETCH(QStringList, log);
        const QString insere = QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, "
                                              "Nome_Credor, Data_Empenho, Valor_Empenhado) VALUES ('200401', '%1', 'P', 'Credor', "
                                              "'2004-01-15', 1000000)");
        QVERIFY(em2003({insere.arg("A1"), insere.arg("X"), insere.arg("Z9"),
                        QStringLiteral("UPDATE tabAnexo14Movimento SET %1 = %2 WHERE Numero_Empenho = 'X'").arg(coluna, valor)}));
        const Resultado r = roda(QStringLiteral("14"));
        QVERIFY2(r.ok, qPrintable(r.falha));
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas(
                     "SELECT Numero_Empenho FROM tabAnexo14Movimento WHERE Numero_Empenho <> 'X' ORDER BY 1")),
                 (QStringList{"A1", "Z9"}));
        const auto linha = ImportFixture::linhas(
            QStringLiteral("SELECT typeof(%1) || ':' || hex(%1) FROM tabAnexo14Movimento WHERE Numero_Empenho = 'X'").arg(coluna));
        // With X refused there is no row, and the null QString compares equal to the "" that marks
        // a refusal.
        QCOMPARE(linha.isEmpty() ? QString() : linha[0][0].toString(), gravado);
        // A row left out is refused, never counted as stored already.
        QCOMPARE(r.copias.value(0).recusadas, gravado.isEmpty() ? 1 : 0);
        QFile arquivo(programPath(nomeLog(kPeriodo)));
        const QString texto = arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
        QStringList faltas;
        // Only the text after " - Erro : " in each log line is kept, so the comparison ignores
        // time stamps and keys.
        for (const QString &l : texto.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) faltas << l.section(QStringLiteral(" - Erro : "), 1);
        QCOMPARE(faltas.join(u'|'), log.join(u'|'));
    }

    // A step whose statement cannot run (a table missing in the previous year's database) is
    // rolled back whole: the rows of its earlier tables and the rows it deleted stay as they were.
    void passoFalhoNaoMuda_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("sumida");
        QTest::addColumn<QString>("consulta");
        // With its third table dropped, step 14 fails after copying its first two tables; the
        // check shows those copies are undone too.
        QTest::newRow("adding step, its third table missing")
            << "14" << "tabAnexo14Pagamentos" << "SELECT BimReferencia, Numero_Empenho FROM tabAnexo14Movimento ORDER BY 1, 2";
        QTest::newRow("replacing step, its table missing")
            << "05" << "tabAnexo05Movimento" << "SELECT BimReferencia, Campo, BimAtual FROM tabAnexo05Movimento ORDER BY 1, 2";
    }
    void passoFalhoNaoMuda()
    {
        QFETCH(QString, numero);
        QFETCH(QString, sumida);
        QFETCH(QString, consulta);
        // The source gets rows in both tables, so that either step would change the current
        // database if its copies were kept.
        QVERIFY(em2003({"INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES ('200401', 'E9')",
                        "INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES ('200306', 1, 5)",
                        "DROP TABLE " + sumida}));
        QVERIFY(ImportFixture::sql("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES ('200402', 'E1')"));
        QVERIFY(ImportFixture::sql("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES ('200402', 3, 7)"));
        const QStringList antes = ImportFixture::comoTexto(ImportFixture::linhas(consulta));
        // Exactly one current row before the step, which must still be there, unchanged,
        // afterwards.
        QCOMPARE(antes.size(), 1);
        const Resultado r = roda(numero);
        QVERIFY(!r.ok);
        QVERIFY2(r.falha.contains(sumida, Qt::CaseInsensitive), qPrintable(r.falha));
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas(consulta)), antes);
    }

    // A step stopped by the user while it reads is rolled back whole: the rows it deleted are
    // back, none of the rows it read is stored, and nothing more is read.
    void passoCancelado()
    {
        // 3000 rows, made with a recursive CTE, leave room to cancel well before the end.
        QVERIFY(em2003({"INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual) "
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                        "SELECT '200306', i, i, i, i FROM n"}));
        QVERIFY(ImportFixture::sql("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES ('200402', 3, 7)"));
        qint64 ultima = 0;
        // The progress callback returns false once 1000 rows are read, which cancels the step.
        importacao::OutroBanco anterior(dbOrgao(), banco2003(), QStringLiteral("KOVA 2003"), [&](qint64 lidas, qint64) {
            ultima = lidas;
            return lidas < 1000;
        }, 0);
        importacao::LogRecusas log(programPath(nomeLog(kPeriodo)), QStringLiteral("Importação dos Dados de 2003"));
        const Resultado r = executa(anterior, *migracao::passo("05"), Variante::Quadrimestral, &log);
        QVERIFY(!r.ok);
        QVERIFY(r.cancelado);
        // No further progress arrives after the callback returns false, so the last count seen is
        // 1000.
        QCOMPARE(ultima, 1000);
        // Cancelling also closes the previous year's database.
        QVERIFY(!anterior.aberto());
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas("SELECT BimReferencia, Campo, BimAtual FROM tabAnexo05Movimento")),
                 QStringList{"200402|3|7"});
    }

    // A row whose key has a column with no value (NULL, or an empty text, which is read as none)
    // is refused and logged, never counted as stored already; the good row beside it is copied.
    // (The previous year's tables of earlier versions took a NULL key: the table is made again
    // without the constraint.)
    void chaveNaoInformada_data()
    {
        QTest::addColumn<QString>("numero");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QStringList>("linhas"); // the good row, then the one without its key
        QTest::addColumn<QString>("falta");
        const QString empenho = QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, "
                                               "Nome_Credor, Valor_Empenhado) VALUES ('200401', %1, 'P', 'Credor', 1000000)");
        QTest::newRow("commitment number NULL")
            << "14" << "tabAnexo14Movimento" << QStringList{empenho.arg("'E1'"), empenho.arg("NULL")} << "Numero_Empenho";
        QTest::newRow("commitment number empty")
            << "14" << "tabAnexo14Movimento" << QStringList{empenho.arg("'E1'"), empenho.arg("''")} << "Numero_Empenho";
        QTest::newRow("commitment number of blanks")
            << "14" << "tabAnexo14Movimento" << QStringList{empenho.arg("'E1'"), empenho.arg("'   '")} << "Numero_Empenho";
        const QString pagamentoDe = QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, "
                                                   "Numero_NP, Valor_Pago) VALUES ('200401', %1, 'OB', 'NP', 1)");
        QTest::newRow("payment's commitment number of blanks")
            << "14" << "tabAnexo14Pagamentos" << QStringList{pagamentoDe.arg("'E1'"), pagamentoDe.arg("'   '")} << "Numero_Empenho";
        const QString pagamento = QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, "
                                                 "Numero_NP, Valor_Pago) VALUES ('200401', 'E1', 'OB', %1, 1)");
        QTest::newRow("payment note NULL")
            << "14" << "tabAnexo14Pagamentos" << QStringList{pagamento.arg("'NP'"), pagamento.arg("NULL")} << "Numero_NP";
        const QString receita = QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES ('200401', %1)");
        QTest::newRow("revenue code empty")
            << "01" << "tabReceitaMovimento" << QStringList{receita.arg("'11120200'"), receita.arg("''")} << "Codigo_tabReceitaCodigo";
        const QString processo = QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200306', %1)");
        QTest::newRow("bid process NULL")
            << "13" << "tabAnexo13Movimento" << QStringList{processo.arg("'L1'"), processo.arg("NULL")} << "Numero_Processo";
        QTest::newRow("bid process of no-break blanks")
            << "13" << "tabAnexo13Movimento" << QStringList{processo.arg("'L1'"), processo.arg("char(160, 160)")} << "Numero_Processo";
        const QString mes = QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES (%1, '122003', 1)");
        QTest::newRow("annex III line NULL") << "03" << "tabAnexo03Movimento" << QStringList{mes.arg("'3'"), mes.arg("NULL")} << "campo";
    }
    void chaveNaoInformada()
    {
        QFETCH(QString, numero);
        QFETCH(QString, tabela);
        QFETCH(QStringList, linhas);
        QFETCH(QString, falta);
        // CREATE TABLE ... AS SELECT copies the columns but no constraints, and WHERE 0 copies no
        // rows, so NULL and repeated keys can then be inserted.
        QVERIFY(em2003({QStringLiteral("ALTER TABLE %1 RENAME TO antiga").arg(tabela),
                        QStringLiteral("CREATE TABLE %1 AS SELECT * FROM antiga WHERE 0").arg(tabela), QStringLiteral("DROP TABLE antiga")}));
        QVERIFY(em2003(linhas));
        const Resultado r = roda(numero);
        QVERIFY2(r.ok, qPrintable(r.falha));
        ResultadoCopia c;
        for (const ResultadoCopia &x : r.copias)
            if (x.tabela == tabela) c = x;
        // Two rows read, one copied and one refused; the refused one is never counted as stored
        // already.
        QCOMPARE((QList<int>{c.encontradas, c.copiadas, c.recusadas}), (QList<int>{2, 1, 1}));
        QCOMPARE(ImportFixture::linhas(QStringLiteral("SELECT COUNT(*) FROM ") + tabela), (QList<QVariantList>{{1}}));
        QFile arquivo(programPath(nomeLog(kPeriodo)));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString log = QString::fromUtf8(arquivo.readAll());
        // Exactly one fault in the log, so the good row logs nothing and the bad one logs once.
        QCOMPARE(log.count(QStringLiteral(" - Erro : ")), 1);
        QVERIFY2(log.contains(QStringLiteral(" - Erro : ") + falta + QStringLiteral(" não informado.\r\n")), qPrintable(log));
    }

    // A key repeated inside the previous year's table (its table made again without the key, as
    // an earlier version's may be): the first row is copied, each other one refused and logged by
    // its key, never counted as stored already; a key the body holds is stored already for every
    // row that repeats it. Keys are compared as the body's table compares them (case apart).
    void chaveRepetida_data()
    {
        QTest::addColumn<QStringList>("numeros"); // the previous year's commitments, in order
        QTest::addColumn<QStringList>("antes");   // the body's commitments
        QTest::addColumn<QList<int>>("contagem"); // read, copied, refused
        QTest::addColumn<QStringList>("logados"); // the keys logged
        QTest::newRow("repeated, none stored") << QStringList{"E1", "E1"} << QStringList{} << QList<int>{2, 1, 1}
                                               << QStringList{"E1"};
        // E1 is held by the body, so it is stored already. E2 is copied and e2 refused as its
        // repeat, case apart, and E3 is copied: 4 read, 2 copied, 1 refused.
        QTest::newRow("repeated beside a stored one")
            << QStringList{"E1", "E2", "e2", "E3"} << QStringList{"E1"} << QList<int>{4, 2, 1} << QStringList{"e2"};
        // Both rows match the body's E1, so neither is copied nor refused.
        QTest::newRow("repeated and stored") << QStringList{"E1", "E1"} << QStringList{"E1"} << QList<int>{2, 0, 0}
                                             << QStringList{};
    }
    void chaveRepetida()
    {
        QFETCH(QStringList, numeros);
        QFETCH(QStringList, antes);
        QFETCH(QList<int>, contagem);
        QFETCH(QStringList, logados);
        QVERIFY(em2003({QStringLiteral("ALTER TABLE tabAnexo14Movimento RENAME TO antiga"),
                        QStringLiteral("CREATE TABLE tabAnexo14Movimento AS SELECT * FROM antiga WHERE 0"),
                        QStringLiteral("DROP TABLE antiga")}));
        const QString empenho = QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Nome_Credor) "
                                               "VALUES ('200401', '%1', 'Credor %2')");
        // Each row's creditor carries its position, so the stored row shows which of the repeats
        // was kept.
        for (int i = 0; i < numeros.size(); ++i) QVERIFY(em2003({empenho.arg(numeros[i]).arg(i)}));
        for (const QString &n : antes) QVERIFY(ImportFixture::sql(empenho.arg(n).arg(QStringLiteral("atual"))));
        const Resultado r = roda(QStringLiteral("14"));
        QVERIFY2(r.ok, qPrintable(r.falha));
        const ResultadoCopia c = r.copias.value(0);
        QCOMPARE((QList<int>{c.encontradas, c.copiadas, c.recusadas}), contagem);
        QCOMPARE(r.recusadas, contagem.last());
        QFile arquivo(programPath(nomeLog(kPeriodo)));
        const QString log = arquivo.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivo.readAll()) : QString();
        QStringList onde;
        for (const QString &l : log.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            QVERIFY2(l.endsWith(QStringLiteral(" - Erro : Chave repetida no banco de dados do KOVA 2003: só o primeiro registro "
                                               "com essa chave foi importado.")),
                     qPrintable(l));
            // The text between the period, 200401 shown as 01/2004, and " - Erro : " is the logged
            // key.
            onde << l.section(QStringLiteral(" - Chave : 01/2004 - "), 1).section(QStringLiteral(" - Erro : "), 0, 0);
        }
        QCOMPARE(onde, logados);
        // The first row of each key is the one stored.
        const QStringList primeiras = contagem[1] == 2   ? QStringList{"E2|Credor 1", "E3|Credor 3"}
                                      : contagem[1] == 1 ? QStringList{"E1|Credor 0"}
                                                         : QStringList{};
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas(
                     "SELECT Numero_Empenho, Nome_Credor FROM tabAnexo14Movimento WHERE Nome_Credor <> 'Credor atual' ORDER BY 1")),
                 primeiras);
    }

    // A payment or annulment that takes its commitment's payments and annulments together beyond
    // the greatest amount (or beyond the commitment's value, when greater) is refused and logged,
    // naming the row, in the order the step copies them (annulments, then payments); the rows the
    // body held count in the total.
    void totaisForaDaFaixa_data()
    {
        QTest::addColumn<QStringList>("fonte");  // rows of the previous year's database
        QTest::addColumn<QStringList>("antes");  // rows of the current database
        QTest::addColumn<QStringList>("gravados"); // payments and annulments of E3 afterwards
        QTest::addColumn<QStringList>("recusados"); // the keys logged
        const QString empenho = QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                               "VALUES ('200401', 'E3', %1)");
        const QString pagamento = QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, "
                                                 "Numero_NP, Valor_Pago) VALUES ('200402', 'E3', '%1', 'NP', %2)");
        const QString anulacao = QStringLiteral("INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, "
                                                "Valor_Anulado) VALUES ('200402', 'E3', '%1', %2)");
        const QString maior = QStringLiteral("9999999999999900");
        // OB1 brings the sum up to the limit, so OB2 and OB3 would each pass it and are refused.
        QTest::newRow("three payments of the greatest amount on 100,00")
            << QStringList{empenho.arg(1000000), pagamento.arg("OB1", maior), pagamento.arg("OB2", maior), pagamento.arg("OB3", maior)}
            << QStringList{} << QStringList{"P|OB1"}
            << QStringList{"Anexo 14 (tabAnexo14Pagamentos) - Chave : 02/2004 - E3 - OB2 - NP",
                           "Anexo 14 (tabAnexo14Pagamentos) - Chave : 02/2004 - E3 - OB3 - NP"};
        // Annulments are summed first. NA1 reaches the limit, NA2 (+100) is refused, and NA3
        // (minus the limit) brings the sum back to 0, so OB1 fits and OB2 (+100) is refused.
        QTest::newRow("annulments come first, a negative one makes room")
            << QStringList{empenho.arg(1000000), anulacao.arg("NA1", maior), anulacao.arg("NA2", "100"), anulacao.arg("NA3", "-" + maior),
                           pagamento.arg("OB1", maior), pagamento.arg("OB2", "100")}
            << QStringList{} << QStringList{"A|NA1", "A|NA3", "P|OB1"}
            << QStringList{"Anexo 14 (tabAnexo14Anulacoes) - Chave : 02/2004 - E3 - NA2",
                           "Anexo 14 (tabAnexo14Pagamentos) - Chave : 02/2004 - E3 - OB2 - NP"};
        // The body's OB0 already holds the greatest amount, so the copied OB1 of 100 goes over.
        QTest::newRow("a payment the body holds counts")
            << QStringList{pagamento.arg("OB1", "100")} << QStringList{empenho.arg(1000000), pagamento.arg("OB0", maior)}
            << QStringList{"P|OB0"} << QStringList{"Anexo 14 (tabAnexo14Pagamentos) - Chave : 02/2004 - E3 - OB1 - NP"};
        // The body's commitment is twice the greatest amount, so that becomes the limit: OB1 and
        // OB2 reach it exactly and OB3 goes over.
        QTest::newRow("the body's commitment above the greatest amount takes payments up to its value")
            << QStringList{pagamento.arg("OB1", maior), pagamento.arg("OB2", maior), pagamento.arg("OB3", "100")}
            << QStringList{empenho.arg("19999999999999800")} << QStringList{"P|OB1", "P|OB2"}
            << QStringList{"Anexo 14 (tabAnexo14Pagamentos) - Chave : 02/2004 - E3 - OB3 - NP"};
    }
    void totaisForaDaFaixa()
    {
        QFETCH(QStringList, fonte);
        QFETCH(QStringList, antes);
        QFETCH(QStringList, gravados);
        QFETCH(QStringList, recusados);
        QVERIFY(em2003(fonte));
        for (const QString &s : antes) QVERIFY(ImportFixture::sql(s));
        const Resultado r = roda(QStringLiteral("14"));
        QVERIFY2(r.ok, qPrintable(r.falha));
        int recusadas = 0;
        for (const ResultadoCopia &c : r.copias) recusadas += c.recusadas;
        QCOMPARE(recusadas, int(recusados.size()));
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas(
                     "SELECT 'A', Nota_Anulacao FROM tabAnexo14Anulacoes UNION ALL "
                     "SELECT 'P', Numero_OBCheque FROM tabAnexo14Pagamentos ORDER BY 1, 2")),
                 gravados);
        QFile arquivo(programPath(nomeLog(kPeriodo)));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QStringList onde;
        for (const QString &l : QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
            // The text between "] - Arquivo : " and " - Erro : " names the annex, table and key of
            // the refused row.
            onde << l.section(QStringLiteral("] - Arquivo : "), 1).section(QStringLiteral(" - Erro : "), 0, 0);
            QVERIFY2(l.endsWith(QStringLiteral(" - Erro : Soma dos pagamentos e anulações do Empenho fora da faixa de valores aceita "
                                               "(até 999.999.999.999,99, ou até o Valor Empenhado quando maior).")),
                     qPrintable(l));
        }
        QCOMPARE(onde, recusados);
    }

    // The copy's check function is taken off the connection when the copy ends; when SQLite
    // refuses that (a statement of the connection is still running), the copy fails and leaves
    // nothing, and the function left there no longer runs.
    void funcaoDaCopiaRetirada()
    {
        QVERIFY(em2003({"INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES ('200401', 'E1'), ('200402', 'E2')"}));
        QVERIFY(ImportFixture::sql("INSERT INTO tabAnexo09Movimento (BimReferencia, seq) VALUES ('200401', 1), ('200401', 2)"));
        importacao::OutroBanco anterior(dbOrgao(), banco2003(), QStringLiteral("KOVA 2003"));
        QVERIFY(anterior.aberto());
        QVERIFY(examina(anterior, *migracao::passo(QStringLiteral("14"))));
        const importacao::Tabela empenhos = tabelasLidas(*migracao::passo(QStringLiteral("14"))).first();
        QStringList colunas;
        for (const QString &c : empenhos.colunas) colunas << c;
        {
            // A statement left running on the body's connection.
            QSqlQuery ativa(dbOrgao());
            // next() leaves the query positioned on a row, so its statement is still running when
            // the copy tries to remove its function.
            QVERIFY(ativa.exec(QStringLiteral("SELECT seq FROM tabAnexo09Movimento")) && ativa.next());
            // Err is cleared first, so a non-empty description afterwards comes from this copy.
            Err().clear();
            const auto copia = anterior.copiaDireta(empenhos, colunas, {}, QString(), {});
            QCOMPARE(copia.fim, importacao::OutroBanco::CopiaDireta::Fim::Falhou);
            QVERIFY(!Err().description.isEmpty());
        }
        QCOMPARE(ImportFixture::linhas(QStringLiteral("SELECT COUNT(*) FROM tabAnexo14Movimento")), (QList<QVariantList>{{0}}));
        QSqlQuery chamada(dbOrgao());
        // The call fails, showing that the function the copy left registered no longer runs.
        QVERIFY(!chamada.exec(QStringLiteral("SELECT kova_linha_direta(1, 'x')")));
        // With no statement running the copy is made.
        const auto copia = anterior.copiaDireta(empenhos, colunas, {}, QString(), {});
        QCOMPARE(copia.fim, importacao::OutroBanco::CopiaDireta::Fim::Feita);
        QCOMPARE(copia.copiadas, 2);
    }

    // The previous year's database is never written: it is attached read-only.
    void bancoAnteriorSoLeitura()
    {
        QVERIFY(em2003({"INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao) "
                        "VALUES ('200401', '04', '122')"}));
        importacao::OutroBanco anterior(dbOrgao(), banco2003(), QStringLiteral("KOVA 2003"));
        QVERIFY(anterior.aberto());
        // The delete through the alias fails, and the count read from the file directly confirms
        // the row is still there.
        QVERIFY(!execSql(dbOrgao(), QStringLiteral("DELETE FROM ") + importacao::kAliasOutroBanco + QStringLiteral(".tabDespFuncMovimento")));
        QCOMPARE(Installation::queryOn(banco2003(), QStringLiteral("SELECT COUNT(*) FROM tabDespFuncMovimento")).toInt(), 1);
    }
};

// The window, opened from the main window's menu as a user does.
class TesteJanelaMigracao : public QObject {
    Q_OBJECT
    std::unique_ptr<ImportFixture> f;
    // The main window; cleanup destroys it before the fixture, so its windows close before the
    // databases go.
    std::unique_ptr<frmMenu> m;
    QString anterior;

    QString banco2003() const { return QDir(anterior).filePath(QStringLiteral("10001/Kova.mdb")); }
    // Adds two 200401 function rows and one 200306 row, so step 02 copies 2, plus one 200306 annex
    // V row that step 05 rolls into 200401.
    void cria2003(const QString &chave, const QString &caminho = QString())
    {
        const QString destino = caminho.isEmpty() ? banco2003() : caminho;
        criaBanco(f->inst, destino, chave);
        QVERIFY(Installation::execOn(destino, QStringLiteral(
                    "INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, "
                    "ValorDotInicial) VALUES ('200401', '04', '122', 10000), ('200401', '10', '301', 20000), "
                    "('200306', '12', '361', 30000)")));
        QVERIFY(Installation::execOn(destino, QStringLiteral(
                    "INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual) VALUES "
                    "('200306', 1, 1, 2, 30000)")));
    }
    // Opens the window from the menu and waits for its activation to find the database.
    frmImpDados2003 *abre()
    {
        // Item 0 of mnuUtilitarios opens this window.
        m->item(QStringLiteral("mnuUtilitarios"), 0)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmImpDados2003"));
        auto *j = s ? qobject_cast<frmImpDados2003 *>(s->widget()) : nullptr;
        // Waits for the activation to fill caminho; returns nullptr if the window is missing or
        // the wait times out.
        if (!j || !QTest::qWaitFor([j] { return !j->caminho().isEmpty(); })) return nullptr;
        return j;
    }
    // Leaves only the given steps ticked, by clicking the others off.
    static void marcaSo(frmImpDados2003 &j, const QStringList &numeros)
    {
        // Every box is expected ticked at first. Each unwanted one is clicked near its left edge
        // at mid height, and the state is checked after each click.
        for (const Passo &p : passos()) {
            QCheckBox *c = j.caixa(p.numero);
            QVERIFY(c && c->isChecked());
            if (!numeros.contains(p.numero)) QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
            QCOMPARE(c->isChecked(), numeros.contains(p.numero));
        }
    }
    static QStringList lista(const frmImpDados2003 &j)
    {
        QStringList l;
        for (int i = 0; i < j.List1->count(); ++i) l << j.List1->item(i)->text();
        return l;
    }

private slots:
    void init()
    {
        f = std::make_unique<ImportFixture>();
        QVERIFY(f->ok());
        anterior = f->inst.file(QStringLiteral("KOVA 2003"));
        qputenv("KOVA_PREVIOUS_HOME", anterior.toLocal8Bit());
        QVERIFY(preparaMenu({QStringLiteral("02"), QStringLiteral("05")}));
        registraJanelasShell();
        registraJanelasImportacao();
        registraJanelasOrcamento();
        m = std::make_unique<frmMenu>();
        QVERIFY(abreMenu(*m));
        // Cleared after the menu opens, so each test sees only the boxes its own actions raise.
        f->mensagens.clear();
    }
    void cleanup()
    {
        m.reset();
        // The registry entries are removed so the next test opens new windows of these names.
        WindowRegistry::remove(QStringLiteral("frmImpDados2003"));
        WindowRegistry::remove(QStringLiteral("frmAnexo02"));
        setOpenFileAnswerer({});
        qunsetenv("KOVA_PREVIOUS_HOME");
        f.reset();
    }

    // The default database is found; the ticked steps run in order with their questions, each
    // adding its lines and counts; a second run adds nothing.
    void importaPeloMenu()
    {
        cria2003(QStringLiteral("P001"));
        // A current annex V row makes step 05 ask its question; annex II holds nothing yet, so it
        // asks none.
        QVERIFY(ImportFixture::sql(QStringLiteral("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES "
                                                  "('200402', 4, 5)")));
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        QCOMPARE(j->windowTitle(), QStringLiteral("Importação dos Dados de 2003"));
        QCOMPARE(j->txtArquivo->text(), QDir::toNativeSeparators(banco2003()));
        QVERIFY(f->mensagens.texts().isEmpty());
        marcaSo(*j, {QStringLiteral("02"), QStringLiteral("05")});

        f->mensagens.answerYes(); // annex 05 holds rows: they are replaced
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        QCOMPARE(f->mensagens.texts(),
                 QStringList{"Existem dados cadastrados no Anexo 05.Todos os registros serão excluidos. Continua?"});
        // Step 02 copies 2 rows; step 05 deletes the stored row and copies 1, and BimAtual 30000
        // becomes BimAnterior with BimAtual 0.
        QCOMPARE(lista(*j), (QStringList{"Anexo 02 Importado com sucesso.", "    2 registro(s) copiado(s)",
                                         "Anexo 05 importado com sucesso.", "    1 registro(s) excluído(s)",
                                         "    1 registro(s) copiado(s)"}));
        QCOMPARE(ImportFixture::comoTexto(ImportFixture::linhas("SELECT BimReferencia, Campo, BimAnterior, BimAtual FROM tabAnexo05Movimento")),
                 QStringList{"200401|1|30000|0"});

        // Again, declining annex 05: annex 02 adds nothing.
        f->mensagens.clear();
        // The first answer goes to annex 02's question, now that it holds rows, and the second
        // declines annex 05.
        f->mensagens.answerYes();
        f->mensagens.answerNo();
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        QCOMPARE(f->mensagens.texts(),
                 (QStringList{"Existem dados cadastrados no Anexo 02.Todos os registros serão adcionados. Continua?",
                              "Existem dados cadastrados no Anexo 05.Todos os registros serão excluidos. Continua?"}));
        // The list is not emptied between runs in the same window, so mid(5) skips the first run's
        // five lines; the 2 rows are found already stored.
        QCOMPARE(lista(*j).mid(5), (QStringList{"Anexo 02 Importado com sucesso.", "    0 registro(s) copiado(s), 2 já existente(s)"}));
        QCOMPARE(f->conta(QStringLiteral("tabDespFuncMovimento"), QStringLiteral("200401")), 2);
        QCOMPARE(f->mensagens.unexpectedQuestions(), 0);
    }

    // A step that the body's database refuses (a trigger that aborts the insert of a payment): the
    // box names the annex and says that none of it was imported, with the database's reason; the
    // list and the log say so, the row refused before stays in the log and is counted, and the
    // user is offered the log. The step after it runs.
    void passoRecusadoPeloBanco()
    {
        cria2003(QStringLiteral("P001"));
        // The blank number is refused while reading; E1 and its payment reach the body, where the
        // trigger aborts the payment.
        QVERIFY(Installation::execOn(banco2003(), QStringLiteral(
                    "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Nome_Credor) VALUES "
                    "('200401', 'E1', 'Credor'), ('200401', '   ', 'Sem número')")));
        QVERIFY(Installation::execOn(banco2003(), QStringLiteral(
                    "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, Valor_Pago) "
                    "VALUES ('200401', 'E1', 'OB', 'NP', 1)")));
        QVERIFY(ImportFixture::sql(QStringLiteral("CREATE TRIGGER recusaPagamento BEFORE INSERT ON tabAnexo14Pagamentos "
                                                  "BEGIN SELECT RAISE(ABORT, 'pagamento recusado'); END")));
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        marcaSo(*j, {QStringLiteral("14"), QStringLiteral("15")});
        // Declines the last box, which offers to open the log.
        f->mensagens.answerNo(); // the log is not opened
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        const QString log = QDir::toNativeSeparators(programPath(nomeLog(kPeriodo)));
        QCOMPARE(f->mensagens.texts(),
                 (QStringList{"Anexo 14 (Movimento digitado para 2004) não foi importado: nenhum dos seus registros foi gravado.\n\n"
                              "O registro não atende às regras do banco de dados.",
                              "Foram recusados 1 registro(s) do banco de dados do KOVA 2003, que não foram importados.\n\n"
                              "Verifique o(s) erro(s) no arquivo " + log + ". Deseja abri-lo?"}));
        // The whole of step 14 is undone, E1 included, and step 15 still runs with nothing to
        // copy.
        QCOMPARE(lista(*j), (QStringList{"Falha na importação: Anexo 14 (Movimento digitado para 2004) não foi importado.",
                                         "Anexo 15 Importado com sucesso.", "    0 registro(s) copiado(s)"}));
        QCOMPARE(ImportFixture::linhas(QStringLiteral("SELECT COUNT(*) FROM tabAnexo14Movimento")), (QList<QVariantList>{{0}}));
        QFile arquivo(programPath(nomeLog(kPeriodo)));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        QStringList erros;
        for (const QString &l : QString::fromUtf8(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            erros << l.section(QStringLiteral("] - Arquivo : "), 1);
        // The refused row's blank key shows as its spaces, and the undone step adds its own line
        // after it.
        QCOMPARE(erros, (QStringList{"Anexo 14 (tabAnexo14Movimento) - Chave : 01/2004 -     - Erro : Numero_Empenho não informado.",
                                     "Anexo 14 (Movimento digitado para 2004) - Erro : Importação do anexo desfeita: nenhum dos "
                                     "seus registros foi importado. O registro não atende às regras do banco de dados."}));
    }

    // The annex II window open during the step that adds its rows shows them afterwards.
    void janelaAbertaMostraOPasso()
    {
        cria2003(QStringLiteral("P001"));
        // 1234500 in ten-thousandths shows as 123,45 in the grid.
        QVERIFY(Installation::execOn(banco2003(), QStringLiteral(
                    "INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, "
                    "ValorDotInicial) VALUES ('200402', '04', '122', 1234500)")));
        // Item 1 of mnuRegistrar opens the annex II window, empty at first.
        m->item(QStringLiteral("mnuRegistrar"), 1)->trigger();
        QMdiSubWindow *anexo2 = moldura(*m, QStringLiteral("frmAnexo02"));
        QVERIFY(anexo2);
        auto *g = anexo2->widget()->findChild<DataGrid *>(QStringLiteral("GridDespesas"));
        QVERIFY(g);
        QCOMPARE(g->rowCount(), 0);
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        QTRY_COMPARE(j->txtArquivo->text(), QDir::toNativeSeparators(banco2003()));
        marcaSo(*j, {QStringLiteral("02")});
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        // The open window shows the copied row without being reopened.
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, despesa::DotInicial), QStringLiteral("123,45"));
        QCOMPARE(f->mensagens.texts(), QStringList());
    }

    // A value typed in annex V and not yet stored: before any step runs the window is named,
    // and "Não" runs none of them, the value kept as typed (the import window opened over it
    // leaves the box as it was, being typed).
    void digitacaoAntesDosPassos()
    {
        cria2003(QStringLiteral("P001"));
        // Item 4 of mnuRegistrar opens annex V, where 123 is typed and not stored.
        m->item(QStringLiteral("mnuRegistrar"), 4)->trigger();
        QMdiSubWindow *anexo5 = moldura(*m, QStringLiteral("frmAnexo05"));
        QVERIFY(anexo5);
        auto *w = qobject_cast<TextBoxAnnex *>(anexo5->widget());
        QVERIFY(w);
        QLineEdit *caixa = w->caixa(QStringLiteral("txt1a"));
        QVERIFY(caixa);
        caixa->setFocus();
        QVERIFY(type(QStringLiteral("123")));
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        QTRY_COMPARE(j->txtArquivo->text(), QDir::toNativeSeparators(banco2003()));
        marcaSo(*j, {QStringLiteral("02"), QStringLiteral("05")});
        // Declines the warning about windows with unsaved typing, so no step runs.
        f->mensagens.answerNo();
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        QCOMPARE(f->mensagens.texts(),
                 QStringList{QStringLiteral("A importação alterará os dados das janelas abaixo, que serão lidas novamente; o que "
                                            "nelas está digitado e ainda não gravado será descartado:\n"
                                            "- Anexo V - Demonstrativo do Resultado Nominal\n\nDeseja continuar a importação?")});
        QVERIFY(lista(*j).isEmpty());
        QCOMPARE(f->conta(QStringLiteral("tabDespFuncMovimento"), QStringLiteral("200401")), 0);
        QVERIFY(ImportFixture::linhas(QStringLiteral("SELECT * FROM tabAnexo05Movimento WHERE BimReferencia = '200401'")).isEmpty());
        QCOMPARE(caixa->text(), QStringLiteral("123"));
    }

    // A database of another body, or one whose key table is empty, is refused before any step.
    void chaveRecusada_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("another body") << "C001" << "O banco de dados selecionado não pertence ao órgão atual.";
        // criaBanco leaves the key table empty when the key is empty.
        QTest::newRow("no body") << "" << "Não foi possível identificar o órgão no banco de dados!";
    }
    void chaveRecusada()
    {
        QFETCH(QString, chave);
        QFETCH(QString, mensagem);
        cria2003(chave);
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        QCOMPARE(f->mensagens.texts(), QStringList{mensagem});
        // The refusal comes before any step, so the results list stays empty and nothing is
        // copied.
        QCOMPARE(j->List1->count(), 0);
        QCOMPARE(f->conta(QStringLiteral("tabDespFuncMovimento"), QStringLiteral("200401")), 0);
        QCOMPARE(f->conta(QStringLiteral("tabAnexo05Movimento"), QStringLiteral("200401")), 0);
    }

    // The database not at its default place: the message names the place, the file dialog asks
    // for it; a chosen file is used, a cancelled dialog closes the window.
    void bancoForaDoLugar()
    {
        const QString outro = f->inst.file(QStringLiteral("copias/2003.mdb"));
        cria2003(QStringLiteral("P001"), outro);
        QString titulo;
        // Records the dialog's title and gives the file only when the filter offers *.mdb.
        setOpenFileAnswerer([&](const QString &t, const QString &, const QString &filtro) {
            titulo = t;
            return filtro.contains(QStringLiteral("*.mdb")) ? outro : QString();
        });
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        QCOMPARE(titulo, QStringLiteral("Selecionar Banco de Dados do KOVA 2003"));
        // The message names the default place, which is empty in this test.
        QCOMPARE(f->mensagens.texts(), QStringList{"O Banco de Dados do KOVA 2003 não está na pasta padrão\n'" +
                                                   QDir::toNativeSeparators(banco2003()) +
                                                   "'.\nSelecione a localização do banco de dados do kova 2003."});
        QCOMPARE(j->txtArquivo->text(), QDir::toNativeSeparators(outro));
        marcaSo(*j, {QStringLiteral("02")});
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        QCOMPARE(f->conta(QStringLiteral("tabDespFuncMovimento"), QStringLiteral("200401")), 2);

        // Coming back to the window from another one empties the list and looks again; this
        // time the dialog is cancelled and the window closes.
        QTest::mouseClick(j->cmdSair, Qt::LeftButton);
        QTRY_VERIFY(!moldura(*m, QStringLiteral("frmImpDados2003")));
        // This time the dialog is cancelled, and the window closes as soon as it opens.
        setOpenFileAnswerer([](const QString &, const QString &, const QString &) { return QString(); });
        m->item(QStringLiteral("mnuUtilitarios"), 0)->trigger();
        QTRY_VERIFY(!moldura(*m, QStringLiteral("frmImpDados2003")));
    }

    // Returning to the window from another window of the program empties the results list and
    // finds the database again.
    void voltaAJanela()
    {
        cria2003(QStringLiteral("P001"));
        frmImpDados2003 *j = abre();
        QVERIFY(j);
        QTRY_COMPARE(j->txtArquivo->text(), QDir::toNativeSeparators(banco2003()));
        marcaSo(*j, {QStringLiteral("02")});
        QTest::mouseClick(j->cmdImportar, Qt::LeftButton);
        QCOMPARE(j->List1->count(), 2);
        // Activating another MDI window and then this one again is what makes the window empty its
        // list and look for the database again.
        auto *outra = new QWidget;
        outra->setObjectName(QStringLiteral("outra"));
        QMdiArea *area = m->findChild<QMdiArea *>();
        QMdiSubWindow *s = area->addSubWindow(outra);
        s->show();
        area->setActiveSubWindow(s);
        area->setActiveSubWindow(moldura(*m, QStringLiteral("frmImpDados2003")));
        QTRY_COMPARE(j->List1->count(), 0);
        QCOMPARE(j->txtArquivo->text(), QDir::toNativeSeparators(banco2003()));
    }
};

KOVA_TEST_CLASS(TesteMigracao)
KOVA_TEST_CLASS(TesteJanelaMigracao)
#include "test_migracao.moc"
