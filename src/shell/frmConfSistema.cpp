/*
 * Builds and runs the system configuration dialog: a body chosen with "..." and four tabs of
 * boxes, one for the body's own data and one for each of three responsible persons, all generated
 * from the static table in abas(). montaAba turns each table row into a combo or a line edit and
 * records it twice: by objectName in m_controles, and as a Campo (column, control, kind) in
 * m_campos for its tab. Loading (mostraValores) and saving (valores) walk the same order that
 * colunasDe gives the database calls. CPF, CNPJ and date boxes are checked when left: the event
 * filter queues them in m_saidas and confereSaidas checks them on the next event-loop turn, while
 * m_semValidacao counts changes made by the program, during which that check is off. Choosing a
 * body, importing, saving and closing all run confereSaidas first; closing then saves, deletes a
 * body just added, or ends the program.
 */
#include "frmConfSistema.h"

#include "Ajuda.h"
#include "CadastroOrgaos.h"
#include "ConfiguracaoAnterior.h"
#include "ConfiguracaoOrgao.h"
#include "Database.h"
#include "Desktop.h"
#include "Encerramento.h"
#include "Environment.h"
#include "InputMask.h"
#include "Keys.h"
#include "Messages.h"
#include "Principal.h"
#include "Responsaveis.h"
#include "Rotinas.h"
#include "Startup.h"
#include "TableList.h"
#include "State.h"
#include "Ui.h"
#include "WindowRegistry.h"
#include "frmOrgaos.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kova {

