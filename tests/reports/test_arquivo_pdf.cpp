// The print dialog's output file, as the user types its name: what stands at that name is looked
// at before anything opens it, and anything but a regular file is refused with the dialog open.
#include "Desktop.h"
#include "Messages.h"
#include "Report.h"
#include "TestMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kova;

class TestArquivoPdf : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    QString m_modelo;

private slots:
    void initTestCase()
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("arquivo_pdf"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("r.db")));
        QVERIFY(m_db.open());
        QSqlQuery q(m_db);
        QVERIFY(q.exec(QStringLiteral("CREATE TABLE linhas (n INTEGER)")));
        QVERIFY(q.exec(QStringLiteral("INSERT INTO linhas VALUES (1), (2)")));
        m_modelo = m_dir.filePath(QStringLiteral("linhas.rpt"));
        QFile f(m_modelo);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[report]\ntitle = Linhas\n[source]\nSELECT n FROM linhas\n[detail]\n<p>Linha {{n}}</p>\n");
    }
    void cleanupTestCase()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("arquivo_pdf"));
    }

    // Typed in "Imprimir para arquivo (PDF)" and Enter: a pipe (a reader holds it open, so that
    // nothing waits on it), a link that points nowhere, a folder or a device is refused in the
    // dialog, naming it; nothing is made where the link points and no box of the dialog's own
    // asks about it. Another name typed then prints.
    void nomeRecusado_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("recusa");
        const QString comum = QStringLiteral("não é um arquivo comum");
        QTest::newRow("pipe") << "canal" << comum;
        QTest::newRow("link to nothing") << "link" << QStringLiteral("é um link simbólico");
        QTest::newRow("folder") << "pasta" << comum;
        QTest::newRow("device") << "dispositivo" << comum;
    }
    void nomeRecusado()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, recusa);
        const QDir pasta(m_dir.path());
        const QString destinoDoLink = pasta.filePath(QStringLiteral("apontado.pdf"));
        QString nome = pasta.filePath(tipo + QStringLiteral(".pdf"));
        int leitor = -1;
        if (tipo == QLatin1String("canal")) {
            QCOMPARE(::mkfifo(QFile::encodeName(nome).constData(), 0600), 0);
            leitor = ::open(QFile::encodeName(nome).constData(), O_RDONLY | O_NONBLOCK);
            QVERIFY(leitor >= 0);
        } else if (tipo == QLatin1String("link")) {
            QVERIFY(QFile::link(destinoDoLink, nome));
        } else if (tipo == QLatin1String("pasta")) {
            QVERIFY(pasta.mkdir(QFileInfo(nome).fileName()));
        } else {
            nome = QStringLiteral("/dev/null");
        }
        const QString bom = pasta.filePath(QStringLiteral("bom.pdf"));
        QFile::remove(bom);

        // Any box the print dialog shows of its own (over it, not through the program's message
        // service) is closed, and its texts told, so that it cannot hold the run.
        QStringList caixasDoDialogo;
        QPointer<QDialog> dialogoDeImpressao;
        QTimer vigia;
        connect(&vigia, &QTimer::timeout, this, [&caixasDoDialogo, &dialogoDeImpressao] {
            auto *caixa = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!caixa || !dialogoDeImpressao || caixa == dialogoDeImpressao || !caixa->parentWidget() ||
                caixa->parentWidget()->window() != dialogoDeImpressao)
                return;
            QStringList textos;
            for (const QLabel *l : caixa->findChildren<QLabel *>())
                if (!l->text().isEmpty()) textos << l->text();
            caixasDoDialogo << textos.join(u' ');
            caixa->reject();
        });
        vigia.start(20);

        MessageRecorder mensagens;
        bool abertoAposRecusa = false, fechouComONomeBom = false;
        QStringList textosDaRecusa;
        queueModalScript([&](QDialog &previa) {
            queueModalScript([&](QDialog &dialogo) {
                QVERIFY(qobject_cast<QPrintDialog *>(&dialogo));
                dialogoDeImpressao = &dialogo;
                // The PDF printer, the last of the list.
                auto *impressoras = dialogo.findChild<QComboBox *>(QStringLiteral("printers"));
                QVERIFY(impressoras);
                impressoras->setFocus();
                QTest::keyClick(impressoras, Qt::Key_End);
                auto *arquivo = dialogo.findChild<QLineEdit *>(QStringLiteral("filename"));
                QVERIFY(arquivo && arquivo->isEnabled());
                const auto digita = [arquivo](const QString &texto) {
                    arquivo->setFocus();
                    QTest::keyClick(arquivo, Qt::Key_A, Qt::ControlModifier);
                    QTest::keyClick(arquivo, Qt::Key_Delete);
                    QTest::keyClicks(arquivo, texto);
                    if (arquivo->completer() && arquivo->completer()->popup()->isVisible())
                        QTest::keyClick(arquivo->completer()->popup(), Qt::Key_Escape);
                    QTest::keyClick(arquivo, Qt::Key_Return);
                };
                digita(nome);
                QTest::qWait(50);
                abertoAposRecusa = dialogo.isVisible();
                textosDaRecusa = mensagens.texts();
                mensagens.clear();
                digita(bom);
                fechouComONomeBom = !dialogo.isVisible();
            });
            QApplication::setActiveWindow(&previa);
            QTest::keyClick(&previa, Qt::Key_P, Qt::ControlModifier);
        });
        Report r(m_db);
        QVERIFY(r.open(m_modelo));
        const bool rodou = r.run();
        clearModalScripts();
        if (leitor >= 0) {
            char byte;
            QCOMPARE(::read(leitor, &byte, 1), ssize_t(0)); // nothing was written into it
            ::close(leitor);
        }
        QVERIFY(rodou);
        QCOMPARE(caixasDoDialogo, QStringList());
        QVERIFY(abertoAposRecusa);
        QCOMPARE(textosDaRecusa.size(), 1);
        const QString texto = textosDaRecusa.value(0);
        QVERIFY2(texto.contains(QDir::toNativeSeparators(nome)) && texto.contains(recusa) &&
                     texto.contains(QStringLiteral("Escolha outro nome")),
                 qPrintable(texto));
        QVERIFY(!QFileInfo::exists(destinoDoLink));
        QVERIFY(fechouComONomeBom);
        QVERIFY(QFile(bom).size() > 0);
        QCOMPARE(mensagens.texts(), QStringList());
    }
};

KOVA_TEST_CLASS(TestArquivoPdf)

#include "test_arquivo_pdf.moc"
