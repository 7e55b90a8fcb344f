/*
 * Answers existence questions against the registers of annexes XIII, XIV and XXV, with one
 * prepared statement per kind of look-up. existe builds a statement on its first use by appending
 * the bimester condition to its kConsultas entry, and keeps it in m_consultas. It then reruns it
 * with the key values followed by the flag and the bimester. The public methods only pick the
 * entry and pass their keys in the order of that statement's placeholders.
 */
#include "Registros.h"

#include "Database.h"

namespace kova {

namespace {
// Each statement ends with the bimester condition: a flag (0 for any bimester) and the key.
const char *const kConsultas[] = {
    "SELECT 1 FROM tabAnexo13Movimento WHERE Numero_Processo = ?",
    "SELECT 1 FROM tabAnexo13ItensMovimento WHERE Numero_Processo = ? AND CGC_Empresa_Participante = ?",
    "SELECT 1 FROM tabAnexo13Aditivos WHERE Numero_Processo = ? AND Numero_Aditivo = ?",
    "SELECT 1 FROM tabAnexo14Movimento WHERE Numero_Empenho = ?",
    "SELECT 1 FROM tabAnexo14Pagamentos WHERE Numero_Empenho = ? AND Numero_OBCheque = ? AND Numero_NP = ?",
    "SELECT 1 FROM tabAnexo14Anulacoes WHERE Numero_Empenho = ? AND Nota_Anulacao = ?",
    "SELECT 1 FROM tabAnexo25Movimento WHERE Numero_Processo = ? AND Elemento_Despesa = ?",
    "SELECT 1 FROM tabAnexo25PrestacaoContas WHERE Numero_Processo = ? AND Elemento_Despesa = ? AND Seq = ?",
};
} // namespace

Registros::Registros(const QSqlDatabase &db) : m_db(db) {}
Registros::~Registros() = default;

std::optional<bool> Registros::existe(Consulta c, std::initializer_list<QVariant> chave, const QString &bim)
{
    // The enum value indexes both kConsultas and m_consultas, so the table's order must follow
    // Consulta, from Processo to Prestacao.
    auto &q = m_consultas[c];
    if (!q)
        q = std::make_unique<SqlQuery>(m_db, QString::fromLatin1(kConsultas[c]) +
                                                 QStringLiteral(" AND (? = 0 OR BimReferencia = ?) LIMIT 1"));
    QVariantList valores(chave);
    // The appended "(? = 0 OR BimReferencia = ?)" takes a flag and the key. An empty bimester
    // binds 0, which matches any bimester; otherwise it binds 1, and BimReferencia must equal the
    // key.
    valores << (bim.isEmpty() ? 0 : 1) << bim;
    if (!q->execList(valores)) return std::nullopt;
    const bool achou = q->next();
    // Releasing the result set lets the kept statement run again on the next look-up.
    q->finish();
    return achou;
}

std::optional<bool> Registros::processo(const QString &numero, const QString &bim)
{
    return existe(Processo, {numero}, bim);
}

std::optional<bool> Registros::participante(const QString &processo, const QString &documento, const QString &bim)
{
    return existe(Participante, {processo, documento}, bim);
}

std::optional<bool> Registros::aditivo(const QString &processo, const QString &numero, const QString &bim)
{
    return existe(Aditivo, {processo, numero}, bim);
}

std::optional<bool> Registros::empenho(const QString &numero, const QString &bim) { return existe(Empenho, {numero}, bim); }

std::optional<bool> Registros::pagamento(const QString &empenho, const QString &ordem, const QString &nota,
                                         const QString &bim)
{
    return existe(Pagamento, {empenho, ordem, nota}, bim);
}

std::optional<bool> Registros::anulacao(const QString &empenho, const QString &nota, const QString &bim)
{
    return existe(Anulacao, {empenho, nota}, bim);
}

std::optional<bool> Registros::suprimento(const QString &processo, const QString &elemento, const QString &bim)
{
    return existe(Suprimento, {processo, elemento}, bim);
}

std::optional<bool> Registros::prestacao(const QString &processo, const QString &elemento, int seq, const QString &bim)
{
    return existe(Prestacao, {processo, elemento, seq}, bim);
}

} // namespace kova
