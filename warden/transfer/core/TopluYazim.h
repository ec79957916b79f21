#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>

class Db;

// Multi-row statements with bound values, cut into pieces that stay well below the server's
// placeholder limit.
namespace TopluYazim {

// "insert into TABLE (cols) values (?,..),(?,..)" for all rows (each row one value per column).
bool ekle(const Db& db, const QString& tabloVeKolonlar, int kolonSayisi, const QList<QVariantList>& satirlar,
          QString* hata);
// "PREFIX (?,?,...)SUFFIX" for the ids, e.g. "delete from access_transfer where id in".
bool idListesiyle(const Db& db, const QString& onEk, const QVariantList& idler, QString* hata,
                  const QString& sonEk = {});

} // namespace TopluYazim
