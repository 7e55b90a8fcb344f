/*
 * Builds the About dialog and the support dialog. About shows a painted emblem, the version from
 * Versao.h, the team and a link labelled with the configured court site. Activating the link opens
 * the address from enderecoAtalho instead, which prefers a vkt.url shortcut beside the program. A
 * failure to read the shortcut or to open the address ends in MostraFalhaDescricao, which shows
 * what Err() holds. frmFaleVKT lists the support phone numbers.
 */
#include "About.h"

#include "Desktop.h"
#include "Environment.h"
#include "Failure.h"
#include "Messages.h"
#include "RegularFile.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "Ui.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QSysInfo>
#include <QUrl>
#include <QVBoxLayout>
#include <optional>

namespace kova {

namespace {
QLabel *figura(QWidget *parent)
{
    // Draws the emblem at run time: a 60-pixel dark blue disc, inset 2 pixels on a transparent
    // 64-pixel square, with a bold white K centred over it.
    QPixmap p(64, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(0x1f, 0x4e, 0x79));
    g.setPen(Qt::NoPen);
    g.drawEllipse(2, 2, 60, 60);
    g.setPen(Qt::white);
    QFont f = g.font();
    f.setBold(true);
    f.setPointSize(20);
    g.setFont(f);
    g.drawText(QRect(0, 0, 64, 64), Qt::AlignCenter, QStringLiteral("K"));
    auto *l = new QLabel(parent);
    l->setPixmap(p);
    return l;
}

// Address of the court's site: the one written into vkt.url, else the configured one; nullopt
// when something that is no shortcut stands in its place (Err() names it).
std::optional<QString> enderecoAtalho()
{
    // A shortcut is two short lines.
    constexpr qint64 kMaiorAtalho = 64 * 1024;
    const QString arquivo = programPath(QStringLiteral("vkt.url"));
    // The program's own file: a link in its place is not followed.
    if (!noneOrOwnRegularFile(arquivo, kMaiorAtalho)) return std::nullopt;
    if (!QFileInfo::exists(arquivo)) return enderecoSiteTribunal();
    QByteArray bytes;
    if (!readRegularFile(arquivo, kMaiorAtalho, &bytes)) return std::nullopt;
    // The first line that starts with URL= after trimming wins. Trimming also drops the carriage
    // return of CRLF lines, so "URL=x\r" gives "x". A file with no such line falls back to the
    // configured address.
    for (const QString &linha : QString::fromUtf8(bytes).split(u'\n')) {
        const QString l = linha.trimmed();
        if (l.startsWith(QLatin1String("URL="))) return l.mid(4);
    }
    return enderecoSiteTribunal();
}
} // namespace

About::About(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("Sobre o KOVA Coleta 2003"));
    auto *layout = new QGridLayout(this);
    // The emblem spans rows 0 to 2 of column 0; every other widget sits in column 1.
    layout->addWidget(figura(this), 0, 0, 3, 1, Qt::AlignTop);
    auto *titulo = criaControle<QLabel>(this, QStringLiteral("lblTitle"), QStringLiteral("KOVA - Kovasis Módulo Coleta"));
    titulo->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    auto *descricao = criaControle<QLabel>(
        this, QStringLiteral("lblDescription"),
        QStringLiteral("Programa destinado à coleta de dados dos órgãos supervisionados pelo Kavanta do Serrania."));
    descricao->setWordWrap(true);
    // With the constants of Versao.h this reads "Versão 5.0.3": the revision is printed as a
    // number, not as kRevisaoTexto.
    lblVersion = criaControle<QLabel>(this, QStringLiteral("lblVersion"),
                                      QStringLiteral("Versão ") + QString::fromLatin1(kVersao) + u'.' +
                                          QString::number(kRevisao));
    layout->addWidget(titulo, 0, 1);
    layout->addWidget(lblVersion, 1, 1);
    layout->addWidget(descricao, 2, 1);
    layout->addWidget(new QLabel(QStringLiteral("Equipe de Desenvolvimento:"), this), 3, 1);
    const QStringList equipe = {QStringLiteral("Coordenação de Sistemas do Kavanta"), QStringLiteral("Análise e Projeto"),
                                QStringLiteral("Desenvolvimento"), QStringLiteral("Testes e Homologação"),
                                QStringLiteral("Suporte ao Usuário")};
    int linha = 4;
    // The five team lines take rows 4 to 8, which leaves linha at 9 for the link and 10 for the
    // buttons.
    for (const QString &nome : equipe) layout->addWidget(new QLabel(QStringLiteral("   ") + nome, this), linha++, 1);
    auto *link = criaControle<QLabel>(this, QStringLiteral("lblURL"));
    const QString endereco = enderecoSiteTribunal();
    // The address is HTML-escaped so that characters such as & or a quote can't break the anchor.
    // The label shows the configured address even when vkt.url supplies the one that is opened.
    link->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(endereco.toHtmlEscaped()));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // linkActivated passes the clicked URL, which abreEndereco ignores: it reads the address again
    // through enderecoAtalho on each click.
    connect(link, &QLabel::linkActivated, this, &About::abreEndereco);
    layout->addWidget(link, linha++, 1);
    auto *botoes = new QHBoxLayout;
    auto *info = criaBotao(this, QStringLiteral("cmdSysInfo"), QStringLiteral("Info do &Sistema..."));
    auto *ok = criaBotao(this, QStringLiteral("cmdOK"), QStringLiteral("&Ok"));
    ok->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(info);
    botoes->addWidget(ok);
    layout->addLayout(botoes, linha, 0, 1, 2);
    connect(info, &QPushButton::clicked, this, &About::StartSysInfo);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    CentralizaForm(this);
}

