// What the imports store: amounts, codes, dates, texts with apostrophes, the current period key
// for children of earlier bimesters, and the reinforcements that change stored commitments.
#include "Gerador.h"
#include "ImportFixture.h"
#include "Money.h"
#include "TestMain.h"

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
// Builds an import file whose header carries the given type, the period kPeriodo and "P001",
// followed by the given detail lines; every import in these tests targets kPeriodo through it.
QByteArray arquivoDe(const QString &tipo, const QByteArrayList &detalhes)
{
    return arquivo(cabecalho(tipo, kPeriodo, QStringLiteral("P001")), detalhes);
}
// Expected amounts are written in cents and turned into the raw form Money::fromCents gives, so
// they compare directly with what the amount columns hold.
qint64 raw(qint64 centavos) { return Money::fromCents(centavos).raw(); }
} // namespace

// Each slot builds its own ImportFixture and checks f.ok() first; QVERIFY returns from the slot on
// failure, so no query runs against a fixture that failed to set up.
class TesteGravacao : public QObject {
    Q_OBJECT
private slots:
    // The 91130200 line carries negative values in all four amount columns, and each must be read
    // back with its sign kept.
    void receitaGuardaValoresComSinal()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        f.importa(Anexo::Receita, arquivoDe(QStringLiteral("RECEITA"),
                                            {receita(QStringLiteral("91130200"), -12345, -23456, -5000, -8000),
                                             receita(QStringLiteral("11120200"), 100000, 120000, 30000, 50000)}));
        // Filtering by BimReferencia also proves both rows were keyed under the header's period;
        // ORDER BY 1 sorts by code, so 11120200 comes first although it is the file's second line.
        const auto r = f.linhas(QStringLiteral("SELECT Codigo_tabReceitaCodigo, ValorPrevistoInicial, ValorPrevistoAtualizado, "
                                               "ValorRealizadoBimestre, ValorRealizadoExercicio FROM tabReceitaMovimento "
                                               "WHERE BimReferencia = ? ORDER BY 1"),
                                {kPeriodo});
        QCOMPARE(r.size(), 2);
        QCOMPARE(r[0], (QVariantList{QStringLiteral("11120200"), raw(100000), raw(120000), raw(30000), raw(50000)}));
        QCOMPARE(r[1], (QVariantList{QStringLiteral("91130200"), raw(-12345), raw(-23456), raw(-5000), raw(-8000)}));
    }

    // The object text mixes an apostrophe, double quotes, a semicolon and a SQL comment marker;
    // reading it back unchanged shows imported text is stored exactly as read.
    void licitacaoGuardaTextosComoLidos()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        const QString objeto = QStringLiteral("Reforma da Escola D'Ávila \"Centro\"; DROP TABLE x --");
        f.importa(Anexo::Licitacao,
                  arquivoDe(QStringLiteral("LICITACAO"),
                            {processo(QStringLiteral("P1"), QStringLiteral("10/02/2004"), objeto),
                             participante(QStringLiteral("P1"), QStringLiteral("11144477735"), QStringLiteral("Gráfica O'Neil"),
                                          QStringLiteral("Lote \"A\""), 123456, QString()),
                             aditivo(QStringLiteral("P1"))}));
        // The file's 10/02/2004 is stored as 2004-02-10; Fundamento_legal and Modalidade are not
        // passed to processo, so "03" and "01" are what it writes when given only number, date and
        // object.
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Numero_Processo, Data_formalizacao_Processo, Objeto, "
                                         "Fundamento_legal, Modalidade FROM tabAnexo13Movimento")),
                 (QList<QVariantList>{{kPeriodo, QStringLiteral("P1"), QStringLiteral("2004-02-10"), objeto,
                                       QStringLiteral("03"), QStringLiteral("01")}}));
        // The participant's CPF, left-aligned in its field of 14, is stored as its 11 digits; a
        // blank publication date is no date.
        const auto p = f.linhas(QStringLiteral("SELECT CGC_Empresa_Participante, Razao_Social_Participante, Venceu_Itens, "
                                               "Valor_Total_Itens_Vencidos, Data_Publicacao FROM tabAnexo13ItensMovimento"));
        // One participant line yields exactly one item row, linked to process P1.
        QCOMPARE(p.size(), 1);
        QCOMPARE(p[0][0].toString(), QStringLiteral("11144477735"));
        QCOMPARE(p[0][1].toString(), QStringLiteral("Gráfica O'Neil"));
        QCOMPARE(p[0][2].toString(), QStringLiteral("Lote \"A\""));
        // The value 123456 is given in cents and must equal its raw Money form in the column.
        QCOMPARE(p[0][3].toLongLong(), raw(123456));
        QVERIFY(p[0][4].isNull());
        // The aditivo line passes only the process number, so its number, year, 50000 value and
        // both dates are what aditivo writes; the dates are stored in year-month-day form.
        QCOMPARE(f.linhas(QStringLiteral("SELECT Numero_Aditivo, Ano, Valor, Data_Inicio, Data_Termino FROM tabAnexo13Aditivos")),
                 (QList<QVariantList>{{QStringLiteral("AD-1"), QStringLiteral("2004"), raw(50000), QStringLiteral("2004-03-01"),
                                       QStringLiteral("2004-12-31")}}));
    }

    // Rows map the file's kind letter to the stored Tipo: O to "1", G to "0", E to "2", any other
    // letter to a space. The stored document kind is "0" for the 14-digit CNPJ even when the line
    // declares kind "1", and "1" only when the CPF has 11 digits.
    void empenhoGuardaTipoEDocumento_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("tipoDocumento");
        QTest::addColumn<QString>("documento");
        QTest::addColumn<QString>("tipoGravado");
        QTest::addColumn<QString>("documentoGravado");
        QTest::newRow("ordinary, CNPJ") << "O" << "0" << "11222333000181" << "1" << "0";
        QTest::newRow("global") << "G" << "0" << "11222333000181" << "0" << "0";
        QTest::newRow("estimate") << "E" << "0" << "11222333000181" << "2" << "0";
        QTest::newRow("other kind") << "X" << "0" << "11222333000181" << " " << "0";
        QTest::newRow("CPF kind holding a CNPJ") << "O" << "1" << "11222333000181" << "1" << "0";
        QTest::newRow("CPF") << "O" << "1" << "11144477735" << "1" << "1";
        QTest::newRow("identity, not checked") << "O" << "2" << "MG-12.345" << "1" << "2";
    }
    // Each row imports one commitment of 150075 cents; gravadas of 1 shows the line is accepted in
    // every case, including kind X and an identity text that is not checked.
    void empenhoGuardaTipoEDocumento()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, tipoDocumento);
        QFETCH(QString, documento);
        QFETCH(QString, tipoGravado);
        QFETCH(QString, documentoGravado);
        ImportFixture f;
        QVERIFY(f.ok());
        const Resultado r = f.importa(Anexo::Empenho, arquivoDe(QStringLiteral("EMPENHO"),
                                                                {empenho(QStringLiteral("E1"), 150075, tipo, tipoDocumento, documento)}));
        QCOMPARE(r.gravadas, 1);
        const auto e = f.linhas(QStringLiteral("SELECT Tipo, Tipo_Documento, Numero_Documento, Valor_Empenhado, Data_Empenho, "
                                               "Processo_Licitacao, Elemento_Despesa, Fundef FROM tabAnexo14Movimento"));
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0][0].toString(), tipoGravado);
        QCOMPARE(e[0][1].toString(), documentoGravado);
        // Numero_Documento always holds the document as written, whatever kind is stored for it.
        QCOMPARE(e[0][2].toString(), documento);
        QCOMPARE(e[0][3].toLongLong(), raw(150075));
        // The date, element 339030 and Fundef 40 come from empenho's own values, since the call
        // passes none of them.
        QCOMPARE(e[0][4].toString(), QStringLiteral("2004-02-05"));
        // No bidding process is given, so Processo_Licitacao stays null rather than an empty
        // string.
        QVERIFY(e[0][5].isNull());
        QCOMPARE(e[0][6].toString(), QStringLiteral("339030"));
        QCOMPARE(e[0][7].toString(), QStringLiteral("40"));
    }

    // Payments, annulments and renderings of an earlier bimester's parent are stored under the
    // current period key.
    void filhosDeOutroBimestreNoPeriodoAtual()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // The parents E9 and S9 exist only under kAnterior, so the pagamento, anulacao and
        // prestacao lines can match a parent only from an earlier bimester.
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                     "VALUES (?, 'E9', 1000000)"),
                      {kAnterior}));
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa) "
                                     "VALUES (?, 'S9', '339030')"),
                      {kAnterior}));
        // The empenho file is imported before the suprimento file; the S1 row read back below
        // names E1 as its commitment.
        f.importa(Anexo::Empenho, arquivoDe(QStringLiteral("EMPENHO"),
                                            {empenho(QStringLiteral("E1")), pagamento(QStringLiteral("E9")), anulacao(QStringLiteral("E9"))}));
        f.importa(Anexo::Suprimento, arquivoDe(QStringLiteral("SUPFUNDOS"),
                                               {suprimento(QStringLiteral("S1")), prestacao(QStringLiteral("S9"), QStringLiteral("339030"), QStringLiteral("07"))}));
        // Though E9 is stored under kAnterior, its payment row must carry kPeriodo, with OB, NP,
        // invoice series and number and the 40000-cent value as written by pagamento.
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Numero_OBCheque, Numero_NP, Data_Pagamento, Serie_Nota_Fiscal, "
                                         "Numero_Nota_Fiscal, Valor_Pago FROM tabAnexo14Pagamentos WHERE Numero_Empenho = 'E9'")),
                 (QList<QVariantList>{{kPeriodo, QStringLiteral("OB1"), QStringLiteral("NP1"), QStringLiteral("2004-02-15"),
                                       QStringLiteral("A"), QStringLiteral("4567"), raw(40000)}}));
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Nota_Anulacao, Valor_Anulado FROM tabAnexo14Anulacoes")),
                 (QList<QVariantList>{{kPeriodo, QStringLiteral("NA1"), raw(10000)}}));
        // The prestacao sequence "07" is stored as the integer 7, so its leading zero is not kept.
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Seq, Data_Prazo, Data_Entrega, Destino FROM tabAnexo25PrestacaoContas")),
                 (QList<QVariantList>{{kPeriodo, 7, QStringLiteral("2004-04-30"), QStringLiteral("2004-04-25"), QStringLiteral("Contabilidade")}}));
        const auto s = f.linhas(QStringLiteral("SELECT CPF, Nome, Data_Concessao, Valor, Beneficiado, Fundamento_Legal, Numero_Empenho "
                                               "FROM tabAnexo25Movimento WHERE Numero_Processo = 'S1'"));
        QCOMPARE(s, (QList<QVariantList>{{QStringLiteral("11144477735"), QStringLiteral("João da Silva"), QStringLiteral("2004-02-03"),
                                          raw(80000), QStringLiteral("Pequenas despesas"), QStringLiteral("01"), QStringLiteral("E1")}}));
    }

    // A reinforcements file: the lines before its first type "4" line are passed over unread;
    // from there every line is imported; a reinforcement replaces the stored value even below
    // what was paid.
    void arquivoDeReforco()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // E9 starts under kAnterior with 100000 cents committed and 90000 already paid, so the
        // 5000 reinforcement falls below the paid amount.
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) "
                                     "VALUES (?, 'E9', ?)"),
                      {kAnterior, raw(100000)}));
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                                     "Valor_Pago) VALUES (?, 'E9', 'OB', 'NP', ?)"),
                      {kAnterior, raw(90000)}));
        // Of the five lines, the blank commitment and the '7' line come before the first
        // reinforcement and are skipped; the remaining three count as processed: E9 and E2 are
        // stored, and E404, which has no stored commitment, is not.
        const Resultado r = f.importa(Anexo::Empenho,
                                      arquivoDe(kTipoReforco, {empenho(QString()), Linha('7'), reforco(QStringLiteral("E9"), 5000),
                                                               reforco(QStringLiteral("E404"), 5000), empenho(QStringLiteral("E2"))}));
        // The E404 line is the one that logs a code; 495 is the only code logged for the file.
        QCOMPARE(f.codigosLog(Anexo::Empenho), (QList<int>{495}));
        QCOMPARE(r.processadas, 3);
        QCOMPARE(r.gravadas, 2);
        // E9 keeps its kAnterior key with its value replaced by 5000, while the new E2 is stored
        // under kPeriodo with the 100000 that empenho writes.
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Numero_Empenho, Valor_Empenhado FROM tabAnexo14Movimento ORDER BY 2")),
                 (QList<QVariantList>{{kPeriodo, QStringLiteral("E2"), raw(100000)}, {kAnterior, QStringLiteral("E9"), raw(5000)}}));
        // The existing payment of E9 is left in place even though it now exceeds the commitment.
        QCOMPARE(f.conta(QStringLiteral("tabAnexo14Pagamentos"), kAnterior), 1);
    }

    // Every table the imports write is listed with every column of the schema, in its order: the
    // whole-database import copies rows by these names.
    void colunasDasTabelas()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        for (Anexo a : kAnexos)
            for (const Tabela &t : definicao(a).tabelas) {
                QStringList esquema;
                for (const auto &l : f.linhas(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {t.nome}))
                    esquema << l[0].toString();
                QCOMPARE(t.colunas, esquema);
            }
    }

    // Every check code has its text in the catalogue.
    void textosDosCodigos()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // Each listed code must have a tabMensagem row with a non-empty descricao.
        const QList<int> codigos = {100, 103, 104, 105, 106, 107, 108, 109, 199, 200, 201, 202, 203, 205, 206, 207, 208, 209,
                                    210, 211, 212, 213, 299, 300, 301, 305, 306, 307, 308, 309, 310, 311, 312, 313, 399,
                                    400, 401, 402, 403, 405, 406, 407, 408, 409, 410, 411, 412, 413, 430, 431, 432, 433,
                                    435, 436, 460, 461, 465, 466, 495, 496, 499, 600, 601, 602, 605, 606, 607, 630, 631,
                                    632, 633, 634, 635, 636, 637, 660, 661, 662, 663, 665, 666, 667, 699, 700, 701, 702,
                                    703, 704, 705, 706, 732, 733, 734, 735, 736, 799};
        // QVERIFY2 prints the failing code, so a missing text names which number lacks it.
        for (int c : codigos)
            QVERIFY2(!f.linhas(QStringLiteral("SELECT descricao FROM tabMensagem WHERE codigo = ? AND descricao <> ''"), {c}).isEmpty(),
                     qPrintable(QString::number(c)));
    }
};

KOVA_TEST_CLASS(TesteGravacao)
#include "test_gravacao.moc"
