#pragma once
// The submission window: the annexes due in the current bimester, the checks, and the
// generation of the export database and the submission file, copied to the diskette folder.
#include "Exportacao.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kova {

class frmGerarDisquete : public QDialog, private AcompanhamentoGeracao {
    Q_OBJECT
public:
    explicit frmGerarDisquete(QWidget *parent = nullptr);

    // Fills the grid with the titles of the due annexes.
    void CarregaLista();
    // The run of "&Gravar Informações": the checks, then the problem list or the generation.
    void GravarInformacoes();
    // Marks a slot's grid row as copied with its number of rows.
    void MarcaAnexoGravado(int slot, qint64 linhas);

private:
    void GeraArquivos();
    // Fills the summary table and shows the summary report; a failure is told ("Erro ao Gerar
    // Resumo").
    void MostraResumo();
    void status(const QString &texto) override;
    void marcaAnexo(int slot, qint64 linhas) override { MarcaAnexoGravado(slot, linhas); }
    // Clears every row's mark (after a failed generation).
    void desmarcaAnexos();
    void compressao(qint64 feito, qint64 total) override;

    QTableWidget *m_grd;
    QPushButton *m_gravar;
    QPushButton *m_fechar;
    QLabel *m_status;
    QProgressBar *m_compressao;
};

} // namespace kova
