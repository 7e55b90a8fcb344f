// Fast typing into the first cell of a new row, the moment the row is entered: every key lands in
// that one cell, none in a neighbour, whichever way the row was entered. Down from the last
// column of a row opens the new row in its key column.
#include "RegistroTeste.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmAnexo21.h"
#include "frmAnexo25.h"
#include "frmAnexo26.h"

#include <QAbstractEventDispatcher>
#include <QTableView>

using namespace kova;
using namespace kova::test;

namespace {

// Clique: the keys go each to the widget that has the focus when it comes; CliqueNaCelulaAtual:
// the same after a second click on the cell; TeclasNoFocoDoClique: every key to the widget that
// had the focus right after the click, as keys already queued behind the first one are.
enum class Entrada { Clique, CliqueNaCelulaAtual, TeclasNoFocoDoClique };

// The first shown, editable column of a grid, from a column on.
int primeiraColuna(DataGrid *g, int desde)
{
    for (int c = desde; c < g->columnCountDefined(); ++c)
        if (!g->isColumnHidden(c) && g->column(c).editKind != GridEditKind::None) return c;
    return -1;
}

// Clicks a cell where the user sees it: on the frozen columns' view when the cell is under it.
void clicaCelula(DataGrid *g, int row, int col)
{
    QTableView *vista = g;
    if (col < g->frozenColumns())
        if (auto *f = g->findChild<QTableView *>(QStringLiteral("DataGridFrozen")); f && f->isVisible()) vista = f;
    const QModelIndex i = vista->model()->index(row, col);
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(i).center());
}

// Whether the grid or one of its parts (the frozen view, the grid's own timer) waits for the
// double-click time: the grid's wait after a click on the current cell, a view's delayed edit.
bool esperaDuploClique(DataGrid *g)
{
    const QAbstractEventDispatcher *d = QAbstractEventDispatcher::instance();
    QObjectList partes = g->findChildren<QObject *>();
    partes << g;
    for (QObject *o : partes)
        for (const QAbstractEventDispatcher::TimerInfo &t : d->registeredTimers(o))
            if (t.interval == QApplication::doubleClickInterval()) return true;
    return false;
}

QString textoDaCelula(DataGrid *g, int row, int col)
{
    if (auto *e = qobject_cast<QLineEdit *>(g->cellEditor()); e && g->currentRow() == row && g->currentColumn() == col)
        return e->text();
    return g->text(row, col);
}

} // namespace

class TestDigitacaoRapida : public RegistroTeste {
    Q_OBJECT

    template <typename W> void digita(int aba, Entrada entrada, const QString &texto, int desde = 0)
    {
        W *w = abre<W>();
        QVERIFY(w);
        if (w->SSTab1) clicaAba(w, aba);
        DataGrid *g = w->grade(aba);
        QVERIFY(g->isVisible());
        const int r = g->rowCount(); // the new-row line
        const int c = primeiraColuna(g, desde);
        QVERIFY(c >= 0);
        QStringList antes;
        for (int k = 0; k < g->columnCountDefined(); ++k) antes << g->text(r, k);
        clicaCelula(g, r, c);
        if (entrada == Entrada::CliqueNaCelulaAtual) clicaCelula(g, r, c);
        // The first keys come at once; the rest once the double-click time has run out, when a
        // click on the current cell would open its editor.
        QWidget *foco = QApplication::focusWidget();
        QVERIFY(foco);
        const auto digitaParte = [&](const QString &parte) {
            if (entrada == Entrada::TeclasNoFocoDoClique) typeInto(foco, parte);
            else QVERIFY(type(parte));
        };
        digitaParte(texto.left(2));
        QApplication::processEvents(); // a pause: what is pending runs
        QTRY_VERIFY(!esperaDuploClique(g));
        digitaParte(texto.mid(2));
        QApplication::processEvents();
        QCOMPARE(g->currentRow(), r);
        QCOMPARE(g->currentColumn(), c);
        QCOMPARE(textoDaCelula(g, r, c), texto);
        for (int k = 0; k < g->columnCountDefined(); ++k)
            if (k != c) QCOMPARE(textoDaCelula(g, r, k), antes[k]);
    }

    // Down from the last shown column of the last stored row: the new row opens in its key.
    template <typename W> void desceDaUltimaColuna(const QString &linha, int chave)
    {
        QVERIFY(exec(linha));
        W *w = abre<W>();
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        QCOMPARE(g->rowCount(), 1);
        int ultima = g->columnCountDefined() - 1;
        while (g->isColumnHidden(ultima)) --ultima;
        QVERIFY(g->setCurrentCell(0, ultima));
        g->setFocus();
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(g->currentRow(), 1);
        QVERIFY(g->isNewRow(1));
        QCOMPARE(g->currentColumn(), chave);
    }

private slots:
    void desceParaAChave_data()
    {
        QTest::addColumn<int>("anexo");
        for (int anexo : {13, 14, 21, 25}) QTest::addRow("%d", anexo) << anexo;
    }
    void desceParaAChave()
    {
        QFETCH(int, anexo);
        switch (anexo) {
        case 13:
            desceDaUltimaColuna<frmAnexo13>(QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto, "
                                                           "Modalidade) VALUES ('200402', '12/2004', 'Merenda', '01')"),
                                            frmAnexo13::Processo);
            break;
        case 14:
            desceDaUltimaColuna<frmAnexo14>(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Tipo, "
                                                           "Nome_Credor, Valor_Empenhado) VALUES ('200402', '100', 'O', 'Credor', 10000)"),
                                            frmAnexo14::NumeroEmpenho);
            break;
        case 21:
            desceDaUltimaColuna<frmAnexo21>(QStringLiteral("INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, "
                                                           "Elemento_Despesa, Valor) VALUES ('200402', '5/2004', '335041', 10000)"),
                                            frmAnexo21::NumeroProcesso);
            break;
        case 25:
            desceDaUltimaColuna<frmAnexo25>(QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, "
                                                           "Elemento_Despesa, Valor) VALUES ('200402', '7/2004', '339030', 10000)"),
                                            frmAnexo25::NumeroProcesso);
            break;
        }
    }

    void primeiraCelula_data()
    {
        QTest::addColumn<int>("anexo");
        QTest::addColumn<int>("entrada");
        for (int anexo : {14, 21, 25, 26})
            for (auto [e, nome] : {std::pair{Entrada::Clique, "clique"},
                                   std::pair{Entrada::CliqueNaCelulaAtual, "celula atual"},
                                   std::pair{Entrada::TeclasNoFocoDoClique, "teclas no foco do clique"}})
                QTest::addRow("%d %s", anexo, nome) << anexo << int(e);
    }
    void primeiraCelula()
    {
        QFETCH(int, anexo);
        QFETCH(int, entrada);
        const auto e = Entrada(entrada);
        const QString texto = QStringLiteral("12345");
        switch (anexo) {
        case 14: digita<frmAnexo14>(frmAnexo14::Empenhos, e, texto); break;
        case 21: digita<frmAnexo21>(frmAnexo21::Transferencias, e, texto); break;
        case 25: digita<frmAnexo25>(frmAnexo25::Suprimentos, e, texto); break;
        case 26: digita<frmAnexo26>(0, e, texto, frmAnexo26::Agencia); break; // the bank is picked, not typed
        }
    }
};

KOVA_TEST_CLASS(TestDigitacaoRapida)
#include "test_digitacao_rapida.moc"
