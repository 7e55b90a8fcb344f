// bench_pessoal: two bulk runs of the import library, in fresh copies of the template database,
// several rounds each, medians printed:
//   payroll: a PESSOAL file of 20,000 persons and 20,000 links (with 50 positions, 20
//            workplaces and 10 levels): the whole-file check, the duplicate scan, every line's
//            checks and writes, the commit;
//   migration: step 14 from a previous year's database holding 30,000 commitments, 30,000
//            payments and 15,000 annulments typed for the collection year, attached read-only;
//            then the same step again, which adds nothing.
// Usage: bench_pessoal [rounds]
#include "Database.h"
#include "Definicoes.h"
#include "Gerador.h"
#include "Importador.h"
#include "Migracao.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;
using namespace kova::importacao;

namespace {

const QString kBim = QStringLiteral("200401");
constexpr int kPessoas = 20000;
constexpr int kEmpenhos = 30000;

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_pessoal: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

// A valid CPF from nine digits.
QString cpf(int n)
{
    QString d = QStringLiteral("%1").arg(100000000 + n, 9, 10, QLatin1Char('0'));
    for (int k = 0; k < 2; ++k) {
        int soma = 0;
        for (int i = 0; i < d.size(); ++i) soma += d[i].digitValue() * (d.size() + 1 - i);
        const int r = soma * 10 % 11;
        d += QString::number(r == 10 ? 0 : r);
    }
    return d;
}

QByteArray folha()
{
    QByteArrayList linhas;
    for (int k = 0; k < 50; ++k) linhas << test::cargo(QStringLiteral("C%1").arg(k));
    for (int k = 0; k < 20; ++k) linhas << test::lotacao(QStringLiteral("L%1").arg(k));
    for (int k = 0; k < 10; ++k) linhas << test::nivel(QString::number(k + 1));
    for (int k = 0; k < kPessoas; ++k) linhas << test::pessoa(cpf(k));
    for (int k = 0; k < kPessoas; ++k) linhas << test::vinculo(cpf(k), QStringLiteral("M%1").arg(k));
    return test::arquivo(test::cabecalho(QStringLiteral("PESSOAL"), kBim, QStringLiteral("P001")), linhas);
}

QString copia(const QTemporaryDir &dir, const QString &nome)
{
    const QString banco = dir.filePath(nome);
    QFile::remove(banco);
    if (!QFile::copy(QDir(QStringLiteral(KOVA_INSTALL_DIR)).filePath(QStringLiteral("data/Kova.mdb")), banco)) die("copy");
    QFile(banco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return banco;
}

QSqlDatabase abre(const QTemporaryDir &dir, const QString &nome)
{
    const QString banco = copia(dir, nome);
    if (!Db::openExisting(nome, banco, Db::Journal::Wal)) die("open " + banco);
    return Db::get(nome);
}

qint64 importaFolha(const QTemporaryDir &dir, const QByteArray &dados, int rodada)
{
    const QString nome = QStringLiteral("folha%1.mdb").arg(rodada);
    qint64 ms = 0;
    {
        Contexto c;
        c.db = abre(dir, nome);
        c.periodo = kBim;
        c.caminhoLog = dir.filePath(QStringLiteral("PE012004.LOG"));
        const Definicao &d = definicao(Anexo::Pessoal);
        QElapsedTimer t;
        t.start();
        const Arquivo a = verificaArquivo(dados, esperado(d, kBim, QStringLiteral("P001")));
        if (a.recusa != Recusa::Nenhuma) die("file refused: " + a.mensagem);
        const Resultado r = importacao::importa(a, d, c, false);
        ms = t.elapsed();
        if (r.fim != Resultado::Fim::Sucesso || r.gravadas != a.total() - 1) die(QStringLiteral("import: %1 lines written").arg(r.gravadas));
    }
    Db::close(nome);
    return ms;
}

QString anterior(const QTemporaryDir &dir)
{
    const QString banco = copia(dir, QStringLiteral("2003.mdb"));
    {
        if (!Db::openExisting(QStringLiteral("ano2003"), banco)) die("open 2003");
        const QSqlDatabase db = Db::get(QStringLiteral("ano2003"));
        Transaction t(db);
        SqlQuery e(db, QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Nome_Credor, Valor_Empenhado) "
                                      "VALUES (?, ?, 'Credor', 1000000)"));
        SqlQuery p(db, QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                                      "Valor_Pago) VALUES (?, ?, 'OB', 'NP', 500000)"));
        SqlQuery a(db, QStringLiteral("INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado) "
                                      "VALUES (?, ?, 'NA', 100000)"));
        for (int k = 0; k < kEmpenhos; ++k) {
            const QString n = QStringLiteral("E%1").arg(k);
            const QString bim = k % 2 ? QStringLiteral("200402") : kBim;
            if (!e.exec({bim, n}) || !p.exec({bim, n}) || (k % 2 == 0 && !a.exec({bim, n}))) die("2003 rows");
        }
        if (!t.commit()) die("commit 2003");
    }
    Db::close(QStringLiteral("ano2003"));
    return banco;
}

// The migration of step 14, twice: the milliseconds of each run.
std::pair<qint64, qint64> migra(const QTemporaryDir &dir, const QString &banco2003, int rodada)
{
    const QString nome = QStringLiteral("mig%1.mdb").arg(rodada);
    std::pair<qint64, qint64> ms;
    {
        const QSqlDatabase db = abre(dir, nome);
        Attachment a(db, banco2003, migracao::kAliasAnterior, Attachment::Mode::ReadOnly);
        if (!a.ok()) die("attach");
        const migracao::Passo &p = *migracao::passo(QStringLiteral("14"));
        QElapsedTimer t;
        t.start();
        const auto r1 = migracao::executa(db, p, migracao::Variante::Quadrimestral);
        ms.first = t.restart();
        const auto r2 = migracao::executa(db, p, migracao::Variante::Quadrimestral);
        ms.second = t.elapsed();
        if (!r1.ok || !r2.ok || r1.copias[0].copiadas != kEmpenhos || r2.copias[0].copiadas != 0) die("migration");
    }
    Db::close(nome);
    return ms;
}

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid()) die("temporary folder");
    const QByteArray dados = folha();
    const QString banco2003 = anterior(dir);
    QList<qint64> imp, mig1, mig2;
    for (int r = 0; r < rodadas; ++r) {
        imp << importaFolha(dir, dados, r);
        const auto [um, dois] = migra(dir, banco2003, r);
        mig1 << um;
        mig2 << dois;
        std::printf("round %d: payroll %lld ms, migration %lld ms, again %lld ms\n", r + 1, static_cast<long long>(imp.last()),
                    static_cast<long long>(um), static_cast<long long>(dois));
    }
    std::printf("payroll of %d persons and %d links: median %lld ms\n", kPessoas, kPessoas,
                static_cast<long long>(mediana(imp)));
    std::printf("step 14 of %d commitments, %d payments, %d annulments: median %lld ms, second run %lld ms\n", kEmpenhos,
                kEmpenhos, kEmpenhos / 2, static_cast<long long>(mediana(mig1)), static_cast<long long>(mediana(mig2)));
    return 0;
}
