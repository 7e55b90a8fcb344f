/*
 * Builds the five annex XXVII windows from one shared base, cadastro. The base sets the table, the
 * maximised window, two frozen columns and the copy from the earlier bimester. For every register
 * except the payroll, it also adds a guard against deleting a row that the payroll names.
 * cadastroDeCodigos extends the base for the three code registers with a unique code, required
 * code and description, and a trimmed code; Pessoal and the payroll adjust the base directly. The
 * payroll window also adds five total labels under its grid, recomputed from the grid's cached
 * values on every model change, and checks each typed CPF against the bimester's personnel.
 */
#include "frmAnexo27.h"

#include "Anexo27Dados.h"
#include "DataGrid.h"
#include "Messages.h"
#include "Rotinas.h"
#include "Money.h"
#include "State.h"
#include "TabelasConsulta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kova {

namespace {

using C = GridAnnexColumn;
using anexo27::Cadastro;

// These messages are shared by the three code registers.
const QString kCodigoExistente = QStringLiteral("Código Existente.");
const QString kErroValidar = QStringLiteral("Erro ao tentar validar celulas.");

// A register's code: typed only on the new row, looked up in the bimester at once.
C codigo(int width, int max, const QString &field = QStringLiteral("Codigo"))
{
    return C::texto(QStringLiteral("Codigo"), width, max, field).chave().novaLinha().estilo(textos::EstiloCinza);
}

// What every register of the annex shares: its table, the maximised window, the copy from the
// latest earlier bimester, the refusal to delete a row that the bimester's payroll names.
RegisterSpec cadastro(Cadastro c, const QString &name, const QString &caption, QList<C> colunas, const QString &orderBy)
{
    // Every caller fills the remaining fields of the returned spec.
    RegisterSpec s;
    s.name = name;
    s.caption = caption;
    s.maximised = true;
    GridAnnexSpec &g = s.master.grid;
    g.gridName = QStringLiteral("GridAnexo");
    g.table = anexo27::tabela(c);
    g.columns = std::move(colunas);
    g.orderBy = orderBy;
    // Two fixed columns suit the registers; the payroll raises this to five.
    g.frozenColumns = 2;
    // The payroll overrides this with Matricula.
    s.master.afterStoreColumn = 0;
    s.copy.rows = anexo27::copia(c);
    s.copy.none = QStringLiteral("Não há Registro no Bimestre Anterior.");
    s.copy.replaceQuestion = QStringLiteral("Todos os atuais Cadastros serão substituidas pelos do Bimestre Anterior.\nDeseja Continuar ?");
    s.copy.done = QStringLiteral("Importação realizada com Sucesso.");
    s.copy.failure = QStringLiteral("Erro ao tentar Importar Dados.");
    // The guard is built only for the four non-payroll registers, so guards[0] exists only for
    // them. Its field is left empty here and set by cadastroDeCodigos or by the personnel spec.
    // The lambda passes this register and the bimester it receives to anexo27::recusaExclusao.
    if (c != Cadastro::Folha) {
        // Each bimester's payroll joins its own bimester's registers: only the current bimester's
        // payroll keeps the row (a person who left may go from a copied register).
        s.master.guards = {{anexo27::tabela(Cadastro::Folha), QString(), 0, true, QString(), false,
                            [c](const QString &, const QString &bim) { return anexo27::recusaExclusao(c, bim); }}};
        s.master.guardFailure = QStringLiteral("Erro ao tentar Integridade dos dados para Excluir.");
    }
    return s;
}

// The column of the payroll that names a register's rows.
QString campoNaFolha(Cadastro c)
{
    // Returns the payroll column that holds this register's code. The payroll itself has no such
    // column and gets an empty string, but it is never passed here.
    switch (c) {
    case Cadastro::Lotacao: return QStringLiteral("CodLotacao");
    case Cadastro::NivelFuncional: return QStringLiteral("CodNivelFuncional");
    case Cadastro::Cargo: return QStringLiteral("CodCargo");
    case Cadastro::Pessoal: return QStringLiteral("CPF");
    case Cadastro::Folha: break;
    }
    return {};
}

// A code register (workplaces, levels, positions): its code, unique in the bimester, and a
// description, both required.
RegisterSpec cadastroDeCodigos(Cadastro c, const QString &name, const QString &caption, QList<C> colunas)
{
    // The code registers are listed by code.
    RegisterSpec s = cadastro(c, name, caption, std::move(colunas), QStringLiteral("m.Codigo"));
    // Indexing guards[0] is in range because cadastro adds the guard for every register except the
    // payroll. For example, positions are matched on the payroll's CodCargo.
    s.master.guards[0].field = campoNaFolha(c);
    // Column 0 (the code) must be unique in the bimester. A duplicate gives "Código Existente."
    // and a failed query the validation error.
    s.master.lookups = {{{0}, KeyScope::Bimester, mensagemFixa(kCodigoExistente), kErroValidar}};
    // Column 0 is the code and column 1 the description.
    s.master.checks = {
        {0, RegisterTest::Blank, QStringLiteral("Informe o Código.")},
        {1, RegisterTest::Blank, QStringLiteral("Informe a Descrição.")},
    };
    // The code is stored trimmed.
    s.master.typedForm = [](int col, const QString &text) { return col == 0 ? text.trimmed() : text; };
    return s;
}

} // namespace

