<?php
/*
[Rapor]
Baslik=Devamsızlık Raporu
DurumGoster=1
Hesapla=1
*/
// The days a person was expected and did not come, without leave or holiday.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$satirlar = array_values(array_filter(gun_satirlari($db), function ($r) { return $r['Durum'] === 'DEVAMSIZ'; }));
ilerleme(60);
sayfa_basi('Devamsızlık Raporu', $bas, $bit);
$gunler = array();
foreach ($satirlar as $r) $gunler[tarih_tr($r['Tarih'])] = ($gunler[tarih_tr($r['Tarih'])] ?? 0) + 1;
cubuk_grafik('Günlere göre devamsız personel sayısı', $gunler);
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Tarih</th><th>Kart No</th><th>Sicil No</th><th>Adı Soyadı</th><th>Departman</th><th>Vardiya</th></tr></thead><tbody>\n";
foreach ($satirlar as $r) {
    echo '<tr><td>' . h(tarih_tr($r['Tarih'])) . '</td><td>' . h($r['KartNo']) . '</td><td>' . h($r['SicilNo']) . '</td><td>'
        . h($r['Adi'] . ' ' . $r['Soyadi']) . '</td><td>' . h($r['DepartmanAdi']) . '</td><td>' . h($r['Vardiya']) . "</td></tr>\n";
}
echo "</tbody></table>\n<p><b>" . h(count($satirlar)) . "</b> devamsız gün listelendi.</p>\n";
ilerleme(100);
sayfa_sonu();
