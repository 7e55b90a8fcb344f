#include "Migracao.h"

#include "Database.h"
#include "Empenhos.h"
#include "Failure.h"
#include "Importador.h"
#include "InstrucaoSqlite.h"
#include "OutroBanco.h"
#include "Rotinas.h"
#include "SqlSum.h"
#include "State.h"
#include "TableList.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace kova::migracao {

namespace {

namespace n = schema::names;

const QString kAnoAtual = QString::fromLatin1(kAnoColeta);
const QString kAnoPassado = QString::fromLatin1(kAnoAnterior);
// The previous year's last bimester and the collection year's bimesters that receive its rows.
const QString kUltimoAnterior = kAnoPassado + QStringLiteral("06");
const QString kBimestre01 = kAnoAtual + QStringLiteral("01");
const QString kBimestre02 = kAnoAtual + QStringLiteral("02");
const QString kBimestre06 = kAnoAtual + QStringLiteral("06");
const QVariant kZero = QVariant::fromValue<qint64>(0);
// Why a row whose key another row of the previous year's table took first is left out.
const QString kChaveRepetida = QStringLiteral("Chave repetida no banco de dados do KOVA ") + kAnoPassado +
                               QStringLiteral(": só o primeiro registro com essa chave foi importado.");

// The page cache of a step's write. A step copies a table in the file's order with no look-up
// of its own: a million commitments in no key order take 32 MiB as well as 128 MiB (the text
// import's, whose every line looks up other tables), and in key order a larger cache only takes
// fresh memory for every page written (tools/bench_migracao: 1.7 against 2.3 times the bare copy).
constexpr int kCacheMigracao = 32768;

QString texto(std::string_view s) { return QString::fromLatin1(s.data(), qsizetype(s.size())); }

struct Condicao {
    QString expressao; // "" for every row
    QVariantList valores;
    QString sql() const { return expressao.isEmpty() ? QString() : QStringLiteral(" WHERE ") + expressao; }
};

Condicao condicao(Filtro f)
{
    switch (f) {
    case Filtro::Todos: return {};
    case Filtro::AnoColeta: return {QStringLiteral("substr(BimReferencia, 1, 4) = ?"), {kAnoAtual}};
    case Filtro::UltimoBimestreAnterior: return {QStringLiteral("BimReferencia = ?"), {kUltimoAnterior}};
    case Filtro::AnoAnterior: return {QStringLiteral("substr(BimReferencia, 1, 4) = ?"), {kAnoPassado}};
    case Filtro::MesesAnoAnterior: return {QStringLiteral("substr(AnoMes, -4) = ?"), {kAnoPassado}};
    }
    return {};
}

// The rolled-forward copy of a period's closing rows: the period key becomes `para`, the
// opening column takes the closing column and the period columns start at zero.
QList<Rolagem> abertura(const QString &para, std::string_view abertura, std::string_view fechamento,
                        std::initializer_list<std::string_view> zeradas)
{
    QList<Rolagem> r{{"BimReferencia", {}, para}, {abertura, fechamento, {}}};
    for (std::string_view z : zeradas) r.append({z, {}, kZero});
    return r;
}

Passo adiciona(const char *numero, const char *legenda, QList<std::string_view> tabelas, const char *linha)
{
    Passo p{QString::fromLatin1(numero), QString::fromUtf8(legenda), Tipo::Adiciona, QString::fromLatin1(numero),
            tabelas.front()};
    for (std::string_view t : tabelas) p.copias.append({t, Filtro::AnoColeta, {}});
    p.linhas << QString::fromUtf8(linha);
    return p;
}

Passo substitui(const char *numero, const char *legenda, std::string_view tabela, QList<Copia> copias,
                const char *linha)
{
    Passo p{QString::fromLatin1(numero), QString::fromUtf8(legenda), Tipo::Substitui, QString::fromLatin1(numero), tabela};
    p.copias = std::move(copias);
    p.linhas << QString::fromUtf8(linha);
    return p;
}

QList<Passo> montaPassos()
{
    QList<Passo> l;
    {
        Passo p = adiciona("01", "Anexo 01 (Movimento Digitado para 2004)", {n::tabReceitaMovimento, n::tabDespesaMovimento},
                           "Anexo 1(Receita)Importado com sucesso.");
        p.anexo = QStringLiteral("1(Receita)");
        p.linhas << QStringLiteral("Anexo 1(Despesa)Importado com sucesso.");
        l << p;
    }
    l << adiciona("02", "Anexo 02 (Movimento Digitado para 2004)", {n::tabDespFuncMovimento},
                  "Anexo 02 Importado com sucesso.");
    {
        Passo p = substitui("03", "Anexo 03 (Inclusive movimento digitado em 2004)", n::tabAnexo03Movimento,
                            {{n::tabAnexo03Movimento, Filtro::MesesAnoAnterior, {}}}, "Anexo 03 importado com sucesso.");
        p.exclui = Filtro::MesesAnoAnterior;
        p.confirmaAnoAnterior = true;
        p.prefixoErro = QStringLiteral("Erro: ");
        l << p;
    }
    l << substitui("05", "Anexo 05 (Inclusive movimento digitado em 2004)", n::tabAnexo05Movimento,
                   {{n::tabAnexo05Movimento,
                     Filtro::UltimoBimestreAnterior,
                     {{"Em31DezAnoAnterior", "BimAtual", {}},
                      {"BimAnterior", "BimAtual", {}},
                      {"BimReferencia", {}, kBimestre01},
                      {"BimAtual", {}, kZero}}}},
                   "Anexo 05 importado com sucesso.");
    l << substitui("06", "Anexo 06 (Inclusive movimento digitado em 2004)", n::tabAnexo06Movimento,
                   {{n::tabAnexo06Movimento,
                     Filtro::UltimoBimestreAnterior,
                     {{"BimReferencia", {}, kBimestre01}, {"ateBimAnoAnterior", "ateBimAnoAtual", {}}}},
                    {n::tabAnexo06Movimento, Filtro::AnoAnterior, {}}},
                   "Anexo 06 importado com sucesso.");
    l << adiciona("07", "Anexo 07 (Movimento digitado em 2004)", {n::tabAnexo07Movimento}, "Anexo 07 Importado com sucesso.");
    l << substitui("09", "Anexo 09 (Movimento digitado em 2003)", n::tabAnexo09Movimento,
                   {{n::tabAnexo09Movimento, Filtro::UltimoBimestreAnterior, {{"BimReferencia", {}, kBimestre06}}}},
                   "Anexo 09 importado com sucesso.");
    {
        Passo p = substitui("12", "Anexo 12 (Evolução de 2003)", n::tabAnexo12EvolucaoMovimento,
                            {{n::tabAnexo12EvolucaoMovimento,
                              Filtro::UltimoBimestreAnterior,
                              {{"BimReferencia", {}, kBimestre06}}}},
                            "Anexo 12 importado com sucesso.");
        p.anexo = QStringLiteral("12 (Evolução)");
        l << p;
    }
    {
        Passo p = adiciona("13", "Anexo 13(Inclusive Movimento digitado para 2004)", {n::tabAnexo13Movimento},
                           "Anexo 13 importado com sucesso.");
        p.copias[0].filtro = Filtro::Todos; // the processes of both years
        l << p;
    }
    l << adiciona("14", "Anexo 14 (Movimento digitado para 2004)",
                  {n::tabAnexo14Movimento, n::tabAnexo14Anulacoes, n::tabAnexo14Pagamentos}, "Anexo 14 importado com sucesso.");
    l << adiciona("15", "Anexo 15 (Movimento digitado para 2004)", {n::tabAnexo15Movimento}, "Anexo 15 Importado com sucesso.");
    // The previous year's closing balances open bimester 02: the quadrimester variant closes in
    // its third column, the semester variant in its second.
    l << substitui(
        "16", "Anexo 16 (Inclusive movimento digitado em 2004)", n::tabAnexo16Movimento,
        {{n::tabAnexo16Movimento, Filtro::UltimoBimestreAnterior,
          abertura(kBimestre02, "SaldoExercAnt", "SaldoAte3Quad", {"SaldoAte1Quad", "SaldoAte2Quad", "SaldoAte3Quad"}),
          Variante::Quadrimestral},
         {n::tabAnexo16Movimento, Filtro::UltimoBimestreAnterior,
          abertura(kBimestre02, "SaldoExercAnt", "SaldoAte2Quad", {"SaldoAte1Quad", "SaldoAte2Quad", "SaldoAte3Quad"}),
          Variante::Semestral}},
        "Anexo 16 importado com sucesso.");
    l << substitui("17", "Anexo 17 (Inclusive movimento digitado em 2004)", n::tabAnexo17Movimento,
                   {{n::tabAnexo17Movimento, Filtro::UltimoBimestreAnterior,
                     abertura(kBimestre02, "SaldoAnterior", "AteQuadri3", {"AteQuadri1", "AteQuadri2", "AteQuadri3"}),
                     Variante::Quadrimestral},
                    {n::tabAnexo17Movimento, Filtro::UltimoBimestreAnterior,
                     abertura(kBimestre02, "SaldoAnterior", "AteQuadri2", {"AteQuadri1", "AteQuadri2", "AteQuadri3"}),
                     Variante::Semestral}},
                   "Anexo 17 importado com sucesso.");
    l << adiciona("18", "Anexo 18 (Movimento digitado para 2004)", {n::tabAnexo18Movimento}, "Anexo 18 Importado com sucesso.");
    l << adiciona("21", "Anexo 21 (Movimento digitado para 2004)", {n::tabAnexo21Movimento}, "Anexo 21 Importado com sucesso.");
    l << adiciona("22", "Anexo 22 (Movimento digitado para 2004)", {n::tabAnexo22Movimento}, "Anexo 22 Importado com sucesso.");
    l << adiciona("24", "Anexo 24 (Movimento digitado para 2004)", {n::tabAnexo24Movimento}, "Anexo 24 Importado com sucesso.");
    l << adiciona("25", "Anexo 25 (Movimento digitado para 2004)", {n::tabAnexo25Movimento}, "Anexo 25 Importado com sucesso.");
    return l;
}

bool falha(Resultado *r, const QString &descricao)
{
    r->ok = false;
    r->falha = descricao;
    r->excluidas = 0;
    r->copias.clear();
    return false;
}

// The table's columns, in order; Err() filled when the program has no such table.
const schema::Table *tabela(std::string_view nome)
{
    const schema::Table *t = schema::findTable(nome);
    if (!t) Err().set(QString::fromLatin1(kFailureSource), 3078, QStringLiteral("Tabela desconhecida: %1.").arg(texto(nome)));
    return t;
}

// The table as the reader takes it, with every column of the program's table.
importacao::Tabela tabelaLida(const Passo &p, std::string_view nome)
{
    importacao::Tabela t{texto(nome), {}, QStringLiteral("Anexo %1 (%2)").arg(p.numero, texto(nome)), {}};
    if (const schema::Table *s = schema::findTable(nome))
        for (std::string_view c : s->columns) t.colunas << texto(c);
    return t;
}

// How a copied row's value of each column is made: the row's own column (its position in the
// row), or a fixed value.
struct Valor {
    qsizetype origem = -1;
    QVariant fixo;
};

// "INSERT OR IGNORE ... VALUES" of the table's columns, and how each value comes from the row
// read; false (Err() filled) for a roll-forward of a column the table has not.
bool insercao(const Copia &c, const importacao::Tabela &t, QString *sql, QList<Valor> *valores)
{
    if (!tabela(c.tabela)) return false;
    const auto indice = [&t](std::string_view coluna) {
        for (qsizetype i = 0; i < t.colunas.size(); ++i)
            if (schema::sameName(t.colunas[i].toStdString(), coluna)) return i;
        return qsizetype(-1);
    };
    for (const Rolagem &r : c.rolagem)
        if (indice(r.coluna) < 0 || (!r.origem.empty() && indice(r.origem) < 0)) {
            Err().set(QString::fromLatin1(kFailureSource), 3265,
                      QStringLiteral("Coluna desconhecida em %1: %2.").arg(texto(c.tabela), texto(r.coluna)));
            return false;
        }
    QStringList colunas, marcas;
    valores->clear();
    for (qsizetype i = 0; i < t.colunas.size(); ++i) {
        const std::string nome = t.colunas[i].toStdString();
        colunas << sqlColumnName(t.colunas[i]);
        marcas << QStringLiteral("?");
        Valor v{i, {}};
        for (const Rolagem &r : c.rolagem)
            if (schema::sameName(r.coluna, nome)) v = r.origem.empty() ? Valor{-1, r.valor} : Valor{indice(r.origem), {}};
        *valores << v;
    }
    *sql = withIdentifiers(QStringLiteral("INSERT OR IGNORE INTO main.{0} ({1}) VALUES ({2})"),
                           {texto(c.tabela), colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))});
    return !sql->isEmpty();
}

