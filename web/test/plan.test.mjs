// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The plan in the browser: the reference plans (tests/plans) open from their .veradine files and
// from their share codes (tests/plans/*.share) to the same blocks, fields and free space (the free
// space worked out by Python's ipaddress), and come back as the same codes; split, join, notes,
// undo; a share link reopens the plan as it was; damaged codes and files are refused with the
// reason.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, writeFileSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { open, root, sharedBrowser } from './harness.mjs';

const plans = join(root, 'tests', 'plans');
const names = readdirSync(plans).filter((f) => f.endsWith('.veradine')).map((f) => f.slice(0, -'.veradine'.length));

const web = sharedBrowser();

async function tree(page) {
  return page.evaluate(() => [...document.querySelectorAll('#plan-tree tbody tr')].map((tr) => ({
    prefix: tr.dataset.prefix,
    free: tr.classList.contains('free'),
    cells: [...tr.cells].slice(1, 7).map((c) => c.textContent), // name, status, VLAN, description, tags, hosts
  })));
}

// Splits the block through its dialog, to the length chosen (or the one the dialog proposes).
async function split(page, prefix, length) {
  await page.click(`button[data-action="split"][data-prefix="${prefix}"]`);
  if (length) await page.select('#split-length', String(length));
  await page.click('#split-save');
}

const shareCode = (page) => page.$eval('#plan-link', (e) => new URL(e.value).hash.slice('#plan='.length));

// What the page shows against the file: every block with its fields, and the free space of every
// block with blocks in it, as Python's ipaddress works it out.
function checkAgainstFile(rows, name) {
  const file = JSON.parse(readFileSync(join(plans, `${name}.veradine`), 'utf8'));
  const blocks = rows.filter((r) => !r.free);
  assert.deepEqual(blocks.map((r) => r.prefix), file.blocks.map((b) => b.prefix));
  blocks.forEach((row, i) => {
    const b = file.blocks[i];
    assert.deepEqual(row.cells.slice(0, 5), [b.name ?? '', b.status ?? 'active', b.vlan ? String(b.vlan) : '', b.description ?? '', (b.tags ?? []).join(', ')], b.prefix);
  });
  const free = JSON.parse(execFileSync('python3', [join(root, 'web', 'test', 'free_space.py'), join(plans, `${name}.veradine`)], { encoding: 'utf8' }));
  const expected = Object.values(free).flat().sort();
  assert.deepEqual(rows.filter((r) => r.free).map((r) => r.prefix).sort(), expected);
}

describe('the reference plans', () => {
  for (const name of names) {
    test(`${name}: the file opens to its blocks and free space`, async () => {
      const page = await open(web.browser, `${web.server.url}#view=plan`);
      const input = await page.$('#plan-file');
      await input.uploadFile(join(plans, `${name}.veradine`));
      await page.waitForSelector('#plan-body:not([hidden])');
      checkAgainstFile(await tree(page), name);
      const share = join(plans, `${name}.share`);
      if (existsSync(share)) assert.equal(await shareCode(page), readFileSync(share, 'utf8').trim());
      await page.close();
    });

    test(`${name}: the share code opens to the same plan and comes back as the same code`, async (t) => {
      const share = join(plans, `${name}.share`);
      if (!existsSync(share)) {
        t.skip(`no ${name}.share in tests/plans yet`);
        return;
      }
      const code = readFileSync(share, 'utf8').trim();
      const page = await open(web.browser, `${web.server.url}#plan=${code}`);
      await page.waitForSelector('#plan-body:not([hidden])');
      checkAgainstFile(await tree(page), name);
      assert.equal(await shareCode(page), code);
      assert.equal(new URLSearchParams((await page.evaluate(() => location.hash)).slice(1)).get('plan'), code);
      await page.close();
    });
  }
});

describe('saving a plan', () => {
  test('Save .veradine file writes the plan the file held', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'veradine-web-save-'));
    const page = await open(web.browser, `${web.server.url}#plan=${readFileSync(join(plans, 'provider-v6.share'), 'utf8').trim()}`);
    const session = await page.createCDPSession();
    await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
    await page.click('#plan-save');
    const saved = join(folder, 'plan.veradine');
    for (let i = 0; i < 100 && !existsSync(saved); ++i) await new Promise((done) => setTimeout(done, 50));
    const text = readFileSync(saved, 'utf8');
    assert.deepEqual(JSON.parse(text), JSON.parse(readFileSync(join(plans, 'provider-v6.veradine'), 'utf8')));
    // One block a line, as the format has it.
    assert.equal(text.split('\n').filter((line) => line.startsWith('{"prefix"')).length, JSON.parse(text).blocks.length);
    await page.close();
  });
});

