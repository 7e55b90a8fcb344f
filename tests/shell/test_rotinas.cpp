// Shared routines: conversions, key filters, dates, CPF/CNPJ, periods, log, combos, lookups.
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "Failure.h"
#include "KeyFilters.h"
#include "Messages.h"
#include "Rotinas.h"
#include "ShellTests.h"
#include "TestMain.h"
#include "State.h"

#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

using namespace kova;

namespace {
// Pins the clock to 15/03/2004 14:07:33, so the date fallback of ValidaData and the stamp of
// LinhaLog can be compared exactly; each test that calls it puts the real clock back with
// setClock({}) before it ends.
void fixClock() { setClock([] { return QDateTime(QDate(2004, 3, 15), QTime(14, 7, 33)); }); }
} // namespace

// Amounts come back as a raw integer of ten-thousandths: "1.234,56" is 1234.56 × 10000 = 12345600.
// A point is always a thousands separator, so "12.50" reads as 1250 and gives 12500000. A minus
// sign counts at either end. Rows marked erro give 0 and one message.
void TestRotinas::converteValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<qlonglong>("raw");
    QTest::addColumn<bool>("erro");
    QTest::newRow("empty") << "" << 0LL << false;
    QTest::newRow("blank") << "   " << 0LL << false;
    QTest::newRow("grouped") << "1.234,56" << 12345600LL << false;
    QTest::newRow("minus first") << "-1.234,56" << -12345600LL << false;
    QTest::newRow("minus last") << "1.234,56-" << -12345600LL << false;
    QTest::newRow("currency sign") << "R$ 12,30" << 123000LL << false;
    QTest::newRow("point as thousands") << "12.50" << 12500000LL << false;
    QTest::newRow("two commas") << "1,2,3" << 0LL << true;
    QTest::newRow("no digit") << "abc" << 0LL << true;
}

void TestRotinas::converteValor()
{
    QFETCH(QString, texto);
    QFETCH(qlonglong, raw);
    QFETCH(bool, erro);
    // The recorder keeps every message shown while it lives, so the count below covers only this
    // conversion.
    MessageRecorder rec;
    QCOMPARE(ConverteValor(texto).raw(), raw);
    QCOMPARE(rec.shown().size(), erro ? 1 : 0);
    if (erro) {
        QCOMPARE(rec.shown()[0].title, QStringLiteral("Erro"));
        QCOMPARE(rec.shown()[0].icon, MsgIcon::Warning);
    }
}

// The output has thousands points and exactly two decimals. An empty string stays empty with no
// message, while text that is not an amount gives "0,00" plus one message.
void TestRotinas::formataValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<bool>("erro");
    QTest::newRow("empty") << "" << "" << false;
    QTest::newRow("zero") << "0" << "0,00" << false;
    QTest::newRow("one decimal") << "1234,5" << "1.234,50" << false;
    QTest::newRow("negative") << "-3" << "-3,00" << false;
    QTest::newRow("already formatted") << "1.234.567,89" << "1.234.567,89" << false;
    QTest::newRow("not an amount") << "abc" << "0,00" << true;
}

void TestRotinas::formataValor()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QFETCH(bool, erro);
    MessageRecorder rec;
    QCOMPARE(FormataValor(texto), esperado);
    QCOMPARE(rec.shown().size(), erro ? 1 : 0);
    // The message starts with the fixed prefix and goes on with the rejected source text.
    if (erro) QVERIFY(rec.lastText().startsWith(QStringLiteral("Valor Inválido.\nOrigem.: ")));
}

