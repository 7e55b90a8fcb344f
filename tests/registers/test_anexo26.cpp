// Annex XXVI through its real window: accounts typed with the bank chosen in the bank picker,
// the key and row checks, the copy of the latest earlier bimester, reopening, and the
// submission's check of slot 27 on what the window stored.
#include "Criticas.h"
#include "Desktop.h"
#include "RegistroTeste.h"
#include "bancos.h"
#include "frmAnexo26.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace kova;
using namespace kova::test;
using F = frmAnexo26;

namespace {
const QString kContas = QStringLiteral("SELECT BimReferencia, Banco, Agencia, Conta_Corrente, Descricao_Conta, Titular_Conta "
                                       "FROM tabAnexo26Extratos ORDER BY BimReferencia, Banco, Agencia, Conta_Corrente");

// The bank picker, used as a user does: a filter typed into a box and Enter, then "&Ok" on the
// row of the code (or "&Fechar" when none is given). The codes listed are kept.
void escolheBanco(const QString &filtroBanco, const QString &codigo, QStringList *listados = nullptr)
{
    queueModalScript([=](QDialog &d) {
        auto *p = qobject_cast<bancos *>(&d);
        if (!p) return;
        p->txtBanco->setFocus();
        typeInto(p->txtBanco, filtroBanco);
        QTest::keyClick(p->txtBanco, Qt::Key_Return);
        QStringList codigos;
        for (int r = 0; r < p->GridBancos->rowCount(); ++r) codigos << p->GridBancos->item(r, 0)->text();
        if (listados) *listados = codigos;
        if (codigo.isEmpty()) {
            QTest::mouseClick(p->cmdFechar, Qt::LeftButton);
            return;
        }
        p->GridBancos->setCurrentCell(int(codigos.indexOf(codigo)), 1);
        QTest::mouseClick(p->cmdOk, Qt::LeftButton);
    });
}
} // namespace

class TestAnexo26 : public RegistroTeste {
    Q_OBJECT
    F *w = nullptr;
    DataGrid *g = nullptr;

    bool abreJanela()
    {
        w = abre<F>();
        if (!w) return false;
        g = w->grade(0);
        return g->objectName() == QLatin1String("GridAnexo") && w->cmdImportar &&
               w->cmdImportar->text() == QLatin1String("&Importar do Bimestre Anterior");
    }
    // A new account typed through the window: the bank from the picker, then the other cells.
    bool conta(const QString &filtro, const QString &codigo, const QString &agencia, const QString &numero,
               const QString &descricao, const QString &titular)
    {
        const int r = g->rowCount();
        if (!g->setCurrentCell(r, F::Banco)) return false;
        escolheBanco(filtro, codigo);
        g->clickButton();
        for (const auto &[col, texto] : QList<QPair<int, QString>>{
                 {F::Agencia, agencia}, {F::ContaCorrente, numero}, {F::DescricaoConta, descricao}, {F::TitularConta, titular}})
            if (!texto.isEmpty() && !celula(g, r, col, texto)) return false;
        return g->setCurrentCell(r, F::Banco) && key(Qt::Key_Down);
    }
    static void contaNoBanco(const char *bim, const char *banco, const char *agencia, const char *numero)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo26Extratos VALUES (?, ?, ?, ?, 'Movimento', 'Prefeitura')"),
                     {QString::fromLatin1(bim), QString::fromLatin1(banco), QString::fromLatin1(agencia),
                      QString::fromLatin1(numero)}));
    }