// The payments and annulments of annex XIV, whose rows a step may add: the table and its amount.
struct TabelaDeTotais {
    std::string_view tabela;
    std::string_view valor;
};
constexpr TabelaDeTotais kTabelasDeTotais[] = {{n::tabAnexo14Pagamentos, "Valor_Pago"}, {n::tabAnexo14Anulacoes, "Valor_Anulado"}};

// The payments and annulments that the step added (the rows after the marks), weighed as every
// import weighs them (TotaisEmpenhos): one query finds the commitments whose total could leave
// the range with them (the rows stored before, and the added ones of one sign alone), and only
// their added rows are weighed one by one, in the order the step wrote them (its copies' order,
// each table's rows in theirs); each one refused is deleted, counted as refused and logged by
// its key. False (Err() filled) when the database failed.
bool recusaTotaisForaDaFaixa(importacao::OutroBanco &anterior, const Passo &p, const std::pair<qint64, qint64> &marcas,
                             QList<ResultadoCopia> *copias, importacao::LogRecusas *log)
{
    const QSqlDatabase db = anterior.db();
    const auto [pagos, anulados] = marcas;
    // Each group's rows stored before (the body's tables, which the unqualified names of
    // sqlPagoEAnulado find before the attached file's), and the greatest total it may reach.
    const QString sql =
        QStringLiteral("WITH novos(n, v) AS (SELECT Numero_Empenho, Valor_Pago FROM main.tabAnexo14Pagamentos WHERE rowid > ? "
                       "UNION ALL SELECT Numero_Empenho, Valor_Anulado FROM main.tabAnexo14Anulacoes WHERE rowid > ?) "
                       "SELECT n FROM (SELECT n, ") +
        sqlSum(QStringLiteral("CASE WHEN v > 0 THEN v END")) + QStringLiteral(" AS mais, ") +
        sqlSum(QStringLiteral("CASE WHEN v < 0 THEN v END")) + QStringLiteral(" AS menos, ") +
        anexo14::sqlPagoEAnulado(QStringLiteral("novos.n"), true) +
        QStringLiteral(" AS antes, max(?, COALESCE((SELECT CASE WHEN typeof(e.Valor_Empenhado) = 'integer' THEN e.Valor_Empenhado END "
                       "FROM main.tabAnexo14Movimento e WHERE e.Numero_Empenho = novos.n LIMIT 1), 0)) AS limite "
                       "FROM novos GROUP BY n COLLATE NOCASE) "
                       "WHERE COALESCE(mais, 0) + antes > limite OR COALESCE(menos, 0) + antes < -?");
    const QVariant maior = importacao::kValorMaximo;
    const auto candidatos = readRows<QString>(db, sql, {pagos, anulados, pagos, anulados, maior, maior},
                                              [](SqlQuery &q) { return q.text(0); });
    if (!candidatos) return false;
    if (candidatos->isEmpty()) return true;

    importacao::TotaisEmpenhos totais(db, pagos, anulados);
    QList<std::string_view> feitas;
    for (const Copia &c : p.copias) {
        qsizetype t = 0;
        while (t < qsizetype(std::size(kTabelasDeTotais)) && kTabelasDeTotais[t].tabela != c.tabela) ++t;
        if (t == qsizetype(std::size(kTabelasDeTotais)) || feitas.contains(c.tabela)) continue;
        feitas << c.tabela;
        const importacao::Tabela lida = tabelaLida(p, c.tabela);
        const int valor = int(lida.colunas.indexOf(texto(kTabelasDeTotais[t].valor))) + 1;
        QStringList colunas;
        for (const QString &col : lida.colunas) colunas << sqlColumnName(col);
        SqlQuery linhas(db, withIdentifiers(QStringLiteral("SELECT rowid, {1} FROM main.{0} WHERE Numero_Empenho = ? AND rowid > ? "
                                                           "ORDER BY rowid"),
                                            {lida.nome, colunas.join(QStringLiteral(", "))}));
        SqlQuery exclui(db, withIdentifiers(QStringLiteral("DELETE FROM main.{0} WHERE rowid = ?"), {lida.nome}));
        ResultadoCopia *contagem = nullptr;
        for (ResultadoCopia &rc : *copias)
            if (rc.tabela == lida.nome) contagem = &rc;
        for (const QString &numero : *candidatos) {
            if (!linhas.exec({numero, t == 0 ? pagos : anulados})) return false;
            QList<std::pair<qint64, QVariantList>> recusadas;
            while (linhas.next()) {
                const auto dentro = totais.aceita(numero, linhas.value(valor).toLongLong());
                if (!dentro) return false;
                if (*dentro) continue;
                QVariantList valores;
                for (int i = 1; i <= lida.colunas.size(); ++i) valores << linhas.value(i);
                recusadas.append({linhas.value(0).toLongLong(), valores});
            }
            linhas.finish();
            for (const auto &[rowid, valores] : recusadas) {
                if (!exclui.exec({rowid})) return false;
                *log->linhas() << LinhaLog(anterior.onde(lida, valores), importacao::kTotalForaDaFaixa);
                log->depoisDaLinha(true);
                if (contagem) {
                    --contagem->copiadas;
                    ++contagem->recusadas;
                }
            }
        }
    }
    return true;
}

