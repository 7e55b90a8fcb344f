/*
 * Sets up the write paths the fault tests run and the child processes that run them. Each path
 * pairs a preparation with a write, and the preparation seeds the body database or the diskette
 * folder with rows and files. The write is driven as the user would drive it, through the window
 * with typed keys and the recorder's answers, or through the library call the window makes, and
 * the user's outcome is turned into a Dito. caminhos() builds the table of paths once and
 * caminho() finds one by name. Both child entry points set up the process, call abre() and then
 * run the named path's write. executaInterrompido also installs the write checkpoints and sets the
 * point to stop at, while executaSomenteLeitura prints what was opened, said and failed.
 */
#include "Caminhos.h"

#include "Acesso.h"
#include "Anexo23Dados.h"
#include "DataGrid.h"
#include "Database.h"
#include "Definicoes.h"
#include "Desktop.h"
#include "Environment.h"
#include "Fixture.h"
#include "Gerador.h"
#include "Gravacoes.h"
#include "ImportaBanco.h"
#include "Importador.h"
#include "LeituraArquivo.h"
#include "Migracao.h"
#include "OutroBanco.h"
#include "Principal.h"
#include "Report.h"
#include "Rotinas.h"
#include "Startup.h"
#include "State.h"
#include "Typing.h"
#include "Usuarios.h"
#include "frmAnexo05.h"
#include "frmAnexo14.h"
#include "frmConfSistema.h"
#include "frmControleMov.h"
#include "frmGerarDisquete.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextStream>
#include <cstdio>
#include <grp.h>
#include <unistd.h>

namespace kova::test {

namespace {

// Runs one statement with positional values on the body database. On failure it warns with the
// statement and Err()'s description and returns false, so callers can chain calls with && and stop
// at the first that fails.
bool sql(const QString &texto, const QVariantList &valores = {})
{
    SqlQuery q(dbOrgao(), texto);
    if (q.execList(valores)) return true;
    qWarning("%s: %s", qPrintable(texto), qPrintable(Err().description));
    return false;
}

// Only boxes with the Critical icon count; questions and information boxes recorded by the same
// recorder do not.
bool erroMostrado(const MessageRecorder &rec)
{
    for (const ShownMessage &m : rec.shown())
        if (m.icon == MsgIcon::Critical) return true;
    return false;
}

// Bytes that do not compress, the same at every run.
QByteArray bytesDeFoto(int tamanho)
{
    // Qt::Uninitialized skips the zero fill, because the loop below overwrites every byte.
    QByteArray b(tamanho, Qt::Uninitialized);
    quint32 x = 2463534242u;
    // An xorshift step with shifts 13, 17 and 5 from a fixed seed. Each byte is the low 8 bits of
    // the state after one step, so the same size always yields the same bytes.
    for (char &c : b) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = char(x);
    }
    return b;
}

// --- The submission: export database, compaction, compression, copy to the diskette ---------

bool linhasDaRemessa(int n, int primeiro)
{
    // Each i adds one revenue row and one commitment in bimester 200401. The revenue code is
    // "1112" plus primeiro+i padded to four digits (primeiro 100, i 2 gives "11120102"). The
    // commitment number is "E" plus that number. Values grow with i (10000·(i+1) and 500·(i+1)),
    // so no two rows are alike.
    for (int i = 0; i < n; ++i)
        if (!sql(QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorRealizadoBimestre) "
                                "VALUES ('200401', ?, ?)"),
                 {QStringLiteral("1112%1").arg(primeiro + i, 4, 10, QLatin1Char('0')), 10000 * (i + 1)}) ||
            !sql(QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Elemento_Despesa, Valor_Empenhado) "
                                "VALUES ('200401', ?, '339030', ?)"),
                 {QStringLiteral("E%1").arg(primeiro + i), 500 * (i + 1)}))
            return false;
    return true;
}

