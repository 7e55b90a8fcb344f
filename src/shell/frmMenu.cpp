/*
 * Builds the main window: a child-window area with a gradient background, a status bar with the
 * program folder and the user, and every menu of the program. Each menu action maps to an Item
 * that holds permission codes, a function naming the window to open, the window names it may open,
 * a due-annex slot, or a plain action. atualizaDisponiveis and habilitaMenu enable the actions
 * from the window registry, the logged-in user and gAnexoObrigatorio. executa checks permissions
 * and the open period before abreJanela either runs a dialog modally or adds an MDI child. A login
 * child window is shown at start and after logoff; logoff and closing the program first close the
 * other child windows through fechaFilhas.
 */
#include "frmMenu.h"

#include "AccessKeys.h"

#include "Acesso.h"
#include "Ajuda.h"
#include "Database.h"
#include "Desktop.h"
#include "Environment.h"
#include "IconeAdiado.h"
#include "Keys.h"
#include "Identify.h"
#include <QLineEdit>
#include "Messages.h"
#include "Rotinas.h"
#include "State.h"
#include "WindowRegistry.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QRect>
#include <QStatusBar>
#include <QTimer>

namespace kova {

namespace {
// Permission codes shared by several menus: P03 for registration and annex windows, P05 for
// reports, P06 for imports.
const QString P03 = QStringLiteral("P03");
const QString P05 = QStringLiteral("P05");
const QString P06 = QStringLiteral("P06");

QString fixa(const char *nome) { return QString::fromLatin1(nome); }

// The program's icon: a "K" on the blue of the main window's background, drawn in strokes (a
// letter of a typeface would load that typeface at four sizes when the icon is first shown).
QIcon iconeDoPrograma()
{
    QIcon icone;
    // Each size is drawn on a 16-unit grid scaled to the side. At 48 pixels the scale is 3, so the
    // 2.2-unit stroke is 6.6 pixels wide.
    for (int lado : {16, 32, 48, 64}) {
        QPixmap p(lado, lado);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0x1f, 0x4e, 0x79));
        g.drawRoundedRect(QRectF(0, 0, lado, lado), lado / 6.0, lado / 6.0);
        g.scale(lado / 16.0, lado / 16.0);
        g.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
        g.drawLine(QPointF(5, 3), QPointF(5, 13));
        g.drawLine(QPointF(11.8, 3), QPointF(5.6, 8.6));
        g.drawLine(QPointF(7.6, 7.2), QPointF(12, 13));
        icone.addPixmap(p);
    }
    return icone;
}

} // namespace

// An item that opens a registered window after its permission checks.
frmMenu::Item frmMenu::abre(const QStringList &verificacoes, const char *janela)
{
    // Only the name is captured. variantes stays empty until adiciona fills it with that single
    // name.
    Item it;
    it.verificacoes = verificacoes;
    const QString nome = fixa(janela);
    it.janela = [nome] { return nome; };
    return it;
}

