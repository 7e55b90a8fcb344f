#pragma once
// The runs of the report engine while a test lasts: what went to the preview or the printer.
#include "Report.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace kova::test {

struct Relatorios {
    struct Saida {
        QString nome;
        ReportDestination destino;
        int copias;
        QString texto;
        QMap<QString, QVariant> parametros;
        QMap<QString, QString> formulas;
        int linhas;
    };
    QList<Saida> saidas;
    Relatorios()
    {
        setReportSink([this](const ReportOutput &o) {
            saidas.append({o.document->name, o.destination, o.copies, o.document->bodyText(), o.parameters, o.formulas,
                           o.document->rows});
        });
    }
    ~Relatorios() { setReportSink({}); }
    Relatorios(const Relatorios &) = delete;
    Relatorios &operator=(const Relatorios &) = delete;
};

} // namespace kova::test
