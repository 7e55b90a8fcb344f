/*
 * Builds the Annex XXIII register as a chain of five grids: works, their contracted services, and
 * under each service its amendments and its follow-ups, with photos under each follow-up. nivel()
 * gives the four data levels their shared rules: rows bound by id across all bimesters, ids
 * numbered over the whole table, the current bimester stamped on insert, and delete guards taken
 * from anexo23::guardas. Only the works grid is filtered by period, through the shared Estado: the
 * combo sets its periodo and the works' fill reads it. Photos are stored by a custom storeRow that
 * reads the picked file. Double clicks move down the chain, and abaEntrou fills each tab's header
 * from the rows selected above it.
 */
#include "frmAnexo23.h"

#include "Anexo23Dados.h"
#include "ControleMovimento.h"
#include "Database.h"
#include "Desktop.h"
#include "Messages.h"
#include "Registros.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"
#include "frmLocalizarFigura.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kova {

namespace {

using C = GridAnnexColumn;
using F = frmAnexo23;

// Label prefixes used twice: the constructor creates the labels with them, and abaEntrou rewrites
// them followed by the selected row's text.
const QString kObra = QStringLiteral("Obra : ");
const QString kServico = QStringLiteral("Serviço : ");
const QString kLicitacao = QStringLiteral("Nº do Processo de Licitação : ");
const QString kContratada = QStringLiteral("Contratada : ");
const QString kAcompanhamento = QStringLiteral("Acompanhamento : ");
const QString kErroGuarda = QStringLiteral("Erro ao verificar Exclusão dos dados no Anexo");
// The marker shown in the Foto cell of a stored or just-picked photo. The column has no field, so
// the picture itself never enters the grid.
const QString kFotoEmAnexo = QStringLiteral("Foto em Anexo");

// The id of a level: hidden, never typed, the greatest of the table plus one on insert.
C id(const QString &caption, int width, int max, const QString &field)
{
    return C::inteiro(caption, width, max, field).oculta().somenteLeitura().chave();
}
// The id of the parent row: hidden, given on insert from the row selected above.
C pai(const QString &caption, int width, int max, const QString &field)
{
    return C::inteiro(caption, width, max, field).oculta().somenteLeitura();
}
// The bimester in which the row was entered: hidden, the current period on insert.
C bim(const QString &caption, int width, int max)
{
    return C::texto(caption, width, max, QStringLiteral("BimReferencia")).oculta().somenteLeitura();
}
C texto(const QString &caption, int width, int max, const QString &field) { return C::texto(caption, width, max, field); }
// An amount: an empty cell is stored as 0.
C valor(const QString &caption, int width, const QString &field) { return C::valor(caption, width, 20, field).vazioZero(); }

// A level of the chain: no bimester condition on its list, updates or deletes (rows are bound
// by id over every bimester); its id is the greatest of the whole table plus one and its
// bimester the current one, whatever period the window shows.
RegisterGridSpec nivel(anexo23::Nivel n, const QString &grade, int colunaBim, const QList<C> &colunas, int congeladas)
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    // The level's table name and key column both come from anexo23::tabela(n). Each guard looks up
    // its child level the same way.
    const anexo23::Tabela &t = anexo23::tabela(n);
    s.gridName = grade;
    s.table = t.tabela;
    s.periodField.clear();
    s.columns = colunas;
    s.seqColumn = 0;
    s.seqScope = SeqScope::Table;
    // Rows are listed in rowid order, not sorted by any typed column.
    s.orderBy = QStringLiteral("m.rowid");
    s.frozenColumns = congeladas;
    s.beforeInsert = [colunaBim](GridRow &row) { row.set(colunaBim, gBimReferencia); };
    for (const anexo23::Guarda &g : anexo23::guardas(n))
        r.guards << RegisterDeleteGuard{anexo23::tabela(g.filho).tabela, t.chave, 0, false, g.mensagem};
    // Shown when the guard check itself cannot be done, as distinct from a delete refused by a
    // guard's message.
    r.guardFailure = kErroGuarda;
    return r;
}

// The grid's parent window. The result is nullptr when that parent is not a RegisterWindow, and
// callers then return without acting.
RegisterWindow *janelaDe(const GridAnnex &a) { return qobject_cast<RegisterWindow *>(a.parent()); }

