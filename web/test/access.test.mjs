// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The page as a web citizen: axe-core finds no serious or critical violation on any view, with its
// figures, plan or problem shown, in the light and the dark scheme; at a phone's width (320 CSS
// pixels, what 200 % zoom of a 640-pixel window gives) nothing needs scrolling sideways but the
// plan's table, which scrolls in its own region; each view is walked with the keyboard alone; the
// hosted page asks nothing of any other host, and the single file asks nothing at all.

import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { axeViolations, dist, focused, open, sharedBrowser, tabTo } from './harness.mjs';

const web = sharedBrowser();

// Each view with something in it: figures; a plan split with notes; a problem checked wrong with its
// working shown.
const views = {
  prefix: { fragment: '#prefix=2001%3Adb8%3A%3A1%2F64', async fill() {} },
  'prefix error': { fragment: '#prefix=10.0.0.256', async fill() {} },
  plan: {
    fragment: '#view=plan',
    async fill(page) {
      await page.type('#plan-new', '10.20.0.0/16');
      await page.keyboard.press('Enter');
      await page.click('button[data-action="split"]');
      await page.click('#split-save');
      await page.click('button[data-action="split"][data-prefix="10.20.0.0/17"]');
      await page.click('#split-save');
    },
  },
  'plan split dialog': {
    fragment: '#view=plan',
    async fill(page) {
      await page.type('#plan-new', '2001:db8::/48');
      await page.keyboard.press('Enter');
      await page.click('button[data-action="split"]');
    },
  },
  'plan notes dialog': {
    fragment: '#view=plan',
    async fill(page) {
      await page.type('#plan-new', '10.20.0.0/16');
      await page.keyboard.press('Enter');
      await page.click('button[data-action="notes"]');
    },
  },
  practice: {
    fragment: '#practice=L3-ZZZZ&problem=0',
    async fill(page) {
      await page.type('#practice-part-0', '10.33.245.0/25');
      await page.keyboard.press('Enter');
      await page.click('#practice-working-button');
    },
  },
};

describe('axe-core', () => {
  for (const [name, view] of Object.entries(views)) {
    for (const dark of [false, true]) {
      test(`${name}, ${dark ? 'dark' : 'light'}`, async () => {
        const page = await open(web.browser, `${web.server.url}${view.fragment}`, { dark });
        await view.fill(page);
        assert.deepEqual(await axeViolations(page), []);
        await page.close();
      });
    }
  }
});

describe('a phone\'s width', () => {
  for (const [name, view] of Object.entries(views)) {
    test(name, async () => {
      const page = await open(web.browser, `${web.server.url}${view.fragment}`, { viewport: { width: 320, height: 640 } });
      await view.fill(page);
      const widths = await page.evaluate(() => ({ page: document.documentElement.scrollWidth, window: document.documentElement.clientWidth }));
      assert.ok(widths.page <= widths.window, `${widths.page} > ${widths.window}`);
      await page.close();
    });
  }
});