RegisterSpec frmAnexo27Lotacao::definicao()
{
    // Workplace codes are up to 10 characters, with descriptions up to 60.
    return cadastroDeCodigos(Cadastro::Lotacao, QStringLiteral("frmAnexo27Lotacao"), QStringLiteral("Anexo XXVII  - FUNDEF - Lotação"),
                             {codigo(1500, 10), C::texto(QStringLiteral("Descrição"), 9900, 60, QStringLiteral("Descricao"))});
}

RegisterSpec frmAnexo27NivelFuncional::definicao()
{
    // The stored code has four characters: a shorter one is zero-padded ("7" is "0007").
    RegisterSpec s = cadastroDeCodigos(Cadastro::NivelFuncional, QStringLiteral("frmAnexo27NivelFuncional"),
                                       QStringLiteral("Anexo XXVII - FUNDEF - Nível Funcional"),
                                       {codigo(1500, 4), C::texto(QStringLiteral("Descrição"), 9900, 40, QStringLiteral("Descricao"))});
    // Replaces the trimming typedForm from cadastroDeCodigos, so anexo27::codigoNivel alone shapes
    // the code column.
    s.master.typedForm = [](int col, const QString &text) { return col == Codigo ? anexo27::codigoNivel(text) : text; };
    return s;
}

RegisterSpec frmAnexo27Cargo::definicao()
{
    // Positions add a third column, the type of position, chosen from its catalogue.
    RegisterSpec s = cadastroDeCodigos(Cadastro::Cargo, QStringLiteral("frmAnexo27Cargo"), QStringLiteral("Anexo XXVII - FUNDEF - Cargo"),
                                       {codigo(1500, 10), C::texto(QStringLiteral("Descrição"), 6900, 60, QStringLiteral("Descricao")),
                                        C::texto(QStringLiteral("Tipo Cargo"), 3000, 100, QStringLiteral("CodTipoCargo")).botao()});
    s.master.catalogues = {{TipoCargo, TabelaConsulta::Anexo27TipoCargo, QStringLiteral("Código do Tipo de Cargo Inexistente!"), 2,
                            QStringLiteral("Consulta - Tipo de Cargo")}};
    // Appended to the code and description checks set by cadastroDeCodigos, so positions require
    // all three cells.
    s.master.checks << RegisterCheck{TipoCargo, RegisterTest::Blank, QStringLiteral("Informe o Tipo de Cargo.")};
    return s;
}

