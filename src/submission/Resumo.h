#pragma once
// The summary of a generation: one key figure per due annex slot (two for slot 1) written as
// text into tabResumo, shown by the report "resumo.rpt".
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace kova {

// A figure of the summary: its label ("14 - Empenhos e Notas de Pagamento"), its text, and
// whether it could be taken (a sum of amounts beyond their range cannot: its text is then
// "Valor Inválido.").
struct FiguraResumo {
    QString rotulo;
    QString texto;
    bool valida = true;
};

// The figures of one slot (1 to 28), due or not: two for slot 1 (revenue, expense), one for each
// other slot. false (Err() filled) when they cannot be read.
bool FigurasDoAnexo(const QSqlDatabase &db, const QString &bimReferencia, int slot, QList<FiguraResumo> *figuras);
// The labels and figures of the due slots (flags indexed 1 to 28), in slot order: every amount
// in the regional form with two decimals and grouping ("1.234,56", "0,00" where a slot has no
// amount), counts as whole numbers.
bool FigurasResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio,
                   QList<QPair<QString, QString>> *figuras);
// Replaces the rows of tabResumo by the due slots' figures of the period, in one transaction;
// the number of annexes they stand for (the due slots) in `anexos`. A figure that cannot be taken
// is never stored: false (Err() filled, naming the annex) and the table stays as it was.
bool GravaResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio, int *anexos = nullptr);

} // namespace kova
