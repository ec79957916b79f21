#include "CihazIsiEkrani.h"

#include "DataGrid.h"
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
    m_pencere->setMinimumDuration(300);
    m_pencere->setValue(0);
}

CihazIsiIlerlemesi::~CihazIsiIlerlemesi() = default;

CihazKullanicilari::Ilerleme CihazIsiIlerlemesi::geriCagirma() {
    QProgressDialog* p = m_pencere.get();
    return [p](int yapilan, int toplam) {
        if (p->maximum() != toplam) p->setMaximum(toplam);
        p->setValue(toplam > 0 ? qMin(yapilan, toplam) : yapilan % 100);
        QApplication::processEvents();
    };
}

namespace CihazIsiEkrani {

void sonucuGoster(QWidget* parent, const CihazKullanicilari::Sonuc& s, const QString& basariMetni) {
    if (!s.basarili()) {
        QString metin = s.tamam > 0 ? QStringLiteral("%1 kullanıcı için işlem tamamlandı; şu kullanıcılarda hata var:\n\n").arg(s.tamam)
                                    : QStringLiteral("İşlem tamamlanamadı:\n\n");
        MessageBoxes::showError(parent, metin + s.hatalar.join(QLatin1Char('\n')));
        return;
    }
    if (!basariMetni.isEmpty()) MessageBoxes::information(parent, QStringLiteral("Bilgi"), basariMetni.arg(s.tamam));
}

void secimMenusuKur(DataGrid* grid, LiveTableModel* model, const Db& db, CihazKullanicilari::KullaniciTablosu tablo) {
    using CihazKullanicilari::SecimIslemi;
    const QList<QPair<QString, SecimIslemi>> girdiler = {{QStringLiteral("Tümünü Seç"), SecimIslemi::TumunuSec},
                                                         {QStringLiteral("Tümünü Kaldır"), SecimIslemi::TumunuKaldir},
                                                         {QStringLiteral("Diğerlerini Seç"), SecimIslemi::DigerleriniSec}};
    for (const auto& [metin, islem] : girdiler) {
        auto* a = new QAction(metin, grid);
        QObject::connect(a, &QAction::triggered, grid, [grid, model, &db, tablo, islem = islem] {
            if (!model->post()) {
                MessageBoxes::showError(grid, model->lastError().text());
                return;
            }
            QString hata;
            const int satir = grid->currentRow();
            if (!CihazKullanicilari::secimDegistir(db, tablo, islem, &hata)) MessageBoxes::showError(grid, hata);
            model->reread(grid);
            grid->setCurrentRow(satir);
        });
        grid->addContextAction(a);
    }
}

} // namespace CihazIsiEkrani
