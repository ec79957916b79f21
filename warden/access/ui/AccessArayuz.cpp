/*
 * Shared helpers for the access screens, built on Qt's SQL models and item views. CanliTablo is a
 * table model that fills a new row from the server's column defaults and a screen's fixed values,
 * runs an optional rule before each insert or update, and can sort by a free ORDER BY text. The
 * grid helpers set up a QTableView and find columns by field name through any chain of proxies
 * with kolonNo, and odakKoru keeps the current row across a re-read. The delegates format time,
 * date and date-time cells. SatirBaglayici shows one model row in plain editors and writes edits
 * back, with m_yukleniyor keeping its own writes from echoing.
 */
#include "AccessArayuz.h"

#include "Db.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSqlError>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <memory>

namespace {
// The minimum of every bosOlabilenTarih editor. That editor shows it blank, and the QDateEdit
// binding stores it as NULL.
const QDate kBosTarih(1900, 1, 1);

// Accepts a QTime, the time part of a QDateTime, or text whose first eight characters are
// HH:mm:ss, e.g. "09:00:00.000" gives 09:00. Null or unparsable input gives an invalid QTime.
QTime saatDegeri(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
    return QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
}
} // namespace

// ------------------------------------------------------------------------------------------------

namespace {
// Column defaults as the server reports them: quoted texts, plain numbers, NULL or expressions.
QHash<QString, QVariant> sutunVarsayilanlari(Db& db, const QString& tablo) {
    QHash<QString, QVariant> d;
    QSqlQuery q = db.query();
    // Reads the defaults from information_schema for the current database. If the query fails, the
    // hash comes back empty and new rows get no defaults.
    if (!db.exec(q, QStringLiteral("select COLUMN_NAME, COLUMN_DEFAULT from information_schema.COLUMNS "
                                   "where TABLE_SCHEMA=database() and TABLE_NAME=?"),
                 {tablo}))
        return d;
    while (q.next()) {
        if (q.value(1).isNull()) continue;
        QString v = q.value(1).toString();
        // Literal NULL and expressions with parentheses, such as current_timestamp(), are skipped
        // because they are not values a new row could carry.
        if (v.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0 || v.contains(QLatin1Char('('))) continue;
        // A quoted text loses its outer quotes and doubled quotes become single, e.g. 'a''b' gives
        // a'b.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        if (v.startsWith(QStringLiteral("0000-00-00"))) continue;   // left to the server
        // Stored under the lower-case name so primeInsert can look fields up regardless of case.
        d.insert(q.value(0).toString().toLower(), v);
    }
    return d;
}
} // namespace

CanliTablo::CanliTablo(Db& db, const QString& tablo, QObject* parent) : QSqlTableModel(parent, db.database()) {
    setTable(tablo);
    // Edits are written when the current row changes, not per cell.
    setEditStrategy(QSqlTableModel::OnRowChange);
    m_varsayilan = sutunVarsayilanlari(db, tablo);
    connect(this, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord& r) {
        bool yazilacak = false;
        // Marking the field generated makes QSqlTableModel include it in the INSERT. yazilacak
        // records that at least one column will be written.
        auto ata = [&](int k, const QVariant& v) {
            r.setValue(k, v);
            r.setGenerated(k, true);
            yazilacak = true;
        };
        // The first field of the primary index, or "id" when the table reports no primary key.
        const QString anahtar = primaryKey().count() > 0 ? primaryKey().fieldName(0) : QStringLiteral("id");
        for (int k = 0; k < r.count(); ++k) {
            const QString ad = r.fieldName(k);
            // The key gets no default, so the server numbers it.
            if (ad.compare(anahtar, Qt::CaseInsensitive) == 0) continue;
            const auto v = m_varsayilan.constFind(ad.toLower());
            if (v != m_varsayilan.constEnd()) ata(k, *v);
        }
        // Fixed values are applied after the defaults and so override them, e.g. a detail grid's
        // master id.
        for (auto it = m_sabit.cbegin(); it != m_sabit.cend(); ++it) {
            const int k = r.indexOf(it.key());
            if (k >= 0) ata(k, it.value());
        }
        // A table whose every column defaults to NULL: the key alone makes the insert.
        const int i = r.indexOf(anahtar);
        // When no other column would be written, the key is written with m_sabit's value, which is
        // a null QVariant unless a fixed key was given, so the INSERT names at least one column. A
        // fixed key is always applied here as well.
        if (i >= 0 && (!yazilacak || m_sabit.contains(anahtar))) {
            r.setValue(i, m_sabit.value(anahtar));
            r.setGenerated(i, true);
        }
    });
}

