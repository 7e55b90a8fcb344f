#include "frmLocalizarFigura.h"

#include "Anexo23Dados.h"
#include "Desktop.h"
#include "Environment.h"
#include "Rotinas.h"
#include "Ui.h"

#include <algorithm>

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace kova {

namespace {
const QString kNaoExibe = QStringLiteral("Não foi possível exibir esta foto.");
constexpr int kPasta = Qt::UserRole;
} // namespace

frmLocalizarFigura::frmLocalizarFigura(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLocalizarFigura"));
    setWindowTitle(QStringLiteral("Selecionar Figura"));
    auto *layout = new QVBoxLayout(this);

    Frame2 = criaControle<QFrame>(this, QStringLiteral("Frame2"));
    Frame2->setFrameShape(QFrame::StyledPanel);
    auto *cima = new QVBoxLayout(Frame2);
    Label2 = criaControle<QLabel>(Frame2, QStringLiteral("Label2"),
                                  QStringLiteral("Como a foto é mostrada no quadro abaixo em tamanho natural, se a foto for muito "
                                                 "grade, é possível que parte dela não seja exibida.  No entanto, isto não "
                                                 "incorrerá em problema."));
    Label2->setWordWrap(true);
    cima->addWidget(Label2);
    // The picture at its natural size from the top left corner, cut at the box's edges.
    imgFotoObra = criaControle<QLabel>(Frame2, QStringLiteral("imgFotoObra"));
    imgFotoObra->setFixedSize(twips(9900), twips(4545));
    imgFotoObra->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgFotoObra->setFrameShape(QFrame::Box);
    cima->addWidget(imgFotoObra);
    layout->addWidget(Frame2);

    Frame1 = criaControle<QFrame>(this, QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    auto *baixo = new QGridLayout(Frame1);
    Drive1 = criaControle<QComboBox>(Frame1, QStringLiteral("Drive1"));
    for (const QFileInfo &d : QDir::drives()) Drive1->addItem(QDir::toNativeSeparators(d.absoluteFilePath()), d.absoluteFilePath());
    Dir1 = criaControle<QListWidget>(Frame1, QStringLiteral("Dir1"));
    File1 = criaControle<QListWidget>(Frame1, QStringLiteral("File1"));
    Label1 = criaControle<QLabel>(Frame1, QStringLiteral("Label1"), QStringLiteral("Arquivo:"));
    txtFigura = criaControle<QLineEdit>(Frame1, QStringLiteral("txtFigura"));
    txtFigura->setReadOnly(true);
    Label1->setBuddy(txtFigura);
    cmdOK = criaBotao(Frame1, QStringLiteral("cmdOK"), QStringLiteral("&Salvar"));
    cmdFechar = criaBotao(Frame1, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    cmdOK->setAutoDefault(false);
    cmdFechar->setAutoDefault(false);
    baixo->addWidget(Drive1, 0, 0);
    baixo->addWidget(Dir1, 1, 0, 3, 1);
    baixo->addWidget(File1, 0, 1, 4, 1);
    baixo->addWidget(Label1, 0, 2);
    baixo->addWidget(txtFigura, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOK);
    botoes->addWidget(cmdFechar);
    baixo->addLayout(botoes, 3, 2);
    baixo->setRowStretch(2, 1);
    baixo->setColumnStretch(0, 2);
    baixo->setColumnStretch(1, 2);
    baixo->setColumnStretch(2, 3);
    Dir1->setMinimumHeight(140);
    layout->addWidget(Frame1);

    connect(Drive1, &QComboBox::activated, this, [this](int i) { mudaPasta(Drive1->itemData(i).toString()); });
    connect(Dir1, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { mudaPasta(item->data(kPasta).toString()); });
    // A file is chosen when the user selects it (click or arrow keys), never by the list taking
    // the focus: that makes its first file current without selecting it, and would put that
    // file's picture in place of the stored photo being shown.
    connect(File1, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> itens = File1->selectedItems();
        if (!itens.isEmpty()) File1_Click(itens.first());
    });
    File1->installEventFilter(this);
    connect(cmdOK, &QPushButton::clicked, this, &frmLocalizarFigura::cmdOK_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &frmLocalizarFigura::cmdFechar_Click);
    setFixedSize(sizeHint());
}

void frmLocalizarFigura::mostraFoto(const QByteArray &bytes)
{
    m_foto = bytes;
    m_temFoto = true;
}

void frmLocalizarFigura::fotoIndisponivel()
{
    m_foto.clear();
    m_temFoto = true;
    m_indisponivel = true;
}

void frmLocalizarFigura::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!std::exchange(m_carregado, true)) Form_Load();
}

