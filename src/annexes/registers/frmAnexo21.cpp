/*
 * Builds the Annex XXI register: a master grid of agreements keyed by process number and expense
 * element, and one detail grid of amendments bound to the selected agreement by both keys. The
 * specs are plain data handed to RegisterWindow through definicao(). Behaviour enters through
 * callbacks: confereElemento when a cell changes, abreTexto from the amendment cell's button, and
 * cabecalhoProcesso for the detail's header label. abreTexto opens frmAnexo21_AditivosTexto, which
 * loads the stored amendment text, caps it at kTamanhoTermo characters and refuses apostrophes.
 * The text reaches the cell only when the window is accepted for a row of the current bimester.
 */
#include "frmAnexo21.h"

#include "Anexo21Dados.h"
#include "Database.h"
#include "Desktop.h"
#include "ElementoDespesa.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {
using C = GridAnnexColumn;
using enum frmAnexo21::ColunaConvenio;
using enum frmAnexo21::ColunaAditivo;

// Bounds both the Termo_Aditivo column's maximum length and the text window's box, so the two
// limits stay equal.
constexpr int kTamanhoTermo = 4000;
const QString kPressioneEsc = QStringLiteral("\n Pressione 'Esc' para cancelar!");

// The process number, expense element and amendment number columns share this builder, so they all
// get the same chave, novaLinha and grey-style settings.
C chave(const QString &caption, int width, int max, const QString &field)
{
    return C::texto(caption, width, max, field).chave().novaLinha().estilo(textos::EstiloCinza);
}

// The parts of a changed expense element are looked up; the last one missing from its
// catalogue is told (the cell keeps what was typed).
void confereElemento(GridAnnex &, GridRow &row, int col)
{
    // Other columns, and an emptied element cell, pass without any lookup.
    if (col != ElementoDespesa || row.blank(col)) return;
    const std::optional<std::array<bool, 4>> validas = despesa::partesValidas(dbOrgao(), row.text(col));
    // When partesValidas gives no result at all, the numbered failure is shown instead of a
    // message about the parts.
    if (!validas) {
        MostraFalhaNumerada();
        return;
    }
    const QString parte = despesa::parteInvalida(*validas);
    // An empty string from parteInvalida means every part was found, and nothing is shown.
    if (!parte.isEmpty()) msgBox(parte + u'\n' + kPressioneEsc);
}

RegisterGridSpec convenios()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridAnexo21");
    s.table = QStringLiteral("tabAnexo21Movimento");
    s.periodColumn = Bim;
    s.columns = {
        C::texto(QStringLiteral("bimestre"), 0, 15, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        chave(QStringLiteral("Nº/Ano Processo"), 1500, 15, QStringLiteral("Numero_Processo")),
        chave(QStringLiteral("Elem. Despesa"), 1000, 6, QStringLiteral("Elemento_Despesa")).botao(),
        C::texto(QStringLiteral("Orgãos Convenientes."), 2000, 15, QStringLiteral("Orgaos_Convenientes")),
        C::valor(QStringLiteral("Valor"), 2000, 15, QStringLiteral("Valor")),
        C::texto(QStringLiteral("Fonte Recursos"), 2000, 3, QStringLiteral("Fonte_Recurso")).alinhamento(Qt::AlignCenter),
        C::texto(QStringLiteral("Objetivo"), 3000, 100, QStringLiteral("Objetivo")),
        C::data(QStringLiteral("Vigência"), 2000, QStringLiteral("Vigencia")),
        C::data(QStringLiteral("Data Prev.PC"), 2000, QStringLiteral("Data_Prevista_PC")),
        C::texto(QStringLiteral("Observação."), 3000, 50, QStringLiteral("Observacao")),
    };
    s.orderBy = QStringLiteral("m.Numero_Processo, m.Elemento_Despesa");
    // Three frozen columns: the hidden bimester plus the two key columns stay in place while the
    // grid scrolls sideways.
    s.frozenColumns = 3;
    s.cellChanged = confereElemento;
    // The element column is marked .botao(); this entry ties that column to the frmAnexo1D_Codigo
    // picker.
    r.pickers = {{ElementoDespesa, QStringLiteral("frmAnexo1D_Codigo")}};
    r.invalidDate = QStringLiteral("Data Invalida.\n") + kPressioneEsc;
    r.questionFirst = true;
    // Checks tabAnexo21Aditivos for rows matching both this agreement's Numero_Processo and
    // Elemento_Despesa, and shows the message when any exist.
    r.guards = {{QStringLiteral("tabAnexo21Aditivos"), QStringLiteral("Numero_Processo"), NumeroProcesso, true,
                 QStringLiteral("Exitem Aditivos referetes ao registro."), false, {},
                 {{QStringLiteral("Elemento_Despesa"), ElementoDespesa}}}};
    return r;
}

