/*
 * Maps a login state to the seven transfer permission flags, three from named permissions and four
 * from the action table; tam() grants them all.
 */
#include "TransferYetkileri.h"

#include "GirisDurumu.h"
#include "IslemYetkileri.h"

// The braced list fills the first five fields in declaration order; the last two are set after it.
TransferYetkileri TransferYetkileri::girisDurumundan(const GirisDurumu& g) {
    // The two buttons that batch commands share read the one table of actions.
    TransferYetkileri y{g.izinVar(QStringLiteral("VeriTransferi")), islemIzinli(g, QLatin1String(Islem::BilgileriCihazdanAl)),
                        islemIzinli(g, QLatin1String(Islem::BilgileriProgramaAktar)),
                        g.izinVar(QStringLiteral("TransferAyarMudahale")), g.izinVar(QStringLiteral("HataliMudahale"))};
    y.cihazTanimlari = islemIzinli(g, QLatin1String(Islem::CihazTanimlari));
    y.cihazPersonel = islemIzinli(g, QLatin1String(Islem::CihazPersonelKayitlari));
    return y;
}

TransferYetkileri TransferYetkileri::tam() { return {true, true, true, true, true, true, true}; }
