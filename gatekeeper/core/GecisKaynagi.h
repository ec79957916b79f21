#pragma once
#include "GecisSorgulari.h"

#include <QVariantList>

#include <optional>
#include <vector>

// One row of a statement's answer, in the column order of its text.
using GecisSatiri = QVariantList;
using GecisSatirlari = std::vector<GecisSatiri>;

// Where the decision's statements are answered. The decision rules exist once (GecisMotoru) and
// read rows only; a source answers a statement kind with its bound values: the database runs the
// prepared statement (VeritabaniKaynagi), the offline snapshot answers the same kind from its
// tables with the same predicates (AnlikGoruntuKaynagi).
class GecisKaynagi {
public:
    virtual ~GecisKaynagi() = default;
    // A select kind: its rows; nullopt when the statement failed.
    virtual std::optional<GecisSatirlari> oku(GecisSorgulari::Tur tur, const QVariantList& binds,
                                             const QString& kolon) = 0;
    // An insert or update kind: false when it failed.
    virtual bool yaz(GecisSorgulari::Tur tur, const QVariantList& binds) = 0;
    // The decision is complete: what it wrote must be safe before the door opens. False: it is
    // not, and the door stays closed.
    virtual bool kararBitti() { return true; }
};
