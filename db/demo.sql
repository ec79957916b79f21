-- Demo site: a small Turkish textile, logistics and food group with one shared site.
-- Loaded by "warden initdb --demo" into a database without persons, after the shared tables
-- and the schema upgrade (it fills tables that the upgrade creates). Dates are relative to
-- the day of loading. Demo logins (demo data, not built-in defaults):
--   admin / admin123   every program permission, sees every person
--   ayse  / ayse123    shift supervisor: personnel and visitor screens, sees the departments
--                      "Üretim" and "Depo ve Sevkiyat" only
-- Terminals 1..6 are online terminals at 127.0.0.1:47001..47006 (the terminal simulator).

-- Settings shared by every workstation.
INSERT INTO genel_ayarlar (Alan, DegerSTR, DegerInt) VALUES
('versiyon', '1.0', 1),
('digerkod1basligi', 'Yaka Tipi', NULL),
('digerkod2basligi', 'Vardiya Grubu', NULL),
('digerkod3basligi', 'Servis Güzergahı', NULL);

-- Organisation.
INSERT INTO sirketler (id, Adi) VALUES
(1, 'Anadolu Tekstil A.Ş.'),
(2, 'Ege Lojistik Ltd. Şti.'),
(3, 'Marmara Gıda San. ve Tic. A.Ş.');

INSERT INTO departmanlar (id, Adi) VALUES
(1, 'Üretim'),
(2, 'İdari İşler'),
(3, 'Muhasebe'),
(4, 'Depo ve Sevkiyat'),
(5, 'Güvenlik');

INSERT INTO bolumler (id, Adi) VALUES
(1, 'Dokuma'),
(2, 'Boyahane'),
(3, 'Kalite Kontrol ve Paketleme'),
(4, 'İnsan Kaynakları'),
(5, 'Sevkiyat'),
(6, 'Bilgi İşlem');

INSERT INTO puantajgruplari (id, GrupAdi) VALUES
(1, 'Normal Mesai'),
(2, 'Vardiyalı Çalışma');

INSERT INTO digerkod1 (id, Adi) VALUES (1, 'Beyaz Yaka'), (2, 'Mavi Yaka');
INSERT INTO digerkod2 (id, Adi) VALUES (1, 'Gündüz Ekibi'), (2, 'Gece Ekibi');
INSERT INTO digerkod3 (id, Adi) VALUES (1, 'Kadıköy - Gebze'), (2, 'Bakırköy - Gebze');

-- Persons: card numbers are six-digit texts; three have left, İrem Şeker starts next month.
INSERT INTO personel (id, KartNo, SicilNo, Adi, Soyadi, Unvani, GirisTarihi, CikisTarihi,
  HesapGrupKodu, Kurum, Departman, Bolum, AltBolum1, AltBolum2, AltBolum3, Cinsiyeti) VALUES
