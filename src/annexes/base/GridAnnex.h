#pragma once
// The grid annexes: an annex window whose DataGrid shows the current bimester's rows of one
// table and writes each committed row at once (or keeps them until "&Gravar"). A window declares
// its grid in a GridAnnexSpec (columns with their fields, keys, scope keys, sequence, checks,
// formulas and texts); GridAnnex runs the standard steps on it: Formatagrid, PreencheGrid, the
// key filter, the reformatting and recomputation of a changed row, the row check, insert,
// update, the delete question and delete, each with its standard message. GridAnnexWindow is
// the standard window around one such grid (headings, the grid, "E&xcluir", "&Ajuda", "&Fechar").
//
// The rows a grid sees are those of its scope: the period key first (periodField), then the
// further scope keys the window declares (a register's detail grid: the master row selected in
// its own window). Every scope key feeds the SELECT's WHERE, the INSERT, the WHERE of UPDATE and
// DELETE and the scope of the sequence number.
//
// Columns are counted from 0 in the declarations (the first grid column is 0).
#include "AnnexWindow.h"
#include "DataGrid.h"
#include "LivePointer.h"
#include "Money.h"
#include "Recarga.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;

namespace kova {

// The standard texts of the grid annexes.
namespace textos {
inline const QString ErroCarregarFormulario = QStringLiteral("Erro ao tentar carregar formulário.");
inline const QString ErroFormatarGrid = QStringLiteral("Erro ao tentar Formatar o Grid.");
inline const QString ErroExibicao = QStringLiteral("Erro na Exibição dos Dados");
inline const QString ErroInclusao = QStringLiteral("Erro na Inclusão dados no Anexo");
inline const QString ErroAtualizacao = QStringLiteral("Erro na Atualização.");
inline const QString ErroExclusao = QStringLiteral("Erro na Exclusão.");
inline const QString PerguntaExclusao = QStringLiteral("Confirma a Exclusão da Linha ?");
inline const QString TituloAtencao = QStringLiteral("Atenção");
inline const QString EstiloCinza = QStringLiteral("Cinza");
inline const QString EstiloAmarelo = QStringLiteral("Amarelo");
} // namespace textos

// One column of a grid annex: how it shows and edits, and where it is read and stored.
struct GridAnnexColumn {
    DataGridColumn grid;
    QString field;           // table column (read and stored); empty: shown only
    bool key = false;        // part of the row's key: WHERE of update and delete, never updated
    bool newRowOnly = false; // typed (and its button shown) only on the new-row line
    bool blankIsZero = false; // money: a cleared cell becomes 0, and a blank one is stored as 0

    // Declarations: GridAnnexColumn::texto("Orgão.", 4000, 50, "Orgao").chave() ...
    static GridAnnexColumn texto(const QString &caption, int widthTwips, int maxLength, const QString &field);
    // Money ("standard" format, right-aligned); money columns take the decimal key filter.
    static GridAnnexColumn valor(const QString &caption, int widthTwips, int maxLength, const QString &field);
    static GridAnnexColumn inteiro(const QString &caption, int widthTwips, int maxLength, const QString &field);
    // A date (stored ISO, shown dd/mm/yyyy): digits only, the slashes put in while typing, and
    // the date checked when the cell is left.
    static GridAnnexColumn data(const QString &caption, int widthTwips, const QString &field);
    // A drop-down list of stored values and shown texts.
    static GridAnnexColumn lista(const QString &caption, int widthTwips, const QString &field,
                                 const QList<QPair<QVariant, QString>> &values);

    GridAnnexColumn somenteLeitura() &&;   // edit kind none
    GridAnnexColumn oculta() &&;           // hidden
    GridAnnexColumn chave() &&;            // key column
    GridAnnexColumn novaLinha() &&;        // typed only on the new-row line
    GridAnnexColumn botao() &&;            // ellipsis button
    GridAnnexColumn padrao(const QVariant &value) &&; // value of a new row
    GridAnnexColumn estilo(const QString &style) &&;  // cell style ("Cinza", "Amarelo")
    GridAnnexColumn alinhamento(Qt::Alignment a) &&;
    GridAnnexColumn ocupaEspacoLivre() &&;            // takes the width the other columns leave free
    GridAnnexColumn vazioZero() &&;                   // a blank amount counts and is stored as 0

