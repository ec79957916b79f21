-- Tables of the shared time-attendance database.
--
-- The attendance product owns these tables; Warden and Gatekeeper read them and write a few of
-- their columns. A new installation (warden initdb) and every test database start from this file.
-- Every table has an auto-increment key and every other column is nullable or has a default, so
-- that a writer naming only some columns succeeds under the server's strict mode.
-- Table names are lower case: a Linux server compares them case-sensitively.
-- The tables Warden creates itself (terminals, door groups, authorizations, visits, break
-- tracking, transfer staging) are not here: the schema upgrade creates them on every connect.

-- Key/value settings shared by every workstation.
CREATE TABLE IF NOT EXISTS genel_ayarlar (
  ID int(11) NOT NULL AUTO_INCREMENT,
  Alan varchar(50) DEFAULT NULL,
  DegerSTR varchar(255) DEFAULT NULL,
  DegerInt int(11) DEFAULT NULL,
  PRIMARY KEY (ID),
  KEY alan (Alan)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Personnel: card numbers, employment dates, the seven group columns, photo and personal file.
CREATE TABLE IF NOT EXISTS personel (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  KartNo varchar(20) DEFAULT NULL,
  KartNo2 varchar(20) DEFAULT NULL,
  SicilNo varchar(20) DEFAULT NULL,
  Adi varchar(30) DEFAULT NULL,
  Soyadi varchar(30) DEFAULT NULL,
  Unvani varchar(50) DEFAULT NULL,
  GirisTarihi date DEFAULT NULL,
  CikisTarihi date DEFAULT NULL,
  HesapGrupKodu int(11) DEFAULT '0',
  Kurum int(11) DEFAULT '0',
  Departman int(11) DEFAULT '0',
  Bolum int(11) DEFAULT '0',
  AltBolum1 int(11) DEFAULT '0',
  AltBolum2 int(11) DEFAULT '0',
  AltBolum3 int(11) DEFAULT '0',
  Resim longblob,
  TCKimlikNo varchar(20) DEFAULT NULL,
  SigortaNo varchar(30) DEFAULT NULL,
  VergiNo varchar(20) DEFAULT NULL,
  VergiDairesi varchar(50) DEFAULT NULL,
  BabaAdi varchar(30) DEFAULT NULL,
  AnaAdi varchar(30) DEFAULT NULL,
  DogumYeri varchar(30) DEFAULT NULL,
  DogumTarihi date DEFAULT NULL,
  Adresi text,
  Adres_ILCE varchar(30) DEFAULT NULL,
  Adres_IL varchar(30) DEFAULT NULL,
  TelefonNo varchar(20) DEFAULT NULL,
  CepTelNo varchar(20) DEFAULT NULL,
  FaxNo varchar(20) DEFAULT NULL,
  EMailAdresi varchar(100) DEFAULT NULL,
  Cinsiyeti tinyint(4) DEFAULT '0',
  MedeniDurumu tinyint(4) DEFAULT '0',
  OgrenimDurumu tinyint(4) DEFAULT '0',
  CocukSayisi int(11) DEFAULT '0',
  BakimiGerekliKisiSayisi int(11) DEFAULT '0',
  PRIMARY KEY (id),
  KEY kartno (KartNo),
  KEY kartno2 (KartNo2)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The seven group tables: accounting groups (name column GrupAdi), companies, departments,
-- sections and the three free codes (name column Adi).
CREATE TABLE IF NOT EXISTS puantajgruplari (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  GrupAdi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS sirketler (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS departmanlar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS bolumler (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS digerkod1 (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS digerkod2 (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS digerkod3 (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(50) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Program users. ProgramYetkisi names a yetki_program level ("0" or empty: every permission);
-- YetkiGruplamaTipi uses the permission grouping (1 company .. 6 other code 3, 7 accounting group).
CREATE TABLE IF NOT EXISTS kullanicilar (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT,
  Adi varchar(30) DEFAULT NULL,
  Parola varchar(100) DEFAULT NULL,
  MailAdres varchar(100) DEFAULT NULL,
  ProgramYetkisi varchar(10) DEFAULT NULL,
  GruplaraTamYetkili tinyint(4) DEFAULT '0',
  YetkiGruplamaTipi tinyint(4) DEFAULT '1',
  PRIMARY KEY (ID),
  KEY adi (Adi)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Program permission levels: one 1/0 flag per gated command. The four access flags
-- (AccessCihazAyarlari, AccessYetkilendirme, MolaYetkilendirme, ZiyaretciTakip) are added by
-- Warden's schema upgrade.
CREATE TABLE IF NOT EXISTS yetki_program (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  YetkiAdi varchar(50) DEFAULT NULL,
  TamYetkili tinyint(4) DEFAULT '0',
  PersonelTanimlari tinyint(4) DEFAULT '0',
  Kesinti_EkKazanc tinyint(4) DEFAULT '0',
  VeriTransferi tinyint(4) DEFAULT '0',
  CihazdanVeriAl tinyint(4) DEFAULT '0',
  VeritabaninaIsle tinyint(4) DEFAULT '0',
  TransferAyarMudahale tinyint(4) DEFAULT '0',
  HataliMudahale tinyint(4) DEFAULT '0',
  TransferYedekIslem tinyint(4) DEFAULT '0',
  CihazPersonelIslemleri tinyint(4) DEFAULT '0',
  OzelCalismaPlanlari tinyint(4) DEFAULT '0',
  CalismaPlanlari tinyint(4) DEFAULT '0',
  BordroAlanTanimlari tinyint(4) DEFAULT '0',
  CalismaGrupTanimlari tinyint(4) DEFAULT '0',
  GunlukVardiyaTanimlari tinyint(4) DEFAULT '0',
  TatilTanimlari tinyint(4) DEFAULT '0',
  VardiyaTanimlari tinyint(4) DEFAULT '0',
  TopluIslemler tinyint(4) DEFAULT '0',
  SirketTanimlari tinyint(4) DEFAULT '0',
  DepartmanTanimlari tinyint(4) DEFAULT '0',
  BolumTanimlari tinyint(4) DEFAULT '0',
  DigerKod1Tanimlari tinyint(4) DEFAULT '0',
  DigerKod2Tanimlari tinyint(4) DEFAULT '0',
  DigerKod3Tanimlari tinyint(4) DEFAULT '0',
  CihazTanimlari tinyint(4) DEFAULT '0',
  KullaniciTanimlari tinyint(4) DEFAULT '0',
  YedeklemeAyarlari tinyint(4) DEFAULT '0',
  YedekAlma tinyint(4) DEFAULT '0',
  YedektenGeriYukleme tinyint(4) DEFAULT '0',
  ZamanlanmisGorevler tinyint(4) DEFAULT '0',
  SQLIslemleri tinyint(4) DEFAULT '0',
  ProgramGenelAyarlari tinyint(4) DEFAULT '0',
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Group permission levels. Every column after TamYetkili is a level flag (readers rely on it).
CREATE TABLE IF NOT EXISTS yetki_personel (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  YetkiAdi varchar(50) DEFAULT NULL,
  TamYetkili tinyint(4) DEFAULT '0',
  PersonelGor tinyint(4) DEFAULT '0',
  PersonelMudahale tinyint(4) DEFAULT '0',
  UcretGor tinyint(4) DEFAULT '0',
  UcretMudahale tinyint(4) DEFAULT '0',
  OzlukGor tinyint(4) DEFAULT '0',
  OzlukMudahale tinyint(4) DEFAULT '0',
  PersonelEkle tinyint(4) DEFAULT '0',
  PersonelSil tinyint(4) DEFAULT '0',
  PersonelGeriAl tinyint(4) DEFAULT '0',
  SilinenSil tinyint(4) DEFAULT '0',
  HareketGor tinyint(4) DEFAULT '0',
  HareketMudahale tinyint(4) DEFAULT '0',
  IzinGor tinyint(4) DEFAULT '0',
  IzinMudahale tinyint(4) DEFAULT '0',
  AvansGor tinyint(4) DEFAULT '0',
  AvansMudahale tinyint(4) DEFAULT '0',
  PrimGor tinyint(4) DEFAULT '0',
  PrimMudahale tinyint(4) DEFAULT '0',
  BordroHesap tinyint(4) DEFAULT '0',
  OzelPlanGor tinyint(4) DEFAULT '0',
  OzelPlanMudahale tinyint(4) DEFAULT '0',
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- One row per user and group: the group permission level the user has for that group.
CREATE TABLE IF NOT EXISTS kullanicigrupyetkileri (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  KullaniciID int(11) DEFAULT NULL,
  GrupTipi int(11) DEFAULT NULL,
  GrupID int(11) DEFAULT NULL,
  YetkiID int(11) DEFAULT NULL,
  PRIMARY KEY (id),
  KEY kullanici (KullaniciID, GrupTipi, GrupID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Attendance pass pairs: one row per entry/exit pair (either side may be NULL).
CREATE TABLE IF NOT EXISTS hareketler (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  PersonelId int(11) DEFAULT NULL,
  Tarih date DEFAULT NULL,
  GirisSaat time DEFAULT NULL,
  CikisSaat time DEFAULT NULL,
  GirisCihazID int(11) DEFAULT '0',
  CikisCihazID int(11) DEFAULT '0',
  GirisMudahale tinyint(4) DEFAULT '0',
  CikisMudahale tinyint(4) DEFAULT '0',
  PRIMARY KEY (id),
  KEY personel_tarih (PersonelId, Tarih)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Shifts: each row is one option of shift VardiyaID, choosing the daily calculation
-- GunlukHesapID for a first entry within [Basla, Bitis).
CREATE TABLE IF NOT EXISTS vardiyalar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  VardiyaID int(11) DEFAULT '0',
  GunlukHesapID int(11) DEFAULT '0',
  Basla time DEFAULT NULL,
  Bitis time DEFAULT NULL,
  PRIMARY KEY (id),
  KEY vardiya (VardiyaID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Daily calculation rules.
CREATE TABLE IF NOT EXISTS gunluk_hesap (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT,
  VardiyaAdi varchar(30) DEFAULT NULL,
  TatilID int(11) DEFAULT '0',
  GirisSaati time DEFAULT NULL,
  CikisSaati time DEFAULT NULL,
  EnErkenGiris time DEFAULT NULL,
  VardiyaGun tinyint(4) DEFAULT '0',
  GecGelme time DEFAULT NULL,
  ErkenCikma time DEFAULT NULL,
  GecErkenHesaplama tinyint(4) DEFAULT '0',
  PRIMARY KEY (ID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Payroll bands of a daily calculation (all times; Min/Max/Ekle are durations).
CREATE TABLE IF NOT EXISTS gunluk_hesap_bordrolar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  GunlukHesapID int(11) DEFAULT '0',
  BordroID int(11) DEFAULT '0',
  Basla time DEFAULT NULL,
  Bitis time DEFAULT NULL,
  Min time DEFAULT '00:00:00',
  Max time DEFAULT '00:00:00',
  Ekle time DEFAULT '00:00:00',
  PRIMARY KEY (id),
  KEY gunlukhesap (GunlukHesapID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Payroll fields (BordroTipi 1 normal work, 5 overtime, ...).
CREATE TABLE IF NOT EXISTS bordroalanlari (
  Id int(11) unsigned NOT NULL AUTO_INCREMENT,
  BordroAdi varchar(30) DEFAULT NULL,
  BordroTipi tinyint(4) DEFAULT '0',
  PRIMARY KEY (Id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Weekly plans of an accounting group, each valid after its date: one shift per weekday.
CREATE TABLE IF NOT EXISTS planlar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  GrupID int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  Pazartesi int(11) DEFAULT '0',
  Sali int(11) DEFAULT '0',
  Carsamba int(11) DEFAULT '0',
  Persembe int(11) DEFAULT '0',
  Cuma int(11) DEFAULT '0',
  Cumartesi int(11) DEFAULT '0',
  Pazar int(11) DEFAULT '0',
  PRIMARY KEY (id),
  KEY grup_tarih (GrupID, Tarih)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Special plan of an accounting group on one date.
CREATE TABLE IF NOT EXISTS grupozelplanlari (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  VardiyaID int(11) DEFAULT '0',
  GrupID int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  PRIMARY KEY (id),
  KEY grup_tarih (GrupID, Tarih)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Special plan of one person on one date.
CREATE TABLE IF NOT EXISTS personel_ozel_planlari (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  VardiyaID int(11) DEFAULT '0',
  PersonelID int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  PRIMARY KEY (id),
  KEY personel_tarih (PersonelID, Tarih)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Leaves: full-day (GunIciIzin 0) or part of a day (GunIciIzin 1, Basla..Bitis).
CREATE TABLE IF NOT EXISTS personelizin (
  Id int(11) unsigned NOT NULL AUTO_INCREMENT,
  PersonelID int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  GunIciIzin tinyint(4) DEFAULT '0',
  Basla time DEFAULT NULL,
  Bitis time DEFAULT NULL,
  Aciklama varchar(100) DEFAULT NULL,
  TatilId int(11) DEFAULT '0',
  PRIMARY KEY (Id),
  KEY personel_tarih (PersonelID, Tarih)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Leave and holiday types.
CREATE TABLE IF NOT EXISTS tatiller (
  Id int(11) unsigned NOT NULL AUTO_INCREMENT,
  TatilAdi varchar(30) DEFAULT NULL,
  PRIMARY KEY (Id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Result rows of the attendance day computation, read by the report scripts. KullaniciID is the
-- user the rows were computed for: a run replaces only that user's rows.
CREATE TABLE IF NOT EXISTS raporpersonelgun (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  KullaniciID int(11) DEFAULT '0',
  RaporID int(11) DEFAULT '0',
  PersonelID int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  KartNo varchar(20) DEFAULT NULL,
  SicilNo varchar(20) DEFAULT NULL,
  Adi varchar(30) DEFAULT NULL,
  Soyadi varchar(30) DEFAULT NULL,
  Durum varchar(150) DEFAULT NULL,
  Vardiya varchar(30) DEFAULT NULL,
  GecGelme time DEFAULT NULL,
  ErkenCikma time DEFAULT NULL,
  FazlaMesai time DEFAULT NULL,
  NormalCalisma time DEFAULT NULL,
  PRIMARY KEY (id),
  KEY rapor (RaporID),
  KEY kullanici_rapor (KullaniciID, RaporID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

CREATE TABLE IF NOT EXISTS raporpersonelhareket (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  KullaniciID int(11) DEFAULT '0',
  RaporID int(11) DEFAULT '0',
  GirisSaat time DEFAULT NULL,
  GirisMudahale varchar(2) DEFAULT NULL,
  GirisCihaz varchar(30) DEFAULT NULL,
  GirisCihazID int(11) DEFAULT NULL,
  CikisSaat time DEFAULT NULL,
  CikisMudahale varchar(2) DEFAULT NULL,
  CikisCihaz varchar(30) DEFAULT NULL,
  CikisCihazID int(11) DEFAULT NULL,
  PRIMARY KEY (id),
  KEY rapor (RaporID),
  KEY kullanici_rapor (KullaniciID, RaporID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Monthly salaries, each valid from its date.
CREATE TABLE IF NOT EXISTS personel_ucretleri (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  PersonelID int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  AylikUcreti decimal(12,2) DEFAULT '0.00',
  PRIMARY KEY (id),
  KEY personel_tarih (PersonelID, Tarih)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Reports mailed once a day; Kullanicilar holds user ids joined by ";" or "Tümü".
CREATE TABLE IF NOT EXISTS zamanlanmis_raporlar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  RaporAdi varchar(100) DEFAULT NULL,
  RaporDosyaAdi varchar(100) DEFAULT NULL,
  RaporNo int(11) DEFAULT '0',
  GonderimSaati time DEFAULT '00:00:00',
  GonderimTarihi date DEFAULT NULL,
  BaslaGun int(11) DEFAULT '0',
  BitisGun int(11) DEFAULT '0',
  Kullanicilar varchar(255) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Records downloaded from card and fingerprint terminals on their way to the staging table.
CREATE TABLE IF NOT EXISTS cihaz_hareket (
  ID int(11) unsigned NOT NULL AUTO_INCREMENT,
  Tarih date DEFAULT NULL,
  Saat time DEFAULT NULL,
  PersonelId varchar(20) DEFAULT NULL,
  GirisCikis tinyint(4) DEFAULT '1',
  CihazGCDurum tinyint(4) DEFAULT '0',
  OnayTipi int(11) DEFAULT '0',
  Cihazno int(11) DEFAULT '0',
  CihazHarf varchar(10) DEFAULT NULL,
  NedenKodu varchar(5) DEFAULT '0',
  KartNo varchar(20) DEFAULT '0',
  Yeni tinyint(4) DEFAULT '1',
  CihazId int(11) DEFAULT '1',
  PRIMARY KEY (ID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- One row per terminal and download attempt (BaglantiDurumu 1 read, 2 connection failed).
CREATE TABLE IF NOT EXISTS cihaz_durum (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  CihazID int(11) DEFAULT '0',
  CihazNo int(11) DEFAULT '0',
  Tarih date DEFAULT NULL,
  Saat time DEFAULT NULL,
  BaglantiTipi tinyint(4) DEFAULT '1',
  BaglantiDurumu tinyint(4) DEFAULT '0',
  AktarilanKayitSayisi int(11) DEFAULT '0',
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The attendance product's own terminal list (terminal names in the attendance reports).
CREATE TABLE IF NOT EXISTS cihazlar (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  CihazNo int(11) DEFAULT '0',
  Adi varchar(30) DEFAULT NULL,
  PRIMARY KEY (id),
  KEY cihazno (CihazNo)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Copy of terminal users (enrolment number = numeric card number), with their templates below.
CREATE TABLE IF NOT EXISTS cihaz_personel (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  PersonelNo int(11) unsigned DEFAULT '0',
  KartNo varchar(20) DEFAULT NULL,
  isim varchar(50) DEFAULT NULL,
  Yetki tinyint(4) DEFAULT '0',
  Sifre varchar(20) DEFAULT NULL,
  IzinDurum tinyint(4) DEFAULT '1',
  Secim tinyint(4) DEFAULT '0',
  PRIMARY KEY (id),
  KEY personelno (PersonelNo)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- The users of one terminal as last read (emptied before every reading).
CREATE TABLE IF NOT EXISTS cihaz_personel_tampon (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  PersonelNo int(11) unsigned DEFAULT '0',
  KartNo varchar(20) DEFAULT NULL,
  isim varchar(50) DEFAULT NULL,
  Yetki tinyint(4) DEFAULT '0',
  Sifre varchar(20) DEFAULT NULL,
  IzinDurum tinyint(4) DEFAULT '1',
  BackupList varchar(100) DEFAULT NULL,
  BackupInt int(11) DEFAULT '0',
  Secim tinyint(4) DEFAULT '0',
  RecId int(11) DEFAULT '0',
  Backup int(11) DEFAULT '0',
  PRIMARY KEY (id),
  KEY personelno (PersonelNo)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;

-- Fingerprint templates: PersonelID is the enrolment number, Parmakizi the template's
-- integers in decimal, one per line.
CREATE TABLE IF NOT EXISTS cihaz_parmakizi (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  PersonelID int(11) unsigned DEFAULT '0',
  ParmakNo tinyint(4) DEFAULT '0',
  Parmakizi mediumtext,
  PRIMARY KEY (id),
  KEY personel_parmak (PersonelID, ParmakNo)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_turkish_ci;
