// Users, groups and permissions read and written without the windows.
#include "BancosTeste.h"
#include "CadastroUsuarios.h"
#include "TestMain.h"

using namespace kova;

class TestCadastroUsuarios : public test::BancosTeste {
    Q_OBJECT
private slots:
    // maior is the greatest existing code (null when there is none), and digitos is the width. The
    // result is that code plus one, zero-padded to the width: "009" at 3 gives "010". Past the
    // width it grows rather than wrapping, so "99" at 2 gives "100".
    void codigoSeguinte_data()
    {
        QTest::addColumn<QVariant>("maior");
        QTest::addColumn<int>("digitos");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("none") << QVariant() << 3 << "001";
        QTest::newRow("009") << QVariant("009") << 3 << "010";
        QTest::newRow("group 01") << QVariant("01") << 2 << "02";
        QTest::newRow("past the width") << QVariant("99") << 2 << "100";
    }
    void codigoSeguinte()
    {
        QFETCH(QVariant, maior);
        QFETCH(int, digitos);
        QFETCH(QString, codigo);
        QCOMPARE(usuarios::codigoSeguinte(maior, digitos), codigo);
    }

    // The codes are texts: past "99" (a group) or "999" (a user) the next code is the greatest by
    // number plus one, never one that exists.
    void codesPastTheirWidth_data()
    {
        QTest::addColumn<bool>("grupo");
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("seguinte");
        QTest::newRow("group after 99 and 100") << true << QStringList{"99", "100"} << "101";
        QTest::newRow("user after 999 and 1000") << false << QStringList{"999", "1000"} << "1001";
        QTest::newRow("user after 100 and 099") << false << QStringList{"099", "100"} << "101";
    }
    // The existing codes are written straight with SQL, bypassing insere. The row {"99", "100"} is
    // the telling one: compared as text, "99" is greater than "100", so a text maximum would offer
    // "100" again. Only the numeric maximum yields "101".
    void codesPastTheirWidth()
    {
        QFETCH(bool, grupo);
        QFETCH(QStringList, existentes);
        QFETCH(QString, seguinte);
        const QSqlDatabase db = dbOrgao();
        // Each user row gets its own username, "U" followed by the code, and is placed in group
        // 01.
        for (const QString &c : existentes)
            QVERIFY(grupo ? execSql(db, "INSERT INTO tabGrupos (Codigo, Descricao, Permissoes) VALUES (?, 'G', 'P03;')", {c})
                          : execSql(db, "INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) "
                                        "VALUES (?, 'U', ?, 'h', '01')",
                                    {c, "U" + c}));
        // The new user is passed with an empty code, so the code comes from insere itself and is
        // returned in the optional.
        const std::optional<QString> codigo = grupo ? usuarios::insereGrupo(db, "Nova", "P05;")
                                                    : usuarios::insere(db, {QString(), "Novo", "NOVO", "01"}, "h");
        QCOMPARE(codigo, std::optional<QString>(seguinte));
        // Reading the name back under the returned code proves the row was stored under that code.
        QCOMPARE(scalar(db, grupo ? "SELECT Descricao FROM tabGrupos WHERE Codigo = ?" : "SELECT Nome FROM tabUsuarios WHERE Codigo = ?",
                        {seguinte}).toString(),
                 QString(grupo ? "Nova" : "Novo"));
    }

