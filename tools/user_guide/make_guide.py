#!/usr/bin/python3
"""Typesets a plain-text guide into a PDF with cairo's PDF surface.

    make_guide.py GUIDE.txt OUT.pdf

The first line "= Title" is the document's title (also its PDF title), "# "
starts a section heading, blank lines end paragraphs; every other line is
running text, wrapped to the page. A4 pages, the faces by family name."""

import sys

import cairo

PAGE_W, PAGE_H = 595.0, 842.0  # A4 in points
MARGIN = 64.0
BODY, HEADING, TITLE = 11.0, 15.0, 24.0
LEADING = 1.45


class Writer:
    def __init__(self, path, title):
        self.surface = cairo.PDFSurface(path, PAGE_W, PAGE_H)
        self.surface.set_metadata(cairo.PDF_METADATA_TITLE, title)
        self.surface.set_metadata(cairo.PDF_METADATA_CREATOR, "Ironwake build")
        self.cr = cairo.Context(self.surface)
        self.y = MARGIN

    def face(self, size, bold):
        self.cr.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL,
                                 cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        self.cr.set_font_size(size)

    def line(self, text, size):
        if self.y + size * LEADING > PAGE_H - MARGIN:
            self.cr.show_page()
            self.y = MARGIN
        self.y += size * LEADING
        self.cr.move_to(MARGIN, self.y)
        self.cr.show_text(text)

    def paragraph(self, text, size, bold=False, space_after=0.6):
        self.face(size, bold)
        width = PAGE_W - 2 * MARGIN
        words, current = text.split(), ""
        for word in words:
            trial = word if not current else current + " " + word
            if self.cr.text_extents(trial).x_advance > width and current:
                self.line(current, size)
                current = word
            else:
                current = trial
        if current:
            self.line(current, size)
        self.y += size * space_after

    def finish(self):
        self.surface.finish()


def main():
    src, out = sys.argv[1:3]
    with open(src, encoding="utf-8") as f:
        lines = f.read().split("\n")
    if not lines or not lines[0].startswith("= "):
        sys.exit(f"make_guide: {src} does not begin with '= Title'")
    title = lines[0][2:].strip()
    w = Writer(out, title)
    w.paragraph(title, TITLE, bold=True, space_after=1.0)
    para = []
    for text in lines[1:] + [""]:
        if text.startswith("# "):
            if para:
                w.paragraph(" ".join(para), BODY)
                para = []
            w.paragraph(text[2:], HEADING, bold=True, space_after=0.2)
        elif not text.strip():
            if para:
                w.paragraph(" ".join(para), BODY)
                para = []
        else:
            para.append(text.strip())
    w.finish()


if __name__ == "__main__":
    main()
