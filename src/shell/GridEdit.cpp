/*
 * Makes a QTableWidget editable cell by cell by laying shared editor widgets over the current
 * cell: a per-column combo box or text box, the mask line edit for other columns, and an ellipsis
 * button on extensor columns. Column settings, row locks and a value matrix (m_values) are kept
 * beside the grid and sized by RefreshArrays. The event filter on the grid and on each adopted
 * editor drives everything: a typed key, Enter or a double click calls AtivarEdicao to place and
 * fill an editor. Enter, arrows, Escape, focus loss or scrolling close it through commitEditor,
 * which raises BeforeUpdate so the owner can change or cancel the value, then stores it and raises
 * AfterUpdate.
 */
#include "GridEdit.h"

#include "ComboSearch.h"
#include "DataGrid.h"
#include "Keys.h"
#include "Messages.h"
#include "Rotinas.h"
#include "Ui.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace kova {

namespace {
constexpr int kButtonWidth = twips(255);
constexpr int kRowHeight = twips(325);
constexpr int kDefaultMaxLength = 64;
constexpr int kDefaultDataType = GridEdit::TextoLivre;

// A cell counts as empty when its value is null, invalid or empty text.
bool isEmptyValue(const QVariant &v) { return v.isNull() || !v.isValid() || v.toString().isEmpty(); }
} // namespace

GridEdit::GridEdit(QObject *parent) : QObject(parent) {}

GridEdit::~GridEdit()
{
    // Only the grid is detached here, so a grid that outlives this object stops reaching its
    // filter and slots.
    if (m_grid) {
        m_grid->removeEventFilter(this);
        disconnect(m_grid, nullptr, this, nullptr);
    }
}

// --- Bindings ------------------------------------------------------------------------------

void GridEdit::setFlexGrid(QTableWidget *grid)
{
    if (m_grid) {
        m_grid->removeEventFilter(this);
        disconnect(m_grid, nullptr, this, nullptr);
        // The scroll bars are senders of their own, so disconnecting the grid does not reach them.
        disconnect(m_grid->verticalScrollBar(), nullptr, this, nullptr);
        disconnect(m_grid->horizontalScrollBar(), nullptr, this, nullptr);
    }
    m_grid = grid;
    if (grid) {
        // The grid's own editors never open; only the overlaid editors of this class edit cells.
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->installEventFilter(this);
        connect(grid, &QTableWidget::currentCellChanged, this, [this](int r, int c) {
            // Fixed rows and columns are never current while the grid has a data cell.
            if (m_grid && m_grid->rowCount() > kFixedRows && m_grid->columnCount() > kFixedCols && r >= 0 && c >= 0 &&
                (r < kFixedRows || c < kFixedCols)) {
                // Setting the cell fires this signal again, and that call reaches enterCell; hence
                // the return. Worked: a click on a header cell of a data column moves to the first
                // data row of that column.
                m_grid->setCurrentCell(std::max(r, kFixedRows), std::max(c, kFixedCols));
                return;
            }
            enterCell();
        });
        connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
            if (r >= kFixedRows && c >= kFixedCols) AtivarEdicao();
        });
        // A scroll moves the cells under a placed editor, so scrolled commits it and hides the
        // button.
        connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
        connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { scrolled(); });
    }
    // Column settings, row locks and values are sized to the new grid, or emptied when there is
    // none.
    RefreshArrays();
}

void GridEdit::setMaskEd(QLineEdit *box)
{
    if (m_mask) m_mask->removeEventFilter(this);
    m_mask = box;
    adoptEditor(box);
}

void GridEdit::setButtonExtensor(QPushButton *button)
{
    if (m_button) disconnect(m_button, nullptr, this, nullptr);
    m_button = button;
    if (button) {
        // The button stays hidden until enterCell places it on an extensor column.
        button->hide();
        connect(button, &QPushButton::clicked, this, [this] { pressButton(); });
    }
}

// --- Column settings -----------------------------------------------------------------------

const GridEdit::ColSettings *GridEdit::settings(int col) const
{
    static const ColSettings defaults;
    // Columns outside the settings fall back to one shared default, so the getters never index out
    // of range.
    return (col >= 0 && col < m_cols.size()) ? &m_cols[col] : &defaults;
}


