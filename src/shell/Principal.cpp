/*
 * Keeps the main window behind free functions and loads which annexes are due for the current body
 * and bimester. Each forwarding function checks that a main window has been set; logoff without
 * one only clears the user. CarregaAnexosObrigatorios reads the body's kind from tabOrgaos, then
 * that kind's tabMenu rows, and flags each annex whose bimester list holds the current bimester.
 * AnexosDevidos reads only those flags, so it reflects the last load. VerificaPeriodoAberto asks
 * tabControleMovimento whether the current bimester key is still open.
 */
#include "Principal.h"

#include "Database.h"
#include "Desktop.h"
#include "Rotinas.h"
#include "State.h"
#include "frmAnexosdoBim.h"

#include <QHash>

namespace kova {

namespace {
// Null until setJanelaPrincipal is called; every forwarding function below tests it.
JanelaPrincipal *g_principal = nullptr;
}

void setJanelaPrincipal(JanelaPrincipal *janela) { g_principal = janela; }
JanelaPrincipal *janelaPrincipal() { return g_principal; }

void CarregaAnexosObrigatorios()
{
    // Recomputed from zero: a change of body type leaves no flag of the previous type behind.
    gAnexoObrigatorio.fill(0);
    SqlQuery o(dbOrgao(), QStringLiteral("SELECT TipoMenu, descricao FROM tabOrgaos WHERE Codigo = ?"));
    // On a failed read the flags stay all zero and gDescricaoOrgao keeps its old value.
    if (!o.exec({gCodigoOrgao.trimmed()})) {
        MostraErro(QStringLiteral("Erro ao tentar Carregar Anexos."));
        return;
    }
    if (!o.next()) {
        // Error 3021 is set first so that MostraErro's box shows it as the failure.
        Err().set(QString::fromLatin1(kFailureSource), 3021, QStringLiteral("Nenhum registro atual."));
        MostraErro(QStringLiteral("Erro ao tentar Carregar Anexos."));
        return;
    }
    const QString tipo = o.text(0).trimmed();
    const QString descricao = o.text(1);
    o.finish();
    SqlQuery m(dbOrgao(), QStringLiteral("SELECT Anexo, bimestre FROM tabMenu WHERE TipoMenu = ? ORDER BY TipoMenu, Anexo"));
    if (!m.exec({tipo})) {
        MostraErro(QStringLiteral("Erro ao tentar Carregar Anexos."));
        return;
    }
    // The digit sought is the bimester without its leading zero ("0" with no open period).
    const QString digito = QString::number(gBimestre.toInt());
    int linhas = 0;
    while (m.next()) {
        ++linhas;
        // The slot is the first two characters of Anexo as a number: "05" gives 5, a non-numeric
        // prefix gives 0. Slots outside 1..28 are skipped. Example: bimestre "135" with gBimestre
        // "03" gives digit "3", so the slot is flagged 1.
        const int slot = m.text(0).left(2).toInt();
        if (slot >= 1 && slot <= 28)
            gAnexoObrigatorio[slot] = m.text(1).contains(digito, Qt::CaseInsensitive) ? 1 : 0;
    }
    // The description is stored even when no menu row follows.
    gDescricaoOrgao = descricao;
    // No menu rows for the kind: every flag stays 0 and the error is shown after the description
    // is stored.
    if (linhas == 0) {
        Err().set(QString::fromLatin1(kFailureSource), 3021, QStringLiteral("Nenhum registro atual."));
        MostraErro(QStringLiteral("Erro ao tentar Carregar Anexos."));
    }
}

std::optional<QList<AnexoDevido>> AnexosDevidos()
{
    // One read of the titles, looked up by the slot in two digits.
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT Anexo, descricao FROM tabIndice"));
    if (!q.exec()) return std::nullopt;
    QHash<QString, QString> titulos;
    while (q.next()) titulos.insert(q.text(0), q.text(1).trimmed());
    QList<AnexoDevido> devidos;
    // Slot 0 is never read; the loop runs up to the size of the flag array.
    for (int slot = 1; slot < int(gAnexoObrigatorio.size()); ++slot) {
        if (gAnexoObrigatorio[slot] != 1) continue;
        // Slot 7 becomes "07", the key under which the tabIndice titles were stored, compared
        // exactly.
        const QString anexo = QString::number(slot).rightJustified(2, u'0');
        const auto titulo = titulos.constFind(anexo);
        // A due annex left out would read as one not due: the list cannot be made without it.
        if (titulo == titulos.cend()) {
            Err().set(QString::fromLatin1(kFailureSource), 3021,
                      QStringLiteral("O título do anexo %1 não está cadastrado (tabIndice).").arg(anexo));
            return std::nullopt;
        }
        devidos.append({slot, *titulo});
    }
    return devidos;
}

void HabilitaMenu()
{
    if (g_principal) g_principal->habilitaMenu();
}

void FechaJanelasAnexos()
{
    if (g_principal) g_principal->fechaJanelasAnexos();
}

void EfetuaLogoff()
{
    if (g_principal)
        g_principal->efetuaLogoff();
    else
        gUsuario.clear();
}

bool VerificaPeriodoAberto()
{
    bool ok = false;
    // An empty key skips the query and leaves situacao null.
    const QVariant situacao =
        gBimReferencia.isEmpty()
            ? QVariant()
            : scalar(dbOrgao(), QStringLiteral("SELECT Situacao FROM tabControleMovimento WHERE BimReferencia = ?"),
                     {gBimReferencia}, &ok);
    // Any status other than FECHADO after trimming counts as open. The comparison is
    // case-sensitive.
    if (!situacao.isNull() && situacao.toString().trimmed() != QLatin1String("FECHADO")) return true;
    // With a key, a failed read shows the error box instead of the no-open-period message.
    if (!gBimReferencia.isEmpty() && !ok) {
        MostraErro(QStringLiteral("Erro ao tentar Consultar Periodos."));
        return false;
    }
    // Reached for an empty key, a null status or a closed period.
    MostraMensagem(kSemMovimentoAberto);
    return false;
}

void MostraAnexosDoBimestre()
{
    // Without a main window the dialog has no parent.
    frmAnexosdoBim janela(g_principal ? g_principal->widget() : nullptr);
    runModal(janela);
}

} // namespace kova
