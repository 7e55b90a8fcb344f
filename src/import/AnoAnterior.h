#pragma once
// The previous year's installation of the program, from which the configuration and the
// opening data are carried over.
#include <QString>

namespace kova {

// The previous year's program folder: KOVA_PREVIOUS_HOME when set, else the folder
// "KOVA 2003" beside the program folder.
QString pastaKovaAnterior();
// The body database of a body folder (Pasta_Dados) in the previous year's installation.
QString bancoKovaAnterior(const QString &pastaDados);

} // namespace kova
