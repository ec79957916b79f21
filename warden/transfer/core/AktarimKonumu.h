#pragma once
#include <QByteArray>
#include <QString>
#include <QVariant>

// How far an import got with the transfer file, kept beside the file ("<file>.konum") so that an
// import killed half-way does not stage its lines again on the next run.
//
// The import reads the file's first bytes (`boyut` of them, with their SHA-256 `ozet`) and stages
// their lines statement by statement. Before a statement it records the lines it is about to add
// (`bekleyen`) and the highest staging id at that moment; after it, `alinan` moves on. A run that
// finds the same bytes still at the start of the file goes on from `alinan`; when a statement was
// in flight it looks for that statement's last row above the recorded id to decide whether the
// statement got in (one INSERT statement reaches the server whole or not at all). The record is
// written beside and renamed into place, so a kill leaves either the old or the new one.
struct AktarimKonumu {
    qint64 boyut = 0;
    QByteArray ozet;          // hex SHA-256 of the first `boyut` bytes
    int alinan = 0;           // lines staged for sure
    int bekleyen = 0;         // lines staged when the statement in flight got in (0: none)
    QVariant enBuyukId;       // highest access_transfer id before that statement
    bool yedeklendi = false;  // the lines are in the day's import backup

    static QString yol(const QString& aktarimDosyasi);
    static QByteArray ozetle(const QByteArray& bytes);
    // The record of that file, or a fresh one when none is readable.
    static AktarimKonumu oku(const QString& aktarimDosyasi);
    bool yaz(const QString& aktarimDosyasi, QString* hata) const;
    static bool sil(const QString& aktarimDosyasi, QString* hata);
    // True when the record is about these bytes (the start of the file as read now).
    bool ayni(const QByteArray& okunan) const;
};
