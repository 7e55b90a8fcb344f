// The DataGrid's row cache: every value comes back of the type and value it went in with,
// through the fill (sharing a text with the row above), the edits, a removed row and a changed
// count of columns; and a query read straight from the SQLite statement gives the cells that
// the column conversions give for the same values read through the driver.
#include "DataGrid.h"
#include "DataGridCache.h"
#include "Money.h"
#include "TestMain.h"

#include <QDate>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <algorithm>
#include <numeric>

using namespace kova;

namespace {

// The same type, value and nullness (a null text is not an empty one).
bool igual(const QVariant &a, const QVariant &b)
{
    // Validity, type and nullness are checked before the values, so an invalid cell never equals a
    // typed null and a qlonglong never equals an int that holds the same number.
    if (a.isValid() != b.isValid() || a.metaType() != b.metaType() || a.isNull() != b.isNull()) return false;
    // A QVariant holding QString() reports isNull() false under Qt 6, so the null of the text
    // itself is compared here; without this line the "null text" and "empty text" rows could not
    // be told apart.
    if (a.metaType() == QMetaType::fromType<QString>() && a.toString().isNull() != b.toString().isNull()) return false;
    // Money values are unpacked and compared with Money's own operator== rather than through the
    // QVariant comparison used for the other types.
    if (a.metaType() == QMetaType::fromType<Money>()) return a.value<Money>() == b.value<Money>();
    return a == b;
}

// Builds the failure text as type name, value and a null mark; for example
// QVariant(qlonglong(-42)) shows as "qlonglong(-42)", and a typed null QString as "QString(,
// null)".
QString mostra(const QVariant &v)
{
    // An invalid QVariant has no type name, so "invalid" is printed instead of passing a null
    // pointer to fromLatin1.
    return QStringLiteral("%1(%2%3)").arg(QString::fromLatin1(v.typeName() ? v.typeName() : "invalid"), v.toString(),
                                          v.isNull() ? QStringLiteral(", null") : QString());
}

// An empty database in memory, opened, under the connection name given.
QSqlDatabase bancoNaMemoria(const QString &nome)
{
    // Each test gives its own connection name so that its removeDatabase call drops only that
    // connection.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
    // With ":memory:" each opened connection starts from an empty database of its own.
    db.setDatabaseName(QStringLiteral(":memory:"));
    // The result of open() is not returned; callers check isOpen() on the handle they get back.
    db.open();
    return db;
}

} // namespace

