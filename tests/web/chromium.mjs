// Starts Debian's chromium headless for the browser tests, with WebGL 2 on SwiftShader and
// nothing that reaches beyond this machine.

import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

/// The chromium to drive: $CHROMIUM, else /usr/bin/chromium, else the one on PATH.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  if (existsSync('/usr/bin/chromium')) return '/usr/bin/chromium';
  try {
    return execFileSync('sh', ['-c', 'command -v chromium || command -v chromium-browser'])
      .toString().trim();
  } catch {
    throw new Error('chromium not found: install Debian\'s chromium or set CHROMIUM');
  }
}

/// A browser with a fresh profile of its own; close() also removes the profile.
export async function launchChromium() {
  const profile = mkdtempSync(path.join(os.tmpdir(), 'lanerush-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir: profile,
    args: [
      '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      // This machine has no network but loopback: keep chromium from reaching out.
      '--disable-quic', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-default-apps',
      '--autoplay-policy=no-user-gesture-required',
      // Chromium's sandbox refuses to start as root; users never run the tests as root.
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}
