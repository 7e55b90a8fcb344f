#include "Startup.h"

#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "FileCopy.h"
#include "Gzip.h"
#include "Messages.h"
#include "Principal.h"
#include "Rotinas.h"
#include "SafeWrite.h"
#include "Splash.h"
#include "State.h"
#include "TravaOrgao.h"
#include "WindowRegistry.h"
#include "frmOrgaos.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSqlDriver>
#include <QThread>
#include <exception>
#include <future>
#include <system_error>

namespace kova {

namespace {
const QString kConexaoRevisao = QStringLiteral("kova_revisao");
} // namespace

QString enderecoSiteTribunal() { return QStringLiteral(KOVA_SITE_URL); }

void EscreveAtalhoInternet()
{
    QSaveFile f(programPath(QStringLiteral("vkt.url")));
    if (!f.open(QIODevice::WriteOnly)) return;
    if (writeAll(f, "[InternetShortcut]\r\nURL=" + enderecoSiteTribunal().toUtf8() + "\r\n")) commitChecked(f);
}

namespace {
QString arquivoUltimoOrgao() { return programPath(QStringLiteral("ultimo_orgao.txt")); }
} // namespace

QString UltimoOrgao()
{
    QFile f(arquivoUltimoOrgao());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.read(64)).trimmed();
}

void GuardaUltimoOrgao(const QString &codigoLrf)
{
    const QString codigo = codigoLrf.trimmed();
    if (codigo.isEmpty() || codigo == UltimoOrgao()) return;
    QSaveFile f(arquivoUltimoOrgao());
    if (!f.open(QIODevice::WriteOnly)) return;
    if (writeAll(f, codigo.toUtf8() + "\n")) commitChecked(f);
}

namespace {
// The temporary files of a submission file ("data" + bimester + year + ".lrf") and of the mark
// of the pair, written under their names followed by a dot and six letters or digits: a kill
// before their rename leaves them behind.
const QRegularExpression kTemporarioDeRemessa(QStringLiteral("^data[0-9]{4}\\.lrf\\.[A-Za-z0-9]{6}$"));
const QRegularExpression kTemporarioDaPasta(QStringLiteral("^(data[0-9]{4}\\.lrf|export\\.mdb\\.troca)\\.[A-Za-z0-9]{6}$"));
} // namespace

void RemoveSobrasDaGeracao(const QString &pasta)
{
    if (!PastaOrgaoTravada(pasta)) return;
    const QDir dir(pasta);
    for (const QString &arquivo : {kExportacaoNova, kExportacaoCompactada})
        for (const char *sufixo : {"", "-journal", "-wal", "-shm"}) QFile::remove(dir.filePath(arquivo + QLatin1String(sufixo)));
    removeAbandonedTemporaries(pasta, kTemporarioDaPasta);
}

void RemoveSobrasDoDisquete()
{
    // A: is no body's folder and no lock of ours covers it: a temporary file is removed only when
    // no process is writing it (a copy that runs holds its file locked).
    removeAbandonedTemporaries(driveAFolder(), kTemporarioDeRemessa);
}

void RecuperaGeracaoInterrompida(const QString &pasta)
{
    if (!PastaOrgaoTravada(pasta)) return;
    const QDir dir(pasta);
    QFile marca(dir.filePath(kMarcaTrocaDoPar));
    if (marca.open(QIODevice::ReadOnly)) {
        const QString nome = QString::fromUtf8(marca.readAll()).trimmed();
        marca.close();
        // Only a submission file's name: the mark names nothing else in the folder.
        static const QRegularExpression remessa(QStringLiteral("^data[0-9]{4}\\.lrf$"));
        const QString arquivo = dir.filePath(nome);
        const QString exportacao = dir.filePath(QStringLiteral("export.mdb"));
        const QString compactado = dir.filePath(kExportacaoCompactada);
        if (remessa.match(nome).hasMatch() && QFileInfo(arquivo).isFile()) {
            // The compacted copy is there until it becomes the export database.
            const bool temCompactado = QFileInfo(compactado).isFile();
            bool concluido = false;
            if (gzipHolds(arquivo, exportacao)) {
                // The pair of before (killed before the new file was put in place), or the new pair
                // whose mark the kill left (the compacted copy already in place).
                concluido = !temCompactado;
            } else {
                // Killed after the submission file was put in place: the compacted copy it was made
                // of takes the place of the export database, as the generation would have done.
                concluido = temCompactado && gzipHolds(arquivo, compactado) && Db::replaceFile(compactado, exportacao);
                if (!concluido && QFile::remove(arquivo))
                    MostraMensagem(QStringLiteral("A geração do arquivo %1 foi interrompida e o arquivo não confere com o "
                                                  "banco de exportação: ele foi removido.\nGere novamente as informações do "
                                                  "bimestre.")
                                       .arg(nome));
            }
            // The generation stopped before the copy to A: and the summary.
            if (concluido)
                MostraMensagem(QStringLiteral("A geração do arquivo %1 foi interrompida antes da cópia para A:\\. O arquivo "
                                              "foi concluído na pasta do órgão, mas ainda não foi copiado para o disquete.\n"
                                              "Gere novamente as informações do bimestre para fazer a cópia.")
                                   .arg(nome));
        }
        marca.remove();
    }
    RemoveSobrasDaGeracao(pasta);
    RemoveSobrasDoDisquete();
}

