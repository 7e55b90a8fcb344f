// Annex XXIII through its real window: a work, its contracted firm, an amendment, a follow-up
// event and its photos typed and chosen as a user does, the bid-process rule around 15.000,00,
// the CNPJ/CPF cell by its digits, the delete guards in their order, the situations that ask
// for a justification, the lower tabs without an upper row, the period combo, and the photos'
// bytes (round trip, description-only change, replaced picture, the sixth photo refused).
#include "RegistroTeste.h"
#include "Anexo23Dados.h"
#include "Desktop.h"
#include "Environment.h"
#include "frmAnexo23.h"
#include "frmLocalizarFigura.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kova;
using namespace kova::test;
using F = frmAnexo23;

namespace {

QByteArray sha(const QByteArray &b) { return QCryptographicHash::hash(b, QCryptographicHash::Sha256); }

QByteArray lido(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestAnexo23 : public RegistroTeste {
    Q_OBJECT
    F *w = nullptr;
    DataGrid *obras = nullptr, *servicos = nullptr, *aditivos = nullptr, *acompanha = nullptr, *fotos = nullptr;
    QTemporaryDir pasta;

    bool abreJanela()
    {
        w = abre<F>();
        if (!w) return false;
        obras = w->grade(F::Obras);
        servicos = w->grade(F::Contratadas);
        aditivos = w->grade(F::Aditivos);
        acompanha = w->grade(F::Acompanhamento);
        fotos = w->grade(F::Fotos);
        return obras->objectName() == QLatin1String("GridAnexo") && servicos->objectName() == QLatin1String("GridServicos") &&
               aditivos->objectName() == QLatin1String("GridAditivos") &&
               acompanha->objectName() == QLatin1String("GridAcompanha") && fotos->objectName() == QLatin1String("GridFotos");
    }
    // A picture file (a real JPEG, or any bytes) in the test's folder.
    QString arquivo(const QString &nome, int lado = 0, const QByteArray &bytes = {})
    {
        const QString caminho = pasta.filePath(nome);
        if (lado > 0) {
            QImage img(lado, lado / 2, QImage::Format_RGB32);
            img.fill(QColor(30, 120, 200));
            if (!img.save(caminho, "JPG")) return {};
        } else {
            QFile f(caminho);
            if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) return {};
        }
        return caminho;
    }
    // A double click on a cell where the user sees it (a frozen column in the frozen view).
    static void duploClique(DataGrid *g, int row, int col)
    {
        QTableView *v = g;
        if (col < g->frozenColumns())
            if (auto *frozen = g->findChild<QTableView *>(QStringLiteral("DataGridFrozen"))) v = frozen;
        const QRect cell = v->visualRect(v->model()->index(row, col));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, cell.center());
        QApplication::processEvents();
    }
    // A work, a contract of it and a follow-up event of the contract, stored directly.
    static void cadeia(const char *bim = "200402")
    {
        const QString b = QString::fromLatin1(bim);
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra, Localizacao, Fonte_1, Valor_1) "
                                    "VALUES (1, ?, 'Escola Municipal', 'Centro', '001', 1000000)"), {b}));
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo23Contratadas (idServico, idObra, BimReferencia, Servico, Empresa, CNPJ) "
                                    "VALUES (1, 1, ?, 'Fundações', 'Construtora Alfa', '11222333000181')"), {b}));
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo23Acompanhamentos (idAcompanhamento, idServico, BimReferencia, DataEvento, "
                                    "ResponsaveisEvento, SituacaoObra) VALUES (1, 1, ?, '2004-03-10', 'Eng. Souza', '3')"), {b}));
    }
    // Down the chain by double clicks: the first work, its first contract, then the tab.
    void desce(int aba)
    {
        duploClique(obras, 0, F::Obra);
        QCOMPARE(w->abaAtual(), int(F::Contratadas));
        if (aba == F::Contratadas) return;
        QVERIFY(servicos->setCurrentCell(0, F::Servico));
        clicaAba(w, aba == F::Fotos ? int(F::Acompanhamento) : aba);
        if (aba == F::Fotos) {
            QVERIFY(acompanha->setCurrentCell(0, F::DataEvento));
            duploClique(acompanha, 0, F::DataEvento);
        }
        QCOMPARE(w->abaAtual(), aba);
    }
    // Presses the photo cell's button of a row with the mouse; the picker, run by the script,
    // is first looked at as it opened (`olha`), then goes to the test's folder and clicks the
    // file (none: closes with "&Fechar").
    void escolheFoto(int row, const QString &nome, const std::function<void(frmLocalizarFigura &)> &olha = {})
    {
        QVERIFY(fotos->setCurrentCell(row, F::Foto));
        auto *editor = qobject_cast<QLineEdit *>(fotos->cellEditor());
        QVERIFY(editor);
        QToolButton *botao = editor->findChild<QToolButton *>();
        QVERIFY(botao);
        const QString dir = pasta.path();
        bool abriu = false;
        queueModalScript([dir, nome, olha, &abriu](QDialog &d) {
            auto *p = qobject_cast<frmLocalizarFigura *>(&d);
            if (!p) return;
            abriu = true;
            if (olha) olha(*p);
            p->mudaPasta(dir);
            if (nome.isEmpty()) {
                QTest::mouseClick(p->cmdFechar, Qt::LeftButton);
                return;
            }
            const QList<QListWidgetItem *> itens = p->File1->findItems(nome, Qt::MatchExactly);
            if (itens.isEmpty()) return;
            QTest::mouseClick(p->File1->viewport(), Qt::LeftButton, {}, p->File1->visualItemRect(itens[0]).center());
            QTest::mouseClick(p->cmdOK, Qt::LeftButton);
        });
        QTest::mouseClick(botao, Qt::LeftButton);
        QVERIFY(abriu);
        // The window is active again once the picker is gone, as on the desktop.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }
    // A new photo: its description typed, then its file chosen (which stores the row).
    void novaFoto(const QString &descricao, const QString &nome)
    {
        const int r = fotos->rowCount();
        QVERIFY(celula(fotos, r, F::Descricao, descricao));
        escolheFoto(r, nome);
    }
    static QByteArray guardada(qlonglong idFoto)
    {
        return rows(QStringLiteral("SELECT Foto FROM tabAnexo23Fotos WHERE idFoto = ?"), {idFoto}).value(0).value(0).toByteArray();
    }

private slots:
    void initTestCase() { QVERIFY(pasta.isValid()); }

    // The path of a new user: a work, a firm contracted for it, an amendment, a follow-up event
    // with a photo chosen from a file, and everything found again after the window is reopened.
    void workFirmAmendmentEventAndPhoto()
    {
        const QString jpg = arquivo(QStringLiteral("fachada.jpg"), 300);
        QVERIFY(!jpg.isEmpty());
        QVERIFY(abreJanela());
        QCOMPARE(w->windowTitle(), QStringLiteral("Anexo XXIII - Relatório Sobre Projetos em Execução e a Executar"));
        const QStringList abas{QStringLiteral("Obras"), QStringLiteral("Contratadas da Obra"), QStringLiteral("Aditivos do Contrato"),
                               QStringLiteral("Acompanhamento"), QStringLiteral("Fotos ")};
        for (int i = 0; i < abas.size(); ++i) QCOMPARE(w->SSTab1->tabText(i), abas[i]);
        QCOMPARE(w->cmbBimestre->currentText(), QStringLiteral("200402"));

        QVERIFY(linhaNova(obras, {{F::Obra, QStringLiteral("Escola Municipal Rui Barbosa")}, {F::Localizacao, QStringLiteral("Centro")},
                                  {F::Fonte1, QStringLiteral("001")}, {F::Valor1, QStringLiteral("250000")}}));
        QCOMPARE(rec->texts(), QStringList());
        auto db = rows(QStringLiteral("SELECT idObra, BimReferencia, Obra, Valor_1, Valor_2 FROM tabAnexo23Obras"));
        QCOMPARE(db.size(), 1);
        QCOMPARE(db[0][0].toInt(), 1);
        QCOMPARE(db[0][1].toString(), QStringLiteral("200402"));
        QCOMPARE(Money::fromVariant(db[0][3]), Money::fromUnits(250000));
        QCOMPARE(Money::fromVariant(db[0][4]), Money()); // an empty amount is stored as 0

        duploClique(obras, 0, F::Obra);
        QCOMPARE(w->abaAtual(), int(F::Contratadas));
        QCOMPARE(w->lblObraS->text(), QStringLiteral("Obra : ESCOLA MUNICIPAL RUI BARBOSA"));
        QVERIFY(linhaNova(servicos, {{F::Servico, QStringLiteral("Fundações")}, {F::Empresa, QStringLiteral("Construtora Alfa")},
                                     {F::Cnpj, QStringLiteral("11222333000181")}, {F::ValorContrato, QStringLiteral("9000")},
                                     {F::InicioContrato, QStringLiteral("01032004")}}));
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(servicos->text(0, F::Cnpj), QStringLiteral("11.222.333/0001-81"));
        db = rows(QStringLiteral("SELECT idServico, idObra, BimReferencia, CNPJ, InicioContrato, FimContrato FROM tabAnexo23Contratadas"));
        QCOMPARE(db.size(), 1);
        QCOMPARE(db[0][1].toInt(), 1);
        QCOMPARE(db[0][3].toString(), QStringLiteral("11222333000181"));
        QCOMPARE(db[0][4].toString(), QStringLiteral("2004-03-01"));
        QVERIFY(db[0][5].isNull()); // an empty date is null

        QVERIFY(servicos->setCurrentCell(0, F::Servico));
        clicaAba(w, F::Aditivos);
        QCOMPARE(w->lblObraAd->text(), QStringLiteral("Obra : ESCOLA MUNICIPAL RUI BARBOSA"));
        QCOMPARE(w->lblServicoAd->text(), QStringLiteral("Serviço : FUNDAÇÕES"));
        QCOMPARE(w->lblContratadaAd->text(), QStringLiteral("Contratada : CONSTRUTORA ALFA"));
        QCOMPARE(w->lblLicitacaoAd->text(), QStringLiteral("Nº do Processo de Licitação : "));
        QVERIFY(linhaNova(aditivos, {{F::NumeroAditivo, QStringLiteral("1")}, {F::DataAditivo, QStringLiteral("15032004")},
                                     {F::ValorAditado, QStringLiteral("1500")}, {F::Motivo, QStringLiteral("Solo instável")}}));
        QCOMPARE(rec->texts(), QStringList());

        clicaAba(w, F::Acompanhamento);
        QCOMPARE(w->lblServicoAc->text(), QStringLiteral("Serviço : FUNDAÇÕES"));
        QVERIFY(celula(acompanha, 0, F::DataEvento, QStringLiteral("20032004")));
        QVERIFY(celula(acompanha, 0, F::ResponsaveisEvento, QStringLiteral("Eng. Souza")));
        QVERIFY(escolhe(acompanha, 0, F::SituacaoObra, QStringLiteral("Em andamento normal")));
        QVERIFY(acompanha->setCurrentCell(0, F::DataEvento) && key(Qt::Key_Down));
        QCOMPARE(rec->texts(), QStringList());
        db = rows(QStringLiteral("SELECT idAcompanhamento, idServico, DataEvento, SituacaoObra FROM tabAnexo23Acompanhamentos"));
        QCOMPARE(db.size(), 1);
        QCOMPARE(db[0][3].toString(), QStringLiteral("3"));

        duploClique(acompanha, 0, F::DataEvento);
        QCOMPARE(w->abaAtual(), int(F::Fotos));
        QCOMPARE(w->lblObraF->text(), QStringLiteral("Obra : ESCOLA MUNICIPAL RUI BARBOSA"));
        QCOMPARE(w->lblAcompanhamento->text(), QStringLiteral("Acompanhamento : 20/03/2004"));
        novaFoto(QStringLiteral("Fachada"), QStringLiteral("fachada.jpg"));
        QCOMPARE(rec->texts(), QStringList());
        QCOMPARE(fotos->rowCount(), 1);
        QCOMPARE(fotos->text(0, F::Foto), QStringLiteral("Foto em Anexo"));
        QCOMPARE(sha(guardada(fotos->value(0, F::IdFoto).toLongLong())), sha(lido(jpg)));
        QCOMPARE(w->caminhoFoto(), QString());

        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!janelas.last());
        QVERIFY(abreJanela());
        QCOMPARE(obras->rowCount(), 1);
        QCOMPARE(obras->text(0, F::Valor1), QStringLiteral("250.000,00"));
        desce(F::Fotos);
        QCOMPARE(fotos->rowCount(), 1);
        QCOMPARE(fotos->text(0, F::Descricao), QStringLiteral("Fachada"));
        QCOMPARE(fotos->text(0, F::Foto), QStringLiteral("Foto em Anexo"));
        // The stored photo is shown again from its bytes, though the folder the picker opens on
        // (the program's) holds another picture: that one is neither shown nor chosen until the
        // user clicks it, not even when the file list takes the focus. "&Fechar" changes nothing.
        QImage outra(200, 100, QImage::Format_RGB32);
        outra.fill(Qt::red);
        QVERIFY(outra.save(programPath(QStringLiteral("outra.jpg")), "JPG"));
        bool listaComFoco = false;
        QSize mostrada;
        QString escolhido = QStringLiteral("(not looked at)");
        escolheFoto(0, QString(), [&](frmLocalizarFigura &p) {
            const bool ativa = QTest::qWaitForWindowActive(&p);
            QApplication::processEvents();
            listaComFoco = ativa && p.File1->hasFocus() && p.File1->count() == 1;
            mostrada = p.imgFotoObra->pixmap().size();
            escolhido = p.txtFigura->text();
        });
        QVERIFY(listaComFoco);
        QCOMPARE(mostrada, QSize(300, 150));
        QCOMPARE(escolhido, QString());
        QCOMPARE(sha(guardada(fotos->value(0, F::IdFoto).toLongLong())), sha(lido(jpg)));
        clicaAba(w, F::Aditivos);
        QCOMPARE(aditivos->rowCount(), 1);
        QCOMPARE(aditivos->text(0, F::DataAditivo), QStringLiteral("15/03/2004"));
        QCOMPARE(aditivos->text(0, F::ValorAditado), QStringLiteral("1.500,00"));
    }

    // The picker's file list by keys: with nothing selected, Down selects the first file (the
    // list's focus makes it current without selecting it), the next Down the second.
    void pickerArrowKeysFromTheFirstFile()
    {
        QTemporaryDir dir;
        for (const char *nome : {"a.jpg", "b.jpg", "c.jpg"}) {
            QImage imagem(40, 20, QImage::Format_RGB32);
            imagem.fill(Qt::blue);
            QVERIFY(imagem.save(dir.filePath(QString::fromLatin1(nome)), "JPG"));
        }
        frmLocalizarFigura p;
        p.show();
        QVERIFY(QTest::qWaitForWindowActive(&p));
        p.mudaPasta(dir.path());
        p.File1->setFocus();
        QVERIFY(p.File1->hasFocus());
        // As on the desktop when the list takes the focus: its first file current, none selected.
        p.File1->selectionModel()->setCurrentIndex(p.File1->model()->index(0, 0), QItemSelectionModel::NoUpdate);
        QCOMPARE(p.txtFigura->text(), QString());
        const auto escolhido = [&p] { return QFileInfo(QDir::fromNativeSeparators(p.txtFigura->text())).fileName(); };
        QTest::keyClick(p.File1, Qt::Key_Down);
        QCOMPARE(escolhido(), QStringLiteral("a.jpg"));
        QTest::keyClick(p.File1, Qt::Key_Down);
        QCOMPARE(escolhido(), QStringLiteral("b.jpg"));
        QTest::keyClick(p.File1, Qt::Key_Up);
        QCOMPARE(escolhido(), QStringLiteral("a.jpg"));
    }

    // The picker on names that stand for no regular file: a link to /dev/zero (read, it would fill
    // the memory without end), one to a FIFO without a writer (opened, it would wait forever) and
    // a file larger than a photo may be. Clicked in the list, none is read: the box says that the
    // photo cannot be shown and the path is the one clicked. The picker runs in a child process
    // (this test, told by KOVA_PICKER_FOLDER where the files are) that is ended when it does not
    // answer in time, since a picker that read such a file would never come back.
    void pickerReadsOnlyRegularFiles_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("link to /dev/zero") << "zero.jpg";
        QTest::newRow("link to a FIFO") << "fifo.jpg";
        QTest::newRow("larger than a photo") << "grande.jpg";
    }
    void pickerReadsOnlyRegularFiles()
    {
        QFETCH(QString, nome);
        const QString pastaDoFilho = qEnvironmentVariable("KOVA_PICKER_FOLDER");
        if (!pastaDoFilho.isEmpty()) {
            frmLocalizarFigura p;
            p.show();
            QVERIFY(QTest::qWaitForWindowExposed(&p));
            p.mudaPasta(pastaDoFilho);
            const QList<QListWidgetItem *> itens = p.File1->findItems(nome, Qt::MatchExactly);
            QCOMPARE(itens.size(), 1);
            QTest::mouseClick(p.File1->viewport(), Qt::LeftButton, {}, p.File1->visualItemRect(itens[0]).center());
            QCOMPARE(p.txtFigura->text(), QDir::toNativeSeparators(QDir(pastaDoFilho).filePath(nome)));
            QVERIFY(p.Dir1->findItems(nome, Qt::MatchEndsWith).isEmpty()); // no folder of that name
            QCOMPARE(p.imgFotoObra->text(), QStringLiteral("Não foi possível exibir esta foto."));
            QVERIFY(p.imgFotoObra->pixmap().isNull());
            QVERIFY(rec->texts().isEmpty());
            return;
        }
        QTemporaryDir pasta;
        QVERIFY(::mkfifo(QFile::encodeName(pasta.filePath("canal")).constData(), 0600) == 0);
        QVERIFY(QFile::link(pasta.filePath("canal"), pasta.filePath("fifo.jpg")));
        QVERIFY(QFile::link("/dev/zero", pasta.filePath("zero.jpg")));
        QFile grande(pasta.filePath("grande.jpg"));
        QVERIFY(grande.open(QIODevice::WriteOnly) && grande.resize(anexo23::kMaiorFoto + 1)); // sparse
        grande.close();
        QProcess filho;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("KOVA_PICKER_FOLDER", pasta.path());
        filho.setProcessEnvironment(ambiente);
        filho.setProcessChannelMode(QProcess::MergedChannels);
#ifndef __SANITIZE_ADDRESS__
        // A picker reading /dev/zero stops at 2 GB of address space rather than the machine's memory.
        filho.setChildProcessModifier([] {
            const rlimit limite{2048ul << 20, 2048ul << 20};
            ::setrlimit(RLIMIT_AS, &limite);
        });
#endif
        filho.start(QCoreApplication::applicationFilePath(),
                    {"-class", "TestAnexo23", QStringLiteral("pickerReadsOnlyRegularFiles:") + QTest::currentDataTag()});
        const bool terminou = filho.waitForFinished(60000);
        if (!terminou) {
            filho.kill();
            filho.waitForFinished();
        }
        const QByteArray saida = filho.readAll();
        QVERIFY2(terminou, "the picker did not come back from the click");
        QVERIFY2(filho.exitStatus() == QProcess::NormalExit && filho.exitCode() == 0, saida.constData());
        QVERIFY2(saida.contains("PASS   : TestAnexo23::pickerReadsOnlyRegularFiles"), saida.constData());
    }

    // Process "P-10/2004" is registered in annex XIII in the first bimester only.
    void bidProcessRule_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("processo");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("15.000,00, no process") << "15000" << "" << anexo23::kProcessoObrigatorio;
        QTest::newRow("14.999,99, no process") << "14999,99" << "" << "";
        QTest::newRow("blank value, no process") << "" << "" << "";
        QTest::newRow("process of an earlier bimester, blanks around") << "15000" << "  P-10/2004 " << "";
        QTest::newRow("process not registered") << "20000" << "P-11/2004" << anexo23::kProcessoInexistente;
    }
    void bidProcessRule()
    {
        QFETCH(QString, valor);
        QFETCH(QString, processo);
        QFETCH(QString, mensagem);
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200401', 'P-10/2004')")));
        cadeia();
        QVERIFY(abreJanela());
        desce(F::Contratadas);
        const int r = servicos->rowCount();
        QList<QPair<int, QString>> cells{{F::Servico, QStringLiteral("Cobertura")}, {F::Empresa, QStringLiteral("Telhados Beta")},
                                         {F::Cnpj, QStringLiteral("11222333000181")}, {F::ProcessoLicitacao, processo}};
        if (!valor.isEmpty()) cells << qMakePair(int(F::ValorContrato), valor);
        QVERIFY(linhaNova(servicos, cells));
        QCOMPARE(rec->lastText(), mensagem);
        const int gravadas = rows(QStringLiteral("SELECT count(*) FROM tabAnexo23Contratadas")).value(0).value(0).toInt();
        QCOMPARE(gravadas, mensagem.isEmpty() ? 2 : 1);
        if (!mensagem.isEmpty()) QCOMPARE(servicos->editRow(), r); // the user stays on the row
    }

    void documentByDigits_data()
    {
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("mostrado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("11 digits: a CPF") << "52998224725" << "529.982.247-25" << "";
        QTest::newRow("14 digits: a CNPJ") << "11222333000181" << "11.222.333/0001-81" << "";
        QTest::newRow("12 digits: checked as a CPF") << "529982247251" << "" << "Informe o CPF Correto.";
        QTest::newRow("14 digits, wrong check digits") << "11222333000182" << "" << "Informe o CNPJ Correto.";
    }
    void documentByDigits()
    {
        QFETCH(QString, digitos);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        cadeia();
        QVERIFY(abreJanela());
        desce(F::Contratadas);
        const int r = servicos->rowCount();
        QVERIFY(celula(servicos, r, F::Cnpj, digitos));
        QCOMPARE(rec->lastText(), mensagem);
        if (!mensagem.isEmpty()) QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(servicos->text(r, F::Cnpj), mostrado);
    }

    // No level deletes its children: each guard in its order, then the question alone.
    void deleteGuardsInOrder()
    {
        cadeia();
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo23Aditivos (idAditivo, idServico, BimReferencia, NumeroAditivo, DataAditivo, "
                                    "Motivo) VALUES (1, 1, '200401', '1', '2004-01-10', 'Prazo')")));
        QVERIFY(anexo23::incluiFoto(dbOrgao(), {1, gBimReferencia, QStringLiteral("Frente"), QByteArray("x")}) ==
                anexo23::Gravacao::Gravada);
        QVERIFY(abreJanela());
        const auto exclui = [this](int aba, const QString &mensagem) {
            clicaAba(w, aba);
            w->cmdExcluir->click();
            QCOMPARE(rec->lastText(), mensagem);
        };
        QVERIFY(obras->setCurrentCell(0, F::Obra));
        exclui(F::Obras, QStringLiteral("Exitem registros de empresas contratadas para a Obra."));
        QVERIFY(servicos->setCurrentCell(0, F::Servico));
        exclui(F::Contratadas, QStringLiteral("Exitem registros de Aditivos para a Contratada da Obra."));
        clicaAba(w, F::Aditivos);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(rec->lastText(), textos::PerguntaExclusao);
        QCOMPARE(aditivos->rowCount(), 0);
        exclui(F::Contratadas, QStringLiteral("Exitem registros de Acompanhamentos para o Serviço da Contratada da Obra."));
        clicaAba(w, F::Acompanhamento);
        QVERIFY(acompanha->setCurrentCell(0, F::DataEvento));
        exclui(F::Acompanhamento, QStringLiteral("Exitem registros de Fotos para o Acompanhamento do Serviço."));
        clicaAba(w, F::Fotos);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(fotos->rowCount(), 0);
        clicaAba(w, F::Acompanhamento);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(acompanha->rowCount(), 0);
        clicaAba(w, F::Contratadas);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(servicos->rowCount(), 0);
        clicaAba(w, F::Obras);
        rec->answerYes();
        w->cmdExcluir->click();
        QCOMPARE(obras->rowCount(), 0);
        for (const char *t : {"tabAnexo23Obras", "tabAnexo23Contratadas", "tabAnexo23Aditivos", "tabAnexo23Acompanhamentos",
                              "tabAnexo23Fotos"})
            QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(t)).value(0).value(0).toInt(), 0);
        QCOMPARE(rec->pendingAnswers(), 0);
    }

    // Ids are the greatest of the whole table plus one: one freed by deleting the greatest is
    // given again.
    void idsAfterDeletingTheGreatest()
    {
        QVERIFY(exec(QStringLiteral("INSERT INTO tabAnexo23Obras (idObra, BimReferencia, Obra, Localizacao, Fonte_1, Valor_1) "
                                    "VALUES (7, '200401', 'Ponte', 'Rio', '001', 100)")));
        QVERIFY(abreJanela());
        QVERIFY(linhaNova(obras, {{F::Obra, QStringLiteral("Praça")}, {F::Localizacao, QStringLiteral("Centro")},
                                  {F::Fonte1, QStringLiteral("001")}, {F::Valor1, QStringLiteral("10")}}));
        QCOMPARE(obras->value(0, F::IdObra).toInt(), 8);
        rec->answerYes();
        QVERIFY(obras->setCurrentCell(0, F::Obra));
        w->cmdExcluir->click();
        QVERIFY(linhaNova(obras, {{F::Obra, QStringLiteral("Creche")}, {F::Localizacao, QStringLiteral("Bairro")},
                                  {F::Fonte1, QStringLiteral("002")}, {F::Valor1, QStringLiteral("20")}}));
        QCOMPARE(rows(QStringLiteral("SELECT idObra FROM tabAnexo23Obras WHERE Obra = 'Creche'")).value(0).value(0).toInt(), 8);
    }

    void followUpSituation_data()
    {
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("Paralisada") << "Paralisada" << "Digite a Justificativa pelo qual o Serviço está :  Paralisado";
        QTest::newRow("Em andamento lento") << "Em andamento lento"
                                            << "Digite a Justificativa pelo qual o Serviço está :  Em Andamento Lento";
        QTest::newRow("Concluída") << "Concluída" << "";
    }
    void followUpSituation()
    {
        QFETCH(QString, situacao);
        QFETCH(QString, mensagem);
        cadeia();
        QVERIFY(abreJanela());
        desce(F::Acompanhamento);
        const int r = acompanha->rowCount();
        QVERIFY(celula(acompanha, r, F::DataEvento, QStringLiteral("05042004")));
        QVERIFY(celula(acompanha, r, F::ResponsaveisEvento, QStringLiteral("Fiscal")));
        QVERIFY(escolhe(acompanha, r, F::SituacaoObra, situacao));
        QVERIFY(acompanha->setCurrentCell(r, F::DataEvento) && key(Qt::Key_Down));
        QCOMPARE(rec->lastText(), mensagem);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM tabAnexo23Acompanhamentos")).value(0).value(0).toInt(),
                 mensagem.isEmpty() ? 2 : 1);
    }

    // A lower tab entered without an upper row lists nothing and refuses a typed row.
    void lowerTabsWithoutUpperRow()
    {
        QVERIFY(abreJanela());
        clicaAba(w, F::Contratadas);
        QCOMPARE(servicos->rowCount(), 0);
        QVERIFY(linhaNova(servicos, {{F::Servico, QStringLiteral("Pintura")}}));
        QCOMPARE(rec->lastText(), QStringLiteral("Selecione uma Obra."));
        QVERIFY(key(Qt::Key_Escape));
        clicaAba(w, F::Aditivos);
        QCOMPARE(aditivos->rowCount(), 0);
        QVERIFY(linhaNova(aditivos, {{F::NumeroAditivo, QStringLiteral("1")}}));
        QCOMPARE(rec->lastText(), QStringLiteral("Selecione uma Contrada da Obra."));
        QVERIFY(key(Qt::Key_Escape));
        clicaAba(w, F::Acompanhamento);
        QVERIFY(linhaNova(acompanha, {{F::ResponsaveisEvento, QStringLiteral("Fiscal")}}));
        QCOMPARE(rec->lastText(), QStringLiteral("Selecione uma Obra."));
        QVERIFY(key(Qt::Key_Escape));
        clicaAba(w, F::Fotos);
        QVERIFY(linhaNova(fotos, {{F::Descricao, QStringLiteral("Frente")}}));
        QCOMPARE(rec->lastText(), QStringLiteral("Selecione um Acompanhamento de uma Obra."));
        QVERIFY(key(Qt::Key_Escape));
        for (const char *t : {"tabAnexo23Contratadas", "tabAnexo23Aditivos", "tabAnexo23Acompanhamentos", "tabAnexo23Fotos"})
            QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(t)).value(0).value(0).toInt(), 0);
    }

    // The combo lists another period's works; a work added then carries the current period.
    void periodCombo()
    {
        cadeia("200401");
        QVERIFY(exec(QStringLiteral("INSERT INTO tabControleMovimento (BimReferencia, Situacao) VALUES ('200401', 'FECHADO')")));
        QVERIFY(abreJanela());
        QCOMPARE(obras->rowCount(), 0);
        const int i = w->cmbBimestre->findText(QStringLiteral("200401"));
        QVERIFY(i >= 0);
        w->cmbBimestre->setFocus();
        while (w->cmbBimestre->currentIndex() != i) QVERIFY(key(w->cmbBimestre->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up));
        QCOMPARE(obras->rowCount(), 1);
        QCOMPARE(obras->text(0, F::Obra), QStringLiteral("Escola Municipal"));
        // Contracts and events of an earlier bimester stay attached to their work.
        desce(F::Contratadas);
        QCOMPARE(servicos->rowCount(), 1);
        clicaAba(w, F::Obras);
        QVERIFY(linhaNova(obras, {{F::Obra, QStringLiteral("Posto de Saúde")}, {F::Localizacao, QStringLiteral("Vila")},
                                  {F::Fonte1, QStringLiteral("002")}, {F::Valor1, QStringLiteral("5000")}}));
        QCOMPARE(rows(QStringLiteral("SELECT BimReferencia FROM tabAnexo23Obras WHERE idObra = 2")).value(0).value(0).toString(),
                 QStringLiteral("200402"));
    }

    // Dates that are no dates are refused and left for correction.
    void invalidDateRefused()
    {
        cadeia();
        QVERIFY(abreJanela());
        desce(F::Aditivos);
        QVERIFY(celula(aditivos, 0, F::DataAditivo, QStringLiteral("31022004")));
        QCOMPARE(rec->lastText(), QStringLiteral("Data Inválida."));
        QCOMPARE(aditivos->text(0, F::DataAditivo), QString());
    }

    // Five photos of one event: a sixth is refused; a description changed alone keeps the
    // bytes; another file replaces them; a file that is no picture is stored unchanged.
    void fivePhotos()
    {
        cadeia();
        QStringList nomes;
        for (int i = 1; i <= 5; ++i) {
            nomes << QStringLiteral("foto%1.jpg").arg(i);
            QVERIFY(!arquivo(nomes.last(), 40 + i * 10).isEmpty());
        }
        const QByteArray lixo("isto não é uma foto \x00\x01\x02", 24);
        QVERIFY(!arquivo(QStringLiteral("quebrada.jpg"), 0, lixo).isEmpty());
        QVERIFY(abreJanela());
        desce(F::Fotos);

        // No file chosen: refused; a file chosen before the description: kept until it is typed.
        QVERIFY(linhaNova(fotos, {{F::Descricao, QStringLiteral("Sem arquivo")}}));
        QCOMPARE(rec->lastText(), QStringLiteral("Selecione uma Foto."));
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(key(Qt::Key_Escape));
        escolheFoto(fotos->rowCount(), nomes[0]);
        QCOMPARE(rec->lastText(), QStringLiteral("Digite a Descrição."));
        QVERIFY(!w->caminhoFoto().isEmpty());
        QVERIFY(celula(fotos, 0, F::Descricao, QStringLiteral("Foto 1")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(fotos->rowCount(), 1);
        for (int i = 1; i < 4; ++i) novaFoto(QStringLiteral("Foto %1").arg(i + 1), nomes[i]);
        novaFoto(QStringLiteral("Quebrada"), QStringLiteral("quebrada.jpg"));
        QCOMPARE(fotos->rowCount(), 5);
        for (int r = 0; r < 4; ++r)
            QCOMPARE(sha(guardada(fotos->value(r, F::IdFoto).toLongLong())), sha(lido(pasta.filePath(nomes[r]))));
        QCOMPARE(guardada(fotos->value(4, F::IdFoto).toLongLong()), lixo);

        rec->clear();
        novaFoto(QStringLiteral("Sexta"), nomes[4]);
        QCOMPARE(rec->lastText(), QStringLiteral("Permitido 5 fotos por Acompanhamento."));
        QVERIFY(key(Qt::Key_Escape));
        QVERIFY(key(Qt::Key_Escape));
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM tabAnexo23Fotos")).value(0).value(0).toInt(), 5);

        // The description alone, then another file for the same photo.
        const qlonglong id = fotos->value(1, F::IdFoto).toLongLong();
        QVERIFY(celula(fotos, 1, F::Descricao, QStringLiteral("Fundos")));
        QVERIFY(key(Qt::Key_Down));
        QCOMPARE(rows(QStringLiteral("SELECT Descricao FROM tabAnexo23Fotos WHERE idFoto = ?"), {id}).value(0).value(0).toString(),
                 QStringLiteral("Fundos"));
        QCOMPARE(sha(guardada(id)), sha(lido(pasta.filePath(nomes[1]))));
        escolheFoto(1, nomes[4]);
        QCOMPARE(sha(guardada(id)), sha(lido(pasta.filePath(nomes[4]))));

        // The picture that cannot be shown: no picture, and a line that says so.
        bool mostrou = true;
        escolheFoto(4, QString(), [&mostrou](frmLocalizarFigura &p) { mostrou = !p.imgFotoObra->pixmap().isNull(); });
        QVERIFY(!mostrou);

        // After one is deleted a new one is accepted.
        QVERIFY(fotos->setCurrentCell(0, F::Descricao));
        rec->answerYes();
        w->cmdExcluir->click();
        novaFoto(QStringLiteral("Nova"), nomes[2]);
        QCOMPARE(rows(QStringLiteral("SELECT count(*) FROM tabAnexo23Fotos")).value(0).value(0).toInt(), 5);
    }

};

KOVA_TEST_CLASS(TestAnexo23)
#include "test_anexo23.moc"
