// The reading of the text files: the whole-file check before anything changes, and the
// conversion of the fields.
#include "Definicoes.h"
#include "Gerador.h"
#include "LeituraArquivo.h"
#include "TestMain.h"

#include <QTest>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

// Registering both enums as metatypes lets QTest data columns hold Recusa and EstadoCampo and lets
// QFETCH read them back as the enums.
Q_DECLARE_METATYPE(kova::importacao::Recusa)
Q_DECLARE_METATYPE(kova::importacao::EstadoCampo)

namespace {
// Every header here is built with this period and body, and verificacao expects the same two
// through esperado(), so only rows that put another value in the header reach the Periodo or Orgao
// refusals.
const QString kBim = QStringLiteral("200402");
const QString kOrgao = QStringLiteral("P001");

// An accepted revenue file with one detail line; rows below cut it, prefix it or patch one byte of
// it, so each of them differs from an accepted file in one way only.
QByteArray receitaBoa() { return arquivo(cabecalho(QStringLiteral("RECEITA"), kBim, kOrgao), {receita(QStringLiteral("11120200"))}); }
} // namespace

class TesteLeitura : public QObject {
    Q_OBJECT
private slots:
    void verificacao_data()
    {
        // The annex travels as an int and is turned back with Anexo(anexo) in verificacao; total
        // is the expected Arquivo::total(), which is 0 on every refused row.
        QTest::addColumn<int>("anexo");
        QTest::addColumn<QByteArray>("dados");
        QTest::addColumn<Recusa>("recusa");
        QTest::addColumn<int>("total");
        const int R = int(Anexo::Receita), E = int(Anexo::Empenho), L = int(Anexo::Licitacao);
        const QByteArray cab = cabecalho(QStringLiteral("RECEITA"), kBim, kOrgao);
        const QByteArray linha = receita(QStringLiteral("11120200"));

        QTest::newRow("good file") << R << receitaBoa() << Recusa::Nenhuma << 2;
        // The smallest file taken is 160 bytes, line ends included.
        QTest::newRow("159 bytes") << R << receitaBoa().left(159) << Recusa::Invalido << 0;
        // 155 header bytes plus "\r\n9\r\n" make exactly 160, the smallest size taken, so the size
        // check passes and the file is refused only because it has no detail line.
        QTest::newRow("160 bytes, header and trailer") << R << cab.left(155) + "\r\n9\r\n" << Recusa::PrimeiroRegistro << 0;
        // 40 + 2 + 113 + 2 + 1 + 2 = 160 bytes: a shortened header and detail still make the
        // smallest accepted file, with a total of 2.
        QTest::newRow("160 bytes, one detail") << R << cab.left(40) + "\r\n" + linha.left(113) + "\r\n9\r\n"
                                               << Recusa::Nenhuma << 2;
        QTest::newRow("UTF-8 BOM") << R << "\xEF\xBB\xBF" + receitaBoa() << Recusa::Unicode << 0;
        QTest::newRow("UTF-8 accents") << L
                                       << arquivo(cabecalho(QStringLiteral("LICITACAO"), kBim, kOrgao),
                                                  {processo(QStringLiteral("P1")).bytes({29, 150}, "Aquisi\xC3\xA7\xC3\xA3o")})
                                       << Recusa::Unicode << 0;
        // A UTF-8 sequence is refused as Unicode even when its second byte alone would be refused
        // as Codificacao, so the Unicode check decides first.
        QTest::newRow("UTF-8 accent whose second byte is undefined in Windows-1252")
            << L << arquivo(cabecalho(QStringLiteral("LICITACAO"), kBim, kOrgao), {processo(QStringLiteral("P1")).bytes({29, 150}, "D\xC3\x81vila")})
            << Recusa::Unicode << 0;
        // Accented text given as a QString reaches the file through the generator and is accepted.
        QTest::newRow("Windows-1252 accents")
            << L << arquivo(cabecalho(QStringLiteral("LICITACAO"), kBim, kOrgao), {processo(QStringLiteral("P1"), QStringLiteral("10/02/2004"), QStringLiteral("Aquisição – café"))})
            << Recusa::Nenhuma << 2;
        // The adjacent literals keep the inserted byte apart from the digits that follow it, and
        // the replacement keeps the code's length.
        QTest::newRow("byte undefined in the code page") << R << receitaBoa().replace("11120200", "1112\x81" "200") << Recusa::Codificacao << 0;
        // The explicit length of 8 keeps the NUL byte, which a plain literal would end at.
        QTest::newRow("NUL byte") << R << receitaBoa().replace("11120200", QByteArray("1112\0" "200", 8)) << Recusa::Codificacao << 0;
        // A detail of 1025 bytes is refused; the next row writes one byte at position 1024, the
        // largest line that is taken.
        QTest::newRow("line over 1024") << R << arquivo(cab, {Linha('1', 1025)}) << Recusa::LinhaLonga << 0;
        QTest::newRow("line of 1024") << R << arquivo(cab, {receita(QStringLiteral("11120200")).bytes({1024, 1}, "x")}) << Recusa::Nenhuma << 2;
        QTest::newRow("other period") << R << arquivo(cabecalho(QStringLiteral("RECEITA"), QStringLiteral("200401"), kOrgao), {linha})
                                      << Recusa::Periodo << 0;
        QTest::newRow("other body") << R << arquivo(cabecalho(QStringLiteral("RECEITA"), kBim, QStringLiteral("P002")), {linha})
                                    << Recusa::Orgao << 0;
        // Spaces before the kind in the header are ignored, but an extra letter after it, as in
        // the next row, makes the kind unknown.
        QTest::newRow("kind with spaces around") << R << arquivo(cabecalho(QStringLiteral("  RECEITA"), kBim, kOrgao), {linha})
                                                 << Recusa::Nenhuma << 2;
        QTest::newRow("kind with a further letter") << R << arquivo(cabecalho(QStringLiteral("RECEITAS"), kBim, kOrgao), {linha})
                                                    << Recusa::TipoArquivo << 0;
        // The false argument leaves out the trailer, so two detail lines with no final record are
        // refused as SemFinal.
        QTest::newRow("no trailer") << R << arquivo(cab, {linha, linha}, false) << Recusa::SemFinal << 0;
        QTest::newRow("only the trailer") << R << arquivo(cab, {}) << Recusa::PrimeiroRegistro << 0;
        QTest::newRow("first detail not 1") << L
                                            << arquivo(cabecalho(QStringLiteral("LICITACAO"), kBim, kOrgao),
                                                       {participante(QStringLiteral("P1")), processo(QStringLiteral("P1"))})
                                            << Recusa::PrimeiroRegistro << 0;
        // Nothing after the trailer is read, so a byte order mark and an undefined byte there do
        // not refuse an otherwise good file.
        QTest::newRow("lines after the trailer are not read")
            << R << arquivo(cab, {linha}) + "\xEF\xBB\xBF garbage \x81\r\n" << Recusa::Nenhuma << 2;
        QTest::newRow("LF line ends") << R << QByteArray(receitaBoa()).replace("\r\n", "\n") << Recusa::Nenhuma << 2;
        // A reinforcements header followed only by a commitment line has no type 4 line to start
        // from, so it is refused like a file with no first record.
        QTest::newRow("reinforcements without a type 4") << E
                                                        << arquivo(cabecalho(kTipoReforco, kBim, kOrgao), {empenho(QStringLiteral("E1"))})
                                                        << Recusa::PrimeiroRegistro << 0;
        QTest::newRow("commitments file") << E << arquivo(cabecalho(QStringLiteral("EMPENHO"), kBim, kOrgao), {empenho(QStringLiteral("E1")), pagamento(QStringLiteral("E1"))})
                                          << Recusa::Nenhuma << 3;
    }
    // Refusal and total are checked for every row. The message is checked only for four refusals,
    // and TipoArquivo and PrimeiroRegistro both give the definition's mensagemTipo.
    void verificacao()
    {
        QFETCH(int, anexo);
        QFETCH(QByteArray, dados);
        QFETCH(Recusa, recusa);
        QFETCH(int, total);
        const auto &d = definicao(Anexo(anexo));
        const Arquivo a = verificaArquivo(dados, esperado(d, kBim, kOrgao));
        QCOMPARE(a.recusa, recusa);
        QCOMPARE(a.total(), qsizetype(total));
        if (recusa == Recusa::TipoArquivo || recusa == Recusa::PrimeiroRegistro) QCOMPARE(a.mensagem, d.mensagemTipo);
        if (recusa == Recusa::Periodo) QCOMPARE(a.mensagem, QStringLiteral("O Bim. de Referência do arquivo não corresponde com o atual."));
        if (recusa == Recusa::Invalido) QCOMPARE(a.mensagem, QStringLiteral("Arquivo de importação inválido."));
    }

