// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The page: three views on the core (core.js). What a view shows is in the address's fragment, so
// that a link reopens it:
//   #prefix=10.45.200.17/20[&rule=classic]   Any Prefix
//   #plan=CODE                               the plan a share code holds (#view=plan: none yet)
//   #practice=C2-7KQ4&problem=3              a practice code, from its problem 3 (from 0)

import { loadCore } from './core.js';

const $ = (id) => document.getElementById(id);
let core = null;
const views = ['prefix', 'plan', 'practice'];
// Each view's own fragment, kept while another view is shown, so the menu returns to it.
const fragments = { prefix: 'prefix=', plan: 'view=plan', practice: 'view=practice' };
let shown = null;

function element(tag, props = {}, ...children) {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(props)) {
    if (key === 'class') node.className = value;
    else if (key === 'text') node.textContent = value;
    else if (key.startsWith('data-') || key.startsWith('aria-')) node.setAttribute(key, value);
    else node[key] = value;
  }
  for (const child of children) node.append(child);
  return node;
}

function positionText(error) {
  const at = error.position > 0 ? ` (at character ${error.position})` : '';
  const line = error.item > 0 ? `line ${error.item}: ` : '';
  return line + error.message + at;
}

// ---- The address ----

function setFragment(view, params) {
  const text = new URLSearchParams(params).toString();
  fragments[view] = text;
  $(`nav-${view}`).href = `#${text}`;
  if (shown === view && location.hash.slice(1) !== text) history.replaceState(null, '', `#${text}`);
}

function showView(view) {
  shown = view;
  for (const name of views) {
    $(`view-${name}`).hidden = name !== view;
    const link = $(`nav-${name}`);
    if (name === view) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  document.title = `${{ prefix: 'Any Prefix', plan: 'Plan', practice: 'Practice' }[view]} – Veradine`;
}

function route() {
  const params = new URLSearchParams(location.hash.slice(1));
  if (params.has('plan') || params.get('view') === 'plan') {
    showView('plan');
    const code = params.get('plan');
    if (code && code !== currentShareCode) openPlan(core.plan.openCode(code), false);
  } else if (params.has('practice') || params.get('view') === 'practice') {
    showView('practice');
    const code = params.get('practice');
    const problem = Number.parseInt(params.get('problem') || '0', 10) || 0;
    if (code && !(session && session.code === code.toUpperCase() && session.current === problem)) {
      $('practice-code').value = code;
      startPractice(core.practice.start(code, problem));
    }
  } else {
    showView('prefix');
    const text = params.get('prefix') ?? '';
    const rule = params.get('rule') === 'classic' ? 'classic' : 'standard';
    if ($('prefix-input').value !== text || $('prefix-rule').value !== rule) {
      $('prefix-input').value = text;
      $('prefix-rule').value = rule;
      updatePrefix();
    }
  }
}

async function copyText(text, input) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch {
    // Without the clipboard's permission (a file: page in some browsers): the old way.
    if (input) {
      input.focus();
      input.select();
      return document.execCommand('copy');
    }
    return false;
  }
}

// ---- Any Prefix ----

let prefixCopy = '';

function updatePrefix() {
  const input = $('prefix-input');
  const text = input.value;
  const rule = $('prefix-rule').value;
  const params = { prefix: text };
  if (rule === 'classic') params.rule = 'classic';
  setFragment('prefix', params);
  const table = $('prefix-facts');
  $('prefix-copied').textContent = '';
  if (text.trim() === '') {
    input.removeAttribute('aria-invalid');
    $('prefix-error').textContent = '';
    table.hidden = $('prefix-actions').hidden = $('prefix-json-box').hidden = true;
    return;
  }
  const answer = core.prefix(text, rule);
  if (!answer.ok) {
    input.setAttribute('aria-invalid', 'true');
    $('prefix-error').textContent = positionText(answer);
    table.hidden = $('prefix-actions').hidden = $('prefix-json-box').hidden = true;
    return;
  }
  input.removeAttribute('aria-invalid');
  $('prefix-error').textContent = '';
  const body = table.tBodies[0];
  const rows = answer.facts.map((fact) =>
    element('tr', { 'data-key': fact.key, 'data-value': fact.value },
      element('th', { scope: 'row', text: fact.label }),
      element('td', { class: fact.key === 'binary' || fact.key === 'reverse_dns' ? 'value mono' : 'value', text: fact.text })));
  body.replaceChildren(...rows);
  $('prefix-json').textContent = JSON.stringify(answer.machine);
  prefixCopy = answer.copy;
  table.hidden = $('prefix-actions').hidden = $('prefix-json-box').hidden = false;
}

