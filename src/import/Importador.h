#pragma once
// The text-file import, widget-free: the checks of every record type with their codes, the
// rows written, the error log, all in one transaction.
#include "Definicoes.h"
#include "Database.h"
#include "LeituraArquivo.h"
#include "Money.h"

#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace kova::importacao {

struct Contexto {
    QSqlDatabase db;
    QString periodo;              // the current period key
    bool anexo14Devido = false;   // annex XIV due in the bimester: advances must name a commitment
    QString caminhoLog;           // the log file, appended
    int intervaloProgresso = 40;  // least milliseconds between two progress reports
};

struct Resultado {
    enum class Fim { Sucesso, ComRecusas, Fatal };
    Fim fim = Fim::Sucesso;
    int processadas = 0;  // detail lines read
    int gravadas = 0;     // lines written
    int recusadas = 0;    // lines refused by a check (each logged)
    QString falha;        // what failed, when the import was undone
    // Why the database could not be written, when that undid the import (None: the failure
    // was the file's or a statement's).
    Db::StorageFault armazenamento = Db::StorageFault::None;
    int empenhosSemProcesso = 0; // commitments left naming a process that is gone (logged)
    bool logGravado = true;
    QString falhaLog;     // why the log could not be written
};

// The line being imported (numbered from the header, which is line 1) and the count shown.
using Progresso = std::function<void(qsizetype linha, qsizetype total)>;

// The greatest amount that an import takes, in either sign: the fourteen digits of whole cents
// that an amount field of the accounting system's files holds (999.999.999.999,99), in
// ten-thousandths.
inline constexpr qint64 kValorMaximo = 99'999'999'999'999LL * 100;

class InstrucaoSqlite;

// The payments and annulments of a commitment, of every bimester, taken together stay within
// the greatest amount that an import takes, or within the commitment's value when that is
// greater (the register window never lets them pass the value): a payment or an annulment
// that would take them further is refused, whatever door it comes by. Each is weighed in the
// order it is written, against the rows stored before and those the run wrote before it.
class TotaisEmpenhos {
public:
    // The rows stored before the run are those the payments and annulments tables hold when the
    // first row is weighed (a run that weighs each of its rows before writing it)...
    explicit TotaisEmpenhos(const QSqlDatabase &db);
    // ... or those up to these rowids (a run that wrote its rows and weighs them afterwards).
    TotaisEmpenhos(const QSqlDatabase &db, qint64 ultimoPagamento, qint64 ultimaAnulacao);
    ~TotaisEmpenhos();
    TotaisEmpenhos(const TotaisEmpenhos &) = delete;
    TotaisEmpenhos &operator=(const TotaisEmpenhos &) = delete;

    // The rowids of the last payment and the last annulment stored (0 for an empty table);
    // nothing when the database failed (Err()).
    static std::optional<std::pair<qint64, qint64>> ultimasLinhas(const QSqlDatabase &db);

    // Whether a payment or annulment of `valor` (ten-thousandths) of the commitment keeps its
    // total within range; it is counted when it does. Nothing when the database failed (Err()).
    std::optional<bool> aceita(const QString &numeroEmpenho, qint64 valor);

private:
    // Binds the values, runs the look-up and reads its row's columns as amounts (0 without a
    // row); false (Err() filled) when it failed.
    bool le(InstrucaoSqlite &q, std::initializer_list<QVariant> valores, std::initializer_list<Money *> colunas);
    InstrucaoSqlite &instrucao(std::unique_ptr<InstrucaoSqlite> &q, const QString &sql);

    struct Total {
        Money daCorrida;               // the rows the run weighed and took
        std::optional<Money> gravado;  // the rows stored before, once looked up
    };
    QSqlDatabase m_db;
    std::optional<std::pair<qint64, qint64>> m_ultimas; // the last rowids of the rows stored before
    std::unique_ptr<InstrucaoSqlite> m_gravados, m_empenhado;
    // The greatest and least totals any commitment could have had before the run.
    std::optional<std::pair<Money, Money>> m_limites;
    QHash<QString, Total> m_totais; // by number, as the database compares it
};
// What the log says of such a row (the text of codes 437 and 467, and of the migration's line).
inline const QString kTotalForaDaFaixa = QStringLiteral(
    "Soma dos pagamentos e anulações do Empenho fora da faixa de valores aceita (até 999.999.999.999,99, ou até o Valor "
    "Empenhado quando maior).");

