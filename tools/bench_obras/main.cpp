// bench_obras: annex XXIII's photos at their sizes. A follow-up event holds five photos of 2 MB.
// Times, several rounds each (medians and worst):
//   the photo tab: from clicking the tab "Fotos " of annex XXIII's window, with the event
//   current, to its grid painted with the five rows (the bytes are not read for the list);
//   showing one photo: its 2 MB read back from the database;
//   storing a 10 MB photo beside copying the same file, both durable, in turn in each round:
//     save: what the photo grid does when its row is stored -- the file read whole, then one
//           transaction with the count of the event's photos, the new id and the row with its
//           bytes, committed (write-ahead log with synchronous=FULL: the log is flushed to the
//           device before the commit returns);
//     copy: QFile::copy of the file, which on Linux writes a temporary file in the kernel,
//           flushes it to the device (fdatasync) and renames it; and, as a second baseline,
//           the file read whole, written to a new file and flushed (fsync);
//   the ratio of save to copy is taken in each round (the two run side by side, in alternating
//   order, under the same load) and its median printed, beside the medians of each side, wall and
//   processor time. The first round is printed apart: its save is the first to touch the memory
//   that holds the 10 MB (the file's bytes and the row being built), as a user's first photo after
//   starting the program is, while the copy is done in the kernel. Afterwards, untimed in the
//   save, the log is copied into the database from the event loop (a passive checkpoint): its
//   time is printed apart.
// The storing is measured in a body created from the shipped template and in a body created
// before the template had large pages (the same database rebuilt in pages of 4096 bytes).
// Usage: bench_obras [rounds]
#include "Anexo23Dados.h"
#include "DataGrid.h"
#include "Database.h"
#include "State.h"
#include "frmAnexo23.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTabWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <unistd.h>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_obras: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

QByteArray bytes(qsizetype tamanho, quint32 semente)
{
    QByteArray b(tamanho, Qt::Uninitialized);
    QRandomGenerator g(semente);
    g.fillRange(reinterpret_cast<quint32 *>(b.data()), tamanho / 4);
    return b;
}

void executa(const char *sql)
{
    SqlQuery q(dbOrgao(), QString::fromLatin1(sql));
    if (!q.exec()) die(QString::fromLatin1(sql));
}

struct Medida {
    QList<double> v;
    void add(double ms) { v << ms; }
    double mediana() const
    {
        QList<double> s = v;
        std::sort(s.begin(), s.end());
        return s[s.size() / 2];
    }
    double pior() const { return *std::max_element(v.begin(), v.end()); }
};

