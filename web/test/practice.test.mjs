// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Practice in the browser: a code gives the problems the desktop gives (tests/test_practice.cpp's
// known codes: the numbers each text states and the answers worked by hand, typed in and checked
// right; and, for six codes, the digest of everything their first ten problems say, read off the
// page problem by problem); wrong and malformed answers get the reason; the working is shown; the
// address reopens the code at its problem.

import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, open, serve } from './harness.mjs';

// tests/test_practice.cpp, knownCodes_data(): code, index, kind, numbers stated, answers.
const known = [
  ['C2-7KQ4', 0, 2, ['161.115.000.000', '11'], ['30', '61,380']],
  ['C2-7KQ4', 1, 4, ['062.000.000.000', '10', '38', '37', '1,022'], ['062.009.064.000', '062.009.064.001', '062.009.127.254', '062.009.127.255']],
  ['C2-7KQ4', 2, 5, ['132.176.000.000', '1,824'], ['11', '255.255.255.224']],
  ['C2-7KQ4', 3, 3, ['085.000.000.000', '14'], ['255.255.252.000', '/22']],
  ['C2-7KQ4', 8, 2, ['012.000.000.000', '7'], ['131,070', '16,514,820']],
  ['C1-0000', 0, 2, ['170.208.000.000', '5'], ['2,046', '61,380']],
  ['C1-0000', 1, 0, ['187.152.000.000'], ['B', '14']],
  ['C1-0000', 2, 1, ['211.181.020.000', '5'], ['32', '30']],
  ['C3-ZZZZ', 3, 7, ['118.000.000.000', '6', '118.028.093.211'], ['8', '118.028.000.000', '000.000.093.211']],
  ['C3-ZZZZ', 4, 7, ['161.250.000.000', '10', '161.250.135.093'], ['542', '161.250.135.064', '000.000.000.029']],
  ['C3-ZZZZ', 8, 6, ['220.006.024.000', '3'], ['5', '255.255.255.248', '30']],
  ['L1-0000', 0, 10, ['203.0.113.132/30'], ['2', '203.0.113.133', '203.0.113.134']],
  ['L1-0000', 3, 10, ['192.0.2.52/31'], ['2', '192.0.2.52', '192.0.2.53']],
  ['L1-0000', 2, 9, ['505'], ['/23', '255.255.254.0', '510']],
  ['L1-0000', 9, 9, ['2'], ['/30', '255.255.255.252', '2']],
  ['L1-0000', 4, 8, ['10.38.0.0/16', '27'], ['/21', '255.255.248.0', '32']],
  ['L2-7KQ4', 0, 13, ['/48', '2001:db8:16b9:6e70:edf4:c306:990f:6874', '/64'], ['2001:db8:16b9::/48', '65,536']],
  ['L2-7KQ4', 1, 11, ['/22', '172.24.110.161'], ['172.24.108.0/22', '172.24.111.255', '1,022']],
  ['L2-7KQ4', 5, 12, ['/64', '2001:db8:9b80::/41', '/56'], ['8,388,608', '32,768']],
  ['L3-ZZZZ', 0, 15, ['10.33.245.0/24', '16', '6', '117'], ['10.33.245.128/27', '10.33.245.160/29', '10.33.245.0/25']],
  ['L3-ZZZZ', 6, 15, ['10.236.79.0/24', '27', '10', '5', '1'], ['10.236.79.0/27', '10.236.79.32/28', '10.236.79.48/29', '10.236.79.56/30']],
  ['L3-ZZZZ', 3, 14, ['2001:db8:b240::/42'], ['/44', '4', '4.2.b.8.b.d.0.1.0.0.2.ip6.arpa']],
  ['L3-ZZZZ', 4, 14, ['2001:db8:53e1:d000::/59'], ['/60', '2', '0.0.d.1.e.3.5.8.b.d.0.1.0.0.2.ip6.arpa']],
];

// tests/test_practice.cpp, knownCodesInFull_data(): the digest of everything the first ten
// problems say (texts, labels, answers, working).
const inFull = [
  ['C1-0000', '5325b7bb6111dba2'], ['C2-7KQ4', 'ce623b9c38bdee39'], ['C3-ZZZZ', 'ba3d49a5118c0d34'],
  ['L1-0000', '5044061a4a2a98ce'], ['L2-7KQ4', '155bd08930328568'], ['L3-ZZZZ', 'a03a1e01a0d011ae'],
];

// The words of a text that hold a digit, without brackets and punctuation (as the desktop's test).
function numbersOf(text) {
  return text.split(' ').map((word) => word.replace(/^\(+/, '').replace(/[.,?;)]+$/, '')).filter((w) => /[0-9]/.test(w));
}

// FNV-1a, 64 bits, of the UTF-8 bytes, in hexadecimal.
function digest(text) {
  let hash = 0xcbf29ce484222325n;
  for (const byte of Buffer.from(text, 'utf8')) {
    hash ^= BigInt(byte);
    hash = (hash * 0x100000001b3n) & 0xffffffffffffffffn;
  }
  return hash.toString(16).padStart(16, '0');
}

