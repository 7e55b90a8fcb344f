#pragma once
// Import of the previous year's configuration: the body's key row and the latest responsible
// persons of the previous year, found in the previous year's installation (its default folder,
// or a file the user chooses), become the current body's key row and the current period's
// responsible persons. The previous year's database is attached for the run and checked to be
// one of this program's body databases and to belong to the current body.
#include "ConfiguracaoAnterior.h"

#include <memory>

namespace kova {

class Attachment;

class ConfiguracaoAnoAnterior : public ImportadorConfiguracao {
public:
    // The columns of the key row that the import copies (those the configuration window shows).
    explicit ConfiguracaoAnoAnterior(QStringList colunasChave);
    ~ConfiguracaoAnoAnterior() override;

    std::optional<QStringList> importa(QWidget *janela) override;
    QString caminho() const override { return m_caminho; }

    // The default location of the body's previous year's database; asks for the file when it
    // is not there.
    void LocalizaBanco2003(QWidget *janela);
    // Asks for the file; a cancelled dialog leaves the path as it was.
    void SelecionaBanco2003(QWidget *janela);
    // Attaches the kept path and checks its tables; false after telling the user why.
    bool AbreBanco2003();

private:
    // The copy itself, in one transaction; false (Err() filled) on failure.
    bool copia(QStringList *relatorio);

    QStringList m_colunasChave;
    QString m_caminho;
    std::unique_ptr<Attachment> m_banco;
};

} // namespace kova
