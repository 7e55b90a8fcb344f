#pragma once
// Fixture pieces shared by the administration tests: catalogue rows of the template body
// database, a stand-in main window that counts its services, and the administration windows
// registered as the composition root registers them.
#include "Encerramento.h"
#include "Fixture.h"
#include "Principal.h"
#include "WindowRegistry.h"
#include "frmConfSistema.h"
#include "frmControleMov.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace kova::test {

// Stand-in for the main window: counts the services the administration windows call.
class JanelaPrincipalFalsa : public JanelaPrincipal {
public:
    JanelaPrincipalFalsa() { setJanelaPrincipal(this); }
    ~JanelaPrincipalFalsa() override { setJanelaPrincipal(nullptr); }
    void habilitaMenu() override { ++menus; }
    void fechaJanelasAnexos() override { ++fechamentos; }
    void mostraUsuario() override {}
    void efetuaLogoff() override { ++logoffs; }
    QWidget *widget() override { return &janela; }
    int menus = 0;
    int fechamentos = 0;
    int logoffs = 0;
    QWidget janela;
};

// Requests to end the program, counted instead of leaving the test's event loop.
inline int &contadorEncerramento()
{
    static int n = 0;
    return n;
}
inline int pedidosEncerramento() { return contadorEncerramento(); }
inline void zeraPedidosEncerramento()
{
    contadorEncerramento() = 0;
    setEncerramento([] { ++contadorEncerramento(); });
}

// Types the text into the widget key by key, accents and quotes included (keyClicks takes
// ASCII only).
inline void digita(QWidget *w, const QString &texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128 && c != u'\n')
            QTest::keyClick(w, char(c.unicode()));
        else if (c == u'\n')
            QTest::keyClick(w, Qt::Key_Return);
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// A finder script that picks the catalogue row of a folder code and confirms it.
inline std::function<void(QDialog &)> escolheNoCatalogo(const QString &codigo)
{
    return [codigo](QDialog &d) {
        auto *grade = d.findChild<QAbstractItemView *>(QStringLiteral("Grid"));
        auto *m = grade->model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == codigo) grade->setCurrentIndex(m->index(r, 0));
        d.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
    };
}

// Writes a complete configuration (key row and the three persons of the bimester) into a
// body database, as a finished configuration leaves it.
inline bool configuraOrgao(const QString &bodyDb, const QString &bim = QStringLiteral("200401"))
{
    return Installation::execOn(bodyDb, QStringLiteral("UPDATE tabChave SET CGC = '11222333000181', Logradouro = "
                                                       "'Praça da Matriz, 1', Complemento = '', CEP = '12345-000', "
                                                       "Bairro = 'Centro', Cidade = 'Alto do Vale', UF = 'QZ'")) &&
           Installation::execOn(bodyDb,
                                QStringLiteral("INSERT INTO tabResponsavelInformacao (BimReferencia, Nome, CPF, Funcao, "
                                               "ID, Email, Telefone, Celular, Logradouro, Complemento, CEP, Bairro, "
                                               "Cidade, UF) VALUES (?, 'Ana Prefeita', '52998224725', 'PREFEITO', "
                                               "'123', 'ana@x', '3333-0000', '', 'Rua A', '', '12345-000', 'Centro', "
                                               "'Alto do Vale', 'QZ')"),
                                {bim}) &&
           Installation::execOn(bodyDb,
                                QStringLiteral("INSERT INTO tabResponsavelPreenchimento (BimReferencia, Nome, CPF, "
                                               "Funcao, ID, Email, Telefone, Celular, Logradouro, Complemento, CEP, "
                                               "Bairro, Cidade, UF) VALUES (?, 'Beto Digitador', '11144477735', "
                                               "'Assessor', '456', '', '3333-0001', '', 'Rua B', '', '12345-000', "
                                               "'Centro', 'Alto do Vale', 'QZ')"),
                                {bim}) &&
           Installation::execOn(bodyDb,
                                QStringLiteral("INSERT INTO tabResponsavelContabilidade (BimReferencia, CPF, Nome, "
                                               "Profissao, RG, Email, Telefone, Celular, Data_Nascimento, Estado_Civil, "
                                               "Logradouro, Complemento, CEP, Bairro, Cidade, UF) VALUES (?, "
                                               "'39053344705', 'Carla Contadora', 'Contadora', '789', '', '3333-0002', "
                                               "'', '1970-12-31', 'Solteiro (a)', 'Rua C', '', '12345-000', 'Centro', "
                                               "'Alto do Vale', 'QZ')"),
                                {bim});
}

} // namespace kova::test
