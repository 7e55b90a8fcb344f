// Statements whose figures leave the range of the amounts, met as the user meets them in the
// windows the menu opens: "&Gravar" (closing, in annex XXII-A, which always stores) refuses
// and names the line whose amount is out of range, storing nothing; annex XV's percentage out
// of range shows no per cent sign.
#include "Database.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "Money.h"
#include "ProgramaTeste.h"
#include "State.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "frmMenu.h"

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

using namespace kova;

namespace {

const QString kForaDaFaixa = QStringLiteral("Valor Inválido.\n\nO valor da linha '%1' fica fora da faixa de valores aceita.");

int linhasDe(const QString &tabela)
{
    return scalar(dbOrgao(), QStringLiteral("SELECT count(*) FROM %1 WHERE BimReferencia = ?").arg(tabela), {gBimReferencia}).toInt();
}

// The text-box window that the main window opens by its registered name, active, with the keys.
TextBoxAnnex *abre(frmMenu &m, const QString &nome) { return qobject_cast<TextBoxAnnex *>(test::abreAtiva(m, nome)); }

// An access key pressed where the keys are.
void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::AltModifier)
{
    QWidget *foco = QApplication::focusWidget();
    QVERIFY(foco);
    QTest::keyClick(foco, k, m);
}

} // namespace

