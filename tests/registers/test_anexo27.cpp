// Annex XXVII through its real windows: the four registers and the payroll typed with keys, the
// CPF as its digits, whole-code look-ups, the refusal to delete what a payroll names, the copy
// from the previous bimester (twice the same rows) and the payroll's totals.
#include "RegistroTeste.h"

#include <QHeaderView>
#include "frmAnexo27.h"

#include <QLabel>
#include <QPushButton>

using namespace kova;
using namespace kova::test;

namespace {

// Expected as the only message when the copy finds no earlier bimester with rows; checked on an
// empty Lotação register at the end of the class.
const QString kSemRegistro = QStringLiteral("Não há Registro no Bimestre Anterior.");
// Expected as the last message of every copy that succeeds, whatever questions came before it.
const QString kSucesso = QStringLiteral("Importação realizada com Sucesso.");

// Registers of bimester 200402 that a payroll row may name, and a person.
bool cadastros(const char *bim = "200402")
{
    // The same bimester fills every placeholder, so that calls for 200401 and 200402 build twin
    // sets of registers and the copy test can tell one bimester from another.
    const QString b = QString::fromLatin1(bim);
    // Returns true only if all four inserts succeed; && stops at the first failure. The row counts
    // (2 lotações, 1 level, 3 cargos, 2 people) are the counts the copy test expects. The codes of
    // 4, 6 and 8 characters make C1234 and ESC100 prefixes of stored codes, and the level is
    // stored as 0007, so a typed 7 has nothing to match in the payroll.
    return BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo27Lotacao (Codigo, Descricao, BimReferencia) VALUES "
                                              "('ESC1', 'Escola Um', ?), ('ESC10000', 'Escola Dez Mil', ?)"),
                               {b, b}) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo27NivelFuncional (Codigo, Descricao, BimReferencia) VALUES "
                                              "('0007', 'Nível 7', ?)"),
                               {b}) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo27Cargo (Codigo, Descricao, CodTipoCargo, BimReferencia) VALUES "
                                              "('C123', 'Quatro', '01', ?), ('C12345', 'Seis', '01', ?), ('C1234567', 'Oito', '02', ?)"),
                               {b, b, b}) &&
           BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome, Sexo, CodGrauInstrucao) VALUES "
                                              "(?, '11144477735', 'Ana Souza', 'F', '01'), (?, '12345678909', 'Bruno Lima', 'M', '02')"),
                               {b, b});
}

// Inserts one payroll line straight into the table. The defaults name the first code of each
// register that cadastros creates, and the matrícula is built from the id, so id 7 gives "M7".
bool folha(int id, const char *bim, const char *cpf, const char *cargo = "C123", const char *lotacao = "ESC1",
           const char *nivel = "0007", const char *vencimento = "100000")
{
    // The id is given explicitly, so the copy test knows that ids 1 and 2 are taken. The vínculo
    // is always '1' and the amounts other than the base salary are zero. A vencimento of "100000"
    // is passed as the number 100000.
    return BudgetFixture::exec(
        QStringLiteral("INSERT INTO tabAnexo27Movimento (idAnexo27, BimReferencia, Matricula, CPF, Vinculo, DataAdmissao, CodCargo, "
                       "CodNivelFuncional, CodLotacao, CodFormaIngresso, SituacaoFuncional, VencimentoBase, TotalOutrasVantagens, "
                       "INSS, IRRF, TotalOutrosDescontos) VALUES (?, ?, ?, ?, '1', '2000-03-01', ?, ?, ?, '01', '1', ?, 0, 0, 0, 0)"),
        {id, QString::fromLatin1(bim), QStringLiteral("M%1").arg(id), QString::fromLatin1(cpf), QString::fromLatin1(cargo),
         QString::fromLatin1(nivel), QString::fromLatin1(lotacao), QString::fromLatin1(vencimento).toLongLong()});
}

} // namespace

