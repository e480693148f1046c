// The README's picture, docs/preview.png: the first level's section of the sample's
// preview page, with the row of its fourth event picked and that event's cell marked.
// Usage: node screenshot.js FOLDER BROWSER PNG, FOLDER holding the sample's DesignPreview.html
// (make test-preview leaves one in build/preview-test).
'use strict';
const path = require('path');
const puppeteer = require('puppeteer-core');

async function main() {
  const [folder, executablePath, png] = process.argv.slice(2);
  const browser = await puppeteer.launch({
    executablePath,
    headless: 'shell',
    args: ['--no-sandbox', '--disable-gpu', '--hide-scrollbars', '--no-first-run'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({width: 900, height: 1000});
    await page.goto('file://' + path.resolve(folder, 'DesignPreview.html'), {waitUntil: 'load'});
    const top = await page.evaluate(() => {
      const section = document.getElementById('file-Level001.txt');
      const row = section.querySelector('tr[data-x]:nth-child(4) td');
      row.click();
      section.scrollIntoView();
      return section.getBoundingClientRect().top + window.scrollY;
    });
    await page.evaluate((y) => window.scrollTo(0, y), top);
    await page.screenshot({path: png});
  } finally {
    await browser.close();
  }
}

main().catch((error) => {
  console.error('screenshot: ' + (error && error.stack || error));
  process.exitCode = 1;
});
