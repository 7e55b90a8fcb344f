/*
 * Runs the legislature-spending window for the reference bimester: five tabs of boxes that are
 * read from, and stored to, one row. The constructor builds tab 1 itself and tabs 2 to 5 through
 * montaAba, which fills each group's entry in grupos. PreencheCampos then loads the row, and
 * m_lido keeps a snapshot of digitado(), which temDigitacao compares against. Leaving a number box
 * is seen by the event filter: the box is reformatted, and a base, an expense or the population
 * recomputes limits. grava checks every number box again, computes the limits into the row and
 * stores it, and closeEvent offers to store unsaved typing.
 */
#include "frmAnexo24.h"

#include "Ajuda.h"
#include "AnnexWindow.h"
#include "Demonstrativo.h"
#include "Failure.h"
#include "Keys.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QCloseEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {
// A typed number: the Brazilian amount the text reads as.
std::optional<Money> numero(const QLineEdit *caixa) { return Money::parse(caixa->text().trimmed()); }

// A blank or unreadable text gives a default-constructed Money instead of no value, so registro
// and the limit computations never see an absent amount.
Money valor(const QLineEdit *caixa) { return numero(caixa).value_or(Money()); }
Money valor(const QLabel *rotulo) { return Money::parse(rotulo->text().trimmed()).value_or(Money()); }

// Shows a whole count, such as a population, through Money's formatter with no decimal places, so
// Money::parse reads it back the same way as an amount.
QString inteiro(qint64 n) { return Money::fromUnits(n).format(0, true); }

// A right-aligned number box; the text is what shows before any row is read, for example "0,00" in
// the limit groups.
QLineEdit *caixa(QWidget *pai, const QString &nome, const QString &texto = QString())
{
    auto *c = criaControle<QLineEdit>(pai, nome);
    c->setText(texto);
    c->setAlignment(Qt::AlignRight);
    c->setMinimumWidth(160);
    return c;
}

// A sunken, framed label for a computed value that the user cannot type into; registro reads it
// back through valor(const QLabel *).
QLabel *rotuloValor(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *l = criaControle<QLabel>(pai, nome);
    l->setText(texto);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    return l;
}
} // namespace

namespace {
// A tab's caption in two lines, broken at the space nearest its middle: the five captions
// side by side then fit a window narrower than a 1024-pixel screen, each shown whole.
QString emDuasLinhas(const QString &titulo)
{
    // Example: "2 - Despesas de Pessoal" has 23 characters, so meio is 11; its spaces at 1, 3, 12
    // and 15 lie 10, 8, 1 and 4 away, so the cut is at 12, giving "2 - Despesas" and "de Pessoal".
    const qsizetype meio = titulo.size() / 2;
    qsizetype corte = -1;
    for (qsizetype i = 0; i < titulo.size(); ++i)
        if (titulo[i] == u' ' && (corte < 0 || qAbs(i - meio) < qAbs(corte - meio))) corte = i;
    // A caption with no space stays on one line.
    if (corte < 0) return titulo;
    return titulo.left(corte) + u'\n' + titulo.mid(corte + 1);
}

// Tabs as tall as their captions' lines (the bar's own size counts one line only).
class BarraDuasLinhas : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize s = QTabBar::tabSizeHint(index);
        // One extra line spacing for each line break, because the base hint measures a single
        // line.
        s.rheight() += int(tabText(index).count(u'\n')) * fontMetrics().lineSpacing();
        return s;
    }
};

class AbasDuasLinhas : public QTabWidget {
public:
    // The bar is set in the constructor, before any tab is added, so every tab uses it.
    explicit AbasDuasLinhas(QWidget *parent) : QTabWidget(parent) { setTabBar(new BarraDuasLinhas(this)); }
};
} // namespace

