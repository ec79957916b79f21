#pragma once
#include <QString>

struct GirisDurumu;

// The filter of the personnel table that shows exactly the permitted personnel of the login
// state: "" for a user who sees every group, otherwise "<group column> in ('2','5')" built from
// integer group ids and the fixed column of the user's grouping ("('')" when no group is visible,
// and a grouping outside 1..7 sees nobody).
QString IzinliPersonelFiltresi(const GirisDurumu& giris);
