/*
 * Defines the table of Ayarlar.ini keys, a typed reader and writer over IniFile, and a checker
 * that tells whether a file can serve as settings. The typed reads metin, sayi and mantik first
 * write the default of a missing read-or-create key, then read the value with the entry's default
 * as fallback. Writes of a secret first restrict the file to its owner. ayarDosyasiDurumu scans
 * the raw bytes line by line, then checks file permissions against the secret entries listed by
 * Ayar::tumu, so an entry left out of that list is not checked. The free helpers at the end derive
 * exit codes, the record file path and connection parameters from particular entries.
 */
#include "Ayarlar.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>

namespace {
// Short aliases that keep each table row on one line: three key types, five section names, and the
// texts stored in kullanan that name which programs read a key.
constexpr AyarTipi M = AyarTipi::Metin;
constexpr AyarTipi S = AyarTipi::Sayi;
constexpr AyarTipi B = AyarTipi::Mantik;
constexpr const char* DB = "Database";
constexpr const char* RZ = "RovereZavidad";
constexpr const char* AY = "Ayarlar";
constexpr const char* MT = "MolaTakip";
constexpr const char* WB = "Web";
constexpr const char* W = "Warden";
constexpr const char* G = "Gatekeeper";
constexpr const char* WG = "Warden, Gatekeeper";
constexpr const char* WH = "Warden, Harvester";
constexpr const char* H = "Harvester";
} // namespace

