#pragma once
// What the two report windows share: the period box in "&Bim. de Referência:", the copies box
// in "Número de &Cópias:", the destination in "Gerar relatório na:" ("&Tela" or
// "&Impressora"), the buttons "&Ok", "&Fechar" and "&Ajuda" (help 555), the check of the typed
// period and the destination of a report.
#include <QObject>
#include <QString>
#include <optional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

namespace kova {

class Report;

class ControlesRelatorio : public QObject {
    Q_OBJECT
public:
    // Builds the controls into the window; `extra` (may be null) is a frame placed under the
    // destination frame. The period box shows the current period.
    ControlesRelatorio(QWidget *janela, QGroupBox *extra = nullptr);

    QLineEdit *txtBimReferencia;
    QLineEdit *txtCopias;
    QRadioButton *opttela;
    QRadioButton *optimpressora;
    QPushButton *cmdOk;
    QPushButton *cmdFechar;
    QPushButton *cmdAjuda;

    // The typed period key; none (after "Informe o Bimestre Referência!" and with the focus back
    // in the box) unless it is a bimester 01 to 06 of a four-digit year.
    std::optional<QString> periodo();
    // The destination chosen in the window; the copies go to the printer only.
    void defineSaida(Report &r) const;

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void ajustaLargura(QWidget *janela);
    QSpacerItem *m_largura = nullptr;
};

} // namespace kova
