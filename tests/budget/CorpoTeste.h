#pragma once
// Helpers of the tests of annexes I and II: a body opened in a given period, fixture rows of the
// coded expense tables and their stored amounts, a picker's list choice, and the scaffolding of a
// test that opens one annex window at a time.
#include "BudgetFixture.h"
#include "DataGrid.h"
#include "Desktop.h"
#include "DespesaCodificada.h"
#include "Fixture.h"
#include "Messages.h"
#include "Money.h"
#include "State.h"

#include <QComboBox>
#include <QPointer>
#include <QSqlQuery>
#include <QTest>
#include <array>
#include <memory>

namespace kova::test {

inline Money reais(qint64 units) { return Money::fromUnits(units); }

struct Corpo {
    std::unique_ptr<Installation> inst = std::make_unique<Installation>();
    // Configures the body with its open period and opens it as start-up does.
    bool abre(const QString &periodo, const QString &sigla = QStringLiteral("P001"))
    {
        inst->addBody(sigla, QStringLiteral("10001"), true, periodo);
        return inst->openBody(sigla, QStringLiteral("10001"));
    }
};

// The six amount columns of the coded tables.
inline const QStringList &colunasValores()
{
    static const QStringList c = {"ValorDotInicial",   "ValorDotAtualizada", "ValorEmpBimestre",
                                  "ValorEmpExercicio", "ValorLiqBimestre",   "ValorLiqExercicio"};
    return c;
}

// A row of a coded table: the code as text, the six amounts in whole units.
inline bool insereLinha(const TabelaCodificada &t, const QString &bim, const QString &codigo, std::array<qint64, 6> v)
{
    QStringList campos{QStringLiteral("BimReferencia")};
    QVariantList valores{bim};
    const QStringList partes = t.corta(codigo);
    for (int i = 0; i < t.partes.size(); ++i) {
        campos << t.partes[i].campo;
        valores << partes[i];
    }
    campos << colunasValores();
    for (qint64 x : v) valores << reais(x).toVariant();
    QSqlQuery q(dbOrgao());
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(t.tabela, campos.join(u','), QStringList(campos.size(), QStringLiteral("?")).join(u',')));
    for (int i = 0; i < valores.size(); ++i) q.bindValue(i, valores[i]);
    return q.exec();
}

// The stored amounts of a code in a bimester, in cents; empty when there is no row.
inline QList<qint64> linhaArmazenada(const TabelaCodificada &t, const QString &bim, const QString &codigo)
{
    QString onde = QStringLiteral("BimReferencia = ?");
    for (const ParteCodigo &p : t.partes) onde += QStringLiteral(" AND ") + p.campo + QStringLiteral(" = ?");
    QSqlQuery q(dbOrgao());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(colunasValores().join(u','), t.tabela, onde));
    q.addBindValue(bim);
    for (const QString &p : t.corta(codigo)) q.addBindValue(p);
    if (!q.exec() || !q.next()) return {};
    QList<qint64> v;
    for (int i = 0; i < 6; ++i) v << Money::fromVariant(q.value(i)).raw() / 100;
    return v;
}

// Chooses the item of a picker's list whose text begins with the code, as a click on it does.
inline bool escolheNaLista(QComboBox *c, const QString &codigo)
{
    for (int i = 0; i < c->count(); ++i)
        if (c->itemText(i).startsWith(codigo + QStringLiteral(" - "))) {
            c->setCurrentIndex(i);
            emit c->activated(i);
            return true;
        }
    return false;
}

// A test of one annex window at a time: the body, the recorded boxes, the window and its grid.
// The test class calls preparaCaso in its init and encerraCaso in its cleanup.
template <class Janela>
class JanelaTeste {
protected:
    std::unique_ptr<Corpo> corpo;
    std::unique_ptr<MessageRecorder> rec;
    QPointer<Janela> w;
    DataGrid *g = nullptr;

    explicit JanelaTeste(const QString &grade) : m_grade(grade) {}

    void preparaCaso()
    {
        rec = std::make_unique<MessageRecorder>();
        clearModalScripts();
    }
    // Every modal run of the case had its script.
    void encerraCaso()
    {
        delete w;
        rec.reset();
        corpo.reset();
        QCOMPARE(unscriptedModalRuns(), 0);
    }
    // A fresh body in the period, and the window opened on it.
    bool abre(const QString &periodo, const QString &sigla = QStringLiteral("P001"))
    {
        return abreCorpo(periodo, sigla) && abreJanela();
    }
    bool abreCorpo(const QString &periodo, const QString &sigla = QStringLiteral("P001"))
    {
        delete w;
        corpo.reset(); // one installation at a time
        corpo = std::make_unique<Corpo>();
        return corpo->abre(periodo, sigla);
    }
    // The window opened anew, as the menu does.
    bool abreJanela()
    {
        delete w;
        w = new Janela;
        g = w->template findChild<DataGrid *>(m_grade);
        return g && BudgetFixture::mostra(w);
    }
    // The shown texts of a row's first columns.
    QStringList textos(int row, int colunas) const
    {
        QStringList t;
        for (int c = 0; c < colunas; ++c) t << g->text(row, c);
        return t;
    }

private:
    QString m_grade;
};

} // namespace kova::test
