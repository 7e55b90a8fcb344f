// Annex XXVI without the window: the copy of the latest earlier bimester's accounts in one
// transaction, as the register's copy runs it with the annex's declaration, and the bank look-up
// of the register's picker.
#include "Anexo26Dados.h"
#include "BodyFixture.h"
#include "CopiaBimestre.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using test::BodyFixture;

namespace {
// The accounts of a bimester as "bank/agency/account/description/holder", in key order.
QStringList contas(const QString &bim)
{
    QStringList out;
    for (const QVariantList &r : BodyFixture::rows(QStringLiteral("SELECT Banco, Agencia, Conta_Corrente, Descricao_Conta, "
                                                                  "Titular_Conta FROM tabAnexo26Extratos WHERE BimReferencia = ? "
                                                                  "ORDER BY Banco, Agencia, Conta_Corrente"),
                                                   {bim})) {
        QStringList c;
        for (const QVariant &v : r) c << v.toString();
        out << c.join(u'/');
    }
    return out;
}

bool conta(const QString &bim, const QString &banco, const QString &agencia, const QString &numero, const QString &descricao)
{
    return BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente, "
                                            "Descricao_Conta, Titular_Conta) VALUES (?, ?, ?, ?, ?, 'Prefeitura')"),
                             {bim, banco, agencia, numero, descricao});
}

// The source bimester of a copy into `bim`, as the register's copy looks for it.
QString origem(const QString &bim) { return bimestreOrigem(BodyFixture::db(), anexo26::copia(), bim); }

// The copy into `bim` as the register's button runs it: the accounts of the source bimester
// replace the bimester's. The accounts copied, 0 without a source, -1 on failure.
int copiaDoAnterior(const QString &bim)
{
    bool ok = false;
    const QString de = bimestreOrigem(BodyFixture::db(), anexo26::copia(), bim, &ok);
    if (!ok) return -1;
    return de.isEmpty() ? 0 : copiaBimestre(BodyFixture::db(), anexo26::copia(), de, bim);
}
} // namespace

class TestAnexo26Dados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void init() { QVERIFY(fx.abre(QStringLiteral("200405"))); }
    void cleanup() { fx.fecha(); }

    // With accounts in bimesters 01 and 03, bimester 05 takes those of 03, in place of its own;
    // a second copy gives the same rows, and the earlier bimesters stay as they were.
    void copiaOMaiorBimestreAnterior()
    {
        QVERIFY(conta("200401", "001", "0001", "1-1", "antiga"));
        QVERIFY(conta("200403", "001", "0001", "1-1", "movimento"));
        QVERIFY(conta("200403", "104", "0002", "9-9", "aplicação"));
        QVERIFY(conta("200405", "237", "0003", "5-5", "a substituir"));
        QVERIFY(conta("200406", "341", "0004", "7-7", "posterior"));
        QCOMPARE(origem(QStringLiteral("200405")), QStringLiteral("200403"));

        const QStringList esperadas{"001/0001/1-1/movimento/Prefeitura", "104/0002/9-9/aplicação/Prefeitura"};
        QCOMPARE(copiaDoAnterior(QStringLiteral("200405")), 2);
        QCOMPARE(contas("200405"), esperadas);
        QCOMPARE(copiaDoAnterior(QStringLiteral("200405")), 2);
        QCOMPARE(contas("200405"), esperadas);
        QCOMPARE(contas("200403"), esperadas);
        QCOMPARE(contas("200401"), QStringList{"001/0001/1-1/antiga/Prefeitura"});
        QCOMPARE(contas("200406"), QStringList{"341/0004/7-7/posterior/Prefeitura"});
    }

    // No earlier bimester with accounts: nothing is copied and the bimester keeps its accounts.
    void semBimestreAnteriorNadaMuda()
    {
        QVERIFY(conta("200405", "237", "0003", "5-5", "própria"));
        QVERIFY(conta("200406", "341", "0004", "7-7", "posterior"));
        QCOMPARE(origem(QStringLiteral("200405")), QString());
        QCOMPARE(copiaDoAnterior(QStringLiteral("200405")), 0);
        QCOMPARE(contas("200405"), QStringList{"237/0003/5-5/própria/Prefeitura"});
    }

    // A copy that fails midway leaves the bimester's accounts whole.
    void copiaQueFalhaMantemAsContas()
    {
        QVERIFY(conta("200403", "001", "0001", "1-1", "movimento"));
        QVERIFY(conta("200403", "104", "0002", "9-9", "aplicação"));
        QVERIFY(conta("200405", "237", "0003", "5-5", "própria"));
        QVERIFY(BodyFixture::exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo26Extratos WHEN "
                                                 "NEW.BimReferencia = '200405' AND NEW.Banco = '104' "
                                                 "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        QCOMPARE(copiaDoAnterior(QStringLiteral("200405")), -1);
        QCOMPARE(contas("200405"), QStringList{"237/0003/5-5/própria/Prefeitura"});
    }

    // The picker's filters hold their text literally: "%" and "_" find the names that hold them;
    // digits alone in the name box find the codes too.
    void filtroDeBancos_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QStringList>("codigos");
        QTest::newRow("percent") << "" << "%" << QStringList{"901"};
        QTest::newRow("underscore") << "" << "_" << QStringList{"902"};
        QTest::newRow("backslash") << "" << "\\" << QStringList{"903"};
        QTest::newRow("code and name") << "0" << "brasil" << QStringList{"001", "004", "409"};
        QTest::newRow("code percent") << "%" << "" << QStringList{};
        QTest::newRow("blanks trimmed") << " 74 " << "  " << QStringList{"745", "748"};
        QTest::newRow("apostrophe") << "" << "d'O" << QStringList{"904"};
        // A code typed in the name box finds the code; with a code filter beside it, both hold.
        QTest::newRow("code in the name box") << "" << " 104 " << QStringList{"104"};
        QTest::newRow("part of a code in the name box") << "" << "90" << QStringList{"901", "902", "903", "904"};
        QTest::newRow("code in both boxes") << "1" << "04" << QStringList{"041", "104"};
        QTest::newRow("name with a digit") << "" << "100" << QStringList{"901"};
    }
    void filtroDeBancos()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QStringList, codigos);
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO Bancos (CodFebraban, Banco) VALUES ('901', 'Banco 100% Digital'), "
                                                 "('902', 'Banco_Sul'), ('903', 'Banco\\Norte'), ('904', 'Banco d''Oeste')")));
        const std::optional<QList<anexo26::Banco>> bancos = anexo26::consultaBancos(BodyFixture::db(), codigo, nome);
        QVERIFY(bancos);
        QStringList achados;
        for (const anexo26::Banco &b : *bancos) achados << b.codigo;
        QCOMPARE(achados, codigos);
    }

    // Both filters blank: every bank, in code order.
    void semFiltroListaTodos()
    {
        const std::optional<QList<anexo26::Banco>> bancos = anexo26::consultaBancos(BodyFixture::db());
        QVERIFY(bancos);
        QCOMPARE(bancos->size(), BodyFixture::rows(QStringLiteral("SELECT COUNT(*) FROM Bancos")).value(0).value(0).toInt());
        QCOMPARE(bancos->first().descricao(), QStringLiteral("001-Banco do Brasil S.A."));
        for (int i = 1; i < bancos->size(); ++i) QVERIFY(bancos->at(i - 1).codigo < bancos->at(i).codigo);
    }
};
KOVA_TEST_CLASS(TestAnexo26Dados)

#include "test_anexo26.moc"
