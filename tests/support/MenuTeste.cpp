/*
 * Drives the real main window for the annex tests. preparaMenu writes ADMIN's password hash, the
 * menu type and the due slots into the open body's database; mostraMenu shows and activates the
 * window; entra types the credentials into the login window and judges success by gUsuario;
 * abreMenu chains these and settles activation. abreAtiva then opens a child window by name and
 * waits for the keyboard focus to land in it.
 */
#include "MenuTeste.h"

#include "Database.h"
#include "Desktop.h"
#include "Identify.h"
#include "State.h"
#include "frmMenu.h"

#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <sodium.h>

namespace kova::test {

namespace {
const QString kSenha = QStringLiteral("segredo");
}

QString senhaDeTeste() { return kSenha; }

QString hashDeTeste(const QString &senha)
{
    // Caches each password's hash for the process, so the argon2 cost is paid once per distinct
    // password.
    static QHash<QString, QString> feitos;
    if (const auto it = feitos.constFind(senha); it != feitos.cend()) return *it;
    const QByteArray texto = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // A failed sodium_init or hash returns an empty string, which is not cached, so the next call
    // tries again.
    if (sodium_init() < 0 || crypto_pwhash_str(hash, texto.constData(), static_cast<unsigned long long>(texto.size()),
                                               crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return QString();
    return *feitos.insert(senha, QString::fromLatin1(hash));
}

bool preparaMenu(const QStringList &slotsDevidos, const QString &tipoMenu)
{
    // Three steps in order, stopping at the first failure; tabMenu is emptied so only the given
    // slots end up due.
    if (!execSql(dbOrgao(), QStringLiteral("UPDATE tabUsuarios SET Senha = ? WHERE Username = 'ADMIN'"), {hashDeTeste()}) ||
        !execSql(dbOrgao(), QStringLiteral("UPDATE tabOrgaos SET TipoMenu = ? WHERE Codigo = ?"), {tipoMenu, gCodigoOrgao}) ||
        !execSql(dbOrgao(), QStringLiteral("DELETE FROM tabMenu")))
        return false;
    for (const QString &s : slotsDevidos)
        if (!execSql(dbOrgao(), QStringLiteral("INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES (?, ?, '123456')"),
                     {tipoMenu, s}))
            return false;
    return true;
}

bool entra(frmMenu &m, const QString &usuario, const QString &senha)
{
    // Queued before the click, so the modal window that the login opens is accepted without
    // blocking the test.
    queueModalScript([](QDialog &d) { d.accept(); }); // the due-annex window
    Identify *id = m.janelaLogin();
    if (!id) return false;
    id->txtUser->clear();
    QTest::keyClicks(id->txtUser, usuario);
    id->txtSenha->clear();
    QTest::keyClicks(id->txtSenha, senha);
    id->Command1->click();
    // Success is judged by the program's global user, not by the login window's state.
    return gUsuario == usuario;
}

bool entraComoAdmin(frmMenu &m) { return entra(m, QStringLiteral("ADMIN")); }

bool mostraMenu(frmMenu &m)
{
    m.resize(1200, 700);
    m.show();
    if (!QTest::qWaitForWindowExposed(&m)) return false;
    m.activateWindow();
    return QTest::qWaitForWindowActive(&m);
}

bool abreMenu(frmMenu &m, const QString &usuario, const QString &senha)
{
    if (!mostraMenu(m) || !entra(m, usuario, senha)) return false;
    // The main window is the active window again once the due-annex window is gone.
    m.activateWindow();
    if (!QTest::qWaitForWindowActive(&m)) return false;
    // The activation's own events (posted by the window system) are delivered before any
    // window is opened.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return true;
}

QMdiSubWindow *moldura(frmMenu &m, const QString &nome)
{
    // The first frame whose widget has that objectName wins.
    for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
        if (s->widget() && s->widget()->objectName() == nome) return s;
    return nullptr;
}

QWidget *abreAtiva(frmMenu &m, const QString &nome)
{
    QWidget *w = m.abreJanela(nome);
    QMdiSubWindow *sub = moldura(m, nome);
    // Both the widget and its MDI frame must exist.
    if (!w || !sub) return nullptr;
    m.mdiArea()->setActiveSubWindow(sub);
    // qWaitFor's default timeout bounds the wait; while no widget has focus, isAncestorOf(nullptr)
    // stays false.
    if (!QTest::qWaitFor([w] { return w->isAncestorOf(QApplication::focusWidget()); })) return nullptr;
    return w;
}

} // namespace kova::test
