#pragma once
// Values bound to one run of a client-library statement, with the buffers they point into. For
// the files that call the library directly (they are compiled with its headers).
#include <QByteArray>
#include <QVariant>

#include <cstring>
#include <mysql.h>
#include <vector>

// Integers go as 64-bit numbers, null (an invalid or null QVariant) as NULL, anything else as its
// UTF-8 text.
class MysqlDegerleri {
public:
    MysqlDegerleri(const QVariant* degerler, qsizetype adet)
        : m_bind(size_t(adet)), m_sayilar(size_t(adet)), m_metinler(size_t(adet)) {
        if (adet) std::memset(m_bind.data(), 0, m_bind.size() * sizeof(MYSQL_BIND));
        for (size_t i = 0; i < size_t(adet); ++i) {
            const QVariant& v = degerler[i];
            MYSQL_BIND& x = m_bind[i];
            if (!v.isValid() || v.isNull()) {
                x.buffer_type = MYSQL_TYPE_NULL;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Bool:
                m_sayilar[i] = v.toLongLong();
                x.buffer_type = MYSQL_TYPE_LONGLONG;
                x.buffer = &m_sayilar[i];
                break;
            default:
                m_metinler[i] = v.toString().toUtf8();
                x.buffer_type = MYSQL_TYPE_STRING;
                x.buffer = m_metinler[i].data();
                x.buffer_length = static_cast<unsigned long>(m_metinler[i].size());
                break;
            }
        }
    }
    MysqlDegerleri(const MysqlDegerleri&) = delete;
    MysqlDegerleri& operator=(const MysqlDegerleri&) = delete;

    MYSQL_BIND* bind() { return m_bind.data(); }

private:
    std::vector<MYSQL_BIND> m_bind;
    std::vector<long long> m_sayilar;
    std::vector<QByteArray> m_metinler;
};
