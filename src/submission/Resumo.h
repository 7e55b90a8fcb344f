#pragma once
// The summary of a generation: one key figure per due annex slot (two for slot 1) written as
// text into tabResumo, and the summary report "resumo.rpt" in a preview window.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace kova {

class AcompanhamentoGeracao;

// The labels and figures of the due slots (flags indexed 1 to 28), in slot order: every amount
// in the regional form with two decimals and grouping ("1.234,56", "0,00" where a slot has no
// amount), counts as whole numbers.
bool FigurasResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio,
                   QList<QPair<QString, QString>> *figuras);
// Fills tabResumo for the current bimester and shows the summary report (two copies set for
// printing). A failure shows "Erro ao Gerar Resumo" and returns false.
bool GeraResumo(AcompanhamentoGeracao *acompanhamento = nullptr);

} // namespace kova
