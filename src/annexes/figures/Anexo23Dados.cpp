/*
 * Keeps the data rules of the works register away from its window: the chain of five tables, id
 * allocation, the bid-process check of a contract, the delete guards, the follow-up situations and
 * the storage of photos. tabela maps each level to its table, key and parent column, and proximoId
 * builds its MAX query from that entry. Photo inserts open a transaction and read the count and
 * the next id inside it before writing, so the limit check and the id belong to the same
 * transaction as the row. Failures are reported through Err(), together with an empty optional or
 * a false result.
 */
#include "Anexo23Dados.h"

#include "Database.h"
#include "Failure.h"
#include "RegularFile.h"
#include "Registros.h"

#include <array>

namespace kova::anexo23 {

namespace {

// Indexed by the Nivel value, so the entries must stay in the enum's order. Each parent column
// names the key of a higher entry.
const std::array<Tabela, 5> kTabelas = {{
    {QStringLiteral("tabAnexo23Obras"), QStringLiteral("idObra"), QString()},
    {QStringLiteral("tabAnexo23Contratadas"), QStringLiteral("idServico"), QStringLiteral("idObra")},
    {QStringLiteral("tabAnexo23Aditivos"), QStringLiteral("idAditivo"), QStringLiteral("idServico")},
    {QStringLiteral("tabAnexo23Acompanhamentos"), QStringLiteral("idAcompanhamento"), QStringLiteral("idServico")},
    {QStringLiteral("tabAnexo23Fotos"), QStringLiteral("idFoto"), QStringLiteral("idAcompanhamento")},
}};

} // namespace

const Tabela &tabela(Nivel nivel) { return kTabelas[size_t(nivel)]; }

std::optional<qlonglong> proximoId(const QSqlDatabase &db, Nivel nivel)
{
    const Tabela &t = tabela(nivel);
    // Identifiers come from kTabelas; an empty string from withIdentifiers is treated as failure
    // before any query runs.
    const QString sql = withIdentifiers(QStringLiteral("SELECT MAX({0}) AS UltimoId FROM {1}"), {t.chave, t.tabela});
    if (sql.isEmpty()) return std::nullopt;
    SqlQuery q(db, sql);
    if (!q.exec()) return std::nullopt;
    const QVariant maior = q.next() ? q.value(0) : QVariant();
    // MAX over an empty table yields NULL, as does having no row, so the first id is 1; a greatest
    // id of 41 gives 42.
    return maior.isNull() ? 1 : maior.toLongLong() + 1;
}

std::optional<QString> regraLicitacao(Registros &registros, std::optional<Money> valorContrato, const QString &processo)
{
    // The boundary is inclusive: exactly 15.000,00 needs a process, while 14.999,99 or a missing
    // value does not.
    if (!valorContrato || *valorContrato < kValorComLicitacao) return QString();
    const QString numero = processo.trimmed();
    if (numero.isEmpty()) return kProcessoObrigatorio;
    const std::optional<bool> existe = registros.processo(numero);
    // nullopt here means the look-up failed, which is not the same as a process that does not
    // exist.
    if (!existe) return std::nullopt;
    return *existe ? QString() : kProcessoInexistente;
}

QList<Guarda> guardas(Nivel nivel)
{
    switch (nivel) {
    case Nivel::Obra:
        return {{Nivel::Contratada, QStringLiteral("Exitem registros de empresas contratadas para a Obra.")}};
    case Nivel::Contratada:
        return {{Nivel::Aditivo, QStringLiteral("Exitem registros de Aditivos para a Contratada da Obra.")},
                {Nivel::Acompanhamento,
                 QStringLiteral("Exitem registros de Acompanhamentos para o Serviço da Contratada da Obra.")}};
    case Nivel::Acompanhamento:
        return {{Nivel::Foto, QStringLiteral("Exitem registros de Fotos para o Acompanhamento do Serviço.")}};
    case Nivel::Aditivo:
    case Nivel::Foto:
        break;
    }
    // Amendments and photos fall through to an empty list, so nothing guards their deletion.
    return {};
}

const QList<Situacao> &situacoes()
{
    // Built once on the first call and returned by reference. The codes are the strings "1" to "7"
    // as stored.
    static const QList<Situacao> lista = {
        {QStringLiteral("1"), QStringLiteral("Contratada aguardando OS")},
        {QStringLiteral("2"), QStringLiteral("Emitida OS e aguardando início")},
        {QStringLiteral("3"), QStringLiteral("Em andamento normal")},
        {QStringLiteral("4"), QStringLiteral("Em andamento lento")},
        {QStringLiteral("5"), QStringLiteral("Paralisada")},
        {QStringLiteral("6"), QStringLiteral("Concluída")},
        {QStringLiteral("7"), QStringLiteral("Inacabada")},
    };
    return lista;
}

QString justificativaExigida(const QString &situacao)
{
    const QString pergunta = QStringLiteral("Digite a Justificativa pelo qual o Serviço está : ");
    // The code is trimmed, so " 5" also requires a justification.
    const QString codigo = situacao.trimmed();
    if (codigo == QLatin1String("4")) return pergunta + QStringLiteral(" Em Andamento Lento");
    if (codigo == QLatin1String("5")) return pergunta + QStringLiteral(" Paralisado");
    return {};
}

std::optional<QByteArray> leArquivo(const QString &caminho)
{
    QByteArray bytes;
    if (!readRegularFile(caminho, kMaiorFoto, &bytes)) return std::nullopt;
    return bytes;
}

std::optional<int> contaFotos(const QSqlDatabase &db, qlonglong idAcompanhamento)
{
    SqlQuery q(db, QStringLiteral("SELECT count(*) FROM tabAnexo23Fotos WHERE idAcompanhamento = ?"));
    if (!q.exec({idAcompanhamento}) || !q.next()) return std::nullopt;
    return q.value(0).toInt();
}

Gravacao incluiFoto(const QSqlDatabase &db, const NovaFoto &foto, qlonglong *idFoto)
{
    const DeferredCheckpoint adiada(db);
    Transaction t(db);
    if (!t.started()) return Gravacao::Falha;
    // The count and the id are read in the transaction that writes the row.
    const std::optional<int> fotos = contaFotos(db, foto.idAcompanhamento);
    if (!fotos) return Gravacao::Falha;
    // Checked before the id is taken, so a refused photo uses no id and writes nothing.
    if (*fotos >= kLimiteFotos) return Gravacao::Limite;
    const std::optional<qlonglong> id = proximoId(db, Nivel::Foto);
    if (!id) return Gravacao::Falha;
    SqlQuery ins(db, QStringLiteral("INSERT INTO tabAnexo23Fotos (idFoto, idAcompanhamento, BimReferencia, Descricao, Foto) "
                                    "VALUES (?, ?, ?, ?, ?)"));
    // A photo of no bytes is still a blob, never NULL.
    const QVariant bytes = foto.bytes.isNull() ? QVariant(QByteArray("")) : QVariant(foto.bytes);
    if (!ins.exec({*id, foto.idAcompanhamento, foto.bimReferencia, foto.descricao, bytes})) return Gravacao::Falha;
    if (!t.commit()) return Gravacao::Falha;
    // The id is handed out only after the commit succeeds; on any failure *idFoto is left as it
    // was.
    if (idFoto) *idFoto = *id;
    return Gravacao::Gravada;
}

bool alteraFoto(const QSqlDatabase &db, qlonglong idFoto, const QString &descricao, const QByteArray *bytes)
{
    const DeferredCheckpoint adiada(db);
    Transaction t(db);
    if (!t.started()) return false;
    // With no bytes pointer the picture column is left alone. A given but null array is stored as
    // an empty blob, as in incluiFoto.
    SqlQuery q(db, bytes ? QStringLiteral("UPDATE tabAnexo23Fotos SET Descricao = ?, Foto = ? WHERE idFoto = ?")
                         : QStringLiteral("UPDATE tabAnexo23Fotos SET Descricao = ? WHERE idFoto = ?"));
    const bool ok = bytes ? q.exec({descricao, bytes->isNull() ? QVariant(QByteArray("")) : QVariant(*bytes), idFoto})
                          : q.exec({descricao, idFoto});
    if (!ok) return false;
    // An update that matches no row does not fail, so a missing photo is detected by the
    // affected-row count and reported as 3021 before the commit.
    if (q.rowsAffected() != 1) {
        Err().set(QString::fromLatin1(kFailureSource), 3021, QStringLiteral("Nenhum registro atual."));
        return false;
    }
    return t.commit();
}

std::optional<QByteArray> leFoto(const QSqlDatabase &db, qlonglong idFoto)
{
    SqlQuery q(db, QStringLiteral("SELECT Foto FROM tabAnexo23Fotos WHERE idFoto = ?"));
    if (!q.exec({idFoto})) return std::nullopt;
    if (!q.next()) {
        Err().set(QString::fromLatin1(kFailureSource), 3021, QStringLiteral("Nenhum registro atual."));
        return std::nullopt;
    }
    const QVariant v = q.value(0);
    // A NULL column comes back as an empty array rather than as a failure.
    return v.isNull() ? QByteArray() : v.toByteArray();
}

QString consultaFotos()
{
    // The blob column is replaced by a fixed text and a NULL, so listing photos never reads their
    // bytes. The caller binds the event's id to the one placeholder.
    return QStringLiteral("SELECT m.idFoto, m.idAcompanhamento, m.BimReferencia, m.Descricao, 'Foto em Anexo', NULL "
                          "FROM tabAnexo23Fotos m WHERE m.idAcompanhamento = ? ORDER BY m.idFoto");
}

} // namespace kova::anexo23