// The menus are built before any login, so atualizaDisponiveis disables every item that needs a
// permission while gUsuario is empty.
frmMenu::frmMenu(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("KOVA Coleta 2004"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    QLinearGradient fundo(0, 0, 0, 800);
    fundo.setColorAt(0, QColor(0x2c, 0x5f, 0x8a));
    fundo.setColorAt(1, QColor(0x0e, 0x2a, 0x44));
    m_mdi->setBackground(fundo);
    setCentralWidget(m_mdi);
    auto *status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    m_painel1 = new QLabel(this);
    m_painel1->setObjectName(QStringLiteral("Panel1"));
    m_painel2 = new QLabel(this);
    m_painel2->setObjectName(QStringLiteral("Panel2"));
    status->addWidget(m_painel1, 3);
    status->addWidget(m_painel2, 1);
    criaMenus();
    atualizaDisponiveis();
    setJanelaPrincipal(this);
    IniciaAjuda(this);
    // A child window's access keys come before the main menu's, and its pages take Ctrl+Tab before
    // the child-window area (whose filter, installed with it, would change windows): installed
    // again, the filter runs first.
    installAccessKeys();
    // Resizes of the area's viewport reach eventFilter, which keeps the login window centred.
    m_mdi->viewport()->installEventFilter(this);
    // The child windows carry the program's icon (without one they show the toolkit's), painted
    // when a window first shows it.
    if (QApplication::windowIcon().isNull()) QApplication::setWindowIcon(iconeAdiado(iconeDoPrograma));
    mostraLogin();
}

frmMenu::~frmMenu()
{
    // Cleared only if it still points here, so another main window set later is not unset.
    if (janelaPrincipal() == this) setJanelaPrincipal(nullptr);
}

// Looks an action up by "array_index". For example, item("mnuArquivo", 4) is the Configuração do
// Sistema action. It returns null for an index never used.
QAction *frmMenu::item(const QString &array, int indice) const
{
    return m_porNome.value(array + u'_' + QString::number(indice));
}

Identify *frmMenu::janelaLogin() const { return m_login ? qobject_cast<Identify *>(m_login->widget()) : nullptr; }

QAction *frmMenu::adiciona(QMenu *menu, const QString &array, int indice, const QString &texto, Item it)
{
    QAction *a = menu->addAction(texto);
    a->setObjectName(array + u'_' + QString::number(indice));
    // Items with several windows (annexes XII, XVI and XVII) arrive with their variantes already
    // set, and they are kept.
    if (it.variantes.isEmpty() && it.janela) it.variantes << it.janela();
    m_itens.insert(a, it);
    m_porNome.insert(a->objectName(), a);
    // Every item starts as due; habilitaMenu later sets the ones with a slot from
    // gAnexoObrigatorio.
    m_devido.insert(a, true);
    connect(a, &QAction::triggered, this, [this, a] { executa(a); });
    return a;
}

// The sub-menu's Item has a slot and a check but no window. Its triggered signal is not connected
// to executa, so the Item only governs enabling.
QMenu *frmMenu::adicionaSubmenu(QMenu *menu, const QString &array, int indice, const QString &texto,
                                const QString &arraySub, const QString &verificacao, int slot)
{
    QMenu *sub = menu->addMenu(texto);
    sub->setObjectName(arraySub);
    QAction *a = sub->menuAction();
    a->setObjectName(array + u'_' + QString::number(indice));
    Item it;
    it.slot = slot;
    it.verificacoes << verificacao;
    m_itens.insert(a, it);
    m_porNome.insert(a->objectName(), a);
    m_devido.insert(a, true);
    // Opening the sub-menu runs the parent's permission check (it opens nothing). A refusal closes
    // the menus and shows the denial once the menu has finished opening: a modal box inside the
    // opening would run under a menu that is torn down when the box is answered.
    connect(sub, &QMenu::aboutToShow, this, [this, verificacao] {
        // While a denial is still queued, further aboutToShow signals are ignored, so one refusal
        // shows one box.
        if (m_negacaoPendente || AcessoConcedido(verificacao)) return;
        m_negacaoPendente = true;
        QMetaObject::invokeMethod(
            this,
            [this, verificacao] {
                while (QWidget *aberto = QApplication::activePopupWidget()) aberto->close();
                VerificaAcesso(verificacao);
                m_negacaoPendente = false;
            },
            Qt::QueuedConnection);
    });
    return sub;
}

void frmMenu::separador(QMenu *menu, const QString &array, int indice)
{
    // Separators go only into m_porNome, not m_itens, so the enabling rules never touch them.
    QAction *s = menu->addSeparator();
    s->setObjectName(array + u'_' + QString::number(indice));
    m_porNome.insert(s->objectName(), s);
}

void frmMenu::criaMenus()
{
    QMenuBar *barra = menuBar();

    // --- Arquivo ---------------------------------------------------------------------------
    QMenu *arq = barra->addMenu(QStringLiteral("&Arquivo"));
    const QString A = QStringLiteral("mnuArquivo");
    adiciona(arq, A, 0, QStringLiteral("&Usuários..."), abre({QStringLiteral("P01")}, "frmUsuarios"));
    adiciona(arq, A, 1, QStringLiteral("&Grupos de Administração..."),
             abre({QStringLiteral("P01")}, "frmGrupos"));
    {
        Item logoff;
        logoff.acao = [this] { efetuaLogoff(); };
        adiciona(arq, A, 2, QStringLiteral("Efetuar &Logoff..."), logoff);
    }
    separador(arq, A, 3);
    // The body's data, its responsible persons and the choice of another body administer the
    // body: "P01", as users and groups. (The first run's configuration opens before any login.)
    adiciona(arq, A, 4, QStringLiteral("&Configuração do Sistema..."), abre({QStringLiteral("P01")}, "frmConfSistema"));
    adiciona(arq, A, 5, QStringLiteral("Controle de &Movimento..."),
             abre({QStringLiteral("P02")}, "frmControleMov"));
    separador(arq, A, 8);
    {
        Item sair;
        sair.acao = [this] { close(); };
        adiciona(arq, A, 9, QStringLiteral("&Sair"), sair);
    }

    // --- Registrar Informações ------------------------------------------------------------
    QMenu *reg = barra->addMenu(QStringLiteral("Re&gistrar Informações"));
    const QString G = QStringLiteral("mnuRegistrar");
    {
        QMenu *g1 = adicionaSubmenu(reg, G, 0, QStringLiteral("Anexo I - &Balanço Orçamentário"),
                                    QStringLiteral("mnuAnexo1"), P03, 1);
        QAction *pai = g1->menuAction();
        m_filhos[pai] << adiciona(g1, QStringLiteral("mnuAnexo1"), 0, QStringLiteral("&Receita..."),
                                  abre({P03}, "frmAnexo1R"));
        m_filhos[pai] << adiciona(g1, QStringLiteral("mnuAnexo1"), 1, QStringLiteral("&Despesa..."),
                                  abre({P03}, "frmAnexo1D"));
    }
    struct Registro { const char *texto; const char *janela; };
    static const Registro registros[] = {
        {"Anexo II - Dem. da Execução das Despesas por &Função/Subfunção...", "frmAnexo02"},
        {"Anexo III - Dem. da Receita Corrente &Liquida...", "frmAnexo03"},
        {"Anexo IV - Dem. das Rec. e Desp. Previdenciária c/ Reg. Próprio dos Servidores...", "frmAnexo04"},
        {"Anexo V - Dem. do Resultado &Nominal...", "frmAnexo05"},
        {"Anexo VI - Dem. do Resultado &Primário...", "frmAnexo06"},
        {"Anexo VII - Dem. dos Restos a Pagar por Poder e Órgão...", "frmAnexo07"},
        {"Anexo VIII - Dem. das Rec. de Oper. de Crédito e Desp. de Capital...", "frmAnexo08"},
        {"Anexo IX - Dem. da Pro&jeção Atuarial do Regime próprio de Prev. Social...", "frmAnexo09"},
        {"Anexo X - Dem. da Rec. de Alie&n. de Ativos e Aplic. dos Recursos...", "frmAnexo10"},
        {"Anexo XI - Dem. das Receitas e Despesas c/ MD&E...", "frmAnexo11"},
        {"Anexo XII - Dem. da Rec. de Impostos e das Desp. Próprias com &Saúde...", nullptr},
        {"Anexo XIII -Rel. de Licitações e &Atos de Disp/Inexigibil. e Contratos/Aditivos...", "frmAnexo13"},
        {"Anexo XIV - &Rel de Empenhos Executados/Anulados e de Pagamentos...", "frmAnexo14"},
        {"Anexo XV - Dem. da Despesa com &Pessoal...", "frmAnexo15"},
        {"Anexo XVI - Dem. da Dívida Consolidada Líquida...", nullptr},
        {"Anexo XVII -Dem. das Garantias e Contra-Garantias de Valores...", nullptr},
        {"Anexo XVIII - Dem. das O&perações de Crédito...", "frmAnexo18"},
        {"Anexo XIX - Dem. da Disponibilidade de Cai&xa...", "frmAnexo19"},
        {"Anexo XX - Dem. dos Restos a Pagar...", "frmAnexo20"},
        {"Anexo XXI - Relação de Transf. &Voluntárias de Recursos a Terceiros ...", "frmAnexo21"},
        {"Anexo XXIIA - Relatório Resumido da Execução Orçamentária...", "frmAnexo22a"},
        {"Anexo XXIIB - Relatório de Gestão Fiscal - Demonstrativo dos &Limites...", "frmAnexo22b"},
        {"Anexo XXIII -Relação dos Projetos em Execução ou a Executar...", "frmAnexo23"},
        {"Anexo XXIV - Despesas do Poder &Legislativo...", "frmAnexo24"},
        {"Anexo XXV - &Relação de Concessões/Prestação de Contas Suprimento de Fundos...", "frmAnexo25"},
        {"Anexo XXVI - Cadastro de Contas Correntes...", "frmAnexo26"},
    };
    // registros[i - 1] is annex i + 1, so slot i + 1 is that annex's entry in gAnexoObrigatorio.
    // For example, i = 1 is Anexo II with slot 2.
    for (int i = 1; i <= 26; ++i) {
        const Registro &r = registros[i - 1];
        Item it;
        it.verificacoes << P03;
        it.slot = i + 1;
        // The three entries with a null window (i = 11, 15 and 16) are all handled by these two
        // branches.
        if (i == 11) {
            // Decided at click time from the current body code, because the body can change while
            // the program runs.
            it.janela = [] { return gCodigoOrgao.trimmed() == QLatin1String("G001") ? fixa("frmAnexo12") : fixa("frmAnexo12mun"); };
            it.variantes = {fixa("frmAnexo12"), fixa("frmAnexo12mun")};
        } else if (i == 15 || i == 16) {
            const QString q = i == 15 ? fixa("frmAnexo16") : fixa("frmAnexo17");
            // For example, i = 15 gives "frmAnexo16" and "frmAnexo16mn".
            const QString s = q + QStringLiteral("mn");
            // The quadrimestral window serves the types "A" and "F" and a body without a type.
            it.janela = [q, s] {
                const QString t = TipoMenuOrgao();
                return (t.isEmpty() || t == QLatin1String("A") || t == QLatin1String("F")) ? q : s;
            };
            it.variantes = {q, s};
        } else {
            const QString nome = QString::fromLatin1(r.janela);
            it.janela = [nome] { return nome; };
        }
        adiciona(reg, G, i, QString::fromUtf8(r.texto), it);
    }
    {
        QMenu *g26 = adicionaSubmenu(reg, G, 27, QStringLiteral("Anexo XXVII - Informações do FUNDEF"),
                                     QStringLiteral("mnuAnexo27"), P03, 28);
        QAction *pai = g26->menuAction();
        const QString G26 = QStringLiteral("mnuAnexo27");
        // Each window checks "P03" as every other annex window does.
        m_filhos[pai] << adiciona(g26, G26, 0, QStringLiteral("Cad. de Pessoal do Magistério (60%) ..."),
                                  abre({P03}, "frmAnexo27Pessoal"));
        m_filhos[pai] << adiciona(g26, G26, 1, QStringLiteral("Folha do Bimestre ..."),
                                  abre({P03}, "frmAnexo27"));
        separador(g26, G26, 2);
        m_filhos[pai] << adiciona(g26, G26, 3, QStringLiteral("Cadastro de Cargos ..."),
                                  abre({P03}, "frmAnexo27Cargo"));
        m_filhos[pai] << adiciona(g26, G26, 4, QStringLiteral("Cadastro de Lotação ..."),
                                  abre({P03}, "frmAnexo27Lotacao"));
        m_filhos[pai] << adiciona(g26, G26, 5, QStringLiteral("Cadastro de Nível Funcional ..."),
                                  abre({P03}, "frmAnexo27NivelFuncional"));
    }
    separador(reg, G, 28);
    // Both checks must pass, in this order, before the window opens.
    adiciona(reg, G, 29, QStringLiteral("Gerar Disquete para o &VKT..."),
             abre({P03, QStringLiteral("P04")}, "frmGerarDisquete"));

    // --- Relatórios ------------------------------------------------------------------------
    QMenu *rel = barra->addMenu(QStringLiteral("&Relatórios"));
    const QString R = QStringLiteral("mnuRelatorios");
    // Every report item opens the same frmRelatorios window; the title passed to abreJanela tells
    // which report it shows.
    const auto relatorio = [](const QString &titulo, int slot) {
        Item it;
        it.verificacoes << P05;
        it.janela = [] { return fixa("frmRelatorios"); };
        it.titulo = titulo;
        it.slot = slot;
        return it;
    };
    // Sub-items of a report sub-menu get slot 0, so the due rule in habilitaMenu leaves them
    // enabled.
    const auto submenuRel = [&](int indice, const QString &texto, const QString &array, int slot,
                                const QList<QPair<QString, QString>> &itens) {
        QMenu *m = adicionaSubmenu(rel, R, indice, texto, array, P05, slot);
        int k = 0;
        for (const auto &p : itens) m_filhos[m->menuAction()] << adiciona(m, array, k++, p.first, relatorio(p.second, 0));
        return m;
    };
    {
        QMenu *r1 = adicionaSubmenu(rel, R, 0, QStringLiteral("Anexo I - &Balanço Orçamentário"),
                                    QStringLiteral("mnuRelAnexo1"), P05, 1);
        m_filhos[r1->menuAction()] << adiciona(r1, QStringLiteral("mnuRelAnexo1"), 0, QStringLiteral("&Receita..."),
                                               abre({P05}, "frmRelAnexo1R"));
        m_filhos[r1->menuAction()] << adiciona(r1, QStringLiteral("mnuRelAnexo1"), 1, QStringLiteral("&Despesa..."),
                                               relatorio(QStringLiteral("Relatório - Anexo I (Despesa)"), 0));
    }
    // romanos[n] is the numeral for n; index 0 is unused.
    static const char *const romanos[] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X",
                                          "XI", "XII", "XIII", "XIV", "XV", "XVI", "XVII", "XVIII", "XIX", "XX"};
    // i runs over annexes II to XII. registros[i - 1] holds annex i + 1's text, hence romanos[i +
    // 1]. For example, i = 3 gives "Relatório - Anexo IV" with slot 4.
    for (int i = 1; i <= 11; ++i) {
        QString texto = QString::fromUtf8(registros[i - 1].texto);
        if (i == 2) texto = QStringLiteral("Anexo III - Dem. da Receita Corr. &Liq...");
        if (i == 4) texto = QStringLiteral("Anexo V - Dem. do Resultado Nominal");
        adiciona(rel, R, i, texto, relatorio(QStringLiteral("Relatório - Anexo ") + fixa(romanos[i + 1]), i + 1));
    }
    submenuRel(12, QString::fromUtf8(registros[11].texto), QStringLiteral("mnuRelAnexo13"), 13,
               {{QStringLiteral("Licitações e &Atos de Dispensa..."), QStringLiteral("Relatório - Anexo XIII (Licitações)")},
                {QStringLiteral("Contratos A&ditivos..."), QStringLiteral("Relatório - Anexo XIII (Aditivos)")}});
    submenuRel(13, QString::fromUtf8(registros[12].texto), QStringLiteral("mnuRelAnexo14"), 14,
               {{QStringLiteral("&Empenhos e Notas de Pagamento..."), QStringLiteral("Relatório - Anexo XIV (Empenhos)")},
                {QStringLiteral("&Pagamentos..."), QStringLiteral("Relatório - Anexo XIV (Pagamentos)")},
                {QStringLiteral("&Anulações..."), QStringLiteral("Relatório - Anexo XIV (Anulações)")}});
    adiciona(rel, R, 14, QStringLiteral("Anexo XV - Demonstrativo da Despesa com &Pessoal..."),
             relatorio(QStringLiteral("Relatório - Anexo XV"), 15));
    adiciona(rel, R, 15, QStringLiteral("Anexo XVI - Dem. da Dívida Consolidada Líquida"),
             relatorio(QStringLiteral("Relatório - Anexo XVI"), 16));
    // Annexes XVII to XX, using the same index scheme as the loop above.
    for (int i = 16; i <= 19; ++i)
        adiciona(rel, R, i, QString::fromUtf8(registros[i - 1].texto),
                 relatorio(QStringLiteral("Relatório - Anexo ") + fixa(romanos[i + 1]), i + 1));
    submenuRel(20, QStringLiteral("Anexo XXI - Relação de Transf. &Voluntárias de Recursos a Terceiros"),
               QStringLiteral("mnuRelAnexo21"), 21,
               {{QStringLiteral("Relação de &Convênios Firmados..."), QStringLiteral("Relatório - Anexo XXI (Convênios Firmados)")},
                {QStringLiteral("Relação de &Aditivos..."), QStringLiteral("Relatório - Anexo XXI (Aditivos)")}});
    adiciona(rel, R, 21, QString::fromUtf8(registros[20].texto), relatorio(QStringLiteral("Relatório - Anexo XXIIA"), 22));
    adiciona(rel, R, 22, QString::fromUtf8(registros[21].texto), relatorio(QStringLiteral("Relatório - Anexo XXII"), 23));
    adiciona(rel, R, 23, QStringLiteral("Anexo XXIII - Projetos em Execução ou a Executar..."),
             relatorio(QStringLiteral("Relatório - Anexo XXIII"), 24));
    adiciona(rel, R, 24, QString::fromUtf8(registros[23].texto), relatorio(QStringLiteral("Relatório - Anexo XXIV"), 25));
    submenuRel(25, QStringLiteral("Anexo XXV - &Relação de Concessões/Prestação de Contas Suprimento de Fundos"),
               QStringLiteral("mnuRelAnexo25"), 26,
               {{QStringLiteral("Relação dos &Suprimentos de Fundos..."), QStringLiteral("Relatório - Anexo XXV (Suprimento de Fundos)")},
                {QStringLiteral("&Prestação de Contas..."), QStringLiteral("Relatório - Anexo XXV (Prestação de Contas)")}});
    adiciona(rel, R, 26, QString::fromUtf8(registros[25].texto), relatorio(QStringLiteral("Relatório - Anexo XXVI"), 27));
    // Annex XXVII has no report: the item opens nothing and stays disabled.
    {
        // With no action and no window its variantes stay empty, so abreAlgo is false and the item
        // is never enabled.
        Item semRelatorio;
        semRelatorio.verificacoes << P05;
        semRelatorio.slot = 28;
        adiciona(rel, R, 27, QStringLiteral("Anexo XXVII - Informações do FUNDEF..."), semRelatorio);
    }

    // --- Importação de Dados ---------------------------------------------------------------
    QMenu *imp = barra->addMenu(QStringLiteral("&Importação de Dados"));
    const QString I = QStringLiteral("mnuImportacao");
    {
        QMenu *i1 = adicionaSubmenu(imp, I, 0, QStringLiteral("Anexo I - &Relatório da Execução Orçamentária"),
                                    QStringLiteral("mnuImpAnexo1"), P06, 1);
        m_filhos[i1->menuAction()] << adiciona(i1, QStringLiteral("mnuImpAnexo1"), 0, QStringLiteral("&Receita..."),
                                               abre({P06}, "frmImpAnexo1R"));
        m_filhos[i1->menuAction()] << adiciona(i1, QStringLiteral("mnuImpAnexo1"), 1, QStringLiteral("&Despesa..."),
                                               abre({P06}, "frmImpAnexo1D"));
    }
    adiciona(imp, I, 1, QStringLiteral("Anexo II - Despesa por &Função..."), abre({P06}, "frmImpAnexo02"));
    adiciona(imp, I, 12, QStringLiteral("Anexo XIII - &Licitações e Atos de Dispensa..."),
             abre({P06}, "frmImpAnexo13"));
    adiciona(imp, I, 13, QStringLiteral("Anexo XIV - &Empenhos e Notas de Pagamento..."),
             abre({P06}, "frmImpAnexo14"));
    {
        Item xxv = abre({P06}, "frmImpAnexo25");
        // The only import item with a slot, so only it follows the due-annex rule; the others keep
        // slot 0.
        xxv.slot = 26;
        adiciona(imp, I, 24, QStringLiteral("Anexo XXV - &Suprimento de Fundos..."), xxv);
    }
    adiciona(imp, I, 26, QStringLiteral("Anexo XXVII - &Informações do FUNDEF..."),
             abre({P06}, "frmImpAnexo27Pessoal"));
    separador(imp, I, 27);
    adiciona(imp, I, 28, QStringLiteral("&Layouts de Importação..."), abre({P06}, "frmLayoutArquivos"));

    // --- Utilitários -----------------------------------------------------------------------
    QMenu *uti = barra->addMenu(QStringLiteral("U&tilitários"));
    {
        // The migration adds and replaces rows of the annexes: it needs the annex windows' right.
        // It fills the year's bimesters, whichever is open.
        Item mig = abre({P03}, "frmImpDados2003");
        // Skips the open-period check in executa.
        mig.semPeriodo = true;
        adiciona(uti, QStringLiteral("mnuUtilitarios"), 0, QStringLiteral("&Importar dados de 2003..."), mig);
    }

    // --- Ajuda -----------------------------------------------------------------------------
    QMenu *aj = barra->addMenu(QStringLiteral("Aj&uda"));
    const QString U = QStringLiteral("mnuAjuda");
    // Action items carry no permission check or slot, so they stay enabled without a login.
    const auto acao = [](std::function<void()> f) {
        Item it;
        it.acao = std::move(f);
        return it;
    };
    QAction *conteudo = adiciona(aj, U, 0, QStringLiteral("Ajuda do &KOVA 2004..."), acao([] { AjudaConteudo(); }));
    conteudo->setShortcut(QKeySequence(Qt::Key_F1));
    adiciona(aj, U, 1, QStringLiteral("&Manual do Sistema"), acao([] {
                 AbreDocumento(QDir(programPath(QStringLiteral("Manuais"))).filePath(QStringLiteral("Manual de Utilização do Sistema.doc")),
                               true);
             }));
    adiciona(aj, U, 2, QStringLiteral("&Anexos Obrigatórios neste Bimestre..."), acao([] { MostraAnexosDoBimestre(); }));
    separador(aj, U, 3);
    // Calling abreJanela directly skips executa's permission and period checks.
    adiciona(aj, U, 4, QStringLiteral("&Sobre o KOVA..."), acao([this] { abreJanela(QStringLiteral("About")); }));
    adiciona(aj, U, 5, QStringLiteral("&Fale com o VKT..."), acao([this] { abreJanela(QStringLiteral("frmFaleVKT")); }));
}

