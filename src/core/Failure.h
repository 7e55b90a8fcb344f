#pragma once
// The failure being handled: source, number and description, like the error object that the
// standard error box reports. Operations that fail (database statements, files) fill it.
#include <QString>

namespace kova {

struct Failure {
    QString source;
    qint64 number = 0;
    QString description;

    bool pending() const { return number != 0 || !description.isEmpty(); }
    void set(const QString &src, qint64 num, const QString &desc)
    {
        source = src;
        number = num;
        description = desc;
    }
    void clear() { *this = Failure{}; }
};

// The single record of the failure being handled (user-interface thread only).
Failure &Err();

// Source name reported for the program's own failures.
inline constexpr const char *kFailureSource = "Kova";

} // namespace kova
