// The bodies of the installation (the program database) read and written without the windows.
#include "BancosTeste.h"
#include "CadastroOrgaos.h"
#include "TestMain.h"

using namespace kova;

// Inherits the BancosTeste slots, so every test starts with body P001 open, Err() cleared and
// vazio opened as an in-memory database with no tables.
class TestCadastroOrgaos : public test::BancosTeste {
    Q_OBJECT
private slots:
    // P001 is configured (folder 10001); G001 ("00001") is added and taken away.
    void orgaosDaInstalacao()
    {
        const QSqlDatabase db = dbSistema();
        bool ok = false;
        const std::optional<QList<orgaos::Orgao>> configurados = orgaos::configurados(db);
        QVERIFY(configurados && configurados->size() == 1);
        QCOMPARE(configurados->at(0).sigla.trimmed(), QStringLiteral("P001"));
        const QString codigo = configurados->at(0).codigo;
        QVERIFY(orgaos::configurado(db, codigo));
        QCOMPARE(orgaos::cadastro(db, codigo)->pasta, QStringLiteral("10001"));

        // The ok flag tells a failed read apart from an absent row. An empty result with ok true
        // means the catalogue has no such code, which is what the "99999" lookup below expects.
        const std::optional<orgaos::Orgao> outro = orgaos::doCatalogo(db, "00001", &ok);
        QVERIFY(ok && outro);
        QCOMPARE(outro->sigla.trimmed(), QStringLiteral("G001"));
        QVERIFY(!orgaos::configurado(db, "00001"));
        // G001 is in the catalogue but not yet registered, so cadastro finds no row, and ok stays
        // true because the read itself worked.
        QVERIFY(!orgaos::cadastro(db, "00001", &ok) && ok);
        QVERIFY(!orgaos::doCatalogo(db, "99999", &ok) && ok);
        // Registering G001 under folder "00001" makes configurado, pastaDe and siglasConfiguradas
        // see it. The configured count becomes 2: P001 from the fixture plus G001.
        QVERIFY(orgaos::registra(db, outro->sigla, "00001"));
        QVERIFY(orgaos::configurado(db, "00001"));
        QCOMPARE(orgaos::pastaDe(db, "G001"), std::optional<QString>(QStringLiteral("00001")));
        QCOMPARE(orgaos::siglasConfiguradas(db)->size(), 2);
        // retira works by sigla. After it, pastaDe finds nothing for G001 while still reporting
        // ok, proving the row is gone rather than unreadable.
        QVERIFY(orgaos::retira(db, "G001"));
        QVERIFY(!orgaos::pastaDe(db, "G001", &ok) && ok);
        // The finder's query lists the catalogue.
        SqlQuery q(db, orgaos::consultaCatalogo());
        QVERIFY(q.exec() && q.next());
    }

    void semTabela_data()
    {
        // Each call on the database without tables.
        casos({
            "configurados", "doCatalogo", "cadastro", "registra", "siglasConfiguradas", "pastaDe", "retira"
        });
    }
    // disse records whether the call reported failure. For calls that take ok, an empty result
    // alone is not enough: ok must also turn false. Because init cleared Err(), falhou only passes
    // if this very call filled in a description.
    void semTabela()
    {
        QFETCH(int, caso);
        bool ok = true;
        bool disse = false;
        switch (caso) {
        case 0: disse = !orgaos::configurados(vazio); break;
        case 1: disse = !orgaos::doCatalogo(vazio, "10001", &ok) && !ok; break;
        case 2: disse = !orgaos::cadastro(vazio, "10001", &ok) && !ok; break;
        case 3: disse = !orgaos::registra(vazio, "P001", "10001"); break;
        case 4: disse = !orgaos::siglasConfiguradas(vazio); break;
        case 5: disse = !orgaos::pastaDe(vazio, "P001", &ok) && !ok; break;
        case 6: disse = !orgaos::retira(vazio, "P001"); break;
        }
        QVERIFY(falhou(disse));
    }
};

KOVA_TEST_CLASS(TestCadastroOrgaos)
#include "test_cadastro_orgaos.moc"
