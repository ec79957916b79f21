#pragma once
#include "KartCihazAktarimi.h"

#include <QDialog>
#include <functional>
#include <memory>

class CardTerminal;
class DataGrid;
class Db;
class IsKilidi;
class LiveTableModel;
class RecordNavigator;

// "Personel Kayıtları": Warden's copy of the terminal users (cihaz_personel), editable; ticked
// users go to a terminal ("Cihazlara Gönder"), a terminal's users come into the buffer window
// ("Cihazdan Al"), "Personel Seçimi" ticks the users of chosen persons, "İsimleri Eşitle" takes
// the names from the personnel list.
class TCihazPersonelForm : public QDialog {
    Q_OBJECT
public:
    explicit TCihazPersonelForm(Db& db, QWidget* parent = nullptr);

    // The terminal picker; a test may answer it instead of a person.
    using CihazSecici = std::function<bool(const QString& dugmeBasligi, KartCihazi* cihaz)>;
    void setCihazSecici(CihazSecici secici) { m_secici = std::move(secici); }

    void cihazlaraGonder();   // "Cihazlara Gönder"
    void cihazdanAl();        // "Cihazdan Al"
    void personelSecimi();    // "Personel Seçimi"
    void isimleriEsitle();    // "İsimleri Eşitle"
    bool secimiUygula(const QString& kartNolari);   // "12,15,40" from the picker

    DataGrid* grid() const { return m_grid; }
    LiveTableModel* model() const { return m_model; }
    RecordNavigator* navigator() const { return m_nav; }

private:
    // The chosen terminal, connected; nullptr (with the message shown) when it could not be.
    // The chosen terminal, claimed (held by *kilit) and connected; nullptr after the message.
    std::unique_ptr<CardTerminal> bagliCihaz(const QString& dugmeBasligi, KartCihazi* cihaz,
                                             std::unique_ptr<IsKilidi>* kilit);
    bool kaydedilmemisleriYaz();
    void yenile();

    Db& m_db;
    LiveTableModel* m_model;
    DataGrid* m_grid;
    RecordNavigator* m_nav;
    CihazSecici m_secici;
};
