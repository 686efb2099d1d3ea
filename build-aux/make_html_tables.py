#!/usr/bin/env python3
"""Writes the tables behind the editor's completion: element names, void
elements, attribute names per element, fixed attribute values and named
character references, as resources/completion/html.txt and
resources/completion/entities.txt.

Names and value sets only are taken from these sources:
  npm packages (fetched with `npm pack` into a temporary folder):
    html-tag-names, html-void-elements, html-element-attributes,
    character-entities, @vscode/web-custom-data (its value sets and which
    attributes take no value), @mdn/browser-compat-data (attribute names of
    elements the others leave out, such as marquee and bgsound, and the
    input types and link types browsers know);
  the HTML 4.01 document type definitions of the Debian package
    w3c-sgml-lib (enumerated values of the older attributes: align, valign,
    scrolling, frameborder, clear ...).

Run from the top of the source tree after `apt-get install w3c-sgml-lib`:
    build-aux/make_html_tables.py
The build never runs this; the generated files are committed.
"""
import json
import os
import re
import subprocess
import sys
import tarfile
import tempfile

PACKAGES = {
    'html-tag-names': '2.1.0',
    'html-void-elements': '3.0.0',
    'html-element-attributes': '3.5.0',
    'character-entities': '2.0.2',
    '@vscode/web-custom-data': '0.6.3',
    '@mdn/browser-compat-data': '8.1.9',
}
# The link types of the HTML standard's table that browsers treat alike, so
# the compatibility data above names none of them.
LINK_TYPES = {'alternate', 'author', 'bookmark', 'canonical', 'external', 'help', 'license',
              'next', 'nofollow', 'prev', 'search', 'stylesheet', 'tag'}
DTD_DIR = '/usr/share/xml/w3c-sgml-lib/schema/dtd/REC-html401-19991224'
DTD_FILES = ['loose.dtd', 'frameset.dtd']


def fetch(tmp):
    """Unpacks each package into tmp/<name>; returns {name: folder}."""
    out = {}
    for name, version in PACKAGES.items():
        wanted = f'{name}@{version}'
        got = subprocess.run(['npm', 'pack', '--silent', wanted], cwd=tmp, check=True,
                             capture_output=True, text=True).stdout.split()[-1]
        folder = os.path.join(tmp, name.replace('/', '+'))
        os.makedirs(folder)
        with tarfile.open(os.path.join(tmp, got)) as t:
            t.extractall(folder, filter='data')
        out[name] = os.path.join(folder, 'package')
    return out


