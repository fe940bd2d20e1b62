// Finishes the page's site after the link:
//   quorvane.html         the game's version and the build's name written
//                         in (the page tells the version after an update)
//   quorvane.wasm.js      the wasm as base64 text, which a page opened from
//                         disk loads with a script tag (it cannot fetch)
//   quorvane.webmanifest  the app manifest, with the icons that are there
//   sw.js                 the service worker, its cache named after the
//                         contents of every file it keeps, with their digests
//
//   node finish_site.mjs SITE_DIR service_worker.js quorvane.webmanifest VERSION
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [site, worker_source, manifest_source, game_version = ''] = process.argv.slice(2);
const at = (name) => path.join(site, name);

const wasm = fs.readFileSync(at('quorvane.wasm'));
fs.writeFileSync(at('quorvane.wasm.js'),
  '// The game\'s wasm for a page opened from disk, where it cannot be fetched.\n' +
  `var qvWasmBase64 = "${wasm.toString('base64')}";\n`);

// The icons make_icons drew, those there are: for a phone's home screen the
// 192 pixel one and the maskable one, the largest of the theme and the
// scalable one for anything else. The page's own is the 32 pixel one; the
// smaller ones are the desktop's.
const FAVICON = 'icons/hicolor/32x32/apps/quorvane.png';
const icons = [
  { src: 'icons/quorvane-192.png', sizes: '192x192', type: 'image/png', purpose: 'any' },
  { src: 'icons/hicolor/512x512/apps/quorvane.png', sizes: '512x512', type: 'image/png', purpose: 'any' },
  { src: 'icons/quorvane-maskable-512.png', sizes: '512x512', type: 'image/png', purpose: 'maskable' },
  { src: 'icons/hicolor/scalable/apps/quorvane.svg', sizes: 'any', type: 'image/svg+xml', purpose: 'any' },
].filter((i) => fs.existsSync(at(i.src)));
const manifest = JSON.parse(fs.readFileSync(manifest_source, 'utf8'));
manifest.icons = icons;
fs.writeFileSync(at('quorvane.webmanifest'), JSON.stringify(manifest, null, 2) + '\n');

// What a player needs to start the game again with no network. The build
// is named after all of it, the page as it is before the name goes in.
const kept = ['quorvane.html', 'quorvane.js', 'quorvane.wasm', 'quorvane.webmanifest',
  ...[FAVICON].filter((n) => fs.existsSync(at(n))), ...icons.map((i) => i.src)];
// (A site finished before, and changed since, is finished again alike.)
const page = fs.readFileSync(at('quorvane.html'), 'utf8')
  .replace(/qvVersion = '[^']*'/, `qvVersion = '${game_version}'`).replace(/qvBuild = '[^']*'/, `qvBuild = ''`);
const build = crypto.createHash('sha256');
for (const name of kept) build.update(name + '\0').update(name === 'quorvane.html' ? page : fs.readFileSync(at(name)));
const build_name = build.digest('hex').slice(0, 16);
fs.writeFileSync(at('quorvane.html'), page.replace(`qvBuild = ''`, `qvBuild = '${build_name}'`));

const digests = kept.map((name) =>
  `${JSON.stringify(name)}: '${crypto.createHash('sha256').update(fs.readFileSync(at(name))).digest('hex')}'`);
const worker = fs.readFileSync(worker_source, 'utf8')
  .replace('@VERSION@', build_name)
  .replace('@FILES@', '\n  ' + digests.join(',\n  ') + '\n');
fs.writeFileSync(at('sw.js'), worker);
