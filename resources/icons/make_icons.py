#!/usr/bin/env python3
"""Draws the programs' icons and small pictures and writes them as PNG files.

Every picture is described here as SVG (flat shapes, no text, so no font is
involved) and rendered with rsvg-convert (Debian package librsvg2-bin).
Run once after changing a picture; the PNG files are kept in the tree, so a
build never needs this script.

    python3 resources/icons/make_icons.py

Output, relative to this folder (the file names carry the resource or
command ids the programs ask for):

    velmar.svg, tovik.svg           program icons, scalable
    velmar.png, tovik.png           program icons, 256 x 256
    velmar_<n>.png, tovik_<n>.png   program icons, n x n for n in 16, 32, 48
    toolbar/<id>.png                16 x 16 toolbar pictures, Velmar's commands
                                    and the ones both programs share
    toolbar/tovik/<id>.png          16 x 16 pictures of Tovik's own commands
                                    (ids that mean something else in Velmar)
    bitmaps/159_<i>.png             tree images of the grade tree (i = 0 item,
                                    1 selected item), 16 x 16
    bitmaps/182_<i>.png             tree images of the school-group dialog
    bitmaps/138.png                 128 x 128 background tile of the main view
    dialog/<id>.png                 32 x 32 icons of the start dialog and of
                                    the class-analysis template editor

Every 16 x 16 and 32 x 32 picture also gets an <name>@2x.png at twice the
size, which Qt picks up by itself on high-density screens.
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

# Palette shared by all pictures.
INK = "#34495e"        # outlines
PAPER = "#ffffff"
PAPER_EDGE = "#dde4ec"
LINE = "#9aa8b6"       # text lines on paper
BLUE = "#2f6fd0"
BLUE_DARK = "#1d4785"
BLUE_LIGHT = "#cfe0fa"
GREEN = "#2e9e5b"
GREEN_LIGHT = "#bfe6cc"
RED = "#d9443b"
RED_LIGHT = "#f5c2bf"
ORANGE = "#ef8a24"
YELLOW = "#f8c95a"
YELLOW_DARK = "#9c6b10"
FOLDER = "#e9a92a"
GREY = "#8a96a3"
GREY_LIGHT = "#d5dbe1"
GOLD = "#f2b200"
SILVER = "#b4bec8"
BRONZE = "#c77b3a"
TEAL = "#1f9a9a"


def svg(view, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" '
            f'width="{view}" height="{view}" viewBox="0 0 {view} {view}" '
            'stroke-linejoin="round" stroke-linecap="round">'
            f'{body}</svg>\n')


def page(x0, y0, x1, y1, fold, fill=PAPER):
    """A sheet with a turned-down top-right corner; coordinates on half pixels."""
    return (f'<path d="M{x0} {y0} H{x1 - fold} L{x1} {y0 + fold} V{y1} H{x0} Z" '
            f'fill="{fill}" stroke="{INK}"/>'
            f'<path d="M{x1 - fold} {y0} V{y0 + fold} H{x1}" fill="{PAPER_EDGE}" stroke="{INK}"/>')


def lines(x0, x1, ys, colour=LINE, width=1):
    return "".join(f'<path d="M{x0} {y} H{x1}" stroke="{colour}" stroke-width="{width}"/>'
                   for y in ys)


def table(x0, y0, col_edges, row_edges, shade=None, header=None, stroke=INK):
    """A grid. col_edges/row_edges are the x and y of every line, left/top first.
    shade: list of (c0, r0, c1, r1, colour) cell blocks (indices into the gaps)."""
    out = []
    x_last, y_last = col_edges[-1], row_edges[-1]
    out.append(f'<rect x="{col_edges[0]}" y="{row_edges[0]}" width="{x_last - col_edges[0]}" '
               f'height="{y_last - row_edges[0]}" fill="{PAPER}"/>')
    if header:
        out.append(f'<rect x="{col_edges[0]}" y="{row_edges[0]}" width="{x_last - col_edges[0]}" '
                   f'height="{row_edges[1] - row_edges[0]}" fill="{header}"/>')
    for c0, r0, c1, r1, colour in shade or []:
        out.append(f'<rect x="{col_edges[c0]}" y="{row_edges[r0]}" '
                   f'width="{col_edges[c1] - col_edges[c0]}" height="{row_edges[r1] - row_edges[r0]}" '
                   f'fill="{colour}"/>')
    for x in col_edges[1:-1]:
        out.append(f'<path d="M{x} {row_edges[0]} V{y_last}" stroke="{stroke}" stroke-opacity="0.55"/>')
    for y in row_edges[1:-1]:
        out.append(f'<path d="M{col_edges[0]} {y} H{x_last}" stroke="{stroke}" stroke-opacity="0.55"/>')
    out.append(f'<rect x="{col_edges[0]}" y="{row_edges[0]}" width="{x_last - col_edges[0]}" '
               f'height="{y_last - row_edges[0]}" fill="none" stroke="{stroke}"/>')
    return "".join(out)


def star(cx, cy, r_out, r_in, fill, stroke=None):
    import math
    pts = []
    for i in range(10):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + i * math.pi / 5
        pts.append(f"{cx + r * math.cos(a):.2f},{cy - r * math.sin(a):.2f}")
    s = f' stroke="{stroke}" stroke-width="0.6"' if stroke else ""
    return f'<polygon points="{" ".join(pts)}" fill="{fill}"{s}/>'


# ---------------------------------------------------------------- 16 x 16

def tb_new():
    return svg(16, page(2.5, 1.5, 11.5, 14.5, 3)
               + lines(4, 8, [6.5, 8.5, 10.5])
               + f'<circle cx="12.5" cy="12.5" r="3.5" fill="{GREEN}"/>'
               + '<path d="M12.5 10.5 V14.5 M10.5 12.5 H14.5" stroke="#fff" stroke-width="1" stroke-linecap="butt"/>')


def folder_open():
    return (f'<path d="M1.5 3.5 H5.5 L7 5 H12.5 V13.5 H1.5 Z" fill="{FOLDER}" stroke="{YELLOW_DARK}"/>'
            f'<path d="M1.5 13.5 L3.8 7.5 H15.2 L12.8 13.5 Z" fill="{YELLOW}" stroke="{YELLOW_DARK}"/>')


def folder_closed():
    return (f'<path d="M1.5 3.5 H5.5 L7 5 H14.5 V13.5 H1.5 Z" fill="{FOLDER}" stroke="{YELLOW_DARK}"/>'
            f'<path d="M1.5 6.5 H14.5 V13.5 H1.5 Z" fill="{YELLOW}" stroke="{YELLOW_DARK}"/>')


def tb_open():
    return svg(16, folder_open())


def tb_save():
    return svg(16,
               f'<path d="M1.5 1.5 H12.5 L14.5 3.5 V14.5 H1.5 Z" fill="{BLUE}" stroke="{BLUE_DARK}"/>'
               f'<rect x="4" y="2" width="8" height="5" fill="{PAPER}"/>'
               + lines(5, 11, [3.5, 5.5], colour=LINE)
               + f'<rect x="4.5" y="9.5" width="7" height="5" fill="{GREY_LIGHT}" stroke="{BLUE_DARK}"/>'
               f'<rect x="8.5" y="10.5" width="1.5" height="3" fill="{BLUE_DARK}"/>')


def tb_cut():
    return svg(16,
               f'<path d="M6.3 9.6 L11.5 1.5" stroke="{GREY}" stroke-width="1.6"/>'
               f'<path d="M9.7 9.6 L4.5 1.5" stroke="{GREY}" stroke-width="1.6"/>'
               f'<circle cx="8" cy="7" r="0.8" fill="{INK}"/>'
               f'<circle cx="4.8" cy="12.2" r="2.3" fill="none" stroke="{RED}" stroke-width="1.5"/>'
               f'<circle cx="11.2" cy="12.2" r="2.3" fill="none" stroke="{RED}" stroke-width="1.5"/>')


def tb_copy():
    return svg(16, page(1.5, 1.5, 9.5, 11.5, 2.5)
               + page(6.5, 4.5, 14.5, 14.5, 2.5)
               + lines(8.5, 12.5, [8.5, 10.5, 12.5]))


def tb_paste():
    return svg(16,
               f'<rect x="1.5" y="2.5" width="10" height="12" rx="1" fill="#b07a3c" stroke="#6d4a1f"/>'
               f'<rect x="4.5" y="1.5" width="4" height="3" rx="0.5" fill="{GREY_LIGHT}" stroke="{INK}"/>'
               + page(6.5, 6.5, 14.5, 15, 2.5)
               + lines(8.5, 12.5, [10.5, 12.5]))


ROW_COLS = [6.5, 10.5, 14.5]
ROW_ROWS = [1.5, 4.5, 7.5, 10.5, 13.5]


def tb_insert_row():
    return svg(16, table(0, 0, ROW_COLS, ROW_ROWS, header=BLUE_LIGHT,
                         shade=[(0, 2, 2, 3, GREEN_LIGHT)])
               + f'<path d="M0.5 5.5 L5 9 L0.5 12.5 Z" fill="{GREEN}"/>')


def tb_append_row():
    return svg(16, table(0, 0, ROW_COLS, ROW_ROWS, header=BLUE_LIGHT,
                         shade=[(0, 3, 2, 4, GREEN_LIGHT)])
               + f'<path d="M0 12 H5 M2.5 9.5 V14.5" stroke="{GREEN}" stroke-width="2" stroke-linecap="butt"/>')


def tb_delete_row():
    return svg(16, table(0, 0, ROW_COLS, ROW_ROWS, header=BLUE_LIGHT,
                         shade=[(0, 2, 2, 3, RED_LIGHT)])
               + f'<path d="M1 7 L4.5 10.5 M4.5 7 L1 10.5" stroke="{RED}" stroke-width="1.6"/>')


def bars16(x0, base, heights, colours, width=2, gap=1):
    out = []
    x = x0
    for h, c in zip(heights, colours):
        out.append(f'<rect x="{x}" y="{base - h}" width="{width}" height="{h}" fill="{c}"/>')
        x += width + gap
    return "".join(out)


def tb_class_analysis():
    return svg(16, table(0, 0, [1.5, 5.5, 10, 14.5], [1.5, 4.5, 7.5, 10.5, 13.5], header=BLUE)
               + '<rect x="8" y="8" width="8" height="8" fill="#fff"/>'
               + bars16(9, 15.5, [3, 6.5, 5], [ORANGE, RED, GREEN], width=2, gap=0.5)
               + f'<path d="M8.5 15.5 H16" stroke="{INK}"/>')


def tb_subject_analysis():
    book = (f'<path d="M8 4 C6 2.6 3.2 2.4 0.5 3.2 V13.6 C3.2 12.8 6 13 8 14.5 Z" '
            f'fill="{PAPER}" stroke="{INK}"/>'
            f'<path d="M8 4 C10 2.6 12.8 2.4 15.5 3.2 V13.6 C12.8 12.8 10 13 8 14.5 Z" '
            f'fill="{PAPER}" stroke="{INK}"/>')
    return svg(16, book
               + f'<path d="M2 6 H6.5 M2 8 H6.5 M2 10 H5.5" stroke="{LINE}"/>'
               + bars16(9.5, 12.2, [3, 6, 4.5], [BLUE, GREEN, ORANGE], width=1.5, gap=0.5))


def podium(x0=1.5):
    return (f'<rect x="{x0 + 4}" y="7.5" width="5" height="7" fill="{GOLD}" stroke="{INK}"/>'
            f'<rect x="{x0}" y="9.5" width="4" height="5" fill="{SILVER}" stroke="{INK}"/>'
            f'<rect x="{x0 + 9}" y="11.5" width="4" height="3" fill="{BRONZE}" stroke="{INK}"/>')


def tb_ranking():
    return svg(16, podium() + star(8, 3.6, 3.2, 1.3, GOLD, stroke="#a07400"))


def tb_conditional():
    return svg(16,
               f'<path d="M1.5 2.5 H14.5 L9.5 8.5 V13 L6.5 15 V8.5 Z" fill="{BLUE_LIGHT}" stroke="{BLUE_DARK}"/>'
               f'<path d="M1.5 2.5 H14.5 L12.8 4.5 H3.2 Z" fill="{BLUE}" stroke="{BLUE_DARK}"/>')


def tb_report_card():
    return svg(16,
               f'<rect x="2.5" y="1.5" width="11" height="13" fill="{PAPER}" stroke="{INK}"/>'
               f'<rect x="3" y="2" width="10" height="3" fill="{BLUE}"/>'
               + lines(4.5, 11.5, [7.5, 9.5])
               + lines(4.5, 7.5, [11.5])
               + f'<path d="M8 11.2 L10 13.3 L14.6 7.8" fill="none" stroke="{RED}" stroke-width="1.8"/>')


def tb_sort(ascending):
    if ascending:
        bars = bars16(1, 14.5, [4, 7.5, 11], [BLUE, BLUE, BLUE], width=2.2, gap=0.9)
        arrow = (f'<path d="M13 14.5 V4" stroke="{GREEN}" stroke-width="1.6"/>'
                 f'<path d="M10.3 5.6 L13 1.5 L15.7 5.6 Z" fill="{GREEN}"/>')
    else:
        bars = bars16(1, 14.5, [11, 7.5, 4], [BLUE, BLUE, BLUE], width=2.2, gap=0.9)
        arrow = (f'<path d="M13 1.5 V12" stroke="{RED}" stroke-width="1.6"/>'
                 f'<path d="M10.3 10.4 L13 14.5 L15.7 10.4 Z" fill="{RED}"/>')
    return svg(16, bars + arrow)


def person(cx, top, body_colour, scale=1.0):
    r = 2.2 * scale
    return (f'<circle cx="{cx}" cy="{top + r}" r="{r}" fill="{body_colour}" stroke="{INK}" stroke-width="0.8"/>'
            f'<path d="M{cx - 3.6 * scale} {top + 2 * r + 6 * scale} '
            f'C{cx - 3.6 * scale} {top + 2 * r + 1} {cx + 3.6 * scale} {top + 2 * r + 1} '
            f'{cx + 3.6 * scale} {top + 2 * r + 6 * scale} Z" fill="{body_colour}" stroke="{INK}" stroke-width="0.8"/>')


def tb_class_properties():
    pencil = (f'<path d="M8.6 15.4 L9.1 12.6 L13.6 8.1 L15.9 10.4 L11.4 14.9 Z" '
              f'fill="{ORANGE}" stroke="{INK}" stroke-width="0.8"/>'
              f'<path d="M8.6 15.4 L9.1 12.6 L11.4 14.9 Z" fill="#f6dcb8" stroke="{INK}" stroke-width="0.8"/>')
    return svg(16, person(10.5, 1, GREY_LIGHT) + person(5.5, 3.5, BLUE_LIGHT) + pencil)


def tb_print():
    return svg(16,
               f'<rect x="4.5" y="1.5" width="7" height="5" fill="{PAPER}" stroke="{INK}"/>'
               f'<rect x="1.5" y="5.5" width="13" height="6" rx="1" fill="{GREY}" stroke="{INK}"/>'
               f'<rect x="4.5" y="9.5" width="7" height="5" fill="{PAPER}" stroke="{INK}"/>'
               + lines(6, 10, [11.5, 13])
               + f'<circle cx="12.5" cy="7.5" r="0.9" fill="{GREEN_LIGHT}"/>')


def tb_about():
    return svg(16,
               f'<circle cx="8" cy="8" r="7" fill="{BLUE}" stroke="{BLUE_DARK}"/>'
               '<circle cx="8" cy="4.6" r="1.2" fill="#fff"/>'
               '<rect x="7" y="6.8" width="2" height="5.6" rx="0.4" fill="#fff"/>')


def tb_number_input():
    keys = []
    for row, y in enumerate([6.5, 9.2, 11.9]):
        for col, x in enumerate([4.2, 6.9, 9.6]):
            keys.append(f'<rect x="{x}" y="{y}" width="2.2" height="2" fill="#fff"/>')
    return svg(16,
               f'<rect x="2.5" y="1.5" width="11" height="13.5" rx="1.2" fill="{INK}" stroke="#22313f"/>'
               f'<rect x="4" y="3" width="8" height="2.3" fill="{GREEN_LIGHT}"/>'
               + "".join(keys))


# Tovik's own report commands.

def tv_average_compare():
    base = 14.5
    out = f'<path d="M1.5 1.5 V{base} H15" fill="none" stroke="{INK}"/>'
    out += bars16(3, base - 0.5, [6, 9], [BLUE, ORANGE], width=1.8, gap=0)
    out += bars16(7.2, base - 0.5, [10, 7], [BLUE, ORANGE], width=1.8, gap=0)
    out += bars16(11.4, base - 0.5, [8, 12], [BLUE, ORANGE], width=1.8, gap=0)
    return svg(16, out)


def tv_rates():
    return svg(16,
               f'<circle cx="8" cy="8.5" r="6.5" fill="{BLUE}" stroke="{BLUE_DARK}"/>'
               f'<path d="M8 8.5 V2 A6.5 6.5 0 0 1 14.2 10.5 Z" fill="{GREEN}" stroke="{BLUE_DARK}"/>'
               f'<path d="M8 8.5 L14.2 10.5 A6.5 6.5 0 0 1 6.3 14.8 Z" fill="{ORANGE}" stroke="{BLUE_DARK}"/>')


def tv_all_students():
    dots = [(GOLD, 4.5), (SILVER, 7.5), (BRONZE, 10.5), (GREY_LIGHT, 13.2)]
    out = f'<rect x="1.5" y="1.5" width="13" height="14" fill="{PAPER}" stroke="{INK}"/>'
    for colour, y in dots:
        out += f'<circle cx="4.2" cy="{y}" r="1.3" fill="{colour}" stroke="{INK}" stroke-width="0.5"/>'
        out += f'<path d="M6.5 {y} H12.5" stroke="{LINE}" stroke-width="1.2"/>'
    return svg(16, out)


def tv_top_n():
    return svg(16,
               f'<path d="M4.5 1.5 H11.5 V5 C11.5 8 10 9.5 8 9.5 C6 9.5 4.5 8 4.5 5 Z" fill="{GOLD}" stroke="#a07400"/>'
               f'<path d="M4.5 3 H2 C2 6 3.2 7 5 7 M11.5 3 H14 C14 6 12.8 7 11 7" fill="none" stroke="#a07400"/>'
               f'<rect x="7" y="9.5" width="2" height="2.5" fill="{GOLD}" stroke="#a07400" stroke-width="0.7"/>'
               f'<rect x="4.5" y="12" width="7" height="2.5" rx="0.5" fill="{BRONZE}" stroke="#6d4a1f"/>')


# Tree images.

def tree_grade(selected):
    return svg(16, folder_open() if selected else folder_closed())


def school(selected):
    roof = RED if selected else GREY
    wall = "#fbe9c6" if selected else GREY_LIGHT
    out = (f'<path d="M1 7.5 L8 2.5 L15 7.5 Z" fill="{roof}" stroke="{INK}"/>'
           f'<rect x="2.5" y="7.5" width="11" height="7" fill="{wall}" stroke="{INK}"/>'
           f'<rect x="6.5" y="10.5" width="3" height="4" fill="{INK}"/>'
           f'<rect x="3.5" y="9" width="2" height="2" fill="{BLUE_LIGHT if selected else "#fff"}"/>'
           f'<rect x="10.5" y="9" width="2" height="2" fill="{BLUE_LIGHT if selected else "#fff"}"/>')
    if selected:
        out += (f'<path d="M8 2.5 V0.5" stroke="{INK}" stroke-width="0.8"/>'
                f'<path d="M8 0.5 H11 L10 1.3 L11 2.1 H8 Z" fill="{RED}"/>')
    return svg(16, out)


# ---------------------------------------------------------------- 32 x 32

D_COLS = [3.5, 11.5, 19.5, 27.5]
D_ROWS = [5.5, 10.5, 15.5, 20.5, 25.5]


def dlg_new_table():
    return svg(32, page(4.5, 2.5, 23.5, 29.5, 6)
               + table(0, 0, [7.5, 13.5, 20.5], [10.5, 14.5, 18.5, 22.5, 26.5], header=BLUE_LIGHT)
               + f'<circle cx="24" cy="24" r="6.8" fill="{GREEN}" stroke="#1f6e3f"/>'
               + '<path d="M24 20 V28 M20 24 H28" stroke="#fff" stroke-width="2.4"/>')


def dlg_open_file():
    return svg(32,
               f'<path d="M2.5 6.5 H11 L13.5 9 H25.5 V27.5 H2.5 Z" fill="{FOLDER}" stroke="{YELLOW_DARK}"/>'
               + page(7.5, 3.5, 21.5, 20.5, 4)
               + lines(10, 18, [10.5, 13.5, 16.5])
               + f'<path d="M2.5 27.5 L7 15.5 H30 L25.5 27.5 Z" fill="{YELLOW}" stroke="{YELLOW_DARK}"/>')


def dlg_add_row():
    return svg(32, table(0, 0, D_COLS, D_ROWS, header=BLUE_LIGHT, shade=[(0, 3, 3, 4, BLUE)]))


def dlg_add_column():
    return svg(32, table(0, 0, D_COLS, D_ROWS, header=BLUE_LIGHT, shade=[(2, 0, 3, 4, BLUE)]))


def dlg_delete_row():
    rows = [5.5, 10.5, 15.5, 20.5]
    out = table(0, 0, [2.5, 9.5, 16.5, 23.5], rows, header=BLUE_LIGHT)
    # The row taken out, lifted off the table to the lower right.
    out += table(0, 0, [7.5, 14.5, 21.5, 28.5], [22.5, 27.5], shade=[(0, 0, 3, 1, RED_LIGHT)],
                 stroke=RED)
    return svg(32, out)


def dlg_delete_column():
    cols = [2.5, 9.5, 16.5, 23.5]
    out = table(0, 0, cols, [2.5, 7.5, 12.5, 17.5, 22.5], header=BLUE_LIGHT)
    out += table(0, 0, [24.5, 30.5], [6.5, 11.5, 16.5, 21.5, 26.5],
                 shade=[(0, 0, 1, 4, RED_LIGHT)], stroke=RED)
    return svg(32, out)


def dlg_merge():
    out = table(0, 0, D_COLS, D_ROWS, header=BLUE_LIGHT, shade=[(0, 2, 3, 3, GREEN_LIGHT)])
    # A turning arrow over the middle row.
    out += (f'<path d="M8 14 C8 8.5 24 8.5 24 14" fill="none" stroke="{GREEN}" stroke-width="2.2"/>'
            f'<path d="M20.4 12.6 L24 17 L27.6 12.6 Z" fill="{GREEN}"/>')
    return svg(32, out)


def dlg_report_sheet():
    out = (f'<rect x="5.5" y="2.5" width="21" height="27" fill="{PAPER}" stroke="{INK}"/>'
           f'<rect x="6" y="3" width="20" height="5" fill="{BLUE}"/>'
           + lines(9, 23, [11.5, 14.5], width=1.2)
           + table(0, 0, [8.5, 15.5, 23.5], [17.5, 20.5, 23.5, 26.5], header=BLUE_LIGHT))
    return svg(32, out)


# ---------------------------------------------------------------- 128 x 128

def background_tile():
    out = '<rect width="128" height="128" fill="#eef2f6"/>'
    for k in range(-128, 256, 16):
        out += f'<path d="M{k} 0 L{k + 128} 128" stroke="#e3e9f0" stroke-width="2" stroke-linecap="butt"/>'
    return svg(128, out)


# ---------------------------------------------------------------- program icons (64 grid)

def app_velmar():
    rings = "".join(f'<rect x="7" y="{y}" width="8" height="3" rx="1.5" fill="{GREY_LIGHT}" stroke="{INK}"/>'
                    for y in (13, 24, 35, 46))
    grid = table(0, 0, [20, 31, 42, 52], [14, 20, 26, 32, 38, 44], header=BLUE_LIGHT)
    return svg(64,
               f'<rect x="8" y="4" width="50" height="57" rx="4" fill="{BLUE}" stroke="{BLUE_DARK}" stroke-width="1.5"/>'
               f'<rect x="13" y="6" width="42" height="52" rx="2" fill="{PAPER}" stroke="{BLUE_DARK}"/>'
               f'<rect x="13" y="6" width="42" height="5" fill="{BLUE_LIGHT}"/>'
               + grid.replace('stroke-opacity="0.55"', 'stroke-opacity="0.45"')
               + rings
               + f'<path d="M28 49 L36 56 L57 33" fill="none" stroke="#fff" stroke-width="8"/>'
               + f'<path d="M28 49 L36 56 L57 33" fill="none" stroke="{RED}" stroke-width="5"/>')


def app_tovik():
    sheets = (f'<rect x="18" y="3" width="40" height="44" rx="3" fill="#d6efe9" stroke="{TEAL}" stroke-width="1.5"/>'
              f'<rect x="12" y="9" width="40" height="44" rx="3" fill="#eaf6f3" stroke="{TEAL}" stroke-width="1.5"/>'
              f'<rect x="6" y="15" width="40" height="45" rx="3" fill="{PAPER}" stroke="{INK}" stroke-width="1.5"/>'
              f'<rect x="6.8" y="15.8" width="38.4" height="6" rx="2" fill="{TEAL}"/>')
    chart = (f'<path d="M11 28 V55 H42" fill="none" stroke="{INK}" stroke-width="1.5"/>'
             f'<rect x="14" y="41" width="6" height="13" fill="{BLUE}"/>'
             f'<rect x="23" y="33" width="6" height="21" fill="{ORANGE}"/>'
             f'<rect x="32" y="37" width="6" height="17" fill="{GREEN}"/>')
    return svg(64, sheets + chart + star(50, 50, 11, 4.6, GOLD, stroke="#a07400"))


# ---------------------------------------------------------------- what goes where

# The command id each toolbar picture serves; both programs share the
# standard commands, Velmar's own commands live beside them.
TOOLBAR = {
    57600: tb_new,              # 新建
    57601: tb_open,             # 打开
    57603: tb_save,             # 保存
    57635: tb_cut,              # 剪切
    57634: tb_copy,             # 复制
    57637: tb_paste,            # 粘贴
    32785: tb_insert_row,       # 插入一行
    32787: tb_append_row,       # 追加一行
    32788: tb_delete_row,       # 删除本行
    32805: tb_class_analysis,   # 班级成绩分析表
    32813: tb_subject_analysis, # 科目成绩分析表
    32818: tb_ranking,          # 成绩排名情况表
    32816: tb_conditional,      # 根据条件显示
    32820: tb_report_card,      # 成绩报告单
    32814: lambda: tb_sort(True),    # 按升序排列
    32815: lambda: tb_sort(False),   # 按降序排列
    32806: tb_class_properties, # 更改当前班级属性
    57607: tb_print,            # 打印
    57664: tb_about,            # 关于
    32842: tb_number_input,     # 成绩按号码输入
}

# Tovik's report commands; 32842 and 32840 mean other things in Velmar.
TOOLBAR_TOVIK = {
    32841: tv_average_compare,  # 各科平均分比较表
    32842: tv_rates,            # 优秀率及格率最高分
    32836: tv_all_students,     # 全体学生汇总表
    32840: tv_top_n,            # 前N名分布情况
}

TREE = {
    "159_0": lambda: tree_grade(False),
    "159_1": lambda: tree_grade(True),
    "182_0": lambda: school(False),
    "182_1": lambda: school(True),
}

DIALOG = {
    143: dlg_new_table,      # start dialog: new grade table
    144: dlg_open_file,      # start dialog: open a file
    151: dlg_add_row,        # a table whose bottom row is shaded
    153: dlg_add_column,     # a table whose right column is shaded
    154: dlg_delete_row,     # a row taken out of a table
    155: dlg_delete_column,  # a column taken out of a table
    156: dlg_merge,          # a turning arrow over the middle row
    161: dlg_report_sheet,   # a report sheet
}

APPS = {"velmar": app_velmar, "tovik": app_tovik}
APP_SIZES = (16, 32, 48)


def render(svg_text, size, dst, tmp):
    src = os.path.join(tmp, "in.svg")
    with open(src, "w", encoding="utf-8") as f:
        f.write(svg_text)
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", dst, src], check=True)


def render_pair(svg_text, size, dst_base, tmp):
    render(svg_text, size, dst_base + ".png", tmp)
    render(svg_text, size * 2, dst_base + "@2x.png", tmp)


def main():
    if shutil.which("rsvg-convert") is None:
        sys.exit("rsvg-convert is missing: apt-get install -y librsvg2-bin")
    with tempfile.TemporaryDirectory() as tmp:
        for cmd, draw in TOOLBAR.items():
            render_pair(draw(), 16, os.path.join(HERE, "toolbar", str(cmd)), tmp)
        for cmd, draw in TOOLBAR_TOVIK.items():
            render_pair(draw(), 16, os.path.join(HERE, "toolbar", "tovik", str(cmd)), tmp)
        for name, draw in TREE.items():
            render_pair(draw(), 16, os.path.join(HERE, "bitmaps", name), tmp)
        render(background_tile(), 128, os.path.join(HERE, "bitmaps", "138.png"), tmp)
        for rid, draw in DIALOG.items():
            render_pair(draw(), 32, os.path.join(HERE, "dialog", str(rid)), tmp)
        for name, draw in APPS.items():
            text = draw()
            with open(os.path.join(HERE, name + ".svg"), "w", encoding="utf-8") as f:
                f.write(text)
            render(text, 256, os.path.join(HERE, name + ".png"), tmp)
            for size in APP_SIZES:
                render(text, size, os.path.join(HERE, f"{name}_{size}.png"), tmp)


if __name__ == "__main__":
    main()