namespace {
const QString kErroGravar = QStringLiteral("Erro ao tentar Gravar dados de Configuração do KOVA 2004.");
// Shown by ValidaCampos when no body code is set and by ImportaConfiguracao2003 when no body
// database is open.
const QString kSemOrgao = QStringLiteral("Impossível gravar: \nUm órgão deve ser selecionado.");
// ValidaCampos refuses with this when gBimReferencia is empty, since persons are stored per
// bimester.
const QString kSemBimestre = QStringLiteral("Não existe bimestre em aberto para os dados dos responsáveis.");

// The kind decides the control montaAba makes (Uf, Funcao and EstadoCivil give combos), its mask
// or length, whether it is checked when left (Cpf, Cnpj, Data), and how mostraValores and valores
// convert its value.
enum Tipo { Texto, Cpf, Cnpj, Uf, Funcao, EstadoCivil, Data, Cep };

// The postal code: eight digits, shown with its dash.
const QString kMascaraCep = QStringLiteral("00000-000");

// One box of a tab: objectName, label, kind, column, greatest length (0: none).
struct LinhaAba {
    // The objectName and the key in m_controles, so caixa() and combo() find the control by this
    // text.
    QString nome;
    QString rotulo;
    Tipo tipo;
    // The database column; its position in the tab's row list is its position in the value lists
    // that are loaded and saved.
    QString coluna;
    // Applied as maxLength only to plain text boxes; masked Data and Cep boxes and combos ignore
    // it.
    int tamanho;
};

// A tab's position in abas() is the index of its fields in m_campos: 0 the body, 1 the informant,
// 2 the filler, 3 the accountant, as camposDe and CarregaConfiguracao expect.
struct Aba {
    QString titulo;
    QList<LinhaAba> linhas;
};

// The informant and the filler differ only in the prefix of their boxes and in the kind of the
// function box.
QList<LinhaAba> abaPessoa(const QString &p, Tipo funcao)
{
    // With p "I" the boxes are txtINome, txtICPF and so on; the Funcao kind names its combo
    // cmbFuncao with no prefix, while the Texto kind gives txtPFuncao.
    const QString t = QStringLiteral("txt") + p;
    return {{t + "Nome", "&Nome:(*)", Texto, "Nome", 100},
            {t + "CPF", "CP&F:(*)", Cpf, "CPF", 14},
            {funcao == Funcao ? QStringLiteral("cmbFuncao") : t + "Funcao", "&Função:", funcao, "Funcao", 50},
            {t + "RG", "&RG:", Texto, "ID", 20},
            {t + "Email", "E-&Mail:", Texto, "Email", 100},
            {t + "Telefone", "&Telefone:(*)", Texto, "Telefone", 20},
            {t + "Celular", "Ce&lular:", Texto, "Celular", 20},
            {t + "Logradouro", "&Endereço:", Texto, "Logradouro", 100},
            {t + "Complemento", "Com&plemento:", Texto, "Complemento", 50},
            {t + "Bairro", "&Bairro:", Texto, "Bairro", 50},
            {t + "Cidade", "Ci&dade:", Texto, "Cidade", 50},
            {t + "CEP", "CE&P:", Cep, "CEP", 0},
            {t + "UF", "&U.F.:", Uf, "UF", 0}};
}

const QList<Aba> &abas()
{
    // Built once, on the first call, and the same list is returned on every later call.
    static const QList<Aba> lista = {
        {"Dados do Órgão",
         {{"txtCGC", "C&GC:(*)", Cnpj, "CGC", 18},
          {"txtEndereco", "&Endereço:", Texto, "Logradouro", 100},
          {"txtComplemento", "Com&plemento:", Texto, "Complemento", 50},
          {"txtBairro", "&Bairro:", Texto, "Bairro", 50},
          {"txtCidade", "Ci&dade:", Texto, "Cidade", 50},
          {"txtCEP", "CE&P:", Cep, "CEP", 0},
          {"cmbUF", "&U.F.:", Uf, "UF", 0}}},
        {"Responsável pelas Informações", abaPessoa(QStringLiteral("I"), Funcao)},
        {"Responsável pelo Preenchimento", abaPessoa(QStringLiteral("P"), Texto)},
        {"Responsável pela Contabilidade",
         {{"txtcNome", "&Nome:(*)", Texto, "Nome", 100},
          {"txtCCpf", "CP&F:(*)", Cpf, "CPF", 14},
          {"txtCProfissao", "&Profissão", Texto, "Profissao", 50},
          {"txtCRG", "&RG:", Texto, "RG", 20},
          {"txtCEMail", "E-&Mail:", Texto, "Email", 100},
          {"txtCTelefone", "&Telefone:(*)", Texto, "Telefone", 20},
          {"txtCCelular", "Ce&lular:", Texto, "Celular", 20},
          {"txtCData_Nascimento", "Data Nas&cimento:(*)", Data, "Data_Nascimento", 0},
          {"txtCEstado_Civil", "&Estado Civil(*)", EstadoCivil, "Estado_Civil", 0},
          {"txtCLogradouro", "En&dereço:(*)", Texto, "Logradouro", 100},
          {"txtCComplemento", "C&omplemento:", Texto, "Complemento", 50},
          {"txtCBairro", "&Bairro:(*)", Texto, "Bairro", 50},
          {"txtCCidade", "C&idade:(*)", Texto, "Cidade", 50},
          {"txtCCEP", "C&EP:(*)", Cep, "CEP", 0},
          {"txtCUF", "&U.F.:(*)", Uf, "UF", 0}}}};
    return lista;
}

// The federative units (the home state among them), the functions of the informant and the
// civil states of the accountant.
const QStringList kUFs = [] {
    QStringList l;
    // Each entry is converted with its explicit size, since a string_view need not end in a null.
    for (std::string_view uf : schema::unidadesFederacao) l << QString::fromLatin1(uf.data(), qsizetype(uf.size()));
    return l;
}();
// LimpaCampos selects this text in the body's cmbUF after emptying the boxes.
const QString kUFPadrao = QStringLiteral("QZ");
const QStringList kFuncoes = {QStringLiteral("GOVERNADOR"),          QStringLiteral("PREFEITO"),
                              QStringLiteral("PRESIDENTE DE CÂMARA"), QStringLiteral("SECRETÁRIO"),
                              QStringLiteral("PRESIDENTE DE ÓRGÃO"),  QStringLiteral("DIRETOR DE ÓRGÃO")};
const QStringList kEstadosCivis = {QStringLiteral("Casado (a)"), QStringLiteral("Divorciado (a)"),
                                   QStringLiteral("Separado (a) Judicialmente"), QStringLiteral("Viúvo (a)"),
                                   QStringLiteral("Solteiro (a)")};

// The three kinds that montaAba, LimpaCampos and encheCombo treat as combos.
bool ehCombo(int tipo) { return tipo == Uf || tipo == Funcao || tipo == EstadoCivil; }

void encheCombo(QComboBox *combo, int tipo)
{
    // Clearing first also removes any item posicionaCombo appended for a stored text the list
    // lacked.
    combo->clear();
    combo->addItems(tipo == Uf ? kUFs : tipo == Funcao ? kFuncoes : kEstadosCivis);
    // No item chosen: valores reads this as an empty text and ValidaCampos as a missing field.
    combo->setCurrentIndex(-1);
}

// A birth date counts only when it is a whole date from 1900 on.
bool dataCompleta(const QLineEdit *caixa)
{
    // A box with part of the mask unfilled gives no valid date and fails, as does any date before
    // 1900.
    const QDate d = LeData(maskedText(caixa));
    return d.isValid() && d >= QDate(1900, 1, 1);
}

} // namespace

// The order matters: montaAba must create the controls that CarregaConfiguracao fills.
frmConfSistema::frmConfSistema(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConfSistema"));
    setWindowTitle(QStringLiteral("Configuração do Sistema"));
    montaJanela();
    // The folder at opening; aposFechar compares against it to learn whether another body was
    // chosen.
    m_pastaInicial = gPastaDados;
    CarregaConfiguracao();
    CentralizaForm(this);
}

frmConfSistema::~frmConfSistema() = default;

// Column names in the order of the fields, matching position for position the lists from valores
// and given to mostraValores.
QStringList frmConfSistema::colunasDe(const QList<Campo> &campos)
{
    QStringList colunas;
    for (const Campo &c : campos) colunas << c.coluna;
    return colunas;
}


