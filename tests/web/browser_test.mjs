// The browser build in a real browser: Debian's chromium, headless, driven by puppeteer-core. The page
// is loaded, the map waited for, level 1 tapped and played with the lines of a game-mode script,
// which the simulator plays headless first: every board and score must be the simulator's. Then the
// page is reloaded and the progress must still be there.
//
// node browser_test.mjs SITE SIM SCRIPT OUT PUPPETEER
//   SITE: the built page (build-web/site); SIM: zembrilo-sim; SCRIPT: the game-mode script;
//   OUT: where the screenshots go; PUPPETEER: the folder holding node_modules/puppeteer-core.
// Exit 0 when every check passed, 1 when one failed, 77 when the page or puppeteer-core is missing.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

const [site, sim, scriptFile, out, puppeteerHome] = process.argv.slice(2);
const SKIP = 77;
if (!site || !fs.existsSync(path.join(site, 'zembrilo.js'))) {
  console.log(`no browser build in ${site} (scripts/web builds it): skipped`);
  process.exit(SKIP);
}
const puppeteerEntry = path.join(puppeteerHome || '', 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js');
if (!fs.existsSync(puppeteerEntry)) {
  console.log(`no puppeteer-core in ${puppeteerHome} (scripts/test --web installs it): skipped`);
  process.exit(SKIP);
}
const { default: puppeteer } = await import(pathToFileURL(puppeteerEntry).href);
fs.mkdirSync(out, { recursive: true });

const DESIGN_W = 512, DESIGN_H = 911;
// The map's button of level 1 on a first start, in design points (y upwards).
const LEVEL_BUTTONS = { 1: [300, 203] };
const DIRECTIONS = { up: [0, 1], down: [0, -1], left: [-1, 0], right: [1, 0] };

let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}${ok || !detail ? '' : '\n    ' + detail}`);
  if (!ok) failures++;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The headless run of the same script: its `dump` and `store` lines, in order.
const lines = fs.readFileSync(scriptFile, 'utf8').split('\n').map((l) => l.trim()).filter((l) => l && !l.startsWith('#'));
const reference = execFileSync(sim, ['--game', scriptFile], { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })
  .trim().split('\n').map((l) => JSON.parse(l));
const referenceDumps = reference.filter((d) => 'cells' in d);
const referenceStore = reference.find((d) => 'disk' in d);
check(referenceDumps.length > 0 && referenceStore !== undefined, 'the headless run prints its dumps and the store');
// Every level screen of the page draws the board the headless run drew: its clock stands still at
// the seed the headless level screen read from its clock.
const levelSeed = referenceDumps[0].seed;

// The page, served as a web server would (the wasm with its own type, for streaming compilation).
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const file = path.join(site, path.normalize(new URL(req.url, 'http://page').pathname));
  if (!file.startsWith(site)) { res.writeHead(403); res.end(); return; }
  fs.readFile(file, (err, data) => {
    if (err) { res.writeHead(404); res.end(); return; }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    res.end(data);
  });
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/index.html`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zembrilo-web-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=document-user-activation-required'],
});
const page = await browser.newPage();
await page.setViewport({ width: DESIGN_W, height: DESIGN_H });
const pageErrors = [];
page.on('pageerror', (e) => pageErrors.push(e.stack || e.message));
page.on('console', (m) => { if (/warning|error/.test(m.text())) console.log('page says: ' + m.text()); });
// The time of the first frame the map is on show, watched on every animation frame.
await page.evaluateOnNewDocument(() => {
  (function watch() {
    const M = window.Module;
    const audio = M && M.SDL2 && M.SDL2.audioContext;
    if (audio && window.zembriloAudioAtStart === undefined) window.zembriloAudioAtStart = audio.state;
    if (M && M.calledRun && M._zembrilo_screen) {
      const shown = JSON.parse(M.UTF8ToString(M._zembrilo_screen(M.frames)));
      if (shown.scene === 'LevelLayer') {
        window.zembriloMapAt = performance.now();
        console.log('zembrilo: the map is on show');
        return;
      }
    }
    requestAnimationFrame(watch);
  })();
});

