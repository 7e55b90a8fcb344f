// Annex XII through its two windows: the layouts' totals as boxes are left, the state layout's
// refusal of a liquidated amount above its appropriation (on leaving and on "&Gravar"), the
// minimum schedule, the save of both tables and the next opening, and the load by row number.
#include "Anexo22aDados.h"
#include "Criticas.h"
#include "JanelaMinimos.h"
#include "TestMain.h"
#include "frmAnexo12.h"

using namespace kova;
using namespace kova::test;

namespace {
const QString kRecusa = QStringLiteral("Valor no Bimestre não pode ser superior ao Atualizado.");

TextBoxAnnex *estado() { return new frmAnexo12; }
TextBoxAnnex *municipio() { return new frmAnexo12mun; }
} // namespace

class TestAnexo12 : public JanelaMinimos {
    Q_OBJECT
private slots:
    void cleanup() { fecha(); }

    // An empty bimester opens with zeros everywhere; the period captions follow the bimester.
    void vazio_data()
    {
        QTest::addColumn<QString>("periodo");
        QTest::addColumn<QString>("legenda");
        QTest::newRow("03") << "200403" << "Jan a Jun/2004";
        QTest::newRow("01") << "200401" << "Jan a Dez/2004";
        QTest::newRow("05") << "200405" << "Jan a Dez/2004";
    }
    void vazio()
    {
        QFETCH(QString, periodo);
        QFETCH(QString, legenda);
        QVERIFY(abreCorpo(periodo));
        QVERIFY(mostra(municipio()));
        QCOMPARE(w->objectName(), QStringLiteral("frmAnexo12mun"));
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XII - Demonstrativo da Receita de Impostos e das Despesas com Saúde "));
        QCOMPARE(w->paginas()->count(), 5);
        for (int i = 1; i <= 4; ++i) QCOMPARE(txt(QStringLiteral("lblateosem%1").arg(i)), legenda);
        for (const char *n : {"txt1a", "txt23b", "txt45c", "lbltotalrec_b", "lbllimite", "txtano2004a", "txtano2004b",
                              "lbltotalDespPropia_c"})
            QCOMPARE(txt(QString::fromLatin1(n)), QStringLiteral("0,00"));
        QVERIFY(!w->caixa(QStringLiteral("txt23a")));
        QVERIFY(!w->caixa(QStringLiteral("txt4a"))->isEnabled());
        QVERIFY(w->caixa(QStringLiteral("txt5a"))->isEnabled());
        QVERIFY(rec->shown().isEmpty());
    }

