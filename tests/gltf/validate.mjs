// Runs the Khronos glTF-Validator on each .glb named on the command line and
// prints every message it reports. Exits 1 when any file has an error or a
// warning (infos and hints are printed, and allowed), 2 on a usage error.
import { readFile } from 'node:fs/promises';
import validator from 'gltf-validator';

const kSeverity = ['error', 'warning', 'info', 'hint'];

async function Validate(path) {
  const report = await validator.validateBytes(new Uint8Array(await readFile(path)), {
    uri: path,
    maxIssues: 0,
  });
  const issues = report.issues;
  console.log(`${path}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ` +
              `${issues.numInfos} infos, ${issues.numHints} hints`);
  for (const m of issues.messages) {
    console.log(`  ${kSeverity[m.severity]} ${m.code} ${m.pointer ?? ''}: ${m.message}`);
  }
  return issues.numErrors === 0 && issues.numWarnings === 0;
}

const paths = process.argv.slice(2);
if (paths.length === 0) {
  console.error('usage: node validate.mjs FILE.glb...');
  process.exit(2);
}
let clean = true;
for (const path of paths) clean = (await Validate(path)) && clean;
process.exit(clean ? 0 : 1);