// A double click on a row opens the tab of its children.
std::function<void(GridAnnex &, int, int)> abreAba(int aba)
{
    return [aba](GridAnnex &a, int, int) {
        RegisterWindow *w = janelaDe(a);
        // Without a window or tab control there is no tab to switch to.
        if (!w || !w->SSTab1) return;
        w->SSTab1->setCurrentIndex(aba);
        // The click's own handling ends first; then the keys go to the tab's grid.
        QPointer<DataGrid> g = w->grade(aba);
        // The QPointer plus the isVisible check skip a grid that was destroyed or hidden before
        // the zero-delay timer fired.
        QTimer::singleShot(0, g, [g] {
            if (g && g->isVisible()) g->setFocus();
        });
    };
}

RegisterGridSpec obras(const std::shared_ptr<F::Estado> &estado)
{
    // F::ObraBim is the column index of bim(...) in this list; nivel stamps it on insert.
    RegisterGridSpec r = nivel(anexo23::Nivel::Obra, QStringLiteral("GridAnexo"), F::ObraBim,
                               {
                                   id(QStringLiteral("Código Obra"), 700, 10, QStringLiteral("idObra")),
                                   bim(QStringLiteral("BimReferencia"), 500, 6),
                                   texto(QStringLiteral("Obra"), 3500, 150, QStringLiteral("Obra")).estilo(textos::EstiloAmarelo),
                                   texto(QStringLiteral("Objetivo"), 3000, 50, QStringLiteral("Objetivo")),
                                   texto(QStringLiteral("Localização"), 3000, 50, QStringLiteral("Localizacao")),
                                   texto(QStringLiteral("Fonte(1)"), 800, 3, QStringLiteral("Fonte_1")),
                                   // Required: a cleared amount stays blank and is asked for.
                                   C::valor(QStringLiteral("Valor(1)"), 1500, 20, QStringLiteral("Valor_1")),
                                   texto(QStringLiteral("Fonte(2)"), 800, 3, QStringLiteral("Fonte_2")),
                                   valor(QStringLiteral("Valor(2)"), 1500, QStringLiteral("Valor_2")),
                                   texto(QStringLiteral("Fonte(3)"), 800, 3, QStringLiteral("Fonte_3")),
                                   valor(QStringLiteral("Valor(3)"), 1500, QStringLiteral("Valor_3")),
                                   valor(QStringLiteral("Orçamento Base"), 1500, QStringLiteral("OrcamentoBase")),
                                   texto(QStringLiteral("Projetos Existentes"), 4000, 150, QStringLiteral("ProjetosExistentes")),
                                   texto(QStringLiteral("Observações"), 4000, 150, QStringLiteral("Obs")),
                               },
                               3);
    // The works of the period chosen in the combo (the current one when the window opens).
    r.grid.filter = QStringLiteral("m.BimReferencia = ?");
    // Read on every fill, so once the combo sets estado->periodo the next fill binds the new
    // period to the filter's placeholder. A work inserted while the combo shows bimester 1 during
    // bimester 3 is stamped "3", so the next fill of bimester 1 leaves it out.
    r.grid.selectValues = [estado] { return QVariantList{estado->periodo}; };
    // Valor(1) is required here, while Valor(2) and Valor(3) use vazioZero and may stay blank.
    r.checks = {
        {F::Obra, RegisterTest::Blank, QStringLiteral("Digite o Nome da Obra.")},
        {F::Localizacao, RegisterTest::Blank, QStringLiteral("Digite a Localização.")},
        {F::Fonte1, RegisterTest::Blank, QStringLiteral("Digite a Fonte(1).")},
        {F::Valor1, RegisterTest::Blank, QStringLiteral("Digite o Valor da Fonte(1).")},
    };
    return r;
}

