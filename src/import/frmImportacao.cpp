/*
 * Imports one annex's data into the body database from a text file or from an Access database, in
 * a fixed-size dialog. AbrirArquivo picks the file and refuses names that are not regular files. A
 * name ending in .mdb goes straight to ImportaBanco. Any other file is checked by verificaTexto,
 * and only a file that passes enables the import button, whose ImportarArquivo reads and checks
 * the file again before running importa. While a run is under way, executando disables every
 * button, and closeEvent and reject keep the window open, because the progress callbacks process
 * events.
 */
#include "frmImportacao.h"

#include "Ajuda.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Failure.h"
#include "FileDialogs.h"
#include "ImportaBanco.h"
#include "Importador.h"
#include "Messages.h"
#include "Recarga.h"
#include "RegularFile.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProgressDialog>
#include <QVBoxLayout>
#include <algorithm>

namespace kova {

using namespace importacao;

namespace {
// The open dialog's filters; a window whose definition is somenteTexto uses kFiltroTexto, which
// has no Access entry.
const QString kFiltro = QStringLiteral(
    "Todos os documentos  (*.*);;Arquivo Texto (*.txt);;Banco de Dados do Access (*.mdb)");
const QString kFiltroTexto = QStringLiteral("Todos os documentos  (*.*);;Arquivo Texto (*.txt)");
const QString kErroFatal = QStringLiteral("Ocorreu um erro fatal na importação dos registros.");
const QString kConfiraLayout =
    QStringLiteral("Verifique o arquivo de importação e confira se os dados estão de acordo com o layout.");
const QString kSucesso = QStringLiteral("Importação efetuada com sucesso.");
// The largest text file that is read for an import (a year's commitments take a few tens of MB).
constexpr qint64 kMaiorArquivoTexto = 512LL * 1024 * 1024;

// The names of the tables the window writes.
QStringList tabelas(const Definicao &d)
{
    // Keeps the order of the definition's tables; the list feeds both aceitaDescartarDigitacao and
    // tabelasAlteradas.
    QStringList nomes;
    for (const Tabela &t : d.tabelas) nomes << t.nome;
    return nomes;
}

// What the user is told when the import was undone: the file's advice for a fault of the file,
// the reason when the body database could not be written.
QString conselho(Db::StorageFault f)
{
    // Only storage faults get a reason of their own, each appended to the same opening phrase.
    const QString naoGravou = QStringLiteral("Os dados do arquivo não puderam ser gravados no banco de dados do órgão: ");
    switch (f) {
    case Db::StorageFault::None: break;
    case Db::StorageFault::Full: return naoGravou + QStringLiteral("não há espaço no disco ou o disco não aceitou a gravação.");
    case Db::StorageFault::ReadOnly:
        return naoGravou + QStringLiteral("o arquivo do banco de dados está protegido contra gravação (somente leitura).");
    case Db::StorageFault::Busy: return naoGravou + QStringLiteral("o banco de dados está em uso por outro programa.");
    case Db::StorageFault::CantOpen: return naoGravou + QStringLiteral("não foi possível abrir o arquivo do banco de dados.");
    case Db::StorageFault::Corrupt: return naoGravou + QStringLiteral("o arquivo do banco de dados está danificado.");
    }
    // None breaks out of the switch and lands here, so an import undone for any cause other than
    // storage gets the advice to check the file against the layout.
    return kConfiraLayout;
}
} // namespace

// m_def is filled in the initialiser list from definicao(anexo), so the body can already read its
// janela and titulo; the hints give a fixed-size dialog with title, system menu and close button.
frmImportacao::frmImportacao(Anexo anexo, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_def(definicao(anexo))
{
    setObjectName(m_def.janela);
    setWindowTitle(m_def.titulo);
    auto *layout = new QVBoxLayout(this);

    lblNomeArquivo = criaControle<QLabel>(this, QStringLiteral("lblNomeArquivo"), QStringLiteral("ARQUIVO"));
    lblNomeArquivo->setFrameShape(QFrame::Panel);
    lblNomeArquivo->setFrameShadow(QFrame::Sunken);
    lblNomeArquivo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblNomeArquivo->setMinimumWidth(560);
    layout->addWidget(lblNomeArquivo);

    txtLinhas = criaControle<QPlainTextEdit>(this, QStringLiteral("txtLinhas"));
    txtLinhas->setReadOnly(true);
    txtLinhas->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtLinhas->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtLinhas->setFont(QFont(QStringLiteral("Arial"), 9));
    txtLinhas->setTabChangesFocus(true);
    // The height holds two lines of the header in the chosen font plus a fixed 28 pixels; with
    // wrapping off and the horizontal bar always shown, longer header lines scroll sideways
    // instead of growing the box.
    txtLinhas->setFixedHeight(txtLinhas->fontMetrics().lineSpacing() * 2 + 28);
    layout->addWidget(txtLinhas);

    auto *progresso = new QHBoxLayout;
    ProgressBar1 = criaControle<QProgressBar>(this, QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    lblParcial = criaControle<QLabel>(this, QStringLiteral("lblParcial"), QStringLiteral("0"));
    Label2 = criaControle<QLabel>(this, QStringLiteral("Label2"), QStringLiteral("de"));
    lblTotal = criaControle<QLabel>(this, QStringLiteral("lblTotal"), QStringLiteral("0"));
    for (QLabel *l : {lblParcial, lblTotal}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Each count label is at least seven digits wide, so counts up to 9999999 do not shift the
        // bar as they grow.
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    }
    progresso->addWidget(ProgressBar1, 1);
    progresso->addWidget(lblParcial);
    progresso->addWidget(Label2);
    progresso->addWidget(lblTotal);
    layout->addLayout(progresso);

    auto *botoes = new QHBoxLayout;
    cmdAbrir = criaBotao(this, QStringLiteral("cmdAbrir"), QStringLiteral("A&brir Arquivo"));
    cmdOk = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Importar Arquivo"));
    cmdAjuda = criaBotao(this, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    botoes->addWidget(cmdAbrir);
    botoes->addWidget(cmdOk);
    botoes->addStretch();
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdFechar);
    layout->addLayout(botoes);
    // Stays disabled until AbrirArquivo has accepted a text file through verificaTexto.
    cmdOk->setEnabled(false);
    // With autoDefault off, no button becomes the default, so Enter presses none of them.
    for (QPushButton *b : {cmdAbrir, cmdOk, cmdAjuda, cmdFechar}) b->setAutoDefault(false);

    connect(cmdAbrir, &QPushButton::clicked, this, &frmImportacao::AbrirArquivo);
    connect(cmdOk, &QPushButton::clicked, this, &frmImportacao::ImportarArquivo);
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(552); });
    // Fechar goes through the overridden reject, which does nothing while an import runs.
    connect(cmdFechar, &QPushButton::clicked, this, &frmImportacao::reject);

    cmdAbrir->setFocus();
    adjustSize();
    CentralizaForm(this);
}

// Built from the definition and the current period gBimReferencia; contexto, the replacement
// question and both warnings use this same path.
QString frmImportacao::caminhoLog() const { return programPath(nomeLog(m_def, gBimReferencia)); }

void frmImportacao::AbrirArquivo()
{
    // Disabled first, so a cancelled or refused choice leaves import off even when an earlier file
    // had passed.
    cmdOk->setEnabled(false);
    const QString escolhido =
        askOpenFileName(this, m_def.tituloDialogo, QDir::homePath(), m_def.somenteTexto ? kFiltroTexto : kFiltro);
    // A cancelled dialog leaves m_caminho, the labels and the header box as they were.
    if (escolhido.isEmpty()) return;
    // A name that stands for no regular file (a pipe, a device, a link to one) is refused here,
    // saying why, before anything opens it.
    {
        // Scoped so the handle is released before verificaTexto reads the file by name.
        QFile comum;
        if (!openRegularFile(escolhido, &comum)) {
            MostraFalhaDescricao(MsgIcon::Warning);
            return;
        }
    }
    // A window of text files only examines a file named as one.
    if (m_def.somenteTexto && !escolhido.endsWith(QLatin1String("txt"), Qt::CaseInsensitive)) return;
    // The absolute path is what both import paths use from here on.
    m_caminho = QFileInfo(escolhido).absoluteFilePath();
    lblNomeArquivo->setText(QDir::toNativeSeparators(m_caminho));
    lblParcial->setText(QStringLiteral("0"));
    lblTotal->setText(QStringLiteral("0"));
    ProgressBar1->setValue(0);
    txtLinhas->clear();
    // The extension test ignores case, so "DADOS.MDB" also goes to ImportaBanco without any text
    // check.
    if (m_caminho.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive)) {
        ImportaBanco();
        return;
    }
    // Any other file is taken as text: the checks tell the user what is wrong with it.
    Arquivo arquivo;
    if (!verificaTexto(&arquivo)) return;
    // The record total is shown before anything is written, and only now does the import button
    // work.
    lblTotal->setText(QString::number(arquivo.total()));
    cmdOk->setEnabled(true);
}

