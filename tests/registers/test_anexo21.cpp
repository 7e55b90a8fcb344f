// Annex XXI through its real window: agreements typed with their element and date checks, the
// amendments of the selected agreement with their texts typed in the amendment-text window, the
// delete guard, an amendment refused without an agreement, reopening, and the submission's check
// of slot 21.
#include "Criticas.h"
#include "Desktop.h"
#include "RegistroTeste.h"
#include "frmAnexo21.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace kova;
using namespace kova::test;
using F = frmAnexo21;

namespace {
const QString kEsc = QStringLiteral("\n Pressione 'Esc' para cancelar!");

// The amendment-text window, used as a user does: its stored text kept, the box emptied with
// "&Limpar" when asked, a text typed and "&Gravar" (or closed without it when none is given).
void textoDoAditivo(const QString &texto, QString *mostrado = nullptr, bool limpa = false)
{
    queueModalScript([=](QDialog &d) {
        auto *t = qobject_cast<frmAnexo21_AditivosTexto *>(&d);
        if (!t) return;
        if (mostrado) *mostrado = t->txtTermo_Aditivo->toPlainText();
        if (texto.isNull()) return;
        if (limpa) QTest::mouseClick(t->cmdLimpar, Qt::LeftButton);
        t->txtTermo_Aditivo->setFocus();
        t->txtTermo_Aditivo->moveCursor(QTextCursor::End);
        typeInto(t->txtTermo_Aditivo, texto);
        QTest::mouseClick(t->cmdGravar, Qt::LeftButton);
    });
}
} // namespace

class TestAnexo21 : public RegistroTeste {
    Q_OBJECT
    QPointer<F> w;
    DataGrid *conv = nullptr, *adi = nullptr;

    bool abreJanela()
    {
        delete w.data();
        w = abre<F>();
        if (!w) return false;
        conv = w->grade(F::Transferencias);
        adi = w->grade(F::Aditivos);
        return conv->objectName() == QLatin1String("GridAnexo21") && adi->objectName() == QLatin1String("GridAditivos");
    }
    static void convenio(const char *bim, const char *processo)
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo21Movimento (BimReferencia, Numero_Processo, Elemento_Despesa, Valor) "
                                    "VALUES (?, ?, '339030', 0)"),
                     {QString::fromLatin1(bim), QString::fromLatin1(processo)}));
    }
    void seleciona(int row)
    {
        clicaAba(w, F::Transferencias);
        QVERIFY(conv->setCurrentCell(row, F::Objetivo));
        clicaAba(w, F::Aditivos);
        QCOMPARE(w->abaAtual(), int(F::Aditivos));
    }
    // A new amendment: its number typed, its text through the text window.
    bool aditivo(const QString &numero, const QString &texto)
    {
        const int r = adi->rowCount();
        if (!celula(adi, r, F::NumeroAditivo, numero)) return false;
        textoDoAditivo(texto);
        if (!adi->setCurrentCell(r, F::TermoAditivo)) return false;
        adi->clickButton();
        return adi->setCurrentCell(r, F::NumeroAditivo) && key(Qt::Key_Down);
    }
    QList<Problema> criticaSlot21()
    {
        ListaProblemas problemas;
        Criticas(dbOrgao(), gBimReferencia, &problemas).CriticaAnexo(21);
        return problemas;
    }

