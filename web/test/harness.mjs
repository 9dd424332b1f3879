// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// What the page's tests share: the built page (web/dist) served from a local port, Debian's
// Chromium started headless through puppeteer-core (never a browser of its own), and the command
// line the figures are compared with.

import { createServer } from 'node:http';
import { execFileSync } from 'node:child_process';
import { after, before } from 'node:test';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '..', '..');
export const dist = process.env.VERADINE_WEB_DIST || resolve(here, '..', 'dist');
export const cli = process.env.VERADINE_CLI || join(root, 'build', 'src', 'cli', 'veradine-cli');

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css', '.wasm': 'application/wasm' };

// Serves web/dist on a free port of 127.0.0.1; returns { url, close }.
export async function serve() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = join(dist, path === '/' ? 'index.html' : path);
    if (!file.startsWith(dist) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'content-type': types[extname(file)] || 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done)) };
}

// The system's Chromium (Debian's package), headless, with a fresh profile.
export function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not this name
    }
  }
  throw new Error('Chromium is not installed (scripts/deps.sh web)');
}

export async function launch() {
  const profile = mkdtempSync(join(tmpdir(), 'veradine-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-dev-shm-usage', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, pipe: true });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// The server and browser a test file shares, started before its first test (then ready(web) runs,
// if given) and closed after its last; tests and the hooks of describe() blocks read web.server and
// web.browser.
export function sharedBrowser(ready) {
  const web = {};
  before(async () => {
    web.server = await serve();
    web.browser = await launch();
    await ready?.(web);
  });
  after(async () => {
    await web.browser?.close();
    await web.server?.close();
  });
  return web;
}

// A new page at the address (the server's plus the fragment), once the core has loaded. Every
// request the page makes is kept in page.requests.
export async function open(browser, url, options = {}) {
  const page = await browser.newPage();
  if (options.viewport) await page.setViewport(options.viewport);
  if (options.dark) await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
  page.requests = [];
  page.on('request', (request) => page.requests.push(request.url()));
  page.errors = [];
  page.on('pageerror', (error) => page.errors.push(error.message));
  await page.goto(url);
  await page.waitForSelector('html[data-ready="true"]', { timeout: 10000 });
  return page;
}

// The command line's answer as JSON, or its error text.
export function cliJson(args) {
  try {
    return { ok: true, value: JSON.parse(execFileSync(cli, ['--json', ...args], { encoding: 'utf8' })) };
  } catch (error) {
    return { ok: false, stderr: String(error.stderr) };
  }
}
export function cliText(args) {
  return execFileSync(cli, args, { encoding: 'utf8' });
}

// axe-core's serious and critical violations on the page as it is.
export async function axeViolations(page) {
  const source = readFileSync(join(root, 'web', 'node_modules', 'axe-core', 'axe.min.js'), 'utf8');
  await page.evaluate(source);
  const result = await page.evaluate(async () =>
    // eslint-disable-next-line no-undef
    axe.run(document, { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa', 'best-practice'] } }));
  return result.violations
    .filter((v) => v.impact === 'serious' || v.impact === 'critical')
    .map((v) => `${v.id} (${v.impact}): ${v.help} — ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
}

// The text the focused element shows or is named by, for keyboard walks.
export async function focused(page) {
  return page.evaluate(() => {
    const el = document.activeElement;
    return { id: el.id, tag: el.tagName.toLowerCase(), label: el.getAttribute('aria-label') || el.textContent.trim().slice(0, 60), action: el.dataset.action || '', prefix: el.dataset.prefix || '' };
  });
}

// Presses Tab until the element matching the test is focused (at most limit times).
export async function tabTo(page, test, limit = 60) {
  for (let i = 0; i < limit; ++i) {
    await page.keyboard.press('Tab');
    const now = await focused(page);
    if (test(now)) return now;
  }
  throw new Error('Tab never reached the element');
}
