/*
 * Lists the body's bimesters in a grid and opens, closes or reopens them through the movimento
 * functions. Each row keeps its period key in the Bimestre cell's UserRole, and that key is what
 * every action works on; the shown text is only the formatted form. Moving the current row shifts
 * the ">" marker and loads the row's dates and stored reopening reason into the boxes below. After
 * each action the grid is read again and the affected period is selected. done() then brings the
 * rest of the program in line with whatever period is current.
 */
#include "frmControleMov.h"

#include "Ajuda.h"
#include "ControleMovimento.h"
#include "Database.h"
#include "Environment.h"
#include "InputMask.h"
#include "Messages.h"
#include "Principal.h"
#include "Responsaveis.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "Ui.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QVBoxLayout>
#include <utility>

namespace kova {

namespace {
using movimento::kFechado;

// Grid column indexes, in the order of the header labels set in the constructor.
enum Coluna { ColMarcador, ColBimestre, ColAbertura, ColSituacao, ColFechamento, ColReabertura };
// The period key of a row, kept beside its shown form.
constexpr int kChaveRole = Qt::UserRole;

// Today's date as an ISO string, stored as the opening, closing or reopening date.
QString hojeIso() { return today().toString(Qt::ISODate); }

// The error text of each copy of a responsible person.
QString textoErroCopia(Responsavel r)
{
    // Contabilidade has no text of its own and gets the generic message.
    switch (r) {
    case Responsavel::Informacao: return QStringLiteral("Erro ao tentar realizar Importação Responsável por Informação.");
    case Responsavel::Preenchimento: return QStringLiteral("Erro ao tentar realizar Importação do Responsável por Preenchimento.");
    case Responsavel::Contabilidade: break;
    }
    return QStringLiteral("Erro ao tentar realizar Importação.");
}

// These date boxes only show the selected row's dates; they are masked and read-only.
QLineEdit *caixaData(QWidget *pai, const QString &nome)
{
    auto *caixa = criaControle<QLineEdit>(pai, nome);
    applyInputMask(caixa, QStringLiteral("##/##/####"));
    caixa->setReadOnly(true);
    return caixa;
}
} // namespace

// The hint asks for a fixed-size dialog, so the window keeps the size adjustSize gives it.
frmControleMov::frmControleMov(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmControleMov"));
    setWindowTitle(QStringLiteral("Controle de Movimento"));
    auto *layout = new QVBoxLayout(this);

    Grid = criaControle<QTableWidget>(this, QStringLiteral("Grid"));
    Grid->setColumnCount(6);
    Grid->setHorizontalHeaderLabels({QString(), QStringLiteral("Bimestre"), QStringLiteral("Data Abertura"),
                                     QStringLiteral("Situação"), QStringLiteral("Data Fechamento"),
                                     QStringLiteral("Data Reabertura")});
    Grid->verticalHeader()->setVisible(false);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    listaSoDeLeitura(Grid);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // Default widths in twips, one per column; the first, narrow one holds the ">" marker.
    const int larguras[] = {200, 1000, 1200, 1300, 1400, 1300};
    int largura = 0;
    for (int c = 0; c < 6; ++c) {
        // The captions stay readable whatever the font.
        const int w = std::max(twips(larguras[c]), Grid->horizontalHeader()->sectionSizeHint(c));
        Grid->setColumnWidth(c, w);
        largura += w;
    }
    // Leaves room beyond the summed column widths so that all six columns show without scrolling.
    Grid->setMinimumWidth(largura + 24);
    layout->addWidget(Grid);

    auto *datas = new QGridLayout;
    txtDtAbertura = caixaData(this, QStringLiteral("txtDtAbertura"));
    txtDtFechamento = caixaData(this, QStringLiteral("txtDtFechamento"));
    txtDtReabertura = caixaData(this, QStringLiteral("txtDtReabertura"));
    datas->addWidget(criaRotulo(this, QStringLiteral("Data Abertura:"), txtDtAbertura), 0, 0);
    datas->addWidget(txtDtAbertura, 1, 0);
    datas->addWidget(criaRotulo(this, QStringLiteral("Data Fechamento:"), txtDtFechamento), 0, 1);
    datas->addWidget(txtDtFechamento, 1, 1);
    datas->addWidget(criaRotulo(this, QStringLiteral("Data Reabertura:"), txtDtReabertura), 0, 2);
    datas->addWidget(txtDtReabertura, 1, 2);
    layout->addLayout(datas);

    txtMotivo = criaControle<QPlainTextEdit>(this, QStringLiteral("txtMotivo"));
    txtMotivo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMotivo->setTabChangesFocus(true);
    txtMotivo->setFixedHeight(70);
    layout->addWidget(criaRotulo(this, QStringLiteral("&Motivo para Reabertura do Movimento:"), txtMotivo));
    layout->addWidget(txtMotivo);

    auto *botoes = new QHBoxLayout;
    cmdNovo = criaBotao(this, QStringLiteral("cmdNovo"), QStringLiteral("&Novo Movimento"));
    cmdReabrir = criaBotao(this, QStringLiteral("cmdReabrir"), QStringLiteral("&Reabrir Movimento"));
    cmdFecharMov = criaBotao(this, QStringLiteral("cmdFecharMov"), QStringLiteral("Fe&char Movimento"));
    cmdAjuda = criaBotao(this, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    for (QPushButton *b : {cmdNovo, cmdReabrir, cmdFecharMov}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdFechar);
    layout->addLayout(botoes);

    connect(cmdNovo, &QPushButton::clicked, this, &frmControleMov::NovoMovimento);
    connect(cmdReabrir, &QPushButton::clicked, this, &frmControleMov::ReabreMovimento);
    connect(cmdFecharMov, &QPushButton::clicked, this, &frmControleMov::FechaMovimento);
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(554); });
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    // Only a change of row refreshes the boxes; moving between cells of the same row does not.
    connect(Grid, &QTableWidget::currentCellChanged, this, [this](int linha, int, int anterior, int) {
        if (linha == anterior) return;
        moveMarcador(linha);
        MostraLinhaSelecionada();
    });
    // Clicking the current row reads its reason from the database again, which discards text typed
    // into the reason box.
    connect(Grid, &QTableWidget::cellClicked, this, [this] { MostraLinhaSelecionada(); });