const screen = () => page.evaluate(() => {
  const M = window.Module;
  return M && M.calledRun ? JSON.parse(M.UTF8ToString(M._zembrilo_screen(M.frames))) : { scene: '', layers: [] };
});
const levelState = async () => {
  const text = await page.evaluate(() => Module.UTF8ToString(Module._zembrilo_level_state(Module.frames)));
  return text ? JSON.parse(text) : null;
};
const store = async () => JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._zembrilo_store())));
async function waitFor(what, test, seconds = 60) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await test();
    if (value) return value;
    if (Date.now() > end) throw new Error(`${what} never happened`);
    await sleep(30);
  }
}
const onShow = (name) => waitFor(`${name} on show`, async () => {
  const s = await screen();
  return s.scene === name || s.layers.includes(name);
});
// Design points to the page's pixels, through where the canvas is and how large it is drawn.
async function pagePoint(x, y) {
  const box = await page.evaluate(() => {
    const r = Module.canvas.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height };
  });
  return [box.left + (x * box.width) / DESIGN_W, box.top + ((DESIGN_H - y) * box.height) / DESIGN_H];
}
async function tap(x, y) {
  const [px, py] = await pagePoint(x, y);
  await page.mouse.move(px, py);
  await page.mouse.down();
  await sleep(40);
  await page.mouse.up();
}
// As the headless `settle`: until the board takes a move, the level is decided or a dialog waits.
const settle = () => waitFor('a settled board', async () => {
  const ready = await page.evaluate(() => Module._zembrilo_ready_for_move());
  const state = await levelState();
  const s = await screen();
  return ready || (state && (state.flags.g_GameWin || state.flags.g_GameOver)) ||
    ['CompleteLayer', 'LoseLayer', 'FailureLayer'].some((d) => s.layers.includes(d));
});
async function cellPoint(col, row) {
  return JSON.parse(await page.evaluate((c, r) => Module.UTF8ToString(Module._zembrilo_cell_point(c, r)), col, row));
}
// A finger drag from the cell's centre most of the way to its neighbour's.
async function swap(col, row, dir) {
  const [dc, dr] = DIRECTIONS[dir];
  const from = await cellPoint(col, row);
  const to = await cellPoint(col + dc, row + dr);
  const [x0, y0] = await pagePoint(from.x, from.y);
  const [x1, y1] = await pagePoint(from.x + (to.x - from.x) * 0.6, from.y + (to.y - from.y) * 0.6);
  await page.mouse.move(x0, y0);
  await page.mouse.down();
  for (let k = 1; k <= 6; k++) {
    await page.mouse.move(x0 + ((x1 - x0) * k) / 6, y0 + ((y1 - y0) * k) / 6);
    await sleep(16);
  }
  await page.mouse.up();
  await sleep(100);
  await settle();
}
// A screenshot of the canvas, and how many colours it has (a blank or broken canvas has few).
async function shoot(name) {
  const file = path.join(out, name);
  const canvas = await page.$('#canvas');
  const png = await canvas.screenshot({ path: file });
  const colours = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + b64;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
    return { width: c.width, height: c.height, colours: seen.size };
  }, Buffer.from(png).toString('base64'));
  check(colours.width === DESIGN_W && colours.height === DESIGN_H && colours.colours > 1000,
    `${name}: the canvas shows a picture`, JSON.stringify(colours));
  return png;
}

