<?php
/*
[Rapor]
Baslik=Reddedilen Geçişler
DurumGoster=1
*/
// Refused passes of the period by reason, from the door log (unknown cards included when every
// person is reported).
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$nedenler = array(1 => 'Geçiş İzni Verildi', 2 => 'İzin verilmedi', 3 => 'Kapıdan Geçiş Yetkisi Yok', 4 => 'Yeterli Geçiş Hakkı Yok',
                  5 => 'Tanımsız Personel', 6 => 'Anti Pass Back', 9 => 'Tarih hatası', 10 => 'Tanımsız Cihaz', 11 => 'Kapı Dolu',
                  12 => 'Parmak İzi ile Geçiş Yetkisi Yok', 13 => 'Kart ile Geçiş Yetkisi Yok',
                  14 => 'Yüz ile Geçiş Yetkisi Yok', 15 => 'Ziyaret Saati Dışında Giriş', 16 => 'Tanımsız Ziyaretçi');
$kosul = kisi_kosulu($db);
$herkes = $kosul === '1';
$satirlar = satirlar($db, "select l.Tarih, l.Saat, l.KartNo, l.Isim, l.DurumMesaj, k.KapiAdi, c.Adi as CihazAdi
    from access_hareket_logs l left join personel p on p.KartNo=l.KartNo
    left join access_kapi_gruplari k on k.id=l.KapiID left join access_cihazlar c on c.CihazNo=l.Cihaz
    where l.GecisDurum=2 and l.Tarih between ? and ? and (" . ($herkes ? "p.id is null or " : "") . "$kosul)
    order by l.DurumMesaj, l.Tarih, l.Saat, l.ID", array($bas, $bit));
ilerleme(60);
sayfa_basi('Reddedilen Geçişler', $bas, $bit);
$say = array();
foreach ($satirlar as $r) {
    $n = $nedenler[(int)$r['DurumMesaj']] ?? ('Kod ' . (int)$r['DurumMesaj']);
    $say[$n] = ($say[$n] ?? 0) + 1;
}
arsort($say);
cubuk_grafik('Nedene göre reddedilen geçiş sayısı', $say);
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Neden</th><th>Tarih</th><th>Saat</th><th>Kart No</th><th>İsim</th><th>Kapı</th><th>Cihaz</th></tr></thead><tbody>\n";
$onceki = null;
foreach ($satirlar as $r) {
    $n = $nedenler[(int)$r['DurumMesaj']] ?? ('Kod ' . (int)$r['DurumMesaj']);
    if ($n !== $onceki) echo '<tr class="ara"><td colspan="7">' . h($n) . ' (' . h($say[$n]) . ")</td></tr>\n";
    $onceki = $n;
    echo '<tr><td></td><td>' . h(tarih_tr($r['Tarih'])) . '</td><td>' . h($r['Saat']) . '</td><td>' . h($r['KartNo']) . '</td><td>'
        . h($r['Isim']) . '</td><td>' . h($r['KapiAdi']) . '</td><td>' . h($r['CihazAdi']) . "</td></tr>\n";
}
echo "</tbody></table>\n<p><b>" . h(count($satirlar)) . "</b> reddedilen geçiş.</p>\n";
ilerleme(100);
sayfa_sonu();
