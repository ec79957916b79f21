/*
 * Loads and stores the scheduled-task settings in the profile file, and keeps the SMTP password
 * out of that file whenever the keyring accepts it. oku and yaz open the file on each call and use
 * the same section and key names. tarihYaz and pdfEkiYaz each change a single key and leave the
 * rest alone, so a slot's last-fired date can be recorded the moment it fires. Dates are written
 * with two-digit fields and read leniently, so values edited by hand still parse.
 */
#include "OtoMailAyarlari.h"

#include "IniFile.h"
#include "Kasa.h"
#include "ProgramFolder.h"

namespace {
const QString kMail = QStringLiteral("Mail");
const QString kTransfer = QStringLiteral("Transfer");
const QString kPdfEki = QStringLiteral("PdfEki");
const QString kParolaAnahtari = QStringLiteral("SMTP_Password");

// The keyring entry name for the SMTP secret; parolaOku and parolaYaz must use the same name, or a
// stored password would not be found again.
QString kasaAnahtari() { return Kasa::anahtar(QStringLiteral("SMTP")); }
// Keys are built from the slot number as stored in the file: callers pass i+1, so array index 0
// maps to Zaman1 and Tarih1.
QString zamanAnahtari(int i) { return QStringLiteral("Zaman%1").arg(i); }
QString tarihAnahtari(int i) { return QStringLiteral("Tarih%1").arg(i); }
} // namespace

int OtoMailAyarlari::portNumarasi() const {
    bool ok = false;
    const int p = port.trimmed().toInt(&ok);
    // Surrounding blanks are ignored, so " 465 " gives 465, while "" or "smtp" gives 25 rather
    // than the 587 default of the text field.
    return ok ? p : 25;
}

OtoMailDosyasi::OtoMailDosyasi(QString yol)
    : m_yol(yol.isEmpty() ? ProgramFolder::file(QStringLiteral("Dosyalar/OtoMail.ini")) : std::move(yol)) {}

QString OtoMailDosyasi::tarihMetni(const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); }

QDate OtoMailDosyasi::tarihOku(const QString& metin) {
    // Single-letter fields accept one or two digits, so both the padded values tarihMetni writes
    // and unpadded hand edits are read; any other text gives an invalid date.
    return QDate::fromString(metin.trimmed(), QStringLiteral("d.M.yyyy"));
}

QString OtoMailDosyasi::parolaOku() const {
    QString parola;
    // The file value is used only when the keyring has no entry or cannot be reached.
    if (Kasa::oku(kasaAnahtari(), &parola)) return parola;
    return IniFile(m_yol).readString(kMail, kParolaAnahtari, QString());
}

bool OtoMailDosyasi::parolaYaz(const QString& parola) const {
    IniFile ini(m_yol);
    // After a successful keyring write the file value is blanked, so the secret never stays in
    // both places.
    if (Kasa::yaz(kasaAnahtari(), parola)) return ini.writeString(kMail, kParolaAnahtari, QString());
    // No keyring: the file holds the secret, so nobody else may read it.
    if (!parola.isEmpty() && !ini.restrictToOwner()) return false;
    return ini.writeString(kMail, kParolaAnahtari, parola);
}

OtoMailAyarlari OtoMailDosyasi::oku(const QDate& bugun) const {
    const IniFile ini(m_yol);
    OtoMailAyarlari a;
    a.otoRapor = ini.readBool(kMail, QStringLiteral("OtoRapor"), false);
    a.sunucu = ini.readString(kMail, QStringLiteral("SMTP_Server"), QString());
    a.kullanici = ini.readString(kMail, QStringLiteral("SMTP_User"), QString());
    a.parola = parolaOku();
    a.port = ini.readString(kMail, QStringLiteral("SMTP_Port"), QStringLiteral("587"));
    a.kimden = ini.readString(kMail, QStringLiteral("Kimden"), QString());
    a.ssl = ini.readBool(kMail, QStringLiteral("SSL_Durum"), false);
    a.baslik = ini.readString(kMail, QStringLiteral("Baslik"), QStringLiteral("Norvasta Rapor"));
    a.caDosyasi = ini.readString(kMail, QStringLiteral("CA_Dosyasi"), QString());

    a.otoTransfer = ini.readInt(kTransfer, QStringLiteral("OtoTransfer"), 0) != 0;
    a.aktarimPeriyot = ini.readInt(kTransfer, QStringLiteral("AktarimPeriyot"), 0) != 0;
    a.periyot = ini.readInt(kTransfer, QStringLiteral("Periyot"), 0);
    a.parametre = ini.readString(kTransfer, QStringLiteral("Parametre"), QString());
    for (int i = 0; i < OtoMailAyarlari::ZamanSayisi; ++i) {
        a.zaman[i] = ini.readString(kTransfer, zamanAnahtari(i + 1), QStringLiteral("00:00"));
        const QDate d = tarihOku(ini.readString(kTransfer, tarihAnahtari(i + 1), QString()));
        a.tarih[i] = d.isValid() ? d : bugun;
    }
    return a;
}