    // Remembered so that done() can tell whether an action here made another period current.
    m_bimInicial = gBimReferencia;
    PreencheGrid();
    // No key matches an empty string, so the first row is selected.
    selecionaPeriodo(QString());
    adjustSize();
    CentralizaForm(this);
}

void frmControleMov::PreencheGrid()
{
    // Blocked so that rebuilding the grid does not fire currentCellChanged against half-filled
    // rows.
    const QSignalBlocker bloqueio(Grid);
    Grid->clearContents();
    // One empty row is left when the list fails or is empty. Code that reads the grid treats a
    // blank first row as "no bimesters".
    Grid->setRowCount(1);
    // An empty optional means the read failed; the failure is reported and the grid keeps its
    // single blank row.
    const std::optional<QList<movimento::Bimestre>> lista = movimento::bimestres(dbOrgao());
    if (!lista) {
        MostraFalhaDescricao();
        return;
    }
    int linha = 0;
    for (const movimento::Bimestre &b : *lista) {
        // The grid grows one row per bimester; on the first pass the count of 1 stays as it is.
        Grid->setRowCount(linha + 1);
        auto *periodo = new QTableWidgetItem(FormataPeriodo(b.chave));
        periodo->setData(kChaveRole, b.chave);
        Grid->setItem(linha, ColMarcador, new QTableWidgetItem);
        Grid->setItem(linha, ColBimestre, periodo);
        Grid->setItem(linha, ColAbertura, new QTableWidgetItem(DataParaTela(b.abertura)));
        Grid->setItem(linha, ColSituacao, new QTableWidgetItem(b.situacao));
        Grid->setItem(linha, ColFechamento, new QTableWidgetItem(DataParaTela(b.fechamento)));
        Grid->setItem(linha, ColReabertura, new QTableWidgetItem(DataParaTela(b.reabertura)));
        ++linha;
    }
}

