// The load time of a preview page in headless Chromium, with the scripts on and off:
// from the request of the page to its laid-out size, in a fresh page each time, the
// median of BENCH_PREVIEW_RUNS (3). Prints one line per mode, and "over" when the
// median passes the bound in seconds.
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
  const height = layout.cssContentSize.height;
  await page.close();
  return {seconds, height};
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
      let height = 0;
      for (let i = 0; i < runs; ++i) {
        const run = await timeLoad(browser, url, scripts);
        times.push(run.seconds);
        height = run.height;
      }
      times.sort((a, b) => a - b);
      const median = times[Math.floor(times.length / 2)];
      const missed = median > Number(bound);
      over = over || missed;
      console.log(`  ${('scripts ' + (scripts ? 'on' : 'off')).padEnd(34)} ${median.toFixed(3).padStart(8)} s ` +
                  `  bound <= ${Number(bound).toFixed(2)}   ${missed ? 'MISSED' : 'met'}` +
                  `   (page ${Math.round(height)} px high)`);
    }
  } finally {
    await browser.close();
  }
  process.exitCode = over ? 3 : 0;
}

main().catch((error) => {
  console.error('preview_load: ' + (error && error.stack || error));
  process.exitCode = 1;
});