// Reads the whole file into memory, refused above kMaiorArquivoTexto, and hands it to
// verificaArquivo together with what the definition, period and body code lead it to expect; true
// only for Recusa::Nenhuma.
bool frmImportacao::verificaTexto(Arquivo *arquivo)
{
    QByteArray dados;
    {
        const WaitCursor ampulheta;
        // Only a regular file, of a bounded size: the name may stand for a pipe or a device by now.
        if (!readRegularFile(m_caminho, kMaiorArquivoTexto, &dados)) {
            MostraFalhaDescricao(MsgIcon::Warning);
            return false;
        }
        *arquivo = verificaArquivo(std::move(dados), esperado(m_def, gBimReferencia, gCodigoOrgao));
    }
    // The header is shown for an accepted file and for the refusals named here; the default branch
    // shows only the message and leaves the box as it was.
    switch (arquivo->recusa) {
    case Recusa::Nenhuma:
        txtLinhas->setPlainText(arquivo->cabecalho.texto);
        return true;
    case Recusa::Periodo:
    case Recusa::Orgao:
    case Recusa::TipoArquivo:
    case Recusa::SemFinal:
        txtLinhas->setPlainText(arquivo->cabecalho.texto);
        msgBox(arquivo->mensagem, kTituloErro, MsgIcon::Information);
        return false;
    // A refused first record is reported with the warning icon, unlike the other refusals.
    case Recusa::PrimeiroRegistro:
        txtLinhas->setPlainText(arquivo->cabecalho.texto);
        msgBox(arquivo->mensagem, kTituloErro, MsgIcon::Warning);
        return false;
    default:
        msgBox(arquivo->mensagem, kTituloErro, MsgIcon::Information);
        return false;
    }
}

