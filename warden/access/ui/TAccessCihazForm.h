#pragma once
#include <QDialog>

class Db;
class GridFilterProxy;
class KuralliTablo;
class LiveTableModel;
class QMenu;
class QPushButton;
class QTableView;
class RecordNavigator;

// "Rovere Zavidad Cihaz Tanımları": the access terminals, each with its door group, direction,
// address and activity. With relay type 3 or 4 the grid has the ban menu (and otherwise no context
// menu at all). A terminal number used by another row is refused.
class TAccessCihazForm : public QDialog {
    Q_OBJECT
public:
    TAccessCihazForm(Db& db, int tetikTipi, bool dolulukKontrol, QWidget* parent = nullptr);
    KuralliTablo* model() const { return m_model; }
    LiveTableModel* kapiModel() const { return m_kapilar; }
    QTableView* grid() const { return m_grid; }
    RecordNavigator* navigator() const { return m_nav; }
    QMenu* yasakMenusu() const { return m_menu; }   // nullptr without the ban menu
    QPushButton* kapiGruplariButonu() const { return m_kapiButon; }

    void cihaziYasakla();
    void tumCihazlariYasakla();
    // "Kapı Grupları": the door group screen, modal; the door group choices read it afresh.
    void kapiGruplariniAc();

protected:
    void done(int r) override;

private:
    Db& m_db;
    bool m_doluluk;
    KuralliTablo* m_model;
    LiveTableModel* m_kapilar;
    QTableView* m_grid;
    RecordNavigator* m_nav;
    QMenu* m_menu = nullptr;
    QPushButton* m_kapiButon;
};
