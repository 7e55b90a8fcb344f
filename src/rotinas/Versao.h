#pragma once
// The program's version and revision, which the body's key row, the export and the start's
// revision check carry (the two years this build works with: Periodo.h).
namespace kova {

inline constexpr const char *kVersao = "5.0";
inline constexpr int kRevisao = 3;
inline constexpr const char *kRevisaoTexto = "003";

} // namespace kova