// Disables all four buttons together; with the m_executando guards, this stops clicks delivered by
// processEvents from starting a second run or closing the window.
void frmImportacao::executando(bool sim)
{
    m_executando = sim;
    for (QPushButton *b : {cmdAbrir, cmdOk, cmdAjuda, cmdFechar}) b->setEnabled(!sim);
}

void frmImportacao::ImportarArquivo()
{
    // Besides the disabled buttons, this guard stops a re-entrant call arriving through
    // processEvents.
    if (m_executando || m_caminho.isEmpty()) return;
    // The file is read and checked again: it may have changed since it was chosen.
    Arquivo arquivo;
    if (!verificaTexto(&arquivo)) {
        // A file that now fails must be chosen again before import is offered.
        cmdOk->setEnabled(false);
        return;
    }
    lblTotal->setText(QString::number(arquivo.total()));
    // Typing in the annex's open windows is given up only when the user says so.
    if (!aceitaDescartarDigitacao(tabelas(m_def))) return;
    bool excluir = false, tinhaLinhas = false;
    // A file whose header type is kTipoReforco skips the existence check and the question, so
    // excluir stays false.
    if (arquivo.cabecalho.tipo != kTipoReforco) {
        const auto existe = existeMovimento(dbOrgao(), m_def, gBimReferencia);
        if (!existe) {
            MostraFalhaNumerada();
            return;
        }
        tinhaLinhas = *existe;
        // The question is asked when rows exist, and also when the header's indicator is 'R' even
        // if the period is empty.
        if (*existe || arquivo.cabecalho.indicador == u'R') {
            QString pergunta = QStringLiteral("Já existem dados deste movimento gravados no banco.\n");
            // Bids replaced: the commitments that would be left naming a process that is gone.
            if (m_def.anexo == Anexo::Licitacao) {
                const auto orfaos = empenhosSemProcesso(dbOrgao(), gBimReferencia, arquivo);
                if (!orfaos) {
                    MostraFalhaNumerada();
                    return;
                }
                if (!orfaos->isEmpty())
                    pergunta += QStringLiteral("Existe(m) %1 Empenho(s) do Anexo XIV relacionado(s) a Processo(s) de Licitação "
                                               "deste bimestre que não constam no arquivo: com a exclusão, ficarão sem o "
                                               "Processo de Licitação (a relação será gravada no arquivo %2).\n")
                                    .arg(QString::number(orfaos->size()), QDir::toNativeSeparators(caminhoLog()));
            }
            pergunta += QStringLiteral("Deseja excluir todos os registros do bimestre?");
            // The default answer is No, so excluir becomes true only on an explicit Yes.
            excluir = msgBox(pergunta, QString::fromLatin1(kProgramTitle), MsgIcon::Question, MsgButtons::YesNo,
                             MsgAnswer::No) == MsgAnswer::Yes;
        }
    }

    const importacao::Contexto c = contexto();
    Resultado r;
    executando(true);
    {
        const WaitCursor ampulheta;
        // Each call updates the counts and bar and then processes events, which keeps the window
        // painted; the disabled buttons keep the run from being started again meanwhile.
        r = importa(arquivo, m_def, c, excluir, [this](qsizetype linha, qsizetype total) {
            mostraProgresso(linha, total);
            QCoreApplication::processEvents();
        });
    }
    executando(false);
    // The open windows of the annex show what was imported.
    if (r.fim != Resultado::Fim::Fatal) tabelasAlteradas(tabelas(m_def));

    if (!r.logGravado) avisaLogNaoGravado(r.falhaLog);
    switch (r.fim) {
    case Resultado::Fim::Fatal:
        msgBox((m_def.erroFatal.isEmpty() ? kErroFatal : m_def.erroFatal) + u'\n' + conselho(r.armazenamento) +
                   QStringLiteral("\nNenhum registro do arquivo foi gravado: o bimestre ficou como estava.\n") + r.falha,
               kTituloErro, MsgIcon::Critical);
        break;
    case Resultado::Fim::Sucesso: msgBox(kSucesso, QString::fromLatin1(kProgramTitle), MsgIcon::Information); break;
    case Resultado::Fim::ComRecusas:
        // The period is reported as emptied only when no row was written, the user chose deletion
        // and rows had existed; for example excluir true, tinhaLinhas true and gravadas 0.
        avisaRecusas({QString(), r.logGravado, r.gravadas > 0, r.gravadas == 0 && excluir && tinhaLinhas});
        break;
    }
}