frmAnexo24::frmAnexo24(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmAnexo24"));
    setWindowTitle(QStringLiteral("Anexo XXIV - Despesas do Poder Legislativo"));
    // Closing the window also destroys it, together with the boxes it owns.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    Tab19 = criaControle<AbasDuasLinhas>(this, QStringLiteral("Tab19"));
    layout->addWidget(Tab19, 1);

    // Tab 1: the councillors' individual pay.
    auto *pagina = new QWidget(Tab19);
    auto *grade = new QGridLayout(pagina);
    txtNumero_Habitantes = caixa(pagina, QStringLiteral("txtNumero_Habitantes"));
    txtNumero_Vereadores = caixa(pagina, QStringLiteral("txtNumero_Vereadores"));
    txtRemun_Vereadores = caixa(pagina, QStringLiteral("txtRemun_Vereadores"));
    txtRemun_Presidente = caixa(pagina, QStringLiteral("txtRemun_Presidente"));
    txtAto_Normativo = criaControle<QLineEdit>(pagina, QStringLiteral("txtAto_Normativo"));
    txtAto_Normativo->setMaxLength(255);
    const std::pair<const char *, QLineEdit *> linhas[] = {
        {"Nº de Habitantes do Município", txtNumero_Habitantes},
        {"Nº de Vereadores", txtNumero_Vereadores},
        {"Remuneração Individual dos Vereadores (R$)", txtRemun_Vereadores},
        {"Remuneração Presidente da Câmara (R$)", txtRemun_Presidente},
        {"Ato Normativo:", txtAto_Normativo},
    };
    int linha = 0;
    for (const auto &[texto, c] : linhas) {
        grade->addWidget(criaRotulo(pagina, QString::fromUtf8(texto), c), linha, 0);
        // Only the free-text normative act spans two columns; each number box takes one.
        grade->addWidget(c, linha++, 1, 1, c == txtAto_Normativo ? 2 : 1);
    }
    grade->addWidget(new QLabel(QStringLiteral("(Art. 29, Inciso VI, 'a' a 'f' CF)"), pagina), linha++, 0, 1, 3);
    grade->setRowStretch(linha, 1);
    grade->setColumnStretch(2, 1);
    Tab19->addTab(pagina, emDuasLinhas(QStringLiteral("1 - Remuneração Individual dos Vereadores")));

    // Tab 1 is already at index 0, so montaAba's insertTab(aba - 1) puts tabs 2 to 5 in their
    // numbered order.
    montaAba(2, QStringLiteral("2 - Despesas Gerais/Poder Legislativo"), QStringLiteral("(Art. 29-A Caput e Incisos I a IV, CF)"),
             anexo24::DG, QStringLiteral("DG"), QStringLiteral("Receitas Efetivas de Tributos e de Transferências (Exerc. Anterior)"),
             QStringLiteral("Despesas do Poder Legislativo (Exerc. Atual)"), QStringLiteral("Limite Legal"));
    montaAba(3, QStringLiteral("3 - Despesas de Pessoal"), QStringLiteral("(Art. 29-A § 1º, CF)"), anexo24::DP,
             QStringLiteral("DP"), QStringLiteral("Receita do Poder Legislativo (Duodécimos)"),
             QStringLiteral("Despesas com Folha de Pagamento"), QStringLiteral("Limite Legal:"));
    montaAba(4, QStringLiteral("4 - Remuneração Total dos Vereadores"), QStringLiteral("(Art. 29, VII, CF)"), anexo24::RTV,
             QStringLiteral("RTV"), QStringLiteral("Receita do Município (Exerc. Atual)"),
             QStringLiteral("Remuneração dos Vereadores (Exerc. Atual)"), QStringLiteral("Limite Legal"));
    montaAba(5, QStringLiteral("5 - Despesas Total com Pessoal"),
             QStringLiteral("(Art. 20, III, 'a', da Lei de Responsabilidade Fiscal)"), anexo24::DTP, QStringLiteral("DTP"),
             QStringLiteral("Total da Receita Corrente Líquida"), QStringLiteral("Despesas com Pessoal"),
             QStringLiteral("Limite Legal"));
    // montaAba creates the base and expense boxes without names, so each one is named here after
    // it exists.
    grupos[anexo24::DG].base->setObjectName(QStringLiteral("txtReceitas_Efetivas"));
    grupos[anexo24::DG].despesa->setObjectName(QStringLiteral("txtDespesas_Legislativo"));
    grupos[anexo24::DP].base->setObjectName(QStringLiteral("txtReceita_Legislativo"));
    grupos[anexo24::DP].despesa->setObjectName(QStringLiteral("txtDespesas_Folha_Pagto"));
    grupos[anexo24::RTV].base->setObjectName(QStringLiteral("txtReceita_Municipio"));
    grupos[anexo24::RTV].despesa->setObjectName(QStringLiteral("txtRemun_Total_Vereadores"));
    grupos[anexo24::DTP].base->setObjectName(QStringLiteral("txtTotal_Receita"));
    grupos[anexo24::DTP].despesa->setObjectName(QStringLiteral("txtDespesas_Pessoal"));

    const BotoesAnexo b = montaBotoes(layout, this, QStringLiteral("cmdGravar"), QStringLiteral("&Gravar"));
    cmdGravar = b.primeiro;
    cmdAjuda = b.ajuda;
    cmdFechar = b.fechar;
    connect(cmdGravar, &QPushButton::clicked, this, &frmAnexo24::cmdGravar_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, &frmAnexo24::cmdAjuda_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmAnexo24::cmdFechar_Click);

    // Only boxes whose leaving reformats them or moves a limit are filtered: the councillor count
    // is reformatted on every text change instead, and the normative act is free text.
    for (QLineEdit *c : {txtNumero_Habitantes, txtRemun_Vereadores, txtRemun_Presidente}) c->installEventFilter(this);
    for (const CaixasGrupo &g : grupos) {
        g.base->installEventFilter(this);
        g.despesa->installEventFilter(this);
    }
    connect(txtNumero_Vereadores, &QLineEdit::textChanged, this, &frmAnexo24::vereadoresMudou);

    // Every tab's caption shows whole: the window is as wide as the five tabs side by side.
    Tab19->setUsesScrollButtons(false);
    Tab19->setElideMode(Qt::ElideNone);
    // Starts at sizeHint, at least 760 by 400, so all five captions show side by side.
    resize(sizeHint());
    CentralizaAoMostrar(this);
    // When a row exists, PreencheCampos sets m_lido itself; this line also covers a bimester with
    // no row and a failed read, so a fresh window never counts as typed.
    PreencheCampos();
    m_lido = digitado();
    Tab19->setCurrentIndex(0);
}

