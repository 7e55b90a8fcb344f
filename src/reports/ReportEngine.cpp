/*
 * Fills a report template with the rows of its query, producing a ReportDocument either all at
 * once (fill) or in slices for a preview (read, with a ReportFeed). open loads the template and
 * seeds its default formulas, select, setFormula and setParameter add to them, and startReading
 * builds, binds and runs the query. ReportFill walks the rows, emitting the report header, group
 * footers and headers, detail bands and the report footer, while Filler turns each section's
 * pieces into HTML from the current row and the totals of a Scope. Reading keeps the query,
 * document and fill alive between slices until endReading.
 */
#include "ReportEngine.h"

#include "Database.h"
#include "Environment.h"
#include "Failure.h"
#include "Money.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <limits>
#include <memory>

namespace kova {

namespace {

// Sum of a column over a group or the whole report: exact for integers (money), long double
// as soon as a real value appears.
struct Total {
    qint64 whole = 0;
    long double real = 0;
    bool isReal = false;
    bool overflow = false; // an exact sum left the range of the integers (money)
    void add(const QVariant &v)
    {
        // Null and invalid values are skipped, so they neither add to the sum nor change its kind.
        if (v.isNull() || !v.isValid()) return;
        const int type = v.typeId();
        // Integer values stay exact only while no real has been seen; after one has, integers too
        // are added as reals.
        if (!isReal && (type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::ULongLong ||
                        type == QMetaType::UInt)) {
            // overflow sticks once set. It is raised when the qint64 addition wraps, and also when
            // the sum falls outside what Money accepts as a raw amount.
            overflow = overflow || __builtin_add_overflow(whole, v.toLongLong(), &whole) ||
                       !Money::fromRaw(whole).isValid();
            return;
        }
        // The switch to reals carries the integer sum so far; for example, 150 and then 2.5 gives
        // 152.5.
        if (!isReal) {
            isReal = true;
            real = static_cast<long double>(whole);
        }
        real += static_cast<long double>(v.toDouble());
    }
    QVariant value() const
    {
        // The result's type follows the sum's kind: qlonglong for an all-integer sum, double
        // otherwise.
        return isReal ? QVariant(static_cast<double>(real)) : QVariant(static_cast<qlonglong>(whole));
    }
};

// Row count and column sums of one group level, or of the whole report, since the scope's last
// reset.
struct Scope {
    int count = 0;
    QMap<QString, Total> sums; // by lower-case column name
    void reset(const QStringList &columns)
    {
        count = 0;
        sums.clear();
        // Every scope gets the same keys in QMap's sorted order; row relies on this when it pairs
        // each scope's sums with m_sumIndex by position.
        for (const QString &c : columns) sums.insert(c.toLower(), Total{});
    }
};

// Turns a template section into HTML. The caller sets values, columns and scope before each
// resolve, because the same Filler serves every band.
class Filler {
public:
    Filler(const ReportTemplate &t, const QMap<QString, QString> &formulas, const QMap<QString, QVariant> &parameters)
        : m_t(t), m_formulas(formulas), m_parameters(parameters)
    {
    }

    // A null pointer means there is no row, so fields are formatted from an invalid QVariant.
    const QList<QVariant> *values = nullptr; // the row whose fields are shown
    // Filled by ReportFill::begin from the query's record.
    QHash<QString, int> columns;             // lower-case name -> index
    const Scope *scope = nullptr;

