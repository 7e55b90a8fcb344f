#pragma once
// Windows that show rows of annex tables, read again when a bulk write (a text-file import, the
// whole-database import, a step of the previous year's migration) changed those tables behind
// them: a window left open never shows rows that are gone, nor writes under them.
#include <QStringList>

namespace kova {

class JanelaDeTabelas {
public:
    virtual ~JanelaDeTabelas() = default;

    enum class Recarga {
        Lida,       // read again
        Descartada, // read again; what was typed there and not yet stored was dropped
        Falhou      // could not be read again (the window is closed)
    };
    // The tables whose rows the window shows and writes.
    virtual QStringList tabelasMostradas() const = 0;
    // Reads them again, as the window does when it opens.
    virtual Recarga recarregaTabelas() = 0;
    // Whether the window holds values typed and not yet stored, which reading again drops.
    virtual bool temDigitacao() const = 0;
};

// Before a bulk write to the tables: the open windows that show one of them and hold values typed
// and not yet stored are named, and the user chooses whether to go on (the write reads them
// again and drops that typing). true: nothing typed is at stake, or the user goes on.
bool aceitaDescartarDigitacao(const QStringList &tabelas);

// After a bulk write to the tables: every open window that shows one of them reads them again.
// One that cannot is closed. The user is told which windows dropped typed values and which were
// closed, and why.
void tabelasAlteradas(const QStringList &tabelas);

} // namespace kova
