#!/usr/bin/env python3
"""Writes empty definitions for the declared operations of a header, by section, so that the
project links while the real bodies are being written. Used once when laying out the code."""
import re, sys, os

def stubs(header, cls, sections, default_file):
    out = {}
    cur = default_file
    inside = False
    for line in open(header):
        m = re.match(r'\s*// --- (.*?) ---', line)
        if m:
            title = m.group(1)
            cur = next((f for k, f in sections.items() if title.startswith(k)), default_file)
            continue
        if re.match(r'struct (\w+) : pf::Component', line):
            inside = re.match(r'struct (\w+)', line).group(1) == cls
            continue
        if not inside:
            continue
        if line.startswith('};'):
            inside = False
            continue
        m = re.match(r'\s+([\w:<>*& ]+?)\s+(\w+)\((.*?)\)( const)?( override)?;\s*(//.*)?$', line)
        if not m or '{' in line or 'static' in line:
            continue
        ret, name, params, const = m.group(1), m.group(2), m.group(3), m.group(4) or ''
        if ret.startswith('virtual'):
            continue
        body = {'void': '{}', 'pf::Routine': '{ co_return; }'}.get(ret, '{ return {}; }')
        out.setdefault(cur, []).append(f'{ret} {cls}::{name}({params}){const} {body}\n')
    return out

if __name__ == '__main__':
    pass