void frmAnexo24::montaAba(int aba, const QString &titulo, const QString &nota, anexo24::Grupo g, const QString &prefixo,
                          const QString &rotuloBase, const QString &rotuloDespesa, const QString &rotuloLimite)
{
    auto *pagina = new QWidget(Tab19);
    auto *grade = new QGridLayout(pagina);
    // Taken by reference: the boxes and labels created below land in the window's grupos entry for
    // g.
    CaixasGrupo &grupo = grupos[g];
    grupo.base = caixa(pagina, QString(), QStringLiteral("0,00"));
    grupo.despesa = caixa(pagina, QString(), QStringLiteral("0,00"));
    grade->addWidget(criaRotulo(pagina, rotuloBase, grupo.base), 0, 0);
    grade->addWidget(grupo.base, 0, 1);
    grade->addWidget(criaRotulo(pagina, rotuloDespesa, grupo.despesa), 1, 0);
    grade->addWidget(grupo.despesa, 1, 1);

    auto *limite = new QGroupBox(rotuloLimite, pagina);
    auto *gl = new QGridLayout(limite);
    // The names come from the prefix, for example "lbDG_Limite_Legal_Perc" and
    // "lbDG_Limite_Legal".
    grupo.percentual = rotuloValor(limite, QStringLiteral("lb") + prefixo + QStringLiteral("_Limite_Legal_Perc"), QStringLiteral("0"));
    grupo.limite = rotuloValor(limite, QStringLiteral("lb") + prefixo + QStringLiteral("_Limite_Legal"), QStringLiteral("0,00"));
    gl->addWidget(new QLabel(QStringLiteral("Percentual"), limite), 0, 0);
    gl->addWidget(grupo.percentual, 1, 0);
    gl->addWidget(new QLabel(QStringLiteral("Valor (R$)"), limite), 0, 1);
    gl->addWidget(grupo.limite, 1, 1);
    auto *atingido = new QGroupBox(QStringLiteral("Limite Atingido"), pagina);
    auto *ga = new QGridLayout(atingido);
    grupo.atingido = caixa(atingido, QStringLiteral("txt") + prefixo + QStringLiteral("_Limite_Atingido_Perc"), QStringLiteral("0"));
    // Written only: shaded as every box that takes no typing.
    trancaCaixa(grupo.atingido);
    grupo.atingido->setMinimumWidth(120);
    ga->addWidget(new QLabel(QStringLiteral("Percentual"), atingido), 0, 0);
    ga->addWidget(grupo.atingido, 1, 0);
    auto *limites = new QHBoxLayout;
    limites->addWidget(limite);
    limites->addWidget(atingido);
    limites->addStretch(1);
    grade->addLayout(limites, 2, 0, 1, 3);
    grade->addWidget(new QLabel(nota, pagina), 3, 0, 1, 3);
    grade->setRowStretch(4, 1);
    grade->setColumnStretch(2, 1);
    Tab19->insertTab(aba - 1, pagina, emDuasLinhas(titulo));
}

