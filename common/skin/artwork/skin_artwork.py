#!/usr/bin/env python3
"""Makes a program's bitmaps from a declarative description, at build time.

The description is a JSON file:

    {"bitmaps": [
        {"file": "buttons.bmp", "size": [110, 58], "background": "#1E2530",
         "key": "#00FF00",   # optional: a colour-keyed image; shapes are drawn without
                             # anti-aliasing so no edge pixel mixes with the key
         "alpha": false,     # optional: a 32-bit picture with premultiplied alpha
         "layers": [ ... ]}
    ]}

Each layer is drawn in order into its rectangle "rect": [left, top, width, height]:

    {"shape": "roundrect" | "rect" | "ellipse", "radius": 8,
     "fill": "#3A7BD5" | {"gradient": ["#3A7BD5", "#1E4C8F"], "direction": "vertical"},
     "stroke": "#FFFFFF", "strokeWidth": 1}
    {"text": "Music", "font": "DejaVu-Sans-Bold", "size": 16, "color": "#FFFFFF",
     "align": "center" | "left" | "right"}
    {"icon": "play", "color": "#FFFFFF"}      # shapes of ICONS below, scaled to the rect
    {"glyph": "\u266B", "font": "DejaVu-Sans", "size": 28, "color": "#FFFFFF"}

Colours are anything ImageMagick reads ("#RRGGBB", "rgba(...)", "none"). ImageMagick draws;
this script writes the .bmp itself (bottom-up, 24-bit, or 32-bit premultiplied with "alpha").

Usage: skin_artwork.py description.json output-folder
       skin_artwork.py --outputs description.json   (the file names, one per line)
"""

import json
import os
import struct
import subprocess
import sys

# Icon outlines in a unit box, as polygons (lists of x, y pairs).
ICONS = {
    "play": [[(0.25, 0.15), (0.85, 0.5), (0.25, 0.85)]],
    "pause": [[(0.22, 0.15), (0.42, 0.15), (0.42, 0.85), (0.22, 0.85)],
              [(0.58, 0.15), (0.78, 0.15), (0.78, 0.85), (0.58, 0.85)]],
    "stop": [[(0.2, 0.2), (0.8, 0.2), (0.8, 0.8), (0.2, 0.8)]],
    "next": [[(0.15, 0.2), (0.55, 0.5), (0.15, 0.8)], [(0.5, 0.2), (0.9, 0.5), (0.5, 0.8)]],
    "prev": [[(0.85, 0.2), (0.45, 0.5), (0.85, 0.8)], [(0.5, 0.2), (0.1, 0.5), (0.5, 0.8)]],
    "right": [[(0.3, 0.15), (0.75, 0.5), (0.3, 0.85), (0.2, 0.75), (0.52, 0.5), (0.2, 0.25)]],
    "up": [[(0.5, 0.2), (0.85, 0.75), (0.15, 0.75)]],
    "down": [[(0.15, 0.25), (0.85, 0.25), (0.5, 0.8)]],
    "left": [[(0.7, 0.15), (0.25, 0.5), (0.7, 0.85), (0.8, 0.75), (0.48, 0.5), (0.8, 0.25)]],
    "home": [[(0.5, 0.12), (0.9, 0.5), (0.78, 0.5), (0.78, 0.88), (0.58, 0.88), (0.58, 0.64),
              (0.42, 0.64), (0.42, 0.88), (0.22, 0.88), (0.22, 0.5), (0.1, 0.5)]],
    "close": [[(0.2, 0.28), (0.28, 0.2), (0.5, 0.42), (0.72, 0.2), (0.8, 0.28), (0.58, 0.5),
               (0.8, 0.72), (0.72, 0.8), (0.5, 0.58), (0.28, 0.8), (0.2, 0.72), (0.42, 0.5)]],
    "plus": [[(0.42, 0.15), (0.58, 0.15), (0.58, 0.42), (0.85, 0.42), (0.85, 0.58), (0.58, 0.58),
              (0.58, 0.85), (0.42, 0.85), (0.42, 0.58), (0.15, 0.58), (0.15, 0.42), (0.42, 0.42)]],
    "list": [[(0.12, 0.2), (0.24, 0.2), (0.24, 0.32), (0.12, 0.32)],
             [(0.34, 0.2), (0.88, 0.2), (0.88, 0.32), (0.34, 0.32)],
             [(0.12, 0.44), (0.24, 0.44), (0.24, 0.56), (0.12, 0.56)],
             [(0.34, 0.44), (0.88, 0.44), (0.88, 0.56), (0.34, 0.56)],
             [(0.12, 0.68), (0.24, 0.68), (0.24, 0.8), (0.12, 0.8)],
             [(0.34, 0.68), (0.88, 0.68), (0.88, 0.8), (0.34, 0.8)]],
    "minus": [[(0.15, 0.42), (0.85, 0.42), (0.85, 0.58), (0.15, 0.58)]],
    "note": [[(0.35, 0.15), (0.8, 0.1), (0.8, 0.7), (0.7, 0.78), (0.6, 0.72), (0.7, 0.62),
              (0.72, 0.28), (0.43, 0.33), (0.43, 0.78), (0.33, 0.86), (0.23, 0.8), (0.33, 0.7),
              (0.35, 0.7)]],
}


