// bench_pessoal: two bulk runs of the import library, in fresh copies of the template database,
// several rounds each, medians printed:
//   payroll: a PESSOAL file of 20,000 persons and 20,000 links (with 50 positions, 20
//            workplaces and 10 levels): the whole-file check, the duplicate scan, every line's
//            checks and writes, the commit;
//   migration: step 14 from a previous year's database holding 30,000 commitments, 30,000
//            payments and 15,000 annulments typed for the collection year, read through the
//            reader of another installation's database (every row checked); then the same step
//            again, which adds nothing.
// Each beside its baseline, the same rows written the simplest way: one prepared INSERT per
// table, every row bound and executed, in one transaction on a fresh copy of the template (the
// rows are those the run added, read beforehand). The two take turns, the one that goes first
// changing from round to round; the ratio printed is the median of the rounds' ratios.
// Usage: bench_pessoal [rounds]
#include "Database.h"
#include "Definicoes.h"
#include "Gerador.h"
#include "Importador.h"
#include "LeituraArquivo.h"
#include "Migracao.h"
#include "OutroBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <tuple>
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

// The rows a run added to one table of a database made from the template.
struct TabelaNova {
    QString insert;
    QList<QVariantList> linhas;
};

// Every row the run added: the rows of each table that the template has not, read with the
// template attached.
QList<TabelaNova> linhasNovas(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("ATTACH DATABASE ? AS modelo"));
    q.addBindValue(QDir(QStringLiteral(KOVA_INSTALL_DIR)).filePath(QStringLiteral("data/Kova.mdb")));
    if (!q.exec()) die("attach the template");
    QStringList nomes;
    if (!q.exec(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' ORDER BY name")))
        die("tables");
    while (q.next()) nomes << q.value(0).toString();
    QList<TabelaNova> tabelas;
    for (const QString &nome : nomes) {
        QSqlQuery r(db);
        r.setForwardOnly(true);
        if (!r.exec(QStringLiteral("SELECT * FROM main.\"%1\" EXCEPT SELECT * FROM modelo.\"%1\"").arg(nome))) die("rows of " + nome);
        TabelaNova t;
        QStringList colunas, marcas;
        for (int c = 0; c < r.record().count(); ++c) {
            colunas << u'"' + r.record().fieldName(c) + u'"';
            marcas << QStringLiteral("?");
        }
        while (r.next()) {
            QVariantList linha;
            for (int c = 0; c < colunas.size(); ++c) linha << r.value(c);
            t.linhas << linha;
        }
        if (t.linhas.isEmpty()) continue;
        t.insert = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)").arg(nome, colunas.join(u','), marcas.join(u','));
        tabelas << t;
    }
    q.finish();
    if (!q.exec(QStringLiteral("DETACH DATABASE modelo"))) die("detach");
    return tabelas;
}

qsizetype contaLinhas(const QList<TabelaNova> &tabelas)
{
    qsizetype n = 0;
    for (const TabelaNova &t : tabelas) n += t.linhas.size();
    return n;
}

// The baseline: the same rows by bare prepared inserts in one transaction, on a fresh copy of
// the template opened as the program opens a body.
qint64 insereDireto(const QTemporaryDir &dir, const QList<TabelaNova> &tabelas, const QString &nome)
{
    qint64 ms = 0;
    {
        QSqlDatabase db = abre(dir, nome);
        QElapsedTimer t;
        t.start();
        if (!db.transaction()) die("begin");
        for (const TabelaNova &tabela : tabelas) {
            QSqlQuery q(db);
            if (!q.prepare(tabela.insert)) die(tabela.insert);
            for (const QVariantList &linha : tabela.linhas) {
                for (int c = 0; c < linha.size(); ++c) q.bindValue(c, linha[c]);
                if (!q.exec()) die(tabela.insert);
            }
        }
        if (!db.commit()) die("commit");
        ms = t.elapsed();
    }
    Db::close(nome);
    return ms;
}

