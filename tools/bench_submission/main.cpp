// bench_submission: builds a large bimester (40,000 payroll rows, a year of revenue and expense,
// 20 photos of 200 KB) in a temporary body folder and times, several rounds each:
//   generation: from the first copy into the export database to the renamed submission file
//               (emptying and refilling in one transaction, compaction, gzip);
//   bare:       VACUUM INTO of the same data plus gzip;
//   XXII-A:     the check that compares XXII-A's stored figures with those it gathers now.
// Prints the medians and the ratios. Usage: bench_submission [rounds]
#include "Anexo22aDados.h"
#include "Criticas.h"
#include "Database.h"
#include "Exportacao.h"
#include "Gzip.h"
#include "State.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_submission: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

void run(const QString &sql, std::initializer_list<QVariant> values = {})
{
    if (!execSql(dbOrgao(), sql, values)) die(sql.left(80));
}

const QString kBim = QStringLiteral("200403");

void fill()
{
    QRandomGenerator gen(2004);
    Transaction tr(dbOrgao());
    run("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual, CGC) VALUES ('P001', '5.0', '003', '11222333000181')");
    for (const char *t : {"tabResponsavelInformacao", "tabResponsavelPreenchimento", "tabResponsavelContabilidade"})
        run(QStringLiteral("INSERT INTO %1 (BimReferencia, Nome, CPF) VALUES ('200401', 'Ana', '11144477735')").arg(QLatin1String(t)));

    // A year of revenue and expense: every bimester of 2004.
    QStringList codigos;
    {
        SqlQuery q(dbOrgao(), "SELECT codigo FROM tabReceitaCodigoNovo");
        if (!q.exec()) die("revenue chart");
        while (q.next()) codigos << q.text(0);
    }
    SqlQuery receita(dbOrgao(), "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                                "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)");
    SqlQuery despesa(dbOrgao(), "INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, Codigo_tabDespesaElementoDespesa, "
                                "ValorDotInicial, ValorDotAtualizada, ValorEmpBimestre, ValorEmpExercicio, ValorLiqBimestre, "
                                "ValorLiqExercicio) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (int b = 1; b <= 6; ++b) {
        const QString bim = QStringLiteral("20040%1").arg(b);
        for (const QString &c : codigos) {
            const qint64 v = gen.bounded(1, 100000000);
            if (!receita.exec({bim, c, v, v, v / 6, v / 3})) die("revenue");
        }
        for (const char *cat : {"3", "4"})
            for (const char *grupo : {"1", "2", "3", "4"})
                for (const char *mod : {"20", "30", "40", "50", "90", "91"})
                    for (int el = 1; el <= 20; ++el) {
                        const qint64 v = gen.bounded(1, 100000000);
                        if (!despesa.exec({bim, cat, grupo, mod, QStringLiteral("%1").arg(el, 2, 10, QLatin1Char('0')), v, v,
                                           v / 6, v / 3, v / 7, v / 4}))
                            die("expense");
                    }
    }

    // 40,000 payroll rows of the bimester and their registers.
    run("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('L1', 'Escola', ?)", {kBim});
    run("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('C1', 'Professor', '01', ?)", {kBim});
    run("INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES ('N1', 'Nivel I', ?)", {kBim});
    SqlQuery pessoa(dbOrgao(), "INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome, CodGrauInstrucao) VALUES (?, ?, ?, '01')");
    SqlQuery folha(dbOrgao(), "INSERT INTO tabAnexo27Movimento (BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, CodCargo, "
                              "CodNivelFuncional, CodLotacao, CodFormaIngresso, SituacaoFuncional, VencimentoBase, "
                              "TotalOutrasVantagens, INSS, IRRF, TotalOutrosDescontos) "
                              "VALUES (?, ?, ?, 'EFETIVO', '1998-03-01', 'C1', 'N1', 'L1', '01', 'A', ?, ?, ?, ?, ?)");
    for (int i = 0; i < 40000; ++i) {
        const QString cpf = QStringLiteral("%1").arg(10000000000LL + i * 7919LL, 11, 10, QLatin1Char('0'));
        if (!pessoa.exec({kBim, cpf, QStringLiteral("Servidor %1").arg(i)})) die("staff");
        const qint64 base = gen.bounded(8000000, 90000000);
        if (!folha.exec({kBim, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')), cpf, base, base / 10, base / 11, base / 20,
                         base / 50}))
            die("payroll");
    }

    // 20 photos of 200 KB (random bytes do not compress, as a JPEG does not).
    run("INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra) VALUES (1, ?, 'Escola Municipal')", {kBim});
    run("INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, Servico, CNPJ) VALUES (1, 1, ?, 'Construção', '11222333000181')", {kBim});
    run("INSERT INTO tabAnexo23Acompanhamentos (idAcompanhamento, idServico, BimReferencia, SituacaoObra) VALUES (1, 1, ?, 'A')", {kBim});
    SqlQuery foto(dbOrgao(), "INSERT INTO tabAnexo23Fotos (idFoto, idAcompanhamento, BimReferencia, Descricao, Foto) VALUES (?, 1, ?, ?, ?)");
    for (int i = 1; i <= 20; ++i) {
        QByteArray bytes(200 * 1024, Qt::Uninitialized);
        for (char &c : bytes) c = char(gen.bounded(256));
        if (!foto.exec({i, kBim, QStringLiteral("Foto %1").arg(i), bytes})) die("photo");
    }
    if (!tr.commit()) die("commit");
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    const QString pasta = dir.filePath("10001");
    QDir().mkpath(pasta);
    const QString modelo = QStringLiteral(KOVA_INSTALL_DIR) + "/data/";
    if (!QFile::copy(modelo + "Kova.mdb", pasta + "/Kova.mdb") || !QFile::copy(modelo + "export.mdb", pasta + "/export.mdb"))
        die("cannot copy the template databases from " + modelo);
    if (!Db::openExisting(kConexaoOrgao, pasta + "/Kova.mdb", Db::Journal::Wal)) die("open");
    fill();

    int devidos[29] = {};
    for (int s = 1; s <= 28; ++s) devidos[s] = 1; // every slot due: every table copied
    // XXII-A stored as its window stores it.
    {
        const std::optional<demonstrativo::Folha> resumo = anexo22a::figuras(dbOrgao(), kBim, QStringLiteral("P001"));
        if (!resumo || !anexo22a::grava(dbOrgao(), kBim, *resumo)) die("XXII-A");
    }
    QList<double> geracao, puro, passos[3], resumo;
    qint64 tamanho = 0, banco = 0;
    for (int r = 0; r < rounds; ++r) {
        Exportacao e(dbOrgao(), pasta, kBim, devidos);
        QElapsedTimer t;
        t.start();
        if (!e.geraBanco()) die(e.textoErro());
        const double copia1 = t.nsecsElapsed() / 1e6;
        if (!e.compacta()) die(e.textoErro());
        const double compacta1 = t.nsecsElapsed() / 1e6;
        if (!e.comprime()) die(e.textoErro());
        geracao << t.nsecsElapsed() / 1e6;
        passos[0] << copia1;
        passos[1] << compacta1 - copia1;
        passos[2] << geracao.last() - compacta1;
        tamanho = QFileInfo(e.caminhoRemessa()).size();
        banco = QFileInfo(e.caminhoExportacao()).size();

        // The same data: VACUUM INTO a new file, then gzip it.
        const QString copia = dir.filePath(QStringLiteral("puro%1.mdb").arg(r));
        const QString gz = dir.filePath(QStringLiteral("puro%1.gz").arg(r));
        if (!Db::openExisting("puro", e.caminhoExportacao())) die("open export");
        t.restart();
        if (!Db::vacuumInto(Db::get("puro"), copia) || !gzipFile(copia, gz)) die("bare");
        puro << t.nsecsElapsed() / 1e6;
        Db::close("puro");
        QFile::remove(copia);
        QFile::remove(gz);

        ListaProblemas problemas;
        t.restart();
        Criticas(dbOrgao(), kBim, &problemas, QStringLiteral("P001")).CriticaAnexo(22);
        resumo << t.nsecsElapsed() / 1e6;
        if (!problemas.isEmpty()) die("XXII-A check: " + problemas.first().descricao);
    }
    const double g = median(geracao), p = median(puro);
    std::printf("export database %.1f MB, submission file %.1f MB, %d rounds\n", banco / 1048576.0, tamanho / 1048576.0, rounds);
    std::printf("generation (copy + compaction + gzip): %.0f ms\n", g);
    std::printf("  of which copy %.0f ms, compaction %.0f ms, gzip %.0f ms\n", median(passos[0]), median(passos[1]),
                median(passos[2]));
    std::printf("bare VACUUM INTO + gzip:                %.0f ms\n", p);
    std::printf("ratio %.2f (limit 1.50) %s\n", g / p, g <= 1.5 * p ? "ok" : "OVER");
    std::printf("check of XXII-A against the annexes: %.1f ms (%.1f %% of the generation)\n", median(resumo),
                100.0 * median(resumo) / g);
    Db::close(kConexaoOrgao);
    return 0;
}
