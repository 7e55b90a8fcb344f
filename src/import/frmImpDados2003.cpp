#include "frmImpDados2003.h"

#include "Ajuda.h"
#include "AnoAnterior.h"
#include "JanelaAnoAnterior.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Failure.h"
#include "Importador.h"
#include "Messages.h"
#include "Recarga.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QProgressDialog>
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
    QMap<QString, ResultadoCopia> soma; // by table
    for (const ResultadoCopia &c : r.copias) {
        if (!tabelas.contains(c.tabela)) tabelas << c.tabela;
        ResultadoCopia &s = soma[c.tabela];
        s.encontradas += c.encontradas;
        s.copiadas += c.copiadas;
        s.recusadas += c.recusadas;
    }
    for (const QString &t : tabelas) {
        const ResultadoCopia s = soma.value(t);
        QString l = QStringLiteral("    ");
        if (tabelas.size() > 1) l += rotulo(t) + QStringLiteral(": ");
        l += QString::number(s.copiadas) + QStringLiteral(" registro(s) copiado(s)");
        const int existentes = s.encontradas - s.copiadas - s.recusadas;
        if (existentes > 0) l += QStringLiteral(", ") + QString::number(existentes) + QStringLiteral(" já existente(s)");
        if (s.recusadas > 0) l += QStringLiteral(", ") + QString::number(s.recusadas) + QStringLiteral(" recusado(s)");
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
    closeOnEscape(*this, *cmdSair);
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
    m_chave.reset();
    auto banco = std::make_unique<importacao::OutroBanco>(dbOrgao(), m_caminho, QStringLiteral("KOVA 2003"),
                                                          [this](qint64 lidas, qint64) { return andamento(lidas); });
    // A file without the key table, or one whose key table is no table, is no body database.
    if (banco->aberto()) m_chave = banco->chave();
    if (!m_chave) {
        msgBox(banco->mensagem());
        return false;
    }
    m_banco = std::move(banco);
    return true;
}

