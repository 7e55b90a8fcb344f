#pragma once
// Annex XXIII without its window: the chain of its five tables (works, contracted firms,
// amendments, follow-up events, photos), the ids of new rows, the bid-process rule of a
// contract, the guards that keep a row with children from being deleted, and the photos'
// bytes. The database connection is always passed in.
#include "Money.h"

#include <QByteArray>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova {
class Registros;
}

namespace kova::anexo23 {

// The levels of the chain, each a table keyed by a whole-number id and bound to its parent by
// the parent's id alone (over every bimester).
enum class Nivel { Obra, Contratada, Aditivo, Acompanhamento, Foto };

struct Tabela {
    QString tabela; // "tabAnexo23Contratadas"
    QString chave;  // "idServico"
    QString pai;    // the parent's id column ("idObra"); empty for the works
};
const Tabela &tabela(Nivel nivel);

// The greatest id of the level's table (every bimester) plus 1, or 1 when the table is empty.
// Run it inside the insert's transaction so that two inserts never take one id. nullopt (Err()
// filled) when the query fails.
std::optional<qlonglong> proximoId(const QSqlDatabase &db, Nivel nivel);

// --- The bid-process rule of a contract -------------------------------------------------
inline const Money kValorComLicitacao = Money::fromUnits(15000);
inline const QString kProcessoObrigatorio =
    QStringLiteral("Para valor do Contrato a partir de R$15.000,00 o Nº do Processo de Licitações é Obrigatório.");
inline const QString kProcessoInexistente =
    QStringLiteral("Nº do Processo de Licitação Inexistente no Cadastro de Licitações (Anexo 13).");
inline const QString kErroCriticas = QStringLiteral("Erro ao Tentar Realizar críticas dos Dados");

// A contract of 15.000,00 or more must name a bid process stored in annex XIII in any
// bimester; the number is trimmed and compared whole. Below that value, or with no value, the
// process is neither required nor looked up. Returns the refusal ("" when the contract passes),
// or nullopt (Err() filled) when the look-up fails.
std::optional<QString> regraLicitacao(Registros &registros, std::optional<Money> valorContrato, const QString &processo);

// --- Delete guards ---------------------------------------------------------------------
// A row may not be deleted while rows of a lower level refer to it.
struct Guarda {
    Nivel filho;
    QString mensagem;
};
// The guards of a level in the order they are tested (none for amendments and photos).
QList<Guarda> guardas(Nivel nivel);

// --- Follow-up events ----------------------------------------------------------------------
// The situations of a contracted service: stored code and shown text.
struct Situacao {
    QString codigo;
    QString texto;
};
const QList<Situacao> &situacoes();

// A slow ("4") or stopped ("5") service needs a justification: the refusal of an event in that
// situation with none, "" for every other situation.
QString justificativaExigida(const QString &situacao);

// --- Photos ------------------------------------------------------------------------------
inline constexpr int kLimiteFotos = 5;
inline const QString kLimiteFotosMensagem = QStringLiteral("Permitido 5 fotos por Acompanhamento.");

// The largest photo file that is shown or stored.
inline constexpr qint64 kMaiorFoto = 64 * 1024 * 1024;
// The bytes of a regular file of at most kMaiorFoto bytes, all of them (nullopt with Err() filled
// when it is not one, or cannot be read whole).
std::optional<QByteArray> leArquivo(const QString &caminho);

struct NovaFoto {
    qlonglong idAcompanhamento = 0;
    QString bimReferencia;
    QString descricao;
    QByteArray bytes;
};

enum class Gravacao { Gravada, Limite, Falha };

// Stores a new photo of a follow-up event: the count of its photos, its id and the row with
// description and bytes, in one transaction. Limite: the event already has kLimiteFotos photos
// (nothing written). Falha: Err() filled, nothing written. The new id in *idFoto.
Gravacao incluiFoto(const QSqlDatabase &db, const NovaFoto &foto, qlonglong *idFoto = nullptr);

// Changes a stored photo's description and, when bytes are given, its picture, in one
// transaction. false (Err() filled) when nothing was written or the photo does not exist.
bool alteraFoto(const QSqlDatabase &db, qlonglong idFoto, const QString &descricao, const QByteArray *bytes = nullptr);

// The query of a follow-up event's photos (every bimester), by id, as the window's grid lists
// them: id, event, period key, description, the marker "Foto em Anexo" and an empty file name.
// Its one bound value is the event's id. The bytes are never read into the list.
QString consultaFotos();

// The stored bytes of a photo; nullopt (Err() filled) on failure or when it does not exist.
std::optional<QByteArray> leFoto(const QSqlDatabase &db, qlonglong idFoto);

// The photos of a follow-up event (every bimester); nullopt (Err() filled) on failure.
std::optional<int> contaFotos(const QSqlDatabase &db, qlonglong idAcompanhamento);

} // namespace kova::anexo23