bool GridEdit::ColLocked(int col) const { return settings(col)->locked; }
void GridEdit::setColLocked(int col, bool locked) { setCol(col, &ColSettings::locked, locked); }
// A length of 0 or less means unset and gives 64.
int GridEdit::ColMaxLength(int col) const { return settings(col)->maxLength > 0 ? settings(col)->maxLength : kDefaultMaxLength; }
void GridEdit::setColMaxLength(int col, int length) { setCol(col, &ColSettings::maxLength, length); }
QString GridEdit::ColFormat(int col) const { return settings(col)->format; }
void GridEdit::setColFormat(int col, const QString &format) { setCol(col, &ColSettings::format, format); }
int GridEdit::ColEditType(int col) const { return settings(col)->editType; }
void GridEdit::setColEditType(int col, int type) { setCol(col, &ColSettings::editType, type); }
// A data type of 0 or less means unset and gives TextoLivre.
int GridEdit::ColDataType(int col) const { return settings(col)->dataType > 0 ? settings(col)->dataType : kDefaultDataType; }
void GridEdit::setColDataType(int col, int type) { setCol(col, &ColSettings::dataType, type); }
bool GridEdit::ColExtensor(int col) const { return settings(col)->extensor; }
void GridEdit::setColExtensor(int col, bool on) { setCol(col, &ColSettings::extensor, on); }
QComboBox *GridEdit::ColComboBox(int col) const { return settings(col)->combo; }
void GridEdit::setColComboBox(int col, QComboBox *combo)
{
    setCol(col, &ColSettings::combo, QPointer<QComboBox>(combo));
    // The combo gets search by shown text and the filter, and is hidden until a cell is edited.
    enableShownTextSearch(combo);
    adoptEditor(combo);
}
QLineEdit *GridEdit::ColTextBox(int col) const { return settings(col)->textBox; }
void GridEdit::setColTextBox(int col, QLineEdit *box)
{
    setCol(col, &ColSettings::textBox, QPointer<QLineEdit>(box));
    adoptEditor(box);
}

void GridEdit::adoptEditor(QWidget *editor)
{
    if (!editor) return;
    // The filter routes the editor's keys and focus changes to eventFilter.
    editor->installEventFilter(this);
    editor->hide();
}

// Rows outside the locks count as unlocked.
bool GridEdit::RowLocked(int row) const { return row >= 0 && row < m_rowLocks.size() && m_rowLocks[row]; }
void GridEdit::setRowLocked(int row, bool locked)
{
    if (row >= 0 && row < m_rowLocks.size()) m_rowLocks[row] = locked;
}

// --- Cells ---------------------------------------------------------------------------------

QVariant GridEdit::CellItemData(int row, int col) const
{
    if (row < 0 || row >= m_values.size() || col < 0 || col >= m_values[row].size()) return {};
    return m_values[row][col];
}

void GridEdit::setCellItemData(int row, int col, const QVariant &value)
{
    if (row < 0 || row >= m_values.size() || col < 0 || col >= m_values[row].size()) return;
    m_values[row][col] = value;
    // A combo column stores an item's data and shows the text of the first item whose data matches
    // it as text; a null value or no match leaves the cell blank.
    QComboBox *combo = ColEditType(col) == Combo ? ColComboBox(col) : nullptr;
    if (!combo) {
        setCellText(row, col, value.toString());
        return;
    }
    QString shown;
    for (int i = 0; i < combo->count(); ++i)
        if (!value.isNull() && combo->itemData(i).toString() == value.toString()) {
            shown = combo->itemText(i);
            break;
        }
    setCellText(row, col, shown);
}

QString GridEdit::cellText(int row, int col) const
{
    const QTableWidgetItem *it = m_grid ? m_grid->item(row, col) : nullptr;
    return it ? it->text() : QString();
}

void GridEdit::setCellText(int row, int col, const QString &text)
{
    if (!m_grid || row < 0 || row >= m_grid->rowCount() || col < 0 || col >= m_grid->columnCount()) return;
    QTableWidgetItem *it = m_grid->item(row, col);
    // A cell that never had text gets its item here.
    if (!it) {
        it = new QTableWidgetItem;
        m_grid->setItem(row, col, it);
    }
    it->setText(text);
}

QRect GridEdit::cellRect(int row, int col) const
{
    // visualRect is in viewport coordinates, which is why the editors and the button are
    // reparented to the viewport.
    return m_grid ? m_grid->visualRect(m_grid->model()->index(row, col)) : QRect();
}

bool GridEdit::isDataRow(int row) const { return m_grid && row >= kFixedRows && row < m_grid->rowCount(); }

int GridEdit::lastRow() const { return m_grid ? m_grid->rowCount() - 1 : -1; }

QWidget *GridEdit::visibleEditor() const
{
    if (m_mask && m_mask->isVisible()) return m_mask;
    if (m_textBox && m_textBox->isVisible()) return m_textBox;
    if (m_combo && m_combo->isVisible()) return m_combo;
    return nullptr;
}

