#pragma once
// Code pickers by their registered name, for windows of libraries that do not see the picker's
// class (the registers take expense and function codes from the pickers of annexes I and II).
#include <QString>

class QWidget;

namespace kova {

// Opens the registered picker (a dialog with the property "nCod") modally and returns the code
// chosen, or "" when nothing was chosen or the picker is not registered.
QString EscolheCodigo(const QString &nomeJanela, QWidget *pai = nullptr);

} // namespace kova