namespace {
// The steps after the body's database opened under its folder's lock.
void concluiAberturaOrgao(const QString &pasta)
{
    LiberaPastasOrgao(pasta);
    GuardaUltimoOrgao(gCodigoOrgao);
    // A generation killed half-way leaves its work files behind; none is in use now.
    RecuperaGeracaoInterrompida(pasta);
}
} // namespace

Preabertura preAbreBancos(QThread *destino)
{
    // Runs beside the main thread, which meanwhile only builds and paints the splash window: the
    // program folder's path was read there before, a failure recorded here is recorded again when
    // AbreBancos repeats the step, and the locks and connections change hands only in the result.
    Preabertura r;
    // From here on the connection is used by the destination thread only.
    const auto entrega = [destino](const QString &conexao) {
        if (QSqlDriver *driver = Db::get(conexao).driver()) driver->moveToThread(destino);
    };
    if (!Db::openExisting(kConexaoSistema, programPath(QStringLiteral("data.mdb")))) return r;
    QStringList pastas;
    {
        SqlQuery q(dbSistema(), QStringLiteral("SELECT Pasta_Dados FROM OrgaosCad"));
        if (q.exec())
            while (q.next() && pastas.size() < 2) pastas << q.text(0);
    }
    if (pastas.size() == 1) {
        const QString pastaDados = pastaDadosDoCadastro(pastas[0]);
        const QString pasta = pastaOrgaoDe(pastaDados);
        auto trava = std::make_unique<FolderLock>(pasta, kTravaOrgao);
        if (trava->acquired() && Db::openExisting(kConexaoOrgao, QDir(pasta).filePath(kNomeBanco), Db::Journal::Wal,
                                                  QStringLiteral("tabChave"))) {
            entrega(kConexaoOrgao);
            r.pastaDados = pastaDados;
            r.trava = std::move(trava);
        }
    }
    entrega(kConexaoSistema);
    r.sistema = true;
    return r;
}

bool AbreBancoOrgao(bool *emUso)
{
    if (emUso) *emUso = false;
    if (gNomeBanco.isEmpty()) gNomeBanco = kNomeBanco;
    const QString pasta = pastaOrgao();
    // Nothing in the body's folder is opened or touched before this program holds its lock.
    switch (TravaPastaOrgao(pasta)) {
    case Trava::Travada: break;
    case Trava::EmUso:
        if (emUso) *emUso = true;
        return false;
    case Trava::Falha: return false;
    }
    if (!Db::openExisting(kConexaoOrgao, arquivoOrgao(gNomeBanco), Db::Journal::Wal, QStringLiteral("tabChave")))
        return false;
    concluiAberturaOrgao(pasta);
    return true;
}