// Each row gives the box text, a caret or selection, the key, and the text expected after the
// key's returned code is inserted. A comma with no digit before it becomes "0,", and a comma that
// would leave more than two decimals is refused.
void TestRotinas::validaTeclaValor_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("selStart");
    QTest::addColumn<int>("selLen");
    QTest::addColumn<QString>("tecla");
    QTest::addColumn<QString>("depois");
    // Comma rules.
    QTest::newRow("comma in empty box") << "" << 0 << 0 << "," << "0,";
    QTest::newRow("comma over whole selection") << "123" << 0 << 3 << "," << "0,";
    QTest::newRow("comma after 0,") << "0," << 2 << 0 << "," << "0,";
    QTest::newRow("comma before short number") << "12" << 0 << 0 << "," << "0,12";
    QTest::newRow("comma after short number") << "12" << 2 << 0 << "," << "12,";
    QTest::newRow("comma inside short number") << "12" << 1 << 0 << "," << "1,2";
    QTest::newRow("comma at end of long number") << "1234" << 4 << 0 << "," << "1234,";
    QTest::newRow("comma leaving two decimals") << "1234" << 2 << 0 << "," << "12,34";
    // A comma after the first digit of "1234" would leave "234", three decimals, so the text stays
    // unchanged.
    QTest::newRow("comma leaving three decimals") << "1234" << 1 << 0 << "," << "1234";
    QTest::newRow("second comma refused") << "12,34" << 5 << 0 << "," << "12,34";
    // The selection "2," holds the existing comma, so typing a comma over it is no second comma:
    // "1" + "," + "34".
    QTest::newRow("comma over selected comma") << "12,34" << 1 << 2 << "," << "1,34";
    QTest::newRow("comma over selected comma at start") << "1,34" << 0 << 2 << "," << "0,34";
    // Digit rules.
    QTest::newRow("third decimal refused") << "12,34" << 5 << 0 << "5" << "12,34";
    // The limit binds only after the comma: a digit typed before the comma is accepted even when
    // two decimals already follow it.
    QTest::newRow("digit before comma kept") << "12,34" << 0 << 0 << "5" << "512,34";
    QTest::newRow("second decimal kept") << "12,3" << 4 << 0 << "4" << "12,34";
    // Selecting "34" and typing "5" replaces both decimals, so the limit counts the text as it
    // will be after the selection is gone.
    QTest::newRow("digit over selected decimals") << "12,34" << 3 << 2 << "5" << "12,5";
    // Every other key.
    QTest::newRow("minus refused") << "12" << 2 << 0 << "-" << "12";
    QTest::newRow("point refused") << "12" << 2 << 0 << "." << "12";
    QTest::newRow("letter refused") << "12" << 2 << 0 << "a" << "12";
    QTest::newRow("apostrophe refused") << "12" << 2 << 0 << "'" << "12";
}

// Calls the filter directly rather than through key events: a nonzero return is inserted as if
// typed, and zero means the key was swallowed.
void TestRotinas::validaTeclaValor()
{
    QFETCH(QString, texto);
    QFETCH(int, selStart);
    QFETCH(int, selLen);
    QFETCH(QString, tecla);
    QFETCH(QString, depois);
    QLineEdit e;
    e.setText(texto);
    // A zero length means no selection, only the caret at selStart.
    if (selLen)
        e.setSelection(selStart, selLen);
    else
        e.setCursorPosition(selStart);
    // The rows that refuse a third decimal are checked with 2 as the last argument.
    const int k = ValidaTeclaValor(tecla.front().unicode(), &e, 2);
    if (k) e.insert(QString(QChar(k)));
    QCOMPARE(e.text(), depois);
    // Backspace (8) is expected back unchanged whatever the box now holds.
    QCOMPARE(ValidaTeclaValor(8, &e, 2), 8);
}

