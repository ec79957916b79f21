// Refreshes the page's content every two seconds without reloading; the filters of the muster
// list apply as they are typed. Loaded as a file: the pages allow no inline script.
'use strict';
(function () {
  const icerik = document.getElementById('icerik');
  if (!icerik) return;
  const suzgec = document.querySelector('form.suzgec');
  let bekleyen = false;

  function adres() {
    const p = new URLSearchParams(suzgec ? new FormData(suzgec) : undefined);
    const ara = p.toString();
    return location.pathname + (ara ? '?' + ara : '');
  }

  async function tazele() {
    if (bekleyen) return;
    bekleyen = true;
    try {
      const u = adres();
      const y = await fetch(u + (u.includes('?') ? '&' : '?') + 'parca=1',
                            { credentials: 'same-origin', cache: 'no-store', redirect: 'manual' });
      if (y.status === 401 || y.type === 'opaqueredirect') { location.href = '/giris'; return; }
      if (y.ok) {
        icerik.innerHTML = await y.text();
        document.body.classList.remove('kopuk');
      } else {
        document.body.classList.add('kopuk');
      }
    } catch (e) {
      document.body.classList.add('kopuk');   // shown as a banner; the next tick tries again
    } finally {
      bekleyen = false;
    }
  }

  if (suzgec) {
    let zaman = null;
    const uygula = function () {
      history.replaceState(null, '', adres());
      clearTimeout(zaman);
      zaman = setTimeout(tazele, 150);
    };
    suzgec.addEventListener('input', uygula);
    suzgec.addEventListener('change', uygula);
    suzgec.addEventListener('submit', function (e) { e.preventDefault(); uygula(); });
  }
  setInterval(tazele, 2000);
})();
