#include "OutroBanco.h"

#include "Failure.h"
#include "Importador.h"
#include "InstrucaoSqlite.h"
#include "SqliteFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sqlite3.h>
#include <utility>

namespace kova::importacao {

namespace {

const QString &kAlias = kAliasOutroBanco;
const QString kNaoEncontrada = QStringLiteral(": tabela não encontrada.");
// The longest text read of a column declared without a length.
constexpr int kTextoLivre = 65536;
// The largest schema read: every database of the program has some 200 objects in 30 KB of
// definitions; SQLite reads a schema whole, without a way to stop it, before the first statement
// on the file runs (a hundred thousand views take twenty seconds).
constexpr qint64 kLimiteObjetos = 5000;
constexpr qint64 kLimiteEsquema = 4 * 1024 * 1024;

QString nativo(const QString &caminho) { return QDir::toNativeSeparators(caminho); }

QString textoDiario(const QString &caminho, const QString &programa)
{
    return QStringLiteral("O banco de dados '%1' tem uma gravação interrompida, guardada no arquivo '%2': para lê-lo seria "
                          "preciso desfazê-la, o que o alteraria. Abra-o no %3, para que a gravação seja desfeita, e tente "
                          "novamente.")
        .arg(nativo(caminho), nativo(caminho + QStringLiteral("-journal")), programa);
}

QString textoSemIndice(const QString &caminho, const QString &programa)
{
    return QStringLiteral("O banco de dados '%1' tem alterações guardadas apenas no arquivo '%2', que só podem ser lidas "
                          "com o arquivo '%3', que não existe (criá-lo alteraria a pasta do banco de dados). Abra-o no %4 e "
                          "feche-o, para que as alterações passem para o banco de dados, e tente novamente.")
        .arg(nativo(caminho), nativo(caminho + QStringLiteral("-wal")), nativo(caminho + QStringLiteral("-shm")), programa);
}

QString textoCompanheiroIlegivel(const QString &caminho, const QString &companheiro)
{
    return QStringLiteral("O banco de dados '%1' não pode ser aberto: o arquivo '%2', que o acompanha, não pode ser lido (sem "
                          "permissão). Libere o acesso a esse arquivo e tente novamente.")
        .arg(nativo(caminho), nativo(companheiro));
}

QString textoCompanheiroIrregular(const QString &caminho, const QString &companheiro)
{
    return QStringLiteral("O banco de dados '%1' não pode ser aberto: o arquivo '%2', que o acompanha, não é um arquivo comum "
                          "(é uma pasta, um dispositivo ou um canal).")
        .arg(nativo(caminho), nativo(companheiro));
}

QString textoUtf16(const QString &caminho, const QString &programa)
{
    return QStringLiteral("O arquivo '%1' não é um banco de dados do %2: os seus textos estão gravados em UTF-16, o que "
                          "nenhum banco de dados do programa faz.")
        .arg(nativo(caminho), programa);
}

QString textoEsquemaGrande(const QString &caminho, const QString &programa)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    return QStringLiteral("O arquivo '%1' não é um banco de dados do %2: a sua estrutura tem mais de %3 objetos ou mais de %4 MB "
                          "de definições, muito mais que a de qualquer banco de dados do programa.")
        .arg(nativo(caminho), programa, brasil.toString(kLimiteObjetos), brasil.toString(kLimiteEsquema / (1024 * 1024)));
}

QString textoOrdenacao(const QString &caminho, const QString &ordenacao, const QString &programa)
{
    return QStringLiteral("O banco de dados '%1' compara textos pela ordenação '%2', que o %3 não conhece, e não pode ser lido.")
        .arg(nativo(caminho), ordenacao, programa);
}

QString textoNaoAbre(const QString &caminho)
{
    return QStringLiteral("Não foi possível abrir o banco de dados '%1'.").arg(nativo(caminho));
}

QString textoSemAlterar(const QString &caminho)
{
    return QStringLiteral("O banco de dados '%1' não pode ser lido sem ser alterado.").arg(nativo(caminho));
}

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

// The columns of a table of a schema ("main" or the other file), in their order.
std::optional<QList<Coluna>> colunasDe(const QSqlDatabase &db, const QString &tabela, const QString &esquema, QSqlError *erro)
{
    static const QRegularExpression largura(QStringLiteral("\\(\\s*(\\d+)\\s*\\)"));
    SqlQuery q(db, QStringLiteral("SELECT name, type, pk, hidden FROM pragma_table_xinfo(?, ?)"));
    if (!q.exec({tabela, esquema})) {
        *erro = q.raw().lastError();
        return std::nullopt;
    }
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

// A date column of the body's tables: every one is named "Data...".
bool colunaDeData(const QString &nome) { return nome.startsWith(QLatin1String("Data"), Qt::CaseInsensitive); }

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

bool controle(QChar c) { return c.category() == QChar::Other_Control; }

// The column list that reads the other file's rows in the order of `colunas`, each value as it
// lies.
QString selecao(const QList<Coluna> &colunas)
{
    QStringList l;
    for (const Coluna &c : colunas) {
        l << withIdentifiers(QStringLiteral("{0}"), {sqlColumnName(c.nome)});
        if (l.last().isEmpty()) return QString();
    }
    return l.join(QStringLiteral(", "));
}

// A value that is not read as it lies is read as the program always read the other file's
// values, so that no value is ever taken whole: a text cut (by its bytes, so that a NUL in it
// comes along: SQLite's substr of a text stops at the first NUL, which would make 'NE82', NUL,
// '00002' read as 'NE82') one character beyond its column's length, four bytes holding any
// character; a value that is no text in a text column as its text, cut; a binary value cut
// short. ?1 is the value, ?2 the bytes and ?3 the characters or bytes kept.
const char *const kCorteTexto = "SELECT CASE WHEN typeof(?1) = 'text' THEN CAST(substr(CAST(?1 AS BLOB), 1, ?2) AS TEXT) "
                                "ELSE substr(?1, 1, ?3) END";
const char *const kCorteOutro = "SELECT CASE typeof(?1) WHEN 'text' THEN CAST(substr(CAST(?1 AS BLOB), 1, ?2) AS TEXT) "
                                "WHEN 'blob' THEN substr(?1, 1, ?3) ELSE ?1 END";
// The characters (?3) and bytes (?2) kept of a value of the column.
int corteCaracteres(const Coluna &c) { return c.tipo != Afinidade::Texto ? 32 : (c.largura > 0 ? c.largura : kTextoLivre) + 1; }
int corteBytes(const Coluna &c) { return 4 * (c.tipo != Afinidade::Texto ? 32 : corteCaracteres(c)); }

// A result column as Qt's SQLite driver reads it.
QVariant comoQt(sqlite3_stmt *q, int i)
{
    switch (sqlite3_column_type(q, i)) {
    case SQLITE_BLOB: return QByteArray(static_cast<const char *>(sqlite3_column_blob(q, i)), sqlite3_column_bytes(q, i));
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(q, i)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(q, i));
    case SQLITE_NULL: return QVariant(QMetaType::fromType<QString>());
    default: {
        const auto *t = static_cast<const QChar *>(sqlite3_column_text16(q, i));
        return QString(t, sqlite3_column_bytes16(q, i) / qsizetype(sizeof(QChar)));
    }
    }
}

// A value that is read as it lies, as a QVariant (as Qt's driver reads its cut).
QVariant valorDireto(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_value_int64(v)));
    case SQLITE_FLOAT: return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        // An empty text reads as none, as its cut always read it.
        if (n > 0) return QString::fromUtf8(t, n);
        return QVariant(QMetaType::fromType<QString>());
    }
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

