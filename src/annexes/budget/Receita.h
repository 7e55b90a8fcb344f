#pragma once
// Annex I revenue without its window: the chart lines of the body's sphere with the bimester's
// amounts, the carry-over of the previous bimester (importadados), the roll-up of aggregate lines
// with the year-to-date amounts (somavalor), and the sign of the deductions.
#include "Money.h"

#include <QString>
#include <QVector>
#include <optional>

namespace kova::receita {

// The sphere of the chart lines a body sees: a municipal body (code beginning with "P") the
// lines 'EM' and 'M', any other body 'EM' and 'E'.
enum class Esfera { Municipal, Estadual };
Esfera esferaDoOrgao(const QString &codigoOrgao);
// The chart's competencia that the sphere adds to 'EM'.
QString competencia(Esfera e);

// One chart line of the window.
struct Linha {
    QString codigo;
    bool movimento = false; // IndRecebeMovimento: takes values; else an aggregate line
    QString descricao;
    Money inicial, atualizada, bimestre, exercicio;
    QString grupo;          // grupo_stn: the code prefix an aggregate line sums
    Money base;             // realised in the earlier bimesters of the year
};

// A code beginning with "9" is a deduction: a positive amount becomes negative.
bool deducao(const QString &codigo);
Money aplicaSinal(const QString &codigo, Money valor);

// Roll-up over every line: each aggregate line gets the sums of the four amounts of the movement
// lines whose code begins with its grupo (never of other aggregate lines); every movement line's
// year-to-date becomes its bimester amount plus its base, and each aggregate line's year-to-date
// the sum of those of its movement lines. An aggregate line without a grupo sums nothing.
void somavalor(QVector<Linha> &linhas);

// The chart lines of the sphere, by code, each with the bimester's amounts (0 without a row)
// and its base amount: 0 in bimester 01; else the stored year-to-date less the stored bimester
// amount, or, for a line without a row in the bimester, the sum of its earlier bimesters; the
// invalid amount when that sum leaves the range. Aggregate lines come back as stored; somavalor
// computes them. nullopt (Err()) on failure.
std::optional<QVector<Linha>> carregaLinhas(const QString &bim, Esfera esfera);

// Carry-over into the bimester `bim` (02 to 06): every code of the earlier bimesters of the year
// gets its row in `bim` with the forecasts of the greatest earlier bimester that has it (so a
// year whose bimesters 03 to 05 were skipped carries 02 into 06), 0 realised in the bimester and
// the sum of the realised amounts of the year up to `bim`; a code that has its row already gets
// that sum as its year-to-date (its forecasts stay as stored). A sum out of range is not stored:
// the new row's year-to-date stays empty, a row already there keeps its own. One grouped query
// and one transaction; rows that already hold the right sum are not written. Does nothing in
// bimester 01.
// Returns false (Err() filled, nothing written) on failure.
bool importadados(const QString &bim);

} // namespace kova::receita
