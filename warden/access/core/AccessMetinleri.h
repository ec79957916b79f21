#pragma once
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// The value texts that the access screens show for the codes stored in the tables.
// Each list pairs a stored value with its text; a value without an entry shows no text.
using KodMetinleri = QList<QPair<int, QString>>;

namespace AccessMetin {
const KodMetinleri& GirisIzin();         // 1 "İzin verildi", 2 "İzin verilmedi"
const KodMetinleri& GirisCikis();        // 1 "Giriş", 2 "Çıkış"
const KodMetinleri& SonucMesaji();       // Mesaj / DurumMesaj: 1 "Geçiş İzni Verildi" ...
const KodMetinleri& CihazBaglanti();     // Access_Cihazlar.Durum: 1 "Bağlantı Kuruldu", 2 "Bağlantı Kurulamadı"
const KodMetinleri& ZiyaretDurumu();     // CikisDurum: 0 "Ziyaretçi İçerde", 1 "Çıkış Yapıldı"
const KodMetinleri& KartIade();          // 0 "İade Edilmemiş", 1 "İade Edilmiş"
const KodMetinleri& KartDurumu();        // 0 "Aktif", 1 "Kullanımda"
const KodMetinleri& ZiyaretciIzin();     // Ziyaretci_Hareket.IzinDurum: 1 "İzin Verildi", 2 "İzin Verilmedi"
const KodMetinleri& MolaHesapTipi();     // 0 "Giriş sayısına göre", 1 "Toplam süreye göre"
const KodMetinleri& MolaGrupTipiAdi();   // 1 "Hesap Grubu Bazında" ... 7 "Diğer Kod3 Bazında"
const KodMetinleri& MolaGruplamaSecimi();// the general settings' choice list (its own spellings)
const KodMetinleri& Cinsiyet();          // 1 "Kadın", 2 "Erkek"
const KodMetinleri& MedeniDurum();       // 1 "Evli", 2 "Bekar"
const KodMetinleri& OgrenimDurumu();     // 1 "İlkokul " ... 9 "Cahil"

// Text of value in list; "" when the value has no entry.
QString Metni(const KodMetinleri& liste, int deger);
QString Metni(const KodMetinleri& liste, const QVariant& deger);  // null or non-number: ""

// Turkish weekday name, Monday = 1 ... Sunday = 7 (QDate::dayOfWeek numbering; HaftaGunleri).
QString GunAdi(int qtGunu);
// A movement date as the grid shows it: "dd.MM.yyyy, <weekday>"; "" for an invalid date.
QString TarihGunMetni(const QDate& tarih);
} // namespace AccessMetin