// How a text of the engine's row reads, looked at byte by byte: whether the program takes it as
// it lies (UTF-8 that SQLite and Qt turn into the same characters: no byte out of place, no
// control character, no U+FEFF, U+FFFE or U+FFFF), whether it is ASCII, and its length as a
// QString counts it (UTF-16 units).
struct LeituraTexto {
    bool direto = false;
    bool ascii = true;
    qsizetype unidades = 0;
};
LeituraTexto leTexto(const unsigned char *p, int n)
{
    LeituraTexto t{true, true, 0};
    const auto segue = [p, n](int i) { return i < n && (p[i] & 0xC0) == 0x80; };
    int i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return {};
            ++i;
            ++t.unidades;
            continue;
        }
        t.ascii = false;
        if (c >= 0xC2 && c < 0xE0) {
            if (!segue(i + 1)) return {};
            const unsigned cp = ((c & 0x1Fu) << 6) | (p[i + 1] & 0x3Fu);
            if (cp < 0xA0) return {}; // U+0080 to U+009F are control characters
            i += 2;
            t.unidades += 1;
        } else if (c >= 0xE0 && c < 0xF0) {
            if (!segue(i + 1) || !segue(i + 2)) return {};
            const unsigned cp = ((c & 0x0Fu) << 12) | ((p[i + 1] & 0x3Fu) << 6) | (p[i + 2] & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0xFEFF || cp >= 0xFFFE) return {};
            i += 3;
            t.unidades += 1;
        } else if (c >= 0xF0 && c < 0xF5) {
            if (!segue(i + 1) || !segue(i + 2) || !segue(i + 3)) return {};
            const unsigned cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3Fu) << 12) | ((p[i + 2] & 0x3Fu) << 6) | (p[i + 3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF) return {};
            i += 4;
            t.unidades += 2;
        } else {
            return {};
        }
    }
    return t;
}

bool digitosAscii(const unsigned char *p, int de, int ate)
{
    for (int i = de; i < ate; ++i)
        if (p[i] < '0' || p[i] > '9') return false;
    return true;
}
int numeroAscii(const unsigned char *p, int de, int ate)
{
    int v = 0;
    for (int i = de; i < ate; ++i) v = v * 10 + (p[i] - '0');
    return v;
}

// periodoValido and dataValida of an ASCII text, read from its bytes.
bool periodoAscii(const unsigned char *p, int n)
{
    return n == 6 && digitosAscii(p, 0, 4) && p[4] == '0' && p[5] >= '1' && p[5] <= '6';
}
bool dataAscii(const unsigned char *p, int n)
{
    if (n != 10 || p[4] != '-' || p[7] != '-' || !digitosAscii(p, 0, 4) || !digitosAscii(p, 5, 7) || !digitosAscii(p, 8, 10)) return false;
    return QDate::isValid(numeroAscii(p, 0, 4), numeroAscii(p, 5, 7), numeroAscii(p, 8, 10));
}

// The key of an examined table: its name and the columns read.
QString chaveExame(const Tabela &t) { return t.nome + u'\x1f' + t.colunas.join(u'\x1f'); }

} // namespace

bool periodoValido(const QString &periodo)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}0[1-6]$"));
    return forma.match(periodo).hasMatch();
}

