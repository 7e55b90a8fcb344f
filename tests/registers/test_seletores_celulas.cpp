// The picker cells of the registers by keyboard: F4, or Alt+Down as in a combo box, opens the
// cell's picker on the new row; a code typed into the cell is taken as the picker gives it, and
// an unknown code gets the cell's own message. The pickers are used with keys too (Enter on the
// chosen row).
#include "RegistroTeste.h"
#include "WindowRegistry.h"
#include "bancos.h"
#include "frmAnexo13.h"
#include "frmAnexo14.h"
#include "frmAnexo21.h"
#include "frmAnexo25.h"
#include "frmAnexo26.h"
#include "frmAnexo27.h"
#include "frmConsultaGeral.h"

#include <QDialog>
#include <QTableWidget>

using namespace kova;
using namespace kova::test;

namespace {

// The expense-code picker of annex I, which the registers open by its registered name; this
// stand-in hands back the code its script gives it.
class SeletorDespesa : public QDialog {
public:
    // The object name and caption are what the script records as "name|caption" and what
    // kSeletorDespesa expects.
    SeletorDespesa()
    {
        setObjectName(QStringLiteral("frmAnexo1D_Codigo"));
        setWindowTitle(QStringLiteral("Selecionar Código de Despesa"));
    }
};

// The next picker: what opened ("name|caption") is kept, and the code is chosen in its list with
// Enter ("" closes it without a choice).
void seletor(const QString &codigo, QString *aberto)
{
    // The script answers the next modal dialog; codigo is copied into it, while aberto is written
    // through the pointer, so the caller's string must outlive the dialog's run.
    queueModalScript([=](QDialog &d) {
        *aberto = d.objectName() + u'|' + d.windowTitle();
        // With no code, the script returns without choosing a row or accepting the dialog.
        if (codigo.isEmpty()) return;
        QTableWidget *lista = nullptr;
        if (auto *p = qobject_cast<frmConsultaGeral *>(&d)) lista = p->GridConsulta;
        else if (auto *p = qobject_cast<bancos *>(&d)) lista = p->GridBancos;
        // A dialog without a list gets the code through its "nCod" property and is accepted
        // directly.
        if (!lista) {
            d.setProperty("nCod", codigo);
            d.accept();
            return;
        }
        // The row whose first column holds the code becomes current; if several match, the last
        // one wins, and if none matches, the current row is left unchanged.
        for (int r = 0; r < lista->rowCount(); ++r)
            if (lista->item(r, 0)->text() == codigo) lista->setCurrentCell(r, 0);
        // The list needs the focus so that Return reaches it and picks the current row.
        lista->setFocus();
        QTest::keyClick(lista, Qt::Key_Return);
    });
}

// The expected "name|caption" of the expense-code picker, which the registers open by its
// registered name.
const QString kSeletorDespesa = QStringLiteral("frmAnexo1D_Codigo|Selecionar Código de Despesa");
// The general lookup's name with an empty caption; each row appends its own caption, such as
// "Consulta" or "Consulta - Cargos".
const QString kConsulta = QStringLiteral("frmConsultaGeral|");

} // namespace

// Each picker cell is driven with keys only: F4 and Alt+Down on the new row, a code typed into the
// cell, and an unknown code with its message.
class TestSeletoresCelulas : public RegistroTeste {
    Q_OBJECT

    RegisterWindow *abreJanela(const QString &nome)
    {
        // Maps a data row's window name to its opened window; an unknown name gives nullptr, which
        // the test's QVERIFY then rejects.
        if (nome == QLatin1String("frmAnexo13")) return abre<frmAnexo13>();
        if (nome == QLatin1String("frmAnexo14")) return abre<frmAnexo14>();
        if (nome == QLatin1String("frmAnexo21")) return abre<frmAnexo21>();
        if (nome == QLatin1String("frmAnexo25")) return abre<frmAnexo25>();
        if (nome == QLatin1String("frmAnexo26")) return abre<frmAnexo26>();
        if (nome == QLatin1String("frmAnexo27")) return abre<frmAnexo27>();
        if (nome == QLatin1String("frmAnexo27Cargo")) return abre<frmAnexo27Cargo>();
        if (nome == QLatin1String("frmAnexo27Pessoal")) return abre<frmAnexo27Pessoal>();
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        WindowRegistry::add(QStringLiteral("frmAnexo1D_Codigo"), [] { return new SeletorDespesa; });
    }
    void cleanupTestCase() { WindowRegistry::remove(QStringLiteral("frmAnexo1D_Codigo")); }

