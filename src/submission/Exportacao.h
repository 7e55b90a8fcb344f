#pragma once
// The export database and the submission file: the export database of the body folder is
// emptied and refilled with the key row, the bimester's rows of every due annex and the
// responsible persons (one statement per table inside SQLite, one transaction for the whole
// refill, row counts checked), compacted through a temporary file, and compressed into
// "data" + bimester + two-digit year + ".lrf" through a temporary file renamed over the old one.
// A failure at any step leaves the previous export and the previous submission file untouched.
#include <QMap>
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

// The tables copied, in copy order.
const QList<TabelaExportada> &tabelasExportadas();
// The tables emptied before the copy, in that order (the same tables).
const QStringList &tabelasLimpeza();

// AnoMes keys of annex III for a period: bimester 01 the twelve months from March of the
// previous year to February, then TOT01 and PA01; later bimesters their two months, TOTbb, PAbb.
QStringList ChavesAnexo03(const QString &bimReferencia);
// "data" + bimester + two-digit year + ".lrf" ("200401" gives "data0104.lrf").
QString NomeArquivoRemessa(const QString &bimReferencia);

// What the window shows while the generation runs.
class AcompanhamentoGeracao {
public:
    virtual ~AcompanhamentoGeracao() = default;
    virtual void status(const QString &texto) {}
    virtual void marcaAnexo(int slot, qint64 linhas) {}
    virtual void desmarcaAnexos() {}
    virtual void compressao(qint64 feito, qint64 total) {}
};

class Exportacao {
public:
    Exportacao(const QSqlDatabase &orgao, const QString &pastaOrgao, const QString &bimReferencia,
               const int *obrigatorio, AcompanhamentoGeracao *acompanhamento = nullptr);

    // Empties and refills the export database in one transaction, stamping the program's
    // revision into the key row first. false with Err() filled and textoErro() set.
    bool geraBanco();
    // Compacts the export database (temporary file renamed over it).
    bool compacta();
    // Compresses it into the submission file (temporary file renamed over the old one).
    bool comprime();

    QString caminhoExportacao() const;
    QString caminhoRemessa() const;
    // The error box text of the step that failed.
    QString textoErro() const { return m_textoErro; }
    // Rows copied per due slot.
    const QMap<int, qint64> &linhasPorAnexo() const { return m_linhas; }

private:
    bool copiaTabela(const TabelaExportada &t, qint64 *copiadas);

    QSqlDatabase m_db;
    QString m_pasta;
    QString m_bim;
    int m_obrigatorio[29] = {};
    AcompanhamentoGeracao *m_acompanhamento;
    AcompanhamentoGeracao m_nada;
    QString m_textoErro;
    QMap<int, qint64> m_linhas;
};

} // namespace kova
