// The sample's preview page in headless Chromium, driven through its DevTools protocol:
// the contents reach their sections, a transfer's link scrolls to its target level and
// marks the cell its level file names, a mark shows its event's row, a row marks its
// cell, a map zooms; with scripts off the tables and links are all there; and the
// screenshot is not one flat colour.
// Usage: node page_test.js FOLDER BROWSER SCREENSHOT, FOLDER holding the converted sample
// and its DesignPreview.html.
'use strict';
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const problems = [];
let checks = 0;
function expect(ok, what) {
  ++checks;
  if (!ok) problems.push(what);
}

// The sample's events as its level files list them, and where each transfer goes.
function readLevelFiles(folder) {
  const levels = [];
  for (const name of fs.readdirSync(folder).filter((n) => /^Level\d{3}\.txt$/.test(n)).sort()) {
    const text = fs.readFileSync(path.join(folder, name), 'latin1');
    const events = [...text.matchAll(/"eventID":"(\d+)"/g)].map((m) => Number(m[1]));
    const transfers = [];
    const re = /"eventType":"Transfer Module",\s*"eventID":"(\d+)"[\s\S]*?"transferLocation":\{[^}]*?"level":"(\d+)",\s*"xy":\[(-?\d+),(-?\d+)\]/g;
    for (const m of text.matchAll(re)) {
      transfers.push({id: Number(m[1]), level: Number(m[2]), x: Number(m[3]), y: Number(m[4])});
    }
    levels.push({name, events, transfers});
  }
  return levels;
}

// Whether the element's box lies (at least partly) in the window.
function inView(page, selector) {
  return page.evaluate((s) => {
    const e = document.querySelector(s);
    if (!e) return false;
    const r = e.getBoundingClientRect();
    return r.bottom > 0 && r.top < window.innerHeight && r.right > 0 && r.left < window.innerWidth;
  }, selector);
}

// A click on the element, as the page's own click would be, wherever it lies.
async function clickOn(page, selector) {
  await page.$eval(selector, (e) => e.dispatchEvent(new MouseEvent('click', {bubbles: true, cancelable: true, view: window})));
}

async function settle(page) {
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
}

async function withScripts(browser, url, levels) {
  const page = await browser.newPage();
  await page.setViewport({width: 1000, height: 800});
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  await page.goto(url, {waitUntil: 'load'});

  // The contents: one link per level file, each reaching its section.
  const contents = await page.$$eval('nav.contents tbody td:first-child a',
                                     (as) => as.map((a) => a.getAttribute('href')));
  expect(contents.length === levels.length, `${contents.length} levels in the contents, not ${levels.length}`);
  for (const href of contents) {
    await clickOn(page, `nav.contents a[href="${href}"]`);
    await settle(page);
    const hash = await page.evaluate(() => location.hash);
    expect(hash === href, `the contents link ${href} leads to ${hash}`);
    const top = await page.evaluate((h) => {
      const e = document.getElementById(h.slice(1));
      return e ? e.getBoundingClientRect().top : NaN;
    }, href);
    expect(Math.abs(top) < 2, `the section of ${href} is not at the top of the window (${top})`);
  }

  // Each transfer's link: its target level's section, and the cell its level file names.
  let transfers = 0;
  for (let i = 0; i < levels.length; ++i) {
    for (const to of levels[i].transfers) {
      ++transfers;
      const row = `#l${i + 1}-e${to.id}`;
      const link = `${row} a[data-x][href^="#level-"]`;
      expect(await page.$(link) !== null, `no destination link in the row ${row}`);
      if (!(await page.$(link))) continue;
      await page.evaluate(() => window.scrollTo(0, 0));
      await clickOn(page, link);
      await settle(page);
      const hash = await page.evaluate(() => location.hash);
      expect(hash === `#level-${to.level}`, `${row}: the transfer leads to ${hash}, not #level-${to.level}`);
      const mark = await page.evaluate(() => {
        const m = document.querySelectorAll('rect.picked');
        if (m.length !== 1) return null;
        const h2 = m[0].closest('section.level').querySelector('h2');
        return {x: m[0].getAttribute('x'), y: m[0].getAttribute('y'), heading: h2 && h2.id};
      });
      expect(mark !== null, `${row}: no single marked cell after its transfer's link`);
      if (mark) {
        expect(mark.heading === `level-${to.level}`, `${row}: the marked cell is on ${mark.heading}`);
        expect(mark.x === String(to.x) && mark.y === String(to.y),
               `${row}: the marked cell is ${mark.x},${mark.y}, not ${to.x},${to.y}`);
      }
      expect(await inView(page, 'rect.picked'), `${row}: the marked cell is not in the window`);
    }
  }
  expect(transfers > 0, 'the sample has no transfer');

  // A mark on the map shows its event's row; a row marks its cell.
  for (let i = 0; i < levels.length; ++i) {
    const marks = await page.$$eval(`section.level:nth-of-type(${i + 1}) svg.level a[href]`,
                                    (as) => as.map((a) => a.getAttribute('href')).filter((h) => /-e\d+$/.test(h)));
    expect(marks.length > 0, `level file ${i + 1}: no event mark links to a row`);
    for (const href of marks.slice(0, 3)) {
      await page.evaluate(() => window.scrollTo(0, 0));
      await clickOn(page, `svg.level a[href="${href}"]`);
      await settle(page);
      expect(await page.evaluate(() => location.hash) === href, `the mark ${href} does not lead to its row`);
      expect(await inView(page, href), `the row ${href} is not in the window after a click on its mark`);
    }
    const row = await page.$(`section.level:nth-of-type(${i + 1}) tr[data-x]`);
    if (row) {
      const want = await row.evaluate((r) => r.dataset.x + ',' + r.dataset.y);
      await row.evaluate((r) => r.scrollIntoView());
      await row.evaluate((r) => r.querySelector('td').click());
      await settle(page);
      const got = await page.evaluate(() => {
        const m = document.querySelector('rect.picked');
        return m && m.getAttribute('x') + ',' + m.getAttribute('y');
      });
      expect(got === want, `level file ${i + 1}: a click on a row marks ${got}, not ${want}`);
    }
  }

  // Zoom: the first map four times as large.
  const before = await page.$eval('svg.level', (s) => Number(s.getAttribute('width')));
  const zoomed = await page.evaluate(() => {
    const button = [...document.querySelectorAll('.tools button')].find((b) => b.textContent === '4x');
    if (button) button.click();
    return Boolean(button);
  });
  const after = await page.$eval('svg.level', (s) => Number(s.getAttribute('width')));
  expect(zoomed && after === 4 * before, `the 4x zoom makes the first map ${after} wide, not ${4 * before}`);
  expect(errors.length === 0, 'script errors: ' + errors.join('; '));
  await page.close();
}

