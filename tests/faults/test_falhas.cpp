// Every path that writes the body or its files, killed inside its writes and on a full disk.
// A kill: a child process makes the write and is killed (SIGKILL) at a point inside it, chosen
// from the writes the same path makes when it runs whole: inside each commit of a database,
// at the first, middle and last piece of the other files, before and after each rename. A
// full disk: no file may grow (the write seam of the process). Afterwards the next start is
// sound (no box, the databases pass their integrity check, no work file is left), and the body
// is as before the write or as after it, each of its parts whole; on a full disk the log gave
// its space back and the user was told of the failure, never of a success.
#include "Caminhos.h"
#include "Database.h"
#include "DiscoCheio.h"
#include "Environment.h"
#include "Fixture.h"
#include "Gravacoes.h"
#include "Gzip.h"
#include "Report.h"
#include "State.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

using namespace kova;
using namespace kova::test;

namespace {

// Tables the program empties and refills as work space (the summary, the printed problems).
const QStringList kTabelasDeTrabalho = {QStringLiteral("tabResumo"), QStringLiteral("tabProblemas")};

// Copies a folder; at the top, the program database and the folders of the body and of the
// diskette only (the template and the help are not needed once the body exists).
bool copiaArvore(const QString &de, const QString &para, bool topo = false)
{
    if (!QDir().mkpath(para)) return false;
    for (const QFileInfo &fi : QDir(de).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        if (topo && !QStringList{QStringLiteral("data.mdb"), kPastaOrgao, QStringLiteral("A")}.contains(fi.fileName())) continue;
        const QString destino = QDir(para).filePath(fi.fileName());
        std::error_code erro;
        if (fi.isDir() ? !copiaArvore(fi.absoluteFilePath(), destino)
                       : !std::filesystem::copy_file(fi.absoluteFilePath().toStdString(), destino.toStdString(), erro))
            return false;
    }
    return true;
}

// A copy of the prepared installation, the one the program sees (KOVA_HOME) while it lives.
class Copia {
public:
    // Whole: with the template (a path's preparation may copy from it).
    explicit Copia(const QString &modelo, bool inteira = false)
        : m_ok(m_dir.isValid() && copiaArvore(modelo, m_dir.path(), !inteira))
    {
        usa();
    }
    // The program sees this copy.
    void usa() const
    {
        qputenv("KOVA_HOME", m_dir.path().toLocal8Bit());
        qputenv("KOVA_DRIVE_A", m_dir.filePath(QStringLiteral("A")).toLocal8Bit());
    }
    bool ok() const { return m_ok; }
    QString raiz() const { return m_dir.path(); }
    QString arquivo(const QString &relativo) const { return m_dir.filePath(relativo); }

private:
    QTemporaryDir m_dir;
    bool m_ok;
};

// --- The body's picture: every table's rows and every file the paths write -------------------

QByteArray resumo(const QByteArray &bytes) { return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1); }

// Each table of the database: the hash of its rows, in any order.
void tabelas(const QString &banco, const QString &nome, Retrato *r)
{
    const QString conexao = QStringLiteral("retrato");
    if (!Db::openExisting(conexao, banco)) {
        r->insert(nome, "não abre: " + Err().description.toUtf8());
        return;
    }
    {
        const QSqlDatabase db = Db::get(conexao);
        QSqlQuery t(db);
        t.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"));
        QStringList nomes;
        while (t.next()) nomes << t.value(0).toString();
        for (const QString &tabela : std::as_const(nomes)) {
            if (kTabelasDeTrabalho.contains(tabela, Qt::CaseInsensitive)) continue;
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(tabela));
            QList<QByteArray> linhas;
            while (q.next()) {
                QByteArray linha;
                for (int i = 0; i < q.record().count(); ++i) {
                    const QVariant v = q.value(i);
                    linha += v.isNull() ? QByteArray("\x01") : QByteArray(v.typeName()) + ':' + v.toByteArray();
                    linha += '\x02';
                }
                linhas << resumo(linha);
            }
            std::sort(linhas.begin(), linhas.end());
            r->insert(nome + u'|' + tabela, resumo(linhas.join()));
        }
    }
    Db::close(conexao);
}

