/*
 * Builds, once, the sheet of the cash availability statement: table tabAnexo19Movimento, the
 * single column Valor, rows 1 to 33 all stored, and the derivations of the totals and results. The
 * derivations are listed so that each derived row reads only stored rows or rows derived above it.
 */
#include "Anexo19Dados.h"

namespace kova::anexo19 {

using namespace demonstrativo;

const StatementSheet &statement()
{
    // The static lambda runs on the first call only; every later call returns the same sheet.
    static const StatementSheet s = [] {
        // Every derivation covers only column 0, the sheet's one column Valor.
        const QVector<int> a{0};
        // Shortfall: insufficiency (I), inscription (III), pension insufficiency and inscription
        // (VII); cover: sufficiency (II) and pension sufficiency.
        const auto falta = [](const Leitor &v, int c) {
            // The shortfall side adds (I), (III), the pension insufficiency and (VII); deficit and
            // surplus compare it with the cover in opposite orders.
            return v(kInsuficiencia, c) + v(kInscricao, c) + v(kInsuficienciaPrevidencia, c) + v(kInscricaoPrevidencia, c);
        };
        const auto cobertura = [](const Leitor &v, int c) { return v(kSuficiencia, c) + v(kSuficienciaPrevidencia, c); };
        StatementSheet st;
        st.table = QStringLiteral("tabAnexo19Movimento");
        st.fields = {QStringLiteral("Valor")};
        // Derived rows are listed as stored as well, besides the typed ones such as the hidden
        // rows 9 and 19.
        for (int campo = 1; campo <= kLinhas; ++campo) st.storedLines << campo;
        // The order matters: 4 feeds 2, 2 feeds 1, 1 feeds 10. With rows 5, 6, 7 at 10, 20, 30,
        // row 3 at 100 and row 8 at 5, row 4 is 60, row 2 is 165, and rows 1 and 10 are 165.
        st.derivations = {
            soma(4, a, {mais(5), mais(6), mais(7)}),
            soma(2, a, {mais(kCaixa), mais(4), mais(8)}),
            soma(kAtivoDisponivel, a, {mais(2)}),
            soma(10, a, {mais(kAtivoDisponivel)}),
            soma(15, a, {mais(16), mais(17)}),
            soma(kObrigacoes, a, {mais(kDepositos), mais(15), mais(18)}),
            soma(20, a, {mais(kObrigacoes)}),
            formula(kSuficiencia, a, [](const Leitor &v, int c) { return excesso(v(kAtivoDisponivel, c), v(kObrigacoes, c)); }),
            formula(kInsuficiencia, a, [](const Leitor &v, int c) { return excesso(v(kObrigacoes, c), v(kAtivoDisponivel, c)); }),
            soma(12, a, {mais(10), mais(kInsuficiencia)}),
            soma(22, a, {mais(20), mais(kSuficiencia)}),
            soma(kSuficienciaAposInscricao, a, {mais(kSuficiencia), menos(kInscricao)}),
            formula(kSuficienciaPrevidencia, a,
                    [](const Leitor &v, int c) { return excesso(v(kAtivoPrevidencia, c), v(kObrigacoesPrevidencia, c)); }),
            formula(kInsuficienciaPrevidencia, a,
                    [](const Leitor &v, int c) { return excesso(v(kObrigacoesPrevidencia, c), v(kAtivoPrevidencia, c)); }),
            soma(27, a, {mais(kAtivoPrevidencia), mais(kInsuficienciaPrevidencia)}),
            soma(31, a, {mais(kObrigacoesPrevidencia), mais(kSuficienciaPrevidencia)}),
            formula(kDeficit, a, [falta, cobertura](const Leitor &v, int c) { return excesso(falta(v, c), cobertura(v, c)); }),
            formula(kSuperavit, a, [falta, cobertura](const Leitor &v, int c) { return excesso(cobertura(v, c), falta(v, c)); }),
        };
        return st;
    }();
    return s;
}

} // namespace kova::anexo19
