#include "frmAnexo11.h"

#include "AnnexWindow.h"
#include "DataGrid.h"
#include "Database.h"
#include "Demonstrativo.h"
#include "Desktop.h"
#include "GridAnnex.h"
#include "JanelaDemonstrativo.h"
#include "Messages.h"
#include "Periodo.h"
#include "Rotinas.h"
#include "State.h"

namespace kova {

namespace {

using namespace anexo11;
using demonstrativo::Folha;

// Shown when a catalogue or the bimester fails to load; pageContent and importaanexo1 reuse it.
const QString kErroCarga = QStringLiteral("Erro na exibição dos Dados");

// Columns of both grids.
enum Coluna { Grupo = 0, Descricao, Inicial, Atualizada, NoBimestre, AteOBimestre, Percentual, Campo, Colunas };

// The sheet column of a grid column of amounts.
int colunaDaFolha(int col) { return col - Inicial; }

} // namespace

// Built before the window, because definicao runs in the base-class initializer, and then reached
// by every closure through the shared pointer.
struct frmAnexo11::Grades {
    // Row i of the grid is linhas[i]; the totals and grupo() depend on that match.
    struct Grade {
        DataGrid *grid = nullptr;
        GridAnnex *annex = nullptr;
        QVector<LinhaCatalogo> linhas;
    };
    // Picks the layout (Leiaute) and sheet; the public constructor sets it once from the body's
    // code.
    Esfera esfera = Esfera::Municipal;
    Grade receita, despesa;
    // The expense rows' NoBimestre of the earlier bimesters of the year.
    QMap<int, Money> anteriores;
    // Set when a grid page is built and cleared by the destructor; it is null before the first
    // page exists, so the callbacks that use the sheet test it first.
    TextBoxAnnex *janela = nullptr;
};

namespace {

using Grades = frmAnexo11::Grades;
using Grade = frmAnexo11::Grades::Grade;

// A row outside the catalogue counts as not grupo, so it is neither editable nor left unshaded.
bool grupo(const Grade &g, int row) { return row >= 0 && row < g.linhas.size() && g.linhas[row].grupo; }

// The grid's rows as the sheet holds them; a row in edit keeps what is typed in it.
void mostraLinhas(Grade &g, const Folha &f)
{
    // The grid exists only once pageContent has built its tab.
    if (!g.grid) return;
    // A row count that differs from the catalogue's (the first fill, for instance) rebuilds every
    // row, hidden columns included; otherwise only the five amount cells of each row are
    // rewritten.
    if (g.grid->rowCount() != g.linhas.size()) {
        QVector<DataGrid::Row> rows;
        for (const LinhaCatalogo &l : std::as_const(g.linhas)) {
            DataGrid::Row r(Colunas);
            // Stored as 1 or 0 in the hidden grupo column.
            r[Grupo] = qlonglong(l.grupo ? 1 : 0);
            r[Descricao] = l.descricao;
            // Grid columns Inicial to Percentual map to sheet columns 0 to 4; for example
            // NoBimestre (4) reads sheet column 2.
            for (int c = Inicial; c <= Percentual; ++c) r[c] = QVariant::fromValue(f.valor(l.campo, colunaDaFolha(c)));
            // The hidden Campo column carries the field number that cellChanged and storeRow look
            // up.
            r[Campo] = l.campo;
            rows << r;
        }
        g.grid->setRows(std::move(rows));
        return;
    }
    for (int i = 0; i < g.linhas.size(); ++i)
        for (int c = Inicial; c <= Percentual; ++c)
            g.grid->setCachedValue(i, c, QVariant::fromValue(f.valor(g.linhas[i].campo, colunaDaFolha(c))));
}

// One spec serves both pages; despesa picks the grid name, the caption column and the rule that
// ties the bimester amount to the year-to-date amount.
GridAnnexSpec declaracao(const std::shared_ptr<Grades> &gs, bool despesa)
{
    const auto valor = [](const QString &caption, int largura) { return GridAnnexColumn::valor(caption, largura, 20, QString()).vazioZero(); };
    GridAnnexSpec s;
    s.gridName = despesa ? QStringLiteral("GridDespEduca") : QStringLiteral("GridRecEduca");
    // The grid has no period column of its own; its rows come from the window's sheet through
    // read.
    s.periodField.clear();
    // Wide enough for a percentage out of range ("Valor Inválido.") and, in the amounts, for a
    // state's billions.
    GridAnnexColumn percentual = valor(QStringLiteral("Percent(%)"), 1500);
    percentual.grid.format = GridFormat::Fixed;
    s.columns = {
        GridAnnexColumn::inteiro(QStringLiteral("grupo"), 0, 0, QString()).somenteLeitura().oculta(),
        // Wide enough for the longest caption of both catalogues.
        GridAnnexColumn::texto(despesa ? QStringLiteral("Despesa") : QStringLiteral("Receita"), 7800, 0, QString())
            .somenteLeitura()
            .estilo(textos::EstiloCinza),
        valor(QStringLiteral("Inicial"), 2000),
        valor(QStringLiteral("Atiualizada"), 2000),
        valor(QStringLiteral("No Bimestre"), 2000),
        valor(QStringLiteral("Até o Bimestre"), 2000),
        percentual,
        GridAnnexColumn::inteiro(QStringLiteral("campo"), 0, 0, QString()).somenteLeitura().oculta(),
    };
    // The catalogue fixes the rows, so none can be added or deleted; the first two columns stay in
    // view while scrolling.
    s.captionColumn = Descricao;
    s.allowAdd = false;
    s.allowDelete = false;
    s.frozenColumns = 2;
    s.texts.exibicao = textos::ErroExibicao;
    // A pointer to member selects which Grade of the shared Grades the closures use, so the same
    // closures serve both pages.
    Grade Grades::*grade = despesa ? &Grades::despesa : &Grades::receita;
    // Reading means redrawing from the sheet; with no window yet nothing is shown and the read
    // still reports success.
    s.read = [gs, grade](GridAnnex &) {
        if (gs->janela) mostraLinhas((*gs).*grade, gs->janela->folha());
        return true;
    };
    // Total rows are never edited; on the other rows every amount and the percentage are.
    s.canEdit = [gs, grade](GridAnnex &, int row, int col) { return col >= Inicial && col <= Percentual && grupo((*gs).*grade, row); };
    if (despesa)
        s.cellChanged = [gs](GridAnnex &, GridRow &r, int col) {
            // A year-to-date amount above the updated forecast is refused. For example, Atualizada
            // 100 and AteOBimestre 120 shows the message and resets AteOBimestre to a default
            // Money.
            if (col == AteOBimestre && r.money(AteOBimestre) > r.money(Atualizada)) {
                msgBox(QStringLiteral("Valor Acumulado não pode ser maior que o Previsto"));
                r.setMoney(AteOBimestre, Money());
            } else if (col == NoBimestre) {
                r.setMoney(AteOBimestre, gs->anteriores.value(r.value(Campo).toInt()) + r.money(NoBimestre));
            }
        };
    // A committed row goes into the window's sheet only; "&Gravar" stores the bimester.
    s.store = StorePolicy::Custom;
    // Writes the row's five amounts into the sheet and totals it again; the old values are saved
    // first so they can be put back.
    s.storeRow = [gs](GridAnnex &, GridRow &r) {
        if (!gs->janela) return false;
        TextBoxAnnex &w = *gs->janela;
        const int campo = r.value(Campo).toInt();
        QList<Money> antes;
        // Saved before any write, so the restore below sees the sheet as it was.
        for (int c = Inicial; c <= Percentual; ++c) antes << w.valor(campo, colunaDaFolha(c));
        for (int c = Inicial; c <= Percentual; ++c) w.defineValor(campo, colunaDaFolha(c), r.money(c));
        // estourou is tested only after totaliza, so it judges totals that include this row.
        w.totaliza();
        if (!w.estourou()) return true;
        // A figure that leaves the range: the row is not taken and the sheet is as it was; the
        // message names the line where it leaves the range, as "&Gravar" does.
        const QString mensagem = w.mensagemEstouro();
        // antes[c - Inicial] holds the saved value of that column; index 0 is Inicial.
        for (int c = Inicial; c <= Percentual; ++c) w.defineValor(campo, colunaDaFolha(c), antes[c - Inicial]);
        w.totaliza();
        MostraMensagem(mensagem);
        // Returning false keeps the grid from taking the row.
        return false;
    };
    // Once a row is stored, the sheet is totalled again under a wait cursor; without a window
    // nothing happens.
    s.afterStored = [gs](GridAnnex &, int) {
        if (!gs->janela) return;
        WaitCursor hourglass;
        gs->janela->totaliza();
    };
    // Rows that are not grupo are grey, the same rows canEdit refuses.
    s.rowStyle = [gs, grade](const GridAnnex &, int row) { return grupo((*gs).*grade, row) ? QString() : textos::EstiloCinza; };
    return s;
}

// Lines of figures that are shown and never loaded or stored.
StatementLine rotulos(int campo, const QString &rotulo, int coluna, const QString &nome, int pagina, bool negrito = false)
{
    // Only the named column gets a label; the earlier entries stay empty. For example, coluna 3
    // gives four names with only the last one set.
    QStringList nomes(coluna + 1);
    nomes[coluna] = nome;
    StatementLine l = StatementLine::totais(campo, rotulo, nomes);
    l.bold = negrito;
    l.page = pagina;
    return l;
}

// A heading row placed on the given page.
StatementLine titulo(const QList<HeadingCell> &celulas, int pagina)
{
    StatementLine l = StatementLine::titulo(celulas);
    l.page = pagina;
    return l;
}

// The boxes of tabs 2 and 3: the deductions, the limit table and the sub-functions.
QList<StatementLine> caixas(Esfera esfera)
{
    // The field numbers of the deductions and sub-functions depend on the layout of the body's
    // sphere.
    const Leiaute &L = leiaute(esfera);
    // Heading columns: 0 the captions, then one per sheet column.
    const int valor = kAteOBimestre + 1, porcento = kPercentual + 1;
    QList<StatementLine> l;
    // The two totals that close the expense page of tab 2, shown in the year-to-date column only.
    l << rotulos(kGanhoXI, QStringLiteral("PERDA/GANHO NAS TRANSFERÊNCIAS DO FUNDEF (XI) = (II - IV)"), kAteOBimestre,
                 QStringLiteral("lblCalc_1"), 2, true)
      << rotulos(kDespesasXII,
                 QStringLiteral("TOTAL DAS DESPESAS CONSIDERADAS P/ FINS LIMITE CONSTITUCIONAL (XII) = (VI + VIII + XI)"),
                 kAteOBimestre, QStringLiteral("lblCalc_2"), 2, true)
      << titulo({{QStringLiteral("DEDUÇÃO DA DESPESA")}, {QStringLiteral("VALOR"), {}, valor}}, 2);
    // Only the fourth caption differs between the municipal layout and the others.
    const QString rotulosDeducao[kDeducoes] = {
        QStringLiteral("PARCELA DO GANHO/COMPLEMENTAÇÃO DO FUNDEF APLICADA NO EXERCÍCIO"),
        QStringLiteral("RP CANCELADOS - VINCULADOS À EDUCAÇÃO / RP INSCRITOS SEM DISPONIBILIDADE FINANCEIRA VINCULADA"),
        QStringLiteral("      Despesas com Ensino Fundamental(IX)"),
        esfera == Esfera::Municipal ? QStringLiteral("      Despesas com Educação Infantil em Creches e Pré-Escolas")
                                    : QStringLiteral("      Outras Despesas com Ensino"),
        QStringLiteral("DESPESAS VINCULADAS AO SUPERÁVIT FINANCEIRO DO GANHO/COMPLEMENTAÇÃO DO FUNDEF DO EX. ANTERIOR"),
    };
    for (int i = 0; i < kDeducoes; ++i) {
        StatementLine d;
        d.campo = L.deducao(i);
        d.caption = rotulosDeducao[i];
        d.page = 2;
        // Only the year-to-date column has a box; the cells before it are empty placeholders that
        // keep the column positions.
        for (int c = 0; c < kAteOBimestre; ++c) d.cells << StatementCell{};
        // txt37 is the sum of txt38 and txt39.
        d.cells << StatementCell{i == 1 ? BoxKind::Derived : BoxKind::Typed, QStringLiteral("txt") + QString::number(36 + i), {}};
        l << d;
    }
    l << rotulos(kDeducoesXV, QStringLiteral("TOTAL(XV)"), kAteOBimestre, QStringLiteral("lblcal3_0"), 2, true)
      << rotulos(kDespesasXVI,
                 QStringLiteral("TOTAL DAS DESPESAS CONSIDERADAS P/ FINS DE LIMITE CONSTITUCIONAL(XVI)=(VI+VII+VIII + XI) - XV"),
                 kAteOBimestre, QStringLiteral("lblcal4_0"), 2, true);

    // The limit table shows percentages only, each in the kPercentual column.
    l << titulo({{QStringLiteral("TABELA DE CUMPRIMENTO DOS LIMITES CONSTITUCIONAIS")}, {QStringLiteral("%"), {}, porcento}}, 3)
      << rotulos(kLimite25,
                 QStringLiteral("Mínimo de 25%  das Receitas resultantes de impostos na manutenção e desenvolvimento do ensino - "
                                "(XVI / I) Caput do Art. 212 da CF/88"),
                 kPercentual, QStringLiteral("lblCalc_3"), 3)
      << rotulos(kLimite60Mde,
                 QStringLiteral("Mínimo de 60% das Despesas com MDE no ensino fundamental - [(VI + VIII+XI)+(XII + XIII + XIV)/(I x "
                                "0,25)] Caput / §6° do Art. 60 da ADCT da CF/88"),
                 kPercentual, QStringLiteral("lblCalc_4"), 3)
      << rotulos(kLimite60Fundef,
                 QStringLiteral("Mínimo de 60% do FUNDEF na remuneração do magistério do ensino fundamental - (IX / VIII) §5° do "
                                "Art. 60 do ADCT da CF/88"),
                 kPercentual, QStringLiteral("lblCalc_5"), 3)
      << rotulos(kDespesaSobreReceita,
                 QStringLiteral("DESPESAS TOTAIS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO EM RELAÇÃO AO TOTAL DAS RECEITAS "
                                "CORRESPONDENTES (X / V)"),
                 kPercentual, QStringLiteral("lblCalc_6"), 3);

    // The cell named lblateobim is the one periodLabels fills with the year-to-date period of the
    // bimester.
    l << titulo({{QStringLiteral("DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO POR SUBFUNÇÃO")},
                 {QStringLiteral("DOTAÇÃO INICIAL"), {}, 1},
                 {QStringLiteral("PREVISÃO ATUALIZADA"), {}, 2},
                 {QStringLiteral("DESPESAS LIQUIDADAS"), {}, 3, 2},
                 {QStringLiteral("%"), {}, porcento}},
                3)
      << titulo({{QStringLiteral("(e)"), {}, 2},
                 {QStringLiteral("No Bimestre"), {}, 3},
                 {QStringLiteral("<até o bim.>"), QStringLiteral("lblateobim"), 4},
                 {QStringLiteral("(f/e)"), {}, porcento}},
                3)
      << titulo({{QStringLiteral("(f)"), {}, 4}}, 3);
    const QString subfuncoes[kSubfuncoes] = {
        QStringLiteral("ENSINO FUNDAMENTAL"), QStringLiteral("ENSINO MÉDIO"),      QStringLiteral("ENSINO PROFISSIONAL"),
        QStringLiteral("ENSINO SUPERIOR"),    QStringLiteral("EDUCAÇÃO INFANTIL"), QStringLiteral("EDUCAÇÃO DOS JOVENS E ADULTOS"),
        QStringLiteral("EDUCAÇÃO ESPECIAL"),  QStringLiteral("OUTRAS SUBFUNÇÕES"),
    };
    // Sub-functions are numbered from 1 in the layout, so the captions are indexed by k - 1.
    for (int k = 1; k <= kSubfuncoes; ++k) {
        StatementLine s;
        s.campo = L.subfuncao(k);
        s.caption = subfuncoes[k - 1];
        s.page = 3;
        for (int c = 0; c < kColunas; ++c)
            s.cells << StatementCell{c == kPercentual ? BoxKind::Derived : BoxKind::Typed,
                                     QStringLiteral("txt") + QString::number(k) + QChar(u'l' + c), {}};
        l << s;
    }
    // The total row carries five labels, one per sheet column.
    StatementLine total = StatementLine::totais(kTotalSubfuncoes, QStringLiteral("TOTAL DAS DESPESAS"),
                                                {QStringLiteral("labTotal_L"), QStringLiteral("labTotal_M"), QStringLiteral("labTotal_N"),
                                                 QStringLiteral("labTotal_O"), QStringLiteral("labTotal_P")});
    total.page = 3;
    l << total;
    return l;
}

} // namespace

// The closures capture gs, not the window, because the window does not exist yet; they reach it
// later through gs->janela.
StatementSpec frmAnexo11::definicao(const std::shared_ptr<Grades> &gs)
{
    const Esfera esfera = gs->esfera;
    StatementSpec s(statement(esfera));
    s.name = QStringLiteral("frmAnexo11");
    s.caption = QStringLiteral("Anexo XI - Demonstrativo das Rec. e Desp. c/ Manut. e Desenv. do Ensino");
    s.helpId = 1100;
    s.headings = {QStringLiteral("LEI 9.394/96, Art. 72 - Anexo XI")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = {QStringLiteral("Receitas"), QStringLiteral("Despesas"), QStringLiteral("Despesas c/ MDE por vinculação"),
               QStringLiteral("Despesas Totais com MDE")};
    s.pagesName = QStringLiteral("SSTab1");
    s.loadError = kErroCarga;
    s.lines = caixas(esfera);
    // The period of the sub-functions' year-to-date column, as the other statements show it.
    s.periodLabels = {QStringLiteral("lblateobim")};
    // Each bimester gets one caption, for the single label lblateobim.
    s.periodCaptions = legendasDoAno([](const QString &bim) {
        return QStringList{*demonstrativo::ateOBimestre(bim, QString::fromLatin1(kAnoColeta))};
    });

    // Tabs 0 and 1: the revenue and expense grids over the catalogue's rows.
    s.pageContent = [gs](TextBoxAnnex &w, int pagina, QWidget *parent) -> QWidget * {
        if (pagina > 1) return nullptr;
        // The same window is stored by either page, giving the grid callbacks their sheet.
        gs->janela = &w;
        const Leiaute &L = leiaute(gs->esfera);
        const bool despesa = pagina == 1;
        Grade &g = despesa ? gs->despesa : gs->receita;
        g.grid = new DataGrid(parent);
        // The annex is parented to its grid, so both go together.
        g.annex = new GridAnnex(g.grid, declaracao(gs, despesa), g.grid);
        FormataGridEX(parent);
        g.annex->Formatagrid();
        // Expense rows run from the layout's first to its last expense field, revenue rows from 1
        // to ultimaReceita; de 1 and ate 30, for example, expect 30 rows.
        const int de = despesa ? L.despesa(1) : 1, ate = despesa ? L.despesa(kDespesas) : L.ultimaReceita;
        // A catalogue that lacks rows shows what it has; the totals work on row numbers.
        const std::optional<QVector<LinhaCatalogo>> linhas = catalogo(dbOrgao(), L, de, ate);
        if (linhas) g.linhas = *linhas;
        // The error box shows on a failed query or on a row count other than ate - de + 1, but any
        // rows that did load are kept.
        if (!linhas || g.linhas.size() != ate - de + 1) MostraErro(kErroCarga);
        return g.grid;
    };
    s.beforeLoad = [gs](TextBoxAnnex &) {
        const bool importou = gs->esfera != Esfera::Municipal || importaAnexos1e2(dbOrgao(), gBimReferencia);
        // The import's failure is saved before somaAnterior can overwrite Err() and is put back
        // afterwards, so the error reported is the import's.
        const Failure falha = Err();
        const bool somou = somaAnterior(dbOrgao(), gBimReferencia, &gs->anteriores);
        if (!importou) Err() = falha;
        // Loading goes on only when both steps succeeded; the earlier sums are gathered even when
        // the import fails.
        return importou && somou;
    };
    // Redraws both grids from the sheet and skips a grid that is not built yet; it runs after
    // loading and after each totalling.
    const auto mostraGrades = [gs](TextBoxAnnex &w) {
        for (Grade *g : {&gs->receita, &gs->despesa}) {
            mostraLinhas(*g, w.folha());
            if (g->grid) g->grid->refresh();
        }
    };
    s.afterLoad = mostraGrades;
    // The grids' rows are named by their catalogue's captions.
    s.captionOf = [gs](int campo) {
        for (const Grade *g : {&gs->receita, &gs->despesa})
            for (const LinhaCatalogo &l : g->linhas)
                if (l.campo == campo) return l.descricao;
        return QString();
    };
    s.afterTotals = mostraGrades;
    // "&Gravar" takes the row in edit (the base commits the grid pages) and recomputes before it
    // stores.
    s.beforeSave = [](TextBoxAnnex &w) {
        w.totaliza();
        // An empty string raises no objection to saving.
        return QString();
    };
    return s;
}

// Delegates so that the shared Grades exists before the base class is built; the sphere comes from
// the body's code.
frmAnexo11::frmAnexo11(QWidget *parent) : frmAnexo11(std::make_shared<Grades>(Grades{esferaDoOrgao(gCodigoOrgao)}), parent) {}

// The base class is initialized first, so definicao(grades) runs before grades is moved into
// m_grades.
frmAnexo11::frmAnexo11(std::shared_ptr<Grades> grades, QWidget *parent)
    : TextBoxAnnex(definicao(grades), parent), m_grades(std::move(grades))
{
}

frmAnexo11::~frmAnexo11()
{
    // The grids' notices end with the window.
    m_grades->janela = nullptr;
}

// Null until the revenue tab has been built.
DataGrid *frmAnexo11::GridRecEduca() const { return m_grades->receita.grid; }

// Null until the expense tab has been built.
DataGrid *frmAnexo11::GridDespEduca() const { return m_grades->despesa.grid; }

bool frmAnexo11::importaanexo1()
{
    // A body outside the municipal layout has nothing to import and succeeds at once.
    if (m_grades->esfera != Esfera::Municipal) return true;
    if (importaAnexos1e2(dbOrgao(), gBimReferencia)) return true;
    MostraErro(kErroCarga);
    return false;
}

} // namespace kova
