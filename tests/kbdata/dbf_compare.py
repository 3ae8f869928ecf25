# Test: every table in a knowledge-base folder, read by the independent reader python3-dbf,
# holds exactly the values `corvanth-kb dump` prints for it. The reader takes the text's code
# page from the table's header (byte 29), so a table without its code-page mark fails here.
# python3-dbf does not know character fields wider than 255 (their length's high byte is in
# the decimals byte); such a table is read with dbfread, which also takes the code page from
# byte 29.
#
#   python3 dbf_compare.py CORVANTH_KB FOLDER
import os
import re
import shutil
import subprocess
import sys
import tempfile

import dbf
import dbfread

tool, folder = sys.argv[1], sys.argv[2]
RECORD = re.compile(rb'^  (\d+)(\*?):(.*)$')


def dump(path):
    """The fields and records of a table as corvanth-kb dump prints them, or None for an index."""
    out = subprocess.run([tool, 'dump', path], capture_output=True, check=True).stdout
    lines = out.split(b'\n')
    if b': table, ' not in lines[0]:
        return None
    fields, records, section = [], [], None
    for line in lines[1:]:
        if line in (b'fields:', b'records:'):
            section = line
        elif section == b'fields:' and line:
            _, name, kind = line.split()[:3]
            fields.append((name.decode('ascii'), kind.decode('ascii')))
        elif section == b'records:' and line:
            m = RECORD.match(line)
            records.append((m.group(2) == b'*', parse_values(m.group(3), fields)))
    return fields, records


def parse_values(text, fields):
    values, at = [], 0
    for i, (name, kind) in enumerate(fields):
        prefix = (b' ' if i == 0 else b', ') + name.encode('ascii') + b'='
        assert text.startswith(prefix, at), (text, prefix)
        at += len(prefix)
        if kind in ('N', 'L'):
            end = text.find(b', ', at)
            end = len(text) if end < 0 or i == len(fields) - 1 else end
            values.append(text[at:end].decode('ascii'))
            at = end
        else:
            assert text[at:at + 1] == b'"'
            at += 1
            raw = bytearray()
            while text[at:at + 1] != b'"':
                c = text[at:at + 1]
                if c == b'\\':
                    e = text[at + 1:at + 2]
                    if e == b'x':
                        raw.append(int(text[at + 2:at + 4], 16))
                        at += 4
                        continue
                    raw += {b'n': b'\n', b'r': b'\r', b't': b'\t'}.get(e, e)
                    at += 2
                    continue
                raw += c
                at += 1
            at += 1
            values.append(raw.decode('cp1252'))
    return values


def as_dump_text(value, kind):
    """A value from python3-dbf in the form dump prints it."""
    if kind == 'L':
        return {True: 'T', False: 'F', None: '?'}[value]
    if kind == 'N':
        return '' if value is None else str(value)
    if kind == 'D':
        return '' if value is None else value.strftime('%Y%m%d')
    return (value or '').rstrip(' ')


def number_text(text):
    """dump prints numbers as stored; the reader gives int or float."""
    if text == '':
        return ''
    v = float(text)
    return str(int(v)) if v == int(v) and '.' not in text else str(v)


def wide_fields(path):
    """For each field descriptor of the table: a character field wider than 255."""
    with open(path, 'rb') as f:
        header = f.read(32)
        header += f.read(int.from_bytes(header[8:10], 'little') - 32)
    wide, at = [], 32
    while at + 32 <= len(header) and header[at] != 0x0D:
        wide.append(header[at + 11] == ord('C') and header[at + 17] > 0)
        at += 32
    return wide


failures, compared, readers = [], 0, set()
scratch = tempfile.mkdtemp(prefix='corvanth-dbf-')
names = sorted(n for n in os.listdir(folder) if n.upper().endswith(('.DBF', '.DBT', '.NTX')))
for name in names:
    path = os.path.join(folder, name)
    with open(path, 'rb') as f:
        head = f.read(32)
    if len(head) < 32 or head[0] not in (0x03, 0x83):
        continue  # a memo file or an index
    dumped = dump(path)
    if dumped is None:
        continue
    fields, records = dumped
    # The reader wants the extension dbf (and a memo file of the same base name): it reads a
    # copy, named so.
    base = name.replace('.', '_').lower()
    shutil.copyfile(path, os.path.join(scratch, base + '.dbf'))
    memo = [m for m in os.listdir(folder) if m.upper() == name.rsplit('.', 1)[0].upper() + '.DBT']
    if head[0] == 0x83 and memo:
        shutil.copyfile(os.path.join(folder, memo[0]), os.path.join(scratch, base + '.dbt'))
    copy = os.path.join(scratch, base + '.dbf')
    try:
        table = dbf.Table(copy)
        table.open(dbf.READ_ONLY)
        reader = 'python3-dbf'
        rows = [(dbf.is_deleted(r), [r[f.lower()] for f, _ in fields]) for r in table]
        table.close()
    except dbf.BadDataError:
        if not any(kind == 'C' and wide for (_, kind), wide in zip(fields, wide_fields(path))):
            raise
        table = dbfread.DBF(copy, char_decode_errors='strict', load=True)
        reader = 'dbfread'
        rows = [(False, [r[f] for f, _ in fields]) for r in table.records]
        if table.deleted:  # dbfread keeps them apart, out of their order
            failures.append(f'{name}: deleted records, which dbfread cannot give in order')
    readers.add(reader)
    if len(rows) != len(records):
        failures.append(f'{name}: {reader} reads {len(rows)} records, dump {len(records)}')
        continue
    for n, ((deleted, got_values), (dumped_deleted, values)) in enumerate(zip(rows, records), 1):
        if deleted != dumped_deleted:
            failures.append(f'{name} record {n}: deleted flag differs')
        for (field, kind), value, text in zip(fields, got_values, values):
            got = as_dump_text(value, kind)
            want = number_text(text) if kind == 'N' else text.rstrip(' ')
            if kind == 'N':
                got = number_text(got)
            compared += 1
            if got != want:
                failures.append(f'{name} record {n} {field}: {reader} {got!r}, dump {want!r}')

shutil.rmtree(scratch)
for f in failures[:40]:
    print(f)
if compared == 0:
    print('no values compared')
    sys.exit(1)
print('read with', ', '.join(sorted(readers)))
print(f'{compared - len(failures)} passed, {len(failures)} failed')
sys.exit(1 if failures else 0)
