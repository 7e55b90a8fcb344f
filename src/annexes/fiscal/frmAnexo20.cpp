/*
 * Defines annex XX's grid of unpaid commitments and its window, which shows a totals box under the
 * grid. definicao wires the grid's hooks. A typed or chosen administration type is checked against
 * the body's database and fills the hidden code column, and each stored or deleted row refreshes
 * the totals. The window builds the labels of the two total rows into m_totais in group order, so
 * group g and value v sit at index g times kValores plus v. totalizaadministracao fills those
 * labels from anexo20::totais for the current bimester.
 */
#include "frmAnexo20.h"

#include "Anexo20Dados.h"
#include "Database.h"
#include "JanelaFiscal.h"
#include "Rotinas.h"
#include "State.h"
#include "frmConsultaGeral.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace kova {

namespace {

// The grid's parent is cast back to the annex window; a grid held by any other widget gives null,
// and the totals hook then does nothing.
frmAnexo20 *janelaDe(GridAnnex &a) { return qobject_cast<frmAnexo20 *>(a.grid()->parentWidget()); }

void totaliza(GridAnnex &a)
{
    if (frmAnexo20 *w = janelaDe(a)) w->totalizaadministracao();
}

// A type typed into the new row: its code, a dash and its description, or refused.
void verificaTipo(GridAnnex &a, GridRow &r)
{
    // An emptied type also empties the stored code, so the row's check refuses the row instead of
    // keeping an old code.
    if (r.blank(frmAnexo20::Adm)) {
        r.clear(frmAnexo20::CodigoAdm);
        return;
    }
    // Only the first two characters of the trimmed text are looked up, so any text that begins
    // with a type's two-character code finds that type.
    const std::optional<anexo20::TipoAdministracao> tipo =
        anexo20::tipoAdministracao(dbOrgao(), r.text(frmAnexo20::Adm).trimmed().left(2));
    // No value means the lookup itself failed: the cells stay as typed and only the error is
    // shown.
    if (!tipo) {
        MostraErro(QStringLiteral("Erro ao tentar Verificar Célular."));
        return;
    }
    // An empty code means the lookup ran but found no such type.
    if (!tipo->codigo.isEmpty()) {
        r.set(frmAnexo20::CodigoAdm, tipo->codigo);
        r.set(frmAnexo20::Adm, tipo->texto);
        return;
    }
    MostraMensagem(QStringLiteral("Código do Tipo de Administração Inexistente!"));
    r.clear(frmAnexo20::Adm);
    r.clear(frmAnexo20::CodigoAdm);
    // The keys stay in the type's cell, to type it again.
    a.grid()->stayOnCell();
    a.grid()->setFocus();
}

} // namespace

GridAnnexSpec frmAnexo20::definicao()
{
    // The amounts are wide enough for their captions to be read whole.
    const auto valor = [](const QString &caption, const QString &field, int largura = 2200) {
        // Each amount column starts as a zero Money; its width is 2200 unless another is given, as
        // for the longer "Não Processado" caption.
        return GridAnnexColumn::valor(caption, largura, 20, field).padrao(QVariant::fromValue(Money())).vazioZero();
    };
    GridAnnexSpec s;
    s.gridName = QStringLiteral("GridAnexo");
    s.table = QStringLiteral("tabAnexo20Movimento");
    // The columns follow the order of the Coluna enum, whose values index them in the hooks and
    // the check. The type column has no field; only the hidden Codigo_Adm is stored, and it is a
    // key together with Seq.
    s.columns = {
        GridAnnexColumn::texto(QStringLiteral("Bim."), 500, 6, QStringLiteral("BimReferencia")).oculta(),
        GridAnnexColumn::inteiro(QStringLiteral("Seq."), 500, 10, QStringLiteral("Seq")).oculta().chave(),
        GridAnnexColumn::texto(QStringLiteral("Código Adm."), 3000, 60, QString())
            .estilo(textos::EstiloCinza)
            .botao()
            .novaLinha(),
        GridAnnexColumn::texto(QStringLiteral("Órgão"), 3000, 50, QStringLiteral("Orgao")).estilo(textos::EstiloAmarelo),
        valor(QStringLiteral("Exercícios Anteriores"), QStringLiteral("Exercicios_Anteriores")),
        valor(QStringLiteral("Exercício Atual"), QStringLiteral("Exercicio_Atual")),
        valor(QStringLiteral("Exercício Atual Não Processado "), QStringLiteral("Exercicio_Atual_NP"), 3100),
        valor(QStringLiteral("Suficiência"), QStringLiteral("Suficiencia")),
        valor(QStringLiteral("Não Inscritos"), QStringLiteral("Nao_Inscritos")),
        GridAnnexColumn::texto(QStringLiteral("Codigo_Adm"), 0, 2, QStringLiteral("Codigo_Adm")).oculta().chave(),
    };
    s.periodColumn = Bim;
    s.select = anexo20::consultaGrade();
    s.frozenColumns = 4;
    // Lines are numbered within the bimester and the administration type.
    s.seqColumn = Seq;
    s.seqScope = SeqScope::ScopeAndKeys;
    // An empty string accepts the row; any other text is the reason the row is refused.
    s.check = [](GridRow &r) {
        if (r.blank(CodigoAdm) || r.blank(Adm)) return QStringLiteral("Informe o Tipo de Administração.");
        if (r.blank(Orgao)) return QStringLiteral("Informe o Órgão.");
        return QString();
    };
    s.cellChanged = [](GridAnnex &a, GridRow &r, int col) {
        if (col == Adm) verificaTipo(a, r);
    };
    // Only the type column has a button; a cancelled query leaves the row unchanged, and a choice
    // fills the shown text and the code together.
    s.button = [](GridAnnex &, GridRow &r, int col) {
        if (col != Adm) return;
        const EscolhaConsulta e = ConsultaGeral(TabelaConsulta::Anexo20Adm, QStringLiteral("Consulta - Tipo de Administração"));
        if (!e.escolhido()) return;
        r.set(Adm, e.selecionado);
        r.set(CodigoAdm, e.codigo);
    };
    // The totals are summed from stored rows, so they refresh only after a row is stored or
    // deleted, not while it is being typed.
    s.afterStored = [](GridAnnex &a, int) { totaliza(a); };
    s.afterDelete = totaliza;
    return s;
}

