// Crafted previous-year files run through the three readers of another installation's database:
// the whole-database import (annex XIV), the migration (every step ticked, from its window) and
// the configuration import (from the configuration window). Whatever the file holds, it is never
// changed (its -wal, -shm or -journal neither), nothing hostile reaches the body, no read runs
// unbounded and every message names the file it is about.
#include "Database.h"
#include "Environment.h"
#include "FileDialogs.h"
#include "ImportFixture.h"
#include "ImportaBanco.h"
#include "JanelasImportacao.h"
#include "MenuTeste.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmConfSistema.h"
#include "frmImpDados2003.h"
#include "frmMenu.h"

#include <QAction>
#include <QElapsedTimer>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QDate>
#include <QSqlDriver>
#include <QSqlRecord>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace kova;
using namespace kova::importacao;
using namespace kova::test;
using namespace std::chrono_literals;

namespace {

enum class Forja {
    Wal,              // WAL mode, a committed change left in its -wal (with its -shm)
    Diario,           // a hot journal: a transaction stopped after its pages reached the file
    VisaoChave,       // tabChave an endless recursive view
    VisaoAnexo05,     // tabAnexo05Movimento an endless recursive view
    ChaveVirtual,     // tabChave a virtual table, "CREATE  VIRTUAL TABLE" with two spaces
    Hostis,           // rows with control characters, amounts that are no integers, a date that is none
    LinkFisico,       // a hard link to the body's own database
    LinkSimbolico,    // a symbolic link to the body's own database
    PaginaDanificada, // the root pages of annex V, annex XIV and the informant overwritten
    ColunaAusente,    // annex V without BimAtual, annex XIV without Fundef, the filler without Celular
    CanalDiario,      // a pipe named as the file's journal
    CanalIndice,      // WAL mode with pages in its -wal, and a pipe named as its -shm
    MuitasVisoes,     // 100,000 views written into the schema (33 MB)
    VisaoEnorme,      // one view of 33 MB written into the schema
    VisoesNoWal,      // WAL mode, the 100,000 views in its -wal (with its -shm)
    Utf16,            // the database's texts kept in UTF-16
    Ordenacao,        // annex V's and the informant's period keys compared by an ordering no program defines
};

// Longer than any bounded read of these small files may take.
constexpr auto kPrazo = 20s;

// Interrupts the body's connection over and over once the prazo is gone: a read that would run
// forever fails instead of hanging the test, and the test knows it ran too long. A pipe among
// `canais` that someone opens for reading (and would wait on) is opened for writing and closed
// at once, so that the opening returns and finds nothing: the test knows it was opened.
class Vigia {
public:
    explicit Vigia(const QSqlDatabase &db, const QStringList &canais = {})
    {
        const QVariant h = db.driver()->handle();
        m_conexao = *static_cast<sqlite3 *const *>(h.constData());
        std::vector<QByteArray> nomes;
        for (const QString &c : canais) nomes.push_back(QFile::encodeName(c));
        m_linha = std::thread([this, nomes] {
            const auto limite = std::chrono::steady_clock::now() + kPrazo;
            std::unique_lock trava(m_mutex);
            while (!m_sinal.wait_for(trava, 20ms, [this] { return m_fim; })) {
                for (const QByteArray &n : nomes) {
                    const int fd = ::open(n.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    if (fd < 0) continue;
                    m_disparou = true;
                    ::close(fd);
                }
                if (std::chrono::steady_clock::now() < limite) continue;
                m_disparou = true;
                sqlite3_interrupt(m_conexao);
            }
        });
    }
    ~Vigia()
    {
        {
            const std::lock_guard trava(m_mutex);
            m_fim = true;
        }
        m_sinal.notify_all();
        m_linha.join();
    }
    bool disparou() const { return m_disparou; }

private:
    sqlite3 *m_conexao = nullptr;
    std::thread m_linha;
    std::mutex m_mutex;
    std::condition_variable m_sinal;
    bool m_fim = false;
    std::atomic<bool> m_disparou = false;
};

const QString kEmpenho = QStringLiteral(
    "INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, Tipo, Processo_Licitacao, "
    "Elemento_Despesa, Fonte_Recurso, Tipo_Documento, Numero_Documento, Nome_Credor, Data_Empenho, Valor_Empenhado, Fundef) "
    "VALUES ('200401', %1, 'P-1', 'O', NULL, '339030', '001', '0', '11222333000181', %2, %3, %4, '40')");
// A good commitment of 200401, or one with the given SQL values.
QString empenho(const QString &numero, const QString &credor = QStringLiteral("'Papelaria Central'"),
                const QString &data = QStringLiteral("'2004-01-15'"), const QString &valor = QStringLiteral("1000000"))
{
    return kEmpenho.arg(numero, credor, data, valor);
}

// The previous year's database of the body: the template's with the key row, the three persons
// of 200306, an annex V row of 200306 and one commitment of 200401.
void criaBase(const Installation &inst, const QString &destino)
{
    QVERIFY(QDir().mkpath(QFileInfo(destino).absolutePath()));
    for (const char *s : {"", "-wal", "-shm", "-journal"}) QFile::remove(destino + QLatin1String(s));
    QVERIFY(QFile::copy(inst.file(QStringLiteral("data/Kova.mdb")), destino));
    QVERIFY(QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner));
    for (const QString &s : {
             QStringLiteral("PRAGMA journal_mode=DELETE"),
             QStringLiteral("INSERT INTO tabChave VALUES ('P001', '4.0', '007', '11222333000181', 'Rua Velha, 1', NULL, "
                            "'12345-000', 'Centro', 'São João', 'QZ')"),
             QStringLiteral("INSERT INTO tabResponsavelInformacao (BimReferencia, Nome, CPF, Funcao, Telefone, UF) VALUES "
                            "('200306', 'Informante 200306', '52998224725', 'PREFEITO', '3333', 'QZ')"),
             QStringLiteral("INSERT INTO tabResponsavelPreenchimento (BimReferencia, Nome, CPF, Funcao, Telefone, Celular, UF) "
                            "VALUES ('200306', 'Preenchedor 200306', '11144477735', 'Técnico', '3334', '9999', 'QZ')"),
             QStringLiteral("INSERT INTO tabResponsavelContabilidade (BimReferencia, CPF, Nome, Telefone, Data_Nascimento, "
                            "Estado_Civil, Logradouro, Bairro, Cidade, CEP, UF) VALUES ('200306', '39053344705', "
                            "'Contador 200306', '3335', '1965-07-04', 'Casado (a)', 'Rua C', 'Centro', 'São João', "
                            "'12345-000', 'QZ')"),
             QStringLiteral("INSERT INTO tabAnexo05Movimento VALUES ('200306', 1, 10000, 20000, 30000)"),
             empenho(QStringLiteral("'E1'"))})
        QVERIFY2(Installation::execOn(destino, s), qPrintable(s));
}

// Runs the statements on a connection of its own to `origem` and copies the file with the
// given companions to `destino` while that connection still holds them: what a program leaves
// behind when it stops there. The connection then ends without committing anything more.
void copiaAberto(const QString &origem, const QString &destino, const QStringList &comandos, const QStringList &sufixos)
{
    bool ok = QDir().mkpath(QFileInfo(destino).absolutePath());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("forja"));
        db.setDatabaseName(origem);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &c : comandos)
            if (ok && !(ok = q.exec(c))) qWarning("statement refused: %s: %s", qPrintable(c), qPrintable(q.lastError().text()));
        q.finish();
        for (const QString &s : sufixos) {
            QFile::remove(destino + s);
            if (ok && !(ok = QFile::copy(origem + s, destino + s))) qWarning("cannot copy %s", qPrintable(origem + s));
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("forja"));
    QVERIFY(ok);
}

