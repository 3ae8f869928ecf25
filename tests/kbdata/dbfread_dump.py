# Test helper: dumps one table with the independent reader dbfread, one record per line,
# fields separated by 0x1F and records by 0x1E, text decoded from Windows-1252 and written as
# UTF-8. Logical fields print as T, F or ?; an empty number or memo prints as nothing.
import sys
import dbfread

table = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict',
                    ignore_missing_memofile=False, load=True)
out = []
for record in table.records:
    values = []
    for name in table.field_names:
        v = record[name]
        if v is True:
            values.append('T')
        elif v is False:
            values.append('F')
        elif v is None:
            values.append('')
        else:
            values.append(str(v))
    out.append('\x1f'.join(values))
sys.stdout.buffer.write(('\x1e'.join(out)).encode('utf-8'))
