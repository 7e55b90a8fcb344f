#pragma once
// A file written by a writer that does not look at the results of its writes (Qt's PDF writer
// ignores them and goes on to the end): the writer writes to this device, which gathers the bytes
// and passes them on to the file a piece at a time, each piece's write checked. The first piece
// the disk does not take whole fails the device, and every write after it is refused, so that the
// writer's caller, asking failed() between its steps (a page), stops at the next one; reason()
// tells why in the program's words (the disk is full, the disk failed...), from the error the
// system gave for that write. Each piece passes the write seam (SafeWrite.h) under the file's name.
#include <QByteArray>
#include <QIODevice>
#include <QString>

class QFileDevice;

namespace kova {

class CheckedOutput : public QIODevice {
public:
    // The file must be open for writing, empty of buffered bytes, and outlive the device; nothing
    // else writes to it meanwhile. The device opens itself for writing.
    explicit CheckedOutput(QFileDevice &file);
    ~CheckedOutput() override;
    CheckedOutput(const CheckedOutput &) = delete;
    CheckedOutput &operator=(const CheckedOutput &) = delete;

    // Passes every byte gathered on to the file; false once a write failed (now or before).
    bool pass();
    // Passes what is gathered on and tells whether a write failed.
    bool failed();
    // Why the write failed, in the program's words; empty while none did.
    QString reason() const { return m_reason; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override;

private:
    QFileDevice &m_file;
    QByteArray m_pending;
    QString m_reason;
};

} // namespace kova
