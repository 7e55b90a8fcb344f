/*
 * Shows annex XXII's limits statement as a four-column grid of description, value and percentage
 * over the RCL, one row per catalogue line, and stores the figures for the current bimester.
 * PreencheGrid builds the rows from the catalogue and shows the stored figures. It then lets
 * CalculaLimites overwrite the computed ones and lock their rows, and keeps the result from
 * retrato as the baseline for alterada. A GridEdit controller handles typing through the txtCelula
 * box and the extensor button, and its locks decide which cells take input and how they are
 * shaded. grava commits the open editor, refuses invalid figures, stores the lines and rebuilds
 * the grid.
 */
#include "frmAnexo22b.h"

#include "Ajuda.h"
#include "AnnexWindow.h"
#include "Anexo22bDados.h"
#include "DataGrid.h"
#include "Demonstrativo.h"
#include "Desktop.h"
#include "Messages.h"
#include "Principal.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

// The controller applies these formats to typed values in the value and percentage columns.
const QString kFormatoValor = QStringLiteral("###,###,###,##0.00");
const QString kFormatoPercentual = QStringLiteral("##0.00");
const QString kCaption = QStringLiteral("Anexo XXII - Demonstrativo dos Limites");
constexpr int kHelpId = 2201;

// Shown figures are written through these helpers; the two columns differ only in the flag passed
// to Money::format.
QString textoValor(Money v) { return v.format(2, true); }
QString textoPercentual(Money v) { return v.format(2, false); }

} // namespace

frmAnexo22b::frmAnexo22b(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnexo22b"));
    setWindowTitle(kCaption);
    setProperty("abrirMaximizada", true);

    auto *layout = new QVBoxLayout(this);
    grd12 = criaControle<QTableWidget>(this, QStringLiteral("grd12"));
    grd12->setColumnCount(4);
    grd12->setHorizontalHeaderLabels({QString(), QStringLiteral("Comparativos"), QStringLiteral("Valor"),
                                      QStringLiteral("% sobre a RCL")});
    grd12->verticalHeader()->hide();
    grd12->setSelectionMode(QAbstractItemView::SingleSelection);
    grd12->setToolTip(QStringLiteral("Pressione <Enter> para editar, <Esc> para cancelar edição"));
    QHeaderView *cabecalho = grd12->horizontalHeader();
    cabecalho->setHighlightSections(false);
    // The marker column keeps its width and the description takes whatever space is left, so the
    // figure columns keep the widths set below.
    cabecalho->setSectionResizeMode(Marcador, QHeaderView::Fixed);
    cabecalho->setSectionResizeMode(Descricao, QHeaderView::Stretch);
    grd12->setColumnWidth(Marcador, twips(200));
    // Wide enough for the greatest amount the format shows ("999.999.999.999,99").
    grd12->setColumnWidth(Valor, twips(2400));
    grd12->setColumnWidth(Percentual, twips(1700));
    cabecalho->setMinimumSectionSize(twips(200));
    layout->addWidget(grd12);

    // The editing box and the extensor button are children of the grid's viewport, and the
    // controller set up below uses them for editing.
    txtCelula = criaControle<QLineEdit>(grd12->viewport(), QStringLiteral("txtCelula"));
    cmdExtensor = criaBotao(grd12->viewport(), QStringLiteral("cmdExtensor"), QStringLiteral("..."));

    const BotoesAnexo botoes = montaBotoes(layout, this, QStringLiteral("cmdGravar"), QStringLiteral("&Gravar"));
    cmdGravar = botoes.primeiro;
    cmdAjuda = botoes.ajuda;
    cmdFechar = botoes.fechar;
    connect(cmdGravar, &QPushButton::clicked, this, [this] { grava(); });
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(kHelpId); });
    connect(cmdFechar, &QPushButton::clicked, this, [this] { fechaJanela(this); });

    cGEdit = new GridEdit(this);
    cGEdit->setMaskEd(txtCelula);
    cGEdit->setFlexGrid(grd12);
    cGEdit->setButtonExtensor(cmdExtensor);
    cGEdit->setAllowLockRow(true);
    // The column settings are applied once the grid is attached; PreencheGrid applies them again
    // after RefreshArrays resets the controller.
    configuraColunas();
    // Percentages are typed on one line alone; on every other line the column takes no typing.
    // When Enter leaves a typed value for such a percentage, the next line's value follows.
    connect(cGEdit, &GridEdit::BeforeEdit, this, [this](int row, int col, bool &cancel) {
        // Only the percentage column is filtered; every other column, and the one line whose
        // percentage is typed, edits normally.
        if (col != Percentual || row == anexo22b::kPercentualDigitado) return;
        cancel = true;
        // The cancelled edit moves on only when the open editor is this row's value, that is, when
        // the cell was reached by leaving the value. For example, leaving row 5's value with Enter
        // skips row 5's percentage and, if row 6 is locked, lands on row 7's value.
        if (cGEdit->editingRow() != row || cGEdit->editingCol() != Valor) return;
        // If every later row is locked, the cursor stays where it is.
        for (int r = row + 1; r < grd12->rowCount(); ++r)
            if (!cGEdit->RowLocked(r)) {
                grd12->setCurrentCell(r, Valor);
                return;
            }
    });

    // The window gives the grid the focus whenever it is activated.
    setFocusProxy(grd12);
    // The grid is filled before the first editable cell is sought, because the locks come from the
    // data.
    PreencheGrid();
    // Digits typed at once go into the first value that takes typing, not onto a caption.
    cGEdit->goToFirstEditableCell();
    resize(900, 600);
}

