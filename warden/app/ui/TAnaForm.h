#pragma once
#include <QHash>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QToolBar;
class TGirisForm;

// Warden's main window: start-up settings, titles, the login, the start page and every command
// (navigation bar, menus, button bar), each checked against the login state's program permissions
// before its screen opens. Screens are found through the registry of EkranKayit.h.
class TAnaForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TAnaForm(QWidget* parent = nullptr);
    // The navigation bar's items carry their command name under this role.
    static constexpr int KomutRolu = Qt::UserRole + 1;

    // The login procedure: true when the dialog was accepted (whatever happened afterwards),
    // false when it was cancelled. A failed connection or user check ends the program.
    // A switch first closes every window opened under the login that ends (false, the login
    // unchanged, when one of them refuses to close).
    bool GirisFormunuGoster();
    // Runs a command by name (as the menus, buttons and navigation bar do).
    void komutCalistir(const QString& ad);
    void AnaSayfaGoster();

    QAction* komut(const QString& ad) const { return m_komutlar.value(ad); }
    QTreeWidget* navigasyon() const { return m_nav; }
    QTreeWidgetItem* navigasyonGrubu(const QString& baslik) const;
    QToolBar* butonCubugu() const { return m_butonlar; }
    QAction* exceldenAlButonu() const { return m_exceldenAl; }
    QLabel* panel(int n) const { return m_paneller.value(n - 1); } // 1..4
    QTextBrowser* anaSayfa() const { return m_anaSayfa; }
    bool programBitti() const { return m_programBitti; }

    // Replaceable for tests: how the login dialog is shown, how a help document is opened (false
    // when no program on this computer opens it), and whether the first showing runs the login.
    std::function<int(TGirisForm&)> girisFormuGoster;
    std::function<bool(const QString& yol)> belgeAc;
    bool gosterinceGiris = true;

signals:
    void programBittiSinyali();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormCreate();
    void komutlariOlustur();
    void menuleriOlustur();
    void navigasyonuOlustur();
    void butonlariOlustur();
    void digerKodBasliklariniUygula();
    void YardimAC();
    void HakkindaGoster();   // "Yardım → Hakkında"
    void programiBitir();
    bool pencereleriKapat();

    QHash<QString, QAction*> m_komutlar;
    QTreeWidget* m_nav = nullptr;
    QToolBar* m_butonlar = nullptr;
    QAction* m_exceldenAl = nullptr;
    QList<QLabel*> m_paneller;
    QTextBrowser* m_anaSayfa = nullptr;
    bool m_ilkGosterim = true;
    bool m_programBitti = false;
};