RegisterSpec frmAnexo27Pessoal::definicao()
{
    // Personnel use cadastro directly, not cadastroDeCodigos. The key is the CPF, and rows are
    // listed by name and then by CPF.
    RegisterSpec s = cadastro(
        Cadastro::Pessoal, QStringLiteral("frmAnexo27Pessoal"), QStringLiteral("Anexo XXVII - FUNDEF - Pessoal"),
        {C::texto(QStringLiteral("CPF"), 1500, 14, QStringLiteral("CPF")).chave().novaLinha().estilo(textos::EstiloCinza),
         C::texto(QStringLiteral("Nome"), 3000, 60, QStringLiteral("Nome")).estilo(textos::EstiloAmarelo),
         C::texto(QStringLiteral("RG"), 2000, 15, QStringLiteral("ID")),
         C::texto(QStringLiteral("Tit. Eleitor"), 2000, 15, QStringLiteral("TituloEleitor")),
         C::data(QStringLiteral("Dt.Nascimento"), 1500, QStringLiteral("DataNascimento")),
         C::lista(QStringLiteral("Sexo"), 2000, QStringLiteral("Sexo"),
                  {{QStringLiteral("M"), QStringLiteral("Masculino")}, {QStringLiteral("F"), QStringLiteral("Feminino")}}),
         C::texto(QStringLiteral("Grau Instrução"), 2000, 100, QStringLiteral("CodGrauInstrucao")).botao()},
        QStringLiteral("m.Nome, m.CPF"));
    RegisterGridSpec &r = s.master;
    // The payroll's CPF column is matched against this row's CPF cell to decide whether it may be
    // deleted.
    r.guards[0].field = campoNaFolha(Cadastro::Pessoal);
    r.guards[0].keyColumn = Cpf;
    // The CPF is stored as its 11 digits, punctuated or not when typed, and always checked.
    r.documents = {{Cpf, DocumentRule::Cpf}};
    // A CPF already present in the bimester is refused with "CPF já Cadastrado.".
    r.lookups = {{{Cpf}, KeyScope::Bimester, mensagemFixa(QStringLiteral("CPF já Cadastrado.")),
                  QStringLiteral("Erro ao verificar Chave Primárira")}};
    r.digitsAndDashes = {Rg, TituloEleitor};
    r.catalogues = {{GrauInstrucao, TabelaConsulta::Anexo27GrauInstrucao, QStringLiteral("Código do Grau de Instrução Inexistente!"), 2,
                     QStringLiteral("Consulta - Grau de Instrução")}};
    // Only CPF and name are required; the other personal cells may stay empty.
    r.checks = {
        {Cpf, RegisterTest::Blank, QStringLiteral("Informe o CPF.")},
        {Nome, RegisterTest::Blank, QStringLiteral("Informe o Nome.")},
    };
    return s;
}

// --- The payroll ---------------------------------------------------------------------------

