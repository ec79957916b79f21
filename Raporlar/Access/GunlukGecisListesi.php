<?php
/*
[Rapor]
Baslik=Günlük Geçiş Listesi
DurumGoster=1
*/
// Every pass of the period at the doors (online and collected from terminals), by day and time,
// with passes per hour as a chart.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(5);
$kosul = kisi_kosulu($db);
$satirlar = satirlar($db, "select h.Tarih, h.Saat, h.GirisIzin, h.GirisCikisDurum, h.ElleGiris, h.Mesaj, p.KartNo, p.Adi, p.Soyadi,
    k.KapiAdi, c.Adi as CihazAdi
    from access_hareketler h join personel p on p.id=h.PersonelID
    left join access_kapi_gruplari k on k.id=h.KapiID left join access_cihazlar c on c.CihazNo=h.CihazID
    where h.Tarih between ? and ? and $kosul order by h.Tarih, h.Saat, h.id", array($bas, $bit));
ilerleme(50);
sayfa_basi('Günlük Geçiş Listesi', $bas, $bit);
$saatler = array();
foreach ($satirlar as $r) {
    $s = substr((string)$r['Saat'], 0, 2) . ':00';
    $saatler[$s] = ($saatler[$s] ?? 0) + 1;
}
ksort($saatler);
cubuk_grafik('Saatlere göre geçiş sayısı', $saatler);
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Tarih</th><th>Saat</th><th>Kart No</th><th>Adı Soyadı</th><th>Kapı</th><th>Cihaz</th><th>Yön</th><th>Durum</th></tr></thead><tbody>\n";
$yon = array(1 => 'Giriş', 2 => 'Çıkış');
$n = count($satirlar);
foreach ($satirlar as $i => $r) {
    if ($i % 500 == 0) ilerleme(50 + (int)(50 * $i / max(1, $n)));
    $izin = (int)$r['GirisIzin'] === 1 ? 'İzin verildi' : 'İzin verilmedi';
    echo '<tr><td>' . h(tarih_tr($r['Tarih'])) . '</td><td>' . h($r['Saat']) . ((int)$r['ElleGiris'] ? ' *' : '') . '</td><td>'
        . h($r['KartNo']) . '</td><td>' . h($r['Adi'] . ' ' . $r['Soyadi']) . '</td><td>' . h($r['KapiAdi']) . '</td><td>'
        . h($r['CihazAdi']) . '</td><td>' . h($yon[(int)$r['GirisCikisDurum']] ?? '') . '</td><td'
        . ((int)$r['GirisIzin'] === 1 ? '' : ' class="uyari"') . '>' . h($izin) . "</td></tr>\n";
}
echo "</tbody></table>\n<p><b>" . h($n) . "</b> geçiş listelendi. (* elle girilen)</p>\n";
ilerleme(100);
sayfa_sonu();
