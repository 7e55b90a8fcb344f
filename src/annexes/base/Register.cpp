/*
 * Register windows: a master grid and, optionally, detail tabs, each run by a RegisterGrid.
 * RegisterGrid is a GridAnnex with the register's own rules: catalogue codes, CPF/CNPJ documents,
 * keys already taken, delete guards and read-only rows of earlier bimesters. RegisterWindow builds
 * the grids from its RegisterSpec. Each detail's scope keys and master-row check are tied to the
 * row selected in its parent tab. The constructor formats every grid, loads the catalogues and
 * reads only the master grid. Changing tabs commits the row left behind, copies the selected
 * parent row (m_mestre or m_superiores) and then reads the detail. recarregaTabelas reads
 * everything again and finds the master row again by its key.
 */
#include "Register.h"

#include "AnnexWindow.h"
#include "DataGrid.h"
#include "Keys.h"

#include "Ajuda.h"
#include "Database.h"
#include "Dates.h"
#include "Desktop.h"
#include "EscolheCodigo.h"
#include "Failure.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kova {

namespace {

// The period column used in the delete guards' SQL; it is written into the statement as is, not
// through nomeSql, and does not follow the declaration's periodField.
const QString kPeriodo = QStringLiteral("BimReferencia");

// False on an empty text, so a blank document never counts as all digits.
bool soDigitos(const QString &t)
{
    return !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
}

// The failure box of a register step: its text, or the failure's description alone.
void mostraFalha(const QString &texto)
{
    if (texto.isEmpty()) MostraFalhaDescricao();
    else MostraErro(texto);
}

} // namespace

// --- One grid of a register ----------------------------------------------------------------

GridAnnexSpec RegisterGrid::prepara(RegisterGridSpec &decl, RegisterGrid *self)
{
    // Runs before the base class is built: it copies the declared grid and swaps its check for
    // confereLinha, which still calls the declared check last (from m_reg). The lambda keeps the
    // object under construction, but it is only called on a row commit, after construction is
    // done.
    GridAnnexSpec g = decl.grid;
    // The register's tests run in their order after the master-selected check of the scope keys.
    g.check = [self](GridRow &row) { return self->confereLinha(row); };
    return g;
}

// The base is initialised before m_reg, so prepara copies decl.grid before decl is moved into
// m_reg.
RegisterGrid::RegisterGrid(DataGrid *grid, RegisterGridSpec decl, QObject *parent)
    : GridAnnex(grid, prepara(decl, this), parent), m_reg(std::move(decl))
{
}

// Each code is stored under its trimmed, upper-case form and maps to "code\ndescription", so one
// lookup returns both. For example " ab1 " with "Obras" gives the key "AB1" and the value
// "ab1\nObras". On a failed read the column's map is left as it was.
bool RegisterGrid::leCatalogo(const RegisterCatalogue &c)
{
    // A catalogue kept per bimester offers the current bimester's codes.
    const auto linhas = linhasConsulta(dbOrgao(), c.table, gBimReferencia);
    if (!linhas) {
        mostraFalha(decl().texts.exibicao);
        return false;
    }
    QHash<QString, QString> codigos;
    for (const auto &[codigo, descricao] : *linhas) codigos.insert(codigo.trimmed().toUpper(), codigo.trimmed() + u'\n' + descricao);
    m_catalogos.insert(c.column, codigos);
    return true;
}

// Only columns not loaded yet are read. The first failure stops the loop after its message has
// been shown.
bool RegisterGrid::carregaCatalogos()
{
    for (const RegisterCatalogue &c : std::as_const(m_reg.catalogues))
        if (!m_catalogos.contains(c.column) && !leCatalogo(c)) return false;
    return true;
}

// Every catalogue is read again. The grid is refreshed even when a read fails, because cellText
// builds shown texts from these maps.
bool RegisterGrid::recarregaCatalogos()
{
    m_catalogos.clear();
    const bool ok = carregaCatalogos();
    grid()->refresh();
    return ok;
}

// When codeLength is set, only that many leading characters are looked up. With codeLength 3,
// "001-Obras" looks up "001", so a shown "code-description" text is accepted back. Empty when the
// code is not found.
QString RegisterGrid::parCatalogo(const RegisterCatalogue &c, const QString &typed) const
{
    const QString t = typed.trimmed();
    return m_catalogos.value(c.column).value((c.codeLength > 0 ? t.left(c.codeLength) : t).toUpper());
}

// The text after the first newline of the catalogue pair; empty for an unknown code.
QString RegisterGrid::descricao(int col, const QString &codigo) const
{
    const QString par = m_catalogos.value(col).value(codigo.trimmed().toUpper());
    return par.section(u'\n', 1);
}

// True only when earlierReadOnly is set, the grid has a period column, the row is stored, and its
// period is not blank and differs from the current bimester. Such rows show grey and cannot be
// edited or deleted.
bool RegisterGrid::linhaAnterior(int row) const
{
    const int pc = decl().periodColumn;
    if (!m_reg.earlierReadOnly || pc < 0 || grid()->isNewRow(row)) return false;
    const QString p = grid()->value(row, pc).toString();
    return !p.isEmpty() && p != gBimReferencia;
}

const RegisterDocument *RegisterGrid::documento(int col) const
{
    for (const RegisterDocument &d : m_reg.documents)
        if (d.column == col) return &d;
    return nullptr;
}

const RegisterCatalogue *RegisterGrid::catalogo(int col) const
{
    for (const RegisterCatalogue &c : m_reg.catalogues)
        if (c.column == col) return &c;
    return nullptr;
}

