#include "ConfiguracaoAnoAnterior.h"

#include "AnoAnterior.h"
#include "Database.h"
#include "Messages.h"
#include "Responsaveis.h"
#include "Rotinas.h"
#include "State.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>

namespace kova {

namespace {
const QString kErroImportar = QStringLiteral("Erro ao tentar realizar Importação.");
const QString kSemBimestre = QStringLiteral("Não existe bimestre em aberto para os dados dos responsáveis.");
// Schema name of the previous year's database while it is attached.
const QString kAlias2003 = QStringLiteral("kova2003");
} // namespace

ConfiguracaoAnoAnterior::ConfiguracaoAnoAnterior(QStringList colunasChave) : m_colunasChave(std::move(colunasChave)) {}

ConfiguracaoAnoAnterior::~ConfiguracaoAnoAnterior() = default;

void ConfiguracaoAnoAnterior::LocalizaBanco2003(QWidget *janela)
{
    bool ok = false;
    const auto padrao = bancoPadraoAnterior(gCodigoOrgao, &ok);
    if (!ok) {
        MostraErro(QStringLiteral("Erro ao verificar Pasta padrão do KOVA 2003."));
        return;
    }
    if (padrao) m_caminho = *padrao;
    if (!QFileInfo(m_caminho).isFile()) m_caminho = pedeBancoAnterior(janela, m_caminho);
}

void ConfiguracaoAnoAnterior::SelecionaBanco2003(QWidget *janela)
{
    const QString escolhido = escolheBancoAnterior(janela);
    if (!escolhido.isEmpty()) m_caminho = escolhido;
}

bool ConfiguracaoAnoAnterior::AbreBanco2003()
{
    m_banco.reset(); // an earlier run's attachment holds the alias
    m_banco = anexaBancoAnterior(dbOrgao(), m_caminho, kAlias2003, Attachment::Mode::ReadWrite);
    if (!m_banco) {
        msgBox(Err().description);
        return false;
    }
    // A database of this program holds the key table and the three persons with their columns.
    const QList<QPair<QString, QString>> exigidas = {
        {QStringLiteral("tabChave"), QStringLiteral("Codigo_tabOrgaos, ") + m_colunasChave.join(QStringLiteral(", "))},
        {tabelaResponsavel(Responsavel::Informacao), colunasResponsavel(Responsavel::Informacao).join(u',')},
        {tabelaResponsavel(Responsavel::Preenchimento), colunasResponsavel(Responsavel::Preenchimento).join(u',')},
        {tabelaResponsavel(Responsavel::Contabilidade), colunasResponsavel(Responsavel::Contabilidade).join(u',')}};
    for (const auto &[tabela, colunas] : exigidas) {
        SqlQuery q(dbOrgao(), withIdentifiers(QStringLiteral("SELECT {1} FROM kova2003.{0} LIMIT 0"), {tabela, colunas}));
        if (!q.exec()) {
            m_banco.reset();
            msgBox(QStringLiteral("O arquivo '%1' não é um banco de dados do KOVA 2003.")
                       .arg(QDir::toNativeSeparators(QFileInfo(m_caminho).absoluteFilePath())));
            return false;
        }
    }
    return true;
}

bool ConfiguracaoAnoAnterior::copia(QStringList *relatorio)
{
    const QSqlDatabase db = dbOrgao();
    const QString codigo = gCodigoOrgao.trimmed();
    Transaction t(db);
    if (!t.started()) return false;

    bool ok = false;
    const int chaves = scalar(db, QStringLiteral("SELECT COUNT(*) FROM kova2003.tabChave WHERE Codigo_tabOrgaos = ?"),
                              {codigo}, &ok)
                           .toInt();
    if (!ok) return false;
    if (chaves > 0) {
        const QString lista = m_colunasChave.join(QStringLiteral(", "));
        if (!execSql(db, QStringLiteral("DELETE FROM main.tabChave WHERE Codigo_tabOrgaos = ?"), {codigo})) return false;
        if (!execSql(db,
                     withIdentifiers(QStringLiteral("INSERT INTO main.tabChave (Codigo_tabOrgaos, VersaoAtualAplicativo, "
                                                    "RevisaoAtual, {0}) SELECT ?, ?, ?, {0} FROM kova2003.tabChave "
                                                    "WHERE Codigo_tabOrgaos = ? LIMIT 1"),
                                     {lista}),
                     {codigo, QString::fromLatin1(kVersao), QString::fromLatin1(kRevisaoTexto), codigo}))
            return false;
        *relatorio << QStringLiteral("Dados do Órgão Importados com Sucesso.");
    } else {
        *relatorio << QStringLiteral("Dados do Órgão não encontrados .");
    }

    struct Passo {
        Responsavel r;
        const char *importado;
        const char *ausente;
    };
    const Passo passos[] = {
        {Responsavel::Contabilidade, "Dados do Responsável pela Contabilidade Importados com Sucesso.",
         "Dados do Responsável pela Contabilidade não encontrados."},
        {Responsavel::Informacao, "Dados Responsável pela Informação Importados com Sucesso.",
         "Dados Responsável pela Informação não encontrados."},
        {Responsavel::Preenchimento, "Dados do Responsável Preenchimento Importados com Sucesso.",
         "Dados do Responsável Preenchimento não encontrados."}};
    for (const Passo &p : passos) {
        const QString tabela = tabelaResponsavel(p.r);
        // The latest row of the previous year.
        const QVariant ultimo =
            scalar(db,
                   withIdentifiers(QStringLiteral("SELECT MAX(BimReferencia) FROM kova2003.{0} "
                                                  "WHERE substr(BimReferencia, 1, 4) = ?"),
                                   {tabela}),
                   {QString::fromLatin1(kAnoAnterior)}, &ok);
        if (!ok) return false;
        if (ultimo.isNull()) {
            *relatorio << QString::fromUtf8(p.ausente);
            continue;
        }
        const QString lista = listaColunasDados(p.r);
        if (!execSql(db, withIdentifiers(QStringLiteral("DELETE FROM main.{0} WHERE BimReferencia = ?"), {tabela}),
                     {gBimReferencia}))
            return false;
        if (!execSql(db,
                     withIdentifiers(QStringLiteral("INSERT INTO main.{0} (BimReferencia, {1}) SELECT ?, {1} "
                                                    "FROM kova2003.{0} WHERE BimReferencia = ?"),
                                     {tabela, lista}),
                     {gBimReferencia, ultimo}))
            return false;
        *relatorio << QString::fromUtf8(p.importado);
    }
    return t.commit();
}

std::optional<QStringList> ConfiguracaoAnoAnterior::importa(QWidget *janela)
{
    LocalizaBanco2003(janela);
    if (m_caminho.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Informe a localização do banco de dados do KOVA 2003."));
        return std::nullopt;
    }
    if (!AbreBanco2003()) {
        msgBox(QStringLiteral("Não foi possível abrir o banco selecionado!"));
        return std::nullopt;
    }
    // The previous year's database is detached whatever the outcome.
    auto desanexa = qScopeGuard([this] { m_banco.reset(); });
    {
        SqlQuery q(dbOrgao(), QStringLiteral("SELECT Codigo_tabOrgaos FROM kova2003.tabChave"));
        if (!q.exec()) {
            MostraErro(kErroImportar);
            return std::nullopt;
        }
        if (!q.next()) {
            msgBox(QStringLiteral("Não foi possível identificar o órgão no banco de dados!"));
            return std::nullopt;
        }
        if (q.text(0).trimmed() != gCodigoOrgao.trimmed()) {
            msgBox(QStringLiteral("O banco de dados selecionado não pertence ao órgão atual."));
            return std::nullopt;
        }
    }
    if (gBimReferencia.isEmpty()) {
        msgBox(kSemBimestre, kTituloErro, MsgIcon::Information);
        return std::nullopt;
    }
    QStringList relatorio;
    if (!copia(&relatorio)) {
        MostraErro(kErroImportar);
        return std::nullopt;
    }
    return relatorio;
}

} // namespace kova
