#pragma once
// The text-box annexes: one fixed statement of the current bimester shown as a sheet of boxes,
// one per statement line (Campo) and column, named "txt" + line + column letter, with labels for
// totals. A window declares its statement in a StatementSpec (table, columns, lines with their
// kinds and formulas, captions, carry-over); TextBoxAnnex builds the sheet and runs the shared
// behaviour: the value key filter on every box, select-all on entry, format and recompute on
// exit (a pasted text that is not an amount is refused there), the period captions, the load
// of the bimester (with the carry-over of the previous bimester on its first opening), and
// "&Gravar", which replaces the whole bimester in one transaction and shows
// "Valores gravados com sucesso!".
//
// Statement columns are counted from 0 ("a" is column 0).
#include "Demonstrativo.h"
#include "Money.h"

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

struct StatementSpec {
    QString name;       // objectName ("frmAnexo05")
    QString caption;    // window title
    int helpId = 0;
    QStringList headings; // lines above the statement
    QString unitLine;     // "em R$"
    QString table;
    QStringList fields;   // the table column of each statement column, in letter order
    QList<StatementLine> lines;
    // A tabbed sheet: one page per caption, in a tab widget named pagesName; each line goes on
    // its page. No pages: one sheet.
    QStringList pages;
    QString pagesName;
    // The lines whose derived cells totaliza computes, in this order; empty: every line in
    // line order, or the lines of the derivations in their order. Within a line the cells are
    // computed from column a on.
    QList<int> computeOrder;
    // The statement's derived cells as signed sums: a derived box or label without a formula of
    // its own computes the derivation of its line and column (a column without one keeps its
    // amount).
    QVector<demonstrativo::Derivacao> derivations;

    // Period captions: labels (by name) that the current period key sets; a key without an
    // entry leaves the design captions.
    QStringList periodLabels;
    QMap<QString, QStringList> periodCaptions;

    // Carry-over of the first opening of a bimester after the first: the previous bimester's
    // rows are copied into the table, each target field taking the named source field of the
    // previous row (an empty source writes 0). No pairs: no carry-over.
    QList<QPair<QString, QString>> carry;
    // A window's own carry-over instead; returns false on failure (Err() filled).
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

    QString loadError = QStringLiteral("Erro ao tentar carregar registro.");
    QString saveError = QStringLiteral("Erro ao tentar gravar registro.");
};

class TextBoxAnnex : public QWidget {
    Q_OBJECT
public:
    TextBoxAnnex(StatementSpec decl, QWidget *parent = nullptr);

    const StatementSpec &decl() const { return m_spec; }

    // Boxes and labels by name, without regard to letter case.
    QLineEdit *caixa(const QString &name) const;
    QLabel *rotulo(const QString &name) const;
    // The box of a line and column (nullptr when it has none).
    QLineEdit *caixa(int campo, int col) const;
    // The text of a line's cell (box or label).
    QString texto(int campo, int col) const;
    void defineTexto(int campo, int col, const QString &text);
    // The line and column of a box or label; false when it is none of the statement's cells.
    bool celula(const QWidget *w, int *campo, int *col) const;
    QTabWidget *paginas() const { return m_pages; }
    // The amount a line's cell shows; blank or unreadable text counts as 0.
    Money valor(int campo, int col) const;
    Money valor(const QString &name) const;

    // Loads the bimester's rows (or the carry-over) into the boxes, with the period captions.
    bool PreencheCampos();
    // Recomputes every derived box and label in line order.
    bool totaliza();
    // Rewrites a box as an amount with two decimals; anything else is left as it is.
    void FormataCampo(QLineEdit *box);
    void cmdGravar_Click();
    void cmdAjuda_Click();
    void cmdFechar_Click();

    QWidget *ControleAtual = nullptr; // the box of the last key press
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct CellRef {
        int campo;
        int col;
    };
    // Formulas and order of the cells that the derivations compute.
    void applyDerivations();
    void build();
    void setCaptions();
    bool loadRows(bool *found);
    bool carryOver(const QString &previousKey);
    void leaveBox(QLineEdit *box);
    const StatementLine *lineOf(int campo) const;

    StatementSpec m_spec;
    QHash<QString, QWidget *> m_byName;           // lower-case name -> box or label
    QHash<int, QList<QWidget *>> m_cellsByCampo;  // per line: one widget (or null) per column
    QHash<QWidget *, CellRef> m_refs;
    QHash<QLineEdit *, QString> m_textOnEntry;
    QTabWidget *m_pages = nullptr;
};

} // namespace kova
