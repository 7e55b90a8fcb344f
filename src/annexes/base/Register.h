#pragma once
// The registers: windows whose grids keep lists of records per bimester (bids, commitments,
// transfers, works, advances, accounts, staff). Each grid is a grid annex (GridAnnex: one
// statement per committed row, the cache following the database) with what a register adds:
//   - key columns typed only on the new row and looked up at once in their scope (the bimester,
//     the selected master, or the whole table), refused with the window's message;
//   - a row check of single tests in the window's order, each with its message, after the
//     master-selected check of the scope keys;
//   - CPF/CNPJ cells (bare digits stored, shown masked, checked when typed), catalogue code
//     cells (the code stored, shown with its description, looked up when typed, picked with
//     frmConsultaGeral), cells whose button opens a registered code picker, digit-only cells;
//   - dates refused when they are no date (never stored as text, never replaced by today);
//   - rules on a value about to replace another (a commitment's balance);
//   - delete guards over the rows that refer to the row, before or after the delete question;
//   - rows of earlier bimesters shown read-only; sorting by a header click.
// RegisterWindow is the master/detail window: the tab strip SSTab1 with the master grid on
// tab 0 and a detail grid with its header label on each further tab, "E&xcluir", "&Ajuda",
// "&Fechar". The master row whose details are shown is the one selected in the window itself
// (at each click on a detail tab); each detail grid reads, stores and addresses its rows under
// it through scope keys, whatever another register window has selected.
//
// A register is a declaration: see registers/frmAnexo14.cpp.
#include "CopiaBimestre.h"
#include "GridAnnex.h"
#include "Recarga.h"
#include "frmConsultaGeral.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QWidget>
#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QTabWidget;

namespace kova {

namespace textos {
inline const QString CnpjIncorreto = QStringLiteral("Informe o CNPJ Correto.");
inline const QString CpfIncorreto = QStringLiteral("Informe o CPF Correto.");
} // namespace textos

// One test of the row check.
enum class RegisterTest {
    Blank,       // empty after trimming
    NotDate,     // no valid date (blank included)
    NotPositive, // not an amount greater than 0 (blank included)
};

struct RegisterCheck {
    int column;
    RegisterTest test;
    QString message;
};

// Where a key typed on the new row must not exist yet.
enum class KeyScope {
    Table = 0,             // in any bimester
    Bimester = 1,          // in the current bimester
    Master = 2,            // under the selected master, in any bimester
    BimesterAndMaster = 3, // under the selected master, in the current bimester
};

class RegisterGrid;

struct RegisterKeyLookup {
    QList<int> columns; // looked up once every one holds text
    KeyScope scope = KeyScope::Bimester;
    // The refusal, given the key's values in the order of its columns (as stored).
    std::function<QString(const RegisterGrid &, const QVariantList &chave)> message;
    QString failure; // error box when the look-up fails (empty: the failure's description)
};

// A refusal whatever the key.
inline std::function<QString(const RegisterGrid &, const QVariantList &)> mensagemFixa(const QString &texto)
{
    return [texto](const RegisterGrid &, const QVariantList &) { return texto; };
}

// How a CPF/CNPJ cell knows which document it holds.
enum class DocumentRule {
    ByLength,     // 14 characters a CNPJ, any other length a CPF
    ByKindColumn, // the kind column: "0" a CNPJ, "1" a CPF, anything else a number kept as typed
    Cpf,          // always a CPF, whatever its length (a person's register)
};

struct RegisterDocument {
    int column;
    DocumentRule rule = DocumentRule::ByLength;
    int kindColumn = -1;
};

// A code cell over a catalogue of codes and descriptions: the code is stored, the cell shows
// code, a dash and the description; a typed text is looked up by its first characters. A
// catalogue kept per bimester (a register of annex XXVII) offers the current bimester's codes
// alone, and a code typed after the window read it is looked for again before it is refused.
struct RegisterCatalogue {
    int column;
    TabelaConsulta table;
    QString notFound; // "Modalidade inexistente !"
    int codeLength = 2; // 0: the whole trimmed text is the code
    QString caption;  // the picker's caption ("" for "Consulta")
    // A column that shows the description, the code cell showing the code alone; -1: none.
    int descriptionColumn = -1;
    // A picker of the window's own in place of frmConsultaGeral: the code chosen, "" for none.
    std::function<QString(QWidget *parent)> picker;
    // false: the code is only chosen with the button (typed keys are refused).
    bool typed = true;
};

// A cell whose button opens a picker registered by name (a dialog with the property "nCod").
struct RegisterPicker {
    int column;
    QString window; // "frmAnexo1D_Codigo"
};

// Rows of other tables that refer to a row and stop its deletion.
struct RegisterDeleteGuard {
    QString table;   // "tabAnexo14Pagamentos"
    QString field;   // "Numero_Empenho"
    int keyColumn;   // the row's column compared with the field
    bool sameBimester = false; // only rows of the current bimester count
    QString message;
    bool appendKey = false; // the message is followed by the row's key
    // The refusal naming the latest bimester whose rows refer to the row (given the row's key
    // and that bimester); when set it replaces message.
    std::function<QString(const QString &key, const QString &bimReferencia)> messageFor;
    // Further fields that must also match the row's columns ({field, column}).
    QList<QPair<QString, int>> moreKeys;
};

// The refusal of a value by a rule: nothing accepts; an empty text refuses without a message.
using RegisterRefusal = std::optional<QString>;

struct RegisterGridSpec {
    GridAnnexSpec grid;

