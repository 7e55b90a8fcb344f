/*
 * Checks one bimester's data before it is exported and adds every problem found to a list owned by
 * the caller. criticaTudo runs CriticaAnexo for each slot from 1 to 28 that the caller marks as
 * due, and then checks the responsible people and the body's CGC. For each slot, CriticaAnexo
 * resets the problem counter and the error state. It then runs either the shared table-driven
 * check (for the slots in kFamilias) or a dedicated method, followed by the check of the summary
 * sums. When a query fails, the slot gets a blocking problem that carries the error text. Most
 * checks first count rows that point at unknown records and report an annex with no rows for the
 * bimester only when they counted none.
 */
#include "Criticas.h"
#include "Exportacao.h"

#include "Relatorios.h"
#include "Resumo.h"

#include "Anexo22aDados.h"
#include "Empenhos.h"
#include "ReceitaCorrenteLiquida.h"
#include "Database.h"
#include "Money.h"
#include "Rotinas.h"
#include "SqlSum.h"
#include "State.h"

#include <QMap>
#include <QSqlError>

#include <iterator>

namespace kova {

namespace {

// Problem texts shared by many checks: the solution given for rows under invalid lines, the
// description and solution for an annex with no rows, and the question that prossegue adds under
// its first line.
const QString kExcluirCampo = QStringLiteral("Excluir o(s) registro(s) com este campo.");
const QString kNaoInformado = QStringLiteral("Movimento do Anexo não informado.");
const QString kDigitarAnexo = QStringLiteral("Digitar informações do Anexo.");
const QString kPergunta = QStringLiteral("Deseja prosseguir com a geração dos dados ?");

// The fixed statements share one check: rows under lines missing from the catalogue, then the
// presence of the bimester's rows. Slots 15 and 23 also compare the net current revenue that
// they store with annex III's.
struct Familia {
    // The slot number, as indexed in the caller's obrigatorio array. From 23 on, it no longer
    // matches the table's number: slot 23 reads tabAnexo22b, and the dedicated slot 24 reads the
    // tabAnexo23 tables.
    int slot;
    const char *tabela;
    // The column is checked with NOT IN against colunaCatalogo of the catalogo table.
    const char *coluna;        // compared with the catalogue
    const char *catalogo;
    const char *colunaCatalogo;
    const char *rotulo;
    const char *descricao;     // of a row under an invalid line
    const char *rclColuna;     // column holding the stored net current revenue (slots 15, 23)
    // The Campo value of the row that holds the stored revenue: 13 for slot 15 and 1 for slot 23.
    int rclCampo;
    const char *rclRotulo;
    const char *rclSolucao;
};

// kEsfera is used only by slot 20, whose column holds a code rather than a line.
constexpr const char *kCampo = " - Foi digitado um movimento para um campo inválido.";
constexpr const char *kEsfera = " - Foi digitado um movimento para uma esfera inválida.";

// Slots missing from this table (1, 2, 9, 13, 14, 21, 22 and 24 to 28) have their own methods in
// CriticaAnexo's switch.
constexpr Familia kFamilias[] = {
    {3, "tabAnexo03Movimento", "campo", "tabAnexo03Campos", "campo", "III - Rec. Corrente Líquida", kCampo, nullptr, 0, nullptr, nullptr},
    {4, "tabAnexo04Movimento", "Campo", "tabAnexo04Campos", "campo", "IV - Rec. e Desp. Previdenciárias", kCampo, nullptr, 0, nullptr, nullptr},
    {5, "tabAnexo05Movimento", "Campo", "tabAnexo05Campos", "campo", "V - Resultado Nominal", kCampo, nullptr, 0, nullptr, nullptr},
    {6, "tabAnexo06Movimento", "Campo", "tabAnexo06Campos", "campo", "VI - Resultado Primário", kCampo, nullptr, 0, nullptr, nullptr},
    {7, "tabAnexo07Movimento", "Codigo_Poder", "tabAnexo07Poderes", "codigo", "VII - Restos a Pagar p/ Poder", kCampo, nullptr, 0, nullptr, nullptr},
    {8, "tabAnexo08Movimento", "Campo", "tabAnexo08Campos", "campo", "VIII - Despesa de Capital", kCampo, nullptr, 0, nullptr, nullptr},
    {10, "tabAnexo10Movimento", "Campo", "tabAnexo10Campos", "campo", "X - Alienação de Ativos", kCampo, nullptr, 0, nullptr, nullptr},
    {11, "tabAnexo11Movimento", "Campo", "tabAnexo11Campos", "campo", "XI - Rec. e Desp. com MDE", kCampo, nullptr, 0, nullptr, nullptr},
    {12, "tabAnexo12Movimento", "Campo", "tabAnexo12Campos", "campo", "XII - Receita de Impostos", kCampo, nullptr, 0, nullptr, nullptr},
    {15, "tabAnexo15Movimento", "Campo", "tabAnexo15Campos", "campo", "XV - Despesa com Pessoal", kCampo, "Ult12Mes", 13,
     "XV - Despesa com Pessoal / III - RCL", "Atualizar valor da RCL no Anexo XV."},
    {16, "tabAnexo16Movimento", "Campo", "tabAnexo16Campos", "campo", "XVI - Dívida Cons. Líquida", kCampo, nullptr, 0, nullptr, nullptr},
    {17, "tabAnexo17Movimento", "Campo", "tabAnexo17Campos", "campo", "XVII - Garantias", kCampo, nullptr, 0, nullptr, nullptr},
    {18, "tabAnexo18Movimento", "Campo", "tabAnexo18Campos", "campo", "XVIII - Operações de Crédito", kCampo, nullptr, 0, nullptr, nullptr},
    {19, "tabAnexo19Movimento", "Campo", "tabAnexo19Campos", "campo", "XIX - Disponibilidade de Caixa", kCampo, nullptr, 0, nullptr, nullptr},
    {20, "tabAnexo20Movimento", "Codigo_Adm", "tabAnexo20Adm", "Codigo", "XX - Dem.Restos a Pagar", kEsfera, nullptr, 0, nullptr, nullptr},
    {23, "tabAnexo22bMovimento", "Campo", "tabAnexo22bCampos", "campo", "XXII - Limites", kCampo, "Valor", 1,
     "XXII - Limites / III - RCL", "Atualizar valor da RCL no Anexo XXII."},
};

// A linear search, which returns nullptr for a slot with a dedicated method. CriticaAnexo chooses
// its path by this result.
const Familia *familia(int slot)
{
    for (const Familia &f : kFamilias)
        if (f.slot == slot) return &f;
    return nullptr;
}

// Label of the blocking row added when a slot's check cannot run.
QString rotuloAnexo(int slot)
{
    if (const Familia *f = familia(slot)) return QString::fromUtf8(f->rotulo);
    switch (slot) {
    case 1: return QStringLiteral("I - Receita / Despesa");
    case 2: return QStringLiteral("II - Desp. por Função");
    case 9: return QStringLiteral("IX - Regime de Previdência");
    case 13: return QStringLiteral("XIII - Licitações");
    case 14: return QStringLiteral("XIV - Empenhos");
    case 21: return QStringLiteral("XXI - Convênios");
    case 22: return QStringLiteral("XXII - RREO");
    case 24: return QStringLiteral("XXIII - Obras e Serviços");
    case 25: return QStringLiteral("XXIV - Desp. Legislativo");
    case 26: return QStringLiteral("XXV - Sup. Fundos");
    case 27: return QStringLiteral("XXVI - Cadastro de Contas Correntes");
    case 28: return QStringLiteral("XXVII - Informações do FUNDEF");
    }
    // Any other number is padded to two digits: 30 gives "Anexo 30" and 0 gives "Anexo 00".
    return QStringLiteral("Anexo %1").arg(slot, 2, 10, QLatin1Char('0'));
}

// A process number "contains" the searched one: its trimmed text, or "XYZ" when it has none.
// A process of that very number (its index, in the column's NOCASE, which folds the letters as
// upper() does) contains it; only a number not stored as such is searched inside every number.
// The column holding the process number: a commitment's or a contract's (a fixed list).
QString semLicitacao(bool doContrato)
{
    // The expression is true (1) when no bid process is found. Take a commitment whose process is
    // " 12/2004 ": it is trimmed to "12/2004" and gives 0 when a bid of exactly that number
    // exists. Otherwise it gives 0 when a number such as "PROC 12/2004-A" contains it, and 1 when
    // none does. A blank or null process becomes 'XYZ' and so is listed unless some bid number
    // contains XYZ.
    const QString c = doContrato ? QStringLiteral("c.ProcessoLicitacao") : QStringLiteral("e.Processo_Licitacao");
    const QString numero = QStringLiteral("COALESCE(NULLIF(trim(") + c + QStringLiteral("), ''), 'XYZ')");
    return QStringLiteral("CASE WHEN EXISTS (SELECT 1 FROM tabAnexo13Movimento l WHERE l.Numero_Processo = ") + numero +
           QStringLiteral(") THEN 0 ELSE NOT EXISTS (SELECT 1 FROM tabAnexo13Movimento l WHERE instr(upper(l.Numero_Processo), upper(") +
           numero + QStringLiteral(")) > 0) END");
}

} // namespace

// When codigoOrgao is empty, the body in use is taken from gCodigoOrgao. The problem list is
// written through the pointer on every check, so it must stay valid for as long as this object is
// used.
Criticas::Criticas(const QSqlDatabase &db, const QString &bimReferencia, ListaProblemas *problemas, const QString &codigoOrgao,
                   Pergunta pergunta)
    : m_db(db), m_bim(bimReferencia), m_orgao(codigoOrgao.isEmpty() ? gCodigoOrgao : codigoOrgao), m_problemas(problemas),
      m_pergunta(std::move(pergunta))
{
}

QString Criticas::textoErro(int slot) { return QStringLiteral("Erro ao Criticar Anexo ") + numeroAnexo(slot); }

void Criticas::adiciona(const QString &anexo, const QString &descricao, const QString &solucao)
{
    m_problemas->append({anexo, descricao, solucao});
}

// Counted problems tell a check that rows were found, and the presence check is then skipped.
// adiciona alone records a problem without that effect.
void Criticas::conta(const QString &anexo, const QString &descricao, const QString &solucao)
{
    ++m_contador;
    adiciona(anexo, descricao, solucao);
}

// Gives false when the SQL is empty (withIdentifiers refused a name), when the query fails to run,
// or when an error stops the row loop. The loop ends when next() fails, so an error raised while
// reading rows is only seen after the loop, and Db::setFailure then fills Err().
bool Criticas::linhas(const QString &sql, const QVariantList &valores, const std::function<void(SqlQuery &)> &cadaLinha)
{
    if (sql.isEmpty()) return false; // a name refused by withIdentifiers (Err() filled)
    SqlQuery q(m_db, sql);
    if (!q.execList(valores)) return false;
    while (q.next()) cadaLinha(q);
    if (q.raw().lastError().isValid()) {
        Db::setFailure(q.raw().lastError(), q.raw().driver());
        return false;
    }
    return true;
}

// ok must point to a valid bool. The result is true when at least one row comes back; callers add
// LIMIT 1, so reading stops there.
bool Criticas::existe(const QString &sql, std::initializer_list<QVariant> valores, bool *ok)
{
    bool achou = false;
    *ok = linhas(sql, valores, [&](SqlQuery &) { achou = true; });
    return achou;
}

// Without a question callback the answer is always no, so the problem is recorded. For example,
// slot 9 asks "Movimento não encontrado para o Anexo 09." followed by a line break and kPergunta;
// answering yes records nothing.
bool Criticas::prossegue(const QString &primeiraLinha) const
{
    return m_pergunta && m_pergunta(primeiraLinha + u'\n' + kPergunta);
}

// Gives false only when the query fails. With an empty question, an annex with no rows for the
// bimester always adds the problem.
bool Criticas::semMovimento(const QString &tabela, const QString &pergunta, const QString &anexo,
                            const QString &descricao, const QString &solucao)
{
    bool ok = false;
    const bool tem =
        existe(withIdentifiers(QStringLiteral("SELECT 1 FROM {0} WHERE BimReferencia = ? LIMIT 1"), {tabela}), {m_bim}, &ok);
    if (!ok) return false;
    if (!tem && (pergunta.isEmpty() || !prossegue(pergunta))) adiciona(anexo, descricao, solucao);
    return true;
}

// obrigatorio is read at indexes 1 to 28, so it needs at least 29 entries. The flag for slot 3 is
// set before the loop because it decides whether slots 15 and 23 compare their stored revenue with
// annex III.
void Criticas::criticaTudo(const int *obrigatorio)
{
    m_anexo03Devido = obrigatorio[3] != 0;
    for (int slot = 1; slot <= 28; ++slot)
        if (obrigatorio[slot]) CriticaAnexo(slot);
    CriticaResponsavel();
}

void Criticas::CriticaAnexo(int slot)
{
    // The reset keeps one slot's counted problems and error text from reaching the next slot, so
    // Err().description on failure describes this slot's own query.
    m_contador = 0;
    Err().clear();
    bool ok = false;
    if (familia(slot)) {
        ok = criticaFamilia(slot);
    } else {
        switch (slot) {
        case 1: ok = CriticaAnexo01(); break;
        case 2: ok = CriticaAnexo02(); break;
        case 9: ok = CriticaAnexo09(); break;
        case 13: ok = CriticaAnexo13(); break;
        case 14: ok = CriticaAnexo14(); break;
        case 21: ok = CriticaAnexo21(); break;
        case 22: ok = CriticaAnexo22(); break;
        case 24: ok = CriticaAnexo24(); break;
        case 25: ok = CriticaAnexo25(); break;
        case 26: ok = CriticaAnexo26(); break;
        case 27: ok = CriticaAnexo27(); break;
        case 28: ok = CriticaAnexo28(); break;
        // An unknown slot adds nothing, and its summary sums are not checked either.
        default: return;
        }
    }
    // The summary sums are checked only when the slot's own check ran without a failure.
    ok = ok && criticaSomasDoResumo(slot);
    if (!ok) {
        // The failure is kept for the caller, and the slot also gets a problem that names it, so
        // the failed check shows up in the problem list.
        falhou(textoErro(slot));
        adiciona(rotuloAnexo(slot), QStringLiteral("Não foi possível verificar o anexo: ") + Err().description,
                 QStringLiteral("Corrigir a causa do erro e gerar o arquivo novamente."));
    }
}

void Criticas::CriticaResponsavel()
{
    Err().clear();
    if (!criticaResponsavel()) {
        falhou(QStringLiteral("Erro ao Criticar Responsável."));
        adiciona(QStringLiteral("Órgão"), QStringLiteral("Não foi possível verificar os responsáveis: ") + Err().description,
                 QStringLiteral("Retornar à tela de Configuração do Sistema."));
    }
}

void Criticas::falhou(const QString &texto) { m_falhas.append({texto, Err()}); }

// Each figure that cannot be summed within range adds one problem. somaForaDaFaixa drops a problem
// that is already listed, so a figure reported earlier by CriticaAnexo02 is not listed twice.
bool Criticas::criticaSomasDoResumo(int slot)
{
    QList<FiguraResumo> figuras;
    if (!FigurasDoAnexo(m_db, m_bim, slot, &figuras)) return false;
    for (qsizetype i = 0; i < figuras.size(); ++i) {
        if (figuras[i].valida) continue;
        // Annex I gives two figures, its revenue and its expense, each under its own label.
        const QString rotulo = slot != 1 ? rotuloAnexo(slot) : i == 0 ? QStringLiteral("I - Receita") : QStringLiteral("I - Despesa");
        somaForaDaFaixa(rotulo, slot);
    }
    return true;
}

bool Criticas::criticaFamilia(int slot)
{
    const Familia &f = *familia(slot);
    const QString tabela = QString::fromLatin1(f.tabela);
    const QString rotulo = QString::fromUtf8(f.rotulo);
    const bool anexo03 = slot == 3;
    // Characters 5 and 6 of the period key, which build the key of annex III's total for the
    // bimester.
    const QString bb = m_bim.mid(4, 2);

    // Rows under lines (or codes) that the catalogue does not have; annex III over every month.
    const QString invalidas = withIdentifiers(
        anexo03 ? QStringLiteral("SELECT {1} FROM {0} WHERE {1} NOT IN (SELECT {3} FROM {2})")
                : QStringLiteral("SELECT {1} FROM {0} WHERE BimReferencia = ? AND {1} NOT IN (SELECT {3} FROM {2})"),
        {tabela, QString::fromLatin1(f.coluna), QString::fromLatin1(f.catalogo), QString::fromLatin1(f.colunaCatalogo)});
    // One counted problem for each invalid row, holding the column's value, for example "Campo:
    // 99" followed by kCampo.
    const auto cadaInvalida = [&](SqlQuery &q) {
        conta(rotulo, QStringLiteral("Campo: ") + q.text(0) + QString::fromUtf8(f.descricao), kExcluirCampo);
    };
    // The annex III query has no period placeholder, so it is bound with no values.
    if (!(anexo03 ? linhas(invalidas, {}, cadaInvalida) : linhas(invalidas, {m_bim}, cadaInvalida))) return false;
    if (anexo03) {
        // A line whose twelve months leave the range of the amounts has no total (its window
        // shows it out of range and stores none): the annex is named.
        QVariantList meses;
        // The sum query binds twelve placeholders, so mesesAnexo03 must give twelve month keys.
        for (const QString &m : mesesAnexo03(m_bim)) meses << m;
        bool fora = false;
        const QString somas = QStringLiteral("SELECT ") + sqlSum(QStringLiteral("valor")) +
                              QStringLiteral(" FROM tabAnexo03Movimento WHERE AnoMes IN (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) GROUP BY campo");
        // One sum per line. A single flag gathers every line, so an annex with several
        // out-of-range lines gets only one problem.
        if (!linhas(somas, meses, [&fora](SqlQuery &q) { fora = fora || !readSqlSum(q.value(0)).isValid(); })) return false;
        if (fora) somaForaDaFaixa(rotulo, slot);
    }

    if (f.rclColuna) {
        bool ok = false;
        // The revenue is read before m_anexo03Devido is tested, so a failed read fails the slot
        // even when annex III is not due.
        const Money rcl = anexo03::receitaCorrenteLiquida(m_db, m_bim, &ok);
        if (!ok) return false;
        if (m_anexo03Devido) {
            const QString sql = withIdentifiers(QStringLiteral("SELECT {1} FROM {0} WHERE BimReferencia = ? AND Campo = ?"),
                                                {tabela, QString::fromLatin1(f.rclColuna)});
            // Each stored row for the bimester and the row's Campo is compared with the revenue
            // from annex III. An equal amount adds nothing; a different one adds a problem that
            // shows both amounts.
            const bool good = linhas(sql, {m_bim, f.rclCampo}, [&](SqlQuery &q) {
                const Money gravada = q.money(0);
                if (gravada == rcl) return;
                conta(QString::fromUtf8(f.rclRotulo),
                      QStringLiteral("Valor da RCL gravada (") + gravada.format(2, true) +
                          QStringLiteral(") não confere com o Anexo 3 (") + rcl.format(2, true) + QStringLiteral("). "),
                      QString::fromUtf8(f.rclSolucao));
            });
            if (!good) return false;
        }
    }

    // A counted problem already names this annex, so the presence check is not run.
    if (m_contador > 0) return true;
    if (!anexo03) return semMovimento(tabela, QString(), rotulo, kNaoInformado, kDigitarAnexo);
    // Annex III has no period column: the bimester's own rows, which its window writes under
    // TOTbb and under the bimester's two months 2bb-1 and 2bb of the period's year.
    bool ok = false;
    // value(0) and value(1) give an empty string if the list is shorter, and then only the total
    // key can match.
    const QStringList exportadas = ChavesAnexo03(m_bim); // the bimester's two months come first
    const bool tem = existe(QStringLiteral("SELECT 1 FROM tabAnexo03Movimento WHERE AnoMes IN (?, ?, ?) LIMIT 1"),
                            {anexo03::chaveTotal(bb), exportadas.value(0), exportadas.value(1)}, &ok);
    if (!ok) return false;
    if (!tem) adiciona(rotulo, kNaoInformado, kDigitarAnexo);
    return true;
}

bool Criticas::CriticaAnexo01()
{
    // The revenue table is checked first. A failure there stops the check before the expense table
    // is read; otherwise each table with no rows adds its own problem.
    return semMovimento(QStringLiteral("tabReceitaMovimento"), QString(), QStringLiteral("I - Receita"),
                        QStringLiteral("Movimento de Receita não informado."), QStringLiteral("Digitar informações de Receita do Anexo I.")) &&
           semMovimento(QStringLiteral("tabDespesaMovimento"), QString(), QStringLiteral("I - Despesa"),
                        QStringLiteral("Movimento não informado."), QStringLiteral("Digitar informações de Despesa do Anexo I."));
}

void Criticas::somaForaDaFaixa(const QString &anexo, int slot)
{
    // If kova::somaForaDaFaixa gives equal problems for the same label and slot, the expense
    // problem that CriticaAnexo02 adds for slot 1 is not added again by slot 1's summary check.
    const Problema p = kova::somaForaDaFaixa(anexo, slot);
    if (!m_problemas->contains(p)) m_problemas->append(p);
}

bool Criticas::CriticaAnexo02()
{
    // Both sums exist only when both tables have rows with amounts; an empty sum is not compared.
    // A sum that leaves the range of the amounts is the problem of its annex, and nothing is
    // compared.
    const auto soma = [this](const QString &tabela, bool *ok) {
        // A scalar sum over the bimester's rows, which is null when the table has no rows.
        return scalar(m_db,
                      withIdentifiers(QStringLiteral("SELECT ") + sqlSum(QStringLiteral("ValorLiqBimestre")) +
                                          QStringLiteral(" FROM {0} WHERE BimReferencia = ?"),
                                      {tabela}),
                      {m_bim}, ok);
    };
    bool ok = false;
    const QVariant funcao = soma(QStringLiteral("tabDespFuncMovimento"), &ok);
    if (!ok) return false;
    const QVariant despesa = soma(QStringLiteral("tabDespesaMovimento"), &ok);
    if (!ok) return false;
    const bool despesaForaDaFaixa = !readSqlSum(despesa).isValid(), funcaoForaDaFaixa = !readSqlSum(funcao).isValid();
    if (despesaForaDaFaixa) somaForaDaFaixa(QStringLiteral("I - Despesa"), 1);
    if (funcaoForaDaFaixa) somaForaDaFaixa(QStringLiteral("II - Desp. por Função"), 2);
    // A sum out of range stops the check: nothing is compared, and no presence check runs.
    if (despesaForaDaFaixa || funcaoForaDaFaixa) return true;
    // A null sum is never compared. For example, a function sum of 100 with no expense rows goes
    // on to the presence check of tabDespFuncMovimento.
    if (!funcao.isNull() && !despesa.isNull() && readSqlSum(funcao) != readSqlSum(despesa)) {
        adiciona(QStringLiteral("I - Despesa / II - Desp. por Função"),
                 QStringLiteral("Valor(es) do Anexo 2 não confere(m) com o(s) de Despesa."),
                 QStringLiteral("Consolidar dados de Despesa com o Anexo II."));
        return true;
    }
    // Reached when the two sums are equal or when one of them is null.
    return semMovimento(QStringLiteral("tabDespFuncMovimento"), QString(), QStringLiteral("II - Desp. por Função"),
                        kNaoInformado, kDigitarAnexo);
}

bool Criticas::CriticaAnexo09()
{
    return semMovimento(QStringLiteral("tabAnexo09Movimento"), QStringLiteral("Movimento não encontrado para o Anexo 09."),
                        QStringLiteral("IX - Regime de Previdência"), kNaoInformado, kDigitarAnexo);
}

bool Criticas::CriticaAnexo13()
{
    const QString naoCadastrada = QStringLiteral(" - Licitação não cadastrada");
    const QString cadastrar = QStringLiteral("Cadastrar a Licitação");
    // Amendments whose process has no bid in the same bimester; each one is counted.
    bool ok = linhas(QStringLiteral("SELECT a.Numero_Aditivo FROM tabAnexo13Aditivos a WHERE a.BimReferencia = ? "
                                    "AND NOT EXISTS (SELECT 1 FROM tabAnexo13Movimento m WHERE m.BimReferencia = a.BimReferencia "
                                    "AND m.Numero_Processo = a.Numero_Processo)"),
                     {m_bim}, [&](SqlQuery &q) {
                         conta(QStringLiteral("XIII - Aditivos"), QStringLiteral("Aditivo: ") + q.text(0) + naoCadastrada,
                               cadastrar);
                     });
    // Participants whose process has no bid in the same bimester; each one is counted by its CGC.
    ok = ok && linhas(QStringLiteral("SELECT i.CGC_Empresa_Participante FROM tabAnexo13ItensMovimento i WHERE i.BimReferencia = ? "
                                     "AND NOT EXISTS (SELECT 1 FROM tabAnexo13Movimento m WHERE m.BimReferencia = i.BimReferencia "
                                     "AND m.Numero_Processo = i.Numero_Processo)"),
                      {m_bim}, [&](SqlQuery &q) {
                          conta(QStringLiteral("XIII - Participantes"),
                                QStringLiteral("CGC Participante: ") + q.text(0) + naoCadastrada, cadastrar);
                      });
    if (!ok) return false;
    if (m_contador > 0) return true;
    return semMovimento(QStringLiteral("tabAnexo13Movimento"), QStringLiteral("Movimento não encontrado para o Anexo 13."),
                        QStringLiteral("XIII - Licitações"), QStringLiteral("Movimento do Anexo 13 não informado."),
                        QStringLiteral("Digitar informações do Anexo XIII."));
}

bool Criticas::CriticaAnexo14()
{
    const QString rotuloEmpenhos = QStringLiteral("XIV - Empenhos");
    // 1. Payments and annulments of every bimester above the committed amount (one grouped query).
    bool ok = false;
    // empenhosExcedidos sets ok, and a false value skips every later query through the ok &&
    // chain.
    for (const QString &numero : anexo14::empenhosExcedidos(m_db, m_bim, &ok))
        conta(QStringLiteral("XIV - Empenhos/Pagamentos/Anulações"),
              QStringLiteral("Empenho: ") + numero + QStringLiteral(" - Soma de pagamentos e anulações maior que o valor empenhado."),
              QStringLiteral("Corriga o valor empenhado ou o valor pago ou o valor anulado."));
    // 2. Commitments above R$ 8000,00 of elements that need a bid, with no bid process found.
    ok = ok && linhas(QStringLiteral("SELECT e.Numero_Empenho, e.Valor_Empenhado FROM tabAnexo14Movimento e "
                                     "WHERE e.BimReferencia = ? AND e.Valor_Empenhado > ? "
                                     "AND substr(e.Elemento_Despesa, 1, 2) NOT IN ('31', '32', '33', '36', '37', '38', '39') "
                                     "AND substr(e.Elemento_Despesa, 5, 2) NOT IN ('14', '51', '71', '77', '91') AND ") +
                          semLicitacao(false) +
                          QStringLiteral(" ORDER BY e.Numero_Empenho"),
                      {m_bim, Money::fromUnits(8000).toVariant()}, [&](SqlQuery &q) {
                          conta(QStringLiteral("XIII - Licitações / XIV - Empenhos"),
                                QStringLiteral("Empenho: ") + q.text(0) + QStringLiteral(" - Valor do empenho (") +
                                    q.money(1).format(2, true) +
                                    QStringLiteral(") maior que R$ 8000,00 s/ proc. de licitação"),
                                QStringLiteral("Verif. empenhos e cadastrar licitação destes."));
                      });
    // 3. Payments without an invoice number, over every bimester: read from the partial index of
    // such payments (the condition is the index's own), each joined to its commitment by key.
    ok = ok && linhas(QStringLiteral("SELECT e.Numero_Empenho FROM tabAnexo14Pagamentos p CROSS JOIN tabAnexo14Movimento e "
                                     "ON e.BimReferencia = p.BimReferencia AND e.Numero_Empenho = p.Numero_Empenho "
                                     "WHERE COALESCE(trim(p.Numero_Nota_Fiscal), '') = '' "
                                     "AND e.Elemento_Despesa NOT IN ('339014', '339033', '339047', '339013') "
                                     "AND substr(e.Elemento_Despesa, 5, 2) NOT IN ('14', '41') "
                                     "ORDER BY e.BimReferencia, e.Numero_Empenho"),
                      {}, [&](SqlQuery &q) {
                          conta(rotuloEmpenhos,
                                QStringLiteral("Empenho: ") + q.text(0) + QStringLiteral(" - Pagamento sem número de nota fiscal"),
                                QStringLiteral("Verif. pagamentos e registrar o nº da nota fiscal."));
                      });
    if (!ok) return false;
    if (m_contador > 0) return true;
    return semMovimento(QStringLiteral("tabAnexo14Movimento"), QStringLiteral("Movimento não encontrado para o Anexo 14."),
                        rotuloEmpenhos, kNaoInformado, kDigitarAnexo);
}

bool Criticas::CriticaAnexo21()
{
    const QString rotulo = QStringLiteral("XXI - Convênios");
    // An amendment is matched to a covenant by both process and element of expense in the same
    // bimester.
    const bool ok = linhas(QStringLiteral("SELECT a.Numero_Aditivo FROM tabAnexo21Aditivos a WHERE a.BimReferencia = ? "
                                          "AND NOT EXISTS (SELECT 1 FROM tabAnexo21Movimento m WHERE m.BimReferencia = a.BimReferencia "
                                          "AND m.Numero_Processo = a.Numero_Processo AND m.Elemento_Despesa = a.Elemento_Despesa)"),
                           {m_bim}, [&](SqlQuery &q) {
                               conta(rotulo, QStringLiteral("Número Aditivo: ") + q.text(0) + QStringLiteral(" - Convênio não cadastrado"),
                                     QStringLiteral("Cadastrar o convênio para o aditivo"));
                           });
    if (!ok) return false;
    if (m_contador > 0) return true;
    return semMovimento(QStringLiteral("tabAnexo21Movimento"), QStringLiteral("Movimento não encontrado para o Anexo 21."), rotulo,
                        QStringLiteral("Movimento do Anexo 21 não informado."), QStringLiteral("Digitar informações do Anexo."));
}

bool Criticas::CriticaAnexo22()
{
    const QString rotulo = QStringLiteral("XXII - RREO");
    bool ok = false;
    const bool tem = existe(QStringLiteral("SELECT 1 FROM tabAnexo22aMovimento WHERE BimReferencia = ? LIMIT 1"), {m_bim}, &ok);
    if (!ok) return false;
    // With no XXII-A rows for the bimester, only this problem is added and the comparison is
    // skipped.
    if (!tem) {
        adiciona(rotulo, kNaoInformado, kDigitarAnexo);
        return true;
    }
    // What XXII-A stored against what it gathers from the annexes now: one problem per annex
    // that changed since, with its first figure that differs (or one it cannot gather).
    const std::optional<QVector<anexo22a::Divergencia>> divergencias = anexo22a::divergencias(m_db, m_bim, m_orgao);
    // No value means the gathering failed, and the slot gets the blocking problem.
    if (!divergencias) return false;
    QMap<int, anexo22a::Divergencia> porAnexo;
    // The first difference of each annex is kept, unless a later one cannot be gathered while the
    // kept one can. For example, for annex 12 a valid difference followed by an out-of-range one
    // keeps the out-of-range one. QMap then lists the problems in annex order.
    for (const anexo22a::Divergencia &d : *divergencias)
        if (!porAnexo.contains(d.anexo) || (!d.atual.isValid() && porAnexo.value(d.anexo).atual.isValid()))
            porAnexo.insert(d.anexo, d);
    for (const anexo22a::Divergencia &d : std::as_const(porAnexo)) {
        // A figure that cannot be gathered (a sum out of range) is the source annex's problem:
        // saving XXII-A again would not mend it.
        if (!d.atual.isValid()) {
            somaForaDaFaixa(rotulo + QStringLiteral(" / ") + rotuloAnexo(d.anexo), d.anexo);
            continue;
        }
        // The problem shows both the stored amount and the amount gathered now.
        adiciona(rotulo + QStringLiteral(" / ") + rotuloAnexo(d.anexo),
                 QStringLiteral("Valor gravado (") + d.gravado.format(2, true) + QStringLiteral(") não confere com o Anexo ") +
                     QString::number(d.anexo) + QStringLiteral(" (") + d.atual.format(2, true) + QStringLiteral("). "),
                 QStringLiteral("Abrir e gravar novamente o Anexo XXIIA."));
    }
    return true;
}

bool Criticas::CriticaAnexo24()
{
    const QString naoCadastradaContratada = QStringLiteral(" - Cód. Contratada da Obra não cadastrado");
    const QString cadastrarContratada = QStringLiteral("Cadastrar a Contratada da Obra");
    // Contracted firms whose bid process semLicitacao cannot find.
    bool ok = linhas(QStringLiteral("SELECT c.ProcessoLicitacao FROM tabAnexo23Contratadas c WHERE c.BimReferencia = ? AND ") +
                         semLicitacao(true),
                     {m_bim}, [&](SqlQuery &q) {
                         conta(QStringLiteral("XXIII - Obras e Serviços/ XIII - Licitações"),
                               QStringLiteral("Processo ") + q.text(0) + QStringLiteral(": ") +
                                   QStringLiteral("Obra ou Serviço s/ proc. de licitação"),
                               QStringLiteral("Verif. obras e cadastrar licitação destes"));
                     });
    // Each of the next four checks counts rows of one table that have no parent row with the same
    // key in the same bimester: firms without a work, follow-ups and amendments without a firm,
    // and photos without a follow-up.
    ok = ok && linhas(QStringLiteral("SELECT c.CNPJ FROM tabAnexo23Contratadas c WHERE c.BimReferencia = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM tabAnexo23Obras o WHERE o.BimReferencia = c.BimReferencia AND o.idObra = c.idObra)"),
                      {m_bim}, [&](SqlQuery &q) {
                          conta(QStringLiteral("XXIII - Contratadas"),
                                QStringLiteral("CNPJ Empresa: ") + q.text(0) + QStringLiteral(" - Obra/Serviço não cadastrado"),
                                QStringLiteral("Cadastrar a Obra/Serviço"));
                      });
    ok = ok && linhas(QStringLiteral("SELECT a.SituacaoObra FROM tabAnexo23Acompanhamentos a WHERE a.BimReferencia = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM tabAnexo23Contratadas c WHERE c.BimReferencia = a.BimReferencia "
                                     "AND c.idServico = a.idServico)"),
                      {m_bim}, [&](SqlQuery &q) {
                          conta(QStringLiteral("XXIII - Acompanhamento do Serviço"),
                                QStringLiteral("Situacao da Obra: ") + q.text(0) + naoCadastradaContratada, cadastrarContratada);
                      });
    ok = ok && linhas(QStringLiteral("SELECT a.DataAditivo FROM tabAnexo23Aditivos a WHERE a.BimReferencia = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM tabAnexo23Contratadas c WHERE c.BimReferencia = a.BimReferencia "
                                     "AND c.idServico = a.idServico)"),
                      {m_bim}, [&](SqlQuery &q) {
                          // DataParaTela puts the stored date into screen form for the message.
                          conta(QStringLiteral("XXIII - Aditivos"),
                                QStringLiteral("Data Aditivo: ") + DataParaTela(q.value(0)) + naoCadastradaContratada,
                                cadastrarContratada);
                      });
    ok = ok && linhas(QStringLiteral("SELECT f.Descricao FROM tabAnexo23Fotos f WHERE f.BimReferencia = ? AND NOT EXISTS "
                                     "(SELECT 1 FROM tabAnexo23Acompanhamentos a WHERE a.BimReferencia = f.BimReferencia "
                                     "AND a.idAcompanhamento = f.idAcompanhamento)"),
                      {m_bim}, [&](SqlQuery &q) {
                          conta(QStringLiteral("XXIII - Acompanhamento do Serviço"),
                                QStringLiteral("Descrição da Foto: ") + q.text(0) + QStringLiteral(" - Acompanhamento não cadastrado"),
                                cadastrarContratada);
                      });
    if (!ok) return false;
    if (m_contador > 0) return true;
    return semMovimento(QStringLiteral("tabAnexo23Obras"), QStringLiteral("Movimento não encontrado para o Anexo 23."),
                        QStringLiteral("XXIII - Obras e Serviços"), QStringLiteral("Movimento do Anexo 23 não informado."),
                        QStringLiteral("Digitar informações do Anexo XXIII."));
}

bool Criticas::CriticaAnexo25()
{
    // Slot 25 reads tabAnexo24Movimento; the slots and the tables are numbered differently.
    return semMovimento(QStringLiteral("tabAnexo24Movimento"), QString(), QStringLiteral("XXIV - Desp. Legislativo"), kNaoInformado,
                        kDigitarAnexo);
}

bool Criticas::CriticaAnexo26()
{
    const QString digitar = QStringLiteral("Digitar informações do Anexo XXV.");
    // These problems go through adiciona and are not counted, so the presence check below always
    // runs after them.
    const bool ok = linhas(QStringLiteral("SELECT p.Numero_Processo, p.Seq FROM tabAnexo25PrestacaoContas p WHERE p.BimReferencia = ? "
                                          "AND NOT EXISTS (SELECT 1 FROM tabAnexo25Movimento m WHERE m.BimReferencia = p.BimReferencia "
                                          "AND m.Numero_Processo = p.Numero_Processo AND m.Elemento_Despesa = p.Elemento_Despesa)"),
                           {m_bim}, [&](SqlQuery &q) {
                               adiciona(QStringLiteral("XXV - Relação de Concessão/Prestação de Contas Suprimentos e Fundos"),
                                        QStringLiteral(": Número do Processo") + q.text(0) + QStringLiteral(" / Seq.:") + q.text(1) +
                                            QStringLiteral(" - Processo/Elemento de Despesa não cadastrado"),
                                        digitar);
                           });
    if (!ok) return false;
    return semMovimento(QStringLiteral("tabAnexo25Movimento"), QStringLiteral("Movimento não encontrado para o Anexo 25."),
                        QStringLiteral("XXV - Sup. Fundos"), QStringLiteral("Movimento do Anexo 25 não informado."), digitar);
}

bool Criticas::CriticaAnexo27()
{
    const QString rotulo = QStringLiteral("XXVI - Cadastro de Contas Correntes");
    bool algum = false;
    const bool ok = linhas(QStringLiteral("SELECT BimReferencia, Banco, Agencia, Conta_Corrente, Descricao_Conta, Titular_Conta "
                                          "FROM tabAnexo26Extratos WHERE BimReferencia = ?"),
                           {m_bim}, [&](SqlQuery &q) {
                               algum = true;
                               // Each empty field adds one problem, so a row with two empty fields
                               // gives two identical problems, both naming the account (column 3).
                               for (int c = 0; c < 6; ++c)
                                   if (q.text(c).isEmpty())
                                       adiciona(rotulo, QStringLiteral("Conta Corrente: ") + q.text(3) + QStringLiteral(" - Registro com Campo vazio"),
                                                QStringLiteral("Preencher todos os Campos"));
                           });
    if (!ok) return false;
    // The rows already read show whether the table has any, so no separate presence query is
    // needed.
    if (!algum)
        adiciona(rotulo, QStringLiteral("Movimento do Anexo 26 não informado."), QStringLiteral("Digitar informações do Anexo XXVI."));
    return true;
}

bool Criticas::CriticaAnexo28()
{
    const QString folha = QStringLiteral("XXVII - Informações do FUNDEF - Folha de Pagamento");
    // Education levels are looked up in the whole register, not in one bimester.
    bool ok = linhas(QStringLiteral("SELECT p.CodGrauInstrucao FROM tabAnexo27Pessoal p WHERE p.BimReferencia = ? "
                                    "AND p.CodGrauInstrucao NOT IN (SELECT Codigo FROM tabAnexo27GrauInstrucao)"),
                     {m_bim}, [&](SqlQuery &q) {
                         conta(QStringLiteral("XXVII - Informações do FUNDEF - Pessoal"),
                               QStringLiteral("Cód. Grau Instrução: ") + q.text(0) + QStringLiteral(" - Grau de Instrução não encontrado no cadastro."),
                               QStringLiteral("Cadastrar o Grau de Instrução."));
                     });
    ok = ok && linhas(QStringLiteral("SELECT c.CodTipoCargo FROM tabAnexo27Cargo c WHERE c.BimReferencia = ? "
                                     "AND c.CodTipoCargo NOT IN (SELECT Codigo FROM tabAnexo27TipoCargo)"),
                      {m_bim}, [&](SqlQuery &q) {
                          conta(QStringLiteral("XXVII - Informações do FUNDEF - Cargos"),
                                QStringLiteral("Cód. Tipo Cargo: ") + q.text(0) + QStringLiteral(" - Tipo de Cargo não encontrado no cadastro."),
                                QStringLiteral("Cadastrar o Tipo de Cargo."));
                      });
    // Steps 3 to 9 in one pass over the bimester's payroll. Each code is looked up in its register
    // (the bimester's registers, or the fixed lists) and each required field gets a test that a
    // filled field surely passes; only a row failing one of them comes back, and the exact tests
    // of the fields run on it here. The problems are listed by code, each code's rows in id
    // order, then each row's required fields in their order.
    struct Codigo {
        // doBimestre limits the lookup to register rows of the same bimester. vazioConta makes an
        // empty code count as missing; otherwise only a null or empty code is let through.
        const char *coluna, *tabela, *chave, *detalhe, *descricao, *solucao; // chave: the register's key column
        bool doBimestre, vazioConta;
    };
    // The order of this table is the order in which code problems are listed.
    static const Codigo codigos[] = {
        {"CPF", "tabAnexo27Pessoal", "CPF", "CPF: ", " - CPF não existente no cadastro de Pessoal.", "Incluir o CPF no cadastro de pessoal.",
         true, true},
        {"CodLotacao", "tabAnexo27Lotacao", "Codigo", "Cód. Lotação: ", " - Código Lotação não existente no cadastro de Lotações.",
         "Incluir a Lotação no cadastro de Lotações.", true, true},
        {"CodFormaIngresso", "tabAnexo27FormaIngresso", "Codigo", "Forma Ingresso: ",
         " - Código Forma Ingresso não existente no cadastro de Formas Ingresso.",
         "Incluir a Forma Ingresso no cadastro de Formas Ingresso.", false, false},
        {"CodFormaAfastamento", "tabAnexo27FormaAfastamento", "Codigo", "Forma Afastamento: ",
         " - Código Forma Afastamento não existente no cadastro de Formas Afastamento.",
         "Incluir a Forma Afastamento no cadastro de Formas Afastamento.", false, false},
        {"CodCargo", "tabAnexo27Cargo", "Codigo", "Cargo: ", " - Código Cargo não existente no cadastro de Cargos.",
         "Incluir a Cargo no cadastro de Cargos.", true, false},
        {"CodNivelFuncional", "tabAnexo27NivelFuncional", "Codigo", "",
         " - Nível Funcional não existente no cadastro de Níveis Funcionais.",
         "Incluir o Nível Funcional no cadastro de Níveis Funcionais.", true, false},
    };
    constexpr int nCodigos = int(std::size(codigos));
    struct Campo {
        const char *coluna, *descricao, *solucao;
    };
    // The required fields, in the order of their problems; kData is the index of DataAdmissao.
    static const Campo campos[] = {
        {"idAnexo27", "Id do Anexo 27  em Branco.", "Preencher o Id do Anexo 27 na Tabela."},
        {"Matricula", "Matrícula Branco.", "Preencher a Matrícula na Tabela."},
        {"CPF", "CPF  em Branco.", "Preencher o CPF na Tabela."},
        {"Vinculo", "Vínculo  em Branco.", "Preencher o Vínculo na Tabela."},
        {"DataAdmissao", "Data de Admissão Inválida.", "Preencher Data de Admissão na Tabela."},
        {"SituacaoFuncional", "Situação Funcional em Branco.", "Preencher a Situação Funcional na Tabela."},
        {"VencimentoBase", "Vencimento Base em Branco.", "Preencher o VencimentoBase na Tabela."},
    };
    constexpr int nCampos = int(std::size(campos));
    constexpr int kData = 4;
    // Built once, on the first call, from the constant tables, and reused on every later call.
    static const QString sql = [] {
        QStringList selecao{QStringLiteral("m.idAnexo27")}, falhas;
        for (const Codigo &c : codigos) {
            // A code left empty counts only where the row must name one (CPF, workplace); the
            // entry and leave forms, the post and the level may be left empty.
            const QString falta = withIdentifiers(
                QStringLiteral("(m.{0} IS NOT NULL ") + QString::fromLatin1(c.vazioConta ? "" : "AND m.{0} <> '' ") +
                    QStringLiteral("AND NOT EXISTS (SELECT 1 FROM {1} r WHERE r.{2} = m.{0}") +
                    QString::fromLatin1(c.doBimestre ? " AND r.BimReferencia = m.BimReferencia))" : "))"),
                {QString::fromLatin1(c.coluna), QString::fromLatin1(c.tabela), QString::fromLatin1(c.chave)});
            // Column layout: idAnexo27 at 0, then each code's flag at 1 + 2c and its value at 2 +
            // 2c, then the fields from 13. For example, CodLotacao has its flag at 3 and its value
            // at 4, and DataAdmissao sits at 17.
            selecao << falta << withIdentifiers(QStringLiteral("m.{0}"), {QString::fromLatin1(c.coluna)});
            falhas << falta;
        }
        for (int i = 0; i < nCampos; ++i) {
            const QString coluna = QString::fromLatin1(campos[i].coluna);
            selecao << withIdentifiers(QStringLiteral("m.{0}"), {coluna});
            // A field is surely filled when its first character is a printable ASCII one other
            // than the blank (nothing that QString::trimmed takes away); null, empty and every
            // other field come back. A date is surely valid as ISO text of a day of the years 1 to
            // 9999: at once for a month 01 to 12 and a day 01 to 28, otherwise when the round trip
            // through a day number keeps it (SQLite takes February 30 as it is, but moves it on).
            falhas << (i == kData ? QStringLiteral("NOT COALESCE(typeof(m.DataAdmissao) = 'text' AND m.DataAdmissao GLOB "
                                                   "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND substr(m.DataAdmissao, 1, 4) "
                                                   "<> '0000' AND CASE WHEN substr(m.DataAdmissao, 6, 2) BETWEEN '01' AND '12' AND "
                                                   "substr(m.DataAdmissao, 9, 2) BETWEEN '01' AND '28' THEN 1 ELSE "
                                                   "date(julianday(substr(m.DataAdmissao, 1, 10))) = substr(m.DataAdmissao, 1, 10) END, 0)")
                                  : withIdentifiers(QStringLiteral("COALESCE(unicode(m.{0}), 0) NOT BETWEEN 33 AND 126"), {coluna}));
        }
        // A row comes back when any single code test or field test fails.
        return QStringLiteral("SELECT ") + selecao.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM tabAnexo27Movimento m WHERE m.BimReferencia = ? AND (") + falhas.join(QStringLiteral(" OR ")) +
               QStringLiteral(") ORDER BY m.idAnexo27");
    }();
    struct Linha {
        bool falta[nCodigos];
        QString codigo[nCodigos];
        bool vazio[nCampos];
    };
    QList<Linha> achadas;
    ok = ok && linhas(sql, {m_bim}, [&](SqlQuery &q) {
        Linha l;
        for (int c = 0; c < nCodigos; ++c) {
            l.falta[c] = q.value(1 + 2 * c).toInt() != 0;
            l.codigo[c] = q.text(2 + 2 * c);
        }
        for (int i = 0; i < nCampos; ++i) {
            const int col = 1 + 2 * nCodigos + i;
            // The exact test here can clear a row that SQL sent back. " 123" trims to text that is
            // not empty, so it adds no problem. A date is empty only when DataParaTela cannot show
            // it.
            l.vazio[i] = i == kData ? DataParaTela(q.value(col)).isEmpty() : q.value(col).isNull() || q.text(col).trimmed().isEmpty();
        }
        achadas << l;
    });
    if (ok) {
        // All code problems come first, code by code and each in row order; after them come the
        // field problems, row by row.
        for (int c = 0; c < nCodigos; ++c)
            for (const Linha &l : std::as_const(achadas))
                if (l.falta[c])
                    conta(folha, QString::fromUtf8(codigos[c].detalhe) + l.codigo[c] + QString::fromUtf8(codigos[c].descricao),
                          QString::fromUtf8(codigos[c].solucao));
        for (const Linha &l : std::as_const(achadas))
            for (int i = 0; i < nCampos; ++i)
                if (l.vazio[i]) conta(folha, QString::fromUtf8(campos[i].descricao), QString::fromUtf8(campos[i].solucao));
    }
    // After a failure nothing was recorded from the payroll query, and the slot gets the blocking
    // problem.
    if (!ok) return false;
    if (m_contador > 0) return true;
    return semMovimento(QStringLiteral("tabAnexo27Movimento"), QString(), QStringLiteral("XXVII - Informações do FUNDEF"),
                        QStringLiteral("Movimento do Anexo 27 não informado."), QStringLiteral("Digitar informações do Anexo XXVII."));
}

bool Criticas::criticaResponsavel()
{
    // Each empty table adds a problem that gives no solution of its own.
    static const std::pair<const char *, const char *> tabelas[] = {
        {"tabResponsavelInformacao", "Resp. pela Informação"},
        {"tabResponsavelPreenchimento", "Resp. pelo Preenchimento"},
        {"tabResponsavelContabilidade", "Resp. pela Contabilidade"},
    };
    for (const auto &[tabela, rotulo] : tabelas) {
        bool ok = false;
        const bool tem = existe(withIdentifiers(QStringLiteral("SELECT 1 FROM {0} LIMIT 1"), {QString::fromLatin1(tabela)}), {}, &ok);
        if (!ok) return false;
        if (!tem)
            adiciona(QString::fromUtf8(rotulo), QStringLiteral("Registro não encontrado para o cadastro de responsável."));
    }
    SqlQuery q(m_db, QStringLiteral("SELECT CGC FROM tabChave"));
    if (!q.exec()) return false;
    // With no row in tabChave, the error is set here and CriticaResponsavel adds the blocking
    // problem for the body.
    if (!q.next()) {
        Err().set(QStringLiteral("DAO.Recordset"), 3021, QStringLiteral("Nenhum registro atual."));
        return false;
    }
    const QVariant cgc = q.value(0);
    // Only the CGC's digits are validated, and an empty result from ValidaCNPJ counts as invalid,
    // as does a null CGC.
    if (cgc.isNull() || ValidaCNPJ(SoNumeros(cgc.toString())).isEmpty())
        adiciona(QStringLiteral("Órgão"), QStringLiteral("CGC inválido para o órgão."),
                 QStringLiteral("Retornar à tela de Configuração do Sistema."));
    return true;
}

} // namespace kova
