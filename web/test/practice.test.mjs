// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// Practice in the browser: a code gives the problems the desktop gives (tests/test_practice.cpp's
// known codes: the numbers each text states and the answers worked by hand, typed in and checked
// right; and, for six codes, the digest of everything their first ten problems say, read off the
// page problem by problem); wrong and malformed answers get the reason; the working is shown; the
// address reopens the code at its problem.

import { before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { open, root, sharedBrowser } from './harness.mjs';

// The desktop's tables, read from tests/test_practice.cpp itself so that they stay one: the rows of
// knownCodes_data() (code, index, kind, the numbers the text states, the answers) and of
// knownCodesInFull_data() (the digest of everything the first ten problems say: texts, labels,
// answers, working). The kinds are numbered as practice.h's enum Kind lists them.
const desktopTest = readFileSync(join(root, 'tests', 'test_practice.cpp'), 'utf8');
const kindNames = /enum class Kind : std::uint8_t \{([^}]*)\}/.exec(readFileSync(join(root, 'src', 'core', 'practice.h'), 'utf8'))[1]
  .replace(/\/\/[^\n]*/g, '').split(',').map((name) => name.trim()).filter((name) => name !== '');
const strings = (list) => [...list.matchAll(/"((?:[^"\\]|\\.)*)"/g)].map((m) => m[1]);
const knownBody = /void TestPractice::knownCodes_data\(\)\n\{([\s\S]*?)\n\}/.exec(desktopTest)[1];
const known = [...knownBody.matchAll(/row\("([^"]+)", (\d+), Kind::(\w+), \{([^}]*)\},\s*\{([^}]*)\}\);/g)]
  .map((m) => [m[1], Number(m[2]), kindNames.indexOf(m[3]), strings(m[4]), strings(m[5])]);
const inFullBody = /void TestPractice::knownCodesInFull_data\(\)\n\{([\s\S]*?)\n\}/.exec(desktopTest)[1];
const inFull = [...inFullBody.matchAll(/newRow\("[^"]+"\)\s*<<\s*"([^"]+)"\s*<<\s*"[0-9a-f]{16}"\s*<<\s*"([0-9a-f]{16})"/g)].map((m) => [m[1], m[2]]);

test('the desktop\'s tables are read', () => {
  // As many rows as knownCodes_data() calls row(...), every kind found.
  assert.equal(known.length, (knownBody.match(/\brow\("/g) || []).length);
  assert.ok(known.length >= 20);
  assert.ok(known.every((row) => row[2] >= 0));
  assert.equal(inFull.length, (inFullBody.match(/newRow\(/g) || []).length);
  assert.ok(inFull.length >= 6);
});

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

const web = sharedBrowser();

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
    page = await open(web.browser, `${web.server.url}#view=practice`);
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
      const page = await open(web.browser, `${web.server.url}#practice=${code}`);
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
    const page = await open(web.browser, `${web.server.url}#practice=C1-0000&problem=0`);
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
    const page = await open(web.browser, `${web.server.url}#view=practice`);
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
    const page = await open(web.browser, `${web.server.url}#view=practice`);
    await page.type('#practice-code', 'C2-7KO4');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#practice-error', (e) => e.textContent), 'codes have no letter O: did you mean the digit 0? (at character 6)');
    await page.close();
  });
});
