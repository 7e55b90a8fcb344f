#pragma once
// The text-box annexes: one fixed statement of the current bimester shown as boxes, one per
// statement line (Campo) and column, named "txt" + line + column letter, with labels for
// totals. The window is a view over the statement's sheet (StatementSheet, from the figures
// library: table, columns, derivations, carry-over rules): the boxes show and edit the sheet's
// cells, the derivations run on the sheet, and the sheet is what is loaded and saved. A window
// declares its statement in a StatementSpec (the sheet, plus the lines with their kinds,
// headings, pages and captions); TextBoxAnnex builds the boxes and runs the shared behaviour:
// the value key filter on every box, select-all on entry, format and recompute on exit (a
// pasted text that is not an amount is refused there), the period captions, the load of the
// bimester (with the carry-over of the previous bimester on its first opening), and "&Gravar",
// which replaces the whole bimester in one transaction and shows "Valores gravados com sucesso!".
// The window opens with the focus in its first typed box; Tab and Enter move through the typed
// boxes in their order (Shift+Tab back), showing the page of a tabbed sheet that the next box is
// on. Closing it with typed values not yet stored asks whether to store them first.
//
// Statement columns are counted from 0 ("a" is column 0).
#include "Demonstrativo.h"
#include "Failure.h"
#include "Money.h"
#include "Recarga.h"
#include "StatementSheet.h"

#include <QHash>
#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kova {

class TextBoxAnnex;

enum class BoxKind {
    None,    // no box in this column
    Typed,   // enabled box the user types into
    Derived, // disabled box written by the recomputation
    Label    // total label written by the recomputation
};

// A cell's own formula, reading the window's sheet through TextBoxAnnex::valor; a statement
// declares its formulas as derivations of its sheet instead wherever it can.
using StatementFormula = std::function<Money(const TextBoxAnnex &, int col)>;

struct StatementCell {
    BoxKind kind = BoxKind::None;
    QString name;              // objectName; empty: "txt" + line + column letter
    StatementFormula formula;  // derived boxes and labels
};

// A text of a heading row, over `span` columns from `column` (0 is the caption column, 1 the
// first statement column).
struct HeadingCell {
    HeadingCell(const QString &t, const QString &n = {}, int c = 0, int s = 1) : text(t), name(n), column(c), span(s) {}
    QString text;
    QString name; // objectName of a caption set by the period captions; may be empty
    int column = 0;
    int span = 1;
};

struct StatementLine {
    int campo = 0;   // line number; 0 for a heading row
    QString caption;
    QList<StatementCell> cells; // one per statement column (missing ones: none)
    bool feedsTotals = true;    // leaving one of its boxes recomputes the statement
    bool stored = true;         // the save writes a row for it
    QList<HeadingCell> heading; // heading rows only
    int page = 0;               // page of a tabbed sheet (StatementSpec::pages)
    bool bold = false;          // caption in bold
    // The columns that the load fills from the stored row; unset: every column.
    std::optional<QList<int>> loadedColumns;
    // How the line's amounts are shown (a percentage with its sign, an amount without grouping),
    // given the sheet they stand in; unset: two decimals with grouped thousands. The sheet holds
    // the amount, and the save stores it, whatever the text.
    std::function<QString(const demonstrativo::Folha &, int col, Money)> shownAs;
    int indent = 0;      // indentation level of the caption
    bool hidden = false; // caption and cells hidden (still loaded and stored)

    // Typed boxes in every column.
    static StatementLine digitada(int campo, const QString &caption, int columns);
    // Derived boxes in every column, each computed by the formula for its column (none: by the
    // statement's derivation of the line).
    static StatementLine derivada(int campo, const QString &caption, int columns, const StatementFormula &f = {});
    // Labels with the given names in the columns where a name is given.
    static StatementLine rotulos(int campo, const QString &caption, const QStringList &names, const StatementFormula &f);
    // A line of total labels: bold, recomputed and never loaded, stored or not; computed by the
    // formula (none: by the statement's derivation of the line).
    static StatementLine totais(int campo, const QString &caption, const QStringList &names, bool stored = false,
                                const StatementFormula &f = {});
    static StatementLine titulo(const QList<HeadingCell> &cells);
};

// A box that breaks a rule of the statement, and the message that says so.
struct StatementRefusal {
    QLineEdit *box = nullptr;
    QString message;
};

// The window of a statement: its sheet (table, fields, derivations, carry rules: see
// StatementSheet.h) and how the window shows it.
struct StatementSpec : StatementSheet {
    StatementSpec() = default;
    explicit StatementSpec(StatementSheet sheet) : StatementSheet(std::move(sheet)) {}