    // State layout: the totals and the limit follow the boxes as they are left, and the save
    // stores 44 statement rows (the own expense by sub-function as row 44) and the schedule.
    void estadoGravaEReabre()
    {
        QVERIFY(abreCorpo(QStringLiteral("200403"), QStringLiteral("G001")));
        QVERIFY(mostra(estado()));
        QCOMPARE(txt("lblateosem1"), QStringLiteral("Jan a Jun/2004"));
        digita(QStringLiteral("txt2a"), QStringLiteral("1000"));
        digita(QStringLiteral("txt2b"), QStringLiteral("800"));
        digita(QStringLiteral("txt5b"), QStringLiteral("100"));
        QCOMPARE(txt("txt1b"), QStringLiteral("700,00"));
        digita(QStringLiteral("txt15a"), QStringLiteral("400"));
        digita(QStringLiteral("txt15b"), QStringLiteral("300"));
        QCOMPARE(txt("lbldescomSaude_b"), QStringLiteral("300,00"));
        QCOMPARE(txt("txt22b"), QStringLiteral("300,00"));
        digita(QStringLiteral("txt23b"), QStringLiteral("20"));
        digita(QStringLiteral("txt25b"), QStringLiteral("1234,56"));
        QCOMPARE(txt("txt24b"), QStringLiteral("1.234,56"));
        QCOMPARE(txt("txt39b"), QStringLiteral("1.234,56"));
        QCOMPARE(txt("lbltotaldespropia"), QStringLiteral("-954,56"));
        digita(QStringLiteral("txt30a"), QStringLiteral("500"));
        digita(QStringLiteral("txt30b"), QStringLiteral("400"));
        QCOMPARE(txt("lbltotal_e"), QStringLiteral("400,00"));
        QCOMPARE(txt("lblpercent_e"), QStringLiteral("100,00"));
        digita(QStringLiteral("txt25b"), QStringLiteral("30"));
        QCOMPARE(txt("lbltotaldespropia"), QStringLiteral("250,00"));
        QCOMPARE(txt("lbllimite"), QStringLiteral("35,71"));
        QCOMPARE(txt("txtano2004a"), QStringLiteral("35,71"));
        // 400 - (37b + 38b + 42b + 43b), the copies of rows 23 and 24 to 27 among them.
        QCOMPARE(txt("lbltotalDespPropia_b"), QStringLiteral("350,00"));
        digita(QStringLiteral("txtano2000a"), QStringLiteral("6"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo12Movimento")), 44);
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo12EvolucaoMovimento")), 2);
        QCOMPARE(gravado(QStringLiteral("tabAnexo12Movimento"), QStringLiteral("ateoBimestre"), 44), QStringLiteral("350,00"));
        QCOMPARE(gravado(QStringLiteral("tabAnexo12Movimento"), QStringLiteral("previsao"), 25), QStringLiteral("-"));
        grava();
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo12Movimento")), 44);

        reabre(estado);
        QCOMPARE(txt("txt2a"), QStringLiteral("1.000,00"));
        QCOMPARE(txt("txt25b"), QStringLiteral("30,00"));
        QCOMPARE(txt("lbltotalDespPropia_b"), QStringLiteral("350,00"));
        QCOMPARE(txt("txtano2000a"), QStringLiteral("6,00"));
        QCOMPARE(txt("txtano2001b"), QStringLiteral("8,00"));
        QCOMPARE(txt("txtano2004b"), QStringLiteral("12,00"));
        QCOMPARE(txt("txtano2004a"), QStringLiteral("35,71"));
        ListaProblemas p;
        Criticas(dbOrgao(), gBimReferencia, &p).CriticaAnexo(12);
        QVERIFY(p.isEmpty());
    }

    // The municipal layout stores 46 rows; its health expense (23) follows total IV and the
    // own expense by sub-function starts from row 38.
    void municipioGravaEReabre()
    {
        QVERIFY(abreCorpo(QStringLiteral("200402")));
        QVERIFY(mostra(municipio()));
        digita(QStringLiteral("txt5b"), QStringLiteral("200"));
        digita(QStringLiteral("txt6b"), QStringLiteral("100"));
        QCOMPARE(txt("txt4b"), QStringLiteral("300,00"));
        digita(QStringLiteral("txt16b"), QStringLiteral("400"));
        QCOMPARE(txt("txt23b"), QStringLiteral("400,00"));
        QCOMPARE(txt("txt38b"), QStringLiteral("400,00"));
        digita(QStringLiteral("txt38a"), QStringLiteral("900"));
        digita(QStringLiteral("txt39a"), QStringLiteral("100"));
        digita(QStringLiteral("txt24b"), QStringLiteral("40"));
        QCOMPARE(txt("txt39b"), QStringLiteral("40,00"));
        QCOMPARE(txt("lbltotalDespPropia_a"), QStringLiteral("800,00"));
        QCOMPARE(txt("lbltotalDespPropia_b"), QStringLiteral("360,00"));
        QCOMPARE(txt("lbllimite"), QStringLiteral("120,00"));
        grava();
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo12Movimento")), 46);
        QCOMPARE(gravado(QStringLiteral("tabAnexo12Movimento"), QStringLiteral("ateoBimestre"), 46), QStringLiteral("360,00"));
        reabre(municipio);
        QCOMPARE(txt("txt38a"), QStringLiteral("900,00"));
        QCOMPARE(txt("lbltotalDespPropia_b"), QStringLiteral("360,00"));
    }

    // The summary's health line shows the percentage applied as the statement does: V/I of
    // the stored bimester (V 390,00 over I 1.000,00), with the own expense beside it.
    void resumoMostraOAplicado_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::newRow("município") << "P001";
        QTest::newRow("estado") << "G001";
    }
    void resumoMostraOAplicado()
    {
        QFETCH(QString, sigla);
        QVERIFY(abreCorpo(QStringLiteral("200402"), sigla));
        QVERIFY(mostra(sigla == QLatin1String("G001") ? estado() : municipio()));
        digita(QStringLiteral("txt2a"), QStringLiteral("1000"));
        digita(QStringLiteral("txt2b"), QStringLiteral("1000"));
        digita(QStringLiteral("txt16a"), QStringLiteral("390"));
        digita(QStringLiteral("txt16b"), QStringLiteral("390"));
        QCOMPARE(txt("lbltotaldespropia"), QStringLiteral("390,00"));
        QCOMPARE(txt("lbllimite"), QStringLiteral("39,00"));
        grava();
        QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        const std::optional<demonstrativo::Folha> resumo = anexo22a::figuras(dbOrgao(), gBimReferencia, gCodigoOrgao);
        QVERIFY(resumo);
        QCOMPARE(resumo->valor(anexo22a::kSaude, anexo22a::kPercentual).format(), txt("lbllimite"));
    }

    // State: a liquidated amount above the appropriation is refused, by nature and by
    // sub-function, never on a revenue row; the municipal layout refuses nothing.
    void recusa_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<int>("campo");
        QTest::addColumn<bool>("recusada");
        QTest::newRow("estado 15") << "G001" << 15 << true;
        QTest::newRow("estado 21") << "G001" << 21 << true;
        QTest::newRow("estado 33") << "G001" << 33 << true;
        QTest::newRow("estado receita 2") << "G001" << 2 << false;
        QTest::newRow("município 16") << "P001" << 16 << false;
    }
    void recusa()
    {
        QFETCH(QString, sigla);
        QFETCH(int, campo);
        QFETCH(bool, recusada);
        QVERIFY(abreCorpo(QStringLiteral("200401"), sigla));
        QVERIFY(mostra(sigla == QLatin1String("G001") ? estado() : municipio()));
        const QString a = QStringLiteral("txt%1a").arg(campo), b = QStringLiteral("txt%1b").arg(campo);
        digita(a, QStringLiteral("100"));
        digita(b, QStringLiteral("150"));
        if (recusada) {
            QCOMPARE(rec->lastText(), kRecusa);
            QCOMPARE(txt(b), QStringLiteral("0,00"));
            QTRY_VERIFY(w->caixa(b)->hasFocus());
        } else {
            QVERIFY(rec->shown().isEmpty());
            QCOMPARE(txt(b), QStringLiteral("150,00"));
        }
    }

