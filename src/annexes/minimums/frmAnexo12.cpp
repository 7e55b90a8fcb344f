/*
 * Builds the annex XII statement on health expense for either sphere: the state window
 * (frmAnexo12) and the municipal one (frmAnexo12mun) share definicao, which differs in layout,
 * field numbers and some captions. The rows come from kLinhas in display order. A page's three
 * heading rows go in before its first row, and pages 0 to 3 end with their totals. A yearly
 * schedule of the percentage applied and the minimum to apply closes the last page. Loading and
 * saving go through anexo12::carrega and anexo12::grava for the sphere, and a save first
 * recomputes and checks the sheet.
 */
#include "frmAnexo12.h"

#include "JanelaDemonstrativo.h"
#include "State.h"

#include <QLineEdit>

namespace kova {

namespace {

using namespace anexo12;

// A row of the statement in the order shown: its number in each layout (0 where the layout has
// none), its caption (the municipal one when it differs) and its page.
struct Linha {
    // The field number in the state layout; 0 leaves the row out of the state window.
    int estado;
    // The field number in the municipal layout; 0 leaves the row out of the municipal window.
    int municipio;
    const char *rotulo;
    // Null where the municipal window uses rotulo.
    const char *rotuloMun;
    // The tab index, 0 to 4. Rows must stay grouped by page in ascending order, since a page's
    // headings are added when this number changes.
    int pagina;
};

// Captions used on both pages 2 and 4, in the state (E) and municipal (M) wording.
constexpr const char *kRecursosVinculadosE = "(-)DESPESAS CUSTEADA COM RECURSOS VICULADOS À SAÚDE";
constexpr const char *kRecursosVinculadosM = "(-)DESPESAS CUSTEADAS COM RECURSOS VINCULADOS A SAÚDE";
constexpr const char *kRestosSemDispE = "(-) RESTOS A PAGAR SEM DISPONIBILIDADES FINANCEIRAS VINC. A SAÚDE";
constexpr const char *kRestosSemDispM = "(-)RESTOS A PAGAR INSCRITOS  SEM DISPONIBILIDADE DE RECURSOS PRÓPIOS";

// For example, {0, 5, "Da União"} exists only in the municipal layout, as field 5, and {5, 0, ...}
// only in the state layout.
const Linha kLinhas[] = {
    {1, 1, "RECEITA DE IMPOSTO E TRANSFERÊNCIA CONSTITUCIONAIS E LEGAIS(I)", nullptr, 0},
    {2, 2, "Impostos", nullptr, 0},
    {3, 3, "Multas, Juroa de Mora e Dívida Ativa dos Impostos", "Multas, Juros de Mora e Dívida Ativa dos Impostos", 0},
    {4, 4, "Receita de Tranferências Constitucionais Legais", nullptr, 0},
    {0, 5, "Da União", nullptr, 0},
    {0, 6, "Do Estado", nullptr, 0},
    {5, 0, "(-)Transferência Constitucionais", nullptr, 0},
    {6, 7, "TRANSFERÊNCIA DE RECURSOS DO SISTEMA ÚNICO DE SAÚDE - SUS (II)", nullptr, 0},
    {7, 8, "Da União para o Ente", nullptr, 0},
    {8, 9, "Dos Municipios Para o Ente", nullptr, 0},
    {9, 10, "Demais Estados", nullptr, 0},
    {10, 11, "Outras Receitas do SUS", nullptr, 0},
    {11, 12, "RECEITAS DE OPERAÇÕES DE CRÉDITO VINCULADOS À SAÚDE(III)", nullptr, 0},
    {12, 13, "OUTRAS RECEITAS", nullptr, 0},
    {13, 14, "(-)DEDUÇÃO PARA O FUNDEF", nullptr, 0},
    {14, 15, "DESPESAS CORRENTES", nullptr, 1},
    {15, 16, "Pessoal e Encargos Sociais", nullptr, 1},
    {16, 17, "Juros e Encargos da Dívida", nullptr, 1},
    {17, 18, "Outras Despesas Correntes", nullptr, 1},
    {18, 19, "DESPESAS DE CAPITAL", nullptr, 1},
    {19, 20, "Investimentos", nullptr, 1},
    {20, 21, "Inversões Financeiras", nullptr, 1},
    {21, 22, "Amortização da Dívida ", nullptr, 1},
    {22, 23, "DESPESAS PRÓPRIAS COM SAÚDE", "DESPESAS COM SAÚDE", 2},
    {23, 24, "(-)DESPESAS COM INATIVOS E PENSIONISTAS", nullptr, 2},
    {24, 25, kRecursosVinculadosE, kRecursosVinculadosM, 2},
    {25, 26, "Recuso do Sistema Unico da Saúde - SUS", "Recursos do Sistema Único da Saúde - SUS", 2},
    {26, 27, "Recursos de Operações de Crédito", nullptr, 2},
    {27, 28, "Outros Recursos", nullptr, 2},
    {28, 29, "(-)RESTOS A PAGAR CANCELADOS - VINCULADOS À SAÚDE", nullptr, 2},
    {29, 30, kRestosSemDispE, kRestosSemDispM, 2},
    {30, 31, "Atenção Básica", nullptr, 3},
    {31, 32, "Assistência Hospitalar e Ambulatorial", nullptr, 3},
    {32, 33, "Suporte Profilático e Terapêutico", nullptr, 3},
    {33, 34, "Vigilância Sanitária", nullptr, 3},
    {34, 35, "Vigilância Epidemiológica", nullptr, 3},
    {35, 36, "Alimentação e Nutrição", nullptr, 3},
    {36, 37, "Outras Subfunções", nullptr, 3},
    {0, 38, "DESPESAS COM SAÚDE", nullptr, 4},
    {37, 39, "(-)DESPESAS COM INATIVOS E PENSIONISTAS", nullptr, 4},
    {38, 40, kRecursosVinculadosE, kRecursosVinculadosM, 4},
    {39, 41, "    Recuso do Sistema Unico da Saúde - SUS", "Recursos do Sistema Único da Saúde - SUS", 4},
    {40, 42, "Recursos de Operações de Crédito", nullptr, 4},
    {41, 43, "Outros Recursos", nullptr, 4},
    {42, 44, "(-)RESTOS A PAGAR CANCELADOS - VINCULADOS À SAÚDE", nullptr, 4},
    {43, 45, kRestosSemDispE, kRestosSemDispM, 4},
};

// Captions for the period of column b, built from the collection year.
const QString kPeriodoSemestre = QStringLiteral("Jan a Jun/") + QLatin1String(kAnoColeta);
const QString kPeriodoAno = QStringLiteral("Jan a Dez/") + QLatin1String(kAnoColeta);

// True when some derivation of the sheet writes this field in this column; such a cell becomes a
// Derived box.
bool calculada(const StatementSheet &s, int campo, int col)
{
    for (const demonstrativo::Derivacao &d : s.derivations)
        if (d.campo == campo && d.colunas.contains(col)) return true;
    return false;
}

// A row with its boxes: column a where the row has one; a cell the derivations write is
// computed, any other typed.
StatementLine linha(const StatementSheet &s, const Leiaute &L, int campo, const QString &rotulo, int pagina)
{
    StatementLine l;
    l.campo = campo;
    l.caption = rotulo;
    l.page = pagina;
    for (int col = 0; col < kColunas; ++col) {
        // Where the layout has no forecast for the field, column a gets an empty cell, so the
        // later cells keep their column positions.
        if (col == kPrevisao && !L.temPrevisao(campo)) l.cells << StatementCell{};
        else l.cells << StatementCell{calculada(s, campo, col) ? BoxKind::Derived : BoxKind::Typed, QString(), {}};
    }
    return l;
}

// gravada is passed to StatementLine::totais; only the own-expense total sets it.
StatementLine totais(int campo, const QString &rotulo, const QStringList &nomes, int pagina, bool gravada = false)
{
    StatementLine l = StatementLine::totais(campo, rotulo, nomes, gravada);
    l.page = pagina;
    return l;
}

StatementLine titulo(const QList<HeadingCell> &celulas, int pagina)
{
    StatementLine l = StatementLine::titulo(celulas);
    l.page = pagina;
    return l;
}

// The three heading rows of a page: captions, marks and the period of column b.
QList<StatementLine> cabecalho(int pagina, const QString &descricao, const QString &marca, const QString &a,
                               const QString &b, const QString &periodo, const QString &nomePeriodo, const QString &letraA,
                               const QString &letraB, const QString &c)
{
    QList<HeadingCell> primeira{{descricao}};
    // The first row holds the description, the optional column-a caption at 1, the b caption at 2
    // and % at 3.
    if (!a.isEmpty()) primeira << HeadingCell(a, {}, 1);
    primeira << HeadingCell(b, {}, 2) << HeadingCell(QStringLiteral("%"), {}, 3);
    QList<HeadingCell> segunda;
    // An empty mark or column-a letter adds no cell; page 2, which has no column a, passes
    // neither.
    if (!marca.isEmpty()) segunda << HeadingCell(marca);
    if (!letraA.isEmpty()) segunda << HeadingCell(letraA, {}, 1);
    // The period cell carries nomePeriodo, the label that periodLabels fills; page 4 passes no
    // name and keeps its fixed text.
    segunda << HeadingCell(periodo, nomePeriodo, 2) << HeadingCell(c, {}, 3);
    // The third row puts letraB under column 2 only.
    return {titulo(primeira, pagina), titulo(segunda, pagina), titulo({{letraB, {}, 2}}, pagina)};
}

} // namespace

StatementSpec frmAnexo12::definicao(Esfera esfera)
{
    const bool estado = esfera == Esfera::Estadual;
    const Leiaute &L = leiaute(esfera);
    const StatementSheet &folha = statement(esfera);
    StatementSpec s(folha);
    // Each sphere's window is registered under its own name.
    s.name = estado ? QStringLiteral("frmAnexo12") : QStringLiteral("frmAnexo12mun");
    s.caption = QStringLiteral("Anexo XII - Demonstrativo da Receita de Impostos e das Despesas com Saúde ");
    s.helpId = 1200;
    // Only the state window shows the legal heading.
    if (estado) s.headings = {QStringLiteral("ADCT. art. 77  - anexo XII")};
    s.unitLine = QStringLiteral("em R$");
    s.pages = {QStringLiteral("Receitas"), QStringLiteral("Despesas com Saúde (por Natureza)"),
               QStringLiteral("Despesas Próprias com Saúde"), QStringLiteral("Despesas com Saúde (por Subfunção)"),
               QStringLiteral("Evolução do Percentual da Despesa com Saúde")};
    s.pagesName = QStringLiteral("SSTab1");

    const QString liquidadas = QStringLiteral("DEPSESAS LIQUIDADAS");
    const QString porSubfuncao = QStringLiteral("(Por Subfunção)");
    const QString saude = QStringLiteral("DESPESAS COM SAÚDE");
    const QString dotacao = QStringLiteral("DOTAÇÃO ATUALIZADA");
    const QString semestre = QStringLiteral("<ate o sem. atual>");
    // Indexed by page number. Page 4 shows the fixed half-year period in the state window and the
    // label text in the municipal one.
    const QList<QList<StatementLine>> cabecalhos = {
        cabecalho(0, QStringLiteral("RECEITA"), {}, QStringLiteral("PREVISÃO ATUALIZADA"), QStringLiteral("RECEITAS REALIZADAS"),
                  semestre, QStringLiteral("lblateosem1"), QStringLiteral("(a)"), QStringLiteral("(b)"), QStringLiteral("(b / a)")),
        cabecalho(1, saude, QStringLiteral("(Por Grupo de Natureza de Despesa)"), dotacao, QStringLiteral("DESPESAS LIQUIDADAS"),
                  semestre, QStringLiteral("lblateosem2"), QStringLiteral("(c)"), QStringLiteral("(d)"), QStringLiteral("(d / c)")),
        cabecalho(2, estado ? saude : QStringLiteral("DESPESAS PRÓPRIAS COM SAÚDE"), {}, {}, liquidadas, semestre,
                  QStringLiteral("lblateosem3"), {}, QStringLiteral("(e)"), QStringLiteral("(e/desp. saúde)")),
        cabecalho(3, saude, porSubfuncao, dotacao, liquidadas, semestre, QStringLiteral("lblateosem4"), {}, QStringLiteral("(e)"),
                  QStringLiteral("(e / total e)")),
        cabecalho(4, saude, porSubfuncao, dotacao, liquidadas, estado ? kPeriodoSemestre : semestre, {}, {},
                  QStringLiteral("(e)"), estado ? QStringLiteral("(e / total e)") : QStringLiteral("(e/desp. saúde)")),
    };

    // Starting at -1 makes the first row open page 0; fechaPagina(-1) adds nothing.
    int pagina = -1;
    const auto fechaPagina = [&](int p) {
        // The totals that close a page, not stored.
        if (p == 0)
            s.lines << totais(kTotalReceita, QStringLiteral("TOTAL"),
                              {QStringLiteral("lbltotalrec_a"), QStringLiteral("lbltotalrec_b"), QStringLiteral("lbltotalrec_c")}, 0);
        if (p == 1)
            s.lines << totais(kTotalIV, QStringLiteral("TOTAL(IV)"),
                              {QStringLiteral("lbldescomSaude_a"), QStringLiteral("lbldescomSaude_b"),
                               QStringLiteral("lbldescomSaude_c")},
                              1);
        if (p == 2) {
            // Column a of the own-expense totals is blank because page 2 has no column a.
            s.lines << totais(kPropriaV, QStringLiteral("TOTAL DAS DESPESAS PRÓPRIAS COM SAÚDE (V)"),
                              {QString(), QStringLiteral("lbltotaldespropia"), QStringLiteral("lblporcentpropia")}, 2);
            s.lines << totais(kLimite,
                              QStringLiteral("PARTICIPAÇÃO DAS DESPESAS PRÓPRIAS COM SAÚDE NA RECEITA DE IMPOSTOS "
                                             "CONSTITUCIONAIS E LEGAIS - LIMITE CONSTITUCIONAL <%> (V/I)"),
                              {QString(), QString(), QStringLiteral("lbllimite")}, 2);
        }
        if (p == 3)
            s.lines << totais(kTotalSubfuncao, QStringLiteral("TOTAL"),
                              {QStringLiteral("lbltotal_c"), QStringLiteral("lbltotal_e"), QStringLiteral("lblpercent_e")}, 3);
    };
    for (const Linha &l : kLinhas) {
        const int campo = estado ? l.estado : l.municipio;
        // A row absent from this sphere's layout is skipped, for example "Da União" in the state
        // window.
        if (campo == 0) continue;
        // The previous page's totals are closed before the new page's headings, so each page's
        // lines stay together.
        if (l.pagina != pagina) {
            fechaPagina(pagina);
            pagina = l.pagina;
            s.lines << cabecalhos[pagina];
        }
        // The municipal caption is used only where one is given.
        const char *rotulo = !estado && l.rotuloMun ? l.rotuloMun : l.rotulo;
        s.lines << linha(folha, L, campo, QString::fromUtf8(rotulo), pagina);
    }
    // The own expense by sub-function: stored as its row, never loaded back.
    s.lines << totais(L.totalProprio, QStringLiteral("DESPESAS PRÓPRIAS COM SAÚDE"),
                      {QStringLiteral("lbltotalDespPropia_a"), QStringLiteral("lbltotalDespPropia_b"),
                       QStringLiteral("lbltotalDespPropia_c")},
                      4, true);

    // The schedule: a row per year, the percentage applied and the minimum to apply.
    s.lines << titulo({{QStringLiteral("Ano")}, {QStringLiteral("% Aplicado"), {}, 1}, {QStringLiteral("% Mínimo a Aplicar"), {}, 2}}, 4);
    // One row per year from kPrimeiroAno to kUltimoAno, with the year as its field number.
    for (int ano = kPrimeiroAno; ano <= kUltimoAno; ++ano) {
        StatementLine l;
        l.campo = ano;
        l.caption = QString::number(ano);
        l.page = 4;
        l.feedsTotals = false;
        // Year Y gets boxes txtanoYa (applied) and txtanoYb (minimum).
        const QString nome = QStringLiteral("txtano") + QString::number(ano);
        // The applied box is typed unless a derivation fills it; the minimum box is always
        // Derived, and afterLeave fills it.
        l.cells << StatementCell{calculada(folha, ano, kAplicado) ? BoxKind::Derived : BoxKind::Typed, nome + u'a', {}}
                << StatementCell{BoxKind::Derived, nome + u'b', {}};
        s.lines << l;
    }

    // Columns b of the first four pages read the first half-year in the third bimester and the
    // whole year in the others.
    s.periodLabels = {QStringLiteral("lblateosem1"), QStringLiteral("lblateosem2"), QStringLiteral("lblateosem3"),
                      QStringLiteral("lblateosem4")};
    s.periodCaptions = legendasDoAno([](const QString &bim) {
        // All four labels get the same caption; a bimester whose code ends in "03" shows the
        // half-year period.
        return QStringList(4, bim.endsWith(QLatin1String("03")) ? kPeriodoSemestre : kPeriodoAno);
    });

    // The sphere is captured, so each window loads and saves its own layout; found is passed
    // through to carrega.
    s.loadSheet = [esfera](const QSqlDatabase &db, const QString &bim, bool *found) { return anexo12::carrega(db, bim, esfera, found); };
    s.otherTables = {anexo12::evolucao().table};
    s.saveSheet = [esfera](const QSqlDatabase &db, const QString &bim, const demonstrativo::Folha &f) {
        return anexo12::grava(db, bim, esfera, f);
    };
    // Each box is checked against the spec's limits through recusaDe.
    s.check = [](TextBoxAnnex &w, QLineEdit *) { return recusaDe(w, w.decl().limits); };
    // The save stores what the boxes show once every derived box is recomputed, and not a
    // liquidated amount above its appropriation. The focus stays where it is: moving it would
    // leave a box, whose check would show the same message again.
    s.beforeSave = [](TextBoxAnnex &w) {
        w.totaliza();
        // The qualified call reaches StatementSheet's check on the recomputed sheet, not the check
        // callback set on the spec above.
        const auto r = w.decl().StatementSheet::check(w.folha());
        // No result means nothing is refused, and the empty string lets the save go on.
        return r ? r->mensagem : QString();
    };
    // Leaving the percentage applied in 2000 sets the schedule of the minimum to apply.
    s.afterLeave = [esfera](TextBoxAnnex &w, QLineEdit *box) {
        // Only the box for 2000 triggers the schedule.
        if (box != w.caixa(QStringLiteral("txtano2000a"))) return;
        // cronograma gives one minimum per year from the first year on, written as text; its third
        // entry, for example, goes to kPrimeiroAno + 2.
        const QStringList minimos = cronograma(w.valor(kPrimeiroAno, kAplicado), esfera);
        for (int i = 0; i < minimos.size(); ++i) w.defineTexto(kPrimeiroAno + i, kMinimo, minimos[i]);
    };
    return s;
}

frmAnexo12::frmAnexo12(QWidget *parent) : TextBoxAnnex(definicao(Esfera::Estadual), parent) {}

// A class of its own lets the municipal window be registered as frmAnexo12mun while it shares the
// state window's definition.
frmAnexo12mun::frmAnexo12mun(QWidget *parent) : TextBoxAnnex(frmAnexo12::definicao(Esfera::Municipal), parent) {}

} // namespace kova
