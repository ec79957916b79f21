#include "TransferYetkileri.h"

#include "GirisDurumu.h"

TransferYetkileri TransferYetkileri::girisDurumundan(const GirisDurumu& g) {
    return {g.izinVar(QStringLiteral("VeriTransferi")), g.izinVar(QStringLiteral("CihazdanVeriAl")),
            g.izinVar(QStringLiteral("VeritabaninaIsle")), g.izinVar(QStringLiteral("TransferAyarMudahale")),
            g.izinVar(QStringLiteral("HataliMudahale"))};
}

TransferYetkileri TransferYetkileri::tam() { return {true, true, true, true, true}; }
