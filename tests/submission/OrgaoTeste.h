#pragma once
// A body ready for a submission: its key row with a valid CNPJ, the three responsible persons,
// a kind of body whose due schedule is exactly the slots asked for, and the open period.
#include "Database.h"
#include "Fixture.h"
#include "Messages.h"
#include "Principal.h"
#include "State.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

namespace kova::test {

class OrgaoTeste {
public:
    explicit OrgaoTeste(const QList<int> &devidos, const QString &bim = QStringLiteral("200401"))
    {
        m_pasta = inst.addBody(QStringLiteral("P001"), QStringLiteral("10001"), true, bim);
        const QString kova = banco();
        Installation::execOn(kova, "UPDATE tabChave SET CGC = '11222333000181'");
        Installation::execOn(kova, "INSERT OR REPLACE INTO tabOrgaos (Codigo, TipoMenu, descricao, Esfera) "
                                   "VALUES ('P001', 'Z', 'Prefeitura de Teste', 'M')");
        for (int slot = 1; slot <= 28; ++slot)
            Installation::execOn(kova, "INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES ('Z', ?, ?)",
                                 {QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')),
                                  devidos.contains(slot) ? QStringLiteral("123456") : QString()});
        for (const char *t : {"tabResponsavelInformacao", "tabResponsavelPreenchimento", "tabResponsavelContabilidade"})
            Installation::execOn(kova, QStringLiteral("INSERT INTO %1 (BimReferencia, Nome, CPF) VALUES ('200401', 'Ana', '11144477735')")
                                           .arg(QString::fromLatin1(t)));
        m_ok = inst.openBody(QStringLiteral("P001"), QStringLiteral("10001"));
        CarregaAnexosObrigatorios();
    }

    MessageRecorder mensagens; // no real box ever opens in a test
    Installation inst;
    bool ok() const { return m_ok && inst.ok(); }
    QString pasta() const { return m_pasta; }
    QString banco() const { return QDir(m_pasta).filePath(QStringLiteral("Kova.mdb")); }
    QString exportacao() const { return QDir(m_pasta).filePath(QStringLiteral("export.mdb")); }
    QString arquivo(const QString &nome) const { return QDir(m_pasta).filePath(nome); }

    // Fixture rows through the program's connection.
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
    // Makes another bimester the current one (the previous ones closed).
    static bool abrePeriodo(const QString &bim)
    {
        return sql("UPDATE tabControleMovimento SET Situacao = 'FECHADO'") &&
               sql("INSERT INTO tabControleMovimento (BimReferencia, DataAbertura, Situacao) VALUES (?, '2004-03-01', 'ABERTO')", {bim});
    }

private:
    QString m_pasta;
    bool m_ok = false;
};

} // namespace kova::test
