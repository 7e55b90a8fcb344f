#pragma once
// The import of the previous year's configuration as the configuration window sees it. The
// import library provides the importer and the program registers it (registraJanelasImportacao);
// the window's button asks for one and runs it.
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace kova {

class ImportadorConfiguracao {
public:
    virtual ~ImportadorConfiguracao() = default;
    // Imports the previous year's configuration into the current body and period: the report
    // lines when it was done; nothing when it was refused or failed (the user has been told).
    virtual std::optional<QStringList> importa(QWidget *janela) = 0;
    // The previous year's database last located or chosen (kept between runs).
    virtual QString caminho() const = 0;
};

using FabricaImportadorConfiguracao = std::function<std::unique_ptr<ImportadorConfiguracao>()>;
void defineImportadorConfiguracao(FabricaImportadorConfiguracao fabrica);
// A new importer; nullptr while none is registered.
std::unique_ptr<ImportadorConfiguracao> novoImportadorConfiguracao();

} // namespace kova
