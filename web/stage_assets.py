#!/usr/bin/env python3
"""Lays out the page's copy of the assets: the source assets as they are under source/, the
generated ones under built/, every generated WAV sound as Ogg Vorbis when oggenc is there (the
game reads either; Ogg is a tenth of the download) and every generated PNG with its colours
quantised by pngquant when it is there (same size and alpha, a third of the bytes). Files already staged and newer than their
source are kept, so a rebuild converts only what changed."""

import argparse
import os
import shutil
import subprocess
import sys


def newer(target, source):
    return os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(source)


def quantise(source, target):
    """pngquant's copy of `source`, or a plain copy when it cannot keep the quality."""
    done = subprocess.run(["pngquant", "--quality=70-95", "--skip-if-larger", "--force",
                           "--output", target, source])
    if done.returncode != 0:  # 98/99: not smaller, or the quality would suffer
        shutil.copy2(source, target)


def stage(source_root, stage_root, convert):
    wanted = set()
    for folder, _, files in os.walk(source_root):
        for name in files:
            if name == "assetgen-files":
                continue
            source = os.path.join(folder, name)
            relative = os.path.relpath(source, source_root)
            target = os.path.join(stage_root, relative)
            if convert and name.endswith(".wav"):
                target = target[: -len(".wav")] + ".ogg"
            wanted.add(target)
            if newer(target, source):
                continue
            os.makedirs(os.path.dirname(target), exist_ok=True)
            if target.endswith(".ogg") and name.endswith(".wav"):
                subprocess.run(["oggenc", "--quiet", "-q", "3", "-o", target, source], check=True)
            elif convert and name.endswith(".png") and shutil.which("pngquant"):
                quantise(source, target)
            else:
                shutil.copy2(source, target)
    # Whatever the sources no longer have goes from the stage too.
    for folder, _, files in os.walk(stage_root):
        for name in files:
            path = os.path.join(folder, name)
            if path not in wanted:
                os.remove(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source", required=True)
    parser.add_argument("--built", required=True)
    parser.add_argument("--stage", required=True)
    args = parser.parse_args()
    convert = shutil.which("oggenc") is not None
    if not convert:
        print("stage_assets: oggenc missing (vorbis-tools): sounds stay WAV", file=sys.stderr)
    if not shutil.which("pngquant"):
        print("stage_assets: pngquant missing: images are packed as they are", file=sys.stderr)
    # A stage made with other tools is laid anew.
    mode = "ogg=%s png=%s\n" % (convert, shutil.which("pngquant") is not None)
    marker = os.path.join(args.stage, ".mode")
    if not os.path.exists(marker) or open(marker).read() != mode:
        shutil.rmtree(args.stage, ignore_errors=True)
        os.makedirs(args.stage)
    stage(args.source, os.path.join(args.stage, "source"), False)
    stage(args.built, os.path.join(args.stage, "built"), convert)
    with open(marker, "w") as out:
        out.write(mode)


if __name__ == "__main__":
    main()