    QString resolve(const ReportSection &section)
    {
        // Each section's field columns are looked up once, not once a row.
        auto known = m_columnsOf.find(&section);
        // The column cache is keyed by the section's address, so it holds only while the
        // template's sections stay where they are. An index of -1 marks a piece that is not a
        // field, or a field whose column the query lacks.
        if (known == m_columnsOf.end()) {
            QList<int> indexes;
            for (const ReportPiece &p : section) indexes << (p.kind == ReportPiece::Field ? columns.value(p.text.toLower(), -1) : -1);
            known = m_columnsOf.insert(&section, indexes);
        }
        const QList<int> &indexes = *known;
        QString out;
        // The buffer is sized from this section's last output plus 16, or 256 the first time, so
        // repeated detail rows seldom reallocate.
        out.reserve(m_lastSize.value(&section, 256));
        for (qsizetype i = 0; i < section.size(); ++i) {
            const ReportPiece &p = section[i];
            switch (p.kind) {
            case ReportPiece::Text: out += p.text; break;
            case ReportPiece::Field:
                // Field, formula, parameter and sum values are HTML-escaped, while Text pieces are
                // the template's own HTML and go in as written.
                out += formatReportValue(values && indexes[i] >= 0 ? values->value(indexes[i]) : QVariant(), p.format)
                           .toHtmlEscaped();
                break;
            case ReportPiece::Formula: out += formatReportValue(formula(p.text), p.format).toHtmlEscaped(); break;
            case ReportPiece::Parameter: out += formatReportValue(parameter(p.text), p.format).toHtmlEscaped(); break;
            // Page tokens stay unresolved here; they are replaced for each page when the document
            // is painted.
            case ReportPiece::Page: out += kPageToken; break;
            case ReportPiece::Pages: out += kPagesToken; break;
            // today() and now() are read on each resolve, so bands resolved at different moments
            // can show different times.
            case ReportPiece::Date: out += today().toString(QStringLiteral("dd/MM/yyyy")); break;
            case ReportPiece::Time: out += now().toString(QStringLiteral("HH:mm")); break;
            case ReportPiece::Title: out += m_t.title.toHtmlEscaped(); break;
            case ReportPiece::Sum:
                out += formatReportValue(scope ? scope->sums.value(p.text.toLower()).value() : QVariant(), p.format)
                           .toHtmlEscaped();
                break;
            // Without a scope, a Sum formats an invalid value and a Count prints 0.
            case ReportPiece::Count: out += QString::number(scope ? scope->count : 0); break;
            }
        }
        m_lastSize[&section] = out.size() + 16;
        return out;
    }

private:
    // Names match case-insensitively with a linear scan; an unknown name gives an invalid
    // QVariant.
    QVariant formula(const QString &name) const
    {
        for (auto it = m_formulas.cbegin(); it != m_formulas.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
        return {};
    }
    QVariant parameter(const QString &name) const
    {
        for (auto it = m_parameters.cbegin(); it != m_parameters.cend(); ++it)
            if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
        return {};
    }

    const ReportTemplate &m_t;
    const QMap<QString, QString> &m_formulas;
    const QMap<QString, QVariant> &m_parameters;
    QHash<const ReportSection *, QList<int>> m_columnsOf;
    QHash<const ReportSection *, qsizetype> m_lastSize;
};

// Every field named by a section, to check them against the query's columns.
void collectFields(const ReportSection &s, QStringList *out)
{
    // Sum pieces are included because their column must also come from the query; duplicates are
    // dropped regardless of case.
    for (const ReportPiece &p : s)
        if ((p.kind == ReportPiece::Field || p.kind == ReportPiece::Sum) && !out->contains(p.text, Qt::CaseInsensitive))
            *out << p.text;
}

} // namespace

ReportEngine::ReportEngine(const QSqlDatabase &db) : m_db(db) {}

// Opening clears the previous template's selection, formulas and parameters, then seeds formulas
// with the new template's defaults only when loading succeeded.
bool ReportEngine::open(const QString &templatePath)
{
    m_open = ReportTemplate::load(templatePath, &m_template);
    m_selection.clear();
    m_formulas.clear();
    m_parameters.clear();
    if (m_open)
        for (const auto &f : m_template.formulas) m_formulas.insert(f.first, f.second);
    return m_open;
}

bool ReportEngine::select(const QString &column, const QVariant &value)
{
    // A column for which withIdentifiers gives an empty result is refused before it is stored,
    // since startReading puts the column into the SQL text.
    if (withIdentifiers(QStringLiteral("{0}"), {column}).isEmpty()) return false;
    m_selection.append({column, value});
    return true;
}

bool ReportEngine::setFormula(const QString &name, const QString &value)
{
    // The value is stored under the template's own spelling of the name, so later case-insensitive
    // lookups find a single entry.
    for (const auto &f : m_template.formulas) {
        if (f.first.compare(name, Qt::CaseInsensitive) == 0) {
            m_formulas.insert(f.first, value);
            return true;
        }
    }
    return reportError(20515, QStringLiteral("O relatório '%1' não tem a fórmula '%2'.").arg(m_template.name, name));
}

bool ReportEngine::setParameter(const QString &name, const QVariant &value)
{
    for (const QString &p : m_template.parameters) {
        if (p.compare(name, Qt::CaseInsensitive) == 0) {
            // The key is the template's spelling, which the exact contains check in startReading
            // needs.
            m_parameters.insert(p, value);
            return true;
        }
    }
    return reportError(20553, QStringLiteral("O relatório '%1' não tem o parâmetro '%2'.").arg(m_template.name, name));
}

bool ReportEngine::startReading(QSqlQuery &q)
{
    const ReportTemplate &t = m_template;
    if (!m_open) {
        reportError(20507, QStringLiteral("Nenhum modelo de relatório aberto."));
        return false;
    }
    // Every declared parameter must have been set. Formulas need not be, because open seeded them
    // with defaults.
    for (const QString &p : t.parameters) {
        if (!m_parameters.contains(p)) {
            reportError(20553, QStringLiteral("Parâmetro '%1' não informado para o relatório '%2'.").arg(p, t.name));
            return false;
        }
    }

    // The template's query, filtered by the selection and ordered; every value is bound.
    QString sql = QStringLiteral("SELECT * FROM (") + t.source + QStringLiteral(") AS kova_relatorio");
    QStringList where;
    for (int i = 0; i < m_selection.size(); ++i)
        where << withIdentifiers(QStringLiteral("{0} = :kova_selecao%1").arg(i), {m_selection[i].first});
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    if (!t.order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + t.order.join(QStringLiteral(", "));

    q = QSqlQuery(m_db);
    // Rows are read once, in order, so the driver need not keep the rows already passed.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        Db::setFailure(q.lastError(), q.driver());
        return false;
    }
    // The lookbehind skips "::" casts and names glued to other identifiers; for example, neither
    // "x::int" nor "a:b" yields a placeholder.
    static const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9_:]):([A-Za-z_][A-Za-z0-9_]*)"));
    auto it = named.globalMatch(t.source);
    QStringList bound;
    while (it.hasNext()) {
        const QString n = it.next().captured(1);
        // Each name is bound once, even when the source uses it several times.
        if (bound.contains(n)) continue;
        bound << n;
        QVariant v;
        bool found = false;
        // A formula wins over a parameter of the same name. A name that neither defines fails the
        // run before the query executes.
        for (auto f = m_formulas.cbegin(); !found && f != m_formulas.cend(); ++f)
            if (f.key().compare(n, Qt::CaseInsensitive) == 0) v = f.value(), found = true;
        for (auto p = m_parameters.cbegin(); !found && p != m_parameters.cend(); ++p)
            if (p.key().compare(n, Qt::CaseInsensitive) == 0) v = p.value(), found = true;
        if (!found) {
            reportError(20515, QStringLiteral("A consulta do relatório '%1' usa ':%2', que não é fórmula nem parâmetro.")
                                   .arg(t.name, n));
            return false;
        }
        q.bindValue(u':' + n, v);
    }
    for (int i = 0; i < m_selection.size(); ++i)
        q.bindValue(QStringLiteral(":kova_selecao%1").arg(i), m_selection[i].second);
    if (!q.exec()) {
        Db::setFailure(q.lastError(), q.driver());
        return false;
    }