void frmMenu::atualizaDisponiveis()
{
    // An item opens something when it runs an action or one of its windows is built.
    const auto abreAlgo = [this](QAction *a) {
        // Only called on actions already in m_itens.
        const Item &it = m_itens[a];
        if (it.acao) return true;
        for (const QString &v : it.variantes)
            if (WindowRegistry::has(v)) return true;
        return false;
    };
    // An item that needs a user (a permission check) is disabled while nobody is logged in: it
    // could only refuse silently.
    const auto usavel = [this](QAction *a) {
        const Item &it = m_itens[a];
        return it.verificacoes.isEmpty() || !gUsuario.isEmpty();
    };
    // An item with nothing to open is disabled; the due rule may disable the others.
    for (auto it = m_itens.constBegin(); it != m_itens.constEnd(); ++it)
        if (!m_filhos.contains(it.key()))
            it.key()->setEnabled(abreAlgo(it.key()) && usavel(it.key()) && m_devido.value(it.key(), true));
    // A sub-menu with no window to open stays disabled.
    for (auto it = m_filhos.constBegin(); it != m_filhos.constEnd(); ++it) {
        bool algum = false;
        // A child counts when it can open something; its own login and due state is not considered
        // here.
        for (QAction *f : it.value()) algum = algum || abreAlgo(f);
        it.key()->setEnabled(algum && usavel(it.key()) && m_devido.value(it.key(), true));
    }
}

