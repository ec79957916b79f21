-- Tables of the shared time-attendance database (placeholder until the full schema lands).
CREATE TABLE IF NOT EXISTS genel_ayarlar (
  ID int(11) NOT NULL AUTO_INCREMENT,
  Alan varchar(50) DEFAULT NULL,
  DegerSTR varchar(255) DEFAULT NULL,
  DegerInt int(11) DEFAULT NULL,
  PRIMARY KEY (ID)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4;
CREATE TABLE IF NOT EXISTS personel (
  id int(11) unsigned NOT NULL AUTO_INCREMENT,
  KartNo varchar(20) DEFAULT NULL,
  PRIMARY KEY (id)
) ENGINE=MyISAM DEFAULT CHARSET=utf8mb4;