void frmConfSistema::montaJanela()
{
    auto *layout = new QVBoxLayout(this);

    auto *quadro = new QGroupBox(QStringLiteral("Órgão"), this);
    auto *linhaOrgao = new QHBoxLayout(quadro);
    txtCod = criaControle<QLineEdit>(quadro, QStringLiteral("txtCod"));
    txtOrgao = criaControle<QLineEdit>(quadro, QStringLiteral("txtOrgao"));
    // Both show the body chosen with "...": nothing is typed into them, and they look it.
    for (QLineEdit *caixaOrgao : {txtCod, txtOrgao}) {
        // Read-only and greyed, so the body changes only through cmdLoc_Click.
        caixaOrgao->setReadOnly(true);
        QPalette cinza = caixaOrgao->palette();
        cinza.setColor(QPalette::Base, QColor(0xE0, 0xE0, 0xE0));
        caixaOrgao->setPalette(cinza);
    }
    txtCod->setFixedWidth(twips(900));
    cmdLoc = criaBotao(quadro, QStringLiteral("cmdLoc"), QStringLiteral("..."));
    cmdLoc->setFixedWidth(twips(450));
    // The code is filled by the program: its access key leads to "...", which chooses the body.
    linhaOrgao->addWidget(criaRotulo(quadro, QStringLiteral("&Código:"), cmdLoc));
    linhaOrgao->addWidget(txtCod);
    linhaOrgao->addWidget(txtOrgao, 1);
    linhaOrgao->addWidget(cmdLoc);
    layout->addWidget(quadro);

    cmdImportar = criaBotao(this, QStringLiteral("cmdImportar"), QStringLiteral("&Importar dados de configuração do KOVA 2003"));
    cmdImportar->setToolTip(QStringLiteral("É possível importar os dados de configuração do KOVA 2003, para isto click aqui."));
    layout->addWidget(cmdImportar);

    TabConf = criaControle<QTabWidget>(this, QStringLiteral("TabConf"));
    // Each call appends to m_campos[i], so tab i's field list is complete once this loop has run.
    for (int i = 0; i < abas().size(); ++i)
        TabConf->addTab(montaAba(i), abas()[i].titulo);
    layout->addWidget(TabConf);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("(*) Campos Obrigatórios"), this));
    botoes->addStretch();
    cmdAplicarConf = criaBotao(this, QStringLiteral("cmdAplicarConf"), QStringLiteral("Salvar Co&nfiguração"));
    cmdAjuda = criaBotao(this, QStringLiteral("cmdAjuda"), QStringLiteral("&Ajuda"));
    cmdFechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    botoes->addWidget(cmdAplicarConf);
    botoes->addWidget(cmdAjuda);
    botoes->addWidget(cmdFechar);
    layout->addLayout(botoes);

    TabConf->setUsesScrollButtons(false);
    setMinimumWidth(820);

    connect(cmdLoc, &QPushButton::clicked, this, &frmConfSistema::cmdLoc_Click);
    connect(cmdImportar, &QPushButton::clicked, this, &frmConfSistema::ImportaConfiguracao2003);
    connect(cmdAplicarConf, &QPushButton::clicked, this, &frmConfSistema::cmdAplicarConf_Click);
    connect(cmdAjuda, &QPushButton::clicked, this, [] { MostraAjuda(553); });
    // Fechar goes through reject into done(), which checks, saves or discards before closing.
    connect(cmdFechar, &QPushButton::clicked, this, &QDialog::reject);
}

// Lays the rows of one tab out as two columns of label and control pairs, filling the left one
// first.
QWidget *frmConfSistema::montaAba(int indice)
{
    auto *pagina = new QWidget(TabConf);
    auto *grade = new QGridLayout(pagina);
    const QList<LinhaAba> &linhas = abas()[indice].linhas;
    // Rows per column, rounded up: 13 rows give 7, so rows 0 to 6 go to grid column 0 and rows 7
    // to 12 to grid column 2; the body tab's 7 rows give 4 and 3.
    const int metade = int(linhas.size() + 1) / 2;
    for (int i = 0; i < linhas.size(); ++i) {
        const LinhaAba &l = linhas[i];
        const QString &nome = l.nome;
        QWidget *controle = nullptr;
        if (ehCombo(l.tipo)) {
            auto *combo = criaControle<QComboBox>(pagina, nome);
            encheCombo(combo, l.tipo);
            controle = combo;
        } else {
            auto *caixa = criaControle<QLineEdit>(pagina, nome);
            if (l.tipo == Data)
                applyInputMask(caixa, QStringLiteral("##/##/####"));
            else if (l.tipo == Cep)
                applyInputMask(caixa, kMascaraCep);
            else if (l.tamanho > 0)
                caixa->setMaxLength(l.tamanho);
            // Only these kinds are checked when left, so only their boxes get the filter.
            if (l.tipo == Cpf || l.tipo == Cnpj || l.tipo == Data) caixa->installEventFilter(this);
            controle = caixa;
        }
        // Names are the lookup key, so each objectName in abas() has to be unique across all tabs.
        m_controles.insert(nome, controle);
        m_campos[indice].append({l.coluna, controle, l.tipo});
        const int linha = i % metade;
        const int coluna = (i / metade) * 2;
        grade->addWidget(criaRotulo(pagina, l.rotulo, controle), linha, coluna);
        grade->addWidget(controle, linha, coluna + 1);
    }
    // The two control columns take the spare width; the row after the last takes the spare height,
    // so the rows stay at the top.
    grade->setColumnStretch(1, 1);
    grade->setColumnStretch(3, 1);
    grade->setRowStretch(metade, 1);
    return pagina;
}

// qobject_cast gives null for an unknown name or another widget type; callers use the result
// without checking, so each name passed must be one from abas() of the matching kind.
QLineEdit *frmConfSistema::caixa(const QString &nome) const { return qobject_cast<QLineEdit *>(m_controles.value(nome)); }
QComboBox *frmConfSistema::combo(const QString &nome) const { return qobject_cast<QComboBox *>(m_controles.value(nome)); }

