/*
 * Digit helpers and the checks of the Brazilian CPF and CNPJ. SoNumeros and valorNumerico read
 * digits out of text. ValidaCPF and ValidaCNPJ recompute the two modulo-11 check digits through
 * digitoModulo11 and compare them with the last two characters. FormataCpfCnpj inserts or strips
 * the mask by fixed character positions.
 */
#include "Documentos.h"

#include <initializer_list>

namespace kova {

QString SoNumeros(const QString &texto)
{
    QString out;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9') out += c;
    return out;
}

qint64 valorNumerico(const QString &t)
{
    qint64 v = 0;
    int digits = 0;
    for (const QChar c : t) {
        if (c == u' ' && digits == 0) continue;
        // Stops at the first non-digit or at the 19th digit, so at most 18 digits are added up and
        // the value stays within qint64; " 12a" gives 12.
        if (c < u'0' || c > u'9' || ++digits > 18) break;
        v = v * 10 + (c.unicode() - '0');
    }
    return v;
}

namespace {
int digito(QChar c) { return (c >= u'0' && c <= u'9') ? c.unicode() - '0' : 0; }

bool todosIguais(const QString &t)
{
    for (const QChar c : t)
        if (c != t.front()) return false;
    return true;
}

// Weighs the first pesos.size() characters, and a non-digit counts as 0. A sum of 50 leaves 6 and
// gives 5; remainders 0 and 1 give 11 and 10, both mapped to 0.
int digitoModulo11(const QString &t, std::initializer_list<int> pesos)
{
    int soma = 0, i = 0;
    for (int p : pesos) soma += digito(t[i++]) * p;
    const int d = 11 - soma % 11;
    return d >= 10 ? 0 : d;
}
} // namespace

bool ValidaCPF(const QString &texto)
{
    if (texto.size() != 11) return false;
    if (valorNumerico(texto) == 0) return false;
    // A number of eleven equal digits passes the check digits but is no CPF.
    if (todosIguais(texto)) return false;
    const int d1 = digitoModulo11(texto, {10, 9, 8, 7, 6, 5, 4, 3, 2});
    // The second digit also weighs the first check digit, hence ten weights against nine.
    const int d2 = digitoModulo11(texto, {11, 10, 9, 8, 7, 6, 5, 4, 3, 2});
    return digito(texto[9]) == d1 && digito(texto[10]) == d2 && texto[9].isDigit() && texto[10].isDigit();
}

QString ValidaCNPJ(const QString &texto)
{
    if (texto.size() != 14 || SoNumeros(texto) != texto) return QString();
    if (valorNumerico(texto) == 0 || todosIguais(texto)) return QString();
    const int d1 = digitoModulo11(texto, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    const int d2 = digitoModulo11(texto, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2});
    if (digito(texto[12]) != d1 || digito(texto[13]) != d2) return QString();
    return texto.right(2);
}

QString FormataCpfCnpj(const QString &t, int modo)
{
    if (modo != 0) {
        if (t.size() == 11)
            return t.mid(0, 3) + u'.' + t.mid(3, 3) + u'.' + t.mid(6, 3) + u'-' + t.mid(9, 2);
        if (t.size() == 14)
            return t.mid(0, 2) + u'.' + t.mid(2, 3) + u'.' + t.mid(5, 3) + u'/' + t.mid(8, 4) + u'-' + t.mid(12, 2);
        return QString();
    }
    // Takes characters by position whatever the separators are: "123.456.789-01" gives
    // "12345678901", and "12.345.678/0001-95" gives "12345678000195".
    if (t.size() == 14) return t.mid(0, 3) + t.mid(4, 3) + t.mid(8, 3) + t.mid(12, 2);
    if (t.size() == 18) return t.mid(0, 2) + t.mid(3, 3) + t.mid(7, 3) + t.mid(11, 4) + t.mid(16, 2);
    return QString();
}

} // namespace kova
