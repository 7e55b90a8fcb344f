// Checks the databases that the build generates: the tables and columns that the program's
// code names (shell/TableList.h), the export database against the body database, the keys
// and indexes, and the catalogue rows that the installation ships.
#include "shell/TableList.h"
#include "submission/Exportacao.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

using namespace kova::schema;

namespace {

// Builds the QString from the view's pointer and length rather than from a C string, so the view
// need not end in a null character; the table list's names and columns pass through here.
QString qs(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// Paths resolve against KOVA_INSTALL_DIR, fixed at compile time, so every check reads the
// databases as installed and never the ones in the source tree.
QString installPath(const QString &rel) { return QDir(QStringLiteral(KOVA_INSTALL_DIR)).filePath(rel); }

// Registers a named QSQLITE connection but does not open it; the caller opens it and checks the
// result. Read-only is the default so that no check can change an installed database; only the
// scratch copies pass false.
QSqlDatabase openDb(const QString &connection, const QString &path, bool readOnly = true)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    // An empty option string clears the read-only flag, so the scratch copies can take inserts and
    // deletes.
    db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY") : QString());
    return db;
}

// Runs a bound query and returns every row as a list of values.
QList<QVariantList> rows(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    // Values bind by position, one per '?' in the order given. Where a placeholder appears twice,
    // the same value must be passed twice.
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &b : binds)
        q.addBindValue(b);
    // A failing statement ends the whole test run through qFatal instead of failing one case, and
    // prints the SQL alongside the driver's message; a misspelt table or column in any query stops
    // every check after it.
    if (!q.exec())
        qFatal("%s\n  in: %s", qPrintable(q.lastError().text()), qPrintable(sql));
    QList<QVariantList> out;
    while (q.next()) {
        QVariantList r;
        // The record's field count is the number of result columns, so each row holds every
        // selected value in select order, "SELECT *" included.
        for (int i = 0; i < q.record().count(); ++i)
            r << q.value(i);
        out << r;
    }
    return out;
}

// Keeps the first value of each row as text; a query with no rows gives an empty list.
QStringList column(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    QStringList out;
    for (const QVariantList &r : rows(db, sql, binds))
        out << r.value(0).toString();
    return out;
}

// With no rows the result is an invalid QVariant, whose toInt() is 0 and toString() is empty, so a
// missing row fails any comparison with a real value instead of raising an error.
QVariant scalar(const QSqlDatabase &db, const QString &sql, const QVariantList &binds = {})
{
    const auto r = rows(db, sql, binds);
    return r.isEmpty() ? QVariant() : r.first().value(0);
}

QStringList columnsOf(const QSqlDatabase &db, const QString &table)
{
    return column(db, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
}

// "1-5,7" -> 1 2 3 4 5 7
QList<int> numbers(const QString &decl)
{
    // A part without '-' splits into one element, so first and last coincide and it adds a single
    // number: "1-37,39" gives 1 to 37 followed by 39. A reversed range such as "5-1" adds nothing.
    QList<int> out;
    for (const QString &part : decl.split(',')) {
        const QStringList ab = part.split('-');
        for (int i = ab.first().toInt(); i <= ab.last().toInt(); ++i)
            out << i;
    }
    return out;
}

} // namespace

// Holds three connections opened once in initTestCase and shared by every slot; each is read-only,
// so the slots that insert work on copies of their own.
class TestSchema : public QObject {
    Q_OBJECT

    QSqlDatabase program, body, exportDb;

    // Anything other than Database::Program goes to the body database; the export database is
    // never reached through this, and its checks name exportDb directly.
    QSqlDatabase &dbOf(Database d) { return d == Database::Program ? program : body; }

private slots:
    // A failed QVERIFY here skips every other test, since none can run without the databases.
    void initTestCase()
    {
        program = openDb(QStringLiteral("program"), installPath(QStringLiteral("data.mdb")));
        body = openDb(QStringLiteral("body"), installPath(QStringLiteral("data/Kova.mdb")));
        exportDb = openDb(QStringLiteral("export"), installPath(QStringLiteral("data/export.mdb")));
        for (QSqlDatabase *db : {&program, &body, &exportDb}) {
            // Checking existence first reports a missing database by its path, which is clearer
            // than the driver's open error.
            QVERIFY2(QFile::exists(db->databaseName()), qPrintable(db->databaseName()));
            QVERIFY2(db->open(), qPrintable(db->lastError().text()));
        }
    }

    // Every table of the list exists with exactly the listed columns, in that order.
    void listedTablesExist_data()
    {
        // Each row is named after its table, and passes only its index into the list; the test
        // slot fetches the entry itself.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(tables)); ++i)
            QTest::newRow(tables[i].name.data()) << i;
    }
    void listedTablesExist()
    {
        QFETCH(int, index);
        const Table &t = tables[index];
        QStringList listed;
        for (std::string_view c : t.columns)
            listed << qs(c);
        // Comparing ordered lists fails on any missing, extra or reordered column; a table absent
        // from its database gives an empty list and fails the same way.
        QCOMPARE(columnsOf(dbOf(t.database), qs(t.name)), listed);
    }

    // The databases hold nothing the list lacks, so the list stays the single source.
    void databasesHoldOnlyListedTables()
    {
        // Only the program and body databases are scanned here; the export database has a check of
        // its own against a separate list.
        for (Database d : {Database::Program, Database::Body}) {
            // The NOT LIKE 'sqlite%' filter drops SQLite's own tables, such as sqlite_sequence,
            // which are never in the list.
            const QStringList names = column(dbOf(d), QStringLiteral(
                "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite%'"));
            // Guards against an empty or wrong file passing because the loop has nothing to check.
            QVERIFY(!names.isEmpty());
            for (const QString &n : names) {
                // findTable returns null for an unknown name; a table that is listed but under the
                // other database fails as well.
                const Table *t = findTable(n.toStdString());
                QVERIFY2(t && t->database == d, qPrintable(n + " is not in TableList.h"));
            }
        }
    }

