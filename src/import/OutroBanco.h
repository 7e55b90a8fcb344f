#pragma once
// The body database of another installation (this year's program on another computer, or the
// previous year's program), read without ever being written: the one reader that the
// whole-database import, the migration of the previous year's data and the import of the
// previous year's configuration share. Widget-free.
//
// Opening. The body's own database is refused, by its path and by the file's identity (a hard
// or symbolic link to it). A file that is no SQLite database, or one cut short, is refused from
// its header before SQLite opens it. Then it is attached to the body's connection so that
// nothing of it or beside it is ever written (Db::readOnlyUri): read-only, with its
// shared-memory index read-only too; a file without pages in a -wal nor bytes in a journal is
// read as it lies (immutable), one whose -wal holds pages is read through its -shm, and without
// a -shm it is refused, naming the files (those pages cannot be read without creating it); a hot
// journal, which only a writer may roll back into the file, is refused naming the journal. The
// file, and a -wal, -shm or journal beside it, must be regular files (SQLite would wait on a
// pipe). The connection does not trust the file's schema while it is attached.
//
// Examining. Only real tables are read, told by their schema row: type 'table', a root page and
// an SQL text that, read as SQLite's tokenizer reads it, begins "CREATE TABLE <name> (". Nothing
// of the file is compiled to find out: a view or a virtual table runs code of the file when it
// is read, and even when its columns are asked for. A table without the columns read is refused,
// naming the file, the table and the columns.
//
// Reading. Each row by the body's columns, its texts cut (by their bytes, NULs kept) one
// character beyond their column's length and its binary values cut short, so that no value is
// ever read whole; the row's faults are listed, each naming its column: a control character
// (with the character), a text too long, binary data where a text or a number goes, a number
// column whose value is no integer (or number) within the amounts an import takes, a date that
// is none, a period key that is none.
//
// Cancelling. While the file is attached, SQLite's progress handler calls the caller's progress
// inside every statement of the connection (the caller's writes too), and a cancel interrupts
// the statement: no read runs unbounded.
//
// Failures name the file they came from: a failure of the engine while reading the other file
// names it, not the body's database.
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

// The rows of a table of the other file, read one at a time. The reader and the table must
// outlive them.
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
    const QVariantList &valores() const { return m_valores; }
    // The row's faults, each naming its column ("Nome do Credor com caractere de controle
    // (tabulação)."); a row with a fault is not to be stored.
    const QStringList &defeitos() const { return m_defeitos; }
    // The values of the table's primary key, in its order.
    QVariantList chave() const;
    // How a log names the row: "<label> - Chave : 01/2004 - E3" (the key's values cut to their
    // column, a period key shown bimester first).
    QString onde() const;
    // The columns read (the body's), in the order of the values.
    const QList<Coluna> &colunas() const { return m_colunas; }

private:
    friend class OutroBanco;
    struct Consulta;
    LinhasOutroBanco(OutroBanco &banco, const Tabela &tabela, QList<Coluna> colunas, bool confereValores,
                     std::unique_ptr<Consulta> consulta);
    void examinaLinha();

    OutroBanco *m_banco;
    const Tabela *m_tabela;
    QList<Coluna> m_colunas;
    bool m_confereValores;
    std::unique_ptr<Consulta> m_consulta;
    QVariantList m_valores;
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
