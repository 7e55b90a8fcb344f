#pragma once
// Reading of the accounting system's fixed-width text files: the bytes in the Windows-1252 code
// page, the lines, the header and trailer, and the cutting of fields by byte position. Needs
// Qt Core only (the fuzz target builds it alone).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kova::importacao {

// Smallest file taken, in bytes, and the longest line (without its end) taken.
inline constexpr qsizetype kTamanhoMinimo = 160;
inline constexpr qsizetype kLinhaMaxima = 1024;

// Windows-1252 text; the five bytes that the code page leaves undefined become U+FFFD.
QString decodifica1252(QByteArrayView bytes);

// A field by its first position (counted from 1) and width, in bytes. Positions beyond the end
// of the line read as blank. `coluna` names the table column that stores the field, where the
// same record is read from another installation's database.
struct Campo {
    int inicio;
    int largura;
    const char *coluna = nullptr;
};
QByteArrayView corta(QByteArrayView linha, Campo campo);
// The field as text, trimmed at both ends.
QString texto(QByteArrayView linha, Campo campo);

// An amount field of whole cents: digits, padded with spaces, with at most one sign ("-" or
// "+") anywhere in it.
enum class EstadoCampo { Ok, Branco, Invalido };
EstadoCampo leCentavos(QByteArrayView campo, qint64 *centavos);
// A date field, day/month/year: blank gives Branco (no date), a date its ISO text.
EstadoCampo leData(QByteArrayView campo, QString *iso);

// The header line's fields.
struct Cabecalho {
    QString tipo;      // positions 2-11, trimmed
    QString periodo;   // 12-17
    QChar indicador;   // 18 ("R" asks the delete question in an empty bimester)
    QString orgao;     // 37-40
    QString texto;     // the whole line, as shown to the user
};

// What a file must be for one import window.
struct Esperado {
    QStringList tipos;        // kinds of file the window takes
    QString periodo;          // the current period key
    QString orgao;            // the current body's code
    QString mensagemTipo;     // the window's wrong-kind message
    // The kind whose detail lines start at the first line of this record type, instead of
    // requiring the first detail line to be of type "1".
    QString tipoComInicio;
    char registroInicial = '4';
    // Detail lines of any record type, in any order, or none at all before the trailer.
    bool qualquerRegistro = false;
    // The header's kind is compared in capitals ("pessoal" is "PESSOAL").
    bool tipoEmMaiusculas = false;
};

// Why a file is refused, with the message the user sees.
enum class Recusa { Nenhuma, Invalido, Unicode, Codificacao, LinhaLonga, Periodo, Orgao, TipoArquivo, SemFinal, PrimeiroRegistro };

struct Arquivo {
    QByteArray dados;
    // Offsets and lengths (without CR LF) of the lines read: the header, the detail lines and
    // the trailer, which is the last one.
    std::vector<std::pair<qsizetype, qsizetype>> linhas;
    Cabecalho cabecalho;
    Recusa recusa = Recusa::Nenhuma;
    QString mensagem;
    // The first line (index in `linhas`) that the import processes.
    qsizetype primeiraLinha = 1;

    qsizetype quantidade() const { return qsizetype(linhas.size()); }
    QByteArrayView linha(qsizetype i) const
    {
        return QByteArrayView(dados.constData() + linhas[size_t(i)].first, linhas[size_t(i)].second);
    }
    // Lines after the header, the trailer included: the count shown to the user.
    qsizetype total() const { return linhas.empty() ? 0 : quantidade() - 1; }
};

// Checks the whole file before anything changes: length, code page, line lengths, header
// (period, body, kind), the trailer and the first detail line. `recusa` says whether and why it
// was refused.
Arquivo verificaArquivo(QByteArray dados, const Esperado &esperado);

// The messages of the refusals that the windows show with the information icon.
inline const QString kArquivoInvalido = QStringLiteral("Arquivo de importação inválido.");
inline const QString kPeriodoDiferente = QStringLiteral("O Bim. de Referência do arquivo não corresponde com o atual.");
inline const QString kOrgaoDiferente =
    QStringLiteral("O Órgão informado no arquivo não corresponde com o cadastrado no sistema.");

} // namespace kova::importacao
