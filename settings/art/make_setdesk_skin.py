#!/usr/bin/env python3
"""Writes setdesk's "SKIN" layout script, one section per page, from the tables below: the fixed
frame, the left menu, the rows of the page with the controls of their kind, and the side buttons
the rows use. Ids, places and colours follow the settings program's id scheme (settings_ids.h).

Usage: make_setdesk_skin.py output.skin [--no-tv]
  --no-tv  the script of the model without TV output: no TV section and no TV menu row (the
           menu rows below it move up one place and keep their ids).
"""

import sys

GREY = "193 193 193"
TITLE_GREY = "121 121 121"
LINE = "221 221 221"
LABEL = "119 119 119"
MENU_CURRENT = "217 217 217"
HIGHLIGHT = "230 230 230"
BOX_EDGE = "216 216 216"
FULL_BAR = "208 208 208"
BAR_FILL = "167 167 167"
FOCUSED = "208 208 208"
WHITE = "255 255 255"

# The row bullets' ids (4600 + 10k): setdesk hides the bullet of a row the model lacks.
BULLET = 4600

TEXT_LEFT = "0:4:32:32768"      # DT_LEFT DT_VCENTER DT_SINGLELINE DT_END_ELLIPSIS
TEXT_CENTER = "1:4:32:32768"    # DT_CENTER ...

# Pages: id, section name, title icon cell x, rows as (kind, fields or choice texts).
LIST, BAR, RADIO, FIELDS, BUTTON = "list", "bar", "radio", "fields", "button"
PAGES = [
    (1, "Display", 442, [BAR, BAR, BAR, BAR, BAR, BAR, BUTTON, LIST, LIST]),
    (2, "TV output", 238, [(RADIO, "NTSC", "PAL"), BAR, BAR, LIST, LIST]),
    (3, "Sound", 306, [LIST, RADIO]),
    (4, "Date and time", 476, [FIELDS, FIELDS]),
    (5, "Alarm", 374, [LIST, FIELDS, LIST, BAR, LIST]),
    (6, "System", 272, [RADIO, LIST, RADIO]),
    (7, "Power", 340, [LIST, LIST, LIST, LIST, LIST, RADIO]),
    (8, "Information", 408, []),
]
INFO_LINES = 7


def line(page, kind, rect, field4, colour="-1", trans="-1", alpha="-1", source="-1",
         cid=-1, role="B"):
    return "1:%d|2:%s|3:%s|4:%s|5:%s|6:%s|7:%s|8:%s|9:%d|10:%s|" % (
        page, kind, rect, field4, colour, trans, alpha, source, cid, role)


def fill(page, l, t, r, b, colour, cid=-1, role="B"):
    return line(page, "0 F", "%d %d %d %d" % (l, t, r, b), "0 0", colour=colour, cid=cid,
                role=role)


def text(page, x, y, w, h, flags, colour, cid, value=".", size=13):
    return line(page, "4 N", "%d %d %d %d" % (x, y, w, h),
                "Arial %d 0 %s %s" % (size, flags, value), colour=colour, cid=cid)


def button(page, x, y, w, h, bitmap, cid, normal=(0, 0), pressed=None, role="U"):
    pressed = pressed or (normal[0] + w, normal[1])
    return line(page, "1 N", "%d %d %d %d" % (x, y, w, h),
                "%d %d %d %d" % (normal + pressed), source="R %d %d" % (bitmap, bitmap),
                cid=cid, role=role)


def image(page, x, y, w, h, bitmap, cell=(0, 0), cid=-1, role="B"):
    return line(page, "0 N", "%d %d %d %d" % (x, y, w, h), "%d %d" % cell,
                source="R %d" % bitmap, cid=cid, role=role)


