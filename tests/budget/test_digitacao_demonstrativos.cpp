// Typing into the text-box statements as a user does, in windows opened from their items of the
// real main window: the keys go to the first typed box at once, Tab and Enter move through the
// boxes in their order (across the pages of a tabbed statement), and closing a statement with
// changes not yet stored asks whether to store them. Every box and total of a statement is shown
// whole, as tall as a box, with room for a large amount.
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
#include "frmAnexo06.h"
#include "frmAnexo08.h"
#include "frmAnexo10.h"
#include "frmMenu.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kova;
using test::BudgetFixture;
using test::moldura;

namespace {

const QStringList kJanelas = {QStringLiteral("frmAnexo04"), QStringLiteral("frmAnexo05"), QStringLiteral("frmAnexo06"),
                              QStringLiteral("frmAnexo08"), QStringLiteral("frmAnexo10")};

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

// The boxes that show a selection (only the one with the focus should).
QStringList selecionadas(const TextBoxAnnex *w)
{
    QApplication::processEvents();
    QStringList r;
    for (QLineEdit *b : w->ordemDigitacao())
        if (b->hasSelectedText()) r << b->objectName();
    return r;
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
        QVERIFY(test::preparaMenu({"04", "05", "06", "08", "10"}));
        clearModalScripts();
        registraJanelasShell();
        // As the composition root registers them.
        WindowRegistry::add(QStringLiteral("frmAnexo04"), [] { return new frmAnexo04; });
        WindowRegistry::add(QStringLiteral("frmAnexo05"), [] { return new frmAnexo05; });
        WindowRegistry::add(QStringLiteral("frmAnexo06"), [] { return new frmAnexo06; });
        WindowRegistry::add(QStringLiteral("frmAnexo08"), [] { return new frmAnexo08; });
        WindowRegistry::add(QStringLiteral("frmAnexo10"), [] { return new frmAnexo10; });
        rec = std::make_unique<MessageRecorder>();
        menu = std::make_unique<frmMenu>();
        QVERIFY2(test::abreMenu(*menu), qPrintable(rec->texts().join(u'|')));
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
        // Another statement was open just before and closed.
        const bool antesIV = janela != QLatin1String("frmAnexo04");
        TextBoxAnnex *antes = abre(antesIV ? kItemIV : 4, antesIV ? QStringLiteral("frmAnexo04") : QStringLiteral("frmAnexo05"));
        QVERIFY(antes);
        fecha(antes, Fechamento::Botao);
        TextBoxAnnex *w = abre(item, janela);
        QVERIFY(w);
        QCOMPARE(focado(), primeira);
        QCOMPARE(selecionadas(w), QStringList{primeira});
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
        QCOMPARE(selecionadas(w), QStringList{focado()});
        QVERIFY2(rec->shown().isEmpty(), qPrintable(rec->texts().join(u'|')));
    }