// 'J' for a CNPJ, 'F' for a CPF, 0 when the kind is unknown. ByLength treats exactly 14 digits as
// 'J' and any other length as 'F'. Otherwise the kind column must hold "0" or "1". A 0 result
// turns off the document check here and in confereLinha, and cellText falls back to the default
// text.
char RegisterGrid::tipoDocumento(const GridRow &row, const RegisterDocument &d, const QString &digits) const
{
    if (d.rule == DocumentRule::ByLength) return digits.size() == 14 ? 'J' : 'F';
    if (d.rule == DocumentRule::Cpf) return 'F';
    const QString kind = row.value(d.kindColumn).toString().trimmed();
    if (kind == QLatin1String("0")) return 'J';
    if (kind == QLatin1String("1")) return 'F';
    return 0;
}

// Order of the tests: the declared checks in turn, then taken keys (new rows only), then
// documents, then the declared grid check. The first refusal sets m_colunaRecusada when it names a
// column. An empty string accepts the row.
QString RegisterGrid::confereLinha(const GridRow &row)
{
    for (const RegisterCheck &c : std::as_const(m_reg.checks)) {
        bool falha = false;
        switch (c.test) {
        case RegisterTest::Blank:
            falha = row.blank(c.column);
            break;
        case RegisterTest::NotDate:
            falha = !dateFromStored(row.value(c.column)).isValid();
            break;
        case RegisterTest::NotPositive:
            // A blank amount fails as well as zero or a negative one.
            falha = row.blank(c.column) || row.money(c.column) <= Money();
            break;
        }
        if (falha) {
            m_colunaRecusada = c.column;
            return c.message;
        }
    }
    // A key taken since it was typed (by another window) is refused here, before the insert.
    if (row.isNew())
        for (const RegisterKeyLookup &k : std::as_const(m_reg.lookups))
            if (const std::optional<QString> tomada = chaveTomada(k, row, -1, QVariant())) return *tomada;
    // A document changed kind after its number was typed.
    for (const RegisterDocument &d : std::as_const(m_reg.documents)) {
        const QString digits = row.value(d.column).toString().trimmed();
        if (digits.isEmpty()) continue;
        const char kind = tipoDocumento(row, d, digits);
        if ((kind == 'J' && ValidaCNPJ(digits).isEmpty()) || (kind == 'F' && !ValidaCPF(digits))) {
            m_colunaRecusada = d.column;
            return kind == 'J' ? textos::CnpjIncorreto : textos::CpfIncorreto;
        }
    }
    if (m_reg.grid.check) {
        // A fresh GridRow on the same cell row, because the declared check takes a non-const
        // GridRow while this one is const.
        GridRow r(row.grid(), row.row());
        return m_reg.grid.check(r);
    }
    return {};
}

// Builds "SELECT 1 FROM table WHERE <key columns> = ? [AND scope keys] LIMIT 1". When col is
// given, typed stands in for that cell, so a value can be tested before it reaches the grid.
// Returns nullopt when a key column is blank, when a field has no plain SQL name, when the query
// fails (after its message) and when no row matches. Otherwise it returns lookup.message's text,
// or an empty refusal when there is none.
std::optional<QString> RegisterGrid::chaveTomada(const RegisterKeyLookup &lookup, const GridRow &row, int col, const QVariant &typed)
{
    QStringList where;
    QVariantList chave, values;
    for (int c : lookup.columns) {
        const QVariant v = c == col ? typed : row.value(c);
        if (v.toString().trimmed().isEmpty()) return std::nullopt; // looked up once complete
        const QString field = nomeSql(decl().columns[c].field);
        if (field.isEmpty()) return std::nullopt;
        // An imported CPF may carry trailing blanks.
        const bool doc = documento(c) != nullptr;
        where << (doc ? QStringLiteral("rtrim(") + field + QStringLiteral(") = ?") : field + QStringLiteral(" = ?"));
        chave << (doc ? QVariant(v.toString().trimmed()) : dbValue(c, v));
    }
    // The query takes the key values and then the scope values; only the key values (chave) go to
    // the message.
    values = chave;
    const QList<GridScopeKey> &keys = scopeKeys();
    const bool hasPeriod = !decl().periodField.isEmpty();
    for (int k = 0; k < keys.size(); ++k) {
        // With a period, key 0 is the Bimester part and every later key is a Master part;
        // lookup.scope is a bit mask. For example, a scope of Bimester alone adds only
        // "BimReferencia = <current bimester>".
        const KeyScope part = hasPeriod && k == 0 ? KeyScope::Bimester : KeyScope::Master;
        if (!(int(lookup.scope) & int(part))) continue;
        where << nomeSql(keys[k].field) + QStringLiteral(" = ?");
        values << (keys[k].value ? keys[k].value() : QVariant());
    }
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT 1 FROM ") + nomeSql(decl().table) + QStringLiteral(" WHERE ") +
                              where.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"));
    if (!q.execList(values)) {
        // The table's own key still refuses a duplicate when it is stored.
        mostraFalha(lookup.failure);
        return std::nullopt;
    }
    if (!q.next()) return std::nullopt;
    return lookup.message ? lookup.message(*this, chave) : QString();
}

// The current value of a scope key as text; empty for an index out of range or a key with no value
// function.
QString RegisterGrid::escopo(int key) const
{
    const QList<GridScopeKey> &keys = scopeKeys();
    return key >= 0 && key < keys.size() && keys[key].value ? keys[key].value().toString() : QString();
}

bool RegisterGrid::beforeEdit(DataGrid &g, int row, int col)
{
    if (linhaAnterior(row)) return false;
    return GridAnnex::beforeEdit(g, row, col);
}