void About::abreEndereco()
{
    const std::optional<QString> endereco = enderecoAtalho();
    if (!endereco) {
        // No error is set here; the description shown is the one enderecoAtalho left in Err().
        MostraFalhaDescricao();
        return;
    }
    const QUrl url(*endereco);
    // An address that doesn't parse and an open that is refused both end as failure 5 of
    // kFailureSource, naming the address.
    if (!url.isValid() || !openExternalUrl(url)) {
        Err().set(QString::fromLatin1(kFailureSource), 5,
                  QStringLiteral("Não foi possível abrir o endereço '%1'.").arg(url.toString()));
        MostraFalhaDescricao();
    }
}

void About::StartSysInfo()
{
    const QString texto = QStringLiteral("Sistema operacional: ") + QSysInfo::prettyProductName() +
                          QStringLiteral("\nNúcleo: ") + QSysInfo::kernelType() + u' ' + QSysInfo::kernelVersion() +
                          QStringLiteral("\nArquitetura: ") + QSysInfo::currentCpuArchitecture() +
                          QStringLiteral("\nComputador: ") + QSysInfo::machineHostName() +
                          QStringLiteral("\nBiblioteca Qt: ") + QString::fromLatin1(qVersion());
    msgBox(texto, QStringLiteral("Informações do Sistema"), MsgIcon::Information);
}

frmFaleVKT::frmFaleVKT(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFaleVKT"));
    setWindowTitle(QStringLiteral("Fale com o VKT"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(figura(this), 0, 0, 2, 1, Qt::AlignTop);
    auto *titulo = new QLabel(QStringLiteral("SUPORTE AO USUÁRIO"), this);
    titulo->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(titulo, 0, 1, 1, 2);
    layout->addWidget(new QLabel(QStringLiteral("Para entrar em contato com o Kavanta ligue para um dos nossos telefones:"), this),
                      1, 1, 1, 2);
    // Each pair is a sphere's label and its phone number, laid out on rows 2 to 4 in columns 1 and
    // 2. The close button then goes on row 5, column 2, right-aligned.
    const QList<QPair<QString, QString>> fones = {
        {QStringLiteral("Esfera Municipal: "), QStringLiteral("(0xx99) 3214-5100")},
        {QStringLiteral("Esfera Estadual Órgãos da Administração Direta: "), QStringLiteral("(0xx99) 3214-5200")},
        {QStringLiteral("Esfera Estadual Órgãos da Administração Indireta: "), QStringLiteral("(0xx99) 3214-5300")},
    };
    int linha = 2;
    for (const auto &f : fones) {
        layout->addWidget(new QLabel(f.first, this), linha, 1);
        layout->addWidget(new QLabel(f.second, this), linha++, 2);
    }
    auto *fechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    fechar->setDefault(true);
    layout->addWidget(fechar, linha, 2, Qt::AlignRight);
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    CentralizaForm(this);
}

} // namespace kova
