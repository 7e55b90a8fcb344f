/*
 * Window that runs one export of the period: it lists the due annexes, checks the data, generates
 * and compresses the export file, copies it to drive A: and prints the summary. The constructor
 * fills the list through CarregaLista. The Gravar button runs GravarInformacoes, which runs the
 * checks and, only when they find no problem, GeraArquivos; GeraArquivos in turn calls
 * MostraResumo. During the run MarcaAnexoGravado greys rows, compressao moves the progress bar and
 * status shows messages. Each of these calls processEvents, because the work blocks the window's
 * thread.
 */
#include "frmGerarDisquete.h"

#include "Ajuda.h"
#include "Criticas.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Messages.h"
#include "Principal.h"
#include "Report.h"
#include "Resumo.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "Ui.h"
#include "frmProblemas.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

// Background of a row whose records were written; desmarcaAnexos puts back the default brush.
const QColor kCinza(0xE0, 0xE0, 0xE0);

} // namespace

frmGerarDisquete::frmGerarDisquete(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGerarDisquete"));
    setWindowTitle(QStringLiteral("Geração de Arquivos para o VKT"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    m_grd = criaControle<QTableWidget>(this, QStringLiteral("grd"), 0, 2);
    m_grd->verticalHeader()->hide();
    listaSoDeLeitura(m_grd);
    m_grd->setSelectionMode(QAbstractItemView::NoSelection);
    // The width is the two column widths set in CarregaLista plus room for the frame and scroll
    // bar.
    m_grd->setFixedWidth(twips(6500 + 2500) + 24);

    m_gravar = criaBotao(this, QStringLiteral("Command1"), QStringLiteral("&Gravar Informações"));
    m_gravar->setToolTip(QStringLiteral("Clique aqui para gerar o disquete com os dados a serem enviados ao VKT."));
    m_gravar->setDefault(true); // Return starts the run wherever the focus is
    auto *ajuda = criaBotao(this, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    m_fechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    m_status = criaControle<QLabel>(this, QStringLiteral("lblStatus"));
    m_status->hide();
    m_compressao = criaControle<QProgressBar>(this, QStringLiteral("zlComp"));
    // Progress is kept in thousandths, as compressao computes it.
    m_compressao->setRange(0, 1000);
    m_compressao->hide();

    connect(m_gravar, &QPushButton::clicked, this, &frmGerarDisquete::GravarInformacoes);
    connect(ajuda, &QPushButton::clicked, this, [] { MostraAjuda(551); });
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(m_gravar);
    botoes->addStretch();
    botoes->addWidget(ajuda);
    botoes->addWidget(m_fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grd);
    layout->addWidget(m_status);
    layout->addWidget(m_compressao);
    layout->addLayout(botoes);
    // The window takes the size of its contents, so hiding or showing the status line and progress
    // bar resizes it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The period is loaded before the list, which is then built for it.
    CarregaPeriodo();
    CarregaLista();
    adjustSize();
    CentralizaForm(this); // centred at the height its list gave it
    m_gravar->setFocus();
}

void frmGerarDisquete::CarregaLista()
{
    // Each call rebuilds the list from empty, so it can be called again without duplicating rows.
    CarregaAnexosObrigatorios();
    m_grd->setRowCount(0);
    m_grd->setColumnCount(2);
    m_grd->setHorizontalHeaderLabels({QStringLiteral("Anexo"), QStringLiteral("Situação")});
    m_grd->setVisible(true);
    const std::optional<QList<AnexoDevido>> devidos = AnexosDevidos();
    // When the due annexes cannot be read, the error is shown and the list stays empty.
    if (!devidos) MostraErro(kErroCarregarLista);
    for (const AnexoDevido &a : devidos.value_or(QList<AnexoDevido>())) {
        const int r = m_grd->rowCount();
        m_grd->insertRow(r);
        m_grd->setItem(r, 0, new QTableWidgetItem(a.descricao));
        // Every row gets both items: MarcaAnexoGravado and desmarcaAnexos use column 1 without a
        // null check.
        m_grd->setItem(r, 1, new QTableWidgetItem(QString()));
    }
    // No annex due: not even the heading row.
    m_grd->horizontalHeader()->setVisible(m_grd->rowCount() > 0);
    m_grd->setColumnWidth(0, twips(6500));
    m_grd->setColumnWidth(1, twips(2500));
    // The list is as tall as its rows, as far as the screen leaves room for the rest of the window.
    int altura = 2 * m_grd->frameWidth() + (m_grd->horizontalHeader()->isHidden() ? 0 : m_grd->horizontalHeader()->sizeHint().height());
    for (int r = 0; r < m_grd->rowCount(); ++r) altura += m_grd->rowHeight(r);
    // (the rest: title bar, status line, progress bar, buttons and margins)
    const int limite = (screen() ? screen()->availableGeometry().height() : 800) - 200;
    // Ten rows of 30 px, a 25 px heading and a 1 px frame give 327; on a 768 px screen the limit
    // is 568, so the list is 327 tall. The list is never shorter than 150 px, even on a small
    // screen.
    m_grd->setFixedHeight(std::clamp(altura, 150, std::max(150, limite)));
}

void frmGerarDisquete::GravarInformacoes()
{
    m_gravar->setEnabled(false);
    m_fechar->setEnabled(false);
    status(QStringLiteral("Verificando críticas à geração de arquivos..."));
    // Both buttons stay disabled while the checks run, so a second click cannot start a second
    // run.
    if (!VerificaPeriodoAberto()) { // nothing is generated under a closed key
        m_status->hide(); // nothing was checked
        m_gravar->setEnabled(true);
        m_fechar->setEnabled(true);
        m_gravar->setFocus();
        return;
    }
    frmProblemas problemas(this);
    ListaProblemas lista;
    {
        WaitCursor espera;
        Criticas criticas(dbOrgao(), gBimReferencia, &lista, QString(), [](const QString &pergunta) { return askYesNo(pergunta); });
        // The checks fill lista with data problems; their own failures are shown one by one, each
        // with Err() set to its error first.
        criticas.criticaTudo(gAnexoObrigatorio.data());
        for (const Criticas::Falha &f : criticas.falhas()) {
            Err() = f.erro;
            MostraErro(f.texto);
        }
    }
    if (lista.isEmpty()) {
        // Gravar is left disabled after a generation; only Fechar is enabled again.
        GeraArquivos();
        m_compressao->hide();
        m_grd->setFocus();
        m_fechar->setEnabled(true);
        return; // one generation per opening of the window
    }
    problemas.AdicionaProblemas(lista);
    // The checks are over: the status line must not go on saying they are running.
    status(QStringLiteral("Verificação concluída com inconsistências: o arquivo não foi gerado."));
    m_fechar->setEnabled(true);
    // The problems window is modal; Gravar comes back only after it closes, for a new try after
    // the data are corrected.
    runModal(problemas);
    m_gravar->setEnabled(true);
    m_gravar->setFocus(); // disabled during the run, it had passed the focus on
}

void frmGerarDisquete::GeraArquivos()
{
    bool copiado = false;
    {
        WaitCursor espera;
        Exportacao exportacao(dbOrgao(), pastaOrgao(), gBimReferencia, gAnexoObrigatorio.data(), this);
        // Each step runs only if the one before succeeded; the progress bar is reset and shown
        // only for the compression step.
        bool ok = exportacao.geraBanco() && exportacao.compacta();
        if (ok) {
            m_compressao->setValue(0);
            m_compressao->show();
            ok = exportacao.comprime();
        }
        m_compressao->hide();
        // A failed run returns before the copy and the summary.
        if (!ok) {
            // Nothing was written: no row may still claim its records were.
            desmarcaAnexos();
            MostraErro(exportacao.textoErro());
            status(QStringLiteral("Geração interrompida: o arquivo não foi gravado."));
            return;
        }
        msgBox(QStringLiteral("O sistema agora vai fazer a cópia do banco de dados de exportação.\n"
                              "Insira um disquete na unidade A: e clique em 'OK'."),
               QString::fromLatin1(kProgramTitle), MsgIcon::Information);
        status(QStringLiteral("Copiando para A:\\ ..."));
        // Done is the only result that counts as copied; Skipped gets its own message, and any
        // other result is reported only by the final status line.
        const CopyResult r = CopiaArquivos(exportacao.caminhoRemessa(), driveAFolder());
        copiado = r == CopyResult::Done;
        // The file on the diskette was kept (No to the overwrite question): say so.
        if (r == CopyResult::Skipped)
            MostraMensagem(QStringLiteral("O arquivo %1 não foi copiado para A:\\.").arg(NomeArquivoRemessa(gBimReferencia)));
    }
    // Runs once the wait cursor's scope has closed, and whether or not the copy succeeded.
    MostraResumo();
    status(copiado ? QStringLiteral("Informações gravadas com sucesso.")
                   : QStringLiteral("Arquivo gravado na pasta do órgão, mas não copiado para A:\\."));
}

void frmGerarDisquete::MostraResumo()
{
    status(QStringLiteral("Gerando relatório das informações..."));
    int anexos = 0;
    // The report reads tabResumo, so the summary is written first; if that fails, no report is
    // opened.
    bool ok = GravaResumo(dbOrgao(), gBimReferencia, gAnexoObrigatorio.data(), &anexos);
    if (ok) {
        Report relatorio(dbOrgao());
        ok = relatorio.open(arquivoOrgao(QStringLiteral("resumo.rpt"))) && relatorio.select(QStringLiteral("BimReferencia"), gBimReferencia) &&
             relatorio.setParameter(QStringLiteral("pOrgao"), gDescricaoOrgao) &&
             relatorio.setParameter(QStringLiteral("pBim"), FormataPeriodo(gBimReferencia)) &&
             relatorio.setParameter(QStringLiteral("pVersion"), QString::fromLatin1(kRevisaoTexto));
        // The number of annexes written (slot 1 gives two rows); the template of an installation
        // made before it counted its rows, and does not take it.
        if (ok && relatorio.reportTemplate().declaresParameter(QStringLiteral("pAnexos")))
            ok = relatorio.setParameter(QStringLiteral("pAnexos"), anexos);
        if (ok) {
            relatorio.setDestination(ReportDestination::Preview);
            // Two copies of the summary, shown first as a preview.
            relatorio.setCopies(2);
            ok = relatorio.run();
        }
    }
    // Any failed step, from writing the summary to running the report, gives this same message.
    if (!ok) MostraErro(QStringLiteral("Erro ao Gerar Resumo"));
}

void frmGerarDisquete::MarcaAnexoGravado(int slot, qint64 linhas)
{
    for (int r = 0; r < m_grd->rowCount(); ++r) {
        QTableWidgetItem *titulo = m_grd->item(r, 0);
        // A row belongs to a slot by the number in the first two characters of its description:
        // "07 - ..." matches slot 7. A description that does not start with a number gives 0,
        // which matches no slot.
        if (!titulo || titulo->text().left(2).toInt() != slot) continue;
        titulo->setBackground(kCinza);
        m_grd->item(r, 1)->setBackground(kCinza);
        m_grd->item(r, 1)->setText(QString::number(linhas) + QStringLiteral(" registros gravados"));
        // Lets the greyed row and its count appear while the export goes on.
        QApplication::processEvents();
        // Only the first matching row is marked; an unmatched slot changes nothing.
        return;
    }
}

void frmGerarDisquete::desmarcaAnexos()
{
    for (int r = 0; r < m_grd->rowCount(); ++r) {
        for (int c = 0; c < 2; ++c) m_grd->item(r, c)->setBackground(QBrush());
        m_grd->item(r, 1)->setText(QString());
    }
}

void frmGerarDisquete::status(const QString &texto)
{
    m_status->setText(texto);
    m_status->show();
    m_status->adjustSize();
    // The text appears at once, although the work that follows keeps the event loop busy.
    QApplication::processEvents();
}

void frmGerarDisquete::compressao(qint64 feito, qint64 total)
{
    // The product is taken in 64 bits, so large byte counts do not overflow: 250 of 1000 gives
    // 250, and a total of 0 shows the bar full.
    m_compressao->setValue(total > 0 ? int(feito * 1000 / total) : 1000);
    QApplication::processEvents();
}

} // namespace kova