void TestRotinas::simpleKeyFilters()
{
    // Each case pairs a filter with an input key and its expected return; 0 means refused.
    // ValidaTeclaDecimal turns '.' into ',', and the control codes 8, 127 and 13 pass through
    // unchanged.
    struct Caso { int (*f)(int); int in; int out; };
    const Caso casos[] = {
        {BloqueiaApostrofo, '\'', 0}, {BloqueiaApostrofo, 'a', 'a'},
        {ValidaTeclaNumero, '5', '5'}, {ValidaTeclaNumero, '-', 0}, {ValidaTeclaNumero, 8, 8}, {ValidaTeclaNumero, 127, 127},
        {ValidaTeclaNumeroTraco, '-', '-'}, {ValidaTeclaNumeroTraco, '/', '/'}, {ValidaTeclaNumeroTraco, 'x', 0},
        {ValidaTeclaDecimal, '.', ','}, {ValidaTeclaDecimal, ',', ','}, {ValidaTeclaDecimal, '7', '7'},
        {ValidaTeclaDecimal, 'a', 0}, {ValidaTeclaDecimal, '\'', 0}, {ValidaTeclaDecimal, 13, 13},
    };
    for (const Caso &c : casos) QCOMPARE(c.f(c.in), c.out);
    // CompletaData adds the slash after a two-digit day and after the month, and returns a null
    // string when there is nothing to complete.
    QCOMPARE(CompletaData("12"), QStringLiteral("12/"));
    QCOMPARE(CompletaData("12/05"), QStringLiteral("12/05/"));
    QCOMPARE(CompletaData("1"), QString());
}

// Unlike the direct calls above, these go through real key events on an installed filter. In the
// Valor case ",505" becomes "0," then "0,5", then "0,50", and the last "5" is refused as a third
// decimal.
void TestRotinas::keyFilterOnLineEdit()
{
    QLineEdit dec;
    instalaFiltroTecla(&dec, FiltroTecla::Decimal);
    QTest::keyClicks(&dec, "12.5a'");
    QCOMPARE(dec.text(), QStringLiteral("12,5"));
    QLineEdit valor;
    instalaFiltroTecla(&valor, FiltroTecla::Valor);
    QTest::keyClicks(&valor, ",505");
    QCOMPARE(valor.text(), QStringLiteral("0,50"));
    QLineEdit nome;
    instalaFiltroTecla(&nome, FiltroTecla::Apostrofo);
    QTest::keyClicks(&nome, "d'Oeste");
    QCOMPARE(nome.text(), QStringLiteral("dOeste"));
}

// A box that selects its text on entry. The keys that come back to it without its having been
// left (a menu closed, another window closed: the platform tells it with a lent reason, and may
// never have told it they went) are no entry: "12" typed before stays, not selected, with the
// caret after it. A box left and entered again selects its text, whatever brings the keys back.
void TestRotinas::boxKeepsItsTypingWhenTheKeysComeBack_data()
{
    // The sign of each entry chooses FocusIn or FocusOut, and its absolute value is the
    // Qt::FocusReason.
    QTest::addColumn<QList<int>>("foco"); // focus events after the typing: +reason in, -reason out
    QTest::addColumn<bool>("selecionada");
    QTest::newRow("menu closed, its going unheard") << QList<int>{+Qt::PopupFocusReason} << false;
    QTest::newRow("window over it, both heard") << QList<int>{-Qt::ActiveWindowFocusReason, +Qt::ActiveWindowFocusReason} << false;
    QTest::newRow("menu bar, both heard") << QList<int>{-Qt::MenuBarFocusReason, +Qt::MenuBarFocusReason} << false;
    QTest::newRow("left by Tab, window activated") << QList<int>{-Qt::TabFocusReason, +Qt::ActiveWindowFocusReason} << true;
    QTest::newRow("left by Tab, entered by Tab") << QList<int>{-Qt::TabFocusReason, +Qt::BacktabFocusReason} << true;
}

// The focus events are sent straight to the box, so its own handling of them decides the result
// without any real change of focus.
void TestRotinas::boxKeepsItsTypingWhenTheKeysComeBack()
{
    QFETCH(QList<int>, foco);
    QFETCH(bool, selecionada);
    QWidget janela;
    auto *caixa = new QLineEdit(&janela);
    SelecionaAoEntrar(caixa);
    janela.show();
    QVERIFY(QTest::qWaitForWindowActive(&janela));
    // Entering with Tab selects the still empty text; the typing then leaves "12" with the caret
    // after it.
    caixa->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(caixa, QStringLiteral("12"));
    for (int f : std::as_const(foco)) {
        QFocusEvent e(f > 0 ? QEvent::FocusIn : QEvent::FocusOut, Qt::FocusReason(std::abs(f)));
        QCoreApplication::sendEvent(caixa, &e);
    }
    QCOMPARE(caixa->text(), QStringLiteral("12"));
    QCOMPARE(caixa->hasSelectedText(), selecionada);
    // The caret position is checked only when no selection is expected.
    if (!selecionada) QCOMPARE(caixa->cursorPosition(), 2);
}

