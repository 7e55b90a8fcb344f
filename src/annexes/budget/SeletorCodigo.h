#pragma once
// The code pickers: a small fixed dialog of list-only drop-down lists, one per part of a code,
// and "&Ok", "&Ajuda", "&Fechar". "&Ok" needs a choice in every list, in order, and composes the
// code from the first characters of the chosen items' texts ("3 - Despesas Correntes" gives
// "3"); "&Fechar" closes without a choice. The choice is read from nCod (also the property
// "nCod", for callers that open the picker by its registered name): the code, or "" when nothing
// was chosen. Every opening starts with nCod empty.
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
    // One list: its objectName, label, the query that fills it (code and description), how many
    // characters of the chosen item's text make its part, and the alert when nothing is chosen.
    struct Lista {
        QString nome;
        QString rotulo;
        QString sql;
        int caracteres = 1;
        QString alerta;
        QString dica;
    };

    SeletorCodigo(const QString &nomeJanela, const QString &titulo, const QList<Lista> &listas, QWidget *parent);

    QString nCod;
    QString codigo() const { return nCod; }

    QComboBox *lista(int i) const { return m_combos.value(i); }
    QPushButton *cmdOk = nullptr;
    QPushButton *cmdAjuda = nullptr;
    QPushButton *cmdFechar = nullptr;

    void cmdOk_Click();
    void cmdFechar_Click();

protected:
    // Fills a list from a query of the code's catalogue (item: code " - " description).
    void preenche(QComboBox *combo, const QString &sql, std::initializer_list<QVariant> valores = {});

private:
    QList<Lista> m_listas;
    QList<QComboBox *> m_combos;
};

// Runs a picker modally and returns its choice ("" when nothing was chosen).
QString escolheCodigo(SeletorCodigo &seletor);

} // namespace kova