private slots:
    // An agreement typed through the window is stored (amount as money, dates ISO, a blank date
    // null) and listed again after reopening; its amendments with their texts; the check of
    // slot 21 passes.
    void convenioEAditivosDigitadosEReabertos()
    {
        QVERIFY(abreJanela());
        QVERIFY(linhaNova(conv, {{F::NumeroProcesso, QStringLiteral("12/2004")},
                                 {F::ElementoDespesa, QStringLiteral("339030")},
                                 {F::OrgaosConvenientes, QStringLiteral("Estado")},
                                 {F::Valor, QStringLiteral("25000,5")},
                                 {F::FonteRecurso, QStringLiteral("001")},
                                 {F::Objetivo, QStringLiteral("Merenda escolar")},
                                 {F::Vigencia, QStringLiteral("31122004")},
                                 {F::Observacao, QStringLiteral("Primeira parcela")}}));
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(rows(QStringLiteral("SELECT BimReferencia, Numero_Processo, Elemento_Despesa, Orgaos_Convenientes, Valor, "
                                     "Fonte_Recurso, Objetivo, Vigencia, typeof(Data_Prevista_PC), Observacao FROM tabAnexo21Movimento")),
                 (QList<QVariantList>{{"200402", "12/2004", "339030", "Estado", Money::fromCents(2500050).raw(), "001",
                                       "Merenda escolar", "2004-12-31", "null", "Primeira parcela"}}));
        seleciona(0);
        QCOMPARE(w->rotulo(F::Aditivos)->text(), QStringLiteral("Nº do Processo : 12/2004 - Elemento de Despesa : 339030"));
        QCOMPARE(gNumeroProcesso, QStringLiteral("12/2004"));
        QCOMPARE(gElementoDespesa, QStringLiteral("339030"));
        QVERIFY(aditivo(QStringLiteral("1"), QStringLiteral("Prorroga a vigência")));
        QVERIFY(aditivo(QStringLiteral("2"), QStringLiteral("Acresce o valor")));
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(criticaSlot21(), ListaProblemas{});

        QVERIFY(abreJanela());
        QCOMPARE(conv->rowCount(), 1);
        QCOMPARE(conv->text(0, F::Valor), QStringLiteral("25.000,50"));
        QCOMPARE(conv->text(0, F::Vigencia), QStringLiteral("31/12/2004"));
        QCOMPARE(conv->text(0, F::DataPrevistaPC), QString());
        seleciona(0);
        QCOMPARE(adi->rowCount(), 2);
        QCOMPARE(adi->text(1, F::TermoAditivo), QStringLiteral("Acresce o valor"));
        delete w.data();
        QCOMPARE(gNumeroProcesso, QString());
        QCOMPARE(gElementoDespesa, QString());
    }

    // An element code is looked up part by part when typed: the last missing part is told, with
    // the line about Esc, and the cell keeps the code; a text that is no date is refused with
    // the window's message, and an emptied date is stored empty.
    void celulasConferidas_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("every part") << int(F::ElementoDespesa) << "339030" << "" << "339030";
        QTest::newRow("group and element") << int(F::ElementoDespesa) << "387002"
                                           << QString(QStringLiteral("Código do Elemento de Despesa inválido.\n") + kEsc) << "387002";
        QTest::newRow("category") << int(F::ElementoDespesa) << "839030"
                                  << QString(QStringLiteral("Código da Categoria Econômica inválido.\n") + kEsc) << "839030";
        QTest::newRow("no date") << int(F::Vigencia) << "31022004" << QString(QStringLiteral("Data Invalida.\n") + kEsc) << "";
        QTest::newRow("before 1900") << int(F::DataPrevistaPC) << "01011899" << QString(QStringLiteral("Data Invalida.\n") + kEsc)
                                     << "";
        QTest::newRow("a date") << int(F::DataPrevistaPC) << "29022004" << "" << "29/02/2004";
    }
    void celulasConferidas()
    {
        QFETCH(int, coluna);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        QFETCH(QString, mostrado);
        QVERIFY(abreJanela());
        QVERIFY(celula(conv, 0, coluna, texto));
        QCOMPARE(rec->texts(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
        if (!mensagem.isEmpty()) QCOMPARE(rec->shown().first().title, QStringLiteral("KOVA 2004"));
        QCOMPARE(conv->text(0, coluna), mostrado);
    }

    // A blank date is stored as NULL: emptied by the user, or held as an empty text by a stored
    // row whose other cell changes; a text that is no date is refused and the stored date stays.
    void datasEmBranco_data()
    {
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QString>("digitada"); // null: the date cell is not typed
        QTest::addColumn<QString>("mostrada");
        QTest::addColumn<QString>("gravada");
        QTest::newRow("emptied") << "2004-06-30" << "" << "" << "NULL";
        QTest::newRow("empty text stored") << "" << QString() << "" << "NULL";
        QTest::newRow("no date") << "2004-06-30" << "99999999" << "30/06/2004" << "2004-06-30";
    }
    void datasEmBranco()
    {
        QFETCH(QString, guardada);
        QFETCH(QString, digitada);
        QFETCH(QString, mostrada);
        QFETCH(QString, gravada);
        convenio("200402", "7/2004");
        QVERIFY(exec(QStringLiteral("UPDATE tabAnexo21Movimento SET Vigencia = ?"), {guardada}));
        QVERIFY(abreJanela());
        if (!digitada.isNull()) {
            QVERIFY(celula(conv, 0, F::Vigencia, digitada));
            if (conv->cellEditor()) QVERIFY(key(Qt::Key_Escape));
        }
        QCOMPARE(conv->text(0, F::Vigencia), mostrada);
        QVERIFY(celula(conv, 0, F::Objetivo, QStringLiteral("Alterado")));
        QVERIFY(conv->commitRow());
        QCOMPARE(rows(QStringLiteral("SELECT COALESCE(Vigencia, 'NULL'), Objetivo FROM tabAnexo21Movimento")),
                 (QList<QVariantList>{{gravada, "Alterado"}}));
    }

    // The amendments' tab opened while the agreements grid stands on its new row: no agreement
    // is selected and an amendment is refused.
    void aditivoSemConvenioRecusado()
    {
        convenio("200402", "1/2004");
        QVERIFY(abreJanela());
        QVERIFY(conv->setCurrentCell(conv->rowCount(), F::Objetivo));
        clicaAba(w, F::Aditivos);
        QCOMPARE(w->abaAtual(), int(F::Aditivos));
        QCOMPARE(gNumeroProcesso, QString());
        QCOMPARE(adi->rowCount(), 0);
        QVERIFY(celula(adi, 0, F::NumeroAditivo, QStringLiteral("1")));
        QVERIFY(!adi->commitRow());
        QCOMPARE(rec->lastText(), QStringLiteral("Convênio não Selecionado."));
        adi->cancelRowEdit();
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo21Aditivos")), (QList<QVariantList>{{0}}));
    }

    // The text window shows the stored text of a stored amendment (not unsaved typing) and
    // nothing for a new one; changing one of three texts leaves the other two. An agreement
    // with amendments in its bimester is not deleted; once they are deleted it is.
    void textosEExclusao()
    {
        convenio("200402", "3/2004");
        QVERIFY(abreJanela());
        seleciona(0);
        QString mostrado = QStringLiteral("x");
        textoDoAditivo(QString(), &mostrado);
        QVERIFY(adi->setCurrentCell(0, F::TermoAditivo));
        adi->clickButton();
        QCOMPARE(mostrado, QString());
        adi->cancelRowEdit();
        for (const char *n : {"1", "2", "3"}) QVERIFY(aditivo(QString::fromLatin1(n), QStringLiteral("Texto ") + QLatin1String(n)));
        // Unsaved typing in the cell of the second; the window shows the stored text.
        QVERIFY(celula(adi, 1, F::TermoAditivo, QStringLiteral(" alterado")));
        textoDoAditivo(QStringLiteral(" novo"), &mostrado, false);
        QVERIFY(adi->setCurrentCell(1, F::TermoAditivo));
        adi->clickButton();
        QCOMPARE(mostrado, QStringLiteral("Texto 2"));
        QVERIFY(adi->commitRow());
        QCOMPARE(rows(QStringLiteral("SELECT Numero_Aditivo, Termo_Aditivo FROM tabAnexo21Aditivos ORDER BY Numero_Aditivo")),
                 (QList<QVariantList>{{"1", "Texto 1"}, {"2", "Texto 2 novo"}, {"3", "Texto 3"}}));
        // "&Limpar" empties the box.
        textoDoAditivo(QStringLiteral("Outro"), nullptr, true);
        QVERIFY(adi->setCurrentCell(2, F::TermoAditivo));
        adi->clickButton();
        QVERIFY(adi->commitRow());
        QCOMPARE(rows(QStringLiteral("SELECT Termo_Aditivo FROM tabAnexo21Aditivos WHERE Numero_Aditivo = '3'")),
                 (QList<QVariantList>{{"Outro"}}));

        clicaAba(w, F::Transferencias);
        QVERIFY(conv->setCurrentCell(0, F::Objetivo));
        rec->answerYes();
        QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        QCOMPARE(rec->lastText(), QStringLiteral("Exitem Aditivos referetes ao registro."));
        QCOMPARE(conv->rowCount(), 1);
        seleciona(0);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(adi->setCurrentCell(0, F::NumeroAditivo));
            rec->answerYes();
            QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        }
        QCOMPARE(adi->rowCount(), 0);
        clicaAba(w, F::Transferencias);
        QVERIFY(conv->setCurrentCell(0, F::Objetivo));
        rec->answerYes();
        QTest::mouseClick(w->cmdExcluir, Qt::LeftButton);
        QCOMPARE(conv->rowCount(), 0);
        QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) FROM tabAnexo21Movimento")), (QList<QVariantList>{{0}}));
    }

    // The amendments of an earlier bimester are listed read-only beside the current ones.
    void aditivosDeBimestreAnterior()
    {
        convenio("200402", "5/2004");
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo21Aditivos VALUES ('200401', '5/2004', 'A', '339030', 'Antigo')")));
        QVERIFY(abreJanela());
        seleciona(0);
        QCOMPARE(adi->rowCount(), 1);
        QVERIFY(!w->controle(F::Aditivos)->beforeEdit(*adi, 0, F::TermoAditivo));
        QVERIFY(aditivo(QStringLiteral("B"), QStringLiteral("Novo")));
        QCOMPARE(rows(QStringLiteral("SELECT BimReferencia, Numero_Aditivo, Termo_Aditivo FROM tabAnexo21Aditivos "
                                     "ORDER BY BimReferencia")),
                 (QList<QVariantList>{{"200401", "A", "Antigo"}, {"200402", "B", "Novo"}}));
    }
};
KOVA_TEST_CLASS(TestAnexo21)

#include "test_anexo21.moc"