// 100,000 views, and one view of 33 MB, written into a schema (writable_schema on).
const QString kMuitasVisoes = QStringLiteral(
    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 "
    "FROM n WHERE i < 99999) SELECT 'view', 'v' || i, 'v' || i, 0, 'CREATE VIEW v' || i || ' AS SELECT BimReferencia, "
    "Numero_Empenho, Nome_Credor, Valor_Empenhado FROM tabAnexo14Movimento WHERE Numero_Empenho = ''E' || i || ''' AND "
    "Valor_Empenhado > ' || i FROM n");
const QString kVisaoEnorme = QStringLiteral(
    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) SELECT 'view', 'enorme', 'enorme', 0, "
    "'CREATE VIEW enorme AS SELECT * FROM tabAnexo14Movimento WHERE Valor_Empenhado IN (' || (WITH RECURSIVE n(i) AS "
    "(SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 4000000) SELECT group_concat(i) FROM n) || ')'");

// The database at `origem` made again in `destino` with its texts kept in UTF-16: its tables,
// indexes and rows.
bool copiaEmUtf16(const QString &origem, const QString &destino)
{
    QFile::remove(destino);
    bool ok = QDir().mkpath(QFileInfo(destino).absolutePath());
    {
        QSqlDatabase de = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("utf8"));
        de.setDatabaseName(origem);
        QSqlDatabase para = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("utf16"));
        para.setDatabaseName(destino);
        ok = ok && de.open() && para.open();
        QSqlQuery l(de), e(para);
        ok = ok && e.exec(QStringLiteral("PRAGMA encoding = 'UTF-16le'"));
        QStringList esquema, tabelas;
        ok = ok && l.exec(QStringLiteral("SELECT sql, type, name FROM sqlite_master WHERE sql IS NOT NULL AND name NOT LIKE 'sqlite%' "
                                        "ORDER BY type DESC"));
        while (ok && l.next()) {
            esquema << l.value(0).toString();
            if (l.value(1).toString() == QLatin1String("table")) tabelas << l.value(2).toString();
        }
        ok = ok && para.transaction();
        for (const QString &c : std::as_const(esquema)) ok = ok && e.exec(c);
        for (const QString &t : std::as_const(tabelas)) {
            ok = ok && l.exec(QStringLiteral("SELECT * FROM ") + t);
            while (ok && l.next()) {
                const QSqlRecord r = l.record();
                ok = e.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(t, QStringList(r.count(), QStringLiteral("?")).join(u',')));
                for (int i = 0; ok && i < r.count(); ++i) e.addBindValue(l.value(i));
                ok = ok && e.exec();
            }
        }
        ok = ok && para.commit();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("utf8"));
    QSqlDatabase::removeDatabase(QStringLiteral("utf16"));
    return ok;
}

