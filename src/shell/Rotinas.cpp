/*
 * Routines shared by the windows. The message boxes build their text from the failure held in
 * Err(), so callers set it first. The key filters take a key code and return the code to type, or
 * 0 to refuse it. Converters turn typed amounts and dates to stored values and back. Two event
 * filters, parented to the widget they watch, select a box's text on entry and centre a window on
 * its first show. The rest fill and position combos, open documents, sum revenue and copy files.
 */
#include "Rotinas.h"

#include "ComboSearch.h"
#include "Database.h"
#include "Dates.h"
#include "Desktop.h"
#include "Environment.h"
#include "Failure.h"
#include "Keys.h"
#include "Messages.h"
#include "SqlSum.h"
#include "State.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QTableView>

#include <utility>

namespace kova {

namespace {

// Only changes an override cursor already set; with none, nothing happens.
void arrowCursor()
{
    // The boxes always show the arrow, even while an hourglass is up.
    if (QApplication::overrideCursor()) QApplication::changeOverrideCursor(Qt::ArrowCursor);
}

// Selects in the event's own turn, never later: a deferred selection would land after keys
// already typed and make the next ones replace them.
class SelecaoAoEntrar : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on the line edit itself, so watched is always the box. It returns false, so the
    // box still handles every event.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = static_cast<QLineEdit *>(watched);
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The keys given back to a box that was not left since it was entered (a window over
            // this one, a menu, another window or page took them) are no entry: it keeps its
            // caret and what was typed, and the next key follows.
            const auto *focus = static_cast<QFocusEvent *>(event);
            if (!(m_dentro && keysLent(*focus))) SelecionaTexto(box);
            m_dentro = true;
            // Remembers a click entry, so that the text is selected on release, after the press
            // has placed the caret.
            m_clique = focus->reason() == Qt::MouseFocusReason;
            break;
        }
        case QEvent::MouseButtonRelease:
            // exchange clears the flag on any release, so only the first release after a click
            // entry can select, and only when no text was dragged.
            if (std::exchange(m_clique, false) && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton &&
                !box->hasSelectedText())
                SelecionaTexto(box);
            break;
        case QEvent::FocusOut: {
            // Focus only lent away keeps m_dentro, so the return does not reselect.
            if (!keysLent(*static_cast<QFocusEvent *>(event))) m_dentro = false;
            m_clique = false;
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    // Focus came by mouse and its button has not yet been released.
    bool m_clique = false;
    bool m_dentro = false; // entered, and not left since (the keys at most lent away)
};
} // namespace

// --- Messages ----------------------------------------------------------------------------

QString textoErroPadrao(const QString &texto)
{
    // Reads the failure held now, so the caller sets Err() before calling.
    const Failure &f = Err();
    return texto + QStringLiteral("\nOrigem.: ") + f.source + QStringLiteral("\nNúmero.: ") +
           QString::number(f.number) + QStringLiteral("\nDescrição.: ") + f.description;
}

void MostraErro(const QString &texto)
{
    arrowCursor();
    msgBox(textoErroPadrao(texto), kTituloSistema, MsgIcon::Critical);
}

void MostraMensagem(const QString &texto)
{
    arrowCursor();
    msgBox(texto, kTituloSistema, MsgIcon::Information);
}

void MostraFalhaNumerada()
{
    // Unlike MostraErro, it leaves the cursor as it is.
    msgBox(QString::number(Err().number) + QStringLiteral(" - ") + Err().description, kTituloErro, MsgIcon::Critical);
}

void MostraFalhaDescricao(MsgIcon icone) { msgBox(Err().description, kTituloErro, icone); }

// --- Entry fields ------------------------------------------------------------------------

void SelecionaTexto(QLineEdit *controle)
{
    if (controle) controle->setSelection(0, int(controle->text().size()));
}

void SelecionaAoEntrar(QLineEdit *controle)
{
    // The filter is parented to the box and dies with it; calling twice installs two filters.
    if (controle) controle->installEventFilter(new SelecaoAoEntrar(controle));
}

// 39 is the apostrophe.
int BloqueiaApostrofo(int k) { return k == 39 ? 0 : k; }

int ValidaTeclaNumero(int k) { return (k == 8 || k == 13 || (k >= 48 && k <= 57) || k == 127) ? k : 0; }

// 45..57 admits '-', '.', '/' and the digits.
int ValidaTeclaNumeroTraco(int k) { return (k == 8 || k == 13 || (k >= 45 && k <= 57) || k == 127) ? k : 0; }

// 47..57 admits '/' and the digits.
int ValidaTeclaData(int k) { return (k == 8 || k == 13 || (k >= 47 && k <= 57) || k == 127) ? k : 0; }

int ValidaTeclaDecimal(int k)
{
    if (k == 46) return 44; // the point is typed as a comma
    return (k == 8 || k == 13 || k == 44 || (k >= 48 && k <= 57) || k == 127) ? k : 0;
}

int ValidaTeclaValor(int k, QLineEdit *caixa, int decimais)
{
    const QString t = caixa->text();
    const int len = int(t.size());
    const int selLen = caixa->hasSelectedText() ? int(caixa->selectedText().size()) : 0;
    // With no selection, the caret stands in for the selection's start; after counts the
    // characters that follow the selection or caret.
    const int selStart = selLen ? caixa->selectionStart() : caixa->cursorPosition();
    const int after = len - (selStart + selLen);
    const bool hasComma = t.contains(u',');

    if (k == 8) return k;
    if (k == 44) {
        // Whole text selected, or the text empty, "0", "0," or ",": the box becomes "0" with the
        // caret at its end, and the comma returned makes "0,".
        if ((selLen == len && len > 0) || t.isEmpty() || t == QLatin1String("0") || t == QLatin1String("0,") ||
            t == QLatin1String(",")) {
            caixa->setText(QStringLiteral("0"));
            caixa->setCursorPosition(1);
            return k;
        }
        // Caret at 0 in "12": a "0" is inserted so the comma typed after it gives "0,12".
        // Elsewhere, the comma passes only if at most decimais characters follow it.
        if (!hasComma && len < 3) {
            if (selStart == 0) {
                caixa->insert(QStringLiteral("0")); // replaces the selection; the comma follows it
                return k;
            }
            return after > decimais ? 0 : k;
        }
        // "12345" with the caret at 3 and decimais 2: after is 2, so the comma gives "123,45".
        if (!hasComma && after <= decimais) return k;
        // A second comma is refused unless the selection being replaced holds the existing comma.
        if (!caixa->selectedText().contains(u',')) return (selStart == len && !hasComma) ? k : 0;
        if (selStart != 0) return k;
        caixa->insert(QStringLiteral("0"));
        return k;
    }
    if (k >= 48 && k <= 57) {
        const int comma = int(t.indexOf(u','));
        // "12,53" with decimais 2 and the caret at its end: 2 digits after the comma, so a digit
        // is refused. Digits before the comma, or ones replacing a selection, pass.
        if (comma >= 0 && len - comma - 1 >= decimais && selLen == 0 && selStart > comma) return 0;
        return k;
    }
    // Only backspace, the comma and digits reach a return other than 0.
    return 0;
}

QString CompletaData(const QString &texto)
{
    // Only the length is checked, not the characters.
    if (texto.size() == 2 || texto.size() == 5) return texto + u'/';
    return QString();
}

// --- Values ------------------------------------------------------------------------------

Money ConverteValor(const QString &texto)
{
    if (texto.trimmed().isEmpty()) return {};
    // A minus sign anywhere makes the amount negative: "1-2" is read as 12, then negated.
    const bool negativo = texto.contains(u'-');
    QString kept;
    for (const QChar c : texto)
        if ((c >= u'0' && c <= u'9') || c == u',' || c == u'.') kept += c;
    const auto m = Money::parse(kept);
    if (!m) {
        // Error 13 is set so that the box shows its description.
        Err().set(QString::fromLatin1(kFailureSource), 13, QStringLiteral("Tipos incompatíveis"));
        MostraFalhaDescricao();
        return {};
    }
    return negativo ? -*m : *m;
}

QString textoValorForaDaFaixa(const QString &coluna, const QString &linha, int numero)
{
    // A line with a caption is named in quotes; otherwise it is named by its number.
    const QString qual = linha.isEmpty() ? QString::number(numero) : u'\'' + linha + u'\'';
    return Money::invalid().format() +
           QStringLiteral("\n\nO valor da coluna '%1' da linha %2 fica fora da faixa de valores aceita.").arg(coluna, qual);
}

QString FormataValor(const QString &texto)
{
    if (texto.trimmed().isEmpty()) return QString();
    const auto m = Money::parse(texto);
    if (!m) {
        Err().set(QString::fromLatin1(kFailureSource), 13, QStringLiteral("Tipos incompatíveis"));
        MostraErro(QStringLiteral("Valor Inválido."));
        // The fallback text is returned after the error box.
        return QStringLiteral("0,00");
    }
    return m->format();
}

QDate LeData(const QString &texto) { return screenToDate(texto); }

QString ValidaData(const QString &texto, bool hojeSeInvalida)
{
    if (texto.trimmed().isEmpty()) return QString();
    // Today is worked out once, so each failure branch returns the same value.
    const QString hoje = hojeSeInvalida ? today().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    const QDate d = LeData(texto);
    if (!d.isValid()) {
        MostraMensagem(QStringLiteral("Data Inválida."));
        return hoje;
    }
    if (d < QDate(1900, 1, 1)) {
        MostraMensagem(QStringLiteral("A Data não pode ser Antes de 1900."));
        return hoje;
    }
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

QString DataParaTela(const QVariant &iso) { return storedDateToScreen(iso); }

QVariant TelaParaData(const QString &tela)
{
    const QDate d = LeData(tela);
    // An unreadable date is stored as the database's null text rather than as "".
    if (!d.isValid()) return Db::nullText();
    return d.toString(Qt::ISODate);
}

// --- Period keys -------------------------------------------------------------------------

QString TipoMenuOrgao()
{
    return scalar(dbOrgao(), QStringLiteral("SELECT TipoMenu FROM tabOrgaos WHERE Codigo = ?"), {gCodigoOrgao.trimmed()})
        .toString()
        .trimmed()
        .toUpper();
}

// --- Windows and controls ----------------------------------------------------------------

void CentralizaForm(QWidget *janela)
{
    // Inside an MDI subwindow, the subwindow is moved within the area's viewport; otherwise the
    // window moves within its screen's available geometry. Example: area 1000 wide and frame 400
    // wide give x = area.x + 300.
    if (!janela) return;
    QRect area;
    QWidget *target = janela;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(janela->parentWidget())) {
        target = sub;
        if (sub->mdiArea()) area = sub->mdiArea()->viewport()->rect();
    }
    if (area.isNull()) {
        QScreen *s = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
        if (!s) return;
        area = s->availableGeometry();
    }
    const QSize sz = target->frameGeometry().size();
    target->move(area.x() + (area.width() - sz.width()) / 2, area.y() + (area.height() - sz.height()) / 2);
}

namespace {
// A one-shot filter: on the first Show it centres the window, removes itself and schedules its own
// deletion.
class CentralizaNaEstreia : public QObject {
public:
    explicit CentralizaNaEstreia(QWidget *janela) : QObject(janela) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            CentralizaForm(static_cast<QWidget *>(watched));
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};
} // namespace

void CentralizaAoMostrar(QWidget *janela)
{
    if (janela) janela->installEventFilter(new CentralizaNaEstreia(janela));
}

QString InputBox(const QString &prompt, const QString &titulo, QWidget *pai)
{
    QInputDialog caixa(pai);
    caixa.setObjectName(QStringLiteral("InputBox"));
    caixa.setWindowTitle(titulo);
    caixa.setLabelText(prompt);
    caixa.setInputMode(QInputDialog::TextInput);
    // A cancelled box and an accepted empty one both give "".
    return runModal(caixa) == QDialog::Accepted ? caixa.textValue() : QString();
}

void FormataGridEX(QWidget *janela)
{
    if (!janela) return;
    const auto grids = janela->findChildren<QTableView *>();
    for (QTableView *g : grids) {
        // Arial at each grid's own point size, applied to the header too, and the header is made
        // visible.
        QFont f(QStringLiteral("Arial"));
        f.setPointSize(g->font().pointSize());
        g->setFont(f);
        g->horizontalHeader()->setFont(f);
        g->horizontalHeader()->setVisible(true);
    }
}

void CarregaCombo(QComboBox *combo, const QList<QPair<QString, QString>> &codigosETextos)
{
    enableShownTextSearch(combo);
    // The code is trimmed and read as an integer; a non-numeric code becomes 0.
    for (const auto &[codigo, texto] : codigosETextos) combo->addItem(texto, codigo.trimmed().toInt());
}

void PosicionaCombo(QComboBox *combo, const QString &texto, int modo)
{
    // Cleared first, so an empty text or no match leaves nothing selected.
    combo->setCurrentIndex(-1);
    if (texto.isEmpty()) return;
    for (int i = 0; i < combo->count(); ++i) {
        // Mode 0 compares integer item data with the text's numeric value; any other mode looks
        // for a case-sensitive substring of the item text.
        const bool match = modo == 0 ? combo->itemData(i).toInt() == int(valorNumerico(texto))
                                     : combo->itemText(i).contains(texto, Qt::CaseSensitive);
        if (match) {
            combo->setCurrentIndex(i);
            return;
        }
    }
}

// --- Files and documents -----------------------------------------------------------------

bool ArquivoExiste(const QString &caminho) { return QFileInfo(caminho).isFile(); }

QString LinhaLog(const QString &assunto, const QString &erro)
{
    return u'[' + now().toString(QStringLiteral("dd/MM/yyyy hh:mm")) + u']' + QStringLiteral(" - Arquivo : ") + assunto +
           QStringLiteral(" - Erro : ") + erro + QStringLiteral("\r\n");
}

bool AbreDocumento(const QString &caminho, bool somenteLeitura, const QString &textoFalha)
{
    const QString nativo = QDir::toNativeSeparators(caminho);
    // The standard error box with the caller's text (or the general one), the failure telling why.
    const auto falhou = [textoFalha](qint64 numero, const QString &porque) {
        Err().set(QString::fromLatin1(kFailureSource), numero, porque);
        MostraErro(textoFalha.isEmpty() ? QStringLiteral("Erro ao tentar Abrir Documento.") : textoFalha);
    };
    // Something that is there but no document (a folder, a pipe) is refused by the opening, naming it.
    if (!QFileInfo::exists(caminho)) {
        // With no text from the caller, a warning naming the path; with one, the standard error
        // box, failure 53.
        if (textoFalha.isEmpty())
            msgBox(QStringLiteral("O documento não foi encontrado:\n") + nativo, kTituloErro, MsgIcon::Warning);
        else
            falhou(53, QStringLiteral("O documento '%1' não foi encontrado.").arg(nativo));
        return false;
    }
    // No application for it: the one box of every document, told by the opening.
    switch (openDocument(caminho, somenteLeitura)) {
    case DocumentOpening::Opened: return true;
    case DocumentOpening::Cancelled:
    // Neither case shows a box here.
    case DocumentOpening::NoApplication: return false;
    case DocumentOpening::Failed: break;
    }
    // Copied first, because falhou's Err().set overwrites the failure whose fields it is passed.
    const Failure porque = Err();
    falhou(porque.number, porque.description);
    return false;
}

// --- Lookups -----------------------------------------------------------------------------

bool SomaReceita(const QString &bim, const QString &prefixo, int selecao, Money *resultado)
{
    *resultado = {};
    // A selection outside 1..4 gives zero and true without querying.
    if (selecao < 1 || selecao > 4) return true;
    static const char *const kColunas[] = {"ValorPrevistoInicial", "ValorPrevistoAtualizado", "ValorRealizadoBimestre",
                                           "ValorRealizadoExercicio"};
    // A sum out of range is the invalid amount.
    SqlQuery q(dbOrgao(), QStringLiteral("SELECT ") + sqlSum(QString::fromLatin1(kColunas[selecao - 1])) +
                              QStringLiteral(" FROM tabReceitaMovimento "
                                             "WHERE BimReferencia = ? AND substr(Codigo_tabReceitaCodigo, 1, length(?)) = ?"));
    if (!q.exec({bim, prefixo, prefixo})) return false;
    // With no row the result stays zero.
    if (q.next()) *resultado = readSqlSum(q.value(0));
    return true;
}

CopyResult CopiaArquivos(const QString &origem, const QString &pastaDestino, const QString &copiadoPorUltimo)
{
    // On the diskette, what cannot be replaced is removed there, or another diskette is used.
    const bool disquete = QFileInfo(pastaDestino).absoluteFilePath() == QFileInfo(driveAFolder()).absoluteFilePath();
    const CopyResult r = copyFilesWithProgress(
        origem, pastaDestino, disquete ? QStringLiteral("Remova esse arquivo do disquete ou use outro disquete.") : QString(),
        copiadoPorUltimo);
    // Only a cancelled copy shows a box here; other results go back to the caller.
    if (r == CopyResult::Cancelled)
        msgBox(QStringLiteral("Operação de cópia falhou."), kTituloErro, MsgIcon::Critical);
    return r;
}

} // namespace kova
