// bench_anexo27: a body whose annex XXVII registers and payroll of bimester 01 hold 40,000
// people on the payroll (with 300 positions, 800 workplaces and 60 functional levels), opened in
// bimester 02. Times, several rounds each, in turn:
//   copy:  the payroll's copy from the previous bimester (one transaction: the bimester's rows
//          deleted, the source rows inserted renumbered, invalid dates made NULL);
//   bare:  a plain INSERT ... SELECT of the same rows into the bimester, in one transaction;
// and prints their medians and ratio. The bimester's rows are removed between rounds, untimed.
// Then, in bimester 01: the payroll window opened until its first screen is painted (its query,
// the registers' texts and catalogues, the totals), again and again in one process; and
// its first opening in a fresh process (as a user opens it after starting the program), beside
// the same rows in a QTableView over a QSqlQueryModel and the bare query, in turn (see
// PrimeiraAbertura.h), at the people asked and at 10,000 and 40,000, with the growth between.
// Usage: bench_anexo27 [rounds] [people] [--processes N] [--keep FILE]
//   --processes N  fresh processes of each kind for the first openings (default 7; 0 skips them)
//   --keep FILE    also writes the filled body database to FILE (to open it in the program)
//   --child KIND FILE PEOPLE  (a child) KIND first, plain or bare
#include "Anexo27Dados.h"
#include "CopiaBimestre.h"
#include "Database.h"
#include "State.h"
#include "PrimeiraAbertura.h"
#include "frmAnexo27.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_anexo27: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

void run(const QString &sql, std::initializer_list<QVariant> values = {})
{
    if (!execSql(dbOrgao(), sql, values)) die(sql.left(80));
}

QString cpf(int n)
{
    QString base = QStringLiteral("%1").arg(100000000 + n, 9, 10, QLatin1Char('0'));
    auto dv = [](const QString &d, int peso) {
        int s = 0;
        for (const QChar c : d) s += c.digitValue() * peso--;
        const int r = s % 11;
        return r < 2 ? 0 : 11 - r;
    };
    base += QString::number(dv(base, 10));
    return base + QString::number(dv(base, 11));
}