async function withoutScripts(browser, url, levels) {
  const page = await browser.newPage();
  await page.setJavaScriptEnabled(false);
  await page.setViewport({width: 1000, height: 800});
  await page.goto(url, {waitUntil: 'load'});
  const facts = await page.evaluate(() => ({
    tools: document.querySelectorAll('.tools').length,
    tables: document.querySelectorAll('table.events').length,
    rows: [...document.querySelectorAll('table.events')].map((t) => t.tBodies[0].rows.length),
    contents: document.querySelectorAll('nav.contents tbody td:first-child a').length,
    links: [...document.querySelectorAll('a')].map((a) => a.getAttribute('href')),
    ids: [...document.querySelectorAll('[id]')].map((e) => e.id),
    marks: [...document.querySelectorAll('section.level')].map((s) => s.querySelectorAll('svg.level g.event').length),
  }));
  expect(facts.tools === 0, 'with scripts off the page has zoom buttons');
  expect(facts.tables === levels.length, `with scripts off ${facts.tables} event tables, not ${levels.length}`);
  for (let i = 0; i < levels.length && i < facts.rows.length; ++i) {
    expect(facts.rows[i] >= levels[i].events.length,
           `with scripts off level file ${i + 1} has ${facts.rows[i]} rows for ${levels[i].events.length} events`);
  }
  expect(facts.contents === levels.length, `with scripts off ${facts.contents} contents links`);
  // The marks of each level, as the sample's cells name its events.
  const wantMarks = [12, 12, 6, 5];
  expect(JSON.stringify(facts.marks) === JSON.stringify(wantMarks),
         `with scripts off the levels have ${facts.marks} event marks, not ${wantMarks}`);
  const ids = new Set(facts.ids);
  const broken = facts.links.filter((h) => !h.startsWith('#') || !ids.has(h.slice(1)));
  expect(facts.links.length > 0 && broken.length === 0,
         `with scripts off ${broken.length} of ${facts.links.length} links lead nowhere: ${broken.slice(0, 5).join(' ')}`);
  await page.close();
  return facts.links.length;
}

// Counts the colours of a PNG in a blank page of its own.
async function screenshotColours(browser, url, file) {
  const page = await browser.newPage();
  await page.setViewport({width: 900, height: 1000});
  await page.goto(url, {waitUntil: 'load'});
  await page.screenshot({path: file});
  const png = fs.readFileSync(file).toString('base64');
  const blank = await browser.newPage();
  const colours = await blank.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 16) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
    return {colours: counts.size, commonest: Math.max(...counts.values()), total: pixels.length / 16};
  }, png);
  await blank.close();
  await page.close();
  return colours;
}

async function main() {
  const [folder, executablePath, screenshot] = process.argv.slice(2);
  const levels = readLevelFiles(folder);
  const url = 'file://' + path.resolve(folder, 'DesignPreview.html');
  const browser = await puppeteer.launch({
    executablePath,
    headless: 'shell',
    args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars', '--no-first-run'],
  });
  let links = 0;
  let shot = null;
  try {
    await withScripts(browser, url, levels);
    links = await withoutScripts(browser, url, levels);
    shot = await screenshotColours(browser, url, screenshot);
    expect(shot.colours >= 8 && shot.commonest <= 0.98 * shot.total,
           `the screenshot is (nearly) one flat colour: ${shot.colours} colours`);
  } finally {
    await browser.close();
  }
  for (const problem of problems) console.error('test-preview: ' + problem);
  if (problems.length > 0) {
    process.exitCode = 1;
    return;
  }
  console.log(`test-preview: ${checks} checks of ${levels.length} levels, ${links} links ` +
              `(scripts off), a screenshot of ${shot.colours} colours`);
}

main().catch((error) => {
  console.error('test-preview: ' + (error && error.stack || error));
  process.exitCode = 1;
});