def frame(page, icon_x, pages_present, kinds):
    out = []
    out.append(fill(page, 0, 0, 55, 448, GREY))
    out.append(fill(page, 55, 28, 250, 448, GREY, cid=125))
    out.append(fill(page, 746, 0, 800, 448, GREY))
    out.append(fill(page, 55, 0, 249, 27, TITLE_GREY))
    out.append(fill(page, 249, 0, 745, 27, TITLE_GREY))
    for x in (54, 249, 745):
        out.append(fill(page, x, 0, x + 1, 448, LINE))
    out.append(fill(page, 55, 27, 745, 28, LINE))
    out.append(image(page, 62, 0, 31, 28, 143, (96, 0)))
    out.append(image(page, 250, 0, 33, 28, 144, (icon_x, 0)))
    out.append(text(page, 97, 0, 150, 27, "0:4:32:32768", WHITE, 500))
    out.append(text(page, 287, 0, 450, 27, "0:4:32:32768", WHITE, 501))
    # Key buttons.
    out.append(button(page, 0, 0, 55, 58, 131, 101))
    out.append(button(page, 0, 58, 55, 65, 133, 102))
    out.append(button(page, 0, 58, 55, 65, 132, 103))
    out.append(button(page, 745, 0, 55, 58, 135, 110))
    out.append(button(page, 745, 58, 55, 65, 136, 111))
    out.append(button(page, 745, 123, 55, 65, 137, 112))
    if {LIST, RADIO, FIELDS} & kinds:
        out.append(button(page, 745, 188, 55, 65, 138, 114, role="D"))
        out.append(button(page, 745, 253, 55, 65, 139, 113, role="D"))
    if BAR in kinds:
        out.append(button(page, 745, 188, 55, 65, 140, 1150, role="D"))
        out.append(button(page, 745, 253, 55, 65, 141, 1160, role="D"))
    if FIELDS in kinds:
        out.append(button(page, 745, 318, 55, 65, 140, 115, role="D"))
        out.append(button(page, 745, 383, 55, 65, 142, 116, role="D"))
    # The left menu: the current page's row, the touch rows, icons and labels.
    for i, p in enumerate(pages_present):
        y = 28 + 40 * i
        if p == page:
            out.append(fill(page, 55, y, 249, y + 40, MENU_CURRENT))
    for i, p in enumerate(pages_present):
        y = 28 + 40 * i
        out.append(fill(page, 55, y, 249, y + 40, GREY, cid=129 + p, role="U"))
    for i, p in enumerate(pages_present):
        out.append(image(page, 66, 36 + 40 * i, 24, 24, 145, (25 * (p - 1), 0)))
        out.append(text(page, 103, 28 + 40 * i, 140, 40, TEXT_LEFT, LABEL, 509 + p))
    return out


def field_controls(page, k, f, x, y, w, arrows_bitmap, bar):
    """One value field: backgrounds, box edges, bar, arrows, value text."""
    out = []
    vx = x + 31
    out.append(fill(page, vx, y + 5, vx + w, y + 35, GREY, cid=1700 + 10 * k + f))
    out.append(fill(page, vx, y + 5, vx + w, y + 35, FULL_BAR if bar else FOCUSED,
                    cid=1600 + 10 * k + f, role="D"))
    if bar:
        out.append(fill(page, vx, y + 5, vx, y + 35, BAR_FILL, cid=1601 + 10 * k, role="D"))
    out.append(fill(page, vx, y + 4, vx + w, y + 5, BOX_EDGE, cid=600 + 10 * k + f, role="D"))
    out.append(fill(page, vx, y + 35, vx + w, y + 36, BOX_EDGE, cid=2600 + 10 * k + f, role="D"))
    # List arrows: previous cells 0/32, next 64/96; bar arrows: increase 0/32, decrease 64/96.
    down, up = ((64, 0), (0, 0)) if bar else ((0, 0), (64, 0))
    out.append(button(page, x, y + 5, 31, 30, arrows_bitmap, 1500 + 10 * k + 2 * f, down,
                      (down[0] + 32, 0), role="D"))
    out.append(button(page, vx + w, y + 5, 31, 30, arrows_bitmap, 1501 + 10 * k + 2 * f, up,
                      (up[0] + 32, 0), role="D"))
    out.append(text(page, vx, y + 5, w, 30, TEXT_CENTER, LABEL, 5200 + 10 * k + f))
    return out


