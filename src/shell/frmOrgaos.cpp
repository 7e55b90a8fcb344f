#include "frmOrgaos.h"

#include "CadastroOrgaos.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Find.h"
#include "Messages.h"
#include "Rotinas.h"
#include "SafeWrite.h"
#include "Startup.h"
#include "State.h"
#include "Ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kova {

namespace {
// The item keeps the catalogue code (the folder name) of its body, and the body's code.
constexpr int kCodigoRole = Qt::UserRole;
constexpr int kSiglaRole = Qt::UserRole + 1;

// Lines as tall as the finder's rows: the accent over a capital ("CÂMARA") rises above the
// text's own height, and a line only that tall hides it under its edge and the frame of the
// chosen line.
class LinhaComFolga : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize s = QStyledItemDelegate::sizeHint(option, index);
        s.rheight() += 6;
        return s;
    }
};
} // namespace

frmOrgaos::frmOrgaos(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmOrgaos"));
    setWindowTitle(QStringLiteral("Órgãos cadastrados no sistema"));
    auto *layout = new QVBoxLayout(this);
    List1 = criaControle<QListWidget>(this, QStringLiteral("List1"));
    List1->setItemDelegate(new LinhaComFolga(List1));
    layout->addWidget(List1);
    auto *botoes = new QHBoxLayout;
    Command1 = criaBotao(this, QStringLiteral("Command1"), QStringLiteral("&Novo"));
    Command3 = criaBotao(this, QStringLiteral("Command3"), QStringLiteral("&Excluir"));
    Command2 = criaBotao(this, QStringLiteral("Command2"), QStringLiteral("&Ok"));
    Command2->setDefault(true);
    Command1->setEnabled(false);
    Command3->setEnabled(false);
    botoes->addWidget(Command1);
    botoes->addWidget(Command3);
    botoes->addStretch();
    botoes->addWidget(Command2);
    layout->addLayout(botoes);
    resize(480, 300);
    connect(Command1, &QPushButton::clicked, this, &frmOrgaos::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmOrgaos::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmOrgaos::Command3_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &frmOrgaos::Command2_Click);
    Form_Load();
}

void frmOrgaos::Form_Load()
{
    CentralizaForm(this);
    if (const std::optional<QList<orgaos::Orgao>> configurados = orgaos::configurados(dbSistema())) {
        for (const orgaos::Orgao &o : *configurados) {
            auto *item = new QListWidgetItem(o.nome.trimmed(), List1);
            item->setData(kCodigoRole, o.codigo.trimmed());
            item->setData(kSiglaRole, o.sigla.trimmed());
        }
    } else {
        MostraFalhaNumerada();
    }
    // The current body (or, at the start, the one used last; else the first) is chosen and the
    // list has the focus: Return opens it, an arrow picks another.
    if (List1->count() > 0) {
        const QString atual = gCodigoOrgao.trimmed().isEmpty() ? UltimoOrgao() : gCodigoOrgao.trimmed();
        int linha = 0;
        for (int i = 0; i < List1->count(); ++i)
            if (List1->item(i)->data(kSiglaRole).toString().compare(atual, Qt::CaseInsensitive) == 0) linha = i;
        List1->setCurrentRow(linha);
        List1->setFocus();
    }
    m_novo = false;
    if (List1->count() == 0) {
        Command1->setEnabled(true);
        Command3->setEnabled(true);
        Command1_Click();
    } else if (!gPastaDados.trimmed().isEmpty()) {
        Command1->setEnabled(true);
        Command3->setEnabled(true);
    }
}

void frmOrgaos::FormataCampos()
{
    if (m_find) m_find->setColumnWidthsTwips({1500, 4000, 1200});
}

void frmOrgaos::Command1_Click()
{
    if (m_novo) {
        msgBox(QStringLiteral("Apenas um órgão pode ser configurado por vez.\nApós salvar os dados do novo órgão, "
                              "retorne à tela atual para adicionar outro, se necessário."),
               kTituloColeta, MsgIcon::Information);
        return;
    }
    Find find(orgaos::consultaCatalogo(), this);
    m_find = &find;
    FormataCampos();
    find.ordena(Qt::AscendingOrder); // by name, in Portuguese order
    runModal(find);
    m_find = nullptr;
    if (gFindOk) AbreRegistro(gFindCampo1, gFindCampo2, gFindCampo3, gFindCampo4);
}

void frmOrgaos::AbreRegistro(const QString &codigo, const QString &, const QString &, const QString &)
{
    bool ok = false;
    const std::optional<orgaos::Orgao> o = orgaos::doCatalogo(dbSistema(), codigo, &ok);
    if (!ok) {
        MostraFalhaDescricao();
        return;
    }
    if (o) {
        auto *item = new QListWidgetItem(o->nome.trimmed(), List1);
        item->setData(kCodigoRole, o->codigo.trimmed());
        List1->setCurrentItem(item);
        List1->setFocus(); // Return opens the body added
        m_novo = true;
    }
}

bool frmOrgaos::bancoDoPrograma(const QString &arquivo)
{
    return Db::inspect(arquivo, QStringLiteral("tabChave")) == Db::Inspection::Accepted;
}

bool frmOrgaos::orgaoConfigurado(const QString &codigo) { return orgaos::configurado(dbSistema(), codigo); }