// Normalises the typed text by column kind before it is parsed: documents lose dots, slashes,
// dashes and spaces, and are then validated; catalogue codes are resolved to their stored form;
// dates are checked. After parsing come acceptValue and, on the new-row line, the taken-key check.
// Each refusal shows its message (if any), keeps focus in the grid and returns false.
bool RegisterGrid::beforeCellUpdate(DataGrid &g, int row, int col, const QVariant &oldValue, QString &text)
{
    GridRow r(g, row);
    const GridAnnexColumn &coluna = decl().columns[col];
    if (m_reg.typedForm && !text.trimmed().isEmpty()) text = m_reg.typedForm(col, text);
    if (const RegisterDocument *d = documento(col)) {
        QString digits = text.trimmed();
        // digits.remove changes digits in place, so "123.456.789-09" is both classified and kept
        // as "12345678909". An empty result is accepted with no check.
        const char kind = tipoDocumento(r, *d, digits.remove(u'.').remove(u'/').remove(u'-').remove(u' '));
        if (kind != 0) {
            text = digits;
            const bool cnpj = kind == 'J' || (kind == 'L' && digits.size() == 14);
            const bool valido = cnpj ? !ValidaCNPJ(digits).isEmpty() : ValidaCPF(digits);
            if (!digits.isEmpty() && !valido) {
                MostraMensagem(cnpj ? textos::CnpjIncorreto : textos::CpfIncorreto);
                g.setFocus();
                return false;
            }
        }
    } else if (const RegisterCatalogue *c = catalogo(col)) {
        const QString t = text.trimmed();
        if (!t.isEmpty()) {
            QString par = parCatalogo(*c, t);
            // A register kept per bimester may have grown in another window since it was read.
            if (par.isEmpty() && tabelaPorBimestre(c->table) && leCatalogo(*c)) par = parCatalogo(*c, t);
            if (par.isEmpty()) {
                MostraMensagem(c->notFound);
                g.setFocus();
                return false;
            }
            // The cell keeps the code in the catalogue's own spelling, and drops any description
            // typed after it.
            text = par.section(u'\n', 0, 0);
        }
    } else if (coluna.grid.format == GridFormat::Date && !m_reg.invalidDate.isEmpty()) {
        // A text that is no date is refused with the window's own message.
        const QString t = text.trimmed();
        const QDate d = LeData(t);
        // Dates before 1900-01-01 are refused as well. An accepted date is rewritten as
        // dd/MM/yyyy, and a blank text clears the cell.
        if (!t.isEmpty() && (!d.isValid() || d < QDate(1900, 1, 1))) {
            msgBox(m_reg.invalidDate);
            g.setFocus();
            return false;
        }
        text = t.isEmpty() ? QString() : d.toString(QStringLiteral("dd/MM/yyyy"));
    } else if (coluna.grid.format == GridFormat::Date) {
        // A text that is no date is refused (never replaced by another date).
        const QString data = ValidaData(text, false);
        // Refused here without a message of its own.
        if (data.isEmpty() && !text.trimmed().isEmpty()) {
            g.setFocus();
            return false;
        }
        text = data;
    } else if (!GridAnnex::beforeCellUpdate(g, row, col, oldValue, text)) {
        return false;
    }

    QVariant typed;
    if (!g.parseText(col, text, &typed)) return true; // the grid refuses it
    if (m_reg.acceptValue) {
        // The value before this edit: the column's default on the new-row line, else the cached
        // cell. An engaged refusal with an empty text refuses silently.
        const QVariant stored = g.isNewRow(row) ? coluna.grid.defaultValue : g.cachedValue(row, col);
        if (const RegisterRefusal refusal = m_reg.acceptValue(*this, r, col, stored, typed)) {
            if (!refusal->isEmpty()) MostraMensagem(*refusal);
            g.setFocus();
            return false;
        }
    }
    // The typed value stands in for this column and the other cells are read as they are, so a
    // taken key is caught as soon as the last of its columns is filled.
    if (g.isNewRow(row))
        for (const RegisterKeyLookup &k : std::as_const(m_reg.lookups))
            if (k.columns.contains(col))
                if (const std::optional<QString> tomada = chaveTomada(k, r, col, typed)) {
                    MostraMensagem(*tomada);
                    g.setFocus();
                    return false;
                }
    return true;
}

void RegisterGrid::afterCellUpdate(DataGrid &g, int row, int col)
{
    // A code shown beside its description: the description follows the code.
    if (const RegisterCatalogue *c = catalogo(col); c && c->descriptionColumn >= 0) {
        // The description column gets the code's description, or null when the code is blank or
        // unknown, before the base formatting and recomputation run.
        const QString d = descricao(col, g.value(row, col).toString());
        g.setValue(row, c->descriptionColumn, d.isEmpty() ? QVariant() : QVariant(d));
    }
    GridAnnex::afterCellUpdate(g, row, col);
}

bool RegisterGrid::beforeRowCommit(DataGrid &g, int row)
{
    // The base checks run first (scope keys, required columns, confereLinha); rowRule only sees
    // rows that pass them.
    if (!GridAnnex::beforeRowCommit(g, row)) return false;
    if (!m_reg.rowRule) return true;
    if (const RegisterRefusal refusal = m_reg.rowRule(*this, GridRow(g, row))) {
        if (!refusal->isEmpty()) MostraMensagem(*refusal);
        g.setFocus();
        return false;
    }
    return true;
}

// questionFirst puts the delete question before the guards; otherwise it is asked only once every
// guard has passed. Any earlier-bimester row is refused with no question.
bool RegisterGrid::beforeDelete(DataGrid &g, int row)
{
    if (linhaAnterior(row)) return false;
    if (m_reg.questionFirst && !GridAnnex::beforeDelete(g, row)) return false;
    for (const RegisterDeleteGuard &guarda : std::as_const(m_reg.guards)) {
        const QString key = dbValue(guarda.keyColumn, g.value(row, guarda.keyColumn)).toString();
        // A refusal that names a bimester reads the latest one whose rows refer to the row.
        QString sql = (guarda.messageFor ? QStringLiteral("SELECT MAX(") + kPeriodo + QStringLiteral(") FROM ")
                                         : QStringLiteral("SELECT 1 FROM ")) +
                      nomeSql(guarda.table) + QStringLiteral(" WHERE ") + nomeSql(guarda.field) + QStringLiteral(" = ?");
        QVariantList values{key};
        for (const auto &[campo, coluna] : guarda.moreKeys) {
            sql += QStringLiteral(" AND ") + nomeSql(campo) + QStringLiteral(" = ?");
            values << dbValue(coluna, g.value(row, coluna));
        }
        if (guarda.sameBimester) {
            sql += QStringLiteral(" AND ") + kPeriodo + QStringLiteral(" = ?");
            values << gBimReferencia;
        }
        SqlQuery q(dbOrgao(), sql + QStringLiteral(" LIMIT 1"));
        // A failed guard query refuses the delete after showing guardFailure.
        if (!q.execList(values)) {
            mostraFalha(m_reg.guardFailure);
            return false;
        }
        if (q.next() && !q.value(0).isNull()) {
            MostraMensagem(guarda.messageFor ? guarda.messageFor(key, q.text(0))
                                             : guarda.appendKey ? guarda.message + key : guarda.message);
            g.setFocus();
            return false;
        }
    }
    return m_reg.questionFirst || GridAnnex::beforeDelete(g, row);
}

