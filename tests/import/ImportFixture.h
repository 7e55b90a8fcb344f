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

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

namespace kova::test {

inline const QString kPeriodo = QStringLiteral("200402");
inline const QString kAnterior = QStringLiteral("200401");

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
