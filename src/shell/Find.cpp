#include "Find.h"

#include "ListaConsulta.h"
#include "Database.h"
#include "Failure.h"
#include "Rotinas.h"
#include "State.h"
#include "Ui.h"

#include <QCollator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace kova {

namespace {
// Names in Portuguese order whatever the system's locale: accented letters beside their plain
// ones ("ÁGUAS" before "VILA"), capitals and small letters alike.
class OrdemPortuguesa : public QSortFilterProxyModel {
public:
    explicit OrdemPortuguesa(QObject *parent) : QSortFilterProxyModel(parent)
    {
        m_collator.setCaseSensitivity(Qt::CaseInsensitive);
        m_collator.setNumericMode(true);
    }

    // The rows are numbered as they are shown, whatever their order.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Vertical && role == Qt::DisplayRole) return section + 1;
        return QSortFilterProxyModel::headerData(section, orientation, role);
    }

protected:
    bool lessThan(const QModelIndex &a, const QModelIndex &b) const override
    {
        return m_collator.compare(a.data().toString(), b.data().toString()) < 0;
    }

private:
    QCollator m_collator{QLocale(QLocale::Portuguese, QLocale::Brazil)};
};

} // namespace

Find::Find(const QString &sql, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Find"));
    setWindowTitle(QStringLiteral("Localizar Registro"));
    // A finder closed without "&Ok" must not hand back the row of an earlier use.
    gFindOk = false;
    auto *layout = new QVBoxLayout(this);
    Grid = criaControle<ComBuscaDigitada<QTableView>>(this, QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    listaSoDeLeitura(Grid);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    layout->addWidget(Grid);
    auto *botoes = new QHBoxLayout;
    auto *az = criaBotao(this, QStringLiteral("cmdAZ"), QStringLiteral("A-Z"));
    auto *za = criaBotao(this, QStringLiteral("cmdZA"), QStringLiteral("Z-A"));
    auto *ok = criaBotao(this, QStringLiteral("cmdOk"), QStringLiteral("&Ok"));
    auto *fechar = criaBotao(this, QStringLiteral("cmdFechar"), QStringLiteral("&Fechar"));
    ok->setDefault(true);
    botoes->addWidget(az);
    botoes->addWidget(za);
    botoes->addStretch();
    botoes->addWidget(ok);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    resize(520, 400);

    m_model = new QSqlQueryModel(this);
    m_proxy = new OrdemPortuguesa(this);
    m_proxy->setSourceModel(m_model);
    Grid->setModel(m_proxy);
    if (!sql.isEmpty()) {
        QSqlQuery q(dbSistema());
        if (!q.exec(sql)) {
            Db::setFailure(q.lastError(), q.driver());
            MostraFalhaDescricao();
        }
        m_model->setQuery(std::move(q));
        while (m_model->canFetchMore()) m_model->fetchMore();
        if (m_model->rowCount() > 0) Grid->selectRow(0);
    }

    connect(ok, &QPushButton::clicked, this, &Find::cmdOk_Click);
    connect(fechar, &QPushButton::clicked, this, &Find::cmdFechar_Click);
    connect(az, &QPushButton::clicked, this, [this] { ordena(Qt::AscendingOrder); });
    connect(za, &QPushButton::clicked, this, [this] { ordena(Qt::DescendingOrder); });
    connect(Grid, &QTableView::doubleClicked, this, &Find::cmdOk_Click);
    CentralizaForm(this);
}

void Find::setColumnWidthsTwips(std::initializer_list<int> larguras)
{
    // The widths asked for are the least: a column is widened to show its texts whole, and the
    // window to show every column, as far as the screen allows.
    int c = 0;
    for (int w : larguras) {
        Grid->resizeColumnToContents(c);
        Grid->setColumnWidth(c, std::max(twips(w), Grid->columnWidth(c)));
        ++c;
    }
    alargaParaAsColunas(this, Grid);
    CentralizaForm(this);
}

void Find::ordena(Qt::SortOrder ordem)
{
    // The name is the second column of the finder's queries (the first when there is one).
    m_proxy->sort(m_model->columnCount() > 1 ? 1 : 0, ordem);
}

void Find::cmdOk_Click()
{
    const QModelIndex cur = Grid->currentIndex();
    if (!cur.isValid()) {
        Err().set(QString::fromLatin1(kFailureSource), 3021, QStringLiteral("Nenhum registro atual."));
        MostraFalhaDescricao();
        return;
    }
    const int row = m_proxy->mapToSource(cur).row();
    const QSqlRecord r = m_model->record(row);
    const int n = r.count();
    if (r.isNull(0) || (n >= 2 && r.isNull(1))) {
        Err().set(QString::fromLatin1(kFailureSource), 94, QStringLiteral("Uso inválido de Nulo"));
        MostraFalhaDescricao();
        return;
    }
    gFindCampo1 = r.value(0).toString();
    if (n >= 2) gFindCampo2 = r.value(1).toString();
    if (n >= 3) gFindCampo3 = r.value(2).toString();
    if (n >= 4) gFindCampo4 = r.value(3).toString();
    gFindOk = true;
    accept();
}

void Find::cmdFechar_Click()
{
    gFindOk = false;
    reject();
}

} // namespace kova
