// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Any Prefix in the browser: a table of prefixes of both families, typed into the page, shows the
// figures the command line gives for them (its --json element byte for byte, and every label and
// text of its text output), under both host rules; text that is no prefix shows the command line's
// reason and position. The address holds the entry, so a link reopens it.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { cliJson, cliText, open, sharedBrowser } from './harness.mjs';

// Edge cases of both families: host bits set, /31 and /32 (RFC 3021), a classful length, a netmask
// and a wildcard mask, a block holding several registry entries, IPv6 /127 (RFC 6164), /128, ::/0,
// an IPv4-mapped address, a length between nibbles.
const prefixes = [
  ['10.45.200.17/20', 'standard'],
  ['192.0.2.52/31', 'standard'],
  ['192.0.2.52/31', 'classic'],
  ['198.51.100.7/32', 'standard'],
  ['172.16.5.4', 'standard'],
  ['10.1.2.3 255.255.252.0', 'standard'],
  ['10.1.2.3/0.0.3.255', 'standard'],
  ['192.0.0.0/24', 'standard'],
  ['0.0.0.0/0', 'classic'],
  ['2001:db8:16b9::1/48', 'standard'],
  ['2001:db8::/127', 'standard'],
  ['2001:db8::/127', 'classic'],
  ['::1/128', 'standard'],
  ['::/0', 'standard'],
  ['::ffff:192.0.2.1/126', 'standard'],
  ['2001:db8:b240::/42', 'standard'],
];

let page;
const web = sharedBrowser(async ({ browser, server }) => {
  page = await open(browser, `${server.url}#prefix=`);
});

async function enter(text, rule) {
  await page.select('#prefix-rule', rule);
  await page.click('#prefix-input', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.type('#prefix-input', text);
}

async function shown() {
  return page.evaluate(() => ({
    json: document.getElementById('prefix-json').textContent,
    rows: [...document.querySelectorAll('#prefix-facts tbody tr')].map((tr) => ({
      key: tr.dataset.key, value: tr.dataset.value, label: tr.cells[0]?.textContent ?? tr.querySelector('th').textContent,
      text: tr.querySelector('td').textContent,
    })),
    error: document.getElementById('prefix-error').textContent,
    hidden: document.getElementById('prefix-facts').hidden,
    hash: location.hash,
  }));
}

describe('Any Prefix gives the command line\'s figures', () => {
  for (const [text, rule] of prefixes) {
    test(`${text} (${rule})`, async () => {
      await enter(text, rule);
      const page_ = await shown();
      const args = rule === 'classic' ? ['--host-rule', 'classic', text] : [text];
      const expected = cliJson(args);
      assert.ok(expected.ok, expected.stderr);
      assert.equal(page_.json, JSON.stringify(expected.value[0]));
      // The people's figures: each "Label: text" line of the command line's text output, in order.
      const lines = cliText(args).trimEnd().split('\n').map((line) => {
        const colon = line.indexOf(': ');
        return [line.slice(0, colon), line.slice(colon + 2).trim()];
      });
      assert.deepEqual(page_.rows.map((r) => [r.label, r.text]), lines);
      // Each row's machine value is the JSON member of its key.
      for (const row of page_.rows) {
        const member = expected.value[0][row.key];
        if (member === undefined) assert.equal(row.value, '', row.key);
        else assert.equal(row.value, Array.isArray(member) ? member.join(' ') : String(member), row.key);
      }
      assert.equal(new URLSearchParams(page_.hash.slice(1)).get('prefix'), text);
    });
  }

  test('worked by hand: 10.45.200.17/20', async () => {
    await enter('10.45.200.17/20', 'standard');
    const rows = Object.fromEntries((await shown()).rows.map((r) => [r.key, r.text]));
    // 32 - 20 = 12 host bits: 4,096 addresses, 4,094 hosts; 200 = 192 + 8, blocks of 16.
    assert.equal(rows.network, '10.45.192.0/20');
    assert.equal(rows.broadcast, '10.45.207.255');
    assert.equal(rows.addresses, '4,096');
    assert.equal(rows.hosts, '4,094');
  });

  for (const bad of ['10.0.0.256/8', '10.0.0.0/33', '2001:db8::g/64', '10.0.0.0 255.0.255.0', 'hello']) {
    test(`no prefix: ${bad}`, async () => {
      await enter(bad, 'standard');
      const page_ = await shown();
      const expected = cliJson([bad]);
      assert.equal(expected.ok, false);
      // The command line: "<input>: <reason> (at character n)".
      assert.equal(page_.error, expected.stderr.trim().slice(bad.length + 2));
      assert.equal(page_.hidden, true);
      assert.equal(await page.$eval('#prefix-input', (e) => e.getAttribute('aria-invalid')), 'true');
    });
  }

  test('Copy all copies every figure as "label<Tab>text" lines', async () => {
    const context = web.browser.defaultBrowserContext();
    await context.overridePermissions(web.server.url.replace(/\/$/, ''), ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    await enter('2001:db8:16b9::1/48', 'standard');
    await page.click('#prefix-copy');
    await page.waitForFunction(() => document.getElementById('prefix-copied').textContent !== '');
    assert.equal(await page.$eval('#prefix-copied', (e) => e.textContent), 'Copied.');
    const copied = await page.evaluate(() => navigator.clipboard.readText());
    const lines = cliText(['2001:db8:16b9::1/48']).trimEnd().split('\n').map((line) => {
      const colon = line.indexOf(': ');
      return `${line.slice(0, colon)}\t${line.slice(colon + 2).trim()}`;
    });
    assert.equal(copied, lines.join('\n'));
  });

  test('pasted garbage gets a reason, never a crash', async () => {
    // Long texts, a NUL inside, an emoji, two prefixes: each refused with its reason.
    for (const text of ['x'.repeat(40000), '10.0.0.0/8\u0000junk', '\u{1F600}/8', '10.0.0.0/8'.repeat(1000), '::/0 ::/0']) {
      await page.$eval('#prefix-input', (e, value) => {
        e.value = value;
        e.dispatchEvent(new Event('input'));
      }, text);
      const shown_ = await shown();
      assert.equal(shown_.hidden, true, text.slice(0, 20));
      assert.match(shown_.error, /\S/, text.slice(0, 20));
      if (text.length < 20 && !text.includes('\u0000')) assert.equal(shown_.error, cliJson([text]).stderr.trim().slice(text.length + 2));
    }
    assert.deepEqual(page.errors, []);
  });

  test('a link reopens the entry and the rule', async () => {
    const other = await open(web.browser, `${web.server.url}#prefix=2001%3Adb8%3A%3A%2F127&rule=classic`);
    assert.equal(await other.$eval('#prefix-input', (e) => e.value), '2001:db8::/127');
    assert.equal(await other.$eval('#prefix-rule', (e) => e.value), 'classic');
    const json = JSON.parse(await other.$eval('#prefix-json', (e) => e.textContent));
    // Classic counts IPv6 hosts as 2^h - 1: the Subnet-Router anycast address left out of a /127 too.
    assert.equal(json.hosts, '1');
    await other.close();
  });
});
