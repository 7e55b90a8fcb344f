#pragma once
// The photo picker of annex XXIII: the drive, folder and file lists over the ".jpg" files, the
// chosen file's path and its picture at natural size (cut at the box's edges). It opens showing
// a file (caminhoFoto) or a stored photo's bytes (mostraFoto); "&Salvar" hands back the chosen
// file, "&Fechar" nothing.
#include <QByteArray>
#include <QDialog>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kova {

class frmLocalizarFigura : public QDialog {
    Q_OBJECT
public:
    explicit frmLocalizarFigura(QWidget *parent = nullptr);

    // Before the picker opens: the file whose picture it shows ("" none) ...
    QString caminhoFoto;
    // ... or the bytes of a stored photo.
    void mostraFoto(const QByteArray &bytes);
    // ... or no picture, saying so (a stored photo that could not be read; its error was shown).
    void fotoIndisponivel();

    // After it closed: the file chosen with "&Salvar" ("" when none).
    QString escolhido() const { return m_escolhido; }

    // The folder the lists show.
    QString pasta() const { return m_pasta; }
    void mudaPasta(const QString &pasta);

    QFrame *Frame1 = nullptr;
    QFrame *Frame2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *imgFotoObra = nullptr;
    QComboBox *Drive1 = nullptr;
    QListWidget *Dir1 = nullptr;
    QListWidget *File1 = nullptr;
    QLineEdit *txtFigura = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdFechar = nullptr;

    void File1_Click(QListWidgetItem *item);
    void cmdOK_Click();
    void cmdFechar_Click();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    // The picture of the bytes, or no picture and a line saying it cannot be shown.
    bool exibe(const QByteArray &bytes);
    void Form_Load();

    QString m_pasta;
    QString m_escolhido;
    QByteArray m_foto;
    bool m_temFoto = false;
    bool m_indisponivel = false;
    bool m_carregado = false;
};

} // namespace kova
