#include "LeituraArquivo.h"

#include "Dates.h"

namespace kova::importacao {

namespace {

// Characters of the bytes 0x80 to 0x9F in Windows-1252; 0 where the code page defines none.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool indefinido(unsigned char b) { return b >= 0x80 && b <= 0x9F && kFaixa80[b - 0x80] == 0; }

// Length of the UTF-8 sequence starting at i, or 0 when none starts there.
int sequenciaUtf8(QByteArrayView d, qsizetype i)
{
    const auto b = static_cast<unsigned char>(d[i]);
    int n = 0;
    if (b >= 0xC2 && b <= 0xDF) n = 2;
    else if (b >= 0xE0 && b <= 0xEF) n = 3;
    else if (b >= 0xF0 && b <= 0xF4) n = 4;
    else return 0;
    if (i + n > d.size()) return 0;
    for (int k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(d[i + k]) & 0xC0) != 0x80) return 0;
    return n;
}

// True when every byte above 0x7F belongs to a UTF-8 sequence and there is at least one: text
// written in UTF-8, whose accents would be read as two characters each.
bool pareceUtf8(QByteArrayView d)
{
    bool algum = false;
    for (qsizetype i = 0; i < d.size();) {
        if (static_cast<unsigned char>(d[i]) < 0x80) {
            ++i;
            continue;
        }
        const int n = sequenciaUtf8(d, i);
        if (n == 0) return false;
        algum = true;
        i += n;
    }
    return algum;
}

const QString kUnicode = QStringLiteral("O arquivo selecionado está gravado em Unicode (UTF-8 ou UTF-16).\n"
                                        "Grave-o como texto ANSI (Windows-1252) e tente novamente.");

bool ehBranco(QByteArrayView v)
{
    for (char c : v)
        if (c != ' ') return false;
    return true;
}

} // namespace

QString decodifica1252(QByteArrayView bytes)
{
    QString s;
    s.resize(bytes.size());
    QChar *out = s.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80 || b > 0x9F) out[i] = QChar(char16_t(b));
        else out[i] = QChar(kFaixa80[b - 0x80] ? kFaixa80[b - 0x80] : char16_t(0xFFFD));
    }
    return s;
}

QByteArrayView corta(QByteArrayView linha, Campo campo)
{
    const qsizetype inicio = qsizetype(campo.inicio) - 1;
    if (inicio < 0 || campo.largura <= 0 || inicio >= linha.size()) return {};
    return linha.sliced(inicio, std::min<qsizetype>(campo.largura, linha.size() - inicio));
}

QString texto(QByteArrayView linha, Campo campo) { return decodifica1252(corta(linha, campo)).trimmed(); }

EstadoCampo leCentavos(QByteArrayView campo, qint64 *centavos)
{
    *centavos = 0;
    qsizetype sinal = -1;
    for (qsizetype i = 0; i < campo.size(); ++i) {
        if (campo[i] != '-' && campo[i] != '+') continue;
        if (sinal >= 0) return EstadoCampo::Invalido;
        sinal = i;
    }
    // The digits stand together, with spaces only around them.
    qint64 valor = 0;
    int digitos = 0;
    bool terminou = false;
    for (qsizetype i = 0; i < campo.size(); ++i) {
        const char c = campo[i];
        if (i == sinal) continue; // the sign may stand anywhere, even between the digits
        if (c == ' ') {
            terminou = digitos > 0;
            continue;
        }
        if (c < '0' || c > '9' || terminou) return EstadoCampo::Invalido;
        if (++digitos > 16) return EstadoCampo::Invalido;
        valor = valor * 10 + (c - '0');
    }
    if (digitos == 0) return sinal >= 0 ? EstadoCampo::Invalido : EstadoCampo::Branco;
    *centavos = sinal >= 0 && campo[sinal] == '-' ? -valor : valor;
    return EstadoCampo::Ok;
}

EstadoCampo leData(QByteArrayView campo, QString *iso)
{
    iso->clear();
    if (ehBranco(campo)) return EstadoCampo::Branco;
    const QDate d = screenToDate(decodifica1252(campo));
    if (!d.isValid()) return EstadoCampo::Invalido;
    *iso = d.toString(Qt::ISODate);
    return EstadoCampo::Ok;
}

