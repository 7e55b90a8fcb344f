// The submission's checks of slots 13 and 14 on a bimester filled through the register windows:
// nothing to report; a payment above its commitment, stored behind the windows' back, is.
#include "Criticas.h"
#include "RegistroTeste.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"

#include <QLabel>

using namespace kova;
using namespace kova::test;

// Types one licitação with its company and amendment into annex XIII, then one empenho tied to it
// into annex XIV, fully used by payments and an annulment, and compares the submission's findings
// before and after one stored extra payment.
class TestCriticasRegistros : public RegistroTeste {
    Q_OBJECT

    static QStringList problemas()
    {
        // A fresh list is made on each call, so the findings of one run never carry into the next;
        // annex 13 is checked first, then annex 14.
        ListaProblemas lista;
        Criticas criticas(dbOrgao(), gBimReferencia, &lista);
        criticas.CriticaAnexo(13);
        criticas.CriticaAnexo(14);
        QStringList achados;
        // Each finding becomes "annex|description", the form the expected lists below are written
        // in.
        for (const Problema &p : lista) achados << p.anexo + u'|' + p.descricao;
        return achados;
    }

private slots:
    void checksOfTheTypedBimester()
    {
        auto *xiii = abre<frmAnexo13>();
        QVERIFY(xiii);
        // Licitação PL-1 is the one the empenho names in its ProcessoLicitacao cell further down.
        DataGrid *lic = xiii->grade(frmAnexo13::Licitacoes);
        QVERIFY(linhaNova(lic, {{frmAnexo13::Processo, QStringLiteral("PL-1")}, {frmAnexo13::Data, QStringLiteral("05022004")},
                                {frmAnexo13::Objeto, QStringLiteral("Papel")}, {frmAnexo13::Modalidade, QStringLiteral("01")},
                                {frmAnexo13::FundamentoLegal, QStringLiteral("03")}}));
        // Row 0, the licitação just typed, is made current before the Empresas and Aditivos pages
        // are filled.
        QVERIFY(lic->setCurrentCell(0, frmAnexo13::Processo));
        clicaAba(xiii, frmAnexo13::Empresas);
        // The company's CNPJ and name are the ones the empenho's creditor is given below.
        QVERIFY(linhaNova(xiii->grade(frmAnexo13::Empresas),
                          {{frmAnexo13::Cnpj, QStringLiteral("11222333000181")}, {frmAnexo13::Empresa, QStringLiteral("Papelaria")},
                           {frmAnexo13::ValorTotal, QStringLiteral("900")}, {frmAnexo13::DataPublicacao, QStringLiteral("06022004")}}));
        clicaAba(xiii, frmAnexo13::Aditivos);
        QVERIFY(linhaNova(xiii->grade(frmAnexo13::Aditivos),
                          {{frmAnexo13::NumeroAditivo, QStringLiteral("1")}, {frmAnexo13::Ano, QStringLiteral("2004")},
                           {frmAnexo13::Valor, QStringLiteral("100")}, {frmAnexo13::AdiObjeto, QStringLiteral("Prazo")},
                           {frmAnexo13::DataInicio, QStringLiteral("01032004")}, {frmAnexo13::DataTermino, QStringLiteral("30062004")},
                           {frmAnexo13::AdiFundamento, QStringLiteral("20")}}));

        auto *xiv = abre<frmAnexo14>();
        QVERIFY(xiv);
        DataGrid *emp = xiv->grade(frmAnexo14::Empenhos);
        // rowCount is the index of the new-row line, where the empenho is typed cell by cell.
        const int r = emp->rowCount();
        QVERIFY(celula(emp, r, frmAnexo14::NumeroEmpenho, QStringLiteral("E1")));
        QVERIFY(celula(emp, r, frmAnexo14::NumeroProcesso, QStringLiteral("PA-1")));
        QVERIFY(escolhe(emp, r, frmAnexo14::Tipo, QStringLiteral("Ordinário")));
        QVERIFY(celula(emp, r, frmAnexo14::ProcessoLicitacao, QStringLiteral("PL-1")));
        QVERIFY(celula(emp, r, frmAnexo14::ElementoDespesa, QStringLiteral("339030")));
        QVERIFY(escolhe(emp, r, frmAnexo14::TipoDocumento, QStringLiteral("CNPJ")));
        QVERIFY(celula(emp, r, frmAnexo14::NumeroDocumento, QStringLiteral("11222333000181")));
        QVERIFY(celula(emp, r, frmAnexo14::NomeCredor, QStringLiteral("Papelaria")));
        QVERIFY(celula(emp, r, frmAnexo14::DataEmpenho, QStringLiteral("07022004")));
        QVERIFY(celula(emp, r, frmAnexo14::ValorEmpenhado, QStringLiteral("900")));
        // Down leaves the typed row; the cell is then put back on row 0 so the Pagamentos page is
        // filled with E1 current.
        QVERIFY(key(Qt::Key_Down));
        QVERIFY(emp->setCurrentCell(0, frmAnexo14::NumeroEmpenho));
        clicaAba(xiv, frmAnexo14::Pagamentos);
        // Two payments of 400 each: 800 paid of the 900 committed.
        for (const char *ob : {"OB1", "OB2"})
            QVERIFY(linhaNova(xiv->grade(frmAnexo14::Pagamentos),
                              {{frmAnexo14::OrdemBancaria, QString::fromLatin1(ob)}, {frmAnexo14::NotaPagamento, QStringLiteral("NP1")},
                               {frmAnexo14::DataPagamento, QStringLiteral("08022004")}, {frmAnexo14::NumeroNF, QStringLiteral("77")},
                               {frmAnexo14::ValorPago, QStringLiteral("400")}}));
        clicaAba(xiv, frmAnexo14::Anulacoes);
        QVERIFY(linhaNova(xiv->grade(frmAnexo14::Anulacoes),
                          {{frmAnexo14::NotaAnulacao, QStringLiteral("AN1")}, {frmAnexo14::ValorAnulado, QStringLiteral("100")}}));
        // 900 committed, minus 800 paid, minus 100 annulled, leaves a balance of 0,00.
        QCOMPARE(xiv->lblSaldoA->text(), QStringLiteral("0,00"));
        // Nothing was reported to the user while typing.
        QCOMPARE(rec->texts(), QStringList());

        // Payments plus annulments equal the commitment exactly, so neither annex has a finding.
        QCOMPARE(problemas(), QStringList());
        // One more cent paid against E1, stored straight into the table: 800.01 paid plus 100
        // annulled is 900.01, one cent above the 900 committed.
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, "
                                    "Numero_Nota_Fiscal, Valor_Pago) VALUES ('200401', 'E1', 'OB9', 'NP9', '78', ?)"),
                     {Money::fromCents(1).toVariant()}));
        // Only annex XIV's check on E1 fires; annex XIII stays silent.
        QCOMPARE(problemas(), QStringList{QStringLiteral("XIV - Empenhos/Pagamentos/Anulações|Empenho: E1 - Soma de pagamentos e "
                                                         "anulações maior que o valor empenhado.")});
    }
};

KOVA_TEST_CLASS(TestCriticasRegistros)
#include "test_criticas_registros.moc"