// ---- The plan ----

let plan = null;
let currentShareCode = '';
let focusAfter = null; // [action, prefix] to focus after the tree is drawn again
// A browser lays out a table of thousands of rows slowly (a second for 4,096): the first rows are
// drawn, the rest when asked.
const rowLimit = 2000;
let everyRow = false;

function openPlan(answer, fromForm) {
  everyRow = false;
  if (!answer.ok) {
    $('plan-error').textContent = positionText(answer);
    if (fromForm) $('plan-code').setAttribute('aria-invalid', 'true');
    return false;
  }
  $('plan-code').removeAttribute('aria-invalid');
  $('plan-error').textContent = '';
  drawPlan(answer);
  return true;
}

function shareLink() {
  return `${location.href.split('#')[0]}#plan=${currentShareCode}`;
}

function drawPlan(answer) {
  plan = answer;
  currentShareCode = core.plan.shareCode().code;
  setFragment('plan', { plan: currentShareCode });
  $('plan-body').hidden = false;
  $('plan-name').textContent = answer.name || 'Untitled plan';
  const blocks = answer.blocks === 1 ? '1 block' : `${answer.blocks.toLocaleString('en')} blocks`;
  $('plan-summary').textContent = `${blocks}; host rule ${answer.host_rule_name}${answer.description ? `; ${answer.description}` : ''}`;
  $('plan-undo').disabled = answer.undo === 0;
  $('plan-redo').disabled = answer.redo === 0;
  $('plan-link').value = shareLink();
  const shownRows = everyRow ? answer.rows : answer.rows.slice(0, rowLimit);
  $('plan-more-box').hidden = shownRows.length === answer.rows.length;
  $('plan-more-note').textContent = `The first ${shownRows.length.toLocaleString('en')} of ${answer.rows.length.toLocaleString('en')} rows are shown.`;
  const rows = shownRows.map((row) => {
    const indent = `${row.depth * 1.25}rem`;
    const head = element('th', { scope: 'row' });
    head.style.paddingLeft = `calc(0.6rem + ${indent})`;
    if (row.colour) {
      const swatch = element('span', { class: 'swatch', 'aria-hidden': 'true', title: row.colour });
      swatch.style.background = row.colour;
      head.append(swatch);
    }
    head.append(row.prefix);
    if (row.colour) head.append(element('span', { class: 'skip', text: ` (colour ${row.colour})` }));
    if (row.depth > 0) head.append(element('span', { class: 'skip', text: ` (level ${row.depth + 1})` }));
    const hosts = row.hosts_text;
    const actions = element('td', { class: 'cell-actions' });
    // Named by what it shows and the block it acts on: "Split /19 10.20.0.0/18".
    const button = (action, text) =>
      element('button', { type: 'button', text, 'data-action': action, 'data-prefix': row.prefix, 'aria-label': `${text} ${row.prefix}` });
    if (row.free) {
      actions.append(button('add', 'Make block'));
      return element('tr', { class: 'free', 'data-prefix': row.prefix }, head,
        element('td', { text: '(free)' }), element('td'), element('td'), element('td'), element('td'), element('td', { text: hosts }), actions);
    }
    if (row.children || row.split_length) actions.append(button('join', 'Join'));
    else if (row.length < row.bits) actions.append(button('split', 'Split'));
    actions.append(button('notes', 'Notes'));
    return element('tr', { 'data-prefix': row.prefix }, head,
      element('td', { text: row.name }), element('td', { text: row.status }),
      element('td', { text: row.vlan ? String(row.vlan) : '' }), element('td', { text: row.description }),
      element('td', { text: row.tags.join(', ') }), element('td', { text: hosts }), actions);
  });
  $('plan-tree').tBodies[0].replaceChildren(...rows);
  if (focusAfter) {
    const [action, prefix] = focusAfter;
    focusAfter = null;
    const tree = $('plan-tree');
    const target = tree.querySelector(`button[data-action="${action}"][data-prefix="${prefix}"]`) ||
      tree.querySelector(`tr[data-prefix="${prefix}"] button`) || $('plan-undo');
    target.focus();
  }
}

