#include "TextBoxAnnex.h"

#include "Ajuda.h"
#include "AnnexWindow.h"
#include "Database.h"
#include "Desktop.h"
#include "Failure.h"
#include "KeyFilters.h"
#include "DataGrid.h"
#include "Keys.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QApplication>
#include <algorithm>
#include <limits>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {
const QString kZero = QStringLiteral("0,00");
constexpr int kBoxWidth = 140;
constexpr int kLabelIndent = 4; // the text of a total keeps the distance of a box's text from its frame

// The width of the value boxes: the largest amount a box takes, with a minus sign, shows whole.
int larguraDasCaixas()
{
    const Money maior = Money::fromUnits(std::numeric_limits<qint64>::max() / Money::Scale - 1) + Money::fromCents(99);
    QLineEdit medida;
    const int texto = medida.fontMetrics().horizontalAdvance(u'-' + maior.format(2, true));
    QStyleOptionFrame opt;
    opt.initFrom(&medida);
    opt.lineWidth = medida.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &medida);
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // The line edit's own margins (two pixels a side) and room for the cursor.
    const QSize conteudo(texto + 2 * 2 + 2, medida.sizeHint().height());
    return std::max(kBoxWidth, medida.style()->sizeFromContents(QStyle::CT_LineEdit, &opt, conteudo, &medida).width());
}

QString nomeCaixa(int campo, int col) { return QStringLiteral("txt") + QString::number(campo) + QChar(u'a' + col); }

QString textOf(const QWidget *w)
{
    if (auto *box = qobject_cast<const QLineEdit *>(w)) return box->text();
    if (auto *label = qobject_cast<const QLabel *>(w)) return label->text();
    return QString();
}

// A box that is not being typed into shows the start of a text too long for it (its leading
// digits), never only its end.
void mostraInicio(QLineEdit *box)
{
    if (!box->hasFocus()) box->setCursorPosition(0);
}

void setTextOf(QWidget *w, const QString &text)
{
    if (auto *box = qobject_cast<QLineEdit *>(w)) {
        box->setText(text);
        mostraInicio(box);
    } else if (auto *label = qobject_cast<QLabel *>(w)) {
        label->setText(text);
    }
}

// An amount as a box shows it (two decimals), so that the sheet holds what is seen.
Money comoMostrado(Money v) { return Money::parse(v.format()).value_or(v); }

// A box's text as an amount. A figure out of range that the box was given (a sum of another
// statement) stays out of range, so that it is never stored as 0; any other text that is no
// amount reads 0.
Money valorDoTexto(const QString &text)
{
    if (text.trimmed() == textos::ValorInvalido) return Money::invalid();
    return Money::parse(text).value_or(Money{});
}

// A box's text as an amount with two decimals where it reads as one ("" and "0" are "0,00").
QString comoValor(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return kZero;
    const auto m = Money::parse(t);
    return m ? m->format() : t;
}

QScrollArea *rolagemDe(QWidget *w)
{
    for (QWidget *p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto *s = qobject_cast<QScrollArea *>(p)) return s;
    return nullptr;
}
} // namespace

// --- Line declarations ---------------------------------------------------------------------

StatementLine StatementLine::digitada(int campo, const QString &caption, int columns)
{
    StatementLine l;
    l.campo = campo;
    l.caption = caption;
    for (int c = 0; c < columns; ++c) l.cells << StatementCell{BoxKind::Typed, QString(), {}};
    return l;
}

StatementLine StatementLine::derivada(int campo, const QString &caption, int columns, const StatementFormula &f)
{
    StatementLine l;
    l.campo = campo;
    l.caption = caption;
    for (int c = 0; c < columns; ++c) l.cells << StatementCell{BoxKind::Derived, QString(), f};
    return l;
}