    // Every picker cell of the registers.
    void tecladoNasCelulasComSeletor_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<int>("aba");
        QTest::addColumn<int>("coluna");
        // A statement run before the window opens; empty means the cell needs nothing stored.
        QTest::addColumn<QString>("preparo"); // rows the cell needs (a master row, a bimester's catalogue)
        QTest::addColumn<QString>("seletorAberto");
        QTest::addColumn<QString>("codigo");
        // What the cell shows after a choice, either the code alone or "code-description".
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("desconhecido"); // "": the cell takes any code
        QTest::addColumn<QString>("mensagem");

        // The amendment page needs a stored licitação to hang its rows on.
        const QString processo = QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo, Objeto) "
                                                "VALUES ('200402', '10/2004', 'Obra')");
        // Choosing or typing "01" shows "01-Convite"; typing "88" must give exactly the message in
        // the last column.
        QTest::newRow("XIII modality") << "frmAnexo13" << 0 << int(frmAnexo13::Modalidade) << "" << kConsulta + "Consulta"
                                       << "01" << "01-Convite" << "88" << "Modalidade inexistente !";
        QTest::newRow("XIII legal basis") << "frmAnexo13" << 0 << int(frmAnexo13::FundamentoLegal) << "" << kConsulta + "Consulta"
                                          << "01" << "01-Lei 8.666/93, art. 22, inciso I - Concorrência" << "88"
                                          << "Base Legal inexistente !";
        QTest::newRow("XIII amendment legal basis")
            << "frmAnexo13" << int(frmAnexo13::Aditivos) << int(frmAnexo13::AdiFundamento) << processo << kConsulta + "Consulta"
            << "03" << "03-Lei 8.666/93, art. 22, inciso III - Convite" << "88" << "Base Legal inexistente !";
        // The unknown-code column is empty, so the test stops after the typed-code check.
        QTest::newRow("XIV element") << "frmAnexo14" << 0 << int(frmAnexo14::ElementoDespesa) << "" << kSeletorDespesa
                                     << "319011" << "319011" << "" << "";
        QTest::newRow("XXI element") << "frmAnexo21" << 0 << int(frmAnexo21::ElementoDespesa) << "" << kSeletorDespesa
                                     << "339030" << "339030" << "888888"
                                     << "Código do Elemento de Despesa inválido.\n\n Pressione 'Esc' para cancelar!";
        QTest::newRow("XXV element") << "frmAnexo25" << 0 << int(frmAnexo25::ElementoDespesa) << "" << kSeletorDespesa
                                     << "339036" << "339036" << "" << "";
        QTest::newRow("XXV legal basis") << "frmAnexo25" << 0 << int(frmAnexo25::FundamentoLegal) << "" << kConsulta + "Consulta"
                                         << "01" << "01-Lei 4.320/64, arts. 68 e 69 - Regime de Adiantamento" << "88"
                                         << "Fundamento Legal inexistente !";
        // The bank picker is its own dialog class, recorded as "bancos|Bancos".
        QTest::newRow("XXVI bank") << "frmAnexo26" << 0 << int(frmAnexo26::Banco) << "" << "bancos|Bancos" << "001"
                                   << "001-Banco do Brasil S.A." << "999" << "Código do banco Inválido.";
        QTest::newRow("XXVII position type") << "frmAnexo27Cargo" << 0 << int(frmAnexo27Cargo::TipoCargo) << ""
                                             << kConsulta + "Consulta - Tipo de Cargo" << "01" << "01-Magistério - Docência"
                                             << "88" << "Código do Tipo de Cargo Inexistente!";
        QTest::newRow("XXVII schooling") << "frmAnexo27Pessoal" << 0 << int(frmAnexo27Pessoal::GrauInstrucao) << ""
                                         << kConsulta + "Consulta - Grau de Instrução" << "01" << "01-Ensino Fundamental Incompleto"
                                         << "88" << "Código do Grau de Instrução Inexistente!";
        // The position is stored in bimester 200402 so the cell can find it; the cell shows the
        // code alone, "PROF1", while the level cell shows "0007-Nível 7".
        QTest::newRow("XXVII payroll position")
            << "frmAnexo27" << 0 << int(frmAnexo27::CodCargo)
            << "INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES ('PROF1', 'Professor', '01', '200402')"
            << kConsulta + "Consulta - Cargos" << "PROF1" << "PROF1" << "X9" << "Código do Cargo Inexistente no Bimestre Atual!";
        QTest::newRow("XXVII payroll level")
            << "frmAnexo27" << 0 << int(frmAnexo27::NivelFuncional)
            << "INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES ('0007', 'Nível 7', '200402')"
            << kConsulta + "Consulta - Nível Funcional" << "0007" << "0007-Nível 7" << "9999"
            << "Código do Nivel Funcional Inexistente no Bimestre Atual!";
        QTest::newRow("XXVII payroll workplace")
            << "frmAnexo27" << 0 << int(frmAnexo27::CodLotacao)
            << "INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES ('ESC1', 'Escola 1', '200402')"
            << kConsulta + "Consulta - Lotação" << "ESC1" << "ESC1" << "ESC9" << "Código da Lotação Inexistente no Bimestre Atual!";
        QTest::newRow("XXVII payroll entry") << "frmAnexo27" << 0 << int(frmAnexo27::FormaIngresso) << ""
                                             << kConsulta + "Consulta - Forma Ingresso" << "01" << "01-Concurso Público" << "88"
                                             << "Código da Forma de Ingresso Inexistente!";
        QTest::newRow("XXVII payroll leave") << "frmAnexo27" << 0 << int(frmAnexo27::FormaAfastamento) << ""
                                             << kConsulta + "Consulta - Forma Afastamento" << "01"
                                             << "01-Licença para Tratamento de Saúde" << "88"
                                             << "Código da Forma de Afastamento Inexistente!";
    }
    void tecladoNasCelulasComSeletor()
    {
        QFETCH(QString, janela);
        QFETCH(int, aba);
        QFETCH(int, coluna);
        QFETCH(QString, preparo);
        QFETCH(QString, seletorAberto);
        QFETCH(QString, codigo);
        QFETCH(QString, mostrado);
        QFETCH(QString, desconhecido);
        QFETCH(QString, mensagem);
        // Drops any script left over from an earlier data row, so it cannot answer this row's
        // picker.
        clearModalScripts();
        if (!preparo.isEmpty()) QVERIFY(exec(preparo));
        RegisterWindow *w = abreJanela(janela);
        QVERIFY(w);
        // Page 0 is shown on opening; any other page is clicked first so its grid is visible.
        if (aba > 0) clicaAba(w, aba);
        DataGrid *g = w->grade(aba);
        // The new-row line is one past the stored rows.
        const int nova = g->rowCount();

        // F4 opens the picker on the new row's cell (closed: the cell stays as it was); Alt+Down
        // opens it too, and its choice fills the cell.
        QVERIFY(g->setCurrentCell(nova, coluna));
        QString aberto;
        // The first picker gets no code and closes without a choice.
        seletor(QString(), &aberto);
        QVERIFY(key(Qt::Key_F4));
        QCOMPARE(aberto, seletorAberto);
        // The closed picker leaves the cell empty.
        QCOMPARE(g->text(nova, coluna), QString());
        aberto.clear();
        seletor(codigo, &aberto);
        // The second picker chooses the code in its list, and the cell shows the chosen entry.
        QVERIFY(key(Qt::Key_Down, Qt::AltModifier));
        QCOMPARE(aberto, seletorAberto);
        QCOMPARE(g->text(nova, coluna), mostrado);
        // Both dialogs were answered by a queued script; none ran unscripted.
        QCOMPARE(unscriptedModalRuns(), 0);
        // Opening and choosing in the picker reported nothing to the user.
        QVERIFY(rec->texts().isEmpty());

        // The code typed into the cell gives what the picker gave.
        g->cancelRowEdit();
        // Cancelling the row edit empties the cell again before the code is typed by hand.
        QCOMPARE(g->text(nova, coluna), QString());
        // Typing the code alone must give the same display as choosing it in the picker.
        QVERIFY(celula(g, nova, coluna, codigo));
        QCOMPARE(g->text(nova, coluna), mostrado);
        QVERIFY(rec->texts().isEmpty());
        // Cells that take any code have no unknown-code message to check.
        if (desconhecido.isEmpty()) return;
        g->cancelRowEdit();
        // The row edit is cancelled again, and the unknown code must produce exactly one message,
        // the cell's own.
        QVERIFY(celula(g, nova, coluna, desconhecido));
        QCOMPARE(rec->texts(), QStringList{mensagem});
    }

    // The key cell of a stored row shows no button, and the picker key opens nothing there.
    void seletorFechadoNaLinhaGravada()
    {
        // No script is queued, so any dialog opened here would be counted as an unscripted run.
        clearModalScripts();
        // A stored row with bank 001, which becomes row 0 of the grid.
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo26Extratos VALUES ('200402', '001', '1', '2', 'Movimento', 'Câmara')")));
        auto *w = abre<frmAnexo26>();
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        QVERIFY(g->setCurrentCell(0, frmAnexo26::Banco));
        g->setFocus();
        // Both picker keys are pressed on the stored row's key cell.
        QVERIFY(key(Qt::Key_F4));
        QVERIFY(key(Qt::Key_Down, Qt::AltModifier));
        // Neither key opened a dialog.
        QCOMPARE(unscriptedModalRuns(), 0);
        // The stored bank still shows as code with name, and the current row has not moved.
        QCOMPARE(g->text(0, frmAnexo26::Banco), QStringLiteral("001-Banco do Brasil S.A."));
        QCOMPARE(g->currentRow(), 0);
    }
};

KOVA_TEST_CLASS(TestSeletoresCelulas)
#include "test_seletores_celulas.moc"
