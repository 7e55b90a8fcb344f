// The import of an annex's tables from another installation's body database.
#include "ImportFixture.h"
#include "ImportaBanco.h"
#include "TestMain.h"

#include <QCryptographicHash>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;

namespace {
// Another installation's body database of the body, with rows given by statements.
QString outroBanco(ImportFixture &f, const QString &orgao, const QStringList &linhas)
{
    QDir().mkpath(f.inst.file(QStringLiteral("outra")));
    const QString banco = f.inst.file(QStringLiteral("outra/Kova.mdb"));
    QFile::remove(banco);
    if (!QFile::copy(f.inst.file(QStringLiteral("data/Kova.mdb")), banco)) return QString();
    Installation::execOn(banco, QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES (?)"), {orgao});
    for (const QString &l : linhas) Installation::execOn(banco, l);
    return banco;
}
QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}
ResultadoBanco importa(ImportFixture &f, Anexo anexo, const QString &outro)
{
    return importaBanco(dbOrgao(), f.banco(), outro, definicao(anexo), kPeriodo, QStringLiteral("P001"));
}
const QString kEmpenhos = QStringLiteral(
    "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Nome_Credor, Valor_Empenhado) VALUES "
    "('200401', 'E1', 'Ana D''Ávila', 1000000), ('200402', 'E2', 'Bia', 2000000)");
const QString kPagamentos = QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, "
                                           "Numero_NP, Valor_Pago) VALUES ('200402', 'E1', 'OB', 'NP', 500000)");
} // namespace

class TesteBanco : public QObject {
    Q_OBJECT
private slots:
    // Revenue: only the current bimester's rows; a stored code keeps its row, the others are added.
    void receitaDoBimestre()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        QVERIFY(f.sql(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial) "
                                     "VALUES ('200402', '11120200', 111)")));
        const QString outro = outroBanco(f, QStringLiteral("P001"),
                                         {QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                                         "ValorPrevistoInicial) VALUES ('200402', '11120200', 999), "
                                                         "('200402', '11120400', 444), ('200401', '11120500', 555)")});
        QVERIFY(!outro.isEmpty());
        const QByteArray antes = resumo(outro);
        const ResultadoBanco r = importa(f, Anexo::Receita, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::Sucesso);
        QCOMPARE(r.copiadas, (QList<QPair<QString, int>>{{QStringLiteral("Receitas"), 1}}));
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial FROM tabReceitaMovimento "
                                         "ORDER BY 1, 2")),
                 (QList<QVariantList>{{kPeriodo, QStringLiteral("11120200"), 111}, {kPeriodo, QStringLiteral("11120400"), 444}}));
        // The other database is only read.
        QCOMPARE(resumo(outro), antes);
    }

    // Commitments: every bimester's rows; a second run adds nothing and still succeeds.
    void empenhosDuasVezes()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        const QString outro = outroBanco(f, QStringLiteral("p001"), {kEmpenhos, kPagamentos});
        ResultadoBanco r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::Sucesso);
        QCOMPARE(r.copiadas, (QList<QPair<QString, int>>{{QStringLiteral("Empenhos"), 2}, {QStringLiteral("Pagamentos"), 1},
                                                          {QStringLiteral("Anulações"), 0}}));
        QCOMPARE(f.linhas(QStringLiteral("SELECT BimReferencia, Numero_Empenho, Nome_Credor, Valor_Empenhado FROM tabAnexo14Movimento "
                                         "ORDER BY 2")),
                 (QList<QVariantList>{{kAnterior, QStringLiteral("E1"), QStringLiteral("Ana D'Ávila"), 1000000},
                                      {kPeriodo, QStringLiteral("E2"), QStringLiteral("Bia"), 2000000}}));
        r = importa(f, Anexo::Empenho, outro);
        QCOMPARE(r.fim, ResultadoBanco::Fim::Sucesso);
        QCOMPARE(r.copiadas, (QList<QPair<QString, int>>{{QStringLiteral("Empenhos"), 0}, {QStringLiteral("Pagamentos"), 0},
                                                          {QStringLiteral("Anulações"), 0}}));
    }

    void recusas()
    {
        ImportFixture f;
        QVERIFY(f.ok());
        // Another body's database: nothing is copied.
        const QString outro = outroBanco(f, QStringLiteral("P002"), {kEmpenhos});
        QCOMPARE(importa(f, Anexo::Empenho, outro).fim, ResultadoBanco::Fim::OutroOrgao);
        QCOMPARE(f.conta(QStringLiteral("tabAnexo14Movimento"), kAnterior), 0);
        // The body's own database.
        QCOMPARE(importa(f, Anexo::Empenho, f.banco()).fim, ResultadoBanco::Fim::MesmoBanco);
        // A file that is not a database.
        const QString texto = f.escreve(QStringLiteral("dados.mdb"), QByteArray(4096, 'x'));
        Err().clear();
        QCOMPARE(importa(f, Anexo::Empenho, texto).fim, ResultadoBanco::Fim::Falha);
        QVERIFY(Err().pending());
        // A database without its key row.
        const QString semChave = outroBanco(f, QStringLiteral("P001"), {QStringLiteral("DELETE FROM tabChave"), kEmpenhos});
        QCOMPARE(importa(f, Anexo::Empenho, semChave).fim, ResultadoBanco::Fim::Falha);
        // A table without a column of ours: nothing of any table is copied.
        const QString semColuna = outroBanco(f, QStringLiteral("P001"),
                                             {kEmpenhos, QStringLiteral("ALTER TABLE tabAnexo14Pagamentos DROP COLUMN Serie_Nota_Fiscal")});
        QCOMPARE(importa(f, Anexo::Empenho, semColuna).fim, ResultadoBanco::Fim::Falha);
        QCOMPARE(f.linhas(QStringLiteral("SELECT COUNT(*) FROM tabAnexo14Movimento")), (QList<QVariantList>{{0}}));
        // The attachment is gone after each run: the next one attaches again.
        const QString bom = outroBanco(f, QStringLiteral("P001"), {kEmpenhos});
        QCOMPARE(importa(f, Anexo::Empenho, bom).fim, ResultadoBanco::Fim::Sucesso);
    }
};

KOVA_TEST_CLASS(TesteBanco)
#include "test_banco.moc"
