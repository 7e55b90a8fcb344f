#pragma once
// The carrying over of the previous year's data into the current body database, widget-free.
// Each step is a row of a table: the tables it copies from the previous year's body database
// (read through importacao::OutroBanco, never written), which rows, and how a copied row rolls
// forward into the collection year (columns that take another column's value or a fixed value).
// An adding step keeps what is stored and adds the rows whose key is new, so running it twice
// adds nothing the second time; a replacing step first deletes the rows it replaces. A row that
// the reader finds at fault (a control character, an amount that is no integer, a date that is
// none...) is left out and logged. Each step runs in one transaction: it is committed whole or
// leaves the current tables as they were.
#include "Definicoes.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <string_view>

namespace kova::importacao {
class LogRecusas;
class OutroBanco;
} // namespace kova::importacao

namespace kova::migracao {

// Which rows of a table a copy takes, or a replacing step deletes.
enum class Filtro {
    Todos,                  // every row
    AnoColeta,              // periods of the collection year ("2004..")
    UltimoBimestreAnterior, // the previous year's last bimester ("200306")
    AnoAnterior,            // periods of the previous year ("2003..")
    MesesAnoAnterior,       // annex III months of the previous year (AnoMes "MM2003")
};

// The statement variant of the body (annexes XVI and XVII): the semester variant keeps its
// closing balance in the second-period column.
enum class Variante { Todas, Quadrimestral, Semestral };

// A column of a copied row that takes the value of another column of the same row
// (`origem`), or a fixed value when `origem` is empty.
struct Rolagem {
    std::string_view coluna;
    std::string_view origem;
    QVariant valor;
};

struct Copia {
    std::string_view tabela; // the same table in both databases
    Filtro filtro;
    QList<Rolagem> rolagem;  // empty: the rows as they are
    Variante variante = Variante::Todas;
};

enum class Tipo { Adiciona, Substitui };

struct Passo {
    QString numero;                // "01" ... "25": the check box and the order of the run
    QString legenda;               // the check box's caption
    Tipo tipo;
    QString anexo;                 // how the question names the annex ("1(Receita)", "03")
    std::string_view tabelaPergunta; // the question is asked when this table holds any row
    Filtro exclui = Filtro::Todos; // a replacing step's rows deleted first
    bool confirmaAnoAnterior = false; // asks again when rows of the previous year's months exist
    QList<Copia> copias;           // in the order they run
    QStringList linhas;            // the results list's lines on success
    QString prefixoErro;           // before the failure's description in its box
};

// Every step, in the fixed order of the run.
const QList<Passo> &passos();
const Passo *passo(const QString &numero);

// The question asked before a step when its table holds rows.
QString pergunta(const Passo &p);
inline const QString kPerguntaAnoAnterior = QStringLiteral(
    "Atenção! Já existem registros cadastrados para o ano de 2003.\nDeseja substituir as informações já cadastradas?");

// Whether the current table holds rows (of the filter); nullopt (Err() filled) on failure.
std::optional<bool> temLinhas(const QSqlDatabase &db, std::string_view tabela, Filtro filtro = Filtro::Todos);

struct ResultadoCopia {
    QString tabela;
    int encontradas = 0; // rows of the previous year's table that the filter takes
    int copiadas = 0;    // rows added (the others were stored already, or refused)
    int recusadas = 0;   // rows left out for a fault, each logged
};

struct Resultado {
    bool ok = false;
    bool cancelado = false; // the user stopped the reading: the step left the tables as they were
    int excluidas = 0;
    QList<ResultadoCopia> copias;
    int recusadas = 0; // rows refused and logged, also by a step that failed or was cancelled
    QString falha; // the failure's description when not ok
};

// The tables a step reads, as the reader takes them: the same table in both databases, with
// the program's columns, named by the step's annex and the table ("Anexo 05 (tabAnexo05Movimento)").
QList<importacao::Tabela> tabelasLidas(const Passo &p);
// Whether the previous year's database holds the step's tables as real tables with their
// columns; false with the reader's message (naming the file, the annex and the table) when not.
bool examina(importacao::OutroBanco &anterior, const Passo &p);

// The log of the rows a migration refuses, in the program folder: "MI", the period bimester
// first, ".LOG" ("MI022004.LOG").
QString nomeLog(const QString &periodo);

// Runs the step on the body's database that `anterior` is attached to. One transaction: on
// failure (or a cancel) it is rolled back and the current tables stay as they were. The rows
// refused are appended to the log.
Resultado executa(importacao::OutroBanco &anterior, const Passo &p, Variante variante, importacao::LogRecusas *log);

} // namespace kova::migracao