frmAnexo20::frmAnexo20(QWidget *parent)
    : GridAnnexWindow({QStringLiteral("frmAnexo20"), QStringLiteral("Anexo XX - Demonstrativo dos Restos a Pagar"), 2000, {},
                       QStringLiteral("em Reais")},
                      definicao(), parent)
{
    // Opens in its own size, where the main window puts it.
    fiscal::tamanhoProprio(*this, QSize(1240, 600), false);

    // Row 0 of the box holds the value captions from column 1 on; rows 1 and 2 hold a group name
    // in column 0 and one label per value.
    auto *caixa = new QGroupBox(QStringLiteral("Totais"), this);
    auto *grade = new QGridLayout(caixa);
    static const char *const cabecalhos[] = {"Exerc. Anteriores", "Insc. Proc. Do Exerc.", "Insc. Não Proc. Do Exerc.",
                                             "Suficiência da Inscrição", "Não Inscritos"};
    for (int v = 0; v < anexo20::kValores; ++v) {
        auto *h = new QLabel(QString::fromUtf8(cabecalhos[v]), caixa);
        h->setAlignment(Qt::AlignCenter);
        grade->addWidget(h, 0, v + 1);
    }
    static const char *const grupos[] = {"Adm. Direta e Indireta", "Dest. de Recursos"};
    static const char *const nomes[] = {"lblAdm", "lblDest"};
    for (int g = 0; g < 2; ++g) {
        grade->addWidget(new QLabel(QString::fromUtf8(grupos[g]), caixa), g + 1, 0);
        for (int v = 0; v < anexo20::kValores; ++v) {
            auto *l = new QLabel(Money().format(), caixa);
            // Each name is the group's prefix plus the value's number from 1; the third
            // destination value, for example, is lblDest3.
            l->setObjectName(QString::fromLatin1(nomes[g]) + QString::number(v + 1));
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
            l->setMinimumWidth(130);
            grade->addWidget(l, g + 1, v + 1);
            m_totais << l;
        }
    }
    // Only the caption column takes the extra width.
    grade->setColumnStretch(0, 1);
    // Below the grid, above the buttons.
    auto *layout = qobject_cast<QVBoxLayout *>(this->layout());
    // Inserting at count() minus one puts the box before the layout's last item.
    layout->insertWidget(layout->count() - 1, caixa);
    // The labels are filled at once, so the window opens with the current bimester's totals rather
    // than zeros.
    totalizaadministracao();
}

bool frmAnexo20::totalizaadministracao()
{
    const std::optional<anexo20::Totais> t = anexo20::totais(dbOrgao(), gBimReferencia);
    // When the sum fails, the labels keep what they showed before and false is returned.
    if (!t) {
        MostraErro(QStringLiteral("Erro ao tentar somar Valores"));
        return false;
    }
    for (int v = 0; v < anexo20::kValores; ++v) {
        m_totais[v]->setText(t->administracao[std::size_t(v)].format());
        m_totais[anexo20::kValores + v]->setText(t->destinacao[std::size_t(v)].format());
    }
    return true;
}

} // namespace kova