int frmControleMov::linhaDoPeriodo(const QString &bimReferencia) const
{
    // Compares the stored key, not the formatted text shown in the cell.
    for (int r = 0; r < Grid->rowCount(); ++r)
        if (const QTableWidgetItem *it = Grid->item(r, ColBimestre); it && it->data(kChaveRole).toString() == bimReferencia)
            return r;
    return -1;
}

void frmControleMov::selecionaPeriodo(const QString &bimReferencia)
{
    // A period that is not listed falls back to the first row.
    const int linha = std::max(0, linhaDoPeriodo(bimReferencia));
    {
        // The signal is blocked while the row changes, and the marker and boxes are then updated
        // here. That way the refresh happens exactly once, even when the row did not change.
        const QSignalBlocker bloqueio(Grid);
        Grid->setCurrentCell(linha, ColBimestre);
    }
    moveMarcador(linha);
    MostraLinhaSelecionada();
}

void frmControleMov::moveMarcador(int linha)
{
    // Writes ">" in the given row's marker cell and clears the others, creating the cell where the
    // grid has none.
    if (linha < 0 || linha >= Grid->rowCount()) return;
    for (int r = 0; r < Grid->rowCount(); ++r) {
        if (QTableWidgetItem *it = Grid->item(r, ColMarcador))
            it->setText(r == linha ? QStringLiteral(">") : QString());
        else if (r == linha)
            Grid->setItem(r, ColMarcador, new QTableWidgetItem(QStringLiteral(">")));
    }
}

bool frmControleMov::linhaAtual(QString *chave, QString *situacao) const
{
    const int linha = Grid->currentRow();
    if (linha < 0) return false;
    const QTableWidgetItem *periodo = Grid->item(linha, ColBimestre);
    // The blank placeholder row has no key, so it counts as no selection.
    if (!periodo || periodo->data(kChaveRole).toString().isEmpty()) return false;
    *chave = periodo->data(kChaveRole).toString();
    const QTableWidgetItem *sit = Grid->item(linha, ColSituacao);
    *situacao = sit ? sit->text() : QString();
    return true;
}

void frmControleMov::MostraLinhaSelecionada()
{
    // Row 0 with no text is the placeholder of an empty grid; the boxes are then left as they
    // were.
    const QTableWidgetItem *primeira = Grid->item(0, ColBimestre);
    if (!primeira || primeira->text().isEmpty()) return; // the table is empty
    const int linha = Grid->currentRow();
    if (linha < 0) return;
    auto celula = [&](int coluna) {
        const QTableWidgetItem *it = Grid->item(linha, coluna);
        return it ? it->text() : QString();
    };
    txtDtAbertura->setText(celula(ColAbertura));
    txtDtFechamento->setText(celula(ColFechamento));
    txtDtReabertura->setText(celula(ColReabertura));
    QString chave, situacao;
    if (!linhaAtual(&chave, &situacao)) return;
    // The reason is read from the database each time the row is shown, not from the grid.
    const std::optional<QString> motivo = movimento::motivoReabertura(dbOrgao(), chave);
    if (!motivo) {
        MostraFalhaDescricao();
        return;
    }
    txtMotivo->setPlainText(*motivo);
}

void frmControleMov::mostraFalhasDasCopias(const movimento::FalhasDasCopias &falhas)
{
    // Each failed copy is put into Err() just before its own error box, so every box goes with its
    // own failure.
    for (const auto &[responsavel, falha] : falhas) {
        Err() = falha;
        MostraErro(textoErroCopia(responsavel));
    }
}