// Each slot opens real windows, types into their grids and compares the messages recorded in rec
// and the rows read back from the database. Data-driven slots take their cases from the matching
// _data function.
class TestAnexo27 : public RegistroTeste {
    Q_OBJECT

    // Opens a register by its window name.
    RegisterWindow *abreCadastro(const QString &nome)
    {
        // A window name that matches none of the four registers opens the payroll window, so
        // "frmAnexo27" in the data tables reaches the last return.
        if (nome == QLatin1String("frmAnexo27Lotacao")) return abre<frmAnexo27Lotacao>();
        if (nome == QLatin1String("frmAnexo27NivelFuncional")) return abre<frmAnexo27NivelFuncional>();
        if (nome == QLatin1String("frmAnexo27Cargo")) return abre<frmAnexo27Cargo>();
        if (nome == QLatin1String("frmAnexo27Pessoal")) return abre<frmAnexo27Pessoal>();
        return abre<frmAnexo27>();
    }

private slots:
    // A new user fills the four registers and two payroll lines with the keyboard.
    void preencheCadastrosEFolha()
    {
        // The code is typed with spaces around it. It is read back stored as "ESC1" at the end of
        // the slot, so the window trims it.
        auto *lot = abre<frmAnexo27Lotacao>();
        QVERIFY(lot);
        QCOMPARE(lot->windowTitle(), QStringLiteral("Anexo XXVII  - FUNDEF - Lotação"));
        QVERIFY(!lot->cmdAjuda->isVisible());
        QCOMPARE(lot->cmdImportar->text(), QStringLiteral("&Importar do Bimestre Anterior"));
        QVERIFY(linhaNova(lot->grade(0), {{0, QStringLiteral(" ESC1 ")}, {1, QStringLiteral("Escola Um")}}));

        auto *niv = abre<frmAnexo27NivelFuncional>();
        // The level is typed as 7 and later shown as "0007-Nível Sete", so a short level code is
        // filled with zeros to four characters.
        QVERIFY(linhaNova(niv->grade(0), {{0, QStringLiteral("7")}, {1, QStringLiteral("Nível Sete")}}));
        // The same level typed again, as 7 or 0007, is refused.
        QVERIFY(celula(niv->grade(0), 1, 0, QStringLiteral("0007")));
        QCOMPARE(rec->lastText(), QStringLiteral("Código Existente."));
        QCOMPARE(niv->grade(0)->text(1, 0), QString());
        // Escape is pressed only if the row is still being edited, so the half-typed row is
        // dropped and one level stays stored.
        if (niv->grade(0)->editRow() >= 0) QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(rows(QStringLiteral("SELECT Codigo FROM tabAnexo27NivelFuncional")).size(), 1);

        auto *car = abre<frmAnexo27Cargo>();
        DataGrid *gc = car->grade(0);
        // The cargo type is typed as its code "01" and shown as code plus description.
        QVERIFY(linhaNova(gc, {{0, QStringLiteral("PROF01")}, {1, QStringLiteral("Professor")}, {2, QStringLiteral("01")}}));
        QCOMPARE(gc->text(0, 2), QStringLiteral("01-Magistério - Docência"));

        auto *pes = abre<frmAnexo27Pessoal>();
        DataGrid *gp = pes->grade(0);
        // The birth date is typed as ddmmyyyy digits: "01021970" is stored as 1970-02-01.
        QVERIFY(linhaNova(gp, {{frmAnexo27Pessoal::Cpf, QStringLiteral("11144477735")},
                               {frmAnexo27Pessoal::Nome, QStringLiteral("Ana Souza")},
                               {frmAnexo27Pessoal::Rg, QStringLiteral("12.345-6")},
                               {frmAnexo27Pessoal::DataNascimento, QStringLiteral("01021970")},
                               {frmAnexo27Pessoal::GrauInstrucao, QStringLiteral("07")}}));
        // The second person has only CPF and name typed, yet no new message is recorded: the
        // message list still holds only the level clash.
        QVERIFY(linhaNova(gp, {{frmAnexo27Pessoal::Cpf, QStringLiteral("12345678909")},
                               {frmAnexo27Pessoal::Nome, QStringLiteral("Bruno Lima")}}));
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Código Existente.")});
        // The CPF is shown with dots and dash, but the stored value has digits only.
        QCOMPARE(gp->text(0, frmAnexo27Pessoal::Cpf), QStringLiteral("111.444.777-35"));

        auto *fol = abre<frmAnexo27>();
        QCOMPARE(fol->windowTitle(), QStringLiteral("Anexo XXVII - Informações do FUNDEF - Folha de Pagamento"));
        DataGrid *gf = fol->grade(0);
        using F = frmAnexo27;
        // The first CPF is written formatted and the second as plain digits. The Cpf cell strips
        // dots and dashes, so both are typed as the same eleven digits. Each pass types onto the
        // row at the end of the grid.
        for (const char *cpf : {"111.444.777-35", "12345678909"}) {
            const int r = gf->rowCount();
            // On the first pass r is 0, so the matrícula is M1; on the second it is M2.
            QVERIFY(celula(gf, r, F::Matricula, QStringLiteral("M%1").arg(r + 1)));
            QVERIFY(celula(gf, r, F::Cpf, QString::fromLatin1(cpf).remove(u'.').remove(u'-')));
            QVERIFY(celula(gf, r, F::Vinculo, QStringLiteral("1")));
            QVERIFY(celula(gf, r, F::DataAdmissao, QStringLiteral("01032000")));
            // The cargo is typed in lower case. The stored code is "PROF01", as the register holds
            // it.
            QVERIFY(celula(gf, r, F::CodCargo, QStringLiteral("prof01")));
            QVERIFY(celula(gf, r, F::NivelFuncional, QStringLiteral("0007")));
            QVERIFY(celula(gf, r, F::CodLotacao, QStringLiteral("ESC1")));
            QVERIFY(celula(gf, r, F::FormaIngresso, QStringLiteral("01")));
            QVERIFY(escolhe(gf, r, F::SituacaoFuncional, QStringLiteral("Ativo")));
            // The comma is the decimal separator: "1234,5" is stored as 1234.50.
            QVERIFY(celula(gf, r, F::VencimentoBase, QStringLiteral("1234,5")));
            QVERIFY(celula(gf, r, F::Inss, QStringLiteral("100")));
            // Going back to the Matrícula cell and pressing Down leaves the row, which commits it
            // before the next pass types a new one.
            QVERIFY(gf->setCurrentCell(r, F::Matricula));
            QVERIFY(key(Qt::Key_Down));
        }
        QCOMPARE(rec->texts(), QStringList{QStringLiteral("Código Existente.")});
        QCOMPARE(gf->rowCount(), 2);
        QCOMPARE(gf->text(0, F::Nome), QStringLiteral("Ana Souza"));
        QCOMPARE(gf->text(0, F::Cargo), QStringLiteral("Professor"));
        QCOMPARE(gf->text(0, F::Lotacao), QStringLiteral("Escola Um"));
        QCOMPARE(gf->text(0, F::NivelFuncional), QStringLiteral("0007-Nível Sete"));
        // Two lines of 1234,50 make 2.469,00 in the first total, and two INSS values of 100 make
        // 200,00 in the third. Nothing typed feeds the second total, which stays at 0,00.
        QCOMPARE(fol->lblTotal[0]->text(), QStringLiteral("2.469,00"));
        QCOMPARE(fol->lblTotal[2]->text(), QStringLiteral("200,00"));
        QCOMPARE(fol->lblTotal[1]->text(), QStringLiteral("0,00"));

        // The ids follow the typing order, starting at 1 in an empty table. Other advantages typed
        // as nothing come back as a zero Money, and the leave date stays NULL.
        const auto db = rows(QStringLiteral("SELECT idAnexo27, BimReferencia, CPF, CodCargo, CodNivelFuncional, CodLotacao, "
                                            "VencimentoBase, TotalOutrasVantagens, DataAfastamento FROM tabAnexo27Movimento ORDER BY idAnexo27"));
        QCOMPARE(db.size(), 2);
        QCOMPARE(db[0][0].toInt(), 1);
        QCOMPARE(db[1][0].toInt(), 2);
        QCOMPARE(db[0][1].toString(), QStringLiteral("200402"));
        QCOMPARE(db[0][2].toString(), QStringLiteral("11144477735"));
        QCOMPARE(db[0][3].toString(), QStringLiteral("PROF01")); // the register's code, whatever the case typed
        QCOMPARE(db[0][4].toString(), QStringLiteral("0007"));
        QCOMPARE(Money::fromVariant(db[0][6]), *Money::parse(QStringLiteral("1234,50")));
        QCOMPARE(Money::fromVariant(db[0][7]), Money());
        QVERIFY(db[0][8].isNull());
        // Ordering by CPF puts Ana Souza (111…) first.
        const auto pessoas = rows(QStringLiteral("SELECT CPF, ID, DataNascimento, CodGrauInstrucao FROM tabAnexo27Pessoal ORDER BY CPF"));
        QCOMPARE(pessoas[0][0].toString(), QStringLiteral("11144477735"));
        QCOMPARE(pessoas[0][1].toString(), QStringLiteral("12.345-6"));
        QCOMPARE(pessoas[0][2].toString(), QStringLiteral("1970-02-01"));
        QCOMPARE(pessoas[0][3].toString(), QStringLiteral("07"));
        QCOMPARE(rows(QStringLiteral("SELECT Codigo FROM tabAnexo27Lotacao")).value(0).value(0).toString(), QStringLiteral("ESC1"));
    }