Dito geraArquivos(MessageRecorder &rec)
{
    // The answer is queued before the window opens, so the overwrite question asked during the
    // click finds it.
    rec.answerYes(); // the previous file on the diskette is replaced
    frmGerarDisquete janela;
    janela.show();
    if (!QTest::qWaitForWindowExposed(&janela)) return Dito::Nada;
    // The status label is read right after the click, so the generation is taken to have finished
    // inside the click.
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("Command1")), Qt::LeftButton);
    const bool gravado = janela.findChild<QLabel *>(QStringLiteral("lblStatus"))->text() ==
                         QStringLiteral("Informações gravadas com sucesso.");
    // The summary made after the copy is no part of the files' write: its own failure is told
    // by its own box, and the files stay written.
    bool falhou = false;
    // Any Critical box counts as failure, except one whose text starts with the summary's error.
    for (const ShownMessage &m : rec.shown())
        falhou = falhou || (m.icon == MsgIcon::Critical && !m.text.startsWith(QStringLiteral("Erro ao Gerar Resumo")));
    // Critical box with the success status gives Nada, and without it gives Falha. With no
    // critical box, the success status gives Sucesso and anything else gives Nada.
    if (falhou) return gravado ? Dito::Nada : Dito::Falha;
    return gravado ? Dito::Sucesso : Dito::Nada;
}

bool preparaRemessa()
{
    // A generation made before, then the rows that make the next one differ.
    MessageRecorder rec;
    // The order matters. First one expense row and 40 rows (keys 0..39) go in. Then a first
    // generation must succeed. Then 5 more rows (keys 100..104) are added, so the write under test
    // makes files that differ from those already on the diskette.
    const bool ok = sql(QStringLiteral("INSERT INTO tabDespesaMovimento (BimReferencia, Codigo_tabDespesaCategoriaEconomica, "
                                       "Codigo_tabDespesaGrupoDespesa, Codigo_tabDespesaModalidadeAplicacao, "
                                       "Codigo_tabDespesaElementoDespesa, ValorLiqBimestre) VALUES ('200401', '3', '3', '90', '39', 100)")) &&
                    linhasDaRemessa(40, 0) && geraArquivos(rec) == Dito::Sucesso && linhasDaRemessa(5, 100);
    // The recorded texts are joined with " | " so a failed first generation shows everything it
    // was told.
    if (!ok) qWarning("the first generation: %s", qPrintable(rec.texts().join(QStringLiteral(" | "))));
    return ok;
}

// --- Annex XXIII: a photo of 10 MB ---------------------------------------------------------

Dito gravaFoto(MessageRecorder &)
{
    // The photo is 10 MB of incompressible bytes. Only Gravada counts as success, and every other
    // result is Falha.
    const anexo23::Gravacao g =
        anexo23::incluiFoto(dbOrgao(), {1, gBimReferencia, QStringLiteral("Fachada"), bytesDeFoto(10 * 1024 * 1024)});
    return g == anexo23::Gravacao::Gravada ? Dito::Sucesso : Dito::Falha;
}

bool preparaFoto()
{
    // A 100 KB photo with id 7 already stored for 200401 is what the body holds before the new one
    // is added.
    return sql(QStringLiteral("INSERT INTO tabAnexo23Fotos (idFoto, idAcompanhamento, BimReferencia, Descricao, Foto) "
                              "VALUES (7, 1, '200401', 'Antes', ?)"),
               {bytesDeFoto(100 * 1024)});
}


// --- Text-file import: a commitments file (annex XIV), replacing the bimester ------------------

const QString kArquivoEmpenhos = QStringLiteral("EMPENHO.TXT"); // on the diskette

bool preparaImportacao()
{
    // 300 commitments N0..N299, each followed by its payment, under an EMPENHO header for 200401
    // and P001. Three remittance rows are stored first, so the bimester has rows to be replaced.
    QByteArrayList linhas;
    for (int i = 0; i < 300; ++i) linhas << empenho(QStringLiteral("N%1").arg(i)) << pagamento(QStringLiteral("N%1").arg(i));
    QFile f(QDir(driveAFolder()).filePath(kArquivoEmpenhos));
    return linhasDaRemessa(3, 0) && f.open(QIODevice::WriteOnly) &&
           f.write(arquivo(cabecalho(QStringLiteral("EMPENHO"), QStringLiteral("200401"), QStringLiteral("P001")), linhas)) > 0;
}