// An invalid date is replaced by the pinned clock's date, 15/03/2004, and a message is shown. A
// two-digit year "04" reads as 2004, and a blank stays blank with no message.
void TestRotinas::datas_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("mensagem");
    QTest::newRow("blank") << "" << "" << "";
    QTest::newRow("valid") << "1/2/2004" << "01/02/2004" << "";
    QTest::newRow("two-digit year") << "05/03/04" << "05/03/2004" << "";
    QTest::newRow("before 1900") << "31/12/1899" << "15/03/2004" << "A Data não pode ser Antes de 1900.";
    QTest::newRow("no such day") << "32/01/2004" << "15/03/2004" << "Data Inválida.";
    QTest::newRow("not leap") << "29/02/2003" << "15/03/2004" << "Data Inválida.";
    QTest::newRow("text") << "amanhã" << "15/03/2004" << "Data Inválida.";
}

void TestRotinas::datas()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QFETCH(QString, mensagem);
    fixClock();
    MessageRecorder rec;
    QCOMPARE(ValidaData(texto), esperado);
    QCOMPARE(rec.lastText(), mensagem);
    // With the real clock back, the screen and ISO conversions are checked both ways; an empty
    // screen date gives a null QDate.
    setClock({});
    QCOMPARE(DataParaTela(QStringLiteral("2004-03-05")), QStringLiteral("05/03/2004"));
    QCOMPARE(TelaParaData(QStringLiteral("05/03/2004")).toString(), QStringLiteral("2004-03-05"));
    QVERIFY(TelaParaData(QStringLiteral("")).isNull());
}

// Only eleven bare digits with correct check digits pass. A masked form and strings of one
// repeated digit are refused.
void TestRotinas::cpf_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("valido");
    QTest::newRow("valid") << "52998224725" << true;
    QTest::newRow("valid second") << "11144477735" << true;
    QTest::newRow("wrong check digit") << "52998224726" << false;
    QTest::newRow("all zeros") << "00000000000" << false;
    QTest::newRow("all equal") << "11111111111" << false;
    QTest::newRow("ten digits") << "5299822472" << false;
    QTest::newRow("masked") << "529.982.247-25" << false;
    QTest::newRow("letter in check") << "529982247a5" << false;
}

void TestRotinas::cpf()
{
    QFETCH(QString, texto);
    QFETCH(bool, valido);
    QCOMPARE(ValidaCPF(texto), valido);
}

// On success ValidaCNPJ returns the two check digits; every failure gives an empty string.
void TestRotinas::cnpj_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("digitos");
    QTest::newRow("valid") << "11222333000181" << "81";
    QTest::newRow("valid 2") << "04252011000110" << "10";
    QTest::newRow("wrong check digit") << "11222333000182" << "";
    QTest::newRow("all zeros") << "00000000000000" << "";
    QTest::newRow("all equal") << "11111111111111" << "";
    QTest::newRow("thirteen digits") << "1122233300018" << "";
    QTest::newRow("masked") << "11.222.333/0001-81" << "";
    QTest::newRow("letters") << "1122233300018a" << "";
}

void TestRotinas::cnpj()
{
    QFETCH(QString, texto);
    QFETCH(QString, digitos);
    QCOMPARE(ValidaCNPJ(texto), digitos);
}