    // A reinforcements file starts at its first type "4" line; the header's flag and text are kept.
    void reforcoComecaNoPrimeiroTipo4()
    {
        // The trailing 'R' is the header flag that is later read back as cabecalho.indicador.
        const QByteArray dados = arquivo(cabecalho(kTipoReforco, kBim, kOrgao, 'R'),
                                         {empenho(QStringLiteral("E1")), pagamento(QStringLiteral("E1")),
                                          reforco(QStringLiteral("E1"), 5), empenho(QStringLiteral("E2"))});
        const Arquivo a = verificaArquivo(dados, esperado(definicao(Anexo::Empenho), kBim, kOrgao));
        QCOMPARE(a.recusa, Recusa::Nenhuma);
        // The commitment and its payment ahead of the reinforcement are skipped, and reading
        // starts at the type 4 line.
        QCOMPARE(a.primeiraLinha, qsizetype(3));
        QCOMPARE(a.cabecalho.tipo, QStringLiteral("REFORÇO"));
        QCOMPARE(a.cabecalho.indicador, QChar(u'R'));
        QVERIFY(a.cabecalho.texto.startsWith(QStringLiteral("0REFORÇO")));
    }

    // Fields are 14 bytes. One sign may stand first, last or between the digits, spaces may only
    // surround the number, and a blank or absent field is Branco with 0 written.
    void centavos_data()
    {
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<EstadoCampo>("estado");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("zero-padded") << QByteArray("00000000012345") << EstadoCampo::Ok << qint64(12345);
        QTest::newRow("minus first") << QByteArray("-0000000012345") << EstadoCampo::Ok << qint64(-12345);
        QTest::newRow("minus last") << QByteArray("0000000012345-") << EstadoCampo::Ok << qint64(-12345);
        QTest::newRow("minus between digits") << QByteArray("00000-00012345") << EstadoCampo::Ok << qint64(-12345);
        QTest::newRow("plus") << QByteArray("+0000000000100") << EstadoCampo::Ok << qint64(100);
        QTest::newRow("spaces around") << QByteArray("   12345      ") << EstadoCampo::Ok << qint64(12345);
        QTest::newRow("zero") << QByteArray("00000000000000") << EstadoCampo::Ok << qint64(0);
        QTest::newRow("largest") << QByteArray("99999999999999") << EstadoCampo::Ok << qint64(99999999999999);
        QTest::newRow("blank") << QByteArray("              ") << EstadoCampo::Branco << qint64(0);
        QTest::newRow("missing") << QByteArray() << EstadoCampo::Branco << qint64(0);
        QTest::newRow("letter") << QByteArray("000000001234A5") << EstadoCampo::Invalido << qint64(0);
        QTest::newRow("comma") << QByteArray("0000000123,45") << EstadoCampo::Invalido << qint64(0);
        QTest::newRow("two signs") << QByteArray("--000000001234") << EstadoCampo::Invalido << qint64(0);
        QTest::newRow("space between digits") << QByteArray("0000012 345000") << EstadoCampo::Invalido << qint64(0);
        QTest::newRow("sign alone") << QByteArray("      -       ") << EstadoCampo::Invalido << qint64(0);
    }
    void centavos()
    {
        QFETCH(QByteArray, campo);
        QFETCH(EstadoCampo, estado);
        QFETCH(qint64, centavos);
        // Starting at -1 shows that leCentavos writes 0 on Branco and Invalido as well, not only
        // on Ok.
        qint64 lido = -1;
        QCOMPARE(leCentavos(campo, &lido), estado);
        QCOMPARE(lido, centavos);
    }