function planChange(answer, action, prefix) {
  if (!answer.ok) {
    $('plan-status').textContent = positionText(answer);
    return;
  }
  focusAfter = [action, prefix];
  drawPlan(answer);
}

let notesPrefix = '';
let splitPrefix = '';

// The lengths a block may be split to, its default (two halves; the next nibble for IPv6) chosen.
// Longer than 16 more bits, a split is still made but hard to use in a table.
function openSplit(prefix) {
  const row = plan.rows.find((r) => r.prefix === prefix && !r.free);
  splitPrefix = prefix;
  $('split-title').textContent = `Split ${prefix}`;
  const options = [];
  for (let length = row.length + 1; length <= Math.min(row.bits, row.length + 16); ++length) {
    options.push(element('option', { value: String(length), text: `/${length}`, selected: length === row.default_split }));
  }
  $('split-length').replaceChildren(...options);
  $('split-error').textContent = '';
  $('split-dialog').showModal();
  $('split-length').focus();
}

function openNotes(prefix) {
  const row = plan.rows.find((r) => r.prefix === prefix && !r.free);
  notesPrefix = prefix;
  $('notes-title').textContent = `Notes of ${prefix}`;
  $('notes-name').value = row.name;
  $('notes-description').value = row.description;
  $('notes-vlan').value = row.vlan ? String(row.vlan) : '';
  $('notes-status').value = row.status;
  $('notes-tags').value = row.tags.join(', ');
  $('notes-error').textContent = '';
  $('notes-dialog').showModal();
  $('notes-name').focus();
}

function planAction(event) {
  const target = event.target.closest('button[data-action]');
  if (!target) return;
  const { action, prefix } = target.dataset;
  $('plan-status').textContent = '';
  if (action === 'split') openSplit(prefix);
  else if (action === 'add') planChange(core.plan.add(prefix), 'split', prefix);
  else if (action === 'notes') openNotes(prefix);
  else if (action === 'join') {
    const row = plan.rows.find((r) => r.prefix === prefix && !r.free);
    let drop = false;
    if (row.notes_lost_by_join) {
      const refused = core.plan.join(prefix, false);
      if (refused.ok) return planChange(refused, 'split', prefix);
      if (!window.confirm(`${refused.message}. Join anyway?`)) return;
      drop = true;
    }
    planChange(core.plan.join(prefix, drop), 'split', prefix);
  }
}

// ---- Practice ----

let session = null;

function startPractice(answer) {
  if (!answer.ok) {
    $('practice-error').textContent = positionText(answer);
    $('practice-code').setAttribute('aria-invalid', 'true');
    return false;
  }
  $('practice-code').removeAttribute('aria-invalid');
  $('practice-error').textContent = '';
  $('practice-previous').hidden = true;
  drawPractice(answer);
  return true;
}

