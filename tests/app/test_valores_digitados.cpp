// Every money column of every window's grid, typed as the user types it in the windows the menu
// opens: the greatest amount the program holds is taken as typed; a cent past it (or, where
// the column takes fewer characters, the greatest number it takes) is refused with "Valor
// Inválido." naming the column and the line, never read as 0: the cell keeps what it had and
// its editor stays open with the text typed.
#include "DataGrid.h"
#include "Database.h"
#include "GridAnnex.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "ProgramaTeste.h"
#include "Register.h"
#include "Rotinas.h"
#include "State.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "Typing.h"
#include "AnnexWindow.h"
#include "frmMenu.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace kova;

namespace {

// A grid of a window, reached as the user reaches it: the page or tab it is on, each tab before
// it with its first row clicked (the master row its rows belong to).
struct Grade {
    QString janela;
    QList<int> abas;       // the tabs clicked in turn, the grid's own last; empty: the window's only grid
    int linha = -1;        // the row typed; -1: the new-row line, -2: the first row that takes typing
    int colunaDoNome = -1; // the column whose text names the line; -1: its number
    QStringList preparo;   // rows stored first (each statement's one parameter: the period key)
};

const QString kReceita = QStringLiteral(
    "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, ValorPrevistoAtualizado, "
    "ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, '11120200', 0, 0, 0, 0)");
const QString kProcesso = QStringLiteral(
    "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Data_formalizacao_Processo, Objeto, Modalidade, "
    "Fundamento_legal) VALUES (?, 'P-1/2004', '2004-01-10', 'Material', '01', '03')");
const QString kEmpenho = QStringLiteral(
    "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Elemento_Despesa, Tipo_Documento, "
    "Numero_Documento, Nome_Credor, Data_Empenho, Valor_Empenhado) "
    "VALUES (?, 'E1', 'P1', 'O', '339030', '2', '123', 'Credor', '2004-01-05', 9223372036854775800)");
const QString kObra = QStringLiteral(
    "INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra, Localizacao, Fonte_1, Valor_1) VALUES (1, ?, 'Escola', 'Centro', "
    "'001', 0)");
const QString kContratada = QStringLiteral(
    "INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, Servico, Empresa, CNPJ) "
    "VALUES (1, 1, ?, 'Fundações', 'Construtora Alfa', '11222333000181')");

QList<Grade> grades()
{
    return {
        {QStringLiteral("frmAnexo1R"), {}, -3, 2, {kReceita}},
        {QStringLiteral("frmAnexo1D"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo02"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo03"), {}, -2, 1, {}},
        {QStringLiteral("frmAnexo07"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo09"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo11"), {0}, 16, 1, {}},
        {QStringLiteral("frmAnexo11"), {1}, 1, 1, {}},
        {QStringLiteral("frmAnexo13"), {0, 1}, -1, -1, {kProcesso}},
        {QStringLiteral("frmAnexo13"), {0, 2}, -1, -1, {kProcesso}},
        {QStringLiteral("frmAnexo14"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo14"), {0, 1}, -1, -1, {kEmpenho}},
        {QStringLiteral("frmAnexo14"), {0, 2}, -1, -1, {kEmpenho}},
        {QStringLiteral("frmAnexo20"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo21"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo23"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo23"), {0, 1}, -1, -1, {kObra}},
        {QStringLiteral("frmAnexo23"), {0, 1, 2}, -1, -1, {kObra, kContratada}},
        {QStringLiteral("frmAnexo25"), {}, -1, -1, {}},
        {QStringLiteral("frmAnexo27"), {}, -1, -1, {}},
    };
}


// A tab of the window clicked, as the user clicks it.
bool clicaAba(QTabWidget *abas, int aba)
{
    QTabBar *barra = abas->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(aba).center());
    QApplication::processEvents();
    return abas->currentIndex() == aba;
}

// The first cell of a row that takes typing, clicked.
bool clicaLinha(DataGrid *g, int row)
{
    for (int c = 0; c < g->columnCountDefined(); ++c)
        if (!g->isColumnHidden(c)) return test::clicaCelula(g, row, c);
    return false;
}

// The grid at the end of the way: its tabs clicked in turn, the first row of each before the
// last clicked.
DataGrid *vaiAGrade(QWidget *janela, const QList<int> &abas)
{
    if (auto *a = qobject_cast<GridAnnexWindow *>(janela)) return a->grid();
    if (auto *r = qobject_cast<RegisterWindow *>(janela)) {
        if (abas.isEmpty()) return r->grade(0);
        for (int i = 0; i < abas.size(); ++i) {
            if (!r->SSTab1 || !clicaAba(r->SSTab1, abas[i])) return nullptr;
            if (i + 1 < abas.size() && !clicaLinha(r->grade(abas[i]), 0)) return nullptr;
        }
        return r->grade(abas.last());
    }
    if (auto *t = qobject_cast<TextBoxAnnex *>(janela)) {
        if (!t->paginas() || abas.isEmpty() || !clicaAba(t->paginas(), abas.last())) return nullptr;
        QWidget *pagina = t->paginas()->currentWidget();
        if (auto *g = qobject_cast<DataGrid *>(pagina)) return g;
        return pagina ? pagina->findChild<DataGrid *>() : nullptr;
    }
    return nullptr;
}

// Esc until the grid has neither an editor open nor a row in edit.
void desiste(DataGrid *g)
{
    for (int vez = 0; vez < 4 && (g->cellEditor() || g->editRow() >= 0); ++vez) {
        QVERIFY(test::key(Qt::Key_Escape));
        QApplication::processEvents();
    }
    QVERIFY(!g->cellEditor() && g->editRow() < 0);
}

} // namespace

Q_DECLARE_METATYPE(Grade)

class TestValoresDigitados : public test::TesteDoPrograma {
    Q_OBJECT

private slots:
    void colunasDeValores_data()
    {
        QTest::addColumn<Grade>("grade");
        for (const Grade &g : grades()) {
            QString nome = g.janela;
            for (int a : g.abas) nome += QStringLiteral(" tab %1").arg(a);
            QTest::newRow(qPrintable(nome)) << g;
        }
    }
    void colunasDeValores()
    {
        QFETCH(Grade, grade);
        for (const QString &sql : grade.preparo) QVERIFY2(execSql(dbOrgao(), sql, {gBimReferencia}), qPrintable(sql));
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QWidget *janela = test::abreAtiva(m, grade.janela);
        QVERIFY(janela);
        DataGrid *g = vaiAGrade(janela, grade.abas);
        QVERIFY(g);
        QVERIFY2(rec.shown().isEmpty(), qPrintable(rec.texts().join(u'|')));
        auto *anexo = dynamic_cast<GridAnnex *>(g->events());
        QVERIFY(anexo);
        int row = grade.linha;
        if (row == -1) row = g->rowCount();
        if (row == -2) {
            QVERIFY(g->goToFirstEditableCell());
            row = g->currentRow();
        }
        if (row == -3) // annex I revenue: the line of the stored movement row
            for (int r = 0; r < g->rowCount() && row < 0; ++r)
                if (g->cachedValue(r, 0).toString() == QLatin1String("11120200")) row = r;
        QVERIFY(row >= 0);
        const QString nomeDaLinha = grade.colunaDoNome >= 0 ? g->text(row, grade.colunaDoNome).simplified() : QString();
        int colunas = 0;
        for (int col = 0; col < anexo->decl().columns.size(); ++col) {
            const GridAnnexColumn &c = anexo->decl().columns[col];
            if (!c.isMoney() || g->isColumnHidden(col) || c.grid.editKind == GridEditKind::None || !anexo->beforeEdit(*g, row, col))
                continue;
            ++colunas;
            const QString coluna = c.grid.caption;
            // The greatest amount, and past it, in as many characters as the column takes.
            const bool curta = c.grid.maxLength > 0 && c.grid.maxLength < 18;
            const QString maior = curta ? QStringLiteral("922337203685477") : QStringLiteral("922337203685477,58");
            const QString alem = curta ? QStringLiteral("999999999999999") : QStringLiteral("922337203685477,59");
            const QString antes = g->text(row, col);

            QVERIFY2(test::clicaCelula(g, row, col), qPrintable(coluna));
            QVERIFY(test::type(alem));
            QVERIFY(test::key(Qt::Key_Return));
            QTRY_COMPARE(rec.texts(), QStringList{textoValorForaDaFaixa(coluna.simplified(), nomeDaLinha, row + 1)});
            QCOMPARE(g->text(row, col), antes);
            QTRY_VERIFY2(qobject_cast<QLineEdit *>(g->cellEditor()), qPrintable(coluna));
            QCOMPARE(qobject_cast<QLineEdit *>(g->cellEditor())->text(), alem);
            QCOMPARE(g->currentRow(), row);
            QCOMPARE(g->currentColumn(), col);
            desiste(g);
            rec.clear();

            // The greatest amount is the cell's; a rule of the window may still refuse the row (a
            // row check, a year to date above its forecast), never the range, and a cell that the
            // window computes shows what it computes (blank in annex IX while the row lacks its
            // other amount).
            QVERIFY2(test::clicaCelula(g, row, col), qPrintable(coluna));
            QVERIFY(test::type(maior));
            QVERIFY(test::key(Qt::Key_Return));
            QApplication::processEvents();
            QVERIFY2(!rec.texts().join(u'|').contains(textos::ValorInvalido), qPrintable(coluna + u'|' + rec.texts().join(u'|')));
            const QString mostrado = g->text(row, col);
            if (rec.shown().isEmpty() && !mostrado.isEmpty())
                QVERIFY2(Money::parse(mostrado) == Money::parse(maior), qPrintable(coluna + u'|' + mostrado));
            desiste(g);
            // A window that stores each cell at once keeps it: the cell is emptied again.
            if (g->text(row, col) != antes) {
                QVERIFY(test::clicaCelula(g, row, col));
                QVERIFY(test::type(QStringLiteral("0")));
                QVERIFY(test::key(Qt::Key_Return));
                desiste(g);
            }
            rec.clear();
        }
        QVERIFY(colunas > 0);
    }
};

KOVA_TEST_CLASS(TestValoresDigitados)
#include "test_valores_digitados.moc"
