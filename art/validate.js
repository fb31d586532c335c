// Checks every .glb named on the command line with the Khronos glTF
// Validator; any error fails the run, warnings are printed.
const fs = require("fs");
const validator = require("gltf-validator");

async function main() {
  let failed = 0;
  for (const file of process.argv.slice(2)) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
      maxIssues: 50,
    });
    const { numErrors, numWarnings } = report.issues;
    console.log(`${file}: ${numErrors} errors, ${numWarnings} warnings`);
    for (const m of report.issues.messages) {
      if (m.severity <= 1) console.log(`  ${m.severity === 0 ? "error" : "warning"} ${m.code} ${m.pointer || ""}: ${m.message}`);
    }
    if (numErrors > 0) failed++;
  }
  process.exit(failed ? 1 : 0);
}
main();
