// The import of an annex's tables from another installation's body database: files built in the
// test, good ones copied whole, crafted ones refused before anything is read, and rows that fail
// the checks of the text import refused and logged while the others are copied.
#include "ImportFixture.h"
#include "ImportaBanco.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QSqlDatabase>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {

// Another installation's body database of the body, with rows given by statements.
QString outroBanco(ImportFixture &f, const QString &orgao, const QStringList &linhas, const QString &nome = QStringLiteral("Kova.mdb"))
{
    // The folder may already exist from an earlier call in the same installation; the file copied
    // into it next shows whether it is usable.
    QDir().mkpath(f.inst.file(QStringLiteral("outra")));
    const QString banco = f.inst.file(QStringLiteral("outra/") + nome);
    // QFile::copy will not overwrite an existing file, so a copy left by an earlier call is
    // removed first.
    QFile::remove(banco);
    // The installation's template database supplies the program's tables, empty. Any failure
    // returns an empty path, which every caller checks with QVERIFY before going on.
    if (!QFile::copy(f.inst.file(QStringLiteral("data/Kova.mdb")), banco)) return QString();
    // Whatever permissions the copy carried over, the owner can now write it, so the statements
    // below can run.
    QFile(banco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // The body's key row goes in before the caller's statements, so a statement such as "DELETE
    // FROM tabChave" or "DROP TABLE tabChave" acts on it. The code is stored exactly as given:
    // "p001" and "P002" are used to test capitals and another body.
    if (!Installation::execOn(banco, QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES (?)"), {orgao})) return QString();
    // Statements run in the given order, and the first one refused ends the build.
    for (const QString &l : linhas)
        if (!Installation::execOn(banco, l)) {
            // Only the first 200 characters are printed, because a statement may carry a long
            // generated text.
            qWarning("statement refused: %s", qPrintable(l.left(200)));
            return QString();
        }
    return banco;
}

// Fills the context the way ImportFixture::importa does, but with the period fixed to kPeriodo;
// the fixture's constructor checks that gBimReferencia holds that same value.
Contexto contexto(Anexo anexo)
{
    Contexto c;
    c.db = dbOrgao();
    c.periodo = kPeriodo;
    c.anexo14Devido = gAnexoObrigatorio[14] != 0;
    // The same path that ImportFixture::log reads back, so a test can inspect what this import
    // wrote.
    c.caminhoLog = ImportFixture::caminhoLog(anexo);
    return c;
}

// Runs importaBanco with the expected body code "P001". The interval is handed to the import as
// its progress interval; canceladoOuFalho passes 0.
ResultadoBanco importa(ImportFixture &f, Anexo anexo, const QString &outro, const ProgressoBanco &progresso = {},
                       int intervalo = 40)
{
    Contexto c = contexto(anexo);
    c.intervaloProgresso = intervalo;
    return importaBanco(c, outro, definicao(anexo), QStringLiteral("P001"), progresso);
}

// Every row of a table, in key order, as text.
QStringList linhasDe(const QString &banco, const QString &tabela)
{
    QStringList out;
    {
        // Uses the connection name "leitura", which paginaRaiz also uses; the two never run at the
        // same time.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(banco);
        // If the file cannot be opened, the result is an empty list. If the table is missing, the
        // query fails and yields no rows, so the list is also empty.
        if (db.open()) out = ImportFixture::comoTexto([&] {
            QList<QVariantList> l;
            QSqlQuery q(db);
            // Sorting by the first three columns gives both databases the same order, so
            // copiaInteiro can compare them line by line.
            q.exec(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(tabela));
            while (q.next()) {
                QVariantList v;
                // Every column is taken, so the comparison covers whole rows and not only their
                // keys.
                for (int i = 0; i < q.record().count(); ++i) v << q.value(i);
                l << v;
            }
            return l;
        }());
    }
    // The QSqlDatabase handle went out of scope at the closing brace above. Qt requires this
    // before a connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
    return out;
}

// A text of n characters, built by SQLite itself.
QString longo(int n, char c) { return QStringLiteral("replace(hex(zeroblob(%1)), '00', '%2')").arg(n).arg(QLatin1Char(c)); }

// The reader's refusals, "%1" standing for the other file (naming replaces it).
const QString kEstruturaDiferente = textoEstruturaDiferente(QStringLiteral("%1"), QStringLiteral("KOVA 2004"));
// Built with "%1" in place of the file name. nomeando later puts in the real path before comparing
// with the reader's message.
const QString kNaoEBanco = textoNaoEBanco(QStringLiteral("%1"), QStringLiteral("KOVA 2004"));

// The warnings logged while the guard lasts (passed on to the handler before it too).
class AvisosRegistrados {
public:
    // Only one guard may live at a time. A second guard would save this same lambda as the
    // previous handler, and the lambda would then call itself without end.
    AvisosRegistrados()
    {
        // Starts with an empty list, so only warnings raised while this guard lives are checked.
        lista().clear();
        // The lambda captures nothing, so it converts to the plain function pointer that
        // qInstallMessageHandler takes. For that reason the list and the previous handler live in
        // function-local statics rather than in members.
        anterior() = qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
            // Only warnings are collected; debug, info and critical messages are passed on
            // untouched.
            if (tipo == QtWarningMsg) lista() << texto;
            // Forwarding keeps the usual test output while warnings are being recorded.
            if (anterior()) anterior()(tipo, contexto, texto);
        });
    }
    // Puts back the handler that was active when the guard was built.
    ~AvisosRegistrados() { qInstallMessageHandler(anterior()); }
    // A copy's destructor would reinstall the previous handler while the original guard still
    // expects to record.
    AvisosRegistrados(const AvisosRegistrados &) = delete;
    AvisosRegistrados &operator=(const AvisosRegistrados &) = delete;
    // Public, so a test can read the warnings while the guard is still installed.
    static QStringList &lista()
    {
        static QStringList avisos;
        return avisos;
    }

private:
    // Holds what qInstallMessageHandler returned; that may be null when no custom handler was set.
    static QtMessageHandler &anterior()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }
};
// Same "%1" placeholder scheme as the reader's other refusal texts.
const QString kBancoDanificado = textoDanificado(QStringLiteral("%1"));
const QString kSemRegistroOrgao = textoSemRegistroOrgao(QStringLiteral("%1"));
// Replaces every "%1" with the path in native separators, the form the reader's messages use. An
// empty message, as in the "outro órgão" row, stays empty.
QString nomeando(QString mensagem, const QString &arquivo) { return mensagem.replace(QStringLiteral("%1"), QDir::toNativeSeparators(arquivo)); }

// The column list ends with a space so that either "VALUES (" or a "WITH RECURSIVE … SELECT" can
// follow it. arquivosDanificados and canceladoOuFalho rely on that to generate thousands of rows.
const QString kColunasEmpenho = QStringLiteral(
    "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, "
    "Elemento_Despesa, Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, Data_Empenho, Valor_Empenhado, Fundef) ");