// Maps a person to its tab; Contabilidade, like any value the switch does not return for, gets tab
// 3.
const QList<frmConfSistema::Campo> &frmConfSistema::camposDe(Responsavel r) const
{
    switch (r) {
    case Responsavel::Informacao: return m_campos[1];
    case Responsavel::Preenchimento: return m_campos[2];
    case Responsavel::Contabilidade: break;
    }
    return m_campos[3];
}

// --- Showing and reading the boxes ---------------------------------------------------------

void frmConfSistema::posicionaCombo(QComboBox *combo, const QString &valor)
{
    PosicionaCombo(combo, valor, 1);
    // A stored text that the list does not hold is shown as it is, so that saving keeps it.
    if (combo->currentIndex() < 0 && !valor.isEmpty()) {
        combo->addItem(valor);
        combo->setCurrentIndex(combo->count() - 1);
    }
}

// Values are matched to fields by position; a list shorter than the fields gives an invalid
// QVariant, shown as an empty text.
void frmConfSistema::mostraValores(const QList<Campo> &campos, const QVariantList &valores)
{
    for (int i = 0; i < campos.size(); ++i) {
        const Campo &c = campos[i];
        const QVariant v = valores.value(i);
        if (auto *cb = qobject_cast<QComboBox *>(c.controle)) {
            posicionaCombo(cb, v.toString());
            continue;
        }
        // Every field that is not a combo was made as a QLineEdit by montaAba.
        auto *le = static_cast<QLineEdit *>(c.controle);
        if (c.tipo == Data) {
            le->setText(DataParaTela(v));
        } else if (c.tipo == Cnpj) {
            // Only Cnpj is formatted on showing; when FormataCpfCnpj gives nothing the stored text
            // is shown unchanged.
            const QString formatado = FormataCpfCnpj(v.toString(), 1);
            le->setText(formatado.isEmpty() ? v.toString() : formatado);
        } else {
            le->setText(v.toString());
        }
    }
}

// Reads the fields in the order of colunasDe: dates through TelaParaData, the postal code as its
// masked text, CPF and CNPJ reduced to digits, and other boxes as typed.
QVariantList frmConfSistema::valores(const QList<Campo> &campos) const
{
    QVariantList v;
    for (const Campo &c : campos) {
        if (auto *cb = qobject_cast<QComboBox *>(c.controle)) {
            // A combo with nothing chosen is an empty text, as an empty box is.
            v << (cb->currentIndex() < 0 ? QStringLiteral("") : cb->currentText());
            continue;
        }
        const auto *le = static_cast<QLineEdit *>(c.controle);
        if (c.tipo == Data)
            v << TelaParaData(maskedText(le));
        else if (c.tipo == Cep)
            v << (maskedText(le).isEmpty() ? QStringLiteral("") : maskedText(le)); // an empty text, as an empty box is
        else if (c.tipo == Cpf || c.tipo == Cnpj)
            v << SoNumeros(le->text());
        else
            v << le->text();
    }
    return v;
}

void frmConfSistema::LimpaCampos()
{
    // The counter stays raised while the boxes change, so no leave check is queued meanwhile.
    ++m_semValidacao;
    txtCod->clear();
    txtOrgao->clear();
    for (const QList<Campo> &campos : m_campos)
        for (const Campo &c : campos) {
            if (auto *cb = qobject_cast<QComboBox *>(c.controle))
                encheCombo(cb, c.tipo);
            else
                static_cast<QLineEdit *>(c.controle)->clear();
        }
    combo(QStringLiteral("cmbUF"))->setCurrentText(kUFPadrao);
    --m_semValidacao;
}

// --- Loading -------------------------------------------------------------------------------

void frmConfSistema::CarregaConfiguracao()
{
    LimpaCampos();
    // Set again only when this load creates the key row; cmdLoc_Click uses it to tell a body added
    // now.
    m_chaveCriada = false;
    // On the first run no body database is open until a body is chosen.
    if (!Db::isOpen(kConexaoOrgao)) return;
    const QString erro = QStringLiteral("Erro ao tentar Localizar Dados do Responsável pela Informação.");
    bool lida = false;
    // lida false means the read failed, while an empty result with lida true means the body has no
    // key row yet.
    const std::optional<configuracao::Chave> chave = configuracao::chave(dbOrgao(), colunasDe(m_campos[0]), &lida);
    if (!lida) {
        MostraErro(erro);
        return;
    }
    ++m_semValidacao;
    // The guard lowers the counter on each of the returns below.
    auto fim = qScopeGuard([this] { --m_semValidacao; });
    if (!chave) {
        // A new body: its key row and its first bimester.
        if (!configuracao::criaChave(dbOrgao(), gCodigoOrgao, QString::fromLatin1(kVersao), QString::fromLatin1(kRevisaoTexto),
                                     QStringLiteral("200401"), today().toString(Qt::ISODate))) {
            MostraErro(erro);
            return;
        }
        // Only the key row is new: the person boxes stay empty as LimpaCampos left them.
        m_chaveCriada = true;
        DefinePeriodo(QStringLiteral("200401"));
        if (const std::optional<configuracao::Orgao> o = configuracao::orgao(dbOrgao(), gCodigoOrgao))
            gDescricaoOrgao = o->descricao;
        // Once a key row exists or is made, later choices of a body run frmOrgaos as a modal
        // window.
        gPrimeiroAcesso = false;
        txtCod->setText(gCodigoOrgao);
        txtOrgao->setText(gDescricaoOrgao);
        return;
    }
    if (const std::optional<configuracao::Orgao> o = configuracao::orgao(dbOrgao(), chave->codigo)) {
        txtCod->setText(o->codigo);
        txtOrgao->setText(o->descricao);
    } else {
        // A body missing from the catalogue still shows the code of its key row.
        txtCod->setText(chave->codigo);
    }
    mostraValores(m_campos[0], chave->valores);
    gPrimeiroAcesso = false;
    // The persons are read for gBimReferencia, so a body shows those of the current bimester.
    CarregaResponsavelInformacao();
    CarregaResponsavelPreenchimento();
    CarregaResponsavelContabilidade();
}

