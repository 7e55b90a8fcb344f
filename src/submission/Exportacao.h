#pragma once
// The export database and the submission file. The new export is built in an empty scratch
// database with the body database's definitions of the exported tables: the key row, the
// bimester's rows of every due annex and the responsible persons, one statement per table inside
// SQLite, row counts checked, the secondary indexes built once the rows are in. It is then
// compacted beside "export.mdb" (written in one pass, it has no free page and is synced and
// renamed as it is; otherwise VACUUM INTO) and compressed into "data" + bimester + two-digit year + ".lrf" through a temporary file renamed
// over the old one; only then does the compacted copy replace "export.mdb". A failure at any
// step leaves the previous export database and the previous submission file as they were: never
// half-written, never of two generations.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace kova {

// How a table's rows are taken.
enum class Filtro { Tudo, Bimestre, MesesAnexo03 };

struct TabelaExportada {
    int slot;          // 0: always copied
    const char *nome;
    Filtro filtro;
    bool conta;        // counted for the slot's mark
};

// The tables of the export database, in copy order.
const QList<TabelaExportada> &tabelasExportadas();

// AnoMes keys of annex III for a period, the bimester's own two months first: bimester 01 the
// twelve months from March of the previous year to February (February and January first), then
// TOT01 and PA01; later bimesters their two months, TOTbb, PAbb.
QStringList ChavesAnexo03(const QString &bimReferencia);
// "data" + bimester + two-digit year + ".lrf" ("200401" gives "data0104.lrf").
QString NomeArquivoRemessa(const QString &bimReferencia);

// What the window shows while the generation runs.
class AcompanhamentoGeracao {
public:
    virtual ~AcompanhamentoGeracao() = default;
    virtual void status(const QString &texto) {}
    virtual void marcaAnexo(int slot, qint64 linhas) {}
    virtual void compressao(qint64 feito, qint64 total) {}
};

class Exportacao {
public:
    Exportacao(const QSqlDatabase &orgao, const QString &pastaOrgao, const QString &bimReferencia,
               const int *obrigatorio, AcompanhamentoGeracao *acompanhamento = nullptr);

    ~Exportacao();

    // Starts an empty export: a scratch database with the exported tables (and their indexes)
    // as the body database defines them.
    bool LimpaBancoExportacao();
    // LimpaBancoExportacao, then stamps the program's revision into the key row and copies the
    // tables. false with Err() filled and textoErro() set.
    bool geraBanco();
    // Writes the new export compacted beside the export database: the new export itself when it
    // has no free page, a VACUUM INTO copy of it otherwise.
    bool compacta();
    // Compresses it into the submission file (temporary file renamed over the old one), then puts
    // it in place of the export database.
    bool comprime();

    QString caminhoExportacao() const;
    QString caminhoRascunho() const;
    QString caminhoCompactado() const;
    QString caminhoRemessa() const;
    // The error box text of the step that failed.
    QString textoErro() const { return m_textoErro; }

private:
    bool copiaTabela(const TabelaExportada &t, qint64 *copiadas);
    void descartaRascunho();

    QSqlDatabase m_db;
    QString m_pasta;
    QString m_bim;
    int m_obrigatorio[29] = {};
    AcompanhamentoGeracao *m_acompanhamento;
    AcompanhamentoGeracao m_nada;
    QString m_textoErro;
    QStringList m_indices; // the exported tables' secondary indexes, as the body database defines them
};

} // namespace kova
