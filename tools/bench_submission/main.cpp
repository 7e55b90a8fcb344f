// bench_submission: the submission as the user waits for it, from "&Gravar Informações" to the
// diskette question: the checks of every annex due, then the generation (the export database
// filled, compacted, compressed into the submission file, each file synced). The baseline, in
// the same run and alternating with it, is the bare work on the same data: VACUUM INTO of the
// export database the generation made, gzip -6 of the copy, both files synced.
//
// The body holds a year: annex I of six bimesters, annex XIV with 50,000 commitments in the
// bimester and 5,000 in each earlier one (each with a payment, every fifth with an annulment),
// annex XXVII with 40,000 payroll rows, and a few rows of every other annex so that every check
// runs and passes. The same body at four times its rows tells how the wait grows.
// Also times the two forms of the over-spent commitments query on the year body.
// Prints medians and ratios. Usage: bench_submission [rounds] [year]   (year: without the 4 x body)
#include "Anexo22aDados.h"
#include "Criticas.h"
#include "Database.h"
#include "Empenhos.h"
#include "Exportacao.h"
#include "LinhasAnexo14.h"
#include "Messages.h"
#include "State.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlError>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

using namespace kova;

namespace {

[[noreturn]] void die(const QString &what)
{
    std::fprintf(stderr, "bench_submission: %s: %s\n", qPrintable(what), qPrintable(Err().description));
    std::exit(1);
}

void run(const QString &sql, std::initializer_list<QVariant> values = {})
{
    if (!execSql(dbOrgao(), sql, values)) die(sql.left(100));
}

const QString kBim = QStringLiteral("200406");
const QString kOrgao = QStringLiteral("P001");

// One row of a table: the values given, every other NOT NULL column without a default filled
// with "1" (enough for the few rows that only make an annex present).
void linha(const QString &tabela, const QVariantMap &valores)
{
    QStringList colunas = valores.keys(), marcas;
    QVariantList dados = valores.values();
    SqlQuery info(dbOrgao(), "SELECT name FROM pragma_table_info(?) WHERE \"notnull\" = 1 AND dflt_value IS NULL");
    if (!info.exec({tabela})) die("table_info " + tabela);
    while (info.next())
        if (!valores.contains(info.text(0)) &&
            std::none_of(colunas.begin(), colunas.end(), [&](const QString &c) { return c.compare(info.text(0), Qt::CaseInsensitive) == 0; })) {
            colunas << info.text(0);
            dados << QStringLiteral("1");
        }
    for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    SqlQuery q(dbOrgao(), QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(", "), marcas.join(", ")));
    if (!q.execList(dados)) die("row of " + tabela);
}

QString primeiro(const QString &sql)
{
    const QVariant v = scalar(dbOrgao(), sql);
    if (v.isNull()) die("no row: " + sql);
    return v.toString();
}

