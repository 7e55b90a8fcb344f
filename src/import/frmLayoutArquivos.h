#pragma once
// The import-layout documents: one button per document of the Layout folder, opened read-only
// with the desktop's application.
#include <QDialog>

class QPushButton;
class QToolButton;

namespace kova {

class frmLayoutArquivos : public QDialog {
    Q_OBJECT
public:
    explicit frmLayoutArquivos(QWidget *parent = nullptr);

    QToolButton *cmdImpReceita = nullptr;
    QToolButton *cmdImpDespesa = nullptr;
    QToolButton *cmdImpDespesaFuncao = nullptr;
    QToolButton *cmdImpLicit = nullptr;
    QToolButton *cmdImpEmpenhos = nullptr;
    QToolButton *cmdImpAnexo25 = nullptr;
    QToolButton *cmdImpPessoal = nullptr;
    QPushButton *cmdFechar = nullptr;

    // The document's full path in the program folder's Layout folder.
    static QString caminhoDocumento(const QString &arquivo);
};

} // namespace kova