namespace Ayar {
// clang-format off
const AyarTanimi HostName              {DB, "HostName", M, "localhost", false, WG};
const AyarTanimi UserName              {DB, "UserName", M, "root", false, WG};
const AyarTanimi Warden_Database       {DB, "Database", M, "access", false, W};
const AyarTanimi Gatekeeper_Database   {DB, "Database", M, "personel", false, G};
// The three entries marked secret (PassWord, password, Parola) are the only ones parolaAcikta
// looks for. They are also the only ones whose writes restrict the file to its owner.
const AyarTanimi PassWord              {DB, "PassWord", M, VarsayilanVeritabaniParolasi, false, W, true};
const AyarTanimi password              {DB, "password", M, VarsayilanVeritabaniParolasi, false, G, true};
const AyarTanimi Port                  {DB, "Port", S, "3306", false, W};
const AyarTanimi port                  {DB, "port", S, "3306", false, G};
const AyarTanimi Kullanici             {DB, "Kullanıcı", M, "root", false, W};
const AyarTanimi ParolaHatirla         {DB, "ParolaHatırla", B, "0", false, W};
const AyarTanimi Parola                {DB, "Parola", M, VarsayilanVeritabaniParolasi, false, W, true};
const AyarTanimi OtoLogin              {DB, "OtoLogin", B, "0", false, W};

// Stored as text, not as a boolean. izinsizleriKaydet compares it with exactly "1", so a value
// such as "01" or "true" leaves refused passes unrecorded.
const AyarTanimi Izinsizleri_Kaydet    {RZ, "Izinsizleri_Kaydet", M, "0", false, G};
const AyarTanimi Izinli_sesi           {RZ, "Izinli_sesi", S, "0", false, G};
const AyarTanimi Izinsiz_sesi          {RZ, "Izinsiz_sesi", S, "2", false, G};
const AyarTanimi Tetik_Suresi          {RZ, "Tetik_Suresi", S, "30", false, G};
const AyarTanimi pespesegecisaraligi   {RZ, "pespesegecisaraligi", S, "5", false, G};
const AyarTanimi PespeseGecisCihaz     {RZ, "PespeseGecisCihaz", S, "0", false, G};
const AyarTanimi OzelIzinYasaklasin    {RZ, "OzelIzinYasaklasin", S, "1", false, G};
const AyarTanimi CihazlariKapat        {RZ, "CihazlariKapat", B, "0", false, G};
const AyarTanimi HareketSilLimit       {RZ, "HareketSilLimit", S, "500", false, G};
const AyarTanimi HareketSilSayi        {RZ, "HareketSilSayi", S, "100", false, G};
const AyarTanimi Rovere_KartNoUzunluk  {RZ, "KartNoUzunluk", S, "6", false, G};
const AyarTanimi DolulukKontrol        {RZ, "DolulukKontrol", B, "0", false, WG};
const AyarTanimi AccessGrupTipi        {RZ, "AccessGrupTipi", S, "3", false, WG};
const AyarTanimi ZamanKaynak           {RZ, "ZamanKaynak", S, "0", false, G};
const AyarTanimi ZamanSaniye           {RZ, "ZamanSaniye", S, "0", false, WG};
const AyarTanimi CevrimdisiKarar       {RZ, "CevrimdisiKarar", B, "0", false, G};
const AyarTanimi KapiOnceAcilir        {RZ, "KapiOnceAcilir", B, "0", false, G};
const AyarTanimi CevrimdisiAzamiSaat   {RZ, "CevrimdisiAzamiSaat", S, "8", false, G};
// Parsed by CikislarCoz, whose fallback array matches this default, so a missing key gives the
// same codes as the default text.
const AyarTanimi Cikislar              {RZ, "Cikislar", M, "1,3,5", false, G};
const AyarTanimi Sifreyle_Gecis        {RZ, "Sifreyle_Gecis", S, "0", false, G};
const AyarTanimi Parmakla_Gecis        {RZ, "Parmakla_Gecis", S, "1", false, G};
const AyarTanimi Kartla_Gecis          {RZ, "Kartla_Gecis", S, "2", false, G};
const AyarTanimi Yuzle_Gecis           {RZ, "Yuzle_Gecis", S, "3", false, G};
const AyarTanimi Sifreyle_Gecis2       {RZ, "Sifreyle_Gecis2", S, "0", false, G};
const AyarTanimi Parmakla_Gecis2       {RZ, "Parmakla_Gecis2", S, "1", false, G};
const AyarTanimi Kartla_Gecis2         {RZ, "Kartla_Gecis2", S, "101", false, G};
const AyarTanimi Yuzle_Gecis2          {RZ, "Yuzle_Gecis2", S, "3", false, G};
const AyarTanimi ElleKapiAc            {RZ, "ElleKapiAc", B, "0", false, G};
const AyarTanimi TabloTazele           {RZ, "tablotazele", B, "1", false, WG};
const AyarTanimi FormGenislik          {RZ, "FormGenislik", S, "791", false, G};
const AyarTanimi FormYukseklik         {RZ, "FormYukseklik", S, "500", false, G};
const AyarTanimi Tetik_Tipi            {RZ, "Tetik_Tipi", S, "1", false, W};

// Entries here with the read-or-create flag write their default into the file the first time a
// typed read finds them missing, so reading can change the file.
const AyarTanimi Transfer              {AY, "Transfer", B, "0", true, W};
const AyarTanimi TransferCihazTip      {AY, "TransferCihazTip", S, "2", true, W};
const AyarTanimi AktarimProgrami       {AY, "AktarimProgrami", M, "", true, W};
const AyarTanimi AktarimDosyasi        {AY, "AktarimDosyasi", M, "", true, W};
const AyarTanimi GirisSTR              {AY, "GirisSTR", M, "1", true, WH};
const AyarTanimi CikisSTR              {AY, "CikisSTR", M, "0", true, WH};
const AyarTanimi AktarimFormat         {AY, "AktarimFormat", S, "1", true, W};
const AyarTanimi TabloKayit            {AY, "TabloKayit", B, "1", true, W};
const AyarTanimi Ayarlar_KartNoUzunluk {AY, "KartNoUzunluk", S, "6", true, W};
const AyarTanimi AktarimdanSonraSil    {AY, "AktarimdanSonraSil", B, "1", true, WH};
const AyarTanimi FaceDurumTip          {AY, "FaceDurumTip", S, "1", true, W};
const AyarTanimi TumPersonel           {AY, "TumPersonel", B, "1", false, W};
const AyarTanimi TestButon             {AY, "TestButon", S, "0", false, W};
const AyarTanimi FormEkGenislik        {AY, "FormEkGenislik", S, "8", false, W};
const AyarTanimi FormEkYukesklik       {AY, "FormEkYukesklik", S, "4", false, W};
const AyarTanimi YedekKlasor           {AY, "YedekKlasor", M, "", false, W};
const AyarTanimi YedekPeriyot          {AY, "YedekPeriyot", M, "1", false, W};
const AyarTanimi OtoYedek              {AY, "OtoYedek", M, "1", false, W};
const AyarTanimi SonYedeklemeTarihi    {AY, "SonYedeklemeTarihi", M, "01.01.2000", false, W};
const AyarTanimi YedeklemeSaati        {AY, "YedeklemeSaati", M, "10:00", true, W};
// Empty by default; kayitDosyasi replaces an empty value with a path in the settings folder and
// writes it back.
const AyarTanimi KayitDosyasi          {AY, "KayitDosyasi", M, "", false, H};  // see kayitDosyasi()
const AyarTanimi Format                {AY, "Format", M, "", false, H};

const AyarTanimi MolaTakip             {MT, "MolaTakip", S, "0", false, W};
const AyarTanimi MolaTakipGrupTip      {MT, "MolaTakipGrupTip", S, "3", false, W};

// Read only by warden-web; the default address listens on all interfaces.
const AyarTanimi Web_Adres             {WB, "Adres", M, "0.0.0.0", false, "warden-web"};
const AyarTanimi Web_Port              {WB, "Port", S, "8443", false, "warden-web"};
const AyarTanimi Web_Sertifika         {WB, "Sertifika", M, "", false, "warden-web"};
const AyarTanimi Web_Anahtar           {WB, "Anahtar", M, "", false, "warden-web"};
const AyarTanimi Web_OturumDakika      {WB, "OturumDakika", S, "15", false, "warden-web"};

// Built once on first call (a function-local static) and returned by reference; the pointers stay
// valid because the entries are namespace-scope objects. Keep it in step with the definitions
// above, since parolaAcikta walks only this list.
const QList<const AyarTanimi*>& tumu() {
    static const QList<const AyarTanimi*> liste{
        &HostName, &UserName, &Warden_Database, &Gatekeeper_Database, &PassWord, &password, &Port, &port,
        &Kullanici, &ParolaHatirla, &Parola, &OtoLogin,
        &Izinsizleri_Kaydet, &Izinli_sesi, &Izinsiz_sesi, &Tetik_Suresi, &pespesegecisaraligi, &PespeseGecisCihaz,
        &OzelIzinYasaklasin, &CihazlariKapat, &HareketSilLimit, &HareketSilSayi, &Rovere_KartNoUzunluk,
        &DolulukKontrol, &AccessGrupTipi, &ZamanKaynak, &ZamanSaniye, &CevrimdisiKarar, &KapiOnceAcilir,
        &CevrimdisiAzamiSaat, &Cikislar, &Sifreyle_Gecis, &Parmakla_Gecis,
        &Kartla_Gecis, &Yuzle_Gecis, &Sifreyle_Gecis2, &Parmakla_Gecis2, &Kartla_Gecis2, &Yuzle_Gecis2,
        &ElleKapiAc, &TabloTazele, &FormGenislik, &FormYukseklik, &Tetik_Tipi,
        &Transfer, &TransferCihazTip, &AktarimProgrami, &AktarimDosyasi, &GirisSTR, &CikisSTR, &AktarimFormat,
        &TabloKayit, &Ayarlar_KartNoUzunluk, &AktarimdanSonraSil, &FaceDurumTip, &TumPersonel, &TestButon,
        &FormEkGenislik, &FormEkYukesklik, &YedekKlasor, &YedekPeriyot, &OtoYedek, &SonYedeklemeTarihi,
        &YedeklemeSaati, &KayitDosyasi, &Format,
        &MolaTakip, &MolaTakipGrupTip,
        &Web_Adres, &Web_Port, &Web_Sertifika, &Web_Anahtar, &Web_OturumDakika};
    return liste;
}
// clang-format on
} // namespace Ayar

