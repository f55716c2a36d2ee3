#!/usr/bin/python3
"""Exports a realistic fit-out quote as both workbooks through rudi-cmd and prints them with
LibreOffice (headless, converting to PDF with a profile of its own): every column of the table
must be on the first page, on A4 in each sheet's orientation, and the white title texts of the
dark rows must stand on their dark fill where they run past column A (a pixel check on the
rendered first page, since extracted text cannot tell white on white from white on dark).

Usage: xlsx_libreoffice_test.py RUDI_CMD"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ElementTree
from pathlib import Path

RUDI_CMD = sys.argv.pop(1)
CONVERSION_SECONDS = 240
DPI = 150
LONG_SECTION = "Lighting and electrical fit-out of the ground floor lobby and reception"
DESCRIPTIONS = [
    "Pendant \u2014 hand-blown glass, \u00d8 450 mm, brass canopy and three metres of cable",
    "Cable 3x1.5mm\u00b2 per metre, halogen-free sheath, laid in the ceiling void",
    "Motion sensor 360\u00b0 with daylight threshold and a time delay of ten minutes",
    "Basin 800\u00d7450 in honed marble with a concealed overflow and a chrome waste",
]


def sample_quote():
    sections = []
    for s, title in enumerate([LONG_SECTION, "Sanitary ware", "Joinery and furniture"]):
        items = [{"id": f"i{s}-{n}", "code": f"FO-{s}{n:02}",
                  "item": DESCRIPTIONS[n % len(DESCRIPTIONS)],
                  "supplier": "Aurora Glass & Sanitary Supplies Ltd",
                  "url": f"https://supplier.example/catalogue/fit-out/item-{s}-{n}",
                  "quantity": 1000 if n == 0 else n + 1.5, "price": 38500 if n == 1 else 125.5}
                 for n in range(15)]
        sections.append({"id": f"s{s}", "title": title, "items": items})
    return {"id": "q-lo", "title": "Hotel lobby fit-out, phase two", "code": "FO-2026-114",
            "currency": "EUR", "createdAt": "2026-01-01T00:00:00Z",
            "updatedAt": "2026-01-01T00:00:00Z", "sections": sections}


def run_bounded(command, **options):
    """Runs a command in its own process group; on time-out the whole group is ended."""
    process = subprocess.Popen(command, start_new_session=True, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, **options)
    try:
        output, _ = process.communicate(timeout=CONVERSION_SECONDS)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.communicate()
        raise
    return process.returncode, output


def first_page_words(pdf):
    """Page 1's size and its words as (text, box), boxes in points from the top left."""
    layout = subprocess.run(["pdftotext", "-q", "-f", "1", "-l", "1", "-bbox", str(pdf), "-"],
                            check=True, capture_output=True, text=True).stdout
    # Poppler writes the XHTML namespace; the tags are read without it.
    root = ElementTree.fromstring(re.sub(r' xmlns="[^"]+"', "", layout, count=1))
    page = root.find(".//page")
    words = [(w.text, tuple(float(w.get(k)) for k in ("xMin", "yMin", "xMax", "yMax")))
             for w in page.iter("word")]
    return float(page.get("width")), float(page.get("height")), words


def row_of(words, anchor):
    """The words of the printed row that holds the word `anchor`, left to right."""
    boxes = [box for text, box in words if text == anchor]
    if not boxes:
        return []
    top, bottom = boxes[0][1], boxes[0][3]
    row = [(text, box) for text, box in words if top <= (box[1] + box[3]) / 2 <= bottom]
    return sorted(row, key=lambda word: word[1][0])


def grey_first_page(pdf, folder):
    """Page 1 rendered in shades of grey: (width, height, bytes), one byte a pixel."""
    prefix = folder / (pdf.stem + "-page")
    subprocess.run(["pdftoppm", "-q", "-f", "1", "-l", "1", "-singlefile", "-gray", "-r",
                    str(DPI), str(pdf), str(prefix)], check=True)
    data = prefix.with_suffix(".pgm").read_bytes()
    header = re.match(rb"P5\s+(\d+)\s+(\d+)\s+(\d+)\s", data)
    width, height = int(header[1]), int(header[2])
    return width, height, data[header.end():]