private slots:
    // Accounts typed with the picker are stored at once, shown with the bank's name, and shown
    // again after reopening; the submission's check of slot 27 finds nothing to object to.
    void contasDigitadasEReabertas()
    {
        QVERIFY(abreJanela());
        QVERIFY(w->property("abrirMaximizada").toBool());
        QVERIFY(conta(QStringLiteral("brasil"), QStringLiteral("001"), QStringLiteral("1234-5"), QStringLiteral("55.001-2"),
                      QStringLiteral("Movimento"), QStringLiteral("Prefeitura Municipal")));
        QVERIFY(conta(QStringLiteral("caixa"), QStringLiteral("104"), QStringLiteral("0001"), QStringLiteral("006.1"),
                      QStringLiteral("FUNDEF"), QStringLiteral("Secretaria de Educação")));
        QCOMPARE(rows(kContas), (QList<QVariantList>{
                                    {"200402", "001", "1234-5", "55.001-2", "Movimento", "Prefeitura Municipal"},
                                    {"200402", "104", "0001", "006.1", "FUNDEF", "Secretaria de Educação"}}));
        QVERIFY(rec->texts().isEmpty());
        delete w;
        QVERIFY(abreJanela());
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("001-Banco do Brasil S.A."));
        QCOMPARE(g->text(1, F::Banco), QStringLiteral("104-Caixa Econômica Federal"));
        QCOMPARE(g->text(1, F::TitularConta), QStringLiteral("Secretaria de Educação"));

        ListaProblemas problemas;
        Criticas(dbOrgao(), gBimReferencia, &problemas).CriticaAnexo(27);
        QCOMPARE(problemas, ListaProblemas{});
    }

    // The bank is typed by its code ("1" is "001") or chosen in the picker, an unknown code is
    // refused with the cell's message, and the row is refused with "Preencha Todos os Campos."
    // until every cell holds a text.
    void bancoDigitadoOuEscolhidoETodosOsCampos()
    {
        QVERIFY(abreJanela());
        QVERIFY(celula(g, 0, F::Banco, QStringLiteral("999")));
        QCOMPARE(rec->texts(), QStringList{"Código do banco Inválido."});
        QCOMPARE(g->text(0, F::Banco), QString());
        QVERIFY(celula(g, 0, F::Banco, QStringLiteral("1")));
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("001-Banco do Brasil S.A."));
        QVERIFY(celula(g, 0, F::Agencia, QStringLiteral("1")));
        QVERIFY(celula(g, 0, F::ContaCorrente, QStringLiteral("2")));
        QVERIFY(celula(g, 0, F::DescricaoConta, QStringLiteral("3")));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Preencha Todos os Campos."));
        escolheBanco(QStringLiteral("itaú s.a"), QStringLiteral("341"));
        QVERIFY(g->setCurrentCell(0, F::Banco));
        g->clickButton();
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("341-Banco Itaú S.A."));
        QVERIFY(celula(g, 0, F::TitularConta, QString()));
        QVERIFY(!g->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Preencha Todos os Campos."));
        QCOMPARE(rows(kContas), QList<QVariantList>{});
        QVERIFY(celula(g, 0, F::TitularConta, QStringLiteral("Câmara")));
        QVERIFY(g->commitRow());
        QCOMPARE(rows(kContas), (QList<QVariantList>{{"200402", "341", "1", "2", "3", "Câmara"}}));
        // The keys of a stored account are not typed again.
        QVERIFY(!w->controle(0)->beforeEdit(*g, 0, F::Agencia));
        QVERIFY(!w->controle(0)->beforeEdit(*g, 0, F::Banco));
        QVERIFY(w->controle(0)->beforeEdit(*g, 0, F::TitularConta));
    }

    // An account is refused a second time in its bimester, and accepted in another one.
    void contaRepetidaNoBimestre()
    {
        contaNoBanco("200401", "237", "10", "20");
        QVERIFY(abreJanela());
        QVERIFY(conta(QStringLiteral("bradesco"), QStringLiteral("237"), QStringLiteral("10"), QStringLiteral("20"),
                      QStringLiteral("Movimento"), QStringLiteral("Prefeitura")));
        QVERIFY(rec->texts().isEmpty());
        // The same account again: refused as soon as its key is complete.
        QVERIFY(g->setCurrentCell(1, F::Banco));
        escolheBanco(QStringLiteral("bradesco"), QStringLiteral("237"));
        g->clickButton();
        QVERIFY(celula(g, 1, F::Agencia, QStringLiteral("10")));
        QVERIFY(rec->texts().isEmpty());
        QVERIFY(celula(g, 1, F::ContaCorrente, QStringLiteral("20")));
        QCOMPARE(rec->lastText(), QStringLiteral("Conta Corrente,Agência  e Banco Já Cadastrados no Bimestre Corrente."));
        QCOMPARE(g->text(1, F::ContaCorrente), QString());
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        if (g->cellEditor()) QApplication::sendEvent(g->cellEditor(), &esc);
        g->cancelRowEdit();
        QCOMPARE(rows(QStringLiteral("SELECT BimReferencia, Descricao_Conta FROM tabAnexo26Extratos ORDER BY BimReferencia")),
                 (QList<QVariantList>{{"200401", "Movimento"}, {"200402", "Movimento"}}));
        QCOMPARE(g->rowCount(), 1);
    }

    // The picker's filters take "%" and "_" literally; "&Fechar" leaves the cell as it was.
    void filtroDoSeletor()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO Bancos VALUES ('901', 'Banco 100% Digital'), ('902', 'Banco_Sul')")));
        QVERIFY(abreJanela());
        QVERIFY(g->setCurrentCell(0, F::Banco));
        QStringList listados;
        escolheBanco(QStringLiteral("%"), QString(), &listados);
        g->clickButton();
        QCOMPARE(listados, QStringList{"901"});
        QCOMPARE(g->text(0, F::Banco), QString());
        escolheBanco(QStringLiteral("_"), QStringLiteral("902"), &listados);
        g->clickButton();
        QCOMPARE(listados, QStringList{"902"});
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("902-Banco_Sul"));
        // A code typed in the name box finds its bank; a search that finds nothing says so.
        escolheBanco(QStringLiteral("104"), QStringLiteral("104"), &listados);
        g->clickButton();
        QCOMPARE(listados, QStringList{"104"});
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("104-Caixa Econômica Federal"));
        QVERIFY(rec->texts().isEmpty());
        escolheBanco(QStringLiteral("inexistente"), QString(), &listados);
        g->clickButton();
        QCOMPARE(listados, QStringList{});
        QCOMPARE(rec->texts(), QStringList{"Nenhum banco encontrado com o filtro informado."});
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("104-Caixa Econômica Federal"));
    }

    // The copy takes the accounts of the latest earlier bimester with accounts: into an empty
    // grid without a question, over shown accounts only after Yes; twice gives the same rows.
    void copiaDoBimestreAnterior()
    {
        QVERIFY(abreJanela());
        QTest::mouseClick(w->cmdImportar, Qt::LeftButton);
        QCOMPARE(rec->lastText(), QStringLiteral("Não há Registro de Conta Corrente no Bimestre Anterior."));

        contaNoBanco("200301", "001", "9", "9");
        contaNoBanco("200401", "001", "1", "1");
        contaNoBanco("200401", "104", "2", "2");
        rec->clear();
        QTest::mouseClick(w->cmdImportar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Importação realizada com Sucesso."});
        QCOMPARE(g->rowCount(), 2);
        QCOMPARE(g->text(1, F::Banco), QStringLiteral("104-Caixa Econômica Federal"));

        // Over the shown accounts: No keeps them, Yes replaces them by the same rows.
        QVERIFY(conta(QStringLiteral("itaú"), QStringLiteral("341"), QStringLiteral("3"), QStringLiteral("3"),
                      QStringLiteral("Nova"), QStringLiteral("Câmara")));
        rec->clear();
        rec->answerNo();
        QTest::mouseClick(w->cmdImportar, Qt::LeftButton);
        QCOMPARE(rec->texts(), QStringList{"Todas as atuais Contas Correntes serão substituidas pelas do Bimestre Anterior.\n"
                                           "Deseja Continuar ?"});
        QCOMPARE(rec->shown().first().title, QStringLiteral("Atenção"));
        QCOMPARE(g->rowCount(), 3);
        for (int vez = 0; vez < 2; ++vez) {
            rec->answerYes();
            QTest::mouseClick(w->cmdImportar, Qt::LeftButton);
            QCOMPARE(rows(QStringLiteral("SELECT Banco, Agencia FROM tabAnexo26Extratos WHERE BimReferencia = '200402' "
                                         "ORDER BY Banco")),
                     (QList<QVariantList>{{"001", "1"}, {"104", "2"}}));
            QCOMPARE(g->rowCount(), 2);
        }
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo26Extratos WHERE BimReferencia = '200401'")),
                 (QList<QVariantList>{{2}}));
    }

    // An account whose bank is missing from the bank list stays listed, by its code; deleting
    // asks first.
    void bancoForaDaListaEExclusao()
    {
        contaNoBanco("200402", "999", "1", "1");
        QVERIFY(abreJanela());
        QCOMPARE(g->rowCount(), 1);
        QCOMPARE(g->text(0, F::Banco), QStringLiteral("999"));
        QVERIFY(g->setCurrentCell(0, F::DescricaoConta));
        rec->answerNo();
        QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        QCOMPARE(rec->lastText(), QStringLiteral("Confirma a Exclusão da Linha ?"));
        QCOMPARE(g->rowCount(), 1);
        rec->answerYes();
        QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        QCOMPARE(g->rowCount(), 0);
        QCOMPARE(rows(kContas), QList<QVariantList>{});
        // Nothing stored: the submission's check asks for the annex.
        ListaProblemas problemas;
        Criticas(dbOrgao(), gBimReferencia, &problemas).CriticaAnexo(27);
        QCOMPARE(problemas.size(), 1);
        QCOMPARE(problemas[0].descricao, QStringLiteral("Movimento do Anexo 26 não informado."));
    }
};
KOVA_TEST_CLASS(TestAnexo26)

#include "test_anexo26.moc"
