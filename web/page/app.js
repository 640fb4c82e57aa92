// The reports in a browser: the list, the form built from a report's
// definitions and kept by its own rules (the server runs them on each
// change), the run with its progress, and the preview with its downloads.
"use strict";

const $ = (id) => document.getElementById(id);

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(body),
  };
  const response = await fetch(path, options);
  const data = await response.json();
  return { ok: response.ok, status: response.status, data };
}

const kHints = {
  date: "dd/mm/aaaa",
  codes: "Códigos separados por “;” e faixas com “..”, como 1;3;10..20. Vazio: todos.",
};

let current = null;  // { name, params, fields: Map(lowercase name -> field) }
let formSequence = 0;

function element(tag, attributes = {}, text = "") {
  const node = document.createElement(tag);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text) node.textContent = text;
  return node;
}

async function loadList() {
  const { data } = await api("/api/reports");
  const list = $("lista");
  for (const report of data.reports) {
    const item = element("li");
    const button = element("button", { type: "button", "data-report": report.name }, report.name);
    button.addEventListener("click", () => { location.hash = report.name; });
    item.append(button, element("div", { class: "descricao" }, report.description));
    list.append(item);
  }
}

function controlFor(def) {
  if (def.kind === "choice" || def.kind === "yesno") {
    const select = element("select");
    const options = def.kind === "choice" ? def.choices : [{ value: "0", label: "Não" }, { value: "1", label: "Sim" }];
    if (!def.required && def.default === "") select.append(element("option", { value: "" }, "—"));
    for (const choice of options) select.append(element("option", { value: choice.value }, choice.label));
    return select;
  }
  const input = element("input", { type: "text", autocomplete: "off" });
  if (def.kind === "date") input.setAttribute("placeholder", kHints.date);
  return input;
}

// A picker beside a code field: choosing a code sets it (integer) or adds it
// to the inclusion expression (codes).
async function addPicker(def, field) {
  const { ok, data } = await api("/api/pickers/" + encodeURIComponent(def.lookup));
  if (!ok) return;
  const picker = element("select", { id: "p-" + def.name, "aria-label": "Escolher " + def.caption });
  picker.append(element("option", { value: "" }, def.kind === "codes" ? "Adicionar…" : "Escolher…"));
  for (const entry of data.entries)
    picker.append(element("option", { value: String(entry.code) }, entry.code + " — " + entry.name));
  picker.addEventListener("change", () => {
    if (picker.value === "") return;
    const text = field.control.value.trim();
    field.control.value = def.kind === "codes" && text !== "" ? text + ";" + picker.value : picker.value;
    picker.value = "";
    field.control.dispatchEvent(new Event("change"));
  });
  field.control.after(picker);
  field.picker = picker;
}

async function openReport(name) {
  const { ok, data } = await api("/api/reports/" + encodeURIComponent(name));
  if (!ok) return;
  for (const button of document.querySelectorAll("#lista button"))
    button.setAttribute("aria-current", String(button.dataset.report === name));
  $("relatorio").hidden = false;
  $("titulo").textContent = data.name;
  $("descricao").textContent = data.declared ? data.description : "Este relatório não declara seus parâmetros.";
  $("resultado").hidden = true;
  $("andamento").hidden = true;
  showMessage("");
  const fields = new Map();
  const box = $("campos");
  box.replaceChildren();
  for (const def of data.params) {
    const row = element("div", { class: "campo", "data-param": def.name });
    const control = controlFor(def);
    control.id = "f-" + def.name;
    control.name = def.name;
    control.value = def.default;
    const label = element("label", { for: control.id }, def.caption + " ");
    const mark = element("span", { class: "obrig", "aria-hidden": "true" }, "*");
    label.append(mark);
    const controls = element("div", { class: "controles" });
    controls.append(control);
    row.append(label, controls);
    if (kHints[def.kind] && def.kind !== "date") row.append(element("p", { class: "dica" }, kHints[def.kind]));
    const error = element("p", { class: "erro", id: "e-" + def.name, role: "alert" });
    row.append(error);
    row.hidden = def.hidden;
    box.append(row);
    const field = { def, row, control, mark, error };
    fields.set(def.name.toLowerCase(), field);
    control.addEventListener("change", () => {
      clearError(field);
      applyRules(def.name);
    });
    if (def.lookup && def.picker) addPicker(def, field);
  }
  current = { name: data.name, fields, rulesError: null };
  await applyRules("");
}