RegisterGridSpec contratadas()
{
    RegisterGridSpec r = nivel(anexo23::Nivel::Contratada, QStringLiteral("GridServicos"), F::ServicoBim,
                               {
                                   id(QStringLiteral("idServico"), 500, 10, QStringLiteral("idServico")),
                                   pai(QStringLiteral("IdObra"), 500, 10, QStringLiteral("idObra")),
                                   bim(QStringLiteral("Bim Referencia"), 500, 6),
                                   texto(QStringLiteral("Serviço"), 4000, 150, QStringLiteral("Servico")).estilo(textos::EstiloAmarelo),
                                   texto(QStringLiteral("Nº Processo Licitação"), 2000, 30, QStringLiteral("ProcessoLicitacao")),
                                   texto(QStringLiteral("Contratada"), 2000, 50, QStringLiteral("Empresa")),
                                   texto(QStringLiteral("CNPJ/CPF"), 2000, 18, QStringLiteral("CNPJ")),
                                   texto(QStringLiteral("Nº Contrato"), 1000, 20, QStringLiteral("NContrato")),
                                   valor(QStringLiteral("Valor Contrato"), 1000, QStringLiteral("ValorContrato")),
                                   valor(QStringLiteral("Valor Executado"), 1500, QStringLiteral("ExecutadoExercicio")),
                                   valor(QStringLiteral("Valor a Executar"), 1000, QStringLiteral("AExecutar")),
                                   C::data(QStringLiteral("Início Contrato"), 1000, QStringLiteral("InicioContrato")),
                                   C::data(QStringLiteral("Fim Contrato"), 1000, QStringLiteral("FimContrato")),
                                   texto(QStringLiteral("ART"), 2000, 50, QStringLiteral("ART")),
                                   valor(QStringLiteral("ISS"), 1000, QStringLiteral("ISS")),
                                   texto(QStringLiteral("CMA"), 1000, 10, QStringLiteral("CMA")),
                                   valor(QStringLiteral("INSS"), 1000, QStringLiteral("INSS")),
                                   texto(QStringLiteral("Fiscal Contrato"), 4000, 255, QStringLiteral("FiscalContrato")),
                               },
                               4);
    // The CNPJ/CPF column is checked under the ByLength rule, since it takes either document.
    r.documents = {{F::Cnpj, DocumentRule::ByLength}};
    // CMA takes only digits.
    r.digitsOnly = {F::Cma};
    r.checks = {
        {F::Servico, RegisterTest::Blank, QStringLiteral("Digite Serviço.")},
        {F::Empresa, RegisterTest::Blank, QStringLiteral("Digite a Empresa Contratada.")},
        {F::Cnpj, RegisterTest::Blank, QStringLiteral("Digite o CNPJ/CPF.")},
    };
    // From 15.000,00 the contract names a bid process of annex XIII (any bimester).
    r.rowRule = [](RegisterGrid &, const GridRow &row) -> RegisterRefusal {
        Registros registros(dbOrgao());
        // A blank contract value is passed as nullopt rather than 0,00, so regraLicitacao receives
        // the two cases apart.
        const std::optional<Money> valor = row.blank(F::ValorContrato) ? std::nullopt : std::optional(row.money(F::ValorContrato));
        const std::optional<QString> recusa = anexo23::regraLicitacao(registros, valor, row.text(F::ProcessoLicitacao));
        // No answer means the check itself failed. kErroCriticas is shown and the row is refused
        // with an empty text, so no second message follows.
        if (!recusa) {
            MostraErro(anexo23::kErroCriticas);
            return QString();
        }
        // An empty answer accepts the row. Any other text is the refusal message.
        if (recusa->isEmpty()) return std::nullopt;
        return *recusa;
    };
    // A double click on a contract opens its amendments tab.
    r.grid.doubleClick = abreAba(F::Aditivos);
    return r;
}

RegisterGridSpec aditivos()
{
    RegisterGridSpec r = nivel(anexo23::Nivel::Aditivo, QStringLiteral("GridAditivos"), F::AditivoBim,
                               {
                                   id(QStringLiteral("IdAditivo"), 500, 6, QStringLiteral("idAditivo")),
                                   pai(QStringLiteral("IdObra"), 500, 6, QStringLiteral("idServico")),
                                   bim(QStringLiteral("Bim.Referencia"), 500, 10),
                                   texto(QStringLiteral("Nº"), 1000, 10, QStringLiteral("NumeroAditivo")).estilo(textos::EstiloAmarelo),
                                   C::data(QStringLiteral("Data Aditivo"), 1200, QStringLiteral("DataAditivo")).estilo(textos::EstiloAmarelo),
                                   texto(QStringLiteral("Prazo"), 3000, 100, QStringLiteral("Prazo")),
                                   texto(QStringLiteral("Prazo Aditado"), 4000, 100, QStringLiteral("PrazoAditado")),
                                   valor(QStringLiteral("Valor"), 1500, QStringLiteral("Valor")),
                                   valor(QStringLiteral("Valor Aditado"), 1500, QStringLiteral("ValorAditado")),
                                   texto(QStringLiteral("ART"), 2000, 50, QStringLiteral("ART")),
                                   texto(QStringLiteral("Justificativa Técnica"), 5000, 255, QStringLiteral("Motivo")),
                               },
                               5);
    r.digitsOnly = {F::NumeroAditivo};
    r.checks = {
        {F::NumeroAditivo, RegisterTest::Blank, QStringLiteral("Digite o Número do Aditivo.")},
        {F::DataAditivo, RegisterTest::Blank, QStringLiteral("Digite a Data.")},
        {F::Motivo, RegisterTest::Blank, QStringLiteral("Digite a Justificativa Técnica.")},
    };
    return r;
}

