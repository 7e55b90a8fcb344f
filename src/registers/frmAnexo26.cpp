/*
 * Builds the window that keeps a bimester's bank accounts and copies the previous bimester's
 * accounts into it. definicao fills the whole register spec (grid columns, bank catalogue, blank
 * checks and the duplicate-key lookup), and the RegisterWindow base is built from it. The
 * constructor then finds the import button by the name the spec gave it. The import click asks
 * anexo26 for the previous bimester, confirms before replacing rows the grid already shows, copies
 * under a wait cursor and refills grid 0.
 */
#include "frmAnexo26.h"

#include "Anexo26Dados.h"
#include "Desktop.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "bancos.h"

#include <QPushButton>

namespace kova {

namespace {
using C = GridAnnexColumn;
// Shared by both import failures: finding the previous bimester and copying from it.
const QString kErroImportar = QStringLiteral("Erro ao tentar Importar Dados.");
} // namespace

RegisterSpec frmAnexo26::definicao()
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo26");
    s.caption = QStringLiteral("Anexo XXVI - Cadastro de Contas Correntes");
    s.helpId = 2600;
    s.maximized = true;
    s.buttons = {{QStringLiteral("cmdImportar"), QStringLiteral("&Importar do Bimestre Anterior")}};

    RegisterGridSpec &r = s.master;
    GridAnnexSpec &g = r.grid;
    g.gridName = QStringLiteral("GridAnexo");
    g.table = QStringLiteral("tabAnexo26Extratos");
    g.periodColumn = Bim;
    // Banco, Agência and Conta Corrente are marked as key columns, the same three columns the
    // duplicate lookup below checks together.
    g.columns = {
        C::texto(QStringLiteral("Bim."), 500, 6, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
        C::texto(QStringLiteral("Banco"), 3000, 100, QStringLiteral("Banco")).chave().novaLinha().botao(),
        C::texto(QStringLiteral("Agência"), 1200, 50, QStringLiteral("Agencia")).chave().novaLinha(),
        C::texto(QStringLiteral("Conta Corrente"), 1200, 50, QStringLiteral("Conta_Corrente")).chave().novaLinha(),
        C::texto(QStringLiteral("Descrição da Conta"), 3000, 255, QStringLiteral("Descricao_Conta")),
        C::texto(QStringLiteral("Titular da Conta"), 3000, 255, QStringLiteral("Titular_Conta")),
    };
    g.orderBy = QStringLiteral("m.Banco, m.Agencia, m.Conta_Corrente");
    // The bank is chosen in the bank picker, never typed; a stored code missing from the bank
    // list is still listed (as its code).
    r.catalogues = {{Banco, TabelaConsulta::Bancos, QStringLiteral("Código do banco Inválido."), 3, QStringLiteral("Bancos"),
                     [](QWidget *pai) { return EscolheBanco(pai); }, false}};
    // One message is shared by every blank check, so any empty field gives the same text.
    const QString todos = QStringLiteral("Preencha Todos os Campos.");
    r.checks = {
        {Banco, RegisterTest::Blank, todos},
        {Agencia, RegisterTest::Blank, todos},
        {ContaCorrente, RegisterTest::Blank, todos},
        {DescricaoConta, RegisterTest::Blank, todos},
        {TitularConta, RegisterTest::Blank, todos},
    };
    // A second account with the same bank, agency and account number in the current bimester is
    // refused with the fixed message; the last text belongs to the check itself.
    r.lookups = {{{Banco, Agencia, ContaCorrente}, KeyScope::Bimester,
                  mensagemFixa(QStringLiteral("Conta Corrente,Agência  e Banco Já Cadastrados no Bimestre Corrente.")),
                  QStringLiteral("Erro ao Verificar Chave.")}};
    return s;
}

// definicao() runs before the base is built, so the button named cmdImportar in its spec already
// exists when botao looks it up.
frmAnexo26::frmAnexo26(QWidget *parent) : RegisterWindow(definicao(), parent)
{
    cmdImportar = botao(QStringLiteral("cmdImportar"));
    connect(cmdImportar, &QPushButton::clicked, this, &frmAnexo26::cmdImportar_Click);
}

void frmAnexo26::cmdImportar_Click()
{
    DataGrid *g = grade(0);
    bool ok = false;
    // ok tells a failed lookup apart from an empty result: false is a failed query, while an empty
    // string means the previous bimester has no accounts.
    const QString origem = anexo26::bimestreAnterior(dbOrgao(), gBimReferencia, &ok);
    if (!ok) {
        MostraErro(kErroImportar);
        return;
    }
    if (origem.isEmpty()) {
        MostraMensagem(QStringLiteral("Não há Registro de Conta Corrente no Bimestre Anterior."));
        return;
    }
    // Confirmation is asked only when the grid already shows rows; an empty bimester is filled
    // without asking.
    if (g->rowCount() > 0 &&
        !askYesNo(QStringLiteral("Todas as atuais Contas Correntes serão substituidas pelas do Bimestre Anterior.\nDeseja Continuar ?"),
                  textos::TituloAtencao))
        return;
    // The copy replaces every account of the bimester, the one being typed included.
    g->cancelRowEdit();
    std::optional<int> copiadas;
    {
        // The wait cursor lives only for this block, so it is gone before any message box appears.
        WaitCursor ampulheta;
        copiadas = anexo26::copiaBimestreAnterior(dbOrgao(), gBimReferencia);
    }
    // An empty optional is the copy's failure; any count, zero included, counts as success.
    if (!copiadas) {
        MostraErro(kErroImportar);
        return;
    }
    // The grid is refilled from the table so the copied accounts show, and focus goes back to it
    // after the message.
    PreencheGrid(0);
    MostraMensagem(QStringLiteral("Importação realizada com Sucesso."));
    g->setFocus();
}

} // namespace kova
