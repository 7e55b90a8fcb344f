#pragma once
// Annex XXIII: the body's public works in a chain of five levels, each on its own tab: the works
// of a bimester (chosen in the period combo), the firms contracted for the selected work, the
// amendments and the follow-up events of the selected contract, and up to five photos of the
// selected follow-up event. Each lower tab lists the rows of the upper row that was current when
// the tab was entered, over every bimester; its header labels name that row. Ids are the
// greatest of their table plus one; no level deletes its children, so a row with children is
// refused deletion. A contract of 15.000,00 or more names a bid process of annex XIII. A photo
// keeps the bytes of the chosen file whole, written with its description in one transaction,
// and is shown from the stored bytes in the photo picker.
#include "Register.h"

#include <memory>

class QComboBox;
class QLabel;

namespace kova {

class frmAnexo23 : public RegisterWindow {
    Q_OBJECT
public:
    enum Aba { Obras, Contratadas, Aditivos, Acompanhamento, Fotos };
    enum ColunaObra {
        IdObra, ObraBim, Obra, Objetivo, Localizacao, Fonte1, Valor1, Fonte2, Valor2, Fonte3, Valor3, OrcamentoBase,
        ProjetosExistentes, Obs
    };
    enum ColunaServico {
        IdServico, ServicoIdObra, ServicoBim, Servico, ProcessoLicitacao, Empresa, Cnpj, NContrato, ValorContrato,
        ExecutadoExercicio, AExecutar, InicioContrato, FimContrato, Art, Iss, Cma, Inss, FiscalContrato
    };
    enum ColunaAditivo {
        IdAditivo, AditivoIdServico, AditivoBim, NumeroAditivo, DataAditivo, Prazo, PrazoAditado, Valor, ValorAditado,
        AditivoArt, Motivo
    };
    enum ColunaAcompanhamento {
        IdAcompanhamento, AcompanhamentoIdServico, AcompanhamentoBim, DataEvento, ResponsaveisEvento, SituacaoObra,
        Justificativa
    };
    enum ColunaFoto { IdFoto, FotoIdAcompanhamento, FotoBim, Descricao, Foto, CaminhoFoto };

    // What the window's declaration shares with the window: the period the works grid lists.
    struct Estado {
        QString periodo;
    };

    static RegisterSpec definicao(std::shared_ptr<Estado> estado);
    explicit frmAnexo23(QWidget *parent = nullptr);

    QLabel *Label1 = nullptr;
    QComboBox *cmbBimestre = nullptr;
    QLabel *lblObraS = nullptr;
    QLabel *lblObraAd = nullptr, *lblServicoAd = nullptr, *lblLicitacaoAd = nullptr, *lblContratadaAd = nullptr;
    QLabel *lblObraA = nullptr, *lblServicoAc = nullptr, *lblLicitacaoAc = nullptr, *lblContratadaAc = nullptr;
    QLabel *lblObraF = nullptr, *lblAcompanhamento = nullptr;

    // The file chosen in the photo picker for the current photo row, not stored yet ("" none).
    QString caminhoFoto() const;
    // The period the works grid lists.
    QString periodo() const { return m_estado->periodo; }

    using RegisterWindow::PreencheGrid;
    // Lists the works entered in a period (the combo's choice).
    bool PreencheGrid(const QString &periodo);
    void cmbBimestre_Click(int indice);

protected:
    void abaEntrou(int aba) override;

private:
    frmAnexo23(std::shared_ptr<Estado> estado, QWidget *parent);
    void CarregaBimestres();

    std::shared_ptr<Estado> m_estado;
};

} // namespace kova