Retrato retrato(const Copia &c, const Caminho &caminho)
{
    Retrato r;
    for (const QString &banco : {QStringLiteral("data.mdb"), kPastaOrgao + QStringLiteral("/Kova.mdb"), kPastaOrgao + QStringLiteral("/export.mdb")})
        if (QFileInfo::exists(c.arquivo(banco))) tabelas(c.arquivo(banco), banco, &r);
    for (const QString &pasta : {kPastaOrgao, QStringLiteral("A")})
        for (const QString &f : QDir(c.arquivo(pasta)).entryList({QStringLiteral("*.lrf")}, QDir::Files)) {
            QFile a(c.arquivo(pasta + u'/' + f));
            r.insert(pasta + u'/' + f, a.open(QIODevice::ReadOnly) ? resumo(a.readAll()) : QByteArray("não lê"));
            // The submission file and the export database are a pair.
            if (pasta == kPastaOrgao)
                r.insert(QStringLiteral("par ") + f, gzipHolds(a.fileName(), c.arquivo(kPastaOrgao + QStringLiteral("/export.mdb")))
                                                         ? "confere" : "não confere");
        }
    if (caminho.ajustaRetrato) caminho.ajustaRetrato(c.arquivo(kPastaOrgao + QStringLiteral("/Kova.mdb")), &r);
    return r;
}

bool naParte(const QString &chave, const QStringList &parte)
{
    return std::any_of(parte.begin(), parte.end(), [&](const QString &p) { return chave.startsWith(p); });
}

// Each part of the body (and the rest) as before the write or as after it; empty when so.
QString parteMisturada(const Caminho &c, const Retrato &antes, const Retrato &depois, const Retrato &agora)
{
    QStringList chaves = antes.keys() + depois.keys() + agora.keys();
    chaves.removeDuplicates();
    QList<QStringList> partes = c.partes;
    partes << QStringList(); // the rest
    for (int p = 0; p < partes.size(); ++p) {
        QStringList daParte, difereDeAntes, difereDeDepois;
        for (const QString &k : std::as_const(chaves)) {
            const int dona = int(std::find_if(c.partes.begin(), c.partes.end(), [&](const QStringList &x) { return naParte(k, x); }) -
                                 c.partes.begin());
            if (dona != p) continue;
            if (agora.value(k) != antes.value(k)) difereDeAntes << k;
            if (agora.value(k) != depois.value(k)) difereDeDepois << k;
        }
        if (!difereDeAntes.isEmpty() && !difereDeDepois.isEmpty())
            return QStringLiteral("neither before (%1 differ) nor after (%2 differ)")
                .arg(difereDeAntes.join(QStringLiteral(", ")), difereDeDepois.join(QStringLiteral(", ")));
    }
    return {};
}

// The files of the body's folder and of the diskette's (A:), each as folder/name.
QStringList arquivosDoOrgao(const Copia &c)
{
    QStringList arquivos;
    for (const QString &pasta : {kPastaOrgao, QStringLiteral("A")})
        for (const QString &f : QDir(c.arquivo(pasta)).entryList(QDir::Files | QDir::Hidden)) arquivos << pasta + u'/' + f;
    return arquivos;
}

// Files of those folders that are neither the database's journals nor in the list.
QStringList arquivosNovos(const Copia &c, const QStringList &conhecidos)
{
    QStringList novos;
    for (const QString &f : arquivosDoOrgao(c))
        if (!conhecidos.contains(f) && !f.endsWith(QLatin1String("-wal")) && !f.endsWith(QLatin1String("-shm"))) novos << f;
    return novos;
}