Abertura AbreBancos(Preabertura pre)
{
    // A body opened before and not taken over below is closed again and its lock given back.
    const auto descarta = [&pre] {
        if (!pre.trava) return;
        Db::close(kConexaoOrgao);
        pre.trava.reset();
    };
    gNomeBanco = kNomeBanco;
    if (!pre.sistema && !Db::openExisting(kConexaoSistema, programPath(QStringLiteral("data.mdb")))) {
        MostraErro(QStringLiteral("Erro ao tentar Abrir Banco de Dados."));
        return Abertura::Falha;
    }
    SqlQuery q(dbSistema(), QStringLiteral("SELECT Codigo_Lrf, Pasta_Dados FROM OrgaosCad"));
    if (!q.exec()) {
        descarta();
        MostraErro(QStringLiteral("Erro ao tentar Abrir Banco de Dados."));
        return Abertura::Falha;
    }
    QList<QPair<QString, QString>> linhas;
    while (q.next()) linhas.append({q.text(0), q.text(1)});
    q.finish();

    if (linhas.size() == 1) {
        gPastaDados = pastaDadosDoCadastro(linhas[0].second);
        gCodigoOrgao = linhas[0].first;
    } else if (linhas.size() > 1) {
        frmOrgaos orgaos;
        runModal(orgaos);
    } else {
        EscreveAtalhoInternet();
        gPrimeiroAcesso = true;
        msgBox(QStringLiteral("Este é o seu primeiro acesso ao sistema.\nPara maiores esclarecimentos sobre sua "
                              "utilização, acesse o manual disponível no menu Ajuda."),
               kTituloColeta, MsgIcon::Information);
        msgBox(QStringLiteral("Uma tela de configuração será exibida para que você informe os dados do órgão."),
               kTituloColeta, MsgIcon::Information);
        WindowRegistry::runModal(QStringLiteral("frmConfSistema"));
    }
    if (pre.trava && !gPastaDados.trimmed().isEmpty() && pre.pastaDados == gPastaDados) {
        // Opened under its lock before: the lock is kept and the opening finished here.
        GuardaTravaOrgao(std::move(pre.trava));
        concluiAberturaOrgao(pastaOrgao());
        return Abertura::Abertos;
    }
    descarta();
    if (gPastaDados.trimmed().isEmpty()) return Abertura::Encerrar;

    // The body database may already be open: the configuration window opens it on the first run.
    bool emUso = false;
    if (!Db::isOpen(kConexaoOrgao) && !AbreBancoOrgao(&emUso)) {
        if (emUso) return Abertura::Encerrar; // the user was told who works on the body
        MostraErro(QStringLiteral("Erro ao tentar Abrir Banco de Dados."));
        return Abertura::Falha;
    }
    return Abertura::Abertos;
}

void DefinePeriodo(const QString &bimReferencia)
{
    // No annex window may keep writing under the period it loaded.
    if (bimReferencia != gBimReferencia) FechaJanelasAnexos();
    gBimReferencia = bimReferencia;
}

void CarregaPeriodo()
{
    SqlQuery p(dbOrgao(), QStringLiteral("SELECT BimReferencia FROM tabControleMovimento "
                                         "WHERE Situacao <> 'FECHADO' ORDER BY BimReferencia ASC"));
    if (!p.exec()) {
        MostraErro(QStringLiteral("Erro ao tentar Consultar Periodos."));
        return;
    }
    const QString chave = p.next() ? p.text(0).trimmed() : QString();
    p.finish();
    DefinePeriodo(chave);
    gBimestre = chave.mid(4, 2);
    SqlQuery c(dbOrgao(), QStringLiteral("SELECT Codigo_tabOrgaos FROM tabChave"));
    if (!c.exec()) {
        MostraErro(QStringLiteral("Erro ao tentar Consultar Periodos."));
        return;
    }
    const QString codigo = c.next() ? c.text(0) : QString();
    if (codigo != gCodigoOrgao) FechaJanelasAnexos();
    gCodigoOrgao = codigo;
}

namespace {
const QString kAtualizaRevisao = QStringLiteral("UPDATE tabChave SET RevisaoAtual = ?");

// Stamps the revision into every configured body database; a body whose database fails is
// reported and skipped, the others are still stamped.
void carimbaTodosOsOrgaos()
{
    SqlQuery q(dbSistema(), QStringLiteral("SELECT Pasta_Dados FROM OrgaosCad"));
    if (!q.exec()) {
        MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
        return;
    }
    QStringList pastas;
    while (q.next()) pastas << q.text(0).trimmed();
    q.finish();
    for (const QString &pasta : pastas) {
        const QString arquivo = QDir(programPath(pasta)).filePath(gNomeBanco);
        bool ok = Db::openExisting(kConexaoRevisao, arquivo);
        if (ok) ok = execSql(Db::get(kConexaoRevisao), kAtualizaRevisao, {QString::fromLatin1(kRevisaoTexto)});
        Db::close(kConexaoRevisao);
        if (!ok) MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
    }
}
} // namespace

