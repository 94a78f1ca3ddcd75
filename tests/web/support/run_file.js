// Runs one browser test file under node's test runner, as CTest's command for it:
//   node support/run_file.js keys_test.js
// WebKitGTK's page process now and then aborts on a corrupted heap of its own ("malloc_consolidate():
// unaligned fastbin chunk detected"), seen only on heavily loaded machines, never in fifty runs
// of the same file on a quieter one. The session is then gone ("session deleted
// because of page crash"), with nothing the page could have done otherwise. Such a file runs once
// more, after its first output; any other failure counts as it is.

const { spawnSync } = require("node:child_process");

const kCrash = /session deleted because of page crash/;

function run(file) {
  const result = spawnSync(process.execPath, ["--test", file], { encoding: "utf8", maxBuffer: 64 << 20 });
  process.stdout.write(result.stdout);
  process.stderr.write(result.stderr);
  if (result.error) throw result.error;
  return { status: result.status ?? 1, output: result.stdout + result.stderr };
}

const file = process.argv[2];
let { status, output } = run(file);
if (status !== 0 && process.env.TORVELIK_BROWSER === "webkit" && kCrash.test(output)) {
  console.log(`\n# WebKit's page process crashed during ${file}; running the file once more.\n`);
  ({ status } = run(file));
}
process.exitCode = status;