void frmMenu::habilitaMenu()
{
    for (auto it = m_itens.constBegin(); it != m_itens.constEnd(); ++it) {
        const int slot = it->slot;
        // Slots 1 to 28 index gAnexoObrigatorio; items with slot 0 keep whatever m_devido already
        // holds, true from adiciona. For example, Anexo II's slot 2 reads gAnexoObrigatorio[2].
        if (slot >= 1 && slot <= 28) m_devido[it.key()] = gAnexoObrigatorio[slot] != 0;
    }
    atualizaDisponiveis();
}

void frmMenu::executa(QAction *a)
{
    if (!m_itens.contains(a)) return;
    const Item it = m_itens.value(a);
    // Plain actions run with no permission or period check.
    if (it.acao) {
        it.acao();
        return;
    }
    // Checks run in order, and the first refusal stops the rest.
    for (const QString &codigo : it.verificacoes)
        if (!VerificaAcesso(codigo)) return;
    // The annex windows, the submission and the imports write under the current period: never
    // under a closed one.
    if (!it.semPeriodo && (it.verificacoes.contains(P03) || it.verificacoes.contains(P06)) && !VerificaPeriodoAberto())
        return;
    // An item with no window, such as the Anexo XXVII report, does nothing.
    if (!it.janela) return;
    abreJanela(it.janela(), it.titulo);
}

