"""Builds one art source into its file:

    blender --background --factory-startup --threads 1 --python art/build.py -- SOURCE OUT

SOURCE defines `build()`; the file records the hashes of SOURCE and of the
shared modules in art/lib."""
import glob
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import artkit  # noqa: E402

source, out = sys.argv[sys.argv.index("--") + 1:][:2]
random.seed(0)
namespace = {"__file__": source}
exec(compile(open(source).read(), source, "exec"), namespace)
namespace["build"]()
lib = sorted(glob.glob(os.path.join(artkit.ROOT, "art", "lib", "*.py")))
artkit.export(os.path.abspath(out), [os.path.abspath(source)] + lib)