RegisterGridSpec acompanhamentos()
{
    QList<QPair<QVariant, QString>> situacoes;
    // Each situation's code is the stored cell value; its text is what the list shows.
    for (const anexo23::Situacao &s : anexo23::situacoes()) situacoes << qMakePair(QVariant(s.codigo), s.texto);
    RegisterGridSpec r = nivel(anexo23::Nivel::Acompanhamento, QStringLiteral("GridAcompanha"), F::AcompanhamentoBim,
                               {
                                   id(QStringLiteral("IdAcompanha"), 500, 6, QStringLiteral("idAcompanhamento")),
                                   pai(QStringLiteral("IdObra"), 500, 6, QStringLiteral("idServico")),
                                   bim(QStringLiteral("Bim.Referencia"), 500, 10),
                                   C::data(QStringLiteral("Data Evento"), 1200, QStringLiteral("DataEvento")).estilo(textos::EstiloAmarelo),
                                   texto(QStringLiteral("Responsáveis Evento"), 5000, 255, QStringLiteral("ResponsaveisEvento")),
                                   C::lista(QStringLiteral("Situação do Serviço"), 2500, QStringLiteral("SituacaoObra"), situacoes),
                                   texto(QStringLiteral("Justificativa"), 5000, 255, QStringLiteral("Justificativa")),
                               },
                               4);
    r.checks = {
        {F::DataEvento, RegisterTest::Blank, QStringLiteral("Digite a data do evento.")},
        {F::ResponsaveisEvento, RegisterTest::Blank, QStringLiteral("Digite os Responsáveis.")},
        {F::SituacaoObra, RegisterTest::Blank, QStringLiteral("Digite a Situação da Obra.")},
    };
    // A slow or stopped service says why.
    r.grid.check = [](GridRow &row) {
        // A filled justification always passes. Otherwise justificativaExigida says, from the
        // situation code, whether a message refuses the row (an empty result accepts it).
        if (!row.blank(F::Justificativa)) return QString();
        return anexo23::justificativaExigida(row.value(F::SituacaoObra).toString());
    };
    // A double click on a follow-up opens its photos tab.
    r.grid.doubleClick = abreAba(F::Fotos);
    return r;
}

// The photo grid's button: the picker, showing the stored photo of a stored row; a file saved
// there is the row's new picture, and the row is stored at once.
void botaoFoto(GridAnnex &a, GridRow &row, int col)
{
    auto *w = qobject_cast<frmAnexo23 *>(janelaDe(a));
    // Acts only on the Foto column of a frmAnexo23 window.
    if (!w || col != F::Foto) return;
    DataGrid &g = row.grid();
    frmLocalizarFigura picker(w);
    // A new row has no stored photo, so the picker opens empty. A stored row's picture is read by
    // its IdFoto under a wait cursor.
    if (!row.isNew()) {
        WaitCursor hourglass;
        const std::optional<QByteArray> bytes = anexo23::leFoto(dbOrgao(), row.value(F::IdFoto).toLongLong());
        if (bytes) {
            picker.mostraFoto(*bytes);
        } else {
            MostraErro(QStringLiteral("Erro ao Localizar Foto."));
            // A read failure still opens the picker, marked unavailable, so a new file can be
            // chosen.
            picker.fotoIndisponivel();
        }
    }
    runModal(picker);
    g.setFocus();
    // Closing the picker without a choice leaves the row as it was.
    if (picker.escolhido().isEmpty()) return;
    // The file belongs to this row until it is stored (Esc on the row forgets it).
    row.set(F::CaminhoFoto, picker.escolhido());
    // When the Foto cell's line editor is open, the marker goes through that editor and is
    // committed, so the editor's own commit carries it. Otherwise the cell is written directly.
    if (auto *editor = qobject_cast<QLineEdit *>(g.cellEditor()); editor && g.currentColumn() == F::Foto) {
        editor->setText(kFotoEmAnexo);
        g.commitCellEditor();
    } else {
        row.set(F::Foto, kFotoEmAnexo);
    }
    // Stores the row at once, which runs the grid's check and then storeRow below.
    g.commitRow();
}