    // A click on another box and keys typed at once (as fast as a script types) replace what the
    // box showed: its text is selected as the button is released, before the keys arrive. Coming
    // back to a box typed before and typing again replaces that too.
    void cliqueEDigita_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("caixa");
        QTest::newRow("X, segunda caixa") << 9 << QStringLiteral("frmAnexo10") << QStringLiteral("txt1bdf3");
        QTest::newRow("IV, primeira caixa") << kItemIV << QStringLiteral("frmAnexo04") << QStringLiteral("txt4a");
        QTest::newRow("VIII, primeira caixa") << 7 << QStringLiteral("frmAnexo08") << QStringLiteral("txt1a");
    }
    void cliqueEDigita()
    {
        QFETCH(int, item);
        QFETCH(QString, janela);
        QFETCH(QString, caixa);
        TextBoxAnnex *w = abre(item, janela);
        QVERIFY(w);
        QLineEdit *b = w->caixa(caixa);
        QVERIFY(b && b->isEnabled());
        for (const auto &[digitado, mostrado] : {std::pair{"300", "300,00"}, std::pair{"45", "45,00"}}) {
            // The box is entered by the click (a click in the box already being typed into only
            // places the caret).
            if (b->hasFocus()) QVERIFY(test::key(Qt::Key_Tab));
            // A click on the left part of the box, where no digit stands.
            QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
            QCOMPARE(focado(), caixa);
            QVERIFY(test::type(QString::fromLatin1(digitado)));
            // Whatever the click left waiting runs now, after the keys, as it would on screen.
            QApplication::processEvents();
            QCOMPARE(b->text(), QString::fromLatin1(digitado));
            QVERIFY(test::key(Qt::Key_Tab));
            QCOMPARE(b->text(), QString::fromLatin1(mostrado));
        }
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
        QVERIFY(BudgetFixture::exec(QStringLiteral("UPDATE tabControleMovimento SET BimReferencia = '200402'")));
        gBimReferencia = QStringLiteral("200402");
        TextBoxAnnex *w = abre(kItemIV, QStringLiteral("frmAnexo04"));
        QVERIFY(w);
        QVERIFY(!w->caixa(QStringLiteral("txt4a"))->isEnabled());
        QCOMPARE(focado(), QStringLiteral("txt4b"));
    }

    // Closing a statement with typed values not yet stored asks whether to store them: Yes stores
    // them as "&Gravar" does (the box being typed into is left first, so the derived lines agree),
    // No drops them, Cancel keeps the window open as it was, the box as typed.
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
            // A click on "&Fechar" left the box (formatted, and the totals follow it); closed
            // otherwise, the box stays as it was typed (it is left only to be stored).
            if (como == Fechamento::Botao) {
                QCOMPARE(janela->caixa(QStringLiteral("txt4a"))->text(), QStringLiteral("250,00"));
                QCOMPARE(janela->caixa(QStringLiteral("txt3a"))->text(), QStringLiteral("250,00"));
            } else {
                QCOMPARE(janela->caixa(QStringLiteral("txt4a"))->text(), QStringLiteral("250"));
                QCOMPARE(janela->caixa(QStringLiteral("txt3a"))->text(), QStringLiteral("0,00"));
            }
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

    // On a 1280x800 screen every box and total of each page is shown whole (nothing clipped by
    // the sheet or by its row), a total is as tall as a box, and an amount of tens of billions
    // fits in each of them.
    void mostraTudoInteiro_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("janela");
        QTest::newRow("IV") << kItemIV << QStringLiteral("frmAnexo04");
        QTest::newRow("V") << 4 << QStringLiteral("frmAnexo05");
        QTest::newRow("VI") << 5 << QStringLiteral("frmAnexo06");
        QTest::newRow("VIII") << 7 << QStringLiteral("frmAnexo08");
        QTest::newRow("X") << 9 << QStringLiteral("frmAnexo10");
    }
    void mostraTudoInteiro()
    {
        QFETCH(int, item);
        QFETCH(QString, janela);
        menu->resize(1280, 800);
        QApplication::processEvents();
        TextBoxAnnex *w = abre(item, janela);
        QVERIFY(w);
        const int altura = w->ordemDigitacao().first()->height();
        const int paginas = w->paginas() ? w->paginas()->count() : 1;
        int vistas = 0;
        for (int p = 0; p < paginas; ++p) {
            if (w->paginas()) w->paginas()->setCurrentIndex(p);
            QApplication::processEvents();
            for (QWidget *c : w->findChildren<QWidget *>()) {
                int campo = 0, col = 0;
                if (!w->celula(c, &campo, &col) || !c->isVisible()) continue;
                ++vistas;
                const QByteArray nome = c->objectName().toUtf8();
                QVERIFY2(c->height() >= altura, nome);
                QVERIFY2(c->visibleRegion().boundingRect() == c->rect(), nome);
                const int folga = qobject_cast<QLabel *>(c) ? 0 : 8; // a box's frame and margins
                QVERIFY2(c->fontMetrics().horizontalAdvance(QStringLiteral("99.999.999.999,99")) <=
                             c->contentsRect().width() - folga,
                         nome);
            }
        }
        QVERIFY(vistas > 10);
    }

    // The largest amount a box takes, typed and left, shows whole in its box, and so does its
    // negative in a derived box and in a total: annex V's line 3 feeds line 2 (3 + 4 - 5), line
    // 6 (1 - 2) and the total of line 9 (6 - 7 + 8).
    void maiorValorInteiro()
    {
        TextBoxAnnex *w = abre(4, QStringLiteral("frmAnexo05"));
        QVERIFY(w);
        auto *caixa = w->findChild<QLineEdit *>(QStringLiteral("txt3a"));
        QVERIFY(caixa);
        caixa->setFocus();
        QVERIFY(test::type(QStringLiteral("922337203685476,99")));
        QVERIFY(test::key(Qt::Key_Tab));
        QVERIFY(rec->texts().isEmpty());
        const QString maior = QStringLiteral("922.337.203.685.476,99");
        for (const auto &[nome, texto] : {std::pair{"txt3a", maior}, {"txt2a", maior}, {"txt6a", u'-' + maior}}) {
            auto *b = w->findChild<QLineEdit *>(QString::fromLatin1(nome));
            QVERIFY(b);
            QCOMPARE(b->text(), texto);
            // Whole: the text's start and end lie as far apart as the text is wide, wherever the
            // cursor stands (a cut text scrolls with it).
            b->setCursorPosition(int(texto.size()));
            b->repaint();
            const int fim = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            b->setCursorPosition(0);
            b->repaint();
            const int inicio = b->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
            QVERIFY2(fim - inicio >= b->fontMetrics().horizontalAdvance(texto) - 1, nome);
        }
        auto *total = w->findChild<QLabel *>(QStringLiteral("labTotal_A"));
        QVERIFY(total);
        QCOMPARE(total->text(), u'-' + maior);
        QVERIFY(total->fontMetrics().horizontalAdvance(total->text()) <= total->contentsRect().width() - total->indent());
    }
};

KOVA_TEST_CLASS(TestDigitacaoDemonstrativos)
#include "test_digitacao_demonstrativos.moc"
