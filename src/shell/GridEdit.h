#pragma once
// GridEdit makes a read-only QTableWidget editable in place. The owner hands it the grid, a
// line edit (the cell's box, bound with setMaskEd) and an ellipsis button, and per column an
// optional combo box or line edit; GridEdit floats the column's editor over the current cell, keeps one value per cell behind
// the shown text, moves from cell to cell with the keyboard, adds and removes rows, and tells
// the owner what happens through its signals, where the owner may refuse an edit, an update,
// an insertion or a deletion (set the bool& to true).
//
// Rows and columns are those of the grid, fixed ones included: row 0 is a header row and column 0
// a fixed column, which shows ">" on the current row. Calling order for an owner: setMaskEd, setFlexGrid (sizes the tables), setButtonExtensor,
// then the flags and the column settings. RefreshArrays (and so AdicionarLinha and RemoverLinha)
// starts the column settings and the row locks afresh: set them again afterwards, for instance
// in a slot of AfterInsertRow.
#include "LivePointer.h"
#include "Money.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVariant>
#include <QVector>

class QKeyEvent;

namespace kova {

class GridEdit : public QObject {
    Q_OBJECT
public:
    // Editors of ColEditType.
    enum EditType { Mascara = 0, Combo = 1, Texto = 2 };
    // Value types of ColDataType (the variant type numbers).
    enum DataType { Inteiro = 2, Longo = 3, Simples = 4, Duplo = 5, Moeda = 6, Data = 7, TextoLivre = 8 };

    explicit GridEdit(QObject *parent = nullptr);
    ~GridEdit() override;

    // --- Bindings ---------------------------------------------------------------------------
    void setFlexGrid(QTableWidget *grid); // runs RefreshArrays
    QTableWidget *FlexGrid() const { return m_grid; }
    void setMaskEd(QLineEdit *box);
    void setButtonExtensor(QPushButton *button);

    bool AllowAddRow() const { return m_allowAddRow; }
    void setAllowAddRow(bool on) { m_allowAddRow = on; }
    bool AllowLockRow() const { return m_allowLockRow; }
    void setAllowLockRow(bool on) { m_allowLockRow = on; }
    bool AllowDeleteRow() const { return m_allowDeleteRow; }
    void setAllowDeleteRow(bool on) { m_allowDeleteRow = on; }

    // --- Column settings (a column never set gives the default) -----------------------------
    bool ColLocked(int col) const;
    void setColLocked(int col, bool locked);
    int ColMaxLength(int col) const; // 64 when unset or 0
    void setColMaxLength(int col, int length);
    QString ColFormat(int col) const;
    void setColFormat(int col, const QString &format); // "##0.00", "###,###,##0.00", "dd/mm/yyyy"
    int ColEditType(int col) const;
    void setColEditType(int col, int type);
    QComboBox *ColComboBox(int col) const;
    void setColComboBox(int col, QComboBox *combo);
    int ColDataType(int col) const; // 8 when unset or 0
    void setColDataType(int col, int type);
    bool ColExtensor(int col) const;
    void setColExtensor(int col, bool on);
    QLineEdit *ColTextBox(int col) const;
    void setColTextBox(int col, QLineEdit *box);

    bool RowLocked(int row) const;
    void setRowLocked(int row, bool locked);

    // --- Cells ------------------------------------------------------------------------------
    // The value behind a cell; empty outside the table.
    QVariant CellItemData(int row, int col) const;
    // Stores the value and shows it (a combo column shows the matching item's text).
    void setCellItemData(int row, int col, const QVariant &value);

    // --- Methods ----------------------------------------------------------------------------
    bool AtivarEdicao();
    void ProximoCampo();
    // Makes current the first data cell, row by row, whose editor would open (column and row not
    // locked, the owner's BeforeEdit not refusing): digits typed at once go there. false when no
    // cell takes typing.
    bool goToFirstEditableCell();
    void AdicionarLinha();
    void RemoverLinha();
    void RefreshArrays();
    // Sum of the column's numeric cells from the row to the last.
    Money SomaColuna(int col, int firstRow) const;

