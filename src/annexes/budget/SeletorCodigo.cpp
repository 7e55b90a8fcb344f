/*
 * A modal dialog that builds a composed code from one non-editable list per code part, each filled
 * from that part's catalogue through one CatalogosCodigo kept for the dialog's life. Ok takes,
 * from each list in order, the leading characters of the chosen text up to the part's length and
 * joins them into nCod before accepting; Fechar clears nCod and rejects. escolheCodigo clears
 * nCod, runs the dialog and returns nCod, so "" means no code was chosen.
 */
#include "SeletorCodigo.h"

#include "Desktop.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

SeletorCodigo::SeletorCodigo(const QString &nomeJanela, const QString &titulo, const TabelaCodificada &codigo,
                             const QList<Lista> &listas, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      m_codigo(codigo), m_catalogos(dbOrgao(), codigo), m_listas(listas)
{
    // One list per code part: the lists, the combos, the catalogue queries and the cut in
    // cmdOk_Click all share the same index.
    Q_ASSERT(listas.size() == codigo.partes.size());
    setObjectName(nomeJanela);
    setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(this);
    auto *grade = new QGridLayout;
    for (int i = 0; i < listas.size(); ++i) {
        auto *combo = criaControle<QComboBox>(this, listas[i].nome);
        combo->setEditable(false);
        combo->setMinimumWidth(twips(5500));
        combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        if (!listas[i].dica.isEmpty()) combo->setToolTip(listas[i].dica);
        grade->addWidget(criaRotulo(this, listas[i].rotulo, combo), i, 0);
        grade->addWidget(combo, i, 1);
        m_combos << combo;
        // Without a code of the part before, each list gets its whole catalogue.
        preenche(i);
    }
    layout->addLayout(grade);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    cmdOk = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cmdAjuda = criaBotao(this, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    // Return in a list takes the picked code, as "&Ok" does; the other buttons never become
    // the default by having the focus.
    cmdOk->setDefault(true);
    cmdAjuda->setAutoDefault(false);
    cmdFechar->setAutoDefault(false);
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdFechar);
    layout->addLayout(botoes);
    connect(cmdOk, &QPushButton::clicked, this, &SeletorCodigo::cmdOk_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &SeletorCodigo::cmdFechar_Click);
    // "&Ajuda" of the pickers opens nothing.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    CentralizaForm(this);
}

void SeletorCodigo::preenche(int lista, const std::optional<QString> &codigoAnterior)
{
    // value() gives null for an index out of range, so such an index fills nothing.
    QComboBox *combo = m_combos.value(lista);
    if (!combo) return;
    combo->clear();
    const std::optional<CatalogosCodigo::Itens> itens =
        codigoAnterior ? m_catalogos.itensSob(lista, *codigoAnterior) : m_catalogos.itens(lista);
    // A failed query shows the error and leaves the list empty, so Ok cannot pass it.
    if (!itens) {
        MostraFalhaDescricao();
    } else {
        CatalogosCodigo::Itens textos;
        // Each item's text begins with its code, which cmdOk_Click relies on when cutting the text
        // by the part's length.
        for (const auto &[codigo, descricao] : *itens) textos.append({codigo, codigo + QStringLiteral(" - ") + descricao});
        CarregaCombo(combo, textos);
    }
    // No item starts selected, so the user must pick in every list.
    combo->setCurrentIndex(-1);
}

void SeletorCodigo::cmdOk_Click()
{
    QString codigo;
    for (int i = 0; i < m_combos.size(); ++i) {
        QComboBox *c = m_combos[i];
        // The first list without a pick shows its alert and takes the focus; the dialog stays
        // open.
        if (c->currentIndex() < 0) {
            msgBox(m_listas[i].alerta, QStringLiteral("Alerta"), MsgIcon::Critical);
            c->setFocus();
            return;
        }
        // Example: picks "3 - ...", "1 - ...", "90 - ...", "11 - ..." with lengths 1, 1, 2, 2 give
        // "319011".
        codigo += c->currentText().left(m_codigo.partes[i].tamanho);
    }
    nCod = codigo;
    accept();
}

void SeletorCodigo::cmdFechar_Click()
{
    nCod.clear();
    reject();
}

QString escolheCodigo(SeletorCodigo &seletor)
{
    // Clearing first means that closing with the title bar's button, which skips cmdFechar_Click,
    // still returns "" rather than an earlier code.
    seletor.nCod.clear();
    runModal(seletor);
    return seletor.nCod;
}

} // namespace kova