RegisterSpec frmAnexo27::definicao()
{
    // A money column 1500 wide with up to 20 characters, built from UTF-8 literals.
    const auto valor = [](const char *caption, const char *field) {
        return C::valor(QString::fromUtf8(caption), 1500, 20, QString::fromUtf8(field));
    };
    // The columns with an empty field (Nome, Cargo, Lotação) are not stored but filled by the grid
    // lookups below. An empty orderBy is passed because it is set further down. As the payroll,
    // this spec gets no deletion guard from cadastro.
    RegisterSpec s = cadastro(
        Cadastro::Folha, QStringLiteral("frmAnexo27"), QStringLiteral("Anexo XXVII - Informações do FUNDEF - Folha de Pagamento"),
        {C::inteiro(QStringLiteral("idAnexo27"), 500, 6, QStringLiteral("idAnexo27")).oculta().somenteLeitura().chave(),
         C::texto(QStringLiteral("BimReferencia"), 500, 10, QStringLiteral("BimReferencia")).oculta().somenteLeitura(),
         C::texto(QStringLiteral("Matrícula"), 1500, 10, QStringLiteral("Matricula")).novaLinha().estilo(textos::EstiloAmarelo),
         C::texto(QStringLiteral("CPF"), 1500, 14, QStringLiteral("CPF")).novaLinha(),
         C::texto(QStringLiteral("Nome"), 2000, 100, QString()).somenteLeitura(),
         C::texto(QStringLiteral("Vínculo"), 1000, 20, QStringLiteral("Vinculo")).novaLinha(),
         C::data(QStringLiteral("Dt.Admissão"), 1500, QStringLiteral("DataAdmissao")),
         C::data(QStringLiteral("Dt.Afastamento"), 1500, QStringLiteral("DataAfastamento")),
         C::texto(QStringLiteral("Cod.Cargo"), 1000, 50, QStringLiteral("CodCargo")).botao(),
         C::texto(QStringLiteral("Cargo"), 2000, 60, QString()).somenteLeitura().estilo(textos::EstiloCinza),
         C::texto(QStringLiteral("Nível Funcional"), 2000, 50, QStringLiteral("CodNivelFuncional")).botao(),
         C::texto(QStringLiteral("Cod.Lotação"), 1000, 50, QStringLiteral("CodLotacao")).botao(),
         C::texto(QStringLiteral("Lotação"), 2000, 60, QString()).somenteLeitura().estilo(textos::EstiloCinza),
         C::texto(QStringLiteral("Forma Ingresso"), 2000, 50, QStringLiteral("CodFormaIngresso")).botao(),
         C::texto(QStringLiteral("Forma Afastamento"), 2000, 50, QStringLiteral("CodFormaAfastamento")).botao(),
         C::lista(QStringLiteral("Situação Funcional"), 2000, QStringLiteral("SituacaoFuncional"),
                  {{QStringLiteral("1"), QStringLiteral("Ativo")},
                   {QStringLiteral("2"), QStringLiteral("Inativo")},
                   {QStringLiteral("3"), QStringLiteral("Pensionista")}}),
         valor("Vencimento Base", "VencimentoBase"), valor("Outras Vantagens", "TotalOutrasVantagens").vazioZero(),
         valor("INSS", "INSS").vazioZero(), valor("IRRF", "IRRF").vazioZero(),
         valor("Outros Descontos", "TotalOutrosDescontos").vazioZero()},
        QString());
    s.helpId = 2700;
    // This confirmation comes before copying the payroll, because its rows name the other four
    // registers' codes.
    s.copy.questions = {QStringLiteral("Antes de Importar a Folha de Pagamento,\nfaça a importação de Pessoal, Cargo, Lotação e "
                                       "Nível Funcional do Bimestre Anterior.\nDeseja Continuar ?")};
    RegisterGridSpec &r = s.master;
    GridAnnexSpec &g = r.grid;
    g.periodColumn = Bim;
    // Id is numbered over the whole table, not per scope as the renderings of annex XXV are.
    g.seqColumn = Id;
    g.seqScope = SeqScope::Table;
    // The fixed columns are the hidden id and bimester, plus matrícula, CPF and name.
    g.frozenColumns = 5;
    // The rows by their id; the person's name and the descriptions of the position and the
    // workplace come from the same bimester's registers, each read once (a join per row costs
    // far more). A row whose person or code is missing from the registers is listed all the
    // same, with that cell empty.
    g.orderBy = QStringLiteral("m.idAnexo27");
    // Each entry gives the display column, the key column it is read by, and the query that
    // supplies the descriptions.
    g.lookups = {
        {Nome, Cpf, anexo27::consultaNomes()},
        {Cargo, CodCargo, consultaLinhas(TabelaConsulta::Anexo27Cargo, true)},
        {Lotacao, CodLotacao, consultaLinhas(TabelaConsulta::Anexo27Lotacao, true)},
    };
    // Overrides the base's column 0, which here is the hidden id.
    r.afterStoreColumn = Matricula;
    r.documents = {{Cpf, DocumentRule::Cpf}};
    r.digitsOnly = {Vinculo};
    // Codes of the bimester's registers are compared whole; the forms by their two characters.
    r.catalogues = {
        {CodCargo, TabelaConsulta::Anexo27Cargo, QStringLiteral("Código do Cargo Inexistente no Bimestre Atual!"), 0,
         QStringLiteral("Consulta - Cargos"), Cargo},
        {NivelFuncional, TabelaConsulta::Anexo27NivelFuncional, QStringLiteral("Código do Nivel Funcional Inexistente no Bimestre Atual!"), 0,
         QStringLiteral("Consulta - Nível Funcional")},
        {CodLotacao, TabelaConsulta::Anexo27Lotacao, QStringLiteral("Código da Lotação Inexistente no Bimestre Atual!"), 0,
         QStringLiteral("Consulta - Lotação"), Lotacao},
        {FormaIngresso, TabelaConsulta::Anexo27FormaIngresso, QStringLiteral("Código da Forma de Ingresso Inexistente!"), 2,
         QStringLiteral("Consulta - Forma Ingresso")},
        {FormaAfastamento, TabelaConsulta::Anexo27FormaAfastamento, QStringLiteral("Código da Forma de Afastamento Inexistente!"), 2,
         QStringLiteral("Consulta - Forma Afastamento")},
    };
    // Matrícula, CPF and vínculo together must be unique in the bimester. This lets one person
    // hold several links.
    r.lookups = {{{Matricula, Cpf, Vinculo}, KeyScope::Bimester,
                  mensagemFixa(QStringLiteral("Existe um Registro, no Bimestre Referente, com Matrícula, CPF e Vínculo Iguais. "
                                              "Altere uns desses campos!")),
                  QStringLiteral("Erro ao Verificar Chave.")}};
    // The person must be in the bimester's personnel.
    r.acceptValue = [](RegisterGrid &, const GridRow &, int col, const QVariant &, const QVariant &value) -> RegisterRefusal {
        // Only non-blank CPF values are tested here. A blank one is left to the Blank check.
        if (col != Cpf || value.toString().trimmed().isEmpty()) return std::nullopt;
        bool ok = false;
        // The CPF is searched for in the personnel of gBimReferencia, the current bimester.
        const auto pessoa = anexo27::procura(dbOrgao(), Cadastro::Pessoal, gBimReferencia, value.toString(), &ok);
        if (!ok) {
            MostraErro(QStringLiteral("Erro ao tentar validar células."));
            // A failed query shows its own error and returns an engaged but empty result, unlike
            // the nullopt returned on acceptance.
            return QString();
        }
        if (!pessoa) return QStringLiteral("CPF Inexistente no Cadastro de Pessoal no Bimestre Atual.");
        return std::nullopt;
    };
    // A CPF that is not found clears the name cell, so the cell never keeps the previous person's
    // name.
    g.cellChanged = [](GridAnnex &, GridRow &row, int col) {
        if (col != Cpf) return;
        const auto pessoa = anexo27::procura(dbOrgao(), Cadastro::Pessoal, gBimReferencia, row.value(Cpf).toString());
        if (pessoa) row.set(Nome, pessoa->descricao);
        else row.clear(Nome);
    };
    r.checks = {
        {Matricula, RegisterTest::Blank, QStringLiteral("Informe a Matrícula.")},
        {Cpf, RegisterTest::Blank, QStringLiteral("Informe o CPF.")},
        {Vinculo, RegisterTest::Blank, QStringLiteral("Informe o Vínculo.")},
        {DataAdmissao, RegisterTest::NotDate, QStringLiteral("Informe a Data de Admissão.")},
        {CodCargo, RegisterTest::Blank, QStringLiteral("Informe o Cargo.")},
        {NivelFuncional, RegisterTest::Blank, QStringLiteral("Informe o Nível Funcional.")},
        {CodLotacao, RegisterTest::Blank, QStringLiteral("Informe a Lotação.")},
        {FormaIngresso, RegisterTest::Blank, QStringLiteral("Informe a Forma de Ingresso.")},
        {SituacaoFuncional, RegisterTest::Blank, QStringLiteral("Informe Situação Funcional.")},
        {VencimentoBase, RegisterTest::Blank, QStringLiteral("Informe o Vencimento Base.")},
    };
    return s;
}

