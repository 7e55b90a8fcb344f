// Annex XXII-B driven as a user does: cells chosen with the mouse, typed with real keys. The
// lines filled from the other statements refuse typing, line 20 takes a typed value that the next
// rebuild replaces with annex VII's sum, percentages are typed on line 45 alone, the save stores
// every line that is not a heading, a failed save leaves the bimester as it was, and closing
// with typed cells not stored asks.
#include "Anexo22bDados.h"
#include "FiscalTeste.h"
#include "GridEdit.h"
#include "HelpWindow.h"
#include "TestMain.h"
#include "frmAnexo22b.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableWidget>

using namespace kova;
using namespace kova::test;

namespace {

// Annex III's revenue, annex XV's personnel expense and two rows of annex VII in the bimester.
bool fontes()
{
    const QString bim = gBimReferencia;
    return rclDoAnexo03(reais(1000000)) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo15Movimento (BimReferencia, Campo, Ult12Mes) VALUES "
                                              "(?, 12, ?), (?, 14, '48,50%'), (?, 15, ?), (?, 16, ?)"),
                               {bim, reais(485000).toVariant(), bim, bim, reais(540000).toVariant(), bim, reais(513000).toVariant()}) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo07Movimento (BimReferencia, Codigo_Poder, Seq, RPPAPagar) VALUES "
                                              "(?, '1', 1, ?), (?, '2', 2, ?)"),
                               {bim, reais(100).toVariant(), bim, reais(75).toVariant()});
}

QString celula(frmAnexo22b *w, int linha, int coluna)
{
    const QTableWidgetItem *it = w->grd12->item(linha, coluna);
    return it ? it->text() : QStringLiteral("?");
}

// Clicks a cell of the grid, as the user does, and leaves the focus on the grid.
bool clica(frmAnexo22b *w, int linha, int coluna)
{
    QTableWidget *g = w->grd12;
    g->scrollToItem(g->item(linha, coluna));
    const QRect r = g->visualItemRect(g->item(linha, coluna));
    if (!r.isValid()) return false;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    QApplication::processEvents();
    return g->hasFocus() && g->currentRow() == linha && g->currentColumn() == coluna;
}

// Clicks a cell and types into it, then Enter.
bool digitaLinha(frmAnexo22b *w, int linha, int coluna, const QString &texto)
{
    return clica(w, linha, coluna) && type(texto) && key(Qt::Key_Return);
}

} // namespace

class TestAnexo22b : public QObject {
    Q_OBJECT
    CorpoFiscal corpo;
    QPointer<frmAnexo22b> w;

    bool abre(const QString &bim = QStringLiteral("200405"))
    {
        if (!corpo.abre(bim, QStringLiteral("P001"), QStringLiteral("A")) || !fontes()) return false;
        w = new frmAnexo22b;
        return BudgetFixture::mostra(w);
    }

private slots:
    void cleanup()
    {
        if (w) w->setProperty("fechamentoObrigatorio", true);
        delete w;
        corpo.inst.reset();
    }

