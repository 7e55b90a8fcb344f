// A power cut at every point of a write. Unlike a kill, a power cut loses what the system had not
// yet put on the disk: a file's bytes not synced, and a name (created, renamed, linked, removed)
// whose folder was not synced after it. Each path runs once whole while the system calls it makes
// are recorded (tests/support/ChamadasSistema), with the boxes and the summary it shows between
// them; then, for every point of that record and every choice of the names a file system may have
// kept, the disk of that moment is laid out (Disco), the program starts on it (the start's
// recovery) and the result is checked: the databases open and pass their integrity check with
// the old or the new values, each pair of files is the old one or the new one whole, the start
// says nothing that the disk contradicts, and nothing the user was told was saved is lost. The
// generation runs twice: A: a folder of the disk, and A: a file system of its own (a diskette,
// whose names stay only with the sync of the whole of it). A failure names the point (the call
// after which the power went) and which unsynced names the disk kept or lost.
#include "Caminhos.h"
#include "ChamadasSistema.h"
#include "Database.h"
#include "Definicoes.h"
#include "Disco.h"
#include "Environment.h"
#include "Find.h"
#include "Fixture.h"
#include "Gerador.h"
#include "Gzip.h"
#include "Importador.h"
#include "LeituraArquivo.h"
#include "Messages.h"
#include "Report.h"
#include "Startup.h"
#include "State.h"
#include "TestMain.h"
#include "frmOrgaos.h"

#include <QAbstractItemModel>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <functional>

using namespace kova;
using namespace kova::test;