Dito importaTexto(MessageRecorder &)
{
    // A missing file or one the check refuses gives Nada, since no write began; after that only
    // the import's end decides between Sucesso and Falha.
    QFile f(QDir(driveAFolder()).filePath(kArquivoEmpenhos));
    if (!f.open(QIODevice::ReadOnly)) return Dito::Nada;
    using namespace importacao;
    const Definicao &d = definicao(Anexo::Empenho);
    const Arquivo a = verificaArquivo(f.readAll(), esperado(d, gBimReferencia, gCodigoOrgao));
    if (a.recusa != Recusa::Nenhuma) return Dito::Nada;
    Contexto c;
    c.db = dbOrgao();
    c.periodo = gBimReferencia;
    // This relies on abre() having loaded gAnexoObrigatorio.
    c.anexo14Devido = gAnexoObrigatorio[14] != 0;
    c.caminhoLog = programPath(QStringLiteral("EM012004.LOG"));
    c.intervaloProgresso = 0;
    return importa(a, d, c, true).fim == Resultado::Fim::Sucesso ? Dito::Sucesso : Dito::Falha;
}

// --- Whole-database import: annex XIV from another installation's database -------------------

const QString kOutroBanco = QStringLiteral("outro.mdb"); // on the diskette

bool preparaImportaBanco()
{
    // The other database is a copy of the installation's data/Kova.mdb. It gets a key row for P001
    // and 300 commitments B0..B299 valued 1000..1299, and the chain stops at the first insert that
    // fails.
    const QString outro = QDir(driveAFolder()).filePath(kOutroBanco);
    if (!linhasDaRemessa(3, 0) || !QFile::copy(programPath(QStringLiteral("data/Kova.mdb")), outro)) return false;
    bool ok = Installation::execOn(outro, QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES ('P001')"));
    for (int i = 0; ok && i < 300; ++i)
        ok = Installation::execOn(outro,
                                  QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Numero_Processo, "
                                                 "Elemento_Despesa, Valor_Empenhado, Nome_Credor) "
                                                 "VALUES ('200401', ?, 'P-1', '339030', ?, 'Papelaria Central Ltda')"),
                                  {QStringLiteral("B%1").arg(i), 1000 + i});
    return ok;
}

Dito importaOutroBanco(MessageRecorder &)
{
    using namespace importacao;
    Contexto c;
    c.db = dbOrgao();
    c.periodo = gBimReferencia;
    c.anexo14Devido = gAnexoObrigatorio[14] != 0;
    c.caminhoLog = programPath(QStringLiteral("EM012004.LOG"));
    // The other database is read from the diskette folder and the commitment definition decides
    // what is taken; only Fim::Sucesso counts as success.
    const ResultadoBanco r = importaBanco(c, QDir(driveAFolder()).filePath(kOutroBanco), definicao(Anexo::Empenho), gCodigoOrgao);
    return r.fim == ResultadoBanco::Fim::Sucesso ? Dito::Sucesso : Dito::Falha;
}

// --- Migration of the previous year's data: every step -----------------------------------------

const QString kBanco2003 = QStringLiteral("kova2003.mdb"); // on the diskette

bool preparaMigracao()
{
    // The previous year's database is a copy of the data template with rows spread over several
    // tables and earlier periods. One annex V row (field 1, value 99) also goes into the body, so
    // the steps that replace find something stored.
    const QString anterior = QDir(driveAFolder()).filePath(kBanco2003);
    if (!QFile::copy(programPath(QStringLiteral("data/Kova.mdb")), anterior)) return false;
    const QStringList linhas = {
        QStringLiteral("INSERT INTO tabChave (Codigo_tabOrgaos) VALUES ('P001')"),
        QStringLiteral("INSERT INTO tabReceitaMovimento (BimReferencia, Codigo_tabReceitaCodigo, ValorPrevistoInicial) VALUES "
                       "('200401', '11120200', 1), ('200401', '11120400', 2)"),
        QStringLiteral("INSERT INTO tabDespFuncMovimento (BimReferencia, Codigo_tabDespFuncFuncao, Codigo_tabDespFuncSubFuncao, "
                       "ValorDotInicial) VALUES ('200401', '04', '122', 2)"),
        QStringLiteral("INSERT INTO tabAnexo03Movimento (campo, AnoMes, valor) VALUES ('3', '052003', 5), ('3', '062003', 6)"),
        QStringLiteral("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES ('200306', 1, 7), ('200306', 2, 8)"),
        QStringLiteral("INSERT INTO tabAnexo13Movimento (BimReferencia, Numero_Processo) VALUES ('200305', 'P-1'), ('200401', 'P-2')"),
        QStringLiteral("INSERT INTO tabAnexo14Movimento (BimReferencia, Numero_Empenho, Elemento_Despesa, Valor_Empenhado) VALUES "
                       "('200401', 'M1', '339030', 9)"),
        QStringLiteral("INSERT INTO tabAnexo14Pagamentos (BimReferencia, Numero_Empenho, Numero_OBCheque, Numero_NP, Valor_Pago) "
                       "VALUES ('200401', 'M1', '1', '1', 4)"),
    };
    for (const QString &l : linhas)
        if (!Installation::execOn(anterior, l)) return false;
    // What the steps that replace find stored.
    return sql(QStringLiteral("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, BimAtual) VALUES ('200401', 1, 99)"));
}