bool dataValida(const QString &iso)
{
    static const QRegularExpression forma(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return forma.match(iso).hasMatch() && QDate::fromString(iso, Qt::ISODate).isValid();
}

QString valorParaLog(const QVariant &valor)
{
    if (valor.isNull()) return QStringLiteral("nulo");
    switch (valor.typeId()) {
    case QMetaType::QByteArray: return QStringLiteral("dados binários");
    case QMetaType::Double: return QString::number(valor.toDouble());
    case QMetaType::LongLong:
    case QMetaType::Int: return QString::number(valor.toLongLong());
    default: break;
    }
    QString t = valor.toString();
    const bool longo = t.size() > 20;
    t = t.left(20);
    for (QChar &c : t)
        if (controle(c)) c = u' ';
    return u'\'' + t + (longo ? QStringLiteral("...'") : QStringLiteral("'"));
}

QString textoMesmoBanco(const QString &caminho)
{
    return QStringLiteral("O arquivo '%1' é o próprio banco de dados do órgão: escolha o banco de dados da outra instalação.")
        .arg(nativo(caminho));
}

QString textoNaoEBanco(const QString &caminho, const QString &programa)
{
    return QStringLiteral("O arquivo '%1' não é um banco de dados do %2.").arg(nativo(caminho), programa);
}

QString textoDanificado(const QString &caminho)
{
    return QStringLiteral("O banco de dados '%1' está danificado ou incompleto e não pode ser importado.").arg(nativo(caminho));
}

QString textoEstruturaDiferente(const QString &caminho, const QString &programa)
{
    return QStringLiteral("O banco de dados '%1' não tem a estrutura do %2 e não pode ser importado:").arg(nativo(caminho), programa);
}

namespace {
// The positions of the key's columns among the columns, in the key's order.
QList<int> posicoesDaChave(const QList<Coluna> &colunas)
{
    QList<int> chave;
    for (int k = 1; k <= colunas.size(); ++k)
        for (qsizetype j = 0; j < colunas.size(); ++j)
            if (colunas[j].chave == k) chave << int(j);
    return chave;
}

// How a log names a row: "<label> - Chave : 01/2004 - E3" (each value of the key cut to its
// column and without control characters, a period key shown bimester first), or by its number
// among the rows read when the table has no key.
template <typename Valor>
QString ondeDaLinha(const Tabela &tabela, const QList<Coluna> &colunas, const QList<int> &chave, Valor valor, qint64 numero)
{
    QStringList partes;
    for (int i : chave) {
        const QVariant lido = valor(i);
        QString v = lido.typeId() == QMetaType::QByteArray ? QString() : lido.toString();
        for (QChar &ch : v)
            if (controle(ch)) ch = u' ';
        const int largura = colunas[i].largura > 0 ? colunas[i].largura : 20;
        if (v.size() > largura) v = v.left(largura) + QStringLiteral("...");
        const bool periodo = colunas[i].nome.compare(QLatin1String("BimReferencia"), Qt::CaseInsensitive) == 0;
        partes << (periodo && periodoValido(v) ? v.mid(4, 2) + u'/' + v.left(4) : v);
    }
    if (partes.isEmpty()) return tabela.rotulo + QStringLiteral(" - Linha : ") + QString::number(numero);
    return tabela.rotulo + QStringLiteral(" - Chave : ") + partes.join(QStringLiteral(" - "));
}
} // namespace

// --- The rows ----------------------------------------------------------------------------------

struct LinhasOutroBanco::Consulta {
    ~Consulta()
    {
        for (sqlite3_stmt *q : {stmt, corte[0], corte[1]}) sqlite3_finalize(q);
    }
    sqlite3 *conexao = nullptr;
    sqlite3_stmt *stmt = nullptr;
    sqlite3_stmt *corte[2] = {nullptr, nullptr}; // kCorteTexto, kCorteOutro, prepared when first needed
    QList<int> chave;                          // positions of the key columns, in the key's order
    bool contaProgresso = true;
};

LinhasOutroBanco::LinhasOutroBanco(OutroBanco &banco, const Tabela &tabela, QList<Coluna> colunas, bool confereValores,
                                   std::unique_ptr<Consulta> consulta)
    : m_banco(&banco), m_tabela(&tabela), m_colunas(std::move(colunas)), m_confereValores(confereValores),
      m_consulta(std::move(consulta)), m_convertidos(m_colunas.size())
{
    for (const Coluna &c : std::as_const(m_colunas)) {
        m_periodo << (c.nome.compare(QLatin1String("BimReferencia"), Qt::CaseInsensitive) == 0);
        m_data << (c.tipo == Afinidade::Texto && colunaDeData(c.nome));
    }
    m_falhou = !m_consulta;
    if (m_consulta) m_consulta->chave = posicoesDaChave(m_colunas);
}

LinhasOutroBanco::LinhasOutroBanco(LinhasOutroBanco &&) noexcept = default;
LinhasOutroBanco::~LinhasOutroBanco() = default;

bool LinhasOutroBanco::proxima()
{
    if (!m_consulta) return false;
    // The rows read so far are reported, and a cancel stops the reading between two rows.
    if (!m_banco->aberto() || (m_consulta->contaProgresso && !m_banco->relata())) {
        m_banco->falhou(QSqlError());
        m_falhou = true;
        m_consulta.reset();
        return false;
    }
    const int rc = sqlite3_step(m_consulta->stmt);
    if (rc != SQLITE_ROW) {
        // The rows end early when reading the file failed.
        if (rc != SQLITE_DONE) {
            m_banco->falhouSqlite(sqlite3_extended_errcode(m_consulta->conexao),
                                  QString::fromUtf8(sqlite3_errmsg(m_consulta->conexao)), m_tabela);
            m_falhou = true;
        }
        m_consulta.reset();
        return false;
    }
    ++m_numero;
    if (m_consulta->contaProgresso) ++m_banco->m_feitos;
    examinaLinha();
    if (m_falhou) m_consulta.reset();
    return !m_falhou;
}

// The value as it lies in the engine's row (a value read otherwise is in m_convertidos).
QVariant LinhasOutroBanco::valor(qsizetype i) const
{
    if (m_convertidos[i].sim) return m_convertidos[i].valor;
    if (!m_consulta) return {};
    return valorDireto(sqlite3_column_value(m_consulta->stmt, int(i)));
}

const QVariantList &LinhasOutroBanco::valores() const
{
    if (!m_valoresLidos) {
        m_valores.resize(m_colunas.size());
        for (qsizetype i = 0; i < m_colunas.size(); ++i) m_valores[i] = valor(i);
        m_valoresLidos = true;
    }
    return m_valores;
}

bool LinhasOutroBanco::vincula(sqlite3_stmt *stmt, int parametro, qsizetype coluna) const
{
    if (m_convertidos[coluna].sim) return vinculaComoQt(stmt, parametro, m_convertidos[coluna].valor) == SQLITE_OK;
    sqlite3_stmt *q = m_consulta ? m_consulta->stmt : nullptr;
    if (!q) return sqlite3_bind_null(stmt, parametro) == SQLITE_OK;
    const int c = int(coluna);
    switch (sqlite3_column_type(q, c)) {
    case SQLITE_INTEGER: return sqlite3_bind_int64(stmt, parametro, sqlite3_column_int64(q, c)) == SQLITE_OK;
    case SQLITE_FLOAT: return sqlite3_bind_double(stmt, parametro, sqlite3_column_double(q, c)) == SQLITE_OK;
    case SQLITE_TEXT: {
        const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(q, c));
        const int n = sqlite3_column_bytes(q, c);
        if (n == 0) return sqlite3_bind_null(stmt, parametro) == SQLITE_OK;
        return sqlite3_bind_text(stmt, parametro, t, n, SQLITE_STATIC) == SQLITE_OK;
    }
    default: return sqlite3_bind_null(stmt, parametro) == SQLITE_OK;
    }
}

bool LinhasOutroBanco::vinculaChave(sqlite3_stmt *stmt, int primeiro) const
{
    if (!m_consulta) return false;
    for (int i : std::as_const(m_consulta->chave))
        if (!vincula(stmt, primeiro++, i)) return false;
    return true;
}

