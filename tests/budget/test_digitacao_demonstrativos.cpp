// Typing into the text-box statements as a user does, in windows opened from their items of the
// real main window: the keys go to the first typed box at once, Tab and Enter move through the
// boxes in their order (across the pages of a tabbed statement), and closing a statement with
// changes not yet stored asks whether to store them.
#include "BudgetFixture.h"
#include "Database.h"
#include "Desktop.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "Startup.h"
#include "State.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "Typing.h"
#include "WindowRegistry.h"
#include "frmAnexo04.h"
#include "frmAnexo05.h"
#include "frmAnexo08.h"
#include "frmAnexo10.h"
#include "frmMenu.h"

#include <QAction>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::moldura;

namespace {

const QStringList kJanelas = {QStringLiteral("frmAnexo04"), QStringLiteral("frmAnexo05"), QStringLiteral("frmAnexo08"),
                              QStringLiteral("frmAnexo10")};

// Items of the "Registrar" menu (annex slot minus one).
constexpr int kItemIV = 3;

QString focado()
{
    QWidget *f = QApplication::focusWidget();
    return f ? f->objectName() : QStringLiteral("<nenhum>");
}

// The stored amount of a line and column of annex IV in bimester 01; empty without a row.
QString gravadoIV(int campo, const char *coluna)
{
    const QList<QVariantList> r =
        BudgetFixture::rows(QStringLiteral("SELECT ") + QString::fromLatin1(coluna) +
                                QStringLiteral(" FROM tabAnexo04Movimento WHERE BimReferencia = '200401' AND Campo = ?"),
                            {campo});
    return r.isEmpty() ? QString() : Money::fromVariant(r.first().value(0)).format();
}

bool perguntouGravar(const MessageRecorder &rec)
{
    for (const ShownMessage &m : rec.shown())
        if (m.buttons != MsgButtons::Ok && m.text.contains(QStringLiteral("Deseja gravar as alterações ?"))) return true;
    return false;
}

enum class Fechamento { Botao, Moldura, Principal };

} // namespace

Q_DECLARE_METATYPE(Fechamento)
Q_DECLARE_METATYPE(MsgAnswer)

class TestDigitacaoDemonstrativos : public QObject {
    Q_OBJECT
    BudgetFixture fx;
    std::unique_ptr<MessageRecorder> rec;
    std::unique_ptr<frmMenu> menu;