    return true;
}

// The rows of a report read into its bands, a few at a time when asked: the report header with
// the first row, group headers and footers as the groups' values change, a detail band a row,
// and the report footer after the last.
class ReportFill {
public:
    // More: rows remain. Done: the report footer is in. Failed: Err() is filled.
    enum class Step { More, Done, Failed };

    ReportFill(const ReportTemplate &t, const QMap<QString, QString> &formulas, const QMap<QString, QVariant> &parameters,
               QSqlQuery &query)
        : m_t(t), m_q(query), m_filler(t, formulas, parameters)
    {
    }

    // Checks the query's columns against the template and fills the document's settings and
    // page bands; false (Err() filled) when a field is missing.
    bool begin(ReportDocument *doc)
    {
        m_doc = doc;
        const QSqlRecord rec = m_q.record();
        // m_width sets how many values each row copies from the query.
        m_width = rec.count();
        for (int i = 0; i < rec.count(); ++i) m_filler.columns.insert(rec.fieldName(i).toLower(), i);
        QStringList fields;
        collectFields(m_t.reportHeader, &fields);
        collectFields(m_t.detail, &fields);
        collectFields(m_t.reportFooter, &fields);
        // A group's own column must also come from the query, since its value starts and ends the
        // groups.
        for (const ReportGroup &g : m_t.groups) {
            fields << g.column;
            collectFields(g.header, &fields);
            collectFields(g.footer, &fields);
        }
        for (const QString &f : fields) {
            if (!m_filler.columns.contains(f.toLower()))
                return reportError(20515,
                                   QStringLiteral("O relatório '%1' usa o campo '%2', que a consulta não traz.").arg(m_t.name, f));
        }
        m_summed = m_t.summedColumns();
        m_levels = int(m_t.groups.size());
        m_scopes = QList<Scope>(m_levels + 1); // one per group level, the last the whole report
        for (Scope &s : m_scopes) s.reset(m_summed);
        // Each group column was checked against the map above, so value() finds a real index here.
        for (const ReportGroup &g : m_t.groups) m_groupIndex << m_filler.columns.value(g.column.toLower());
        // m_sumIndex follows the key order of scope 0's sums, the same order in which row walks
        // every scope's sums.
        for (auto sIt = m_scopes[0].sums.cbegin(); sIt != m_scopes[0].sums.cend(); ++sIt)
            m_sumIndex << m_filler.columns.value(sIt.key());

        doc->name = m_t.name;
        doc->title = m_t.title;
        doc->pageLayout = QPageLayout(QPageSize(m_t.pageSize), m_t.orientation, m_t.marginsMm, QPageLayout::Millimeter);
        doc->font = QFont(m_t.fontFamily);
        doc->font.setPointSizeF(m_t.fontSize);
        // Page bands are resolved with the whole-report scope and no row yet (values is still
        // null), so any fields in them print empty.
        m_filler.scope = &m_scopes[m_levels];
        doc->pageHeaderHtml = m_filler.resolve(m_t.pageHeader);
        doc->pageFooterHtml = m_filler.resolve(m_t.pageFooter);
        return true;
    }