namespace {

// --- The record: the system calls, and what the user was told between them --------------------

struct Evento {
    ChamadaSistema chamada;
    QString anuncio; // a box or the summary shown (the call is then empty)
};

QList<Evento> g_eventos;

void registra(const ChamadaSistema &c) { g_eventos.append({c, {}}); }
void anuncia(const QString &texto) { g_eventos.append({{}, texto}); }

// The message service of the recorded run: each box is an event of the record.
class Anunciante : public MessageRecorder {
public:
    MsgAnswer show(const QString &text, const QString &title, MsgIcon icon, MsgButtons buttons, MsgAnswer defaultAnswer) override
    {
        anuncia(text);
        return MessageRecorder::show(text, title, icon, buttons, defaultAnswer);
    }
};

QString descreve(const ChamadaSistema &c)
{
    using T = ChamadaSistema::Tipo;
    switch (c.tipo) {
    case T::Cria: return QStringLiteral("create ") + c.para;
    case T::CriaSemNome: return QStringLiteral("create a file without a name in ") + c.para + u'/';
    case T::Renomeia: return QStringLiteral("rename %1 -> %2").arg(c.de, c.para);
    case T::Liga: return QStringLiteral("link ") + c.para;
    case T::Remove: return QStringLiteral("remove ") + c.de;
    case T::CriaPasta: return QStringLiteral("mkdir ") + c.para;
    case T::RemovePasta: return QStringLiteral("rmdir ") + c.de;
    case T::SincronizaArquivo: return QStringLiteral("sync the data of ") + c.para;
    case T::SincronizaPasta: return QStringLiteral("sync the folder ") + (c.para.isEmpty() ? QStringLiteral("(program folder)") : c.para);
    case T::SincronizaTudo: return QStringLiteral("sync the file system of ") + c.para;
    }
    return {};
}

QByteArray bytesDe(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each table's rows of a database file (but the work tables the program refills), as one hash;
// "" when it does not open or fails its integrity check (the reason after "!").
QString tabelas(const QString &banco)
{
    const QString conexao = QStringLiteral("queda_retrato");
    if (!Db::openExisting(conexao, banco)) return QStringLiteral("!does not open: ") + Err().description;
    QString r;
    {
        const QSqlDatabase db = Db::get(conexao);
        const QString integro = scalar(db, QStringLiteral("PRAGMA integrity_check")).toString();
        if (integro != QLatin1String("ok")) {
            r = QStringLiteral("!integrity check: ") + integro;
        } else {
            QSqlQuery t(db);
            t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
            QStringList nomes;
            while (t.next()) nomes << t.value(0).toString();
            QCryptographicHash h(QCryptographicHash::Sha1);
            for (const QString &tabela : std::as_const(nomes)) {
                if (tabela.compare(QLatin1String("tabResumo"), Qt::CaseInsensitive) == 0 ||
                    tabela.compare(QLatin1String("tabProblemas"), Qt::CaseInsensitive) == 0)
                    continue;
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY 1, 2").arg(tabela));
                h.addData(tabela.toUtf8());
                while (q.next())
                    for (int i = 0; i < q.record().count(); ++i) h.addData(q.value(i).toString().toUtf8() + '\x01');
            }
            r = QString::fromLatin1(h.result().toHex());
        }
    }
    Db::close(conexao);
    return r;
}

// --- The paths ---------------------------------------------------------------------------------

// What the start on the disk of a point found, and the boxes it showed.
struct Inicio {
    QStringList mensagens;
    QString falha; // the start failed, or a database is not whole
};

Inicio inicia()
{
    Inicio r;
    MessageRecorder mensagens;
    const bool aberto = abre(mensagens);
    r.mensagens = mensagens.texts();
    if (!aberto && !Db::isOpen(kConexaoOrgao))
        r.falha = QStringLiteral("the start failed: ") + r.mensagens.join(QStringLiteral(" | "));
    else if (scalar(dbOrgao(), QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok") ||
             scalar(dbSistema(), QStringLiteral("PRAGMA integrity_check")).toString() != QLatin1String("ok"))
        r.falha = QStringLiteral("a database failed its integrity check");
    fecha();
    return r;
}

// What a path leaves to compare with: the installation's files before and after its whole run.
struct Caminhada {
    QString raiz;                 // the installation the path ran on
    QHash<QString, QByteArray> antes, depois; // files by path relative to the root
    QString corpoAntes, corpoDepois;          // the body database's tables
    QString sistemaAntes, sistemaDepois;      // the program database's tables
};

QHash<QString, QByteArray> arquivos(const QString &raiz, const QStringList &pastas)
{
    QHash<QString, QByteArray> r;
    for (const QString &p : pastas)
        for (const QString &f : QDir(QDir(raiz).filePath(p)).entryList(QDir::Files | QDir::Hidden))
            if (!f.endsWith(QLatin1String("-wal")) && !f.endsWith(QLatin1String("-shm")) && !f.endsWith(QLatin1String("-journal")))
                r.insert(p.isEmpty() ? f : p + u'/' + f, bytesDe(QDir(QDir(raiz).filePath(p)).filePath(f)));
    return r;
}

const QString kLrf = QStringLiteral("data0104.lrf");

// A path: prepared on a fresh installation, run whole while recorded, and its check on the disk
// of each point ("" when sound), given the boxes shown before the power went.
struct Cenario {
    QString nome;
    QStringList pastas; // the folders whose files the check compares
    std::function<bool(Installation &)> prepara;
    std::function<bool(Anunciante &)> executa;
    std::function<QString(const QString &raiz, const Caminhada &c, const QStringList &anuncios)> confere;
    QString proprio = {}; // a folder that is a file system of its own (a diskette)
};

bool anunciado(const QStringList &anuncios, const QString &inicio)
{
    return std::any_of(anuncios.begin(), anuncios.end(), [&](const QString &a) { return a.startsWith(inicio); });
}

// Names of the body's folder and of A: that are neither of before nor of after: work files the
// start should have taken away.
QStringList sobras(const QString &raiz, const Caminhada &c, const QStringList &pastas)
{
    QStringList r;
    for (const QString &f : arquivos(raiz, pastas).keys())
        if (!c.antes.contains(f) && !c.depois.contains(f)) r << f;
    return r;
}

// The generation of bimester 01 with its copy to A:, replacing the previous generation's pair and
// the file on the diskette. Each step's names are on the disk before the next step begins: a power
// cut leaves the old pair or the new one whole, never one the start must remove. The start speaks
// only of a new pair whose copy to A: was not begun, and never once the user was told the file was
// made (its mark is gone from the disk before that); after the summary A: holds the new file.
QString confereGeracao(const QString &raiz, const Caminhada &c, const QStringList &anuncios)
{
    const Inicio inicio = inicia();
    if (!inicio.falha.isEmpty()) return inicio.falha;
    const QString lrf = kPastaOrgao + u'/' + kLrf, exportacao = kPastaOrgao + QStringLiteral("/export.mdb");
    const QString corpo = tabelas(QDir(raiz).filePath(kPastaOrgao + QStringLiteral("/Kova.mdb")));
    if (corpo != c.corpoAntes && corpo != c.corpoDepois) return QStringLiteral("the body database is neither old nor new: ") + corpo;
    const QHash<QString, QByteArray> agora = arquivos(raiz, {kPastaOrgao, QStringLiteral("A")});
    const auto qual = [&](const QString &f) {
        if (!agora.contains(f)) return QStringLiteral("missing");
        return agora.value(f) == c.antes.value(f) ? QStringLiteral("old")
               : agora.value(f) == c.depois.value(f) ? QStringLiteral("new")
                                                     : QStringLiteral("other");
    };
    const QString a = QStringLiteral("A/") + kLrf;
    const QString estado = QStringLiteral(" (%1 %2, export.mdb %3, A: %4; the start said: %5)")
                               .arg(kLrf, qual(lrf), qual(exportacao), qual(a), inicio.mensagens.join(QStringLiteral(" | ")));
    const bool parAntigo = qual(lrf) == QLatin1String("old") && qual(exportacao) == QLatin1String("old");
    const bool parNovo = qual(lrf) == QLatin1String("new") && qual(exportacao) == QLatin1String("new");
    if (!parAntigo && !parNovo) return QStringLiteral("the pair is neither the old one nor the new one") + estado;
    if (!gzipHolds(QDir(raiz).filePath(lrf), QDir(raiz).filePath(exportacao)))
        return QStringLiteral("the submission file does not hold export.mdb");
    // "Insira um disquete...": the user was told the file was made.
    const bool feito = anunciado(anuncios, QStringLiteral("O sistema agora vai fazer a cópia"));
    if (feito && !parNovo) return QStringLiteral("told the file was made, but the pair is not the new one") + estado;
    if (qual(a) != QLatin1String("old") && qual(a) != QLatin1String("new")) return QStringLiteral("A:'s file is neither old nor new") + estado;
    // The summary: the copy to A: was done.
    if (anunciado(anuncios, QStringLiteral("(resumo)")) && qual(a) != QLatin1String("new"))
        return QStringLiteral("the summary was shown, but A: holds the old file") + estado;
    for (const QString &m : inicio.mensagens) {
        if (!m.startsWith(QStringLiteral("A geração do arquivo ")) || !m.contains(QStringLiteral("ainda não foi copiado")))
            return QStringLiteral("the start said: ") + m + estado;
        // "...foi concluído na pasta do órgão, mas ainda não foi copiado para o disquete".
        if (!parNovo) return QStringLiteral("the start said the file was made, but the pair is the old one") + estado;
        if (qual(a) == QLatin1String("new")) return QStringLiteral("the start said the copy to A: was not made, but A: holds the new file") + estado;
        if (feito) return QStringLiteral("the start said the generation was cut short, after the user was told the file was made") + estado;
    }
    const QStringList sobrou = sobras(raiz, c, {kPastaOrgao, QStringLiteral("A")});
    if (!sobrou.isEmpty()) return QStringLiteral("left behind: ") + sobrou.join(QStringLiteral(", "));
    return {};
}

// A new body (10002) configured from the catalogue: its folder, the template's files and its row.
const QString kNovaPasta = QStringLiteral("10002");

QString confereConfiguracao(const QString &raiz, const Caminhada &c, const QStringList &anuncios)
{
    const QString sistema = tabelas(QDir(raiz).filePath(QStringLiteral("data.mdb")));
    if (sistema.startsWith(u'!')) return QStringLiteral("data.mdb: ") + sistema.mid(1);
    if (sistema != c.sistemaAntes && sistema != c.sistemaDepois) return QStringLiteral("data.mdb is neither old nor new");
    const bool registrado = sistema == c.sistemaDepois;
    if (anunciado(anuncios, QStringLiteral("O programa KOVA criou uma pasta")) && !registrado)
        return QStringLiteral("told the folder was made, but the body is not registered in data.mdb");
    const QDir pasta(QDir(raiz).filePath(kNovaPasta));
    // A registered body, or a folder that holds its database (which the next configuration takes
    // as it is), holds the whole template, and the database opens whole.
    if (!registrado && !QFileInfo::exists(pasta.filePath(kNomeBanco))) return {};
    QStringList faltam;
    for (const QString &f : QDir(QDir(raiz).filePath(QStringLiteral("data"))).entryList(QDir::Files))
        if (bytesDe(pasta.filePath(f)) != bytesDe(QDir(QDir(raiz).filePath(QStringLiteral("data"))).filePath(f)) ||
            !QFileInfo::exists(pasta.filePath(f)))
            faltam << f;
    if (!faltam.isEmpty())
        return (registrado ? QStringLiteral("registered") : QStringLiteral("the folder holds the body database")) +
               QStringLiteral(", but its folder lacks ") + faltam.join(QStringLiteral(", "));
    const QString corpo = tabelas(pasta.filePath(kNomeBanco));
    if (corpo.startsWith(u'!')) return kNovaPasta + QStringLiteral("/Kova.mdb: ") + corpo.mid(1);
    return {};
}

// A commitments file with lines the checks refuse: the rows committed, then the log that lists the
// refused lines, which the box then points to.
const QString kArquivoImportado = QStringLiteral("EMPENHO.TXT");
const QString kLog = QStringLiteral("EM012004.LOG");

bool preparaImportacao(Installation &)
{
    QByteArrayList linhas;
    for (int i = 0; i < 30; ++i) linhas << empenho(QStringLiteral("Q%1").arg(i)) << pagamento(QStringLiteral("Q%1").arg(i));
    linhas << pagamento(QStringLiteral("SEMEMPENHO")) << pagamento(QStringLiteral("OUTRO"));
    QFile f(QDir(driveAFolder()).filePath(kArquivoImportado));
    return f.open(QIODevice::WriteOnly) &&
           f.write(arquivo(cabecalho(QStringLiteral("EMPENHO"), QStringLiteral("200401"), QStringLiteral("P001")), linhas)) > 0;
}

bool importa(Anunciante &)
{
    using namespace importacao;
    const Definicao &d = definicao(Anexo::Empenho);
    const Arquivo a = verificaArquivo(bytesDe(QDir(driveAFolder()).filePath(kArquivoImportado)), esperado(d, gBimReferencia, gCodigoOrgao));
    if (a.recusa != Recusa::Nenhuma) return false;
    Contexto c;
    c.db = dbOrgao();
    c.periodo = gBimReferencia;
    c.anexo14Devido = gAnexoObrigatorio[14] != 0;
    c.caminhoLog = programPath(kLog);
    c.intervaloProgresso = 0;
    const Resultado r = importacao::importa(a, d, c, true);
    if (r.fim != Resultado::Fim::ComRecusas || !r.logGravado) return false;
    // The window's box: "Ocorreu um problema na importação, porém alguns registros já foram salvos.
    // Verifique o(s) erro(s) no arquivo ...": the rows and the log are the user's.
    anuncia(QStringLiteral("(importação com recusas)"));
    return true;
}

QString confereImportacao(const QString &raiz, const Caminhada &c, const QStringList &anuncios)
{
    const Inicio inicio = inicia();
    if (!inicio.falha.isEmpty()) return inicio.falha;
    if (!inicio.mensagens.isEmpty()) return QStringLiteral("the start said: ") + inicio.mensagens.join(QStringLiteral(" | "));
    const QString corpo = tabelas(QDir(raiz).filePath(kPastaOrgao + QStringLiteral("/Kova.mdb")));
    if (corpo != c.corpoAntes && corpo != c.corpoDepois) return QStringLiteral("the body database is neither old nor new: ") + corpo;
    const QString log = QDir(raiz).filePath(kLog);
    const QByteArray lido = bytesDe(log);
    if (QFileInfo::exists(log) && !lido.isEmpty() && lido != c.depois.value(kLog)) return QStringLiteral("the log holds part of its lines");
    if (anunciado(anuncios, QStringLiteral("(importação com recusas)"))) {
        if (corpo != c.corpoDepois) return QStringLiteral("the import was told done, but its rows are not in the body");
        if (lido != c.depois.value(kLog))
            return QStringLiteral("the box points to the log, but the log is ") +
                   (QFileInfo::exists(log) ? QStringLiteral("empty") : QStringLiteral("missing"));
    }
    return {};
}

bool preparaGeracao(Installation &)
{
    MessageRecorder rec;
    const bool ok = abre(rec) && caminho(QStringLiteral("submission"))->prepara();
    fecha();
    return ok;
}

bool gera(Anunciante &rec) { return caminho(QStringLiteral("submission"))->grava(rec) == Dito::Sucesso; }

const QList<Cenario> &cenarios()
{
    static const QList<Cenario> lista = {
        {QStringLiteral("generation with the copy to A:"), {kPastaOrgao, QStringLiteral("A")}, preparaGeracao, gera, confereGeracao},
        {QStringLiteral("generation with the copy to a diskette of its own"), {kPastaOrgao, QStringLiteral("A")}, preparaGeracao,
         gera, confereGeracao, QStringLiteral("A")},
        {QStringLiteral("body configuration"), {QString(), kNovaPasta}, [](Installation &) { return true; },
         [](Anunciante &) {
             queueModalScript([](QDialog &d) {
                 auto &f = dynamic_cast<Find &>(d);
                 auto *m = f.Grid->model();
                 for (int r = 0; r < m->rowCount(); ++r)
                     if (m->index(r, 0).data().toString() == kNovaPasta) f.Grid->setCurrentIndex(m->index(r, 0));
                 d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
             });
             frmOrgaos w;
             w.Command2_Click();
             return w.result() == int(QDialog::Accepted);
         },
         confereConfiguracao},
        {QStringLiteral("text import with its log"), {QString()}, preparaImportacao,
         [](Anunciante &rec) { return importa(rec); }, confereImportacao},
    };
    return lista;
}

const Cenario &cenario(const QString &nome)
{
    for (const Cenario &c : cenarios())
        if (c.nome == nome) return c;
    return cenarios().front();
}

} // namespace

class TesteQueda : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        setClock(relogio);
        setReportSink([](const ReportOutput &) { anuncia(QStringLiteral("(resumo)")); });
    }
    void cleanup()
    {
        chamadas::observa(QString(), nullptr);
        chamadas::sistemaProprio(QString());
        setReportSink({});
        fecha();
    }

