// Annex XXIII without its window: the bid-process rule around 15.000,00, the ids of new rows,
// the delete guards in their order, and the photos' bytes with the five-photo limit.
#include "Anexo23Dados.h"
#include "BodyFixture.h"
#include "Database.h"
#include "DiscoCheio.h"
#include "Registros.h"
#include "TestClasses.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kova;
using namespace kova::anexo23;
using test::BodyFixture;

namespace {

QByteArray bytesAleatorios(int tamanho, quint32 semente)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    QRandomGenerator g(semente);
    g.fillRange(reinterpret_cast<quint32 *>(b.data()), tamanho / 4);
    return b;
}

QByteArray hash(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

NovaFoto foto(qlonglong acompanhamento, const QString &descricao, const QByteArray &bytes)
{
    return NovaFoto{acompanhamento, BodyFixture::periodo(), descricao, bytes};
}

// Rebuilds the body database in pages of 4096 bytes, as bodies created before the template had
// large pages hold it: VACUUM with the database closed and out of the write-ahead log, then
// opened again as start-up opens it.
bool comoOrgaoAnterior(BodyFixture &fx)
{
    fx.fechaBanco();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("paginas"));
        db.setDatabaseName(fx.arquivo());
        const bool ok = db.open() && [&db] {
            QSqlQuery q(db);
            return q.exec(QStringLiteral("PRAGMA journal_mode=DELETE")) && q.exec(QStringLiteral("PRAGMA page_size=4096")) &&
                   q.exec(QStringLiteral("VACUUM"));
        }();
        db.close();
        if (!ok) return false;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("paginas"));
    return fx.abreBanco();
}

int fotos() { return BodyFixture::rows(QStringLiteral("SELECT count(*) FROM tabAnexo23Fotos")).value(0).value(0).toInt(); }

} // namespace

class TestAnexo23Dados : public QObject {
    Q_OBJECT
    BodyFixture fx;

private slots:
    void init() { QVERIFY(fx.abre(QStringLiteral("200402"))); }
    void cleanup() { fx.fecha(); }