function texts() {
  const out = {};
  for (const field of current.fields.values()) out[field.def.name] = field.control.value;
  return out;
}

// Asks the server what the report's rules make of the form after a change.
// Only what the rules changed is written back: the person may have typed on
// in the meantime.
async function applyRules(changed) {
  const report = current;
  const sequence = ++formSequence;
  const sent = texts();
  const { ok, data } = await api("/api/reports/" + encodeURIComponent(report.name) + "/form", { texts: sent, changed });
  if (sequence !== formSequence || report !== current) return;  // a later change has been sent
  if (report.rulesError) clearError(report.rulesError);
  report.rulesError = null;
  if (!ok) {
    report.rulesError = showRefusal(data.error, data.param);
    return;
  }
  for (const state of data.fields) {
    const field = report.fields.get(state.name.toLowerCase());
    if (!field) continue;
    if (state.text !== sent[field.def.name]) field.control.value = state.text;
    field.control.disabled = !state.enabled;
    if (field.picker) field.picker.disabled = !state.enabled;
    field.control.required = state.required;
    field.mark.hidden = !state.required;
    field.row.classList.toggle("desativado", !state.enabled);
    field.row.hidden = !state.shown;
  }
  $("formulario").dataset.regras = String(sequence);  // the rules of this change are shown
}

// A field's error, or with "message" the one above the form.
function clearError(field) {
  if (field === "message") {
    showMessage("");
    return;
  }
  field.error.textContent = "";
  field.row.classList.remove("com-erro");
}

function clearErrors() {
  for (const field of current.fields.values()) clearError(field);
  showMessage("");
}

function showMessage(text) {
  $("mensagem").textContent = text;
  $("mensagem").hidden = text === "";
}

// A message that names a parameter goes beside its field; where it went.
function showRefusal(message, param, focus = false) {
  const field = param ? current.fields.get(param.toLowerCase()) : null;
  if (field && !field.row.hidden) {
    field.error.textContent = message;
    field.row.classList.add("com-erro");
    if (focus) field.control.focus();
    return field;
  }
  showMessage(message);
  return "message";
}

async function run(event) {
  event.preventDefault();
  const report = current;
  clearErrors();
  $("resultado").hidden = true;
  const params = {};
  for (const field of report.fields.values()) {
    if (!field.row.hidden && !field.control.disabled) params[field.def.name] = field.control.value;
  }
  $("executar").disabled = true;
  try {
    const started = await api("/api/reports/" + encodeURIComponent(report.name) + "/runs", { params });
    if (!started.ok) {
      showMessage(started.data.error);
      return;
    }
    $("andamento").hidden = false;
    $("andamento-texto").textContent = "Executando…";
    $("progresso").removeAttribute("value");
    let state;
    for (;;) {
      state = (await api("/api/runs/" + started.data.id)).data;
      if (state.total > 0) {
        $("progresso").max = state.total;
        $("progresso").value = state.current;
        $("andamento-texto").textContent = state.current + " de " + state.total;
      }
      if (state.state !== "running") break;
      await new Promise((resolve) => setTimeout(resolve, 200));
    }
    $("andamento").hidden = true;
    if (report !== current) return;
    if (state.state !== "done") {
      showRefusal(state.message, state.param, true);
      return;
    }
    $("paginas").textContent = state.pages === 1 ? "1 página" : state.pages + " páginas";
    $("baixar-pdf").href = state.downloads.pdf;
    $("baixar-html").href = state.downloads.html;
    $("baixar-txt").href = state.downloads.txt;
    $("previa").src = state.preview;
    $("resultado").hidden = false;
  } catch (error) {
    $("andamento").hidden = true;
    showMessage("O servidor não respondeu: " + error.message);
  } finally {
    $("executar").disabled = false;
  }
}

function route() {
  const name = decodeURIComponent(location.hash.slice(1));
  if (name) openReport(name);
}

$("formulario").addEventListener("submit", run);
window.addEventListener("hashchange", route);
loadList().then(route);