// The year body at `escala` times its rows.
void preenche(int escala)
{
    QRandomGenerator gen(2004);
    Transaction tr(dbOrgao());
    run("INSERT INTO tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, RevisaoAtual, CGC) VALUES ('P001', '5.0', '003', '11222333000181')");
    for (const char *t : {"tabResponsavelInformacao", "tabResponsavelPreenchimento", "tabResponsavelContabilidade"})
        run(QStringLiteral("INSERT INTO %1 (BimReferencia, Nome, CPF) VALUES ('200401', 'Ana', '11144477735')").arg(QLatin1String(t)));

    // Annex I: revenue of the chart and expense lines in every bimester of 2004.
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
    qint64 liquidado = 0; // of the bimester: annex II must agree with it
    for (int b = 1; b <= 6; ++b) {
        const QString bim = QStringLiteral("20040%1").arg(b);
        for (const QString &c : codigos) {
            const qint64 v = gen.bounded(1, 100000000);
            if (!receita.exec({bim, c, v, v, v / 6, v / 3})) die("revenue");
        }
        for (const char *cat : {"3", "4"})
            for (const char *grupo : {"1", "2", "3", "4"})
                for (const char *mod : {"20", "30", "40", "50", "90", "91"})
                    for (int el = 1; el <= 20 * escala; ++el) {
                        const qint64 v = gen.bounded(1, 100000000);
                        if (!despesa.exec({bim, cat, grupo, mod, QStringLiteral("%1").arg(el, 2, 10, QLatin1Char('0')), v, v,
                                           v / 6, v / 3, v / 7, v / 4}))
                            die("expense");
                        if (bim == kBim) liquidado += v / 7;
                    }
    }
    linha("tabDespFuncMovimento", {{"BimReferencia", kBim}, {"Codigo_tabDespFuncFuncao", "04"},
                                   {"Codigo_tabDespFuncSubFuncao", "122"}, {"ValorLiqBimestre", liquidado}});

    // Annex XIII: bid processes, most in the bimester.
    SqlQuery processo(dbOrgao(), "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto) VALUES (?, ?, 'Aquisição')");
    QStringList processos;
    for (int b = 1; b <= 6; ++b)
        for (int i = 0; i < (b == 6 ? 1000 : 200) * escala; ++i) {
            const QString numero = QStringLiteral("PROC %1/%2").arg(processos.size() + 1, 5, 10, QLatin1Char('0')).arg(b);
            if (!processo.exec({QStringLiteral("20040%1").arg(b), numero})) die("bid process");
            processos << numero;
        }

    // Annex XIV: commitments, a payment each (with its invoice), an annulment for every fifth;
    // none over-spent, each large one of an element that needs a bid names a stored process.
    static const char *const elementos[] = {"339030", "449052", "319011", "339039", "449061", "339014", "339036"};
    bench::LinhasAnexo14 anexo14;
    int n = 0;
    for (int b = 1; b <= 6; ++b) {
        const QString bim = QStringLiteral("20040%1").arg(b);
        const QString data = QStringLiteral("2004-%1-15").arg(2 * b, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < (b == 6 ? 50000 : 5000) * escala; ++i, ++n) {
            const QString numero = QStringLiteral("%1NE%2").arg(b).arg(n, 7, 10, QLatin1Char('0'));
            const QString elemento = QString::fromLatin1(elementos[n % 7]);
            const qint64 valor = gen.bounded(1000000, 200000000); // R$ 100,00 to R$ 20.000,00
            const QVariant licitacao = valor > 80000000 ? QVariant(processos[n % processos.size()]) : Db::nullText();
            if (!anexo14.empenho.exec({bim, numero, QStringLiteral("%1").arg(n), QStringLiteral("O"), licitacao, elemento,
                                       QStringLiteral("001"), QStringLiteral("J"), QStringLiteral("11222333000181"),
                                       QStringLiteral("Fornecedor"), data, valor, Db::nullText()}))
                die("commitment");
            if (!anexo14.pagamento.exec({bim, numero, QStringLiteral("OB%1").arg(n), QStringLiteral("NP%1").arg(n), data,
                                         QStringLiteral("A"), QStringLiteral("NF%1").arg(n), valor / 2}))
                die("payment");
            if (n % 5 == 0 && !anexo14.anulacao.exec({bim, numero, QStringLiteral("AN%1").arg(n), valor / 4})) die("annulment");
        }
    }

    // Annex XXVII: the payroll of the bimester and its registers.
    for (int i = 1; i <= 10; ++i) {
        const QString c = QString::number(i);
        run("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES (?, 'Escola', ?)", {"L" + c, kBim});
        run("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES (?, 'Professor', '01', ?)", {"C" + c, kBim});
        run("INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES (?, 'Nivel', ?)", {"N" + c, kBim});
    }
    SqlQuery pessoa(dbOrgao(), "INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome, CodGrauInstrucao) VALUES (?, ?, ?, '01')");
    SqlQuery folha(dbOrgao(), "INSERT INTO tabAnexo27Movimento (BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, CodCargo, "
                              "CodNivelFuncional, CodLotacao, CodFormaIngresso, CodFormaAfastamento, SituacaoFuncional, VencimentoBase, "
                              "TotalOutrasVantagens, INSS, IRRF, TotalOutrosDescontos) "
                              "VALUES (?, ?, ?, 'EFETIVO', ?, ?, ?, ?, '01', ?, 'A', ?, ?, ?, ?, ?)");
    for (int i = 0; i < 40000 * escala; ++i) {
        const QString cpf = QStringLiteral("%1").arg(10000000000LL + i * 7919LL, 11, 10, QLatin1Char('0'));
        if (!pessoa.exec({kBim, cpf, QStringLiteral("Servidor %1").arg(i)})) die("staff");
        const qint64 base = gen.bounded(8000000, 90000000);
        const QString c = QString::number(i % 10 + 1);
        if (!folha.exec({kBim, QStringLiteral("M%1").arg(i, 7, 10, QLatin1Char('0')), cpf,
                         QStringLiteral("19%1-03-01").arg(70 + i % 30), "C" + c, "N" + c, "L" + c,
                         i % 20 == 0 ? QVariant(QStringLiteral("01")) : Db::nullText(), base, base / 10, base / 11, base / 20,
                         base / 50}))
            die("payroll");
    }

    // A few rows of every other annex, each as its window writes it, so that no check finds a
    // problem and the generation follows.
    const qint64 rcl = 1234560000;
    const QString bb = kBim.mid(4, 2);
    for (const QString &chave : {QStringLiteral("112004"), QStringLiteral("122004"), "TOT" + bb, "PA" + bb})
        linha("tabAnexo03Movimento", {{"campo", "3"}, {"AnoMes", chave}, {"valor", chave.startsWith("TOT") ? rcl : 1}});
    for (const char *nn : {"04", "05", "06", "08", "10", "11", "12", "16", "17", "18", "19"})
        linha(QStringLiteral("tabAnexo%1Movimento").arg(QLatin1String(nn)),
              {{"BimReferencia", kBim}, {"Campo", primeiro(QStringLiteral("SELECT min(campo) FROM tabAnexo%1Campos").arg(QLatin1String(nn)))}});
    linha("tabAnexo15Movimento", {{"BimReferencia", kBim}, {"Campo", 13}, {"Ult12Mes", rcl}});
    linha("tabAnexo22bMovimento", {{"BimReferencia", kBim}, {"Campo", 1}, {"Valor", rcl}});
    linha("tabAnexo07Movimento", {{"BimReferencia", kBim}, {"Codigo_Poder", primeiro("SELECT min(codigo) FROM tabAnexo07Poderes")}});
    linha("tabAnexo20Movimento", {{"BimReferencia", kBim}, {"Seq", 1}, {"Codigo_Adm", primeiro("SELECT min(Codigo) FROM tabAnexo20Adm")}});
    linha("tabAnexo09Movimento", {{"BimReferencia", kBim}});
    linha("tabAnexo21Movimento", {{"BimReferencia", kBim}, {"Numero_Processo", "CV1"}, {"Elemento_Despesa", "335041"}});
    linha("tabAnexo24Movimento", {{"BimReferencia", kBim}});
    linha("tabAnexo25Movimento", {{"BimReferencia", kBim}, {"Numero_Processo", "SF1"}, {"Elemento_Despesa", "339030"}});
    linha("tabAnexo26Extratos", {{"BimReferencia", kBim}, {"Banco", "001"}, {"Agencia", "1234"}, {"Conta_Corrente", "5678-9"},
                                 {"Descricao_Conta", "Movimento"}, {"Titular_Conta", "Prefeitura"}});
    linha("tabAnexo23Obras", {{"idObra", 1}, {"BimReferencia", kBim}, {"Obra", "Escola Municipal"}});
    linha("tabAnexo23Contratadas", {{"idServico", 1}, {"idObra", 1}, {"BimReferencia", kBim}, {"Servico", "Construção"},
                                    {"CNPJ", "11222333000181"}, {"ProcessoLicitacao", processos.last()}});
    linha("tabAnexo23Acompanhamentos", {{"idAcompanhamento", 1}, {"idServico", 1}, {"BimReferencia", kBim}, {"SituacaoObra", "A"}});
    if (!tr.commit()) die("commit");
    // Annex XXII-A stored as its window stores it.
    const std::optional<demonstrativo::Folha> resumo = anexo22a::figuras(dbOrgao(), kBim, kOrgao);
    if (!resumo || !anexo22a::grava(dbOrgao(), kBim, *resumo)) die("XXII-A");
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double ms(const QElapsedTimer &t) { return t.nsecsElapsed() / 1e6; }

// CPU time of the process in ms: on a shared, loaded machine it tells the work done apart from
// the waiting for a core (the disk's syncs are waits and count only in the wall time).
double cpu()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A question of a check would stop the bench: every annex has its rows.
class SemCaixas : public MessageService {
public:
    MsgAnswer show(const QString &text, const QString &, MsgIcon, MsgButtons, MsgAnswer) override
    {
        std::fprintf(stderr, "bench_submission: unexpected box: %s\n", qPrintable(text));
        std::exit(1);
    }
};

void sincroniza(const QString &arquivo)
{
    const int fd = ::open(QFile::encodeName(arquivo).constData(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0) die("fsync " + arquivo);
    ::close(fd);
}

// The bare work: VACUUM INTO of the export database, gzip -6 of the copy, both synced.
void puro(const QString &exportacao, const QString &copia, const QString &gz)
{
    QFile::remove(copia);
    {
        if (!Db::openExisting("puro", exportacao)) die("open export");
        if (!Db::vacuumInto(Db::get("puro"), copia)) die("VACUUM INTO");
        Db::close("puro");
    }
    sincroniza(copia);
    QFile in(copia);
    if (!in.open(QIODevice::ReadOnly)) die("read copy");
    const int fd = ::open(QFile::encodeName(gz).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    gzFile out = fd < 0 ? nullptr : gzdopen(::dup(fd), "wb6");
    if (!out) die("gzip open");
    QByteArray buf(256 * 1024, Qt::Uninitialized);
    for (qint64 lidos; (lidos = in.read(buf.data(), buf.size())) > 0;)
        if (gzwrite(out, buf.constData(), unsigned(lidos)) != int(lidos)) die("gzip write");
    if (gzclose(out) != Z_OK || ::fsync(fd) != 0) die("gzip close");
    ::close(fd);
    QFile::remove(copia);
    QFile::remove(gz);
}

struct Medida {
    double criticas, geracao, espera, puro, esperaCpu, puroCpu;
    qint64 linhas, banco, remessa;
};

Medida mede(const QString &modelo, const QString &raiz, int escala, int rounds, bool excedidos)
{
    const QString pasta = QDir(raiz).filePath(QStringLiteral("x%1").arg(escala));
    QDir().mkpath(pasta);
    if (!QFile::copy(modelo + "Kova.mdb", pasta + "/Kova.mdb") || !QFile::copy(modelo + "export.mdb", pasta + "/export.mdb"))
        die("cannot copy the template databases from " + modelo);
    if (!Db::openExisting(kConexaoOrgao, pasta + "/Kova.mdb", Db::Journal::Wal)) die("open");
    preenche(escala);

    int devidos[29] = {};
    for (int s = 1; s <= 28; ++s) devidos[s] = 1; // every slot due: every check runs, every table is copied
    QList<double> criticas, geracao, espera, bare, passos[3], esperaCpu, bareCpu;
    qint64 linhas = 0;
    for (int r = 0; r < rounds; ++r) {
        const auto usuario = [&](bool conta) {
            QElapsedTimer t;
            t.start();
            const double c0 = cpu();
            ListaProblemas problemas;
            Criticas(dbOrgao(), kBim, &problemas, kOrgao).criticaTudo(devidos);
            const double c = ms(t);
            if (!problemas.isEmpty()) die("check found: " + problemas.first().anexo + " " + problemas.first().descricao);
            Exportacao e(dbOrgao(), pasta, kBim, devidos);
            if (!e.geraBanco()) die(e.textoErro());
            const double copia = ms(t);
            if (!e.compacta()) die(e.textoErro());
            const double compacta = ms(t);
            if (!e.comprime()) die(e.textoErro());
            if (!conta) return;
            passos[0] << copia - c;
            passos[1] << compacta - copia;
            passos[2] << ms(t) - compacta;
            criticas << c;
            espera << ms(t);
            esperaCpu << cpu() - c0;
            geracao << espera.last() - c;
        };
        const auto base = [&] { // on the export database the generation made
            QElapsedTimer t;
            t.start();
            const double c0 = cpu();
            puro(pasta + "/export.mdb", raiz + "/puro.mdb", raiz + "/puro.gz");
            bare << ms(t);
            bareCpu << cpu() - c0;
        };
        if (r == 0) usuario(false); // warms the caches and makes the export database the baseline reads
        if (r % 2) {
            base();
            usuario(true);
        } else {
            usuario(true);
            base();
        }
    }
    {
        SqlQuery q(dbOrgao(), "SELECT (SELECT count(*) FROM tabAnexo14Movimento) + (SELECT count(*) FROM tabAnexo14Pagamentos) + "
                              "(SELECT count(*) FROM tabAnexo14Anulacoes) + (SELECT count(*) FROM tabAnexo27Movimento) + "
                              "(SELECT count(*) FROM tabAnexo27Pessoal) + (SELECT count(*) FROM tabReceitaMovimento) + "
                              "(SELECT count(*) FROM tabDespesaMovimento)");
        if (q.exec() && q.next()) linhas = q.value(0).toLongLong();
    }
    if (excedidos) {
        // Where the checks' time goes: each slot's check once, those above a millisecond.
        std::printf("checks by slot (one run each):");
        for (int slot = 1; slot <= 28; ++slot) {
            QElapsedTimer t;
            t.start();
            ListaProblemas problemas;
            Criticas(dbOrgao(), kBim, &problemas, kOrgao).CriticaAnexo(slot);
            if (ms(t) >= 1) std::printf(" %d: %.0f ms,", slot, ms(t));
        }
        std::printf("\n");
        if (!qEnvironmentVariableIsEmpty("BENCH_SUBMISSION_KEEP")) // the body, for EXPLAIN QUERY PLAN
            execSql(dbOrgao(), "VACUUM INTO ?", {qEnvironmentVariable("BENCH_SUBMISSION_KEEP")});

        // The over-spent commitments: one query grouped by commitment against two correlated
        // sums per commitment, alternating, on their indexes.
        const QString correlacionadas =
            "SELECT e.Numero_Empenho FROM tabAnexo14Movimento e WHERE e.BimReferencia = ? AND COALESCE(e.Valor_Empenhado, 0) < "
            "(SELECT COALESCE(SUM(p.Valor_Pago), 0) FROM tabAnexo14Pagamentos p WHERE p.Numero_Empenho = e.Numero_Empenho) + "
            "(SELECT COALESCE(SUM(a.Valor_Anulado), 0) FROM tabAnexo14Anulacoes a WHERE a.Numero_Empenho = e.Numero_Empenho) "
            "ORDER BY e.Numero_Empenho";
        const QString agrupada =
            "SELECT e.Numero_Empenho FROM tabAnexo14Movimento e "
            "LEFT JOIN tabAnexo14Pagamentos p ON p.Numero_Empenho = e.Numero_Empenho "
            "WHERE e.BimReferencia = ? GROUP BY e.Numero_Empenho "
            "HAVING MAX(COALESCE(e.Valor_Empenhado, 0)) < COALESCE(SUM(p.Valor_Pago), 0) + "
            "(SELECT COALESCE(SUM(a.Valor_Anulado), 0) FROM tabAnexo14Anulacoes a WHERE a.Numero_Empenho = e.Numero_Empenho) "
            "ORDER BY e.Numero_Empenho";
        QList<double> tempos[3];
        const auto roda = [&](int i) {
            QElapsedTimer t;
            t.start();
            int achados = 0;
            if (i == 2) {
                bool ok = false;
                achados = int(anexo14::empenhosExcedidos(dbOrgao(), kBim, &ok).size());
                if (!ok) die("empenhosExcedidos");
            } else {
                SqlQuery q(dbOrgao(), i == 0 ? agrupada : correlacionadas);
                if (!q.exec({kBim})) die("over-spent query");
                while (q.next()) ++achados;
            }
            tempos[i] << ms(t);
            if (achados) die("over-spent commitments in the bench body");
        };
        for (int r = 0; r < 4 * rounds; ++r)
            for (int k = 0; k < 3; ++k) roda((r + k) % 3);
        std::printf("over-spent commitments of the bimester (%d rounds each, alternating):\n", 4 * rounds);
        std::printf("  grouped by commitment:     %6.1f ms\n", median(tempos[0]));
        std::printf("  two correlated sums:       %6.1f ms\n", median(tempos[1]));
        std::printf("  anexo14::empenhosExcedidos %6.1f ms (the form the program uses)\n", median(tempos[2]));
    }
    std::printf("generation by step: copy %.0f ms, compaction %.0f ms, gzip and replacement %.0f ms\n", median(passos[0]),
                median(passos[1]), median(passos[2]));
    Medida m{median(criticas), median(geracao), median(espera), median(bare), median(esperaCpu), median(bareCpu), linhas,
             QFileInfo(pasta + "/export.mdb").size(), QFileInfo(pasta + "/" + NomeArquivoRemessa(kBim)).size()};
    Db::close(kConexaoOrgao);
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    SemCaixas semCaixas;
    setMessageService(&semCaixas);
    QTemporaryDir dir;
    const QString modelo = QStringLiteral(KOVA_INSTALL_DIR) + "/data/";
    Medida m[2];
    const int corpos = argc > 2 && QByteArray(argv[2]) == "year" ? 1 : 2; // "year": the year body only
    for (int i = 0; i < corpos; ++i) {
        const int escala = i ? 4 : 1;
        m[i] = mede(modelo, dir.path(), escala, rounds, i == 0);
        std::printf("%s body (%lld rows; export database %.1f MB, submission file %.1f MB), medians of %d rounds:\n",
                    i ? "4 x year" : "year", m[i].linhas, m[i].banco / 1048576.0, m[i].remessa / 1048576.0, rounds);
        std::printf("  checks                          %7.0f ms\n", m[i].criticas);
        std::printf("  generation (copy, compact, gzip) %6.0f ms\n", m[i].geracao);
        std::printf("  user's wait (checks + generation) %5.0f ms\n", m[i].espera);
        std::printf("  bare VACUUM INTO + gzip -6 + sync %5.0f ms\n", m[i].puro);
        std::printf("  ratio %.2f (limit 1.30) %s\n", m[i].espera / m[i].puro, m[i].espera <= 1.3 * m[i].puro ? "ok" : "OVER");
        std::printf("  CPU time: user's wait %.0f ms, bare %.0f ms, ratio %.2f\n", m[i].esperaCpu, m[i].puroCpu,
                    m[i].esperaCpu / m[i].puroCpu);
        std::fflush(stdout);
    }
    if (corpos == 1) return 0;
    const double linhas = double(m[1].linhas) / m[0].linhas;
    std::printf("growth for %.2f x the rows: user's wait %.2f x, checks %.2f x, bare %.2f x (%s)\n", linhas, m[1].espera / m[0].espera,
                m[1].criticas / m[0].criticas, m[1].puro / m[0].puro,
                m[1].espera / m[0].espera <= linhas * 1.05 ? "no worse than linear" : "WORSE than linear");
    std::printf("growth in CPU time: user's wait %.2f x, bare %.2f x (%s)\n", m[1].esperaCpu / m[0].esperaCpu,
                m[1].puroCpu / m[0].puroCpu,
                m[1].esperaCpu / m[0].esperaCpu <= linhas * 1.05 ? "no worse than linear" : "WORSE than linear");
    setMessageService(nullptr);
    return 0;
}
