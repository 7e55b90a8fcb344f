#include "frmImpDados2003.h"

#include "Ajuda.h"
#include "AnoAnterior.h"
#include "Database.h"
#include "Desktop.h"
#include "Failure.h"
#include "Messages.h"
#include "Recarga.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QScopeGuard>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

using namespace migracao;

namespace {
constexpr int kAjuda = 558;

// What the results list calls the rows of a table of a step that copies several tables.
QString rotulo(const QString &tabela)
{
    static const QMap<QString, QString> nomes = {
        {QStringLiteral("tabReceitaMovimento"), QStringLiteral("Receita")},
        {QStringLiteral("tabDespesaMovimento"), QStringLiteral("Despesa")},
        {QStringLiteral("tabAnexo14Movimento"), QStringLiteral("Empenhos")},
        {QStringLiteral("tabAnexo14Anulacoes"), QStringLiteral("Anulações")},
        {QStringLiteral("tabAnexo14Pagamentos"), QStringLiteral("Pagamentos")},
    };
    return nomes.value(tabela, QStringLiteral("Registros"));
}

// The tables a step writes.
QStringList tabelasDoPasso(const Passo &p)
{
    QStringList tabelas;
    for (const Copia &c : p.copias) tabelas << QString::fromLatin1(c.tabela.data(), qsizetype(c.tabela.size()));
    return tabelas;
}

// The lines that follow a step's own: how many rows each table lost and received.
QStringList contagens(const Passo &p, const Resultado &r)
{
    QStringList linhas;
    if (p.tipo == Tipo::Substitui) linhas << QStringLiteral("    ") + QString::number(r.excluidas) + QStringLiteral(" registro(s) excluído(s)");
    QList<QString> tabelas;
    QMap<QString, QPair<int, int>> soma; // table -> rows found, rows copied
    for (const ResultadoCopia &c : r.copias) {
        if (!tabelas.contains(c.tabela)) tabelas << c.tabela;
        soma[c.tabela].first += c.encontradas;
        soma[c.tabela].second += c.copiadas;
    }
    for (const QString &t : tabelas) {
        const auto [encontradas, copiadas] = soma.value(t);
        QString l = QStringLiteral("    ");
        if (tabelas.size() > 1) l += rotulo(t) + QStringLiteral(": ");
        l += QString::number(copiadas) + QStringLiteral(" registro(s) copiado(s)");
        if (encontradas > copiadas) l += QStringLiteral(", ") + QString::number(encontradas - copiadas) + QStringLiteral(" já existente(s)");
        linhas << l;
    }
    return linhas;
}
} // namespace

frmImpDados2003::frmImpDados2003(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImpDados2003"));
    setWindowTitle(QStringLiteral("Importação dos Dados de 2003"));
    setProperty("abrirMaximizada", true);
    auto *layout = new QVBoxLayout(this);

    txtArquivo = criaControle<QLineEdit>(this, QStringLiteral("txtArquivo"));
    txtArquivo->setReadOnly(true);
    auto *rotuloArquivo = criaRotulo(this, QStringLiteral("Localização do Banco de Dados do KOVA 2003:"), txtArquivo);
    layout->addWidget(rotuloArquivo);
    layout->addWidget(txtArquivo);

    auto *anexos = criaControle<QGroupBox>(this, QStringLiteral("fraAnexos"), QStringLiteral("Anexos"));
    auto *grade = new QGridLayout(anexos);
    const QList<Passo> &lista = passos();
    const int metade = int((lista.size() + 1) / 2);
    for (int i = 0; i < lista.size(); ++i) {
        const Passo &p = lista[i];
        auto *c = criaControle<QCheckBox>(anexos, QStringLiteral("chkAnexo") + p.numero, p.legenda);
        c->setChecked(true);
        m_caixas.insert(p.numero, c);
        grade->addWidget(c, i % metade, i / metade);
    }
    layout->addWidget(anexos);

    auto *andamento = criaControle<QGroupBox>(this, QStringLiteral("fraAndamento"), QStringLiteral("Andamento da Importação"));
    auto *la = new QVBoxLayout(andamento);
    List1 = criaControle<QListWidget>(andamento, QStringLiteral("List1"));
    ProgressBar1 = criaControle<QProgressBar>(andamento, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    la->addWidget(List1, 1);
    la->addWidget(ProgressBar1);
    layout->addWidget(andamento, 1);

    auto *botoes = new QHBoxLayout;
    cmdImportar = criaBotao(this, QStringLiteral("cmdImportar"), QStringLiteral("&Importar"));
    cmdAjuda = criaBotao(this, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    cmdSair = criaBotao(this, QStringLiteral("cmdSair"), QStringLiteral("&Sair"));
    botoes->addStretch();
    botoes->addWidget(cmdImportar);
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdSair);
    layout->addLayout(botoes);

    connect(cmdImportar, &QPushButton::clicked, this, &frmImpDados2003::ImportaDados2003);
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(kAjuda); });
    connect(cmdSair, &QPushButton::clicked, this, &frmImpDados2003::fecha);
    setFocusProxy(cmdImportar);
    CentralizaForm(this);
}