// The amendment-text window of the row's amendment; "&Gravar" puts its text into the cell. An
// amendment of an earlier bimester is only read.
void abreTexto(GridAnnex &a, GridRow &row, int col)
{
    auto &g = static_cast<RegisterGrid &>(a);
    // Set to the row's amendment number before the window opens; the same value is also passed to
    // it as numero.
    gValorAuxiliar = row.text(NumeroAditivo);
    const bool anterior = g.linhaAnterior(row.row());
    // An earlier row keeps its own bimester, so its stored text is read. For example, a row of
    // bimester 1 viewed during bimester 3 is read with "1" and opened read-only. A current row
    // uses gBimReferencia.
    const QString bim = anterior ? row.value(AdiBim).toString() : gBimReferencia;
    frmAnexo21_AditivosTexto janela(bim, g.escopo(1), g.escopo(2), gValorAuxiliar, anterior, a.grid()->window());
    // Cancelling leaves the cell untouched, and so does closing a read-only window.
    if (runModal(janela) != QDialog::Accepted || anterior) return;
    row.set(col, janela.texto());
    // Called after the direct write, so the grid runs its usual post-edit handling for that cell.
    a.afterCellUpdate(*a.grid(), row.row(), col);
}

RegisterGridSpec aditivos()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridAditivos");
    s.table = QStringLiteral("tabAnexo21Aditivos");
    s.periodColumn = AdiBim;
    s.columns = {
        C::texto(QStringLiteral("bimestre"), 0, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("Processo"), 0, 15, QStringLiteral("Numero_Processo")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("Elemento"), 0, 6, QStringLiteral("Elemento_Despesa")).oculta().somenteLeitura(),
        chave(QStringLiteral("Nº do aditivo"), 2000, 15, QStringLiteral("Numero_Aditivo")),
        C::texto(QStringLiteral("Termo Aditivo"), 8800, kTamanhoTermo, QStringLiteral("Termo_Aditivo")).botao(),
    };
    // The agreement's amendments of every bimester; those of earlier bimesters are read-only.
    s.select = anexo21::consultaAditivos();
    s.button = abreTexto;
    r.earlierReadOnly = true;
    return r;
}

QString cabecalhoProcesso(const RegisterWindow &w)
{
    // For example: "Nº do Processo : 123/2004 - Elemento de Despesa : 339030".
    return QStringLiteral("Nº do Processo : ") + w.mestreTexto(NumeroProcesso) + QStringLiteral(" - Elemento de Despesa : ") +
           w.mestreTexto(ElementoDespesa);
}

} // namespace

RegisterSpec frmAnexo21::definicao()
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo21");
    s.caption = QStringLiteral("Anexo XXI - Relação de Transferências Voluntárias");
    s.helpId = 2100;
    s.masterTab = QStringLiteral("Transferências Voluntárias");
    s.master = convenios();
    // The selected agreement's Numero_Processo and Elemento_Despesa are copied into the
    // amendment's AdiProcesso and AdiElemento columns. An amendment therefore belongs to one key
    // pair.
    s.details = {{QStringLiteral("Aditivos"), QStringLiteral("lblProcesso"), QString(), cabecalhoProcesso,
                  {{QStringLiteral("Numero_Processo"), NumeroProcesso, AdiProcesso},
                   {QStringLiteral("Elemento_Despesa"), ElementoDespesa, AdiElemento}},
                  QStringLiteral("Convênio não Selecionado."), true, aditivos()}};
    s.mirrorProcess = NumeroProcesso;
    s.mirrorElement = ElementoDespesa;
    s.clearMirrorOnClose = true;
    return s;
}

