// SPDX-FileCopyrightText: 2026 The Veradine Project
// SPDX-License-Identifier: MIT

// The core in WebAssembly (web/wasm/api.cpp): loads veradine.wasm (or, in the single-file edition,
// the copy inside the page) and calls its functions. Texts go in as UTF-8, NUL-separated; every
// answer is JSON. No figure is computed here.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

async function wasmModule(imports) {
  const inlined = globalThis.veradineWasm;
  if (typeof inlined === 'string') {
    const text = atob(inlined);
    const bytes = new Uint8Array(text.length);
    for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
    return WebAssembly.instantiate(bytes, imports);
  }
  const url = new URL('veradine.wasm', document.baseURI);
  if (WebAssembly.instantiateStreaming) {
    try {
      return await WebAssembly.instantiateStreaming(fetch(url), imports);
    } catch {
      // A host that serves .wasm under another type: read the bytes instead.
    }
  }
  const response = await fetch(url);
  if (!response.ok) throw new Error(`veradine.wasm: ${response.status} ${response.statusText}`);
  return WebAssembly.instantiate(await response.arrayBuffer(), imports);
}

export async function loadCore() {
  let memory = null;
  const imports = {
    wasi_snapshot_preview1: {
      // The practice page's fresh codes: the system's random source.
      random_get(pointer, length) {
        crypto.getRandomValues(new Uint8Array(memory.buffer, pointer, length));
        return 0;
      },
    },
  };
  const { instance } = await wasmModule(imports);
  const exports = instance.exports;
  memory = exports.memory;
  exports._initialize();

  // Calls the function with the texts (joined by NUL) and the numbers; returns the parsed answer.
  function call(name, texts, ...numbers) {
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
      notes: (prefix, name, description, vlan, status) => call('vd_plan_notes', [prefix, name, description, vlan, status]),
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
