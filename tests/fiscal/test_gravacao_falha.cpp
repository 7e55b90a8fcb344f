// A save that the database refuses, in each statement window: the box that tells it comes after
// the rollback, the bimester keeps its previous rows, and the next save goes through.
#include "FiscalTeste.h"
#include "TestMain.h"
#include "frmAnexo15.h"
#include "frmAnexo16.h"
#include "frmAnexo17.h"
#include "frmAnexo18.h"
#include "frmAnexo19.h"

#include <QPointer>
#include <functional>

using namespace kova;
using namespace kova::test;

namespace {

struct Janela {
    const char *nome;
    std::function<TextBoxAnnex *()> cria;
    const char *tabela;
    const char *coluna; // first value column
    const char *caixa;  // a typed box
    const char *titulo; // title of the failure's box
};

const QList<Janela> &janelas()
{
    static const QList<Janela> j = {
        {"XV", [] { return new frmAnexo15; }, "tabAnexo15Movimento", "Ult12Mes", "txt2a", "Erro"},
        {"XVI", [] { return new frmAnexo16; }, "tabAnexo16Movimento", "SaldoExercAnt", "txt2a", "Erro"},
        {"XVI semester", [] { return new frmAnexo16mn; }, "tabAnexo16Movimento", "SaldoExercAnt", "txt2a", "Erro"},
        {"XVII", [] { return new frmAnexo17; }, "tabAnexo17Movimento", "SaldoAnterior", "txt1a2", "KOVA 2004"},
        {"XVII semester", [] { return new frmAnexo17mn; }, "tabAnexo17Movimento", "SaldoAnterior", "txt1a2", "KOVA 2004"},
        {"XVIII", [] { return new frmAnexo18; }, "tabAnexo18Movimento", "AteQuadrimestre", "txt2", "KOVA 2004"},
        {"XIX", [] { return new frmAnexo19; }, "tabAnexo19Movimento", "Valor", "txt3a", "Erro"},
    };
    return j;
}

// What the database holds at the moment a box is shown.
class GravadasNaCaixa : public MessageRecorder {
public:
    QString tabela, coluna;
    QStringList gravadas;
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer def) override
    {
        gravadas = armazenadas(tabela, {coluna});
        return MessageRecorder::show(text, title, icon, buttons, def);
    }
};

} // namespace

class TestGravacaoFalha : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<TextBoxAnnex> w;

private slots:
    void cleanup()
    {
        delete w;
        corpo.inst.reset();
    }

    void failedSaveKeepsThePreviousRows_data()
    {
        QTest::addColumn<int>("janela");
        for (int i = 0; i < janelas().size(); ++i) QTest::newRow(janelas()[i].nome) << i;
    }
    void failedSaveKeepsThePreviousRows()
    {
        QFETCH(int, janela);
        const Janela &j = janelas()[janela];
        const QString tabela = QString::fromLatin1(j.tabela), coluna = QString::fromLatin1(j.coluna);
        QVERIFY(corpo.abre(QStringLiteral("200402"), QStringLiteral("P001"), QStringLiteral("A")));
        GravadasNaCaixa rec;
        rec.tabela = tabela;
        rec.coluna = coluna;
        w = j.cria();
        QVERIFY(BudgetFixture::mostra(w));
        QVERIFY(digita(w, QString::fromLatin1(j.caixa), QStringLiteral("100")));
        QVERIFY(grava(w, rec));
        const QStringList antes = armazenadas(tabela, {coluna});
        QVERIFY(antes.size() > 1);

        // The disk is full from now on: every insert into the table fails.
        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE INSERT ON %1 "
                                                   "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END").arg(tabela)));
        QVERIFY(digita(w, QString::fromLatin1(j.caixa), QStringLiteral("250")));
        rec.clear();
        w->cmdGravar->click();
        QCOMPARE(rec.shown().size(), 1);
        QVERIFY2(rec.lastText().contains(QStringLiteral("O registro não atende às regras do banco de dados.")), qPrintable(rec.lastText()));
        QCOMPARE(rec.shown().last().title, QString::fromLatin1(j.titulo));
        // Rolled back before the box: the previous rows, then as now.
        QCOMPARE(rec.gravadas, antes);
        QCOMPARE(armazenadas(tabela, {coluna}), antes);

        // Nothing is left open: the next save stores the new figure.
        QVERIFY(BudgetFixture::exec(QStringLiteral("DROP TRIGGER disco_cheio")));
        QVERIFY(grava(w, rec));
        QVERIFY(armazenadas(tabela, {coluna}) != antes);
        QVERIFY(armazenadas(tabela, {coluna}).join(u' ').contains(QStringLiteral("250,00")));
    }
};

KOVA_TEST_CLASS(TestGravacaoFalha)
#include "test_gravacao_falha.moc"
