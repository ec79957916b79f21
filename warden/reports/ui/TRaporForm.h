#pragma once
#include "RaporKatalogu.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <memory>

class QWebEngineView;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;
class QCheckBox;
class TIslemDurumForm;
class RaporOnizlemeForm;

// "Raporlar": the report catalogue on the left, the shown report on the right.
class TRaporForm : public QDialog {
    Q_OBJECT
public:
    explicit TRaporForm(QWidget* parent = nullptr);

    void RaporlariYukle();
    // Runs the report of a catalogue entry (selection dialog, computation, script).
    void RaporaTikla(const RaporOgesi& oge);
    void OzlukRaporuAc();
    // The shown document into the viewer (the personnel list report hands its HTML here); the
    // report's name is the title of its PDF and print job.
    void belgeGoster(const QString& html, const QString& baslik);

    // Save: filters 0 Excel, 1 Word, 2 HTML (the HTML text with the extension appended), 3 PDF,
    // 4 Excel workbook (.xlsx of the report's tables).
    bool raporuKaydet(const QString& ad, int filtre, QString* hata);
    void Onizleme();
    // The preview window of the shown report (Onizleme() opens it modally).
    std::unique_ptr<RaporOnizlemeForm> onizlemeFormu();
    void Kopyala();
    void EPostaGonder();

    QWebEngineView* goruntuleyici() const { return m_html; }
    QTreeWidget* katalog() const { return m_katalog; }
    const QList<RaporOgesi>& raporlar() const { return m_raporlar; }
    QPushButton* onizlemeButonu() const { return m_onizleme; }
    const QString& belge() const { return m_belge; }
    const QString& belgeBasligi() const { return m_baslik; }
    // The current personnel selection (cleared when shown, replaced by each run).
    QString secim;
    QDate baslangic, bitis;

protected:
    void showEvent(QShowEvent* e) override;

private:
    QTreeWidget* m_katalog;
    QWebEngineView* m_html;
    QPushButton *m_onizleme, *m_kaydet, *m_secimButonu;
    QCheckBox* m_tumPersonel;
    QList<RaporOgesi> m_raporlar;
    QString m_belge, m_baslik;
    bool m_raporVar = false;
};