importacao::Contexto frmImportacao::contexto() const
{
    importacao::Contexto c;
    c.db = dbOrgao();
    c.periodo = gBimReferencia;
    // True when the global entry for annex 14 is non-zero.
    c.anexo14Devido = gAnexoObrigatorio[14] != 0;
    c.caminhoLog = caminhoLog();
    return c;
}

void frmImportacao::mostraProgresso(qint64 feito, qint64 total)
{
    lblParcial->setText(QString::number(feito));
    lblTotal->setText(QString::number(total));
    // The product is taken in 64 bits before dividing: 250 of 1000 gives 250*100/1000 = 25; a
    // total of 0 shows a full bar instead of dividing by zero.
    ProgressBar1->setValue(total > 0 ? int(feito * 100 / total) : 100);
}

void frmImportacao::avisaLogNaoGravado(const QString &falha)
{
    msgBox(QStringLiteral("Não foi possível gravar o arquivo de erros ") + QDir::toNativeSeparators(caminhoLog()) +
               QStringLiteral(".\n") + falha,
           kTituloErro, MsgIcon::Warning);
}

void frmImportacao::avisaRecusas(const Recusas &r)
{
    // Whether any row was saved picks the opening sentence; the counts, when given, follow after a
    // blank line.
    QString problema = r.algumGravado ? QStringLiteral("Ocorreu um problema na importação, porém alguns registros já foram salvos.")
                                      : QStringLiteral("Ocorreu um problema na importação e nenhum registro foi salvo.");
    if (r.bimestreExcluido) problema += QStringLiteral(" Os registros que o bimestre tinha foram excluídos.");
    const QString detalhe = r.contagens.isEmpty() ? QString() : QStringLiteral("\n\n") + r.contagens + QStringLiteral("\n");
    // Without a written log there is nothing to open, so only a warning is shown.
    if (!r.logGravado) {
        msgBox(problema + detalhe, QString::fromLatin1(kProgramTitle), MsgIcon::Warning);
        return;
    }
    if (askYesNo(problema + detalhe + QStringLiteral("\nVerifique o(s) erro(s) no arquivo ") + QDir::toNativeSeparators(caminhoLog()) +
                 QStringLiteral(". Deseja abrí-lo ? ")))
        AbreDocumento(caminhoLog(), false);
}