    void datas_data()
    {
        QTest::addColumn<QByteArray>("campo");
        QTest::addColumn<EstadoCampo>("estado");
        QTest::addColumn<QString>("iso");
        QTest::newRow("day/month/year") << QByteArray("31/12/2004") << EstadoCampo::Ok << QStringLiteral("2004-12-31");
        QTest::newRow("blank") << QByteArray("          ") << EstadoCampo::Branco << QString();
        // 31/02/2004 has the right form but no such day exists, so the date itself is validated
        // and not only its pattern.
        QTest::newRow("no such day") << QByteArray("31/02/2004") << EstadoCampo::Invalido << QString();
        QTest::newRow("ISO text") << QByteArray("2004-02-10") << EstadoCampo::Invalido << QString();
        QTest::newRow("letters") << QByteArray("abc") << EstadoCampo::Invalido << QString();
    }
    void datas()
    {
        QFETCH(QByteArray, campo);
        QFETCH(EstadoCampo, estado);
        QFETCH(QString, iso);
        // Failing rows expect a null QString, so leData must leave the output empty when the field
        // is blank or invalid.
        QString lido;
        QCOMPARE(leData(campo, &lido), estado);
        QCOMPARE(lido, iso);
    }

    // Positions are bytes of the Windows-1252 text; a short line reads its missing fields blank.
    void camposPorByte()
    {
        // The literal is split after \xE9 because b is a hex digit and would otherwise join that
        // escape.
        const QByteArray linha = "1 D\xE9" "bito\x80" "x";
        // Positions start at 1: {3, 7} takes bytes 3 to 9, and the Windows-1252 bytes become é and
        // € only after the slice is decoded.
        QCOMPARE(texto(linha, {3, 7}), QStringLiteral("Débito€"));
        // A slice running past the line's end gives what is there; one starting past it, as in the
        // next two checks, gives nothing.
        QCOMPARE(texto(linha, {10, 5}), QStringLiteral("x"));
        QCOMPARE(texto(linha, {11, 14}), QString());
        QCOMPARE(corta(linha, {200, 14}).size(), qsizetype(0));
        // A byte with no character in the code page decodes to U+FFFD instead of failing.
        QCOMPARE(decodifica1252("\x81"), QString(QChar(0xFFFD)));
    }

    void nomeDoLog()
    {
        // The log name is the definition's two letters plus the period's month and year: "200403"
        // gives "03" and "2004", so RE032004.LOG.
        QCOMPARE(nomeLog(definicao(Anexo::Receita), QStringLiteral("200403")), QStringLiteral("RE032004.LOG"));
        QCOMPARE(nomeLog(definicao(Anexo::Suprimento), QStringLiteral("200401")), QStringLiteral("SP012004.LOG"));
    }
};

KOVA_TEST_CLASS(TesteLeitura)
#include "test_leitura.moc"