void LinhasOutroBanco::examinaLinha()
{
    m_defeitos.clear();
    m_valoresLidos = false;
    for (qsizetype i = 0; i < m_colunas.size() && !m_falhou; ++i) {
        m_convertidos[i] = Convertido{};
        if (examinaDireto(i, sqlite3_column_value(m_consulta->stmt, int(i)))) continue;
        // Read as it always was: cut by the engine, then checked as a QVariant.
        const Coluna &c = m_colunas[i];
        const bool texto = c.tipo == Afinidade::Texto;
        sqlite3_stmt *&corte = m_consulta->corte[texto ? 0 : 1];
        if (!corte && sqlite3_prepare_v2(m_consulta->conexao, texto ? kCorteTexto : kCorteOutro, -1, &corte, nullptr) != SQLITE_OK)
            sqlite3_finalize(std::exchange(corte, nullptr));
        const bool lido = corte && sqlite3_bind_value(corte, 1, sqlite3_column_value(m_consulta->stmt, int(i))) == SQLITE_OK &&
                          sqlite3_bind_int(corte, 2, corteBytes(c)) == SQLITE_OK &&
                          sqlite3_bind_int(corte, 3, corteCaracteres(c)) == SQLITE_OK && sqlite3_step(corte) == SQLITE_ROW;
        if (!lido) {
            m_banco->falhouSqlite(sqlite3_extended_errcode(m_consulta->conexao),
                                  QString::fromUtf8(sqlite3_errmsg(m_consulta->conexao)), m_tabela);
            m_falhou = true;
        } else {
            m_convertidos[i] = Convertido{true, comoQt(corte, 0)};
            examinaValor(i, m_convertidos[i].valor);
        }
        if (corte) {
            sqlite3_reset(corte);
            sqlite3_clear_bindings(corte); // a large value is not kept
        }
    }
}

// The checks of a value as it lies in the engine's row, the same as examinaValor's on the value
// read as a QVariant; false, with nothing found, when it is not to be read so.
bool LinhasOutroBanco::examinaDireto(qsizetype i, sqlite3_value *v)
{
    const Coluna &c = m_colunas[i];
    const auto periodoInvalido = [this] { m_defeitos << QStringLiteral("Bimestre de Referência inválido."); };
    // A key without a value: the period key's own fault, or one of the key's columns not given.
    const auto semValor = [&] {
        if (m_periodo[i]) periodoInvalido();
        else chaveSemValor(i);
    };
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL:
        semValor();
        return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: {
        // A number in a text column is read as its text.
        if (c.tipo == Afinidade::Texto || m_periodo[i]) return false;
        const bool inteiro = sqlite3_value_type(v) == SQLITE_INTEGER;
        if (!m_confereValores) return true;
        if (c.tipo == Afinidade::Inteiro) {
            if (!inteiro) return false;
            const qint64 x = sqlite3_value_int64(v);
            if (x > kValorMaximo || x < -kValorMaximo)
                m_defeitos << m_tabela->legenda(i) + QStringLiteral(" fora do limite (") + QString::number(x) + QStringLiteral(").");
        } else if (c.tipo == Afinidade::Real) {
            const double x = inteiro ? double(sqlite3_value_int64(v)) : sqlite3_value_double(v);
            if (!std::isfinite(x) || std::abs(x) > double(kValorMaximo))
                m_defeitos << m_tabela->legenda(i) + QStringLiteral(" não é um número (") + valorParaLog(valorDireto(v)) +
                                  QStringLiteral(").");
        }
        return true;
    }
    case SQLITE_TEXT: {
        const auto *p = sqlite3_value_text(v);
        const int n = sqlite3_value_bytes(v);
        if (n == 0) {
            semValor();
            return true;
        }
        if (n > corteBytes(c)) return false; // it would be cut
        const int largura = c.largura > 0 ? c.largura : kTextoLivre;
        const LeituraTexto t = leTexto(p, n);
        if (!t.direto) return false;
        const auto texto = [p, n] { return QString::fromUtf8(reinterpret_cast<const char *>(p), n); };
        if (m_periodo[i] && !(t.ascii ? periodoAscii(p, n) : periodoValido(texto()))) periodoInvalido();
        // A key of blanks alone is a key not given, as the imports read it.
        else if (c.chave > 0 && (t.ascii ? std::all_of(p, p + n, [](unsigned char b) { return b == ' '; }) : texto().trimmed().isEmpty()))
            chaveSemValor(i);
        const auto legenda = [this, i] { return m_tabela->legenda(i); };
        switch (c.tipo) {
        case Afinidade::Texto:
            if (t.unidades > largura) {
                m_defeitos << legenda() + QStringLiteral(" com mais de %1 caracteres.").arg(largura);
            } else if (m_confereValores && m_data[i]) {
                const bool data = t.ascii ? std::all_of(p, p + n, [](unsigned char b) { return b == ' '; }) || dataAscii(p, n)
                                          : texto().trimmed().isEmpty() || dataValida(texto());
                if (!data) m_defeitos << legenda() + QStringLiteral(" não é uma data válida (") + valorParaLog(texto()) + QStringLiteral(").");
            }
            break;
        case Afinidade::Inteiro:
            if (m_confereValores)
                m_defeitos << legenda() + QStringLiteral(" não é um valor inteiro (") + valorParaLog(texto()) + QStringLiteral(").");
            break;
        case Afinidade::Real:
            if (m_confereValores)
                m_defeitos << legenda() + QStringLiteral(" não é um número (") + valorParaLog(texto()) + QStringLiteral(").");
            break;
        default: break;
        }
        return true;
    }
    default: return false; // binary data: cut short
    }
}

// A column of the key with no value (NULL, or an empty text, which is read as none): the body's
// table refuses it (its key columns are NOT NULL), so a copy would leave the row out unseen.
// The text import's checks (without confereValores) refuse such a row with their own codes.
void LinhasOutroBanco::chaveSemValor(qsizetype i)
{
    if (m_confereValores && m_colunas[i].chave > 0) m_defeitos << m_tabela->legenda(i) + QStringLiteral(" não informado.");
}

bool LinhasOutroBanco::linhaDireta(sqlite3_value **valores)
{
    m_defeitos.clear();
    for (qsizetype i = 0; i < m_colunas.size(); ++i)
        if (!examinaDireto(i, valores[i])) return false;
    return m_defeitos.isEmpty();
}

