#pragma once
// The two years this build works with, and the period keys ("200403": year, then bimester) as
// the windows show them, with the bimesters before a key.
#include <QString>

namespace kova {

inline constexpr const char *kAnoColeta = "2004";
inline constexpr const char *kAnoAnterior = "2003";

QString BimParaTela(const QString &bimReferencia);   // "200403" -> "032004"
QString FormataPeriodo(const QString &bimReferencia); // "200403" -> "03/2004"
// The previous bimester's key in the same year ("200403" -> "200402"; "200401" -> "").
QString BimAnterior(const QString &bimReferencia);
// The key of the year's first bimester ("200403" -> "200401"), and whether the key is it.
QString PrimeiroBimestre(const QString &bimReferencia);
bool EhPrimeiroBimestre(const QString &bimReferencia);

} // namespace kova
