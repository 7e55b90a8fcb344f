#include "GridAnnex.h"

#include "Ajuda.h"
#include "AnnexWindow.h"
#include "Database.h"
#include "Desktop.h"
#include "Failure.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QLineEdit>
#include <QApplication>
#include <QPushButton>
#include <QSqlError>
#include <QTimer>
#include <QCloseEvent>
#include <QVBoxLayout>
#include <utility>

namespace kova {

// --- Column declarations -------------------------------------------------------------------

namespace {
GridAnnexColumn coluna(const QString &caption, int width, int maxLength, const QString &field, GridFormat format)
{
    GridAnnexColumn c;
    c.grid.caption = caption;
    c.grid.widthTwips = width;
    c.grid.maxLength = maxLength;
    c.grid.format = format;
    c.field = field;
    return c;
}

// The failure box of a standard step: the step's text with the failure, or the failure's
// description alone when the window gives no text.
void mostraFalha(const QString &texto)
{
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
    if (texto.isEmpty()) MostraFalhaDescricao();
    else MostraErro(texto);
}

// A step's message of success, when the window has one.
void mostraSucesso(const QString &texto)
{
    if (texto.isEmpty()) return;
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
    msgBox(texto);
}

} // namespace

GridAnnexColumn GridAnnexColumn::texto(const QString &caption, int w, int maxLength, const QString &field)
{
    return coluna(caption, w, maxLength, field, GridFormat::Text);
}

GridAnnexColumn GridAnnexColumn::valor(const QString &caption, int w, int maxLength, const QString &field)
{
    GridAnnexColumn c = coluna(caption, w, maxLength, field, GridFormat::Standard);
    c.grid.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

GridAnnexColumn GridAnnexColumn::inteiro(const QString &caption, int w, int maxLength, const QString &field)
{
    return coluna(caption, w, maxLength, field, GridFormat::Integer);
}

GridAnnexColumn GridAnnexColumn::data(const QString &caption, int w, const QString &field)
{
    return coluna(caption, w, 10, field, GridFormat::Date);
}

GridAnnexColumn GridAnnexColumn::lista(const QString &caption, int w, const QString &field,
                                       const QList<QPair<QVariant, QString>> &values)
{
    GridAnnexColumn c = coluna(caption, w, 0, field, GridFormat::Text);
    c.grid.editKind = GridEditKind::ValueList;
    c.grid.valueList = values;
    return c;
}

GridAnnexColumn GridAnnexColumn::somenteLeitura() &&
{
    grid.editKind = GridEditKind::None;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::oculta() &&
{
    grid.hidden = true;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::chave() &&
{
    key = true;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::novaLinha() &&
{
    newRowOnly = true;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::botao() &&
{
    grid.button = true;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::padrao(const QVariant &value) &&
{
    grid.defaultValue = value;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::estilo(const QString &style) &&
{
    grid.style = style;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::ocupaEspacoLivre() &&
{
    grid.stretch = true;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::alinhamento(Qt::Alignment a) &&
{
    grid.alignment = a;
    return std::move(*this);
}
GridAnnexColumn GridAnnexColumn::vazioZero() &&
{
    blankIsZero = true;
    return std::move(*this);
}

// --- The controller ------------------------------------------------------------------------

GridAnnex::GridAnnex(DataGrid *grid, GridAnnexSpec decl, QObject *parent)
    : QObject(parent), m_grid(grid), m_spec(std::move(decl))
{
    m_grid->setObjectName(m_spec.gridName);
    m_grid->setEvents(this);
    buildStatements();
    // The grid takes a deleted row out of its rows after deleteRow; afterDelete follows that.
    connect(m_grid->model(), &QAbstractItemModel::rowsRemoved, this, [this] {
        if (std::exchange(m_deleted, false) && m_spec.afterDelete) m_spec.afterDelete(*this);
    });
}

GridAnnex::~GridAnnex()
{
    if (m_grid && m_grid->events() == this) m_grid->setEvents(nullptr);
}

void GridAnnex::buildStatements()
{
    // The period is the first scope key of a table that has one.
    if (!m_spec.periodField.isEmpty())
        m_scopeKeys << GridScopeKey{m_spec.periodField, [] { return QVariant(gBimReferencia); }, QString(), m_spec.periodColumn};
    m_scopeKeys << m_spec.scope;
    // A grid that reads and stores its rows itself has no statements of its own.
    if (m_spec.table.isEmpty() && m_spec.read && m_spec.store == StorePolicy::Custom) return;
    // Every name comes from the declaration; one that is not a plain identifier spoils the grid.
    const auto nome = [this](const QString &identifier) {
        const QString n = nomeSql(identifier);
        if (n.isEmpty()) m_valid = false;
        return n;
    };
    const QList<GridAnnexColumn> &cols = m_spec.columns;
    QList<int> scopeColumns;
    for (const GridScopeKey &k : std::as_const(m_scopeKeys)) scopeColumns << k.column;
    for (int c = 0; c < cols.size(); ++c) {
        if (cols[c].field.isEmpty()) continue;
        m_stored << c;
        if (scopeColumns.contains(c)) continue;
        if (cols[c].key) m_keys << c;
        else if (c != m_spec.seqColumn) m_updated << c;
    }
    const QString table = nome(m_spec.table);
    QStringList scope; // "<key> = ?" of every scope key, in order
    for (const GridScopeKey &k : std::as_const(m_scopeKeys)) scope << nome(k.field) + QStringLiteral(" = ?");

    // Reading.
    m_selectSql = selectSqlOf(m_spec);
    if (m_selectSql.isEmpty()) m_valid = false;

    // Writing: the scope keys without a stored column of their own first, then the columns.
    QStringList insertFields, marks;
    for (int k = 0; k < m_scopeKeys.size(); ++k)
        if (!scopeKeyColumnStored(k)) {
            insertFields << nome(m_scopeKeys[k].field);
            marks << QStringLiteral("?");
        }
    for (int c : m_stored) {
        insertFields << nome(cols[c].field);
        marks << QStringLiteral("?");
    }
    m_insertSql = QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + insertFields.join(QStringLiteral(", ")) +
                  QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')';

    // The master row of the scope keys.
    if (!m_spec.master.table.isEmpty()) {
        QStringList campos;
        for (const auto &[campoMestre, chave] : std::as_const(m_spec.master.fields)) campos << nome(campoMestre) + QStringLiteral(" = ?");
        m_masterSql = QStringLiteral("SELECT 1 FROM ") + nome(m_spec.master.table) + QStringLiteral(" WHERE ") +
                      campos.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1");
    }

    QStringList where = scope;
    for (int c : m_keys) where << nome(cols[c].field) + QStringLiteral(" = ?");
    const QString whereKey = where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    QStringList sets;
    for (int c : m_updated) sets << nome(cols[c].field) + QStringLiteral(" = ?");
    if (!sets.isEmpty())
        m_updateSql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + whereKey;
    m_deleteSql = QStringLiteral("DELETE FROM ") + table + whereKey;
    m_deleteAllSql = QStringLiteral("DELETE FROM ") + table +
                     (scope.isEmpty() ? QString() : QStringLiteral(" WHERE ") + scope.join(QStringLiteral(" AND ")));

    if (m_spec.seqColumn >= 0 && m_spec.seqColumn < cols.size()) {
        m_seqSql = QStringLiteral("SELECT MAX(") + nome(cols[m_spec.seqColumn].field) + QStringLiteral(") FROM ") + table;
        QStringList seqScope;
        if (m_spec.seqScope != SeqScope::Table) seqScope = scope;
        if (m_spec.seqScope == SeqScope::ScopeAndKeys)
            for (int c : m_keys)
                if (c != m_spec.seqColumn) seqScope << nome(cols[c].field) + QStringLiteral(" = ?");
        if (!seqScope.isEmpty()) m_seqSql += QStringLiteral(" WHERE ") + seqScope.join(QStringLiteral(" AND "));
    }
}

bool GridAnnex::scopeKeyColumnStored(int key) const
{
    const int c = m_scopeKeys[key].column;
    return c >= 0 && c < m_spec.columns.size() && !m_spec.columns[c].field.isEmpty();
}

QVariantList GridAnnex::scopeValues() const
{
    QVariantList v;
    for (const GridScopeKey &k : m_scopeKeys) v << (k.value ? k.value() : QVariant());
    return v;
}

QVariantList GridAnnex::implicitScopeValues() const
{
    QVariantList v;
    for (int k = 0; k < m_scopeKeys.size(); ++k)
        if (!scopeKeyColumnStored(k)) v << (m_scopeKeys[k].value ? m_scopeKeys[k].value() : QVariant());
    return v;
}

QVariant GridAnnex::scopeValueOf(int key, int row) const
{
    const GridScopeKey &k = m_scopeKeys[key];
    if (k.column >= 0) {
        const QVariant own = m_grid->value(row, k.column);
        if (!own.toString().isEmpty()) return dbValue(k.column, own);
    }
    return k.value ? k.value() : QVariant();
}

void GridAnnex::setScopeColumns(GridRow &row) const
{
    for (const GridScopeKey &k : m_scopeKeys)
        if (k.column >= 0) row.set(k.column, k.value ? k.value() : QVariant());
}

bool GridAnnex::Formatagrid()
{
    m_grid->addStyle(textos::EstiloCinza, corBGR(0xE0E0E0));
    m_grid->addStyle(textos::EstiloAmarelo, corBGR(0xC0FFFF));
    m_grid->clearColumns();
    for (const GridAnnexColumn &c : m_spec.columns) {
        // A column that takes no typing is grey, as every locked cell, unless it declares a
        // style of its own.
        DataGridColumn coluna = c.grid;
        if (coluna.editKind == GridEditKind::None && coluna.style.isEmpty()) coluna.style = textos::EstiloCinza;
        // A key typed only on the new-row line is grey on the stored rows alone (cellStyle): on
        // the new-row line it takes typing.
        if (c.newRowOnly && coluna.editKind != GridEditKind::None && coluna.style == textos::EstiloCinza)
            coluna.style.clear();
        m_grid->addColumn(coluna);
    }
    m_grid->setAllowAddNew(m_spec.allowAdd);
    m_grid->setAllowDelete(m_spec.allowDelete);
    m_grid->setFrozenColumns(m_spec.frozenColumns);
    if (!m_valid) {
        mostraFalha(m_spec.texts.formatar);
        return false;
    }
    return true;
}

QString GridAnnex::selectSqlOf(const GridAnnexSpec &decl)
{
    if (!decl.select.isEmpty()) return decl.select;
    bool valid = true;
    const auto nome = [&valid](const QString &identifier) {
        const QString n = nomeSql(identifier);
        if (n.isEmpty()) valid = false;
        return n;
    };
    QStringList fields;
    for (const GridAnnexColumn &c : decl.columns) fields << (c.field.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("m.") + nome(c.field));
    QString sql = QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + nome(decl.table) +
                  QStringLiteral(" m");
    if (!decl.join.isEmpty()) sql += u' ' + decl.join;
    // The scope keys in order: the period first, when the table has one.
    QStringList where;
    if (!decl.periodField.isEmpty()) where << QStringLiteral("m.") + nome(decl.periodField) + QStringLiteral(" = ?");
    for (const GridScopeKey &k : decl.scope) where << QStringLiteral("m.") + nome(k.field) + QStringLiteral(" = ?");
    if (!decl.filter.isEmpty()) where << decl.filter;
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!decl.orderBy.isEmpty()) sql += QStringLiteral(" ORDER BY ") + decl.orderBy;
    return valid ? sql : QString();
}

bool GridAnnex::PreencheGrid()
{
    WaitCursor hourglass;
    if (m_spec.read) {
        if (m_spec.read(*this)) return true;
        mostraFalha(m_spec.texts.exibicao);
        return false;
    }
    const QVariantList valores = m_spec.selectValues ? m_spec.selectValues() : scopeValues();
    QList<DataGrid::FillLookup> textos;
    for (const GridAnnexSpec::Lookup &l : std::as_const(m_spec.lookups)) {
        DataGrid::FillLookup f;
        f.column = l.column;
        f.keyColumn = l.keyColumn;
        SqlQuery q(dbOrgao(), l.select);
        if (!q.execList(valores) || !DataGrid::readLookup(q.raw(), f)) {
            mostraFalha(m_spec.texts.exibicao);
            return false;
        }
        textos << std::move(f);
    }
    SqlQuery q(dbOrgao(), m_selectSql);
    if (!q.execList(valores)) {
        mostraFalha(m_spec.texts.exibicao);
        return false;
    }
    if (!m_grid->fillFromQuery(q.raw(), m_spec.nullsAsZero, textos)) {
        mostraFalha(m_spec.texts.exibicao);
        return false;
    }
    return true;
}

QVariant GridAnnex::dbValue(int col, const QVariant &cell) const
{
    if (cell.isNull() || !cell.isValid()) return QVariant();
    switch (m_spec.columns[col].grid.format) {
    case GridFormat::Standard:
    case GridFormat::Fixed:
        return Money::fromVariant(cell).toVariant();
    case GridFormat::Integer:
        return cell.toLongLong();
    case GridFormat::Date:
        // A blank date is no date: NULL, never an empty text (a row read with one stores NULL).
        if (cell.toString().trimmed().isEmpty()) return QVariant();
        break;
    case GridFormat::Text:
        break;
    }
    return cell.toString();
}

QVariantList GridAnnex::keyValues(int row) const
{
    QVariantList v;
    for (int k = 0; k < m_scopeKeys.size(); ++k) v << scopeValueOf(k, row);
    for (int c : m_keys) v << dbValue(c, m_grid->value(row, c));
    return v;
}

bool GridAnnex::nextSeq(GridRow &row)
{
    if (m_seqSql.isEmpty()) return true;
    QVariantList scope;
    if (m_spec.seqScope != SeqScope::Table) scope = scopeValues();
    if (m_spec.seqScope == SeqScope::ScopeAndKeys)
        for (int c : m_keys)
            if (c != m_spec.seqColumn) scope << dbValue(c, row.value(c));
    SqlQuery q(dbOrgao(), m_seqSql);
    if (!q.execList(scope)) return false;
    const qlonglong greatest = q.next() ? q.value(0).toLongLong() : 0;
    row.set(m_spec.seqColumn, greatest + 1);
    return true;
}

std::optional<bool> GridAnnex::mestrePresente() const
{
    QVariantList valores;
    for (const auto &[campoMestre, chave] : std::as_const(m_spec.master.fields))
        for (const GridScopeKey &k : m_scopeKeys)
            if (k.field == chave) valores << k.value();
    SqlQuery q(dbOrgao(), m_masterSql);
    if (!q.execList(valores)) return std::nullopt;
    return q.next();
}

bool GridAnnex::runInsert(GridRow &row)
{
    setScopeColumns(row);
    if (!nextSeq(row)) return false;
    if (m_spec.beforeInsert) m_spec.beforeInsert(row);
    QVariantList values = implicitScopeValues();
    for (int c : m_stored) values << dbValue(c, row.value(c));
    SqlQuery q(dbOrgao(), m_insertSql);
    return q.execList(values);
}

bool GridAnnex::runUpdate(GridRow &row, bool *found)
{
    if (m_updateSql.isEmpty()) {
        if (found) *found = true;
        return true;
    }
    QVariantList values;
    for (int c : m_updated) values << dbValue(c, row.value(c));
    values << keyValues(row.row());
    SqlQuery q(dbOrgao(), m_updateSql);
    if (!q.execList(values)) return false;
    if (found) *found = q.rowsAffected() > 0;
    return true;
}

bool GridAnnex::gravaTudo()
{
    // A table without scope keys is the grid's content as a whole.
    SqlQuery del(dbOrgao(), m_deleteAllSql);
    if (!del.execList(scopeValues())) return false;
    SqlQuery ins(dbOrgao(), m_insertSql);
    const QVariantList implicit = implicitScopeValues();
    const DataGrid &grid = *m_grid;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QVariantList values = implicit;
        for (int c : m_stored) values << dbValue(c, grid.cachedValue(r, c));
        if (!ins.execList(values)) return false;
    }
    return true;
}

bool GridAnnex::linhaAoFechar(QWidget *janela)
{
    const bool obrigatorio = fechamentoObrigatorio(janela);
    // Rows kept in the grid until "&Gravar" are the window's own business.
    if (m_spec.store == StorePolicy::CacheOnly) {
        m_grid->commitCellEditor();
        return true;
    }
    if (!m_grid->hasTyping()) return true;
    // The question comes with the cell's editor open as it was: what it holds is committed, and
    // checked, only to be stored (Yes). A refused cell keeps the window open on it.
    const auto guarda = [this] { return m_grid->commitCellEditor() && m_grid->commitRow(); };
    bool fica = false;
    if (m_spec.cellsStoredAtOnce) {
        // The cells left are stored already (the row's own figures are stored as it closes): only
        // the cell being typed is asked about, No leaving it as it was stored.
        auto *editor = qobject_cast<QLineEdit *>(m_grid->cellEditor());
        const QString gravado = m_grid->editText(m_grid->currentRow(), m_grid->currentColumn());
        const MsgAnswer a = editor && editor->text() != gravado ? perguntaGravarAoFechar(janela) : MsgAnswer::Yes;
        if (a == MsgAnswer::No) editor->setText(gravado);
        fica = a == MsgAnswer::Cancel || !guarda();
    } else {
        const MsgAnswer a = perguntaGravarAoFechar(janela);
        fica = a == MsgAnswer::Yes ? !guarda() : a != MsgAnswer::No;
    }
    if (fica && !obrigatorio) {
        // Back to the row, to go on typing it: the close's own key never took the keys, and a
        // button that took them gives them back (Keys.h).
        if (!janela->focusWidget()) m_grid->setFocus();
        return false;
    }
    if (m_grid->editRow() >= 0 || m_grid->cellEditor()) m_grid->cancelRowEdit();
    return true;
}

// --- Notices of the grid -------------------------------------------------------------------

bool GridAnnex::beforeEdit(DataGrid &, int row, int col)
{
    if (m_spec.columns[col].newRowOnly && !m_grid->isNewRow(row)) return false;
    return !m_spec.canEdit || m_spec.canEdit(*this, row, col);
}

bool GridAnnex::beforeCellUpdate(DataGrid &, int row, int col, const QVariant &oldValue, QString &text)
{
    m_valorAnterior = oldValue;
    if (m_spec.columns[col].isMoney()) {
        // Typed amounts pass the key filter already; a pasted one is checked here. The key filter
        // never types a minus sign, but a negative amount changed in part keeps the one it showed.
        // An amount the column cannot hold is never read as 0: it is refused naming the cell.
        // Either refusal leaves the text in the cell's editor, to be mended.
        const QString t = text.trimmed();
        const bool keptMinus = t.startsWith(u'-') && Money::fromVariant(oldValue) < Money();
        if (!t.isEmpty() && !valorDigitavel(keptMinus ? t.mid(1) : t)) {
            MostraMensagem(Money::outOfRange(t) ? foraDaFaixa(row, col) : textos::ValorInvalido);
            m_grid->holdTyping(row, col, text);
            return false;
        }
        text = t.isEmpty() && m_spec.columns[col].blankIsZero ? Money().format() : FormataValor(text);
        return true;
    }
    if (m_spec.columns[col].grid.format == GridFormat::Date) {
        text = ValidaData(text);
        return true;
    }
    text.remove(u'\'');
    return true;
}

void GridAnnex::recalcula(GridRow &r, int col)
{
    if (m_spec.compute && (m_spec.computeOn.isEmpty() || m_spec.computeOn.contains(col))) m_spec.compute(r);
    if (m_spec.cellChanged) m_spec.cellChanged(*this, r, col);
}

int GridAnnex::colunaEstourada(const GridRow &r) const
{
    for (int c = 0; c < m_spec.columns.size(); ++c)
        if (m_spec.columns[c].isMoney() && !r.money(c).isValid()) return c;
    return -1;
}

QString GridAnnex::foraDaFaixa(int row, int col) const
{
    const QString linha = m_spec.captionColumn >= 0 ? m_grid->text(row, m_spec.captionColumn).simplified() : QString();
    return textoValorForaDaFaixa(m_spec.columns[col].grid.caption.simplified(), linha, row + 1);
}

void GridAnnex::afterCellUpdate(DataGrid &, int row, int col)
{
    GridRow r(*m_grid, row);
    recalcula(r, col);
    const int estourada = colunaEstourada(r);
    if (estourada < 0) return;
    // A computed amount that leaves the range: the cell goes back to what it held, and the
    // user back to the cell. The message names the cell that left the range.
    const QString mensagem = foraDaFaixa(row, estourada);
    r.set(col, m_valorAnterior);
    recalcula(r, col);
    // Said once the row shows the amounts it keeps.
    MostraMensagem(mensagem);
    QTimer::singleShot(0, m_grid, [grid = m_grid, row, col] {
        if (grid && grid->currentRow() == row) grid->setCurrentCell(row, col);
    });
}

bool GridAnnex::beforeRowCommit(DataGrid &, int row)
{
    GridRow r(*m_grid, row);
    for (const GridScopeKey &k : std::as_const(m_scopeKeys))
        if (!k.missingMessage.isEmpty() && (!k.value || k.value().toString().trimmed().isEmpty())) {
            MostraMensagem(k.missingMessage);
            m_grid->setFocus();
            return false;
        }
    for (int c : m_spec.requiredColumns)
        if (r.blank(c)) return recusaLinha(row, m_spec.requiredMessage, c);
    // An amount that a computation left out of range is never stored.
    if (const int estourada = colunaEstourada(r); estourada >= 0) {
        MostraMensagem(foraDaFaixa(row, estourada));
        m_grid->setFocus();
        return false;
    }
    if (m_spec.check) {
        m_colunaRecusada = -1;
        const QString message = m_spec.check(r);
        if (!message.isEmpty()) return recusaLinha(row, message, std::exchange(m_colunaRecusada, -1));
    }
    return true;
}

bool GridAnnex::recusaLinha(int row, const QString &message, int column)
{
    MostraMensagem(message);
    m_grid->setFocus();
    // Moved once the commit that asked has returned, as a refused cell is.
    if (column >= 0)
        QTimer::singleShot(0, m_grid, [grid = m_grid, row, column] {
            if (grid && grid->currentRow() == row) grid->setCurrentCell(row, column);
        });
    return false;
}

void GridAnnex::zeroBlanks(GridRow &row) const
{
    for (int c = 0; c < m_spec.columns.size(); ++c)
        if (m_spec.columns[c].blankIsZero && row.blank(c)) row.setMoney(c, Money());
}

bool GridAnnex::insertRow(DataGrid &, int row)
{
    GridRow r(*m_grid, row);
    zeroBlanks(r);
    if (m_spec.store == StorePolicy::Custom) return m_spec.storeRow && m_spec.storeRow(*this, r);
    if (m_spec.store == StorePolicy::CacheOnly) {
        setScopeColumns(r);
        return true;
    }
    WaitCursor hourglass;
    bool ok = false;
    if (m_spec.store == StorePolicy::Upsert) {
        bool found = false;
        ok = runUpdate(r, &found) && (found || runInsert(r));
    } else if (!m_seqSql.isEmpty() || !m_masterSql.isEmpty()) {
        // The number and the master row are read in the insert's transaction, so that two
        // inserts never take one number and no row is stored under a master that is gone.
        Transaction t(dbOrgao());
        const std::optional<bool> mestre = !t.started() ? std::nullopt : m_masterSql.isEmpty() ? std::optional<bool>(true) : mestrePresente();
        if (mestre && !*mestre) {
            t.rollback();
            MostraMensagem(m_spec.master.gone);
            m_grid->setFocus();
            return false;
        }
        ok = mestre && runInsert(r) && t.commit();
    } else {
        ok = runInsert(r);
    }
    if (!ok) mostraFalha(m_spec.texts.inclusao);
    else mostraSucesso(m_spec.texts.incluido);
    return ok;
}

bool GridAnnex::updateRow(DataGrid &, int row)
{
    GridRow r(*m_grid, row);
    zeroBlanks(r);
    if (m_spec.store == StorePolicy::Custom) return m_spec.storeRow && m_spec.storeRow(*this, r);
    if (m_spec.store == StorePolicy::CacheOnly) return true;
    WaitCursor hourglass;
    bool found = true;
    bool ok = runUpdate(r, &found);
    if (ok && !found && m_spec.store == StorePolicy::Upsert) ok = runInsert(r);
    if (!ok) mostraFalha(m_spec.texts.atualizacao);
    return ok;
}

bool GridAnnex::beforeDelete(DataGrid &, int row)
{
    const QString question = m_spec.deleteQuestionFor ? m_spec.deleteQuestionFor(*this, row) : m_spec.deleteQuestion;
    if (question.isEmpty()) return true;
    return askYesNo(question,
                    m_spec.deleteTitle.isEmpty() ? QString::fromLatin1(kProgramTitle) : m_spec.deleteTitle,
                    MsgAnswer::No);
}

bool GridAnnex::deleteRow(DataGrid &, int row)
{
    if (m_spec.store != StorePolicy::CacheOnly) {
        WaitCursor hourglass;
        SqlQuery q(dbOrgao(), m_deleteSql);
        if (!q.execList(keyValues(row))) {
            mostraFalha(m_spec.texts.exclusao);
            return false;
        }
        mostraSucesso(m_spec.texts.excluido);
    }
    m_deleted = true;
    return true;
}

void GridAnnex::afterRowStored(DataGrid &, int row)
{
    if (m_spec.afterStored) m_spec.afterStored(*this, row);
}

int GridAnnex::keyFilter(DataGrid &, int, int col, int keyCode)
{
    if (keyCode == 8) return keyCode;
    const int k = BloqueiaApostrofo(keyCode);
    if (k == 0) return 0;
    if (m_spec.columns[col].grid.format == GridFormat::Date) {
        if (ValidaTeclaNumero(k) == 0) return 0;
        // Typing the eight digits of a date puts its slashes in.
        auto *editor = qobject_cast<QLineEdit *>(m_grid->cellEditor());
        if (editor && k != 13 && !editor->hasSelectedText()) {
            const QString completed = CompletaData(editor->text());
            if (!completed.isEmpty()) editor->setText(completed);
        }
        return k;
    }
    return m_spec.columns[col].isMoney() ? ValidaTeclaDecimal(k) : k;
}

void GridAnnex::buttonClick(DataGrid &, int row, int col)
{
    if (!m_spec.button) return;
    GridRow r(*m_grid, row);
    m_spec.button(*this, r, col);
}

void GridAnnex::doubleClick(DataGrid &, int row, int col)
{
    if (m_spec.doubleClick) m_spec.doubleClick(*this, row, col);
}

QString GridAnnex::rowStyle(const DataGrid &, int row) { return m_spec.rowStyle ? m_spec.rowStyle(*this, row) : QString(); }

QString GridAnnex::cellStyle(const DataGrid &g, int row, int col)
{
    // A locked cell of a column typed elsewhere is grey, as every locked cell: a key typed only
    // on the new-row line, on the stored rows; a cell that the window's rule keeps from typing
    // (an amount of an earlier bimester, the initial allotment after the first bimester).
    const GridAnnexColumn &c = m_spec.columns[col];
    if (c.grid.editKind == GridEditKind::None) return {};
    if (c.newRowOnly && !g.isNewRow(row)) return textos::EstiloCinza;
    if (!m_spec.canEdit) return {};
    return m_spec.canEdit(*this, row, col) ? QString() : textos::EstiloCinza;
}

void GridAnnex::voltaAColuna(int linhaGravada, int coluna)
{
    const int r = m_grid->currentRow();
    if (r < 0 || m_grid->currentColumn() == coluna || (r != linhaGravada && !m_grid->isNewRow(r))) return;
    m_grid->setCurrentCell(r, coluna);
}

// --- The standard window -------------------------------------------------------------------

GridAnnexWindow::GridAnnexWindow(const GridAnnexWindowInfo &info, GridAnnexSpec decl, QWidget *parent)
    : QWidget(parent), m_info(info)
{
    setObjectName(info.name);
    setWindowTitle(info.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window opens annex windows maximised.
    setProperty("abrirMaximizada", true);
    auto *layout = new QVBoxLayout(this);
    montaCabecalho(layout, this, info.headings, info.unitLine);
    m_grid = new DataGrid(this);
    layout->addWidget(m_grid, 1);
    const bool canDelete = decl.allowDelete;
    m_annex = new GridAnnex(m_grid, std::move(decl), this);
    const BotoesAnexo b = montaBotoes(layout, this, QStringLiteral("cmdExcluir"), QStringLiteral("E&xcluir"));
    cmdExcluir = b.primeiro;
    cmdAjuda = b.ajuda;
    cmdFechar = b.fechar;
    cmdExcluir->setVisible(canDelete);
    connect(cmdExcluir, &QPushButton::clicked, this, &GridAnnexWindow::cmdExcluir_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &GridAnnexWindow::cmdAjuda_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &GridAnnexWindow::cmdFechar_Click);
    resize(1000, 560);
    Form_Load();
}

void GridAnnexWindow::Form_Load()
{
    if (m_annex->decl().beforeOpen && !m_annex->decl().beforeOpen()) MostraErro(textos::ErroCarregarFormulario);
    FormataGridEX(this);
    m_grid->setFocus();
    if (!Formatagrid()) return;
    PreencheGrid();
    // Digits typed at once go into the first cell that takes them.
    m_grid->goToFirstEditableCell();
}

void GridAnnexWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_grid->setFocus();
}

void GridAnnexWindow::closeEvent(QCloseEvent *e)
{
    if (!m_annex->linhaAoFechar(this)) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

QStringList GridAnnexWindow::tabelasMostradas() const { return {m_annex->decl().table}; }

bool GridAnnexWindow::temDigitacao() const { return m_grid->hasTyping(); }

JanelaDeTabelas::Recarga GridAnnexWindow::recarregaTabelas()
{
    const bool descartou = temDigitacao();
    if (m_grid->editRow() >= 0 || m_grid->cellEditor()) m_grid->cancelRowEdit();
    if (!PreencheGrid()) return Recarga::Falhou;
    return descartou ? Recarga::Descartada : Recarga::Lida;
}

void GridAnnexWindow::cmdExcluir_Click() { m_grid->deleteCurrentRow(); }

void GridAnnexWindow::cmdAjuda_Click() { MostraAjuda(m_info.helpId); }

void GridAnnexWindow::cmdFechar_Click() { fechaJanela(this); }

} // namespace kova