Dito migra(MessageRecorder &)
{
    using namespace migracao;
    // If the previous database cannot be opened, nothing was written and Nada is returned.
    importacao::OutroBanco anterior(dbOrgao(), QDir(driveAFolder()).filePath(kBanco2003), QStringLiteral("KOVA 2003"));
    if (!anterior.aberto()) return Dito::Nada;
    importacao::LogRecusas log(programPath(nomeLog(gBimReferencia)), QStringLiteral("Importação dos Dados de 2003"));
    // Steps run in the order passos() gives. The first failing step returns Falha and the later
    // steps are not run.
    for (const Passo &p : passos())
        if (!executa(anterior, p, Variante::Quadrimestral, &log).ok) return Dito::Falha;
    return Dito::Sucesso;
}

// The tables of each step change as a whole, apart from the other steps'.
QList<QStringList> tabelasDosPassos()
{
    // Gives one list per migration step, holding the keys "10001/Kova.mdb|table" of each table the
    // step copies, without duplicates. These keys have the same form as the picture's "file|table"
    // keys. The list is built when the static path table is first made.
    QList<QStringList> partes;
    for (const migracao::Passo &p : migracao::passos()) {
        QStringList tabelas;
        for (const migracao::Copia &c : p.copias)
            tabelas << kPastaOrgao + QStringLiteral("/Kova.mdb|") + QString::fromLatin1(c.tabela.data(), qsizetype(c.tabela.size()));
        tabelas.removeDuplicates();
        partes << tabelas;
    }
    return partes;
}

// --- A text-box statement (annex V): a value typed, "&Gravar" --------------------------------

bool preparaDemonstrativo()
{
    // Fields 1..11 of 200401 hold campo, 10·campo and 100·campo units; field 3, for instance,
    // holds 3, 30 and 300.
    for (int campo = 1; campo <= 11; ++campo)
        if (!sql(QStringLiteral("INSERT INTO tabAnexo05Movimento (BimReferencia, Campo, Em31DezAnoAnterior, BimAnterior, BimAtual) "
                                "VALUES ('200401', ?, ?, ?, ?)"),
                 {campo, Money::fromUnits(campo).toVariant(), Money::fromUnits(10 * campo).toVariant(),
                  Money::fromUnits(100 * campo).toVariant()}))
            return false;
    return true;
}

Dito gravaDemonstrativo(MessageRecorder &rec)
{
    auto *w = new frmAnexo05;
    w->show();
    if (!QTest::qWaitForWindowExposed(w)) return Dito::Nada;
    // The box is focused and "1234" typed key by key; Tab leaves it so the value is taken before
    // "&Gravar" is clicked.
    QLineEdit *caixa = w->caixa(QStringLiteral("txt1a"));
    caixa->setFocus();
    test::type(QStringLiteral("1234"));
    test::key(Qt::Key_Tab);
    QTest::mouseClick(w->cmdGravar, Qt::LeftButton);
    // Critical box gives Falha. Otherwise the exact success text as the last box gives Sucesso,
    // and anything else gives Nada.
    const Dito d = erroMostrado(rec) ? Dito::Falha
                   : rec.lastText() == QStringLiteral("Valores gravados com sucesso!") ? Dito::Sucesso
                                                                                       : Dito::Nada;
    delete w; // without the question about values not stored
    return d;
}

// --- A register row: a commitment typed into annex XIV's grid --------------------------------

bool celula(DataGrid *g, int linha, int coluna, const QString &texto)
{
    // Types into the cell made current and then commits its editor. It returns false only when the
    // cell cannot be made current or the typing fails.
    if (!g->setCurrentCell(linha, coluna)) return false;
    g->setFocus();
    if (!test::type(texto)) return false;
    g->commitCellEditor();
    return true;
}