(1, '000101', 'S1001', 'Ahmet', 'Yılmaz', 'Fabrika Müdürü', DATE_SUB(CURDATE(), INTERVAL 157 DAY), NULL, 1, 1, 1, 1, 1, 1, 1, 2),
(2, '000102', 'S1002', 'Ayşe', 'Kaya', 'Vardiya Amiri', DATE_SUB(CURDATE(), INTERVAL 194 DAY), NULL, 2, 1, 1, 1, 2, 1, 2, 1),
(3, '000103', 'S1003', 'Mehmet', 'Demir', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 231 DAY), NULL, 2, 1, 1, 1, 2, 2, 1, 2),
(4, '000104', 'S1004', 'Fatma', 'Şahin', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 268 DAY), NULL, 2, 1, 1, 1, 2, 1, 2, 1),
(5, '000105', 'S1005', 'Mustafa', 'Çelik', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 305 DAY), NULL, 2, 1, 1, 1, 2, 1, 1, 2),
(6, '000106', 'S1006', 'Emine', 'Yıldız', 'Boyama Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 342 DAY), NULL, 2, 1, 1, 2, 2, 2, 2, 1),
(7, '000107', 'S1007', 'Ali', 'Yıldırım', 'Boyama Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 379 DAY), NULL, 2, 1, 1, 2, 2, 1, 1, 2),
(8, '000108', 'S1008', 'Hatice', 'Öztürk', 'Boyama Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 416 DAY), NULL, 2, 1, 1, 2, 2, 1, 2, 1),
(9, '000109', 'S1009', 'Hüseyin', 'Aydın', 'Kalite Kontrol Uzmanı', DATE_SUB(CURDATE(), INTERVAL 453 DAY), NULL, 1, 1, 1, 3, 1, 2, 1, 2),
(10, '000110', 'S1010', 'Zeynep', 'Özdemir', 'Kalite Kontrol Uzmanı', DATE_SUB(CURDATE(), INTERVAL 490 DAY), NULL, 1, 1, 1, 3, 1, 1, 2, 1),
(11, '000111', 'S1011', 'İbrahim', 'Arslan', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 527 DAY), NULL, 2, 1, 1, 1, 2, 1, 1, 2),
(12, '000112', 'S1012', 'Elif', 'Doğan', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 564 DAY), NULL, 2, 1, 1, 1, 2, 2, 2, 1),
(13, '000113', 'S1013', 'İsmail', 'Kılıç', 'Boyama Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 601 DAY), NULL, 2, 1, 1, 2, 2, 1, 1, 2),
(14, '000114', 'S1014', 'Merve', 'Aslan', 'Kalite Kontrol Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 638 DAY), NULL, 2, 1, 1, 3, 2, 1, 2, 1),
(15, '000115', 'S1015', 'Osman', 'Çetin', 'Bakım Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 675 DAY), NULL, 2, 1, 1, 1, 2, 2, 1, 2),
(16, '000116', 'S1016', 'Şükrü', 'Kara', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 712 DAY), DATE_SUB(CURDATE(), INTERVAL 40 DAY), 2, 1, 1, 1, 2, 1, 2, 2),
(17, '000117', 'S1017', 'Gülşen', 'Koç', 'İnsan Kaynakları Müdürü', DATE_SUB(CURDATE(), INTERVAL 749 DAY), NULL, 1, 1, 2, 4, 1, 1, 1, 1),
(18, '000118', 'S1018', 'Murat', 'Kurt', 'İdari İşler Sorumlusu', DATE_SUB(CURDATE(), INTERVAL 786 DAY), NULL, 1, 1, 2, 4, 1, 2, 2, 2),
(19, '000119', 'S1019', 'Özlem', 'Özkan', 'İK Uzmanı', DATE_SUB(CURDATE(), INTERVAL 823 DAY), NULL, 1, 1, 2, 4, 1, 1, 1, 1),
(20, '000120', 'S1020', 'Ömer', 'Şimşek', 'Bilgi İşlem Sorumlusu', DATE_SUB(CURDATE(), INTERVAL 860 DAY), NULL, 1, 1, 2, 6, 1, 1, 2, 2),
(21, '000121', 'S1021', 'Çağla', 'Polat', 'Sistem Yöneticisi', DATE_SUB(CURDATE(), INTERVAL 897 DAY), NULL, 1, 1, 2, 6, 1, 2, 1, 1),
(22, '000122', 'S1022', 'Halil', 'Özcan', 'Mali İşler Müdürü', DATE_SUB(CURDATE(), INTERVAL 934 DAY), NULL, 1, 1, 3, 0, 1, 1, 2, 2),
(23, '000123', 'S1023', 'Sibel', 'Korkmaz', 'Muhasebe Uzmanı', DATE_SUB(CURDATE(), INTERVAL 971 DAY), NULL, 1, 1, 3, 0, 1, 1, 1, 1),
(24, '000124', 'S1024', 'Yusuf', 'Çakır', 'Muhasebe Uzmanı', DATE_SUB(CURDATE(), INTERVAL 1008 DAY), NULL, 1, 2, 3, 0, 1, 2, 2, 2),
(25, '000125', 'S1025', 'Derya', 'Erdoğan', 'Muhasebe Uzmanı', DATE_SUB(CURDATE(), INTERVAL 1045 DAY), NULL, 1, 3, 3, 0, 1, 1, 1, 1),
(26, '000126', 'S1026', 'Ramazan', 'Yavuz', 'Depo Sorumlusu', DATE_SUB(CURDATE(), INTERVAL 1082 DAY), NULL, 1, 2, 4, 5, 1, 1, 2, 2),
(27, '000127', 'S1027', 'Gökhan', 'Can', 'Forklift Operatörü', DATE_SUB(CURDATE(), INTERVAL 1119 DAY), NULL, 2, 2, 4, 5, 2, 2, 1, 2),
(28, '000128', 'S1028', 'Serkan', 'Acar', 'Forklift Operatörü', DATE_SUB(CURDATE(), INTERVAL 1156 DAY), NULL, 2, 2, 4, 5, 2, 1, 2, 2),
(29, '000129', 'S1029', 'Burak', 'Şen', 'Sevkiyat Elemanı', DATE_SUB(CURDATE(), INTERVAL 1193 DAY), NULL, 2, 2, 4, 5, 2, 1, 1, 2),
(30, '000130', 'S1030', 'Emre', 'Aktaş', 'Sevkiyat Elemanı', DATE_SUB(CURDATE(), INTERVAL 1230 DAY), NULL, 2, 2, 4, 5, 2, 2, 2, 2),
(31, '000131', 'S1031', 'Hakan', 'Güler', 'Depo Elemanı', DATE_SUB(CURDATE(), INTERVAL 1267 DAY), DATE_SUB(CURDATE(), INTERVAL 12 DAY), 2, 2, 4, 5, 2, 1, 1, 2),
(32, '000132', 'S1032', 'Tuğba', 'Yalçın', 'Sevkiyat Planlama Uzmanı', DATE_SUB(CURDATE(), INTERVAL 1304 DAY), NULL, 1, 2, 4, 5, 1, 1, 2, 1),
(33, '000133', 'S1033', 'Kadir', 'Güneş', 'Şoför', DATE_SUB(CURDATE(), INTERVAL 1341 DAY), NULL, 1, 2, 4, 5, 1, 2, 1, 2),
(34, '000134', 'S1034', 'Volkan', 'Bozkurt', 'Şoför', DATE_SUB(CURDATE(), INTERVAL 1378 DAY), NULL, 1, 2, 4, 5, 1, 1, 2, 2),
(35, '000135', 'S1035', 'Erkan', 'Bulut', 'Güvenlik Şefi', DATE_SUB(CURDATE(), INTERVAL 1415 DAY), NULL, 2, 1, 5, 0, 2, 1, 1, 2),
(36, '000136', 'S1036', 'Cengiz', 'Keskin', 'Güvenlik Görevlisi', DATE_SUB(CURDATE(), INTERVAL 1452 DAY), NULL, 2, 1, 5, 0, 2, 2, 2, 2),
(37, '000137', 'S1037', 'Sinan', 'Ünal', 'Güvenlik Görevlisi', DATE_SUB(CURDATE(), INTERVAL 1489 DAY), NULL, 2, 1, 5, 0, 2, 1, 1, 2),
(38, '000138', 'S1038', 'Uğur', 'Turan', 'Güvenlik Görevlisi', DATE_SUB(CURDATE(), INTERVAL 1526 DAY), NULL, 2, 2, 5, 0, 2, 1, 2, 2),
(39, '000139', 'S1039', 'Nurhan', 'Gül', 'Güvenlik Görevlisi', DATE_SUB(CURDATE(), INTERVAL 1563 DAY), NULL, 2, 3, 5, 0, 2, 2, 1, 1),
(40, '000140', 'S1040', 'Kemal', 'Uçar', 'Üretim Şefi', DATE_SUB(CURDATE(), INTERVAL 1600 DAY), NULL, 1, 3, 1, 3, 1, 1, 2, 2),
(41, '000141', 'S1041', 'Songül', 'Kaplan', 'Paketleme Operatörü', DATE_SUB(CURDATE(), INTERVAL 1637 DAY), NULL, 2, 3, 1, 3, 2, 1, 1, 1),
(42, '000142', 'S1042', 'Yasemin', 'Tekin', 'Paketleme Operatörü', DATE_SUB(CURDATE(), INTERVAL 1674 DAY), NULL, 2, 3, 1, 3, 2, 2, 2, 1),
(43, '000143', 'S1043', 'Orhan', 'Bayram', 'Paketleme Operatörü', DATE_SUB(CURDATE(), INTERVAL 1711 DAY), NULL, 2, 3, 1, 3, 2, 1, 1, 2),
(44, '000144', 'S1044', 'Levent', 'Kalkan', 'Paketleme Operatörü', DATE_SUB(CURDATE(), INTERVAL 1748 DAY), NULL, 2, 3, 1, 3, 2, 1, 2, 2),
(45, '000145', 'S1045', 'Sevgi', 'Avcı', 'Paketleme Operatörü', DATE_SUB(CURDATE(), INTERVAL 1785 DAY), NULL, 2, 3, 1, 3, 2, 2, 1, 1),
(46, '000146', 'S1046', 'Tolga', 'Işık', 'Dolum Operatörü', DATE_SUB(CURDATE(), INTERVAL 1822 DAY), NULL, 2, 3, 1, 3, 2, 1, 2, 2),
(47, '000147', 'S1047', 'Esra', 'Sarı', 'Dolum Operatörü', DATE_SUB(CURDATE(), INTERVAL 1859 DAY), NULL, 2, 3, 1, 3, 2, 1, 1, 1),
(48, '000148', 'S1048', 'Barış', 'Ateş', 'Dolum Operatörü', DATE_SUB(CURDATE(), INTERVAL 1896 DAY), DATE_SUB(CURDATE(), INTERVAL 3 DAY), 2, 3, 1, 3, 2, 2, 2, 2),
(49, '000149', 'S1049', 'Nihat', 'Güzel', 'Depo Elemanı', DATE_SUB(CURDATE(), INTERVAL 1933 DAY), NULL, 2, 3, 4, 5, 2, 1, 1, 2),
(50, '000150', 'S1050', 'Dilek', 'Çınar', 'Sevkiyat Elemanı', DATE_SUB(CURDATE(), INTERVAL 1970 DAY), NULL, 2, 3, 4, 5, 2, 1, 2, 1),
(51, '000151', 'S1051', 'Cem', 'Ekinci', 'İdari İşler Elemanı', DATE_SUB(CURDATE(), INTERVAL 2007 DAY), NULL, 1, 3, 2, 4, 1, 2, 1, 2),
(52, '000152', 'S1052', 'Gizem', 'Uysal', 'Satın Alma Uzmanı', DATE_SUB(CURDATE(), INTERVAL 2044 DAY), NULL, 1, 2, 2, 4, 1, 1, 2, 1),
(53, '000153', 'S1053', 'Patrick', 'O''Brien', 'Teknik Danışman', DATE_SUB(CURDATE(), INTERVAL 2081 DAY), NULL, 1, 1, 1, 3, 1, 1, 1, 2),
(54, '000154', 'S1054', 'Ece', 'Karataş', 'Stajyer', DATE_SUB(CURDATE(), INTERVAL 2118 DAY), NULL, 1, 1, 2, 6, 1, 2, 2, 1),
(55, '000155', 'S1055', 'Onur', 'Tunç', 'Dokuma Operatörü', DATE_SUB(CURDATE(), INTERVAL 2155 DAY), NULL, 2, 1, 1, 1, 2, 1, 1, 2),
(56, '000156', 'S1056', 'Selin', 'Ağca', 'Muhasebe Uzmanı', DATE_SUB(CURDATE(), INTERVAL 2192 DAY), NULL, 1, 2, 3, 0, 1, 1, 2, 1),
(57, '000157', 'S1057', 'Caner', 'Özgür', 'Forklift Operatörü', DATE_SUB(CURDATE(), INTERVAL 2229 DAY), NULL, 2, 2, 4, 5, 2, 2, 1, 2),
(58, '000158', 'S1058', 'Aylin', 'Çoban', 'Kalite Kontrol Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 2266 DAY), NULL, 2, 3, 1, 3, 2, 1, 2, 1),
(59, '000159', 'S1059', 'Ferhat', 'Doğru', 'Bakım Teknisyeni', DATE_SUB(CURDATE(), INTERVAL 2303 DAY), NULL, 2, 1, 1, 1, 2, 1, 1, 2),
(60, '000160', 'S1060', 'İrem', 'Şeker', 'İK Uzmanı', DATE_ADD(LAST_DAY(CURDATE()), INTERVAL 1 DAY), NULL, 1, 1, 2, 4, 1, 2, 2, 1);

-- Personal file data for the list report.
UPDATE personel SET
  TCKimlikNo = CONCAT('1', LPAD(id * 7919, 10, '0')),
  SigortaNo = CONCAT('34-', LPAD(id * 131, 7, '0')),
  DogumTarihi = DATE_SUB(CURDATE(), INTERVAL (8000 + id * 173) DAY),
  DogumYeri = ELT(1 + id % 5, 'İstanbul', 'Bursa', 'İzmir', 'Kocaeli', 'Çorum'),
  Adres_IL = ELT(1 + id % 3, 'İstanbul', 'Kocaeli', 'Bursa'),
  Adres_ILCE = ELT(1 + id % 4, 'Kadıköy', 'Gebze', 'Osmangazi', 'Bakırköy'),
  CepTelNo = CONCAT('0532 ', LPAD(id * 4513 % 10000000, 7, '0')),
  MedeniDurumu = 1 + id % 2,
  OgrenimDurumu = 1 + id % 7,
  CocukSayisi = id % 4;
UPDATE personel SET KartNo2 = '000901' WHERE id = 35;
UPDATE personel SET EMailAdresi = 'ahmet.yilmaz@anadolutekstil.example' WHERE id = 1;
UPDATE personel SET EMailAdresi = 'gulsen.koc@anadolutekstil.example' WHERE id = 17;

INSERT INTO personel_ucretleri (PersonelID, Tarih, AylikUcreti)
SELECT id, DATE_SUB(CURDATE(), INTERVAL 200 DAY), 17002.12 + (id % 9) * 1250 FROM personel;
INSERT INTO personel_ucretleri (PersonelID, Tarih, AylikUcreti)
SELECT id, DATE_SUB(CURDATE(), INTERVAL 20 DAY), 22104.67 + (id % 9) * 1500 FROM personel WHERE id <= 20;

-- Program users and their permissions. Passwords are kept as the attendance product keeps them.
INSERT INTO yetki_program (id, YetkiAdi, TamYetkili) VALUES
(1, 'Tam Yetkili', 1),
(2, 'Vardiya Amiri', 0),
(3, 'Güvenlik', 0);
-- The shift supervisor keeps the crew's personnel cards and brings the terminals' records in
-- (download and processing); terminal definitions, terminal users, transfer settings, backups,
-- scheduled tasks, users, door and visitor screens stay with the administrator and security.
UPDATE yetki_program SET PersonelTanimlari = 1, VeriTransferi = 1, CihazdanVeriAl = 1, VeritabaninaIsle = 1
  WHERE id = 2;
UPDATE yetki_program SET PersonelTanimlari = 1, ZiyaretciTakip = 1 WHERE id = 3;
-- The muster list is for the supervisors and the security staff (each sees the persons of their groups).
UPDATE yetki_program SET Iceridekiler = 1 WHERE id IN (2, 3);

INSERT INTO yetki_personel (id, YetkiAdi, TamYetkili, PersonelGor, HareketGor, IzinGor) VALUES
(1, 'Tam Yetkili', 1, 1, 1, 1),
(2, 'Görüntüleme', 0, 1, 1, 1),
(3, 'Yetkisiz', 0, 0, 0, 0);
UPDATE yetki_personel SET PersonelMudahale = 1, HareketMudahale = 1, OzlukGor = 1 WHERE id = 2;

INSERT INTO kullanicilar (ID, Adi, Parola, MailAdres, ProgramYetkisi, GruplaraTamYetkili, YetkiGruplamaTipi) VALUES
(1, 'admin', 'admin123', 'bilgiislem@anadolutekstil.example', '1', 1, 2),
(2, 'ayse', 'ayse123', 'ayse.kaya@anadolutekstil.example', '2', 0, 2);

-- ayse sees "Üretim" and "Depo ve Sevkiyat"; "Muhasebe" is assigned but not visible.
INSERT INTO kullanicigrupyetkileri (KullaniciID, GrupTipi, GrupID, YetkiID) VALUES
(2, 2, 1, 2),
(2, 2, 4, 2),
(2, 2, 3, 3);

-- Door groups and online terminals (terminal simulator ports 47001..47006). Doors 1-3 speak our own
-- protocol; doors 4-6 the terminals' own protocol (Protokol 1 over TCP, 2 over UDP), as real
-- terminals of that family do.
INSERT INTO access_kapi_gruplari (id, KapiAdi, Antipassback) VALUES
(1, 'Ana Giriş', 1),
(2, 'Fabrika Binası', 0),
(3, 'Arka Bina', 0);

INSERT INTO access_cihazlar (id, CihazNo, CihazNoSTR, Adi, CihazTipi, BaglantiTipi, MakineNo, IpAdres, IPPort,
  Parola, GirisCikisDurum, Durum, Secim, KapiGrupID, Yasakla, SiraNo, CihazID, Protokol) VALUES
(1, 1, '1', 'Ana Kapı Giriş', 1, 1, 1, '127.0.0.1', 47001, '0', 1, 0, 1, 1, 0, 1, 1, 0),
(2, 2, '2', 'Ana Kapı Çıkış', 1, 1, 2, '127.0.0.1', 47002, '0', 2, 0, 1, 1, 0, 2, 2, 0),
(3, 3, '3', 'Fabrika Giriş', 1, 1, 3, '127.0.0.1', 47003, '0', 1, 0, 1, 2, 0, 3, 3, 0),
(4, 4, '4', 'Fabrika Çıkış', 1, 1, 4, '127.0.0.1', 47004, '0', 2, 0, 1, 2, 0, 4, 4, 1),
(5, 5, '5', 'Depo Kapısı', 1, 1, 5, '127.0.0.1', 47005, '0', 3, 0, 1, 3, 0, 5, 5, 1),
(6, 6, '6', 'Yemekhane Turnikesi', 1, 1, 6, '127.0.0.1', 47006, '0', 1, 0, 1, 3, 0, 6, 6, 2);

-- The attendance product's names of the same terminals (used by attendance reports).
INSERT INTO cihazlar (CihazNo, Adi) SELECT CihazNo, Adi FROM access_cihazlar;

-- Day profiles and their windows; the dining hall allows one pass per day and window.
INSERT INTO access_gunler (id, adi) VALUES
(1, 'Mesai Saatleri'),
(2, 'Cumartesi Yarım Gün'),
(3, 'Öğle Yemeği'),
(4, 'Tüm Gün'),
(5, 'Hafta Sonu Vardiyası');

INSERT INTO access_gun_detay (id, GunID, Basla, Bitis, Adet) VALUES
(1, 1, '06:30:00', '20:00:00', 0),
(2, 2, '07:30:00', '14:30:00', 0),
(3, 3, '11:30:00', '13:30:00', 1),
(4, 4, '00:00:00', '23:59:00', 0),
(5, 5, '07:00:00', '19:00:00', 0);

-- Group authorizations by department (AccessGrupTipi 3).
INSERT INTO access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, ParmakYetki, KartYetki, SifreYetki,
  Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar, NoAntiPassBack) VALUES
-- Güvenlik: everywhere at any time, exempt from anti-passback.
(1, 1, 5, 3, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
(2, 1, 5, 3, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 1),
(3, 1, 5, 3, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
(4, 1, 5, 3, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
(5, 1, 5, 3, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
(6, 1, 5, 3, 1, 1, 1, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0),
-- Üretim: main gate and factory on working days, the weekend shift on Saturday and Sunday,
-- dining hall at noon every day.
(1, 0, 1, 3, 1, 1, 0, 1, 1, 1, 1, 1, 5, 5, 0),
(2, 0, 1, 3, 1, 1, 0, 1, 1, 1, 1, 1, 5, 5, 0),
(3, 0, 1, 3, 1, 1, 0, 1, 1, 1, 1, 1, 5, 5, 0),
(4, 0, 1, 3, 1, 1, 0, 1, 1, 1, 1, 1, 5, 5, 0),
(6, 0, 1, 3, 1, 1, 0, 3, 3, 3, 3, 3, 3, 3, 0),
-- İdari İşler: main gate on working days and Saturday mornings, dining hall at noon on working
-- days; Muhasebe: working days only. Card only, so a fingerprint is refused.
(1, 0, 2, 3, 0, 1, 0, 1, 1, 1, 1, 1, 2, NULL, 0),
(2, 0, 2, 3, 0, 1, 0, 1, 1, 1, 1, 1, 2, NULL, 0),
(6, 0, 2, 3, 0, 1, 0, 3, 3, 3, 3, 3, NULL, NULL, 0),
(1, 0, 3, 3, 0, 1, 0, 1, 1, 1, 1, 1, NULL, NULL, 0),
(2, 0, 3, 3, 0, 1, 0, 1, 1, 1, 1, 1, NULL, NULL, 0),
(6, 0, 3, 3, 0, 1, 0, 3, 3, 3, 3, 3, NULL, NULL, 0),
-- Depo ve Sevkiyat: main gate and warehouse round the clock, dining hall at noon every day.
(1, 0, 4, 3, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 0),
(2, 0, 4, 3, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 0),
(5, 0, 4, 3, 1, 1, 1, 4, 4, 4, 4, 4, 4, 4, 0),
(6, 0, 4, 3, 1, 1, 1, 3, 3, 3, 3, 3, 3, 3, 0);

-- Special permission: Sibel Korkmaz (Muhasebe) may enter the factory for the stock count,
-- at most five times in the coming week.
INSERT INTO access_ozel_izinler (id, PersonelID, Tarihinden, Tarihine, BaslaSaat, BitisSaat, CihazId,
  ParmakYetki, Kartyetki, Sifreyetki, Adet) VALUES
(1, 23, CURDATE(), DATE_ADD(CURDATE(), INTERVAL 7 DAY), '08:00:00', '18:00:00', 3, 0, 1, 0, 5);

-- Visitor cards, a closed visit of yesterday and an open visit of today.
INSERT INTO kartlar (id, KartNo, Durum, ZiyaretID) VALUES
(1, '900001', 1, 2), (2, '900002', 0, 0), (3, '900003', 0, 0), (4, '900004', 0, 0), (5, '900005', 0, 0),
(6, '900006', 0, 0), (7, '900007', 0, 0), (8, '900008', 0, 0), (9, '900009', 0, 0), (10, '900010', 0, 0);

INSERT INTO ziyaretler (id, KartNo, Basla, Bitis, KartIade, Aciklama, CikisDurum, ZiyaretciAdi, KimlikNo, PlakaNo,
  ZiyaretciFirma, Telefon, ZiyaretciSayisi, ZiyaretEdilen, ZiyaretEdilenFirma, ZiyaretEdilenDepartman) VALUES
(1, '900002', CONCAT(DATE_SUB(CURDATE(), INTERVAL 1 DAY), ' 10:15:00'),
    CONCAT(DATE_SUB(CURDATE(), INTERVAL 1 DAY), ' 11:40:00'), 1, 'Yıllık bakım sözleşmesi görüşmesi', 1,
    'Serdar Öncel', '10000000146', '16 BRS 204', 'Uludağ Makine', '0224 555 12 12', 1, 1, 0, 0),
(2, '900001', DATE_SUB(NOW(), INTERVAL 2 HOUR), NULL, 0, 'Denetim ziyareti', 0,
    'Hakan Öztürk', '20000000274', '34 ABC 123', 'Boğaziçi Danışmanlık', '0212 444 00 11', 2, 17, 0, 0);

INSERT INTO ziyaretci_gecisyetkileri (ZiyaretID, CihazNo, IzinDurum, BaslaSaat, BitisSaat, HerZamanIzin) VALUES
(1, 1, 1, '08:00:00', '18:00:00', 0),
(1, 2, 1, '08:00:00', '18:00:00', 0),
(2, 1, 1, '08:00:00', '18:00:00', 0),
(2, 2, 1, '08:00:00', '18:00:00', 0),
(2, 3, 0, '08:00:00', '18:00:00', 0),
(2, 6, 1, '12:00:00', '13:30:00', 0);

INSERT INTO ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, ElleMudahale, IzinDurum, CihazNo, KapiID, Mesaj, GirisCikis) VALUES
(1, '900002', DATE_SUB(CURDATE(), INTERVAL 1 DAY), '10:16:00', 0, 1, 1, 1, 1, 1),
(1, '900002', DATE_SUB(CURDATE(), INTERVAL 1 DAY), '11:39:00', 0, 1, 2, 1, 1, 2);

-- Shifts and daily calculations.
INSERT INTO tatiller (Id, TatilAdi) VALUES
(1, 'Hafta Tatili'),
(2, 'Resmi Tatil'),
(3, 'Yıllık İzin'),
(4, 'Raporlu'),
(5, 'Mazeret İzni');

INSERT INTO gunluk_hesap (ID, VardiyaAdi, TatilID, GirisSaati, CikisSaati, EnErkenGiris, VardiyaGun, GecGelme,
  ErkenCikma, GecErkenHesaplama) VALUES
(1, 'Normal Mesai', 0, '08:00:00', '17:00:00', '05:00:00', 0, '08:10:00', '16:50:00', 0),
(2, 'Sabah Vardiyası', 0, '07:00:00', '15:00:00', '05:00:00', 0, '07:10:00', '14:50:00', 0),
(3, 'Akşam Vardiyası', 0, '15:00:00', '23:00:00', '13:00:00', 0, '15:10:00', '22:50:00', 0),
(4, 'Cumartesi', 0, '08:00:00', '13:00:00', '05:00:00', 0, '08:10:00', '12:50:00', 1),
(5, 'Hafta Tatili', 1, '00:00:00', '00:00:00', '05:00:00', 0, '00:00:00', '00:00:00', 1),
(6, 'Resmi Tatil', 2, '00:00:00', '00:00:00', '05:00:00', 0, '00:00:00', '00:00:00', 1);

-- Shift 1 office hours; 2 two-shift work chosen by the first entry; 3 Saturday; 4 weekly rest; 5 public holiday.
INSERT INTO vardiyalar (VardiyaID, GunlukHesapID, Basla, Bitis) VALUES
(1, 1, '05:00:00', '05:00:00'),
(2, 2, '05:00:00', '12:00:00'),
(2, 3, '12:00:00', '05:00:00'),
(3, 4, '05:00:00', '05:00:00'),
(4, 5, '05:00:00', '05:00:00'),
(5, 6, '05:00:00', '05:00:00');

INSERT INTO bordroalanlari (Id, BordroAdi, BordroTipi) VALUES
(1, 'Normal Çalışma', 1),
(2, 'Fazla Mesai', 5),
(3, 'Hafta Tatili Çalışması', 5);

INSERT INTO gunluk_hesap_bordrolar (GunlukHesapID, BordroID, Basla, Bitis, Min, Max, Ekle) VALUES
(1, 1, '08:00:00', '17:00:00', '00:00:00', '09:00:00', '00:00:00'),
(1, 2, '17:00:00', '23:59:00', '00:30:00', '06:00:00', '00:00:00'),
(2, 1, '07:00:00', '15:00:00', '00:00:00', '08:00:00', '00:00:00'),
(2, 2, '15:00:00', '20:00:00', '00:30:00', '05:00:00', '00:00:00'),
(3, 1, '15:00:00', '23:00:00', '00:00:00', '08:00:00', '00:00:00'),
(4, 1, '08:00:00', '13:00:00', '00:00:00', '05:00:00', '00:00:00'),
(5, 3, '05:00:00', '23:59:00', '00:30:00', '12:00:00', '00:00:00');

-- Weekly plans per accounting group, valid from the day after their date (Saturday half days
-- were given up three months ago).
INSERT INTO planlar (GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar) VALUES
(1, DATE_SUB(CURDATE(), INTERVAL 400 DAY), 1, 1, 1, 1, 1, 3, 4),
(1, DATE_SUB(CURDATE(), INTERVAL 90 DAY), 1, 1, 1, 1, 1, 4, 4),
(2, DATE_SUB(CURDATE(), INTERVAL 90 DAY), 2, 2, 2, 2, 2, 2, 4);

-- A public holiday twelve days ago for both groups.
INSERT INTO grupozelplanlari (VardiyaID, GrupID, Tarih) VALUES
(5, 1, DATE_SUB(CURDATE(), INTERVAL 12 DAY)),
(5, 2, DATE_SUB(CURDATE(), INTERVAL 12 DAY));

-- A personal plan: Ahmet Yılmaz works office hours five days ago whatever the weekly plan says.
INSERT INTO personel_ozel_planlari (VardiyaID, PersonelID, Tarih) VALUES
(1, 1, DATE_SUB(CURDATE(), INTERVAL 5 DAY));

-- Leaves: a week of annual leave, a sick day and a part-day leave.
INSERT INTO personelizin (PersonelID, Tarih, GunIciIzin, Basla, Bitis, Aciklama, TatilId)
SELECT 3, DATE_SUB(CURDATE(), INTERVAL seq DAY), 0, NULL, NULL, 'Yaz tatili', 3 FROM seq_15_to_19;
INSERT INTO personelizin (PersonelID, Tarih, GunIciIzin, Basla, Bitis, Aciklama, TatilId) VALUES
(7, DATE_SUB(CURDATE(), INTERVAL 8 DAY), 0, NULL, NULL, 'Grip', 4),
(23, DATE_SUB(CURDATE(), INTERVAL 6 DAY), 1, '10:00:00', '12:00:00', 'Hastane randevusu', 5);

-- A month of attendance pairs. Everybody employed on the day works, except on planned rest days,
-- the public holiday and leave days, and a few scattered absences; entry and exit minutes vary.
INSERT INTO hareketler (PersonelId, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID, GirisMudahale, CikisMudahale)
SELECT p.id, d.gun,
  SEC_TO_TIME(IF(p.HesapGrupKodu = 2 AND p.id % 2 = 0, 15 * 3600, IF(p.HesapGrupKodu = 2, 7 * 3600, 8 * 3600))
              + (CAST(MOD(p.id * 7 + d.seq * 13, 26) AS SIGNED) - 12) * 60),
  IF(p.id % 23 = d.seq % 23 AND d.seq > 3, NULL,
     SEC_TO_TIME(IF(p.HesapGrupKodu = 2 AND p.id % 2 = 0, 23 * 3600, IF(p.HesapGrupKodu = 2, 15 * 3600, 17 * 3600))
                 + (CAST(MOD(p.id * 11 + d.seq * 5, 61) AS SIGNED) - 15) * 60)),
  1, 2, IF(MOD(p.id + d.seq, 29) = 0, 1, 0), 0
FROM personel p
JOIN (SELECT seq, DATE_SUB(CURDATE(), INTERVAL seq DAY) AS gun FROM seq_1_to_31) d
WHERE p.GirisTarihi <= d.gun
  AND (p.CikisTarihi IS NULL OR p.CikisTarihi >= d.gun)
  AND DAYOFWEEK(d.gun) <> 1
  AND (DAYOFWEEK(d.gun) <> 7 OR p.HesapGrupKodu = 2)
  AND d.seq <> 12
  AND MOD(p.id * 3 + d.seq, 19) <> 0
  AND NOT EXISTS (SELECT 1 FROM personelizin i WHERE i.PersonelID = p.id AND i.Tarih = d.gun AND i.GunIciIzin = 0);

-- The access passes of the last three days at the main gate, and today's event log.
INSERT INTO access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, GirisCikisDurum,
  GirisPlanTip, GirisPlanID, GecisTip)
SELECT PersonelId, Tarih, GirisSaat, 0, 1, 1, 1, 1, 1, 0, 1, 2 FROM hareketler
WHERE Tarih >= DATE_SUB(CURDATE(), INTERVAL 3 DAY) AND GirisSaat IS NOT NULL;
INSERT INTO access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, KapiID, Mesaj, GirisCikisDurum,
  GirisPlanTip, GirisPlanID, GecisTip)
SELECT PersonelId, Tarih, CikisSaat, 0, 1, 2, 1, 1, 2, 0, 1, 2 FROM hareketler
WHERE Tarih >= DATE_SUB(CURDATE(), INTERVAL 3 DAY) AND CikisSaat IS NOT NULL;

INSERT INTO access_hareket_logs (KartNo, Isim, Tarih, Saat, Cihaz, GecisDurum, DurumMesaj, KapiID, GCDurum, GecisTipi) VALUES
('000101', 'Ahmet Yılmaz', CURDATE(), '07:52:00', 1, 1, 1, 1, 1, 2),
('000102', 'Ayşe Kaya', CURDATE(), '07:55:00', 1, 1, 1, 1, 1, 2),
('000123', 'Sibel Korkmaz', CURDATE(), '08:01:00', 1, 1, 1, 1, 1, 2),
('000123', 'Sibel Korkmaz', CURDATE(), '08:20:00', 3, 1, 1, 2, 1, 2),
('000131', 'Hakan Güler', CURDATE(), '08:03:00', 1, 2, 9, 1, 1, 2),
('004711', 'Tanımsız Personel', CURDATE(), '08:05:00', 1, 2, 5, 1, 1, 2),
('000122', 'Halil Özcan', CURDATE(), '08:06:00', 3, 2, 14, 2, 1, 2),
('900001', 'Hakan Öztürk', CURDATE(), '09:12:00', 1, 1, 1, 1, 1, 2);

-- Break tracking: one daily plan for production.
INSERT INTO mola_gunluk_planlar (id, Adi, GunDonum) VALUES (1, 'Üretim Molası', '05:00:00');
INSERT INTO mola_gunluk_mola (PlanID, Basla, Bitis) VALUES (1, '10:00:00', '10:15:00'), (1, '12:00:00', '12:45:00'),
  (1, '15:00:00', '15:15:00');
INSERT INTO mola_gunluk_plan_ayrintilar (PlanID, HesapTipi, Basla, Bitis, Sure, Adet) VALUES
(1, 0, '09:00:00', '17:00:00', NULL, 3),
(1, 1, '09:00:00', '17:00:00', '01:15:00', 0);
INSERT INTO mola_kapi_yetkileri (KapiID, TamYetkili, GrupID, GrupTipi) VALUES (1, 1, 1, 3), (2, 0, 1, 3), (3, 1, 1, 3);
INSERT INTO mola_planlari (GrupTipi, GrupID, Tarih, Pazartesi, Sali, Carsamba, Persembe, Cuma, Cumartesi, Pazar, HerZamanGec)
VALUES (3, 1, DATE_SUB(CURDATE(), INTERVAL 60 DAY), 1, 1, 1, 1, 1, 0, 0, 0);

-- A few users of the card and fingerprint terminals, copied from the personnel list.
INSERT INTO cihaz_personel (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim)
SELECT CAST(KartNo AS UNSIGNED), CAST(CAST(KartNo AS UNSIGNED) AS CHAR), CONCAT(Adi, ' ', Soyadi), 0, '0', 1, 0
FROM personel WHERE id <= 8;

-- Two card terminals whose stored records Harvester (or Warden's download) collects; they stand
-- at the main entrance, so their passes land in its door group. Both speak the terminals' own
-- protocol (7 over TCP, 8 over UDP).
INSERT INTO access_cihazlar (id, CihazNo, CihazNoSTR, Adi, CihazTipi, BaglantiTipi, MakineNo, IpAdres, IPPort,
  Parola, GirisCikisDurum, Durum, Secim, KapiGrupID, Yasakla, SiraNo, CihazID, Protokol) VALUES
(7, 7, '7', 'Personel Girişi Kart Okuyucu', 2, 1, 1, '127.0.0.1', 47007, '0', 0, 0, 1, 1, 0, 7, 7, 1),
(8, 8, '8', 'Personel Çıkışı Kart Okuyucu', 2, 1, 1, '127.0.0.1', 47008, '0', 0, 0, 1, 1, 0, 8, 8, 2);
INSERT INTO cihazlar (CihazNo, Adi) SELECT CihazNo, Adi FROM access_cihazlar WHERE CihazNo IN (7, 8);
