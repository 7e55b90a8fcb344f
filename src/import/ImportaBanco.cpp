#include "ImportaBanco.h"

#include "Database.h"
#include "Environment.h"
#include "Failure.h"
#include "InstrucaoSqlite.h"
#include "Leiautes.h"
#include "LeituraArquivo.h"

#include <QDir>
#include <QHash>
#include <algorithm>
#include <sqlite3.h>

namespace kova::importacao {

namespace {

// Annexes I and II copy the current bimester; the registers keep every bimester's rows.
bool porPeriodo(Anexo a) { return a == Anexo::Receita || a == Anexo::Despesa || a == Anexo::DespFunc; }

// A failure of the body's database during the import, in the program's words.
QString motivoFalha()
{
    switch (Err().source == QLatin1String("SQLite") ? int(Err().number & 0xff) : 0) {
    case SQLITE_FULL: return QStringLiteral("Não há espaço livre no disco.");
    case SQLITE_IOERR: return QStringLiteral("Ocorreu um erro de leitura ou gravação no disco.");
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return QStringLiteral("O banco de dados está sendo usado por outro programa.");
    case SQLITE_NOMEM: return QStringLiteral("Não há memória suficiente.");
    case SQLITE_READONLY: return QStringLiteral("O banco de dados do órgão não pode ser alterado (somente leitura).");
    case SQLITE_CONSTRAINT: return QStringLiteral("Um registro foi recusado pelo banco de dados do órgão.");
    case SQLITE_TOOBIG: return QStringLiteral("Um valor do banco de dados selecionado é grande demais.");
    default: return Err().description.isEmpty() ? QStringLiteral("Falha do banco de dados (código %1).").arg(Err().number)
                                                : Err().description;
    }
}

// A row of the other installation's table as the checks of the text import read it: by the
// layout's columns (a field's column is looked up once by its name).
class LinhaBanco : public Registro {
public:
    LinhaBanco(const LinhasOutroBanco &linhas, const Tabela &tabela, char tipo)
        : m_linhas(linhas), m_tabela(tabela), m_tipo(tipo), m_bimestre(int(tabela.colunas.indexOf(QStringLiteral("BimReferencia"))))
    {
    }

    char tipo() const override { return m_tipo; }
    QString texto(Campo c) const override
    {
        const QVariant &v = coluna(c);
        if (v.isNull() || v.typeId() == QMetaType::QByteArray) return {};
        const QString t = v.toString();
        return t.trimmed().isEmpty() ? QString() : t;
    }
    EstadoCampo valor(Campo c, qint64 *dezMilesimos) const override
    {
        const QVariant &v = coluna(c);
        if (v.isNull()) return EstadoCampo::Branco;
        if (v.typeId() != QMetaType::LongLong && v.typeId() != QMetaType::Int) return EstadoCampo::Invalido;
        *dezMilesimos = v.toLongLong();
        return EstadoCampo::Ok;
    }
    EstadoCampo data(Campo c, QString *iso) const override
    {
        iso->clear();
        const QString t = texto(c);
        if (t.isEmpty()) return EstadoCampo::Branco;
        if (!dataValida(t)) return EstadoCampo::Invalido;
        *iso = t;
        return EstadoCampo::Ok;
    }
    QString periodo() const override { return m_bimestre >= 0 ? m_linhas.valores().value(m_bimestre).toString() : QString(); }
    QString onde() const override { return m_linhas.onde(); }
    bool formaGravada() const override { return true; }
    QStringList defeitos() const override { return m_linhas.defeitos(); }
    std::optional<bool> numeroDeEmpenhoGravado() const override { return m_numeroGravado; }
    void defineNumeroGravado(std::optional<bool> gravado) { m_numeroGravado = gravado; }

private:
    const QVariant &coluna(Campo c) const
    {
        static const QVariant nulo;
        auto it = m_indices.constFind(c.coluna);
        if (it == m_indices.cend()) {
            const qsizetype i = c.coluna ? m_tabela.colunas.indexOf(QString::fromLatin1(c.coluna)) : -1;
            it = m_indices.insert(c.coluna, int(i));
        }
        return *it >= 0 ? m_linhas.valores().at(*it) : nulo;
    }

