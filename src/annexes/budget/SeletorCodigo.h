#pragma once
// The code pickers: a small fixed dialog of list-only drop-down lists, one per part of a code,
// each filled from its part's catalogue, and "&Ok", "&Ajuda", "&Fechar". "&Ok" needs a choice in
// every list, in order, and composes the code from the first characters of the chosen items'
// texts, as many as the part has ("3 - Despesas Correntes" gives "3"); "&Fechar" closes without
// a choice. The choice is read from nCod (also the property "nCod", for callers that open the
// picker by its registered name): the code, or "" when nothing was chosen. Every opening starts
// with nCod empty.
#include "DespesaCodificada.h"

#include <QDialog>
#include <QList>
#include <QString>

class QComboBox;
class QPushButton;

namespace kova {

class SeletorCodigo : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString nCod READ codigo)
public:
    // One list per part of the code, in order: its objectName, label, the alert when nothing is
    // chosen and its tooltip.
    struct Lista {
        QString nome;
        QString rotulo;
        QString alerta;
        QString dica;
    };

    SeletorCodigo(const QString &nomeJanela, const QString &titulo, const TabelaCodificada &codigo,
                  const QList<Lista> &listas, QWidget *parent);

    QString nCod;
    QString codigo() const { return nCod; }

    QComboBox *lista(int i) const { return m_combos.value(i); }
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    void cmdOk_Click();
    void cmdFechar_Click();

protected:
    // Fills a list from its part's catalogue (item: code " - " description); with the code of the
    // part before, only the items under it.
    void preenche(int lista, const std::optional<QString> &codigoAnterior = std::nullopt);

private:
    const TabelaCodificada &m_codigo;
    CatalogosCodigo m_catalogos;
    QList<Lista> m_listas;
    QList<QComboBox *> m_combos;
};

// Runs a picker modally and returns its choice ("" when nothing was chosen).
QString escolheCodigo(SeletorCodigo &seletor);

} // namespace kova