bool frmImpDados2003::andamento(qint64 lidas)
{
    if (!m_dialogo) return true;
    m_dialogo->setLabelText(m_textoPasso + QStringLiteral("\n") + QString::number(lidas - m_lidasAntes) +
                            QStringLiteral(" registro(s) lido(s)"));
    // This runs inside a statement of the body's connection: until the dialog shows (and, modal,
    // takes the input) no click or key may reach a window that would use the connection.
    QCoreApplication::processEvents(m_dialogo->isVisible() ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    return !m_dialogo->wasCanceled();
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
    auto desanexa = qScopeGuard([this] {
        m_banco.reset();
        m_chave.reset();
    });
    // A database that names no body, or another body, is refused before anything changes.
    if (!m_chave->existe) {
        msgBox(QStringLiteral("Não foi possível identificar o órgão no banco de dados!"));
        return;
    }
    if (m_chave->orgao.trimmed() != gCodigoOrgao.trimmed()) {
        msgBox(QStringLiteral("O banco de dados selecionado não pertence ao órgão atual."));
        return;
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
    const QString caminhoLog = programPath(nomeLog(gBimReferencia));
    importacao::LogRecusas log(caminhoLog, QStringLiteral("Importação dos Dados de 2003"));
    int recusadas = 0;
    executando(true);
    for (const Passo *p : marcados) {
        if (!executaPasso(*p, variante, &log, &recusadas)) break;
        ProgressBar1->setValue(ProgressBar1->value() + 1);
        QCoreApplication::processEvents();
    }
    log.fecha();
    if (ProgressBar1->value() == int(marcados.size())) ProgressBar1->setValue(ProgressBar1->maximum());
    executando(false);
    cmdImportar->setFocus();
    if (!log.ok()) {
        msgBox(QStringLiteral("Não foi possível gravar o arquivo de erros ") + QDir::toNativeSeparators(caminhoLog) +
                   QStringLiteral(".\n") + log.falha(),
               kTituloErro, MsgIcon::Warning);
    } else if (recusadas > 0 &&
               askYesNo(QStringLiteral("Foram recusados %1 registro(s) do banco de dados do KOVA 2003, que não foram importados.\n\n"
                                       "Verifique o(s) erro(s) no arquivo %2. Deseja abri-lo?")
                            .arg(QString::number(recusadas), QDir::toNativeSeparators(caminhoLog)))) {
        AbreDocumento(caminhoLog, false);
    }
}

bool frmImpDados2003::executaPasso(const Passo &p, Variante variante, importacao::LogRecusas *log, int *recusadas)
{
    const QSqlDatabase db = dbOrgao();
    // A step not imported: its box names it and says that nothing of it stays, and the list and
    // the log say so too (the rows the log named before were of the step undone).
    const auto naoImportado = [this, &p, log](const QString &lista, const QString &descricao) {
        List1->addItem(lista + p.legenda + QStringLiteral(" não foi importado."));
        List1->scrollToBottom();
        *log->linhas() << LinhaLog(p.legenda, QStringLiteral("Importação do anexo desfeita: nenhum dos seus registros foi importado. ") +
                                                  descricao);
        log->depoisDaLinha(false);
    };
    const auto falhou = [&p, &naoImportado](const QString &descricao) {
        naoImportado(QStringLiteral("Falha na importação: "), descricao);
        msgBox(p.prefixoErro + p.legenda + QStringLiteral(" não foi importado: nenhum dos seus registros foi gravado.\n\n") + descricao,
               QString::fromLatin1(kProgramTitle), MsgIcon::Critical);
        return true;
    };
    // The step's tables are looked at in the previous year's database before anything is asked.
    if (!examina(*m_banco, p)) {
        if (m_banco->cancelado()) return false;
        return falhou(m_banco->mensagem());
    }
    const auto tem = temLinhas(db, p.tabelaPergunta);
    if (!tem) return falhou(Err().description);
    if (*tem && !askYesNo(pergunta(p))) return true;
    if (p.confirmaAnoAnterior) {
        const auto anteriores = temLinhas(db, p.tabelaPergunta, p.exclui);
        if (!anteriores) return falhou(Err().description);
        if (*anteriores && !askYesNo(kPerguntaAnoAnterior)) return true;
    }
    Resultado r;
    {
        // A long step shows its reading over the window and can be cancelled; a short one ends
        // before the dialog appears.
        QProgressDialog dialogo(QStringLiteral("Importando: ") + p.legenda, QStringLiteral("Cancelar"), 0, 0, this);
        dialogo.setObjectName(QStringLiteral("dlgProgresso"));
        dialogo.setWindowTitle(windowTitle());
        dialogo.setWindowModality(Qt::ApplicationModal);
        dialogo.setMinimumDuration(500);
        dialogo.setAutoClose(false);
        dialogo.setAutoReset(false);
        dialogo.setValue(0);
        m_dialogo = &dialogo;
        m_textoPasso = dialogo.labelText();
        m_lidasAntes = m_banco->feitos();
        const WaitCursor ampulheta;
        r = executa(*m_banco, p, variante, log);
        m_dialogo = nullptr;
    }
    // The rows refused stay in the log, also those of a step undone.
    *recusadas += r.recusadas;
    if (r.cancelado) {
        naoImportado(QStringLiteral("Importação cancelada: "), QStringLiteral("A importação foi cancelada."));
        return false;
    }
    if (!r.ok) return falhou(r.falha);
    // The open windows of the annexes the step wrote show its rows.
    tabelasAlteradas(tabelasDoPasso(p));
    for (const QString &l : p.linhas + contagens(p, r)) List1->addItem(l);
    List1->scrollToBottom();
    return true;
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
    m_chave.reset();
    QWidget::closeEvent(event);
}

} // namespace kova
