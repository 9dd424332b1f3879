// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The web edition's speed in headless Chromium (Debian's), the browser already running:
//  - navigation start to the first figures: a link to Any Prefix opened in a new tab, until the
//    figures are on the page (the page's mark "veradine-ready"), for the hosted page (served from
//    127.0.0.1) and the single file (file:); beside the floor, the same figures as a static page
//    with no script at all (navigation start to DOMContentLoaded), in the same run;
//  - a keystroke's answer: a key pressed in the prefix entry (through the DevTools protocol, as a
//    person's key reaches the page), from the key's event to the figures updated and laid out, and
//    to the next frame;
//  - the bytes the page loads, gzip-compressed.
// Usage: node bench/web.mjs [RUNS]  (bench/web.sh builds the page first). Prints a Markdown table;
// exits 1 when a target is missed (200 ms to the first figures, 16 ms a keystroke, 300 KB).

import { readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { dist, launch, serve } from '../web/test/harness.mjs';

const runs = Number(process.argv[2] || 30);
const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const quantile = (values, q) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * q))];

const server = await serve();
const browser = await launch();
const fragment = '#prefix=10.45.200.17%2F20';

async function firstFigures(url) {
  const page = await browser.newPage();
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('veradine-ready').length > 0);
  const ms = await page.evaluate(() => performance.getEntriesByName('veradine-ready')[0].startTime);
  const rows = await page.$$eval('#prefix-facts tbody tr', (r) => r.length);
  if (rows < 10) throw new Error(`no figures at ${url}`);
  const html = await page.evaluate(() => {
    const copy = document.documentElement.cloneNode(true);
    copy.querySelectorAll('script').forEach((s) => s.remove());
    return `<!doctype html>${copy.outerHTML}`;
  });
  await page.close();
  return { ms, html };
}

async function staticFloor(url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'domcontentloaded' });
  const ms = await page.evaluate(() => performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd);
  await page.close();
  return ms;
}

// Warm the browser (its first tab pays for starting its renderer).
await firstFigures(`${server.url}${fragment}`);
const hosted = [];
const single = [];
const floor = [];
let snapshot = '';
for (let i = 0; i < runs; ++i) {
  const h = await firstFigures(`${server.url}${fragment}`);
  hosted.push(h.ms);
  snapshot = h.html.replace(/<link rel="stylesheet" href="style.css">/, `<style>${readFileSync(join(dist, 'style.css'), 'utf8')}</style>`);
  single.push((await firstFigures(`${pathToFileURL(join(dist, 'veradine.html')).href}${fragment}`)).ms);
}
const folder = mkdtempSync(join(tmpdir(), 'veradine-bench-'));
writeFileSync(join(folder, 'static.html'), snapshot);
for (let i = 0; i < runs; ++i) floor.push(await staticFloor(pathToFileURL(join(folder, 'static.html')).href));

// Keystrokes: type a prefix of each family key by key, then delete it again.
const page = await browser.newPage();
await page.goto(`${server.url}#prefix=`);
await page.waitForSelector('html[data-ready="true"]');
await page.evaluate(() => {
  const input = document.getElementById('prefix-input');
  window.keyTimes = [];
  let down = 0;
  input.addEventListener('keydown', (event) => { down = event.timeStamp; }, true);
  // After the page's own input handler (added first): lay out, then wait for the frame.
  input.addEventListener('input', () => {
    const start = down;
    void document.getElementById('prefix-facts').getBoundingClientRect();
    const answered = performance.now() - start;
    requestAnimationFrame(() => window.keyTimes.push([answered, performance.now() - start]));
  });
});
await page.click('#prefix-input');
for (let i = 0; i < Math.max(1, Math.round(runs / 10)); ++i) {
  for (const text of ['172.16.254.1/23', '2001:db8:16b9:6e70::1/56']) {
    for (const key of text) await page.keyboard.press(key);
    for (let k = 0; k < text.length; ++k) await page.keyboard.press('Backspace');
  }
}
await new Promise((done) => setTimeout(done, 100));
const keys = await page.evaluate(() => window.keyTimes);
await page.close();
await browser.close();
await server.close();

const bytes = ['index.html', 'app.js', 'style.css', 'veradine.wasm'].map((f) => gzipSync(readFileSync(join(dist, f)), { level: 9 }).length);
const total = bytes.reduce((a, b) => a + b, 0);
const singleBytes = gzipSync(readFileSync(join(dist, 'veradine.html')), { level: 9 }).length;
const answered = keys.map((k) => k[0]);
const framed = keys.map((k) => k[1]);
const f = (ms) => `${ms.toFixed(1)} ms`;
console.log(`| Measure (${runs} runs, median) | Veradine | Floor | Ratio | Target |`);
console.log('|---|---|---|---|---|');
console.log(`| navigation start → first figures, hosted (127.0.0.1) | ${f(median(hosted))} | ${f(median(floor))} (the same figures, static, no script) | ${(median(hosted) / median(floor)).toFixed(2)} | ≤ 200 ms |`);
console.log(`| navigation start → first figures, single file (file:) | ${f(median(single))} | ${f(median(floor))} | ${(median(single) / median(floor)).toFixed(2)} | ≤ 200 ms |`);
console.log(`| keystroke → figures laid out (${keys.length} keys; 95th percentile ${f(quantile(answered, 0.95))}) | ${f(median(answered))} | | | ≤ 16 ms |`);
console.log(`| keystroke → next frame (95th percentile ${f(quantile(framed, 0.95))}) | ${f(median(framed))} | | | |`);
console.log(`| bytes loaded, gzip -9 (html, js, css, wasm) | ${bytes.join(' + ')} = ${total} | | | ≤ 307,200 |`);
console.log(`| the single file, gzip -9 | ${singleBytes} | | | |`);
const missed = median(hosted) > 200 || median(single) > 200 || quantile(answered, 0.95) > 16 || total > 307200;
process.exit(missed ? 1 : 0);