    // The export database holds exactly the listed tables, each defined as in the body
    // database (table and indexes), and no rows.
    void exportTablesMatchBody()
    {
        // The list is read from the source tree, the same list the build uses for the export
        // database, while the databases come from the install tree.
        QFile f(QDir(QStringLiteral(KOVA_SOURCE_DIR)).filePath(QStringLiteral("data/schema/export_tables.txt")));
        QVERIFY(f.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList listed;
        QTextStream ts(&f);
        while (!ts.atEnd()) {
            // Text after '#' is dropped and the rest trimmed, so comment lines and blank lines
            // contribute nothing.
            const QString line = ts.readLine().section('#', 0, 0).trimmed();
            if (!line.isEmpty())
                listed << line;
        }
        // The file must name exactly 48 tables; adding or removing an exported table means
        // changing this count too.
        QCOMPARE(listed.size(), 48);
        // Compares the SQL text of the table and of each of its indexes, ordered by name.
        // Automatic indexes have no SQL text and are left out, and any difference in the text,
        // even in spacing, fails.
        const QString defs = QStringLiteral(
            "SELECT type || ' ' || name || ': ' || sql FROM sqlite_master WHERE tbl_name = ? AND sql IS NOT NULL ORDER BY name");
        for (const QString &t : listed) {
            const Table *entry = findTable(t.toStdString());
            QVERIFY2(entry && entry->database == Database::Body, qPrintable(t));
            const QStringList inBody = column(body, defs, {t});
            // Without this guard, a table missing from both databases would give two empty lists
            // that compare equal.
            QVERIFY2(!inBody.isEmpty(), qPrintable(t));
            QCOMPARE(column(exportDb, defs, {t}), inBody);
            // The name is double-quoted so that names beginning with digits or holding odd
            // characters stay identifiers.
            QCOMPARE(scalar(exportDb, QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(t)).toInt(), 0);
        }
        QStringList inExport = column(exportDb, QStringLiteral(
            "SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name NOT LIKE 'sqlite%'"));
        // Both lists are sorted so that the file's order does not matter; any table in the export
        // database that the file lacks fails here.
        inExport.sort();
        listed.sort();
        QCOMPARE(inExport, listed);
        // The submission copies exactly these tables.
        QStringList copied;
        // The tables that the submission code copies must be exactly the same set as the file, so
        // the two lists cannot drift apart.
        for (const kova::TabelaExportada &t : kova::tabelasExportadas())
            copied << QString::fromLatin1(t.nome);
        copied.sort();
        QCOMPARE(copied, listed);
    }

    // Text key and code columns compare without regard to case, in every key and index.
    void textKeysIgnoreCase()
    {
        for (const Table &t : tables) {
            const QSqlDatabase &db = dbOf(t.database);
            for (const QString &index : column(db, QStringLiteral("SELECT name FROM pragma_index_list(?)"), {qs(t.name)})) {
                // key = 1 keeps only the index's key columns and drops the rowid that xinfo adds.
                // The join brings in each column's declared type; expression columns have no name
                // and drop out of the join.
                const auto keys = rows(db, QStringLiteral(
                    "SELECT x.name, x.coll, c.type FROM pragma_index_xinfo(?) x "
                    "JOIN pragma_table_info(?) c ON c.name = x.name WHERE x.key = 1"), {index, qs(t.name)});
                // Only columns declared with a type beginning with TEXT must use NOCASE; INTEGER
                // key columns may keep the default collation.
                for (const auto &k : keys)
                    if (k[2].toString().startsWith(QStringLiteral("TEXT")))
                        QVERIFY2(k[1].toString() == QStringLiteral("NOCASE"),
                                 qPrintable(QStringLiteral("%1.%2 in %3").arg(qs(t.name), k[0].toString(), index)));
            }
        }
    }

    // Money is never a floating-point column: the only REAL columns are the percentages kept
    // as plain numbers.
    void onlyPlainPercentagesAreReal()
    {
        // LIKE ignores ASCII case, so "text" counts as TEXT. Columns declared INTEGER or BLOB, or
        // with no declared type, are skipped; any other declared type is collected, REAL or not.
        QStringList real;
        for (const Table &t : tables)
            for (const QString &c : column(dbOf(t.database), QStringLiteral(
                     "SELECT name FROM pragma_table_info(?) WHERE type NOT LIKE 'TEXT%' AND type NOT IN ('INTEGER', 'BLOB', '')"),
                     {qs(t.name)}))
                real << qs(t.name) + '.' + c;
        // Entries come in the list's table order and then in column order, so a new non-text
        // column, or a reordering, changes this exact list.
        QCOMPARE(real, QStringList({"tabAnexo11Movimento.Percentual", "tabAnexo12Movimento.porcentagem",
                                    "tabAnexo12EvolucaoMovimento.2000", "tabAnexo12EvolucaoMovimento.2001",
                                    "tabAnexo12EvolucaoMovimento.2002", "tabAnexo12EvolucaoMovimento.2003",
                                    "tabAnexo12EvolucaoMovimento.2004", "tabAnexo22bTemp.Perc_Sobre_RCL"}));
    }

    // Declared keys refuse a second row, comparing text without regard to case; rows that
    // differ in a key column are accepted.
    void keysRefuseDuplicates_data()
    {
        // Each row runs the first statement, which must succeed, and then the second, whose
        // failure must match "refused".
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("refused");
        QTest::newRow("revenue code in a bimester")
            << "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES ('200401', '11120200')"
            << "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES ('200401', '11120200')" << true;
        QTest::newRow("revenue code in another bimester")
            << "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES ('200401', '11120200')"
            << "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo) VALUES ('200402', '11120200')" << false;
        QTest::newRow("annex III total, other case")
            << "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', 'TOT03', 1)"
            << "INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', 'tot03', 2)" << true;
        QTest::newRow("bid process, other case")
            << "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'PL-12/2004')"
            << "INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'pl-12/2004')" << true;
        QTest::newRow("payment order and note of a commitment")
            << "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP) VALUES ('200401', '15', 'OB1', 'NP1')"
            << "INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP) VALUES ('200401', '15', 'OB1', 'NP1')" << true;
        QTest::newRow("annex XI row of a bimester")
            << "INSERT INTO tabAnexo11Movimento (BimReferencia, Campo) VALUES ('200403', 23)"
            << "INSERT INTO tabAnexo11Movimento (BimReferencia, Campo) VALUES ('200403', 23)" << true;
        QTest::newRow("minimum schedule row")
            << "INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo) VALUES ('200406', '2')"
            << "INSERT INTO tabAnexo12EvolucaoMovimento (BimReferencia, Minimo) VALUES ('200406', '2')" << true;
        QTest::newRow("bank account of a bimester")
            << "INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente) VALUES ('200401', '001', '12-3', '4567-8')"
            << "INSERT INTO tabAnexo26Extratos (BimReferencia, Banco, Agencia, Conta_Corrente) VALUES ('200401', '001', '12-3', '4567-8')" << true;
        QTest::newRow("payroll id")
            << "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo) VALUES (1, '200401', 'M1', '11144477735', '1')"
            << "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo) VALUES (1, '200401', 'M2', '11144477735', '2')" << true;
        // The two rows differ only in idAnexo27, so accepting the second shows that the key is the
        // id alone, not the link's other columns.
        QTest::newRow("payroll link repeated under a new id (the import may)")
            << "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo) VALUES (1, '200401', 'M1', '11144477735', '1')"
            << "INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo) VALUES (2, '200401', 'M1', '11144477735', '1')" << false;
        QTest::newRow("position code of a bimester")
            << "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('PROF1', 'Professor', '01', '200401')"
            << "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('prof1', 'Professor', '01', '200401')" << true;
        // "SELECT 1" succeeds and adds nothing, so the second insert meets the shipped first user.
        // permissionsAndFirstUser finds that user as 'ADMIN', so refusing 'admin' relies on the
        // key ignoring case.
        QTest::newRow("user name taken by the first user")
            << "SELECT 1"
            << "INSERT INTO tabUsuarios (Codigo, Nome, Username, Senha, Codigo_tabGrupos) VALUES ('002', 'Outro', 'admin', 'x', '01')" << true;
    }
    // Each data row works on a fresh copy in its own temporary directory, so no row sees another
    // row's inserts and the installed file is left as it is.
    void keysRefuseDuplicates()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Kova.mdb"));
        // QFile::copy does not overwrite; a new temporary directory per row means the target never
        // exists yet.
        QVERIFY(QFile::copy(installPath(QStringLiteral("data/Kova.mdb")), copy));
        {
            QSqlDatabase db = openDb(QStringLiteral("scratch"), copy, false);
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(first), qPrintable(q.lastError().text()));
            // Any failure of the second statement counts as a refusal, not only a key violation,
            // so that statement must otherwise be valid for its table.
            QCOMPARE(!q.exec(second), refused);
            // The connection and the query are closed and leave scope inside the braces before
            // removeDatabase runs; Qt warns if a connection is removed while still in use.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("scratch"));
    }

