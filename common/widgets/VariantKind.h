#pragma once
#include <QVariant>

// Whether a stored value is a number (integer or real types as the SQL driver hands them), so
// that filters compare it as a number and the .xlsx export writes it as one.
bool isNumericValue(const QVariant& v);
