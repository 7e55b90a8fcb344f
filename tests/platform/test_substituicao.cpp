// The writers that put a new file in place of an old one (a temporary file renamed over it)
// replace only a regular file: a link (to a regular file or to a device), a pipe or a folder in
// the file's place is refused, naming the file and saying what to do, and what stood there stays;
// nothing is written through a link. On the diskette the refusal comes before the overwrite
// question, and says to remove the file there or to use another diskette.
#include "Failure.h"
#include "FileCopy.h"
#include "Gzip.h"
#include "Messages.h"
#include "SafeWrite.h"
#include "TestMain.h"
#include "TiposDeArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

using namespace kova;

namespace {

enum class Escritor { ArquivoInteiro, Compactacao, Descompactacao, CopiaParaDisquete };

QByteArray conteudoDe(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The kind of what stands at the path, without following a link.
mode_t especieDe(const QString &caminho)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 ? st.st_mode & S_IFMT : 0;
}

} // namespace

class TestSubstituicao : public QObject {
    Q_OBJECT
private slots:
    void soArquivoComumESubstituido_data()
    {
        QTest::addColumn<int>("escritor");
        QTest::addColumn<QString>("especie"); // "zero", "canal", "pasta", "link"
        const std::pair<Escritor, const char *> escritores[] = {{Escritor::ArquivoInteiro, "a file written whole"},
                                                                {Escritor::Compactacao, "the submission file"},
                                                                {Escritor::Descompactacao, "a file decompressed"},
                                                                {Escritor::CopiaParaDisquete, "the copy onto A:"}};
        for (const auto &[e, nome] : escritores)
            for (const char *especie : {"zero", "canal", "pasta", "link"})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(nome), QLatin1String(especie))))
                    << int(e) << QString::fromLatin1(especie);
    }
    void soArquivoComumESubstituido()
    {
        QFETCH(int, escritor);
        QFETCH(QString, especie);
        QTemporaryDir dir, origem;
        const QString alvo = dir.filePath("data0104.lrf");
        const QString fonte = origem.filePath("data0104.lrf");
        const QString gz = origem.filePath("fonte.gz");
        {
            QFile f(fonte);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("o arquivo novo") == 14);
        }
        QVERIFY(gzipFile(fonte, gz));
        const QString dispositivo = test::dispositivoZero(dir.path());
        const QString nomeado = dir.filePath("nomeado.lrf"); // what a link to a regular file names
        if (especie == "zero") QVERIFY(QFile::link(dispositivo, alvo));
        if (especie == "canal") QVERIFY(::mkfifo(QFile::encodeName(alvo).constData(), 0644) == 0);
        if (especie == "pasta") QVERIFY(QDir(dir.path()).mkdir("data0104.lrf"));
        if (especie == "link") {
            QFile f(nomeado);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write("o arquivo de antes") == 18);
            f.close();
            QVERIFY(QFile::link(nomeado, alvo));
        }
        const mode_t antes = especieDe(alvo);
        MessageRecorder rec;
        rec.answerYes(); // the copy replaces what is on the diskette
        Err().clear();
        QString dito;
        bool ok = false;
        switch (Escritor(escritor)) {
        case Escritor::ArquivoInteiro: {
            QSaveFile f(alvo);
            ok = openTemporary(f) && writeAll(f, QByteArray("o arquivo novo")) && commitChecked(f, &dito);
            break;
        }
        case Escritor::Compactacao: ok = gzipFile(fonte, alvo); break;
        case Escritor::Descompactacao: ok = gunzipFile(gz, alvo); break;
        case Escritor::CopiaParaDisquete: ok = copyFilesWithProgress(fonte, dir.path()) == CopyResult::Done; break;
        }
        dito += Err().description + rec.texts().join(u'|');
        QVERIFY(test::dispositivoIntacto(dispositivo));
        QCOMPARE(especieDe(alvo), antes);
        QVERIFY(!ok);
        if (especie == "link") QCOMPARE(conteudoDe(nomeado), QByteArray("o arquivo de antes"));
        const bool link = especie == "link" || especie == "zero";
        const QString recusa = (link ? QStringLiteral("O arquivo '%1' é um link simbólico e não pode ser gravado: o programa não "
                                                      "grava através de links.")
                                     : QStringLiteral("O arquivo '%1' não é um arquivo comum e não pode ser gravado."))
                                   .arg(QDir::toNativeSeparators(alvo)) +
                               QStringLiteral(" Remova ou renomeie esse arquivo e tente novamente.");
        QVERIFY2(dito.contains(recusa), qPrintable(dito));
        // Refused before the overwrite question, which no answer could make right.
        if (Escritor(escritor) == Escritor::CopiaParaDisquete) QCOMPARE(rec.pendingAnswers(), 1);
    }
};

KOVA_TEST_CLASS(TestSubstituicao)
#include "test_substituicao.moc"
