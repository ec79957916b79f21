// The web view in Debian's chromium (headless), driven over the DevTools protocol by puppeteer-core.
// Talks to its caller in lines: JSON reports on stdout, answers on stdin (the test inserts a new
// pass while the page stays open). Usage: node tarayici.mjs URL SCREENSHOT_PREFIX
import puppeteer from 'puppeteer-core';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import readline from 'node:readline';

const [adres, ekran] = process.argv.slice(2);
const satirOkuyucu = readline.createInterface({ input: process.stdin });
const girdi = satirOkuyucu[Symbol.asyncIterator]();
const yaz = (o) => process.stdout.write(JSON.stringify(o) + '\n');
const profil = mkdtempSync(join(tmpdir(), 'warden-web-chromium-'));

const tarayici = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  acceptInsecureCerts: true,   // the server's certificate is the self-signed one it made
  userDataDir: profil,
  args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
         '--disable-background-networking', '--disable-component-update', '--disable-sync'],
});
try {
  const sayfa = await tarayici.newPage();
  await sayfa.setViewport({ width: 390, height: 844 });

  const girisYap = async (kullanici, parola) => {
    await sayfa.goto(adres + '/', { waitUntil: 'domcontentloaded' });
    await sayfa.type('input[name=kullanici]', kullanici);
    await sayfa.type('input[name=parola]', parola);
    await Promise.all([sayfa.waitForNavigation({ waitUntil: 'domcontentloaded' }), sayfa.click('main button[type=submit]')]);
  };
  const satirlar = () => sayfa.$$eval('#icerik tr[data-kisi]', (l) => l.map((t) => t.dataset.kisi));
  const tasma = () => sayfa.evaluate(() => document.documentElement.scrollWidth - document.documentElement.clientWidth);
  const bak = async (yol, ad, genislik, yukseklik) => {
    await sayfa.setViewport({ width: genislik, height: yukseklik });
    await sayfa.goto(adres + yol, { waitUntil: 'load' });
    await sayfa.screenshot({ path: `${ekran}-${ad}-${genislik}.png`, fullPage: true });
    return tasma();
  };

  await girisYap('admin', 'admin123');
  const cerezler = (await sayfa.cookies()).map((c) => ({ ad: c.name, httpOnly: c.httpOnly, secure: c.secure, sameSite: c.sameSite }));
  yaz({ adim: 'admin', yol: new URL(sayfa.url()).pathname, satirlar: await satirlar(), cerezler,
        site: await sayfa.$eval('#icerik b[data-sayi="0"]', (b) => b.textContent) });

  // A new pass shows up in the open page by itself.
  await sayfa.evaluate(() => { window.ayniSayfa = true; });
  yaz({ adim: 'yeniGecisBekleniyor' });
  const { value: kisi } = await girdi.next();
  await sayfa.waitForSelector(`#icerik tr[data-kisi="${kisi}"]`, { timeout: 20000 });
  yaz({ adim: 'yeniGecis', ayniSayfa: await sayfa.evaluate(() => window.ayniSayfa === true), satirlar: await satirlar() });

  // The name filter applies as it is typed, without a reload.
  await sayfa.type('form.suzgec input[name=ad]', 'IŞIK');
  await sayfa.waitForFunction(() => document.querySelectorAll('#icerik tr[data-kisi]').length === 1, { timeout: 10000 });
  yaz({ adim: 'suzgec', satirlar: await satirlar(), ayniSayfa: await sayfa.evaluate(() => window.ayniSayfa === true) });

  const tasmalar = {};
  let reddedilen = -1;
  for (const [yol, ad] of [['/iceridekiler', 'iceridekiler'], ['/hareketler', 'hareketler'], ['/kapilar', 'kapilar']]) {
    tasmalar[ad + '-390'] = await bak(yol, ad, 390, 844);
    if (ad === 'hareketler') reddedilen = await sayfa.$$eval('#icerik tr.ret', (l) => l.length);
    tasmalar[ad + '-360'] = await bak(yol, ad, 360, 740);
    tasmalar[ad + '-1280'] = await bak(yol, ad, 1280, 800);
  }
  yaz({ adim: 'ekranlar', tasmalar, reddedilen });

  await sayfa.setViewport({ width: 390, height: 844 });
  await sayfa.goto(adres + '/iceridekiler', { waitUntil: 'domcontentloaded' });
  await Promise.all([sayfa.waitForNavigation({ waitUntil: 'domcontentloaded' }), sayfa.click('form.cikis button')]);
  yaz({ adim: 'cikis', yol: new URL(sayfa.url()).pathname });

  await girisYap('ayse', 'ayse123');
  yaz({ adim: 'ayse', yol: new URL(sayfa.url()).pathname, satirlar: await satirlar(),
        site: await sayfa.$eval('#icerik b[data-sayi="0"]', (b) => b.textContent) });
  await sayfa.screenshot({ path: `${ekran}-ayse-390.png`, fullPage: true });
} catch (e) {
  yaz({ adim: 'hata', mesaj: String(e && e.stack || e) });
  process.exitCode = 1;
} finally {
  satirOkuyucu.close();
  await tarayici.close();
  rmSync(profil, { recursive: true, force: true });
}
