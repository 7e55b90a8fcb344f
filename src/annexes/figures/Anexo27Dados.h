#pragma once
// Annex XXVII, the education fund's payroll and its four registers of the same bimester
// (workplaces, functional levels, positions, personnel), without windows: what each copy from
// the previous bimester carries, the CPF as stored, the look-up of a typed code in a bimester's
// register, and the payroll rows that stop a register row's deletion. The database and the
// period are passed in.
#include "CopiaBimestre.h"

#include <QSqlDatabase>
#include <QString>
#include <optional>

namespace kova::anexo27 {

enum class Cadastro { Lotacao, NivelFuncional, Cargo, Pessoal, Folha };

// The table of a register (tabAnexo27Lotacao ... tabAnexo27Movimento).
QString tabela(Cadastro c);
// What the copy from the previous bimester carries; the payroll's source bimester is the latest
// earlier one that has positions.
const CopiaBimestreDecl &copia(Cadastro c);

// A typed CPF as stored: its 11 digits, whether typed bare, masked (ddd.ddd.ddd-dd) or
// punctuated in part ("123.456789-09", "123 456 789 09"). "" for a blank text; nullopt when the
// text holds anything but digits, points, dashes, slashes and blanks, or its digits are no
// valid CPF.
std::optional<QString> cpfDigitos(const QString &texto);

// A typed functional-level code as stored: zero-padded on the left to four characters ("7" is
// "0007"); a text of four or more characters is kept as it is.
QString codigoNivel(const QString &texto);

// A row of a bimester's register: its code (the CPF of a person) and its description (the
// person's name).
struct Registro {
    QString codigo;
    QString descricao;
};

// The row of the bimester's register whose code (a person's CPF) is the whole trimmed text,
// compared without regard to case; nullopt when there is none. ok false (Err() filled) when the
// query fails.
std::optional<Registro> procura(const QSqlDatabase &db, Cadastro c, const QString &bimReferencia, const QString &codigo,
                                bool *ok = nullptr);

// The query of the bimester's personnel as {CPF, name}, its one bound value the bimester key: the
// payroll's names, read once for the whole list (the positions and workplaces come from
// consultaLinhas, TabelasConsulta.h).
QString consultaNomes();

// Why the row cannot be deleted: the register's refusal and the bimester of the payroll that
// uses it.
QString recusaExclusao(Cadastro c, const QString &bimReferencia);

} // namespace kova::anexo27