function drawPractice(answer, keepAnswers) {
  const fresh = !session || session.code !== answer.code || session.current !== answer.current;
  session = answer;
  setFragment('practice', { practice: answer.code, problem: String(answer.current) });
  $('practice-code').value = answer.code;
  $('practice-body').hidden = false;
  const score = answer.score;
  $('practice-score').textContent = `Code ${answer.code} (${answer.set}, level ${answer.level}): ` +
    `${score.right_first_time} right first time, ${score.right_after_help} right after help, ${score.skipped} skipped, ${score.open} open.`;
  if (answer.finished) {
    $('practice-heading').textContent = 'Session finished';
    $('practice-kind').textContent = '';
    $('practice-text').textContent = answer.summary;
    $('practice-form').hidden = true;
    $('practice-working-box').hidden = true;
    $('practice-verdict').textContent = '';
    return;
  }
  $('practice-form').hidden = false;
  $('practice-heading').textContent = `Problem ${answer.current + 1} of ${answer.length}`;
  $('practice-kind').textContent = answer.kind;
  $('practice-kind').dataset.kind = answer.kind_number;
  $('practice-text').textContent = answer.text;
  const parts = $('practice-parts');
  if (fresh || !keepAnswers) {
    parts.replaceChildren(...answer.labels.map((label, i) =>
      element('div', { class: 'part' },
        element('label', { htmlFor: `practice-part-${i}`, text: label }),
        element('input', { id: `practice-part-${i}`, type: 'text', autocomplete: 'off', spellcheck: false, 'aria-describedby': `practice-note-${i}` }),
        element('span', { id: `practice-note-${i}`, class: 'part-note' }))));
    $('practice-verdict').textContent = '';
    $('practice-verdict').className = '';
    $('practice-working-box').hidden = true;
  }
  if (answer.check) {
    const check = answer.check;
    check.parts.forEach((p, i) => {
      const input = $(`practice-part-${i}`);
      const note = $(`practice-note-${i}`);
      if (p.verdict === 'right') {
        input.removeAttribute('aria-invalid');
        note.textContent = 'right';
        note.className = 'part-note right';
      } else {
        input.setAttribute('aria-invalid', 'true');
        note.textContent = p.message + (p.position > 0 ? ` (at character ${p.position})` : '');
        note.className = 'part-note';
      }
    });
    const verdict = $('practice-verdict');
    verdict.textContent = check.verdict === 'right' ? 'Right.' : check.message;
    verdict.className = check.verdict === 'right' ? 'right' : 'wrong';
    if (check.verdict !== 'right' && check.part >= 0) $(`practice-part-${check.part}`).focus();
    else if (check.verdict === 'right') $('practice-next').focus();
  }
  if (answer.working) {
    $('practice-working').replaceChildren(...answer.working.map((line) => element('li', { text: line })));
    $('practice-working-box').hidden = false;
  }
}

function showSkipped(skipped) {
  const box = $('practice-previous');
  box.dataset.kind = skipped.kind_number;
  box.replaceChildren(
    element('h3', { text: 'The skipped problem' }),
    element('p', { text: skipped.text }),
    element('ul', {}, ...skipped.labels.map((label, i) => element('li', { text: `${label}: ${skipped.answers[i]}` }))),
    element('ol', {}, ...skipped.working.map((line) => element('li', { text: line }))));
  box.hidden = false;
}

// ---- Start ----

