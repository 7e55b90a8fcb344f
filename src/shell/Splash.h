#pragma once
#include <QWidget>

namespace kova {

// The start window: no caption bar, not in the task bar, centred.
class Splash : public QWidget {
    Q_OBJECT
public:
    explicit Splash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *) override;
};

} // namespace kova
