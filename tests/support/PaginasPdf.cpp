/*
 * Pulls each page's size and text out of a PDF with a minimal parser. LeitorPdf indexes the
 * objects through the cross-reference table found at startxref and returns an object's dictionary
 * text or its stream, inflated when Flate-encoded. paginasPdf follows the trailer's /Root to
 * /Pages and its /Kids. For each page it reads the MediaBox, maps the font names to their
 * ToUnicode CMaps (cached by font object) and decodes the hex strings shown with Tj. Only the
 * first xref subsection, references of generation 0 and hex Tj strings are handled.
 */
#include "PaginasPdf.h"

#include <QHash>
#include <QRegularExpression>

namespace kova::test {

namespace {

class LeitorPdf {
public:
    explicit LeitorPdf(const QByteArray &pdf) : m_pdf(pdf)
    {
        // The cross-reference table: where each object begins.
        const qsizetype inicio = pdf.lastIndexOf("startxref");
        if (inicio < 0) return;
        // "startxref" is 9 bytes; the next line holds the offset, e.g. "startxref\n1234\n%%EOF"
        // gives 1234.
        const qsizetype xref = pdf.mid(inicio + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
        const QList<QByteArray> linhas = pdf.mid(xref).split('\n');
        if (linhas.size() < 3 || !linhas[0].startsWith("xref")) return;
        // Only the first subsection is read: "0 12" means entries for objects 0 to 11 follow, one
        // per line.
        const QList<QByteArray> faixa = linhas[1].trimmed().split(' ');
        const int primeiro = faixa.value(0).toInt(), quantos = faixa.value(1).toInt();
        for (int i = 0; i < quantos && 2 + i < linhas.size(); ++i) {
            const QList<QByteArray> e = linhas[2 + i].trimmed().split(' ');
            // An entry such as "0000000017 00000 n" puts the object at byte 17; free "f" entries
            // are skipped.
            if (e.value(2) == "n") m_inicio.insert(primeiro + i, e.value(0).toLongLong());
        }
    }

    // The object's text up to its stream or its end.
    QByteArray objeto(int n) const
    {
        const qsizetype de = m_inicio.value(n, -1);
        if (de < 0) return {};
        // With no endobj, ate is -1, the stream test cannot shorten it, and an empty array is
        // returned.
        qsizetype ate = m_pdf.indexOf("endobj", de);
        const qsizetype fluxo = m_pdf.indexOf("stream", de);
        if (fluxo >= 0 && fluxo < ate) ate = fluxo;
        return ate < 0 ? QByteArray() : m_pdf.mid(de, ate - de);
    }

    // The object's stream, inflated when it is deflated.
    QByteArray fluxo(int n) const
    {
        const QByteArray dic = objeto(n);
        // The dictionary text ends where "stream" begins, so de lands on that keyword; for an
        // unknown object it is -1 + 0 and the result is empty.
        const qsizetype de = m_inicio.value(n, -1) + dic.size();
        if (de < 0 || m_pdf.mid(de, 6) != "stream") return {};
        qsizetype dados = de + 6;
        // Skips the end of line after the keyword: CRLF is two bytes, anything else is taken as
        // one.
        if (m_pdf.mid(dados, 2) == "\r\n") dados += 2;
        else ++dados;
        static const QRegularExpression direto(QStringLiteral("/Length\\s+(\\d+)(\\s+0\\s+R)?"));
        const QRegularExpressionMatch m = direto.match(QString::fromLatin1(dic));
        if (!m.hasMatch()) return {};
        qsizetype tamanho = m.captured(1).toLongLong();
        // For "/Length 12 0 R" the length is read from the second line of object 12's text.
        if (!m.captured(2).isEmpty()) tamanho = objeto(int(tamanho)).split('\n').value(1).trimmed().toLongLong();
        QByteArray bytes = m_pdf.mid(dados, tamanho);
        if (!dic.contains("/FlateDecode")) return bytes;
        // qUncompress takes the size expected first; it grows its room when the guess is short.
        const quint32 palpite = quint32(bytes.size()) * 8 + 4096;
        const char tam[4] = {char(palpite >> 24), char(palpite >> 16), char(palpite >> 8), char(palpite)};
        return qUncompress(QByteArray(tam, 4) + bytes);
    }

    // The number of the object a key of the dictionary refers to ("/Contents 9 0 R").
    static int referencia(const QByteArray &dic, const char *chave)
    {
        // The key is escaped, and only references of generation 0 match.
        const QRegularExpression re(QStringLiteral("%1\\s+(\\d+)\\s+0\\s+R").arg(QRegularExpression::escape(QLatin1String(chave))));
        const QRegularExpressionMatch m = re.match(QString::fromLatin1(dic));
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

    bool vazio() const { return m_inicio.isEmpty(); }

private:
    const QByteArray &m_pdf;
    QHash<int, qsizetype> m_inicio;
};

QString utf16DeHex(const QString &hex)
{
    QString s;
    // Every four hex digits become one UTF-16 unit, e.g. "00410042" gives "AB"; a trailing group
    // of fewer than four digits is ignored.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4) s += QChar(char16_t(hex.mid(i, 4).toUShort(nullptr, 16)));
    return s;
}

// The map of a font's codes to their characters (its ToUnicode CMap).
QHash<quint16, QString> mapaDaFonte(const QByteArray &cmap)
{
    QHash<quint16, QString> mapa;
    const QString texto = QString::fromLatin1(cmap);
    // A bfrange entry is the low code, the high code, and either an array of destinations or a
    // single one.
    static const QRegularExpression faixa(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    static const QRegularExpression unico(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>"));
    static const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (const QString &bloco : texto.split(QStringLiteral("beginbfrange")).mid(1)) {
        for (auto it = faixa.globalMatch(bloco.section(QStringLiteral("endbfrange"), 0, 0)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const quint16 de = m.captured(1).toUShort(nullptr, 16), ate = m.captured(2).toUShort(nullptr, 16);
            // The array's destinations go to consecutive codes from the low one, stopping at the
            // high code or at the array's end.
            if (m.captured(3).startsWith(u'[')) {
                quint16 c = de;
                for (auto h = hex.globalMatch(m.captured(3)); h.hasNext() && c <= ate; ++c) mapa.insert(c, utf16DeHex(h.next().captured(1)));
            } else {
                // Consecutive codes map to consecutive characters from the first unit, e.g.
                // <0003><0005><0041> maps 3, 4 and 5 to A, B and C.
                const QString primeiro = utf16DeHex(m.captured(3).mid(1, m.captured(3).size() - 2));
                // A quint32 counter keeps the loop finite when the high code is 0xFFFF.
                for (quint32 c = de; c <= ate && !primeiro.isEmpty(); ++c)
                    mapa.insert(quint16(c), QString(QChar(char16_t(primeiro.at(0).unicode() + (c - de)))));
            }
        }
    }
    // bfchar entries are read after the ranges, so a code listed in both keeps its bfchar mapping.
    for (const QString &bloco : texto.split(QStringLiteral("beginbfchar")).mid(1))
        for (auto it = unico.globalMatch(bloco.section(QStringLiteral("endbfchar"), 0, 0)); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            mapa.insert(m.captured(1).toUShort(nullptr, 16), utf16DeHex(m.captured(2)));
        }
    return mapa;
}

} // namespace

QList<PaginaPdf> paginasPdf(const QByteArray &pdf)
{
    const LeitorPdf leitor(pdf);
    if (leitor.vazio()) return {};
    // The catalogue's page tree: its kids in order.
    static const QRegularExpression raiz(QStringLiteral("/Root\\s+(\\d+)\\s+0\\s+R"));
    // The last trailer is the one read.
    const QRegularExpressionMatch r = raiz.match(QString::fromLatin1(pdf.mid(pdf.lastIndexOf("trailer"))));
    if (!r.hasMatch()) return {};
    const QByteArray arvore = leitor.objeto(LeitorPdf::referencia(leitor.objeto(r.captured(1).toInt()), "/Pages"));
    const QByteArray filhos = arvore.mid(arvore.indexOf("/Kids"));
    static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
    static const QRegularExpression caixa(QStringLiteral("/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
    static const QRegularExpression fonte(QStringLiteral("/(\\w+)\\s+(\\d+)\\s+0\\s+R"));
    static const QRegularExpression passo(QStringLiteral("/(\\w+)\\s+[-\\d.]+\\s+Tf|<([0-9A-Fa-f]*)>\\s*Tj"));
    QHash<int, QHash<quint16, QString>> mapas; // by the font's object
    QList<PaginaPdf> paginas;
    // Only the root's own /Kids are read, in their order, up to the first ']'.
    for (auto it = ref.globalMatch(QString::fromLatin1(filhos.left(filhos.indexOf(']')))); it.hasNext();) {
        const QByteArray pagina = leitor.objeto(it.next().captured(1).toInt());
        PaginaPdf p;
        const QRegularExpressionMatch c = caixa.match(QString::fromLatin1(pagina));
        if (c.hasMatch())
            p.tamanho = QSizeF(c.captured(3).toDouble() - c.captured(1).toDouble(), c.captured(4).toDouble() - c.captured(2).toDouble());
        // The page's fonts by their names in its content.
        QHash<QString, int> fontes;
        // The resources are found only through an indirect reference; an inline dictionary yields
        // no fonts.
        const QByteArray recursos = leitor.objeto(LeitorPdf::referencia(pagina, "/Resources"));
        const QByteArray dicFontes = recursos.mid(recursos.indexOf("/Font"));
        // Reads entries such as "/F1 5 0 R" up to the first ">>" after /Font.
        for (auto f = fonte.globalMatch(QString::fromLatin1(dicFontes.left(dicFontes.indexOf(">>")))); f.hasNext();) {
            const QRegularExpressionMatch m = f.next();
            const int objeto = m.captured(2).toInt();
            fontes.insert(m.captured(1), objeto);
            // The map is built once per font object and shared by all pages using it.
            if (!mapas.contains(objeto))
                mapas.insert(objeto, mapaDaFonte(leitor.fluxo(LeitorPdf::referencia(leitor.objeto(objeto), "/ToUnicode"))));
        }
        const QString conteudo = QString::fromLatin1(leitor.fluxo(LeitorPdf::referencia(pagina, "/Contents")));
        const QHash<quint16, QString> *mapa = nullptr;
        for (auto t = passo.globalMatch(conteudo); t.hasNext();) {
            const QRegularExpressionMatch m = t.next();
            if (!m.captured(1).isEmpty()) {
                const auto f = mapas.constFind(fontes.value(m.captured(1), -1));
                // A font not found leaves no map, so its strings add nothing until the next Tf.
                mapa = f == mapas.cend() ? nullptr : &*f;
                continue;
            }
            const QString codigos = m.captured(2);
            // Codes are four hex digits each; a code missing from the map adds an empty string.
            for (qsizetype i = 0; mapa && i + 4 <= codigos.size(); i += 4) p.texto += mapa->value(codigos.mid(i, 4).toUShort(nullptr, 16));
        }
        // All whitespace is dropped from the page text, including spaces that came from the map.
        p.texto.remove(QRegularExpression(QStringLiteral("\\s")));
        paginas << p;
    }
    return paginas;
}

} // namespace kova::test