// With no file selected, the first arrow key selects the list's current file (the first one
// once the list has the focus) instead of moving past it.
bool frmLocalizarFigura::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == File1 && e->type() == QEvent::KeyPress && File1->count() > 0 && File1->selectedItems().isEmpty()) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Down || tecla == Qt::Key_Up) {
            File1->setCurrentRow(std::max(File1->currentRow(), 0));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void frmLocalizarFigura::Form_Load()
{
    mudaPasta(programFolder());
    File1->setFocus();
    if (m_temFoto) {
        if (!exibe(m_foto) && !m_indisponivel) MostraErro(QStringLiteral("Erro ao tentar Abrir Imagem."));
        return;
    }
    if (caminhoFoto.isEmpty()) return;
    const std::optional<QByteArray> bytes = anexo23::leArquivo(caminhoFoto);
    if (!bytes) {
        exibe(QByteArray());
        MostraErro(QStringLiteral("Erro ao tentar Abrir Imagem."));
    } else if (!exibe(*bytes)) {
        MostraErro(QStringLiteral("Erro ao tentar Abrir Imagem."));
    }
}

void frmLocalizarFigura::mudaPasta(const QString &pasta)
{
    const QDir dir(pasta);
    if (!dir.exists()) return;
    m_pasta = dir.absolutePath();
    // Dir1: the folder's ancestors from the root down, each a step further in, then its
    // subfolders; activating one opens it.
    Dir1->clear();
    QStringList caminho;
    for (QDir d = dir; ; ) {
        caminho.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp()) break;
    }
    int nivel = 0;
    for (const QString &p : std::as_const(caminho)) {
        const QString nome = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QDir(p).dirName();
        auto *item = new QListWidgetItem(QString(nivel * 2, u' ') + nome, Dir1);
        item->setData(kPasta, p);
        ++nivel;
    }
    Dir1->setCurrentRow(Dir1->count() - 1);
    // Folders only: the filter of folders also lets through a link to a device or a pipe.
    for (const QFileInfo &sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        if (!sub.isDir()) continue;
        auto *item = new QListWidgetItem(QString(nivel * 2, u' ') + sub.fileName(), Dir1);
        item->setData(kPasta, sub.absoluteFilePath());
    }
    // File1: the folder's pictures, whatever the case of their extension.
    File1->blockSignals(true);
    File1->clear();
    File1->addItems(dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase));
    File1->setCurrentRow(-1);
    File1->blockSignals(false);
}

void frmLocalizarFigura::File1_Click(QListWidgetItem *item)
{
    if (!item) return;
    WaitCursor hourglass;
    const QString caminho = QDir(m_pasta).absoluteFilePath(item->text());
    txtFigura->setText(QDir::toNativeSeparators(caminho));
    // A picture that cannot be shown leaves the box empty with a line saying so; the file can
    // still be saved. Only a regular file of a photo's size is read: a link to a device or to a
    // pipe is not (it would be read without end, or wait for a writer).
    exibe(anexo23::leArquivo(caminho).value_or(QByteArray()));
}

bool frmLocalizarFigura::exibe(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader leitor(&buffer);
    leitor.setAutoTransform(true);
    const QImage imagem = leitor.read();
    if (imagem.isNull()) {
        imgFotoObra->setPixmap(QPixmap());
        imgFotoObra->setText(kNaoExibe);
        return false;
    }
    imgFotoObra->setText(QString());
    imgFotoObra->setPixmap(QPixmap::fromImage(imagem));
    return true;
}

void frmLocalizarFigura::cmdOK_Click()
{
    const QString caminho = txtFigura->text().trimmed();
    if (caminho.isEmpty()) return;
    m_escolhido = QDir::fromNativeSeparators(caminho);
    accept();
}

void frmLocalizarFigura::cmdFechar_Click() { reject(); }

} // namespace kova
