// rpthost serve in a real headless Chromium: the form's own rules, a refusal
// shown at its parameter, and a report previewed and downloaded as PDF.
//
// RPTHOST names the rpthost to test (CTest sets it); the demo database is
// made fresh for the run. RPTHOST_SCREENSHOT, when set, is where the page with
// its preview is saved (the README's picture).
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import http from "node:http";
import { mkdtempSync, readdirSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const rpthost = process.env.RPTHOST;
assert.ok(rpthost, "RPTHOST must name the rpthost to test");

const kChromiumFlags = [
  "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync",
];

let scratch, server, serverTemp, baseUrl, context, page;

// Starts rpthost serve on a free port and resolves with its address.
function startServer(database) {
  server = spawn(rpthost, ["serve", "--db", database, "--port", "0"], {
    env: { ...process.env, TMPDIR: serverTemp },
    stdio: ["ignore", "pipe", "inherit"],
  });
  return new Promise((resolve, reject) => {
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const match = out.match(/rpthost: (http:\/\/\S+)/);
      if (match) resolve(match[1]);
    });
    server.on("exit", (code) => reject(new Error("rpthost serve ended with " + code + ": " + out)));
  });
}

before(async () => {
  scratch = mkdtempSync(join(tmpdir(), "rpthost-web-test-"));
  serverTemp = join(scratch, "server-tmp");
  execFileSync("mkdir", [serverTemp]);
  const database = join(scratch, "demo.fdb");
  execFileSync(rpthost, ["demo", database], { stdio: "ignore" });
  baseUrl = await startServer(database);
  context = await chromium.launchPersistentContext(join(scratch, "profile"), {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: kChromiumFlags,
    acceptDownloads: true,
    viewport: { width: 1400, height: 1000 },
  });
  page = await context.newPage();
});

after(async () => {
  if (context) await context.close();
  if (server && server.exitCode === null) {
    const ended = new Promise((resolve) => server.on("exit", resolve));
    server.kill("SIGTERM");
    await ended;
  }
  if (scratch) rmSync(scratch, { recursive: true, force: true });
});

// A fresh page for each test: going to the same address with its hash would keep the old form.
async function openForm(report) {
  await page.goto("about:blank");
  await page.goto(baseUrl + "#" + report);
  await page.locator(`#campos [data-param]`).first().waitFor();
  // The rules of the opened form have been applied.
  await page.waitForFunction(() => document.getElementById("formulario").dataset.regras !== undefined);
}

const isDisabled = (param) => page.locator("#f-" + param).isDisabled();

async function waitDisabled(param, disabled) {
  await page.waitForFunction(
    ([id, want]) => document.getElementById(id).disabled === want, ["f-" + param, disabled]);
}

describe("the form follows the report's rules", () => {
  test("the model enables and requires the entry's note", async () => {
    await openForm("RptInstallmentsDue");
    assert.equal(await page.locator("#f-pModelo").inputValue(), "1");
    assert.equal(await isDisabled("pExibirObs"), false);

    await page.selectOption("#f-pModelo", "2");
    await waitDisabled("pExibirObs", true);
    assert.equal(await page.locator('[data-param="pExibirObs"] .obrig').isVisible(), false);

    await page.selectOption("#f-pModelo", "1");
    await waitDisabled("pExibirObs", false);
    assert.equal(await page.locator('[data-param="pExibirObs"] .obrig').isVisible(), true);
  });

  test("emptying the paying persons disables and clears the properties", async () => {
    await openForm("RptInstallmentsDue");
    await page.fill("#f-pPessoaPagamento", "10");
    await page.locator("#f-pPessoaPagamento").dispatchEvent("change");
    await waitDisabled("pCodImovel", false);
    await page.fill("#f-pCodImovel", "101");
    await page.locator("#f-pCodImovel").dispatchEvent("change");

    await page.fill("#f-pPessoaPagamento", "");
    await page.locator("#f-pPessoaPagamento").dispatchEvent("change");
    await waitDisabled("pCodImovel", true);
    assert.equal(await page.locator("#f-pCodImovel").inputValue(), "");
  });
});