    // Reads up to `rows` rows (stopping early once `until` has passed, when given), adding their
    // bands to the document; the bands added are also appended to `added` when given.
    Step step(int rows, const QElapsedTimer *clock = nullptr, qint64 untilMs = 0, QStringList *added = nullptr)
    {
        QStringList &body = m_doc->bodyBands;
        const qsizetype from = body.size();
        const auto give = [&] {
            if (added)
                for (qsizetype i = from; i < body.size(); ++i) *added << body[i];
        };
        for (int n = 0; n < rows; ++n) {
            // The clock is read only every 32 rows and never before the first, so each slice reads
            // at least one row; with a 12 ms limit the checks fall at rows 32, 64 and so on.
            if (clock && n > 0 && (n & 31) == 0 && clock->elapsed() >= untilMs) break;
            // A false next() with a valid lastError is a read failure; without an error the rows
            // are exhausted and end closes the report.
            if (!m_q.next()) {
                if (m_q.lastError().isValid()) {
                    Db::setFailure(m_q.lastError(), m_q.driver());
                    return Step::Failed;
                }
                end();
                give();
                return Step::Done;
            }
            if (!row()) return Step::Failed;
        }
        // Reaching the row limit or the time limit both return More, with the bands added so far
        // handed over.
        give();
        return Step::More;
    }

private:
    bool row()
    {
        QStringList &body = m_doc->bodyBands;
        m_current.clear();
        for (int i = 0; i < m_width; ++i) m_current << m_q.value(i);
        m_keys.clear();
        // Group keys are compared as text, so two values that convert to the same string stay in
        // one group.
        for (int idx : m_groupIndex) m_keys << m_current.value(idx).toString();
        // changed is the outermost group level whose key differs from the previous row, and
        // m_levels means none changed. With groups (year, month), going from 2003/12 to 2004/01
        // gives 0: the month and then the year close, and the year and then the month open.
        int changed = 0;
        if (m_any) {
            changed = m_levels;
            for (int l = 0; l < m_levels; ++l)
                if (m_keys[l] != m_previousKeys[l]) {
                    changed = l;
                    break;
                }
            // Footers of the groups that ended with the previous row, with its values.
            m_filler.values = &m_previous;
            // Footers close from the innermost level outward, each using the previous row's values
            // and its level's totals before those are reset.
            for (int l = m_levels - 1; l >= changed; --l) {
                m_filler.scope = &m_scopes[l];
                body << m_filler.resolve(m_t.groups[l].footer);
            }
        } else {
            // The first row opens the report header with that row's values and the whole-report
            // scope.
            m_filler.values = &m_current;
            m_filler.scope = &m_scopes[m_levels];
            body << m_filler.resolve(m_t.reportHeader);
        }
        m_filler.values = &m_current;
        // Headers open from the outermost level inward. Each level's scope is reset first, so its
        // count and totals start at this row.
        for (int l = changed; l < m_levels; ++l) {
            m_scopes[l].reset(m_summed);
            m_filler.scope = &m_scopes[l];
            body << m_filler.resolve(m_t.groups[l].header);
        }
        m_filler.scope = &m_scopes[m_levels];
        // The detail band is resolved before this row is added to the totals, so a Sum or Count in
        // it leaves out the current row.
        body << m_filler.resolve(m_t.detail);
        // Every scope, the whole report's included, counts the row and adds its summed columns.
        for (Scope &s : m_scopes) {
            ++s.count;
            qsizetype k = 0;
            for (auto sIt = s.sums.begin(); sIt != s.sums.end(); ++sIt, ++k) {
                sIt->add(m_current.value(m_sumIndex[k]));
                // A total that leaves the range of the amounts is never printed: the report says
                // which one cannot be made.
                if (sIt->overflow) return reportError(6, m_t.sumOutOfRangeText());
            }
        }
        // Swapping avoids a copy; m_current and m_keys are cleared again at the next row.
        ++m_doc->rows;
        m_previous.swap(m_current);
        m_previousKeys.swap(m_keys);
        m_any = true;
        return true;
    }

