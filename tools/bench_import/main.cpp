// bench_import: commitments files (EMPENHO) of 10,000, 100,000 and 400,000 detail lines, as
// accounting systems write them -- commitment numbers, bank orders and payment notes drawn at
// random, one to five payments per commitment, an annulment for every other one -- each imported
// into an empty body database, against a bare prepared insert of the same rows in one
// transaction on a connection opened the same way (the body's, with the import's page cache),
// side by side in fresh copies of the template database, several rounds each:
//   import: reading the file, the whole-file check, every line's checks, the writes, the commit;
//   bare:   three prepared INSERTs of the values already in memory, one transaction.
//   database: the same rows in another installation's body database (a copy of the template
//             with the body's key and the file's rows, in the file's order), imported as the
//             window's database import does (every row read, checked and written, one transaction).
// Prints, for each size, the three medians, the text import's ratio to the bare insert and the
// cost of a line or row of both imports, then how each grows from 100,000 to 400,000 lines.
// With the word "empenhos" among the sizes, the files hold commitments only.
// Usage: bench_import [rounds] [lines ...] [empenhos]
//
// bench_import [rounds] banco: 100,000 rows in another installation's body database,
// imported whole (every row read, checked and written as the database import does), against
// the copy that takes the rows unchecked (one INSERT OR IGNORE ... SELECT per table, one
// transaction), alternating, in fresh copies of the template database.
#include "Database.h"
#include "Definicoes.h"
#include "Gerador.h"
#include "ImportaBanco.h"
#include "Importador.h"
#include "LeituraArquivo.h"
#include "State.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;
using namespace kova::importacao;

namespace {

const QString kBim = QStringLiteral("200401");
constexpr int kEmpenhos = 40000;

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_import: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

// A file of `linhas` detail lines and, beside it, the rows it holds, as the bare insert binds them.
struct Dados {
    QByteArray arquivo;
    QList<QVariantList> empenhos, pagamentos, anulacoes;
    QByteArray ordem; // the table of each line in file order: 0 a commitment, 1 a payment, 2 an annulment
};

// A number of `digitos` digits drawn at random, none drawn twice in the set.
QString sorteia(QRandomGenerator &g, QSet<QString> &usados, int digitos)
{
    for (;;) {
        QString n;
        for (int i = 0; i < digitos; ++i) n += QChar(u'0' + g.bounded(10));
        if (!usados.contains(n)) {
            usados.insert(n);
            return n;
        }
    }
}

Dados gera(int linhas, bool soEmpenhos)
{
    Dados d;
    QRandomGenerator g(2004); // the same files in every run
    QSet<QString> empenhos, ordens, notas;
    QByteArrayList texto;
    while (texto.size() < linhas) {
        const QString n = sorteia(g, empenhos, 12);
        const qint64 valor = 1000000 + g.bounded(1000000);
        texto << test::empenho(n, valor);
        d.ordem += '\0';
        d.empenhos << QVariantList{kBim, n, QStringLiteral("PA-") + n, QStringLiteral("1"), Db::nullText(), QStringLiteral("339030"),
                                   QStringLiteral("001"), QStringLiteral("0"), QStringLiteral("11222333000181"),
                                   QStringLiteral("Papelaria Central Ltda"), QStringLiteral("2004-02-05"), valor * 100, QStringLiteral("40")};
        for (int p = soEmpenhos ? 0 : 1 + g.bounded(5); p > 0 && texto.size() < linhas; --p) {
            const QString ordem = sorteia(g, ordens, 10), nota = sorteia(g, notas, 10);
            texto << test::pagamento(n, ordem, nota, 40000);
            d.ordem += '\1';
            d.pagamentos << QVariantList{kBim, n, ordem, nota, QStringLiteral("2004-02-15"), QStringLiteral("A"), QStringLiteral("4567"),
                                         qint64(40000) * 100};
        }
        if (!soEmpenhos && g.bounded(2) == 0 && texto.size() < linhas) {
            const QString nota = sorteia(g, notas, 12);
            texto << test::anulacao(n, nota, 10000);
            d.ordem += '\2';
            d.anulacoes << QVariantList{kBim, n, nota, qint64(10000) * 100};
        }
    }
    d.arquivo = test::arquivo(test::cabecalho(QStringLiteral("EMPENHO"), kBim, QStringLiteral("P001")), texto);
    return d;
}

QSqlDatabase abre(const QTemporaryDir &dir, const QString &nome)
{
    const QString banco = dir.filePath(nome);
    QFile::remove(banco);
    if (!QFile::copy(QDir(QStringLiteral(KOVA_INSTALL_DIR)).filePath(QStringLiteral("data/Kova.mdb")), banco)) die("copy");
    QFile(banco).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    if (!Db::openExisting(nome, banco, Db::Journal::Wal)) die("open " + banco);
    return Db::get(nome);
}

// Closes a copy and removes it with its journals: the large ones would fill the disk.
void descarta(const QTemporaryDir &dir, const QString &nome)
{
    Db::close(nome);
    for (const char *sufixo : {"", "-wal", "-shm"}) QFile::remove(dir.filePath(nome + QLatin1String(sufixo)));
}

qint64 importa(const QTemporaryDir &dir, const QString &caminho, int rodada)
{
    const QString nome = QStringLiteral("imp%1").arg(rodada);
    Contexto c;
    c.db = abre(dir, nome + QStringLiteral(".mdb"));
    c.periodo = kBim;
    c.caminhoLog = dir.filePath(QStringLiteral("EM012004.LOG"));
    const Definicao &d = definicao(Anexo::Empenho);
    QElapsedTimer t;
    t.start();
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) die("read");
    const Arquivo a = verificaArquivo(f.readAll(), esperado(d, kBim, QStringLiteral("P001")));
    if (a.recusa != Recusa::Nenhuma) die("file refused: " + a.mensagem);
    const Resultado r = importacao::importa(a, d, c, false, [](qsizetype, qsizetype) { QCoreApplication::processEvents(); });
    const qint64 ms = t.elapsed();
    if (r.fim != Resultado::Fim::Sucesso || r.gravadas != a.total() - 1) die(QStringLiteral("import: %1 lines written").arg(r.gravadas));
    c.db = QSqlDatabase();
    descarta(dir, nome + QStringLiteral(".mdb"));
    return ms;
}

