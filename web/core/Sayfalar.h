#pragma once
#include "HareketKisi.h"
#include "Iceridekiler.h"

#include <QDateTime>
#include <QList>
#include <QString>

// The HTML of the web view's pages: one frame (navigation, user, logout) around each page's
// content, and each content on its own, which the pages' script fetches again to refresh it.
// Every value is escaped here; the pages carry no inline script or style.
namespace Sayfalar {

enum class Sekme { Iceridekiler, Hareketler, Kapilar };

QByteArray cerceve(const QString& baslik, Sekme sekme, const QString& kullanici, const QString& ust,
                   const QString& icerik);
QByteArray giris(const QString& kullanici, const QString& hata);
QByteArray bilgi(const QString& baslik, const QString& metin, bool girisBaglantisi);

// İçeridekiler: the area and name filters (kept outside the refreshed part).
QString iceridekilerSuzgeci(const QList<QPair<int, QString>>& alanlar, int bolge, const QString& ad);
QString iceridekilerIcerik(const QList<Iceridekiler::Kisi>& liste, const QList<QPair<int, QString>>& alanlar,
                           int bolge, const QString& ad, const QDateTime& simdi);

QString hareketlerIcerik(const QList<HareketLogSatiri>& satirlar, const QDateTime& simdi);

struct Terminal {
    int no = 0;
    QString adi, kapiAdi;
    int durum = 0;              // access_cihazlar.Durum
};
struct Panel {
    QString bilgisayar, panel;
    QDateTime guncelleme;
    qint64 sessizlik = 0;       // seconds since the last report, by the server's clock
    bool cevrimdisiKarar = false, cevrimdisi = false;
    int goruntuYasi = -1;       // seconds; -1: no snapshot
    int bekleyen = 0;
};
QString kapilarIcerik(const QList<Terminal>& terminaller, const QList<Panel>& paneller, bool panelTablosuVar,
                      const QDateTime& simdi);

} // namespace Sayfalar
