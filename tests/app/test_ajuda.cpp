// The help pages say what the windows do: the page that "&Ajuda" opens in a statement window
// tells what "&Fechar" does with values typed and not stored, as the window asks it.
#include "HelpWindow.h"
#include "MenuTeste.h"
#include "Messages.h"
#include "ProgramaTeste.h"
#include "TestMain.h"
#include "TextBoxAnnex.h"
#include "frmMenu.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabWidget>
#include <QTest>

using namespace kova;

// Each row opens a statement window from the menu, types "1" into a box and opens its help page.
// It then checks that the page describes the question "&Fechar" really asks about unsaved values.
class TesteAjuda : public test::TesteDoPrograma {
    Q_OBJECT

private slots:
    // Seven windows are typed into the box they open on. Annex XI is typed into its box txt36, and
    // frmAnexo12mun, given "", uses the box it opens on.
    void fecharComoAJanelaFaz_data()
    {
        QTest::addColumn<QString>("janela");
        QTest::addColumn<QString>("caixa"); // the box typed into; "" the one the window opens in
        for (const char *j : {"frmAnexo04", "frmAnexo05", "frmAnexo15", "frmAnexo16", "frmAnexo17", "frmAnexo18", "frmAnexo19"})
            QTest::newRow(j) << QString::fromLatin1(j) << QString();
        QTest::newRow("frmAnexo11") << "frmAnexo11" << "txt36";
        QTest::newRow("frmAnexo12mun") << "frmAnexo12mun" << "";
    }
    void fecharComoAJanelaFaz()
    {
        QFETCH(QString, janela);
        QFETCH(QString, caixa);
        MessageRecorder rec;
        frmMenu m;
        QVERIFY(test::abreMenu(m));
        QPointer<TextBoxAnnex> w = qobject_cast<TextBoxAnnex *>(test::abreAtiva(m, janela));
        QVERIFY(w);
        if (!caixa.isEmpty()) {
            QLineEdit *b = w->caixa(caixa);
            QVERIFY(b);
            // The page holding the box is made current first. Otherwise setFocus on a box inside a
            // hidden page leaves the keys elsewhere.
            for (int i = 0; w->paginas() && i < w->paginas()->count(); ++i)
                if (w->paginas()->widget(i)->isAncestorOf(b)) w->paginas()->setCurrentIndex(i);
            b->setFocus();
        }
        auto *digitada = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        // The failure message names whichever widget holds the keys, so a window that opens on a
        // button or a disabled box is easy to spot.
        QVERIFY2(digitada && digitada->isEnabled(), qPrintable(QApplication::focusWidget()->objectName()));
        QTest::keyClicks(digitada, QStringLiteral("1"));
        QTest::keyClick(digitada, Qt::Key_A, Qt::AltModifier); // "&Ajuda"
        const QString pagina = HelpSystem::lastPage();
        QVERIFY2(pagina.endsWith(QStringLiteral("00.html")), qPrintable(pagina));
        // The first close is answered "Cancelar". The window must still exist afterwards, and
        // exactly one message must have been recorded.
        rec.answer(MsgAnswer::Cancel);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier); // "&Fechar"
        QTRY_COMPARE(rec.shown().size(), 1);
        QVERIFY(w);
        // The text after the first blank line is the question alone, without the window's leading
        // text.
        const QString pergunta = rec.lastText().section(QStringLiteral("\n\n"), 1);
        QCOMPARE(pergunta, QStringLiteral("Deseja gravar as alterações ?"));

        QFile arquivo(QDir(HelpSystem::helpFolder()).filePath(pagina));
        QVERIFY(arquivo.open(QIODevice::ReadOnly));
        const QString texto = QString::fromUtf8(arquivo.readAll()).simplified();
        // The page must describe the "Sim" answer as saving and closing, and must not contain the
        // phrase about discarding what was typed.
        QVERIFY2(texto.contains(QStringLiteral("<b>Fechar</b> com valores digitados e ainda não gravados pergunta \"") + pergunta +
                                QStringLiteral("\": <b>Sim</b> grava e fecha a janela")),
                 qPrintable(pagina));
        QVERIFY2(!texto.contains(QStringLiteral("descarta o que foi digitado")), qPrintable(pagina));
        // The second close is answered "Não". The window then closes, and the QPointer becomes
        // null.
        rec.answer(MsgAnswer::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(!w);
    }
};

KOVA_TEST_CLASS(TesteAjuda)
#include "test_ajuda.moc"
