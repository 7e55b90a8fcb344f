// Sums of amounts in SQL (sqlSum): exact over the whole range of the amounts, also where a
// running total leaves it on the way; a total out of the range reads as the invalid amount, and
// the statement never fails. And no plain SUM of amounts is left in the program's SQL: the
// sources, the schema and the report templates are read for one.
#include "Database.h"
#include "SqlSum.h"
#include "TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <limits>

using namespace kova;

namespace {
constexpr qlonglong kMax = std::numeric_limits<qlonglong>::max();
const QString kConexao = QStringLiteral("somas");

// The texts of a C++ source's string literals, adjacent literals ("a" "b") read as one text;
// comments and character literals are skipped.
QStringList literaisDoFonte(const QString &codigo)
{
    QStringList textos;
    QString atual;
    bool emSequencia = false; // the last token was a literal: another one continues its text
    const qsizetype n = codigo.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = codigo[i];
        if (codigo.mid(i, 2) == QLatin1String("//")) {
            i = codigo.indexOf(u'\n', i);
            if (i < 0) break;
            continue;
        }
        if (codigo.mid(i, 2) == QLatin1String("/*")) {
            i = codigo.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0) break;
            i += 2;
            continue;
        }
        if (c == u'\'') { // a character literal, such as '"' or '\''
            i += codigo.mid(i + 1, 1) == QLatin1String("\\") ? 4 : 3;
            continue;
        }
        if (c == u'"') {
            QString texto;
            qsizetype j = i + 1;
            if (j > 1 && codigo[i - 1] == u'R') { // R"delimiter( ... )delimiter"
                const qsizetype abre = codigo.indexOf(u'(', j);
                const QString fim = u')' + codigo.mid(j, abre - j) + u'"';
                const qsizetype fecha = codigo.indexOf(fim, abre);
                texto = codigo.mid(abre + 1, fecha - abre - 1);
                j = fecha + fim.size();
            } else {
                for (; j < n && codigo[j] != u'"'; ++j) {
                    if (codigo[j] == u'\\') ++j;
                    texto += codigo[j];
                }
                ++j;
            }
            if (emSequencia)
                textos.last() += texto;
            else
                textos << texto;
            emSequencia = true;
            i = j;
            continue;
        }
        if (!c.isSpace()) emSequencia = false;
        ++i;
    }
    return textos;
}

// The [source] query of a report template, its comment lines left out.
QString consultaDoModelo(const QString &modelo)
{
    QStringList linhas;
    bool naConsulta = false;
    for (const QString &l : modelo.split(u'\n')) {
        const QString t = l.trimmed();
        if (t.startsWith(u'[') && t.endsWith(u']')) {
            naConsulta = t == QLatin1String("[source]");
            continue;
        }
        if (naConsulta && !t.startsWith(QLatin1String("##"))) linhas << l;
    }
    return linhas.join(u'\n');
}

// The SQL text of a schema file, its "--" comments left out.
QString textoDoEsquema(const QString &sql)
{
    static const QRegularExpression comentario(QStringLiteral("--[^\n]*"));
    return QString(sql).remove(comentario);
}

// The text between the parenthesis at `abre` and the one that closes it.
QString argumentoEntreParenteses(const QString &sql, qsizetype abre, qsizetype *depois)
{
    int nivel = 0;
    for (qsizetype i = abre; i < sql.size(); ++i) {
        if (sql[i] == u'(') ++nivel;
        if (sql[i] == u')' && --nivel == 0) {
            *depois = i + 1;
            return sql.mid(abre + 1, i - abre - 1);
        }
    }
    *depois = sql.size();
    return sql.mid(abre + 1);
}

