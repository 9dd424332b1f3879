// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The core in WebAssembly (web/wasm/api.cpp): loads veradine.wasm (or, in the single-file edition,
// the copy inside the page) and calls its functions. Texts go in as UTF-8, NUL-separated; every
// answer is JSON. No figure is computed here.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// The compiled module: from the copy inside the page (the single-file edition) or veradine.wasm
// beside it.
async function compiledModule() {
  const inlined = globalThis.veradineWasm;
  if (typeof inlined === 'string') {
    const text = atob(inlined);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return WebAssembly.compile(bytes);
  }
  const url = new URL('veradine.wasm', document.baseURI);
  if (WebAssembly.compileStreaming) {
    try {
      return await WebAssembly.compileStreaming(fetch(url));
    } catch {
      // A host that serves .wasm under another type: read the bytes instead.
    }
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`veradine.wasm: ${response.status} ${response.statusText}`);
  return WebAssembly.compile(await response.arrayBuffer());
}

const ERRNO_BADF = 8;
const ERRNO_NOSYS = 52;

// The WASI calls the C library may import. The core uses the random source alone (fresh practice
// codes); a C library may also link its standard streams and start-up (Debian 13's does): writes
// go to the console, there are no files or folders, and an exit stops the call.
function wasiImports(module, memory) {
  const wasi = {
    random_get(pointer, length) {
      crypto.getRandomValues(new Uint8Array(memory().buffer, pointer, length));
      return 0;
    },
    fd_write(fd, iovs, count, written) {
      const view = new DataView(memory().buffer);
      let text = '';
      let total = 0;
      for (let i = 0; i < count; ++i) {
        const at = view.getUint32(iovs + i * 8, true);
        const length = view.getUint32(iovs + i * 8 + 4, true);
        text += decoder.decode(new Uint8Array(memory().buffer, at, length));
        total += length;
      }
      view.setUint32(written, total, true);
      if (text.trim() !== '') console.error(`veradine: ${text.trimEnd()}`);
      return 0;
    },
    fd_prestat_get: () => ERRNO_BADF,
    proc_exit(code) {
      throw new Error(`the core stopped (exit status ${code})`);
    },
  };
  const imports = {};
  for (const { module: name, name: field, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') continue;
    imports[name] ??= {};
    imports[name][field] = (name === 'wasi_snapshot_preview1' && wasi[field]) || (() => ERRNO_NOSYS);
  }
  return imports;
}

export async function loadCore() {
  const module = await compiledModule();
  let memory = null;
  const instance = await WebAssembly.instantiate(module, wasiImports(module, () => memory));
  const exports = instance.exports;
  memory = exports.memory;
  exports._initialize();

  // Calls the function with the texts (joined by NUL) and the numbers; returns the parsed answer.
  function call(name, texts, ...numbers) {
    // Several texts go in separated by NUL, so none may hold one (a single text may: the core
    // refuses it with the place).
    if (texts !== null && texts.length > 1) {
      const at = texts.findIndex((text) => text.includes('\0'));
      if (at >= 0) return { ok: false, message: 'the text holds a NUL character (U+0000)', position: texts[at].indexOf('\0') + 1, item: 0 };
    }
    let size = 0;
    if (texts !== null) {
      const bytes = encoder.encode(texts.join('\0'));
      size = bytes.length;
      const at = exports.vd_input(size);
      new Uint8Array(memory.buffer, at, size).set(bytes);
    }
    const args = texts !== null ? [size, ...numbers] : numbers;
    const at = exports[name](...args);
    const length = exports.vd_output_size();
    return JSON.parse(decoder.decode(new Uint8Array(memory.buffer, at, length)));
  }

  return {
    prefix: (text, rule) => call('vd_prefix', [text], rule === 'classic' ? 1 : 0),
    plan: {
      create: (prefix, name) => call('vd_plan_new', [prefix, name]),
      openCode: (code) => call('vd_plan_open_code', [code]),
      openFile: (text) => call('vd_plan_open_file', [text]),
      view: () => call('vd_plan_view', null),
      shareCode: () => call('vd_plan_share', null),
      fileText: () => call('vd_plan_file', null),
      split: (prefix, length) => call('vd_plan_split', [prefix], length || 0),
      join: (prefix, dropNotes) => call('vd_plan_join', [prefix], dropNotes ? 1 : 0),
      add: (prefix) => call('vd_plan_add', [prefix]),
      notes: (prefix, name, description, vlan, status, tags) => call('vd_plan_notes', [prefix, name, description, vlan, status, ...tags]),
      undo: () => call('vd_plan_undo', null),
      redo: () => call('vd_plan_redo', null),
    },
    practice: {
      start: (code, problem) => call('vd_practice_start', [code], problem || 0),
      fresh: (set, level) => call('vd_practice_fresh', null, set, level),
      state: () => call('vd_practice_state', null),
      answer: (answers) => call('vd_practice_answer', answers),
      working: () => call('vd_practice_working', null),
      skip: () => call('vd_practice_skip', null),
      next: () => call('vd_practice_next', null),
      problem: (code, index) => call('vd_practice_problem', [code], index),
    },
  };
}
