#pragma once
// Helpers of the tests of annexes XV to XX: a body of a given code and menu type opened in a
// period, typing into a statement's boxes as a user does (the box's tab brought up first), the
// texts the window shows, annex III's net current revenue and the stored rows.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Database.h"
#include "Fixture.h"
#include "Messages.h"
#include "State.h"
#include "TextBoxAnnex.h"
#include "Typing.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace kova::test {

inline Money reais(qint64 v) { return Money::fromUnits(v); }

// A body opened in a period; its menu type set when one is given (an empty type too).
struct CorpoFiscal {
    std::unique_ptr<Installation> inst;
    bool abre(const QString &periodo, const QString &sigla = QStringLiteral("P001"),
              const std::optional<QString> &tipoMenu = std::nullopt)
    {
        inst.reset();
        inst = std::make_unique<Installation>();
        inst->addBody(sigla, QStringLiteral("10001"), true, periodo);
        if (!inst->openBody(sigla, QStringLiteral("10001")) || gBimReferencia != periodo) return false;
        return !tipoMenu || BudgetFixture::exec(QStringLiteral("UPDATE tabOrgaos SET TipoMenu = ? WHERE Codigo = ?"),
                                                {*tipoMenu, sigla});
    }
};

// Annex III's net current revenue of the current bimester.
inline bool rclDoAnexo03(Money v)
{
    return BudgetFixture::exec(QStringLiteral("INSERT OR REPLACE INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', ?, ?)"),
                               {QStringLiteral("TOT") + gBimReferencia.right(2), v.toVariant()});
}

// The tab that holds a widget comes up, as a click on it does.
inline void mostraPagina(TextBoxAnnex *w, QWidget *celula)
{
    QTabWidget *p = w->paginas();
    if (!p) return;
    for (int i = 0; i < p->count(); ++i)
        if (p->widget(i)->isAncestorOf(celula)) {
            p->setCurrentIndex(i);
            QApplication::processEvents();
        }
}

// Types into a box as a user does: enter it, type, leave it with Tab.
inline bool digita(TextBoxAnnex *w, const QString &nome, const QString &texto)
{
    QLineEdit *b = w->caixa(nome);
    if (!b || !b->isEnabled()) return false;
    mostraPagina(w, b);
    b->setFocus();
    if (!b->hasFocus()) return false;
    return type(texto) && key(Qt::Key_Tab);
}

// Types into a grid cell as a user does: the cell made current, the text typed, Tab.
inline bool digitaCelula(DataGrid *g, int row, int col, const QString &texto)
{
    g->setFocus();
    return g->setCurrentCell(row, col) && type(texto) && key(Qt::Key_Tab);
}

// What a box or label shows.
inline QString mostra(TextBoxAnnex *w, const QString &nome)
{
    if (QLineEdit *b = w->caixa(nome)) return b->text();
    if (QLabel *l = w->rotulo(nome)) return l->text();
    return QStringLiteral("?");
}

inline bool grava(TextBoxAnnex *w, MessageRecorder &rec)
{
    w->cmdGravar->setFocus();
    w->cmdGravar->click();
    return rec.lastText() == QLatin1String("Valores gravados com sucesso!");
}

// The stored rows of a statement table in the bimester, "campo:v1|v2...", in line order; a
// NULL value shows as "-".
inline QStringList armazenadas(const QString &tabela, const QStringList &colunas, const QString &bim = gBimReferencia)
{
    QSqlQuery q(dbOrgao());
    q.prepare(QStringLiteral("SELECT Campo, %1 FROM %2 WHERE BimReferencia = ? ORDER BY Campo").arg(colunas.join(u','), tabela));
    q.addBindValue(bim);
    QStringList out;
    if (!q.exec()) return {QStringLiteral("falha")};
    while (q.next()) {
        QStringList v;
        for (int i = 1; i <= colunas.size(); ++i) {
            const QVariant x = q.value(i);
            v << (x.isNull() ? QStringLiteral("-")
                             : x.typeId() == QMetaType::QString ? x.toString() : Money::fromVariant(x).format());
        }
        out << q.value(0).toString() + u':' + v.join(u'|');
    }
    return out;
}

} // namespace kova::test
