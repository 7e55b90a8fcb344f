// Annex XIV through its real window: commitments with their payments and annulments, the
// balance and its rule, the key look-ups, the row-check order, the delete guards, documents and
// dates, a refused key that leaves the grid as the table, and reopening.
#include "RegistroTeste.h"
#include "CaixaReal.h"
#include "Empenhos.h"
#include "Principal.h"
#include "frmAnexo14.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>

using namespace kova;
using namespace kova::test;
using F = frmAnexo14;

namespace {

const QString kPagamentos = QStringLiteral("SELECT BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, Valor_Pago "
                                           "FROM tabAnexo14Pagamentos ORDER BY BimReferencia, Numero_Empenho, Numero_OBCheque");

QVariant reais(const char *valor) { return Money::parse(QString::fromLatin1(valor))->toVariant(); }

} // namespace

class TestAnexo14 : public RegistroTeste {
    Q_OBJECT
    F *w = nullptr;
    DataGrid *emp = nullptr, *pag = nullptr, *anu = nullptr;

    bool abreJanela()
    {
        w = abre<F>();
        if (!w) return false;
        emp = w->grade(F::Empenhos);
        pag = w->grade(F::Pagamentos);
        anu = w->grade(F::Anulacoes);
        return emp->objectName() == QLatin1String("GridAnexo") && pag->objectName() == QLatin1String("GridPagamentos") &&
               anu->objectName() == QLatin1String("GridAnulacoes");
    }
    static void empenho(const char *bim, const char *numero, const char *valor, const char *nome = "Credor")
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, Tipo, "
                                    "Elemento_Despesa, Tipo_Documento, Numero_Documento, Nome_Credor, Data_Empenho, Valor_Empenhado) "
                                    "VALUES (?, ?, 'P1', 'O', '339030', '2', '123', ?, '2004-03-01', ?)"),
                     {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(nome), reais(valor)}));
    }
    static void pagamento(const char *bim, const char *numero, const char *ob, const char *valor)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                                    "Data_Pagamento, Valor_Pago) VALUES (?, ?, ?, 'NP1', '2004-03-02', ?)"),
                     {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(ob), reais(valor)}));
    }
    static void anulacao(const char *bim, const char *numero, const char *nota, const char *valor)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Anulacoes (BimReferencia, Numero_Empenho, Nota_Anulacao, Valor_Anulado) "
                                    "VALUES (?, ?, ?, ?)"),
                     {QString::fromLatin1(bim), QString::fromLatin1(numero), QString::fromLatin1(nota), reais(valor)}));
    }
    // Selects the commitment of a row and opens a detail tab.
    void seleciona(int row, int aba)
    {
        clicaAba(w, F::Empenhos);
        QVERIFY(emp->setCurrentCell(row, F::NumeroEmpenho));
        clicaAba(w, aba);
        QCOMPARE(w->abaAtual(), aba);
    }
    // The commitments in the order the grid lists them.
    QString empenhos() const
    {
        QStringList n;
        for (int r = 0; r < emp->rowCount(); ++r) n << emp->text(r, F::NumeroEmpenho);
        return n.join(u',');
    }
    // Clicks a heading of the commitments where the user sees it: over the frozen columns, or
    // beside them.
    void clicaCabecalho(int col)
    {
        QHeaderView *h = emp->horizontalHeader();
        if (col < emp->frozenColumns()) h = emp->findChild<QTableView *>(QStringLiteral("DataGridFrozen"))->horizontalHeader();
        QVERIFY(h->isVisible() && h->sectionSize(col) > 0);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(col) + h->sectionSize(col) / 2, h->height() / 2));
    }
    // The grid holds what the table holds for the selected commitment in this bimester.
    void confereDetalhe(DataGrid *g, const QString &tabela, int colunaValor)
    {
        const auto db = rows(QStringLiteral("SELECT * FROM ") + tabela +
                                 QStringLiteral(" WHERE BimReferencia = '200402' AND Numero_Empenho = ? ORDER BY rowid"),
                             {w->mestre(F::NumeroEmpenho)});
        QCOMPARE(g->rowCount(), db.size());
        QCOMPARE(g->editRow(), -1);
        for (int r = 0; r < db.size(); ++r) {
            for (int c = 0; c < colunaValor; ++c)
                if (g->column(c).format == GridFormat::Text) QCOMPARE(g->cachedValue(r, c).toString(), db[r][c].toString());
            QCOMPARE(g->money(r, colunaValor), Money::fromVariant(db[r].last()));
        }
    }

