<?php
/*
[Rapor]
Baslik=İçeridekiler
*/
// Who is inside now, by area (the whole site, then each door group): a person is inside when
// their last allowed pass there since midnight (or IceridekilerSaat hours back, for night shifts)
// is an entry. Areas without an exit reader are listed apart ("çıkışı bilinmeyen"). Visitors with
// their host are listed for users with the visitor permission (ZiyaretciTakip) unless persons were
// chosen. The same rules as Warden's "İçeridekiler".
require __DIR__ . '/../_ortak.inc';
$db = baglan();
ilerleme(5);
$simdi = time();
$saat = satirlar($db, "select DegerInt from genel_ayarlar where Alan='IceridekilerSaat' limit 1");
$saatGeri = $saat ? (int)$saat[0]['DegerInt'] : 0;
$basZaman = $saatGeri > 0 ? $simdi - $saatGeri * 3600 : strtotime(date('Y-m-d', $simdi) . ' 00:00:00');
$degerler = array(date('Y-m-d', $basZaman), date('Y-m-d', $simdi), date('Y-m-d H:i:s', $basZaman), date('Y-m-d H:i:s', $simdi));
$kosul = kisi_kosulu($db);

$alanlar = array();
foreach (satirlar($db, "select id, KapiAdi from access_kapi_gruplari order by KapiAdi, id") as $r) $alanlar[(int)$r['id']] = $r['KapiAdi'];
$cikisli = array();
foreach (satirlar($db, "select distinct KapiGrupID from access_cihazlar where GirisCikisDurum in (0, 2)") as $r) $cikisli[(int)$r['KapiGrupID']] = true;

$sonGecisler = satirlar($db, "select t.PersonelID as id, t.KapiID, t.GirisCikisDurum as yon, t.Tarih, t.Saat, p.KartNo, p.Adi, p.Soyadi,
    d.Adi as Departman, '' as EvSahibi, 0 as ziyaretci from (
      select PersonelID, KapiID, GirisCikisDurum, Tarih, Saat,
        row_number() over (partition by PersonelID, KapiID order by Tarih desc, Saat desc, id desc) n
      from access_hareketler where GirisIzin=1 and Tarih between ? and ? and Saat is not null
        and timestamp(Tarih, Saat) >= ? and timestamp(Tarih, Saat) <= ?) t
    join personel p on p.id=t.PersonelID left join departmanlar d on d.id=p.Departman
    where t.n=1 and $kosul", $degerler);
ilerleme(50);
if (trim(degisken('gelen')) === '' && program_izni($db, 'ZiyaretciTakip')) {
    $sonGecisler = array_merge($sonGecisler, satirlar($db, "select t.ZiyaretID as id, t.KapiID, t.GirisCikis as yon, t.Tarih, t.Saat,
        z.KartNo, z.ZiyaretciAdi as Adi, '' as Soyadi, 'Ziyaretçi' as Departman, concat_ws(' ', h.Adi, h.Soyadi) as EvSahibi,
        1 as ziyaretci from (
          select ZiyaretID, KapiID, GirisCikis, Tarih, Saat,
            row_number() over (partition by ZiyaretID, KapiID order by Tarih desc, Saat desc, id desc) n
          from ziyaretci_hareket where IzinDurum=1 and Tarih between ? and ? and Saat is not null
            and timestamp(Tarih, Saat) >= ? and timestamp(Tarih, Saat) <= ?) t
        join ziyaretler z on z.id=t.ZiyaretID left join personel h on h.id=z.ZiyaretEdilen
        where t.n=1 and z.CikisDurum=0", $degerler));
}

// Area lists: door groups, and the site by each person's last pass anywhere.
$liste = array();   // area id => rows
$kisiler = array();
foreach ($sonGecisler as $r) {
    $anahtar = ($r['ziyaretci'] ? 'Z' : 'P') . $r['id'];
    $zaman = $r['Tarih'] . ' ' . $r['Saat'];
    $r['zaman'] = $zaman;
    $r['ayri'] = empty($cikisli[(int)$r['KapiID']]);
    if ((int)$r['yon'] === 1) $liste[(int)$r['KapiID']][] = $r;
    if (!isset($kisiler[$anahtar]) || $zaman > $kisiler[$anahtar]['zaman']) $kisiler[$anahtar] = $r;
}
foreach ($kisiler as $r) if ((int)$r['yon'] === 1) $liste[0][] = $r;

sayfa_basi('İçeridekiler', date('Y-m-d', $basZaman), date('Y-m-d', $simdi));
echo '<p class="ozet">' . h(date('d.m.Y H:i', $simdi)) . " itibarıyla içeride olanlar.</p>\n";
$sirali = array(0 => 'Tüm Tesis') + $alanlar;
$toplam = array();
foreach ($sirali as $id => $ad) $toplam[$ad] = isset($liste[$id]) ? count($liste[$id]) : 0;
cubuk_grafik('Bölgelere göre içerideki kişi sayısı', $toplam);
foreach ($sirali as $id => $ad) {
    if (empty($liste[$id])) continue;
    usort($liste[$id], function ($a, $b) {
        if ($a['ayri'] !== $b['ayri']) return $a['ayri'] ? 1 : -1;
        return strcmp(trim($a['Soyadi'] . ' ' . $a['Adi']), trim($b['Soyadi'] . ' ' . $b['Adi']));
    });
    echo "<table class=\"liste\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr class=\"ara\"><td colspan=\"6\">" . h($ad) . ' (' . count($liste[$id]) . " kişi)</td></tr>\n";
    echo "<tr><th>Kart No</th><th>Adı</th><th>Soyadı</th><th>Departman</th><th>Ev Sahibi</th><th>Giriş</th></tr></thead><tbody>\n";
    foreach ($liste[$id] as $r) {
        echo '<tr><td>' . h($r['KartNo']) . '</td><td>' . h($r['Adi']) . '</td><td>' . h($r['Soyadi']) . '</td><td>' . h($r['Departman'])
            . '</td><td>' . h($r['EvSahibi']) . '</td><td' . ($r['ayri'] ? ' class="uyari"' : '') . '>' . h(date('d.m.Y H:i', strtotime($r['zaman'])))
            . ($r['ayri'] ? ' (çıkışı bilinmeyen)' : '') . "</td></tr>\n";
    }
    echo "</tbody></table>\n";
}
if (!$liste) echo "<table class=\"liste\" cellspacing=\"0\" cellpadding=\"3\"><tbody><tr><td>İçeride kimse yok.</td></tr></tbody></table>\n";
ilerleme(100);
sayfa_sonu();