StatementLine StatementLine::rotulos(int campo, const QString &caption, const QStringList &names, const StatementFormula &f)
{
    StatementLine l;
    l.campo = campo;
    l.caption = caption;
    for (const QString &n : names) l.cells << (n.isEmpty() ? StatementCell{} : StatementCell{BoxKind::Label, n, f});
    return l;
}

StatementLine StatementLine::totais(int campo, const QString &caption, const QStringList &names, bool stored,
                                    const StatementFormula &f)
{
    StatementLine l = rotulos(campo, caption, names, f);
    l.bold = true;
    l.stored = stored;
    l.loadedColumns = QList<int>{};
    return l;
}

StatementLine StatementLine::titulo(const QList<HeadingCell> &cells)
{
    StatementLine l;
    l.heading = cells;
    l.stored = false;
    return l;
}

// --- The window ----------------------------------------------------------------------------

TextBoxAnnex::TextBoxAnnex(StatementSpec decl, QWidget *parent) : QWidget(parent), m_spec(std::move(decl))
{
    setObjectName(m_spec.name);
    setWindowTitle(m_spec.caption);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window opens annex windows maximised.
    setProperty("abrirMaximizada", true);
    build();
    if (m_spec.beforeLoad && !m_spec.beforeLoad(*this)) MostraErro(m_spec.loadError);
    PreencheCampos();
    totaliza();
    if (m_spec.check)
        if (const auto refusal = m_spec.check(*this, nullptr)) msgBox(refusal->message);
    m_retratoGravado = retrato();
    m_folhaGravada = m_folha;
}

