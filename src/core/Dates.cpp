/*
 * Converts between stored dates (QDate, QDateTime or ISO text) and the day/month/year text users
 * see and type; period keys "YYYYBB" become "BB/YYYY".
 */
#include "Dates.h"

#include <QRegularExpression>

namespace kova {

QDate dateFromStored(const QVariant &stored)
{
    if (stored.isNull() || !stored.isValid()) return {};
    if (stored.typeId() == QMetaType::QDate) return stored.toDate();
    if (stored.typeId() == QMetaType::QDateTime) return stored.toDateTime().date();
    // Only the first ten characters count, so "2004-03-15 10:20" gives 15 March 2004; text not in
    // ISO form gives an invalid date.
    return QDate::fromString(stored.toString().left(10), Qt::ISODate);
}

QString storedDateToScreen(const QVariant &stored)
{
    const QDate d = dateFromStored(stored);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate screenToDate(const QString &typed)
{
    static const QRegularExpression re(QStringLiteral("^\\s*(\\d{1,2})[/.-](\\d{1,2})[/.-](\\d{2}|\\d{4})\\s*$"));
    const auto m = re.match(typed);
    if (!m.hasMatch()) return {};
    int ano = m.captured(3).toInt();
    // Two-digit years: "29" gives 2029 and "30" gives 1930; an impossible day or month yields an
    // invalid QDate.
    if (m.captured(3).size() == 2) ano += ano < 30 ? 2000 : 1900;
    return QDate(ano, m.captured(2).toInt(), m.captured(1).toInt());
}

QString periodToScreen(const QString &key)
{
    const QString k = key.trimmed();
    return k.size() == 6 ? k.mid(4, 2) + u'/' + k.left(4) : QString();
}

} // namespace kova