    bool isMoney() const { return grid.format == GridFormat::Standard || grid.format == GridFormat::Fixed; }
};

// How a new row's sequence number is taken: the greatest stored plus one, 1 when none.
enum class SeqScope {
    Table,        // over the whole table (numbers unique across bimesters)
    Scope,        // within the scope keys (the current bimester, and the master row where declared)
    ScopeAndKeys, // within the scope keys and the row's other key columns
    Bimester = Scope,
    BimesterAndKeys = ScopeAndKeys
};

// A column that scopes a grid's rows. The value is asked for at each read and write, so that it
// follows the window (the current period; the master row selected in the window's own grid).
struct GridScopeKey {
    QString field;                   // table column
    std::function<QVariant()> value; // the key's current value
    // A row is refused with this message while the value is blank ("Selecione um Processo de
    // Licitação."); empty: no check.
    QString missingMessage;
    // Grid column (usually hidden) that receives the value on insert and keeps each row's own
    // value for its update and delete; -1: the value is written without a column.
    int column = -1;
};

// The row of another table that a grid's rows belong to (a register's master row): a new row is
// stored only while that row exists, looked for in the insert's transaction, so that a row
// deleted meanwhile (by another window, an import) never gets children.
struct GridMasterRow {
    QString table;                     // the master's table; empty: no check
    QList<QPair<QString, QString>> fields; // {master table's field, this grid's scope key field}
    QString gone;                      // the message when the master row is gone
};

enum class StorePolicy {
    Immediate, // each committed row is written at once (INSERT, UPDATE, DELETE)
    Upsert,    // a committed row updates its stored row, or is inserted when there is none
    CacheOnly, // rows stay in the grid until the window saves them all (gravaTudo)
    Custom     // the window stores each committed row itself (GridAnnexSpec::storeRow)
};

class GridAnnex;

// The row being committed or recomputed, read and written by column.
class GridRow {
public:
    GridRow(DataGrid &grid, int row) : m_grid(grid), m_row(row) {}
    int row() const { return m_row; }
    bool isNew() const { return m_grid.isNewRow(m_row); }
    QVariant value(int col) const { return m_grid.value(m_row, col); }
    QString text(int col) const { return m_grid.text(m_row, col); }
    // The shown text is empty after trimming.
    bool blank(int col) const { return text(col).trimmed().isEmpty(); }
    // The amount of a money cell; a blank cell counts as 0.
    Money money(int col) const { return m_grid.money(m_row, col); }
    void set(int col, const QVariant &value) { m_grid.setValue(m_row, col, value); }
    void setMoney(int col, Money m) { set(col, QVariant::fromValue(m)); }
    void clear(int col) { set(col, QVariant()); }
    DataGrid &grid() const { return m_grid; }

private:
    DataGrid &m_grid;
    int m_row;
};

// The texts of the failures (a text left empty shows the database's description alone, in the
// warning box "Erro") and of the successes (none when empty).
struct GridAnnexTexts {
    QString formatar = textos::ErroFormatarGrid;
    QString exibicao = textos::ErroExibicao;
    QString inclusao = textos::ErroInclusao;
    QString atualizacao = textos::ErroAtualizacao;
    QString exclusao = textos::ErroExclusao;
    QString incluido; // after a row is inserted
    QString excluido; // after a row is deleted
};

struct GridAnnexSpec {
    QString gridName;  // objectName of the grid ("GridAnexo7")
    QString table;     // the annex table; empty for a grid that reads (read) and stores (Custom) itself
    // The first scope key: the period key's column, valued by the current period, and the grid
    // column that receives it (-1: none). An empty field: the table has no period key.
    QString periodField = QStringLiteral("BimReferencia");
    int periodColumn = -1;
    // Further scope keys, after the period.
    QList<GridScopeKey> scope;
    // The row that the scope keys name in another table, which a new row needs.
    GridMasterRow master;
    QList<GridAnnexColumn> columns;
    // The column whose text names a row in a message (a line's caption); -1, or a blank text:
    // the row is named by its number.
    int captionColumn = -1;

    // Reading: "SELECT m.<fields> FROM <table> m <join> WHERE m.<scope key> = ? AND ... <filter>
    // ORDER BY <orderBy>", field k feeding column k; join, filter and orderBy are fixed texts.
    QString join;
    QString filter;
    QString orderBy;
    // A whole fixed SELECT instead, for grids whose columns are not plain fields; its values
    // come from selectValues (by default the scope keys' values).
    QString select;
    std::function<QVariantList()> selectValues;
    // Columns whose text another table gives by a code of the row (a person's name by the CPF,
    // a description by its code), read once before the rows in place of a join per row: `select`
    // lists code and text and takes the values of the rows' query; the cell shows the text of
    // its row's code in keyColumn (compared as a join compares NOCASE codes), and stays empty
    // when there is no such code.
    struct Lookup {
        int column;
        int keyColumn;
        QString select;
    };
    QList<Lookup> lookups;
    bool nullsAsZero = false;
    // Reads the rows itself in place of the query (fills the cache with DataGrid::setRows), for
    // grids whose rows are computed; false (Err() filled) on failure.
    std::function<bool(GridAnnex &)> read;
    // Runs first when the standard window opens, before the grid is formatted and read (a
    // carry-over into the bimester); false (Err() filled) shows the opening failure, and the
    // window goes on reading what is stored.
    std::function<bool()> beforeOpen;

