<?php
/*
[Rapor]
Baslik=Puantaj Özeti
DurumGoster=1
Hesapla=1
*/
// Per person: worked, absent and leave days, late arrivals, early leaves, normal work and overtime
// from the attendance day computation of the period.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(10);
$ozet = array();
foreach (gun_satirlari($db) as $r) {
    $k = $r['PersonelID'];
    if (!isset($ozet[$k])) $ozet[$k] = array('kart' => $r['KartNo'], 'sicil' => $r['SicilNo'], 'ad' => $r['Adi'] . ' ' . $r['Soyadi'],
        'dep' => $r['DepartmanAdi'], 'calisma' => 0, 'devamsiz' => 0, 'izin' => 0, 'gec' => 0, 'gecgun' => 0, 'erken' => 0,
        'normal' => 0, 'fazla' => 0);
    $o = &$ozet[$k];
    if ($r['Durum'] === 'DEVAMSIZ') $o['devamsiz']++;
    elseif (gun_suruyor($r)) { unset($o); continue; }   // not over yet: neither worked nor absent
    elseif ((string)$r['Durum'] !== '' && dk($r['NormalCalisma']) == 0 && dk($r['FazlaMesai']) == 0) $o['izin']++;
    else $o['calisma']++;
    if (dk($r['GecGelme']) > 0) { $o['gec'] += dk($r['GecGelme']); $o['gecgun']++; }
    $o['erken'] += dk($r['ErkenCikma']);
    $o['normal'] += dk($r['NormalCalisma']);
    $o['fazla'] += dk($r['FazlaMesai']);
    unset($o);
}
ilerleme(60);
sayfa_basi('Puantaj Özeti', $bas, $bit, true);
echo "<table class=\"liste\" width=\"100%\" cellspacing=\"0\" cellpadding=\"3\"><thead><tr><th>Kart No</th><th>Sicil No</th><th>Adı Soyadı</th><th>Departman</th><th class=\"sayi\">Çalışılan Gün</th>"
    . "<th class=\"sayi\">Devamsız</th><th class=\"sayi\">İzin / Tatil</th><th class=\"sayi\">Geç Gelme</th><th class=\"sayi\">Erken Çıkma</th>"
    . "<th class=\"sayi\">Normal Çalışma</th><th class=\"sayi\">Fazla Mesai</th></tr></thead><tbody>\n";
$toplam = array('normal' => 0, 'fazla' => 0, 'devamsiz' => 0);
foreach ($ozet as $o) {
    foreach ($toplam as $a => $v) $toplam[$a] += $o[$a];
    echo '<tr><td>' . h($o['kart']) . '</td><td>' . h($o['sicil']) . '</td><td>' . h($o['ad']) . '</td><td>' . h($o['dep'])
        . '</td><td class="sayi">' . h($o['calisma']) . '</td><td class="sayi' . ($o['devamsiz'] ? ' uyari' : '') . '">' . h($o['devamsiz'])
        . '</td><td class="sayi">' . h($o['izin']) . '</td><td class="sayi">' . h(sure($o['gec'])) . ($o['gecgun'] ? ' (' . h($o['gecgun']) . ' gün)' : '')
        . '</td><td class="sayi">' . h(sure($o['erken'])) . '</td><td class="sayi">' . h(sure($o['normal'])) . '</td><td class="sayi">'
        . h(sure($o['fazla'])) . "</td></tr>\n";
}
echo '<tr class="ara"><td colspan="5">Toplam: ' . h(count($ozet)) . ' personel</td><td class="sayi">' . h($toplam['devamsiz'])
    . '</td><td></td><td></td><td></td><td class="sayi">' . h(sure($toplam['normal'])) . '</td><td class="sayi">' . h(sure($toplam['fazla']))
    . "</td></tr>\n</tbody></table>\n";
ilerleme(100);
sayfa_sonu();
