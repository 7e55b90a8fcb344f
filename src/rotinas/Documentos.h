#pragma once
// The digits of a text and the documents that are made of them: CPF (a person, eleven digits)
// and CNPJ (a company, fourteen), checked by their two check digits and shown masked.
#include <QString>

namespace kova {

// The digits of a text, in order (a shown period or a typed document back to its digits).
QString SoNumeros(const QString &texto);
// The number that a text's leading digits make (spaces before them skipped, at most 18 digits);
// 0 when it begins with none.
qint64 valorNumerico(const QString &texto);

bool ValidaCPF(const QString &texto);
// The two check digits as text when valid, else "".
QString ValidaCNPJ(const QString &texto);
// Mask (modo != 0) or unmask (modo == 0) a CPF or CNPJ; "" for any other length.
QString FormataCpfCnpj(const QString &texto, int modo);

} // namespace kova
