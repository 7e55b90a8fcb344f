#include "ImportaBanco.h"

#include "Database.h"
#include "Failure.h"

#include <QFileInfo>

namespace kova::importacao {

namespace {
const QString kOutro = QStringLiteral("outro");

// Annexes I and II copy the current bimester; the registers keep every bimester's rows.
bool porPeriodo(Anexo a) { return a == Anexo::Receita || a == Anexo::Despesa || a == Anexo::DespFunc; }
} // namespace

ResultadoBanco importaBanco(const QSqlDatabase &db, const QString &atual, const QString &outro, const Definicao &d,
                            const QString &periodo, const QString &orgao)
{
    ResultadoBanco r;
    const QFileInfo arquivo(outro);
    if (arquivo.exists() && arquivo.canonicalFilePath() == QFileInfo(atual).canonicalFilePath()) {
        r.fim = ResultadoBanco::Fim::MesmoBanco;
        return r;
    }
    const auto falha = [&r] {
        r.fim = ResultadoBanco::Fim::Falha;
        r.copiadas.clear();
        return r;
    };
    Attachment anexo(db, outro, kOutro, Attachment::Mode::ReadOnly);
    if (!anexo.ok()) return falha();
    {
        SqlQuery chave(db, QStringLiteral("SELECT Codigo_tabOrgaos FROM outro.tabChave LIMIT 1"));
        if (!chave.exec()) return falha();
        if (!chave.next()) {
            Err().set(QString::fromLatin1(kFailureSource), 3021,
                      QStringLiteral("O banco de dados selecionado não tem o registro do órgão (tabChave)."));
            return falha();
        }
        if (chave.text(0).trimmed().compare(orgao.trimmed(), Qt::CaseInsensitive) != 0) {
            r.fim = ResultadoBanco::Fim::OutroOrgao;
            return r;
        }
    }
    {
        Transaction t(db);
        if (!t.started()) return falha();
        for (const Tabela &tabela : d.tabelas) {
            const QString colunas = tabela.colunas.join(QStringLiteral(", "));
            const QString sql = withIdentifiers(porPeriodo(d.anexo)
                                                    ? QStringLiteral("INSERT OR IGNORE INTO main.{0} ({1}) SELECT {1} "
                                                                     "FROM outro.{0} WHERE BimReferencia = ?")
                                                    : QStringLiteral("INSERT OR IGNORE INTO main.{0} ({1}) SELECT {1} FROM outro.{0}"),
                                                {tabela.nome, colunas});
            SqlQuery q(db, sql);
            if (!(porPeriodo(d.anexo) ? q.exec({periodo}) : q.exec())) return falha();
            r.copiadas << qMakePair(tabela.rotulo, q.rowsAffected());
        }
        if (!t.commit()) return falha();
    }
    anexo.detach();
    return r;
}

} // namespace kova::importacao
