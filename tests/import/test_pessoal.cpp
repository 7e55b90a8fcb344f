// The payroll import of annex XXVII: the rows written into the four registers and the payroll
// (codes that link, amounts in the regional form), the checks with their texts in the log, the
// links repeated in the file refused before anything is written, and the failures that undo the
// whole import. Then the window, opened from the import menu.
#include "DataGrid.h"
#include "FileDialogs.h"
#include "Gerador.h"
#include "ImportFixture.h"
#include "JanelasImportacao.h"
#include "JanelasRegistros.h"
#include "Money.h"
#include "MenuTeste.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmAnexo27.h"
#include "frmImportacao.h"
#include "frmMenu.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
const QString kCpf1 = QStringLiteral("11144477735");
const QString kCpf2 = QStringLiteral("52998224725");
const QString kCpf3 = QStringLiteral("12345678909");

QByteArray folha(const QByteArrayList &detalhes, char indicador = ' ')
{
    return arquivo(cabecalho(QStringLiteral("PESSOAL"), kPeriodo, QStringLiteral("P001"), indicador), detalhes);
}

// The log's refusals, each as its text (the line number included).
QStringList recusas()
{
    // Splits the payroll log at CRLF and keeps, for each non-empty line, the text after " - Erro :
    // ". A line without that marker would add an empty entry, so a comparison against the expected
    // list also shows unexpected log lines.
    QStringList out;
    for (const QString &l : ImportFixture::log(Anexo::Pessoal).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        out << l.section(QStringLiteral(" - Erro : "), 1);
    return out;
}

} // namespace