    // The payroll's CPF cell: the person must be in the bimester's personnel; Matrícula, CPF
    // and Vínculo once per bimester.
    void cpfDaFolha_data()
    {
        // For each case: the CPF typed on a second payroll row, the vínculo typed after it, the
        // expected last message ("" for none) and the name the CPF cell should bring in.
        QTest::addColumn<QString>("cpf");
        QTest::addColumn<QString>("vinculo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("nome");
        QTest::newRow("pessoa do bimestre") << "12345678909" << "2" << "" << "Bruno Lima";
        // The digits differ from the valid 12345678909 only in the last check digit. The refusal
        // comes before any look-up, and the name stays empty.
        QTest::newRow("CPF inválido") << "12345678900" << "2" << "Informe o CPF Correto." << "";
        // The CPF is stored only under 200401 by the slot itself, so the current bimester's
        // personnel does not know it.
        QTest::newRow("pessoa de outro bimestre") << "52998224725" << "2" << "CPF Inexistente no Cadastro de Pessoal no Bimestre Atual." << "";
        // Ana already has line M1 with vínculo '1' from folha(1). The same matrícula and CPF with
        // vínculo 2 is accepted; with vínculo 1 the next case gets the duplicate message.
        QTest::newRow("segundo vínculo") << "11144477735" << "2" << "" << "Ana Souza";
        QTest::newRow("vínculo repetido") << "11144477735" << "1"
                                         << "Existe um Registro, no Bimestre Referente, com Matrícula, CPF e Vínculo Iguais. Altere uns desses campos!"
                                         << "Ana Souza";
    }
    void cpfDaFolha()
    {
        QFETCH(QString, cpf);
        QFETCH(QString, vinculo);
        QFETCH(QString, mensagem);
        QFETCH(QString, nome);
        QVERIFY(cadastros());
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo27Pessoal (BimReferencia, CPF, Nome) VALUES ('200401', '52998224725', 'Outra')")));
        QVERIFY(folha(1, "200402", "11144477735"));
        auto *w = abre<frmAnexo27>();
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        // Row 0 holds folha(1), so typing goes to row 1. M1 repeats that line's matrícula, so only
        // the CPF and the vínculo decide whether the row is a duplicate.
        QVERIFY(celula(g, 1, frmAnexo27::Matricula, QStringLiteral("M1")));
        QVERIFY(celula(g, 1, frmAnexo27::Cpf, cpf));
        QCOMPARE(g->text(1, frmAnexo27::Nome), nome);
        // The vínculo is typed only when the CPF brought in a name. A refused CPF leaves the name
        // empty, and its refusal is the last message. An empty mensagem expects no message at all.
        if (!nome.isEmpty()) {
            QVERIFY(rec->texts().isEmpty());
            QVERIFY(celula(g, 1, frmAnexo27::Vinculo, vinculo));
        }
        QCOMPARE(rec->lastText(), mensagem);
    }

    // Codes are compared whole: 4, 6 and 8 characters, in any case; a prefix is no code.
    void codigoInteiro_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("guardado");
        // The description cell is the column right after the code column, read as coluna + 1
        // below.
        QTest::addColumn<QString>("mostrado"); // the description cell, or the message
        using F = frmAnexo27;
        QTest::newRow("cargo de 4") << int(F::CodCargo) << "C123" << "C123" << "Quatro";
        // Typed in lower case, stored as the register's upper-case code.
        QTest::newRow("cargo de 6") << int(F::CodCargo) << "c12345" << "C12345" << "Seis";
        QTest::newRow("cargo de 8") << int(F::CodCargo) << "C1234567" << "C1234567" << "Oito";
        QTest::newRow("cargo de 5: nenhum") << int(F::CodCargo) << "C1234" << "" << "Código do Cargo Inexistente no Bimestre Atual!";
        QTest::newRow("lotação de 4") << int(F::CodLotacao) << "ESC1" << "ESC1" << "Escola Um";
        QTest::newRow("lotação de 8") << int(F::CodLotacao) << "ESC10000" << "ESC10000" << "Escola Dez Mil";
        QTest::newRow("lotação de 6: nenhuma") << int(F::CodLotacao) << "ESC100" << "" << "Código da Lotação Inexistente no Bimestre Atual!";
        // Unlike the level register, the payroll's level cell does not pad 7 to 0007, so no level
        // is found.
        QTest::newRow("nível 7 sem zeros") << int(F::NivelFuncional) << "7" << "" << "Código do Nivel Funcional Inexistente no Bimestre Atual!";
    }
    void codigoInteiro()
    {
        QFETCH(int, coluna);
        QFETCH(QString, digitado);
        QFETCH(QString, guardado);
        QFETCH(QString, mostrado);
        QVERIFY(cadastros());
        auto *w = abre<frmAnexo27>();
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        QVERIFY(celula(g, 0, coluna, digitado));
        // An empty guardado means the code was refused and nothing was kept in the cell; the
        // message is then compared instead of a description.
        QCOMPARE(g->value(0, coluna).toString(), guardado);
        if (guardado.isEmpty()) {
            QCOMPARE(rec->lastText(), mostrado);
        } else {
            QVERIFY(rec->texts().isEmpty());
            QCOMPARE(g->text(0, coluna + 1), mostrado);
        }
    }