def fail(message):
    sys.stderr.write("skin_artwork: %s\n" % message)
    sys.exit(1)


def rect_of(layer, bitmap):
    r = layer.get("rect", [0, 0] + bitmap["size"])
    if len(r) != 4 or r[2] <= 0 or r[3] <= 0:
        fail("%s: bad rect %r" % (bitmap["file"], r))
    return [int(v) for v in r]


def shape_args(layer, w, h):
    """A sub-image of w x h holding the layer's shape."""
    shape = layer.get("shape", "rect")
    radius = layer.get("radius", 0)
    stroke = layer.get("stroke")
    sw = layer.get("strokeWidth", 1 if stroke else 0)
    inset = sw / 2.0
    box = "%g,%g %g,%g" % (inset, inset, w - 1 - inset, h - 1 - inset)
    if shape == "roundrect":
        draw = "roundrectangle %s %g,%g" % (box, radius, radius)
    elif shape == "ellipse":
        draw = "ellipse %g,%g %g,%g 0,360" % ((w - 1) / 2.0, (h - 1) / 2.0,
                                              (w - 1) / 2.0 - inset, (h - 1) / 2.0 - inset)
    elif shape == "rect":
        draw = "rectangle %s" % box
    else:
        fail("unknown shape %r" % shape)
    fill = layer.get("fill", "none")
    args = ["("]
    if isinstance(fill, dict):
        colours = fill.get("gradient")
        if not colours or len(colours) != 2:
            fail("a gradient takes two colours")
        if fill.get("direction", "vertical") == "horizontal":
            args += ["-size", "%dx%d" % (h, w), "gradient:%s-%s" % tuple(colours), "-rotate", "-90"]
        else:
            args += ["-size", "%dx%d" % (w, h), "gradient:%s-%s" % tuple(colours)]
        # Cut the gradient to the shape: the shape drawn in white is the opacity.
        args += ["(", "-size", "%dx%d" % (w, h), "xc:black", "-fill", "white", "-stroke", "none",
                 "-draw", draw, ")", "-alpha", "off", "-compose", "CopyOpacity", "-composite"]
        if stroke:
            args += ["-fill", "none", "-stroke", stroke, "-strokewidth", str(sw), "-draw", draw]
    else:
        args += ["-size", "%dx%d" % (w, h), "xc:none", "-fill", fill,
                 "-stroke", stroke or "none", "-strokewidth", str(sw), "-draw", draw]
    return args + [")"]