// The registers and the payroll of bimester 01.
void preenche(int pessoas)
{
    const QString bim = QStringLiteral("200401");
    Transaction tr(dbOrgao());
    {
        SqlQuery c(dbOrgao(), "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES (?, ?, ?, ?)");
        for (int i = 1; i <= 300; ++i)
            if (!c.exec({QStringLiteral("CG%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("Cargo %1").arg(i),
                         QStringLiteral("0%1").arg(1 + i % 5), bim}))
                die("cargo");
        SqlQuery l(dbOrgao(), "INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES (?, ?, ?)");
        for (int i = 1; i <= 800; ++i)
            if (!l.exec({QStringLiteral("ESC%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Escola Municipal %1").arg(i), bim}))
                die("lotacao");
        SqlQuery n(dbOrgao(), "INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES (?, ?, ?)");
        for (int i = 1; i <= 60; ++i)
            if (!n.exec({QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Nível %1").arg(i), bim})) die("nivel");
        SqlQuery p(dbOrgao(), "INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome, ID, TituloEleitor, DataNascimento, Sexo, "
                              "CodGrauInstrucao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        SqlQuery f(dbOrgao(), "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, "
                              "DataAfastamento, CodCargo, CodNivelFuncional, CodLotacao, CodFormaIngresso, CodFormaAfastamento, "
                              "SituacaoFuncional, VencimentoBase, TotalOutrasVantagens, INSS, IRRF, TotalOutrosDescontos) "
                              "VALUES (?, ?, ?, ?, '1', ?, NULL, ?, ?, ?, '01', NULL, '1', ?, ?, ?, ?, ?)");
        for (int i = 1; i <= pessoas; ++i) {
            const QString c = cpf(i);
            if (!p.exec({bim, c, QStringLiteral("Servidor da Educação %1").arg(i), QString::number(1000000 + i),
                         QString::number(2000000 + i), QStringLiteral("1970-01-01"), i % 2 ? "F" : "M",
                         QStringLiteral("%1").arg(1 + i % 12, 2, 10, QLatin1Char('0'))}))
                die("pessoal");
            if (!f.exec({i, bim, QString::number(50000 + i), c, QStringLiteral("1990-03-01"),
                         QStringLiteral("CG%1").arg(1 + i % 300, 6, 10, QLatin1Char('0')),
                         QStringLiteral("%1").arg(1 + i % 60, 4, 10, QLatin1Char('0')),
                         QStringLiteral("ESC%1").arg(1 + i % 800, 5, 10, QLatin1Char('0')), qint64(15000000 + i), qint64(2000000),
                         qint64(1650000), qint64(300000), qint64(0)}))
                die("folha");
        }
    }
    if (!tr.commit()) die("commit");
    run("ANALYZE");
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

void limpa() { run("DELETE FROM tabAnexo27Movimento WHERE BimReferencia = '200402'"); }

double copia(int esperadas)
{
    limpa();
    QElapsedTimer t;
    t.start();
    const CopiaBimestreDecl &decl = anexo27::copia(anexo27::Cadastro::Folha);
    const int n = copiaBimestre(dbOrgao(), decl, QStringLiteral("200401"), QStringLiteral("200402"));
    const double d = ms(t);
    if (n != esperadas) die("the copy did not copy every row");
    return d;
}

double nua(int esperadas)
{
    limpa();
    QElapsedTimer t;
    t.start();
    Transaction tr(dbOrgao());
    SqlQuery q(dbOrgao(), "INSERT INTO tabAnexo27Movimento (BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, DataAfastamento, "
                          "CodCargo, CodNivelFuncional, CodLotacao, CodFormaIngresso, CodFormaAfastamento, SituacaoFuncional, "
                          "VencimentoBase, TotalOutrasVantagens, INSS, IRRF, TotalOutrosDescontos) SELECT '200402', Matricula, CPF, "
                          "Vinculo, DataAdmissao, DataAfastamento, CodCargo, CodNivelFuncional, CodLotacao, CodFormaIngresso, "
                          "CodFormaAfastamento, SituacaoFuncional, VencimentoBase, TotalOutrasVantagens, INSS, IRRF, "
                          "TotalOutrosDescontos FROM tabAnexo27Movimento WHERE BimReferencia = '200401'");
    if (!q.exec() || !tr.commit()) die("bare insert");
    const double d = ms(t);
    if (q.rowsAffected() != esperadas) die("the bare insert did not copy every row");
    return d;
}

void abre(const QString &banco, const char *bim)
{
    if (!Db::openExisting(kConexaoOrgao, banco, Db::Journal::Wal)) die("open");
    gCodigoOrgao = "P001";
    gBimReferencia = QString::fromLatin1(bim);
    gBimestre = gBimReferencia.right(2);
}

// A child: one first opening of the payroll of bimester 01, of the kind asked. Prints "wall cpu
// faults rows".
int filho(const QString &tipo, const QString &banco)
{
    abre(banco, "200401");
    const QSize tamanho(1280, 800);
    // What the payroll window reads, from its own declaration.
    const bench::Leitura folha = bench::leituraDe(frmAnexo27::definicao().master.grid);
    const int r = bench::mede([&]() -> int {
        if (tipo == QLatin1String("plain")) return bench::abreSimples(folha, {gBimReferencia}, tamanho, true);
        if (tipo == QLatin1String("bare")) return bench::abreNua(folha, {gBimReferencia});
        return bench::mostraJanela(new frmAnexo27, tamanho);
    });
    Db::close(kConexaoOrgao);
    return r;
}

// A body of the template with the payroll asked in bimester 01, in the folder given; its path.
QString corpo(const QTemporaryDir &dir, const QString &nome, int pessoas)
{
    const QString banco = dir.filePath(nome);
    if (!QFile::copy(QStringLiteral(KOVA_INSTALL_DIR) + "/data/Kova.mdb", banco)) die("cannot copy the template database");
    QFile::setPermissions(banco, QFile::permissions(banco) | QFileDevice::WriteOwner);
    abre(banco, "200402");
    preenche(pessoas);
    return banco;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &msg) {
        if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(msg));
    });
    QApplication app(argc, argv);
    int rounds = 7, pessoas = 40000, processos = 7;
    QString guarda;
    const QStringList args = QApplication::arguments();
    for (int i = 1, posicao = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--child") && i + 3 < args.size()) {
            const int r = filho(args[i + 1], args[i + 2]);
            return r;
        }
        if (args[i] == QLatin1String("--processes") && i + 1 < args.size()) processos = std::max(0, args[++i].toInt());
        else if (args[i] == QLatin1String("--keep") && i + 1 < args.size()) guarda = args[++i];
        else if (posicao++ == 0) rounds = std::max(1, args[i].toInt());
        else pessoas = std::max(1, args[i].toInt());
    }
    QTemporaryDir dir;
    const QString banco = corpo(dir, QStringLiteral("Kova.mdb"), pessoas);
    QList<double> copias, nuas;
    for (int r = 0; r < rounds; ++r) {
        nuas << nua(pessoas);
        copias << copia(pessoas);
    }
    // The payroll window of bimester 01, opened and painted.
    gBimReferencia = "200401";
    gBimestre = "01";
    QList<double> aberturas;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        auto *w = new frmAnexo27;
        w->resize(1280, 800);
        w->show();
        w->grade(0)->repaint();
        QApplication::processEvents();
        aberturas << ms(t);
        if (w->grade(0)->rowCount() != pessoas) die("the payroll window did not list every row");
        delete w;
        QApplication::processEvents();
    }
    std::printf("payroll of %d rows, %d rounds in turn\n", pessoas, rounds);
    Db::close(kConexaoOrgao);
    if (!guarda.isEmpty()) {
        QFile::remove(guarda);
        if (!QFile::copy(banco, guarda)) die("cannot write " + guarda);
        std::printf("  the filled body database is in %s\n", qPrintable(guarda));
    }
    std::printf("  payroll window opened (first screen): median %.1f ms (limit 300 ms: %s)\n", median(aberturas),
                median(aberturas) <= 300 ? "ok" : "OVER");
    std::printf("  bare INSERT ... SELECT:         median %.1f ms\n", median(nuas));
    std::printf("  copy from the previous bimester: median %.1f ms (%.2fx the bare insert; limit 2x: %s)\n", median(copias),
                median(copias) / median(nuas), median(copias) <= 2 * median(nuas) ? "ok" : "OVER");
    if (processos == 0) return 0;

    // The first openings, each kind in its own fresh processes, in turn.
    const auto compara = [&](const QString &arquivo, int linhas) {
        const auto r = bench::comparaAberturas(QStringLiteral("the payroll at %1 rows").arg(linhas), processos, linhas,
                                               [&](const QString &tipo) {
                                                   return QStringList{QStringLiteral("--child"), tipo, arquivo,
                                                                      QString::number(linhas)};
                                               });
        if (!r) die("a child process failed");
        return *r;
    };
    const bench::Resultado r = compara(banco, pessoas);
    std::printf("    payroll first opening at %d rows: median %.0f ms   (goal 200 ms: %s)\n", pessoas, r.primeira.mediana(),
                r.primeira.mediana() <= 200 ? "ok" : "OVER");
    const QString banco10 = corpo(dir, QStringLiteral("Kova10.mdb"), 10000);
    Db::close(kConexaoOrgao);
    const bench::Resultado r10 = compara(banco10, 10000);
    const bench::Resultado r40 = pessoas == 40000 ? r : [&] {
        const QString banco40 = corpo(dir, QStringLiteral("Kova40.mdb"), 40000);
        Db::close(kConexaoOrgao);
        return compara(banco40, 40000);
    }();
    const double cresce = r40.primeira.mediana() / r10.primeira.mediana();
    std::printf("    payroll growth from 10,000 to 40,000 rows: window %.2fx, QTableView %.2fx, bare query %.2fx   (goal 4.4x: %s)\n",
                cresce, r40.simples.mediana() / r10.simples.mediana(), r40.nua.mediana() / r10.nua.mediana(),
                cresce <= 4.4 ? "ok" : "OVER");
    return 0;
}