// The last row of a table of the body (its greatest rowid, 0 when empty): the rows written
// after it get greater ones. Nothing (Err() filled) when the database failed.
std::optional<qint64> ultimaLinha(const QSqlDatabase &db, std::string_view tabela)
{
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT COALESCE(max(rowid), 0) FROM main.{0}"), {texto(tabela)}));
    if (!q.exec() || !q.next()) return std::nullopt;
    return q.value(0).toLongLong();
}

// Whether a row after a given one (the first parameter) holds a key (the key's columns in the
// order of the table's columns, from the second parameter on), compared as the table compares
// its key. Nothing (Err() filled) when it cannot be prepared.
std::unique_ptr<importacao::InstrucaoSqlite> buscaDeChave(const QSqlDatabase &db, std::string_view tabela,
                                                          const QList<importacao::Coluna> &colunas)
{
    QStringList condicoes{QStringLiteral("rowid > ?")};
    for (const importacao::Coluna &c : colunas)
        if (c.chave > 0) condicoes << withIdentifiers(QStringLiteral("{0} = ?"), {c.nome});
    const QString sql = withIdentifiers(QStringLiteral("SELECT 1 FROM main.{0} WHERE "), {texto(tabela)});
    if (sql.isEmpty() || condicoes.contains(QString())) return nullptr;
    auto q = std::make_unique<importacao::InstrucaoSqlite>(db, sql + condicoes.join(QStringLiteral(" AND ")) + QStringLiteral(" LIMIT 1"));
    return q->preparada() ? std::move(q) : nullptr;
}

} // namespace

