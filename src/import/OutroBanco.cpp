#include "OutroBanco.h"

#include "Failure.h"
#include "Importador.h"
#include "RegularFile.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <cmath>
#include <filesystem>

namespace kova::importacao {

namespace {

const QString &kAlias = kAliasOutroBanco;
const QString kNaoEncontrada = QStringLiteral(": tabela não encontrada.");
// The longest text read of a column declared without a length.
constexpr int kTextoLivre = 65536;

// SQLite's result codes that the reader tells apart (the primary code is the low byte).
enum CodigoSqlite : int {
    kSemPermissao = 3,
    kSomenteLeitura = 8,
    kCorrompido = 11,
    kNaoAbre = 14,
    kNaoEBancoSqlite = 26,
    kDiarioPendente = 8 | (3 << 8), // SQLITE_READONLY_ROLLBACK: a hot journal that a reader may not roll back
};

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

QString textoNaoAbre(const QString &caminho)
{
    return QStringLiteral("Não foi possível abrir o banco de dados '%1'.").arg(nativo(caminho));
}

QString textoSemAlterar(const QString &caminho)
{
    return QStringLiteral("O banco de dados '%1' não pode ser lido sem ser alterado.").arg(nativo(caminho));
}

// What the file's first bytes say: a database in WAL mode, or why it is refused before SQLite
// opens it (no SQLite database at all, a file shorter than the pages its header counts).
struct PrimeirosBytes {
    std::optional<QString> recusa;
    bool wal = false;
};
PrimeirosBytes lePrimeirosBytes(const QString &caminho, const QString &programa)
{
    // Only a regular file, opened without waiting: the name may stand for a pipe by now.
    QFile f;
    if (!openRegularFile(caminho, &f)) return {Err().description};
    const QByteArray h = f.read(100);
    if (h.size() < 100 || !h.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return {textoNaoEBanco(caminho, programa)};
    const auto numero = [&h](int inicio, int bytes) {
        quint32 v = 0;
        for (int i = 0; i < bytes; ++i) v = (v << 8) | quint8(h[inicio + i]);
        return v;
    };
    qint64 pagina = numero(16, 2);
    if (pagina == 1) pagina = 65536;
    if (pagina < 512 || (pagina & (pagina - 1)) != 0) return {textoDanificado(caminho)};
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return {textoDanificado(caminho)};
    // The page count is to be trusted when the header was written whole (its change counter
    // matches the count's "valid for" number).
    const qint64 paginas = numero(28, 4);
    if (paginas > 0 && numero(24, 4) == numero(92, 4) && f.size() < paginas * pagina) return {textoDanificado(caminho)};
    if (f.size() % pagina != 0) return {textoDanificado(caminho)};
    return {std::nullopt, h[18] == 2 || h[19] == 2};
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

// The first words of an SQL text as SQLite's tokenizer cuts them: blanks and comments ("--" to
// the end of the line, "/*" to "*/") are skipped; a word is a name or keyword, a quoted name
// without its quotes, or one sign. A character the tokenizer would take otherwise ends the list
// early.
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

// A column name as the SQL text takes it: the names of years (such as "2003") quoted.
QString nomeSqlColuna(const QString &nome) { return !nome.isEmpty() && nome.front().isDigit() ? u'"' + nome + u'"' : nome; }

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
        if (c.tipo == Afinidade::Texto) {
            const int largura = c.largura > 0 ? c.largura : kTextoLivre;
            l << withIdentifiers(QStringLiteral("CASE WHEN typeof({0}) = 'text' THEN ") + texto +
                                     QStringLiteral(" ELSE substr({0}, 1, ?) END"),
                                 {nomeSqlColuna(c.nome)});
            *valores << 4 * (largura + 1) << largura + 1;
        } else {
            l << withIdentifiers(QStringLiteral("CASE typeof({0}) WHEN 'text' THEN ") + texto +
                                     QStringLiteral(" WHEN 'blob' THEN substr({0}, 1, ?) ELSE {0} END"),
                                 {nomeSqlColuna(c.nome)});
            *valores << 4 * 32 << 32;
        }
        if (l.last().isEmpty()) return QString();
    }
    return l.join(QStringLiteral(", "));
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

// --- The rows ----------------------------------------------------------------------------------

struct LinhasOutroBanco::Consulta {
    Consulta(const QSqlDatabase &db, const QString &sql) : q(db, sql) {}
    SqlQuery q;
    QList<int> chave; // positions of the key columns, in the key's order
    bool contaProgresso = true;
};

LinhasOutroBanco::LinhasOutroBanco(OutroBanco &banco, const Tabela &tabela, QList<Coluna> colunas, bool confereValores,
                                   std::unique_ptr<Consulta> consulta)
    : m_banco(&banco), m_tabela(&tabela), m_colunas(std::move(colunas)), m_confereValores(confereValores),
      m_consulta(std::move(consulta))
{
    m_falhou = !m_consulta;
    if (!m_consulta) return;
    for (int k = 1; k <= m_colunas.size(); ++k)
        for (qsizetype j = 0; j < m_colunas.size(); ++j)
            if (m_colunas[j].chave == k) m_consulta->chave << int(j);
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
    SqlQuery &q = m_consulta->q;
    if (!q.next()) {
        // The rows end early when reading the file failed.
        if (q.raw().lastError().isValid()) {
            m_banco->falhou(q.raw().lastError(), m_tabela);
            m_falhou = true;
        }
        m_consulta.reset();
        return false;
    }
    ++m_numero;
    if (m_consulta->contaProgresso) ++m_banco->m_feitos;
    m_valores.resize(m_colunas.size());
    for (qsizetype i = 0; i < m_valores.size(); ++i) m_valores[i] = q.value(int(i));
    examinaLinha();
    return true;
}

void LinhasOutroBanco::examinaLinha()
{
    m_defeitos.clear();
    for (qsizetype i = 0; i < m_valores.size(); ++i) {
        const Coluna &c = m_colunas[i];
        const QVariant &v = m_valores[i];
        const QString legenda = m_tabela->legenda(i);
        const bool texto = v.typeId() == QMetaType::QString;
        if (c.nome.compare(QLatin1String("BimReferencia"), Qt::CaseInsensitive) == 0 &&
            !periodoValido(texto ? v.toString() : QString()))
            m_defeitos << QStringLiteral("Bimestre de Referência inválido.");
        if (v.isNull()) continue;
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
}

QVariantList LinhasOutroBanco::chave() const
{
    QVariantList v;
    if (m_consulta)
        for (int i : m_consulta->chave) v << m_valores.value(i);
    return v;
}

QString LinhasOutroBanco::onde() const
{
    QStringList partes;
    if (m_consulta)
        for (int i : m_consulta->chave) {
            const QVariant &valor = m_valores.value(i);
            QString v = valor.typeId() == QMetaType::QByteArray ? QString() : valor.toString();
            for (QChar &ch : v)
                if (controle(ch)) ch = u' ';
            const int largura = m_colunas[i].largura > 0 ? m_colunas[i].largura : 20;
            if (v.size() > largura) v = v.left(largura) + QStringLiteral("...");
            const bool periodo = m_colunas[i].nome.compare(QLatin1String("BimReferencia"), Qt::CaseInsensitive) == 0;
            partes << (periodo && periodoValido(v) ? v.mid(4, 2) + u'/' + v.left(4) : v);
        }
    if (partes.isEmpty()) return m_tabela->rotulo + QStringLiteral(" - Linha : ") + QString::number(m_numero);
    return m_tabela->rotulo + QStringLiteral(" - Chave : ") + partes.join(QStringLiteral(" - "));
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
    const PrimeirosBytes cabecalho = lePrimeirosBytes(m_caminho, m_programa);
    if (cabecalho.recusa) {
        recusa(Estado::Recusado, *cabecalho.recusa);
        return;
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
    auto anexo = std::make_unique<Attachment>(m_db, m_caminho, kAlias, Attachment::Mode::ReadOnly);
    if (!anexo->ok()) {
        const Failure f = Err();
        if (f.source != QLatin1String("SQLite")) {
            recusa(Estado::Falha, f.description);
            return;
        }
        falhouCodigo(f.number, QString()); // the other file's failure, named as such
        return;
    }
    m_anexo = std::move(anexo);
    m_vigia = std::make_unique<ProgressHandler>(m_db, 10000, [this] { return passo(); });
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
    falhouCodigo(ok ? codigo : 0, texto);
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
    case kCorrompido:
    case kNaoEBancoSqlite: return recusa(Estado::Recusado, textoDanificado(m_caminho));
    case kSomenteLeitura: {
        // A hot journal beside a file opened read-only: SQLite would have to roll it back.
        const bool diario = codigo == kDiarioPendente || QFileInfo(m_caminho + QStringLiteral("-journal")).size() > 0;
        return recusa(Estado::Recusado, diario ? textoDiario(m_caminho, m_programa) : textoSemAlterar(m_caminho));
    }
    case kNaoAbre:
    case kSemPermissao: return recusa(Estado::Recusado, textoNaoAbre(m_caminho));
    default: return recusa(Estado::Falha, Err().description);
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
        const QStringList palavras = primeirasPalavras(objeto.text(2), 4);
        tabela = tabela && objeto.text(0) == QLatin1String("table") && objeto.value(1).toLongLong() > 0 &&
                 palavras.size() == 4 && palavras[0].compare(QLatin1String("CREATE"), Qt::CaseInsensitive) == 0 &&
                 palavras[1].compare(QLatin1String("TABLE"), Qt::CaseInsensitive) == 0 &&
                 palavras[2].compare(t.nome, Qt::CaseInsensitive) == 0 && palavras[3] == QLatin1String("(");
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
        QVariantList binds;
        const QString lista = selecao(*colunas, &binds);
        const QString origem = withIdentifiers(QStringLiteral(" FROM {0}.{1}"), {kAlias, tabela.nome});
        binds << valores;
        if (lista.isEmpty() || origem.isEmpty()) {
            recusa(Estado::Falha, Err().description); // a name of the code's lists that is none
        } else {
            consulta = std::make_unique<LinhasOutroBanco::Consulta>(m_db, QStringLiteral("SELECT ") + lista + origem + condicao + resto);
            if (!consulta->q.execList(binds)) {
                falhou(consulta->q.raw().lastError(), &tabela);
                consulta.reset();
            }
        }
    }
    return LinhasOutroBanco(*this, tabela, colunas ? *colunas : QList<Coluna>(), confereValores, std::move(consulta));
}

} // namespace kova::importacao
