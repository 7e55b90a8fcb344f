// The period control's reads and writes without the window.
#include "BancosTeste.h"
#include "ControleMovimento.h"
#include "TestMain.h"

using namespace kova;

// The fixture supplies dbOrgao, vazio, texto, execSql, casos and falhou, which the tests below
// use.
class TestControleMovimento : public test::BancosTeste {
    Q_OBJECT
private slots:
    void proximoBimestre_data()
    {
        QTest::addColumn<QString>("maior");
        QTest::addColumn<QString>("proximo"); // "" none
        // With no bimester yet, the next one is the first of the given year, 200401.
        QTest::newRow("no bimester") << "" << "200401";
        // A greatest key from 2003 also yields 200401, because only the year passed in counts.
        QTest::newRow("of the previous year") << "200306" << "200401";
        QTest::newRow("the third") << "200403" << "200404";
        // The sixth bimester is the last of the year, so no next bimester is returned.
        QTest::newRow("the sixth") << "200406" << "";
    }
    void proximoBimestre()
    {
        QFETCH(QString, maior);
        QFETCH(QString, proximo);
        // value_or turns "no next bimester" into "", so it matches the empty column value.
        QCOMPARE(movimento::proximoBimestre(maior, QStringLiteral("2004")).value_or(QString()), proximo);
    }

    void reaberturaPermitida_data()
    {
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("maiorAberto");
        QTest::addColumn<bool>("permitida");
        // Reopening is allowed when nothing is open, or when the open bimester comes after the
        // key; reopening 200404 while 200403 is open is refused.
        QTest::newRow("every bimester closed") << "200402" << "" << true;
        QTest::newRow("an open one after it") << "200402" << "200403" << true;
        QTest::newRow("an open one before it") << "200404" << "200403" << false;
    }
    void reaberturaPermitida()
    {
        QFETCH(QString, chave);
        QFETCH(QString, maiorAberto);
        QFETCH(bool, permitida);
        QCOMPARE(movimento::reaberturaPermitida(chave, maiorAberto), permitida);
    }

    // Close, open and reopen: the rows, the copies of the responsible persons of the latest
    // earlier bimester, and a bimester that is not there, which changes nothing.
    void bimestres()
    {
        const QSqlDatabase db = dbOrgao();
        // A responsible row in 200401 gives the later opening of 200402 something to copy.
        QVERIFY(execSql(db, "INSERT INTO tabResponsavelInformacao (BimReferencia, Nome, CPF) VALUES ('200401', 'Ana', '1')"));
        // The fixture's database already holds bimester 200401 open, as this check and the fecha
        // on 200401 show.
        QCOMPARE(movimento::existeAberto(db), std::optional<bool>(true));
        QCOMPARE(movimento::fecha(db, "200401", "2004-03-01"), std::optional<bool>(true));
        QCOMPARE(movimento::existeAberto(db), std::optional<bool>(false));
        // When nothing is open, maiorAberto returns an empty string; an empty optional is kept for
        // a failed read, as semTabela checks.
        QCOMPARE(movimento::maiorAberto(db), std::optional<QString>(QString()));

        movimento::FalhasDasCopias falhas;
        QVERIFY(movimento::abre(db, "200402", "2004-03-02", &falhas));
        QVERIFY(falhas.isEmpty());
        QCOMPARE(texto("SELECT Nome FROM tabResponsavelInformacao WHERE BimReferencia = '200402'"), QStringLiteral("Ana"));
        QCOMPARE(movimento::maiorBimestre(db), std::optional<QString>(QStringLiteral("200402")));
        QCOMPARE(movimento::maiorAberto(db), std::optional<QString>(QStringLiteral("200402")));
        // Opening a key that already exists returns false.
        QVERIFY(!movimento::abre(db, "200402", "2004-03-02", &falhas)); // the bimester is there

        QCOMPARE(movimento::reabre(db, "200401", "2004-03-05", "Correção", &falhas), std::optional<bool>(true));
        // The list comes newest first: 200402, then the reopened 200401.
        const std::optional<QList<movimento::Bimestre>> lista = movimento::bimestres(db);
        QVERIFY(lista && lista->size() == 2);
        QCOMPARE(lista->at(0).chave, QStringLiteral("200402"));
        QCOMPARE(lista->at(1).situacao, QStringLiteral("REABERTO"));
        QCOMPARE(lista->at(1).reabertura.toString(), QStringLiteral("2004-03-05"));
        // Reopening clears the closing date.
        QVERIFY(lista->at(1).fechamento.isNull());
        QCOMPARE(movimento::motivoReabertura(db, "200401"), std::optional<QString>(QStringLiteral("Correção")));

        // Closing or reopening a key with no row returns false rather than an empty optional, and
        // adds no row: the count stays at 2.
        QCOMPARE(movimento::fecha(db, "200405", "2004-03-06"), std::optional<bool>(false));
        QCOMPARE(movimento::reabre(db, "200405", "2004-03-06", "x", &falhas), std::optional<bool>(false));
        QCOMPARE(texto("SELECT count(*) FROM tabControleMovimento"), QStringLiteral("2"));

        // The keys in the order the bimesters were added in, which need not be theirs.
        QVERIFY(execSql(db, "INSERT INTO tabControleMovimento (BimReferencia, Situacao) VALUES ('200306', 'FECHADO')"));
        // 200306 comes last even though its key is the smallest.
        QCOMPARE(movimento::chaves(db), std::optional<QStringList>({"200401", "200402", "200306"}));
    }