    // The catalogue's lines, the headings shaded and locked, the figures of the other statements.
    void opensWithTheOtherStatementsFigures()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QTableWidget *g = w->grd12;
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XXII - Demonstrativo dos Limites"));
        QCOMPARE(g->rowCount(), 46);
        QCOMPARE(g->columnCount(), 4);
        QCOMPARE(g->horizontalHeaderItem(1)->text(), QStringLiteral("Comparativos"));
        QCOMPARE(g->horizontalHeaderItem(3)->text(), QStringLiteral("% sobre a RCL"));
        QCOMPARE(celula(w, 1, 1), QStringLiteral("01 RECEITA CORRENTE LÍQUIDA - RCL"));
        QCOMPARE(celula(w, 2, 1), QStringLiteral("DESPESA COM PESSOAL"));
        QVERIFY(w->cGEdit->RowLocked(2));
        QCOMPARE(g->item(2, 2)->background().color(), QApplication::palette().color(QPalette::Midlight));
        QCOMPARE(celula(w, 1, 2), QStringLiteral("1.000.000,00"));
        QCOMPARE(celula(w, 1, 3), QStringLiteral("100,00"));
        QCOMPARE(celula(w, 3, 2), QStringLiteral("485.000,00"));
        QCOMPARE(celula(w, 3, 3), QStringLiteral("48,50"));
        QCOMPARE(celula(w, 4, 3), QStringLiteral("54,00"));
        QCOMPARE(celula(w, 5, 3), QStringLiteral("51,30"));
        QCOMPARE(celula(w, 10, 3), QStringLiteral("120,00"));
        QCOMPARE(celula(w, 20, 2), QStringLiteral("175,00"));
        // Annex XV has no return path stored: line 6 stays empty.
        QCOMPARE(celula(w, 6, 2), QString());
        QCOMPARE(celula(w, 6, 3), QString());
        QVERIFY(rec.shown().isEmpty());
        // The grid has the focus, and the current row its marker.
        QVERIFY(g->hasFocus());
        QVERIFY(clica(w, 21, 2));
        QCOMPARE(celula(w, 21, 0), QStringLiteral(">"));
        QCOMPARE(celula(w, 1, 0), QString());
    }

    // The cells that take no typing are grey, as every locked cell: the captions, the lines the
    // other statements fill, the percentages but line 45's; the typed cells are white and the
    // headings keep their shade.
    void celulasTrancadasCinza()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        const auto fundo = [this](int linha, int coluna) { return w->grd12->item(linha, coluna)->background(); };
        for (const QPair<int, int> &c : QList<QPair<int, int>>{{3, 2}, {3, 3}, {21, 1}, {21, 3}, {1, 2}})
            QVERIFY2(fundo(c.first, c.second).color() == corBGR(0xE0E0E0), qPrintable(QStringLiteral("%1, %2").arg(c.first).arg(c.second)));
        for (const QPair<int, int> &c : QList<QPair<int, int>>{{20, 2}, {21, 2}, {anexo22b::kPercentualDigitado, 3}})
            QVERIFY2(fundo(c.first, c.second).style() == Qt::NoBrush, qPrintable(QStringLiteral("%1, %2").arg(c.first).arg(c.second)));
        QCOMPARE(fundo(2, 2).color(), QApplication::palette().color(QPalette::Midlight));
    }

    // Locked cells open no editor; line 20 takes a typed value, stored by "&Gravar", and the
    // rebuild shows annex VII's sum again; a typed line keeps its value.
    void lockedLinesAndTheTypedLine()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        for (const QPair<int, int> &c : QList<QPair<int, int>>{{3, 2}, {1, 2}, {2, 2}, {9, 2}, {21, 1}}) {
            QVERIFY(clica(w, c.first, c.second));
            const QString antes = celula(w, c.first, c.second);
            QVERIFY(type(QStringLiteral("5")));
            QVERIFY(key(Qt::Key_Return));
            QVERIFY2(!w->cGEdit->visibleEditor(), qPrintable(QStringLiteral("line %1").arg(c.first)));
            QCOMPARE(celula(w, c.first, c.second), antes);
        }
        QVERIFY(digitaLinha(w, 20, 2, QStringLiteral("999")));
        QCOMPARE(celula(w, 20, 2), QStringLiteral("999,00"));
        QVERIFY(digitaLinha(w, 21, 2, QStringLiteral("1234,5")));
        QCOMPARE(celula(w, 21, 2), QStringLiteral("1.234,50"));
        QVERIFY(digitaLinha(w, 22, 2, QStringLiteral("abc")));
        QCOMPARE(celula(w, 22, 2), QStringLiteral("0,00"));
        QVERIFY(w->alterada());

        // Store every line; the typed line 20 is stored as typed. A save that went through says
        // nothing: the grid rebuilt from what is stored is the answer.
        rec.clear();
        const QMap<int, QString> gravadas = [&] {
            QMap<int, QString> m;
            QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
            for (const QString &l : armazenadas(QStringLiteral("tabAnexo22bMovimento"), {QStringLiteral("Valor"), QStringLiteral("Percent")}))
                m.insert(l.section(u':', 0, 0).toInt(), l.section(u':', 1));
            return m;
        }();
        QVERIFY2(rec.shown().isEmpty(), qPrintable(rec.texts().join(u'|')));
        const int titulos = BudgetFixture::rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo22bCampos WHERE Grupo = 1")).value(0).value(0).toInt();
        QCOMPARE(gravadas.size(), 45 - titulos);
        QVERIFY(!gravadas.contains(2));
        QCOMPARE(gravadas.value(1), QStringLiteral("1.000.000,00|100,00"));
        QCOMPARE(gravadas.value(3), QStringLiteral("485.000,00|48,50"));
        QCOMPARE(gravadas.value(20), QStringLiteral("999,00|0,00"));
        QCOMPARE(gravadas.value(21), QStringLiteral("1.234,50|0,00"));
        QCOMPARE(gravadas.value(30), QStringLiteral("0,00|0,00"));
        // The rebuild: annex VII's sum again on line 20, the typed line as stored.
        QCOMPARE(celula(w, 20, 2), QStringLiteral("175,00"));
        QCOMPARE(celula(w, 21, 2), QStringLiteral("1.234,50"));
        QVERIFY(!w->alterada());
        // Its locks too.
        QVERIFY(clica(w, 3, 2));
        QVERIFY(type(QStringLiteral("7")));
        QVERIFY(!w->cGEdit->visibleEditor());
    }

    // Lines 20 and 22 take the greatest amount the program holds, stored exactly, and so does
    // line 45's percentage. An amount past it, typed with the keys and Enter, is refused naming
    // the column and the line, never shown or stored as 0: the editor stays open with the text,
    // and "&Gravar" (Alt+G) tells it again and stores nothing.
    void amountsAtAndPastTheRange_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado"); // empty: refused
        QTest::newRow("line 20, largest") << 20 << 2 << "922337203685477,58" << "922.337.203.685.477,58";
        QTest::newRow("line 20, a cent past it") << 20 << 2 << "922337203685477,59" << "";
        QTest::newRow("line 22, largest") << 22 << 2 << "922.337.203.685.477,58" << "922.337.203.685.477,58";
        QTest::newRow("line 22, sixteen digits") << 22 << 2 << "9999999999999999" << "";
        QTest::newRow("line 45, largest percentage") << 45 << 3 << "922337203685477,58" << "922337203685477,58";
        QTest::newRow("line 45, percentage past it") << 45 << 3 << "922337203685477,59" << "";
    }
    void amountsAtAndPastTheRange()
    {
        QFETCH(int, linha);
        QFETCH(int, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        MessageRecorder rec;
        QVERIFY(abre());
        const QString antes = celula(w, linha, coluna);
        QVERIFY(digitaLinha(w, linha, coluna, digitado));
        const QStringList colunas{QStringLiteral("Valor"), QStringLiteral("Percent")};
        if (!gravado.isEmpty()) {
            QCOMPARE(celula(w, linha, coluna), gravado);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
            QVERIFY2(rec.shown().isEmpty(), qPrintable(rec.texts().join(u'|')));
            const QString guardada = armazenadas(QStringLiteral("tabAnexo22bMovimento"), colunas).filter(QStringLiteral("%1:").arg(linha)).value(0);
            QCOMPARE(guardada.section(u'|', coluna - 2, coluna - 2).section(u':', -1), Money::parse(gravado)->format());
            return;
        }
        const QString recusa = QStringLiteral("Valor Inválido.\n\nO valor da coluna '%1' da linha '%2' fica fora da faixa de valores "
                                              "aceita.")
                                   .arg(w->grd12->horizontalHeaderItem(coluna)->text(), celula(w, linha, 1).simplified());
        QCOMPARE(rec.texts(), QStringList{recusa});
        QCOMPARE(celula(w, linha, coluna), antes);
        QCOMPARE(w->cGEdit->visibleEditor(), w->txtCelula);
        QCOMPARE(w->txtCelula->text(), digitado);
        QTRY_COMPARE(QApplication::focusWidget(), w->txtCelula);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G, Qt::AltModifier);
        QCOMPARE(rec.texts(), (QStringList{recusa, recusa}));
        QVERIFY(armazenadas(QStringLiteral("tabAnexo22bMovimento"), colunas).isEmpty());
        QCOMPARE(w->txtCelula->text(), digitado);
        QCOMPARE(celula(w, linha, coluna), antes);
    }

    // Enter on a typed value goes on to the next line that takes a value, over the headings.
    void enterGoesToTheNextTypedValue()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digitaLinha(w, 22, 2, QStringLiteral("1")));
        QCOMPARE(w->grd12->currentRow(), 23);
        QCOMPARE(w->grd12->currentColumn(), 2);
        QVERIFY(type(QStringLiteral("2")) && key(Qt::Key_Return));
        QCOMPARE(celula(w, 23, 2), QStringLiteral("2,00"));
        QCOMPARE(w->grd12->currentRow(), 25); // 24 is a heading
        QVERIFY(type(QStringLiteral("3")) && key(Qt::Key_Return));
        QCOMPARE(celula(w, 25, 2), QStringLiteral("3,00"));
        // Line 44 goes on to line 45's value, which opens its percentage after Enter.
        QVERIFY(digitaLinha(w, 44, 2, QStringLiteral("4")));
        QCOMPARE(w->grd12->currentRow(), 45);
        QVERIFY(type(QStringLiteral("5")) && key(Qt::Key_Return));
        QCOMPARE(w->cGEdit->visibleEditor(), w->txtCelula);
        QCOMPARE(w->grd12->currentColumn(), 3);
        QVERIFY(type(QStringLiteral("6")) && key(Qt::Key_Return));
        QCOMPARE(celula(w, 45, 3), QStringLiteral("6,00"));
    }

    // The percentage column takes typing on line 45 alone.
    void percentageTypedOnLine45Alone_data()
    {
        QTest::addColumn<int>("linha");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("line 20") << 20 << "";
        QTest::newRow("line 44") << 44 << "";
        QTest::newRow("line 45") << 45 << "12,50";
    }
    void percentageTypedOnLine45Alone()
    {
        QFETCH(int, linha);
        QFETCH(QString, esperado);
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digitaLinha(w, linha, 3, QStringLiteral("12,5")));
        QCOMPARE(celula(w, linha, 3), esperado);
        // The value column of the same line takes typing.
        QVERIFY(digitaLinha(w, linha, 2, QStringLiteral("80")));
        QCOMPARE(celula(w, linha, 2), QStringLiteral("80,00"));
    }

    // A save that the database refuses half-way: the error box ("Erro", the failure's number and
    // description), nothing of the bimester changed, the typed cells still on the grid; the next
    // save goes through, without a word.
    void failedSaveLeavesTheBimester()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digitaLinha(w, 21, 2, QStringLiteral("10")));
        w->cmdGravar->click();
        const QStringList antes = armazenadas(QStringLiteral("tabAnexo22bMovimento"), {QStringLiteral("Valor")});
        QVERIFY(antes.size() > 30);

        QVERIFY(BudgetFixture::exec(QStringLiteral("CREATE TRIGGER disco_cheio BEFORE UPDATE ON tabAnexo22bMovimento WHEN NEW.Campo = 30 "
                                                   "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        QVERIFY(digitaLinha(w, 21, 2, QStringLiteral("20")));
        QVERIFY(digitaLinha(w, 31, 2, QStringLiteral("30")));
        rec.clear();
        w->cmdGravar->click();
        QCOMPARE(rec.shown().size(), 1);
        QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
        QCOMPARE(rec.lastText(), QString::number(Err().number) + QStringLiteral(" - O registro não atende às regras do banco de dados."));
        QCOMPARE(armazenadas(QStringLiteral("tabAnexo22bMovimento"), {QStringLiteral("Valor")}), antes);
        QCOMPARE(celula(w, 21, 2), QStringLiteral("20,00"));
        QVERIFY(w->alterada());

        QVERIFY(BudgetFixture::exec(QStringLiteral("DROP TRIGGER disco_cheio")));
        rec.clear();
        QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
        QVERIFY(rec.shown().isEmpty());
        QVERIFY(armazenadas(QStringLiteral("tabAnexo22bMovimento"), {QStringLiteral("Valor")}).contains(QStringLiteral("31:30,00")));
    }

    // Closing with typed cells not stored asks: Cancel stays, Yes stores; a window with nothing
    // typed closes without a question.
    void closingWithTypedCellsAsks()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        QVERIFY(digitaLinha(w, 21, 2, QStringLiteral("55")));
        rec.answer(MsgAnswer::Cancel);
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(w && w->isVisible());
        QVERIFY(rec.lastText().endsWith(QStringLiteral("Deseja gravar as alterações ?")));
        QVERIFY(armazenadas(QStringLiteral("tabAnexo22bMovimento"), {QStringLiteral("Valor")}).isEmpty());
        rec.answerYes();
        QVERIFY(w->close());
        QVERIFY(armazenadas(QStringLiteral("tabAnexo22bMovimento"), {QStringLiteral("Valor")}).contains(QStringLiteral("21:55,00")));

        rec.clear();
        delete w;
        w = new frmAnexo22b;
        QVERIFY(BudgetFixture::mostra(w));
        QCOMPARE(celula(w, 21, 2), QStringLiteral("55,00"));
        QVERIFY(w->close());
        QVERIFY(rec.shown().isEmpty());
    }

    void helpTopic()
    {
        MessageRecorder rec;
        QVERIFY(abre());
        HelpSystem::setHelpFolder(corpo.inst->file(QStringLiteral("help")));
        w->cmdAjuda->click();
        QCOMPARE(HelpSystem::lastPage(), QStringLiteral("2201.html"));
    }
};

KOVA_TEST_CLASS(TestAnexo22b)
#include "test_anexo22b.moc"