bool escolhe(DataGrid *g, int linha, int coluna, const QString &mostrado)
{
    // F2 opens the cell's combo editor and the shown text is reached by arrow keys, as the user
    // would. Starting at index 0 with the target at 2 takes two Down presses. It returns false if
    // there is no combo, the text is absent or a key fails.
    if (!g->setCurrentCell(linha, coluna)) return false;
    g->setFocus();
    if (!test::key(Qt::Key_F2)) return false;
    auto *cb = qobject_cast<QComboBox *>(g->cellEditor());
    const int i = cb ? cb->findText(mostrado) : -1;
    if (i < 0) return false;
    while (cb->currentIndex() != i)
        if (!test::key(cb->currentIndex() < i ? Qt::Key_Down : Qt::Key_Up)) return false;
    g->commitCellEditor();
    return true;
}

Dito gravaLinhaDeRegistro(MessageRecorder &rec)
{
    using F = frmAnexo14;
    F w;
    w.resize(1200, 700);
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return Dito::Nada;
    DataGrid *g = w.grade(F::Empenhos);
    // The row count before typing is the index of the new row.
    const int r = g->rowCount();
    // Fields are filled in the grid's order and stop at the first that fails; the final Down
    // leaves the row, which stores it.
    const bool digitada = celula(g, r, F::NumeroEmpenho, QStringLiteral("2004NE0009")) &&
                          celula(g, r, F::NumeroProcesso, QStringLiteral("PA-9")) && escolhe(g, r, F::Tipo, QStringLiteral("Ordinário")) &&
                          celula(g, r, F::ElementoDespesa, QStringLiteral("339030")) &&
                          escolhe(g, r, F::TipoDocumento, QStringLiteral("CNPJ")) &&
                          celula(g, r, F::NumeroDocumento, QStringLiteral("11222333000181")) &&
                          celula(g, r, F::NomeCredor, QStringLiteral("Papelaria Central Ltda")) &&
                          celula(g, r, F::DataEmpenho, QStringLiteral("01022004")) &&
                          celula(g, r, F::ValorEmpenhado, QStringLiteral("1000")) && test::key(Qt::Key_Down);
    if (!digitada) return Dito::Nada;
    if (erroMostrado(rec)) return Dito::Falha;
    // Success needs no box at all and exactly one more row than before.
    return rec.shown().isEmpty() && g->rowCount() == r + 1 ? Dito::Sucesso : Dito::Nada;
}

// --- The period control: a bimester closed, a new one opened, a closed one reopened ------------

bool mostrada(QWidget &w)
{
    w.show();
    return QTest::qWaitForWindowExposed(&w);
}

Dito resultadoDoPeriodo(MessageRecorder &rec, const QString &sucesso)
{
    // An error title or a Critical icon on any box gives Falha. Otherwise the success text
    // anywhere among the boxes gives Sucesso, and nothing else gives Nada.
    for (const ShownMessage &m : rec.shown())
        if (m.title == kTituloErro || m.icon == MsgIcon::Critical) return Dito::Falha;
    return rec.contains(sucesso) ? Dito::Sucesso : Dito::Nada;
}

Dito fechaBimestre(MessageRecorder &rec)
{
    frmControleMov w;
    if (!mostrada(w)) return Dito::Nada;
    // The row of 200401 is selected before the button, and the confirmation question is answered
    // yes.
    w.Grid->setCurrentCell(w.linhaDoPeriodo(QStringLiteral("200401")), 1);
    rec.answerYes();
    QTest::mouseClick(w.cmdFecharMov, Qt::LeftButton);
    return resultadoDoPeriodo(rec, QStringLiteral("Fechamento efetuado com sucesso."));
}

// The update has no WHERE, so every period row is marked closed; opening and reopening start from
// this.
bool fechaPrimeiro() { return sql(QStringLiteral("UPDATE tabControleMovimento SET Situacao = 'FECHADO', DataFechamento = '2004-03-01'")); }

Dito abreBimestre(MessageRecorder &rec)
{
    frmControleMov w;
    if (!mostrada(w)) return Dito::Nada;
    // Opening a new bimester needs no selected row, only the confirmation.
    rec.answerYes();
    QTest::mouseClick(w.cmdNovo, Qt::LeftButton);
    return resultadoDoPeriodo(rec, QStringLiteral("O novo bimestre 02/2004 foi aberto com sucesso."));
}