int RegisterGrid::keyFilter(DataGrid &g, int row, int col, int keyCode)
{
    // Backspace (8) always passes. Other keys go through the digit filter, or through the
    // digit-and-dash filter for those columns.
    if (documento(col) || m_reg.digitsOnly.contains(col)) {
        if (keyCode == 8) return keyCode;
        return ValidaTeclaNumero(keyCode);
    }
    if (m_reg.digitsAndDashes.contains(col)) {
        if (keyCode == 8) return keyCode;
        return ValidaTeclaNumeroTraco(keyCode);
    }
    // A catalogue column that is not typed gets 0 for every key.
    if (const RegisterCatalogue *c = catalogo(col); c && !c->typed) return 0;
    return GridAnnex::keyFilter(g, row, col, keyCode);
}

void RegisterGrid::buttonClick(DataGrid &g, int row, int col)
{
    QString codigo;
    if (const RegisterCatalogue *c = catalogo(col)) {
        // A catalogue kept per bimester lists the current bimester's codes.
        codigo = c->picker ? c->picker(g.window()) : ConsultaGeral(c->table, c->caption, gBimReferencia, g.window()).codigo;
    } else {
        const auto picker = std::find_if(m_reg.pickers.cbegin(), m_reg.pickers.cend(), [col](const RegisterPicker &p) { return p.column == col; });
        if (picker == m_reg.pickers.cend()) {
            GridAnnex::buttonClick(g, row, col);
            return;
        }
        codigo = EscolheCodigo(picker->window, g.window());
    }
    // An empty code means nothing was chosen.
    if (codigo.isEmpty()) return;
    // The chosen code goes through the cell's editor as if typed, with its checks.
    if (auto *editor = qobject_cast<QLineEdit *>(g.cellEditor()); editor && g.currentRow() == row && g.currentColumn() == col) {
        editor->setText(codigo);
        g.commitCellEditor();
    } else {
        QString text = codigo;
        if (beforeCellUpdate(g, row, col, g.value(row, col), text)) {
            QVariant v;
            if (g.parseText(col, text, &v)) {
                g.setValue(row, col, v);
                afterCellUpdate(g, row, col);
            }
        }
    }
    g.setFocus();
}

void RegisterGrid::headerClick(DataGrid &g, int col)
{
    if (!m_reg.sortOnHeader) return;
    // A row in edit is committed first; if it is refused, the grid stays unsorted.
    if (g.editRow() >= 0 && !g.commitRow()) return;
    // The same header again flips the direction, and another header sorts ascending: column 2
    // gives ascending, column 2 again gives descending, column 3 gives ascending.
    m_descendente = col == m_ordem ? !m_descendente : false;
    m_ordem = col;
    // Amounts by their value, any other column by its text without regard to case.
    g.sortRows(col, decl().columns[col].isMoney() ? DataGridCache::Compare::Amount : DataGridCache::Compare::Text, m_descendente);
}

void RegisterGrid::afterRowStored(DataGrid &g, int row)
{
    // voltaAColuna runs before the base's own after-store handling.
    if (m_reg.afterStoreColumn >= 0) voltaAColuna(row, m_reg.afterStoreColumn);
    GridAnnex::afterRowStored(g, row);
}

// The column for typing a new row: afterStoreColumn when set, else the first visible key column
// that is typed only on the new-row line; -1 when there is none.
int RegisterGrid::newRowColumn(const DataGrid &g)
{
    if (m_reg.afterStoreColumn >= 0) return m_reg.afterStoreColumn;
    const QList<GridAnnexColumn> &colunas = decl().columns;
    for (int c = 0; c < colunas.size(); ++c)
        if (colunas[c].key && colunas[c].newRowOnly && !g.isColumnHidden(c)) return c;
    return -1;
}

QString RegisterGrid::rowStyle(const DataGrid &g, int row)
{
    // Earlier-bimester rows are grey whatever the declared rowStyle says.
    if (linhaAnterior(row)) return textos::EstiloCinza;
    return GridAnnex::rowStyle(g, row);
}

// nullopt leaves the grid's own formatting. The editor gets the bare digits or the stored value;
// the cell shows the masked document, "code-description" (the code alone when it is unknown) or
// the alias of the stored value.
std::optional<QString> RegisterGrid::cellText(const DataGrid &g, int row, int col, const QVariant &value, bool forEditor)
{
    if (value.isNull() || !value.isValid()) return std::nullopt;
    if (const RegisterDocument *d = documento(col)) {
        const QString t = value.toString().trimmed();
        if (!soDigitos(t) || tipoDocumento(GridRow(const_cast<DataGrid &>(g), row), *d, t) == 0) return std::nullopt;
        // A document of another length than a CPF's or a CNPJ's is shown empty.
        return forEditor ? t : FormataCpfCnpj(t, 1);
    }
    if (const RegisterCatalogue *c = catalogo(col)) {
        // With a separate description column the code shows alone, with the default formatting.
        if (c->descriptionColumn >= 0) return std::nullopt;
        const QString codigo = value.toString();
        const QString d = descricao(col, codigo);
        return d.isEmpty() ? codigo : codigo + u'-' + d;
    }
    const auto alias = m_reg.aliases.constFind(col);
    if (alias != m_reg.aliases.cend() && !forEditor)
        for (const auto &[stored, shown] : *alias)
            if (stored == value.toString()) return shown;
    return std::nullopt;
}