void frmAnexo22b::configuraColunas()
{
    cGEdit->setColLocked(Descricao, true);
    cGEdit->setColDataType(Valor, GridEdit::Duplo);
    cGEdit->setColFormat(Valor, kFormatoValor);
    cGEdit->setColDataType(Percentual, GridEdit::Duplo);
    cGEdit->setColFormat(Percentual, kFormatoPercentual);
}

bool frmAnexo22b::PreencheGrid()
{
    WaitCursor espera;
    // The stored figures are read only when the catalogue was read; if either read fails, the grid
    // keeps its earlier rows.
    const std::optional<QVector<anexo22b::LinhaCatalogo>> catalogo = anexo22b::catalogo(dbOrgao());
    const std::optional<QMap<int, anexo22b::Linha>> gravadas =
        catalogo ? anexo22b::gravadas(dbOrgao(), gBimReferencia) : std::nullopt;
    if (!catalogo || !gravadas) {
        MostraErro(QStringLiteral("Erro na Exibição dos Dados"));
        return false;
    }

    // Grid row n is line n; row 0 is the fixed header row, shown by the grid's own header.
    grd12->clearContents();
    // Setting zero rows first drops the old rows and their items before the new count is set.
    grd12->setRowCount(0);
    grd12->setRowCount(1 + int(catalogo->size()));
    grd12->setRowHidden(0, true);
    const QStringList cabecalhos{QString(), QStringLiteral("Comparativos"), QStringLiteral("Valor"), QStringLiteral("% sobre a RCL")};
    const QColor sombra = QApplication::palette().color(QPalette::Midlight);
    for (int r = 0; r < grd12->rowCount(); ++r)
        for (int c = 0; c < grd12->columnCount(); ++c) {
            auto *item = new QTableWidgetItem(r == 0 ? cabecalhos[c] : QString());
            item->setTextAlignment(Qt::AlignVCenter | (c == Descricao ? Qt::AlignLeft : Qt::AlignRight));
            grd12->setItem(r, c, item);
        }
    m_grupos.clear();
    for (const anexo22b::LinhaCatalogo &l : *catalogo) {
        // A catalogue line whose number falls outside the grid's rows is skipped. Group lines are
        // shaded and remembered, so they can be locked and left out of sombreiaTravadas.
        if (l.campo < 1 || l.campo >= grd12->rowCount()) continue;
        grd12->item(l.campo, Descricao)->setText(anexo22b::textoDaLinha(l));
        if (!l.grupo) continue;
        m_grupos << l.campo;
        for (int c = Descricao; c <= Percentual; ++c) grd12->item(l.campo, c)->setBackground(sombra);
    }

    // The controller's settings start afresh with the new rows: the locks and the columns again.
    cGEdit->RefreshArrays();
    for (int campo : std::as_const(m_grupos)) cGEdit->setRowLocked(campo, true);
    configuraColunas();

    // The stored figures are shown first, so CalculaLimites overwrites them wherever a line is
    // computed.
    for (auto it = gravadas->cbegin(); it != gravadas->cend(); ++it) {
        if (it.key() < 1 || it.key() >= grd12->rowCount()) continue;
        mostra(it.key(), Valor, it->valor);
        mostra(it.key(), Percentual, it->percentual);
    }
    const bool ok = CalculaLimites();
    // The snapshot is taken after the computed figures are in place, so those figures never count
    // as changes on their own.
    m_gravado = retrato();
    return ok;
}

void frmAnexo22b::sombreiaTravadas()
{
    const QColor cinza = corBGR(0xE0E0E0);
    for (int r = 1; r < grd12->rowCount(); ++r) {
        if (m_grupos.contains(r)) continue;
        for (int c = Descricao; c <= Percentual; ++c) {
            // A cell is grey when its row or column is locked, or when it is a percentage outside
            // the one typed line, which is what BeforeEdit refuses. Every other cell loses any
            // earlier grey.
            const bool travada = cGEdit->RowLocked(r) || cGEdit->ColLocked(c) ||
                                 (c == Percentual && r != anexo22b::kPercentualDigitado);
            if (QTableWidgetItem *it = grd12->item(r, c)) it->setBackground(travada ? QBrush(cinza) : QBrush());
        }
    }
}

