#include "InputMask.h"

#include <QEvent>
#include <QLineEdit>

namespace kova {

namespace {
// Moves the cursor of a masked box back to its first free position after a click past it (a
// click into an empty date box puts it after the mask, where typed digits are lost).
class MaskClickFilter : public QObject {
public:
    explicit MaskClickFilter(QLineEdit *edit) : QObject(edit) { setObjectName(kName); }
    static constexpr const char *kName = "maskClickFilter";
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        // A drag or a double click chose a selection: it stays.
        if (!edit || edit->hasSelectedText() || edit->inputMask().isEmpty()) return false;
        const int free = firstFreePosition(edit->inputMask(), edit->displayText());
        if (free >= 0 && edit->cursorPosition() > free) edit->setCursorPosition(free);
        return false;
    }
};
} // namespace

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
    // Installed once, however often the mask changes (a grid's editor takes each column's).
    if (!edit->findChild<QObject *>(QString::fromLatin1(MaskClickFilter::kName), Qt::FindDirectChildrenOnly))
        edit->installEventFilter(new MaskClickFilter(edit));
}

QString maskedText(const QLineEdit *edit)
{
    const QString t = edit->text();
    if (edit->inputMask().isEmpty()) return t;
    for (const QChar c : t)
        if (c.isLetterOrNumber()) return t;
    return QString();
}

int firstFreePosition(const QString &qtMask, const QString &shown)
{
    // Qt's reading of a mask: the text before the first ";" is the mask, the character after it
    // the blank (a space when none); a backslash makes the next character a literal; "<", ">",
    // "!" and the brackets take no position; every other character takes one.
    const qsizetype semicolon = qtMask.indexOf(u';');
    const QString mask = semicolon < 0 ? qtMask : qtMask.left(semicolon);
    const QChar blank = semicolon >= 0 && semicolon + 1 < qtMask.size() ? qtMask[semicolon + 1] : QChar(u' ');
    static const QString inputs = QStringLiteral("AaNnXx90DdHhBb#");
    static const QString noPosition = QStringLiteral("<>!{}[]");
    int position = 0;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        if (c == u'\\') {
            if (++i < mask.size()) ++position;
            continue;
        }
        if (noPosition.contains(c)) continue;
        if (inputs.contains(c) && (position >= shown.size() || shown[position] == blank)) return position;
        ++position;
    }
    return -1;
}

} // namespace kova