    bool allowAdd = true;
    bool allowDelete = true;
    int frozenColumns = 0;
    int seqColumn = -1;     // column numbered on insert
    SeqScope seqScope = SeqScope::Scope;
    StorePolicy store = StorePolicy::Immediate;
    // The window stores each cell as it is left (cellChanged) and the row's commit only
    // completes it: closing the window asks only about the cell being typed, and commits the
    // row in edit.
    bool cellsStoredAtOnce = false;
    // StorePolicy::Custom: stores a committed row, new or changed, with the window's own
    // statements, hourglass and messages; false: nothing was stored (the grid shows the row as
    // it was). A deletion, where allowed, stays the standard one (on the declared table).
    std::function<bool(GridAnnex &, GridRow &)> storeRow;

    // Row check: first a blank scope key with a message, then the first blank required column
    // refuses the row with the message.
    QList<int> requiredColumns;
    QString requiredMessage;
    // Further row check: a non-empty message refuses the row.
    std::function<QString(GridRow &)> check;
    // The delete question; empty: rows are deleted without one.
    QString deleteQuestion = textos::PerguntaExclusao;
    QString deleteTitle = textos::TituloAtencao;
    // The delete question naming the row; when set it replaces deleteQuestion.
    std::function<QString(const GridAnnex &, int row)> deleteQuestionFor;
    GridAnnexTexts texts;

    // Derived cells of a row, after a change in one of computeOn (every column when empty).
    std::function<void(GridRow &)> compute;
    QList<int> computeOn;
    // Before a new row is stored (after its period and number): fill hidden cells.
    std::function<void(GridRow &)> beforeInsert;
    // Further handling of a changed cell (after its formatting and the recomputation).
    std::function<void(GridAnnex &, GridRow &, int col)> cellChanged;
    // Further rule for opening a cell editor.
    std::function<bool(GridAnnex &, int row, int col)> canEdit;
    std::function<void(GridAnnex &, int row)> afterStored;
    // After a stored row was deleted ("E&xcluir" or the Delete key) and the grid has let it go.
    std::function<void(GridAnnex &)> afterDelete;
    std::function<QString(const GridAnnex &, int row)> rowStyle;
    // The ellipsis button of a cell (a picker writes the row through GridRow::set).
    std::function<void(GridAnnex &, GridRow &, int col)> button;
    std::function<void(GridAnnex &, int row, int col)> doubleClick;
};

class GridAnnex : public QObject, public DataGridEvents {
    Q_OBJECT
public:
    GridAnnex(DataGrid *grid, GridAnnexSpec decl, QObject *parent = nullptr);
    ~GridAnnex() override;

    DataGrid *grid() const { return m_grid; }
    const GridAnnexSpec &decl() const { return m_spec; }

    // Styles "Cinza" and "Amarelo", then the columns in order; no rows.
    bool Formatagrid();
    // Reads the rows of the grid's scope (the current bimester, ...) into the grid's cache.
    bool PreencheGrid();
    // The query that reads a grid's rows (taking the scope keys' values, or selectValues');
    // empty when a name of the declaration is not a plain identifier.
    static QString selectSqlOf(const GridAnnexSpec &decl);
    // The scope keys in order: the period (when the table has one), then the declared ones.
    const QList<GridScopeKey> &scopeKeys() const { return m_scopeKeys; }
    // The current values of the scope keys, in order.
    QVariantList scopeValues() const;
    // A row's own value of a scope key: its column, else the key's current value.
    QVariant scopeValueOf(int key, int row) const;
    // CacheOnly: writes every cached row in place of the bimester's stored rows. Runs inside
    // the caller's transaction; false (Err() filled) on failure.
    bool gravaTudo();
    // The row typed and not yet committed (a cell's editor included) as the grid's window
    // closes: a grid that stores each cell as it is left commits it; any other asks whether to
    // store it, the editor still open as it was (Yes commits the cell and the row, No drops
    // them, Cancel keeps both as they are). false: the window stays open (Cancel, or the cell or
    // row refused), never when the main window must close it.
    bool linhaAoFechar(QWidget *janela);

    // The column's value as stored in the table (a blank date NULL).
    QVariant dbValue(int col, const QVariant &cell) const;