private slots:
    // The path of a new user: a commitment typed with every cell, two payments and an
    // annulment, the balance, an over-payment refused, a payment deleted after the question,
    // and everything found again after the window is closed and opened.
    void commitmentPaymentsAndAnnulment()
    {
        QVERIFY(abreJanela());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XIV - Empenhos e Notas de Pagamento"));
        QCOMPARE(w->SSTab1->tabText(0), QStringLiteral("Empenhos"));
        QCOMPARE(w->SSTab1->tabText(1), QStringLiteral("Pagamentos"));
        QCOMPARE(w->SSTab1->tabText(2), QStringLiteral("Anulações"));
        const int r = emp->rowCount();
        QVERIFY(celula(emp, r, F::NumeroEmpenho, QStringLiteral("2004NE0001")));
        QVERIFY(celula(emp, r, F::NumeroProcesso, QStringLiteral("PA-77")));
        QVERIFY(escolhe(emp, r, F::Tipo, QStringLiteral("Ordinário")));
        QVERIFY(celula(emp, r, F::ElementoDespesa, QStringLiteral("339030")));
        QVERIFY(escolhe(emp, r, F::TipoDocumento, QStringLiteral("CNPJ")));
        QVERIFY(celula(emp, r, F::NumeroDocumento, QStringLiteral("11222333000181")));
        QVERIFY(celula(emp, r, F::NomeCredor, QStringLiteral("Papelaria Central Ltda")));
        QVERIFY(celula(emp, r, F::DataEmpenho, QStringLiteral("01022004")));
        QVERIFY(celula(emp, r, F::ValorEmpenhado, QStringLiteral("1000")));
        QCOMPARE(emp->text(r, F::NumeroDocumento), QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(emp->text(r, F::DataEmpenho), QStringLiteral("01/02/2004"));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rec->texts(), QStringList());
        auto db = rows(QStringLiteral("SELECT BimReferencia, Numero_Empenho, Tipo, Tipo_Documento, Numero_Documento, Data_Empenho, "
                                      "Valor_Empenhado FROM tabAnexo14Movimento"));
        QCOMPARE(db.size(), 1);
        QCOMPARE(db[0][0].toString(), QStringLiteral("200402"));
        QCOMPARE(db[0][2].toString(), QStringLiteral("O"));
        QCOMPARE(db[0][3].toString(), QStringLiteral("0"));
        QCOMPARE(db[0][4].toString(), QStringLiteral("11222333000181")); // bare digits
        QCOMPARE(db[0][5].toString(), QStringLiteral("2004-02-01"));
        QCOMPARE(Money::fromVariant(db[0][6]), Money::fromUnits(1000));
        // After the row is stored the grid waits on the key column of the next one.
        QCOMPARE(emp->currentColumn(), int(F::NumeroEmpenho));

        seleciona(0, F::Pagamentos);
        QCOMPARE(w->rotulo(F::Pagamentos)->text(), QStringLiteral("Empenho : 2004NE0001 - Credor : Papelaria Central Ltda"));
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("1.000,00"));
        QCOMPARE(gNumeroProcesso, QStringLiteral("2004NE0001"));
        QVERIFY(linhaNova(pag, {{F::OrdemBancaria, QStringLiteral("OB1")}, {F::NotaPagamento, QStringLiteral("NP1")},
                                {F::DataPagamento, QStringLiteral("10022004")}, {F::NumeroNF, QStringLiteral("123")},
                                {F::ValorPago, QStringLiteral("600")}}));
        QVERIFY(linhaNova(pag, {{F::OrdemBancaria, QStringLiteral("OB2")}, {F::NotaPagamento, QStringLiteral("NP2")},
                                {F::DataPagamento, QStringLiteral("11022004")}, {F::ValorPago, QStringLiteral("50")}}));
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("350,00"));
        confereDetalhe(pag, QStringLiteral("tabAnexo14Pagamentos"), F::ValorPago);

        clicaAba(w, F::Anulacoes);
        QCOMPARE(w->lblSaldoA->text(), QStringLiteral("350,00"));
        QVERIFY(linhaNova(anu, {{F::NotaAnulacao, QStringLiteral("AN1")}, {F::ValorAnulado, QStringLiteral("300")}}));
        QCOMPARE(w->lblSaldoA->text(), QStringLiteral("50,00"));
        confereDetalhe(anu, QStringLiteral("tabAnexo14Anulacoes"), F::ValorAnulado);

        // An over-payment is refused and nothing is stored.
        clicaAba(w, F::Pagamentos);
        QVERIFY(celula(pag, pag->rowCount(), F::OrdemBancaria, QStringLiteral("OB3")));
        QVERIFY(celula(pag, pag->rowCount(), F::NotaPagamento, QStringLiteral("NP3")));
        QVERIFY(celula(pag, pag->rowCount(), F::ValorPago, QStringLiteral("50,01")));
        QCOMPARE(rec->lastText(), QStringLiteral("Saldo insuficiente para o Valor Informado."));
        QCOMPARE(pag->text(pag->rowCount(), F::ValorPago), QStringLiteral("0,00"));
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(rows(kPagamentos).size(), 2);

        // A payment deleted after the question.
        QVERIFY(pag->setCurrentCell(1, F::OrdemBancaria));
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec->shown().last().text, QStringLiteral("Confirma a Exclusão da Linha ?"));
        QCOMPARE(rec->shown().last().title, QStringLiteral("Atenção"));
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("100,00"));
        confereDetalhe(pag, QStringLiteral("tabAnexo14Pagamentos"), F::ValorPago);

        // Closed and opened again: everything as stored.
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!janelas.last());
        QCOMPARE(gNumeroProcesso, QString()); // the window clears it when it closes
        QVERIFY(abreJanela());
        QCOMPARE(emp->rowCount(), 1);
        QCOMPARE(emp->text(0, F::NomeCredor), QStringLiteral("Papelaria Central Ltda"));
        QCOMPARE(emp->text(0, F::ValorEmpenhado), QStringLiteral("1.000,00"));
        QCOMPARE(emp->text(0, F::Tipo), QStringLiteral("Ordinário"));
        seleciona(0, F::Pagamentos);
        QCOMPARE(pag->rowCount(), 1);
        QCOMPARE(pag->text(0, F::OrdemBancaria), QStringLiteral("OB1"));
        QCOMPARE(pag->text(0, F::DataPagamento), QStringLiteral("10/02/2004"));
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("100,00"));
        clicaAba(w, F::Anulacoes);
        QCOMPARE(anu->rowCount(), 1);
    }

    // A commitment of 1.000,00 with a payment of 600,00 (this bimester) and an annulment of
    // 300,00 (the previous one): balance 100,00.
    void balanceRule_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<int>("linha"); // -1: the new row
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("saldo"); // afterwards, as stored
        QTest::newRow("payment of 100,00") << int(F::Pagamentos) << -1 << "100" << "" << "0,00";
        QTest::newRow("payment of 100,01") << int(F::Pagamentos) << -1 << "100,01" << "Saldo insuficiente para o Valor Informado." << "100,00";
        QTest::newRow("annulment of 100,01") << int(F::Anulacoes) << -1 << "100,01" << "Saldo insuficiente para o Valor Informado." << "100,00";
        QTest::newRow("payment raised from 600,00 to 700,00") << int(F::Pagamentos) << 0 << "700" << "" << "0,00";
        QTest::newRow("payment raised from 600,00 to 700,01") << int(F::Pagamentos) << 0 << "700,01" << "Saldo insuficiente para o Valor Informado." << "100,00";
        QTest::newRow("payment lowered to 0: refused, no message") << int(F::Pagamentos) << 0 << "0" << "" << "100,00";
        QTest::newRow("commitment lowered to 899,99") << int(F::Empenhos) << 0 << "899,99"
                                                       << "Novo Valor Insuficiente para os Valores de Anulações e Pagamentos" << "100,00";
        QTest::newRow("commitment lowered to 900,00") << int(F::Empenhos) << 0 << "900" << "" << "0,00";
        QTest::newRow("commitment at 0: refused, no message") << int(F::Empenhos) << 0 << "0" << "" << "100,00";
    }
    void balanceRule()
    {
        QFETCH(int, aba);
        QFETCH(int, linha);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, saldo);
        empenho("200402", "E1", "1000");
        pagamento("200402", "E1", "OB1", "600");
        anulacao("200401", "E1", "AN1", "300");
        QVERIFY(abreJanela());
        seleciona(0, F::Pagamentos);
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("100,00"));
        if (aba != F::Pagamentos) clicaAba(w, aba);
        DataGrid *g = w->grade(aba);
        const int col = aba == F::Empenhos ? int(F::ValorEmpenhado) : aba == F::Pagamentos ? int(F::ValorPago) : int(F::ValorAnulado);
        const int r = linha < 0 ? g->rowCount() : linha;
        if (linha < 0) {
            QVERIFY(celula(g, r, aba == F::Pagamentos ? int(F::OrdemBancaria) : int(F::NotaAnulacao), QStringLiteral("X2")));
            if (aba == F::Pagamentos) {
                QVERIFY(celula(g, r, F::NotaPagamento, QStringLiteral("X2")));
                QVERIFY(celula(g, r, F::DataPagamento, QStringLiteral("05032004")));
            }
        }
        const QString antes = g->text(r, col);
        QVERIFY(celula(g, r, col, valor));
        QCOMPARE(rec->lastText(), mensagem);
        if (!mensagem.isEmpty() || valor == QLatin1String("0")) QCOMPARE(g->text(r, col), antes); // the old value back
        QVERIFY(g->setCurrentCell(r, col) && key(Qt::Key_Down));
        if (g->editRow() >= 0) QVERIFY(key(Qt::Key_Escape)); // a new row left without a value
        QCOMPARE(anexo14::saldoEmpenho(dbOrgao(), QStringLiteral("E1")).format(), saldo);
    }

    // Keys typed on the new row are looked up at once in their scope.
    void keyLookups_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<QStringList>("chave"); // the key's cells, in order
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("commitment of an earlier bimester") << int(F::Empenhos) << QStringList{"E9"} << "Número de Empenho Existente no Ano.";
        QTest::newRow("commitment of another case") << int(F::Empenhos) << QStringList{"e9"} << "Número de Empenho Existente no Ano.";
        QTest::newRow("new commitment") << int(F::Empenhos) << QStringList{"E10"} << "";
        QTest::newRow("payment of the commitment, earlier bimester")
            << int(F::Pagamentos) << QStringList{"OB7", "NP1"} << "No Empenho : E1 existe a Ordem Bancária : OB7 com Nota de Pagamento: NP1";
        QTest::newRow("same order and note of another commitment") << int(F::Pagamentos) << QStringList{"OB8", "NP1"} << "";
        QTest::newRow("annulment of the commitment, earlier bimester") << int(F::Anulacoes) << QStringList{"AN7"} << "Nota da Anulação Existente no Empenho.";
        QTest::newRow("annulment note of another commitment") << int(F::Anulacoes) << QStringList{"AN8"} << "";
    }
    void keyLookups()
    {
        QFETCH(int, aba);
        QFETCH(QStringList, chave);
        QFETCH(QString, mensagem);
        empenho("200402", "E1", "1000");
        empenho("200401", "E9", "10");
        pagamento("200401", "E1", "OB7", "1");
        pagamento("200401", "E9", "OB8", "1");
        anulacao("200401", "E1", "AN7", "1");
        anulacao("200401", "E9", "AN8", "1");
        QVERIFY(abreJanela());
        if (aba != F::Empenhos) seleciona(0, aba);
        DataGrid *g = w->grade(aba);
        const int first = aba == F::Empenhos ? int(F::NumeroEmpenho) : aba == F::Pagamentos ? int(F::OrdemBancaria) : int(F::NotaAnulacao);
        // A key can never be retyped on a stored row.
        if (g->rowCount() > 0) {
            QVERIFY(g->setCurrentCell(0, first));
            QVERIFY(key(Qt::Key_F2));
            QVERIFY(!g->cellEditor());
        }
        const int r = g->rowCount();
        for (int i = 0; i < chave.size(); ++i) QVERIFY(celula(g, r, first + i, chave[i]));
        QCOMPARE(rec->lastText(), mensagem);
        QCOMPARE(g->text(r, first + int(chave.size()) - 1), mensagem.isEmpty() ? chave.last() : QString());
    }

    // A cell refused in a real message box, closed with Enter: the user is back on the cell,
    // one box was shown, and Esc twice (the cell's editor, then the row) drops the new row,
    // whether the window manager gives the window back its activation after the box or not
    // (the keys then go to the window's focus widget). A key in a frozen column of the master
    // grid, and a payment over the balance in a column of a detail grid that scrolls.
    void refusedCellInARealBoxThenEsc_data()
    {
        QTest::addColumn<int>("aba");
        QTest::addColumn<int>("sai");
        QTest::addColumn<bool>("gerenciador");
        QTest::addColumn<bool>("antes"); // a cell of the row typed before the refused one
        for (const bool gerenciador : {true, false}) {
            const char *g = gerenciador ? "window manager" : "no window manager";
            QTest::newRow(qPrintable(QStringLiteral("key, Tab, %1").arg(g))) << int(F::Empenhos) << int(Qt::Key_Tab) << gerenciador << false;
            QTest::newRow(qPrintable(QStringLiteral("key, Enter, %1").arg(g))) << int(F::Empenhos) << int(Qt::Key_Return) << gerenciador << false;
            QTest::newRow(qPrintable(QStringLiteral("key of a row in edit, Tab, %1").arg(g)))
                << int(F::Empenhos) << int(Qt::Key_Tab) << gerenciador << true;
            QTest::newRow(qPrintable(QStringLiteral("payment over the balance, Tab, %1").arg(g)))
                << int(F::Pagamentos) << int(Qt::Key_Tab) << gerenciador << true;
            QTest::newRow(qPrintable(QStringLiteral("payment over the balance, Enter, %1").arg(g)))
                << int(F::Pagamentos) << int(Qt::Key_Return) << gerenciador << true;
        }
    }
    void refusedCellInARealBoxThenEsc()
    {
        QFETCH(int, aba);
        QFETCH(int, sai);
        QFETCH(bool, gerenciador);
        QFETCH(bool, antes);
        empenho("200402", "E1", "1000");
        pagamento("200402", "E1", "OB1", "900");
        empenho("200401", "E9", "10");
        QVERIFY(abreJanela());
        DataGrid *g = emp;
        int coluna = F::NumeroEmpenho;
        QString digitado = QStringLiteral("E9"), mensagem = QStringLiteral("Número de Empenho Existente no Ano.");
        if (aba == F::Pagamentos) {
            seleciona(0, F::Pagamentos);
            g = pag;
            coluna = F::ValorPago;
            digitado = QStringLiteral("200");
            mensagem = QStringLiteral("Saldo insuficiente para o Valor Informado.");
        }
        const int r = g->rowCount();
        if (antes && aba == F::Empenhos) QVERIFY(celula(g, r, F::NumeroProcesso, QStringLiteral("PA-1")));
        if (antes && aba == F::Pagamentos) {
            QVERIFY(celula(g, r, F::OrdemBancaria, QStringLiteral("OB2")));
            QVERIFY(celula(g, r, F::NotaPagamento, QStringLiteral("NP2")));
        }
        QVERIFY(g->setCurrentCell(r, coluna));
        g->setFocus();
        CaixaReal caixas;
        QVERIFY(type(digitado));
        QVERIFY(key(Qt::Key(sai)));
        QWidget *janela = w->window();
        if (gerenciador) {
            janela->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(janela));
        }
        QCOMPARE(caixas.textos, QStringList{mensagem});
        QCOMPARE(g->currentRow(), r);
        QCOMPARE(g->currentColumn(), coluna);
        // Esc as the window receives it from the system: its focus widget takes it.
        int escs = 0;
        while ((g->editRow() >= 0 || g->cellEditor()) && escs < 6) {
            QTest::keyClick(janela->windowHandle(), Qt::Key_Escape);
            QApplication::processEvents();
            ++escs;
        }
        QVERIFY2(escs <= (antes ? 2 : 1), qPrintable(QStringLiteral("%1 presses of Esc").arg(escs)));
        QCOMPARE(g->editRow(), -1);
        QCOMPARE(g->rowCount(), r);
        QCOMPARE(caixas.textos.size(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT 1 FROM tabAnexo14Movimento WHERE BimReferencia = '200402'")).size(), 1);
        QCOMPARE(rows(QStringLiteral("SELECT 1 FROM tabAnexo14Pagamentos")).size(), 1);
    }

    // The row check: the commitment selected, then the required cells in the window's order.
    void rowCheckOrder_data()
    {
        QTest::addColumn<int>("preenchidas");
        QTest::addColumn<QString>("mensagem");
        const char *mensagens[] = {"Informe o Número do Empenho.", "Informe o Número do Processo.", "Informe o Tipo.",
                                   "Informe o Elemento de Despesa.", "Informe o Tipo de Documento.", "Informe o Número do Documento.",
                                   "Informe o Nome do Credor.", "Informe a Data do Empenho.", "Informe o Valor Empenhado.", ""};
        for (int n = 0; n < 10; ++n) QTest::newRow(qPrintable(QStringLiteral("%1 cells").arg(n))) << n << QString::fromUtf8(mensagens[n]);
    }
    void rowCheckOrder()
    {
        QFETCH(int, preenchidas);
        QFETCH(QString, mensagem);
        QVERIFY(abreJanela());
        const int r = emp->rowCount();
        QVERIFY(celula(emp, r, F::FonteRecurso, QStringLiteral("001"))); // optional cells
        const QList<std::function<bool()>> passos = {
            [&] { return celula(emp, r, F::NumeroEmpenho, QStringLiteral("E1")); },
            [&] { return celula(emp, r, F::NumeroProcesso, QStringLiteral("P1")); },
            [&] { return escolhe(emp, r, F::Tipo, QStringLiteral("Global")); },
            [&] { return celula(emp, r, F::ElementoDespesa, QStringLiteral("339039")); },
            [&] { return escolhe(emp, r, F::TipoDocumento, QStringLiteral("CPF")); },
            [&] { return celula(emp, r, F::NumeroDocumento, QStringLiteral("52998224725")); },
            [&] { return celula(emp, r, F::NomeCredor, QStringLiteral("Maria")); },
            [&] { return celula(emp, r, F::DataEmpenho, QStringLiteral("02022004")); },
            [&] { return celula(emp, r, F::ValorEmpenhado, QStringLiteral("0")); }, // a new commitment may be 0,00
        };
        for (int i = 0; i < preenchidas; ++i) QVERIFY(passos[i]());
        QVERIFY(emp->setCurrentCell(r, F::FonteRecurso) && key(Qt::Key_Down));
        QCOMPARE(rec->lastText(), mensagem);
        QCOMPARE(rows(QStringLiteral("SELECT 1 FROM tabAnexo14Movimento")).size(), mensagem.isEmpty() ? 1 : 0);
        if (!mensagem.isEmpty()) QCOMPARE(emp->editRow(), r); // the row stays for correction
    }

    // A detail opened with no commitment: an empty grid, and a row refused for want of one.
    void detailWithoutCommitment()
    {
        QVERIFY(abreJanela());
        clicaAba(w, F::Pagamentos);
        QCOMPARE(pag->rowCount(), 0);
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("0,00"));
        QVERIFY(linhaNova(pag, {{F::OrdemBancaria, QStringLiteral("OB1")}, {F::NotaPagamento, QStringLiteral("NP1")}}));
        QCOMPARE(rec->lastText(), QStringLiteral("Empenho não selecionado."));
        QVERIFY(rows(kPagamentos).isEmpty());
    }

    // The question first; then annulments before payments, in any bimester.
    void deleteGuards()
    {
        empenho("200402", "E1", "1000");
        empenho("200402", "E2", "1000");
        empenho("200402", "E3", "1000");
        pagamento("200401", "E1", "OB1", "1");
        anulacao("200401", "E1", "AN1", "1");
        pagamento("200401", "E2", "OB1", "1");
        QVERIFY(abreJanela());
        QVERIFY(emp->setCurrentCell(0, F::NumeroEmpenho));
        rec->answerNo();
        w->cmdExcluir->click();
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Confirma a Exclusão da Linha ?")});
        rec->clear();
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Existem Anulações referentes ao Empenho : E1"));
        QVERIFY(emp->setCurrentCell(1, F::NumeroEmpenho));
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), QStringLiteral("Existem Pagamentos referentes ao Empenho :  E2"));
        QCOMPARE(emp->rowCount(), 3);
        QVERIFY(emp->setCurrentCell(2, F::NumeroEmpenho));
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(emp->rowCount(), 2);
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Empenho FROM tabAnexo14Movimento ORDER BY 1")).size(), 2);
    }

    // A key taken after it was typed (by another window) is refused with the window's message
    // before the insert; a statement the database refuses leaves no row behind. Either way the
    // grid holds what the table holds.
    void refusedRowsLeaveCacheAsTable()
    {
        empenho("200402", "E1", "1000");
        QVERIFY(abreJanela());
        seleciona(0, F::Pagamentos);
        const int r = pag->rowCount();
        QVERIFY(celula(pag, r, F::OrdemBancaria, QStringLiteral("OB5")));
        QVERIFY(celula(pag, r, F::NotaPagamento, QStringLiteral("NP1")));
        QVERIFY(celula(pag, r, F::DataPagamento, QStringLiteral("03022004")));
        QVERIFY(celula(pag, r, F::ValorPago, QStringLiteral("10")));
        pagamento("200402", "E1", "OB5", "1"); // meanwhile
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rec->lastText(), QStringLiteral("No Empenho : E1 existe a Ordem Bancária : OB5 com Nota de Pagamento: NP1"));
        QCOMPARE(pag->editRow(), r);
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(pag->rowCount(), 0); // listed at the tab click, before the other window stored it
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo14Pagamentos")));

        QVERIFY(exec(QStringLiteral("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo14Pagamentos "
                                    "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END")));
        QVERIFY(linhaNova(pag, {{F::OrdemBancaria, QStringLiteral("OB6")}, {F::NotaPagamento, QStringLiteral("NP1")},
                                {F::DataPagamento, QStringLiteral("03022004")}, {F::ValorPago, QStringLiteral("10")}}));
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro na Inclusão dados no Anexo")));
        QCOMPARE(pag->rowCount(), 0);
        QCOMPARE(pag->model()->rowCount(), 1); // the new-row line only: no phantom row
        QVERIFY(rows(kPagamentos).isEmpty());
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("1.000,00"));
    }

    // The creditor's document: checked and masked by its kind; other kinds kept as typed.
    void documents_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("valid CNPJ") << "CNPJ" << "11222333000181" << "" << "11.222.333/0001-81";
        QTest::newRow("invalid CNPJ") << "CNPJ" << "11222333000182" << "Informe o CNPJ Correto." << "";
        QTest::newRow("valid CPF") << "CPF" << "52998224725" << "" << "529.982.247-25";
        QTest::newRow("invalid CPF") << "CPF" << "52998224724" << "Informe o CPF Correto." << "";
        QTest::newRow("identity, unchecked") << "Identidade" << "123456789" << "" << "123456789";
        QTest::newRow("letters never typed") << "Matrícula" << "12a3" << "" << "123";
    }
    void documents()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, digitado);
        QFETCH(QString, mensagem);
        QFETCH(QString, mostrado);
        QVERIFY(abreJanela());
        const int r = emp->rowCount();
        QVERIFY(escolhe(emp, r, F::TipoDocumento, tipo));
        QVERIFY(celula(emp, r, F::NumeroDocumento, digitado));
        QCOMPARE(rec->lastText(), mensagem);
        QCOMPARE(emp->text(r, F::NumeroDocumento), mostrado);
    }

    // A stored CPF/CNPJ of another length is shown empty; an imported type digit by its name.
    void storedValuesShown()
    {
        empenho("200402", "E1", "1");
        QVERIFY(exec(QStringLiteral("UPDATE tabAnexo14Movimento SET Tipo_Documento = '1', Numero_Documento = '123456789012', Tipo = '0'")));
        QVERIFY(abreJanela());
        QCOMPARE(emp->text(0, F::NumeroDocumento), QString());
        QCOMPARE(emp->text(0, F::Tipo), QStringLiteral("Global"));
    }

    // A commitment number in its usual form reads whole in its (frozen) column, in a larger
    // font too (its letters are wider than digits).
    void commitmentNumberShownWhole()
    {
        const QFont antes = QApplication::font();
        QFont grande = antes;
        grande.setPointSize(14);
        QApplication::setFont(grande);
        empenho("200402", "2004NE000123", "1");
        const bool aberta = abreJanela();
        QApplication::setFont(antes);
        QVERIFY(aberta);
        auto *frozen = emp->findChild<QTableView *>(QStringLiteral("DataGridFrozen"));
        QVERIFY(frozen);
        const QModelIndex i = frozen->model()->index(0, F::NumeroEmpenho);
        QCOMPARE(i.data().toString(), QStringLiteral("2004NE000123"));
        // The width the cell's delegate asks for to show the text whole.
        QStyleOptionViewItem opt;
        opt.initFrom(frozen);
        opt.font = frozen->font();
        opt.fontMetrics = QFontMetrics(frozen->font());
        QVERIFY(frozen->itemDelegate()->sizeHint(opt, i).width() <= frozen->columnWidth(F::NumeroEmpenho));
    }

    // A double click on the current cell of a commitment shows its payments, also where the
    // cell's editor is open (a cell with a button, or one opened by a click on it).
    void doubleClickOnTheCurrentCell_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::newRow("element, with its button") << int(F::ElementoDespesa);
        QTest::newRow("process, its editor opened by a click") << int(F::NumeroProcesso);
    }
    void doubleClickOnTheCurrentCell()
    {
        QFETCH(int, coluna);
        empenho("200402", "E1", "1");
        QVERIFY(abreJanela());
        const QRect celula = emp->visualRect(emp->model()->index(0, coluna));
        QTest::mouseClick(emp->viewport(), Qt::LeftButton, {}, celula.center());
        // A cell without a button opens its editor on a second click, once the double-click
        // time has passed.
        if (!emp->cellEditor()) QTest::mouseClick(emp->viewport(), Qt::LeftButton, {}, celula.center());
        QTRY_VERIFY(emp->cellEditor());
        QWidget *editor = emp->cellEditor();
        QTest::mouseDClick(editor, Qt::LeftButton, {}, editor->rect().center());
        QApplication::processEvents();
        QCOMPARE(w->abaAtual(), int(F::Pagamentos));
        QVERIFY(pag->isVisible());
        QCOMPARE(emp->editRow(), -1);
    }

    // Dates: the slashes put in while typing; a text that is no date refused, never replaced.
    void dates_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("eight digits") << "01022004" << "01/02/2004" << "";
        QTest::newRow("31 February") << "31022004" << "" << "Data Inválida.";
        QTest::newRow("before 1900") << "31121899" << "" << "A Data não pode ser Antes de 1900.";
    }
    void dates()
    {
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        QVERIFY(abreJanela());
        const int r = emp->rowCount();
        QVERIFY(celula(emp, r, F::DataEmpenho, digitado));
        QCOMPARE(emp->text(r, F::DataEmpenho), mostrado);
        QCOMPARE(rec->lastText(), mensagem);
    }

    // A click on a header sorts the commitments by it; a second one reverses the order.
    void sortByHeader()
    {
        empenho("200402", "E1", "30", "Bruno");
        empenho("200402", "E2", "10", "Ana");
        empenho("200402", "E3", "20", "Carla");
        QVERIFY(abreJanela());
        const auto nomes = [&] {
            QStringList n;
            for (int r = 0; r < emp->rowCount(); ++r) n << emp->text(r, F::NomeCredor);
            return n.join(u',');
        };
        QCOMPARE(nomes(), QStringLiteral("Bruno,Ana,Carla"));
        emit emp->horizontalHeader()->sectionClicked(F::ValorEmpenhado);
        QCOMPARE(nomes(), QStringLiteral("Ana,Carla,Bruno"));
        emit emp->horizontalHeader()->sectionClicked(F::ValorEmpenhado);
        QCOMPARE(nomes(), QStringLiteral("Bruno,Carla,Ana"));
    }

    // Real clicks on the headings: by the creditor without regard to case (equal names keep
    // their order), again the other way, then by the amount's value. The current commitment
    // stays current through each sort: a name typed afterwards is stored in it, and its tab
    // of payments lists its own.
    void headingClicksKeepTheCurrentCommitment()
    {
        empenho("200402", "E1", "30", "bruno");
        empenho("200402", "E2", "9", "Ana");
        empenho("200402", "E3", "100", "Carla");
        empenho("200402", "E4", "9", "ana");
        pagamento("200402", "E2", "OB2", "1");
        QVERIFY(abreJanela());
        QVERIFY(emp->setCurrentCell(1, F::NomeCredor));
        clicaCabecalho(F::NomeCredor);
        QCOMPARE(empenhos(), QStringLiteral("E2,E4,E1,E3"));
        QCOMPARE(emp->currentRow(), 0);
        clicaCabecalho(F::NomeCredor);
        QCOMPARE(empenhos(), QStringLiteral("E3,E1,E2,E4"));
        QCOMPARE(emp->currentRow(), 2);
        clicaCabecalho(F::ValorEmpenhado);
        QCOMPARE(empenhos(), QStringLiteral("E2,E4,E1,E3"));
        QCOMPARE(emp->currentRow(), 0);
        QCOMPARE(emp->currentColumn(), F::NomeCredor);

        QVERIFY(celula(emp, emp->currentRow(), F::NomeCredor, QStringLiteral("Daniel")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Empenho, Nome_Credor FROM tabAnexo14Movimento ORDER BY Numero_Empenho")),
                 (QList<QVariantList>{{QStringLiteral("E1"), QStringLiteral("bruno")},
                                      {QStringLiteral("E2"), QStringLiteral("Daniel")},
                                      {QStringLiteral("E3"), QStringLiteral("Carla")},
                                      {QStringLiteral("E4"), QStringLiteral("ana")}}));
        QCOMPARE(emp->text(0, F::NomeCredor), QStringLiteral("Daniel"));
        QVERIFY(emp->setCurrentCell(0, F::NumeroEmpenho));
        clicaAba(w, F::Pagamentos);
        QCOMPARE(w->mestre(F::NumeroEmpenho).toString(), QStringLiteral("E2"));
        QCOMPARE(pag->rowCount(), 1);
    }

    // The heading of the commitment number lies over the frozen columns: after a sort by the
    // process, a click on it sorts by the commitment again, and a second click the other way.
    void cabecalhoCongeladoOrdena()
    {
        empenho("200402", "E1", "10");
        empenho("200402", "E2", "10");
        empenho("200402", "E3", "10");
        QVERIFY(exec(QStringLiteral("UPDATE tabAnexo14Movimento SET Numero_Processo = CASE Numero_Empenho "
                                    "WHEN 'E1' THEN 'P3' WHEN 'E2' THEN 'P1' ELSE 'P2' END")));
        QVERIFY(abreJanela());
        QVERIFY(F::NumeroEmpenho < emp->frozenColumns());
        clicaCabecalho(F::NumeroProcesso);
        QCOMPARE(empenhos(), QStringLiteral("E2,E3,E1"));
        clicaCabecalho(F::NumeroEmpenho);
        QCOMPARE(empenhos(), QStringLiteral("E1,E2,E3"));
        clicaCabecalho(F::NumeroEmpenho);
        QCOMPARE(empenhos(), QStringLiteral("E3,E2,E1"));
    }

    // Process numbers typed down their column, each commitment left with Down: the highlighted
    // cell of the next commitment is where the keys go, and every number is stored.
    void processosDigitadosDescendo()
    {
        const QStringList numeros = {"E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8"};
        for (const QString &n : numeros) empenho("200402", qPrintable(n), "100");
        QVERIFY(abreJanela());
        QVERIFY(emp->setCurrentCell(0, F::NumeroProcesso));
        emp->setFocus();
        for (int r = 0; r < numeros.size(); ++r) {
            QCOMPARE(emp->currentIndex(), emp->model()->index(r, F::NumeroProcesso));
            QCOMPARE(emp->selectionModel()->selectedIndexes(), QModelIndexList{emp->currentIndex()});
            QVERIFY(type(QStringLiteral("PA-%1").arg(r + 1)));
            QVERIFY(key(Qt::Key_Down));
        }
        QCOMPARE(rec->texts(), QStringList());
        // Down from the last one waits on the new row's key.
        QCOMPARE(emp->currentIndex(), emp->model()->index(numeros.size(), F::NumeroEmpenho));
        QCOMPARE(emp->selectionModel()->selectedIndexes(), QModelIndexList{emp->currentIndex()});
        const auto db = rows(QStringLiteral("SELECT Numero_Processo FROM tabAnexo14Movimento ORDER BY Numero_Empenho"));
        QCOMPARE(db.size(), numeros.size());
        for (int r = 0; r < numeros.size(); ++r) QCOMPARE(db[r][0].toString(), QStringLiteral("PA-%1").arg(r + 1));
    }

    // Two windows with different commitments selected store under their own, whatever the
    // other selected last (and whatever the program state says).
    void twoWindowsKeepTheirOwnSelection()
    {
        empenho("200402", "E1", "1000");
        empenho("200402", "E2", "1000");
        QVERIFY(abreJanela());
        F *a = w;
        seleciona(0, F::Pagamentos);
        QVERIFY(abreJanela());
        F *b = w;
        seleciona(1, F::Pagamentos);
        QCOMPARE(gNumeroProcesso, QStringLiteral("E2"));
        gNumeroProcesso = QStringLiteral("E9");
        const QList<QPair<int, QString>> linha = {{F::OrdemBancaria, QStringLiteral("OB1")}, {F::NotaPagamento, QStringLiteral("NP1")},
                                                  {F::DataPagamento, QStringLiteral("03022004")}, {F::ValorPago, QStringLiteral("10")}};
        a->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(a));
        QVERIFY(linhaNova(a->grade(F::Pagamentos), linha));
        b->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(b));
        QVERIFY(linhaNova(b->grade(F::Pagamentos), linha));
        QCOMPARE(rec->texts(), QStringList());
        const auto db = rows(kPagamentos);
        QCOMPARE(db.size(), 2);
        QCOMPARE(db[0][1].toString(), QStringLiteral("E1"));
        QCOMPARE(db[1][1].toString(), QStringLiteral("E2"));
        QCOMPARE(a->lbSaldoP->text(), QStringLiteral("990,00"));
        QCOMPARE(b->lbSaldoP->text(), QStringLiteral("990,00"));
        QCOMPARE(a->grade(F::Pagamentos)->cachedValue(0, F::PagEmpenho).toString(), QStringLiteral("E1"));
    }

    // An over-payment typed and left with Tab is refused; Esc closes the cell again and a
    // second Esc drops the new row.
    void refusedPaymentAbandoned()
    {
        empenho("200402", "E1", "1000");
        QVERIFY(abreJanela());
        seleciona(0, F::Pagamentos);
        QVERIFY(pag->setCurrentCell(0, F::OrdemBancaria));
        pag->setFocus();
        for (const char *t : {"OB1", "NP1", "03022004", "A", "77"}) {
            QVERIFY(type(QString::fromLatin1(t)));
            QVERIFY(key(Qt::Key_Tab));
        }
        QVERIFY(type(QStringLiteral("1000,01")));
        QVERIFY(key(Qt::Key_Tab));
        QCOMPARE(rec->lastText(), QStringLiteral("Saldo insuficiente para o Valor Informado."));
        QCOMPARE(pag->currentColumn(), int(F::ValorPago));
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(pag->editRow(), -1);
        QCOMPARE(pag->rowCount(), 0);
        QVERIFY(rows(kPagamentos).isEmpty());
    }

    // Deleting the only payment leaves an empty grid.
    void deleteOnlyRow()
    {
        empenho("200402", "E1", "1000");
        pagamento("200402", "E1", "OB1", "10");
        QVERIFY(abreJanela());
        seleciona(0, F::Pagamentos);
        QCOMPARE(pag->rowCount(), 1);
        QVERIFY(pag->setCurrentCell(0, F::OrdemBancaria));
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(pag->rowCount(), 0);
        QVERIFY(rows(kPagamentos).isEmpty());
        QCOMPARE(w->lbSaldoP->text(), QStringLiteral("1.000,00"));
    }
    // Closing the window (Alt+F, as on the real window) with a commitment being edited: the
    // question; Yes stores the row through its checks (a refused row keeps the window open),
    // No drops it, Cancel keeps the window with the row as typed.
    void closingWithARowBeingEdited_data()
    {
        QTest::addColumn<bool>("nova");       // a new row half-typed, else a stored row changed
        QTest::addColumn<MsgAnswer>("resposta");
        QTest::addColumn<bool>("fecha");
        QTest::addColumn<QString>("gravado"); // the process stored afterwards; "" none
        QTest::addColumn<QString>("mensagem"); // after the question; "" none
        QTest::newRow("changed, Sim") << false << MsgAnswer::Yes << true << "2786-ALTERADO" << "";
        QTest::newRow("changed, Não") << false << MsgAnswer::No << true << "P1" << "";
        QTest::newRow("changed, Cancelar") << false << MsgAnswer::Cancel << false << "P1" << "";
        QTest::newRow("new, Sim, refused") << true << MsgAnswer::Yes << false << "" << "Informe o Tipo.";
        QTest::newRow("new, Não") << true << MsgAnswer::No << true << "" << "";
    }
    void closingWithARowBeingEdited()
    {
        QFETCH(bool, nova);
        QFETCH(MsgAnswer, resposta);
        QFETCH(bool, fecha);
        QFETCH(QString, gravado);
        QFETCH(QString, mensagem);
        if (!nova) empenho("200402", "E1", "1000");
        QVERIFY(abreJanela());
        const int r = 0;
        if (nova) QVERIFY(celula(emp, r, F::NumeroEmpenho, QStringLiteral("E9")));
        // The process typed, its editor still open.
        QVERIFY(emp->setCurrentCell(r, F::NumeroProcesso));
        emp->setFocus();
        QVERIFY(key(Qt::Key_F2));
        if (auto *e = qobject_cast<QLineEdit *>(emp->cellEditor())) e->clear();
        QVERIFY(type(QStringLiteral("2786-ALTERADO")));
        rec->answer(resposta);
        QVERIFY(key(Qt::Key_F, Qt::AltModifier));
        QApplication::processEvents();
        QVERIFY(rec->shown().size() >= 1);
        QCOMPARE(rec->shown().first().text, QStringLiteral("Anexo XIV - Empenhos e Notas de Pagamento\n\nDeseja gravar as alterações ?"));
        QCOMPARE(rec->shown().first().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(rec->shown().size() > 1 ? rec->shown().last().text : QString(), mensagem);
        QCOMPARE(janelas.last().isNull(), fecha);
        const auto db = rows(QStringLiteral("SELECT Numero_Processo FROM tabAnexo14Movimento"));
        QCOMPARE(db.isEmpty() ? QString() : db[0][0].toString(), gravado);
        if (!fecha) {
            // The row stays as typed, the grid ready to go on typing it: "Cancelar" leaves the
            // cell's editor open as it was; a row refused on storing stays in edit.
            QWidget *foco = QApplication::focusWidget();
            QVERIFY(foco == emp || emp->isAncestorOf(foco));
            if (resposta == MsgAnswer::Cancel) {
                auto *editor = qobject_cast<QLineEdit *>(emp->cellEditor());
                QVERIFY(editor);
                QCOMPARE(foco, editor);
                QCOMPARE(editor->text(), QStringLiteral("2786-ALTERADO"));
            } else {
                QCOMPARE(emp->editRow(), r);
                QCOMPARE(emp->text(r, F::NumeroProcesso), QStringLiteral("2786-ALTERADO"));
            }
        }
    }

    // The main window closes the register before a change of body or period: Yes or No only,
    // and a refused row is dropped, the window closed all the same.
    void obligatoryCloseWithARowBeingEdited()
    {
        QVERIFY(abreJanela());
        QVERIFY(celula(emp, 0, F::NumeroEmpenho, QStringLiteral("E9")));
        rec->answerYes();
        w->setProperty(kFechamentoObrigatorio, true);
        w->close();
        QApplication::processEvents();
        QCOMPARE(rec->shown().first().buttons, MsgButtons::YesNo);
        QCOMPARE(rec->lastText(), QStringLiteral("Informe o Número do Processo."));
        QVERIFY(janelas.last().isNull());
        QVERIFY(rows(QStringLiteral("SELECT * FROM tabAnexo14Movimento")).isEmpty());
    }
};

KOVA_TEST_CLASS(TestAnexo14)
#include "test_anexo14.moc"
