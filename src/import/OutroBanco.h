#pragma once
// The one reader of another installation's body database (this year's program on another
// computer, or the previous year's), which the whole-database import, the migration and the
// previous year's configuration import share; it never writes the file nor anything beside it.
// What it refuses, how it attaches and examines the file, what it finds at fault in a row and how
// a read is cancelled: docs/architecture.md ("An import or migration step"). Widget-free.
#include "Database.h"
#include "Definicoes.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

struct sqlite3_stmt;
struct sqlite3_value;

namespace kova::importacao {

// The schema name of the other file while it is attached to the body's connection.
inline const QString kAliasOutroBanco = QStringLiteral("outro");

// The rows read and the rows to read, now and then while the file is read; returning false
// stops the reading (and the caller's writes).
using ProgressoBanco = std::function<bool(qint64 feitos, qint64 total)>;

// The affinity that SQLite gives a declared column type.
enum class Afinidade { Inteiro, Texto, Binario, Real, Numerico };

// A column as the body's database declares it.
struct Coluna {
    QString nome;
    Afinidade tipo = Afinidade::Binario;
    int largura = 0;   // declared length of a text column ("TEXT(20)"), 0 when it has none
    int chave = 0;     // position in the primary key (1 the first), 0 outside it
    bool calculada = false;
};

// A period key "YYYYBB", bimester 01 to 06.
bool periodoValido(const QString &periodo);
// A date as the body's tables keep it: "YYYY-MM-DD", a day of the calendar.
bool dataValida(const QString &iso);
// A value as a log line shows it: a text between quotes, cut short and without control
// characters; a number; binary data named as such.
QString valorParaLog(const QVariant &valor);

// The reader's refusals in the program's words, each naming the file (`programa`: "KOVA 2004"
// for another installation of this program, "KOVA 2003" for the previous year's).
QString textoMesmoBanco(const QString &caminho);
QString textoNaoEBanco(const QString &caminho, const QString &programa);
QString textoDanificado(const QString &caminho);
// Followed by a line per fault: "<table>: <what is wrong>".
QString textoEstruturaDiferente(const QString &caminho, const QString &programa);

class OutroBanco;

// The rows of a table of the other file, read one at a time through SQLite's own interface:
// each value is checked as it lies in the engine's row, and becomes a QVariant only when asked
// for. The reader and the table must outlive them.
class LinhasOutroBanco {
public:
    LinhasOutroBanco(LinhasOutroBanco &&) noexcept;
    ~LinhasOutroBanco();

    // The next row; false at the end, and when the reading failed or was cancelled (falhou(),
    // and the reader's estado() and mensagem() say why).
    bool proxima();
    bool falhou() const { return m_falhou; }
    // The row's values, in the order of the table's columns; the texts and binary values that
    // did not fit their column cut short.
    const QVariantList &valores() const;
    // Binds the value of a column of the row (its position among the values) to a parameter of
    // a statement of the same connection, as valores() holds it. A text is bound where it lies:
    // the statement is run before the next row is read.
    bool vincula(sqlite3_stmt *stmt, int parametro, qsizetype coluna) const;
    // Whether the column's value is bound as it lies in the engine's row (not read otherwise).
    bool direto(qsizetype coluna) const { return !m_convertidos.value(coluna).sim; }
    // The row's faults, each naming its column ("Nome do Credor com caractere de controle
    // (tabulação)."); a row with a fault is not to be stored.
    const QStringList &defeitos() const { return m_defeitos; }
    // Binds the key's values to the parameters from `primeiro` on, in the key's order.
    bool vinculaChave(sqlite3_stmt *stmt, int primeiro = 1) const;
    // How a log names the row: "<label> - Chave : 01/2004 - E3" (the key's values cut to their
    // column, a period key shown bimester first).
    QString onde() const;
    // The columns read (the body's), in the order of the values.
    const QList<Coluna> &colunas() const { return m_colunas; }

private:
    friend class OutroBanco;
    struct Consulta;
    // A value of the row that does not lie in the engine's row as the program reads it (a text
    // cut short, a number in a text column, binary data...): as it was read, converted.
    struct Convertido {
        bool sim = false;
        QVariant valor;
    };
    LinhasOutroBanco(OutroBanco &banco, const Tabela &tabela, QList<Coluna> colunas, bool confereValores,
                     std::unique_ptr<Consulta> consulta);
    void examinaLinha();
    bool examinaDireto(qsizetype i, sqlite3_value *v);
    // The checks of a row's values as they lie in the engine's row (one per column): true when
    // the row is read so and has no fault.
    bool linhaDireta(sqlite3_value **valores);
    void examinaValor(qsizetype i, const QVariant &v);
    void chaveSemValor(qsizetype i);
    QVariant valor(qsizetype i) const;

    OutroBanco *m_banco;
    const Tabela *m_tabela;
    QList<Coluna> m_colunas;
    QList<bool> m_periodo, m_data; // the period key's column, the date columns
    bool m_confereValores;
    std::unique_ptr<Consulta> m_consulta;
    QList<Convertido> m_convertidos;
    mutable QVariantList m_valores;
    mutable bool m_valoresLidos = false;
    QStringList m_defeitos;
    qint64 m_numero = 0;
    bool m_falhou = false;
};

class OutroBanco {
public:
    // How the last thing asked of the reader failed. A failure of the opening or a cancel ends
    // the reading (aberto() false); a table refused, or a read that failed, leaves the other
    // tables to be read.
    enum class Estado {
        Aberto,     // nothing failed
        MesmoBanco, // the body's own database
        Recusado,   // not read: no database of the program, damaged, a table that is not this
                    // program's, a file that cannot be read without being changed
        Falha,      // the database failed
        Cancelado,  // the progress said stop
    };

