#include "ConfiguracaoAnoAnterior.h"

#include "AnoAnterior.h"
#include "Database.h"
#include "FileDialogs.h"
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
    SqlQuery q(dbSistema(), QStringLiteral("SELECT Pasta_Dados FROM OrgaosCad WHERE Codigo_Lrf = ?"));
    if (!q.exec({gCodigoOrgao})) {
        MostraErro(QStringLiteral("Erro ao verificar Pasta padrão do KOVA 2003."));
        return;
    }
    QStringList pastas;
    while (q.next()) pastas << q.text(0);
    if (pastas.size() == 1) m_caminho = bancoKovaAnterior(pastas.front());
    if (!QFileInfo(m_caminho).isFile()) {
        msgBox(QStringLiteral("O Banco de Dados do KOVA 2003 não está na pasta padrão\n'") + QDir::toNativeSeparators(m_caminho) +
               QStringLiteral("'.\nSelecione a localização do banco de dados do kova 2003."));
        m_caminho.clear();
        SelecionaBanco2003(janela);
    }
}

void ConfiguracaoAnoAnterior::SelecionaBanco2003(QWidget *janela)
{
    const QString anterior = pastaKovaAnterior();
    const QString escolhido = askOpenFileName(janela, QStringLiteral("Selecionar Banco de Dados do KOVA 2003"),
                                              QFileInfo(anterior).isDir() ? anterior : QDir::rootPath(),
                                              QStringLiteral("Banco de Dados do Access (*.mdb)"));
    if (!escolhido.isEmpty()) m_caminho = escolhido;
}

bool ConfiguracaoAnoAnterior::AbreBanco2003()
{
    m_banco.reset();
    const QFileInfo arquivo(m_caminho);
    auto recusaArquivo = [&] {
        Err().set(QString::fromLatin1(kFailureSource), 3343,
                  QStringLiteral("O arquivo '%1' não é um banco de dados do KOVA 2003.")
                      .arg(QDir::toNativeSeparators(arquivo.absoluteFilePath())));
        msgBox(Err().description);
        return false;
    };
    if (!arquivo.isFile()) {
        Err().set(QString::fromLatin1(kFailureSource), 3024,
                  QStringLiteral("Não foi possível encontrar o arquivo '%1'.")
                      .arg(QDir::toNativeSeparators(arquivo.absoluteFilePath())));
        msgBox(Err().description);
        return false;
    }
    // The body's own database is no previous year's database.
    if (arquivo.canonicalFilePath() == QFileInfo(arquivoOrgao(gNomeBanco)).canonicalFilePath()) return recusaArquivo();
    auto anexo = std::make_unique<Attachment>(dbOrgao(), arquivo.absoluteFilePath(), kAlias2003);
    if (!anexo->ok()) return recusaArquivo();
    // A database of this program holds the key table and the three persons with their columns.
    const QList<QPair<QString, QString>> exigidas = {
        {QStringLiteral("tabChave"), QStringLiteral("Codigo_tabOrgaos, ") + m_colunasChave.join(QStringLiteral(", "))},
        {tabelaResponsavel(Responsavel::Informacao), colunasResponsavel(Responsavel::Informacao).join(u',')},
        {tabelaResponsavel(Responsavel::Preenchimento), colunasResponsavel(Responsavel::Preenchimento).join(u',')},
        {tabelaResponsavel(Responsavel::Contabilidade), colunasResponsavel(Responsavel::Contabilidade).join(u',')}};
    for (const auto &[tabela, colunas] : exigidas) {
        SqlQuery q(dbOrgao(), withIdentifiers(QStringLiteral("SELECT {1} FROM kova2003.{0} LIMIT 0"), {tabela, colunas}));
        if (!q.exec()) return recusaArquivo();
    }
    m_banco = std::move(anexo);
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
