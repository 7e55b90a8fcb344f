#pragma once
// The consistency checks run before a submission: one per annex slot and the check of the
// responsible persons and the body's CNPJ. Each check reads the current bimester's rows in the
// body database and appends one problem per inconsistency; the register checks may ask whether
// the generation goes on without rows (the caller asks the user). A check that cannot run adds a
// blocking problem naming the annex, so that a failed check never counts as passed, and its
// failure is kept for the caller to show. A sum of an annex's amounts that the checks or the
// summary take and that leaves the range of the amounts is a problem naming the annex.
#include "Failure.h"
#include "Problemas.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

namespace kova {

class SqlQuery;

class Criticas {
public:
    // The question of a register check without rows ("Movimento não encontrado para o Anexo 14."
    // + "\nDeseja prosseguir com a geração dos dados ?"): true goes on without them.
    using Pergunta = std::function<bool(const QString &texto)>;
    // A check that could not run: the text of its error box ("Erro ao Criticar Anexo 4") and the
    // failure.
    struct Falha {
        QString texto;
        Failure erro;
    };

    // Checks of the period key bimReferencia ("200403") on the body database (annex III's net
    // current revenue through the figures' reader, on the same connection) of the body
    // codigoOrgao (the open body, gCodigoOrgao, when empty). Without a question, a register
    // annex without rows is listed as not informed (the answer No).
    Criticas(const QSqlDatabase &db, const QString &bimReferencia, ListaProblemas *problemas,
             const QString &codigoOrgao = QString(), Pergunta pergunta = {});

    // The check of one slot (1 to 28).
    void CriticaAnexo(int slot);
    void CriticaResponsavel();

    // Every due slot in order (flags indexed 1 to 28), then the responsible persons.
    void criticaTudo(const int *obrigatorio);

    // The checks that could not run, in order.
    const QList<Falha> &falhas() const { return m_falhas; }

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
    // A sum of the amounts of the slot's annex that leaves their range; one problem per annex and
    // label, whichever check or figure found it first.
    void somaForaDaFaixa(const QString &anexo, int slot);
    // The slot's figures of the summary: each one that cannot be taken (a sum out of range) is
    // the slot's problem. false when they cannot be read.
    bool criticaSomasDoResumo(int slot);
    void falhou(const QString &texto);
    // Runs the query with bound values; each row is handed to the function. false on failure.
    bool linhas(const QString &sql, const QVariantList &valores, const std::function<void(SqlQuery &)> &cadaLinha);
    // Whether the query returns a row (ok false on failure).
    bool existe(const QString &sql, std::initializer_list<QVariant> valores, bool *ok);
    // The register question: true when the user goes on without rows.
    bool prossegue(const QString &primeiraLinha) const;
    // When the table has no row of the bimester, adds the not-informed row: at once without a
    // question, else only after a No to it. false when the query fails.
    bool semMovimento(const QString &tabela, const QString &pergunta, const QString &anexo, const QString &descricao,
                      const QString &solucao);

    QSqlDatabase m_db;
    QString m_bim;
    QString m_orgao;
    ListaProblemas *m_problemas;
    Pergunta m_pergunta;
    QList<Falha> m_falhas;
    int m_contador = 0;
    // Whether slot 3 (annex III) is due: the net current revenue tests of slots 15 and 23 run
    // only then.
    bool m_anexo03Devido = false;
};

} // namespace kova