QSize frmAnexo24::sizeHint() const { return QWidget::sizeHint().expandedTo(QSize(760, 400)); }

void frmAnexo24::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    txtNumero_Habitantes->setFocus();
}

JanelaDeTabelas::Recarga frmAnexo24::recarregaTabelas()
{
    // The boxes are compared before and after the reload: typing that the reload replaced is
    // reported as Descartada, and an untouched window as Lida.
    const bool digitou = temDigitacao();
    const QStringList antes = digitado();
    if (!PreencheCampos()) return Recarga::Falhou;
    // A bimester still without a row leaves the boxes as they were.
    return digitou && digitado() != antes ? Recarga::Descartada : Recarga::Lida;
}

bool frmAnexo24::PreencheCampos()
{
    bool ok = false;
    // ok reports whether the read worked; r is empty when the bimester has no row yet.
    const std::optional<anexo24::Registro> r = anexo24::carrega(dbOrgao(), gBimReferencia, &ok);
    if (!ok) {
        MostraFalhaNumerada();
        return false;
    }
    if (!r) return true; // a new bimester keeps the design texts
    txtAto_Normativo->setText(r->atoNormativo);
    txtNumero_Habitantes->setText(inteiro(r->habitantes));
    // The flag stops vereadoresMudou from reformatting text that was set here.
    m_formatando = true;
    txtNumero_Vereadores->setText(inteiro(r->vereadores));
    m_formatando = false;
    txtRemun_Vereadores->setText(r->remuneracaoVereadores.format());
    txtRemun_Presidente->setText(r->remuneracaoPresidente.format());
    // A row stored with no population keeps the percentage its limit was computed with.
    if (r->habitantes < 1) m_percentuais[anexo24::DG] = anexo24::percentualGuardado(*r);
    // Runs after the population is shown, because DefineLimites reads the percentages from that
    // box.
    DefineLimites();
    for (int g = 0; g < anexo24::kGrupos; ++g) {
        grupos[g].base->setText(r->grupos[g].base.format());
        grupos[g].despesa->setText(r->grupos[g].despesa.format());
    }
    // The stored limit values are shown as stored.
    mostraLimites(*r);
    // The snapshot is taken after every box is filled, so a freshly read row counts as untyped.
    m_lido = digitado();
    return true;
}

void frmAnexo24::mostraLimites(const anexo24::Registro &r)
{
    for (int g = 0; g < anexo24::kGrupos; ++g) {
        grupos[g].limite->setText(r.grupos[g].limite.format());
        // The reached percentage comes from the base and expense boxes, which PreencheCampos and
        // grava fill before calling here.
        CalculaLimiteAtingido(anexo24::Grupo(g));
    }
}

void frmAnexo24::DefineLimites()
{
    // The population as a whole count: the fraction is dropped, so "12.345,67" counts as 12345.
    const qint64 n = valor(txtNumero_Habitantes).raw() / Money::Scale;
    for (int g = 0; g < anexo24::kGrupos; ++g) {
        // The group's current percentage goes to anexo24::percentual together with the population,
        // and the result replaces it.
        m_percentuais[g] = anexo24::percentual(anexo24::Grupo(g), n, m_percentuais[g]);
        grupos[g].percentual->setText(QString::number(m_percentuais[g]) + u'%');
    }
}

void frmAnexo24::CalculaLimite(anexo24::Grupo g)
{
    // Uses the typed base and the percentage the window holds, not any stored limit.
    grupos[g].limite->setText(anexo24::limiteLegal(valor(grupos[g].base), m_percentuais[g]).format());
}