// The points where the child is killed: inside every commit of a database file (its last piece
// before the commit's flush), the first, middle and last pieces of a file never flushed by the
// database, and every rename.
QList<PontoGravacao> pontosDeParada(const QList<PontoGravacao> &eventos)
{
    QList<PontoGravacao> pontos;
    QHash<QString, int> escritas, ultimaAntesDoFlush;
    QHash<QString, bool> flushed;
    for (const PontoGravacao &e : eventos) {
        if (e.etapa == QLatin1String("escrita")) {
            escritas[e.arquivo] = e.ordem;
            ultimaAntesDoFlush[e.arquivo] = e.ordem;
        } else if (e.etapa == QLatin1String("sincronia")) {
            flushed[e.arquivo] = true;
            if (const int n = ultimaAntesDoFlush.value(e.arquivo)) pontos << PontoGravacao{QStringLiteral("escrita"), e.arquivo, n};
            ultimaAntesDoFlush.remove(e.arquivo);
        } else if (e.etapa != QLatin1String("sincronia do arquivo")) { // a kill there is one before the rename
            pontos << e;
        }
    }
    for (auto it = escritas.cbegin(); it != escritas.cend(); ++it) {
        if (flushed.value(it.key())) continue;
        for (int n : {1, (it.value() + 1) / 2, it.value()}) pontos << PontoGravacao{QStringLiteral("escrita"), it.key(), n};
    }
    QList<PontoGravacao> unicos;
    for (const PontoGravacao &p : std::as_const(pontos))
        if (std::none_of(unicos.begin(), unicos.end(), [&](const PontoGravacao &u) { return u.texto() == p.texto(); })) unicos << p;
    return unicos;
}

QString integridade(const QSqlDatabase &db) { return scalar(db, QStringLiteral("PRAGMA integrity_check")).toString(); }

// What the start says of a submission whose generation a kill stopped once the pair was written:
// the file is whole in the body's folder, the copy to A: is still to be made.
bool geracaoConcluida(const ShownMessage &m)
{
    return m.icon == MsgIcon::Information && m.text.startsWith(QStringLiteral("A geração do arquivo ")) &&
           m.text.contains(QStringLiteral("ainda não foi copiado para o disquete"));
}

// The start after a fault: no box (but, given `avisos`, the one of a generation completed, kept
// there), both databases whole. Empty when sound.
QString inicioSao(QStringList *avisos = nullptr)
{
    MessageRecorder mensagens;
    const bool aberto = abre(mensagens);
    QStringList outras;
    for (const ShownMessage &m : mensagens.shown()) {
        if (avisos && geracaoConcluida(m)) *avisos << m.text;
        else outras << m.text;
    }
    QString falha;
    if (!outras.isEmpty() || !(aberto || Db::isOpen(kConexaoOrgao)))
        falha = QStringLiteral("the start failed or spoke: ") + outras.join(QStringLiteral(" | "));
    else if (integridade(dbOrgao()) != QLatin1String("ok") || integridade(dbSistema()) != QLatin1String("ok"))
        falha = QStringLiteral("integrity check: ") + integridade(dbOrgao()) + QStringLiteral(" / ") + integridade(dbSistema());
    fecha();
    return falha;
}

// The installation every path starts from, and each path's prepared copy of it (the rows the
// write starts from), made once for the run.
Installation *g_base = nullptr;
std::map<QString, std::unique_ptr<Copia>> g_modelos;

QString modelo(const Caminho &c)
{
    auto &m = g_modelos[c.nome];
    if (!m) {
        m = std::make_unique<Copia>(g_base->path(), true);
        MessageRecorder mensagens;
        const bool ok = m->ok() && abre(mensagens) && c.prepara();
        fecha();
        if (!ok) {
            m.reset();
            return {};
        }
    }
    return m->raiz();
}

// The path run whole in this process: the body before and after, the writes it made.
struct Inteira {
    bool ok = false;
    Retrato antes, depois;
    QStringList arquivos; // the body folder's files before and after
    QList<PontoGravacao> eventos;
    qint64 maiorCrescimento = 0; // the most a file grew
    Dito dito = Dito::Nada;
    QStringList mensagens;
};

std::map<QString, Inteira> g_inteiras;