    QString name;       // objectName ("frmAnexo05")
    QString caption;    // window title
    int helpId = 0;
    QStringList headings; // lines above the statement
    QString unitLine;     // "em R$"
    QList<StatementLine> lines;
    // A tabbed sheet: one page per caption, in a tab widget named pagesName; each line goes on
    // its page. No pages: one sheet.
    QStringList pages;
    QString pagesName;
    // The recomputation runs the sheet's derivations in their order (each cell shown where the
    // window has it, and kept in the sheet where it has not), then the cells with a formula of
    // their own, by line in this order (empty: line order). A derived box or label that neither
    // computes keeps its amount.
    QList<int> computeOrder;
    // The boxes (by name) in the order Tab and Enter visit them; empty: the typed boxes line by
    // line in the order of `lines`, column a first. A disabled box is passed over.
    QStringList typingOrder;

    // Period captions: labels (by name) that the current period key sets; a key without an
    // entry leaves the design captions.
    QStringList periodLabels;
    QMap<QString, QStringList> periodCaptions;

    // Carry-over of the first opening of a bimester after the first: the sheet's carry rules
    // (none: no carry-over), or the window's own carry-over instead; returns false on failure
    // (Err() filled).
    std::function<bool(TextBoxAnnex &, const QString &previousKey)> carryOver;
    // At the opening only, before the first load: figures that come from elsewhere (other
    // annexes, the previous year). false: the load error is shown and the opening goes on.
    std::function<bool(TextBoxAnnex &)> beforeLoad;
    // After the boxes were loaded (also when the bimester has no rows).
    std::function<void(TextBoxAnnex &)> afterLoad;
    // The rules of the statement, checked when a box of a line that feeds the totals is left
    // (left: that box) and once after the opening (left: nullptr). A refusal on leaving shows
    // its message, sets its box to "0,00", gives it the focus and skips the recomputation; after
    // the opening the message is shown and nothing is changed.
    std::function<std::optional<StatementRefusal>(TextBoxAnnex &, QLineEdit *left)> check;
    // Check before a save; a non-empty message refuses it (shown with the program's title).
    std::function<QString(TextBoxAnnex &)> beforeSave;
    // After a box was left and handled (formatted, checked, recomputed).
    std::function<void(TextBoxAnnex &, QLineEdit *box)> afterLeave;
    // After every recomputation: views of the sheet other than the boxes follow it.
    std::function<void(TextBoxAnnex &)> afterTotals;
    // A page that the window builds itself (a grid) instead of boxes; nullptr: a page of boxes.
    std::function<QWidget *(TextBoxAnnex &, int page, QWidget *parent)> pageContent;
    // A statement kept in more than one table loads and saves its sheet itself (the save in one
    // transaction); unset: the sheet's own load and save.
    std::function<std::optional<demonstrativo::Folha>(const QSqlDatabase &, const QString &period, bool *found)> loadSheet;
    std::function<bool(const QSqlDatabase &, const QString &period, const demonstrativo::Folha &)> saveSheet;
    // Further tables that loadSheet reads (a yearly schedule kept apart).
    QStringList otherTables;
    // The caption of a line that the window shows elsewhere than in its lines (a grid's row),
    // for the messages that name a line.
    std::function<QString(int campo)> captionOf;

    // The save first recomputes every derived cell, so that no derived line is stored stale.
    bool recomputeOnSave = false;

    QString loadError = QStringLiteral("Erro ao tentar carregar registro.");
    QString saveError = QStringLiteral("Erro ao tentar gravar registro.");
    // How a failed save is told, after its rollback (Err() holds the failure); unset: the
    // standard error box with saveError.
    std::function<void()> saveFailed;
};

class TextBoxAnnex : public QWidget, public JanelaDeTabelas {
    Q_OBJECT
public:
    TextBoxAnnex(StatementSpec decl, QWidget *parent = nullptr);

    // JanelaDeTabelas: the statement's table (and otherTables), loaded again into the boxes;
    // values typed and not yet stored are dropped.
    QStringList tabelasMostradas() const override;
    Recarga recarregaTabelas() override;
    bool temDigitacao() const override { return alterada(); }

    const StatementSpec &decl() const { return m_spec; }