class TestForaDaFaixa : public test::TesteDoPrograma {
    Q_OBJECT

private slots:
    void gravarNomeiaALinha_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QStringList>("linhas"); // rows of the bimester put in first: table, then values
        QTest::addColumn<QString>("linha");      // the caption the message names; "campo N": annex XI's catalogue
        QTest::addColumn<QString>("tabela");     // the statement's table, whose rows stay as they were
        QTest::addColumn<bool>("fecha");         // closing is what stores
        const QString receita = QStringLiteral("tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ");
        QTest::newRow("VIII, credit revenue")
            << "frmAnexo08"
            << QStringList{receita + "ValorRealizadoBimestre) VALUES (?, '21140100', 5000000000000000000)",
                           receita + "ValorRealizadoBimestre) VALUES (?, '21230100', 5000000000000000000)"}
            << "RECEITAS DE OPERAÇÕES DE CRÉDITO (I)" << "tabAnexo08Movimento" << false;
        QTest::newRow("VIII, difference (I - II)")
            << "frmAnexo08"
            << QStringList{receita + "ValorPrevistoAtualizado) VALUES (?, '21140100', 5000000000000000000)",
                           "tabAnexo08Movimento (BimReferencia, Campo, Atualizada) VALUES (?, 3, 5000000000000000000)"}
            << "DIFERENÇA (I - II)" << "tabAnexo08Movimento" << false;
        QTest::newRow("XI, revenue from taxes")
            << "frmAnexo11"
            << QStringList{receita + "ValorPrevistoAtualizado, ValorRealizadoExercicio) VALUES (?, '11120200', 100, 1000000000000000)"}
            << "campo 1" << "tabAnexo11Movimento" << false;
        QTest::newRow("XII, revenue (I)")
            << "frmAnexo12mun"
            << QStringList{"tabAnexo12Movimento (BimReferencia, Campo, previsao) VALUES (?, 2, 5000000000000000000)",
                           "tabAnexo12Movimento (BimReferencia, Campo, previsao) VALUES (?, 3, 5000000000000000000)"}
            << "RECEITA DE IMPOSTO E TRANSFERÊNCIA CONSTITUCIONAIS E LEGAIS(I)" << "tabAnexo12Movimento" << false;
        QTest::newRow("XV, net personnel expense (I)")
            << "frmAnexo15"
            << QStringList{"tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES (?, 2, 5000000000000000000)",
                           "tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES (?, 3, 5000000000000000000)"}
            << "DESPESA LÍQUIDA COM PESSOAL (I)" << "tabAnexo15Movimento" << false;
        QTest::newRow("XXII-A, initial forecast")
            << "frmAnexo22a"
            << QStringList{receita + "ValorPrevistoInicial) VALUES (?, '11120200', 5000000000000000000)",
                           receita + "ValorPrevistoInicial) VALUES (?, '11130500', 5000000000000000000)"}
            << "Previsão Inicial da Receita" << "tabAnexo22aTemp" << true;
    }
    void gravarNomeiaALinha()
    {
        QFETCH(QString, janela);
        QFETCH(QStringList, linhas);
        QFETCH(QString, linha);
        QFETCH(QString, tabela);
        QFETCH(bool, fecha);
        for (const QString &l : linhas) QVERIFY2(execSql(dbOrgao(), QStringLiteral("INSERT INTO ") + l, {gBimReferencia}), qPrintable(l));
        if (linha.startsWith(QLatin1String("campo ")))
            linha = scalar(dbOrgao(), QStringLiteral("SELECT descricao FROM tabAnexo11MunCampos WHERE campo = ?"), {linha.mid(6).toInt()})
                        .toString()
                        .simplified();
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QPointer<TextBoxAnnex> w = abre(m, janela);
        QVERIFY(w);
        QVERIFY2(rec.shown().isEmpty(), qPrintable(rec.texts().join(u'|')));
        const int antes = linhasDe(tabela);
        tecla(fecha ? Qt::Key_F : Qt::Key_G);
        QTRY_COMPARE(rec.shown().size(), 1);
        QCOMPARE(rec.lastText(), kForaDaFaixa.arg(linha));
        QCOMPARE(linhasDe(tabela), antes);
        // Closing goes on after the message; "&Gravar" leaves the window open.
        if (fecha) QTRY_VERIFY(!w);
        else QVERIFY(w);
    }

    // Annex XXII-B with annex VII's processed commitments still to pay out of the range:
    // "&Gravar" names the line and stores nothing (the figure was read as 0, after a box about
    // incompatible types, and stored).
    void limitesForaDaFaixa()
    {
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabAnexo07Movimento (BimReferencia, Seq, RPPAPagar) VALUES "
                                                  "(?, 1, 5000000000000000000), (?, 2, 5000000000000000000)"),
                        {gBimReferencia, gBimReferencia}));
        const QString linha = scalar(dbOrgao(), QStringLiteral("SELECT descricao FROM tabAnexo22bCampos WHERE Campo = 20")).toString();
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QPointer<QWidget> w = m.abreJanela(QStringLiteral("frmAnexo22b"));
        QVERIFY(w);
        m.mdiArea()->setActiveSubWindow(test::moldura(m, QStringLiteral("frmAnexo22b")));
        QTRY_VERIFY(w->isAncestorOf(QApplication::focusWidget()));
        QVERIFY2(rec.shown().isEmpty(), qPrintable(rec.texts().join(u'|')));
        tecla(Qt::Key_G);
        QTRY_COMPARE(rec.shown().size(), 1);
        QCOMPARE(rec.lastText(), kForaDaFaixa.arg(linha.simplified()));
        QCOMPARE(linhasDe(QStringLiteral("tabAnexo22bMovimento")), 0);
        QVERIFY(w);
    }

    // Annex XV's percentage (IV) out of the range is shown as such, without the per cent sign
    // that goes with a number.
    void percentualDoAnexo15SemSinal()
    {
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES "
                                                  "(?, 2, 5000000000000000000), (?, 3, 5000000000000000000)"),
                        {gBimReferencia, gBimReferencia}));
        QVERIFY(execSql(dbOrgao(), QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', ?, ?)"),
                        {QStringLiteral("TOT") + gBimReferencia.right(2), Money::fromUnits(1000).toVariant()}));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        TextBoxAnnex *w = abre(m, QStringLiteral("frmAnexo15"));
        QVERIFY(w);
        QCOMPARE(w->texto(14, 0), QStringLiteral("Valor Inválido."));
        QCOMPARE(w->rotulo(QStringLiteral("labTotal_B"))->text(), QStringLiteral("Valor Inválido."));
        QCOMPARE(w->texto(13, 0), QStringLiteral("1.000,00"));
        QVERIFY(rec.shown().isEmpty());
    }
};

KOVA_TEST_CLASS(TestForaDaFaixa)
#include "test_fora_da_faixa.moc"
