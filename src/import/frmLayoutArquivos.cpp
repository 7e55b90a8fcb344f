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
    const char *arquivo;
};

const Documento kDocumentos[] = {
    {"cmdImpReceita", "Anexo I - Receita", 0, "Layout de Importação do anexo 1(RECEITA).doc"},
    {"cmdImpDespesa", "Anexo I - Despesa", 1, "Layout de Importação do anexo 1(DESPESA).doc"},
    {"cmdImpDespesaFuncao", "Anexo II - Despesa por Função", 3, "Layout de Importação do anexo 2(DESPESA POR FUNÇÃO).doc"},
    {"cmdImpLicit", "Anexo XIII - Licitações e Atos de Dispensa", 4, "Layout de Importação do anexo 13(LICITAÇÕES).doc"},
    {"cmdImpEmpenhos", "Anexo XIV - Empenhos e Notas de Pagamento", 6, "Layout de Importação do anexo 14(EMPENHOS).doc"},
    {"cmdImpAnexo25", "Anexo XXV - Suprimentos de Fundos", 5,
     "Layout de Importação do anexo 25 (SUPRIMENTOS DE FUNDOS).doc"},
    {"cmdImpPessoal", "Anexo XXVII - Informações do FUNDEF", 2, "Layout de Importação do anexo 27(Pessoal do FUNDEF).doc"},
};
} // namespace

QString frmLayoutArquivos::caminhoDocumento(const QString &arquivo)
{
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
        rotulo->setBuddy(b);
        grade->addWidget(b, linha, 0);
        grade->addWidget(rotulo, linha, 1);
        *botoes[linha] = b;
        const QString arquivo = QString::fromUtf8(doc.arquivo);
        connect(b, &QToolButton::clicked, this, [arquivo] { AbreDocumento(caminhoDocumento(arquivo), true); });
        ++linha;
    }
    grade->setColumnStretch(1, 1);
    layout->addWidget(quadro);
    auto *rodape = new QHBoxLayout;
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    rodape->addStretch();
    rodape->addWidget(cmdFechar);
    layout->addLayout(rodape);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
    adjustSize();
    CentralizaForm(this);
}

} // namespace kova