frmAnexo21::frmAnexo21(QWidget *parent) : RegisterWindow(definicao(), parent) {}

// --- The amendment-text window --------------------------------------------------------------

frmAnexo21_AditivosTexto::frmAnexo21_AditivosTexto(const QString &bimestre, const QString &processo, const QString &elemento,
                                                   const QString &numero, bool somenteLeitura, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnexo21_AditivosTexto"));
    setWindowTitle(QStringLiteral("Anexo XXI - Termo Aditivo"));
    auto *layout = new QVBoxLayout(this);
    txtTermo_Aditivo = criaControle<QPlainTextEdit>(this, QStringLiteral("txtTermo_Aditivo"));
    layout->addWidget(txtTermo_Aditivo, 1);
    auto *botoes = new QHBoxLayout;
    cmdGravar = criaBotao(this, QStringLiteral("cmdGravar"), QStringLiteral("&Gravar"));
    cmdLimpar = criaBotao(this, QStringLiteral("cmdLimpar"), QStringLiteral("&Limpar"));
    // With auto-default off, no button becomes the dialog's default, so Enter is not taken as a
    // click on Gravar.
    for (QPushButton *b : {cmdGravar, cmdLimpar}) b->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(cmdGravar);
    botoes->addWidget(cmdLimpar);
    layout->addLayout(botoes);
    connect(cmdGravar, &QPushButton::clicked, this, &frmAnexo21_AditivosTexto::cmdGravar_Click);
    connect(cmdLimpar, &QPushButton::clicked, this, &frmAnexo21_AditivosTexto::cmdLimpar_Click);
    // The cell takes at most kTamanhoTermo characters.
    connect(txtTermo_Aditivo, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = txtTermo_Aditivo->toPlainText();
        // A paste over the limit is cut. setPlainText emits textChanged again, but the text now
        // fits and the handler returns at once.
        if (t.size() <= kTamanhoTermo) return;
        txtTermo_Aditivo->setPlainText(t.left(kTamanhoTermo));
        // setPlainText resets the cursor, so it is put back at the end of the text.
        txtTermo_Aditivo->moveCursor(QTextCursor::End);
    });
    txtTermo_Aditivo->installEventFilter(this);
    resize(640, 420);

    // The stored text of the amendment, not what the cell holds unsaved.
    const std::optional<QString> termo = anexo21::termoAditivo(dbOrgao(), bimestre, processo, elemento, numero);
    // When the text cannot be read, the failure is shown and the window still opens with an empty
    // box.
    if (!termo) MostraFalhaNumerada();
    else txtTermo_Aditivo->setPlainText(*termo);
    if (somenteLeitura) {
        txtTermo_Aditivo->setReadOnly(true);
        cmdGravar->setEnabled(false);
        cmdLimpar->setEnabled(false);
    }
    CentralizaForm(this);
}

QString frmAnexo21_AditivosTexto::texto() const { return txtTermo_Aditivo->toPlainText(); }

// Only closes the dialog as accepted; the caller reads the text through texto().
void frmAnexo21_AditivosTexto::cmdGravar_Click() { accept(); }

void frmAnexo21_AditivosTexto::cmdLimpar_Click()
{
    txtTermo_Aditivo->clear();
    txtTermo_Aditivo->setFocus();
}

bool frmAnexo21_AditivosTexto::eventFilter(QObject *o, QEvent *e)
{
    // The apostrophe is refused, as in every text of the registers.
    if (o == txtTermo_Aditivo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->text() == QLatin1String("'"))
        return true;
    // Every other key, and every event of other objects, takes the dialog's normal handling.
    return QDialog::eventFilter(o, e);
}

} // namespace kova