// --- The window ----------------------------------------------------------------------------

RegisterWindow::RegisterWindow(RegisterSpec decl, QWidget *parent) : QWidget(parent), m_spec(std::move(decl))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    // The window is destroyed when it closes, so the destructor below runs then.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);

    auto *gradeMestre = new DataGrid(this);
    RegisterGridSpec master = m_spec.master;
    const auto duploClique = master.grid.doubleClick;
    // The declared double-click runs first; the switch to tab 1 (the first detail) only happens
    // when there are tabs.
    master.grid.doubleClick = [this, duploClique](GridAnnex &a, int row, int col) {
        if (duploClique) duploClique(a, row, col);
        // A double click on a master row shows its first details.
        if (SSTab1 && SSTab1->count() > 1) SSTab1->setCurrentIndex(1);
    };
    // m_grids, m_controles, m_rotulos and m_cabecalhos stay index-aligned by tab; the master at 0
    // has no label or header line.
    m_grids << gradeMestre;
    m_controles << new RegisterGrid(gradeMestre, std::move(master), this);
    m_rotulos << nullptr;
    m_cabecalhos << nullptr;

    if (m_spec.details.isEmpty()) {
        layout->addWidget(gradeMestre, 1);
    } else {
        SSTab1 = new QTabWidget(this);
        SSTab1->setObjectName(QStringLiteral("SSTab1"));
        auto *pagina = new QWidget(SSTab1);
        auto *pl = new QVBoxLayout(pagina);
        pl->addWidget(gradeMestre);
        SSTab1->addTab(pagina, m_spec.masterTab);
        for (int i = 0; i < m_spec.details.size(); ++i) {
            // Tab 0 is the master, so detail i lives on tab i + 1.
            const int aba = i + 1;
            RegisterDetail &d = m_spec.details[i];
            pagina = new QWidget(SSTab1);
            pl = new QVBoxLayout(pagina);
            auto *linha = new QHBoxLayout;
            auto *rotulo = new QLabel(d.labelText, pagina);
            rotulo->setObjectName(d.label);
            linha->addWidget(rotulo);
            linha->addStretch(1);
            pl->addLayout(linha);
            auto *grade = new DataGrid(pagina);
            pl->addWidget(grade, 1);
            SSTab1->addTab(pagina, d.tab);

            RegisterGridSpec s = d.grid;
            // The detail's scope after the period: the master row selected in this window.
            QList<GridScopeKey> links;
            QList<int> colunas;
            const int pai = d.parent;
            for (const RegisterLink &l : std::as_const(d.links)) {
                const int mc = l.masterColumn;
                // Read at each use: the column of the row selected for this tab (see selecionado),
                // put into stored form by the parent grid's dbValue.
                links << GridScopeKey{l.field, [this, aba, pai, mc] { return m_controles[pai]->dbValue(mc, selecionado(aba, mc)); },
                                      d.missingMessage, l.column};
                colunas << mc;
            }
            // The links come before the declared scope keys, so they follow the period directly.
            s.grid.scope = links + s.grid.scope;
            // A new detail row needs its master row, looked for in the insert's transaction.
            const GridAnnexSpec &superior = pai == 0 ? m_spec.master.grid : m_spec.details[pai - 1].grid.grid;
            GridMasterRow mestre{superior.table, {}, QString()};
            for (const RegisterLink &l : std::as_const(d.links)) {
                const QString campo = l.masterColumn >= 0 && l.masterColumn < superior.columns.size()
                                          ? superior.columns[l.masterColumn].field
                                          : QString();
                // A link whose master column has no field turns off the master-row check for this
                // detail.
                if (campo.isEmpty()) mestre.table.clear();
                mestre.fields << qMakePair(campo, l.field);
            }
            if (!mestre.table.isEmpty() && !mestre.fields.isEmpty()) {
                const QString aba = pai == 0 ? m_spec.masterTab : m_spec.details[pai - 1].tab;
                mestre.gone = QStringLiteral("O registro selecionado em \"") + aba +
                              QStringLiteral("\" não existe mais: foi excluído ou substituído.");
                if (!d.missingMessage.isEmpty()) mestre.gone += u'\n' + d.missingMessage;
                s.grid.master = mestre;
            }
            // With selectByMaster, a fixed select receives only the links' values, in link order.
            if (d.selectByMaster)
                s.grid.selectValues = [this, aba, pai, colunas] {
                    QVariantList v;
                    for (int mc : colunas) v << m_controles[pai]->dbValue(mc, selecionado(aba, mc));
                    return v;
                };
            const auto gravou = s.grid.afterStored;
            // Both wrappers call detalheAtualizado after the declared handler, on every store and
            // delete.
            s.grid.afterStored = [this, aba, gravou](GridAnnex &a, int row) {
                if (gravou) gravou(a, row);
                detalheAtualizado(aba);
            };
            const auto excluiu = s.grid.afterDelete;
            s.grid.afterDelete = [this, aba, excluiu](GridAnnex &a) {
                if (excluiu) excluiu(a);
                detalheAtualizado(aba);
            };
            m_grids << grade;
            m_controles << new RegisterGrid(grade, std::move(s), this);
            m_rotulos << rotulo;
            m_cabecalhos << linha;
        }
        layout->addWidget(SSTab1, 1);
        // Tab changes are followed only when there are tabs; without details, SSTab1 stays null.
        connect(SSTab1, &QTabWidget::currentChanged, this, &RegisterWindow::abaMudou);
    }

    const BotoesAnexo b = montaBotoes(layout, this, QStringLiteral("cmdExcluir"), QStringLiteral("E&xcluir"));
    cmdExcluir = b.primeiro;
    cmdAjuda = b.ajuda;
    cmdFechar = b.fechar;
    // A register without a help topic has no help button.
    cmdAjuda->setVisible(m_spec.helpId != 0);
    if (!m_spec.copy.rows.table.isEmpty()) {
        cmdImportar = criaBotao(this, QStringLiteral("cmdImportar"), QStringLiteral("&Importar do Bimestre Anterior"));
        // The import button goes just before "E&xcluir", provided the last item of the layout is a
        // horizontal layout.
        if (auto *linha = qobject_cast<QHBoxLayout *>(layout->itemAt(layout->count() - 1)->layout()))
            linha->insertWidget(linha->indexOf(cmdExcluir), cmdImportar);
        connect(cmdImportar, &QPushButton::clicked, this, &RegisterWindow::cmdImportar_Click);
    }
    if (m_spec.maximised) setProperty("abrirMaximizada", true);
    connect(cmdExcluir, &QPushButton::clicked, this, &RegisterWindow::cmdExcluir_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &RegisterWindow::cmdAjuda_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &RegisterWindow::cmdFechar_Click);
    resize(m_spec.size);
    // Runs once every grid and button exists.
    Form_Load();
}

