#pragma once
// The bodies of the installation without the windows (the program database): the catalogue of
// bodies (Orgaos) and the bodies configured here (OrgaosCad: a body's abbreviation and its folder).
// Texts come as stored.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <optional>

namespace kova::orgaos {

// A body of the catalogue.
struct Orgao {
    QString codigo; // the catalogue code, which names the body's folder ("10001")
    QString nome;
    QString sigla;  // the body's code in the program ("P001")
};

// A configured body: its folder and its code.
struct Cadastro {
    QString pasta;
    QString sigla;
};

// The bodies configured here, in catalogue code order; nullopt (Err() filled) on failure.
std::optional<QList<Orgao>> configurados(const QSqlDatabase &db);
// The catalogue as the finder lists it: code, description and abbreviation, by name.
QString consultaCatalogo();
// One body of the catalogue by its code; nullopt when there is none (*ok false on failure).
std::optional<Orgao> doCatalogo(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);
// Whether the body of a catalogue code is configured here (false when it cannot be read).
bool configurado(const QSqlDatabase &db, const QString &codigo);
// The configured body of a catalogue code; nullopt when it is not configured (*ok false on failure).
std::optional<Cadastro> cadastro(const QSqlDatabase &db, const QString &codigo, bool *ok = nullptr);
// Configures a body: its code and its folder.
bool registra(const QSqlDatabase &db, const QString &sigla, const QString &pasta);

// The codes of the bodies configured here; nullopt on failure.
std::optional<QStringList> siglasConfiguradas(const QSqlDatabase &db);
// The folder of a configured body by its code; nullopt when it is not configured (*ok false on failure).
std::optional<QString> pastaDe(const QSqlDatabase &db, const QString &sigla, bool *ok = nullptr);
// The body leaves the installation (its row only; its folder is the caller's).
bool retira(const QSqlDatabase &db, const QString &sigla);

} // namespace kova::orgaos