// The sums of a piece of SQL that do not go through sqlSum: every SUM( or TOTAL( (a floating
// sum) but sqlSum's own form, (SUM((e) >> 32) + (SUM((e) & 4294967295) >> 32)) * 4294967296 +
// (SUM((e) & 4294967295) & 4294967295). The halves put together without the lower sum's carry,
// SUM((e) >> 32) * 4294967296 + SUM((e) & 4294967295), are no sqlSum: they leave the range
// on the way to some negative totals that lie in it. A TOTAL of Roman numerals is a line's
// caption ("TOTAL(XV)"), no sum.
QStringList somasSemSqlSum(const QString &sql)
{
    static const QRegularExpression soma(QStringLiteral("\\b(SUM|TOTAL)\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression metadeAlta(QStringLiteral("^\\s*\\((.*)\\)\\s*>>\\s*32\\s*$"),
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression romanos(QStringLiteral("^[IVXL+\\s]+$"));
    QStringList achadas;
    qsizetype de = 0;
    for (;;) {
        const QRegularExpressionMatch m = soma.match(sql, de);
        if (!m.hasMatch()) break;
        qsizetype depois = 0;
        const QString argumento = argumentoEntreParenteses(sql, m.capturedEnd() - 1, &depois);
        de = depois;
        const bool total = m.captured(1).compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0;
        if (total && romanos.match(argumento).hasMatch()) continue;
        if (!total) {
            const QRegularExpressionMatch alta = metadeAlta.match(argumento);
            if (alta.hasMatch()) {
                const QString e = QRegularExpression::escape(alta.captured(1));
                const QString baixa = QStringLiteral("\\s*\\+\\s*\\(\\s*SUM\\s*\\(\\s*\\(") + e +
                                      QStringLiteral("\\)\\s*&\\s*4294967295\\s*\\)\\s*>>\\s*32\\s*\\)\\s*\\)\\s*\\*\\s*4294967296"
                                                     "\\s*\\+\\s*\\(\\s*SUM\\s*\\(\\s*\\(") +
                                      e + QStringLiteral("\\)\\s*&\\s*4294967295\\s*\\)\\s*&\\s*4294967295\\s*\\)");
                const QRegularExpressionMatch par = QRegularExpression(baixa, QRegularExpression::CaseInsensitiveOption)
                                                        .match(sql, depois, QRegularExpression::NormalMatch,
                                                               QRegularExpression::AnchorAtOffsetMatchOption);
                if (par.hasMatch()) {
                    de = par.capturedEnd();
                    continue;
                }
            }
        }
        achadas << (m.captured(0) + argumento + u')').simplified();
    }
    return achadas;
}

// Sums in the program's SQL that are not of amounts, each with the file it is in and why it may
// stay a plain SUM (a count, a sum of flags). None today: every SUM the program runs is of
// amounts.
struct SomaPermitida {
    const char *arquivo;
    const char *soma;
    const char *motivo;
};
constexpr std::array<SomaPermitida, 0> kSomasPermitidas{};

bool somaPermitida(const QString &arquivo, const QString &soma)
{
    for (const SomaPermitida &p : kSomasPermitidas)
        if (arquivo == QLatin1String(p.arquivo) && soma == QLatin1String(p.soma)) return true;
    return false;
}

QString textoDoArquivo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

class TestSqlSum : public QObject {
    Q_OBJECT
    QTemporaryDir pasta;

private slots:
    void init()
    {
        QVERIFY(Db::createScratch(kConexao, pasta.filePath(QStringLiteral("somas.db"))));
        QVERIFY(execSql(Db::get(kConexao), QStringLiteral("CREATE TABLE valores (v INTEGER)")));
    }
    void cleanup() { Db::close(kConexao); }

    void sums_data()
    {
        QTest::addColumn<QList<qlonglong>>("valores");
        QTest::addColumn<int>("repeticoes"); // each value inserted this many times
        QTest::addColumn<QString>("esperado"); // raw ten-thousandths, "invalido" or "nulo"
        QTest::newRow("small") << QList<qlonglong>{1, 2, 3} << 1 << "6";
        QTest::newRow("negatives") << QList<qlonglong>{-50000, 30000} << 1 << "-20000";
        QTest::newRow("the largest amount") << QList<qlonglong>{kMax - 1, 1} << 1 << QString::number(kMax);
        QTest::newRow("one past it") << QList<qlonglong>{kMax, 1} << 1 << "invalido";
        QTest::newRow("back into the range") << QList<qlonglong>{kMax, 1, -2} << 1 << QString::number(kMax - 1);
        QTest::newRow("large negatives") << QList<qlonglong>{-4000000000000000000LL, -4000000000000000000LL} << 1
                                         << "-8000000000000000000";
        QTest::newRow("below it") << QList<qlonglong>{-kMax, -1} << 1 << "invalido";
        // The lower end: a negative total in the range is exact, however its halves fall.
        QTest::newRow("the lowest amount") << QList<qlonglong>{-kMax} << 1 << QString::number(-kMax);
        QTest::newRow("the lowest amount by two") << QList<qlonglong>{-kMax + 1, -1} << 1 << QString::number(-kMax);
        QTest::newRow("two halves of the lowest end") << QList<qlonglong>{-4611686018427388904LL, -4611686018427385904LL} << 1
                                                      << "-9223372036854774808";
        QTest::newRow("past the lowest end and back") << QList<qlonglong>{-kMax, -1, 1} << 1 << QString::number(-kMax);
        QTest::newRow("a thousand rows near the lowest end") << QList<qlonglong>{-9223372036854775LL} << 1000
                                                             << "-9223372036854775000";
        QTest::newRow("a thousand rows below it") << QList<qlonglong>{-9223372036854776LL} << 1000 << "invalido";
        QTest::newRow("a thousand codes of 99.999.999.999.999,00")
            << QList<qlonglong>{999999999999990000LL} << 1000 << "invalido";
        QTest::newRow("nine of them") << QList<qlonglong>{999999999999990000LL} << 9 << "8999999999999910000";
        QTest::newRow("no row") << QList<qlonglong>{} << 1 << "nulo";
    }
    void sums()
    {
        QFETCH(QList<qlonglong>, valores);
        QFETCH(int, repeticoes);
        QFETCH(QString, esperado);
        const QSqlDatabase db = Db::get(kConexao);
        SqlQuery ins(db, QStringLiteral("INSERT INTO valores (v) VALUES (?)"));
        for (qlonglong v : valores)
            for (int i = 0; i < repeticoes; ++i) QVERIFY(ins.exec({v}));
        bool ok = false;
        const QVariant soma = scalar(db, QStringLiteral("SELECT ") + sqlSum(QStringLiteral("v")) + QStringLiteral(" FROM valores"), {}, &ok);
        QVERIFY2(ok, qPrintable(Err().description));
        const Money lida = readSqlSum(soma);
        if (esperado == QLatin1String("nulo")) {
            QVERIFY(soma.isNull());
            QCOMPARE(lida, Money());
        } else if (esperado == QLatin1String("invalido")) {
            QVERIFY(!lida.isValid());
            QCOMPARE(lida.format(), QStringLiteral("Valor Inválido."));
        } else {
            QCOMPARE(lida.raw(), esperado.toLongLong());
        }
    }

    // What the search for plain sums finds, on small pieces of code and templates.
    void plainSumsFound_data()
    {
        QTest::addColumn<QString>("tipo"); // "cpp" or "rpt"
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achadas");
        QTest::newRow("a plain SUM") << "cpp" << R"c(q.exec(QStringLiteral("SELECT SUM(Valor) FROM t"));)c" << QStringList{"SUM(Valor)"};
        QTest::newRow("lower case, a blank before the parenthesis")
            << "cpp" << R"c(auto s = "select coalesce(sum (a.Valor), 0) from t";)c" << QStringList{"sum (a.Valor)"};
        QTest::newRow("split over adjacent literals") << "cpp" << "const char *s = \"SELECT SU\"\n    \"M(Valor_Pago) FROM t\";"
                                                      << QStringList{"SUM(Valor_Pago)"};
        QTest::newRow("TOTAL, a floating sum") << "cpp" << R"c(QStringLiteral("SELECT TOTAL(Valor) FROM t"))c" << QStringList{"TOTAL(Valor)"};
        QTest::newRow("sqlSum's form") << "cpp"
                                       << R"c(QStringLiteral("((SUM((%1) >> 32) + (SUM((%1) & 4294967295) >> 32)) * 4294967296 + (SUM((%1) & 4294967295) & 4294967295))"))c"
                                       << QStringList{};
        QTest::newRow("the halves without the carry") << "cpp"
                                                      << R"c(QStringLiteral("(SUM((%1) >> 32) * 4294967296 + SUM((%1) & 4294967295))"))c"
                                                      << QStringList{"SUM((%1) >> 32)", "SUM((%1) & 4294967295)"};
        QTest::newRow("a half of it alone") << "cpp" << R"c(QStringLiteral("SELECT SUM((Valor) >> 32) FROM t"))c"
                                            << QStringList{"SUM((Valor) >> 32)"};
        QTest::newRow("in a comment, a caption, a count")
            << "cpp" << "// SUM(Valor) as the engine does\nQStringLiteral(\"TOTAL(XV)\"); QStringLiteral(\"SELECT COUNT(*) FROM t\");"
            << QStringList{};
        QTest::newRow("a template's total") << "rpt" << "[source]\nSELECT Campo, SUM(CASE WHEN Campo IN (1, 2) THEN Valor END) AS T FROM t\n"
                                                         "[detail]\n<td>{{sum T|money}} SUM(x)</td>\n"
                                              << QStringList{"SUM(CASE WHEN Campo IN (1, 2) THEN Valor END)"};
        QTest::newRow("a template's total by halves, a comment")
            << "rpt"
            << "[source]\n## SUM(Valor) would stop the query\nSELECT ((SUM((Valor) >> 32) + (SUM((Valor) & 4294967295) >> 32)) * 4294967296 + "
               "(SUM((Valor) & 4294967295) & 4294967295)) AS T, 'TOTAL(IV)' FROM t\n"
            << QStringList{};
    }
    void plainSumsFound()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, texto);
        QFETCH(QStringList, achadas);
        QStringList vistas;
        if (tipo == QLatin1String("cpp"))
            for (const QString &l : literaisDoFonte(texto)) vistas << somasSemSqlSum(l);
        else
            vistas = somasSemSqlSum(consultaDoModelo(texto));
        QCOMPARE(vistas, achadas);
    }

    // Every sum of amounts in the program's SQL goes through sqlSum: the sources' literals, the
    // schema and the report templates' queries hold no other SUM, nor a TOTAL.
    void noPlainSumOfAmounts()
    {
        const QDir raiz(QStringLiteral(KOVA_SOURCE_DIR));
        QStringList achadas;
        int lidos = 0;
        const auto procura = [&](const QString &pasta, const QStringList &filtros, const auto &sqlDe) {
            QDirIterator it(raiz.filePath(pasta), filtros, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString caminho = it.next();
                const QString relativo = raiz.relativeFilePath(caminho);
                ++lidos;
                for (const QString &sql : sqlDe(textoDoArquivo(caminho)))
                    for (const QString &soma : somasSemSqlSum(sql))
                        if (!somaPermitida(relativo, soma)) achadas << relativo + QStringLiteral(": ") + soma;
            }
        };
        procura(QStringLiteral("src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, literaisDoFonte);
        procura(QStringLiteral("data/reports"), {QStringLiteral("*.rpt")}, [](const QString &t) { return QStringList{consultaDoModelo(t)}; });
        procura(QStringLiteral("data/schema"), {QStringLiteral("*.sql")}, [](const QString &t) { return QStringList{textoDoEsquema(t)}; });
        QVERIFY(lidos > 300);
        QVERIFY2(achadas.isEmpty(), qPrintable(achadas.join(u'\n')));
    }
};

KOVA_TEST_CLASS(TestSqlSum)
#include "test_sql_sum.moc"
