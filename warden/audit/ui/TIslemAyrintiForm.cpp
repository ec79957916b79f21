/*
 * Builds a read-only dialog for one audit row: a label form of the row's facts, then a
 * three-column table of each field's old and new value, decoded from the row's stored field JSON.
 * Everything is built in the constructor, and alanlar() exposes the table.
 */
#include "TIslemAyrintiForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TIslemAyrintiForm::TIslemAyrintiForm(const IslemKayitlari::Satir& s, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("İşlem Ayrıntısı"));
    setObjectName(QStringLiteral("TIslemAyrintiForm"));
    auto* bilgi = new QFormLayout;
    // An empty value adds no row, so a row without a table or person shows no blank "Tablo :" or
    // "Personel :" line; the labels are selectable so values can be copied.
    const auto satir = [&](const char* baslik, const QString& deger) {
        if (deger.isEmpty()) return;
        auto* l = new QLabel(deger, this);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
        bilgi->addRow(QString::fromUtf8(baslik), l);
    };
    satir("Zaman :", s.zaman.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    satir("Kullanıcı :", s.kullanici);
    // The program is added in parentheses only when known, e.g. "PC01 (yedek)"; without one only
    // the computer name shows.
    satir("Bilgisayar :", s.bilgisayar + (s.program.isEmpty() ? QString() : QStringLiteral(" (") + s.program + QLatin1Char(')')));
    satir("İşlem :", s.islem);
    // With no table the whole line is dropped; otherwise the display title comes first and the raw
    // table name follows in parentheses.
    satir("Tablo :", s.tablo.isEmpty() ? QString() : s.tabloBasligi + QStringLiteral(" (") + s.tablo + QLatin1Char(')'));
    satir("Kayıt :", s.satirId);
    // Same rule as the list: the person's name while still on file, "42 (silinmiş)" for a positive
    // kept number, and no line when no person was involved.
    satir("Personel :", !s.kisi.isEmpty() ? s.kisi : s.personelId > 0 ? QStringLiteral("%1 (silinmiş)").arg(s.personelId) : QString());
    satir("Açıklama :", s.aciklama);

    // The table and operation go along with the JSON so the decoder can choose field titles; an
    // empty result gives a table with no rows.
    const QList<IslemKayitlari::AlanDegeri> alanlar = IslemKayitlari::alanDegerleri(s.alanlarJson, s.tablo, s.islem);
    // The row count is fixed from the decoded list up front so setItem can fill each cell by
    // index.
    m_alanlar = new QTableWidget(int(alanlar.size()), 3, this);
    m_alanlar->setObjectName(QStringLiteral("Alanlar"));
    m_alanlar->setHorizontalHeaderLabels({QStringLiteral("Alan"), QStringLiteral("Eski Değer"), QStringLiteral("Yeni Değer")});
    m_alanlar->verticalHeader()->hide();
    m_alanlar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_alanlar->setWordWrap(true);
    m_alanlar->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_alanlar->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_alanlar->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    for (int i = 0; i < alanlar.size(); ++i) {
        const IslemKayitlari::AlanDegeri& a = alanlar[i];
        auto* ad = new QTableWidgetItem(a.baslik);
        ad->setToolTip(a.alan);   // the column's own name, for whoever compares with the database
        m_alanlar->setItem(i, 0, ad);
        m_alanlar->setItem(i, 1, new QTableWidgetItem(a.eski));
        m_alanlar->setItem(i, 2, new QTableWidgetItem(a.yeni));
    }
    // Row heights follow the wrapped values once the columns have their widths.
    QTimer::singleShot(0, m_alanlar, [t = m_alanlar] { t->resizeRowsToContents(); });

    auto* dugmeler = new QDialogButtonBox(QDialogButtonBox::Close, this);
    dugmeler->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(bilgi);
    lay->addWidget(m_alanlar, 1);
    lay->addWidget(dugmeler);
    resize(760, 480);
}
