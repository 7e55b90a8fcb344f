// The expense-code and function-code pickers, opened directly and by their registered names.
#include "Desktop.h"
#include "EscolheCodigo.h"
#include "CorpoTeste.h"
#include "Database.h"
#include "Messages.h"
#include "State.h"
#include "TestMain.h"
#include "WindowRegistry.h"
#include "frmAnexo02_Codigo.h"
#include "frmAnexo1D_Codigo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace kova;
using test::Corpo;
using test::escolheNaLista;

namespace {

// Keeps the text before the first " - " of each item, so "3 - Despesas Correntes" gives "3"; an
// item without that separator is kept whole.
QStringList codigos(QComboBox *c)
{
    QStringList out;
    for (int i = 0; i < c->count(); ++i) out << c->itemText(i).section(QStringLiteral(" - "), 0, 0);
    return out;
}

} // namespace

// Every test opens a body at 200401 and drives a picker through a queued modal script that runs
// while the picker's escolhe call waits for it.
class TestSeletores : public QObject {
    Q_OBJECT
private slots:
    // Drops any scripts left queued by an earlier test, so each picker meets only the script
    // queued by its own test.
    void init() { clearModalScripts(); }

    void despesaComposta()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        // Set only at the end of the script: a failed check inside the lambda returns from the
        // lambda alone, so a false flag at the end makes the test fail.
        bool listasOk = false;
        queueModalScript([&](QDialog &d) {
            auto &s = static_cast<frmAnexo1D_Codigo &>(d);
            QCOMPARE(s.windowTitle(), QStringLiteral("Selecionar Código de Despesa"));
            QVERIFY(s.nCod.isEmpty());
            // Nothing is selected when the picker opens; an index of -1 means an empty selection.
            QCOMPARE(s.cmbCatEconom->currentIndex(), -1);
            QCOMPARE(s.cmbCatEconom->itemText(0), QStringLiteral("3 - Despesas Correntes"));
            // The item data holds the numeric category code, while the item text also carries the
            // name.
            QCOMPARE(s.cmbCatEconom->itemData(0).toInt(), 3);
            // The group list first holds every group, then those of the chosen category.
            QCOMPARE(codigos(s.cmbGrupoDesp), (QStringList{"1", "2", "3", "4", "5", "6", "9"}));
            QVERIFY(escolheNaLista(s.cmbCatEconom, "3"));
            QCOMPARE(codigos(s.cmbGrupoDesp), (QStringList{"1", "2", "3"}));
            QVERIFY(escolheNaLista(s.cmbGrupoDesp, "1"));
            QVERIFY(escolheNaLista(s.cmbModalAplic, "90"));
            QVERIFY(escolheNaLista(s.cmbElemDesp, "11"));
            listasOk = true;
            // Ok puts the chosen codes together in list order: 3, 1, 90 and 11 give 319011.
            s.cmdOk->click();
        });
        QCOMPARE(frmAnexo1D_Codigo::escolhe(), QStringLiteral("319011"));
        QVERIFY(listasOk);
    }

    // The group list follows each category chosen, one after another.
    void gruposDeCadaCategoria()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo1D_Codigo &>(d);
            const std::pair<const char *, QStringList> casos[] = {
                {"4", {"4", "5", "6"}}, {"9", {"9"}}, {"3", {"1", "2", "3"}}, {"4", {"4", "5", "6"}}};
            // Category 4 is chosen again at the end to show that moving back to it fills its
            // groups once more.
            for (const auto &[categoria, grupos] : casos) {
                QVERIFY(escolheNaLista(s.cmbCatEconom, categoria));
                QCOMPARE(codigos(s.cmbGrupoDesp), grupos);
                // Every change of category leaves the group list with no selection.
                QCOMPARE(s.cmbGrupoDesp->currentIndex(), -1);
            }
            s.cmdFechar->click();
        });
        // Fechar returns an empty string in place of a code.
        QCOMPARE(frmAnexo1D_Codigo::escolhe(), QString());
    }

    // A catalogue that cannot be read leaves its list empty and shows the failure in the error
    // box; the other lists are filled all the same.
    void catalogoIlegivel()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        // With this catalogue table dropped, the sub-function list cannot be filled, while the
        // function list still can.
        QVERIFY(execSql(dbOrgao(), "DROP TABLE tabDespFuncSubFuncao"));
        MessageRecorder rec;
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo02_Codigo &>(d);
            QCOMPARE(codigos(s.cmbFuncao).value(0), QStringLiteral("01"));
            QCOMPARE(s.cmbSubFuncao->count(), 0);
            s.cmdFechar->click();
        });
        QCOMPARE(frmAnexo02_Codigo::escolhe(), QString());
        // Exactly one message is shown for the failure, with the title Erro.
        QCOMPARE(rec.shown().size(), 1);
        QCOMPARE(rec.shown().first().title, QStringLiteral("Erro"));
    }

    // "&Ok" checks the lists in order; the picker stays open with the focus on the first empty one.
    void despesaExigeCadaLista()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        QStringList focos;
        queueModalScript([&](QDialog &d) {
            auto &s = static_cast<frmAnexo1D_Codigo &>(d);
            const std::pair<QComboBox *, const char *> passos[] = {
                {s.cmbCatEconom, "4"}, {s.cmbGrupoDesp, "4"}, {s.cmbModalAplic, "90"}, {s.cmbElemDesp, "52"}};
            for (const auto &[combo, codigo] : passos) {
                // Each Ok with an empty list keeps the dialog open and sets the focus on that
                // list; the focused name is recorded before the list gets its choice.
                s.cmdOk->click();
                QVERIFY(d.isVisible());
                focos << (d.focusWidget() ? d.focusWidget()->objectName() : QString());
                QVERIFY(escolheNaLista(combo, QString::fromLatin1(codigo)));
            }
            s.cmdOk->click();
        });
        // After all four lists are set, Ok gives 4, 4, 90 and 52 as 449052.
        QCOMPARE(frmAnexo1D_Codigo::escolhe(), QStringLiteral("449052"));
        QCOMPARE(rec.texts(), (QStringList{"Por selecione um código no campo Categoria Econômica.",
                                           "Por selecione um código no campo Grupo de Despesa.",
                                           "Por selecione um código no campo Modalidade Aplicação.",
                                           "Por selecione um código no campo Elemento de Despesa."}));
        // The messages for a missing choice are shown with the title Alerta.
        QCOMPARE(rec.shown().first().title, QStringLiteral("Alerta"));
        QCOMPARE(focos, (QStringList{"cmbCatEconom", "cmbGrupoDesp", "cmbModalAplic", "cmbElemDesp"}));
    }

    // "&Fechar" hands back nothing, also after an earlier choice; each opening starts empty.
    void fecharNaoDevolveNada()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        // One picker object is reused for both openings to show that the second one starts with an
        // empty nCod.
        frmAnexo1D_Codigo seletor;
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo1D_Codigo &>(d);
            // The results of these choices are not checked here; the expected 339030 below fails
            // if any of them did not take.
            escolheNaLista(s.cmbCatEconom, "3");
            escolheNaLista(s.cmbGrupoDesp, "3");
            escolheNaLista(s.cmbModalAplic, "90");
            escolheNaLista(s.cmbElemDesp, "30");
            s.cmdOk->click();
        });
        QCOMPARE(escolheCodigo(seletor), QStringLiteral("339030"));
        queueModalScript([](QDialog &d) {
            // Cast to the SeletorCodigo base, which holds nCod and cmdFechar for this picker.
            QVERIFY(static_cast<SeletorCodigo &>(d).nCod.isEmpty());
            static_cast<SeletorCodigo &>(d).cmdFechar->click();
        });
        QCOMPARE(escolheCodigo(seletor), QString());
        // Closing with Fechar leaves nCod empty even though the earlier opening set it.
        QCOMPARE(seletor.nCod, QString());
    }

    void funcaoComposta()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        MessageRecorder rec;
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo02_Codigo &>(d);
            QCOMPARE(s.windowTitle(), QStringLiteral("Selecionar código de Despesa por Função"));
            // Ok is pressed first with nothing chosen, then with only the function chosen; each
            // press adds one alert, and the third gives 01 and 031 as 01031.
            s.cmdOk->click();
            QVERIFY(escolheNaLista(s.cmbFuncao, "01"));
            s.cmdOk->click();
            QVERIFY(escolheNaLista(s.cmbSubFuncao, "031"));
            s.cmdOk->click();
        });
        QCOMPARE(frmAnexo02_Codigo::escolhe(), QStringLiteral("01031"));
        QCOMPARE(rec.texts(), (QStringList{"Por selecione um código no campo Função.",
                                           "Por selecione um código no campo Sub-Função."}));
    }

    // Other windows open the pickers by their registered names and read nCod.
    void pelosNomesRegistrados()
    {
        Corpo c;
        QVERIFY(c.abre(QStringLiteral("200401")));
        WindowRegistry::add(QStringLiteral("frmAnexo1D_Codigo"), [] { return new frmAnexo1D_Codigo; });
        WindowRegistry::add(QStringLiteral("frmAnexo02_Codigo"), [] { return new frmAnexo02_Codigo; });
        queueModalScript([](QDialog &d) {
            auto &s = static_cast<frmAnexo02_Codigo &>(d);
            escolheNaLista(s.cmbFuncao, "12");
            escolheNaLista(s.cmbSubFuncao, "361");
            s.cmdOk->click();
        });
        // EscolheCodigo builds the picker from its registered name and returns the code the picker
        // hands back.
        QCOMPARE(EscolheCodigo(QStringLiteral("frmAnexo02_Codigo")), QStringLiteral("12361"));
        queueModalScript([](QDialog &d) { static_cast<SeletorCodigo &>(d).cmdFechar->click(); });
        QCOMPARE(EscolheCodigo(QStringLiteral("frmAnexo1D_Codigo")), QString());
        // A name with no registered factory returns an empty string, and the check that follows
        // shows that no dialog ran for it.
        QCOMPARE(EscolheCodigo(QStringLiteral("semJanela")), QString());
        QCOMPARE(unscriptedModalRuns(), 0);
        // The factories are removed before returning, so later tests do not find them in the
        // registry.
        WindowRegistry::remove(QStringLiteral("frmAnexo1D_Codigo"));
        WindowRegistry::remove(QStringLiteral("frmAnexo02_Codigo"));
    }
};

KOVA_TEST_CLASS(TestSeletores)
#include "test_seletores.moc"