    // DataGridEvents
    bool beforeEdit(DataGrid &, int row, int col) override;
    bool beforeCellUpdate(DataGrid &, int row, int col, const QVariant &oldValue, QString &text) override;
    void afterCellUpdate(DataGrid &, int row, int col) override;
    bool beforeRowCommit(DataGrid &, int row) override;
    bool insertRow(DataGrid &, int row) override;
    bool updateRow(DataGrid &, int row) override;
    bool beforeDelete(DataGrid &, int row) override;
    bool deleteRow(DataGrid &, int row) override;
    void afterRowStored(DataGrid &, int row) override;
    int keyFilter(DataGrid &, int row, int col, int keyCode) override;
    void buttonClick(DataGrid &, int row, int col) override;
    void doubleClick(DataGrid &, int row, int col) override;
    QString rowStyle(const DataGrid &, int row) override;
    QString cellStyle(const DataGrid &, int row, int col) override;

    // After a row is stored: the grid waits on the column given, ready for the next new row, when
    // it stands on the new-row line or stayed on the stored row; a move to another stored row
    // keeps the cell the user went to, where the next keys go.
    void voltaAColuna(int linhaGravada, int coluna);
    // The column that the row's check refused, when the refusal names one (-1: none): the
    // cursor goes to it once the refusal is told.
    int m_colunaRecusada = -1;

private:
    // A row refused on commit: its message, then the grid with the cursor on the refused cell.
    bool recusaLinha(int row, const QString &message, int column);
    // "Valor Inválido." naming the cell: its column and its row (captionColumn, or its number).
    QString foraDaFaixa(int row, int col) const;
    // The first money column of the row whose amount left the range; -1: none.
    int colunaEstourada(const GridRow &r) const;
    void buildStatements();
    bool nextSeq(GridRow &row);
    bool runInsert(GridRow &row);
    bool runUpdate(GridRow &row, bool *found);
    // The row's blank cells of the columns whose blank amount is 0 get that 0.
    void zeroBlanks(GridRow &row) const;
    QVariantList keyValues(int row) const;
    // The scope keys' values of a new row: into their columns, and those without one in order.
    void setScopeColumns(GridRow &row) const;
    QVariantList implicitScopeValues() const;
    bool scopeKeyColumnStored(int key) const;

    // Null as soon as the grid begins to be destroyed (a grid may own its annex).
    LivePointer<DataGrid> m_grid;
    GridAnnexSpec m_spec;
    QList<GridScopeKey> m_scopeKeys;
    QList<int> m_stored;   // columns with a field
    QList<int> m_updated;  // stored columns that an update sets
    QList<int> m_keys;     // key columns (scope columns apart)
    // Whether the master row of the scope keys exists; nullopt (Err() filled) on failure.
    std::optional<bool> mestrePresente() const;

    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_seqSql, m_deleteAllSql, m_masterSql;
    bool m_valid = true;
    bool m_deleted = false; // a row was deleted; the grid lets it go next
    QVariant m_valorAnterior; // the cell being changed, as it was before the change
    // The row's derived cells after a change of the column (formulas, then the window's own).
    void recalcula(GridRow &row, int col);
    // A money cell of the row holds an amount that a computation left invalid (out of range).
    bool estourou(const GridRow &row) const { return colunaEstourada(row) >= 0; }
};

// The standard window of a grid annex: headings, the grid, "E&xcluir", "&Ajuda", "&Fechar".
struct GridAnnexWindowInfo {
    QString name;      // objectName ("frmAnexo07")
    QString caption;   // window title
    int helpId = 0;
    QStringList headings; // lines above the grid ("LRF, art. 53, inciso V - Anexo VII")
    QString unitLine;     // "em R$" above the grid, right-aligned; empty: none
};

class GridAnnexWindow : public QWidget, public JanelaDeTabelas {
    Q_OBJECT
public:
    GridAnnexWindow(const GridAnnexWindowInfo &info, GridAnnexSpec decl, QWidget *parent = nullptr);

    // JanelaDeTabelas: the grid's table; its rows read again (a row being typed is dropped).
    QStringList tabelasMostradas() const override;
    Recarga recarregaTabelas() override;
    bool temDigitacao() const override;

    DataGrid *grid() const { return m_grid; }
    GridAnnex *annex() const { return m_annex; }
    QPushButton *cmdExcluir = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    bool Formatagrid() { return m_annex->Formatagrid(); }
    bool PreencheGrid() { return m_annex->PreencheGrid(); }
    void cmdExcluir_Click();
    void cmdAjuda_Click();
    void cmdFechar_Click();

protected:
    // A window that comes up has the focus in its grid, ready for typing.
    void showEvent(QShowEvent *e) override;
    // A row typed and not yet committed: Yes commits it as leaving the row does (a refused row
    // keeps the window open), No drops it, Cancel keeps the window open.
    void closeEvent(QCloseEvent *e) override;

private:
    // Opening: the common grid look, Formatagrid, PreencheGrid.
    void Form_Load();
    GridAnnexWindowInfo m_info;
    DataGrid *m_grid = nullptr;
    GridAnnex *m_annex = nullptr;
};

} // namespace kova
