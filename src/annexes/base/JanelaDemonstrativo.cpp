/*
 * Links the statement computations to a TextBoxAnnex window: a reader over its boxes, limit checks
 * that become a refusal naming the box, a sheet's figures written into the boxes the window has,
 * and period captions per bimester, or "No semestre" for some menu types.
 */
#include "JanelaDemonstrativo.h"

#include "Rotinas.h"
#include "State.h"

#include <QLabel>

namespace kova {

using namespace demonstrativo;

Leitor leitorDe(const TextBoxAnnex &w)
{
    // The reader keeps a reference to the window, so it must not outlive it.
    return [&w](int campo, int coluna) { return w.valor(campo, coluna); };
}

std::optional<StatementRefusal> recusaDe(TextBoxAnnex &w, const QVector<Limite> &limites)
{
    const auto r = verificaLimites(leitorDe(w), limites);
    if (!r) return std::nullopt;
    return StatementRefusal{w.caixa(r->campo, r->coluna), r->mensagem};
}

void escreveFolha(TextBoxAnnex &w, const Folha &folha, const QList<int> &colunas)
{
    // Cells with no box in the window are skipped.
    for (int campo : folha.campos())
        for (int c : colunas)
            if (w.caixa(campo, c)) w.defineValor(campo, c, folha.valor(campo, c));
}

QMap<QString, QStringList> legendasDoAno(const std::function<QStringList(const QString &)> &textos)
{
    QMap<QString, QStringList> m;
    for (int b = 1; b <= 6; ++b) {
        // The keys are kAnoColeta followed by "01" through "06".
        const QString chave = QString::fromLatin1(kAnoColeta) + QStringLiteral("0") + QString::number(b);
        m.insert(chave, textos(chave));
    }
    return m;
}

void legendaDoSemestre(TextBoxAnnex &w, const QStringList &rotulos)
{
    const QString tipo = TipoMenuOrgao();
    if (tipo == QLatin1String("A") || tipo == QLatin1String("F")) return;
    for (const QString &n : rotulos)
        if (QLabel *l = w.rotulo(n)) l->setText(QStringLiteral("No semestre"));
}

} // namespace kova
