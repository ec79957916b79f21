<?php
/*
[Rapor]
Baslik=Geç Gelme / Erken Çıkma
DurumGoster=1
Hesapla=1
*/
// Late arrivals and early leaves of the period, with late minutes per department.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$satirlar = array_values(array_filter(gun_satirlari($db), function ($r) { return dk($r['GecGelme']) > 0 || dk($r['ErkenCikma']) > 0; }));
$hareket = array();
foreach (satirlar($db, "select RaporID, GirisSaat, CikisSaat from raporpersonelhareket where KullaniciID=? order by id",
                  array((int)degisken('userid', '0'))) as $r)
    $hareket[$r['RaporID']][] = $r;
ilerleme(60);
sayfa_basi('Geç Gelme / Erken Çıkma', $bas, $bit);
$dep = array();
foreach ($satirlar as $r) if (dk($r['GecGelme']) > 0) {
    $d = $r['DepartmanAdi'] ?? 'Tanımsız';
    $dep[$d] = ($dep[$d] ?? 0) + dk($r['GecGelme']);
}
arsort($dep);
cubuk_grafik('Departmanlara göre geç gelme (dakika)', $dep, ' dk');
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Tarih</th><th>Kart No</th><th>Adı Soyadı</th><th>Departman</th><th>Vardiya</th><th>Giriş</th><th>Çıkış</th>"
    . "<th class=\"sayi\">Geç Gelme</th><th class=\"sayi\">Erken Çıkma</th></tr></thead><tbody>\n";
$gec = 0; $erken = 0;
foreach ($satirlar as $r) {
    $g = $hareket[$r['RaporID']] ?? array();
    $giris = $g ? (string)$g[0]['GirisSaat'] : '';
    $cikis = $g ? (string)end($g)['CikisSaat'] : '';
    $gec += dk($r['GecGelme']); $erken += dk($r['ErkenCikma']);
    echo '<tr><td>' . h(tarih_tr($r['Tarih'])) . '</td><td>' . h($r['KartNo']) . '</td><td>' . h($r['Adi'] . ' ' . $r['Soyadi']) . '</td><td>'
        . h($r['DepartmanAdi']) . '</td><td>' . h($r['Vardiya']) . '</td><td>' . h(substr($giris, 0, 5)) . '</td><td>' . h(substr($cikis, 0, 5))
        . '</td><td class="sayi">' . h(sure(dk($r['GecGelme']))) . '</td><td class="sayi">' . h(sure(dk($r['ErkenCikma']))) . "</td></tr>\n";
}
echo '<tr class="ara"><td colspan="7">Toplam</td><td class="sayi">' . h(sure($gec)) . '</td><td class="sayi">' . h(sure($erken)) . "</td></tr>\n";
echo "</tbody></table>\n";
ilerleme(100);
sayfa_sonu();