void frmOrgaos::Command3_Click()
{
    QListWidgetItem *item = List1->currentItem();
    if (!item) return;
    if (orgaoConfigurado(item->data(kCodigoRole).toString()))
        msgBox(QStringLiteral("Órgão não pode ser removido pois já existem dados para ele."), kTituloErro,
               MsgIcon::Critical);
    else
        delete item;
}

void frmOrgaos::Command2_Click()
{
    if (List1->count() == 0) {
        // Nothing to choose: the caller ends the program (no body folder was set).
        reject();
        return;
    }
    QListWidgetItem *selecionado = List1->currentItem();
    if (!selecionado || !selecionado->isSelected()) {
        msgBox(QStringLiteral("Selecione o órgão a ser mostrado no sistema."), kTituloErro, MsgIcon::Warning);
        return;
    }
    WaitCursor ampulheta;
    if (Command1->isEnabled()) {
        for (int i = 0; i < List1->count(); ++i) {
            const QString codigo = List1->item(i)->data(kCodigoRole).toString();
            if (orgaoConfigurado(codigo)) continue;
            bool lido = false;
            const std::optional<orgaos::Orgao> cat = orgaos::doCatalogo(dbSistema(), codigo, &lido);
            if (!lido) {
                MostraFalhaNumerada();
                return;
            }
            if (!cat) continue;
            const QString sigla = cat->sigla;
            const QString pasta = cat->codigo.trimmed();
            const QString nome = cat->nome.trimmed();
            const QString caminho = programPath(pasta);
            const QDir dir(caminho);
            const bool existia = dir.exists();
            const QString banco = dir.filePath(kNomeBanco);
            if (existia && QFileInfo::exists(banco)) {
                // The folder holds a body database: the body is registered with it when it is one
                // of this program's; nothing in the folder is touched either way.
                if (!bancoDoPrograma(banco)) {
                    msgBox(QStringLiteral("A pasta '%1' já existe e o arquivo %2 nela não é um banco de dados do "
                                          "KOVA 2004.\nO órgão %3 não foi configurado.")
                               .arg(QDir::toNativeSeparators(caminho), kNomeBanco, nome),
                           kTituloErro, MsgIcon::Critical);
                    continue;
                }
                if (!orgaos::registra(dbSistema(), sigla, pasta)) {
                    MostraFalhaNumerada();
                    return;
                }
                msgBox(QStringLiteral("75 - Erro de acesso à arquivo ou pasta.\nInformações para órgão possivelmente "
                                      "já existentes."),
                       kTituloErro, MsgIcon::Critical);
                m_novo = false;
                continue;
            }
            // The folder's name on the disk before its files, and the files' names (each copy
            // syncs the folder) before the row that registers the body: a power cut leaves no
            // registered body without its folder and database.
            QString motivo;
            if (!existia && !createFolderDurably(caminho, &motivo)) {
                QDir().rmdir(caminho);
                Err().set(QString::fromLatin1(kFailureSource), 76,
                          QStringLiteral("Não foi possível criar a pasta '%1': %2").arg(QDir::toNativeSeparators(caminho), motivo));
                MostraFalhaNumerada();
                return;
            }
            // The template goes into the new folder, or into a folder that was there without a
            // body database. A failed copy takes away what it added: the folder when the program
            // made it, else only the template's files that were not there before.
            const QStringList antes = existia ? dir.entryList(QDir::Files | QDir::Hidden) : QStringList();
            const auto desfaz = [&] {
                if (!existia) {
                    QDir(caminho).removeRecursively();
                    return;
                }
                for (const QString &f : QDir(programPath(QStringLiteral("data"))).entryList(QDir::Files | QDir::Hidden))
                    if (!antes.contains(f)) QFile::remove(dir.filePath(f));
            };
            // The row is written only once the body has its database: a cancelled or failed
            // copy leaves no row. The database is copied last, so that a folder that holds it
            // (which a later configuration registers as it is) holds the whole template.
            if (CopiaArquivos(QDir(programPath(QStringLiteral("data"))).filePath(QStringLiteral("*")), caminho, kNomeBanco) !=
                CopyResult::Done) {
                desfaz();
                continue;
            }
            if (!orgaos::registra(dbSistema(), sigla, pasta)) {
                desfaz();
                MostraFalhaNumerada();
                return;
            }
            if (!existia) m_pastasCriadas << pasta;
            msgBox(QStringLiteral("O programa KOVA criou uma pasta para armazenar as informações do órgão ") + nome +
                       QStringLiteral(". Para concluir a configuração, informe os dados referente ao responsável pelo "
                                      "órgão, responsável pela contabilidade e responsável pelo preenchimento das "
                                      "informações."),
                   QString::fromLatin1(kProgramTitle), MsgIcon::Information);
            m_novo = false;
        }
    }
    bool lido = false;
    const std::optional<orgaos::Cadastro> escolhido =
        orgaos::cadastro(dbSistema(), selecionado->data(kCodigoRole).toString(), &lido);
    if (!lido) {
        MostraFalhaNumerada();
        return;
    }
    if (escolhido) {
        gPastaDados = pastaDadosDoCadastro(escolhido->pasta);
        gCodigoOrgao = escolhido->sigla;
        accept();
    }
}

} // namespace kova
