// The body configuration read and written without the window: the key row, the first bimester
// of a new body and the rows of the responsible persons.
#include "BancosTeste.h"
#include "ConfiguracaoOrgao.h"
#include "TestMain.h"

using namespace kova;

class TestConfiguracaoOrgao : public test::BancosTeste {
    Q_OBJECT
private slots:
    // Runs one body through the whole cycle: no key row, the key created with its first bimester,
    // two saves of the same code, reads of key, persons and body, and then a refused save that
    // must leave everything as the second save left it.
    void configuracaoDoOrgao()
    {
        const QSqlDatabase db = dbOrgao();
        // With both tables empty, the first chave call finds no row, and criaChave opens bimester
        // 200401 on the date it is given rather than finding a row already there.
        QVERIFY(execSql(db, "DELETE FROM tabChave"));
        QVERIFY(execSql(db, "DELETE FROM tabControleMovimento"));
        const QStringList colunas{QStringLiteral("CGC"), QStringLiteral("Cidade")};
        bool ok = false;
        // A missing key row is told apart from a failed read: the optional comes back empty while
        // ok comes back true.
        QVERIFY(!configuracao::chave(db, colunas, &ok) && ok);
        // criaChave takes the code, version, revision, first bimester and opening date in that
        // order, as the two reads below show: the revision goes to tabChave and the date to
        // tabControleMovimento.
        QVERIFY(configuracao::criaChave(db, "P001", "5.0", "003", "200401", "2004-01-02"));
        QCOMPARE(texto("SELECT RevisaoAtual FROM tabChave"), QStringLiteral("003"));
        QCOMPARE(texto("SELECT DataAbertura FROM tabControleMovimento WHERE BimReferencia = '200401'"),
                 QStringLiteral("2004-01-02"));

        // Added, then changed: one key row, the persons of the bimester as last stored.
        QVERIFY(configuracao::grava(db, "P001", "5.0", "003", {colunas, {"11222333000181", "Alto"}},
                                    {{Responsavel::Informacao, {{"Nome", "CPF"}, {"Ana", "11"}}},
                                     {Responsavel::Contabilidade, {{"Nome"}, {"Caio"}}}},
                                    "200401"));
        // The second save of code P001 changes Cidade and sends only the informant. The count of 1
        // below shows the key row is updated, not added. The Contabilidade person from the first
        // save is still read below, although this save does not send it.
        QVERIFY(configuracao::grava(db, "P001", "5.0", "003", {colunas, {"11222333000181", "Baixo"}},
                                    {{Responsavel::Informacao, {{"Nome", "CPF"}, {"Bia", "22"}}}}, "200401"));
        const std::optional<configuracao::Chave> chave = configuracao::chave(db, colunas, &ok);
        QVERIFY(ok && chave);
        QCOMPARE(chave->codigo, QStringLiteral("P001"));
        QCOMPARE(chave->valores, (QVariantList{"11222333000181", "Baixo"}));
        QCOMPARE(texto("SELECT count(*) FROM tabChave"), QStringLiteral("1"));
        // The values come back in the order of the columns asked for, here Nome then CPF.
        QCOMPARE(configuracao::responsavel(db, Responsavel::Informacao, {"Nome", "CPF"}, "200401"),
                 std::optional<QVariantList>({"Bia", "22"}));
        QCOMPARE(configuracao::responsavel(db, Responsavel::Contabilidade, {"Nome"}, "200401"),
                 std::optional<QVariantList>({"Caio"}));
        // A person kind never saved for the bimester is reported like a missing key: an empty
        // optional with ok true.
        QVERIFY(!configuracao::responsavel(db, Responsavel::Preenchimento, {"Nome"}, "200401", &ok) && ok);
        // orgao looks the code up and returns a description. An unknown code such as Z999 is an
        // empty result with ok true, not an error.
        const std::optional<configuracao::Orgao> orgao = configuracao::orgao(db, "P001", &ok);
        QVERIFY(ok && orgao && !orgao->descricao.isEmpty());
        QVERIFY(!configuracao::orgao(db, "Z999", &ok) && ok);

        // A person that cannot be stored leaves everything as it was.
        QVERIFY(!configuracao::grava(db, "P001", "5.0", "003", {colunas, {"x", "Outra"}},
                                     {{Responsavel::Informacao, {{"Nome", "SemColuna"}, {"Eva", "33"}}}}, "200401"));
        // The key keeps "Baixo", although this call sent "x" and "Outra". A person with an unknown
        // column therefore also undoes the key written in the same call.
        QCOMPARE(configuracao::chave(db, colunas)->valores, (QVariantList{"11222333000181", "Baixo"}));
        // Bia, stored by the second save, is still the informant; Eva was never written.
        QCOMPARE(configuracao::responsavel(db, Responsavel::Informacao, {"Nome"}, "200401"),
                 std::optional<QVariantList>({"Bia"}));
    }

    // A new body's first bimester is not opened again when it is there.
    void criaChaveComBimestre()
    {
        // Only tabChave is emptied here. tabControleMovimento keeps its 200401 row opened on
        // 2004-01-05, so the date 2004-02-02 given to criaChave must not replace it, and the count
        // below shows no second row is added.
        const QSqlDatabase db = dbOrgao();
        QVERIFY(execSql(db, "DELETE FROM tabChave"));
        QVERIFY(configuracao::criaChave(db, "P001", "5.0", "003", "200401", "2004-02-02"));
        QCOMPARE(texto("SELECT DataAbertura FROM tabControleMovimento WHERE BimReferencia = '200401'"),
                 QStringLiteral("2004-01-05"));
        QCOMPARE(texto("SELECT count(*) FROM tabControleMovimento"), QStringLiteral("1"));
    }

    // One row per call. semTabela reads the row as the int caso, and its switch numbers the calls
    // 0 to 4 in this order, so both lists must change together.
    void semTabela_data()
    {
        // Each call on the database without tables.
        casos({
            "chave", "criaChave", "orgao", "responsavel", "grava"
        });
    }
    // Each call on vazio, a connection without the tables, must report its failure. Calls that
    // take ok must also clear it, which is why ok starts true. criaChave and grava report only
    // through a false return.
    void semTabela()
    {
        QFETCH(int, caso);
        bool ok = true;
        bool disse = false;
        switch (caso) {
        case 0: disse = !configuracao::chave(vazio, {"CGC"}, &ok) && !ok; break;
        case 1: disse = !configuracao::criaChave(vazio, "P001", "5.0", "003", "200401", "2004-01-01"); break;
        case 2: disse = !configuracao::orgao(vazio, "P001", &ok) && !ok; break;
        case 3: disse = !configuracao::responsavel(vazio, Responsavel::Informacao, {"Nome"}, "200401", &ok) && !ok; break;
        case 4: disse = !configuracao::grava(vazio, "P001", "5.0", "003", {{"CGC"}, {"1"}}, {}, "200401"); break;
        }
        QVERIFY(falhou(disse));
    }
};

KOVA_TEST_CLASS(TestConfiguracaoOrgao)
#include "test_configuracao_orgao.moc"