def text_args(layer, w, h, text):
    gravity = {"center": "center", "left": "west", "right": "east"}[layer.get("align", "center")]
    return ["(", "-size", "%dx%d" % (w, h), "xc:none", "-font", layer.get("font", "DejaVu-Sans"),
            "-pointsize", str(layer.get("size", 14)), "-fill", layer.get("color", "white"),
            "-stroke", "none", "-gravity", gravity, "-annotate", "+0+0", text,
            "-gravity", "northwest", ")"]


def icon_args(layer, w, h):
    outlines = ICONS.get(layer["icon"])
    if outlines is None:
        fail("unknown icon %r (known: %s)" % (layer["icon"], ", ".join(sorted(ICONS))))
    draw = " ".join("polygon " + " ".join("%g,%g" % (x * (w - 1), y * (h - 1)) for x, y in poly)
                    for poly in outlines)
    return ["(", "-size", "%dx%d" % (w, h), "xc:none", "-fill", layer.get("color", "white"),
            "-stroke", "none", "-draw", draw, ")"]


def render(bitmap):
    """The bitmap's RGBA bytes, top row first."""
    w, h = bitmap["size"]
    keyed = "key" in bitmap
    args = ["convert"] + (["+antialias"] if keyed else [])
    args += ["-size", "%dx%d" % (w, h), "xc:%s" % bitmap.get("background", bitmap.get("key", "none"))]
    for layer in bitmap.get("layers", []):
        x, y, lw, lh = rect_of(layer, bitmap)
        if "text" in layer:
            sub = text_args(layer, lw, lh, layer["text"])
        elif "glyph" in layer:
            sub = text_args(layer, lw, lh, layer["glyph"])
        elif "icon" in layer:
            sub = icon_args(layer, lw, lh)
        else:
            sub = shape_args(layer, lw, lh)
        if keyed:
            sub.insert(1, "+antialias")
        args += sub + ["-geometry", "+%d+%d" % (x, y), "-compose", "over", "-composite"]
    args += ["-depth", "8", "RGBA:-"]
    result = subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if result.returncode != 0 or len(result.stdout) != w * h * 4:
        fail("%s: ImageMagick failed: %s" % (bitmap["file"], result.stderr.decode(errors="replace")))
    return result.stdout


def write_bmp(path, w, h, rgba, alpha):
    bpp = 32 if alpha else 24
    stride = (w * bpp // 8 + 3) & ~3
    rows = []
    for y in range(h - 1, -1, -1):  # bottom-up
        row = bytearray()
        src = rgba[y * w * 4:(y + 1) * w * 4]
        for x in range(w):
            r, g, b, a = src[x * 4:x * 4 + 4]
            if alpha:
                # AlphaBlend with the picture's own alpha takes premultiplied colours.
                row += bytes((b * a // 255, g * a // 255, r * a // 255, a))
            else:
                row += bytes((b, g, r))
        row += b"\0" * (stride - len(row))
        rows.append(bytes(row))
    pixels = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(pixels), 0, 0, 14 + 40)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, len(pixels), 2835, 2835, 0, 0)
    with open(path, "wb") as out:
        out.write(header + info + pixels)


def load(path):
    try:
        with open(path, encoding="utf-8") as f:
            description = json.load(f)
    except (OSError, ValueError) as e:
        fail("%s: %s" % (path, e))
    bitmaps = description.get("bitmaps", [])
    for b in bitmaps:
        if "file" not in b or "size" not in b:
            fail("%s: every bitmap needs a file and a size" % path)
    return bitmaps


def main(argv):
    if len(argv) == 3 and argv[1] == "--outputs":
        for b in load(argv[2]):
            print(b["file"])
        return
    if len(argv) != 3:
        fail("usage: skin_artwork.py description.json output-folder")
    os.makedirs(argv[2], exist_ok=True)
    for b in load(argv[1]):
        w, h = b["size"]
        write_bmp(os.path.join(argv[2], b["file"]), w, h, render(b), b.get("alpha", False))


if __name__ == "__main__":
    main(sys.argv)