RegisterWindow::~RegisterWindow()
{
    // Clears the globals that espelhaMestre fills, only for the mirrors this register declares.
    if (m_spec.clearMirrorOnClose) {
        if (m_spec.mirrorProcess >= 0) gNumeroProcesso.clear();
        if (m_spec.mirrorElement >= 0) gElementoDespesa.clear();
    }
}

// These accessors return null for a tab out of range; callers such as abaMudou and closeEvent rely
// on that.
DataGrid *RegisterWindow::grade(int aba) const { return aba >= 0 && aba < m_grids.size() ? m_grids[aba] : nullptr; }
RegisterGrid *RegisterWindow::controle(int aba) const { return aba >= 0 && aba < m_controles.size() ? m_controles[aba] : nullptr; }
QLabel *RegisterWindow::rotulo(int aba) const { return aba >= 0 && aba < m_rotulos.size() ? m_rotulos[aba] : nullptr; }
QHBoxLayout *RegisterWindow::cabecalho(int aba) const { return aba >= 0 && aba < m_cabecalhos.size() ? m_cabecalhos[aba] : nullptr; }
// With no tabs, the only grid is tab 0.
int RegisterWindow::abaAtual() const { return SSTab1 ? SSTab1->currentIndex() : 0; }

void RegisterWindow::Form_Load()
{
    // The shared look is applied first, then every grid is formatted, then every catalogue is
    // loaded. The first failure stops the opening with the grids left empty.
    FormataGridEX(this);
    for (int aba = 0; aba < abas(); ++aba)
        if (!Formatagrid(aba)) return;
    for (RegisterGrid *c : std::as_const(m_controles))
        if (!c->carregaCatalogos()) return;
    // The details stay empty until their tab is clicked.
    PreencheGrid(0);
}

// Fails without widening anything when the base formatting fails.
bool RegisterWindow::Formatagrid(int aba)
{
    if (!controle(aba) || !controle(aba)->Formatagrid()) return false;
    // Every caption stays readable in the grid's font, and so do a masked document and a key.
    DataGrid *g = grade(aba);
    g->fitCaptions();
    const QFontMetrics fm(g->font());
    for (const RegisterDocument &d : controle(aba)->registro().documents)
        g->ensureColumnWidth(d.column, fm.horizontalAdvance(QStringLiteral("00.000.000/0000-00")) + 10);
    const QList<GridAnnexColumn> &colunas = controle(aba)->decl().columns;
    for (int c = 0; c < colunas.size(); ++c) {
        // Columns typed only on the new-row line fit up to 12 digits: maxLength 20 gives the width
        // of twelve zeros plus 10.
        if (colunas[c].newRowOnly && colunas[c].grid.maxLength > 0)
            g->ensureColumnWidth(c, fm.horizontalAdvance(QString(std::min(colunas[c].grid.maxLength, 12), u'0')) + 10);
        // A whole date, and an amount up to the millions.
        if (colunas[c].grid.format == GridFormat::Date)
            g->ensureColumnWidth(c, fm.horizontalAdvance(QStringLiteral("00/00/0000")) + 10);
        else if (colunas[c].grid.format == GridFormat::Standard)
            g->ensureColumnWidth(c, fm.horizontalAdvance(QStringLiteral("0.000.000,00")) + 10);
    }
    for (const auto &[c, amostra] : controle(aba)->registro().samples) g->ensureColumnWidth(c, fm.horizontalAdvance(amostra) + 10);
    // A text column at the end takes the room the others leave (a description reads whole
    // there); an amount stays by its neighbours. A frozen one lies beside the grid, whose own
    // section for it keeps no width (stretched, the column would show a second time).
    int ultima = int(colunas.size()) - 1;
    while (ultima >= 0 && g->isColumnHidden(ultima)) --ultima;
    // With every column hidden, ultima is -1; when frozenColumns() is 0 or more the first test
    // fails before colunas is indexed.
    g->horizontalHeader()->setStretchLastSection(ultima >= g->frozenColumns() && colunas[ultima].grid.format == GridFormat::Text &&
                                                 colunas[ultima].grid.editKind != GridEditKind::ValueList);
    return true;
}

bool RegisterWindow::PreencheGrid(int aba)
{
    if (!controle(aba) || !controle(aba)->PreencheGrid()) return false;
    // The grid stands on its first row (the new-row line when it has none), ready for typing.
    DataGrid *g = grade(aba);
    int c = 0;
    while (c < g->columnCountDefined() && g->isColumnHidden(c)) ++c;
    // A grid that already has a current cell keeps it.
    if (!g->currentIndex().isValid() && c < g->columnCountDefined()) g->setCurrentCell(0, c);
    return true;
}

// Null when no master row is selected.
QVariant RegisterWindow::mestre(int masterColumn) const { return m_mestre.value(masterColumn); }