QWidget *frmMenu::abreJanela(const QString &nome, const QString &titulo)
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        // Matched by objectName, so a window that is already open is reused instead of being
        // created twice.
        if (sub->widget() && sub->widget()->objectName() == nome) {
            // Open already: it is brought up with its keys where they were, and the window left
            // keeps its own.
            activateChildWindow(m_mdi, sub);
            return sub->widget();
        }
    }
    QWidget *w = WindowRegistry::create(nome);
    // Returns null when the name is not registered.
    if (!w) return nullptr;
    if (!titulo.isEmpty()) w->setWindowTitle(titulo);
    if (auto *d = qobject_cast<QDialog *>(w)) {
        d->setParent(this, d->windowFlags() | Qt::Dialog);
        // A dialog runs modally and is deleted on return. Its result is not passed on, and the
        // function returns null.
        runModal(*d);
        delete d;
        return nullptr;
    }
    // The sub-window is created inside the callback given to lendKeysAcross, which receives the
    // currently active child.
    w->setAttribute(Qt::WA_DeleteOnClose);
    // The window left keeps its keys as with Ctrl+Tab: an edit open there stays open and
    // unchecked, to be committed in its own window.
    lendKeysAcross(m_mdi->activeSubWindow(), nullptr, [this, w] {
        QMdiSubWindow *sub = m_mdi->addSubWindow(w);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        fechaComCtrlF4(sub);
        // A window asks to open maximised through its abrirMaximizada property; other windows are
        // kept inside the area.
        if (w->property("abrirMaximizada").toBool()) {
            sub->showMaximized();
        } else {
            sub->show();
            mantemNaArea(sub);
        }
    });
    return w;
}

