// bench_import: a commitments file (EMPENHO) of 100,000 detail lines -- 40,000 commitments,
// 40,000 payments and 20,000 annulments -- imported into an empty body database, against a
// bare prepared insert of the same rows in one transaction, side by side in fresh copies of the
// template database, several rounds each:
//   import: reading the file, the whole-file check, every line's checks, the writes, the commit;
//   bare:   three prepared INSERTs of the values already in memory, one transaction.
// Prints both medians and their ratio. Usage: bench_import [rounds]
//
// bench_import [rounds] banco: the same 100,000 rows in another installation's body database,
// imported whole (every row read, checked and written as the database import does), against
// the copy that takes the rows unchecked (one INSERT OR IGNORE ... SELECT per table, one
// transaction), alternating, in fresh copies of the template database.
#include "Database.h"
#include "Definicoes.h"
#include "Gerador.h"
#include "ImportaBanco.h"
#include "Importador.h"
#include "State.h"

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
constexpr int kEmpenhos = 40000;

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_import: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

QString numero(int k) { return QStringLiteral("2004%1").arg(k, 6, 10, QLatin1Char('0')); }

// The file and, beside it, the rows it holds, as the bare insert binds them.
struct Dados {
    QByteArray arquivo;
    QList<QVariantList> empenhos, pagamentos, anulacoes;
};

Dados gera()
{
    Dados d;
    QByteArrayList linhas;
    for (int k = 0; k < kEmpenhos; ++k) {
        const QString n = numero(k);
        const qint64 valor = 100000 + k;
        linhas << test::empenho(n, valor);
        d.empenhos << QVariantList{kBim, n, QStringLiteral("PA-") + n, QStringLiteral("1"), Db::nullText(), QStringLiteral("339030"),
                                   QStringLiteral("001"), QStringLiteral("0"), QStringLiteral("11222333000181"),
                                   QStringLiteral("Papelaria Central Ltda"), QStringLiteral("2004-02-05"), valor * 100, QStringLiteral("40")};
        linhas << test::pagamento(n, QStringLiteral("OB") + QString::number(k), QStringLiteral("NP") + QString::number(k), 40000);
        d.pagamentos << QVariantList{kBim, n, QStringLiteral("OB") + QString::number(k), QStringLiteral("NP") + QString::number(k),
                                     QStringLiteral("2004-02-15"), QStringLiteral("A"), QStringLiteral("4567"), qint64(40000) * 100};
        if (k % 2 == 0) {
            linhas << test::anulacao(n, QStringLiteral("NA") + QString::number(k), 10000);
            d.anulacoes << QVariantList{kBim, n, QStringLiteral("NA") + QString::number(k), qint64(10000) * 100};
        }
    }
    d.arquivo = test::arquivo(test::cabecalho(QStringLiteral("EMPENHO"), kBim, QStringLiteral("P001")), linhas);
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
    Db::close(nome + QStringLiteral(".mdb"));
    return ms;
}

qint64 insere(const QTemporaryDir &dir, const Dados &dados, int rodada)
{
    const QString nome = QStringLiteral("bare%1.mdb").arg(rodada);
    {
        const QSqlDatabase db = abre(dir, nome);
        const Definicao &d = definicao(Anexo::Empenho);
        QElapsedTimer t;
        t.start();
        Transaction tr(db);
        SqlQuery e(db, insercao(d.tabelas[0])), p(db, insercao(d.tabelas[1])), a(db, insercao(d.tabelas[2]));
        const QList<QVariantList> *fontes[] = {&dados.empenhos, &dados.pagamentos, &dados.anulacoes};
        SqlQuery *alvos[] = {&e, &p, &a};
        // In file order: a commitment, its payment and, every other one, its annulment.
        for (int k = 0; k < kEmpenhos; ++k) {
            if (!alvos[0]->execList((*fontes[0])[k]) || !alvos[1]->execList((*fontes[1])[k])) die("insert");
            if (k % 2 == 0 && !alvos[2]->execList((*fontes[2])[k / 2])) die("insert");
        }
        if (!tr.commit()) die("commit");
        const qint64 ms = t.elapsed();
        return ms;
    }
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

qint64 importaBanco(const QTemporaryDir &dir, const QString &outro, int rodada)
{
    const QString nome = QStringLiteral("banco%1.mdb").arg(rodada);
    Contexto c;
    c.db = abre(dir, nome);
    c.periodo = kBim;
    c.caminhoLog = dir.filePath(QStringLiteral("EM012004.LOG"));
    const Definicao &d = definicao(Anexo::Empenho);
    QElapsedTimer t;
    t.start();
    const ResultadoBanco r = importacao::importaBanco(c, dir.filePath(nome), outro, d, QStringLiteral("P001"), [](qint64, qint64) {
        QCoreApplication::processEvents();
        return true;
    });
    const qint64 ms = t.elapsed();
    int copiadas = 0;
    for (const ContagemBanco &k : r.tabelas) copiadas += k.copiadas;
    if (r.fim != ResultadoBanco::Fim::Sucesso || copiadas != kEmpenhos * 5 / 2)
        die(QStringLiteral("database import: %1 rows copied, %2").arg(copiadas).arg(r.mensagem));
    c.db = QSqlDatabase();
    Db::close(nome);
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
    QTemporaryDir dir;
    if (!dir.isValid()) die("temporary folder");
    const Dados dados = gera();
    const QString caminho = dir.filePath(QStringLiteral("empenho.txt"));
    {
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(dados.arquivo) != dados.arquivo.size()) die("write");
    }
    QList<qint64> imp, bare;
    for (int r = 0; r < rodadas; ++r) {
        imp << importa(dir, caminho, r);
        bare << insere(dir, dados, r);
        std::printf("round %d: import %lld ms, bare insert %lld ms\n", r + 1, static_cast<long long>(imp.last()),
                    static_cast<long long>(bare.last()));
    }
    const qint64 mi = mediana(imp), mb = mediana(bare);
    std::printf("100,000 lines (%d commitments, %d payments, %d annulments), %d rounds\n", kEmpenhos, kEmpenhos,
                kEmpenhos / 2, rodadas);
    std::printf("median import %lld ms, median bare insert %lld ms, ratio %.2f\n", static_cast<long long>(mi),
                static_cast<long long>(mb), mb > 0 ? double(mi) / double(mb) : 0.0);
    return 0;
}
