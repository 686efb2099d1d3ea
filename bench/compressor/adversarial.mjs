// Writes inputs of about 10 MB built to make a careless scan go quadratic:
// tags without quotes, lone "<", protected blocks never closed, runs of line
// breaks inside one tag, values that never close, apostrophes before one ">".
// usage: node adversarial.mjs OUTDIR
import { writeFileSync } from 'node:fs';

const dir = process.argv[2];
const size = 10 * 1024 * 1024;
const repeat = (s, tail = '') => s.repeat(Math.floor(size / s.length)) + tail;
const cases = {
  'tags-without-quotes': repeat('<b>x'),
  'lone-less-than': repeat('<'),
  'unclosed-script': repeat('<script>'),
  'unclosed-pre': repeat('<pre></pre'),
  'webbots-one-end': repeat('<!--webbot x', '>'),
  'breaks-in-one-tag': '<a' + repeat('\r\n') + '>',
  'blanks-before-end': repeat(' ', '>'),
  'open-values': repeat('<input value="a>'),
  'quoted-values-one-tag': repeat('<input value="a b" ', '>'),
  'apostrophes-one-end': repeat("<'", '>'),
  'centre-pairs': repeat('<p align=center></P>'),
};
for (const [name, text] of Object.entries(cases))
  writeFileSync(`${dir}/adversarial-${name}.html`, text, 'latin1');
console.log(Object.keys(cases).join('\n'));
