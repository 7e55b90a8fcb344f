// A separate process for the test of a database chosen in a folder that may not be written:
// imports the commitments of another installation's database into a body database and prints
// how the import ended ("FIM" and the end's number) and its message ("MENSAGEM"). Run by the
// superuser it goes on as nobody, whom the folders' permissions bind.
// Usage: import_protegida <body database> <other database> <log>
#include "Database.h"
#include "Definicoes.h"
#include "ImportaBanco.h"

#include <QCoreApplication>
#include <cstdio>
#include <grp.h>
#include <unistd.h>

using namespace kova;
using namespace kova::importacao;

int main(int argc, char **argv)
{
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 4;
    QCoreApplication app(argc, argv);
    if (argc != 4) return 2;
    const QString banco = QString::fromLocal8Bit(argv[1]);
    if (!Db::openExisting(QStringLiteral("protegida"), banco, Db::Journal::Wal)) return 3;
    Contexto c;
    c.db = Db::get(QStringLiteral("protegida"));
    c.periodo = QStringLiteral("200402");
    c.caminhoLog = QString::fromLocal8Bit(argv[3]);
    const ResultadoBanco r =
        importaBanco(c, QString::fromLocal8Bit(argv[2]), definicao(Anexo::Empenho), QStringLiteral("P001"));
    std::printf("FIM %d\nMENSAGEM %s\n", int(r.fim), qPrintable(QString(r.mensagem).replace(u'\n', u' ')));
    return 0;
}
