#pragma once
// A body open in bimester 02 of 2004 (bimester 01 stands for "an earlier bimester"), with the
// helpers that the import tests share: fixture rows, reading rows back, writing a file and
// running an import as the window does.
#include "Database.h"
#include "Definicoes.h"
#include "Environment.h"
#include "Fixture.h"
#include "Importador.h"
#include "Messages.h"
#include "State.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace kova::test {

inline const QString kPeriodo = QStringLiteral("200402");
inline const QString kAnterior = QStringLiteral("200401");

// The SHA-256 of a file's bytes (empty when it cannot be read).
inline QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
}

// Rewrites the file's schema as a crafted file holds it: each statement runs on sqlite_master
// with writable_schema on.
inline bool reescreveEsquema(const QString &banco, const QStringList &comandos)
{
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("esquema"));
        db.setDatabaseName(banco);
        ok = db.open();
        QSqlQuery q(db);
        ok = ok && q.exec(QStringLiteral("PRAGMA writable_schema=ON"));
        for (const QString &c : comandos)
            if (ok && !(ok = q.exec(c))) qWarning("statement refused: %s: %s", qPrintable(c), qPrintable(q.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("esquema"));
    return ok;
}

// The root page of a table as SQLite numbers them (1 is the first), and the page size.
inline std::pair<qint64, qint64> paginaRaiz(const QString &banco, const QString &tabela)
{
    std::pair<qint64, qint64> r{0, 0};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("leitura"));
        db.setDatabaseName(banco);
        if (db.open()) {
            QSqlQuery q(db);
            q.prepare(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"));
            q.addBindValue(tabela);
            if (q.exec() && q.next()) r.first = q.value(0).toLongLong();
            if (q.exec(QStringLiteral("PRAGMA page_size")) && q.next()) r.second = q.value(0).toLongLong();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leitura"));
    return r;
}

// Overwrites the root page of the table with noise: the table's rows can no longer be read.
inline bool danificaPagina(const QString &banco, const QString &tabela, quint32 semente = 29)
{
    const auto [pagina, tamanho] = paginaRaiz(banco, tabela);
    if (pagina <= 1 || tamanho <= 0) return false;
    QByteArray ruido(int(tamanho), '\0');
    QRandomGenerator gerador(semente);
    for (char &c : ruido) c = char(gerador.bounded(256));
    QFile arquivo(banco);
    return arquivo.open(QIODevice::ReadWrite) && arquivo.seek((pagina - 1) * tamanho) && arquivo.write(ruido) == tamanho;
}

class ImportFixture {
public:
    ImportFixture()
    {
        m_pasta = inst.addBody(QStringLiteral("P001"), QStringLiteral("10001"), true, kPeriodo);
        m_ok = inst.openBody(QStringLiteral("P001"), QStringLiteral("10001")) && gBimReferencia == kPeriodo;
    }

    MessageRecorder mensagens; // no real box ever opens in a test
    Installation inst;
    bool ok() const { return m_ok && inst.ok(); }
    QString banco() const { return QDir(m_pasta).filePath(kNomeBanco); }

    static bool sql(const QString &texto, const QVariantList &valores = {})
    {
        QSqlQuery q(dbOrgao());
        if (!q.prepare(texto)) {
            qWarning("%s: %s", qPrintable(texto), qPrintable(q.lastError().text()));
            return false;
        }
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
        if (!q.exec()) {
            qWarning("%s: %s", qPrintable(texto), qPrintable(q.lastError().text()));
            return false;
        }
        return true;
    }
    static QList<QVariantList> linhas(const QString &texto, const QVariantList &valores = {})
    {
        QList<QVariantList> out;
        QSqlQuery q(dbOrgao());
        q.prepare(texto);
        for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
        if (!q.exec()) qWarning("%s: %s", qPrintable(texto), qPrintable(q.lastError().text()));
        while (q.next()) {
            QVariantList l;
            for (int i = 0; i < q.record().count(); ++i) l << q.value(i);
            out << l;
        }
        return out;
    }
    // Rows as text: the values of each row joined by "|", NULL shown as "-".
    static QStringList comoTexto(const QList<QVariantList> &linhas)
    {
        QStringList out;
        for (const QVariantList &l : linhas) {
            QStringList v;
            for (const QVariant &x : l) v << (x.isNull() ? QStringLiteral("-") : x.toString());
            out << v.join(u'|');
        }
        return out;
    }
    static int conta(const QString &tabela, const QString &bim = kPeriodo)
    {
        const auto r = linhas(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE BimReferencia = ?").arg(tabela), {bim});
        return r.isEmpty() ? -1 : r[0][0].toInt();
    }

    // Writes a file in the program folder and returns its path.
    QString escreve(const QString &nome, const QByteArray &dados) const
    {
        const QString caminho = inst.file(nome);
        QFile f(caminho);
        if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size()) QTest::qFail("cannot write the file", __FILE__, __LINE__);
        return caminho;
    }

    // Checks the file and imports it as the window does (without the questions).
    static importacao::Resultado importa(importacao::Anexo anexo, const QByteArray &dados, bool excluir = false)
    {
        const auto &d = importacao::definicao(anexo);
        const auto a = importacao::verificaArquivo(dados, importacao::esperado(d, gBimReferencia, gCodigoOrgao));
        if (a.recusa != importacao::Recusa::Nenhuma) qWarning("file refused: %s", qPrintable(a.mensagem));
        importacao::Contexto c;
        c.db = dbOrgao();
        c.periodo = gBimReferencia;
        c.anexo14Devido = gAnexoObrigatorio[14] != 0;
        c.caminhoLog = caminhoLog(anexo);
        return importacao::importa(a, d, c, excluir);
    }
    static QString caminhoLog(importacao::Anexo anexo)
    {
        return programPath(importacao::nomeLog(importacao::definicao(anexo), gBimReferencia));
    }
    static QString log(importacao::Anexo anexo)
    {
        QFile f(caminhoLog(anexo));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The codes of the log's lines, in order.
    static QList<int> codigosLog(importacao::Anexo anexo)
    {
        QList<int> codigos;
        static const QRegularExpression re(QStringLiteral(" - Erro : (\\d+) - "));
        for (auto it = re.globalMatch(log(anexo)); it.hasNext();) codigos << it.next().captured(1).toInt();
        return codigos;
    }

private:
    QString m_pasta;
    bool m_ok = false;
};

} // namespace kova::test