RegisterGridSpec fotos()
{
    RegisterGridSpec r;
    GridAnnexSpec &s = r.grid;
    s.gridName = QStringLiteral("GridFotos");
    s.table = QStringLiteral("tabAnexo23Fotos");
    s.periodField.clear();
    s.columns = {
        id(QStringLiteral("IdFoto"), 500, 6, QStringLiteral("idFoto")),
        pai(QStringLiteral("IdAcompanha"), 500, 6, QStringLiteral("idAcompanhamento")),
        bim(QStringLiteral("Bim.Referencia"), 500, 10),
        texto(QStringLiteral("Descrição"), 5000, 100, QStringLiteral("Descricao")),
        // Never the picture: a stored photo shows the marker; the button opens the picker.
        C::texto(QStringLiteral("Foto"), 2000, 0, QString()).botao(),
        // The file chosen for the row, until the row is stored.
        C::texto(QStringLiteral("Arquivo"), 2000, 0, QString()).oculta().somenteLeitura(),
    };
    s.select = anexo23::consultaFotos();
    s.check = [](GridRow &row) {
        // Checked before any file is read. incluiFoto can still answer Limite when the row is
        // stored.
        if (row.isNew() && row.grid().rowCount() >= anexo23::kLimiteFotos) return anexo23::kLimiteFotosMensagem;
        if (row.isNew() && row.blank(F::CaminhoFoto)) return QStringLiteral("Selecione uma Foto.");
        if (row.blank(F::Descricao)) return QStringLiteral("Digite a Descrição.");
        return QString();
    };
    // The grid writes nothing itself for this table. storeRow does the writing and returns whether
    // the row was stored.
    s.store = StorePolicy::Custom;
    s.storeRow = [](GridAnnex &a, GridRow &row) {
        WaitCursor hourglass;
        // The chosen file is used once, whatever the outcome.
        const QString caminho = row.text(F::CaminhoFoto).trimmed();
        row.clear(F::CaminhoFoto);
        const QString descricao = row.text(F::Descricao);
        if (row.isNew()) {
            // The parent follow-up id comes from scope 0, the follow-up selected on the tab above.
            const qlonglong acompanhamento = a.scopeValueOf(0, row.row()).toLongLong();
            std::optional<QByteArray> bytes = anexo23::leArquivo(caminho);
            qlonglong idFoto = 0;
            // A file that cannot be read becomes Falha without touching the database.
            const anexo23::Gravacao g = bytes ? anexo23::incluiFoto(dbOrgao(), {acompanhamento, gBimReferencia, descricao, *bytes}, &idFoto)
                                              : anexo23::Gravacao::Falha;
            // Returning false leaves the row unstored, with its file already forgotten.
            if (g == anexo23::Gravacao::Limite) {
                MostraMensagem(anexo23::kLimiteFotosMensagem);
                return false;
            }
            if (g == anexo23::Gravacao::Falha) {
                MostraErro(QStringLiteral("Erro na Inclusão dos Dados no Anexo"));
                return false;
            }
            // The new row takes its id, parent, bimester and marker, so it matches a row read back
            // by consultaFotos.
            row.set(F::IdFoto, idFoto);
            row.set(F::FotoIdAcompanhamento, acompanhamento);
            row.set(F::FotoBim, gBimReferencia);
            row.set(F::Foto, kFotoEmAnexo);
            return true;
        }
        std::optional<QByteArray> bytes;
        // Without a new file, bytes stays empty and alteraFoto gets nullptr in place of picture
        // bytes.
        if (!caminho.isEmpty()) bytes = anexo23::leArquivo(caminho);
        // A chosen file that cannot be read fails the update just as a failed alteraFoto does.
        if ((!caminho.isEmpty() && !bytes) ||
            !anexo23::alteraFoto(dbOrgao(), row.value(F::IdFoto).toLongLong(), descricao, bytes ? &*bytes : nullptr)) {
            MostraErro(textos::ErroAtualizacao);
            return false;
        }
        row.set(F::Foto, kFotoEmAnexo);
        return true;
    };
    s.button = botaoFoto;
    return r;
}

} // namespace

