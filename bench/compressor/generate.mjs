// Writes a real-looking HTML page of about the given size: nested sections,
// attributes, lists, tables, forms, <pre> and <script> blocks, indentation
// and runs of blanks and empty lines, with CR LF line ends.
// usage: node generate.mjs OUT MEGABYTES
import { openSync, writeSync, closeSync } from 'node:fs';

const [out, megabytes] = process.argv.slice(2);
const target = Number(megabytes) * 1024 * 1024;

let seed = 12345;
const rand = (n) => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return Math.floor((seed / 2147483648) * n);
};
const pick = (a) => a[rand(a.length)];
const words = ('the quick brown fox jumps over lazy dog lorem ipsum dolor sit amet page ' +
  'editor upload gallery contact price order news archive weather travel garden ' +
  'music photo family recipe holiday report').split(' ');
const sentence = (n) => Array.from({ length: n }, () => pick(words)).join(pick([' ', ' ', ' ', '  ']));
const pad = (depth) => '  '.repeat(depth);
const NL = '\r\n';

function inline() {
  switch (rand(8)) {
    case 0: return `<strong>${sentence(2)}</strong>`;
    case 1: return `<em>${sentence(2)}</em>`;
    case 2: return `<a href="page${rand(500)}.html" title="${sentence(3)}">${sentence(2)}</a>`;
    case 3: return `<font face="Arial" size="${rand(5) + 1}" color="#${rand(0xffffff).toString(16).padStart(6, '0')}">${sentence(3)}</font>`;
    case 4: return `<img src="images/pic${rand(200)}.gif" width="${rand(400)}" height="${rand(300)}" alt="${sentence(2)}" border="0">`;
    case 5: return `<strike>${sentence(1)}</strike>`;
    default: return sentence(4 + rand(8));
  }
}

function paragraph(depth) {
  const parts = Array.from({ length: 2 + rand(5) }, inline);
  const align = pick(['', '', ' align="center"', ' align=center', ' class="text"']);
  return `${pad(depth)}<p${align}>${NL}${pad(depth + 1)}${parts.join(' ')}${NL}${pad(depth)}</p>${NL}`;
}

function list(depth) {
  let s = `${pad(depth)}<ul type="disc">${NL}`;
  for (let i = 0, n = 2 + rand(6); i < n; ++i)
    s += `${pad(depth + 1)}<li>${inline()}</li>${NL}`;
  return s + `${pad(depth)}</ul>${NL}`;
}

function table(depth) {
  let s = `${pad(depth)}<table width="100%" border="0" cellpadding="4" cellspacing="0">${NL}`;
  for (let r = 0, rows = 2 + rand(4); r < rows; ++r) {
    s += `${pad(depth + 1)}<tr bgcolor="#EEEEEE">${NL}`;
    for (let c = 0, cols = 2 + rand(3); c < cols; ++c)
      s += `${pad(depth + 2)}<td valign="top" align="left">${inline()}</td>${NL}`;
    s += `${pad(depth + 1)}</tr>${NL}`;
  }
  return s + `${pad(depth)}</table>${NL}`;
}

function form(depth) {
  return `${pad(depth)}<form method="post" action="/cgi-bin/order.pl">${NL}` +
    `${pad(depth + 1)}<input type="text" name="name" value="your name" size="30">${NL}` +
    `${pad(depth + 1)}<input type="hidden" name="id" value="${rand(99999)}">${NL}` +
    `${pad(depth + 1)}<textarea name="note" rows="4" cols="40">${sentence(6)}${NL}${NL}    ${sentence(4)}</textarea>${NL}` +
    `${pad(depth + 1)}<input type="submit" value="Send">${NL}` +
    `${pad(depth)}</form>${NL}`;
}

function pre(depth) {
  let s = `${pad(depth)}<pre>${NL}`;
  for (let i = 0, n = 3 + rand(6); i < n; ++i)
    s += `${' '.repeat(rand(12))}${sentence(3)}    ${rand(1000)}${NL}`;
  return s + `</pre>${NL}`;
}

function script(depth) {
  const v = pick(words);
  return `${pad(depth)}<script language="JavaScript">${NL}` +
    `${pad(depth)}<!--${NL}` +
    `${pad(depth)}function show_${v}${rand(1000)}(x) {${NL}` +
    `${pad(depth + 1)}var s = "<strong>" + x + "</strong>";${NL}${NL}` +
    `${pad(depth + 1)}if (x  >  ${rand(10)}) { document.write(s); }${NL}` +
    `${pad(depth)}}${NL}${pad(depth)}// -->${NL}${pad(depth)}</script>${NL}`;
}

function section(depth) {
  let s = `${pad(depth)}<div class="${pick(words)}" id="s${rand(1e6)}">${NL}`;
  for (let i = 0, n = 2 + rand(5); i < n; ++i) {
    const k = rand(20);
    if (k < 8) s += paragraph(depth + 1);
    else if (k < 10) s += list(depth + 1);
    else if (k < 12) s += table(depth + 1);
    else if (k < 13) s += form(depth + 1);
    else if (k < 14) s += pre(depth + 1);
    else if (k < 15) s += script(depth + 1);
    else if (k < 16 && depth < 4) s += section(depth + 1);
    else if (k < 17) s += `${pad(depth + 1)}<!--webbot bot="Timestamp" S-Type="EDITED" S-Format="%d/%m/%y" -->${NL}`;
    else if (k < 18) s += `${pad(depth + 1)}<!-- ${sentence(4)} -->${NL}`;
    else s += NL + NL;
  }
  return s + `${pad(depth)}</div>${NL}`;
}

const fd = openSync(out, 'w');
let written = 0;
const put = (s) => { writeSync(fd, s, null, 'latin1'); written += s.length; };
put(`<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.0 Transitional//EN">${NL}<html>${NL}<head>${NL}` +
  `  <title>Generated page</title>${NL}  <meta name="generator" content="bench">${NL}${script(1)}</head>${NL}` +
  `<body bgcolor="#FFFFFF" text="#000000" link="#0000FF">${NL}`);
while (written < target) {
  let chunk = '';
  while (chunk.length < 65536) chunk += section(1);
  put(chunk);
}
put(`</body>${NL}</html>${NL}`);
closeSync(fd);
