#pragma once
// Look-ups of the registers of annexes XIII, XIV and XXV that their windows and the imports
// share: whether a process, participant, amendment, commitment, payment, annulment, advance or
// rendering of accounts is stored. Widget-free, the database passed in. Each statement is
// prepared on its first use and reused by the object; keep one object for a run of look-ups.
// A bimester key left empty means "in any bimester". A look-up that cannot run returns nothing
// (Err() filled).
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>

namespace kova {

class SqlQuery;

class Registros {
public:
    explicit Registros(const QSqlDatabase &db);
    ~Registros();
    Registros(const Registros &) = delete;
    Registros &operator=(const Registros &) = delete;

    // Annex XIII: a process with this number.
    std::optional<bool> processo(const QString &numero, const QString &bim = {});
    // Annex XIII: a participant (document) of the process.
    std::optional<bool> participante(const QString &processo, const QString &documento, const QString &bim = {});
    // Annex XIII: an amendment with this number of the process.
    std::optional<bool> aditivo(const QString &processo, const QString &numero, const QString &bim = {});
    // Annex XIV: a commitment with this number (the number is unique over every bimester).
    std::optional<bool> empenho(const QString &numero, const QString &bim = {});
    // Annex XIV: a payment of the commitment with this bank order (or cheque) and payment note.
    std::optional<bool> pagamento(const QString &empenho, const QString &ordem, const QString &nota,
                                  const QString &bim = {});
    // Annex XIV: an annulment of the commitment with this note.
    std::optional<bool> anulacao(const QString &empenho, const QString &nota, const QString &bim = {});
    // Annex XXV: an advance of this process and expense code.
    std::optional<bool> suprimento(const QString &processo, const QString &elemento, const QString &bim = {});
    // Annex XXV: a rendering of accounts of the advance with this sequence number.
    std::optional<bool> prestacao(const QString &processo, const QString &elemento, int seq, const QString &bim = {});

private:
    enum Consulta { Processo, Participante, Aditivo, Empenho, Pagamento, Anulacao, Suprimento, Prestacao, Quantas };
    std::optional<bool> existe(Consulta c, std::initializer_list<QVariant> chave, const QString &bim);

    QSqlDatabase m_db;
    std::array<std::unique_ptr<SqlQuery>, Quantas> m_consultas;
};

} // namespace kova