RegisterSpec frmAnexo23::definicao(std::shared_ptr<Estado> estado)
{
    RegisterSpec s;
    s.name = QStringLiteral("frmAnexo23");
    s.caption = QStringLiteral("Anexo XXIII - Relatório Sobre Projetos em Execução e a Executar");
    s.helpId = 2300;
    s.masterTab = QStringLiteral("Obras");
    s.master = obras(estado);
    // Contracts are bound to the selected work: its IdObra is copied into ServicoIdObra.
    RegisterDetail contratos{QStringLiteral("Contratadas da Obra"), QStringLiteral("lblObraS"), kObra, {},
                             {{QStringLiteral("idObra"), IdObra, ServicoIdObra}}, QStringLiteral("Selecione uma Obra."), false,
                             contratadas()};
    RegisterDetail aditivo{QStringLiteral("Aditivos do Contrato"), QStringLiteral("lblObraAd"), kObra, {},
                           {{QStringLiteral("idServico"), IdServico, AditivoIdServico}},
                           QStringLiteral("Selecione uma Contrada da Obra."), false, aditivos()};
    // Amendments hang from the selected contract, not from the work.
    aditivo.parent = Contratadas;
    RegisterDetail acompanha{QStringLiteral("Acompanhamento"), QStringLiteral("lblObraA"), kObra, {},
                             {{QStringLiteral("idServico"), IdServico, AcompanhamentoIdServico}},
                             QStringLiteral("Selecione uma Obra."), false, acompanhamentos()};
    // Follow-ups also hang from the selected contract, beside the amendments.
    acompanha.parent = Contratadas;
    RegisterDetail foto{QStringLiteral("Fotos "), QStringLiteral("lblObraF"), kObra, {},
                        {{QStringLiteral("idAcompanhamento"), IdAcompanhamento, FotoIdAcompanhamento}},
                        QStringLiteral("Selecione um Acompanhamento de uma Obra."), true, fotos()};
    // Photos hang from the selected follow-up, through its IdAcompanhamento.
    foto.parent = Acompanhamento;
    s.details = {contratos, aditivo, acompanha, foto};
    s.size = QSize(1100, 600);
    return s;
}

// The window opens on the current bimester. The same Estado is shared by the spec's selectValues
// lambda and by m_estado.
frmAnexo23::frmAnexo23(QWidget *parent) : frmAnexo23(std::make_shared<Estado>(Estado{gBimReferencia}), parent) {}

// The base class is built first, so definicao(estado) copies the pointer into the lambda before
// m_estado takes it by move.
frmAnexo23::frmAnexo23(std::shared_ptr<Estado> estado, QWidget *parent)
    : RegisterWindow(definicao(estado), parent), m_estado(std::move(estado))
{
    // Tab 0: the period combo above the works.
    auto *periodo = new QHBoxLayout;
    Label1 = criaControle<QLabel>(this, QStringLiteral("Label1"), QStringLiteral("Consultar outro Bimestre:"));
    cmbBimestre = criaControle<QComboBox>(this, QStringLiteral("cmbBimestre"));
    cmbBimestre->setMinimumContentsLength(8);
    Label1->setBuddy(cmbBimestre);
    periodo->addWidget(Label1);
    periodo->addWidget(cmbBimestre);
    periodo->addStretch(1);
    // insertLayout(0) puts the period row above the works grid. If the page's layout is not a
    // QVBoxLayout, the combo is not added.
    if (auto *pagina = qobject_cast<QVBoxLayout *>(grade(Obras)->parentWidget()->layout())) pagina->insertLayout(0, periodo);
    connect(cmbBimestre, &QComboBox::activated, this, &frmAnexo23::cmbBimestre_Click);
    // Loaded after the connect. setCurrentIndex does not emit activated, so loading does not
    // refill the grid.
    CarregaBimestres();

    lblObraS = rotulo(Contratadas);
    lblObraAd = rotulo(Aditivos);
    lblObraA = rotulo(Acompanhamento);
    lblObraF = rotulo(Fotos);
    // The contract's labels under the work's, on the amendments and follow-up tabs.
    const auto contrato = [this](int aba, const QString &sufixo, QLabel **servico, QLabel **licitacao, QLabel **contratada) {
        auto *linhas = new QGridLayout;
        *servico = criaControle<QLabel>(this, QStringLiteral("lblServico") + sufixo, kServico);
        *licitacao = criaControle<QLabel>(this, QStringLiteral("lblLicitacao") + sufixo, kLicitacao);
        *contratada = criaControle<QLabel>(this, QStringLiteral("lblContratada") + sufixo, kContratada);
        linhas->addWidget(*servico, 0, 0);
        linhas->addWidget(*licitacao, 1, 0);
        linhas->addWidget(*contratada, 2, 0);
        // The three contract labels go at position 1 of the page, after its first item.
        if (auto *pagina = qobject_cast<QVBoxLayout *>(grade(aba)->parentWidget()->layout())) pagina->insertLayout(1, linhas);
    };
    contrato(Aditivos, QStringLiteral("Ad"), &lblServicoAd, &lblLicitacaoAd, &lblContratadaAd);
    contrato(Acompanhamento, QStringLiteral("Ac"), &lblServicoAc, &lblLicitacaoAc, &lblContratadaAc);
    lblAcompanhamento = criaControle<QLabel>(this, QStringLiteral("lblAcompanhamento"), kAcompanhamento);
    if (auto *pagina = qobject_cast<QVBoxLayout *>(grade(Fotos)->parentWidget()->layout())) pagina->insertWidget(1, lblAcompanhamento);
}