frmImpDados2003::~frmImpDados2003() = default;

void frmImpDados2003::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_mostrada) return;
    m_mostrada = true;
    // Inside the main window the window is activated with its frame (when it opens, and each
    // time the user comes back to it from another window); elsewhere it opens only once.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        connect(moldura, &QMdiSubWindow::aboutToActivate, this, &frmImpDados2003::agendaAtivacao);
        if (moldura->mdiArea() && moldura->mdiArea()->activeSubWindow() == moldura) {
            agendaAtivacao();
        } else {
            // The frame may have been made current before this first showing (another window
            // of the area was maximised), with no activation to come: looked at once shown.
            QTimer::singleShot(0, this, [this, moldura = QPointer<QMdiSubWindow>(moldura)] {
                if (moldura && moldura->mdiArea() && moldura->mdiArea()->currentSubWindow() == moldura) agendaAtivacao();
            });
        }
    } else {
        agendaAtivacao();
    }
}

void frmImpDados2003::agendaAtivacao()
{
    // Once the window is shown: the look-up may show a message and the file dialog.
    if (m_ativacaoPendente || m_executando) return;
    m_ativacaoPendente = true;
    QTimer::singleShot(0, this, [this] {
        m_ativacaoPendente = false;
        if (!m_executando) Ativa();
    });
}

void frmImpDados2003::Ativa()
{
    defineCaminho(QString());
    List1->clear();
    ProgressBar1->setValue(0);
    LocalizaBanco2003();
}

void frmImpDados2003::defineCaminho(const QString &caminho)
{
    m_caminho = caminho;
    txtArquivo->setText(QDir::toNativeSeparators(caminho));
}

void frmImpDados2003::LocalizaBanco2003()
{
    bool ok = false;
    const auto padrao = bancoPadraoAnterior(gCodigoOrgao, &ok);
    if (!ok) {
        MostraErro(QStringLiteral("Erro ao verificar Pasta padrão do KOVA 2003."));
        return;
    }
    if (padrao) {
        defineCaminho(*padrao);
        if (QFileInfo(*padrao).isFile()) return;
        defineCaminho(QString());
        const QString escolhido = pedeBancoAnterior(this, *padrao);
        if (!escolhido.isEmpty()) defineCaminho(escolhido);
    } else {
        // No default location for the body: the user says where the database is.
        SelecionaBanco2003();
    }
    if (m_caminho.trimmed().isEmpty()) fecha();
}

void frmImpDados2003::SelecionaBanco2003()
{
    const QString escolhido = escolheBancoAnterior(this);
    if (!escolhido.isEmpty()) defineCaminho(escolhido);
}

bool frmImpDados2003::AbreBanco2003()
{
    m_banco.reset();
    m_banco = anexaBancoAnterior(dbOrgao(), m_caminho, kAliasAnterior, Attachment::Mode::ReadOnly);
    if (!m_banco) {
        msgBox(Err().description);
        return false;
    }
    return true;
}