// After closing, the three responsible-person rows are moved to 200306, so reopening has to copy
// them from that earlier bimester.
bool preparaReabertura()
{
    // The responsible persons of the bimester are copied again from the latest earlier one.
    bool ok = fechaPrimeiro();
    for (const char *t : {"tabResponsavelInformacao", "tabResponsavelPreenchimento", "tabResponsavelContabilidade"})
        ok = ok && sql(QStringLiteral("UPDATE %1 SET BimReferencia = '200306'").arg(QString::fromLatin1(t)));
    return ok;
}

Dito reabreBimestre(MessageRecorder &rec)
{
    frmControleMov w;
    if (!mostrada(w)) return Dito::Nada;
    w.Grid->setCurrentCell(w.linhaDoPeriodo(QStringLiteral("200401")), 1);
    // The reason is typed into txtMotivo before the click, because the reopening takes it with the
    // request.
    w.txtMotivo->setFocus();
    test::type(QStringLiteral("Correção da receita"));
    rec.answerYes();
    QTest::mouseClick(w.cmdReabrir, Qt::LeftButton);
    return resultadoDoPeriodo(rec, QStringLiteral("Reabertura efetuada com sucesso."));
}

// --- The body's configuration: every box typed, "Salvar Co&nfiguração" -----------------------

Dito salvaConfiguracao(MessageRecorder &rec)
{
    frmConfSistema w;
    if (!mostrada(w)) return Dito::Nada;
    // Each box is cleared and then typed key by key; the combos below are set directly by their
    // text.
    auto digita = [&](const char *nome, const QString &texto) {
        QLineEdit *c = w.caixa(QString::fromLatin1(nome));
        c->clear();
        test::typeInto(c, texto);
    };
    digita("txtCGC", QStringLiteral("11.222.333/0001-81"));
    digita("txtEndereco", QStringLiteral("Praça Central, 7"));
    digita("txtCidade", QStringLiteral("São João"));
    digita("txtINome", QStringLiteral("José Conceição"));
    digita("txtICPF", QStringLiteral("529.982.247-25"));
    w.combo(QStringLiteral("cmbFuncao"))->setCurrentText(QStringLiteral("PREFEITO"));
    digita("txtITelefone", QStringLiteral("(99) 3333-0000"));
    digita("txtPNome", QStringLiteral("Beatriz Santana"));
    digita("txtPCPF", QStringLiteral("11144477735"));
    digita("txtPFuncao", QStringLiteral("Técnica"));
    digita("txtPTelefone", QStringLiteral("3333-0001"));
    digita("txtcNome", QStringLiteral("Carla Contadora"));
    digita("txtCCpf", QStringLiteral("390.533.447-05"));
    digita("txtCTelefone", QStringLiteral("3333-0002"));
    digita("txtCData_Nascimento", QStringLiteral("31121970"));
    w.combo(QStringLiteral("txtCEstado_Civil"))->setCurrentText(QStringLiteral("Viúvo (a)"));
    digita("txtCLogradouro", QStringLiteral("Rua C, 3"));
    digita("txtCBairro", QStringLiteral("Centro"));
    digita("txtCCidade", QStringLiteral("Alto do Vale"));
    digita("txtCCEP", QStringLiteral("12345-000"));
    w.combo(QStringLiteral("txtCUF"))->setCurrentText(QStringLiteral("QZ"));
    // Critical box gives Falha, and the exact success text as the last box gives Sucesso.
    QTest::mouseClick(w.cmdAplicarConf, Qt::LeftButton);
    if (erroMostrado(rec)) return Dito::Falha;
    return rec.lastText() == QStringLiteral("Configurações Salvas com Sucesso.") ? Dito::Sucesso : Dito::Nada;
}

// --- A password changed: the users window, the password window, "&Ok" -------------------------

Dito trocaSenha(MessageRecorder &rec)
{
    frmUsuarios w;
    if (!mostrada(w)) return Dito::Nada;
    // The first user row is selected, and the password window opened by cmdAlterar runs the queued
    // script. That script types the old password, types the new one twice and clicks its "&Ok".
    // The users window's cmdOk then stores the change.
    w.grdUsuarios_Click(0);
    queueModalScript([](QDialog &d) {
        auto &s = dynamic_cast<frmAlteraSenha &>(d);
        test::typeInto(s.txtSenhaAnt, QStringLiteral("kova"));
        test::typeInto(s.txtSenhaNova, QStringLiteral("nova123"));
        test::typeInto(s.txtConSenha, QStringLiteral("nova123"));
        QTest::mouseClick(s.cmdOk, Qt::LeftButton);
    });
    QTest::mouseClick(w.cmdAlterar, Qt::LeftButton);
    QTest::mouseClick(w.cmdOk, Qt::LeftButton);
    // Here only the error title marks failure, not the icon.
    for (const ShownMessage &m : rec.shown())
        if (m.title == kTituloErro) return Dito::Falha;
    return rec.lastText() == QStringLiteral("Informações registradas com sucesso.") ? Dito::Sucesso : Dito::Nada;
}