bool GridEdit::hasTyping() const
{
    QWidget *editor = visibleEditor();
    if (!editor) return false;
    if (editor == m_combo) {
        // A combo with no item chosen compares as an empty string.
        const QVariant v = m_combo->currentIndex() >= 0 ? m_combo->currentData() : QVariant();
        return v.toString() != CellItemData(m_editRow, m_editCol).toString();
    }
    // A box starts with its cell's text.
    return static_cast<QLineEdit *>(editor)->text() != cellText(m_editRow, m_editCol);
}

QString GridEdit::formata(const QString &text, const QString &format)
{
    if (format.isEmpty()) return text;
    const QString f = format.toLower();
    // Any d or y makes it a date format: "dd/mm/yyyy" becomes "dd/MM/yyyy", since mm means minutes
    // to QDate::toString; text that is no date is returned unchanged.
    if (f.contains(u'd') || f.contains(u'y')) {
        const QDate d = LeData(text);
        if (!d.isValid()) return text;
        QString qt = format;
        qt.replace(QStringLiteral("mm"), QStringLiteral("MM"));
        return d.toString(qt);
    }
    int decimals = 0;
    bool grouping = false;
    if (f == QLatin1String("standard")) {
        decimals = 2;
        grouping = true;
    } else if (f == QLatin1String("fixed")) {
        decimals = 2;
    } else {
        const qsizetype point = f.indexOf(u'.');
        // A comma before the point, or anywhere when there is no point, asks for grouping; the 0
        // and # right after the point count the decimals: "#,##0.00" gives grouping and 2, "0.000"
        // gives 3 without grouping.
        grouping = f.left(point < 0 ? f.size() : point).contains(u',');
        if (point >= 0)
            for (qsizetype i = point + 1; i < f.size() && (f[i] == u'0' || f[i] == u'#'); ++i) ++decimals;
    }
    const auto m = Money::parse(text);
    if (!m) return text;
    // Text that is no amount stays as typed; decimals are capped at 4.
    return m->format(std::min(decimals, 4), grouping);
}

// --- Editing -------------------------------------------------------------------------------