void frmControleMov::NovoMovimento()
{
    const QString ano = QString::fromLatin1(kAnoColeta);
    // An empty optional is a read failure; any value, even one for an empty table, goes on to
    // proximoBimestre.
    const std::optional<QString> ultimo = movimento::maiorBimestre(dbOrgao());
    if (!ultimo) {
        MostraFalhaDescricao(MsgIcon::Information);
        return;
    }
    // No value means the collection year's last bimester already exists.
    const std::optional<QString> novo = movimento::proximoBimestre(*ultimo, ano);
    if (!novo) {
        MostraMensagem(QStringLiteral("O último Bimestre de 2004 (06/2004) já foi criado."));
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma abertura do novo movimento (") + FormataPeriodo(*novo) + QStringLiteral(") ?"),
                  QStringLiteral("Novo Movimento")))
        return;
    // Checked after the question: only one bimester may be open at a time.
    const std::optional<bool> aberto = movimento::existeAberto(dbOrgao());
    if (!aberto) {
        MostraFalhaDescricao(MsgIcon::Information);
        return;
    }
    if (*aberto) {
        msgBox(QStringLiteral("Impossível abrir novo movimento: \nExiste bimestre em Aberto. Após a confirmação dos "
                              "dados, feche-o, e então abra o novo movimento."),
               kTituloErro, MsgIcon::Information);
        return;
    }
    movimento::FalhasDasCopias falhasDasCopias;
    // The copies of responsible persons can fail without failing the opening; such failures are
    // collected and shown after the success steps.
    if (!movimento::abre(dbOrgao(), *novo, hojeIso(), &falhasDasCopias)) {
        MostraFalhaDescricao(MsgIcon::Information);
        return;
    }
    // The new bimester becomes the program's current period before the copy failures are shown.
    DefinePeriodo(*novo);
    mostraFalhasDasCopias(falhasDasCopias);
    msgBox(QStringLiteral("O novo bimestre ") + FormataPeriodo(*novo) + QStringLiteral(" foi aberto com sucesso."),
           kTituloColeta, MsgIcon::Information);
    PreencheGrid();
    selecionaPeriodo(*novo);
}

// Three outcomes of movimento::fecha or movimento::reabre: an empty optional is a failure, true
// means the row was updated, and false means no row had that key.
bool frmControleMov::bimestreAtualizado(std::optional<bool> feito, const QString &chave)
{
    if (!feito) {
        MostraFalhaDescricao();
        return false;
    }
    if (*feito) return true;
    // The row went away behind the window's back: nothing is reported as done.
    Err().set(QString::fromLatin1(kFailureSource), 3021,
              QStringLiteral("O bimestre %1 não foi encontrado.").arg(FormataPeriodo(chave)));
    MostraFalhaDescricao();
    PreencheGrid();
    selecionaPeriodo(chave);
    return false;
}

// The confirmation comes before the check for an already-closed bimester, so the user can be asked
// and then refused.
void frmControleMov::FechaMovimento()
{
    QString chave, situacao;
    if (!linhaAtual(&chave, &situacao)) {
        msgBox(QStringLiteral("Impossível fechar: \nNenhum bimestre selecionado."), kTituloErro, MsgIcon::Information);
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma fechamento do bimestre ") + FormataPeriodo(chave) + QStringLiteral(" ?"),
                  QStringLiteral("Fechar Movimento")))
        return;
    if (situacao == kFechado) {
        msgBox(QStringLiteral("Impossível fechar: \nO movimento já se encontra fechado."), kTituloErro,
               MsgIcon::Information);
        return;
    }
    if (!bimestreAtualizado(movimento::fecha(dbOrgao(), chave, hojeIso()), chave)) return;
    // Nothing may be written under the closed bimester: no annex window goes on with it, and the
    // program goes on with the bimester the start would take (the earliest one not closed) once
    // this window closes, or stays on this one when none is open.
    if (chave == gBimReferencia) {
        // The annex windows are closed for good, with no chance to refuse. m_atualFechado tells
        // done() to move the program to another period.
        FechaJanelasAnexos();
        m_atualFechado = true;
    }
    msgBox(QStringLiteral("Fechamento efetuado com sucesso."), kTituloColeta, MsgIcon::Information);
    PreencheGrid();
    selecionaPeriodo(chave);
}

