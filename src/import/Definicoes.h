#pragma once
// The text-file import windows: captions, file kinds, messages, tables and logs.
#include "LeituraArquivo.h"

#include <QString>
#include <QStringList>

namespace kova::importacao {

enum class Anexo { Receita, Despesa, DespFunc, Licitacao, Empenho, Suprimento, Pessoal };

// A table that an import writes, with every column of it, in the order of its rows.
struct Tabela {
    QString nome;
    QStringList colunas;
    QString rotulo; // what its rows are, for the user
    // What each column holds, for the user, in the order of `colunas` (the tables that the
    // database import copies).
    QStringList legendas;

    // The column's caption; the column's name where the table has none.
    QString legenda(qsizetype coluna) const { return coluna < legendas.size() ? legendas[coluna] : colunas.value(coluna); }
};

struct Definicao {
    Anexo anexo;
    QString janela;          // window class and object name
    QString titulo;          // caption
    QString tituloDialogo;   // title of the open-file dialog
    QStringList tipos;       // file kinds taken (trimmed header positions 2-11)
    QString mensagemTipo;    // wrong-kind message
    QList<Tabela> tabelas;   // the first is the main table; all are emptied on "Yes", in order
    QString prefixoLog;      // RE, DE, DF, LI, EM, SP, PE
    QString rotuloLog;       // the log's label
    // The payroll takes text files only (named *.txt), whose lines may be of any record type.
    bool somenteTexto = false;
    bool tipoEmMaiusculas = false; // the header's kind is compared in capitals
    QString erroFatal;       // first line of the box of an import undone by a failure
};

const Definicao &definicao(Anexo anexo);
inline constexpr Anexo kAnexos[] = {Anexo::Receita,   Anexo::Despesa,    Anexo::DespFunc, Anexo::Licitacao,
                                    Anexo::Empenho,   Anexo::Suprimento, Anexo::Pessoal};

// "INSERT INTO <table> (<columns>) VALUES (?, ...)": the values are bound in column order.
QString insercao(const Tabela &t);

// The kind of annex XIV file that updates stored commitments (no delete question; its import
// starts at the first reinforcement line).
inline const QString kTipoReforco = QStringLiteral("REFORÇO");

// What a file must be for the window, in the current period and body.
Esperado esperado(const Definicao &d, const QString &periodo, const QString &orgao);

// The log's file name: prefix, period key bimester first, ".LOG" ("RE032004.LOG").
QString nomeLog(const Definicao &d, const QString &periodo);

} // namespace kova::importacao