function wire() {
  $('prefix-input').addEventListener('input', updatePrefix);
  $('prefix-rule').addEventListener('change', updatePrefix);
  $('prefix-copy').addEventListener('click', async () => {
    $('prefix-copied').textContent = (await copyText(prefixCopy)) ? 'Copied.' : 'The browser refused to copy.';
  });

  $('plan-open-form').addEventListener('submit', (event) => {
    event.preventDefault();
    openPlan(core.plan.openCode($('plan-code').value), true);
  });
  $('plan-new-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const answer = core.plan.create($('plan-new').value, '');
    if (!answer.ok) {
      $('plan-new').setAttribute('aria-invalid', 'true');
      $('plan-error').textContent = positionText(answer);
      return;
    }
    $('plan-new').removeAttribute('aria-invalid');
    openPlan(answer, false);
  });
  $('plan-file').addEventListener('change', async () => {
    const file = $('plan-file').files[0];
    if (!file) return;
    const answer = core.plan.openFile(await file.text());
    if (!answer.ok) $('plan-error').textContent = `${file.name}: ${positionText(answer)}`;
    else openPlan(answer, false);
  });
  $('plan-tree').addEventListener('click', planAction);
  $('plan-more').addEventListener('click', () => {
    everyRow = true;
    drawPlan(core.plan.view());
  });
  $('plan-undo').addEventListener('click', () => drawPlan(core.plan.undo()));
  $('plan-redo').addEventListener('click', () => drawPlan(core.plan.redo()));
  $('plan-share').addEventListener('click', async () => {
    $('plan-status').textContent = (await copyText(shareLink(), $('plan-link'))) ? 'Share link copied.' : 'The browser refused to copy: the link is in the box below.';
  });
  $('plan-save').addEventListener('click', () => {
    const text = core.plan.fileText().text;
    const link = element('a', { href: URL.createObjectURL(new Blob([text], { type: 'application/json' })), download: `${plan.name || 'plan'}.veradine` });
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  });
  $('notes-cancel').addEventListener('click', () => $('notes-dialog').close());
  $('split-cancel').addEventListener('click', () => $('split-dialog').close());
  // Closed, the dialog gives the focus back to the block: its Join once split, else its Split.
  const backToBlock = () => {
    const tree = $('plan-tree');
    const button = tree.querySelector(`button[data-action="split"][data-prefix="${splitPrefix}"]`) ||
      tree.querySelector(`button[data-action="join"][data-prefix="${splitPrefix}"]`);
    if (button) button.focus();
  };
  $('split-dialog').addEventListener('close', backToBlock);
  $('split-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const answer = core.plan.split(splitPrefix, Number($('split-length').value));
    if (!answer.ok) {
      $('split-error').textContent = answer.message;
      return;
    }
    drawPlan(answer);
    $('split-dialog').close();
    backToBlock();
  });
  // Closed by Save, Cancel or Escape, the dialog gives the focus back to the block's Notes.
  const backToNotes = () => {
    const button = $('plan-tree').querySelector(`button[data-action="notes"][data-prefix="${notesPrefix}"]`);
    if (button) button.focus();
  };
  $('notes-dialog').addEventListener('close', backToNotes);
  $('notes-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const tags = $('notes-tags').value.split(',').map((tag) => tag.trim()).filter((tag) => tag !== '');
    const answer = core.plan.notes(notesPrefix, $('notes-name').value, $('notes-description').value, $('notes-vlan').value.trim(), $('notes-status').value, tags);
    if (!answer.ok) {
      $('notes-error').textContent = answer.message;
      return;
    }
    drawPlan(answer);
    $('notes-dialog').close();
    backToNotes();
  });

  $('practice-code-form').addEventListener('submit', (event) => {
    event.preventDefault();
    startPractice(core.practice.start($('practice-code').value, 0));
  });
  $('practice-fresh-form').addEventListener('submit', (event) => {
    event.preventDefault();
    startPractice(core.practice.fresh(Number($('practice-set').value), Number($('practice-level').value)));
  });
  $('practice-form').addEventListener('submit', (event) => {
    event.preventDefault();
    const answers = session.labels.map((_, i) => $(`practice-part-${i}`).value);
    drawPractice(core.practice.answer(answers), true);
  });
  $('practice-working-button').addEventListener('click', () => drawPractice(core.practice.working(), true));
  $('practice-skip').addEventListener('click', () => {
    const answer = core.practice.skip();
    drawPractice(answer);
    if (answer.skipped) showSkipped(answer.skipped);
    $(answer.finished ? 'practice-code' : 'practice-part-0').focus();
  });
  $('practice-next').addEventListener('click', () => {
    $('practice-previous').hidden = true;
    const answer = core.practice.next();
    drawPractice(answer);
    $(answer.finished ? 'practice-code' : 'practice-part-0').focus();
  });

  // Undo and redo from the keyboard, as on the desktop, outside the text boxes (which undo their own
  // typing) and dialogs.
  document.addEventListener('keydown', (event) => {
    if (shown !== 'plan' || !plan || !(event.ctrlKey || event.metaKey) || event.altKey) return;
    const target = event.target;
    if (target.closest('dialog') || target.matches('input, textarea, select')) return;
    const key = event.key.toLowerCase();
    const redo = key === 'y' || (key === 'z' && event.shiftKey);
    if (key !== 'z' && key !== 'y') return;
    event.preventDefault();
    // The focus stays on the block it was on, when it is still there.
    if (target.dataset.action) focusAfter = [target.dataset.action, target.dataset.prefix];
    drawPlan(redo ? core.plan.redo() : core.plan.undo());
    $('plan-status').textContent = redo ? 'Redone.' : 'Undone.';
  });

  window.addEventListener('hashchange', route);
}

async function start() {
  try {
    core = await loadCore();
  } catch (error) {
    $('loading').textContent = location.protocol === 'file:'
      ? 'This copy cannot load veradine.wasm from the disk: open veradine.html, the single-file edition, instead.'
      : `The calculator did not load: ${error.message}`;
    return;
  }
  $('loading').remove();
  wire();
  route();
  document.documentElement.dataset.ready = 'true';
  // What the view shows first is on the page now (bench/web.sh measures from navigation to here).
  performance.mark('veradine-ready');
}

start();