void TextBoxAnnex::build()
{
    auto *layout = new QVBoxLayout(this);
    montaCabecalho(layout, this, m_spec.headings, m_spec.unitLine);
    // One sheet, or one per page of a tab widget.
    struct Sheet {
        QWidget *widget;
        QGridLayout *grid;
        int row = 0;
        bool afterLine = false;
    };
    QList<Sheet> sheets;
    const auto newSheet = [&](QWidget *parent) {
        auto *scroll = new QScrollArea(parent);
        scroll->setWidgetResizable(true);
        // The keys go to the boxes, never to the frame around them.
        scroll->setFocusPolicy(Qt::NoFocus);
        auto *sheet = new QWidget(scroll);
        auto *grid = new QGridLayout(sheet);
        grid->setColumnStretch(0, 1);
        scroll->setWidget(sheet);
        sheets.append(Sheet{sheet, grid});
        return scroll;
    };
    if (m_spec.pages.isEmpty()) {
        layout->addWidget(newSheet(this), 1);
    } else {
        m_pages = new QTabWidget(this);
        m_pages->setObjectName(m_spec.pagesName);
        for (int i = 0; i < m_spec.pages.size(); ++i) {
            QWidget *own = m_spec.pageContent ? m_spec.pageContent(*this, i, m_pages) : nullptr;
            // A page of the window's own keeps an empty sheet, so that lines stay on their page.
            QWidget *boxes = newSheet(m_pages);
            if (own) {
                boxes->hide();
                m_paginasProprias << own;
            }
            m_pages->addTab(own ? own : boxes, m_spec.pages[i]);
        }
        layout->addWidget(m_pages, 1);
        // A page turned by its keys keeps the box being typed as it is (not left): the other
        // pages show the totals of what it holds all the same.
        connect(m_pages, &QTabWidget::currentChanged, this, [this] {
            if (lendingKeys()) totaliza();
        });
    }
    const int columns = int(m_spec.fields.size());
    const QColor derivedBack = QApplication::palette("QMenu").color(QPalette::Window);
    const int boxHeight = QLineEdit().sizeHint().height();
    const int boxWidth = larguraDasCaixas();
    for (const StatementLine &line : m_spec.lines) {
        Sheet &page = sheets[std::clamp(line.page, 0, int(sheets.size()) - 1)];
        QWidget *sheet = page.widget;
        QGridLayout *grid = page.grid;
        int &row = page.row;
        bool &afterLine = page.afterLine;
        if (line.campo == 0) {
            // A heading after statement lines opens a new block.
            if (afterLine) grid->setRowMinimumHeight(row++, 14);
            afterLine = false;
            for (const HeadingCell &h : line.heading) {
                auto *l = new QLabel(h.text, sheet);
                if (!h.name.isEmpty()) {
                    l->setObjectName(h.name);
                    m_byName.insert(h.name.toLower(), l);
                }
                QFont f = l->font();
                f.setBold(true);
                l->setFont(f);
                l->setAlignment(h.column == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                l->setWordWrap(true);
                grid->addWidget(l, row, h.column, 1, h.span);
            }
            ++row;
            continue;
        }
        auto *caption = new QLabel(line.caption, sheet);
        caption->setWordWrap(true);
        caption->setIndent(line.indent * 16);
        m_captionOf.insert(line.campo, caption);
        if (line.bold) {
            QFont f = caption->font();
            f.setBold(true);
            caption->setFont(f);
        }
        grid->addWidget(caption, row, 0);
        QList<QWidget *> cells;
        for (int c = 0; c < columns; ++c) {
            const StatementCell cell = c < line.cells.size() ? line.cells[c] : StatementCell{};
            QWidget *w = nullptr;
            const QString name = cell.name.isEmpty() ? nomeCaixa(line.campo, c) : cell.name;
            if (cell.kind == BoxKind::Typed || cell.kind == BoxKind::Derived) {
                auto *box = new QLineEdit(kZero, sheet);
                box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                box->setFixedWidth(boxWidth);
                if (cell.kind == BoxKind::Derived) {
                    trancaCaixa(box);
                } else {
                    box->installEventFilter(this);
                    SelecionaAoEntrar(box);
                }
                w = box;
            } else if (cell.kind == BoxKind::Label) {
                // A total reads like a derived box: as tall, framed and shaded the same way.
                auto *label = new QLabel(kZero, sheet);
                label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
                label->setIndent(kLabelIndent);
                label->setFixedWidth(boxWidth);
                label->setMinimumHeight(boxHeight);
                label->setAutoFillBackground(true);
                QPalette p = label->palette();
                p.setColor(QPalette::Window, derivedBack);
                label->setPalette(p);
                w = label;
            }
            if (w) {
                w->setObjectName(name);
                m_byName.insert(name.toLower(), w);
                m_refs.insert(w, CellRef{line.campo, c});
                grid->addWidget(w, row, c + 1);
            }
            cells << w;
        }
        m_cellsByCampo.insert(line.campo, cells);
        if (line.hidden) mostraLinha(line.campo, false);
        afterLine = true;
        ++row;
    }
    for (Sheet &page : sheets) page.grid->setRowStretch(page.row, 1);

    if (m_spec.typingOrder.isEmpty()) {
        for (const StatementLine &line : m_spec.lines)
            for (int c = 0; c < line.cells.size(); ++c)
                if (line.cells[c].kind == BoxKind::Typed)
                    if (QLineEdit *box = caixa(line.campo, c)) m_ordem << box;
    } else {
        for (const QString &n : std::as_const(m_spec.typingOrder))
            if (QLineEdit *box = caixa(n); box && m_refs.contains(box)) m_ordem << box;
    }
    for (int i = 1; i < m_ordem.size(); ++i) QWidget::setTabOrder(m_ordem[i - 1], m_ordem[i]);

    const BotoesAnexo b = montaBotoes(layout, this, QStringLiteral("cmdGravar"), QStringLiteral("&Gravar"));
    cmdGravar = b.primeiro;
    cmdAjuda = b.ajuda;
    cmdFechar = b.fechar;
    connect(cmdGravar, &QPushButton::clicked, this, &TextBoxAnnex::cmdGravar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &TextBoxAnnex::cmdAjuda_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &TextBoxAnnex::cmdFechar_Click);
    resize(900, 640);
}

// --- Boxes ---------------------------------------------------------------------------------

QLineEdit *TextBoxAnnex::caixa(const QString &name) const { return qobject_cast<QLineEdit *>(m_byName.value(name.toLower())); }

QLabel *TextBoxAnnex::rotulo(const QString &name) const { return qobject_cast<QLabel *>(m_byName.value(name.toLower())); }

QLineEdit *TextBoxAnnex::caixa(int campo, int col) const
{
    return qobject_cast<QLineEdit *>(m_cellsByCampo.value(campo).value(col));
}

QString TextBoxAnnex::texto(int campo, int col) const { return textOf(m_cellsByCampo.value(campo).value(col)); }

void TextBoxAnnex::defineTexto(int campo, int col, const QString &text)
{
    if (QWidget *w = m_cellsByCampo.value(campo).value(col)) setTextOf(w, text);
    m_folha.define(campo, col, valorDoTexto(text));
}

void TextBoxAnnex::defineValor(int campo, int col, Money v)
{
    m_folha.define(campo, col, comoMostrado(v));
    QWidget *w = m_cellsByCampo.value(campo).value(col);
    if (!w) return;
    const StatementLine *line = lineOf(campo);
    setTextOf(w, line && line->shownAs ? line->shownAs(m_folha, col, m_folha.valor(campo, col)) : v.format());
}

void TextBoxAnnex::mostraLinha(int campo, bool visivel)
{
    if (QWidget *c = m_captionOf.value(campo)) c->setVisible(visivel);
    for (QWidget *w : m_cellsByCampo.value(campo))
        if (w) w->setVisible(visivel);
}

void TextBoxAnnex::takeText(QWidget *w)
{
    const auto it = m_refs.constFind(w);
    if (it != m_refs.cend()) m_folha.define(it->campo, it->col, valorDoTexto(textOf(w)));
}

Money TextBoxAnnex::valor(int campo, int col) const { return m_folha.valor(campo, col); }

Money TextBoxAnnex::valor(const QString &name) const
{
    QWidget *w = m_byName.value(name.toLower());
    const auto it = m_refs.constFind(w);
    if (it != m_refs.cend()) return m_folha.valor(it->campo, it->col);
    return valorDoTexto(textOf(w));
}

const StatementLine *TextBoxAnnex::lineOf(int campo) const
{
    for (const StatementLine &l : m_spec.lines)
        if (l.campo == campo) return &l;
    return nullptr;
}

void TextBoxAnnex::FormataCampo(QLineEdit *box)
{
    if (!box) return;
    if (const auto m = Money::parse(box->text())) box->setText(m->format());
    mostraInicio(box);
}

bool TextBoxAnnex::celula(const QWidget *w, int *campo, int *col) const
{
    const auto it = m_refs.constFind(const_cast<QWidget *>(w));
    if (it == m_refs.cend()) return false;
    *campo = it->campo;
    *col = it->col;
    return true;
}

bool TextBoxAnnex::totaliza()
{
    // What the typed boxes show is what the derivations read.
    for (auto it = m_refs.cbegin(); it != m_refs.cend(); ++it)
        if (auto *box = qobject_cast<QLineEdit *>(it.key()); box && box->isEnabled()) takeText(box);
    const demonstrativo::Leitor leitor = [this](int campo, int coluna) { return m_folha.valor(campo, coluna); };
    for (const demonstrativo::Derivacao &d : std::as_const(m_spec.derivations))
        for (int c : d.colunas) defineValor(d.campo, c, demonstrativo::calcula(d, c, leitor));
    const auto compute = [this](const StatementLine &line) {
        const QList<QWidget *> cells = m_cellsByCampo.value(line.campo);
        for (int c = 0; c < line.cells.size() && c < cells.size(); ++c)
            if (line.cells[c].formula && cells[c]) defineValor(line.campo, c, line.cells[c].formula(*this, c));
    };
    if (m_spec.computeOrder.isEmpty()) {
        for (const StatementLine &line : m_spec.lines) compute(line);
    } else {
        for (int campo : m_spec.computeOrder)
            if (const StatementLine *line = lineOf(campo)) compute(*line);
    }
    if (m_spec.afterTotals) m_spec.afterTotals(*this);
    return true;
}

bool TextBoxAnnex::eventFilter(QObject *watched, QEvent *event)
{
    auto *box = qobject_cast<QLineEdit *>(watched);
    if (!box || !m_refs.contains(box)) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        ControleAtual = box;
        auto *key = static_cast<QKeyEvent *>(event);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        int step = 0;
        if ((key->key() == Qt::Key_Tab && mods == Qt::NoModifier) || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            step = 1;
        else if (key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && mods == Qt::ShiftModifier))
            step = -1;
        if (step != 0 && (mods == Qt::NoModifier || mods == Qt::ShiftModifier)) {
            if (QLineEdit *next = vizinha(box, step)) {
                focaCaixa(next, step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                return true;
            }
            // After the last box the buttons follow; before the first, whatever precedes.
            if (step > 0) {
                cmdGravar->setFocus(Qt::TabFocusReason);
                return true;
            }
            return false;
        }
        return aplicaFiltroTecla(box, key, FiltroTecla::Valor, 2);
    }
    case QEvent::FocusIn: {
        if (QScrollArea *scroll = rolagemDe(box)) scroll->ensureWidgetVisible(box);
        // The keys given back (after a menu, another window) are no entry: the text on entry
        // stays the one the box had when it was entered.
        if (!keysLent(*static_cast<QFocusEvent *>(event)) || !m_textOnEntry.contains(box)) m_textOnEntry.insert(box, box->text());
        return false;
    }
    case QEvent::FocusOut: {
        // A menu or a window over this one takes the keys for a while: the box keeps its text,
        // caret and selection, and has them back as they were.
        if (keysLent(*static_cast<QFocusEvent *>(event))) return false;
        // Only the box with the focus shows a selection. A refusal is told once the move has
        // been handled.
        box->deselect();
        const BoxesAfterFocusChange boxes;
        leaveBox(box);
        box->setCursorPosition(0);
        return false;
    }
    default:
        return false;
    }
}

