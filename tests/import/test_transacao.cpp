// One import run is one transaction: a failure or a killed process leaves the bimester exactly
// as it was. The error log: its name, its lines, appended, and a log that cannot be written.
#include "DiscoCheio.h"
#include "Gerador.h"
#include "ImportFixture.h"
#include "Rotinas.h"
#include "SincroniaRecusada.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QProcess>

#include <optional>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
QByteArray arquivoDe(const QString &tipo, const QByteArrayList &detalhes)
{
    return arquivo(cabecalho(tipo, kPeriodo, QStringLiteral("P001")), detalhes);
}

// Every row of the tables, in key order.
QList<QVariantList> retrato(const QList<Tabela> &tabelas)
{
    QList<QVariantList> linhas;
    for (const Tabela &t : tabelas) {
        linhas << QVariantList{t.nome};
        linhas << ImportFixture::linhas(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(t.nome));
    }
    return linhas;
}
} // namespace

class TesteTransacao : public QObject {
    Q_OBJECT
private slots:
    void logDeErros()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        setClock([] { return QDateTime(QDate(2004, 7, 12), QTime(10, 15, 42)); });
        const QByteArray dados = arquivoDe(QStringLiteral("RECEITA"), {receita(QStringLiteral("11120200")), receita(QStringLiteral("11120200"))});
        f.importa(Anexo::Receita, dados);
        const QString caminho = f.inst.file(QStringLiteral("RE022004.LOG"));
        QCOMPARE(ImportFixture::caminhoLog(Anexo::Receita), caminho);
        const QString linha3 = QStringLiteral("[12/07/2004 10:15] - Arquivo : RECEITA - Num. Linha : 3 - Erro : 105 - "
                                              "Código da Receita já cadastrado no movimento do bimestre.\r\n");
        QFile log(caminho);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(), linha3.toUtf8());
        log.close();
        // The same file again, its bimester kept: both lines are refused and appended.
        f.importa(Anexo::Receita, dados);
        QCOMPARE(ImportFixture::log(Anexo::Receita), linha3 + QString(linha3).replace(QStringLiteral("Linha : 3"), QStringLiteral("Linha : 2")) + linha3);
        // After the delete the bimester is rebuilt from the file.
        f.importa(Anexo::Receita, dados, true);
        QCOMPARE(f.conta(QStringLiteral("tabReceitaMovimento")), 1);
    }

    void falhaDesfazAImportacao()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        f.importa(Anexo::Receita, arquivoDe(QStringLiteral("RECEITA"), {receita(QStringLiteral("11120200")), receita(QStringLiteral("11120400"))}));
        const auto antes = retrato(definicao(Anexo::Receita).tabelas);
        QCOMPARE(antes.size(), 3);
        // The database refuses the third line's write, as a full disk would.
        QVERIFY(f.sql(QStringLiteral("CREATE TRIGGER disco BEFORE INSERT ON tabReceitaMovimento "
                                     "WHEN NEW.Codigo_tabReceitaCodigo = '11120800' BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        const Resultado r = f.importa(Anexo::Receita,
                                      arquivoDe(QStringLiteral("RECEITA"), {receita(QStringLiteral("11120500")), receita(QStringLiteral("11120700")),
                                                                            receita(QStringLiteral("11120800")), receita(QStringLiteral("11120200"))}),
                                      true);
        QCOMPARE(r.fim, Resultado::Fim::Fatal);
        QVERIFY2(r.falha.contains(QStringLiteral("O registro não atende às regras do banco de dados.")), qPrintable(r.falha));
        QCOMPARE(r.gravadas, 0);
        QCOMPARE(retrato(definicao(Anexo::Receita).tabelas), antes);
    }

    // A log that cannot be written is reported; the import itself stands.
    void logQueNaoSeGrava()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        const auto &d = definicao(Anexo::Receita);
        const Arquivo a = verificaArquivo(arquivoDe(QStringLiteral("RECEITA"), {receita(QStringLiteral("11120200")), receita(QStringLiteral("11120000"))}),
                                          esperado(d, kPeriodo, QStringLiteral("P001")));
        Contexto c;
        c.db = dbOrgao();
        c.periodo = kPeriodo;
        c.caminhoLog = QStringLiteral("/dev/full");
        const Resultado r = importa(a, d, c, false);
        QCOMPARE(r.fim, Resultado::Fim::ComRecusas);
        QVERIFY(!r.logGravado);
        QVERIFY(!r.falhaLog.isEmpty());
        QCOMPARE(f.conta(QStringLiteral("tabReceitaMovimento")), 1);
        QString falha;
        QVERIFY(!anexaLog(f.inst.file(QStringLiteral("no/such/folder/x.LOG")), {QStringLiteral("x")}, &falha));
        QVERIFY(!falha.isEmpty());
    }

    // A log whose write the disk does not take (none of it, only part, or all but its sync) is
    // left as it was: none when it did not exist, its old lines alone when it did. The same for
    // the text imports' log and the log of the rows the database import and the migration refuse.
    void logQueODiscoNaoAceita_data()
    {
        QTest::addColumn<bool>("existia");
        QTest::addColumn<qint64>("sobra"); // bytes the disk takes beyond the log's own
        QTest::addColumn<bool>("recusas"); // written as the database import and the migration write
        QTest::addColumn<bool>("semSincronia"); // the disk takes the bytes and refuses their sync
        for (const bool recusas : {false, true}) {
            const char *quem = recusas ? "refused rows' log" : "import log";
            QTest::addRow("%s made by the write, full disk", quem) << false << qint64(0) << recusas << false;
            QTest::addRow("%s made by the write, short write", quem) << false << qint64(7) << recusas << false;
            QTest::addRow("%s made by the write, sync refused", quem) << false << qint64(0) << recusas << true;
            QTest::addRow("%s with lines, full disk", quem) << true << qint64(0) << recusas << false;
            QTest::addRow("%s with lines, short write", quem) << true << qint64(7) << recusas << false;
            QTest::addRow("%s with lines, sync refused", quem) << true << qint64(0) << recusas << true;
        }
    }
    void logQueODiscoNaoAceita()
    {
        QFETCH(bool, existia);
        QFETCH(qint64, sobra);
        QFETCH(bool, recusas);
        QFETCH(bool, semSincronia);
        ImportFixture f;
        QVERIFY(f.ok());
        const QString caminho = programPath(QStringLiteral("MI022004.LOG"));
        const QByteArray velho = QByteArrayLiteral("[01/03/2004 10:00] - Arquivo : x - Erro : y\r\n");
        if (existia) {
            QFile v(caminho);
            QVERIFY(v.open(QIODevice::WriteOnly) && v.write(velho) == velho.size());
        }
        const QStringList linhas{LinhaLog(QStringLiteral("Registro"), QStringLiteral("uma linha recusada que não cabe no disco"))};
        bool ok = true;
        QString falha;
        {
            DiscoCheio disco(semSincronia ? DiscoCheio::kMaisTarde : (existia ? velho.size() : 0) + sobra);
            QVERIFY(disco.ok());
            std::optional<SincroniaRecusada> sincronia;
            if (semSincronia) sincronia.emplace(caminho);
            if (recusas) {
                LogRecusas log(caminho, QStringLiteral("Importação dos Dados de 2003"));
                *log.linhas() << linhas;
                log.depoisDaLinha(true);
                log.fecha();
                ok = log.ok();
                falha = log.falha();
            } else {
                ok = anexaLog(caminho, linhas, &falha);
            }
        }
        QVERIFY(!ok);
        QVERIFY(!falha.isEmpty());
        QCOMPARE(QFileInfo::exists(caminho), existia);
        if (existia) QCOMPARE(resumo(caminho), QCryptographicHash::hash(velho, QCryptographicHash::Sha256));
    }

    // A separate process imports a commitments file, deleting the bimester first, and is killed
    // in the middle: the bimester is found exactly as before, and the next import runs.
    void processoMortoNoMeio()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        f.importa(Anexo::Empenho, arquivoDe(QStringLiteral("EMPENHO"),
                                            {empenho(QStringLiteral("E1")), pagamento(QStringLiteral("E1")), empenho(QStringLiteral("E2")),
                                             anulacao(QStringLiteral("E2"))}));
        const QList<Tabela> &tabelas = definicao(Anexo::Empenho).tabelas;
        const auto antes = retrato(tabelas);
        QCOMPARE(antes.size(), 3 + 4);
        QByteArrayList linhas;
        for (int k = 0; k < 3000; ++k) {
            linhas << empenho(QStringLiteral("N%1").arg(k)) << pagamento(QStringLiteral("N%1").arg(k));
        }
        const QString caminho = f.escreve(QStringLiteral("empenhos.txt"), arquivoDe(QStringLiteral("EMPENHO"), linhas));

        QProcess p;
        p.start(QStringLiteral(IMPORT_INTERROMPIDO),
                {f.banco(), caminho, kPeriodo, QStringLiteral("3000"), f.inst.file(QStringLiteral("EM022004.LOG"))});
        QVERIFY(p.waitForStarted());
        QByteArray saida;
        while (!saida.contains("MEIO") && p.state() == QProcess::Running) {
            p.waitForReadyRead(1000);
            saida += p.readAllStandardOutput();
        }
        QVERIFY2(saida.contains("MEIO"), qPrintable(QString::number(p.exitCode())));
        p.kill();
        QVERIFY(p.waitForFinished());

        QCOMPARE(retrato(tabelas), antes);
        QCOMPARE(f.linhas(QStringLiteral("PRAGMA integrity_check")), (QList<QVariantList>{{QStringLiteral("ok")}}));
        const Resultado r = f.importa(Anexo::Empenho, arquivoDe(QStringLiteral("EMPENHO"), linhas), true);
        QCOMPARE(r.fim, Resultado::Fim::Sucesso);
        QCOMPARE(f.conta(QStringLiteral("tabAnexo14Movimento")), 3000);
    }
};

KOVA_TEST_CLASS(TesteTransacao)
#include "test_transacao.moc"
