/*
 * Turns a report template's text into a ReportTemplate and formats values for its placeholders.
 * Lines are split into bracketed sections ("[kind arg]"). A first pass reads the settings sections
 * ([report], [source], [order], [formulas], [parameters]). A second pass compiles the HTML
 * sections into literal pieces and {{...}} placeholders, checked against the formula and parameter
 * names the first pass declared. Every failure records a numbered message through Err() and
 * returns false; parse writes its output only once the whole text has passed.
 */
#include "ReportTemplate.h"

#include "Dates.h"

#include "Failure.h"
#include "Money.h"
#include "RegularFile.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kova {

namespace {

// Records error 20525 naming the template and line, and always returns false, so each caller can
// end with return syntaxError(...).
bool syntaxError(const QString &name, int line, const QString &what)
{
    Err().set(QString::fromLatin1(kFailureSource), 20525,
              QStringLiteral("Erro no modelo de relatório '%1', linha %2: %3").arg(name).arg(line).arg(what));
    return false;
}

// Compiled once; anchored, so the whole string must be an identifier, e.g. "total_2" matches and
// "2total" or "a b" do not.
const QRegularExpression &identifier()
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re;
}

// Where a section may use which placeholders.
enum class Place { PageBand, Header, Detail, Footer };

// Splits section text into literal pieces and placeholders "{{...}}".
bool compileSection(const QString &text, Place place, const ReportTemplate &t, int firstLine, ReportSection *out)
{
    // Lazy, so each match ends at the first "}}", and blanks inside the braces are left out of the
    // capture: "{{ =total | money }}" captures "=total | money".
    static const QRegularExpression ph(QStringLiteral("\\{\\{\\s*(.*?)\\s*\\}\\}"));
    // Either "sum" and a column, or an optional prefix (=, ? or #) and a name, then optionally "|"
    // and a lowercase format with an optional ":digits", e.g. "sum valor | money" gives sum, col
    // "valor", fmt "money".
    static const QRegularExpression body(QStringLiteral(
        "^(?:(?<sum>sum)\\s+(?<col>[A-Za-z_][A-Za-z0-9_]*)|(?<pre>[=?#]?)(?<name>[A-Za-z_][A-Za-z0-9_]*))"
        "(?:\\s*\\|\\s*(?<fmt>[a-z]+(?::[0-9]+)?))?$"));
    out->clear();
    qsizetype pos = 0;
    auto it = ph.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        // The placeholder's line: the section's first body line plus the newlines before the
        // match, so errors point at the line within the file.
        const int line = firstLine + int(text.left(m.capturedStart()).count(u'\n'));
        // Literal text between the previous placeholder and this one becomes a Text piece;
        // adjacent placeholders add none.
        if (m.capturedStart() > pos) out->append({ReportPiece::Text, text.mid(pos, m.capturedStart() - pos), {}});
        pos = m.capturedEnd();
        const QString inner = m.captured(1);
        const auto b = body.match(inner);
        if (!b.hasMatch()) return syntaxError(t.name, line, QStringLiteral("marcador inválido {{%1}}").arg(inner));
        ReportPiece p;
        p.format = b.captured(QStringLiteral("fmt"));
        // A placeholder without "|format" is shown as plain text.
        if (p.format.isEmpty()) p.format = QStringLiteral("text");
        if (!isReportFormat(p.format))
            return syntaxError(t.name, line, QStringLiteral("formato desconhecido '%1'").arg(p.format));
        // A total keeps its column in text and is accepted only in a group or report footer;
        // continue skips the prefix handling below.
        if (!b.captured(QStringLiteral("sum")).isEmpty()) {
            p.kind = ReportPiece::Sum;
            p.text = b.captured(QStringLiteral("col"));
            if (place != Place::Footer)
                return syntaxError(t.name, line, QStringLiteral("totais só em rodapé de grupo ou do relatório"));
            out->append(p);
            continue;
        }
        const QString pre = b.captured(QStringLiteral("pre"));
        p.text = b.captured(QStringLiteral("name"));
        // The prefix picks the kind; a formula or parameter name must already be declared, which
        // is why settings are read in the first pass.
        if (pre == QLatin1String("=")) {
            p.kind = ReportPiece::Formula;
            if (!t.declaresFormula(p.text))
                return syntaxError(t.name, line, QStringLiteral("fórmula '%1' não declarada em [formulas]").arg(p.text));
        } else if (pre == QLatin1String("?")) {
            p.kind = ReportPiece::Parameter;
            if (!t.declaresParameter(p.text))
                return syntaxError(t.name, line, QStringLiteral("parâmetro '%1' não declarado em [parameters]").arg(p.text));
        } else if (pre == QLatin1String("#")) {
            // Special names are matched in any case, so "#PAGE" and "#page" are the same.
            const QString s = p.text.toLower();
            if (s == QLatin1String("page") || s == QLatin1String("pages")) {
                if (place != Place::PageBand)
                    return syntaxError(t.name, line, QStringLiteral("número de página só no cabeçalho ou rodapé de página"));
                p.kind = s == QLatin1String("page") ? ReportPiece::Page : ReportPiece::Pages;
            } else if (s == QLatin1String("date")) {
                p.kind = ReportPiece::Date;
            } else if (s == QLatin1String("time")) {
                p.kind = ReportPiece::Time;
            } else if (s == QLatin1String("title")) {
                p.kind = ReportPiece::Title;
            } else if (s == QLatin1String("count")) {
                if (place != Place::Footer)
                    return syntaxError(t.name, line, QStringLiteral("totais só em rodapé de grupo ou do relatório"));
                p.kind = ReportPiece::Count;
            } else {
                return syntaxError(t.name, line, QStringLiteral("marcador especial desconhecido '#%1'").arg(p.text));
            }
        } else {
            // A bare name is a field of the current record; it is refused in page headers and
            // footers.
            p.kind = ReportPiece::Field;
            if (place == Place::PageBand)
                return syntaxError(t.name, line, QStringLiteral("campo '%1' no cabeçalho ou rodapé de página").arg(p.text));
        }
        out->append(p);
    }
    // Text after the last placeholder, or the whole section when it has none.
    if (pos < text.size()) out->append({ReportPiece::Text, text.mid(pos), {}});
    return true;
}