bool CanliTablo::ac(QWidget* ekran) {
    // select() re-reads the whole table. On failure its error text goes to hataYoksa.
    return hataYoksa(ekran, select(), lastError().text());
}

// True means refused. The refusal text becomes lastError so the caller can show it. With no rule,
// or an empty answer, the row is written.
bool CanliTablo::reddet(const QSqlRecord& satir, bool yeni) {
    if (!m_dogrulayici) return false;
    const QString red = m_dogrulayici(satir, yeni);
    if (red.isEmpty()) return false;
    setLastError(QSqlError(red, QString(), QSqlError::StatementError));
    return true;
}

bool CanliTablo::insertRowIntoTable(const QSqlRecord& values) {
    // A refused row never reaches the base insert, so nothing is sent to the server.
    return !reddet(values, true) && QSqlTableModel::insertRowIntoTable(values);
}

bool CanliTablo::updateRowInTable(int row, const QSqlRecord& values) {
    if (m_dogrulayici) {
        // The rule sees the whole row as it will be, not only the changed fields.
        QSqlRecord tam = record(row);
        // Only generated fields carry changes, e.g. when only Saat was edited, the rule still sees
        // every other column of the row.
        for (int k = 0; k < values.count(); ++k)
            if (values.isGenerated(k)) tam.setValue(values.fieldName(k), values.value(k));
        if (reddet(tam, false)) return false;
    }
    return QSqlTableModel::updateRowInTable(row, values);
}

QString CanliTablo::orderByClause() const {
    // With no text set, the base class builds the order from setSort.
    return m_siralama.isEmpty() ? QSqlTableModel::orderByClause() : QStringLiteral("ORDER BY ") + m_siralama;
}

QVariant CanliTablo::deger(int satir, const QString& alan) const {
    const int k = fieldIndex(alan);
    // Returns a null QVariant for a row out of range or an unknown field. The value is the raw
    // EditRole, not the shown text.
    if (satir < 0 || satir >= rowCount() || k < 0) return {};
    return data(index(satir, k), Qt::EditRole);
}

int CanliTablo::satirBul(const QString& alan, const QVariant& d) const {
    const int k = fieldIndex(alan);
    if (k < 0) return -1;
    for (int r = 0; r < rowCount(); ++r)
        if (data(index(r, k), Qt::EditRole).toString() == d.toString()) return r;
    return -1;
}

QString CanliTablo::alanAdi(int kolon) const {
    return record().fieldName(kolon);
}

void odakKoru(QTableView* grid, CanliTablo* model) {
    // Shared pointers let both lambdas share the remembered row and key after odakKoru returns.
    // The grid is the context, so the connections end when the grid is destroyed.
    auto anahtar = std::make_shared<QVariant>();
    auto satir = std::make_shared<int>(-1);
    QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, grid, [grid, model, anahtar, satir] {
        *satir = gecerliSatir(grid);
        *anahtar = *satir >= 0 ? model->deger(*satir, QStringLiteral("id")) : QVariant();
    });
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, model, anahtar, satir] {
        // When nothing was current or the model is now empty, the focus is left as it is.
        if (*satir < 0 || model->rowCount() == 0) return;
        int r = anahtar->isNull() ? -1 : model->satirBul(QStringLiteral("id"), *anahtar);
        // If the id is gone or was null, the old position is used, clamped to the new size, e.g.
        // row 7 of 5 rows becomes row 4.
        if (r < 0) r = qBound(0, *satir, model->rowCount() - 1);
        int c = 0;
        while (c < model->columnCount() && grid->isColumnHidden(c)) ++c;
        QModelIndex i = model->index(r, c);
        // The index is found on the source model, so it is mapped once through a proxy set on the
        // grid.
        if (auto* p = qobject_cast<QAbstractProxyModel*>(grid->model())) i = p->mapFromSource(i);
        if (i.isValid()) grid->setCurrentIndex(i);
    });
}

void delegeAta(QTableView* grid, const char* alan, QAbstractItemDelegate* delege) {
    const int k = kolonNo(grid->model(), QString::fromLatin1(alan));
    // A field the model does not have gets no delegate and no error.
    if (k >= 0) grid->setItemDelegateForColumn(k, delege);
}