// The stored password is a salted hash, new at every change: the picture holds which password
// it verifies.
void senhaDoAdministrador(const QString &banco, Retrato *r)
{
    // Each known password is checked against the stored hash. The picture gets "kova", "nova123"
    // or "nenhuma" under "senha do ADMIN", and the raw tabUsuarios entry is dropped, so two runs
    // with the same password compare equal.
    const QVariant senha = Installation::queryOn(banco, QStringLiteral("SELECT Senha FROM tabUsuarios WHERE Username = 'ADMIN'"));
    QByteArray qual = "nenhuma";
    for (const char *s : {"kova", "nova123"})
        if (ConfereSenha(QString::fromLatin1(s), senha.toString())) qual = s;
    r->insert(QStringLiteral("senha do ADMIN"), qual);
    r->remove(kPastaOrgao + QStringLiteral("/Kova.mdb|tabUsuarios"));
}

} // namespace

// A constant, so every run of a path stamps the same time.
QDateTime relogio() { return QDateTime(QDate(2004, 3, 10), QTime(10, 0)); }

bool configuraOrgao(Installation &inst)
{
    // Sets the CGC and the body's row with menu type Z. It then adds 28 menu slots "01".."28", of
    // which only slots 1 and 14 carry a bimester value, and then the three responsible persons of
    // 200401. The chain stops at the first statement that fails.
    const QString kova = QDir(inst.addBody(QStringLiteral("P001"), kPastaOrgao, true, QStringLiteral("200401"))).filePath(kNomeBanco);
    bool ok = Installation::execOn(kova, QStringLiteral("UPDATE tabChave SET CGC = '11222333000181'")) &&
              Installation::execOn(kova, QStringLiteral("INSERT OR REPLACE INTO tabOrgaos (Codigo, TipoMenu, descricao, Esfera) "
                                                        "VALUES ('P001', 'Z', 'Prefeitura de Teste', 'M')"));
    for (int slot = 1; ok && slot <= 28; ++slot)
        ok = Installation::execOn(kova, QStringLiteral("INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES ('Z', ?, ?)"),
                                  {QStringLiteral("%1").arg(slot, 2, 10, QLatin1Char('0')),
                                   slot == 1 || slot == 14 ? QStringLiteral("123456") : QString()});
    for (const char *t : {"tabResponsavelInformacao", "tabResponsavelPreenchimento", "tabResponsavelContabilidade"})
        ok = ok && Installation::execOn(kova, QStringLiteral("INSERT INTO %1 (BimReferencia, Nome, CPF) "
                                                            "VALUES ('200401', 'Ana', '11144477735')")
                                                  .arg(QString::fromLatin1(t)));
    return ok;
}

const QList<Caminho> &caminhos()
{
    // Built once, on first call. Fields are positional: name, preparation, write, parts, single
    // transaction, picture adjustment. The submission's one part is every key starting with "A/".
    // Migration, opening and reopening are not single transactions.
    static const QList<Caminho> lista = {
        {QStringLiteral("submission"), preparaRemessa, geraArquivos, {{QStringLiteral("A/")}}},
        {QStringLiteral("text-file import"), preparaImportacao, importaTexto, {}, true},
        {QStringLiteral("whole-database import"), preparaImportaBanco, importaOutroBanco, {}, true},
        {QStringLiteral("migration, every step"), preparaMigracao, migra, tabelasDosPassos()},
        {QStringLiteral("photo of 10 MB"), preparaFoto, gravaFoto, {}, true},
        {QStringLiteral("text-box statement"), preparaDemonstrativo, gravaDemonstrativo, {}, true},
        {QStringLiteral("register row"), [] { return linhasDaRemessa(3, 0); }, gravaLinhaDeRegistro, {}, true},
        {QStringLiteral("bimester closed"), [] { return true; }, fechaBimestre, {}, true},
        {QStringLiteral("bimester opened"), fechaPrimeiro, abreBimestre, {}},
        {QStringLiteral("bimester reopened"), preparaReabertura, reabreBimestre, {}},
        {QStringLiteral("configuration saved"), [] { return true; }, salvaConfiguracao, {}, true},
        {QStringLiteral("password changed"), [] { return true; }, trocaSenha, {}, true, senhaDoAdministrador},
    };
    return lista;
}

