#pragma once
// Small conversions between Qt texts and protocol fields.
#include "Wire.h"

#include <QString>

namespace terminals {

inline std::string field(const QString& text) {
    return text.toStdString();
}
inline std::string field(int value) {
    return num(value);
}
inline QString text(const std::string& field) {
    return QString::fromUtf8(field.data(), qsizetype(field.size()));
}

// Integer value of fields[index]; fallback when missing or not a number.
inline int intAt(const Fields& fields, std::size_t index, int fallback = 0) {
    if (index >= fields.size()) return fallback;
    const auto v = toInt(fields[index]);
    return v ? static_cast<int>(*v) : fallback;
}

} // namespace terminals
