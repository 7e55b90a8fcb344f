/*
 * Copies the previous year's body key row and latest responsible persons into the body's database.
 * `importa` opens the other file through `OutroBanco` and reads its key row. It checks that the
 * row names the current body and that the key table and the three person tables are there, before
 * writing anything. Inside one `Transaction` it then replaces the key row, and for each entry of
 * `kPassos`, in order, the person's row for the current period. The helpers `confereDigitos` and
 * `motivos` gather and format the reasons a row is left out, and `tabelaDe` and `insercao` give
 * each step its table and INSERT statement.
 */
#include "ConfiguracaoAnoAnterior.h"

#include "Database.h"
#include "OutroBanco.h"
#include "Periodo.h"
#include "Responsaveis.h"
#include "Versao.h"

namespace kova {

namespace configuracaoanterior {

namespace {

using importacao::LinhasOutroBanco;
using importacao::OutroBanco;
using importacao::Tabela;

// A CNPJ or a CPF is stored as its digits.
void confereDigitos(const LinhasOutroBanco &linha, const QString &coluna, QStringList *defeitos)
{
    // The column is found by name, ignoring case, and only the first match is checked; a name not
    // among the reader's columns adds no fault.
    for (qsizetype c = 0; c < linha.colunas().size(); ++c) {
        if (linha.colunas()[c].nome.compare(coluna, Qt::CaseInsensitive) != 0) continue;
        const QVariant &v = linha.valores().at(c);
        // A null value is not a fault.
        if (v.isNull()) return;
        const QString t = v.toString();
        // The value must be stored as text and made only of the digits 0 to 9. A value read as an
        // integer counts as a fault even when it prints as digits, and "12.345" fails on its dot.
        const bool digitos = v.typeId() == QMetaType::QString &&
                             std::all_of(t.cbegin(), t.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
        // The reason names the column and the value as `valorParaLog` renders it, and goes on the
        // row's list of faults.
        if (!digitos) *defeitos << coluna + QStringLiteral(" não é um número (") + importacao::valorParaLog(v) + QStringLiteral(").");
        return;
    }
}

// The reasons a row was not imported, each on a line of its own under the report's line.
QString motivos(const QStringList &defeitos) { return QStringLiteral("\n    ") + defeitos.join(QStringLiteral("\n    ")); }

// One responsible person's step: `r` picks the table and columns, `rotulo` labels the table, and
// the other three strings are the report lines for imported, refused and absent rows.
struct PassoResponsavel {
    Responsavel r;
    const char *rotulo;
    const char *importado;
    const char *recusado;
    const char *ausente;
};
// In the order of the report.
const PassoResponsavel kPassos[] = {
    {Responsavel::Contabilidade, "Responsável pela Contabilidade", "Dados do Responsável pela Contabilidade Importados com Sucesso.",
     "Dados do Responsável pela Contabilidade não importados:", "Dados do Responsável pela Contabilidade não encontrados."},
    {Responsavel::Informacao, "Responsável pela Informação", "Dados Responsável pela Informação Importados com Sucesso.",
     "Dados Responsável pela Informação não importados:", "Dados Responsável pela Informação não encontrados."},
    {Responsavel::Preenchimento, "Responsável pelo Preenchimento", "Dados do Responsável Preenchimento Importados com Sucesso.",
     "Dados do Responsável Preenchimento não importados:", "Dados do Responsável Preenchimento não encontrados."}};

// The step's table, labelled as its caption followed by the table's name in brackets; it has no
// column captions.
Tabela tabelaDe(const PassoResponsavel &p)
{
    const QString nome = tabelaResponsavel(p.r);
    return Tabela{nome, colunasResponsavel(p.r), QString::fromUtf8(p.rotulo) + QStringLiteral(" (") + nome + u')', {}};
}

// "INSERT INTO main.<table> (<columns>) VALUES (?, ...)".
QString insercao(const QString &tabela, const QStringList &colunas)
{
    // One "?" per column. For columns {A, B} this gives "INSERT INTO main.T (A, B) VALUES (?,?)".
    return withIdentifiers(QStringLiteral("INSERT INTO main.{0} ({1}) VALUES ({2})"),
                           {tabela, colunas.join(QStringLiteral(", ")), QStringList(colunas.size(), QStringLiteral("?")).join(u',')});
}

} // namespace

Resultado importa(const QSqlDatabase &db, const QString &caminho, const QString &orgao, const QString &periodo,
                  const QStringList &colunasChave)
{
    Resultado r;
    // Every early end goes through here and clears the report, so a failed import returns no
    // partial report lines, only its end and message.
    const auto fim = [&r](Resultado::Fim f, const QString &mensagem = QString()) {
        r.fim = f;
        r.mensagem = mensagem;
        r.relatorio.clear();
        return r;
    };
    OutroBanco banco(db, caminho, QStringLiteral("KOVA 2003"));
    // A database of the program holds the key table and the three persons with their columns.
    const Tabela chave{QStringLiteral("tabChave"), QStringList{QStringLiteral("Codigo_tabOrgaos")} + colunasChave,
                       QStringLiteral("Registro do Órgão"), {}};
    // The key table comes first and the three persons follow, so `examina` checks all four tables
    // before anything is written.
    QList<Tabela> tabelas{chave};
    for (const PassoResponsavel &p : kPassos) tabelas << tabelaDe(p);
    // The key row is read only from an opened file, so a file that did not open and a failed key
    // read both end as `Recusado` with the reader's message.
    const auto codigo = banco.aberto() ? banco.chave() : std::nullopt;
    if (!codigo || !banco.examina(tabelas)) return fim(Resultado::Fim::Recusado, banco.mensagem());
    if (!codigo->existe) return fim(Resultado::Fim::SemOrgao);
    if (codigo->orgao.trimmed() != orgao.trimmed()) return fim(Resultado::Fim::OutroOrgao);
    // The period is checked after the file, so a wrong file is reported even when no bimester is
    // open.
    if (periodo.isEmpty()) return fim(Resultado::Fim::SemBimestre);

    // Reading the file failed (its words), or the body's database did (Err()'s).
    const auto doArquivo = [&] { return fim(Resultado::Fim::FalhaArquivo, banco.mensagem()); };
    const auto doOrgao = [&] { return fim(Resultado::Fim::FalhaOrgao); };
    const QString codigoOrgao = orgao.trimmed();
    // Every write happens after this point; any `doOrgao` or `doArquivo` return leaves before
    // `commit`.
    Transaction t(db);
    if (!t.started()) return doOrgao();
    {
        LinhasOutroBanco linha = banco.linhas(chave, QStringLiteral(" WHERE Codigo_tabOrgaos = ?"), {codigoOrgao}, QStringLiteral(" LIMIT 1"));
        if (linha.proxima()) {
            // The reader's own faults, plus the CGC column's, decide whether the key row is
            // copied.
            QStringList defeitos = linha.defeitos();
            confereDigitos(linha, QStringLiteral("CGC"), &defeitos);
            if (!defeitos.isEmpty()) {
                r.relatorio << QStringLiteral("Dados do Órgão não importados:") + motivos(defeitos);
            } else {
                // The key row takes this program's version and revision.
                QVariantList valores{codigoOrgao, QString::fromLatin1(kVersao), QString::fromLatin1(kRevisaoTexto)};
                // The reader's first column is `Codigo_tabOrgaos`, which is replaced by the
                // trimmed body code. With `colunasChave` {A, B}, the values are {code, version,
                // revision, A, B}, matching the INSERT's columns in order.
                valores << linha.valores().mid(1);
                // Deleting first makes the insert replace the body's key row rather than add a
                // second one.
                if (!execSql(db, QStringLiteral("DELETE FROM main.tabChave WHERE Codigo_tabOrgaos = ?"), {codigoOrgao}) ||
                    !SqlQuery(db, insercao(QStringLiteral("tabChave"),
                                           QStringList{QStringLiteral("Codigo_tabOrgaos"), QStringLiteral("VersaoAtualAplicativo"),
                                                       QStringLiteral("RevisaoAtual")} +
                                               colunasChave))
                         .execList(valores))
                    return doOrgao();
                r.relatorio << QStringLiteral("Dados do Órgão Importados com Sucesso.");
            }
        } else if (linha.falhou()) {
            return doArquivo();
        } else {
            r.relatorio << QStringLiteral("Dados do Órgão não encontrados .");
        }
    }
    for (const PassoResponsavel &p : kPassos) {
        const Tabela tabela = tabelaDe(p);
        // The latest row of the previous year.
        LinhasOutroBanco linha = banco.linhas(tabela, QStringLiteral(" WHERE substr(BimReferencia, 1, 4) = ?"),
                                              {QString::fromLatin1(kAnoAnterior)}, QStringLiteral(" ORDER BY BimReferencia DESC LIMIT 1"));
        if (!linha.proxima()) {
            if (linha.falhou()) return doArquivo();
            r.relatorio << QString::fromUtf8(p.ausente);
            continue;
        }
        QStringList defeitos = linha.defeitos();
        confereDigitos(linha, QStringLiteral("CPF"), &defeitos);
        if (!defeitos.isEmpty()) {
            r.relatorio << QString::fromUtf8(p.recusado) + motivos(defeitos);
            continue;
        }
        // The row becomes the current bimester's.
        QVariantList valores = linha.valores();
        // The row's first value is overwritten with `periodo`. The delete below clears whatever
        // row is already under `periodo`, so each step leaves one row for the period.
        valores[0] = periodo;
        if (!execSql(db, withIdentifiers(QStringLiteral("DELETE FROM main.{0} WHERE BimReferencia = ?"), {tabela.nome}), {periodo}) ||
            !SqlQuery(db, insercao(tabela.nome, tabela.colunas)).execList(valores))
            return doOrgao();
        r.relatorio << QString::fromUtf8(p.importado);
    }
    // A failed commit also ends as `FalhaOrgao`.
    if (!t.commit()) return doOrgao();
    // Here the report holds one line for the body and one for each of the three persons.
    r.fim = Resultado::Fim::Importado;
    return r;
}

} // namespace configuracaoanterior

} // namespace kova