// Exact match on the name, with null when none matches. The pointer is into the static table, so
// it stays valid.
const Caminho *caminho(const QString &nome)
{
    for (const Caminho &c : caminhos())
        if (c.nome == nome) return &c;
    return nullptr;
}

bool abre(MessageRecorder &mensagens)
{
    // Opening the databases must end in Abertos. A true answer from VerificaVersao means something
    // was shown, and abre stops there.
    if (AbreBancos() != Abertura::Abertos) return false;
    if (VerificaVersao()) return false;
    CarregaPeriodo();
    CarregaAnexosObrigatorios();
    gUsuario = QStringLiteral("ADMIN");
    // True only when nothing at all was recorded while opening.
    return mensagens.shown().isEmpty();
}

void fecha() { resetProgramState(); }

namespace {

// What a child process sets up before it runs a path as the program would.
void preparaFilho()
{
    // The offscreen platform's notes on window hints are noise in the parent's output.
    static const QtMessageHandler anterior = qInstallMessageHandler(nullptr);
    // Messages containing "propagateSizeHints" are dropped; all others go on to the handler that
    // was installed before.
    qInstallMessageHandler([](QtMsgType tipo, const QMessageLogContext &contexto, const QString &texto) {
        if (!texto.contains(QLatin1String("propagateSizeHints"))) anterior(tipo, contexto, texto);
    });
    // Modal dialogs run in test mode, report output is discarded and the fixed clock is set before
    // any write.
    setModalTestMode(true);
    setReportSink([](const ReportOutput &) {});
    setClock(relogio);
}

} // namespace

// Takes the path name in argv[2]. It returns 4 when the privilege drop fails, 2 on a wrong
// argument count and 3 on an unknown path. Otherwise it returns 0 even when the write failed,
// since the outcome is in the printed lines.
int executaSomenteLeitura(int argc, char **argv)
{
    // Permissions bind every user but the superuser: a run as root goes on as nobody.
    if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)) return 4;
    QApplication app(argc, argv);
    if (argc != 3) return 2;
    preparaFilho();
    MessageRecorder mensagens;
    const Caminho *c = caminho(QString::fromLocal8Bit(argv[2]));
    if (!c) return 3;
    const bool aberto = abre(mensagens);
    // The write runs only when opening succeeded; otherwise DITO prints the value of Dito::Nada.
    const Dito dito = aberto ? c->grava(mensagens) : Dito::Nada;
    QTextStream saida(stdout);
    // Prints ABERTO as 0 or 1 and DITO as the enum's value, then one MENSAGEM line per box with
    // its newlines turned into spaces.
    saida << "ABERTO " << int(aberto) << "\nDITO " << int(dito) << '\n';
    for (const ShownMessage &m : mensagens.shown()) saida << "MENSAGEM " << QString(m.text).replace(u'\n', u' ') << '\n';
    // A path run without its window: the failure its window shows.
    if (Err().pending()) saida << "FALHA " << QString(Err().description).replace(u'\n', u' ') << '\n';
    return 0;
}

int executaInterrompido(int argc, char **argv)
{
    // Takes the path name in argv[2] and the checkpoint in argv[3]. Checkpoints are installed
    // before abre() and zeroed after it, so counting starts at the write itself.
    QApplication app(argc, argv);
    if (argc != 4) return 2;
    preparaFilho();
    MessageRecorder mensagens;
    gravacoes::instala();
    const Caminho *c = caminho(QString::fromLocal8Bit(argv[2]));
    // Returns 3 for an unknown path or a start that failed or showed anything.
    if (!c || !abre(mensagens)) return 3;
    gravacoes::zera();
    gravacoes::paraEm(PontoGravacao::de(QString::fromLocal8Bit(argv[3])));
    c->grava(mensagens);
    // A checkpoint left to the event loop runs too.
    QApplication::processEvents();
    // A second pass runs events posted while the first was processed.
    QApplication::processEvents();
    // Printed only when the run got past the write without being stopped.
    std::puts("FIM");
    return 0;
}

} // namespace kova::test