void frmAnexo24::CalculaLimiteAtingido(anexo24::Grupo g)
{
    // The expense's share of the base, from anexo24::limiteAtingido, as text.
    grupos[g].atingido->setText(anexo24::textoPercentual(anexo24::limiteAtingido(valor(grupos[g].despesa), valor(grupos[g].base))));
}

bool frmAnexo24::recusaForaDaFaixa(QLineEdit *c)
{
    // Only a text too large to hold is refused; a text that is no number passes and is later shown
    // as zero.
    if (!Money::outOfRange(c->text().trimmed())) return false;
    // The line by the box's label, as the window shows it.
    QString linha = c->objectName();
    // Looks for the label whose buddy is this box and removes its '&' mnemonic and a trailing
    // colon, so "Ato Normativo:" names the line "Ato Normativo"; with no such label the object
    // name is used.
    for (const QLabel *l : findChildren<QLabel *>())
        if (l->buddy() == c) {
            linha = l->text().remove(u'&').simplified();
            if (linha.endsWith(u':')) linha.chop(1);
            break;
        }
    MostraMensagem(demonstrativo::textoForaDaFaixa(linha));
    // Deferred to the event loop, so the focus change already under way cannot take the keys back;
    // with c as the context object the call is dropped if the box is destroyed first.
    QTimer::singleShot(0, c, [this, c] {
        for (int i = 0; i < Tab19->count(); ++i)
            if (Tab19->widget(i)->isAncestorOf(c)) Tab19->setCurrentIndex(i);
        c->setFocus();
    });
    return true;
}

bool frmAnexo24::saiDaCaixa(QLineEdit *c)
{
    // A refused box keeps its text as typed, and nothing is recomputed.
    if (recusaForaDaFaixa(c)) return false;
    const std::optional<Money> n = numero(c);
    if (c == txtNumero_Habitantes) {
        // An unreadable population becomes "0", and DefineLimites then works from 0 inhabitants.
        c->setText(n ? n->format(0, true) : QStringLiteral("0"));
        DefineLimites();
        // The general-expense limit follows the new band at once.
        CalculaLimite(anexo24::DG);
        CalculaLimiteAtingido(anexo24::DG);
        return true;
    }
    if (c == txtRemun_Vereadores || c == txtRemun_Presidente) {
        c->setText(n ? n->format() : QStringLiteral("0"));
        return true;
    }
    // Finds the group that owns the box; the base and the expense each move that group's limit and
    // reached percentage.
    for (int g = 0; g < anexo24::kGrupos; ++g) {
        if (c != grupos[g].base && c != grupos[g].despesa) continue;
        // A text that is no number: "0,00" in a base and in the legislature's expense, "0" in
        // the other expenses.
        const bool zeroComCentavos = c == grupos[g].base || g == anexo24::DG;
        // Example: "abc" in any base or in the general expense becomes "0,00", and in the
        // personnel expense it becomes "0".
        c->setText(n ? n->format() : (zeroComCentavos ? QStringLiteral("0,00") : QStringLiteral("0")));
        CalculaLimite(anexo24::Grupo(g));
        CalculaLimiteAtingido(anexo24::Grupo(g));
        return true;
    }
    return true;
}

void frmAnexo24::vereadoresMudou()
{
    // Setting the text below emits textChanged again; the flag makes that second call return at
    // once.
    if (m_formatando) return;
    // A number the program cannot hold stays as typed, to be refused by the save.
    if (Money::outOfRange(txtNumero_Vereadores->text().trimmed())) return;
    const std::optional<Money> n = numero(txtNumero_Vereadores);
    const QString texto = n ? n->format(0, true) : QStringLiteral("0");
    // Text that is already formatted is left alone, which stops the loop and leaves the caret
    // where it is.
    if (texto == txtNumero_Vereadores->text()) return;
    m_formatando = true;
    txtNumero_Vereadores->setText(texto);
    m_formatando = false;
}

bool frmAnexo24::eventFilter(QObject *o, QEvent *e)
{
    auto *c = qobject_cast<QLineEdit *>(o);
    // Only focus events of line edits are handled; every event is still passed on to QWidget.
    if (!c || (e->type() != QEvent::FocusOut && e->type() != QEvent::FocusIn)) return QWidget::eventFilter(o, e);
    // A window brought up over this one (the close's question, a message) or a menu takes the
    // keys for a while: the box is neither left nor entered again, and keeps its text and caret.
    if (keysLent(*static_cast<QFocusEvent *>(e))) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::FocusOut) {
        const BoxesAfterFocusChange boxes;
        saiDaCaixa(c);
    } else {
        // Entering a box selects its text, so typing replaces the old figure.
        SelecionaTexto(c);
    }
    return QWidget::eventFilter(o, e);
}