    QList<RegisterCheck> checks;
    QList<RegisterKeyLookup> lookups;
    QList<RegisterDocument> documents;
    QList<RegisterCatalogue> catalogues;
    QList<RegisterPicker> pickers;
    QList<int> digitsOnly;
    // Digits, "-", "." and "/" only (identity and voter numbers).
    QList<int> digitsAndDashes;
    // A typed text put in its stored form before the cell's checks (a code zero-padded).
    std::function<QString(int col, const QString &text)> typedForm;
    // Shown texts of stored values that the column's value list does not offer (codes written
    // by an import), per column.
    QHash<int, QList<QPair<QString, QString>>> aliases;

    // A value about to replace another in a cell (the stored value for a stored row, the
    // default for the new row): nothing accepts it.
    std::function<RegisterRefusal(RegisterGrid &, const GridRow &, int col, const QVariant &stored, const QVariant &value)>
        acceptValue;

    QList<RegisterDeleteGuard> guards;
    bool questionFirst = false;  // the delete question before the guards (else after them)
    QString guardFailure;        // error box when a guard's query fails

    // A rule over the whole row, after the row check: nothing passes it; an empty text refuses
    // the row without a message (the rule showed its own failure).
    std::function<RegisterRefusal(RegisterGrid &, const GridRow &)> rowRule;

    bool earlierReadOnly = false; // rows of another bimester (grid.periodColumn) are read-only
    bool sortOnHeader = false;    // a header click sorts by the column, again reverses it
    // The column where a new row begins: after a row is stored (GridAnnex::voltaAColuna), and
    // down onto the new row. -1: after a store the column stays; down onto the new row, its first
    // shown key typed there.
    int afterStoreColumn = -1;
    // Columns shown wide enough for a text of their widest usual form (column, text).
    QList<QPair<int, QString>> samples;
    // A typed text that is no date is refused with this message of the window's own (in the
    // program's box) in place of the standard date messages.
    QString invalidDate;
};

class RegisterGrid : public GridAnnex {
    Q_OBJECT
public:
    RegisterGrid(DataGrid *grid, RegisterGridSpec decl, QObject *parent = nullptr);

    const RegisterGridSpec &registro() const { return m_reg; }
    // Reads the catalogues of the code cells (once per window). false (error box) on failure.
    bool carregaCatalogos();
    // Reads them again (after a copy wrote the registers they come from).
    bool recarregaCatalogos();
    // The description of a code of a catalogue cell, "" when the catalogue does not hold it.
    QString descricao(int col, const QString &codigo) const;
    // A row of another bimester (read-only where declared).
    bool linhaAnterior(int row) const;
    // The current value of a scope key (0 the period, then the master links) as text.
    QString escopo(int key) const;

