#include "MenuTeste.h"

#include "Acesso.h"
#include "Database.h"
#include "Desktop.h"
#include "Identify.h"
#include "State.h"
#include "frmMenu.h"

#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

namespace kova::test {

namespace {
const QString kSenha = QStringLiteral("segredo");
}

bool preparaMenu(const QStringList &slotsDevidos, const QString &tipoMenu)
{
    if (!execSql(dbOrgao(), QStringLiteral("UPDATE tabUsuarios SET Senha = ? WHERE Username = 'ADMIN'"), {HashSenha(kSenha)}) ||
        !execSql(dbOrgao(), QStringLiteral("UPDATE tabOrgaos SET TipoMenu = ? WHERE Codigo = ?"), {tipoMenu, gCodigoOrgao}) ||
        !execSql(dbOrgao(), QStringLiteral("DELETE FROM tabMenu")))
        return false;
    for (const QString &s : slotsDevidos)
        if (!execSql(dbOrgao(), QStringLiteral("INSERT INTO tabMenu (TipoMenu, Anexo, bimestre) VALUES (?, ?, '123456')"),
                     {tipoMenu, s}))
            return false;
    return true;
}

bool entraComoAdmin(frmMenu &m)
{
    queueModalScript([](QDialog &d) { d.accept(); }); // the due-annex window
    Identify *id = m.janelaLogin();
    if (!id) return false;
    id->txtUser->clear();
    QTest::keyClicks(id->txtUser, QStringLiteral("ADMIN"));
    id->txtSenha->clear();
    QTest::keyClicks(id->txtSenha, kSenha);
    id->Command1->click();
    return gUsuario == QLatin1String("ADMIN");
}

QMdiSubWindow *moldura(frmMenu &m, const QString &nome)
{
    for (QMdiSubWindow *s : m.mdiArea()->subWindowList())
        if (s->widget() && s->widget()->objectName() == nome) return s;
    return nullptr;
}

} // namespace kova::test
