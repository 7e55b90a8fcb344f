#pragma once
// Annex XXI: the voluntary transfers (agreements) of the bimester, each under a process number
// and an expense element, with the amendments of the agreement selected in the window: those of
// every bimester are listed, those of earlier bimesters read-only. An amendment's full text is
// typed in its cell or in the amendment-text window.
#include "Register.h"

#include <QDialog>

class QPlainTextEdit;

namespace kova {

class frmAnexo21 : public RegisterWindow {
    Q_OBJECT
public:
    enum Aba { Transferencias, Aditivos };
    enum ColunaConvenio {
        Bim, NumeroProcesso, ElementoDespesa, OrgaosConvenientes, Valor, FonteRecurso, Objetivo, Vigencia, DataPrevistaPC,
        Observacao
    };
    enum ColunaAditivo { AdiBim, AdiProcesso, AdiElemento, NumeroAditivo, TermoAditivo };

    static RegisterSpec definicao();
    explicit frmAnexo21(QWidget *parent = nullptr);
};

// The amendment-text window: the stored text of the amendment (its bimester, the selected
// agreement, the number in gValorAuxiliar); "&Gravar" hands the text back, "&Limpar" empties the
// box. An amendment of an earlier bimester is shown read-only.
class frmAnexo21_AditivosTexto : public QDialog {
    Q_OBJECT
public:
    frmAnexo21_AditivosTexto(const QString &bimestre, const QString &processo, const QString &elemento, const QString &numero,
                             bool somenteLeitura = false, QWidget *parent = nullptr);

    QPlainTextEdit *txtTermo_Aditivo = nullptr;
    QPushButton *cmdGravar = nullptr;
    QPushButton *cmdLimpar = nullptr;

    // The text, read after "&Gravar" closed the window.
    QString texto() const;

    void cmdGravar_Click();
    void cmdLimpar_Click();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;
};

} // namespace kova