    // Process "P-10/2004" is stored in annex XIII in the first bimester only; the contract is
    // checked in the second. The number is trimmed and compared whole: a part of it does not do.
    void regraLicitacao_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("processo");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("15.000,00 sem processo") << "15.000,00" << "" << kProcessoObrigatorio;
        QTest::newRow("15.000,00 em branco") << "15.000,00" << "   " << kProcessoObrigatorio;
        QTest::newRow("14.999,99 sem processo") << "14.999,99" << "" << "";
        QTest::newRow("sem valor nem processo") << "" << "" << "";
        QTest::newRow("abaixo com processo inexistente") << "100,00" << "NADA" << "";
        QTest::newRow("de bimestre anterior") << "15.000,00" << "P-10/2004" << "";
        QTest::newRow("com espacos em volta") << "20.000,00" << "  P-10/2004 " << "";
        QTest::newRow("maiusculas indiferentes") << "20.000,00" << "p-10/2004" << "";
        QTest::newRow("parte do numero") << "20.000,00" << "P-10" << kProcessoInexistente;
        QTest::newRow("inexistente") << "1.000.000,00" << "P-99/2004" << kProcessoInexistente;
    }
    void regraLicitacao()
    {
        QFETCH(QString, valor);
        QFETCH(QString, processo);
        QFETCH(QString, recusa);
        QVERIFY(BodyFixture::exec(QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) "
                                                 "VALUES ('200401', 'P-10/2004')")));
        Registros registros(BodyFixture::db());
        const std::optional<Money> v = valor.isEmpty() ? std::nullopt : Money::parse(valor);
        QCOMPARE(anexo23::regraLicitacao(registros, v, processo), std::optional<QString>(recusa));
    }

    // The first id of an empty table is 1; the next is the greatest plus one over every
    // bimester, with no 16-bit limit; the greatest freed by a delete is given again.
    void proximoId_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::newRow("obras") << int(Nivel::Obra);
        QTest::newRow("contratadas") << int(Nivel::Contratada);
        QTest::newRow("aditivos") << int(Nivel::Aditivo);
        QTest::newRow("acompanhamentos") << int(Nivel::Acompanhamento);
        QTest::newRow("fotos") << int(Nivel::Foto);
    }
    void proximoId()
    {
        QFETCH(int, nivel);
        const Nivel n = Nivel(nivel);
        const Tabela &t = tabela(n);
        QCOMPARE(anexo23::proximoId(BodyFixture::db(), n), std::optional<qlonglong>(1));
        const QString insere = withIdentifiers(QStringLiteral("INSERT INTO {0} ({1}, {2}, BimReferencia) VALUES (?, 1, ?)"),
                                               {t.tabela, t.chave, t.pai.isEmpty() ? QStringLiteral("Obra") : t.pai});
        QVERIFY(BodyFixture::exec(insere, {1, QStringLiteral("200401")}));
        QVERIFY(BodyFixture::exec(insere, {40000, QStringLiteral("200402")}));
        QCOMPARE(anexo23::proximoId(BodyFixture::db(), n), std::optional<qlonglong>(40001));
        QVERIFY(BodyFixture::exec(withIdentifiers(QStringLiteral("DELETE FROM {0} WHERE {1} = 40000"), {t.tabela, t.chave})));
        QCOMPARE(anexo23::proximoId(BodyFixture::db(), n), std::optional<qlonglong>(2));
    }

    // Down the chain each level is guarded by its children, the contract first by its
    // amendments, then by its follow-up events.
    void guardas()
    {
        QCOMPARE(anexo23::guardas(Nivel::Obra).size(), 1);
        QCOMPARE(anexo23::guardas(Nivel::Obra)[0].filho, Nivel::Contratada);
        const QList<Guarda> contrato = anexo23::guardas(Nivel::Contratada);
        QCOMPARE(contrato.size(), 2);
        QCOMPARE(contrato[0].filho, Nivel::Aditivo);
        QCOMPARE(contrato[0].mensagem, QStringLiteral("Exitem registros de Aditivos para a Contratada da Obra."));
        QCOMPARE(contrato[1].filho, Nivel::Acompanhamento);
        QCOMPARE(anexo23::guardas(Nivel::Acompanhamento)[0].filho, Nivel::Foto);
        QVERIFY(anexo23::guardas(Nivel::Aditivo).isEmpty());
        QVERIFY(anexo23::guardas(Nivel::Foto).isEmpty());
    }

    // A photo's bytes come back as they were stored; a change of the description alone keeps
    // them, a new picture replaces them. In a body created from the template (large pages) and
    // in one created before it had them (4096 bytes a page).
    void fotoIdaEVolta_data()
    {
        QTest::addColumn<int>("pagina");
        QTest::newRow("órgão novo") << 65536;
        QTest::newRow("órgão anterior") << 4096;
    }
    void fotoIdaEVolta()
    {
        QFETCH(int, pagina);
        if (pagina == 4096) QVERIFY(comoOrgaoAnterior(fx));
        QCOMPARE(scalar(BodyFixture::db(), QStringLiteral("PRAGMA page_size")).toInt(), pagina);
        const QByteArray primeira = bytesAleatorios(2 * 1024 * 1024 + 3, 1);
        qlonglong id = 0;
        QCOMPARE(incluiFoto(BodyFixture::db(), foto(7, QStringLiteral("Fachada"), primeira), &id), Gravacao::Gravada);
        QCOMPARE(id, 1);
        QCOMPARE(hash(*leFoto(BodyFixture::db(), id)), hash(primeira));

        QVERIFY(alteraFoto(BodyFixture::db(), id, QStringLiteral("Fachada norte")));
        QCOMPARE(hash(*leFoto(BodyFixture::db(), id)), hash(primeira));
        const auto linha = BodyFixture::rows(QStringLiteral("SELECT Descricao, BimReferencia, idAcompanhamento FROM tabAnexo23Fotos"));
        QCOMPARE(linha.value(0), (QVariantList{QStringLiteral("Fachada norte"), QStringLiteral("200402"), 7}));

        const QByteArray segunda = bytesAleatorios(1000, 2);
        QVERIFY(alteraFoto(BodyFixture::db(), id, QStringLiteral("Fachada sul"), &segunda));
        QCOMPARE(*leFoto(BodyFixture::db(), id), segunda);

        QVERIFY(!alteraFoto(BodyFixture::db(), 99, QStringLiteral("x")));
        QVERIFY(!leFoto(BodyFixture::db(), 99));
    }

    // A follow-up event takes five photos; the sixth is refused and writes nothing; after one
    // is deleted another is taken. The photos of another event do not count.
    void limiteDeFotos()
    {
        for (int i = 1; i <= kLimiteFotos; ++i)
            QCOMPARE(incluiFoto(BodyFixture::db(), foto(3, QString::number(i), bytesAleatorios(64, i))), Gravacao::Gravada);
        QCOMPARE(incluiFoto(BodyFixture::db(), foto(4, QStringLiteral("outro"), "x")), Gravacao::Gravada);
        QCOMPARE(incluiFoto(BodyFixture::db(), foto(3, QStringLiteral("sexta"), "y")), Gravacao::Limite);
        QCOMPARE(fotos(), 6);
        QCOMPARE(contaFotos(BodyFixture::db(), 3), std::optional<int>(5));
        QVERIFY(BodyFixture::exec(QStringLiteral("DELETE FROM tabAnexo23Fotos WHERE idFoto = 2")));
        qlonglong id = 0;
        QCOMPARE(incluiFoto(BodyFixture::db(), foto(3, QStringLiteral("sexta"), "y"), &id), Gravacao::Gravada);
        QCOMPARE(id, 7);
    }

    // A photo that does not fit on the disk is not stored at all, and the stored ones stay.
    void discoCheioNaoGravaParte()
    {
        const QByteArray guardada = bytesAleatorios(4096, 5);
        QCOMPARE(incluiFoto(BodyFixture::db(), foto(1, QStringLiteral("antes"), guardada)), Gravacao::Gravada);
        {
            // No file may grow past 1 MB: the photo's 4 MB do not fit in the write-ahead log.
            test::DiscoCheio disco(1024 * 1024);
            QVERIFY(disco.ok());
            QCOMPARE(incluiFoto(BodyFixture::db(), foto(1, QStringLiteral("grande"), bytesAleatorios(4 * 1024 * 1024, 6))),
                     Gravacao::Falha);
        }
        QCOMPARE(fotos(), 1);
        QCOMPARE(*leFoto(BodyFixture::db(), 1), guardada);
    }

    // A file is read whole; a missing one is a failure that names it.
    void leArquivoInteiro()
    {
        QTemporaryDir dir;
        const QString caminho = dir.filePath(QStringLiteral("obra.jpg"));
        const QByteArray bytes = bytesAleatorios(300000, 9);
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        f.close();
        QCOMPARE(*anexo23::leArquivo(caminho), bytes);
        Err().clear();
        QVERIFY(!anexo23::leArquivo(dir.filePath(QStringLiteral("falta.jpg"))));
        QVERIFY(Err().description.contains(QStringLiteral("falta.jpg")));
    }

    // Only a regular file of a photo's size is read: a link to a device or to a pipe without a
    // writer is refused at once (neither read without end nor waited on), and so is a file larger
    // than a photo may be, without its bytes being read.
    void leArquivoSoDeArquivoComum_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("link to /dev/zero") << "zero.jpg" << "não é um arquivo comum";
        QTest::newRow("link to a FIFO") << "fifo.jpg" << "não é um arquivo comum";
        QTest::newRow("a folder") << "pasta.jpg" << "não é um arquivo comum";
        QTest::newRow("one byte more than a photo may have") << "grande.jpg" << "tem 65 MB, mais que os 64 MB";
        // The name is told as it is, its percent signs no place for the sizes.
        QTest::newRow("too large, percent signs in its name") << "foto%2 de 100%3.jpg" << "tem 65 MB, mais que os 64 MB";
    }
    void leArquivoSoDeArquivoComum()
    {
        QFETCH(QString, nome);
        QFETCH(QString, motivo);
        QTemporaryDir dir;
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("canal")).constData(), 0600) == 0);
        QVERIFY(QFile::link(dir.filePath("canal"), dir.filePath("fifo.jpg")));
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero.jpg")));
        QVERIFY(QDir(dir.path()).mkdir("pasta.jpg"));
        QFile grande(dir.filePath("grande.jpg"));
        QVERIFY(grande.open(QIODevice::WriteOnly) && grande.resize(anexo23::kMaiorFoto + 1)); // sparse: nothing written
        grande.close();
        QVERIFY(QFile::link(dir.filePath("grande.jpg"), dir.filePath("foto%2 de 100%3.jpg")));
        Err().clear();
        QVERIFY(!anexo23::leArquivo(dir.filePath(nome)));
        QVERIFY2(Err().description.contains(motivo), qPrintable(Err().description));
        QVERIFY(Err().description.contains(nome));
    }
};

KOVA_TEST_CLASS(TestAnexo23Dados)
#include "test_anexo23_dados.moc"