QTableView* yeniGrid(QWidget* parent, QAbstractItemModel* model, const QList<Kolon>& kolonlar, bool saltOkunur) {
    auto* g = new QTableView(parent);
    gridHazirla(g, saltOkunur);
    // The model is set before kolonlariAyarla because hiding and moving columns needs a header
    // that already knows the model's columns.
    g->setModel(model);
    kolonlariAyarla(g, model, kolonlar);
    return g;
}

QWidget* gridPaneli(QWidget* parent, QWidget* navigator, QTableView* grid) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(navigator);
    l->addWidget(grid);
    return w;
}

void ilkSatiraGit(QTableView* grid) {
    QAbstractItemModel* m = grid->model();
    if (!m || m->rowCount() == 0) return;
    int c = 0;
    while (c < m->columnCount() && grid->isColumnHidden(c)) ++c;
    // Uses the grid's own model, so this is the first row as shown, after any filter. The column
    // is the first one not hidden.
    grid->setCurrentIndex(m->index(0, c));
}

int gecerliSatir(QTableView* grid) {
    QModelIndex i = grid->currentIndex();
    if (!i.isValid()) return -1;
    // A proxy's row is mapped to the source row, which is what CanliTablo::deger expects.
    if (auto* p = qobject_cast<QAbstractProxyModel*>(grid->model())) i = p->mapToSource(i);
    return i.row();
}

// ------------------------------------------------------------------------------------------------

void gridHazirla(QTableView* grid, bool saltOkunur) {
    // Whole rows, one at a time. A read-only grid gets no edit triggers at all.
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(saltOkunur ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
}

int kolonNo(QAbstractItemModel* model, const QString& alan) {
    QAbstractItemModel* m = model;
    while (auto* p = qobject_cast<QAbstractProxyModel*>(m)) m = p->sourceModel();
    if (auto* sql = qobject_cast<QSqlQueryModel*>(m)) return sql->record().indexOf(alan);
    return -1;
}

void kolonlariAyarla(QTableView* grid, QAbstractItemModel* model, const QList<Kolon>& kolonlar) {
    QHeaderView* h = grid->horizontalHeader();
    // Every column is hidden first, so only the listed fields remain visible.
    for (int c = 0; c < model->columnCount(); ++c) grid->setColumnHidden(c, true);
    int hedef = 0;
    for (const Kolon& k : kolonlar) {
        const int c = kolonNo(model, QString::fromLatin1(k.alan));
        if (c < 0) continue;
        model->setHeaderData(c, Qt::Horizontal, k.baslik);
        grid->setColumnHidden(c, false);
        // Each found field moves to the next visual position. A missing field is skipped and takes
        // no position, e.g. listing A, X, B where X is absent puts A at 0 and B at 1.
        h->moveSection(h->visualIndex(c), hedef++);
        if (k.genislik > 0) grid->setColumnWidth(c, k.genislik);
    }
}

LookupDelegate* kodDelegesi(QObject* parent, const KodMetinleri& metinler) {
    auto* d = new LookupDelegate(parent);
    QList<LookupDelegate::Choice> secenekler;
    // In each pair, first is the stored code and second is its text.
    for (const auto& p : metinler) secenekler << LookupDelegate::Choice(p.first, p.second);
    d->setChoices(secenekler);
    return d;
}

LookupDelegate* aramaDelegesi(QObject* parent, QAbstractItemModel* kaynak, const QString& idAlan,
                              const QString& adAlan) {
    auto* d = new LookupDelegate(parent);
    d->setSource(kaynak, kolonNo(kaynak, idAlan), kolonNo(kaynak, adAlan));
    return d;
}

QString SaatDelegesi::displayText(const QVariant& value, const QLocale&) const {
    const QTime t = saatDegeri(value);
    // A null or unreadable value shows an empty cell rather than 00:00.
    return t.isValid() ? t.toString(m_saniye ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm")) : QString();
}

QWidget* SaatDelegesi::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    auto* e = new QTimeEdit(parent);
    e->setDisplayFormat(m_saniye ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
    return e;
}

void SaatDelegesi::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QTime t = saatDegeri(index.data(Qt::EditRole));
    // A null time opens the editor at 00:00.
    static_cast<QTimeEdit*>(editor)->setTime(t.isValid() ? t : QTime(0, 0));
}

void SaatDelegesi::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // Always written as HH:mm:ss text, so without seconds the stored seconds become 00.
    model->setData(index, static_cast<QTimeEdit*>(editor)->time().toString(QStringLiteral("HH:mm:ss")), Qt::EditRole);
}