namespace {
// Called on trimmed lines, so a ';' or '#' preceded by blanks still makes a comment.
bool yorumMu(const QByteArray& satir) {
    return satir.startsWith(';') || satir.startsWith('#');
}

// A section line needs a ']' after at least one character: "[A]" has it at index 2 and passes,
// "[]" has it at 1 and fails, "[A" has none and fails. Text after ']' is not checked. Any other
// line passes when it has a '=' with a non-blank key before it, so "=x" fails and "a = 1" passes.
bool profilSatiriMi(const QByteArray& satir) {
    if (satir.startsWith('[')) return satir.indexOf(']') > 1;
    const qsizetype esit = satir.indexOf('=');
    return esit > 0 && !satir.left(esit).trimmed().isEmpty();
}

// A secret with a value in a file that group or others may read.
bool parolaAcikta(const QString& yol) {
    // The content is read only when the group or others read bit is set; a file with neither bit
    // reports no exposed secret.
    const QFileDevice::Permissions digerleri = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (!(QFile::permissions(yol) & digerleri)) return false;
    const IniFile ini(yol);
    // Any secret entry with a non-empty value is enough; a secret key present with an empty value
    // does not count.
    for (const AyarTanimi* a : Ayar::tumu())
        if (a->gizli && !ini.readString(a->bolumAdi(), a->anahtarAdi(), QString()).isEmpty()) return true;
    return false;
}
} // namespace

