#pragma once
#include <QDialog>

class QProgressBar;
class QPushButton;

// "İşlem Yapılıyor": the progress window of a running report, with its "İptal".
class TIslemDurumForm : public QDialog {
    Q_OBJECT
public:
    explicit TIslemDurumForm(QWidget* parent = nullptr);
    QProgressBar* Durum_Bar() const { return m_bar; }
    QPushButton* iptalButonu() const { return m_iptal; }
    bool raporIcin = false;   // opened for a report: "İptal" cancels the script
    void konumAyarla(int deger);

signals:
    void iptalIstendi();

private:
    QProgressBar* m_bar;
    QPushButton* m_iptal;
};