// Each write runs only while every earlier one succeeded, so the first failure stops the rest and
// the file may keep a mix of old and new values.
bool OtoMailDosyasi::yaz(OtoMailAyarlari& a, const QDate& bugun, QString* hata) const {
    IniFile ini(m_yol);
    bool ok = ini.writeBool(kMail, QStringLiteral("OtoRapor"), a.otoRapor);
    ok = ok && ini.writeString(kMail, QStringLiteral("SMTP_Server"), a.sunucu);
    ok = ok && ini.writeString(kMail, QStringLiteral("SMTP_User"), a.kullanici);
    ok = ok && parolaYaz(a.parola);
    ok = ok && ini.writeString(kMail, QStringLiteral("SMTP_Port"), a.port);
    ok = ok && ini.writeString(kMail, QStringLiteral("Kimden"), a.kimden);
    ok = ok && ini.writeBool(kMail, QStringLiteral("SSL_Durum"), a.ssl);
    // CA_Dosyasi is written only when it is set or already present: an empty setting adds no empty
    // key to a file that never had one, but clearing a path that was set does overwrite it.
    if (ok && (!a.caDosyasi.isEmpty() || ini.hasKey(kMail, QStringLiteral("CA_Dosyasi"))))
        ok = ini.writeString(kMail, QStringLiteral("CA_Dosyasi"), a.caDosyasi);

    ok = ok && ini.writeInt(kTransfer, QStringLiteral("OtoTransfer"), a.otoTransfer ? 1 : 0);
    ok = ok && ini.writeInt(kTransfer, QStringLiteral("AktarimPeriyot"), a.aktarimPeriyot ? 1 : 0);
    ok = ok && ini.writeInt(kTransfer, QStringLiteral("Periyot"), a.periyot);
    ok = ok && ini.writeString(kTransfer, QStringLiteral("Parametre"), a.parametre);
    for (int i = 0; ok && i < OtoMailAyarlari::ZamanSayisi; ++i)
        ok = ini.writeString(kTransfer, zamanAnahtari(i + 1), a.zaman[i]);
    for (int i = 0; ok && i < OtoMailAyarlari::ZamanSayisi; ++i) {
        // The dates come from the file, not from a.tarih, so whatever the caller held there is
        // discarded and a date stored meanwhile by tarihYaz survives the save.
        const QDate d = tarihOku(ini.readString(kTransfer, tarihAnahtari(i + 1), QString()));
        a.tarih[i] = d.isValid() ? d : bugun.addDays(-1);
        ok = ini.writeString(kTransfer, tarihAnahtari(i + 1), tarihMetni(a.tarih[i]));
    }
    if (!ok && hata) *hata = QStringLiteral("%1 dosyasına yazılamadı.").arg(m_yol);
    return ok;
}

bool OtoMailDosyasi::tarihYaz(int numara, const QDate& tarih) const {
    return IniFile(m_yol).writeString(kTransfer, tarihAnahtari(numara), tarihMetni(tarih));
}

// A row with no key reads as false.
bool OtoMailDosyasi::pdfEki(int id) const { return IniFile(m_yol).readBool(kPdfEki, QString::number(id), false); }

bool OtoMailDosyasi::pdfEkiYaz(int id, bool ek) const {
    IniFile ini(m_yol);
    if (ek) return ini.writeBool(kPdfEki, QString::number(id), true);
    // Switching off removes the key instead of writing 0; a key that is already absent counts as
    // success.
    return !ini.hasKey(kPdfEki, QString::number(id)) || ini.removeKey(kPdfEki, QString::number(id));
}