// The rows inserted in file order, in one transaction.
void grava(const QSqlDatabase &db, const Dados &dados)
{
    const Definicao &d = definicao(Anexo::Empenho);
    const BulkWriteCache cache(db);
    Transaction tr(db);
    SqlQuery e(db, insercao(d.tabelas[0])), p(db, insercao(d.tabelas[1])), a(db, insercao(d.tabelas[2]));
    const QList<QVariantList> *fontes[] = {&dados.empenhos, &dados.pagamentos, &dados.anulacoes};
    SqlQuery *alvos[] = {&e, &p, &a};
    qsizetype proxima[3] = {0, 0, 0};
    for (const char tabela : dados.ordem)
        if (!alvos[int(tabela)]->execList((*fontes[int(tabela)])[proxima[int(tabela)]++])) die("insert");
    if (!tr.commit()) die("commit");
}

qint64 insere(const QTemporaryDir &dir, const Dados &dados, int rodada)
{
    const QString nome = QStringLiteral("bare%1.mdb").arg(rodada);
    qint64 ms = 0;
    {
        const QSqlDatabase db = abre(dir, nome);
        QElapsedTimer t;
        t.start();
        grava(db, dados);
        ms = t.elapsed();
    }
    descarta(dir, nome);
    return ms;
}

// Another installation's database holding the file's rows: the template with the body's key.
QString bancoDoArquivo(const QTemporaryDir &dir, const Dados &dados)
{
    const QString nome = QStringLiteral("arquivo.mdb");
    {
        const QSqlDatabase db = abre(dir, nome);
        if (!execSql(db, QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES ('P001')"))) die("key");
        grava(db, dados);
        // Its rows in the file alone, as another installation's closed database holds them.
        if (!execSql(db, QStringLiteral("PRAGMA journal_mode=DELETE"))) die("journal");
    }
    Db::close(nome);
    return dir.filePath(nome);
}

qint64 mediana(QList<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The other installation's database: the template with the body's key and the rows.
QString outroBanco(const QTemporaryDir &dir)
{
    const QString banco = dir.filePath(QStringLiteral("outro.mdb"));
    const auto sql = [](const QString &texto) {
        if (!execSql(Db::get(QStringLiteral("outro.mdb")), texto)) die(texto);
    };
    abre(dir, QStringLiteral("outro.mdb"));
    sql(QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES ('P001')"));
    const QString numeros = QStringLiteral("WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) ")
                                .arg(kEmpenhos - 1);
    const QString numero = QStringLiteral("'2004' || substr('000000' || k, -6)");
    sql(QStringLiteral("INSERT INTO tabAnexo14Movimento ") + numeros + QStringLiteral("SELECT '200401', ") + numero +
        QStringLiteral(", 'PA-' || ") + numero +
        QStringLiteral(", '1', NULL, '339030', '001', '0', '11222333000181', 'Papelaria Central Ltda', '2004-02-05', "
                       "(100000 + k) * 100, '40' FROM n"));
    sql(QStringLiteral("INSERT INTO tabAnexo14Pagamentos ") + numeros + QStringLiteral("SELECT '200401', ") + numero +
        QStringLiteral(", 'OB' || k, 'NP' || k, '2004-02-15', 'A', '4567', 4000000 FROM n"));
    sql(QStringLiteral("INSERT INTO tabAnexo14Anulacoes ") + numeros + QStringLiteral("SELECT '200401', ") + numero +
        QStringLiteral(", 'NA' || k, 1000000 FROM n WHERE k % 2 = 0"));
    Db::close(QStringLiteral("outro.mdb"));
    return banco;
}

qint64 importaBanco(const QTemporaryDir &dir, const QString &outro, int rodada, int linhas = kEmpenhos * 5 / 2)
{
    const QString nome = QStringLiteral("banco%1.mdb").arg(rodada);
    Contexto c;
    c.db = abre(dir, nome);
    c.periodo = kBim;
    c.caminhoLog = dir.filePath(QStringLiteral("EM012004.LOG"));
    const Definicao &d = definicao(Anexo::Empenho);
    QElapsedTimer t;
    t.start();
    const ResultadoBanco r = importacao::importaBanco(c, outro, d, QStringLiteral("P001"), [](qint64, qint64) {
        QCoreApplication::processEvents();
        return true;
    });
    const qint64 ms = t.elapsed();
    int copiadas = 0;
    for (const ContagemBanco &k : r.tabelas) copiadas += k.copiadas;
    if (r.fim != ResultadoBanco::Fim::Sucesso || copiadas != linhas)
        die(QStringLiteral("database import: %1 rows copied, %2").arg(copiadas).arg(r.mensagem));
    c.db = QSqlDatabase();
    descarta(dir, nome);
    return ms;
}

// The unchecked copy: each table's rows taken as they are, a stored key skipped.
qint64 copiaSemCriticas(const QTemporaryDir &dir, const QString &outro, int rodada)
{
    const QString nome = QStringLiteral("semcriticas%1.mdb").arg(rodada);
    QElapsedTimer t;
    {
        const QSqlDatabase db = abre(dir, nome);
        t.start();
        Attachment anexo(db, outro, QStringLiteral("outro"), Attachment::Mode::ReadOnly);
        if (!anexo.ok()) die("attach");
        const BulkWriteCache cache(db);
        Transaction tr(db);
        for (const Tabela &tabela : definicao(Anexo::Empenho).tabelas) {
            const QString colunas = tabela.colunas.join(QStringLiteral(", "));
            if (!execSql(db, withIdentifiers(QStringLiteral("INSERT OR IGNORE INTO main.{0} ({1}) SELECT {1} FROM outro.{0}"),
                                             {tabela.nome, colunas})))
                die("copy");
        }
        if (!tr.commit()) die("commit");
    }
    const qint64 ms = t.elapsed();
    Db::close(nome);
    return ms;
}

int bancos(int rodadas)
{
    QTemporaryDir dir;
    if (!dir.isValid()) die("temporary folder");
    const QString outro = outroBanco(dir);
    QList<qint64> checada, livre;
    for (int r = 0; r < rodadas; ++r) {
        checada << importaBanco(dir, outro, r);
        livre << copiaSemCriticas(dir, outro, r);
        std::printf("round %d: database import %lld ms, unchecked copy %lld ms\n", r + 1, static_cast<long long>(checada.last()),
                    static_cast<long long>(livre.last()));
    }
    const qint64 mc = mediana(checada), ml = mediana(livre);
    std::printf("100,000 rows (%d commitments, %d payments, %d annulments), %d rounds\n", kEmpenhos, kEmpenhos, kEmpenhos / 2,
                rodadas);
    std::printf("median database import %lld ms, median unchecked copy %lld ms, ratio %.2f\n", static_cast<long long>(mc),
                static_cast<long long>(ml), ml > 0 ? double(mc) / double(ml) : 0.0);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    if (argc > 2 && QByteArray(argv[2]) == "banco") return bancos(rodadas);
    QList<int> tamanhos;
    bool soEmpenhos = false;
    for (int i = 2; i < argc; ++i) {
        if (QByteArray(argv[i]) == "empenhos") soEmpenhos = true;
        else tamanhos << std::max(1, atoi(argv[i]));
    }
    if (tamanhos.isEmpty()) tamanhos = {10000, 100000, 400000};
    QTemporaryDir dir;
    if (!dir.isValid()) die("temporary folder");
    struct Medianas {
        qint64 texto, bare, banco;
    };
    QHash<int, Medianas> medianas;
    for (const int linhas : std::as_const(tamanhos)) {
        const Dados dados = gera(linhas, soEmpenhos);
        const QString caminho = dir.filePath(QStringLiteral("empenho.txt"));
        {
            QFile f(caminho);
            if (!f.open(QIODevice::WriteOnly) || f.write(dados.arquivo) != dados.arquivo.size() || !f.flush()) die("write");
        }
        const QString outro = bancoDoArquivo(dir, dados);
        QList<qint64> imp, bare, banco;
        for (int r = 0; r < rodadas; ++r) {
            imp << importa(dir, caminho, r);
            bare << insere(dir, dados, r);
            banco << importaBanco(dir, outro, r, linhas);
            std::printf("%d lines, round %d: import %lld ms, bare insert %lld ms, database import %lld ms\n", linhas, r + 1,
                        static_cast<long long>(imp.last()), static_cast<long long>(bare.last()),
                        static_cast<long long>(banco.last()));
            std::fflush(stdout);
        }
        const qint64 mi = mediana(imp), mb = mediana(bare), md = mediana(banco);
        medianas.insert(linhas, {mi, mb, md});
        std::printf("%d lines (%lld commitments, %lld payments, %lld annulments), %d rounds: median import %lld ms "
                    "(%.1f us a line), median bare insert %lld ms, ratio %.2f; median database import of the same rows %lld ms "
                    "(%.1f us a row, %.2f of the text import's)\n",
                    linhas, static_cast<long long>(dados.empenhos.size()), static_cast<long long>(dados.pagamentos.size()),
                    static_cast<long long>(dados.anulacoes.size()), rodadas, static_cast<long long>(mi), 1000.0 * double(mi) / linhas,
                    static_cast<long long>(mb), mb > 0 ? double(mi) / double(mb) : 0.0, static_cast<long long>(md),
                    1000.0 * double(md) / linhas, mi > 0 ? double(md) / double(mi) : 0.0);
        std::fflush(stdout);
        QFile::remove(outro);
    }
    if (medianas.contains(100000) && medianas.contains(400000)) {
        const Medianas m1 = medianas.value(100000), m4 = medianas.value(400000);
        const auto cresce = [](qint64 a, qint64 b) { return a > 0 ? double(b) / double(a) : 0.0; };
        std::printf("growth from 100,000 to 400,000 lines: import %.2fx, bare insert %.2fx, database import %.2fx\n",
                    cresce(m1.texto, m4.texto), cresce(m1.bare, m4.bare), cresce(m1.banco, m4.banco));
    }
    return 0;
}