QString frmAnexo23::caminhoFoto() const
{
    const DataGrid *g = grade(Fotos);
    // Empty when the photo grid has no current row.
    return g->currentRow() >= 0 ? g->text(g->currentRow(), CaminhoFoto) : QString();
}

void frmAnexo23::CarregaBimestres()
{
    cmbBimestre->clear();
    // Each period key is added as the item's text, with its numeric value as data.
    const std::optional<QStringList> chaves = movimento::chaves(dbOrgao());
    if (!chaves) {
        MostraErro(QStringLiteral("Erro ao tentar carregar bimestres no ComboBox"));
        return;
    }
    for (const QString &p : *chaves) cmbBimestre->addItem(p, p.toLongLong());
    // The combo stands on the period the grid shows.
    cmbBimestre->setCurrentIndex(cmbBimestre->findText(m_estado->periodo));
}

bool frmAnexo23::PreencheGrid(const QString &periodo)
{
    // Set before the fill, because the works' selectValues reads it during the fill.
    m_estado->periodo = periodo;
    return RegisterWindow::PreencheGrid(Obras);
}

void frmAnexo23::cmbBimestre_Click(int indice)
{
    const QString p = cmbBimestre->itemText(indice).trimmed();
    if (p.isEmpty()) return;
    // A work in edit is stored (or kept, when refused) before the grid changes period.
    DataGrid *g = grade(Obras);
    // A row in edit whose commit is refused keeps the grid on its period. The combo is put back on
    // the period still shown.
    if (g->editRow() >= 0 && !g->commitRow()) {
        cmbBimestre->setCurrentIndex(cmbBimestre->findText(m_estado->periodo));
        return;
    }
    // The works grid is refilled only when Formatagrid succeeds.
    if (Formatagrid(Obras)) PreencheGrid(p);
}

void frmAnexo23::abaEntrou(int aba)
{
    // The header of a tab names the rows above it as they were when the tab was entered.
    const auto maiusculo = [this](int aba, int coluna) { return selecionadoTexto(aba, coluna).toUpper(); };
    switch (aba) {
    case Contratadas:
        lblObraS->setText(kObra + maiusculo(Contratadas, Obra));
        break;
    case Aditivos:
    case Acompanhamento: {
        const bool ad = aba == Aditivos;
        (ad ? lblObraAd : lblObraA)->setText(lblObraS->text());
        (ad ? lblServicoAd : lblServicoAc)->setText(kServico + maiusculo(aba, Servico));
        (ad ? lblLicitacaoAd : lblLicitacaoAc)->setText(kLicitacao + maiusculo(aba, ProcessoLicitacao));
        (ad ? lblContratadaAd : lblContratadaAc)->setText(kContratada + maiusculo(aba, Empresa));
        break;
    }
    case Fotos: {
        DataGrid *g = grade(Obras);
        const int r = g->currentRow();
        // Read straight from the works grid's current row, bounds-checked; with no work selected,
        // only the prefix is shown.
        lblObraF->setText(kObra + (r >= 0 && r < g->rowCount() ? g->text(r, Obra).toUpper() : QString()));
        lblAcompanhamento->setText(kAcompanhamento + selecionadoTexto(Fotos, DataEvento));
        break;
    }
    default:
        break;
    }
}

} // namespace kova