    const LinhasOutroBanco &m_linhas;
    const Tabela &m_tabela;
    const char m_tipo;
    const int m_bimestre;
    mutable QHash<const char *, int> m_indices;
    std::optional<bool> m_numeroGravado;
};

} // namespace

QString textoSemRegistroOrgao(const QString &caminho)
{
    return QStringLiteral("O banco de dados '%1' não tem o registro do órgão.").arg(QDir::toNativeSeparators(caminho));
}

ResultadoBanco importaBanco(const Contexto &c, const QString &outro, const Definicao &d, const QString &orgao,
                            const ProgressoBanco &progresso)
{
    ResultadoBanco r;
    const auto fim = [&r](ResultadoBanco::Fim f, const QString &mensagem = QString()) {
        r.fim = f;
        r.mensagem = mensagem;
        r.tabelas.clear();
        return false;
    };
    OutroBanco banco(c.db, outro, QString::fromLatin1(kProgramTitle), progresso, c.intervaloProgresso);
    // The other file refused, failed or cancelled: its own words.
    const auto doBanco = [&] {
        switch (banco.estado()) {
        case OutroBanco::Estado::MesmoBanco: return fim(ResultadoBanco::Fim::MesmoBanco, banco.mensagem());
        case OutroBanco::Estado::Recusado: return fim(ResultadoBanco::Fim::Recusado, banco.mensagem());
        case OutroBanco::Estado::Cancelado: return fim(ResultadoBanco::Fim::Cancelado);
        default: return fim(ResultadoBanco::Fim::Falha, banco.mensagem());
        }
    };
    // A failure of the body's database, or the user's cancel that interrupted a write.
    const auto doOrgao = [&] {
        if (banco.cancelado()) return fim(ResultadoBanco::Fim::Cancelado);
        return fim(ResultadoBanco::Fim::Falha, motivoFalha());
    };
    if (!banco.aberto()) {
        doBanco();
        return r;
    }

    LogRecusas log(c.caminhoLog, d.rotuloLog);
    const auto copia = [&]() -> bool {
        // The key table names the body.
        const auto chave = banco.chave();
        if (!chave) return doBanco();
        if (!chave->existe) return fim(ResultadoBanco::Fim::Recusado, textoSemRegistroOrgao(outro));
        if (chave->orgao.trimmed().compare(orgao.trimmed(), Qt::CaseInsensitive) != 0) return fim(ResultadoBanco::Fim::OutroOrgao);

        // Every table must be a real table with this program's columns.
        if (!banco.examina(d.tabelas, true)) return doBanco();
        const bool doPeriodo = porPeriodo(d.anexo);
        const QString filtro = doPeriodo ? QStringLiteral(" WHERE BimReferencia = ?") : QString();
        const QVariantList valoresFiltro = doPeriodo ? QVariantList{c.periodo} : QVariantList{};
        for (const Tabela &t : d.tabelas) {
            const auto n = banco.conta(t, filtro, valoresFiltro);
            if (!n) return doBanco();
            banco.somaTotal(*n);
        }
        if (!banco.relata(true)) return doBanco();

        const BulkWriteCache cache(c.db);
        Transaction transacao(c.db);
        if (!transacao.started()) return doOrgao();
        Verificador verificador(d, c, log.linhas());
        if (!verificador.prepara()) return doOrgao();
        for (qsizetype i = 0; i < d.tabelas.size(); ++i) {
            const Tabela &t = d.tabelas[i];
            ContagemBanco contagem{t.rotulo};
            LinhasOutroBanco linhas = banco.linhas(t, filtro, valoresFiltro, QString(), false);
            // The key's columns in its order, as LinhasOutroBanco::chave gives their values.
            QStringList condicoes;
            const QList<Coluna> &colunas = linhas.colunas();
            for (int k = 1; k <= colunas.size(); ++k)
                for (const Coluna &col : colunas)
                    if (col.chave == k) condicoes << withIdentifiers(QStringLiteral("{0} = ?"), {col.nome});
            const QString sqlExiste = withIdentifiers(QStringLiteral("SELECT 1 FROM main.{0} WHERE "), {t.nome});
            if (linhas.falhou()) return doBanco();
            if (condicoes.isEmpty() || sqlExiste.isEmpty()) return doOrgao();
            // The key's values are bound where the reader holds them.
            InstrucaoSqlite existe(c.db, sqlExiste + condicoes.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"));
            if (!existe.preparada()) return doOrgao();
            // The record type of the text file whose checks the table's rows take.
            LinhaBanco linha(linhas, t, char('1' + i));
            // A commitment is looked up by its number first (the look-up the check of the
            // commitment makes): a number stored in no bimester is no stored key either, and the
            // check is told so; only a number found has its key looked up.
            const qsizetype numero = t.colunas.indexOf(QStringLiteral("Numero_Empenho"));
            const bool porNumero = d.anexo == Anexo::Empenho && i == 0 && numero >= 0;
            InstrucaoSqlite gravado(c.db, porNumero ? QStringLiteral("SELECT 1 FROM main.tabAnexo14Movimento WHERE Numero_Empenho = ? "
                                                                     "LIMIT 1")
                                                    : QStringLiteral("SELECT NULL"));
            if (!gravado.preparada()) return doOrgao();
            // Whether the current row's key is stored; nothing when the look-up failed.
            const auto chaveGravada = [&]() -> std::optional<bool> {
                if (!linhas.vinculaChave(existe.stmt())) {
                    existe.falha();
                    return std::nullopt;
                }
                return existe.achou();
            };
            while (linhas.proxima()) {
                linha.defineNumeroGravado(std::nullopt);
                // The number as the commitment's check reads it is the number as it lies.
                if (porNumero && linhas.defeitos().isEmpty() && linhas.direto(numero) &&
                    !linha.texto(leiaute::empenho::Numero).isEmpty()) {
                    if (!linhas.vincula(gravado.stmt(), 1, numero)) {
                        gravado.falha();
                        return doOrgao();
                    }
                    const std::optional<bool> achou = gravado.achou();
                    if (!achou) return doOrgao();
                    if (*achou) {
                        const std::optional<bool> cadastrada = chaveGravada();
                        if (!cadastrada) return doOrgao();
                        if (*cadastrada) {
                            ++contagem.cadastradas;
                            continue;
                        }
                    }
                    linha.defineNumeroGravado(*achou);
                } else if (linhas.defeitos().isEmpty()) {
                    // A row whose key is stored stays as it is.
                    const std::optional<bool> cadastrada = chaveGravada();
                    if (!cadastrada) return doOrgao();
                    if (*cadastrada) {
                        ++contagem.cadastradas;
                        continue;
                    }
                }
                if (!verificador.processa(linha)) return doOrgao();
                const bool recusada = verificador.recusado();
                ++(recusada ? contagem.recusadas : contagem.copiadas);
                log.depoisDaLinha(recusada);
            }
            if (linhas.falhou()) return doBanco();
            r.tabelas << contagem;
        }
        if (!banco.relata(true)) return doBanco();
        banco.semCancelar();
        return transacao.commit() || doOrgao();
    };
    if (copia()) {
        const bool recusas = std::any_of(r.tabelas.cbegin(), r.tabelas.cend(), [](const ContagemBanco &t) { return t.recusadas > 0; });
        r.fim = recusas ? ResultadoBanco::Fim::ComRecusas : ResultadoBanco::Fim::Sucesso;
    }
    log.fecha();
    r.logGravado = log.ok();
    r.falhaLog = log.falha();
    return r;
}

} // namespace kova::importacao
