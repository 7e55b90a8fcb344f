#pragma once
// The windows' side of the previous year's installation: choosing its database (the file dialog,
// the message that it is not at its default place) and the configuration window's import of the
// previous year's configuration, which locates the file, runs configuracaoanterior::importa and
// shows what it returns. The reading itself (AnoAnterior.h, ConfiguracaoAnoAnterior.h) shows
// nothing.
#include "ConfiguracaoAnterior.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace kova {

// Tells the user that the previous year's database is not at `padrao`, then asks for the file;
// "" when the user cancels.
QString pedeBancoAnterior(QWidget *janela, const QString &padrao);
// The open-file dialog for the previous year's database; "" when the user cancels.
QString escolheBancoAnterior(QWidget *janela);

// The configuration window's "Importar dados de configuração do KOVA 2003".
class JanelaConfiguracaoAnterior : public ImportadorConfiguracao {
public:
    // The columns of the key row that the import copies (those the configuration window shows).
    explicit JanelaConfiguracaoAnterior(QStringList colunasChave);

    std::optional<QStringList> importa(QWidget *janela) override;
    QString caminho() const override { return m_caminho; }

    // The default location of the body's previous year's database; asks for the file when it
    // is not there.
    void LocalizaBanco2003(QWidget *janela);

private:
    QStringList m_colunasChave;
    QString m_caminho;
};

} // namespace kova
