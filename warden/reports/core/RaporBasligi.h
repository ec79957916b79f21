#pragma once
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The header of a report script: INI section and key lines, usually inside a comment at the top
// of the .php file. Section [Rapor] says what the report is; sections [Nesne1]..[Nesne20] define
// the extra input controls of the selection dialog. A missing or unreadable key takes its default.

// One parameter object of the selection dialog.
struct NesneTanimi {
    enum Tur { Bilinmiyor = 0, TextEdit = 1, TimeEdit = 2, DateEdit = 3, CheckBox = 4, CheckComboBox = 5, ImageComboBox = 6 };
    int sira = 0;   // n of [Nesne n]
    QString ad, tip, baslik;
    int nesneLeft = 488, nesneTop = 0, nesneWidth = 161, nesneHeight = 161;
    int labelLeft = 400, labelTop = 0, labelWidth = 73, labelHeight = 26;
    QString labelText, itemSorgu, kodAlani = QStringLiteral("ID"), aciklamaAlani = QStringLiteral("Adi");
    QString sonucTipi = QStringLiteral("text"), sonucAlani = QStringLiteral("ogunler");
    QString satirlar, degerTipi = QStringLiteral("smallint"), varsayilan;
    Tur tur() const;
    // imagecombobox: the "text=number" pairs whose number is a whole number.
    QList<QPair<QString, int>> secenekler() const;
    // imagecombobox: Varsayilan "number=text"; false when not set or not a number.
    bool varsayilanDeger(int* deger, QString* metin) const;
};

struct RaporBasligi {
    QString baslik;
    int raporTipi = 1;
    bool durumGoster = false;
    bool secimFormGenis = false;
    bool hesapla = false;   // our own key Hesapla=1: run the attendance computation first
    int raporNo = 0;        // RaporNo (kept with a scheduled report)
    bool baslikVar = false; // Baslik is written in the header (the scheduler shows it, or nothing)
    QList<NesneTanimi> nesneler;
};

// "x.php.php" -> "x": the file name with every ".php" removed (letter case ignored).
QString RaporTabanAdi(const QString& dosyaAdi);

// Reads the header from the script's text (UTF-8, or Windows-1254 when not valid UTF-8).
RaporBasligi RaporBasligiCoz(const QByteArray& icerik, const QString& tabanAd);
RaporBasligi RaporBasligiOku(const QString& dosya);
