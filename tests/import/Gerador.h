/*
 * Builds test input files one line at a time. A Linha starts as a blank buffer with its record
 * type in the first byte, and bytes, texto and valor write fields at Campo positions; each returns
 * the Linha so calls can be chained. The record builders fill good values by default, and tests
 * override only what they change. cabecalho and rodape make the type '0' header and the type '9'
 * trailer. arquivo then joins the header, the details and the trailer, ending each line with CR
 * LF.
 */
#pragma once
// Builds the accounting system's fixed-width files for tests and benchmarks: each line is laid
// out field by field at the positions of the import layouts, in Windows-1252.
#include "Leiautes.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <array>

namespace kova::test {

namespace lei = importacao::leiaute;
using importacao::Campo;

// Windows-1252 bytes of a text (the accented letters of Portuguese are those of Latin-1).
inline QByteArray ansi(const QString &t) { return t.toLatin1(); }

// Default width 160; the licitação, suprimento and pessoal lines pass their own widths. The
// conversion operator lets a Linha go straight into a QByteArrayList or be returned as a
// QByteArray.
class Linha {
public:
    explicit Linha(char tipo, int largura = 160) : m_b(largura, ' ') { m_b[0] = tipo; }

    // Bytes at the field's place, cut to its width; the rest of the field stays blank.
    Linha &bytes(Campo c, const QByteArray &b)
    {
        // Campo.inicio counts from 1, so field {12, 6} covers bytes 11 to 16. A field that ends
        // past the buffer first grows it with spaces.
        const int fim = c.inicio - 1 + c.largura;
        if (m_b.size() < fim) m_b.append(QByteArray(fim - m_b.size(), ' '));
        // Longer input is cut to the field's width and shorter input is padded with spaces.
        // Rewriting a field therefore clears what was there before. For example, "ab" into {5, 4}
        // gives "ab  " at bytes 4 to 7.
        for (int i = 0; i < c.largura; ++i) m_b[c.inicio - 1 + i] = i < b.size() ? b[i] : ' ';
        return *this;
    }
    Linha &texto(Campo c, const QString &t) { return bytes(c, ansi(t)); }
    // Whole cents, zero-padded to the field's width, "-" first when negative.
    Linha &valor(Campo c, qint64 centavos)
    {
        QByteArray n = QByteArray::number(qAbs(centavos));
        // The minus sign takes one place of the width. With width 5, -123 becomes "0123" and then
        // "-0123", and 123 becomes "00123". rightJustified does not cut, so a number wider than
        // the field is cut by bytes, which keeps its leftmost digits.
        n = n.rightJustified(c.largura - (centavos < 0 ? 1 : 0), '0');
        if (centavos < 0) n.prepend('-');
        return bytes(c, n);
    }
    // The line ends at this length (a short line).
    Linha &corta(int tamanho)
    {
        // A later field write past this length grows the line again, so corta must be the last
        // call on the line.
        m_b.truncate(tamanho);
        return *this;
    }
    QByteArray bytes() const { return m_b; }
    operator QByteArray() const { return m_b; }

private:
    QByteArray m_b;
};

inline QByteArray cabecalho(const QString &tipo, const QString &periodo, const QString &orgao, char indicador = ' ')
{
    Linha l('0');
    // Header layout: tipo at 2 to 11, periodo at 12 to 17, the one-byte indicador at 18 (left
    // blank by default) and orgao at 37 to 40.
    l.texto({2, 10}, tipo).texto({12, 6}, periodo).bytes({18, 1}, QByteArray(1, indicador)).texto({37, 4}, orgao);
    return l;
}

// The trailer is only the type byte '9' followed by spaces up to the default width.
inline QByteArray rodape() { return Linha('9'); }

// Header, detail lines and (unless told otherwise) the trailer, each ended by CR LF.
inline QByteArray arquivo(const QByteArray &cab, const QByteArrayList &detalhes, bool final = true)
{
    QByteArray a = cab + "\r\n";
    for (const QByteArray &d : detalhes) a += d + "\r\n";
    // With final set to false, the file has no trailer line.
    if (final) a += rodape() + "\r\n";
    return a;
}

// --- Good records of every file, with the values the tests change ------------------------

inline Linha receita(const QString &codigo, qint64 inicial = 100000, qint64 atualizada = 120000, qint64 bimestre = 30000,
                     qint64 exercicio = 50000)
{
    using namespace lei::receita;
    Linha l('1');
    // Amounts are in cents: the default 100000 is 1.000,00.
    l.texto(Codigo, codigo).valor(PrevistoInicial, inicial).valor(PrevistoAtualizado, atualizada);
    l.valor(RealizadoBimestre, bimestre).valor(RealizadoExercicio, exercicio);
    return l;
}

// Six amounts: initial and updated appropriation, committed and liquidated (bimester, year).
inline Linha despesa(const QString &codigo6, std::array<qint64, 6> v = {500000, 600000, 10000, 20000, 5000, 15000})
{
    using namespace lei::despesa;
    Linha l('1');
    // The six-character code is split into its parts; "339030" gives Categoria "3", Grupo "3",
    // Modalidade "90" and Elemento "30".
    l.texto(Categoria, codigo6.mid(0, 1)).texto(Grupo, codigo6.mid(1, 1)).texto(Modalidade, codigo6.mid(2, 2));
    l.texto(Elemento, codigo6.mid(4, 2));
    for (int i = 0; i < 6; ++i) l.valor(Valores[i], v[size_t(i)]);
    return l;
}

inline Linha despfunc(const QString &funcao, const QString &subfuncao,
                      std::array<qint64, 6> v = {500000, 600000, 10000, 20000, 5000, 15000})
{
    using namespace lei::despfunc;
    Linha l('1');
    l.texto(Funcao, funcao).texto(SubFuncao, subfuncao);
    for (int i = 0; i < 6; ++i) l.valor(Valores[i], v[size_t(i)]);
    return l;
}

inline Linha processo(const QString &numero, const QString &data = QStringLiteral("10/02/2004"),
                      const QString &objeto = QStringLiteral("Aquisição de material de expediente"),
                      const QString &modalidade = QStringLiteral("01"), const QString &base = QStringLiteral("03"))
{
    using namespace lei::licitacao;
    // Lines of type 1 (process), 2 (participant) and 3 (additive) are 230 bytes wide and share the
    // Processo field, which ties a participant or an additive to its process by number.
    Linha l('1', 230);
    l.texto(Processo, numero).texto(processo::Data, data).texto(processo::Objeto, objeto);
    l.texto(processo::Modalidade, modalidade).texto(processo::FundamentoLegal, base);
    return l;
}

inline Linha participante(const QString &numero, const QString &documento = QStringLiteral("11222333000181"),
                          const QString &nome = QStringLiteral("Papelaria Central Ltda"),
                          const QString &itens = QStringLiteral("1, 2 e 3"), qint64 valor = 123456,
                          const QString &data = QStringLiteral("20/02/2004"))
{
    using namespace lei::licitacao;
    Linha l('2', 230);
    l.texto(Processo, numero).texto(participante::Documento, documento).texto(participante::RazaoSocial, nome);
    l.texto(participante::VenceuItens, itens).texto(participante::DataPublicacao, data).valor(participante::ValorTotal, valor);
    return l;
}

inline Linha aditivo(const QString &numero, const QString &aditivo = QStringLiteral("AD-1"), qint64 valor = 50000,
                     const QString &inicio = QStringLiteral("01/03/2004"), const QString &termino = QStringLiteral("31/12/2004"),
                     const QString &base = QStringLiteral("03"))
{
    using namespace lei::licitacao;
    Linha l('3', 230);
    l.texto(Processo, numero).texto(aditivo::Numero, aditivo).texto(aditivo::Ano, QStringLiteral("2004"));
    l.valor(aditivo::Valor, valor).texto(aditivo::Objeto, QStringLiteral("Prorrogação do prazo"));
    l.texto(aditivo::DataInicio, inicio).texto(aditivo::DataTermino, termino).texto(aditivo::FundamentoLegal, base);
    return l;
}

inline Linha empenho(const QString &numero, qint64 valor = 100000, const QString &tipo = QStringLiteral("O"),
                     const QString &tipoDocumento = QStringLiteral("0"),
                     const QString &documento = QStringLiteral("11222333000181"),
                     const QString &licitacao = QString(), const QString &elemento = QStringLiteral("339030"))
{
    using namespace lei::empenho;
    Linha l('1');
    // The administrative process is derived from the number, so "E1" gets "PA-E1". An empty
    // licitacao leaves that field blank.
    l.texto(Numero, numero).texto(empenho::Processo, QStringLiteral("PA-") + numero).texto(empenho::Tipo, tipo);
    l.texto(empenho::ProcessoLicitacao, licitacao).texto(empenho::Elemento, elemento);
    l.texto(empenho::Fonte, QStringLiteral("001")).texto(empenho::TipoDocumento, tipoDocumento);
    l.texto(empenho::Documento, documento).texto(empenho::Credor, QStringLiteral("Papelaria Central Ltda"));
    l.texto(empenho::Data, QStringLiteral("05/02/2004")).valor(empenho::Valor, valor).texto(empenho::Fundef, QStringLiteral("40"));
    return l;
}

inline Linha pagamento(const QString &numero, const QString &ordem = QStringLiteral("OB1"),
                       const QString &nota = QStringLiteral("NP1"), qint64 valor = 40000)
{
    using namespace lei::empenho;
    // Payment, annulment (type 3) and reinforcement (type 4) lines carry the commitment's Numero,
    // which links them to a type 1 empenho line.
    Linha l('2');
    l.texto(Numero, numero).texto(pagamento::OrdemBancaria, ordem).texto(pagamento::NotaPagamento, nota);
    l.texto(pagamento::Data, QStringLiteral("15/02/2004")).texto(pagamento::SerieNota, QStringLiteral("A"));
    l.texto(pagamento::NumeroNota, QStringLiteral("4567")).valor(pagamento::Valor, valor);
    return l;
}

inline Linha anulacao(const QString &numero, const QString &nota = QStringLiteral("NA1"), qint64 valor = 10000)
{
    using namespace lei::empenho;
    Linha l('3');
    l.texto(Numero, numero).texto(anulacao::Nota, nota).valor(anulacao::Valor, valor);
    return l;
}

// Unlike the other builders, the reinforcement amount has no default and must always be given.
inline Linha reforco(const QString &numero, qint64 valor)
{
    using namespace lei::empenho;
    Linha l('4');
    l.texto(Numero, numero).valor(reforco::Valor, valor);
    return l;
}

inline Linha suprimento(const QString &processo, const QString &elemento = QStringLiteral("339030"),
                        const QString &empenho = QStringLiteral("E1"), qint64 valor = 80000,
                        const QString &data = QStringLiteral("03/02/2004"), const QString &base = QStringLiteral("01"))
{
    using namespace lei::suprimento;
    // Grant (type 1) and accounting (type 2) lines are 240 bytes wide and are matched by Processo
    // and Elemento.
    Linha l('1', 240);
    l.texto(Processo, processo).texto(Elemento, elemento).texto(concessao::Cpf, QStringLiteral("11144477735"));
    l.texto(concessao::Nome, QStringLiteral("João da Silva")).texto(concessao::Funcao, QStringLiteral("Tesoureiro"));
    l.texto(concessao::Data, data).valor(concessao::Valor, valor).texto(concessao::Fonte, QStringLiteral("001"));
    l.texto(concessao::Beneficiado, QStringLiteral("Pequenas despesas")).texto(concessao::FundamentoLegal, base);
    l.texto(concessao::Empenho, empenho);
    return l;
}

inline Linha prestacao(const QString &processo, const QString &elemento = QStringLiteral("339030"),
                       const QString &seq = QStringLiteral("01"), const QString &prazo = QStringLiteral("30/04/2004"),
                       const QString &entrega = QStringLiteral("25/04/2004"))
{
    using namespace lei::suprimento;
    Linha l('2', 240);
    l.texto(Processo, processo).texto(Elemento, elemento).texto(prestacao::Seq, seq);
    l.texto(prestacao::Prazo, prazo).texto(prestacao::Entrega, entrega).texto(prestacao::Destino, QStringLiteral("Contabilidade"));
    return l;
}

// Annex XXVII payroll: registers, a person and an employment link (amounts in the regional form).
inline Linha cargo(const QString &codigo, const QString &descricao = QStringLiteral("Professor"),
                   const QString &tipo = QStringLiteral("01"))
{
    using namespace lei::pessoal::cargo;
    // Registers of position (type 2), workplace (type 3) and level (type 4) are 80 bytes wide. The
    // person line (type 7) is 120 bytes and the employment link (type 8) is 150.
    Linha l('2', 80);
    l.texto(Codigo, codigo).texto(Descricao, descricao).texto(Tipo, tipo);
    return l;
}

inline Linha lotacao(const QString &codigo, const QString &descricao = QStringLiteral("Escola Municipal Central"))
{
    using namespace lei::pessoal::lotacao;
    Linha l('3', 80);
    l.texto(Codigo, codigo).texto(Descricao, descricao);
    return l;
}

inline Linha nivel(const QString &codigo, const QString &descricao = QStringLiteral("Nível I"))
{
    using namespace lei::pessoal::nivel;
    Linha l('4', 80);
    l.texto(Codigo, codigo).texto(Descricao, descricao);
    return l;
}

inline Linha pessoa(const QString &cpf, const QString &nome = QStringLiteral("Maria da Conceição"),
                    const QString &nascimento = QStringLiteral("12/05/1970"))
{
    using namespace lei::pessoal::pessoa;
    Linha l('7', 120);
    l.texto(Cpf, cpf).texto(Nome, nome).texto(Identidade, QStringLiteral("1234567")).texto(TituloEleitor, QStringLiteral("998877"));
    l.texto(Nascimento, nascimento).texto(Sexo, QStringLiteral("F")).texto(GrauInstrucao, QStringLiteral("07"));
    return l;
}

inline Linha vinculo(const QString &cpf, const QString &matricula = QStringLiteral("M1"), const QString &vinculo = QStringLiteral("01"),
                     std::array<const char *, 5> valores = {"1.234,56", "100,00", "110,00", "0,00", "5,50"},
                     const QString &admissao = QStringLiteral("01/03/1995"))
{
    using namespace lei::pessoal::vinculo;
    Linha l('8', 150);
    l.texto(Cpf, cpf).texto(Matricula, matricula).texto(Vinculo, vinculo).texto(Situacao, QStringLiteral("1"));
    l.texto(Cargo, QStringLiteral("C1")).texto(Nivel, QStringLiteral("12")).texto(Lotacao, QStringLiteral("L1"));
    l.texto(FormaIngresso, QStringLiteral("01")).texto(Admissao, admissao);
    // These amounts are text in the regional form, not cents. Each is padded with leading spaces
    // to 14 characters, so "100,00" gets eight spaces before it.
    for (int i = 0; i < 5; ++i) l.texto(Valores[i], QString::fromLatin1(valores[size_t(i)]).rightJustified(14));
    return l;
}

} // namespace kova::test
