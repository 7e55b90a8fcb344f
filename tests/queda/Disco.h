#pragma once
// What a disk holds after a power cut, built from the system calls seen while a path wrote: each
// file as of its last sync (a file never synced holds nothing; one that was there before holds
// what it held), each name as of its folder's last sync. The names changed in a folder since its
// last sync (created, renamed, linked, removed) may each be on the disk or not: a file system that
// keeps them in order keeps some first ones, one that reorders them may keep later ones alone.
// A folder that is a file system of its own (a diskette) keeps its allocation tables in memory
// until that whole file system is synced (syncfs): the sync of one of its folders keeps no name.
#include "ChamadasSistema.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace kova::test {

class Disco {
public:
    // The installation as it stands, every file taken as on the disk. The folders named in
    // `comoEstao` (relative to the root) are taken as they are, not looked into: nothing writes
    // them. Those named in `proprios` are file systems of their own.
    bool comeca(const QString &raiz, const QStringList &comoEstao, const QStringList &proprios = {});
    // The disk after the call.
    void aplica(const ChamadaSistema &c);

    // A choice of the names not yet synced that the disk kept, and its name for a failure.
    struct Variante {
        QList<bool> mantidos; // by pending change, in their order
        QString nome;
    };
    // The choices at this point: none kept, all kept, each first few kept (in order), each last
    // few kept (reordered); every combination when there are three or fewer.
    QList<Variante> variantes() const;
    // A text that is equal for two choices (at any points) that leave the same disk.
    QString assinatura(const Variante &v) const;
    // Lays the disk of the choice out in `destino` (an empty folder).
    bool materializa(const Variante &v, const QString &destino) const;
    // The names not yet synced, in their order.
    QStringList pendentes() const;

private:
    struct Arquivo {
        QByteArray conteudo; // as of the last sync
        bool pasta = false;
        QString comoEsta;    // a folder taken as it is: its path
    };
    struct Mudanca {
        QString pasta;      // the folder whose names change
        QString tira, poe;  // the name removed (the source of a rename), the name given
        int id = -1;        // the file the name is given to, or that a rename moves
        QString descricao;
    };
    int novo(const ChamadaSistema &c);
    int idDe(const ChamadaSistema &c);
    QMap<QString, int> nomesDe(const QString &pasta, const Variante &v) const;
    bool poe(const QString &pasta, const QString &destino, const Variante &v) const;
    // The file system a folder is on: the file system of its own that holds it, or "" (the root's).
    QString sistemaDe(const QString &pasta) const;

    QHash<QPair<quint64, quint64>, int> m_ids;
    QHash<int, Arquivo> m_arquivos;
    QHash<QString, QMap<QString, int>> m_nomes; // durable names by folder ("" the root)
    QList<Mudanca> m_pendentes;
    QStringList m_proprios;
    int m_proximo = 0;
};

} // namespace kova::test