    // A group and a user stored under the next codes, read back, changed and deleted.
    void usuariosEGrupos()
    {
        const QSqlDatabase db = dbOrgao();
        // The fixture's body already has group 01 and user 001, so the next codes are "02" and
        // "002".
        QCOMPARE(usuarios::insereGrupo(db, "Digitadores", "P03;"), std::optional<QString>(QStringLiteral("02")));
        QCOMPARE(usuarios::insere(db, {QString(), "Maria", "MARIA", "02"}, "hash-1"),
                 std::optional<QString>(QStringLiteral("002")));
        bool ok = false;
        const std::optional<usuarios::Usuario> u = usuarios::usuarioDeNome(db, "MARIA", &ok);
        QVERIFY(ok && u);
        QCOMPARE(u->codigo, QStringLiteral("002"));
        QCOMPARE(u->grupo, QStringLiteral("02"));
        // atualiza replaces name, username, group and password hash together. Afterwards the old
        // username "MARIA" finds nothing, with ok true.
        QVERIFY(usuarios::atualiza(db, {"002", "Maria S.", "MARIAS", "01"}, "hash-2"));
        QCOMPARE(usuarios::senha(db, "002"), std::optional<QString>(QStringLiteral("hash-2")));
        QCOMPARE(usuarios::senhaDeNome(db, "MARIAS"), std::optional<QString>(QStringLiteral("hash-2")));
        QVERIFY(!usuarios::senhaDeNome(db, "MARIA", &ok) && ok);
        QCOMPARE(usuarios::usuario(db, "002")->nome, QStringLiteral("Maria S."));
        QVERIFY(!usuarios::senha(db, "009", &ok) && ok);
        // Users 001 and 002 remain, and both count in group 01 because 002 was moved there.
        QCOMPARE(usuarios::lista(db)->size(), 2);
        QCOMPARE(usuarios::usuariosDoGrupo(db, "01"), std::optional<int>(2));

        QVERIFY(usuarios::atualizaGrupo(db, {"02", "Relatórios", "P05;"}));
        QCOMPARE(usuarios::grupo(db, "02")->permissoes, QStringLiteral("P05;"));
        QCOMPARE(usuarios::grupos(db)->size(), 2);
        QCOMPARE(usuarios::permissaoExiste(db, "P03"), std::optional<bool>(true));
        QCOMPARE(usuarios::permissaoExiste(db, "P09"), std::optional<bool>(false));
        QVERIFY(!usuarios::permissoes(db)->isEmpty());
        // Group 02 is deleted while it has no members, since 002 already left it.
        QVERIFY(usuarios::excluiGrupo(db, "02"));
        QVERIFY(usuarios::exclui(db, "002"));
        QVERIFY(!usuarios::grupo(db, "02", &ok) && ok);
        // Only the fixture's user 001 is left.
        QCOMPARE(usuarios::lista(db)->size(), 1);
    }

    // The last user with total rights: ADMIN ("001", group 01), with another user beside.
    void ultimoDoGrupoTotal_data()
    {
        QTest::addColumn<QString>("outro"); // the other user's group; "" none
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<bool>("ultimo");
        // ultimo is true only for a user of group 01 who has no other group 01 member beside it. A
        // companion in group 02 does not count, user 002 of group 02 is never the last, and an
        // unknown code gives false.
        QTest::newRow("alone") << "" << "001" << true;
        QTest::newRow("another of group 01") << "01" << "001" << false;
        QTest::newRow("another of group 02") << "02" << "001" << true;
        QTest::newRow("the other, of group 02") << "02" << "002" << false;
        QTest::newRow("no such user") << "" << "009" << false;
    }
    void ultimoDoGrupoTotal()
    {
        QFETCH(QString, outro);
        QFETCH(QString, codigo);
        QFETCH(bool, ultimo);
        // The other user takes code "002" from insere, the code the last row asks about.
        if (!outro.isEmpty()) QVERIFY(usuarios::insere(dbOrgao(), {QString(), "Outro", "OUTRO", outro}, "h"));
        QCOMPARE(usuarios::ultimoDoGrupoTotal(dbOrgao(), codigo), ultimo);
    }

    void semTabela_data()
    {
        // Each call on the database without tables.
        casos({
            "lista", "grupos", "permissoes", "usuario", "usuarioDeNome", "senha", "grupo", "permissaoExiste",
            "usuariosDoGrupo", "insere", "atualiza", "exclui", "insereGrupo", "senhaDeNome"
        });
    }
    // Mirrors the body-registration check: every call on the table-less database must report
    // failure and leave a description in Err(). u supplies the record for insere and atualiza.
    void semTabela()
    {
        QFETCH(int, caso);
        bool ok = true;
        bool disse = false;
        const usuarios::Usuario u{"001", "A", "A", "01"};
        switch (caso) {
        case 0: disse = !usuarios::lista(vazio); break;
        case 1: disse = !usuarios::grupos(vazio); break;
        case 2: disse = !usuarios::permissoes(vazio); break;
        case 3: disse = !usuarios::usuario(vazio, "001", &ok) && !ok; break;
        case 4: disse = !usuarios::usuarioDeNome(vazio, "A", &ok) && !ok; break;
        case 5: disse = !usuarios::senha(vazio, "001", &ok) && !ok; break;
        case 6: disse = !usuarios::grupo(vazio, "01", &ok) && !ok; break;
        case 7: disse = !usuarios::permissaoExiste(vazio, "P01"); break;
        case 8: disse = !usuarios::usuariosDoGrupo(vazio, "01"); break;
        case 9: disse = !usuarios::insere(vazio, u, "h"); break;
        case 10: disse = !usuarios::atualiza(vazio, u, "h"); break;
        case 11: disse = !usuarios::exclui(vazio, "001"); break;
        case 12: disse = !usuarios::insereGrupo(vazio, "G", "P01;"); break;
        case 13: disse = !usuarios::senhaDeNome(vazio, "A", &ok) && !ok; break;
        }
        QVERIFY(falhou(disse));
    }
};

KOVA_TEST_CLASS(TestCadastroUsuarios)
#include "test_cadastro_usuarios.moc"