// The checks of a value read as a QVariant.
void LinhasOutroBanco::examinaValor(qsizetype i, const QVariant &v)
{
    const Coluna &c = m_colunas[i];
    const QString legenda = m_tabela->legenda(i);
    const bool texto = v.typeId() == QMetaType::QString;
    if (m_periodo[i] && !periodoValido(texto ? v.toString() : QString()))
        m_defeitos << QStringLiteral("Bimestre de Referência inválido.");
    else if (v.isNull() || (texto && v.toString().trimmed().isEmpty()))
        chaveSemValor(i);
    if (v.isNull()) return;
    // No text of the program holds a control character (a NUL, a tab, a line break).
    if (texto) {
        const QString t = v.toString();
        const auto c = std::find_if(t.cbegin(), t.cend(), controle);
        if (c != t.cend())
            m_defeitos << legenda + QStringLiteral(" com caractere de controle (") + nomeControle(*c) + QStringLiteral(").");
    }
    const bool inteiro = v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int;
    switch (c.tipo) {
    case Afinidade::Texto: {
        if (v.typeId() == QMetaType::QByteArray) {
            m_defeitos << legenda + QStringLiteral(" não é um texto.");
            break;
        }
        const int largura = c.largura > 0 ? c.largura : kTextoLivre;
        const QString t = v.toString();
        if (t.size() > largura)
            m_defeitos << legenda + QStringLiteral(" com mais de %1 caracteres.").arg(largura);
        else if (m_confereValores && colunaDeData(c.nome) && !t.trimmed().isEmpty() && !dataValida(t))
            m_defeitos << legenda + QStringLiteral(" não é uma data válida (") + valorParaLog(v) + QStringLiteral(").");
        break;
    }
    case Afinidade::Inteiro:
        // An amount (or a line number) is an integer within what an import takes.
        if (!m_confereValores) break;
        if (!inteiro)
            m_defeitos << legenda + QStringLiteral(" não é um valor inteiro (") + valorParaLog(v) + QStringLiteral(").");
        else if (v.toLongLong() > kValorMaximo || v.toLongLong() < -kValorMaximo)
            m_defeitos << legenda + QStringLiteral(" fora do limite (") + valorParaLog(v) + QStringLiteral(").");
        break;
    case Afinidade::Real: {
        if (!m_confereValores) break;
        const bool numero = inteiro || v.typeId() == QMetaType::Double;
        const double x = v.toDouble();
        if (!numero || !std::isfinite(x) || std::abs(x) > double(kValorMaximo))
            m_defeitos << legenda + QStringLiteral(" não é um número (") + valorParaLog(v) + QStringLiteral(").");
        break;
    }
    default: break;
    }
}


QString LinhasOutroBanco::onde() const
{
    return ondeDaLinha(*m_tabela, m_colunas, m_consulta ? m_consulta->chave : QList<int>(), [this](int i) { return valor(i); },
                       m_numero);
}

// --- The file ------------------------------------------------------------------------------------

OutroBanco::OutroBanco(const QSqlDatabase &db, const QString &caminho, const QString &programa, ProgressoBanco progresso,
                       int intervalo)
    : m_db(db), m_caminho(QFileInfo(caminho).absoluteFilePath()), m_programa(programa), m_progresso(std::move(progresso)),
      m_intervalo(intervalo)
{
    m_relogio.start();
    abre();
}

OutroBanco::~OutroBanco()
{
    m_vigia.reset();
    m_anexo.reset();
}

bool OutroBanco::recusa(Estado estado, const QString &mensagem)
{
    m_estado = estado;
    m_mensagem = mensagem;
    return false;
}

void OutroBanco::abre()
{
    const QFileInfo arquivo(m_caminho);
    if (!arquivo.exists()) {
        recusa(Estado::Recusado, QStringLiteral("Não foi possível encontrar o arquivo '%1'.").arg(nativo(m_caminho)));
        return;
    }
    // The body's own database, by its path or by the file's identity (a link to it).
    const QString proprio = Db::databaseFile(m_db);
    if (!proprio.isEmpty()) {
        std::error_code erro;
        if (arquivo.canonicalFilePath() == QFileInfo(proprio).canonicalFilePath() ||
            std::filesystem::equivalent(std::filesystem::path(m_caminho.toStdU16String()),
                                        std::filesystem::path(proprio.toStdU16String()), erro)) {
            recusa(Estado::MesmoBanco, textoMesmoBanco(m_caminho));
            return;
        }
    }
    // SQLite would open a log, index or journal beside the file that is a pipe or a device, and
    // wait on it.
    for (const char *sufixo : {"-wal", "-shm", "-journal"}) {
        const QFileInfo companheiro(m_caminho + QLatin1String(sufixo));
        if (companheiro.exists() && !companheiro.isFile()) {
            recusa(Estado::Recusado, textoCompanheiroIrregular(m_caminho, companheiro.absoluteFilePath()));
            return;
        }
    }
    // The file's header, before SQLite opens it: no SQLite database, or one cut short; texts kept
    // in UTF-16, which no database of the program keeps and SQLite attaches to no connection whose
    // texts are UTF-8.
    const SqliteHeader cabecalho = readSqliteHeader(m_caminho);
    switch (cabecalho.verdict) {
    case SqliteHeader::Verdict::Unreadable: recusa(Estado::Recusado, Err().description); return;
    case SqliteHeader::Verdict::NotDatabase: recusa(Estado::Recusado, textoNaoEBanco(m_caminho, m_programa)); return;
    case SqliteHeader::Verdict::Damaged: recusa(Estado::Recusado, textoDanificado(m_caminho)); return;
    case SqliteHeader::Verdict::Utf16: recusa(Estado::Recusado, textoUtf16(m_caminho, m_programa)); return;
    case SqliteHeader::Verdict::Sound: break;
    }
    // The pages of a -wal are read through the -shm beside it, opened read-only (creating one
    // would change the folder); a file without pages in its -wal is read as it lies.
    if (cabecalho.wal) {
        const QFileInfo log(m_caminho + QStringLiteral("-wal")), indice(m_caminho + QStringLiteral("-shm"));
        if (log.exists() && !log.isReadable()) {
            recusa(Estado::Recusado, textoCompanheiroIlegivel(m_caminho, log.absoluteFilePath()));
            return;
        }
        if (log.exists() && log.size() > 0) {
            if (!indice.exists()) {
                recusa(Estado::Recusado, textoSemIndice(m_caminho, m_programa));
                return;
            }
            if (!indice.isReadable()) {
                recusa(Estado::Recusado, textoCompanheiroIlegivel(m_caminho, indice.absoluteFilePath()));
                return;
            }
        }
    }
    // SQLite reads the whole schema when it attaches the file, and nothing stops it then: a
    // schema larger than any of the program's is refused before.
    const bool comLog = cabecalho.wal && QFileInfo(m_caminho + QStringLiteral("-wal")).size() > 0;
    if (sqliteSchemaBeyond(m_caminho, comLog, kLimiteObjetos, kLimiteEsquema)) {
        recusa(Estado::Recusado, textoEsquemaGrande(m_caminho, m_programa));
        return;
    }
    // The progress runs, and a cancel stops the reading, while the file is attached too.
    m_vigia = std::make_unique<ProgressHandler>(m_db, 10000, [this] { return passo(); });
    auto anexo = std::make_unique<Attachment>(m_db, m_caminho, kAlias, Attachment::Mode::ReadOnly);
    if (!anexo->ok()) {
        const Failure f = Err();
        m_vigia.reset();
        if (f.source != QLatin1String("SQLite")) {
            recusa(Estado::Falha, f.description);
            return;
        }
        falhouCodigo(anexo->failureCode(), anexo->failureText()); // the other file's failure, named as such
        return;
    }
    m_anexo = std::move(anexo);
    // The file is read once now: a hot journal or a damaged schema is told before anything else.
    SqlQuery q(m_db, withIdentifiers(QStringLiteral("SELECT count(*) FROM {0}.sqlite_master"), {kAlias}));
    if (!q.exec() || !q.next()) {
        falhou(q.raw().lastError());
        q.finish();
        m_vigia.reset();
        m_anexo.reset();
    }
}