    // Attaches the file to `db`, the body's connection, as described above. `programa` names the
    // program whose database the file must be; `progresso` is called at most every `intervalo`
    // milliseconds (and inside long statements when nothing reported for a while).
    OutroBanco(const QSqlDatabase &db, const QString &caminho, const QString &programa, ProgressoBanco progresso = {},
               int intervalo = 40);
    ~OutroBanco();
    OutroBanco(const OutroBanco &) = delete;
    OutroBanco &operator=(const OutroBanco &) = delete;

    Estado estado() const { return m_estado; }
    // Attached and not cancelled: the methods read it.
    bool aberto() const { return m_anexo && !m_cancelado; }
    // Why the last failure happened, naming the file ("" when cancelled).
    const QString &mensagem() const { return m_mensagem; }
    // The body's connection the file is attached to.
    const QSqlDatabase &db() const { return m_db; }
    const QString &caminho() const { return m_caminho; }

    // The key table's first row: whether it has one, and the body code it names. Nothing when the
    // file was refused (a file without the key table is no database of the program) or failed.
    struct Chave {
        bool existe = false;
        QString orgao;
    };
    std::optional<Chave> chave();

    // Examines the tables before any of their rows is read: each must be a real table of the
    // file with the table's columns (with `exata`, exactly those, of the same kinds, and no
    // other). False when one is not (refused: the message lists every fault by the table's
    // label) or the reading failed.
    bool examina(const QList<Tabela> &tabelas, bool exata = false);
    // How many rows of an examined table the condition takes (a condition of the code, " WHERE
    // ..." over the table's columns, its values bound); nothing when the reading failed.
    std::optional<qint64> conta(const Tabela &tabela, const QString &condicao = {}, const QVariantList &valores = {});
    // The rows of an examined table that the condition takes, followed by `resto` (an ORDER BY
    // or LIMIT of the code). With `confereValores` the values of number and date columns are
    // checked too; without, the caller checks them (the text import's codes).
    LinhasOutroBanco linhas(const Tabela &tabela, const QString &condicao = {}, const QVariantList &valores = {},
                            const QString &resto = {}, bool confereValores = true);

    // The rows of an examined table that `filtro` takes (an expression of the code over the
    // table's columns, its values bound; "" every row), copied into the body's table of the same
    // name in one statement (INSERT OR IGNORE ... SELECT), each row checked by the reader as it
    // is read: the table's columns take `expressoes` (of the code: a column of the row, or "?"
    // for the next of `fixos`). Done only while every row is read as it lies and has no fault,
    // and when the rows taken are either all copied or all left out (a row left out beside rows
    // copied may repeat a key of the file): otherwise, or should the statement fail, nothing of
    // it stays and the rows are to be copied one at a time (linhas()), which finds and tells what
    // is wrong with them.
    struct CopiaDireta {
        enum class Fim { Feita, UmaAUma, Cancelada, Falhou /* the body's database: Err() */ } fim = Fim::UmaAUma;
        qint64 lidas = 0;
        qint64 copiadas = 0;
    };
    CopiaDireta copiaDireta(const Tabela &tabela, const QStringList &expressoes, const QVariantList &fixos,
                            const QString &filtro, const QVariantList &valores);

    // How a log names a row of an examined table, given its values in the order of the table's
    // columns, as LinhasOutroBanco::onde() names a row read (a row the copy wrote and a later
    // check refuses).
    QString onde(const Tabela &tabela, const QVariantList &valores) const;

    // The progress: the rows read so far, the rows to read in all, and a report now (false
    // once cancelled).
    qint64 feitos() const { return m_feitos; }
    void somaTotal(qint64 linhas) { m_total += linhas; }
    bool relata(bool agora = false);
    // What runs from now on (a commit) is no longer stopped by the progress.
    void semCancelar() { m_cancelavel = false; }
    // ... and is again, once that is done.
    void permiteCancelar() { m_cancelavel = true; }
    bool cancelado() const { return m_cancelado; }

private:
    friend class LinhasOutroBanco;
    // Takes a failure of a statement that read the file (the rows of `tabela`): the engine's
    // failure named as the other file's (Err() too), a damaged file refused, a cancel told
    // apart. Always false.
    bool falhou(const class QSqlError &erro, const Tabela *tabela = nullptr);
    // The same from the engine's result code and text.
    bool falhouSqlite(qint64 codigo, const QString &texto, const Tabela *tabela = nullptr);
    void abre();
    bool recusa(Estado estado, const QString &mensagem);
    bool falhouCodigo(qint64 codigo, const QString &texto);
    std::optional<QStringList> examinaTabela(const Tabela &t, bool exata, QList<Coluna> *nossas);
    const QList<Coluna> *colunas(const Tabela &tabela) const;
    bool passo();

    QSqlDatabase m_db;
    QString m_caminho;
    QString m_programa;
    Estado m_estado = Estado::Aberto;
    QString m_mensagem;
    std::unique_ptr<Attachment> m_anexo;
    std::unique_ptr<ProgressHandler> m_vigia;
    QHash<QString, QList<Coluna>> m_colunas; // of the examined tables, by name and columns read

    ProgressoBanco m_progresso;
    int m_intervalo;
    QElapsedTimer m_relogio;
    qint64 m_feitos = 0;
    qint64 m_total = 0;
    bool m_cancelado = false;
    bool m_cancelavel = true;
};

} // namespace kova::importacao