class PrintedByLibreOffice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = Path(tempfile.mkdtemp(prefix="rudi-xlsx-lo-"))
        cls.env = dict(os.environ, XDG_DATA_HOME=str(cls.folder / "data"))
        cls.rudi_cmd("save_quote", {"quote": sample_quote()})
        books = []
        for document_type in ("indicative", "boq"):
            target = cls.folder / f"{document_type}.xlsx"
            cls.rudi_cmd("export_quote_xlsx", {"id": "q-lo", "documentType": document_type},
                         "--save-as", str(target))
            books.append(str(target))
        profile = (cls.folder / "libreoffice-profile").as_uri()
        code, output = run_bounded(
            ["soffice", f"-env:UserInstallation={profile}", "--headless", "--norestore",
             "--convert-to", "pdf", "--outdir", str(cls.folder / "pdf"), *books],
            env=cls.env)
        if code != 0:
            raise AssertionError(f"soffice ended with {code}: {output}")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    @classmethod
    def rudi_cmd(cls, name, args, *extra):
        done = subprocess.run([RUDI_CMD, name, json.dumps(args), *extra], env=cls.env,
                              capture_output=True, text=True, timeout=60)
        if done.returncode != 0:
            raise AssertionError(f"{name}: {done.stdout}{done.stderr}")

    def check_first_page(self, name, landscape, headers, header_anchor, dark_rows):
        pdf = self.folder / "pdf" / f"{name}.pdf"
        width, height, words = first_page_words(pdf)
        # A4 is 595 x 842 points.
        self.assertEqual((round(min(width, height)), round(max(width, height))), (595, 842))
        self.assertEqual(width > height, landscape)
        header_row = " ".join(text for text, _ in row_of(words, header_anchor))
        self.assertEqual(header_row, " ".join(headers), "every column header, in order")
        for _, box in words:
            self.assertLessEqual(box[2], width)
        pixels = grey_first_page(pdf, self.folder)
        for anchor, start in dark_rows:
            row = row_of(words, anchor)
            self.assertTrue(" ".join(text for text, _ in row).startswith(start),
                            f"the row of {anchor!r}: {row}")
            for text, box in row:
                self.assert_light_on_dark(pixels, text, box)

    def assert_light_on_dark(self, pixels, word, box):
        """The word's box is mostly dark fill with light glyph strokes in it."""
        width, height, grey = pixels
        scale = DPI / 72
        x0, y0, x1, y1 = (int(v * scale) for v in box)
        shades = [grey[y * width + x] for y in range(max(y0, 0), min(y1 + 1, height))
                  for x in range(max(x0, 0), min(x1 + 1, width))]
        dark = sum(1 for shade in shades if shade < 96) / len(shades)
        self.assertGreater(dark, 0.2, f"{word!r} is not on the dark fill")
        self.assertGreater(max(shades), 192, f"{word!r} shows no light text")

    def test_indicative_sheet_prints_portrait_one_page_wide(self):
        self.check_first_page("indicative", False,
                              ["Item", "Supplier", "URL", "Quantity", "Price", "Total"], "Quantity",
                              [("Currency:", "FO-2026-114 | Currency: EUR | Generated:"),
                               ("Lighting", LONG_SECTION)])

    def test_boq_sheet_prints_landscape_one_page_wide(self):
        self.check_first_page("boq", True, ["Code", "Brand", "Order Code", "Description", "Qty"],
                              "Description",
                              [("Project:", "Project: FO-2026-114 | Generated:"),
                               ("Lighting", LONG_SECTION)])


if __name__ == "__main__":
    unittest.main(verbosity=2)