void TestRotinas::formataCpfCnpj_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("modo");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("mask cpf") << "52998224725" << 1 << "529.982.247-25";
    QTest::newRow("mask cnpj") << "11222333000181" << 1 << "11.222.333/0001-81";
    QTest::newRow("unmask cpf") << "529.982.247-25" << 0 << "52998224725";
    QTest::newRow("unmask cnpj") << "11.222.333/0001-81" << 0 << "11222333000181";
    // A bare 14-digit CNPJ has the length of a masked CPF, so unmasking cuts it at the CPF mask
    // positions: "112" + "233" + "000" + "81".
    QTest::newRow("unmask bare cnpj reads as cpf") << "11222333000181" << 0 << "11223300081";
    // A length that fits neither document gives an empty string.
    QTest::newRow("other length") << "123" << 1 << "";
}

void TestRotinas::formataCpfCnpj()
{
    QFETCH(QString, texto);
    QFETCH(int, modo);
    QFETCH(QString, esperado);
    QCOMPARE(FormataCpfCnpj(texto, modo), esperado);
}

// Periods are YYYYBB. BimParaTela moves the bimester to the front, and BimAnterior of bimester 01
// gives an empty string instead of the last bimester of the year before.
void TestRotinas::periodos()
{
    QCOMPARE(BimParaTela("200403"), QStringLiteral("032004"));
    QCOMPARE(FormataPeriodo("200406"), QStringLiteral("06/2004"));
    QCOMPARE(BimAnterior("200403"), QStringLiteral("200402"));
    QCOMPARE(BimAnterior("200401"), QString());
}

// The log line carries minutes only (the pinned 33 seconds are dropped) and ends in CR LF.
void TestRotinas::linhaLogWithFixedClock()
{
    fixClock();
    QCOMPARE(LinhaLog("receita.txt", "101 - Código inválido"),
             QStringLiteral("[15/03/2004 14:07] - Arquivo : receita.txt - Erro : 101 - Código inválido\r\n"));
    setClock({});
}

// With 0 the text is matched against the code before " - ", and with 1 against the name after it.
// No match clears the choice to -1, as does an empty text.
void TestRotinas::combos()
{
    QComboBox c;
    c.addItem("01 - Um", 1);
    c.addItem("03 - Três", 3);
    PosicionaCombo(&c, "03", 0);
    QCOMPARE(c.currentIndex(), 1);
    PosicionaCombo(&c, "Um", 1);
    QCOMPARE(c.currentIndex(), 0);
    PosicionaCombo(&c, "um", 1); // case-sensitive
    QCOMPARE(c.currentIndex(), -1);
    PosicionaCombo(&c, "", 0);
    QCOMPARE(c.currentIndex(), -1);
}