describe('the keyboard alone', () => {
  test('the menu and Any Prefix', async () => {
    const page = await open(web.browser, `${web.server.url}`);
    // The skip link first, then the menu.
    assert.equal((await tabTo(page, () => true)).label, 'Skip to the view');
    await tabTo(page, (f) => f.id === 'prefix-input');
    await page.keyboard.type('192.0.2.52/31');
    assert.equal(await page.$eval('tr[data-key="first_host"] td', (e) => e.textContent), '192.0.2.52');
    await page.keyboard.press('Tab');
    assert.equal((await focused(page)).id, 'prefix-rule');
    await page.keyboard.press('ArrowDown'); // classic: no hosts in a /31
    assert.equal(await page.$eval('tr[data-key="hosts"] td', (e) => e.textContent), '0');
    await tabTo(page, (f) => f.id === 'prefix-copy');
    await tabTo(page, (f) => f.tag === 'summary');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#prefix-json-box', (e) => e.open), true);
    // Back to the menu and on to Practice.
    await page.keyboard.down('Shift');
    await tabTo(page, (f) => f.id === 'nav-practice');
    await page.keyboard.up('Shift');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => !document.getElementById('view-practice').hidden);
    await page.close();
  });

  test('the plan', async () => {
    const page = await open(web.browser, `${web.server.url}#view=plan`);
    page.on('dialog', (dialog) => dialog.accept());
    await tabTo(page, (f) => f.id === 'plan-new');
    await page.keyboard.type('10.0.0.0/24');
    await page.keyboard.press('Enter');
    await tabTo(page, (f) => f.action === 'split');
    await page.keyboard.press('Enter');
    // The dialog proposes two halves; Tab to its Split.
    assert.equal((await focused(page)).id, 'split-length');
    await page.keyboard.press('Tab');
    assert.equal((await focused(page)).id, 'split-save');
    await page.keyboard.press('Enter');
    // Focus stays on the block, now on its Join.
    assert.deepEqual(await focused(page).then((f) => [f.action, f.prefix]), ['join', '10.0.0.0/24']);
    await tabTo(page, (f) => f.action === 'notes' && f.prefix === '10.0.0.128/25');
    await page.keyboard.press('Enter');
    assert.equal((await focused(page)).id, 'notes-name');
    await page.keyboard.type('Servers');
    await page.keyboard.press('Enter');
    assert.deepEqual(await focused(page).then((f) => [f.action, f.prefix]), ['notes', '10.0.0.128/25']);
    assert.equal(await page.$eval('tr[data-prefix="10.0.0.128/25"] td', (e) => e.textContent), 'Servers');
    // Escape leaves the dialog unchanged.
    await page.keyboard.press('Enter');
    await page.keyboard.type('x');
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => document.activeElement.dataset.action === 'notes');
    assert.equal(await page.$eval('tr[data-prefix="10.0.0.128/25"] td', (e) => e.textContent), 'Servers');
    // Ctrl+Z undoes the notes, Ctrl+Y puts them back.
    await page.keyboard.down('Control');
    await page.keyboard.press('z');
    await page.keyboard.up('Control');
    assert.equal(await page.$eval('tr[data-prefix="10.0.0.128/25"] td', (e) => e.textContent), '');
    await page.keyboard.down('Control');
    await page.keyboard.press('y');
    await page.keyboard.up('Control');
    assert.equal(await page.$eval('tr[data-prefix="10.0.0.128/25"] td', (e) => e.textContent), 'Servers');
    assert.deepEqual(await focused(page).then((f) => [f.action, f.prefix]), ['notes', '10.0.0.128/25']);
    await tabTo(page, (f) => f.id === 'plan-share', 80);
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('plan-status').textContent !== '');
    await page.close();
  });

  test('practice', async () => {
    const page = await open(web.browser, `${web.server.url}#view=practice`);
    await tabTo(page, (f) => f.id === 'practice-code');
    await page.keyboard.type('c1-0000');
    await page.keyboard.press('Enter');
    await tabTo(page, (f) => f.id === 'practice-part-0');
    await page.keyboard.type('2046');
    await page.keyboard.press('Tab');
    await page.keyboard.type('61380');
    await page.keyboard.press('Enter');
    assert.equal(await page.$eval('#practice-verdict', (e) => e.textContent), 'Right.');
    assert.equal((await focused(page)).id, 'practice-next');
    await page.keyboard.press('Enter');
    assert.equal((await focused(page)).id, 'practice-part-0');
    assert.match(await page.$eval('#practice-heading', (e) => e.textContent), /^Problem 2 of 10$/);
    await page.close();
  });
});

describe('nothing is sent anywhere', () => {
  test('the hosted page asks its own host alone', async () => {
    const page = await open(web.browser, `${web.server.url}#prefix=10.0.0.0%2F8`);
    await page.click('#nav-plan');
    await page.waitForSelector('#view-plan:not([hidden])');
    await views.plan.fill(page);
    await page.click('#nav-practice');
    await page.waitForSelector('#view-practice:not([hidden])');
    await page.type('#practice-code', 'L2-7KQ4');
    await page.keyboard.press('Enter');
    await page.click('#practice-skip');
    assert.deepEqual(page.requests.filter((url) => !url.startsWith(web.server.url)), []);
    await page.close();
  });

  test('the single file opens from the disk and asks nothing', async () => {
    const page = await open(web.browser, `${pathToFileURL(join(dist, 'veradine.html')).href}#prefix=10.0.0.0%2F8`);
    assert.equal(await page.$eval('tr[data-key="hosts"] td', (e) => e.textContent), '16,777,214');
    await page.click('#nav-practice');
    await page.waitForSelector('#view-practice:not([hidden])');
    await page.type('#practice-code', 'C1-0000');
    await page.keyboard.press('Enter');
    assert.match(await page.$eval('#practice-text', (e) => e.textContent), /170\.208\.000\.000/);
    assert.deepEqual(page.requests.filter((url) => !url.startsWith('file:')), []);
    assert.equal(page.requests.length, 1);
    await page.close();
  });
});
