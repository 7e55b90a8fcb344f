/*
 * Builds and cuts the six-character period key "yyyybb" by position.
 */
#include "Periodo.h"

#include "Dates.h"

namespace kova {

QString BimParaTela(const QString &k) { return k.mid(4, 2) + k.mid(0, 4); }

QString FormataPeriodo(const QString &k) { return periodToScreen(k); }

QString BimAnterior(const QString &k)
{
    if (k.size() != 6) return QString();
    const int bim = k.mid(4, 2).toInt();
    // Bimester 1 has no predecessor within the year, and neither has a non-numeric bimester, which
    // toInt reads as 0.
    if (bim <= 1) return QString();
    return k.left(4) + QString::number(bim - 1).rightJustified(2, u'0');
}

QString PrimeiroBimestre(const QString &k) { return k.left(4) + QStringLiteral("01"); }

bool EhPrimeiroBimestre(const QString &k) { return k.mid(4, 2) == QLatin1String("01"); }

} // namespace kova
