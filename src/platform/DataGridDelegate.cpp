#include "DataGridDelegate.h"

#include "ComboSearch.h"
#include "DataGrid.h"
#include "DataGridModel.h"
#include "Keys.h"
#include "Messages.h"

#include <QAction>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace kova {

namespace {

QIcon ellipsisIcon()
{
    static QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::black);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("..."));
        return QIcon(pm);
    }();
    return icon;
}

} // namespace

DataGridDelegate::DataGridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget *DataGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const
{
    const DataGridColumn &col = m_grid->column(index.column());
    QWidget *editor = nullptr;
    if (col.editKind == GridEditKind::ValueList) {
        auto *cb = new QComboBox(parent);
        for (const auto &[stored, shown] : col.valueList) cb->addItem(shown, stored);
        enableShownTextSearch(cb);
        editor = cb;
    } else {
        auto *le = new QLineEdit(parent);
        if (col.maxLength > 0) le->setMaxLength(col.maxLength);
        le->setAlignment(m_grid->m_model->alignment(index.column()));
        if (col.button) {
            QAction *a = le->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
            a->setObjectName(QStringLiteral("btnReticencias"));
            a->setText(QStringLiteral("..."));
            QPointer<DataGrid> g(m_grid);
            QObject::connect(a, &QAction::triggered, m_grid, [g] {
                if (g) g->clickButton();
            });
        }
        le->installEventFilter(const_cast<DataGridDelegate *>(this));
        editor = le;
    }
    editor->setObjectName(QStringLiteral("DataGridEditor"));
    m_editor = editor;
    m_index = index;
    return editor;
}

void DataGridDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (m_editor == editor) m_editor = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DataGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        const QVariant v = m_grid->value(index.row(), index.column());
        int found = -1;
        for (int i = 0; i < cb->count() && !v.isNull(); ++i)
            if (cb->itemData(i).toString().compare(v.toString(), Qt::CaseInsensitive) == 0) found = i;
        cb->setCurrentIndex(found);
    } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        // A cell being typed keeps what was typed when the grid shows recomputed values (the
        // totals of a page turned away and back).
        if (le->isModified()) return;
        le->setText(m_grid->editText(index.row(), index.column()));
        le->selectAll();
    }
}

void DataGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (auto *cb = qobject_cast<QComboBox *>(editor)) {
        const QVariant v = cb->currentIndex() >= 0 ? cb->currentData() : QVariant();
        m_grid->acceptEdit(index.row(), index.column(), cb->currentText(), &v);
    } else if (auto *le = qobject_cast<QLineEdit *>(editor)) {
        m_grid->acceptEdit(index.row(), index.column(), le->text(), nullptr);
    }
}

void DataGridDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

bool DataGridDelegate::eventFilter(QObject *object, QEvent *event)
{
    // A window opened over the grid's (a message, a dialog of the main menu, another program)
    // takes the activation, not the cell: the editor stays open with its text, caret and
    // selection, as a box keeps its own, and has the keys again when the window is active
    // again. Only a move of the focus within the window commits it.
    if (event->type() == QEvent::FocusOut && keysLent(*static_cast<QFocusEvent *>(event))) return false;
    // A page turned away (the grid hidden with its editor) keeps the edit as it was, for the
    // page turned back to.
    if (event->type() == QEvent::FocusOut && object->isWidgetType() && !static_cast<QWidget *>(object)->isVisible())
        return false;
    // Any other move of the focus commits the editor; the cell's check tells its refusal once
    // the move has been handled.
    if (event->type() == QEvent::FocusOut) {
        const BoxesAfterFocusChange boxes;
        return QStyledItemDelegate::eventFilter(object, event);
    }
    auto *le = qobject_cast<QLineEdit *>(object);
    // A double click on a cell whose editor is open (a cell with a button, or one opened by
    // a click) is a double click on the cell: when the owner shows something else for it (a
    // register's detail tab), the editor gives way.
    if (le && event->type() == QEvent::MouseButtonDblClick && m_index.isValid() && m_grid->m_events) {
        m_grid->m_events->doubleClick(*m_grid, m_index.row(), m_index.column());
        if (!m_grid->isVisible()) return true;
    }
    if (le && event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (isPickerKey(ke) && m_index.isValid() && m_grid->column(m_index.column()).button) {
            m_grid->clickButton();
            return true;
        }
        // Enter moves on like Tab; the row is committed when the move leaves it.
        if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && ke->modifiers() == Qt::NoModifier) {
            emit commitData(le);
            emit closeEditor(le, QAbstractItemDelegate::EditNextItem);
            return true;
        }
        const int code = keyCodeOf(ke);
        if (code != 0 && code != 13 && m_index.isValid()) {
            const int r = m_grid->filterKey(m_index.row(), m_index.column(), code);
            if (r == 0) return true;
            if (r != code) {
                if (r != 8) le->insert(QString(QChar(r)));
                return true;
            }
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace kova
