/*
 * Describes the five registers of Annex XXVII in one table of declarations (table, code column,
 * description column and deletion refusal), which the helpers below look up by Cadastro. The copy
 * declarations are separate static objects, one per register. procura turns a typed code into the
 * stored key: CPF digits for personnel, trimmed text otherwise. It then reads that row's code and
 * description in the bimester. consultaNomes and recusaExclusao build their SQL and their message
 * from the same declarations, so the table and column names stay the same in every query.
 */
#include "Anexo27Dados.h"

#include "Database.h"
#include "Documentos.h"
#include "Periodo.h"

namespace kova::anexo27 {

namespace {
// One register's names as UTF-8 literals. Columns are spliced into SQL through withIdentifiers,
// table as {0}, code as {1} and description as {2}.
struct Declaracao {
    Cadastro cadastro;
    const char *tabela;
    const char *chave;      // the register's code column (the CPF of a person)
    const char *descricao;  // its description column (the name of a person)
    const char *recusa;     // the refusal of its deletion
};

// Holds one entry per Cadastro value. The payroll entry carries only its table: it has no code
// column to search and no refusal text, and procura returns before it would build a query from it.
constexpr Declaracao kDeclaracoes[] = {
    {Cadastro::Lotacao, "tabAnexo27Lotacao", "Codigo", "Descricao",
     "Não é possível excluir a Lotação, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF."},
    {Cadastro::NivelFuncional, "tabAnexo27NivelFuncional", "Codigo", "Descricao",
     "Não é possível excluir o Nível Funcional, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF."},
    {Cadastro::Cargo, "tabAnexo27Cargo", "Codigo", "Descricao",
     "Não é possível excluir o Cargo, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF."},
    {Cadastro::Pessoal, "tabAnexo27Pessoal", "CPF", "Nome",
     "Não é possível excluir a Pessoa, existe(m) dado(s) relacionado(s) na Folha de Pagamento do FUNDEF."},
    {Cadastro::Folha, "tabAnexo27Movimento", "", "", ""},
};

// Linear search. Every enumerator has an entry, so the fallback to the first entry (Lotacao) is
// reached only by a value outside the enum.
const Declaracao &declaracao(Cadastro c)
{
    for (const Declaracao &d : kDeclaracoes)
        if (d.cadastro == c) return d;
    return kDeclaracoes[0];
}

// The refusal texts hold accented letters, so the literals are read as UTF-8, not Latin-1.
QString texto(const char *s) { return QString::fromUtf8(s); }
} // namespace

QString tabela(Cadastro c) { return texto(declaracao(c).tabela); }

// The declarations are function-local statics, built on the first call, so the returned reference
// stays valid after the call. The payroll takes its source bimester from the positions table,
// renumbers idAnexo27 across the whole table, and carries an admission or leave date that is no
// valid date as NULL. Folha is also what an out-of-range value gets, since it is returned after
// the switch.
const CopiaBimestreDecl &copia(Cadastro c)
{
    static const CopiaBimestreDecl lotacao{.table = QStringLiteral("tabAnexo27Lotacao"),
                                           .columns = {QStringLiteral("Codigo"), QStringLiteral("Descricao")}};
    static const CopiaBimestreDecl nivel{.table = QStringLiteral("tabAnexo27NivelFuncional"),
                                         .columns = {QStringLiteral("Codigo"), QStringLiteral("Descricao")}};
    static const CopiaBimestreDecl cargo{.table = QStringLiteral("tabAnexo27Cargo"),
                                         .columns = {QStringLiteral("Codigo"), QStringLiteral("Descricao"), QStringLiteral("CodTipoCargo")}};
    static const CopiaBimestreDecl pessoal{
        .table = QStringLiteral("tabAnexo27Pessoal"),
        .columns = {QStringLiteral("CPF"), QStringLiteral("Nome"), QStringLiteral("ID"), QStringLiteral("TituloEleitor"),
                    QStringLiteral("DataNascimento"), QStringLiteral("Sexo"), QStringLiteral("CodGrauInstrucao")},
        .dateColumns = {QStringLiteral("DataNascimento")}};
    static const CopiaBimestreDecl folha{
        .table = QStringLiteral("tabAnexo27Movimento"),
        .columns = {QStringLiteral("Matricula"), QStringLiteral("CPF"), QStringLiteral("Vinculo"), QStringLiteral("DataAdmissao"),
                    QStringLiteral("DataAfastamento"), QStringLiteral("CodCargo"), QStringLiteral("CodNivelFuncional"),
                    QStringLiteral("CodLotacao"), QStringLiteral("CodFormaIngresso"), QStringLiteral("CodFormaAfastamento"),
                    QStringLiteral("SituacaoFuncional"), QStringLiteral("VencimentoBase"), QStringLiteral("TotalOutrasVantagens"),
                    QStringLiteral("INSS"), QStringLiteral("IRRF"), QStringLiteral("TotalOutrosDescontos")},
        .sourcePeriodTable = QStringLiteral("tabAnexo27Cargo"),
        .idColumn = QStringLiteral("idAnexo27"),
        .dateColumns = {QStringLiteral("DataAdmissao"), QStringLiteral("DataAfastamento")}};
    switch (c) {
    case Cadastro::Lotacao: return lotacao;
    case Cadastro::NivelFuncional: return nivel;
    case Cadastro::Cargo: return cargo;
    case Cadastro::Pessoal: return pessoal;
    case Cadastro::Folha: break;
    }
    return folha;
}

std::optional<QString> cpfDigitos(const QString &texto)
{
    const QString t = texto.trimmed();
    // A blank text gives "", not nullopt, so callers can tell an empty box from a wrong CPF.
    if (t.isEmpty()) return QString();
    // Only digits and the separators of the masks pass. "123.456.789-09" passes this check, while
    // "123a456" is refused before any digit check.
    for (const QChar ch : t)
        if (!ch.isDigit() && ch != u'.' && ch != u'-' && ch != u'/' && ch != u' ') return std::nullopt;
    const QString digitos = SoNumeros(t);
    if (!ValidaCPF(digitos)) return std::nullopt;
    return digitos;
}

QString codigoNivel(const QString &texto)
{
    const QString t = texto.trimmed();
    // Pads on the left only: "7" gives "0007" and "12" gives "0012". A blank text gives "0000",
    // and "12345" is kept whole.
    return t.size() >= 4 ? t : QString(4 - t.size(), u'0') + t;
}

std::optional<Registro> procura(const QSqlDatabase &db, Cadastro c, const QString &bimReferencia, const QString &codigo, bool *ok)
{
    // ok starts true, so a nullopt with ok true means "no row", and only a failed query sets it
    // false.
    if (ok) *ok = true;
    const Declaracao &d = declaracao(c);
    // An invalid CPF becomes an empty key, so it is reported as "no row" (ok stays true), not as a
    // failure.
    const QString chave = c == Cadastro::Pessoal ? cpfDigitos(codigo).value_or(QString()) : codigo.trimmed();
    if (c == Cadastro::Folha || chave.isEmpty()) return std::nullopt;
    SqlQuery q(db, withIdentifiers(QStringLiteral("SELECT {1}, {2} FROM {0} WHERE BimReferencia = ? AND {1} = ?"),
                                   {texto(d.tabela), texto(d.chave), texto(d.descricao)}));
    if (!q.exec({bimReferencia, chave})) {
        if (ok) *ok = false;
        return std::nullopt;
    }
    // Only the first matching row is read.
    if (!q.next()) return std::nullopt;
    return Registro{q.text(0), q.text(1)};
}

// Returns SQL text only; the caller binds the bimester key and runs it. The columns come from the
// personnel declaration, the same ones procura reads.
QString consultaNomes()
{
    const Declaracao &d = declaracao(Cadastro::Pessoal);
    return withIdentifiers(QStringLiteral("SELECT {1}, {2} FROM {0} WHERE BimReferencia = ?"),
                           {texto(d.tabela), texto(d.chave), texto(d.descricao)});
}

QString recusaExclusao(Cadastro c, const QString &bimReferencia)
{
    // The message is the register's refusal, then a new line, then "Folha de Pagamento do bimestre
    // " with the key as FormataPeriodo writes it, and a final point.
    return texto(declaracao(c).recusa) + QStringLiteral("\nFolha de Pagamento do bimestre ") + FormataPeriodo(bimReferencia) +
           u'.';
}

} // namespace kova::anexo27
