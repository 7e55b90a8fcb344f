#pragma once
// The previous year's installation of the program, from which the configuration and the
// opening data are carried over. Widget-free: the choosing of the file is in JanelaAnoAnterior.h.
#include <QString>
#include <optional>

namespace kova {

// The previous year's program folder: KOVA_PREVIOUS_HOME when set, else the folder
// "KOVA 2003" beside the program folder.
QString pastaKovaAnterior();
// The body database of a body folder (Pasta_Dados) in the previous year's installation.
QString bancoKovaAnterior(const QString &pastaDados);

// The default location of the body's previous year's database, from the body's OrgaosCad row:
// nullopt when the installation has no row or several rows for the body. ok false (Err()
// filled) when the program database cannot be read.
std::optional<QString> bancoPadraoAnterior(const QString &codigoOrgao, bool *ok);

} // namespace kova