describe("a run", () => {
  const refusals = [
    { why: "a date that does not exist", final: "31/02/2026", inicial: "", at: "pDataFinal", says: "não é uma data" },
    { why: "a required date left empty", final: "", inicial: "", at: "pDataFinal", says: "obrigatório" },
  ];
  for (const c of refusals) {
    test("is refused at its parameter: " + c.why, async () => {
      await openForm("RptInstallmentsDue");
      await page.fill("#f-pCodigoEscrit", "1");
      await page.fill("#f-pDataInicial", c.inicial);
      await page.fill("#f-pDataFinal", c.final);
      await page.click("#executar");
      const error = page.locator("#e-" + c.at);
      await error.filter({ hasText: c.says }).waitFor();
      assert.match(await page.locator(`[data-param="${c.at}"]`).getAttribute("class"), /com-erro/);
      assert.equal(await page.locator("#resultado").isVisible(), false);
    });
  }

  test("the report's own refusal without a parameter is shown above the form", async () => {
    await openForm("RptInstallmentsDue");
    await page.fill("#f-pCodigoEscrit", "1");
    await page.fill("#f-pDataInicial", "31/12/2026");
    await page.fill("#f-pDataFinal", "01/01/2026");
    await page.click("#executar");
    await page.locator("#mensagem").filter({ hasText: "Data inicial não pode ser maior que a data final" }).waitFor();
  });

  test("is previewed in the page and its PDF downloaded", async () => {
    await openForm("RptInstallmentsDue");
    // The company comes from its picker, which reads the database.
    await page.selectOption("#p-pCodigoEscrit", "2");
    assert.equal(await page.locator("#f-pCodigoEscrit").inputValue(), "2");
    await page.fill("#f-pDataFinal", "31/12/2026");
    await page.click("#executar");
    await page.locator("#resultado").waitFor({ state: "visible" });

    const preview = page.frameLocator("#previa");
    await preview.locator("section.page").first().waitFor();
    const previewText = await preview.locator("body").innerText();
    assert.match(previewText, /Litoral Negócios Imobiliários Ltda/);
    assert.doesNotMatch(previewText, /Imobiliária Horizonte Ltda/);
    const shownPages = Number((await page.locator("#paginas").innerText()).match(/\d+/)[0]);
    assert.equal(await preview.locator("section.page").count(), shownPages);
    if (process.env.RPTHOST_SCREENSHOT) await page.screenshot({ path: process.env.RPTHOST_SCREENSHOT });

    const [download] = await Promise.all([page.waitForEvent("download"), page.click("#baixar-pdf")]);
    assert.equal(download.suggestedFilename(), "RptInstallmentsDue.pdf");
    const pdf = join(scratch, "baixado.pdf");
    await download.saveAs(pdf);
    const pdfText = execFileSync("pdftotext", ["-layout", pdf, "-"], { encoding: "utf8" });
    assert.match(pdfText, /Litoral Negócios Imobiliários Ltda/);
    assert.doesNotMatch(pdfText, /Imobiliária Horizonte Ltda/);
    assert.equal(pdfText.split("\f").filter((p) => p.trim() !== "").length, shownPages);
  });
});

describe("the server", () => {
  const api = (path) => baseUrl.replace(/\/$/, "") + path;

  test("runs several reports at once, each into its own output", async () => {
    const companies = { 1: "Imobiliária Horizonte Ltda", 2: "Litoral Negócios Imobiliários Ltda" };
    const wanted = [1, 2, 1, 2];
    const ids = await Promise.all(wanted.map(async (company) => {
      const response = await page.request.post(api("/api/reports/RptInstallmentsDue/runs"), {
        data: { params: { pCodigoEscrit: String(company), pDataFinal: "31/12/2026" } },
      });
      assert.equal(response.status(), 202);
      return (await response.json()).id;
    }));
    assert.equal(new Set(ids).size, ids.length);
    for (const [i, id] of ids.entries()) {
      let state;
      for (;;) {
        state = await (await page.request.get(api("/api/runs/" + id))).json();
        if (state.state !== "running") break;
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      assert.equal(state.state, "done", state.message);
      const text = await (await page.request.get(api(state.downloads.txt))).text();
      const other = companies[3 - wanted[i]];
      assert.match(text, new RegExp(companies[wanted[i]]));
      assert.doesNotMatch(text, new RegExp(other));
    }
  });

  test("serves no file outside a run's own output", async () => {
    for (const path of ["/api/runs/0000/download/pdf", "/api/runs/0000/download/..%2f..%2fetc%2fpasswd",
                        "/api/reports/..%2fRptInstallmentsDue", "/api/pickers/VENDA"]) {
      const response = await page.request.get(api(path));
      assert.equal(response.status(), 404, path);
    }
  });

  test("turns away requests another site's page could make", async () => {
    const asked = (options, body) => new Promise((resolve, reject) => {
      const url = new URL(api("/api/reports/RptInstallmentsDue/runs"));
      const request = http.request({ host: url.hostname, port: url.port, path: url.pathname, method: "POST", ...options },
                                   (response) => { response.resume(); resolve(response.statusCode); });
      request.on("error", reject);
      request.end(body);
    });
    const params = JSON.stringify({ params: { pCodigoEscrit: "1", pDataFinal: "31/12/2026" } });
    assert.equal(await asked({ headers: { "Content-Type": "application/json" } }, params), 202);
    assert.equal(await asked({ headers: { "Content-Type": "text/plain" } }, params), 403);
    assert.equal(await asked({ headers: { "Content-Type": "application/json", Host: "outro.example:80" } }, params), 403);
  });

  test("removes the runs' files when it stops", async () => {
    assert.notEqual(readdirSync(serverTemp).length, 0);
    const ended = new Promise((resolve) => server.on("exit", resolve));
    server.kill("SIGTERM");
    assert.equal(await ended, 0);
    assert.deepEqual(readdirSync(serverTemp), []);
  });
});
