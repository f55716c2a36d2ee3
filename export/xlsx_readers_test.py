#!/usr/bin/python3
"""Opens the sample workbooks with real readers: openpyxl for the sheet, its values, styles,
frozen panes and page setup; zipinfo and unzip for the archive's entries and their settings.
A second part exports a stored quote through rudi-cmd, in a time zone far from UTC, and checks
the title block's date and the entries' time against the UTC clock.
Usage: xlsx_readers_test.py SAMPLE_WRITER RUDI_CMD"""

import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import warnings
import zipfile
from pathlib import Path

import openpyxl

SAMPLE_WRITER = sys.argv.pop(1)
RUDI_CMD = sys.argv.pop(1)
FOLDER = Path(tempfile.mkdtemp(prefix="rudi-xlsx-readers-"))
ENTRIES = [
    "[Content_Types].xml",
    "_rels/.rels",
    "xl/_rels/workbook.xml.rels",
    "xl/workbook.xml",
    "xl/styles.xml",
    "xl/worksheets/sheet1.xml",
]


def load(name):
    with warnings.catch_warnings():
        warnings.simplefilter("error")  # openpyxl warns about anything it had to repair
        return openpyxl.load_workbook(FOLDER / name)


class Readers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        subprocess.run([SAMPLE_WRITER, str(FOLDER)], check=True)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(FOLDER, ignore_errors=True)

    def test_indicative_sheet(self):
        book = load("indicative.xlsx")
        self.assertEqual(book.sheetnames, ["Quote"])
        sheet = book["Quote"]
        self.assertEqual(sheet.freeze_panes, "A5")
        self.assertEqual(sheet["A1"].value, "RUDI Quote")
        self.assertEqual(sheet["A2"].value, "Villa & Pool")
        self.assertEqual(sheet["A3"].value, "A-17 | Currency: EUR | Generated: 2026-12-16")
        self.assertEqual(sheet["A5"].value, "Kitchen")
        self.assertEqual(sheet["F5"].value, 2469.12)
        self.assertEqual([c.value for c in sheet[6]],
                         ["Item", "Supplier", "URL", "Quantity", "Price", "Total"])
        self.assertEqual([c.value for c in sheet[7]],
                         ["Tap <chrome>", "Büro's", "https://x.test/a?b=1&c=2", 2, 1234.5, 2469])
        self.assertEqual(sheet["B8"].value, "")
        self.assertEqual(sheet["E8"].value, 0.12)
        self.assertEqual(sheet["E13"].value, "Grand Total")
        self.assertEqual(sheet["F13"].value, 2469.12)
        self.assertEqual(sheet.max_row, 13)
        widths = {k: v.width for k, v in sheet.column_dimensions.items()}
        self.assertEqual(widths["A"], 38)
        self.assertEqual(widths["C"], 48)
        self.assertEqual(widths["D"], 14)

    def test_indicative_styles(self):
        sheet = load("indicative.xlsx")["Quote"]
        title = sheet["A1"]
        self.assertTrue(title.font.b)
        self.assertEqual(title.font.sz, 18)
        self.assertEqual(title.font.name, "Arial")
        self.assertEqual(title.font.color.rgb, "FF111111")
        self.assertEqual(sheet["A2"].font.color.rgb, "FF555555")
        section = sheet["A5"]
        self.assertEqual(section.fill.patternType, "solid")
        self.assertEqual(section.fill.fgColor.rgb, "FF242424")
        self.assertEqual(section.font.color.rgb, "FFFFFFFF")
        self.assertEqual(section.border.left.style, "thin")
        self.assertEqual(sheet["F5"].number_format, "General")
        header = sheet["A6"]
        self.assertEqual(header.fill.fgColor.rgb, "FFEDEDED")
        self.assertEqual(header.border.bottom.color.rgb, "FFD8D8D8")
        self.assertEqual(sheet["A7"].border.top.style, "thin")
        self.assertIsNone(sheet["A7"].fill.patternType)
        self.assertEqual(sheet["E7"].number_format, "#,##0.00")
        for cell in ["F3", "E5"]:
            self.assertIsNone(sheet[cell].value)
            self.assertEqual(sheet[cell].fill.fgColor.rgb, "FF242424")
            self.assertEqual(sheet[cell].font.color.rgb, "FFFFFFFF")
        self.assertIsNone(sheet["A13"].value)
        self.assertIsNone(sheet["A13"].fill.patternType)

    def test_both_sheets_print_one_page_wide_on_a4(self):
        for name, orientation in [("indicative.xlsx", "portrait"), ("boq.xlsx", "landscape")]:
            sheet = load(name)["Quote"]
            self.assertTrue(sheet.sheet_properties.pageSetUpPr.fitToPage, name)
            self.assertEqual(sheet.page_setup.orientation, orientation, name)
            self.assertEqual(str(sheet.page_setup.paperSize), "9", name)
            self.assertEqual((sheet.page_setup.fitToWidth, sheet.page_setup.fitToHeight), (1, 0),
                             name)

    def test_boq_sheet(self):
        book = load("boq.xlsx")
        self.assertEqual(book.sheetnames, ["Quote"])
        sheet = book["Quote"]
        self.assertEqual(sheet.freeze_panes, "A6")
        self.assertEqual(sheet["A1"].value, "RUDI")
        self.assertEqual(sheet["A2"].value, "A-17 - Villa & Pool - BOQ Advice")
        self.assertEqual(sheet["A3"].value, "Project: A-17 | Generated: 2026-12-16")
        self.assertEqual([c.value for c in sheet[4]], ["TOTAL QUANTITY", 3, None, "CATEGORIES", 2])
        self.assertEqual(sheet["B4"].number_format, "#,##0.00")
        self.assertEqual(sheet["E6"].value, "3 units")
        self.assertEqual([sheet[c].fill.fgColor.rgb for c in ["B3", "E3", "B6", "D6"]],
                         ["FF242424"] * 4)
        self.assertEqual([c.value for c in sheet[7]],
                         ["Code", "Brand", "Order Code", "Description", "Qty"])
        self.assertEqual([c.value for c in sheet[8]], ["T-1", "Büro's", "-", "Tap <chrome>", 2])
        self.assertEqual(sheet["E11"].value, "0 units")
        self.assertEqual(sheet.max_row, 12)
        self.assertEqual(sheet.page_setup.orientation, "landscape")
        self.assertEqual(str(sheet.page_setup.paperSize), "9")
        self.assertEqual(sheet.page_margins.left, 0.3)
        self.assertEqual(sheet.column_dimensions["D"].width, 70)

    def test_odd_texts_and_overflow_open_without_repair(self):
        sheet = load("odd.xlsx")["Quote"]
        self.assertEqual(sheet["A2"].value, "Bell [1mtitle")
        self.assertEqual(sheet["A7"].value, "nulhere")
        self.assertEqual(sheet["F8"].value, "")
        self.assertEqual(sheet["F8"].number_format, "#,##0.00")
        self.assertEqual(sheet["F5"].value, "")
        self.assertEqual(sheet["F13"].value, "")
        self.assertEqual(load("odd-boq.xlsx")["Quote"]["A2"].value,
                         "A-17 - Bell [1mtitle - BOQ Advice")

    def test_archive_listing(self):
        for name in ["indicative.xlsx", "boq.xlsx"]:
            path = str(FOLDER / name)
            listing = subprocess.run(["zipinfo", path], check=True, capture_output=True,
                                     text=True).stdout.splitlines()
            entries = [line for line in listing if line.startswith("-")]
            self.assertEqual([line.split(None, 8)[8] for line in entries], ENTRIES)
            for line in entries:
                fields = line.split(None, 8)
                self.assertEqual(fields[0], "-rw-r--r--", line)
                self.assertEqual(fields[2], "unx", line)
                self.assertEqual(fields[5], "defN", line)
                self.assertEqual(fields[6:8], ["26-Dec-16", "13:45"], line)
            verbose = subprocess.run(["zipinfo", "-v", path], check=True, capture_output=True,
                                     text=True).stdout
            self.assertIn("file last modified on (DOS date/time):          2026 Dec 16 13:45:30",
                          verbose)
            self.assertNotIn("Zip64", verbose)
            self.assertEqual(verbose.count("extended local header:                          no"), 6)
            subprocess.run(["unzip", "-tq", path], check=True, capture_output=True)


