#pragma once
#include <QDialog>
#include <QStringList>
#include <functional>

class Db;
class OtoYedekleme;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class YedeklemeMotoru;
struct GirisDurumu;

// "Veritabanı Yedekleme": the backup settings, manual backup and restore, the log of every
// backup (the automatic ones included). One instance lives for the whole run and keeps its log.
class TYedeklemeForm : public QDialog {
    Q_OBJECT
public:
    explicit TYedeklemeForm(Db& db, QWidget* parent = nullptr);
    ~TYedeklemeForm() override;

    // "Yedek Al" and "Yedekten Geri Yükle" follow the user's program permissions.
    void yetkileriUygula(const GirisDurumu& giris);
    // The automatic backup checks, started after every login.
    void otomatikYedeklemeyiBaslat();

    // The main window does not close under a running backup or restore (closing would kill the
    // tool): it asks, and closes once the operation has ended.
    void anaPencereyiKoru(QWidget* anaPencere);

    YedeklemeMotoru& motor() { return *m_motor; }
    OtoYedekleme& otoYedekleme() { return *m_oto; }

    // The file and folder dialogs (tests answer them without a window).
    std::function<QString(QWidget*, const QString& onerilen)> kaydetDialogu;
    std::function<QString(QWidget*, const QString& klasor)> acDialogu;
    std::function<QString(QWidget*, const QString& baslangic)> klasorDialogu;

    void YedekAlClick();
    void GeriYukleClick();
    void DegistirClick();

protected:
    bool eventFilter(QObject* nesne, QEvent* olay) override;

private:
    void otoYedekDegisti(bool acik);
    void mesgulDegisti(bool mesgul);
    void islemBitti(bool basarili, const QString& hataBasligi);
    QString klasor() const;

    Db& m_db;
    YedeklemeMotoru* m_motor;
    OtoYedekleme* m_oto;
    bool m_yedekIzni = false;
    bool m_geriYukleIzni = false;
    QStringList m_islemSatirlari;
    QWidget* m_anaPencere = nullptr;
    bool m_bitinceKapat = false;   // outcome lines of the running manual operation

    QCheckBox* m_otoYedek;
    QComboBox* m_periyot;
    QLabel* m_klasorEtiketi;
    QLineEdit* m_klasor;
    QPushButton* m_degistir;
    QPushButton* m_yedekAl;
    QPushButton* m_geriYukle;
    QProgressBar* m_ilerleme;
    QPlainTextEdit* m_log;
    QPushButton* m_kapat;
};
