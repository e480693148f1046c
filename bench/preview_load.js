// The load time of a preview page in headless Chromium, with the scripts on and off:
// from the request of the page to its laid-out size, in a fresh page each time, the
// median of BENCH_PREVIEW_RUNS (3). Prints one line per mode with its verdict against
// the bound in seconds, and exits 3 when one is missed.
// Usage: node preview_load.js PAGE BROWSER BOUND
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');

async function timeLoad(browser, url, scripts) {
  const page = await browser.newPage();
  await page.setViewport({width: 1200, height: 900});
  await page.setJavaScriptEnabled(scripts);
  const client = await page.createCDPSession();
  const start = process.hrtime.bigint();
  await page.goto(url, {waitUntil: 'load', timeout: 60000});
  // Asking for the content's size lays the whole page out.
  const layout = await client.send('Page.getLayoutMetrics');
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  await page.close();
  return {seconds, height: layout.cssContentSize.height};
}

// The time to lay out every level's tables, which the page leaves to when they come
// near the view, after the load.
async function timeWholeLayout(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({width: 1200, height: 900});
  const client = await page.createCDPSession();
  await page.goto(url, {waitUntil: 'load', timeout: 60000});
  await client.send('Page.getLayoutMetrics');
  const start = process.hrtime.bigint();
  await page.addStyleTag({content: 'div.tables { content-visibility: visible !important; }'});
  await client.send('Page.getLayoutMetrics');
  const seconds = Number(process.hrtime.bigint() - start) / 1e9;
  await page.close();
  return seconds;
}

async function main() {
  const [pagePath, executablePath, bound] = process.argv.slice(2);
  const runs = Number(process.env.BENCH_PREVIEW_RUNS || 3);
  const url = 'file://' + path.resolve(pagePath);
  const browser = await puppeteer.launch({
    executablePath,
    headless: 'shell',
    args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars', '--no-first-run'],
  });
  let over = false;
  try {
    for (const scripts of [true, false]) {
      const times = [];
      for (let i = 0; i < runs; ++i) {
        const run = await timeLoad(browser, url, scripts);
        times.push(run.seconds);
      }
      times.sort((a, b) => a - b);
      const median = times[Math.floor(times.length / 2)];
      const missed = median > Number(bound);
      over = over || missed;
      console.log(`  ${('scripts ' + (scripts ? 'on' : 'off')).padEnd(34)} ${median.toFixed(3).padStart(8)} s ` +
                  `  bound <= ${Number(bound).toFixed(2)}   ${missed ? 'MISSED' : 'met'}`);
    }
    // For the record, not bound: every table laid out at once, as in print.
    const whole = await timeWholeLayout(browser, url);
    console.log(`  ${'every table laid out at once'.padEnd(34)} ${whole.toFixed(3).padStart(8)} s`);
  } finally {
    await browser.close();
  }
  process.exitCode = over ? 3 : 0;
}

main().catch((error) => {
  console.error('preview_load: ' + (error && error.stack || error));
  process.exitCode = 1;
});
