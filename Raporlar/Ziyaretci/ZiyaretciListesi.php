<?php
/*
[Rapor]
Baslik=Ziyaretçi Listesi
DurumGoster=1
*/
// Visits that started in the period: who came, to whom, how long they stayed and the card.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$kosul = kisi_kosulu($db);
$satirlar = satirlar($db, "select z.id, z.ZiyaretciAdi, z.ZiyaretciFirma, z.KartNo, z.Basla, z.Bitis, z.CikisDurum, z.PlakaNo,
    z.ZiyaretciSayisi, p.Adi, p.Soyadi, d.Adi as DepartmanAdi,
    (select count(*) from ziyaretci_hareket zh where zh.ZiyaretID=z.id) as GecisSayisi
    from ziyaretler z left join personel p on p.id=z.ZiyaretEdilen left join departmanlar d on d.id=z.ZiyaretEdilenDepartman
    where z.Basla >= ? and z.Basla < date_add(?, interval 1 day)" . ($kosul === '1' ? '' : " and $kosul") . "
    order by z.Basla, z.id", array($bas, $bit));
ilerleme(60);
sayfa_basi('Ziyaretçi Listesi', $bas, $bit);
$gunluk = array();
foreach ($satirlar as $r) { $g = tarih_tr(substr($r['Basla'], 0, 10)); $gunluk[$g] = ($gunluk[$g] ?? 0) + 1; }
cubuk_grafik('Günlere göre ziyaret sayısı', $gunluk);
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Giriş</th><th>Çıkış</th><th class=\"sayi\">Süre</th><th>Ziyaretçi</th><th>Firma</th>"
    . "<th>Ziyaret Edilen</th><th>Departman</th><th>Kart No</th><th>Plaka</th><th class=\"sayi\">Geçiş</th></tr></thead><tbody>\n";
$toplam = 0;
foreach ($satirlar as $r) {
    $icerde = (int)$r['CikisDurum'] === 0 || $r['Bitis'] === null;
    $dk = $icerde ? 0 : max(0, (int)round((strtotime($r['Bitis']) - strtotime($r['Basla'])) / 60));
    $toplam += $dk;
    echo '<tr><td>' . h(date('d.m.Y H:i', strtotime($r['Basla']))) . '</td><td>' . ($icerde ? 'Ziyaretçi İçerde' : h(date('d.m.Y H:i', strtotime($r['Bitis']))))
        . '</td><td class="sayi">' . h($icerde ? '' : sure($dk)) . '</td><td>' . h($r['ZiyaretciAdi'])
        . ((int)$r['ZiyaretciSayisi'] > 1 ? ' (+' . h((int)$r['ZiyaretciSayisi'] - 1) . ')' : '') . '</td><td>' . h($r['ZiyaretciFirma'])
        . '</td><td>' . h(trim($r['Adi'] . ' ' . $r['Soyadi'])) . '</td><td>' . h($r['DepartmanAdi']) . '</td><td>' . h($r['KartNo'])
        . '</td><td>' . h($r['PlakaNo']) . '</td><td class="sayi">' . h($r['GecisSayisi']) . "</td></tr>\n";
}
echo "</tbody></table>\n<p><b>" . h(count($satirlar)) . "</b> ziyaret, toplam süre " . h(sure($toplam) ?: '0:00') . ".</p>\n";
ilerleme(100);
sayfa_sonu();
