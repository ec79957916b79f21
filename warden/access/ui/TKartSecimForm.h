#pragma once
#include <QDialog>
#include <optional>

class Db;
class GridFilterProxy;
class QLineEdit;
class QSqlQueryModel;
class QTableView;

// "Kart Seçimi": the free cards and the visit's own card, searched by number or id.
class TKartSecimForm : public QDialog {
    Q_OBJECT
public:
    TKartSecimForm(Db& db, const QString& hatirlananKart, QWidget* parent = nullptr);
    std::optional<QString> secilenKart() const { return m_secilen; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* arama() const { return m_arama; }
    void sec();        // "Seç" / double-click: the focused card
    void kapat();      // "Kapat" / Esc: no card

protected:
    void reject() override;

private:
    void filtrele();
    QString m_hatirlanan;
    QSqlQueryModel* m_model;
    GridFilterProxy* m_proxy;
    QTableView* m_grid;
    QLineEdit* m_arama;
    std::optional<QString> m_secilen;
};