const Inteira &rodaInteira(const Caminho &c, const QString &modelo)
{
    Inteira &r = g_inteiras[c.nome];
    if (r.ok) return r;
    Copia copia(modelo);
    if (!copia.ok()) return r;
    r.antes = retrato(copia, c);
    r.arquivos = arquivosDoOrgao(copia);
    MessageRecorder mensagens;
    if (!abre(mensagens)) return r;
    gravacoes::zera();
    r.dito = c.grava(mensagens);
    QApplication::processEvents();
    QApplication::processEvents();
    r.eventos = gravacoes::eventos();
    const QHash<QString, qint64> crescimento = gravacoes::crescimento();
    gravacoes::zera();
    r.mensagens = mensagens.texts();
    fecha();
    for (const PontoGravacao &e : std::as_const(r.eventos))
        if (e.etapa == QLatin1String("escrita"))
            r.maiorCrescimento = std::max(r.maiorCrescimento, crescimento.contains(e.arquivo)
                                                                  ? crescimento.value(e.arquivo)
                                                                  : QFileInfo(copia.arquivo(e.arquivo)).size());
    r.depois = retrato(copia, c);
    r.arquivos += arquivosDoOrgao(copia);
    r.ok = true;
    return r;
}

QStringList diferencas(const Retrato &a, const Retrato &b)
{
    QStringList chaves = a.keys() + b.keys();
    chaves.removeDuplicates();
    QStringList diferentes;
    for (const QString &k : std::as_const(chaves))
        if (a.value(k) != b.value(k)) diferentes << k;
    return diferentes;
}

// What goes wrong while the path writes: the disk is full (nothing fits, half of the most that
// one file grows, or from a point on), or one flush to disk fails at a point.
enum class Defeito { NadaCabe, MetadeCabe, CheioDesde, SincroniaFalha };

// The path run with the fault, then started again and its body compared with the whole run's.
void comDefeito(const Caminho &c, const Inteira &inteira, const QString &preparado, Defeito defeito, const PontoGravacao &ponto)
{
    const bool noPonto = defeito == Defeito::CheioDesde || defeito == Defeito::SincroniaFalha;
    const QString onde = noPonto ? ponto.texto() + QStringLiteral(": ") : QString();
    Copia copia(preparado);
    QVERIFY(copia.ok());
    MessageRecorder mensagens;
    QVERIFY(abre(mensagens));
    Dito dito = Dito::Nada;
    qint64 log = -1;
    {
        std::optional<DiscoCheio> disco;
        if (defeito != Defeito::SincroniaFalha) {
            disco.emplace(defeito == Defeito::NadaCabe     ? 0
                          : defeito == Defeito::MetadeCabe ? inteira.maiorCrescimento / 2
                                                           : DiscoCheio::kMaisTarde);
            QVERIFY(disco->ok());
        }
        gravacoes::zera();
        if (defeito == Defeito::CheioDesde) gravacoes::encheEm(ponto);
        if (defeito == Defeito::SincroniaFalha) gravacoes::falhaEm(ponto);
        dito = c.grava(mensagens);
        gravacoes::zera();
        log = QFileInfo(copia.arquivo(kPastaOrgao + QStringLiteral("/Kova.mdb-wal"))).size();
    }
    const QString ditos = mensagens.texts().join(QStringLiteral(" | "));
    fecha();
    const QString inicio = inicioSao();
    QVERIFY2(inicio.isEmpty(), qPrintable(onde + inicio));
    const QStringList sobras = arquivosNovos(copia, inteira.arquivos);
    QVERIFY2(sobras.isEmpty(), qPrintable(onde + QStringLiteral("left behind ") + sobras.join(QStringLiteral(", "))));
    const Retrato agora = retrato(copia, c);
    QVERIFY2(dito != Dito::Nada, qPrintable(onde + QStringLiteral("told neither a success nor a failure: ") + ditos));
    if (defeito == Defeito::NadaCabe) QVERIFY2(dito == Dito::Falha, qPrintable(ditos));
    // A file of the program's own whose sync the disk refused is not stored: its write failed,
    // and the file of that name holds what it held before. (The database's own refused syncs
    // are the engine's to tell: a checkpoint's, after its commit, loses nothing.)
    if (defeito == Defeito::SincroniaFalha && ponto.etapa == QLatin1String("sincronia do arquivo")) {
        QVERIFY2(dito == Dito::Falha, qPrintable(onde + QStringLiteral("a refused sync was not told as a failure: ") + ditos));
        for (const QString &chave : agora.keys())
            if (chave == ponto.arquivo || chave.startsWith(ponto.arquivo + u'|'))
                QVERIFY2(agora.value(chave) == inteira.antes.value(chave),
                         qPrintable(onde + chave + QStringLiteral(" holds what the refused write wrote")));
    }
    if (dito == Dito::Falha) {
        // Steps that are each one transaction may have been stored before the one that failed.
        if (c.partes.isEmpty())
            QVERIFY2(diferencas(inteira.antes, agora).isEmpty(),
                     qPrintable(onde + QStringLiteral("a failure was told, but these changed: ") +
                                diferencas(inteira.antes, agora).join(QStringLiteral(", "))));
        const QString mistura = parteMisturada(c, inteira.antes, inteira.depois, agora);
        QVERIFY2(mistura.isEmpty(), qPrintable(onde + mistura));
        // A disk that refused the write: the log gave its space back.
        if (defeito != Defeito::SincroniaFalha && (c.transacaoUnica || defeito == Defeito::NadaCabe))
            QVERIFY2(log == 0, qPrintable(onde + QStringLiteral("the log kept %1 bytes").arg(log)));
    } else {
        QVERIFY2(diferencas(inteira.depois, agora).isEmpty(),
                 qPrintable(onde + QStringLiteral("a success was told, but these differ from the whole run: ") +
                            diferencas(inteira.depois, agora).join(QStringLiteral(", "))));
    }
}

} // namespace