// A good commitment of the other installation, with one column's value given as SQL.
QString empenho(const QString &numero, const QString &coluna = QString(), const QString &valor = QString())
{
    // Every slot is an SQL literal or expression, so a caller may pass something like longo(…) or
    // "'AB' || char(0) || 'CD'" and SQLite builds the value. The default bimester is the earlier
    // one, 200401.
    QStringList v{"'200401'", "'" + numero + "'", "'P-" + numero + "'", "'O'", "NULL", "'339030'", "'001'", "'0'",
                  "'11222333000181'", "'Papelaria Central'", "'2004-01-15'", "1000000", "'40'"};
    // Same order as kColunasEmpenho and v. A column's position in nomes is the slot it replaces in
    // v.
    static const QStringList nomes{"BimReferencia", "Numero_Empenho", "Numero_Processo", "Tipo", "Processo_Licitacao",
                                   "Elemento_Despesa", "Fonte_Recurso", "Tipo_Documento", "Numero_Documento", "Nome_Credor",
                                   "Data_Empenho", "Valor_Empenhado", "Fundef"};
    // coluna must be one of the names in nomes. An empty coluna keeps every default.
    if (!coluna.isEmpty()) v[nomes.indexOf(coluna)] = valor;
    // For example, empenho("E3", "Valor_Empenhado", "12.5") yields "… VALUES ('200401', 'E3',
    // 'P-E3', 'O', NULL, '339030', '001', '0', '11222333000181', 'Papelaria Central',
    // '2004-01-15', 12.5, '40')".
    return kColunasEmpenho + QStringLiteral("VALUES (") + v.join(QStringLiteral(", ")) + u')';
}

// The good rows: two commitments (one of an earlier bimester, with a CPF creditor in the other),
// a payment and an annulment.
const QStringList kBons{
    empenho(QStringLiteral("E1")),
    kColunasEmpenho + QStringLiteral("VALUES ('200402', 'E2', 'P-2', '1', NULL, '319011', '002', '1', '52998224725', "
                                     "'Ana D''Ávila', '2004-03-01', 2500000, NULL)"),
    QStringLiteral("INSERT INTO tabAnexo14Pagamentos VALUES ('200402', 'E1', 'OB1', 'NP1', '2004-03-10', 'A', '123', 500000)"),
    QStringLiteral("INSERT INTO tabAnexo14Anulacoes VALUES ('200402', 'E2', 'NA1', 100000)"),
};

// Listed in the same order as the labels in contagens and as the tables in
// ResultadoBanco::tabelas.
const QStringList kTabelasEmpenho{QStringLiteral("tabAnexo14Movimento"), QStringLiteral("tabAnexo14Pagamentos"),
                                  QStringLiteral("tabAnexo14Anulacoes")};

// Counts rows of every bimester in the body's three commitment tables. Tests expect 0 after a
// refusal, a cancel or a failure, and 4 after kBons is copied: two commitments, one payment and
// one annulment.
int linhasNoOrgao()
{
    int n = 0;
    for (const QString &t : kTabelasEmpenho) n += ImportFixture::linhas(QStringLiteral("SELECT COUNT(*) FROM ") + t)[0][0].toInt();
    return n;
}

// Takes exactly nine numbers, three per table in the order Empenhos, Pagamentos, Anulações. Each
// triple is copied, already stored, refused. For example, {2, 0, 0, 1, 0, 0, 1, 0, 0} means two
// commitments, one payment and one annulment were copied.
QList<ContagemBanco> contagens(std::initializer_list<int> n)
{
    const QStringList rotulos{QStringLiteral("Empenhos"), QStringLiteral("Pagamentos"), QStringLiteral("Anulações")};
    QList<ContagemBanco> l;
    const auto *v = n.begin();
    for (const QString &r : rotulos) {
        l << ContagemBanco{r, v[0], v[1], v[2]};
        // Moves on to the next table's three numbers; with fewer than nine values this would read
        // past the list.
        v += 3;
    }
    return l;
}

} // namespace