class ThroughTheCommand(unittest.TestCase):
    def setUp(self):
        self.home = Path(tempfile.mkdtemp(prefix="rudi-xlsx-cmd-"))
        self.env = dict(os.environ, XDG_DATA_HOME=str(self.home), TZ="Pacific/Kiritimati")
        quote = {"id": "q-cmd", "title": "Villa", "code": "VQ-9", "currency": "AED",
                 "createdAt": "2026-01-01T00:00:00Z", "updatedAt": "2026-01-01T00:00:00Z",
                 "sections": [{"id": "s", "title": "Hall", "items": [
                     {"id": "i", "item": "Lamp", "supplier": "S", "url": "u",
                      "quantity": 2, "price": 3.5}]}]}
        self.rudi_cmd("save_quote", {"quote": quote})

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def rudi_cmd(self, name, args, *extra):
        done = subprocess.run([RUDI_CMD, name, json.dumps(args), *extra], env=self.env,
                              capture_output=True, text=True)
        return done.returncode, json.loads(done.stdout)

    def test_export_both_types(self):
        for document_type, first in [("indicative", "RUDI Quote"), ("boq", "RUDI")]:
            target = self.home / f"{document_type}.xlsx"
            before = datetime.datetime.now(datetime.timezone.utc)
            code, answer = self.rudi_cmd("export_quote_xlsx",
                                         {"id": "q-cmd", "documentType": document_type},
                                         "--save-as", str(target))
            after = datetime.datetime.now(datetime.timezone.utc)
            self.assertEqual((code, answer), (0, str(target)))
            sheet = load(target)["Quote"]
            self.assertEqual(sheet["A1"].value, first)
            generated = sheet["A3"].value.rsplit(" ", 1)[1]
            self.assertIn(generated, {before.strftime("%Y-%m-%d"), after.strftime("%Y-%m-%d")})
            with zipfile.ZipFile(target) as archive:
                times = {datetime.datetime(*info.date_time, tzinfo=datetime.timezone.utc)
                         for info in archive.infolist()}
            self.assertEqual(len(times), 1)
            stamp = times.pop()
            self.assertLessEqual(before.replace(microsecond=0) - datetime.timedelta(seconds=2),
                                 stamp)
            self.assertLessEqual(stamp, after)
        state = (self.home / "com.rudi.quote" / "state.json").read_text()
        self.assertEqual(state, '{\n  "exportDir": ' + json.dumps(str(self.home)) + "\n}")

    def test_cancelled_and_unknown(self):
        self.assertEqual(self.rudi_cmd("export_quote_xlsx", {"id": "q-cmd", "documentType": "boq"}),
                         (1, "Export cancelled"))
        self.assertEqual(
            self.rudi_cmd("export_quote_xlsx", {"id": "nope", "documentType": "boq"},
                          "--save-as", str(self.home / "x.xlsx")),
            (1, "Query returned no rows"))
        self.assertFalse((self.home / "x.xlsx").exists())


if __name__ == "__main__":
    unittest.main(verbosity=2)