// A missing file is refused, and the message names it. The document opener is then swapped for
// lambdas that record their arguments, so nothing outside the test is launched.
void TestRotinas::abreDocumento()
{
    QTemporaryDir dir;
    MessageRecorder rec;
    QVERIFY(!AbreDocumento(dir.filePath("Manual.doc"), true));
    QVERIFY(rec.lastText().contains("Manual.doc"));
    QFile f(dir.filePath("Layout.doc"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    bool readOnly = false;
    QString opened;
    setDocumentOpener([&](const QString &p, bool ro) { opened = p; readOnly = ro; return true; });
    QVERIFY(AbreDocumento(dir.filePath("Layout.doc"), true));
    QCOMPARE(opened, dir.filePath("Layout.doc"));
    QVERIFY(readOnly);
    setDocumentOpener([](const QString &, bool) { return false; });
    // No application for it: the document and its folder are named, to open it by other means.
    QVERIFY(!AbreDocumento(dir.filePath("Layout.doc"), false));
    QVERIFY2(rec.lastText().startsWith("Nenhum aplicativo pôde abrir o documento 'Layout.doc'.") &&
                 rec.lastText().contains(QDir::toNativeSeparators(QFileInfo(dir.path()).absoluteFilePath())),
             qPrintable(rec.lastText()));
    QCOMPARE(rec.shown().last().icon, MsgIcon::Warning);
    // Leaves an opener that reports success in place once the test ends.
    setDocumentOpener([](const QString &, bool) { return true; });
}

// Each database test gets a fresh installation with one body added and opened, so the rows
// inserted by one test never reach another.
void TestRotinasBanco::init()
{
    inst = std::make_unique<test::Installation>();
    QVERIFY(inst->ok());
    inst->addBody();
    QVERIFY(inst->openBody());
}

void TestRotinasBanco::cleanup() { inst.reset(); }

// sel picks the column summed over codes starting with prefixo: 1 ValorPrevistoInicial, 2
// ValorPrevistoAtualizado, 3 ValorRealizadoBimestre, 4 ValorRealizadoExercicio. For 200401, prefix
// "11" and sel 1 this gives 1000000 + 500000 = 1500000.
void TestRotinasBanco::somaReceita()
{
    const char *ins = "INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial, "
                      "ValorPrevistoAtualizado, ValorRealizadoBimestre, ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)";
    QVERIFY(execSql(dbOrgao(), ins, {"200401", "11120200", 1000000, 2000000, 300000, 300000}));
    QVERIFY(execSql(dbOrgao(), ins, {"200401", "11130500", 500000, 500000, 100000, 100000}));
    QVERIFY(execSql(dbOrgao(), ins, {"200401", "17210102", 7000000, 7000000, 70000, 70000}));
    QVERIFY(execSql(dbOrgao(), ins, {"200402", "11120200", 1000000, 2000000, 400000, 700000}));
    // Two amounts in range whose sum is not.
    QVERIFY(execSql(dbOrgao(), ins, {"200403", "11120200", 0, 0, 5000000000000000000LL, 0}));
    QVERIFY(execSql(dbOrgao(), ins, {"200403", "11130500", 0, 0, 5000000000000000000LL, 0}));
    struct Caso { const char *bim; const char *prefixo; int sel; qlonglong raw; };
    const Caso casos[] = {
        {"200401", "11", 1, 1500000}, {"200401", "11", 2, 2500000}, {"200401", "11", 3, 400000},
        {"200401", "111", 4, 400000}, {"200402", "11", 4, 700000}, {"200401", "1", 3, 470000},
        {"200401", "19", 1, 0}, {"200401", "11", 5, 0}, {"200403", "11", 1, 0}, {"200404", "11", 1, 0},
        {"200403", "1112", 3, 5000000000000000000LL}, {"200403", "11", 3, Money::invalid().raw()},
    };
    for (const Caso &c : casos) {
        Money soma;
        QVERIFY2(SomaReceita(c.bim, c.prefixo, c.sel, &soma), qPrintable(Err().description));
        QCOMPARE(soma.raw(), c.raw);
    }
}

// The failed statement leaves a failure record, and MostraErro builds four lines from it: the
// given text, its origin, a nonzero number, and a description naming the missing table.
void TestRotinasBanco::mostraErroShowsFailureRecord()
{
    MessageRecorder rec;
    QVERIFY(!execSql(dbOrgao(), "INSERT INTO tabelaQueNaoExiste VALUES (1)"));
    MostraErro("Erro na Atualização.");
    QCOMPARE(rec.shown().size(), 1);
    const ShownMessage m = rec.shown()[0];
    QCOMPARE(m.title, QStringLiteral("Mensagem do Sistema"));
    QCOMPARE(m.icon, MsgIcon::Critical);
    const QStringList lines = m.text.split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines[0], QStringLiteral("Erro na Atualização."));
    QCOMPARE(lines[1], QStringLiteral("Origem.: SQLite"));
    QVERIFY(lines[2].startsWith(QStringLiteral("Número.: ")) && lines[2] != QStringLiteral("Número.: 0"));
    QCOMPARE(lines[3], QStringLiteral("Descrição.: A tabela 'tabelaQueNaoExiste' não existe no banco de dados."));
    // A plain message uses the same title but the information icon.
    MostraMensagem("Valores gravados com sucesso!");
    QCOMPARE(rec.shown()[1].icon, MsgIcon::Information);
    QCOMPARE(rec.shown()[1].title, QStringLiteral("Mensagem do Sistema"));
}

KOVA_TEST_CLASS(TestRotinas)
KOVA_TEST_CLASS(TestRotinasBanco)