    // A row that the bimester's payroll names is kept, and the refusal says so; a row that only
    // another bimester's payroll names (each payroll joins its own bimester's registers) is
    // deleted after the question, as one no payroll names. "E&xcluir" pressed with its key.
    void exclusao_data()
    {
        // Cases are: the register window to open, the bimester of a payroll line that names its
        // first row, and the single message expected after Alt+X.
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("folhaEm"); // the bimester of the payroll that names the row; "" none
        QTest::addColumn<QString>("mensagem");
        const QString lot = QStringLiteral("Não é possível excluir a Lotação, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF.");
        const QString pes = QStringLiteral("Não é possível excluir a Pessoa, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF.");
        // The bimester 200402 appears in the message as 02/2004.
        QTest::newRow("pessoa na folha do bimestre") << "frmAnexo27Pessoal" << "200402" << pes + "\nFolha de Pagamento do bimestre 02/2004.";
        QTest::newRow("pessoa na folha do anterior") << "frmAnexo27Pessoal" << "200401" << "Confirma a Exclusão da Linha ?";
        QTest::newRow("pessoa fora da folha") << "frmAnexo27Pessoal" << "" << "Confirma a Exclusão da Linha ?";
        QTest::newRow("lotação na folha") << "frmAnexo27Lotacao" << "200402" << lot + "\nFolha de Pagamento do bimestre 02/2004.";
        QTest::newRow("cargo na folha") << "frmAnexo27Cargo" << "200402"
                                        << "Não é possível excluir o Cargo, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF."
                                           "\nFolha de Pagamento do bimestre 02/2004.";
        QTest::newRow("nível na folha") << "frmAnexo27NivelFuncional" << "200402"
                                        << "Não é possível excluir o Nível Funcional, existe(m) dado(s) relacionado(s) na Folha de "
                                           "Pagamento do FUNDEF.\nFolha de Pagamento do bimestre 02/2004.";
        QTest::newRow("lotação fora da folha") << "frmAnexo27Lotacao" << "" << "Confirma a Exclusão da Linha ?";
        QTest::newRow("lotação na folha do anterior") << "frmAnexo27Lotacao" << "200401" << "Confirma a Exclusão da Linha ?";
        QTest::newRow("cargo na folha do anterior") << "frmAnexo27Cargo" << "200401" << "Confirma a Exclusão da Linha ?";
        QTest::newRow("nível na folha do anterior") << "frmAnexo27NivelFuncional" << "200401" << "Confirma a Exclusão da Linha ?";
    }
    void exclusao()
    {
        QFETCH(QString, janela);
        QFETCH(QString, folhaEm);
        QFETCH(QString, mensagem);
        QVERIFY(cadastros());
        // The first row of each register (by its order) is the one deleted.
        if (!folhaEm.isEmpty()) QVERIFY(folha(7, folhaEm.toLatin1().constData(), "11144477735", "C123", "ESC1", "0007"));
        RegisterWindow *w = abreCadastro(janela);
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        const int antes = g->rowCount();
        QVERIFY(g->setCurrentCell(0, 0));
        // The grid gets focus so that the Alt+X key press reaches the window holding the
        // "E&xcluir" button.
        g->setFocus();
        // Only the confirmation question leads to a deletion. A Yes is queued for it, while a
        // refusal is shown without any question.
        const bool apaga = mensagem == QStringLiteral("Confirma a Exclusão da Linha ?");
        if (apaga) rec->answerYes();
        // The access key clicks the button as the mouse does, after the button's pressed look.
        QVERIFY(key(Qt::Key_X, Qt::AltModifier));
        // QTRY_COMPARE polls until the message list holds exactly the expected text, because the
        // click comes only after the button has shown itself pressed.
        QTRY_COMPARE(rec->texts(), QStringList{mensagem});
        // The count drops by one only when the row was deleted; a refusal leaves every row in
        // place.
        QCOMPARE(g->rowCount(), apaga ? antes - 1 : antes);
    }

