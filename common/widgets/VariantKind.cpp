/*
 * Decides whether a value is a number by its variant type id alone: the integer, character and
 * real types count, while booleans, text holding digits and invalid variants do not.
 */
#include "VariantKind.h"

bool isNumericValue(const QVariant& v) {
    switch (v.metaType().id()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::SChar: case QMetaType::UChar: case QMetaType::Char:
        return true;
    default:
        return false;
    }
}