bool TextBoxAnnex::leaveBox(QLineEdit *box)
{
    // A refused value keeps the user in its box: the focus is still moving on, and is taken back
    // once it has arrived.
    const auto volta = [this](QLineEdit *b) { QTimer::singleShot(0, b, [this, b] { focaCaixa(b, Qt::OtherFocusReason); }); };
    // A text that is no amount the box takes (pasted, or more digits than an amount holds) goes
    // back to what it was; a figure out of range that the box was given and is left as it was
    // stays (the save names its line).
    const QString entrada = m_textOnEntry.value(box, kZero);
    if (!box->text().trimmed().isEmpty() && !valorDigitavel(box->text()) && box->text() != entrada) {
        box->setText(entrada);
        takeText(box);
        MostraMensagem(textos::ValorInvalido);
        volta(box);
        return false;
    }
    FormataCampo(box);
    takeText(box);
    const StatementLine *line = lineOf(m_refs.value(box).campo);
    if (line && !line->feedsTotals) {
        if (m_spec.afterLeave) m_spec.afterLeave(*this, box);
        return true;
    }
    if (m_spec.check) {
        if (const auto refusal = m_spec.check(*this, box)) {
            msgBox(refusal->message);
            if (QLineEdit *back = refusal->box) {
                back->setText(kZero);
                takeText(back);
                volta(back);
            }
            return false;
        }
    }
    totaliza();
    if (estourou()) {
        // A sum, difference or product that leaves the range: the box goes back to what it
        // showed when it was entered, and keeps the focus; the totals behind the message are
        // those of that value. A sheet out of range with that value too (a figure gathered from
        // another statement) is not this box's doing: its value stays. The message names the
        // line that leaves the range with the value typed, as "&Gravar" does.
        const QString mensagem = mensagemEstouro();
        const QString digitado = box->text();
        box->setText(m_textOnEntry.value(box, kZero));
        takeText(box);
        totaliza();
        if (estourou()) {
            box->setText(digitado);
            takeText(box);
            totaliza();
        } else {
            MostraMensagem(mensagem);
            volta(box);
            return false;
        }
    }
    if (m_spec.afterLeave) m_spec.afterLeave(*this, box);
    return true;
}