def row_controls(page, r, j, kind):
    k = r - 1
    y = 28 + 40 * j
    choices = None
    if isinstance(kind, tuple):
        kind, choices = kind[0], kind[1:]
    out = [fill(page, 250, y, 745, y + 40, GREY, cid=150 + k, role="U"),
           fill(page, 260, y + 39, 735, y + 40, LINE, cid=1800 + 10 * k),
           image(page, 265, y + 17, 6, 6, 146, cid=BULLET + 10 * k),
           text(page, 280, y, 160, 40, TEXT_LEFT, LABEL, 520 + k)]
    if kind in (LIST, BAR):
        out += field_controls(page, k, 0, 445, y, 170, 148 if kind == BAR else 147, kind == BAR)
    elif kind == FIELDS:
        for f in range(3):
            fx = 440 + 100 * f
            out.append(fill(page, fx, y + 2, fx + 98, y + 38, HIGHLIGHT, cid=3600 + 10 * k + f,
                            role="D"))
            out += field_controls(page, k, f, fx, y, 36, 147, False)
    elif kind == RADIO:
        for c in range(2):
            x = 470 + 130 * c
            out.append(fill(page, x, y + 4, x + 120, y + 36, HIGHLIGHT, cid=1600 + 10 * k + c,
                            role="D"))
        for c in range(2):
            x = 470 + 130 * c
            out.append(line(page, "0 T", "%d %d 11 11" % (x + 6, y + 14), "0 0",
                            trans="0 255 0", source="R 149", cid=1500 + 10 * k + c, role="U"))
            value = choices[c] if choices else "."
            out.append(text(page, x + 24, y, 96, 40, TEXT_LEFT, LABEL, 5200 + 10 * k + c, value))
    elif kind == BUTTON:
        out.append(button(page, 476, y + 6, 170, 28, 150, 1500 + 10 * k))
    return out


def info_lines(page):
    out = []
    for k in range(INFO_LINES):
        y = 28 + 40 * k
        out.append(fill(page, 260, y + 39, 735, y + 40, LINE))
        out.append(image(page, 265, y + 17, 6, 6, 146))
        out.append(text(page, 280, y, 190, 40, TEXT_LEFT, LABEL, 520 + k))
        out.append(text(page, 470, y, 270, 40, TEXT_LEFT, LABEL, 5200 + 10 * k))
    return out


def page_section(page, name, icon_x, rows, pages_present):
    kinds = {r[0] if isinstance(r, tuple) else r for r in rows}
    out = ["", "#" * 90, "##########common view - " + name, "#" * 90]
    out += frame(page, icon_x, pages_present, kinds)
    out.append(fill(page, 250, 28, 745, 448, GREY, cid=145))
    out.append(fill(page, 250, 28, 745, 68, HIGHLIGHT, cid=140, role="D"))
    for j, kind in enumerate(rows):
        out += row_controls(page, j + 1, j, kind)
    if page == 8:
        out += info_lines(page)
    return out


def main(argv):
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        sys.exit(1)
    no_tv = "--no-tv" in argv[2:]
    pages_present = [p[0] for p in PAGES if not (no_tv and p[0] == 2)]
    out = ["#[setdesk: the settings window, eight pages, 800x480%s]" %
           (", no TV output" if no_tv else ""), "#BEGIN:NMPARSER"]
    for page, name, icon_x, rows in PAGES:
        if no_tv and page == 2:
            continue
        out += page_section(page, name, icon_x, rows, pages_present)
    out.append("#END:NMPARSER")
    with open(argv[1], "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main(sys.argv)