// Each private slot is a test, and a slot ending in _data feeds rows to the slot of the same name.
// Every test builds its own fixture and its own other database.
class TesteBanco : public QObject {
    Q_OBJECT
private slots:
    // A good file is copied whole: every column of every row, each under its own period key;
    // the other database is only read and nothing is logged.
    void copiaInteiro()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        const QString outro = outroBanco(f, QStringLiteral("P001"), kBons);
        QVERIFY(!outro.isEmpty());
        // A hash taken before the import, compared again afterwards, shows that the other file was
        // only read.
        const QByteArray antes = resumo(outro);
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::Sucesso);
        // E1 belongs to bimester 200401 and E2 to 200402, and both are copied: a commitment keeps
        // its own period key rather than taking the open bimester.
        QCOMPARE(r.tabelas, contagens({2, 0, 0, 1, 0, 0, 1, 0, 0}));
        for (const QString &t : kTabelasEmpenho) QCOMPARE(linhasDe(f.banco(), t), linhasDe(outro, t));
        QCOMPARE(resumo(outro), antes);
        // With no refusal the log file is either not written or empty; ImportFixture::log returns
        // an empty string in both cases.
        QCOMPARE(ImportFixture::log(Anexo::Empenho), QString());
    }

    // Revenue: only the current bimester's rows; a stored code keeps its row, the others are added.
    void receitaDoBimestre()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // The body already holds code 11120200 for the open bimester, with initial forecast 111.
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabReceitaMovimento VALUES ('200402', '11120200', 111, 0, 0, 0)")));
        // The other file has the same code with 999, a new code 11120400, and a row of the earlier
        // bimester that must not be taken.
        const QString outro = outroBanco(f, QStringLiteral("P001"),
                                         {QStringLiteral("INSERT INTO tabReceitaMovimento VALUES ('200402', '11120200', 999, 0, 0, 0), "
                                                         "('200402', '11120400', 444, 0, 10, 20), ('200401', '11120500', 555, 0, 0, 0)")});
        QVERIFY(!outro.isEmpty());
        const ResultadoBanco r = importa(f, Anexo::Receita, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::Sucesso);
        // One row is copied (11120400) and one was already stored (11120200). The 200401 row is
        // not counted at all, which shows that only the open bimester is read.
        QCOMPARE(r.tabelas, (QList<ContagemBanco>{{QStringLiteral("Receitas"), 1, 1, 0}}));
        // 11120200 keeps 111, not the file's 999, and no 200401 row arrives.
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial FROM tabReceitaMovimento "
                                         "ORDER BY 1, 2")),
                 (QList<QVariantList>{{kPeriodo, QStringLiteral("11120200"), 111}, {kPeriodo, QStringLiteral("11120400"), 444}}));
    }

    // A second run adds nothing: every row is already stored, and that is no refusal.
    void duasVezes()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // The key row holds "p001" in lower case, yet the import expecting "P001" succeeds. The
        // body code is therefore matched without regard to capitals.
        const QString outro = outroBanco(f, QStringLiteral("p001"), kBons);
        QCOMPARE(importa(f, Anexo::Empenho, outro).fim, ResultadoBanco::Fim::Sucesso);
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::Sucesso);
        // On the second run every row of kBons counts as already stored: two commitments, one
        // payment and one annulment, with none copied or refused.
        QCOMPARE(r.tabelas, contagens({0, 2, 0, 0, 1, 0, 0, 1, 0}));
        QCOMPARE(ImportFixture::log(Anexo::Empenho), QString());
    }

    // A payment or annulment that takes its commitment's payments and annulments together
    // beyond the greatest amount is refused and logged, naming the row; the earlier ones stay.
    void totaisForaDaFaixa()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // The same very large payment of E3 is used under three order numbers. One fits within the
        // greatest amount; adding a second does not.
        const QString pagamento =
            QStringLiteral("INSERT INTO tabAnexo14Pagamentos VALUES ('200402', 'E3', '%1', 'NP', NULL, NULL, NULL, 9999999999999900)");
        const QString outro = outroBanco(f, QStringLiteral("P001"),
                                         kBons + QStringList{empenho(QStringLiteral("E3")), pagamento.arg("OB1"), pagamento.arg("OB2"),
                                                             pagamento.arg("OB3"),
                                                             QStringLiteral("INSERT INTO tabAnexo14Anulacoes VALUES ('200402', 'E3', 'NA1', 100)")});
        QVERIFY(!outro.isEmpty());
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::ComRecusas);
        // Commitments E1, E2 and E3 are copied. E1's OB1 and E3's OB1 are copied, while E3's OB2
        // and OB3 are refused. E2's annulment is copied and E3's, which would add 100 on top of a
        // full total, is refused.
        QCOMPARE(r.tabelas, contagens({3, 0, 0, 2, 0, 2, 1, 0, 1}));
        QCOMPARE(ImportFixture::comoTexto(f.linhas(QStringLiteral("SELECT Numero_OBCheque FROM tabAnexo14Pagamentos "
                                                                  "WHERE Numero_Empenho = 'E3'"))),
                 QStringList{QStringLiteral("OB1")});
        // Codes appear in the order the rows were met: the two refused payments, then the refused
        // annulment.
        QCOMPARE(ImportFixture::codigosLog(Anexo::Empenho), (QList<int>{437, 437, 467}));
        const QString log = ImportFixture::log(Anexo::Empenho);
        // The period key 200402 is written in the log as "02/2004", followed by the row's key
        // columns joined by " - ".
        for (const char *linha : {"Pagamentos - Chave : 02/2004 - E3 - OB2 - NP - Erro : 437 - ",
                                  "Pagamentos - Chave : 02/2004 - E3 - OB3 - NP - Erro : 437 - ",
                                  "Anulações - Chave : 02/2004 - E3 - NA1 - Erro : 467 - "})
            QVERIFY2(log.contains(QString::fromUtf8(linha)), qPrintable(log));
    }

    // Commitments of the body against the other installation's: a key stored with other
    // capitals is stored (left as it is, no refusal); a number stored in another bimester
    // refuses the commitment (405), whatever its capitals.
    void empenhosGuardados_data()
    {
        // The period and the number are joined by "|" and split again with QString::section.
        QTest::addColumn<QString>("guardado"); // period and number of the body's commitment
        QTest::addColumn<QList<int>>("contagem"); // commitments copied, stored already, refused
        QTest::addColumn<QString>("log");
        // The body's e1 in 200401 matches the file's E1 in 200401 despite the capitals, so it
        // counts as already stored. E2 is copied.
        QTest::newRow("same key, other capitals") << "200401|e1" << QList<int>{1, 1, 0} << QString();
        // The body's e1 in 200403 makes the file's E1 a duplicate number from another bimester, so
        // it is refused with 405, whatever its capitals. E2 is still copied.
        QTest::newRow("number in another bimester") << "200403|e1" << QList<int>{1, 0, 1} << "E1 - Erro : 405 - ";
    }
    void empenhosGuardados()
    {
        QFETCH(QString, guardado);
        QFETCH(QList<int>, contagem);
        QFETCH(QString, log);
        ImportFixture f;
        QVERIFY(f.ok());
        // Only the key columns are filled, which is enough for the match; the other columns stay
        // NULL.
        QVERIFY(ImportFixture::sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho) VALUES ('%1', '%2')")
                                       .arg(guardado.section(u'|', 0, 0), guardado.section(u'|', 1))));
        const QString outro = outroBanco(f, QStringLiteral("P001"), kBons);
        QVERIFY(!outro.isEmpty());
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        // QList::value returns a default ContagemBanco when the list is empty, so a missing table
        // yields a failed comparison rather than a crash.
        QCOMPARE((QList<int>{r.tabelas.value(0).copiadas, r.tabelas.value(0).cadastradas, r.tabelas.value(0).recusadas}), contagem);
        const QString escrito = ImportFixture::log(Anexo::Empenho);
        if (log.isEmpty()) QCOMPARE(escrito, QString());
        else QVERIFY2(escrito.contains(log), qPrintable(escrito));
    }

    // Files that are not a database of this body, or not one of this program, or whose tables
    // are not this program's: refused in the program's words before any row is read, the body
    // as it was. A view in the file, however endless, never runs.
    void arquivosRecusados_data()
    {
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<QString>("orgao");
        QTest::addColumn<int>("fim");
        QTest::addColumn<QString>("mensagem");
        // Stored as an int because the rows carry the end as an int.
        const int recusado = int(ResultadoBanco::Fim::Recusado);
        // The recursion has no stop condition (every i is greater than 0), so selecting from this
        // view would never return. The 10-second check in arquivosRecusados shows the view is
        // never run.
        const QString visaoSemFim = QStringLiteral(
            "CREATE VIEW tabAnexo14Movimento AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
            "SELECT '200401' AS BimReferencia, 'E' || i AS Numero_Empenho, 'P' AS Numero_Processo, 'O' AS Tipo, "
            "NULL AS Processo_Licitacao, '339030' AS Elemento_Despesa, '001' AS Fonte_Recurso, '0' AS Tipo_Documento, "
            "'11222333000181' AS Numero_Documento, 'N' AS Nome_Credor, '2004-01-15' AS Data_Empenho, 1 AS Valor_Empenhado, "
            "NULL AS Fundef FROM n WHERE i > 0");
        // The commitments table is dropped after kBons filled it, and a view takes its name.
        QTest::newRow("visão sem fim") << QStringList{QStringLiteral("DROP TABLE tabAnexo14Movimento"), visaoSemFim}
                                       << "P001" << recusado
                                       << kEstruturaDiferente + QStringLiteral("\nEmpenhos: não é uma tabela de dados.");
        // Here WHERE i < 0 drops every row, but the recursion still never ends, so even an empty
        // answer would never come back.
        QTest::newRow("registro do órgão numa visão sem fim")
            << QStringList{QStringLiteral("DROP TABLE tabChave"),
                           QStringLiteral("CREATE VIEW tabChave AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                          "SELECT 'P001' AS Codigo_tabOrgaos FROM n WHERE i < 0")}
            << "P001" << recusado << kEstruturaDiferente + QStringLiteral("\nRegistro do Órgão: não é uma tabela de dados.");
        // Two invoice columns are missing and Observacao is unknown; both problems are reported,
        // one line each.
        QTest::newRow("outras colunas")
            << QStringList{QStringLiteral("DROP TABLE tabAnexo14Pagamentos"),
                           QStringLiteral("CREATE TABLE tabAnexo14Pagamentos (BimReferencia TEXT(6), Numero_Empenho TEXT(20), "
                                          "Numero_OBCheque TEXT(10), Numero_NP TEXT(10), Data_Pagamento TEXT(10), "
                                          "Valor_Pago INTEGER, Observacao TEXT)")}
            << "P001" << recusado
            << kEstruturaDiferente +
                   QStringLiteral("\nPagamentos: faltam as colunas Série da Nota Fiscal, Número da Nota Fiscal."
                                  "\nPagamentos: tem colunas que o KOVA 2004 não conhece.");
        // Valor_Anulado is declared TEXT(14), so the column is refused as not numeric.
        QTest::newRow("coluna de outro tipo")
            << QStringList{QStringLiteral("DROP TABLE tabAnexo14Anulacoes"),
                           QStringLiteral("CREATE TABLE tabAnexo14Anulacoes (BimReferencia TEXT(6), Numero_Empenho TEXT(20), "
                                          "Nota_Anulacao TEXT(20), Valor_Anulado TEXT(14))")}
            << "P001" << recusado << kEstruturaDiferente + QStringLiteral("\nAnulações: a coluna Valor Anulado não é numérica.");
        // A generated column is refused even though its declared type is INTEGER.
        QTest::newRow("coluna calculada")
            << QStringList{QStringLiteral("DROP TABLE tabAnexo14Anulacoes"),
                           QStringLiteral("CREATE TABLE tabAnexo14Anulacoes (BimReferencia TEXT(6), Numero_Empenho TEXT(20), "
                                          "Nota_Anulacao TEXT(20), Valor_Anulado INTEGER AS (length(Nota_Anulacao)))")}
            << "P001" << recusado << kEstruturaDiferente + QStringLiteral("\nAnulações: a coluna Valor Anulado é calculada.");
        QTest::newRow("tabela ausente") << QStringList{QStringLiteral("DROP TABLE tabAnexo14Anulacoes")} << "P001" << recusado
                                        << kEstruturaDiferente + QStringLiteral("\nAnulações: tabela não encontrada.");
        // The key table exists but is empty, which gives its own message instead of a structure
        // message.
        QTest::newRow("sem o registro do órgão") << QStringList{QStringLiteral("DELETE FROM tabChave")} << "P001" << recusado
                                                 << kSemRegistroOrgao;
        // The file belongs to body P002: the end is OutroOrgao and the message is empty.
        QTest::newRow("outro órgão") << QStringList{} << "P002" << int(ResultadoBanco::Fim::OutroOrgao) << QString();
    }
    void arquivosRecusados()
    {
        QFETCH(QStringList, comandos);
        QFETCH(QString, orgao);
        QFETCH(int, fim);
        QFETCH(QString, mensagem);
        ImportFixture f;
        QVERIFY(f.ok());
        // The structure changes run after kBons has filled the tables, so a refusal never comes
        // from empty tables.
        const QString outro = outroBanco(f, orgao, kBons + comandos);
        QVERIFY(!outro.isEmpty());
        QElapsedTimer relogio;
        relogio.start();
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        // Ten seconds is the limit. An endless view that was ever selected would never finish, so
        // the test would hang rather than pass.
        QVERIFY2(relogio.elapsed() < 10000, "the file was read");
        QCOMPARE(int(r.fim), fim);
        QCOMPARE(r.mensagem, nomeando(mensagem, outro));
        // A file-level refusal leaves all three of the body's tables empty.
        QCOMPARE(linhasNoOrgao(), 0);
        // Refusals of the whole file are reported in the result's message, and nothing is written
        // to the log.
        QCOMPARE(ImportFixture::log(Anexo::Empenho), QString());
    }

    // Crafted files whose key table or commitments are a virtual table or a view, whatever the
    // SQL text's spacing, comments or root page say: refused before anything of them is read or
    // connected. A table named in quotes is a table.
    void tabelasQueNaoSaoDeDados_data()
    {
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<QStringList>("esquema");
        QTest::addColumn<int>("fim");
        QTest::addColumn<QString>("mensagem");
        const int recusado = int(ResultadoBanco::Fim::Recusado);
        // fts4 also creates shadow tables for tabChave, one of which is tabChave_content; that
        // table's root page is borrowed below.
        const QStringList chaveVirtual{QStringLiteral("DROP TABLE tabChave"),
                                       QStringLiteral("CREATE VIRTUAL TABLE tabChave USING fts4(Codigo_tabOrgaos)"),
                                       QStringLiteral("INSERT INTO tabChave VALUES ('P001')")};
        // Builds one UPDATE of tabChave's SQL text. When raiz is given, it also gives tabChave
        // another table's nonzero root page, so the schema row looks like an ordinary table's.
        const auto textoDaChave = [](const QString &sql, const QString &raiz = QString()) {
            return QStringList{QStringLiteral("UPDATE sqlite_master SET sql = ") + sql +
                               (raiz.isEmpty() ? QString() : QStringLiteral(", rootpage = (SELECT rootpage FROM sqlite_master WHERE name = '") +
                                                                 raiz + QStringLiteral("')")) +
                               QStringLiteral(" WHERE name = 'tabChave'")};
        };
        const QString chaveNaoE = kEstruturaDiferente + QStringLiteral("\nRegistro do Órgão: não é uma tabela de dados.");
        // Two spaces between the words: a match on "CREATE VIRTUAL" with a single space would miss
        // this.
        QTest::newRow("chave virtual, CREATE  VIRTUAL")
            << chaveVirtual << textoDaChave(QStringLiteral("'CREATE  VIRTUAL TABLE tabChave USING fts4(Codigo_tabOrgaos)'"))
            << recusado << chaveNaoE;
        // An empty comment stands where the space should be, and the row carries the root page of
        // a real table.
        QTest::newRow("chave virtual, CREATE/**/VIRTUAL, com página raiz")
            << chaveVirtual
            << textoDaChave(QStringLiteral("'CREATE/**/VIRTUAL TABLE tabChave USING fts4(Codigo_tabOrgaos)'"),
                            QStringLiteral("tabChave_content"))
            << recusado << chaveNaoE;
        // Lower case, a comment running to the end of the line, a line break and a quoted name,
        // all in one statement.
        QTest::newRow("chave virtual, comentário até o fim da linha")
            << chaveVirtual
            << textoDaChave(QStringLiteral("'create -- a tabela' || char(10) || 'virtual table \"tabChave\" using fts4(Codigo_tabOrgaos)'"))
            << recusado << chaveNaoE;
        const QString colunas = QStringLiteral("BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, "
                                               "Elemento_Despesa, Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, "
                                               "Data_Empenho, Valor_Empenhado, Fundef");
        // Here the commitments table, not the key table, is the virtual one, and it holds a good
        // row.
        QTest::newRow("empenhos virtuais, CREATE/**/VIRTUAL")
            << QStringList{QStringLiteral("DROP TABLE tabAnexo14Movimento"),
                           QStringLiteral("CREATE VIRTUAL TABLE tabAnexo14Movimento USING fts4(") + colunas + u')',
                           empenho(QStringLiteral("E1"))}
            << QStringList{QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE/**/VIRTUAL TABLE tabAnexo14Movimento USING fts4(") +
                           colunas + QStringLiteral(")' WHERE name = 'tabAnexo14Movimento'")}
            << recusado << kEstruturaDiferente + QStringLiteral("\nEmpenhos: não é uma tabela de dados.");
        // SQLite itself refuses a schema whose row calls a view a table.
        QTest::newRow("visão registrada como tabela")
            << QStringList{QStringLiteral("DROP TABLE tabChave"), QStringLiteral("CREATE VIEW tabChave AS SELECT 'P001' AS Codigo_tabOrgaos")}
            << QStringList{QStringLiteral("UPDATE sqlite_master SET type = 'table' WHERE name = 'tabChave'")} << recusado
            << kBancoDanificado;
        // "CREATE TABLE tabChave" has 21 characters, so substr(sql, 22) keeps what follows the
        // name. The new text names the same table in quotes after a comment, and it must still be
        // read as a table.
        QTest::newRow("tabela de nome entre aspas")
            << QStringList{}
            << QStringList{QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE /* chave */ \"tabChave\"' || substr(sql, 22) "
                                          "WHERE name = 'tabChave'")}
            << int(ResultadoBanco::Fim::Sucesso) << QString();
    }
    void tabelasQueNaoSaoDeDados()
    {
        QFETCH(QStringList, comandos);
        QFETCH(QStringList, esquema);
        QFETCH(int, fim);
        QFETCH(QString, mensagem);
        ImportFixture f;
        QVERIFY(f.ok());
        const QString outro = outroBanco(f, QStringLiteral("P001"), kBons + comandos);
        QVERIFY(!outro.isEmpty());
        // The schema is rewritten last, after normal SQL has built the file, since the rewritten
        // schema may not survive further statements.
        QVERIFY(reescreveEsquema(outro, esquema));
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(int(r.fim), fim);
        QCOMPARE(r.mensagem, nomeando(mensagem, outro));
        // Only the quoted-name row succeeds, and it copies all four rows of kBons.
        QCOMPARE(linhasNoOrgao(), fim == int(ResultadoBanco::Fim::Sucesso) ? 4 : 0);
        QCOMPARE(ImportFixture::log(Anexo::Empenho), QString());
    }

    // A database in WAL mode chosen in a folder that may not be written, or beside a "-wal"
    // that may not be read: read as it lies when its "-wal" holds nothing, through its "-shm"
    // (opened read-only) when it does; refused, naming the files, when the "-wal" cannot be read
    // or its pages could be read only by creating the "-shm". Nothing is ever created beside it.
    // Run in a process of its own, as a user whom permissions bind.
    void pastaProtegida_data()
    {
        QTest::addColumn<bool>("comLog");      // the database's "-wal" lies beside it
        QTest::addColumn<bool>("comIndice");   // and its "-shm"
        QTest::addColumn<bool>("pastaLivre");  // the folder may be written, the "-wal" may not be read
        QTest::addColumn<int>("fim");
        QTest::addColumn<QStringList>("ditos"); // what the message names, "%1" the folder
        // Both ends are kept as ints because the rows carry them that way.
        const int recusado = int(ResultadoBanco::Fim::Recusado), sucesso = int(ResultadoBanco::Fim::Sucesso);
        // Begins with a quote because the child's message puts file names in quotes. "%1" becomes
        // the folder at the check below.
        const QString arquivo = QStringLiteral("'%1") + QDir::separator() + QStringLiteral("Kova.mdb");
        QTest::newRow("pasta somente leitura, sem o -wal") << false << false << false << sucesso << QStringList{};
        QTest::newRow("pasta somente leitura, com o -wal e o -shm") << true << true << false << sucesso << QStringList{};
        QTest::newRow("pasta somente leitura, com o -wal, sem o -shm")
            << true << false << false << recusado
            << QStringList{arquivo + QStringLiteral("-wal'"), arquivo + QStringLiteral("-shm', que não existe")};
        QTest::newRow("-wal ilegível") << true << false << true << recusado
                                       << QStringList{QStringLiteral("o arquivo ") + arquivo + QStringLiteral("-wal', que o acompanha, não pode ser lido")};
    }
    void pastaProtegida()
    {
        QFETCH(bool, comLog);
        QFETCH(bool, comIndice);
        QFETCH(bool, pastaLivre);
        QFETCH(int, fim);
        QFETCH(QStringList, ditos);
        ImportFixture f;
        QVERIFY(f.ok());
        // The temporary folder is removed when raiz goes out of scope. Its folder permissions are
        // therefore restored after the child ends.
        QTemporaryDir raiz;
        QVERIFY(raiz.isValid());
        // In Qt's flags, 0x7777 sets read, write and execute for owner, user, group and others.
        // 0x6666 is read and write for all, 0x5555 is read and execute, and 0x4444 is read only.
        const auto todos = QFile::Permissions(0x7777);
        // orgao holds the body database that the child writes to. preparo is where the WAL copy is
        // made. pasta is the folder the user is taken to have chosen.
        const QString orgao = raiz.filePath(QStringLiteral("orgao")), preparo = raiz.filePath(QStringLiteral("preparo")),
                      pasta = raiz.filePath(QStringLiteral("outra"));
        for (const QString &p : {orgao, preparo, pasta}) QVERIFY(QDir().mkpath(p));
        // Open to everyone, so a child that has dropped to nobody can reach and write the body's
        // folder.
        for (const QString &p : {raiz.path(), orgao, preparo, pasta}) QVERIFY(QFile::setPermissions(p, todos));
        QVERIFY(QFile::copy(f.inst.file(QStringLiteral("data/Kova.mdb")), orgao + QStringLiteral("/Kova.mdb")));
        // The body database must be writable by the child whatever user it runs as.
        QVERIFY(QFile::setPermissions(orgao + QStringLiteral("/Kova.mdb"), QFile::Permissions(0x6666)));
        // The other database, in WAL mode; with its "-wal" copied while its writer still holds it.
        const QString outro = outroBanco(f, QStringLiteral("P001"), kBons);
        QVERIFY(QFile::copy(outro, preparo + QStringLiteral("/Kova.mdb")));
        {
            // The connection must stay open while the files are copied, or the -wal would be
            // folded back into the database.
            QVERIFY(Db::openExisting(QStringLiteral("wal"), preparo + QStringLiteral("/Kova.mdb"), Db::Journal::Wal));
            const QSqlDatabase db = Db::get(QStringLiteral("wal"));
            // With automatic checkpoints off, the row inserted next stays only in the -wal.
            QVERIFY(execSql(db, QStringLiteral("PRAGMA wal_autocheckpoint=0")));
            // E5 therefore exists only in the -wal; finding three commitments afterwards shows
            // that the -wal was read.
            QVERIFY(execSql(db, empenho(QStringLiteral("E5"))));
            if (comLog) {
                QStringList sufixos{QString(), QStringLiteral("-wal")};
                if (comIndice) sufixos << QStringLiteral("-shm");
                // The main file, its -wal and, when asked, its -shm are copied as they stand while
                // the writer still holds them.
                for (const QString &s : sufixos)
                    QVERIFY(QFile::copy(preparo + QStringLiteral("/Kova.mdb") + s, pasta + QStringLiteral("/Kova.mdb") + s));
            }
        }
        // Closing happens only after the copies, since closing the last connection may checkpoint
        // the -wal into the file.
        Db::close(QStringLiteral("wal"));
        // Without a -wal the file is copied after the close, so the main file holds every row, E5
        // included.
        if (!comLog) QVERIFY(QFile::copy(preparo + QStringLiteral("/Kova.mdb"), pasta + QStringLiteral("/Kova.mdb")));
        QVERIFY(QFile::exists(pasta + QStringLiteral("/Kova.mdb-wal")) == comLog);
        QVERIFY(QFile::exists(pasta + QStringLiteral("/Kova.mdb-shm")) == comIndice);
        // The database and its -shm are read-only, so nothing may open them for writing.
        QVERIFY(QFile::setPermissions(pasta + QStringLiteral("/Kova.mdb"), QFile::Permissions(0x4444)));
        if (comIndice) QVERIFY(QFile::setPermissions(pasta + QStringLiteral("/Kova.mdb-shm"), QFile::Permissions(0x4444)));
        // Lists every file, hidden ones included, with the SHA-256 of its bytes. Comparing the
        // lists before and after shows that nothing was changed or added.
        const auto conteudo = [&pasta] {
            QStringList l;
            for (const QFileInfo &a : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden))
                l << a.fileName() + u' ' + QString::fromLatin1(resumo(a.absoluteFilePath()).toHex());
            return l;
        };
        // Taken before the -wal and the folder lose their permissions below.
        const QStringList antes = conteudo();
        // In the pastaLivre row the -wal gets no permissions at all; otherwise it is read-only.
        if (comLog) QVERIFY(QFile::setPermissions(pasta + QStringLiteral("/Kova.mdb-wal"), QFile::Permissions(pastaLivre ? 0 : 0x4444)));
        // 0x5555 lets the folder be listed and entered but not written. The pastaLivre row leaves
        // it fully open, so only the unreadable -wal can cause the refusal.
        QVERIFY(QFile::setPermissions(pasta, pastaLivre ? todos : QFile::Permissions(0x5555)));

        QProcess filho;
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child is given the body database, the chosen database and a log path outside the
        // chosen folder. It prints FIM and MENSAGEM lines.
        filho.start(QStringLiteral(IMPORT_PROTEGIDA),
                    {orgao + QStringLiteral("/Kova.mdb"), pasta + QStringLiteral("/Kova.mdb"), raiz.filePath(QStringLiteral("EM.LOG"))});
        QVERIFY(filho.waitForFinished(60000));
        // Restored right away, so the folder can be listed again and later removed.
        QVERIFY(QFile::setPermissions(pasta, todos));
        const QString saida = QString::fromUtf8(filho.readAllStandardOutput());
        // The child exits with code 0 only after it has printed the result; 2, 3 and 4 mean bad
        // arguments, a failed open, or a failure to drop privileges.
        QVERIFY2(filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0, qPrintable(saida));
        const QStringList linhas = saida.split(u'\n', Qt::SkipEmptyParts);
        // For example, "FIM 0" would be expected if Sucesso were 0; the value always comes from
        // ResultadoBanco::Fim.
        QCOMPARE(linhas.value(0), QStringLiteral("FIM %1").arg(fim));
        // The message is printed on a single line, since the child replaces line breaks with
        // spaces.
        for (const QString &d : ditos) QVERIFY2(linhas.value(1).contains(d.arg(QDir::toNativeSeparators(pasta))), qPrintable(saida));
        // Nothing of the folder changed, nothing was created in it.
        QCOMPARE(conteudo(), antes);
        // The row E5 from the -wal was read only if three commitments arrived: E1, E2 and E5. The
        // background rows of 200401 and 200402 are all commitments of kBons.
        if (fim == int(ResultadoBanco::Fim::Sucesso))
            QCOMPARE(Installation::queryOn(orgao + QStringLiteral("/Kova.mdb"), QStringLiteral("SELECT count(*) FROM tabAnexo14Movimento")).toInt(), 3);
    }

    // Files that are no database, damaged ones and the body's own file.
    void arquivosDanificados_data()
    {
        QTest::addColumn<QString>("estrago");
        QTest::addColumn<int>("fim");
        QTest::addColumn<QString>("mensagem");
        const int recusado = int(ResultadoBanco::Fim::Recusado);
        // 4096 bytes of the letter x, with no SQLite header.
        QTest::newRow("nenhum banco de dados") << "texto" << recusado << kNaoEBanco;
        QTest::newRow("arquivo vazio") << "vazio" << recusado << kNaoEBanco;
        // data.mdb is taken from the installation as a database whose tables are not this
        // program's.
        QTest::newRow("banco de dados de outro programa") << "outro programa" << recusado << kNaoEBanco;
        // Cutting the file to half its size removes later pages, so it is seen as damaged, not as
        // "not a database".
        QTest::newRow("arquivo truncado") << "truncado" << recusado << kBancoDanificado;
        // The file and its schema open, but reading the commitments' root page fails, and the
        // message names that table.
        QTest::newRow("página com ruído") << "ruído" << recusado << kBancoDanificado + QStringLiteral("\nEmpenhos: a tabela não pôde ser lida.");
        // The noise starts after the 16-byte magic string, so the file still looks like SQLite
        // while the rest of its 100-byte header is garbage.
        QTest::newRow("cabeçalho com ruído") << "cabeçalho" << recusado << kBancoDanificado;
        QTest::newRow("esquema ilegível") << "esquema" << recusado << kBancoDanificado;
        // The body's own database is refused as the same database, with its own end.
        QTest::newRow("o próprio banco do órgão") << "próprio" << int(ResultadoBanco::Fim::MesmoBanco) << textoMesmoBanco(QStringLiteral("%1"));
    }
    void arquivosDanificados()
    {
        QFETCH(QString, estrago);
        QFETCH(int, fim);
        QFETCH(QString, mensagem);
        ImportFixture f;
        QVERIFY(f.ok());
        // Enough rows that the commitments take many pages.
        QStringList linhas = kBons;
        // The 2000 extra rows of 200401 spread the commitments over many pages, so halving the
        // file cuts real data. The root page then also points to other pages.
        linhas << kColunasEmpenho + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                                   "SELECT '200401', 'X' || i, 'P', 'O', NULL, '339030', '001', '0', "
                                                   "'11222333000181', 'Credor ' || i, '2004-01-15', i, NULL FROM n");
        // A different name from the default, so this file does not share a path with other tests'
        // copies.
        QString outro = outroBanco(f, QStringLiteral("P001"), linhas, QStringLiteral("Estragado.mdb"));
        QVERIFY(!outro.isEmpty());
        // Used only by the truncado and cabeçalho rows, which damage the built file in place.
        QFile arquivo(outro);
        if (estrago == u"texto") {
            // The built file is replaced by one that is not a database, written in the program
            // folder.
            outro = f.escreve(QStringLiteral("dados.mdb"), QByteArray(4096, 'x'));
        } else if (estrago == u"vazio") {
            outro = f.escreve(QStringLiteral("vazio.mdb"), QByteArray());
        } else if (estrago == u"outro programa") {
            outro = f.inst.file(QStringLiteral("data.mdb"));
        } else if (estrago == u"truncado") {
            QVERIFY(arquivo.resize(arquivo.size() / 2));
        } else if (estrago == u"ruído") {
            // The seed is fixed at 29, so the same noise is written on every run.
            QVERIFY(danificaPagina(outro, QStringLiteral("tabAnexo14Movimento")));
        } else if (estrago == u"cabeçalho") {
            QByteArray ruido(84, '\0');
            QRandomGenerator gerador(29);
            for (char &c : ruido) c = char(gerador.bounded(256));
            QVERIFY(arquivo.open(QIODevice::ReadWrite));
            // Offset 16 is where SQLite's header fields begin, just after the magic string.
            QVERIFY(arquivo.seek(16));
            QCOMPARE(arquivo.write(ruido), 84);
            arquivo.close();
        } else if (estrago == u"esquema") {
            // The schema is read when the file is attached: its attaching fails.
            QVERIFY(reescreveEsquema(outro, {QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE TABLE (' WHERE name = 'tabChave'")}));
        } else if (estrago == u"próprio") {
            outro = f.banco();
        }
        // Installed just before the import, so only the warnings of this import are collected.
        AvisosRegistrados avisos;
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(int(r.fim), fim);
        QCOMPARE(r.mensagem, nomeando(mensagem, outro));
        // No row of any kind reaches the body, whatever the damage.
        QCOMPARE(linhasNoOrgao(), 0);
        // The log keeps the engine's own reason of a failure.
        for (const QString &aviso : AvisosRegistrados::lista())
            QVERIFY2(!aviso.contains(QLatin1String("not an error")), qPrintable(aviso));
    }

    // Rows that fail a check of the text import are refused, each logged with its table, its key
    // and the reason; the others are copied.
    void linhasRecusadas_data()
    {
        QTest::addColumn<QStringList>("comandos");
        QTest::addColumn<QList<int>>("contagem");
        QTest::addColumn<QStringList>("motivos");
        // Builds the single extra commitment E3 with Valor_Empenhado given as an SQL literal.
        const auto valor = [](const char *v) { return QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Valor_Empenhado"), QString::fromLatin1(v))}; };
        // E3 takes the default bimester 200401, which the log shows as "01/2004".
        const QString invalido = QStringLiteral("Empenhos - Chave : 01/2004 - E3 - Erro : 499 - ");
        // The log shows only the first 20 characters of the key, followed by "...".
        QTest::newRow("número do empenho de 100.000 caracteres")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Numero_Empenho"), longo(100000, 'N'))}
            << QList<int>{2, 1, 1}
            << QStringList{QStringLiteral("Empenhos - Chave : 01/2004 - ") + QString(20, u'N') +
                               QStringLiteral("... - Erro : Número do Empenho com mais de 20 caracteres.")};
        // A five-million-character name is refused; the log stays under 2000 characters, so the
        // value is never written out whole.
        QTest::newRow("credor de 5.000.000 caracteres")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Nome_Credor"), longo(5000000, 'C'))} << QList<int>{2, 1, 1}
            << QStringList{QStringLiteral("Empenhos - Chave : 01/2004 - E3 - Erro : Nome do Credor com mais de 50 caracteres.")};
        QTest::newRow("valor 'abc'") << valor("'abc'") << QList<int>{2, 1, 1} << QStringList{invalido};
        // A float far beyond any integer amount gets the same invalid-value error as text or a
        // fraction.
        QTest::newRow("valor 1e300") << valor("1e300") << QList<int>{2, 1, 1} << QStringList{invalido};
        QTest::newRow("valor -99999999999999999") << valor("-99999999999999999") << QList<int>{2, 1, 1} << QStringList{invalido};
        QTest::newRow("valor fracionário") << valor("12.5") << QList<int>{2, 1, 1} << QStringList{invalido};
        // A NULL value is reported as missing (413) rather than as invalid (499).
        QTest::newRow("valor ausente") << valor("NULL") << QList<int>{2, 1, 1}
                                       << QStringList{QStringLiteral("Empenhos - Chave : 01/2004 - E3 - Erro : 413 - ")};
        QTest::newRow("data '0000-00-00'")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Data_Empenho"), QStringLiteral("'0000-00-00'"))}
            << QList<int>{2, 1, 1} << QStringList{QStringLiteral("Empenhos - Chave : 01/2004 - E3 - Erro : 402 - ")};
        // 2003 was not a leap year, and the format is also not the one of kBons.
        QTest::newRow("data '29/02/2003'")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Data_Empenho"), QStringLiteral("'29/02/2003'"))}
            << QList<int>{2, 1, 1} << QStringList{QStringLiteral("Empenhos - Chave : 01/2004 - E3 - Erro : 402 - ")};
        // 200407 cannot be shown as bimester/year, so the key is written as it stands.
        QTest::newRow("bimestre inválido")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("BimReferencia"), QStringLiteral("'200407'"))}
            << QList<int>{2, 1, 1}
            << QStringList{QStringLiteral("Empenhos - Chave : 200407 - E3 - Erro : Bimestre de Referência inválido.")};
        // A single row can give four errors, and each one is logged.
        QTest::newRow("elemento fora do catálogo")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Elemento_Despesa"), QStringLiteral("'ZZZZZZ'"))}
            << QList<int>{2, 1, 1}
            << QStringList{QStringLiteral("E3 - Erro : 406 - "), QStringLiteral("E3 - Erro : 407 - "),
                           QStringLiteral("E3 - Erro : 408 - "), QStringLiteral("E3 - Erro : 409 - ")};
        // Differs from kBons' accepted document only in the last digit.
        QTest::newRow("CNPJ com dígitos errados")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Numero_Documento"), QStringLiteral("'11222333000180'"))}
            << QList<int>{2, 1, 1} << QStringList{QStringLiteral("E3 - Erro : 410 - ")};
        QTest::newRow("credor em branco")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Nome_Credor"), QStringLiteral("'   '"))}
            << QList<int>{2, 1, 1} << QStringList{QStringLiteral("E3 - Erro : 403 - ")};
        QTest::newRow("texto binário")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Nome_Credor"), QStringLiteral("x'00ff'"))}
            << QList<int>{2, 1, 1} << QStringList{QStringLiteral("E3 - Erro : Nome do Credor não é um texto.")};
        // Texts with a control character: refused whole, never cut at a NUL (two keys that
        // share what comes before it would become one) nor stored with a tab or a line break.
        // (The file's keys differ in length: its NOCASE index takes two of one length that
        // differ only after a NUL for one and the same.)
        const auto controle = [](const char *coluna, const QString &valor) {
            return QStringList{empenho(QStringLiteral("E3"), QString::fromLatin1(coluna), valor)};
        };
        // The two keys differ only after the NUL and in length. Both are refused, each logged with
        // the NUL shown as a space, so {2, 1, 2} counts two refusals.
        QTest::newRow("números do empenho com NUL")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Numero_Empenho"), QStringLiteral("'NE82' || char(0) || '00002'")),
                           empenho(QStringLiteral("E4"), QStringLiteral("Numero_Empenho"), QStringLiteral("'NE82' || char(0) || '000003'"))}
            << QList<int>{2, 1, 2}
            << QStringList{QStringLiteral("Empenhos - Chave : 01/2004 - NE82 00002 - Erro : Número do Empenho com caractere de controle (nulo)."),
                           QStringLiteral("Empenhos - Chave : 01/2004 - NE82 000003 - Erro : Número do Empenho com caractere de controle (nulo).")};
        QTest::newRow("credor com NUL") << controle("Nome_Credor", QStringLiteral("'AB' || char(0) || 'CD'")) << QList<int>{2, 1, 1}
                                        << QStringList{QStringLiteral("E3 - Erro : Nome do Credor com caractere de controle (nulo).")};
        QTest::newRow("credor com tabulação") << controle("Nome_Credor", QStringLiteral("'AB' || char(9) || 'CD'")) << QList<int>{2, 1, 1}
                                              << QStringList{QStringLiteral("E3 - Erro : Nome do Credor com caractere de controle (tabulação).")};
        QTest::newRow("credor com LF") << controle("Nome_Credor", QStringLiteral("'AB' || char(10) || 'CD'")) << QList<int>{2, 1, 1}
                                       << QStringList{QStringLiteral("E3 - Erro : Nome do Credor com caractere de controle (quebra de linha).")};
        QTest::newRow("credor com CR") << controle("Nome_Credor", QStringLiteral("'AB' || char(13)")) << QList<int>{2, 1, 1}
                                       << QStringList{QStringLiteral("E3 - Erro : Nome do Credor com caractere de controle (quebra de linha).")};
        // A NUL in the bimester gives both the invalid-bimester error and the control-character
        // error.
        QTest::newRow("bimestre com NUL") << controle("BimReferencia", QStringLiteral("'200401' || char(0) || '9'")) << QList<int>{2, 1, 1}
                                          << QStringList{QStringLiteral("Erro : Bimestre de Referência inválido."),
                                                         QStringLiteral("Erro : Bimestre de Referência com caractere de controle (nulo).")};
        // The NUL sits in the payment's own key column, not in the commitment's number.
        QTest::newRow("pagamento com NUL na chave")
            << QStringList{QStringLiteral("INSERT INTO tabAnexo14Pagamentos VALUES ('200402', 'E1', 'OB1' || char(0) || '2', 'NP1', "
                                          "NULL, NULL, NULL, 1)")}
            << QList<int>{2, 1, 1}
            << QStringList{QStringLiteral("Pagamentos - Chave : 02/2004 - E1 - OB1 2 - NP1 - Erro : Ordem Bancária ou Cheque com "
                                          "caractere de controle (nulo).")};
        // E1 is now in the file twice, in 200401 and 200403. The 200403 row is refused with 405,
        // and kBons' payment of E1 is refused with 436, so no payment is copied.
        QTest::newRow("número já usado noutro bimestre")
            << QStringList{empenho(QStringLiteral("E1"), QStringLiteral("BimReferencia"), QStringLiteral("'200403'"))}
            << QList<int>{2, 0, 2}
            << QStringList{QStringLiteral("Empenhos - Chave : 03/2004 - E1 - Erro : 405 - "),
                           QStringLiteral("Pagamentos - Chave : 02/2004 - E1 - OB1 - NP1 - Erro : 436 - ")};
        // A payment whose commitment appears nowhere is refused with 436.
        QTest::newRow("pagamento sem empenho")
            << QStringList{QStringLiteral("INSERT INTO tabAnexo14Pagamentos VALUES ('200402', 'E9', 'OB', 'NP', NULL, NULL, NULL, 1)")}
            << QList<int>{2, 1, 1} << QStringList{QStringLiteral("Pagamentos - Chave : 02/2004 - E9 - OB - NP - Erro : 436 - ")};
        // E3 is refused for its date, and its payment then gets 436. Payments are checked against
        // the commitments actually copied, not merely those present in the file.
        QTest::newRow("pagamento de empenho recusado")
            << QStringList{empenho(QStringLiteral("E3"), QStringLiteral("Data_Empenho"), QStringLiteral("'2003-02-29'")),
                           QStringLiteral("INSERT INTO tabAnexo14Pagamentos VALUES ('200402', 'E3', 'OB', 'NP', NULL, NULL, NULL, 1)")}
            << QList<int>{2, 1, 2}
            << QStringList{QStringLiteral("E3 - Erro : 402 - "), QStringLiteral("E3 - OB - NP - Erro : 436 - ")};
    }
    void linhasRecusadas()
    {
        QFETCH(QStringList, comandos);
        QFETCH(QList<int>, contagem);
        QFETCH(QStringList, motivos);
        ImportFixture f;
        QVERIFY(f.ok());
        const QString outro = outroBanco(f, QStringLiteral("P001"), kBons + comandos);
        QVERIFY(!outro.isEmpty());
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        // Every row here refuses at least one line while the rest are copied.
        QCOMPARE(r.fim, ResultadoBanco::Fim::ComRecusas);
        QVERIFY(r.logGravado);
        // Indexes 0 and 1 are read below, so all three tables must be reported.
        QCOMPARE(r.tabelas.size(), 3);
        QCOMPARE((QList<int>{r.tabelas[0].copiadas, r.tabelas[1].copiadas, r.tabelas[0].recusadas + r.tabelas[1].recusadas}),
                 contagem);
        // The good rows are there, the refused ones are not.
        QCOMPARE(f.linhas(QStringLiteral("SELECT Numero_Empenho FROM tabAnexo14Movimento ORDER BY 1")),
                 (QList<QVariantList>{{QStringLiteral("E1")}, {QStringLiteral("E2")}}));
        const QString log = ImportFixture::log(Anexo::Empenho);
        // Even with a five-million-character value the log stays small.
        QVERIFY(log.size() < 2000);
        for (const QString &m : motivos) QVERIFY2(log.contains(m), qPrintable(log));
        // The log starts with a bracketed header and names the file kind as EMPENHO.
        QVERIFY2(log.startsWith(u'[') && log.contains(QStringLiteral("] - Arquivo : EMPENHO - ")), qPrintable(log));
    }

    // A copy stopped by the user, or by a failure of the body's database, leaves the body as it was.
    void canceladoOuFalho_data()
    {
        // false means the body's database itself refuses rows, through the trigger set below.
        QTest::addColumn<bool>("cancela");
        QTest::newRow("cancelado") << true;
        QTest::newRow("gravação recusada") << false;
    }
    void canceladoOuFalho()
    {
        QFETCH(bool, cancela);
        ImportFixture f;
        QVERIFY(f.ok());
        // 20000 commitments in 200401 plus one annulment in 200402, so the failure comes only at
        // the last table, after many rows were written.
        const QString outro = outroBanco(
            f, QStringLiteral("P001"),
            {kColunasEmpenho + QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                              "SELECT '200401', 'X' || i, 'P', 'O', NULL, '339030', '001', '0', "
                                              "'11222333000181', 'Credor ' || i, '2004-01-15', i, NULL FROM n"),
             QStringLiteral("INSERT INTO tabAnexo14Anulacoes VALUES ('200402', 'X1', 'NA1', 100000)")});
        QVERIFY(!outro.isEmpty());
        // The body's database refuses the last table's rows.
        if (!cancela)
            QVERIFY(f.sql(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo14Anulacoes "
                                         "BEGIN SELECT RAISE(ABORT, 'recusado'); END")));
        qint64 ultimo = -1, total = -1;
        // With an interval of 0, progress is reported as often as the import allows. In the cancel
        // row the callback returns false once 5000 rows are done.
        const ResultadoBanco r = importa(f, Anexo::Empenho, outro, [&](qint64 feitos, qint64 t) {
            ultimo = feitos;
            total = t;
            return !(cancela && feitos >= 5000);
        }, 0);
        // 20001 is the 20000 commitments plus the one annulment: the total counts rows of every
        // table.
        QCOMPARE(total, 20001);
        if (cancela) {
            QCOMPARE(r.fim, ResultadoBanco::Fim::Cancelado);
            // The stop takes effect at or after 5000 and before the end.
            QVERIFY(ultimo >= 5000 && ultimo < 20001);
        } else {
            QCOMPARE(r.fim, ResultadoBanco::Fim::Falha);
            QCOMPARE(r.mensagem, QStringLiteral("Um registro foi recusado pelo banco de dados do órgão."));
        }
        // Nothing stays in the body, whether the copy was cancelled or failed: the copy is all or
        // nothing.
        QCOMPARE(linhasNoOrgao(), 0);
    }

    // A single long step inside the database (a table without its key, scanned for the bimester)
    // reports its progress and can be stopped before any row is read.
    void passoLongoInterrompido()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // The table is recreated without its key and filled with 300000 rows of 200401. Finding
        // the open bimester's rows then needs one long scan that returns nothing.
        const QString outro = outroBanco(
            f, QStringLiteral("P001"),
            {QStringLiteral("DROP TABLE tabReceitaMovimento"),
             QStringLiteral("CREATE TABLE tabReceitaMovimento (BimReferencia TEXT(6), Codigo_tabReceitaCodigo TEXT(8), "
                            "ValorPrevistoInicial INTEGER, ValorPrevistoAtualizado INTEGER, ValorRealizadoBimestre INTEGER, "
                            "ValorRealizadoExercicio INTEGER)"),
             QStringLiteral("INSERT INTO tabReceitaMovimento WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                            "WHERE i < 300000) SELECT '200401', '11120200', i, i, i, i FROM n")});
        QVERIFY(!outro.isEmpty());
        Contexto c = contexto(Anexo::Receita);
        // Interval 0 lets the scan report at once.
        c.intervaloProgresso = 0;
        int chamadas = 0;
        // The first report arrives with 0 rows done, so the callback returns false and the import
        // is cancelled then.
        const ResultadoBanco r = importaBanco(c, outro, definicao(Anexo::Receita), QStringLiteral("P001"),
                                              [&](qint64 feitos, qint64) {
                                                  ++chamadas;
                                                  return feitos > 0;
                                              });
        QCOMPARE(r.fim, ResultadoBanco::Fim::Cancelado);
        // Exactly one call: the cancel was honoured on the first report, during the scan, before
        // any row was read.
        QCOMPARE(chamadas, 1);
        // Counted over every bimester, the body's revenue table is still empty.
        QCOMPARE(f.linhas(QStringLiteral("SELECT COUNT(*) FROM tabReceitaMovimento")), (QList<QVariantList>{{0}}));
    }
};

KOVA_TEST_CLASS(TesteBanco)
#include "test_banco.moc"