    // The window that the item of the "Registrar" menu opened.
    TextBoxAnnex *abre(int item, const QString &janela)
    {
        QAction *a = menu->item(QStringLiteral("mnuRegistrar"), item);
        if (!a || !a->isEnabled()) return nullptr;
        a->trigger();
        QApplication::processEvents();
        QMdiSubWindow *sub = moldura(*menu, janela);
        return sub ? qobject_cast<TextBoxAnnex *>(sub->widget()) : nullptr;
    }
    // Closes the statement as the user chose.
    void fecha(TextBoxAnnex *w, Fechamento como)
    {
        switch (como) {
        case Fechamento::Botao: QTest::mouseClick(w->cmdFechar, Qt::LeftButton); break;
        case Fechamento::Moldura: moldura(*menu, w->objectName())->close(); break;
        case Fechamento::Principal: menu->close(); break;
        }
        QApplication::processEvents();
    }

private slots:
    void init()
    {
        QVERIFY(fx.abre(QStringLiteral("200401")));
        QVERIFY(test::preparaMenu({"04", "05", "08", "10"}));
        clearModalScripts();
        registraJanelasShell();
        // As the composition root registers them.
        WindowRegistry::add(QStringLiteral("frmAnexo04"), [] { return new frmAnexo04; });
        WindowRegistry::add(QStringLiteral("frmAnexo05"), [] { return new frmAnexo05; });
        WindowRegistry::add(QStringLiteral("frmAnexo08"), [] { return new frmAnexo08; });
        WindowRegistry::add(QStringLiteral("frmAnexo10"), [] { return new frmAnexo10; });
        rec = std::make_unique<MessageRecorder>();
        menu = std::make_unique<frmMenu>();
        QVERIFY(BudgetFixture::mostra(menu.get()));
        QVERIFY2(test::entraComoAdmin(*menu), qPrintable(rec->texts().join(u'|')));
        // The main window is the active window again once the due-annex window is gone.
        menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu.get()));
        rec->clear();
    }
    void cleanup()
    {
        QCOMPARE(rec->unexpectedQuestions(), 0);
        // What a case left typed is dropped.
        for (int i = 0; i < menu->mdiArea()->subWindowList().size(); ++i) rec->answerNo();
        menu->mdiArea()->closeAllSubWindows();
        QApplication::processEvents();
        QVERIFY(menu->mdiArea()->subWindowList().isEmpty());
        menu.reset();
        for (const QString &n : kJanelas) WindowRegistry::remove(n);
        rec.reset();
        QCOMPARE(unscriptedModalRuns(), 0);
        fx.fecha();
    }

    // The keys typed at once land in the first typed box; Tab or Enter moves to the next box of
    // the line, Shift+Tab back.
    void digitaEmOrdem_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("primeira");
        QTest::addColumn<QString>("segunda");
        QTest::addColumn<int>("avanco");
        const struct {
            const char *anexo;
            int item;
            const char *janela, *primeira, *segunda;
        } anexos[] = {{"X", 9, "frmAnexo10", "txt1ace3", "txt1bdf3"},
                      {"IV", kItemIV, "frmAnexo04", "txt4a", "txt4b"},
                      {"V", 4, "frmAnexo05", "txt1a", "txt1b"},
                      {"VIII", 7, "frmAnexo08", "txt1a", "txt1b"}};
        for (const auto &a : anexos) {
            for (const auto &[nome, tecla] : {std::pair{"Tab", Qt::Key_Tab}, std::pair{"Enter", Qt::Key_Return}})
                QTest::addRow("%s %s", a.anexo, nome)
                    << a.item << QString::fromLatin1(a.janela) << QString::fromLatin1(a.primeira) << QString::fromLatin1(a.segunda)
                    << int(tecla);
        }
    }
    void digitaEmOrdem()
    {
        QFETCH(int, item);
        QFETCH(QString, janela);
        QFETCH(QString, primeira);
        QFETCH(QString, segunda);
        QFETCH(int, avanco);
        TextBoxAnnex *w = abre(item, janela);
        QVERIFY(w);
        QCOMPARE(focado(), primeira);
        QVERIFY(test::type(QStringLiteral("700")));
        QVERIFY(test::key(Qt::Key(avanco)));
        QCOMPARE(focado(), segunda);
        QVERIFY(test::type(QStringLiteral("300")));
        QVERIFY(test::key(Qt::Key(avanco)));
        QVERIFY(focado() != segunda);
        QVERIFY(test::key(Qt::Key_Tab, Qt::ShiftModifier));
        QCOMPARE(focado(), segunda);
        QVERIFY(test::type(QStringLiteral("200")));
        QVERIFY(test::key(Qt::Key(avanco)));
        QCOMPARE(w->caixa(primeira)->text(), QStringLiteral("700,00"));
        QCOMPARE(w->caixa(segunda)->text(), QStringLiteral("200,00"));
        QVERIFY2(rec->shown().isEmpty(), qPrintable(rec->texts().join(u'|')));
    }

    // In the tabbed annex IV, Tab from the last box of a page goes on to the first box of the next
    // page and shows it; Shift+Tab comes back.
    void tabAtravessaPaginas()
    {
        TextBoxAnnex *w = abre(kItemIV, QStringLiteral("frmAnexo04"));
        QVERIFY(w);
        QCOMPARE(focado(), QStringLiteral("txt4a"));
        // Lines 4 to 7 and 9 to 14 of the first page, five boxes each.
        for (int i = 0; i < 50; ++i) QVERIFY(test::key(Qt::Key_Tab));
        QCOMPARE(focado(), QStringLiteral("txt16a"));
        QCOMPARE(w->paginas()->currentIndex(), 1);
        QVERIFY(test::type(QStringLiteral("9")));
        QVERIFY(test::key(Qt::Key_Enter));
        QCOMPARE(w->caixa(QStringLiteral("txt16a"))->text(), QStringLiteral("9,00"));
        QCOMPARE(focado(), QStringLiteral("txt16b"));
        QVERIFY(test::key(Qt::Key_Tab, Qt::ShiftModifier));
        QVERIFY(test::key(Qt::Key_Tab, Qt::ShiftModifier));
        QCOMPARE(focado(), QStringLiteral("txt14e"));
        QCOMPARE(w->paginas()->currentIndex(), 0);
    }

    // With the initial column carried over and locked, the first typed box is column b.
    void primeiraCaixaLivre()
    {
        QVERIFY(BudgetFixture::exec(QStringLiteral("INSERT INTO tabAnexo04Movimento (BimReferencia, Campo, Inicial) VALUES ('200401', 4, 0)")));
        // As the period control moves on to the next bimester.
        gBimReferencia = QStringLiteral("200402");
        TextBoxAnnex *w = abre(kItemIV, QStringLiteral("frmAnexo04"));
        QVERIFY(w);
        QVERIFY(!w->caixa(QStringLiteral("txt4a"))->isEnabled());
        QCOMPARE(focado(), QStringLiteral("txt4b"));
    }

    // Closing a statement with typed values not yet stored asks whether to store them: Yes stores
    // them as "&Gravar" does (the box being typed into is taken first, so the derived lines agree),
    // No drops them, Cancel keeps the window open as it was.
    void fechaComAlteracoes_data()
    {
        QTest::addColumn<Fechamento>("como");
        QTest::addColumn<MsgAnswer>("resposta");
        const struct {
            const char *nome;
            Fechamento como;
        } rotas[] = {{"Fechar", Fechamento::Botao}, {"moldura", Fechamento::Moldura}, {"janela principal", Fechamento::Principal}};
        for (const auto &r : rotas) {
            QTest::addRow("%s, Sim", r.nome) << r.como << MsgAnswer::Yes;
            QTest::addRow("%s, Não", r.nome) << r.como << MsgAnswer::No;
            QTest::addRow("%s, Cancelar", r.nome) << r.como << MsgAnswer::Cancel;
        }
    }
    void fechaComAlteracoes()
    {
        QFETCH(Fechamento, como);
        QFETCH(MsgAnswer, resposta);
        TextBoxAnnex *w = abre(kItemIV, QStringLiteral("frmAnexo04"));
        QVERIFY(w);
        QVERIFY(test::type(QStringLiteral("250")));
        rec->answer(resposta);
        // The main window's own question comes after: stay.
        if (como == Fechamento::Principal && resposta != MsgAnswer::Cancel) rec->answerNo();
        QPointer<TextBoxAnnex> janela = w;
        fecha(w, como);
        QVERIFY(perguntouGravar(*rec));
        QCOMPARE(rec->shown().first().buttons, MsgButtons::YesNoCancel);
        QCOMPARE(rec->pendingAnswers(), 0);
        QVERIFY(menu->isVisible());
        switch (resposta) {
        case MsgAnswer::Yes:
            QVERIFY(!janela);
            QVERIFY(rec->contains(QStringLiteral("Valores gravados com sucesso!")));
            QCOMPARE(gravadoIV(4, "Inicial"), QStringLiteral("250,00"));
            QCOMPARE(gravadoIV(3, "Inicial"), QStringLiteral("250,00"));
            QCOMPARE(gravadoIV(39, "Inicial"), QStringLiteral("250,00"));
            break;
        case MsgAnswer::No:
            QVERIFY(!janela);
            QCOMPARE(gravadoIV(4, "Inicial"), QString());
            break;
        default:
            QVERIFY(janela);
            QVERIFY(janela->isVisible());
            // The box was left before the question: formatted, and the totals follow it.
            QCOMPARE(janela->caixa(QStringLiteral("txt4a"))->text(), QStringLiteral("250,00"));
            QCOMPARE(janela->caixa(QStringLiteral("txt3a"))->text(), QStringLiteral("250,00"));
            QCOMPARE(gravadoIV(4, "Inicial"), QString());
            // The main window asked nothing more.
            QCOMPARE(rec->shown().size(), 1);
            break;
        }
    }

    // Before the period changes every annex window closes: a statement with changes asks only
    // whether to store them (under the period it was opened in) and closes either way.
    void fechaAntesDeMudarPeriodo_data()
    {
        QTest::addColumn<MsgAnswer>("resposta");
        QTest::newRow("Sim") << MsgAnswer::Yes;
        QTest::newRow("Não") << MsgAnswer::No;
    }
    void fechaAntesDeMudarPeriodo()
    {
        QFETCH(MsgAnswer, resposta);
        QPointer<TextBoxAnnex> w = abre(kItemIV, QStringLiteral("frmAnexo04"));
        QVERIFY(w);
        QVERIFY(test::type(QStringLiteral("250")));
        rec->answer(resposta);
        DefinePeriodo(QStringLiteral("200402"));
        QApplication::processEvents();
        QVERIFY(!w);
        QVERIFY(perguntouGravar(*rec));
        QCOMPARE(rec->shown().first().buttons, MsgButtons::YesNo);
        QCOMPARE(gravadoIV(4, "Inicial"), resposta == MsgAnswer::Yes ? QStringLiteral("250,00") : QString());
    }

    // A statement with nothing changed, or with everything stored, closes without a question.
    void fechaSemPergunta_data()
    {
        QTest::addColumn<Fechamento>("como");
        QTest::addColumn<bool>("gravado");
        QTest::newRow("Fechar, nada digitado") << Fechamento::Botao << false;
        QTest::newRow("moldura, nada digitado") << Fechamento::Moldura << false;
        QTest::newRow("Fechar, gravado") << Fechamento::Botao << true;
        QTest::newRow("moldura, gravado") << Fechamento::Moldura << true;
    }
    void fechaSemPergunta()
    {
        QFETCH(Fechamento, como);
        QFETCH(bool, gravado);
        TextBoxAnnex *w = abre(kItemIV, QStringLiteral("frmAnexo04"));
        QVERIFY(w);
        if (gravado) {
            QVERIFY(test::type(QStringLiteral("250")));
            QVERIFY(test::key(Qt::Key_Tab));
            QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
            QCOMPARE(rec->lastText(), QStringLiteral("Valores gravados com sucesso!"));
        } else {
            // Moving through the boxes changes nothing.
            QVERIFY(test::key(Qt::Key_Tab));
            QVERIFY(test::key(Qt::Key_Tab));
        }
        rec->clear();
        QPointer<TextBoxAnnex> janela = w;
        fecha(w, como);
        QVERIFY(!janela);
        QVERIFY2(rec->shown().isEmpty(), qPrintable(rec->texts().join(u'|')));
    }
};

KOVA_TEST_CLASS(TestDigitacaoDemonstrativos)
#include "test_digitacao_demonstrativos.moc"