let server;
let browser;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

const verdict = (page) => page.$eval('#practice-verdict', (e) => e.textContent);

async function answer(page, answers) {
  for (const [i, text] of answers.entries()) {
    await page.click(`#practice-part-${i}`, { clickCount: 3 });
    await page.keyboard.press('Backspace');
    await page.type(`#practice-part-${i}`, text);
  }
  await page.keyboard.press('Enter');
}

describe('the desktop\'s known codes', () => {
  let page;
  before(async () => {
    page = await open(browser, `${server.url}#view=practice`);
  });
  for (const [code, index, kind, numbers, answers] of known) {
    test(`${code} #${index + 1}`, async () => {
      await page.evaluate((c, i) => { location.hash = `practice=${c}&problem=${i}`; }, code, index);
      await page.waitForFunction((i) => document.getElementById('practice-heading').textContent.startsWith(`Problem ${i + 1} `), { timeout: 3000 }, index);
      assert.equal(await page.$eval('#practice-kind', (e) => Number(e.dataset.kind)), kind);
      const stated = numbersOf(await page.$eval('#practice-text', (e) => e.textContent));
      let at = 0;
      for (const number of numbers) {
        at = stated.indexOf(number, at);
        assert.ok(at >= 0, `${number} is not where it was`);
        ++at;
      }
      assert.equal(await page.$$eval('#practice-parts input', (e) => e.length), answers.length);
      await answer(page, answers);
      assert.equal(await verdict(page), 'Right.');
    });
  }
});

describe('a session', () => {
  for (const [code, expected] of inFull) {
    test(`${code}: its first ten problems say what the desktop's say`, async () => {
      const page = await open(browser, `${server.url}#practice=${code}`);
      let text = '';
      for (let index = 0; index < 10; ++index) {
        const shown = await page.evaluate(() => ({ text: document.getElementById('practice-text').textContent, kind: document.getElementById('practice-kind').dataset.kind }));
        await page.click('#practice-skip');
        const skipped = await page.evaluate(() => {
          const box = document.getElementById('practice-previous');
          return { kind: box.dataset.kind, text: box.querySelector('p').textContent, answers: [...box.querySelectorAll('ul li')].map((li) => li.textContent), working: [...box.querySelectorAll('ol li')].map((li) => li.textContent) };
        });
        assert.equal(skipped.text, shown.text);
        text += `${index} ${skipped.kind}\n${skipped.text}\n`;
        for (const line of skipped.answers) text += `${line}\n`;
        for (const line of skipped.working) text += `${line}\n`;
      }
      assert.equal(digest(text), expected);
      assert.equal(await page.$eval('#practice-heading', (e) => e.textContent), 'Session finished');
      assert.match(await page.$eval('#practice-score', (e) => e.textContent), /0 right first time, 0 right after help, 10 skipped, 0 open/);
      await page.close();
    });
  }

  test('wrong and malformed answers, the working, the score', async () => {
    const page = await open(browser, `${server.url}#practice=C1-0000&problem=0`);
    await answer(page, ['2,046', '61,381']);
    assert.match(await verdict(page), /^[^:]+: /);
    assert.equal(await page.$eval('#practice-part-1', (e) => e.getAttribute('aria-invalid')), 'true');
    assert.equal(await page.$eval('#practice-part-0', (e) => e.getAttribute('aria-invalid')), null);
    await answer(page, ['2,046', '61x380']);
    assert.match(await page.$eval('#practice-note-1', (e) => e.textContent), /\(at character 3\)$/);
    await page.click('#practice-working-button');
    assert.ok((await page.$$eval('#practice-working li', (e) => e.length)) >= 2);
    await answer(page, ['2046', '61 380']);
    assert.equal(await verdict(page), 'Right.');
    assert.match(await page.$eval('#practice-score', (e) => e.textContent), /0 right first time, 1 right after help/);
    await page.click('#practice-next');
    assert.equal(new URLSearchParams((await page.evaluate(() => location.hash)).slice(1)).get('problem'), '1');
    await page.close();
  });

  test('a new code of the set and level', async () => {
    const page = await open(browser, `${server.url}#view=practice`);
    await page.select('#practice-set', '1');
    await page.select('#practice-level', '3');
    await page.click('#practice-fresh-form button');
    const code = await page.$eval('#practice-code', (e) => e.value);
    // Classless, level 3, four characters of Crockford's base 32 (no I, L, O, U).
    assert.match(code, /^L3-[0-9A-HJKMNP-TV-Z]{4}$/);
    assert.equal(new URLSearchParams((await page.evaluate(() => location.hash)).slice(1)).get('practice'), code);
    assert.match(await page.$eval('#practice-heading', (e) => e.textContent), /^Problem 1 of 10$/);
    await page.close();
  });

  test('a bad code gets the reason', async () => {
    const page = await open(browser, `${server.url}#view=practice`);
    await page.type('#practice-code', 'C2-7KO4');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#practice-error', (e) => e.textContent), 'codes have no letter O: did you mean the digit 0? (at character 6)');
    await page.close();
  });
});
