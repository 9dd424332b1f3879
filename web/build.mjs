// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Builds the page into web/dist: index.html, app.js (bundled and minified by esbuild), style.css,
// veradine.wasm (from the preset "wasm": build-wasm/web/wasm/veradine.wasm, or $VERADINE_WASM), and
// veradine.html, the single-file edition with all of these inside (the .wasm as base64), for a page
// saved to the disk and opened from a file: address.

import { build, transform } from 'esbuild';
import { chmod, copyFile, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const root = resolve(here, '..');
const out = process.env.VERADINE_WEB_DIST || join(here, 'dist');
const wasm = process.env.VERADINE_WASM || join(root, 'build-wasm', 'web', 'wasm', 'veradine.wasm');

const cmake = await readFile(join(root, 'CMakeLists.txt'), 'utf8');
const version = /project\(Veradine VERSION ([0-9.]+)/.exec(cmake)[1];

await rm(out, { recursive: true, force: true });
await mkdir(out, { recursive: true });

const bundle = await build({
  entryPoints: [join(here, 'src', 'main.js')],
  bundle: true,
  minify: true,
  format: 'iife',
  target: ['es2020'],
  write: false,
  legalComments: 'none',
});
const script = bundle.outputFiles[0].text;
const css = (await transform(await readFile(join(here, 'src', 'style.css'), 'utf8'), { loader: 'css', minify: true })).code;
const page = (await readFile(join(here, 'src', 'index.html'), 'utf8')).replaceAll('@VERSION@', version);

const hosted = page
  .replace('<!--STYLE-->', '<link rel="stylesheet" href="style.css">')
  .replace('<!--SCRIPT-->', '<script src="app.js" defer></script>');
await writeFile(join(out, 'index.html'), hosted);
await writeFile(join(out, 'app.js'), script);
await writeFile(join(out, 'style.css'), css);
await copyFile(wasm, join(out, 'veradine.wasm'));
await chmod(join(out, 'veradine.wasm'), 0o644); // data for the browser, not a program

// The single file: the script's "</script" cannot end the element early (esbuild writes none, but
// make sure).
const wasmBase64 = (await readFile(wasm)).toString('base64');
const safe = (text) => text.replaceAll('</script', '<\\/script');
const single = page
  .replace('<!--STYLE-->', () => `<style>${css}</style>`)
  .replace('<!--SCRIPT-->', () => `<script>veradineWasm="${wasmBase64}";</script>\n<script>${safe(script)}</script>`);
await writeFile(join(out, 'veradine.html'), single);
console.log(`web/dist: index.html, app.js, style.css, veradine.wasm, veradine.html (Veradine ${version})`);
