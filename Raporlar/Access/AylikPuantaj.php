<?php
/*
[Rapor]
Baslik=Aylık Puantaj Çizelgesi
DurumGoster=1
Hesapla=1
*/
// Persons by days: the hours worked each day, or a letter for absence (D), leave (İ) and
// holiday (T), "…" for a day whose shift has not ended yet; the person's totals at the end of the row.
require __DIR__ . '/../_ortak.inc';
list($bas, $bit) = donem();
$db = baglan();
ilerleme(5);
$gunler = gunler($bas, $bit);
$kisiler = array();
foreach (gun_satirlari($db) as $r) {
    $k = $r['PersonelID'];
    if (!isset($kisiler[$k])) $kisiler[$k] = array('kart' => $r['KartNo'], 'ad' => $r['Adi'] . ' ' . $r['Soyadi'], 'gun' => array(),
                                                  'normal' => 0, 'fazla' => 0, 'devamsiz' => 0);
    $n = dk($r['NormalCalisma']) + dk($r['FazlaMesai']);
    if ($r['Durum'] === 'DEVAMSIZ') { $hucre = array('D', 'devamsiz'); $kisiler[$k]['devamsiz']++; }
    elseif (gun_suruyor($r)) $hucre = array('…', 'suruyor');
    elseif ($n > 0) $hucre = array(sure($n), dk($r['GecGelme']) > 0 ? 'gec' : '');
    elseif ((string)$r['Durum'] !== '') $hucre = array(strpos($r['Durum'], 'Tatil') !== false ? 'T' : 'İ', 'izin');
    else $hucre = array('•', '');
    $kisiler[$k]['gun'][$r['Tarih']] = $hucre;
    $kisiler[$k]['normal'] += dk($r['NormalCalisma']);
    $kisiler[$k]['fazla'] += dk($r['FazlaMesai']);
}
ilerleme(40);
sayfa_basi('Aylık Puantaj Çizelgesi', $bas, $bit, true);
echo "<style type=\"text/css\">table.cizelge { border-collapse: collapse; font-size: 7pt; width: 100%; }\n"
    . "table.cizelge th, table.cizelge td { border: 1px solid #c5d2df; padding: 1pt 2pt; text-align: center; white-space: nowrap; }\n"
    . "table.cizelge th { background: #dfe8f1; } table.cizelge td.ad { text-align: left; white-space: nowrap; }\n"
    . "td.devamsiz { background: #f8d7da; color: #b00020; } td.izin { background: #e2efda; } td.gec { color: #b00020; } td.suruyor { color: #777; }\n"
    . "th.ht { background: #eee3c8; }</style>\n";
$ad = array('Pzt', 'Sal', 'Çar', 'Per', 'Cum', 'Cmt', 'Paz');
echo "<table class=\"cizelge\" width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><thead><tr><th>Kart No</th><th>Adı Soyadı</th>";
foreach ($gunler as $g) {
    $w = (int)date('N', strtotime($g));
    echo '<th' . ($w >= 6 ? ' class="ht"' : '') . '>' . h(date('j', strtotime($g))) . '<br>' . h($ad[$w - 1]) . '</th>';
}
echo "<th>Normal</th><th>Fazla</th><th>D</th></tr></thead><tbody>\n";
$i = 0;
$n = count($kisiler);
foreach ($kisiler as $k) {
    if (++$i % 100 == 0) ilerleme(40 + (int)(60 * $i / max(1, $n)));
    $satir = '<tr><td>' . h($k['kart']) . '</td><td class="ad">' . h($k['ad']) . '</td>';
    foreach ($gunler as $g) {
        $h = $k['gun'][$g] ?? array('', '');
        $satir .= '<td' . ($h[1] !== '' ? ' class="' . $h[1] . '"' : '') . '>' . h($h[0]) . '</td>';
    }
    echo $satir . '<td>' . h(sure($k['normal'])) . '</td><td>' . h(sure($k['fazla'])) . '</td><td>' . h($k['devamsiz']) . "</td></tr>\n";
}
echo "</tbody></table>\n<p>D: devamsız, İ: izinli, T: tatil, •: hesaplanacak çalışma yok; kırmızı saat: geç gelinen gün. <b>"
    . h($n) . "</b> personel.</p>\n";
ilerleme(100);
sayfa_sonu();
