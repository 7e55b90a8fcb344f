#pragma once
// The carrying over of the previous year's data into the current body database, widget-free.
// Each step is a row of a table: the tables it copies from the previous year's body database
// (attached read-only under kAliasAnterior), which rows, and how a copied row rolls forward
// into the collection year (columns that take another column's value or a fixed value). An
// adding step keeps what is stored and adds the rows whose key is new, so running it twice adds
// nothing the second time; a replacing step first deletes the rows it replaces. Each step runs
// in one transaction: it is committed whole or leaves the current tables as they were.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <string_view>

namespace kova::migracao {

// The schema name of the previous year's database while it is attached.
inline const QString kAliasAnterior = QStringLiteral("kova2003");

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
    int copiadas = 0;    // rows added (the others' keys were already stored)
};

struct Resultado {
    bool ok = false;
    int excluidas = 0;
    QList<ResultadoCopia> copias;
    QString falha; // the failure's description when not ok
};

// Runs the step on db, which has the previous year's database attached as kAliasAnterior. One
// transaction: on failure it is rolled back and the current tables stay as they were.
Resultado executa(const QSqlDatabase &db, const Passo &p, Variante variante);

} // namespace kova::migracao