// Checks run in this order and stop at the first hata: existence, kind of file, readability,
// encoding, binary content, then line layout. Warnings are gathered only when no hata was found.
AyarDosyasiDurumu ayarDosyasiDurumu(const QString& yol) {
    AyarDosyasiDurumu d;
    const QFileInfo fi(yol);
    const QString ad = QDir::toNativeSeparators(fi.absoluteFilePath());
    // A missing file is no problem and yields an empty result. Only a symbolic link whose target
    // is gone is reported, because exists() follows the link while isSymLink() looks at the link
    // itself.
    if (!fi.exists()) {
        if (fi.isSymLink()) d.hata = QStringLiteral("Ayar dosyası %1 olmayan bir yeri gösteriyor.").arg(ad);
        return d;
    }
    if (fi.isDir()) {
        d.hata = QStringLiteral("Ayar dosyası %1 bir klasör, dosya değil.").arg(ad);
        return d;
    }
    if (!fi.isFile()) {
        d.hata = QStringLiteral("Ayar dosyası %1 düzenli bir dosya değil.").arg(ad);
        return d;
    }
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        d.hata = QStringLiteral("Ayar dosyası %1 okunamıyor: %2.").arg(ad, f.errorString());
        return d;
    }
    const QByteArray icerik = f.readAll();
    // The UTF-16 byte-order mark is checked before the NUL test so that such a file gets this
    // specific message rather than the binary one.
    if (icerik.startsWith("\xFF\xFE") || icerik.startsWith("\xFE\xFF")) {
        // Saved as "Unicode" by a Windows editor: readable only as Windows-1254 or UTF-8.
        d.hata = QStringLiteral("Ayar dosyası %1 UTF-16 olarak kaydedilmiş; Windows-1254 ya da UTF-8 olarak "
                                "kaydedilmeli.")
                     .arg(ad);
        return d;
    }
    // Any NUL byte marks the file as binary. UTF-16 text without a byte-order mark also lands
    // here, because its ASCII characters carry zero bytes.
    if (icerik.contains('\0')) {
        d.hata = QStringLiteral("Ayar dosyası %1 bir ayar dosyası değil: metin yerine ikili veri içeriyor.")
                     .arg(ad);
        return d;
    }
    int gecerli = 0;
    QList<int> anlasilmayan;
    // Splitting on '\n' and trimming each line also drops a trailing '\r', so Windows line endings
    // give ordinary lines. The numbers kept in anlasilmayan are 1-based.
    const QList<QByteArray> satirlar = icerik.split('\n');
    for (int i = 0; i < satirlar.size(); ++i) {
        QByteArray s = satirlar[i].trimmed();
        // A UTF-8 byte-order mark is removed only from the first line; the rest of that line is
        // trimmed again and tested as usual.
        if (i == 0 && s.startsWith("\xEF\xBB\xBF")) s = s.mid(3).trimmed();
        if (s.isEmpty() || yorumMu(s)) continue;
        if (profilSatiriMi(s))
            ++gecerli;
        else
            anlasilmayan << i + 1;
    }
    // The file is rejected only when nothing is understood and something is not. An empty file, or
    // one holding only blank and comment lines, passes without hata.
    if (gecerli == 0 && !anlasilmayan.isEmpty()) {
        d.hata = QStringLiteral(
                     "Ayar dosyası %1 bir ayar dosyası değil: hiçbir satırı [Bölüm] ya da Anahtar=Değer "
                     "biçiminde değil.")
                     .arg(ad);
        return d;
    }
    if (!anlasilmayan.isEmpty()) {
        QStringList numaralar;
        for (int n : anlasilmayan.mid(0, 5))
            numaralar << QString::number(n);
        if (anlasilmayan.size() > 5) numaralar << QStringLiteral("...");
        d.uyarilar << QStringLiteral("Ayar dosyası %1: %2. satır anlaşılmadı, okunmadan geçildi.")
                          .arg(ad, numaralar.join(QStringLiteral(", ")));
    }
    // The permission and secret check comes last, so it runs only on a file that passed every hata
    // test; it reads the file once more through IniFile.
    if (parolaAcikta(yol))
        d.uyarilar << QStringLiteral(
                          "Ayar dosyası %1 bir parola tutuyor ve başkaları da okuyabiliyor; yalnızca sahibi "
                          "okuyabilmeli (chmod 600).")
                          .arg(ad);
    return d;
}

