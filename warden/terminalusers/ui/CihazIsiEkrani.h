#pragma once
#include "CihazKullanicilari.h"

#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;
class QMenu;
class DataGrid;
class LiveTableModel;

// What the terminal user screens share: a progress window for a terminal job (the screen stays
// responsive while users go back and forth), the result of a job as one message, and the
// "Tümünü Seç / Tümünü Kaldır / Diğerlerini Seç" popup of their grids.
class CihazIsiIlerlemesi {
public:
    CihazIsiIlerlemesi(QWidget* parent, const QString& metin);
    ~CihazIsiIlerlemesi();
    CihazKullanicilari::Ilerleme geriCagirma();

private:
    std::unique_ptr<QProgressDialog> m_pencere;
};

namespace CihazIsiEkrani {
// Errors as one box naming every user that failed; otherwise the success text (when given).
void sonucuGoster(QWidget* parent, const CihazKullanicilari::Sonuc& s, const QString& basariMetni);
// The columns of a terminal user grid (the copy's captions, or the buffer window's).
void kullaniciSutunlari(DataGrid* grid, CihazKullanicilari::KullaniciTablosu tablo);
// The selection popup on the grid: the change goes to the table and the grid is re-read with
// the focus kept on the same row.
void secimMenusuKur(DataGrid* grid, LiveTableModel* model, const Db& db, CihazKullanicilari::KullaniciTablosu tablo);
} // namespace CihazIsiEkrani
