#include "ImportaBanco.h"

#include "Database.h"
#include "Failure.h"
#include "Rotinas.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>
#include <optional>

namespace kova::importacao {

namespace {

const QString kOutro = QStringLiteral("outro");
const QString kNaoEncontrada = QStringLiteral(": tabela não encontrada.");

// Annexes I and II copy the current bimester; the registers keep every bimester's rows.
bool porPeriodo(Anexo a) { return a == Anexo::Receita || a == Anexo::Despesa || a == Anexo::DespFunc; }

// SQLite's primary result codes that the import tells apart.
enum CodigoSqlite : int {
    kOcupado = 5,
    kTravado = 6,
    kSemMemoria = 7,
    kSomenteLeitura = 8,
    kInterrompido = 9,
    kEntradaSaida = 10,
    kCorrompido = 11,
    kCheio = 13,
    kNaoAbre = 14,
    kGrandeDemais = 18,
    kRestricao = 19,
    kNaoEBancoSqlite = 26,
};

// The primary result code of the database failure just reported; 0 for a failure of another kind.
int codigoSqlite() { return Err().source == QLatin1String("SQLite") ? int(Err().number & 0xff) : 0; }

// A failure of the database during the import, in the program's words.
QString motivoFalha()
{
    switch (codigoSqlite()) {
    case kCheio: return QStringLiteral("Não há espaço livre no disco.");
    case kEntradaSaida: return QStringLiteral("Ocorreu um erro de leitura ou gravação no disco.");
    case kOcupado:
    case kTravado: return QStringLiteral("O banco de dados está sendo usado por outro programa.");
    case kSemMemoria: return QStringLiteral("Não há memória suficiente.");
    case kSomenteLeitura: return QStringLiteral("O banco de dados do órgão não pode ser alterado (somente leitura).");
    case kRestricao: return QStringLiteral("Um registro foi recusado pelo banco de dados do órgão.");
    case kGrandeDemais: return QStringLiteral("Um valor do banco de dados selecionado é grande demais.");
    case kCorrompido:
    case kNaoEBancoSqlite: return kBancoDanificado;
    default: return QStringLiteral("Falha do banco de dados (código %1).").arg(Err().number);
    }
}

// Why the other database cannot be opened where it lies, naming the file or the folder. A
// database in WAL mode keeps two files of SQLite's beside it, "-wal" and "-shm", which even a
// reader opens, or creates when they are missing: such a database is not read in a folder that
// may not be written.
QString semAcesso(const QString &caminho)
{
    const QFileInfo arquivo(caminho);
    const QString nome = arquivo.fileName();
    for (const QString &sufixo : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QFileInfo auxiliar(caminho + sufixo);
        if (auxiliar.exists() && (!auxiliar.isReadable() || (sufixo == u"-shm" && !auxiliar.isWritable())))
            return QStringLiteral("O banco de dados selecionado não pode ser aberto: o arquivo '%1', que o acompanha, não pode ser %2 "
                                  "(sem permissão). Libere o acesso a esse arquivo e tente novamente.")
                .arg(QDir::toNativeSeparators(auxiliar.absoluteFilePath()),
                     auxiliar.isReadable() ? QStringLiteral("gravado") : QStringLiteral("lido"));
    }
    if (!QFileInfo(arquivo.absolutePath()).isWritable()) {
        const bool log = QFileInfo::exists(caminho + QStringLiteral("-wal"));
        return QStringLiteral("O banco de dados selecionado não pode ser aberto na pasta '%1', que está protegida contra "
                              "gravação (somente leitura): para lê-lo é preciso criar nela o arquivo '%2'. Copie o arquivo '%3'%4 "
                              "para uma pasta com permissão de gravação e importe a cópia.")
            .arg(QDir::toNativeSeparators(arquivo.absolutePath()), nome + QStringLiteral("-shm"), nome,
                 log ? QStringLiteral(" junto com o arquivo '%1-wal'").arg(nome) : QString());
    }
    return QStringLiteral("Não foi possível abrir o banco de dados selecionado '%1'.")
        .arg(QDir::toNativeSeparators(arquivo.absoluteFilePath()));
}

// The file's first bytes: what is no SQLite database at all, and a file shorter than the pages
// its header counts (a copy cut short), are refused before SQLite opens it.
std::optional<QString> verificaCabecalho(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) return kArquivoIlegivel;
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return kNaoEBanco;
    const auto numero = [&h](int inicio, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(h[inicio + i]);
        return v;
    };
    qint64 pagina = numero(16, 2);
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || (pagina & (pagina - 1)) != 0) return kBancoDanificado;
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return kBancoDanificado;
    // The page count is to be trusted when the header was written whole (its change counter
    // matches the count's "valid for" number).
    const qint64 paginas = numero(28, 4);
    if (paginas > 0 && numero(24, 4) == numero(92, 4) && f.size() < paginas * pagina) return kBancoDanificado;
    if (f.size() % pagina != 0) return kBancoDanificado;
    return std::nullopt;
}

