/*
 * Shared pieces of the terminal user screens: a modal progress window whose callback feeds the
 * Ilerleme parameter of the CihazKullanicilari jobs, one message that sums up a Sonuc, and the
 * grid setup of columns, choice delegates and the selection popup. The popup actions first post
 * pending grid edits, then change Secim in the table through secimDegistir, then reread the model,
 * so the grid shows the table's new state.
 */
#include "CihazIsiEkrani.h"

#include "CheckBoxDelegate.h"
#include "DataGrid.h"
#include "LookupDelegate.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"

#include <QApplication>
#include <QAction>
#include <QSqlError>
#include <QProgressDialog>
#include <QTableView>

CihazIsiIlerlemesi::CihazIsiIlerlemesi(QWidget* parent, const QString& metin)
    : m_pencere(std::make_unique<QProgressDialog>(metin, QString(), 0, 0, parent)) {
    m_pencere->setWindowTitle(QStringLiteral("İşlem Yapılıyor"));
    m_pencere->setWindowModality(Qt::WindowModal);
    // setValue(0) starts the count toward the 300 ms minimum duration, so shorter jobs never show
    // the window.
    m_pencere->setMinimumDuration(300);
    m_pencere->setValue(0);
}

CihazIsiIlerlemesi::~CihazIsiIlerlemesi() = default;

// The callback holds the raw dialog pointer, so it must not be called after this object is
// destroyed.
CihazKullanicilari::Ilerleme CihazIsiIlerlemesi::geriCagirma() {
    QProgressDialog* p = m_pencere.get();
    return [p](int yapilan, int toplam) {
        // A total of 0 keeps the busy indicator; once the job reports a total the bar becomes a
        // real range.
        if (p->maximum() != toplam) p->setMaximum(toplam);
        // The value is clamped to the total; while the total is unknown it wraps, for example 250
        // done shows as 50.
        p->setValue(toplam > 0 ? qMin(yapilan, toplam) : yapilan % 100);
        // Events are processed on every callback so the window paints and the screen stays
        // responsive during the job.
        QApplication::processEvents();
    };
}

namespace CihazIsiEkrani {

void sonucuGoster(QWidget* parent, const CihazKullanicilari::Sonuc& s, const QString& basariMetni) {
    if (!s.basarili()) {
        // With some users done the box gives their count before the failed lines; with none it
        // only says the job could not be completed.
        QString metin = s.tamam > 0 ? QStringLiteral("%1 kullanıcı için işlem tamamlandı; şu kullanıcılarda hata var:\n\n").arg(s.tamam)
                                    : QStringLiteral("İşlem tamamlanamadı:\n\n");
        MessageBoxes::showError(parent, metin + s.hatalar.join(QLatin1Char('\n')));
        return;
    }
    // The success text takes tamam as %1, so "%1 personel cihaza gönderildi." with tamam 1 reads
    // "1 personel cihaza gönderildi."; an empty text shows nothing.
    if (!basariMetni.isEmpty()) MessageBoxes::information(parent, QStringLiteral("Bilgi"), basariMetni.arg(s.tamam));
}

void kullaniciSutunlari(DataGrid* grid, CihazKullanicilari::KullaniciTablosu tablo) {
    if (tablo == CihazKullanicilari::KullaniciTablosu::Kopya)
        grid->setColumns({{"PersonelNo", QStringLiteral("Per.No"), 80},
                          {"KartNo", QStringLiteral(" Kart No"), 100},
                          {"isim", QStringLiteral(" İsim"), 200},
                          {"Yetki", QStringLiteral(" Yetki"), 130},
                          {"Sifre", QStringLiteral(" Şifre"), 70},
                          {"IzinDurum", QStringLiteral(" İzin Durumu"), 90},
                          {"Secim", QStringLiteral("Seçim"), 50}});
    else
        grid->setColumns({{"PersonelNo", QStringLiteral("Personel No"), 90},
                          {"KartNo", QStringLiteral("Kart No"), 100},
                          {"isim", QStringLiteral("Personel Adı"), 200},
                          {"Yetki", QStringLiteral("Yetki"), 120},
                          {"Sifre", QStringLiteral("Şifre"), 70},
                          {"IzinDurum", QStringLiteral("İzin durumu"), 90},
                          {"Secim", QStringLiteral("Seçim"), 50}});
    QList<QPair<int, QString>> yetkiler;
    // The privilege column keeps the integer 0..3 and shows the names from yetkiAdi.
    for (int y = 0; y <= 3; ++y) yetkiler.append({y, CihazKullanicilari::yetkiAdi(y)});
    grid->setFieldDelegate("Yetki", LookupDelegate::fixedChoices(grid, yetkiler));
    grid->setFieldDelegate("IzinDurum", LookupDelegate::fixedChoices(grid, QList<QPair<int, QString>>{
        {0, QStringLiteral("İzinsiz")}, {1, QStringLiteral("İzinli")}}));
    grid->setFieldDelegate("Secim", new CheckBoxDelegate(grid));
}

void secimMenusuKur(DataGrid* grid, LiveTableModel* model, const Db& db, CihazKullanicilari::KullaniciTablosu tablo) {
    using CihazKullanicilari::SecimIslemi;
    const QList<QPair<QString, SecimIslemi>> girdiler = {{QStringLiteral("Tümünü Seç"), SecimIslemi::TumunuSec},
                                                         {QStringLiteral("Tümünü Kaldır"), SecimIslemi::TumunuKaldir},
                                                         {QStringLiteral("Diğerlerini Seç"), SecimIslemi::DigerleriniSec}};
    for (const auto& [metin, islem] : girdiler) {
        auto* a = new QAction(metin, grid);
        // islem is copied by an init-capture because a structured binding cannot be captured
        // directly before C++20; db is captured by reference and must outlive the grid.
        QObject::connect(a, &QAction::triggered, grid, [grid, model, &db, tablo, islem = islem] {
            // Pending edits are posted first, so the reread does not drop them; if posting fails
            // nothing in the table changes.
            if (!model->post()) {
                MessageBoxes::showError(grid, model->lastError().text());
                return;
            }
            QString hata;
            // The focus is restored by row index, not by key, after the reread, which runs even
            // when the change failed.
            const int satir = grid->currentRow();
            if (!CihazKullanicilari::secimDegistir(db, tablo, islem, &hata)) MessageBoxes::showError(grid, hata);
            model->reread(grid);
            grid->setCurrentRow(satir);
        });
        grid->addContextAction(a);
    }
}

} // namespace CihazIsiEkrani