void frmMenu::mantemNaArea(QMdiSubWindow *sub) const
{
    // The area places a window where it overlaps the others least, which may leave most of it
    // (its buttons too) past the area's edge, and a window centred on itself may stand above it.
    // Along each side the window is moved to lie whole inside the area where it fits, and against
    // the area's left or top edge where it does not (its title bar always in reach).
    const QRect area = m_mdi->viewport()->rect();
    const QRect g = sub->frameGeometry();
    // Example with an area 800 wide: a 300-wide window at x 600 moves to min(600, 800 - 300) =
    // 500. A 900-wide window gets max(0, -100) = 0, so its left edge sits on the area's left edge.
    const int x = std::max(area.left(), std::min(g.left(), area.right() + 1 - g.width()));
    const int y = std::max(area.top(), std::min(g.top(), area.bottom() + 1 - g.height()));
    if (x != g.left() || y != g.top()) sub->move(x, y);
}

void frmMenu::fechaComCtrlF4(QMdiSubWindow *sub)
{
    // The child window's "Close" closes it through the window's own question: with Ctrl+F4 too,
    // which not every desktop binds to closing (an X11 one binds Ctrl+W alone).
    QMenu *sistema = sub->systemMenu();
    if (!sistema) return;
    const QList<QKeySequence> fechar = QKeySequence::keyBindings(QKeySequence::Close);
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    for (QAction *a : sistema->actions()) {
        // Only the system-menu action whose shortcuts equal the platform's Close bindings is
        // changed. Ctrl+F4 is put first unless those bindings already include it, and the loop
        // stops at the first match.
        if (a->shortcuts().isEmpty() || a->shortcuts() != fechar) continue;
        if (!fechar.contains(ctrlF4)) a->setShortcuts(QList<QKeySequence>{ctrlF4} + fechar);
        return;
    }
}