// m_ini is set up in the initializer list, so the early return below still leaves a usable object;
// only the reporting is skipped.
AyarDosyasi::AyarDosyasi(const QString& path) : m_ini(path) {
    static QMutex kilit;
    // Shared by all instances in all threads of the process and guarded by kilit, so a path is
    // reported only on its first opening. Paths are compared as the strings given, so two
    // spellings of one file are reported twice.
    static QSet<QString> bildirilenler;
    {
        const QMutexLocker l(&kilit);
        if (bildirilenler.contains(path)) return;
        bildirilenler.insert(path);
    }
    // The file is examined outside the lock, so a slow scan does not hold up other threads opening
    // other files.
    const AyarDosyasiDurumu d = durum();
    if (!d.hata.isEmpty()) qWarning().noquote() << d.hata;
    for (const QString& u : d.uyarilar)
        qWarning().noquote() << u;
}

QString AyarDosyasi::klasor() const {
    return QFileInfo(m_ini.path()).absolutePath();
}

// hasKey decides, so a key present with an empty value is left as it is. Only entries with the
// read-or-create flag are ever written here.
void AyarDosyasi::olusturGerekirse(const AyarTanimi& a) {
    if (a.olustur && !m_ini.hasKey(a.bolumAdi(), a.anahtarAdi()))
        m_ini.writeString(a.bolumAdi(), a.anahtarAdi(), a.varsayilanMetin());
}

QString AyarDosyasi::metin(const AyarTanimi& a) {
    olusturGerekirse(a);
    return m_ini.readString(a.bolumAdi(), a.anahtarAdi(), a.varsayilanMetin());
}

int AyarDosyasi::sayi(const AyarTanimi& a) {
    olusturGerekirse(a);
    // The fallback is the default text converted to a number, e.g. "3306" gives 3306 for Port; an
    // empty default text converts to 0.
    return m_ini.readInt(a.bolumAdi(), a.anahtarAdi(), a.varsayilanMetin().toInt());
}

bool AyarDosyasi::mantik(const AyarTanimi& a) {
    olusturGerekirse(a);
    // The boolean default comes from the default text read as a number: "1" gives true, "0" gives
    // false.
    return m_ini.readBool(a.bolumAdi(), a.anahtarAdi(), a.varsayilanMetin().toInt() != 0);
}

