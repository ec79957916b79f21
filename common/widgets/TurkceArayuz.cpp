/*
 * Sets up the Turkish locale and Qt's translations for the application, and provides a Turkish
 * sort order built on one shared QCollator.
 */
#include "TurkceArayuz.h"

#include <QApplication>
#include <QCollator>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>

namespace TurkceArayuz {
namespace {
// Built once on first use; case-insensitive with numeric mode, so "a2" sorts before "a10".
const QCollator& turkce() {
    static const QCollator c = [] {
        QCollator k{QLocale(QLocale::Turkish, QLocale::Turkey)};
        k.setCaseSensitivity(Qt::CaseInsensitive);
        k.setNumericMode(true);
        return k;
    }();
    return c;
}
} // namespace

bool kur(QApplication& app) {
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The translator is owned by app; when loading fails it is deleted right away.
    auto* ceviri = new QTranslator(&app);
    if (!ceviri->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete ceviri;
        // Said once, at the start: the program works, only Qt's own buttons and dialogs stay English.
        qWarning("Qt'nin Türkçe çevirisi (qtbase_tr.qm) %s içinde bulunamadı: Qt'nin kendi düğme ve pencere metinleri "
                 "İngilizce görünecek (Debian paketi qt6-translations-l10n)",
                 qPrintable(QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
        return false;
    }
    app.installTranslator(ceviri);
    return true;
}

// Strings equal under the collator, for example differing only in case, fall back to plain QString
// order, so the ordering stays strict and repeatable.
bool once(const QString& a, const QString& b) {
    const int r = turkce().compare(a, b);
    return r != 0 ? r < 0 : a < b;
}

// stable_sort keeps the input order of strings that compare equal.
void sirala(QStringList& liste) { std::stable_sort(liste.begin(), liste.end(), once); }

} // namespace TurkceArayuz