const QList<Passo> &passos()
{
    static const QList<Passo> lista = montaPassos();
    return lista;
}

const Passo *passo(const QString &numero)
{
    for (const Passo &p : passos())
        if (p.numero == numero) return &p;
    return nullptr;
}

QString pergunta(const Passo &p)
{
    return QStringLiteral("Existem dados cadastrados no Anexo ") + p.anexo + u'.' +
           (p.tipo == Tipo::Adiciona ? QStringLiteral("Todos os registros serão adcionados. Continua?")
                                     : QStringLiteral("Todos os registros serão excluidos. Continua?"));
}

std::optional<bool> temLinhas(const QSqlDatabase &db, std::string_view nome, Filtro filtro)
{
    if (!tabela(nome)) return std::nullopt;
    const Condicao w = condicao(filtro);
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT 1 FROM main.{0}") + w.sql() + QStringLiteral(" LIMIT 1"), {texto(nome)}));
    if (!q.execList(w.valores)) return std::nullopt;
    return q.next();
}

QList<importacao::Tabela> tabelasLidas(const Passo &p)
{
    QList<importacao::Tabela> l;
    QList<std::string_view> vistas;
    for (const Copia &c : p.copias) {
        if (vistas.contains(c.tabela)) continue;
        vistas << c.tabela;
        l << tabelaLida(p, c.tabela);
    }
    return l;
}