try {
  // Nothing is run in the page from outside until the map shows: the test driver's calls count as
  // the player's activation, which would let the audio start by itself.
  const mapShown = new Promise((resolve) => page.on('console', (m) => {
    if (m.text() === 'zembrilo: the map is on show') resolve();
  }));
  await page.goto(`${url}?clock=${levelSeed}`);
  await Promise.race([mapShown, sleep(60000).then(() => { throw new Error('the map never showed'); })]);
  const mapAt = await page.evaluate(() => window.zembriloMapAt);
  const progress = await page.evaluate(() => [Module.loadedBytes, Module.totalBytes]);
  const dataSize = fs.statSync(path.join(site, 'zembrilo.data')).size;
  check(progress[0] === dataSize && progress[1] === dataSize, 'the progress bar followed the assets to their end',
    `shown ${progress[0]} of ${progress[1]} bytes, the data file has ${dataSize}`);
  // Read in the page as the audio appeared, before anything from outside ran in the page.
  const audioBefore = await page.evaluate(() => window.zembriloAudioAtStart || 'none');

  let dump = 0;
  let firstTap = true;
  for (const line of lines) {
    const [command, ...words] = line.split(/\s+/);
    if (command === 'wait-for') {
      await onShow(words[0]);
      await sleep(600); // the dialog's own opening timeline, before it takes taps
    } else if (command === 'tap') {
      await tap(Number(words[0]), Number(words[1]));
      if (firstTap) {
        firstTap = false;
        const audio = await waitFor('audio', () => page.evaluate(() =>
          Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state === 'running' ? 'running' : ''), 5)
          .catch(() => 'not running');
        // The browser holds the page's audio until the player first touches it; the tap starts it.
        check(audioBefore === 'suspended' && audio === 'running', 'the sound starts at the first tap',
          `before the tap: ${audioBefore}, after it: ${audio}`);
      }
    } else if (command === 'seed') {
      // The page's clock already stands at the headless level screen's seed.
    } else if (command === 'level') {
      await waitFor('the gift to close', async () => !(await screen()).layers.includes('SignLayer'));
      await sleep(300);
      await shoot('web-map.png');
      const button = LEVEL_BUTTONS[Number(words[0])];
      if (!button) throw new Error(`no map button known for level ${words[0]}`);
      await tap(button[0], button[1]);
      await onShow('GameLayer');
      await settle();
    } else if (command === 'swap') {
      await swap(Number(words[0]), Number(words[1]), words[2]);
    } else if (command === 'dump') {
      const mine = await levelState();
      const theirs = referenceDumps[dump];
      const fields = (d) => d && JSON.stringify([d.seed, d.moves_left, d.score, d.goals, d.cells]);
      check(fields(mine) === fields(theirs), `dump ${dump + 1}: the board, moves, score and goals are the headless run's`,
        `page: ${fields(mine)}\n    headless: ${fields(theirs)}`);
      if (dump === 1) await shoot('web-level.png');
      dump++;
    } else if (command === 'store') {
      // The next level opens as in the headless run. The stars come from the score after the bonus
      // shots, which land where the pieces are at that moment of the animations: they follow the
      // page's frame times, so only a won level's range is checked.
      const mine = await store();
      check(mine.disk.AvailableLevelIndex === referenceStore.disk.AvailableLevelIndex,
        'the store holds the next open level as the headless run\'s',
        `page: ${mine.disk.AvailableLevelIndex}, headless: ${referenceStore.disk.AvailableLevelIndex}`);
      check(mine.disk.LevelStarsOf_0 >= 1 && mine.disk.LevelStarsOf_0 <= 3, 'the store holds the stars of the won level',
        `page: ${mine.disk.LevelStarsOf_0}`);
    } else {
      throw new Error(`the browser test does not know the script line "${line}"`);
    }
  }

  // The progress survives a reload: it was written to the browser's storage.
  await waitFor('the store to reach the browser storage', () => page.evaluate(() => Module.storeWritten), 10);
  const before = await store();
  await page.reload();
  await waitFor('the map after the reload', () => page.evaluate(() => window.zembriloMapAt));
  const after = await store();
  for (const key of ['AvailableLevelIndex', 'LevelStarsOf_0', 'coin']) {
    check(after.disk[key] !== undefined && after.disk[key] === before.disk[key],
      `after a reload the store still holds ${key}`, `before: ${before.disk[key]}, after: ${after.disk[key]}`);
  }

  const weight = Object.fromEntries(['zembrilo.wasm', 'zembrilo.data', 'zembrilo.js', 'index.html']
    .map((f) => [f, fs.statSync(path.join(site, f)).size]));
  const total = Object.values(weight).reduce((a, b) => a + b, 0);
  console.log(`page weight: wasm ${weight['zembrilo.wasm']} B, data ${weight['zembrilo.data']} B, ` +
    `js ${weight['zembrilo.js']} B, html ${weight['index.html']} B, total ${total} B`);
  console.log(`first frame of the map: ${Math.round(mapAt)} ms after the page was asked for`);
  check(pageErrors.length === 0, 'the page raised no error', pageErrors.join('\n    '));
} catch (e) {
  check(false, 'the browser run', e.stack || String(e));
  const state = await levelState().catch(() => null);
  console.log('on show:', JSON.stringify(await screen().catch(() => null)));
  if (state) console.log('level:', JSON.stringify({ moves_left: state.moves_left, score: state.score, flags: state.flags }));
  console.log('store:', JSON.stringify(await store().catch(() => null)));
  console.log('page errors:', pageErrors.join(' / '));
  await page.screenshot({ path: path.join(out, 'failure.png') }).catch(() => {});
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
console.log(failures === 0 ? 'all checks passed' : `${failures} checks failed`);
process.exit(failures === 0 ? 0 : 1);