// Four numbers in mm, each from 0 to 100, separated by any run of blanks; anything else fails
// without touching *m.
bool readMarginsMm(const QString &value, QMarginsF *m)
{
    const QStringList parts = value.simplified().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4) return false;
    qreal v[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        v[i] = parts[i].toDouble(&ok);
        if (!ok || v[i] < 0 || v[i] > 100) return false;
    }
    // Written top right bottom left, as in CSS.
    *m = QMarginsF(v[3], v[0], v[1], v[2]);
    return true;
}

} // namespace

// Case-insensitive, so a placeholder "{{=Total}}" finds a formula declared as "total".
bool ReportTemplate::declaresFormula(const QString &name) const
{
    for (const auto &f : formulas)
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

bool ReportTemplate::declaresParameter(const QString &name) const
{
    for (const auto &p : parameters)
        if (p.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Each column summed anywhere, once (compared in any case, first spelling kept), the report
// footer's first and then each group footer's in group order.
QStringList ReportTemplate::summedColumns() const
{
    QStringList out;
    auto scan = [&out](const ReportSection &s) {
        for (const auto &p : s)
            if (p.kind == ReportPiece::Sum && !out.contains(p.text, Qt::CaseInsensitive)) out << p.text;
    };
    scan(reportFooter);
    for (const auto &g : groups) scan(g.footer);
    return out;
}

QString ReportTemplate::sumOutOfRangeText() const
{
    // The title defaults to the file's name in parse, so name shows only when the template sets an
    // empty title.
    return QStringLiteral("Soma dos valores do relatório '%1' fora da faixa de valores aceita.").arg(title.isEmpty() ? name : title);
}

bool ReportTemplate::load(const QString &path, ReportTemplate *out)
{
    // A template is a few pages of text: read only as a regular file of at most this size (a pipe
    // in its place would hold the program in the opening, a device be read without end).
    constexpr qint64 kTemplateBytes = qint64(4) * 1024 * 1024;
    QByteArray bytes;
    // A missing file gets its own error, 20507, with the path in native separators.
    if (!QFileInfo::exists(path)) {
        Err().set(QString::fromLatin1(kFailureSource), 20507,
                  QStringLiteral("Modelo de relatório não encontrado: '%1'.").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    if (!readRegularFile(path, kTemplateBytes, &bytes)) return false;
    // Decoded as UTF-8; errors name the file without its directory.
    return parse(QString::fromUtf8(bytes), QFileInfo(path).fileName(), out);
}

bool ReportTemplate::parse(const QString &text, const QString &name, ReportTemplate *out)
{
    ReportTemplate t;
    t.name = name;
    t.title = name;
    // A section header: a lowercase kind with hyphens and an optional identifier, trailing blanks
    // allowed but no leading ones, e.g. "[group-footer cliente]".
    static const QRegularExpression header(QStringLiteral("^\\[([a-z-]+)(?:\\s+([A-Za-z_][A-Za-z0-9_]*))?\\]\\s*$"));

    struct Raw {
        QString kind, arg, text;
        int line = 0;
    };
    QList<Raw> sections;
    // CRLF becomes LF before splitting, so a body carries no '\r' from Windows line ends.
    const QStringList lines = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const QString &l = lines[i];
        // A line whose trimmed text starts with "##" is dropped everywhere, inside HTML sections
        // as well.
        if (l.trimmed().startsWith(QLatin1String("##"))) continue;
        const auto m = header.match(l);
        if (m.hasMatch()) {
            // i + 2 is the 1-based number of the line after the header, so body line k is at
            // s.line + k.
            sections.append({m.captured(1), m.captured(2), {}, i + 2});
            continue;
        }
        if (sections.isEmpty()) {
            if (l.trimmed().isEmpty()) continue;
            // Only blank or "##" lines may come before the first header.
            return syntaxError(name, i + 1, QStringLiteral("texto antes da primeira seção"));
        }
        // Every body line gets its newline back, so a section's text ends in '\n' and its split
        // ends with an empty element, skipped as blank.
        sections.last().text += l + u'\n';
    }

    bool hasSource = false, hasDetail = false;
    // Settings first: the HTML sections are checked against the declared names.
    for (const Raw &s : sections) {
        const QStringList body = s.text.split(u'\n');
        if (s.kind == QLatin1String("report")) {
            for (int i = 0; i < body.size(); ++i) {
                const QString l = body[i].trimmed();
                if (l.isEmpty()) continue;
                const int eq = int(l.indexOf(u'='));
                // eq <= 0 covers both a line without '=' and an empty key.
                if (eq <= 0) return syntaxError(name, s.line + i, QStringLiteral("esperado 'chave = valor'"));
                const QString key = l.left(eq).trimmed().toLower();
                const QString value = l.mid(eq + 1).trimmed();
                if (key == QLatin1String("title")) {
                    t.title = value;
                } else if (key == QLatin1String("page")) {
                    // Words in any order and case, e.g. "A4 landscape"; a later size or
                    // orientation overrides an earlier one.
                    const QStringList v = value.toLower().split(u' ', Qt::SkipEmptyParts);
                    for (const QString &w : v) {
                        if (w == QLatin1String("a4")) t.pageSize = QPageSize::A4;
                        else if (w == QLatin1String("a3")) t.pageSize = QPageSize::A3;
                        else if (w == QLatin1String("letter")) t.pageSize = QPageSize::Letter;
                        else if (w == QLatin1String("legal")) t.pageSize = QPageSize::Legal;
                        else if (w == QLatin1String("portrait")) t.orientation = QPageLayout::Portrait;
                        else if (w == QLatin1String("landscape")) t.orientation = QPageLayout::Landscape;
                        else return syntaxError(name, s.line + i, QStringLiteral("página desconhecida '%1'").arg(w));
                    }
                } else if (key == QLatin1String("margins")) {
                    if (!readMarginsMm(value, &t.marginsMm))
                        return syntaxError(name, s.line + i, QStringLiteral("margens: quatro números em mm"));
                } else if (key == QLatin1String("font")) {
                    // The last space splits family from size: "DejaVu Sans 9.5" gives family
                    // "DejaVu Sans" and size 9.5; a value without a space (sp < 0) or starting
                    // with one fails.
                    const int sp = int(value.lastIndexOf(u' '));
                    bool ok = false;
                    const qreal size = sp > 0 ? value.mid(sp + 1).toDouble(&ok) : 0;
                    if (!ok || size <= 0) return syntaxError(name, s.line + i, QStringLiteral("fonte: nome e tamanho"));
                    t.fontFamily = value.left(sp).trimmed();
                    t.fontSize = size;
                } else {
                    return syntaxError(name, s.line + i, QStringLiteral("chave desconhecida '%1'").arg(key));
                }
            }
        } else if (s.kind == QLatin1String("source")) {
            // Trailing semicolons are dropped; the only check is that the text begins with SELECT,
            // in any case.
            QString sql = s.text.trimmed();
            while (sql.endsWith(u';')) sql.chop(1);
            if (!sql.startsWith(QLatin1String("SELECT"), Qt::CaseInsensitive))
                return syntaxError(name, s.line, QStringLiteral("a consulta deve ser um único SELECT"));
            t.source = sql;
            hasSource = true;
        } else if (s.kind == QLatin1String("order")) {
            // Comma-separated items, each "column" or "column DESC" (any case); stored as "column"
            // or "column DESC", e.g. " data  desc" becomes "data DESC".
            for (const QString &item : s.text.simplified().split(u',', Qt::SkipEmptyParts)) {
                const QStringList w = item.simplified().split(u' ');
                const bool desc = w.size() == 2 && w[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0;
                if (w.size() > 2 || (w.size() == 2 && !desc) || !identifier().match(w[0]).hasMatch())
                    return syntaxError(name, s.line, QStringLiteral("ordem inválida '%1'").arg(item.simplified()));
                t.order << (desc ? w[0] + QStringLiteral(" DESC") : w[0]);
            }
        } else if (s.kind == QLatin1String("formulas")) {
            // "name = expression" or a bare name, which is declared with an empty expression.
            for (int i = 0; i < body.size(); ++i) {
                const QString l = body[i].trimmed();
                if (l.isEmpty()) continue;
                const int eq = int(l.indexOf(u'='));
                const QString n = (eq < 0 ? l : l.left(eq)).trimmed();
                if (!identifier().match(n).hasMatch())
                    return syntaxError(name, s.line + i, QStringLiteral("nome de fórmula inválido '%1'").arg(n));
                t.formulas.append({n, eq < 0 ? QString() : l.mid(eq + 1).trimmed()});
            }
        } else if (s.kind == QLatin1String("parameters")) {
            for (int i = 0; i < body.size(); ++i) {
                const QString n = body[i].trimmed();
                if (n.isEmpty()) continue;
                if (!identifier().match(n).hasMatch())
                    return syntaxError(name, s.line + i, QStringLiteral("nome de parâmetro inválido '%1'").arg(n));
                t.parameters << n;
            }
        }
    }
    // Second pass: HTML sections compiled; settings kinds were handled above, and unknown kinds,
    // passed over by the first pass, fail here.
    for (const Raw &s : sections) {
        ReportSection compiled;
        auto compile = [&](Place place) { return compileSection(s.text, place, t, s.line, &compiled); };
        if (s.kind == QLatin1String("report") || s.kind == QLatin1String("source") || s.kind == QLatin1String("order") ||
            s.kind == QLatin1String("formulas") || s.kind == QLatin1String("parameters")) {
            continue;
        } else if (s.kind == QLatin1String("page-header") || s.kind == QLatin1String("page-footer")) {
            if (!compile(Place::PageBand)) return false;
            (s.kind == QLatin1String("page-header") ? t.pageHeader : t.pageFooter) = compiled;
        } else if (s.kind == QLatin1String("report-header")) {
            if (!compile(Place::Header)) return false;
            t.reportHeader = compiled;
        } else if (s.kind == QLatin1String("detail")) {
            if (!compile(Place::Detail)) return false;
            t.detail = compiled;
            hasDetail = true;
        } else if (s.kind == QLatin1String("report-footer")) {
            if (!compile(Place::Footer)) return false;
            t.reportFooter = compiled;
        } else if (s.kind == QLatin1String("group-header") || s.kind == QLatin1String("group-footer")) {
            // s.line - 1 is the header's own line.
            if (s.arg.isEmpty()) return syntaxError(name, s.line - 1, QStringLiteral("grupo sem coluna"));
            const bool isHeader = s.kind == QLatin1String("group-header");
            if (!compile(isHeader ? Place::Header : Place::Footer)) return false;
            // A group's header and footer share one entry, matched by column in any case and
            // created where its first section appears, which fixes group order; a repeated section
            // replaces the earlier one.
            auto g = std::find_if(t.groups.begin(), t.groups.end(),
                                  [&](const ReportGroup &x) { return x.column.compare(s.arg, Qt::CaseInsensitive) == 0; });
            if (g == t.groups.end()) {
                t.groups.append({s.arg, {}, {}});
                g = t.groups.end() - 1;
            }
            (isHeader ? g->header : g->footer) = compiled;
        } else {
            return syntaxError(name, s.line - 1, QStringLiteral("seção desconhecida [%1]").arg(s.kind));
        }
    }
    if (!hasSource) return syntaxError(name, 1, QStringLiteral("falta a seção [source]"));
    if (!hasDetail) return syntaxError(name, 1, QStringLiteral("falta a seção [detail]"));
    *out = t;
    return true;
}

bool isReportFormat(const QString &format)
{
    // "number:" takes exactly one digit of decimals, although the placeholder grammar admits more.
    static const QRegularExpression re(QStringLiteral("^(text|money|amount|int|percent|date|period|upper|number:[0-9])$"));
    return re.match(format).hasMatch();
}

QString formatReportValue(const QVariant &value, const QString &format)
{
    // Null, invalid and values whose text is empty all count as empty.
    const bool empty = value.isNull() || !value.isValid() || value.toString().isEmpty();
    // money is formatted even for an empty value, unlike amount, which gives empty text for one.
    if (format == QLatin1String("money")) return Money::fromVariant(value).format(2, true);
    if (empty) return QString();
    if (format == QLatin1String("amount")) return Money::fromVariant(value).format(2, true);
    if (format == QLatin1String("int")) return QString::number(value.toLongLong());
    if (format == QLatin1String("percent")) return formatPercent(static_cast<long double>(value.toDouble()));
    if (format.startsWith(QLatin1String("number:")))
        return formatNumber(static_cast<long double>(value.toDouble()), format.mid(7).toInt(), true);
    if (format == QLatin1String("date")) {
        // A value storedDateToScreen cannot convert is shown as written.
        const QString s = storedDateToScreen(value);
        return s.isEmpty() ? value.toString() : s;
    }
    if (format == QLatin1String("period")) {
        const QString s = periodToScreen(value.toString());
        // An unrecognised period is shown trimmed.
        return s.isEmpty() ? value.toString().trimmed() : s;
    }
    if (format == QLatin1String("upper")) return value.toString().toUpper();
    return value.toString();
}

// Records the error and always returns false, as syntaxError does, for use in a return statement.
bool reportError(qint64 number, const QString &text)
{
    Err().set(QString::fromLatin1(kFailureSource), number, text);
    return false;
}

} // namespace kova