QLineEdit *TextBoxAnnex::vizinha(QLineEdit *box, int step) const
{
    const int i = int(m_ordem.indexOf(box));
    if (i < 0) return nullptr;
    for (int j = i + step; j >= 0 && j < m_ordem.size(); j += step)
        if (m_ordem[j]->isEnabled()) return m_ordem[j];
    return nullptr;
}

void TextBoxAnnex::focaCaixa(QLineEdit *box, Qt::FocusReason reason)
{
    if (m_pages) {
        for (int p = 0; p < m_pages->count(); ++p) {
            if (p == m_pages->currentIndex() || !m_pages->widget(p)->isAncestorOf(box)) continue;
            // The box left is left before its page is hidden, so the page shown does not hand
            // the focus to a box of its own on the way.
            if (QWidget *f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
            m_pages->setCurrentIndex(p);
            break;
        }
    }
    box->setFocus(reason);
    if (QScrollArea *scroll = rolagemDe(box)) scroll->ensureWidgetVisible(box);
}

void TextBoxAnnex::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focoInicial) return;
    m_focoInicial = true;
    // A first page that the window built itself (a grid) keeps the focus; otherwise the first
    // typed box that can be typed into takes the keys from the start.
    // A grid stands on its first cell that takes typing, not on a caption: the one shown now and
    // those of the pages turned to later.
    for (QWidget *pagina : std::as_const(m_paginasProprias))
        if (auto *grade = qobject_cast<DataGrid *>(pagina)) grade->goToFirstEditableCell();
    if (m_pages && m_paginasProprias.contains(m_pages->currentWidget())) {
        m_pages->currentWidget()->setFocus(Qt::OtherFocusReason);
        return;
    }
    for (QLineEdit *box : std::as_const(m_ordem))
        if (box->isEnabled()) {
            focaCaixa(box, Qt::OtherFocusReason);
            break;
        }
}