    // The copy of every register and of the payroll from the latest earlier bimester: twice
    // gives the same rows; the payroll's reminder is asked every time.
    void copia_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<int>("linhas");
        // Each count equals the rows that one bimester holds: cadastros makes 2, 1, 3 and 2 rows,
        // and the two payroll lines below make 2.
        QTest::newRow("lotação") << "frmAnexo27Lotacao" << "tabAnexo27Lotacao" << 2;
        QTest::newRow("nível") << "frmAnexo27NivelFuncional" << "tabAnexo27NivelFuncional" << 1;
        QTest::newRow("cargo") << "frmAnexo27Cargo" << "tabAnexo27Cargo" << 3;
        QTest::newRow("pessoal") << "frmAnexo27Pessoal" << "tabAnexo27Pessoal" << 2;
        QTest::newRow("folha") << "frmAnexo27" << "tabAnexo27Movimento" << 2;
    }
    void copia()
    {
        QFETCH(QString, janela);
        QFETCH(QString, tabela);
        QFETCH(int, linhas);
        const bool ehFolha = janela == QLatin1String("frmAnexo27");
        // Both 200401 and 200402 are filled. Counts equal to one bimester's rows show that only
        // the latest earlier bimester is copied.
        QVERIFY(cadastros("200401"));
        QVERIFY(cadastros("200402"));
        QVERIFY(folha(1, "200402", "11144477735"));
        QVERIFY(folha(2, "200402", "12345678909", "C12345"));
        // The current bimester 03: nothing there, then the copy of 02, then the copy again.
        gBimReferencia = QStringLiteral("200403");
        // The payroll copy into 200403 gets registers of that bimester to join, which the name
        // check after the loop relies on.
        if (ehFolha) QVERIFY(cadastros("200403"));
        RegisterWindow *w = abreCadastro(janela);
        QVERIFY(w);
        const QString conta = QStringLiteral("SELECT COUNT(*) FROM ") + tabela + QStringLiteral(" WHERE BimReferencia = '200403'");
        for (int vez = 0; vez < 2; ++vez) {
            rec->clear();
            if (vez == 1) rec->answerYes(); // the bimester has rows: replace them
            if (ehFolha) rec->answerYes();  // the reminder to copy the registers first
            w->cmdImportar->click();
            QCOMPARE(rec->lastText(), kSucesso);
            // One message for success, one more for the replace question on the second pass, and
            // one more for the payroll's reminder. The payroll's second pass therefore expects 3.
            QCOMPARE(rec->texts().size(), 1 + (vez == 1) + ehFolha);
            QCOMPARE(rows(conta).value(0).value(0).toInt(), linhas);
            QCOMPARE(w->grade(0)->rowCount(), linhas);
        }
        if (ehFolha) {
            // The copied lines continue the numbers of the whole table.
            QCOMPARE(rows(QStringLiteral("SELECT MIN(idAnexo27) FROM tabAnexo27Movimento WHERE BimReferencia = '200403'"))[0][0].toInt(), 3);
            QCOMPARE(w->grade(0)->text(0, frmAnexo27::Nome), QStringLiteral("Ana Souza"));
        }
        // Declining the replacement leaves the bimester as it is.
        rec->clear();
        // The queued No answers the replace question, so that question is the only message and the
        // bimester keeps its rows.
        rec->answerNo();
        w->cmdImportar->click();
        QCOMPARE(rec->texts().size(), 1);
        QCOMPARE(rows(conta).value(0).value(0).toInt(), linhas);
    }

    // Down from the last column of the last stored row puts the user on the new row where a
    // new row starts (its key column), ready to type it, in every register of the annex.
    void descidaParaLinhaNova_data()
    {
        QTest::addColumn<QString>("janela");
        // The column where Down is pressed on the last stored row, and the key column where the
        // new row is expected to put the cursor.
        QTest::addColumn<int>("ultima");
        QTest::addColumn<int>("inicio");
        QTest::newRow("lotação") << "frmAnexo27Lotacao" << int(frmAnexo27Lotacao::Descricao) << int(frmAnexo27Lotacao::Codigo);
        QTest::newRow("nível") << "frmAnexo27NivelFuncional" << int(frmAnexo27NivelFuncional::Descricao)
                               << int(frmAnexo27NivelFuncional::Codigo);
        QTest::newRow("cargo") << "frmAnexo27Cargo" << int(frmAnexo27Cargo::TipoCargo) << int(frmAnexo27Cargo::Codigo);
        QTest::newRow("pessoal") << "frmAnexo27Pessoal" << int(frmAnexo27Pessoal::GrauInstrucao) << int(frmAnexo27Pessoal::Cpf);
        QTest::newRow("folha") << "frmAnexo27" << int(frmAnexo27::OutrosDescontos) << int(frmAnexo27::Matricula);
    }
    void descidaParaLinhaNova()
    {
        QFETCH(QString, janela);
        QFETCH(int, ultima);
        QFETCH(int, inicio);
        // The registers and one payroll line give every window at least one stored row to start
        // from.
        QVERIFY(cadastros());
        QVERIFY(folha(1, "200402", "11144477735"));
        RegisterWindow *w = abreCadastro(janela);
        QVERIFY(w);
        DataGrid *g = w->grade(0);
        const int linhas = g->rowCount();
        QVERIFY(linhas > 0);
        QVERIFY(g->setCurrentCell(linhas - 1, ultima));
        g->setFocus();
        QVERIFY(key(Qt::Key_Down));
        QVERIFY(g->isNewRow(g->currentRow()));
        QCOMPARE(g->currentColumn(), inicio);
        // What the user types next goes into that cell.
        QVERIFY(type(QStringLiteral("7")));
        auto *editor = qobject_cast<QLineEdit *>(g->cellEditor());
        QVERIFY(editor);
        QCOMPARE(g->currentColumn(), inicio);
        QCOMPARE(editor->text(), QStringLiteral("7"));
        // Escape drops the untouched new row, so the count stays as it was and no message is
        // shown.
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(g->rowCount(), linhas);
        QVERIFY(rec->texts().isEmpty());
    }

    // The payroll opens whole on a screen 1024 pixels wide: its totals and its buttons are in
    // sight (the window opens maximised in the main window, whose client area is narrower still).
    void folhaCabeNaTela()
    {
        auto *w = abre<frmAnexo27>();
        QVERIFY(w);
        // On failure the message gives the actual minimum width.
        QVERIFY2(w->minimumSizeHint().width() <= 1000, qPrintable(QString::number(w->minimumSizeHint().width())));
        w->resize(1000, 600);
        // Processing events lets the resize reach the layout before the child widgets' geometry is
        // read.
        QApplication::processEvents();
        // Each control's rectangle, mapped into window coordinates, must lie wholly inside the
        // window. On failure the control's object name is printed.
        for (QWidget *c : QList<QWidget *>{w->cmdFechar, w->cmdAjuda, w->cmdExcluir, w->cmdImportar, w->lblTotal.last()})
            QVERIFY2(w->rect().contains(QRect(c->mapTo(w, QPoint()), c->size())), qPrintable(c->objectName()));
    }

    // Every column of a code register is shown once: the frozen columns lie beside the grid,
    // whose own sections for them keep no width (the last one taking the free room included).
    void colunasUmaVezSo_data()
    {
        QTest::addColumn<QString>("janela");
        for (const char *j : {"frmAnexo27Lotacao", "frmAnexo27NivelFuncional", "frmAnexo27Cargo", "frmAnexo27Pessoal", "frmAnexo27"})
            QTest::newRow(j) << QString::fromLatin1(j);
    }
    void colunasUmaVezSo()
    {
        QFETCH(QString, janela);
        RegisterWindow *w = abreCadastro(janela);
        QVERIFY(w);
        w->resize(1000, 600);
        // The window is shown and exposed so the header sections have their real, laid-out sizes
        // when they are read.
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        DataGrid *g = w->grade(0);
        QVERIFY(g->frozenColumns() > 0);
        for (int c = 0; c < g->frozenColumns(); ++c)
            QVERIFY2(g->horizontalHeader()->sectionSize(c) == 0,
                     qPrintable(QStringLiteral("%1: %2").arg(c).arg(g->horizontalHeader()->sectionSize(c))));
    }

    void semBimestreAnterior()
    {
        // No rows exist in any bimester here, so the copy has nothing to take from.
        auto *w = abre<frmAnexo27Lotacao>();
        QVERIFY(w);
        w->cmdImportar->click();
        QCOMPARE(rec->texts(), QStringList{kSemRegistro});
    }
};

KOVA_TEST_CLASS(TestAnexo27)
#include "test_anexo27.moc"