// The crafted file at `destino`, the previous year's database of the fixture's body.
void forja(Forja forja, const ImportFixture &f, const QString &destino)
{
    if (forja == Forja::LinkFisico || forja == Forja::LinkSimbolico) {
        QVERIFY(QDir().mkpath(QFileInfo(destino).absolutePath()));
        std::error_code erro;
        if (forja == Forja::LinkFisico)
            std::filesystem::create_hard_link(f.banco().toStdString(), destino.toStdString(), erro);
        else
            std::filesystem::create_symlink(f.banco().toStdString(), destino.toStdString(), erro);
        QVERIFY2(!erro, erro.message().c_str());
        return;
    }
    const QString preparo = f.inst.file(QStringLiteral("preparo.mdb"));
    const bool preparado = forja == Forja::Wal || forja == Forja::Diario || forja == Forja::CanalIndice ||
                           forja == Forja::VisoesNoWal || forja == Forja::Utf16;
    criaBase(f.inst, preparado ? preparo : destino);
    if (QTest::currentTestFailed()) return;
    const auto executa = [&](const QStringList &comandos) {
        for (const QString &c : comandos) QVERIFY2(Installation::execOn(destino, c), qPrintable(c));
    };
    const auto canal = [](const QString &nome) {
        QFile::remove(nome);
        QVERIFY(::mkfifo(QFile::encodeName(nome).constData(), 0600) == 0);
    };
    switch (forja) {
    case Forja::CanalDiario: canal(destino + QStringLiteral("-journal")); break;
    case Forja::CanalIndice:
        copiaAberto(preparo, destino,
                    {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA wal_autocheckpoint=0"),
                     empenho(QStringLiteral("'E5'"))},
                    {QString(), QStringLiteral("-wal")});
        QVERIFY(QFileInfo(destino + QStringLiteral("-wal")).size() > 0);
        canal(destino + QStringLiteral("-shm"));
        break;
    case Forja::Wal:
        copiaAberto(preparo, destino,
                    {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA wal_autocheckpoint=0"),
                     empenho(QStringLiteral("'E5'")), QStringLiteral("UPDATE tabChave SET Logradouro = 'Rua Nova, 2'"),
                     QStringLiteral("INSERT INTO tabAnexo05Movimento VALUES ('200306', 2, 1, 2, 40000)")},
                    {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")});
        QVERIFY(QFileInfo(destino + QStringLiteral("-wal")).size() > 0);
        break;
    case Forja::Diario: {
        const QByteArray inteiro = resumo(preparo);
        copiaAberto(preparo, destino,
                    {QStringLiteral("PRAGMA cache_size=2"), QStringLiteral("BEGIN"),
                     QStringLiteral("UPDATE tabChave SET Logradouro = 'Rua Interrompida'"),
                     QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) WITH RECURSIVE n(i) AS "
                                    "(SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                                    "SELECT 'X' || i, '012003', i FROM n")},
                    {QString(), QStringLiteral("-journal")});
        // The transaction's pages reached the file: only its journal makes it whole.
        QVERIFY(resumo(destino) != inteiro);
        QVERIFY(QFileInfo(destino + QStringLiteral("-journal")).size() > 0);
        break;
    }
    case Forja::VisaoChave:
        executa({QStringLiteral("DROP TABLE tabChave"),
                 QStringLiteral("CREATE VIEW tabChave AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM r) "
                                "SELECT 'P001' AS Codigo_tabOrgaos, '4.0' AS VersaoAtualAplicativo, '007' AS RevisaoAtual, "
                                "'99888777000166' AS CGC, 'Rua da Visão' AS Logradouro, NULL AS Complemento, '1' AS CEP, "
                                "'B' AS Bairro, 'C' AS Cidade, 'QZ' AS UF FROM r")});
        break;
    case Forja::VisaoAnexo05:
        executa({QStringLiteral("DROP TABLE tabAnexo05Movimento"),
                 QStringLiteral("CREATE VIEW tabAnexo05Movimento AS WITH RECURSIVE r(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM r) "
                                "SELECT '200306' AS BimReferencia, i AS Campo, 1 AS Em31DezAnoAnterior, 2 AS BimAnterior, "
                                "3 AS BimAtual FROM r")});
        break;
    case Forja::ChaveVirtual: {
        const QString colunas = QStringLiteral("Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual, CGC, Logradouro, "
                                               "Complemento, CEP, Bairro, Cidade, UF");
        executa({QStringLiteral("DROP TABLE tabChave"), QStringLiteral("CREATE VIRTUAL TABLE tabChave USING fts4(") + colunas + u')',
                 QStringLiteral("INSERT INTO tabChave VALUES ('P001', '4.0', '007', '99888777000166', 'Rua Virtual', NULL, '1', "
                                "'B', 'Cidade Virtual', 'QZ')")});
        QVERIFY(reescreveEsquema(destino, {QStringLiteral("UPDATE sqlite_master SET sql = 'CREATE  VIRTUAL TABLE tabChave USING fts4(") +
                                           colunas + QStringLiteral(")' WHERE name = 'tabChave'")}));
        break;
    }
    case Forja::Hostis:
        executa({QStringLiteral("UPDATE tabChave SET CGC = 1.0e300, Logradouro = 'RUA' || char(0) || 'X' || char(7)"),
                 QStringLiteral("UPDATE tabResponsavelInformacao SET Nome = 'JOSÉ' || char(0) || 'A' || char(13) || 'B' || char(27)"),
                 QStringLiteral("INSERT INTO tabAnexo05Movimento VALUES ('200306', 2, 'abc', 0, 0), ('200306', 3, 0, 1e300, 0), "
                                "('200306', 4, 0, 0, zeroblob(8000000))"),
                 empenho(QStringLiteral("'NE82' || char(0) || '0000'")),
                 empenho(QStringLiteral("'E3'"), QStringLiteral("'A' || char(9) || 'B' || char(10) || 'C' || char(13)")),
                 empenho(QStringLiteral("'E4'"), QStringLiteral("'Credor'"), QStringLiteral("'2004-01-15'"), QStringLiteral("'mil reais'")),
                 empenho(QStringLiteral("'E6'"), QStringLiteral("'Credor'"), QStringLiteral("'31/02/2004'"))});
        break;
    case Forja::PaginaDanificada:
        for (const char *t : {"tabAnexo05Movimento", "tabAnexo14Movimento", "tabResponsavelInformacao"})
            QVERIFY(danificaPagina(destino, QString::fromLatin1(t)));
        break;
    case Forja::MuitasVisoes:
        QVERIFY(reescreveEsquema(destino, {kMuitasVisoes}));
        break;
    case Forja::VisaoEnorme:
        QVERIFY(reescreveEsquema(destino, {kVisaoEnorme}));
        break;
    case Forja::VisoesNoWal:
        copiaAberto(preparo, destino,
                    {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA wal_autocheckpoint=0"),
                     QStringLiteral("PRAGMA writable_schema=ON"), kMuitasVisoes},
                    {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")});
        QVERIFY(QFileInfo(destino + QStringLiteral("-wal")).size() > 0);
        break;
    case Forja::Utf16:
        QVERIFY(copiaEmUtf16(preparo, destino));
        break;
    case Forja::Ordenacao:
        QVERIFY(reescreveEsquema(destino, {QStringLiteral("UPDATE sqlite_master SET sql = replace(replace(sql, "
                                                          "'BimReferencia TEXT(6) NOT NULL COLLATE NOCASE', "
                                                          "'BimReferencia TEXT(6) NOT NULL COLLATE FRANCES'), "
                                                          "'BimReferencia      TEXT(6) NOT NULL COLLATE NOCASE', "
                                                          "'BimReferencia TEXT(6) NOT NULL COLLATE FRANCES') WHERE name IN "
                                                          "('tabAnexo05Movimento', 'tabResponsavelInformacao')")}));
        break;
    case Forja::ColunaAusente:
        executa({QStringLiteral("ALTER TABLE tabAnexo05Movimento DROP COLUMN BimAtual"),
                 QStringLiteral("ALTER TABLE tabAnexo14Movimento DROP COLUMN Fundef"),
                 QStringLiteral("ALTER TABLE tabResponsavelPreenchimento DROP COLUMN Celular")});
        break;
    default: break;
    }
}

// The bytes of the file and of each companion that lies beside it (a pipe is only named).
QMap<QString, QByteArray> estado(const QString &banco)
{
    QMap<QString, QByteArray> m;
    for (const char *s : {"", "-wal", "-shm", "-journal"}) {
        const QFileInfo fi(banco + QLatin1String(s));
        if (fi.exists()) m.insert(QString::fromLatin1(s), fi.isFile() ? resumo(fi.filePath()) : QByteArrayLiteral("canal"));
    }
    return m;
}

// The pipes beside the file, named as its companions.
QStringList canais(const QString &banco)
{
    QStringList l;
    for (const char *s : {"-wal", "-shm", "-journal"}) {
        const QFileInfo fi(banco + QLatin1String(s));
        if (fi.exists() && !fi.isFile()) l << fi.filePath();
    }
    return l;
}

// What the body holds of the tables the three readers write, as text.
QStringList empenhos() { return ImportFixture::comoTexto(ImportFixture::linhas(QStringLiteral("SELECT Numero_Empenho FROM tabAnexo14Movimento ORDER BY 1"))); }
QStringList anexos()
{
    return ImportFixture::comoTexto(ImportFixture::linhas(QStringLiteral(
        "SELECT 'V', BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual FROM tabAnexo05Movimento UNION ALL "
        "SELECT 'IX', BimReferencia, seq, Exercicio, RecValor, NULL FROM tabAnexo09Movimento ORDER BY 1, 2, 3")));
}
QString valorDe(const QString &sql)
{
    const auto l = ImportFixture::linhas(sql);
    return l.isEmpty() ? QStringLiteral("-") : ImportFixture::comoTexto(l).value(0);
}

// Nothing of the body's tables that the readers write holds a control character, binary data,
// an amount that is no integer, a date that is none or a CNPJ or CPF that is no number.
void nadaHostil()
{
    static const QStringList tabelas{"tabChave", "tabResponsavelInformacao", "tabResponsavelPreenchimento",
                                     "tabResponsavelContabilidade", "tabAnexo05Movimento", "tabAnexo09Movimento",
                                     "tabAnexo14Movimento", "tabAnexo14Pagamentos", "tabAnexo14Anulacoes"};
    for (const QString &t : tabelas) {
        QSqlQuery q(dbOrgao());
        QVERIFY(q.exec(QStringLiteral("SELECT * FROM ") + t));
        QStringList inteiras;
        {
            QSqlQuery tipos(dbOrgao());
            QVERIFY(tipos.exec(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE type = 'INTEGER'").arg(t)));
            while (tipos.next()) inteiras << tipos.value(0).toString();
        }
        while (q.next()) {
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                const QVariant v = q.value(i);
                const QString nome = r.fieldName(i);
                const QString onde = t + u'.' + nome + QStringLiteral(": ") + v.toString().left(40);
                if (v.isNull()) continue;
                QVERIFY2(v.typeId() != QMetaType::QByteArray, qPrintable(onde));
                if (inteiras.contains(nome)) {
                    QVERIFY2(v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int, qPrintable(onde));
                    continue;
                }
                const QString texto = v.toString();
                for (const QChar c : texto) QVERIFY2(c.unicode() >= 0x20 && c.unicode() != 0x7f, qPrintable(onde));
                if (nome.startsWith(QLatin1String("Data")))
                    QVERIFY2(texto.isEmpty() || QDate::fromString(texto, Qt::ISODate).isValid(), qPrintable(onde));
                if (nome == u"CGC" || nome == u"CPF")
                    QVERIFY2(std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); }), qPrintable(onde));
            }
        }
    }
}

} // namespace

class TesteArquivosForjados : public QObject {
    Q_OBJECT

    struct Execucao {
        std::unique_ptr<ImportFixture> f;
        QString anterior; // the previous year's database of the body
    };

    // A body in 200402 with annex V and IX rows of its own, and the crafted previous year's file.
    static Execucao prepara(Forja f)
    {
        Execucao e;
        e.f = std::make_unique<ImportFixture>();
        if (!e.f->ok()) return e;
        const QString pasta = e.f->inst.file(QStringLiteral("KOVA 2003"));
        qputenv("KOVA_PREVIOUS_HOME", pasta.toLocal8Bit());
        e.anterior = QDir(pasta).filePath(QStringLiteral("10001/Kova.mdb"));
        if (!ImportFixture::sql(QStringLiteral("INSERT INTO tabAnexo05Movimento VALUES ('200402', 4, 5, 5, 5)")) ||
            !ImportFixture::sql(QStringLiteral("INSERT INTO tabAnexo09Movimento (BimReferencia, seq, Exercicio, RecValor) "
                                               "VALUES ('200402', 1, '2004', 10)")))
            return e;
        forja(f, *e.f, e.anterior);
        return e;
    }

    // The texts of every box shown, with the checks that hold for all of them: the body's own
    // database is never named for what is the previous year's file, and no box is the raw
    // failure of the database engine.
    static void confereMensagens(const Execucao &e, const QStringList &textos, const QStringList &ditos)
    {
        const QString tudo = textos.join(QStringLiteral("\n--\n"));
        QVERIFY2(!tudo.contains(QDir::toNativeSeparators(e.f->banco())), qPrintable(tudo));
        QVERIFY2(!tudo.contains(QStringLiteral("Origem.:")), qPrintable(tudo));
        for (QString d : ditos) {
            d.replace(QStringLiteral("%1"), QDir::toNativeSeparators(e.anterior));
            d.replace(QStringLiteral("%2"), QDir::toNativeSeparators(e.anterior + QStringLiteral("-journal")));
            QVERIFY2(tudo.contains(d), qPrintable(QStringLiteral("[%1] not in:\n%2").arg(d, tudo)));
        }
    }

    // Runs one reader on the body, under the watch: whatever it did, the crafted file is as it
    // was (a link is the body's own file, which the body's rows tell about), and it ended by itself.
    static void vigiado(Forja caso, const Execucao &e, const std::function<void()> &leitura)
    {
        const auto antes = estado(e.anterior);
        QElapsedTimer relogio;
        relogio.start();
        {
            const Vigia vigia(dbOrgao(), canais(e.anterior));
            leitura();
            QVERIFY2(!vigia.disparou(),
                     qPrintable(QStringLiteral("a read ran for %1 ms or opened a pipe").arg(relogio.elapsed())));
        }
        if (caso != Forja::LinkFisico && caso != Forja::LinkSimbolico) QCOMPARE(estado(e.anterior), antes);
    }

private slots:
    void cleanup()
    {
        WindowRegistry::remove(QStringLiteral("frmImpDados2003"));
        setOpenFileAnswerer({});
        qunsetenv("KOVA_PREVIOUS_HOME");
    }

    // One table of crafted files, run through each of the three readers.
    static void arquivosForjados()
    {
        QTest::addColumn<int>("forja");
        // The whole-database import of annex XIV: its end, what its message says, the commitments
        // stored and what its log says.
        QTest::addColumn<int>("fimBanco");
        QTest::addColumn<QStringList>("ditosBanco");
        QTest::addColumn<QStringList>("empenhosBanco");
        QTest::addColumn<QStringList>("logBanco");
        // The migration: what its boxes say, the commitments and annex V and IX rows stored, and
        // what its log says.
        QTest::addColumn<QStringList>("ditosMigracao");
        QTest::addColumn<QStringList>("empenhosMigracao");
        QTest::addColumn<QStringList>("anexosMigracao");
        QTest::addColumn<QStringList>("logMigracao");
        // The configuration import: what its boxes say, the key row's street and the
        // informant of the current period stored.
        QTest::addColumn<QStringList>("ditosConfiguracao");
        QTest::addColumn<QString>("logradouro");
        QTest::addColumn<QString>("informante");

        const int sucesso = int(ResultadoBanco::Fim::Sucesso), recusado = int(ResultadoBanco::Fim::Recusado);
        const QString naoAbre = QStringLiteral("Não foi possível abrir o banco selecionado!");
        const QStringList intactos{"IX|200402|1|2004|10|-", "V|200402|4|5|5|5"};
        const QStringList migrados{"V|200401|1|30000|30000|0"};
        const QStringList importados{"Dados do Órgão Importados com Sucesso.", "Dados Responsável pela Informação Importados com Sucesso."};
        const QStringList nenhum;
        const QString diario = QStringLiteral("gravação interrompida");
        const QString naoETabela = QStringLiteral(": não é uma tabela de dados.");
        const QString danificado = QStringLiteral("O banco de dados '%1' está danificado");

        QTest::newRow("WAL com alterações no -wal")
            << int(Forja::Wal) << sucesso << nenhum << QStringList{"E1", "E5"} << nenhum
            << nenhum << QStringList{"E1", "E5"} << QStringList{"V|200401|1|30000|30000|0", "V|200401|2|40000|40000|0"} << nenhum
            << importados << "Rua Nova, 2" << "Informante 200306";
        QTest::newRow("diário de gravação interrompida")
            << int(Forja::Diario) << recusado << QStringList{"%1", "%2", diario} << nenhum << nenhum
            << QStringList{"%1", "%2", diario, naoAbre} << nenhum << intactos << nenhum
            << QStringList{"%1", "%2", diario, naoAbre} << "-" << "-";
        QTest::newRow("tabChave visão sem fim")
            << int(Forja::VisaoChave) << recusado << QStringList{"%1", "Registro do Órgão" + naoETabela} << nenhum << nenhum
            << QStringList{"%1", "Registro do Órgão" + naoETabela, naoAbre} << nenhum << intactos << nenhum
            << QStringList{"%1", "Registro do Órgão" + naoETabela, naoAbre} << "-" << "-";
        QTest::newRow("tabAnexo05Movimento visão sem fim")
            << int(Forja::VisaoAnexo05) << sucesso << nenhum << QStringList{"E1"} << nenhum
            << QStringList{"%1", "Anexo 05 (tabAnexo05Movimento)" + naoETabela} << QStringList{"E1"}
            << QStringList{"V|200402|4|5|5|5"} << nenhum
            << importados << "Rua Velha, 1" << "Informante 200306";
        QTest::newRow("tabChave virtual")
            << int(Forja::ChaveVirtual) << recusado << QStringList{"%1", "Registro do Órgão" + naoETabela} << nenhum << nenhum
            << QStringList{"%1", "Registro do Órgão" + naoETabela, naoAbre} << nenhum << intactos << nenhum
            << QStringList{"%1", "Registro do Órgão" + naoETabela, naoAbre} << "-" << "-";
        QTest::newRow("linhas hostis")
            << int(Forja::Hostis) << int(ResultadoBanco::Fim::ComRecusas) << nenhum << QStringList{"E1"}
            << QStringList{"Número do Empenho com caractere de controle (nulo).", "Nome do Credor com caractere de controle (tabulação).",
                           "E4 - Erro : 499 - ", "E6 - Erro : 402 - "}
            << QStringList{"recusado"} << QStringList{"E1"} << migrados
            << QStringList{"Numero_Empenho com caractere de controle (nulo).", "Nome_Credor com caractere de controle (tabulação).",
                           "Valor_Empenhado não é um valor inteiro ('mil reais').", "Data_Empenho não é uma data válida ('31/02/2004').",
                           "Em31DezAnoAnterior não é um valor inteiro ('abc').", "BimAnterior não é um valor inteiro (1e+300).",
                           "BimAtual não é um valor inteiro (dados binários)."}
            << QStringList{"Dados do Órgão não importados", "CGC não é um número ('1.0e+300')",
                           "Logradouro com caractere de controle (nulo)", "Dados Responsável pela Informação não importados",
                           "Nome com caractere de controle (nulo)", "Dados do Responsável Preenchimento Importados com Sucesso."}
            << "-" << "-";
        const QString proprio = QStringLiteral("é o próprio banco de dados do órgão");
        for (const Forja f : {Forja::LinkFisico, Forja::LinkSimbolico})
            QTest::newRow(f == Forja::LinkFisico ? "link físico para o banco do órgão" : "link simbólico para o banco do órgão")
                << int(f) << int(ResultadoBanco::Fim::MesmoBanco) << nenhum << nenhum << nenhum
                << QStringList{"%1", proprio, naoAbre} << nenhum << intactos << nenhum
                << QStringList{"%1", proprio, naoAbre} << "-" << "-";
        QTest::newRow("páginas danificadas")
            << int(Forja::PaginaDanificada) << recusado << QStringList{danificado} << nenhum << nenhum
            << QStringList{danificado} << nenhum << QStringList{"V|200402|4|5|5|5"} << nenhum
            << QStringList{danificado} << "-" << "-";
        const QString canal = QStringLiteral("que o acompanha, não é um arquivo comum");
        for (const Forja f : {Forja::CanalDiario, Forja::CanalIndice})
            QTest::newRow(f == Forja::CanalDiario ? "canal como -journal" : "canal como -shm")
                << int(f) << recusado << QStringList{"%1", canal} << nenhum << nenhum
                << QStringList{"%1", canal, naoAbre} << nenhum << intactos << nenhum
                << QStringList{"%1", canal, naoAbre} << "-" << "-";
        const QString grande = QStringLiteral("a sua estrutura tem mais de 5.000 objetos ou mais de 4 MB de definições");
        for (const Forja f : {Forja::MuitasVisoes, Forja::VisaoEnorme, Forja::VisoesNoWal})
            QTest::newRow(f == Forja::MuitasVisoes  ? "100.000 visões no esquema"
                          : f == Forja::VisaoEnorme ? "visão de 33 MB no esquema"
                                                    : "100.000 visões no -wal")
                << int(f) << recusado << QStringList{"%1", grande} << nenhum << nenhum
                << QStringList{"%1", grande, naoAbre} << nenhum << intactos << nenhum
                << QStringList{"%1", grande, naoAbre} << "-" << "-";
        const QString utf16 = QStringLiteral("os seus textos estão gravados em UTF-16");
        QTest::newRow("textos em UTF-16")
            << int(Forja::Utf16) << recusado << QStringList{"%1", utf16} << nenhum << nenhum
            << QStringList{"%1", utf16, naoAbre} << nenhum << intactos << nenhum
            << QStringList{"%1", utf16, naoAbre} << "-" << "-";
        const QString ordenacao = QStringLiteral("O banco de dados '%1' compara textos pela ordenação 'FRANCES', que o KOVA 2003 "
                                                 "não conhece, e não pode ser lido.");
        QTest::newRow("ordenação desconhecida")
            << int(Forja::Ordenacao) << sucesso << nenhum << QStringList{"E1"} << nenhum
            << QStringList{ordenacao, "Anexo 05 (tabAnexo05Movimento): a tabela não pôde ser lida."} << QStringList{"E1"}
            << QStringList{"V|200402|4|5|5|5"} << nenhum
            << QStringList{ordenacao} << "-" << "-";
        QTest::newRow("colunas ausentes")
            << int(Forja::ColunaAusente) << recusado << QStringList{"%1", "Empenhos: falta a coluna Parcela do FUNDEF."} << nenhum << nenhum
            << QStringList{"%1", "Anexo 05 (tabAnexo05Movimento): falta a coluna BimAtual.",
                           "Anexo 14 (tabAnexo14Movimento): falta a coluna Fundef."}
            << nenhum << QStringList{"V|200402|4|5|5|5"} << nenhum
            << QStringList{"%1", "(tabResponsavelPreenchimento): falta a coluna Celular.", naoAbre} << "-" << "-";
    }

    void importacaoDoBanco_data() { arquivosForjados(); }
    void migracao_data() { arquivosForjados(); }
    void configuracao_data() { arquivosForjados(); }

    // The whole-database import of annex XIV.
    void importacaoDoBanco()
    {
        QFETCH(int, forja);
        QFETCH(int, fimBanco);
        QFETCH(QStringList, ditosBanco);
        QFETCH(QStringList, empenhosBanco);
        QFETCH(QStringList, logBanco);
        const Forja caso = Forja(forja);
        Execucao e = prepara(caso);
        QVERIFY(e.f && e.f->ok());
        if (QTest::currentTestFailed()) return;
        Contexto c;
        c.db = dbOrgao();
        c.periodo = kPeriodo;
        c.anexo14Devido = gAnexoObrigatorio[14] != 0;
        c.caminhoLog = ImportFixture::caminhoLog(Anexo::Empenho);
        ResultadoBanco r;
        vigiado(caso, e, [&] { r = importaBanco(c, e.anterior, definicao(Anexo::Empenho), QStringLiteral("P001")); });
        QCOMPARE(int(r.fim), fimBanco);
        confereMensagens(e, {r.mensagem}, ditosBanco);
        QCOMPARE(empenhos(), empenhosBanco);
        const QString log = ImportFixture::log(Anexo::Empenho);
        for (const QString &l : logBanco) QVERIFY2(log.contains(l), qPrintable(log));
        nadaHostil();
    }

    // The migration, every step ticked, from its window; every question answered Yes.
    void migracao()
    {
        QFETCH(int, forja);
        QFETCH(QStringList, ditosMigracao);
        QFETCH(QStringList, empenhosMigracao);
        QFETCH(QStringList, anexosMigracao);
        QFETCH(QStringList, logMigracao);
        const Forja caso = Forja(forja);
        Execucao e = prepara(caso);
        QVERIFY(e.f && e.f->ok());
        if (QTest::currentTestFailed()) return;
        QVERIFY(preparaMenu({QStringLiteral("05"), QStringLiteral("14")}));
        registraJanelasShell();
        registraJanelasImportacao();
        frmMenu m;
        QVERIFY(abreMenu(m));
        e.f->mensagens.clear();
        m.item(QStringLiteral("mnuUtilitarios"), 0)->trigger();
        QMdiSubWindow *s = moldura(m, QStringLiteral("frmImpDados2003"));
        QVERIFY(s);
        auto *j = qobject_cast<frmImpDados2003 *>(s->widget());
        QVERIFY(j);
        QTRY_COMPARE(j->caminho(), e.anterior);
        for (int i = 0; i < 10; ++i) e.f->mensagens.answerYes();
        vigiado(caso, e, [&] { QTest::mouseClick(j->cmdImportar, Qt::LeftButton); });
        confereMensagens(e, e.f->mensagens.texts(), ditosMigracao);
        QCOMPARE(empenhos(), empenhosMigracao);
        QCOMPARE(anexos(), anexosMigracao);
        QFile arquivoLog(programPath(QStringLiteral("MI022004.LOG")));
        const QString log = arquivoLog.open(QIODevice::ReadOnly) ? QString::fromUtf8(arquivoLog.readAll()) : QString();
        for (const QString &l : logMigracao) QVERIFY2(log.contains(l), qPrintable(log));
        nadaHostil();
    }

    // The configuration import, from the configuration window.
    void configuracao()
    {
        QFETCH(int, forja);
        QFETCH(QStringList, ditosConfiguracao);
        QFETCH(QString, logradouro);
        QFETCH(QString, informante);
        const Forja caso = Forja(forja);
        Execucao e = prepara(caso);
        QVERIFY(e.f && e.f->ok());
        if (QTest::currentTestFailed()) return;
        registraJanelasImportacao();
        frmConfSistema w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        e.f->mensagens.clear();
        vigiado(caso, e, [&] { QTest::mouseClick(w.cmdImportar, Qt::LeftButton); });
        confereMensagens(e, e.f->mensagens.texts(), ditosConfiguracao);
        QCOMPARE(valorDe(QStringLiteral("SELECT Logradouro FROM tabChave")), logradouro);
        QCOMPARE(valorDe(QStringLiteral("SELECT Nome FROM tabResponsavelInformacao WHERE BimReferencia = '200402'")), informante);
        nadaHostil();
    }

    // The file and the refused rows' log named by a pipe: the file is refused as no regular file
    // without being opened, and nothing is written into the pipe named as the log (which a reader
    // holds open, so that an opening for writing would not wait).
    void canaisNoLugarDosArquivos()
    {
        Execucao e = prepara(Forja::Hostis);
        QVERIFY(e.f && e.f->ok());
        const QString canal = e.f->inst.file(QStringLiteral("canal.mdb"));
        QVERIFY(::mkfifo(QFile::encodeName(canal).constData(), 0600) == 0);
        {
            const Vigia vigia(dbOrgao(), {canal});
            const OutroBanco banco(dbOrgao(), canal, QStringLiteral("KOVA 2003"));
            QVERIFY(!vigia.disparou());
            QVERIFY(!banco.aberto());
            QVERIFY2(banco.mensagem().contains(QStringLiteral("não é um arquivo comum")), qPrintable(banco.mensagem()));
            QVERIFY(banco.mensagem().contains(QDir::toNativeSeparators(canal)));
        }
        const QString log = e.f->inst.file(QStringLiteral("canal.log"));
        QVERIFY(::mkfifo(QFile::encodeName(log).constData(), 0600) == 0);
        const int leitor = ::open(QFile::encodeName(log).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(leitor >= 0);
        LogRecusas recusas(log, QStringLiteral("Teste"));
        *recusas.linhas() << QStringLiteral("uma linha\r\n");
        recusas.depoisDaLinha(true);
        recusas.fecha();
        char byte = 0;
        const ssize_t lidos = ::read(leitor, &byte, 1);
        ::close(leitor);
        QVERIFY(lidos <= 0); // nothing written into the pipe
        QVERIFY(!recusas.ok());
        QVERIFY2(recusas.falha().contains(QDir::toNativeSeparators(log)), qPrintable(recusas.falha()));
    }
};

KOVA_TEST_CLASS(TesteArquivosForjados)
#include "test_forjados.moc"
