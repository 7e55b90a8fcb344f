/*
 * Builds the login window: a lock picture beside the user and password boxes, with Ok and Fechar
 * buttons below. Enter in the user box moves to the password box, while Enter elsewhere and the Ok
 * button run EfetuaLogin, and Fechar emits closeProgram. EfetuaLogin requires both boxes filled,
 * then reads the stored password for the upper-cased name. On a match it sets gUsuario and emits
 * loggedIn; every failure shows a message and returns false.
 */
#include "Identify.h"

#include "Acesso.h"
#include "CadastroUsuarios.h"
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

namespace kova {

namespace {

// Paints the lock as a 48 by 48 transparent pixmap: an arc for the shackle, a rounded body, and a
// small white keyhole.
QPixmap cadeado()
{
    QPixmap p(48, 48);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1f, 0x4e, 0x79), 5));
    // Qt angles are in sixteenths of a degree, so 180 * 16 draws the upper half of the ellipse,
    // from 0 to 180 degrees.
    g.drawArc(12, 4, 24, 28, 0, 180 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0x1f, 0x4e, 0x79));
    g.drawRoundedRect(6, 20, 36, 26, 4, 4);
    g.setBrush(Qt::white);
    g.drawEllipse(21, 28, 6, 6);
    return p;
}
} // namespace

Identify::Identify(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Identify"));
    setWindowTitle(QStringLiteral("Identificação"));
    auto *grid = new QGridLayout(this);
    auto *figura = new QLabel(this);
    figura->setPixmap(cadeado());
    txtUser = criaControle<QLineEdit>(this, QStringLiteral("txtUser"));
    txtUser->setMaxLength(10);
    txtUser->setText(QStringLiteral("ADMIN"));
    txtSenha = criaControle<QLineEdit>(this, QStringLiteral("txtSenha"));
    txtSenha->setMaxLength(10);
    txtSenha->setEchoMode(QLineEdit::Password);
    // The picture spans both input rows in column 0.
    grid->addWidget(figura, 0, 0, 2, 1);
    grid->addWidget(criaRotulo(this, QStringLiteral("&Nome do Usuário:"), txtUser), 0, 1);
    grid->addWidget(txtUser, 0, 2);
    grid->addWidget(criaRotulo(this, QStringLiteral("&Senha:"), txtSenha), 1, 1);
    grid->addWidget(txtSenha, 1, 2);
    auto *botoes = new QHBoxLayout;
    Command1 = criaBotao(this, QStringLiteral("Command1"), QStringLiteral("&Ok"));
    Command2 = criaBotao(this, QStringLiteral("Command2"), QStringLiteral("&Fechar"));
    Command1->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(Command1);
    botoes->addWidget(Command2);
    grid->addLayout(botoes, 2, 0, 1, 3);
    // Keeps the window at least 360 by 140 and stops it from being resized.
    setFixedSize(sizeHint().expandedTo(QSize(360, 140)));

    // The filters see Enter before the boxes do.
    txtUser->installEventFilter(this);
    txtSenha->installEventFilter(this);
    SelecionaAoEntrar(txtUser);
    SelecionaAoEntrar(txtSenha);
    // Letters typed in the user box are shown upper-cased.
    connect(txtUser, &QLineEdit::textEdited, this, [this](const QString &t) {
        // setText moves the caret to the end, so the position is saved first and restored after
        // upper-casing. Setting the text from code emits no textEdited, so this does not call
        // itself again.
        const int pos = txtUser->cursorPosition();
        if (t != t.toUpper()) {
            txtUser->setText(t.toUpper());
            txtUser->setCursorPosition(pos);
        }
    });
    connect(Command1, &QPushButton::clicked, this, &Identify::EfetuaLogin);
    connect(Command2, &QPushButton::clicked, this, &Identify::closeProgram);
}

bool Identify::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (o == txtUser) txtSenha->setFocus();
            else EfetuaLogin();
            // Consuming the key keeps it from reaching the box or the window.
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void Identify::keyPressEvent(QKeyEvent *e)
{
    // Enter that reaches the window itself, with the focus outside both boxes, also logs in.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        EfetuaLogin();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool Identify::EfetuaLogin()
{
    // The name is trimmed and upper-cased; the password is taken exactly as typed.
    const QString usuario = txtUser->text().trimmed().toUpper();
    const QString senha = txtSenha->text();
    if (usuario.isEmpty()) {
        msgBox(QStringLiteral("Por favor informe sua identificação de usuário."), kTituloErro, MsgIcon::Information);
        txtUser->setFocus();
        return false;
    }
    if (SenhaEmBranco(senha)) {
        msgBox(QStringLiteral("Por favor informe sua senha."), kTituloErro, MsgIcon::Information);
        txtSenha->setFocus();
        return false;
    }
    bool lida = true;
    const std::optional<QString> guardada = usuarios::senhaDeNome(dbOrgao(), usuario, &lida);
    // A failed read is told apart from an unknown user: it shows the failure and leaves gUsuario
    // as it was.
    if (!lida) {
        MostraFalhaDescricao();
        return false;
    }
    // An unknown user, with no stored password, is refused with the same message as a wrong
    // password.
    const bool valido = guardada && ConfereSenha(senha, *guardada);
    if (!valido) {
        // A failed login leaves nobody logged in.
        gUsuario.clear();
        msgBox(QStringLiteral("Identificação de Usuário ou Senha não reconhecido(s)."), kTituloErro, MsgIcon::Warning);
        txtUser->setFocus();
        return false;
    }
    // gUsuario is set before loggedIn is emitted, so its slots already see the user.
    gUsuario = usuario;
    emit loggedIn();
    return true;
}

} // namespace kova
