// The browser test of the web build: the system's Chromium, headless with software WebGL, plays
// the page as a phone would. It taps START with touch events, reaches the world, starts stage 1,
// lets the battle bot win it on screen, claims the result, reloads the page and finds the same
// player (gold and the stage's star); the canvas must show a varied picture at every step. A
// purchase made just before the tab is closed, or its renderer killed, is still there when the
// page opens again. Then it plays each journey file in the page (index.html?script=...), and
// prints the measured figures.
//
//   node tests/web/play.mjs SITE_DIR JOURNEY...
// SITE_DIR is build/web/site; each JOURNEY is a file the page fetches from SITE_DIR/journeys.
// Prints one line per check and "web: N passed, N failed"; exit 1 on any failure.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const [site, ...journeys] = process.argv.slice(2);
if (!site) {
  console.error('usage: node play.mjs SITE_DIR [JOURNEY...]');
  process.exit(2);
}
const chromium = process.env.MB_CHROMIUM || '/usr/bin/chromium';
const port = 18000 + (process.pid % 1000);
const origin = `http://127.0.0.1:${port}`;
let passed = 0;
let failed = 0;
const figures = {};

function check(ok, what, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok   ${what}${detail ? ` (${detail})` : ''}`);
  } else {
    failed++;
    console.log(`FAIL ${what}${detail ? ` (${detail})` : ''}`);
  }
  return ok;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Every question to the page goes through the DevTools protocol without a user gesture:
// puppeteer's own evaluate counts as one, which would unlock the page's sound by itself.
const sessions = new WeakMap();
async function ask(page, expression) {
  if (!sessions.has(page)) {
    sessions.set(page, await page.createCDPSession());
  }
  const answer = await sessions.get(page).send('Runtime.evaluate',
      { expression, returnByValue: true, awaitPromise: true, userGesture: false });
  if (answer.exceptionDetails) {
    throw new Error(answer.exceptionDetails.exception?.description || answer.exceptionDetails.text);
  }
  return answer.result.value;
}

async function until(page, test, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await ask(page, test).catch(() => undefined);
    if (value) {
      return value;
    }
    if (Date.now() > end) {
      throw new Error(`${what}: not within ${seconds} s`);
    }
    await sleep(100);
  }
}

const call = (page, name, type, args = []) =>
  ask(page, `Module.ccall(${JSON.stringify(name)}, ${JSON.stringify(type)}, ` +
            `${JSON.stringify(args.map(() => 'string'))}, ${JSON.stringify(args)})`);

async function scene(page) {
  return call(page, 'mb_web_scene', 'string');
}

async function waitScene(page, name, seconds = 20) {
  await until(page, `Module.ccall('mb_web_scene','string',[],[]) === ${JSON.stringify(name)}`,
              seconds, `scene ${name}`);
}

async function waitShown(page, objectPath, seconds = 20) {
  await until(page, `Module.ccall('mb_web_active','number',['string'],[${JSON.stringify(objectPath)}]) === 1`,
              seconds, `object ${objectPath}`);
}

// A finger down on the object's centre, held for a few frames, then lifted.
async function tap(page, objectPath, after = 80) {
  const where = await call(page, 'mb_web_locate', 'string', [objectPath]);
  if (!where) {
    throw new Error(`tap: ${objectPath} is not on the page`);
  }
  const [x, y] = where.split(',').map(Number);
  await page.touchscreen.touchStart(x, y);
  await sleep(80);
  await page.touchscreen.touchEnd();
  await sleep(after);
}

// The next frame's pixel census: a picture, not a blank or one-colour canvas.
async function picture(page, step) {
  await call(page, 'mb_web_picture_request', null);
  const before = await call(page, 'mb_web_frames', 'number');
  await until(page, `Module.ccall('mb_web_frames','number',[],[]) >= ${before + 2}`, 10, 'frames');
  const census = JSON.parse(await call(page, 'mb_web_picture', 'string'));
  check(census.colours >= 16 && census.varied > 0.05, `the canvas shows a picture: ${step}`,
        `${census.width} x ${census.height}, ${census.colours} colours, ` +
        `${(100 * census.varied).toFixed(0)}% off the main colour`);
}

// Frames per second over `seconds`, and how many of those frames asked WebGL for its errors.
async function framesPerSecond(page, seconds) {
  const sample = "[Module.ccall('mb_web_frames', 'number', [], []), performance.now(), mbGlErrorQueries]";
  const start = await ask(page, sample);
  await sleep(seconds * 1000);
  const end = await ask(page, sample);
  return { rate: (end[0] - start[0]) / ((end[1] - start[1]) / 1000), frames: end[0] - start[0],
           errorQueries: end[2] - start[2] };
}

async function openPage(browser, query = '') {
  const page = await browser.newPage();
  await page.emulate({
    viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
               'Chrome/120.0 Mobile Safari/537.36',
  });
  // Counts the page's WebGL error queries (each one waits on the GPU process).
  await page.evaluateOnNewDocument(() => {
    const getError = WebGLRenderingContext.prototype.getError;
    window.mbGlErrorQueries = 0;
    WebGLRenderingContext.prototype.getError = function () {
      window.mbGlErrorQueries++;
      return getError.call(this);
    };
  });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(`${origin}/index.html${query}`, { waitUntil: 'load' });
  return page;
}

function sizes() {
  const files = ['merge-brigade.wasm', 'merge-brigade.js', 'merge-brigade.data', 'merge-brigade.data.js', 'index.html'];
  let total = 0;
  for (const name of files) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    figures[`${name} bytes / gzip`] = `${bytes.length} / ${packed}`;
    total += packed;
  }
  figures['download, gzip total MB'] = (total / 1048576).toFixed(2);
  return total;
}

async function playAndReload(browser) {
  const page = await openPage(browser);
  const firstFrame = await until(page, 'Module.mb && Module.mb.firstFrameMs', 60, 'first frame');
  figures['first frame, ms after navigation'] = Math.round(firstFrame);
  check(true, 'the first frame is drawn', `${Math.round(firstFrame)} ms after navigation`);
  await picture(page, 'title');
  check(await scene(page) === 'IntroScene', 'the page opens on the title');
  const audioBefore = await ask(page, 'Module.mb.audio()');

  await tap(page, 'UICanvas/EnterButton');
  await waitScene(page, 'WorldScene');
  check(true, 'a tap on START reaches the world');
  const audioAfter = await ask(page, 'Module.mb.audio()');
  check(audioBefore === 'suspended' && audioAfter === 'running', 'sound waits for the first tap, then runs',
        `before: ${audioBefore}, after: ${audioAfter}`);

  await waitShown(page, 'PopupCanvas/Popup_Tutorial');
  await tap(page, 'PopupCanvas/Popup_Tutorial/Panel/close');
  await waitShown(page, 'PopupCanvas/Popup_DailyReward');
  await tap(page, 'PopupCanvas/Popup_DailyReward/Panel/close');
  await sleep(700);
  await picture(page, 'world');
  const goldPath = 'PopupCanvas/WorldUI/TopBar/Gold/CurGold';
  const fuelPath = 'PopupCanvas/WorldUI/TopBar/Fuel/CurFuel';
  const stageButton = 'UICanvas/Scroll/Viewport/Page1/StageButtonGroupPattern0/Slot0/StageButton0';
  const star = `${stageButton}/Achievement/Star_1/star`;
  check(await call(page, 'mb_web_text', 'string', [goldPath]) === '100,000', 'a new player has 100,000 gold');
  // The browser's back button is the back key: on the world map it asks to quit.
  await page.goBack();
  await waitShown(page, 'PopupCanvas/Popup_Quit', 5).then(() => check(true, 'the browser\'s back button asks to quit'),
      () => check(false, 'the browser\'s back button asks to quit'));
  await page.keyboard.press('Escape');
  await sleep(500);
  check(await call(page, 'mb_web_active', 'number', ['PopupCanvas/Popup_Quit']) === 0, 'Escape closes the quit popup');

  await tap(page, stageButton);
  await waitShown(page, 'PopupCanvas/Popup_Stage');
  await tap(page, 'PopupCanvas/Popup_Stage/Panel/gameStart');
  await waitScene(page, 'MainScene');
  check(true, 'stage 1 starts from its popup');
  await sleep(4000);
  await picture(page, 'battle');

  // Hidden, as a phone app in the background: no frames, no sound; back again, both go on.
  const setHidden = (hidden) => ask(page, `Object.defineProperty(document, 'visibilityState',
      { value: ${hidden ? "'hidden'" : "'visible'"}, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));`);
  await setHidden(true);
  await sleep(300);
  const framesHidden = await call(page, 'mb_web_frames', 'number');
  await sleep(1500);
  const framesLater = await call(page, 'mb_web_frames', 'number');
  const audioHidden = await ask(page, 'Module.mb.audio()');
  check(framesLater === framesHidden && audioHidden === 'suspended', 'a hidden page pauses the game and its sound',
        `${framesLater - framesHidden} frames in 1.5 s, sound ${audioHidden}`);
  await setHidden(false);
  await sleep(1000);
  const framesBack = await call(page, 'mb_web_frames', 'number');
  const audioBack = await ask(page, 'Module.mb.audio()');
  check(framesBack > framesLater && audioBack === 'running', 'a page shown again plays on',
        `${framesBack - framesLater} frames in 1 s, sound ${audioBack}`);

  await call(page, 'mb_web_autoplay', 'number');
  await sleep(20000);  // the board fills up before the busy part
  await call(page, 'mb_web_step_ms', 'string');
  const busy = await framesPerSecond(page, 10);
  figures['battle fps (busy, software WebGL)'] = busy.rate.toFixed(1);
  check(busy.frames > 0 && busy.errorQueries * 10 < busy.frames,
        'a busy battle does not ask WebGL for its errors every frame',
        `${busy.errorQueries} queries in ${busy.frames} frames`);
  const [step, logic] = (await call(page, 'mb_web_step_ms', 'string')).split(',').map(Number);
  figures['battle frame, ms: whole step / logic'] = `${step.toFixed(2)} / ${logic.toFixed(2)}`;
  figures['battle logic rate, frames per second it allows'] = (1000 / logic).toFixed(0);
  await picture(page, 'busy battle');
  await until(page, "Module.ccall('mb_web_autoplay_finished','number',[],[]) === 1", 300, 'the battle\'s end');
  const claim = 'PopupCanvas/Popup_Result/Context/BottomButtons/claim';
  await waitShown(page, claim);
  check(true, 'the battle ends with the result popup');
  await sleep(4000);
  await picture(page, 'result');
  await tap(page, claim);
  await waitScene(page, 'WorldScene');
  await sleep(2500);
  const won = await call(page, 'mb_web_active', 'number', [star]) === 1;
  check(won, 'stage 1 is cleared (its first star shows)');
  const gold = await call(page, 'mb_web_text', 'string', [goldPath]);
  const fuel = await call(page, 'mb_web_text', 'string', [fuelPath]);
  check(gold !== '' && gold !== '100,000', 'the battle changed the saved gold', gold);
  const [heap, used] = (await call(page, 'mb_web_memory', 'string')).split(',').map(Number);
  figures['memory, wasm heap MB / malloc in use MB'] =
      `${(heap / 1048576).toFixed(1)} / ${(used / 1048576).toFixed(1)}`;
  const js = await ask(page, 'performance.memory ? performance.memory.usedJSHeapSize : 0');
  figures['memory, JS heap MB'] = (js / 1048576).toFixed(1);
  await until(page, 'Module.mb.saves().settled', 10, 'saves carried to IndexedDB');
  const saves = await ask(page, 'Module.mb.saves()');
  figures['quick copy of the saves, characters'] = saves.quickBytes;
  check(saves.synced > 0 && saves.failed === 0, 'every save reached IndexedDB',
        `${saves.synced} syncs, ${saves.failed} failed`);

  await page.reload({ waitUntil: 'load' });
  await until(page, 'Module.mb && Module.mb.firstFrameMs', 60, 'first frame after the reload');
  await picture(page, 'title after the reload');
  await tap(page, 'UICanvas/EnterButton');
  await waitScene(page, 'WorldScene');
  await sleep(2500);
  check(await call(page, 'mb_web_active', 'number', ['PopupCanvas/Popup_Tutorial']) === 0,
        'the reloaded page knows the player (no first-run guide)');
  const goldAfter = await call(page, 'mb_web_text', 'string', [goldPath]);
  check(goldAfter === gold, 'the gold survives the reload', `${gold} -> ${goldAfter}`);
  const fuelAfter = await call(page, 'mb_web_text', 'string', [fuelPath]);
  check(fuelAfter !== '' && fuelAfter === fuel, 'the fuel spent stays spent', `${fuel} -> ${fuelAfter}`);
  check(await call(page, 'mb_web_active', 'number', [star]) === 1, 'stage 1 stays cleared after the reload');
  await picture(page, 'world after the reload');
  await page.close();
}

// A purchase, then the tab gone at once: closed, or its renderer killed, as soon as the frame
// that bought has handed the change to storage (IndexedDB's sync is then still under way). The
// same profile opened again still has the purchase.
async function purchaseThenGone(browser, how, slotName) {
  const slot = `PopupCanvas/Popup_Shop/Page/Daily/Slots/${slotName}`;
  const page = await openPage(browser);
  await until(page, 'Module.mb && Module.mb.firstFrameMs', 60, 'first frame');
  await toWorld(page);
  await tap(page, 'PopupCanvas/WorldUI/BottomBar/ShopButton');
  await waitShown(page, `${slot}/buyon`);
  const before = (await ask(page, 'Module.mb.saves()')).state;
  await tap(page, `${slot}/buyon`, 0);
  const end = Date.now() + 10000;
  while ((await ask(page, 'Module.mb.saves().state')) === before) {
    if (Date.now() > end) {
      throw new Error('the purchase was not saved within 10 s');
    }
  }
  const saves = await ask(page, 'Module.mb.saves()');
  if (how === 'killed') {
    const session = await page.createCDPSession();
    session.send('Page.crash').catch(() => {});
    await sleep(500);
    await page.close().catch(() => {});
  } else {
    await page.close();
  }

  const again = await openPage(browser);
  await until(again, 'Module.mb && Module.mb.firstFrameMs', 60, 'first frame after the purchase');
  const restored = (await ask(again, 'Module.mb.saves()')).restored;
  await toWorld(again);
  await tap(again, 'PopupCanvas/WorldUI/BottomBar/ShopButton');
  await sleep(1000);
  const bought = await call(again, 'mb_web_active', 'number', [`${slot}/buyoff`]) === 1;
  check(bought, `a purchase (${slotName}) survives the tab ${how} right after it`,
        `state ${saves.state}, IndexedDB ${saves.synced} syncs done then; ` +
        (restored ? `restored from the quick copy (state ${restored})` : 'IndexedDB had it'));
  await again.close();
}

// From the title to the world map of a player who has been here before.
async function toWorld(page) {
  await tap(page, 'UICanvas/EnterButton');
  await waitScene(page, 'WorldScene');
  await sleep(2500);
  if (await call(page, 'mb_web_active', 'number', ['PopupCanvas/Popup_Tutorial']) === 1) {
    await tap(page, 'PopupCanvas/Popup_Tutorial/Panel/close');
    await waitShown(page, 'PopupCanvas/Popup_DailyReward');
  }
  if (await call(page, 'mb_web_active', 'number', ['PopupCanvas/Popup_DailyReward']) === 1) {
    await tap(page, 'PopupCanvas/Popup_DailyReward/Panel/close');
    await sleep(700);
  }
}

async function journey(browser, file) {
  const page = await openPage(browser, `?script=journeys/${encodeURIComponent(file)}`);
  const status = await until(page, 'Module.mb && Module.mb.exitStatus !== undefined && String(Module.mb.exitStatus)',
                             600, `journey ${file}`);
  const log = await ask(page, "Module.mb.log.slice(-3).join(' | ')");
  check(status === '0', `the journey ${file} plays in the page`, log);
  await page.close();
}

async function main() {
  const server = spawn('python3', ['-m', 'http.server', String(port), '--bind', '127.0.0.1', '--directory', site],
                       { stdio: 'ignore' });
  const profiles = [];
  const launch = async () => {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'mb-chromium-'));
    profiles.push(profile);
    // Chromium's own autoplay policy holds the sound until a gesture (no flag for it: an
    // explicit --autoplay-policy lets this headless build start sound at once).
    const args = ['--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync', '--no-first-run'];
    if (process.getuid && process.getuid() === 0) {
      args.push('--no-sandbox');
    }
    return puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args });
  };
  try {
    for (let i = 0; i < 50; i++) {
      const up = await fetch(`${origin}/index.html`).then((r) => r.ok).catch(() => false);
      if (up) break;
      await sleep(100);
    }
    check(sizes() < 10 * 1048576, 'the download is under 10 MB compressed', `${figures['download, gzip total MB']} MB`);
    let browser = await launch();
    try {
      await playAndReload(browser);
      await purchaseThenGone(browser, 'closed', 'DailySlot2');
      await purchaseThenGone(browser, 'killed', 'DailySlot1');
    } catch (error) {
      // What the page showed when it went wrong, beside the site.
      const pages = await browser.pages();
      const shot = path.join(site, '..', 'browser-test-failure.png');
      if (pages.length > 0) {
        await pages[pages.length - 1].screenshot({ path: shot }).catch(() => {});
      }
      check(false, 'the game plays from the title to a won battle and back', `${error.message}; see ${shot}`);
    } finally {
      await browser.close();
    }
    for (const file of journeys) {
      browser = await launch();  // a fresh profile: a new player
      try {
        await journey(browser, file);
      } catch (error) {
        check(false, `the journey ${file} plays in the page`, error.message);
      } finally {
        await browser.close();
      }
    }
  } finally {
    server.kill();
    for (const profile of profiles) {
      fs.rmSync(profile, { recursive: true, force: true });
    }
  }
  console.log('figures: ' + JSON.stringify(figures));
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main();
