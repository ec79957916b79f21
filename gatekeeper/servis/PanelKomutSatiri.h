#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include "core/AlanFiltresi.h"

// What Gatekeeper takes from its command line (after "--dir DIR" and "--headless" are removed):
// an optional panel name and up to ten terminal numbers. The first argument is the panel name;
// arguments 2 to 11 are looked at as terminal numbers, and one that is not an integer, or is -3,
// is skipped. Without accepted numbers the panel serves every terminal.
struct PanelKomutSatiri {
    QString panelAdi;          // empty without arguments
    bool argumanVar = false;   // at least one argument was given
    QList<int> cihazlar;       // accepted terminal numbers, in the order given

    static PanelKomutSatiri coz(const QStringList& argumanlar);

    // "Norvasta Gatekeeper" or "Norvasta Gatekeeper [PANEL]": the name one running copy owns.
    QString ornekBasligi() const;
    // Window caption: "Gatekeeper VERSION" or "Gatekeeper_PANEL VERSION".
    QString baslik(const QString& surum) const;

    // The terminal filter as a condition with bound values: " where CihazNo in (?, ?)" and the
    // accepted numbers; empty text and no values when every terminal is served.
    QString filtre() const;
    QVariantList filtreDegerleri() const;
    // The same selection for the terminal grid: CihazNo equal to one of the numbers; off when
    // every terminal is served.
    AlanFiltresi gridFiltresi() const;
    bool secili(int cihazNo) const { return cihazlar.isEmpty() || cihazlar.contains(cihazNo); }
};
