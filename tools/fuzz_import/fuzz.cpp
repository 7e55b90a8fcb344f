// libFuzzer target: random bytes through the whole-file check of every import window, then
// through the field readers of every layout, on the lines of an accepted file and on the raw
// lines of any input. A crash, a hang or a sanitizer report fails the run.
#include "Leiautes.h"
#include "LeituraArquivo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

using namespace kova::importacao;
namespace lei = kova::importacao::leiaute;

namespace {

// Returns the list of field spans that each reader is tried on: five literal spans plus the spans
// of every layout, so every reader meets offsets and widths from all the import windows.
const std::vector<Campo> &campos()
{
    // Built once on the first call by the lambda, then shared by every fuzz iteration, so the list
    // is not rebuilt per input.
    static const std::vector<Campo> todos = [] {
        std::vector<Campo> c = {
            {1, 1}, {2, 10}, {12, 6}, {18, 1}, {37, 4},
            lei::receita::Codigo, lei::receita::PrevistoInicial, lei::receita::PrevistoAtualizado,
            lei::receita::RealizadoBimestre, lei::receita::RealizadoExercicio,
            lei::despesa::Categoria, lei::despesa::Grupo, lei::despesa::Modalidade, lei::despesa::Elemento,
            lei::despfunc::Funcao, lei::despfunc::SubFuncao,
            lei::licitacao::Processo, lei::licitacao::processo::Data, lei::licitacao::processo::Objeto,
            lei::licitacao::processo::FundamentoLegal, lei::licitacao::processo::Modalidade,
            lei::licitacao::participante::Documento, lei::licitacao::participante::RazaoSocial,
            lei::licitacao::participante::VenceuItens, lei::licitacao::participante::DataPublicacao,
            lei::licitacao::participante::ValorTotal, lei::licitacao::aditivo::Numero, lei::licitacao::aditivo::Ano,
            lei::licitacao::aditivo::Valor, lei::licitacao::aditivo::Objeto, lei::licitacao::aditivo::DataInicio,
            lei::licitacao::aditivo::DataTermino, lei::licitacao::aditivo::FundamentoLegal,
            lei::empenho::Numero, lei::empenho::empenho::Processo, lei::empenho::empenho::Tipo,
            lei::empenho::empenho::ProcessoLicitacao, lei::empenho::empenho::Elemento, lei::empenho::empenho::Fonte,
            lei::empenho::empenho::TipoDocumento, lei::empenho::empenho::Documento, lei::empenho::empenho::Credor,
            lei::empenho::empenho::Data, lei::empenho::empenho::Valor, lei::empenho::empenho::Fundef,
            lei::empenho::pagamento::OrdemBancaria, lei::empenho::pagamento::NotaPagamento, lei::empenho::pagamento::Data,
            lei::empenho::pagamento::SerieNota, lei::empenho::pagamento::NumeroNota, lei::empenho::pagamento::Valor,
            lei::empenho::anulacao::Nota, lei::empenho::anulacao::Valor, lei::empenho::reforco::Valor,
            lei::suprimento::Processo, lei::suprimento::Elemento, lei::suprimento::concessao::Cpf,
            lei::suprimento::concessao::Nome, lei::suprimento::concessao::Funcao, lei::suprimento::concessao::Data,
            lei::suprimento::concessao::Valor, lei::suprimento::concessao::Fonte, lei::suprimento::concessao::Beneficiado,
            lei::suprimento::concessao::FundamentoLegal, lei::suprimento::concessao::Empenho,
            lei::suprimento::prestacao::Seq, lei::suprimento::prestacao::Prazo, lei::suprimento::prestacao::Entrega,
            lei::suprimento::prestacao::Destino};
        // The Valores collections cannot be spliced into the braced list, so they are appended
        // after it.
        for (const Campo &v : lei::despesa::Valores) c.push_back(v);
        for (const Campo &v : lei::despfunc::Valores) c.push_back(v);
        return c;
    }();
    return todos;
}

const std::vector<Esperado> &esperados()
{
    static const std::vector<Esperado> todos = [] {
        std::vector<Esperado> e;
        // One expectation per type name; each input is checked against all six, so one run
        // exercises every window.
        const char *tipos[] = {"RECEITA", "DESPESA", "DESPFUNC", "LICITACAO", "EMPENHO", "SUPFUNDOS"};
        for (const char *t : tipos) {
            Esperado x;
            x.tipos = {QString::fromLatin1(t)};
            x.periodo = QStringLiteral("200401");
            x.orgao = QStringLiteral("P001");
            x.mensagemTipo = QStringLiteral("tipo");
            // The EMPENHO expectation also accepts the REFORÇO type and marks it through
            // tipoComInicio; the other five list only their own type.
            if (x.tipos.first() == QLatin1String("EMPENHO")) {
                x.tipos << QStringLiteral("REFORÇO");
                x.tipoComInicio = QStringLiteral("REFORÇO");
            }
            e.push_back(x);
        }
        return e;
    }();
    return todos;
}

// Volatile so the compiler cannot drop the reader calls as having no visible effect.
volatile qint64 g_soma = 0; // keeps the readers' results alive

void leCampos(QByteArrayView linha)
{
    for (const Campo &c : campos()) {
        // Each field span is read as text, as cents and as a date on the same slice, so every span
        // meets every reader whatever it holds.
        const QString t = texto(linha, c);
        qint64 centavos = 0;
        const EstadoCampo v = leCentavos(corta(linha, c), &centavos);
        QString iso;
        const EstadoCampo d = leData(corta(linha, c), &iso);
        // Folding every result, including the states cast to int, into the volatile sum keeps all
        // three reads alive.
        g_soma = g_soma + t.size() + centavos + int(v) + int(d) + iso.size();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Copies the libFuzzer buffer so the import code works on its own QByteArray.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    for (const Esperado &e : esperados()) {
        const Arquivo a = verificaArquivo(bytes, e);
        // A refused file only has its message touched, then the next expectation is tried.
        if (a.recusa != Recusa::Nenhuma) {
            g_soma = g_soma + a.mensagem.size();
            continue;
        }
        if (a.primeiraLinha < 1 || a.primeiraLinha >= a.quantidade() - 1 || a.total() != a.quantidade() - 1) __builtin_trap();
        g_soma = g_soma + a.cabecalho.texto.size() + a.cabecalho.tipo.size();
        // Reads from primeiraLinha up to but not including the last line.
        for (qsizetype i = a.primeiraLinha; i < a.quantidade() - 1; ++i) leCampos(a.linha(i));
    }
    // The field readers on the raw lines of any input, accepted or not.
    int linhas = 0;
    // At most 64 lines; empty input skips the loop. For "ab\ncd" the slices are [0,2) and [3,5); a
    // trailing newline sets inicio to size and ends the loop, while two newlines in a row give an
    // empty slice.
    for (qsizetype inicio = 0; inicio < bytes.size() && linhas < 64; ++linhas) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        // The last line has no newline, so it runs to the end of the bytes.
        if (fim < 0) fim = bytes.size();
        leCampos(QByteArrayView(bytes).sliced(inicio, fim - inicio));
        g_soma = g_soma + decodifica1252(QByteArrayView(bytes).sliced(inicio, fim - inicio)).size();
        inicio = fim + 1;
    }
    // Always 0, the value libFuzzer expects from its target.
    return 0;
}