void frmAnexo22b::mostra(int linha, int coluna, Money valor)
{
    cGEdit->setCellItemData(linha, coluna, coluna == Valor ? textoValor(valor) : textoPercentual(valor));
}

bool frmAnexo22b::CalculaLimites()
{
    const std::optional<anexo22b::Limites> limites =
        anexo22b::calculaLimites(dbOrgao(), gBimReferencia, gCodigoOrgao, TipoMenuOrgao());
    if (!limites) {
        MostraErro(QStringLiteral("Erro na Exibição dos Dados"));
        return false;
    }
    for (auto it = limites->linhas.cbegin(); it != limites->linhas.cend(); ++it) {
        if (it.key() < 1 || it.key() >= grd12->rowCount()) continue;
        // When a line lacks a computed value or percentage, that cell keeps its stored or typed
        // text.
        if (it->valor) mostra(it.key(), Valor, *it->valor);
        if (it->percentual) mostra(it.key(), Percentual, *it->percentual);
    }
    // Locks are only added here; the RefreshArrays call in PreencheGrid is what clears them.
    for (int campo : limites->travadas) cGEdit->setRowLocked(campo, true);
    sombreiaTravadas();
    return true;
}

QHash<int, QString> frmAnexo22b::retrato() const
{
    // Each cell's key is row times 4 plus column: row 3, column 2 gives 14, and no two cells of
    // the four-column grid share a key.
    QHash<int, QString> r;
    for (int row = 1; row < grd12->rowCount(); ++row)
        for (int col : {int(Valor), int(Percentual)})
            if (const QTableWidgetItem *it = grd12->item(row, col)) r.insert(row * 4 + col, it->text());
    return r;
}

// A cell still being typed counts as a change even before its value reaches the grid.
bool frmAnexo22b::alterada() const { return retrato() != m_gravado || cGEdit->hasTyping(); }

bool frmAnexo22b::grava()
{
    // A cell being typed is committed first; a value refused there (told) stores nothing.
    if (!cGEdit->commitOpenEditor()) return false;
    // The catalogue is read again to choose the lines to store: every non-group line plus the RCL
    // line. If the read fails, nothing is stored and the numbered failure is reported below.
    const std::optional<QVector<anexo22b::LinhaCatalogo>> catalogo = anexo22b::catalogo(dbOrgao());
    QVector<anexo22b::LinhaCatalogo> guardadas;
    if (catalogo)
        for (const anexo22b::LinhaCatalogo &l : *catalogo)
            if ((!l.grupo || l.campo == anexo22b::kRcl) && l.campo >= 1 && l.campo < grd12->rowCount()) guardadas << l;
    const auto texto = [this](int linha, int col) {
        const QTableWidgetItem *it = grd12->item(linha, col);
        return it ? it->text() : QString();
    };
    // A figure out of range that another statement gave (shown "Valor Inválido.") is never
    // stored: the line is named.
    for (const anexo22b::LinhaCatalogo &l : std::as_const(guardadas))
        for (int col : {int(Valor), int(Percentual)})
            if (texto(l.campo, col).trimmed() == textos::ValorInvalido) {
                MostraMensagem(demonstrativo::textoForaDaFaixa(l.descricao.simplified()));
                return false;
            }
    QMap<int, anexo22b::Linha> linhas;
    for (const anexo22b::LinhaCatalogo &l : std::as_const(guardadas))
        linhas.insert(l.campo, {ConverteValor(texto(l.campo, Valor)), ConverteValor(texto(l.campo, Percentual))});
    if (!catalogo || !anexo22b::grava(dbOrgao(), gBimReferencia, linhas)) {
        MostraFalhaNumerada();
        return false;
    }
    // The grid rebuilt from what is stored is the answer: no message. It stays on the cell the
    // keys go back to.
    const int linha = grd12->currentRow(), coluna = grd12->currentColumn();
    PreencheGrid();
    if (linha >= 0 && coluna >= 0) grd12->setCurrentCell(linha, coluna);
    return true;
}

void frmAnexo22b::closeEvent(QCloseEvent *event)
{
    // The question comes with the cell's box open as it was; the save commits it first (Yes).
    if (alterada() && !podeFecharDigitado(this, [this] { return grava(); })) {
        event->ignore();
        // When the refusal leaves no widget with focus, the grid takes the focus back so that
        // typing can continue.
        if (!focusWidget()) grd12->setFocus();
        return;
    }
    QWidget::closeEvent(event);
}

} // namespace kova
