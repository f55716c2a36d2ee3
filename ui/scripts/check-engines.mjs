// Fails when a locked package does not declare support for the oldest Node.js that
// package.json names, so that an upgrade which drops it fails here and not on a user's machine.
import { readFileSync } from 'node:fs';
import semver from 'semver';

const read = (file) => JSON.parse(readFileSync(new URL(`../${file}`, import.meta.url), 'utf8'));
const supported = read('package.json').engines.node;
const oldest = semver.minVersion(supported);
const lock = read('package-lock.json');

const refusing = Object.entries(lock.packages)
  .filter(([path, entry]) => path !== '' && entry.engines?.node)
  .filter(([, entry]) => !semver.satisfies(oldest, entry.engines.node))
  .map(([path, entry]) => `${path.replace(/^.*node_modules\//, '')} ${entry.version} wants node ${entry.engines.node}`);

if (refusing.length > 0) {
  console.error(`These packages do not support Node.js ${oldest} (package.json supports ${supported}):`);
  for (const line of refusing) console.error(`  ${line}`);
  process.exit(1);
}
console.log(`Every locked package supports Node.js ${oldest}.`);