// --- Loading -------------------------------------------------------------------------------

void TextBoxAnnex::setCaptions()
{
    const auto it = m_spec.periodCaptions.constFind(gBimReferencia);
    if (it == m_spec.periodCaptions.constEnd()) return;
    for (int i = 0; i < m_spec.periodLabels.size() && i < it->size(); ++i)
        setTextOf(m_byName.value(m_spec.periodLabels[i].toLower()), it->at(i));
}

bool TextBoxAnnex::loadRows(bool *found)
{
    const std::optional<demonstrativo::Folha> stored = m_spec.loadSheet ? m_spec.loadSheet(dbOrgao(), gBimReferencia, found)
                                                                         : m_spec.load(dbOrgao(), gBimReferencia, found);
    if (!stored) return false;
    // Every stored line goes into the sheet, shown where the window has its cells.
    for (int campo : stored->campos()) {
        const StatementLine *line = lineOf(campo);
        for (int c = 0; c < m_spec.fields.size() || c < m_cellsByCampo.value(campo).size(); ++c)
            if (!line || !line->loadedColumns || line->loadedColumns->contains(c))
                defineValor(campo, c, stored->valor(campo, c));
    }
    return true;
}

bool TextBoxAnnex::carryOver(const QString &previousKey)
{
    if (m_spec.carryOver) return m_spec.carryOver(*this, previousKey);
    return m_spec.carryForward(dbOrgao(), previousKey, gBimReferencia);
}