    // DataGridEvents
    bool beforeEdit(DataGrid &, int row, int col) override;
    bool beforeCellUpdate(DataGrid &, int row, int col, const QVariant &oldValue, QString &text) override;
    void afterCellUpdate(DataGrid &, int row, int col) override;
    bool beforeRowCommit(DataGrid &, int row) override;
    bool beforeDelete(DataGrid &, int row) override;
    int keyFilter(DataGrid &, int row, int col, int keyCode) override;
    void buttonClick(DataGrid &, int row, int col) override;
    void headerClick(DataGrid &, int col) override;
    void afterRowStored(DataGrid &, int row) override;
    int newRowColumn(const DataGrid &) override;
    QString rowStyle(const DataGrid &, int row) override;
    std::optional<QString> cellText(const DataGrid &, int row, int col, const QVariant &value, bool forEditor) override;

private:
    static GridAnnexSpec prepara(RegisterGridSpec &decl, RegisterGrid *self);
    bool leCatalogo(const RegisterCatalogue &c);
    // The code and description of a typed text in a catalogue cell ("" when it holds none).
    QString parCatalogo(const RegisterCatalogue &c, const QString &typed) const;
    QString confereLinha(const GridRow &row);
    // The refusal when the key (the typed value in column col) is taken in its scope; nothing
    // when it is free or not complete yet.
    std::optional<QString> chaveTomada(const RegisterKeyLookup &lookup, const GridRow &row, int col, const QVariant &typed);
    const RegisterDocument *documento(int col) const;
    const RegisterCatalogue *catalogo(int col) const;
    // The document kind of a row's cell: 'J' a CNPJ, 'F' a CPF, 'L' by length, 0 unchecked.
    char tipoDocumento(const GridRow &row, const RegisterDocument &d, const QString &digits) const;

    RegisterGridSpec m_reg;
    QHash<int, QHash<QString, QString>> m_catalogos; // column -> code (upper case) -> description
    int m_ordem = -1;
    bool m_descendente = false;
};

// A detail grid's link to the master: its table column holds the master column's value.
struct RegisterLink {
    QString field;    // "Numero_Empenho"
    int masterColumn; // the master grid's column
    int column = -1;  // the detail grid's (hidden) column that keeps it, -1 none
};

struct RegisterDetail {
    QString tab;        // "Pagamentos"
    QString label;      // objectName of the header label ("lblEmpenhoP")
    QString labelText;  // its text before the first selection ("Licitação:")
    // The header label's text for the master row selected (RegisterWindow::mestreTexto).
    std::function<QString(const class RegisterWindow &)> header;
    QList<RegisterLink> links;
    QString missingMessage; // "Empenho não selecionado."
    // The grid's own select (grid.grid.select) lists the master's rows of every bimester; its
    // values are the links' values.
    bool selectByMaster = false;
    RegisterGridSpec grid;
    // The tab whose grid's current row is this detail's master: 0 the master grid, or an earlier
    // detail (a chain of levels). A detail of a detail keeps its own copy of that row, taken when
    // its tab is entered; the links' master columns are that grid's columns.
    int parent = 0;
    // The tab clicked while no master row is current: asks the user for the master's key (the
    // links' values in their order; empty for none) and selects the master row that has it.
    std::function<QVariantList(class RegisterWindow &)> askMaster;
};

// The copy of a single-list register from the latest earlier bimester that has rows
// ("&Importar do Bimestre Anterior", cmdImportar): they replace the current bimester's rows in one
// transaction (figures/CopiaBimestre.h), after the questions, and the grid is read again.
struct RegisterCopy {
    CopiaBimestreDecl rows;    // what is copied; no table: the register has no copy
    QString none;              // nothing to copy ("Não há Registro no Bimestre Anterior.")
    QString replaceQuestion;   // asked when the current bimester has rows (shown or not)
    QStringList questions;     // asked every time, after it (the payroll's reminder)
    QString done;              // "Importação realizada com Sucesso."
    QString failure;           // error box of a failed copy ("Erro ao tentar Importar Dados.")
};

struct RegisterSpec {
    QString name;    // "frmAnexo14"
    QString caption; // "Anexo XIV - Empenhos e Notas de Pagamento"
    int helpId = 0;  // 0: the register has no help button
    RegisterGridSpec master;
    QList<RegisterDetail> details;
    // The master grid's tab caption ("Empenhos").
    QString masterTab;
    // A click on the master's tab selects the master row too.
    bool selectOnMasterTab = false;
    // The master columns that the program state gNumeroProcesso and gElementoDespesa mirror
    // (-1: none); the window itself never reads them back.
    int mirrorProcess = -1;
    int mirrorElement = -1;
    bool clearMirrorOnClose = false;
    QSize size = QSize(1100, 560);
    bool maximised = false; // the main window opens it maximised
    RegisterCopy copy;
};

class RegisterWindow : public QWidget, public JanelaDeTabelas {
    Q_OBJECT
public:
    explicit RegisterWindow(RegisterSpec decl, QWidget *parent = nullptr);
    ~RegisterWindow() override;

