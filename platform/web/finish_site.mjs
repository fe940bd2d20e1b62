// Finishes the page's site after the link:
//   quorvane.wasm.js      the wasm as base64 text, which a page opened from
//                         disk loads with a script tag (it cannot fetch)
//   quorvane.webmanifest  the app manifest, with the icons that are there
//   sw.js                 the service worker, its cache named after the
//                         contents of every file it keeps
//
//   node finish_site.mjs SITE_DIR service_worker.js quorvane.webmanifest
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [site, worker_source, manifest_source] = process.argv.slice(2);
const at = (name) => path.join(site, name);

const wasm = fs.readFileSync(at('quorvane.wasm'));
fs.writeFileSync(at('quorvane.wasm.js'),
  '// The game\'s wasm for a page opened from disk, where it cannot be fetched.\n' +
  `var qvWasmBase64 = "${wasm.toString('base64')}";\n`);

// The icons make_icons drew: the manifest lists the square PNGs of at
// least 48 pixels and the scalable one; the page's own is the 32 pixel one.
const icons = [], pngs = [];
const hicolor = at('icons/hicolor');
if (fs.existsSync(hicolor)) {
  for (const size of fs.readdirSync(hicolor).sort((a, b) => parseInt(a) - parseInt(b))) {
    const n = parseInt(size);
    const png = `icons/hicolor/${size}/apps/quorvane.png`;
    if (!fs.existsSync(at(png))) continue;
    pngs.push(png);
    if (n >= 48) icons.push({ src: png, sizes: size, type: 'image/png', purpose: 'any' });
  }
  const svg = 'icons/hicolor/scalable/apps/quorvane.svg';
  if (fs.existsSync(at(svg))) icons.push({ src: svg, sizes: 'any', type: 'image/svg+xml' });
}
const manifest = JSON.parse(fs.readFileSync(manifest_source, 'utf8'));
manifest.icons = icons;
fs.writeFileSync(at('quorvane.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// What a player needs to start the game again with no network.
const kept = ['quorvane.html', 'quorvane.js', 'quorvane.wasm', 'quorvane.webmanifest', ...pngs,
  ...icons.filter((i) => !pngs.includes(i.src)).map((i) => i.src)];
const hash = crypto.createHash('sha256');
for (const name of kept) hash.update(name + '\0').update(fs.readFileSync(at(name)));
const version = hash.digest('hex').slice(0, 16);
const worker = fs.readFileSync(worker_source, 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', kept.map((n) => JSON.stringify(n)).join(', '));
fs.writeFileSync(at('sw.js'), worker);
