#include "Exportacao.h"

#include "Anexo15Dados.h"
#include "Database.h"
#include "Gzip.h"
#include "RegularFile.h"
#include "SafeWrite.h"
#include "SystemErrors.h"
#include "Startup.h"
#include "State.h"
#include "TableList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QSet>
#include <QSqlError>

namespace kova {

namespace {

const QString kConexao = QStringLiteral("kova_exportacao");
const QString kOrgao = QStringLiteral("orgao");
const QString kErroLimpar = QStringLiteral("Erro ao Limpar Banco de Dados");
const QString kErroGravar = QStringLiteral("Erro ao Gravar no Banco de Dados");

bool falha(const QString &texto)
{
    Err().set(QString::fromLatin1(kFailureSource), 3022, texto);
    return false;
}

// Column names, in lower case, of a table of the body database attached to the connection.
bool colunasDoOrgao(const QSqlDatabase &db, const QString &tabela, QSet<QString> *out)
{
    SqlQuery q(db, QStringLiteral("SELECT name FROM pragma_table_info(?, ?)"));
    if (!q.exec({tabela, kOrgao})) return false;
    out->clear();
    while (q.next()) out->insert(q.text(0).toLower());
    return true;
}

} // namespace

const QList<TabelaExportada> &tabelasExportadas()
{
    static const QList<TabelaExportada> tabelas = {
        {0, "tabChave", Filtro::Tudo, false},
        {1, "tabReceitaMovimento", Filtro::Bimestre, true},
        {1, "tabDespesaMovimento", Filtro::Bimestre, true},
        {2, "tabDespFuncMovimento", Filtro::Bimestre, true},
        {3, "tabAnexo03Movimento", Filtro::MesesAnexo03, true},
        {4, "tabAnexo04Movimento", Filtro::Bimestre, true},
        {5, "tabAnexo05Movimento", Filtro::Bimestre, true},
        {6, "tabAnexo06Movimento", Filtro::Bimestre, true},
        {7, "tabAnexo07Movimento", Filtro::Bimestre, true},
        {8, "tabAnexo08Movimento", Filtro::Bimestre, true},
        {9, "tabAnexo09Movimento", Filtro::Bimestre, true},
        {10, "tabAnexo10Movimento", Filtro::Bimestre, true},
        {11, "tabAnexo11Movimento", Filtro::Bimestre, true},
        {12, "tabAnexo12EvolucaoMovimento", Filtro::Bimestre, true},
        {12, "tabAnexo12Movimento", Filtro::Bimestre, true},
        {13, "tabAnexo13Aditivos", Filtro::Bimestre, true},
        {13, "tabAnexo13ItensMovimento", Filtro::Bimestre, true},
        {13, "tabAnexo13Movimento", Filtro::Bimestre, true},
        {14, "tabAnexo14Anulacoes", Filtro::Bimestre, true},
        {14, "tabAnexo14Pagamentos", Filtro::Bimestre, true},
        {14, "tabAnexo14Movimento", Filtro::Bimestre, true},
        {15, "tabAnexo15Movimento", Filtro::Bimestre, true},
        {16, "tabAnexo16Movimento", Filtro::Bimestre, true},
        {17, "tabAnexo17Movimento", Filtro::Bimestre, true},
        {18, "tabAnexo18Movimento", Filtro::Bimestre, true},
        {19, "tabAnexo19Movimento", Filtro::Bimestre, true},
        {20, "tabAnexo20Movimento", Filtro::Bimestre, true},
        {21, "tabAnexo21Aditivos", Filtro::Bimestre, true},
        {21, "tabAnexo21Movimento", Filtro::Bimestre, true},
        {22, "tabAnexo22aMovimento", Filtro::Bimestre, true},
        {23, "tabAnexo22bMovimento", Filtro::Bimestre, true},
        {24, "tabAnexo23Obras", Filtro::Bimestre, true},
        {24, "tabAnexo23Contratadas", Filtro::Bimestre, true},
        {24, "tabAnexo23Acompanhamentos", Filtro::Bimestre, true},
        {24, "tabAnexo23Aditivos", Filtro::Bimestre, true},
        {24, "tabAnexo23Fotos", Filtro::Bimestre, true},
        {25, "tabAnexo24Movimento", Filtro::Bimestre, true},
        {26, "tabAnexo25PrestacaoContas", Filtro::Bimestre, true},
        {26, "tabAnexo25Movimento", Filtro::Bimestre, true},
        {27, "tabAnexo26Extratos", Filtro::Bimestre, true},
        {28, "tabAnexo27Movimento", Filtro::Bimestre, true},
        {28, "tabAnexo27Cargo", Filtro::Bimestre, true},
        {28, "tabAnexo27Lotacao", Filtro::Bimestre, true},
        {28, "tabAnexo27NivelFuncional", Filtro::Bimestre, true},
        {28, "tabAnexo27Pessoal", Filtro::Bimestre, true},
        {0, "tabResponsavelInformacao", Filtro::Tudo, false},
        {0, "tabResponsavelPreenchimento", Filtro::Tudo, false},
        {0, "tabResponsavelContabilidade", Filtro::Tudo, false},
    };
    return tabelas;
}

QStringList ChavesAnexo03(const QString &bimReferencia)
{
    const int ano = bimReferencia.left(4).toInt();
    const int bim = bimReferencia.mid(4, 2).toInt();
    const QString bb = bimReferencia.mid(4, 2);
    auto mes = [](int m, int a) { return QStringLiteral("%1%2").arg(m, 2, 10, QLatin1Char('0')).arg(a, 4, 10, QLatin1Char('0')); };
    QStringList chaves;
    if (bim == 1) {
        // Twelve months back from February: February and January of the year, then December
        // down to March of the year before.
        for (int m = 2; m >= 1; --m) chaves << mes(m, ano);
        for (int m = 12; m >= 3; --m) chaves << mes(m, ano - 1);
    } else {
        chaves << mes(2 * bim - 1, ano) << mes(2 * bim, ano);
    }
    chaves << QStringLiteral("TOT") + bb << QStringLiteral("PA") + bb;
    return chaves;
}

QString NomeArquivoRemessa(const QString &bimReferencia)
{
    return QStringLiteral("data") + bimReferencia.mid(4, 2) + bimReferencia.mid(2, 2) + QStringLiteral(".lrf");
}

Exportacao::Exportacao(const QSqlDatabase &orgao, const QString &pastaOrgao, const QString &bimReferencia,
                       const int *obrigatorio, AcompanhamentoGeracao *acompanhamento)
    : m_db(orgao), m_pasta(pastaOrgao), m_bim(bimReferencia), m_acompanhamento(acompanhamento ? acompanhamento : &m_nada)
{
    for (int i = 1; i <= 28; ++i) m_obrigatorio[i] = obrigatorio[i];
}

Exportacao::~Exportacao()
{
    descartaRascunho();
    QFile::remove(caminhoCompactado()); // a generation that stopped before the compacted copy was put in place
}

QString Exportacao::caminhoExportacao() const { return QDir(m_pasta).filePath(QStringLiteral("export.mdb")); }
QString Exportacao::caminhoRascunho() const { return QDir(m_pasta).filePath(kExportacaoNova); }
QString Exportacao::caminhoCompactado() const { return QDir(m_pasta).filePath(kExportacaoCompactada); }
QString Exportacao::caminhoRemessa() const { return QDir(m_pasta).filePath(NomeArquivoRemessa(m_bim)); }

void Exportacao::descartaRascunho()
{
    Db::close(kConexao);
    QFile::remove(caminhoRascunho());
}

bool Exportacao::LimpaBancoExportacao()
{
    m_textoErro = kErroLimpar;
    m_acompanhamento->status(QStringLiteral("Gerando banco de dados..."));
    if (!Db::createScratch(kConexao, caminhoRascunho())) return false;
    const QSqlDatabase novo = Db::get(kConexao);
    // The exported tables with their indexes, empty, defined as in the body database (whose
    // rows they receive); its own triggers stay there.
    QHash<QString, QStringList> tabelas, indices; // by table name in lower case
    {
        SqlQuery q(m_db, QStringLiteral("SELECT type, tbl_name, sql FROM main.sqlite_master "
                                        "WHERE sql IS NOT NULL AND type IN ('table', 'index') ORDER BY name"));
        if (!q.exec()) return false;
        while (q.next()) (q.text(0) == QLatin1String("table") ? tabelas : indices)[q.text(1).toLower()] << q.text(2);
    }
    QStringList definicoes;
    m_indices.clear();
    for (const TabelaExportada &t : tabelasExportadas()) {
        const QString nome = QString::fromLatin1(t.nome).toLower();
        if (!tabelas.contains(nome)) return falha(QStringLiteral("A tabela %1 não existe no banco do órgão.").arg(QLatin1String(t.nome)));
        definicoes << tabelas.value(nome);
        m_indices << indices.value(nome); // built once the rows are in (geraBanco)
    }
    Transaction tr(novo);
    if (!tr.started()) return false;
    for (const QString &d : definicoes) {
        QSqlQuery q(novo);
        if (!q.exec(d)) {
            Db::setFailure(q.lastError(), q.driver());
            return false;
        }
    }
    return tr.commit();
}

bool Exportacao::geraBanco()
{
    if (!LimpaBancoExportacao()) {
        descartaRascunho();
        return false;
    }
    m_textoErro = kErroGravar;
    m_acompanhamento->status(QStringLiteral("Copiando dados para o banco..."));
    if (!execSql(m_db, QStringLiteral("UPDATE tabChave SET RevisaoAtual = ?"), {QString::fromLatin1(kRevisaoTexto)})) return false;
    const QString arquivoOrgao = scalar(m_db, QStringLiteral("SELECT file FROM pragma_database_list WHERE name = 'main'")).toString();
    const QSqlDatabase novo = Db::get(kConexao);
    bool ok = false;
    {
        Attachment orgao(novo, arquivoOrgao, kOrgao);
        ok = orgao.ok();
        if (ok) {
            Transaction tr(novo);
            ok = tr.started();
            const auto &tabelas = tabelasExportadas();
            qint64 doAnexo = 0; // rows copied so far of the slot (its tables come together)
            for (int i = 0; ok && i < tabelas.size(); ++i) {
                const TabelaExportada &t = tabelas[i];
                if (t.slot != 0 && !m_obrigatorio[t.slot]) continue;
                qint64 copiadas = 0;
                ok = copiaTabela(t, &copiadas);
                // Annex XV's percentage reaches the court as the number it is, also where an
                // earlier version stored it as text.
                if (ok && qstrcmp(t.nome, "tabAnexo15Movimento") == 0)
                    ok = anexo15::percentualComoNumero(novo, QStringLiteral("main"), m_bim);
                if (!ok || !t.conta) continue;
                doAnexo += copiadas;
                const bool ultimaDoAnexo = i + 1 == tabelas.size() || tabelas[i + 1].slot != t.slot;
                if (!ultimaDoAnexo) continue;
                m_acompanhamento->marcaAnexo(t.slot, doAnexo);
                doAnexo = 0;
            }
            // The secondary indexes from the rows in place: each one sorted and written once,
            // its pages as full as a compaction leaves them.
            for (int i = 0; ok && i < m_indices.size(); ++i) ok = execSql(novo, m_indices[i]);
            ok = ok && tr.commit();
        }
        ok = ok && orgao.detach();
    }
    if (!ok) descartaRascunho();
    return ok;
}

bool Exportacao::copiaTabela(const TabelaExportada &t, qint64 *copiadas)
{
    const QString tabela = QString::fromLatin1(t.nome);
    // Named columns from the program's table list; the body table must hold exactly those
    // columns, or rows would reach the court without some of their values.
    const schema::Table *definicao = schema::findTable(t.nome);
    if (!definicao) return falha(QStringLiteral("A tabela %1 não está na lista de tabelas do programa.").arg(tabela));
    QSet<QString> esperadas;
    QStringList nomes;
    for (std::string_view c : definicao->columns) {
        const QString nome = QString::fromLatin1(c.data(), qsizetype(c.size()));
        esperadas.insert(nome.toLower());
        nomes << sqlColumnName(nome);
    }
    const QSqlDatabase novo = Db::get(kConexao);
    // The export table has the body table's definition, so one check covers both.
    QSet<QString> atuais;
    if (!colunasDoOrgao(novo, tabela, &atuais)) return false;
    if (atuais != esperadas)
        return falha(QStringLiteral("As colunas da tabela %1 no banco do órgão não conferem com as do programa.").arg(tabela));
    const QString lista = nomes.join(QStringLiteral(", "));

    QString condicao;
    QVariantList valores;
    switch (t.filtro) {
    case Filtro::Tudo: break;
    case Filtro::Bimestre:
        condicao = QStringLiteral(" WHERE BimReferencia = ?");
        valores << m_bim;
        break;
    case Filtro::MesesAnexo03: {
        const QStringList chaves = ChavesAnexo03(m_bim);
        QStringList marcas;
        for (const QString &k : chaves) {
            marcas << QStringLiteral("?");
            valores << k;
        }
        condicao = QStringLiteral(" WHERE AnoMes IN (") + marcas.join(QStringLiteral(", ")) + u')';
        break;
    }
    }

    const QString selecao = withIdentifiers(QStringLiteral("SELECT count(*) FROM orgao.{0}"), {tabela});
    const QString insercao = withIdentifiers(QStringLiteral("INSERT INTO main.{0} ({1}) SELECT {1} FROM orgao.{0}"), {tabela, lista});
    if (selecao.isEmpty() || insercao.isEmpty()) return false; // a name refused (Err() filled)
    SqlQuery conta(novo, selecao + condicao);
    if (!conta.execList(valores) || !conta.next()) return false;
    const qint64 selecionadas = conta.value(0).toLongLong();
    conta.finish();

    SqlQuery copia(novo, insercao + condicao);
    if (!copia.execList(valores)) return false;
    const qint64 gravadas = copia.rowsAffected();
    if (gravadas != selecionadas)
        return falha(QStringLiteral("Tabela %1: %2 registros selecionados, %3 gravados no banco de exportação.")
                         .arg(tabela)
                         .arg(selecionadas)
                         .arg(gravadas));
    *copiadas = gravadas;
    return true;
}

bool Exportacao::compacta()
{
    m_textoErro = kErroGravar;
    if (!Db::isOpen(kConexao)) return falha(QStringLiteral("O banco de exportação não foi gerado."));
    // The compacted copy waits beside the export database: it takes its place only once the
    // submission file made from it is written. What cannot be removed there (a folder) is named.
    QFile::remove(caminhoCompactado());
    if (!noneOrRegularFileToReplace(caminhoCompactado())) {
        descartaRascunho();
        return false;
    }
    // The new export was written in one pass into an empty file: with no free page it is compact
    // already, and becomes the compacted copy as it is (synced, then renamed).
    bool lido = false;
    const QVariant livres = scalar(Db::get(kConexao), QStringLiteral("PRAGMA freelist_count"), {}, &lido);
    if (!lido || !livres.isValid()) {
        descartaRascunho();
        return false;
    }
    if (livres.toLongLong() == 0) {
        Db::close(kConexao);
        if (Db::replaceFile(caminhoRascunho(), caminhoCompactado())) return true;
        descartaRascunho();
        return false;
    }
    const bool ok = Db::vacuumInto(Db::get(kConexao), caminhoCompactado());
    descartaRascunho();
    if (!ok) QFile::remove(caminhoCompactado());
    // On the disk, by its name too, before the submission file is made of it: it replaces the
    // export database afterwards, when the previous pair can no longer be kept, and a start after
    // a power cut finishes the replacement from it.
    if (!ok || !Db::syncFile(caminhoCompactado())) return false;
    QString motivo;
    if (syncFolderOf(caminhoCompactado(), &motivo)) return true;
    QFile::remove(caminhoCompactado());
    Err().set(QString::fromLatin1(kFailureSource), 3356,
              QStringLiteral("Não foi possível gravar o arquivo '%1': %2")
                  .arg(QDir::toNativeSeparators(caminhoCompactado()), motivo));
    return false;
}

bool Exportacao::comprime()
{
    m_textoErro = kErroGravar;
    m_acompanhamento->status(QStringLiteral("Compactando banco de dados..."));
    const QString compactado = caminhoCompactado();
    // The export database is replaced by a rename: a folder in its place (which no rename
    // replaces), or a link, a pipe or a device (no export database of ours), is named before the
    // submission file is made.
    if (!noneOrRegularFileToReplace(caminhoExportacao())) {
        QFile::remove(compactado);
        return false;
    }
    // The two files are replaced one after the other: the mark says so until both are in place,
    // so that a start after a kill between them finishes the replacement (or undoes it).
    const QString marca = QDir(m_pasta).filePath(kMarcaTrocaDoPar);
    {
        QSaveFile f(marca);
        QString motivo;
        const bool gravada = openTemporary(f, &motivo) && writeAll(f, NomeArquivoRemessa(m_bim).toUtf8()) && commitChecked(f, &motivo);
        if (!gravada) {
            if (motivo.isEmpty()) motivo = fileErrorText(f);
            discardWriting(f);
            Err().set(QString::fromLatin1(kFailureSource), 75,
                      QStringLiteral("Não foi possível gravar o arquivo '%1': %2").arg(QDir::toNativeSeparators(marca), motivo));
            QFile::remove(compactado);
            return false;
        }
    }
    // Each step's names are on the disk (its folder synced) before the next step begins, so that a
    // power cut leaves the previous pair, the new pair, or the mark with the files it names; the
    // mark is gone from the disk before the user is told the file was made.
    if (!gzipFile(compactado, caminhoRemessa(), [this](qint64 feito, qint64 total) { m_acompanhamento->compressao(feito, total); },
                  QFileInfo(caminhoExportacao()).fileName())) {
        // The previous export database and submission file stay a pair. The mark goes first: a
        // mark without the compacted copy says the pair was replaced.
        const Failure falha = Err();
        removeDurably(marca);
        QFile::remove(compactado);
        Err() = falha;
        return false;
    }
    bool trocado = false;
    if (Db::renameOver(compactado, caminhoExportacao(), &trocado)) { // synced by compacta
        QString motivo;
        if (removeDurably(marca, &motivo)) return true;
        Err().set(QString::fromLatin1(kFailureSource), 75,
                  QStringLiteral("Não foi possível gravar a pasta '%1': %2").arg(QDir::toNativeSeparators(m_pasta), motivo));
        return false;
    }
    if (!trocado) {
        // The submission file is of this generation, the export database still of the previous
        // one: the file goes, so that no file of a generation the export database does not hold is
        // sent. The mark goes only once the file is gone from the disk.
        const Failure falha = Err();
        const bool removido = removeDurably(caminhoRemessa());
        if (removido) removeDurably(marca);
        Err() = falha;
        if (removido) Err().description += QStringLiteral(" O arquivo %1 foi removido.").arg(NomeArquivoRemessa(m_bim));
    }
    // Otherwise the export database is in place but its folder refused the sync: the mark stays
    // with the pair it names, for the start to look at.
    return false;
}
} // namespace kova
