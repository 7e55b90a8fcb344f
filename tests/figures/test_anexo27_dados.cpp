// Annex XXVII without windows: the copies from the previous bimester (one transaction, the same
// rows when run twice, the bimester as it was after a failure), the CPF as stored, the look-up
// of whole codes and the refusal of a deletion that the payroll stops.
#include "Anexo27Dados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "Failure.h"
#include "TestClasses.h"

#include <QTest>

using namespace kova;
using namespace kova::anexo27;
using test::BodyFixture;

Q_DECLARE_METATYPE(kova::anexo27::Cadastro)

namespace {
// The stored rows of a register in a period, as "col|col|...", in the table's key order.
QStringList linhas(Cadastro c, const QString &periodo)
{
    static const QList<QPair<Cadastro, QString>> consultas{
        {Cadastro::Lotacao, QStringLiteral("SELECT Codigo, Descricao FROM tabAnexo27Lotacao WHERE BimReferencia = ? ORDER BY Codigo")},
        {Cadastro::NivelFuncional,
         QStringLiteral("SELECT Codigo, Descricao FROM tabAnexo27NivelFuncional WHERE BimReferencia = ? ORDER BY Codigo")},
        {Cadastro::Cargo,
         QStringLiteral("SELECT Codigo, Descricao, CodTipoCargo FROM tabAnexo27Cargo WHERE BimReferencia = ? ORDER BY Codigo")},
        {Cadastro::Pessoal, QStringLiteral("SELECT CPF, Nome, ID, TituloEleitor, IFNULL(DataNascimento, 'nulo'), Sexo, CodGrauInstrucao "
                                           "FROM tabAnexo27Pessoal WHERE BimReferencia = ? ORDER BY CPF")},
        {Cadastro::Folha, QStringLiteral("SELECT idAnexo27, Matricula, CPF, Vinculo, IFNULL(DataAdmissao, 'nulo'), "
                                         "IFNULL(DataAfastamento, 'nulo'), CodCargo, VencimentoBase FROM tabAnexo27Movimento "
                                         "WHERE BimReferencia = ? ORDER BY idAnexo27")},
    };
    QString sql;
    for (const auto &[cadastro, consulta] : consultas)
        if (cadastro == c) sql = consulta;
    QStringList out;
    for (const QVariantList &r : BodyFixture::rows(sql, {periodo})) {
        QStringList cols;
        for (const QVariant &v : r) cols << v.toString();
        out << cols.join(u'|');
    }
    return out;
}

bool insere(const QString &sql) { return BodyFixture::exec(sql); }

// Registers and payroll of bimesters 01 and 02 (02 without positions), and rows of the current
// bimester 03 that a copy replaces.
bool semeia()
{
    return insere(QStringLiteral("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES "
                                 "('L1', 'Escola 1', '200401'), ('L2', 'Escola 2', '200402'), ('L3', 'Escola 3', '200402'), "
                                 "('LX', 'Antiga', '200403')")) &&
           insere(QStringLiteral("INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES "
                                 "('0001', 'Nível 1', '200401'), ('0002', 'Nível 2', '200403')")) &&
           insere(QStringLiteral("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES "
                                 "('C1', 'Professor', '01', '200401'), ('C2', 'Diretor', '02', '200401')")) &&
           insere(QStringLiteral("INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome, ID, TituloEleitor, DataNascimento, Sexo, "
                                 "CodGrauInstrucao) VALUES ('200402', '11144477735', 'Ana', '123', '456', '1970-05-31', 'F', '08'), "
                                 "('200402', '52998224725', 'Bruno', '', '', '1970-02-31', 'M', '10'), "
                                 "('200403', '12345678909', 'Carla', '', '', NULL, 'F', '01')")) &&
           insere(QStringLiteral("INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, "
                                 "DataAfastamento, CodCargo, VencimentoBase) VALUES "
                                 "(7, '200401', 'M1', '11144477735', '1', '2000-03-01', NULL, 'C1', 15000000), "
                                 "(3, '200401', 'M2', '52998224725', '1', '2001-02-30', '2004-01-10', 'C2', 20000000), "
                                 "(9, '200402', 'M9', '11144477735', '2', '2002-01-01', NULL, 'C1', 1), "
                                 "(12, '200403', 'MX', '12345678909', '1', '2003-01-01', NULL, 'C1', 5)"));
}
} // namespace

