import { spawn } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';

// The local development backend on a free port with its own state folder; it prints its
// port once it listens.
export async function startBackend(serverScript, seedUsers) {
  const stateDir = await mkdtemp(join(tmpdir(), 'rudi-e2e-backend-'));
  const seedFile = join(stateDir, 'seed.json');
  await writeFile(seedFile, JSON.stringify(seedUsers));
  const child = spawn('python3', [serverScript, '--state-dir', stateDir, '--port', '0', '--seed', seedFile], {
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  const port = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('the development backend did not start')), 60_000);
    child.once('exit', (code) => reject(new Error(`the development backend ended with ${code}`)));
    createInterface({ input: child.stdout }).once('line', (line) => {
      clearTimeout(timer);
      resolve(Number(line.match(/\d+/)?.[0]));
    });
  });
  return {
    apiBaseUrl: `http://127.0.0.1:${port}/api`,
    async stop() {
      child.kill();
      await rm(stateDir, { recursive: true, force: true });
    },
  };
}
