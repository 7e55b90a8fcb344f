#pragma once
// The consistency checks run before a submission: one per annex slot and the check of the
// responsible persons and the body's CNPJ. Each check reads the current bimester's rows in the
// body database and appends one problem per inconsistency; the register checks may ask whether
// the generation goes on without rows. A check that cannot run shows its error box and adds a
// blocking problem naming the annex, so that a failed check never counts as passed.
#include "Problemas.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace kova {

class SqlQuery;

class Criticas {
public:
    // Checks of the period key bimReferencia ("200403") on the body database (annex III's net
    // current revenue through the figures' reader, on the same connection) of the body
    // codigoOrgao (the open body, gCodigoOrgao, when empty).
    Criticas(const QSqlDatabase &db, const QString &bimReferencia, ListaProblemas *problemas,
             const QString &codigoOrgao = QString());

    // The check of one slot (1 to 28).
    void CriticaAnexo(int slot);
    void CriticaResponsavel();

    // Every due slot in order (flags indexed 1 to 28), then the responsible persons.
    void criticaTudo(const int *obrigatorio);

    // The error text of a slot's check ("Erro ao Criticar Anexo 4").
    static QString textoErro(int slot);

private:
    bool CriticaAnexo01();
    bool CriticaAnexo02();
    bool CriticaAnexo09();
    bool CriticaAnexo13();
    bool CriticaAnexo14();
    bool CriticaAnexo21();
    bool CriticaAnexo22();
    bool CriticaAnexo24();
    bool CriticaAnexo25();
    bool CriticaAnexo26();
    bool CriticaAnexo27();
    bool CriticaAnexo28();
    bool criticaResponsavel();
    // The shared check of the fixed statements (slots 3 to 8, 10 to 12, 15 to 20 and 23).
    bool criticaFamilia(int slot);

    void adiciona(const QString &anexo, const QString &descricao, const QString &solucao = QString());
    // Adds a problem of the slot's detail checks: the slot's "not informed" test runs only
    // when none was counted.
    void conta(const QString &anexo, const QString &descricao, const QString &solucao);
    // A sum of the annex's amounts (annex `numero`) that leaves their range.
    void somaForaDaFaixa(const QString &anexo, int numero);
    // Runs the query with bound values; each row is handed to the function. false on failure.
    bool linhas(const QString &sql, std::initializer_list<QVariant> valores, const std::function<void(SqlQuery &)> &cadaLinha);
    // Whether the query returns a row (ok false on failure).
    bool existe(const QString &sql, std::initializer_list<QVariant> valores, bool *ok);
    // The register question: true when the user goes on without rows.
    static bool prossegue(const QString &primeiraLinha);
    // When the table has no row of the bimester, adds the not-informed row: at once without a
    // question, else only after a No to it. false when the query fails.
    bool semMovimento(const QString &tabela, const QString &pergunta, const QString &anexo, const QString &descricao,
                      const QString &solucao);

    QSqlDatabase m_db;
    QString m_bim;
    QString m_orgao;
    ListaProblemas *m_problemas;
    int m_contador = 0;
    // Whether slot 3 (annex III) is due: the net current revenue tests of slots 15 and 23 run
    // only then.
    bool m_anexo03Devido = false;
};

} // namespace kova
