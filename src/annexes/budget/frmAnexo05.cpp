#include "frmAnexo05.h"

#include "Database.h"
#include "Rotinas.h"
#include "State.h"

#include <QLineEdit>

namespace kova {

namespace {
// The meta typed in the first bimester holds for the year: later bimesters show it locked.
// Without a meta in the first bimester the box keeps the bimester's own one and stays open.
void metaDoPrimeiroBimestre(TextBoxAnnex &w)
{
    QLineEdit *meta = w.caixa(QStringLiteral("txt9c"));
    meta->setEnabled(true);
    const QString primeiro = PrimeiroBimestre(gBimReferencia);
    if (gBimReferencia == primeiro) return;
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT BimAtual FROM tabAnexo05Movimento WHERE BimReferencia = ? AND Campo = 11"));
    if (q.exec({primeiro}) && q.next()) {
        meta->setText(q.money(0).format());
        meta->setEnabled(false);
    }
}
} // namespace

StatementSpec frmAnexo05::definicao()
{
    StatementSpec s;
    s.name = QStringLiteral("frmAnexo05");
    s.caption = QStringLiteral("Anexo V - Demonstrativo do Resultado Nominal");
    s.helpId = 500;
    s.headings = {QStringLiteral("LRF, art. 53, inciso III - Anexo V")};
    s.unitLine = QStringLiteral("em R$");
    s.table = QStringLiteral("tabAnexo05Movimento");
    s.fields = {QStringLiteral("Em31DezAnoAnterior"), QStringLiteral("BimAnterior"), QStringLiteral("BimAtual")};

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
        StatementLine::derivada(2, QStringLiteral("DEDUÇÕES (II)"), 3,
                                [](const TextBoxAnnex &w, int c) {
                                    const Money d = w.valor(3, c) + w.valor(4, c) - w.valor(5, c);
                                    return d < Money() ? Money() : d;
                                }),
        StatementLine::digitada(3, QStringLiteral("Ativo Disponível"), 3),
        StatementLine::digitada(4, QStringLiteral("Haveres financeiros"), 3),
        StatementLine::digitada(5, QStringLiteral("(-) Restos a Pagar Processados"), 3),
        StatementLine::derivada(6, QStringLiteral("DÍVIDA CONSOLIDADA LÍQUIDA (III) = (I - II)"), 3,
                                [](const TextBoxAnnex &w, int c) { return w.valor(1, c) - w.valor(2, c); }),
        StatementLine::digitada(7, QStringLiteral("RECEITA DE PRIVATIZAÇÕES (IV)"), 3),
        StatementLine::digitada(8, QStringLiteral("PASSIVOS RECONHECIDOS (V)"), 3),
        StatementLine::rotulos(9, QStringLiteral("DÍVIDA FISCAL LÍQUIDA (III - IV + V)"),
                               {QStringLiteral("labTotal_A"), QStringLiteral("labTotal_B"), QStringLiteral("labTotal_C")},
                               [](const TextBoxAnnex &w, int c) { return w.valor(6, c) - w.valor(7, c) + w.valor(8, c); }),
        StatementLine::titulo({{QStringLiteral("ESPECIFICAÇÃO")}, {QStringLiteral("PERÍODO DE REFERÊNCIA"), {}, 2, 2}}),
        StatementLine::titulo({{QStringLiteral("No Bimestre"), {}, 2}, {QStringLiteral("<até o bim.>"), QStringLiteral("lblesp"), 3}}),
        StatementLine::titulo({{QStringLiteral("(c - b)"), {}, 2}, {QStringLiteral("(c - a)"), {}, 3}}),
        StatementLine::rotulos(10, QStringLiteral("RESULTADO NOMINAL"),
                               {QString(), QStringLiteral("labResultado_Nominal_1"), QStringLiteral("labResultado_Nominal_2")},
                               [](const TextBoxAnnex &w, int c) {
                                   return w.valor(9, C) - w.valor(9, c == B ? B : A);
                               }),
        StatementLine::titulo({{QStringLiteral("VALOR DISCRIMINAÇÃO DA META FISCAL")}, {QStringLiteral("VALOR"), {}, 3}}),
        meta,
    };

    s.periodLabels = {QStringLiteral("labTitulo_B"), QStringLiteral("labTitulo_C"), QStringLiteral("lblesp")};
    s.periodCaptions = {
        {QStringLiteral("200401"), {QStringLiteral("Em 31 de Dez 2003"), QStringLiteral("Em 28 de Fev 2004"), QStringLiteral("Jan a Fev/2004")}},
        {QStringLiteral("200402"), {QStringLiteral("Em 28 de Fev 2004"), QStringLiteral("Em 30 de Abr 2004"), QStringLiteral("Jan a Abr/2004")}},
        {QStringLiteral("200403"), {QStringLiteral("Em 30 de Abr 2004"), QStringLiteral("Em 30 de Jun 2004"), QStringLiteral("Jan a Jun/2004")}},
        {QStringLiteral("200404"), {QStringLiteral("Em 30 de Jun 2004"), QStringLiteral("Em 31 de Ago 2004"), QStringLiteral("Jan a Ago/2004")}},
        {QStringLiteral("200405"), {QStringLiteral("Em 31 de Ago 2004"), QStringLiteral("Em 31 de Out 2004"), QStringLiteral("Jan a Out/2004")}},
        {QStringLiteral("200406"), {QStringLiteral("Em 31 de Out 2004"), QStringLiteral("Em 31 de Dez 2004"), QStringLiteral("Jan a Dez/2004")}},
    };
    // The previous bimester's closing balance opens the new one; the balance of 31 December
    // carries over as it is.
    s.carry = {{QStringLiteral("Em31DezAnoAnterior"), QStringLiteral("Em31DezAnoAnterior")},
               {QStringLiteral("BimAnterior"), QStringLiteral("BimAtual")},
               {QStringLiteral("BimAtual"), QString()}};
    s.afterLoad = metaDoPrimeiroBimestre;
    return s;
}

frmAnexo05::frmAnexo05(QWidget *parent) : TextBoxAnnex(definicao(), parent) {}

} // namespace kova