void frmConfSistema::carregaResponsavel(Responsavel r, const QString &mensagemErro)
{
    if (!Db::isOpen(kConexaoOrgao)) return;
    const QList<Campo> &campos = camposDe(r);
    bool lida = false;
    const std::optional<QVariantList> valoresLidos =
        configuracao::responsavel(dbOrgao(), r, colunasDe(campos), gBimReferencia, &lida);
    if (!lida) {
        MostraErro(mensagemErro);
        return;
    }
    // No row for that bimester with a good read leaves the boxes empty, without a message.
    if (!valoresLidos) return;
    ++m_semValidacao;
    mostraValores(campos, *valoresLidos);
    --m_semValidacao;
}

void frmConfSistema::CarregaResponsavelInformacao()
{
    carregaResponsavel(Responsavel::Informacao,
                       QStringLiteral("Erro ao tentar Localizar Dados do Responsável pela Informação."));
}

void frmConfSistema::CarregaResponsavelPreenchimento()
{
    carregaResponsavel(Responsavel::Preenchimento,
                       QStringLiteral("Erro ao tentar Localizar Dados do Responsável pelo Preenchimento."));
}

void frmConfSistema::CarregaResponsavelContabilidade()
{
    carregaResponsavel(Responsavel::Contabilidade,
                       QStringLiteral("Erro ao tentar Localizar Dados do Responsável pela Contabilidade."));
}

// --- Activation and leaving boxes ------------------------------------------------------------

void frmConfSistema::ativa()
{
    // Moving to the first tab and the import button takes focus from any box without queuing its
    // check.
    ++m_semValidacao;
    TabConf->setCurrentIndex(0);
    cmdImportar->setFocus();
    --m_semValidacao;
}

void frmConfSistema::showEvent(QShowEvent *evento)
{
    QDialog::showEvent(evento);
    // Spontaneous shows, such as the system restoring the window, keep the tab and focus the user
    // left.
    if (!evento->spontaneous()) ativa();
}