void frmImportacao::ImportaBanco()
{
    // Also blocked when the user keeps the typing in the annex's open windows; nothing has been
    // shown or changed by then.
    if (m_executando || !aceitaDescartarDigitacao(tabelas(m_def))) return;
    const importacao::Contexto c = contexto();
    // A long copy shows its progress over the window and can be cancelled; a short one ends
    // before the dialog appears.
    const QString importando = QStringLiteral("Importando os registros do banco de dados selecionado...");
    QProgressDialog progresso(importando, QStringLiteral("Cancelar"), 0, 100, this);
    progresso.setObjectName(QStringLiteral("dlgProgresso"));
    progresso.setWindowTitle(m_def.titulo);
    // As wide as the window, whose title it repeats.
    progresso.setMinimumWidth(width());
    // Window modal, so the dialog blocks this window while its Cancel button keeps working during
    // processEvents.
    progresso.setWindowModality(Qt::WindowModal);
    progresso.setMinimumDuration(500);
    progresso.setAutoClose(false);
    progresso.setAutoReset(false);
    progresso.setValue(0);
    ResultadoBanco r;
    executando(true);
    {
        const WaitCursor ampulheta;
        r = importacao::importaBanco(c, m_caminho, m_def, gCodigoOrgao,
                                     [&](qint64 feitos, qint64 total) {
                                         mostraProgresso(feitos, total);
                                         progresso.setLabelText(importando + QStringLiteral("\n") + QString::number(feitos) +
                                                                QStringLiteral(" de ") + QString::number(total) +
                                                                QStringLiteral(" registro(s)"));
                                         // The dialog mirrors the bar's percentage, since both run
                                         // from 0 to 100.
                                         progresso.setValue(ProgressBar1->value());
                                         QCoreApplication::processEvents();
                                         // Returning false asks importaBanco to stop, which then
                                         // ends as Cancelado.
                                         return !progresso.wasCanceled();
                                     });
    }
    // Auto-close is off, so the dialog is closed here whatever the outcome.
    progresso.close();
    executando(false);
    // The import button serves only a checked text file, and m_caminho now names the database.
    cmdOk->setEnabled(false);
    // Nothing was written: the bar does not stay where the copy stopped.
    if (r.fim != ResultadoBanco::Fim::Sucesso && r.fim != ResultadoBanco::Fim::ComRecusas) {
        ProgressBar1->setValue(0);
        lblParcial->setText(QStringLiteral("0"));
        lblTotal->setText(QStringLiteral("0"));
    }

    // One line per table; for example copiadas 10, cadastradas 2, recusadas 0 gives "<rotulo>: 10
    // registro(s) copiado(s), 2 já existente(s)."
    QStringList contagens;
    for (const ContagemBanco &t : std::as_const(r.tabelas)) {
        QString l = t.rotulo + QStringLiteral(": ") + QString::number(t.copiadas) + QStringLiteral(" registro(s) copiado(s)");
        if (t.cadastradas) l += QStringLiteral(", ") + QString::number(t.cadastradas) + QStringLiteral(" já existente(s)");
        if (t.recusadas) l += QStringLiteral(", ") + QString::number(t.recusadas) + QStringLiteral(" recusado(s)");
        contagens << l + u'.';
    }
    if (!r.logGravado) avisaLogNaoGravado(r.falhaLog);
    // The open windows of the annex show what was copied.
    if (r.fim == ResultadoBanco::Fim::Sucesso || r.fim == ResultadoBanco::Fim::ComRecusas) tabelasAlteradas(tabelas(m_def));
    switch (r.fim) {
    case ResultadoBanco::Fim::Sucesso:
        msgBox(kSucesso + QStringLiteral("\n\n") + contagens.join(u'\n'), QString::fromLatin1(kProgramTitle),
               MsgIcon::Information);
        break;
    case ResultadoBanco::Fim::ComRecusas:
        avisaRecusas({contagens.join(u'\n'), r.logGravado,
                      std::any_of(r.tabelas.cbegin(), r.tabelas.cend(), [](const ContagemBanco &t) { return t.copiadas > 0; })});
        break;
    // MesmoBanco and Recusado show the reason importaBanco gave; OutroOrgao shows the fixed
    // kOrgaoDiferente text.
    case ResultadoBanco::Fim::MesmoBanco: msgBox(r.mensagem, kTituloErro, MsgIcon::Information); break;
    case ResultadoBanco::Fim::OutroOrgao: msgBox(kOrgaoDiferente, kTituloErro, MsgIcon::Information); break;
    case ResultadoBanco::Fim::Recusado: msgBox(r.mensagem, kTituloErro, MsgIcon::Information); break;
    case ResultadoBanco::Fim::Cancelado:
        msgBox(kImportacaoCancelada, QString::fromLatin1(kProgramTitle), MsgIcon::Information);
        break;
    case ResultadoBanco::Fim::Falha:
        msgBox(kErroFatal + u'\n' + r.mensagem + QStringLiteral("\nNenhum registro do banco de dados selecionado foi gravado."),
               kTituloErro, MsgIcon::Critical);
        break;
    }
}

// closeEvent also catches the title bar's close button, which reject does not see.
void frmImportacao::closeEvent(QCloseEvent *event)
{
    // An import under way ends by itself: the window stays until it does.
    if (m_executando) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmImportacao::reject()
{
    // Escape and Fechar both arrive here; while an import runs the call is ignored and the dialog
    // stays open.
    if (!m_executando) QDialog::reject();
}

} // namespace kova