void frmImpDados2003::ImportaDados2003()
{
    if (m_executando) return;
    if (m_caminho.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Informe a localização do banco de dados do KOVA 2003."));
        return;
    }
    if (!AbreBanco2003()) {
        msgBox(QStringLiteral("Não foi possível abrir o banco selecionado!"));
        return;
    }
    // The previous year's database stays attached for this run only.
    auto desanexa = qScopeGuard([this] { m_banco.reset(); });
    {
        SqlQuery chave(dbOrgao(), QStringLiteral("SELECT Codigo_tabOrgaos FROM kova2003.tabChave"));
        if (!chave.exec()) {
            MostraFalhaDescricao();
            return;
        }
        // A database that names no body, or another body, is refused before anything changes.
        if (!chave.next()) {
            msgBox(QStringLiteral("Não foi possível identificar o órgão no banco de dados!"));
            return;
        }
        if (chave.text(0).trimmed() != gCodigoOrgao.trimmed()) {
            msgBox(QStringLiteral("O banco de dados selecionado não pertence ao órgão atual."));
            return;
        }
    }
    const QString tipo = TipoMenuOrgao();
    const Variante variante = tipo.isEmpty() || tipo == QLatin1String("A") || tipo == QLatin1String("F")
                                  ? Variante::Quadrimestral
                                  : Variante::Semestral;
    QList<const Passo *> marcados;
    QStringList tabelas;
    for (const Passo &p : passos())
        if (m_caixas.value(p.numero)->isChecked()) {
            marcados << &p;
            tabelas << tabelasDoPasso(p);
        }
    // Typing in the open windows of the annexes the steps write is given up only when the user says so.
    if (!aceitaDescartarDigitacao(tabelas)) return;
    ProgressBar1->setRange(0, std::max<int>(1, int(marcados.size())));
    ProgressBar1->setValue(0);
    executando(true);
    for (const Passo *p : marcados) {
        executaPasso(*p, variante);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        QCoreApplication::processEvents();
    }
    ProgressBar1->setValue(ProgressBar1->maximum());
    executando(false);
    cmdImportar->setFocus();
}

void frmImpDados2003::executaPasso(const Passo &p, Variante variante)
{
    const QSqlDatabase db = dbOrgao();
    const auto falhou = [&p](const QString &descricao) {
        msgBox(p.prefixoErro + descricao, QString::fromLatin1(kProgramTitle), MsgIcon::Critical);
    };
    const auto tem = temLinhas(db, p.tabelaPergunta);
    if (!tem) return falhou(Err().description);
    if (*tem && !askYesNo(pergunta(p))) return;
    if (p.confirmaAnoAnterior) {
        const auto anteriores = temLinhas(db, p.tabelaPergunta, p.exclui);
        if (!anteriores) return falhou(Err().description);
        if (*anteriores && !askYesNo(kPerguntaAnoAnterior)) return;
    }
    Resultado r;
    {
        const WaitCursor ampulheta;
        r = executa(db, p, variante);
    }
    if (!r.ok) return falhou(r.falha);
    // The open windows of the annexes the step wrote show its rows.
    tabelasAlteradas(tabelasDoPasso(p));
    for (const QString &l : p.linhas + contagens(p, r)) List1->addItem(l);
    List1->scrollToBottom();
}

void frmImpDados2003::executando(bool sim)
{
    m_executando = sim;
    for (QWidget *w : {static_cast<QWidget *>(cmdImportar), static_cast<QWidget *>(cmdSair), static_cast<QWidget *>(cmdAjuda)})
        w->setEnabled(!sim);
    for (QCheckBox *c : std::as_const(m_caixas)) c->setEnabled(!sim);
}

void frmImpDados2003::fecha()
{
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) moldura->close();
    else close();
}

void frmImpDados2003::closeEvent(QCloseEvent *event)
{
    // A run under way ends by itself: the window stays until it does.
    if (m_executando) {
        event->ignore();
        return;
    }
    m_banco.reset();
    QWidget::closeEvent(event);
}

} // namespace kova
