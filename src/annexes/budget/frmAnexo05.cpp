#include "frmAnexo05.h"

#include "Anexo05Dados.h"
#include "State.h"

#include <QLineEdit>

namespace kova {

namespace {
// The meta typed in the first bimester holds for the year: later bimesters show it locked.
// Without a meta in the first bimester the box keeps the bimester's own one and stays open.
void metaDoPrimeiroBimestre(TextBoxAnnex &w)
{
    QLineEdit *meta = w.caixa(QStringLiteral("txt9c"));
    // The box is opened before each look-up. A box locked by an earlier load then reopens when no
    // first-bimester target is found.
    meta->setEnabled(true);
    bool ok = false;
    // A found target is written into line kMeta, column c, replacing what the bimester stored
    // there.
    if (const std::optional<Money> doAno = anexo05::metaDoAno(dbOrgao(), gBimReferencia, &ok)) {
        w.defineValor(anexo05::kMeta, anexo05::kColC, *doAno);
        meta->setEnabled(false);
    }
}
} // namespace

StatementSpec frmAnexo05::definicao()
{
    StatementSpec s(anexo05::statement());
    s.name = QStringLiteral("frmAnexo05");
    s.caption = QStringLiteral("Anexo V - Demonstrativo do Resultado Nominal");
    s.helpId = 500;
    s.headings = {QStringLiteral("LRF, art. 53, inciso III - Anexo V")};
    s.unitLine = QStringLiteral("em R$");

    // Only column c has a box; columns a and b keep the default None. Leaving the box neither
    // recomputes the statement nor runs a check.
    StatementLine meta;
    meta.campo = 11;
    meta.caption = QStringLiteral("Meta de Resultado Nominal Fixada no Anexo de Metas Fiscais da LDO p/ o  Exercício de  Referência");
    meta.cells = {{}, {}, {BoxKind::Typed, QStringLiteral("txt9c"), {}}};
    meta.feedsTotals = false;

    s.lines = {
        StatementLine::titulo({{QStringLiteral("ESPECIFICAÇÃO")},
                               {QStringLiteral("Em 31 Dez 2003"), QStringLiteral("labTitulo_A"), 1},
                               {QStringLiteral("Em <bim. anterior>"), QStringLiteral("labTitulo_B"), 2},
                               {QStringLiteral("Em <bim. atual>"), QStringLiteral("labTitulo_C"), 3}}),
        StatementLine::titulo({{QStringLiteral("(a)"), {}, 1}, {QStringLiteral("(b)"), {}, 2}, {QStringLiteral("(c)"), {}, 3}}),
        StatementLine::digitada(1, QStringLiteral("DÍVIDA CONSOLIDADA (I)"), 3),
        StatementLine::derivada(2, QStringLiteral("DEDUÇÕES (II)"), 3),
        StatementLine::digitada(3, QStringLiteral("Ativo Disponível"), 3),
        StatementLine::digitada(4, QStringLiteral("Haveres financeiros"), 3),
        StatementLine::digitada(5, QStringLiteral("(-) Restos a Pagar Processados"), 3),
        StatementLine::derivada(6, QStringLiteral("DÍVIDA CONSOLIDADA LÍQUIDA (III) = (I - II)"), 3),
        StatementLine::digitada(7, QStringLiteral("RECEITA DE PRIVATIZAÇÕES (IV)"), 3),
        StatementLine::digitada(8, QStringLiteral("PASSIVOS RECONHECIDOS (V)"), 3),
        StatementLine::rotulos(9, QStringLiteral("DÍVIDA FISCAL LÍQUIDA (III - IV + V)"),
                               {QStringLiteral("labTotal_A"), QStringLiteral("labTotal_B"), QStringLiteral("labTotal_C")}, {}),
        StatementLine::titulo({{QStringLiteral("ESPECIFICAÇÃO")}, {QStringLiteral("PERÍODO DE REFERÊNCIA"), {}, 2, 2}}),
        StatementLine::titulo({{QStringLiteral("No Bimestre"), {}, 2}, {QStringLiteral("<até o bim.>"), QStringLiteral("lblesp"), 3}}),
        StatementLine::titulo({{QStringLiteral("(c - b)"), {}, 2}, {QStringLiteral("(c - a)"), {}, 3}}),
        StatementLine::rotulos(10, QStringLiteral("RESULTADO NOMINAL"),
                               {QString(), QStringLiteral("labResultado_Nominal_1"), QStringLiteral("labResultado_Nominal_2")}, {}),
        StatementLine::titulo({{QStringLiteral("VALOR DISCRIMINAÇÃO DA META FISCAL")}, {QStringLiteral("VALOR"), {}, 3}}),
        meta,
    };

    // Each entry below gives three captions in this order.
    s.periodLabels = {QStringLiteral("labTitulo_B"), QStringLiteral("labTitulo_C"), QStringLiteral("lblesp")};
    // Each key's first caption repeats the previous key's second, so column b shows where column c
    // stood one bimester before.
    s.periodCaptions = {
        {QStringLiteral("200401"), {QStringLiteral("Em 31 de Dez 2003"), QStringLiteral("Em 28 de Fev 2004"), QStringLiteral("Jan a Fev/2004")}},
        {QStringLiteral("200402"), {QStringLiteral("Em 28 de Fev 2004"), QStringLiteral("Em 30 de Abr 2004"), QStringLiteral("Jan a Abr/2004")}},
        {QStringLiteral("200403"), {QStringLiteral("Em 30 de Abr 2004"), QStringLiteral("Em 30 de Jun 2004"), QStringLiteral("Jan a Jun/2004")}},
        {QStringLiteral("200404"), {QStringLiteral("Em 30 de Jun 2004"), QStringLiteral("Em 31 de Ago 2004"), QStringLiteral("Jan a Ago/2004")}},
        {QStringLiteral("200405"), {QStringLiteral("Em 31 de Ago 2004"), QStringLiteral("Em 31 de Out 2004"), QStringLiteral("Jan a Out/2004")}},
        {QStringLiteral("200406"), {QStringLiteral("Em 31 de Out 2004"), QStringLiteral("Em 31 de Dez 2004"), QStringLiteral("Jan a Dez/2004")}},
    };
    // This also runs when the bimester has no stored rows, so the target still applies to a new
    // bimester.
    s.afterLoad = metaDoPrimeiroBimestre;
    return s;
}

frmAnexo05::frmAnexo05(QWidget *parent) : TextBoxAnnex(definicao(), parent) {}

} // namespace kova