    // JanelaDeTabelas: the tables of every grid. Read again: the catalogues and the master grid;
    // the selected master stays selected while the master grid still lists it (the detail tab
    // shown is read again), else none is (the details are empty); rows being typed are dropped.
    QStringList tabelasMostradas() const override;
    Recarga recarregaTabelas() override;
    bool temDigitacao() const override;

    QTabWidget *SSTab1 = nullptr; // none in a single-list register
    QPushButton *cmdImportar = nullptr; // the copy from the previous bimester, where declared
    QPushButton *cmdExcluir = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    // Tab 0 is the master; tab i > 0 the detail i - 1.
    int abas() const { return int(m_grids.size()); }
    DataGrid *grade(int aba) const;
    RegisterGrid *controle(int aba) const;
    QLabel *rotulo(int aba) const;         // the detail's header label
    QHBoxLayout *cabecalho(int aba) const; // the row of the header label, for further labels
    int abaAtual() const;

    bool Formatagrid(int aba);
    bool PreencheGrid(int aba);
    // The value of a master column in the master row selected at the last detail-tab click
    // (null when none was).
    QVariant mestre(int masterColumn) const;
    // The same value as the master grid shows it ("" when none was selected).
    QString mestreTexto(int masterColumn) const;
    // Makes the master grid's current row the selected master (its key empty when there is none).
    void selecionaMestre();
    // The value of a column of the upper row selected for a detail tab when it was last entered
    // (the master row, or the parent detail's row), null when none was; and that value as the
    // upper grid shows it ("" when none was).
    QVariant selecionado(int aba, int col) const;
    QString selecionadoTexto(int aba, int col) const;

    void SSTab1_Click(int aba);
    // The copy from the previous bimester (RegisterSpec::copy).
    void cmdImportar_Click();
    // The declared size: the main window shows the register in a frame of that size.
    QSize sizeHint() const override;
    void cmdExcluir_Click();
    void cmdAjuda_Click();
    void cmdFechar_Click();

protected:
    // A detail grid was filled, or one of its rows stored or deleted (a balance to show again).
    virtual void detalheAtualizado(int aba) {}
    // A detail tab is entered: its upper row is selected, its grid not filled yet (header labels).
    virtual void abaEntrou(int aba) {}
    void showEvent(QShowEvent *e) override;
    // A row typed and not yet stored is stored, dropped or kept as the user answers.
    void closeEvent(QCloseEvent *e) override;

private:
    void Form_Load();
    void abaMudou(int aba);
    // Makes the master row whose link columns hold the key current, and selects it.
    void selecionaPorChave(const RegisterDetail &d, const QVariantList &chave);
    // The master grid's row with the selected master's key columns; -1 when none.
    int linhaDoMestre() const;
    // The mirrors of the program state follow the selected master.
    void espelhaMestre();

    RegisterSpec m_spec;
    QList<DataGrid *> m_grids;
    QList<RegisterGrid *> m_controles;
    QList<QLabel *> m_rotulos;
    QList<QHBoxLayout *> m_cabecalhos;
    QVector<QVariant> m_mestre; // the selected master row's values
    QHash<int, QVector<QVariant>> m_superiores; // per detail of a detail: its selected upper row
    int m_abaAnterior = 0;
    bool m_voltando = false;
};

} // namespace kova