// Each slot builds its own ImportFixture, so no rows or log carry over from one test to the next.
class TestePessoal : public QObject {
    Q_OBJECT
private slots:
    // Registers, person and link: the link names the registers' codes; unknown codes and
    // situations are stored empty; amounts are read in the regional form, not as cents.
    void gravaFolha()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        QVERIFY(f.sql("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('L9', 'Antiga', '200401')"));
        // Amounts are stored as raw values of ten-thousandths of a unit. Traced through the
        // expected row: "1234" gives 12340000, "-10,5" gives -105000, blanks give 0, and
        // "2.000.000,01" gives 20000000100. The first link's defaults show the same rule, with
        // 1234,56 stored as 12345600.
        auto outro = vinculo(kCpf1, QStringLiteral("M2"), QStringLiteral("02"), {"1234", "-10,5", "", "", "2.000.000,01"});
        // Situation "4" is unknown and is stored empty ("-" in the second expected row), and the
        // line is still taken.
        outro.texto(lei::pessoal::vinculo::Situacao, QStringLiteral("4")).texto(lei::pessoal::vinculo::Cargo, QStringLiteral("C7"));
        // 31/02/2004 is an impossible leave date. It is stored empty without a log entry, unlike
        // the bad admission date in criticas, which refuses its line.
        outro.texto(lei::pessoal::vinculo::Lotacao, QStringLiteral("L9")).texto(lei::pessoal::vinculo::Afastamento, QStringLiteral("31/02/2004"));
        // The file has six detail lines (position, workplace, level, person and two links), and
        // all six are written, so gravadas is 6.
        const Resultado r = f.importa(Anexo::Pessoal, folha({cargo(QStringLiteral("C1")), lotacao(QStringLiteral("L1")),
                                                              nivel(QStringLiteral("12")), pessoa(kCpf1), vinculo(kCpf1), outro}));
        QCOMPARE(int(r.fim), int(Resultado::Fim::Sucesso));
        QCOMPARE(r.gravadas, 6);
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT Codigo, Descricao, CodTipoCargo FROM tabAnexo27Cargo WHERE BimReferencia = '200402'")),
                 QStringList{"C1|Professor|01"});
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT Codigo FROM tabAnexo27NivelFuncional WHERE BimReferencia = '200402'")), QStringList{"12"});
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT CPF, Nome, ID, TituloEleitor, DataNascimento, Sexo, CodGrauInstrucao "
                                    "FROM tabAnexo27Pessoal WHERE BimReferencia = '200402'")),
                 QStringList{kCpf1 + "|Maria da Conceição|1234567|998877|1970-05-12|F|07"});
        // idAnexo27 numbers the links 1 and 2 in file order; "-" is how comoTexto shows an empty
        // column.
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT idAnexo27, Matricula, CPF, Vinculo, DataAdmissao, DataAfastamento, CodCargo, "
                                    "CodNivelFuncional, CodLotacao, CodFormaIngresso, CodFormaAfastamento, SituacaoFuncional, "
                                    "VencimentoBase, TotalOutrasVantagens, INSS, IRRF, TotalOutrosDescontos "
                                    "FROM tabAnexo27Movimento WHERE BimReferencia = '200402' ORDER BY idAnexo27")),
                 (QStringList{"1|M1|" + kCpf1 + "|01|1995-03-01|-|C1|12|L1|01|-|1|12345600|1000000|1100000|0|55000",
                              "2|M2|" + kCpf1 + "|02|1995-03-01|-|-|12|L9|01|-|-|12340000|-105000|0|0|20000000100"}));
        // An empty log proves that the unknown codes, the unknown situation and the impossible
        // leave date are all stored silently.
        QVERIFY(ImportFixture::log(Anexo::Pessoal).isEmpty());
    }

    // Each check with its text, in the log with the line number; the line is not written.
    void criticas_data()
    {
        // preparo holds SQL run before the import, linha is the detail line under test, texto is
        // its one expected log text, and tabela is the table that line would go to.
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QByteArray>("linha");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("tabela");
        // Storing kCpf2 in bimester 200401 lets the link rows pass the person lookup, so each of
        // them reaches the later check it targets.
        const QString pessoaDeOutroBim = "INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome) VALUES ('200401', '" + kCpf2 + "', 'X')";
        QTest::newRow("position without code") << QStringList() << cargo(QString()).bytes() << "Código do Cargo em Branco :  Linha 4"
                                               << "tabAnexo27Cargo";
        QTest::newRow("position without description") << QStringList() << cargo(QStringLiteral("C2"), QString()).bytes()
                                                      << "Descrição do Cargo em Branco :  Linha 4" << "tabAnexo27Cargo";
        QTest::newRow("position of an unknown kind") << QStringList() << cargo(QStringLiteral("C2"), QStringLiteral("Vigia"), QStringLiteral("99")).bytes()
                                                     << "Código do Tipo Cargo Inválido :  Linha 4" << "tabAnexo27Cargo";
        QTest::newRow("workplace without code") << QStringList() << lotacao(QString()).bytes() << "Código da Lotação em Branco :  Linha 4"
                                                << "tabAnexo27Lotacao";
        QTest::newRow("workplace without description") << QStringList() << lotacao(QStringLiteral("L2"), QString()).bytes()
                                                       << "Descrição da Lotação em Branco :  Linha 4" << "tabAnexo27Lotacao";
        QTest::newRow("level without code") << QStringList() << nivel(QString()).bytes()
                                            << "Código do Nível Funcional em Branco :  Linha 4" << "tabAnexo27NivelFuncional";
        QTest::newRow("level without description") << QStringList() << nivel(QStringLiteral("7"), QString()).bytes()
                                                   << "Descrição do Nível Funcional em Branco :  Linha 4" << "tabAnexo27NivelFuncional";
        // This CPF differs from kCpf1 only in its last digit, and that alone makes it invalid.
        QTest::newRow("person with a bad CPF") << QStringList() << pessoa(QStringLiteral("11144477736")).bytes()
                                               << "CPF Inválido :  Linha 4" << "tabAnexo27Pessoal";
        // The punctuation is not stripped: a masked form of kCpf1 is refused as invalid.
        QTest::newRow("person with a masked CPF") << QStringList() << pessoa(QStringLiteral("111.444.777-35")).bytes()
                                                  << "CPF Inválido :  Linha 4" << "tabAnexo27Pessoal";
        // Only a person in the import's own bimester, 200402, is a duplicate;
        // pessoasDeOutroBimestre shows that a person stored in 200401 is taken again.
        QTest::newRow("person already in the bimester")
            << QStringList{"INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome) VALUES ('200402', '" + kCpf2 + "', 'X')"}
            << pessoa(kCpf2).bytes() << "CPF Já Cadastrado :  Linha 4" << "tabAnexo27Pessoal";
        // The bimester's rows kept ("No" to the delete question): a code stored before is refused
        // as a person already there is, whatever its case.
        QTest::newRow("position already in the bimester")
            << QStringList{"INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('c5', 'Vigia', '04', '200402')"}
            << cargo(QStringLiteral("C5")).bytes() << "Código do Cargo Já Cadastrado :  Linha 4" << "tabAnexo27Cargo";
        // Stored in the same case as the file's code; the position row above shows that case does
        // not matter either way.
        QTest::newRow("workplace already in the bimester")
            << QStringList{"INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('L2', 'Escola', '200402')"}
            << lotacao(QStringLiteral("L2")).bytes() << "Código da Lotação Já Cadastrado :  Linha 4" << "tabAnexo27Lotacao";
        QTest::newRow("level already in the bimester")
            << QStringList{"INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES ('7', 'Nível', '200402')"}
            << nivel(QStringLiteral("7")).bytes() << "Código do Nível Funcional Já Cadastrado :  Linha 4" << "tabAnexo27NivelFuncional";
        QTest::newRow("person without name") << QStringList() << pessoa(kCpf2, QString()).bytes()
                                             << "Nome da Pessoa em Branco :  Linha 4" << "tabAnexo27Pessoal";
        QTest::newRow("link with a bad CPF") << QStringList() << vinculo(QStringLiteral("00000000000")).bytes()
                                             << "CPF Inválido :  Linha 4" << "tabAnexo27Movimento";
        // No preparo stores kCpf3, and the file's only person is kCpf1, so the link's CPF is valid
        // but has no person.
        QTest::newRow("link of a person of no bimester") << QStringList() << vinculo(kCpf3).bytes()
                                                         << "CPF Não Cadastrado em Pessoal:  Linha 4" << "tabAnexo27Movimento";
        QTest::newRow("link without registration") << QStringList{pessoaDeOutroBim} << vinculo(kCpf2, QString()).bytes()
                                                   << "Matrícula em Branco:  Linha 4" << "tabAnexo27Movimento";
        QTest::newRow("link without link") << QStringList{pessoaDeOutroBim} << vinculo(kCpf2, QStringLiteral("M5"), QString()).bytes()
                                           << "Vínculo em Branco:  Linha 4" << "tabAnexo27Movimento";
        // Only the admission date refuses a line for an impossible day; the leave date in
        // gravaFolha is stored empty instead.
        QTest::newRow("link with a bad admission date")
            << QStringList{pessoaDeOutroBim}
            << vinculo(kCpf2, QStringLiteral("M5"), QStringLiteral("01"), {"1,00", "", "", "", ""}, QStringLiteral("32/01/2000")).bytes()
            << "Data Inválida:  Linha 4" << "tabAnexo27Movimento";
        // The stored registration is "m5" and the file's is "M5", so the repeat check across the
        // bimester ignores case.
        QTest::newRow("link already in the bimester")
            << QStringList{pessoaDeOutroBim, "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo) "
                                            "VALUES (40, '200402', 'm5', '" + kCpf2 + "', '01')"}
            << vinculo(kCpf2, QStringLiteral("M5")).bytes() << "Matrícula, CPF e Vínculo já cadastrados no bimestre:  Linha 4"
            << "tabAnexo27Movimento";
    }
    void criticas()
    {
        QFETCH(QStringList, preparo);
        QFETCH(QByteArray, linha);
        QFETCH(QString, texto);
        QFETCH(QString, tabela);
        ImportFixture f;
        QVERIFY(f.ok());
        // The preparo rows go in before counting, so antes includes them; for the "already in the
        // bimester" rows it is 1.
        for (const QString &s : preparo) QVERIFY(f.sql(s));
        const int antes = f.conta(tabela);
        // Line 2 and 3 are good, line 4 is the one checked, line 5 is good again.
        const Resultado r = f.importa(Anexo::Pessoal, folha({cargo(QStringLiteral("C1")), pessoa(kCpf1), linha, lotacao(QStringLiteral("L1"))}));
        QCOMPARE(int(r.fim), int(Resultado::Fim::ComRecusas));
        QCOMPARE(r.recusadas, 1);
        QCOMPARE(r.gravadas, 3);
        QCOMPARE(recusas(), QStringList{texto});
        QVERIFY(ImportFixture::log(Anexo::Pessoal).contains(QStringLiteral("] - Arquivo : PESSOAL - Num. Linha : 4 - Erro : ")));
        // The good lines write one row each to Cargo, Pessoal and Lotacao, so those tables grow by
        // one and NivelFuncional and Movimento stay as they were. For example, "position without
        // code" goes from 0 to 1 through C1, and "position already in the bimester" goes from 1 to
        // 2.
        QCOMPARE(f.conta(tabela), antes + (tabela == QLatin1String("tabAnexo27Cargo") || tabela == QLatin1String("tabAnexo27Pessoal") ||
                                                   tabela == QLatin1String("tabAnexo27Lotacao")
                                               ? 1
                                               : 0));
    }

    // An amount holds digits, commas, points and at most one sign, padded with blanks: any other
    // character (a letter O typed for a zero) refuses the line, logged with its number, and the
    // import does not end as a success; a blank amount is 0.
    void valores_data()
    {
        // campo indexes the link's five amounts in file order: base pay, other gains, INSS, IRRF
        // and other deductions. It matches the column list in valores and the field names in the
        // refusal texts.
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("recusa"); // "" when the line is taken
        QTest::addColumn<qint64>("gravado");
        // The field name is put in front of this text, so each refusal names the amount that
        // failed.
        const QString invalido = QStringLiteral(" com caracteres inválidos (somente algarismos, vírgula, ponto e o sinal são aceitos):  Linha 4");
        // The leading blanks are allowed padding; only the letter O refuses the line.
        QTest::newRow("letter O for a zero") << 0 << "        O02,41" << "Vencimento Base" + invalido << qint64(0);
        QTest::newRow("letter in other gains") << 1 << "12a,00" << "Outras Vantagens" + invalido << qint64(0);
        QTest::newRow("currency sign") << 2 << "R$ 10,00" << "INSS" + invalido << qint64(0);
        QTest::newRow("blank inside") << 3 << "1 000,00" << "IRRF" + invalido << qint64(0);
        QTest::newRow("two commas") << 4 << "1,000,00" << "Outros Descontos" + invalido << qint64(0);
        QTest::newRow("two signs") << 0 << "--12,00" << "Vencimento Base" + invalido << qint64(0);
        // A blank amount is taken and stored as 0, not refused.
        QTest::newRow("blank") << 1 << "" << "" << qint64(0);
        // Points group thousands and the comma marks the decimals, so "1.234,56" is 123456 cents.
        QTest::newRow("grouped") << 0 << "1.234,56" << "" << Money::fromCents(123456).raw();
        // A trailing minus sign makes the amount negative.
        QTest::newRow("negative, sign after") << 1 << "10,50-" << "" << -Money::fromCents(1050).raw();
        QTest::newRow("whole units") << 2 << "7" << "" << Money::fromUnits(7).raw();
    }
    void valores()
    {
        QFETCH(int, campo);
        QFETCH(QString, valor);
        QFETCH(QString, recusa);
        QFETCH(qint64, gravado);
        ImportFixture f;
        QVERIFY(f.ok());
        // The other amounts get harmless defaults: base pay "1,00" unless campo 0 replaces it, and
        // blanks elsewhere.
        std::array<const char *, 5> valores = {"1,00", "", "", "", ""};
        // texto must outlive the importa call, because valores keeps only a pointer into its
        // bytes.
        const QByteArray texto = valor.toLatin1();
        valores[size_t(campo)] = texto.constData();
        // The person comes first so the link finds its CPF earlier in the file; when the link is
        // refused, only that line is lost.
        const Resultado r =
            f.importa(Anexo::Pessoal, folha({pessoa(kCpf1), cargo(QStringLiteral("C1")), vinculo(kCpf1, QStringLiteral("M1"), QStringLiteral("01"), valores)}));
        const char *colunas[] = {"VencimentoBase", "TotalOutrasVantagens", "INSS", "IRRF", "TotalOutrosDescontos"};
        // Reads only the column of the amount under test, so an accepted line yields one row with
        // one value.
        const auto linhas = f.linhas(QStringLiteral("SELECT %1 FROM tabAnexo27Movimento").arg(QLatin1String(colunas[campo])));
        if (recusa.isEmpty()) {
            QCOMPARE(int(r.fim), int(Resultado::Fim::Sucesso));
            QCOMPARE(recusas(), QStringList());
            QCOMPARE(linhas.size(), 1);
            // gravado is the raw stored value, in the same ten-thousandths as the rows in
            // gravaFolha.
            QCOMPARE(linhas[0][0].toLongLong(), gravado);
        } else {
            QCOMPARE(int(r.fim), int(Resultado::Fim::ComRecusas));
            QCOMPARE(r.recusadas, 1);
            QCOMPARE(recusas(), QStringList{recusa});
            QVERIFY(linhas.isEmpty());
            // The person from the same file is still stored, so a bad amount drops only its own
            // link line.
            QCOMPARE(f.conta(QStringLiteral("tabAnexo27Pessoal")), 1);
        }
    }

    // The header's kind is taken trimmed and in capitals: "pessoal" is a payroll file.
    void tipoDoCabecalho_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("capitals") << "PESSOAL" << true;
        QTest::newRow("small letters") << "pessoal" << true;
        QTest::newRow("mixed, padded") << " Pessoal" << true;
        QTest::newRow("another word") << "pessoais" << false;
        QTest::newRow("another kind") << "EMPENHO" << false;
    }
    void tipoDoCabecalho()
    {
        QFETCH(QString, tipo);
        QFETCH(bool, aceito);
        // Each case builds a file whose header carries only the kind under test; the period and
        // P001 match what is expected.
        const QByteArray dados = arquivo(cabecalho(tipo, kPeriodo, QStringLiteral("P001")), {pessoa(kCpf1)});
        // verificaArquivo checks the header alone against the payroll definition, period and P001,
        // without touching the fixture's database.
        const auto a = verificaArquivo(dados, esperado(definicao(Anexo::Pessoal), kPeriodo, QStringLiteral("P001")));
        QCOMPARE(int(a.recusa), int(aceito ? Recusa::Nenhuma : Recusa::TipoArquivo));
        // The message is checked only on refusal; an accepted header has no text to compare.
        if (!aceito) QCOMPARE(a.mensagem, QStringLiteral("O Arquivo selecionado não contém dados de pessoal."));
        // The other kinds are compared as written.
        const auto receita = verificaArquivo(arquivo(cabecalho(QStringLiteral("receita"), kPeriodo, QStringLiteral("P001")),
                                                     {Linha('1')}),
                                             esperado(definicao(Anexo::Receita), kPeriodo, QStringLiteral("P001")));
        // A lowercase "receita" is refused, so the trimming and capitals apply to the payroll kind
        // only.
        QCOMPARE(int(receita.recusa), int(Recusa::TipoArquivo));
    }

    // Links that repeat one registration, CPF and link in the file are all refused and logged
    // before any line is written; the other lines go in.
    void vinculosRepetidos()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        const Resultado r = f.importa(Anexo::Pessoal, folha({cargo(QString()), pessoa(kCpf1), pessoa(kCpf2), vinculo(kCpf1),
                                                              vinculo(kCpf2), vinculo(kCpf1, QStringLiteral("m1")),
                                                              vinculo(kCpf1, QStringLiteral("M1"), QStringLiteral("02"))}));
        QCOMPARE(int(r.fim), int(Resultado::Fim::ComRecusas));
        QCOMPARE(r.recusadas, 3);
        QCOMPARE(recusas(), (QStringList{"Matrícula, CPF e Vínculo repetidos no arquivo (linhas 5, 7):  Linha 5",
                                         "Matrícula, CPF e Vínculo repetidos no arquivo (linhas 5, 7):  Linha 7",
                                         "Código do Cargo em Branco :  Linha 2"}));
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT Matricula, CPF, Vinculo FROM tabAnexo27Movimento ORDER BY idAnexo27")),
                 (QStringList{"M1|" + kCpf2 + "|01", "M1|" + kCpf1 + "|02"}));
    }

    // A link is taken when its person came earlier in the file or is stored in any bimester;
    // the persons of bimester 01 are taken again in bimester 02.
    void pessoasDeOutroBimestre()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // kCpf1 and kCpf2 are stored only in bimester 200401, bound through the placeholders in
        // order.
        QVERIFY(f.sql("INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome) VALUES ('200401', ?, 'Ana'), ('200401', ?, 'Bia')",
                      {kCpf1, kCpf2}));
        const Resultado r = f.importa(Anexo::Pessoal, folha({vinculo(kCpf2, QStringLiteral("M2")), vinculo(kCpf3, QStringLiteral("M3")),
                                                              pessoa(kCpf1), pessoa(kCpf2), pessoa(kCpf3)}));
        QCOMPARE(recusas(), QStringList{"CPF Não Cadastrado em Pessoal:  Linha 3"});
        QCOMPARE(r.gravadas, 4);
        QCOMPARE(f.conta(QStringLiteral("tabAnexo27Pessoal")), 3);
    }

    // A failure undoes everything: a position or level repeated in the file fails the import,
    // told in the program's words, and it is rolled back with the deletion asked for.
    void falhaDesfazTudo_data()
    {
        QTest::addColumn<bool>("excluir");
        QTest::addColumn<QByteArrayList>("linhas");
        QTest::addColumn<QString>("falha");
        QTest::newRow("position twice in the file, after Yes")
            << true << QByteArrayList{pessoa(kCpf1), cargo(QStringLiteral("C1")), cargo(QStringLiteral("c1"))}
            << "Linha 4: Código do Cargo c1 repetido no arquivo (linha 3).";
        // The repeat is found on the code alone; the second level's different description does not
        // matter.
        QTest::newRow("level twice in the file, after No")
            << false << QByteArrayList{nivel(QStringLiteral("12")), pessoa(kCpf1), nivel(QStringLiteral("12"), QStringLiteral("Outro"))}
            << "Linha 4: Código do Nível Funcional 12 repetido no arquivo (linha 2).";
    }
    void falhaDesfazTudo()
    {
        QFETCH(bool, excluir);
        QFETCH(QByteArrayList, linhas);
        QFETCH(QString, falha);
        ImportFixture f;
        QVERIFY(f.ok());
        // Rows stored before the import are what a rollback must restore, whichever answer is
        // given to the delete question.
        QVERIFY(f.sql("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('C5', 'Vigia', '04', '200402')"));
        QVERIFY(f.sql("INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome) VALUES ('200402', ?, 'Ana')", {kCpf2}));
        // excluir answers the delete question, so the Yes case deletes C5 and kCpf2 before the
        // failing lines run.
        const Resultado r = f.importa(Anexo::Pessoal, folha(linhas), excluir);
        QCOMPARE(int(r.fim), int(Resultado::Fim::Fatal));
        QCOMPARE(r.falha, falha);
        // The person line before the repeat was processed, yet nothing counts as written once the
        // import fails.
        QCOMPARE(r.gravadas, 0);
        // C5 is back even after the Yes deletion, so the rollback also undoes the deletion, not
        // only the new rows.
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT Codigo FROM tabAnexo27Cargo")), QStringList{"C5"});
        QCOMPARE(ImportFixture::comoTexto(f.linhas("SELECT CPF FROM tabAnexo27Pessoal")), QStringList{kCpf2});
    }

    // A file whose only line after the header is the trailer imports nothing and succeeds.
    void soOFinal()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // An empty list yields the header and, as the test's comment says, the trailer line only.
        const QByteArray dados = folha({});
        const auto a = verificaArquivo(dados, esperado(definicao(Anexo::Pessoal), kPeriodo, QStringLiteral("P001")));
        // An empty payroll passes the header check; it is not refused as a file without data.
        QCOMPARE(int(a.recusa), int(Recusa::Nenhuma));
        const Resultado r = f.importa(Anexo::Pessoal, dados);
        QCOMPARE(int(r.fim), int(Resultado::Fim::Sucesso));
        QCOMPARE(r.gravadas, 0);
    }
};