class TestAnexo27Dados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200403")));
        QVERIFY(semeia());
    }
    void cleanup() { fx.fecha(); }

    // Each register copies the latest earlier bimester that has its rows (the payroll: that has
    // positions), replacing the current bimester's rows; run twice it gives the same rows.
    void copia_data()
    {
        QTest::addColumn<Cadastro>("cadastro");
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("lotação: o bimestre 02") << Cadastro::Lotacao << "200402" << QStringList{"L2|Escola 2", "L3|Escola 3"};
        QTest::newRow("nível: o 01, dois bimestres atrás") << Cadastro::NivelFuncional << "200401" << QStringList{"0001|Nível 1"};
        QTest::newRow("cargo: o 01") << Cadastro::Cargo << "200401" << QStringList{"C1|Professor|01", "C2|Diretor|02"};
        QTest::newRow("pessoal: data inexistente nula")
            << Cadastro::Pessoal << "200402"
            << QStringList{"11144477735|Ana|123|456|1970-05-31|F|08", "52998224725|Bruno|||nulo|M|10"};
        // The payroll of 02 has no positions: the payroll of 01 is taken, numbered after the
        // greatest id left (9), in the order of its ids, with its invalid date as NULL.
        QTest::newRow("folha: o bimestre dos cargos")
            << Cadastro::Folha << "200401"
            << QStringList{"10|M2|52998224725|1|nulo|2004-01-10|C2|20000000", "11|M1|11144477735|1|2000-03-01|nulo|C1|15000000"};
    }
    void copia()
    {
        QFETCH(Cadastro, cadastro);
        QFETCH(QString, origem);
        QFETCH(QStringList, esperadas);
        const CopiaBimestreDecl &decl = anexo27::copia(cadastro);
        bool ok = false;
        QCOMPARE(bimestreOrigem(BodyFixture::db(), decl, QStringLiteral("200403"), &ok), origem);
        QVERIFY(ok);
        QCOMPARE(copiaBimestre(BodyFixture::db(), decl, origem, QStringLiteral("200403")), int(esperadas.size()));
        const QStringList uma = linhas(cadastro, QStringLiteral("200403"));
        QCOMPARE(uma, esperadas);
        // Twice: the same rows (the payroll's ids go on from the greatest left once the
        // bimester's own rows went, so they come out the same too).
        QCOMPARE(copiaBimestre(BodyFixture::db(), decl, origem, QStringLiteral("200403")), int(esperadas.size()));
        QCOMPARE(linhas(cadastro, QStringLiteral("200403")), esperadas);
        // The source bimester is left as it was.
        QCOMPARE(linhas(cadastro, origem).size(), esperadas.size());
    }

    // A copy that fails midway leaves the current bimester as it was.
    void copiaFalhaMantemBimestre_data()
    {
        QTest::addColumn<Cadastro>("cadastro");
        QTest::addColumn<QString>("origem");
        QTest::newRow("lotação") << Cadastro::Lotacao << "200402";
        QTest::newRow("pessoal") << Cadastro::Pessoal << "200402";
        QTest::newRow("folha") << Cadastro::Folha << "200401";
    }
    void copiaFalhaMantemBimestre()
    {
        QFETCH(Cadastro, cadastro);
        QFETCH(QString, origem);
        const QStringList antes = linhas(cadastro, QStringLiteral("200403"));
        QVERIFY(!antes.isEmpty());
        // The second row copied is refused.
        QVERIFY(BodyFixture::exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON ") + tabela(cadastro) +
                                  QStringLiteral(" WHEN (SELECT COUNT(*) FROM ") + tabela(cadastro) +
                                  QStringLiteral(" WHERE BimReferencia = '200403') >= 1 BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        Err().clear();
        QCOMPARE(copiaBimestre(BodyFixture::db(), anexo27::copia(cadastro), origem, QStringLiteral("200403")), -1);
        QCOMPARE(Err().description, QStringLiteral("O registro não atende às regras do banco de dados."));
        QCOMPARE(linhas(cadastro, QStringLiteral("200403")), antes);
    }

    // No earlier bimester: nothing to copy from.
    void semBimestreAnterior()
    {
        bool ok = false;
        QCOMPARE(bimestreOrigem(BodyFixture::db(), anexo27::copia(Cadastro::Cargo), QStringLiteral("200401"), &ok), QString());
        QVERIFY(ok);
        // The payroll's source follows the positions, whatever the earlier payroll holds.
        QVERIFY(BodyFixture::exec(QStringLiteral("DELETE FROM tabAnexo27Cargo")));
        QCOMPARE(bimestreOrigem(BodyFixture::db(), anexo27::copia(Cadastro::Folha), QStringLiteral("200403"), &ok), QString());
        QCOMPARE(linhasNoBimestre(BodyFixture::db(), anexo27::copia(Cadastro::Folha), QStringLiteral("200401")), 2);
    }

    // A typed CPF is stored as its 11 digits however it was punctuated; anything else is refused,
    // never stored empty.
    void cpf_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado"); // "recusado": refused
        QTest::newRow("só dígitos") << "11144477735" << "11144477735";
        QTest::newRow("máscara inteira") << "111.444.777-35" << "11144477735";
        QTest::newRow("máscara em parte") << "111.444777-35" << "11144477735";
        QTest::newRow("espaços") << " 111 444 777 35 " << "11144477735";
        QTest::newRow("barra") << "111444777/35" << "11144477735";
        QTest::newRow("em branco") << "   " << "";
        QTest::newRow("dígito errado") << "111.444.777-36" << "recusado";
        QTest::newRow("curto") << "1114447773" << "recusado";
        QTest::newRow("máscara incompleta") << "111.444.777-3_" << "recusado";
        QTest::newRow("letras") << "111.444.777-3a" << "recusado";
        QTest::newRow("dígitos iguais") << "000.000.000-00" << "recusado";
        QTest::newRow("CNPJ") << "11.222.333/0001-81" << "recusado";
    }
    void cpf()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QCOMPARE(cpfDigitos(digitado).value_or(QStringLiteral("recusado")), guardado);
    }

    void codigoDoNivel_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");
        QTest::newRow("um dígito") << "7" << "0007";
        QTest::newRow("três") << " 123" << "0123";
        QTest::newRow("quatro") << "0007" << "0007";
        QTest::newRow("letras") << "A1" << "00A1";
    }
    void codigoDoNivel()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QCOMPARE(codigoNivel(digitado), guardado);
    }

    // Look-ups compare the whole trimmed code: codes of 4, 6 and 8 characters that share their
    // beginnings are told apart, and a code of another bimester is not found.
    void codigoInteiro_data()
    {
        QTest::addColumn<Cadastro>("cadastro");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("achado"); // description, "" for none
        QTest::newRow("cargo de 4") << Cadastro::Cargo << "1234" << "Quatro";
        QTest::newRow("cargo de 6") << Cadastro::Cargo << "123456" << "Seis";
        QTest::newRow("cargo de 8") << Cadastro::Cargo << "12345678" << "Oito";
        QTest::newRow("cargo de 5: nenhum") << Cadastro::Cargo << "12345" << "";
        QTest::newRow("cargo de 10 com brancos") << Cadastro::Cargo << " 1234567890 " << "Dez";
        QTest::newRow("cargo de outro bimestre") << Cadastro::Cargo << "C1" << "";
        QTest::newRow("lotação de 4") << Cadastro::Lotacao << "ESC1" << "Escola Um";
        QTest::newRow("lotação de 8, sem caixa") << Cadastro::Lotacao << "esc10000" << "Escola Dez Mil";
        QTest::newRow("lotação de 6: nenhuma") << Cadastro::Lotacao << "ESC100" << "";
        QTest::newRow("nível de 4") << Cadastro::NivelFuncional << "0002" << "Nível 2";
        QTest::newRow("nível sem zeros: nenhum") << Cadastro::NivelFuncional << "2" << "";
        QTest::newRow("pessoa pelo CPF com máscara") << Cadastro::Pessoal << "123.456.789-09" << "Carla";
        QTest::newRow("pessoa de outro bimestre") << Cadastro::Pessoal << "11144477735" << "";
    }
    void codigoInteiro()
    {
        QFETCH(Cadastro, cadastro);
        QFETCH(QString, digitado);
        QFETCH(QString, achado);
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES "
                                      "('1234', 'Quatro', '01', '200403'), ('123456', 'Seis', '01', '200403'), "
                                      "('12345678', 'Oito', '01', '200403'), ('1234567890', 'Dez', '01', '200403')")));
        QVERIFY(insere(QStringLiteral("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES "
                                      "('ESC1', 'Escola Um', '200403'), ('ESC10000', 'Escola Dez Mil', '200403')")));
        bool ok = false;
        const std::optional<Registro> r = procura(BodyFixture::db(), cadastro, QStringLiteral("200403"), digitado, &ok);
        QVERIFY(ok);
        QCOMPARE(r ? r->descricao : QString(), achado);
    }

    void textoDaRecusa()
    {
        QCOMPARE(recusaExclusao(Cadastro::Pessoal, QStringLiteral("200401")),
                 QStringLiteral("Não é possível excluir a Pessoa, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF.\n"
                                "Folha de Pagamento do bimestre 01/2004."));
        QVERIFY(recusaExclusao(Cadastro::Cargo, QStringLiteral("200402")).startsWith(QStringLiteral("Não é possível excluir o Cargo,")));
    }
};

KOVA_TEST_CLASS(TestAnexo27Dados)
#include "test_anexo27_dados.moc"