bool frmConfSistema::eventFilter(QObject *objeto, QEvent *evento)
{
    // Nothing is queued once the dialog is closing or while the program itself is changing boxes.
    if (evento->type() == QEvent::FocusOut && !m_fechado && m_semValidacao == 0) {
        // A box left for another window (a message, another program) is not left yet.
        if (auto *le = qobject_cast<QLineEdit *>(objeto); le && !keysLent(*static_cast<QFocusEvent *>(evento))) {
            // Checked once the focus is where it went: a box shown in the middle of the change
            // would take the keys typed after it from the control that gets the focus.
            m_saidas.append(le);
            // A zero-delay timer runs after the focus change has finished, so the check sees where
            // the focus went.
            QTimer::singleShot(0, this, [this] { confereSaidas(); });
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Runs the queued checks in order and returns false when any of them showed a box, which callers
// treat as a refusal.
bool frmConfSistema::confereSaidas()
{
    // Called again while a refusal's box is up (another box's turn came): the first call goes on
    // with the rest, one box at a time.
    if (m_conferindo) return true;
    m_conferindo = true;
    const auto fim = qScopeGuard([this] { m_conferindo = false; });
    bool aceitas = true;
    while (!m_saidas.isEmpty()) {
        // The QPointer becomes null if the box is destroyed, and that entry is then skipped.
        const QPointer<QLineEdit> le = m_saidas.takeFirst();
        // A box entered again is checked when it is left again.
        if (!le || m_fechado || le->hasFocus()) continue;
        const int antes = boxesShown();
        if (le == caixa(QStringLiteral("txtCGC")))
            saiCGC();
        else if (le == caixa(QStringLiteral("txtCData_Nascimento")))
            saiDataNascimento();
        else
            saiCPF(le);
        // An invalid CPF makes saiCPF show one message, so boxesShown grows by one and aceitas
        // stays false for the remaining boxes.
        aceitas = aceitas && boxesShown() == antes;
    }
    return aceitas;
}

// A valid number is shown formatted; an invalid one brings a message and empties the box, which
// the save then asks for again.
void frmConfSistema::saiDocumento(QLineEdit *caixaDoc, bool cnpj)
{
    // The counter keeps the message and the clearing from queuing this box again.
    ++m_semValidacao;
    const QString digitos = SoNumeros(caixaDoc->text());
    // ValidaCNPJ signals an invalid number with an empty result, ValidaCPF with false.
    if (cnpj ? !ValidaCNPJ(digitos).isEmpty() : ValidaCPF(digitos)) {
        caixaDoc->setText(FormataCpfCnpj(digitos, 1));
    } else {
        msgBox(cnpj ? QStringLiteral("O número de CGC é inválido.") : QStringLiteral("O número de CPF é inválido."),
               kTituloErro, MsgIcon::Information);
        caixaDoc->clear();
    }
    --m_semValidacao;
}

void frmConfSistema::saiCPF(QLineEdit *caixaCpf) { saiDocumento(caixaCpf, false); }
void frmConfSistema::saiCGC() { saiDocumento(caixa(QStringLiteral("txtCGC")), true); }

void frmConfSistema::saiDataNascimento()
{
    ++m_semValidacao;
    QLineEdit *data = caixa(QStringLiteral("txtCData_Nascimento"));
    const QString texto = maskedText(data);
    // A date that is not a real one empties the box (the save then asks for it): it never
    // becomes a date nobody typed.
    if (!texto.isEmpty()) data->setText(ValidaData(texto, false));
    --m_semValidacao;
}

// --- Checking and saving -------------------------------------------------------------------

void frmConfSistema::mostraAba(int aba, QWidget *foco)
{
    ++m_semValidacao;
    if (aba >= 0) TabConf->setCurrentIndex(aba);
    if (foco) foco->setFocus();
    --m_semValidacao;
}

// Always returns false, so ValidaCampos can return a refusal in one line.
bool frmConfSistema::recusa(const QString &mensagem, int aba, QWidget *foco)
{
    msgBox(mensagem, kTituloErro, MsgIcon::Information);
    mostraAba(aba, foco);
    return false;
}

// Checks run in order: body, bimester, CGC, informant, filler, accountant; the first failure shows
// its message, moves to its tab and focuses its box.
bool frmConfSistema::ValidaCampos()
{
    auto vazia = [this](const char *nome) { return caixa(QString::fromLatin1(nome))->text().isEmpty(); };
    auto cpfInvalido = [this](const char *nome) { return !ValidaCPF(SoNumeros(caixa(QString::fromLatin1(nome))->text())); };
    const QString cpfInvalidoMsg = QStringLiteral("O número de CPF é inválido.");

    if (txtCod->text().isEmpty()) return recusa(kSemOrgao, -1, cmdLoc);
    if (gBimReferencia.isEmpty()) return recusa(kSemBimestre, -1, cmdFechar);
    QLineEdit *cgc = caixa(QStringLiteral("txtCGC"));
    if (cgc->text().isEmpty())
        return recusa(QStringLiteral("Campo Obrigatório do cadastro do órgão deve ser informado."), 0, cgc);
    if (ValidaCNPJ(SoNumeros(cgc->text())).isEmpty())
        return recusa(QStringLiteral("O número de CGC é inválido."), 0, cgc);

    // Here a box holding only spaces counts as filled, while the accountant's boxes below are
    // trimmed first.
    if (vazia("txtINome") || vazia("txtICPF") || vazia("txtITelefone"))
        return recusa(QStringLiteral("Campos Obrigatórios do responsável pelas informações devem ser informados."), 1,
                      caixa(QStringLiteral("txtINome")));
    if (cpfInvalido("txtICPF")) return recusa(cpfInvalidoMsg, 1, caixa(QStringLiteral("txtICPF")));

    if (vazia("txtPNome") || vazia("txtPCPF") || vazia("txtPTelefone"))
        return recusa(QStringLiteral("Campos Obrigatórios do responsável pelo preenchimento devem ser informados."), 2,
                      caixa(QStringLiteral("txtPNome")));
    if (cpfInvalido("txtPCPF")) return recusa(cpfInvalidoMsg, 2, caixa(QStringLiteral("txtPCPF")));

    // All missing accountant fields lead to a single message and a single focus on the name box.
    bool faltaContador = !dataCompleta(caixa(QStringLiteral("txtCData_Nascimento")));
    for (const char *nome : {"txtcNome", "txtCCpf", "txtCTelefone", "txtCLogradouro", "txtCBairro", "txtCCidade"})
        faltaContador = faltaContador || caixa(QString::fromLatin1(nome))->text().trimmed().isEmpty();
    // The postal code counts when it is whole.
    faltaContador = faltaContador || !caixa(QStringLiteral("txtCCEP"))->hasAcceptableInput();
    for (const char *nome : {"txtCEstado_Civil", "txtCUF"})
        faltaContador = faltaContador || combo(QString::fromLatin1(nome))->currentText().trimmed().isEmpty();
    if (faltaContador)
        return recusa(QStringLiteral("Campos Obrigatórios do responsável pela contabilidade devem ser informados."), 3,
                      caixa(QStringLiteral("txtcNome")));
    if (cpfInvalido("txtCCpf")) return recusa(cpfInvalidoMsg, 3, caixa(QStringLiteral("txtCCpf")));
    return true;
}

bool frmConfSistema::SalvaConfiguracao()
{
    QList<QPair<Responsavel, configuracao::Linha>> pessoas;
    // One column and value line for each person, in the order of kResponsaveis.
    for (Responsavel r : kResponsaveis) pessoas.append({r, {colunasDe(camposDe(r)), valores(camposDe(r))}});
    // The body row and the three persons are written together for gBimReferencia; false comes back
    // after the error has been shown.
    if (!configuracao::grava(dbOrgao(), txtCod->text(), QString::fromLatin1(kVersao), QString::fromLatin1(kRevisaoTexto),
                             {colunasDe(m_campos[0]), valores(m_campos[0])}, pessoas, gBimReferencia)) {
        MostraErro(kErroGravar);
        return false;
    }
    return true;
}

void frmConfSistema::cmdAplicarConf_Click()
{
    // A box refused on the way to this button stops the save.
    if (!confereSaidas() || !ValidaCampos()) return;
    if (!SalvaConfiguracao()) return;
    // The first save of a body added in this opening offers the previous year's data.
    const QString migracao = QStringLiteral("frmImpDados2003");
    // m_ofertaMigracao limits the offer to once per opening of this dialog, and only when the
    // import window is registered.
    if (m_orgaoNovo && !m_ofertaMigracao && WindowRegistry::has(migracao)) {
        m_ofertaMigracao = true;
        if (askYesNo(QStringLiteral("O Programa KOVA 2004 foi configurado corretamente.\n\nÉ possível importar dados "
                                    "digitados anteriormente no KOVA 2003 inclusive dados digitados para 2004 para o "
                                    "Programa KOVA 2004.  \n\nDeseja importar os dados do programa KOVA 2003?"),
                     kTituloColeta)) {
            WindowRegistry::runModal(migracao, this);
        }
    }
    MostraMensagem(QStringLiteral("Configurações Salvas com Sucesso."));
}

// --- Choosing the body -----------------------------------------------------------------------

void frmConfSistema::cmdLoc_Click()
{
    if (!confereSaidas()) return;
    // The bodies configured before choosing, so a body added during this choice can be told apart.
    QStringList configurados;
    for (const QString &sigla : orgaos::siglasConfiguradas(dbSistema()).value_or(QStringList()))
        configurados << sigla.trimmed().toUpper();
    // Kept so a refused or failed choice can return to the body that was open.
    const QString pastaAntes = gPastaDados;
    const QString codigoAntes = gCodigoOrgao;
    QStringList pastasCriadas;
    {
        frmOrgaos orgaos(this);
        if (gPrimeiroAcesso)
            orgaos.Command2_Click(); // the catalogue was offered when the window was built
        else
            runModal(orgaos);
        pastasCriadas = orgaos.pastasCriadas();
    }
    ativa();
    // With no folder set after the choice there is no body to open.
    if (gPastaDados.trimmed().isEmpty()) return;
    // Another program works on the chosen body, or a newer revision of the program made it (the
    // user was told): this one stays on its own body, with its windows and its user.
    if (gPastaDados != pastaAntes && !OrgaoPodeSerAberto()) {
        gPastaDados = pastaAntes;
        gCodigoOrgao = codigoAntes;
        CarregaConfiguracao();
        return;
    }
    // Done only when a body database was open and the folder changed.
    if (gPastaDados != pastaAntes && Db::isOpen(kConexaoOrgao)) {
        // No annex window may keep writing into the body it loaded, and the user and rights of
        // that body end with it: users are kept per body.
        FechaJanelasAnexos();
        gUsuario.clear();
    }
    bool avisado = false;
    // A failed opening restores the previous folder and code and reopens that body, if there was
    // one.
    if (!AbreBancoOrgao(&avisado)) {
        if (!avisado) MostraErro(QStringLiteral("Erro ao tentar Abrir Banco de Dados."));
        gPastaDados = pastaAntes;
        gCodigoOrgao = codigoAntes;
        if (!pastaAntes.isEmpty()) AbreBancoOrgao();
        CarregaConfiguracao();
        return;
    }
    if (gPastaDados != pastaAntes) {
        // A body that another program held when the start stamped the revision gets it now.
        AtualizaRevisaoDoOrgao();
        // The persons shown are those of the chosen body's own current period.
        const QString codigo = gCodigoOrgao;
        CarregaPeriodo();
        if (gCodigoOrgao.isEmpty()) gCodigoOrgao = codigo; // a new body has no key row yet
    }
    CarregaConfiguracao();
    // New means the key row was created by this load and the code, trimmed and upper-cased, was
    // not among those configured before: with "ABC" configured, choosing "xyz " counts as new.
    m_orgaoNovo = m_chaveCriada && !configurados.contains(gCodigoOrgao.trimmed().toUpper());
    // The folder is compared without its slashes and ignoring case with those frmOrgaos reports it
    // created.
    m_pastaCriada = m_orgaoNovo && pastasCriadas.contains(QString(gPastaDados).remove(u'/'), Qt::CaseInsensitive);
}

// --- Closing -------------------------------------------------------------------------------

void frmConfSistema::excluiOrgao()
{
    const QString codigo = gCodigoOrgao;
    bool lida = false;
    // The folder is the one recorded in the body's catalogue row, not gPastaDados.
    const QString pasta = orgaos::pastaDe(dbSistema(), codigo, &lida).value_or(QString()).trimmed();
    if (!lida) {
        MostraFalhaNumerada();
        return;
    }
    // A folder that was there before the body was added holds files the program did not put
    // there: the body leaves the installation, its folder stays.
    if (!m_pastaCriada) {
        if (!orgaos::retira(dbSistema(), codigo))
            MostraFalhaNumerada();
        return;
    }
    // Only a folder directly inside the program folder, named by the body's row, is removed.
    const QDir programa(programFolder());
    const QFileInfo info(programa.filePath(pasta));
    // Refuses empty names, "." and "..", and names with either separator, so the path stays one
    // level inside the program folder.
    const bool nomeSimples = !pasta.isEmpty() && pasta != QLatin1String(".") && pasta != QLatin1String("..") &&
                             !pasta.contains(u'/') && !pasta.contains(u'\\');
    // The canonical parent must be the program folder, so a name that resolves elsewhere through a
    // link is refused.
    if (!nomeSimples || !info.isDir() || info.isSymLink() ||
        QFileInfo(info.canonicalFilePath()).canonicalPath() != programa.canonicalPath()) {
        Err().set(QString::fromLatin1(kFailureSource), 75,
                  QStringLiteral("Erro de acesso à arquivo ou pasta: '%1'.").arg(QDir::toNativeSeparators(info.filePath())));
        MostraFalhaNumerada();
        return;
    }
    // The body database is closed before its files are deleted.
    FechaBancoOrgao();
    QDir dir(info.absoluteFilePath());
    bool apagou = true;
    // Only files are deleted; a remaining subfolder makes rmdir fail, and the message then names
    // the folder.
    for (const QFileInfo &arquivo : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        apagou = QFile::remove(arquivo.absoluteFilePath()) && apagou;
    apagou = programa.rmdir(pasta) && apagou;
    if (!apagou)
        msgBox(QStringLiteral("Não foi permitida a exclusão dos arquivos.\nTente apagar a pasta ") +
                   QDir::toNativeSeparators(info.absoluteFilePath()) + QStringLiteral(" manualmente."),
               kTituloErro, MsgIcon::Critical);
    // The catalogue row is removed even when the folder could not be deleted.
    if (!orgaos::retira(dbSistema(), codigo))
        MostraFalhaNumerada();
}

void frmConfSistema::aposFechar()
{
    // Nothing happens without a main window or when the body open at the start is still open.
    if (!janelaPrincipal() || gPastaDados == m_pastaInicial) return;
    // Another body is open: its own user logs in (the due annexes, the menus and the caption with
    // the body's name follow the login).
    m_pastaInicial = gPastaDados;
    janelaPrincipal()->widget()->setWindowTitle(QStringLiteral("KOVA Coleta 2004"));
    EfetuaLogoff();
}

// All ways of closing (Fechar, Esc, accept) arrive here; m_fechado makes the inner QDialog::done
// call go straight through.
void frmConfSistema::done(int r)
{
    if (m_fechado) {
        QDialog::done(r);
        return;
    }
    // A box left on the way to the button, refused, keeps the window open.
    if (!confereSaidas()) return;
    auto fecha = [this, r] {
        m_fechado = true;
        QDialog::done(r);
    };
    // Without a body the program cannot go on, so closing ends it.
    if (gCodigoOrgao.trimmed().isEmpty()) {
        fecha();
        EncerraPrograma();
        return;
    }
    if (!ValidaCampos()) {
        // Answering yes keeps the dialog open for more editing.
        if (askYesNo(QStringLiteral("Foram encontrados erros na configuração do órgão.\nDeseja continuar com a "
                                    "digitação dos dados ?"),
                     kTituloColeta))
            return;
        // A body added in this opening may be deleted with its data; either way the program then
        // ends.
        if (m_orgaoNovo) {
            if (askYesNo(QStringLiteral("Você optou por não digitar os dados agora. Deseja excluir o órgão "
                                        "cadastrado ?\n\nEsta operação irá apagar qualquer informação que tenha sido "
                                        "cadastrada."),
                         kTituloColeta))
                excluiOrgao();
            fecha();
            EncerraPrograma();
            return;
        }
        // A body that existed before keeps its data as it was.
        fecha();
        aposFechar();
        return;
    }
    // Valid data is saved before closing.
    SalvaConfiguracao();
    fecha();
    aposFechar();
}

// --- The previous year's configuration -------------------------------------------------------

QStringList frmConfSistema::colunasChave()
{
    QStringList colunas;
    for (const LinhaAba &l : abas()[0].linhas) colunas << l.coluna;
    return colunas;
}

void frmConfSistema::ImportaConfiguracao2003()
{
    if (!confereSaidas()) return;
    if (!Db::isOpen(kConexaoOrgao) || gCodigoOrgao.trimmed().isEmpty()) {
        msgBox(kSemOrgao, kTituloErro, MsgIcon::Information);
        return;
    }
    // The importer is made on first use and kept, so caminhoBanco2003 can report its path later.
    if (!m_importador) m_importador = novoImportadorConfiguracao();
    if (!m_importador) return;
    const std::optional<QStringList> relatorio = m_importador->importa(this);
    // An empty result means nothing was imported, so the boxes are not reloaded.
    if (!relatorio) return;
    // Reloading shows the imported values before the report lists what was done.
    CarregaConfiguracao();
    MostraMensagem(relatorio->join(u'\n'));
}

// Empty until an import has been started in this dialog.
QString frmConfSistema::caminhoBanco2003() const { return m_importador ? m_importador->caminho() : QString(); }

} // namespace kova