// The window from the import menu: text files only, the import with its log, the delete question.
class TesteJanelaPessoal : public QObject {
    Q_OBJECT
    std::unique_ptr<ImportFixture> f;
    // The menu window under test. cleanup resets it before the fixture, so the window closes while
    // its database is still there.
    std::unique_ptr<frmMenu> m;

    // Answers the open-file dialog with caminho only when it carries the payroll title; any other
    // dialog gets an empty path. It also records the filter offered when filtro is given.
    void escolhe(frmImportacao &j, const QString &caminho, QString *filtro = nullptr)
    {
        setOpenFileAnswerer([&](const QString &t, const QString &, const QString &fl) {
            if (filtro) *filtro = fl;
            return t == QStringLiteral("Localizar arquivo de dados de Pessoal") ? caminho : QString();
        });
        QTest::mouseClick(j.cmdAbrir, Qt::LeftButton);
        // Clears the answerer before returning, because its lambda refers to caminho and filtro,
        // which end with this call.
        setOpenFileAnswerer({});
    }

private slots:
    void init()
    {
        f = std::make_unique<ImportFixture>();
        QVERIFY(f->ok());
        QVERIFY(preparaMenu({QStringLiteral("28")}));
        // Drops any modal scripts left queued, so each test's dialogs meet only its own scripts.
        clearModalScripts();
        // The shell, import and register windows are registered before the menu is built, so its
        // items can open them.
        registraJanelasShell();
        registraJanelasImportacao();
        registraJanelasRegistros();
        m = std::make_unique<frmMenu>();
        QVERIFY(abreMenu(*m));
        // Clears messages from fixture and menu setup, so texts() later holds only what the test
        // itself caused.
        f->mensagens.clear();
    }
    void cleanup()
    {
        m.reset();
        // Removes the import window's entry so the next test opens a fresh one.
        WindowRegistry::remove(QStringLiteral("frmImpAnexo27Pessoal"));
        // Every modal dialog that ran during the test had a queued script; an unanswered one would
        // show up here.
        QCOMPARE(unscriptedModalRuns(), 0);
        // Puts back an opener that accepts any path, because importaPeloMenu installs one that
        // writes to its own local list.
        setDocumentOpener([](const QString &, bool) { return true; });
        f.reset();
    }