// The master grid's shown text for the column; empty when nothing is selected.
QString RegisterWindow::mestreTexto(int masterColumn) const
{
    if (m_mestre.isEmpty()) return {};
    return m_grids[0]->formatValue(masterColumn, m_mestre.value(masterColumn));
}

QVariant RegisterWindow::selecionado(int aba, int col) const
{
    // The master tab, any detail of the master, and a tab out of range read m_mestre. A detail of
    // a detail reads the parent row copied when its tab was entered.
    const int pai = aba > 0 && aba < abas() ? m_spec.details[aba - 1].parent : 0;
    return pai == 0 ? mestre(col) : m_superiores.value(aba).value(col);
}

QString RegisterWindow::selecionadoTexto(int aba, int col) const
{
    const int pai = aba > 0 && aba < abas() ? m_spec.details[aba - 1].parent : 0;
    if (pai == 0) return mestreTexto(col);
    const QVector<QVariant> linha = m_superiores.value(aba);
    // Empty when the parent grid stood on its new-row line or had no row.
    return linha.isEmpty() ? QString() : m_grids[pai]->formatValue(col, linha.value(col));
}

void RegisterWindow::selecionaMestre()
{
    DataGrid *g = m_grids[0];
    const int r = g->currentRow();
    // A copy of the cached row, so later edits to the master grid do not change it until the next
    // selection. The new-row line or no row clears it.
    if (r >= 0 && r < g->rowCount()) m_mestre = g->cachedRow(r);
    else m_mestre.clear();
    espelhaMestre();
}

void RegisterWindow::espelhaMestre()
{
    // The mirrored globals take the stored form of the master's column; with no master selected
    // they take the stored form of a null value.
    if (m_spec.mirrorProcess >= 0) gNumeroProcesso = m_controles[0]->dbValue(m_spec.mirrorProcess, mestre(m_spec.mirrorProcess)).toString();
    if (m_spec.mirrorElement >= 0) gElementoDespesa = m_controles[0]->dbValue(m_spec.mirrorElement, mestre(m_spec.mirrorElement)).toString();
}

// Finds the copied master row again in the freshly read master grid. Key columns and the period
// column are compared as stored text, ignoring case. Returns -1 when nothing is selected, when
// there are no key columns, or when the row is gone.
int RegisterWindow::linhaDoMestre() const
{
    if (m_mestre.isEmpty()) return -1;
    const DataGrid *g = m_grids[0];
    const RegisterGrid *c = m_controles[0];
    const QList<GridAnnexColumn> &colunas = c->decl().columns;
    QList<int> chave;
    for (int col = 0; col < colunas.size(); ++col)
        if (colunas[col].key || col == c->decl().periodColumn) chave << col;
    if (chave.isEmpty()) return -1;
    for (int r = 0; r < g->rowCount(); ++r) {
        bool igual = true;
        for (int col : std::as_const(chave))
            igual = igual && c->dbValue(col, g->cachedValue(r, col)).toString().compare(c->dbValue(col, m_mestre.value(col)).toString(),
                                                                                          Qt::CaseInsensitive) == 0;
        if (igual) return r;
    }
    return -1;
}

// Each declared table once, compared without case, in tab order; grids with no table are skipped.
QStringList RegisterWindow::tabelasMostradas() const
{
    QStringList tabelas;
    for (const RegisterGrid *c : m_controles)
        if (!c->decl().table.isEmpty() && !tabelas.contains(c->decl().table, Qt::CaseInsensitive)) tabelas << c->decl().table;
    return tabelas;
}

bool RegisterWindow::temDigitacao() const
{
    return std::any_of(m_grids.cbegin(), m_grids.cend(), [](const DataGrid *g) { return g->hasTyping(); });
}

JanelaDeTabelas::Recarga RegisterWindow::recarregaTabelas()
{
    // Checked before the cancel below drops the typing, so the result can report it.
    const bool descartou = temDigitacao();
    for (DataGrid *g : std::as_const(m_grids))
        if (g->editRow() >= 0 || g->cellEditor()) g->cancelRowEdit();
    for (RegisterGrid *c : std::as_const(m_controles))
        if (!c->recarregaCatalogos()) return Recarga::Falhou;
    if (!PreencheGrid(0)) return Recarga::Falhou;
    // The selected master, as the master grid now lists it, or none.
    const int linha = linhaDoMestre();
    if (linha >= 0) m_mestre = m_grids[0]->cachedRow(linha);
    else m_mestre.clear();
    espelhaMestre();
    // The copied parent rows of nested details are dropped; they are copied again when their tab
    // is entered.
    m_superiores.clear();
    // The details are read again when their tab is entered; the one shown is read now while its
    // master is still there, else it stays empty and refuses rows as with no master selected.
    const int atual = abaAtual();
    // Only a detail of the master is read now, and only while the master row is still found.
    // Nested details and the other tabs are emptied and get their labels back.
    const bool mostraDetalhe = atual > 0 && m_spec.details[atual - 1].parent == 0 && !m_mestre.isEmpty();
    for (int aba = 1; aba < abas(); ++aba) {
        const RegisterDetail &d = m_spec.details[aba - 1];
        if (aba == atual && mostraDetalhe) {
            if (d.header && rotulo(aba)) rotulo(aba)->setText(d.header(*this));
            if (!PreencheGrid(aba)) return Recarga::Falhou;
            detalheAtualizado(aba);
        } else {
            m_grids[aba]->setRows({});
            if (rotulo(aba)) rotulo(aba)->setText(d.labelText);
        }
    }
    return descartou ? Recarga::Descartada : Recarga::Lida;
}