bool AyarDosyasi::yaz(const AyarTanimi& a, const QVariant& deger) {
    QString metin;
    // Conversion follows the entry's type, not the QVariant's: a Sayi entry given
    // QVariant(QString("12")) stores "12", and a Mantik entry given 2 stores "1".
    switch (a.tip) {
    case AyarTipi::Mantik:
        metin = deger.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case AyarTipi::Sayi:
        metin = QString::number(deger.toInt());
        break;
    case AyarTipi::Metin:
        metin = deger.toString();
        break;
    }
    // A secret never stands in a file others can read, not even for a moment.
    if (a.gizli && !m_ini.restrictToOwner()) return false;
    // For a secret this is reached only after the file was restricted; a failed restriction
    // returns false before anything is written.
    return m_ini.writeString(a.bolumAdi(), a.anahtarAdi(), metin);
}

// Each of the first three comma-separated parts replaces its default only when it parses as a
// non-negative integer. For example, "2, x,-1,7" gives {2, 3, 5}: x keeps 3, -1 keeps 5 and the
// fourth part is ignored. An empty text gives {1, 3, 5}.
std::array<int, 3> CikislarCoz(const QString& metin) {
    std::array<int, 3> sonuc{1, 3, 5};
    const QStringList parcalar = metin.split(QLatin1Char(','));
    for (int i = 0; i < 3 && i < parcalar.size(); ++i) {
        bool ok = false;
        const int v = parcalar[i].trimmed().toInt(&ok);
        if (ok && v >= 0) sonuc[static_cast<size_t>(i)] = v;
    }
    return sonuc;
}

std::array<int, 3> cikislar(AyarDosyasi& d) {
    return CikislarCoz(d.metin(Ayar::Cikislar));
}

bool izinsizleriKaydet(AyarDosyasi& d) {
    return d.metin(Ayar::Izinsizleri_Kaydet) == QLatin1String("1");
}

// For example, a settings file in folder /data gives /data/Hareketler.txt. The path is returned
// whether or not writing it back succeeded, and a later call reads the stored value instead.
QString kayitDosyasi(AyarDosyasi& d) {
    const QString deger = d.metin(Ayar::KayitDosyasi);
    if (!deger.isEmpty()) return deger;
    const QString yol = d.klasor() + QStringLiteral("/Hareketler.txt");
    d.yaz(Ayar::KayitDosyasi, yol);
    return yol;
}

namespace {
// Host and user come from the keys both programs share; only database, password and port differ
// between the two spellings. None of these entries has the read-or-create flag, so reading them
// never writes the file.
DbParams dbParams(AyarDosyasi& d, const AyarTanimi& database, const AyarTanimi& parola,
                  const AyarTanimi& port) {
    DbParams p;
    p.host = d.metin(Ayar::HostName);
    p.user = d.metin(Ayar::UserName);
    p.database = d.metin(database);
    p.password = d.metin(parola);
    p.port = d.sayi(port);
    return p;
}
} // namespace

DbParams wardenDbParams(AyarDosyasi& d) {
    return dbParams(d, Ayar::Warden_Database, Ayar::PassWord, Ayar::Port);
}

DbParams gatekeeperDbParams(AyarDosyasi& d) {
    return dbParams(d, Ayar::Gatekeeper_Database, Ayar::password, Ayar::port);
}

// The writes run left to right and stop at the first failure, leaving the earlier keys already
// written. PassWord is secret, so its write restricts the file to its owner before the value goes
// in. Port is given an int, which is stored as its decimal text.
bool wardenDbParamsYaz(AyarDosyasi& d, const DbParams& p) {
    return d.yaz(Ayar::HostName, p.host) && d.yaz(Ayar::UserName, p.user) &&
           d.yaz(Ayar::Warden_Database, p.database) && d.yaz(Ayar::PassWord, p.password) &&
           d.yaz(Ayar::Port, p.port);
}

// Unlike the texts of ayarDosyasiDurumu, this names the path exactly as given, not as an absolute
// native path.
QString ayarDosyasiYokMetni(const QString& yol) {
    return QStringLiteral("ayar dosyası yok: %1 (içine [Database] bölümünü yazın: HostName, Database, UserName, "
                          "PassWord, Port; dosyayı programı çalıştıran kullanıcı okuyabilmeli)")
        .arg(yol);
}