void frmMenu::mostraLogin()
{
    // An existing login window is raised and centred again instead of being duplicated.
    if (m_login) {
        m_mdi->setActiveSubWindow(m_login);
        centralizaLogin();
        return;
    }
    auto *login = new Identify;
    login->setAttribute(Qt::WA_DeleteOnClose);
    // Only the title hint is kept, so the login window has a title bar but no close or minimise
    // buttons.
    m_login = m_mdi->addSubWindow(login, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_login->setAttribute(Qt::WA_DeleteOnClose);
    connect(login, &Identify::loggedIn, this, &frmMenu::aposLogin);
    connect(login, &Identify::closeProgram, this, [this] {
        // "&Fechar" of the login window ends the program without the exit question.
        m_encerrando = true;
        close();
        QCoreApplication::quit();
    });
    m_login->show();
    m_login->adjustSize();
    centralizaLogin();
    login->txtSenha->setFocus();
}

void frmMenu::centralizaLogin()
{
    if (!m_login) return;
    const QSize area = m_mdi->viewport()->size();
    // Centred, and clamped at 0: in an area 1000 wide, a window 400 wide sits at x 300. A window
    // wider than the area stays at x 0.
    m_login->move(std::max(0, (area.width() - m_login->width()) / 2), std::max(0, (area.height() - m_login->height()) / 2));
}

bool frmMenu::eventFilter(QObject *objeto, QEvent *evento)
{
    // The frame takes its size only once shown (and maximised): the login window follows it.
    if (objeto == m_mdi->viewport() && evento->type() == QEvent::Resize) centralizaLogin();
    return QMainWindow::eventFilter(objeto, evento);
}

void frmMenu::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // The frame has its final size only once shown: place the login window then.
    QTimer::singleShot(0, this, &frmMenu::centralizaLogin);
}