QStringList frmAnexo24::digitado() const
{
    const anexo24::Registro r = registro();
    // Values instead of raw text: "1000" and "1.000" compare equal once parsed, so reformatting
    // alone does not count as typing.
    QStringList v{QString::number(r.habitantes), QString::number(r.vereadores), r.remuneracaoVereadores.format(),
                  r.remuneracaoPresidente.format(), r.atoNormativo};
    // The limit labels are left out because they are computed, never typed.
    for (const anexo24::Limite &g : r.grupos) v << g.base.format() << g.despesa.format();
    return v;
}

anexo24::Registro frmAnexo24::registro() const
{
    anexo24::Registro r;
    r.habitantes = valor(txtNumero_Habitantes).raw() / Money::Scale;
    r.vereadores = valor(txtNumero_Vereadores).raw() / Money::Scale;
    r.remuneracaoVereadores = valor(txtRemun_Vereadores);
    r.remuneracaoPresidente = valor(txtRemun_Presidente);
    r.atoNormativo = txtAto_Normativo->text();
    for (int g = 0; g < anexo24::kGrupos; ++g) {
        r.grupos[g].base = valor(grupos[g].base);
        r.grupos[g].despesa = valor(grupos[g].despesa);
        // The limit is read from its label's text, which is what the window shows.
        r.grupos[g].limite = valor(grupos[g].limite);
    }
    return r;
}

void frmAnexo24::cmdGravar_Click() { grava(); }

bool frmAnexo24::grava()
{
    // A box still being typed into (a shortcut keeps the focus there) is left first; a number
    // that the program cannot hold, there or in any box, stores nothing.
    if (auto *c = qobject_cast<QLineEdit *>(focusWidget()); c && c != txtAto_Normativo && c != txtNumero_Vereadores && !saiDaCaixa(c))
        return false;
    QList<QLineEdit *> numeros{txtNumero_Habitantes, txtNumero_Vereadores, txtRemun_Vereadores, txtRemun_Presidente};
    for (const CaixasGrupo &g : grupos) numeros << g.base << g.despesa;
    // Stops at the first box holding a text too large to hold, and its tab is brought forward.
    for (QLineEdit *c : std::as_const(numeros))
        if (recusaForaDaFaixa(c)) return false;
    // With no population the general expense keeps the percentage the window shows: what is
    // stored is what the window shows.
    anexo24::Registro r = registro();
    // The limits are computed into r from its bases, using the general-expense percentage the
    // window holds.
    anexo24::calculaLimites(r, m_percentuais[anexo24::DG]);
    // Example: a general-expense base of 0,00 gives a zero limit, and the row is refused before
    // anything is stored.
    if (r.grupos[anexo24::DG].limite.isZero()) {
        msgBox(QStringLiteral("Valor do Limite Legal em Despesas Gerais está zerado!"));
        return false;
    }
    if (!anexo24::grava(dbOrgao(), gBimReferencia, r, m_percentuais[anexo24::DG])) {
        MostraFalhaNumerada();
        return false;
    }
    // After a save, the boxes show the row as stored, and the new snapshot makes temDigitacao
    // false.
    txtAto_Normativo->setText(r.atoNormativo);
    DefineLimites();
    mostraLimites(r);
    m_lido = digitado();
    msgBox(QStringLiteral("Registro gravado com sucesso!"));
    return true;
}

void frmAnexo24::closeEvent(QCloseEvent *e)
{
    // Typed figures not yet stored are not dropped without a word: as every statement window,
    // the window asks whether to store them (Yes, No, Cancel; only Yes or No when the main
    // window must close it). A refused save keeps the window open.
    if (temDigitacao() && !podeFecharDigitado(this, [this] { return grava(); })) {
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

void frmAnexo24::cmdAjuda_Click() { MostraAjuda(2400); }

void frmAnexo24::cmdFechar_Click() { fechaJanela(this); }

} // namespace kova
