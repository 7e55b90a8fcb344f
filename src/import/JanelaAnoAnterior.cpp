/*
 * Lets the user locate the previous year's database and imports its configuration for the
 * configuration window. importa first calls LocalizaBanco2003. That call takes the default
 * location for gCodigoOrgao and falls back to a file dialog when no file exists there. importa
 * then runs configuracaoanterior::importa under a wait cursor and turns each outcome into a
 * message. It returns the report only when the import succeeds. m_caminho persists between calls,
 * so an earlier choice stays when no default is found.
 */
#include "JanelaAnoAnterior.h"

#include "AnoAnterior.h"
#include "ConfiguracaoAnoAnterior.h"
#include "Database.h"
#include "Desktop.h"
#include "FileDialogs.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"

#include <QDir>
#include <QFileInfo>

namespace kova {

QString escolheBancoAnterior(QWidget *janela)
{
    // The dialog opens in the previous installation's folder when that is a directory, otherwise
    // at the filesystem root.
    const QString anterior = pastaKovaAnterior();
    return askOpenFileName(janela, QStringLiteral("Selecionar Banco de Dados do KOVA 2003"),
                           QFileInfo(anterior).isDir() ? anterior : QDir::rootPath(),
                           QStringLiteral("Banco de Dados do Access (*.mdb)"));
}

QString pedeBancoAnterior(QWidget *janela, const QString &padrao)
{
    msgBox(QStringLiteral("O Banco de Dados do KOVA 2003 não está na pasta padrão\n'") + QDir::toNativeSeparators(padrao) +
           QStringLiteral("'.\nSelecione a localização do banco de dados do kova 2003."));
    return escolheBancoAnterior(janela);
}

namespace {
const QString kErroImportar = QStringLiteral("Erro ao tentar realizar Importação.");
const QString kSemBimestre = QStringLiteral("Não existe bimestre em aberto para os dados dos responsáveis.");
} // namespace

JanelaConfiguracaoAnterior::JanelaConfiguracaoAnterior(QStringList colunasChave) : m_colunasChave(std::move(colunasChave)) {}

void JanelaConfiguracaoAnterior::LocalizaBanco2003(QWidget *janela)
{
    bool ok = false;
    // ok false means the check itself failed. An empty result with ok true leaves m_caminho as it
    // was.
    const auto padrao = bancoPadraoAnterior(gCodigoOrgao, &ok);
    if (!ok) {
        MostraErro(QStringLiteral("Erro ao verificar Pasta padrão do KOVA 2003."));
        return;
    }
    if (padrao) m_caminho = *padrao;
    // A cancelled dialog leaves m_caminho empty, which importa rejects.
    if (!QFileInfo(m_caminho).isFile()) m_caminho = pedeBancoAnterior(janela, m_caminho);
}

std::optional<QStringList> JanelaConfiguracaoAnterior::importa(QWidget *janela)
{
    using configuracaoanterior::Resultado;
    LocalizaBanco2003(janela);
    if (m_caminho.trimmed().isEmpty()) {
        msgBox(QStringLiteral("Informe a localização do banco de dados do KOVA 2003."));
        return std::nullopt;
    }
    Resultado r;
    {
        // The braces end the wait cursor before any message box is shown.
        const WaitCursor ampulheta;
        r = configuracaoanterior::importa(dbOrgao(), m_caminho, gCodigoOrgao, gBimReferencia, m_colunasChave);
    }
    switch (r.fim) {
    case Resultado::Fim::Importado: return r.relatorio;
    case Resultado::Fim::Recusado:
        // A refusal shows its own reason first, then the generic message.
        msgBox(r.mensagem);
        msgBox(QStringLiteral("Não foi possível abrir o banco selecionado!"));
        break;
    case Resultado::Fim::SemOrgao: msgBox(QStringLiteral("Não foi possível identificar o órgão no banco de dados!")); break;
    case Resultado::Fim::OutroOrgao: msgBox(QStringLiteral("O banco de dados selecionado não pertence ao órgão atual.")); break;
    case Resultado::Fim::SemBimestre: msgBox(kSemBimestre, kTituloErro, MsgIcon::Information); break;
    case Resultado::Fim::FalhaArquivo: msgBox(kErroImportar + u'\n' + r.mensagem, kTituloErro, MsgIcon::Critical); break;
    case Resultado::Fim::FalhaOrgao: MostraErro(kErroImportar); break;
    }
    return std::nullopt;
}

} // namespace kova