bool OutroBanco::falhou(const QSqlError &erro, const Tabela *tabela)
{
    bool ok = false;
    const qint64 codigo = erro.nativeErrorCode().toLongLong(&ok);
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty()) texto = erro.driverText().trimmed();
    return falhouSqlite(ok ? codigo : 0, texto, tabela);
}

bool OutroBanco::falhouSqlite(qint64 codigo, const QString &texto, const Tabela *tabela)
{
    falhouCodigo(codigo, texto);
    // The table whose rows could not be read.
    if (tabela && m_estado != Estado::Cancelado)
        m_mensagem += u'\n' + tabela->rotulo + QStringLiteral(": a tabela não pôde ser lida.");
    return false;
}

bool OutroBanco::falhouCodigo(qint64 codigo, const QString &texto)
{
    if (m_cancelado) return recusa(Estado::Cancelado, QString());
    if (codigo == 0) {
        // A failure of the driver itself: no statement reached the engine.
        Err().set(QString::fromLatin1(kFailureSource), 3000, texto);
        return recusa(Estado::Falha, textoNaoAbre(m_caminho));
    }
    Db::setEngineFailure(codigo, texto, m_caminho);
    switch (int(codigo & 0xff)) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return recusa(Estado::Recusado, textoDanificado(m_caminho));
    case SQLITE_READONLY: {
        // A hot journal beside a file opened read-only: SQLite would have to roll it back.
        const bool diario =
            codigo == SQLITE_READONLY_ROLLBACK || QFileInfo(m_caminho + QStringLiteral("-journal")).size() > 0;
        return recusa(Estado::Recusado, diario ? textoDiario(m_caminho, m_programa) : textoSemAlterar(m_caminho));
    }
    case SQLITE_CANTOPEN:
    case SQLITE_PERM: return recusa(Estado::Recusado, textoNaoAbre(m_caminho));
    default: {
        // A text column compared by an ordering that only another program defines.
        static const QRegularExpression ordenacao(QStringLiteral("^no such collation sequence: (.*)$"));
        if (const QRegularExpressionMatch m = ordenacao.match(texto); m.hasMatch())
            return recusa(Estado::Recusado, textoOrdenacao(m_caminho, m.captured(1).left(40), m_programa));
        return recusa(Estado::Falha, Err().description);
    }
    }
}

bool OutroBanco::relata(bool agora)
{
    if (m_cancelado) return false;
    if (!m_progresso || (!agora && m_relogio.elapsed() < m_intervalo)) return true;
    m_relogio.restart();
    if (!m_progresso(m_feitos, m_total) && m_cancelavel) m_cancelado = true;
    return !m_cancelado;
}

// From SQLite's progress handler, inside a statement: a report only when the rows have not
// reported for a while (one long step: a scan, a huge value).
bool OutroBanco::passo()
{
    if (!m_cancelavel) return true;
    return !m_cancelado && (m_relogio.elapsed() < 4 * qint64(m_intervalo) || relata());
}

// How the other file holds a table of this program: what is wrong with it, for the user ("" when
// nothing is); nothing when the reading failed. With `exata` the table must have exactly this
// program's columns, of the same kinds; without, only those of `t`.
std::optional<QStringList> OutroBanco::examinaTabela(const Tabela &t, bool exata, QList<Coluna> *nossas)
{
    // SQLite builds each object from its SQL text (the object of a name from the row of that
    // name), so the text is what tells a table from a view or a virtual table, read as SQLite
    // reads it: "CREATE TABLE" followed by the table's own name.
    if (!aberto()) return std::nullopt;
    SqlQuery objeto(m_db, withIdentifiers(QStringLiteral("SELECT type, rootpage, sql FROM {0}.sqlite_master "
                                                         "WHERE name = ? COLLATE NOCASE"),
                                          {kAlias}));
    if (!objeto.exec({t.nome})) return falhou(objeto.raw().lastError()), std::nullopt;
    bool achou = false, tabela = true;
    while (objeto.next()) {
        achou = true;
        tabela = tabela && isSqliteTable(objeto.text(0), objeto.value(1).toLongLong(), objeto.text(2), t.nome);
    }
    if (objeto.raw().lastError().isValid()) return falhou(objeto.raw().lastError()), std::nullopt;
    const QString prefixo = t.rotulo + QStringLiteral(": ");
    if (!achou) return QStringList{t.rotulo + kNaoEncontrada};
    if (!tabela) return QStringList{prefixo + QStringLiteral("não é uma tabela de dados.")};

    QSqlError erro;
    const auto deles = colunasDe(m_db, t.nome, kAlias, &erro);
    if (!deles) return falhou(erro), std::nullopt;
    // The body's own columns: a failure here is the body's database's (Err() says so).
    const auto daqui = colunasDe(m_db, t.nome, QStringLiteral("main"), &erro);
    if (!daqui) return recusa(Estado::Falha, Err().description), std::nullopt;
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
        defeitos << prefixo + QStringLiteral("tem colunas que o %1 não conhece.").arg(m_programa);
    return defeitos;
}

