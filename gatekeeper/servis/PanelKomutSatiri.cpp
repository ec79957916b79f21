/*
 * Reads the panel name and terminal numbers from the arguments. From them it builds the
 * single-instance name, the window caption, an SQL condition with bound values and the matching
 * grid filter.
 */
#include "PanelKomutSatiri.h"

namespace {
constexpr int IlkCihazArgumani = 1;   // argument 2 in the program's own counting
constexpr int SonCihazArgumani = 10;  // argument 11
constexpr int AtlananDeger = -3;
} // namespace

PanelKomutSatiri PanelKomutSatiri::coz(const QStringList& a) {
    PanelKomutSatiri k;
    if (a.isEmpty()) return k;
    k.argumanVar = true;
    k.panelAdi = a.first();
    // Looks only at indexes 1 to 10 and stops early when fewer arguments exist. For example,
    // {"P","1","x","-3","4"} gives cihazlar {1, 4}; duplicates are kept.
    for (int i = IlkCihazArgumani; i <= SonCihazArgumani && i < a.size(); ++i) {
        bool ok = false;
        const int no = a[i].trimmed().toInt(&ok, 10);
        if (!ok || no == AtlananDeger) continue;
        k.cihazlar.append(no);
    }
    return k;
}

QString PanelKomutSatiri::ornekBasligi() const {
    const QString ad = QStringLiteral("Norvasta Gatekeeper");
    return argumanVar ? ad + QStringLiteral(" [") + panelAdi + QLatin1Char(']') : ad;
}

QString PanelKomutSatiri::baslik(const QString& surum) const {
    return argumanVar ? QStringLiteral("Gatekeeper_") + panelAdi + QLatin1Char(' ') + surum
                      : QStringLiteral("Gatekeeper ") + surum;
}

QString PanelKomutSatiri::filtre() const {
    if (cihazlar.isEmpty()) return {};
    QStringList yer;
    // One placeholder per accepted number, in the same order filtreDegerleri binds them.
    for (int i = 0; i < cihazlar.size(); ++i) yer << QStringLiteral("?");
    return QStringLiteral(" where CihazNo in (") + yer.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QVariantList PanelKomutSatiri::filtreDegerleri() const {
    QVariantList v;
    for (int no : cihazlar) v << no;
    return v;
}

AlanFiltresi PanelKomutSatiri::gridFiltresi() const {
    AlanFiltresi f;
    // The filter is switched on only when numbers were accepted; with none, the group added below
    // is empty.
    f.etkin = !cihazlar.isEmpty();
    AlanKosulGrubu biri;
    for (int no : cihazlar) biri << AlanKosulu{QStringLiteral("CihazNo"), AlanKosulu::Esit, QString::number(no)};
    f.gruplar << biri;
    return f;
}