    // Boxes and labels by name, without regard to letter case.
    QLineEdit *caixa(const QString &name) const;
    QLabel *rotulo(const QString &name) const;
    // The box of a line and column (nullptr when it has none).
    QLineEdit *caixa(int campo, int col) const;
    // The text of a line's cell (box or label).
    QString texto(int campo, int col) const;
    // Shows a text in a line's cell; the sheet takes its amount (0 when it is none).
    void defineTexto(int campo, int col, const QString &text);
    // Puts an amount into a line's cell: the sheet, and its box or label when it has one.
    void defineValor(int campo, int col, Money v);
    // The sheet behind the boxes: what the boxes showed when they were last left or recomputed.
    const demonstrativo::Folha &folha() const { return m_folha; }
    // The line and column of a box or label; false when it is none of the statement's cells.
    bool celula(const QWidget *w, int *campo, int *col) const;
    QTabWidget *paginas() const { return m_pages; }
    // Shows or hides a line: its caption and its cells.
    void mostraLinha(int campo, bool visivel);
    // The amount of a line's cell in the sheet; a box left blank or unreadable counts as 0.
    Money valor(int campo, int col) const;
    // The amount of a cell by its name (any other label: its text read as an amount).
    Money valor(const QString &name) const;

    // Loads the bimester's rows (or the carry-over) into the boxes, with the period captions.
    bool PreencheCampos();
    // Takes the typed boxes into the sheet, recomputes every derived cell on it in order and
    // shows them.
    bool totaliza();
    // Rewrites a box as an amount with two decimals; anything else is left as it is.
    void FormataCampo(QLineEdit *box);
    void cmdGravar_Click();
    void cmdAjuda_Click();
    void cmdFechar_Click();
    // The save of "&Gravar"; false when it was refused or failed (the user was told). A window
    // whose last load failed stores nothing: the failure is told again.
    bool grava();
    // The last load of the bimester succeeded (the sheet is what is stored, or its carry-over).
    bool lida() const { return m_lida; }
    // Whether a typed box, or a cell of the sheet that another view edits (a grid page: its row
    // or cell being typed too), differs from what was loaded or last stored.
    bool alterada() const;
    // A computation of the sheet left the range (a cell holds the invalid amount): nothing of it
    // may be stored.
    bool estourou() const { return !m_folha.valida(); }
    // "Valor Inválido." naming the first line of the sheet that is out of range.
    QString mensagemEstouro() const;
    // The typed boxes in the order Tab and Enter visit them.
    QList<QLineEdit *> ordemDigitacao() const { return m_ordem; }

    QWidget *ControleAtual = nullptr; // the box of the last key press
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // With changes not yet stored: Yes stores them (the box being typed is left first; a refusal
    // or a failed save keeps the window open), No drops them, Cancel keeps the window open with
    // the box as it was. A close that may not be refused (the main window closes the annex
    // windows before a change of body or period) asks Yes or No only.
    void closeEvent(QCloseEvent *event) override;

private:
    struct CellRef {
        int campo;
        int col;
    };
    void build();
    void setCaptions();
    bool loadRows(bool *found);
    bool carryOver(const QString &previousKey);
    // Formats and takes the box left, checks the statement and recomputes it; false when the
    // check refused the box.
    bool leaveBox(QLineEdit *box);
    // Moves the focus to a box, showing its page and scrolling it into view.
    void focaCaixa(QLineEdit *box, Qt::FocusReason reason);
    // The next (step 1) or previous (step -1) enabled typed box after `box`, or nullptr.
    QLineEdit *vizinha(QLineEdit *box, int step) const;
    // What the typed boxes show now, as amounts where they read as one.
    QHash<QLineEdit *, QString> retrato() const;
    const StatementLine *lineOf(int campo) const;
    // A cell's widget text into the sheet (blank or unreadable: 0).
    void takeText(QWidget *w);

    StatementSpec m_spec;
    demonstrativo::Folha m_folha;
    QHash<QString, QWidget *> m_byName;           // lower-case name -> box or label
    QHash<int, QList<QWidget *>> m_cellsByCampo;  // per line: one widget (or null) per column
    QHash<int, QWidget *> m_captionOf;            // per line: its caption
    QHash<QWidget *, CellRef> m_refs;
    QHash<QLineEdit *, QString> m_textOnEntry;
    QList<QLineEdit *> m_ordem;                   // the typing order
    QHash<QLineEdit *, QString> m_retratoGravado; // the typed boxes as loaded or last stored
    demonstrativo::Folha m_folhaGravada;          // the sheet as loaded or last stored
    bool m_focoInicial = false;
    bool m_lida = false;      // the last load succeeded
    Failure m_falhaLeitura;   // why it failed, told again by a save
    QList<QWidget *> m_paginasProprias; // pages built by the window (pageContent)
    QTabWidget *m_pages = nullptr;
};

} // namespace kova