describe('editing a plan', () => {
  test('split, notes, join and undo, and the share link reopens it', async () => {
    const page = await open(web.browser, `${web.server.url}#view=plan`);
    page.on('dialog', (dialog) => dialog.accept());
    await page.type('#plan-new', '10.0.0.0/24');
    await page.keyboard.press('Enter');
    await split(page, '10.0.0.0/24');
    await split(page, '10.0.0.0/25');
    // Halves of halves; under the standard rule a /26 holds 62 hosts, a /25 126.
    assert.deepEqual((await tree(page)).map((r) => [r.prefix, r.cells[5]]), [
      ['10.0.0.0/24', '254'], ['10.0.0.0/25', '126'], ['10.0.0.0/26', '62'], ['10.0.0.64/26', '62'], ['10.0.0.128/25', '126']]);

    await page.click('button[data-action="notes"][data-prefix="10.0.0.64/26"]');
    await page.type('#notes-name', 'Library');
    await page.type('#notes-vlan', '5000');
    await page.click('#notes-save');
    assert.equal(await page.$eval('#notes-error', (e) => e.textContent), 'VLAN 5000 is not from 1 to 4094');
    await page.click('#notes-vlan', { clickCount: 3 });
    await page.type('#notes-vlan', '100');
    await page.type('#notes-description', 'Reading rooms, "quiet" & <floor 2>');
    await page.type('#notes-tags', 'wifi, wifi');
    await page.click('#notes-save');
    assert.match(await page.$eval('#notes-error', (e) => e.textContent), /wifi/);
    await page.click('#notes-tags', { clickCount: 3 });
    await page.type('#notes-tags', 'wifi, staff ,');
    await page.click('#notes-save');
    const noted = (await tree(page)).find((r) => r.prefix === '10.0.0.64/26');
    assert.deepEqual(noted.cells.slice(0, 5), ['Library', 'active', '100', 'Reading rooms, "quiet" & <floor 2>', 'wifi, staff']);

    // Copy share link puts the link on the clipboard; it opens the same plan in another tab.
    await web.browser.defaultBrowserContext().overridePermissions(web.server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await page.click('#plan-share');
    await page.waitForFunction(() => document.getElementById('plan-status').textContent !== '');
    assert.equal(await page.$eval('#plan-status', (e) => e.textContent), 'Share link copied.');
    const link = await page.evaluate(() => navigator.clipboard.readText());
    assert.equal(link, await page.$eval('#plan-link', (e) => e.value));
    const other = await open(web.browser, link);
    assert.deepEqual(await tree(other), await tree(page));
    await other.close();

    // Joining the /25 drops the named /26: the page asks (accepted above).
    await page.click('button[data-action="join"][data-prefix="10.0.0.0/25"]');
    assert.deepEqual((await tree(page)).filter((r) => !r.free).map((r) => r.prefix), ['10.0.0.0/24', '10.0.0.0/25', '10.0.0.128/25']);
    await page.click('#plan-undo');
    assert.equal((await tree(page)).find((r) => r.prefix === '10.0.0.64/26').cells[0], 'Library');
    await page.close();
  });

  test('an IPv6 block split by nibble and to a length', async () => {
    const page = await open(web.browser, `${web.server.url}#view=plan`);
    await page.type('#plan-new', '2001:db8::/32');
    await page.keyboard.press('Enter');
    // IPv6 splits by nibble unless told: sixteen /36s.
    await split(page, '2001:db8::/32');
    assert.equal((await tree(page)).length, 17);
    await page.click('button[data-action="join"][data-prefix="2001:db8::/32"]');
    assert.equal((await tree(page)).length, 1);
    // Into four /34s (2001:db8::, :4000::, :8000::, :c000::), the second into eight /37s.
    await split(page, '2001:db8::/32', 34);
    await split(page, '2001:db8:4000::/34', 37);
    const blocks = (await tree(page)).filter((r) => !r.free).map((r) => r.prefix);
    assert.equal(blocks.length, 1 + 4 + 8);
    assert.deepEqual(blocks.slice(0, 5), ['2001:db8::/32', '2001:db8::/34', '2001:db8:4000::/34', '2001:db8:4000::/37', '2001:db8:4800::/37']);
    assert.deepEqual(blocks.slice(10), ['2001:db8:7800::/37', '2001:db8:8000::/34', '2001:db8:c000::/34']);
    await page.close();
  });

  test('a plan of thousands of rows shows the first 2,000, then every row when asked', async () => {
    const page = await open(web.browser, `${web.server.url}#view=plan`);
    await page.type('#plan-new', '10.0.0.0/8');
    await page.keyboard.press('Enter');
    await split(page, '10.0.0.0/8', 20);
    assert.equal((await tree(page)).length, 2000);
    assert.equal(await page.$eval('#plan-more-note', (e) => e.textContent), 'The first 2,000 of 4,097 rows are shown.');
    await page.click('#plan-more');
    const rows = await tree(page);
    assert.equal(rows.length, 4097);
    assert.equal(rows[4096].prefix, '10.255.240.0/20');
    assert.equal(await page.$eval('#plan-more-box', (e) => e.hidden), true);
    await page.close();
  });

  for (const [what, code, reason] of [
    ['an empty code', ' ', /empty/],
    ['a damaged code', '%%%', /not allowed/],
  ]) {
    test(`${what} is refused with the reason`, async () => {
      const page = await open(web.browser, `${web.server.url}#view=plan`);
      await page.type('#plan-code', code);
      await page.keyboard.press('Enter');
      assert.match(await page.$eval('#plan-error', (e) => e.textContent), reason);
      assert.equal(await page.$eval('#plan-code', (e) => e.getAttribute('aria-invalid')), 'true');
      await page.close();
    });
  }

  test('a damaged file is refused with its line and column', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'veradine-web-'));
    const path = join(folder, 'bad.veradine');
    writeFileSync(path, '{"format": "veradine-plan", "version": 1,\n"blocks": [\n{"prefix": "10.0.0.0/33"}\n]}\n');
    const page = await open(web.browser, `${web.server.url}#view=plan`);
    await (await page.$('#plan-file')).uploadFile(path);
    await page.waitForFunction(() => document.getElementById('plan-error').textContent !== '');
    assert.match(await page.$eval('#plan-error', (e) => e.textContent), /^bad\.veradine: line 3: .*\(at character \d+\)$/);
    await page.close();
  });
});