frmAnexo27::frmAnexo27(QWidget *parent) : RegisterWindow(definicao(), parent)
{
    auto *linha = new QHBoxLayout;
    lblTotais = new QLabel(QStringLiteral("Totais:"), this);
    lblTotais->setObjectName(QStringLiteral("lblTotais"));
    linha->addWidget(lblTotais, 0, Qt::AlignBottom);
    DataGrid *g = grade(0);
    // This covers the five amount columns, from VencimentoBase through OutrosDescontos. Each label
    // takes its caption from the grid column.
    for (int c = VencimentoBase; c <= OutrosDescontos; ++c) {
        auto *rotulo = new QLabel(g->column(c).caption + u':', this);
        auto *total = new QLabel(this);
        // The totals are named lblTotal0 to lblTotal4.
        total->setObjectName(QStringLiteral("lblTotal%1").arg(c - VencimentoBase));
        total->setMinimumWidth(110);
        total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        total->setFrameShape(QFrame::StyledPanel);
        // Each caption stands over its total: the row fits a screen 1024 pixels wide.
        auto *par = new QVBoxLayout;
        par->setSpacing(1);
        par->addWidget(rotulo);
        par->addWidget(total);
        linha->addSpacing(12);
        linha->addLayout(par);
        // lblTotal index i belongs to column VencimentoBase + i, which somaTotais relies on.
        lblTotal << total;
    }
    linha->addStretch(1);
    auto *v = static_cast<QVBoxLayout *>(layout());
    // The row is inserted before the last item of the window's vertical layout, so it sits between
    // the grid and that item.
    v->insertLayout(v->count() - 1, linha);
    // The totals follow every fill, stored row and deletion.
    QAbstractItemModel *m = g->model();
    connect(m, &QAbstractItemModel::modelReset, this, &frmAnexo27::somaTotais);
    connect(m, &QAbstractItemModel::rowsInserted, this, &frmAnexo27::somaTotais);
    connect(m, &QAbstractItemModel::rowsRemoved, this, &frmAnexo27::somaTotais);
    connect(m, &QAbstractItemModel::dataChanged, this, &frmAnexo27::somaTotais);
    // The first sum covers rows the grid holds before any signal fires.
    somaTotais();
}

void frmAnexo27::somaTotais()
{
    const DataGrid *g = grade(0);
    // The number of sums follows the labels, one per amount column.
    QList<Money> somas(lblTotal.size());
    for (int r = 0; r < g->rowCount(); ++r)
        for (int i = 0; i < somas.size(); ++i) somas[i] += Money::fromVariant(g->cachedValue(r, VencimentoBase + i));
    // Each label shows its total in Money::format's form.
    for (int i = 0; i < somas.size(); ++i) lblTotal[i]->setText(somas[i].format());
}

} // namespace kova