    void importaPeloMenu()
    {
        // 200 bytes of 'x' under an .mdb name stand for a database file the window must not read.
        const QString banco = f->escreve(QStringLiteral("outro.mdb"), QByteArray(200, 'x'));
        const QString caminho = f->escreve(QStringLiteral("folha.TXT"),
                                           folha({cargo(QStringLiteral("C1")), pessoa(kCpf1), vinculo(kCpf1), vinculo(kCpf3)}));
        QStringList abertos;
        setDocumentOpener([&](const QString &p, bool) {
            abertos << p;
            return true;
        });
        bool rodou = false;
        // The script runs when the import window opens modally from the menu item below, and it
        // drives the whole dialog before it closes.
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            rodou = true;
            QCOMPARE(j.objectName(), QStringLiteral("frmImpAnexo27Pessoal"));
            QCOMPARE(j.windowTitle(), QStringLiteral("Importação de dados Anexo XXVII - Informações do FUNDEF"));
            // A database is not examined: nothing is shown and the button stays off.
            QString filtro;
            // The answerer returns the database's path, yet the window shows no message and leaves
            // Ok off.
            escolhe(j, banco, &filtro);
            QVERIFY(!filtro.contains(QStringLiteral("mdb")));
            QVERIFY(f->mensagens.texts().isEmpty());
            QVERIFY(!j.cmdOk->isEnabled());
            escolhe(j, caminho);
            // lblTotal reads 5 for this file with four detail lines.
            QCOMPARE(j.lblTotal->text(), QStringLiteral("5"));
            QVERIFY(j.cmdOk->isEnabled());
            f->mensagens.answerYes(); // open the log
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            // Again: the bimester holds payroll rows, so the delete question comes first.
            f->mensagens.answerYes();
            f->mensagens.answerNo();
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
        });
        m->item(QStringLiteral("mnuImportacao"), 26)->trigger();
        QVERIFY(rodou);
        const QString log = f->inst.file(QStringLiteral("PE022004.LOG"));
        // Only the first import opens the log; the log is named PE022004.LOG.
        QCOMPARE(abertos, QStringList{log});
        QCOMPARE(f->mensagens.texts().at(0), QStringLiteral("Ocorreu um problema na importação, porém alguns registros já foram salvos.\n"
                                                            "Verifique o(s) erro(s) no arquivo ") +
                                                 QDir::toNativeSeparators(log) + QStringLiteral(". Deseja abrí-lo ? "));
        QCOMPARE(f->mensagens.texts().at(1), QStringLiteral("Já existem dados deste movimento gravados no banco.\n"
                                                            "Deseja excluir todos os registros do bimestre?"));
        // After the delete and the second import, the bimester holds one link and one position,
        // not two of each.
        QCOMPARE(f->conta(QStringLiteral("tabAnexo27Movimento")), 1);
        QCOMPARE(f->conta(QStringLiteral("tabAnexo27Cargo")), 1);
        QCOMPARE(recusas(), (QStringList{"CPF Não Cadastrado em Pessoal:  Linha 5", "CPF Não Cadastrado em Pessoal:  Linha 5"}));
        QCOMPARE(f->mensagens.unexpectedQuestions(), 0);

        // The payroll window shows the imported link with its person, position and totals.
        m->item(QStringLiteral("mnuAnexo27"), 1)->trigger();
        QMdiSubWindow *s = moldura(*m, QStringLiteral("frmAnexo27"));
        QVERIFY(s);
        auto *folha = qobject_cast<frmAnexo27 *>(s->widget());
        QVERIFY(folha);
        DataGrid *g = folha->grade(0);
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, frmAnexo27::Matricula), QStringLiteral("M1"));
        QCOMPARE(g->text(0, frmAnexo27::Nome), QStringLiteral("Maria da Conceição"));
        QCOMPARE(g->text(0, frmAnexo27::Cargo), QStringLiteral("Professor"));
        // The total shows the single link's base pay in regional form: 1.234,56, stored raw as
        // 12345600.
        QCOMPARE(folha->lblTotal[0]->text(), QStringLiteral("1.234,56"));
    }

    // A failure that the file causes (a position repeated) keeps the file's advice.
    void falhaDoArquivo()
    {
        const QString caminho = f->escreve(QStringLiteral("folha.txt"), folha({cargo(QStringLiteral("C1")), cargo(QStringLiteral("C1"))}));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
        });
        m->item(QStringLiteral("mnuImportacao"), 26)->trigger();
        // The failure message has four lines, which are checked one by one; the first three are
        // fixed texts and the last is the failure found in the file.
        const QStringList linhas = f->mensagens.lastText().split(u'\n');
        QVERIFY2(linhas.size() == 4, qPrintable(f->mensagens.lastText()));
        QCOMPARE(linhas[0], QStringLiteral("Erro ao tentar importar Registros."));
        QCOMPARE(linhas[1], QStringLiteral("Verifique o arquivo de importação e confira se os dados estão de acordo com o layout."));
        QCOMPARE(linhas[2], QStringLiteral("Nenhum registro do arquivo foi gravado: o bimestre ficou como estava."));
        QCOMPARE(linhas[3], QStringLiteral("Linha 3: Código do Cargo C1 repetido no arquivo (linha 2)."));
        QCOMPARE(f->conta(QStringLiteral("tabAnexo27Cargo")), 0);
    }

    // The same payroll imported again, answering "Não" to the delete question: the bimester's
    // rows stay as they were, and each line that repeats one of them is refused and logged,
    // as a person already there is; the import ends with the log's question, saying that no
    // record was saved, never with the database's own text.
    void naoMantemOBimestre()
    {
        const QString caminho = f->escreve(QStringLiteral("folha.txt"), folha({cargo(QStringLiteral("C1")), lotacao(QStringLiteral("L1")),
                                                                              nivel(QStringLiteral("12")), pessoa(kCpf1), vinculo(kCpf1)}));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            // The first import succeeds, giving the first message.
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            // No keeps the five stored rows, so every line of the second import is a repeat.
            f->mensagens.answerNo(); // keep the bimester's rows
            f->mensagens.answerNo(); // do not open the log
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
        });
        m->item(QStringLiteral("mnuImportacao"), 26)->trigger();
        const QString log = f->inst.file(QStringLiteral("PE022004.LOG"));
        // The third message uses the "nenhum registro foi salvo" form because all five lines were
        // refused; when some line is written, the "alguns registros já foram salvos" form is used
        // instead.
        QCOMPARE(f->mensagens.texts(),
                 (QStringList{QStringLiteral("Importação efetuada com sucesso."),
                              QStringLiteral("Já existem dados deste movimento gravados no banco.\nDeseja excluir todos os registros do bimestre?"),
                              QStringLiteral("Ocorreu um problema na importação e nenhum registro foi salvo.\n"
                                             "Verifique o(s) erro(s) no arquivo ") +
                                  QDir::toNativeSeparators(log) + QStringLiteral(". Deseja abrí-lo ? ")}));
        QCOMPARE(recusas(), (QStringList{"Código do Cargo Já Cadastrado :  Linha 2", "Código da Lotação Já Cadastrado :  Linha 3",
                                         "Código do Nível Funcional Já Cadastrado :  Linha 4", "CPF Já Cadastrado :  Linha 5",
                                         "Matrícula, CPF e Vínculo já cadastrados no bimestre:  Linha 6"}));
        // Each table holds only the first import's row.
        for (const char *t : {"tabAnexo27Cargo", "tabAnexo27Lotacao", "tabAnexo27NivelFuncional", "tabAnexo27Pessoal", "tabAnexo27Movimento"})
            QCOMPARE(f->conta(QString::fromLatin1(t)), 1);
    }

    // A header whose kind is written in small letters is taken; a link whose base pay reads
    // "O02,41" is refused and logged, and the import ends with the log's question, not with a
    // success.
    void minusculasEValorComLetra()
    {
        const QString caminho = f->escreve(
            QStringLiteral("folha.txt"),
            arquivo(cabecalho(QStringLiteral("pessoal"), kPeriodo, QStringLiteral("P001")),
                    {pessoa(kCpf1), vinculo(kCpf1, QStringLiteral("M1"), QStringLiteral("01"), {"        O02,41", "", "", "", ""})}));
        queueModalScript([&](QDialog &d) {
            auto &j = static_cast<frmImportacao &>(d);
            escolhe(j, caminho);
            // Choosing the file shows no message, so the lowercase header passes the window's
            // check.
            QCOMPARE(f->mensagens.texts(), QStringList());
            QVERIFY(j.cmdOk->isEnabled());
            f->mensagens.answerNo(); // do not open the log
            QTest::mouseClick(j.cmdOk, Qt::LeftButton);
            QTest::mouseClick(j.cmdFechar, Qt::LeftButton);
        });
        m->item(QStringLiteral("mnuImportacao"), 26)->trigger();
        const QString log = f->inst.file(QStringLiteral("PE022004.LOG"));
        // The single message is the log question in its "some saved" form, because the person line
        // was written while the link was refused.
        QCOMPARE(f->mensagens.texts(), QStringList{QStringLiteral("Ocorreu um problema na importação, porém alguns registros já foram salvos.\n"
                                                                  "Verifique o(s) erro(s) no arquivo ") +
                                                   QDir::toNativeSeparators(log) + QStringLiteral(". Deseja abrí-lo ? ")});
        QCOMPARE(recusas(), QStringList{QStringLiteral("Vencimento Base com caracteres inválidos (somente algarismos, vírgula, ponto e o "
                                                       "sinal são aceitos):  Linha 3")});
        // The refused link leaves no payroll row, while the person from the same file is stored.
        QCOMPARE(f->conta(QStringLiteral("tabAnexo27Movimento")), 0);
        QCOMPARE(f->conta(QStringLiteral("tabAnexo27Pessoal")), 1);
    }
};

KOVA_TEST_CLASS(TestePessoal)
KOVA_TEST_CLASS(TesteJanelaPessoal)
#include "test_pessoal.moc"