bool OutroBanco::examina(const QList<Tabela> &tabelas, bool exata)
{
    if (!aberto()) return false;
    QStringList defeitos;
    for (const Tabela &t : tabelas) {
        QList<Coluna> colunas;
        const auto seus = examinaTabela(t, exata, &colunas);
        if (!seus) return false;
        defeitos << *seus;
        if (seus->isEmpty()) m_colunas.insert(chaveExame(t), colunas);
    }
    if (!defeitos.isEmpty())
        return recusa(Estado::Recusado, textoEstruturaDiferente(m_caminho, m_programa) + u'\n' + defeitos.join(u'\n'));
    return true;
}

QString OutroBanco::onde(const Tabela &tabela, const QVariantList &valores) const
{
    const QList<Coluna> *c = colunas(tabela);
    if (!c) return tabela.rotulo;
    return ondeDaLinha(tabela, *c, posicoesDaChave(*c), [&valores](int i) { return valores.value(i); }, 0);
}

const QList<Coluna> *OutroBanco::colunas(const Tabela &tabela) const
{
    const auto it = m_colunas.constFind(chaveExame(tabela));
    return it == m_colunas.cend() ? nullptr : &*it;
}

std::optional<OutroBanco::Chave> OutroBanco::chave()
{
    static const Tabela tabela{QStringLiteral("tabChave"), {QStringLiteral("Codigo_tabOrgaos")}, QStringLiteral("Registro do Órgão"),
                               {QStringLiteral("Código do Órgão")}};
    if (!aberto()) return std::nullopt;
    QList<Coluna> colunas;
    const auto defeitos = examinaTabela(tabela, false, &colunas);
    if (!defeitos) return std::nullopt;
    if (!defeitos->isEmpty()) {
        // A file without the key table is not a body database of the program.
        if (defeitos->first() == tabela.rotulo + kNaoEncontrada) recusa(Estado::Recusado, textoNaoEBanco(m_caminho, m_programa));
        else recusa(Estado::Recusado, textoEstruturaDiferente(m_caminho, m_programa) + u'\n' + defeitos->join(u'\n'));
        return std::nullopt;
    }
    m_colunas.insert(chaveExame(tabela), colunas);
    // Read as the rows are: a code with a NUL after it is not the body's code.
    LinhasOutroBanco linha = linhas(tabela, QString(), {}, QStringLiteral(" LIMIT 1"), false);
    if (linha.m_consulta) linha.m_consulta->contaProgresso = false;
    Chave c;
    if (linha.proxima()) {
        c.existe = true;
        const QVariant &v = linha.valores().value(0);
        c.orgao = v.typeId() == QMetaType::QByteArray ? QString() : v.toString();
    }
    if (!aberto()) return std::nullopt;
    return c;
}

std::optional<qint64> OutroBanco::conta(const Tabela &tabela, const QString &condicao, const QVariantList &valores)
{
    if (!aberto()) return std::nullopt;
    SqlQuery q(m_db, withIdentifiers(QStringLiteral("SELECT count(*) FROM {0}.{1}"), {kAlias, tabela.nome}) + condicao);
    if (!q.execList(valores) || !q.next()) return falhou(q.raw().lastError(), &tabela), std::nullopt;
    return q.value(0).toLongLong();
}

LinhasOutroBanco OutroBanco::linhas(const Tabela &tabela, const QString &condicao, const QVariantList &valores,
                                    const QString &resto, bool confereValores)
{
    const QList<Coluna> *colunas = this->colunas(tabela);
    std::unique_ptr<LinhasOutroBanco::Consulta> consulta;
    if (aberto() && !colunas) {
        // The code reads only what it examined.
        Err().set(QString::fromLatin1(kFailureSource), 3078, QStringLiteral("Tabela não examinada: %1.").arg(tabela.nome));
        recusa(Estado::Falha, Err().description);
    } else if (aberto()) {
        const QString lista = selecao(*colunas);
        const QString origem = withIdentifiers(QStringLiteral(" FROM {0}.{1}"), {kAlias, tabela.nome});
        if (lista.isEmpty() || origem.isEmpty()) {
            recusa(Estado::Falha, Err().description); // a name of the code's lists that is none
        } else {
            consulta = std::make_unique<LinhasOutroBanco::Consulta>();
            consulta->conexao = Db::sqliteHandle(m_db);
            const QByteArray sql = (QStringLiteral("SELECT ") + lista + origem + condicao + resto).toUtf8();
            bool ok = consulta->conexao &&
                      sqlite3_prepare_v2(consulta->conexao, sql.constData(), int(sql.size()), &consulta->stmt, nullptr) == SQLITE_OK;
            for (int i = 0; ok && i < valores.size(); ++i) ok = vinculaComoQt(consulta->stmt, i + 1, valores[i]) == SQLITE_OK;
            if (!ok) {
                if (consulta->conexao)
                    falhouSqlite(sqlite3_extended_errcode(consulta->conexao), QString::fromUtf8(sqlite3_errmsg(consulta->conexao)),
                                 &tabela);
                else
                    falhouSqlite(0, QStringLiteral("A conexão não é um banco de dados SQLite aberto."), &tabela);
                consulta.reset();
            }
        }
    }
    return LinhasOutroBanco(*this, tabela, colunas ? *colunas : QList<Coluna>(), confereValores, std::move(consulta));
}

namespace {

// The name of the function that checks each row of a copy in one statement, while it lasts on
// the connection (only the statement's own text may call it, not the schema of a file).
const char *const kFuncaoLinhaDireta = "kova_linha_direta";

// The function's data, owned by the connection (freed by SQLite when the function is taken off
// or replaced, or the connection closes): a function SQLite keeps past the copy runs nothing.
struct EstadoCopiaDireta {
    std::function<bool(sqlite3_value **)> confere; // the row's values: read as they lie, no fault
    std::function<bool()> relata;                  // the reader's progress: false once cancelled
    qint64 lidas = 0;