    // A copy that fails is undone alone and listed; the bimester is opened all the same.
    void copiaQueFalha()
    {
        const QSqlDatabase db = dbOrgao();
        // Dropping the table makes the copy of the Preenchimento responsible fail.
        QVERIFY(execSql(db, "DROP TABLE tabResponsavelPreenchimento"));
        movimento::FalhasDasCopias falhas;
        QVERIFY(movimento::abre(db, "200402", "2004-03-02", &falhas));
        // There is exactly one failure, which pairs the Responsavel kind with an error whose
        // description is not empty.
        QCOMPARE(falhas.size(), 1);
        QCOMPARE(falhas[0].first, Responsavel::Preenchimento);
        QVERIFY(!falhas[0].second.description.isEmpty());
        QCOMPARE(texto("SELECT Situacao FROM tabControleMovimento WHERE BimReferencia = '200402'"), QStringLiteral("ABERTO"));
    }

    // casos makes one data row per name; its index is the caso that semTabela switches on.
    void semTabela_data()
    {
        // Each call on the database without tables.
        casos({
            "bimestres", "motivoReabertura", "maiorBimestre", "existeAberto", "maiorAberto", "abre", "fecha", "reabre", "chaves"
        });
    }
    void semTabela()
    {
        QFETCH(int, caso);
        // disse becomes true when the call reports failure, either by an empty optional or by
        // false.
        bool disse = false;
        switch (caso) {
        case 0: disse = !movimento::bimestres(vazio); break;
        case 1: disse = !movimento::motivoReabertura(vazio, "200401"); break;
        case 2: disse = !movimento::maiorBimestre(vazio); break;
        case 3: disse = !movimento::existeAberto(vazio); break;
        case 4: disse = !movimento::maiorAberto(vazio); break;
        case 5: disse = !movimento::abre(vazio, "200401", "2004-01-01", nullptr); break;
        case 6: disse = !movimento::fecha(vazio, "200401", "2004-01-01"); break;
        case 7: disse = !movimento::reabre(vazio, "200401", "2004-01-01", "x", nullptr); break;
        case 8: disse = !movimento::chaves(vazio); break;
        }
        QVERIFY(falhou(disse));
    }
};

KOVA_TEST_CLASS(TestControleMovimento)
#include "test_controle_movimento.moc"