    // A column left out of an insert reads as the statements expect.
    void columnDefaults()
    {
        // Uses the same scratch-copy pattern as keysRefuseDuplicates, for the same reasons.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("Kova.mdb"));
        QVERIFY(QFile::copy(installPath(QStringLiteral("data/Kova.mdb")), copy));
        {
            QSqlDatabase db = openDb(QStringLiteral("scratch"), copy, false);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Annex V's carry-over writes the opening balances only: the closing one reads 0.
            QVERIFY(q.exec("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior) "
                           "VALUES ('200402', 1, 10000, 20000)"));
            // The insert leaves BimAtual out, so the value read comes from the column's default in
            // the schema.
            QCOMPARE(scalar(db, QStringLiteral("SELECT BimAtual FROM tabAnexo05Movimento")), QVariant(0));
            // Annex XII's own-expense rows are stored without a forecast.
            QVERIFY(q.exec("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, ateoBimestre, porcentagem) "
                           "VALUES ('200401', 23, 10000, 12.5)"));
            // A NULL here shows that previsao has no default, not a default of 0.
            QVERIFY(scalar(db, QStringLiteral("SELECT previsao FROM tabAnexo12Movimento")).isNull());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("scratch"));
    }

    // Look-ups that cross bimesters are served by an index led by the searched column.
    void crossBimesterLookupsAreIndexed_data()
    {
        // Pairs of table and column, each naming a column whose look-ups run across bimesters.
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("col");
        const char *cases[][2] = {
            {"tabReceitaMovimento", "Codigo_tabReceitaCodigo"},
            {"tabDespesaMovimento", "Codigo_tabDespesaCategoriaEconomica"},
            {"tabDespFuncMovimento", "Codigo_tabDespFuncFuncao"},
            {"tabAnexo03Movimento", "campo"},
            {"tabAnexo11Movimento", "Campo"},
            {"tabAnexo13Movimento", "Numero_Processo"},
            {"tabAnexo13Aditivos", "Numero_Processo"},
            {"tabAnexo14Movimento", "Numero_Empenho"},
            {"tabAnexo14Movimento", "Processo_Licitacao"},
            {"tabAnexo14Pagamentos", "Numero_Empenho"},
            {"tabAnexo14Anulacoes", "Numero_Empenho"},
            {"tabAnexo21Aditivos", "Numero_Processo"},
            {"tabAnexo23Contratadas", "idObra"},
            {"tabAnexo23Contratadas", "ProcessoLicitacao"},
            {"tabAnexo23Aditivos", "idServico"},
            {"tabAnexo23Acompanhamentos", "idServico"},
            {"tabAnexo23Fotos", "idAcompanhamento"},
            {"tabAnexo25Movimento", "Numero_Processo"},
            {"tabAnexo25Movimento", "Numero_Empenho"},
            {"tabAnexo25PrestacaoContas", "Numero_Processo"},
            {"tabAnexo27Pessoal", "CPF"},
            {"tabAnexo27Movimento", "CPF"},
            {"tabAnexo27Cargo", "Codigo"},
            {"tabAnexo27Lotacao", "Codigo"},
            {"tabAnexo27NivelFuncional", "Codigo"},
            {"tabUsuarios", "Username"},
        };
        // Rows are named "table.column", e.g. "tabUsuarios.Username".
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QStringLiteral("%1.%2").arg(c[0], c[1]))) << c[0] << c[1];
    }
    void crossBimesterLookupsAreIndexed()
    {
        QFETCH(QString, table);
        QFETCH(QString, col);
        // For each index of the table, the subquery picks its first key column (seqno 0) and
        // compares it without regard to case, so "campo" matches "Campo". An index that holds the
        // column in second place does not count.
        const QString leading = QStringLiteral(
            "SELECT i.name FROM pragma_index_list(?) i "
            "WHERE (SELECT ii.name FROM pragma_index_info(i.name) ii WHERE ii.seqno = 0) = ? COLLATE NOCASE");
        // Only the body database is searched, since every table in the cases lives there.
        QVERIFY2(!column(body, leading, {table, col}).isEmpty(), "no index begins with the column");
    }

    // Every revenue code and prefix that the statements name is in the chart as a movement
    // line (or has movement lines under it).
    void revenueCodesNamed_data()
    {
        QTest::addColumn<QString>("code");
        for (const char *c : {"11120200", "11120400", "11120800", "11130500", "12102906", "12104600", "17210102",
                              "17210105", "17210132", "17210901", "17213500", "17220101", "17220102", "17220104",
                              "17220130", "17240100", "17240200", "17610200", "17620200", "21140100", "21230100"})
            QTest::newRow(c) << QString::fromLatin1(c);
    }
    void revenueCodesNamed()
    {
        QFETCH(QString, code);
        // A code absent from the chart gives an invalid QVariant, and a code present but not a
        // movement line gives 0; both fail against QVariant(1).
        QCOMPARE(scalar(body, QStringLiteral("SELECT IndRecebeMovimento FROM tabReceitaCodigoNovo WHERE codigo = ?"), {code}),
                 QVariant(1));
    }
    void revenuePrefixesNamed_data()
    {
        QTest::addColumn<QString>("prefix");
        for (const char *p : {"111", "11", "12", "121029", "13", "131", "14", "15", "16", "17", "19", "1911", "193",
                              "1931", "21", "2114", "22", "2210", "221", "222", "23", "24", "247", "2471", "25", "9"})
            QTest::newRow(p) << QString::fromLatin1(p);
    }
    void revenuePrefixesNamed()
    {
        QFETCH(QString, prefix);
        // The prefix is bound twice because each '?' takes its own value. For example, prefix
        // "2114" matches a movement line such as "21140100", and the count must be at least one.
        QVERIFY(scalar(body, QStringLiteral("SELECT COUNT(*) FROM tabReceitaCodigoNovo "
                                            "WHERE IndRecebeMovimento = 1 AND substr(codigo, 1, length(?)) = ?"),
                       {prefix, prefix}).toInt() > 0);
    }

    // Aggregate lines sum the movement lines under their prefix; every movement line sits
    // under the aggregate line of its category.
    void revenueChartIsConsistent()
    {
        const auto chart = rows(body, QStringLiteral(
            "SELECT codigo, IndRecebeMovimento, grupo_stn, competencia, Descricao FROM tabReceitaCodigoNovo"));
        // Guards against an empty or cut-down chart passing the loops below.
        QVERIFY(chart.size() > 100);
        QStringList movement;
        for (const auto &r : chart)
            if (r[1].toInt() == 1)
                movement << r[0].toString();
        QSet<QString> prefixes;
        static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
        for (const auto &r : chart) {
            const QString code = r[0].toString(), group = r[2].toString();
            // Every code must be exactly eight digits, which also keeps the prefix regexes built
            // below made of digits.
            QVERIFY2(eightDigits.match(code).hasMatch(), qPrintable(code));
            QVERIFY2(QStringList({"EM", "M", "E"}).contains(r[3].toString()), qPrintable(code));
            QVERIFY2(!r[4].toString().isEmpty(), qPrintable(code));
            if (r[1].toInt() == 1) {
                // Movement lines carry no group; only aggregate lines have one.
                QVERIFY2(r[2].isNull(), qPrintable(code));
                continue;
            }
            // The group padded with zeros must be the code itself: group "1112" belongs to code
            // "11120000". leftJustified does not truncate, so a group longer than eight characters
            // fails.
            QCOMPARE(group.leftJustified(8, '0'), code);
            // An aggregate line must have at least one movement line under its prefix, or it would
            // sum nothing.
            QVERIFY2(!movement.filter(QRegularExpression('^' + group)).isEmpty(), qPrintable(code));
            prefixes << group;
        }
        // Each movement line's first digit must itself be an aggregate group: "11120200" needs
        // group "1". This is what ties every movement line to its category.
        for (const QString &code : movement)
            QVERIFY2(prefixes.contains(code.left(1)), qPrintable(code));
    }

    void expenseAndFunctionCodes_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("codes");
        QTest::newRow("categories") << "tabDespesaCategoriaEconomica" << "3 4 9";
        QTest::newRow("groups") << "tabDespesaGrupoDespesa" << "1 2 3 4 5 6 9";
        QTest::newRow("modalities") << "tabDespesaModalidadeAplicacao" << "30 40 50 90";
        QTest::newRow("elements") << "tabDespesaElementoDespesa"
                                  << "01 03 04 11 13 14 30 33 39 41 47 51 52 64 66 71 77 91 92";
        QTest::newRow("functions") << "tabDespFuncFuncao" << "01 04 08 09 10 12 28 99";
        QTest::newRow("sub-functions") << "tabDespFuncSubFuncao"
                                       << "122 301 302 303 304 305 306 361 362 363 364 365 366 367 999";
    }
    void expenseAndFunctionCodes()
    {
        QFETCH(QString, table);
        QFETCH(QString, codes);
        const QStringList stored = column(body, QStringLiteral("SELECT Codigo FROM \"%1\"").arg(table));
        // Every listed code must be stored, but codes beyond the list are allowed.
        for (const QString &c : codes.split(' '))
            QVERIFY2(stored.contains(c), qPrintable(table + ' ' + c));
        // The width comes from the first listed code: "01" gives 2, so a stored "1" among the
        // elements would fail. Every stored code must have that width.
        const int width = codes.section(' ', 0, 0).size();
        for (const QString &c : stored)
            QCOMPARE(c.size(), width);
    }

    // Each expense group belongs to its category: 1 to 3 current, 4 to 6 capital.
    void expenseGroupsBelongToCategories()
    {
        // Ordered by Codigo so that the list compares position by position.
        const auto r = rows(body, QStringLiteral(
            "SELECT Codigo, Codigo_tabDespesaCategoriaEconomica FROM tabDespesaGrupoDespesa ORDER BY Codigo"));
        QStringList pairs;
        // Each pair joins the group code to its category code: "13" is group 1 in category 3, "44"
        // group 4 in category 4, and "99" group 9 in category 9.
        for (const auto &x : r)
            pairs << x[0].toString() + x[1].toString();
        QCOMPARE(pairs, QStringList({"13", "23", "33", "44", "54", "64", "99"}));
    }

    // The due rule: the slot is the first two characters of Anexo, due when the bimester's
    // digit occurs in bimestre.
    void dueSchedule_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("bimester");
        QTest::addColumn<bool>("due");
        // "why" doubles as the row name, so a failure names the rule it broke.
        struct Case { const char *kind; int slot, bimester; bool due; const char *why; };
        const Case cases[] = {
            {"A", 1, 1, true, "revenue and expense every bimester"},
            {"G", 14, 5, true, "registers every bimester for every kind"},
            {"A", 15, 2, true, "personnel at the close of a quadrimester"},
            {"A", 15, 3, false, "personnel not at mid-quadrimester"},
            {"C", 15, 3, true, "small municipality: personnel by semester"},
            {"C", 15, 2, false, "small municipality: not at a quadrimester"},
            {"C", 6, 4, false, "small municipality: primary result by semester"},
            {"F", 12, 4, true, "state health statement every bimester"},
            {"A", 8, 5, false, "credit operations against capital expense only at year end"},
            {"A", 8, 6, true, "credit operations against capital expense at year end"},
            {"A", 19, 6, true, "cash availability at year end"},
            {"A", 22, 1, true, "XXII-A through its row 22A"},
            {"C", 22, 2, false, "XXII-A follows the semester for small municipalities"},
            {"B", 25, 1, true, "chamber: legislature spending"},
            {"A", 25, 1, false, "executive: no legislature spending"},
            {"B", 16, 2, false, "chamber: no debt statement"},
            {"D", 23, 6, true, "chamber: limits statement by semester"},
            {"H", 15, 4, true, "public prosecution: personnel by quadrimester"},
            {"J", 28, 1, false, "legislative: no education fund payroll"},
            {"A", 28, 3, true, "municipal government: education fund payroll"},
            {"A", 1, 0, false, "no open period seeks the digit 0"},
        };
        for (const Case &c : cases)
            QTest::newRow(c.why) << c.kind << c.slot << c.bimester << c.due;
    }
    void dueSchedule()
    {
        QFETCH(QString, kind);
        QFETCH(int, slot);
        QFETCH(int, bimester);
        QFETCH(bool, due);
        // Reads every tabMenu row for the kind of body; the slot and the bimester digits are
        // matched in code, not in SQL.
        const auto r = rows(body, QStringLiteral("SELECT Anexo, bimestre FROM tabMenu WHERE TipoMenu = ?"), {kind});
        int found = 0;
        bool isDue = false;
        for (const auto &x : r)
            if (x[0].toString().left(2).toInt() == slot) {
                ++found;
                // The bimester is due when its digit appears anywhere in bimestre: "246" holds
                // "4", so bimester 4 is due. Bimester 0 never appears, since
                // dueScheduleCoversEveryKind allows only the digits 1 to 6.
                isDue = x[1].toString().contains(QString::number(bimester));
            }
        // Exactly one row per slot and kind; none, or two rows whose Anexo starts with the same
        // two characters, fails.
        QCOMPARE(found, 1);
        QCOMPARE(isDue, due);
    }

    // Every kind of body in the catalogue has one row per slot, with bimester digits only.
    void dueScheduleCoversEveryKind()
    {
        // The kinds come from the bodies actually configured, so every kind that any body uses is
        // checked.
        const QStringList kinds = column(body, QStringLiteral("SELECT DISTINCT TipoMenu FROM tabOrgaos"));
        QVERIFY(kinds.size() >= 8);
        // Allows each digit from 1 to 6 at most once and in ascending order, e.g. "135"; an empty
        // string also matches, a slot that is never due.
        static const QRegularExpression digits(QStringLiteral("^1?2?3?4?5?6?$"));
        for (const QString &k : kinds) {
            QSet<int> slotNumbers;
            for (const auto &x : rows(body, QStringLiteral("SELECT Anexo, bimestre FROM tabMenu WHERE TipoMenu = ?"), {k})) {
                slotNumbers << x[0].toString().left(2).toInt();
                QVERIFY2(digits.match(x[1].toString()).hasMatch(), qPrintable(k + x[0].toString()));
            }
            // Counts distinct slots, so repeated slots pass here but fail in dueSchedule.
            QCOMPARE(slotNumbers.size(), 28);
            QVERIFY(slotNumbers.contains(1) && slotNumbers.contains(28));
        }
    }

    void annexTitles()
    {
        // Anexo is ordered as text; zero padding keeps "02" before "10".
        const auto r = rows(body, QStringLiteral("SELECT Anexo, descricao FROM tabIndice ORDER BY Anexo"));
        QCOMPARE(r.size(), 28);
        for (int s = 1; s <= 28; ++s) {
            // The slot is zero-padded to two characters, e.g. 7 becomes "07", which is how Anexo
            // stores it.
            const QString slot = QStringLiteral("%1").arg(s, 2, 10, QChar('0'));
            QCOMPARE(r[s - 1][0].toString(), slot);
            // Each title starts with its slot and a space, e.g. "07 ".
            QVERIFY(r[s - 1][1].toString().startsWith(slot + ' '));
        }
    }

    void permissionsAndFirstUser()
    {
        QCOMPARE(column(body, QStringLiteral("SELECT codigo FROM tabPermissoes ORDER BY codigo")),
                 QStringList({"P00", "P01", "P02", "P03", "P04", "P05", "P06"}));
        // Only descriptions that are exactly empty are caught; a description of spaces passes.
        QVERIFY(column(body, QStringLiteral("SELECT descricao FROM tabPermissoes WHERE descricao = ''")).isEmpty());
        // The group's permissions are a semicolon-ended list, so "P00;" matches the whole code and
        // not a longer one that starts with it.
        QVERIFY(scalar(body, QStringLiteral("SELECT Permissoes FROM tabGrupos WHERE Codigo = '01'")).toString().contains("P00;"));
        const auto admin = rows(body, QStringLiteral("SELECT Codigo, Codigo_tabGrupos, Senha FROM tabUsuarios WHERE Username = 'ADMIN'"));
        QCOMPARE(admin.size(), 1);
        QCOMPARE(admin[0][0].toString(), QStringLiteral("001"));
        QCOMPARE(admin[0][1].toString(), QStringLiteral("01"));
        // Only the scheme prefix of the Argon2id encoded hash is checked; the hash itself is not
        // verified.
        QVERIFY(admin[0][2].toString().startsWith(QStringLiteral("$argon2id$")));
    }

    // The program's catalogue and the body database's tabOrgaos list the same bodies; the
    // kind of body follows the code.
    void bodiesCatalogue()
    {
        QStringList catalogue = column(program, QStringLiteral("SELECT Sigla_Lrf FROM Orgaos"));
        QStringList inBody = column(body, QStringLiteral("SELECT Codigo FROM tabOrgaos"));
        // Both lists are sorted before comparing, so the same codes in any order pass, while a
        // code present in only one fails.
        catalogue.sort();
        inBody.sort();
        QCOMPARE(inBody, catalogue);
        QVERIFY(catalogue.size() >= 30);
        for (const char *code : {"G001", "L001", "D005", "D006"})
            QVERIFY2(catalogue.contains(code), code);
        // A shipped program database has no configured bodies; rebuildKeepsConfiguredBodies adds
        // some to a copy.
        QCOMPARE(scalar(program, QStringLiteral("SELECT COUNT(*) FROM OrgaosCad")).toInt(), 0);
        // In SQL, '' inside a literal is one quote, so this counts names that hold an apostrophe;
        // at least one must have come through the build intact.
        QVERIFY(scalar(program, QStringLiteral("SELECT COUNT(*) FROM Orgaos WHERE Nome LIKE '%''%'")).toInt() > 0);

        for (const auto &r : rows(body, QStringLiteral("SELECT Codigo, TipoMenu, Esfera, descricao FROM tabOrgaos"))) {
            const QString code = r[0].toString(), kind = r[1].toString();
            const QChar first = code.at(0);
            QString kinds;
            // The first letter of the code fixes the allowed kinds. D005 and D006 are tested
            // before the general 'D' case, since otherwise they would get "G". A code whose letter
            // is not handled leaves kinds empty and fails below.
            if (first == 'P') kinds = "AC";
            else if (first == 'C') kinds = "BD";
            else if (first == 'G') kinds = "F";
            else if (first == 'L') kinds = "J";
            else if (first == 'J') kinds = "I";
            else if (code == "D005" || code == "D006") kinds = "H";
            else if (first == 'D') kinds = "G";
            // The kind must be a single character; "AC" as a whole, or an empty kind, fails even
            // though contains() would accept it.
            QVERIFY2(kind.size() == 1 && kinds.contains(kind), qPrintable(code + ' ' + kind));
            // P and C codes are municipal ("M"), every other code state ("E").
            QCOMPARE(r[2].toString(), QString((first == 'P' || first == 'C') ? "M" : "E"));
            // The description in the body database must equal the program catalogue's Nome for the
            // same code, byte for byte.
            QCOMPARE(r[3].toString(), scalar(program, QStringLiteral("SELECT Nome FROM Orgaos WHERE Sigla_Lrf = ?"), {code}).toString());
        }
    }

    // The line catalogues hold every line number that their statement stores.
    void statementLines_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("lines");
        QTest::newRow("IV") << "tabAnexo04Campos" << "1-43";
        QTest::newRow("V") << "tabAnexo05Campos" << "1-11";
        QTest::newRow("VI") << "tabAnexo06Campos" << "1-37,39";
        QTest::newRow("VIII") << "tabAnexo08Campos" << "1-5";
        QTest::newRow("X") << "tabAnexo10Campos" << "1-8";
        QTest::newRow("XI state") << "tabAnexo11Campos" << "1-55";
        QTest::newRow("XI municipal") << "tabAnexo11MunCampos" << "1-49";
        QTest::newRow("XII") << "tabAnexo12Campos" << "1-46";
        QTest::newRow("XV") << "tabAnexo15Campos" << "1-25";
        QTest::newRow("XVI") << "tabAnexo16Campos" << "1-25";
        QTest::newRow("XVII") << "tabAnexo17Campos" << "1-17";
        QTest::newRow("XVIII") << "tabAnexo18Campos" << "1-10";
        QTest::newRow("XIX") << "tabAnexo19Campos" << "1-33";
        QTest::newRow("XXII-B") << "tabAnexo22bCampos" << "1-45";
    }
    void statementLines()
    {
        QFETCH(QString, table);
        QFETCH(QString, lines);
        QList<int> stored;
        // Selecting Campo ahead of * puts it at index 0 wherever the table declares it, while
        // r.last() is the table's last column.
        for (const auto &r : rows(body, QStringLiteral("SELECT Campo, * FROM \"%1\" ORDER BY Campo").arg(table))) {
            stored << r[0].toInt();
            // The last column must hold text on every line, except in tabAnexo12Campos, whose last
            // column may be blank.
            QVERIFY2(!r.last().toString().trimmed().isEmpty() || table == "tabAnexo12Campos", qPrintable(table));
        }
        // Missing, extra or repeated line numbers all fail, since the whole ordered list must
        // match.
        QCOMPARE(stored, numbers(lines));
    }

    void statementLineKinds()
    {
        // Concatenates the first value of every row: TipoCampo values 1,1,1,1,2,2,2,3 give
        // "11112223". For a COUNT query it returns the count as text.
        auto kinds = [&](const QString &sql) {
            QString s;
            for (const auto &r : rows(body, sql))
                s += r[0].toString();
            return s;
        };
        QCOMPARE(kinds("SELECT TipoCampo FROM tabAnexo10Campos ORDER BY Campo"), QStringLiteral("11112223"));
        QCOMPARE(kinds("SELECT TipoCampo FROM tabAnexo17Campos ORDER BY Campo"), QStringLiteral("11111111112222222"));
        // The lines of annex XXII-B that are filled from other statements, and line 45 whose
        // percentage is typed, carry values: none of them is a heading.
        QCOMPARE(kinds("SELECT COUNT(*) FROM tabAnexo22bCampos WHERE Grupo = 1 AND Campo IN "
                       "(1, 3, 4, 5, 6, 9, 10, 12, 13, 15, 16, 17, 18, 20, 45)"), QStringLiteral("0"));
        // Makes sure Grupo = 1 does occur, so the zero count above is not merely a column that is
        // never set.
        QVERIFY(kinds("SELECT COUNT(*) FROM tabAnexo22bCampos WHERE Grupo = 1").toInt() > 0);
        // Annex XI: the total rows that the recomputation writes.
        QCOMPARE(column(body, "SELECT campo FROM tabAnexo11MunCampos WHERE grupo = 0 AND campo <= 35"),
                 QStringList({"1", "2", "6", "15", "16", "24", "25", "29", "35"}));
        QCOMPARE(column(body, "SELECT campo FROM tabAnexo11Campos WHERE grupo = 0 AND campo <= 41"),
                 QStringList({"1", "2", "7", "13", "20", "21", "29", "31", "35", "41"}));
    }

    // Captions with the spacing the statements show.
    void statementCaptions_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("caption");
        // Captions are compared character for character, with their spacing, spelling and case
        // exactly as stored.
        QTest::newRow("IV result") << "SELECT Descricao FROM tabAnexo04Campos WHERE Campo = 39"
                                   << "RESULTADAO PREVIDENCIÁRIO     (I - II)";
        QTest::newRow("V target") << "SELECT Descricao FROM tabAnexo05Campos WHERE Campo = 11"
                                  << "Meta de Resultado Nominal Fixada no Anexo de Metas Fiscais da LDO p/ o  Exercício de  Referência";
        QTest::newRow("VIII line 4") << "SELECT Descricao FROM tabAnexo08Campos WHERE Campo = 4"
                                     << "(-)Incentivos Fiscais a Contribuinte por        Instituição Financeira";
        QTest::newRow("XII state 39") << "SELECT Descricao FROM tabAnexo12Campos WHERE Campo = 39"
                                      << "    Recuso do Sistema Unico da Saúde - SUS";
        QTest::newRow("XII municipal 30") << "SELECT DescricaoMun FROM tabAnexo12Campos WHERE Campo = 30"
                                          << "(-)RESTOS A PAGAR INSCRITOS  SEM DISPONIBILIDADE DE RECURSOS PRÓPIOS";
        QTest::newRow("XV initial prudential limit") << "SELECT Descricao FROM tabAnexo15Campos WHERE Campo = 16"
                                                     << "LIMITE PRUDENCIAL (§ único, art. 22 da LRF) - 51,3 %";
        QTest::newRow("XV return path (e)") << "SELECT Descricao FROM tabAnexo15Campos WHERE Campo = 21"
                                            << " Limite (e)=(b-d)";
        QTest::newRow("XVI limit") << "SELECT Descricao FROM tabAnexo16Campos WHERE Campo = 25"
                                   << "LIMITE DEFINIDO POR RESOLUÇÃO DO SENADO FEDERAL: ";
        QTest::newRow("VII branch 3") << "SELECT Descricao FROM tabAnexo07Poderes WHERE Codigo = '3'" << "Judiciario";
        QTest::newRow("XXIII situation 5") << "SELECT Descricao FROM tabAnexo23Situacao WHERE Codigo = '5'" << "Paralisada";
    }
    void statementCaptions()
    {
        QFETCH(QString, sql);
        QFETCH(QString, caption);
        // A missing row gives an empty string and fails against the caption.
        QCOMPARE(scalar(body, sql).toString(), caption);
    }

    // Annex III's recomputation finds its lines by position within each sphere's list, ordered
    // as text: 1, 11 and its sub-lines, the rest of 1, then 2, 21, 22 and its sub-lines, the
    // rest of 2, and 3 last.
    void annex03LinePositions_data()
    {
        QTest::addColumn<QString>("sphere");
        QTest::newRow("municipal") << "M";
        QTest::newRow("state") << "E";
    }
    void annex03LinePositions()
    {
        QFETCH(QString, sphere);
        // Lines shared by both spheres ('EM') join those of the sphere under test; campo must sort
        // as text for the positions below to hold.
        const auto r = rows(body, QStringLiteral("SELECT campo, grupo FROM tabAnexo03Campos "
                                                 "WHERE esfera = 'EM' OR esfera = ? ORDER BY campo"), {sphere});
        QStringList codes, groups;
        for (const auto &x : r) {
            codes << x[0].toString();
            if (x[1].toInt() == 1)
                groups << x[0].toString();
        }
        // Group lines, in text order, must be exactly 1, 11, 2, 22 and 3.
        QCOMPARE(groups, QStringList({"1", "11", "2", "22", "3"}));
        // Counts codes that start with the prefix, the prefix itself included; "1" counts "1",
        // "11", "116" and so on.
        auto count = [&](const QString &p) { return int(codes.filter(QRegularExpression('^' + p)).size()); };
        // Example: for 1,11,111,12,2,21,22,221,222,3, n1 is 4, n2 is 5, n21 is 1 and n22 is 3; "2"
        // is at index 4, "22" at 4+1+1 = 6, "3" at 4+5 = 9, and the size is 10.
        const int n1 = count("1"), n2 = count("2"), n21 = count("21"), n22 = count("22");
        QCOMPARE(codes.value(0), QStringLiteral("1"));
        QCOMPARE(codes.value(1), QStringLiteral("11"));
        QCOMPARE(codes.value(n1), QStringLiteral("2"));
        QCOMPARE(codes.value(n1 + n21 + 1), QStringLiteral("22"));
        QVERIFY(n22 > 1);
        QCOMPARE(codes.value(n1 + n2), QStringLiteral("3"));
        // Besides the codes starting with 1 or 2, exactly one more code may exist, and the check
        // before it makes that code "3".
        QCOMPARE(codes.size(), n1 + n2 + 1);
        if (sphere == "M")
            for (const char *c : {"116", "117", "118", "119", "1191", "12", "13", "14", "15", "16", "17", "18",
                                  "221", "222", "23", "25"})
                QVERIFY2(codes.contains(c), c);
    }

    // Every import check code has its text.
    void importMessages()
    {
        // The ranges are expanded by numbers(); each code is bound as an integer and must have a
        // description that is not blank.
        const QList<int> codes = numbers(QStringLiteral(
            "100,104-109,200-203,205-208,300,301,305-308,400-403,405-412,430,431,435,436,460,465,466,495,"
            "600-602,605-607,630-633,635,636,660,665-667,700-703,705,706,732,733,735,736"));
        for (int c : codes)
            QVERIFY2(!scalar(body, QStringLiteral("SELECT descricao FROM tabMensagem WHERE codigo = ?"), {c})
                          .toString().trimmed().isEmpty(), qPrintable(QString::number(c)));
    }

    // Code lists of the registers and statements: codes of their width, each described.
    void codeLists_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("codes");
        QTest::newRow("branches of power") << "tabAnexo07Poderes" << 1 << "1 2 3 4";
        QTest::newRow("administration types") << "tabAnexo20Adm" << 2 << "01 02 03";
        QTest::newRow("bid modalities") << "tabAnexo13Modalidade" << 2 << "01";
        QTest::newRow("bid legal bases") << "tabAnexo13BaseLegal" << 2 << "01";
        QTest::newRow("advance legal bases") << "tabAnexo25BaseLegal" << 2 << "01";
        QTest::newRow("banks") << "Bancos" << 3 << "001 104 237 341";
        QTest::newRow("kinds of position") << "tabAnexo27TipoCargo" << 2 << "01";
        QTest::newRow("levels of education") << "tabAnexo27GrauInstrucao" << 2 << "01";
        QTest::newRow("forms of entry") << "tabAnexo27FormaIngresso" << 2 << "01";
        QTest::newRow("forms of leave") << "tabAnexo27FormaAfastamento" << 2 << "01";
        QTest::newRow("situations of a work") << "tabAnexo23Situacao" << 1 << "1 2 3 4 5 6 7";
    }
    void codeLists()
    {
        QFETCH(QString, table);
        QFETCH(int, width);
        QFETCH(QString, codes);
        // The pickers show the first two columns as code and description.
        const auto r = rows(body, QStringLiteral("SELECT * FROM \"%1\"").arg(table));
        QVERIFY(!r.isEmpty());
        QStringList stored;
        for (const auto &x : r) {
            stored << x[0].toString();
            // Every stored code must have exactly the given width, e.g. "001" for banks.
            QCOMPARE(x[0].toString().size(), width);
            QVERIFY(!x[1].toString().trimmed().isEmpty());
        }
        // The listed codes must exist; a table may hold others as well.
        for (const QString &c : codes.split(' '))
            QVERIFY2(stored.contains(c), qPrintable(c));
    }

    // The build writes the program database again when its SQL text changes: the bodies that an
    // installation in use configured stay, with the catalogue as the new text has it; a missing
    // program database is written from the text alone.
    void rebuildKeepsConfiguredBodies()
    {
        // Works on a copy in a temporary directory, so the rebuild never touches the installed
        // program database.
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("data.mdb"));
        QVERIFY(QFile::copy(installPath(QStringLiteral("data.mdb")), out));
        // The copy may keep the installed file's permissions; owner read and write let the scratch
        // connection and the build write it.
        QFile::setPermissions(out, QFile::ReadOwner | QFile::WriteOwner);
        {
            QSqlDatabase db = openDb(QStringLiteral("em_uso"), out, false);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // Sets up an installation in use: two configured bodies, and one catalogue row removed
            // as if the catalogue were older.
            QVERIFY(q.exec(QStringLiteral("INSERT INTO OrgaosCad (Codigo_Lrf, Pasta_Dados) VALUES ('P001', '10001'), "
                                          "('C001', '20001')")));
            QVERIFY(q.exec(QStringLiteral("DELETE FROM Orgaos WHERE Codigo = '10002'"))); // an older catalogue
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("em_uso"));
        // The build's extra arguments come from KOVA_PROGRAM_DB_ARGS, split on '|'; the target
        // path goes in front of them.
        const QStringList args = QString::fromUtf8(KOVA_PROGRAM_DB_ARGS).split(u'|');
        const auto build = [&](const QString &target) {
            QProcess mkdb;
            mkdb.start(QStringLiteral(KOVA_MKDB), QStringList{target} + args);
            // The build counts as successful only when it finishes within 60 seconds, exits
            // normally and returns 0; a timeout or crash is a failure.
            return mkdb.waitForFinished(60000) && mkdb.exitStatus() == QProcess::NormalExit && mkdb.exitCode() == 0;
        };
        QVERIFY(build(out));
        {
            QSqlDatabase db = openDb(QStringLiteral("reconstruido"), out);
            QVERIFY(db.open());
            // ORDER BY 1 sorts by the joined text, so "C001" comes before "P001"; both configured
            // rows must survive the rebuild.
            QCOMPARE(column(db, QStringLiteral("SELECT Codigo_Lrf || ' ' || Pasta_Dados FROM OrgaosCad ORDER BY 1")),
                     (QStringList{"C001 20001", "P001 10001"}));
            // The removed row returns with the abbreviation that the new text gives it.
            QCOMPARE(column(db, QStringLiteral("SELECT Sigla_Lrf FROM Orgaos WHERE Codigo = '10002'")), QStringList{"P002"});
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("reconstruido"));

        // The target does not exist yet, so the build writes the database from the text alone.
        const QString novo = dir.filePath(QStringLiteral("novo.mdb"));
        QVERIFY(build(novo));
        {
            QSqlDatabase db = openDb(QStringLiteral("novo"), novo);
            QVERIFY(db.open());
            // count(*) comes back as text through column(), hence the string "0".
            QCOMPARE(column(db, QStringLiteral("SELECT count(*) FROM OrgaosCad")), QStringList{"0"});
            QVERIFY(column(db, QStringLiteral("SELECT count(*) FROM Orgaos")).first().toInt() > 0);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("novo"));
    }

    void federativeUnits()
    {
        QStringList units;
        for (std::string_view u : unidadesFederacao)
            units << qs(u);
        // The list must hold 28 entries, already in sorted order, with no repeats; the QSet size
        // catches duplicates that sorting would hide.
        QCOMPARE(units.size(), 28);
        QStringList sorted = units;
        sorted.sort();
        QCOMPARE(units, sorted);
        QVERIFY(units.contains("QZ") && units.contains("SP") && units.contains("DF"));
        QCOMPARE(QSet<QString>(units.begin(), units.end()).size(), 28);
    }
};

// Creates a QCoreApplication rather than a GUI one and runs each private slot in declaration
// order, with every "_data" slot supplying the rows of the test of the same name.
QTEST_GUILESS_MAIN(TestSchema)
#include "test_schema.moc"
