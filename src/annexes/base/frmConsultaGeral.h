#pragma once
// Code and description picker over one of the lookup tables of the body database. The caller
// names the table from a fixed list (never SQL text) and, for the tables kept per bimester,
// the bimester whose rows are listed.
#include "TabelasConsulta.h"

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

namespace kova {

class frmConsultaGeral : public QDialog {
    Q_OBJECT
public:
    // Lists the rows of the table; for a table kept per bimester and a non-empty bimester key,
    // only the rows of that bimester. The caption is "Consulta" until the caller sets another.
    explicit frmConsultaGeral(TabelaConsulta tabela, const QString &bimReferencia = QString(),
                              QWidget *parent = nullptr);

    // Results, read after the window has closed: empty selecionado when nothing was chosen.
    QString selecionado; // codigo + "-" + descricao
    QString codigo;
    QString descricao;

    QTableWidget *GridConsulta = nullptr;
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdFechar = nullptr;

    void cmdOk_Click();
    void cmdFechar_Click();
    // A click on a column header: that column becomes the only sort key, ascending unless it
    // was already ascending.
    void ordenaColuna(int coluna);

private:
    void Formatagrid();
    void PreencheGrid();

    TabelaConsulta m_tabela;
    QString m_bimReferencia;
    int m_colunaOrdem = -1;
    Qt::SortOrder m_ordem = Qt::AscendingOrder;
};

// What a use of the picker handed back.
struct EscolhaConsulta {
    QString selecionado;
    QString codigo;
    QString descricao;
    bool escolhido() const { return !selecionado.isEmpty(); }
};

// Opens the picker modally with the caption (or "Consulta" when empty) and returns its results.
EscolhaConsulta ConsultaGeral(TabelaConsulta tabela, const QString &titulo = QString(),
                              const QString &bimReferencia = QString(), QWidget *parent = nullptr);

} // namespace kova
