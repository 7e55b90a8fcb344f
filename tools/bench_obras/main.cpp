// bench_obras: annex XXIII's photos at their sizes. A follow-up event holds five photos of 2 MB.
// Times, several rounds each (medians and worst):
//   the photo tab: from clicking the tab "Fotos " of annex XXIII's window, with the event
//   current, to its grid painted with the five rows (the bytes are not read for the list);
//   showing one photo: its 2 MB read back from the database;
//   storing a 10 MB photo (file read whole, count, id and row in one transaction) beside
//   copying the same file with QFile::copy.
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

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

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
    const QString banco = dir.filePath("Kova.mdb");
    if (!QFile::copy(QStringLiteral(KOVA_INSTALL_DIR) + "/data/Kova.mdb", banco)) die("cannot copy the template database");
    if (!Db::openExisting(kConexaoOrgao, banco, Db::Journal::Wal)) die("open");
    gCodigoOrgao = "P001";
    gBimReferencia = "200402";
    gBimestre = "02";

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
    {
        DataGrid aquecimento;
        aquecimento.show();
        QApplication::processEvents();
    }
    std::printf("annex XXIII: a follow-up event with 5 photos of 2 MB, %d rounds\n", rounds);

    Medida aba, mostra, grava, copia, copiaSync, leitura;
    const QString origem = dir.filePath("grande.jpg");
    {
        QFile f(origem);
        const QByteArray dez = bytes(10 << 20, 99);
        if (!f.open(QIODevice::WriteOnly) || f.write(dez) != dez.size() || !f.flush()) die("10 MB file");
    }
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
        aba.add(ms(t));
        if (w->grade(frmAnexo23::Fotos)->rowCount() != 5) die("photos listed");
        delete w;
        QApplication::processEvents();

        t.restart();
        const std::optional<QByteArray> foto = anexo23::leFoto(dbOrgao(), 1 + r % 5);
        mostra.add(ms(t));
        if (!foto || foto->size() != (2 << 20)) die("photo read");

        // Storing a 10 MB photo of a second event, beside copying the file.
        const QString copia10 = dir.filePath("copia.jpg");
        QFile::remove(copia10);
        t.restart();
        if (!QFile::copy(origem, copia10)) die("copy");
        copia.add(ms(t));
        // The copy written to the disk for good (flushed to the device), as a committed row is.
        QFile::remove(copia10);
        t.restart();
        {
            QFile de(origem), para(copia10);
            if (!de.open(QIODevice::ReadOnly) || !para.open(QIODevice::WriteOnly)) die("copy and sync");
            const QByteArray b = de.readAll();
            if (para.write(b) != b.size() || !para.flush() || ::fsync(para.handle()) != 0) die("copy and sync");
        }
        copiaSync.add(ms(t));
        t.restart();
        const std::optional<QByteArray> lidos = anexo23::leArquivo(origem);
        leitura.add(ms(t));
        qlonglong id = 0;
        if (!lidos || anexo23::incluiFoto(dbOrgao(), {2, gBimReferencia, QStringLiteral("Grande"), *lidos}, &id) !=
                          anexo23::Gravacao::Gravada)
            die("10 MB photo");
        grava.add(ms(t));
        SqlQuery del(dbOrgao(), QStringLiteral("DELETE FROM tabAnexo23Fotos WHERE idFoto = ?"));
        if (!del.exec({id})) die("delete");
    }
    std::printf("  photo tab of the event (5 rows): median %.1f ms, worst %.1f ms   (limit 200 ms: %s)\n", aba.mediana(), aba.pior(),
                aba.mediana() <= 200 ? "ok" : "OVER");
    std::printf("  one 2 MB photo read back to be shown: median %.1f ms, worst %.1f ms\n", mostra.mediana(), mostra.pior());
    std::printf("  storing a 10 MB photo: median %.1f ms; copying the file: median %.1f ms; ratio %.2f   (limit 2: %s)\n",
                grava.mediana(), copia.mediana(), grava.mediana() / copia.mediana(),
                grava.mediana() <= 2 * copia.mediana() ? "ok" : "OVER");
    std::printf("    (reading the file: median %.1f ms; copying it and flushing the copy to the disk: median %.1f ms; ratio "
                "to that %.2f)\n",
                leitura.mediana(), copiaSync.mediana(), grava.mediana() / copiaSync.mediana());
    Db::close(kConexaoOrgao);
    return 0;
}
