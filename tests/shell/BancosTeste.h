#pragma once
// The administration's reads and writes tested without windows: a temporary installation with
// body P001 open in bimester 200401, and a database without the program's tables, on which each
// read tells its failure.
#include "Database.h"
#include "Failure.h"
#include "Fixture.h"
#include "State.h"

#include <QObject>
#include <QSqlDatabase>
#include <QTest>
#include <memory>

namespace kova::test {

class BancosTeste : public QObject {
    Q_OBJECT
protected:
    std::unique_ptr<Installation> inst;
    QSqlDatabase vazio;

    // The first column of the first row of a query on the body database ("<nenhuma>": no row).
    static QString texto(const QString &sql)
    {
        SqlQuery q(dbOrgao(), sql);
        return q.exec() && q.next() ? q.text(0) : QStringLiteral("<nenhuma>");
    }
    // A failure told: the call said so and Err() has its description.
    static bool falhou(bool disse) { return disse && !Err().description.isEmpty(); }
    // The rows of a table of calls on the database without tables: column "caso", one row each.
    static void casos(std::initializer_list<const char *> nomes)
    {
        QTest::addColumn<int>("caso");
        int i = 0;
        for (const char *n : nomes) QTest::newRow(n) << i++;
    }

private slots:
    void init()
    {
        inst = std::make_unique<Installation>();
        inst->addBody("P001", "10001", true, "200401");
        QVERIFY(inst->openBody());
        vazio = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bancos_teste_vazio"));
        vazio.setDatabaseName(QStringLiteral(":memory:"));
        QVERIFY(vazio.open());
        Err() = Failure();
    }
    void cleanup()
    {
        vazio.close();
        vazio = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("bancos_teste_vazio"));
        inst.reset();
    }
};

} // namespace kova::test
