// A separate process for the test that kills an import midway: imports a commitments file into
// a body database, deleting the bimester first, and stops for good in the middle, after
// printing "MEIO", until it is killed.
// Usage: import_interrompido <body database> <file> <period key> <line to stop at> <log>
#include "Database.h"
#include "Definicoes.h"
#include "Importador.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>

using namespace kova;
using namespace kova::importacao;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 6) return 2;
    const QString banco = QString::fromLocal8Bit(argv[1]);
    const QString periodo = QString::fromLocal8Bit(argv[3]);
    const qsizetype parada = QByteArray(argv[4]).toLongLong();
    if (!Db::openExisting(QStringLiteral("interrompido"), banco, Db::Journal::Wal)) return 3;
    QFile f(QString::fromLocal8Bit(argv[2]));
    if (!f.open(QIODevice::ReadOnly)) return 4;
    const Definicao &d = definicao(Anexo::Empenho);
    const Arquivo a = verificaArquivo(f.readAll(), esperado(d, periodo, QStringLiteral("P001")));
    if (a.recusa != Recusa::Nenhuma) return 5;
    Contexto c;
    c.db = Db::get(QStringLiteral("interrompido"));
    c.periodo = periodo;
    c.caminhoLog = QString::fromLocal8Bit(argv[5]);
    c.intervaloProgresso = 0;
    importa(a, d, c, true, [parada](qsizetype linha, qsizetype) {
        if (linha < parada) return;
        std::puts("MEIO");
        std::fflush(stdout);
        for (;;) QThread::sleep(1);
    });
    return 6;
}
