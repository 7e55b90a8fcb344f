/*
 * Builds a fixed-size dialog with one tool button and one label per entry of kDocumentos, in a
 * grid with one row per entry. Each button's click passes the document's full path in the Layout
 * folder, together with that entry's failure text, to AbreDocumento. A Fechar button closes the
 * dialog through reject.
 */
#include "frmLayoutArquivos.h"

#include "Environment.h"
#include "Rotinas.h"
#include "Ui.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kova {

namespace {
struct Documento {
    const char *botao;
    const char *rotulo;
    int indice; // index of the label lblMesReferencia
    // The indice values are not in table order (0, 1, 3, 4, 6, 5, 2), so a label's name suffix
    // does not give its grid row.
    const char *arquivo;
    const char *falha; // the button's own text when its document cannot be opened
};

// The entries must stay in the same order as the botoes array in the constructor. The row counter
// linha picks the member pointer, so an entry added here without a matching pointer there writes
// past the end of botoes.
const Documento kDocumentos[] = {
    {"cmdImpReceita", "Anexo I - Receita", 0, "Layout de Importação do anexo 1(RECEITA).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 1 - Receita."},
    {"cmdImpDespesa", "Anexo I - Despesa", 1, "Layout de Importação do anexo 1(DESPESA).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 1 - Despesa."},
    {"cmdImpDespesaFuncao", "Anexo II - Despesa por Função", 3, "Layout de Importação do anexo 2(DESPESA POR FUNÇÃO).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 2 - Despesa por Função."},
    {"cmdImpLicit", "Anexo XIII - Licitações e Atos de Dispensa", 4, "Layout de Importação do anexo 13(LICITAÇÕES).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 13 - Licitações."},
    {"cmdImpEmpenhos", "Anexo XIV - Empenhos e Notas de Pagamento", 6, "Layout de Importação do anexo 14(EMPENHOS).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 14 - Empenhos."},
    {"cmdImpAnexo25", "Anexo XXV - Suprimentos de Fundos", 5,
     "Layout de Importação do anexo 25 (SUPRIMENTOS DE FUNDOS).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 25 - Suprimentos de Fundos."},
    {"cmdImpPessoal", "Anexo XXVII - Informações do FUNDEF", 2, "Layout de Importação do anexo 27(Pessoal do FUNDEF).doc",
     "Erro ao tentar abrir Layout de Importação do Anexo 27 - FUNDEF."},
};
} // namespace

QString frmLayoutArquivos::caminhoDocumento(const QString &arquivo)
{
    // Joins the folder from programPath with the file name. For example, "Layout de Importação do
    // anexo 1(RECEITA).doc" becomes that name inside the Layout folder.
    return QDir(programPath(QStringLiteral("Layout"))).filePath(arquivo);
}

frmLayoutArquivos::frmLayoutArquivos(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLayoutArquivos"));
    setWindowTitle(QStringLiteral("Layouts dos Arquivos "));
    auto *layout = new QVBoxLayout(this);
    auto *quadro = new QGroupBox(this);
    auto *grade = new QGridLayout(quadro);
    // These are addresses of the public button members, so the loop can store each new button into
    // the member that matches its row.
    QToolButton **botoes[] = {&cmdImpReceita, &cmdImpDespesa, &cmdImpDespesaFuncao, &cmdImpLicit,
                              &cmdImpEmpenhos, &cmdImpAnexo25, &cmdImpPessoal};
    int linha = 0;
    for (const Documento &doc : kDocumentos) {
        auto *b = criaControle<QToolButton>(quadro, QString::fromLatin1(doc.botao));
        b->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
        b->setIconSize(QSize(20, 20));
        b->setToolTip(QString::fromUtf8(doc.arquivo));
        auto *rotulo = criaControle<QLabel>(quadro, QStringLiteral("lblMesReferencia_%1").arg(doc.indice),
                                            QString::fromUtf8(doc.rotulo));
        // The buddy ties the label to its button, so a mnemonic in the label text would move focus
        // to the button.
        rotulo->setBuddy(b);
        grade->addWidget(b, linha, 0);
        grade->addWidget(rotulo, linha, 1);
        *botoes[linha] = b;
        const QString arquivo = QString::fromUtf8(doc.arquivo);
        const QString falha = QString::fromUtf8(doc.falha);
        // The path is rebuilt on every click, not stored when the dialog is built.
        connect(b, &QToolButton::clicked, this, [arquivo, falha] { AbreDocumento(caminhoDocumento(arquivo), true, falha); });
        ++linha;
    }
    // Only the label column stretches, so extra width goes to the text and the buttons keep their
    // icon size.
    grade->setColumnStretch(1, 1);
    layout->addWidget(quadro);
    auto *rodape = new QHBoxLayout;
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    rodape->addStretch();
    rodape->addWidget(cmdFechar);
    layout->addLayout(rodape);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
    // The dialog is sized before it is centred, so CentralizaForm works with the final size.
    adjustSize();
    CentralizaForm(this);
}

} // namespace kova