Arquivo verificaArquivo(QByteArray dados, const Esperado &esperado)
{
    Arquivo a;
    a.dados = std::move(dados);
    const QByteArrayView d(a.dados);
    const auto recusa = [&a](Recusa r, const QString &mensagem) {
        a.recusa = r;
        a.mensagem = mensagem;
        a.linhas.clear();
        return a;
    };
    if (d.size() < kTamanhoMinimo) return recusa(Recusa::Invalido, kArquivoInvalido);
    if (d.startsWith("\xEF\xBB\xBF") || d.startsWith("\xFF\xFE") || d.startsWith("\xFE\xFF"))
        return recusa(Recusa::Unicode, kUnicode);

    // The lines up to the trailer: the first line after the header that begins with "9".
    bool final = false;
    for (qsizetype inicio = 0; inicio < d.size() && !final;) {
        qsizetype fim = d.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? d.size() : fim + 1;
        if (fim < 0) fim = d.size();
        qsizetype tamanho = fim - inicio;
        if (tamanho > 0 && d[inicio + tamanho - 1] == '\r') --tamanho;
        if (tamanho > kLinhaMaxima)
            return recusa(Recusa::LinhaLonga,
                          QStringLiteral("A linha %1 do arquivo tem mais de %2 caracteres.\n"
                                         "O arquivo não está no layout de importação.")
                              .arg(a.linhas.size() + 1)
                              .arg(kLinhaMaxima));
        a.linhas.emplace_back(inicio, tamanho);
        final = a.linhas.size() > 1 && tamanho > 0 && d[inicio] == '9';
        inicio = proximo;
    }

    // The bytes read must be Windows-1252 text: not text that reads as UTF-8, no byte that the
    // code page leaves undefined, no NUL.
    const qsizetype lido = a.linhas.back().first + a.linhas.back().second;
    const QByteArrayView texto = d.first(lido);
    if (pareceUtf8(texto)) return recusa(Recusa::Unicode, kUnicode);
    for (char c : texto)
        if (c == '\0' || indefinido(static_cast<unsigned char>(c)))
            return recusa(Recusa::Codificacao,
                          QStringLiteral("O arquivo selecionado não é um arquivo de texto ANSI (Windows-1252).\n"
                                         "Verifique o arquivo de importação."));

    const QByteArrayView cab = a.linha(0);
    a.cabecalho.texto = decodifica1252(cab);
    a.cabecalho.tipo = importacao::texto(cab, {2, 10});
    a.cabecalho.periodo = decodifica1252(corta(cab, {12, 6}));
    const QByteArrayView indicador = corta(cab, {18, 1});
    a.cabecalho.indicador = indicador.isEmpty() ? QChar(u' ') : QChar(char16_t(static_cast<unsigned char>(indicador[0])));
    a.cabecalho.orgao = decodifica1252(corta(cab, {37, 4}));

    if (a.cabecalho.periodo != esperado.periodo) return recusa(Recusa::Periodo, kPeriodoDiferente);
    if (a.cabecalho.orgao.compare(esperado.orgao.trimmed(), Qt::CaseInsensitive) != 0 || esperado.orgao.trimmed().isEmpty())
        return recusa(Recusa::Orgao, kOrgaoDiferente);
    if (!esperado.tipos.contains(esperado.tipoEmMaiusculas ? a.cabecalho.tipo.toUpper() : a.cabecalho.tipo))
        return recusa(Recusa::TipoArquivo, esperado.mensagemTipo);
    if (!final)
        return recusa(Recusa::SemFinal, kArquivoInvalido + QStringLiteral("\nO arquivo não tem o registro final (linha iniciada por \"9\")."));

    // Where the import starts: the first detail line, which must be of type "1", or, for the
    // kind that says so, the first line of its record type.
    const qsizetype trailer = a.quantidade() - 1;
    if (esperado.qualquerRegistro) {
        a.primeiraLinha = 1;
    } else if (!esperado.tipoComInicio.isEmpty() && a.cabecalho.tipo == esperado.tipoComInicio) {
        qsizetype i = 1;
        while (i < trailer && !a.linha(i).startsWith(esperado.registroInicial)) ++i;
        if (i == trailer) return recusa(Recusa::PrimeiroRegistro, esperado.mensagemTipo);
        a.primeiraLinha = i;
    } else {
        if (trailer == 1 || !a.linha(1).startsWith('1')) return recusa(Recusa::PrimeiroRegistro, esperado.mensagemTipo);
        a.primeiraLinha = 1;
    }
    return a;
}

} // namespace kova::importacao