    // With no rows at all, the report header still appears, with no row values. Otherwise the open
    // groups close from the innermost level, with the last row's values.
    void end()
    {
        QStringList &body = m_doc->bodyBands;
        if (m_any) {
            m_filler.values = &m_previous;
            for (int l = m_levels - 1; l >= 0; --l) {
                m_filler.scope = &m_scopes[l];
                body << m_filler.resolve(m_t.groups[l].footer);
            }
        } else {
            m_filler.values = nullptr;
            m_filler.scope = &m_scopes[m_levels];
            body << m_filler.resolve(m_t.reportHeader);
        }
        m_filler.scope = &m_scopes[m_levels];
        // The report footer always closes the body, with the whole report's totals.
        body << m_filler.resolve(m_t.reportFooter);
    }

    const ReportTemplate &m_t;
    QSqlQuery &m_q;
    Filler m_filler;
    ReportDocument *m_doc = nullptr;
    int m_width = 0, m_levels = 0;
    QStringList m_summed;
    QList<Scope> m_scopes;
    QList<int> m_groupIndex, m_sumIndex;
    QList<QVariant> m_current, m_previous;
    QStringList m_keys, m_previousKeys;
    bool m_any = false;
};

// Reads every row in one call: there is no clock and the row limit is INT_MAX, and the loop only
// repeats if even that limit returns More.
std::optional<ReportDocument> ReportEngine::fill()
{
    QSqlQuery q;
    if (!startReading(q)) return std::nullopt;
    ReportDocument doc;
    ReportFill f(m_template, m_formulas, m_parameters, q);
    if (!f.begin(&doc)) return std::nullopt;
    ReportFill::Step step;
    while ((step = f.step(std::numeric_limits<int>::max())) == ReportFill::Step::More) {
    }
    if (step == ReportFill::Step::Failed) return std::nullopt;
    return doc;
}

// The query, document and fill live together because the fill refers to the query and the feed to
// the fill. Members are destroyed in reverse order, so the fill goes before the query.
struct ReportEngine::Reading {
    QSqlQuery query;
    ReportDocument document;
    std::unique_ptr<ReportFill> fill;
};

// Defined here, where Reading is complete, so the unique_ptr can destroy it.
ReportEngine::~ReportEngine() = default;

const ReportDocument *ReportEngine::read(ReportFeed *feed)
{
    // The preview shows the first pages while the rest of the rows are read, a slice at a time
    // from its event loop.
    *feed = {};
    // A new read replaces any earlier one, destroying its query and document.
    m_reading = std::make_unique<Reading>();
    Reading &r = *m_reading;
    constexpr int kFirstRows = 400; // the rows of the first pages of a long report
    ReportFill::Step first = ReportFill::Step::Failed;
    if (startReading(r.query)) {
        r.fill = std::make_unique<ReportFill>(m_template, m_formulas, m_parameters, r.query);
        // A failure anywhere, whether starting the query, checking the fields or reading the first
        // rows, leaves first as Failed.
        if (r.fill->begin(&r.document)) first = r.fill->step(kFirstRows);
    }
    if (first == ReportFill::Step::Failed) {
        endReading();
        return nullptr;
    }
    // A report that ends within its first 400 rows leaves the feed empty, since the document is
    // already complete. Otherwise the feed captures the raw ReportFill pointer, which stays valid
    // only until endReading or the next read.
    if (first == ReportFill::Step::More) {
        *feed = [fill = r.fill.get()](QStringList *added, bool *finished) {
            constexpr qint64 kSliceMs = 12; // reading between two of the window's events
            QElapsedTimer clock;
            clock.start();
            // Each call has no row limit but stops after about 12 ms, handing the new bands to the
            // preview and reporting when the footer is in.
            const ReportFill::Step step = fill->step(std::numeric_limits<int>::max(), &clock, kSliceMs, added);
            *finished = step == ReportFill::Step::Done;
            return step != ReportFill::Step::Failed;
        };
    }
    return &r.document;
}

void ReportEngine::endReading() { m_reading.reset(); }

} // namespace kova