    // The cell whose editor was opened last (-1 before any).
    int editingRow() const { return m_editRow; }
    int editingCol() const { return m_editCol; }
    // The editor shown now, or nullptr.
    QWidget *visibleEditor() const;
    // The editor shown now holds a text (or a choice) that is not its cell's: typing not yet
    // committed.
    bool hasTyping() const;
    // Commits the editor shown now, as Enter does, without moving on (a save takes the cell
    // being typed). false when the commit was refused: the editor stays open with its text.
    bool commitOpenEditor();

    // Formats a committed text with a column format; a text that is not a number (or a date
    // for a date format) comes back as it is.
    static QString formata(const QString &text, const QString &format);

signals:
    void BeforeEdit(int row, int col, bool &cancel);
    void BeforeDelete(int row, bool &cancel);
    void BeforeUpdate(int row, int col, QVariant &value, bool &cancel);
    void AfterUpdate(int row, int col);
    void AfterInsertRow();
    void ButtonClick(int row, int col);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ColSettings {
        bool locked = false;
        int maxLength = 0;
        QString format;
        int editType = 0;
        QPointer<QComboBox> combo;
        int dataType = 0;
        bool extensor = false;
        QPointer<QLineEdit> textBox;
    };
    const ColSettings *settings(int col) const;
    template <typename M, typename V>
    void setCol(int col, M ColSettings::*member, const V &value)
    {
        if (col >= 0 && col < m_cols.size()) m_cols[col].*member = value;
    }
    void adoptEditor(QWidget *editor);
    void enterCell();
    void gridKey(QKeyEvent *e, bool *handled);
    bool editorKey(QWidget *editor, QKeyEvent *e);
    // The commits return false when the value was refused and the editor stays open. A commit
    // the user asks for (Enter, an arrow, a save) tells a refusal each time; one that follows
    // the focus or the scroll does not tell again the refusal of the same text.
    bool commitLineEditor(QLineEdit *editor, bool typed, bool asked);
    void commitCombo();
    bool commitEditor(QWidget *editor, bool asked = false);
    // A typed amount that the column's number type cannot hold: the message naming the column
    // and the line (unless told already for this text), and the editor kept open over its cell.
    void refuseOutOfRange(QLineEdit *editor, bool asked);
    void keepEditor(QWidget *editor);
    QString columnCaption(int col) const;
    QString rowCaption(int row, int col) const;
    void closeEditor(QWidget *editor);
    void moveMarker();
    void pressButton();
    void scrolled();
    QRect cellRect(int row, int col) const;
    QString cellText(int row, int col) const;
    void setCellText(int row, int col, const QString &text);
    bool isDataRow(int row) const;
    int lastRow() const;

    // Read null once the widget's destruction has begun, so that the events a dying grid or
    // editor still sends commit nothing into it.
    LivePointer<QTableWidget> m_grid;
    LivePointer<QLineEdit> m_mask;
    LivePointer<QPushButton> m_button;
    LivePointer<QComboBox> m_combo;    // the combo being edited
    LivePointer<QLineEdit> m_textBox;  // the text box being edited
    // The header row and the marker column.
    static constexpr int kFixedRows = 1;
    static constexpr int kFixedCols = 1;
    bool m_allowAddRow = false;
    bool m_allowLockRow = false;
    bool m_allowDeleteRow = false;
    QVector<ColSettings> m_cols;
    QVector<bool> m_rowLocks;
    QVector<QVector<QVariant>> m_values; // [row][col]
    int m_editRow = -1;
    int m_editCol = -1;
    bool m_mayAdvance = true;
    bool m_caretStart = false;
    bool m_caretEnd = false;
    bool m_committing = false;
    // The text last refused in a cell (row -1: none), and the editor being kept over its cell.
    struct Refusal {
        int row = -1;
        int col = -1;
        QString text;
        bool operator==(const Refusal &) const = default;
    };
    Refusal m_refusal;
    bool m_keeping = false;
};

} // namespace kova
