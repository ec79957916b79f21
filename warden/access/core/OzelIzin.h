#pragma once
#include <QString>
#include <QVariant>

// A special permission without its dates or terminal would be stored as 0000-00-00 or terminal 0
// and never apply: the text that refuses it (naming what is missing), or "" when it is complete.
QString OzelIzinEksigi(const QVariant& tarihinden, const QVariant& tarihine, const QVariant& cihazId);
