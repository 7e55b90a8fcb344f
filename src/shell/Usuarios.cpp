/*
 * Implements three dialogs over the body database's users, groups and permissions, each working
 * through the usuarios:: functions on dbOrgao(). The users and groups windows share one pattern: a
 * read-only grid holding the stored records plus an empty last row, a form below it, and Ok, Novo
 * and Excluir buttons. Clicking a row, or arrowing to it, loads that row into the form. Saving or
 * deleting refills the grid and makes the matching row, or the empty row, current without loading
 * it again. The password dialog learns whose password to check from gCodUsuario and hands back
 * only a new hash. Most failed reads and writes are shown through MostraFalhaDescricao.
 */
#include "Usuarios.h"

#include "Acesso.h"
#include "Ajuda.h"
#include "CadastroUsuarios.h"
#include "Desktop.h"
#include "Failure.h"
#include "Messages.h"
#include "Principal.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kova {

namespace {
// Placeholder shown in the password box for a stored password that was not retyped.
const QString kSenhaGuardada(10, u' ');

// Shows the prefix and, on a second line, the reason, then moves the focus to the control to
// correct; a null foco leaves the focus alone.
void recusa(const QString &prefixo, const QString &texto, QWidget *foco)
{
    msgBox(prefixo + u'\n' + texto, kTituloErro, MsgIcon::Information);
    if (foco) foco->setFocus();
}
void recusaGravar(const QString &texto, QWidget *foco) { recusa(QStringLiteral("Impossível gravar: "), texto, foco); }

// Widths are in twips and become pixels by integer division, so 1000 gives 66 and 3000 gives 200;
// columns beyond the widths given keep Qt's default width.
QTableWidget *criaGrade(QWidget *parent, const QString &nome, const QStringList &titulos, const QList<int> &larguras)
{
    auto *g = criaControle<QTableWidget>(parent, nome);
    g->setColumnCount(int(titulos.size()));
    g->setHorizontalHeaderLabels(titulos);
    for (int i = 0; i < larguras.size(); ++i) g->setColumnWidth(i, twips(larguras[i]));
    listaSoDeLeitura(g);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->setVisible(false);
    return g;
}

// Rows read into the grid: one row per record (its texts by column), an empty row last. Rows
// that could not be read are told.
template <class T, class Textos>
void preencheGrade(QTableWidget *g, const std::optional<QList<T>> &linhas, Textos textos)
{
    // Clearing first makes each refill start from scratch; the trailing empty row is added even
    // after a failed read, so the grid always has a row for a new record.
    g->setRowCount(0);
    if (!linhas) {
        MostraFalhaDescricao();
    } else {
        for (const T &linha : *linhas) {
            const int r = g->rowCount();
            g->insertRow(r);
            const QStringList t = textos(linha);
            for (int c = 0; c < t.size(); ++c) g->setItem(r, c, new QTableWidgetItem(t[c]));
        }
    }
    // The empty row has no items, which carregaUsuario and grdGrupos_Click take as nothing to
    // load.
    g->insertRow(g->rowCount());
}

// After the list is filled anew: its current row is the row of the record the boxes show (by its
// code), or the empty row when they show none, and nothing is loaded. Left without one, the list
// would make its first row current, and load it, as soon as Tab went into it.
void mostraNaLista(QTableWidget *g, const QString &codigo)
{
    // Defaults to the empty last row; the loop keeps the last row whose first column equals the
    // code, and an empty code skips the search.
    int linha = g->rowCount() - 1;
    for (int r = 0; r < g->rowCount() && !codigo.isEmpty(); ++r)
        if (const QTableWidgetItem *it = g->item(r, 0); it && it->text() == codigo) linha = r;
    // The blocker keeps currentCellChanged from reaching the handlers that load a record while the
    // current cell moves.
    const QSignalBlocker semCarregar(g);
    g->setCurrentCell(linha, 0);
}

// The button row of the users and groups windows; help and close are wired here.
void criaBotoesCadastro(QDialog *janela, QBoxLayout *layout, int ajuda, QPushButton *&ok, QPushButton *&novo,
                        QPushButton *&excluir, QPushButton *&botaoAjuda, QPushButton *&fechar)
{
    auto *botoes = new QHBoxLayout;
    ok = criaBotao(janela, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    novo = criaBotao(janela, QStringLiteral("cmdNovo"), QStringLiteral("&Novo"));
    excluir = criaBotao(janela, QStringLiteral("cmdExcluir"), QStringLiteral("E&xcluir"));
    botaoAjuda = criaBotao(janela, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    fechar = criaBotao(janela, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    // Return in the list or in a box stores what the boxes hold.
    ok->setDefault(true);
    for (auto *b : {ok, novo, excluir, botaoAjuda, fechar}) botoes->addWidget(b);
    layout->addLayout(botoes);
    // The help number is captured by value and passed to MostraAjuda on each click.
    QObject::connect(botaoAjuda, &QPushButton::clicked, janela, [ajuda] { MostraAjuda(ajuda); });
    // Fechar rejects the dialog, so closing with it never counts as accepted.
    QObject::connect(fechar, &QPushButton::clicked, janela, &QDialog::reject);
}

// The permission code of an item of the groups window's list ("P" and two digits).
QString codigoPermissao(const QListWidgetItem *it)
{
    // Reverses the mapping made in CarregaPermissoes: a stored 7 becomes "P07"; rightJustified
    // only pads, so 123 stays "P123".
    return u'P' + QString::number(it->data(Qt::UserRole).toInt()).rightJustified(2, u'0');
}
} // namespace

// --- Users ----------------------------------------------------------------------------------

frmUsuarios::frmUsuarios(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmUsuarios"));
    setWindowTitle(QStringLiteral("Usuários"));
    auto *layout = new QVBoxLayout(this);
    grdUsuarios = criaGrade(this, QStringLiteral("grdUsuarios"), {QStringLiteral("Codigo"), QStringLiteral("Nome"),
                                                                   QStringLiteral("Username")},
                            {1000, 3000, 1500});
    layout->addWidget(grdUsuarios);
    auto *form = new QFormLayout;
    txtCod = criaControle<QLineEdit>(this, QStringLiteral("txtCod"));
    txtCod->setReadOnly(true); // the stored code whole, also one past its usual width ("100")
    txtCod->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    txtNome = criaControle<QLineEdit>(this, QStringLiteral("txtNome"));
    txtNome->setMaxLength(50);
    txtUser = criaControle<QLineEdit>(this, QStringLiteral("txtUser"));
    txtUser->setMaxLength(10);
    txtSenha = criaControle<QLineEdit>(this, QStringLiteral("txtSenha"));
    txtSenha->setMaxLength(10);
    txtSenha->setEchoMode(QLineEdit::Password);
    cmdAlterar = criaBotao(this, QStringLiteral("cmdAlterar"), QStringLiteral("Alterar..."));
    cmbGrupo = criaControle<QComboBox>(this, QStringLiteral("cmbGrupo"));
    cmbGrupo->setToolTip(QStringLiteral("Grupo de Administração onde este usuário está inserido."));
    form->addRow(criaRotulo(this, QStringLiteral("&Código:"), txtCod), txtCod);
    form->addRow(criaRotulo(this, QStringLiteral("&Nome:"), txtNome), txtNome);
    form->addRow(criaRotulo(this, QStringLiteral("Identificação do &Usuário:"), txtUser), txtUser);
    auto *senha = new QHBoxLayout;
    senha->addWidget(txtSenha);
    senha->addWidget(cmdAlterar);
    form->addRow(criaRotulo(this, QStringLiteral("&Senha:"), txtSenha), senha);
    form->addRow(criaRotulo(this, QStringLiteral("&Grupo Relacionado:"), cmbGrupo), cmbGrupo);
    layout->addLayout(form);
    criaBotoesCadastro(this, layout, 556, cmdOk, cmdNovo, cmdExcluir, cmdAjuda, cmdFechar);
    resize(520, 440);

    // A click loads the row and sends the focus to the name box.
    connect(grdUsuarios, &QTableWidget::cellClicked, this, [this](int r, int) { grdUsuarios_Click(r); });
    // The arrow keys on the list show the user they reach, the focus staying on the list.
    connect(grdUsuarios, &QTableWidget::currentCellChanged, this, [this](int r, int, int antes, int) {
        // r != antes skips moves within the same row, and the focus test keeps moves made by code,
        // such as those during a refill, from loading anything.
        if (r != antes && grdUsuarios->hasFocus()) carregaUsuario(r);
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmUsuarios::GravaUsuario);
    connect(cmdNovo, &QPushButton::clicked, this, &frmUsuarios::cmdNovo_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmUsuarios::cmdExcluir_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &frmUsuarios::cmdAlterar_Click);
    // Typing into the password box discards a hash handed by Alterar, so the save hashes the typed
    // text instead.
    connect(txtSenha, &QLineEdit::textEdited, this, [this] { m_hashNovo.clear(); });

    if (const auto lista = usuarios::grupos(dbOrgao())) {
        QList<QPair<QString, QString>> itens;
        for (const usuarios::Grupo &g : *lista) itens.append({g.codigo, g.descricao});
        // Each item pairs a group code with its description for CarregaCombo.
        CarregaCombo(cmbGrupo, itens);
    } else {
        MostraFalhaDescricao();
    }
    // No group starts selected, so GravaUsuario refuses a save until one is chosen.
    cmbGrupo->setCurrentIndex(-1);
    PreencheGrid();
    CentralizaForm(this);
}

void frmUsuarios::PreencheGrid()
{
    preencheGrade(grdUsuarios, usuarios::lista(dbOrgao()),
                  [](const usuarios::Usuario &u) { return QStringList{u.codigo, u.nome, u.username}; });
}

void frmUsuarios::LimpaCampos()
{
    txtCod->clear();
    txtNome->clear();
    txtUser->clear();
    txtSenha->clear();
    m_hashNovo.clear();
    cmbGrupo->setCurrentIndex(-1);
}

void frmUsuarios::grdUsuarios_Click(int row)
{
    // Only a loaded record moves the focus; a click on the empty row leaves everything as it was.
    if (carregaUsuario(row)) txtNome->setFocus();
}

bool frmUsuarios::carregaUsuario(int row)
{
    const QTableWidgetItem *cod = grdUsuarios->item(row, 0);
    // The empty last row has no item in column 0, so it is ignored here.
    if (!cod || cod->text().isEmpty()) return false;
    bool ok = false;
    const std::optional<usuarios::Usuario> u = usuarios::usuario(dbOrgao(), cod->text(), &ok);
    // ok false means the read failed, which is shown; ok true with no record means the code was
    // not found, which is ignored.
    if (!ok) {
        MostraFalhaDescricao();
        return false;
    }
    if (!u) return false;
    txtCod->setText(u->codigo);
    txtNome->setText(u->nome);
    txtUser->setText(u->username);
    PosicionaCombo(cmbGrupo, u->grupo, 0);
    // Called last, so the password box is locked and any pending new hash is dropped whenever
    // another record is shown.
    mostraSenhaGuardada();
    return true;
}

void frmUsuarios::mostraSenhaGuardada()
{
    // The stored password never comes back: the box shows blanks and is locked until
    // "Alterar..." hands a new password's hash.
    m_hashNovo.clear();
    txtSenha->setText(kSenhaGuardada);
    txtSenha->setEnabled(false);
}

void frmUsuarios::cmdNovo_Click()
{
    LimpaCampos();
    // A new user must type a password, so the box locked by an earlier load is opened again.
    txtSenha->setEnabled(true);
    txtNome->setFocus();
}

void frmUsuarios::recebeNovaSenha(const QString &hash)
{
    m_hashNovo = hash;
    // The box shows that a password is set; the plain text never comes back.
    txtSenha->setText(QString(8, u'*'));
}

void frmUsuarios::cmdAlterar_Click()
{
    // frmAlteraSenha reads the code from gCodUsuario; with no record shown it is empty, and the
    // dialog can only refuse.
    gCodUsuario = txtCod->text();
    frmAlteraSenha janela(this);
    // The hash is taken only from an accepted dialog; Fechar leaves the form as it was.
    if (runModal(janela) == QDialog::Accepted && !janela.novoHash().isEmpty()) recebeNovaSenha(janela.novoHash());
}

void frmUsuarios::cmdExcluir_Click()
{
    const QString codigo = txtCod->text().trimmed();
    // With no record shown there is nothing to delete.
    if (codigo.isEmpty()) return;
    bool ok = false;
    const std::optional<usuarios::Usuario> u = usuarios::usuario(dbOrgao(), codigo, &ok);
    if (!ok) {
        MostraFalhaDescricao();
        return;
    }
    // A record that is not found skips both guards and still goes on to the question.
    if (u) {
        const QString usuario = u->username;
        // The program must stay usable: the user logged in now and the last user with total
        // rights cannot be deleted.
        if (usuario.compare(gUsuario, Qt::CaseInsensitive) == 0) {
            recusa(QStringLiteral("Impossível excluir: "),
                   QStringLiteral("O usuário '%1' está utilizando o sistema neste momento.").arg(usuario), txtNome);
            return;
        }
        // ultimoDoGrupoTotal is asked only about members of the total group.
        if (u->grupo == usuarios::kGrupoTotal && usuarios::ultimoDoGrupoTotal(dbOrgao(), codigo)) {
            recusa(QStringLiteral("Impossível excluir: "),
                   QStringLiteral("O usuário '%1' é o último usuário do Grupo '01' (Permissão Total).").arg(usuario), txtNome);
            return;
        }
    }
    if (!askYesNo(QStringLiteral("Deseja realmente excluir o registro ") + codigo + QStringLiteral(" ?"),
                  QStringLiteral("Excluir"), MsgAnswer::Yes))
        return;
    if (!usuarios::exclui(dbOrgao(), codigo)) {
        MostraFalhaDescricao();
        return;
    }
    // Refill, clear, then point the list at its empty row so nothing is loaded; the password box
    // is opened for the next user.
    PreencheGrid();
    LimpaCampos();
    mostraNaLista(grdUsuarios, QString());
    txtSenha->setEnabled(true);
    txtNome->setFocus();
}

bool frmUsuarios::GravaUsuario()
{
    const QString nome = txtNome->text().trimmed();
    // Usernames are stored in upper case, so "abc" and "ABC" are the same user for the duplicate
    // check below.
    const QString usuario = txtUser->text().trimmed().toUpper();
    const QString senha = txtSenha->text();
    if (nome.isEmpty()) {
        recusaGravar(QStringLiteral("O campo 'Nome' não pode estar vazio."), txtNome);
        return false;
    }
    if (usuario.isEmpty()) {
        recusaGravar(QStringLiteral("O campo 'Identificação do Usuário' não pode estar vazio."), txtUser);
        return false;
    }
    // Both password checks apply only when no hash came from Alterar; a hash stands for a password
    // that passed the same checks in frmAlteraSenha.
    if (m_hashNovo.isEmpty() && SenhaEmBranco(senha)) {
        recusaGravar(QStringLiteral("O campo 'Senha' não pode estar vazio."), txtSenha);
        return false;
    }
    // Length counts characters as typed: "abc" is refused, "abcd" passes.
    if (m_hashNovo.isEmpty() && senha.size() < 4) {
        recusaGravar(QStringLiteral("A Senha deve conter no mínimo 4 dígitos."), txtSenha);
        return false;
    }
    if (cmbGrupo->currentIndex() < 0) {
        recusaGravar(QStringLiteral("O Usuário deve ser inserido em algum Grupo."), cmbGrupo);
        return false;
    }
    // The combo's data for the chosen group, read as a number and padded to two digits: 1 becomes
    // "01", 12 stays "12".
    const QString grupo = QString::number(cmbGrupo->currentData().toInt()).rightJustified(2, u'0');
    const QString hash = m_hashNovo.isEmpty() ? HashSenha(senha) : m_hashNovo;
    // An empty hash means the hashing failed, and the save stops before any write.
    if (hash.isEmpty()) {
        Err().set(QString::fromLatin1(kFailureSource), 5, QStringLiteral("Não foi possível cifrar a senha."));
        MostraFalhaDescricao();
        return false;
    }
    const QString codigo = txtCod->text().trimmed();

    bool lido = false;
    const std::optional<usuarios::Usuario> dono = usuarios::usuarioDeNome(dbOrgao(), usuario, &lido);
    if (!lido) {
        MostraFalhaDescricao();
        return false;
    }
    // A username held by another record blocks the save; finding the record being edited is
    // allowed.
    if (dono && dono->codigo != codigo) {
        recusaGravar(QStringLiteral("Já existe um Usuário com a identificação '") + txtUser->text() + QStringLiteral("'."),
                     txtUser);
        return false;
    }
    // The last user with total rights cannot leave group "01": the program must stay usable.
    if (!codigo.isEmpty() && grupo != usuarios::kGrupoTotal && usuarios::ultimoDoGrupoTotal(dbOrgao(), codigo)) {
        recusaGravar(QStringLiteral("O usuário '%1' é o último usuário do Grupo '01' (Permissão Total).").arg(usuario),
                     cmbGrupo);
        return false;
    }
    // The username stored before this save, read now because the write below replaces it; a
    // missing record gives an empty name.
    const QString usuarioAntes =
        codigo.isEmpty() ? QString() : usuarios::usuario(dbOrgao(), codigo).value_or(usuarios::Usuario{}).username;
    const usuarios::Usuario gravar{codigo, nome, usuario, grupo};
    bool ok = false;
    // No code means a new record: insere returns the code it assigned, and showing it makes a
    // second Ok update instead of inserting again.
    if (codigo.isEmpty()) {
        const std::optional<QString> novo = usuarios::insere(dbOrgao(), gravar, hash);
        ok = novo.has_value();
        if (ok) txtCod->setText(*novo);
    } else {
        ok = usuarios::atualiza(dbOrgao(), gravar, hash);
    }
    if (!ok) {
        MostraFalhaDescricao();
        return false;
    }
    // The logged-in user renamed: the program follows the new name.
    if (!usuarioAntes.isEmpty() && usuarioAntes.compare(gUsuario, Qt::CaseInsensitive) == 0 && usuario != gUsuario) {
        gUsuario = usuario;
        if (JanelaPrincipal *p = janelaPrincipal()) p->mostraUsuario();
    }
    // The next user is typed from the name, wherever the save was pressed; the password box,
    // locked now, must not keep the focus either: it would pass to "Alterar...", which the next
    // Return would press.
    txtNome->setFocus();
    // After saving, the password box is locked again and the pending hash dropped, as when a
    // record is loaded.
    mostraSenhaGuardada();
    msgBox(QStringLiteral("Informações registradas com sucesso."), kTituloColeta, MsgIcon::Information);
    PreencheGrid();
    // The saved record's row becomes current, found by the code now in txtCod.
    mostraNaLista(grdUsuarios, txtCod->text());
    return true;
}

// --- Password ------------------------------------------------------------------------------

frmAlteraSenha::frmAlteraSenha(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAlteraSenha"));
    setWindowTitle(QStringLiteral("Alterar Senha"));
    auto *form = new QFormLayout(this);
    txtSenhaAnt = criaControle<QLineEdit>(this, QStringLiteral("txtSenhaAnt"));
    txtSenhaNova = criaControle<QLineEdit>(this, QStringLiteral("txtSenhaNova"));
    txtConSenha = criaControle<QLineEdit>(this, QStringLiteral("txtConSenha"));
    txtSenhaNova->setToolTip(QStringLiteral("Use números e caracteres para compor sua nova senha."));
    txtConSenha->setToolTip(QStringLiteral("Redigite a senha nova que você escolheu."));
    for (auto *e : {txtSenhaAnt, txtSenhaNova, txtConSenha}) {
        e->setEchoMode(QLineEdit::Password);
        e->setMaxLength(10); // the login box accepts at most 10 characters
    }
    form->addRow(criaRotulo(this, QStringLiteral("Digite sua &Senha Antiga:"), txtSenhaAnt), txtSenhaAnt);
    form->addRow(criaRotulo(this, QStringLiteral("Digite a &Nova Senha:"), txtSenhaNova), txtSenhaNova);
    form->addRow(criaRotulo(this, QStringLiteral("&Confirme a Nova Senha:"), txtConSenha), txtConSenha);
    auto *botoes = new QHBoxLayout;
    cmdOk = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    cmdOk->setDefault(true);
    botoes->addStretch();
    botoes->addWidget(cmdOk);
    botoes->addWidget(cmdFechar);
    form->addRow(botoes);
    connect(cmdOk, &QPushButton::clicked, this, &frmAlteraSenha::cmdOk_Click);
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
    CentralizaForm(this);
}

void frmAlteraSenha::cmdOk_Click()
{
    bool ok = false;
    // A failed read stops here; a code with no stored password reaches the check below as a
    // mismatch.
    const std::optional<QString> guardada = usuarios::senha(dbOrgao(), gCodUsuario, &ok);
    if (!ok) {
        MostraFalhaDescricao();
        return;
    }
    // An empty gCodUsuario fails the check without looking at the typed text.
    const bool confere = !gCodUsuario.isEmpty() && guardada && ConfereSenha(txtSenhaAnt->text(), *guardada);
    if (!confere) {
        msgBox(QStringLiteral("A Senha digitada não confere com a atual.\nFavor verifique se a senha atual foi digitada "
                              "corretamente."),
               kTituloErro, MsgIcon::Information);
        txtSenhaAnt->setFocus();
        return;
    }
    // Checks run in order: old password, confirmation, blank, length; each failure moves the focus
    // back to the box to correct.
    if (txtConSenha->text() != txtSenhaNova->text()) {
        msgBox(QStringLiteral("A Senha nova não confere com sua confirmação.\nFavor verifique se a senha nova foi "
                              "digitada corretamente."),
               kTituloErro, MsgIcon::Information);
        txtSenhaNova->setFocus();
        return;
    }
    if (SenhaEmBranco(txtSenhaNova->text())) {
        recusa(QStringLiteral("Impossível alterar: "), QStringLiteral("O campo 'Senha' não pode estar vazio."), txtSenhaNova);
        return;
    }
    if (txtSenhaNova->text().size() < 4) {
        recusa(QStringLiteral("Impossível alterar: "), QStringLiteral("A Senha deve conter no mínimo 4 dígitos."),
               txtSenhaNova);
        return;
    }
    // Only the hash leaves the dialog, through novoHash after accept.
    m_hash = HashSenha(txtSenhaNova->text());
    accept();
}

// --- Groups --------------------------------------------------------------------------------

frmGrupos::frmGrupos(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmGrupos"));
    setWindowTitle(QStringLiteral("Grupos"));
    auto *layout = new QVBoxLayout(this);
    grdGrupos = criaGrade(this, QStringLiteral("grdGrupos"), {QStringLiteral("Codigo"), QStringLiteral("Descricao")},
                          {1000, 2000});
    layout->addWidget(grdGrupos);
    auto *form = new QFormLayout;
    txtCod = criaControle<QLineEdit>(this, QStringLiteral("txtCod"));
    txtCod->setReadOnly(true); // the stored code whole, also one past its usual width ("100")
    txtCod->setStyleSheet(QStringLiteral("background: #e0e0e0;"));
    txtDesc = criaControle<QLineEdit>(this, QStringLiteral("txtDesc"));
    lstPermissoes = criaControle<QListWidget>(this, QStringLiteral("lstPermissoes"));
    lstPermissoes->setToolTip(QStringLiteral("Selecione aqui as permissões para o Grupo de Administração."));
    form->addRow(criaRotulo(this, QStringLiteral("&Código:"), txtCod), txtCod);
    form->addRow(criaRotulo(this, QStringLiteral("&Descrição:"), txtDesc), txtDesc);
    form->addRow(criaRotulo(this, QStringLiteral("&Permissões:"), lstPermissoes), lstPermissoes);
    layout->addLayout(form);
    criaBotoesCadastro(this, layout, 557, cmdOk, cmdNovo, cmdExcluir, cmdAjuda, cmdFechar);
    resize(480, 480);

    connect(grdGrupos, &QTableWidget::cellClicked, this, [this](int r, int) { grdGrupos_Click(r); });
    // grdGrupos_Click moves the focus to the description, so it is put back on the list to let the
    // arrows keep moving.
    connect(grdGrupos, &QTableWidget::currentCellChanged, this, [this](int r, int, int antes, int) {
        if (r != antes && grdGrupos->hasFocus()) {
            grdGrupos_Click(r);
            grdGrupos->setFocus();
        }
    });
    connect(cmdOk, &QPushButton::clicked, this, &frmGrupos::GravaGrupo);
    connect(cmdNovo, &QPushButton::clicked, this, &frmGrupos::cmdNovo_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &frmGrupos::cmdExcluir_Click);

    PreencheGrid();
    CarregaPermissoes();
    CentralizaForm(this);
}

void frmGrupos::PreencheGrid()
{
    preencheGrade(grdGrupos, usuarios::grupos(dbOrgao()),
                  [](const usuarios::Grupo &g) { return QStringList{g.codigo, g.descricao}; });
}

void frmGrupos::CarregaPermissoes()
{
    lstPermissoes->clear();
    // Enabled again here because showing the total group disables the list.
    lstPermissoes->setEnabled(true);
    const std::optional<QList<usuarios::Permissao>> lista = usuarios::permissoes(dbOrgao());
    if (!lista) {
        MostraFalhaDescricao();
        return;
    }
    for (const usuarios::Permissao &p : *lista) {
        auto *it = new QListWidgetItem(p.descricao, lstPermissoes);
        // The code without its first character, as a number: "P07" stores 7, which codigoPermissao
        // turns back into "P07".
        it->setData(Qt::UserRole, p.codigo.mid(1).toInt());
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

void frmGrupos::LimpaCampos()
{
    txtCod->clear();
    txtDesc->clear();
    txtDesc->setEnabled(true);
    CarregaPermissoes();
}

void frmGrupos::grdGrupos_Click(int row)
{
    const QTableWidgetItem *cod = grdGrupos->item(row, 0);
    if (!cod || cod->text().isEmpty()) return;
    bool ok = false;
    const std::optional<usuarios::Grupo> g = usuarios::grupo(dbOrgao(), cod->text(), &ok);
    if (!ok) {
        MostraFalhaDescricao();
        return;
    }
    if (!g) return;
    txtCod->setText(g->codigo);
    txtDesc->setText(g->descricao);
    const QString permissoes = g->permissoes;
    // The total group shows one checked, disabled item instead of the catalogue; the disabled list
    // also makes GravaGrupo refuse to save it.
    if (txtCod->text() == usuarios::kGrupoTotal) {
        txtDesc->setEnabled(false);
        lstPermissoes->clear();
        auto *it = new QListWidgetItem(QStringLiteral("Permissão Total"), lstPermissoes);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Checked);
        lstPermissoes->setEnabled(false);
        return;
    }
    txtDesc->setEnabled(true);
    CarregaPermissoes();
    // The stored text holds a three-character code every four characters: "P01;P07;" yields "P01"
    // and "P07"; i + 3 <= size also counts a last code without ';'.
    for (int i = 0; i + 3 <= permissoes.size(); i += 4) {
        const QString codigo = permissoes.mid(i, 3);
        // Any answer but true stops the marking: codes already checked stay checked, the rest stay
        // unchecked, and the focus does not move.
        if (usuarios::permissaoExiste(dbOrgao(), codigo) != true) {
            msgBox(QStringLiteral("O Cód. de Permissão ") + codigo + QStringLiteral(" para o Grupo '") + txtDesc->text() +
                       QStringLiteral("' não foi encontrado."),
                   kTituloErro, MsgIcon::Information);
            return;
        }
        for (int k = 0; k < lstPermissoes->count(); ++k) {
            QListWidgetItem *it = lstPermissoes->item(k);
            // Each code checks at most one item, the first whose code matches.
            if (codigoPermissao(it) == codigo) {
                it->setCheckState(Qt::Checked);
                break;
            }
        }
    }
    lstPermissoes->setEnabled(true);
    txtDesc->setFocus();
}

void frmGrupos::cmdNovo_Click()
{
    LimpaCampos();
    txtDesc->setFocus();
}

void frmGrupos::cmdExcluir_Click()
{
    const QString codigo = txtCod->text().trimmed();
    if (codigo.isEmpty()) return;
    // Group "01" and a group that still has users are kept: the program must stay usable.
    if (codigo == usuarios::kGrupoTotal) {
        recusa(QStringLiteral("Impossível excluir: "),
               QStringLiteral("O Grupo '01' (Permissão Total) não pode ser excluído."), txtDesc);
        return;
    }
    // A count that cannot be read is taken as zero.
    if (usuarios::usuariosDoGrupo(dbOrgao(), codigo).value_or(0) > 0) {
        recusa(QStringLiteral("Impossível excluir: "),
               QStringLiteral("Existem usuários inseridos neste Grupo. Transfira-os para outro Grupo antes de excluí-lo."),
               txtDesc);
        return;
    }
    // Yes is the default answer to the question.
    if (!askYesNo(QStringLiteral("Deseja realmente excluir o registro ") + codigo + QStringLiteral(" ?"),
                  QStringLiteral("Excluir"), MsgAnswer::Yes))
        return;
    if (!usuarios::excluiGrupo(dbOrgao(), codigo)) {
        MostraFalhaDescricao();
        return;
    }
    PreencheGrid();
    LimpaCampos();
    mostraNaLista(grdGrupos, QString());
    txtDesc->setFocus();
}

bool frmGrupos::GravaGrupo()
{
    // A disabled list means the total group is shown, and that group is never saved from here.
    if (!lstPermissoes->isEnabled()) return false;
    const QString descricao = txtDesc->text().trimmed();
    if (descricao.isEmpty()) {
        recusaGravar(QStringLiteral("O campo 'Descrição' não pode estar vazio."), txtDesc);
        return false;
    }
    QString permissoes;
    // Checked items are joined in list order as code plus ';', the form grdGrupos_Click reads
    // back: "P01;P07;".
    for (int k = 0; k < lstPermissoes->count(); ++k) {
        const QListWidgetItem *it = lstPermissoes->item(k);
        if (it->checkState() == Qt::Checked)
            permissoes += codigoPermissao(it) + u';';
    }
    if (permissoes.isEmpty()) {
        // No control gets the focus, since the problem lies in the list as a whole.
        recusaGravar(QStringLiteral("Nenhuma permissão foi selecionada para este Grupo."), nullptr);
        return false;
    }
    const QString codigo = txtCod->text().trimmed();
    bool existe = false;
    // A code whose record is no longer stored is saved as a new group with a fresh code.
    if (!codigo.isEmpty()) {
        bool lido = false;
        existe = usuarios::grupo(dbOrgao(), codigo, &lido).has_value();
        if (!lido) {
            MostraFalhaDescricao();
            return false;
        }
    }
    bool ok = false;
    if (existe) {
        ok = usuarios::atualizaGrupo(dbOrgao(), {codigo, descricao, permissoes});
    } else {
        const std::optional<QString> novo = usuarios::insereGrupo(dbOrgao(), descricao, permissoes);
        ok = novo.has_value();
        // The new code is shown, so a second Ok updates this group.
        if (ok) txtCod->setText(*novo);
    }
    if (!ok) {
        MostraFalhaDescricao();
        return false;
    }
    msgBox(QStringLiteral("Informações registradas com sucesso."), kTituloColeta, MsgIcon::Information);
    PreencheGrid();
    mostraNaLista(grdGrupos, txtCod->text());
    return true;
}

} // namespace kova