class TesteFalhas : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        setReportSink([](const ReportOutput &) {});
        g_base = new Installation;
        QVERIFY(g_base->ok());
        QVERIFY(configuraOrgao(*g_base));
    }
    void init() { setClock(relogio); }
    void cleanupTestCase()
    {
        g_inteiras.clear();
        g_modelos.clear();
        delete g_base;
        g_base = nullptr;
        setReportSink({});
    }

    void caminhos_data()
    {
        QTest::addColumn<QString>("nome");
        for (const Caminho &c : kova::test::caminhos()) QTest::newRow(qPrintable(c.nome)) << c.nome;
    }

    // Killed at every point inside the path's writes.
    void morto_data() { caminhos_data(); }
    void morto()
    {
        QFETCH(QString, nome);
        const Caminho &c = *caminho(nome);
        const QString preparado = modelo(c);
        QVERIFY(!preparado.isEmpty());
        const Inteira &inteira = rodaInteira(c, preparado);
        QVERIFY(inteira.ok);
        QVERIFY2(inteira.dito == Dito::Sucesso, qPrintable(inteira.mensagens.join(QStringLiteral(" | "))));
        QVERIFY(inteira.antes != inteira.depois);
        const QList<PontoGravacao> pontos = pontosDeParada(inteira.eventos);
        QVERIFY(!pontos.isEmpty());
        // The children of a few points run at once, each on its own copy; then each copy is
        // started and checked.
        const int lote = std::clamp(QThread::idealThreadCount() / 2, 2, 4);
        for (qsizetype i = 0; i < pontos.size(); i += lote) {
            std::vector<std::unique_ptr<Copia>> copias;
            std::vector<std::unique_ptr<QProcess>> filhos;
            for (qsizetype k = i; k < std::min(pontos.size(), i + lote); ++k) {
                copias.push_back(std::make_unique<Copia>(preparado));
                QVERIFY(copias.back()->ok());
                auto filho = std::make_unique<QProcess>();
                filho->setProcessEnvironment(QProcessEnvironment::systemEnvironment());
                filho->setProcessChannelMode(QProcess::ForwardedErrorChannel);
                filho->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--interrompe"), nome, pontos[k].texto()});
                filhos.push_back(std::move(filho));
            }
            for (size_t k = 0; k < filhos.size(); ++k) {
                const QString onde = pontos[i + qsizetype(k)].texto();
                QProcess &filho = *filhos[k];
                QVERIFY(filho.waitForFinished(120000));
                const QByteArray saida = filho.readAllStandardOutput();
                QVERIFY2(filho.exitStatus() == QProcess::CrashExit && saida.contains("PONTO " + onde.toUtf8()),
                         qPrintable(onde + QStringLiteral(": the child was not killed there (exit %1): ").arg(filho.exitCode()) +
                                    QString::fromUtf8(saida)));
                const Copia &copia = *copias[k];
                copia.usa();
                QStringList avisos;
                const QString inicio = inicioSao(&avisos);
                QVERIFY2(inicio.isEmpty(), qPrintable(onde + QStringLiteral(": ") + inicio));
                const QStringList sobras = arquivosNovos(copia, inteira.arquivos);
                QVERIFY2(sobras.isEmpty(), qPrintable(onde + QStringLiteral(": left behind ") + sobras.join(QStringLiteral(", "))));
                const Retrato agora = retrato(copia, c);
                const QString mistura = parteMisturada(c, inteira.antes, inteira.depois, agora);
                QVERIFY2(mistura.isEmpty(), qPrintable(onde + QStringLiteral(": ") + mistura));
                // A start that says the generation was completed found (or made) the new pair.
                if (!avisos.isEmpty()) {
                    QStringList diferentes = diferencas(inteira.depois, agora);
                    diferentes.removeIf([](const QString &chave) { return chave.startsWith(QLatin1String("A/")); });
                    QVERIFY2(diferentes.isEmpty(), qPrintable(onde + QStringLiteral(": told the generation was completed, but ") +
                                                              diferentes.join(QStringLiteral(", ")) + QStringLiteral(" differ")));
                }
            }
        }
    }

    // The disk fills up: nothing fits at all, half of the most that one file grows in the whole
    // write, or from the first write of each file the path writes (a later step of a path, the
    // compression or the copy to the diskette of a submission, meets the full disk). The user is
    // told of a failure only when the body is as before (each of its parts), of a success only
    // when it is as after; when the write was one transaction that failed, the log gave its
    // space back. The next start is sound and no work file is left.
    void discoCheio_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("quando");
        for (const Caminho &c : kova::test::caminhos()) {
            QTest::addRow("%s, nothing fits", qPrintable(c.nome)) << c.nome << int(Defeito::NadaCabe);
            QTest::addRow("%s, half fits", qPrintable(c.nome)) << c.nome << int(Defeito::MetadeCabe);
            QTest::addRow("%s, full from each file's first write", qPrintable(c.nome)) << c.nome << int(Defeito::CheioDesde);
        }
    }
    void discoCheio()
    {
        QFETCH(QString, nome);
        QFETCH(int, quando);
        const Caminho &c = *caminho(nome);
        const QString preparado = modelo(c);
        QVERIFY(!preparado.isEmpty());
        const Inteira &inteira = rodaInteira(c, preparado);
        QVERIFY(inteira.ok && inteira.dito == Dito::Sucesso);
        if (Defeito(quando) != Defeito::CheioDesde) {
            comDefeito(c, inteira, preparado, Defeito(quando), {});
            return;
        }
        QStringList vistos;
        for (const PontoGravacao &e : inteira.eventos) {
            if (e.etapa != QLatin1String("escrita") || vistos.contains(e.arquivo)) continue;
            vistos << e.arquivo;
            comDefeito(c, inteira, preparado, Defeito::CheioDesde, e);
            if (QTest::currentTestFailed()) return;
        }
        QVERIFY(!vistos.isEmpty());
    }

    // A flush to disk fails (EIO, as a bad diskette or a failing disk fails it): the first and the
    // last flush of each file the path writes, the database's files and the others (the
    // submission file, its copy on the diskette, the compacted export). Told as every other failed
    // write: a failure with the body as before (each of its parts), never a success unless the
    // body is as after; the next start is sound and no work file is left.
    void sincroniaFalha_data() { caminhos_data(); }
    void sincroniaFalha()
    {
        QFETCH(QString, nome);
        const Caminho &c = *caminho(nome);
        const QString preparado = modelo(c);
        QVERIFY(!preparado.isEmpty());
        const Inteira &inteira = rodaInteira(c, preparado);
        QVERIFY(inteira.ok && inteira.dito == Dito::Sucesso);
        QHash<QString, PontoGravacao> primeira, ultima;
        for (const PontoGravacao &e : inteira.eventos) {
            if (!e.etapa.startsWith(QLatin1String("sincronia"))) continue;
            if (!primeira.contains(e.chave())) primeira.insert(e.chave(), e);
            ultima.insert(e.chave(), e);
        }
        QList<PontoGravacao> pontos;
        for (const QHash<QString, PontoGravacao> *h : {&primeira, &ultima})
            for (const PontoGravacao &p : *h)
                if (std::none_of(pontos.begin(), pontos.end(), [&](const PontoGravacao &q) { return q.texto() == p.texto(); }))
                    pontos << p;
        QVERIFY(!pontos.isEmpty());
        for (const PontoGravacao &p : std::as_const(pontos)) {
            comDefeito(c, inteira, preparado, Defeito::SincroniaFalha, p);
            if (QTest::currentTestFailed()) return;
        }
    }

    // A body folder or database file that may not be written: the start refuses a folder it
    // cannot write in, the first write on a database it cannot write fails; either way the user
    // reads why, naming the folder or the file, nothing crashes and nothing changed.
    void somenteLeitura_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("pasta");
        QTest::newRow("the body's folder") << QStringLiteral("bimester closed") << true;
        for (const Caminho &c : kova::test::caminhos())
            QTest::addRow("the body database, %s", qPrintable(c.nome)) << c.nome << false;
    }
    void somenteLeitura()
    {
        QFETCH(QString, nome);
        QFETCH(bool, pasta);
        const Caminho &c = *caminho(nome);
        const QString preparado = modelo(c);
        QVERIFY(!preparado.isEmpty());
        Copia copia(preparado);
        QVERIFY(copia.ok());
        const Retrato antes = retrato(copia, c);
        // Everything may be written by anyone, but the folder or the file.
        for (QDirIterator it(copia.raiz(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
            const QString f = it.next();
            QFile::setPermissions(f, QFileInfo(f).isDir() ? QFile::Permissions(0x7777) : QFile::Permissions(0x6666));
        }
        QFile::setPermissions(copia.raiz(), QFile::Permissions(0x7777));
        const QString alvo = copia.arquivo(pasta ? kPastaOrgao : kPastaOrgao + QStringLiteral("/Kova.mdb"));
        QVERIFY(QFile::setPermissions(alvo, pasta ? QFile::Permissions(0x5555) : QFile::Permissions(0x4444)));
        QProcess filho;
        filho.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        filho.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--somente-leitura"), nome});
        QVERIFY(filho.waitForFinished(120000));
        QFile::setPermissions(alvo, QFile::Permissions(pasta ? 0x7777 : 0x6666));
        const QString saida = QString::fromUtf8(filho.readAllStandardOutput());
        QVERIFY2(filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0, qPrintable(saida));
        const QStringList linhas = saida.split(u'\n', Qt::SkipEmptyParts);
        QVERIFY2(linhas.size() >= 3, qPrintable(saida));
        QCOMPARE(linhas[0], pasta ? QStringLiteral("ABERTO 0") : QStringLiteral("ABERTO 1"));
        if (!pasta) QCOMPARE(linhas[1], QStringLiteral("DITO %1").arg(int(Dito::Falha)));
        const QString nomeado = QDir::toNativeSeparators(pasta ? alvo : QFileInfo(alvo).canonicalFilePath());
        const bool claro = std::any_of(linhas.begin() + 2, linhas.end(), [&](const QString &l) {
            return l.contains(QStringLiteral("protegid")) && l.contains(QStringLiteral("somente leitura")) &&
                   l.contains(nomeado);
        });
        QVERIFY2(claro, qPrintable(saida));
        QCOMPARE(diferencas(antes, retrato(copia, c)), QStringList());
        const QString inicio = inicioSao();
        QVERIFY2(inicio.isEmpty(), qPrintable(inicio));
    }
};

KOVA_TEST_CLASS(TesteFalhas)
#include "test_falhas.moc"
