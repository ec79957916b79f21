#pragma once
#include "CihazTablosu.h"
#include "SimProcess.h"
#include "TcpCardTerminal.h"
#include "Terminaller.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A program folder in a temporary directory and terminal-sim playing card terminals 1..n, listed
// in the folder's Cihazlar.Dat (Ethernet, machine 1, all ticked).
class HarvesterOrtam : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts terminal-sim with terminals 1..n of `tur` ("card", or "zk" for the terminals' own
    // protocol, listed with `protokol`) and writes them into Cihazlar.Dat.
    void baslat(int cihazSayisi, const QString& tur = QStringLiteral("card"), int protokol = 0);
    void komut(const QString& satir);   // a control command that must succeed
    void kayitEkle(int no, const QString& kayitNo, int dogrulama, const QString& zaman);
    QByteArray dosya(const QString& goreli) const;   // a file of the program folder ("" when missing)
    QString yol(const QString& goreli) const;
    void ayarYaz(const QString& anahtar, const QString& deger);   // section Ayarlar of Ayarlar.ini

    QTemporaryDir klasor;
    SimProcess sim;
    TcpCardTerminal terminal;   // a card terminal of our own protocol, for calls made directly
    Terminaller terminaller;    // what the program's code works through
};
