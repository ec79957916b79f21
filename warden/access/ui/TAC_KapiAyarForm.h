#pragma once
#include <QDialog>

class Db;
class DataGrid;
class LiveTableModel;
class QTableView;
class RecordNavigator;

// "Kapı Grupları": the door groups with their anti-passback flag and, with the occupancy
// control on, the occupancy flags (the screen then is 200 pixels wider).
class TAC_KapiAyarForm : public QDialog {
    Q_OBJECT
public:
    TAC_KapiAyarForm(Db& db, bool dolulukKontrol, QWidget* parent = nullptr);
    LiveTableModel* model() const { return m_model; }
    QTableView* grid() const;
    RecordNavigator* navigator() const { return m_nav; }

    static constexpr int TasarimGenisligi = 420;
    static constexpr int DolulukEkGenislik = 200;

protected:
    void done(int r) override;

private:
    LiveTableModel* m_model;
    DataGrid* m_grid;
    RecordNavigator* m_nav;
};