// A record that the checks read: a detail line of a text file, cut by the layout's positions,
// or a row of another installation's table, read by the layout's columns (Campo::coluna).
class Registro {
public:
    virtual ~Registro() = default;
    // The record type ('1' a commitment, '2' a payment...).
    virtual char tipo() const = 0;
    // The field's text; "" when it is blank.
    virtual QString texto(Campo c) const = 0;
    // An amount, in ten-thousandths.
    virtual EstadoCampo valor(Campo c, qint64 *dezMilesimos) const = 0;
    // A date as ISO text.
    virtual EstadoCampo data(Campo c, QString *iso) const = 0;
    // The period key the record is stored under and its look-ups of "this bimester" use.
    virtual QString periodo() const = 0;
    // How the error log names the record ("Num. Linha : 7").
    virtual QString onde() const = 0;
    // The line's number in its file (0 for a row of a table).
    virtual qsizetype numero() const { return 0; }
    // True when the values are in the form the tables store (a row of a table), false when they
    // are in the file's form (a commitment's kind as a letter).
    virtual bool formaGravada() const { return false; }
    // Faults found before the checks (a text longer than its column): each is logged and
    // refuses the record.
    virtual QStringList defeitos() const { return {}; }
    // Whether a commitment with the record's number is stored, in any bimester, when whoever
    // read the record has looked it up already; nothing when it has not.
    virtual std::optional<bool> numeroDeEmpenhoGravado() const { return std::nullopt; }
};

class Leitor;

// The checks and writes of one window's records, whatever their source: each record is checked
// as its record type says (every failing check appended to the log), and written when none
// failed. One object per run, inside the caller's transaction.
class Verificador {
public:
    Verificador(const Definicao &d, const Contexto &c, QStringList *log);
    ~Verificador();
    Verificador(const Verificador &) = delete;
    Verificador &operator=(const Verificador &) = delete;

    // Reads the texts of the check codes and the catalogues and prepares the statements; false
    // (Err() filled) when the database failed.
    bool prepara();
    // Checks the record and writes it when no check failed; false when the database failed.
    bool processa(const Registro &r);
    // Whether the record last processed was refused.
    bool recusado() const;

private:
    const Definicao &m_d;
    const Contexto &m_c;
    QStringList *m_log;
    QHash<int, QString> m_mensagens;
    std::unique_ptr<Leitor> m_leitor;
};

// True when the window's main table holds rows of the period; nothing when it cannot be read.
std::optional<bool> existeMovimento(const QSqlDatabase &db, const Definicao &d, const QString &periodo);

// Imports a file that verificaArquivo accepted. One transaction holds the deletion of the
// bimester's rows (when asked) and every good line: it is committed at the end and rolled
// back on any failure, so the bimester is either imported whole or left as it was. Each
// failing check appends its line to the log, written when the transaction has ended; a bids
// file that replaces the bimester also logs the commitments it leaves without their process.
Resultado importa(const Arquivo &arquivo, const Definicao &d, const Contexto &c, bool excluir,
                  const Progresso &progresso = {});

// A commitment of annex XIV (of any bimester) that names a bid process which a replacing
// import of the bids file deletes (a process of the bimester, stored in no other) and which the
// file does not bring again: after the import the commitment names a process that is gone.
struct EmpenhoSemProcesso {
    QString empenho;
    QString bimestre;
    QString processo;
};
// Those commitments, by process and number; nullopt (Err() filled) when they cannot be read.
std::optional<QList<EmpenhoSemProcesso>> empenhosSemProcesso(const QSqlDatabase &db, const QString &periodo,
                                                            const Arquivo &arquivo);

// Appends the lines to the file (UTF-8); false with the reason when a write fails.
bool anexaLog(const QString &caminho, const QStringList &linhas, QString *falha);

// The log of the rows an import from another database refuses, written as its lines gather so
// that a huge table's refusals never pile up in memory; past a limit only their count is kept,
// so that a file of endless refusals cannot fill the disk.
class LogRecusas {
public:
    static constexpr qsizetype kLote = 2000;
    static constexpr qsizetype kMaximo = 100000;

    // `rotulo` names the import in the line that counts the refusals left out.
    LogRecusas(const QString &caminho, const QString &rotulo) : m_caminho(caminho), m_rotulo(rotulo) {}
    // Where the lines of a row go.
    QStringList *linhas() { return &m_linhas; }
    // After each row: `recusada` when the row was refused.
    void depoisDaLinha(bool recusada);
    // The rows refused so far, listed or not.
    qint64 recusadas() const { return m_recusadas; }
    // Writes what is left, and the count of the lines left out.
    void fecha();
    bool ok() const { return m_ok; }
    const QString &falha() const { return m_falha; }

private:
    void escreve();

    QString m_caminho, m_rotulo;
    QStringList m_linhas;
    qsizetype m_escritas = 0;
    qint64 m_omitidas = 0;
    qint64 m_recusadas = 0;
    bool m_ok = true;
    QString m_falha;
};

} // namespace kova::importacao
