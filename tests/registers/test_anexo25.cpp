// Annex XXV through its real window: advances typed with their checks in order, the legal basis
// and the CPF checked when typed, the commitment looked up in annex XIV, the renderings of the
// selected advance with their sequence numbers, the delete guard, the process asked for when no
// advance is selected, reopening, and the submission's check of slot 26.
#include "Criticas.h"
#include "Desktop.h"
#include "RegistroTeste.h"
#include "frmAnexo25.h"

#include <QLabel>
#include <QPushButton>

using namespace kova;
using namespace kova::test;
using F = frmAnexo25;

namespace {
// Answers the next input box with a text (typed and Enter), or cancels it.
void responde(const QString &texto)
{
    queueModalScript([texto](QDialog &d) {
        auto *caixa = d.findChild<QLineEdit *>();
        if (!caixa || texto.isEmpty()) return;
        caixa->setFocus();
        typeInto(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Return);
    });
}
} // namespace

class TestAnexo25 : public RegistroTeste {
    Q_OBJECT
    QPointer<F> w; // deleted by the cleanup of the case
    DataGrid *sup = nullptr, *pre = nullptr;

    bool abreJanela()
    {
        delete w.data(); // the previous window of the case, if any
        w = abre<F>();
        if (!w) return false;
        sup = w->grade(F::Suprimentos);
        pre = w->grade(F::Prestacoes);
        return sup->objectName() == QLatin1String("GridAnexo") && pre->objectName() == QLatin1String("GridPrestacoes");
    }
    static void empenho(const char *bim, const char *numero)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Valor_Empenhado) VALUES (?, ?, 0)"),
                     {QString::fromLatin1(bim), QString::fromLatin1(numero)}));
    }
    static void suprimento(const char *bim, const char *processo, const char *fundamento = "01")
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo25Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Nome, "
                                    "Data_Concessao, Valor, Fonte_Recurso, Beneficiado, Fundamento_Legal, Numero_Empenho) "
                                    "VALUES (?, ?, '339030', 'Fulano', '2004-03-01', 10000, '001', 'Setor', ?, 'E1')"),
                     {QString::fromLatin1(bim), QString::fromLatin1(processo), QString::fromLatin1(fundamento)}));
    }
    // The whole advance row typed cell by cell: {column, text}.
    static QList<QPair<int, QString>> adiantamento(const QString &processo, const QString &cpf = QStringLiteral("11144477735"))
    {
        return {{F::NumeroProcesso, processo},       {F::ElementoDespesa, QStringLiteral("339030")},
                {F::Cpf, cpf},                       {F::Nome, QStringLiteral("Maria da Silva")},
                {F::Funcao, QStringLiteral("Tesoureira")}, {F::DataConcessao, QStringLiteral("01022004")},
                {F::Valor, QStringLiteral("1500,5")},  {F::Fonte, QStringLiteral("001")},
                {F::Beneficiado, QStringLiteral("Secretaria")}, {F::FundamentoLegal, QStringLiteral("01")},
                {F::NumeroEmpenho, QStringLiteral("E1")}};
    }
    // Selects the advance of a row and opens the renderings' tab.
    void seleciona(int row)
    {
        clicaAba(w, F::Suprimentos);
        QVERIFY(sup->setCurrentCell(row, F::Nome));
        clicaAba(w, F::Prestacoes);
        QCOMPARE(w->abaAtual(), int(F::Prestacoes));
    }
    QList<Problema> criticaSlot26()
    {
        ListaProblemas problemas;
        Criticas(dbOrgao(), gBimReferencia, &problemas).CriticaAnexo(26);
        return problemas;
    }

