#pragma once
// Record finder: lists the rows of a query on the program database and hands the first four
// columns of the chosen row back in gFindOk and gFindCampo1..gFindCampo4.
#include <QDialog>

class QPushButton;
class QSortFilterProxyModel;
class QSqlQueryModel;
class QTableView;

namespace kova {

class Find : public QDialog {
    Q_OBJECT
public:
    // The query is a fixed text of the calling code.
    explicit Find(const QString &sql, QWidget *parent = nullptr);

    QTableView *Grid = nullptr;
    void setColumnWidthsTwips(std::initializer_list<int> larguras);

    void cmdOk_Click();
    void cmdFechar_Click();
    void ordena(Qt::SortOrder ordem);

private:
    QSqlQueryModel *m_model = nullptr;
    QSortFilterProxyModel *m_proxy = nullptr;
};

} // namespace kova