bool TextBoxAnnex::PreencheCampos()
{
    setCaptions();
    bool found = false;
    bool ok = loadRows(&found);
    if (ok && !found) {
        const QString previous = BimAnterior(gBimReferencia);
        if (!previous.isEmpty() && (m_spec.carryOver || !m_spec.carry.isEmpty()))
            ok = carryOver(previous) && loadRows(&found);
    }
    m_lida = ok;
    if (!ok) {
        m_falhaLeitura = Err();
        MostraErro(m_spec.loadError);
        return false;
    }
    if (m_spec.afterLoad) m_spec.afterLoad(*this);
    return true;
}

// --- Buttons -------------------------------------------------------------------------------

void TextBoxAnnex::cmdGravar_Click() { grava(); }

bool TextBoxAnnex::grava()
{
    // A sheet that could not be read is not what is stored: saving it would replace the stored
    // rows with what the boxes kept. The failure is told again and nothing is written.
    if (!m_lida) {
        Err() = m_falhaLeitura;
        MostraErro(m_spec.loadError);
        return false;
    }
    // A grid page's row being typed is taken first: a cell or a row refused there (the user was
    // told why) stores nothing.
    for (QWidget *pagina : std::as_const(m_paginasProprias))
        if (auto *grade = qobject_cast<DataGrid *>(pagina); grade && !grade->commitRow()) return false;
    if (m_spec.beforeSave) {
        const QString message = m_spec.beforeSave(*this);
        if (!message.isEmpty()) {
            msgBox(message);
            return false;
        }
    }
    if (m_spec.recomputeOnSave) totaliza();
    if (estourou()) {
        MostraMensagem(mensagemEstouro());
        return false;
    }
    {
        WaitCursor hourglass;
        // The stored lines as the boxes and labels stand; the cells that no box shows, and the
        // lines shown in a form of their own, as the sheet holds them.
        demonstrativo::Folha gravar;
        QList<int> linhas = m_spec.storedLines;
        for (const StatementLine &line : m_spec.lines)
            if (line.campo != 0 && line.stored && !linhas.contains(line.campo)) linhas << line.campo;
        bool ok = true;
        for (int campo : std::as_const(linhas)) {
            if (!ok) break;
            const StatementLine *line = lineOf(campo);
            const QList<QWidget *> cells = m_cellsByCampo.value(campo);
            for (int c = 0; c < m_spec.fields.size() || c < cells.size(); ++c) {
                if (!cells.value(c) || (line && line->shownAs)) {
                    gravar.define(campo, c, m_folha.valor(campo, c));
                    continue;
                }
                const QString text = textOf(cells.value(c)).trimmed();
                // An emptied box is stored as 0.
                const auto m = text.isEmpty() ? std::optional<Money>(Money{}) : Money::parse(text);
                if (!m) {
                    Err().set(QString::fromLatin1(kFailureSource), 13,
                              textos::ValorInvalido + u' ' + cells.value(c)->objectName());
                    ok = false;
                    break;
                }
                gravar.define(campo, c, *m);
                m_folha.define(campo, c, *m);
            }
        }
        ok = ok && (m_spec.saveSheet ? m_spec.saveSheet(dbOrgao(), gBimReferencia, gravar)
                                     : m_spec.save(dbOrgao(), gBimReferencia, gravar, linhas));
        if (!ok) {
            if (m_spec.saveFailed) m_spec.saveFailed();
            else MostraErro(m_spec.saveError);
            return false;
        }
    }
    // What was stored is read back into the boxes; when that fails its error is the last word,
    // never a success box after it.
    if (!PreencheCampos()) return false;
    m_retratoGravado = retrato();
    m_folhaGravada = m_folha;
    msgBox(QStringLiteral("Valores gravados com sucesso!"));
    return true;
}