bool GridEdit::AtivarEdicao()
{
    if (!m_grid || m_grid->columnCount() == 0 || m_grid->rowCount() <= kFixedRows) return false;
    const int r = m_grid->currentRow(), c = m_grid->currentColumn();
    if (!isDataRow(r) || c < kFixedCols) return false;
    // Row locks count only when m_allowLockRow is set; the column lock always does.
    if (ColLocked(c) || (m_allowLockRow && RowLocked(r))) return false;
    bool cancel = false;
    emit BeforeEdit(r, c, cancel);
    // A handler of BeforeEdit can refuse the edit by setting cancel.
    if (cancel) return false;
    const QRect rect = cellRect(r, c);
    QWidget *viewport = m_grid->viewport();
    QWidget *editor = nullptr;
    switch (ColEditType(c)) {
    case Combo: {
        QComboBox *combo = ColComboBox(c);
        if (!combo) return false;
        m_combo = combo;
        if (combo->parentWidget() != viewport) combo->setParent(viewport);
        // The combo keeps its own height; the line editors are one pixel shorter than the cell,
        // and never under 1.
        combo->setGeometry(rect.x(), rect.y(), rect.width(), combo->sizeHint().height());
        const QString v = CellItemData(r, c).toString();
        int found = -1;
        // Items are matched on their data, ignoring case; an empty value leaves no item chosen
        // (index -1).
        for (int i = 0; i < combo->count() && !v.isEmpty(); ++i)
            if (combo->itemData(i).toString().compare(v, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        combo->setCurrentIndex(found);
        editor = combo;
        break;
    }
    case Texto: {
        QLineEdit *box = ColTextBox(c);
        if (!box) return false;
        m_textBox = box;
        if (box->parentWidget() != viewport) box->setParent(viewport);
        box->setGeometry(rect.x(), rect.y(), rect.width(), std::max(1, rect.height() - 1));
        box->setMaxLength(ColMaxLength(c));
        box->setText(cellText(r, c));
        editor = box;
        break;
    }
    default: {
        if (!m_mask) return false;
        if (m_mask->parentWidget() != viewport) m_mask->setParent(viewport);
        int width = rect.width() - 1;
        // With the ellipsis button showing, the mask leaves room for it: a cell 100 pixels wide
        // gives 99 less kButtonWidth.
        if (ColExtensor(c) && m_button && m_button->isVisible()) width -= kButtonWidth;
        m_mask->setGeometry(rect.x(), rect.y(), std::max(1, width), std::max(1, rect.height() - 1));
        m_mask->setMaxLength(ColMaxLength(c));
        m_mask->setText(cellText(r, c));
        editor = m_mask;
        break;
    }
    }
    m_editRow = r;
    m_editCol = c;
    // Both caret flags start false, so the first arrow after opening never leaves the editor.
    m_caretStart = m_caretEnd = false;
    editor->show();
    editor->raise();
    editor->setFocus();
    // The selected text is replaced by the first key typed.
    if (editor == m_mask) m_mask->selectAll();
    return true;
}

bool GridEdit::commitEditor(QWidget *editor, bool asked)
{
    // closeEditor moves the focus, which sends a FocusOut back into commitEditor; the flag makes
    // that nested call a no-op that reports success.
    if (!editor || m_committing) return true;
    m_committing = true;
    bool ok = true;
    if (editor == m_mask) ok = commitLineEditor(m_mask, true, asked);
    else if (editor == m_textBox) ok = commitLineEditor(m_textBox, false, asked);
    else if (editor == m_combo) commitCombo();
    m_committing = false;
    if (!ok) keepEditor(editor);
    return ok;
}

bool GridEdit::commitOpenEditor()
{
    QWidget *editor = visibleEditor();
    if (!editor) return true;
    // asked makes the refusal message show even when it repeats the last one.
    if (!commitEditor(editor, true)) return false;
    if (m_grid) m_grid->setFocus();
    return true;
}

QString GridEdit::columnCaption(int col) const
{
    if (!m_grid) return {};
    // Without a header item text, the caption is the column's text in row 0.
    if (const QTableWidgetItem *h = m_grid->horizontalHeaderItem(col); h && !h->text().trimmed().isEmpty()) return h->text();
    return cellText(0, col);
}

// A row is named by the text of its first data column (a line's caption), when that is not
// the cell being typed; else by its number.
QString GridEdit::rowCaption(int row, int col) const
{
    return col == kFixedCols ? QString() : cellText(row, kFixedCols).simplified();
}

void GridEdit::refuseOutOfRange(QLineEdit *editor, bool asked)
{
    const Refusal refusal{m_editRow, m_editCol, editor->text()};
    // A refusal is told when asked, or when its row, column or text differ from the last one told,
    // so repeated focus losses with the same value show one message.
    if (asked || refusal != m_refusal)
        MostraMensagem(textoValorForaDaFaixa(columnCaption(m_editCol).simplified(), rowCaption(m_editRow, m_editCol),
                                             m_editRow - kFixedRows + 1));
    m_refusal = refusal;
}

// The editor of a refused value stays open over its cell with its text: the grid goes back to
// that cell, and the keys to the editor once the move that left it is over.
void GridEdit::keepEditor(QWidget *editor)
{
    if (!m_grid || m_keeping) return;
    // While m_keeping is set, the cell change and scroll below reach enterCell and scrolled, which
    // return at once instead of committing again.
    m_keeping = true;
    if (m_grid->currentRow() != m_editRow || m_grid->currentColumn() != m_editCol) m_grid->setCurrentCell(m_editRow, m_editCol);
    m_grid->scrollToItem(m_grid->item(m_editRow, m_editCol));
    const QRect rect = cellRect(m_editRow, m_editCol);
    int width = rect.width() - 1;
    if (editor == m_mask && ColExtensor(m_editCol) && m_button && m_button->isVisible()) width -= kButtonWidth;
    editor->move(rect.topLeft());
    editor->resize(std::max(1, width), editor->height());
    editor->show();
    editor->raise();
    m_keeping = false;
    // The focus is given on the next turn of the event loop, once the move that left the editor is
    // done, and only if the editor is still shown.
    if (!editor->hasFocus())
        QTimer::singleShot(0, editor, [editor] {
            if (editor->isVisible()) editor->setFocus();
        });
}

void GridEdit::closeEditor(QWidget *editor)
{
    // The grid takes the focus before the editor goes: hiding a focused child would pass the
    // focus on as a Tab does, moving the grid's current cell.
    if (m_grid && editor->hasFocus()) m_grid->setFocus();
    editor->hide();
    // AfterUpdate is raised on every close, unchanged, cancelled or escaped included.
    emit AfterUpdate(m_editRow, m_editCol);
}

// The cell's box and the text editors: a changed text goes through BeforeUpdate (the cell's box
// first turns text that is not of the column's type into "0" or ""); unless refused, the cell
// shows the text in the column's format and keeps that text as its value. An amount that a
// number column cannot hold is refused before, never turned into "0": the editor stays open
// with it.
bool GridEdit::commitLineEditor(QLineEdit *editor, bool typed, bool asked)
{
    m_mayAdvance = true;
    const int r = m_editRow, c = m_editCol;
    QString text = editor->text();
    bool cancel = false;
    // An unchanged text skips the type checks and BeforeUpdate, yet is still formatted and stored
    // below.
    if (text != CellItemData(r, c).toString()) {
        QVariant v = text;
        const int type = ColDataType(c);
        const bool number = type >= Inteiro && type <= Moeda;
        if (number && Money::outOfRange(text.trimmed())) {
            m_mayAdvance = false;
            refuseOutOfRange(editor, asked);
            return false;
        }
        // Only the mask converts: a number it cannot read becomes "0", a date it cannot read
        // becomes ""; the text boxes pass what was typed.
        if (typed && number && !Money::parse(text)) v = QStringLiteral("0");
        else if (typed && type == Data && !LeData(text).isValid()) v = QString();
        emit BeforeUpdate(r, c, v, cancel);
        text = v.toString();
    }
    // A cancelled update stores nothing but still closes the editor, and keeps Enter from moving
    // on.
    m_mayAdvance = !cancel;
    if (!cancel && r >= 0 && r < m_values.size() && c < m_values[r].size()) {
        const QString shown = formata(text, ColFormat(c));
        setCellText(r, c, shown);
        m_values[r][c] = shown;
    }
    // Cleared after every accepted commit, so the same value refused again later is told again.
    m_refusal = {};
    closeEditor(editor);
    return true;
}

void GridEdit::commitCombo()
{
    m_mayAdvance = true;
    const int r = m_editRow, c = m_editCol;
    const int index = m_combo->currentIndex();
    const QVariant current = CellItemData(r, c);
    bool changed = false;
    bool cancel = false;
    QVariant v;
    // No item chosen: BeforeUpdate is raised, with an invalid value, only when the cell held one.
    if (index < 0) {
        if (!isEmptyValue(current)) {
            changed = true;
            emit BeforeUpdate(r, c, v, cancel);
        }
    } else {
        const QVariant data = m_combo->itemData(index);
        // Values compare as integers, so a stored "03" matches data 3; an equal value counts as
        // changed only when the cell was empty.
        if (current.isNull() || !current.isValid() || current.toString().toLongLong() != data.toLongLong()) {
            changed = true;
            v = data;
            emit BeforeUpdate(r, c, v, cancel);
        } else {
            changed = isEmptyValue(current);
        }
    }
    m_mayAdvance = !cancel;
    if (changed && !cancel && r >= 0 && r < m_values.size() && c < m_values[r].size()) {
        QString shown;
        if (index >= 0) {
            const QString item = m_combo->itemText(index);
            // Without a format the cell shows the data, a dash and the text: data 3 and text "X"
            // show "3- X".
            shown = ColFormat(c).isEmpty() ? m_combo->itemData(index).toString() + QStringLiteral("- ") + item
                                           : formata(item, ColFormat(c));
        }
        setCellText(r, c, shown);
        // The stored value is the item's data as int, or invalid when no item is chosen.
        m_values[r][c] = index >= 0 ? QVariant(m_combo->itemData(index).toInt()) : QVariant();
        closeEditor(m_combo);
        // Choosing an item on the last row adds a row, when adding is allowed.
        if (r == lastRow() && index >= 0) AdicionarLinha();
        return;
    }
    closeEditor(m_combo);
}

// --- Moving and rows -----------------------------------------------------------------------

bool GridEdit::goToFirstEditableCell()
{
    if (!m_grid) return false;
    // Cells are tried row by row, skipping locked rows, locked or hidden columns and cells that
    // BeforeEdit refuses; the first that remains becomes current.
    for (int r = kFixedRows; r < m_grid->rowCount(); ++r) {
        if (m_allowLockRow && RowLocked(r)) continue;
        for (int c = kFixedCols; c < m_grid->columnCount(); ++c) {
            if (ColLocked(c) || m_grid->isColumnHidden(c)) continue;
            bool cancel = false;
            emit BeforeEdit(r, c, cancel);
            if (cancel) continue;
            // Before the window is shown the view would scroll to the cell as it shows, at the
            // size it has then, leaving the first lines out of sight in the final size: the cell
            // is brought into view once the window is laid out, scrolling only if it is not.
            const bool shown = m_grid->isVisible();
            const bool autoScroll = m_grid->hasAutoScroll();
            if (!shown) m_grid->setAutoScroll(false);
            m_grid->setCurrentCell(r, c);
            m_grid->setAutoScroll(autoScroll);
            if (!shown)
                QTimer::singleShot(0, m_grid, [grid = m_grid] {
                    if (grid->currentIndex().isValid()) grid->scrollTo(grid->currentIndex());
                });
            return m_grid->currentRow() == r && m_grid->currentColumn() == c;
        }
    }
    return false;
}

void GridEdit::ProximoCampo()
{
    // Pending events, such as the focus changes of the commit just made, run before the current
    // cell is read.
    QApplication::processEvents();
    if (!m_grid) return;
    const int r = m_grid->currentRow(), c = m_grid->currentColumn();
    // From the last column the next row's first data column is taken, unless this is the last row
    // or the next row is locked; that row lock is checked even without m_allowLockRow.
    if (c == m_grid->columnCount() - 1) {
        if (r >= lastRow() || RowLocked(r + 1)) return;
        m_grid->setCurrentCell(r + 1, kFixedCols);
        AtivarEdicao();
        return;
    }
    // Otherwise the next unlocked column of the row; with none, nothing moves.
    for (int k = c + 1; k < m_grid->columnCount(); ++k)
        if (!ColLocked(k)) {
            m_grid->setCurrentCell(r, k);
            AtivarEdicao();
            return;
        }
}

void GridEdit::AdicionarLinha()
{
    if (!m_allowAddRow || !m_grid) return;
    m_grid->setRowCount(m_grid->rowCount() + 1);
    // Every row, old and new, gets the standard height.
    for (int r = 0; r < m_grid->rowCount(); ++r) m_grid->setRowHeight(r, kRowHeight);
    QApplication::processEvents();
    RefreshArrays();
    emit AfterInsertRow();
}

void GridEdit::RemoverLinha()
{
    if (!m_grid) return;
    const int r = m_grid->currentRow();
    if (!isDataRow(r)) return;
    bool cancel = false;
    emit BeforeDelete(r, cancel);
    if (cancel) return;
    // The values below move up one row; RefreshArrays drops the surplus last row once the row
    // count shrinks.
    for (int k = r; k + 1 < m_values.size(); ++k) m_values[k] = m_values[k + 1];
    const int dataRows = m_grid->rowCount() - kFixedRows;
    // With several data rows the row goes; a single one is cleared in place when rows can be
    // added, else removed.
    if (dataRows > 1) {
        m_grid->removeRow(r);
    } else if (m_allowAddRow) {
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            setCellText(r, c, QString());
            if (r < m_values.size() && c < m_values[r].size()) m_values[r][c] = QVariant();
        }
    } else {
        // The header rows stay: only the data row goes.
        m_grid->setRowCount(kFixedRows);
    }
    QApplication::processEvents();
    RefreshArrays();
    if (m_button) m_button->hide();
    m_grid->setFocus();
}

void GridEdit::RefreshArrays()
{
    const int cols = m_grid ? m_grid->columnCount() : 0;
    const int rows = m_grid ? m_grid->rowCount() : 0;
    // Column settings and row locks start afresh at their defaults on every call; existing values
    // keep their place within the new size.
    m_cols = QVector<ColSettings>(cols);
    m_rowLocks = QVector<bool>(rows, false);
    m_values.resize(rows);
    for (auto &row : m_values) row.resize(cols);
}

Money GridEdit::SomaColuna(int col, int firstRow) const
{
    Money total;
    if (!m_grid) return total;
    // Rows from firstRow, at least 0, are summed; a cell that is not an amount is skipped.
    for (int r = std::max(0, firstRow); r < m_grid->rowCount(); ++r)
        if (const auto m = Money::parse(cellText(r, col))) total += *m;
    return total;
}

// --- Events of the grid and the editors ----------------------------------------------------

void GridEdit::enterCell()
{
    // Without a bound button nothing happens here, the row marker included; m_keeping stops the
    // nested call from keepEditor.
    if (!m_button || !m_grid || m_keeping) return;
    // An open mask on an unlocked Mascara column is committed first; a refused value keeps its
    // cell and ends here.
    if (m_mask && m_mask->isVisible() && !ColLocked(m_editCol) && ColEditType(m_editCol) == Mascara && !commitEditor(m_mask)) return;
    const int r = m_grid->currentRow(), c = m_grid->currentColumn();
    if (m_grid->rowCount() <= kFixedRows || r < kFixedRows) {
        m_button->hide();
        return;
    }
    if (ColExtensor(c)) {
        if (m_button->parentWidget() != m_grid->viewport()) m_button->setParent(m_grid->viewport());
        const QRect rect = cellRect(r, c);
        // The button sits at the cell's right edge, kButtonWidth wide and as tall as the cell.
        m_button->setGeometry(rect.right() + 1 - kButtonWidth, rect.y(), kButtonWidth, rect.height());
        m_button->show();
        m_button->raise();
    } else {
        m_button->hide();
    }
    moveMarker();
}

void GridEdit::moveMarker()
{
    if (!m_grid) return;
    const int r = m_grid->currentRow();
    // Row 0 takes no marker, and a row already marked is left alone.
    if (r <= 0 || cellText(r, 0) == QLatin1String(">")) return;
    for (int k = kFixedRows; k < m_grid->rowCount(); ++k) setCellText(k, 0, QString());
    setCellText(r, 0, QStringLiteral(">"));
}

void GridEdit::pressButton()
{
    if (!m_grid) return;
    const int r = m_grid->currentRow(), c = m_grid->currentColumn();
    if (isDataRow(r) && c >= kFixedCols) emit ButtonClick(r, c);
}

void GridEdit::scrolled()
{
    if (m_keeping) return;
    if (m_button) m_button->hide();
    if (QWidget *ed = visibleEditor()) {
        if (commitEditor(ed) && m_grid) m_grid->setFocus();
    }
}

void GridEdit::gridKey(QKeyEvent *e, bool *handled)
{
    *handled = false;
    const int key = e->key();
    if (key == Qt::Key_Delete) {
        *handled = true;
        // Delete is consumed even when deleting rows is not allowed.
        if (!m_allowDeleteRow) return;
        const int r = m_grid->currentRow();
        // A row goes only when a selected range covers the current row from the first data column,
        // or before it, to the last column.
        for (const QTableWidgetSelectionRange &range : m_grid->selectedRanges())
            if (range.topRow() <= r && range.bottomRow() >= r && range.leftColumn() <= kFixedCols &&
                range.rightColumn() == m_grid->columnCount() - 1) {
                RemoverLinha();
                return;
            }
        return;
    }
    // Escape is consumed so the grid does nothing with it.
    if (key == Qt::Key_Escape) {
        *handled = true;
        return;
    }
    if (isPickerKey(e)) {
        *handled = true;
        // A combo column opens its list, as a combo box does.
        const int c = m_grid->currentColumn();
        if (ColEditType(c) == Combo && ColComboBox(c)) {
            if (AtivarEdicao())
                if (auto *cb = qobject_cast<QComboBox *>(visibleEditor())) cb->showPopup();
            return;
        }
        if (ColExtensor(m_editCol) && m_button) {
            m_button->setFocus();
            m_button->click();
        }
        return;
    }
    // Ctrl and Alt combinations are left to the grid.
    if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return;
    // A character typed with Shift opens no editor; it is consumed all the same, so that the
    // grid's search by typing never moves the current cell.
    if (e->modifiers() & Qt::ShiftModifier) {
        *handled = !e->text().isEmpty() && e->text().front().isPrint();
        return;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;
    QString typed = e->text();
    // Keypad digits give their digit, and the keypad point or comma gives ",": keypad "." types
    // ",".
    if (keypad && key >= Qt::Key_0 && key <= Qt::Key_9) typed = QString(QChar(u'0' + (key - Qt::Key_0)));
    else if (keypad && (key == Qt::Key_Period || key == Qt::Key_Comma)) typed = QStringLiteral(",");
    const bool printable = typed.size() == 1 && typed.front().unicode() >= 32 && typed.front().unicode() != 127;
    if (!enter && !printable) return;
    // The key is the grid's: on a locked cell or row it is consumed, so that the grid's search
    // by typing never moves the current cell.
    *handled = true;
    const int r = m_grid->currentRow(), c = m_grid->currentColumn();
    if (ColLocked(c) || (m_allowLockRow && RowLocked(r))) return;
    // Enter opens the editor with the cell's text; a printable key opens it and replaces the text.
    if (!AtivarEdicao() || enter) return;
    QWidget *ed = visibleEditor();
    if (auto *le = qobject_cast<QLineEdit *>(ed)) {
        // Worked: a cell showing "120" and the key 5 give an editor holding "5".
        le->deselect();
        le->setText(QString());
        le->insert(typed);
    } else if (ed) {
        // The combo editor takes the key that opened it: it chooses the item that begins with it.
        QKeyEvent tecla(QEvent::KeyPress, key, e->modifiers(), typed);
        QCoreApplication::sendEvent(ed, &tecla);
    }
}

bool GridEdit::editorKey(QWidget *editor, QKeyEvent *e)
{
    const int key = e->key();
    const bool plain = !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
    // Alt+Down alone, with or without the keypad flag, on the mask.
    if (editor == m_mask && key == Qt::Key_Down && (e->modifiers() & ~Qt::KeypadModifier) == Qt::AltModifier) {
        // Alt+Down presses the ellipsis button as F4 does (on its release, below).
        if (ColExtensor(m_editCol) && m_button) {
            m_button->setFocus();
            m_button->click();
        }
        return true;
    }
    if (editor == m_mask) {
        // The caret flags of the key press before decide the arrows; then they follow the caret.
        const bool atStart = m_caretStart, atEnd = m_caretEnd;
        // The flags are read before the line edit moves its caret for this key: with "12" and the
        // caret at its end, the first Right only sets m_caretEnd and the second moves to the next
        // column.
        m_caretStart = m_mask->cursorPosition() == 0;
        m_caretEnd = m_mask->cursorPosition() >= m_mask->text().size();
        if (plain && m_grid && m_grid->rowCount() > kFixedRows &&
            (key == Qt::Key_Right || key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Down)) {
            const int r = m_editRow, c = m_editCol;
            int nr = r, nc = c;
            // Right and Left leave only from the text's end or start and never into a fixed
            // column; Down and Up leave from anywhere, within the data rows.
            if (key == Qt::Key_Right && atEnd && c + 1 < m_grid->columnCount()) nc = c + 1;
            else if (key == Qt::Key_Left && atStart && c - 1 >= kFixedCols) nc = c - 1;
            else if (key == Qt::Key_Down && r + 1 < m_grid->rowCount()) nr = r + 1;
            else if (key == Qt::Key_Up && r - 1 >= kFixedRows) nr = r - 1;
            if (nr != r || nc != c) {
                // A refused value keeps the editor; the key is consumed.
                if (!commitEditor(m_mask, true)) return true;
                m_grid->setFocus();
                m_grid->setCurrentCell(nr, nc);
                AtivarEdicao();
                return true;
            }
            // Up and Down mean nothing to the editor; they must not reach the grid either.
            return key == Qt::Key_Up || key == Qt::Key_Down;
        }
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (!commitEditor(editor, true)) return true;
        if (m_grid) m_grid->setFocus();
        // A cancelled or refused update keeps the current cell.
        if (m_mayAdvance) ProximoCampo();
        // Enter on the last row of a line editor adds a row; a combo does that itself in
        // commitCombo.
        if ((editor == m_mask || editor == m_textBox) && m_editRow == lastRow()) AdicionarLinha();
        return true;
    }
    if (key == Qt::Key_Escape) {
        if (editor == m_combo) {
            // The combo goes back to the last item whose data is exactly the stored value, a line
            // editor to the cell's text, and the editor then closes through the commit.
            const QString v = CellItemData(m_editRow, m_editCol).toString();
            int found = -1;
            for (int i = 0; i < m_combo->count() && !v.isEmpty(); ++i)
                if (m_combo->itemData(i).toString() == v) found = i;
            m_combo->setCurrentIndex(found);
        } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
            le->setText(cellText(m_editRow, m_editCol));
        }
        commitEditor(editor);
        if (m_grid) m_grid->setFocus();
        return true;
    }
    if (editor == m_combo && key == Qt::Key_Delete) {
        // Delete empties the combo's choice; its commit treats that as no item.
        m_combo->setCurrentIndex(-1);
        return true;
    }
    return false;
}

bool GridEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (m_grid && watched == m_grid) {
        if (event->type() == QEvent::KeyPress) {
            bool handled = false;
            gridKey(static_cast<QKeyEvent *>(event), &handled);
            // A handled key goes no further; the others reach the grid.
            return handled;
        }
        if (event->type() == QEvent::FocusIn) {
            // Entering the grid commits the cell's box; its owner's refusal is told afterwards.
            const BoxesAfterFocusChange boxes;
            enterCell();
        }
        return false;
    }
    auto *editor = qobject_cast<QWidget *>(watched);
    if (!editor || (editor != m_mask && editor != m_textBox && editor != m_combo)) return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        return editorKey(editor, static_cast<QKeyEvent *>(event));
    case QEvent::KeyRelease:
        if (editor == m_mask && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F4 && ColExtensor(m_editCol) && m_button) {
            m_button->setFocus();
            m_button->click();
            return true;
        }
        return false;
    case QEvent::FocusIn: {
        // The editor entered selects its text; given the keys back (after a window over this
        // one, a menu) it keeps its caret and selection.
        if (editor == m_mask && !keysLent(*static_cast<QFocusEvent *>(event))) m_mask->selectAll();
        return false;
    }
    case QEvent::FocusOut: {
        // The combo's own open list does not leave the combo.
        if (editor == m_combo && m_combo->view()->isVisible()) return false;
        // A window opened over this one (a message, a dialog of the main menu) takes the
        // activation, not the cell: the editor stays open with its text, as the boxes keep
        // theirs. Only a move of the focus within the window commits it.
        if (!keysLent(*static_cast<QFocusEvent *>(event)) && editor->isVisible()) {
            const BoxesAfterFocusChange boxes;
            commitEditor(editor);
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace kova
