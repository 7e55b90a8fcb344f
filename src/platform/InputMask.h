#pragma once
// Input masks as the windows declare them, in Qt. In their mask language "0" is a required digit
// and "9" an optional one; Qt reads them the other way round. An empty masked edit in Qt returns its
// separators ("/"), so read masked boxes through maskedText().
#include <QString>

class QLineEdit;

namespace kova {

// "00/0000" -> "99/9999"; "##/##/####" -> "99/99/9999"; literal characters are kept.
QString qtInputMask(const QString &originalMask);
// Sets the translated mask (with the prompt character) on the box. A click leaves the cursor at
// the first free position when it lands past it, so that the digits typed next are taken.
void applyInputMask(QLineEdit *edit, const QString &originalMask, QChar prompt = QChar(u'_'));
// The box's text, or "" when nothing but separators is there.
QString maskedText(const QLineEdit *edit);
// The first position of a box shown as `shown` under the Qt mask `qtMask` ("99/99/9999;_",
// as QLineEdit::inputMask() gives it) that takes a character and shows the blank; -1 when
// every one is filled.
int firstFreePosition(const QString &qtMask, const QString &shown);

} // namespace kova
