#include "Startup.h"

#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "FileCopy.h"
#include "Gzip.h"
#include "Messages.h"
#include "Principal.h"
#include "RegularFile.h"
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
#include <exception>
#include <optional>

namespace kova {

namespace {
const QString kConexaoRevisao = QStringLiteral("kova_revisao");
const QString kAtualizaRevisao = QStringLiteral("UPDATE tabChave SET RevisaoAtual = ?");

// A stamp as the program writes it: three digits.
QString revisaoTexto(int revisao) { return QStringLiteral("%1").arg(revisao, 3, 10, QLatin1Char('0')); }

// Refuses a body database stamped by a newer revision of the program: it may hold tables and
// columns this revision does not know, so nothing is written into it (not even its stamp).
// `revisao` gets the stamp that refused it. No key row, a blank or earlier stamp and one that is
// not a number are accepted (the revision check deals with them).
std::function<bool(const QSqlDatabase &)> recusaRevisaoMaisNova(QString *revisao)
{
    return [revisao](const QSqlDatabase &db) {
        SqlQuery q(db, QStringLiteral("SELECT RevisaoAtual FROM tabChave"));
        if (!q.exec()) return false;
        if (!q.next()) return true;
        bool numero = false;
        const int carimbo = q.text(0).trimmed().toInt(&numero);
        if (!numero || carimbo <= kRevisao) return true;
        *revisao = revisaoTexto(carimbo);
        Err().set(QString::fromLatin1(kFailureSource), 3343,
                  QStringLiteral("O banco de dados '%1' é da revisão %2 do KOVA 2004.")
                      .arg(QDir::toNativeSeparators(db.databaseName()), *revisao));
        return false;
    };
}

void avisaRevisaoMaisNova(const QString &pasta, const QString &revisao)
{
    msgBox(QStringLiteral("Os dados deste órgão foram gravados pela revisão %1 do KOVA 2004, mais nova que a deste "
                          "programa (revisão %2).\nPasta: %3\n\nInstale a revisão mais nova do KOVA 2004 para abrir "
                          "este órgão.")
               .arg(revisao, QString::fromLatin1(kRevisaoTexto), QDir::toNativeSeparators(pasta)),
           kTituloColeta, MsgIcon::Warning);
}
} // namespace

QString enderecoSiteTribunal() { return QStringLiteral(KOVA_SITE_URL); }

void EscreveAtalhoInternet()
{
    QSaveFile f(programPath(QStringLiteral("vkt.url")));
    if (!openTemporary(f)) return;
    if (writeAll(f, "[InternetShortcut]\r\nURL=" + enderecoSiteTribunal().toUtf8() + "\r\n")) commitChecked(f);
}

namespace {
QString arquivoUltimoOrgao() { return programPath(QStringLiteral("ultimo_orgao.txt")); }

// The code the file holds: empty when there is none; nullopt when something that is no regular
// file stands in its place (Err() names it).
std::optional<QString> leUltimoOrgao()
{
    const QString arquivo = arquivoUltimoOrgao();
    // The program's own file: a link in its place is not followed.
    if (!noneOrOwnRegularFile(arquivo)) return std::nullopt;
    if (!QFileInfo::exists(arquivo)) return QString();
    QFile f;
    if (!openRegularFile(arquivo, &f)) return std::nullopt;
    return QString::fromUtf8(f.read(64)).trimmed();
}
} // namespace

QString UltimoOrgao()
{
    const std::optional<QString> codigo = leUltimoOrgao();
    if (!codigo) MostraFalhaDescricao();
    return codigo.value_or(QString());
}

void GuardaUltimoOrgao(const QString &codigoLrf)
{
    const QString codigo = codigoLrf.trimmed();
    if (codigo.isEmpty() || leUltimoOrgao() == codigo) return;
    // Only a regular file is replaced: something else in its place stays, and is told when read.
    QSaveFile f(arquivoUltimoOrgao());
    if (!openTemporary(f)) return;
    if (writeAll(f, codigo.toUtf8() + "\n")) commitChecked(f);
}

namespace {
// The temporary files of a submission file ("data" + bimester + year + ".lrf") and of the mark
// of the pair, written under their names followed by a dot and six letters or digits: a kill
// before their rename leaves them behind.
const QRegularExpression kTemporarioDeRemessa(QStringLiteral("^data[0-9]{4}\\.lrf\\.[A-Za-z0-9]{6}$"));
const QRegularExpression kTemporarioDaPasta(QStringLiteral("^(data[0-9]{4}\\.lrf|export\\.mdb\\.troca)\\.[A-Za-z0-9]{6}$"));
// The mark holds a submission file's name.
constexpr qint64 kMaiorMarca = 4096;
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
    const QString marca = dir.filePath(kMarcaTrocaDoPar);
    QByteArray nomeLido;
    const bool temMarca = QFileInfo::exists(marca) || QFileInfo(marca).isSymLink();
    if (temMarca && (!noneOrOwnRegularFile(marca, kMaiorMarca) || !readRegularFile(marca, kMaiorMarca, &nomeLido))) {
        // Something else stands in the mark's place: which pair it marked cannot be told. The user
        // is told, naming it, and it goes with the other work files.
        MostraFalhaDescricao();
        removeDurably(marca);
    } else if (temMarca) {
        const QString nome = QString::fromUtf8(nomeLido).trimmed();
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
                if (!concluido && QFileInfo::exists(arquivo) && removeDurably(arquivo))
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
        // Gone from the disk only after the pair it names is whole there.
        removeDurably(marca);
    }
    RemoveSobrasDaGeracao(pasta);
    RemoveSobrasDoDisquete();
}

bool AbreBancoOrgao(bool *avisado)
{
    if (avisado) *avisado = false;
    if (gNomeBanco.isEmpty()) gNomeBanco = kNomeBanco;
    const QString pasta = pastaOrgao();
    // Nothing in the body's folder is opened or touched before this program holds its lock.
    switch (TravaPastaOrgao(pasta)) {
    case Trava::Travada: break;
    case Trava::EmUso:
        if (avisado) *avisado = true;
        return false;
    case Trava::Falha: return false;
    }
    QString maisNova;
    if (!Db::openExisting(kConexaoOrgao, arquivoOrgao(gNomeBanco), Db::Journal::Wal, QStringLiteral("tabChave"),
                          recusaRevisaoMaisNova(&maisNova))) {
        if (!maisNova.isEmpty()) {
            avisaRevisaoMaisNova(pasta, maisNova);
            if (avisado) *avisado = true;
        }
        return false;
    }
    LiberaPastasOrgao(pasta);
    GuardaUltimoOrgao(gCodigoOrgao);
    // A generation killed half-way leaves its work files behind; none is in use now.
    RecuperaGeracaoInterrompida(pasta);
    return true;
}

bool OrgaoPodeSerAberto()
{
    if (gNomeBanco.isEmpty()) gNomeBanco = kNomeBanco;
    const QString pasta = pastaOrgao();
    const bool jaTravada = PastaOrgaoTravada(pasta);
    switch (TravaPastaOrgao(pasta)) {
    case Trava::Travada: break;
    case Trava::EmUso: return false;
    case Trava::Falha: return true; // AbreBancoOrgao says why
    }
    QString maisNova;
    Db::inspect(arquivoOrgao(gNomeBanco), QStringLiteral("tabChave"), recusaRevisaoMaisNova(&maisNova));
    if (maisNova.isEmpty()) return true;
    if (!jaTravada) LiberaPastaOrgao(pasta);
    avisaRevisaoMaisNova(pasta, maisNova);
    return false;
}

void AtualizaRevisaoDoOrgao()
{
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT RevisaoAtual FROM tabChave"));
    if (!q.exec()) {
        MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
        return;
    }
    if (!q.next()) return;
    const QString carimbo = q.text(0).trimmed();
    q.finish();
    bool numero = false;
    const int revisao = carimbo.toInt(&numero);
    if (!carimbo.isEmpty() && (!numero || revisao >= kRevisao)) return;
    if (!execSql(dbOrgao(), kAtualizaRevisao, {QString::fromLatin1(kRevisaoTexto)}))
        MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
}

Abertura AbreBancos()
{
    gNomeBanco = kNomeBanco;
    if (!Db::openExisting(kConexaoSistema, programPath(QStringLiteral("data.mdb")))) {
        MostraErro(QStringLiteral("Erro ao tentar Abrir Banco de Dados."));
        return Abertura::Falha;
    }
    SqlQuery q(dbSistema(), QStringLiteral("SELECT Codigo_Lrf, Pasta_Dados FROM OrgaosCad"));
    if (!q.exec()) {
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
    if (gPastaDados.trimmed().isEmpty()) return Abertura::Encerrar;

    // The body database may already be open: the configuration window opens it on the first run.
    bool avisado = false;
    if (!Db::isOpen(kConexaoOrgao) && !AbreBancoOrgao(&avisado)) {
        if (avisado) return Abertura::Encerrar; // the user was told why the body cannot be opened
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
// Tells the bodies listed, if any, after the text (whose %1 is this program's revision).
void avisaOrgaos(const QString &texto, const QStringList &orgaos, MsgIcon icone)
{
    if (orgaos.isEmpty()) return;
    msgBox(texto.arg(QString::fromLatin1(kRevisaoTexto)) + QStringLiteral("\n\n") + orgaos.join(u'\n'), kTituloColeta,
           icone);
}

// Stamps the revision into every configured body database, each under its folder's lock. A body
// that another program holds is left untouched (the user is told which, where and since when) and
// is stamped when this program next opens it; one made by a newer revision is never stamped down
// nor written (the user is told which, where and by which revision). A body whose database fails
// is reported and skipped, the others are still stamped.
void carimbaTodosOsOrgaos()
{
    SqlQuery q(dbSistema(), QStringLiteral("SELECT OrgaosCad.Pasta_Dados, OrgaosCad.Codigo_Lrf, Orgaos.Nome FROM "
                                           "OrgaosCad LEFT JOIN Orgaos ON Orgaos.Sigla_Lrf = OrgaosCad.Codigo_Lrf"));
    if (!q.exec()) {
        MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
        return;
    }
    QList<QPair<QString, QString>> orgaos; // folder, name (the code of a body the catalogue lacks)
    while (q.next()) {
        const QString nome = q.text(2).trimmed();
        orgaos.append({q.text(0).trimmed(), nome.isEmpty() ? q.text(1).trimmed() : nome});
    }
    q.finish();
    QStringList emUso, maisNovos;
    for (const auto &[pasta, nome] : orgaos) {
        const QString dir = programPath(pasta);
        std::unique_ptr<FolderLock> trava;
        if (!PastaOrgaoTravada(dir)) {
            trava = std::make_unique<FolderLock>(dir, kTravaOrgao);
            if (trava->heldByAnother()) {
                emUso << QStringLiteral("- %1, pasta '%2': %3").arg(nome, QDir::toNativeSeparators(dir), DonoDaTrava(*trava));
                continue;
            }
            if (!trava->acquired()) {
                Err().set(QString::fromLatin1(kFailureSource), 75, trava->errorText());
                MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
                continue;
            }
        }
        QString maisNova;
        bool ok = Db::openExisting(kConexaoRevisao, QDir(dir).filePath(gNomeBanco), Db::Journal::Default,
                                   QStringLiteral("tabChave"), recusaRevisaoMaisNova(&maisNova));
        if (ok) ok = execSql(Db::get(kConexaoRevisao), kAtualizaRevisao, {QString::fromLatin1(kRevisaoTexto)});
        Db::close(kConexaoRevisao);
        if (!maisNova.isEmpty())
            maisNovos << QStringLiteral("- %1, pasta '%2': revisão %3").arg(nome, QDir::toNativeSeparators(dir), maisNova);
        else if (!ok)
            MostraErro(QStringLiteral("Erro ao tentar Verificar Versão."));
    }
    avisaOrgaos(QStringLiteral("Os dados dos órgãos abaixo foram gravados por uma revisão do KOVA 2004 mais nova que a "
                               "deste programa (revisão %1) e não foram alterados. Instale a revisão mais nova do KOVA "
                               "2004 para abrir estes órgãos."),
                maisNovos, MsgIcon::Warning);
    avisaOrgaos(QStringLiteral("Os dados dos órgãos abaixo estão em uso por outro programa e não foram atualizados para "
                               "a revisão %1 do KOVA 2004. Eles serão atualizados quando forem abertos por este programa."),
                emUso, MsgIcon::Information);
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

bool InstanciaUnica(SingleInstance &instancia)
{
    if (instancia.acquired()) return true;
    if (instancia.heldOnAnotherMachine()) {
        // A program folder shared with another machine: used there, or left by a program of that
        // machine that is gone (which this machine cannot tell): the user says which.
        return askYesNo(QStringLiteral("O KOVA 2004 desta pasta está em uso %1.\nPasta: %2\n\nSe o KOVA 2004 não "
                                       "estiver mais aberto naquele computador (desligado sem fechar o programa, por "
                                       "exemplo), ele pode ser usado neste computador. Usá-lo nos dois computadores ao "
                                       "mesmo tempo pode danificar os dados.\n\nDeseja usar o KOVA 2004 neste "
                                       "computador?")
                            .arg(DonoDaTrava(instancia), QDir::toNativeSeparators(instancia.folder())),
                        kTituloColeta, MsgAnswer::No) &&
               instancia.takeOver();
    }
    if (instancia.heldByAnother()) return false;
    // The folder is named when it does not let this program write (a lock file that is no
    // regular file, say, names only itself).
    const QFileInfo pastaPrograma(programFolder());
    const QString causa = pastaPrograma.isDir() && !pastaPrograma.isWritable()
                              ? QStringLiteral("A pasta do programa '%1' não permite gravação.\n")
                                    .arg(QDir::toNativeSeparators(programFolder()))
                              : QString();
    msgBox(QStringLiteral("Não é possível iniciar o KOVA 2004.\n%1%2").arg(causa, instancia.errorText()), kTituloColeta,
           MsgIcon::Critical);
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
        Splash splash;
        splash.show();
        QApplication::processEvents();

        const Abertura a = AbreBancos();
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