    void quedaDeEnergia_data()
    {
        QTest::addColumn<QString>("nome");
        for (const Cenario &c : cenarios()) QTest::newRow(qPrintable(c.nome)) << c.nome;
    }
    void quedaDeEnergia()
    {
        QFETCH(QString, nome);
        const Cenario &c = cenario(nome);
        Installation inst;
        QVERIFY(inst.ok());
        const bool comOrgao = c.nome != QLatin1String("body configuration");
        if (comOrgao) QVERIFY(configuraOrgao(inst));
        QVERIFY(c.prepara(inst));

        // The run, recorded.
        Caminhada caminhada;
        caminhada.raiz = QFileInfo(inst.path()).canonicalFilePath();
        caminhada.antes = arquivos(caminhada.raiz, c.pastas);
        caminhada.corpoAntes = comOrgao ? tabelas(inst.file(kPastaOrgao + QStringLiteral("/Kova.mdb"))) : QString();
        caminhada.sistemaAntes = tabelas(inst.file(QStringLiteral("data.mdb")));
        Anunciante rec;
        if (comOrgao) {
            QVERIFY(abre(rec));
        } else {
            QVERIFY(Db::openExisting(kConexaoSistema, inst.file(QStringLiteral("data.mdb"))));
            gNomeBanco = kNomeBanco;
        }
        rec.clear();
        Disco disco;
        QVERIFY(disco.comeca(caminhada.raiz,
                             {QStringLiteral("data"), QStringLiteral("help"), QStringLiteral("Layout"), QStringLiteral("Manuais")},
                             c.proprio.isEmpty() ? QStringList() : QStringList{c.proprio}));
        g_eventos.clear();
        if (!c.proprio.isEmpty()) chamadas::sistemaProprio(QDir(caminhada.raiz).filePath(c.proprio));
        chamadas::observa(caminhada.raiz, registra);
        const bool feito = c.executa(rec);
        chamadas::observa(QString(), nullptr);
        chamadas::sistemaProprio(QString());
        QVERIFY2(feito, qPrintable(rec.texts().join(QStringLiteral(" | "))));
        const QList<Evento> eventos = g_eventos;
        fecha();
        caminhada.depois = arquivos(caminhada.raiz, c.pastas);
        caminhada.corpoDepois = comOrgao ? tabelas(inst.file(kPastaOrgao + QStringLiteral("/Kova.mdb"))) : QString();
        caminhada.sistemaDepois = tabelas(inst.file(QStringLiteral("data.mdb")));
        QVERIFY(!eventos.isEmpty());

        // Every point, every choice of the names the disk kept: laid out, started, checked.
        QSet<QString> vistos;
        QStringList anuncios, falhas;
        int estados = 0;
        for (qsizetype i = -1; i < eventos.size(); ++i) {
            QString ponto = QStringLiteral("before the first call");
            if (i >= 0 && !eventos[i].anuncio.isEmpty()) {
                anuncios << eventos[i].anuncio;
                ponto = QStringLiteral("cut after the user was told \"%1\"").arg(eventos[i].anuncio.left(40));
            } else if (i >= 0) {
                disco.aplica(eventos[i].chamada);
                ponto = QStringLiteral("cut after call #%1 (%2)").arg(i).arg(descreve(eventos[i].chamada));
            }
            for (const Disco::Variante &v : disco.variantes()) {
                const QString chave = disco.assinatura(v) + QStringLiteral("\n#") + QString::number(anuncios.size());
                if (vistos.contains(chave)) continue;
                vistos.insert(chave);
                ++estados;
                QTemporaryDir dir;
                QVERIFY(dir.isValid() && disco.materializa(v, dir.path()));
                // The program that held the locks is gone with the power (a lock of a process
                // that does not run is taken over): this process, which wrote them, still runs.
                for (const QString &trava : {QStringLiteral("kova.lock"), kPastaOrgao + QStringLiteral("/orgao.lock")})
                    QFile::remove(dir.filePath(trava));
                qputenv("KOVA_HOME", dir.path().toLocal8Bit());
                qputenv("KOVA_DRIVE_A", dir.filePath(QStringLiteral("A")).toLocal8Bit());
                const QString falha = c.confere(dir.path(), caminhada, anuncios);
                fecha();
                if (!falha.isEmpty()) falhas << ponto + QStringLiteral(", ") + v.nome + QStringLiteral(":\n    ") + falha;
            }
        }
        qputenv("KOVA_HOME", inst.path().toLocal8Bit());
        qputenv("KOVA_DRIVE_A", inst.file(QStringLiteral("A")).toLocal8Bit());
        qInfo("%s: %lld calls, %d disks checked", qPrintable(nome), static_cast<long long>(eventos.size()), estados);
        // Each failure whole (a test's own failure text is cut short).
        for (const QString &f : falhas.mid(0, 40)) qWarning("%s", qPrintable(f));
        QVERIFY2(falhas.isEmpty(), qPrintable(QStringLiteral("%1 disks of a power cut failed, the first: ").arg(falhas.size()) +
                                              falhas.value(0).left(600)));
    }
};

KOVA_TEST_CLASS(TesteQueda)
#include "test_queda.moc"