// Wall and processor time of one step.
class Relogio {
public:
    Relogio() { reinicia(); }
    void reinicia()
    {
        m_parede.start();
        m_cpu = cpu();
    }
    double parede() const { return m_parede.nsecsElapsed() / 1e6; }
    double processador() const { return cpu() - m_cpu; }

private:
    static double cpu()
    {
        timespec t{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
    }
    QElapsedTimer m_parede;
    double m_cpu = 0;
};

// A copy of the template's database in the folder; as a body created before the template had
// large pages, rebuilt in pages of 4096 bytes (outside the write-ahead log, where alone a page
// size can change).
enum class Paginas { DoModelo, Antigas };
QString banco(const QTemporaryDir &dir, const QString &nome, Paginas paginas)
{
    const QString caminho = dir.filePath(nome);
    if (!QFile::copy(QStringLiteral(KOVA_INSTALL_DIR) + "/data/Kova.mdb", caminho)) die("cannot copy the template database");
    if (paginas == Paginas::Antigas) {
        const QString conexao = QStringLiteral("paginas");
        if (!Db::openExisting(conexao, caminho)) die("open " + nome);
        const bool ok = execSql(Db::get(conexao), QStringLiteral("PRAGMA journal_mode=DELETE")) &&
                        execSql(Db::get(conexao), QStringLiteral("PRAGMA page_size=4096")) &&
                        execSql(Db::get(conexao), QStringLiteral("VACUUM"));
        Db::close(conexao);
        if (!ok) die("page size of " + nome);
    }
    return caminho;
}

void abre(const QString &caminho)
{
    if (!Db::openExisting(kConexaoOrgao, caminho, Db::Journal::Wal)) die("open");
    executa("INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra, Localizacao, Fonte_1, Valor_1) "
            "VALUES (1, '200402', 'Hospital Regional', 'Centro', '001', 100000000)");
    executa("INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, Servico, Empresa, CNPJ) "
            "VALUES (1, 1, '200402', 'Estrutura', 'Construtora', '11222333000181')");
    executa("INSERT INTO tabAnexo23Acompanhamentos (idAcompanhamento, idServico, BimReferencia, DataEvento, ResponsaveisEvento, "
            "SituacaoObra) VALUES (1, 1, '200402', '2004-03-10', 'Eng.', '3')");
    for (int i = 0; i < 5; ++i)
        if (anexo23::incluiFoto(dbOrgao(), {1, gBimReferencia, QStringLiteral("Foto %1").arg(i), bytes(2 << 20, i + 1)}) !=
            anexo23::Gravacao::Gravada)
            die("photo");
    QApplication::processEvents(); // the deferred checkpoint
}

// Storing a 10 MB photo of a second event beside copying its file, `rounds` times.
void gravacao(const QTemporaryDir &dir, const QString &origem, int rounds, const char *titulo)
{
    const int pagina = scalar(dbOrgao(), QStringLiteral("PRAGMA page_size")).toInt();
    Medida grava, gravaCpu, copia, copiaCpu, copiaSync, razao, razaoSync, checkpoint;
    const QString destino = dir.filePath("copia.jpg");
    for (int r = 0; r < rounds; ++r) {
        const auto copiaQt = [&] {
            QFile::remove(destino);
            Relogio t;
            if (!QFile::copy(origem, destino)) die("copy");
            copia.add(t.parede());
            copiaCpu.add(t.processador());
        };
        const auto copiaComSync = [&] {
            QFile::remove(destino);
            Relogio t;
            {
                QFile de(origem), para(destino);
                if (!de.open(QIODevice::ReadOnly) || !para.open(QIODevice::WriteOnly)) die("copy and sync");
                const QByteArray b = de.readAll();
                if (para.write(b) != b.size() || !para.flush() || ::fsync(para.handle()) != 0) die("copy and sync");
            }
            copiaSync.add(t.parede());
        };
        qlonglong id = 0;
        const auto salva = [&] {
            Relogio t;
            const std::optional<QByteArray> lidos = anexo23::leArquivo(origem);
            if (!lidos || anexo23::incluiFoto(dbOrgao(), {2, gBimReferencia, QStringLiteral("Grande"), *lidos}, &id) !=
                              anexo23::Gravacao::Gravada)
                die("10 MB photo");
            grava.add(t.parede());
            gravaCpu.add(t.processador());
            t.reinicia();
            QApplication::processEvents();
            checkpoint.add(t.parede());
        };
        // In alternating order, so that neither side always follows the other's writes.
        if (r % 2) {
            salva();
            copiaQt();
            copiaComSync();
        } else {
            copiaComSync();
            copiaQt();
            salva();
        }
        razao.add(grava.v.last() / copia.v.last());
        razaoSync.add(grava.v.last() / copiaSync.v.last());
        if (!execSql(dbOrgao(), QStringLiteral("DELETE FROM tabAnexo23Fotos WHERE idFoto = ?"), {id})) die("delete");
        QApplication::processEvents();
        executa("PRAGMA wal_checkpoint(PASSIVE)");
    }
    std::printf("  %s, pages of %d bytes:\n", titulo, pagina);
    std::printf("    storing a 10 MB photo: median %.1f ms (processor %.1f ms); copying the file: median %.1f ms "
                "(processor %.1f ms)\n",
                grava.mediana(), gravaCpu.mediana(), copia.mediana(), copiaCpu.mediana());
    std::printf("    ratio (median of the rounds' ratios) %.2f   (limit 2: %s)\n", razao.mediana(),
                razao.mediana() <= 2 ? "ok" : "OVER");
    std::printf("    first round: storing %.1f ms (processor %.1f ms), copying %.1f ms; worst storing %.1f ms\n", grava.v.first(),
                gravaCpu.v.first(), copia.v.first(), grava.pior());
    std::printf("    copying it read whole, written and fsync'ed: median %.1f ms; ratio to that %.2f\n", copiaSync.mediana(),
                razaoSync.mediana());
    std::printf("    afterwards, the log copied into the database from the event loop: median %.1f ms\n",
                checkpoint.mediana());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    QTemporaryDir dir;
    gCodigoOrgao = "P001";
    gBimReferencia = "200402";
    gBimestre = "02";
    abre(banco(dir, QStringLiteral("Kova.mdb"), Paginas::DoModelo));
    {
        DataGrid aquecimento;
        aquecimento.show();
        QApplication::processEvents();
    }
    std::printf("annex XXIII: a follow-up event with 5 photos of 2 MB, %d rounds\n", rounds);

    Medida aba, mostra;
    for (int r = 0; r < rounds; ++r) {
        auto *w = new frmAnexo23;
        w->resize(1100, 600);
        w->show();
        QApplication::processEvents();
        w->grade(frmAnexo23::Obras)->setCurrentCell(0, frmAnexo23::Obra);
        w->SSTab1->setCurrentIndex(frmAnexo23::Contratadas);
        w->grade(frmAnexo23::Contratadas)->setCurrentCell(0, frmAnexo23::Servico);
        w->SSTab1->setCurrentIndex(frmAnexo23::Acompanhamento);
        w->grade(frmAnexo23::Acompanhamento)->setCurrentCell(0, frmAnexo23::DataEvento);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w->SSTab1->setCurrentIndex(frmAnexo23::Fotos);
        QApplication::processEvents();
        aba.add(t.nsecsElapsed() / 1e6);
        if (w->grade(frmAnexo23::Fotos)->rowCount() != 5) die("photos listed");
        delete w;
        QApplication::processEvents();

        t.restart();
        const std::optional<QByteArray> foto = anexo23::leFoto(dbOrgao(), 1 + r % 5);
        mostra.add(t.nsecsElapsed() / 1e6);
        if (!foto || foto->size() != (2 << 20)) die("photo read");
    }
    std::printf("  photo tab of the event (5 rows): median %.1f ms, worst %.1f ms   (limit 200 ms: %s)\n", aba.mediana(), aba.pior(),
                aba.mediana() <= 200 ? "ok" : "OVER");
    std::printf("  one 2 MB photo read back to be shown: median %.1f ms, worst %.1f ms\n", mostra.mediana(), mostra.pior());

    const QString origem = dir.filePath("grande.jpg");
    {
        QFile f(origem);
        const QByteArray dez = bytes(10 << 20, 99);
        if (!f.open(QIODevice::WriteOnly) || f.write(dez) != dez.size() || !f.flush() || ::fsync(f.handle()) != 0)
            die("10 MB file");
    }
    gravacao(dir, origem, rounds, "a body created from the template");
    Db::close(kConexaoOrgao);
    abre(banco(dir, QStringLiteral("Anterior.mdb"), Paginas::Antigas));
    gravacao(dir, origem, rounds, "a body created before the template had large pages");
    Db::close(kConexaoOrgao);
    return 0;
}
