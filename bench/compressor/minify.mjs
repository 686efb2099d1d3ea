// node minify.mjs terser|minify-html IN OUT, with the packages installed in
// the folder named by BENCH_NODE_DIR.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';

const require = createRequire(`${process.env.BENCH_NODE_DIR}/`);
const [which, input, output] = process.argv.slice(2);
const source = readFileSync(input);

if (which === 'terser') {
  const { minify } = require('html-minifier-terser');
  const result = await minify(source.toString('latin1'), {
    collapseWhitespace: true,
    removeAttributeQuotes: true,
  });
  writeFileSync(output, result, 'latin1');
} else if (which === 'minify-html') {
  // It collapses white space and drops attribute quotes by default and has
  // no options to name them.
  const { minify } = require('@minify-html/node');
  writeFileSync(output, minify(source, {}));
} else {
  throw new Error(`unknown minifier ${which}`);
}
