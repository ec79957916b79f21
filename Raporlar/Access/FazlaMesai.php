<?php
/*
[Rapor]
Baslik=Fazla Mesai Raporu
DurumGoster=1
Hesapla=1
*/
// Overtime by person and day, with the person's total.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$kisiler = array();
foreach (gun_satirlari($db) as $r) if (dk($r['FazlaMesai']) > 0) $kisiler[$r['PersonelID']][] = $r;
ilerleme(60);
sayfa_basi('Fazla Mesai Raporu', $bas, $bit);
$grafik = array();
foreach ($kisiler as $gunler) {
    $t = 0;
    foreach ($gunler as $r) $t += dk($r['FazlaMesai']);
    $grafik[$gunler[0]['Adi'] . ' ' . $gunler[0]['Soyadi']] = round($t / 60, 1);
}
arsort($grafik);
cubuk_grafik('En çok fazla mesai yapanlar (saat)', array_slice($grafik, 0, 15, true), ' sa');
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Kart No</th><th>Adı Soyadı</th><th>Tarih</th><th>Vardiya</th><th class=\"sayi\">Normal Çalışma</th>"
    . "<th class=\"sayi\">Fazla Mesai</th></tr></thead><tbody>\n";
$genel = 0;
foreach ($kisiler as $gunler) {
    $t = 0;
    foreach ($gunler as $r) {
        $t += dk($r['FazlaMesai']);
        echo '<tr><td>' . h($r['KartNo']) . '</td><td>' . h($r['Adi'] . ' ' . $r['Soyadi']) . '</td><td>' . h(tarih_tr($r['Tarih'])) . '</td><td>'
            . h($r['Vardiya']) . '</td><td class="sayi">' . h(sure(dk($r['NormalCalisma']))) . '</td><td class="sayi">'
            . h(sure(dk($r['FazlaMesai']))) . "</td></tr>\n";
    }
    $genel += $t;
    echo '<tr class="ara"><td colspan="5">' . h($gunler[0]['Adi'] . ' ' . $gunler[0]['Soyadi']) . ' toplamı</td><td class="sayi">' . h(sure($t)) . "</td></tr>\n";
}
echo '<tr class="ara"><td colspan="5">Genel toplam</td><td class="sayi">' . h(sure($genel)) . "</td></tr>\n</tbody></table>\n";
ilerleme(100);
sayfa_sonu();