QString TarihDelegesi::displayText(const QVariant& value, const QLocale&) const {
    const QDate d = value.toDate();
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString TarihSaatDelegesi::displayText(const QVariant& value, const QLocale&) const {
    const QDateTime t = value.toDateTime();
    return t.isValid() ? t.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

void filtreUygula(GridFilterProxy* proxy, const GridFiltresi& filtre) {
    QList<FilterGroup> gruplar;
    for (const FiltreGrubu& g : filtre.gruplar) {
        FilterGroup fg;
        for (const FiltreKosulu& k : g) {
            FilterCondition c;
            // The field is turned into the proxy's column, and each operator is mapped to its
            // GridFilterProxy counterpart.
            c.column = proxy->columnOf(k.alan);
            c.value = k.deger;
            switch (k.islem) {
            case FiltreKosulu::Esit: c.op = FilterCondition::Equal; break;
            case FiltreKosulu::BuyukEsit: c.op = FilterCondition::GreaterOrEqual; break;
            case FiltreKosulu::KucukEsit: c.op = FilterCondition::LessOrEqual; break;
            case FiltreKosulu::Benzer: c.op = FilterCondition::Like; break;
            }
            fg << c;
        }
        gruplar << fg;
    }
    proxy->setGroups(gruplar);
    // The groups are replaced first and then the filter is switched on or off.
    proxy->setActive(filtre.etkin);
}

bool hataYoksa(QWidget* ekran, bool ok, const QString& hata) {
    if (!ok) MessageBoxes::showError(ekran, hata);
    return ok;
}

// ------------------------------------------------------------------------------------------------

SatirBaglayici::SatirBaglayici(QAbstractItemModel* model, QObject* parent) : QObject(parent), m_model(model) {
    connect(model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        // A change that covers the bound row re-shows the editors, except one caused by yaz
        // itself, so typing is not interrupted.
        if (m_satir >= a.row() && m_satir <= b.row() && !m_yukleniyor) satiraGit(m_satir);
    });
    // After a re-read the same position is kept if it still exists. Otherwise -1 empties and
    // disables the editors.
    connect(model, &QAbstractItemModel::modelReset, this, [this] { satiraGit(m_satir < m_model->rowCount() ? m_satir : -1); });
}

void SatirBaglayici::yaz(const QString& alan, const QVariant& deger) {
    // Nothing is written while satiraGit is filling the editors, without a row, or while
    // read-only.
    if (m_yukleniyor || m_satir < 0 || m_saltOkunur) return;
    const int k = kolonNo(m_model, alan);
    if (k < 0) return;
    const QModelIndex i = m_model->index(m_satir, k);
    // The nullness check makes NULL and an empty value count as different, so such a change is
    // still written.
    if (i.data(Qt::EditRole) == deger && i.data(Qt::EditRole).isNull() == deger.isNull()) return;
    m_yukleniyor = true;
    // m_yukleniyor is set around setData so the dataChanged it raises does not re-show the
    // editors. degisti is emitted only after a real write.
    m_model->setData(i, deger, Qt::EditRole);
    m_yukleniyor = false;
    emit degisti();
}

void SatirBaglayici::bagla(QLineEdit* e, const QString& alan) {
    m_baglar << Bag{e, alan, [e](const QVariant& v) { e->setText(v.toString()); }};
    // textEdited fires only for user typing, not for setText, so showing a row never writes it
    // back.
    connect(e, &QLineEdit::textEdited, this, [this, alan](const QString& t) { yaz(alan, t); });
}

void SatirBaglayici::bagla(QPlainTextEdit* e, const QString& alan) {
    m_baglar << Bag{e, alan, [e](const QVariant& v) {
                        // A QByteArray value is read as UTF-8 text.
                        const QString t = v.metaType().id() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray())
                                                                                       : v.toString();
                        // The text is replaced only when it differs, so re-showing the same value
                        // does not reset the cursor.
                        if (e->toPlainText() != t) e->setPlainText(t);
                    }};
    connect(e, &QPlainTextEdit::textChanged, this, [this, e, alan] { yaz(alan, e->toPlainText()); });
}

void SatirBaglayici::bagla(QCheckBox* e, const QString& alan) {
    // Only 1 checks the box. Any other value, NULL included, shows it unchecked, and toggling
    // writes 1 or 0.
    m_baglar << Bag{e, alan, [e](const QVariant& v) { e->setChecked(v.toInt() == 1); }};
    connect(e, &QCheckBox::toggled, this, [this, alan](bool on) { yaz(alan, on ? 1 : 0); });
}