def js_export(path):
    """The one value a package's index.js exports, read by node as JSON."""
    script = ('const m = await import(process.argv[1]);'
              'process.stdout.write(JSON.stringify(Object.values(m)[0]));')
    out = subprocess.run(['node', '--input-type=module', '-e', script, 'file://' + path],
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def dtd_enumerations():
    """{element: {attribute: [values]}} for the enumerated attributes."""
    text = ''
    for name in DTD_FILES:
        text += open(os.path.join(DTD_DIR, name), encoding='latin-1').read()
    text = re.sub(r'--.*?--', ' ', text, flags=re.S)
    entities = dict(re.findall(r'<!ENTITY\s+%\s+([\w.]+)\s+"([^"]*)"', text))

    def expand(s, depth=0):
        if depth > 10:
            return s
        return re.sub(r'%([\w.]+);?', lambda m: expand(entities.get(m.group(1), ''), depth + 1), s)

    out = {}
    for names, body in re.findall(r'<!ATTLIST\s+(\(?[^\s>]+\)?)\s(.*?)>', text, flags=re.S):
        elements = [e.strip().lower() for e in expand(names).strip('()').split('|')]
        body = expand(body)
        for attr, values in re.findall(r'([\w-]+)\s+\(([^)]*)\)', body):
            vals = [v.strip().lower() for v in values.split('|') if v.strip()]
            for el in elements:
                out.setdefault(el, {}).setdefault(attr.lower(), vals)
    return out


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else '.'
    with tempfile.TemporaryDirectory() as tmp:
        pkg = fetch(tmp)
        tags = js_export(os.path.join(pkg['html-tag-names'], 'index.js'))
        void = js_export(os.path.join(pkg['html-void-elements'], 'index.js'))
        attrs = js_export(os.path.join(pkg['html-element-attributes'], 'index.js'))
        entities = js_export(os.path.join(pkg['character-entities'], 'index.js'))
        vs = json.load(open(os.path.join(pkg['@vscode/web-custom-data'], 'data',
                                         'browsers.html-data.json'), encoding='utf-8'))
        bcd = json.load(open(os.path.join(pkg['@mdn/browser-compat-data'], 'data.json'),
                             encoding='utf-8'))['html']
    dtd = dtd_enumerations()

    elements = sorted(set(tags))
    attributes = {el: set(a) for el, a in attrs.items()}
    values = {}      # (element or '*', attribute) -> ordered values
    boolean = {}     # element or '*' -> attributes written without a value

    def add_values(el, attr, vals):
        have = values.setdefault((el, attr), [])
        for v in vals:
            if v not in have:
                have.append(v)

    sets = {s['name']: [v['name'] for v in s['values']] for s in vs['valueSets']}
    for a in vs['globalAttributes']:
        if a.get('valueSet') == 'v':
            boolean.setdefault('*', set()).add(a['name'])
        elif a.get('valueSet') in sets and not a['name'].startswith('aria-'):
            add_values('*', a['name'], sets[a['valueSet']])
    for t in vs['tags']:
        for a in t['attributes']:
            attributes.setdefault(t['name'], set()).add(a['name'])
            if a.get('valueSet') == 'v':
                boolean.setdefault(t['name'], set()).add(a['name'])
            elif a.get('valueSet') in sets:
                add_values(t['name'], a['name'], sets[a['valueSet']])

    rel_seen = set()
    for el, data in bcd['elements'].items():
        for key in data:
            if key == '__compat':
                continue
            if '_' not in key:
                attributes.setdefault(el, set()).add(key.lower())
            elif key.startswith('type_'):
                attributes.setdefault(el, set()).add('type')
                add_values(el, 'type', [key[5:]])
        if 'rel' in data:
            rel_seen.update(k for k in data['rel'] if k != '__compat' and '_' not in k)

    for el in ('a', 'area', 'form', 'link'):
        add_values(el, 'rel', sorted(rel_seen | LINK_TYPES))

    for el, byattr in dtd.items():
        for attr, vals in byattr.items():
            attributes.setdefault(el, set()).add(attr)
            if len(vals) == 1 and vals[0] == attr:
                boolean.setdefault(el, set()).add(attr)
            else:
                add_values(el, attr, vals)

    versions = ', '.join(f'{n} {v}' for n, v in PACKAGES.items())
    header = (f'# Generated by build-aux/make_html_tables.py; do not edit.\n'
              f'# Sources: npm {versions}; Debian w3c-sgml-lib HTML 4.01 DTDs '
              f'({", ".join(DTD_FILES)}).\n')
    os.makedirs(os.path.join(root, 'resources', 'completion'), exist_ok=True)
    with open(os.path.join(root, 'resources', 'completion', 'html.txt'), 'w',
              encoding='utf-8', newline='\n') as f:
        f.write(header)
        f.write('# [elements] name; [void] name; [attributes] element names...;\n'
                '# [boolean] element names...; [values] element attribute values...\n'
                '# The element "*" stands for every element.\n')
        f.write('[elements]\n' + ''.join(e + '\n' for e in elements))
        f.write('[void]\n' + ''.join(e + '\n' for e in sorted(set(void))))
        f.write('[attributes]\n')
        for el in sorted(attributes):
            f.write(el + ' ' + ' '.join(sorted(attributes[el])) + '\n')
        f.write('[boolean]\n')
        for el in sorted(boolean):
            f.write(el + ' ' + ' '.join(sorted(boolean[el])) + '\n')
        f.write('[values]\n')
        for (el, attr) in sorted(values):
            f.write(f'{el} {attr} ' + ' '.join(values[(el, attr)]) + '\n')
    with open(os.path.join(root, 'resources', 'completion', 'entities.txt'), 'w',
              encoding='utf-8', newline='\n') as f:
        f.write(header)
        f.write('# name, then the code points it stands for (hexadecimal)\n')
        for name in sorted(entities, key=lambda n: (n.lower(), n)):
            f.write(name + ' ' + ' '.join('%X' % ord(c) for c in entities[name]) + '\n')


if __name__ == '__main__':
    main()