bool VerificaVersao()
{
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT RevisaoAtual FROM tabChave"));
    if (!q.exec()) {
        MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
        return false;
    }
    if (!q.next()) {
        q.finish();
        if (!execSql(dbOrgao(),
                     QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual) "
                                    "VALUES (?, ?, ?)"),
                     {gCodigoOrgao, QString::fromLatin1(kVersao), QString::fromLatin1(kRevisaoTexto)}))
            MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
        return false;
    }
    gRevisaoAtual = q.text(0);
    q.finish();
    if (gRevisaoAtual.trimmed().isEmpty()) {
        gCaminhoAplicativo = programFolder();
        if (!execSql(dbOrgao(), kAtualizaRevisao, {QString::fromLatin1(kRevisaoTexto)})) {
            MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
            return false;
        }
        return ExecutaAtualizacao();
    }
    bool numero = false;
    const int revisao = gRevisaoAtual.trimmed().toInt(&numero);
    if (!numero) {
        Err().set(QString::fromLatin1(kFailureSource), 13, QStringLiteral("Tipos incompatíveis"));
        MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
        return false;
    }
    if (revisao == kRevisao) return false;
    gCaminhoAplicativo = programFolder();
    carimbaTodosOsOrgaos();
    return ExecutaAtualizacao();
}

bool ExecutaAtualizacao()
{
    QString erro;
    switch (launchUpdater(gCaminhoAplicativo, &erro)) {
    case LaunchResult::NotFound: return false;
    case LaunchResult::Started: return true;
    case LaunchResult::Failed:
        Err().set(QString::fromLatin1(kFailureSource), 5, erro);
        MostraErro(QStringLiteral("Erro ao tentar Executar o programa de atualização."));
        return true;
    }
    return false;
}

bool InstanciaUnica(const SingleInstance &instancia)
{
    if (instancia.acquired()) return true;
    if (instancia.heldByAnother()) return false;
    msgBox(QStringLiteral("Não é possível iniciar o KOVA 2004.\nA pasta do programa '%1' não permite gravação.\n%2")
               .arg(QDir::toNativeSeparators(programFolder()), instancia.errorText()),
           kTituloColeta, MsgIcon::Critical);
    return false;
}

int Main(QApplication &app)
{
    SingleInstance instancia(programFolder());
    if (!InstanciaUnica(instancia)) return instancia.heldByAnother() ? 0 : 1;
    // However the program ends, the body's database closes and its folder is free again.
    struct FechaAoSair {
        ~FechaAoSair() { FechaBancoOrgao(); }
    } fechaAoSair;
    try {
        // The databases open on a second thread while the splash window is shown and painted
        // (its font and window take about as long).
        std::future<Preabertura> pre;
        try {
            pre = std::async(std::launch::async, preAbreBancos, QThread::currentThread());
        } catch (const std::system_error &) {
            // No second thread: AbreBancos opens everything itself.
        }
        esperaLeituraDasFontes();
        Splash splash;
        splash.show();
        QApplication::processEvents();

        const Abertura a = AbreBancos(pre.valid() ? pre.get() : Preabertura());
        if (a == Abertura::Falha) {
            msgBox(QStringLiteral("Ocorreu um erro fatal na abertura do banco de dados.\n\nO sistema será fechado."),
                   kTituloColeta, MsgIcon::None);
            return 1;
        }
        if (a == Abertura::Encerrar) return 0;
        if (VerificaVersao()) return 0;
        splash.close();

        QWidget *principal = WindowRegistry::create(QStringLiteral("frmMenu"));
        if (!principal) return 0;
        principal->setAttribute(Qt::WA_DeleteOnClose);
        // For timing the start as a whole process: the program ends once the login is painted.
        if (qEnvironmentVariableIsSet("KOVA_EXIT_AT_LOGIN"))
            if (auto *login = principal->findChild<QWidget *>(QStringLiteral("Identify"))) quitOncePainted(login);
        principal->showMaximized();
        return app.exec();
    } catch (const std::exception &e) {
        Err().set(QString::fromLatin1(kFailureSource), 5, QString::fromLocal8Bit(e.what()));
        MostraErro(QStringLiteral("Erro ao tentar abrir KOVA 2004."));
        return 1;
    }
}

} // namespace kova
