#pragma once
// The windows of annexes XI and XII as a user drives them: a body in a period, typing into
// boxes and grid cells, "&Gravar", closing and opening again, and the rows stored.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Messages.h"
#include "Money.h"
#include "State.h"
#include "TextBoxAnnex.h"
#include "Typing.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <functional>
#include <memory>

namespace kova::test {

inline Money reais(qint64 r) { return Money::fromUnits(r); }

// An annex I revenue row of the period (amounts in reais: initial, updated, bimester, year).
inline bool receitaAnexo1(const QString &codigo, std::array<qint64, 4> v)
{
    return BudgetFixture::exec(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, "
                                              "ValorPrevistoInicial, ValorPrevistoAtualizado, ValorRealizadoBimestre, "
                                              "ValorRealizadoExercicio) VALUES (?, ?, ?, ?, ?, ?)"),
                               {gBimReferencia, codigo, reais(v[0]).toVariant(), reais(v[1]).toVariant(), reais(v[2]).toVariant(),
                                reais(v[3]).toVariant()});
}

// An annex II row of the period (dotations, liquidated in the bimester and in the year).
inline bool funcaoAnexo2(const QString &funcao, const QString &sub, std::array<qint64, 4> v)
{
    return BudgetFixture::exec(QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, "
                                              "Codigo_tabDespFuncSubFuncao, ValorDotInicial, ValorDotAtualizada, ValorLiqBimestre, "
                                              "ValorLiqExercicio) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {gBimReferencia, funcao, sub, reais(v[0]).toVariant(), reais(v[1]).toVariant(),
                                reais(v[2]).toVariant(), reais(v[3]).toVariant()});
}

inline int linhasDoPeriodo(const QString &tabela)
{
    return BudgetFixture::rows(QStringLiteral("SELECT count(*) FROM ") + tabela + QStringLiteral(" WHERE BimReferencia = ?"),
                               {gBimReferencia})
        .value(0)
        .value(0)
        .toInt();
}

// A stored amount of the period's row (a text "-" for a null).
inline QString gravado(const QString &tabela, const QString &coluna, int campo)
{
    const QList<QVariantList> r =
        BudgetFixture::rows(QStringLiteral("SELECT ") + coluna + QStringLiteral(" FROM ") + tabela +
                                QStringLiteral(" WHERE BimReferencia = ? AND Campo = ?"),
                            {gBimReferencia, campo});
    if (r.size() != 1) return QStringLiteral("linhas: ") + QString::number(r.size());
    return r[0][0].isNull() ? QStringLiteral("-") : Money::fromVariant(r[0][0]).format();
}

// One window at a time, typed into as a user does.
class JanelaMinimos : public QObject {
    Q_OBJECT
protected:
    BudgetFixture fx;
    std::unique_ptr<MessageRecorder> rec;
    QPointer<TextBoxAnnex> w;

    bool abreCorpo(const QString &periodo, const QString &sigla = QStringLiteral("P001"))
    {
        w.clear();
        rec.reset();
        if (!fx.abre(periodo, sigla)) return false;
        rec = std::make_unique<MessageRecorder>();
        return true;
    }
    bool mostra(TextBoxAnnex *janela)
    {
        delete w;
        w = janela;
        return BudgetFixture::mostra(w);
    }
    QString txt(const QString &nome) const
    {
        if (QLineEdit *b = w->caixa(nome)) return b->text();
        if (QLabel *l = w->rotulo(nome)) return l->text();
        return QStringLiteral("?");
    }
    void pagina(QWidget *dentro)
    {
        if (QTabWidget *p = w->paginas())
            for (int i = 0; i < p->count(); ++i)
                if (p->widget(i) == dentro || p->widget(i)->isAncestorOf(dentro)) p->setCurrentIndex(i);
    }
    // Enters the box (showing its page), types and leaves it with Tab.
    void digita(const QString &nome, const QString &texto)
    {
        QLineEdit *b = w->caixa(nome);
        QVERIFY2(b && b->isEnabled(), qPrintable(nome));
        pagina(b);
        b->setFocus();
        QVERIFY2(b->hasFocus(), qPrintable(nome));
        QVERIFY(type(texto));
        QVERIFY(key(Qt::Key_Tab));
        QApplication::processEvents();
    }
    // Types into a grid cell and leaves the row, which commits it.
    void digitaNaGrade(DataGrid *g, int row, int col, const QString &texto)
    {
        pagina(g);
        g->setFocus();
        QVERIFY(test::digita(g, row, col, texto));
        QVERIFY(g->setCurrentCell(row == 0 ? 1 : 0, col));
        QApplication::processEvents();
    }
    void grava()
    {
        w->cmdGravar->setFocus();
        w->cmdGravar->click();
        QApplication::processEvents();
    }
    void reabre(const std::function<TextBoxAnnex *()> &janela)
    {
        w->cmdFechar->click();
        QApplication::processEvents();
        QVERIFY(!w);
        QVERIFY(mostra(janela()));
    }
    void fecha()
    {
        delete w;
        rec.reset();
        fx.fecha();
    }
};

} // namespace kova::test