bool examina(importacao::OutroBanco &anterior, const Passo &p) { return anterior.examina(tabelasLidas(p)); }

QString nomeLog(const QString &periodo) { return QStringLiteral("MI") + periodo.mid(4, 2) + periodo.left(4) + QStringLiteral(".LOG"); }

Resultado executa(importacao::OutroBanco &anterior, const Passo &p, Variante variante, importacao::LogRecusas *log)
{
    Resultado r;
    const QSqlDatabase db = anterior.db();
    // A failure of the previous year's file (or the user's cancel) in its own words; one of the
    // body's database in Err()'s.
    const auto doArquivo = [&] {
        r.cancelado = anterior.cancelado();
        return falha(&r, anterior.mensagem());
    };
    const auto doOrgao = [&] {
        if (anterior.cancelado()) return doArquivo();
        return falha(&r, Err().description);
    };
    const auto passo = [&]() -> bool {
        if (!examina(anterior, p)) return doArquivo();
        const BulkWriteCache cache(db, kCacheMigracao);
        Transaction t(db);
        if (!t.started()) return doOrgao();
        if (p.tipo == Tipo::Substitui) {
            QList<std::string_view> excluidas;
            for (const Copia &c : p.copias) {
                if (excluidas.contains(c.tabela)) continue;
                excluidas << c.tabela;
                const Condicao w = condicao(p.exclui);
                SqlQuery q(db, withIdentifiers(QStringLiteral("DELETE FROM main.{0}") + w.sql(), {texto(c.tabela)}));
                if (!q.execList(w.valores)) return doOrgao();
                r.excluidas += q.rowsAffected();
            }
        }
        // Where the payments and annulments of annex XIV the step adds begin.
        const bool comTotais = std::any_of(p.copias.cbegin(), p.copias.cend(), [](const Copia &c) {
            return std::any_of(std::begin(kTabelasDeTotais), std::end(kTabelasDeTotais),
                               [&c](const TabelaDeTotais &t) { return t.tabela == c.tabela; });
        });
        std::optional<std::pair<qint64, qint64>> marcas;
        if (comTotais && !(marcas = importacao::TotaisEmpenhos::ultimasLinhas(db))) return doOrgao();
        for (const Copia &c : p.copias) {
            if (c.variante != Variante::Todas && c.variante != variante) continue;
            const importacao::Tabela lida = tabelaLida(p, c.tabela);
            ResultadoCopia rc;
            rc.tabela = lida.nome;
            QString sql;
            QList<Valor> regras;
            if (!insercao(c, lida, &sql, &regras)) return doOrgao();
            const Condicao w = condicao(c.filtro);
            // First the whole copy in one statement, each row checked as it is read; a row that
            // has a fault, or is to be read otherwise, leaves it to the copy one row at a time.
            QStringList expressoes;
            QVariantList fixos;
            for (const Valor &v : std::as_const(regras)) {
                expressoes << (v.origem >= 0 ? sqlColumnName(lida.colunas[v.origem]) : QStringLiteral("?"));
                if (v.origem < 0) fixos << v.fixo;
            }
            const auto direta = anterior.copiaDireta(lida, expressoes, fixos, w.expressao, w.valores);
            if (direta.fim == importacao::OutroBanco::CopiaDireta::Fim::Cancelada) return doArquivo();
            if (direta.fim == importacao::OutroBanco::CopiaDireta::Fim::Falhou) return doOrgao();
            if (direta.fim == importacao::OutroBanco::CopiaDireta::Fim::Feita) {
                rc.encontradas = int(direta.lidas);
                rc.copiadas = int(direta.copiadas);
                r.copias << rc;
                continue;
            }
            // Each row's values are bound where the reader holds them, through SQLite's own
            // interface: no value becomes a QVariant on its way from one file to the other.
            importacao::InstrucaoSqlite grava(db, sql);
            if (!grava.preparada()) return doOrgao();
            for (qsizetype i = 0; i < regras.size(); ++i)
                if (regras[i].origem < 0 && !grava.vincula(int(i) + 1, regras[i].fixo)) return doOrgao();
            importacao::LinhasOutroBanco linhas = anterior.linhas(lida, w.sql(), w.valores);
            // A row left out whose key a row this copy added holds repeats a key of the file.
            std::unique_ptr<importacao::InstrucaoSqlite> repetida;
            const std::optional<qint64> marca = ultimaLinha(db, c.tabela);
            if (!marca) return doOrgao();
            if (!linhas.falhou() && !(repetida = buscaDeChave(db, c.tabela, linhas.colunas()))) return doOrgao();
            while (linhas.proxima()) {
                ++rc.encontradas;
                if (!linhas.defeitos().isEmpty()) {
                    ++rc.recusadas;
                    for (const QString &d : linhas.defeitos()) *log->linhas() << LinhaLog(linhas.onde(), d);
                    log->depoisDaLinha(true);
                    continue;
                }
                // The row rolled forward: each column from the row's own or a fixed value.
                for (qsizetype i = 0; i < regras.size(); ++i)
                    if (regras[i].origem >= 0 && !linhas.vincula(grava.stmt(), int(i) + 1, regras[i].origem)) {
                        grava.falha();
                        return doOrgao();
                    }
                if (!grava.executa()) return doOrgao();
                const int gravadas = grava.alteradas();
                rc.copiadas += gravadas;
                if (gravadas > 0 || !repetida) continue;
                // The key as the row was written: each key column from the row or a fixed value.
                bool vinculada = repetida->vincula(1, *marca);
                int parametro = 2;
                for (qsizetype k = 0; vinculada && k < linhas.colunas().size(); ++k) {
                    if (linhas.colunas()[k].chave == 0) continue;
                    vinculada = regras[k].origem >= 0 ? linhas.vincula(repetida->stmt(), parametro++, regras[k].origem)
                                                      : repetida->vincula(parametro++, regras[k].fixo);
                }
                if (!vinculada) {
                    repetida->falha();
                    return doOrgao();
                }
                const std::optional<bool> achou = repetida->achou();
                if (!achou) return doOrgao();
                if (!*achou) continue;
                ++rc.recusadas;
                *log->linhas() << LinhaLog(linhas.onde(), kChaveRepetida);
                log->depoisDaLinha(true);
            }
            if (linhas.falhou()) return doArquivo();
            r.copias << rc;
        }
        if (marcas && !recusaTotaisForaDaFaixa(anterior, p, *marcas, &r.copias, log)) return doOrgao();
        anterior.semCancelar();
        const bool gravado = t.commit();
        anterior.permiteCancelar();
        return gravado || doOrgao();
    };
    const qint64 recusadasAntes = log->recusadas();
    r.ok = passo();
    r.recusadas = int(log->recusadas() - recusadasAntes);
    return r;
}

} // namespace kova::migracao