    // Stored rows that break the rule: shown at the opening, and "&Gravar" refuses with the
    // same message and stores nothing.
    void gravacaoRecusada()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401"), QStringLiteral("G001")));
        QVERIFY(BudgetFixture::exec("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, previsao, ateoBimestre) "
                                    "VALUES ('200401', 2, ?, ?), ('200401', 31, ?, ?)",
                                    {reais(5).toVariant(), reais(5).toVariant(), reais(10).toVariant(), reais(20).toVariant()}));
        QVERIFY(mostra(estado()));
        QCOMPARE(rec->lastText(), kRecusa);
        QCOMPARE(txt("txt31b"), QStringLiteral("20,00"));
        rec->clear();
        // "&Gravar" pressed while the box keeps the focus: no box is left on the way.
        w->cmdGravar->click();
        QCOMPARE(rec->texts(), QStringList{kRecusa});
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo12Movimento")), 2);
        QCOMPARE(gravado(QStringLiteral("tabAnexo12Movimento"), QStringLiteral("previsao"), 2), QStringLiteral("5,00"));
    }

    // Leaving the percentage applied in 2000 sets the minimum to apply in 2000 to 2004.
    void cronograma_data()
    {
        QTest::addColumn<QString>("sigla");
        QTest::addColumn<QString>("aplicado");
        QTest::addColumn<QStringList>("minimo");
        QTest::newRow("município 6,50") << "P001" << "6,50" << QStringList{"7", "8,6", "10,2", "11,8", "15"};
        QTest::newRow("estado 7,00") << "G001" << "7" << QStringList{"7", "8", "9", "10", "12"};
        QTest::newRow("estado 7,01") << "G001" << "7,01" << QStringList{"7,01", "8,41", "10,09", "12,00", "12,00"};
        QTest::newRow("município 7,01") << "P001" << "7,01" << QStringList{"7,01", "8,41", "10,09", "12,11", "15,00"};
    }
    void cronograma()
    {
        QFETCH(QString, sigla);
        QFETCH(QString, aplicado);
        QFETCH(QStringList, minimo);
        QVERIFY(abreCorpo(QStringLiteral("200401"), sigla));
        QVERIFY(mostra(sigla == QLatin1String("G001") ? estado() : municipio()));
        digita(QStringLiteral("txtano2000a"), aplicado);
        QStringList obtido;
        for (int ano = 2000; ano <= 2004; ++ano) obtido << txt(QStringLiteral("txtano%1b").arg(ano));
        QCOMPARE(obtido, minimo);
        // Leaving the other years changes nothing of it.
        digita(QStringLiteral("txtano2001a"), QStringLiteral("3"));
        QCOMPARE(txt("txtano2001b"), minimo.at(1));
    }

    // Boxes load by their row number: a row missing moves no other row.
    void carregaPorCampo()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        for (int campo = 1; campo <= 46; ++campo)
            if (campo != 10)
                QVERIFY(BudgetFixture::exec("INSERT INTO tabAnexo12Movimento (BimReferencia, Campo, previsao, ateoBimestre) "
                                            "VALUES ('200401', ?, ?, ?)",
                                            {campo, reais(campo).toVariant(), reais(campo).toVariant()}));
        QVERIFY(mostra(municipio()));
        QCOMPARE(txt("txt10a"), QStringLiteral("0,00"));
        QCOMPARE(txt("txt11a"), QStringLiteral("11,00"));
        QCOMPARE(txt("txt45a"), QStringLiteral("45,00"));
        QCOMPARE(txt("txt31b"), QStringLiteral("31,00"));
    }

    // A save that fails leaves the stored bimester as it was, after the error box.
    void falhaNaGravacao()
    {
        QVERIFY(abreCorpo(QStringLiteral("200401")));
        QVERIFY(mostra(municipio()));
        digita(QStringLiteral("txt2b"), QStringLiteral("5"));
        grava();
        QVERIFY(BudgetFixture::exec("CREATE TRIGGER recusa BEFORE INSERT ON tabAnexo12EvolucaoMovimento "
                                    "BEGIN SELECT RAISE(ABORT, 'recusada'); END"));
        digita(QStringLiteral("txt2b"), QStringLiteral("9"));
        rec->clear();
        grava();
        QVERIFY(rec->lastText().startsWith(QStringLiteral("Erro ao tentar gravar registro.")));
        QCOMPARE(gravado(QStringLiteral("tabAnexo12Movimento"), QStringLiteral("ateoBimestre"), 2), QStringLiteral("5,00"));
        QCOMPARE(linhasDoPeriodo(QStringLiteral("tabAnexo12EvolucaoMovimento")), 2);
    }
};

KOVA_TEST_CLASS(TestAnexo12)

#include "test_anexo12.moc"
