/*
 * Holds the panel's models and fills them from the service's connection. Name lists are read into
 * QSqlQueryModels, the log into PanelHareketModeli, and the terminal table into a lazily made
 * QSqlTableModel.
 */
#include "PanelVerileri.h"

#include "PanelHareketModeli.h"
#include "core/Db.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

namespace {
bool oku(QSqlQueryModel* m, const QString& sql, const QSqlDatabase& db, QString* hata) {
    m->setQuery(sql, db);
    if (m->lastError().isValid()) {
        if (hata) *hata = m->lastError().text();
        return false;
    }
    while (m->canFetchMore()) m->fetchMore();
    return true;
}
} // namespace

PanelVerileri::PanelVerileri(Db& db, QObject* parent)
    : QObject(parent), m_db(db), m_hareketler(new PanelHareketModeli(this)), m_cihazAdlari(new QSqlQueryModel(this)),
      m_kapiAdlari(new QSqlQueryModel(this)) {}

QSqlTableModel* PanelVerileri::cihazlar() {
    if (!m_cihazlar) {
        m_cihazlar = new QSqlTableModel(this, m_db.database());
        m_cihazlar->setEditStrategy(QSqlTableModel::OnFieldChange);
    }
    return m_cihazlar;
}

bool PanelVerileri::hareketleriOku(QString* hata) {
    const QSqlDatabase db = m_db.database();
    // The name lists are read first; a failure returns before the log query runs, leaving the log
    // model with its previous rows.
    if (!oku(m_cihazAdlari, QStringLiteral("select CihazNo, Adi from access_cihazlar"), db, hata) ||
        !oku(m_kapiAdlari, QStringLiteral("select id, KapiAdi from access_kapi_gruplari"), db, hata))
        return false;
    QSqlQuery q = m_db.query();
    // A forward-only query is enough because veritabanindan walks the result a single time.
    q.setForwardOnly(true);
    if (!m_db.exec(q, QStringLiteral("select * from access_hareket_logs order by tarih, saat, id"), {}, hata)) return false;
    m_hareketler->veritabanindan(q);
    return true;
}

bool PanelVerileri::cihazlariOku(QString* hata) {
    if (!oku(m_kapiAdlari, QStringLiteral("select id, KapiAdi from access_kapi_gruplari"), m_db.database(), hata))
        return false;
    cihazlar();
    // The table and sort are set only while the model has no table or no fields, so later calls
    // just run select again.
    if (m_cihazlar->tableName().isEmpty() || m_cihazlar->record().isEmpty()) {
        m_cihazlar->setTable(QStringLiteral("access_cihazlar"));
        m_cihazlar->setSort(m_cihazlar->fieldIndex(QStringLiteral("CihazNo")), Qt::AscendingOrder);
    }
    if (!m_cihazlar->select()) {
        if (hata) *hata = m_cihazlar->lastError().text();
        return false;
    }
    return true;
}
