/*
 * Builds the annex XXVI window as a single grid over tabAnexo26Extratos, keyed by bank, agency and
 * account. definicao fills one RegisterSpec. Its copy settings take their rows from anexo26::copia
 * and give the texts for each outcome of replacing the bimester's accounts. Its master grid gets
 * the columns, the bank catalogue, the normalisation of a typed bank code, the required-field
 * checks and the bimester key lookup. The window keeps no state of its own; the constructor only
 * passes the spec to RegisterWindow.
 */
#include "frmAnexo26.h"

#include "Anexo26Dados.h"
#include "Rotinas.h"
#include "bancos.h"

#include <algorithm>

namespace kova {

namespace {
using C = GridAnnexColumn;
} // namespace

RegisterSpec frmAnexo26::definicao()
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo26");
    s.caption = QStringLiteral("Anexo XXVI - Cadastro de Contas Correntes");
    s.helpId = 2600;
    s.maximised = true;
    // The rows offered by the copy come from anexo26::copia. The four texts cover no earlier rows,
    // the confirmation, success and failure.
    s.copy.rows = anexo26::copia();
    s.copy.none = QStringLiteral("Não há Registro de Conta Corrente no Bimestre Anterior.");
    s.copy.replaceQuestion = QStringLiteral("Todas as atuais Contas Correntes serão substituidas pelas do Bimestre Anterior.\n"
                                            "Deseja Continuar ?");
    s.copy.done = QStringLiteral("Importação realizada com Sucesso.");
    s.copy.failure = QStringLiteral("Erro ao tentar Importar Dados.");

    RegisterGridSpec &r = s.master;
    GridAnnexSpec &g = r.grid;
    g.gridName = QStringLiteral("GridAnexo");
    g.table = QStringLiteral("tabAnexo26Extratos");
    g.periodColumn = Bim;
    g.columns = {
        C::texto(QStringLiteral("Bim."), 500, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("Banco"), 3000, 100, QStringLiteral("Banco")).chave().novaLinha().botao(),
        C::texto(QStringLiteral("Agência"), 1200, 50, QStringLiteral("Agencia")).chave().novaLinha(),
        C::texto(QStringLiteral("Conta Corrente"), 1200, 50, QStringLiteral("Conta_Corrente")).chave().novaLinha(),
        C::texto(QStringLiteral("Descrição da Conta"), 3000, 255, QStringLiteral("Descricao_Conta")),
        C::texto(QStringLiteral("Titular da Conta"), 3000, 255, QStringLiteral("Titular_Conta")),
    };
    g.orderBy = QStringLiteral("m.Banco, m.Agencia, m.Conta_Corrente");
    // The bank is chosen in the bank picker or typed by its code ("1" is "001"); a stored code
    // missing from the bank list is still listed (as its code).
    r.catalogues = {{Banco, TabelaConsulta::Bancos, QStringLiteral("Código do banco Inválido."), 3, QStringLiteral("Bancos"), -1,
                     [](QWidget *pai) { return EscolheBanco(pai); }}};
    // Only the Banco column changes. " 1 " trims to "1", which is all digits and shorter than 3,
    // so it becomes "001". "1234", "B1" or a blank cell are returned as typed, untrimmed.
    r.typedForm = [](int col, const QString &text) {
        const QString t = text.trimmed();
        // An empty string counts as non-numeric, so a blank cell is never padded to "000".
        const bool digitos = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        return col == Banco && digitos && t.size() < 3 ? t.rightJustified(3, u'0') : text;
    };
    // All five cells are required, and each one shares this single message.
    const QString todos = QStringLiteral("Preencha Todos os Campos.");
    r.checks = {
        {Banco, RegisterTest::Blank, todos},
        {Agencia, RegisterTest::Blank, todos},
        {ContaCorrente, RegisterTest::Blank, todos},
        {DescricaoConta, RegisterTest::Blank, todos},
        {TitularConta, RegisterTest::Blank, todos},
    };
    // The bank, agency and account triple must be unique within the bimester. A duplicate shows
    // the fixed message, and a failed query shows "Erro ao Verificar Chave.".
    r.lookups = {{{Banco, Agencia, ContaCorrente}, KeyScope::Bimester,
                  mensagemFixa(QStringLiteral("Conta Corrente,Agência  e Banco Já Cadastrados no Bimestre Corrente.")),
                  QStringLiteral("Erro ao Verificar Chave.")}};
    return s;
}

frmAnexo26::frmAnexo26(QWidget *parent) : RegisterWindow(definicao(), parent) {}

} // namespace kova
