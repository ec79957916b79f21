#pragma once
// The --state file: JSON with each terminal's kept data, by terminal number.
#include "SimModel.h"

#include <QJsonObject>

namespace sim {

QJsonObject toJson(const TerminalData& data);
TerminalData fromJson(const QJsonObject& object);

} // namespace sim
