#pragma once
// The summary of a generation: one key figure per due annex slot (two for slot 1) written as
// text into tabResumo, and the summary report "resumo.rpt" in a preview window.
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>

namespace kova {

class AcompanhamentoGeracao;

// Figures as the summary shows them: a money figure in the regional form without grouping and
// without decimals when it is whole ("1234,56", "1000"); slot 1 revenue with two decimals and
// grouping; counts as whole numbers; "0,00" where a slot has no amount.
QString TextoResumo(const class Money &valor);
// The labels and figures of the due slots (flags indexed 1 to 28), in slot order.
bool FigurasResumo(const QSqlDatabase &db, const QString &bimReferencia, const int *obrigatorio,
                   QList<QPair<QString, QString>> *figuras);
// Fills tabResumo for the current bimester and shows the summary report (two copies set for
// printing). A failure shows "Erro ao Gerar Resumo" and returns false.
bool GeraResumo(AcompanhamentoGeracao *acompanhamento = nullptr);

} // namespace kova
