// bench_migracao: the migration of the previous year's data, timed as its window runs it (from
// "&Importar" to the end, every step ticked, every question answered Yes): the previous year's
// file opened and its key read, then each step's tables examined, its question's look-up and the
// step itself (its rows read, checked and written, the refused ones logged, one transaction),
// and the log closed. The previous year's file is a copy of the template with the body's key and
// `commitments` commitments of the collection year (bimester by bimester, in the order of their
// numbers, as a year's rows are typed or imported; creditors' names
// with and without accents, a date and an amount each, a bid process for one in ten), and the
// body a fresh copy of the template opened as the program opens it.
//
// Beside it, in the same run and alternating with it, the bare copy of the same rows by the
// SQLite library alone: a fresh copy of the template opened, the previous year's file attached
// read-only and immutable, and one INSERT OR IGNORE INTO tabAnexo14Movimento SELECT ... of the
// collection year's rows, committed. Each is timed, and each one's peak resident memory is
// read (the peak is reset before each).
//
// Usage: bench_migracao [rounds] [commitments] [desordem]   ("desordem": numbers in no key order)
#include "PicoDeMemoria.h"
#include "Database.h"
#include "Environment.h"
#include "Importador.h"
#include "Migracao.h"
#include "OutroBanco.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_migracao: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

QString modelo() { return QDir(QStringLiteral(KOVA_INSTALL_DIR)).filePath(QStringLiteral("data/Kova.mdb")); }

void copiaModelo(const QString &destino)
{
    for (const char *s : {"", "-wal", "-shm", "-journal"}) QFile::remove(destino + QLatin1String(s));
    if (!QFile::copy(modelo(), destino)) die("copy " + destino);
    QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
}

void exec(sqlite3 *db, const char *sql)
{
    char *erro = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &erro) != SQLITE_OK) {
        std::fprintf(stderr, "bench_migracao: %s: %s\n", sql, erro ? erro : "?");
        std::exit(1);
    }
}

// The previous year's file: the template with the body's key and the commitments of 2004.
void criaAnterior(const QString &caminho, int empenhos, bool desordem)
{
    copiaModelo(caminho);
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(caminho).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) die("open");
    exec(db, "INSERT INTO tabChave (Codigo_tabOrgaos) VALUES ('P001')");
    // Bimester by bimester, each commitment's number after the one before (as the rows of a year
    // are typed or imported); or, with `desordem`, numbers in no order (k * 7919 mod 1000003 is
    // a different number for every k below 1000003).
    const QByteArray sql = QStringLiteral(
        "INSERT INTO tabAnexo14Movimento WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
        "SELECT '2004' || substr('0' || (k * 6 / %2 + 1), -2), '2004' || substr('00000000' || %3, -8), "
        "'PA-' || k, substr('OEG', k % 3 + 1, 1), CASE WHEN k % 10 = 0 THEN 'L-' || (k % 997) END, '339030', '001', '0', "
        "'11222333000181', CASE k % 4 WHEN 0 THEN 'Papelaria Central Ltda' WHEN 1 THEN 'José da Conceição Gonçalves' "
        "WHEN 2 THEN 'Construtora São João' ELSE 'Comércio de Peças Ltda' END || ' ' || (k % 1000), "
        "'2004-' || substr('0' || (k % 12 + 1), -2) || '-' || substr('0' || (k % 28 + 1), -2), (100000 + k % 900000) * 100, "
        "substr('40600', (k % 3) * 2 + 1, 2) FROM n")
                             .arg(empenhos - 1)
                             .arg(empenhos)
                             .arg(desordem ? QStringLiteral("(k * 7919 % 1000003)") : QStringLiteral("k"))
                             .toUtf8();
    exec(db, sql.constData());
    sqlite3_close(db);
}