QString TextBoxAnnex::mensagemEstouro() const
{
    const QList<QPair<int, int>> invalidas = m_folha.celulasInvalidas();
    if (invalidas.isEmpty()) return textos::ValorInvalido;
    // The line where the figure out of range comes in (typed, or gathered from another
    // statement) rather than the totals that follow from it; a total that leaves the range
    // from figures in range is named itself.
    const auto derivada = [this](int campo, int col) {
        for (const demonstrativo::Derivacao &d : m_spec.derivations)
            if (d.campo == campo && d.colunas.contains(col)) return true;
        const StatementLine *line = lineOf(campo);
        return line && col < line->cells.size() && bool(line->cells[col].formula);
    };
    int campo = invalidas.first().first;
    for (const auto &[c, col] : invalidas)
        if (!derivada(c, col)) {
            campo = c;
            break;
        }
    const StatementLine *line = lineOf(campo);
    QString caption = line ? line->caption.simplified() : QString();
    if (caption.isEmpty() && m_spec.captionOf) caption = m_spec.captionOf(campo).simplified();
    return demonstrativo::textoForaDaFaixa(caption.isEmpty() ? QString::number(campo) : caption);
}

QHash<QLineEdit *, QString> TextBoxAnnex::retrato() const
{
    QHash<QLineEdit *, QString> r;
    for (QLineEdit *box : m_ordem) r.insert(box, comoValor(box->text()));
    return r;
}

namespace {
// The same amounts in every cell (a cell never written reads 0).
bool mesmaFolha(const demonstrativo::Folha &a, const demonstrativo::Folha &b, int colunas)
{
    QList<int> campos = a.campos();
    campos << b.campos();
    for (int campo : std::as_const(campos))
        for (int c = 0; c < colunas; ++c)
            if (a.valor(campo, c) != b.valor(campo, c)) return false;
    return true;
}
} // namespace

// The typed boxes, and the sheet's cells that views other than the boxes edit (a grid).
QStringList TextBoxAnnex::tabelasMostradas() const
{
    QStringList tabelas = m_spec.otherTables;
    if (!m_spec.table.isEmpty()) tabelas.prepend(m_spec.table);
    return tabelas;
}

JanelaDeTabelas::Recarga TextBoxAnnex::recarregaTabelas()
{
    const bool descartou = alterada();
    if (!PreencheCampos()) return Recarga::Falhou;
    totaliza();
    m_retratoGravado = retrato();
    m_folhaGravada = m_folha;
    return descartou ? Recarga::Descartada : Recarga::Lida;
}

bool TextBoxAnnex::alterada() const
{
    // A grid page's row or cell being typed counts too.
    for (QWidget *pagina : m_paginasProprias)
        if (auto *grade = qobject_cast<DataGrid *>(pagina); grade && grade->hasTyping()) return true;
    return retrato() != m_retratoGravado || !mesmaFolha(m_folha, m_folhaGravada, int(m_spec.fields.size()));
}

void TextBoxAnnex::closeEvent(QCloseEvent *event)
{
    const bool obrigatorio = fechamentoObrigatorio(this);
    // The box being typed into stays as it is while the question is asked: it is left
    // (formatted, checked, its totals computed) only to be stored, so that what is stored agrees
    // with its totals. "Cancelar" leaves it as it was, its text and caret.
    QWidget *foco = isAncestorOf(QApplication::focusWidget()) ? QApplication::focusWidget() : focusWidget();
    auto *box = qobject_cast<QLineEdit *>(foco);
    const bool digitando = box && m_refs.contains(box) && box->isEnabled();
    const auto guarda = [&] { return (!digitando || leaveBox(box) || obrigatorio) && grava(); };
    if (alterada() && !podeFecharDigitado(this, guarda)) {
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

void TextBoxAnnex::cmdAjuda_Click() { MostraAjuda(m_spec.helpId); }

void TextBoxAnnex::cmdFechar_Click() { fechaJanela(this); }

} // namespace kova
