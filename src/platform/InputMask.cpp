#include "InputMask.h"

#include <QLineEdit>

namespace kova {

QString qtInputMask(const QString &originalMask)
{
    QString out;
    for (qsizetype i = 0; i < originalMask.size(); ++i) {
        const QChar c = originalMask[i];
        switch (c.unicode()) {
        case '0': out += u'9'; break; // required digit
        case '9': out += u'0'; break; // optional digit
        case '#': out += u'9'; break; // digit placeholder
        case 'A': out += u'N'; break; // letter or digit, required
        case 'a': out += u'n'; break; // letter or digit, optional
        case '?': out += u'A'; break; // letter, required
        case 'L': out += u'A'; break;
        case '&': out += u'X'; break; // any character, required
        case 'C': out += u'x'; break; // any character, optional
        case '>': case '<': out += c; break;
        case '\\':
            if (i + 1 < originalMask.size()) {
                out += u'\\';
                out += originalMask[++i];
            }
            break;
        default:
            // Characters that Qt would read as mask codes are escaped; the rest are literals.
            if (QStringLiteral("NnXxDdHhBb!;[]{}").contains(c)) out += u'\\';
            out += c;
        }
    }
    return out;
}

void applyInputMask(QLineEdit *edit, const QString &originalMask, QChar prompt)
{
    edit->setInputMask(qtInputMask(originalMask) + u';' + prompt);
}

QString maskedText(const QLineEdit *edit)
{
    const QString t = edit->text();
    if (edit->inputMask().isEmpty()) return t;
    for (const QChar c : t)
        if (c.isLetterOrNumber()) return t;
    return QString();
}

} // namespace kova