void SatirBaglayici::bagla(QComboBox* e, const QString& alan) {
    m_baglar << Bag{e, alan, [e](const QVariant& v) {
                        int i = -1;
                        for (int k = 0; k < e->count(); ++k)
                            if (!v.isNull() && e->itemData(k).isValid() && e->itemData(k).toString() == v.toString())
                                i = k;
                        // NULL selects the item with no data, such as secimDoldur's empty entry.
                        // With no match the index is -1, showing nothing.
                        if (i < 0 && v.isNull()) i = e->findData(QVariant());
                        e->setCurrentIndex(i);
                    }};
    // activated fires only on a user pick, not on setCurrentIndex.
    connect(e, &QComboBox::activated, this, [this, e, alan](int i) { yaz(alan, e->itemData(i)); });
}

void SatirBaglayici::bagla(QSpinBox* e, const QString& alan) {
    m_baglar << Bag{e, alan, [e](const QVariant& v) { e->setValue(v.toInt()); }};
    connect(e, &QSpinBox::valueChanged, this, [this, alan](int v) { yaz(alan, v); });
}

void SatirBaglayici::bagla(QDateEdit* e, const QString& alan) {
    m_baglar << Bag{e, alan, [e](const QVariant& v) {
                        const QDate d = v.toDate();
                        // A null date, or one at the minimum, is shown as the minimum, which
                        // bosOlabilenTarih displays blank.
                        e->setDate(d.isValid() && d > e->minimumDate() ? d : e->minimumDate());
                    }};
    connect(e, &QDateEdit::dateChanged, this, [this, e, alan](const QDate& d) {
        // Going back to the minimum writes a null QDate, i.e. NULL.
        yaz(alan, d <= e->minimumDate() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(d));
    });
}

void SatirBaglayici::bagla(QTimeEdit* e, const QString& alan) {
    m_baglar << Bag{e, alan, [e](const QVariant& v) {
                        const QTime t = saatDegeri(v);
                        e->setTime(t.isValid() ? t : QTime(0, 0));
                    }};
    connect(e, &QTimeEdit::timeChanged, this,
            [this, alan](const QTime& t) { yaz(alan, t.toString(QStringLiteral("HH:mm:ss"))); });
}

void SatirBaglayici::satiraGit(int satir) {
    m_satir = satir;
    m_yukleniyor = true;
    for (const Bag& b : m_baglar) {
        // Editors already destroyed are skipped through the QPointer.
        if (!b.editor) continue;
        // Signals are blocked so that filling an editor does not reach yaz.
        const QSignalBlocker blok(b.editor);
        const int k = kolonNo(m_model, b.alan);
        // An out-of-range row or a field the model lacks leaves the editor disabled and showing a
        // null value.
        const bool var = satir >= 0 && satir < m_model->rowCount() && k >= 0;
        b.editor->setEnabled(var && !m_saltOkunur);
        b.goster(var ? m_model->index(satir, k).data(Qt::EditRole) : QVariant());
    }
    m_yukleniyor = false;
}

void SatirBaglayici::setSaltOkunur(bool salt) {
    if (m_saltOkunur == salt) return;
    m_saltOkunur = salt;
    // The current row is shown again so that the editors' enabled state follows the new setting.
    satiraGit(m_satir);
}

void secimDoldur(QComboBox* kutu, QAbstractItemModel* kaynak, const QString& idAlan, const QString& adAlan,
                 bool bosSecenek) {
    kutu->clear();
    // The empty entry has null data, which the combo box binding matches to a NULL value.
    if (bosSecenek) kutu->addItem(QString(), QVariant());
    const int ki = kolonNo(kaynak, idAlan), ka = kolonNo(kaynak, adAlan);
    for (int r = 0; r < kaynak->rowCount(); ++r)
        kutu->addItem(kaynak->index(r, ka).data().toString(), kaynak->index(r, ki).data(Qt::EditRole));
}

void secimDoldur(QComboBox* kutu, const KodMetinleri& metinler) {
    kutu->clear();
    // In each pair, the text is shown and the code is stored as item data.
    for (const auto& p : metinler) kutu->addItem(p.second, p.first);
}

QDateEdit* bosOlabilenTarih(QWidget* parent) {
    auto* e = new QDateEdit(parent);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumDate(kBosTarih);
    // The single-space special text makes the minimum date look empty. The editor starts there, so
    // a new editor shows blank.
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(kBosTarih);
    return e;
}
