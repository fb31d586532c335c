#!/usr/bin/env python3
"""Hostile replay files, each a few hundred bytes with a valid checksum, are
refused as damaged (exit 1, one message) without running out of memory: under
a 512 MB address-space limit, or, under ASan (where such a limit cannot
work), within 512 MB of peak memory. A hostile best run kept for a level
does not stop a completed run from being kept. Usage: hostile.py GAME [asan]"""
import os
import re
import resource
import struct
import subprocess
import sys
import tempfile
import zlib

game = sys.argv[1]
asan = len(sys.argv) > 2 and sys.argv[2] == 'asan'
limit = 512 << 20
work = tempfile.mkdtemp(prefix='sd-hostile-')
env = dict(os.environ, XDG_DATA_HOME=work + '/home', XDG_CONFIG_HOME=work + '/config')
env.pop('DISPLAY', None)


def fail(message):
    print('FAIL: ' + message)
    sys.exit(1)


def run(args):
    def limited():
        if not asan:
            resource.setrlimit(resource.RLIMIT_AS, (limit, limit))
    done = subprocess.run([game, '--headless', '--ads', 'none'] + args, env=env, capture_output=True, text=True,
                          preexec_fn=limited, timeout=120)
    peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss * 1024  # the largest child's so far
    if asan and peak > limit:
        fail(f'{args}: peak memory {peak >> 20} MB')
    return done


def varint(v):
    out = bytearray()
    while v >= 0x80:
        out.append((v & 0x7f) | 0x80)
        v >>= 7
    out.append(v)
    return bytes(out)


def zigzag(v):
    return varint(((v << 1) ^ (v >> 63)) & (2**64 - 1))


# A recording the game made, to build the hostile files from.
good = work + '/good.sdreplay'
if run(['--data-dir', work + '/store', '--record', good, '--mode', '0', '--level', '0', '--seconds', '2']).returncode:
    fail('the recorded run failed')
data = open(good, 'rb').read()
top = data[:data.index(b'\ninputs ') + 1]


def wrapped(raw, header=top, claimed=None):
    packed = zlib.compress(raw, 1)
    size = len(raw) if claimed is None else claimed
    line = b'inputs %d %d %08x\n' % (len(packed), size, zlib.crc32(header + raw))
    return header + line + packed


def edited(field, value):
    return re.sub(rb'(?m)^' + field + rb' .*$', field + b' ' + value, top)


step = struct.pack('<f', 1 / 60)
none = varint(0)
frames10 = varint(1) + varint(10 * 2 + 1) + step
hostile = {
    'endless-frames': wrapped(varint(1) + varint((1 << 26) * 2 + 1) + step + none * 3),
    'many-frame-runs': wrapped(varint(64) + (varint((1 << 26) * 2 + 1) + step) * 64 + none * 3),
    'many-drives': wrapped(frames10 + varint(64) + (varint(1 << 26) + b'\0') * 64 + none * 2),
    'overflowing-deltas': wrapped(frames10 + varint(2) + (varint(1) + b'\1' + zigzag(2**63 - 1)) * 2 + none * 2),
    'zlib-bomb': wrapped(bytes(64 << 20)),
    'huge-size': wrapped(frames10 + none * 3, claimed=99999999999),
    'huge-time-scale': wrapped(frames10 + none * 3, header=edited(b'phase', b'0x0p+0 0x1.93e5939a08ceap+99')),
    'huge-play-time': wrapped(frames10 + none * 3, header=edited(b'outcome', b'completed 0x1p+996')),
    'huge-level': wrapped(frames10 + none * 3, header=edited(b'level', b'0 2147483647 0')),
}
for name, content in hostile.items():
    file = f'{work}/{name}.sdreplay'
    open(file, 'wb').write(content)
    done = run(['--replay', file])
    if done.returncode != 1:
        fail(f'{name}: exit {done.returncode}: {done.stderr[-300:]}')
    lines = done.stderr.strip().split('\n')
    if len(lines) != 1 or not re.match(rf'^Cannot play the replay .*{name}.sdreplay: it is damaged', lines[0]):
        fail(f'{name}: {done.stderr[-300:]}')
    if done.stdout:
        fail(f'{name}: the game ran: {done.stdout[:200]}')

# The same file kept as a level's best run: the new run is kept over it.
store = work + '/kept'
os.makedirs(store + '/replays')
best = store + '/replays/city-00-best.sdreplay'
open(best, 'wb').write(hostile['many-drives'])
done = run(['--data-dir', store, '--mode', '0', '--level', '0', '--autopilot', '--seconds', '400'])
if done.returncode != 0 or '"completed":true' not in done.stdout:
    fail(f'the run beside a hostile best: exit {done.returncode}: {done.stderr[-300:]}')
if open(best, 'rb').read() == hostile['many-drives']:
    fail('the completed run was not kept as the best')
print('hostile replays refused within', 'peak memory' if asan else 'the address-space limit')