    void desarma()
    {
        confere = nullptr;
        relata = nullptr;
    }
    static void libera(void *p) { delete static_cast<EstadoCopiaDireta *>(p); }
};

// kova_linha_direta(taken, value, ...): whether the row is copied; a row the filter does not
// take is not; a row that is not read as it lies, or has a fault, stops the statement.
void funcaoLinhaDireta(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto *e = static_cast<EstadoCopiaDireta *>(sqlite3_user_data(ctx));
    if (!e || !e->confere || !e->relata) {
        sqlite3_result_error(ctx, "fora de uma cópia", -1);
        return;
    }
    if (argc < 1 || sqlite3_value_int(argv[0]) == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (!e->relata()) {
        sqlite3_result_error(ctx, "cancelada", -1);
        return;
    }
    if (!e->confere(argv + 1)) {
        sqlite3_result_error(ctx, "linha a examinar", -1);
        return;
    }
    ++e->lidas;
    sqlite3_result_int(ctx, 1);
}

} // namespace

OutroBanco::CopiaDireta OutroBanco::copiaDireta(const Tabela &tabela, const QStringList &expressoes, const QVariantList &fixos,
                                                const QString &filtro, const QVariantList &valoresFiltro)
{
    CopiaDireta r;
    const QList<Coluna> *colunas = this->colunas(tabela);
    sqlite3 *conexao = Db::sqliteHandle(m_db);
    if (!aberto() || !colunas || !conexao || expressoes.size() != tabela.colunas.size()) return r;
    QStringList destino;
    for (const QString &c : tabela.colunas) destino << sqlColumnName(c);
    const QString lista = selecao(*colunas);
    const QString condicao = filtro.isEmpty() ? QStringLiteral("1") : u'(' + filtro + u')';
    // An empty text is copied as none, as the reader reads it (a comparison, which takes the
    // value where it lies, where nullif() would copy every value).
    QStringList valores;
    for (const QString &e : expressoes) {
        if (e == QLatin1String("?")) valores << e;
        else valores << withIdentifiers(QStringLiteral("CASE WHEN {0} = '' THEN NULL ELSE {0} END"), {e});
        if (valores.last().isEmpty()) return r;
    }
    const QString insercao = withIdentifiers(QStringLiteral("INSERT OR IGNORE INTO main.{0} ({1}) SELECT "), {tabela.nome, destino.join(QStringLiteral(", "))}) +
                             valores.join(QStringLiteral(", ")) + withIdentifiers(QStringLiteral(" FROM {0}.{1}"), {kAlias, tabela.nome});
    if (lista.isEmpty() || insercao.isEmpty()) return r;
    // The filter a second time inside the function's call: whatever order the engine tests the
    // terms of the WHERE in, a row it does not take is neither counted nor checked.
    const QByteArray sql = (insercao + QStringLiteral(" WHERE ") + condicao + QStringLiteral(" AND ") +
                            QString::fromLatin1(kFuncaoLinhaDireta) + u'(' + condicao + QStringLiteral(", ") + lista + u')')
                               .toUtf8();
    LinhasOutroBanco verificador(*this, tabela, *colunas, true, nullptr);
    const qint64 feitos = m_feitos;
    if (!execSql(m_db, QStringLiteral("SAVEPOINT kova_copia_direta"))) return r;
    const auto desfaz = [&] {
        m_feitos = feitos;
        if (execSql(m_db, QStringLiteral("ROLLBACK TO kova_copia_direta")) &&
            execSql(m_db, QStringLiteral("RELEASE kova_copia_direta")))
            return;
        r.fim = CopiaDireta::Fim::Falhou;
    };
    // A failure of the connection itself (the function cannot be put on it, or taken off again):
    // nothing of the copy stays.
    const auto falhaDaConexao = [&](int codigo) {
        const QString texto = QString::fromUtf8(sqlite3_errcode(conexao) == codigo ? sqlite3_errmsg(conexao) : sqlite3_errstr(codigo));
        desfaz();
        if (r.fim != CopiaDireta::Fim::Falhou) Db::setEngineFailure(codigo, texto, Db::databaseFile(m_db));
        r.fim = CopiaDireta::Fim::Falhou;
        return r;
    };
    // Without the function the statement cannot run. (SQLite frees the data when this fails.)
    auto *estado = new EstadoCopiaDireta{[&verificador](sqlite3_value **v) { return verificador.linhaDireta(v); }, [this] {
                                             ++m_feitos;
                                             return relata();
                                         }};
    if (const int registro = sqlite3_create_function_v2(conexao, kFuncaoLinhaDireta, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, estado,
                                                        funcaoLinhaDireta, nullptr, nullptr, &EstadoCopiaDireta::libera);
        registro != SQLITE_OK)
        return falhaDaConexao(registro);
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(conexao, sql.constData(), int(sql.size()), &stmt, nullptr);
    int parametro = 1;
    for (const QVariantList *l : {&fixos, &valoresFiltro, &valoresFiltro})
        for (const QVariant &v : *l)
            if (rc == SQLITE_OK) rc = vinculaComoQt(stmt, parametro++, v);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    const int copiadas = sqlite3_changes(conexao);
    const qint64 lidas = estado->lidas;
    // Rows left out beside rows copied: some may repeat a key of the file, which only the copy
    // one row at a time tells from a key the body held.
    const bool misturada = copiadas > 0 && copiadas < lidas;
    // The statement finalised, the function is taken off. SQLite refuses that while another
    // statement of the connection runs: the function then stays, disarmed, and the copy fails.
    sqlite3_finalize(stmt);
    estado->desarma();
    if (const int retirada = sqlite3_create_function_v2(conexao, kFuncaoLinhaDireta, -1, SQLITE_UTF8 | SQLITE_DIRECTONLY, nullptr,
                                                        nullptr, nullptr, nullptr, nullptr);
        retirada != SQLITE_OK)
        return falhaDaConexao(retirada);
    if (rc == SQLITE_DONE && !misturada && execSql(m_db, QStringLiteral("RELEASE kova_copia_direta"))) {
        r.fim = CopiaDireta::Fim::Feita;
        r.lidas = lidas;
        r.copiadas = copiadas;
        return r;
    }
    // A cancel stops the copy; anything else is told by the copy one row at a time.
    r.fim = m_cancelado ? CopiaDireta::Fim::Cancelada : CopiaDireta::Fim::UmaAUma;
    if (m_cancelado) recusa(Estado::Cancelado, QString());
    desfaz();
    return r;
}

} // namespace kova::importacao