// The peak resident memory since the last reset, in MB; reiniciaPico() starts it again from
// now, once the memory given back by what ran before is returned to the system.
void reiniciaPico()
{
    malloc_trim(0);
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

struct Medida {
    qint64 ms = 0;
    double mb = 0;
    qint64 linhas = 0;
};

// The migration as its window runs it, on a fresh copy of the template.
Medida migra(const QTemporaryDir &dir, const QString &anterior, int rodada)
{
    const QString nome = QStringLiteral("corpo%1.mdb").arg(rodada);
    const QString banco = dir.filePath(nome);
    copiaModelo(banco);
    if (!Db::openExisting(nome, banco, Db::Journal::Wal)) die("open " + banco);
    Medida m;
    {
        const QSqlDatabase db = Db::get(nome);
        const QString log = dir.filePath(QStringLiteral("MI022004.LOG"));
        reiniciaPico();
        QElapsedTimer t;
        t.start();
        importacao::OutroBanco banco2003(db, anterior, QStringLiteral("KOVA 2003"), [](qint64, qint64) {
            QCoreApplication::processEvents();
            return true;
        });
        const auto chave = banco2003.aberto() ? banco2003.chave() : std::nullopt;
        if (!chave || !chave->existe || chave->orgao != QLatin1String("P001")) die("key: " + banco2003.mensagem());
        importacao::LogRecusas recusas(log, QStringLiteral("Importação dos Dados de 2003"));
        for (const migracao::Passo &p : migracao::passos()) {
            if (!migracao::examina(banco2003, p)) die("examine " + p.numero + ": " + banco2003.mensagem());
            if (!migracao::temLinhas(db, p.tabelaPergunta)) die("look-up " + p.numero);
            if (p.confirmaAnoAnterior && !migracao::temLinhas(db, p.tabelaPergunta, p.exclui)) die("look-up " + p.numero);
            const migracao::Resultado r = migracao::executa(banco2003, p, migracao::Variante::Quadrimestral, &recusas);
            if (!r.ok) die("step " + p.numero + ": " + r.falha);
            for (const migracao::ResultadoCopia &c : r.copias) {
                m.linhas += c.copiadas;
                if (c.recusadas) die(QStringLiteral("step %1: %2 rows refused").arg(p.numero).arg(c.recusadas));
            }
        }
        recusas.fecha();
        m.ms = t.elapsed();
        m.mb = bench::picoDeMemoriaMb();
    }
    Db::close(nome);
    for (const char *s : {"", "-wal", "-shm"}) QFile::remove(banco + QLatin1String(s));
    return m;
}

// The bare copy of the same rows by the SQLite library.
Medida copia(const QTemporaryDir &dir, const QString &anterior, const QString &colunas, int rodada)
{
    const QString banco = dir.filePath(QStringLiteral("bare%1.mdb").arg(rodada));
    copiaModelo(banco);
    Medida m;
    reiniciaPico();
    QElapsedTimer t;
    t.start();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(banco).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        die("open bare");
    // The file's name is bound, never written into the statement.
    const QByteArray uri = QUrl::fromLocalFile(anterior).toEncoded() + "?mode=ro&immutable=1";
    sqlite3_stmt *anexa = nullptr;
    if (sqlite3_prepare_v2(db, "ATTACH ? AS p", -1, &anexa, nullptr) != SQLITE_OK ||
        sqlite3_bind_text(anexa, 1, uri.constData(), int(uri.size()), SQLITE_TRANSIENT) != SQLITE_OK || sqlite3_step(anexa) != SQLITE_DONE) {
        std::fprintf(stderr, "bench_migracao: attach: %s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    sqlite3_finalize(anexa);
    const QByteArray insere = QStringLiteral("INSERT OR IGNORE INTO main.tabAnexo14Movimento (%1) SELECT %1 FROM p.tabAnexo14Movimento "
                                             "WHERE substr(BimReferencia, 1, 4) = '2004'")
                                  .arg(colunas)
                                  .toUtf8();
    exec(db, insere.constData());
    m.linhas = sqlite3_changes(db);
    sqlite3_close(db);
    m.ms = t.elapsed();
    m.mb = bench::picoDeMemoriaMb();
    for (const char *s : {"", "-wal", "-shm", "-journal"}) QFile::remove(banco + QLatin1String(s));
    return m;
}

template <class T> T mediana(QList<T> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rodadas = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    const int empenhos = argc > 2 ? std::max(1, atoi(argv[2])) : 1000000;
    const bool desordem = argc > 3 && QByteArray(argv[3]) == "desordem";
    QTemporaryDir dir;
    if (!dir.isValid()) die("temporary folder");
    const QString anterior = dir.filePath(QStringLiteral("anterior.mdb"));
    criaAnterior(anterior, empenhos, desordem);
    const QString colunas = QStringLiteral("BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, "
                                           "Elemento_Despesa, Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, "
                                           "Data_Empenho, Valor_Empenhado, Fundef");
    std::printf("previous year's file: %d commitments of 2004%s, %.0f MB\n", empenhos, desordem ? " in no key order" : "",
                QFileInfo(anterior).size() / 1048576.0);
    QList<qint64> tm, tb;
    QList<double> mm, mb, razoes;
    for (int r = 0; r < rodadas; ++r) {
        const Medida a = migra(dir, anterior, r);
        const Medida b = copia(dir, anterior, colunas, r);
        if (a.linhas != empenhos || b.linhas != empenhos)
            die(QStringLiteral("rows copied: migration %1, bare %2").arg(a.linhas).arg(b.linhas));
        tm << a.ms;
        tb << b.ms;
        mm << a.mb;
        mb << b.mb;
        razoes << double(a.ms) / double(std::max<qint64>(b.ms, 1));
        std::printf("round %d: migration %lld ms (peak %.0f MB), bare sqlite3 copy %lld ms (peak %.0f MB), ratio %.2f\n", r + 1,
                    static_cast<long long>(a.ms), a.mb, static_cast<long long>(b.ms), b.mb, razoes.last());
        std::fflush(stdout);
    }
    // The ratio is the median of the rounds' own ratios: the two medians may come from different
    // rounds, whose machines were not equally busy.
    const qint64 m = mediana(tm), b = mediana(tb);
    std::printf("median of %d rounds: migration %lld ms (%.2f us a row, peak %.0f MB), bare sqlite3 copy %lld ms (peak %.0f MB), "
                "ratio %.2f (median of the rounds' ratios)\n",
                rodadas, static_cast<long long>(m), 1000.0 * double(m) / empenhos, *std::max_element(mm.begin(), mm.end()),
                static_cast<long long>(b), *std::max_element(mb.begin(), mb.end()), mediana(razoes));
    return 0;
}
