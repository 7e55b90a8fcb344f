#pragma once
// Dates and period keys as stored (ISO text, "YYYYBB") and as shown and typed (day/month/year,
// "BB/YYYY"), whatever the system locale. One set of rules for windows, grids and reports.
#include <QDate>
#include <QString>
#include <QVariant>

namespace kova {

// A stored date (ISO text, possibly with a time of day, or a QDate); invalid when it is none.
QDate dateFromStored(const QVariant &stored);
// "dd/mm/yyyy" of a stored date; "" when it is none.
QString storedDateToScreen(const QVariant &stored);
// A typed date: "d/m/yyyy" or "d/m/yy" (years 00-29 are 20xx), separators "/", "-" or ".";
// invalid when it is none.
QDate screenToDate(const QString &typed);
// "200403" -> "03/2004"; "" for anything but a six-character key.
QString periodToScreen(const QString &key);

} // namespace kova