void frmControleMov::ReabreMovimento()
{
    QString chave, situacao;
    if (!linhaAtual(&chave, &situacao)) {
        msgBox(QStringLiteral("Impossível reabrir: \nNenhum bimestre selecionado."), kTituloErro, MsgIcon::Information);
        return;
    }
    // The key's first four characters must equal the collection year. A bimester of any other year
    // cannot be reopened.
    if (chave.left(4) != QString::fromLatin1(kAnoColeta)) {
        MostraMensagem(QStringLiteral("Impossível reabrir: \nAno do Bimestre Diferente de 2004."));
        return;
    }
    if (!askYesNo(QStringLiteral("Confirma reabertura do bimestre ") + FormataPeriodo(chave) + QStringLiteral(" ?"),
                  QStringLiteral("Reabrir Movimento")))
        return;
    if (situacao != kFechado) {
        msgBox(QStringLiteral("Impossível reabrir: \nO movimento já se encontra aberto."), kTituloErro, MsgIcon::Warning);
        return;
    }
    const QString motivo = txtMotivo->toPlainText();
    // A reason made only of spaces counts as empty.
    if (motivo.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Impossível reabrir: \nO motivo de reabertura deve ser informado."), kTituloErro,
               MsgIcon::Warning);
        return;
    }
    // The latest open bimester, compared by reaberturaPermitida with the one being reopened.
    const std::optional<QString> aberto = movimento::maiorAberto(dbOrgao());
    if (!aberto) {
        MostraFalhaDescricao();
        return;
    }
    if (!movimento::reaberturaPermitida(chave, *aberto)) {
        msgBox(QStringLiteral("Impossível reabrir: \nJá existe(m) movimento(s) anterior(es) em aberto."), kTituloErro,
               MsgIcon::Information);
        return;
    }
    // The reopening and the copies of the responsible persons are stored together.
    movimento::FalhasDasCopias falhasDasCopias;
    if (!bimestreAtualizado(movimento::reabre(dbOrgao(), chave, hojeIso(), motivo, &falhasDasCopias), chave)) return;
    // The reopened bimester becomes the program's current period.
    DefinePeriodo(chave);
    mostraFalhasDasCopias(falhasDasCopias);
    msgBox(QStringLiteral("Reabertura efetuada com sucesso.\nApós correção dos dados, faça nova geração do disquete "
                          "para o VKT."),
           kTituloColeta, MsgIcon::Information);
    PreencheGrid();
    selecionaPeriodo(chave);
}

void frmControleMov::done(int r)
{
    // The dialog closes first; the program's period is then synced from the closed window.
    QDialog::done(r);
    // Reset, so that a reopened dialog starts without a pending close.
    const bool atualFechado = std::exchange(m_atualFechado, false);
    // Nothing changed the period and nothing current was closed: there is nothing to update.
    if (gBimReferencia == m_bimInicial) {
        if (!atualFechado) return;
        // The current bimester was closed and no other is open to go on with: the program stays on
        // it, as closing any bimester leaves it, with its title (its annex windows were closed, and
        // nothing is written under a closed key).
        if (movimento::existeAberto(dbOrgao()) == std::optional<bool>(false)) return;
    }
    // Another period is current, or the current one was closed while another is open: the
    // due-annex window takes the current period again from the table (the earliest bimester not
    // closed), and the due annexes and the menus follow it.
    MostraAnexosDoBimestre();
    m_bimInicial = gBimReferencia;
    HabilitaMenu();
}

} // namespace kova
