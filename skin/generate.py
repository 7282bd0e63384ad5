#!/usr/bin/python3
"""Writes the SVG sources of Orvelund's skin.

    /usr/bin/python3 skin/generate.py [OUT_DIR]

OUT_DIR defaults to skin/svg beside this script. Every image of the skin comes from here, so a
change of style (a colour, a radius, a stroke width) is one edit to the parameters in style.py
followed by a re-run; the output is committed so that reviewers see it and the build needs no
Python. The drawing is in editor_art.py and browser_art.py, on the SVG helpers of primitives.py.

Layout of the output:
    archive/<entry>.svg   one per asset-archive image; its PNG is archive/<entry>.png
    browser/<name>.svg    the images the preset browser embeds in the program

Each SVG's width and height are the PNG's pixel size. Most are drawn in editor units through a
viewBox of half that size (the skin holds two pixels per unit); the few whose pixel grid matters
more than units (the scale-9 frames) are drawn in pixels.
"""

import os
import shutil
import sys

# Run by hand as often as by the checks: leave no __pycache__ beside the sources.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_art import browser  # noqa: E402
from editor_art import archive  # noqa: E402


def write(out_dir):
    for folder, images in (('archive', archive), ('browser', browser)):
        root = os.path.join(out_dir, folder)
        if os.path.isdir(root):
            shutil.rmtree(root)
        for name, svg in sorted(images.items()):
            target = os.path.join(root, name + '.svg')
            os.makedirs(os.path.dirname(target), exist_ok=True)
            with open(target, 'w', encoding='utf-8', newline='\n') as f:
                f.write(svg)


if __name__ == '__main__':
    if len(sys.argv) > 2:
        sys.exit('usage: generate.py [OUT_DIR]')
    write(sys.argv[1] if len(sys.argv) == 2 else
          os.path.join(os.path.dirname(os.path.abspath(__file__)), 'svg'))
