<?php
/*
[Rapor]
Baslik=Mola Kullanım Raporu
DurumGoster=1
*/
// Breaks taken through the break doors: each exit followed by the next entry of the same day is
// one break. A day whose total exceeds the plan's allowance plus the extra minutes is marked.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$kapilar = array_map(function ($r) { return (int)$r['KapiID']; }, satirlar($db, "select distinct KapiID from mola_kapi_yetkileri"));
$izin = 0;
foreach (satirlar($db, "select Sure from mola_gunluk_plan_ayrintilar where HesapTipi=1 and Sure is not null") as $r)
    $izin = max($izin, dk($r['Sure']));
$ek = (int)degisken('mola_ek_sure', '0');
$kosul = kisi_kosulu($db);
$satirlar = $kapilar ? satirlar($db, "select h.PersonelID, h.Tarih, h.Saat, h.GirisCikisDurum, p.KartNo, p.Adi, p.Soyadi, d.Adi as DepartmanAdi
    from access_hareketler h join personel p on p.id=h.PersonelID left join departmanlar d on d.id=p.Departman
    where h.GirisIzin=1 and h.Tarih between ? and ? and h.KapiID in (" . implode(',', $kapilar) . ") and $kosul
    order by p.KartNo, h.PersonelID, h.Tarih, h.Saat, h.id", array($bas, $bit)) : array();
ilerleme(50);
$gunler = array();
foreach ($satirlar as $r) {
    $k = $r['PersonelID'] . '|' . $r['Tarih'];
    if (!isset($gunler[$k])) $gunler[$k] = array('r' => $r, 'cikis' => null, 'adet' => 0, 'dk' => 0);
    $g = &$gunler[$k];
    if ((int)$r['GirisCikisDurum'] === 2) $g['cikis'] = dk($r['Saat']);
    elseif ((int)$r['GirisCikisDurum'] === 1 && $g['cikis'] !== null) {
        $g['adet']++;
        $g['dk'] += max(0, dk($r['Saat']) - $g['cikis']);
        $g['cikis'] = null;
    }
    unset($g);
}
$gunler = array_filter($gunler, function ($g) { return $g['adet'] > 0; });
sayfa_basi('Mola Kullanım Raporu', $bas, $bit);
$dep = array();
foreach ($gunler as $g) { $d = $g['r']['DepartmanAdi'] ?? 'Tanımsız'; $dep[$d][] = $g['dk']; }
$ort = array();
foreach ($dep as $d => $l) $ort[$d] = (int)round(array_sum($l) / count($l));
cubuk_grafik('Departmanlara göre günlük ortalama mola (dakika)', $ort, ' dk');
echo "<p>İzin verilen günlük mola: " . h(sure($izin) ?: '-') . ", ek süre: " . h($ek) . " dk.</p>\n";
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Tarih</th><th>Kart No</th><th>Adı Soyadı</th><th>Departman</th><th class=\"sayi\">Mola Sayısı</th>"
    . "<th class=\"sayi\">Toplam Süre</th><th>Durum</th></tr></thead><tbody>\n";
$asan = 0;
foreach ($gunler as $g) {
    $r = $g['r'];
    $fazla = $izin > 0 && $g['dk'] > $izin + $ek;
    $asan += $fazla ? 1 : 0;
    echo '<tr><td>' . h(tarih_tr($r['Tarih'])) . '</td><td>' . h($r['KartNo']) . '</td><td>' . h($r['Adi'] . ' ' . $r['Soyadi']) . '</td><td>'
        . h($r['DepartmanAdi']) . '</td><td class="sayi">' . h($g['adet']) . '</td><td class="sayi">' . h(sure($g['dk']) ?: '0:00') . '</td>'
        . ($fazla ? '<td class="uyari">Süre aşıldı</td>' : '<td>Uygun</td>') . "</tr>\n";
}
echo "</tbody></table>\n<p><b>" . h(count($gunler)) . "</b> gün listelendi, <b>" . h($asan) . "</b> gün süre aşıldı.</p>\n";
ilerleme(100);
sayfa_sonu();