// The affinity that SQLite gives a declared column type.
enum class Afinidade { Inteiro, Texto, Binario, Real, Numerico };
Afinidade afinidade(const QString &declarado)
{
    const QString t = declarado.toUpper();
    if (t.contains(QLatin1String("INT"))) return Afinidade::Inteiro;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Afinidade::Texto;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB"))) return Afinidade::Binario;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return Afinidade::Real;
    return Afinidade::Numerico;
}

struct Coluna {
    QString nome;
    Afinidade tipo = Afinidade::Binario;
    int largura = 0;   // declared length of a text column ("TEXT(20)"), 0 when it has none
    int chave = 0;     // position in the primary key (1 the first), 0 outside it
    bool calculada = false;
};

// The columns of a table of a schema ("main" or the attachment), in their order.
std::optional<QList<Coluna>> colunasDe(const QSqlDatabase &db, const QString &tabela, const QString &esquema)
{
    static const QRegularExpression largura(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    SqlQuery q(db, QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?, ?)"));
    if (!q.exec({tabela, esquema})) return std::nullopt;
    QList<Coluna> l;
    while (q.next()) {
        Coluna c{q.text(0), afinidade(q.text(1)), 0, q.value(2).toInt(), q.value(3).toInt() != 0};
        if (c.tipo == Afinidade::Texto) c.largura = largura.match(q.text(1)).captured(1).toInt();
        l << c;
    }
    return l;
}

qsizetype posicao(const QList<Coluna> &colunas, const QString &nome)
{
    for (qsizetype i = 0; i < colunas.size(); ++i)
        if (colunas[i].nome.compare(nome, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The first words of an SQL text as SQLite's reader cuts them: blanks and comments ("--" to the
// end of the line, "/*" to "*/") are skipped; a word is a name or keyword, a quoted name without
// its quotes, or one sign. A character the reader would take otherwise ends the list early.
QStringList primeirasPalavras(const QString &sql, int quantas)
{
    const auto letra = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$' || c.unicode() >= 0x80; };
    QStringList palavras;
    qsizetype i = 0;
    const qsizetype n = sql.size();
    while (palavras.size() < quantas && i < n) {
        const QChar c = sql[i];
        if (c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f') {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype fim = sql.indexOf(u'\n', i);
            i = fim < 0 ? n : fim + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype fim = sql.indexOf(QLatin1String("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'"' || c == u'`' || c == u'[' || c == u'\'') {
            const QChar fecha = c == u'[' ? QChar(u']') : c;
            const qsizetype fim = sql.indexOf(fecha, i + 1);
            if (fim < 0) break;
            palavras << sql.mid(i + 1, fim - i - 1);
            i = fim + 1;
        } else if (letra(c) && !c.isDigit()) {
            const qsizetype inicio = i;
            while (i < n && letra(sql[i])) ++i;
            palavras << sql.mid(inicio, i - inicio);
        } else if (c == u'(' || c == u'.') {
            palavras << QString(c);
            ++i;
        } else {
            break;
        }
    }
    return palavras;
}

// How the other file holds a table of this program: what is wrong with it, for the user ("" when
// nothing is); nothing when the database failed. With `exata` the table must have exactly this
// program's columns, of the same kinds; without, only those of `t`.
std::optional<QStringList> examinaTabela(const QSqlDatabase &db, const Tabela &t, bool exata, QList<Coluna> *nossas)
{
    // Only a table of rows stored in the file is read: a view or a virtual table runs code of
    // the file (its query, its module) when it is read, and even when its columns are asked for.
    // SQLite builds each object from its SQL text (the object of a name from the row of that
    // name), so the text is what tells them apart, read as SQLite reads it: "CREATE TABLE"
    // followed by the table's own name. Nothing of the file is compiled to find out.
    SqlQuery objeto(db, QStringLiteral("SELECT type, rootpage, sql FROM outro.sqlite_master WHERE name = ? COLLATE NOCASE"));
    if (!objeto.exec({t.nome})) return std::nullopt;
    bool achou = false, tabela = true;
    while (objeto.next()) {
        achou = true;
        const QStringList palavras = primeirasPalavras(objeto.text(2), 4);
        tabela = tabela && objeto.text(0) == QLatin1String("table") && objeto.value(1).toLongLong() > 0 &&
                 palavras.size() == 4 && palavras[0].compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 &&
                 palavras[1].compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0 &&
                 palavras[2].compare(t.nome, Qt::CaseInsensitive) == 0 && palavras[3] == QLatin1String("(");
    }
    const QString prefixo = t.rotulo + QStringLiteral(": ");
    if (!achou) return QStringList{t.rotulo + kNaoEncontrada};
    if (!tabela) return QStringList{prefixo + QStringLiteral("não é uma tabela de dados.")};

    const auto deles = colunasDe(db, t.nome, kOutro);
    const auto daqui = colunasDe(db, t.nome, QStringLiteral("main"));
    if (!deles || !daqui) return std::nullopt;
    QStringList defeitos, faltam;
    nossas->clear();
    for (qsizetype i = 0; i < t.colunas.size(); ++i) {
        const qsizetype aqui = posicao(*daqui, t.colunas[i]);
        Coluna c = aqui >= 0 ? (*daqui)[aqui] : Coluna{t.colunas[i]};
        c.nome = t.colunas[i];
        *nossas << c;
        const qsizetype la = posicao(*deles, t.colunas[i]);
        if (la < 0) {
            faltam << t.legenda(i);
        } else if ((*deles)[la].calculada) {
            defeitos << prefixo + QStringLiteral("a coluna ") + t.legenda(i) + QStringLiteral(" é calculada.");
        } else if (exata && (*deles)[la].tipo != c.tipo) {
            defeitos << prefixo + QStringLiteral("a coluna ") + t.legenda(i) +
                            (c.tipo == Afinidade::Inteiro ? QStringLiteral(" não é numérica.")
                             : c.tipo == Afinidade::Texto ? QStringLiteral(" não é de texto.")
                                                          : QStringLiteral(" não é do tipo esperado."));
        }
    }
    if (faltam.size() == 1) defeitos.prepend(prefixo + QStringLiteral("falta a coluna ") + faltam[0] + u'.');
    if (faltam.size() > 1) defeitos.prepend(prefixo + QStringLiteral("faltam as colunas ") + faltam.join(QStringLiteral(", ")) + u'.');
    if (exata && std::any_of(deles->cbegin(), deles->cend(),
                             [&t](const Coluna &c) { return !t.colunas.contains(c.nome, Qt::CaseInsensitive); }))
        defeitos << prefixo + QStringLiteral("tem colunas que o KOVA 2004 não conhece.");
    return defeitos;
}

// A table to copy: its columns as this program has them, in the order of `Tabela::colunas`.
struct Copia {
    const Tabela *tabela = nullptr;
    char tipo = '1';            // the record type of the text file whose checks its rows take
    QList<Coluna> colunas;
    QList<int> chave;           // positions of the key columns, in the key's order
    int bimestre = -1;          // position of the period key
    qint64 total = 0;
};

// A period key "YYYYBB", bimester 01 to 06.
bool periodoValido(const QString &p)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}0[1-6]$"));
    return forma.match(p).hasMatch();
}

// A control character as the log names it.
QString nomeControle(QChar c)
{
    switch (c.unicode()) {
    case 0: return QStringLiteral("nulo");
    case 9: return QStringLiteral("tabulação");
    case 10:
    case 13: return QStringLiteral("quebra de linha");
    default: return QStringLiteral("código %1").arg(c.unicode());
    }
}

// A row of the other installation's table, read by the layout's columns. Its texts were cut one
// character beyond their column's length when read.
class LinhaBanco : public Registro {
public:
    explicit LinhaBanco(const Copia &c) : m_c(c) {}

    void le(const SqlQuery &q)
    {
        m_valores.resize(m_c.colunas.size());
        for (qsizetype i = 0; i < m_valores.size(); ++i) m_valores[i] = q.value(int(i));
        m_defeitos.clear();
        if (m_c.bimestre >= 0 && !periodoValido(m_valores[m_c.bimestre].toString()))
            m_defeitos << QStringLiteral("Bimestre de Referência inválido.");
        for (qsizetype i = 0; i < m_valores.size(); ++i) {
            const Coluna &c = m_c.colunas[i];
            // A text of any column: the text import takes no control character (a NUL, a tab, a
            // line break) inside a field, nor does this one.
            if (m_valores[i].typeId() == QMetaType::QString) {
                const QString t = m_valores[i].toString();
                const auto controle = std::find_if(t.cbegin(), t.cend(), [](QChar ch) { return ch.category() == QChar::Other_Control; });
                if (controle != t.cend())
                    m_defeitos << m_c.tabela->legenda(i) + QStringLiteral(" com caractere de controle (") + nomeControle(*controle) +
                                      QStringLiteral(").");
            }
            if (c.tipo != Afinidade::Texto || m_valores[i].isNull()) continue;
            if (m_valores[i].typeId() == QMetaType::QByteArray)
                m_defeitos << m_c.tabela->legenda(i) + QStringLiteral(" não é um texto.");
            else if (c.largura > 0 && m_valores[i].toString().size() > c.largura)
                m_defeitos << m_c.tabela->legenda(i) + QStringLiteral(" com mais de %1 caracteres.").arg(c.largura);
        }
    }
    QVariantList chave() const
    {
        QVariantList v;
        for (int i : m_c.chave) v << m_valores[i];
        return v;
    }

    char tipo() const override { return m_c.tipo; }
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
        static const QRegularExpression forma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        iso->clear();
        const QString t = texto(c);
        if (t.isEmpty()) return EstadoCampo::Branco;
        if (!forma.match(t).hasMatch() || !QDate::fromString(t, Qt::ISODate).isValid()) return EstadoCampo::Invalido;
        *iso = t;
        return EstadoCampo::Ok;
    }
    QString periodo() const override { return m_c.bimestre >= 0 ? m_valores[m_c.bimestre].toString() : QString(); }
    // "Empenhos - Chave : 01/2004 - E1": the key's values, each cut to its column's length.
    QString onde() const override
    {
        QStringList partes;
        for (int i : m_c.chave) {
            QString v = m_valores[i].typeId() == QMetaType::QByteArray ? QString() : m_valores[i].toString();
            for (QChar &ch : v)
                if (ch.category() == QChar::Other_Control) ch = u' ';
            const int largura = m_c.colunas[i].largura > 0 ? m_c.colunas[i].largura : 20;
            if (v.size() > largura) v = v.left(largura) + QStringLiteral("...");
            partes << (i == m_c.bimestre && periodoValido(v) ? v.mid(4, 2) + u'/' + v.left(4) : v);
        }
        return m_c.tabela->rotulo + QStringLiteral(" - Chave : ") + partes.join(QStringLiteral(" - "));
    }
    bool formaGravada() const override { return true; }
    QStringList defeitos() const override { return m_defeitos; }

private:
    // The value of the field's column (a field's column is looked up once by its name).
    const QVariant &coluna(Campo c) const
    {
        static const QVariant nulo;
        auto it = m_indices.constFind(c.coluna);
        if (it == m_indices.cend()) {
            const qsizetype i = c.coluna ? m_c.tabela->colunas.indexOf(QString::fromLatin1(c.coluna)) : -1;
            it = m_indices.insert(c.coluna, int(i));
        }
        return *it >= 0 ? m_valores[*it] : nulo;
    }

    const Copia &m_c;
    QVariantList m_valores;
    QStringList m_defeitos;
    mutable QHash<const char *, int> m_indices;
};

// The column list that reads the other file's rows in the order of `colunas`: each text cut one
// character beyond its column's length and each value that is no number of a numeric column cut
// short, so that an endless value is never read whole. The lengths are bound, in order.
// A text is cut by its bytes, so that a NUL in it comes along: SQLite's substr of a text stops
// at the first NUL, which would make 'NE82', NUL, '00002' read as 'NE82'. Four bytes hold any
// character, so the bytes kept hold the characters wanted.
QString selecao(const QList<Coluna> &colunas, QVariantList *valores)
{
    const QString texto = QStringLiteral("CAST(substr(CAST({0} AS BLOB), 1, ?) AS TEXT)");
    QStringList l;
    for (const Coluna &c : colunas) {
        if (c.tipo == Afinidade::Texto && c.largura > 0) {
            l << withIdentifiers(QStringLiteral("CASE WHEN typeof({0}) = 'text' THEN ") + texto +
                                     QStringLiteral(" ELSE substr({0}, 1, ?) END"),
                                 {c.nome});
            *valores << 4 * (c.largura + 1) << c.largura + 1;
        } else if (c.tipo == Afinidade::Inteiro) {
            l << withIdentifiers(QStringLiteral("CASE typeof({0}) WHEN 'text' THEN ") + texto +
                                     QStringLiteral(" WHEN 'blob' THEN substr({0}, 1, ?) ELSE {0} END"),
                                 {c.nome});
            *valores << 4 * 32 << 32;
        } else {
            l << withIdentifiers(QStringLiteral("{0}"), {c.nome});
        }
        if (l.last().isEmpty()) return QString();
    }
    return l.join(QStringLiteral(", "));
}

// The progress of the copy: reported from the copy's loop, between statements, at most every
// `intervalo` milliseconds; from SQLite's progress handler, inside a statement, only when the loop
// has not reported for a while (one long step: a scan for the bimester, a huge value).
class Andamento {
public:
    Andamento(const ProgressoBanco &progresso, int intervalo) : m_progresso(progresso), m_intervalo(intervalo)
    {
        m_relogio.start();
    }
    bool relata(bool agora = false)
    {
        if (m_cancelado) return false;
        if (!m_progresso || (!agora && m_relogio.elapsed() < m_intervalo)) return true;
        m_relogio.restart();
        if (!m_progresso(feitos, total) && m_cancelavel) m_cancelado = true;
        return !m_cancelado;
    }
    bool passo()
    {
        if (!m_cancelavel) return true;
        return !m_cancelado && (m_relogio.elapsed() < 4 * qint64(m_intervalo) || relata());
    }
    bool cancelado() const { return m_cancelado; }
    // What runs from now on (the commit, a rollback) is no longer stopped.
    void semCancelar() { m_cancelavel = false; }

    qint64 feitos = 0;
    qint64 total = 0;

private:
    const ProgressoBanco &m_progresso;
    const int m_intervalo;
    QElapsedTimer m_relogio;
    bool m_cancelado = false;
    bool m_cancelavel = true;
};

// The log's lines, written as they gather so that a huge table's refusals never pile up in
// memory; past a limit only their count is kept, so that a file of endless refusals cannot fill
// the disk.
class Log {
public:
    static constexpr qsizetype kLote = 2000;
    static constexpr qsizetype kMaximo = 100000;

    Log(const QString &caminho, const QString &rotulo) : m_caminho(caminho), m_rotulo(rotulo) {}
    QStringList *linhas() { return &m_linhas; }
    // After each row: `recusada` when the row was refused.
    void depoisDaLinha(bool recusada)
    {
        if (m_escritas >= kMaximo) {
            if (recusada) ++m_omitidas;
            m_linhas.clear();
        } else if (m_linhas.size() >= kLote) {
            escreve();
        }
    }
    void fecha()
    {
        if (m_omitidas)
            m_linhas << LinhaLog(m_rotulo, QStringLiteral("Mais %1 registro(s) recusado(s), não listado(s) neste arquivo.")
                                               .arg(m_omitidas));
        escreve();
    }
    bool ok() const { return m_ok; }
    const QString &falha() const { return m_falha; }

private:
    void escreve()
    {
        if (m_linhas.isEmpty()) return;
        if (m_ok) m_ok = anexaLog(m_caminho, m_linhas, &m_falha);
        m_escritas += m_linhas.size();
        m_linhas.clear();
    }

    QString m_caminho, m_rotulo;
    QStringList m_linhas;
    qsizetype m_escritas = 0;
    qint64 m_omitidas = 0;
    bool m_ok = true;
    QString m_falha;
};

} // namespace

ResultadoBanco importaBanco(const Contexto &c, const QString &atual, const QString &outro, const Definicao &d,
                            const QString &orgao, const ProgressoBanco &progresso)
{
    ResultadoBanco r;
    const auto fim = [&r](ResultadoBanco::Fim f, const QString &mensagem = QString()) {
        r.fim = f;
        r.mensagem = mensagem;
        return r;
    };
    const QFileInfo arquivo(outro);
    if (arquivo.exists() && arquivo.canonicalFilePath() == QFileInfo(atual).canonicalFilePath())
        return fim(ResultadoBanco::Fim::MesmoBanco);
    if (const auto recusa = verificaCabecalho(outro)) return fim(ResultadoBanco::Fim::Recusado, *recusa);

    Andamento andamento(progresso, c.intervaloProgresso);
    // A failure of the database: the file's damage, the user's cancel, or the failure itself.
    // Nothing that runs after it is interrupted.
    const auto falha = [&] {
        const bool cancelado = andamento.cancelado();
        andamento.semCancelar();
        r.tabelas.clear();
        const int codigo = codigoSqlite();
        if (cancelado) fim(ResultadoBanco::Fim::Cancelado);
        else if (codigo == kCorrompido || codigo == kNaoEBancoSqlite) fim(ResultadoBanco::Fim::Recusado, kBancoDanificado);
        else fim(ResultadoBanco::Fim::Falha, motivoFalha());
        return false;
    };
    const auto recusa = [&](ResultadoBanco::Fim f, const QString &mensagem = QString()) {
        fim(f, mensagem);
        return false;
    };

    Attachment anexo(c.db, outro, kOutro, Attachment::Mode::ReadOnly);
    if (!anexo.ok()) {
        // What SQLite could not open or write is the other file's or its folder's.
        const int codigo = codigoSqlite();
        if (codigo == kNaoAbre || codigo == kSomenteLeitura) return fim(ResultadoBanco::Fim::Recusado, semAcesso(outro));
        falha();
        return r;
    }
    Log log(c.caminhoLog, d.rotuloLog);
    // True when the copy was committed.
    const auto copia = [&]() -> bool {
        const ProgressHandler vigia(c.db, 10000, [&andamento] { return andamento.passo(); });

        // The key table names the body; nothing of the file runs in the reading.
        {
            const Tabela chave{QStringLiteral("tabChave"), {QStringLiteral("Codigo_tabOrgaos")}, QStringLiteral("Registro do Órgão"),
                               {QStringLiteral("Código do Órgão")}};
            QList<Coluna> colunas;
            const auto defeitos = examinaTabela(c.db, chave, false, &colunas);
            if (!defeitos) return falha();
            if (!defeitos->isEmpty()) {
                if (defeitos->first() == chave.rotulo + kNaoEncontrada)
                    return recusa(ResultadoBanco::Fim::Recusado, kNaoEBanco);
                return recusa(ResultadoBanco::Fim::Recusado, kEstruturaDiferente + u'\n' + defeitos->join(u'\n'));
            }
            // Read as the rows are: a code with a NUL after it is not the body's code.
            QVariantList larguras;
            const QString coluna = selecao(colunas, &larguras);
            SqlQuery q(c.db, QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM outro.tabChave LIMIT 1"));
            if (coluna.isEmpty() || !q.execList(larguras)) return falha();
            if (!q.next()) return q.raw().lastError().isValid() ? falha() : recusa(ResultadoBanco::Fim::Recusado, kSemRegistroOrgao);
            if (q.text(0).trimmed().compare(orgao.trimmed(), Qt::CaseInsensitive) != 0) return recusa(ResultadoBanco::Fim::OutroOrgao);
        }

        // Every table must be a real table with this program's columns.
        QList<Copia> copias;
        QStringList defeitos;
        for (qsizetype i = 0; i < d.tabelas.size(); ++i) {
            Copia t;
            t.tabela = &d.tabelas[i];
            t.tipo = char('1' + i);
            const auto seus = examinaTabela(c.db, d.tabelas[i], true, &t.colunas);
            if (!seus) return falha();
            defeitos << *seus;
            for (int k = 1; k <= t.colunas.size(); ++k)
                for (qsizetype j = 0; j < t.colunas.size(); ++j)
                    if (t.colunas[j].chave == k) t.chave << int(j);
            t.bimestre = int(t.tabela->colunas.indexOf(QStringLiteral("BimReferencia")));
            copias << t;
        }
        if (!defeitos.isEmpty()) return recusa(ResultadoBanco::Fim::Recusado, kEstruturaDiferente + u'\n' + defeitos.join(u'\n'));

        const bool doPeriodo = porPeriodo(d.anexo);
        const QString filtro = doPeriodo ? QStringLiteral(" WHERE BimReferencia = ?") : QString();
        for (Copia &t : copias) {
            SqlQuery q(c.db, withIdentifiers(QStringLiteral("SELECT count(*) FROM outro.{0}"), {t.tabela->nome}) + filtro);
            if (!(doPeriodo ? q.exec({c.periodo}) : q.exec()) || !q.next()) return falha();
            t.total = q.value(0).toLongLong();
            andamento.total += t.total;
        }
        if (!andamento.relata(true)) return falha();

        const BulkWriteCache cache(c.db);
        Transaction transacao(c.db);
        if (!transacao.started()) return falha();
        Verificador verificador(d, c, log.linhas());
        if (!verificador.prepara()) return falha();
        for (const Copia &t : std::as_const(copias)) {
            ContagemBanco contagem{t.tabela->rotulo};
            QVariantList valores;
            const QString colunas = selecao(t.colunas, &valores);
            if (doPeriodo) valores << c.periodo;
            QStringList condicoes;
            for (int i : t.chave) condicoes << withIdentifiers(QStringLiteral("{0} = ?"), {t.colunas[i].nome});
            SqlQuery existe(c.db, withIdentifiers(QStringLiteral("SELECT 1 FROM main.{0} WHERE "), {t.tabela->nome}) +
                                      condicoes.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"));
            SqlQuery linhas(c.db, QStringLiteral("SELECT ") + colunas +
                                      withIdentifiers(QStringLiteral(" FROM outro.{0}"), {t.tabela->nome}) + filtro);
            if (colunas.isEmpty() || condicoes.isEmpty() || !existe.isPrepared() || !linhas.execList(valores)) return falha();
            LinhaBanco linha(t);
            while (linhas.next()) {
                linha.le(linhas);
                ++andamento.feitos;
                // A row whose key is stored stays as it is.
                if (linha.defeitos().isEmpty()) {
                    if (!existe.execList(linha.chave())) return falha();
                    const bool cadastrada = existe.next();
                    existe.finish();
                    if (cadastrada) {
                        ++contagem.cadastradas;
                        if (!andamento.relata()) return falha();
                        continue;
                    }
                }
                if (!verificador.processa(linha)) return falha();
                const bool recusada = verificador.recusado();
                ++(recusada ? contagem.recusadas : contagem.copiadas);
                log.depoisDaLinha(recusada);
                if (!andamento.relata()) return falha();
            }
            // The rows end early when reading the file failed.
            if (linhas.raw().lastError().isValid()) {
                Db::setFailure(linhas.raw().lastError(), linhas.raw().driver());
                return falha();
            }
            r.tabelas << contagem;
        }
        if (!andamento.relata(true)) return falha();
        andamento.semCancelar();
        return transacao.commit() || falha();
    };
    if (copia()) {
        anexo.detach();
        const bool recusas = std::any_of(r.tabelas.cbegin(), r.tabelas.cend(), [](const ContagemBanco &t) { return t.recusadas > 0; });
        r.fim = recusas ? ResultadoBanco::Fim::ComRecusas : ResultadoBanco::Fim::Sucesso;
    }
    log.fecha();
    r.logGravado = log.ok();
    r.falhaLog = log.falha();
    return r;
}

} // namespace kova::importacao