qint64 importaFolha(const QTemporaryDir &dir, const QByteArray &dados, int rodada, QList<TabelaNova> *novas = nullptr)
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
        if (novas) *novas = linhasNovas(c.db);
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
std::pair<qint64, qint64> migra(const QTemporaryDir &dir, const QString &banco2003, int rodada, QList<TabelaNova> *novas = nullptr)
{
    const QString nome = QStringLiteral("mig%1.mdb").arg(rodada);
    std::pair<qint64, qint64> ms;
    {
        const QSqlDatabase db = abre(dir, nome);
        const migracao::Passo &p = *migracao::passo(QStringLiteral("14"));
        importacao::LogRecusas log(dir.filePath(QStringLiteral("MI012004.LOG")), QStringLiteral("Migração"));
        QElapsedTimer t;
        t.start();
        migracao::Resultado r1, r2;
        {
            importacao::OutroBanco anterior(db, banco2003, QStringLiteral("KOVA 2003"));
            if (!anterior.aberto()) die("open");
            r1 = migracao::executa(anterior, p, migracao::Variante::Quadrimestral, &log);
        }
        ms.first = t.restart();
        {
            importacao::OutroBanco anterior(db, banco2003, QStringLiteral("KOVA 2003"));
            r2 = migracao::executa(anterior, p, migracao::Variante::Quadrimestral, &log);
        }
        ms.second = t.elapsed();
        if (!r1.ok || !r2.ok || r1.copias[0].copiadas != kEmpenhos || r2.copias[0].copiadas != 0) die("migration");
        if (novas) *novas = linhasNovas(db);
    }
    Db::close(nome);
    return ms;
}

template <typename T> T mediana(QList<T> v)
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
    // Not counted: the rows each run adds, for the baselines.
    QList<TabelaNova> folhaNova, migracaoNova;
    importaFolha(dir, dados, 0, &folhaNova);
    migra(dir, banco2003, 0, &migracaoNova);
    QList<qint64> imp, impBase, mig1, mig2, migBase;
    QList<double> impRazao, migRazao;
    for (int r = 1; r <= rodadas; ++r) {
        // Odd rounds run the program's code first, even rounds the baseline.
        qint64 folhaMs = 0, folhaBase = 0, migMs = 0, migDois = 0, migBaseMs = 0;
        if (r % 2) {
            folhaMs = importaFolha(dir, dados, r);
            folhaBase = insereDireto(dir, folhaNova, QStringLiteral("direto%1.mdb").arg(r));
            std::tie(migMs, migDois) = migra(dir, banco2003, r);
            migBaseMs = insereDireto(dir, migracaoNova, QStringLiteral("diretomig%1.mdb").arg(r));
        } else {
            folhaBase = insereDireto(dir, folhaNova, QStringLiteral("direto%1.mdb").arg(r));
            folhaMs = importaFolha(dir, dados, r);
            migBaseMs = insereDireto(dir, migracaoNova, QStringLiteral("diretomig%1.mdb").arg(r));
            std::tie(migMs, migDois) = migra(dir, banco2003, r);
        }
        imp << folhaMs;
        impBase << folhaBase;
        impRazao << double(folhaMs) / std::max<qint64>(1, folhaBase);
        mig1 << migMs;
        mig2 << migDois;
        migBase << migBaseMs;
        migRazao << double(migMs) / std::max<qint64>(1, migBaseMs);
        std::printf("round %d: payroll %lld ms (bare inserts %lld ms), migration %lld ms (bare inserts %lld ms), again %lld ms\n", r,
                    static_cast<long long>(folhaMs), static_cast<long long>(folhaBase), static_cast<long long>(migMs),
                    static_cast<long long>(migBaseMs), static_cast<long long>(migDois));
    }
    std::printf("payroll of %d persons and %d links: median %lld ms; bare inserts of the same %lld rows: median %lld ms; "
                "ratio %.2fx\n",
                kPessoas, kPessoas, static_cast<long long>(mediana(imp)), static_cast<long long>(contaLinhas(folhaNova)),
                static_cast<long long>(mediana(impBase)), mediana(impRazao));
    std::printf("step 14 of %d commitments, %d payments, %d annulments: median %lld ms, second run %lld ms; bare inserts of the "
                "same %lld rows: median %lld ms; ratio %.2fx\n",
                kEmpenhos, kEmpenhos, kEmpenhos / 2, static_cast<long long>(mediana(mig1)), static_cast<long long>(mediana(mig2)),
                static_cast<long long>(contaLinhas(migracaoNova)), static_cast<long long>(mediana(migBase)), mediana(migRazao));
    return 0;
}