void frmMenu::aposLogin()
{
    // The login window is closed first; the folder, the user, the due annexes and the menus then
    // follow the new user.
    if (m_login) m_login->close();
    m_painel1->setText(QDir::toNativeSeparators(programFolder()));
    mostraUsuario();
    MostraAnexosDoBimestre();
    HabilitaMenu();
}

void frmMenu::mostraUsuario() { m_painel2->setText(QStringLiteral("Usuário: ") + gUsuario); }

void frmMenu::efetuaLogoff()
{
    // Any child window that refuses to close cancels the logoff.
    if (!fechaFilhas(true)) return;
    m_painel2->clear();
    // Cleared before atualizaDisponiveis, so items with permission checks become disabled.
    gUsuario.clear();
    atualizaDisponiveis();
    mostraLogin();
}

void frmMenu::fechaJanelasAnexos() { fechaFilhas(false); }

bool frmMenu::fechaFilhas(bool podeRecusar)
{
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        if (sub == m_login) continue;
        // A forced close marks each window with kFechamentoObrigatorio before closing it, and
        // refusals are ignored.
        if (!podeRecusar && sub->widget()) sub->widget()->setProperty(kFechamentoObrigatorio, true);
        // With refusal allowed, the first window that stays open stops the loop, and later windows
        // stay open too.
        if (!sub->close() && podeRecusar) return false;
    }
    return true;
}

void frmMenu::closeEvent(QCloseEvent *e)
{
    // Set by the login window's Fechar or by an earlier accepted close: the program closes without
    // the question.
    if (m_encerrando) {
        e->accept();
        return;
    }
    // The child windows close first (a window whose user chose to stay keeps the program open);
    // then the question.
    if (!fechaFilhas(true)) {
        e->ignore();
        return;
    }
    // The default answer is Yes.
    if (!askYesNo(QStringLiteral("Deseja realmente sair do programa ?"), QStringLiteral("Sair"), MsgAnswer::Yes)) {
        e->ignore();
        return;
    }
    m_encerrando = true;
    e->accept();
}

} // namespace kova

#include "About.h"
#include "Usuarios.h"
#include "frmConfSistema.h"
#include "frmControleMov.h"

namespace kova {

// Registers the shell windows by name; abreJanela later creates them through
// WindowRegistry::create using these names.
void registraJanelasShell()
{
    WindowRegistry::add(QStringLiteral("frmMenu"), [] { return new frmMenu; });
    WindowRegistry::add(QStringLiteral("frmUsuarios"), [] { return new frmUsuarios; });
    WindowRegistry::add(QStringLiteral("frmGrupos"), [] { return new frmGrupos; });
    WindowRegistry::add(QStringLiteral("About"), [] { return new About; });
    WindowRegistry::add(QStringLiteral("frmFaleVKT"), [] { return new frmFaleVKT; });
    WindowRegistry::add(QStringLiteral("frmConfSistema"), [] { return new frmConfSistema; });
    WindowRegistry::add(QStringLiteral("frmControleMov"), [] { return new frmControleMov; });
}

} // namespace kova