// Qt Test runs each private slot once per row that its matching _data slot adds with newRow.
class TestDataGridCache : public QObject {
    Q_OBJECT

private slots:
    void valuesComeBackAsTheyWent_data()
    {
        QTest::addColumn<QVariant>("valor");
        // A default QVariant, invalid, which must come back invalid and not as a typed null.
        QTest::newRow("no value") << QVariant();
        QTest::newRow("text") << QVariant(QStringLiteral("2004NE000123"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        // QString() is a null text; the cache must keep it apart from the empty text one row
        // above.
        QTest::newRow("null text") << QVariant(QString());
        // A QVariant of type QString that isNull() itself reports as null, unlike the row above.
        QTest::newRow("typed null (the driver's NULL)") << QVariant(QMetaType::fromType<QString>());
        QTest::newRow("accented text") << QVariant(QStringLiteral("Credor número 1 Ltda"));
        QTest::newRow("text beyond Latin-1") << QVariant(QStringLiteral("Preço em € — 2004"));
        QTest::newRow("text longer than a piece of the pool") << QVariant(QString(70000, QLatin1Char('x')));
        // U+20AC takes two bytes in UTF-16 and three in UTF-8, so 40000 of them make 80000 or
        // 120000 bytes depending on the encoding.
        QTest::newRow("wide text longer than half a piece") << QVariant(QString(40000, QChar(0x20AC)));
        QTest::newRow("integer") << QVariant(qlonglong(-42));
        // 1 << 62 is 4611686018427387904, a value that needs 63 bits.
        QTest::newRow("integer beyond 60 bits") << QVariant(qlonglong(1) << 62);
        QTest::newRow("smallest integer") << QVariant(std::numeric_limits<qlonglong>::min());
        QTest::newRow("amount") << QVariant::fromValue(Money::fromCents(123456));
        QTest::newRow("negative amount") << QVariant::fromValue(Money::fromCents(-1));
        // Built from the largest raw qint64, so the amount uses every bit below the sign.
        QTest::newRow("amount beyond 60 bits") << QVariant::fromValue(Money::fromRaw(std::numeric_limits<qint64>::max()));
        QTest::newRow("int") << QVariant(7);
        QTest::newRow("double") << QVariant(1.5);
        QTest::newRow("date") << QVariant(QDate(2004, 3, 1));
    }
    void valuesComeBackAsTheyWent()
    {
        QFETCH(QVariant, valor);
        DataGridCache c;
        // Three columns; column 2 is left empty during the fill and is only written by set further
        // down.
        c.reset(3);
        // Filled: the value under the same value (shared) and under another.
        c.appendNullRow();
        // Row 0 gets the value in column 1, and row 1 repeats it in the same column, so the second
        // put meets an equal value directly above it.
        c.put(0, 1, valor);
        c.appendNullRow();
        c.put(1, 1, valor);
        c.put(1, 0, QStringLiteral("outro"));
        c.appendNullRow();
        // Row 2 has the value in column 0, under the "outro" of row 1, so this put meets a
        // different value above it.
        c.put(2, 0, valor);
        for (int r = 0; r < 3; ++r)
            for (int col = 0; col < 2; ++col) {
                // Traced: cells (0,1), (1,1) and (2,0) expect the value, (1,0) expects "outro",
                // and (0,0) and (2,1) expect an invalid QVariant; column 2 is not checked by this
                // loop.
                const QVariant esperado = (r < 2 && col == 1) || (r == 2 && col == 0) ? valor
                                          : r == 1                                   ? QVariant(QStringLiteral("outro"))
                                                                                     : QVariant();
                QVERIFY2(igual(c.value(r, col), esperado), qPrintable(QStringLiteral("%1,%2: %3").arg(r).arg(col).arg(mostra(c.value(r, col)))));
            }
        // Written over, row by row, after a row is gone and a column added.
        c.set(0, 2, valor);
        // Removing row 1 moves the old row 2 up, so its column-0 value is now checked at (1,0).
        c.remove(1);
        // Widening to four columns must leave the new column 3 invalid in every existing row, as
        // checked for row 1 below.
        c.setColumnCount(4);
        // The appended row becomes row 2, so the count is 3 - 1 + 1 = 3.
        c.append(DataGridCache::Row{QStringLiteral("a"), valor, QVariant(), valor});
        QCOMPARE(c.rows(), 3);
        QVERIFY2(igual(c.value(0, 1), valor), qPrintable(mostra(c.value(0, 1))));
        QVERIFY2(igual(c.value(0, 2), valor), qPrintable(mostra(c.value(0, 2))));
        QVERIFY2(igual(c.value(1, 0), valor), qPrintable(mostra(c.value(1, 0))));
        QVERIFY(!c.value(1, 3).isValid());
        // row() returns all cells of a row at once, here four after the widening.
        const DataGridCache::Row ultima = c.row(2);
        QCOMPARE(ultima.size(), 4);
        QVERIFY2(igual(ultima[1], valor), qPrintable(mostra(ultima[1])));
        QVERIFY2(igual(ultima[3], valor), qPrintable(mostra(ultima[3])));
        QCOMPARE(ultima[0].toString(), QStringLiteral("a"));
    }

    // Texts shared with the row above stay right when the row above changes afterwards.
    void aSharedTextFollowsItsOwnRow()
    {
        DataGridCache c;
        c.reset(1);
        for (int r = 0; r < 3; ++r) {
            c.appendNullRow();
            // The same text in every row, so rows 1 and 2 each hold a text equal to the one in the
            // row above.
            c.put(r, 0, QStringLiteral("200402"));
        }
        // Only the middle row is changed; rows 0 and 2 must still read the old text, whatever
        // sharing the fill set up.
        c.set(1, 0, QStringLiteral("200401"));
        QCOMPARE(c.value(0, 0).toString(), QStringLiteral("200402"));
        QCOMPARE(c.value(1, 0).toString(), QStringLiteral("200401"));
        QCOMPARE(c.value(2, 0).toString(), QStringLiteral("200402"));
    }

    // A cache filled row by row far past its first room for cells and many pieces of its pool
    // keeps every cell, also after it is moved, a row is removed and a column added.
    void growingFillKeepsEveryCell_data()
    {
        QTest::addColumn<int>("linhas");
        QTest::newRow("one row") << 1;
        // The row counts 64 and 65 sit on either side of the boundary that the row name refers to;
        // 150000 rows of three cells make 450000 cells.
        QTest::newRow("the first block full") << 64;
        QTest::newRow("one row past it") << 65;
        QTest::newRow("past a large block") << 12000;
        QTest::newRow("a big register") << 150000;
    }
    void growingFillKeepsEveryCell()
    {
        QFETCH(int, linhas);
        // Every seventh row mixes Latin-1 letters with the dash U+2014, which lies outside
        // Latin-1, while the other rows are plain ASCII.
        const auto texto = [](int r) {
            return r % 7 == 0 ? QStringLiteral("Credor número %1 — ações").arg(r) : QStringLiteral("Credor %1 Ltda").arg(r);
        };
        DataGridCache c;
        c.reset(3);
        for (int r = 0; r < linhas; ++r) {
            c.appendNullRow();
            // Column 0 holds 3·r, so row 5 must read back 15.
            c.put(r, 0, QVariant(qlonglong(r) * 3));
            const QByteArray ascii = QByteArray("2004NE") + QByteArray::number(r);
            // The code is passed as raw bytes and their length, for example "2004NE12" with length
            // 8, without building a QString.
            c.putLatin1(r, 1, ascii.constData(), ascii.size());
            c.put(r, 2, texto(r));
        }
        // Moving the cache must keep every cell; from here on only the moved-to object is used.
        DataGridCache movido(std::move(c));
        // After removing row 0, index i holds what was put at r = i + 1, which the loop below
        // uses; with one row nothing is left to check.
        movido.remove(0);
        movido.setColumnCount(4);
        QCOMPARE(movido.rows(), linhas - 1);
        for (int r = 1; r < linhas; ++r) {
            const int i = r - 1;
            // All four columns are tested in one condition, and QFAIL reports only the first bad
            // row, so a large run does not produce one message per cell.
            if (movido.value(i, 0).toLongLong() != qlonglong(r) * 3 || movido.value(i, 1).toString() != QStringLiteral("2004NE%1").arg(r) ||
                movido.value(i, 2).toString() != texto(r) || movido.value(i, 3).isValid())
                QFAIL(qPrintable(QStringLiteral("row %1: %2 %3 %4").arg(r).arg(movido.value(i, 0).toLongLong())
                                     .arg(movido.value(i, 1).toString(), movido.value(i, 2).toString())));
        }
    }

    // A large cache made after another was dropped (its memory given back for reuse, not
    // cleared) holds its own cells only: nulls where nothing was put, the new texts where they were.
    void aCacheAfterADroppedOneHoldsOnlyItsOwnCells()
    {
        // 60000 rows of four cells, each with its own text, so the dropped cache has a lot of
        // memory to give back.
        constexpr int linhas = 60000;
        {
            DataGridCache antigo;
            antigo.reset(4);
            for (int r = 0; r < linhas; ++r) {
                antigo.appendNullRow();
                for (int c = 0; c < 4; ++c) antigo.put(r, c, QStringLiteral("velho %1 %2").arg(r).arg(c));
            }
            std::vector<int> inversa(linhas);
            // Filling through reverse iterators counts down, so for 3 rows inversa is {2, 1, 0},
            // and the permute turns the rows around.
            std::iota(inversa.rbegin(), inversa.rend(), 0);
            antigo.permute(inversa);
        }
        // Two rounds, so the second new cache is also built after a dropped one, namely the cache
        // of the first round.
        for (int vez = 0; vez < 2; ++vez) {
            DataGridCache novo;
            novo.reset(4);
            for (int r = 0; r < linhas; ++r) {
                novo.appendNullRow();
                // Only column 1 of every third row gets a text; every other cell is never written.
                if (r % 3 == 0) novo.put(r, 1, QStringLiteral("novo %1").arg(r));
            }
            for (int r = 0; r < linhas; ++r)
                for (int c = 0; c < 4; ++c) {
                    const bool posto = c == 1 && r % 3 == 0;
                    // A written cell must read its own new text; any other cell must be invalid,
                    // not an old text and not a typed null.
                    if (posto ? novo.value(r, c).toString() != QStringLiteral("novo %1").arg(r) : novo.value(r, c).isValid())
                        QFAIL(qPrintable(QStringLiteral("round %1, cell %2,%3: %4").arg(vez).arg(r).arg(c).arg(mostra(novo.value(r, c)))));
                }
        }
    }

    // Texts looked up by the row's code give each row what a LEFT JOIN on a NOCASE code gives:
    // ASCII letters without regard to case, every other character and a trailing blank as they
    // are; a NULL or missing code nothing, a NULL text nothing, an empty text an empty text;
    // also among thousands of codes and with a text longer than the lookup's pieces.
    void lookedUpTextsAsTheJoinGivesThem_data()
    {
        // The number of extra codes added to the catalogue beyond the hand-picked ones.
        QTest::addColumn<int>("outros");
        QTest::newRow("a few codes") << 0;
        QTest::newRow("among thousands") << 6000;
    }
    void lookedUpTextsAsTheJoinGivesThem()
    {
        QFETCH(int, outros);
        // junta is filled from the real LEFT JOIN and serves as the reference; procura reads the
        // codes alone and gets its texts from the lookup.
        DataGrid junta, procura;
        for (DataGrid *g : {&junta, &procura})
            for (GridFormat f : {GridFormat::Integer, GridFormat::Text, GridFormat::Text}) {
                DataGridColumn c;
                c.format = f;
                g->addColumn(c);
            }
        {
            QSqlDatabase db = bancoNaMemoria(QStringLiteral("textos"));
            QVERIFY(db.isOpen());
            QSqlQuery q(db);
            // SQLite's NOCASE folds only ASCII letters, so "É1" and "é1" stay different codes
            // while "CG1" matches "cg1".
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE cat (cod TEXT COLLATE NOCASE PRIMARY KEY, txt TEXT)")));
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE r (n INTEGER, cod TEXT COLLATE NOCASE)")));
            // The catalogue covers a trailing blank ("X "), a NULL text ("NT"), an empty text
            // ("VZ"), an empty code and an integer code, which the TEXT column stores as the text
            // "7".
            const QList<QPair<QVariant, QVariant>> catalogo = {
                {QStringLiteral("CG1"), QStringLiteral("Cargo um")}, {QStringLiteral("cg2"), QStringLiteral("Cargo dois")},
                {QStringLiteral("É1"), QStringLiteral("Acento")},    {QStringLiteral("X "), QStringLiteral("Com branco")},
                {QStringLiteral("NT"), QVariant()},                  {QStringLiteral("VZ"), QStringLiteral("")},
                {QStringLiteral("N1"), QStringLiteral("Nível ação")}, {QStringLiteral(""), QStringLiteral("Sem código")},
                {qlonglong(7), QStringLiteral("Sete")}};
            QList<QPair<QVariant, QVariant>> todos = catalogo;
            // Extra codes Cod0, Cod1 and so on; the middle one (Cod3000 when there are 6000) gets
            // a 70000-character text of 'ç'.
            for (int i = 0; i < outros; ++i)
                todos << QPair<QVariant, QVariant>(QStringLiteral("Cod%1").arg(i),
                                                   i == outros / 2 ? QString(70000, u'ç') : QStringLiteral("Descrição número %1").arg(i));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO cat VALUES (?, ?)")));
            for (const auto &[cod, txt] : todos) {
                q.addBindValue(cod);
                q.addBindValue(txt);
                QVERIFY(q.exec());
            }
            QVariantList codigos = {QStringLiteral("CG1"), QStringLiteral("cg1"), QStringLiteral("Cg2"), QStringLiteral("é1"),
                                    QStringLiteral("É1"),  QStringLiteral("X"),   QStringLiteral("X "),  QVariant(),
                                    QStringLiteral("NT"),  QStringLiteral("vz"),  QStringLiteral("ZZ"),  QStringLiteral(""),
                                    QStringLiteral("n1"),  QStringLiteral("N1"),  QStringLiteral(" N1"), qlonglong(7),
                                    QStringLiteral("7")};
            // Every seventh extra code is asked for in capitals, which NOCASE still matches, and
            // with a trailing "x", which matches nothing.
            for (int i = 0; i < outros; i += 7) codigos << QStringLiteral("COD%1").arg(i) << QStringLiteral("cod%1x").arg(i);
            // The lowercase form of the middle code, so one row must receive the 70000-character
            // text.
            if (outros > 0) codigos << QStringLiteral("cod%1").arg(outros / 2);
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO r VALUES (?, ?)")));
            for (int i = 0; i < 3 * codigos.size(); ++i) {
                // The codes in turn, each also twice in a row (a text shared with the row above).
                q.addBindValue(i);
                // For i = 0 to 8 the picked indices are 0, 1, 0, 2, 1, 2, 2, 3, 2, so code 2 lands
                // on rows 5 and 6 one after the other; 3·size rows reach every code before the
                // modulo wraps.
                q.addBindValue(codigos[(i / 3 + i % 2) % codigos.size()]);
                QVERIFY(q.exec());
            }
            QSqlQuery s(db);
            // ORDER BY r.n keeps the insertion order, so row r of both grids comes from the same
            // row of table r.
            QVERIFY(s.exec(QStringLiteral("SELECT r.n, r.cod, cat.txt FROM r LEFT JOIN cat ON cat.cod = r.cod ORDER BY r.n")));
            QVERIFY(junta.fillFromQuery(s, false));
            // The lookup writes into column 2, using the code in column 1 as the key.
            DataGrid::FillLookup textos;
            textos.column = 2;
            textos.keyColumn = 1;
            // The whole catalogue is read, including the codes that no row asks for.
            QVERIFY(s.exec(QStringLiteral("SELECT cod, txt FROM cat")));
            QVERIFY(DataGrid::readLookup(s, textos));
            // The third column is a NULL placeholder that the lookup fills while the rows are
            // read.
            QVERIFY(s.exec(QStringLiteral("SELECT r.n, r.cod, NULL FROM r ORDER BY r.n")));
            QVERIFY(procura.fillFromQuery(s, false, {textos}));
        }
        // Called after the block has ended, when the QSqlDatabase and QSqlQuery objects of this
        // connection no longer exist.
        QSqlDatabase::removeDatabase(QStringLiteral("textos"));
        QCOMPARE(procura.rowCount(), junta.rowCount());
        // Guards against an empty pair of grids passing the cell loop without checking anything.
        QVERIFY(junta.rowCount() > 0);
        for (int r = 0; r < junta.rowCount(); ++r)
            for (int c = 0; c < 3; ++c)
                QVERIFY2(igual(procura.value(r, c), junta.value(r, c)),
                         qPrintable(QStringLiteral("%1,%2 (code %3): %4 != %5")
                                        .arg(r).arg(c).arg(mostra(junta.value(r, 1)), mostra(procura.value(r, c)), mostra(junta.value(r, c)))));
    }

    // The order of a column: texts as QString::compare without regard to case, amounts as
    // Money::fromVariant reads them; equal cells keep their order; the rows follow whole.
    void sortedOrderAsTheComparisonsOrder_data()
    {
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<bool>("amounts");
        // Holds texts that case-insensitive comparison treats in special ways, plus null, invalid
        // and an integer; "10" sorts before "9" because they compare as text.
        const QVariantList textos = {QStringLiteral("bruno"), QStringLiteral("Ana"), QStringLiteral("ANA"), QStringLiteral("ábaco"),
                                     QStringLiteral("Zé"), QStringLiteral("straße"), QStringLiteral("STRASSE"), QStringLiteral("µ"),
                                     QStringLiteral("Μ"), QString::fromUtf8("\xF0\x9F\x98\x80"), QString(QChar(0xFF21)),
                                     QStringLiteral(""), QString(), QVariant(), QStringLiteral("ana"), QStringLiteral("10"),
                                     QStringLiteral("9"), QVariant(qlonglong(5)), QStringLiteral("Ação")};
        QTest::newRow("texts") << textos << false;
        // Within Latin-1 once folded; long texts that share their first bytes, a text that
        // begins another, and texts that hold a NUL.
        QTest::newRow("Latin-1 texts") << QVariantList{QStringLiteral("Credor número 10 Ltda"), QStringLiteral("credor número 1 ltda"),
                                                       QStringLiteral("CREDOR NÚMERO 1"), QStringLiteral("Credor número 1 Ltda"),
                                                       QStringLiteral("Credor"), QStringLiteral("abcdefgh"), QStringLiteral("ABCDEFGHIJ"),
                                                       QStringLiteral("ab"), QString(QStringLiteral("ab")) + QChar(0),
                                                       QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b"), QStringLiteral("a"),
                                                       QString(), QStringLiteral("ÿ"), QStringLiteral("Ÿ"), QStringLiteral("z")}
                                       << false;
        // Amounts mixed with texts, an integer, null and invalid cells, all read through
        // Money::fromVariant; the two 500-cent cells test that equal values keep their order.
        QTest::newRow("amounts") << QVariantList{QVariant::fromValue(Money::fromCents(500)), QVariant::fromValue(Money::fromCents(-1)),
                                                 QVariant(), QStringLiteral("1.234,56"), QVariant(qlonglong(90000)),
                                                 QVariant::fromValue(Money::fromCents(0)), QStringLiteral("não é valor"),
                                                 QVariant::fromValue(Money::fromCents(500)), QString(), QStringLiteral("-2,00")}
                                 << true;
    }
    void sortedOrderAsTheComparisonsOrder()
    {
        QFETCH(QVariantList, cells);
        QFETCH(bool, amounts);
        DataGridCache c;
        c.reset(2);
        for (int r = 0; r < cells.size(); ++r) {
            c.appendNullRow();
            c.put(r, 0, cells[r]);
            // Column 1 holds each row's original index, so the rows can be followed after the
            // permute.
            c.put(r, 1, QVariant(qlonglong(r)));
        }
        for (const bool desc : {false, true}) {
            // The comparison a row sort made before, over whole rows.
            std::vector<int> esperada(size_t(cells.size()));
            std::iota(esperada.begin(), esperada.end(), 0);
            // stable_sort keeps equal cells in index order, and desc flips the test rather than
            // reversing the result, so ties stay in ascending index order even in a descending
            // sort.
            std::stable_sort(esperada.begin(), esperada.end(), [&](int a, int b) {
                int cmp = 0;
                if (amounts) {
                    const Money x = Money::fromVariant(cells[a]), y = Money::fromVariant(cells[b]);
                    cmp = x < y ? -1 : (y < x ? 1 : 0);
                } else {
                    cmp = QString::compare(cells[a].toString(), cells[b].toString(), Qt::CaseInsensitive);
                }
                return desc ? cmp > 0 : cmp < 0;
            });
            const std::vector<int> ordem =
                c.sortedOrder(0, amounts ? DataGridCache::Compare::Amount : DataGridCache::Compare::Text, desc);
            QCOMPARE(ordem, esperada);
        }
        const std::vector<int> ordem = c.sortedOrder(0, amounts ? DataGridCache::Compare::Amount : DataGridCache::Compare::Text, true);
        // Row r after the permute must be the old row ordem[r], with both of its columns, as the
        // loop checks.
        c.permute(ordem);
        for (int r = 0; r < cells.size(); ++r) {
            const int de = ordem[size_t(r)];
            QCOMPARE(c.value(r, 1).toLongLong(), qlonglong(de));
            QVERIFY2(igual(c.value(r, 0), cells[de]), qPrintable(mostra(c.value(r, 0))));
        }
    }

    // Each kind of stored value in each kind of column: the grid read from the statement holds
    // what the column's conversion makes of the value the driver gives.
    void queryReadAsTheDriverReadsIt_data()
    {
        QTest::addColumn<int>("linhas");
        // With no row, both grids must come out empty from an empty table.
        QTest::newRow("no row") << 0;
        QTest::newRow("one row") << 1;
        QTest::newRow("many rows") << 7;
    }
    void queryReadAsTheDriverReadsIt()
    {
        QFETCH(int, linhas);
        DataGrid lido, convertido;
        const auto colunas = [](DataGrid &g) {
            // Five formatted columns and one value-list column make the six columns a to f.
            for (GridFormat f : {GridFormat::Text, GridFormat::Date, GridFormat::Standard, GridFormat::Integer, GridFormat::Fixed}) {
                DataGridColumn c;
                c.format = f;
                g.addColumn(c);
            }
            DataGridColumn lista;
            lista.editKind = GridEditKind::ValueList;
            // A single list entry, so only a cell that reads as "1" has a matching entry.
            lista.valueList = {{QStringLiteral("1"), QStringLiteral("Um")}};
            g.addColumn(lista);
        };
        colunas(lido);
        colunas(convertido);
        const QVariantList valores = {QVariant(QStringLiteral("200402")), QVariant(QStringLiteral("número")),
                                      QVariant(QStringLiteral("2004-03-01T10:00")), QVariant(QStringLiteral("€uro")),
                                      QVariant(qlonglong(12345600)), QVariant(2.75), QVariant(QByteArray("bytes")),
                                      QVariant(QStringLiteral("1.234,56")), QVariant(QStringLiteral("")), QVariant(),
                                      QVariant(qlonglong(1) << 62)};
        {
            QSqlDatabase db = bancoNaMemoria(QStringLiteral("cache"));
            QVERIFY(db.isOpen());
            QSqlQuery q(db);
            // Columns without a declared type keep each bound value in its own storage class:
            // text, integer, real or blob.
            QVERIFY(q.exec(QStringLiteral("CREATE TABLE t (n INTEGER, a, b, c, d, e, f)")));
            QVERIFY(q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?, ?, ?)")));
            for (int r = 0; r < linhas; ++r) {
                q.addBindValue(r);
                // Every column meets every kind of value down the rows; row 1 repeats row 0.
                for (int c = 0; c < 6; ++c) q.addBindValue(valores[(std::max(r - 1, 0) + c) % valores.size()]);
                QVERIFY(q.exec());
            }
            QSqlQuery s(db);
            QVERIFY(s.exec(QStringLiteral("SELECT a, b, c, d, e, f FROM t ORDER BY n")));
            // The grid under test, filled straight from the statement.
            QVERIFY(lido.fillFromQuery(s, false));
            QVERIFY(s.exec(QStringLiteral("SELECT a, b, c, d, e, f FROM t ORDER BY n")));
            // The first pass only counts rows, so setRows can make one empty six-cell row for
            // each.
            QVector<DataGrid::Row> brutas;
            while (s.next()) brutas << DataGrid::Row(6);
            convertido.setRows(brutas);
            // The query is run again to read the rows from the start for the conversion pass.
            QVERIFY(s.exec(QStringLiteral("SELECT a, b, c, d, e, f FROM t ORDER BY n")));
            for (int r = 0; s.next(); ++r)
                for (int c = 0; c < 6; ++c)
                    if (!s.value(c).isNull()) convertido.setCachedValue(r, c, s.value(c));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("cache"));
        // Both grids must have exactly the number of inserted rows, zero included.
        QCOMPARE(lido.rowCount(), linhas);
        QCOMPARE(convertido.rowCount(), linhas);
        for (int r = 0; r < linhas; ++r)
            for (int c = 0; c < 6; ++c)
                QVERIFY2(igual(lido.value(r, c), convertido.value(r, c)),
                         qPrintable(QStringLiteral("%1,%2: %3 != %4").arg(r).arg(c).arg(mostra(lido.value(r, c)), mostra(convertido.value(r, c)))));
    }
};

KOVA_TEST_CLASS(TestDataGridCache)
#include "test_datagrid_cache.moc"