void RegisterWindow::abaMudou(int aba)
{
    // Set while turning back to the previous tab, so the currentChanged that this raises does
    // nothing.
    if (m_voltando) return;
    // Leaving a tab commits its row in edit; a refused row keeps the user on its tab. Turned by
    // its keys from inside the row (Ctrl+Tab), the page keeps the row and its cell's editor as
    // they are, for the way back.
    DataGrid *anterior = grade(m_abaAnterior);
    if (anterior && anterior->editRow() >= 0 && !lendingKeys() && !anterior->commitRow()) {
        m_voltando = true;
        SSTab1->setCurrentIndex(m_abaAnterior);
        m_voltando = false;
        return;
    }
    // Updated only when the change is accepted, so a refusal returns to the tab that still holds
    // the row.
    m_abaAnterior = aba;
    SSTab1_Click(aba);
}

void RegisterWindow::SSTab1_Click(int aba)
{
    if (aba == 0) {
        // The master is selected on its own tab only when selectOnMasterTab is set.
        if (m_spec.selectOnMasterTab) selecionaMestre();
    } else if (aba < abas()) {
        const RegisterDetail &d = m_spec.details[aba - 1];
        if (d.parent == 0) {
            selecionaMestre();
            // With no master row selected, askMaster may name one by key, and it is then looked
            // for in the master grid.
            if (m_mestre.isEmpty() && d.askMaster) selecionaPorChave(d, d.askMaster(*this));
        } else {
            // A detail of a detail: the current row of the grid above it (none on its new row).
            const DataGrid *g = grade(d.parent);
            const int r = g->currentRow();
            m_superiores[aba] = r >= 0 && r < g->rowCount() ? g->cachedRow(r) : QVector<QVariant>();
        }
        abaEntrou(aba);
        if (d.header && rotulo(aba)) rotulo(aba)->setText(d.header(*this));
        // The detail is read even when no parent row is selected.
        PreencheGrid(aba);
        detalheAtualizado(aba);
    }
    // Focus goes to the grid of the tab entered.
    if (DataGrid *g = grade(aba)) g->setFocus();
}

QSize RegisterWindow::sizeHint() const { return m_spec.size; }

// Returns without selecting anything when the key count differs from the link count or no row
// matches. The first match becomes the current row, in the current column (or 0 when there is
// none), and the master row.
void RegisterWindow::selecionaPorChave(const RegisterDetail &d, const QVariantList &chave)
{
    if (chave.size() != d.links.size()) return;
    DataGrid *g = m_grids[0];
    for (int r = 0; r < g->rowCount(); ++r) {
        bool igual = true;
        for (int i = 0; i < d.links.size() && igual; ++i) {
            const int mc = d.links[i].masterColumn;
            // The master row's stored text is compared with the key in link order, ignoring case.
            igual = m_controles[0]->dbValue(mc, g->cachedValue(r, mc)).toString().compare(chave[i].toString(), Qt::CaseInsensitive) == 0;
        }
        if (igual) {
            g->setCurrentCell(r, std::max(0, g->currentColumn()));
            selecionaMestre();
            return;
        }
    }
}

void RegisterWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The grid of the tab shown gets the focus.
    if (DataGrid *g = grade(abaAtual())) g->setFocus();
}

void RegisterWindow::closeEvent(QCloseEvent *e)
{
    // The grid shown first (a row in edit lies there; leaving a tab commits its row, unless the
    // page was turned by its keys from inside the row), then the others.
    QList<RegisterGrid *> grades{controle(abaAtual())};
    for (RegisterGrid *c : std::as_const(m_controles))
        if (!grades.contains(c)) grades << c;
    // Each grid in turn may store, drop or keep its typing. The first refusal cancels the close,
    // and the grids after it are not asked.
    for (RegisterGrid *c : std::as_const(grades))
        if (c && !c->linhaAoFechar(this)) {
            e->ignore();
            return;
        }
    QWidget::closeEvent(e);
}

void RegisterWindow::cmdExcluir_Click()
{
    // The delete goes through the grid, so beforeDelete (guards and question) and deleteRow apply.
    if (DataGrid *g = grade(abaAtual())) g->deleteCurrentRow();
}

void RegisterWindow::cmdImportar_Click()
{
    const RegisterCopy &c = m_spec.copy;
    if (c.rows.table.isEmpty()) return;
    DataGrid *g = grade(0);
    // A row in edit is stored (or refused) before the bimester is replaced.
    if (g->editRow() >= 0 && !g->commitRow()) return;
    bool ok = false;
    const QString origem = bimestreOrigem(dbOrgao(), c.rows, gBimReferencia, &ok);
    // The rows are counted only when a source bimester was found, and the current rows only when
    // there is something to copy. A negative count means the query failed.
    const int copiar = ok && !origem.isEmpty() ? linhasNoBimestre(dbOrgao(), c.rows, origem) : 0;
    const int atuais = ok && copiar > 0 ? linhasNoBimestre(dbOrgao(), c.rows, gBimReferencia) : 0;
    if (!ok || copiar < 0 || atuais < 0) {
        mostraFalha(c.failure);
        return;
    }
    if (copiar == 0) {
        MostraMensagem(c.none);
        return;
    }
    // Rows that the grid does not list (a code missing from a catalogue) are replaced too.
    if (atuais > 0 && !askYesNo(c.replaceQuestion, textos::TituloAtencao, MsgAnswer::No)) return;
    for (const QString &pergunta : c.questions)
        if (!askYesNo(pergunta, textos::TituloAtencao, MsgAnswer::No)) return;
    {
        WaitCursor ampulheta;
        if (copiaBimestre(dbOrgao(), c.rows, origem, gBimReferencia) < 0) {
            // The arrow cursor is shown for the failure box while the hourglass is still in scope.
            if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
            mostraFalha(c.failure);
            return;
        }
        // Only the master grid is read again, with its catalogue; the done message comes after the
        // hourglass scope ends.
        g->clearSelection();
        controle(0)->recarregaCatalogos();
        PreencheGrid(0);
    }
    MostraMensagem(c.done);
}

void RegisterWindow::cmdAjuda_Click() { MostraAjuda(m_spec.helpId); }

void RegisterWindow::cmdFechar_Click() { fechaJanela(this); }

} // namespace kova