private slots:
    // An advance typed through the window is stored with bare digits, codes and ISO dates, is
    // listed with its legal basis after reopening, and satisfies the check of slot 26; its
    // commitment may be of an earlier bimester.
    void suprimentoDigitadoEReaberto()
    {
        empenho("200401", "E1");
        QVERIFY(abreJanela());
        QVERIFY(linhaNova(sup, adiantamento(QStringLiteral("P-1/2004"))));
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT BimReferencia, Numero_Processo, Elemento_Despesa, CPF, Nome, Funcao, Data_Concessao, "
                                     "Valor, Fonte_Recurso, Beneficiado, Fundamento_Legal, Numero_Empenho FROM tabAnexo25Movimento")),
                 (QList<QVariantList>{{"200402", "P-1/2004", "339030", "11144477735", "Maria da Silva", "Tesoureira", "2004-02-01",
                                       Money::fromCents(150050).raw(), "001", "Secretaria", "01", "E1"}}));
        QVERIFY(abreJanela());
        QCOMPARE(sup->rowCount(), 1);
        QCOMPARE(sup->text(0, F::Cpf), QStringLiteral("111.444.777-35"));
        QCOMPARE(sup->text(0, F::DataConcessao), QStringLiteral("01/02/2004"));
        QCOMPARE(sup->text(0, F::Valor), QStringLiteral("1.500,50"));
        QVERIFY(sup->text(0, F::FundamentoLegal).startsWith(QStringLiteral("01-Lei 4.320/64")));
        // The question of slot 26 is not asked: the bimester has an advance.
        QCOMPARE(criticaSlot26(), ListaProblemas{});
    }

    // The row check refuses, in its order, each missing cell with its own message; CPF and
    // function may stay blank; the commitment must exist in annex XIV.
    void conferenciaNaOrdem()
    {
        empenho("200402", "E1");
        QVERIFY(abreJanela());
        // Each step: the message the row is refused with, then the cell typed to answer it.
        const struct {
            const char *mensagem;
            int coluna;
            const char *texto;
        } passos[] = {
            {"Informe o Nº do Processo.", F::NumeroProcesso, "P-2"},
            {"Informe o Elemento de Despesa.", F::ElementoDespesa, "339030"},
            {"Informe o Nome.", F::Nome, "Maria"},
            {"Informe a Data.", F::DataConcessao, "01022004"},
            {"Informe o Valor.", F::Valor, "10"},
            {"Informe a Fonte de Recurso.", F::Fonte, "001"},
            {"Informe o Beneficiado.", F::Beneficiado, "Setor"},
            {"Informe o Fundamento Legal.", F::FundamentoLegal, "02"},
            {"Informe o Nº do Empenho.", F::NumeroEmpenho, "E9"},
            {"Nº do Empenho Inexistente.", F::NumeroEmpenho, "E1"},
        };
        QVERIFY(celula(sup, 0, F::Funcao, QStringLiteral("Tesoureira")));
        for (const auto &p : passos) {
            QVERIFY(!sup->commitRow());
            QCOMPARE(rec->lastText(), QString::fromUtf8(p.mensagem));
            QVERIFY(celula(sup, 0, p.coluna, QString::fromUtf8(p.texto)));
        }
        QVERIFY(sup->commitRow());
        QCOMPARE(rows(QStringLiteral("SELECT CPF, Funcao, Fundamento_Legal FROM tabAnexo25Movimento")),
                 (QList<QVariantList>{{"", "Tesoureira", "02"}}));
    }

    // A legal basis is checked against its catalogue when typed; a CPF by its check digits (a
    // CNPJ is no CPF); a stored advance whose legal basis left the catalogue is still listed.
    void celulasConferidas_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("legal basis") << int(F::FundamentoLegal) << "77" << "Fundamento Legal inexistente !";
        QTest::newRow("check digit") << int(F::Cpf) << "11144477736" << "Informe o CPF Correto.";
        QTest::newRow("ten digits") << int(F::Cpf) << "1114447773" << "Informe o CPF Correto.";
        QTest::newRow("eleven zeros") << int(F::Cpf) << "00000000000" << "Informe o CPF Correto.";
        QTest::newRow("a CNPJ") << int(F::Cpf) << "11222333000181" << "Informe o CPF Correto.";
    }
    void celulasConferidas()
    {
        QFETCH(int, coluna);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        suprimento("200402", "P-9", "88");
        QVERIFY(abreJanela());
        QCOMPARE(sup->rowCount(), 1);
        QCOMPARE(sup->text(0, F::FundamentoLegal), QStringLiteral("88"));
        QVERIFY(celula(sup, 1, coluna, texto));
        QCOMPARE(rec->lastText(), mensagem);
        QCOMPARE(sup->text(1, coluna), QString());
    }

    // Renderings are numbered 1 + the greatest of the advance: rows 1 and 2, row 1 deleted,
    // the next is 3. An advance with renderings (of any bimester) is not deleted.
    void prestacoesESequencia()
    {
        suprimento("200402", "P-1");
        suprimento("200402", "P-2");
        QVERIFY(abreJanela());
        seleciona(0);
        QCOMPARE(w->rotulo(F::Prestacoes)->text(), QStringLiteral("Nº do Processo : P-1 - Elemento de Despesa : 339030"));
        QCOMPARE(gNumeroProcesso, QStringLiteral("P-1"));
        QCOMPARE(gElementoDespesa, QStringLiteral("339030"));
        const auto prestacao = [this](const char *destino) {
            return linhaNova(pre, {{F::DataPrazo, QStringLiteral("10032004")}, {F::DataEntrega, QStringLiteral("09032004")},
                                   {F::Destino, QString::fromLatin1(destino)}});
        };
        QVERIFY(celula(pre, 0, F::Destino, QStringLiteral("x")));
        QVERIFY(!pre->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Informe a data do Prazo "));
        QVERIFY(celula(pre, 0, F::DataPrazo, QStringLiteral("10032004")));
        QVERIFY(!pre->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Informe a Data da Entrega"));
        QVERIFY(celula(pre, 0, F::Destino, QString()));
        QVERIFY(celula(pre, 0, F::DataEntrega, QStringLiteral("09032004")));
        QVERIFY(!pre->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Informe o Destino. "));
        pre->cancelRowEdit();
        QVERIFY(prestacao("Contabilidade"));
        QVERIFY(prestacao("Controle Interno"));
        QVERIFY(pre->setCurrentCell(0, F::Destino));
        rec->answerYes();
        QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        QVERIFY(prestacao("Tribunal"));
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Processo, Seq, Data_Prazo, Destino FROM tabAnexo25PrestacaoContas ORDER BY Seq")),
                 (QList<QVariantList>{{"P-1", 2, "2004-03-10", "Controle Interno"}, {"P-1", 3, "2004-03-10", "Tribunal"}}));
        QCOMPARE(pre->text(1, F::Seq), QStringLiteral("3"));
        // The other advance has its own numbering.
        seleciona(1);
        QCOMPARE(pre->rowCount(), 0);
        QVERIFY(prestacao("Contabilidade"));
        QCOMPARE(pre->text(0, F::Seq), QStringLiteral("1"));
        QCOMPARE(criticaSlot26(), ListaProblemas{});

        // P-1 has renderings: its delete is refused after the question; P-2's of an earlier
        // bimester count too.
        QVERIFY(exec(QStringLiteral("UPDATE tabAnexo25PrestacaoContas SET BimReferencia = '200401' WHERE Numero_Processo = 'P-2'")));
        clicaAba(w, F::Suprimentos);
        for (int row : {0, 1}) {
            QVERIFY(sup->setCurrentCell(row, F::Nome));
            rec->answerYes();
            QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
            QCOMPARE(rec->lastText(), QStringLiteral("Existem Prestações de Contas referentes ao Suprimento."));
        }
        QCOMPARE(sup->rowCount(), 2);
        QVERIFY(exec(QStringLiteral("DELETE FROM tabAnexo25PrestacaoContas WHERE Numero_Processo = 'P-2'")));
        QVERIFY(sup->setCurrentCell(1, F::Nome));
        rec->answerYes();
        QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Processo FROM tabAnexo25Movimento")), (QList<QVariantList>{{"P-1"}}));
    }

    // The renderings' tab opened while no advance is current asks for the process and element:
    // an advance of the bimester is selected; no answer leaves none, and every rendering is
    // refused.
    void processoPedidoSemSuprimentoSelecionado()
    {
        suprimento("200402", "P-1");
        suprimento("200402", "P-5");
        suprimento("200401", "P-7");
        QVERIFY(abreJanela());
        QVERIFY(sup->setCurrentCell(sup->rowCount(), F::Nome));
        // P-7 is of another bimester: asked again; then P-5.
        responde(QStringLiteral("P-7"));
        responde(QStringLiteral("339030"));
        responde(QStringLiteral("P-5"));
        responde(QStringLiteral("339030"));
        clicaAba(w, F::Prestacoes);
        QCOMPARE(rec->texts(), QStringList{"Processo não cadastrado no movimento de suprimento de fundos."});
        QCOMPARE(w->rotulo(F::Prestacoes)->text(), QStringLiteral("Nº do Processo : P-5 - Elemento de Despesa : 339030"));
        QCOMPARE(sup->currentRow(), 1);
        QCOMPARE(unscriptedModalRuns(), 0);

        clicaAba(w, F::Suprimentos);
        QVERIFY(sup->setCurrentCell(sup->rowCount(), F::Nome));
        responde(QString());
        clicaAba(w, F::Prestacoes);
        QCOMPARE(gNumeroProcesso, QString());
        QCOMPARE(pre->rowCount(), 0);
        // The closed input box gave the activation back to nobody (no window manager here).
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QVERIFY(celula(pre, 0, F::DataPrazo, QStringLiteral("10032004")));
        QVERIFY(!pre->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Suprimento não Selecionado."));
        pre->cancelRowEdit();
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo25PrestacaoContas")), (QList<QVariantList>{{0}}));
        delete w;
        w = nullptr;
        QCOMPARE(gNumeroProcesso, QString());
    }
};
KOVA_TEST_CLASS(TestAnexo25)

#include "test_anexo25.moc"
